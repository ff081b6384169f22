// The payroll queries on a small client database: hour and payroll-account sums with their period
// limits, the Gleitzone status of a year, the April-2003 test and the pension gross select list.
#include "abrechnung/SozialversicherungAbfragen.h"
#include "data/SchemaUpgrade.h"
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "testhilfe/TestUmgebung.h"

using basis::Currency;

namespace {

// Converts euro doubles to Currency for the parameters and expectations.
Currency eur(double d) { return Currency::ausDouble(d); }

// Each test starts from a new client database with the template schema, the upgrades and personnel
// row 7. Every helper below writes rows for employee 7 only.
class SozialversicherungAbfragenTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        db_ = dao::Database::Erstellen(ordner() + QStringLiteral("/DUDE001.MDB"));
        data::VorlageSchemaAnlegen(db_);
        data::SchemaAktualisieren(db_);
        db_.Execute(QStringLiteral("INSERT INTO Personal (Nr) VALUES (7)"), dao::dbFailOnError);
    }
    void TearDown() override
    {
        db_.Close();
        TestMitDialogen::TearDown();
    }

    // Inserts one hours row for employee 7; the date is given in ISO form and parsed as such.
    void stunden(const char* datum, double normal)
    {
        db_.Execute(QStringLiteral("INSERT INTO Stunden (PersonalNr, Datum, Normalstunden) VALUES (7, ?, ?)"),
                    dao::Parameter{QDate::fromString(QString::fromLatin1(datum), Qt::ISODate), normal}, dao::dbFailOnError);
    }

    // One payroll-account row: year, month, RV/AV gross, fictive earnings of the low-wage rule,
    // the employee's and the employer's pension contribution, and SV days. Fields left out default
    // to 0 and 30 days.
    struct Konto {
        int jahr;
        int monat;
        // Empty means the RV/AV gross column is written as NULL instead of 0, so a month without a
        // gross value can be told apart from one with 0.
        std::optional<double> rvav;
        double fiktiv = 0;
        double rv = 0;
        double rvAG = 0;
        int svTage = 30;
    };
    // Money values are passed as Currency inside QVariant so the columns receive the money type.
    // Only the RV/AV gross can become an empty QVariant.
    void konto(const Konto& k)
    {
        db_.Execute(QStringLiteral("INSERT INTO Lohnkonto (PersonalNr, Jahr, Monat, [RVAV-Brutto], "
                                   "[Niedriglohn Fiktiver Verdienst], Rentenversicherung, [RV AGAnteil], [SV-Tage]) "
                                   "VALUES (7, ?, ?, ?, ?, ?, ?, ?)"),
                    dao::Parameter{k.jahr, k.monat, k.rvav ? QVariant::fromValue(eur(*k.rvav)) : QVariant(),
                                   QVariant::fromValue(eur(k.fiktiv)), QVariant::fromValue(eur(k.rv)),
                                   QVariant::fromValue(eur(k.rvAG)), k.svTage},
                    dao::dbFailOnError);
    }

    dao::Database db_;
};

TEST_F(SozialversicherungAbfragenTest, StundenSummeEinesMonats)
{
    stunden("2024-03-05", 8);
    stunden("2024-03-06", 8.5);
    stunden("2023-03-05", 8);   // another year
    stunden("2024-04-01", 7);   // another month
    // The column name matches regardless of case ("NormalStunden" against the Normalstunden
    // column). Only the two March 2024 rows count: 8 + 8.5 = 16.5, while the 2023 row and the
    // April row are left out.
    EXPECT_FLOAT_EQ(abrechnung::StundenSumme(db_, 2024, QStringLiteral("NormalStunden"), 7, 3), 16.5f);
    // A month or an employee without rows yields 0 rather than an error.
    EXPECT_FLOAT_EQ(abrechnung::StundenSumme(db_, 2024, QStringLiteral("Normalstunden"), 7, 5), 0.0f);
    EXPECT_FLOAT_EQ(abrechnung::StundenSumme(db_, 2024, QStringLiteral("Normalstunden"), 8, 3), 0.0f);
    // A name that is no column of the table never reaches the SQL.
    EXPECT_FLOAT_EQ(abrechnung::StundenSumme(db_, 2024, QStringLiteral("Normalstunden]) FROM Stunden; DROP TABLE Stunden; --"), 7, 3), 0.0f);
    // The table still exists after the hostile name, which shows that nothing of it was executed.
    EXPECT_TRUE(db_.TableDefs().enthaelt(QStringLiteral("Stunden")));
}

TEST_F(SozialversicherungAbfragenTest, LohnkontoSummeUeberMonateImTypDerSpalte)
{
    // Month 0 is a valid row and lies inside the range 0 to 2 asked for below.
    konto({2024, 0, 100.0, 0, 0, 0, 0});
    konto({2024, 1, 1000.5});
    konto({2024, 2, 1000.25, 0, 0, 0, 15});
    konto({2024, 3, 1000.0});
    konto({2023, 1, 5000.0});
    // Both month limits are inclusive and the column name is matched regardless of case: 100 +
    // 1000.5 + 1000.25 = 2100.75, and the 2023 row stays out.
    const dao::Wert rvav = abrechnung::LohnkontoSumme(db_, 2024, QStringLiteral("rvav-brutto"), 7, 0, 2);
    // The sum keeps the money type of the column instead of turning into a floating-point number.
    ASSERT_EQ(rvav.userType(), qMetaTypeId<Currency>());
    EXPECT_EQ(rvav.value<Currency>(), eur(2100.75));
    // An integer column sums as an integer: months 1 and 2 hold 30 + 15 = 45 SV days.
    EXPECT_EQ(abrechnung::LohnkontoSumme(db_, 2024, QStringLiteral("SV-Tage"), 7, 1, 2).toLongLong(), 45);
    // No row: 0 of the column's type; an unknown column: empty.
    const dao::Wert leer = abrechnung::LohnkontoSumme(db_, 2024, QStringLiteral("RVAV-Brutto"), 7, 5, 12);
    ASSERT_EQ(leer.userType(), qMetaTypeId<Currency>());
    EXPECT_EQ(leer.value<Currency>(), Currency());
    // An unknown column gives an empty value, which a caller can tell apart from a zero sum.
    EXPECT_TRUE(abrechnung::LohnkontoSumme(db_, 2024, QStringLiteral("Gibt es nicht"), 7, 0, 12).isNull());
}

TEST_F(SozialversicherungAbfragenTest, GleitzonenStatusEinesJahres)
{
    struct Fall {
        const char* name;
        std::vector<Konto> monate;
        // The expected status: 0 no Gleitzone month, 1 only Gleitzone months, 2 Gleitzone and
        // normal months.
        int status;
    };
    // In these rows a Gleitzone month is an RV/AV gross of 800 with fictive earnings of 700, and a
    // normal month has 3000 without fictive earnings. Normal followed by Gleitzone is still
    // expected as 1. Equal employee and employer pension shares (74.40 each) stand for a waived
    // reduction and count as no Gleitzone. Months with gross 0 or NULL are ignored.
    const std::vector<Fall> faelle = {
        {"Gleitzone bis Maerz, dann normal", {{2024, 1, 800.0, 700}, {2024, 2, 800.0, 700}, {2024, 3, 800.0, 700},
                                              {2024, 4, 3000.0}, {2024, 5, 3000.0}}, 2},
        {"nur Gleitzone", {{2024, 1, 800.0, 700}, {2024, 2, 800.0, 700}}, 1},
        {"erst normal, dann Gleitzone", {{2024, 1, 3000.0}, {2024, 2, 800.0, 700}}, 1},
        {"Reduzierung verzichtet", {{2024, 1, 800.0, 700, 74.40, 74.40}}, 0},
        {"Monate ohne RV-Brutto zaehlen nicht", {{2024, 1, 800.0, 700}, {2024, 2, 0.0}, {2024, 3, std::nullopt}}, 1},
        {"anderes Jahr", {{2023, 1, 800.0, 700}}, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The table is emptied before each case so rows of an earlier case cannot change the
        // status.
        db_.Execute(QStringLiteral("DELETE FROM Lohnkonto"), dao::dbFailOnError);
        for (const Konto& k : f.monate)
            konto(k);
        // Only year 2024 is asked for, so the 2023-only case must give 0.
        EXPECT_EQ(abrechnung::GleitzonenStatus(db_, 2024, 7), f.status);
    }
    // Status 2 has its own display text.
    EXPECT_EQ(abrechnung::GleitzonenStatusText(2), QStringLiteral("Gleitzonen- + normale Entgelte"));
}

TEST_F(SozialversicherungAbfragenTest, MinijobRegelnAbApril2003)
{
    const struct {
        int jahr;
        int monat;
        bool aktiv;
    } faelle[] = {{2002, 12, false}, {2003, 3, false}, {2003, 4, true}, {2004, 1, true}};
    for (const auto& f : faelle) {
        // Both functions must agree on every date, so callers can use either one.
        EXPECT_EQ(abrechnung::Neuregelung2003(f.jahr, f.monat), f.aktiv) << f.jahr << "/" << f.monat;
        EXPECT_EQ(abrechnung::MinijobZentraleAktiv(f.jahr, f.monat), f.aktiv) << f.jahr << "/" << f.monat;
    }
}

TEST_F(SozialversicherungAbfragenTest, RVAVBruttoMitFiktivemEntgeltBisJuni2019)
{
    // June and July 2019 hold the same figures: gross 1000, fictive earnings 960.44, employee
    // pension 85.64 and employer pension 93.00.
    konto({2019, 6, 1000.0, 960.44, 85.64, 93.00});
    konto({2019, 7, 1000.0, 960.44, 85.64, 93.00});
    auto summen = [&](int monat) {
        // The WHERE clause is appended directly to the select text that RVAVBruttoSQL returns,
        // with the employee and the month bound as parameters.
        dao::Recordset rs = db_.OpenRecordset(abrechnung::RVAVBruttoSQL() + QStringLiteral("WHERE PersonalNr = ? AND Jahr = 2019 AND Monat = ?"),
                                              dao::Parameter{7, monat}, dao::dbOpenDynaset, dao::dbReadOnly);
        const auto r = std::make_pair(rs.Fields(QStringLiteral("SummeBrutto")).alsCurrency(),
                                      rs.Fields(QStringLiteral("SummeEntgeltRentenberechnung")).alsCurrency());
        rs.Close();
        return r;
    };
    // In June 2019 both sums are the fictive 960.44. From July 2019 the gross sum stays fictive
    // while the earnings for the pension are the actual 1000.
    EXPECT_EQ(summen(6), std::make_pair(eur(960.44), eur(960.44)));
    EXPECT_EQ(summen(7), std::make_pair(eur(960.44), eur(1000)));
}

} // namespace
