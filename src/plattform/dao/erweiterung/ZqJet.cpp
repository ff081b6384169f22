// The collation "JET" as a loadable SQLite extension, so that the stock tools can check and query a
// client file (integrity_check, VACUUM, "=" and ORDER BY on text):
//
//   sqlite3 DUDE007.MDB -cmd ".load /path/to/zqjet" "PRAGMA integrity_check"
//
// It registers the very comparison the program uses; nothing else of the program is loaded.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "plattform/dao/Kollation.h"

extern "C" __attribute__((visibility("default"))) int sqlite3_zqjet_init(sqlite3* db, char** fehler,
                                                                       const sqlite3_api_routines* api)
{
    (void)fehler;
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, &dao::detail::jetKollation);
}
