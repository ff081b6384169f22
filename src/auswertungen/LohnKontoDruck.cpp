/*
 * Prints the payroll account, the chart and the wage tax table through one shared loop,
 * durchlaeufe. Each public function passes it a report kind, a project type, a lambda that opens
 * the data row and a lambda that sets print flags or adds report variables. On each pass the loop
 * chooses the report file, opens the row, prepares the job and prints through ausgeben. It repeats
 * while the shared print context returned by druck::kontext() still has ReportWiederholen set.
 */
#include "auswertungen/LohnKontoDruck.h"
#include "auswertungen/LStTabelle.h"
#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "plattform/basis/Fehler.h"
#include "plattform/bericht/Job.h"
#include "plattform/dialoge/Dialoge.h"

#include <QRegularExpression>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace auswertungen {

namespace {


// Reads the number of the open client from its global Mandanten recordset, then reopens just that
// row read-only with the number bound as a parameter.
dao::Recordset mandantenZeile(data::Mandant& m)
{
    dao::Recordset* mandanten = m.GlobaleRecordsets(data::Mandant::TabMandanten);
    const dao::Wert nr = mandanten->Fields(u"Nr"_s).Value();
    return m.MandantDB()->OpenRecordset(u"SELECT * FROM Mandanten WHERE Nr = ?"_s, {nr}, dao::dbOpenDynaset, dao::dbReadOnly);
}

void ausgeben(data::Mandant& m, bericht::Job& job, dao::Recordset& daten, std::vector<druck::DruckVariable>& variablen,
              const druck::DruckFenster& fenster)
{
    druck::DruckKontext& k = druck::kontext();
    job.erlaubeOrdner(k.ReportPfad);
    job.erlaubeOrdner(m.DatenPfad);
    int kopien = k.DruckKopien;
    // The print run resets the context; whether the designer asks for another pass must survive it.
    const bool wiederholen = k.ReportWiederholen;
    // The data row is printed from a single default bookmark, and the flag is passed as a local
    // copy.
    druck::ReportDrucken(m, job, daten, k.ReportProjektTyp, false, std::vector<dao::Bookmark>(1), wiederholen, k.ReportDatei,
                         k.AusgabeZiel, variablen, kopien, fenster);
    k.ReportWiederholen = wiederholen;
}

} // namespace

// Accepts an optional sign and one to nine digits, with whitespace around them. Nine digits stay
// below 2^31, so toLong cannot overflow. For example, " 42 " gives 42, while "4.2" or an empty
// text raises the type error.
long LohnKontoPersonalNummer(const QString& personalText)
{
    static const QRegularExpression ganzzahl(u"^\\s*[+-]?\\d{1,9}\\s*$"_s);
    if (!ganzzahl.match(personalText).hasMatch())
        throw basis::Fehler(basis::fehlernr::Typenkonflikt, u"Typen unverträglich"_s);
    return personalText.trimmed().toLong();
}

namespace {

// One print command: the report choice, the data row, the print run, again while the designer asks
// for another pass. A data row that cannot be read is reported under fehlerText and prints nothing.
// vorbereiten sets the job flags and fills the extra variables (element 0 unused).
bool durchlaeufe(data::Mandant& m, bericht::Job* vorgabe, const QString& art, int projektTyp, const QString& fehlerText,
                 const std::function<dao::Recordset()>& datenOeffnen,
                 const std::function<void(bericht::Job&, std::vector<druck::DruckVariable>&)>& vorbereiten, const druck::DruckFenster& fenster)
{
    druck::DruckKontext& k = druck::kontext();
    bericht::JobWahl wahl(vorgabe);
    do {
        // The selection state is restarted on every pass, so the report choice is offered again
        // after the designer asks for a repeat.
        k.WahlBeginnen();
        k.ReportArtWaehlbar = false;
        k.ReportArtVorgabe = projektTyp;
        bool abbruch = true;
        druck::ReportdateiWaehlen(m, art, abbruch);
        // A cancelled choice returns false at once, skipping the Hilfe call at the end.
        if (abbruch)
            return false;
        dao::Recordset daten;
        try {
            // Any basis::Fehler thrown by the opener is shown here, including the one from
            // LohnKontoPersonalNummer for a bad employee text.
            daten = datenOeffnen();
        } catch (const basis::Fehler& f) {
            dialoge::MsgBox(fehlerText + u"\r\rNr: %1\rBeschreibung: %2"_s.arg(f.nummer()).arg(f.beschreibung()), dialoge::vbNurOK, QString());
            k.LaufBeenden();
            // In a do-while, continue jumps to the condition, so another pass follows only if
            // ReportWiederholen is still set after LaufBeenden.
            continue;
        }
        k.OhneSortierung = true;
        k.FelderDefinieren = true;
        // Element 0 stays empty; vorbereiten appends its variables from index 1.
        std::vector<druck::DruckVariable> variablen(1);
        vorbereiten(*wahl.job, variablen);
        ausgeben(m, *wahl.job, daten, variablen, fenster);
        daten.Close();
    } while (k.ReportWiederholen);
    m.umgebung().Hilfe(QString());
    return true;
}

} // namespace

bool LohnKontoDrucken(data::Mandant& m, bool einzelkonto, const QString& personalText, int jahr, const druck::DruckFenster& fenster,
                      bericht::Job* vorgabe)
{
    // This runs inside the loop, so the employee text is parsed again on every pass.
    const auto daten = [&]() -> dao::Recordset {
        if (!einzelkonto)
            return mandantenZeile(m);
        return m.MandantDB()->OpenRecordset(u"SELECT * FROM Personal WHERE Nr = ?"_s,
                                            {static_cast<qlonglong>(LohnKontoPersonalNummer(personalText))}, dao::dbOpenDynaset,
                                            dao::dbReadOnly);
    };
    // DruckLohnkontoOption is true for the firm account. The flags are set again on each pass
    // because vorbereiten runs every time.
    const auto vorbereiten = [&](bericht::Job&, std::vector<druck::DruckVariable>&) {
        druck::DruckKontext& k = druck::kontext();
        k.DruckLohnkonto = true;
        k.DruckLohnkontoOption = !einzelkonto;
        k.DruckLohnkontoJahr = jahr;
    };
    return durchlaeufe(m, vorgabe, einzelkonto ? u"PersonalListeLohnkonto"_s : u"FirmenLohnkonto"_s, bericht::LL_PROJECT_LIST,
                       u"Fehler beim Ermitteln der Lohnkonto-Werte!"_s, daten, vorbereiten, fenster);
}

bool GrafikDrucken(data::Mandant& m, const QImage& bild, const druck::DruckFenster& fenster, bericht::Job* vorgabe)
{
    const auto vorbereiten = [&](bericht::Job& job, std::vector<druck::DruckVariable>& variablen) {
        // The picture handle is requested from the job of the current pass.
        variablen.push_back({u"GeschäftsGrafik"_s, static_cast<qlonglong>(job.BildHandle(bild)), druck::LL_DRAWING_HANDLE});
    };
    return durchlaeufe(m, vorgabe, u"Grafik"_s, bericht::LL_PROJECT_CARD, u"Fehler beim Ermitteln der Mandanten-Werte!"_s,
                       [&m] { return mandantenZeile(m); }, vorbereiten, fenster);
}

bool LStTabelleDrucken(data::Mandant& m, const LStTabelleModell& modell, double abKinderfreibetrag, const QString& caption,
                       bericht::Job* vorgabe)
{
    druck::DruckFenster fenster;
    fenster.Caption = caption;
    for (const QString& n : LStTabelleModell::spaltenNamen())
        fenster.Spalten.push_back({n, 8});
    // Both callbacks capture the model by reference, so they are valid only while this call runs.
    fenster.Zeilen = [&modell] { return modell.rowCount(); };
    fenster.Zelle = [&modell](int zeile, int spalte) { return QVariant(modell.zelle(zeile, spalte)); };
    const auto vorbereiten = [&](bericht::Job&, std::vector<druck::DruckVariable>& variablen) {
        variablen.push_back({u"Allgemeines.LStTabelleTitel"_s, modell.titel(), druck::LL_TEXT});
        variablen.push_back({u"Allgemeines.AbKinderFreibetrag"_s, abKinderfreibetrag, druck::LL_NUMERIC});
        // This is set inside vorbereiten so that it holds again on every repeated pass.
        druck::kontext().DruckLStTabelle = true;
    };
    return durchlaeufe(m, vorgabe, u"LohnsteuerTabelle"_s, bericht::LL_PROJECT_LIST, u"Fehler beim Ermitteln der Mandanten-Werte!"_s,
                       [&m] { return mandantenZeile(m); }, vorbereiten, fenster);
}

} // namespace auswertungen
