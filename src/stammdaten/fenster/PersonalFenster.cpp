/*
 * Builds the employee master-data window on top of `Stammdatenfenster`. `seiten()` describes tabs,
 * groups and inputs; `formularAufbauen` turns each entry into a widget, binds it to a column of
 * `Personal` and files code combos under their index in `combos_`. Some combos are unbound key
 * parts that `comboGewaehlt` writes into text fields and `schluesselTeilen` reads back. The
 * "4-Bezüge" tab also holds the sub-tables and unbound yearly values that are saved only when
 * `jahreswerteGeaendert_` is set. `zeigt_` is true while a record is shown, so field changes then
 * mark nothing. Further commands open other windows through the frame.
 */
#include "stammdaten/fenster/PersonalFenster.h"

#include "data/Mandant.h"
#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/Suchliste.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "konstanten/JahresKonstanten.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "stammdaten/Personal.h"
#include "stammdaten/Schluessel.h"
#include "stammdaten/fenster/BankAuswahl.h"
#include "stammdaten/fenster/ElsterAdresseDialog.h"
#include "stammdaten/fenster/KinderDialog.h"
#include "stammdaten/fenster/LGrpMask.h"
#include "stammdaten/fenster/NeueBank.h"
#include "stammdaten/fenster/PersonalUntertabellen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace stammdaten::fenster {

using namespace steuerelemente;

namespace {

// Built on the first call and shared by every window afterwards. The first string of each entry is
// the command key; the same keys appear in the context menu and the Ctrl keys of `personalArt`.
const std::vector<Schaltflaeche>& personalKnoepfe()
{
    static const std::vector<Schaltflaeche> k = {
        {QStringLiteral("Neu"), QStringLiteral("Neu<F9>"), QStringLiteral("Neuen Datensatz erzeugen"), QStringLiteral("Plus")},
        {QStringLiteral("Ändern"), QStringLiteral("Ändern"), QStringLiteral("Personaldaten ändern"), QStringLiteral("Ändern")},
        {QStringLiteral("Löschen"), QStringLiteral("Löschen"), QStringLiteral("Aktuellen Datensatz löschen"), QStringLiteral("Minus")},
        {QStringLiteral("Suchen"), QStringLiteral("Suche<F3>"), QStringLiteral("Suchmenü aufrufen"), QStringLiteral("Suchen")},
        {QStringLiteral("Drucken"), QStringLiteral("&Drucken"), QStringLiteral("Aktuellen Datensatz ausdrucken"), QStringLiteral("Drucken")},
        {QStringLiteral("Abrechnung"), QStringLiteral("&Abrechng"), QStringLiteral("Abrechnung für den Mitarbeiter erstellen"),
         QStringLiteral("Abrechnung")},
        {QStringLiteral("Meldewesen"), QStringLiteral("&KK-Meldg"), QStringLiteral("Krankenkassen-Meldewesen"), QStringLiteral("Meldewesen")},
        {QStringLiteral("Lohnkonto"), QStringLiteral("&Lohnkto"), QStringLiteral("Lohnkonto anzeigen"), QStringLiteral("Lohnkonto")},
        {QStringLiteral("Schließen"), QStringLiteral("Schließen"), QStringLiteral("Arbeitsfenster schließen"), QStringLiteral("Schließen")},
    };
    return k;
}

// `b` builds a command entry from caption and command key, with an optional flag for its fifth
// member; `t` builds a separator. The three Position entries carry 0, 1 and 2 in the fourth
// member, in the order left, right and off of their captions.
std::vector<KontextEintrag> personalMenue()
{
    using A = KontextEintrag::Art;
    auto b = [](const char* text, const char* befehl, bool aus = false) {
        return KontextEintrag{QString::fromUtf8(text), A::Befehl, QString::fromUtf8(befehl), 0, aus, false};
    };
    auto t = [] { return KontextEintrag{QStringLiteral("-"), A::Trenner, QString(), 0, false, false}; };
    return {
        b("KK-Meldewesen", "Meldewesen", true),
        b("Abrechnung erstellen", "Abrechnung", true),
        b("Lohnkonto anzeigen", "Lohnkonto"),
        b("Drucken", "Drucken"),
        t(),
        b("Suchmenü aufrufen", "Suchen"),
        {QStringLiteral("Suche ausschalten"), A::SucheAus, QString(), 0, true, false},
        t(),
        {QStringLiteral("Aktuellen Datensatz löschen"), A::Befehl, QStringLiteral("Löschen"), 0, true, true},
        b("Neuen Datensatz erstellen", "Neu"),
        {QStringLiteral("Neuen Datensatz kopieren"), A::Kopieren, QString(), 0, false, false},
        b("Datensatz ändern", "Ändern", true),
        {QStringLiteral("Datensatz-Nr ändern"), A::NrAendern, QString(), 0, false, false},
        t(),
        {QStringLiteral("Anzeige Suchliste links"), A::Position, QString(), 0, false, false},
        {QStringLiteral("Anzeige Suchliste rechts"), A::Position, QString(), 1, false, false},
        {QStringLiteral("Anzeige Suchliste aus"), A::Position, QString(), 2, false, false},
    };
}

// Describes this kind of master data to `Stammdatenfenster`. `listenNr` 1 is also the key
// `Datenquelle` uses to find the list definition that gives the sort order.
StammdatenArt personalArt()
{
    StammdatenArt a;
    a.tabelle = QStringLiteral("Personal");
    a.listenNr = 1;
    a.titel = PersonalTitel;
    a.hilfekontext = 210;
    a.knoepfe = personalKnoepfe();
    a.kontextmenue = personalMenue();
    // Ctrl+D, Ctrl+A, Ctrl+L and Ctrl+K map to the same command keys as the toolbar.
    a.strgTasten = {{Qt::Key_D, QStringLiteral("Drucken")},
                    {Qt::Key_A, QStringLiteral("Abrechnung")},
                    {Qt::Key_L, QStringLiteral("Lohnkonto")},
                    {Qt::Key_K, QStringLiteral("Meldewesen")}};
    // The object belongs to `PersonalNrAendernArt`; only its address is kept here.
    a.nrAendern = &PersonalNrAendernArt();
    a.f8InUntertabellen = false;
    return a;
}

// The kinds of inputs of the tabs.
enum class Art { Text, Memo, Datum, Ganz, Real, Check, Option, Combo, Knopf, Hinweis, Verborgen };

// One input of a page. Most members are read only by the kinds that use them: `min` and `max` by
// Ganz and Real, `stellen` by Real, `combo` by Combo, `optionen` by Option, `laenge` by Text.
struct Feld {
    QString feld;        // field of Personal
    QString label;       // with "&"
    Art art = Art::Text;
    double min = 0, max = 0;
    int stellen = 2;     // decimals of an amount
    QString tooltip;
    bool leerErlaubt = true;   // dates
    // For any other kind it stays -1, so the test `combo >= 0` also tells whether an input is a
    // code combo. A negative index on a Combo makes the bank choice instead; `seiten` passes -2
    // for "BankNr".
    int combo = -1;      // Combo: its index
    // Each item is split at the first '=' into caption and stored value, for example "Ledig=L".
    QStringList optionen;      // Option: "caption=value"
    // Only a positive value sets a maximum length; 0 leaves the input as it was created.
    int laenge = 0;      // Text: a limit below the field's size
};

// The common base of the builders below: data field, caption and kind. Every other member keeps
// its default.
Feld neu(const char* f, const char* l, Art art)
{
    Feld x;
    x.feld = QString::fromUtf8(f);
    x.label = QString::fromUtf8(l);
    x.art = art;
    return x;
}

// Builds a Text input. The `laenge` argument is used only for the two municipality keys, which
// pass 8.
Feld T(const char* f, const char* l, const char* tip = "", int laenge = 0)
{
    Feld x = neu(f, l, Art::Text);
    x.tooltip = QString::fromUtf8(tip);
    x.laenge = laenge;
    return x;
}
// Dates allow an empty value by default; only "Eintrittsdatum" passes false.
Feld D(const char* f, const char* l, bool leer = true)
{
    Feld x = neu(f, l, Art::Datum);
    x.leerErlaubt = leer;
    return x;
}
// Builds a Ganz input; the double bounds are cast to `qlonglong` when the input is created.
Feld G(const char* f, const char* l, double min, double max, const char* tip = "")
{
    Feld x = neu(f, l, Art::Ganz);
    x.min = min;
    x.max = max;
    x.tooltip = QString::fromUtf8(tip);
    return x;
}
// Builds a Real input with two decimals by default; "Faktor" asks for 3 and "Anzahl
// Kinderfreibeträge" for 1.
Feld R(const char* f, const char* l, double min, double max, const char* tip = "", int stellen = 2)
{
    Feld x = neu(f, l, Art::Real);
    x.min = min;
    x.max = max;
    x.stellen = stellen;
    x.tooltip = QString::fromUtf8(tip);
    return x;
}
Feld C(const char* f, const char* l, const char* tip = "")
{
    Feld x = neu(f, l, Art::Check);
    x.tooltip = QString::fromUtf8(tip);
    return x;
}
Feld K(const char* f, const char* l, int combo, const char* tip = "")
{
    Feld x = neu(f, l, Art::Combo);
    x.combo = combo;
    x.tooltip = QString::fromUtf8(tip);
    return x;
}
// Builds an Option group; a value that parses as an integer is stored as a number, otherwise as
// text.
Feld O(const char* f, const char* l, QStringList optionen, const char* tip = "")
{
    Feld x = neu(f, l, Art::Option);
    x.optionen = std::move(optionen);
    x.tooltip = QString::fromUtf8(tip);
    return x;
}

// A button that opens a dialog, placed among the inputs it fills.
Feld B(const char* text, const char* tip = "")
{
    // A button has no data field; its caption is also the key under which `knoepfe_` stores it and
    // `knoepfeVerbinden` finds it.
    Feld x = neu("", text, Art::Knopf);
    x.tooltip = QString::fromUtf8(tip);
    return x;
}

// A note over the inputs of a page.
Feld H(const char* text)
{
    // A note is only a label that spans both columns of its grid. It is not bound and has no
    // tooltip.
    return neu("", text, Art::Hinweis);
}

// A memo has no caption, so it spans both grid columns, and its help text falls back to the field
// name.
Feld M(const char* f, const char* tip)
{
    Feld x = neu(f, "", Art::Memo);
    x.tooltip = QString::fromUtf8(tip);
    return x;
}

// The pages, their groups and inputs as the clerk sees them. A group title "|" starts a second column.
struct Gruppe {
    // An empty title makes a frameless group and any other title a group box. "|" closes the
    // current column and opens the next; inputs listed under "|" head the new column.
    QString titel;
    std::vector<Feld> felder;
};
struct Seite {
    QString titel;
    std::vector<Gruppe> gruppen;
};

// Built anew on every call; `formularAufbauen` calls it once. K entries with an empty field are
// unbound key parts: Stellung im Beruf (1) and Ausbildung (2) compose "Tätigkeitsschlüssel B", 24
// to 27 "TätigkeitsschlüsselNeu", 4 to 6 the SV keys, and 7 selects the person group.
std::vector<Seite> seiten()
{
    const QString spalte = QStringLiteral("|");
    return {
        {QStringLiteral("&1-Allgemein"),
         {{QString(),
           {G("Nr", "Nummer", 1, 999999, "Personal-Nummer"), T("Suchname", "Such&name"), C("Aktiv", "&Aktiv", "Aktiv-Status des Mitarbeiters"),
            T("Identifikationsnummer", "Identifikationsnummer"), D("Geburtsdatum", "&Geboren am"), D("Eintrittsdatum", "&Eintritt", false),
            D("Austrittsdatum", "&Austritt")}},
          {QStringLiteral("Anschrift"), {T("Adresse 1", "Name, Vorname"), T("Adresse 2", "Strasse"), T("Adresse 3", "PLZ Ort")}},
          {QString(),
           {O("Geschlecht", "Geschlecht", {QStringLiteral("Männlich=-1"), QStringLiteral("Weiblich=0")}, "Geschlecht festlegen"),
            O("Familienstand", "Familienstand", {QStringLiteral("Verheiratet=V"), QStringLiteral("Ledig=L")}, "Familienstand festlegen")}},
          {spalte,
           {C("Rentner", "&Rentner"), C("Mehrfachbeschäftigter", "&Mehrfachbeschäftigter"), C("Anmeldungdrucken", "Anmeldung &drucken"),
            C("Abmeldungdrucken", "Abmeld&ung drucken"), C("Saisonarbeitnehmer", "Saisonarbeitnehmer"), T("Telefon", "&Telefon"),
            T("Berufsbezeichnung", "&Beruf"), T("Abteilung", "Abteilung")}},
          {QStringLiteral("Bankverbindung"),
           {K("BankNr", "&Bank", -2), B("Neue Bank"), T("Konto-Nr", "&Konto-Nr"), T("BankIBAN", "&IBAN", "IBAN (intern. Konto-Nr) bei der Bank"),
            T("Kontoinhaber", "Konto&inhaber"), K("Zahlungsart", "&Zahlungsart", 0)}},
          {QString(), {B("Elster / Adressangaben")}}}},
        {QStringLiteral("&2-SV"),
         {{QString(),
           {T("Sozialversicherungs-Nr", "&Sozialvers.-Nr"), K("Pflegeversicherung", "&Pflegeversicherung", 3),
            C("KeinPVKinderzuschlag", "Kein Zuschlag", "Kein PV-Zuschlag für Kinderlos"),
            O("StatuskennzeichenSVMeldung", "Status (SV-Meldung)",
              {QStringLiteral("Ohne=0"), QStringLiteral("Ehegatte=1"), QStringLiteral("Geschäftsf.=2")},
              "Statuskennzeichen für SV-Meldung (Ehegatte/Lebensgefährte bzw. Geschäftsführender Gesellschafter)")}},
          {QStringLiteral("Tätigkeitsschlüssel (bis 2011)"),
           {T("Tätigkeitsschlüssel A", "A:"), T("Tätigkeitsschlüssel B", "B:"), K("", "Stellung im &Beruf", 1), K("", "A&usbildung", 2)}},
          {QStringLiteral("Tätigkeitsschlüssel (ab 2012)"),
           {T("TätigkeitsschlüsselNeu", "Schlüssel", "Tätigkeitsschlüssel neu ab 2012"), K("", "Schule", 24), K("", "Beruf", 25),
            K("", "Zeitarbeit", 26), K("", "Vertrag", 27)}},
          {spalte,
           {}},
          {QStringLiteral("SV-Schlüssel / Personengruppe"),
           {T("SV-Schlüssel", "SV-Schlüssel"), K("", "&KV", 4), K("", "&RV", 5), K("", "&AV", 6),
            T("Personengruppe", "Personengruppe", "Personengruppenschlüssel"), K("", "P&G", 7)}},
          {QString(),
           {C("Sonderfall AVkeinAGAnteil", "Sonderfall SGB III § 421 k", "AN bezahlt den halben AV-Anteil (arbeitslos u. älter als 55 Jahre)"),
            C("Umlage1", "Umlage 1"), C("Umlage2", "Umlage 2"), K("Krankenkassen-Nr", "Krankenkasse &Normal", 13),
            K("UmlagenKKNr", "Krankenkasse &Umlagen", 14)}},
          {QStringLiteral("Freiwillige KV / PV"),
           {R("AG-Zuschuß freiwillige KV", "AG-Zuschuß (KV)", 0, 99999),
            R("KVZusatzBetragFreiwilligAN", "AN-Zusatzbetrag (KV)", 0, 99999, "KV-Zusatzbeitrag AN Freiwillig versichert"),
            R("Gesamtbetrag freiwillige KV", "Gesamt (KV)", 0, 99999), R("AG-Zuschuß freiwillige PV", "AG-Zuschuß (PV)", 0, 99999),
            R("Gesamtbetrag freiwillige PV", "Gesamt (PV)", 0, 99999)}}}},
        {QStringLiteral("&3-Steuer"),
         {{QString(),
           {G("Steuerklasse", "&Steuerklasse", 0, 6),
            R("Faktor", "Faktor (optional bei Stkl 4)", 0, 0.999, "Faktor (3 Nachkommastellen), nur erlaubt bei Steuerklasse 4", 3),
            G("Kinderzahl", "&Kinderzahl", 0, 99),
            C("Besondere Steuertabelle", "Besondere Steuertabelle",
              "Einschalten, wenn die besondere Lohnsteuertabelle verwendet werden soll (gilt für AN ohne SV-Pflicht)"),
            R("Anzahl Kinderfreibeträge", "Kinder&freibeträge", 0, 99, "", 1), R("Kindergeld", "Kindergeld", 0, 99999, "Kindergeldbetrag"),
            B("Geburtsdaten"), T("Kindergeld-Nr", "Kindergeld-Nr", "Kindergeld-Nr"),
            C("ELStAMSperre", "ELStAM-Sperre",
              "Bei Einschaltung werden bei Abrechnungen keine ELStAM-Angaben verwendet, die Steuermerkmale müssen manuell eingetragen werden"),
            B("ELStAM anzeigen", "Die gespeicherten ELStAM-Daten anzeigen, falls vorhanden")}},
          {QStringLiteral("Frei-/Hinzurechnungsbeträge"),
           {R("Freibetrag jährlich", "Freibetrag Jahr", 0, 999999, "Freibetrag jährlich"),
            R("Freibetrag monatlich", "Freibetrag Monat", 0, 99999, "Freibetrag monatlich"),
            R("Freibetrag wöchentlich", "Freibetrag Woche", 0, 99999, "Freibetrag wöchentlich"),
            R("Freibetrag täglich", "Freibetrag Tag", 0, 99999, "Freibetrag täglich"),
            R("Hinzurechnung jährlich", "Hinzurechnung Jahr", 0, 999999, "Hinzurechnung jährlich"),
            R("Hinzurechnung monatlich", "Hinzurechnung Monat", 0, 99999, "Hinzurechnung monatlich"),
            R("Hinzurechnung wöchentlich", "Hinzurechnung Woche", 0, 99999, "Hinzurechnung wöchentlich"),
            R("Hinzurechnung täglich", "Hinzurechnung Tag", 0, 99999, "Hinzurechnung täglich")}},
          {spalte,
           {K("Versteuerungsart", "&Versteuerungsart", 8), K("Kammerbeiträge", "Kammerbeiträge", 9),
            K("Konfession", "K&onfession", 10, "Konfession des Arbeitnehmers"),
            K("KonfessionskürzelAN", "Konfessionskürzel", 22, "Konfessionskürzel des Arbeitnehmers"),
            K("Konfession Ehegatte", "Konfession &Ehegatte", 11),
            K("KonfessionskürzelEhegatte", "Konfessionskürzel Ehegatte", 23, "Konfessionskürzel des Ehegatten"),
            K("KiSt bei pauschalen Lohnarten", "&Pauschale KiSt", 12, "Kirchensteuer bei pauschalen Lohnarten")}}}},
        {QStringLiteral("&4-Bezüge"),
         {{QString(),
           {R("Stundenlohn", "Stunden&lohn", 0, 99999), G("Lohngruppe Stundenlohn", "Lohngruppe Stundenlohn", 0, 99),
            R("Monatslohn", "&Monatslohn", 0, 99999999), G("Lohngruppe Monatslohn", "Lohngruppe Monatslohn", 0, 99),
            R("Akkordfaktor", "Akkordfaktor", 0, 99999999999.0), G("Lohngruppe Akkordfaktor", "Lohngruppe Akkordfaktor", 0, 99),
            R("Normallohn Hinzurechnung", "SV-&Brutto andere Einkünfte (Monatswert, externer AG, Summe > BMG)", 0, 9999999),
            R("Wöchentliche Arbeitszeit", "&Wöchentliche Arbeitszeit", 0, 999, "Wöchentliche Arbeitszeit in Stunden"),
            R("Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV", "Nachgewiesene AN-Beiträge Privat-KV / Pflicht-PV", 0, 99999999,
              "Nachgewiesene AN-Beiträge Privat-KV / Pflicht-PV (Monatsbeitrag für den eine Bescheinigung vorliegt)"),
            C("EnergiePreisPauschale2022", "Kennbuchstabe E", "Der Arbeitnehmer hat im Jahr 2022 die Energiepreispauschale von 300 Euro erhalten")}}}},
        {QStringLiteral("&5-Geringfügig"),
         {{QString(),
           {K("Geringfügig Versteuerung", "&Versteuerung", 15), K("Geringfügig KV-Beitrag", "&KV-Beitrag", 16),
            K("Geringfügig RV-Beitrag", "&RV-Beitrag", 17), K("Geringfügig AV-Beitrag", "&AV-Beitrag", 18),
            D("Freistellung vom", "Fr&eistellung vom"), T("Freistellung durch", "&Freistellung durch", "Freistellung durch das Finanzamt"),
            T("Freistellung Steuer-Nr", "&Steuer-Nr", "Freistellung Steuer-Nr")}},
          {QString(),
           {H("Diese Einstellungen sind für den Gesetzesstand von April 1999 bis März 2003 gültig.\r\n"
              "Ab April 2003 gelten für geringfügig Beschäftigte die Einstellungen auf der folgenden Seite 'Minijob/Gleitzone'.")}},
          {spalte, {}}}},
        {QStringLiteral("&6-Minijob/Gleitzone"),
         {{QStringLiteral("Minijob"),
           {C("Minijob anwenden", "&Minijob-Regelung anwenden"), K("Minijob PauschalLSt", "&Versteuerung", 19, "Versteuerung Minijob"),
            K("Minijob PauschalKV", "&KV-Beitrag", 20, "KV-Beitrag Minijob"), K("Minijob PauschalRV", "&RV-Beitrag", 21, "RV-Beitrag Minijob"),
            C("Minijob U1", "Umlage 1"), C("Minijob U2", "Umlage 2"),
            R("Geringfügig Zusatzeinkommen", "SV-&Brutto andere Einkünfte aus Minijobs", 0, 9999999)}},
          {QStringLiteral("Niedriglohn"),
           {C("Niedriglohn anwenden", "&Niedriglohn-Regelung anwenden (Gleitzone, ab 07/2019 Übergangsbereich)",
              "Einschaltung der besonderen Regelungen im Niedriglohnbereich (Gleitzone, ab 07/2019 Übergangsbereich)"),
            C("Niedriglohn VerzichtRVReduzierung", "Verzicht auf RV-Reduzierung"),
            C("Niedriglohn NurbeiAVanwenden", "Nur auf AV-Beitrag anwenden",
              "Niedriglohn nur auf AV-Beitrag anwenden, falls durch Hinzurechnung die Grenze überschritten wird"),
            C("BestandsschutzGleitzone", "Bestandsschutz für 2013 / 2014",
              "Bestandsschutz für die Gleitzone 400.01 bis 450 nach alter Formel (bis 2014) berechnen"),
            C("BestandsschutzGleitzone2022", "Bestandsschutz für 2022 / 2023",
              "Bestandsschutz für die Gleitzone 450.01 bis 520 nach alter Formel (galt bis September 2022) berechnen"),
            R("Niedriglohn Hinzurechnung", "SV-&Brutto andere Einkünfte aus Niedriglohn-Jobs", 0, 9999999)}},
          {spalte, {}}}},
        {QStringLiteral("&7-Sonstiges"),
         {{QStringLiteral("Bemerkung"), {M("Bemerkung", "Freier Bemerkungstext")}},
          {spalte, {}},
          {QStringLiteral("Auslandsangaben / Ohne SV-Nr"),
           {T("Nationalität", "&Nationalität"), T("Länderschlüssel", "&Länderschlüssel"), T("Geburtsort", "&Geburtsort"),
            T("Geburtsname", "G&eburtsname")}},
          {QStringLiteral("EG-Ausland"), {T("EG-Geburtsland", "Geburtsland"), T("EG-Versicherungs-Nr", "&Versicherungs-Nr")}},
          {QStringLiteral("LSt-Bescheinigung"),
           {T("Amtlicher Gemeindeschlüssel", "AGS LSt-Karte", "Amtlicher Gemeindeschlüssel von der Lohnsteuerkarte", 8),
            T("AGS Wohnsitzbundesland", "&AGS Wohnsitz", "AGS für das Wohnsitzbundesland", 8),
            B("Suchliste AGS", "Suchliste für die amtlichen Gemeindeschlüssel"),
            C("Besondere Lohnsteuerbescheinigung", "Besondere LStB",
              "Kennzeichen, dass eine besondere Lohnsteuerbescheinigung erstellt werden muss")}}}},
    };
}

// Takes its argument by value and removes every '&', so "Such&name" becomes "Suchname".
QString ohneUnd(QString s) { return s.remove(QLatin1Char('&')); }

// An input that holds a real date gives its value. Otherwise its text is tested with the dots
// removed: only dots and blanks give null, and any other text goes on unchanged (dots included),
// so `DatumVerlassen` and the store can judge it.
dao::Wert datumsEingabe(const DatumEingabe* d)
{
    if (d->istDatum())
        return d->wert();
    QString t = d->text();
    t.remove(QLatin1Char('.'));
    return t.trimmed().isEmpty() ? dao::Wert() : dao::Wert(d->text());
}

} // namespace

// The order is needed: the form creates the combos and buttons that `combosFuellen`,
// `regelnVerbinden` and `knoepfeVerbinden` look up, and the active filter must be set before
// `datenLaden` builds the data source from it.
PersonalFenster::PersonalFenster(data::Mandant& m, QWidget* eltern) : Stammdatenfenster(m, personalArt(), eltern)
{
    setObjectName(QStringLiteral("Personal"));
    formularAufbauen();
    combosFuellen();
    regelnVerbinden();
    knoepfeVerbinden();
    // The active filter as the clerk left it; read before the list is opened so that it is read once.
    aktiveMA_->setChecked(registry::LiesBool(
        registry::GetSetting(registry::App, QStringLiteral("Window State"), QStringLiteral("PersonalAktiveMA"), QStringLiteral("0"))));
    // The first load shows a record, which runs `datensatzAngezeigt` once the sub-tables and
    // yearly inputs exist.
    datenLaden();
    resize(1180, 720);
    // The sub-tables are marked ready only on the next turn of the event loop, after construction
    // and the first load have finished.
    QTimer::singleShot(0, this, [this] { untertabellen_->setzeBereit(true); });
}

PersonalFenster::~PersonalFenster() = default;

void PersonalFenster::formularAufbauen()
{
    auto* v = new QVBoxLayout(datenPanel());
    v->setContentsMargins(0, 0, 0, 0);
    reiter_ = new QTabWidget(datenPanel());
    reiter_->setObjectName(QStringLiteral("VSIndexTab1"));
    v->addWidget(reiter_);
    // The tab bar gets the window's context menu, as the inner Bezüge tabs do below.
    kontextMenueAuf(reiter_);

    // The filter box goes into the search-list panel, but only when that panel's layout is a
    // vertical box; otherwise it stays unplaced.
    aktiveMA_ = new QCheckBox(QStringLiteral("&Nur aktive Mitarbeiter"), suchlistenPanel());
    aktiveMA_->setObjectName(QStringLiteral("AktiveMA"));
    if (auto* l = qobject_cast<QVBoxLayout*>(suchlistenPanel()->layout()))
        l->addWidget(aktiveMA_);
    // The filter is usable while the window shows records; its click handler ignores it while
    // editing.
    imAnzeigenOffen({aktiveMA_});

    // The payroll year is taken once for the captions and the year-dependent visibility of the
    // yearly inputs.
    const int jahr = mandant().AbrJahr;
    for (const Seite& s : seiten()) {
        auto* seite = new QWidget;
        auto* h = new QHBoxLayout(seite);
        auto* spalte = new QVBoxLayout;
        h->addLayout(spalte, 1);
        QWidget* bezuegeSeite = nullptr;
        // Only this page gets inner tabs. `untertabellen_` and `bezuege_` are created only here,
        // so they stay null if the title changes, and the methods below test for that.
        if (s.titel == QStringLiteral("&4-Bezüge")) {
            // The inner tabs: the single fields on the first, the sub-tables on the others.
            bezuege_ = new QTabWidget(seite);
            bezuege_->setObjectName(QStringLiteral("VideoSoftIndexTab1"));
            kontextMenueAuf(bezuege_);
            // The column made for the plain pages is not needed here: taken out, it is ours to delete.
            h->removeItem(spalte);
            delete spalte;
            h->addWidget(bezuege_);
            bezuegeSeite = new QWidget;
            auto* bh = new QHBoxLayout(bezuegeSeite);
            spalte = new QVBoxLayout;
            bh->addLayout(spalte, 1);
            bezuege_->addTab(bezuegeSeite, QStringLiteral("&Allgemein/Urlaub"));
            // Created with this window as parent; it inserts its own pages after the
            // "Allgemein/Urlaub" tab.
            untertabellen_ = new PersonalUntertabellen(mandant(), this);
            untertabellen_->seitenEinfuegen(bezuege_);
            untertabellen_->setzeMonat(mandant().AbrMonat);
            // Read at the moment the sub-tables ask, so they always see the name as currently
            // typed.
            untertabellen_->suchname = [this] {
                auto* e = qobject_cast<QLineEdit*>(eingabe(QStringLiteral("Suchname")));
                return e ? e->text() : QString();
            };
            connect(untertabellen_, &PersonalUntertabellen::jahreswerteGeaendert, this, [this] { jahreswerteGeaendert_ = true; });
            // The interruption input is created further down in this same pass; the lambda looks
            // it up only when the signal arrives, so the order of creation does not matter.
            connect(untertabellen_, &PersonalUntertabellen::unterbrechungenGezaehlt, this, [this](long n) {
                if (auto* u = qobject_cast<GanzzahlEingabe*>(jahresFelder_.value(QStringLiteral("Anzahl Unterbrechungen"))))
                    u->setzeWert(static_cast<qlonglong>(n));
            });
        }
        for (const Gruppe& g : s.gruppen) {
            // A marker group with no inputs only switches the column; one with inputs goes on to
            // build a frameless block at the top of the new column.
            const bool neueSpalte = g.titel == QStringLiteral("|");
            if (neueSpalte) {
                // The stretch pushes the finished column's groups to the top.
                spalte->addStretch();
                spalte = new QVBoxLayout;
                (bezuegeSeite ? static_cast<QHBoxLayout*>(bezuegeSeite->layout()) : h)->addLayout(spalte, 1);
                // The inputs of the marker head the new column.
                if (g.felder.empty())
                    continue;
            }
            // Untitled and marker groups get a plain widget with zero margins, so their inputs
            // line up with the column edge instead of being inset like a group box.
            QWidget* rahmen;
            if (g.titel.isEmpty() || neueSpalte) {
                rahmen = new QWidget;
            } else {
                rahmen = new QGroupBox(g.titel);
            }
            auto* grid = new QGridLayout(rahmen);
            if (g.titel.isEmpty() || neueSpalte)
                grid->setContentsMargins(0, 0, 0, 0);
            // Rows are counted per group; each input takes one row, a labelled input two cells of
            // it.
            int zeile = 0;
            for (const Feld& f : g.felder) {
                QWidget* w = nullptr;
                QLabel* label = nullptr;
                switch (f.art) {
                case Art::Text: {
                    auto* t = new TextEingabe;
                    if (f.laenge > 0)
                        t->setMaxLength(f.laenge);
                    w = t;
                    break;
                }
                case Art::Memo: w = new MemoEingabe; break;
                case Art::Datum: {
                    auto* d = new DatumEingabe;
                    d->setzeLeerErlaubt(f.leerErlaubt);
                    d->setMaximumWidth(110);
                    w = d;
                    break;
                }
                case Art::Ganz: {
                    auto* n = new GanzzahlEingabe;
                    // The double bounds from `seiten` become integers here, for example 1 and
                    // 999999 for "Nr".
                    n->setzeBereich(static_cast<qlonglong>(f.min), static_cast<qlonglong>(f.max));
                    n->setMinimumWidth(70);
                    n->setMaximumWidth(110);
                    w = n;
                    break;
                }
                case Art::Real: {
                    auto* r = new RealEingabe;
                    r->setzeBereich(f.min, f.max);
                    r->setzeNachkommastellen(f.stellen);
                    r->setMinimumWidth(110);
                    r->setMaximumWidth(130);
                    w = r;
                    break;
                }
                // A check box carries its own caption, so it gets no separate label below.
                case Art::Check: w = new Kontrollkaestchen(f.label); break;
                case Art::Option: {
                    auto* o = new Optionsgruppe;
                    o->setTitle(f.label);
                    for (const QString& op : f.optionen) {
                        // Split at the first '=': "Männlich=-1" gives the caption "Männlich" and
                        // the integer -1, while "Verheiratet=V" keeps "V" as text because it does
                        // not parse as a number.
                        const QString text = op.section(QLatin1Char('='), 0, 0);
                        const QString wert = op.section(QLatin1Char('='), 1);
                        bool zahl = false;
                        const int n = wert.toInt(&zahl);
                        o->optionHinzufuegen(text, zahl ? QVariant(n) : QVariant(wert));
                    }
                    w = o;
                    break;
                }
                case Art::Combo: {
                    if (f.combo < 0) {
                        // The bank choice over the client's banks, with "Neue Bank" beside it.
                        dao::Database* db = mandant().MandantDB();
                        // `bank_` holds the last bank choice built; only the "Bankverbindung"
                        // group has one.
                        bank_ = new BankAuswahl(db ? *db : dao::Database(), BankAuswahlArt());
                        bank_->setObjectName(QStringLiteral("BankNr"));
                        // The help text is passed on to the client's environment.
                        bank_->hilfe = [this](const QString& t) { mandant().umgebung().Hilfe(t); };
                        w = bank_;
                        break;
                    }
                    auto* c = new CodeCombo;
                    // Editable, so a code can be typed as well as picked.
                    c->setEditable(true);
                    c->setMinimumContentsLength(14);
                    // The index from `seiten` is the key here; the same number selects the rows in
                    // `PersonalComboZeilen` and the branch in `comboGewaehlt`.
                    combos_.insert(f.combo, c);
                    w = c;
                    break;
                }
                case Art::Knopf: {
                    auto* b = new QPushButton(f.label);
                    b->setAutoDefault(false);
                    // Keyed by caption: a caption renamed in `seiten` must be renamed in
                    // `knoepfeVerbinden` too, or the button stays without an action.
                    knoepfe_.insert(f.label, b);
                    // "ELStAM anzeigen" is the one button usable while a record is shown; every
                    // other button works only while editing.
                    if (f.label == QStringLiteral("ELStAM anzeigen"))
                        imAnzeigenOffen({b});
                    else
                        imBearbeitenOffen({b});
                    w = b;
                    break;
                }
                case Art::Hinweis: {
                    auto* l = new QLabel(f.label);
                    l->setObjectName(QStringLiteral("Mh3dLabel2"));
                    l->setWordWrap(true);
                    // A note takes a full row of both columns and is neither labelled nor bound;
                    // `continue` skips the binding.
                    grid->addWidget(l, zeile++, 0, 1, 2);
                    continue;
                }
                case Art::Verborgen: break;
                }
                // Verborgen creates no widget, so such an entry is dropped; no entry in `seiten`
                // uses it.
                if (!w)
                    continue;
                if (!f.tooltip.isEmpty())
                    w->setToolTip(f.tooltip);
                if (f.art == Art::Knopf) {
                    // Beside the input it belongs to, or on a line of its own.
                    grid->addWidget(w, zeile++, 1, Qt::AlignLeft);
                    continue;
                }
                // Checks, options and the memo show their own caption or none, so they span both
                // columns without a separate label.
                if (f.art == Art::Check || f.art == Art::Option || f.art == Art::Memo) {
                    grid->addWidget(w, zeile++, 0, 1, 2);
                } else {
                    label = new QLabel(f.label);
                    label->setBuddy(w);
                    // Long captions wrap instead of squeezing the input beside them.
                    label->setWordWrap(f.label.size() > 40);
                    grid->addWidget(label, zeile, 0);
                    grid->addWidget(w, zeile++, 1);
                }
                if (f.combo >= 0 && f.feld.isEmpty()) {
                    // A key part: unbound, open while editing.
                    w->setProperty("Tag", ohneUnd(f.label));
                    imBearbeitenOffen({w});
                    continue;
                }
                FeldBindung b;
                b.datenfeld = f.feld;
                b.steuerelement = w;
                // The help text is the caption without '&', or the field name when there is no
                // caption, as with the memo "Bemerkung".
                b.hilfetext = f.label.isEmpty() ? f.feld : ohneUnd(f.label);
                // Only numeric inputs carry bounds into the binding; for other kinds `min` and
                // `max` stay at 0 and are not passed on.
                if (f.art == Art::Ganz || f.art == Art::Real) {
                    b.minimum = f.min;
                    b.maximum = f.max;
                }
                // These three never take typing: the two keys are written only by their code
                // combos in `comboGewaehlt`, and "Nr" is not saved by `datensatzSpeichern`.
                b.immerGesperrt = f.feld == QStringLiteral("Nr") || f.feld == QStringLiteral("Tätigkeitsschlüssel B") ||
                                  f.feld == QStringLiteral("SV-Schlüssel");
                feldBinden(b);
            }
            spalte->addWidget(rahmen);
        }
        // The closing stretch keeps the last column's groups at the top as well.
        spalte->addStretch();
        // A page higher than the room the window has scrolls, rather than pushing the window's lower
        // toolbar out of a small main window.
        auto* rolle = new QScrollArea;
        rolle->setWidget(seite);
        // The page grows with the scroll area and scrolls only when it is taller than the room
        // available.
        rolle->setWidgetResizable(true);
        rolle->setFrameShape(QFrame::NoFrame);
        reiter_->addTab(rolle, s.titel);

        if (bezuegeSeite) {
            // The yearly values of the payroll year, unbound (Jahreswerte).
            auto* urlaub = new QGroupBox(QStringLiteral("Urlaub / Jahreswerte"));
            auto* g = new QGridLayout(urlaub);
            int z = 0;
            // Each leave value accepts -999 to 999 with two decimals. It is filed in
            // `jahresFelder_` under its name, which `resturlaubRechnen`, `jahreswerteAnzeigen` and
            // `jahreswerte` use to find it.
            auto real = [&](const QString& name, const QString& label, const QString& tip) {
                auto* r = new RealEingabe;
                r->setzeBereich(-999, 999);
                r->setzeNachkommastellen(2);
                r->setMaximumWidth(110);
                r->setToolTip(tip);
                r->setProperty("Tag", ohneUnd(label));
                auto* l = new QLabel(label);
                l->setBuddy(r);
                g->addWidget(l, z, 0);
                g->addWidget(r, z++, 1);
                jahresFelder_.insert(name, r);
                imBearbeitenOffen({r});
                // In the field table for the range message and the check on saving; no data field.
                feldBinden({QString(), r, -999.0, 999.0, {}, ohneUnd(label)});
            };
            // Only the first three feed `resturlaubRechnen`; "Urlaub Rest" is its output and is
            // still saved with the rest.
            real(QStringLiteral("Urlaubsanspruch"), QStringLiteral("&Urlaubsanspruch"), QString());
            real(QStringLiteral("Resturlaub Vorjahr"), QStringLiteral("&Resturlaub Vorjahr +"), QStringLiteral("Resturlaub aus dem Vorjahr"));
            real(QStringLiteral("Urlaub genommen"), QStringLiteral("Urlaub genommen -"), QStringLiteral("genommene Urlaubstage"));
            real(QStringLiteral("Urlaub Rest"), QStringLiteral("Resturlaub ="), QString());
            // The interruption count accepts 0 to 999 and can also be set by the sub-tables'
            // `unterbrechungenGezaehlt`.
            auto* unterbrechungen = new GanzzahlEingabe;
            unterbrechungen->setzeBereich(0, 999);
            unterbrechungen->setMaximumWidth(110);
            unterbrechungen->setToolTip(QStringLiteral("Anzahl Unterbrechnungen"));
            unterbrechungen->setProperty("Tag", QStringLiteral("Anzahl Unterbrechungen"));
            g->addWidget(new QLabel(QStringLiteral("Anzahl Unterbrechungen im Jahr: ") + QString::number(jahr)), z, 0);
            g->addWidget(unterbrechungen, z++, 1);
            jahresFelder_.insert(QStringLiteral("Anzahl Unterbrechungen"), unterbrechungen);
            feldBinden({QString(), unterbrechungen, 0, 999, {}, QStringLiteral("Anzahl Unterbrechungen")});
            imBearbeitenOffen({unterbrechungen});
            struct KB {
                const char* name;
                const char* buchstabe;
                const char* tip;
                bool sichtbar;
            };
            // The marker letters are not bound to `Personal`; they travel only through
            // `jahreswerte`. Visibility follows the year: in 2010 only S and F show, and in 2014
            // S, F and M. Hidden boxes are still loaded and saved.
            const KB kb[] = {
                {"Kennbuchstabe S", "S", "Sonstige Bezüge nach §39b Abs. 3 Satz 2 EStG", true},
                {"Kennbuchstabe F", "F", "Steuerfreie Sammelbeförderung nach §41b Abs.1 Satz2 Nr 9 EStG", true},
                {"Kennbuchstabe V", "V", "Steuerfreie Beträge nach § 3 Nr 63 EStG", jahr < 2009},
                {"Kennbuchstabe M", "M", "Sachbezug für Mahlzeiten nach § 8 Abs.2 Satz 8 EStG", jahr > 2013},
            };
            for (const KB& k : kb) {
                auto* c = new Kontrollkaestchen(QStringLiteral("Kennbuchstabe ") + QString::fromUtf8(k.buchstabe) + QStringLiteral(" im Jahr: ") +
                                                QString::number(jahr));
                c->setToolTip(QString::fromUtf8(k.tip));
                c->setProperty("Tag", c->text());
                c->setVisible(k.sichtbar);
                g->addWidget(c, z++, 0, 1, 2);
                jahresFelder_.insert(QString::fromUtf8(k.name), c);
                imBearbeitenOffen({c});
            }
            // Index 28 puts the FR list into `combos_`, so `combosFuellen` fills it with the
            // others and `comboGewaehlt` treats a choice in it only as a change of the yearly
            // values.
            auto* fr = new CodeCombo;
            fr->setToolTip(QStringLiteral("Französischer Grenzgänger ohne Lohnsteuerabzug (nach § 39 Abs. 4 Nr. 5 EStG)"));
            fr->setProperty("Tag", QStringLiteral("Kennbuchstabe FR"));
            auto* frLabel = new QLabel(QStringLiteral("Kennbuchstabe FR im Jahr: ") + QString::number(jahr));
            frLabel->setBuddy(fr);
            g->addWidget(frLabel, z, 0);
            g->addWidget(fr, z++, 1);
            // The FR line is shown only from payroll year 2017 on.
            fr->setVisible(jahr > 2016);
            frLabel->setVisible(jahr > 2016);
            combos_.insert(28, fr);
            imBearbeitenOffen({fr});
            static_cast<QHBoxLayout*>(bezuegeSeite->layout())->addWidget(urlaub, 1, Qt::AlignTop);
            // The energy-price marker on the first Bezüge tab shows only in payroll year 2022.
            if (QWidget* e = eingabe(QStringLiteral("EnergiePreisPauschale2022")))
                e->setVisible(jahr == 2022);
        }
    }

    // The internal SV key is kept but not shown; the two composed keys are filled only by their combos.
    auto* intern = new TextEingabe(datenPanel());
    // Hidden but bound, so the internal SV key is loaded and saved with the row;
    // `schluesselTeilen` and `comboGewaehlt` use its text.
    intern->setVisible(false);
    FeldBindung b;
    b.datenfeld = QStringLiteral("SV-Interner Schlüssel");
    b.steuerelement = intern;
    feldBinden(b);
    auto* kinder = new TextEingabe(datenPanel());
    kinder->setVisible(false);
    // The same binding is reused; only field and control change, and everything else stays as the
    // first binding left it. This hidden field holds the children's birth dates that
    // `geburtsdaten` edits.
    b.datenfeld = QStringLiteral("PVKinderGeburtsdaten");
    b.steuerelement = kinder;
    feldBinden(b);
}

// Null when no input is bound to the field; the callers test the result before using it.
QWidget* PersonalFenster::eingabe(const QString& datenfeld) const
{
    const FeldBindung* f = feld(datenfeld);
    return f ? f->steuerelement : nullptr;
}

// The rows depend on the payroll year, month, federal state and insolvency-levy exemption of the
// client. Each row is "code;text" or "code;text;ziffer", with column 1 (the text) shown.
void PersonalFenster::combosFuellen()
{
    data::Mandant& m = mandant();
    const konstanten::JahresKonstanten k = konstanten::JahresParameter(m.AbrJahr, m.AbrMonat, m.MandantBundesland, m.InsolvenzgeldUmlageBefreit);
    for (auto it = combos_.begin(); it != combos_.end(); ++it) {
        CodeCombo* c = it.value();
        c->leeren();
        c->setzeAnzeigeSpalte(1);
        for (const CodeZeile& z : PersonalComboZeilen(it.key(), k))
            c->zeileHinzufuegen(z.code + QLatin1Char(';') + z.text + (z.ziffer.isEmpty() ? QString() : QLatin1Char(';') + z.ziffer));
    }
    // Indices 13 and 14 are then refilled from the client's fund table, which replaces what the
    // loop put into them.
    kassenFuellen();
}

void PersonalFenster::kassenFuellen()
{
    // The client's funds, kept on the shown value when read again.
    data::Mandant& m = mandant();
    // The shown value is restored after the refill, and signals are blocked meanwhile so that
    // clearing and refilling do not look like a choice. A read error leaves the list empty or
    // partly filled and is not reported.
    auto ausTabelle = [&m](CodeCombo* c, const QString& sql) {
        if (!c || !m.MandantDB())
            return;
        const QVariant wert = c->wert();
        const QSignalBlocker sperre(c);
        c->leeren();
        c->setzeAnzeigeSpalte(1);
        try {
            dao::Recordset rs = m.MandantDB()->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
            while (!rs.Eof()) {
                c->zeileHinzufuegen(rs[0].alsText() + QLatin1Char(';') + rs[1].alsText());
                rs.MoveNext();
            }
        } catch (const basis::Fehler&) {
        }
        c->setzeWert(wert);
    };
    ausTabelle(combos_.value(13), QStringLiteral("SELECT Nr, Suchname FROM Krankenkassen ORDER BY Suchname"));
    ausTabelle(combos_.value(14), QStringLiteral("SELECT Nr, Suchname FROM Krankenkassen ORDER BY Suchname"));
}

void PersonalFenster::regelnVerbinden()
{
    // `activated` comes only from a choice by the user, so setting a combo from code never runs
    // `comboGewaehlt`.
    for (auto it = combos_.begin(); it != combos_.end(); ++it) {
        const int index = it.key();
        connect(it.value(), &QComboBox::activated, this, [this, index] { comboGewaehlt(index); });
    }
    // Rule 6: letters of the social-insurance number become capitals as they are typed.
    if (auto* sv = qobject_cast<QLineEdit*>(eingabe(QStringLiteral("Sozialversicherungs-Nr"))))
        connect(sv, &QLineEdit::textEdited, this, [sv](const QString& t) {
            // Setting the text moves the cursor to the end; the old position is put back so typing
            // continues where it was.
            const QString gross = SVNummerText(t);
            if (gross != t) {
                const int pos = sv->cursorPosition();
                sv->setText(gross);
                sv->setCursorPosition(pos);
            }
        });
    // Rule 7: the typed person group selects its row in the list.
    if (auto* pg = qobject_cast<QLineEdit*>(eingabe(QStringLiteral("Personengruppe"))))
        connect(pg, &QLineEdit::textChanged, this, [this](const QString& t) {
            // Ignored while a record is being shown and outside editing, so loading a record never
            // rewrites the list.
            if (zeigt_ || !bearbeitung())
                return;
            // A choice in a list writes the text; the text then must not drive the list back.
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (qobject_cast<QComboBox*>(w))
                    return;
            if (const auto n = PersonengruppeAusText(t))
                if (CodeCombo* c = combos_.value(7)) {
                    // Blocked so that setting the list from the text cannot start another round of
                    // updates.
                    const QSignalBlocker s(c);
                    c->setzeWert(QString::number(*n));
                }
        });
    // Rules 4 and 5: the leave balance and the change mark of the yearly values.
    for (const char* n : {"Urlaubsanspruch", "Resturlaub Vorjahr", "Urlaub genommen"})
        if (auto* r = qobject_cast<QLineEdit*>(jahresFelder_.value(QString::fromUtf8(n))))
            connect(r, &QLineEdit::textChanged, this, [this] {
                // The balance is recalculated on every change, also while showing; only the change
                // mark waits for `zeigt_` to be false.
                resturlaubRechnen();
                if (!zeigt_)
                    jahreswerteGeaendert_ = true;
            });
    for (const char* n : {"Urlaub Rest", "Anzahl Unterbrechungen"})
        if (auto* r = qobject_cast<QLineEdit*>(jahresFelder_.value(QString::fromUtf8(n))))
            connect(r, &QLineEdit::textChanged, this, [this] {
                if (!zeigt_)
                    jahreswerteGeaendert_ = true;
            });
    // `clicked` fires only on user action, so `jahreswerteAnzeigen` setting the boxes does not
    // mark a change.
    for (const char* n : {"Kennbuchstabe S", "Kennbuchstabe F", "Kennbuchstabe V", "Kennbuchstabe M"})
        if (auto* c = qobject_cast<QCheckBox*>(jahresFelder_.value(QString::fromUtf8(n))))
            connect(c, &QCheckBox::clicked, this, [this] { jahreswerteGeaendert_ = true; });
    // Rule 2b: a date that is no date, when the input is left.
    for (const QString& f : {QStringLiteral("Geburtsdatum"), QStringLiteral("Eintrittsdatum"), QStringLiteral("Austrittsdatum"),
                             QStringLiteral("Freistellung vom")})
        if (auto* d = qobject_cast<DatumEingabe*>(eingabe(f)))
            connect(d, &QLineEdit::editingFinished, this, [this, d, f] {
                // Checked only while editing and only when the input reports a change of its own.
                if (!bearbeitung() || !d->geaendert())
                    return;
                // Gueltig keeps the entry, Leeren empties the input, and Zuruecksetzen puts back
                // the value stored in the current row; if that read fails, the input is emptied.
                switch (DatumVerlassen(datumsEingabe(d), f, d->leerErlaubt())) {
                case DatumsRegel::Gueltig: break;
                case DatumsRegel::Leeren: d->setzeFeldWert(dao::Wert()); break;
                case DatumsRegel::Zuruecksetzen: {
                    dao::Wert alt;
                    try {
                        alt = datensteuerung()->Recordset().Fields(f).Value();
                    } catch (const basis::Fehler&) {
                    }
                    d->setzeFeldWert(alt);
                    break;
                }
                }
            });
    // While editing, the click changes only the box; the filter takes effect on the next display.
    // Outside editing, the data source is rebuilt with the new filter and the toolbar is
    // refreshed.
    connect(aktiveMA_, &QCheckBox::clicked, this, [this] {
        if (bearbeitung())
            return;
        datenquelleNeu();
        SchaltflaechenFreigeben();
    });
}

// All four leave inputs must exist. An empty input counts as 0, but text that gives no value makes
// `ok` false and leaves "Urlaub Rest" unchanged. Example: entitlement 30, previous year blank and
// taken 12 pass 30, 0 and 12 to `Resturlaub`, whose result is written as a double.
void PersonalFenster::resturlaubRechnen()
{
    auto* a = qobject_cast<RealEingabe*>(jahresFelder_.value(QStringLiteral("Urlaubsanspruch")));
    auto* v = qobject_cast<RealEingabe*>(jahresFelder_.value(QStringLiteral("Resturlaub Vorjahr")));
    auto* g = qobject_cast<RealEingabe*>(jahresFelder_.value(QStringLiteral("Urlaub genommen")));
    auto* r = qobject_cast<RealEingabe*>(jahresFelder_.value(QStringLiteral("Urlaub Rest")));
    if (!a || !v || !g || !r)
        return;
    auto zahl = [](RealEingabe* e, bool& ok) {
        const QVariant w = e->wert();
        ok = ok && (w.isValid() && !w.isNull() ? true : e->text().trimmed().isEmpty());
        return w.isNull() ? 0.0f : static_cast<float>(w.toDouble());
    };
    bool ok = true;
    const float wa = zahl(a, ok), wv = zahl(v, ok), wg = zahl(g, ok);
    if (ok)
        r->setzeWert(static_cast<double>(Resturlaub(wa, wv, wg)));
}

// Skipped while a record is being shown, since `schluesselTeilen` then sets the combos itself.
void PersonalFenster::comboGewaehlt(int index)
{
    if (zeigt_)
        return;
    CodeCombo* c = combos_.value(index);
    if (!c)
        return;
    if (index == 28) {
        jahreswerteGeaendert_ = true;
        return;
    }
    bool ok = false;
    // The chosen code as an integer; `ok` is false when the value is empty or not a number.
    const int code = c->wert().toString().toInt(&ok);
    auto setze = [this](const QString& feld, const QString& text) {
        if (auto* e = qobject_cast<QLineEdit*>(eingabe(feld)))
            e->setText(text);
    };
    auto text = [this](const QString& feld) {
        auto* e = qobject_cast<QLineEdit*>(eingabe(feld));
        return e ? e->text() : QString();
    };
    // Stellung im Beruf and Ausbildung rewrite their part of "Tätigkeitsschlüssel B"; a value that
    // is no number is passed as -1.
    if (index == 1 || index == 2) {
        setze(QStringLiteral("Tätigkeitsschlüssel B"), TaetigkeitsschluesselBSetzen(text(QStringLiteral("Tätigkeitsschlüssel B")), index, ok ? code : -1));
    } else if (index >= 24 && index <= 27) {
        // Positions follow from the index: 24 to 27 become 6 to 9, so "Beruf" (25) writes position
        // 7 of the new key.
        setze(QStringLiteral("TätigkeitsschlüsselNeu"),
              TaetigkeitsschluesselNeuSetzen(text(QStringLiteral("TätigkeitsschlüsselNeu")), index - 18, ok ? code : -1));
    } else if (index >= 4 && index <= 6) {
        // KV, RV and AV (4 to 6) become parts 1 to 3. Both the internal key and the shown SV key
        // are rewritten from the result, and a non-numeric choice changes nothing.
        if (!ok)
            return;
        const SVSchluessel neu = SVSchluesselSetzen({text(QStringLiteral("SV-Interner Schlüssel")), text(QStringLiteral("SV-Schlüssel"))}, index - 3, code);
        setze(QStringLiteral("SV-Interner Schlüssel"), neu.intern);
        setze(QStringLiteral("SV-Schlüssel"), neu.sv);
    } else if (index == 7) {
        // The list's choice is written into the one bound person-group field.
        if (ok)
            setze(QStringLiteral("Personengruppe"), c->wert().toString());
    }
}

// The reverse of `comboGewaehlt`: the stored key texts are split into codes and set on their
// combos with signals blocked. A missing part empties its combo.
void PersonalFenster::schluesselTeilen()
{
    auto text = [this](const QString& feld) {
        auto* e = qobject_cast<QLineEdit*>(eingabe(feld));
        return e ? e->text() : QString();
    };
    auto setze = [this](int index, const std::optional<int>& code) {
        if (CodeCombo* c = combos_.value(index)) {
            const QSignalBlocker s(c);
            if (code)
                c->setzeWert(QString::number(*code));
            else
                c->setzeWert(QVariant());
        }
    };
    // The three SV parts fill combos 4, 5 and 6, in that order.
    const auto sv = SVSchluesselTeilen(text(QStringLiteral("SV-Interner Schlüssel")));
    for (int i = 0; i < 3; ++i)
        setze(4 + i, sv[static_cast<size_t>(i)]);
    const auto b = TaetigkeitsschluesselBTeilen(text(QStringLiteral("Tätigkeitsschlüssel B")));
    setze(1, b[0]);
    setze(2, b[1]);
    // The four parts of the new key fill combos 24 to 27, in order.
    const auto n = TaetigkeitsschluesselNeuTeilen(text(QStringLiteral("TätigkeitsschlüsselNeu")));
    for (int i = 0; i < 4; ++i)
        setze(24 + i, n[static_cast<size_t>(i)]);
    setze(7, PersonengruppeAusText(text(QStringLiteral("Personengruppe"))));
}

void PersonalFenster::jahreswerteAnzeigen()
{
    // With no current record the number is 0, and all yearly values are shown as defaults without
    // a database read.
    const long nr = aktuelleNr().isNull() ? 0 : basis::CLng(aktuelleNr());
    // A record with no stored values for the payroll year also gets the default values.
    const Jahreswerte w = nr > 0 ? JahreswerteLaden(mandant(), nr, mandant().AbrJahr).value_or(Jahreswerte{}) : Jahreswerte{};
    auto real = [this](const char* n, float v) {
        if (auto* r = qobject_cast<RealEingabe*>(jahresFelder_.value(QString::fromUtf8(n))))
            r->setzeWert(static_cast<double>(v));
    };
    real("Urlaubsanspruch", w.urlaubsanspruch);
    real("Resturlaub Vorjahr", w.resturlaubVorjahr);
    real("Urlaub genommen", w.urlaubGenommen);
    // Rest is derived again from the three values just set, not read from storage.
    resturlaubRechnen();
    if (auto* u = qobject_cast<GanzzahlEingabe*>(jahresFelder_.value(QStringLiteral("Anzahl Unterbrechungen"))))
        u->setzeWert(w.unterbrechungen ? QVariant(*w.unterbrechungen) : QVariant());
    auto check = [this](const char* n, bool v) {
        if (auto* c = qobject_cast<QCheckBox*>(jahresFelder_.value(QString::fromUtf8(n))))
            c->setChecked(v);
    };
    check("Kennbuchstabe S", w.kennbuchstabeS);
    check("Kennbuchstabe F", w.kennbuchstabeF);
    check("Kennbuchstabe V", w.kennbuchstabeV);
    check("Kennbuchstabe M", w.kennbuchstabeM);
    if (CodeCombo* fr = combos_.value(28))
        fr->setzeWert(w.kennbuchstabeFR.isEmpty() ? QVariant() : QVariant(w.kennbuchstabeFR));
    // Setting the inputs fires their change handlers; clearing the mark last makes a freshly shown
    // record count as unchanged.
    jahreswerteGeaendert_ = false;
}

// Collects the yearly inputs for saving: an empty leave value gives 0, an empty interruption count
// stays unset, and hidden marker boxes are read like visible ones.
Jahreswerte PersonalFenster::jahreswerte() const
{
    Jahreswerte w;
    auto real = [this](const char* n) {
        auto* r = qobject_cast<RealEingabe*>(jahresFelder_.value(QString::fromUtf8(n)));
        return r && !r->wert().isNull() ? static_cast<float>(r->wert().toDouble()) : 0.0f;
    };
    w.urlaubsanspruch = real("Urlaubsanspruch");
    w.resturlaubVorjahr = real("Resturlaub Vorjahr");
    w.urlaubGenommen = real("Urlaub genommen");
    w.urlaubRest = real("Urlaub Rest");
    if (auto* u = qobject_cast<GanzzahlEingabe*>(jahresFelder_.value(QStringLiteral("Anzahl Unterbrechungen"))); u && !u->wert().isNull())
        w.unterbrechungen = u->wert().toInt();
    auto check = [this](const char* n) {
        auto* c = qobject_cast<QCheckBox*>(jahresFelder_.value(QString::fromUtf8(n)));
        return c && c->isChecked();
    };
    w.kennbuchstabeS = check("Kennbuchstabe S");
    w.kennbuchstabeF = check("Kennbuchstabe F");
    w.kennbuchstabeV = check("Kennbuchstabe V");
    w.kennbuchstabeM = check("Kennbuchstabe M");
    if (CodeCombo* fr = combos_.value(28))
        w.kennbuchstabeFR = fr->wert().toString();
    return w;
}

void PersonalFenster::datensatzAngezeigt()
{
    // `zeigt_` stays true through all three steps, so the handlers triggered by the refill mark
    // nothing and touch no key fields.
    zeigt_ = true;
    schluesselTeilen();
    if (untertabellen_) {
        const dao::Wert nr = aktuelleNr();
        untertabellen_->laden(nr.isNull() ? 0 : basis::CLng(nr), mandant().AbrJahr);
    }
    jahreswerteAnzeigen();
    zeigt_ = false;
}

QString PersonalFenster::zusatzFilter() const
{
    // Filters on the active flag only when the box exists and is checked.
    return aktiveMA_ && aktiveMA_->isChecked() ? QStringLiteral("Aktiv = True") : QString();
}

// The column list comes from the client's database; without it or on a read error it stays empty.
// The sort field and order come from the list definition and default to "Nr" and " ASC".
QString PersonalFenster::Datenquelle() const
{
    QStringList felder;
    try {
        if (dao::Database* db = mandant().MandantDB())
            felder = PersonalFelder(*db);
    } catch (const basis::Fehler&) {
    }
    const frame::ListenDefinition* d = frame::ListenDefinitionVon(art().listenNr);
    return PersonalDatenquelle(felder, d ? d->Sortierfeld : QStringLiteral("Nr"), d ? d->Sortierfolge : QStringLiteral(" ASC"),
                               aktiveMA_ && aktiveMA_->isChecked());
}

// ---- commands --------------------------------------------------------------------------------

long PersonalFenster::datensatzAnlegen() { return PersonalNeu(mandant(), datensteuerung()->Recordset()); }

// Without a current row nothing is written and false is returned.
bool PersonalFenster::datensatzSpeichern()
{
    dao::Recordset& rs = datensteuerung()->Recordset();
    if (!rs.istGesetzt() || rs.Eof() || rs.Bof())
        return false;
    // These three dates go through `PersonalDatumsfelder` rather than the generic values;
    // "Geburtsdatum" is not among them and is saved like any other input.
    static const QStringList datumsfelder = {QStringLiteral("Eintrittsdatum"), QStringLiteral("Austrittsdatum"),
                                             QStringLiteral("Freistellung vom")};
    std::vector<std::pair<QString, dao::Wert>> werte;
    const dao::Fields felder = rs.Fields();
    for (const FeldBindung& f : this->felder()) {
        // Skipped: unbound widgets, the three date fields, columns the row does not have, and
        // "Nr".
        if (!f.steuerelement || f.datenfeld.isEmpty() || datumsfelder.contains(f.datenfeld) || !felder.enthaelt(f.datenfeld) ||
            f.datenfeld == QStringLiteral("Nr"))
            continue;
        dao::Wert w = steuerelementWert(f.steuerelement);
        // An empty text is stored as null.
        if (w.typeId() == QMetaType::QString && w.toString().isEmpty())
            w = dao::Wert();
        werte.emplace_back(f.datenfeld, w);
    }
    auto datum = [this](const QString& feld) {
        auto* d = qobject_cast<DatumEingabe*>(eingabe(feld));
        return d ? datumsEingabe(d) : dao::Wert();
    };
    const Jahreswerte jw = jahreswerte();
    // The yearly values go along only when marked as changed; otherwise a null pointer tells the
    // store to leave them.
    const bool ok = PersonalSpeichern(mandant(), rs, werte,
                                      PersonalDatumsfelder(datum(QStringLiteral("Eintrittsdatum")), datum(QStringLiteral("Austrittsdatum")),
                                                           datum(QStringLiteral("Freistellung vom"))),
                                      jahreswerteGeaendert_ ? &jw : nullptr);
    if (jahreswerteGeaendert_)
        jahreswerteGeaendert_ = false;
    // The pending rows of the sub-tables are written with the employee; a refused row keeps editing.
    if (ok && untertabellen_ && !untertabellen_->speichern())
        return false;
    // After a successful save the controls are refreshed and the record is shown again, which
    // resets the key combos and the yearly inputs from storage.
    if (ok) {
        datensteuerung()->UpdateControls();
        datensatzAngezeigt();
    }
    return ok;
}

// Any other outcome of `PersonalLoeschen` counts as not deleted.
bool PersonalFenster::datensatzLoeschen() { return PersonalLoeschen(mandant(), aktuelleNr()) == PersonalLoeschErgebnis::Geloescht; }

bool PersonalFenster::neuVerwerfen(long nr)
{
    // The absences and averages the sub-tables stored for the new employee go with him.
    return PersonalNeuVerwerfen(mandant(), static_cast<qlonglong>(nr));
}

void PersonalFenster::verwerfenBeimSchliessen()
{
    // "Nein" drops the changes of the employee row; rows pending in the sub-tables of an existing
    // employee are still written, as leaving such a row would write it.
    if (!neuerDatensatz() && untertabellen_)
        untertabellen_->speichern();
    Stammdatenfenster::verwerfenBeimSchliessen();
}

void PersonalFenster::fremdeAenderung(const QString& tabelle, const QVariant&)
{
    // The fund and bank lists follow what the fund window and the new-bank dialog stored.
    if (tabelle.compare(QStringLiteral("Krankenkassen"), Qt::CaseInsensitive) == 0)
        kassenFuellen();
    else if (tabelle.compare(QStringLiteral("Banken"), Qt::CaseInsensitive) == 0 && bank_)
        bank_->neuLesen();
}

// Cancelling drops the change mark of the yearly values and whatever the sub-tables have pending.
void PersonalFenster::vorAbbruch()
{
    jahreswerteGeaendert_ = false;
    if (untertabellen_)
        untertabellen_->abbrechen();
}

void PersonalFenster::modusAusnahmen(bool anzeigen)
{
    // The two municipality keys take 8 of their field's 10 characters as typed. The limit holds only
    // while editing and never below the stored key, so that no longer stored key is cut on showing
    // or saving.
    for (const char* f : {"Amtlicher Gemeindeschlüssel", "AGS Wohnsitzbundesland"})
        if (auto* t = qobject_cast<QLineEdit*>(eingabe(QString::fromUtf8(f)))) {
            // The field's own length is saved once, the first time this runs, and used as the
            // limit while showing.
            if (!t->property("Feldgroesse").isValid())
                t->setProperty("Feldgroesse", t->maxLength());
            // While editing the limit is 8, or the current text length if longer: an empty key
            // allows 8 characters, a stored 10-character key keeps 10.
            t->setMaxLength(anzeigen ? t->property("Feldgroesse").toInt() : std::max(8, static_cast<int>(t->text().size())));
        }
    // The sub-tables follow the window's mode.
    if (untertabellen_)
        untertabellen_->bearbeitungSetzen(!anzeigen);
}

// Without a frame the call does nothing.
void PersonalFenster::fensterOeffnen(const QString& name, const QVariantMap& eingaben, bool einzeln, bool modal)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->fensterOeffnen(frame::FensterAufruf{name, modal, einzeln, eingaben});
}

// Every command needs a current record; without one nothing happens.
void PersonalFenster::weitererBefehl(const QString& schluessel)
{
    const dao::Wert nr = aktuelleNr();
    if (nr.isNull())
        return;
    auto wert = [this](const QString& feld) {
        QWidget* w = eingabe(feld);
        return w ? steuerelementWert(w) : dao::Wert();
    };
    auto an = [&wert](const QString& feld) {
        const dao::Wert w = wert(feld);
        return !w.isNull() && basis::CBool(w);
    };
    if (schluessel == QStringLiteral("Drucken")) {
        drucken();
    } else if (schluessel == QStringLiteral("Lohnkonto")) {
        fensterOeffnen(QStringLiteral("LohnKonto"), {{QStringLiteral("PersonalNummer"), nr}}, false);
    } else if (schluessel == QStringLiteral("Meldewesen")) {
        // The registration and deregistration flags are read from the two print check boxes of the
        // record.
        const MeldungsArt a = MeldungsArtAus(an(QStringLiteral("Anmeldungdrucken")), an(QStringLiteral("Abmeldungdrucken")));
        // The reporting window receives its three kinds and the employee number as one list under
        // "PersonalNummer".
        fensterOeffnen(QStringLiteral("KKMeldewesen"),
                       {{QStringLiteral("PersonalNummer"), QVariantList{a.anmeldung, a.abmeldung, a.jahresmeldung, nr}}}, false);
    } else if (schluessel == QStringLiteral("Abrechnung")) {
        // The payroll window opens only when `AbrechnungPruefen` accepts the active flag and entry
        // date, and then as a single instance.
        if (AbrechnungPruefen(mandant(), nr, an(QStringLiteral("Aktiv")), wert(QStringLiteral("Eintrittsdatum"))))
            fensterOeffnen(QStringLiteral("AbrgMask"), {{QStringLiteral("NeueNr"), nr}}, true);
    }
}

// ---- the buttons among the inputs, F5 in the fund fields, printing -----------------------------

void PersonalFenster::knoepfeVerbinden()
{
    // Captions paired with their handlers; a caption must match its button in `seiten` exactly.
    const std::pair<const char*, void (PersonalFenster::*)()> k[] = {
        {"Neue Bank", &PersonalFenster::neueBank},
        {"Geburtsdaten", &PersonalFenster::geburtsdaten},
        {"Elster / Adressangaben", &PersonalFenster::elsterAdresse},
        {"Suchliste AGS", &PersonalFenster::suchlisteAGS},
        {"ELStAM anzeigen", &PersonalFenster::elstamAnzeigen},
    };
    for (const auto& [text, aktion] : k)
        if (QPushButton* b = knoepfe_.value(QString::fromUtf8(text)))
            connect(b, &QPushButton::clicked, this, aktion);

    // The help line of the controls that are no bound input.
    aktiveMA_->setToolTip(QStringLiteral("Nur aktive Mitarbeiter anzeigen ein/aus"));
    // A button missing from `knoepfe_` or a null `bezuege_` gives a null key here; the loop below
    // skips those keys.
    fokusHilfe_ = {{aktiveMA_, aktiveMA_->toolTip()},
                   {reiter_, QStringLiteral("Auswahl der Karteiseite")},
                   {bezuege_, QStringLiteral("Auswahl der Karteiseite für Bezüge")},
                   {knoepfe_.value(QStringLiteral("Neue Bank")), QStringLiteral("Neue Bankverbindung erzeugen")},
                   {knoepfe_.value(QStringLiteral("Suchliste AGS")), QStringLiteral("Suchliste für die amtlichen Gemeindeschlüssel")},
                   {knoepfe_.value(QStringLiteral("ELStAM anzeigen")), QStringLiteral("Die gespeicherten ELStAM-Daten anzeigen, falls vorhanden")}};
    for (auto it = fokusHilfe_.cbegin(); it != fokusHilfe_.cend(); ++it)
        if (it.key())
            it.key()->installEventFilter(this);
}

bool PersonalFenster::eventFilter(QObject* o, QEvent* e)
{
    // Focus on one of these controls shows its help text; the event is always passed on to the
    // base class.
    if (e->type() == QEvent::FocusIn)
        if (const auto it = fokusHilfe_.constFind(o); it != fokusHilfe_.cend())
            mandant().umgebung().Hilfe(it.value());
    return Stammdatenfenster::eventFilter(o, e);
}

void PersonalFenster::neueBank()
{
    // The hook replaces the dialog when set. A result of 0 (nothing stored) or a missing bank
    // choice ends here.
    const long nr = neueBankOeffnen ? neueBankOeffnen() : NeueBank::zeigen(mandant(), this);
    if (nr <= 0 || !bank_)
        return;
    // The list is reread first so the new bank is in it when it is selected.
    bank_->neuLesen();
    bank_->setzeWert(QVariant(static_cast<qlonglong>(nr)));
    bank_->setFocus();
}

void PersonalFenster::geburtsdaten()
{
    auto* feld = qobject_cast<QLineEdit*>(eingabe(QStringLiteral("PVKinderGeburtsdaten")));
    if (!feld)
        return;
    QString liste = feld->text();
    // 32767 is `QLineEdit`'s default maximum, meaning no real limit was set; then 250 is used.
    const int groesse = feld->maxLength() > 0 && feld->maxLength() < 32767 ? feld->maxLength() : 250;
    const bool ok = geburtsdatenOeffnen ? geburtsdatenOeffnen(liste) : GeburtsdatenKinder::zeigen(this, font(), groesse, liste);
    // The text changes only when the dialog or hook confirms.
    if (ok)
        feld->setText(liste);
}

void PersonalFenster::elsterAdresse()
{
    std::array<QLineEdit*, 3> felder{};
    std::array<QString, 3> zeilen;
    std::array<int, 3> groessen{};
    // All three address inputs must be bound; if one is missing, nothing opens.
    for (int i = 0; i < 3; ++i) {
        felder[static_cast<size_t>(i)] = qobject_cast<QLineEdit*>(eingabe(QStringLiteral("Adresse %1").arg(i + 1)));
        if (!felder[static_cast<size_t>(i)])
            return;
        zeilen[static_cast<size_t>(i)] = felder[static_cast<size_t>(i)]->text();
        groessen[static_cast<size_t>(i)] = felder[static_cast<size_t>(i)]->maxLength();
    }
    const bool ok = elsterAdresseOeffnen ? elsterAdresseOeffnen(zeilen) : PersonalElsterAdresse::zeigen(this, zeilen, groessen);
    if (!ok)
        return;
    // The lines are written back only after a confirmation.
    for (size_t i = 0; i < 3; ++i)
        felder[i]->setText(zeilen[i]);
}

namespace {
// One function-local instance shared by every window; `setzeAgsSuchliste` replaces it for all of
// them.
PersonalFenster::AgsSuchliste& agsSuchlisteStandard()
{
    static PersonalFenster::AgsSuchliste f;
    return f;
}
} // namespace

void PersonalFenster::setzeAgsSuchliste(AgsSuchliste f) { agsSuchlisteStandard() = std::move(f); }

void PersonalFenster::suchlisteAGS()
{
    auto text = [this](const char* f) {
        auto* e = qobject_cast<QLineEdit*>(eingabe(QString::fromUtf8(f)));
        return e ? e->text() : QString();
    };
    // The three address lines are joined with CR LF for the search list.
    const QString adresse =
        text("Adresse 1") + QStringLiteral("\r\n") + text("Adresse 2") + QStringLiteral("\r\n") + text("Adresse 3");
    QString karte = text("Amtlicher Gemeindeschlüssel");
    QString wohnsitz = text("AGS Wohnsitzbundesland");
    bool bestaetigt = false;
    // The per-window hook comes first, then the shared function; with neither set nothing is
    // confirmed and the keys stay.
    if (agsSuchlisteOeffnen)
        bestaetigt = agsSuchlisteOeffnen(adresse, karte, wohnsitz);
    else if (agsSuchlisteStandard())
        bestaetigt = agsSuchlisteStandard()(this, adresse, karte, wohnsitz);
    if (!bestaetigt)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(eingabe(QStringLiteral("Amtlicher Gemeindeschlüssel"))))
        e->setText(karte);
    if (auto* e = qobject_cast<QLineEdit*>(eingabe(QStringLiteral("AGS Wohnsitzbundesland"))))
        e->setText(wohnsitz);
}

void PersonalFenster::elstamAnzeigen()
{
    const dao::Wert nr = aktuelleNr();
    if (nr.isNull())
        return;
    auto text = [this](const char* f) {
        auto* e = qobject_cast<QLineEdit*>(eingabe(QString::fromUtf8(f)));
        return e ? e->text() : QString();
    };
    const qlonglong n = basis::CLng(nr);
    // The header text shows number, search name and tax ID as currently typed, not as stored.
    const QString info = QStringLiteral("Personal-Nr: ") + QString::number(n) + QStringLiteral(" Suchname: ") + text("Suchname") +
                         QStringLiteral(" IdNr: ") + text("Identifikationsnummer");
    QWidget* fokus = QApplication::focusWidget();
    // Opened modal and as a single instance, with the header text and number as one list under
    // "daten".
    fensterOeffnen(QStringLiteral("mELStAMAnzeige"), {{QStringLiteral("daten"), QVariantList{info, n}}}, true, true);
    // Pending events are processed before the focus is restored.
    QApplication::processEvents();
    if (fokus)
        fokus->setFocus();
}

void PersonalFenster::kassenSuche(CodeCombo* c)
{
    dao::Database* db = mandant().MandantDB();
    if (!db)
        return;
    try {
        // Read-only over every fund, ordered by number; the search list moves on this recordset.
        dao::Recordset kassen = db->OpenRecordset(QStringLiteral("SELECT * FROM Krankenkassen ORDER BY Nr"), dao::dbOpenDynaset, dao::dbReadOnly);
        std::optional<dao::Bookmark> b;
        if (kassenSuchlisteOeffnen) {
            frame::Suchliste s;
            s.SuchArt(&kassen, true, true, QString(), 3, db);
            if (kassenSuchlisteOeffnen(s))
                b = s.SuchBookmark();
            // With the hook, the search list is released once the hook has returned.
            s.entladen();
        } else {
            frame::SuchlisteMaske s(this);
            s.SuchArt(&kassen, true, true, QString(), 3, db);
            s.exec();
            b = s.SuchBookmark();
        }
        // A chosen row is found again through its bookmark, and its "Nr" becomes the combo's value
        // with the text selected.
        if (b) {
            kassen.SetBookmark(*b);
            c->setzeWert(kassen.Fields(QStringLiteral("Nr")).Value());
            if (c->lineEdit())
                c->lineEdit()->selectAll();
        }
    } catch (const basis::Fehler&) {
    }
    // Focus returns to the combo whether or not a fund was chosen or an error occurred.
    c->setFocus();
}

bool PersonalFenster::tasteVorschau(QKeyEvent* e)
{
    // F5 opens the fund search only while editing and only when the focus is on one of the two
    // fund combos or inside one, such as its line edit.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier && bearbeitung()) {
        QWidget* f = QApplication::focusWidget();
        for (int i : {13, 14})
            if (CodeCombo* c = combos_.value(i); c && f && (f == c || c->isAncestorOf(f))) {
                kassenSuche(c);
                return true;
            }
    }
    return Stammdatenfenster::tasteVorschau(e);
}

void PersonalFenster::drucken()
{
    dao::Recordset& rs = datensteuerung()->Recordset();
    // Prints the current record only: the kind is fixed and cannot be chosen, and no sort is
    // offered.
    DruckAuftrag a;
    a.art = QStringLiteral("PersonalListeKartei");
    a.artWaehlbar = false;
    a.artVorgabe = 3;
    a.ohneSortierung = true;
    a.fensterTitel = PersonalTitel;
    // Linked sources with the field that links them; -1 marks sources with no client table
    // constant.
    a.datenquellen = {{QStringLiteral("Bank"), QStringLiteral("BankNr"), data::Mandant::TabBanken, false},
                      {QStringLiteral("Krankenkasse"), QStringLiteral("Krankenkassen-Nr"), data::Mandant::TabKrankenkassen, false},
                      {QStringLiteral("Urlaubstage"), QStringLiteral("Nr"), -1, false},
                      {QStringLiteral("Lohnkonto"), QStringLiteral("Nr"), -1, false},
                      {QStringLiteral("LStKarte"), QStringLiteral("Nr"), -1, false},
                      {QStringLiteral("KrankenkasseUmlagen"), QStringLiteral("UmlagenKKNr"), data::Mandant::TabKrankenkassen, false}};
    QWidget* fokus = QApplication::focusWidget();
    try {
        // A failed print is not reported; the help line is cleared and the focus restored in any
        // case.
        a.lesezeichen = {rs.GetBookmark()};
        BerichtDrucken(mandant(), rs, a);
    } catch (const basis::Fehler&) {
    }
    mandant().umgebung().Hilfe(QString());
    if (fokus)
        fokus->setFocus();
}

void PersonalFenster::changeEvent(QEvent* e)
{
    Stammdatenfenster::changeEvent(e);
    // Only a change that makes this window active counts.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Banks and funds added or changed in other windows appear in the choices; the record stays.
    if (warAktiv_) {
        if (bank_)
            bank_->neuLesen();
        kassenFuellen();
    }
    warAktiv_ = true;
}

void PersonalFenster::closeEvent(QCloseEvent* e)
{
    // Without a question (the employee row unchanged) the rows pending in the sub-tables are
    // written all the same, as leaving such a row would write it.
    if (bearbeitung() && !ungespeichert() && untertabellen_)
        untertabellen_->speichern();
    Stammdatenfenster::closeEvent(e);
    // The filter state is saved only when the window really closes, not when closing was
    // cancelled.
    if (e->isAccepted() && aktiveMA_)
        registry::SaveSetting(registry::App, QStringLiteral("Window State"), QStringLiteral("PersonalAktiveMA"),
                              aktiveMA_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void PersonalRegistrieren()
{
    // Each call of the factory makes a new window for the current client.
    frame::registriereFenster(QStringLiteral("Personal"), [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        return new PersonalFenster(data::aktuellerMandant(), eltern);
    });
}

} // namespace stammdaten::fenster
