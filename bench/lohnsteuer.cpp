// Throughput of LohnsteuerBerechnen: a fresh record filled, computed and read, as the pay run and
// the wage-tax table do it. A global allocation counter shows that a computation never touches
// the heap.
#include "lohnsteuer/LohnsteuerBerechnung.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "Allokationen.h"

namespace {

using basis::Currency;
using lohnsteuer::LohnsteuerDaten;

// Record amounts are in cent: 385000 cent is 3850 euro.
Currency cent(std::int64_t c) { return Currency::ausGanzzahl(c); }

// January to November 2024, monthly pay, tax class I, church tax, statutory insurance.
LohnsteuerDaten monatKlasse1()
{
    LohnsteuerDaten d{};
    d.Jahr = 2024;
    d.Abrechnungsmonat = 5;
    d.LZZ = 2;
    d.RE4 = cent(385000);
    d.STKL = 1;
    d.R = 1;
    d.KVZ = 1.7;
    d.PVA = 1;
    return d;
}

// Tax class V with an other payment (a bonus) in the same month.
LohnsteuerDaten klasse5MitSonstigemBezug()
{
    LohnsteuerDaten d{};
    d.Jahr = 2024;
    d.Abrechnungsmonat = 6;
    d.LZZ = 2;
    d.RE4 = cent(290000);
    d.STKL = 5;
    d.R = 1;
    d.KVZ = 1.7;
    d.PVZ = 1;
    d.SONSTB = cent(450000);
    d.JRE4 = cent(3480000);
    return d;
}

// December 2024: the two runs and the December difference.
LohnsteuerDaten dezember2024()
{
    LohnsteuerDaten d = monatKlasse1();
    d.Abrechnungsmonat = 12;
    d.ZKF = Currency::ausGanzzahl(1);
    return d;
}

// 2008, monthly pay, tax class I with one child, church tax.
LohnsteuerDaten monat2008()
{
    LohnsteuerDaten d{};
    d.Jahr = 2008;
    d.Abrechnungsmonat = 5;
    d.LZZ = 2;
    d.RE4 = cent(385000);
    d.STKL = 1;
    d.ZKF = Currency::ausGanzzahl(1);
    d.R = 1;
    return d;
}

// 2008, tax class V with an other payment (a bonus) in the same month.
LohnsteuerDaten klasse5MitSonstigemBezug2008()
{
    LohnsteuerDaten d{};
    d.Jahr = 2008;
    d.Abrechnungsmonat = 6;
    d.LZZ = 2;
    d.RE4 = cent(290000);
    d.STKL = 5;
    d.R = 1;
    d.SONSTB = cent(450000);
    d.JRE4 = cent(3480000);
    return d;
}

// 2012, monthly pay, tax class III with two children, private health insurance with subsidy.
LohnsteuerDaten monat2012()
{
    LohnsteuerDaten d{};
    d.Jahr = 2012;
    d.Abrechnungsmonat = 3;
    d.LZZ = 2;
    d.RE4 = cent(520000);
    d.STKL = 3;
    d.ZKF = Currency::ausGanzzahl(2);
    d.R = 1;
    d.PKV = 2;
    d.PKPV = cent(45000);
    return d;
}

// 2012, tax class I with an other payment, statutory insurance and the childless surcharge.
LohnsteuerDaten klasse1MitSonstigemBezug2012()
{
    LohnsteuerDaten d{};
    d.Jahr = 2012;
    d.Abrechnungsmonat = 11;
    d.LZZ = 2;
    d.RE4 = cent(310000);
    d.STKL = 1;
    d.R = 1;
    d.PVZ = 1;
    d.SONSTB = cent(300000);
    d.JRE4 = cent(3720000);
    return d;
}

void rechne(benchmark::State& state, LohnsteuerDaten (*vorlage)())
{
    const LohnsteuerDaten muster = vorlage();
    const long vorher = benchhilfe::allokationen.load();
    for (auto _ : state) {
        LohnsteuerDaten d = muster; // a fresh record per computation
        benchmark::DoNotOptimize(d);
        lohnsteuer::LohnsteuerBerechnen(d);
        benchmark::DoNotOptimize(d.LSTLZZ);
        benchmark::DoNotOptimize(d.STS);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(benchhilfe::allokationen.load() - vorher) / static_cast<double>(state.iterations()));
    state.counters["rate"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Monat2024Klasse1(benchmark::State& state) { rechne(state, monatKlasse1); }
void BM_Klasse5MitSonstigemBezug2024(benchmark::State& state) { rechne(state, klasse5MitSonstigemBezug); }
void BM_Dezember2024(benchmark::State& state) { rechne(state, dezember2024); }

BENCHMARK(BM_Monat2024Klasse1);
BENCHMARK(BM_Klasse5MitSonstigemBezug2024);
BENCHMARK(BM_Dezember2024);

// Earlier years, as the pay run and the wage-tax table of an earlier year use them.
void BM_Monat2008(benchmark::State& state) { rechne(state, monat2008); }
void BM_Klasse5MitSonstigemBezug2008(benchmark::State& state) { rechne(state, klasse5MitSonstigemBezug2008); }
void BM_Monat2012(benchmark::State& state) { rechne(state, monat2012); }
void BM_Klasse1MitSonstigemBezug2012(benchmark::State& state) { rechne(state, klasse1MitSonstigemBezug2012); }

BENCHMARK(BM_Monat2008);
BENCHMARK(BM_Klasse5MitSonstigemBezug2008);
BENCHMARK(BM_Monat2012);
BENCHMARK(BM_Klasse1MitSonstigemBezug2012);

// The three cases of 2024 by name, for counting the instructions of one computation.
LohnsteuerDaten (*fallNachName(const char* name))()
{
    const std::string n(name);
    if (n == "klasse1")
        return monatKlasse1;
    if (n == "klasse5")
        return klasse5MitSonstigemBezug;
    if (n == "dezember")
        return dezember2024;
    return nullptr;
}

} // namespace

// "bench_lohnsteuer --instruktionen <klasse1|klasse5|dezember> <n>" computes the case n times and
// nothing else, for scripts/instruktionen.sh to count under callgrind; without it the benchmarks run.
int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--instruktionen") {
        const auto vorlage = fallNachName(argv[2]);
        const long n = std::atol(argv[3]);
        if (!vorlage || n <= 0)
            return 2;
        const LohnsteuerDaten muster = vorlage();
        for (long i = 0; i < n; ++i) {
            LohnsteuerDaten d = muster;
            benchmark::DoNotOptimize(d);
            lohnsteuer::LohnsteuerBerechnen(d);
            benchmark::DoNotOptimize(d.LSTLZZ);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
