#pragma once
// A wage-tax record for the tests of the years before the official charts.
#include "lohnsteuer/LohnsteuerDaten.h"
#include "testhilfe/CurrencyAusgabe.h"

namespace fruehere {

inline basis::Currency betrag(std::int64_t n) { return basis::Currency::ausGanzzahl(n); }

inline lohnsteuer::LohnsteuerDaten satz(int jahr, int lzz, int stkl, std::int64_t re4)
{
    lohnsteuer::LohnsteuerDaten d{};
    d.Jahr = static_cast<lohnsteuer::Integer>(jahr);
    d.LZZ = static_cast<lohnsteuer::Integer>(lzz);
    d.STKL = static_cast<lohnsteuer::Integer>(stkl);
    d.RE4 = betrag(re4);
    d.R = 1;
    return d;
}

} // namespace fruehere
