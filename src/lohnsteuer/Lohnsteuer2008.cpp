// Wage tax 2008, after the official flow chart of that year (Programmablaufplan 2008). One member
// function per section of the chart, with the chart's variable names and its BigDecimal arithmetic
// (scales, ROUND_DOWN and ROUND_UP exactly as written there), so that the source can be read next
// to the chart line by line.
//
// Left out: the chart's section MVMT (pay for several years) and the parts of MLSTJAHR that only
// it reaches (KENNVMT 1 and 2). The record has no inputs or outputs for such pay; KENNVMT stays 0.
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
// Caps in euro of the pension allowance, by J like TAB1; row 0 is never reached, because J and K
// only run from 1 to 36.
constexpr Dezimal TAB2[] = {0_bd,    3000_bd, 2880_bd, 2760_bd, 2640_bd, 2520_bd, 2400_bd, 2280_bd, 2160_bd, 2040_bd,
                            1920_bd, 1800_bd, 1680_bd, 1560_bd, 1440_bd, 1320_bd, 1200_bd, 1140_bd, 1080_bd, 1020_bd,
                            960_bd,  900_bd,  840_bd,  780_bd,  720_bd,  660_bd,  600_bd,  540_bd,  480_bd,  420_bd,
                            360_bd,  300_bd,  240_bd,  180_bd,  120_bd,  60_bd,   0_bd};
// Supplement in euro to the pension allowance, by J; MRE4 takes it whole for a full year or in
// twelfths times ZMVB when LZZ is 1.
constexpr Dezimal TAB3[] = {0_bd,   900_bd, 864_bd, 828_bd, 792_bd, 756_bd, 720_bd, 684_bd, 648_bd, 612_bd,
                            576_bd, 540_bd, 504_bd, 468_bd, 432_bd, 396_bd, 360_bd, 342_bd, 324_bd, 306_bd,
                            288_bd, 270_bd, 252_bd, 234_bd, 216_bd, 198_bd, 180_bd, 162_bd, 144_bd, 126_bd,
                            108_bd, 90_bd,  72_bd,  54_bd,  36_bd,  18_bd,  0_bd};
// A reference to TAB1, not a copy: the relief for age uses the same shares by K, so any change to
// TAB1 also changes MRE4ALTE.
constexpr const Dezimal (&TAB4)[37] = TAB1;
// Caps in euro of the relief for age, by K.
constexpr Dezimal TAB5[] = {0_bd,    1900_bd, 1824_bd, 1748_bd, 1672_bd, 1596_bd, 1520_bd, 1444_bd, 1368_bd, 1292_bd,
                            1216_bd, 1140_bd, 1064_bd, 988_bd,  912_bd,  836_bd,  760_bd,  722_bd,  684_bd,  646_bd,
                            608_bd,  570_bd,  532_bd,  494_bd,  456_bd,  418_bd,  380_bd,  342_bd,  304_bd,  266_bd,
                            228_bd,  190_bd,  152_bd,  114_bd,  76_bd,   38_bd,   0_bd};

constexpr Dezimal ZAHL0 = 0_bd, ZAHL1 = 1_bd, ZAHL2 = 2_bd, ZAHL7 = 7_bd, ZAHL12 = 12_bd, ZAHL100 = 100_bd,
                  ZAHL360 = 360_bd, ZAHL700 = 700_bd;

Dezimal valueOf(long n) { return Dezimal::valueOf(n); }

// Every chart variable is a member, and the sections pass data to each other only through these
// members, so each method reads what earlier ones left: MRE4 needs ZVBEZJ, MZTABFB needs ZVBEZ and
// FVBZ, MLSTJAHR needs ZRE4, ZTABFB and KZTAB. MAIN is the entry point and runs the sections in
// the chart's order; Lohnsteuer2008Berechnen makes a fresh object for each calculation.
struct Pap2008 {
    // Inputs
    int AJAHR = 0, ALTER1 = 0, KRV = 0, LZZ = 0, R = 0, STKL = 0, VJAHR = 0, ZMVB = 0;
    // Money inputs are in cent; the sections divide them by 100 into euro and multiply tax results
    // by 100 back into cent. ZKF multiplies the per-child amount in KFB, so it may carry a
    // fraction.
    Dezimal JFREIB, JHINZU, JRE4, JVBEZ, LZZFREIB, LZZHINZU, RE4, SONSTB, STERBE, VBEZ, VBEZM, VBEZS, VBS, VKAPA,
        ZKF;
    // Outputs
    Dezimal BK, BKS, LSTLZZ, SOLZLZZ, SOLZS, STS;
    // Internals
    int J = 0, K = 0, KENNVMT = 0, KZTAB = 1;
    Dezimal ALTE, ANP, ANTEIL1, ANTEIL2, BMG, DIFF, EFA, FVB, FVBSO, FVBZ, FVBZSO, HBALTE, HFVB, HFVBZ, HFVBZSO, JBMG,
        JLFREIB, JLHINZU, JW, KFB, LSTJAHR, LSTOSO, LSTSO, MIST, RW, SAP, SOLZFREI, SOLZJ, SOLZMIN, ST, ST1, ST2,
        VBEZB, VBEZBSO, VHB, VSP, VSPKURZ, VSPMAX1, VSPMAX2, VSPN, VSPO, VSPREST, VSPVOR, VSP1, VSP2, X, Y, ZRE4,
        ZRE4J, ZRE4VP, ZTABFB, ZVBEZ, ZVBEZJ, ZVE, ZX, ZZX, HOCH, VERGL;

    void MAIN()
    {
        // First pass: yearly amounts, allowances, fixed table allowances and the tax on them
        // without KFB; its ST becomes LSTJAHR and LSTLZZ.
        MRE4JL();
        MRE4();
        MRE4ABZ();
        MZTABFB();
        KENNVMT = 0;
        MLSTJAHR();
        // LSTJAHR must be saved here, because the second MLSTJAHR below and MSONST overwrite ST.
        LSTJAHR = ST;
        // JW is in cent, so UPANTEIL gives cent amounts for the pay period.
        JW = LSTJAHR.multiply(ZAHL100);
        UPANTEIL();
        LSTLZZ = ANTEIL1;
        // Only with child allowances is a second pass run: ZTABFB grows by KFB, and its tax, JBMG,
        // is the base of MSOLZ and BK. The raised ZTABFB does not reach MSONST, because MOSONST
        // and MRE4SONST rebuild it through MZTABFB.
        if (ZKF.compareTo(ZAHL0) == 1) {
            ZTABFB = ZTABFB.add(KFB).setScale(2, ROUND_DOWN);
            MLSTJAHR();
            JBMG = ST;
        } else {
            JBMG = LSTJAHR;
        }
        MSOLZ();
        // MSONST has to come last: it sets LZZ to 1 and overwrites most work values, so everything
        // for the pay period must be done before it.
        MSONST();
    }

    // Yearly amounts from the amounts of the pay period
    void MRE4JL()
    {
        // LZZ 1 takes the amounts as they are, 2 multiplies them by 12, 3 by 360/7 and any other
        // value by 360; dividing by 100 turns cent into euro, cut to two places. Example: LZZ 3
        // with RE4 70000 gives 70000 × 360 / 700 = 36000.00.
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
    }

    // Allowances for pension payments
    void MRE4()
    {
        // Without pension payments all four pension allowances are zero and J keeps its earlier
        // value.
        if (ZVBEZJ.compareTo(ZAHL0) == 0) {
            FVBZ = ZAHL0;
            FVB = ZAHL0;
            FVBZSO = ZAHL0;
            FVBSO = ZAHL0;
        } else {
            // J picks the table row: 1 before 2006, the year minus 2004 up to 2039, 36 from 2040.
            // VJAHR 2008 gives row 4: share 0.352, cap 2640, supplement 792.
            if (VJAHR < 2006)
                J = 1;
            else if (VJAHR < 2040)
                J = VJAHR - 2004;
            else
                J = 36;
            // With LZZ 1 the pension is VBEZM times ZMVB months plus VBEZS, and cap and supplement
            // shrink to those months: J 4 and ZMVB 6 give 2640 / 12 × 6 = 1320 and 792 / 12 × 6 =
            // 396. Otherwise twelve months and the full row apply.
            if (LZZ == 1) {
                VBEZB = VBEZM.multiply(valueOf(ZMVB)).add(VBEZS);
                HFVB = TAB2[J].divide(ZAHL12).multiply(valueOf(ZMVB));
                FVBZ = TAB3[J].divide(ZAHL12).multiply(valueOf(ZMVB)).setScale(0, ROUND_UP);
            } else {
                VBEZB = VBEZM.multiply(ZAHL12).add(VBEZS).setScale(2, ROUND_DOWN);
                HFVB = TAB2[J];
                FVBZ = TAB3[J];
            }
            // Share of the pension, rounded up to cents, then capped: VBEZB 1200000 cent at J 4
            // gives 4224.00, cut to the cap 2640.
            FVB = VBEZB.multiply(TAB1[J]).divide(ZAHL100).setScale(2, ROUND_UP);
            if (FVB.compareTo(HFVB) == 1)
                FVB = HFVB;
            // For the other payment STERBE and VKAPA join the pension; FVBSO adds their share to
            // FVB and is capped by the full row cap TAB2[J], not by HFVB.
            VBEZBSO = STERBE.add(VKAPA);
            FVBSO = FVB.add(VBEZBSO.multiply(TAB1[J]).divide(ZAHL100)).setScale(2, ROUND_UP);
            if (FVBSO.compareTo(TAB2[J]) == 1)
                FVBSO = TAB2[J];
            HFVBZSO = VBEZB.add(VBEZBSO).divide(ZAHL100).subtract(FVBSO).setScale(2, ROUND_DOWN);
            if (TAB3[3].compareTo(HFVBZSO) == 1) // sic: the chart compares with row 3, not row J
                FVBZSO = HFVBZSO.setScale(0, ROUND_UP);
            else
                FVBZSO = TAB3[J];
            // The supplement never exceeds what is left of the pension after FVB; in that case it
            // becomes that remainder rounded up to whole euro.
            HFVBZ = VBEZB.divide(ZAHL100).subtract(FVB).setScale(2, ROUND_DOWN);
            if (FVBZ.compareTo(HFVBZ) == 1)
                FVBZ = HFVBZ.setScale(0, ROUND_UP);
        }
        MRE4ALTE();
    }

    // Relief for age
    void MRE4ALTE()
    {
        // With ALTER1 0 there is no relief, and K, BMG and HBALTE keep their earlier values.
        if (ALTER1 == 0) {
            ALTE = ZAHL0;
        } else {
            if (AJAHR < 2006)
                K = 1;
            else if (AJAHR < 2040)
                K = AJAHR - 2004;
            else
                K = 36;
            // The relief applies only to the wage that is not pension. Example: BMG 10000 at K 4
            // gives 10000 × 0.352 = 3520.00, capped to TAB5[4] = 1672.
            BMG = ZRE4J.subtract(ZVBEZJ);
            ALTE = BMG.multiply(TAB4[K]).setScale(2, ROUND_UP);
            HBALTE = TAB5[K];
            if (ALTE.compareTo(HBALTE) == 1)
                ALTE = HBALTE;
        }
    }

    // Wage after the allowances
    void MRE4ABZ()
    {
        // ZRE4, the tax base, includes JLFREIB and JLHINZU; ZRE4VP leaves them out and is the base
        // of UPEVP. Each is floored at zero.
        ZRE4 = ZRE4J.subtract(FVB).subtract(ALTE).subtract(JLFREIB).add(JLHINZU).setScale(2, ROUND_DOWN);
        if (ZRE4.compareTo(ZAHL0) == -1)
            ZRE4 = ZAHL0;
        ZRE4VP = ZRE4J.subtract(FVB).subtract(ALTE).setScale(2, ROUND_DOWN);
        if (ZRE4VP.compareTo(ZAHL0) == -1)
            ZRE4VP = ZAHL0;
        // ZVBEZ is the pension after FVB; MZTABFB uses it to split ANP into a pension part and a
        // wage part.
        ZVBEZ = ZVBEZJ.subtract(FVB).setScale(2, ROUND_DOWN);
        if (ZVBEZ.compareTo(ZAHL0) == -1)
            ZVBEZ = ZAHL0;
    }

    // Fixed allowances of the tax table (without the Vorsorgepauschale)
    void MZTABFB()
    {
        // ANP is rebuilt on each call: a pension part of at most 102, then a wage part of at most
        // 920.
        ANP = ZAHL0;
        if (ZVBEZ.compareTo(ZAHL0) >= 0) {
            // The supplement cannot exceed the pension left after FVB; it is then cut to whole
            // euro.
            if (ZVBEZ.compareTo(FVBZ) == -1)
                FVBZ = ZVBEZ.setScale(0, ROUND_DOWN);
        }
        // STKL 6 gets no ANP, and both supplements are dropped, so ZTABFB there has no pension
        // part.
        if (STKL < 6) {
            if (ZVBEZ.compareTo(ZAHL0) == 1) {
                if (ZVBEZ.subtract(FVBZ).compareTo(valueOf(102)) == -1)
                    ANP = ZVBEZ.subtract(FVBZ).setScale(0, ROUND_DOWN);
                else
                    ANP = valueOf(102);
            }
        } else {
            FVBZ = valueOf(0);
            FVBZSO = valueOf(0);
        }
        if (STKL < 6) {
            // Only the wage above the pension counts, in whole euro: ZRE4 30000 with ZVBEZ 0 adds
            // the full 920.
            if (ZRE4.compareTo(ZVBEZ) == 1) {
                if (ZRE4.subtract(ZVBEZ).compareTo(valueOf(920)) == -1)
                    ANP = ANP.add(ZRE4).subtract(ZVBEZ).setScale(0, ROUND_DOWN);
                else
                    ANP = ANP.add(valueOf(920));
            }
        }
        // KZTAB is 2 only for STKL 3; it halves X in MLSTJAHR and doubles ST in UPTAB07. KFB is in
        // whole euro: ZKF 1.5 gives 8712 in classes 1 to 3 and 4356 in class 4.
        KZTAB = 1;
        if (STKL == 1) {
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(5808)).setScale(0, ROUND_DOWN);
        } else if (STKL == 2) {
            EFA = valueOf(1308);
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(5808)).setScale(0, ROUND_DOWN);
        } else if (STKL == 3) {
            KZTAB = 2;
            SAP = valueOf(72);
            KFB = ZKF.multiply(valueOf(5808)).setScale(0, ROUND_DOWN);
        } else if (STKL == 4) {
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(2904)).setScale(0, ROUND_DOWN);
        } else {
            KFB = ZAHL0;
        }
        // KFB is not part of this sum; only MAIN's second pass adds it.
        ZTABFB = EFA.add(ANP).add(SAP).add(FVBZ).setScale(2, ROUND_DOWN);
    }

    // Yearly wage tax
    void MLSTJAHR()
    {
        if (STKL < 5)
            UPEVP();
        else
            VSP = ZAHL0;
        // KENNVMT is always 0 here (no pay for several years).
        ZVE = ZRE4.subtract(ZTABFB).subtract(VSP).setScale(2, ROUND_DOWN);
        // Below one euro the taxable income counts as zero. Otherwise X is the income of one KZTAB
        // share in whole euro: ZVE 40000.50 with KZTAB 2 gives 20000.
        if (ZVE.compareTo(ZAHL1) == -1) {
            ZVE = ZAHL0;
            X = ZAHL0;
        } else {
            X = ZVE.divide(valueOf(KZTAB), 0, ROUND_DOWN);
        }
        // Classes 5 and 6 go through MST5_6, which calls the tariff several times with its own X.
        if (STKL < 5)
            UPTAB07();
        else
            MST5_6();
    }

    // Vorsorgepauschale
    void UPEVP()
    {
        // With KRV 0, ZRE4VP is capped at 63600 in place, so MVSP and the record see the capped
        // value; MRE4ABZ rebuilds it before the passes of MSONST.
        if (KRV > 0) {
            VSP1 = ZAHL0;
        } else {
            if (ZRE4VP.compareTo(valueOf(63600)) == 1)
                ZRE4VP = valueOf(63600);
            // Two steps, each cut to cents: ZRE4VP 63600 gives 20352.00 and then 2025.02.
            VSP1 = ZRE4VP.multiply(0.32_bd).setScale(2, ROUND_DOWN);
            VSP1 = VSP1.multiply(0.0995_bd).setScale(2, ROUND_DOWN);
        }
        // VSP2 is capped at 1500 per KZTAB share, and VSPN is rounded up to whole euro. With
        // ZRE4VP 30000 and KRV 0: 955.20 + 1500 = 2455.20, so VSPN is 2456.
        VSP2 = ZRE4VP.multiply(0.11_bd).setScale(2, ROUND_DOWN);
        VHB = valueOf(KZTAB).multiply(valueOf(1500)).setScale(2, ROUND_DOWN);
        if (VSP2.compareTo(VHB) == 1)
            VSP2 = VHB;
        VSPN = VSP1.add(VSP2).setScale(0, ROUND_UP);
        // MVSP leaves the amount by the earlier rules in VSP; the larger of it and VSPN is kept.
        MVSP();
        if (VSPN.compareTo(VSP) == 1)
            VSP = VSPN.setScale(2, ROUND_DOWN);
    }

    // Vorsorgepauschale by the earlier rules, for the comparison
    void MVSP()
    {
        // All limits scale with KZTAB, so they double for STKL 3.
        VSPO = ZRE4VP.multiply(0.2_bd).setScale(2, ROUND_DOWN);
        VSPVOR = valueOf(KZTAB).multiply(valueOf(3068)).setScale(2, ROUND_DOWN);
        VSPMAX1 = valueOf(KZTAB).multiply(valueOf(1334));
        VSPMAX2 = valueOf(KZTAB).multiply(valueOf(667));
        VSPKURZ = valueOf(KZTAB).multiply(valueOf(1134));
        // With KRV 1 the amount is VSPO in whole euro, but no more than VSPKURZ.
        if (KRV == 1) {
            if (VSPO.compareTo(VSPKURZ) == 1)
                VSP = VSPKURZ;
            else
                VSP = VSPO.setScale(0, ROUND_DOWN);
        } else {
            UMVSP();
        }
    }

    // VSPO first fills VSPVOR (reduced by 16 percent of ZRE4VP, not below zero), then VSPMAX1 in
    // full, then half of the rest up to VSPMAX2. Example with KZTAB 1 and ZRE4VP 30000: VSPO 6000,
    // VSPVOR 0, 1334 in full, (6000 − 1334) / 2 = 2333 capped to 667, VSP 2001; UPEVP then keeps
    // VSPN 2456.
    void UMVSP()
    {
        VSPVOR = VSPVOR.subtract(ZRE4VP.multiply(0.16_bd)).setScale(2, ROUND_DOWN);
        if (VSPVOR.compareTo(ZAHL0) == -1)
            VSPVOR = ZAHL0;
        if (VSPO.compareTo(VSPVOR) == 1) {
            VSP = VSPVOR;
            VSPREST = VSPO.subtract(VSPVOR);
            if (VSPREST.compareTo(VSPMAX1) == 1) {
                VSP = VSP.add(VSPMAX1);
                VSPREST = VSPREST.subtract(VSPMAX1).divide(ZAHL2, 2, ROUND_UP);
                if (VSPREST.compareTo(VSPMAX2) == 1)
                    VSP = VSP.add(VSPMAX2).setScale(0, ROUND_DOWN);
                else
                    VSP = VSP.add(VSPREST).setScale(0, ROUND_DOWN);
            } else {
                VSP = VSP.add(VSPREST).setScale(0, ROUND_DOWN);
            }
        } else {
            VSP = VSPO.setScale(0, ROUND_DOWN);
        }
    }

    // Wage tax of tax classes V and VI
    void MST5_6()
    {
        // ZZX keeps the income, because UP5_6 overwrites X. Above 25812 the tax at 25812 comes
        // from UP5_6 and the excess is taxed at 42 percent, at 45 percent above 200000.
        ZZX = X;
        if (ZZX.compareTo(valueOf(25812)) == 1) {
            ZX = valueOf(25812);
            UP5_6();
            if (ZZX.compareTo(valueOf(200000)) == 1) {
                // The band from 25812 to 200000 euro at 42 percent, added as one amount and cut
                // to whole euro.
                ST = ST.add(73158.96_bd).setScale(0, ROUND_DOWN);
                ST = ST.add(ZZX.subtract(valueOf(200000)).multiply(0.45_bd)).setScale(0, ROUND_DOWN);
            } else {
                ST = ST.add(ZZX.subtract(valueOf(25812)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
            }
        } else {
            // Above 9144 the tax on the income is compared with the tax at 9144 plus 42 percent of
            // the excess, and the smaller one is kept; VERGL must be saved before the second UP5_6
            // overwrites ST.
            ZX = ZZX;
            UP5_6();
            if (ZZX.compareTo(valueOf(9144)) == 1) {
                VERGL = ST;
                ZX = valueOf(9144);
                UP5_6();
                HOCH = ST.add(ZZX.subtract(valueOf(9144)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
                if (HOCH.compareTo(VERGL) == -1)
                    ST = HOCH;
                else
                    ST = VERGL;
            }
        }
    }

    // Tariff at 1.25 and at 0.75 times ZX, the difference doubled, but at least 15 percent of ZX;
    // KZTAB is 1 for these classes. Example ZX 10000: X 12500 gives 932, X 7500 gives 0, DIFF 1864
    // beats MIST 1500. X is left at the 0.75 value.
    void UP5_6()
    {
        X = ZX.multiply(1.25_bd).setScale(2, ROUND_DOWN);
        UPTAB07();
        ST1 = ST;
        X = ZX.multiply(0.75_bd).setScale(2, ROUND_DOWN);
        UPTAB07();
        ST2 = ST;
        DIFF = ST1.subtract(ST2).multiply(ZAHL2);
        MIST = ZX.multiply(0.15_bd).setScale(0, ROUND_DOWN);
        if (MIST.compareTo(DIFF) == 1)
            ST = MIST;
        else
            ST = DIFF;
    }

    // Solidarity surcharge
    void MSOLZ()
    {
        // SOLZJ is the smaller of 5.5 percent of JBMG and 20 percent of the part above SOLZFREI,
        // each cut to cents. Example JBMG 1000, KZTAB 1: 55.00 against 5.60, so JW is 560 cent.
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
        // BK is JBMG for the pay period in cent, and only when R is above zero.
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
        // Same period factors as MRE4JL, on cent: ANTEIL1 is cut down and ANTEIL2 rounded up to
        // whole cent. Example LZZ 3, JW 100000: 700000 / 360 gives 1944 and 1945. Only ANTEIL1
        // feeds the outputs.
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
        // Other payments are taxed on the year: LZZ becomes 1 and a ZMVB of 0 becomes 12 for
        // MRE4's LZZ 1 branch, both even without SONSTB.
        LZZ = 1;
        if (ZMVB == 0)
            ZMVB = 12;
        if (SONSTB.compareTo(ZAHL0) == 0) {
            LSTSO = ZAHL0;
            STS = ZAHL0;
            SOLZS = ZAHL0;
            BKS = ZAHL0;
        } else {
            // The yearly tax is computed without SONSTB (LSTOSO), then with SONSTB and VBS
            // (LSTSO); STS is the difference in cent, not below zero.
            MOSONST();
            ZRE4J = JRE4.add(SONSTB).divide(ZAHL100).setScale(2, ROUND_DOWN);
            ZVBEZJ = JVBEZ.add(VBS).divide(ZAHL100).setScale(2, ROUND_DOWN);
            MRE4SONST();
            MLSTJAHR();
            LSTSO = ST.multiply(ZAHL100);
            STS = LSTSO.subtract(LSTOSO);
            if (STS.compareTo(ZAHL0) == -1)
                STS = ZAHL0;
            // Cut to whole cent, with no SOLZFREI threshold and no SOLZMIN.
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
        // JLFREIB and JLHINZU set here also serve the later pass with SONSTB; LZZFREIB and
        // LZZHINZU play no part in it.
        ZRE4J = JRE4.divide(ZAHL100).setScale(2, ROUND_DOWN);
        ZVBEZJ = JVBEZ.divide(ZAHL100).setScale(2, ROUND_DOWN);
        JLFREIB = JFREIB.divide(ZAHL100, 2, ROUND_DOWN);
        JLHINZU = JHINZU.divide(ZAHL100, 2, ROUND_DOWN);
        MRE4();
        MRE4ABZ();
        MZTABFB();
        MLSTJAHR();
        LSTOSO = ST.multiply(ZAHL100);
    }

    // Allowances with the other payment
    void MRE4SONST()
    {
        // FVB must be swapped before MRE4ABZ reads it, and FVBZ before MZTABFB, which may still
        // cut it to ZVBEZ or zero it for STKL 6.
        MRE4();
        FVB = FVBSO;
        MRE4ABZ();
        FVBZ = FVBZSO;
        MZTABFB();
    }

    // Income-tax tariff 2007 and 2008
    void UPTAB07()
    {
        // Zones: zero below 7665; then (883.74 y + 1500) y with y the excess over 7664 in ten
        // thousands to six places; from 12740 (228.74 z + 2397) z + 989 with z the excess over
        // 12739; from 52152 and from 250001 linear. Example X 20000: z 0.7261, ST 2850.
        if (X.compareTo(valueOf(7665)) == -1) {
            ST = ZAHL0;
        } else if (X.compareTo(valueOf(12740)) == -1) {
            Y = X.subtract(valueOf(7664)).divide(valueOf(10000), 6, ROUND_DOWN);
            RW = Y.multiply(883.74_bd);
            RW = RW.add(valueOf(1500));
            ST = RW.multiply(Y).setScale(0, ROUND_DOWN);
        } else if (X.compareTo(valueOf(52152)) == -1) {
            Y = X.subtract(valueOf(12739)).divide(valueOf(10000), 6, ROUND_DOWN);
            RW = Y.multiply(228.74_bd);
            RW = RW.add(valueOf(2397));
            RW = RW.multiply(Y);
            ST = RW.add(valueOf(989)).setScale(0, ROUND_DOWN);
        } else if (X.compareTo(valueOf(250001)) == -1) {
            ST = X.multiply(0.42_bd).subtract(valueOf(7914)).setScale(0, ROUND_DOWN);
        } else {
            ST = X.multiply(0.45_bd).subtract(valueOf(15414)).setScale(0, ROUND_DOWN);
        }
        // X is one share's income, so the tax is multiplied back by KZTAB.
        ST = ST.multiply(valueOf(KZTAB));
    }
};

} // namespace

void Lohnsteuer2008Berechnen(LohnsteuerDaten& d)
{
    Pap2008 p;
    p.AJAHR = d.AJAHR;
    p.ALTER1 = d.ALTER1;
    p.JFREIB = ein(d.JFREIB);
    p.JHINZU = ein(d.JHINZU);
    p.JRE4 = ein(d.JRE4);
    p.JVBEZ = ein(d.JVBEZ);
    p.KRV = d.GekuerzteVorsorgepauschale != 0 ? 1 : 0; // the chart's 1: outside the pension insurance
    p.LZZ = d.LZZ;
    p.LZZFREIB = ein(d.Freibetrag);
    p.LZZHINZU = ein(d.Hinzurechnungsbetrag);
    p.R = d.R;
    p.RE4 = ein(d.RE4);
    p.SONSTB = ein(d.SONSTB);
    p.STKL = d.STKL;
    p.VBEZ = ein(d.VBEZ);
    p.VBEZM = ein(d.VBEZM);
    p.VBEZS = ein(d.VBEZS);
    p.VBS = ein(d.VBS);
    p.ZKF = ein(d.ZKF);
    // Dividing the raw value by the scale gives whole months, the integer division dropping any
    // fraction.
    p.ZMVB = static_cast<int>(d.ZMVB.roh() / basis::Currency::Skala);

    // Afterwards the work values are those of the last pass: with SONSTB the pass with the other
    // payment, else the KFB pass or the first one.
    p.MAIN();

    // The changed inputs, the outputs and the work values stay in the record.
    d.LZZ = static_cast<Integer>(p.LZZ);
    // Comes back as 12 when MSONST replaced a 0.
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
    // RW and Y go out as double, not through aus.
    d.TW = p.RW.alsDouble();
    d.SAP = aus(p.SAP);
    d.SOLZFREI = aus(p.SOLZFREI);
    d.SOLZJ = aus(p.SOLZJ);
    d.SOLZMIN = aus(p.SOLZMIN);
    d.ST = aus(p.ST);
    d.ST1 = aus(p.ST1);
    d.ST2 = aus(p.ST2);
    d.VSP = aus(p.VSP);
    d.VSPKURZ = aus(p.VSPKURZ);
    d.VSPMAX1 = aus(p.VSPMAX1);
    d.VSPMAX2 = aus(p.VSPMAX2);
    d.VSPO = aus(p.VSPO);
    d.VSPREST = aus(p.VSPREST);
    d.VSPVOR = aus(p.VSPVOR);
    d.X = aus(p.X);
    d.Y = p.Y.alsDouble();
    d.ZRE4 = aus(p.ZRE4);
    d.ZRE4VP = aus(p.ZRE4VP);
    d.ZTABFB = aus(p.ZTABFB);
    d.ZVE = aus(p.ZVE);
    d.ZX = aus(p.ZX);
    d.ZZX = aus(p.ZZX);
    d.FVBZ = aus(p.FVBZ);
    d.VBEZB = aus(p.VBEZB);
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
}

} // namespace lohnsteuer
