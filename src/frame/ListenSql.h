#pragma once
// Finding the clauses of an SQL text that the lists rewrite (WHERE, ORDER BY). A keyword counts only
// outside quoted texts ('..', ".."), bracketed names ([..]) and Jet dates (#..#), as a whole word, and
// only at the outer level (not inside a subquery's parentheses), so that a search for the text
// "order by" or a field named "Where" does not cut the statement apart.
#include <QString>

namespace frame {

// Position of the first outer occurrence of the keyword ("WHERE", "ORDER BY": any run of blanks may
// stand between its words), compared without regard to case; -1 when there is none.
qsizetype SqlWortPosition(const QString& sql, const QString& wort);
// The last outer occurrence; -1 when there is none.
qsizetype SqlWortPositionLetzte(const QString& sql, const QString& wort);
// The text with every ";" outside quoted texts and brackets removed.
QString SqlOhneSemikolon(const QString& sql);
// A text literal for Jet SQL: in single quotation marks, inner ones doubled.
QString SqlText(const QString& text);
// The text as a LIKE pattern that matches it literally: Jet's * ? # [ enclosed in brackets.
QString LikeLiteral(const QString& text);
// Whether the name can stand in [brackets] (no "]", no control character, not empty).
bool NameKlammerbar(const QString& name);

} // namespace frame
