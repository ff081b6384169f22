#pragma once
// Number text as users and files write it: "1234,5", "1.234,56", " 1234.5", "-3", "+2,5".
#include <QString>

namespace basis {

// Reads a decimal number. A text with both '.' and ',' takes the later one as the decimal mark and
// the other as grouping; a text with only one of them takes it as the decimal mark unless it is '.'
// followed by exactly three digits more than once. Surrounding blanks are ignored. *ok tells
// whether the whole text was a number (an empty text is not).
double ZahlAusText(const QString& text, bool* ok = nullptr);

} // namespace basis
