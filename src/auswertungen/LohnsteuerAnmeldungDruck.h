#pragma once
// The print of the wage tax return on the officially approved form of its year: the report choice
// of the kind "LohnsteuerAnmeldung" (target and copies), then the form file of the year from the
// writable report folder, fed with the report variables and the client row, repeated after the
// designer. The window and the command-line tool both print through here; no window is involved.
#include "auswertungen/LStAKennzahlen.h"
#include "druck/DruckKontext.h"

#include <vector>

namespace bericht {
class Job;
}
namespace data {
class Mandant;
}

namespace auswertungen {

struct LStADruckAuftrag {
    int jahr = 0;
    // The report variables of the return, used from element 1 (element 0 stays empty).
    std::vector<druck::DruckVariable> variablen;
    // "m", "q" or "j": written per year to "DLSLohnsteuerAnmeldungZeitraum" after the print.
    QString zeitraumArt;
    QString fensterTitel = QStringLiteral("Lohnsteuer-Anmeldung");
    // Empty: the report choice asks for target and copies. Else the form goes straight into this PDF
    // file (the command-line tool).
    QString pdfDatei;
};

// The print. Returns whether the form was handed to the print run at least once (false after a
// cancelled choice or when the client row could not be read, which is reported).
bool LStAnmeldungDrucken(data::Mandant& m, bericht::Job& job, LStADruckAuftrag& auftrag);

} // namespace auswertungen
