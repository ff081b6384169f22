// The tax auditor's hand-over of one payroll year: the DLS export of a year of 1,000 employees
// (12,000 pay runs, 100,000 wage lines) and the audit copy of a client file of about 100 MB (the
// same year plus wage lines of nine other years, which the copy removes).
//
// Counters: pay runs per second (Laeufe/s) of the export; the client file's size in MB (MB) of the copy.
#include "data/Mandant.h"
#include "mandanten/Archivierung.h"
#include "mandanten/DLSExport.h"
#include "plattform/basis/Currency.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

namespace {

// Wraps an amount as a basis::Currency in a QVariant for the money columns.
QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

dialoge::SkriptDialoge& skript()
{
    static dialoge::SkriptDialoge s;
    return s;
}

// Builds the year 2024 of 1,000 employees; with gross set it adds nine earlier years to grow the
// file.
struct Fixture {
    QTemporaryDir ordner;
    data::Mandant m;
    static constexpr int kJahr = 2024;

    explicit Fixture(bool gross)
    {
        skript().antworte(dialoge::vbOK);
        benchhilfe::mandantOeffnen(ordner, m, [] { return QDate(2024, 5, 15); });
        // Clears the record of dialogs shown while the new client was opened.
        skript().leeren();
        dao::Database& db = *m.MandantDB();
        m.Arbeitsbereich().BeginTrans();
        db.Execute(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname) VALUES (3, 'Kasse')"), dao::dbFailOnError);
        // Twenty wage types; types 7 and 14 get Kennzeichen 12.
        for (int l = 1; l <= 20; ++l)
            db.Execute(QStringLiteral("INSERT INTO Lohnart (Nr, Bezeichnung, Art, Kennzeichen, Lohnsteuerpflicht) VALUES (?, ?, -1, ?, 'L')"),
                       {l, QStringLiteral("Lohnart %1").arg(l), l % 7 == 0 ? 12 : 0}, dao::dbFailOnError);
        const QString person = QStringLiteral(
            "INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], Geburtsdatum, Identifikationsnummer) "
            "VALUES (?, ?, ?, 'Weg 1', '24103 Kiel', ?, '12345678903')");
        const QString lauf = QStringLiteral(
            "INSERT INTO Lohnjournal (LfdNr, PersonalNr, Abrechnungsjahr, Abrechnungsmonat, [Brutto LSt], Lohnsteuer, [Pauschale LSt], "
            "KrankenkassenNr, PV) VALUES (?, ?, ?, ?, ?, ?, ?, 3, 0)");
        const QString zeile = QStringLiteral(
            "INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Text, Lohnsteuerpflicht, Betrag, Kennzeichen) VALUES (?, ?, ?, 'L', ?, ?)");
        long lfd = 0;
        int zeilen = 0;
        // Each employee gets one run per month, numbered lfd 1 to 12,000 in order.
        for (int p = 1; p <= 1000; ++p) {
            db.Execute(person, {p, QStringLiteral("P%1").arg(p), QStringLiteral("Muster%1, Erika").arg(p), QDate(1980, 1, 1 + p % 28)},
                       dao::dbFailOnError);
            for (int mo = 1; mo <= 12; ++mo) {
                ++lfd;
                // Every third employee has a flat-rate wage tax of 20.
                db.Execute(lauf, {qlonglong(lfd), p, kJahr, mo, geld(3000), geld(400), geld(p % 3 == 0 ? 20 : 0)}, dao::dbFailOnError);
                // The first 4,000 runs get 9 lines, the rest 8: 4,000·9 + 8,000·8 = 100,000 lines.
                const int n = lfd <= 4000 ? 9 : 8;
                for (int z = 0; z < n; ++z, ++zeilen)
                    db.Execute(zeile, {qlonglong(lfd), 1 + z, QStringLiteral("Zeile %1").arg(z), geld(100 + z), z == 6 ? 12 : 0},
                               dao::dbFailOnError);
            }
        }
        if (gross) {
            // Nine earlier years of the same runs and wage lines (about 100 MB in all).
            for (int j = 1; j <= 9; ++j) {
                // Year j copies only the current year's runs (LfdNr ≤ 12,000) with LfdNr shifted
                // by j·100,000 into year 2024 − j, so the copies never overlap each other or the
                // rows they are read from; j 9 gives 900,001 to 912,000 in 2015.
                db.Execute(QStringLiteral("INSERT INTO Lohnjournal (LfdNr, PersonalNr, Abrechnungsjahr, Abrechnungsmonat, [Brutto LSt], Lohnsteuer, "
                                          "KrankenkassenNr, PV) SELECT LfdNr + ?, PersonalNr, ?, Abrechnungsmonat, [Brutto LSt], Lohnsteuer, "
                                          "KrankenkassenNr, PV FROM Lohnjournal WHERE LfdNr <= ?"),
                           {qlonglong(j) * 100000, kJahr - j, 12000}, dao::dbFailOnError);
                // The wage lines follow their runs with the same shift, and get a longer text plus
                // factor and quantity to take more space.
                db.Execute(QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Text, Lohnsteuerpflicht, Betrag, Kennzeichen, Faktor, Menge) "
                                          "SELECT JournalLfdNr + ?, Lohnart, 'Alter Text eines frueheren Jahres ' || Zeile, Lohnsteuerpflicht, "
                                          "Betrag, Kennzeichen, 1.5, 2 FROM Lohnzeilen WHERE JournalLfdNr <= ?"),
                           {qlonglong(j) * 100000, 12000}, dao::dbFailOnError);
            }
        }
        m.Arbeitsbereich().CommitTrans();
    }
};

void BM_DLSExport(benchmark::State& state)
{
    // The small fixture, built anew for this benchmark; only the export is timed.
    Fixture f(false);
    const QString ziel = f.ordner.path() + QStringLiteral("/ziel");
    for (auto _ : state) {
        const mandanten::DLSErgebnis e = mandanten::DLSDateienErstellen(f.m, Fixture::kJahr, ziel, 1, {QStringLiteral("Muster"), {}, {}, {}},
                                                                        QCoreApplication::applicationDirPath(), true);
        if (!e.ok)
            state.SkipWithError(e.meldung.toStdString().c_str());
    }
    // Each export covers 12,000 runs; the counter is that times the iteration count over the
    // measured time.
    state.counters["Laeufe/s"] = benchmark::Counter(12000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DLSExport)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Pruefkopie(benchmark::State& state)
{
    Fixture f(true);
    // The client is closed so the file size on disk is read, then opened again for the copy.
    f.m.MandantSchliessen();
    // Size in MB with 1 MB = 1,000,000 bytes.
    const double mb = double(QFileInfo(data::Mandant::DateiPfad(f.m.DatenPfad, f.m.MandantNr)).size()) / 1e6;
    bool ok = false;
    f.m.MandantOeffnen(ok);
    const QString ziel = f.ordner.path() + QStringLiteral("/pruefung");
    for (auto _ : state) {
        const mandanten::ArchivErgebnis e = mandanten::ArchivDatenbankErstellen(f.m, Fixture::kJahr, ziel, true);
        if (!e.ok)
            state.SkipWithError(e.meldung.toStdString().c_str());
    }
    state.counters["MB"] = mb;
}
// One iteration, since building the gross fixture and copying take long.
BENCHMARK(BM_Pruefkopie)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchhilfe::benchmarksAusfuehren(argc, argv, skript());
}
