// Loading a run from the fixture client: the employee's data and period, fund and levy rates, the
// ELStAM copy, and the reset of every working value between runs.
#include "MandantFixture.h"

#include "lohnsteuer/LohnsteuerBerechnung.h"

using namespace abrechnungtest;
using abrechnung::Lohnjournal;
using basis::Currency;

namespace {

// Expected text of the warning when a fund has no rate. The lines are joined with carriage returns
// and a blank line, so comparing it with the shown dialog needs exactly these breaks.
const QString keinProzentwert = QStringLiteral(
    "Achtung! Es ist kein Prozentwert für die Berechnung\r"
    "der Krankenversicherung vorhanden!\r\r"
    "Bitte prüfen Sie die Krankenkassen-Beitragssätze\r"
    "und die Zuordnung der Krankenkasse zu dem Mitarbeiter!");

class LadenTest : public MandantFixture {
protected:
    // Starts a fresh run for the employee and loads the master data with -1. The closed-month test
    // loads with 0 instead and expects the run's own copies to stay.
    void neu(int personalNr)
    {
        a_.NeuAnlegen(personalNr);
        a_.PersonalDatenLaden(-1);
    }
};

TEST_F(LadenTest, ZeitraumUndSVTageEinerNeuenAbrechnung)
{
    struct Fall {
        const char* name;
        int jahr;
        int monat;
        QDate eintritt;
        QDate austritt;
        int sollSVTage;   // DurchschnittsSollwerte; 0: no row
        QDate von;
        QDate bis;
        int svTage;
    };
    // Each row gives the window month, entry, exit and the expected span and days. A full March
    // still counts 30 days, and 2 to 31 January counts 30. 15 to 28 February counts 14 and 10 to
    // 20 March counts 11. A target row of 12 replaces the count, while one of 30 leaves 15
    // February to 29 February at 15.
    const Fall faelle[] = {
        {"Eintritt 15. Februar", 2023, 2, QDate(2023, 2, 15), {}, 0, QDate(2023, 2, 15), QDate(2023, 2, 28), 14},
        {"Eintritt 2. Januar", 2024, 1, QDate(2024, 1, 2), {}, 0, QDate(2024, 1, 2), QDate(2024, 1, 31), 30},
        {"Austritt 30. Januar", 2024, 1, QDate(2020, 1, 1), QDate(2024, 1, 30), 0, QDate(2024, 1, 1), QDate(2024, 1, 30), 30},
        {"Eintritt 10. Austritt 20.", 2024, 3, QDate(2024, 3, 10), QDate(2024, 3, 20), 0, QDate(2024, 3, 10), QDate(2024, 3, 20), 11},
        {"Ganzer Monat", 2024, 3, QDate(2024, 3, 1), QDate(2024, 3, 31), 0, QDate(2024, 3, 1), QDate(2024, 3, 31), 30},
        {"Austritt im Vormonat kuerzt nicht", 2024, 3, QDate(2020, 1, 1), QDate(2024, 2, 10), 0, QDate(2024, 3, 1), QDate(2024, 3, 31), 30},
        {"Sollwert 12 SV-Tage", 2024, 3, QDate(2020, 1, 1), {}, 12, QDate(2024, 3, 1), QDate(2024, 3, 31), 12},
        {"Sollwert 30 aendert nichts", 2024, 2, QDate(2024, 2, 15), {}, 30, QDate(2024, 2, 15), QDate(2024, 2, 29), 15},
    };
    // Each case gets its own employee number, so the target row and entry and exit dates of one
    // case never reach another.
    int nr = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ++nr;
        // A null QVariant stores no exit date at all; the invalid QDate is never written.
        mitarbeiter(nr, {{"Eintrittsdatum", f.eintritt}, {"Austrittsdatum", f.austritt.isValid() ? QVariant(f.austritt) : QVariant()}});
        if (f.sollSVTage)
            einfuegen("DurchschnittsSollwerte", {{"PersonalNr", nr}, {"Jahr", f.jahr}, {"Monat", f.monat}, {"SV-Tage", f.sollSVTage}});
        // The window period is set before neu, which creates and loads the run for that month.
        periode(f.jahr, f.monat, 7);
        neu(nr);
        EXPECT_EQ(a_.J.Von, f.von);
        EXPECT_EQ(a_.J.Bis, f.bis);
        EXPECT_EQ(a_.J.SVTage, f.svTage);
        // In every row the tax days are expected to equal the social-insurance days.
        EXPECT_EQ(a_.J.SteuerTage, f.svTage);
    }
}

TEST_F(LadenTest, StammdatenWerdenInDieAbrechnungKopiert)
{
    kasse(3);
    mitarbeiter(1, {{"Geburtsdatum", QDate(1958, 12, 31)},
                    {"Steuerklasse", 3},
                    {"Faktor", 0.9},
                    {"Kammerbeiträge", 2},
                    {"Konfession", 1},
                    {"Konfession Ehegatte", 2},
                    {"Umlage2", true},
                    {"SV-Interner Schlüssel", QStringLiteral("1111")},
                    {"Krankenkassen-Nr", 3},
                    {"Geringfügig Versteuerung", 1},
                    {"Geringfügig KV-Beitrag", 1},
                    {"Geringfügig RV-Beitrag", 1},
                    {"Minijob PauschalLSt", 4},
                    {"Minijob PauschalKV", 1},
                    {"Minijob PauschalRV", 5},
                    {"Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV", geld(123.45)},
                    {"AG-Zuschuß freiwillige KV", geld(100)},
                    {"AG-Zuschuß freiwillige PV", geld(20)},
                    {"KonfessionskürzelAN", 1}});
    mitarbeiter(2, {{"Geburtsdatum", QDate(1959, 1, 2)}, {"Konfession", 1}, {"Steuerklasse", 4}, {"Faktor", 0.9}});
    // The client's own fund number. Employee 1 takes it as the levy fund because of Umlage2, and
    // employee 2, who has no fund of his own, takes it as health fund.
    m_.FirmenKrankenkasseNr = 9;

    struct Fall {
        int land;
        int kammer;
        int verteilung;
    };
    // The same employee is loaded under three state codes. Chamber number and church-tax split
    // follow the state, and KiStPflicht is expected to equal KiStVerteilung each time.
    for (const Fall f : {Fall{7, 0, 2}, Fall{5, 2, 1}, Fall{2, 0, 1}}) {
        periode(2023, 5, f.land);
        neu(1);
        EXPECT_EQ(a_.J.KammerNr, f.kammer) << f.land;
        EXPECT_EQ(a_.J.KiStVerteilung, f.verteilung) << f.land;
        EXPECT_EQ(a_.KiStPflicht, f.verteilung) << f.land;
    }
    // Born 31 December 1958, the 64th year ends on 30 December 2022, so the relief applies from
    // 2023. These checks see the last of the three loads.
    EXPECT_TRUE(a_.AltersgrenzeErreicht);
    EXPECT_EQ(a_.AltersgrenzeJahr, 2023);
    // The master row holds 0.9, yet tax class 3 is expected to drop it.
    EXPECT_EQ(a_.J.Faktor, 0.0);   // tax class 3 keeps no factor
    EXPECT_EQ(a_.J.KrankenkassenNr, 3);
    EXPECT_EQ(a_.J.UmlagenKKNr, 9);   // U2 without a levy fund of its own: the client's fund
    // Of the stored key "1111" only the first three characters are kept, both in the run and in
    // SVSchluessel.
    EXPECT_EQ(a_.SVSchluessel, QStringLiteral("111"));
    EXPECT_EQ(a_.J.SVInternerSchluessel, QStringLiteral("111"));
    EXPECT_EQ(a_.J.PauschalSchluessel, QStringLiteral("1110"));
    // The three minijob codes 4, 1 and 5 are written one after the other.
    EXPECT_EQ(a_.J.MinijobPauschalschluessel, QStringLiteral("415"));
    EXPECT_EQ(a_.NachgewieseneANZahlungen, Currency::ausDouble(12345));
    // On the same scale that turns 123.45 into 12345, the KV subsidy 100 and PV subsidy 20 are
    // added to 12000.
    EXPECT_EQ(a_.AGZuschussFreiwilligeKVPV, Currency::ausDouble(12000));
    EXPECT_EQ(a_.J.KonfessionskuerzelAN, 1);
    // The master row sets no spouse code, and the run is expected to show -1.
    EXPECT_EQ(a_.J.KonfessionskuerzelEhegatte, -1);

    periode(2023, 5, 7);
    neu(2);
    // Born 2 January 1959, the 64th year completes on 1 January 2023, so 2023 has no relief and
    // the year stays 0.
    EXPECT_FALSE(a_.AltersgrenzeErreicht);
    EXPECT_EQ(a_.AltersgrenzeJahr, 0);
    EXPECT_EQ(a_.J.Faktor, 0.9);
    EXPECT_EQ(a_.J.KiStVerteilung, 1);
    EXPECT_EQ(a_.J.UmlagenKKNr, 0);
    EXPECT_EQ(a_.J.KrankenkassenNr, 9);
    // Without a key in the master row, SVSchluessel is three blanks.
    EXPECT_EQ(a_.SVSchluessel, QStringLiteral("   "));
    EXPECT_EQ(a_.J.KKProzent, 0.0f);   // group 0: no lookup, no message
}

// The age relief from the year after the 64th year was completed; that year ends on the day before
// the birthday, so a person born on 1 January qualifies a year earlier than the birth year says.
TEST_F(LadenTest, AltersgrenzeNachVollendetemLebensjahr)
{
    struct Fall {
        QDate geburt;
        int jahr;
        bool erreicht;
        int ajahr;
    };
    // 1 January 1959 completes the 64th year on 31 December 2022, so 2023 qualifies and 2022 does
    // not. 29 February 1944 completes it on 28 February 2008, so 2009 qualifies.
    const Fall faelle[] = {
        {QDate(1958, 12, 31), 2023, true, 2023},
        {QDate(1959, 1, 1), 2023, true, 2023},
        {QDate(1959, 1, 2), 2023, false, 0},
        {QDate(1959, 1, 2), 2024, true, 2024},
        {QDate(1959, 1, 1), 2022, false, 0},
        {QDate(1944, 2, 29), 2009, true, 2009},
    };
    int nr = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.geburt.toString(Qt::ISODate).toStdString() + " " + std::to_string(f.jahr));
        // Every case uses a new employee number, so the birth dates never share a master row.
        mitarbeiter(++nr, {{"Geburtsdatum", f.geburt}});
        periode(f.jahr, 5, 7);
        neu(nr);
        EXPECT_EQ(a_.AltersgrenzeErreicht, f.erreicht);
        EXPECT_EQ(a_.AltersgrenzeJahr, f.ajahr);
    }
}

TEST_F(LadenTest, KeinWertDesVorigenMitarbeitersBleibtStehen)
{
    kasse(3);
    // Every flag and amount that should later reset is set to a non-default value here.
    mitarbeiter(1, {{"Geburtsdatum", QDate(1950, 1, 1)},
                    {"Umlage1", true},
                    {"KeinPVKinderzuschlag", true},
                    {"BestandsschutzGleitzone", true},
                    {"SV-Interner Schlüssel", QStringLiteral("611")},
                    {"KiSt bei pauschalen Lohnarten", 2},
                    {"Konfession", 1},
                    {"Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV", geld(300)},
                    {"AG-Zuschuß freiwillige KV", geld(150)}});
    periode(2024, 5, 7);
    neu(1);
    // These asserts make sure the first load really set the values, otherwise the reset checks
    // below would pass on defaults.
    ASSERT_TRUE(a_.U1Pflicht);
    ASSERT_GT(a_.NachgewieseneANZahlungen, Currency());

    // An employee number without a row: nothing of employee 1 survives.
    neu(77);
    // Each value taken from employee 1 must be back at its default after loading a missing number.
    // PersonalPosition is empty because no row was found.
    EXPECT_FALSE(a_.U1Pflicht);
    EXPECT_FALSE(a_.KeinPVKinderzuschlag);
    EXPECT_FALSE(a_.AltersgrenzeErreicht);
    EXPECT_FALSE(a_.BestandsschutzGleitzone);
    EXPECT_EQ(a_.SVSchluessel, QStringLiteral("   "));
    EXPECT_EQ(a_.KiStPauschalArt, 0);
    EXPECT_EQ(a_.KiStPflicht, 0);
    EXPECT_EQ(a_.NachgewieseneANZahlungen, Currency());
    EXPECT_EQ(a_.AGZuschussFreiwilligeKVPV, Currency());
    EXPECT_TRUE(a_.PersonalPosition.isEmpty());
}

TEST_F(LadenTest, GeschlossenerMonatRechnetMitDenKopienDerAbrechnung)
{
    kasse(3);
    mitarbeiter(1, {{"Steuerklasse", 1},
                    {"SV-Interner Schlüssel", QStringLiteral("111")},
                    {"Krankenkassen-Nr", 3},
                    {"BestandsschutzGleitzone", true},
                    {"Umlage1", true},
                    {"UmlagenKKNr", 3},
                    {"AG-Zuschuß freiwillige KV", geld(50)}});
    einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Umlage 1", 1.6}, {"Umlage 2", 0.44}});
    // The period gets an explicit status string here, unlike the other tests.
    periode(2024, 5, 7, QStringLiteral("    J       "));
    // The run is created without loading, and J is filled by hand as a stored run would carry it.
    a_.NeuAnlegen(1);
    a_.J.Steuerklasse = 5;
    a_.J.KKProzent = 7.3f;
    a_.J.KVZusatzProzentAN = 0.845;
    a_.J.SVInternerSchluessel = QStringLiteral("3");
    a_.J.KiStVerteilung = 2;
    a_.J.UmlagenKKNr = 3;
    a_.J.NachgewieseneANZahlungenPrivatKVoderPflichtPV = Currency::ausDouble(80);
    // A snapshot for comparing the key after the load.
    const Lohnjournal vorher = a_.J;
    // Loading with 0 must read tax class, key, rates and church-tax split from J and not from the
    // master row. The master says class 1 and key 111; the run says class 5 and key 3.
    a_.PersonalDatenLaden(0);
    EXPECT_EQ(a_.J.Steuerklasse, 5);
    EXPECT_EQ(a_.J.SVInternerSchluessel, vorher.SVInternerSchluessel);
    // This load computes no period, so Von stays invalid.
    EXPECT_FALSE(a_.J.Von.isValid());
    EXPECT_EQ(a_.KVSatzKasse, konstanten::Satz(7.3));
    // 0.845 from the run is expected as 0.85, two decimal places.
    EXPECT_EQ(a_.KVZusatzSatz, konstanten::Satz(0.85));
    // The run's key "3" is padded with blanks to three characters.
    EXPECT_EQ(a_.SVSchluessel, QStringLiteral("3  "));
    EXPECT_EQ(a_.KiStPflicht, 2);
    // The master row says true, yet false is expected here.
    EXPECT_FALSE(a_.BestandsschutzGleitzone);
    // U1 follows the master's Umlage1 flag, and its rate 1.6 comes from fund 3, the run's levy
    // fund.
    EXPECT_TRUE(a_.U1Pflicht);
    EXPECT_EQ(a_.SatzU1, konstanten::Satz(1.6));
    // The 80 from J arrives on the same ×100 scale as the other amounts.
    EXPECT_EQ(a_.NachgewieseneANZahlungen, Currency::ausDouble(8000));
    // J never set this subsidy, and 5000 matches the master's 50.
    EXPECT_EQ(a_.AGZuschussFreiwilligeKVPV, Currency::ausDouble(5000));
}

// --- Fund and levy rates ---------------------------------------------------------------------------

TEST_F(LadenTest, BeitragssaetzeDerKasse)
{
    kasse(3);
    kasse(4);
    // Fund 3: an old row, then one for 2005 (empty rate for the increased group), an open-ended one.
    einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2000, 1, 1)}, {"Bis", QDate(2004, 12, 31)}, {"Normal", 6.5}});
    // The Bis date 1 June 2005 is used as an inclusive cut-off by the first case, which asks for
    // June 2005.
    einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2005, 1, 1)}, {"Bis", QDate(2005, 6, 1)},
                                  {"Normal", 7.1}, {"Ermäßigt", 6.6}, {"Umlage 1", 2.5}, {"Umlage 2", 0.3}});
    einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2016, 1, 1)}, {"KVZusatzProzentAN", 1.1},
                                  {"Umlage 1", 1.9}, {"Umlage 2", 0.5}});
    // Fund 4: one row without dates, valid every day.
    einfuegen("KKBeitragssätze", {{"Nr", 4}, {"Normal", 8.0}, {"KVZusatzProzentAN", 0.455}, {"Umlage 1", 3.0}});

    struct Fall {
        const char* name;
        int jahr;
        int monat;
        std::optional<int> kasse;
        int gruppe;
        int umlagenKasse;
        // A satz of -1 stands for the statutory normal rate and -2 for the statutory reduced rate.
        // A zusatz of -1 means the value was left as preset.
        konstanten::Satz satz;
        konstanten::Satz zusatz;
        konstanten::Satz u1;
        konstanten::Satz u2;
    };
    // Two cases show the levy rates only appear when umlagenKasse names the fund being read: 2005
    // with 3 gives 2.5 and 0.3, while 2005 with 0 gives none. For fund 4, 0.455 is expected
    // rounded to 0.46. Without a fund (nullopt), only the levies of fund 3 are loaded.
    const Fall faelle[] = {
        {"2005 allgemein, Bis am Stichtag", 2005, 6, 3, 1, 3, 7.1f, -1, 2.5f, 0.3f},
        {"2005 erhoeht leer", 2005, 6, 3, 2, 0, 0.0f, -1, 0, 0},
        {"2005 ermaessigt", 2005, 3, 3, 3, 0, 6.6f, -1, 0, 0},
        {"2005 kein gueltiger Satz", 2005, 7, 3, 1, 3, 0.0f, -1, 0, 0},
        {"2004 Satz vor dem Wechsel", 2004, 12, 3, 1, 0, 6.5f, -1, 0, 0},
        {"2005 Zeile ohne Daten", 2005, 9, 4, 1, 4, 8.0f, -1, 3.0f, 0},
        {"2012 gesetzlich, Kasse gibt es nicht", 2012, 5, 99, 1, 0, -1, 0.9, 0, 0},
        {"2016 Zusatzbeitrag der Kasse", 2016, 5, 3, 1, 3, -1, 1.1, 1.9f, 0.5f},
        {"2016 Zusatzbeitrag gerundet", 2016, 5, 4, 3, 0, -2, 0.46, 0, 0},
        {"2015 ohne gueltige Zeile", 2015, 5, 3, 1, 0, -1, 0.0, 0, 0},
        {"2016 Gruppe 2", 2016, 5, 3, 2, 0, 0.0f, 1.1, 0, 0},
        {"leere Kasse laedt nur Umlagen", 2016, 5, std::nullopt, 1, 3, 0.0f, -1, 1.9f, 0.5f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        periode(f.jahr, f.monat, 7);
        // J is reset so the levy fund and rates of the previous case cannot leak into this one.
        a_.J = Lohnjournal{};
        a_.J.UmlagenKKNr = f.umlagenKasse;
        // Preset to -1 so the test can tell an untouched value from a loaded 0.
        a_.KVZusatzSatz = -1;
        const konstanten::Satz satz = a_.KKBeitragssaetzeLaden(f.kasse, f.gruppe, QDate(f.jahr, f.monat, 1));
        // Turns the placeholder codes -1 and -2 into the statutory rates of the window's constants
        // K.
        const konstanten::Satz erwartet = f.satz == -1 ? a_.K.SatzKVNormal : f.satz == -2 ? a_.K.SatzKVErmaessigt : f.satz;
        EXPECT_EQ(satz, erwartet);
        EXPECT_EQ(a_.KVZusatzSatz, f.zusatz);
        EXPECT_EQ(a_.SatzU1, f.u1);
        EXPECT_EQ(a_.SatzU2, f.u2);
    }
}

TEST_F(LadenTest, FehlenderSatzWirdFuerGruppeEinsBisDreiGemeldet)
{
    kasse(3);
    // Both employees belong to fund 3, which has no rate row. Only key 311 is expected to raise
    // the warning, matching the test name's groups one to three.
    mitarbeiter(1, {{"SV-Interner Schlüssel", QStringLiteral("311")}, {"Krankenkassen-Nr", 3}});
    mitarbeiter(2, {{"SV-Interner Schlüssel", QStringLiteral("511")}, {"Krankenkassen-Nr", 3}});
    periode(2005, 5, 7);
    // The preset answer lets the warning dialog return without user input.
    dialoge_.antworte(dialoge::vbOK);
    neu(1);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, keinProzentwert);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("ZQ-Lohn"));
    EXPECT_EQ(a_.J.KKProzent, 0.0f);
    neu(2);
    // Still one dialog: the second employee's load adds no warning.
    EXPECT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(a_.J.KKProzent, 0.0f);

    // From 2009 the statutory rate counts.
    periode(2024, 5, 7);
    neu(1);
    // From 2024 the key 311 gets the statutory reduced rate, stored as float in KKProzent.
    EXPECT_EQ(a_.J.KKProzent, static_cast<float>(a_.K.SatzKVErmaessigt.alsDouble()));
    EXPECT_GT(a_.J.KKProzent, 0.0f);
}

// --- ELStAM ----------------------------------------------------------------------------------------

class ElstamTest : public LadenTest {
protected:
    // Adds one ELStAM row for employee 1. The monthly allowance is the tax class × 10, so checking
    // the allowance shows which row was taken (class 4 gives 40).
    void elstam(int status, QDate ab, int steuerklasse, QVariant konfAN = 1, QVariant konfEhe = QVariant())
    {
        einfuegen("ELStAM", {{"PersonalNr", 1},
                             {"Status", status},
                             {"gueltigAb", ab},
                             {"Steuerklasse", steuerklasse},
                             {"Faktor", 0.0},
                             {"Freibetrag monatlich", geld(steuerklasse * 10)},
                             {"Anzahl Kinderfreibeträge", 1.5},
                             {"KonfessionskürzelAN", konfAN},
                             {"KonfessionskürzelEhegatte", konfEhe}});
    }
    // Sets the window to the given month and reloads employee 1; returns the tax class the run
    // ended with.
    int steuerklasseNachLaden(int jahr, int monat)
    {
        periode(jahr, monat, 7);
        neu(1);
        return a_.J.Steuerklasse;
    }
};

TEST_F(ElstamTest, NeuesteBestaetigteZeileVorDemStichtag)
{
    mitarbeiter(1, {{"Steuerklasse", 6}, {"Konfession", 0}});
    elstam(31, QDate(2024, 3, 1), 3);
    elstam(32, QDate(2024, 7, 1), 4);
    elstam(11, QDate(2024, 7, 15), 5);   // not confirmed: never used
    elstam(32, QDate(2024, 8, 31), 2);   // valid from the end date itself: not used for August

    // In July the confirmed row of 1 July wins over that of 1 March. The row of 15 July is skipped
    // as unconfirmed.
    EXPECT_EQ(steuerklasseNachLaden(2024, 7), 4);
    // In June only the March row is on or before the cut-off, so class 3 applies.
    EXPECT_EQ(steuerklasseNachLaden(2024, 6), 3);
    EXPECT_EQ(steuerklasseNachLaden(2024, 8), 4);
    EXPECT_EQ(a_.J.FreibetragMonatlich, Currency::ausDouble(40));
    EXPECT_EQ(a_.J.AnzahlKinderfreibetraege, 1.5f);
    EXPECT_EQ(a_.J.KonfessionskuerzelAN, 1);
    // KiStPflicht follows the confession code 1 written to the master record.
    EXPECT_EQ(a_.KiStPflicht, 1);   // "ev" became church-tax code 1 in the master record

    // The master record keeps the copy.
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Nr = 1"));
    EXPECT_EQ(rs["Steuerklasse"].alsLong(), 4);
    EXPECT_EQ(rs["Konfession"].alsLong(), 1);
    EXPECT_TRUE(rs["KonfessionskürzelEhegatte"].istNull());
    // The null spouse code of the ELStAM row becomes 0 in the master's confession field.
    EXPECT_EQ(rs["Konfession Ehegatte"].alsLong(), 0);
}

// Between the runs the month's writes go on (a stored run, the ELStAM copy of the employee before):
// every load still leaves the shared recordset on its own employee, PersonalPosition naming that row.
TEST_F(ElstamTest, GemeinsamerPersonalsatzBleibtAufDemMitarbeiter)
{
    for (int nr = 1; nr <= 3; ++nr)
        mitarbeiter(nr, {{"Steuerklasse", 6}});
    elstam(31, QDate(2024, 1, 1), 3);   // employee 1 only
    periode(2024, 5, 7);
    // The client's shared Personal recordset, the same object each load moves onto its employee.
    dao::Recordset& personal = *mandant().GlobaleRecordsets(data::Mandant::TabPersonal);
    // The second load of employee 1 follows the stored runs and is not stored again.
    for (const auto& [nr, speichern] : {std::pair{1, true}, {2, true}, {3, true}, {1, false}}) {
        neu(nr);
        EXPECT_EQ(personal["Nr"].alsLong(), nr);
        // PersonalPosition must be the bookmark of the row the shared recordset stands on after
        // the load.
        EXPECT_EQ(personal.GetBookmark(), a_.PersonalPosition) << nr;
        EXPECT_EQ(a_.J.Steuerklasse, nr == 1 ? 3 : 6) << nr;
        if (speichern)
            a_.Speichern();
        personal.MoveFirst();
        // Moving away and back by bookmark must find the same employee, even after Speichern wrote
        // to the tables.
        personal.SetBookmark(a_.PersonalPosition);
        EXPECT_EQ(personal["Nr"].alsLong(), nr);
    }
}

TEST_F(ElstamTest, AbmeldungSperreUndGeschlossenerMonatAendernNichts)
{
    mitarbeiter(1, {{"Steuerklasse", 6}});
    elstam(31, QDate(2024, 1, 1), 3);
    elstam(33, QDate(2024, 4, 1), 1);
    EXPECT_EQ(steuerklasseNachLaden(2024, 5), 6);   // the newest confirmed row is a deregistration
    EXPECT_EQ(steuerklasseNachLaden(2024, 3), 3);

    // With the lock set, the confirmed row for March no longer replaces the master's class 6.
    db().Execute(QStringLiteral("UPDATE Personal SET Steuerklasse = 6, ELStAMSperre = True"));
    EXPECT_EQ(steuerklasseNachLaden(2024, 3), 6);

    db().Execute(QStringLiteral("UPDATE Personal SET ELStAMSperre = False"));
    // With the lock cleared, this period status string is expected to keep loading March from
    // writing the ELStAM class into the master row.
    periode(2024, 3, 7, QStringLiteral("  S         "));
    a_.NeuAnlegen(1);
    a_.PersonalDatenLaden(-1);
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Steuerklasse FROM Personal WHERE Nr = 1"));
    EXPECT_EQ(rs["Steuerklasse"].alsLong(), 6);
}

TEST_F(ElstamTest, KonfessionenWerdenNachBundeslandUmgesetzt)
{
    mitarbeiter(1);
    // ELStAM codes 5 for the employee and 16 for the spouse.
    elstam(31, QDate(2024, 1, 1), 1, 5, 16);
    struct Fall {
        int land;
        int an;
    };
    // Per state code, the employee's code 5 becomes 6, 7 or 0, while the spouse's 16 becomes 2 in
    // all three.
    for (const Fall f : {Fall{1, 6}, Fall{7, 7}, Fall{13, 0}}) {
        periode(2024, 5, f.land);
        neu(1);
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Nr = 1"));
        EXPECT_EQ(rs["Konfession"].alsLong(), f.an) << f.land;
        EXPECT_EQ(rs["Konfession Ehegatte"].alsLong(), 2) << f.land;
    }
}

} // namespace

namespace {

// The currency of the window's month follows the open client's euro date.
TEST_F(LadenTest, WaehrungDesMonatsFolgtDemEuroDatumDesMandanten)
{
    struct Fall {
        QVariant euroDatum;
        int jahr;
        int monat;
        bool euro;
    };
    // Euro applies from the month containing the client's euro date onward: December 2000 is still
    // DM, January 2001 is euro. Without a date it stays DM.
    const Fall faelle[] = {
        {QDate(1999, 1, 1), 2024, 5, true},
        {QDate(2001, 1, 1), 2000, 12, false},
        {QDate(2001, 1, 1), 2001, 1, true},
        {QVariant(), 2001, 6, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.jahr * 100 + f.monat);
        // A null QVariant clears the euro date.
        db().Execute(QStringLiteral("UPDATE Mandanten SET EuroDatum = ?"), dao::Parameter{f.euroDatum}, dao::dbFailOnError);
        // The shared client recordset is requeried so the following periode call sees the changed
        // date.
        m_.GlobaleRecordsets(data::Mandant::TabMandanten)->Requery();
        periode(f.jahr, f.monat, 7);
        EXPECT_EQ(a_.K.EuroAktiv, f.euro);
        EXPECT_EQ(a_.K.Waehrung, f.euro ? QStringLiteral("EUR") : QStringLiteral("DM"));
    }
}

} // namespace
