// Wage tax, December 2024: the official flow chart (Programmablaufplan) of these months.
// Every step of the chart is a member function of the same name and every variable of the
// chart a member with its name; the arithmetic is the chart's own BigDecimal arithmetic, so that
// this file can be read line by line beside the chart and gives its results to the cent.
// The December rules run the computation of the current pay twice, with the parameters valid
// up to November (SCHLEIFZ 1) and with those of December (SCHLEIFZ 2), and tax the December
// pay with the second result less eleven times the difference.
#include "lohnsteuer/LohnsteuerJahre.h"
#include "lohnsteuer/PapSchnittstelle.h"
#include "lohnsteuer/PapTabellen.h"
#include "lohnsteuer/PapTarif.h"

namespace lohnsteuer {

namespace {

using namespace pap::namen;
using namespace pap::entlastung; // TAB1 to TAB5

// The tariffs of UPTAB24A and UPTAB24N below, in whole numbers.
constexpr pap::Tarif tarif2024A{17006, 66761, 277826, 92298, 1400, 17005, 18119, 2397, 102538, 42, 1060213, 45, 1893688};
constexpr pap::Tarif tarif2024N{17006, 66761, 277826, 95480, 1400, 17005, 18119, 2397, 99121, 42, 1063631, 45, 1897106};

// Holds every input, output and intermediate value of the December computation as a plain field.
// The steps talk to each other only through these fields, so the order in which MAIN calls them
// decides which values each one sees. One object serves a single computation: several steps
// overwrite inputs such as LZZ, ZMVB, VKAPA, ZRE4J and ZVBEZJ in place.
struct Lohnsteuer2024Dezember {
    // Inputs
    int af = 1;
    int AJAHR = 0;
    int ALTER1 = 0;
    BigDecimal ENTSCH;
    double f = 1.0;
    BigDecimal JFREIB;
    BigDecimal JHINZU;
    BigDecimal JRE4;
    BigDecimal JVBEZ;
    int KRV = 0;
    BigDecimal KVZ;
    int LZZ = 0;
    BigDecimal LZZFREIB;
    BigDecimal LZZHINZU;
    BigDecimal MBV;
    BigDecimal PKPV;
    int PKV = 0;
    BigDecimal PVA;
    int PVS = 0;
    int PVZ = 0;
    int R = 0;
    BigDecimal RE4;
    BigDecimal SONSTB;
    BigDecimal STERBE;
    int STKL = 0;
    BigDecimal VBEZ;
    BigDecimal VBEZM;
    BigDecimal VBEZS;
    BigDecimal VBS;
    int VJAHR = 0;
    BigDecimal VKAPA;
    BigDecimal VMT;
    BigDecimal ZKF;
    int ZMVB = 0;
    BigDecimal JRE4ENT;
    BigDecimal SONSTENT;

    // Outputs
    BigDecimal BK;
    BigDecimal BKS;
    BigDecimal BKV;
    BigDecimal LSTLZZ;
    BigDecimal SOLZLZZ;
    BigDecimal SOLZS;
    BigDecimal SOLZV;
    BigDecimal STS;
    BigDecimal STV;
    BigDecimal VKVLZZ;
    BigDecimal VKVSONST;

    // Outputs (DBA)
    BigDecimal VFRB;
    BigDecimal VFRBS1;
    BigDecimal VFRBS2;
    BigDecimal WVFRB;
    BigDecimal WVFRBO;
    BigDecimal WVFRBM;

    // Internal fields
    BigDecimal ALTE;
    BigDecimal ANP;
    BigDecimal ANTEIL1;
    BigDecimal BMG;
    BigDecimal BBGKVPV;
    BigDecimal BBGRV;
    BigDecimal DIFF;
    BigDecimal EFA;
    BigDecimal FVB;
    BigDecimal FVBSO;
    BigDecimal FVBZ;
    BigDecimal FVBZSO;
    BigDecimal GFB;
    BigDecimal HBALTE;
    BigDecimal HFVB;
    BigDecimal HFVBZ;
    BigDecimal HFVBZSO;
    int J = 0;
    BigDecimal JBMG;
    BigDecimal JLFREIB;
    BigDecimal JLHINZU;
    BigDecimal JW;
    BigDecimal JWLSTA;
    BigDecimal JWLSTN;
    BigDecimal JWSOLZA;
    BigDecimal JWSOLZN;
    BigDecimal JWBKA;
    BigDecimal JWBKN;
    int K = 0;
    // Mode of MLSTJAHR and MRE4ABZ: 0 is the normal tax, 2 subtracts ENTSCH from ZRE4VP, and 1
    // applies the one-fifth rule to VMT and VKAPA.
    int KENNVMT = 0;
    BigDecimal KFB;
    BigDecimal KVSATZAG;
    BigDecimal KVSATZAN;
    // Tariff divisor and multiplier, 2 for tax class 3 (X is halved and ST doubled) and 1
    // otherwise; MSOLZ also scales SOLZFREI by it.
    int KZTAB = 0;
    BigDecimal LSTJAHR;
    BigDecimal LST1;
    BigDecimal LST2;
    BigDecimal LST3;
    BigDecimal LSTOSO;
    BigDecimal LSTSO;
    BigDecimal MIST;
    BigDecimal PVSATZAG;
    BigDecimal PVSATZAN;
    BigDecimal RVSATZAN;
    BigDecimal RW;
    BigDecimal SAP;
    // Pass number of the current-pay computation: 1 selects UPTAB24A and the JW...A slots, 2
    // selects UPTAB24N and the JW...N slots. It stays at 2 after MAIN's second pass, so every
    // later step uses the December tariff.
    int SCHLEIFZ = 0;
    BigDecimal SOLZFREI;
    BigDecimal SOLZJ;
    BigDecimal SOLZMIN;
    BigDecimal SOLZSBMG;
    BigDecimal SOLZSZVE;
    BigDecimal SOLZVBMG;
    BigDecimal ST;
    BigDecimal ST1;
    BigDecimal ST2;
    BigDecimal STOVMT;
    BigDecimal TBSVORV;
    BigDecimal VBEZB;
    BigDecimal VBEZBSO;
    BigDecimal VHB;
    BigDecimal VSP;
    BigDecimal VSPN;
    BigDecimal VSP1;
    BigDecimal VSP2;
    BigDecimal VSP3;
    BigDecimal W1STKL5;
    BigDecimal W2STKL5;
    BigDecimal W3STKL5;
    BigDecimal VSPMAX1;
    BigDecimal VSPMAX2;
    BigDecimal VSPO;
    BigDecimal VSPREST;
    BigDecimal VSPVOR;
    BigDecimal X;
    BigDecimal Y;
    BigDecimal ZRE4;
    BigDecimal ZRE4J;
    BigDecimal ZRE4VP;
    // Copy of ZRE4VP taken before the first pass, because UPEVP and MVSP lower ZRE4VP in place to
    // the contribution ceilings.
    BigDecimal ZRE4VPM;
    BigDecimal ZTABFB;
    BigDecimal ZVBEZ;
    BigDecimal ZVBEZJ;
    BigDecimal ZVE;
    BigDecimal ZX;
    BigDecimal ZZX;
    BigDecimal HOCH;
    BigDecimal VERGL;
    BigDecimal VKV;

    void MAIN();
    void MPARA();
    void MRE4JL();
    void MRE4();
    void MRE4ALTE();
    void MRE4ABZ();
    void MBERECH();
    void MZTABFBA();
    void MZTABFBN();
    void MLSTJAHR();
    void UPVKVLZZ();
    void UPVKV();
    void UPLSTLZZ();
    void UPMLST();
    void UPEVP();
    void MVSP();
    void MST5_6();
    void UP5_6();
    void MSOLZ();
    void MLST1224();
    void UPANTEIL();
    void MSONST();
    void STSMIN();
    void MSOLZSTS();
    void MVMT();
    void MOSONST();
    void MRE4SONST();
    void UPTAB24A();
    void UPTAB24N();
};

// PROGRAMMABLAUFPLAN, PAP Seite 15, LST1224
void Lohnsteuer2024Dezember::MAIN()
{
    // MPARA must run before MRE4JL and MRE4: it sets the rates and ceilings, and the November-rule
    // values of W1STKL5, GFB and SOLZFREI used by pass 1.
    MPARA();
    MRE4JL();
    VBEZBSO = BigDecimal::ZERO;
    KENNVMT = 0;
    MRE4();
    MRE4ABZ();
    ZRE4VPM = ZRE4VP;
    SCHLEIFZ = 1;
    MBERECH();
    SCHLEIFZ = 2;
    // Switches to the December values before pass 2. SOLZFREI must be set again even though its
    // number is unchanged, because MSOLZ multiplied it by KZTAB in pass 1; with KZTAB 2 it would
    // otherwise become 18130 × 2 × 2.
    W1STKL5 = 13432_bd;
    GFB = 11784_bd;
    SOLZFREI = 18130_bd;
    ZRE4VP = ZRE4VPM;
    MBERECH();
    // MLST1224 needs the JW values of both passes, and it must run before MSONST, which sets LZZ
    // to 1.
    MLST1224();
    MSONST();
    MVMT();
}

// Zuweisung von Werten für bestimmte Sozialversicherungsparameter PAP Seite 16
void Lohnsteuer2024Dezember::MPARA()
{
    // For KRV of 2 or more, BBGRV and RVSATZAN stay unset; UPEVP then sets VSP1 to zero and never
    // reads them.
    if (KRV < 2) {
        if (KRV == 0) {
            BBGRV = 90600_bd;
        } else {
            BBGRV = 89400_bd;
        }
        RVSATZAN = 0.093_bd;
    }
    BBGKVPV = 62100_bd;
    // Half of the additional contribution KVZ (a percentage) plus 7 %: KVZ 1.7 gives 1.7 / 2 / 100
    // + 0.07 = 0.0785.
    KVSATZAN = (KVZ.divide(ZAHL2).divide(ZAHL100)).add(0.07_bd);
    KVSATZAG = (0.0085_bd).add(0.07_bd);
    if (PVS == 1) {
        PVSATZAN = 0.022_bd;
        PVSATZAG = 0.012_bd;
    } else {
        PVSATZAN = 0.017_bd;
        PVSATZAG = 0.017_bd;
    }
    if (PVZ == 1) {
        // PVZ 1 adds a surcharge. Otherwise each unit of PVA lowers the employee rate by 0.25
        // points: PVA 2 with PVS 0 gives 0.017 − 0.005 = 0.012.
        PVSATZAN = PVSATZAN.add(0.006_bd);
    } else {
        PVSATZAN = PVSATZAN.subtract(PVA.multiply(0.0025_bd));
    }
    W1STKL5 = 13279_bd;
    W2STKL5 = 33380_bd;
    W3STKL5 = 222260_bd;
    GFB = 11604_bd;
    SOLZFREI = 18130_bd;
}

// Ermittlung des Jahresarbeitslohns nach § 39 b Abs. 2 Satz 2 EStG, PAP Seite 17
void Lohnsteuer2024Dezember::MRE4JL()
{
    // Converts the pay-period amounts, given in cents, to annual euros, truncated to cents. For
    // monthly pay (LZZ 2), RE4 300000 gives 300000 × 12 / 100 = 36000.00. For weekly pay (LZZ 3),
    // RE4 70000 gives 70000 × 360 / 700 = 36000.00. Any other LZZ than 1, 2 and 3 is treated as
    // daily, with the factor 360.
    if (LZZ == 1) {
        ZRE4J = RE4.divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
        ZVBEZJ = VBEZ.divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
        JLFREIB = LZZFREIB.divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
        JLHINZU = LZZHINZU.divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
    } else {
        if (LZZ == 2) {
            ZRE4J = (RE4.multiply(ZAHL12)).divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
            ZVBEZJ = (VBEZ.multiply(ZAHL12)).divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
            JLFREIB = (LZZFREIB.multiply(ZAHL12)).divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
            JLHINZU = (LZZHINZU.multiply(ZAHL12)).divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
        } else {
            if (LZZ == 3) {
                ZRE4J = (RE4.multiply(ZAHL360)).divide(ZAHL700, 2, BigDecimal::ROUND_DOWN);
                ZVBEZJ = (VBEZ.multiply(ZAHL360)).divide(ZAHL700, 2, BigDecimal::ROUND_DOWN);
                JLFREIB = (LZZFREIB.multiply(ZAHL360)).divide(ZAHL700, 2, BigDecimal::ROUND_DOWN);
                JLHINZU = (LZZHINZU.multiply(ZAHL360)).divide(ZAHL700, 2, BigDecimal::ROUND_DOWN);
            } else {
                ZRE4J = (RE4.multiply(ZAHL360)).divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
                ZVBEZJ = (VBEZ.multiply(ZAHL360)).divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
                JLFREIB = (LZZFREIB.multiply(ZAHL360)).divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
                JLHINZU = (LZZHINZU.multiply(ZAHL360)).divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
            }
        }
    }
    if (af == 0) {
        f = 1;
    }
}

// Freibeträge für Versorgungsbezüge, Altersentlastungsbetrag (§ 39b Abs. 2 Satz 3 EStG), PAP Seite 18
void Lohnsteuer2024Dezember::MRE4()
{
    if (ZVBEZJ.compareTo(BigDecimal::ZERO) == 0) {
        FVBZ = BigDecimal::ZERO;
        FVB = BigDecimal::ZERO;
        FVBZSO = BigDecimal::ZERO;
        FVBSO = BigDecimal::ZERO;
    } else {
        // Clamps the table index to 1..36. Any VJAHR before 2006 uses row 1, VJAHR 2010 uses row
        // 6, and 2040 or later uses row 36.
        if (VJAHR < 2006) {
            J = 1;
        } else {
            if (VJAHR < 2040) {
                J = VJAHR - 2004;
            } else {
                J = 36;
            }
        }
        // For an annual computation (LZZ 1), the maximum allowance HFVB and the supplement FVBZ
        // are prorated to the ZMVB months. For example, ZMVB 6 gives half of TAB2[J], and the
        // prorated FVBZ is rounded up to whole euros.
        if (LZZ == 1) {
            VBEZB = (VBEZM.multiply(BigDecimal::valueOf(ZMVB))).add(VBEZS);
            HFVB = TAB2[J].divide(ZAHL12).multiply(BigDecimal::valueOf(ZMVB));
            FVBZ = TAB3[J].divide(ZAHL12).multiply(BigDecimal::valueOf(ZMVB)).setScale(0, BigDecimal::ROUND_UP);
        } else {
            VBEZB = ((VBEZM.multiply(ZAHL12)).add(VBEZS)).setScale(2, BigDecimal::ROUND_DOWN);
            HFVB = TAB2[J];
            FVBZ = TAB3[J];
        }
        // VBEZB is in cents, so dividing by 100 turns the product into euros. The allowance is
        // rounded up to cents and then capped by the period maximum HFVB and by the annual pension
        // ZVBEZJ.
        FVB = ((VBEZB.multiply(TAB1[J]))).divide(ZAHL100).setScale(2, BigDecimal::ROUND_UP);
        if (FVB.compareTo(HFVB) == 1) {
            FVB = HFVB;
        }
        if (FVB.compareTo(ZVBEZJ) == 1) {
            FVB = ZVBEZJ;
        }
        // The same allowance including the pension part of other payments (VBEZBSO), capped at the
        // full-year TAB2 value; MRE4SONST uses it in place of FVB.
        FVBSO = (FVB.add((VBEZBSO.multiply(TAB1[J])).divide(ZAHL100))).setScale(2, BigDecimal::ROUND_UP);
        if (FVBSO.compareTo(TAB2[J]) == 1) {
            FVBSO = TAB2[J];
        }
        // The supplement including other payments may not exceed the pension left after FVBSO. The
        // upper limit is then TAB3[J].
        HFVBZSO = (((VBEZB.add(VBEZBSO)).divide(ZAHL100)).subtract(FVBSO)).setScale(2, BigDecimal::ROUND_DOWN);
        FVBZSO = (FVBZ.add((VBEZBSO).divide(ZAHL100))).setScale(0, BigDecimal::ROUND_UP);
        if (FVBZSO.compareTo(HFVBZSO) == 1) {
            FVBZSO = HFVBZSO.setScale(0, BigDecimal::ROUND_UP);
        }
        if (FVBZSO.compareTo(TAB3[J]) == 1) {
            FVBZSO = TAB3[J];
        }
        // The supplement FVBZ may not exceed the pension left after FVB. If it would, it is set to
        // that remainder rounded up to euros.
        HFVBZ = ((VBEZB.divide(ZAHL100)).subtract(FVB)).setScale(2, BigDecimal::ROUND_DOWN);
        if (FVBZ.compareTo(HFVBZ) == 1) {
            FVBZ = HFVBZ.setScale(0, BigDecimal::ROUND_UP);
        }
    }
    MRE4ALTE();
}

// Altersentlastungsbetrag (§ 39b Abs. 2 Satz 3 EStG), PAP Seite 19
void Lohnsteuer2024Dezember::MRE4ALTE()
{
    if (ALTER1 == 0) {
        ALTE = BigDecimal::ZERO;
    } else {
        // Same 1..36 clamping as J, keyed on AJAHR.
        if (AJAHR < 2006) {
            K = 1;
        } else {
            if (AJAHR < 2040) {
                K = AJAHR - 2004;
            } else {
                K = 36;
            }
        }
        // The relief applies to wages other than pensions: ZRE4J minus ZVBEZJ, times the rate
        // TAB4[K], rounded up to euros and capped at TAB5[K].
        BMG = ZRE4J.subtract(ZVBEZJ);
        ALTE = (BMG.multiply(TAB4[K])).setScale(0, BigDecimal::ROUND_UP);
        HBALTE = TAB5[K];
        if (ALTE.compareTo(HBALTE) == 1) {
            ALTE = HBALTE;
        }
    }
}

// Ermittlung des Jahresarbeitslohns nach Abzug der Freibeträge nach § 39 b Abs. 2 Satz 3 und 4 EStG,
// PAP Seite 21
void Lohnsteuer2024Dezember::MRE4ABZ()
{
    // The result is floored at zero. Because ZRE4VP is reset from ZRE4J here, any call to MRE4ABZ
    // also undoes the caps that UPEVP applied to ZRE4VP.
    ZRE4 = (ZRE4J.subtract(FVB).subtract(ALTE).subtract(JLFREIB).add(JLHINZU)).setScale(2, BigDecimal::ROUND_DOWN);
    if (ZRE4.compareTo(BigDecimal::ZERO) == -1) {
        ZRE4 = BigDecimal::ZERO;
    }
    ZRE4VP = ZRE4J;
    if (KENNVMT == 2) {
        // Only the VMT computation at KENNVMT 2 removes the compensation ENTSCH (cents) from the
        // wage that the Vorsorgepauschale is based on.
        ZRE4VP = ZRE4VP.subtract(ENTSCH.divide(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
    }
    ZVBEZ = ZVBEZJ.subtract(FVB).setScale(2, BigDecimal::ROUND_DOWN);
    if (ZVBEZ.compareTo(BigDecimal::ZERO) == -1) {
        ZVBEZ = BigDecimal::ZERO;
    }
}

// Berechnung fuer laufende Lohnzahlungszeitraueme, PAP Seite 22
void Lohnsteuer2024Dezember::MBERECH()
{
    // Pass 1 uses the pre-December allowances and pass 2 the December allowances; both then share
    // the steps below.
    if (SCHLEIFZ == 1) {
        MZTABFBA();
    } else {
        MZTABFBN();
    }
    // VFRB and WVFRB are reported in cents, truncated. WVFRB is the part of ZVE above GFB, floored
    // at zero.
    VFRB = ((ANP.add(FVB.add(FVBZ))).multiply(ZAHL100)).setScale(0, BigDecimal::ROUND_DOWN);
    MLSTJAHR();
    WVFRB = ((ZVE.subtract(GFB)).multiply(ZAHL100)).setScale(0, BigDecimal::ROUND_DOWN);
    if (WVFRB.compareTo(BigDecimal::ZERO) == -1) {
        WVFRB = 0_bd;
    }
    // f scales the annual tax before it is split per period. UPLSTLZZ also records the cents value
    // for the pass, for MLST1224.
    LSTJAHR = (ST.multiply(BigDecimal::valueOf(f))).setScale(0, BigDecimal::ROUND_DOWN);
    UPLSTLZZ();
    UPVKVLZZ();
    // With children, the tax is computed again with KFB added to the fixed allowances, only to get
    // the base JBMG for the solidarity surcharge. MRE4ABZ restores the uncapped ZRE4VP first.
    // LSTLZZ was already taken from the tax without KFB.
    if (ZKF.compareTo(BigDecimal::ZERO) == 1) {
        ZTABFB = ZTABFB.add(KFB);
        MRE4ABZ();
        MLSTJAHR();
        JBMG = (ST.multiply(BigDecimal::valueOf(f))).setScale(0, BigDecimal::ROUND_DOWN);
    } else {
        JBMG = LSTJAHR;
    }
    MSOLZ();
}

// Ermittlung der festen Tabellenfreibeträge vor Gesetzesänderung für Vergleichsberechnung (ohne
// Vorsorgepauschale), PAP Seite 23
void Lohnsteuer2024Dezember::MZTABFBA()
{
    ANP = BigDecimal::ZERO;
    // If the pension after FVB is below the supplement, FVBZ is cut to the whole-euro part of
    // ZVBEZ. For example, ZVBEZ 80.60 with FVBZ 100 gives FVBZ 80.
    if (ZVBEZ.compareTo(BigDecimal::ZERO) >= 0 && ZVBEZ.compareTo(FVBZ) == -1) {
        FVBZ = BigDecimal::valueOf(ZVBEZ.longValue());
    }
    if (STKL < 6) {
        if (ZVBEZ.compareTo(BigDecimal::ZERO) == 1) {
            // Pension lump sum: the pension left after FVBZ, rounded up to euros, but at most 102.
            if ((ZVBEZ.subtract(FVBZ)).compareTo(102_bd) == -1) {
                ANP = (ZVBEZ.subtract(FVBZ)).setScale(0, BigDecimal::ROUND_UP);
            } else {
                ANP = 102_bd;
            }
        }
    } else {
        FVBZ = 0_bd;
        FVBZSO = 0_bd;
    }
    if (STKL < 6) {
        // Plus the employee lump sum for the non-pension wage, at most 1230. For example, ZRE4
        // 1000 with no pension gives ANP 1000.
        if (ZRE4.compareTo(ZVBEZ) == 1) {
            if (ZRE4.subtract(ZVBEZ).compareTo(1230_bd) == -1) {
                ANP = ANP.add(ZRE4).subtract(ZVBEZ).setScale(0, BigDecimal::ROUND_UP);
            } else {
                ANP = ANP.add(1230_bd);
            }
        }
    }
    // Tax classes 1 to 3 get the full child allowance per ZKF, and class 4 half of it. Classes 5
    // and 6 get none. Only class 3 uses KZTAB 2.
    KZTAB = 1;
    if (STKL == 1) {
        SAP = 36_bd;
        KFB = (ZKF.multiply(9312_bd)).setScale(0, BigDecimal::ROUND_DOWN);
    } else {
        if (STKL == 2) {
            EFA = 4260_bd;
            SAP = 36_bd;
            KFB = (ZKF.multiply(9312_bd)).setScale(0, BigDecimal::ROUND_DOWN);
        } else {
            if (STKL == 3) {
                KZTAB = 2;
                SAP = 36_bd;
                KFB = (ZKF.multiply(9312_bd)).setScale(0, BigDecimal::ROUND_DOWN);
            } else {
                if (STKL == 4) {
                    SAP = 36_bd;
                    KFB = (ZKF.multiply(4656_bd)).setScale(0, BigDecimal::ROUND_DOWN);
                } else {
                    if (STKL == 5) {
                        SAP = 36_bd;
                        KFB = BigDecimal::ZERO;
                    } else {
                        KFB = BigDecimal::ZERO;
                    }
                }
            }
        }
    }
    // EFA is set only in the class 2 branch; in every other class it keeps the value it already
    // had.
    ZTABFB = (EFA.add(ANP).add(SAP).add(FVBZ)).setScale(2, BigDecimal::ROUND_DOWN);
}

// Ermittlung der festen Tabellenfreibeträge mit Kinderfreibeträgen nach dem Gesetz zur steuerlichen
// Freistellung des Existenzminimums 2024 (ohne Vorsorgepauschale), PAP Seite 24
void Lohnsteuer2024Dezember::MZTABFBN()
{
    // Same steps as MZTABFBA. The only difference is the larger child allowance per ZKF: 9540, or
    // 4770 in class 4, in place of 9312 and 4656.
    ANP = BigDecimal::ZERO;
    if (ZVBEZ.compareTo(BigDecimal::ZERO) >= 0 && ZVBEZ.compareTo(FVBZ) == -1) {
        FVBZ = BigDecimal::valueOf(ZVBEZ.longValue());
    }
    if (STKL < 6) {
        if (ZVBEZ.compareTo(BigDecimal::ZERO) == 1) {
            if ((ZVBEZ.subtract(FVBZ)).compareTo(102_bd) == -1) {
                ANP = (ZVBEZ.subtract(FVBZ)).setScale(0, BigDecimal::ROUND_UP);
            } else {
                ANP = 102_bd;
            }
        }
    } else {
        FVBZ = 0_bd;
        FVBZSO = 0_bd;
    }
    if (STKL < 6) {
        if (ZRE4.compareTo(ZVBEZ) == 1) {
            if (ZRE4.subtract(ZVBEZ).compareTo(1230_bd) == -1) {
                ANP = ANP.add(ZRE4).subtract(ZVBEZ).setScale(0, BigDecimal::ROUND_UP);
            } else {
                ANP = ANP.add(1230_bd);
            }
        }
    }
    KZTAB = 1;
    if (STKL == 1) {
        SAP = 36_bd;
        KFB = (ZKF.multiply(9540_bd)).setScale(0, BigDecimal::ROUND_DOWN);
    } else {
        if (STKL == 2) {
            EFA = 4260_bd;
            SAP = 36_bd;
            KFB = (ZKF.multiply(9540_bd)).setScale(0, BigDecimal::ROUND_DOWN);
        } else {
            if (STKL == 3) {
                KZTAB = 2;
                SAP = 36_bd;
                KFB = (ZKF.multiply(9540_bd)).setScale(0, BigDecimal::ROUND_DOWN);
            } else {
                if (STKL == 4) {
                    SAP = 36_bd;
                    KFB = (ZKF.multiply(4770_bd)).setScale(0, BigDecimal::ROUND_DOWN);
                } else {
                    if (STKL == 5) {
                        SAP = 36_bd;
                        KFB = BigDecimal::ZERO;
                    } else {
                        KFB = BigDecimal::ZERO;
                    }
                }
            }
        }
    }
    ZTABFB = (EFA.add(ANP).add(SAP).add(FVBZ)).setScale(2, BigDecimal::ROUND_DOWN);
}

// Ermittlung Jahreslohnsteuer, PAP Seite 25
void Lohnsteuer2024Dezember::MLSTJAHR()
{
    // UPEVP must come first, because it sets VSP, and ZVE subtracts it.
    UPEVP();
    if (KENNVMT != 1) {
        ZVE = (ZRE4.subtract(ZTABFB).subtract(VSP)).setScale(2, BigDecimal::ROUND_DOWN);
        UPMLST();
    } else {
        // One-fifth rule. VMT and VKAPA (cents) are first left out of ZVE.
        ZVE = (ZRE4.subtract(ZTABFB).subtract(VSP).subtract((VMT).divide(ZAHL100)).subtract((VKAPA).divide(ZAHL100))).setScale(2, BigDecimal::ROUND_DOWN);
        if (ZVE.compareTo(BigDecimal::ZERO) == -1) {
            // If ZVE without them is negative, a fifth of the whole amount is taxed and the tax
            // multiplied by five. For example, ZVE −1000 with VMT/100 = 6000 gives 5000 / 5 = 1000
            // taxed, then ST × 5.
            ZVE = ZVE.add(VMT.divide(ZAHL100)).add(VKAPA.divide(ZAHL100)).divide(ZAHL5).setScale(2, BigDecimal::ROUND_DOWN);
            UPMLST();
            ST = (ST.multiply(ZAHL5)).setScale(0, BigDecimal::ROUND_DOWN);
        } else {
            UPMLST();
            STOVMT = ST;
            // Otherwise, one fifth of VMT + VKAPA is added. Dividing by 500 is /100 for euros and
            // /5, and the extra tax is multiplied by five on top of STOVMT.
            ZVE = (ZVE.add(((VMT.add(VKAPA)).divide(ZAHL500)))).setScale(2, BigDecimal::ROUND_DOWN);
            UPMLST();
            ST = (((ST.subtract(STOVMT)).multiply(ZAHL5)).add(STOVMT)).setScale(0, BigDecimal::ROUND_DOWN);
        }
    }
}

// PAP Seite 26
void Lohnsteuer2024Dezember::UPVKVLZZ()
{
    // Converts the insurance amount chosen by UPVKV into the per-period share through JW and
    // UPANTEIL.
    UPVKV();
    JW = VKV;
    UPANTEIL();
    VKVLZZ = ANTEIL1;
}

// PAP Seite 26
void Lohnsteuer2024Dezember::UPVKV()
{
    // For private insurance (PKV > 0), the larger of VSP2 and VSP3, in cents; otherwise 0. Both
    // values come from the latest UPEVP/MVSP run.
    if (PKV > 0) {
        if (VSP2.compareTo(VSP3) == 1) {
            VKV = VSP2.multiply(ZAHL100);
        } else {
            VKV = VSP3.multiply(ZAHL100);
        }
    } else {
        VKV = BigDecimal::ZERO;
    }
}

// PAP Seite 27
void Lohnsteuer2024Dezember::UPLSTLZZ()
{
    // JW is kept per pass in cents, so that MLST1224 can compare the two passes after both have
    // run.
    JW = LSTJAHR.multiply(ZAHL100);
    if (SCHLEIFZ == 1) {
        JWLSTA = JW;
    } else {
        JWLSTN = JW;
    }
    UPANTEIL();
    LSTLZZ = ANTEIL1;
}

// Ermittlung der Jahreslohnsteuer aus dem Einkommensteuertarif. PAP Seite 28
void Lohnsteuer2024Dezember::UPMLST()
{
    // ZVE below one euro taxes as zero. Otherwise X is ZVE divided by KZTAB and truncated to whole
    // euros, so the splitting halves the income.
    if (ZVE.compareTo(ZAHL1) == -1) {
        ZVE = BigDecimal::ZERO;
        X = BigDecimal::ZERO;
    } else {
        X = (ZVE.divide(BigDecimal::valueOf(KZTAB))).setScale(0, BigDecimal::ROUND_DOWN);
    }
    // Classes 1 to 4 use the tariff of the current pass directly; classes 5 and 6 go through
    // MST5_6.
    if (STKL < 5) {
        if (SCHLEIFZ == 1) {
            UPTAB24A();
        } else {
            UPTAB24N();
        }
    } else {
        MST5_6();
    }
}

// Vorsorgepauschale (§ 39b Absatz 2 Satz 5 Nummer 3 und Absatz 4 EStG) PAP Seite 29
void Lohnsteuer2024Dezember::UPEVP()
{
    if (KRV > 1) {
        VSP1 = BigDecimal::ZERO;
    } else {
        // The pension part is based on the wage capped at BBGRV, and that cap overwrites ZRE4VP.
        // VSP2 on the next line also uses the capped value.
        if (ZRE4VP.compareTo(BBGRV) == 1) {
            ZRE4VP = BBGRV;
        }
        VSP1 = (ZRE4VP.multiply(RVSATZAN)).setScale(2, BigDecimal::ROUND_DOWN);
    }
    // 12 % of the wage, at most 3000 in class 3 and 1900 otherwise. For example, ZRE4VP 20000
    // gives 2400, capped to 1900.
    VSP2 = (ZRE4VP.multiply(0.12_bd)).setScale(2, BigDecimal::ROUND_DOWN);
    if (STKL == 3) {
        VHB = 3000_bd;
    } else {
        VHB = 1900_bd;
    }
    if (VSP2.compareTo(VHB) == 1) {
        VSP2 = VHB;
    }
    // VSP is the larger of the rounded-up VSPN and the amount from MVSP.
    VSPN = (VSP1.add(VSP2)).setScale(0, BigDecimal::ROUND_UP);
    MVSP();
    if (VSPN.compareTo(VSP) == 1) {
        VSP = VSPN.setScale(2, BigDecimal::ROUND_DOWN);
    }
}

// Vorsorgepauschale (§39b Abs. 2 Satz 5 Nr 3 EStG) Vergleichsberechnung fuer Guenstigerpruefung, PAP
// Seite 30
void Lohnsteuer2024Dezember::MVSP()
{
    // Caps ZRE4VP again, now at the lower health-insurance ceiling BBGKVPV. It stays capped for
    // every later user until MRE4ABZ resets it.
    if (ZRE4VP.compareTo(BBGKVPV) == 1) {
        ZRE4VP = BBGKVPV;
    }
    if (PKV > 0) {
        if (STKL == 6) {
            VSP3 = BigDecimal::ZERO;
        } else {
            // PKPV is a monthly premium in cents, so ×12/100 gives annual euros. With PKV 2, the
            // employer's share at the statutory rates is subtracted.
            VSP3 = PKPV.multiply(ZAHL12).divide(ZAHL100);
            if (PKV == 2) {
                VSP3 = VSP3.subtract(ZRE4VP.multiply(KVSATZAG.add(PVSATZAG))).setScale(2, BigDecimal::ROUND_DOWN);
            }
        }
    } else {
        // Statutory insurance: the employee's health and care rates times the capped wage.
        VSP3 = ZRE4VP.multiply(KVSATZAN.add(PVSATZAN)).setScale(2, BigDecimal::ROUND_DOWN);
    }
    VSP = VSP3.add(VSP1).setScale(0, BigDecimal::ROUND_UP);
}

// Lohnsteuer fuer die Steuerklassen V und VI (§ 39b Abs. 2 Satz 7 EStG), PAP Seite 31
void Lohnsteuer2024Dezember::MST5_6()
{
    // Classes 5 and 6. Up to W1STKL5 the tax comes from UP5_6. Between W1STKL5 and W2STKL5, it is
    // the lower of that and the tax at W1STKL5 plus 42 % of the excess. Above W2STKL5, it is the
    // tax at W2STKL5 plus 42 % up to W3STKL5 and 45 % beyond.
    ZZX = X;
    if (ZZX.compareTo(W2STKL5) == 1) {
        ZX = W2STKL5;
        UP5_6();
        if (ZZX.compareTo(W3STKL5) == 1) {
            ST = (ST.add((W3STKL5.subtract(W2STKL5)).multiply(0.42_bd))).setScale(0, BigDecimal::ROUND_DOWN);
            ST = (ST.add((ZZX.subtract(W3STKL5)).multiply(0.45_bd))).setScale(0, BigDecimal::ROUND_DOWN);
        } else {
            ST = (ST.add((ZZX.subtract(W2STKL5)).multiply(0.42_bd))).setScale(0, BigDecimal::ROUND_DOWN);
        }
    } else {
        ZX = ZZX;
        UP5_6();
        if (ZZX.compareTo(W1STKL5) == 1) {
            VERGL = ST;
            ZX = W1STKL5;
            UP5_6();
            HOCH = (ST.add((ZZX.subtract(W1STKL5)).multiply(0.42_bd))).setScale(0, BigDecimal::ROUND_DOWN);
            if (HOCH.compareTo(VERGL) == -1) {
                ST = HOCH;
            } else {
                ST = VERGL;
            }
        }
    }
}

// Unterprogramm zur Lohnsteuer fuer die Steuerklassen V und VI (§ 39b Abs. 2 Satz 7 EStG), PAP Seite
// 32
void Lohnsteuer2024Dezember::UP5_6()
{
    // The tax is twice the difference between the tariff at 1.25 × ZX and at 0.75 × ZX, but at
    // least 14 % of ZX. UPTAB24A or UPTAB24N overwrite X and ST, so ST1 must be saved before the
    // second call.
    X = (ZX.multiply(1.25_bd)).setScale(2, BigDecimal::ROUND_DOWN);
    if (SCHLEIFZ == 1) {
        UPTAB24A();
    } else {
        UPTAB24N();
    }
    ST1 = ST;
    X = (ZX.multiply(0.75_bd)).setScale(2, BigDecimal::ROUND_DOWN);
    if (SCHLEIFZ == 1) {
        UPTAB24A();
    } else {
        UPTAB24N();
    }
    ST2 = ST;
    DIFF = (ST1.subtract(ST2)).multiply(ZAHL2);
    MIST = (ZX.multiply(0.14_bd)).setScale(0, BigDecimal::ROUND_DOWN);
    if (MIST.compareTo(DIFF) == 1) {
        ST = MIST;
    } else {
        ST = DIFF;
    }
}

// Solidaritaetszuschlag, PAP Seite 33
void Lohnsteuer2024Dezember::MSOLZ()
{
    // Scales the exemption limit in place by KZTAB. This is why MAIN resets SOLZFREI before the
    // second pass.
    SOLZFREI = (SOLZFREI.multiply(BigDecimal::valueOf(KZTAB)));
    if (JBMG.compareTo(SOLZFREI) == 1) {
        // The surcharge is 5.5 % of JBMG, but no more than 11.9 % of the amount above SOLZFREI.
        // For example, JBMG 20000 and SOLZFREI 18130 give min(1100, 222.53) = 222.53.
        SOLZJ = (JBMG.multiply(5.5_bd)).divide(ZAHL100).setScale(2, BigDecimal::ROUND_DOWN);
        SOLZMIN = (JBMG.subtract(SOLZFREI)).multiply(11.9_bd).divide(ZAHL100).setScale(2, BigDecimal::ROUND_DOWN);
        if (SOLZMIN.compareTo(SOLZJ) == -1) {
            SOLZJ = SOLZMIN;
        }
        JW = SOLZJ.multiply(ZAHL100).setScale(0, BigDecimal::ROUND_DOWN);
        if (SCHLEIFZ == 1) {
            JWSOLZA = JW;
        } else {
            JWSOLZN = JW;
        }
        UPANTEIL();
        SOLZLZZ = ANTEIL1;
    } else {
        SOLZLZZ = BigDecimal::ZERO;
    }
    // The church tax base is JBMG whenever R > 0, kept per pass in cents like the tax.
    if (R > 0) {
        JW = JBMG.multiply(ZAHL100);
        if (SCHLEIFZ == 1) {
            JWBKA = JW;
        } else {
            JWBKN = JW;
        }
        UPANTEIL();
        BK = ANTEIL1;
    } else {
        BK = BigDecimal::ZERO;
    }
}

// Differenzrechnung Dezember 2024, PAP Seite 34
void Lohnsteuer2024Dezember::MLST1224()
{
    // Applies only to pay periods shorter than a year. The amounts of Jan–Nov were taxed with the
    // old parameters, so the December amount is the new annual value less eleven times the excess
    // of the old over the new one. For example, JWLSTA 500000 and JWLSTN 480000 give 480000 − 11 ×
    // 20000 = 260000, and a monthly share of 21666 cents. A negative result gives 0.
    if (LZZ > 1) {
        JW = JWLSTN.subtract((11_bd).multiply(JWLSTA.subtract(JWLSTN)));
        if (JW.compareTo(BigDecimal::ZERO) < 0) {
            ANTEIL1 = BigDecimal::ZERO;
        } else {
            UPANTEIL();
        }
        LSTLZZ = ANTEIL1;
        JW = JWSOLZN.subtract((11_bd).multiply(JWSOLZA.subtract(JWSOLZN)));
        if (JW.compareTo(BigDecimal::ZERO) < 0) {
            ANTEIL1 = BigDecimal::ZERO;
        } else {
            UPANTEIL();
        }
        SOLZLZZ = ANTEIL1;
        JW = JWBKN.subtract((11_bd).multiply(JWBKA.subtract(JWBKN)));
        if (JW.compareTo(BigDecimal::ZERO) < 0) {
            ANTEIL1 = BigDecimal::ZERO;
        } else {
            UPANTEIL();
        }
        BK = ANTEIL1;
    }
}

// Anteil von Jahresbetraegen fuer einen LZZ (§ 39b Abs. 2 Satz 9 EStG), PAP Seite 35
void Lohnsteuer2024Dezember::UPANTEIL()
{
    // Shares of an annual cents amount, truncated to whole cents: the whole for LZZ 1, 1/12 for
    // LZZ 2, 7/360 for LZZ 3, and 1/360 otherwise. For example, JW 600000 with LZZ 2 gives 50000.
    if (LZZ == 1) {
        ANTEIL1 = JW;
    } else {
        if (LZZ == 2) {
            ANTEIL1 = JW.divide(ZAHL12, 0, BigDecimal::ROUND_DOWN);
        } else {
            if (LZZ == 3) {
                ANTEIL1 = (JW.multiply(ZAHL7)).divide(ZAHL360, 0, BigDecimal::ROUND_DOWN);
            } else {
                ANTEIL1 = JW.divide(ZAHL360, 0, BigDecimal::ROUND_DOWN);
            }
        }
    }
}

// Berechnung sonstiger Bezuege nach § 39b Abs. 3 Saetze 1 bis 8 EStG), PAP Seite 36
void Lohnsteuer2024Dezember::MSONST()
{
    // From here on, amounts are annual, so UPANTEIL returns JW unchanged. A ZMVB of 0 counts as
    // twelve pension months.
    LZZ = 1;
    if (ZMVB == 0) {
        ZMVB = 12;
    }
    if (SONSTB.compareTo(BigDecimal::ZERO) == 0 && MBV.compareTo(BigDecimal::ZERO) == 0) {
        VKVSONST = BigDecimal::ZERO;
        LSTSO = BigDecimal::ZERO;
        STS = BigDecimal::ZERO;
        SOLZS = BigDecimal::ZERO;
        BKS = BigDecimal::ZERO;
    } else {
        // MOSONST gives the annual tax without the other payments (LSTOSO). The VKV taken right
        // after it is the insurance amount without them.
        MOSONST();
        UPVKV();
        VKVSONST = VKV;
        // Annual wage and pension now include the other payment SONSTB and its pension part VBS.
        // STERBE is added as VBEZBSO for the allowance in MRE4.
        ZRE4J = ((JRE4.add(SONSTB)).divide(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
        ZVBEZJ = ((JVBEZ.add(VBS)).divide(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
        VBEZBSO = STERBE;
        MRE4SONST();
        MLSTJAHR();
        WVFRBM = (ZVE.subtract(GFB)).multiply(ZAHL100).setScale(2, BigDecimal::ROUND_DOWN);
        if (WVFRBM.compareTo(BigDecimal::ZERO) == -1) {
            WVFRBM = BigDecimal::ZERO;
        }
        UPVKV();
        // The change in the insurance amount caused by the other payments.
        VKVSONST = VKV.subtract(VKVSONST);
        LSTSO = ST.multiply(ZAHL100);
        // The difference of the two annual taxes, times f, truncated to whole euros and kept in
        // cents. For example, 123456 gives 1234, which gives 123400.
        STS = LSTSO.subtract(LSTOSO).multiply(BigDecimal::valueOf(f)).divide(ZAHL100, 0, BigDecimal::ROUND_DOWN).multiply(ZAHL100);
        STSMIN();
    }
}

// PAP Seite 37
void Lohnsteuer2024Dezember::STSMIN()
{
    // A negative tax on other payments is never refunded on its own. With MBV set, it lowers the
    // current period's tax, surcharge and church tax base, each floored at zero.
    if (STS.compareTo(BigDecimal::ZERO) == -1) {
        if (MBV.compareTo(BigDecimal::ZERO) == 0) {
            // nothing to do
        } else {
            LSTLZZ = LSTLZZ.add(STS);
            if (LSTLZZ.compareTo(BigDecimal::ZERO) == -1) {
                LSTLZZ = BigDecimal::ZERO;
            }
            SOLZLZZ = SOLZLZZ.add(STS.multiply((5.5_bd).divide(ZAHL100))).setScale(0, BigDecimal::ROUND_DOWN);
            if (SOLZLZZ.compareTo(BigDecimal::ZERO) == -1) {
                SOLZLZZ = BigDecimal::ZERO;
            }
            BK = BK.add(STS);
            if (BK.compareTo(BigDecimal::ZERO) == -1) {
                BK = BigDecimal::ZERO;
            }
        }
        STS = BigDecimal::ZERO;
        SOLZS = BigDecimal::ZERO;
    } else {
        // MSOLZSTS is called only for a non-negative STS.
        MSOLZSTS();
    }
    if (R > 0) {
        BKS = STS;
    } else {
        BKS = BigDecimal::ZERO;
    }
}

// Berechnung des SolZ auf sonstige Bezüge, PAP Seite 38
void Lohnsteuer2024Dezember::MSOLZSTS()
{
    // The surcharge check uses ZVE, the income left by MLSTJAHR in MSONST, less the child
    // allowance KFB. That is the KFB set by the latest MZTABFBN call.
    if (ZKF.compareTo(BigDecimal::ZERO) == 1) {
        SOLZSZVE = ZVE.subtract(KFB);
    } else {
        SOLZSZVE = ZVE;
    }
    if (SOLZSZVE.compareTo(BigDecimal::ONE) == -1) {
        SOLZSZVE = BigDecimal::ZERO;
        X = BigDecimal::ZERO;
    } else {
        X = SOLZSZVE.divide(BigDecimal::valueOf(KZTAB), 0, BigDecimal::ROUND_DOWN);
    }
    if (STKL < 5) {
        // Always uses the December tariff. SCHLEIFZ is still 2 here, so MST5_6 does as well.
        UPTAB24N();
    } else {
        MST5_6();
    }
    SOLZSBMG = ST.multiply(BigDecimal::valueOf(f)).setScale(0, BigDecimal::ROUND_DOWN);
    // SOLZFREI has already been multiplied by KZTAB in the second MBERECH. If the base exceeds it,
    // the surcharge is 5.5 % of STS, truncated to cents.
    if (SOLZSBMG.compareTo(SOLZFREI) == 1) {
        SOLZS = STS.multiply(5.5_bd).divide(ZAHL100, 0, BigDecimal::ROUND_DOWN);
    } else {
        SOLZS = BigDecimal::ZERO;
    }
}

// Berechnung der Verguetung fuer mehrjaehrige Taetigkeit nach § 39b Abs. 3 Satz 9 und 10 EStG), PAP
// Seite 39
void Lohnsteuer2024Dezember::MVMT()
{
    // Negative VKAPA counts as 0 here, and also in the MLSTJAHR calls below.
    if (VKAPA.compareTo(BigDecimal::ZERO) == -1) {
        VKAPA = BigDecimal::ZERO;
    }
    if ((VMT.add(VKAPA)).compareTo(BigDecimal::ZERO) == 1) {
        // LST1 is the annual tax without VMT. It is LSTSO from MSONST if that was computed;
        // otherwise MOSONST computes it now.
        if (LSTSO.compareTo(BigDecimal::ZERO) == 0) {
            MOSONST();
            LST1 = LSTOSO;
        } else {
            LST1 = LSTSO;
        }
        VBEZBSO = STERBE.add(VKAPA);
        // LST3 is the full tax on all payments including VMT and VKAPA (KENNVMT 2). LST2 is the
        // tax with VMT under the one-fifth rule (KENNVMT 1). MRE4ABZ in between resets ZRE4VP
        // before the entitlements are subtracted.
        ZRE4J = ((JRE4.add(SONSTB).add(VMT).add(VKAPA)).divide(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
        ZVBEZJ = ((JVBEZ.add(VBS).add(VKAPA)).divide(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
        KENNVMT = 2;
        MRE4SONST();
        MLSTJAHR();
        LST3 = ST.multiply(ZAHL100);
        MRE4ABZ();
        ZRE4VP = ZRE4VP.subtract(JRE4ENT.divide(ZAHL100)).subtract(SONSTENT.divide(ZAHL100));
        KENNVMT = 1;
        MLSTJAHR();
        LST2 = ST.multiply(ZAHL100);
        // STV is the smaller of the two extra taxes over LST1, floored at 0. Otherwise it is
        // scaled by f and truncated to whole euros in cents, as STS is.
        STV = LST2.subtract(LST1);
        LST3 = LST3.subtract(LST1);
        if (LST3.compareTo(STV) == -1) {
            STV = LST3;
        }
        if (STV.compareTo(BigDecimal::ZERO) == -1) {
            STV = BigDecimal::ZERO;
        } else {
            STV = STV.multiply(BigDecimal::valueOf(f)).divide(ZAHL100, 0, BigDecimal::ROUND_DOWN).multiply(ZAHL100);
        }
        // The surcharge base adds STV in euros to JBMG from the current-pay computation.
        SOLZVBMG = STV.divide(ZAHL100, 0, BigDecimal::ROUND_DOWN).add(JBMG);
        if (SOLZVBMG.compareTo(SOLZFREI) == 1) {
            SOLZV = STV.multiply(5.5_bd).divide(ZAHL100, 0, BigDecimal::ROUND_DOWN);
        } else {
            SOLZV = BigDecimal::ZERO;
        }
        if (R > 0) {
            BKV = STV;
        } else {
            BKV = BigDecimal::ZERO;
        }
    } else {
        STV = BigDecimal::ZERO;
        SOLZV = BigDecimal::ZERO;
        BKV = BigDecimal::ZERO;
    }
}

// Sonderberechnung ohne sonstige Bezüge für Berechnung bei sonstigen Bezügen oder Vergütung für
// mehrjährige Tätigkeit, PAP Seite 40
void Lohnsteuer2024Dezember::MOSONST()
{
    // Tax on the annual pay without the other payments, always with the December allowances
    // (MZTABFBN). It leaves LSTOSO and VFRBS1, which MRE4SONST reads afterwards.
    ZRE4J = (JRE4.divide(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
    ZVBEZJ = (JVBEZ.divide(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
    JLFREIB = JFREIB.divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
    JLHINZU = JHINZU.divide(ZAHL100, 2, BigDecimal::ROUND_DOWN);
    MRE4();
    MRE4ABZ();
    ZRE4VP = ZRE4VP.subtract(JRE4ENT.divide(ZAHL100));
    MZTABFBN();
    // VFRBS1 is in cents; MRE4SONST subtracts it to get VFRBS2.
    VFRBS1 = ((ANP.add(FVB.add(FVBZ))).multiply(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
    MLSTJAHR();
    WVFRBO = ((ZVE.subtract(GFB)).multiply(ZAHL100)).setScale(2, BigDecimal::ROUND_DOWN);
    if (WVFRBO.compareTo(BigDecimal::ZERO) == -1) {
        WVFRBO = BigDecimal::ZERO;
    }
    LSTOSO = ST.multiply(ZAHL100);
}

// Sonderberechnung mit sonstige Bezüge für Berechnung bei sonstigen Bezügen oder Vergütung für
// mehrjährige Tätigkeit, PAP Seite 41
void Lohnsteuer2024Dezember::MRE4SONST()
{
    MRE4();
    // FVBSO replaces FVB before MRE4ABZ, so that ZRE4 and ZVBEZ take the allowance that includes
    // the other payments.
    FVB = FVBSO;
    MRE4ABZ();
    // MBV adds to the wage base of the Vorsorgepauschale, and the entitlements JRE4ENT and
    // SONSTENT are subtracted from it.
    ZRE4VP = ZRE4VP.add(MBV.divide(ZAHL100)).subtract(JRE4ENT.divide(ZAHL100)).subtract(SONSTENT.divide(ZAHL100));
    FVBZ = FVBZSO;
    MZTABFBN();
    // The extra allowances of the other payments in cents. The result depends on VFRBS1, which
    // MOSONST set earlier.
    VFRBS2 = ((((ANP.add(FVB).add(FVBZ))).multiply(ZAHL100))).subtract(VFRBS1);
}

// Tarifliche Einkommensteuer §32a EStG vor Gesetzesänderung, PAP Seite 42
void Lohnsteuer2024Dezember::UPTAB24A()
{
    // The same steps in whole numbers (see PapTarif.h); the steps below where X has more decimals.
    if (pap::tarifGanzzahlig(tarif2024A, X, GFB, KZTAB, Y, RW, ST))
        return;
    // X below GFB + 1 taxes as 0. The zones follow: progression from GFB, from 17005, the 42 %
    // zone, and the 45 % zone. For example, X 15000 with GFB 11604 gives Y 0.3396 and RW
    // 1713.444008, so ST is 581.
    if (X.compareTo(GFB.add(ZAHL1)) == -1) {
        ST = BigDecimal::ZERO;
    } else {
        if (X.compareTo(17006_bd) == -1) {
            Y = (X.subtract(GFB)).divide(ZAHL10000, 6, BigDecimal::ROUND_DOWN);
            RW = Y.multiply(922.98_bd);
            RW = RW.add(1400_bd);
            ST = (RW.multiply(Y)).setScale(0, BigDecimal::ROUND_DOWN);
        } else {
            if (X.compareTo(66761_bd) == -1) {
                Y = (X.subtract(17005_bd)).divide(ZAHL10000, 6, BigDecimal::ROUND_DOWN);
                RW = Y.multiply(181.19_bd);
                RW = RW.add(2397_bd);
                RW = RW.multiply(Y);
                ST = (RW.add(1025.38_bd)).setScale(0, BigDecimal::ROUND_DOWN);
            } else {
                if (X.compareTo(277826_bd) == -1) {
                    ST = ((X.multiply(0.42_bd)).subtract(10602.13_bd)).setScale(0, BigDecimal::ROUND_DOWN);
                } else {
                    ST = ((X.multiply(0.45_bd)).subtract(18936.88_bd)).setScale(0, BigDecimal::ROUND_DOWN);
                }
            }
        }
    }
    // With KZTAB 2, the tax on half the income is doubled.
    ST = ST.multiply(BigDecimal::valueOf(KZTAB));
}

// Tarifliche Einkommensteuer (§ 32a EStG) nach Gesetz zur steuerlichen Freistellung des
// Existenzminimums 2024, PAP Seite 43
void Lohnsteuer2024Dezember::UPTAB24N()
{
    // The same steps in whole numbers (see PapTarif.h); the steps below where X has more decimals.
    if (pap::tarifGanzzahlig(tarif2024N, X, GFB, KZTAB, Y, RW, ST))
        return;
    // Same zones as UPTAB24A, with 954.8 in place of 922.98 in the first zone and with the
    // December constants 991.21, 10636.31 and 18971.06. GFB is whatever was set last, which is
    // 11784 from MAIN's second pass on.
    if (X.compareTo(GFB.add(ZAHL1)) == -1) {
        ST = BigDecimal::ZERO;
    } else {
        if (X.compareTo(17006_bd) == -1) {
            Y = (X.subtract(GFB)).divide(ZAHL10000, 6, BigDecimal::ROUND_DOWN);
            RW = Y.multiply(954.8_bd);
            RW = RW.add(1400_bd);
            ST = (RW.multiply(Y)).setScale(0, BigDecimal::ROUND_DOWN);
        } else {
            if (X.compareTo(66761_bd) == -1) {
                Y = (X.subtract(17005_bd)).divide(ZAHL10000, 6, BigDecimal::ROUND_DOWN);
                RW = Y.multiply(181.19_bd);
                RW = RW.add(2397_bd);
                RW = RW.multiply(Y);
                ST = (RW.add(991.21_bd)).setScale(0, BigDecimal::ROUND_DOWN);
            } else {
                if (X.compareTo(277826_bd) == -1) {
                    ST = ((X.multiply(0.42_bd)).subtract(10636.31_bd)).setScale(0, BigDecimal::ROUND_DOWN);
                } else {
                    ST = ((X.multiply(0.45_bd)).subtract(18971.06_bd)).setScale(0, BigDecimal::ROUND_DOWN);
                }
            }
        }
    }
    ST = ST.multiply(BigDecimal::valueOf(KZTAB));
}

} // namespace

void Lohnsteuer2024DezemberBerechnen(LohnsteuerDaten& Daten)
{
    // A new object for each call, so nothing carries over from an earlier computation. The inputs
    // are copied in, MAIN runs every step, and the results are copied back into Daten.
    Lohnsteuer2024Dezember ablauf;
    pap::eingabenUebernehmen(ablauf, Daten);
    ablauf.MAIN();
    pap::gelesenesZurueckgeben(ablauf, Daten);
}

} // namespace lohnsteuer
