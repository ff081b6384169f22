// Wage types: renumbering with the fixed items and wage lines, the delete with its count of users,
// the special-treatment codes and their effects, and the formula aid, whose inserted placeholders the
// pay run evaluates.
#include "abrechnung/MandantFixture.h"
#include "konstanten/JahresKonstanten.h"
#include "stammdaten/Durchschnittswerte.h"
#include "stammdaten/FormelEingabehilfe.h"
#include "stammdaten/Lohnart.h"
#include "stammdaten/Sonderbehandlung.h"

using namespace abrechnungtest;
using namespace stammdaten;

namespace {

TEST(Sonderbehandlung, JederCodeSetztSteuerbehandlungUndArtWieVorgegeben)
{
    // Expected (tax letter, Art) starting from a pay item taxed "L" and from a deduction taxed "S".
    struct Fall {
        int code;
        QString lstVonBezug;
        bool artVonBezug;
        QString lstVonAbzug;
        bool artVonAbzug;
    };
    std::vector<Fall> faelle;
    for (int code = 0; code < AnzahlSonderbehandlungen; ++code) {
        Fall f{code, QStringLiteral("L"), true, QStringLiteral("S"), false};
        // Code 5 forces "N" with Art true on both sides. Codes 9, 18 and 19 force "N" with Art
        // false. Codes 11, 13, 14, 16 and 17 set "F" but keep Art: for example, code 16 turns
        // ("S", false) into ("F", false).
        if (code == 5)
            f = {code, QStringLiteral("N"), true, QStringLiteral("N"), true};
        else if (code == 9 || code == 18 || code == 19)
            f = {code, QStringLiteral("N"), false, QStringLiteral("N"), false};
        else if (code == 11 || code == 13 || code == 14 || code == 16 || code == 17)
            f = {code, QStringLiteral("F"), true, QStringLiteral("F"), false};
        faelle.push_back(f);
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        // Each code is applied to two different starting pairs. This tells a code that keeps a
        // value apart from one that sets it.
        QString lst = QStringLiteral("L");
        bool art = true;
        SonderbehandlungAnwenden(f.code, lst, art);
        EXPECT_EQ(lst, f.lstVonBezug);
        EXPECT_EQ(art, f.artVonBezug);
        lst = QStringLiteral("S");
        art = false;
        SonderbehandlungAnwenden(f.code, lst, art);
        EXPECT_EQ(lst, f.lstVonAbzug);
        EXPECT_EQ(art, f.artVonAbzug);
    }
    // The options are addressed by position: N is option 4, F option 3.
    EXPECT_EQ(SonderbehandlungWirkung(5).lohnsteuerOption, 4);
    EXPECT_EQ(SonderbehandlungWirkung(16).lohnsteuerOption, 3);
    // Lower-case "p" and upper-case "P" map to different options, so the lookup is case-sensitive.
    EXPECT_EQ(LohnsteuerOption(QStringLiteral("p")), 2);
    EXPECT_EQ(LohnsteuerOption(QStringLiteral("P")), 1);
}

TEST(Sonderbehandlung, ListeMitDenSaetzenDesJahres)
{
    // Each rate gets its own value, so every list entry can be checked against the rate it shows.
    konstanten::JahresKonstanten k;
    k.PauschLStGeringfuegig = 2;
    k.PauschLStKurzfristig = 25;
    k.PauschLStLandForst = 5;
    k.PauschSteuerFahrgeld = 15;
    k.PauschSteuerMahlzeiten = 25;
    k.PauschLSt37b = 30;
    k.PauschSteuerJobticket = 25;
    // A fractional rate is shown with a decimal comma, as "2,5 %" in entry 26.
    k.PauschLStKurzfristigAusland = 2.5f;
    const QStringList l = SonderbehandlungsListe(k);
    // There are 31 entries, each "index;text", and the index equals the position in the list.
    ASSERT_EQ(l.size(), 31);
    for (int i = 0; i < l.size(); ++i)
        EXPECT_TRUE(l[i].startsWith(QString::number(i) + QLatin1Char(';'))) << l[i].toStdString();
    EXPECT_EQ(l[0], QStringLiteral("0;Keine"));
    EXPECT_EQ(l[6], QStringLiteral("6;Pauschal-Lohn geringfügig Beschäftigte (2 %)"));
    EXPECT_EQ(l[7], QStringLiteral("7;Pauschal-Lohn kurzfristig Beschäftigte (25 %)"));
    EXPECT_EQ(l[22], QStringLiteral("22;Pauschal-Lohn kurzfristig Beschäftigte (AN) (25 %)"));
    EXPECT_EQ(l[25], QStringLiteral("25;Pauschalsteuer Jobticket (ohne Anrechnung Entfernungspauschale) (25%)"));
    EXPECT_EQ(l[26], QStringLiteral("26;Pauschale Lohnsteuer kurzfristig Ausland-AN  (2,5 %)"));
    EXPECT_EQ(l[30], QStringLiteral("30;Auszahlung Energiepreispauschale 2022 (300 EUR)"));

    // The last tax option text takes its rate from the Minijob parameters.
    k.MinijobParameter.MinijobPauschalLSt = 2;
    EXPECT_EQ(LohnsteuerOptionsTexte(k).last(), QStringLiteral("Minijob Pauschsteuer (2 %)"));
}

TEST(FormelHilfe, QuellenUndEinsetztexte)
{
    // There are 14 rows of "caption;prefix", matching the codes 0 to 13 passed to FormelEinsatz.
    // Row 0 has an empty prefix.
    const QStringList z = FormelQuellenZeilen();
    ASSERT_EQ(z.size(), 14);
    EXPECT_EQ(z.first(), QStringLiteral("ohne;"));
    EXPECT_EQ(z.last(), QStringLiteral("Durchschnitt aus Lohnkonto-Daten;Durchschnitt."));

    // Code 0 inserts nothing. Code 13 needs a field and a month count; without a field it also
    // yields an empty text.
    EXPECT_EQ(FormelEinsatz(0), QString());
    EXPECT_EQ(FormelEinsatz(1), QStringLiteral("{StundenlohnLohngruppe}"));
    EXPECT_EQ(FormelEinsatz(12), QStringLiteral("{ÜberStunden}"));
    EXPECT_EQ(FormelEinsatz(13, QStringLiteral("Gesamt-Brutto"), 3), QStringLiteral("{Durchschnitt.Gesamt-Brutto(3 Monate)}"));
    EXPECT_EQ(FormelEinsatz(13, QString(), 3), QString());

    struct Fall {
        int zeile;
        QString feld;
        int monate;
        bool feldliste, einsetzen;
    };
    // Row 0 enables nothing, and plain placeholder rows enable only inserting. Row 13 always shows
    // the field list but allows inserting only with a field and a month count above 0.
    const Fall faelle[] = {
        {0, {}, 1, false, false},
        {1, {}, 1, false, true},
        {13, {}, 1, true, false},
        {13, QStringLiteral("Netto"), 2, true, true},
        {13, QStringLiteral("Netto"), 0, true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const FormelHilfeFreigabe fr = FormelHilfeFreigeben(f.zeile, f.feld, f.monate);
        EXPECT_EQ(fr.feldliste, f.feldliste);
        EXPECT_EQ(fr.einsetzen, f.einsetzen);
    }

    // Replaces 1 character at position 2: the "X" in "2*X+1". The cursor lands after the inserted
    // text: 2 + 13 characters of "{Stundenlohn}" = 15.
    int cursor = 0;
    EXPECT_EQ(FormelEinsetzen(QStringLiteral("2*X+1"), 2, 1, QStringLiteral("{Stundenlohn}"), &cursor),
              QStringLiteral("2*{Stundenlohn}+1"));
    EXPECT_EQ(cursor, 15);
    // A length of 0 at the end of the text appends, and the cursor pointer may be left out.
    EXPECT_EQ(FormelEinsetzen(QStringLiteral("2*"), 2, 0, QStringLiteral("{SollTage}")), QStringLiteral("2*{SollTage}"));
}

class LohnartTest : public MandantFixture {
protected:
    long anzahl(const QString& sql)
    {
        dao::Recordset rs = db().OpenRecordset(sql);
        return rs.Fields(0).alsLong();
    }
    // Wage types 10 and 11 used by fixed items, fixed deductions and the wage lines of two pay runs.
    void lohnartenMitVerwendern()
    {
        lohnart(10, "L", true);
        lohnart(11, "L", true);
        // Wage type 12 has no users; it is used for the plain delete question.
        lohnart(12, "L", true);
        mitarbeiter(1);
        einfuegen("Festbezug", {{"PersonalNr", 1}, {"Lohnart", 10}});
        einfuegen("Festbezug", {{"PersonalNr", 1}, {"Lohnart", 11}});
        einfuegen("Festabzug", {{"PersonalNr", 1}, {"Lohnart", 10}});
        // Two pay runs, each with wage lines for types 10 and 11. This gives two wage lines per
        // type across the runs.
        for (int monat : {1, 2}) {
            einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", monat}});
            // The run just inserted is taken to be the one with the highest LfdNr, so its wage
            // lines attach to it.
            dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Max(LfdNr) FROM Lohnjournal"));
            const int lfdNr = static_cast<int>(rs.Fields(0).alsLong());
            einfuegen("Lohnzeilen", {{"JournalLfdNr", lfdNr}, {"Lohnart", 10}});
            einfuegen("Lohnzeilen", {{"JournalLfdNr", lfdNr}, {"Lohnart", 11}});
        }
    }
};

TEST_F(LohnartTest, NeueNrNimmtFesteBezuegeAbzuegeUndLohnzeilenMit)
{
    lohnartenMitVerwendern();
    // The answer has blanks around the number and is still taken as 15, so the input is trimmed.
    dialoge_.antworteText(QStringLiteral(" 15 "));
    long neu = 0;
    EXPECT_EQ(LohnartNrAendern(mandant(), 10, &neu), NrAendernErgebnis::Geaendert);
    EXPECT_EQ(neu, 15);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Bitte geben Sie die neue Lohnart-Nr ein.\r\r"
                                                         "Die damit verbundenen Daten werden auf die neue Nr geändert."));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Datensatz-Nr ändern"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnart WHERE Nr = 15")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnart WHERE Nr = 10")), 0);
    // Only rows of type 10 follow. The two wage lines and the fixed item of type 11 stay as they
    // were.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Festbezug WHERE Lohnart = 15")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Festabzug WHERE Lohnart = 15")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnzeilen WHERE Lohnart = 15")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnzeilen WHERE Lohnart = 11")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Festbezug WHERE Lohnart = 11")), 1);

    // To a number that exists: the message, and nothing changes anywhere.
    dialoge_.leeren();
    dialoge_.antworteText(QStringLiteral("12"));
    dialoge_.antworte(dialoge::vbOK);
    // Type 12 exists, so renumbering 11 to it is rejected and both counts below stay unchanged.
    EXPECT_EQ(LohnartNrAendern(mandant(), 11), NrAendernErgebnis::Abgewiesen);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnzeilen WHERE Lohnart = 11")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnart WHERE Nr = 11")), 1);
}

TEST_F(LohnartTest, LoeschenFragtMitDerZahlDerVerwender)
{
    lohnartenMitVerwendern();
    dialoge_.antworte(dialoge::vbNein);
    EXPECT_EQ(LohnartLoeschen(mandant(), 10, QStringLiteral("ZQ-Lohn 27 - Lohnarten")), LoeschErgebnis::Behalten);
    // Type 10 is used by one fixed item, one fixed deduction and two wage lines, one per pay run.
    EXPECT_EQ(dialoge_.gezeigt().back().text,
              QStringLiteral("Der Datensatz wird noch verwendet von:\r1 feste Bezüge\r1 feste Abzüge\r2 Lohnzeilen in Abrechnungen\r\r"
                             "Möchten Sie den Datensatz trotzdem löschen?"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnart WHERE Nr = 10")), 1);

    dialoge_.antworte(dialoge::vbJa);
    // Type 12 has no users, so only the plain question is shown.
    EXPECT_EQ(LohnartLoeschen(mandant(), 12, QStringLiteral("ZQ-Lohn 27 - Lohnarten")), LoeschErgebnis::Geloescht);
    EXPECT_EQ(dialoge_.gezeigt().back().text, QStringLiteral("Möchten Sie den Datensatz löschen?"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnart WHERE Nr = 12")), 0);
}

TEST_F(LohnartTest, DieAbrechnungRechnetWasDieEingabehilfeEinsetzt)
{
    // The average field list offers only the currency and single-precision fields of Lohnkonto.
    const QStringList felder = DurchschnittsFelder(mandant());
    ASSERT_TRUE(felder.contains(QStringLiteral("Gesamt-Brutto")));
    // The list is checked against the table definition in both directions: every offered field is
    // currency or single, and every such column is offered.
    const dao::Fields lk = db().TableDefs()[QStringLiteral("Lohnkonto")].Fields();
    for (const QString& f : felder) {
        const dao::Typ t = lk[f].Type();
        EXPECT_TRUE(t == dao::dbCurrency || t == dao::dbSingle) << f.toStdString();
    }
    for (int i = 0; i < lk.Count(); ++i) {
        if (lk[i].Type() == dao::dbCurrency || lk[i].Type() == dao::dbSingle) {
            EXPECT_TRUE(felder.contains(lk[i].Name())) << lk[i].Name().toStdString();
        }
    }

    // The wage group's values differ from the employee's own (15.5/12.4, 2400/3000, 1.25/1.5).
    // Each placeholder's result therefore shows which source it read.
    einfuegen("Lohngruppe", {{"Nr", 4}, {"Stundenlohn", geld(15.5)}, {"Monatslohn", geld(2400)}, {"Akkordfaktor", 1.25}});
    mitarbeiter(1, {{"Monatslohn", geld(3000)},
                    {"Stundenlohn", geld(12.4)},
                    {"Akkordfaktor", 1.5},
                    {"Lohngruppe Stundenlohn", 4},
                    {"Lohngruppe Monatslohn", 4},
                    {"Lohngruppe Akkordfaktor", 4}});
    // The employee's own February targets (160 hours, 20 days) differ from the general ones saved
    // next (168, 21). The placeholders 7 and 9 must read the employee row, 8 and 10 the general
    // one.
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 2}, {"SollStunden", 160}, {"SollTage", 20}});
    // The general rows as the client window writes them.
    ASSERT_TRUE(DurchschnittswertSpeichern(mandant(), 2024, 2, QStringLiteral("168"), QStringLiteral("21")));
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 2, 5)}, {"Normalstunden", 100.5}, {"Überstunden", 4}});
    // Averaging Gesamt-Brutto over 2 months back from February 2024 reaches January 2024 and
    // December 2023: (1000 + 2000) / 2 = 1500. The window therefore crosses the year boundary.
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 1}, {"Gesamt-Brutto", geld(1000)}});
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2023}, {"Monat", 12}, {"Gesamt-Brutto", geld(2000)}});
    periode(2024, 2, 7);

    struct Fall {
        QString einsatz;
        double faktor;
        std::optional<double> menge;   // the hours placeholders set the quantity
    };
    // For the hours placeholders the number written after them becomes the factor and the hours
    // become the quantity: 100.5 normal hours with factor 2, and 4 overtime hours with factor 3.
    const Fall faelle[] = {
        {FormelEinsatz(1), 15.5, {}},
        {FormelEinsatz(2), 2400, {}},
        {FormelEinsatz(3), 1.25, {}},
        {FormelEinsatz(4), 12.4, {}},
        {FormelEinsatz(5), 3000, {}},
        {FormelEinsatz(6), 1.5, {}},
        {FormelEinsatz(7), 160, {}},
        {FormelEinsatz(8), 168, {}},
        {FormelEinsatz(9), 20, {}},
        {FormelEinsatz(10), 21, {}},
        {FormelEinsatz(11) + QStringLiteral("2"), 2, 100.5},
        {FormelEinsatz(12) + QStringLiteral("3"), 3, 4},
        {FormelEinsatz(13, QStringLiteral("Gesamt-Brutto"), 2), 1500, {}},
    };
    a_.NeuAnlegen(1);
    a_.PersonalDatenLaden(-1);
    a_.Lohnzeilen.assign(1, abrechnung::Lohnzeile{});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.einsatz.toStdString());
        // The same start state for every case: factor 7 must always be replaced, and quantity 1
        // must stay wherever no hours placeholder is used.
        a_.J.SVTage = 30;
        a_.Lohnzeilen[0].Faktor = 7;
        a_.Lohnzeilen[0].Menge = 1;
        a_.FormelBerechnen(FormelEinsetzen(QString(), 0, 0, f.einsatz), 0);
        EXPECT_EQ(a_.Lohnzeilen[0].Faktor, f.faktor);
        EXPECT_EQ(a_.Lohnzeilen[0].Menge, f.menge.value_or(1));
    }
}

} // namespace
