#pragma once
// The conversions of the original's run time, with its semantics: CInt, CLng and CCur round halves
// to the even neighbour and raise Fehler 6 ("Überlauf") outside their range; a text that is no
// number raises Fehler 13 ("Typen unverträglich"); Null raises Fehler 94 ("Unzulässige Verwendung
// von Null") where the run time did. Texts are read and written the German way whatever the
// machine's locale is: "1234,5" (and, as users and files also write it, " 1234.5"; see
// ZahlAusText), dates "25.03.2024".
#include "plattform/basis/Currency.h"
#include "plattform/basis/Wert.h"

#include <QString>
#include <QStringView>
#include <concepts>
#include <cstdint>

namespace basis {

// Rounds to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RundeHalbGerade(double d);

// Val: the plain numeric read. Blanks, tabs and line feeds are skipped wherever they are; then an
// optional sign, digits with '.' as decimal point and an optional exponent ("E"/"D", sign, digits)
// are read up to the first character that cannot belong to the number. No number gives 0.
// "007" -> 7, "2.5abc" -> 2.5, "1,5" -> 1, "abc" -> 0. A value beyond double raises Fehler 6.
double Val(QStringView text);

// IsNumeric: numbers, Booleans, currency and Empty are; texts are when ZahlAusText reads them.
bool IsNumeric(const Wert& w);
// IsDate: date values, and texts that CDate reads.
bool IsDate(const Wert& w);

double CDbl(const Wert& w);

std::int16_t CInt(const Wert& w);
std::int16_t CInt(double d);
std::int16_t CInt(Currency c);
inline std::int16_t CInt(bool b) { return b ? -1 : 0; }
template <std::integral T> requires(!std::same_as<T, bool>)
std::int16_t CInt(T v) { return CInt(static_cast<double>(v)); }
// A C string would otherwise pass as a Boolean; texts go as QString in a Wert.
template <typename T> std::int16_t CInt(T*) = delete;

std::int32_t CLng(const Wert& w);
std::int32_t CLng(double d);
std::int32_t CLng(Currency c);
inline std::int32_t CLng(bool b) { return b ? -1 : 0; }
template <std::integral T> requires(!std::same_as<T, bool>)
std::int32_t CLng(T v) { return CLng(static_cast<double>(v)); }
template <typename T> std::int32_t CLng(T*) = delete;

Currency CCur(const Wert& w);
inline Currency CCur(double d) { return Currency::ausDouble(d); }

// Numbers, and the texts "True"/"False" and "Wahr"/"Falsch" in any case; other texts raise Fehler 13.
bool CBool(const Wert& w);

// The text form: numbers German with up to 15 significant digits ("1234,5", "1E+15"), currency
// with up to four decimals, dates "25.03.2024", "25.03.2024 14:30:00" or "14:30:00", Booleans
// "True"/"False" (the form the program stores Booleans in), Empty "".
QString CStr(const Wert& w);
QString CStr(double d);
QString CStr(Currency c);

// A date from a date value, a number (day count, see OleDatum.h) or a text "25.03.2024",
// "25.3.24", "25.03.2024 14:30[:00]", "2024-03-25[ 14:30:00]" or "14:30[:00]". Two-digit years
// 0..29 are 2000..2029, 30..99 are 1930..1999. Fehler 13 for a text that is no date, Fehler 6 out of range.
QDateTime CDate(const Wert& w);
// The day count of CDate (fraction = time), as the run time's Date held it.
double DatumAlsZahl(const Wert& w);

} // namespace basis
