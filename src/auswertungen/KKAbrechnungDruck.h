#pragma once
// The print of the fund statement window: the contribution statement or the per-employee
// breakdown, for the health insurance funds (one statement per fund with its own amounts) or for
// the Minijob central office. Builds the report variables, the per-fund records and the data of
// the print and runs the report choice and the print path; no window is involved.
#include "auswertungen/Beitragswerte.h"
#include "druck/DruckKontext.h"

#include <vector>

namespace bericht {
class Job;
}

namespace auswertungen {

// What the window hands to its print.
struct KKDruckAuftrag {
    bool aufschluesselung = false;   // "Aufschlüsselung" instead of "Beitragsnachweis"
    bool knappschaft = false;        // "Bundesknappschaft"
    bool korrektur = false;          // "Korrektur-Meldung"
    bool faelligkeit15 = true;       // "15. des Folgemonats" (else "25. des lfd. Monats")
    bool west = true;                // "West" (else "Ost")
    QString monatsText;              // the month list's text
    int monat = 1;
    std::vector<long> kassen;        // the fund list's numbers, entry 0 "Alle Krankenkassen"
    int auswahl = 0;                 // the selected entry
    Anzeige anzeige;                 // labels of the statement lines as shown
    const Beitragsergebnis* werte = nullptr;
    QString fensterTitel;
};

// "Beitragsnachweis", "KKAufteilung", "KnappschaftBeitragsnachweis" or "KnappschaftAufteilung".
QString KKDruckArt(const KKDruckAuftrag& a);
// The extra report variables of the kind, from element 1 (element 0 stays empty).
std::vector<druck::DruckVariable> KKDruckVariablen(data::Mandant& m, const KKDruckAuftrag& a);
// The per-fund records of the funds' statement (element 0 empty): every fund of the list with
// "Alle Krankenkassen", else the selected one.
std::vector<druck::KKSummenSatz> KKDruckSummen(const KKDruckAuftrag& a, const std::vector<druck::DruckVariable>& variablen);
// The data statement of the funds' prints: "SELECT * FROM Krankenkassen WHERE Nr IN(...) ORDER BY Nr".
QString KKDruckSql(const KKDruckAuftrag& a);

// The print: the report choice of the kind, then the print, repeated after the designer. Returns
// whether something was handed to the print path.
bool KKAbrechnungDrucken(data::Mandant& m, bericht::Job& job, const KKDruckAuftrag& a);

} // namespace auswertungen
