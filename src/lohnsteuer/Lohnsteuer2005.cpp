// Wage tax 2005, after the official flow chart of that year: money amounts of the pay period in
// cent, yearly work amounts in euro. New in this year: the minimum Vorsorgepauschale (VSPN)
// compared with the one by the earlier rules, the supplement to the pension allowance (FVBZ) and
// the pension allowance from the monthly pension (VBEZM, ZMVB, VBEZS).
//
// The arithmetic is that of the original: sums of amounts are exact Currency arithmetic, products
// and quotients with decimal constants are doubles, and every rounding goes through Runden or
// GanzRunden. The steps bear the names of the sections of the chart and work on the record's
// fields; the record names RE4VPLZZ of the chart RE4LZZV and RW TW.
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/LohnsteuerJahre.h"

namespace lohnsteuer {

namespace {

Currency c(std::int64_t n) { return Currency::ausGanzzahl(n); }
double d(Currency a) { return a.alsDouble(); }
// A double product added to an amount is first taken to four decimals.
Currency cur(double x) { return Currency::ausDouble(x); }

constexpr bool Auf_ = false; // GanzRunden: up
constexpr bool Ab_ = true;   // GanzRunden: down

struct Lohnsteuer2005 {
    LohnsteuerDaten& D;

    void MAIN()
    {
        MRE4LZZ();
        D.RE4LZZ = D.RE4 - D.FVB - D.ALTE - D.Freibetrag + D.Hinzurechnungsbetrag;
        D.RE4LZZV = D.RE4 - D.FVB - D.ALTE;
        MRE4();
        MZTABFB();
        MLSTJAHR();
        D.LSTJAHR = D.ST;
        D.JW = D.LSTJAHR * 100;
        UPANTEIL();
        D.LSTLZZ = D.ANTEIL1;
        if (D.ZKF > Currency()) {
            D.ZTABFB = D.ZTABFB + D.KFB;
            MLSTJAHR();
            D.JBMG = D.ST;
        } else {
            D.JBMG = D.LSTJAHR;
        }
        MSOLZ();
        MSONST();
    }

    // Pension allowance and relief for age (cent)
    void MRE4LZZ()
    {
        if (D.VBEZ == Currency()) {
            D.FVB = Currency();
            D.FVBZ = Currency();
        } else {
            const auto monate = D.ZMVB.roh() / Currency::Skala;
            if (D.LZZ == 1) {
                D.VBEZB = D.VBEZM * monate + D.VBEZS;
                D.FVBZ = c(75) * monate;
            } else {
                D.VBEZB = D.VBEZM * 12 + D.VBEZS;
                D.FVBZ = c(900);
            }
            D.FVB = GanzRunden(d(D.VBEZB) * 0.4, Auf_);
            if (D.FVB > c(300000))
                D.FVB = c(300000);
            D.JW = D.FVB;
            UPANTEIL();
            D.FVB = D.ANTEIL2;
        }
        if (D.ALTER1 == 0) {
            D.ALTE = Currency();
        } else {
            D.BMG = D.RE4 - D.VBEZ;
            D.ALTE = GanzRunden(d(D.BMG) * 0.4, Auf_);
            D.JW = c(190000);
            UPANTEIL();
            if (D.ALTE > D.ANTEIL2)
                D.ALTE = D.ANTEIL2;
        }
    }

    // A yearly amount in whole euro from an amount of the pay period in cent
    // (no yearly amount for an LZZ outside 1 to 4: the field keeps its value)
    void jahresbetrag(Currency a, Currency& ziel) const
    {
        switch (D.LZZ) {
        case 1: ziel = GanzRunden(d(a) / 100, Ab_); break;
        case 2: ziel = GanzRunden(d(a + cur(0.67)) * 0.12, Ab_); break;
        case 3: ziel = GanzRunden(d(a + cur(0.89)) * 3.6 / 7, Ab_); break;
        case 4: ziel = GanzRunden(d(a + cur(0.56)) * 3.6, Ab_); break;
        default: break;
        }
    }

    // Yearly wage in euro
    void MRE4()
    {
        jahresbetrag(D.RE4LZZ, D.ZRE4);
        jahresbetrag(D.RE4LZZV, D.ZRE4VP);
        if (D.ZRE4 < Currency())
            D.ZRE4 = Currency();
    }

    // Allowances built into the tariff
    void MZTABFB()
    {
        D.ANP = Currency();
        if (D.STKL < 6) {
            if (D.VBEZ > Currency())
                D.ANP = c(102);
            if (D.RE4 > D.VBEZ)
                D.ANP = D.ANP + c(920);
        }
        D.KZTAB = 1;
        switch (D.STKL) {
        case 1:
            D.SAP = c(36);
            D.KFB = D.ZKF * 5808;
            break;
        case 2:
            D.EFA = c(1308);
            D.SAP = c(36);
            D.KFB = D.ZKF * 5808;
            break;
        case 3:
            D.KZTAB = 2;
            D.SAP = c(72);
            D.KFB = D.ZKF * 5808;
            break;
        case 4:
            D.SAP = c(36);
            D.KFB = D.ZKF * 2904;
            break;
        default:
            D.KFB = Currency();
            break;
        }
        D.ZTABFB = D.EFA + D.ANP + D.SAP + D.FVBZ;
    }

    // Yearly tax on the wage
    void MLSTJAHR()
    {
        if (D.STKL < 5)
            UPEVP();
        else
            D.VSP = Currency();
        D.ZVE = D.ZRE4 - D.ZTABFB - D.VSP;
        if (D.ZVE < c(1)) {
            D.ZVE = Currency();
            D.X = Currency();
        } else {
            D.X = Runden(d(D.ZVE) / D.KZTAB, 2);
        }
        if (D.STKL < 5)
            UPTAB05();
        else
            MST5_6();
    }

    // Vorsorgepauschale: the larger of the minimum lump sum and the amount by the earlier rules
    void UPEVP()
    {
        if (D.GekuerzteVorsorgepauschale != 0) {
            D.VSP1 = Currency();
        } else {
            if (D.ZRE4VP > c(62400))
                D.ZRE4VP = c(62400);
            D.VSP1 = Runden(d(D.ZRE4VP) * 0.20, 2);
            D.VSP1 = Runden(d(D.VSP1) * 0.0975, 2);
        }
        D.VSP2 = Runden(d(D.ZRE4VP) * 0.11, 2);
        D.VHB = c(1500) * D.KZTAB;
        if (D.VSP2 > D.VHB)
            D.VSP2 = D.VHB;
        D.VSPN = GanzRunden(D.VSP1 + D.VSP2, Auf_);
        MVSP();
        if (D.VSPN > D.VSP)
            D.VSP = D.VSPN;
    }

    // Vorsorgepauschale by the earlier rules
    void MVSP()
    {
        D.VSPO = Runden(d(D.ZRE4VP) * 0.2, 2);
        D.VSPVOR = c(3068) * D.KZTAB;
        D.VSPMAX1 = c(1334) * D.KZTAB;
        D.VSPMAX2 = c(667) * D.KZTAB;
        D.VSPKURZ = c(1134) * D.KZTAB;
        if (D.GekuerzteVorsorgepauschale != 0) {
            if (D.VSPO > D.VSPKURZ)
                D.VSP = D.VSPKURZ;
            else
                D.VSP = GanzRunden(D.VSPO, Auf_);
        } else {
            UMVSP();
        }
    }

    void UMVSP()
    {
        D.VSPVOR = Runden(D.VSPVOR - cur(d(D.ZRE4VP) * 0.16), 2);
        if (D.VSPVOR < Currency())
            D.VSPVOR = Currency();
        if (D.VSPO > D.VSPVOR) {
            D.VSP = D.VSPVOR;
            D.VSPREST = D.VSPO - D.VSPVOR;
            if (D.VSPREST > D.VSPMAX1) {
                D.VSP = D.VSP + D.VSPMAX1;
                D.VSPREST = Runden(d(D.VSPREST - D.VSPMAX1) / 2, 2, Auf);
                if (D.VSPREST > D.VSPMAX2)
                    D.VSP = D.VSP + D.VSPMAX2;
                else
                    D.VSP = D.VSP + D.VSPREST;
            } else {
                D.VSP = D.VSP + D.VSPREST;
            }
        } else {
            D.VSP = D.VSPO;
        }
        D.VSP = GanzRunden(D.VSP, Auf_);
    }

    // Income-tax tariff 2005
    void UPTAB05()
    {
        if (D.X < c(7665)) {
            D.ST = Currency();
        } else if (D.X < c(12740)) {
            D.Y = RundenDouble(d(D.X - c(7664)) / 10000, 6);
            D.TW = D.Y * 883.74;
            D.TW = D.TW + 1500;
            D.ST = Runden(D.TW * D.Y, 0, Ab);
        } else if (D.X < c(52152)) {
            D.Y = RundenDouble(d(D.X - c(12739)) / 10000, 6);
            D.TW = D.Y * 228.74;
            D.TW = D.TW + 2397;
            D.TW = D.TW * D.Y;
            D.ST = GanzRunden(D.TW + 989, Ab_);
        } else {
            D.ST = Runden(d(D.X) * 0.42 - 7914, 0, Ab);
        }
        D.ST = D.ST * D.KZTAB;
    }

    // Tax classes V and VI
    void MST5_6()
    {
        D.ZZX = D.X;
        if (D.ZZX > c(25812)) {
            D.ZX = c(25812);
            UP5_6();
            D.ST = Runden(D.ST + cur(d(D.ZZX - c(25812)) * 0.42), 0, Ab);
        } else {
            D.ZX = D.ZZX;
            UP5_6();
            if (D.ZZX > c(9144)) {
                const Currency VERGL = D.ST;
                D.ZX = c(9144);
                UP5_6();
                const Currency HOCH = Runden(D.ST + cur(d(D.ZZX - c(9144)) * 0.42), 0, Ab);
                if (HOCH < VERGL)
                    D.ST = HOCH;
                else
                    D.ST = VERGL;
            }
        }
    }

    void UP5_6()
    {
        D.X = Runden(d(D.ZX) * 1.25, 2);
        UPTAB05();
        D.ST1 = D.ST;
        D.X = Runden(d(D.ZX) * 0.75, 2);
        UPTAB05();
        D.ST2 = D.ST;
        D.DIFF = (D.ST1 - D.ST2) * 2;
        D.MIST = Runden(d(D.ZX) * 0.15, 0, Ab);
        if (D.MIST > D.DIFF)
            D.ST = D.MIST;
        else
            D.ST = D.DIFF;
    }

    // Solidarity surcharge and church-tax base
    void MSOLZ()
    {
        D.SOLZFREI = c(972) * D.KZTAB;
        if (D.JBMG > D.SOLZFREI) {
            D.SOLZJ = Runden(d(D.JBMG) * 5.5 / 100, 2, Ab);
            D.SOLZMIN = Runden(d(D.JBMG - D.SOLZFREI) * 20 / 100, 2);
            if (D.SOLZMIN < D.SOLZJ)
                D.SOLZJ = D.SOLZMIN;
            D.JW = D.SOLZJ * 100;
            UPANTEIL();
            D.SOLZLZZ = D.ANTEIL1;
        } else {
            D.SOLZLZZ = Currency();
        }
        if (D.R > 0) {
            D.JW = D.JBMG * 100;
            UPANTEIL();
            D.BK = D.ANTEIL1;
        } else {
            D.BK = Currency();
        }
    }

    // Share of the yearly amount JW for the pay period (cent)
    void UPANTEIL()
    {
        switch (D.LZZ) {
        case 1:
            D.ANTEIL1 = D.JW;
            D.ANTEIL2 = D.JW;
            break;
        case 2:
            D.ANTEIL1 = Runden(d(D.JW) / 12, 0, Ab);
            D.ANTEIL2 = Runden(d(D.JW) / 12, 0, Auf);
            break;
        case 3:
            D.ANTEIL1 = Runden(d(D.JW) * 7 / 360, 0, Ab);
            D.ANTEIL2 = Runden(d(D.JW) * 7 / 360, 0, Auf);
            break;
        case 4:
            D.ANTEIL1 = Runden(d(D.JW) / 360, 0, Ab);
            D.ANTEIL2 = Runden(d(D.JW) / 360, 0, Auf);
            break;
        default: break;
        }
    }

    // One yearly pass of the other-payment computation; the pass with the payment keeps the
    // allowances of the pass without it.
    void Jahreslauf(bool mitTabellenfreibetraegen)
    {
        MRE4LZZ();
        D.RE4LZZ = D.RE4 - D.FVB - D.ALTE - D.JFREIB + D.JHINZU;
        D.RE4LZZV = D.RE4 - D.FVB - D.ALTE;
        MRE4();
        if (mitTabellenfreibetraegen)
            MZTABFB();
        MLSTJAHR();
    }

    // Other payment (cent)
    void MSONST()
    {
        if (D.SONSTB == Currency()) {
            D.STS = Currency();
            D.SOLZS = Currency();
            D.BKS = Currency();
            return;
        }
        D.ANP = Currency();
        D.LZZ = 1;
        D.VBEZ = D.JVBEZ;
        D.RE4 = D.JRE4;
        Jahreslauf(true);
        D.LST1 = D.ST * 100;
        D.VBEZ = D.JVBEZ + D.VBS;
        D.RE4 = D.JRE4 + D.SONSTB;
        Jahreslauf(false);
        D.LST2 = D.ST * 100;
        D.STS = D.LST2 - D.LST1;
        // In whole cents, as every other amount of the pay period.
        D.SOLZS = Runden(d(D.STS) * 5.5 / 100, 0, Ab);
        if (D.R > 0)
            D.BKS = D.STS;
        else
            D.BKS = Currency();
    }
};

} // namespace

void Lohnsteuer2005Berechnen(LohnsteuerDaten& Daten)
{
    Lohnsteuer2005{Daten}.MAIN();
}

} // namespace lohnsteuer
