/*
 * Prints a PDF file through a report, chosen either silently from the client's setting or through
 * the report choice. The choice may ask for repetition, so the whole pass loops while
 * ReportWiederholen is set. The report folder is set up on first use. Each pass hands the PDF path
 * to the report as variable 1 (element 0 of the list is unused) and a clone of the client table as
 * the data.
 */
#include "druck/PdfAusgabe.h"

#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "plattform/basis/Fehler.h"
#include "plattform/hilfen/Dateien.h"

namespace druck {

void PdfAusgabeDrucken(data::Mandant& m, bericht::Job& job, const QString& pdfDatei, const DruckFenster& fenster, bool dialog,
                       int kopien)
{
    DruckKontext& k = kontext();
    if (k.ReportPfad.isEmpty())
        k.ReportPfad = ReportOrdnerEinrichten(m.DatenPfad, InstallierteBerichte());
    // Holds only the unused element 0; the print is called with NurMarkierte false, so no bookmark
    // is read.
    const std::vector<dao::Bookmark> lesezeichen(1);
    do {
        k.ReportArtWaehlbar = false;
        k.ReportArtVorgabe = bericht::LL_PROJECT_LIST;
        bool direkt = false;
        // Only a call without dialog and with a positive copy count may skip the choice. It also
        // needs the setting VorgabeRPTPDFAusgabeLL to name a file that exists in the report
        // folder, and it then prints to the printer with that many copies.
        if (!dialog && kopien > 0) {
            const QString vorgabe = m.EinstellungLesen(QStringLiteral("VorgabeRPTPDFAusgabeLL"), QString());
            if (!vorgabe.isEmpty() && hilfen::DateiExistiert(k.ReportPfad + vorgabe)) {
                k.ReportDatei = k.ReportPfad + vorgabe;
                k.AusgabeZiel = bericht::ZielDrucker;
                k.DruckKopien = kopien;
                k.ReportProjektTyp = bericht::LL_PROJECT_LIST;
                k.ReportWiederholen = false;
                direkt = true;
            }
        }
        if (!direkt) {
            bool abbruch = false;
            ReportdateiWaehlen(m, QStringLiteral("PDFAusgabeLL"), abbruch);
            if (abbruch)
                return;
        }
        std::vector<DruckVariable> variablen(2);
        variablen[1] = {QStringLiteral("Allgemeines.PDFAusgabeDatei"), pdfDatei, LL_TEXT};
        try {
            dao::Recordset daten = m.GlobaleRecordsets(data::Mandant::TabMandanten)->Clone();
            ReportDrucken(m, job, daten, k.ReportProjektTyp, false, lesezeichen, k.ReportWiederholen, k.ReportDatei, k.AusgabeZiel,
                          variablen, k.DruckKopien, fenster);
        } catch (const basis::Fehler&) {
            // A raised error clears the job values as at the end of a run. LaufBeenden leaves
            // ReportWiederholen as it is, so the loop condition still decides.
            kontext().LaufBeenden();
        }
    } while (k.ReportWiederholen);
}

} // namespace druck
