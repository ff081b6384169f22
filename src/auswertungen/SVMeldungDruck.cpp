#include "auswertungen/SVMeldungDruck.h"

#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "plattform/bericht/Job.h"
#include "plattform/dialoge/Dialoge.h"

namespace auswertungen {

std::vector<druck::DruckVariable> SVMeldungVariablen()
{
    using druck::LL_BOOLEAN;
    using druck::LL_DATE_OLE;
    using druck::LL_TEXT;
    static const std::pair<const char*, long> namen[] = {
        {"Abgabegrund", LL_TEXT}, {"Von", LL_DATE_OLE}, {"Bis", LL_DATE_OLE}, {"EinzelMeldung", LL_BOOLEAN},
        {"KontrollMeldung", LL_BOOLEAN}, {"SofortMeldung", LL_BOOLEAN}, {"Namensänderung", LL_BOOLEAN},
        {"ÄnderungStaatsangehörigkeit", LL_BOOLEAN}, {"Beitragsgruppe", LL_TEXT}, {"Tätigkeitsschlüssel", LL_TEXT},
        {"Länderschlüssel", LL_TEXT}, {"EuroBetrag", LL_BOOLEAN}, {"Bruttoentgelt", LL_TEXT}, {"BisherigerName", LL_TEXT},
        {"BisherigerVorname", LL_TEXT}, {"GeburtsNameOhneSVNr", LL_TEXT}, {"GeburtsOrtOhneSVNr", LL_TEXT},
        {"GeburtsdatumOhneSVNr", LL_DATE_OLE}, {"GeschlechtMännlichOhneSVNr", LL_BOOLEAN},
        {"GeschlechtWeiblichOhneSVNr", LL_BOOLEAN}, {"LänderschlüsselOhneSVNr", LL_TEXT}, {"LänderschlüsselEG", LL_TEXT},
        {"SVNrEG", LL_TEXT}, {"LänderschlüsselNeu", LL_TEXT}, {"Gleitzone", LL_TEXT}, {"UVGefahrtarifstelle", LL_TEXT},
        {"UVArbeitsentgelt", LL_TEXT}, {"UVArbeitsstunden", LL_TEXT}, {"UVBetriebsNrUVTräger", LL_TEXT},
        {"EntgeltRentenberechnung", LL_TEXT}};
    std::vector<druck::DruckVariable> v(31);
    for (std::size_t i = 0; i < 30; ++i) {
        v[i + 1].Name = QStringLiteral("Meldeformular.") + QString::fromUtf8(namen[i].first);
        v[i + 1].Typ = namen[i].second;
        v[i + 1].Wert = namen[i].second == LL_BOOLEAN ? QVariant(QStringLiteral("F")) : QVariant();
    }
    return v;
}

bool SVListeDrucken(data::Mandant& m, bericht::Job& job, dao::Recordset& personal, const SVListenDruck& d,
                    const druck::DruckFenster& fenster)
{
    druck::DruckKontext& k = druck::kontext();
    k.DruckDatenquellen = {druck::DruckDatenquelle{},
                           druck::DruckDatenquelle{QStringLiteral("Krankenkasse"), QStringLiteral("Krankenkassen-Nr"), 2}};
    k.DruckSVMeldung = true;
    k.DruckSVMeldungOption = false;
    k.DruckSVMeldungWert = 0;
    k.OhneSortierung = true;
    k.FelderDefinieren = true;
    std::vector<druck::DruckVariable> v = SVMeldungVariablen();
    v[1].Wert = QString::number(static_cast<int>(d.grund));
    v[12].Wert = d.euro ? QStringLiteral("T") : QStringLiteral("F");
    std::vector<dao::Bookmark> lesezeichen{dao::Bookmark()};
    lesezeichen.insert(lesezeichen.end(), d.markiert.begin(), d.markiert.end());
    int kopien = k.DruckKopien;
    druck::ReportDrucken(m, job, personal, bericht::LL_PROJECT_CARD, !d.markiert.empty(), lesezeichen, false, d.projektdatei, d.ziel,
                         v, kopien, fenster);

    // Only forms that reached paper leave the list: a cancelled or failed print asks nothing.
    const druck::DruckErgebnis& e = druck::LetzterDruck();
    if (!d.aktualisieren || d.grund == Meldegrund::Jahresmeldung || !e.beendet || e.ziel != bericht::ZielDrucker
        || e.gedruckteNr.empty())
        return false;
    if (dialoge::MsgBox(QStringLiteral("Möchen Sie die Personaldaten aktualisieren?\r\r(Die Eigenschaften An- bzw. Abmeldung drucken "
                                       "werden dabei ausgeschaltet)"),
                        dialoge::vbJaNein | dialoge::vbFrage, QStringLiteral("Meldewesen"))
        != dialoge::vbJa)
        return false;
    m.umgebung().Hilfe(QStringLiteral("Daten werden aktualisiert..."));
    const bool ok = MarkenZuruecksetzen(m.Arbeitsbereich(), *m.MandantDB(), d.grund, e.gedruckteNr);
    m.umgebung().Hilfe(QString());
    return ok;
}

} // namespace auswertungen
