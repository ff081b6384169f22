// LohnsteuerBerechnen: chooses the rule set of the record's year and month. The years 1996 and 1997
// have no procedure of their own; their common computation (in DM, the amounts in Pfennig) lives
// here, step by step as the flow chart of those years names its steps.
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/LohnsteuerJahre.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dialoge/Dialoge.h"

namespace lohnsteuer {

namespace {

// --- The message for a year without rules ---------------------------------------------------------

thread_local bool einmalAktiv = false;
// Both flags are thread_local, so a MeldungNurEinmal scope on one thread has no effect on another
// thread.
thread_local bool einmalGezeigt = false;

// Outside a MeldungNurEinmal scope every call shows the message; inside one, only the first call
// does.
void meldeJahrOhneTabellen()
{
    if (einmalAktiv && einmalGezeigt)
        return;
    einmalGezeigt = true;
    dialoge::MsgBox(JahrOhneLohnsteuerText(), dialoge::vbNurOK);
}

// --- 1996 and 1997 -------------------------------------------------------------------------------

class Lohnsteuer96 {
public:
    explicit Lohnsteuer96(LohnsteuerDaten& d) : d(d) {}

    void Berechnen()
    {
        // The child allowance per child, full and half; the only difference between the years.
        if (d.Jahr == 1996) {
            kinderFreibetrag = 6264;
            kinderFreibetragHalb = 3132;
        } else {
            kinderFreibetrag = 6912;
            kinderFreibetragHalb = 3456;
        }
        MRE4();
        MRE4JL();
        MZTABFB();
        MLSTJAHR();
        // LSTJAHR must be saved here because the second MLSTJAHR overwrites ST; JW takes it times
        // 100 so that UPANTEIL works in Pfennig.
        d.LSTJAHR = d.ST;
        d.JW = d.LSTJAHR * 100;
        UPANTEIL();
        d.LSTLZZ = d.ANTEIL1;
        if (d.ZKF > Currency()) {
            // ZTABFB is changed in place, so after Berechnen it includes KFB whenever ZKF is above
            // 0; JBMG then feeds MSOLZ while LSTLZZ stays without the child allowance.
            d.ZTABFB = d.ZTABFB + d.KFB;
            MLSTJAHR();
            d.JBMG = d.ST;
        } else {
            d.JBMG = d.LSTJAHR;
        }
        MSOLZ();
    }

private:
    static double dbl(Currency c) { return c.alsDouble(); }

    // Pension allowance, old-age relief and the wage of the period after them.
    void MRE4()
    {
        if (d.VBEZ.istNull()) {
            d.FVB = Currency();
        } else {
            // 40 percent of the pensions, rounded up and capped at the rounded-up period share of
            // the yearly cap put in JW; here JW is only scratch input for UPANTEIL and is set anew
            // later.
            d.FVB = Runden(dbl(d.VBEZ) * 0.4, 0, Auf);
            d.JW = Currency::ausGanzzahl(600000);
            UPANTEIL();
            if (d.FVB > d.ANTEIL2)
                d.FVB = d.ANTEIL2;
        }
        if (d.ALTER1 == 0) {
            d.ALTE = Currency();
        } else {
            // The relief is 40 percent of the wage without pensions, rounded up and capped the
            // same way against the yearly amount in JW.
            d.BMG = d.RE4 - d.VBEZ;
            d.ALTE = Runden(dbl(d.BMG) * 0.4, 0, Auf);
            d.JW = Currency::ausGanzzahl(372000);
            UPANTEIL();
            if (d.ALTE > d.ANTEIL2)
                d.ALTE = d.ANTEIL2;
        }
        // Not floored at 0; if MRE4JL's ZRE4 is below 2, Stufenwert becomes 0 and ZRE4Stufe 2.
        d.RE4LZZ = d.RE4 - d.FVB - d.ALTE - d.Freibetrag;
    }

    // The yearly wage and its 54-DM table step.
    void MRE4JL()
    {
        // Turns the period wage in Pfennig into a yearly amount in DM: a month of 300000 gives
        // 300000.67 * 0.12 = 36000.08 after rounding down to 2 places; week and day scale by 360/7
        // and 360 days. Any other LZZ leaves ZRE4 unchanged.
        const double re4 = dbl(d.RE4LZZ);
        switch (d.LZZ) {
        case 1: d.ZRE4 = Runden(re4 / 100, 2); break;
        case 2: d.ZRE4 = Runden((re4 + 0.67) * 0.12, 2, Ab); break;
        case 3: d.ZRE4 = Runden((re4 + 0.89) * 3.6 / 7, 2, Ab); break;
        case 4: d.ZRE4 = Runden((re4 + 0.56) * 3.6, 2, Ab); break;
        default: break;
        }
        // Continuing the example: 36000.08 - 2 = 35998.08 is cut to the step 666 * 54 = 35964, so
        // ZRE4Stufe is 35966 and ZRE4VPStufe 36019.
        d.Stufenwert = d.ZRE4 - Currency::ausGanzzahl(2);
        if (d.Stufenwert < Currency())
            d.Stufenwert = Currency();
        else
            STUFE(d.Stufenwert);
        d.ZRE4Stufe = d.Stufenwert + Currency::ausGanzzahl(2);
        d.ZRE4VPStufe = d.ZRE4Stufe + Currency::ausGanzzahl(53);
    }

    // Brings a value to the start of its 54-DM step.
    static void STUFE(Currency& wert) { wert = Runden(dbl(wert) / 54, 0, Abschneiden) * 54; }

    // KZTAB 2 (class 3) makes MLSTJAHR halve the income and UPTAB96 double the tax; class 4 counts
    // children at the half allowance, classes 5 and 6 get none, and a class outside 1..6 keeps
    // KZTAB 1 and sums whatever the four fields already hold.
    void MZTABFB()
    {
        d.KZTAB = 1;
        switch (d.STKL) {
        case 1:
            d.ANP = Currency::ausGanzzahl(2000);
            d.SAP = Currency::ausGanzzahl(108);
            d.KFB = d.ZKF * kinderFreibetrag;
            break;
        case 2:
            d.EFA = Currency::ausGanzzahl(5616);
            d.ANP = Currency::ausGanzzahl(2000);
            d.SAP = Currency::ausGanzzahl(108);
            d.KFB = d.ZKF * kinderFreibetrag;
            break;
        case 3:
            d.KZTAB = 2;
            d.ANP = Currency::ausGanzzahl(2000);
            d.SAP = Currency::ausGanzzahl(216);
            d.KFB = d.ZKF * kinderFreibetrag;
            break;
        case 4:
            d.ANP = Currency::ausGanzzahl(2000);
            d.SAP = Currency::ausGanzzahl(108);
            d.KFB = d.ZKF * kinderFreibetragHalb;
            break;
        case 5:
            d.ANP = Currency::ausGanzzahl(2000);
            d.KFB = Currency();
            break;
        case 6:
            d.ZTABFBZusatz = Currency::ausGanzzahl(2);
            d.KFB = Currency();
            break;
        default:
            break;
        }
        // ZTABFBZusatz and EFA are set only in classes 6 and 2; the other classes rely on the
        // fresh record holding 0 there.
        d.ZTABFB = d.ZTABFBZusatz + d.EFA + d.ANP + d.SAP;
    }

    void MLSTJAHR()
    {
        // Classes 5 and 6 get no provident-expenses deduction and use the separate tariff of
        // MST5_6.
        if (d.STKL < 5)
            UPEVP();
        else
            d.VSP = Currency();
        d.ZVE = d.ZRE4Stufe - d.ZTABFB - d.VSP;
        // A negative taxable income becomes 0 with X 0, which yields ST 0 in both tariff paths.
        if (d.ZVE < Currency()) {
            d.ZVE = Currency();
            d.X = Currency();
        } else {
            // Splitting for class 3: ZVE 50000 with KZTAB 2 gives 25000, which STUFE brings to 462
            // * 54 = 24948.
            d.X = Runden(dbl(d.ZVE) / d.KZTAB, 0, Abschneiden);
            STUFE(d.X);
        }
        if (d.STKL < 5)
            UPTAB96();
        else
            MST5_6();
    }

    // The provident-expenses deduction.
    void UPEVP()
    {
        const double vpStufe = dbl(d.ZRE4VPStufe);
        // With KZTAB 1 and ZRE4VPStufe 36019: VSPO 7203.80, VSPVOR 6000 - 5763.04 = 236.96, the
        // rest 6966.84 exceeds VSPMAX1, so VSP is 236.96 + 2610 + 1305 (half of 4356.84, capped) =
        // 4151.96, which STUFE brings to 4104.
        d.VSPO = Runden(vpStufe * 0.2, 2);
        d.VSPVOR = Currency::ausGanzzahl(6000) * d.KZTAB;
        d.VSPMAX1 = Currency::ausGanzzahl(2610) * d.KZTAB;
        d.VSPMAX2 = Currency::ausGanzzahl(1305) * d.KZTAB;
        d.VSPKURZ = Currency::ausGanzzahl(2214) * d.KZTAB;
        // With the shortened deduction only the cap VSPKURZ applies to the 20 percent; the VSPVOR
        // steps are skipped.
        if (d.GekuerzteVorsorgepauschale != 0) {
            d.VSP = d.VSPO > d.VSPKURZ ? d.VSPKURZ : d.VSPO;
        } else {
            d.VSPVOR = Runden(dbl(d.VSPVOR) - vpStufe * 0.16, 2);
            if (d.VSPVOR < Currency())
                d.VSPVOR = Currency();
            if (d.VSPO > d.VSPVOR) {
                d.VSP = d.VSPVOR;
                d.VSPREST = d.VSPO - d.VSPVOR;
                if (d.VSPREST > d.VSPMAX1) {
                    d.VSP = d.VSP + d.VSPMAX1;
                    // Half of what exceeds VSPMAX1 counts, rounded up to 2 places and capped at
                    // VSPMAX2.
                    d.VSPREST = Runden(dbl(d.VSPREST - d.VSPMAX1) / 2, 2, Auf);
                    d.VSP = d.VSPREST > d.VSPMAX2 ? d.VSP + d.VSPMAX2 : d.VSP + d.VSPREST;
                } else {
                    d.VSP = d.VSP + d.VSPREST;
                }
            } else {
                d.VSP = d.VSPO;
            }
        }
        STUFE(d.VSP);
    }

    // The income-tax tariff of 1996 and 1997.
    void UPTAB96()
    {
        // Below 12096 there is no tax, the middle zones apply a rounded polynomial in Y, the top
        // zone a linear formula. For x 22032, Y is 0.999, TW 86.543 + 2590, and ST 2673 after
        // rounding down.
        const double x = dbl(d.X);
        if (x < 12096) {
            d.ST = Currency();
        } else if (x < 55728) {
            d.Y = RundenDouble((x - 12042) / 10000, 5);
            d.TW = dbl(Runden(d.Y * 86.63, 3, Abschneiden));
            d.TW = d.TW + 2590;
            d.ST = Runden(d.TW * d.Y, 0, Ab);
        } else if (x < 120042) {
            d.Y = RundenDouble((x - 55674) / 10000, 5);
            d.TW = dbl(Runden(d.Y * 151.91, 3, Abschneiden));
            d.TW = d.TW + 3346;
            d.TW = dbl(Runden(d.TW * d.Y, 3, Abschneiden));
            d.ST = Runden(d.TW + 12949, 0, Ab);
        } else {
            d.ST = Runden(x * 0.53 - 22842, 0, Ab);
        }
        // KZTAB is 2 only in class 3, doubling the tax of the halved income; classes 5 and 6 keep
        // 1.
        d.ST = d.ST * d.KZTAB;
    }

    // Tax classes V and VI.
    void MST5_6()
    {
        // The tax is the larger of 25.9 percent of the capped ZX and DIFF, plus 53 percent of any
        // X above grenze; ZZX keeps the uncapped X because UP5_6 overwrites X.
        const Currency grenze = Currency::ausGanzzahl(62856);
        d.ZZX = d.X;
        d.ZX = d.X > grenze ? grenze : d.X;
        UP5_6();
        d.MIST = Runden(dbl(d.ZX) * 0.259, 0, Ab);
        d.ST = d.MIST > d.DIFF ? d.MIST : d.DIFF;
        if (d.ZZX > grenze)
            d.ST = Runden(dbl(d.ST) + dbl(d.ZZX - grenze) * 0.53, 0, Ab);
    }

    void UP5_6()
    {
        // Unlike MLSTJAHR, these X values are rounded to one decimal and not brought to a 54 step
        // before UPTAB96.
        d.X = Runden(dbl(d.ZX) * 1.25, 1);
        UPTAB96();
        d.ST1 = d.ST;
        d.X = Runden(dbl(d.ZX) * 0.75, 1);
        UPTAB96();
        d.ST2 = d.ST;
        d.DIFF = (d.ST1 - d.ST2) * 2;
    }

    // Solidarity surcharge and church-tax base.
    void MSOLZ()
    {
        // The surcharge is 7.5 percent of JBMG rounded down, but at most 20 percent of what
        // exceeds SOLZFREI; with KZTAB 1 and JBMG 1500, SOLZJ is 33.60 instead of 112.50, and its
        // period share goes through JW in Pfennig.
        d.SOLZFREI = Currency::ausGanzzahl(1332) * d.KZTAB;
        if (d.JBMG > d.SOLZFREI) {
            d.SOLZJ = Runden(dbl(d.JBMG) * 7.5 / 100, 2, Ab);
            d.SOLZMIN = Runden(dbl(d.JBMG - d.SOLZFREI) * 20 / 100, 2);
            if (d.SOLZMIN < d.SOLZJ)
                d.SOLZJ = d.SOLZMIN;
            d.JW = d.SOLZJ * 100;
            UPANTEIL();
            d.SOLZLZZ = d.ANTEIL1;
        } else {
            d.SOLZLZZ = Currency();
        }
        // Only R above 0 gives a church-tax base: the period share of JBMG, which with children is
        // the tax after child allowances.
        if (d.R > 0) {
            d.JW = d.JBMG * 100;
            UPANTEIL();
            d.BK = d.ANTEIL1;
        } else {
            d.BK = Currency();
        }
    }

    // The share of the yearly amount JW for the pay period, down (ANTEIL1) and up (ANTEIL2).
    void UPANTEIL()
    {
        // ANTEIL1 rounds down, ANTEIL2 up: a month of JW 100000 gives 8333.33, so 8333 and 8334. A
        // year takes JW as is; an LZZ outside 1..4 leaves both unchanged.
        double anteil;
        switch (d.LZZ) {
        case 1:
            d.ANTEIL1 = d.JW;
            d.ANTEIL2 = d.JW;
            return;
        case 2: anteil = dbl(d.JW) / 12; break;
        case 3: anteil = dbl(d.JW * 7) / 360; break;
        case 4: anteil = dbl(d.JW) / 360; break;
        default: return;
        }
        d.ANTEIL1 = Runden(anteil, 0, Ab);
        d.ANTEIL2 = Runden(anteil, 0, Auf);
    }

    // Every step writes its working values straight into the caller's record, which must outlive
    // this object.
    LohnsteuerDaten& d;
    // Set by Berechnen from the year before MZTABFB multiplies them by ZKF.
    std::int64_t kinderFreibetrag = 0;
    std::int64_t kinderFreibetragHalb = 0;
};

// Each year from ErstesLohnsteuerJahr to LetztesLohnsteuerJahr has a case; 2002 and 2003 share a
// procedure, and 2015, 2023 and 2024 switch by Abrechnungsmonat (December 2015, July 2023 onwards,
// December 2024).
void jahrBerechnen(LohnsteuerDaten& Daten)
{
    const int jahr = Daten.Jahr;
    const int monat = Daten.Abrechnungsmonat;
    switch (jahr) {
    case 1998: Lohnsteuer98Berechnen(Daten); return;
    case 1999: Lohnsteuer99Berechnen(Daten); return;
    case 2000: Lohnsteuer2000Berechnen(Daten); return;
    case 2001: Lohnsteuer2001Berechnen(Daten); return;
    case 2002:
    case 2003: Lohnsteuer2002Berechnen(Daten); return;
    case 2004: Lohnsteuer2004Berechnen(Daten); return;
    case 2005: Lohnsteuer2005Berechnen(Daten); return;
    case 2006: Lohnsteuer2006Berechnen(Daten); return;
    case 2007: Lohnsteuer2007Berechnen(Daten); return;
    case 2008: Lohnsteuer2008Berechnen(Daten); return;
    case 2009: Lohnsteuer2009Berechnen(Daten); return;
    case 2010: Lohnsteuer2010Berechnen(Daten); return;
    case 2011: Lohnsteuer2011Berechnen(Daten); return;
    case 2012: Lohnsteuer2012Berechnen(Daten); return;
    case 2013: Lohnsteuer2013Berechnen(Daten); return;
    case 2014: Lohnsteuer2014Berechnen(Daten); return;
    case 2015:
        if (monat < 12)
            Lohnsteuer2015Berechnen(Daten);
        else
            Lohnsteuer2015DezBerechnen(Daten);
        return;
    case 2016: Lohnsteuer2016Berechnen(Daten); return;
    case 2017: Lohnsteuer2017Berechnen(Daten); return;
    case 2018: Lohnsteuer2018Berechnen(Daten); return;
    case 2019: Lohnsteuer2019Berechnen(Daten); return;
    case 2020: Lohnsteuer2020Berechnen(Daten); return;
    case 2021: Lohnsteuer2021Berechnen(Daten); return;
    case 2022: Lohnsteuer2022Berechnen(Daten); return;
    case 2023:
        if (monat < 7)
            Lohnsteuer2023Berechnen(Daten);
        else
            Lohnsteuer2023JuliBerechnen(Daten);
        return;
    case 2024:
        if (monat < 12)
            Lohnsteuer2024Berechnen(Daten);
        else
            Lohnsteuer2024DezemberBerechnen(Daten);
        return;
    case 1996:
    case 1997: Lohnsteuer96(Daten).Berechnen(); return;
    // Any other year only shows the message; the record is left as it was.
    default: meldeJahrOhneTabellen(); return;
    }
}

} // namespace

// Matches the cases of jahrBerechnen, so a year for which this is true never reaches the message.
bool JahrAbrechenbar(int jahr) { return jahr >= ErstesLohnsteuerJahr && jahr <= LetztesLohnsteuerJahr; }

QString JahrOhneLohnsteuerText()
{
    return QStringLiteral("Im Programm sind die Lohnsteuertabellen nur\r"
                          "für die Jahre %1 bis %2 hinterlegt!\r"
                          "\r"
                          "Für die Jahre %3 und höher werden bei Verfügbarkeit\r"
                          "bzw. Bekanntgabe durch den Gesetzgeber durch uns\r"
                          "Anpassungen vorgenommen, die in einem Update\r"
                          "verfügbar sein werden.")
        .arg(ErstesLohnsteuerJahr)
        .arg(LetztesLohnsteuerJahr)
        .arg(LetztesLohnsteuerJahr + 1);
}

void JahrOhneLohnsteuerMelden() { meldeJahrOhneTabellen(); }

// Only basis::Fehler is caught here; other exceptions pass to the caller.
void LohnsteuerBerechnen(LohnsteuerDaten& Daten)
{
    try {
        jahrBerechnen(Daten);
    } catch (const basis::Fehler&) {
        // A failure inside a rule set (an overflow with absurd inputs) ends that computation; the
        // record keeps what was computed so far and the caller goes on.
    }
}

// Saves the thread's flags so that scopes can nest, and starts this scope with nothing shown.
MeldungNurEinmal::MeldungNurEinmal() : vorherAktiv_(einmalAktiv), vorherGezeigt_(einmalGezeigt)
{
    einmalAktiv = true;
    einmalGezeigt = false;
}

// Restores the outer state, so a message shown in a nested scope does not count as shown in the
// enclosing one.
MeldungNurEinmal::~MeldungNurEinmal()
{
    einmalAktiv = vorherAktiv_;
    einmalGezeigt = vorherGezeigt_;
}

// Reads the thread flag directly, so after a nested scope that showed the message has ended this
// returns false again.
bool MeldungNurEinmal::gezeigt() const { return einmalGezeigt; }

} // namespace lohnsteuer
