/*
 * Builds the variables of the notification form and prints them through druck::ReportDrucken,
 * either as a list over the rows of `personal` or as a single form for its current row. Both print
 * paths first set up the shared context from druck::kontext(): a second data source keyed by the
 * fund number, the notification switches, no sorting and field definition. They then pass a vector
 * built on SVMeldungVariablen to the report. After a list print, druck::LetzterDruck() decides
 * whether the user is asked to switch off the marks of the printed employees.
 */
#include "auswertungen/SVMeldungDruck.h"

#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "plattform/bericht/Job.h"
#include "plattform/dialoge/Dialoge.h"

namespace auswertungen {

// Element 0 stays a default DruckVariable, so that the indices 1 to 30 match the form's numbering
// used by both callers below.
std::vector<druck::DruckVariable> SVMeldungVariablen()
{
    using druck::LL_BOOLEAN;
    using druck::LL_DATE_OLE;
    using druck::LL_TEXT;
    // Entry i of this table becomes element i + 1, so Abgabegrund is 1, Bis is 3, Bruttoentgelt is
    // 13 and EntgeltRentenberechnung is 30.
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
    // 31 slots for the 30 names: the loop below writes only 1 to 30, so index 0 is never named or
    // typed.
    std::vector<druck::DruckVariable> v(31);
    for (std::size_t i = 0; i < 30; ++i) {
        v[i + 1].Name = QStringLiteral("Meldeformular.") + QString::fromUtf8(namen[i].first);
        v[i + 1].Typ = namen[i].second;
        // Boolean variables start as the text "F" rather than empty; every other type starts with
        // an invalid QVariant.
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
    // Index 1 is Abgabegrund: the enum's numeric value as text, for example a reason with value 2
    // gives "2".
    v[1].Wert = QString::number(static_cast<int>(d.grund));
    // Index 12 is EuroBetrag, set as "T" or "F" like the other booleans.
    v[12].Wert = d.euro ? QStringLiteral("T") : QStringLiteral("F");
    // The bookmark list always starts with an empty Bookmark, followed by the selected rows in
    // their given order. The flag passed after the project kind tells ReportDrucken whether any
    // rows were selected at all.
    std::vector<dao::Bookmark> lesezeichen{dao::Bookmark()};
    lesezeichen.insert(lesezeichen.end(), d.markiert.begin(), d.markiert.end());
    // ReportDrucken takes the copy count by reference, so a local copy keeps the context's
    // DruckKopien untouched by whatever the call writes back.
    int kopien = k.DruckKopien;
    druck::ReportDrucken(m, job, personal, bericht::LL_PROJECT_CARD, !d.markiert.empty(), lesezeichen, d.entwerfen, d.projektdatei, d.ziel,
                         v, kopien, fenster);

    // Only forms that reached paper leave the list: a cancelled or failed print asks nothing.
    const druck::DruckErgebnis& e = druck::LetzterDruck();
    // Each of these returns false without a question: the option is off, the reason is the annual
    // notification, the print did not finish, its target was not the printer, or no employee
    // numbers were recorded as printed.
    if (!d.aktualisieren || d.grund == Meldegrund::Jahresmeldung || !e.beendet || e.ziel != bericht::ZielDrucker
        || e.gedruckteNr.empty())
        return false;
    if (dialoge::MsgBox(QStringLiteral("Möchen Sie die Personaldaten aktualisieren?\r\r(Die Eigenschaften An- bzw. Abmeldung drucken "
                                       "werden dabei ausgeschaltet)"),
                        dialoge::vbJaNein | dialoge::vbFrage, QStringLiteral("Meldewesen"))
        != dialoge::vbJa)
        return false;
    // The help line shows progress only while the marks are reset and is cleared again afterwards,
    // whether or not the reset succeeded.
    m.umgebung().Hilfe(QStringLiteral("Daten werden aktualisiert..."));
    // Only the employee numbers that LetzterDruck reports as printed are passed on, not the whole
    // list or selection.
    const bool ok = MarkenZuruecksetzen(m.Arbeitsbereich(), *m.MandantDB(), d.grund, e.gedruckteNr);
    m.umgebung().Hilfe(QString());
    return ok;
}

// The steps run in this order on purpose: later blocks blank fields that earlier ones filled. For
// example, a reason of 50 with kontrollmeldung set first gets Bis, Bruttoentgelt and the pension
// pay, and then loses all three at the Kontroll/Sofort block.
std::vector<druck::DruckVariable> SVEinzelVariablen(dao::Database& db, int abrJahr, const SVEinzelMeldung& e)
{
    std::vector<druck::DruckVariable> v = SVMeldungVariablen();
    const QString T = QStringLiteral("T");
    const QString F = QStringLiteral("F");
    const auto tf = [&](bool b) { return b ? T : F; };
    const auto datum = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // A reason of 0 or below leaves Abgabegrund as an empty string, not "0".
    v[1].Wert = e.grund > 0 ? QString::number(e.grund) : QString();
    v[2].Wert = datum(e.von);
    v[3].Wert = datum(e.bis);
    // Index 4, EinzelMeldung, is always true on this path.
    v[4].Wert = T;
    v[5].Wert = tf(e.kontrollmeldung);
    v[6].Wert = tf(e.sofortmeldung);
    v[7].Wert = tf(e.namensaenderung);
    v[8].Wert = tf(e.staatAenderung);
    // The contribution group passes through RentenzifferAngleichen with the payroll year before it
    // is printed.
    v[9].Wert = druck::RentenzifferAngleichen(e.beitragsgruppe, abrJahr);
    v[10].Wert = e.taetigkeitsschluessel;
    v[11].Wert = e.laenderschluessel;
    v[12].Wert = tf(e.euro);
    // The birth data (16 to 21) is filled only for an employee with a birth name and a blank or
    // whitespace-only insurance number. Otherwise those slots keep their start values: "F" for the
    // two sex switches and empty for the rest.
    if (!e.geburtsname.isEmpty() && e.sozialversicherungsNr.trimmed().isEmpty()) {
        v[16].Wert = e.geburtsname;
        v[17].Wert = e.geburtsort;
        v[18].Wert = datum(e.geburtsdatum);
        v[19].Wert = tf(e.maennlich);
        v[20].Wert = tf(e.weiblich);
        v[21].Wert = e.laenderschluesselOhneSVNr;
    }
    // The country key of birth is printed only together with a non-empty svNrEG; either one
    // missing leaves index 22 empty.
    v[22].Wert = !e.laenderschluesselGeburtsland.isEmpty() && !e.svNrEG.isEmpty() ? e.laenderschluesselGeburtsland : QString();
    v[23].Wert = e.svNrEG;
    // From key 30 up, pay, Gleitzone and pension pay are printed. Below 30, the Bis date set above
    // is removed again, so a reason of 10 prints only Von.
    if (e.grund >= 30) {
        v[13].Wert = e.bruttoentgelt;
        v[25].Wert = QString::number(e.gleitzone);
        v[30].Wert = e.rentenEntgelt;
    } else {
        v[3].Wert = QVariant();
    }
    v[14].Wert = e.namensaenderung ? e.bisherigerName : QString();
    v[15].Wert = e.namensaenderung ? e.bisherigerVorname : QString();
    v[24].Wert = e.staatAenderung ? e.laenderschluesselNeu : QString();
    // A name or nationality change prints only the change itself: dates become invalid (2, 3, 18),
    // text fields become empty strings, and both sex switches go back to "F".
    if (e.namensaenderung || e.staatAenderung) {
        for (std::size_t i : {2, 3, 18})
            v[i].Wert = QVariant();
        for (std::size_t i : {9, 10, 11, 13, 16, 17, 21, 30})
            v[i].Wert = QString();
        v[19].Wert = F;
        v[20].Wert = F;
    }
    // A control or immediate notification never carries an end date, a gross pay or the pension
    // pay, even for reasons from 30 up.
    if (e.kontrollmeldung || e.sofortmeldung) {
        v[3].Wert = QVariant();
        v[13].Wert = QString();
        v[30].Wert = QString();
    }
    const char* spalten[] = {"Gefahrtarifstelle", "Arbeitsentgelt", "Arbeitsstunden", "BetriebsNrUnfallversicherungsträger"};
    // The four columns go to indices 26 to 29 in table order, for example "Arbeitsstunden" with
    // index 28.
    for (std::size_t i = 0; i < 4; ++i)
        druck::UnfallversicherungZeilen(db, abrJahr, e.personalNr, QString::fromUtf8(spalten[i]), 26 + i, v);
    return v;
}

// Unlike the list print, DruckSVMeldung is off and the option is on, with the chosen fund number
// as its value.
void SVEinzelDrucken(data::Mandant& m, bericht::Job& job, dao::Recordset& personal, const SVEinzelMeldung& e, int ziel,
                     const QString& projektdatei, const druck::DruckFenster& fenster, bool entwerfen)
{
    druck::DruckKontext& k = druck::kontext();
    k.DruckDatenquellen = {druck::DruckDatenquelle{},
                           druck::DruckDatenquelle{QStringLiteral("Krankenkasse"), QStringLiteral("Krankenkassen-Nr"), 2}};
    k.DruckSVMeldung = false;
    k.DruckSVMeldungOption = true;
    k.DruckSVMeldungWert = e.kasse;
    k.OhneSortierung = true;
    k.FelderDefinieren = true;
    std::vector<druck::DruckVariable> v = SVEinzelVariablen(*m.MandantDB(), m.AbrJahr, e);
    // The empty leading Bookmark is followed by exactly one entry, the current row of `personal`,
    // and the selection flag is always passed as true.
    const std::vector<dao::Bookmark> lesezeichen{dao::Bookmark(), personal.GetBookmark()};
    int kopien = k.DruckKopien;
    druck::ReportDrucken(m, job, personal, bericht::LL_PROJECT_CARD, true, lesezeichen, entwerfen, projektdatei, ziel, v, kopien, fenster);
}

} // namespace auswertungen
