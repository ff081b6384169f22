#pragma once
// Dates as the original's run time held them: a double counting days since 30.12.1899 (day 0),
// the fraction being the time of day. Before day 0 the whole part counts back and the fraction
// still runs forward from midnight: -1.25 is 29.12.1899 06:00. The valid range is 01.01.0100 to
// 31.12.9999; a value outside it, NaN or infinity gives an invalid QDate/QDateTime.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace basis {

inline constexpr double OleDatumMin = -657434.0;           // 01.01.0100
inline constexpr double OleDatumMax = 2958465.9999999;     // 31.12.9999 23:59:59.999

// The day number of a date (time 00:00); an invalid date gives 0.
double OleAusDatum(const QDate& d);
// Date and time; the time zone of the QDateTime is ignored (its local wall time counts).
double OleAusDatumZeit(const QDateTime& dt);
double OleAusZeit(const QTime& t);

// The date part (the time is dropped).
QDate DatumAusOle(double ole);
// Date and wall time, the time rounded to the millisecond, as a local QDateTime.
QDateTime DatumZeitAusOle(double ole);
// The time part alone, rounded to the millisecond (a fraction that rounds up to 24:00 gives 00:00).
QTime ZeitAusOle(double ole);

} // namespace basis
