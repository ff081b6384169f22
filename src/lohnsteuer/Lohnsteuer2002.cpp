// Wage tax 2002 and 2003, after the official flow chart of these years (one tariff for both). The
// first euro years: money amounts of the pay period in cent, yearly work amounts in euro with cents
// as decimals; the yearly wage is still placed on the 36-euro steps of the printed tables.
//
// The arithmetic is that of the original: sums of amounts are exact Currency arithmetic, products
// and quotients with decimal constants are doubles, and every rounding goes through Runden. The
// steps bear the names of the sections of the chart and work on the record's fields; the record
// names the table-step work values ZRE4Stufe (ZRE4U of the chart), ZRE4VPStufe (ZRE4O), Stufenwert
// (TABW), RE4LZZV (RE4VPLZZ), LStLZZMitSonstigem (LSTLZZSO) and TW (RW).
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/LohnsteuerJahre.h"

namespace lohnsteuer {

namespace {

Currency c(std::int64_t n) { return Currency::ausGanzzahl(n); }
double d(Currency a) { return a.alsDouble(); }
// A double product added to an amount is first taken to four decimals.
Currency cur(double x) { return Currency::ausDouble(x); }

struct Lohnsteuer2002 {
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

    // Yearly wage in euro and its steps of the wage-tax tables
    void MRE4()
    {
        jahresbetrag(D.RE4LZZ, D.ZRE4);
        jahresbetrag(D.RE4LZZV, D.ZRE4VP);
        if (D.ZRE4 < Currency())
            D.ZRE4 = Currency();
        D.Stufenwert = D.ZRE4;
        Tabellenstufe();
        D.ZRE4Stufe = D.Stufenwert;
        D.Stufenwert = D.ZRE4VP;
        Tabellenstufe();
        D.ZRE4VPStufe = D.Stufenwert + c(35);
    }

    // The 36-euro steps of the printed tables
    void Tabellenstufe() { D.Stufenwert = Runden(d(D.Stufenwert) / 36, 0, Abschneiden) * 36; }

    // Allowances built into the tariff
    void MZTABFB()
    {
        D.KZTAB = 1;
        switch (D.STKL) {
        case 1:
            D.ANP = c(1044);
            D.SAP = c(36);
            D.KFB = D.ZKF * 5808;
            break;
        case 2:
            D.EFA = c(2340);
            D.ANP = c(1044);
            D.SAP = c(36);
            D.KFB = D.ZKF * 5808;
            break;
        case 3:
            D.KZTAB = 2;
            D.ANP = c(1044);
            D.SAP = c(72);
            D.KFB = D.ZKF * 5808;
            break;
        case 4:
            D.ANP = c(1044);
            D.SAP = c(36);
            D.KFB = D.ZKF * 2904;
            break;
        case 5:
            D.ANP = c(1044);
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
        D.ZVE = D.ZRE4Stufe - D.ZTABFB - D.VSP;
        if (D.ZVE < c(36)) {
            D.ZVE = Currency();
            D.X = Currency();
        } else {
            D.Stufenwert = Runden(d(D.ZVE) / D.KZTAB, 0, Abschneiden);
            Tabellenstufe();
            D.X = D.Stufenwert + c(18); // the middle of the table step
        }
        if (D.STKL < 5)
            UPTAB02();
        else
            MST5_6();
    }

    // Vorsorgepauschale
    void UPEVP()
    {
        D.VSPO = Runden(d(D.ZRE4VPStufe) * 0.2, 2);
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
        D.Stufenwert = D.VSP;
        Tabellenstufe();
        D.VSP = D.Stufenwert;
    }

    void UMVSP()
    {
        D.VSPVOR = Runden(D.VSPVOR - cur(d(D.ZRE4VPStufe) * 0.16), 2);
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
    }

    // Income-tax tariff 2002 and 2003
    void UPTAB02()
    {
        if (D.X < c(7236)) {
            D.ST = Currency();
        } else if (D.X < c(9252)) {
            D.Y = RundenDouble(d(D.X - c(7200)) / 10000, 5);
            D.TW = RundenDouble(D.Y * 768.85, 3, Abschneiden);
            D.TW = D.TW + 1990;
            D.ST = Runden(D.TW * D.Y, 0, Ab);
        } else if (D.X < c(55008)) {
            D.Y = RundenDouble(d(D.X - c(9216)) / 10000, 5);
            D.TW = RundenDouble(D.Y * 278.65, 3, Abschneiden);
            D.TW = D.TW + 2300;
            D.TW = RundenDouble(D.TW * D.Y, 3, Abschneiden);
            D.ST = Runden(D.TW + 432, 0, Ab);
        } else {
            D.ST = Runden(d(D.X) * 0.485 - 9872, 0, Ab);
        }
        D.ST = D.ST * D.KZTAB;
    }

    // Tax classes V and VI
    void MST5_6()
    {
        D.ZZX = D.X;
        if (D.ZZX > c(27306)) {
            D.ZX = c(27306);
            UP5_6();
            D.ST = Runden(D.ST + cur(d(D.ZZX - c(27306)) * 0.485), 0, Ab);
        } else {
            D.ZX = D.ZZX;
            UP5_6();
            if (D.ZZX > c(8946)) {
                const Currency VERGL = D.ST;
                D.ZX = c(8946);
                UP5_6();
                const Currency HOCH = Runden(D.ST + cur(d(D.ZZX - c(8946)) * 0.485), 0, Ab);
                if (HOCH < VERGL)
                    D.ST = HOCH;
                else
                    D.ST = VERGL;
            }
        }
    }

    void UP5_6()
    {
        D.X = Runden(d(D.ZX) * 1.25, 1);
        UPTAB02();
        D.ST1 = D.ST;
        D.X = Runden(d(D.ZX) * 0.75, 1);
        UPTAB02();
        D.ST2 = D.ST;
        D.DIFF = (D.ST1 - D.ST2) * 2;
        D.MIST = Runden(d(D.ZX) * 0.199, 0, Ab);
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

    // The yearly tax of the record's wage, for the other payment
    void Vollauf()
    {
        MRE4LZZ();
        MRE4();
        MZTABFB();
        MLSTJAHR();
        D.LSTJAHR = D.ST;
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
        if (D.SONSTB > c(15000)) {
            // Taxed with the yearly wage.
            D.LZZ = 1;
            D.VBEZ = D.JVBEZ;
            D.Freibetrag = D.JFREIB;
            D.Hinzurechnungsbetrag = D.JHINZU;
            D.RE4 = D.JRE4;
            Vollauf();
            D.LST1 = D.LSTJAHR * 100;
            D.VBEZ = D.JVBEZ + D.VBS;
            D.RE4 = D.JRE4 + D.SONSTB;
            Vollauf();
            D.LST2 = D.LSTJAHR * 100;
            D.STS = D.LST2 - D.LST1;
        } else {
            // Up to 150 euro: added to the wage of the pay period.
            D.RE4 = D.RE4 + D.SONSTB;
            D.VBEZ = D.VBEZ + D.VBS;
            Vollauf();
            D.JW = D.LSTJAHR * 100;
            UPANTEIL();
            D.LStLZZMitSonstigem = D.ANTEIL1;
            D.STS = D.LStLZZMitSonstigem - D.LSTLZZ;
        }
        // In whole cents, as every other amount of the pay period.
        D.SOLZS = Runden(d(D.STS) * 5.5 / 100, 0, Ab);
        if (D.R > 0)
            D.BKS = D.STS;
        else
            D.BKS = Currency();
    }
};

} // namespace

void Lohnsteuer2002Berechnen(LohnsteuerDaten& Daten)
{
    Lohnsteuer2002{Daten}.MAIN();
}

} // namespace lohnsteuer
