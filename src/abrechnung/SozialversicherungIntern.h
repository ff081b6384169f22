#pragma once
// Arithmetic shared by the sections of the social-insurance step.
//
// A contribution is computed for each branch and rounded once to full cents, half a cent and more
// up: from the exact product of its base and its rate, with no step to four decimals in between.
// A share borne half and half is computed at the half rate, rounded and doubled. The only other
// rounding points are those of the bases (the fictive income and the employee's base of the
// Gleitzone and Übergangsbereich are whole cents before a rate meets them) and the values kept with
// four decimals on purpose (the levies, the ceilings, the employer's flat solidarity surcharge).
//   M(x)   to four decimals, halves to even (a value that stays in four decimals);
//   R2(x)  to cents, halves away from zero;
//   R3T(x) cut after the third decimal (never moves the cent that R2 then takes).
// Rates are exact decimals (konstanten::Satz) and amounts meet them as an exact Anteil. Only the
// ceilings, the shared KV/PV base and the low-earner test keep their double arithmetic: they are
// values with four decimals, not cents.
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
inline Currency R2(Currency x) { return lohnsteuer::Runden(x, 2); }
inline double D(Currency c) { return c.alsDouble(); }

// A contribution at `satz` percent of `basis`, rounded once to the cent.
inline Currency beitrag(Currency basis, Satz satz) { return R2(prozent(basis, satz)); }
// One side's share of a contribution borne half and half at the total rate `satz`: the half rate,
// rounded once to the cent.
inline Currency haelfte(Currency basis, Satz satz) { return R2(basis * satz / 200); }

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
