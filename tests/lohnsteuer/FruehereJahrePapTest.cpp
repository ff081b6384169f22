// Wage tax 2006 to November 2015, computed after the official flow charts: the exact decimal
// arithmetic they are written in, and cases the shared test vectors do not show (the deductible
// premiums of a private insurance, the December rule of 2011, the class V band above 200000 euro).
// The vectors themselves run through the lohnsteuer_pruefung tool.
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/PapDezimal.h"

#include "testhilfe/CurrencyAusgabe.h"
#include <gtest/gtest.h>

using basis::Currency;
using lohnsteuer::LohnsteuerDaten;
using lohnsteuer::pap::BigDecimal;
using lohnsteuer::pap::operator""_bd;

namespace {

Currency betrag(std::int64_t n) { return Currency::ausGanzzahl(n); }
// The value in ten-thousandths, rounded half to even as the procedures of these years hand it over.
std::int64_t roh(BigDecimal d) { return d.alsCurrency(BigDecimal::ROUND_HALF_EVEN).roh(); }

constexpr int ROUND_UP = BigDecimal::ROUND_UP, ROUND_DOWN = BigDecimal::ROUND_DOWN;

TEST(FruehereJahrePap, DezimalRundetWieBigDecimal)
{
    // ROUND_DOWN goes towards zero and ROUND_UP away from it, also below zero.
    EXPECT_EQ(roh((2.345_bd).negate().setScale(2, ROUND_DOWN)), -23400);
    EXPECT_EQ(roh((2.341_bd).negate().setScale(2, ROUND_UP)), -23500);
    EXPECT_EQ(roh((2.3401_bd).setScale(2, ROUND_UP)), 23500);
    EXPECT_EQ(roh((2.34_bd).setScale(2, ROUND_UP)), 23400);
    // divide with a scale, and the exact divide of the charts (by 12, 100, KZTAB ...).
    EXPECT_EQ(roh((100_bd).divide(7_bd, 2, ROUND_DOWN)), 142800);
    EXPECT_EQ(roh((100_bd).divide(7_bd, 2, ROUND_UP)), 142900);
    EXPECT_EQ(roh((18_bd).divide(12_bd)), 15000);
    EXPECT_EQ(roh((12345_bd).divide(100_bd)), 1234500);
    // The week factor of 2006 has 16 decimals and its products leave the 64 bits: multiplied and
    // cut in one step, they are exact.
    const BigDecimal woche = 0.5142857142857143_bd;
    EXPECT_EQ(roh((100000.89_bd).multiply(woche, 2, ROUND_DOWN)), 514290200); // 51429.0291...ROUND_DOWN
    EXPECT_EQ(roh((99999999.99_bd).negate().multiply(woche, 2, ROUND_UP)), -514285714300); // -51428571.4234...
    EXPECT_EQ(roh((1.25_bd).multiply(2_bd, 3, ROUND_DOWN)), 25000); // fewer decimals than asked: padded
    // A value of more than four decimals reaches the record rounded half to even.
    EXPECT_EQ(roh(1.23445_bd), 12344);
    EXPECT_EQ(roh(1.23455_bd), 12346);
    EXPECT_EQ(roh((1.23445_bd).negate()), -12344);
    // BigDecimal.valueOf(double) of a factor: the shortest decimal of the double.
    EXPECT_EQ(BigDecimal::valueOf(0.977).compareTo(0.977_bd), 0);
    EXPECT_EQ(BigDecimal::valueOf(0.977).scale(), 3);
    EXPECT_EQ(BigDecimal::valueOf(1.0).compareTo(1_bd), 0);
}

struct Fall {
    int jahr, stkl, zkf, pkv;
    std::int64_t pkpv;
    int r, pvz;
    double kvz;
    std::int64_t lst, solz, bk, vkvlzz;
};

TEST(FruehereJahrePap, MonatslohnVon3000Euro)
{
    // Monthly pay of 3000 euro, western pension ceiling, statutory insurance unless PKV says
    // otherwise (PKPV monthly premium in cent).
    const Fall faelle[] = {
        {2012, 1, 0, 0, 0, 1, 0, 0, 47075, 2589, 47075, 0},
        {2013, 1, 0, 0, 0, 1, 0, 0, 46625, 2564, 46625, 0},
        {2012, 3, 0, 0, 0, 1, 0, 0, 23650, 1300, 23650, 0},
        {2013, 3, 0, 0, 0, 1, 0, 0, 23050, 1267, 23050, 0},
        {2012, 1, 1, 0, 0, 1, 0, 0, 47075, 1626, 29575, 0},
        {2013, 1, 1, 0, 0, 1, 0, 0, 46625, 1603, 29150, 0},
        {2012, 1, 0, 1, 30000, 0, 0, 0, 46008, 2530, 0, 30000},
        {2013, 1, 0, 1, 30000, 0, 0, 0, 45608, 2508, 0, 30000},
        {2014, 1, 0, 0, 0, 1, 1, 0, 45675, 2512, 45675, 0},
        {2015, 1, 0, 0, 0, 1, 1, 0.9, 45233, 2487, 45233, 0},
        {2014, 1, 0, 2, 60000, 1, 0, 0, 43058, 2368, 43058, 35925},
        {2015, 1, 0, 2, 60000, 1, 0, 0.9, 42900, 2359, 42900, 35475},
    };
    for (const auto& f : faelle) {
        LohnsteuerDaten d{};
        d.Jahr = static_cast<lohnsteuer::Integer>(f.jahr);
        d.Abrechnungsmonat = 5;
        d.LZZ = 2;
        d.RE4 = betrag(300000);
        d.STKL = static_cast<lohnsteuer::Integer>(f.stkl);
        d.ZKF = betrag(f.zkf);
        d.PKV = static_cast<lohnsteuer::Integer>(f.pkv);
        d.PKPV = betrag(f.pkpv);
        d.R = static_cast<lohnsteuer::Integer>(f.r);
        d.PVZ = static_cast<lohnsteuer::Integer>(f.pvz);
        d.KVZ = f.kvz;
        lohnsteuer::LohnsteuerBerechnen(d);
        const std::string fall = std::to_string(f.jahr) + " Klasse " + std::to_string(f.stkl) + " PKV " +
                                 std::to_string(f.pkv) + " ZKF " + std::to_string(f.zkf);
        EXPECT_EQ(d.LSTLZZ, betrag(f.lst)) << fall;
        EXPECT_EQ(d.SOLZLZZ, betrag(f.solz)) << fall;
        EXPECT_EQ(d.BK, betrag(f.bk)) << fall;
        EXPECT_EQ(d.VKVLZZ, betrag(f.vkvlzz)) << fall;
        EXPECT_EQ(d.LZZ, 1) << fall << ": the other-payment step leaves LZZ at 1";
    }
}

TEST(FruehereJahrePap, ZuschussZurPrivatenVersicherungMindertDenBeitragDesSonstigenBezugs)
{
    // The employer's subsidy grows with the wage, so the deductible premium falls with the other
    // payment and the difference is handed over negative.
    const std::pair<int, std::int64_t> faelle[] = {{2012, -39875}, {2013, -40125}, {2014, -40125}, {2015, -40875}};
    for (const auto& [jahr, vkvsonst] : faelle) {
        LohnsteuerDaten d{};
        d.Jahr = static_cast<lohnsteuer::Integer>(jahr);
        d.LZZ = 2;
        d.RE4 = betrag(300000);
        d.STKL = 1;
        d.PKV = 2;
        d.PKPV = betrag(60000);
        d.JRE4 = betrag(3600000);
        d.SONSTB = betrag(500000);
        d.KVZ = 0.9;
        lohnsteuer::LohnsteuerBerechnen(d);
        EXPECT_EQ(d.VKVSONST, betrag(vkvsonst)) << jahr;
    }
}

TEST(FruehereJahrePap, DezemberregelDes2011)
{
    // December 2011 raises the employee lump sum from 920 to 1880 euro for monthly pay: 960 euro
    // less taxable income than in November; 2010 has no such rule.
    auto lst = [](int jahr, int monat) {
        LohnsteuerDaten d{};
        d.Jahr = static_cast<lohnsteuer::Integer>(jahr);
        d.Abrechnungsmonat = static_cast<lohnsteuer::Integer>(monat);
        d.LZZ = 2;
        d.RE4 = betrag(300000);
        d.STKL = 1;
        lohnsteuer::LohnsteuerBerechnen(d);
        return d;
    };
    const LohnsteuerDaten nov = lst(2011, 11), dez = lst(2011, 12);
    EXPECT_EQ(nov.ANP, betrag(920));
    EXPECT_EQ(dez.ANP, betrag(1880));
    EXPECT_EQ(nov.ZVE - dez.ZVE, betrag(960));
    EXPECT_LT(dez.LSTLZZ, nov.LSTLZZ);
    EXPECT_EQ(lst(2010, 12).ANP, betrag(920));
}

TEST(FruehereJahrePap, KlasseVOberhalbVon200000EuroIn2008)
{
    // Class V has 920 euro of allowances and no Vorsorgepauschale, so a yearly wage of
    // X + 920 euro gives the tariff argument X. Above 200000 euro the band from 25812 to 200000 is
    // added as 73158.96 and cut to whole euro, exactly as the 42 percent band up to 200000 is:
    // one euro more of X adds 45 cent, which the cutting drops.
    auto jahressteuer = [](std::int64_t x) {
        LohnsteuerDaten d{};
        d.Jahr = 2008;
        d.LZZ = 1;
        d.RE4 = betrag((x + 920) * 100);
        d.STKL = 5;
        lohnsteuer::LohnsteuerBerechnen(d);
        return d.LSTLZZ;
    };
    EXPECT_EQ(jahressteuer(200001), jahressteuer(200000));
    EXPECT_EQ(jahressteuer(200003) - jahressteuer(200000), betrag(100)); // 1.35 euro, cut
}

} // namespace
