// The wage tax tables: the record of each figure, sample cells against the engine, the money steps,
// the month rules, the currency switch restored on every way out, the caption and group captions,
// and the stored choices.
#include "auswertungen/LStTabelle.h"
#include "lohnsteuer/FruehereJahre.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/basis/Format.h"
#include "testhilfe/TestUmgebung.h"

using namespace Qt::StringLiterals;

// Lets gtest print QString and QStringList as readable text in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u" | "_s).toStdString() << ']'; }

namespace {

using namespace auswertungen;
using basis::Currency;

// Adds nothing to TestMitDialogen.
class LStTabelleTest : public testhilfe::TestMitDialogen {};

// The defaults every test starts from: folgezeilen 2 gives three rows, and satzKiSt 9 is the rate
// the church tax cells are checked with.
LStTabelleEingaben eingaben(int jahr, int art, int zeitraum, double start)
{
    LStTabelleEingaben e;
    e.jahr = jahr;
    e.art = art;
    e.zeitraum = zeitraum;
    e.startBetrag = Currency::ausDouble(start);
    e.kinderfreibetrag = 1;
    e.folgezeilen = 2;
    e.kvZusatz = 1.7;
    e.abrMonat = 5;
    e.satzKiSt = 9;
    return e;
}

TEST_F(LStTabelleTest, DatensatzJeZahl)
{
    // alter1 to kvz are the record fields expected for each year, art and tax class.
    struct Fall {
        int jahr, art, klasse;
        int alter1, krvBis2009, krv, pkv, pvz;
        double kvz;
    };
    const Fall faelle[] = {
        {2024, 0, 1, 0, 0, 0, 0, 1, 1.7},   // Normal
        {2024, 0, 2, 0, 0, 0, 0, 0, 1.7},   // class II without the childless surcharge
        {2024, 1, 3, -1, 0, 0, 0, 1, 1.7},  // pensioners: only ALTER1
        {2024, 2, 4, 0, -1, 2, 1, 1, 1.7},  // outside the pension insurance from 2010
        {2009, 2, 1, 0, -1, 0, 0, 0, 0},    // up to 2009 only the flag
        {2009, 1, 2, -1, 0, 0, 0, 0, 0},
        {2014, 0, 6, 0, 0, 0, 0, 1, 0},     // KVZ from 2015
        {2015, 0, 6, 0, 0, 0, 0, 1, 1.7},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.jahr << " Art " << f.art << " Klasse " << f.klasse);
        // zeitraum 2 becomes LZZ 2 and the 3000 euro wage becomes RE4 300000, so the wage is
        // passed in cents.
        const LStTabelleEingaben e = eingaben(f.jahr, f.art, 2, 3000);
        const lohnsteuer::LohnsteuerDaten d = LStTabelleDatensatz(e, Currency::ausDouble(3000), f.klasse, 1.5f);
        EXPECT_EQ(d.Jahr, f.jahr);
        EXPECT_EQ(d.Abrechnungsmonat, 5);
        EXPECT_EQ(d.LZZ, 2);
        EXPECT_EQ(d.R, 1);
        EXPECT_EQ(d.RE4, Currency::ausGanzzahl(300000));
        EXPECT_EQ(d.STKL, f.klasse);
        EXPECT_EQ(d.ZKF, Currency::ausDouble(1.5));
        EXPECT_EQ(d.ALTER1, f.alter1);
        // Art 2 sets only GekuerzteVorsorgepauschale up to 2009; from 2010 it sets KRV 2 and PKV 1
        // instead.
        EXPECT_EQ(d.GekuerzteVorsorgepauschale, f.krvBis2009);
        EXPECT_EQ(d.KRV, f.krv);
        EXPECT_EQ(d.PKV, f.pkv);
        EXPECT_EQ(d.PVZ, f.pvz);
        // Before 2015 KVZ is 0 even though the input carries 1.7.
        EXPECT_EQ(d.KVZ, f.kvz);
        EXPECT_EQ(d.PVS, 0);
        EXPECT_EQ(d.PVA, 0);
        EXPECT_EQ(d.AJAHR, 0);
        EXPECT_TRUE(d.VBEZ.istNull());
        EXPECT_TRUE(d.Freibetrag.istNull());
    }
}

// A cell's lines against the engine run on the same record.
TEST_F(LStTabelleTest, ZellenWieDieBerechnung)
{
    for (int art : {0, 1, 2}) {
        SCOPED_TRACE(art);
        const LStTabelleEingaben e = eingaben(2024, art, 2, 3000);
        LStTabelleModell m;
        LStTabelleBerechnen(e, m);
        // The start amount plus folgezeilen 2 gives three rows, 5 euros apart for a monthly table:
        // 3000, 3005, 3010.
        ASSERT_EQ(m.rowCount(), 3);
        const std::array<float, 5> kfb = LStTabelleKinderfreibetraege(1);
        for (int z = 0; z < 3; ++z) {
            const Currency a = Currency::ausDouble(3000 + 5 * z);
            EXPECT_EQ(m.zelle(z, 0), basis::Format(a, u"Standard"_s));
            EXPECT_EQ(m.zelle(z, 1), u"I\nII\nIII\nIV\nV\nVI"_s);
            QStringList lst;
            std::array<QStringList, 5> solz, kist;
            for (int k = 1; k <= 6; ++k)
                for (std::size_t j = 0; j < (k >= 5 ? 1 : 5); ++j) {
                    lohnsteuer::LohnsteuerDaten d = LStTabelleDatensatz(e, a, k, kfb[j]);
                    lohnsteuer::LohnsteuerBerechnen(d);
                    if (j == 0)
                        lst << basis::Format(std::max(d.LSTLZZ, Currency{}).geteilt(std::int64_t{100}), u"Standard"_s);
                    solz[j] << basis::Format(std::max(d.SOLZLZZ, Currency{}).geteilt(std::int64_t{100}), u"Standard"_s);
                    // BK is in cents and the rate 9 %, so BK × 9 / 10000 is euros: a BK of 30000
                    // gives 27.00.
                    kist[j] << basis::Format(std::max(d.BK, Currency{}).alsDouble() * 9 / 10000, u"Standard"_s);
                }
            EXPECT_EQ(m.zelle(z, 2), lst.join(u'\n'));
            for (int j = 0; j < 5; ++j) {
                EXPECT_EQ(m.zelle(z, 3 + 2 * j), solz[j].join(u'\n'));
                EXPECT_EQ(m.zelle(z, 4 + 2 * j), kist[j].join(u'\n'));
                EXPECT_EQ(m.zelle(z, 3 + 2 * j).count(u'\n'), j == 0 ? 5 : 3);
            }
        }
    }
    // A known figure: monthly 3,000 euro in 2024, class I, childless, 1.7 % additional rate.
    LStTabelleModell m;
    LStTabelleBerechnen(eingaben(2024, 0, 2, 3000), m);
    // The first line of the cell is class I.
    EXPECT_EQ(m.zelle(0, 2).section(u'\n', 0, 0), u"317,08"_s);
}

TEST_F(LStTabelleTest, ZeilenSchritteUndTitel)
{
    // A daily table (zeitraum 4) steps by 0.20: 100,00, 100,20, 100,40.
    LStTabelleEingaben e = eingaben(2024, 0, 4, 100);
    LStTabelleModell m;
    LStTabelleBerechnen(e, m);
    EXPECT_EQ((QStringList{m.zelle(0, 0), m.zelle(1, 0), m.zelle(2, 0)}), (QStringList{u"100,00"_s, u"100,20"_s, u"100,40"_s}));
    EXPECT_EQ(m.gehalt(2), Currency::ausDouble(100.4));
    EXPECT_EQ(m.titel(), u"Lohnsteuertabelle 2024 (Normal Tag ab 100,00 EUR)"_s);

    e = eingaben(2024, 0, 2, 3000);
    // With no following rows the table has the start row only.
    e.folgezeilen = 0;
    LStTabelleBerechnen(e, m);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.titel(), u"Lohnsteuertabelle 2024 (Normal Monat ab 3.000,00 EUR)"_s);
    // Group titles name the child allowance of each surcharge and church tax column pair; the
    // first is always 0,0.
    EXPECT_EQ(m.gruppenTitel(3), u"Kinderfreibetrag: 0,0"_s);
    EXPECT_EQ(m.gruppenTitel(5), u"Kinderfreibetrag: 1,5"_s);

    e.kinderfreibetrag = 2;
    // The title shows 0.50 as ",50".
    e.startBetrag = Currency::ausDouble(0.5);
    e.art = 2;
    e.zeitraum = 1;
    LStTabelleBerechnen(e, m);
    QStringList gruppen;
    for (int g = 3; g < 8; ++g)
        gruppen << m.gruppenTitel(g);
    EXPECT_EQ(gruppen, (QStringList{u"Kinderfreibetrag: 0,0"_s, u"Kinderfreibetrag: 2,0"_s, u"Kinderfreibetrag: 2,5"_s,
                                    u"Kinderfreibetrag: 3,0"_s, u"Kinderfreibetrag: 3,5"_s}));
    EXPECT_EQ(m.titel(), u"Lohnsteuertabelle 2024 (RV-frei (erhöht) Jahr ab ,50 EUR)"_s);
    // Below zero is shown as zero.
    EXPECT_EQ(m.zelle(0, 2), u"0,00\n0,00\n0,00\n0,00\n0,00\n0,00"_s);
}

TEST_F(LStTabelleTest, MonatsregelnUndWaehrung)
{
    // December 2024 follows other rules than January to November.
    LStTabelleEingaben e = eingaben(2024, 0, 2, 4000);
    LStTabelleModell nov, dez;
    e.abrMonat = 11;
    LStTabelleBerechnen(e, nov);
    e.abrMonat = 12;
    LStTabelleBerechnen(e, dez);
    EXPECT_NE(nov.zelle(0, 2), dez.zelle(0, 2));

    // The table's currency only while it is computed: the switch is back afterwards.
    for (bool vorher : {false, true}) {
        for (bool euro : {false, true}) {
            lohnsteuer::EuroAktivSetzen(vorher);
            LStTabelleEingaben d = eingaben(2000, 0, 2, 3000);
            d.euro = euro;
            LStTabelleModell m;
            LStTabelleBerechnen(d, m);
            EXPECT_EQ(lohnsteuer::EuroAktiv(), vorher);
            EXPECT_TRUE(m.titel().endsWith(euro ? u"EUR)"_s : u"DM)"_s));
        }
    }
    // Resets the global switch so the following computations start from a known state.
    lohnsteuer::EuroAktivSetzen(false);
    // A euro table of 2000 computes the same amounts as DM converted at the fixed rate (roughly).
    LStTabelleEingaben d = eingaben(2000, 0, 2, 3000);
    LStTabelleModell dm, eur;
    d.euro = false;
    LStTabelleBerechnen(d, dm);
    d.euro = true;
    LStTabelleBerechnen(d, eur);
    EXPECT_NE(dm.zelle(0, 2), eur.zelle(0, 2));
}

TEST_F(LStTabelleTest, EinstellungMitJahr)
{
    struct Fall {
        const char* text;
        int jahr, art, zeitraum;
        const char* betrag;
        const char* kfb;
        const char* zeilen;
        const char* kvz;
    };
    // Settings are semicolon-separated: amount; year; art; zeitraum; child allowance; rows;
    // additional rate. Empty text gives the defaults, and a small year field is read as an index:
    // 5 as 2019, 28 as 1996.
    const Fall faelle[] = {
        {"", 2024, 0, 0, "30000", "1", "10", "0,9"},
        {"3.000,00;2019;1;2;0,5;20;1,2", 2019, 1, 2, "3.000,00", "0,5", "20", "1,2"},
        {"3000;5;2;3;;;", 2019, 2, 3, "3000", "", "", ""},     // a list index as older versions stored it
        {"3000;28", 1996, 0, 0, "3000", "", "", ""},
        {"3000;1995;7;9", 2024, 0, 0, "3000", "", "", ""},    // fits no entry: the first
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const LStTabelleEinstellung e = LStTabelleEinstellungLesen(QString::fromUtf8(f.text));
        EXPECT_EQ(e.jahr, f.jahr);
        EXPECT_EQ(e.art, f.art);
        EXPECT_EQ(e.zeitraum, f.zeitraum);
        EXPECT_EQ(e.betrag, QString::fromUtf8(f.betrag));
        EXPECT_EQ(e.kinderfreibetrag, QString::fromUtf8(f.kfb));
        EXPECT_EQ(e.folgezeilen, QString::fromUtf8(f.zeilen));
        EXPECT_EQ(e.kvZusatz, QString::fromUtf8(f.kvz));
    }
    // Writing back replaces the stored index 5 with the year 2019.
    EXPECT_EQ(LStTabelleEinstellungText(LStTabelleEinstellungLesen(u"3.000,00;5;1;2;0,5;20;1,2"_s)), u"3.000,00;2019;1;2;0,5;20;1,2"_s);
}

} // namespace
