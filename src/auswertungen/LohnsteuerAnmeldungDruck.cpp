#include "auswertungen/LohnsteuerAnmeldungDruck.h"

#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "plattform/basis/Fehler.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <QFileInfo>

namespace auswertungen {

using namespace Qt::StringLiterals;

namespace {

// The client row as the print's data record; the number comes from the open client's row.
dao::Recordset mandantenZeile(data::Mandant& m)
{
    QVariant nr = m.MandantNr;
    if (dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten)) {
        const QVariant v = (*rs)[u"Nr"_s].Value();
        if (!v.isNull())
            nr = v;
    }
    return m.MandantDB()->OpenRecordset(u"SELECT * FROM Mandanten WHERE Nr = ?"_s, {nr}, dao::dbOpenDynaset, dao::dbReadOnly);
}

} // namespace

bool LStAnmeldungDrucken(data::Mandant& m, bericht::Job& job, LStADruckAuftrag& a)
{
    // The program has no form before 1999.
    if (LStAFormularNummer(a.jahr) == 0)
        return false;
    druck::DruckKontext& k = druck::kontext();
    const bool direkt = !a.pdfDatei.isEmpty();
    bool gedruckt = false;
    druck::DruckFenster fenster;
    fenster.Caption = a.fensterTitel;
    do {
        k.ReportArtWaehlbar = false;
        k.ReportArtVorgabe = bericht::LL_PROJECT_CARD;
        if (direkt) {
            k.WahlBeginnen();
            if (k.ReportPfad.isEmpty())
                k.ReportPfad = druck::ReportOrdnerEinrichten(m.DatenPfad, druck::InstallierteBerichte());
            k.AusgabeZiel = bericht::ZielPdfDatei;
            k.ReportWiederholen = false;
            job.setzePdfDatei(a.pdfDatei);
            job.erlaubeOrdner(QFileInfo(a.pdfDatei).absolutePath());
        } else {
            bool abbruch = true;
            druck::ReportdateiWaehlen(m, u"LohnsteuerAnmeldung"_s, abbruch);
            if (abbruch) {
                k.WahlAbgebrochen();
                return gedruckt;
            }
        }
        dao::Recordset daten;
        try {
            daten = mandantenZeile(m);
        } catch (const basis::Fehler& f) {
            k.LaufBeenden();
            dialoge::MsgBox(u"Fehler beim Ermitteln der Mandanten-Werte!\r\rNr: "_s + QString::number(f.nummer()) + u"\rBeschreibung: "_s
                                + f.beschreibung(),
                            dialoge::vbNurOK);
            return gedruckt;
        }
        k.OhneSortierung = true;
        k.FelderDefinieren = true;
        // The form of the year replaces the file chosen: the choice gives target and copies only. It
        // is taken from the writable report folder, so that the designer can save it.
        k.ReportDatei = k.ReportPfad + LStAFormularDatei(a.jahr);
        k.ReportProjektTyp = bericht::LL_PROJECT_CARD;
        job.erlaubeOrdner(k.ReportPfad);
        int kopien = k.DruckKopien;
        const bool wiederholen = k.ReportWiederholen;
        druck::ReportDrucken(m, job, daten, k.ReportProjektTyp, false, {dao::Bookmark()}, wiederholen, k.ReportDatei, k.AusgabeZiel,
                             a.variablen, kopien, fenster);
        gedruckt = true;
        k.ReportWiederholen = wiederholen;
        // Written whether or not the report generator printed: the archive export reads how the
        // client files, not whether this copy came out.
        m.EinstellungSchreiben(u"DLSLohnsteuerAnmeldungZeitraum"_s + QString::number(a.jahr), a.zeitraumArt);
    } while (k.ReportWiederholen && !direkt);
    return gedruckt;
}

} // namespace auswertungen
