// The period sums of the wage tax return over a small fixture year: January, the 3rd quarter and
// the year against the pay runs summed one by one, the employee count of a quarter, the
// Energiepreispauschale periods, the years the lines change in, and the rounding to cents.
#include "abrechnung/MandantFixture.h"
#include "auswertungen/LStAnmeldung.h"
#include "testhilfe/CurrencyAusgabe.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <map>
#include <set>
#include <vector>

namespace {

using abrechnungtest::geld;
using basis::Currency;

// Shorthand for expected amounts given in euros, such as eur(900) for three Energiepreispauschalen
// of 300 or eur(16.67) for a split share.
Currency eur(double d) { return Currency::ausDouble(d); }

// Each test fills Lohnjournal through MandantFixture and checks LStAnmeldungBerechnen against sums
// built independently: row by row over a recordset, and by the sqlite3 program over the same
// client file.
class LStAnmeldung : public abrechnungtest::MandantFixture {
protected:
    // Pay runs of `jahr`: employees 1..4, each month, with amounts that differ by employee and
    // month (odd cents included); employee 4 leaves after June, employee 5 runs in September only.
    void jahrFuellen(int jahr)
    {
        // Employees 1..5 are created only on the first call, so a second call for another year
        // adds pay runs only; deleting Lohnjournal between cases leaves Personal and this flag as
        // they are.
        if (!mitarbeiterDa_)
            for (int nr = 1; nr <= 5; ++nr)
                mitarbeiter(nr);
        mitarbeiterDa_ = true;
        for (int monat = 1; monat <= 12; ++monat)
            for (int nr = 1; nr <= 5; ++nr) {
                // From these skips the counts the cases expect follow: January has employees 1..4
                // (4), months 7..9 have 1, 2, 3 and 5 (4), months 10..12 have 1..3 (3), and the
                // whole year has 5.
                if ((nr == 4 && monat > 6) || (nr == 5 && monat != 9))
                    continue;
                // For employee 2 in January, b = 200 + 1 + 0.14 = 201.14, so the solidarity
                // surcharge is 10.057 and church tax about 18.2855, which exercises rounding.
                // Flat-rate amounts come only in months 3, 6, 9 and 12, one-off amounts only in
                // November, and Kindergeld only for employee 2.
                const double b = nr * 100 + monat + nr * 0.07;
                einfuegen("Lohnjournal", {{"PersonalNr", nr}, {"Abrechnungsjahr", jahr}, {"Abrechnungsmonat", monat},
                                          {"Lohnsteuer", geld(b)}, {"Solidaritätszuschlag", geld(b / 20)},
                                          {"Kindergeld", geld(nr == 2 ? 154 : 0)}, {"Kirchensteuer", geld(b / 11)},
                                          {"Pauschale LSt", geld(monat % 3 == 0 ? 30.3 : 0)},
                                          {"Pauschale LSt aus Sachzuwendung", geld(monat % 3 == 0 ? 10.1 : 0)},
                                          {"Pauschale KiSt", geld(monat % 3 == 0 ? 2.42 : 0)}, {"Pauschale SolZ", geld(1.66)},
                                          {"EZ LSt", geld(monat == 11 ? 500.55 : 0)}, {"EZ KiSt", geld(monat == 11 ? 45.04 : 0)},
                                          {"EZ SolZ", geld(monat == 11 ? 27.5 : 0)}, {"Kammerbeitrag", geld(0.99)}});
            }
    }

    // Set after the first jahrFuellen and never reset by the tests, so each fixture instance
    // creates its employees once.
    bool mitarbeiterDa_ = false;

    // The same sums by the sqlite3 program over the client file: wage tax, solidarity surcharge,
    // church tax (each with its flat-rate and one-off parts) and the distinct employees.
    QStringList sqlite3Summen(int von, int bis)
    {
        // SQLite's total() gives 0.0 rather than NULL when no row matches, so the output always
        // has four parts. The 4 decimals in printf are for Currency::ausText, and columns with
        // spaces or umlauts need brackets.
        const QString sql = QStringLiteral(
            "SELECT printf('%.4f|%.4f|%.4f|%d', total(Lohnsteuer) + total([Pauschale LSt]) + total([EZ LSt]), "
            "total([Solidaritätszuschlag]) + total([Pauschale SolZ]) + total([EZ SolZ]), "
            "total(Kirchensteuer) + total([Pauschale KiSt]) + total([EZ KiSt]), COUNT(DISTINCT PersonalNr)) "
            "FROM Lohnjournal WHERE Abrechnungsjahr = %1 AND Abrechnungsmonat BETWEEN %2 AND %3;").arg(m_.AbrJahr).arg(von).arg(bis);
        QProcess p;
        // -readonly keeps the external process from writing to the client file the fixture has
        // open.
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-readonly"), m_.MandantDatei, sql});
        // Failures are recorded with EXPECT here because ASSERT cannot return from a non-void
        // function; the caller asserts the part count instead.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // trimmed() drops sqlite3's trailing newline before splitting on '|'.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('|'));
    }

    // The sums computed row by row over every pay run, without the code under test's query.
    struct Erwartet {
        Currency lst, plst, sach, ezlst, kigeld, solz, kist, pkist, kammer;
        // The distinct PersonalNr values; its size is the expected AnzahlAN.
        std::set<long> personen;
    };
    // Filters by year and month range in C++ over every row instead of in SQL, so no query is
    // shared with the code under test.
    Erwartet zeilenweise(int von, int bis)
    {
        Erwartet e;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Lohnjournal"), dao::dbOpenDynaset, dao::dbReadOnly);
        while (!rs.Eof()) {
            const auto c = [&rs](const char* n) { return rs.Fields(QString::fromUtf8(n)).alsCurrency(); };
            const long monat = rs.Fields(QStringLiteral("Abrechnungsmonat")).alsLong();
            // The year comes from m_.AbrJahr, so periode() must be called before this, as each
            // test does.
            if (rs.Fields(QStringLiteral("Abrechnungsjahr")).alsLong() == m_.AbrJahr && monat >= von && monat <= bis) {
                e.lst += c("Lohnsteuer");
                e.plst += c("Pauschale LSt");
                e.sach += c("Pauschale LSt aus Sachzuwendung");
                e.ezlst += c("EZ LSt");
                e.kigeld += c("Kindergeld");
                e.solz += c("Solidaritätszuschlag") + c("Pauschale SolZ") + c("EZ SolZ");
                e.kist += c("Kirchensteuer") + c("Pauschale KiSt") + c("EZ KiSt");
                e.pkist += c("Pauschale KiSt");
                e.kammer += c("Kammerbeitrag");
                e.personen.insert(rs.Fields(QStringLiteral("PersonalNr")).alsLong());
            }
            rs.MoveNext();
        }
        return e;
    }
};

TEST_F(LStAnmeldung, ZeitraeumeGleichDerSummeIhrerLaeufe)
{
    struct Fall {
        // zeitraum is the period code passed in, von and bis the months it must cover (1 covers
        // January, 43 July to September, 44 October to December, 19 the year), and anzahl the
        // expected employee count.
        int jahr, land, zeitraum, von, bis;
        long anzahl;
    };
    // Hessen 2024, Saarland (chamber fee) 2024, Bremen 2006 (before the flat-rate lines).
    const Fall faelle[] = {{2024, 7, 1, 1, 1, 4},  {2024, 7, 43, 7, 9, 4}, {2024, 7, 19, 1, 12, 5},
                           {2024, 12, 44, 10, 12, 3}, {2006, 5, 1, 1, 1, 4}, {2006, 5, 19, 1, 12, 5}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.jahr << " Land " << f.land << " Zeitraum " << f.zeitraum);
        // jahrFuellen only appends, so the previous case's runs are removed first.
        db().Execute(QStringLiteral("DELETE FROM Lohnjournal"), {}, dao::dbFailOnError);
        jahrFuellen(f.jahr);
        // The second filled year must be excluded by the year filter; any leak would change every
        // sum.
        jahrFuellen(f.jahr == 2024 ? 2023 : 2007);   // another year that must not count
        periode(f.jahr, 5, f.land);
        const Erwartet e = zeilenweise(f.von, f.bis);
        const auto s = auswertungen::LStAnmeldungBerechnen(m_, f.zeitraum);
        EXPECT_EQ(s.AnzahlAN, f.anzahl);
        EXPECT_EQ(static_cast<long>(e.personen.size()), f.anzahl);
        const auto& fe = s.Felder;
        // The wage tax field holds normal, flat-rate and one-off wage tax; Kindergeld is
        // subtracted only in Verbleiben.
        EXPECT_EQ(fe[auswertungen::FeldLohnsteuer], e.lst + e.plst + e.ezlst);
        EXPECT_EQ(fe[auswertungen::FeldKindergeld], e.kigeld);
        EXPECT_EQ(fe[auswertungen::FeldVerbleiben], e.lst + e.plst + e.ezlst - e.kigeld);
        EXPECT_EQ(fe[auswertungen::FeldSolZ], e.solz);
        EXPECT_EQ(fe[auswertungen::FeldKirchensteuer], e.kist);
        // Only lands 5 and 12 carry the chamber fee; for land 7 the field must stay zero even
        // though every run has 0.99.
        const bool kammer = f.land == 5 || f.land == 12;
        EXPECT_EQ(fe[auswertungen::FeldKammer], kammer ? e.kammer : Currency());
        // Gesamt is Verbleiben plus surcharge plus church tax plus, where applicable, the chamber
        // fee.
        EXPECT_EQ(fe[auswertungen::FeldGesamt], e.lst + e.plst + e.ezlst - e.kigeld + e.solz + e.kist + (kammer ? e.kammer : Currency()));
        // Stays empty because the call above passes no Energiepreispauschale count.
        EXPECT_TRUE(fe[auswertungen::FeldEnergiepreis].istNull());
        const QStringList sq = sqlite3Summen(f.von, f.bis);
        // ASSERT so that the indexing into sq below cannot go out of range.
        ASSERT_EQ(sq.size(), 4) << sq.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(fe[auswertungen::FeldLohnsteuer], Currency::ausText(sq[0]));
        EXPECT_EQ(fe[auswertungen::FeldSolZ], Currency::ausText(sq[1]));
        EXPECT_EQ(fe[auswertungen::FeldKirchensteuer], Currency::ausText(sq[2]));
        EXPECT_EQ(s.AnzahlAN, sq[3].toLong());
        const auto& z = s.Zeilenwerte;
        const bool ab2007 = f.jahr > 2006;
        EXPECT_EQ(z[18], ab2007 ? e.lst + e.ezlst : e.lst + e.plst + e.ezlst);
        EXPECT_EQ(z[19], e.kigeld);
        EXPECT_EQ(z[21], fe[auswertungen::FeldVerbleiben]);
        EXPECT_EQ(z[22], e.solz);
        EXPECT_EQ(z[30], fe[auswertungen::FeldGesamt]);
        EXPECT_EQ(z[31], ab2007 ? e.plst - e.sach : Currency());
        EXPECT_EQ(z[32], ab2007 ? e.pkist : Currency());
        EXPECT_EQ(z[33], ab2007 ? e.lst + e.ezlst : Currency());
        EXPECT_EQ(z[34], ab2007 ? e.sach : Currency());
        EXPECT_TRUE(z[35].istNull());
        // Employee 2 gets 154 Kindergeld every month, so every 2024 case expects the warning and
        // the 2006 cases do not.
        EXPECT_EQ(s.KindergeldWarnung, f.jahr > 2023 && !e.kigeld.istNull());
    }
}

TEST_F(LStAnmeldung, LeererZeitraumUndUngueltigerCode)
{
    jahrFuellen(2023);
    periode(2024, 5, 7);
    // Code 42 in 2024, while only 2023 has runs, gives zero employees and every line null.
    const auto s = auswertungen::LStAnmeldungBerechnen(m_, 42);
    EXPECT_EQ(s.AnzahlAN, 0);
    for (Currency c : s.Zeilenwerte)
        EXPECT_TRUE(c.istNull());
    EXPECT_FALSE(s.KindergeldWarnung);
    // These codes lie outside 1..12, 19 and 41..44, the range the tool's error message names, and
    // must throw basis::Fehler.
    for (int code : {0, 13, 18, 20, 40, 45})
        EXPECT_THROW(auswertungen::LStAnmeldungBerechnen(m_, code), basis::Fehler) << code;
}

// 300 euros per employee in August, the 3rd quarter and the year of 2022 only; it lowers "Verbleiben".
TEST_F(LStAnmeldung, EnergiepreispauschaleNurInIhrenZeitraeumen)
{
    // 2023 is filled as well, so the 2023 August case has data and still must not get the flat
    // amount.
    jahrFuellen(2022);
    jahrFuellen(2023);
    const struct {
        int jahr, zeitraum;
        bool zaehlt;
    } faelle[] = {{2022, 8, true}, {2022, 43, true}, {2022, 19, true}, {2022, 7, false}, {2022, 42, false}, {2023, 8, false}};
    for (const auto& f : faelle) {
        periode(f.jahr, 5, 7);
        // With the same runs computed once with 0 and once with 3, the difference isolates the
        // flat amount: 3 × 300 = 900.
        const auto ohne = auswertungen::LStAnmeldungBerechnen(m_, f.zeitraum, 0);
        const auto mit = auswertungen::LStAnmeldungBerechnen(m_, f.zeitraum, 3);
        const Currency pauschale = f.zaehlt ? eur(900) : Currency();
        EXPECT_EQ(mit.Felder[auswertungen::FeldEnergiepreis], pauschale) << f.jahr << "/" << f.zeitraum;
        EXPECT_EQ(mit.Zeilenwerte[35], pauschale);
        EXPECT_EQ(mit.Zeilenwerte[21], ohne.Zeilenwerte[21] - pauschale);
        EXPECT_EQ(mit.Zeilenwerte[30], ohne.Zeilenwerte[30] - pauschale);
    }
}

// Church-tax and chamber-fee lines by state and year: each case a few employees with their current
// denomination (and the spouse's) or chamber code, and one pay run each in January.
struct Person {
    // Codes written into Personal's Konfession, Konfession Ehegatte and Kammerbeiträge fields.
    int nr, konfession, konfessionEhegatte, kammer;
};
// A January pay run: church tax, one-off church tax, spouse share, flat-rate church tax and
// chamber fee.
struct Lauf {
    int nr;
    double kist, ezKist, ehegatte, pauschKist, kammer;
};
struct KiStFall {
    const char* name;
    int jahr, land;
    std::vector<Person> personen;
    std::vector<Lauf> laeufe;
    std::map<int, double> zeilen;          // every line 23..29 not named must be 0
    double ohneZeile;
    std::vector<long> ohneZeilePersonen;
};

TEST_F(LStAnmeldung, KirchensteuerUndKammerZeilenJeLandUndJahr)
{
    const KiStFall faelle[] = {
        {"Hessen 2005 pauschal 100 zu 70 %", 2005, 7, {{1, 1, 0, 0}, {2, 2, 0, 0}}, {{1, 10, 0, 0, 60, 0}, {2, 20, 0, 0, 40, 0}},
         {{23, 80}, {24, 50}}, 0, {}},
        {"Hessen 2007: pauschal nur Zeile 32", 2007, 7, {{1, 1, 0, 0}}, {{1, 10, 0, 0, 100, 0}}, {{23, 10}}, 0, {}},
        {"Ehegattenanteil ev/rk", 2024, 7, {{1, 1, 2, 0}}, {{1, 10, 0, 5, 0, 0}}, {{23, 5}, {24, 5}}, 0, {}},
        {"Ehegattenanteil ohne Zeile bleibt", 2024, 2, {{1, 1, 7, 0}}, {{1, 10, 0, 5, 0, 0}}, {{23, 10}}, 0, {}},
        {"sonstige Bezüge zählen mit", 2024, 10, {{1, 4, 0, 0}}, {{1, 10, 2.5, 0, 0, 0}}, {{26, 12.5}}, 0, {}},
        {"Bayern Code 5 ohne Zeile", 2024, 2, {{1, 5, 0, 0}, {2, 3, 0, 0}, {3, 0, 0, 0}},
         {{1, 7.77, 0, 0, 0, 0}, {2, 3, 0, 0, 0, 0}, {3, 1.23, 0, 0, 0, 0}}, {{25, 3}}, 9, {1, 3}},
        {"Saarland Code 4 und Kammer", 2024, 12, {{1, 4, 0, 0}, {2, 1, 0, 0}}, {{1, 4, 0, 0, 0, 1.5}, {2, 6, 0, 0, 0, 2.5}},
         {{23, 6}, {26, 4}, {27, 4}}, 0, {}},
        {"Brandenburg 2010 Code 6", 2010, 4, {{1, 6, 0, 0}}, {{1, 9, 0, 0, 0, 0}}, {{28, 9}}, 0, {}},
        {"Brandenburg 2009 Code 3 ohne Zeile", 2009, 4, {{1, 3, 0, 0}, {2, 2, 0, 0}}, {{1, 9, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0}},
         {{24, 1}}, 9, {1}},
        {"Niedersachsen 2011 ab Zeile 25", 2011, 9, {{1, 1, 0, 0}, {2, 2, 0, 0}}, {{1, 3, 0, 0, 0, 0}, {2, 4, 0, 0, 0, 0}},
         {{25, 3}, {26, 4}}, 0, {}},
        {"Niedersachsen 2012 ab Zeile 23", 2012, 9, {{1, 1, 0, 0}, {2, 3, 0, 0}}, {{1, 3, 0, 0, 0, 0}, {2, 4, 0, 0, 0, 0}},
         {{23, 3}, {25, 4}}, 0, {}},
        {"Bremen 2001 Kammer nach Code", 2001, 5, {{1, 0, 0, 2}, {2, 0, 0, 3}, {3, 0, 0, 1}},
         {{1, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}, {3, 0, 0, 0, 0, 4}}, {{27, 2}, {28, 3}}, 0, {}},
        {"Bremen 2001 Kammer 0", 2001, 5, {{1, 0, 0, 2}}, {{1, 0, 0, 0, 0, 0}}, {}, 0, {}},
        {"Bremen 2002 eine Kammerzeile", 2002, 5, {{1, 1, 0, 2}, {2, 0, 0, 3}}, {{1, 5, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}},
         {{23, 5}, {27, 5}}, 0, {}},
        {"Nordrhein-Westfalen ohne Kammer", 2024, 10, {{1, 1, 0, 2}}, {{1, 5, 0, 0, 0, 2}}, {{23, 5}}, 0, {}},
    };
    for (const KiStFall& f : faelle) {
        SCOPED_TRACE(f.name);
        db().Execute(QStringLiteral("DELETE FROM Lohnjournal"), {}, dao::dbFailOnError);
        // Personal is cleared too, because each case creates its own employees with its own codes.
        db().Execute(QStringLiteral("DELETE FROM Personal"), {}, dao::dbFailOnError);
        for (const Person& p : f.personen)
            mitarbeiter(p.nr, {{"Konfession", p.konfession}, {"Konfession Ehegatte", p.konfessionEhegatte}, {"Kammerbeiträge", p.kammer}});
        for (const Lauf& l : f.laeufe)
            einfuegen("Lohnjournal", {{"PersonalNr", l.nr}, {"Abrechnungsjahr", f.jahr}, {"Abrechnungsmonat", 1},
                                      {"Kirchensteuer", geld(l.kist)}, {"EZ KiSt", geld(l.ezKist)}, {"KiSt Ehegattenanteil", geld(l.ehegatte)},
                                      {"Pauschale KiSt", geld(l.pauschKist)}, {"Kammerbeitrag", geld(l.kammer)}});
        periode(f.jahr, 1, f.land);
        // January (code 1), no Energiepreispauschale, and 70 as the evangelical share used for
        // splitting the flat-rate church tax.
        const auto s = auswertungen::LStAnmeldungBerechnen(m_, 1, 0, 70.0f);
        for (int z = 23; z <= 29; ++z) {
            const auto it = f.zeilen.find(z);
            EXPECT_EQ(s.Zeilenwerte[z], eur(it == f.zeilen.end() ? 0 : it->second)) << "Zeile " << z;
        }
        EXPECT_EQ(s.KiStOhneZeile.Betrag, eur(f.ohneZeile));
        EXPECT_EQ(std::vector<long>(s.KiStOhneZeile.PersonalNr.begin(), s.KiStOhneZeile.PersonalNr.end()), f.ohneZeilePersonen);
        // leer() must agree with whether any employee is listed.
        EXPECT_EQ(s.KiStOhneZeile.leer(), f.ohneZeilePersonen.empty());
        // The church tax field is never split: everything withheld is in it.
        Currency kist;
        for (const Lauf& l : f.laeufe)
            kist += eur(l.kist + l.ezKist + l.pauschKist);
        EXPECT_EQ(s.Felder[auswertungen::FeldKirchensteuer], kist);
    }
    // The computation shows no dialog; the warning exists only as text from
    // LStAKirchensteuerWarnung.
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// Up to 2006 the flat-rate church tax is split by the evangelical share, rounded once to the cent:
// 33.33 % of 50.03 = 16.674999 is 16.67, the rest 33.36.
TEST_F(LStAnmeldung, PauschaleKirchensteuerEinmalAufDenCentGeteilt)
{
    mitarbeiter(1);
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2005}, {"Abrechnungsmonat", 1}, {"Pauschale KiSt", geld(50.03)}});
    periode(2005, 1, 7);
    const auto s = auswertungen::LStAnmeldungBerechnen(m_, 1, 0, 33.33f);
    EXPECT_EQ(s.Zeilenwerte[23], eur(16.67));
    EXPECT_EQ(s.Zeilenwerte[24], eur(33.36));
}

// The warning names amount, runs and employees, and asks whether to go on.
TEST(LStAnmeldungWarnungen, KirchensteuerOhneZeileUndKindergeld)
{
    auswertungen::LStAKirchensteuerOhneZeile o;
    // An empty record gives an empty text, which means no warning.
    EXPECT_EQ(auswertungen::LStAKirchensteuerWarnung(o), QString());
    o.Betrag = eur(11);
    o.Laeufe = 3;
    o.PersonalNr = {1, 3, 9};
    EXPECT_EQ(auswertungen::LStAKirchensteuerWarnung(o),
              QStringLiteral("Achtung! Kirchensteuer von 11,00 EUR aus 3 Abrechnung(en) gehört zu keiner Konfession,\r"
                             "für die das Formular dieses Bundeslandes eine Zeile hat (Konfession fehlt oder ist unbekannt).\r"
                             "Sie ist in der Kirchensteuer enthalten, aber in keiner Kennzahl angemeldet.\r\r"
                             "Personal-Nr.: 1, 3, 9\r\rBitte prüfen Sie die Konfession dieser Mitarbeiter.\r"
                             "Soll die Anmeldung trotzdem erstellt werden?"));
    o.PersonalNr.clear();
    for (long nr = 1; nr <= 25; ++nr)
        o.PersonalNr << nr;
    // With 25 numbers the list stops after 20 and ends with "...".
    EXPECT_TRUE(auswertungen::LStAKirchensteuerWarnung(o).contains(QStringLiteral("19, 20, ...\r")));
    EXPECT_EQ(auswertungen::LStAKindergeldWarnung(),
              QStringLiteral("Achtung! Ab 2024 ist eine Kindergeldzahlung nicht mehr möglich.\rSie sollten die Abrechnungen darauf prüfen\r"
                             "und die Kindergeldzahlungen entfernen."));
}

// The command-line tool on the fixture client: the form of January 2024 into a PDF, bad arguments,
// and the hand-over without the ELSTER settings.
TEST_F(LStAnmeldung, WerkzeugDrucktUndMeldetFehler)
{
    jahrFuellen(2024);
    periode(2024, 1, 7);
    // Empties the ELSTER land so the --elster call below fails with its message.
    m_.EinstellungSchreiben(QStringLiteral("ElsterBundesland"), QString());
    const QString werkzeug = QCoreApplication::applicationDirPath() + QStringLiteral("/lohnsteueranmeldung");
    const auto lauf = [&](const QStringList& argumente, QString* ausgabe) {
        QProcess p;
        // Merges stderr into stdout so error messages appear in the same text.
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child's settings go to the test folder instead of the user's configuration, and the
        // session bus variable is removed from its environment.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner() + QStringLiteral("/xdg"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        p.setProcessEnvironment(env);
        p.start(werkzeug, argumente);
        EXPECT_TRUE(p.waitForFinished(120000));
        *ausgabe = QString::fromUtf8(p.readAll());
        // A crash returns -1, which no expected exit code matches.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString pdf = ordner() + QStringLiteral("/lsta.pdf");
    QString text;
    // Arguments: data path, client, year, period, output file.
    ASSERT_EQ(lauf({m_.DatenPfad, QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("01"), pdf}, &text), 0) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lohnsteuer-Anmeldung Januar 2024: 1 Seite(n)"))) << text.toStdString();
    QProcess p;
    // pdftotext writes the PDF's text to stdout ("-"), keeping the layout so the amount appears as
    // printed.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString inhalt = QString::fromUtf8(p.readAllStandardOutput());
    // January: the wage tax of employees 1 to 4 (101.07 + 201.14 + 301.21 + 401.28) under Kennzahl 42.
    EXPECT_TRUE(inhalt.contains(QStringLiteral("1.004,70"))) << inhalt.toStdString();
    // A monthly run stores "m" as the period kind for 2024; after the quarter call below it is
    // "q", though that call fails.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("DLSLohnsteuerAnmeldungZeitraum2024")), QStringLiteral("m"));

    // Each bad call exits with 1: period 13, client 2, year 1998, and --elster without a land.
    EXPECT_EQ(lauf({m_.DatenPfad, QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("13"), pdf}, &text), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Der Zeitraum 13 ist ungültig (01 bis 12, 41 bis 44 oder 19)."))) << text.toStdString();
    EXPECT_EQ(lauf({m_.DatenPfad, QStringLiteral("2"), QStringLiteral("2024"), QStringLiteral("01"), pdf}, &text), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Der Mandant 2 ist in"))) << text.toStdString();
    EXPECT_EQ(lauf({m_.DatenPfad, QStringLiteral("1"), QStringLiteral("1998"), QStringLiteral("19"), pdf}, &text), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("erst ab 1999 enthalten"))) << text.toStdString();
    EXPECT_EQ(lauf({m_.DatenPfad, QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("43"), QStringLiteral("--elster")}, &text), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Die Auswahl Bundesland fehlt noch!"))) << text.toStdString();
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("DLSLohnsteuerAnmeldungZeitraum2024")), QStringLiteral("q"));
}

TEST(LStAnmeldungCentRunden, HalbeCentVonNullWeg)
{
    const struct {
        // Raw values have 100 units per cent: 12350 is 1.2350, rounding to 124 cents; 12349 rounds
        // to 123; -50 gives -1, and 99999950 gives 1000000.
        std::int64_t roh, erwartetCent;
    } faelle[] = {{0, 0},        {12345, 123},   {12350, 124},     {12349, 123},   {-12350, -124},
                  {-12349, -123}, {-50, -1},     {50, 1},          {49, 0},        {-49, 0},
                  {1000000, 10000}, {99999950, 1000000}};
    for (const auto& f : faelle)
        EXPECT_EQ(auswertungen::CentRunden(Currency::ausRoh(f.roh)), Currency::ausCent(f.erwartetCent)) << f.roh;
}

} // namespace
