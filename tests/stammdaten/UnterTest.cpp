// The employee's sub-tables: yearly values and averages loaded and saved, the rows of the bound grids
// with their defaults, the count of interruptions and the stored column widths.
#include "StammFixture.h"

#include "stammdaten/Unter.h"

using namespace stammtest;
using namespace stammdaten;

namespace {

// Each test adds its own employees and rows, since the fixture itself creates none.
class UnterTest : public StammFixture {};

TEST_F(UnterTest, JahreswerteHinUndZurueck)
{
    mitarbeiter(3);
    // Before any save there is no row for the year, and this yields nullopt rather than zero
    // values.
    EXPECT_EQ(JahreswerteLaden(m_, 3, 2024), std::nullopt);

    Jahreswerte w;
    w.urlaubsanspruch = 30;
    w.resturlaubVorjahr = 5;
    w.urlaubGenommen = 12.5f;
    w.urlaubRest = 99;   // saved as shown, not read back
    w.kennbuchstabeS = true;
    w.kennbuchstabeM = true;
    w.kennbuchstabeFR = QStringLiteral("FR2");
    ASSERT_TRUE(JahreswerteSpeichern(m_, 3, 2024, w));
    // The remaining leave is stored exactly as passed in, 99.
    EXPECT_EQ(wert(QStringLiteral("SELECT [Urlaub Rest] FROM Jahreswerte WHERE PersonalNr = 3")).toDouble(), 99.0);
    // An empty interruption count is stored as Null and shown as 0.
    EXPECT_TRUE(wert(QStringLiteral("SELECT [Anzahl Unterbrechungen] FROM Jahreswerte WHERE PersonalNr = 3")).isNull());

    const auto geladen = JahreswerteLaden(m_, 3, 2024);
    ASSERT_TRUE(geladen);
    Jahreswerte erwartet = w;
    // On loading, the remaining leave is computed rather than read: 30 entitlement + 5 carried
    // over − 12.5 taken = 22.5.
    erwartet.urlaubRest = 22.5f;
    // The Null interruption count comes back as 0.
    erwartet.unterbrechungen = 0;
    EXPECT_EQ(*geladen, erwartet);
    // Rows are per year, so 2023 finds nothing.
    EXPECT_EQ(JahreswerteLaden(m_, 3, 2023), std::nullopt);

    // A second save edits the row of the year.
    w.unterbrechungen = 2;
    // Saving again for the same employee and year updates the existing row, so the count stays 1.
    ASSERT_TRUE(JahreswerteSpeichern(m_, 3, 2024, w));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Jahreswerte WHERE PersonalNr = 3")), 1);
    EXPECT_EQ(JahreswerteLaden(m_, 3, 2024)->unterbrechungen, 2);
}

// A failed save returns false, shows one error message and leaves no partial row.
TEST_F(UnterTest, JahreswerteFehlerWirdGemeldet)
{
    mitarbeiter(3);
    Jahreswerte w;
    // The save is meant to fail here.
    w.kennbuchstabeFR = QStringLiteral("FR12");   // longer than its field
    // The fixture's dialog stub needs one queued answer for the error message the save shows.
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(JahreswerteSpeichern(m_, 3, 2024, w));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Zusatz-Jahreswerte!\r\rNr: ")));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Jahreswerte")), 0);
}

TEST_F(UnterTest, DurchschnittJeMonat)
{
    mitarbeiter(3);
    // This row for PersonalNr -1 is the general row for all employees in February 2024.
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", -1}, {"Jahr", 2024}, {"Monat", 2}, {"SollStunden", 170.0f}});
    auto w = PersonalDurchschnittLaden(m_, 3, 2024);
    // Index 1 is February. Employee 3 gets 0, not the 170 from the general row.
    EXPECT_EQ(w[1].sollStunden, 0.0);

    // An empty string is accepted as the target days. The next save for the same month then
    // updates this row instead of adding one.
    ASSERT_TRUE(PersonalDurchschnittSpeichern(m_, 3, 2024, 2, 151.5, QStringLiteral(""), 20));
    ASSERT_TRUE(PersonalDurchschnittSpeichern(m_, 3, 2024, 2, 152.25, 19.5, 20));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM DurchschnittsSollwerte WHERE PersonalNr = 3")), 1);
    w = PersonalDurchschnittLaden(m_, 3, 2024);
    EXPECT_EQ(w[1].sollStunden, 152.25);
    EXPECT_EQ(w[1].sollTage, 19.5);
    EXPECT_EQ(w[1].svTage, 20);
    // January has no row and reads as 0.
    EXPECT_EQ(w[0].svTage, 0);
    // The general row of all employees is another row.
    EXPECT_EQ(wert(QStringLiteral("SELECT SollStunden FROM DurchschnittsSollwerte WHERE PersonalNr = -1")).toDouble(), 170.0);
}

TEST_F(UnterTest, ZeilenBekommenSchluesselUndVorgaben)
{
    // A wage type 100 must exist for the fixed-pay row that is saved below.
    lohnart(100, "L", true);
    mitarbeiter(3);
    // Unfallversicherung rows without an operator number take this one from the client.
    m_.BetriebsNrUVTraeger = QStringLiteral("12345678");
    struct Fall {
        Untertabelle t;
        const char* tabelle;
    };
    for (const Fall& f : {Fall{Untertabelle::Festbezug, "Festbezug"}, Fall{Untertabelle::Fehlzeiten, "Fehlzeiten"},
                          Fall{Untertabelle::Stunden, "Stunden"}, Fall{Untertabelle::Unfallversicherung, "Unfallversicherung"}}) {
        SCOPED_TRACE(f.tabelle);
        // Each sub-table is opened through the same source text the window uses, for employee 3 in
        // May 2024.
        dao::Recordset rs = personal(UntertabelleQuelle(f.t, 3, 2024, 5));
        rs.AddNew();
        if (f.t == Untertabelle::Festbezug) {
            rs["Lohnart"] = 100;
            rs["Zeitraum"] = QStringLiteral("   ");
        }
        // The Stunden source filters by year and month, so the date must be in May 2024 or Requery
        // would not find the row.
        if (f.t == Untertabelle::Stunden)
            rs["Datum"] = QDate(2024, 5, 6);
        // The save fills in PersonalNr 3 itself; none was set on the new row.
        const ZeileGespeichert e = UntertabelleZeileSpeichern(m_, f.t, rs, 3);
        EXPECT_TRUE(e.gespeichert);
        // Only an Unfallversicherung row reports that the yearly values changed.
        EXPECT_EQ(e.jahreswerteGeaendert, f.t == Untertabelle::Unfallversicherung);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM [%1] WHERE PersonalNr = 3").arg(QString::fromUtf8(f.tabelle))), 1);
        // After Requery the row must still match the source's filter.
        rs.Requery();
        EXPECT_EQ(rs.RecordCount(), 1);
    }
    EXPECT_EQ(wert(QStringLiteral("SELECT Zeitraum FROM Festbezug")).toString(), QStringLiteral("NNNNNNNNNNNN"));
    // The saved Unfallversicherung row was given 2024 as its year.
    EXPECT_EQ(wert(QStringLiteral("SELECT Jahr FROM Unfallversicherung")).toInt(), 2024);
    EXPECT_EQ(wert(QStringLiteral("SELECT BetriebsNrUnfallversicherungsträger FROM Unfallversicherung")).toString(),
              QStringLiteral("12345678"));
    // The fixed item is shown with the name of its wage type.
    dao::Recordset fb = personal(UntertabelleQuelle(Untertabelle::Festbezug, 3, 2024, 5));
    // The source gives each fixed-pay row the Bezeichnung column, filled from wage type 100.
    EXPECT_EQ(fb["Bezeichnung"].alsText(), QStringLiteral("Lohnart 100"));

    // A row that has its own operator number and month mask keeps them.
    dao::Recordset uv = personal(UntertabelleQuelle(Untertabelle::Unfallversicherung, 3, 2024, 5));
    uv.AddNew();
    // A number set on the row itself is kept instead of the client's default.
    uv["BetriebsNrUnfallversicherungsträger"] = QStringLiteral("87654321");
    EXPECT_TRUE(UntertabelleZeileSpeichern(m_, Untertabelle::Unfallversicherung, uv, 3).gespeichert);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Unfallversicherung WHERE BetriebsNrUnfallversicherungsträger = '87654321'")), 1);
}

// Only employee 3's rows with Unterbrechung true are counted. Of his two such rows, one ends in
// 2024 and one runs from 2023 into 2025, and the expected count is 1.
TEST_F(UnterTest, GespeicherteFehlzeitZaehltDieUnterbrechungen)
{
    mitarbeiter(3);
    einfuegen("Fehlzeiten", {{"PersonalNr", 3}, {"Von", QDate(2023, 12, 20)}, {"Bis", QDate(2024, 1, 10)}, {"Unterbrechung", true}});
    einfuegen("Fehlzeiten", {{"PersonalNr", 3}, {"Von", QDate(2023, 12, 1)}, {"Bis", QDate(2025, 1, 10)}, {"Unterbrechung", true}});
    einfuegen("Fehlzeiten", {{"PersonalNr", 3}, {"Von", QDate(2024, 5, 1)}, {"Bis", QDate(2024, 5, 3)}, {"Unterbrechung", false}});
    einfuegen("Fehlzeiten", {{"PersonalNr", 4}, {"Von", QDate(2024, 5, 1)}, {"Unterbrechung", true}});
    EXPECT_EQ(UnterbrechungenZaehlen(db(), 3, 2024), 1);

    dao::Recordset rs = personal(UntertabelleQuelle(Untertabelle::Fehlzeiten, 3, 2024, 5));
    rs.AddNew();
    rs["Von"] = QDate(2024, 11, 28);
    rs["Bis"] = QDate(2025, 1, 3);
    rs["Unterbrechung"] = true;
    // The new row starts in 2024, and the count that comes back with the save rises to 2.
    const ZeileGespeichert e = UntertabelleZeileSpeichern(m_, Untertabelle::Fehlzeiten, rs, 3);
    ASSERT_TRUE(e.gespeichert);
    EXPECT_EQ(e.unterbrechungen, 2);
}

// The database refuses the 256-character remark. The save returns false and shows one message
// titled "Personaldaten", and no row is written.
TEST_F(UnterTest, ZeileDieDieDatenbankAbweistWirdGemeldet)
{
    mitarbeiter(3);
    dao::Recordset rs = personal(UntertabelleQuelle(Untertabelle::Stunden, 3, 2024, 5));
    rs.AddNew();
    rs["Bemerkung"] = QString(256, QLatin1Char('x'));
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(UntertabelleZeileSpeichern(m_, Untertabelle::Stunden, rs, 3).gespeichert);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Daten!\rNr: ")));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Personaldaten"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden")), 0);
}

// The source texts are compared literally. Stunden is filtered by year and month, Fehlzeiten only
// by employee, newest first, and Unfallversicherung by year; employee 0 is also accepted.
TEST(Untertabellen, QuellenUndTitel)
{
    EXPECT_EQ(UntertabelleQuelle(Untertabelle::Stunden, 7, 2024, 3),
              QStringLiteral("SELECT * FROM Stunden WHERE PersonalNr = 7 AND Year(Datum) = 2024 AND Month(Datum) = 3 ORDER BY PersonalNr, Datum"));
    EXPECT_EQ(UntertabelleQuelle(Untertabelle::Fehlzeiten, 7, 2024, 3),
              QStringLiteral("SELECT * FROM Fehlzeiten WHERE PersonalNr = 7 ORDER BY Von DESC"));
    EXPECT_EQ(UntertabelleQuelle(Untertabelle::Unfallversicherung, 0, 2024, 3),
              QStringLiteral("SELECT * FROM Unfallversicherung WHERE PersonalNr = 0 AND Jahr = 2024 ORDER BY PersonalNr, LfdNr"));
    EXPECT_EQ(UntertabelleTitel(Untertabelle::Durchschnitt, 2024), QStringLiteral("Durchschnittswerte für das Jahr: 2024"));
    EXPECT_EQ(UntertabelleTitel(Untertabelle::Unfallversicherung, 2024),
              QStringLiteral("Unfallversicherung (Berufsgenossenschaft) für das Jahr: 2024"));
}

TEST(Untertabellen, JahresgebundeneKennbuchstaben)
{
    struct Fall {
        int jahr;
        bool v, m, fr, e;
    };
    // Among the years checked, V is shown only in 2008, M from 2014, and FR from 2017. E is shown
    // in 2022 but not in 2024.
    for (const Fall& f : {Fall{2008, true, false, false, false}, Fall{2009, false, false, false, false},
                          Fall{2014, false, true, false, false}, Fall{2017, false, true, true, false},
                          Fall{2022, false, true, true, true}, Fall{2024, false, true, true, false}}) {
        SCOPED_TRACE(f.jahr);
        const JahreswerteAnzeige a = JahreswerteBeschriftung(f.jahr);
        EXPECT_EQ((std::array<bool, 4>{a.vSichtbar, a.mSichtbar, a.frSichtbar, a.eSichtbar}), (std::array<bool, 4>{f.v, f.m, f.fr, f.e}));
    }
    // The labels carry the year passed in.
    const JahreswerteAnzeige a = JahreswerteBeschriftung(2024);
    EXPECT_EQ(a.kennbuchstabeS, QStringLiteral("Kennbuchstabe S im Jahr: 2024"));
    EXPECT_EQ(a.unterbrechungen, QStringLiteral("Anzahl Unterbrechungen im Jahr: 2024"));
    EXPECT_EQ(a.kennbuchstabeFR, QStringLiteral("Kennbuchstabe FR im Jahr: 2024"));
}

TEST(Untertabellen, GespeicherteSpaltenbreiten)
{
    // Pieces are split at ';'. A decimal comma is read and the value truncated, so "800,5" becomes
    // 800. Empty pieces become 0, which gives four entries here.
    EXPECT_EQ(SpaltenbreitenLesen(QStringLiteral("1200;800,5;;")), (std::vector<int>{1200, 800, 0, 0}));
    // A decimal point is read too, and "1200.5" becomes 1200. The non-number "x" becomes 0.
    EXPECT_EQ(SpaltenbreitenLesen(QStringLiteral("1200.5;x;")), (std::vector<int>{1200, 0, 0}));
    // An empty text gives no entries, not a single 0.
    EXPECT_TRUE(SpaltenbreitenLesen(QString()).empty());
    // Widths are written with a decimal comma, each one followed by ';'.
    EXPECT_EQ(SpaltenbreitenSchreiben({1200, 800.5f}), QStringLiteral("1200;800,5;"));
    // The table is looked up and returned by reference. For Festabzug it has divisor 9 and six
    // column factors.
    const SpaltenAnteile& a = UntertabelleSpaltenAnteile(Untertabelle::Festabzug);
    EXPECT_EQ(a.teiler, 9);
    ASSERT_EQ(a.faktoren.size(), 6u);
    EXPECT_EQ(a.faktoren[1], (std::pair<QString, double>{QStringLiteral("Bezeichnung"), 1.1}));
}

} // namespace
