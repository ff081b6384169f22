// Wage tax of the DM years 1998 to 2001: the tariff at its zone bounds, the classes V and VI, the
// 54-DM table steps and worked cases through the whole computation, and the conversion between
// cent and Pfennig when the period's amounts are in euro.
#include "lohnsteuer/FruehereJahre.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"

#include "FruehereJahreSatz.h"

#include <gtest/gtest.h>

using basis::Currency;
using lohnsteuer::LohnsteuerDaten;


namespace {

using fruehere::betrag;
using fruehere::satz;

struct Ausgabe {
    std::int64_t lst, solz, bk;
};

void pruefe(LohnsteuerDaten d, Ausgabe soll, const char* fall)
{
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(d.LSTLZZ, betrag(soll.lst)) << fall;
    EXPECT_EQ(d.SOLZLZZ, betrag(soll.solz)) << fall;
    EXPECT_EQ(d.BK, betrag(soll.bk)) << fall;
}

// The yearly wage tax in DM of a yearly wage in DM.
std::int64_t jahressteuer(int jahr, int stkl, std::int64_t zre4, bool gekuerzt)
{
    LohnsteuerDaten d = satz(jahr, 1, stkl, zre4 * 100);
    d.GekuerzteVorsorgepauschale = gekuerzt ? -1 : 0;
    lohnsteuer::LohnsteuerBerechnen(d);
    return d.LSTLZZ.roh() / Currency::Skala / 100;
}

// The tax of one tariff unit for an argument X on the 54-DM grid: in class I with the shortened
// Vorsorgepauschale (2214 DM, a table step itself) and the table allowances of 2108 DM, a yearly
// wage of X + 4322 DM gives exactly X.
std::int64_t tarif(int jahr, std::int64_t x) { return jahressteuer(jahr, 1, x + 4322, true); }

// Classes V and VI for an X on the grid: class V has 2000 DM of table allowances and no
// Vorsorgepauschale.
std::int64_t klasse5(int jahr, std::int64_t x) { return jahressteuer(jahr, 5, x + 2000, false); }

struct Tarifpunkt {
    int jahr;
    std::int64_t x, st;
};

TEST(FruehereJahreDM, TarifAnDenZonengrenzen)
{
    const Tarifpunkt punkte[] = {
        {1998, 12312, 0}, {1998, 12366, 13}, {1998, 33966, 6035}, {1998, 58590, 13938},
        {1998, 58644, 13956}, {1998, 120042, 40779},
        {2000, 13446, 0}, {2000, 13500, 12}, {2000, 17442, 957}, {2000, 17496, 970},
        {2000, 114642, 37892}, {2000, 114696, 37919},
        {1999, 13014, 0}, {1999, 13068, 12}, {1999, 17010, 1010}, {1999, 17064, 1025},
        {1999, 66312, 16637}, {1999, 66366, 16656}, {1999, 120042, 40736},
    };
    for (const auto& p : punkte)
        EXPECT_EQ(tarif(p.jahr, p.x), p.st) << p.jahr << " X " << p.x;
}

// 2001 places the yearly wage itself on the 54-DM steps and taxes the middle of the step of the
// taxable income: in class I with the shortened Vorsorgepauschale a yearly wage of 54 (k + 81) DM
// gives X = 54 k + 27.
TEST(FruehereJahreDM, TarifStufenmitte2001)
{
    EXPECT_EQ(jahressteuer(2001, 1, 54 * (260 + 81), true), 0);  // X 14067, step 14040 to 14093
    EXPECT_GT(jahressteuer(2001, 1, 54 * (261 + 81), true), 0);  // X 14121, the first tax
}

// 2001, worked from the tariff of that year on the middle of each 54-DM step: zero zone, the two
// progression zones (Y from 14040 and from 18036) and 48.5 % less 19299 DM above 107567.
TEST(FruehereJahreDM, Tarif2001InJederZone)
{
    const Tarifpunkt punkte[] = {
        {2001, 14067, 0},     {2001, 14121, 16},    {2001, 18063, 863},   {2001, 18117, 875},
        {2001, 29997, 3811},  {2001, 107541, 32858}, {2001, 107595, 32884}, {2001, 150039, 53469},
    };
    for (const auto& p : punkte)
        EXPECT_EQ(jahressteuer(2001, 1, p.x - 27 + 54 * 81, true), p.st) << "X " << p.x;
}

// 2001, class VI (no allowance but the 2 DM of the chart, no Vorsorgepauschale): a yearly wage of
// 54 m DM gives X = 54 (m - 1) + 27. Minimum tax 19.9 %, the comparison above 17442 DM and
// 48.5 % of the excess above 53784 DM.
TEST(FruehereJahreDM, KlassenVundVI2001)
{
    const Tarifpunkt punkte[] = {
        {2001, 5589, 1112},   {2001, 17415, 3470},  {2001, 17469, 3499}, {2001, 29997, 7922},
        {2001, 53757, 17836}, {2001, 53811, 17861}, {2001, 60021, 20872},
    };
    for (const auto& p : punkte)
        EXPECT_EQ(jahressteuer(2001, 6, p.x - 27 + 54, false), p.st) << "X " << p.x;
}

TEST(FruehereJahreDM, KlassenVundVI)
{
    EXPECT_EQ(klasse5(1998, 70038), 26362); // above the bound: 53 percent on the excess
    EXPECT_EQ(klasse5(1999, 10800), 2581);  // the minimum tax wins
    EXPECT_EQ(klasse5(2000, 60048), 21835); // above 57348
    EXPECT_EQ(klasse5(2000, 16200), 3709);  // below 17118: UP5_6 alone
}

TEST(FruehereJahreDM, DurchgerechneteFaelle)
{
    pruefe(satz(1998, 1, 1, 4000000), {603500, 33192, 603500}, "1998 Jahr Klasse I");
    pruefe(satz(1998, 2, 1, 500000), {103175, 5674, 103175}, "1998 Monat Klasse I");
    {
        LohnsteuerDaten d = satz(1998, 4, 2, 15000);
        d.ZKF = betrag(2);
        d.ALTER1 = -1;
        pruefe(d, {2071, 51, 940}, "1998 Tag Klasse II mit Altersentlastung");
    }
    pruefe(satz(2000, 2, 5, 400000), {124950, 6872, 124950}, "2000 Monat Klasse V");
    pruefe(satz(2000, 2, 6, 400000), {132500, 7287, 132500}, "2000 Monat Klasse VI");
    {
        LohnsteuerDaten d = satz(2000, 3, 4, 120000);
        d.ZKF = Currency::ausRoh(5000);
        d.GekuerzteVorsorgepauschale = -1;
        pruefe(d, {25400, 1331, 24208}, "2000 Woche Klasse IV, gekuerzte Vorsorgepauschale");
    }
    {
        LohnsteuerDaten d = satz(1999, 2, 3, 700000);
        d.ZKF = betrag(1);
        pruefe(d, {112216, 5209, 94716}, "1999 Monat Klasse III mit Kind");
    }
    {
        // Class V: X 10800 on entry to MST5_6; the minimum tax of 23.9 percent wins.
        LohnsteuerDaten d = satz(1999, 1, 5, 1280000);
        pruefe(d, {258100, 14195, 258100}, "1999 Jahr Klasse V");
    }
}

TEST(FruehereJahreDM, EuroPeriodeWirdInPfennigGerechnet2001)
{
    LohnsteuerDaten pfennig = satz(2001, 2, 1, 586749);
    pfennig.Hinzurechnungsbetrag = betrag(19558);
    lohnsteuer::LohnsteuerBerechnen(pfennig);

    lohnsteuer::EuroAktivFuer euro(true);
    LohnsteuerDaten d = satz(2001, 2, 1, 300000);
    d.Hinzurechnungsbetrag = betrag(10000);
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(d.RE4, betrag(586749));
    EXPECT_EQ(d.Hinzurechnungsbetrag, betrag(19558));
    EXPECT_EQ(d.LSTLZZ, lohnsteuer::Runden(pfennig.LSTLZZ.alsDouble() / lohnsteuer::DMKurs, 0));
    EXPECT_EQ(d.SOLZLZZ, lohnsteuer::Runden(pfennig.SOLZLZZ.alsDouble() / lohnsteuer::DMKurs, 0));
    EXPECT_EQ(d.BK, lohnsteuer::Runden(pfennig.BK.alsDouble() / lohnsteuer::DMKurs, 0));
    EXPECT_GT(d.LSTLZZ, Currency());
}

TEST(FruehereJahreDM, OhneEuroBleibtEs1999BeiPfennig)
{
    LohnsteuerDaten d = satz(1999, 2, 1, 586749);
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(d.RE4, betrag(586749));
    EXPECT_EQ(d.LSTLZZ, betrag(132725)); // 15927 DM x 100 / 12, rounded down
}

TEST(FruehereJahreDM, EuroPeriodeWirdInPfennigGerechnet)
{
    lohnsteuer::EuroAktivFuer euro(true);
    LohnsteuerDaten d = satz(1999, 2, 1, 300000); // cent
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(d.RE4, betrag(586749)); // 300000 x 1.95583, whole Pfennig, stays in the record
    EXPECT_EQ(d.LSTLZZ, betrag(67861));
    EXPECT_EQ(d.SOLZLZZ, betrag(3732));
    EXPECT_EQ(d.BK, betrag(67861));
}

} // namespace
