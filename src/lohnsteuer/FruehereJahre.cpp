// Shared state of the wage-tax procedures of the DM years, and the list of rule sets that are
// built. Each year's procedure lives in its own file (Lohnsteuer1998.cpp ... Lohnsteuer2015.cpp).
#include "lohnsteuer/FruehereJahre.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/LohnsteuerJahre.h"

namespace lohnsteuer {

namespace {
bool euroAktiv = false;
}

bool EuroAktiv() { return euroAktiv; }
void EuroAktivSetzen(bool aktiv) { euroAktiv = aktiv; }

bool LohnsteuerJahrGebaut(int jahr, int /*monat*/)
{
    // Every rule set from 1996 to December 2024 is built.
    return JahrAbrechenbar(jahr);
}

} // namespace lohnsteuer
