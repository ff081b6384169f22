#pragma once
// Shared between the year constants and the currency step, not for other modules.
#include "plattform/basis/Currency.h"

namespace konstanten::intern {

// The four amounts of a period that are DM amounts before 2002.
struct DMBetraege {
    basis::Currency BemessungsgrenzeRVAV;
    basis::Currency Geringverdienergrenze;
    basis::Currency BemessungsgrenzeKVPV;
    basis::Currency RVMindestBemessungsgrundlage;
};

DMBetraege betraegeDerPeriode(int jahr, int monat, int bundesland);

} // namespace konstanten::intern
