// Wage tax 2006, after the official flow chart of that year (Programmablaufplan 2006). One member
// function per section of the chart, with the chart's variable names and its BigDecimal arithmetic
// (scales, ROUND_DOWN and ROUND_UP exactly as written there), so that the source can be read next
// to the chart line by line.
//
// Left out: the chart's section MVMT (pay for several years). The record has no inputs or outputs
// for it, and with them all zero the section only clears STV, SOLZV and BKV.
#include "lohnsteuer/LohnsteuerJahre.h"
#include "lohnsteuer/PapTabellen.h"
#include "lohnsteuer/PapSchnittstelle.h"

namespace lohnsteuer {

namespace {

using namespace pap::namen;
using namespace pap::entlastung2006; // TAB1 to TAB5

// Keeps the chart's whole state in fields. The section members take no arguments and return
// nothing; each reads and overwrites these fields, so the order of calls in MAIN and MSONST
// decides what each section sees. For example, UP5_6 overwrites X and ST, and MSONST replaces RE4
// and VBEZ.
struct Pap2006 {
    // Inputs
    int AJAHR = 0, ALTER1 = 0, KRV = 0, LZZ = 0, R = 0, STKL = 0, VJAHR = 0, ZMVB = 0;
    // RE4, VBEZ, VBEZM, VBEZS, HINZUR and WFUNDF are amounts of the pay period in cent, since MRE4
    // divides them by 100 or scales them to yearly euro. The J-prefixed amounts are the yearly
    // ones that MSONST puts in their place.
    BigDecimal HINZUR, JFREIB, JHINZU, JRE4, JVBEZ, RE4, SONSTB, STERBE, VBEZ, VBEZM, VBEZS, VBS, VKAPA, WFUNDF, ZKF;
    // Outputs
    BigDecimal BK, BKS, LSTLZZ, SOLZLZZ, SOLZS, STS;
    // Internals
    int J = 0, K = 0, KENNZ = 0, KZTAB = 1;
    // ZRE4, ZRE4VP, ZVBEZ, ZTABFB, ZVE, X and ST are yearly euro values. FVB, ALTE, JW, ANTEIL1,
    // ANTEIL2 and LSTLZZ are in cent.
    BigDecimal ALTE, ANP, ANTEIL1, ANTEIL2, BMG, DIFF, EFA, FVB, FVBZ, HFVB, JBMG, JW, KFB, LST1, LST2, LSTJAHR, MIST,
        RE4LZZ, RE4LZZV, RW, SAP, SOLZFREI, SOLZJ, SOLZMIN, ST, ST1, ST2, VBEZB, VHB, VSP, VSPKURZ, VSPMAX1,
        VSPMAX2, VSPN, VSPO, VSPREST, VSPVOR, VSP1, VSP2, X, Y, ZRE4, ZRE4VP, ZRE4VP1, ZTABFB, ZVBEZ, ZVE, ZX, ZZX,
        HOCH, VERGL;

    // This chart only reads ZMVB: the record keeps the caller's value.
    static constexpr std::string_view nichtImSatz[] = {"ZMVB"};

    void MAIN()
    {
        MRE4LZZ();
        KENNZ = 0;
        // RE4LZZ takes off the allowance WFUNDF and adds HINZUR, while RE4LZZV leaves both out.
        // The Vorsorgepauschale in UPEVP is therefore based on the wage without these tax-card
        // amounts.
        RE4LZZ = RE4.subtract(FVB).subtract(ALTE).subtract(WFUNDF).add(HINZUR);
        RE4LZZV = RE4.subtract(FVB).subtract(ALTE);
        MRE4();
        MZTABFB();
        MLSTJAHR();
        LSTJAHR = ST;
        // The yearly tax is in euro and becomes cent before UPANTEIL splits it. For example,
        // LSTJAHR 1200 with LZZ 2 gives JW 120000 and LSTLZZ 10000.
        JW = LSTJAHR.multiply(ZAHL100);
        UPANTEIL();
        LSTLZZ = ANTEIL1;
        // Child allowances do not lower LSTLZZ, which is already set. Adding KFB to ZTABFB and
        // recomputing only yields JBMG, the base for the solidarity surcharge and church tax.
        if (ZKF.compareTo(ZAHL0) == 1) {
            ZTABFB = ZTABFB.add(KFB);
            MLSTJAHR();
            JBMG = ST;
        } else {
            JBMG = LSTJAHR;
        }
        MSOLZ();
        // Runs after the pay-period results, because it overwrites LZZ, RE4, VBEZ and VBEZS with
        // yearly values. Its MZTABFB calls rebuild ZTABFB, so the KFB added above does not carry
        // over.
        MSONST();
    }

    // Allowances for pension payments, relief for age
    void MRE4LZZ()
    {
        if (VBEZ.compareTo(ZAHL0) == 0) {
            FVBZ = ZAHL0;
            FVB = ZAHL0;
        } else {
            // Clamps the table index to 1..36 by the year the pension began. VJAHR 2005 gives 1,
            // 2010 gives 6, and 2040 or later gives 36.
            if (VJAHR < 2006)
                J = 1;
            else if (VJAHR < 2040)
                J = VJAHR - 2004;
            else
                J = 36;
            if (LZZ == 1) {
                // With a death benefit or capital payment, the full-year cap and supplement apply.
                // Otherwise they are prorated to the ZMVB months.
                if (STERBE.add(VKAPA).compareTo(ZAHL0) == 1) {
                    VBEZB = VBEZM.multiply(valueOf(ZMVB)).add(VBEZS);
                    HFVB = valueOf(TAB2[J] * 100);
                    FVBZ = valueOf(TAB3[J]);
                } else {
                    VBEZB = VBEZM.multiply(valueOf(ZMVB)).add(VBEZS);
                    // Whole-number (long) divisions, as the chart writes them.
                    HFVB = valueOf(TAB2[J] / 12 * ZMVB * 100);
                    FVBZ = valueOf(TAB3[J] / 12 * ZMVB).setScale(0, ROUND_UP);
                }
            } else {
                // For periods other than a year, the monthly pension is counted twelve times, plus
                // VBEZS, and cut to the cent.
                VBEZB = VBEZM.multiply(ZAHL12).add(VBEZS).setScale(2, ROUND_DOWN);
                HFVB = valueOf(TAB2[J] * 100);
                FVBZ = valueOf(TAB3[J]);
            }
            // VBEZB is in cent, so FVB is rounded up to the cent and capped at HFVB, which is TAB2
            // times 100.
            FVB = VBEZB.multiply(TAB1[J]).setScale(0, ROUND_UP);
            if (FVB.compareTo(HFVB) == 1)
                FVB = HFVB;
            // The yearly allowance becomes the pay period's share rounded up (ANTEIL2). For
            // example, 300000 cent with LZZ 2 gives 25000.
            JW = FVB;
            UPANTEIL();
            FVB = ANTEIL2;
        }
        if (ALTER1 == 0) {
            ALTE = ZAHL0;
        } else {
            // Same clamping as J, but by AJAHR.
            if (AJAHR < 2006)
                K = 1;
            else if (AJAHR < 2040)
                K = AJAHR - 2004;
            else
                K = 36;
            BMG = RE4.subtract(VBEZ);
            // The relief applies to the wage without the pension. It is rounded up to the cent and
            // capped at the period's rounded-up share of TAB5 euro.
            ALTE = BMG.multiply(TAB4[K]).setScale(0, ROUND_UP);
            JW = valueOf(TAB5[K] * 100);
            UPANTEIL();
            if (ALTE.compareTo(ANTEIL2) == 1)
                ALTE = ANTEIL2;
        }
    }

    // Wage of the year for the yearly wage tax
    void MRE4()
    {
        // BigDecimal.valueOf(3.6/7.0): the double quotient as Double.toString writes it. Its 16
        // decimals take the products beyond 64 bits, so they are cut to the cent in one step.
        constexpr BigDecimal WOCHE = 0.5142857142857143_bd;
        if (LZZ == 1) {
            // LZZ 1 only converts cent to euro. The other branches also scale to a year, and the
            // final else covers every LZZ other than 1 to 3.
            ZRE4 = RE4LZZ.divide(ZAHL100, 2, ROUND_DOWN);
            ZRE4VP = RE4LZZV.divide(ZAHL100, 2, ROUND_DOWN);
            ZVBEZ = VBEZ.subtract(FVB).divide(ZAHL100, 2, ROUND_DOWN);
        } else if (LZZ == 2) {
            // Multiplying by 0.12 scales twelve periods and converts cent to euro in one step. For
            // example, RE4LZZ 250000 gives 250000.67 × 0.12 = 30000.0804, cut to 30000.08.
            ZRE4 = RE4LZZ.add(0.67_bd).multiply(0.12_bd).setScale(2, ROUND_DOWN);
            ZRE4VP = RE4LZZV.add(0.67_bd).multiply(0.12_bd).setScale(2, ROUND_DOWN);
            ZVBEZ = VBEZ.subtract(FVB).add(0.67_bd).multiply(0.12_bd).setScale(2, ROUND_DOWN);
        } else if (LZZ == 3) {
            ZRE4 = RE4LZZ.add(0.89_bd).multiply(WOCHE, 2, ROUND_DOWN);
            ZRE4VP = RE4LZZV.add(0.89_bd).multiply(WOCHE, 2, ROUND_DOWN);
            ZVBEZ = VBEZ.subtract(FVB).add(0.89_bd).multiply(WOCHE, 2, ROUND_DOWN);
        } else {
            ZRE4 = RE4LZZ.add(0.56_bd).multiply(3.6_bd).setScale(2, ROUND_DOWN);
            ZRE4VP = RE4LZZV.add(0.56_bd).multiply(3.6_bd).setScale(2, ROUND_DOWN);
            ZVBEZ = VBEZ.subtract(FVB).add(0.56_bd).multiply(3.6_bd).setScale(2, ROUND_DOWN);
        }
        // A negative value arises when WFUNDF exceeds the wage, or when FVB exceeds VBEZ. Both are
        // floored at zero.
        if (ZRE4.compareTo(ZAHL0) == -1)
            ZRE4 = ZAHL0;
        if (ZVBEZ.compareTo(ZAHL0) == -1)
            ZVBEZ = ZAHL0;
    }

    // Fixed allowances of the tax table (without the Vorsorgepauschale)
    void MZTABFB()
    {
        // ANP is reset on each call because it is built up by additions below.
        ANP = ZAHL0;
        if (ZVBEZ.compareTo(ZAHL0) == 1) {
            // The supplement may not exceed the pension's yearly euro amount; it is cut to whole
            // euro.
            if (ZVBEZ.compareTo(FVBZ) == -1)
                FVBZ = ZVBEZ.setScale(0, ROUND_DOWN);
        }
        if (STKL < 6) {
            if (ZVBEZ.compareTo(ZAHL0) == 1) {
                // The pension lump sum is 102, or what remains of ZVBEZ after FVBZ if that is
                // less.
                if (ZVBEZ.subtract(FVBZ).compareTo(valueOf(102)) == -1)
                    ANP = ZVBEZ.subtract(FVBZ).setScale(0, ROUND_DOWN);
                else
                    ANP = valueOf(102);
            }
        }
        if (STKL < 6) {
            if (ZRE4.compareTo(ZVBEZ) == 1) {
                // The 920 lump sum is limited to the part of ZRE4 above ZVBEZ. A gap of 500.50
                // adds 500.
                if (ZRE4.subtract(ZVBEZ).compareTo(valueOf(920)) == -1)
                    ANP = ANP.add(ZRE4).subtract(ZVBEZ).setScale(0, ROUND_DOWN);
                else
                    ANP = ANP.add(valueOf(920));
            }
        }
        KZTAB = 1;
        if (STKL == 1) {
            SAP = valueOf(36);
            // ZKF may be fractional, so 0.5 children give 2904.
            KFB = ZKF.multiply(valueOf(5808)).setScale(0, ROUND_DOWN);
        } else if (STKL == 2) {
            EFA = valueOf(1308);
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(5808)).setScale(0, ROUND_DOWN);
        } else if (STKL == 3) {
            // KZTAB 2 makes MLSTJAHR halve the income and UPTAB05 double the tax.
            KZTAB = 2;
            SAP = valueOf(72);
            KFB = ZKF.multiply(valueOf(5808)).setScale(0, ROUND_DOWN);
        } else if (STKL == 4) {
            SAP = valueOf(36);
            KFB = ZKF.multiply(valueOf(2904)).setScale(0, ROUND_DOWN);
        } else {
            KFB = ZAHL0;
        }
        ZTABFB = EFA.add(ANP).add(SAP).add(FVBZ);
    }

    // Yearly wage tax
    void MLSTJAHR()
    {
        if (STKL < 5)
            UPEVP();
        else
            VSP = ZAHL0;
        // Taxable income is whole euro, rounded down. Anything below 1, including negatives,
        // becomes zero.
        ZVE = ZRE4.subtract(ZTABFB).subtract(VSP).setScale(0, ROUND_DOWN);
        if (ZVE.compareTo(ZAHL1) == -1) {
            ZVE = ZAHL0;
            X = ZAHL0;
        } else {
            // For example, ZVE 40001 with KZTAB 2 gives X 20000.
            X = ZVE.divide(valueOf(KZTAB), 0, ROUND_DOWN);
        }
        if (STKL < 5)
            UPTAB05();
        else
            MST5_6();
    }

    // Vorsorgepauschale
    void UPEVP()
    {
        if (KRV == 1) {
            VSP1 = ZAHL0;
        } else {
            // This writes the cap into ZRE4VP itself, so MVSP afterwards also sees the capped
            // wage.
            if (ZRE4VP.compareTo(valueOf(63000)) == 1)
                ZRE4VP = valueOf(63000);
            // For example, ZRE4VP 30000 gives 7200.00, then 702.00.
            VSP1 = ZRE4VP.multiply(0.24_bd).setScale(2, ROUND_DOWN);
            VSP1 = VSP1.multiply(0.0975_bd).setScale(2, ROUND_DOWN);
        }
        // 30000 gives 3300, which is capped at 1500. VSPN is then 2202.
        VSP2 = ZRE4VP.multiply(0.11_bd);
        VHB = valueOf(1500 * KZTAB);
        if (VSP2.compareTo(VHB) == 1)
            VSP2 = VHB;
        VSPN = VSP1.add(VSP2).setScale(0, ROUND_UP);
        MVSP();
        // The larger of the two amounts counts. In the traced case, VSPN 2202 beats VSP 2001.
        if (VSPN.compareTo(VSP) == 1)
            VSP = VSPN.setScale(2, ROUND_DOWN);
    }

    // Vorsorgepauschale by the earlier rules, for the comparison
    void MVSP()
    {
        if (KENNZ == 1)
            VSPO = ZRE4VP1.multiply(0.2_bd);
        else
            VSPO = ZRE4VP.multiply(0.2_bd);
        VSPVOR = valueOf(KZTAB * 3068);
        VSPMAX1 = valueOf(KZTAB * 1334);
        VSPMAX2 = valueOf(KZTAB * 667);
        VSPKURZ = valueOf(KZTAB * 1134);
        // For the shortened amount, 20% of the wage is capped at VSPKURZ.
        if (KRV == 1) {
            if (VSPO.compareTo(VSPKURZ) == 1)
                VSP = VSPKURZ;
            else
                VSP = VSPO.setScale(2, ROUND_UP);
        } else {
            UMVSP();
        }
    }

    void UMVSP()
    {
        if (KENNZ == 1)
            VSPVOR = VSPVOR.subtract(ZRE4VP1.multiply(0.16_bd));
        else
            VSPVOR = VSPVOR.subtract(ZRE4VP.multiply(0.16_bd));
        if (VSPVOR.compareTo(ZAHL0) == -1)
            VSPVOR = ZAHL0;
        // With ZRE4VP 30000 and KZTAB 1, VSPO is 6000 and VSPVOR 3068−4800 falls to 0. The rest
        // 6000 exceeds 1334, so VSP is 1334. The remaining 4666/2 = 2333 exceeds 667, giving VSP
        // 2001, rounded up to whole euro.
        if (VSPO.compareTo(VSPVOR) == 1) {
            VSP = VSPVOR;
            VSPREST = VSPO.subtract(VSPVOR);
            if (VSPREST.compareTo(VSPMAX1) == 1) {
                VSP = VSP.add(VSPMAX1);
                VSPREST = VSPREST.subtract(VSPMAX1).divide(ZAHL2, 2, ROUND_UP);
                if (VSPREST.compareTo(VSPMAX2) == 1)
                    VSP = VSP.add(VSPMAX2).setScale(0, ROUND_UP);
                else
                    VSP = VSP.add(VSPREST).setScale(0, ROUND_UP);
            } else {
                VSP = VSP.add(VSPREST).setScale(0, ROUND_UP);
            }
        } else {
            VSP = VSPO.setScale(0, ROUND_UP);
        }
    }

    // Wage tax of tax classes V and VI
    void MST5_6()
    {
        ZZX = X;
        // Above 25812, tax is UP5_6 of 25812 plus 42% of the excess, rounded down. ZZX keeps the
        // income because UP5_6 overwrites X.
        if (ZZX.compareTo(valueOf(25812)) == 1) {
            ZX = valueOf(25812);
            UP5_6();
            ST = ST.add(ZZX.subtract(valueOf(25812)).multiply(0.42_bd)).setScale(0, ROUND_DOWN);
        } else {
            ZX = ZZX;
            UP5_6();
            // Between 9144 and 25812, the lower of the direct result and the 9144 result plus 42%
            // of the excess counts.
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

    void UP5_6()
    {
        X = ZX.multiply(1.25_bd);
        UPTAB05();
        ST1 = ST;
        X = ZX.multiply(0.75_bd);
        UPTAB05();
        ST2 = ST;
        // Tax is twice the difference between the tariff at 125% and at 75% of ZX, but at least
        // 15% of ZX. KZTAB is 1 in these classes.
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
        SOLZFREI = valueOf(972 * KZTAB);
        // The full 5.5% is limited to 20% of the excess over the free limit. For example, JBMG
        // 1000 gives min(55.00, 5.60), so JW is 560 cent.
        if (JBMG.compareTo(SOLZFREI) == 1) {
            SOLZJ = JBMG.multiply(0.055_bd).setScale(2, ROUND_DOWN); // valueOf(5.5/100)
            SOLZMIN = JBMG.subtract(SOLZFREI).multiply(0.2_bd);        // valueOf(20.0/100.0)
            if (SOLZMIN.compareTo(SOLZJ) == -1)
                SOLZJ = SOLZMIN;
            JW = SOLZJ.multiply(ZAHL100).setScale(0, ROUND_DOWN);
            UPANTEIL();
            SOLZLZZ = ANTEIL1;
        } else {
            SOLZLZZ = ZAHL0;
        }
        // Church-tax base is the period's share of JBMG in cent, only when R is above zero.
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
        if (LZZ == 1) {
            // ANTEIL1 is rounded down for tax amounts; ANTEIL2 is rounded up for allowances.
            // Multiplying by 7 before dividing rounds only once.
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
        // A zero or negative SONSTB clears all three results.
        if (SONSTB.compareTo(ZAHL0) == 1) {
            LZZ = 1;
            VBEZ = JVBEZ;
            RE4 = JRE4;
            MRE4LZZ();
            MRE4LZZ2();
            MLSTJAHR();
            LST1 = ST.multiply(ZAHL100);
            VBEZ = JVBEZ.add(VBS);
            RE4 = JRE4.add(SONSTB);
            // The death benefit is counted only in the second pass, so it is taxed as part of the
            // other payment.
            VBEZS = VBEZS.add(STERBE);
            MRE4LZZ();
            MRE4LZZ2();
            MLSTJAHR();
            LST2 = ST.multiply(ZAHL100);
            // Both passes are yearly euro tax times 100, so STS is in cent. SOLZS is 5.5% cut to
            // the cent, with no free limit.
            STS = LST2.subtract(LST1);
            SOLZS = STS.multiply(5.5_bd).divide(ZAHL100, 0, ROUND_DOWN);
            if (R > 0)
                BKS = STS;
            else
                BKS = ZAHL0;
        } else {
            STS = ZAHL0;
            SOLZS = ZAHL0;
            BKS = ZAHL0;
        }
    }

    void MRE4LZZ2()
    {
        // The yearly allowance and addition replace the period's WFUNDF and HINZUR.
        RE4LZZ = RE4.subtract(FVB).subtract(ALTE).subtract(JFREIB).add(JHINZU);
        RE4LZZV = RE4.subtract(FVB).subtract(ALTE);
        MRE4();
        MZTABFB();
    }

    // Income-tax tariff 2005 and 2006
    void UPTAB05()
    {
        if (X.compareTo(valueOf(7665)) == -1) {
            ST = ZAHL0;
        } else if (X.compareTo(valueOf(12740)) == -1) {
            // For example, X 20000 falls in the next zone: Y = 0.7261, (0.7261 × 228.74 + 2397) ×
            // 0.7261 + 989 = 2850.06, so ST is 2850.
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
        } else {
            ST = X.multiply(0.42_bd).subtract(valueOf(7914)).setScale(0, ROUND_DOWN);
        }
        // Under splitting, the tax on half the income is doubled.
        ST = ST.multiply(valueOf(KZTAB));
    }
};

} // namespace

void Lohnsteuer2006Berechnen(LohnsteuerDaten& d)
{
    // A fresh state object on each call, so nothing carries over between records.
    Pap2006 p;
    pap::eingabenUebernehmen(p, d);
    // This chart names the period's addition and allowance HINZUR and WFUNDF.
    p.HINZUR = BigDecimal::valueOf(d.Hinzurechnungsbetrag);
    p.WFUNDF = BigDecimal::valueOf(d.Freibetrag);
    // The chart's KRV 1 is the shortened Vorsorgepauschale of an employee outside the pension
    // insurance, which the record marks in GekuerzteVorsorgepauschale.
    p.KRV = d.GekuerzteVorsorgepauschale != 0 ? 1 : 0;

    p.MAIN();

    // Results are converted back to Currency with half-even rounding.
    pap::ergebnisseZurueckgeben<BigDecimal::ROUND_HALF_EVEN>(p, d);
    pap::fruehereArbeitswerteZurueckgeben(p, d);
    // The other payment's step sets these inputs to yearly amounts, and the record keeps them so.
    d.RE4 = p.RE4.alsCurrency(BigDecimal::ROUND_HALF_EVEN);
    d.VBEZ = p.VBEZ.alsCurrency(BigDecimal::ROUND_HALF_EVEN);
    d.VBEZS = p.VBEZS.alsCurrency(BigDecimal::ROUND_HALF_EVEN);
}

} // namespace lohnsteuer
