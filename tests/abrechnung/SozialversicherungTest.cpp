// The social-insurance step on runs filled by hand (no wage lines, no database): each section's
// worked figures, the one-off payment rule against a fake payroll account, the care rate by
// children, the special person groups, the levies, short-time work, chamber fee, Minijob flat rates
// and the net pay; and that a second execution changes nothing.
#include "abrechnung/Abrechnung.h"
#include "abrechnung/Sozialversicherung.h"
#include "konstanten/Waehrung.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "data/Mandant.h"
#include "testhilfe/CurrencyAusgabe.h"
#include "testhilfe/TestUmgebung.h"

#include <functional>
#include <map>
#include <string>

using abrechnung::Abrechnung;
using abrechnung::KontoSpalte;
using abrechnung::Lohnjournal;
using basis::Currency;

namespace {

// Every expectation goes through Currency, so a comparison like 3845.4545 is exact to four
// decimals and not a floating-point tolerance.
Currency eur(double d) { return Currency::ausDouble(d); }

// The payroll account of the earlier months, as the one-off payment rule asks for it.
struct FalscheVormonate : abrechnung::VormonatsQuelle {
    // Counts every query; the one-off payment test expects 0 when the payment fits into this
    // month's limit.
    int aufrufe = 0;
    // When false, every query answers "no value", as an unreadable payroll account would.
    bool lesbar = true;
    // The sums handed back for the earlier months, one per column the step asks for.
    double svTage = 0;
    double rvav = 0;
    double kvpv = 0;
    // The run and the month argument are ignored; only the column decides the answer, and each
    // call is counted first, even an unreadable one.
    std::optional<double> Summe(Abrechnung&, KontoSpalte spalte, int) override
    {
        ++aufrufe;
        if (!lesbar)
            return std::nullopt;
        switch (spalte) {
        case KontoSpalte::SVTage: return svTage;
        case KontoSpalte::RVAVBrutto: return rvav;
        case KontoSpalte::KVPVBrutto: return kvpv;
        }
        // Any other column gets no value.
        return std::nullopt;
    }
};

using Vorher = std::function<void(Abrechnung&)>;

// One check: a run of the given period prepared by vorher, then the named fields compared with the
// expected euro amounts.
struct Fall {
    const char* name;
    int jahr;
    int monat;
    Vorher vorher;
    // Lohnjournal column names, or "MeldeBrutto0".."MeldeBrutto3", "Abzüge", "AG-Pauschale SV".
    std::map<std::string, double> erwartet;
    // State of the client; 13 is used for Saxony in the care cases.
    int land = 1;
};

// The value of a run field by its column name, as money (whole numbers converted).
Currency feld(const Abrechnung& a, const std::string& name)
{
    // "MeldeBrutto" is 11 characters long, so the rest of the name is the index into the report
    // bases: "MeldeBrutto2" reads BruttoAnteile[2].
    if (name.rfind("MeldeBrutto", 0) == 0)
        return a.BruttoAnteile[static_cast<std::size_t>(std::stoi(name.substr(11)))];
    if (name == "Abzüge")
        return a.Abzuege;
    if (name == "AG-Pauschale SV")
        return a.MinijobPSV;
    const QString q = QString::fromStdString(name);
    // Other names are looked up in the run's column list and read through the column's member
    // pointer.
    for (const auto& s : abrechnung::LohnjournalSpalten()) {
        if (QString::fromUtf16(s.name) != q)
            continue;
        switch (s.typ) {
        case abrechnung::SpaltenTyp::Geld: return a.J.*s.geld;
        // Integer columns are compared as money; a column has either an int or a long member, and
        // ganz is tried first.
        case abrechnung::SpaltenTyp::Ganzzahl: return Currency::ausGanzzahl(s.ganz ? a.J.*s.ganz : a.J.*s.lang);
        default: break;
        }
    }
    // An unknown name or a column of another type is reported as a failure, but zero is returned
    // so the remaining fields of the case are still checked.
    ADD_FAILURE() << "unbekanntes Feld " << name;
    return {};
}

class SozialversicherungTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        // Connects the run to the step under test, which in turn reads earlier months from vm_
        // (see sv_ below).
        a_.setzeSozialversicherung(&sv_);
    }

    // A fresh run of the period: a whole month, contribution groups 1-1-1, no health rate, care
    // code 1 (no care contributions) unless a case sets them.
    void neu(int jahr, int monat, int land = 1)
    {
        // The year and the state are set on the client before the run is created from it.
        m_.AbrJahr = jahr;
        m_.MandantBundesland = land;
        a_.NeuAnlegen(7);
        a_.MonatWaehlen(monat);
        // Loads the constants of the year into the run; the last argument is true from 2002 on,
        // and the chamber-fee test passes false for a year before 2002.
        konstanten::WaehrungAnwenden(a_.K, jahr, jahr >= 2002);
        // A full month of 30 SV days; the partial-month cases overwrite it.
        a_.J.SVTage = 30;
        a_.J.PV = 1;
        a_.SVSchluessel = QStringLiteral("111");
    }

    void rechnen() { sv_.SozialversicherungBerechnen(a_); }

    // For each case: a new run, a fresh fake account, then vorher, the step and the comparison.
    // The fake is reset before vorher because cases built with mitVormonaten fill it inside
    // vorher; resetting it afterwards would erase their sums.
    void pruefen(const std::vector<Fall>& faelle)
    {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.name);
            neu(f.jahr, f.monat, f.land);
            vm_ = FalscheVormonate{};
            if (f.vorher)
                f.vorher(a_);
            rechnen();
            for (const auto& [name, wert] : f.erwartet)
                EXPECT_EQ(feld(a_, name), eur(wert)) << name;
        }
    }

    data::Mandant m_;
    // a_ is built from m_, so it must stay declared after it.
    Abrechnung a_{m_};
    FalscheVormonate vm_;
    // The step reads earlier months through this pointer to vm_, which is declared first.
    abrechnung::Sozialversicherung sv_{&vm_};
};

// Sets the SV gross and the total gross to the same amount, then runs the optional next step. The
// helpers below chain through this parameter, so any combination of settings can be built up.
Vorher brutto(double b, Vorher weiter = {})
{
    return [=](Abrechnung& a) {
        a.J.BruttoSVRechenwert = eur(b);
        a.J.BruttoGesamt = eur(b);
        if (weiter)
            weiter(a);
    };
}

// A run in the Gleitzone or the Übergangsbereich: the reduction is switched on for the employee.
Vorher gleit(double b, Vorher weiter = {})
{
    // Gleitzone or transition-zone run: the low-wage reduction is switched on for the given gross.
    return brutto(b, [=](Abrechnung& a) {
        a.J.NiedriglohnAnwenden = true;
        if (weiter)
            weiter(a);
    });
}

// A run with health rate 7.3 and additional rate 1.7 (the transition-zone checks need all branches).
Vorher kvVorher(double b, Vorher weiter = {})
{
    return brutto(b, [=](Abrechnung& a) {
        a.KVSatzKasse = 7.3f;
        a.KVZusatzSatz = 1.7;
        if (weiter)
            weiter(a);
    });
}

// --- Contribution bases, ceilings, one-off payments -------------------------------------------------

TEST_F(SozialversicherungTest, BeitragsgrundlagenMitGrenzeTeilmonatUndAndererBeschaeftigung)
{
    // A further employment's pay (NormallohnHinzurechnung) and the SV days on top of the own
    // gross.
    auto mitNormallohn = [](double b, double n, int tage) {
        return brutto(b, [=](Abrechnung& a) {
            a.J.NormallohnHinzurechnung = eur(n);
            a.J.SVTage = tage;
        });
    };
    // With a full month the ceiling is shared by the two wages: 6000 x 7050 / 11000 = 3845.4545.
    // Above the ceiling both wages are first cut to it: 7050 x 7050 / 14100 = 3525 and 7050 x 7050
    // / 12050 = 4124.6888. With 15 or 29 days no split is expected, only the day ceiling: 7050 x
    // 15 / 30 = 3525. With 0 days the full month's 7050 applies. KV in 2024: 3000 x 5175 / 7000 =
    // 2217.8571, kept at four decimals.
    pruefen({
        // 2022: RV/AV ceiling 7,050 a month.
        {"Teilung mit anderer Beschaeftigung", 2022, 5, mitNormallohn(6000, 5000, 30),
         {{"Brutto SV", 3845.4545}, {"MeldeBrutto0", 3845.4545}, {"MeldeBrutto2", 0}}},
        {"beide Entgelte erst auf die Grenze gekuerzt", 2022, 5, mitNormallohn(9000, 8000, 30), {{"Brutto SV", 3525}}},
        {"nur das eigene Entgelt gekuerzt", 2022, 5, mitNormallohn(9000, 5000, 30), {{"Brutto SV", 4124.6888}}},
        {"Teilmonat ohne Teilung", 2022, 5, mitNormallohn(6000, 5000, 15), {{"Brutto SV", 3525}}},
        {"0 SV-Tage: volle Monatsgrenze", 2022, 5, mitNormallohn(8000, 0, 0), {{"Brutto SV", 7050}}},
        // 2024: KV/PV ceiling 5,175 a month.
        {"KV-Teilung nicht auf Cent gerundet", 2024, 5, mitNormallohn(3000, 4000, 30),
         {{"Brutto KV", 2217.8571}, {"MeldeBrutto1", 2217.8571}, {"Brutto SV", 3000}}},
        {"KV bei 29 Tagen ohne Teilung", 2024, 5, mitNormallohn(3000, 4000, 29), {{"Brutto KV", 3000}}},
    });
}

TEST_F(SozialversicherungTest, EinmalzahlungNachAnteiligerJahresgrenze)
{
    // One-off payment with the running gross and the SV days.
    auto ez = [](double b, double einmal, int tage = 30) {
        return brutto(b, [=](Abrechnung& a) {
            a.J.EZSVBrutto = eur(einmal);
            a.J.SVTage = tage;
        });
    };
    // Also fills the fake payroll account: SV days and RV/AV and KV/PV gross of the earlier
    // months. vm_ is captured through this, which is why pruefen must reset it before vorher and
    // not after.
    auto mitVormonaten = [&](double b, double einmal, double tage, double rvav, double kvpv) {
        return [=, this](Abrechnung& a) {
            ez(b, einmal)(a);
            vm_.svTage = tage;
            vm_.rvav = rvav;
            vm_.kvpv = kvpv;
        };
    };
    // Worked numbers: 3000 + 1000 stays under both monthly ceilings, so the whole payment is
    // one-off base. In March with 60 earlier days, 14000 + 7000 of the 22650 for 90 days leaves
    // 1650, so the SV gross is 7000 + 1650 = 8650. KV has 10350 + 5175 = 15525, the full 90-day
    // share. In January with 0 days the payment counts whole. A negative payment of -200 reduces
    // the gross to 2800.
    pruefen({
        {"passt in den Monatsanteil", 2024, 3, ez(3000, 1000),
         {{"Brutto SV", 4000}, {"MeldeBrutto0", 3000}, {"MeldeBrutto2", 1000}, {"Brutto KV", 4000},
          {"MeldeBrutto3", 1000}}},
        // RV: 22,650 for 90 days less 21,000 leaves 1,650; KV: the posted months used up their share.
        {"teilweise nach den Vormonaten", 2024, 3, mitVormonaten(7000, 5000, 60, 14000, 10350),
         {{"Brutto SV", 8650}, {"MeldeBrutto2", 1650}, {"Brutto KV", 5175}, {"MeldeBrutto3", 0}}},
        {"Januar ohne SV-Tage zaehlt ganz", 2024, 1, ez(0, 1000, 0), {{"Brutto SV", 1000}, {"MeldeBrutto2", 1000}}},
        {"negative Korrektur", 2024, 3, ez(3000, -200), {{"Brutto SV", 2800}, {"MeldeBrutto2", -200}}},
    });

    // A payment that fits asks nothing of the payroll account.
    neu(2024, 3);
    // Same fitting payment as the first case, run outside pruefen so the call counter and the
    // working value can be read.
    ez(3000, 1000)(a_);
    vm_ = FalscheVormonate{};
    rechnen();
    EXPECT_EQ(vm_.aufrufe, 0);
    // The working SV gross without the one-off payment stays the running 3000.
    EXPECT_EQ(sv_.arbeitswerte().BruttoSVOhneEZ, eur(3000));

    // An unreadable payroll account leaves the limit of this month alone: 7,550 - 7,000.
    neu(2024, 3);
    // 7000 + 5000 exceeds this month's 7550. With no answer from the account only the month's own
    // room of 550 is used, so the SV gross is 7550.
    ez(7000, 5000)(a_);
    vm_ = FalscheVormonate{};
    vm_.lesbar = false;
    rechnen();
    EXPECT_EQ(a_.J.BruttoSV, eur(7550));
}

// --- Gleitzone and Übergangsbereich -------------------------------------------------------------------

TEST_F(SozialversicherungTest, FiktiverVerdienstDerGleitzoneUndDesUebergangsbereichs)
{
    // The 15-day case at 500 gives exactly half of the full-month 1000 result: 480.22 = 960.44 /
    // 2. Above the range and before April 2003 no fictive earnings are written. Kennzeichen 21
    // (NiedriglohnOhneGleitzoneneinfluss) enters only the formula.
    pruefen({
        {"2023 Uebergangsbereich", 2023, 5, gleit(1000), {{"Niedriglohn Fiktiver Verdienst", 891.85}}},
        {"2021 Gleitzone", 2021, 5, gleit(1000), {{"Niedriglohn Fiktiver Verdienst", 960.44}}},
        {"2021 Teilmonat 15 Tage", 2021, 5, gleit(500, [](Abrechnung& a) { a.J.SVTage = 15; }),
         {{"Niedriglohn Fiktiver Verdienst", 480.22}}},
        {"2012 klassische Formel", 2012, 5, gleit(600), {{"Niedriglohn Fiktiver Verdienst", 549.82}}},
        {"2022 Bestandsschutz mit FB", 2022, 11, gleit(500, [](Abrechnung& a) { a.BestandsschutzGleitzone2022 = true; }),
         {{"Niedriglohn Fiktiver Verdienst", 394.50}}},
        {"2022 ohne Bestandsschutz unter dem Bereich", 2022, 11, gleit(500),
         {{"Niedriglohn Fiktiver Verdienst", 350.45}}},
        {"2014 Bestandsschutz 400 bis 450", 2014, 5, gleit(420, [](Abrechnung& a) { a.BestandsschutzGleitzone = true; }),
         {{"Niedriglohn Fiktiver Verdienst", 328.99}}},
        {"2013 Kennzeichen 21 nur in der Formel", 2013, 5,
         gleit(900, [](Abrechnung& a) { a.J.NiedriglohnOhneGleitzoneneinfluss = eur(100); }),
         {{"Niedriglohn Fiktiver Verdienst", 913.47}}},
        {"ueber dem Bereich", 2023, 5, gleit(2500), {{"Niedriglohn Fiktiver Verdienst", 0}}},
        {"vor April 2003", 2003, 3, gleit(600), {{"Niedriglohn Fiktiver Verdienst", 0}}},
    });

    // The switches the later sections read.
    neu(2023, 5);
    // Run outside pruefen so the step's working switches can be checked.
    gleit(1000)(a_);
    rechnen();
    EXPECT_TRUE(sv_.arbeitswerte().GleitzoneAktiv);
    EXPECT_TRUE(sv_.arbeitswerte().UebergangsbereichNeu);
    neu(2022, 11);
    gleit(500, [](Abrechnung& a) { a.BestandsschutzGleitzone2022 = true; })(a_);
    rechnen();
    EXPECT_FALSE(sv_.arbeitswerte().UebergangsbereichNeu);
    // With the 2022 protection of existing cases the new transition-zone switch stays off and the
    // protection switch on.
    EXPECT_TRUE(sv_.arbeitswerte().Bestandsschutz2022Aktiv);
    // Above the range the reduction may still apply to unemployment insurance alone.
    neu(2021, 5);
    // 1000 + 400 further pay is 1400, above the 2021 range ending at 1300, so the reduction no
    // longer applies in general. It remains for unemployment insurance alone, and the fictive
    // earnings are still computed from the own 1000: 960.44.
    gleit(1000, [](Abrechnung& a) {
        a.J.NiedriglohnHinzurechnung = eur(400);
        a.J.NiedriglohnNurbeiAVanwenden = true;
    })(a_);
    rechnen();
    EXPECT_FALSE(sv_.arbeitswerte().GleitzoneAktiv);
    EXPECT_TRUE(sv_.arbeitswerte().GleitzoneNurAV);
    EXPECT_EQ(a_.J.NiedriglohnFiktiverVerdienst, eur(960.44));
}

// --- Pension and unemployment insurance -----------------------------------------------------------

TEST_F(SozialversicherungTest, Rentenversicherung)
{
    // Sets the contribution-group key; its second digit is pension insurance.
    auto schluessel = [](const char* s, double b) {
        return brutto(b, [=](Abrechnung& a) { a.SVSchluessel = QString::fromLatin1(s); });
    };
    // Worked numbers in 2024: 9.3 % of 1000 = 93.00 each side. In the Gleitzone the employer pays
    // on the actual pay, here 93.00. The 15-day case gives half of the full month, 30.16 against
    // 60.32. With the 2022 protection the employer pays 75.00 flat on 500 and key "004" adds 93.00
    // - 75.00 = 18.00 for the employee. Holiday pay of 100 is borne by the employer alone:
    // employee 9.3 % of 900 = 83.70, employer 83.70 + 18.6 % of 100 = 102.30. Group 3 leaves the
    // employee share 0, and an empty key writes nothing.
    pruefen({
        {"Gruppe 1", 2024, 5, brutto(1000), {{"Rentenversicherung", 93.00}, {"RV AGAnteil", 93.00}}},
        {"Gleitzone 2021", 2021, 5, gleit(1000), {{"Rentenversicherung", 85.64}, {"RV AGAnteil", 93.00}}},
        {"Uebergangsbereich 2023", 2023, 5, gleit(1000), {{"Rentenversicherung", 60.32}, {"RV AGAnteil", 105.56}}},
        {"Uebergangsbereich 2023, 15 Tage", 2023, 5, gleit(500, [](Abrechnung& a) { a.J.SVTage = 15; }),
         {{"Rentenversicherung", 30.16}}},
        {"Verzicht auf die Reduzierung", 2023, 5,
         gleit(1000, [](Abrechnung& a) { a.J.NiedriglohnVerzichtRVReduzierung = true; }),
         {{"Rentenversicherung", 93.00}, {"RV AGAnteil", 93.00}}},
        {"Bestandsschutz 2022 mit Aufstockung", 2022, 11, gleit(500, [](Abrechnung& a) {
             a.BestandsschutzGleitzone2022 = true;
             a.J.MinijobPauschalschluessel = QStringLiteral("004");
         }),
         {{"Rentenversicherung", 18.00}, {"RV AGAnteil", 75.00}}},
        {"Bestandsschutz 2022 ohne Aufstockung", 2022, 11, gleit(500, [](Abrechnung& a) {
             a.BestandsschutzGleitzone2022 = true;
             a.J.MinijobPauschalschluessel = QStringLiteral("00");
         }),
         {{"Rentenversicherung", 0}, {"RV AGAnteil", 75.00}}},
        {"Feiertag bei Kurzarbeit", 2024, 5, brutto(1000, [](Abrechnung& a) { a.J.EFZGFeiertagKurzarbeit = eur(100); }),
         {{"Rentenversicherung", 83.70}, {"RV AGAnteil", 102.30}}},
        {"Gruppe 3", 2024, 5, schluessel("131", 1000), {{"Rentenversicherung", 0}, {"RV AGAnteil", 93.00}}},
        {"leerer Schluessel", 2024, 5, schluessel("", 1000), {{"Rentenversicherung", 0}, {"RV AGAnteil", 0}}},
    });
}

TEST_F(SozialversicherungTest, Arbeitslosenversicherung)
{
    // Contribution group 2 for unemployment insurance ("112"), with or without the special case
    // that shifts the whole share to the employee.
    auto gruppe2 = [](bool sonderfall) {
        return [=](Abrechnung& a) {
            a.SVSchluessel = QStringLiteral("112");
            a.J.SonderfallAVkeinAGAnteil = sonderfall;
        };
    };
    // 1.3 % of 1000 = 13.00 each side. Holiday pay of 200: employee 1.3 % of 800 = 10.40, employer
    // 10.40 + 2.6 % of 200 = 15.60. Group 2 leaves the employer's 13.00 only, the special case the
    // employee's 13.00 only, and group 3 nothing. In the transition zone further pay of 300 raises
    // the employee's share from 8.43 to 10.54.
    pruefen({
        {"Gruppe 1", 2024, 5, brutto(1000), {{"Arbeitslosenversicherung", 13.00}, {"AV AGAnteil", 13.00}}},
        {"Feiertag bei Kurzarbeit", 2024, 5, brutto(1000, [](Abrechnung& a) { a.J.EFZGFeiertagKurzarbeit = eur(200); }),
         {{"Arbeitslosenversicherung", 10.40}, {"AV AGAnteil", 15.60}}},
        {"Gruppe 2", 2024, 5, brutto(1000, gruppe2(false)), {{"Arbeitslosenversicherung", 0}, {"AV AGAnteil", 13.00}}},
        {"Gruppe 2 Sonderfall", 2024, 5, brutto(1000, gruppe2(true)),
         {{"Arbeitslosenversicherung", 13.00}, {"AV AGAnteil", 0}}},
        {"Gruppe 3 schreibt nichts", 2024, 5, brutto(1000, [](Abrechnung& a) { a.SVSchluessel = QStringLiteral("113"); }),
         {{"Arbeitslosenversicherung", 0}, {"AV AGAnteil", 0}}},
        {"Uebergangsbereich", 2023, 5, gleit(1000), {{"Arbeitslosenversicherung", 8.43}, {"AV AGAnteil", 14.75}}},
        {"Uebergangsbereich mit weiterem Entgelt", 2023, 5,
         gleit(1000, [](Abrechnung& a) { a.J.NiedriglohnHinzurechnung = eur(300); }),
         {{"Arbeitslosenversicherung", 10.54}}},
        {"Uebergangsbereich 15 Tage", 2023, 5, gleit(600, [](Abrechnung& a) { a.J.SVTage = 15; }),
         {{"Arbeitslosenversicherung", 5.97}}},
        {"Gruppe 2 im Uebergangsbereich mit Sonderfall", 2023, 5, gleit(1000, gruppe2(true)),
         {{"Arbeitslosenversicherung", 0}, {"AV AGAnteil", 11.59}}},
    });
}

// In the transition zone the employee's shares of all four branches come from one base rounded to
// the cent: at 1,206.00 in 2024 the pension share is 84.99 (not 84.98 from a base with four
// decimals), at 1,172.00 unemployment is 11.28. Every whole-euro wage of the zone from its start in
// October 2022 to 2024 is checked against the rate applied to that base; the earlier Gleitzone,
// which works from the fictive earnings only, keeps its figures.
TEST_F(SozialversicherungTest, UebergangsbereichEineAufCentGerundeteBasisFuerAlleZweige)
{
    // Transition-zone run with the health rates of kvVorher, so every branch computes a share.
    auto ue = [](double b, Vorher weiter = {}) {
        return kvVorher(b, [=](Abrechnung& a) {
            a.J.NiedriglohnAnwenden = true;
            if (weiter)
                weiter(a);
        });
    };
    // The 2024 cases trace as G = 538: (1206 - 538) x 2000 / 1462 = 913.8167, rounded 913.82, and
    // 9.3 % of that is 84.985, rounded 84.99. The unrounded base gives 84.9849 and thus 84.98. The
    // 2019 and 2021 cases hold the Gleitzone figures unchanged.
    pruefen({
        {"2024 1.206,00", 2024, 5, ue(1206), {{"Rentenversicherung", 84.99}, {"RV AGAnteil", 122.19}}},
        {"2024 1.172,00", 2024, 5, ue(1172), {{"Arbeitslosenversicherung", 11.28}, {"AV AGAnteil", 16.70}}},
        {"2024 Teilmonat", 2024, 5, ue(700, [](Abrechnung& a) { a.J.SVTage = 17; }),
         {{"Rentenversicherung", 50.27}, {"Arbeitslosenversicherung", 7.03}}},
        {"2019 Gleitzone", 2019, 5, ue(1206), {{"Rentenversicherung", 112.16}, {"Arbeitslosenversicherung", 15.08}}},
        {"2021 Gleitzone", 2021, 5, ue(1172), {{"Rentenversicherung", 105.86}, {"Arbeitslosenversicherung", 13.66}}},
    });

    struct Zeitraum {
        int jahr, monat;
    } zeitraeume[] = {{2022, 11}, {2023, 5}, {2024, 5}};
    // Three periods: the zone's first month (November 2022) and one month of 2023 and of 2024.
    for (const Zeitraum& z : zeitraeume) {
        // The first run only provides the period's zone limits; every wage below gets a fresh run
        // again.
        neu(z.jahr, z.monat);
        const Currency von = a_.K.MinijobParameter.NiedriglohnVon;
        const Currency bis = a_.K.MinijobParameter.NiedriglohnBis;
        // G is the lower limit less one cent and OG the upper limit, as in base = (pay - G) x OG /
        // (OG - G).
        const double G = (von - Currency::ausCent(1)).alsDouble();
        const double OG = bis.alsDouble();
        int abweichungen = 0;
        auto t = [](Currency c) { return c.text().toStdString(); };
        // Every whole euro above the lower limit up to the upper limit, with a fresh run per euro,
        // so no state of an earlier wage is carried over.
        for (qint64 euro = static_cast<qint64>(von.alsDouble()) + 1; euro <= static_cast<qint64>(OG); ++euro) {
            neu(z.jahr, z.monat);
            ue(static_cast<double>(euro))(a_);
            rechnen();
            // Fails at once if a wage inside the limits is not treated as the new transition zone,
            // since the comparison below would be meaningless.
            ASSERT_TRUE(sv_.arbeitswerte().UebergangsbereichNeu);
            // The base is rounded to the cent before any rate is applied; each share is then half
            // of the pension or unemployment rate, or the 7.3 % health rate, of that base, rounded
            // again.
            const double basis = lohnsteuer::Runden((static_cast<double>(euro) - G) * (OG / (OG - G)), 2).alsDouble();
            auto anteil = [&](double satz) { return lohnsteuer::Runden(basis * satz / 100, 2); };
            const Currency rv = anteil(a_.K.SatzRV.alsDouble() * 0.5);
            const Currency av = anteil(a_.K.SatzAV.alsDouble() * 0.5);
            const Currency kv = anteil(7.3);
            // Health is compared without the additional amount, which is checked elsewhere.
            if (a_.J.Rentenversicherung != rv || a_.J.Arbeitslosenversicherung != av
                || a_.J.Krankenversicherung - a_.J.KVZusatzBetragAN != kv) {
                // At most five mismatches are printed per period, while all of them are counted.
                if (++abweichungen <= 5)
                    ADD_FAILURE() << z.jahr << " " << euro << ": RV " << t(a_.J.Rentenversicherung) << " statt " << t(rv) << ", AV "
                                  << t(a_.J.Arbeitslosenversicherung) << " statt " << t(av) << ", KV "
                                  << t(a_.J.Krankenversicherung - a_.J.KVZusatzBetragAN) << " statt " << t(kv);
            }
        }
        EXPECT_EQ(abweichungen, 0) << z.jahr;
    }
}

// --- Health and care insurance --------------------------------------------------------------------

Vorher kv(double b, float r, double z, Vorher weiter = {})
{
    return brutto(b, [=](Abrechnung& a) {
        a.KVSatzKasse = konstanten::Satz::ausDouble(r);
        a.KVZusatzSatz = konstanten::Satz::ausDouble(z);
        if (weiter)
            weiter(a);
    });
}

TEST_F(SozialversicherungTest, KrankenversicherungUndZusatzbeitrag)
{
    // 2024 on 3000: 7.3 % = 219.00 each side plus 0.85 % additional = 25.50 each, so the employee
    // pays 244.50. Holiday pay of 500: employee 7.3 % and 0.85 % of 2500 = 182.50 + 21.25,
    // employer 182.50 + 14.6 % of 500 = 255.50 and additional 21.25 + 1.7 % of 500 = 29.75. In
    // 2016 the 1.1 % is the employee's alone: 33.00. In 2014 the employee pays 8.2 %: 246.00.
    // Without a fund rate, care is still 2.3 % and 1.7 % of 1000.
    pruefen({
        {"2024", 2024, 5, kv(3000, 7.3f, 1.7),
         {{"KV AGAnteil", 219.00}, {"KVZusatzBetragAN", 25.50}, {"KVZusatzBetragAG", 25.50}, {"Krankenversicherung", 244.50}}},
        {"2024 Feiertag bei Kurzarbeit", 2024, 5, kv(3000, 7.3f, 1.7, [](Abrechnung& a) { a.J.EFZGFeiertagKurzarbeit = eur(500); }),
         {{"KVZusatzBetragAN", 21.25}, {"Krankenversicherung", 203.75}, {"KV AGAnteil", 255.50},
          {"KVZusatzBetragAG", 29.75}}},
        {"2016", 2016, 5, kv(3000, 7.3f, 1.1),
         {{"KVZusatzBetragAN", 33.00}, {"Krankenversicherung", 252.00}, {"KVZusatzBetragAG", 0}}},
        {"2014", 2014, 5, kv(3000, 7.3f, 0),
         {{"Krankenversicherung", 246.00}, {"KV AGAnteil", 219.00}, {"KVZusatzBetragAN", 0}}},
        {"Uebergangsbereich 2024", 2024, 5, kv(1000, 7.3f, 1.7, [](Abrechnung& a) { a.J.NiedriglohnAnwenden = true; }),
         {{"KVZusatzBetragAN", 5.37}, {"Krankenversicherung", 51.51}, {"KV AGAnteil", 82.92}}},
        {"ohne Beitragsgrundlage", 2024, 5, kv(0, 7.3f, 1.7, [](Abrechnung& a) { a.J.PV = 0; }),
         {{"Brutto KV", 0}, {"Krankenversicherung", 0}, {"KV AGAnteil", 0}, {"Pflegeversicherung", 0}}},
        {"ohne KV-Satz wird PV berechnet", 2024, 5, kv(1000, 0, 1.7, [](Abrechnung& a) { a.J.PV = 0; }),
         {{"Krankenversicherung", 0}, {"KV AGAnteil", 0}, {"Pflegeversicherung", 23.00},
          {"PflegeversicherungAGAnteil", 17.00}}},
    });
}

// Care code 0 (contributions due) and the employee's data marked as loaded, so birth dates can be
// read.
Vorher pv(double b, Vorher weiter = {})
{
    return brutto(b, [=](Abrechnung& a) {
        a.J.PV = 0;
        a.personalGeladen = true;
        if (weiter)
            weiter(a);
    });
}

// Birth dates as "dd.MM.yyyy" separated by semicolons. The flag set here is also used by other
// cases to mean "has children" without dates.
Vorher kinder(const char* daten)
{
    return [=](Abrechnung& a) {
        a.KeinPVKinderzuschlag = true;
        a.P.PVKinderGeburtsdaten = QString::fromLatin1(daten);
    };
}

TEST_F(SozialversicherungTest, PflegeversicherungMitKinderlosenzuschlagUndKindersatz)
{
    // On 2000 in 2024: employer 1.7 % = 34.00, childless employee 2.3 % = 46.00, employee with two
    // children 1.45 % = 29.00. Seven children count as five: 0.7 % = 14.00. In June 2023 the old
    // 1.525 % a side applies and no child is counted. Of the other date forms only "03.04.2012 "
    // is accepted. In Saxony on 3000 with one child the employee pays 2.2 % = 66.00 and with two
    // 1.95 % = 58.50. Holiday pay of 100: employee 2.3 % of 1900 = 43.70, employer 1.7 % of 1900 +
    // 3.4 % of 100 = 36.30.
    pruefen({
        {"Code 2 ohne Beitrag", 2024, 5, pv(2000, [](Abrechnung& a) { a.J.PV = 2; }),
         {{"Pflegeversicherung", 0}, {"PflegeversicherungAGAnteil", 0}, {"PVKinderUnter25", 0}}},
        {"Kinderlos", 2024, 5, pv(2000), {{"Pflegeversicherung", 46.00}, {"PflegeversicherungAGAnteil", 34.00}}},
        {"Juli 2023 zwei Kinder", 2023, 7, pv(2000, kinder("01.03.2013;15.06.2011")),
         {{"Pflegeversicherung", 29.00}, {"PflegeversicherungAGAnteil", 34.00}, {"PVKinderUnter25", 2}}},
        {"Juni 2023 noch ohne Kindersatz", 2023, 6, pv(2000, kinder("01.03.2013;15.06.2011")),
         {{"Pflegeversicherung", 30.50}, {"PflegeversicherungAGAnteil", 30.50}, {"PVKinderUnter25", 0}}},
        {"25. Geburtstag im Mai zaehlt bis Mai", 2024, 5, pv(2000, kinder("15.05.1999;01.01.2010")),
         {{"PVKinderUnter25", 2}, {"Pflegeversicherung", 29.00}}},
        {"ab Juni nicht mehr", 2024, 6, pv(2000, kinder("15.05.1999;01.01.2010")),
         {{"PVKinderUnter25", 1}, {"Pflegeversicherung", 34.00}}},
        {"sieben Kinder zaehlen als fuenf", 2024, 5,
         pv(2000, kinder("01.01.2001;01.01.2003;01.01.2005;01.01.2007;01.01.2009;01.01.2011;01.01.2013")),
         {{"PVKinderUnter25", 5}, {"Pflegeversicherung", 14.00}, {"PflegeversicherungAGAnteil", 34.00}}},
        {"ungueltige Elemente", 2024, 5, pv(2000, kinder("01.02.2010;abc;;03.04.2012")), {{"PVKinderUnter25", 2}}},
        // The field holds "dd.MM.yyyy" only; blanks around a date are allowed.
        {"andere Datumsformen", 2024, 5, pv(2000, kinder("2010-02-01; 1.2.2010;01.02.10; 03.04.2012 ")),
         {{"PVKinderUnter25", 1}}},
        // Born on 1 July 1999: the 25th year ends on 30 June 2024, so the child counts up to June.
        {"am Monatsersten geboren zaehlt bis zum Vormonat", 2024, 7, pv(3000, kinder("01.07.1999;15.06.2011")),
         {{"PVKinderUnter25", 1}, {"Pflegeversicherung", 66.00}}, 13},
        {"am Monatsersten geboren im Juni", 2024, 6, pv(3000, kinder("01.07.1999;15.06.2011")),
         {{"PVKinderUnter25", 2}, {"Pflegeversicherung", 58.50}}, 13},
        // An expected child does not count before it is born.
        {"nach dem Monat geboren", 2023, 7, pv(2000, kinder("01.01.2010;01.09.2023")),
         {{"PVKinderUnter25", 1}, {"Pflegeversicherung", 34.00}}},
        {"ohne Mitarbeiterdaten kein Kind", 2024, 5, pv(2000, [](Abrechnung& a) {
             kinder("01.01.2010;01.01.2012")(a);
             a.personalGeladen = false;
         }),
         {{"PVKinderUnter25", 0}, {"Pflegeversicherung", 34.00}}},
        {"Feiertag bei Kurzarbeit", 2024, 5, pv(2000, [](Abrechnung& a) { a.J.EFZGFeiertagKurzarbeit = eur(100); }),
         {{"Pflegeversicherung", 43.70}, {"PflegeversicherungAGAnteil", 36.30}}},
    });

    // Saxony: the employer's share is lower.
    neu(2024, 5, 13);
    // The flag without any date counts no child but drops the surcharge: employee 2.2 % and
    // employer 1.2 % of 2000 in Saxony.
    pv(2000, kinder(""))(a_);
    rechnen();
    EXPECT_EQ(a_.J.Pflegeversicherung, eur(44.00));
    EXPECT_EQ(a_.J.PflegeversicherungAGAnteil, eur(24.00));
}

TEST_F(SozialversicherungTest, KindersatzGiltNurImLaufUndAendertDieJahreskonstantenNicht)
{
    // Taken before the run so the program-wide constants can be shown to be untouched afterwards.
    const konstanten::Satz programmweit = konstanten::aktuell().SatzPV;
    neu(2023, 7);
    pv(2000, kinder("01.03.2013;15.06.2011"))(a_);
    a_.KVSatzKasse = 7.3f;
    a_.J.KuGFiktivEntgelt = eur(1000);
    rechnen();
    // Short-time work takes the run's rate for two children.
    EXPECT_EQ(a_.J.KuGFiktivPV, eur(31.50));
    EXPECT_EQ(sv_.arbeitswerte().SatzPV, konstanten::Satz(3.15));
    EXPECT_EQ(sv_.arbeitswerte().SatzPVBisher, konstanten::Satz(3.4));
    // Both the run's copy of the constants and the program-wide ones keep 3.4 %; only the step's
    // working value changes.
    EXPECT_EQ(a_.K.SatzPV, konstanten::Satz(3.4));
    EXPECT_EQ(konstanten::aktuell().SatzPV, programmweit);
    // The next run starts again from the year's rate.
    a_.KeinPVKinderzuschlag = false;
    // Same run without the flag: no child rate, 3.4 % of 1000 = 34.00, so nothing of the first
    // execution is carried over.
    rechnen();
    EXPECT_EQ(a_.J.KuGFiktivPV, eur(34.00));
}

// --- Special person groups ------------------------------------------------------------------------

Vorher azubi(double b, Vorher weiter = {})
{
    // A trainee: a fund rate of 7.3 % and 1.7 %, care due, and an activity key whose form marks
    // the trainee.
    return kv(b, 7.3f, 1.7, [=](Abrechnung& a) {
        a.J.PV = 0;
        a.personalGeladen = true;
        a.P.TaetigkeitsschluesselB = QStringLiteral("01234");
        if (weiter)
            weiter(a);
    });
}

TEST_F(SozialversicherungTest, BesonderePersonengruppenTragenKeineArbeitnehmeranteile)
{
    // At 325 the trainee's shares move to the employer: each employer figure is both rounded
    // halves together, e.g. RV 2 x 30.23 = 60.46. The whole additional 1.7 % of 325 = 5.525,
    // rounded 5.53, stays in the employee column.
    const std::map<std::string, double> verschoben = {
        {"Rentenversicherung", 0}, {"RV AGAnteil", 60.46}, {"Arbeitslosenversicherung", 0}, {"AV AGAnteil", 8.46},
        {"Krankenversicherung", 0}, {"KV AGAnteil", 52.99}, {"KVZusatzBetragAN", 5.53}, {"KVZusatzBetragAG", 0},
        {"Pflegeversicherung", 0}, {"PflegeversicherungAGAnteil", 13.01}};
    // The trainee's whole additional contribution lies in "KVZusatzBetragAN" and, moved, in "KV AGAnteil":
    // no employer half beside it, so statement and booking list count it once.
    pruefen({
        {"Azubi an der Grenze", 2024, 5, azubi(325), verschoben},
        {"Azubi mit Zusatzeinkommen", 2024, 5,
         azubi(325, [](Abrechnung& a) { a.P.GeringfuegigZusatzeinkommen = eur(0.01); }),
         {{"Rentenversicherung", 30.23}, {"RV AGAnteil", 30.23}, {"Krankenversicherung", 26.49}}},
        {"Azubi im halben Monat", 2024, 5, azubi(162.50, [](Abrechnung& a) { a.J.SVTage = 15; }),
         {{"Rentenversicherung", 0}, {"Krankenversicherung", 0}, {"Pflegeversicherung", 0}}},
        {"kein Azubi", 2024, 5, azubi(325, [](Abrechnung& a) { a.P.TaetigkeitsschluesselB = QStringLiteral("1"); }),
         {{"Rentenversicherung", 30.23}}},
        {"vor April 1999 jeder unter der Grenze", 1999, 2,
         azubi(600, [](Abrechnung& a) { a.P.TaetigkeitsschluesselB = QStringLiteral("1"); }),
         {{"Rentenversicherung", 0}, {"Arbeitslosenversicherung", 0}, {"Krankenversicherung", 0}, {"Pflegeversicherung", 0}}},
        {"Personengruppe 123", 2024, 5, azubi(5000, [](Abrechnung& a) {
             a.P.TaetigkeitsschluesselB.clear();
             a.P.Personengruppe = QStringLiteral(" 123 ");
         }),
         {{"Rentenversicherung", 0}, {"RV AGAnteil", 930.00}, {"Arbeitslosenversicherung", 0}, {"Krankenversicherung", 0},
          {"Pflegeversicherung", 0}}},
        // Without the employee's row neither test can be evaluated: nothing moves.
        {"Mitarbeiterdaten nicht lesbar", 2024, 5, azubi(325, [](Abrechnung& a) {
             a.P.Personengruppe = QStringLiteral("123");
             a.personalGeladen = false;
         }),
         {{"Rentenversicherung", 30.23}, {"Arbeitslosenversicherung", 4.23}, {"Pflegeversicherung", 7.48}}},
    });
}

// --- Flat-rate taxes, levies, short-time work, chamber fee ---------------------------------------------

TEST_F(SozialversicherungTest, KirchensteuerUndSolidaritaetszuschlagAufPauschaleSteuern)
{
    // Flat taxes: SolZ 5.5 %, flat church tax 7 %, normal 9 %, farming rate as given. Type 1 is
    // flat church tax, 2 normal church tax, 3 farming; the employer's and the employee's flat wage
    // tax are set separately.
    auto pausch = [](double ag, double an, int art, float landForst = 0) {
        return [=](Abrechnung& a) {
            a.K.SolZSatz = 5.5f;
            a.K.SatzKiStPauschal = 7;
            a.K.SatzKiStNormal = 9;
            a.K.SatzKiStPauschalLandForst = konstanten::Satz::ausDouble(landForst);
            a.KiStPauschalArt = art;
            a.J.PauschaleLSt = eur(ag);
            a.J.PauschaleLStANAbzug = eur(an);
        };
    };
    // On 100: SolZ 5.50 and church tax 7.00. SolZ on 12.34 is 0.6787 with four decimals. Borne by
    // the employee: 12.34 + 0.6787 + 9 % (1.1106) = 14.1293, rounded 14.13; with farming and no
    // rate only 12.34 + 0.6787 = 13.02 and no church tax. Negative flat taxes produce nothing.
    pruefen({
        {"pauschale Kirchensteuer", 2024, 5, pausch(100, 0, 1),
         {{"Pauschale SolZ", 5.5}, {"Pauschale KiSt", 7.00}, {"Pauschale Steuern AN-Abzug", 0}}},
        {"SolZ mit vier Stellen", 2024, 5, pausch(12.34, 0, 0), {{"Pauschale SolZ", 0.6787}, {"Pauschale KiSt", 0}}},
        {"Arbeitnehmer traegt, normale Kirchensteuer", 2024, 5, pausch(0, 12.34, 2),
         {{"Pauschale Steuern AN-Abzug", 14.13}, {"Pauschale SolZ", 0}}},
        {"Land- und Forstwirtschaft ohne Satz", 2024, 5, pausch(100, 12.34, 3),
         {{"Pauschale KiSt", 0}, {"Pauschale Steuern AN-Abzug", 13.02}}},
        {"Land- und Forstwirtschaft mit Satz", 2024, 5, pausch(100, 0, 3, 4.5f), {{"Pauschale KiSt", 4.50}}},
        {"negative Pauschsteuer", 2024, 5, pausch(-5, -5, 1),
         {{"Pauschale SolZ", 0}, {"Pauschale KiSt", 0}, {"Pauschale Steuern AN-Abzug", 0}}},
    });
}

TEST_F(SozialversicherungTest, UmlagenU1U2UndInsolvenzgeldumlage)
{
    // Levies U1 and U2 with both obligations on, the one-off base and the rates.
    auto umlage = [](double b, double ez, float u1, float u2, Vorher weiter = {}) {
        return brutto(b, [=](Abrechnung& a) {
            a.J.EZSVBrutto = eur(ez);
            a.U1Pflicht = a.U2Pflicht = true;
            a.SatzU1 = konstanten::Satz::ausDouble(u1);
            a.SatzU2 = konstanten::Satz::ausDouble(u2);
            if (weiter)
                weiter(a);
        });
    };
    // 2500 x 1.6 % = 40 and the insolvency levy 0.06 % = 1.50. Levies keep four decimals: 1234.56
    // x 0.7 % = 8.6419. From 2006 U2 leaves out the one-off 1000 (2000 x 0.3 % = 6) while the
    // insolvency levy takes 3000 x 0.06 % = 1.80. In 2005 U2 takes 3000 (9) and there is no
    // insolvency levy. Without SV gross, U1 is 1.6 % of the total 450 = 7.2. In 2005 the Gleitzone
    // levies use the fictive 519.04: 8.3046 and 1.5571.
    pruefen({
        {"U1 1,6 %", 2024, 5, umlage(2500, 0, 1.6f, 0), {{"Umlage1", 40}, {"Umlage2", 0}, {"Insolvenzgeldumlage", 1.5}}},
        {"vier Stellen", 2024, 5, umlage(1234.56, 0, 0.7f, 0), {{"Umlage1", 8.6419}}},
        {"ab 2006 ohne Einmalzahlung", 2024, 5, umlage(2000, 1000, 0, 0.3f),
         {{"Umlage2", 6}, {"Insolvenzgeldumlage", 1.80}}},
        {"2005 mit Einmalzahlung", 2005, 5, umlage(2000, 1000, 0, 0.3f), {{"Umlage2", 9}, {"Insolvenzgeldumlage", 0}}},
        {"nur Einmalzahlung", 2024, 5, umlage(0, 1000, 1.6f, 0), {{"Umlage1", 16}}},
        {"ohne SV-Brutto auf das Gesamtbrutto", 2024, 5, umlage(0, 0, 1.6f, 0, [](Abrechnung& a) {
             a.J.BruttoGesamt = eur(450);
         }),
         {{"Umlage1", 7.2}, {"Insolvenzgeldumlage", 0}}},
        // From 2006 U1 and U2 are due on the actual pay also in the Übergangsbereich; only the
        // insolvency levy stays on the reduced base.
        {"Uebergangsbereich U1 auf das Entgelt", 2024, 5, umlage(1000, 0, 1.6f, 0, [](Abrechnung& a) {
             a.J.NiedriglohnAnwenden = true;
         }),
         {{"Niedriglohn Fiktiver Verdienst", 883.94}, {"Umlage1", 16}, {"Insolvenzgeldumlage", 0.5304}}},
        {"Uebergangsbereich 1.200 Euro", 2024, 5, umlage(1200, 0, 1.6f, 0.44f, [](Abrechnung& a) {
             a.J.NiedriglohnAnwenden = true;
         }),
         {{"Umlage1", 19.20}, {"Umlage2", 5.28}}},
        {"2005 Gleitzone auf den fiktiven Verdienst", 2005, 5, umlage(600, 0, 1.6f, 0.3f, [](Abrechnung& a) {
             a.J.NiedriglohnAnwenden = true;
         }),
         {{"Niedriglohn Fiktiver Verdienst", 519.04}, {"Umlage1", 8.3046}, {"Umlage2", 1.5571}}},
        {"Gleitzone mit Verzicht", 2024, 5, umlage(1000, 0, 1.6f, 0, [](Abrechnung& a) {
             a.J.NiedriglohnAnwenden = true;
             a.J.NiedriglohnVerzichtRVReduzierung = true;
         }),
         {{"Umlage1", 16}}},
        {"nicht umlagepflichtig", 2024, 5, umlage(2500, 0, 1.6f, 0, [](Abrechnung& a) { a.U1Pflicht = false; }),
         {{"Umlage1", 0}}},
    });
}

TEST_F(SozialversicherungTest, FiktiveBeitraegeBeiKurzarbeit)
{
    // Short-time work: fictive pay on top of the gross, additional rate 1.6 % from 2019 and 1.1 %
    // before, care due, no childless surcharge.
    auto kug = [](double b, double fiktiv, int jahr, Vorher weiter = {}) {
        return kv(b, 7.3f, jahr >= 2019 ? 1.6 : 1.1, [=](Abrechnung& a) {
            a.J.KuGFiktivEntgelt = eur(fiktiv);
            a.J.PV = 0;
            a.KeinPVKinderzuschlag = true;
            if (weiter)
                weiter(a);
        });
    };
    // RV on fictive 1000 at 18.6 % = 186.00, all borne by the employer, who thus pays 93.00 +
    // 186.00 = 186.00 + 186.00 = 372.00. With 6500 only 550 fit under the 7050 ceiling: 102.30;
    // above the ceiling nothing. KV on 1000 at 14.6 % = 146.00 and in 2014 with 0.9 % more 155.00.
    // In 2016 the employer adds 1.1 % = 11.00 additional. Care code 1 gives no care.
    pruefen({
        // 2022: pension ceiling 7,050 a month.
        {"Rente auf das volle fiktive Entgelt", 2022, 5, kug(2000, 1000, 2022),
         {{"KuGFiktivRV", 186.00}, {"RV AGAnteil", 372.00}}},
        {"Rente bis zur Grenze", 2022, 5, kug(6500, 1000, 2022), {{"KuGFiktivRV", 102.30}}},
        {"Entgelt ueber der Grenze", 2022, 5, kug(7100, 1000, 2022), {{"KuGFiktivRV", 0}}},
        // 2023: health ceiling 4,987.50; the trainee move does not change the cap.
        {"Azubi unter der Grenze", 2023, 5, kug(600, 300, 2023, [](Abrechnung& a) {
             a.personalGeladen = true;
             a.P.TaetigkeitsschluesselB = QStringLiteral("0");
         }),
         {{"KuGFiktivKV", 43.80}, {"KuGFiktivPV", 9.15}}},
        {"ohne Rentenversicherung", 2022, 5, kug(2000, 1000, 2022, [](Abrechnung& a) {
             a.SVSchluessel = QStringLiteral("101");
         }),
         {{"KuGFiktivRV", 0}, {"KuGFiktivKV", 146.00}}},
        {"2016 Zusatzbeitrag einmal zum AG", 2016, 5, kug(2000, 1000, 2016),
         {{"KuGFiktivKV", 146.00}, {"KVZusatzBetragAG", 11.00}, {"KV AGAnteil", 292.00}}},
        {"2014 mit durchschnittlichem Zusatzbeitrag", 2014, 5, kug(2000, 1000, 2014),
         {{"KuGFiktivKV", 155.00}, {"KVZusatzBetragAG", 0}}},
        {"Pflege-Code nicht 0", 2024, 5, kug(2000, 1000, 2024, [](Abrechnung& a) { a.J.PV = 1; }), {{"KuGFiktivPV", 0}}},
        {"ohne KV-Satz nur Pflege", 2024, 5, kug(2000, 1000, 2024, [](Abrechnung& a) { a.KVSatzKasse = 0; }),
         {{"KuGFiktivKV", 0}, {"KuGFiktivPV", 34.00}}},
    });

    // The employer's additional contribution on the fictive pay is added exactly once.
    neu(2016, 5);
    kug(2000, 1000, 2016)(a_);
    // Two executions on the same run must not add the employer's 11.00 twice.
    rechnen();
    rechnen();
    EXPECT_EQ(a_.J.KVZusatzBetragAG, eur(11.00));
    EXPECT_EQ(a_.J.KVAGAnteil, eur(292.00));
}

TEST_F(SozialversicherungTest, Kammerbeitrag)
{
    // Chamber number, KV gross, taxable gross and currency; with euro false the year's constants
    // are loaded in the pre-euro currency.
    auto kammer = [](int nr, double kvBrutto, double steuerbar, bool euro = true) {
        return brutto(kvBrutto, [=](Abrechnung& a) {
            a.J.KammerNr = nr;
            a.J.BruttoGesamt = eur(std::max(kvBrutto, steuerbar));
            a.SteuerbaresBrutto = eur(steuerbar);
            if (!euro)
                konstanten::WaehrungAnwenden(a.K, a.K.Jahr, false);
        });
    };
    // Chamber 1 takes 0.15 % of the KV gross: 2491 x 0.15 % = 3.7365, nothing without KV gross.
    // Chamber 2 takes 0.15 % of the taxable gross from 250 on (0.375). Chamber 3 in 2001 starts at
    // 500: 1000 gives 1.50. Chamber 4 gives nothing.
    pruefen({
        {"Saarland auf das KV-Brutto", 2024, 5, kammer(1, 2491, 2491), {{"Kammerbeitrag", 3.7365}}},
        {"Saarland ohne KV-Brutto", 2024, 5, kammer(1, 0, 1000), {{"Kammerbeitrag", 0}}},
        {"Bremen knapp unter 250", 2024, 5, kammer(2, 0, 249.99), {{"Kammerbeitrag", 0}}},
        {"Bremen ab 250", 2024, 5, kammer(2, 0, 250), {{"Kammerbeitrag", 0.375}}},
        {"Bremen DM unter 500", 2001, 5, kammer(3, 0, 499.99, false), {{"Kammerbeitrag", 0}}},
        {"Bremen DM 1000", 2001, 5, kammer(3, 0, 1000, false), {{"Kammerbeitrag", 1.50}}},
        {"Kammer 4", 2024, 5, kammer(4, 2000, 2000), {{"Kammerbeitrag", 0}}},
    });
}

// --- Minijob flat rates and the pension top-up ------------------------------------------------------

Vorher minijob(double mg, const char* schluessel, Vorher weiter = {})
{
    // Minijob run: total gross, flat-rate key, no ordinary contribution groups ("000"), the
    // employee's data loaded and the Minijob levy rates 1.0 % and 0.24 %.
    return [=](Abrechnung& a) {
        a.J.MinijobGesamtBrutto = eur(mg);
        a.J.BruttoGesamt = eur(mg);
        a.J.MinijobPauschalschluessel = QString::fromLatin1(schluessel);
        a.SVSchluessel = QStringLiteral("000");
        a.personalGeladen = true;
        a.K.MinijobParameter.MinijobSatzU1 = 1.0f;
        a.K.MinijobParameter.MinijobSatzU2 = 0.24f;
        if (weiter)
            weiter(a);
    };
}

// Pre-April-2003 flat-rate pay with its own key, likewise without ordinary contribution groups.
Vorher altesVerfahren(double pg, const char* schluessel)
{
    return [=](Abrechnung& a) {
        a.J.PauschalGeringfuegig = eur(pg);
        a.J.BruttoGesamt = eur(pg);
        a.J.PauschalSchluessel = QString::fromLatin1(schluessel);
        a.SVSchluessel = QStringLiteral("000");
    };
}

// Products whose exact value ends in half a cent, branch by branch and across the years the rates
// change: each share is the rate as written applied to the pay, rounded half up to the cent (the
// levies keep four decimals, halves to even). A rate held as a binary number below its decimal
// (1.525 as 1.52499997) turned several of them a cent short. Expected values worked by hand.
TEST_F(SozialversicherungTest, HalbeCentNachDemSatzWieGeschrieben)
{
    // The flag without birth dates stands for one child: no surcharge and no child rate.
    auto mitKind = [](Abrechnung& a) { a.KeinPVKinderzuschlag = true; };
    auto kv = [](Abrechnung& a) { a.KVSatzKasse = 7.3f; a.KVZusatzSatz = 1.7; };
    auto umlagen = [](Abrechnung& a) {
        a.U1Pflicht = a.U2Pflicht = true;
        a.SatzU1 = 3.3f;
        a.SatzU2 = 0.39f;
    };
    // Transition zone without the childless surcharge, so the care figures show only the zone's
    // split.
    auto uebergang = [](Abrechnung& a) {
        a.J.NiedriglohnAnwenden = true;
        a.KeinPVKinderzuschlag = true;
    };
    pruefen({
        // Care 2019 to June 2023: 3.05 %, each side 1.525 %; 4,500.00 x 1.525 % = 68.625.
        {"Pflege Juni 2022 ein Kind", 2022, 6, pv(4500, mitKind),
         {{"Pflegeversicherung", 68.63}, {"PflegeversicherungAGAnteil", 68.63}}},
        {"Pflege Juni 2023 ein Kind", 2023, 6, pv(4500, kinder("01.03.2013")),
         {{"Pflegeversicherung", 68.63}, {"PflegeversicherungAGAnteil", 68.63}}},
        {"Pflege Juni 2023 drei Kinder", 2023, 6, pv(4500, kinder("01.03.2013;15.06.2011;02.02.2010")),
         {{"Pflegeversicherung", 68.63}, {"PflegeversicherungAGAnteil", 68.63}}},
        // Childless 2021: 38.125 each side, plus 0.25 % of 2,500.00 = 6.25.
        {"Pflege Juni 2021 kinderlos", 2021, 6, pv(2500),
         {{"Pflegeversicherung", 44.38}, {"PflegeversicherungAGAnteil", 38.13}}},
        // 2015 to 2016: 2.35 %, each side 1.175 %; 3,500.00 x 1.175 % = 41.125, surcharge 8.75.
        {"Pflege Juni 2016 kinderlos", 2016, 6, pv(3500),
         {{"Pflegeversicherung", 49.88}, {"PflegeversicherungAGAnteil", 41.13}}},
        // 2013 to 2014: 2.05 %, each side 1.025 %; 2,500.00 x 1.025 % = 25.625.
        {"Pflege Juni 2014 ein Kind", 2014, 6, pv(2500, mitKind),
         {{"Pflegeversicherung", 25.63}, {"PflegeversicherungAGAnteil", 25.63}}},
        // Saxony 2021: employer 1.025 %, employee 2.025 % (50.625).
        {"Pflege Sachsen Juni 2021 ein Kind", 2021, 6, pv(2500, mitKind),
         {{"Pflegeversicherung", 50.63}, {"PflegeversicherungAGAnteil", 25.63}}, 13},
        // From July 2023 3.4 %, employer 1.7 %; two children 3.15 %: employee 1.45 % of 3,010.00 = 43.645.
        {"Pflege August 2023 zwei Kinder", 2023, 8, pv(3010, kinder("01.03.2013;15.06.2011")),
         {{"Pflegeversicherung", 43.65}, {"PflegeversicherungAGAnteil", 51.17}}},
        // Childless from July 2023: 1.7 % of 2,505.00 = 42.585, surcharge 0.6 % = 15.03.
        {"Pflege August 2023 kinderlos", 2023, 8, pv(2505),
         {{"Pflegeversicherung", 57.62}, {"PflegeversicherungAGAnteil", 42.59}}},
        // Pension 2008: 19.9 %, each side 9.95 % of 2,010.00 = 199.995.
        {"Rente 2008", 2008, 6, brutto(2010), {{"Rentenversicherung", 200.00}, {"RV AGAnteil", 200.00}}},
        // Unemployment 2023: 2.6 %, each side 1.3 % of 2,005.00 = 26.065.
        {"Arbeitslosen 2023", 2023, 6, brutto(2005),
         {{"Arbeitslosenversicherung", 26.07}, {"AV AGAnteil", 26.07}}},
        // Health 2024: 7.3 % = 219.73 each side; additional 1.7 %, each side 0.85 % of 3,010.00 = 25.585.
        {"Kranken 2024 mit Zusatzbeitrag", 2024, 6, brutto(3010, kv),
         {{"KV AGAnteil", 219.73}, {"KVZusatzBetragAN", 25.59}, {"KVZusatzBetragAG", 25.59}, {"Krankenversicherung", 245.32}}},
        // Health 2008: the fund's 6.95 % of 3,010.00 = 209.195; the employee adds 0.9 %: 7.85 % = 236.285.
        {"Kranken 2008 Kassensatz", 2008, 6, brutto(3010, [](Abrechnung& a) { a.KVSatzKasse = 6.95f; }),
         {{"KV AGAnteil", 209.20}, {"Krankenversicherung", 236.29}}},
        // Levies keep four decimals: 2,000.15 x 3.3 % = 66.00495 -> 66.0050.
        {"Umlage 1", 2023, 6, brutto(2000.15, umlagen), {{"Umlage1", 66.0050}}},
        // 2,000.50 x 0.39 % = 7.80195 -> 7.8020.
        {"Umlage 2", 2023, 6, brutto(2000.50, umlagen), {{"Umlage2", 7.8020}}},
        // 2023: 0.06 % of 2,000.25 = 1.20015 -> 1.2002.
        {"Insolvenzgeldumlage 2023", 2023, 6, brutto(2000.25), {{"Insolvenzgeldumlage", 1.2002}}},
        // Minijob 2023: U2 0.24 % of 506.25 = 1.215.
        {"Minijob Umlage 2", 2023, 6, minijob(506.25, "100", [](Abrechnung& a) { a.MinijobU2Pflicht = true; }),
         {{"Minijob U2Betrag", 1.22}}},
        // Gleitzone June 2022 (F 0.7509, 450 to 1,300): 593.21 gives the base 500.00; both halves
        // 1.525 % of 500.00 = 7.625 -> 7.63, together 15.26; the employer 1.525 % of 593.21 = 9.05.
        {"Gleitzone Juni 2022", 2022, 6, pv(593.21, uebergang),
         {{"Niedriglohn Fiktiver Verdienst", 500.00}, {"Pflegeversicherung", 6.21}, {"PflegeversicherungAGAnteil", 9.05}}},
        // Übergangsbereich June 2023 (F 0.6922, 520 to 2,000): 594.00 gives the total base 441.95
        // (2 x 6.74 = 13.48) and the employee's base 100.00 (1.525 % = 1.525 -> 1.53).
        {"Uebergangsbereich Juni 2023", 2023, 6, pv(594, uebergang),
         {{"Niedriglohn Fiktiver Verdienst", 441.95}, {"Pflegeversicherung", 1.53}, {"PflegeversicherungAGAnteil", 11.95}}},
    });
}

// A contribution is rounded once to the cent from the exact product of base and rate, half a cent
// and more up, less down; a share borne half and half is the half rate rounded. Each product below
// lies less than 0.00005 below half a cent, where a step to four decimals before the cent would
// round up. Expected values worked by hand.
TEST_F(SozialversicherungTest, BeitraegeEinmalAufDenCentGerundet)
{
    auto feiertag = [](double e) { return [=](Abrechnung& a) { a.J.EFZGFeiertagKurzarbeit = eur(e); }; };
    auto mitKind = [](Abrechnung& a) { a.KeinPVKinderzuschlag = true; };
    auto weitere = [](double h) { return [=](Abrechnung& a) { a.J.NormallohnHinzurechnung = eur(h); }; };
    // Short-time work on a 1000 run with 7.3 % and 1.7 %; the fictive pay alone varies between
    // cases.
    auto kug = [](double fiktiv) {
        return kv(1000, 7.3f, 1.7, [=](Abrechnung& a) {
            a.J.KuGFiktivEntgelt = eur(fiktiv);
            a.J.PV = 0;
        });
    };
    // Flat church tax type and the employer's and the employee's flat wage tax.
    auto pauschal = [](double ag, double an, int art) {
        return [=](Abrechnung& a) {
            a.KiStPauschalArt = art;
            a.J.PauschaleLSt = eur(ag);
            a.J.PauschaleLStANAbzug = eur(an);
        };
    };
    pruefen({
        // 1,135.86 x 9.3 % = 105.63498.
        {"Rente Sachsen 2018", 2018, 6, brutto(1135.86), {{"Rentenversicherung", 105.63}, {"RV AGAnteil", 105.63}}, 13},
        // 3,042.26 x 7.3 % = 222.08498; additional rate 1.0 % by the employee alone: 30.4226.
        {"Kranken 2018", 2018, 6, kv(3042.26, 7.3f, 1.0),
         {{"KV AGAnteil", 222.08}, {"KVZusatzBetragAN", 30.42}, {"Krankenversicherung", 252.50}}},
        // 6,509.58 x 1.2 % = 78.11496.
        {"Arbeitslosen 2022", 2022, 6, brutto(6509.58), {{"Arbeitslosenversicherung", 78.11}, {"AV AGAnteil", 78.11}}},
        // Additional rate 1.6 %, each side 0.8 % of 1,963.12 = 15.70496; 7.3 % = 143.30776.
        {"Zusatzbeitrag 2023", 2023, 6, kv(1963.12, 7.3f, 1.6),
         {{"KVZusatzBetragAN", 15.70}, {"KVZusatzBetragAG", 15.70}, {"KV AGAnteil", 143.31}, {"Krankenversicherung", 159.01}}},
        // 1,582.69 x 1.3 % = 20.57497.
        {"Arbeitslosen 2023", 2023, 6, brutto(1582.69), {{"Arbeitslosenversicherung", 20.57}, {"AV AGAnteil", 20.57}}},
        // Gleitzone 2018 (F 0.7547, 450 to 850): 757.15 gives 731.53, T = 2 x R2(68.03229) = 136.06;
        // the employer 9.3 % of the pay = 70.41495, the employee 136.06 - 70.41.
        {"Rente Gleitzone 2018", 2018, 6, gleit(757.15),
         {{"Niedriglohn Fiktiver Verdienst", 731.53}, {"RV AGAnteil", 70.41}, {"Rentenversicherung", 65.65}}},
        // June 2022 (F 0.7509, 450 to 1,300): 460.89 gives 350.23, T = 2 x R2(25.56679) = 51.14; the
        // employer 7.3 % of the pay = 33.64497. Additional rate 1.3 %: the employer 0.65 % of the pay
        // = 2.995785 -> 3.00, 2 x R2(2.276495) - 3.00 = 1.56 for the employee: 51.14 + 1.56 - 33.64.
        {"Kranken Gleitzone Juni 2022", 2022, 6, kv(460.89, 7.3f, 1.3, [](Abrechnung& a) { a.J.NiedriglohnAnwenden = true; }),
         {{"Niedriglohn Fiktiver Verdienst", 350.23}, {"KV AGAnteil", 33.64}, {"KVZusatzBetragAG", 3.00},
          {"KVZusatzBetragAN", 1.56}, {"Krankenversicherung", 19.06}}},
        // 2021 (F 0.7509, 450 to 1,300): 1,002.08 gives 962.79, T = 2 x R2(11.55348) = 23.10; the
        // employer 1.2 % of the pay = 12.02496.
        {"Arbeitslosen Gleitzone 2021", 2021, 6, gleit(1002.08),
         {{"Niedriglohn Fiktiver Verdienst", 962.79}, {"AV AGAnteil", 12.02}, {"Arbeitslosenversicherung", 11.08}}},
        // 701.31 gives 622.36, T = 2 x R2(9.49099) = 18.98; the employer 1.525 % of the pay =
        // 10.6949775; the childless surcharge 0.25 % of 622.36 = 1.5559: 18.98 - 10.69 + 1.56.
        {"Pflege Gleitzone 2021", 2021, 6, pv(701.31, [](Abrechnung& a) { a.J.NiedriglohnAnwenden = true; }),
         {{"Niedriglohn Fiktiver Verdienst", 622.36}, {"PflegeversicherungAGAnteil", 10.69}, {"Pflegeversicherung", 9.85}}},
        // Übergangsbereich 2024 (F 0.6846, 538 to 2,000): 1,002.50 gives the employee's base
        // 464.50 x 2,000 / 1,462 = 635.43 (9.3 % = 59.09499) and 886.73, T = 2 x R2(82.46589) = 164.94.
        {"Rente Uebergangsbereich 2024", 2024, 5, gleit(1002.50),
         {{"Niedriglohn Fiktiver Verdienst", 886.73}, {"Rentenversicherung", 59.09}, {"RV AGAnteil", 105.85}}},
        // Holiday pay of short-time work, borne by the employer at the full rate: 502.93 x 18.6 % =
        // 93.54498; the employee 9.3 % of 2,497.07 = 232.22751.
        {"Rente Feiertag bei Kurzarbeit", 2024, 5, brutto(3000, feiertag(502.93)),
         {{"Rentenversicherung", 232.23}, {"RV AGAnteil", 325.77}}},
        // 500.96 x 2.6 % = 13.02496; the employee 1.3 % of 2,499.04 = 32.48752.
        {"Arbeitslosen Feiertag bei Kurzarbeit", 2024, 5, brutto(3000, feiertag(500.96)),
         {{"Arbeitslosenversicherung", 32.49}, {"AV AGAnteil", 45.51}}},
        // 401.13 x 14.6 % = 58.56498; 7.3 % of 2,598.87 = 189.71751; 0.85 % of it = 22.0903950, 1.7 % of
        // 401.13 = 6.81921.
        {"Kranken Feiertag bei Kurzarbeit", 2024, 5, kv(3000, 7.3f, 1.7, feiertag(401.13)),
         {{"KV AGAnteil", 248.28}, {"Krankenversicherung", 211.81}, {"KVZusatzBetragAG", 28.91}}},
        // 400.88 x 1.7 % = 6.81496; 0.85 % of 2,599.12 = 22.09252.
        {"Zusatzbeitrag Feiertag bei Kurzarbeit", 2024, 5, kv(3000, 7.3f, 1.7, feiertag(400.88)),
         {{"KVZusatzBetragAN", 22.09}, {"KVZusatzBetragAG", 28.90}}},
        // June 2022, childless: 1,699.56 x 1.525 % = 25.91829, x 0.35 % = 5.94846; the employer adds
        // 300.44 x 3.4 % = 10.21496.
        {"Pflege Feiertag bei Kurzarbeit", 2022, 6, pv(2000, feiertag(300.44)),
         {{"Pflegeversicherung", 31.87}, {"PflegeversicherungAGAnteil", 36.13}}},
        // Before 2015 the employee pays 7.3 + 0.9 %: 2,001.89 x 8.2 % = 164.15498; 7.3 % = 146.13797.
        {"Kranken 2012", 2012, 6, kv(2001.89, 7.3f, 0), {{"Krankenversicherung", 164.15}, {"KV AGAnteil", 146.14}}},
        // 2016: additional rate 1.1 % by the employee: 2,000.45 x 1.1 % = 22.00495; 7.3 % = 146.03285.
        {"Zusatzbeitrag 2016", 2016, 6, kv(2000.45, 7.3f, 1.1),
         {{"KVZusatzBetragAN", 22.00}, {"KV AGAnteil", 146.03}, {"Krankenversicherung", 168.03}}},
        // 2024 childless: 2,000.88 x 1.7 % = 34.01496 (each side), surcharge 0.6 % = 12.00528.
        {"Pflege 2024 kinderlos", 2024, 5, pv(2000.88), {{"Pflegeversicherung", 46.02}, {"PflegeversicherungAGAnteil", 34.01}}},
        // The surcharge rounded by itself: 2,000.83 x 0.6 % = 12.00498; 1.7 % = 34.01411.
        {"Pflege 2024 Zuschlag", 2024, 5, pv(2000.83), {{"Pflegeversicherung", 46.01}, {"PflegeversicherungAGAnteil", 34.01}}},
        // Another employment shares the ceiling of 5,175.00: 4,000 x 5,175 / 5,192.18 = 3,986.7647, whose
        // 1.7 % is 67.7749999 and 0.6 % 23.9205882; with 1,279.49 the base is 3,920.8333, its 0.6 %
        // 23.5249998 and 1.7 % 66.6541661.
        {"Pflege mit weiterer Beschaeftigung", 2024, 5, pv(4000, weitere(1192.18)),
         {{"Brutto KV", 3986.7647}, {"Pflegeversicherung", 91.69}, {"PflegeversicherungAGAnteil", 67.77}}},
        {"Pflege mit weiterer Beschaeftigung Zuschlag", 2024, 5, pv(4000, weitere(1279.49)),
         {{"Brutto KV", 3920.8333}, {"Pflegeversicherung", 90.17}, {"PflegeversicherungAGAnteil", 66.65}}},
        // Two children: 3.15 - 1.7 = 1.45 %, 2,003.10 x 1.45 % = 29.04495; the employer 1.7 % = 34.0527.
        {"Pflege 2024 zwei Kinder", 2024, 5, pv(2003.10, kinder("01.03.2013;15.06.2011")),
         {{"Pflegeversicherung", 29.04}, {"PflegeversicherungAGAnteil", 34.05}}},
        // Saxony 2018: employee 1.775 %, employer 0.775 %. 2,000.28 x 1.775 % = 35.50497, x 0.775 % =
        // 15.50217; 2,000.64 x 0.775 % = 15.50496, x 1.775 % = 35.51136.
        {"Pflege Sachsen 2018 Arbeitnehmer", 2018, 6, pv(2000.28, mitKind),
         {{"Pflegeversicherung", 35.50}, {"PflegeversicherungAGAnteil", 15.50}}, 13},
        {"Pflege Sachsen 2018 Arbeitgeber", 2018, 6, pv(2000.64, mitKind),
         {{"Pflegeversicherung", 35.51}, {"PflegeversicherungAGAnteil", 15.50}}, 13},
        // A trainee under the low-earner limit: the additional contribution at the average 1.7 % of
        // 200.88 = 3.41496; the employer bears 7.3 % = 14.66424 twice and it.
        {"Azubi Zusatzbeitrag", 2024, 5, azubi(200.88),
         {{"KVZusatzBetragAN", 3.41}, {"KV AGAnteil", 32.73}, {"Krankenversicherung", 0}}},
        // Short-time work, fictive pay: 502.93 x 18.6 % = 93.54498; 401.13 x 14.6 % = 58.56498;
        // 400.88 x 1.7 % = 6.81496 beside 0.85 % of 1,000.00; 300.44 x 3.4 % = 10.21496.
        {"Kurzarbeit Rente", 2024, 5, kug(502.93), {{"KuGFiktivRV", 93.54}, {"RV AGAnteil", 186.54}}},
        {"Kurzarbeit Kranken", 2024, 5, kug(401.13), {{"KuGFiktivKV", 58.56}, {"KV AGAnteil", 131.56}}},
        {"Kurzarbeit Zusatzbeitrag", 2024, 5, kug(400.88), {{"KVZusatzBetragAG", 15.31}}},
        {"Kurzarbeit Pflege", 2024, 5, kug(300.44), {{"KuGFiktivPV", 10.21}}},
        // Minijob with the pension top-up: 502.93 x 18.6 % = 93.54498 less 15 % = 75.4395.
        {"Minijob Aufstockung", 2024, 5, minijob(502.93, "104"), {{"Minijob RV", 75.44}, {"Minijob RVAufstockung", 18.10}}},
        // The minimum base of 29 days: 175.00 x 29 / 30 x 18.6 % = 31.465 exactly, less 15.00.
        {"Minijob Mindestbemessungsgrundlage 29 Tage", 2019, 5, minijob(100, "104", [](Abrechnung& a) { a.J.SVTage = 29; }),
         {{"Minijob RV", 15.00}, {"Minijob RVAufstockung", 16.47}}},
        // Flat church tax 6.5 % of 100.23 = 6.514950; the employer's surcharge keeps four decimals
        // (5.51265 -> 5.5126, halves to even).
        {"pauschale Kirchensteuer", 2024, 5, pauschal(100.23, 0, 1), {{"Pauschale KiSt", 6.51}, {"Pauschale SolZ", 5.5126}}},
        // Borne by the employee: 100.09 + 5.5 % (5.504950) + 8 % (8.0072).
        {"pauschale Steuern des Arbeitnehmers", 2024, 5, pauschal(0, 100.09, 2), {{"Pauschale Steuern AN-Abzug", 113.60}}},
    });
}

// Every cent amount from 0.01 to 10,000.00 through the whole step at the rates of four years, one of
// them with rates of three decimals (care 1.525 % a side, Saxony's 1.775 and 0.775 %): each share of
// pension, unemployment, health with its additional rate, and care against integer arithmetic on
// cents and ten-thousandths of a percent, rounded once half up, on the base under the month's ceiling.
TEST_F(SozialversicherungTest, JederCentBetragEinmalGerundet)
{
    // One set of rates per year: period, state (13 Saxony), the fund's additional rate and whether
    // the two-child care rate applies.
    struct Jahr {
        int jahr, monat, land;
        double zusatz;        // the fund's additional rate
        bool zweiKinder;      // 2024: the care rate of two children, 3.15 %
    } jahre[] = {{2012, 6, 1, 0, false}, {2018, 6, 13, 1.0, false}, {2021, 6, 1, 1.3, false}, {2024, 5, 1, 1.7, true}};
    // 1,000,000 cents is 10,000.00; each year runs one million executions.
    constexpr std::int64_t bis = 1'000'000;
    // amount in cents x rate in ten-thousandths of a percent / 10^6 (10^6 x 2 for a half) in cents.
    auto anteil = [](std::int64_t cent, konstanten::Satz satz, bool halb) {
        // Example with 2.6 % held as 26000: 158269 cents x 26000 + 1,000,000, divided by 2,000,000
        // = 2057 cents, i.e. 1,582.69 x 1.3 % = 20.57497 rounded once to 20.57. Adding half the
        // divisor before the integer division rounds half up.
        const std::int64_t n = halb ? 2'000'000 : 1'000'000;
        return Currency::ausCent((cent * satz.roh() + n / 2) / n);
    };
    auto t = [](Currency c) { return c.text().toStdString(); };
    // The year's ceiling in cents must divide by 12, so the month's ceiling is exact and the
    // oracle needs no rounding of its own.
    auto monatsgrenze = [](Currency jahr) {
        const std::int64_t cent = jahr.roh() / (Currency::Skala / 100);
        EXPECT_EQ(cent % 12, 0);
        return cent / 12;
    };
    for (const Jahr& j : jahre) {
        SCOPED_TRACE(j.jahr);
        neu(j.jahr, j.monat, j.land);
        // Rates and person data are set once; the loop below changes only the pay, which relies on
        // a repeated execution giving the same result.
        kv(0, 7.3f, j.zusatz, [&](Abrechnung& a) {
            a.J.PV = 0;
            a.personalGeladen = true;
            a.P.TaetigkeitsschluesselB = QStringLiteral("1");
            if (j.zweiKinder)
                kinder("01.03.2013;15.06.2011")(a);
        })(a_);
        const konstanten::JahresKonstanten& K = a_.K;
        const std::int64_t grenzeRV = monatsgrenze(K.BemessungsgrenzeRVAV);
        const std::int64_t grenzeKV = monatsgrenze(K.BemessungsgrenzeKVPV);
        const konstanten::Satz r = a_.KVSatzKasse;
        const konstanten::Satz z = a_.KVZusatzSatz;
        // The employee's care rate is the total, or 3.15 % for two children, less the employer's
        // share. The childless surcharge is rounded by itself below.
        const konstanten::Satz pvAN = (j.zweiKinder ? konstanten::Satz(3.15) : K.SatzPV) - K.SatzPVAGAnteil;
        int abweichungen = 0;
        for (std::int64_t c = 1; c <= bis; ++c) {
            a_.J.BruttoSVRechenwert = a_.J.BruttoGesamt = Currency::ausCent(c);
            rechnen();
            const std::int64_t rvav = std::min(c, grenzeRV);
            const std::int64_t kvpv = std::min(c, grenzeKV);
            const Currency rv = anteil(rvav, K.SatzRV, true);
            const Currency av = anteil(rvav, K.SatzAV, true);
            const Currency kvAG = anteil(kvpv, r, false);
            Currency kvAN = kvAG, zusatzAN, zusatzAG;
            // Before 2015 the employee pays the fund rate plus the average additional rate. From
            // 2015 to 2018 the additional rate is the employee's alone, and from 2019 it is split
            // in halves.
            if (j.jahr < 2015) {
                kvAN = anteil(kvpv, r + K.SatzKVZusatzDurchschnitt, false);
            } else if (j.jahr <= 2018) {
                zusatzAN = anteil(kvpv, z, false);
                kvAN += zusatzAN;
            } else {
                zusatzAN = zusatzAG = anteil(kvpv, z, true);
                kvAN += zusatzAN;
            }
            Currency pv = anteil(kvpv, pvAN, false);
            if (!j.zweiKinder)
                pv += anteil(kvpv, K.PVKinderlosZuschlag, false);
            const Currency pvAG = anteil(kvpv, K.SatzPVAGAnteil, false);
            const Lohnjournal& J = a_.J;
            // Every share of both sides is compared, so a cent lost on either side is caught.
            if (J.Rentenversicherung != rv || J.RVAGAnteil != rv || J.Arbeitslosenversicherung != av || J.AVAGAnteil != av
                || J.KVAGAnteil != kvAG || J.Krankenversicherung != kvAN || J.KVZusatzBetragAN != zusatzAN
                || J.KVZusatzBetragAG != zusatzAG || J.Pflegeversicherung != pv || J.PflegeversicherungAGAnteil != pvAG) {
                // At most five mismatches are printed per year, while all of them are counted.
                if (++abweichungen <= 5)
                    ADD_FAILURE() << t(Currency::ausCent(c)) << ": RV " << t(J.Rentenversicherung) << "/" << t(J.RVAGAnteil)
                                  << " statt " << t(rv) << ", AV " << t(J.Arbeitslosenversicherung) << "/" << t(J.AVAGAnteil)
                                  << " statt " << t(av) << ", KV " << t(J.Krankenversicherung) << "/" << t(J.KVAGAnteil)
                                  << " statt " << t(kvAN) << "/" << t(kvAG) << ", Zusatz " << t(J.KVZusatzBetragAN) << "/"
                                  << t(J.KVZusatzBetragAG) << " statt " << t(zusatzAN) << "/" << t(zusatzAG) << ", PV "
                                  << t(J.Pflegeversicherung) << "/" << t(J.PflegeversicherungAGAnteil) << " statt " << t(pv)
                                  << "/" << t(pvAG);
            }
        }
        EXPECT_EQ(abweichungen, 0);
    }
}

TEST_F(SozialversicherungTest, MinijobPauschalenUndRVAufstockung)
{
    // 2019 on 450 with key "114": KV 13 % = 58.50, RV 15 % = 67.50, together the employer's
    // 126.00. The employee's top-up 3.6 % = 16.20 is deducted: net pay items -16.20, payout
    // 433.80. Under the minimum base, 175 x 18.6 % - 15.00 = 17.55. In half a month, or with
    // further income, the minimum is not used: 3.6 % of 100 = 3.60. The Minijob levies are 4.50
    // and 1.08 while the ordinary U1 stays 0. An empty key drops the flat rates but keeps U1.
    pruefen({
        {"2019 mit Aufstockung", 2019, 5, minijob(450, "114"),
         {{"Minijob KV", 58.50}, {"Minijob RV", 67.50}, {"Minijob RVAufstockung", 16.20}, {"AG-Pauschale SV", 126.00},
          {"Netto Bezüge", -16.20}, {"Auszahlungsbetrag", 433.80}, {"Netto", 450}}},
        {"unter der Mindestbemessungsgrundlage", 2019, 5, minijob(100, "104"),
         {{"Minijob RV", 15.00}, {"Minijob RVAufstockung", 17.55}}},
        {"halber Monat", 2019, 5, minijob(100, "104", [](Abrechnung& a) { a.J.SVTage = 15; }),
         {{"Minijob RVAufstockung", 3.60}}},
        {"mit Zusatzeinkommen", 2019, 5,
         minijob(100, "104", [](Abrechnung& a) { a.P.GeringfuegigZusatzeinkommen = eur(100); }),
         {{"Minijob RVAufstockung", 3.60}}},
        {"Umlagen des Minijobs", 2019, 5, minijob(450, "114", [](Abrechnung& a) {
             a.MinijobU1Pflicht = true;
             a.MinijobU2Pflicht = true;
             a.U1Pflicht = true;
             a.SatzU1 = 1.6f;
         }),
         {{"Minijob U1Betrag", 4.50}, {"Minijob U2Betrag", 1.08}, {"Umlage1", 0}, {"Insolvenzgeldumlage", 0.27}}},
        {"leerer Schluessel", 2019, 5, minijob(450, "", [](Abrechnung& a) { a.MinijobU1Pflicht = true; }),
         {{"Minijob KV", 0}, {"Minijob RV", 0}, {"Minijob RVAufstockung", 0}, {"Minijob U1Betrag", 4.50}}},
        {"ohne U1-Pflicht", 2019, 5, minijob(450, "114"), {{"Minijob U1Betrag", 0}, {"Umlage1", 0}}},
        {"2002 altes Verfahren mit Aufstockung", 2002, 5, altesVerfahren(100, "0130"),
         {{"Pauschal KV", 10.0}, {"Pauschal RV", 29.6050}, {"Pauschal RV-Aufstockung", 17.6050},
          {"Netto Bezüge", -17.6050}}},
        {"2002 altes Verfahren ohne Aufstockung", 2002, 5, altesVerfahren(325, "0010"),
         {{"Pauschal RV", 39.0}, {"Pauschal RV-Aufstockung", 0}}},
        {"April 2003 ohne Schluessel keine Warnung", 2003, 4, altesVerfahren(300, "0000"), {{"Pauschal RV", 0}}},
    });
}

TEST_F(SozialversicherungTest, WarnungenBeiPauschalenDesFalschenVerfahrens)
{
    neu(2003, 4);
    altesVerfahren(300, "0020")(a_);
    // The prepared answer closes the warning the step shows; the shown dialogs are collected in
    // order.
    dialoge_.antworte(dialoge::vbOK);
    rechnen();
    // Exactly one warning: key "0020" in April 2003 belongs to the old method.
    ASSERT_EQ(dialoge_.gezeigt().size(), 1);
    EXPECT_EQ(dialoge_.gezeigt().back().text,
              QStringLiteral("Achtung! Ab April 2003 sind die pauschalen SV-Beiträge\r"
                             "nur noch über die neuen Minijob-Regelungen möglich!\r\r"
                             "Sie sollten daher die Abrechnung auf diesen Sachverhalt anpassen\r"
                             "und die neue Lohnart für Minijobs anwenden."));
    // After the warning no old-method flat rate is charged.
    EXPECT_EQ(a_.J.PauschalKV, Currency());
    EXPECT_EQ(a_.J.PauschalRV, Currency());

    neu(2003, 3);
    minijob(300, "114", [](Abrechnung& a) {
        a.U1Pflicht = true;
        a.SatzU1 = 1.6f;
    })(a_);
    dialoge_.antworte(dialoge::vbOK);
    rechnen();
    // The collected dialogs are not cleared, so the second warning is number two.
    ASSERT_EQ(dialoge_.gezeigt().size(), 2);
    EXPECT_EQ(dialoge_.gezeigt().back().text,
              QStringLiteral("Achtung! Vor April 2003 sind die pauschalen SV-Beiträge\r"
                             "über die Minijob-Regelungen nicht möglich!\r\r"
                             "Sie sollten daher die Abrechnung auf diesen Sachverhalt anpassen\r"
                             "und die ältere Lohnart für solche pauschale Bezüge anwenden."));
    EXPECT_EQ(dialoge_.gezeigt().back().titel, QStringLiteral("ZQ-Lohn"));
    EXPECT_EQ(a_.J.MinijobKV, Currency());
    // The ordinary levy stays as computed: without SV gross on the whole gross.
    EXPECT_EQ(a_.J.Umlage1, eur(4.80));
}

// --- Deductions, net pay and payout -----------------------------------------------------------------

TEST_F(SozialversicherungTest, AbzuegeNettoUndAuszahlung)
{
    // Only net pay items: no deductions, net 0, payout 50. All ten: 325 taxes + 279 RV + 39 AV +
    // 40 one-off taxes + 4.5 chamber = 687.5, net 3000 - 687.5 = 2312.5, payout 2312.5 - 25 =
    // 2287.5. Over the gross: 100 - 200 - 9.30 - 1.30 = -110.60, which is kept as negative and not
    // set to 0.
    pruefen({
        {"nur Nettobezuege", 2024, 5, [](Abrechnung& a) { a.J.NettoBezuege = eur(50); },
         {{"Abzüge", 0}, {"Netto", 0}, {"Auszahlungsbetrag", 50}}},
        {"alle zehn Abzuege", 2024, 5, brutto(3000, [](Abrechnung& a) {
             a.J.Lohnsteuer = eur(300);
             a.J.Kirchensteuer = eur(20);
             a.J.Solidaritaetszuschlag = eur(5);
             a.SteuernEZ = eur(40);
             a.J.KammerNr = 1;
             a.J.NettoBezuege = eur(-25);
         }),
         // 325 taxes + 279 RV + 39 AV + 40 one-off taxes + 4.5 chamber fee.
         {{"Abzüge", 687.5}, {"Netto", 2312.5}, {"Auszahlungsbetrag", 2287.5}}},
        {"Abzuege ueber dem Brutto", 2024, 5, brutto(100, [](Abrechnung& a) { a.J.Lohnsteuer = eur(200); }),
         {{"Netto", -110.60}, {"Auszahlungsbetrag", -110.60}}},
    });
}

// --- Repeatability ----------------------------------------------------------------------------------

// Every column of the run and the window values the step writes.
std::vector<std::pair<QString, QVariant>> schnappschuss(const Abrechnung& a)
{
    // Each column by type, in column-list order, so two snapshots compare position by position.
    std::vector<std::pair<QString, QVariant>> w;
    for (const auto& s : abrechnung::LohnjournalSpalten()) {
        QVariant v;
        switch (s.typ) {
        // Money is stored as its raw value, so even a change in the fourth decimal is seen.
        case abrechnung::SpaltenTyp::Geld: v = QVariant::fromValue((a.J.*s.geld).roh()); break;
        case abrechnung::SpaltenTyp::Ganzzahl: v = s.ganz ? a.J.*s.ganz : a.J.*s.lang; break;
        case abrechnung::SpaltenTyp::Boolean: v = a.J.*s.boolesch; break;
        case abrechnung::SpaltenTyp::Single: v = a.J.*s.single; break;
        case abrechnung::SpaltenTyp::Double: v = a.J.*s.doppelt; break;
        case abrechnung::SpaltenTyp::Datum: v = a.J.*s.datum; break;
        case abrechnung::SpaltenTyp::Text: v = a.J.*s.text; break;
        }
        w.emplace_back(QString::fromUtf16(s.name), v);
    }
    // The report bases, the deductions and the employer's Minijob flat rate are window values
    // outside the columns. The key names only label a failure.
    for (std::size_t i = 0; i < a.BruttoAnteile.size(); ++i)
        w.emplace_back(QStringLiteral("MeldeBrutto%1").arg(i), QVariant::fromValue(a.BruttoAnteile[i].roh()));
    w.emplace_back(QStringLiteral("Abzüge"), QVariant::fromValue(a.Abzuege.roh()));
    w.emplace_back(QStringLiteral("AG-Pauschale"), QVariant::fromValue(a.MinijobPSV.roh()));
    return w;
}

TEST_F(SozialversicherungTest, ZweiterLaufAendertNichts)
{
    // Three runs that touch as many sections as possible at once; the expected maps stay empty
    // because only the comparison of two executions counts.
    const std::vector<Fall> laeufe = {
        {"Uebergangsbereich mit Kindern, Kurzarbeit, Einmalzahlung, Kammer und Umlagen", 2023, 9,
         kv(1500, 7.3f, 1.6, [](Abrechnung& a) {
             pv(1500, kinder("01.01.2010;01.01.2012;01.01.2014"))(a);
             a.J.NiedriglohnAnwenden = true;
             a.J.EZSVBrutto = eur(300);
             a.J.KuGFiktivEntgelt = eur(400);
             a.J.EFZGFeiertagKurzarbeit = eur(50);
             a.J.KammerNr = 1;
             a.U1Pflicht = a.U2Pflicht = true;
             a.SatzU1 = 1.6f;
             a.SatzU2 = 0.44f;
             a.J.PauschaleLSt = eur(30);
             a.J.PauschaleLStANAbzug = eur(10);
             a.KiStPauschalArt = 2;
         }),
         {}},
        {"Minijob mit Aufstockung und altem Verfahren", 2019, 5, minijob(300, "114", [](Abrechnung& a) {
             a.J.NettoBezuege = eur(20);
             a.MinijobU1Pflicht = true;
         }),
         {}},
        {"Azubi mit Kurzarbeit 2016", 2016, 5, azubi(300, [](Abrechnung& a) { a.J.KuGFiktivEntgelt = eur(200); }), {}},
    };
    for (const Fall& f : laeufe) {
        SCOPED_TRACE(f.name);
        // Only the period is used; every run is in state 1.
        neu(f.jahr, f.monat);
        f.vorher(a_);
        rechnen();
        const auto einmal = schnappschuss(a_);
        // The second execution on the same run must leave every snapshot value as the first one
        // did; a contribution added onto itself would show here.
        rechnen();
        const auto zweimal = schnappschuss(a_);
        // Both snapshots come from the same column list, so they must be equally long before the
        // positional comparison.
        ASSERT_EQ(einmal.size(), zweimal.size());
        for (std::size_t i = 0; i < einmal.size(); ++i)
            EXPECT_EQ(einmal[i].second, zweimal[i].second) << einmal[i].first.toStdString();
    }
}

} // namespace
