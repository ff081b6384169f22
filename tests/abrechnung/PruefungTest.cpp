// The plausibility check of a period: wage lines against their runs (which line counts where, the
// first faulty run named), posted runs against the payroll accounts (the tolerated pair, a sum
// missing on one side), and the runs computed without a fund's rates, with the texts the window
// shows.
#include "MandantFixture.h"

#include "abrechnung/Pruefung.h"
#include "abrechnung/Verbuchen.h"
#include "konstanten/JahresKonstanten.h"

using abrechnung::AbrechnungenPruefen;
using abrechnung::PruefungErgebnis;
using abrechnungtest::geld;
using abrechnungtest::Werte;

namespace {

// Period indexes count from 0 for January, so May, month 5, is index 4.
constexpr int Mai = 4;   // list index of the month
// The list puts "1. Quartal" at index 12, so index 13 is the second quarter; its check covers the
// April and May runs inserted below.
constexpr int Quartal2 = 13;
constexpr int Januar = 0;

// The results are compared character for character, so the spacing and the trailing blank in
// KontenFehler are part of the expected text.
const QString EinzelOK = QStringLiteral("Einzelabrechnungen: 1    Status:  OK");
const QString KontenOK = QStringLiteral("Lohnkonten-Verbuchung:     Status:  OK");
const QString KontenFehler = QStringLiteral("Lohnkonten-Verbuchung:     Status:  Fehler ");

// Builds the failing line: the number of runs checked, then the first faulty run's employee number
// and month after a carriage return. For example, einzelFehler(3, 2, 5) reads "Einzelabrechnungen:
// 3\rAbrg für Personal-Nr: 2  Monat: 5    Status:  Fehler".
QString einzelFehler(int anzahl, int nr, int monat)
{
    return QStringLiteral("Einzelabrechnungen: %1\rAbrg für Personal-Nr: %2  Monat: %3    Status:  Fehler").arg(anzahl).arg(nr).arg(monat);
}

// One row for Lohnzeilen: its amount, the Lohnsteuerpflicht code letter, and whether it is liable
// to social insurance.
struct Zeile {
    double betrag;
    const char* code;
    bool sv = false;
    bool art = true;   // false: a deduction
};

// The client stays open for May 2024 in federal state 7, with the year's constants set and
// employees 1 to 3 in Personal.
class PruefungTest : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        // The constants use the same year, month and state that periode(2024, 5, 7) set in the
        // base fixture.
        konstanten::aktuellSetzen(konstanten::JahresParameter(2024, 5, 7, false));
        // Each employee gets the default search name "Person <nr>", which reappears in the run
        // lines of the rate check.
        for (int nr = 1; nr <= 3; ++nr)
            mitarbeiter(nr);
    }

    // A run with its wage lines.
    void lauf(int nr, Werte werte, const std::vector<Zeile>& zeilen, int monat = 5)
    {
        // The run's key fields go in front of the caller's fields, so werte only needs the sums.
        werte.insert(werte.begin(), {{"PersonalNr", nr}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", monat}});
        einfuegen("Lohnjournal", werte);
        // Reads back the run's LfdNr by employee and month. Only the current row is read, so a
        // second run of the same employee and month would leave the choice to the recordset.
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT LfdNr FROM Lohnjournal WHERE PersonalNr = ? AND Abrechnungsjahr = 2024 AND Abrechnungsmonat = ?"),
            dao::Parameter{nr, monat}, dao::dbOpenDynaset, dao::dbReadOnly);
        // The wage lines point to their run through this number in JournalLfdNr.
        const long lfd = rs.Fields(0).alsLong();
        for (const Zeile& z : zeilen)
            einfuegen("Lohnzeilen", {{"JournalLfdNr", static_cast<int>(lfd)},
                                     {"Betrag", geld(z.betrag)},
                                     {"Art", z.art},
                                     {"Sozialversicherungspflicht", z.sv},
                                     {"Lohnsteuerpflicht", QString::fromLatin1(z.code)}});
    }
    // A run whose fields agree with a wage line of 1000 liable to tax and social insurance.
    void stimmigerLauf(int nr, int monat = 5, Werte mehr = {})
    {
        // Every gross field equals the single SV-liable "L" line of 1000, so the run passes.
        // Lohnsteuer varies with the employee: employee 2 gets 20.25.
        Werte w{{"BruttoSVRechenwert", geld(1000)}, {"Brutto SV", geld(1000)}, {"Brutto LSt", geld(1000)},
                {"Brutto Gesamt", geld(1000)}, {"Lohnsteuer", geld(nr * 10 + 0.25)}, {"Auszahlungsbetrag", geld(700)}};
        // mehr is appended after the defaults, for example the fund number, the SV key or the levy
        // fund.
        w.insert(w.end(), mehr.begin(), mehr.end());
        lauf(nr, w, {{1000, "L", true}}, monat);
    }

    // Posts every run in Lohnjournal into the accounts. With storno set the runs are reversed, and
    // the case "alle storniert" then finds both sides empty. ASSERT_FALSE only leaves this helper,
    // not the calling test.
    void alleVerbuchen(bool storno = false)
    {
        dao::Recordset j = db().OpenRecordset(QStringLiteral("SELECT * FROM Lohnjournal"), dao::dbOpenDynaset);
        bool fehler = false;
        abrechnung::Verbuchen(m_, j, false, {}, storno, fehler);
        ASSERT_FALSE(fehler);
    }

    // Checks year 2024 without a progress callback; the rate test calls AbrechnungenPruefen itself
    // to vary the year.
    PruefungErgebnis pruefen(int zeitraum) { return AbrechnungenPruefen(db(), 2024, zeitraum); }

    // Clears runs, wage lines and accounts so each table case starts afresh. Personal,
    // Krankenkassen and KKBeitragssätze are left untouched.
    void leeren()
    {
        for (const char* t : {"Lohnzeilen", "Lohnjournal", "Lohnkonto"})
            db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
    }
};

// The period list has twelve months, four quarters and the year entry, 17 entries in all.
TEST(PruefungTexte, ZeitraeumeUndJahr)
{
    const QStringList z = abrechnung::PruefungZeitraeume();
    ASSERT_EQ(z.size(), 17);
    EXPECT_EQ(z[0], QStringLiteral("Januar"));
    EXPECT_EQ(z[12], QStringLiteral("1. Quartal"));
    // PruefungJahr is itself an index into that list.
    EXPECT_EQ(z[abrechnung::PruefungJahr], QStringLiteral("Jahr"));
    EXPECT_EQ(abrechnung::PruefungJahrText(2024), QStringLiteral("Geprüft wird das aktuelle Abrechnungsjahr:  2024"));
}

// A correct month, its quarter and the year pass both checks; the accounts' carried-forward row of
// month 0 never counts; a period without runs says so and still compares the accounts.
TEST_F(PruefungTest, RichtigerMonatQuartalUndJahr)
{
    // Employees 1 and 2 have May runs, and employee 2 also has an April run: May counts 2 runs,
    // the second quarter and the year count 3.
    stimmigerLauf(1);
    stimmigerLauf(2);
    stimmigerLauf(2, 4);
    alleVerbuchen();
    // A month-0 row whose tax of 999 matches no run. The accounts still compare OK for the year,
    // which shows month 0 is left out.
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 0}, {"Lohnsteuer", geld(999)}});

    QList<std::pair<int, int>> fortschritt;
    // The callback records every progress pair reported during the check.
    const PruefungErgebnis mai = AbrechnungenPruefen(db(), 2024, Mai, [&](int p, int v) { fortschritt << std::pair{p, v}; });
    EXPECT_EQ(mai.Einzelabrechnungen, QStringLiteral("Einzelabrechnungen: 2    Status:  OK"));
    EXPECT_EQ(mai.LohnkontenVerbuchung, KontenOK);
    EXPECT_TRUE(fortschritt.contains(std::pair{1, 50}));
    EXPECT_TRUE(fortschritt.contains(std::pair{1, 100}));
    EXPECT_TRUE(fortschritt.contains(std::pair{2, 50}));
    // The last two reports set both values back to 0, first the one tagged 1, then the one tagged
    // 2.
    EXPECT_EQ(fortschritt.mid(fortschritt.size() - 2), (QList<std::pair<int, int>>{{1, 0}, {2, 0}}));

    EXPECT_EQ(pruefen(Quartal2).Einzelabrechnungen, QStringLiteral("Einzelabrechnungen: 3    Status:  OK"));
    EXPECT_EQ(pruefen(Quartal2).LohnkontenVerbuchung, KontenOK);
    EXPECT_EQ(pruefen(abrechnung::PruefungJahr).Einzelabrechnungen, QStringLiteral("Einzelabrechnungen: 3    Status:  OK"));
    EXPECT_EQ(pruefen(abrechnung::PruefungJahr).LohnkontenVerbuchung, KontenOK);

    // January has no runs, so the run line says so, yet the accounts comparison still runs and
    // finds both sides empty.
    const PruefungErgebnis januar = pruefen(Januar);
    EXPECT_EQ(januar.Einzelabrechnungen, QStringLiteral("Einzelabrechnungen: sind keine vorhanden"));
    EXPECT_EQ(januar.LohnkontenVerbuchung, KontenOK);
    // No dialog is shown during any of these checks.
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// Which wage line counts into which sum, and when the run agrees with them.
TEST_F(PruefungTest, ZeilenGegenAbrechnung)
{
    // Each case gives the run's sum fields, its wage lines and the expected outcome. "L" and "S"
    // add into Brutto LSt. "p" adds only when PauschalSchlüssel starts with 2, and "M" only with a
    // Minijob key starting with 2. "l", "F" and "P" with an empty key count nowhere. A deduction
    // "N" lowers Netto Bezüge. SV-liable lines are matched against BruttoSVRechenwert plus EZ SV
    // Brutto. A difference of 0.0001 already fails.
    const struct {
        const char* fall;
        Werte felder;
        std::vector<Zeile> zeilen;
        // In the top-up cases Netto Bezüge 100 plus a top-up of 14 matches the "N" line of 114
        // only when the key's third character is 3. A Minijob key "114" likewise accepts 100 +
        // 18.1 = 118.1.
        bool ok;
    } faelle[] = {
        {"L und S", {{"Brutto LSt", geld(1000)}}, {{600, "L"}, {400, "S"}}, true},
        {"p zählt bei Pauschalschlüssel 2..", {{"Brutto LSt", geld(1050)}, {"PauschalSchlüssel", QStringLiteral("2")}},
         {{1000, "L"}, {50, "p"}}, true},
        {"p ohne 2 zählt nicht mit", {{"Brutto LSt", geld(1050)}, {"PauschalSchlüssel", QStringLiteral("1")}},
         {{1000, "L"}, {50, "p"}}, false},
        {"p ohne 2: nur die L-Zeilen", {{"Brutto LSt", geld(1000)}, {"PauschalSchlüssel", QStringLiteral("1")}},
         {{1000, "L"}, {50, "p"}}, true},
        {"P bei leerem Schlüssel zählt nicht", {{"Brutto LSt", geld(1000)}}, {{1000, "L"}, {50, "P"}}, true},
        {"M bei Minijob-Schlüssel 2..", {{"Brutto LSt", geld(30)}, {"Minijob Pauschalschlüssel", QStringLiteral("200")}},
         {{30, "M"}}, true},
        {"kleines l ist kein Code", {{"Brutto LSt", geld(0)}}, {{1000, "l"}}, true},
        {"F zählt nirgends", {}, {{80, "F"}}, true},
        {"Abzug N senkt die Netto-Summe", {{"Netto Bezüge", geld(-100)}}, {{100, "N", false, false}}, true},
        {"SV-pflichtig und N zählt in beide", {{"BruttoSVRechenwert", geld(200)}, {"Netto Bezüge", geld(200)}},
         {{200, "N", true}}, true},
        {"SV gegen Rechenwert plus EZ SV Brutto",
         {{"BruttoSVRechenwert", geld(1000)}, {"EZ SV Brutto", geld(500)}, {"Brutto LSt", geld(1500)}},
         {{1000, "L", true}, {500, "S", true}}, true},
        {"SV ohne EZ SV Brutto", {{"BruttoSVRechenwert", geld(1000)}, {"Brutto LSt", geld(1500)}},
         {{1000, "L", true}, {500, "S", true}}, false},
        {"Abweichung in der vierten Stelle", {{"Brutto LSt", geld(1000.0001)}}, {{1000, "L"}}, false},
        {"RV-Aufstockung bei drittem Zeichen 3",
         {{"Netto Bezüge", geld(100)}, {"Pauschal Geringfügig", geld(400)}, {"PauschalSchlüssel", QStringLiteral("203")},
          {"Pauschal RV-Aufstockung", geld(14)}},
         {{114, "N"}}, true},
        {"RV-Aufstockung bei drittem Zeichen 5",
         {{"Netto Bezüge", geld(100)}, {"Pauschal Geringfügig", geld(400)}, {"PauschalSchlüssel", QStringLiteral("205")},
          {"Pauschal RV-Aufstockung", geld(14)}},
         {{114, "N"}}, false},
        {"Minijob-Aufstockung bei drittem Zeichen 4",
         {{"Netto Bezüge", geld(100)}, {"Minijob GesamtBrutto", geld(500)},
          {"Minijob Pauschalschlüssel", QStringLiteral("114")}, {"Minijob RVAufstockung", geld(18.1)}},
         {{118.1, "N"}}, true},
    };
    // Every case uses employee 1 in May on emptied tables, so one run is counted.
    for (const auto& f : faelle) {
        leeren();
        lauf(1, f.felder, f.zeilen);
        // A failure names that run: 1 run, employee 1, month 5.
        EXPECT_EQ(pruefen(Mai).Einzelabrechnungen, f.ok ? EinzelOK : einzelFehler(1, 1, 5)) << f.fall;
    }
}

// Only the first faulty run in the order of employee numbers is named.
TEST_F(PruefungTest, ErsteFehlerhafteAbrechnungWirdGenannt)
{
    // The runs are inserted for employees 3, 1, 2. The year check counts 3 runs but names employee
    // 2, the lowest faulty number, not the first inserted.
    lauf(3, {{"Brutto LSt", geld(10)}}, {{1000, "L"}});
    stimmigerLauf(1);
    lauf(2, {{"Brutto LSt", geld(20)}}, {{1000, "L"}});
    const PruefungErgebnis e = pruefen(abrechnung::PruefungJahr);
    EXPECT_EQ(e.Einzelabrechnungen, einzelFehler(3, 2, 5));
    // Nothing is posted: empty on both sides.
    EXPECT_EQ(e.LohnkontenVerbuchung, KontenOK);
}

// Posted runs against the accounts: the raised Pauschal Geringfügig is tolerated only with a
// pension top-up in the accounts; a sum missing on one side is a difference.
TEST_F(PruefungTest, LaeufeGegenLohnkonten)
{
    // A correct run with Pauschal Geringfügig 100 and a pension top-up of 12; posting carries the
    // top-up into the account.
    auto minijobber = [&] {
        stimmigerLauf(1, 5, {{"Pauschal Geringfügig", geld(100)}, {"Pauschal RV-Aufstockung", geld(12)}});
    };
    // Each case builds and posts runs, then compares only the accounts line for May.
    const struct {
        const char* fall;
        std::function<void()> aufbau;
        QString erwartet;
    } faelle[] = {
        {"verbucht und unverändert", [&] { stimmigerLauf(1); alleVerbuchen(); }, KontenOK},
        {"angehobenes Pauschal Geringfügig mit Aufstockung", [&] { minijobber(); alleVerbuchen(); }, KontenOK},
        {"Pauschal Geringfügig weicht ab ohne Aufstockung",
         [&] {
             // Removing the top-up from the account turns the raised Pauschal Geringfügig into a
             // difference.
             minijobber();
             alleVerbuchen();
             db().Execute(QStringLiteral("UPDATE Lohnkonto SET [Pauschal RV-Aufstockung] = 0"));
         },
         KontenFehler},
        {"Lohnkonto geändert",
         [&] {
             stimmigerLauf(1);
             alleVerbuchen();
             // A change of 0.0001 in one account sum is already a difference.
             db().Execute(QStringLiteral("UPDATE Lohnkonto SET Lohnsteuer = Lohnsteuer + 0.0001"));
         },
         KontenFehler},
        {"alle storniert: beide Seiten leer", [&] { stimmigerLauf(1); alleVerbuchen(true); }, KontenOK},
        {"Lohnkonto ohne verbuchte Abrechnung",
         [&] {
             stimmigerLauf(1);
             alleVerbuchen();
             // The account rows remain but no run counts as posted, so the sums exist on the
             // accounts side only.
             db().Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = False"));
         },
         KontenFehler},
        {"verbuchte Abrechnung ohne Lohnkonto",
         [&] {
             stimmigerLauf(1);
             alleVerbuchen();
             // The reverse: posted runs whose account rows are gone.
             db().Execute(QStringLiteral("DELETE FROM Lohnkonto"));
         },
         KontenFehler},
        {"Lohnkonto eines anderen Monats zählt nicht",
         [&] {
             stimmigerLauf(1);
             alleVerbuchen();
             // An account row of employee 2 for month 6 lies outside May and is ignored.
             einfuegen("Lohnkonto", {{"PersonalNr", 2}, {"Jahr", 2024}, {"Monat", 6}, {"Lohnsteuer", geld(5)}});
         },
         KontenOK},
    };
    // The tables are emptied before each setup, so cases do not see each other's runs or accounts.
    for (const auto& f : faelle) {
        leeren();
        f.aufbau();
        EXPECT_EQ(pruefen(Mai).LohnkontenVerbuchung, f.erwartet) << f.fall;
    }
}

// A sum query that fails is named in the line; the accounts' failure counts as a difference.
TEST_F(PruefungTest, FehlerDerSummenabfragen)
{
    stimmigerLauf(1);
    alleVerbuchen();
    // With the column gone from Lohnkonto, the accounts' sum query fails. The error text between
    // the fixed parts is not pinned, and the line ends with the failed status.
    db().Execute(QStringLiteral("ALTER TABLE Lohnkonto DROP COLUMN Kindergeld"));
    const QString konten = pruefen(Mai).LohnkontenVerbuchung;
    EXPECT_TRUE(konten.startsWith(QStringLiteral("Lohnkonten-Verbuchung:  Fehler "))) << konten.toStdString();
    EXPECT_TRUE(konten.endsWith(QStringLiteral(" bei der Summenbildung (Lohnkonten)    Status:  Fehler "))) << konten.toStdString();

    // With Kindergeld also dropped from Lohnjournal, the journal's failure is the one named, and
    // this line ends without a status part.
    db().Execute(QStringLiteral("ALTER TABLE Lohnjournal DROP COLUMN Kindergeld"));
    const QString laeufe = pruefen(Mai).LohnkontenVerbuchung;
    EXPECT_TRUE(laeufe.startsWith(QStringLiteral("Lohnkonten-Verbuchung:  Fehler "))) << laeufe.toStdString();
    EXPECT_TRUE(laeufe.endsWith(QStringLiteral(" bei der Summenbildung (Lohnjournal)"))) << laeufe.toStdString();
}

// Which runs were computed without their fund's rates: the fund's rows by their period (a Von or
// Bis that is no date is open), a fund missing from Krankenkassen, the years in which the pay run
// reads the employee's fund at all, and the levy fund of an employee who owes U1 or U2 (the run's,
// else the client's). Funds below 1 and employees without health insurance are never named. The
// run's line says which of the fund's rates were taken as 0.
TEST_F(PruefungTest, AbrechnungenOhneGueltigeBeitragssaetze)
{
    // Funds 1 to 6 exist in Krankenkassen; fund 9, used below, does not.
    for (int nr = 1; nr <= 6; ++nr)
        kasse(nr);
    // Fund 1 has an open row from 2024 and one covering 2000–2008. Fund 2 has no row at all, fund
    // 3 starts only in June and fund 4 ends in April. Fund 5 has neither Von nor Bis, and fund 6
    // has a text in Von.
    einfuegen("KKBeitragssätze", {{"Nr", 1}, {"Von", QDate(2024, 1, 1)}});
    einfuegen("KKBeitragssätze", {{"Nr", 1}, {"Von", QDate(2000, 1, 1)}, {"Bis", QDate(2008, 12, 31)}});
    einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2024, 6, 1)}});
    einfuegen("KKBeitragssätze", {{"Nr", 4}, {"Von", QDate(2023, 1, 1)}, {"Bis", QDate(2024, 4, 30)}});
    einfuegen("KKBeitragssätze", {{"Nr", 5}});
    einfuegen("KKBeitragssätze", {{"Nr", 6}, {"Von", QStringLiteral("ab Mai")}, {"Bis", QDate(2024, 5, 1)}});
    const QString zusatz2 = QStringLiteral("Krankenkasse: 2 (Kasse 2), Zusatzbeitrag als 0 %");
    const struct {
        const char* fall;
        int jahr;
        const char* schluessel;
        int kasse;
        QVariant umlagenKasse;
        // For example, umlagen 2 sets only Umlage2, and the expected text then says "U2 als 0 %".
        int umlagen;       // the levies the employee owes: 1 U1, 2 U2, 3 both
        int mandantKasse;
        int ohneKasse;     // the employee's fund named, 0 none
        int ohneUmlagen;   // the levy fund named, 0 none
        QString angabe;    // the end of the run's line
    } faelle[] = {
        {"gültige Zeile", 2024, "111", 1, 0, 0, 0, 0, 0, {}},
        {"keine Zeile", 2024, "111", 2, 0, 0, 0, 2, 0, zusatz2},
        {"Zeile erst ab Juni", 2024, "111", 3, 0, 0, 0, 3, 0, QStringLiteral("Krankenkasse: 3 (Kasse 3), Zusatzbeitrag als 0 %")},
        {"Zeile bis April", 2024, "111", 4, 0, 0, 0, 4, 0, QStringLiteral("Krankenkasse: 4 (Kasse 4), Zusatzbeitrag als 0 %")},
        {"ohne Von und Bis", 2024, "111", 5, 0, 0, 0, 0, 0, {}},
        {"Von kein Datum", 2024, "311", 6, 0, 0, 0, 0, 0, {}},
        {"Kasse nicht in Krankenkassen", 2024, "111", 9, 0, 0, 0, 9, 0,
         QStringLiteral("Krankenkasse: 9 (nicht vorhanden), Zusatzbeitrag als 0 %")},
        {"freiwillig versichert ab 2015", 2024, "511", 2, 0, 0, 0, 2, 0, zusatz2},
        {"ohne Krankenversicherung", 2024, "011", 2, 0, 0, 0, 0, 0, {}},
        {"Kasse 0", 2024, "111", 0, 0, 0, 0, 0, 0, {}},
        {"Sätze des Jahres 2009 bis 2014", 2012, "111", 2, 0, 0, 0, 0, 0, {}},
        {"vor 2009 der Satz der Kasse", 2008, "211", 2, 0, 0, 0, 2, 0, QStringLiteral("Krankenkasse: 2 (Kasse 2), Beitragssatz als 0 %")},
        {"vor 2009 mit Zeile", 2008, "111", 1, 0, 0, 0, 0, 0, {}},
        {"vor 2009 freiwillig ohne Satz der Kasse", 2008, "511", 2, 0, 0, 0, 0, 0, {}},
        {"Umlagen bei der Kasse des Mandanten", 2024, "111", 1, 0, 2, 2, 0, 2, QStringLiteral("Umlagen: 2 (Kasse 2), U2 als 0 %")},
        {"Umlagenkasse leer", 2024, "111", 1, QVariant(), 1, 2, 0, 2, QStringLiteral("Umlagen: 2 (Kasse 2), U1 als 0 %")},
        {"Umlagenkasse der Abrechnung", 2024, "111", 1, 3, 3, 1, 0, 3, QStringLiteral("Umlagen: 3 (Kasse 3), U1 und U2 als 0 %")},
        {"Umlagenkasse mit Zeile", 2024, "011", 2, 1, 3, 2, 0, 0, {}},
        {"nicht umlagepflichtig", 2024, "111", 1, 2, 0, 2, 0, 0, {}},
        {"umlagepflichtig ohne Kasse", 2024, "111", 1, 0, 3, 0, 0, 0, {}},
        {"beide Kassen ohne Zeile", 2024, "111", 2, 3, 2, 1, 2, 3, zusatz2 + QStringLiteral("  Umlagen: 3 (Kasse 3), U2 als 0 %")},
    };
    for (const auto& f : faelle) {
        leeren();
        // Decodes the bit mask into U1 and U2 for every employee: 3 sets both.
        db().Execute(QStringLiteral("UPDATE Personal SET Umlage1 = ?, Umlage2 = ?"),
                     dao::Parameter{(f.umlagen & 1) != 0, (f.umlagen & 2) != 0});
        // The client's fund is the levy fund whenever the run's UmlagenKKNr is 0 or empty, as the
        // cases "Umlagen bei der Kasse des Mandanten" and "Umlagenkasse leer" show.
        db().Execute(QStringLiteral("UPDATE Mandanten SET [Krankenkassen-Nr] = ?"), dao::Parameter{f.mandantKasse});
        // A single run of employee 2 in May of the case's year, without wage lines; the key's
        // first character 0 means no health insurance, and no fund is named then.
        einfuegen("Lohnjournal", {{"PersonalNr", 2}, {"Abrechnungsjahr", f.jahr}, {"Abrechnungsmonat", 5}, {"KrankenkassenNr", f.kasse},
                                  {"SV-Interner Schlüssel", QString::fromLatin1(f.schluessel)}, {"UmlagenKKNr", f.umlagenKasse}});
        // The case's year is passed on, since 2008 and 2012 follow other rules. Between 2009 and
        // 2014 fund 2 is never named; before 2009 key 2 uses the fund's own rate.
        const PruefungErgebnis e = AbrechnungenPruefen(db(), f.jahr, Mai);
        // Nothing named means the single run passes with count 1.
        if (f.ohneKasse == 0 && f.ohneUmlagen == 0) {
            EXPECT_TRUE(e.OhneBeitragssatz.empty()) << f.fall;
            EXPECT_EQ(e.Beitragssaetze, QStringLiteral("Krankenkassen-Beitragssätze: 1    Status:  OK")) << f.fall;
            continue;
        }
        // Exactly one run, employee 2 in May, is listed. A fund that is not named shows as 0 in
        // its field.
        ASSERT_EQ(e.OhneBeitragssatz.size(), 1u) << f.fall;
        const abrechnung::LaufOhneBeitragssatz& l = e.OhneBeitragssatz[0];
        EXPECT_EQ(l.personalNr, 2) << f.fall;
        EXPECT_EQ(l.jahr, f.jahr) << f.fall;
        EXPECT_EQ(l.monat, 5) << f.fall;
        EXPECT_EQ(l.krankenkasse, f.ohneKasse) << f.fall;
        EXPECT_EQ(l.umlagenkasse, f.ohneUmlagen) << f.fall;
        // The run's line is "Abrg für Personal-Nr: 2 (Person 2)  Mai <year>  " followed by the
        // case's text. When both funds fail, the two parts are joined by two blanks.
        EXPECT_EQ(e.Beitragssaetze, QStringLiteral("Krankenkassen-Beitragssätze: 1    Status:  Fehler\r"
                                                   "Ohne gültige Beitragssätze der Krankenkasse gerechnet:\r"
                                                   "Abrg für Personal-Nr: 2 (Person 2)  Mai %1  ").arg(f.jahr)
                                        + f.angabe)
            << f.fall;
    }
}

// The result names each run with employee, period and fund, at most twenty of them; the check of the
// other periods and the other two checks are not touched by it.
TEST_F(PruefungTest, TextDerAbrechnungenOhneBeitragssaetze)
{
    // Only fund 1 has rates, so every May run on fund 2 is named.
    kasse(1);
    kasse(2);
    einfuegen("KKBeitragssätze", {{"Nr", 1}, {"Von", QDate(2024, 1, 1)}});
    // Employees 1 to 3 already exist from the fixture's SetUp.
    for (int nr = 4; nr <= 22; ++nr)
        mitarbeiter(nr);
    // Employee 1 owes U1 and gets a comma in its search name, which is shown unchanged in the
    // line.
    db().Execute(QStringLiteral("UPDATE Personal SET Suchname = 'Muster, Max', Umlage1 = True WHERE Nr = 1"));
    // Employee 1's May run points to levy fund 7, which is not in Krankenkassen. Its fund 1 has
    // rates, so only the levy part appears.
    for (int nr = 1; nr <= 22; ++nr)
        stimmigerLauf(nr, 5, {{"KrankenkassenNr", nr == 1 ? 1 : 2}, {"SV-Interner Schlüssel", QStringLiteral("111")},
                              {"UmlagenKKNr", nr == 1 ? 7 : 0}});
    // An April run of employee 1 on fund 1, which the April check finds in order.
    stimmigerLauf(1, 4, {{"KrankenkassenNr", 1}, {"SV-Interner Schlüssel", QStringLiteral("111")}});

    const PruefungErgebnis mai = pruefen(Mai);
    EXPECT_EQ(mai.Einzelabrechnungen, QStringLiteral("Einzelabrechnungen: 22    Status:  OK"));
    EXPECT_EQ(mai.OhneBeitragssatz.size(), 22u);
    QString erwartet = QStringLiteral("Krankenkassen-Beitragssätze: 22    Status:  Fehler\r"
                                      "Ohne gültige Beitragssätze der Krankenkasse gerechnet:\r"
                                      "Abrg für Personal-Nr: 1 (Muster, Max)  Mai 2024  Umlagen: 7 (nicht vorhanden), U1 als 0 %");
    // After employee 1, employees 2 to 20 complete the twenty lines shown.
    for (int nr = 2; nr <= 20; ++nr)
        erwartet += QStringLiteral("\rAbrg für Personal-Nr: %1 (Person %1)  Mai 2024  Krankenkasse: 2 (Kasse 2), Zusatzbeitrag als 0 %").arg(nr);
    // The remaining runs, employees 21 and 22, appear only as a count.
    erwartet += QStringLiteral("\r... und 2 weitere");
    EXPECT_EQ(mai.Beitragssaetze, erwartet);

    // Index 3 is April: only the one April run is checked, and it passes.
    EXPECT_EQ(pruefen(3).Beitragssaetze, QStringLiteral("Krankenkassen-Beitragssätze: 1    Status:  OK"));
    // Without runs the rate line uses its own "no runs" text.
    EXPECT_EQ(pruefen(Januar).Beitragssaetze, QStringLiteral("Krankenkassen-Beitragssätze: sind keine Abrechnungen vorhanden"));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

} // namespace
