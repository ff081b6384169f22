// Worked cases of the wage tax, computed through LohnsteuerBerechnen as the pay run calls it, and
// the December procedures with their two runs.
#include "lohnsteuer/LohnsteuerBerechnung.h"

#include <gtest/gtest.h>

using basis::Currency;
using lohnsteuer::LohnsteuerDaten;

namespace {

// Amounts of the record: cent (Pfennig in the DM years) as whole numbers, or euro with cents.
Currency zahl(std::int64_t ganz) { return Currency::ausGanzzahl(ganz); }
Currency euro(const char* text) { return Currency::ausText(QString::fromLatin1(text)); }

// Builds the record every test starts from: year, billing month, pay period 2, wage in whole cent
// (or Pfennig) and tax class. With 300000 and period 2, the 2024 case below yields a yearly wage
// ZRE4J of 36000 euro, twelve times 3000, so period 2 is computed as a month here.
LohnsteuerDaten monat(int jahr, int monat, std::int64_t re4Cent, int stkl)
{
    // Value-initialised, so church tax R, children ZKF, KVZ, SONSTB and JRE4 start at zero, and
    // each test sets only what its case needs.
    LohnsteuerDaten d{};
    d.Jahr = static_cast<lohnsteuer::Integer>(jahr);
    d.Abrechnungsmonat = static_cast<lohnsteuer::Integer>(monat);
    d.LZZ = 2;
    d.RE4 = zahl(re4Cent);
    d.STKL = static_cast<lohnsteuer::Integer>(stkl);
    return d;
}

} // namespace

TEST(Lohnsteuer1996, KlasseEinsOhneKinder1997)
{
    LohnsteuerDaten d = monat(1997, 5, 300000, 1);
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(d.ZRE4, euro("36000.08"));
    EXPECT_EQ(d.ZRE4Stufe, zahl(35966));
    EXPECT_EQ(d.ZRE4VPStufe, zahl(36019));
    EXPECT_EQ(d.ZTABFB, zahl(2108));
    EXPECT_EQ(d.VSP, zahl(4104));
    EXPECT_EQ(d.X, zahl(29754));
    EXPECT_EQ(d.LSTJAHR, zahl(4859));
    EXPECT_EQ(d.LSTLZZ, zahl(40491));
    EXPECT_EQ(d.SOLZLZZ, zahl(3036));
    EXPECT_EQ(d.BK, Currency());
}

TEST(Lohnsteuer1996, KlasseDreiMitKindUndKirchensteuerInBeidenJahren)
{
    struct Fall {
        int jahr;
        std::int64_t jbmg, solz, bk;
    };
    // The same wage, class and child in both years. The yearly and period tax must agree, while
    // the child allowance in ZTABFB (6912 in 1997, 6264 in 1996) changes JBMG, the surcharge and
    // the church-tax base.
    for (const Fall f : {Fall{1997, 4516, 2822, 37633}, Fall{1996, 4692, 2932, 39100}}) {
        LohnsteuerDaten d = monat(f.jahr, 3, 500000, 3);
        d.ZKF = zahl(1);
        d.R = 1;
        lohnsteuer::LohnsteuerBerechnen(d);
        EXPECT_EQ(d.ZTABFB, zahl(2216 + (f.jahr == 1997 ? 6912 : 6264))) << f.jahr; // with the child allowance
        EXPECT_EQ(d.LSTJAHR, zahl(6428)) << f.jahr;
        EXPECT_EQ(d.LSTLZZ, zahl(53566)) << f.jahr;
        EXPECT_EQ(d.JBMG, zahl(f.jbmg)) << f.jahr;
        EXPECT_EQ(d.SOLZLZZ, zahl(f.solz)) << f.jahr;
        EXPECT_EQ(d.BK, zahl(f.bk)) << f.jahr;
    }
}

TEST(Lohnsteuer1996, KlassenFuenfUndSechsOhneVorsorgepauschale)
{
    // Above the cap of 62856 DM the excess is taxed at 53 %.
    LohnsteuerDaten d = monat(1997, 1, 1000000, 5);
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(d.VSP, Currency());
    EXPECT_EQ(d.KZTAB, 1);
    // ZZX keeps the full figure while ZX holds the value clipped at exactly 62856.
    EXPECT_GT(d.ZZX, zahl(62856));
    EXPECT_EQ(d.ZX, zahl(62856));
    EXPECT_GT(d.LSTLZZ, Currency());
}

// Worked by hand from the chart of 1996/97: the minimum tax of 25.9 %, twice the difference of the
// tariff at 125 % and 75 %, and 53 % of the excess above 62856 DM (monthly wages, Pfennig).
TEST(Lohnsteuer1996, KlassenFuenfUndSechsDurchgerechnet)
{
    struct Fall {
        const char* name;
        std::int64_t re4;
        int stkl;
        std::int64_t zzx, lstjahr, lstlzz, solzlzz;
    };
    // Columns: label, monthly wage, class, then the expected ZZX, LSTJAHR, LSTLZZ and SOLZLZZ. For
    // the same wage, class VI has a ZZX 1998 higher than class V (9558 against 7560, 119988
    // against 117990).
    const Fall faelle[] = {
        {"V Mindeststeuer", 80000, 5, 7560, 1958, 16316, 1043},
        {"VI Mindeststeuer, kein Arbeitnehmer-Pauschbetrag", 80000, 6, 9558, 2475, 20625, 1546},
        {"V doppelter Unterschied", 300000, 5, 33966, 10088, 84066, 6305},
        {"V knapp unter der Kappung", 540000, 5, 62748, 22438, 186983, 14023},
        {"V ueber der Kappung", 1000000, 5, 117990, 51717, 430975, 32323},
        {"VI ueber der Kappung", 1000000, 6, 119988, 52775, 439791, 32984},
    };
    // Both years share one table, so each case must give the same figures in 1996 and 1997.
    for (const int jahr : {1996, 1997}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(jahr));
            LohnsteuerDaten d = monat(jahr, 6, f.re4, f.stkl);
            lohnsteuer::LohnsteuerBerechnen(d);
            EXPECT_EQ(d.ZZX, zahl(f.zzx));
            EXPECT_EQ(d.LSTJAHR, zahl(f.lstjahr));
            EXPECT_EQ(d.LSTLZZ, zahl(f.lstlzz));
            EXPECT_EQ(d.SOLZLZZ, zahl(f.solzlzz));
        }
    }
}

TEST(Lohnsteuer2024, MonatKlasseEinsMitKirchensteuer)
{
    LohnsteuerDaten d = monat(2024, 3, 300000, 1);
    d.R = 1;
    d.KVZ = 1.7;
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(d.ZRE4J, euro("36000"));
    EXPECT_EQ(d.ANP, zahl(1230));
    EXPECT_EQ(d.ZTABFB, zahl(1266));
    EXPECT_EQ(d.VSP1, euro("3348"));
    EXPECT_EQ(d.VSP2, zahl(1900));
    EXPECT_EQ(d.VSPN, zahl(5248));
    EXPECT_EQ(d.VSP3, euro("3438"));
    EXPECT_EQ(d.VSP, zahl(6786));
    // ZVE is ZRE4J less ZTABFB and VSP: 36000 − 1266 − 6786 = 27948.
    EXPECT_EQ(d.ZVE, zahl(27948));
    EXPECT_EQ(d.LSTJAHR, zahl(3865));
    // The yearly tax in euro, brought to the month in cent and rounded down: 386500 / 12 =
    // 32208.33 gives 32208. BK is expected to equal it.
    EXPECT_EQ(d.LSTLZZ, zahl(32208));
    EXPECT_EQ(d.SOLZLZZ, Currency());
    EXPECT_EQ(d.BK, zahl(32208));
    EXPECT_EQ(d.VKVLZZ, Currency());
    EXPECT_EQ(d.LZZ, 1); // the other-payment step leaves the yearly period behind
}

TEST(Lohnsteuer2024, SonstigerBezug)
{
    LohnsteuerDaten d = monat(2024, 3, 300000, 1);
    d.R = 1;
    d.KVZ = 1.7;
    d.SONSTB = zahl(500000);
    d.JRE4 = zahl(3600000);
    lohnsteuer::LohnsteuerBerechnen(d);
    // LSTOSO is the yearly tax without the payment, the 3865 euro of the previous case. LSTSO is
    // the tax with it, and STS their difference: 502800 − 386500 = 116300.
    EXPECT_EQ(d.LSTOSO, zahl(386500));
    EXPECT_EQ(d.VSP, zahl(7729));
    EXPECT_EQ(d.ZVE, zahl(32005));
    EXPECT_EQ(d.LSTSO, zahl(502800));
    EXPECT_EQ(d.STS, zahl(116300));
    EXPECT_EQ(d.SOLZS, Currency());
    EXPECT_EQ(d.BKS, zahl(116300));
    // The current pay is computed as without the payment.
    EXPECT_EQ(d.LSTLZZ, zahl(32208));
}

TEST(Lohnsteuer2023, BeideJahreshaelften)
{
    struct Fall {
        int monat;
        int lzz;
        std::int64_t re4;
        bool sonstb;
        std::int64_t zve, lstlzz, sts;
    };
    // Columns: month, period, wage, whether an other payment is added, expected ZVE, LSTLZZ and
    // STS. In June the monthly tax times twelve matches the yearly row (34400 × 12 = 412800); in
    // July it does not (34250 × 12 = 411000 against 411900).
    const Fall faelle[] = {
        {6, 2, 300000, false, 28029, 34400, 0},
        {7, 2, 300000, false, 27966, 34250, 0},
        {6, 2, 300000, true, 0, 34400, 119600},
        {7, 2, 300000, true, 0, 34250, 119200},
        {6, 1, 3600000, false, 28029, 412800, 0},
        {7, 1, 3600000, false, 27997, 411900, 0}, // the yearly care rates from July
    };
    for (const auto& f : faelle) {
        LohnsteuerDaten d = monat(2023, f.monat, f.re4, 1);
        d.LZZ = static_cast<lohnsteuer::Integer>(f.lzz);
        d.R = 1;
        d.KVZ = 1.6;
        if (f.sonstb) {
            d.SONSTB = zahl(500000);
            d.JRE4 = zahl(3600000);
        }
        lohnsteuer::LohnsteuerBerechnen(d);
        // ZVE is left unchecked in the rows with an other payment, whose zve column is written as
        // 0.
        if (!f.sonstb) {
            EXPECT_EQ(d.ZVE, zahl(f.zve)) << f.monat << " " << f.lzz;
        }
        EXPECT_EQ(d.LSTLZZ, zahl(f.lstlzz)) << f.monat << " " << f.lzz;
        // Each row expects the church-tax bases BK and BKS to equal the taxes LSTLZZ and STS.
        EXPECT_EQ(d.BK, zahl(f.lstlzz)) << f.monat << " " << f.lzz;
        EXPECT_EQ(d.STS, zahl(f.sts)) << f.monat << " " << f.lzz;
        EXPECT_EQ(d.BKS, zahl(f.sts)) << f.monat << " " << f.lzz;
    }
}

TEST(LohnsteuerDezember, Dezember2024MitDemBeispielfall)
{
    LohnsteuerDaten d = monat(2024, 12, 300000, 1);
    d.R = 1;
    d.KVZ = 1.7;
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(d.ZVE, zahl(27948));
    EXPECT_EQ(d.JWLStLauf1, zahl(386500));
    EXPECT_EQ(d.JWLStLauf2, zahl(383100));
    // Run 2 less eleven times the gap between the runs, per month: 383100 − 11 × 3400 = 345700,
    // and 345700 / 12 = 28808.33 gives 28808, below the 32208 of March.
    EXPECT_EQ(d.LSTLZZ, zahl(28808));
    EXPECT_EQ(d.BK, zahl(28808));
    // After the December computation Durchlauf reads 2, one for each run.
    EXPECT_EQ(d.Durchlauf, 2);
}

// The December rules of 2015 and 2024: two runs, and the December amounts are the yearly amount
// of run 2 less eleven times the difference of the runs, brought to the pay period, never negative.
TEST(LohnsteuerDezember, ZweiLaeufeUndDieDezemberDifferenz)
{
    struct Fall {
        int jahr;
        int lzz;
        std::int64_t re4;
        int stkl;
        int zkf;
    };
    const Fall faelle[] = {
        {2015, 2, 450000, 1, 0}, {2015, 3, 90000, 3, 2}, {2015, 4, 15000, 5, 0},  {2015, 2, 980000, 2, 1},
        {2024, 2, 450000, 1, 0}, {2024, 3, 90000, 3, 2}, {2024, 4, 15000, 5, 0},  {2024, 2, 980000, 4, 1},
    };
    for (const auto& f : faelle) {
        LohnsteuerDaten d = monat(f.jahr, 12, f.re4, f.stkl);
        d.LZZ = static_cast<lohnsteuer::Integer>(f.lzz);
        d.ZKF = zahl(f.zkf);
        d.R = 1;
        d.KVZ = 0.9;
        lohnsteuer::LohnsteuerBerechnen(d);
        // Brings a yearly amount to the case's period as the test expects it. A negative amount
        // gives zero; period 2 takes a twelfth, period 3 seven 360ths and any other period one
        // 360th, each rounded down with Ab to no decimals.
        const auto anteil = [&](Currency jw) {
            if (jw < Currency())
                return Currency();
            switch (f.lzz) {
            case 2: return lohnsteuer::Runden(jw.alsDouble() / 12, 0, lohnsteuer::Ab);
            case 3: return lohnsteuer::Runden((jw * 7).alsDouble() / 360, 0, lohnsteuer::Ab);
            default: return lohnsteuer::Runden(jw.alsDouble() / 360, 0, lohnsteuer::Ab);
            }
        };
        // The December yearly amount is run 2 minus eleven times how far run 1 exceeds it. If run
        // 2 is the larger, the amount grows instead.
        const auto dezember = [](Currency lauf1, Currency lauf2) { return lauf2 - (lauf1 - lauf2) * 11; };
        const std::string fall = std::to_string(f.jahr) + " LZZ " + std::to_string(f.lzz) + " STKL " +
                                 std::to_string(f.stkl);
        // Only classes below V are required to have run 1 above run 2; the class V rows check the
        // December arithmetic alone.
        if (f.stkl < 5) {
            EXPECT_GT(d.JWLStLauf1, d.JWLStLauf2) << fall; // the raised allowances relieve
        }
        EXPECT_EQ(d.LSTLZZ, anteil(dezember(d.JWLStLauf1, d.JWLStLauf2))) << fall;
        EXPECT_EQ(d.SOLZLZZ, anteil(dezember(d.JWSolZLauf1, d.JWSolZLauf2))) << fall;
        EXPECT_EQ(d.BK, anteil(dezember(d.JWBKLauf1, d.JWBKLauf2))) << fall;
        EXPECT_EQ(d.Durchlauf, 2) << fall;
    }
}

TEST(LohnsteuerDezember, JahreszeitraumNimmtDenZweitenLaufUndKleineBetraegeWerdenNichtNegativ)
{
    for (int jahr : {2015, 2024}) {
        // A yearly pay period: no difference, the results of run 2.
        LohnsteuerDaten j = monat(jahr, 12, 5400000, 1);
        // Period 1 takes run 2's yearly figures unchanged, with no eleven-fold difference.
        j.LZZ = 1;
        j.R = 1;
        lohnsteuer::LohnsteuerBerechnen(j);
        EXPECT_GT(j.JWLStLauf1, j.JWLStLauf2) << jahr;
        EXPECT_EQ(j.LSTLZZ, j.JWLStLauf2) << jahr;
        EXPECT_EQ(j.BK, j.JWBKLauf2) << jahr;

        // A wage taxed in run 1 and tax-free in run 2 gives back more than run 2 owes: 0.
        LohnsteuerDaten m = monat(jahr, 12, jahr == 2015 ? 96000 : 136500, 1);
        m.R = 1;
        lohnsteuer::LohnsteuerBerechnen(m);
        EXPECT_GT(m.JWLStLauf1, Currency()) << jahr;
        EXPECT_EQ(m.JWLStLauf2, Currency()) << jahr;
        EXPECT_EQ(m.LSTLZZ, Currency()) << jahr;
        EXPECT_EQ(m.BK, Currency()) << jahr;

        // Without church tax neither run keeps a church-tax base.
        LohnsteuerDaten o = monat(jahr, 12, 450000, 1);
        lohnsteuer::LohnsteuerBerechnen(o);
        EXPECT_EQ(o.JWBKLauf1, Currency()) << jahr;
        EXPECT_EQ(o.BK, Currency()) << jahr;
        EXPECT_GT(o.LSTLZZ, Currency()) << jahr;
    }
}
