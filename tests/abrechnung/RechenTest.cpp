// The computation of a loaded run without the database: summing the wage lines with their special
// kinds and flat-rate taxes, the incremental update of one line, and the tax step, whose results
// are compared with the wage-tax engine computing a record filled by hand.
#include "abrechnung/Abrechnung.h"
#include "data/Mandant.h"
#include "lohnsteuer/FruehereJahre.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "testhilfe/TestUmgebung.h"

#include <functional>
#include <map>

using abrechnung::Abrechnung;
using abrechnung::Lohnjournal;
using abrechnung::Lohnzeile;
using basis::Currency;

namespace {

// Wraps Currency::ausDouble so the tables below can give amounts as plain euro numbers.
Currency eur(double d) { return Currency::ausDouble(d); }

// Stands in for the social-insurance step: it only counts calls, so the tests can check when the
// run invokes that step without computing any contributions.
struct ZaehlSV : abrechnung::SozialversicherungsSchritt {
    int aufrufe = 0;
    void SozialversicherungBerechnen(Abrechnung&) override { ++aufrufe; }
};

// One wage line in test form; brace initialisation fills the fields in declaration order (amount,
// code, kind, social insurance, period, mark, quantity, piece-work hours), so {50.0, "L", false,
// true} is a line of 50 of code "L" with kind false and social insurance on.
struct Zeile {
    // Left empty to model a line without an amount; alsLohnzeile then leaves Lohnzeile::Betrag
    // unset.
    std::optional<double> betrag;
    const char* code = "L";
    // The "Abzug" cases set this to false, and their expected sums come out negative.
    bool art = true;
    bool sv = false;
    // Period 2 is the default; the "ohne Zeitraum" case shows that an empty period, 0 and 5 are
    // summed like period 2.
    std::optional<int> lzz = 2;
    int kennz = 0;
    double menge = 0;
    float akkord = 0;
};

// Copies a Zeile field by field into a Lohnzeile, converting the code with fromLatin1 and the
// amount through eur.
Lohnzeile alsLohnzeile(const Zeile& z)
{
    Lohnzeile l;
    // Betrag is assigned only when an amount is given, so the has_value checks and the "Betrag
    // leer" case see an empty amount.
    if (z.betrag)
        l.Betrag = eur(*z.betrag);
    l.Lohnsteuerpflicht = QString::fromLatin1(z.code);
    l.Art = z.art;
    l.Sozialversicherungspflicht = z.sv;
    l.Lohnzahlungszeitraum = z.lzz;
    l.Kennzeichen = z.kennz;
    l.Menge = z.menge;
    l.AkkordStunden = z.akkord;
    return l;
}

class RechenTest : public testhilfe::TestMitDialogen {
protected:
    // Every test starts in May 2024 with Bundesland 7, and the counting step is installed before
    // any summing or tax call.
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        periode(2024, 5, 7);
        // The run keeps only a pointer to sv_, which the fixture owns and which lives as long as
        // a_.
        a_.setzeSozialversicherung(&sv_);
    }

    // Sets the year and Bundesland on the client before choosing the month, so MonatWaehlen sees
    // the new year.
    void periode(int jahr, int monat, int land)
    {
        m_.AbrJahr = jahr;
        m_.MandantBundesland = land;
        a_.MonatWaehlen(monat);
    }

    // The gross fields the summing fills, by a short name.
    std::map<std::string, Currency> summen() const
    {
        // The summing test compares every entry of this map, so a field added here must be 0 in
        // every case that does not name it.
        const Lohnjournal& j = a_.J;
        return {
            {"BrLStLZZ1", j.BrLStLZZ1}, {"BrLStLZZ2", j.BrLStLZZ2}, {"BrLStLZZ3", j.BrLStLZZ3}, {"BrLStLZZ4", j.BrLStLZZ4},
            {"EZBrutto", j.EZBrutto}, {"EZSVBrutto", j.EZSVBrutto}, {"BruttoSVRechenwert", j.BruttoSVRechenwert},
            {"BruttoGesamt", j.BruttoGesamt}, {"NettoBezuege", j.NettoBezuege}, {"Steuerbar", a_.SteuerbaresBrutto},
            {"MinijobGesamtBrutto", j.MinijobGesamtBrutto}, {"PauschaleLSt", j.PauschaleLSt},
            {"PauschaleLStANAbzug", j.PauschaleLStANAbzug}, {"PauschalGeringfuegig", j.PauschalGeringfuegig},
            {"Direktversicherung", j.Direktversicherung}, {"Sachzuwendung", j.PauschaleLStAusSachzuwendung},
            {"AGZuschuesseKVPV", j.SteuerfreieAGZuschuesseFreiwilligeKVPV}, {"FreiwilligeKVAN", j.FreiwilligeKVANAnteil},
            {"ZuschussGesetzlichKV", j.SteuerfreiAGZuschussFreiwilligGesetzlichKV},
            {"ZuschussPrivatKV", j.SteuerfreiAGZuschussPrivatKV}, {"GesamtKV", j.GesamtbeitragFreiwilligeKV},
            {"Anteil4", a_.BruttoAnteile[4]}, {"Anteil5", a_.BruttoAnteile[5]}, {"Anteil6", a_.BruttoAnteile[6]},
            {"Anteil7", a_.BruttoAnteile[7]},
        };
    }

    // Must be declared before a_, because a_ is constructed from m_ and members are initialised in
    // declaration order.
    data::Mandant m_;
    Abrechnung a_{m_};
    ZaehlSV sv_;
};

// --- Summing: tax treatment, social insurance, pay period, special kinds ----------------------------

struct SummenFall {
    const char* name;
    int jahr;
    int monat;
    // Runs after the journal is reset and before the lines are summed; it sets the keys and rates
    // a case depends on.
    std::function<void(Abrechnung&)> vorher;
    std::vector<Zeile> zeilen;
    std::map<std::string, double> erwartet;   // every gross field not named must be 0
};

// Table-driven: each case sums its lines into a reset journal and checks all gross fields from
// summen(), expecting 0 where the case names none.
TEST_F(RechenTest, SummierenVerteiltDieZeilenAufDieBruttofelder)
{
    // Builds a setup step for the given flat-rate and minijob keys; the rates below drive the
    // worked flat taxes, e.g. 400 at rate 20 gives 80, 100 at rate 15 gives 15, and 1000 at rate
    // 30 gives 300.
    auto key = [](const char* pauschal, const char* minijob) {
        return [=](Abrechnung& a) {
            a.J.PauschalSchluessel = QString::fromLatin1(pauschal);
            a.J.MinijobPauschalschluessel = QString::fromLatin1(minijob);
            a.K.PauschLStGeringfuegig = 20;
            a.K.PauschSteuerDirektversicherung = 20;
            a.K.PauschLSt37b = 30;
            a.K.PauschLStKurzfristig = 25;
            a.K.PauschSteuerJobticket = 15;
            a.J.EZSteuerRechenwert = eur(30000);
        };
    };
    // Minijob keys 4, 3, 2 and 1 split the same 400 differently: 4 books 80 of flat tax as both
    // PauschaleLSt and employee deduction, 3 books the tax without the deduction, 2 sends the
    // amount to BrLStLZZ2, and 1 books only the share.
    const std::vector<SummenFall> faelle = {
        {"Abzug L mit SV", 2024, 5, key("", ""), {{50.0, "L", false, true}},
         {{"BrLStLZZ2", -50}, {"BruttoGesamt", -50}, {"Steuerbar", -50}, {"BruttoSVRechenwert", -50}}},
        {"L ohne Zeitraum zaehlt monatlich", 2024, 5, key("", ""),
         {{10.0, "L", true, false, std::nullopt}, {20.0, "L", true, false, 0}, {30.0, "L", true, false, 5}, {7.0, "L", true, false, 3}},
         {{"BrLStLZZ2", 60}, {"BrLStLZZ3", 7}, {"BruttoGesamt", 67}, {"Steuerbar", 67}}},
        {"S mit SV", 2024, 5, key("", ""), {{100.0, "S", true, true}},
         {{"EZBrutto", 100}, {"EZSVBrutto", 100}, {"BruttoGesamt", 100}, {"Steuerbar", 100}}},
        {"N mit SV", 2024, 5, key("", ""), {{40.0, "N", true, true}}, {{"NettoBezuege", 40}, {"BruttoSVRechenwert", 40}}},
        {"F", 2024, 5, key("", ""), {{40.0, "F"}}, {{"BruttoGesamt", 40}}},
        {"Betrag leer wird uebergangen", 2024, 5, key("", ""), {{std::nullopt, "L", true, true, 2, 2, 3}}, {}},
        {"Minijob Schluessel 4", 2005, 5, key("", "4"), {{400.0, "M"}},
         {{"MinijobGesamtBrutto", 400}, {"PauschaleLSt", 80}, {"PauschaleLStANAbzug", 80}, {"Anteil6", 400},
          {"BruttoGesamt", 400}, {"Steuerbar", 400}}},
        {"Minijob Schluessel 3", 2005, 5, key("", "3"), {{400.0, "M"}},
         {{"MinijobGesamtBrutto", 400}, {"PauschaleLSt", 80}, {"Anteil6", 400}, {"BruttoGesamt", 400}, {"Steuerbar", 400}}},
        {"Minijob Schluessel 2", 2005, 5, key("", "2"), {{400.0, "M"}},
         {{"MinijobGesamtBrutto", 400}, {"BrLStLZZ2", 400}, {"BruttoGesamt", 400}, {"Steuerbar", 400}}},
        {"Minijob Schluessel 1", 2005, 5, key("", "1"), {{400.0, "M"}},
         {{"MinijobGesamtBrutto", 400}, {"Anteil6", 400}, {"BruttoGesamt", 400}, {"Steuerbar", 400}}},
        {"Kennzeichen 6 ab 2004 nach Minijob-Schluessel", 2005, 5, key("", "4"), {{400.0, "P", true, false, 2, 6}},
         {{"PauschaleLSt", 80}, {"PauschaleLStANAbzug", 80}, {"Anteil6", 400}, {"BruttoGesamt", 400}, {"Steuerbar", 400}}},
        {"Kennzeichen 6 2002 Lohnsteuerkarte", 2002, 5, key("2115", ""), {{400.0, "P", true, false, 2, 6}},
         {{"PauschalGeringfuegig", 400}, {"BrLStLZZ2", 400}, {"BruttoGesamt", 400}, {"Steuerbar", 400}}},
        {"Kennzeichen 6 2002 pauschal mit SV 3-2-5", 2002, 5, key("3250", ""), {{400.0, "P", true, true, 2, 6}},
         {{"PauschaleLSt", 80}, {"Anteil6", 400}, {"BruttoGesamt", 400}, {"Steuerbar", 400}, {"BruttoSVRechenwert", 400}}},
        {"Kennzeichen 6 2002 pauschal mit SV 3-1-5", 2002, 5, key("3150", ""), {{400.0, "P", true, true, 2, 6}},
         {{"PauschaleLSt", 80}, {"Anteil6", 400}, {"PauschalGeringfuegig", 400}, {"BruttoGesamt", 400},
          {"Steuerbar", 400}, {"BruttoSVRechenwert", 400}}},
        {"Kennzeichen 4 steuerfrei", 2024, 5, key("", ""), {{100.0, "F", true, false, 2, 4}},
         {{"Direktversicherung", 100}, {"BruttoGesamt", 100}}},
        {"Kennzeichen 4 pauschal", 2024, 5, key("", ""), {{100.0, "P", true, false, 2, 4}},
         {{"Direktversicherung", 100}, {"PauschaleLSt", 20}, {"Anteil7", 100}, {"BruttoGesamt", 100}, {"Steuerbar", 100}}},
        {"Kennzeichen 23 2008", 2008, 5, key("", ""), {{1000.0, "P", true, false, 2, 23}},
         {{"PauschaleLSt", 300}, {"Anteil4", 1000}, {"BruttoGesamt", 1000}, {"Steuerbar", 1000}}},
        {"Kennzeichen 23 2009", 2009, 5, key("", ""), {{1000.0, "P", true, false, 2, 23}},
         {{"PauschaleLSt", 300}, {"Sachzuwendung", 300}, {"Anteil4", 1000}, {"BruttoGesamt", 1000}, {"Steuerbar", 1000}}},
        {"Kennzeichen 25 Jobticket", 2020, 5, key("", ""), {{100.0, "P", true, false, 2, 25}},
         {{"PauschaleLSt", 15}, {"Anteil5", 100}, {"BruttoGesamt", 100}, {"Steuerbar", 100}}},
        {"Kennzeichen 16 2011", 2011, 5,
         [&](Abrechnung& a) { key("", "")(a); a.SVSchluessel = QStringLiteral("611"); },
         {{200.0, "F", true, false, 2, 16}},
         {{"AGZuschuesseKVPV", 200}, {"FreiwilligeKVAN", 200}, {"BruttoGesamt", 200}}},
        {"Kennzeichen 16 2012 privat", 2012, 5,
         [&](Abrechnung& a) { key("", "")(a); a.SVSchluessel = QStringLiteral("611"); },
         {{200.0, "F", true, false, 2, 16}},
         {{"AGZuschuesseKVPV", 200}, {"FreiwilligeKVAN", 200}, {"ZuschussPrivatKV", 200}, {"BruttoGesamt", 200}}},
        {"Kennzeichen 18 Abzug zaehlt mit Betrag", 2024, 5, key("", ""), {{300.0, "N", false, false, 2, 18}},
         {{"GesamtKV", 300}, {"NettoBezuege", -300}}},
    };
    // The fixture is shared across all cases, so each iteration clears the journal, the shares and
    // KiStPauschalArt before the case's own setup; otherwise sums from the previous case would
    // carry over.
    for (const SummenFall& f : faelle) {
        SCOPED_TRACE(f.name);
        periode(f.jahr, f.monat, 7);
        a_.J = Lohnjournal{};
        a_.BruttoAnteile.fill(Currency());
        a_.KiStPauschalArt = 0;
        // Runs before the lines are filled; the setup sets only keys, rates and the
        // social-insurance key, not lines.
        f.vorher(a_);
        a_.Lohnzeilen.clear();
        for (const Zeile& z : f.zeilen)
            a_.Lohnzeilen.push_back(alsLohnzeile(z));
        a_.LohnzeilenSummieren();
        for (const auto& [name, wert] : summen()) {
            const auto it = f.erwartet.find(name);
            // Fields missing from erwartet must be exactly zero, which catches a line that leaks
            // into a second field.
            EXPECT_EQ(wert, eur(it == f.erwartet.end() ? 0.0 : it->second)) << name;
        }
    }
}

// With a flat rate of 25, solidarity 5.5 and church 7, March 1999 expects 19.5122, which equals
// 100 × 25% divided by 1 + 25% × (1 + 5.5% + 7%) = 1.28125; from April the plain 25 is expected.
TEST_F(RechenTest, PauschsteuerDesArbeitnehmersVorApril1999WirdHerausgerechnet)
{
    struct Fall {
        int monat;
        double steuer;
    };
    for (const Fall f : {Fall{3, 19.5122}, Fall{4, 25.0}}) {
        periode(1999, f.monat, 7);
        a_.K.PauschLStKurzfristig = 25;
        a_.K.SolZSatz = 5.5f;
        a_.K.SatzKiStPauschal = 7;
        a_.KiStPauschalArt = 1;
        // A lower-case "p" line with mark 7, checked through PauschaleLSt, PauschaleLStANAbzug and
        // share 6.
        a_.Lohnzeilen = {alsLohnzeile({100.0, "p", true, false, 2, 7})};
        a_.LohnzeilenSummieren();
        EXPECT_EQ(a_.J.PauschaleLSt, eur(f.steuer)) << f.monat;
        EXPECT_EQ(a_.J.PauschaleLStANAbzug, eur(f.steuer)) << f.monat;
        EXPECT_EQ(a_.BruttoAnteile[6], eur(100)) << f.monat;
    }
}

// Summing with no lines must zero gross and tax fields left over from earlier, and it must not
// call the social-insurance step.
TEST_F(RechenTest, OhneZeilenBleibtAllesNullUndDerUrlaubStehen)
{
    a_.J.BruttoGesamt = eur(123);
    a_.J.Lohnsteuer = eur(9);
    a_.J.UrlaubGenommen = 2.5f;
    a_.LohnzeilenSummieren();
    EXPECT_EQ(a_.J.BruttoGesamt, Currency());
    EXPECT_EQ(a_.J.Lohnsteuer, Currency());
    // Days of leave already entered survive summing unless the client books leave only through
    // wage lines.
    EXPECT_EQ(a_.J.UrlaubGenommen, 2.5f);
    EXPECT_EQ(sv_.aufrufe, 0);

    // With this switch the leave is taken from the lines alone, and with no lines it drops to 0.
    m_.UrlaubVerbuchungNurmitLohnzeile = true;
    a_.LohnzeilenSummieren();
    EXPECT_EQ(a_.J.UrlaubGenommen, 0.0f);
}

// Mark 2 carries leave as its quantity, mark 16 and mark 18 feed the voluntary health share, and
// mark 1 with piece-work hours feeds the piece-work totals.
TEST_F(RechenTest, UrlaubAusLohnzeilenUndFreiwilligeBeitraegeNachDenSteuern)
{
    a_.J.UrlaubGenommen = 5;
    a_.Lohnzeilen = {
        alsLohnzeile({0.0, "L", true, false, 2, 2, 3}),
        alsLohnzeile({200.0, "F", true, false, 2, 16}),
        alsLohnzeile({500.0, "N", false, false, 2, 18}),
        alsLohnzeile({8.0, "L", true, false, 2, 1, 0, 1.5f}),
    };
    a_.LohnzeilenSummieren();
    // The 5 days set before are replaced by the quantity 3 of the mark-2 line, even though that
    // line has amount 0.
    EXPECT_EQ(a_.J.UrlaubGenommen, 3.0f);
    // 300 matches the 500 deducted under mark 18 less the 200 booked under mark 16.
    EXPECT_EQ(a_.J.FreiwilligeKVANAnteil, eur(300));
    EXPECT_EQ(a_.J.Akkordstunden, 1.5f);
    EXPECT_EQ(a_.J.Akkordbetrag, eur(8));
    // One summing with lines calls the social-insurance step once, and the run is then no longer
    // flagged for recomputation.
    EXPECT_EQ(sv_.aufrufe, 1);
    EXPECT_FALSE(a_.NeuBerechnen);

    // A second summing gives the same run.
    const Lohnjournal vorher = a_.J;
    // A repeated summing must not add the lines a second time, so all checked fields keep their
    // values.
    a_.LohnzeilenSummieren();
    EXPECT_EQ(a_.J.FreiwilligeKVANAnteil, vorher.FreiwilligeKVANAnteil);
    EXPECT_EQ(a_.J.UrlaubGenommen, vorher.UrlaubGenommen);
    EXPECT_EQ(a_.J.Lohnsteuer, vorher.Lohnsteuer);
}

// Mark 30 sets EnergiepreispauschaleVorhanden only in 2022, while its amount counts as ordinary
// period-2 gross in every year.
TEST_F(RechenTest, EnergiepreispauschaleNurIn2022)
{
    for (int jahr : {2021, 2022, 2023}) {
        periode(jahr, 9, 7);
        a_.Lohnzeilen = {alsLohnzeile({300.0, "L", true, false, 2, 30})};
        a_.LohnzeilenSummieren();
        EXPECT_EQ(a_.EnergiepreispauschaleVorhanden, jahr == 2022) << jahr;
        EXPECT_EQ(a_.J.BrLStLZZ2, eur(300)) << jahr;
    }
}

// --- One line changed: remove the old effect, add the new one --------------------------------------

TEST_F(RechenTest, ZeilenBetragSetztBetragUndAendertDieSummen)
{
    // The line starts without an amount; the amount comes from quantity × factor.
    a_.Lohnzeilen = {alsLohnzeile({std::nullopt, "L", true, true, 3})};
    // The last argument true adds the line's new effect: 8 × 12.345 = 98.76 becomes the amount and
    // goes into period 3, the taxable gross and the social-insurance value.
    a_.ZeilenBetragBerechnen(0, 8.0, 12.345, true);
    EXPECT_EQ(a_.Lohnzeilen[0].Betrag, eur(98.76));
    EXPECT_EQ(a_.J.BrLStLZZ3, eur(98.76));
    EXPECT_EQ(a_.J.BruttoLSt, eur(98.76));
    EXPECT_EQ(a_.J.BruttoSVRechenwert, eur(98.76));
    EXPECT_EQ(sv_.aufrufe, 1);

    // Quantity 10 -> 12 at 15.00: the removal never recomputes the taxes.
    a_.J = Lohnjournal{};
    // Adds 10 × 15 = 150 and counts a second social-insurance call.
    a_.ZeilenBetragBerechnen(0, 10.0, 15.0, true);
    // The same call with false takes the 150 back out, leaving period 3 at 0, and the call count
    // stays at 2.
    a_.ZeilenBetragBerechnen(0, 10.0, 15.0, false);
    EXPECT_EQ(sv_.aufrufe, 2);
    EXPECT_EQ(a_.J.BrLStLZZ3, Currency());
    // Re-adding with quantity 12 gives 12 × 15 = 180 and a third call.
    a_.ZeilenBetragBerechnen(0, 12.0, 15.0, true);
    EXPECT_EQ(a_.J.BrLStLZZ3, eur(180));
    EXPECT_EQ(a_.J.BruttoGesamt, eur(180));
    EXPECT_EQ(sv_.aufrufe, 3);

    // An empty factor gives an empty amount and changes no sum.
    a_.ZeilenBetragBerechnen(0, 12.0, std::nullopt, false);
    EXPECT_FALSE(a_.Lohnzeilen[0].Betrag.has_value());
    EXPECT_EQ(a_.J.BruttoGesamt, eur(180));
}

// Each case removes a line of 2 × 25 = 50 from an empty journal, so a field holding −50 was taken
// out and +50 means a deduction was taken out; the last part checks the piece-work percentage.
TEST_F(RechenTest, ZeilenBetragSonderfaelle)
{
    struct Fall {
        const char* name;
        int jahr;
        Zeile zeile;
        const char* minijob;
        const char* pauschal;
        std::function<void(const Abrechnung&)> pruefen;
    };
    // Expected numbers: Jobticket −50 × 15% = −7.5; minijob key 4 takes −50 × 20% = −10 off the
    // employee deduction only; leave drops by the quantity 2 whatever the kind.
    const std::vector<Fall> faelle = {
        {"Abzug entfernt erhoeht", 2024, {0.0, "L", false}, "", "",
         [](const Abrechnung& a) { EXPECT_EQ(a.J.BruttoGesamt, eur(50)); }},
        {"S mit SV auch in BruttoSVRechenwert", 2024, {0.0, "S", true, true}, "", "",
         [](const Abrechnung& a) { EXPECT_EQ(a.J.EZBrutto, eur(-50)); EXPECT_EQ(a.J.BruttoSVRechenwert, eur(-50)); }},
        {"Urlaub ohne Vorzeichen", 2024, {0.0, "L", false, false, 2, 2}, "", "",
         [](const Abrechnung& a) { EXPECT_EQ(a.J.UrlaubGenommen, -2.0f); }},
        {"Kennzeichen 6 Minijob 4", 2005, {0.0, "P", true, false, 2, 6}, "4", "",
         [](const Abrechnung& a) { EXPECT_EQ(a.J.PauschaleLStANAbzug, eur(-10)); EXPECT_EQ(a.J.PauschaleLSt, Currency()); }},
        {"Kennzeichen 6 Minijob 3", 2005, {0.0, "P", true, false, 2, 6}, "3", "",
         [](const Abrechnung& a) { EXPECT_EQ(a.J.PauschaleLStANAbzug, Currency()); }},
        {"Kennzeichen 6 2002 Lohnsteuerkarte", 2002, {0.0, "P", true, false, 2, 6}, "", "2115",
         [](const Abrechnung& a) {
             EXPECT_EQ(a.J.PauschalGeringfuegig, eur(-50));
             EXPECT_EQ(a.J.BrLStLZZ2, eur(-50));
             EXPECT_EQ(a.J.PauschaleLStANAbzug, Currency());
         }},
        {"Jobticket", 2020, {0.0, "P", true, false, 2, 25}, "", "",
         [](const Abrechnung& a) { EXPECT_EQ(a.J.PauschaleLSt, eur(-7.5)); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        periode(f.jahr, 5, 7);
        a_.K.PauschLStGeringfuegig = 20;
        a_.K.PauschSteuerJobticket = 15;
        a_.J = Lohnjournal{};
        a_.J.MinijobPauschalschluessel = QString::fromLatin1(f.minijob);
        a_.J.PauschalSchluessel = QString::fromLatin1(f.pauschal);
        a_.Lohnzeilen = {alsLohnzeile(f.zeile)};
        // Removal of a line of quantity 2 and factor 25.
        a_.ZeilenBetragBerechnen(0, 2.0, 25.0, false);
        f.pruefen(a_);
    }

    // Piece-work percentage.
    Zeile akkord{0.0};
    akkord.menge = 540;
    akkord.akkord = 8;
    a_.Lohnzeilen = {alsLohnzeile(akkord)};
    a_.ZeilenBetragBerechnen(0, 540.0, 1.0, false);
    // 540 / (8 × 60) × 100 = 112.5, the value the test expects as the percentage.
    EXPECT_EQ(a_.Lohnzeilen[0].AkkordProzent, 112.5);
    a_.Lohnzeilen[0].AkkordStunden = 0;
    // With 0 hours the percentage is left empty rather than divided by zero.
    a_.ZeilenBetragBerechnen(0, 540.0, 1.0, false);
    EXPECT_FALSE(a_.Lohnzeilen[0].AkkordProzent.has_value());
}

// --- Taxes -----------------------------------------------------------------------------------------

// The engine's results for a record that the test fills itself.
struct Erwartet {
    Currency lst;
    Currency solz;
    Currency kist;
};

// Compares the run's tax step with direct calls of the wage-tax engine on records the test builds
// itself.
class SteuerTest : public RechenTest {
public:
    // Builds the record the run is expected to pass: class 1, the given period, the gross in
    // cents, the client's year and chosen month, and the region flags taken from the Bundesland
    // from 2010 on.
    lohnsteuer::LohnsteuerDaten grund(int lzz, double re4Euro) const
    {
        lohnsteuer::LohnsteuerDaten d{};
        d.STKL = 1;
        d.R = 1;
        d.LZZ = static_cast<lohnsteuer::Integer>(lzz);
        // The engine works in cents, so 3000 euro becomes 300000.
        d.RE4 = eur(re4Euro) * 100;
        d.Jahr = static_cast<lohnsteuer::Integer>(m_.AbrJahr);
        d.Abrechnungsmonat = static_cast<lohnsteuer::Integer>(a_.GewaehlterMonat);
        d.PVZ = m_.AbrJahr >= 2010 ? 1 : 0;
        if (m_.AbrJahr >= 2010) {
            d.KRV = konstanten::Ostgruppe(m_.MandantBundesland) ? 1 : 0;
            d.PVS = m_.MandantBundesland == 13 ? 1 : 0;
        }
        return d;
    }
    // Runs the engine and scales its results by mal, the number of periods covered; 14 tax days in
    // weekly pay are two weeks of 500, so one week's tax is doubled.
    Erwartet rechnen(lohnsteuer::LohnsteuerDaten d, double mal = 1) const
    {
        lohnsteuer::LohnsteuerBerechnen(d);
        const double satz = a_.K.SatzKiStNormal.alsDouble();
        // Cents are divided by 100 back into euro after scaling.
        return {Currency::ausDouble(d.LSTLZZ.alsDouble() * mal).geteilt(std::int64_t{100}),
                Currency::ausDouble(d.SOLZLZZ.alsDouble() * mal).geteilt(std::int64_t{100}),
                lohnsteuer::Runden(Currency::ausDouble(d.BK.alsDouble() * mal).alsDouble() * satz / 10000.0, 2, 2)};
    }

protected:
    void SetUp() override
    {
        RechenTest::SetUp();
        // Class 1 and church-tax liability are the base case for every tax test.
        a_.J.Steuerklasse = 1;
        a_.KiStPflicht = 1;
    }
};

// Each case fills only journal or run fields, runs SteuernBerechnen and compares it with the
// engine on the record the case builds by hand.
TEST_F(SteuerTest, LaufenderBezugJeZeitraumWieDieMaschine)
{
    struct Fall {
        const char* name;
        std::function<void(Abrechnung&)> lauf;
        std::function<Erwartet(const SteuerTest&)> erwartet;
    };
    // The daily case divides 300 over 3 tax days into 100 per day and triples the result; the
    // yearly case is taken undivided.
    const std::vector<Fall> faelle = {
        {"Monat 3000", [](Abrechnung& a) { a.J.BrLStLZZ2 = eur(3000); },
         [](const SteuerTest& t) { return t.rechnen(t.grund(2, 3000)); }},
        {"Woche 1000 bei 14 Tagen sind zwei Wochen zu 500", [](Abrechnung& a) { a.J.BrLStLZZ3 = eur(1000); a.J.SteuerTage = 14; },
         [](const SteuerTest& t) { return t.rechnen(t.grund(3, 500), 2); }},
        {"Tag 300 bei 3 Tagen", [](Abrechnung& a) { a.J.BrLStLZZ4 = eur(300); a.J.SteuerTage = 3; },
         [](const SteuerTest& t) { return t.rechnen(t.grund(4, 100), 3); }},
        {"Jahr", [](Abrechnung& a) { a.J.BrLStLZZ1 = eur(60000); },
         [](const SteuerTest& t) { return t.rechnen(t.grund(1, 60000)); }},
        {"Faktorverfahren", [](Abrechnung& a) { a.J.BrLStLZZ2 = eur(4000); a.J.Steuerklasse = 4; a.J.Faktor = 0.95; a.J.FreibetragMonatlich = eur(100); },
         [](const SteuerTest& t) { auto d = t.grund(2, 4000); d.STKL = 4; d.f = 0.95; return t.rechnen(d); }},
        {"Freibetrag ohne Faktor", [](Abrechnung& a) { a.J.BrLStLZZ2 = eur(4000); a.J.FreibetragMonatlich = eur(100); },
         [](const SteuerTest& t) { auto d = t.grund(2, 4000); d.Freibetrag = eur(100) * 100; return t.rechnen(d); }},
        {"Besondere Steuertabelle", [](Abrechnung& a) { a.J.BrLStLZZ2 = eur(4000); a.J.BesondereSteuertabelle = true; },
         [](const SteuerTest& t) { auto d = t.grund(2, 4000); d.KRV = 2; d.GekuerzteVorsorgepauschale = -1; return t.rechnen(d); }},
        {"Privat versichert mit Zuschuss", [](Abrechnung& a) {
             a.J.BrLStLZZ2 = eur(4000); a.SVSchluessel = QStringLiteral("611");
             a.NachgewieseneANZahlungen = eur(40000); a.AGZuschussFreiwilligeKVPV = eur(20000); },
         [](const SteuerTest& t) { auto d = t.grund(2, 4000); d.PKV = 2; d.PKPV = eur(40000); return t.rechnen(d); }},
        {"Kinder unter 25 mindern den Pflegesatz", [](Abrechnung& a) {
             // Seven children under 25 lead to PVA 4, and KeinPVKinderzuschlag clears PVZ.
             a.J.BrLStLZZ2 = eur(4000); a.J.PVKinderUnter25 = 7; a.KeinPVKinderzuschlag = true; },
         [](const SteuerTest& t) { auto d = t.grund(2, 4000); d.PVZ = 0; d.PVA = 4; return t.rechnen(d); }},
        {"Kinder aus den Geburtsdaten vor dem SV-Schritt", [](Abrechnung& a) {
             // With personalGeladen the children are counted from birth dates: in May 2024 the
             // 2005 and 2010 births count, the 2030 date does not, and two children give PVA 1.
             a.J.BrLStLZZ2 = eur(4000); a.J.PVKinderUnter25 = 0; a.personalGeladen = true; a.KeinPVKinderzuschlag = true;
             a.P.PVKinderGeburtsdaten = QStringLiteral("01.03.2005;15.08.2010;02.02.2030"); },
         [](const SteuerTest& t) { auto d = t.grund(2, 4000); d.PVZ = 0; d.PVA = 1; return t.rechnen(d); }},
        // Born on 1 May 1999: the 25th year ends on 30 April 2024, so May no longer counts the child.
        {"Kind am Monatsersten geboren", [](Abrechnung& a) {
             a.J.BrLStLZZ2 = eur(4000); a.J.PVKinderUnter25 = 0; a.personalGeladen = true; a.KeinPVKinderzuschlag = true;
             // Here 15.08.2010 and 01.06.1999 still count in May 2024 while 01.05.1999 does not,
             // so PVA is again 1.
             a.P.PVKinderGeburtsdaten = QStringLiteral("01.05.1999;15.08.2010;01.06.1999"); },
         [](const SteuerTest& t) { auto d = t.grund(2, 4000); d.PVZ = 0; d.PVA = 1; return t.rechnen(d); }},
        {"Zusatzbeitrag und Alter", [](Abrechnung& a) {
             a.J.BrLStLZZ2 = eur(4000); a.KVZusatzSatz = 1.7; a.AltersgrenzeErreicht = true; a.AltersgrenzeJahr = 2024; },
         [](const SteuerTest& t) { auto d = t.grund(2, 4000); d.KVZ = 1.7; d.ALTER1 = -1; d.AJAHR = 2024; return t.rechnen(d); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every field a case may set is reset, because the cases share one fixture and would
        // otherwise keep each other's values.
        a_.J = Lohnjournal{};
        a_.J.Steuerklasse = 1;
        a_.SVSchluessel = QStringLiteral("111");
        a_.NachgewieseneANZahlungen = a_.AGZuschussFreiwilligeKVPV = Currency();
        a_.KVZusatzSatz = 0;
        a_.AltersgrenzeErreicht = false;
        a_.AltersgrenzeJahr = 0;
        a_.KeinPVKinderzuschlag = false;
        a_.personalGeladen = false;
        a_.P.PVKinderGeburtsdaten.clear();
        f.lauf(a_);
        a_.SteuernBerechnen();
        const Erwartet e = f.erwartet(*this);
        // Guards against a case where run and engine both give zero and the equality proves
        // nothing.
        EXPECT_GT(e.lst, Currency());
        EXPECT_EQ(a_.J.Lohnsteuer, e.lst);
        EXPECT_EQ(a_.J.Solidaritaetszuschlag, e.solz);
        EXPECT_EQ(a_.J.Kirchensteuer, e.kist);
    }
    // SteuernBerechnen calls the social-insurance step exactly once per run.
    EXPECT_EQ(sv_.aufrufe, static_cast<int>(faelle.size()));
}

// Monthly 2500 and one week of 700 (7 tax days) go through the engine as two records; the taxes
// add up and BruttoLSt is 2500 + 700 = 3200.
TEST_F(SteuerTest, ZweiZeitraeumeWerdenGetrenntGerechnetUndAddiert)
{
    a_.J.BrLStLZZ2 = eur(2500);
    a_.J.BrLStLZZ3 = eur(700);
    a_.J.SteuerTage = 7;
    a_.SteuernBerechnen();
    const Erwartet m = rechnen(grund(2, 2500));
    const Erwartet w = rechnen(grund(3, 700));
    EXPECT_EQ(a_.J.Lohnsteuer, m.lst + w.lst);
    EXPECT_EQ(a_.J.Kirchensteuer, m.kist + w.kist);
    EXPECT_EQ(a_.J.BruttoLSt, eur(3200));
}

// A client that keeps 2000 in euro: the tax of that year is computed in Pfennig from the euro amounts
// and given back in euro, not read as if the euro amounts were DM.
TEST_F(SteuerTest, EuroMandantVor2002)
{
    // A 2000 client with EuroAktiv set: the expected values come from the engine with the euro
    // switch active.
    periode(2000, 6, 7);
    a_.K.EuroAktiv = true;
    a_.J.BrLStLZZ2 = eur(2500);
    a_.SteuernBerechnen();
    Erwartet euro;
    {
        // Scoped switch: it is active only for the expected computation and is reset when e goes
        // out of scope.
        const lohnsteuer::EuroAktivFuer e(true);
        euro = rechnen(grund(2, 2500));
    }
    const Erwartet alsDM = rechnen(grund(2, 2500));
    // The two results must differ, otherwise the test could not tell euro from DM handling apart.
    ASSERT_NE(euro.lst, alsDM.lst);
    EXPECT_EQ(a_.J.Lohnsteuer, euro.lst);
    EXPECT_EQ(a_.J.Solidaritaetszuschlag, euro.solz);
    EXPECT_FALSE(lohnsteuer::EuroAktiv()); // the switch is only set while the run computes
}

// Checks both that grund derives KRV and PVS from the Bundesland as listed and that the run uses
// the same flags.
TEST_F(SteuerTest, OstWestUndSachsenImVersicherungsteil)
{
    struct Fall {
        int land;
        int krv;
        int pvs;
    };
    for (const Fall f : {Fall{9, 0, 0}, Fall{17, 1, 0}, Fall{13, 1, 1}}) {
        periode(2024, 5, f.land);
        a_.J = Lohnjournal{};
        a_.J.Steuerklasse = 1;
        a_.J.BrLStLZZ2 = eur(8000);
        a_.SteuernBerechnen();
        const auto d = grund(2, 8000);
        EXPECT_EQ(d.KRV, f.krv);
        EXPECT_EQ(d.PVS, f.pvs);
        EXPECT_EQ(a_.J.Lohnsteuer, rechnen(d).lst) << f.land;
    }
}

// With a minimum of 3.60 and rate 1 the computed church tax lies between 0 and 3.60; whether it is
// raised to 3.60 depends on the Bundesland and the confession, as the table lists.
TEST_F(SteuerTest, MindestKirchensteuer)
{
    struct Fall {
        int land;
        int konfession;
        bool angehoben;
    };
    // Land 13 is raised with confession 1 but not with confession 2, so the rule looks at both
    // values.
    for (const Fall f : {Fall{7, 2, true}, Fall{13, 2, false}, Fall{13, 1, true}, Fall{16, 16, false}}) {
        periode(2024, 5, f.land);
        a_.K.KiStMindestMonatsbetrag = eur(3.6);
        a_.K.SatzKiStNormal = 1;
        a_.J = Lohnjournal{};
        a_.J.Steuerklasse = 1;
        a_.J.KonfessionskuerzelAN = f.konfession;
        a_.J.BrLStLZZ2 = eur(2000);
        a_.SteuernBerechnen();
        const Erwartet e = rechnen(grund(2, 2000));
        ASSERT_GT(e.kist, Currency());
        ASSERT_LT(e.kist, eur(3.6));
        EXPECT_EQ(a_.J.Kirchensteuer, f.angehoben ? eur(3.6) : e.kist) << f.land;
    }
    // No church tax is never raised.
    a_.KiStPflicht = 0;
    a_.SteuernBerechnen();
    EXPECT_EQ(a_.J.Kirchensteuer, Currency());
}

// The expected record carries the other payment in cents (5000 → 500000), the yearly estimate
// (40000) and the yearly allowance (1200) next to the weekly gross of 700.
TEST_F(SteuerTest, SonstigerBezug)
{
    // From 2002: one record with the first period that has a gross, undivided.
    a_.J.BrLStLZZ3 = eur(700);
    a_.J.SteuerTage = 7;
    a_.J.EZBrutto = eur(5000);
    a_.J.EZSteuerRechenwert = eur(40000);
    a_.J.FreibetragJaehrlich = eur(1200);
    a_.SteuernBerechnen();
    auto d = grund(3, 700);
    d.SONSTB = eur(500000);
    d.JRE4 = eur(4000000);
    d.JFREIB = eur(120000);
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_GT(d.STS, Currency());
    // The run's other-payment taxes are the engine's STS, SOLZS and BKS-based church tax,
    // converted from cents.
    EXPECT_EQ(a_.J.EZLSt, d.STS.geteilt(std::int64_t{100}));
    EXPECT_EQ(a_.J.EZSolZ, d.SOLZS.geteilt(std::int64_t{100}));
    EXPECT_EQ(a_.J.EZKiSt, lohnsteuer::Runden(d.BKS.alsDouble() * a_.K.SatzKiStNormal.alsDouble() / 10000.0, 2, 2));
    EXPECT_EQ(a_.SteuernEZ, a_.J.EZLSt + a_.J.EZKiSt + a_.J.EZSolZ);
    // The taxable gross counts both the weekly 700 and the other payment of 5000.
    EXPECT_EQ(a_.J.BruttoLSt, eur(5700));

    // 2022 with the energy price allowance: every record carries JRE4ENT.
    periode(2022, 9, 7);
    // The other-payment fields from the first part stay set, so the 2022 record repeats SONSTB,
    // JRE4 and JFREIB and adds JRE4ENT.
    a_.J.BrLStLZZ3 = Currency();
    a_.J.BrLStLZZ2 = eur(3000);
    a_.EnergiepreispauschaleVorhanden = true;
    a_.SteuernBerechnen();
    auto e = grund(2, 3000);
    e.SONSTB = eur(500000);
    e.JRE4 = eur(4000000);
    e.JFREIB = eur(120000);
    e.JRE4ENT = eur(30000);
    lohnsteuer::LohnsteuerBerechnen(e);
    EXPECT_EQ(a_.J.EZLSt, e.STS.geteilt(std::int64_t{100}));
}

// Before 2002 the other-payment tax is a difference: yearly tax on 30000 + 5000 = 35000 less
// yearly tax on 30000 alone.
TEST_F(SteuerTest, SonstigerBezugVor2002AlsDifferenz)
{
    periode(2001, 6, 7);
    a_.J.EZBrutto = eur(5000);
    a_.J.EZSteuerRechenwert = eur(30000);
    a_.SteuernBerechnen();
    auto mit = grund(1, 35000);
    lohnsteuer::LohnsteuerBerechnen(mit);
    auto ohne = grund(1, 30000);
    // The record without the payment is computed with month 0, unlike the one with it.
    ohne.Abrechnungsmonat = 0;
    lohnsteuer::LohnsteuerBerechnen(ohne);
    const Currency t = mit.LSTLZZ.geteilt(std::int64_t{100}) - ohne.LSTLZZ.geteilt(std::int64_t{100});
    EXPECT_GT(t, Currency());
    EXPECT_EQ(a_.J.EZLSt, t);
    // Solidarity and church tax on the payment are plain percentages of that difference, without
    // the engine.
    EXPECT_EQ(a_.J.EZSolZ, Currency::ausDouble(t.alsDouble() * a_.K.SolZSatz.alsDouble() / 100.0));
    EXPECT_EQ(a_.J.EZKiSt, Currency::ausDouble(t.alsDouble() * a_.K.SatzKiStNormal.alsDouble() / 100.0));
}

// Two answers are queued first because each missing value shows one OK dialog; the period and the
// other payment are then skipped and their taxes stay 0.
TEST_F(SteuerTest, FehlendeSteuerTageUndFehlenderRechenwertWerdenGemeldet)
{
    const QString titel = m_.umgebung().AnwendungsTitel();
    a_.J.BrLStLZZ3 = eur(1000);
    a_.J.SteuerTage = 0;
    a_.J.EZBrutto = eur(500);
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    a_.SteuernBerechnen();
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Für den Lohnzahlungszeitraum \"Woche\" sind keine Steuer-Tage angegeben!\r\r"
                             "Die Steuern dieses Zeitraums werden nicht berechnet.\r"
                             "Bitte tragen Sie die Steuer-Tage der Abrechnung ein."));
    EXPECT_EQ(dialoge_.gezeigt()[1].text,
              QStringLiteral("Für den Sonstigen Bezug ist kein Rechenwert (voraussichtliches Jahres-Steuer-Brutto) angegeben!\r\r"
                             "Die Steuern auf den Sonstigen Bezug werden nicht berechnet.\r"
                             "Bitte geben Sie den Rechenwert der Abrechnung ein."));
    EXPECT_EQ(dialoge_.gezeigt()[1].titel, titel);
    // The week has no tax days, so no wage tax is computed, yet the social-insurance step still
    // runs once.
    EXPECT_EQ(a_.J.Lohnsteuer, Currency());
    EXPECT_EQ(a_.J.EZLSt, Currency());
    EXPECT_EQ(a_.SteuernEZ, Currency());
    EXPECT_EQ(sv_.aufrufe, 1);
}

// Minijob flat tax under key 1: before April 2003 only a warning is shown and no tax is booked.
TEST_F(SteuerTest, MinijobPauschsteuer)
{
    a_.J.MinijobGesamtBrutto = eur(400);
    a_.J.MinijobPauschalschluessel = QStringLiteral("1");

    // The month is chosen after the journal fields are set; MonatWaehlen keeps the minijob gross
    // and key, which the expected 400 × 2% = 8 relies on.
    periode(2003, 3, 7);
    dialoge_.antworte(dialoge::vbOK);
    a_.SteuernBerechnen();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Achtung! Vor April 2003 ist die einheitliche Pauschsteuer\r"
                             "über die Minijob-Regelungen nicht möglich!\r\r"
                             "Sie sollten daher die Abrechnung auf diesen Sachverhalt anpassen\r"
                             "und die ältere Lohnart für solche pauschale Bezüge anwenden."));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbNurOK);
    EXPECT_EQ(a_.J.MinijobPauschSteuer, Currency());
    EXPECT_EQ(sv_.aufrufe, 1);

    periode(2003, 5, 7);
    // From May 2003 the rate 2 applies to the 400 gross, giving 8 in both the journal and the run.
    a_.K.MinijobParameter.MinijobPauschalLSt = 2;
    a_.SteuernBerechnen();
    EXPECT_EQ(a_.J.MinijobPauschSteuer, eur(8));
    EXPECT_EQ(a_.MinijobPSt, eur(8));

    // Key 2 books no flat tax, and since the month is after March no further dialog appears.
    a_.J.MinijobPauschalschluessel = QStringLiteral("2");
    a_.SteuernBerechnen();
    EXPECT_EQ(a_.J.MinijobPauschSteuer, Currency());
    EXPECT_EQ(dialoge_.gezeigt().size(), 1u);
}

// Runs on its own client and run; only the client's Bundesland changes between cases.
TEST(KonfessionUmsetzen, NachBundesland)
{
    data::Mandant m;
    Abrechnung a(m);
    struct Fall {
        int code;
        int land;
        int ergebnis;
    };
    // Each entry is a confession code, a Bundesland and the expected result; codes outside the
    // table, such as −1 and 20, map to 0.
    const Fall faelle[] = {
        {0, 1, 0}, {1, 9, 1}, {4, 9, 1}, {16, 1, 2}, {16, 13, 2}, {5, 1, 6}, {5, 7, 7}, {5, 13, 0}, {5, 2, 4},
        {5, 17, 3}, {6, 16, 3}, {6, 7, 5}, {6, 1, 0}, {7, 5, 4}, {11, 11, 5}, {11, 7, 4}, {11, 1, 0}, {14, 1, 5},
        {14, 7, 6}, {15, 4, 5}, {15, 10, 3}, {15, 1, 0}, {17, 1, 0}, {18, 1, 3}, {19, 1, 0}, {-1, 1, 0}, {20, 1, 0},
    };
    for (const Fall& f : faelle) {
        m.MandantBundesland = f.land;
        EXPECT_EQ(a.KonfessionUmsetzen(f.code), f.ergebnis) << f.code << " in " << f.land;
    }
}

} // namespace
