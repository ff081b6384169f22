// Gross to net of one loaded pay run without the database: summing the wage lines, the taxes and
// the social-insurance step with the net pay, as a recalculation runs it for every employee. A
// global allocation counter shows what a computation takes from the heap.
#include "abrechnung/Abrechnung.h"
#include "abrechnung/Sozialversicherung.h"
#include "konstanten/Waehrung.h"
#include "data/Mandant.h"

#include <benchmark/benchmark.h>

#include "Allokationen.h"

namespace {

using abrechnung::Abrechnung;
using abrechnung::Lohnzeile;
using basis::Currency;

Lohnzeile zeile(double betrag, const char* code, bool sv, int kennz = 0, bool art = true)
{
    Lohnzeile z;
    z.Betrag = Currency::ausDouble(betrag);
    z.Lohnsteuerpflicht = QString::fromLatin1(code);
    z.Sozialversicherungspflicht = sv;
    z.Kennzeichen = kennz;
    z.Art = art;
    z.Lohnzahlungszeitraum = 2;
    return z;
}

// A run as the employee-data load leaves it: period, constants, the fund's rates and the lines.
void laden(data::Mandant& m, Abrechnung& a, int jahr, int monat, int land)
{
    m.AbrJahr = jahr;
    m.MandantBundesland = land;
    a.MonatWaehlen(monat);
    konstanten::WaehrungAnwenden(a.K, jahr, true);
    a.NeuAnlegen(7);
    a.J.SVTage = 30;
    a.J.SteuerTage = 30;
    a.J.Steuerklasse = 1;
    a.J.PV = 0;
    a.KiStPflicht = 1;
    a.SVSchluessel = QStringLiteral("111");
    a.KVSatzKasse = 7.3f;
    a.KVZusatzSatz = 1.7;
    a.U1Pflicht = a.U2Pflicht = true;
    a.SatzU1 = 1.6f;
    a.SatzU2 = 0.44f;
    a.personalGeladen = true;
}

// An employee in the west: salary, a taxable allowance, a tax-free subsidy and a net deduction.
void angestellter(data::Mandant& m, Abrechnung& a)
{
    laden(m, a, 2024, 5, 10);
    a.Lohnzeilen = {zeile(3200, "L", true), zeile(250, "L", true), zeile(40, "F", false), zeile(30, "N", false, 0, false)};
}

// The Übergangsbereich with two children, short-time work, a chamber fee and a flat-taxed benefit.
void uebergangsbereich(data::Mandant& m, Abrechnung& a)
{
    laden(m, a, 2024, 5, 12);
    a.J.NiedriglohnAnwenden = true;
    a.J.KammerNr = 1;
    a.KeinPVKinderzuschlag = true;
    a.P.PVKinderGeburtsdaten = QStringLiteral("01.03.2013;15.06.2011");
    a.Lohnzeilen = {zeile(1100, "L", true), zeile(400, "F", false, 3), zeile(600, "N", false, 24),
                    zeile(600, "N", false, 0, false), zeile(40, "P", false, 12)};
}

void rechne(benchmark::State& state, void (*vorlage)(data::Mandant&, Abrechnung&), bool nurSV)
{
    data::Mandant m;
    Abrechnung a(m);
    abrechnung::Sozialversicherung sv;
    a.setzeSozialversicherung(&sv);
    vorlage(m, a);
    a.LohnzeilenSummieren();
    const long vorher = benchhilfe::allokationen.load();
    for (auto _ : state) {
        if (nurSV)
            sv.SozialversicherungBerechnen(a);
        else
            a.LohnzeilenSummieren();
        benchmark::DoNotOptimize(a.J.Auszahlungsbetrag);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(benchhilfe::allokationen.load() - vorher) / static_cast<double>(state.iterations()));
}

void BM_BruttoNettoAngestellter(benchmark::State& state) { rechne(state, angestellter, false); }
void BM_BruttoNettoUebergangsbereichKurzarbeit(benchmark::State& state) { rechne(state, uebergangsbereich, false); }
void BM_SozialversicherungAngestellter(benchmark::State& state) { rechne(state, angestellter, true); }
void BM_SozialversicherungUebergangsbereich(benchmark::State& state) { rechne(state, uebergangsbereich, true); }

BENCHMARK(BM_BruttoNettoAngestellter);
BENCHMARK(BM_BruttoNettoUebergangsbereichKurzarbeit);
BENCHMARK(BM_SozialversicherungAngestellter);
BENCHMARK(BM_SozialversicherungUebergangsbereich);

} // namespace

BENCHMARK_MAIN();
