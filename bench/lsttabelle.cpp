// The wage tax tables computed into the table model as the window computes them: a full sweep of a
// year (the three kinds by the four pay periods, 100 rows each: 26,400 computations) and of every
// year from 1996 to 2024, the DM years 1999 to 2001 in euro as well.
#include "auswertungen/LStTabelle.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace auswertungen;

void jahrBerechnen(int jahr, bool euro, LStTabelleModell& modell)
{
    LStTabelleEingaben e;
    e.jahr = jahr;
    e.euro = euro;
    e.folgezeilen = 99;
    e.abrMonat = 5;
    for (int art = 0; art < 3; ++art)
        for (int zeitraum = 1; zeitraum <= 4; ++zeitraum) {
            e.art = art;
            e.zeitraum = zeitraum;
            // Start amounts where every class pays tax somewhere in the table.
            static const double start[5] = {0, 24000, 2000, 460, 92};
            e.startBetrag = basis::Currency::ausDouble(start[zeitraum]);
            LStTabelleBerechnen(e, modell);
            benchmark::DoNotOptimize(modell.rowCount());
        }
}

void JahrVollstaendig(benchmark::State& state)
{
    LStTabelleModell modell;
    for (auto _ : state)
        jahrBerechnen(LStTabelleLetztesJahr, true, modell);
    state.SetItemsProcessed(state.iterations() * 12 * 100 * 22);
}
BENCHMARK(JahrVollstaendig)->Unit(benchmark::kMillisecond);

void AlleJahre(benchmark::State& state)
{
    LStTabelleModell modell;
    for (auto _ : state) {
        for (int jahr = LStTabelleErstesJahr; jahr <= LStTabelleLetztesJahr; ++jahr) {
            jahrBerechnen(jahr, jahr >= 2002, modell);
            if (jahr >= 1999 && jahr <= 2001)
                jahrBerechnen(jahr, true, modell);
        }
    }
}
BENCHMARK(AlleJahre)->Unit(benchmark::kMillisecond);

void EinJahr(benchmark::State& state)
{
    LStTabelleModell modell;
    const int jahr = static_cast<int>(state.range(0));
    for (auto _ : state)
        jahrBerechnen(jahr, jahr >= 1999, modell);
}
BENCHMARK(EinJahr)->DenseRange(LStTabelleErstesJahr, LStTabelleLetztesJahr)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
