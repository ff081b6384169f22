/*
 * Prints the payslips of the pay-run window through a shared print context. AbrechnungenDrucken
 * starts a report choice on each pass, fixes the report kind to list projects and lets the user
 * pick the report file. AbrechnungenAusgeben then sets the payslip flags and variables and hands
 * the run list and bookmarks to the print run. The loop repeats while the context still asks for a
 * repetition after the print; a cancelled choice ends it with false.
 */
#include "abrechnung/fenster/AbrechnungDrucken.h"
#include "data/Mandant.h"
#include "druck/DruckKontext.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "konstanten/Waehrung.h"
#include "plattform/bericht/Job.h"

#include <memory>

namespace abrechnung::fenster {

void AbrechnungenAusgeben(data::Mandant& m, bericht::Job& job, dao::Recordset& daten, const std::vector<dao::Bookmark>& lesezeichen,
                          int monat, int ziel)
{
    druck::DruckKontext& k = druck::kontext();
    // Element 0 keeps its default value; only element 1 is filled, with a boolean from
    // konstanten::EuroMonat for the client's year and the given month.
    std::vector<druck::DruckVariable> variablen(2);
    variablen[1] = {QStringLiteral("Allgemeines.EuroBetrag"), konstanten::EuroMonat(m.AbrJahr, monat), druck::LL_BOOLEAN};
    k.DruckDatenquellen = druck::AbrechnungDatenquellen();
    k.OhneSortierung = true;
    k.FelderDefinieren = true;
    k.DruckAbrechnung = true;
    druck::DruckFenster fenster;
    fenster.Caption = QStringLiteral("Abrechnung bearbeiten");
    job.erlaubeOrdner(k.ReportPfad);
    job.erlaubeOrdner(m.DatenPfad);
    int kopien = k.DruckKopien;
    // True only when the list holds a bookmark beyond element 0; with element 0 alone the print
    // run gets every row of `daten`.
    const bool markiert = lesezeichen.size() > 1;
    // The print run resets the context; whether the report asks for a repetition must survive it.
    const bool wiederholen = k.ReportWiederholen;
    druck::ReportDrucken(m, job, daten, k.ReportProjektTyp, markiert, lesezeichen, wiederholen, k.ReportDatei, ziel, variablen, kopien,
                         fenster);
    k.ReportWiederholen = wiederholen;
}

bool AbrechnungenDrucken(data::Mandant& m, dao::Recordset& daten, const std::vector<dao::Bookmark>& lesezeichen, int monat)
{
    druck::DruckKontext& k = druck::kontext();
    const bericht::JobWahl wahl;
    bericht::Job* job = wahl.job;
    // The loop condition reads the flag that AbrechnungenAusgeben writes back after the print run.
    do {
        k.WahlBeginnen();
        k.ReportArtWaehlbar = false;
        k.ReportArtVorgabe = bericht::LL_PROJECT_LIST;
        bool abbruch = true;
        // `abbruch` starts true, so the command counts as cancelled unless the choice clears it.
        druck::ReportdateiWaehlen(m, QStringLiteral("Abrechnung"), abbruch);
        if (abbruch)
            return false;
        AbrechnungenAusgeben(m, *job, daten, lesezeichen, monat, k.AusgabeZiel);
    } while (k.ReportWiederholen);
    return true;
}

} // namespace abrechnung::fenster
