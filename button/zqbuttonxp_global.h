/*
 * Chooses export or import linkage for the library's symbols, depending on ZQBUTTONXP_BAUEN.
 */
#pragma once

#include <QtGlobal>

#if defined(ZQBUTTONXP_BAUEN)
#define ZQBUTTONXP_EXPORT Q_DECL_EXPORT
#else
#define ZQBUTTONXP_EXPORT Q_DECL_IMPORT
#endif
