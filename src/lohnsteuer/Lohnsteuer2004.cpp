// Wage tax 2004, after the official flow chart of that year: money amounts of the pay period in
// cent, yearly work amounts in euro with cents as decimals; no more steps of printed tables.
//
// The arithmetic is that of the original: sums of amounts are exact Currency arithmetic, products
// and quotients with decimal constants are doubles, and every rounding goes through Runden. The
// steps bear the names of the sections of the chart and work on the record's fields; the record
// names RE4VPLZZ of the chart RE4LZZV and RW TW.
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/LohnsteuerJahre.h"

namespace lohnsteuer {

namespace {

Currency c(std::int64_t n) { return Currency::ausGanzzahl(n); }
double d(Currency a) { return a.alsDouble(); }
// A double product added to an amount is first taken to four decimals.
Currency cur(double x) { return Currency::ausDouble(x); }

struct Lohnsteuer2004 {
    LohnsteuerDaten& D;

    void MAIN()
    {
        MRE4LZZ();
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

    // Pension allowance, relief for age, allowance and addition of the tax card (cent)
    void MRE4LZZ()
    {
        if (D.VBEZ == Currency()) {
            D.FVB = Currency();
        } else {
            D.FVB = Runden(d(D.VBEZ) * 0.4, 0, Auf);
            D.JW = c(307200);
            UPANTEIL();
            if (D.FVB > D.ANTEIL2)
                D.FVB = D.ANTEIL2;
        }
        if (D.ALTER1 == 0) {
            D.ALTE = Currency();
        } else {
            D.BMG = D.RE4 - D.VBEZ;
            D.ALTE = Runden(d(D.BMG) * 0.4, 0, Auf);
            D.JW = c(190800);
            UPANTEIL();
            if (D.ALTE > D.ANTEIL2)
                D.ALTE = D.ANTEIL2;
        }
        D.RE4LZZ = D.RE4 - D.FVB - D.ALTE - D.Freibetrag + D.Hinzurechnungsbetrag;
        D.RE4LZZV = D.RE4 - D.FVB - D.ALTE;
    }

    // A yearly amount in euro from an amount of the pay period in cent
    // (no yearly amount for an LZZ outside 1 to 4: the field keeps its value)
    void jahresbetrag(Currency a, Currency& ziel) const
    {
        switch (D.LZZ) {
        case 1: ziel = Runden(d(a) / 100, 2); break;
        case 2: ziel = Runden(d(a + cur(0.67)) * 0.12, 2, Ab); break;
        case 3: ziel = Runden(d(a + cur(0.89)) * 3.6 / 7, 2, Ab); break;
        case 4: ziel = Runden(d(a + cur(0.56)) * 3.6, 2, Ab); break;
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
        D.KZTAB = 1;
        switch (D.STKL) {
        case 1:
            D.ANP = c(920);
            D.SAP = c(36);
            D.KFB = D.ZKF * 5808;
            break;
        case 2:
            D.EFA = c(1308);
            D.ANP = c(920);
            D.SAP = c(36);
            D.KFB = D.ZKF * 5808;
            break;
        case 3:
            D.KZTAB = 2;
            D.ANP = c(920);
            D.SAP = c(72);
            D.KFB = D.ZKF * 5808;
            break;
        case 4:
            D.ANP = c(920);
            D.SAP = c(36);
            D.KFB = D.ZKF * 2904;
            break;
        case 5:
            D.ANP = c(920);
            D.KFB = Currency();
            break;
        case 6:
            D.KFB = Currency();
            break;
        default: break;
        }
        D.ZTABFB = D.EFA + D.ANP + D.SAP;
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
            UPTAB04();
        else
            MST5_6();
    }

    // Vorsorgepauschale
    void UPEVP()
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
                D.VSP = D.VSPO;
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
        // Only the full Vorsorgepauschale loses its cents; the shortened one keeps them.
        D.VSP = Runden(D.VSP, 0, Ab);
    }

    // Income-tax tariff 2004
    void UPTAB04()
    {
        if (D.X < c(7665)) {
            D.ST = Currency();
        } else if (D.X < c(12740)) {
            D.Y = RundenDouble(d(D.X - c(7664)) / 10000, 6);
            D.TW = D.Y * 793.10;
            D.TW = D.TW + 1600;
            D.ST = Runden(D.TW * D.Y, 0, Ab);
        } else if (D.X < c(52152)) {
            D.Y = RundenDouble(d(D.X - c(12739)) / 10000, 6);
            D.TW = D.Y * 265.78;
            D.TW = D.TW + 2405;
            D.TW = D.TW * D.Y;
            D.ST = Runden(D.TW + 1016, 0, Ab);
        } else {
            D.ST = Runden(d(D.X) * 0.45 - 8845, 0, Ab);
        }
        D.ST = D.ST * D.KZTAB;
    }

    // Tax classes V and VI
    void MST5_6()
    {
        D.ZZX = D.X;
        if (D.ZZX > c(26072)) {
            D.ZX = c(26072);
            UP5_6();
            D.ST = Runden(D.ST + cur(d(D.ZZX - c(26072)) * 0.45), 0, Ab);
        } else {
            D.ZX = D.ZZX;
            UP5_6();
            if (D.ZZX > c(9228)) {
                const Currency VERGL = D.ST;
                D.ZX = c(9228);
                UP5_6();
                const Currency HOCH = Runden(D.ST + cur(d(D.ZZX - c(9228)) * 0.45), 0, Ab);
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
        UPTAB04();
        D.ST1 = D.ST;
        D.X = Runden(d(D.ZX) * 0.75, 2);
        UPTAB04();
        D.ST2 = D.ST;
        D.DIFF = (D.ST1 - D.ST2) * 2;
        D.MIST = Runden(d(D.ZX) * 0.16, 0, Ab);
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

    // Other payment (cent): any amount, however small, is taxed with the yearly wage.
    void MSONST()
    {
        if (D.SONSTB == Currency()) {
            D.STS = Currency();
            D.SOLZS = Currency();
            D.BKS = Currency();
            return;
        }
        D.LZZ = 1;
        D.VBEZ = D.JVBEZ;
        D.Freibetrag = D.JFREIB;
        D.Hinzurechnungsbetrag = D.JHINZU;
        D.RE4 = D.JRE4;
        MRE4LZZ();
        MRE4();
        MZTABFB();
        MLSTJAHR();
        D.LST1 = D.ST * 100;
        D.VBEZ = D.JVBEZ + D.VBS;
        D.RE4 = D.JRE4 + D.SONSTB;
        // MZTABFB is not repeated: the allowances of the first pass stand.
        MRE4LZZ();
        MRE4();
        MLSTJAHR();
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

void Lohnsteuer2004Berechnen(LohnsteuerDaten& Daten)
{
    Lohnsteuer2004{Daten}.MAIN();
}

} // namespace lohnsteuer
