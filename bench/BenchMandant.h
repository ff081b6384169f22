#pragma once
// The scratch client the benchmarks start from: made from the template in a temporary folder and
// opened as client 1 with the payroll month May 2024. The notice about the new client goes to the
// dialog service the benchmark installed. Also the benchmarks' common run.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace benchhilfe {

inline void mandantOeffnen(const QTemporaryDir& ordner, data::Mandant& m, std::function<QDate()> heute = {})
{
    const QString programm = ordner.path() + QStringLiteral("/programm");
    const QString daten = ordner.path() + QStringLiteral("/daten");
    QDir().mkpath(programm);
    QDir().mkpath(daten);
    data::VorlageErzeugen(programm + QStringLiteral("/ZQLOHN.MDB"), false);
    m.ProgrammPfad = programm;
    m.DatenPfad = daten;
    m.MandantNr = 1;
    if (heute)
        m.heute = std::move(heute);
    bool ok = false;
    m.MandantOeffnen(ok);
    if (!ok)
        throw basis::Fehler(1, QStringLiteral("Der Mandant ließ sich nicht öffnen."));
    m.AbrJahr = 2024;
    m.AbrMonat = 5;
}

// Runs the program's benchmarks with settings in a scratch folder and the given dialog service.
inline int benchmarksAusfuehren(int argc, char** argv, dialoge::DialogDienst& dialoge)
{
    QTemporaryDir konfig;
    registry::setzeOrdner(konfig.path());
    dialoge::setzeDienst(&dialoge);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchhilfe
