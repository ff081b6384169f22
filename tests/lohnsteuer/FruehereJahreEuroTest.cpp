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
