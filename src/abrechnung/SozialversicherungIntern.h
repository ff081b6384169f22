#pragma once
// Arithmetic shared by the sections of the social-insurance step. The formulas keep the order of
// their multiplications and divisions and the points where an intermediate becomes money, because
// the cent results depend on them:
//   M(x)   a double converted into money: four decimals, halves to even;
//   R2(x)  rounded to cents, halves away from zero (Runden with two places);
//   R3T(x) cut after the third decimal (Runden with three places, mode 3).
// Rates are exact decimals (konstanten::Satz); where one meets an amount the product is an exact
// Anteil, and the same three roundings of an Anteil are exact. Only the formulas that divide by
// amounts (the reduced base of the Gleitzone and Übergangsbereich, the extrapolation to 30 days)
// compute in double.
#include "abrechnung/Sozialversicherung.h"
#include "konstanten/Satz.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"

namespace abrechnung::sv {

using basis::Currency;
using konstanten::Anteil;
using konstanten::prozent;
using konstanten::Satz;
using konstanten::M;
using konstanten::R2;
using konstanten::R3T;

inline Currency M(double x) { return Currency::ausDouble(x); }
inline Currency R2(double x) { return lohnsteuer::Runden(x, 2); }
inline Currency R2(Currency x) { return lohnsteuer::Runden(x, 2); }
inline Currency R3T(double x) { return lohnsteuer::Runden(x, 3, lohnsteuer::Abschneiden); }
inline double D(Currency c) { return c.alsDouble(); }

// The exact product of two amounts as money (halves to even at the fourth decimal).
inline Currency mal(Currency a, Currency b)
{
    const __int128 p = static_cast<__int128>(a.roh()) * b.roh();
    const __int128 s = Currency::Skala;
    __int128 q = p / s;
    __int128 r = p % s;
    if (r < 0)
        r = -r;
    if (r * 2 > s || (r * 2 == s && (q % 2) != 0))
        q += p < 0 ? -1 : 1;
    return Currency::ausRoh(static_cast<std::int64_t>(q));
}

// The digit at position i of a key; a missing position or any other character gives 0.
inline int ziffer(const QString& schluessel, qsizetype i)
{
    if (i < 0 || i >= schluessel.size())
        return 0;
    const char16_t c = schluessel.at(i).unicode();
    return (c >= u'0' && c <= u'9') ? c - u'0' : 0;
}

// The character at position i of a key; 0 when the key does not reach it.
inline char16_t zeichen(const QString& schluessel, qsizetype i)
{
    return (i >= 0 && i < schluessel.size()) ? schluessel.at(i).unicode() : char16_t{0};
}

// SV days 1 to 29 mark a part month.
inline bool teilmonat(int tage) { return tage >= 1 && tage <= 29; }

} // namespace abrechnung::sv
