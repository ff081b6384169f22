// Wage tax 2000, after the official flow chart of that year. A DM year: the money amounts of the
// pay period are Pfennig, the yearly work amounts DM with Pfennig as decimals. When the period's
// amounts are in euro (EuroAktiv), the inputs are taken in cent and turned into Pfennig first, and
// the outputs are turned back into cent at the end.
//
// The arithmetic is that of the original: sums of amounts are exact Currency arithmetic, products
// and quotients with decimal constants are doubles, and every rounding goes through Runden. The
// steps bear the names of the sections of the chart and work on the record's fields; the record
// names the table-step work values ZRE4Stufe (ZRE4U of the chart), ZRE4VPStufe (ZRE4O), Stufenwert
// (TABW), ZTABFBZusatz (TABFB6) and TW (RW).
#include "lohnsteuer/FruehereJahre.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/LohnsteuerJahre.h"

namespace lohnsteuer {

namespace {

Currency c(std::int64_t n) { return Currency::ausGanzzahl(n); }
double d(Currency a) { return a.alsDouble(); }
// A double product added to an amount is first taken to four decimals.
Currency cur(double x) { return Currency::ausDouble(x); }

struct Lohnsteuer2000 {
    LohnsteuerDaten& D;

    void MAIN()
    {
        DMUmrechnungEin();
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
        DMUmrechnungAus();
    }

    // Cent of a euro period into Pfennig, and back.
    void DMUmrechnungEin()
    {
        if (!EuroAktiv())
            return;
        D.RE4 = Runden(d(D.RE4) * DMKurs, 0);
        D.VBEZ = Runden(d(D.VBEZ) * DMKurs, 0);
        D.Freibetrag = Runden(d(D.Freibetrag) * DMKurs, 0);
    }

    void DMUmrechnungAus()
    {
        if (!EuroAktiv())
            return;
        D.BK = Runden(d(D.BK) / DMKurs, 0);
        D.LSTLZZ = Runden(d(D.LSTLZZ) / DMKurs, 0);
        D.SOLZLZZ = Runden(d(D.SOLZLZZ) / DMKurs, 0);
    }

    // Pension allowance, relief for age and the allowance of the tax card (Pfennig)
    void MRE4LZZ()
    {
        if (D.VBEZ == Currency()) {
            D.FVB = Currency();
        } else {
            D.FVB = Runden(d(D.VBEZ) * 0.4, 0, Auf);
            D.JW = c(600000);
            UPANTEIL();
            if (D.FVB > D.ANTEIL2)
                D.FVB = D.ANTEIL2;
        }
        if (D.ALTER1 == 0) {
            D.ALTE = Currency();
        } else {
            D.BMG = D.RE4 - D.VBEZ;
            D.ALTE = Runden(d(D.BMG) * 0.4, 0, Auf);
            D.JW = c(372000);
            UPANTEIL();
            if (D.ALTE > D.ANTEIL2)
                D.ALTE = D.ANTEIL2;
        }
        D.RE4LZZ = D.RE4 - D.FVB - D.ALTE - D.Freibetrag;
    }

    // Yearly wage in DM and its step of the wage-tax tables
    void MRE4()
    {
        switch (D.LZZ) {
        case 1: D.ZRE4 = Runden(d(D.RE4LZZ) / 100, 2); break;
        case 2: D.ZRE4 = Runden(d(D.RE4LZZ + cur(0.67)) * 0.12, 2, Ab); break;
        case 3: D.ZRE4 = Runden(d(D.RE4LZZ + cur(0.89)) * 3.6 / 7, 2, Ab); break;
        case 4: D.ZRE4 = Runden(d(D.RE4LZZ + cur(0.56)) * 3.6, 2, Ab); break;
        default: break;
        }
        D.Stufenwert = D.ZRE4 - c(2);
        if (D.Stufenwert < Currency())
            D.Stufenwert = Currency();
        else
            Tabellenstufe();
        D.ZRE4Stufe = D.Stufenwert + c(2);
        D.ZRE4VPStufe = D.ZRE4Stufe + c(53);
    }

    // The 54-DM steps of the wage-tax tables
    void Tabellenstufe() { D.Stufenwert = Runden(d(D.Stufenwert) / 54, 0, Abschneiden) * 54; }

    // Allowances built into the tariff
    void MZTABFB()
    {
        D.KZTAB = 1;
        switch (D.STKL) {
        case 1:
            D.ANP = c(2000);
            D.SAP = c(108);
            D.KFB = D.ZKF * 6912;
            break;
        case 2:
            D.EFA = c(5616);
            D.ANP = c(2000);
            D.SAP = c(108);
            D.KFB = D.ZKF * 6912;
            break;
        case 3:
            D.KZTAB = 2;
            D.ANP = c(2000);
            D.SAP = c(216);
            D.KFB = D.ZKF * 6912;
            break;
        case 4:
            D.ANP = c(2000);
            D.SAP = c(108);
            D.KFB = D.ZKF * 3456;
            break;
        case 5:
            D.ANP = c(2000);
            D.KFB = Currency();
            break;
        case 6:
            D.ZTABFBZusatz = c(2);
            D.KFB = Currency();
            break;
        default: break;
        }
        D.ZTABFB = D.ZTABFBZusatz + D.EFA + D.ANP + D.SAP;
    }

    // Yearly tax on the wage
    void MLSTJAHR()
    {
        if (D.STKL < 5)
            UPEVP();
        else
            D.VSP = Currency();
        D.ZVE = D.ZRE4Stufe - D.ZTABFB - D.VSP;
        if (D.ZVE < Currency()) {
            D.ZVE = Currency();
            D.X = Currency();
        } else {
            D.Stufenwert = Runden(d(D.ZVE) / D.KZTAB, 0, Abschneiden);
            Tabellenstufe();
            D.X = D.Stufenwert;
        }
        if (D.STKL < 5)
            UPTAB00();
        else
            MST5_6();
    }

    // Vorsorgepauschale
    void UPEVP()
    {
        D.VSPO = Runden(d(D.ZRE4VPStufe) * 0.2, 2);
        D.VSPVOR = c(6000) * D.KZTAB;
        D.VSPMAX1 = c(2610) * D.KZTAB;
        D.VSPMAX2 = c(1305) * D.KZTAB;
        D.VSPKURZ = c(2214) * D.KZTAB;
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

    // Income-tax tariff 2000
    void UPTAB00()
    {
        if (D.X < c(13500)) {
            D.ST = Currency();
        } else if (D.X < c(17496)) {
            D.Y = RundenDouble(d(D.X - c(13446)) / 10000, 5);
            D.TW = RundenDouble(D.Y * 262.76, 3, Abschneiden);
            D.TW = D.TW + 2290;
            D.ST = Runden(D.TW * D.Y, 0, Ab);
        } else if (D.X < c(114696)) {
            D.Y = RundenDouble(d(D.X - c(17442)) / 10000, 5);
            D.TW = RundenDouble(D.Y * 133.74, 3, Abschneiden);
            D.TW = D.TW + 2500;
            D.TW = RundenDouble(D.TW * D.Y, 3, Abschneiden);
            D.ST = Runden(D.TW + 957, 0, Ab);
        } else {
            D.ST = Runden(d(D.X) * 0.51 - 20575, 0, Ab);
        }
        D.ST = D.ST * D.KZTAB;
    }

    // Tax classes V and VI: two bounds, each through UP5_6
    void MST5_6()
    {
        D.ZZX = D.X;
        if (D.ZZX > c(57348)) {
            D.ZX = c(57348);
            UP5_6();
            D.ST = Runden(D.ST + cur(d(D.ZZX - c(57348)) * 0.51), 0, Ab);
        } else {
            D.ZX = D.ZZX;
            UP5_6();
            if (D.ZZX > c(17118)) {
                const Currency VERGL = D.ST;
                D.ZX = c(17118);
                UP5_6();
                const Currency HOCH = Runden(D.ST + cur(d(D.ZZX - c(17118)) * 0.51), 0, Ab);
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
        UPTAB00();
        D.ST1 = D.ST;
        D.X = Runden(d(D.ZX) * 0.75, 1);
        UPTAB00();
        D.ST2 = D.ST;
        D.DIFF = (D.ST1 - D.ST2) * 2;
        D.MIST = Runden(d(D.ZX) * 0.229, 0, Ab);
        if (D.MIST > D.DIFF)
            D.ST = D.MIST;
        else
            D.ST = D.DIFF;
    }

    // Solidarity surcharge and church-tax base
    void MSOLZ()
    {
        D.SOLZFREI = c(1836) * D.KZTAB;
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

    // Share of the yearly amount JW for the pay period (Pfennig)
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
};

} // namespace

void Lohnsteuer2000Berechnen(LohnsteuerDaten& Daten)
{
    Lohnsteuer2000{Daten}.MAIN();
}

} // namespace lohnsteuer
