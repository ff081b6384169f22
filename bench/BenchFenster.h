#pragma once
// What the benchmarks of windows share: a dialog service that answers every message with OK (and
// counts them) and asks nothing else, and the run in an application on the offscreen platform
// unless another is set.
#include "plattform/dialoge/Dialoge.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <optional>

namespace benchhilfe {

struct StilleDialoge : dialoge::DialogDienst {
    int meldungen = 0;
    dialoge::Antwort meldung(const QString&, int, const QString&) override
    {
        ++meldungen;
        return dialoge::vbOK;
    }
    std::optional<QString> eingabe(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    QString datei(const dialoge::DateiDialog&) override { return {}; }
    QString ordner(const QString&, const QString&) override { return {}; }
    std::optional<dialoge::Schrift> schrift(const dialoge::Schrift&) override { return std::nullopt; }
};

inline int fensterBenchmarksAusfuehren(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchhilfe
