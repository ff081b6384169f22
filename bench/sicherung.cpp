// Backup of a data folder of 200 MB (four client files of 50 MB), its restore with the integrity check
// of every client file, and the test of the archive.
#include "data/Vorlage.h"
#include "mandanten/Sicherungssatz.h"
#include "plattform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const QStringList Namen{QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB"), QStringLiteral("DUDE003.MDB"), QStringLiteral("DUDE004.MDB")};

struct Ordner {
    QTemporaryDir tmp;
    QString daten, ziel, archiv;
    Ordner()
    {
        daten = tmp.filePath(QStringLiteral("daten"));
        ziel = tmp.filePath(QStringLiteral("ziel"));
        QDir().mkpath(daten);
        QDir().mkpath(ziel);
        archiv = tmp.filePath(QStringLiteral("ZQLohnSicherungMandanten.ZIP"));
        for (const QString& n : Namen) {
            // A client file (the restore takes nothing else for one), filled up to its size.
            data::VorlageErzeugen(daten + QLatin1Char('/') + n, false);
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(daten + QLatin1Char('/') + n).constData(), &db);
            // Text of hex digits: compresses about as well as payroll rows do.
            sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; CREATE TABLE t(x TEXT); "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<48000) "
                             "INSERT INTO t SELECT hex(randomblob(500)) FROM n;",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
};

Ordner& ordner()
{
    static Ordner o;
    return o;
}

void BM_Sichern(benchmark::State& state)
{
    Ordner& o = ordner();
    for (auto _ : state) {
        QFile::remove(o.archiv);
        const auto r = mandanten::Sichern(o.archiv, o.daten, Namen, true);
        if (!r.ok())
            state.SkipWithError("Sicherung fehlgeschlagen");
    }
    std::int64_t bytes = 0;
    for (const QString& n : Namen)
        bytes += QFileInfo(o.daten + QLatin1Char('/') + n).size();
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Sichern)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Ruecksichern(benchmark::State& state)
{
    Ordner& o = ordner();
    if (!QFile::exists(o.archiv))
        mandanten::Sichern(o.archiv, o.daten, Namen, true);
    for (auto _ : state) {
        const auto r = mandanten::Ruecksichern(o.archiv, o.ziel, Namen, true, {QStringLiteral("*.MDB")}, QString());
        if (!r.ok())
            state.SkipWithError("Rücksicherung fehlgeschlagen");
    }
}
BENCHMARK(BM_Ruecksichern)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Testen(benchmark::State& state)
{
    Ordner& o = ordner();
    if (!QFile::exists(o.archiv))
        mandanten::Sichern(o.archiv, o.daten, Namen, true);
    for (auto _ : state)
        if (!ziparchiv::Testen(o.archiv).ok())
            state.SkipWithError("Test fehlgeschlagen");
}
BENCHMARK(BM_Testen)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
