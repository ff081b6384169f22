// The reporting-portal summary row: the split of the employee's contributions into current and
// one-off parts, and writing the row (one per employee and month) into the client database.
#include "abrechnung/Abrechnung.h"
#include "abrechnung/SVMeldeportal.h"
#include "data/Mandant.h"
#include "data/SchemaUpgrade.h"
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "testhilfe/TestUmgebung.h"

using abrechnung::Abrechnung;
using basis::Currency;

namespace {

// Test amounts are written as euro doubles and converted once, so every comparison is made in
// Currency's own precision, which holds at least four decimals (50.005 below must survive).
Currency eur(double d) { return Currency::ausDouble(d); }

// The expected one-off share is the contribution times the one-off base over the sum of both
// bases: 139.50 x 500 / (1000 + 500) = 46.5, and 100.01 x 500 / 1000 = 50.005 with its half cent
// kept. A negative one-off base gives 0, and so does a sum of 0 (-100 + 100) even though the
// one-off part is positive.
TEST(SVMeldeportalAufteilung, EinmalAnteilNachAnteilDerBeitragsgrundlage)
{
    // Columns of each case: the contribution, the running base, the one-off base and the expected
    // one-off share.
    const struct {
        const char* name;
        double beitrag, lfd, ez, einmal;
    } faelle[] = {
        {"ein Drittel Einmalzahlung", 139.50, 1000, 500, 46.5},
        {"halber Cent bleibt stehen", 100.01, 500, 500, 50.005},
        {"nur Einmalzahlung", 80, 0, 400, 80},
        {"ohne Einmalzahlung", 80, 400, 0, 0},
        {"negative Einmalzahlung zaehlt nicht", 80, 400, -100, 0},
        {"Summe 0 bei positiver Einmalzahlung", 80, -100, 100, 0},
    };
    // Each case runs independently; the name is streamed into the failure message so a failing row
    // can be identified.
    for (const auto& f : faelle)
        EXPECT_EQ(abrechnung::EinmalAnteil(eur(f.beitrag), eur(f.lfd), eur(f.ez)), eur(f.einmal)) << f.name;
}

// Every test gets a fresh client database in the test folder with the template schema and the
// upgrades applied, plus a personnel row 7, which is the number the run is created for and the one
// the written rows are read back by.
class SVMeldeportalTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        db_ = dao::Database::Erstellen(ordner() + QStringLiteral("/DUDE001.MDB"));
        data::VorlageSchemaAnlegen(db_);
        data::SchemaAktualisieren(db_);
        // dbFailOnError makes a failing insert surface instead of leaving the table without row 7.
        db_.Execute(QStringLiteral("INSERT INTO Personal (Nr) VALUES (7)"), dao::dbFailOnError);
        // Year 2024 and month 5 are the values the queries in the writing test filter on (Jahr =
        // 2024, Monat = 5).
        m_.AbrJahr = 2024;
        a_.NeuAnlegen(7);
        a_.GewaehlterMonat = 5;
        // A computed run with a one-off payment of a third of the RV/AV base.
        abrechnung::Lohnjournal& J = a_.J;
        J.SVTage = 30;
        J.SteuerTage = 30;
        // With 1000 running and 500 one-off RV/AV base, the one-off part is one third, which the
        // pension figure 139.50 splits into 46.5 and 93.
        J.BruttoSVRechenwert = eur(1000);
        J.EZSVBrutto = eur(500);
        // BruttoLSt 1500 less EZBrutto 500 is the 1000 that ZeileDesLaufs expects as running tax
        // gross.
        J.BruttoLSt = eur(1500);
        J.EZBrutto = eur(500);
        J.BruttoGesamt = eur(1520);
        J.Rentenversicherung = eur(139.50);
        J.Arbeitslosenversicherung = eur(19.50);
        J.Krankenversicherung = eur(100.01);
        J.Pflegeversicherung = eur(30);
        J.Lohnsteuer = eur(80);
        J.EZLSt = eur(60);
        J.Netto = eur(1100);
        J.FreiwilligeKVANAnteil = eur(12.34);
        // The eight report bases in order: running RV/AV, running KV/PV, one-off RV/AV, one-off
        // KV/PV, then four further amounts. The last entry, 7, is the value expected as
        // StBruttoPauschal40b.
        a_.BruttoAnteile = {eur(1000), eur(500), eur(500), eur(500), eur(4), eur(5), eur(6), eur(7)};
    }
    void TearDown() override
    {
        // The database is closed before the base class tears down the test folder it lives in.
        db_.Close();
        TestMitDialogen::TearDown();
    }

    data::Mandant m_;
    Abrechnung a_{m_};
    dao::Database db_;
};

TEST_F(SVMeldeportalTest, ZeileDesLaufs)
{
    // The values are computed from the run alone; nothing is read from or written to db_ here.
    const abrechnung::SVMeldeportalWerte w = abrechnung::SVMeldeportalBerechnen(a_, 2024);
    // RV 139.50 split 1:2 by the RV/AV bases 1000 and 500 gives 46.5 one-off and 93 running; AV
    // 19.50 gives 6.5 and 13 the same way.
    EXPECT_EQ(w.AbzEZRVAN, eur(46.5));
    EXPECT_EQ(w.AbzLfdRVAN, eur(93));
    EXPECT_EQ(w.AbzEZAVAN, eur(6.5));
    EXPECT_EQ(w.AbzLfdAVAN, eur(13));
    // KV 100.01 is split by the KV/PV bases 500 and 500, so both halves keep the half cent:
    // 50.005.
    EXPECT_EQ(w.AbzEZKVAN, eur(50.005));
    EXPECT_EQ(w.AbzLfdKVAN, eur(50.005));
    EXPECT_EQ(w.StBruttoLfd, eur(1000));
    EXPECT_EQ(w.SVBruttoPVLfd, eur(500));
    EXPECT_EQ(w.SVBruttoAVEZ, eur(500));
    EXPECT_EQ(w.StBruttoPauschal40b, eur(7));
}

TEST_F(SVMeldeportalTest, SchreibtEineZeileJeMitarbeiterUndMonat)
{
    abrechnung::SVMeldeportalTabelle tab(db_);
    ASSERT_TRUE(tab.offen());
    // The first write creates the row for employee 7, May 2024. The second write for the same
    // month with a higher net and RV 150 must replace it, and June then adds a second row.
    ASSERT_TRUE(tab.SVMeldeportalSchreiben(a_));
    a_.J.Netto = eur(1111);
    a_.J.Rentenversicherung = eur(150);
    ASSERT_TRUE(tab.SVMeldeportalSchreiben(a_));
    a_.GewaehlterMonat = 6;
    ASSERT_TRUE(tab.SVMeldeportalSchreiben(a_));

    dao::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM SVMeldeportal WHERE PersonalNr = 7 AND Jahr = 2024 "
                                                         "AND Monat = 5"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Nettoentgelt"].alsCurrency(), eur(1111));
    // The replaced row carries the second run's RV: 150 split by 1000 and 500 into 50 one-off and
    // 100 running.
    EXPECT_EQ(rs["AbzEZRVAN"].alsCurrency(), eur(50));
    EXPECT_EQ(rs["AbzLfdRVAN"].alsCurrency(), eur(100));
    EXPECT_EQ(rs["AbzEZKVAN"].alsCurrency(), eur(50.005));
    EXPECT_EQ(rs["SVTage"].alsLong(), 30);
    EXPECT_EQ(rs["StBruttoEZ"].alsCurrency(), eur(500));
    EXPECT_EQ(rs["ANBeitragFreiwKV"].alsCurrency(), eur(12.34));
    // No voluntary care contribution was set on the run, so the column holds Currency zero.
    EXPECT_EQ(rs["ANBeitragFreiwPV"].alsCurrency(), Currency());
    rs.Close();
    dao::Recordset anzahl = db_.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM SVMeldeportal"));
    // Two writes for May and one for June leave exactly two rows, one per month.
    EXPECT_EQ(anzahl.Fields(0).alsLong(), 2);
    anzahl.Close();
}

TEST_F(SVMeldeportalTest, OhneTabelleWirdNichtsGeschrieben)
{
    // A freshly created database without the template schema has no SVMeldeportal table.
    dao::Database leer = dao::Database::Erstellen(ordner() + QStringLiteral("/leer.mdb"));
    abrechnung::SVMeldeportalTabelle tab(leer);
    // Without the table the writer reports itself as not open and refuses to write instead of
    // failing later.
    EXPECT_FALSE(tab.offen());
    EXPECT_FALSE(tab.SVMeldeportalSchreiben(a_));
    leer.Close();
}

} // namespace
