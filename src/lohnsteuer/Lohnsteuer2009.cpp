// Wage tax 2008, after the official flow chart of that year (Programmablaufplan 2009). One member
// function per section of the chart, with the chart's variable names and its BigDecimal arithmetic
// (scales, ROUND_DOWN and ROUND_UP exactly as written there), so that the source can be read next
// to the chart line by line.
//
// Left out: the chart's section MVMT (pay for several years) and the parts of MLSTJAHR that only
// it reaches (KENNVMT 1 and 2). The record has no inputs or outputs for such pay; KENNVMT stays 0.
#include "lohnsteuer/LohnsteuerJahre.h"
#include "lohnsteuer/PapTabellen.h"
#include "lohnsteuer/PapSchnittstelle.h"

namespace lohnsteuer {

namespace {

using namespace pap::namen;
using namespace pap::entlastung; // TAB1 to TAB5

// Every chart variable is a member and the sections exchange data only through these members, so
// the order of calls in MAIN decides what each section reads. MAIN is the only entry point.
struct Pap2009 {
    // Inputs
    int AJAHR = 0, ALTER1 = 0, KRV = 0, LZZ = 0, R = 0, STKL = 0, VJAHR = 0, ZMVB = 0;
    // Money inputs are in cent; STERBE reaches the calculation only through VBEZBSO in the pass
    // with the other payment.
    BigDecimal JFREIB, JHINZU, JRE4, JVBEZ, LZZFREIB, LZZHINZU, RE4, SONSTB, STERBE, VBEZ, VBEZM, VBEZS, VBS, VKAPA,
        ZKF;
    // Outputs
    BigDecimal BK, BKS, LSTLZZ, SOLZLZZ, SOLZS, STS;
    // Internals
    int J = 0, K = 0, KENNVMT = 0, KZTAB = 1;
    BigDecimal ALTE, ANP, ANTEIL1, ANTEIL2, BMG, DIFF, EFA, FVB, FVBSO, FVBZ, FVBZSO, HBALTE, HFVB, HFVBZ, HFVBZSO,
        JBMG, JLFREIB, JLHINZU, JW, KFB, LSTJAHR, LSTOSO, LSTSO, MIST, RW, SAP, SOLZFREI, SOLZJ, SOLZMIN, ST, ST1, ST2,
        VBEZB, VBEZBSO, VHB, VSP, VSPKURZ, VSPMAX1, VSPMAX2, VSPN, VSPO, VSPREST, VSPVOR, VSP1, VSP2, X, Y, ZRE4, ZRE4J,
        ZRE4VP, ZTABFB, ZVBEZ, ZVBEZJ, ZVE, ZX, ZZX, HOCH, VERGL;

    void MAIN()
    {
        MRE4JL();
        // VBEZBSO must be zero for the first pass and for MOSONST, so that FVBSO and FVBZSO there
        // carry no STERBE; MSONST sets it only after MOSONST.
        VBEZBSO = ZAHL0;
        MRE4();
        MRE4ABZ();
        MZTABFB();
        KENNVMT = 0;
        MLSTJAHR();
        // Saved before the KFB pass and MSONST overwrite ST.
        LSTJAHR = ST;
        JW = LSTJAHR.multiply(ZAHL100);
        UPANTEIL();
        LSTLZZ = ANTEIL1;
        // A second pass with KFB in ZTABFB gives JBMG for MSOLZ; MOSONST rebuilds ZTABFB through
        // MZTABFB, so KFB does not reach the other payment.
        if (ZKF.compareTo(ZAHL0) == 1) {
            ZTABFB = ZTABFB.add(KFB).setScale(2, ROUND_DOWN);
            MLSTJAHR();
            JBMG = ST;
        } else {
            JBMG = LSTJAHR;
        }
        MSOLZ();
        MSONST();
    }

    // Yearly amounts from the amounts of the pay period
    void MRE4JL()
    {
        // Period to year: as is, times 12, times 360/7 or times 360, cent to euro cut to two
        // places; monthly RE4 250000 gives 30000.00.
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
        if (ZVBEZJ.compareTo(ZAHL0) == 0) {
            FVBZ = ZAHL0;
            FVB = ZAHL0;
            FVBZSO = ZAHL0;
            FVBSO = ZAHL0;
        } else {
            // Row 1 before 2006, the year minus 2004 up to 2039, 36 from 2040; VJAHR 2009 gives
            // row 5.
            if (VJAHR < 2006)
                J = 1;
            else if (VJAHR < 2040)
                J = VJAHR - 2004;
            else
                J = 36;
            // With LZZ 1, ZMVB months of VBEZM plus VBEZS, with cap and supplement in twelfths per
            // month; otherwise a full year.
            if (LZZ == 1) {
                VBEZB = VBEZM.multiply(valueOf(ZMVB)).add(VBEZS);
                HFVB = TAB2[J].divide(ZAHL12).multiply(valueOf(ZMVB));
                FVBZ = TAB3[J].divide(ZAHL12).multiply(valueOf(ZMVB)).setScale(0, ROUND_UP);
            } else {
                VBEZB = VBEZM.multiply(ZAHL12).add(VBEZS).setScale(2, ROUND_DOWN);
                HFVB = TAB2[J];
                FVBZ = TAB3[J];
            }
            FVB = VBEZB.multiply(TAB1[J]).divide(ZAHL100).setScale(2, ROUND_UP);
            if (FVB.compareTo(HFVB) == 1)
                FVB = HFVB;
            // FVBSO adds the share of VBEZBSO to FVB and is capped by the full row cap TAB2[J].
            FVBSO = FVB.add(VBEZBSO.multiply(TAB1[J]).divide(ZAHL100)).setScale(2, ROUND_UP);
            if (FVBSO.compareTo(TAB2[J]) == 1)
                FVBSO = TAB2[J];
            HFVBZSO = VBEZB.add(VBEZBSO).divide(ZAHL100).subtract(FVBSO).setScale(2, ROUND_DOWN);
            // FVBZSO is FVBZ plus VBEZBSO in euro, rounded up to whole euro, then capped by the
            // pension left after FVBSO and then by TAB3[J].
            FVBZSO = FVBZ.add(VBEZBSO.divide(ZAHL100)).setScale(0, ROUND_UP);
            if (FVBZSO.compareTo(HFVBZSO) == 1)
                FVBZSO = HFVBZSO.setScale(0, ROUND_UP);
            if (FVBZSO.compareTo(TAB3[J]) == 1)
                FVBZSO = TAB3[J];
            // The supplement never exceeds the pension left after FVB; then it becomes that
            // remainder rounded up.
            HFVBZ = VBEZB.divide(ZAHL100).subtract(FVB).setScale(2, ROUND_DOWN);
            if (FVBZ.compareTo(HFVBZ) == 1)
                FVBZ = HFVBZ.setScale(0, ROUND_UP);
        }
        MRE4ALTE();
    }

    // Relief for age
    void MRE4ALTE()
    {
        // With ALTER1 0, ALTE is zero and K, BMG and HBALTE keep their earlier values; otherwise
        // BMG × TAB4[K], rounded up to cents and capped at TAB5[K].
        if (ALTER1 == 0) {
            ALTE = ZAHL0;
        } else {
            if (AJAHR < 2006)
                K = 1;
            else if (AJAHR < 2040)
                K = AJAHR - 2004;
            else
                K = 36;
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
        // ZRE4 with the period allowances is the tax base, ZRE4VP without them feeds UPEVP, ZVBEZ
        // is the pension after FVB; all are floored at zero.
        ZRE4 = ZRE4J.subtract(FVB).subtract(ALTE).subtract(JLFREIB).add(JLHINZU).setScale(2, ROUND_DOWN);
        if (ZRE4.compareTo(ZAHL0) == -1)
            ZRE4 = ZAHL0;
        ZRE4VP = ZRE4J.subtract(FVB).subtract(ALTE).setScale(2, ROUND_DOWN);
        if (ZRE4VP.compareTo(ZAHL0) == -1)
            ZRE4VP = ZAHL0;
        ZVBEZ = ZVBEZJ.subtract(FVB).setScale(2, ROUND_DOWN);
        if (ZVBEZ.compareTo(ZAHL0) == -1)
            ZVBEZ = ZAHL0;
    }

    // Fixed allowances of the tax table (without the Vorsorgepauschale)
    void MZTABFB()
    {
        // Pension part cut down to whole euro and at most 102; the wage part above the pension, at
        // most 920, is rounded up to whole euro. STKL 6 gets no ANP and loses both supplements.
        ANP = ZAHL0;
        if (ZVBEZ.compareTo(ZAHL0) >= 0) {
            if (ZVBEZ.compareTo(FVBZ) == -1)
                FVBZ = ZVBEZ.setScale(0, ROUND_DOWN);
        }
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
            if (ZRE4.compareTo(ZVBEZ) == 1) {
                if (ZRE4.subtract(ZVBEZ).compareTo(valueOf(920)) == -1)
                    ANP = ANP.add(ZRE4).subtract(ZVBEZ).setScale(0, ROUND_UP);
                else
                    ANP = ANP.add(valueOf(920));
            }
        }
        // KZTAB is 2 only for STKL 3. KFB is cut to whole euro: ZKF 1.5 gives 9036, or 4518 for
        // STKL 4.
        KZTAB = 1;
        if (STKL == 1) {
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(6024)).setScale(0, ROUND_DOWN);
        } else if (STKL == 2) {
            EFA = valueOf(1308);
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(6024)).setScale(0, ROUND_DOWN);
        } else if (STKL == 3) {
            KZTAB = 2;
            SAP = valueOf(72);
            KFB = ZKF.multiply(valueOf(6024)).setScale(0, ROUND_DOWN);
        } else if (STKL == 4) {
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(3012)).setScale(0, ROUND_DOWN);
        } else {
            KFB = ZAHL0;
        }
        // KFB enters ZTABFB only in MAIN's second pass.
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
        UPMLST();
    }

    void UPMLST()
    {
        // Below one euro the income counts as zero. Otherwise X is one KZTAB share in whole euro;
        // UPTAB09 multiplies the tax back by KZTAB.
        if (ZVE.compareTo(ZAHL1) == -1) {
            ZVE = ZAHL0;
            X = ZAHL0;
        } else {
            X = ZVE.divide(valueOf(KZTAB)).setScale(0, ROUND_DOWN);
        }
        if (STKL < 5)
            UPTAB09();
        else
            MST5_6();
    }

    // Vorsorgepauschale
    void UPEVP()
    {
        // With KRV 0, ZRE4VP is capped at 64800 in place, which MVSP and the record then see. Each
        // step is cut to cents: 64800 gives 23328.00, then 2321.13.
        if (KRV > 0) {
            VSP1 = ZAHL0;
        } else {
            if (ZRE4VP.compareTo(valueOf(64800)) == 1)
                ZRE4VP = valueOf(64800);
            VSP1 = ZRE4VP.multiply(0.36_bd).setScale(2, ROUND_DOWN);
            VSP1 = VSP1.multiply(0.0995_bd).setScale(2, ROUND_DOWN);
        }
        VSP2 = ZRE4VP.multiply(0.11_bd).setScale(2, ROUND_DOWN);
        VHB = valueOf(KZTAB).multiply(valueOf(1500)).setScale(2, ROUND_DOWN);
        if (VSP2.compareTo(VHB) == 1)
            VSP2 = VHB;
        // Rounded up to whole euro; the larger of VSPN and MVSP's VSP is kept.
        VSPN = VSP1.add(VSP2).setScale(0, ROUND_UP);
        MVSP();
        if (VSPN.compareTo(VSP) == 1)
            VSP = VSPN.setScale(2, ROUND_DOWN);
    }

    // Vorsorgepauschale by the earlier rules, for the comparison
    void MVSP()
    {
        // The earlier rules: 20 percent of ZRE4VP, capped at VSPKURZ with KRV 1, else split by
        // UMVSP; every limit scales with KZTAB.
        VSPO = ZRE4VP.multiply(0.2_bd).setScale(2, ROUND_DOWN);
        VSPVOR = valueOf(KZTAB).multiply(valueOf(3068)).setScale(2, ROUND_DOWN);
        VSPMAX1 = valueOf(KZTAB).multiply(valueOf(1334));
        VSPMAX2 = valueOf(KZTAB).multiply(valueOf(667));
        VSPKURZ = valueOf(KZTAB).multiply(valueOf(1134));
        if (KRV == 1) {
            if (VSPO.compareTo(VSPKURZ) == 1)
                VSP = VSPKURZ;
            else
                VSP = VSPO.setScale(0, ROUND_DOWN);
        } else {
            UMVSP();
        }
    }

    // VSPO fills VSPVOR (less 16 percent of ZRE4VP, not below zero), then VSPMAX1, then half the
    // rest up to VSPMAX2. Example KZTAB 1, ZRE4VP 10000: VSPVOR 1468, rest 532 within VSPMAX1, so
    // VSP is 2000.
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
        // ZZX keeps the income because UP5_6 changes X. Above 26276 the band up to 200320 adds
        // (200320 − 26276) × 0.42 = 73098.48, each step then cut to whole euro.
        ZZX = X;
        if (ZZX.compareTo(valueOf(26276)) == 1) {
            ZX = valueOf(26276);
            UP5_6();
            if (ZZX.compareTo(valueOf(200320)) == 1) {
                ST = ST.add(valueOf(200320).subtract(valueOf(26276)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
                ST = ST.add(ZZX.subtract(valueOf(200320)).multiply(0.45_bd)).setScale(0, ROUND_DOWN);
            } else {
                ST = ST.add(ZZX.subtract(valueOf(26276)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
            }
        } else {
            ZX = ZZX;
            UP5_6();
            // Above 9225 the smaller of the tax on the income and the tax at 9225 plus 42 percent
            // of the excess; VERGL holds the first before the second UP5_6 overwrites ST.
            if (ZZX.compareTo(valueOf(9225)) == 1) {
                VERGL = ST;
                ZX = valueOf(9225);
                UP5_6();
                HOCH = ST.add(ZZX.subtract(valueOf(9225)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
                if (HOCH.compareTo(VERGL) == -1)
                    ST = HOCH;
                else
                    ST = VERGL;
            }
        }
    }

    // Tariff at 1.25 and 0.75 times ZX, the difference doubled, but at least 14 percent of ZX;
    // KZTAB is 1 here. X is left at the 0.75 value.
    void UP5_6()
    {
        X = ZX.multiply(1.25_bd).setScale(2, ROUND_DOWN);
        UPTAB09();
        ST1 = ST;
        X = ZX.multiply(0.75_bd).setScale(2, ROUND_DOWN);
        UPTAB09();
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
        // SOLZJ is the smaller of 5.5 percent of JBMG and 20 percent of the part above 972 per
        // share, cut to cents, then shared to the period in cent.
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
        // ANTEIL1 is cut down and ANTEIL2 rounded up to whole cent; only ANTEIL1 feeds the
        // outputs.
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
        // Yearly calculation: LZZ becomes 1 and ZMVB 0 becomes 12, even without SONSTB.
        LZZ = 1;
        if (ZMVB == 0)
            ZMVB = 12;
        if (SONSTB.compareTo(ZAHL0) == 0) {
            LSTSO = ZAHL0;
            STS = ZAHL0;
            SOLZS = ZAHL0;
            BKS = ZAHL0;
        } else {
            // The run without the payment gives LSTOSO; the yearly amounts with SONSTB and VBS,
            // plus STERBE in VBEZBSO, give LSTSO.
            MOSONST();
            ZRE4J = JRE4.add(SONSTB).divide(ZAHL100).setScale(2, ROUND_DOWN);
            ZVBEZJ = JVBEZ.add(VBS).divide(ZAHL100).setScale(2, ROUND_DOWN);
            VBEZBSO = STERBE;
            MRE4SONST();
            MLSTJAHR();
            LSTSO = ST.multiply(ZAHL100);
            // STS is the difference in cent, not below zero; SOLZS takes 5.5 percent of it with no
            // threshold, and BKS is STS when R is above zero.
            STS = LSTSO.subtract(LSTOSO);
            if (STS.compareTo(ZAHL0) == -1)
                STS = ZAHL0;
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
        ZRE4J = JRE4.divide(ZAHL100).setScale(2, ROUND_DOWN);
        ZVBEZJ = JVBEZ.divide(ZAHL100).setScale(2, ROUND_DOWN);
        // JLFREIB and JLHINZU set here also serve the later pass with SONSTB.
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
        // FVB is swapped for FVBSO before MRE4ABZ reads it, FVBZ for FVBZSO before MZTABFB, which
        // may still cut it to ZVBEZ or zero it for STKL 6.
        MRE4();
        FVB = FVBSO;
        MRE4ABZ();
        FVBZ = FVBZSO;
        MZTABFB();
    }

    // Income-tax tariff 2009
    void UPTAB09()
    {
        // Zero below 7835; then (939.68 y + 1400) y with y the excess over 7834 in ten thousands
        // to six places; from 13140 (228.74 z + 2397) z + 1007 with z the excess over 13139; from
        // 52552 and from 250401 linear. Example X 20000: z 0.6861, ST 2759.
        if (X.compareTo(valueOf(7835)) == -1) {
            ST = ZAHL0;
        } else if (X.compareTo(valueOf(13140)) == -1) {
            Y = X.subtract(valueOf(7834)).divide(valueOf(10000), 6, ROUND_DOWN);
            RW = Y.multiply(939.68_bd);
            RW = RW.add(valueOf(1400));
            ST = RW.multiply(Y).setScale(0, ROUND_DOWN);
        } else if (X.compareTo(valueOf(52552)) == -1) {
            Y = X.subtract(valueOf(13139)).divide(valueOf(10000), 6, ROUND_DOWN);
            RW = Y.multiply(228.74_bd);
            RW = RW.add(valueOf(2397));
            RW = RW.multiply(Y);
            ST = RW.add(valueOf(1007)).setScale(0, ROUND_DOWN);
        } else if (X.compareTo(valueOf(250401)) == -1) {
            ST = X.multiply(0.42_bd).subtract(valueOf(8064)).setScale(0, ROUND_DOWN);
        } else {
            ST = X.multiply(0.45_bd).subtract(valueOf(15576)).setScale(0, ROUND_DOWN);
        }
        ST = ST.multiply(valueOf(KZTAB));
    }
};

} // namespace

void Lohnsteuer2009Berechnen(LohnsteuerDaten& d)
{
    Pap2009 p;
    pap::eingabenUebernehmen(p, d);
    // The chart's KRV 1 is the shortened Vorsorgepauschale of an employee outside the pension
    // insurance, which the record marks in GekuerzteVorsorgepauschale.
    p.KRV = d.GekuerzteVorsorgepauschale != 0 ? 1 : 0;

    p.MAIN();

    // Both run after MAIN, so what they take from p is the state of the last pass: with SONSTB the
    // pass with the other payment, else the KFB pass or the first one.
    pap::ergebnisseZurueckgeben<BigDecimal::ROUND_HALF_EVEN>(p, d);
    pap::fruehereArbeitswerteZurueckgeben(p, d);
}

} // namespace lohnsteuer
