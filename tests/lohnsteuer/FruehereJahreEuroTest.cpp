// Wage tax of the euro years before the official charts of 2006: the tariffs at their zone bounds,
// the 36-euro table steps of 2002 and 2003, the two ways of taxing an other payment and the
// solidarity surcharge on it.
#include "lohnsteuer/LohnsteuerBerechnung.h"

#include "FruehereJahreSatz.h"

#include <gtest/gtest.h>

using basis::Currency;
using lohnsteuer::LohnsteuerDaten;


namespace {

using fruehere::betrag;
using fruehere::satz;

// The yearly wage tax in euro of a yearly wage in euro, class I, shortened Vorsorgepauschale.
std::int64_t jahressteuer(int jahr, std::int64_t zre4)
{
    LohnsteuerDaten d = satz(jahr, 1, 1, zre4 * 100);
    d.GekuerzteVorsorgepauschale = -1;
    lohnsteuer::LohnsteuerBerechnen(d);
    return d.LSTLZZ.roh() / Currency::Skala / 100;
}

struct Tarifpunkt {
    int jahr;
    std::int64_t zre4, st;
    const char* fall;
};

TEST(FruehereJahreEuro, TarifAnDenZonengrenzen)
{
    // 2002: allowances 1080 and the shortened Vorsorgepauschale on its step, 1116, leave a taxable
    // income on the 36-euro grid; X is the middle of its step.
    // 2005: allowances 956 and, from a wage of 13637 on, the minimum lump sum 1500 leave
    // X = ZRE4 - 2456; below, the shortened lump sum 1134 is the larger one.
    const Tarifpunkt punkte[] = {
        {2002, 7200 + 2196, 0, "2002 X 7218"},
        {2005, 7665 + 2090, 0, "2005 X 7665"},
        {2005, 12739 + 2456, 988, "2005 X 12739"},
        {2005, 12740 + 2456, 989, "2005 X 12740"},
        {2005, 52151 + 2456, 13989, "2005 X 52151"},
        {2005, 52152 + 2456, 13989, "2005 X 52152"},
        // 2004: allowances 956 and the shortened Vorsorgepauschale 1134, cents kept.
        {2004, 7665 + 2090, 0, "2004 X 7665.00, second zone, Y 0.0001"},
    };
    for (const auto& p : punkte)
        EXPECT_EQ(jahressteuer(p.jahr, p.zre4), p.st) << p.fall;
    EXPECT_GT(jahressteuer(2002, 7236 + 2196), 0) << "2002 X 7254, the first step with tax";
}

// Worked from the tariffs of 2002/2003 (X on the middle of its 36-euro step) and of 2004 (X with
// cents): every zone and both sides of each bound.
TEST(FruehereJahreEuro, TarifInJederZone)
{
    const Tarifpunkt punkte[] = {
        {2002, 7254, 10, "2002 zweite Zone"},        {2002, 9234, 436, "2002 Ende zweite Zone"},
        {2002, 9270, 444, "2002 dritte Zone"},       {2002, 30006, 6418, "2002 dritte Zone Mitte"},
        {2002, 54990, 16798, "2002 Ende dritte Zone"}, {2002, 55026, 16815, "2002 48,5 %"},
        {2003, 99990, 38623, "2003 48,5 %"},
        {2004, 8000, 54, "2004 zweite Zone"},        {2004, 10000, 417, "2004 zweite Zone"},
        {2004, 12739, 1016, "2004 Ende zweite Zone"}, {2004, 12740, 1016, "2004 dritte Zone"},
        {2004, 30000, 5959, "2004 dritte Zone Mitte"}, {2004, 52151, 14622, "2004 Ende dritte Zone"},
        {2004, 52152, 14623, "2004 45 %"},          {2004, 100000, 36155, "2004 45 %"},
    };
    for (const auto& p : punkte) {
        // Class I with the shortened Vorsorgepauschale: 2002/2003 take 1080 + 1116 off a wage on
        // the step and add the step's middle; 2004 takes 956 + 1134 off, cents kept.
        const std::int64_t lohn = p.jahr == 2004 ? p.zre4 + 2090 : p.zre4 - 18 + 2196;
        EXPECT_EQ(jahressteuer(p.jahr, lohn), p.st) << p.fall;
    }
}

// Class VI, no allowances and no Vorsorgepauschale: the minimum tax (19.9 % in 2002, 16 % in 2004),
// the comparison above the lower bound (8946 / 9228) and the top rate above the upper bound
// (27306 / 26072).
TEST(FruehereJahreEuro, KlassenVundVI)
{
    const Tarifpunkt punkte[] = {
        {2002, 7218, 1436, "2002 Mindeststeuer"},  {2002, 8946, 1790, "2002 an der unteren Grenze"},
        {2002, 8982, 1807, "2002 ueber der unteren Grenze"}, {2002, 20034, 5816, "2002 Mitte"},
        {2002, 27306, 9032, "2002 an der oberen Grenze"}, {2002, 27342, 9049, "2002 ueber der oberen Grenze"},
        {2002, 40014, 15195, "2002 48,5 %"},
        {2004, 8000, 1280, "2004 Mindeststeuer"},  {2004, 9228, 1476, "2004 an der unteren Grenze"},
        {2004, 9300, 1508, "2004 ueber der unteren Grenze"}, {2004, 20000, 5582, "2004 Mitte"},
        {2004, 26072, 8118, "2004 an der oberen Grenze"}, {2004, 26100, 8130, "2004 ueber der oberen Grenze"},
        {2004, 40000, 14385, "2004 45 %"},
    };
    for (const auto& p : punkte) {
        LohnsteuerDaten d = satz(p.jahr, 1, 6, (p.jahr == 2004 ? p.zre4 : p.zre4 - 18) * 100);
        lohnsteuer::LohnsteuerBerechnen(d);
        EXPECT_EQ(d.LSTLZZ, betrag(p.st * 100)) << p.fall;
    }
}

// 2004 taxes every other payment with the yearly wage, also a small one: the tax on 36000 + SONSTB
// less the tax on 36000 (class I, shortened Vorsorgepauschale: X 33910 and 38910 / 33920).
TEST(FruehereJahreEuro, SonstigerBezug2004MitDemJahreslohn)
{
    struct Fall {
        std::int64_t sonstb, sts, solzs;
    };
    for (const Fall f : {Fall{500000, 183200, 10076}, Fall{1000, 400, 22}}) {
        LohnsteuerDaten d = satz(2004, 2, 1, 300000);
        d.GekuerzteVorsorgepauschale = -1;
        d.SONSTB = betrag(f.sonstb);
        d.JRE4 = betrag(3600000);
        lohnsteuer::LohnsteuerBerechnen(d);
        EXPECT_EQ(d.STS, betrag(f.sts)) << f.sonstb;
        EXPECT_EQ(d.SOLZS, betrag(f.solzs)) << f.sonstb;
        EXPECT_EQ(d.BKS, d.STS) << f.sonstb;
    }
}

TEST(FruehereJahreEuro, KleinerSonstigerBezug2002WirdDemZeitraumZugeschlagen)
{
    for (const std::int64_t sonstb : {15000, 15001}) {
        LohnsteuerDaten d = satz(2002, 2, 1, 300000);
        d.SONSTB = betrag(sonstb);
        d.JRE4 = betrag(3600000);
        lohnsteuer::LohnsteuerBerechnen(d);
        if (sonstb == 15000) {
            EXPECT_EQ(d.LZZ, 2) << "added to the pay period";
            EXPECT_EQ(d.STS, d.LStLZZMitSonstigem - d.LSTLZZ);
        } else {
            EXPECT_EQ(d.LZZ, 1) << "taxed with the yearly wage";
            EXPECT_EQ(d.RE4, betrag(3600000 + 15001));
        }
        EXPECT_GT(d.STS, Currency()) << sonstb;
        EXPECT_EQ(d.BKS, d.STS);
    }
}

TEST(FruehereJahreEuro, SolidaritaetszuschlagAufSonstigenBezugInGanzenCent)
{
    for (const int jahr : {2002, 2004, 2005}) {
        LohnsteuerDaten d = satz(jahr, 2, 1, 300000);
        d.SONSTB = betrag(500000);
        d.JRE4 = betrag(3600000);
        lohnsteuer::LohnsteuerBerechnen(d);
        const std::int64_t sts = d.STS.roh() / Currency::Skala;
        ASSERT_GT(sts, 0) << jahr;
        EXPECT_EQ(d.SOLZS, betrag(sts * 55 / 1000)) << jahr; // 5.5 percent, rounded down to the cent
    }
}

TEST(FruehereJahreEuro, OhneSonstigenBezugBleibenDieEingabenStehen)
{
    for (const int jahr : {2002, 2004, 2005}) {
        LohnsteuerDaten d = satz(jahr, 2, 3, 450000);
        d.ZKF = betrag(2);
        lohnsteuer::LohnsteuerBerechnen(d);
        EXPECT_EQ(d.LZZ, 2) << jahr;
        EXPECT_EQ(d.RE4, betrag(450000)) << jahr;
        EXPECT_EQ(d.STS, Currency()) << jahr;
        EXPECT_EQ(d.SOLZS, Currency()) << jahr;
        EXPECT_GT(d.LSTLZZ, Currency()) << jahr;
        EXPECT_GT(d.LSTLZZ, d.BK) << jahr << ": the child allowances lower only the church-tax base";
    }
}

TEST(FruehereJahreEuro, Jahr2003RechnetWie2002)
{
    LohnsteuerDaten a = satz(2002, 2, 1, 412345);
    LohnsteuerDaten b = satz(2003, 2, 1, 412345);
    lohnsteuer::LohnsteuerBerechnen(a);
    lohnsteuer::LohnsteuerBerechnen(b);
    EXPECT_GT(a.LSTLZZ, Currency());
    EXPECT_EQ(a.LSTLZZ, b.LSTLZZ);
    EXPECT_EQ(a.SOLZLZZ, b.SOLZLZZ);
}

} // namespace
