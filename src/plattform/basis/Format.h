#pragma once
// Format: the original's Format function for the forms the program uses, always in German
// ("1.234,50", "25.03.2024", "März") whatever the machine's locale is.
//
// Named formats: "General Number", "Standard" (#,##0.00), "Fixed" (0.00), "Percent" (0.00%),
// "Currency" (#,##0.00 €), "General Date", "Short Date" (dd.mm.yyyy), "Long Date"
// (dddd, d. mmmm yyyy), "Short Time" (hh:nn), "Long Time" (hh:nn:ss); names in any case.
//
// Number patterns: '0' a digit always written, '#' a digit written only when significant, '.' the
// decimal comma, ',' between digit placeholders digit grouping with '.', ',' right of the last
// integer placeholder divides by 1000, '%' multiplies by 100; "\x" and "text" are literal, other
// characters literal as they stand. The value is rounded to the pattern's decimals, halves away
// from zero (doubles as their 15-digit decimal form, currency exactly). Up to four sections
// "positive;negative;zero;Null"; with one section a negative number gets a leading '-', with
// two or more the negative section writes no sign of its own; an empty section takes the first.
// A value that rounds to zero is written without a minus sign.
//
// Date patterns (a pattern holding d, m, y, h, n, s, w, q, c or ttttt): d dd ddd dddd ddddd
// dddddd, w ww, m mm mmm mmmm (m after h/hh is the minute), q, y yy yyyy, h hh, n nn, s ss,
// ttttt, c; '/' writes '.', ':' writes ':'. For a date the first section counts, for Null the
// fourth ("dd.mm.yyyy; ; ; " writes " " for Null).
//
// Values: numbers with a date pattern are day counts (see OleDatum.h), dates with a number pattern
// are their day count; a text is formatted as the number or date it reads as, else returned as it
// is. Null gives the fourth section, or "" without one; Empty gives "". Without a pattern the
// result is CStr of the value ("" for Null).
#include "plattform/basis/Currency.h"
#include "plattform/basis/Wert.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <cstdint>

namespace basis {

QString Format(const Wert& wert, const QString& muster = QString());
QString Format(double zahl, const QString& muster = QString());
QString Format(Currency betrag, const QString& muster = QString());
QString Format(const QDate& datum, const QString& muster = QString());
QString Format(const QDateTime& zeitpunkt, const QString& muster = QString());
// A Boolean goes as basis::Wert (True is -1), never silently as 1.
QString Format(bool, const QString&) = delete;
QString FormatGanzzahl(std::int64_t zahl, const QString& muster);
template <std::integral T> requires(!std::same_as<T, bool>)
QString Format(T zahl, const QString& muster = QString()) { return FormatGanzzahl(static_cast<std::int64_t>(zahl), muster); }

} // namespace basis
