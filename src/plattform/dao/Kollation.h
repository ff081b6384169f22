#pragma once
// The collation "JET" that every text column of a client file carries: case- and umlaut-insensitive
// as Jet compares. The comparison calls nothing of SQLite, so the same code serves the program's
// connections and the loadable extension with which the stock sqlite3 shell opens a client file.

namespace dao::detail {

// sqlite3_create_collation's comparison over two UTF-8 texts.
int jetKollation(void*, int na, const void* a, int nb, const void* b);

// The version of the collation's order: our rule's revision and the Unicode version of the Qt
// tables it folds with. An index built under another version may be out of order; a file that
// records another version is reindexed when it is opened.
int kollationsVersion();

} // namespace dao::detail
