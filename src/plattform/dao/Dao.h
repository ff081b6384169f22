#pragma once
// The database layer in one include.
#include "plattform/dao/Database.h"
#include "plattform/dao/Field.h"
#include "plattform/dao/JetSql.h"
#include "plattform/dao/Recordset.h"
#include "plattform/dao/Schema.h"
#include "plattform/dao/Typen.h"
