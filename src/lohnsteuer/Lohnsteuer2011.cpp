// Wage tax 2011, after the official flow charts of that year: the chart for January to November
// and, for the payroll month December, the December chart (Programmablaufplan 2011 and
// Programmablaufplan Dezember 2011). The two differ only in the employee lump sum of MZTABFB,
// which December raises to 1000 euro for a yearly computation and to 1880 euro otherwise
// (section UPANP12). One member function per section of the chart, with the chart's variable
// names and its BigDecimal arithmetic (scales, ROUND_DOWN and ROUND_UP exactly as written there).
//
// Left out: the chart's section MVMT (pay for several years) and the parts of MLSTJAHR and MRE4ABZ
// that only it reaches (KENNVMT 1 and 2); the record has no inputs or outputs for such pay. The
// chart's section UMVSP is called from nowhere in this year and is left out as well.
#include "lohnsteuer/FruehereJahreDezimal.h"
#include "lohnsteuer/LohnsteuerJahre.h"

namespace lohnsteuer {

namespace {

using namespace papfrueher;

// Relief tables of the chart: pension allowance (share, cap in euro, supplement) and relief for
// age (share, cap in euro), by the year the pension began (J) or the year after the 64th birthday (K).
constexpr Dezimal TAB1[] = {0.0_bd, 0.4_bd,   0.384_bd, 0.368_bd, 0.352_bd, 0.336_bd, 0.32_bd,  0.304_bd,
                            0.288_bd, 0.272_bd, 0.256_bd, 0.24_bd,  0.224_bd, 0.208_bd, 0.192_bd, 0.176_bd,
                            0.16_bd,  0.152_bd, 0.144_bd, 0.136_bd, 0.128_bd, 0.12_bd,  0.112_bd, 0.104_bd,
                            0.096_bd, 0.088_bd, 0.08_bd,  0.072_bd, 0.064_bd, 0.056_bd, 0.048_bd, 0.04_bd,
                            0.032_bd, 0.024_bd, 0.016_bd, 0.008_bd, 0.0_bd};
// TAB2 caps the pension allowance in euro and TAB3 holds the supplement, both indexed by J like
// TAB1; MRE4 never uses index 0 because J is at least 1. Example: a pension begun in 2010 gives J
// = 6, so share 0.32, cap 2400 and supplement 720.
constexpr Dezimal TAB2[] = {0_bd,    3000_bd, 2880_bd, 2760_bd, 2640_bd, 2520_bd, 2400_bd, 2280_bd, 2160_bd, 2040_bd,
                            1920_bd, 1800_bd, 1680_bd, 1560_bd, 1440_bd, 1320_bd, 1200_bd, 1140_bd, 1080_bd, 1020_bd,
                            960_bd,  900_bd,  840_bd,  780_bd,  720_bd,  660_bd,  600_bd,  540_bd,  480_bd,  420_bd,
                            360_bd,  300_bd,  240_bd,  180_bd,  120_bd,  60_bd,   0_bd};
constexpr Dezimal TAB3[] = {0_bd,   900_bd, 864_bd, 828_bd, 792_bd, 756_bd, 720_bd, 684_bd, 648_bd, 612_bd,
                            576_bd, 540_bd, 504_bd, 468_bd, 432_bd, 396_bd, 360_bd, 342_bd, 324_bd, 306_bd,
                            288_bd, 270_bd, 252_bd, 234_bd, 216_bd, 198_bd, 180_bd, 162_bd, 144_bd, 126_bd,
                            108_bd, 90_bd,  72_bd,  54_bd,  36_bd,  18_bd,  0_bd};
// TAB4 is a reference to TAB1, not a copy, so the relief-for-age share always equals the
// pension-allowance share at the same index, and editing TAB1 changes both.
constexpr const Dezimal (&TAB4)[37] = TAB1;
// TAB5 caps the relief for age, indexed by K. Example: AJAHR 2011 gives K = 7, so the share is
// TAB4[7] = 0.304 and the cap is 1444.
constexpr Dezimal TAB5[] = {0_bd,    1900_bd, 1824_bd, 1748_bd, 1672_bd, 1596_bd, 1520_bd, 1444_bd, 1368_bd, 1292_bd,
                            1216_bd, 1140_bd, 1064_bd, 988_bd,  912_bd,  836_bd,  760_bd,  722_bd,  684_bd,  646_bd,
                            608_bd,  570_bd,  532_bd,  494_bd,  456_bd,  418_bd,  380_bd,  342_bd,  304_bd,  266_bd,
                            228_bd,  190_bd,  152_bd,  114_bd,  76_bd,   38_bd,   0_bd};

// ZAHL360 over ZAHL700 turns an amount in cent for LZZ 3 into yearly euro in one division, that is
// times 360/7 and divided by 100.
constexpr Dezimal ZAHL0 = 0_bd, ZAHL1 = 1_bd, ZAHL2 = 2_bd, ZAHL7 = 7_bd, ZAHL12 = 12_bd, ZAHL100 = 100_bd,
                  ZAHL360 = 360_bd, ZAHL700 = 700_bd;
constexpr Dezimal RENTBEMESSUNGSGR_OST_2011 = 57600_bd;

// These overloads let the chart code call valueOf with int, 64-bit or double. The double version
// goes through ausDouble and is used for the factor f.
Dezimal valueOf(int n) { return Dezimal::valueOf(n); }
Dezimal valueOf(std::int64_t n) { return Dezimal::valueOf(n); }
Dezimal valueOf(double d) { return ausDouble(d); }

// Every chart variable is a member, and the sections pass results to each other only through these
// fields. Each section reads what an earlier one wrote, so call order matters.
// Lohnsteuer2011Berechnen creates one fresh object per computation.
struct Pap2011 {
    // Inputs
    int af = 1, AJAHR = 0, ALTER1 = 0, KRV = 0, LZZ = 0, PKV = 0, PVS = 0, PVZ = 0, R = 0, STKL = 0, VJAHR = 0,
        ZMVB = 0;
    // MAIN and MSONST multiply the tax by f. MRE4JL sets f to 1 when af is 0.
    double f = 1.0;
    // Amounts that the sections divide by ZAHL100 before use (RE4, JRE4, VBEZ, LZZFREIB, PKPV and
    // others) are in cent, while the work values derived from them are in euro.
    Dezimal JFREIB, JHINZU, JRE4, JRE4ENT, JVBEZ, LZZFREIB, LZZHINZU, PKPV, RE4, SONSTB, SONSTENT, STERBE, VBEZ,
        VBEZM, VBEZS, VBS, VKAPA, ZKF;
    // The payroll month decides between the chart of January to November and the December chart.
    bool DEZEMBER = false;
    // Outputs
    Dezimal BK, BKS, LSTLZZ, SOLZLZZ, SOLZS, STS;
    // Internals
    int J = 0, K = 0, KENNVMT = 0, KZTAB = 1;
    // ZRE4J, ZVBEZJ, ZRE4, ZVE and ZTABFB are yearly euro amounts with two decimals. JW, ANTEIL1,
    // ANTEIL2, LSTOSO and LSTSO are in cent.
    Dezimal ALTE, ANP, ANTEIL1, ANTEIL2, BMG, DIFF, EFA, FVB, FVBSO, FVBZ, FVBZSO, HBALTE, HFVB, HFVBZ, HFVBZSO, JBMG,
        JLFREIB, JLHINZU, JW, KFB, KVSATZAG, KVSATZAN, LSTJAHR, LSTOSO, LSTSO, MIST, PVSATZAG, PVSATZAN, RW, SAP,
        SOLZFREI, SOLZJ, SOLZMIN, ST, ST1, ST2, VBEZB, VBEZBSO, VHB, VSP, VSPN, VSP1, VSP2, X, Y, ZRE4, ZRE4J,
        ZRE4VP, ZTABFB, ZVBEZ, ZVBEZJ, ZVE, ZX, ZZX, HOCH, VERGL;

    // MAIN computes the yearly tax without child allowances and its share for the pay period
    // (LSTLZZ). With children it repeats the computation to get JBMG, then the solidarity
    // surcharge, and last the other payments. MSONST must stay last because it sets LZZ to 1 and
    // overwrites the yearly values.
    void MAIN()
    {
        MRE4JL();
        // The regular run must not include the other-payment pension amount, so VBEZBSO is cleared
        // before MRE4 computes FVBSO and FVBZSO from it. MSONST later sets it to STERBE.
        VBEZBSO = ZAHL0;
        KENNVMT = 0;
        MRE4();
        MRE4ABZ();
        MZTABFB();
        MLSTJAHR();
        // The yearly tax is scaled by f and cut to whole euro. Example: ST 5000 with f 0.9 gives
        // 4500; with f 1 it stays 5000.
        LSTJAHR = ST.multiply(valueOf(f)).setScale(0, ROUND_DOWN);
        // UPANTEIL works in cent, so LSTLZZ ends up in cent.
        JW = LSTJAHR.multiply(ZAHL100);
        UPANTEIL();
        LSTLZZ = ANTEIL1;
        // ZTABFB still holds the table allowances from MZTABFB, so KFB is added on top of them.
        // LSTLZZ keeps the value computed without KFB; only JBMG sees the child allowance.
        if (ZKF.compareTo(ZAHL0) == 1) {
            ZTABFB = ZTABFB.add(KFB).setScale(2, ROUND_DOWN);
            // MRE4ABZ is repeated because UPEVP and MVSP capped ZRE4VP in place during the first
            // MLSTJAHR run. MRE4ABZ resets ZRE4VP to ZRE4J before the second run.
            MRE4ABZ();
            MLSTJAHR();
            JBMG = ST.multiply(valueOf(f)).setScale(0, ROUND_DOWN);
        } else {
            JBMG = LSTJAHR;
        }
        MSOLZ();
        MSONST();
    }

    // Yearly amounts from the amounts of the pay period
    void MRE4JL()
    {
        // Yearly euro from period cent: LZZ 1 is already yearly, LZZ 2 is multiplied by 12, LZZ 3
        // by 360/7, and any other value by 360. Example: LZZ 2 with RE4 300000 gives 3600000/100 =
        // 36000.00.
        if (LZZ == 1) {
            ZRE4J = RE4.divide(ZAHL100, 2, ROUND_DOWN);
            ZVBEZJ = VBEZ.divide(ZAHL100, 2, ROUND_DOWN);
            JLFREIB = LZZFREIB.divide(ZAHL100, 2, ROUND_DOWN);
            JLHINZU = LZZHINZU.divide(ZAHL100, 2, ROUND_DOWN);
        } else if (LZZ == 2) {
            ZRE4J = RE4.multiply(ZAHL12).divide(ZAHL100, 2, ROUND_DOWN);
            ZVBEZJ = VBEZ.multiply(ZAHL12).divide(ZAHL100, 2, ROUND_DOWN);
            JLFREIB = LZZFREIB.multiply(ZAHL12).divide(ZAHL100, 2, ROUND_DOWN);
            JLHINZU = LZZHINZU.multiply(ZAHL12).divide(ZAHL100, 2, ROUND_DOWN);
        } else if (LZZ == 3) {
            ZRE4J = RE4.multiply(ZAHL360).divide(ZAHL700, 2, ROUND_DOWN);
            ZVBEZJ = VBEZ.multiply(ZAHL360).divide(ZAHL700, 2, ROUND_DOWN);
            JLFREIB = LZZFREIB.multiply(ZAHL360).divide(ZAHL700, 2, ROUND_DOWN);
            JLHINZU = LZZHINZU.multiply(ZAHL360).divide(ZAHL700, 2, ROUND_DOWN);
        } else {
            ZRE4J = RE4.multiply(ZAHL360).divide(ZAHL100, 2, ROUND_DOWN);
            ZVBEZJ = VBEZ.multiply(ZAHL360).divide(ZAHL100, 2, ROUND_DOWN);
            JLFREIB = LZZFREIB.multiply(ZAHL360).divide(ZAHL100, 2, ROUND_DOWN);
            JLHINZU = LZZHINZU.multiply(ZAHL360).divide(ZAHL100, 2, ROUND_DOWN);
        }
        // Lohnsteuer2011Berechnen sets af to 0 exactly when the record's f is 0. Resetting f to 1
        // then keeps the multiplications in MAIN and MSONST from zeroing the tax.
        if (af == 0)
            f = 1;
    }

    // Allowances for pension payments
    void MRE4()
    {
        // Without pension payments all four allowance values are zero, and J keeps whatever value
        // it had before.
        if (ZVBEZJ.compareTo(ZAHL0) == 0) {
            FVBZ = ZAHL0;
            FVB = ZAHL0;
            FVBZSO = ZAHL0;
            FVBSO = ZAHL0;
        } else {
            // J is clamped: a start year before 2006 gives 1, years 2006 to 2039 give 2 to 35, and
            // 2040 onward gives 36, whose table entries are 0.
            if (VJAHR < 2006)
                J = 1;
            else if (VJAHR < 2040)
                J = VJAHR - 2004;
            else
                J = 36;
            // For LZZ 1 the pension base is VBEZM times ZMVB plus VBEZS, and both caps are
            // prorated by ZMVB/12. Example: J = 6 with ZMVB 6 gives HFVB = 2400/12*6 = 1200 and
            // FVBZ = 720/12*6 = 360. Other pay periods use VBEZM times 12 and the full caps.
            if (LZZ == 1) {
                VBEZB = VBEZM.multiply(valueOf(ZMVB)).add(VBEZS);
                HFVB = TAB2[J].divide(ZAHL12).multiply(valueOf(ZMVB));
                FVBZ = TAB3[J].divide(ZAHL12).multiply(valueOf(ZMVB)).setScale(0, ROUND_UP);
            } else {
                VBEZB = VBEZM.multiply(ZAHL12).add(VBEZS).setScale(2, ROUND_DOWN);
                HFVB = TAB2[J];
                FVBZ = TAB3[J];
            }
            // VBEZB is in cent, so dividing by 100 yields euro, rounded up to the cent and capped
            // by HFVB. Example: VBEZB 1200000 with share 0.32 gives 3840.00, which is cut to 2400.
            FVB = VBEZB.multiply(TAB1[J]).divide(ZAHL100).setScale(2, ROUND_UP);
            if (FVB.compareTo(HFVB) == 1)
                FVB = HFVB;
            // Same share, now including VBEZBSO, capped by the full-year TAB2[J]. In the regular
            // run VBEZBSO is 0, so FVBSO starts from FVB.
            FVBSO = FVB.add(VBEZBSO.multiply(TAB1[J]).divide(ZAHL100)).setScale(2, ROUND_UP);
            if (FVBSO.compareTo(TAB2[J]) == 1)
                FVBSO = TAB2[J];
            // The supplement with the other payment may not exceed the pension left after FVBSO,
            // and never TAB3[J].
            HFVBZSO = VBEZB.add(VBEZBSO).divide(ZAHL100).subtract(FVBSO).setScale(2, ROUND_DOWN);
            FVBZSO = FVBZ.add(VBEZBSO.divide(ZAHL100)).setScale(0, ROUND_UP);
            if (FVBZSO.compareTo(HFVBZSO) == 1)
                FVBZSO = HFVBZSO.setScale(0, ROUND_UP);
            if (FVBZSO.compareTo(TAB3[J]) == 1)
                FVBZSO = TAB3[J];
            // The supplement is cut to the pension left after FVB, rounded up to whole euro.
            // Example: a 1000 euro pension at share 0.32 leaves 680, so FVBZ 720 becomes 680.
            HFVBZ = VBEZB.divide(ZAHL100).subtract(FVB).setScale(2, ROUND_DOWN);
            if (FVBZ.compareTo(HFVBZ) == 1)
                FVBZ = HFVBZ.setScale(0, ROUND_UP);
        }
        // MRE4ALTE runs on every MRE4 call, including those from MOSONST and MRE4SONST, so ALTE
        // always follows the current ZRE4J.
        MRE4ALTE();
    }

    // Relief for age
    void MRE4ALTE()
    {
        if (ALTER1 == 0) {
            ALTE = ZAHL0;
        } else {
            // K is clamped the same way as J, from AJAHR.
            if (AJAHR < 2006)
                K = 1;
            else if (AJAHR < 2040)
                K = AJAHR - 2004;
            else
                K = 36;
            // The relief base is the wage without pension payments. Example: K = 7 and BMG 10000
            // give 3040, which the cap cuts to 1444.
            BMG = ZRE4J.subtract(ZVBEZJ);
            ALTE = BMG.multiply(TAB4[K]).setScale(0, ROUND_UP);
            HBALTE = TAB5[K];
            if (ALTE.compareTo(HBALTE) == 1)
                ALTE = HBALTE;
        }
    }

    // Wage after the allowances
    void MRE4ABZ()
    {
        // ZRE4 is not allowed below 0. ZRE4VP restarts from the unreduced yearly wage on each
        // call, because UPEVP and MVSP cap it in place and MOSONST and MRE4SONST reduce it after
        // this call.
        ZRE4 = ZRE4J.subtract(FVB).subtract(ALTE).subtract(JLFREIB).add(JLHINZU).setScale(2, ROUND_DOWN);
        if (ZRE4.compareTo(ZAHL0) == -1)
            ZRE4 = ZAHL0;
        ZRE4VP = ZRE4J;
        ZVBEZ = ZVBEZJ.subtract(FVB).setScale(2, ROUND_DOWN);
        if (ZVBEZ.compareTo(ZAHL0) == -1)
            ZVBEZ = ZAHL0;
    }

    // Fixed allowances of the tax table (without the Vorsorgepauschale)
    void MZTABFB()
    {
        // ANP and ZTABFB are rebuilt from scratch on each call, so repeated calls do not
        // accumulate. The KFB added in MAIN comes after this call.
        ANP = ZAHL0;
        // The supplement is cut to the pension left after the allowance, in whole euro. Example:
        // ZVBEZ 500.60 with FVBZ 720 gives 500.
        if (ZVBEZ.compareTo(ZAHL0) >= 0 && ZVBEZ.compareTo(FVBZ) == -1) {
            if (DEZEMBER)
                FVBZ = valueOf(ZVBEZ.longValue());
            else
                FVBZ = ZVBEZ.setScale(0, ROUND_DOWN);
        }
        if (STKL < 6) {
            if (ZVBEZ.compareTo(ZAHL0) == 1) {
                // The pension lump sum is the pension left after FVBZ, rounded up, but at most
                // 102.
                if (ZVBEZ.subtract(FVBZ).compareTo(valueOf(102)) == -1)
                    ANP = ZVBEZ.subtract(FVBZ).setScale(0, ROUND_UP);
                else
                    ANP = valueOf(102);
            }
        } else {
            // From tax class 6 on there are no supplements and no lump sums.
            FVBZ = valueOf(0);
            FVBZSO = valueOf(0);
        }
        if (STKL < 6) {
            if (ZRE4.compareTo(ZVBEZ) == 1) {
                if (DEZEMBER) {
                    UPANP12();
                } else {
                    // Wage beyond the pensions adds at most 920, rounded up. Example: ZRE4 30000
                    // with ZVBEZ 0 adds 920; ZRE4 600.40 adds 601.
                    if (ZRE4.subtract(ZVBEZ).compareTo(valueOf(920)) == -1)
                        ANP = ANP.add(ZRE4).subtract(ZVBEZ).setScale(0, ROUND_UP);
                    else
                        ANP = ANP.add(valueOf(920));
                }
            }
        }
        // KZTAB 2 only in class 3. It makes UPMLST halve ZVE, UPTAB10 double the tax and MSOLZ
        // double SOLZFREI.
        KZTAB = 1;
        if (STKL == 1) {
            SAP = valueOf(36);
            // The child allowance is ZKF times 7008 in classes 1 to 3, times 3504 in class 4, and
            // 0 otherwise, cut to euro. Example: ZKF 1.5 in class 1 gives 10512. EFA is assigned
            // only in class 2.
            KFB = ZKF.multiply(valueOf(7008)).setScale(0, ROUND_DOWN);
        } else if (STKL == 2) {
            EFA = valueOf(1308);
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(7008)).setScale(0, ROUND_DOWN);
        } else if (STKL == 3) {
            KZTAB = 2;
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(7008)).setScale(0, ROUND_DOWN);
        } else if (STKL == 4) {
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(3504)).setScale(0, ROUND_DOWN);
        } else if (STKL == 5) {
            SAP = valueOf(36);
            KFB = ZAHL0;
        } else {
            KFB = ZAHL0;
        }
        ZTABFB = EFA.add(ANP).add(SAP).add(FVBZ).setScale(2, ROUND_DOWN);
    }

    // December chart only: employee lump sum of the December rule
    void UPANP12()
    {
        // The December rule caps the added lump sum at 1000 for LZZ 1 and at 1880 for other
        // periods. Example: LZZ 2 with ZRE4 40000 adds 1880.
        if (LZZ == 1) {
            if (ZRE4.subtract(ZVBEZ).compareTo(valueOf(1000)) == -1)
                ANP = ANP.add(ZRE4).subtract(ZVBEZ).setScale(0, ROUND_UP);
            else
                ANP = ANP.add(valueOf(1000));
        } else {
            if (ZRE4.subtract(ZVBEZ).compareTo(valueOf(1880)) == -1)
                ANP = ANP.add(ZRE4).subtract(ZVBEZ).setScale(0, ROUND_UP);
            else
                ANP = ANP.add(valueOf(1880));
        }
    }

    // Yearly wage tax
    void MLSTJAHR()
    {
        // UPEVP must run first because it sets VSP. ZTABFB comes from the last MZTABFB, plus KFB
        // in MAIN's second run.
        UPEVP();
        // KENNVMT is always 0 here (no pay for several years).
        ZVE = ZRE4.subtract(ZTABFB).subtract(VSP).setScale(2, ROUND_DOWN);
        UPMLST();
    }

    void UPMLST()
    {
        // Taxable income below 1 counts as 0. Otherwise X is ZVE per KZTAB cut to whole euro.
        // Example: class 3 with ZVE 50001.50 gives X 25000. Classes 1 to 4 use the tariff
        // directly; classes 5 and 6 use MST5_6.
        if (ZVE.compareTo(ZAHL1) == -1) {
            ZVE = ZAHL0;
            X = ZAHL0;
        } else {
            X = ZVE.divide(valueOf(KZTAB)).setScale(0, ROUND_DOWN);
        }
        if (STKL < 5)
            UPTAB10();
        else
            MST5_6();
    }

    // Vorsorgepauschale: pension part and minimum lump sum
    void UPEVP()
    {
        // With KRV above 1 the pension part is 0. Otherwise ZRE4VP is capped (66000 for KRV 0, the
        // east limit otherwise), taken at 44 percent, then at 9.95 percent, each cut to the cent.
        // Example: 40000 gives 17600.00, then 1751.20.
        if (KRV > 1) {
            VSP1 = ZAHL0;
        } else {
            if (KRV == 0) {
                if (ZRE4VP.compareTo(valueOf(66000)) == 1)
                    ZRE4VP = valueOf(66000);
            } else {
                if (ZRE4VP.compareTo(RENTBEMESSUNGSGR_OST_2011) == 1)
                    ZRE4VP = RENTBEMESSUNGSGR_OST_2011;
            }
            VSP1 = ZRE4VP.multiply(0.44_bd).setScale(2, ROUND_DOWN);
            VSP1 = VSP1.multiply(0.0995_bd).setScale(2, ROUND_DOWN);
        }
        // The minimum lump sum is 12 percent of ZRE4VP, capped at 3000 in class 3 and at 1900
        // otherwise. Example: 40000 gives 4800, cut to 1900, so VSPN = 1751.20 + 1900 rounded up =
        // 3652. The larger of VSPN and MVSP's VSP is kept.
        VSP2 = ZRE4VP.multiply(0.12_bd).setScale(2, ROUND_DOWN);
        if (STKL == 3)
            VHB = valueOf(3000);
        else
            VHB = valueOf(1900);
        if (VSP2.compareTo(VHB) == 1)
            VSP2 = VHB;
        VSPN = VSP1.add(VSP2).setScale(0, ROUND_UP);
        MVSP();
        if (VSPN.compareTo(VSP) == 1)
            VSP = VSPN.setScale(2, ROUND_DOWN);
    }

    // Vorsorgepauschale: health and care part
    void MVSP()
    {
        // The cap stays on ZRE4VP until MRE4ABZ resets it. With PKV above 0, PKPV times 12 over
        // 100 is the base, 0 in class 6; PKV 2 subtracts ZRE4VP times the AG rates.
        if (ZRE4VP.compareTo(valueOf(44550)) == 1)
            ZRE4VP = valueOf(44550);
        if (PKV > 0) {
            if (STKL == 6) {
                VSP = ZAHL0;
            } else {
                VSP = PKPV.multiply(ZAHL12).divide(ZAHL100);
                if (PKV == 2) {
                    KVSATZAG = (0.07_bd).setScale(5);
                    if (PVS == 1)
                        PVSATZAG = (0.00475_bd).setScale(5);
                    else
                        PVSATZAG = (0.00975_bd).setScale(5);
                    VSP = VSP.subtract(ZRE4VP.multiply(KVSATZAG.add(PVSATZAG))).setScale(2, ROUND_DOWN);
                }
            }
        } else {
            // Example: ZRE4VP 40000 with PVS 0 and PVZ 0 gives 40000 times 0.0887 = 3548.00.
            // Adding VSP1 1751.20 and rounding up gives VSP 5300.
            KVSATZAN = (0.079_bd).setScale(5);
            if (PVS == 1)
                PVSATZAN = (0.01475_bd).setScale(5);
            else
                PVSATZAN = (0.00975_bd).setScale(5);
            if (PVZ == 1)
                PVSATZAN = PVSATZAN.add(0.0025_bd);
            VSP = ZRE4VP.multiply(KVSATZAN.add(PVSATZAN)).setScale(2, ROUND_DOWN);
        }
        VSP = VSP.add(VSP1).setScale(0, ROUND_UP);
    }

    // Wage tax of tax classes V and VI
    void MST5_6()
    {
        // ZZX keeps the full amount because UP5_6 overwrites X. Above 26441 the tax is the value
        // at 26441 plus 42 percent up to 200584 and 45 percent beyond. Example: ZZX 30000 adds
        // 3559 × 0.42 = 1494.78 before cutting.
        ZZX = X;
        if (ZZX.compareTo(valueOf(26441)) == 1) {
            ZX = valueOf(26441);
            UP5_6();
            if (ZZX.compareTo(valueOf(200584)) == 1) {
                ST = ST.add(valueOf(200584).subtract(valueOf(26441)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
                ST = ST.add(ZZX.subtract(valueOf(200584)).multiply(0.45_bd)).setScale(0, ROUND_DOWN);
            } else {
                ST = ST.add(ZZX.subtract(valueOf(26441)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
            }
        } else {
            ZX = ZZX;
            UP5_6();
            // Between 9429 and 26441 the smaller of two results wins: the value at ZZX, or the
            // value at 9429 plus 42 percent of the excess.
            if (ZZX.compareTo(valueOf(9429)) == 1) {
                VERGL = ST;
                ZX = valueOf(9429);
                UP5_6();
                HOCH = ST.add(ZZX.subtract(valueOf(9429)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
                if (HOCH.compareTo(VERGL) == -1)
                    ST = HOCH;
                else
                    ST = VERGL;
            }
        }
    }

    // The tax is the larger of twice the tariff difference between 1.25 and 0.75 times ZX, and 14
    // percent of ZX. KZTAB is 1 here. Example: ZX 8000 gives tariff 315 at X 10000 and 0 at X
    // 6000, so DIFF 630 against MIST 1120, and ST becomes 1120.
    void UP5_6()
    {
        X = ZX.multiply(1.25_bd).setScale(2, ROUND_DOWN);
        UPTAB10();
        ST1 = ST;
        X = ZX.multiply(0.75_bd).setScale(2, ROUND_DOWN);
        UPTAB10();
        ST2 = ST;
        DIFF = ST1.subtract(ST2).multiply(ZAHL2);
        MIST = ZX.multiply(0.14_bd).setScale(0, ROUND_DOWN);
        if (MIST.compareTo(DIFF) == 1)
            ST = MIST;
        else
            ST = DIFF;
    }

    // Solidarity surcharge
    void MSOLZ()
    {
        // The surcharge is 5.5 percent of JBMG, but at most 20 percent of the excess over
        // SOLZFREI. Example: JBMG 1000 with KZTAB 1 gives 55.00 against 5.60, so JW is 560 cent.
        SOLZFREI = valueOf(972 * KZTAB);
        if (JBMG.compareTo(SOLZFREI) == 1) {
            SOLZJ = JBMG.multiply(5.5_bd).divide(ZAHL100).setScale(2, ROUND_DOWN);
            SOLZMIN = JBMG.subtract(SOLZFREI).multiply(valueOf(20)).divide(ZAHL100).setScale(2, ROUND_DOWN);
            if (SOLZMIN.compareTo(SOLZJ) == -1)
                SOLZJ = SOLZMIN;
            JW = SOLZJ.multiply(ZAHL100).setScale(0, ROUND_DOWN);
            UPANTEIL();
            SOLZLZZ = ANTEIL1;
        } else {
            SOLZLZZ = ZAHL0;
        }
        // BK is the pay-period share of JBMG in cent, computed only when R is above 0.
        if (R > 0) {
            JW = JBMG.multiply(ZAHL100);
            UPANTEIL();
            BK = ANTEIL1;
        } else {
            BK = ZAHL0;
        }
    }

    // Share of a yearly amount for the pay period
    void UPANTEIL()
    {
        // ANTEIL1 is cut down and ANTEIL2 rounded up; the shown sections read only ANTEIL1.
        // Example: JW 100000 with LZZ 2 gives 8333 and 8334.
        if (LZZ == 1) {
            ANTEIL1 = JW;
            ANTEIL2 = JW;
        } else if (LZZ == 2) {
            ANTEIL1 = JW.divide(ZAHL12, 0, ROUND_DOWN);
            ANTEIL2 = JW.divide(ZAHL12, 0, ROUND_UP);
        } else if (LZZ == 3) {
            ANTEIL1 = JW.multiply(ZAHL7).divide(ZAHL360, 0, ROUND_DOWN);
            ANTEIL2 = JW.multiply(ZAHL7).divide(ZAHL360, 0, ROUND_UP);
        } else {
            ANTEIL1 = JW.divide(ZAHL360, 0, ROUND_DOWN);
            ANTEIL2 = JW.divide(ZAHL360, 0, ROUND_UP);
        }
    }

    // Other payments
    void MSONST()
    {
        // Both changes are written back to the record. ZMVB 12 makes the yearly branch of MRE4 use
        // the full-year caps.
        LZZ = 1;
        if (ZMVB == 0)
            ZMVB = 12;
        // Without an other payment all four results are 0. Otherwise the tax is computed without
        // it (LSTOSO) and with it (LSTSO), and the difference times f is cut to whole euro, still
        // in cent. Example: 512300 minus 480050 gives 32250, then 32200.
        if (SONSTB.compareTo(ZAHL0) == 0) {
            LSTSO = ZAHL0;
            STS = ZAHL0;
            SOLZS = ZAHL0;
            BKS = ZAHL0;
        } else {
            MOSONST();
            ZRE4J = JRE4.add(SONSTB).divide(ZAHL100).setScale(2, ROUND_DOWN);
            ZVBEZJ = JVBEZ.add(VBS).divide(ZAHL100).setScale(2, ROUND_DOWN);
            VBEZBSO = STERBE;
            MRE4SONST();
            MLSTJAHR();
            LSTSO = ST.multiply(ZAHL100);
            STS = LSTSO.subtract(LSTOSO).multiply(valueOf(f)).divide(ZAHL100, 0, ROUND_DOWN).multiply(ZAHL100);
            if (STS.compareTo(ZAHL0) == -1)
                STS = ZAHL0;
            // Example: STS 32200 gives SOLZS 1771. This surcharge has no exemption limit, unlike
            // MSOLZ.
            SOLZS = STS.multiply(5.5_bd).divide(ZAHL100, 0, ROUND_DOWN);
            if (R > 0)
                BKS = STS;
            else
                BKS = ZAHL0;
        }
    }

    // Yearly wage tax without the other payment
    void MOSONST()
    {
        // JLFREIB and JLHINZU set here are reused unchanged by the later MRE4SONST run. ZRE4VP is
        // reduced only after MRE4ABZ has reset it, and before the Vorsorgepauschale reads it.
        ZRE4J = JRE4.divide(ZAHL100).setScale(2, ROUND_DOWN);
        ZVBEZJ = JVBEZ.divide(ZAHL100).setScale(2, ROUND_DOWN);
        JLFREIB = JFREIB.divide(ZAHL100, 2, ROUND_DOWN);
        JLHINZU = JHINZU.divide(ZAHL100, 2, ROUND_DOWN);
        MRE4();
        MRE4ABZ();
        ZRE4VP = ZRE4VP.subtract(JRE4ENT.divide(ZAHL100));
        MZTABFB();
        MLSTJAHR();
        LSTOSO = ST.multiply(ZAHL100);
    }

    // Allowances with the other payment
    void MRE4SONST()
    {
        // MRE4 computes both the regular and the other-payment allowances. FVB must be replaced
        // before MRE4ABZ reduces the wage, and FVBZ after it but before MZTABFB reads it.
        MRE4();
        FVB = FVBSO;
        MRE4ABZ();
        ZRE4VP = ZRE4VP.subtract(JRE4ENT.divide(ZAHL100)).subtract(SONSTENT.divide(ZAHL100));
        FVBZ = FVBZSO;
        MZTABFB();
    }

    // Income-tax tariff 2010 to 2012
    void UPTAB10()
    {
        // Five zones: 0 below 8005, two quadratic progression zones up to 52881, 42 percent minus
        // 8172 up to 250730, and 45 percent minus 15694 above, times KZTAB. Example: X 20000 gives
        // Y 0.6531, RW 2546.390094, and ST = 1663.047 + 1038 cut to 2701.
        if (X.compareTo(valueOf(8005)) == -1) {
            ST = ZAHL0;
        } else if (X.compareTo(valueOf(13470)) == -1) {
            Y = X.subtract(valueOf(8004)).divide(valueOf(10000), 6, ROUND_DOWN);
            RW = Y.multiply(912.17_bd);
            RW = RW.add(valueOf(1400));
            ST = RW.multiply(Y).setScale(0, ROUND_DOWN);
        } else if (X.compareTo(valueOf(52882)) == -1) {
            Y = X.subtract(valueOf(13469)).divide(valueOf(10000), 6, ROUND_DOWN);
            RW = Y.multiply(228.74_bd);
            RW = RW.add(valueOf(2397));
            RW = RW.multiply(Y);
            ST = RW.add(valueOf(1038)).setScale(0, ROUND_DOWN);
        } else if (X.compareTo(valueOf(250731)) == -1) {
            ST = X.multiply(0.42_bd).subtract(valueOf(8172)).setScale(0, ROUND_DOWN);
        } else {
            ST = X.multiply(0.45_bd).subtract(valueOf(15694)).setScale(0, ROUND_DOWN);
        }
        ST = ST.multiply(valueOf(KZTAB));
    }
};

} // namespace

// Copies the record into a fresh Pap2011, runs MAIN, and writes results and work values back. Any
// payroll month of 12 or more selects the December chart.
void Lohnsteuer2011Berechnen(LohnsteuerDaten& d)
{
    Pap2011 p;
    p.DEZEMBER = d.Abrechnungsmonat >= 12;
    p.af = d.f != 0 ? 1 : 0; // a factor of 0 means no factor method
    p.f = d.f;
    p.AJAHR = d.AJAHR;
    p.ALTER1 = d.ALTER1;
    p.JFREIB = ein(d.JFREIB);
    p.JHINZU = ein(d.JHINZU);
    p.JRE4 = ein(d.JRE4);
    p.JRE4ENT = ein(d.JRE4ENT);
    p.JVBEZ = ein(d.JVBEZ);
    p.KRV = d.KRV;
    p.LZZ = d.LZZ;
    p.LZZFREIB = ein(d.Freibetrag);
    p.LZZHINZU = ein(d.Hinzurechnungsbetrag);
    p.PKPV = ein(d.PKPV);
    p.PKV = d.PKV;
    p.PVS = d.PVS;
    p.PVZ = d.PVZ;
    p.R = d.R;
    p.RE4 = ein(d.RE4);
    p.SONSTB = ein(d.SONSTB);
    p.STKL = d.STKL;
    p.VBEZ = ein(d.VBEZ);
    p.VBEZM = ein(d.VBEZM);
    p.VBEZS = ein(d.VBEZS);
    p.VBS = ein(d.VBS);
    p.ZKF = ein(d.ZKF);
    // The raw Currency value divided by basis::Currency::Skala gives the whole number ZMVB that
    // MRE4 uses.
    p.ZMVB = static_cast<int>(d.ZMVB.roh() / basis::Currency::Skala);

    p.MAIN();

    // The changed inputs, the outputs and the work values stay in the record.
    d.LZZ = static_cast<Integer>(p.LZZ);
    // f comes back as 1 when the input factor was 0, because MRE4JL reset it.
    d.f = p.f;
    d.ZMVB = basis::Currency::ausGanzzahl(p.ZMVB);
    d.BK = aus(p.BK);
    d.LSTLZZ = aus(p.LSTLZZ);
    d.SOLZLZZ = aus(p.SOLZLZZ);
    d.BKS = aus(p.BKS);
    d.SOLZS = aus(p.SOLZS);
    d.STS = aus(p.STS);
    d.ALTE = aus(p.ALTE);
    d.ANP = aus(p.ANP);
    d.ANTEIL1 = aus(p.ANTEIL1);
    d.ANTEIL2 = aus(p.ANTEIL2);
    d.BMG = aus(p.BMG);
    d.DIFF = aus(p.DIFF);
    d.FVB = aus(p.FVB);
    d.EFA = aus(p.EFA);
    d.JBMG = aus(p.JBMG);
    d.JW = aus(p.JW);
    d.KFB = aus(p.KFB);
    d.KZTAB = static_cast<Integer>(p.KZTAB);
    d.LSTJAHR = aus(p.LSTJAHR);
    d.MIST = aus(p.MIST);
    // TW and Y receive the last values left by the final UPTAB10 call; RW is assigned only in its
    // two progression zones.
    d.TW = p.RW.alsDouble();
    d.SAP = aus(p.SAP);
    d.SOLZFREI = aus(p.SOLZFREI);
    d.SOLZJ = aus(p.SOLZJ);
    d.SOLZMIN = aus(p.SOLZMIN);
    d.ST = aus(p.ST);
    d.ST1 = aus(p.ST1);
    d.ST2 = aus(p.ST2);
    d.VSP = aus(p.VSP);
    d.X = aus(p.X);
    d.Y = p.Y.alsDouble();
    d.ZRE4 = aus(p.ZRE4);
    d.ZRE4VP = aus(p.ZRE4VP);
    d.ZTABFB = aus(p.ZTABFB);
    d.ZVE = aus(p.ZVE);
    d.ZX = aus(p.ZX);
    d.ZZX = aus(p.ZZX);
    d.FVBZ = aus(p.FVBZ);
    d.VSP1 = aus(p.VSP1);
    d.VSP2 = aus(p.VSP2);
    d.VSPN = aus(p.VSPN);
    d.VHB = aus(p.VHB);
    d.ZVBEZ = aus(p.ZVBEZ);
    d.LZZFREIB = aus(p.LZZFREIB);
    d.LZZHINZU = aus(p.LZZHINZU);
    d.ZRE4J = aus(p.ZRE4J);
    d.JLHINZU = aus(p.JLHINZU);
    d.JLFREIB = aus(p.JLFREIB);
    d.ZVBEZJ = aus(p.ZVBEZJ);
    d.FVBZSO = aus(p.FVBZSO);
    d.FVBSO = aus(p.FVBSO);
    d.HBALTE = aus(p.HBALTE);
    d.KENNVMT = static_cast<Integer>(p.KENNVMT);
    d.LSTSO = aus(p.LSTSO);
    d.LSTOSO = aus(p.LSTOSO);
    d.VBEZBSO = aus(p.VBEZBSO);
    // Each rate holds only what MVSP last assigned: the AN rates on the PKV 0 path and the AG
    // rates for PKV 2.
    d.PVSATZAG = p.PVSATZAG.alsDouble();
    d.PVSATZAN = p.PVSATZAN.alsDouble();
    d.KVSATZAG = p.KVSATZAG.alsDouble();
    d.KVSATZAN = p.KVSATZAN.alsDouble();
}

} // namespace lohnsteuer
