#pragma once
// The Jet-SQL rewrite: turns the Parts' Jet texts into SQLite's dialect. It never changes text inside
// string literals or [brackets]. Rewritten texts are cached (the rewrite is a pure function of the text).
//
//   #mm-dd-yyyy# / #m/d/yyyy hh:nn:ss#   -> '2024-01-31' / '2024-01-31 10:00:00' (the stored form)
//   True / False                          -> -1 / 0
//   DELETE * FROM                         -> DELETE FROM
//   SELECT [DISTINCT] TOP n ...           -> SELECT ... LIMIT n (within its own parentheses)
//   "text"                                -> 'text'
//   a & b                                 -> jet_verkette(a, b)  (Null as "", numbers as text)
//   a + b                                 -> jet_plus(a, b)      (text concatenates, Null propagates)
//   x Mod y                               -> x % y
//   Left(, Mid$(, UCase$(, Format(, ...   -> the registered Jet functions (jet_left, ...)
//   INSERT INTO t IN 'datei' SELECT ...   -> ATTACH of 'datei' (path bound) and INSERT INTO
//                                            zq_in.t (common columns) SELECT common columns ...
//   LIKE keeps its text: the registered like() reads Jet's * ? # [..] [!..]
#include <QString>
#include <QStringList>

namespace dao {

struct JetUmschreibung {
    QString sql;                // SQLite text
    QString inDatei;            // the file of an "IN 'datei'" clause; empty when none
    QString inTabelle;          // the target table inside that file
    bool inSelectStern = false; // "SELECT * FROM quelle" that must get the common column list
    QString inQuelle;           // the source table of that SELECT *
};

// Rewrites one statement. Never throws on malformed input: whatever it cannot read stays as it is
// and SQLite reports the syntax error.
JetUmschreibung JetSqlUmschreiben(const QString& jet);

// Rewrites a Jet criterion of FindFirst (an expression).
QString JetKriterium(const QString& jet);

// Jet LIKE on two texts (case- and umlaut-insensitive): * ? # [abc] [a-z] [!..].
bool JetLike(const QString& muster, const QString& text);

// Jet's text comparison (case- and umlaut-insensitive) as the collation "JET" does it.
int JetVergleich(const QString& a, const QString& b);

} // namespace dao
