// One wage tax table of 100 rows computed into the window's grid, the grid sized and painted, as a
// change of a choice in the window does it.
#include "BenchFenster.h"
#include "BenchMandant.h"
#include "auswertungen/fenster/LStTab.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// Answers the one notice of a new client; any other message stops the run.
struct Client {
    QTemporaryDir ordner;
    benchhilfe::StilleDialoge dialoge;
    data::Mandant m;
    Client()
    {
        dialoge::setzeDienst(&dialoge);
        benchhilfe::mandantOeffnen(ordner, m);
        m.EinstellungSchreiben(QStringLiteral("LStTabelle:"), QStringLiteral("3000;2024;0;1;1;99;1,7"));
    }
};

void TabelleInsGitter(benchmark::State& state)
{
    static Client c;
    auswertungen::fenster::LStTab f(c.m);
    f.resize(1200, 700);
    f.show();
    QApplication::processEvents();
    for (auto _ : state) {
        f.LStTabelleBerechnen();
        f.gitter()->viewport()->repaint();
    }
    benchmark::DoNotOptimize(f.modell().rowCount());
}
BENCHMARK(TabelleInsGitter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchhilfe::fensterBenchmarksAusfuehren(argc, argv); }
