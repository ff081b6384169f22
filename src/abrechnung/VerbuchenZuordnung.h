#pragma once
// The form of a posted payroll-account row: which field of the pay run (Lohnjournal) fills which
// field of its Lohnkonto row, in the order the posting writes them. Every field is copied as it
// stands (Null stays Null) except "Pauschal Geringfügig", which PauschalGeringfuegigImKonto gives.
// The month check compares sums over pairs of this list.
#include "plattform/basis/Currency.h"
#include "plattform/dao/Typen.h"

#include <array>

namespace abrechnung {

struct KontoZuordnung {
    const char16_t* konto;     // field of Lohnkonto
    const char16_t* journal;   // field of Lohnjournal
};

inline constexpr int AnzahlKontoFelder = 78;
// Positions (from 0) of the fields the computed value depends on.
inline constexpr int IndexSVTage = 45;
inline constexpr int IndexPauschalGeringfuegig = 47;
inline constexpr int IndexPauschalRVAufstockung = 50;

const std::array<KontoZuordnung, AnzahlKontoFelder>& LohnkontoZuordnung();

// "Pauschal Geringfügig" of the account row. An employee who tops up the pension contribution of a
// marginal employment (top-up above 0) is kept at least at the minimum pension base, pro rata for
// 1 to 29 social-insurance days (the monthly base divided by 30, rounded to four decimals half to
// even, times the days). Otherwise, and when the run's value is not below that minimum, the run's
// value (Null included). The run itself keeps its own value.
dao::Wert PauschalGeringfuegigImKonto(const dao::Wert& pauschalGeringfuegig, const dao::Wert& rvAufstockung,
                                      const dao::Wert& svTage, basis::Currency mindestBemessungsgrundlage);

} // namespace abrechnung
