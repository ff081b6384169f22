// The list window on a client with 10,000 employees: opening the employee list (the default query,
// the sort and selection controls, the grid's columns from the list definition, the first painted
// screen) and the text export of all its rows.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "frame/Listendefinition.h"
#include "listen/ListenExport.h"
#include "listen/fenster/ListeFrm.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchFenster.h"
#include "BenchMandant.h"
#include <memory>

namespace {

constexpr int Anzahl = 10000;

// Answers the one notice of a new client; any other message stops the run.
struct Client {
    QTemporaryDir ordner;
    benchhilfe::StilleDialoge dialoge;
    data::Mandant m;

    Client()
    {
        dialoge::setzeDienst(&dialoge);
        benchhilfe::mandantOeffnen(ordner, m);
        dao::Database& db = *m.MandantDB();
        m.Arbeitsbereich().BeginTrans();
        for (int nr = 1; nr <= Anzahl; ++nr)
            db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], Geburtsdatum, Eintrittsdatum, "
                                      "Kinderzahl, Aktiv, Stundenlohn, Steuerklasse, Bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {nr, QStringLiteral("Müller %1").arg(nr, 5, 10, QLatin1Char('0')), QStringLiteral("Jörg Müller"), QStringLiteral("Hauptstraße 7"),
                        QStringLiteral("12345 Köln"), QDate(1960, 1, 1).addDays(nr), QDate(2000, 1, 1).addDays(nr % 5000), nr % 4, nr % 3 != 0,
                        QVariant::fromValue(basis::Currency::ausDouble(12.5 + nr % 100)), 1 + nr % 6,
                        nr % 10 == 0 ? QVariant(QStringLiteral("Zeile\r\nzwei")) : QVariant()},
                       dao::dbFailOnError);
        m.Arbeitsbereich().CommitTrans();
        frame::ListenZustand(m, true);
        dialoge.meldungen = 0;
    }
};

Client& client()
{
    static Client c;
    return c;
}

std::unique_ptr<listen::fenster::ListeFrm> oeffnen()
{
    auto f = std::make_unique<listen::fenster::ListeFrm>(client().m, 0, 1);
    f->resize(1000, 600);
    f->show();
    QApplication::processEvents();
    f->repaint();
    return f;
}

void PersonallisteOeffnen(benchmark::State& state)
{
    client();
    for (auto _ : state) {
        auto f = oeffnen();
        benchmark::DoNotOptimize(f->gitter()->modell()->zeilenAnzahl());
        state.PauseTiming();
        if (f->gitter()->modell()->zeilenAnzahl() != Anzahl)
            state.SkipWithError("falsche Zeilenzahl");
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PersonallisteOeffnen)->Unit(benchmark::kMillisecond);

void PersonallisteExportieren(benchmark::State& state)
{
    auto f = oeffnen();
    const QString datei = QDir(client().ordner.path()).filePath(QStringLiteral("Export.TXT"));
    const listen::ExportParameter p{datei, true, true, QStringLiteral(";")};
    for (auto _ : state) {
        if (!listen::ListeExportieren(*f->liste().Data1.Recordset(), p))
            state.SkipWithError("Export fehlgeschlagen");
    }
    // For comparing the file of two builds byte for byte: BENCH_EXPORT_KOPIE names where a copy goes.
    if (const QString kopie = qEnvironmentVariable("BENCH_EXPORT_KOPIE"); !kopie.isEmpty()) {
        QFile::remove(kopie);
        QFile::copy(datei, kopie);
    }
    QFile ergebnis(datei);
    if (!ergebnis.open(QIODevice::ReadOnly) || ergebnis.readAll().count('\n') != Anzahl + 1 || client().dialoge.meldungen != 0)
        state.SkipWithError("falsche Datei");
}
BENCHMARK(PersonallisteExportieren)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchhilfe::fensterBenchmarksAusfuehren(argc, argv); }
