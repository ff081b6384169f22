#pragma once
// The value list of the field copy (F6): the values a field already has in its table.
#include "plattform/dao/Dao.h"

#include <optional>

namespace frame {

// The query for the values of the field feld of the table behind rs: every row's text of a memo
// field, unsorted; each value once, ascending, of any other field; none for Boolean and long
// binary fields or a field the recordset does not have. Names are taken from the recordset's own
// field description and bracket-quoted, so that no text of a control reaches the SQL otherwise.
std::optional<QString> FeldWerteAbfrage(const dao::Recordset& rs, const QString& feld);

} // namespace frame
