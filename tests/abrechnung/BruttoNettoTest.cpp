// Complete pay runs from wage lines to net pay without a window: the line summation, the tax step
// and the social-insurance step together, for the kinds of employee a client typically has. The
// social-insurance figures are worked by hand; the wage tax is the engine's (tested against the
// official test vectors elsewhere) and is checked here against a record filled by hand.
#include "abrechnung/Abrechnung.h"
#include "abrechnung/Sozialversicherung.h"
#include "konstanten/Waehrung.h"
#include "data/Mandant.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "testhilfe/CurrencyAusgabe.h"
#include "testhilfe/TestUmgebung.h"

#include <functional>
#include <map>
#include <string>

using abrechnung::Abrechnung;
using abrechnung::Lohnzeile;
using basis::Currency;

namespace {

// Every amount in the cases goes through this conversion, so lines and expected values are
// compared as Currency and not as doubles.
Currency eur(double d) { return Currency::ausDouble(d); }

// One wage line. A case that gives only the amount, as {3500}, gets code "L", liability for social
// insurance, marker 0 and Art true. rechnen copies the fields in order into Betrag,
// Lohnsteuerpflicht, Sozialversicherungspflicht, Kennzeichen and Art.
struct Zeile {
    double betrag;
    const char* code = "L";
    bool sv = true;
    int kennz = 0;
    bool art = true;
};

// One named case. land becomes the client's MandantBundesland, and mitarbeiter runs after
// NeuAnlegen and before the lines are added. erwartet maps journal column names to euro amounts,
// which pruefen compares one by one.
struct Lauf {
    const char* name;
    int jahr;
    int monat;
    int land;
    std::vector<Zeile> zeilen;
    std::function<void(Abrechnung&)> mitarbeiter;   // what loading the employee would set
    std::map<std::string, double> erwartet;
};

// A run field by its column name.
Currency feld(const Abrechnung& a, const std::string& name)
{
    // Two names are not in the column table, so they are read straight from the run's own members.
    if (name == "Abzüge")
        return a.Abzuege;
    if (name == "AG-Pauschale SV")
        return a.MinijobPSV;
    // Any other name is looked up in LohnjournalSpalten. Money columns are read through their
    // member pointer. Integer columns use whichever of ganz and lang is set and are widened with
    // ausGanzzahl, so "PVKinderUnter25" 2 compares equal to eur(2).
    const QString q = QString::fromStdString(name);
    for (const auto& s : abrechnung::LohnjournalSpalten()) {
        if (QString::fromUtf16(s.name) != q)
            continue;
        if (s.typ == abrechnung::SpaltenTyp::Geld)
            return a.J.*s.geld;
        if (s.typ == abrechnung::SpaltenTyp::Ganzzahl)
            return Currency::ausGanzzahl(s.ganz ? a.J.*s.ganz : a.J.*s.lang);
    }
    // A name that is missing, or that names a column of another type, records a failure and
    // returns an empty Currency. A misspelt expectation therefore fails loudly instead of passing.
    ADD_FAILURE() << "unbekanntes Feld " << name;
    return {};
}

// Statutory employee, tax class I, fund rate 7.3 % and its additional rate, levies U1/U2.
void angestellter(Abrechnung& a, double zusatz)
{
    // Worked for 3500 at the additional rate 1.7: the employee pays 3500 × 7.3 % = 255.50 plus
    // half of 1.7 %, which is 29.75, giving 285.25. U1 is 3500 × 1.6 % = 56 and U2 is 3500 × 0.44
    // % = 15.40.
    a.J.Steuerklasse = 1;
    a.J.PV = 0;
    a.SVSchluessel = QStringLiteral("111");
    a.KVSatzKasse = 7.3f;
    // The additional rate is set twice, as a Satz on the run and as a percent in the journal
    // record. Both must agree.
    a.KVZusatzSatz = konstanten::Satz::ausDouble(zusatz);
    a.J.KVZusatzProzentAN = zusatz;
    a.U1Pflicht = a.U2Pflicht = true;
    a.SatzU1 = 1.6f;
    a.SatzU2 = 0.44f;
}

class BruttoNettoTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        // The run is wired to this fixture's social-insurance object before any case is computed.
        a_.setzeSozialversicherung(&sv_);
    }

    void rechnen(const Lauf& l)
    {
        // Order matters here. Year and state go on the client first, then the month is chosen.
        // Next the currency constants of that year are applied to a_.K. Only then is a new run
        // created. Thirty days of social insurance and tax stand for a full month.
        m_.AbrJahr = l.jahr;
        m_.MandantBundesland = l.land;
        a_.MonatWaehlen(l.monat);
        konstanten::WaehrungAnwenden(a_.K, l.jahr, true);
        a_.NeuAnlegen(7);
        a_.J.SVTage = 30;
        a_.J.SteuerTage = 30;
        l.mitarbeiter(a_);
        for (const Zeile& z : l.zeilen) {
            Lohnzeile lz;
            lz.Betrag = eur(z.betrag);
            lz.Lohnsteuerpflicht = QString::fromLatin1(z.code);
            lz.Sozialversicherungspflicht = z.sv;
            lz.Kennzeichen = z.kennz;
            lz.Art = z.art;
            // Every line is paid for period 2, the same LZZ that steuerVonHand passes to the
            // engine.
            lz.Lohnzahlungszeitraum = 2;
            a_.Lohnzeilen.push_back(lz);
        }
        // This single call produces all the figures the cases check.
        a_.LohnzeilenSummieren();
    }

    // The monthly wage tax of the run's regular pay as the engine gives it for a record by hand.
    struct Steuer {
        Currency lst, solz, kist;
    };
    Steuer steuerVonHand(Currency re4, int kiSt, bool kinderlos, double kvz, int pva = 0)
    {
        // The record is built from the run's own year, month and state. The east group sets KRV,
        // Saxony sets PVS and a childless employee sets PVZ. RE4 goes in as cents, which is why it
        // is multiplied by 100.
        lohnsteuer::LohnsteuerDaten d{};
        d.Jahr = static_cast<lohnsteuer::Integer>(a_.K.Jahr);
        d.Abrechnungsmonat = static_cast<lohnsteuer::Integer>(a_.K.Monat);
        d.LZZ = 2;
        d.STKL = 1;
        d.RE4 = re4 * 100;
        d.R = static_cast<lohnsteuer::Integer>(kiSt);
        d.KRV = konstanten::Ostgruppe(a_.K.Bundesland) ? 1 : 0;
        d.PVZ = kinderlos ? 1 : 0;
        d.PVS = a_.K.Bundesland == konstanten::BundeslandSachsen ? 1 : 0;
        d.PVA = static_cast<lohnsteuer::Integer>(pva);
        d.KVZ = kvz;
        lohnsteuer::LohnsteuerBerechnen(d);
        Steuer s;
        // The engine's results are in cents and are divided back to euros.
        s.lst = d.LSTLZZ.geteilt(std::int64_t{100});
        s.solz = d.SOLZLZZ.geteilt(std::int64_t{100});
        if (kiSt > 0)
            s.kist = lohnsteuer::Runden(d.BK.alsDouble() * a_.K.SatzKiStNormal.alsDouble() / 10000.0, 2, 2);
        return s;
    }

    void pruefen(const Lauf& l)
    {
        for (const auto& [name, wert] : l.erwartet)
            EXPECT_EQ(feld(a_, name), eur(wert)) << name;
    }

    // m_ must be declared before a_, because a_ is constructed with a reference to it.
    data::Mandant m_;
    Abrechnung a_{m_};
    abrechnung::Sozialversicherung sv_;
};

TEST_F(BruttoNettoTest, VomBruttoZumNetto)
{
    const std::vector<Lauf> laeufe = {
        {"Angestellter West 2024", 2024, 5, 10, {{3500}}, [](Abrechnung& a) { angestellter(a, 1.7); },
         {{"Brutto Gesamt", 3500}, {"Brutto SV", 3500}, {"Brutto KV", 3500}, {"Rentenversicherung", 325.50},
          {"RV AGAnteil", 325.50}, {"Arbeitslosenversicherung", 45.50}, {"AV AGAnteil", 45.50},
          {"Krankenversicherung", 285.25}, {"KV AGAnteil", 255.50}, {"KVZusatzBetragAN", 29.75},
          {"KVZusatzBetragAG", 29.75}, {"Pflegeversicherung", 80.50}, {"PflegeversicherungAGAnteil", 59.50},
          {"Umlage1", 56}, {"Umlage2", 15.40}, {"Insolvenzgeldumlage", 2.10}}},
        {"Angestellter Ost 2024 ueber der Bemessungsgrenze, Kirchensteuer", 2024, 5, 16, {{8000}},
         [](Abrechnung& a) {
             angestellter(a, 1.7);
             a.KiStPflicht = 1;
             a.KeinPVKinderzuschlag = true;
         },
         {{"Brutto SV", 7450}, {"Brutto KV", 5175}, {"Rentenversicherung", 692.85}, {"Arbeitslosenversicherung", 96.85},
          {"KV AGAnteil", 377.78}, {"KVZusatzBetragAN", 43.99}, {"Krankenversicherung", 421.77},
          {"Pflegeversicherung", 87.98}, {"PflegeversicherungAGAnteil", 87.98}}},
        {"Auszubildender unter der Geringverdienergrenze", 2024, 5, 9, {{300}},
         [](Abrechnung& a) {
             angestellter(a, 1.7);
             a.KeinPVKinderzuschlag = true;
             a.personalGeladen = true;
             a.P.TaetigkeitsschluesselB = QStringLiteral("0");
         },
         {{"Lohnsteuer", 0}, {"Rentenversicherung", 0}, {"RV AGAnteil", 55.80}, {"Arbeitslosenversicherung", 0},
          {"AV AGAnteil", 7.80}, {"Krankenversicherung", 0}, {"KV AGAnteil", 48.90}, {"KVZusatzBetragAN", 5.10}, {"KVZusatzBetragAG", 0},
          {"Pflegeversicherung", 0}, {"PflegeversicherungAGAnteil", 10.20}, {"Netto", 300}, {"Auszahlungsbetrag", 300}}},
        {"Minijob mit RV-Aufstockung", 2024, 5, 10, {{538, "M", false}},
         [](Abrechnung& a) {
             a.J.MinijobPauschalschluessel = QStringLiteral("114");
             a.SVSchluessel = QStringLiteral("000");
             a.J.PV = 1;
             a.personalGeladen = true;
         },
         {{"Brutto Gesamt", 538}, {"Minijob PauschSteuer", 10.76}, {"Minijob KV", 69.94}, {"Minijob RV", 80.70},
          {"Minijob RVAufstockung", 19.37}, {"AG-Pauschale SV", 150.64}, {"Insolvenzgeldumlage", 0.3228},
          {"Rentenversicherung", 0}, {"Lohnsteuer", 0}, {"Netto", 538}, {"Netto Bezüge", -19.37},
          {"Auszahlungsbetrag", 518.63}}},
        // The fictive pay is a memo amount: its wage type pays nothing out, so a deduction line
        // of the same amount offsets it among the net items.
        {"Kurzarbeit", 2024, 5, 10,
         {{2000}, {800, "F", false, 3}, {1200, "N", false, 24}, {1200, "N", false, 0, false}},
         [](Abrechnung& a) { angestellter(a, 1.7); },
         {{"Brutto Gesamt", 2800}, {"Kurzarbeitergeld", 800}, {"KuGFiktivEntgelt", 1200}, {"Rentenversicherung", 186.00},
          {"KuGFiktivRV", 223.20}, {"RV AGAnteil", 409.20}, {"Arbeitslosenversicherung", 26.00},
          {"Krankenversicherung", 163.00}, {"KuGFiktivKV", 175.20}, {"KV AGAnteil", 321.20}, {"KVZusatzBetragAG", 37.40},
          {"Pflegeversicherung", 46.00}, {"KuGFiktivPV", 40.80}, {"PflegeversicherungAGAnteil", 74.80},
          {"Netto Bezüge", 0}}},
        {"zwei Kinder unter 25 im Juli 2023", 2023, 7, 9, {{3000}},
         [](Abrechnung& a) {
             angestellter(a, 1.6);
             a.KeinPVKinderzuschlag = true;
             a.personalGeladen = true;
             a.P.PVKinderGeburtsdaten = QStringLiteral("01.03.2013;15.06.2011");
         },
         {{"PVKinderUnter25", 2}, {"Pflegeversicherung", 43.50}, {"PflegeversicherungAGAnteil", 51.00},
          {"Krankenversicherung", 243.00}, {"Rentenversicherung", 279.00}, {"Arbeitslosenversicherung", 39.00}}},
        {"Arbeitnehmerkammer Bremen", 2024, 5, 5, {{3000}, {50, "F", false}},
         [](Abrechnung& a) {
             angestellter(a, 1.7);
             a.J.KammerNr = 2;
         },
         {{"Kammerbeitrag", 4.50}, {"Brutto Gesamt", 3050}}},
    };

    for (const Lauf& l : laeufe) {
        // The trace names the failing case, because all cases share one run object.
        SCOPED_TRACE(l.name);
        rechnen(l);
        pruefen(l);
        // Net pay: the gross less taxes, the employee's contributions, flat taxes passed on and
        // the chamber fee; the payout adds the net items (less any pension top-up).
        const abrechnung::Lohnjournal& J = a_.J;
        const Currency abzuege = J.Lohnsteuer + J.Kirchensteuer + J.Solidaritaetszuschlag + J.Krankenversicherung
            + J.Rentenversicherung + J.Arbeitslosenversicherung + J.Pflegeversicherung + J.PauschaleSteuernANAbzug
            + a_.SteuernEZ + J.Kammerbeitrag;
        EXPECT_EQ(J.Netto, J.BruttoGesamt - abzuege);
        EXPECT_EQ(J.Auszahlungsbetrag, J.Netto + J.NettoBezuege);
    }
}

// The wage tax in the runs above is the engine's for the same record; the net pay follows.
TEST_F(BruttoNettoTest, NettoMitDerLohnsteuerDesMonats)
{
    // Each case is checked twice: against the engine for the same record and against fixed
    // amounts. West: 3500 − 736.75 = 2763.25, less 432.75 wage tax, gives 2330.50. East: 6700.55 −
    // 1933.58 = 4766.97, so solidarity surcharge and church tax make up the remaining 224.32.
    const struct {
        const char* name;
        int jahr, monat, land;
        double brutto;
        int kiSt;
        bool kinderlos;
        double kvz;
        int pva;
        double svNetto;   // the gross less the employee's contributions
        double lst;
        double netto;
    } faelle[] = {
        {"West 2024", 2024, 5, 10, 3500, 0, true, 1.7, 0, 3500 - 325.50 - 45.50 - 285.25 - 80.50, 432.75, 2330.50},
        {"Ost 2024 mit Kirchensteuer", 2024, 5, 16, 8000, 1, false, 1.7, 0, 8000 - 692.85 - 96.85 - 421.77 - 87.98,
         1933.58, 4542.65},
        {"Juli 2023 zwei Kinder", 2023, 7, 9, 3000, 0, false, 1.6, 0, 3000 - 279.00 - 39.00 - 243.00 - 43.50, 342.50,
         2053.00},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The lambda captures the case by reference and is only called inside rechnen. An empty
        // erwartet skips the column check in pruefen.
        rechnen({f.name, f.jahr, f.monat, f.land, {{f.brutto}}, [&](Abrechnung& a) {
                     angestellter(a, f.kvz);
                     a.KiStPflicht = f.kiSt;
                     a.KeinPVKinderzuschlag = !f.kinderlos;
                     if (f.jahr == 2023) {
                         a.personalGeladen = true;
                         a.P.PVKinderGeburtsdaten = QStringLiteral("01.03.2013;15.06.2011");
                     }
                 },
                 {}});
        // pva is 0 in every case, so the engine is fed the same record the run builds.
        const Steuer s = steuerVonHand(eur(f.brutto), f.kiSt, f.kinderlos, f.kvz, f.pva);
        EXPECT_EQ(a_.J.Lohnsteuer, s.lst);
        EXPECT_EQ(a_.J.Solidaritaetszuschlag, s.solz);
        EXPECT_EQ(a_.J.Kirchensteuer, s.kist);
        EXPECT_GT(s.lst, Currency());
        EXPECT_EQ(a_.J.Lohnsteuer, eur(f.lst));
        EXPECT_EQ(a_.J.Netto, eur(f.svNetto) - s.lst - s.solz - s.kist);
        EXPECT_EQ(a_.J.Netto, eur(f.netto));
    }
}

// A recalculation before posting runs the social-insurance step again on the same sums.
TEST_F(BruttoNettoTest, NeuberechnungGibtDasselbeErgebnis)
{
    rechnen({"Kurzarbeit mit Minijob-Anteil", 2024, 5, 10,
             {{2000}, {800, "F", false, 3}, {1200, "N", false, 24}, {1200, "N", false, 0, false}, {50, "N", false}},
             [](Abrechnung& a) { angestellter(a, 1.7); },
             {}});
    // The journal is copied before anything is repeated. The social-insurance step then runs on
    // finished sums, the lines are summed again and the step runs once more. Every money column
    // must match the copy, so no contribution adds up across repeated runs.
    const abrechnung::Lohnjournal vorher = a_.J;
    sv_.SozialversicherungBerechnen(a_);
    a_.LohnzeilenSummieren();
    sv_.SozialversicherungBerechnen(a_);
    for (const auto& s : abrechnung::LohnjournalSpalten()) {
        if (s.typ == abrechnung::SpaltenTyp::Geld) {
            EXPECT_EQ(a_.J.*s.geld, vorher.*s.geld) << QString::fromUtf16(s.name).toStdString();
        }
    }
}

} // namespace
