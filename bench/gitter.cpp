// The bound grid over a long list: 10,000 employees of a client made from the template, shown as the
// employee list shows them. Opening is the recordset, the binding and the first painted screen;
// jumping is the cursor to the last row with the screen painted there.
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "BenchFenster.h"

namespace {

// Anzahl sets the row count for the fill and the last-row index (Anzahl - 1) that the jump case
// uses.
constexpr int Anzahl = 10000;

struct Mandant {
    QTemporaryDir ordner;
    dao::Workspace ws;
    dao::Database db;

    // The client is generated from the template into its own file and then copied to the client
    // file. Rows go only into the copy.
    Mandant()
    {
        const QString vorlage = QDir(ordner.path()).filePath(QStringLiteral("ZQLOHN.MDB"));
        data::VorlageErzeugen(vorlage, false);
        const QString datei = QDir(ordner.path()).filePath(QStringLiteral("DUDE001.MDB"));
        QFile::copy(vorlage, datei);
        db = ws.OpenDatabase(datei);
        ws.BeginTrans();
        // All 10,000 inserts run in one transaction with dbFailOnError. Suchname is zero-padded to
        // five digits, so nr = 42 becomes "Müller 00042" and text order equals number order.
        for (int nr = 1; nr <= Anzahl; ++nr)
            db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 3], Geburtsdatum, Eintrittsdatum, Kinderzahl, Aktiv) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {nr, QStringLiteral("Müller %1").arg(nr, 5, 10, QLatin1Char('0')), QStringLiteral("12345 Köln"),
                        QDate(1960, 1, 1).addDays(nr), QDate(2000, 1, 1).addDays(nr % 5000), nr % 4, nr % 3 != 0},
                       dao::dbFailOnError);
        ws.CommitTrans();
    }
};

Mandant& mandant()
{
    static Mandant m;
    return m;
}

std::vector<steuerelemente::GitterSpalte> spalten()
{
    std::vector<steuerelemente::GitterSpalte> s;
    // Name, caption and bound field are all the same. The indices used below follow this list: 0
    // is Nr, 5 is Kinderzahl and 6 is Aktiv.
    for (const char* f : {"Nr", "Suchname", "Adresse 3", "Geburtsdatum", "Eintrittsdatum", "Kinderzahl", "Aktiv"}) {
        steuerelemente::GitterSpalte sp;
        sp.name = sp.caption = sp.feld = QString::fromUtf8(f);
        s.push_back(sp);
    }
    s[0].ausrichtung = Qt::AlignRight;
    s[5].ausrichtung = Qt::AlignRight;
    s[6].stil = steuerelemente::SpaltenStil::Kontrollkaestchen;
    return s;
}

std::unique_ptr<steuerelemente::Gitter> oeffnen()
{
    auto g = std::make_unique<steuerelemente::Gitter>();
    g->binden(mandant().db.OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Nr")), spalten());
    g->resize(1200, 800);
    g->show();
    // The cursor is placed on the first cell, pending events are processed, and a synchronous
    // repaint runs, so the timed open includes a painted first screen.
    g->gehe(0, 0);
    QApplication::processEvents();
    g->repaint();
    return g;
}

void GitterOeffnen(benchmark::State& state)
{
    // The client is built before timing starts, and destroying each grid is paused, so only the
    // opening is measured.
    mandant();
    for (auto _ : state) {
        auto g = oeffnen();
        benchmark::DoNotOptimize(g->modell()->rowCount());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(GitterOeffnen)->Unit(benchmark::kMillisecond);

void GitterZurLetztenZeile(benchmark::State& state)
{
    auto g = oeffnen();
    for (auto _ : state) {
        g->gehe(Anzahl - 1, 1);
        g->repaint();
        // Returning to row 0 is untimed, so each iteration measures one jump from the top to the
        // last row.
        state.PauseTiming();
        g->gehe(0, 1);
        g->repaint();
        state.ResumeTiming();
    }
    // After the loop the cursor must be back on row 0, and the last row's column 1 must read
    // "Müller 10000".
    if (g->aktuelleZeile() != 0 || g->modell()->anzeigeText(Anzahl - 1, 1) != QStringLiteral("Müller 10000"))
        state.SkipWithError("falsche Zeile");
}
BENCHMARK(GitterZurLetztenZeile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchhilfe::fensterBenchmarksAusfuehren(argc, argv); }
