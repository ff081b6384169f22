#pragma once
// The payslip print of the pay-run window ("Drucken", report kind "Abrechnung"): the extra variable
// "Allgemeines.EuroBetrag", the seven related sources of the payslip, the flags of the payslip print
// and the print run. No widgets: the window and the test tool print through the same path.
#include "plattform/dao/Dao.h"

#include <vector>

namespace data {
class Mandant;
}
namespace bericht {
class Job;
}

namespace abrechnung::fenster {

// Prints the runs of `daten` (the run list) at `lesezeichen` (element 0 empty; with no further
// element every row) into the chosen report ReportDatei of the print context, to target `ziel`.
void AbrechnungenAusgeben(data::Mandant& m, bericht::Job& job, dao::Recordset& daten, const std::vector<dao::Bookmark>& lesezeichen,
                          int monat, int ziel);

// The whole command: the report choice for "Abrechnung" (list projects), then the print, repeated
// while a changed report asks for it. False when the choice was cancelled.
bool AbrechnungenDrucken(data::Mandant& m, dao::Recordset& daten, const std::vector<dao::Bookmark>& lesezeichen, int monat);

} // namespace abrechnung::fenster
