// The wage tax return of a client of 10,000 employees with 12 pay runs each (Hessen, so that all
// seven church-tax lines are used; every third employee's spouse has another denomination):
// - the year's computation with all church-tax lines and the spouse shares (target: under 1 s);
// - the ELSTER figures, the document of the year and its check by the ELSTER layer against the
//   year's schema (target: under 50 ms).
#include "auswertungen/LStAKennzahlen.h"
#include "auswertungen/LStAnmeldung.h"
#include "data/Mandant.h"
#include "elster/LStADokument.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/eric/Eric.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

namespace {

// Wraps a double amount as a Currency in a QVariant so it can be bound as a query parameter like
// the other values.
QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

// Used to build the client, to check the employee count after the timed loop and to scale the rate
// counter.
constexpr int Mitarbeiter = 10000;

// The client is built once, in the constructor. Members are destroyed in reverse order, so the
// client m goes before the temporary folder that holds its files.
struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;

    Mandant()
    {
        // The client must be open in the temporary folder before the year, the state and the
        // inserts below can be set.
        benchhilfe::mandantOeffnen(ordner, m);
        m.AbrJahr = 2024;
        m.MandantBundesland = 7;
        dao::Database& db = *m.MandantDB();
        // All 130,000 inserts (10,000 Personal rows and 120,000 Lohnjournal rows) commit together
        // at CommitTrans.
        m.Arbeitsbereich().BeginTrans();
        for (int nr = 1; nr <= Mitarbeiter; ++nr) {
            // nr 9 gives 1 and nr 16 gives 0, so each of the eight values recurs every eight
            // employees.
            const int konf = nr % 8;   // 0 (none) and the seven codes of Hessen
            // For every third employee the spouse code is (konf % 7) + 1, which always differs
            // from konf: 3 gives 4, 7 gives 1, and 0 gives 1, so the spouse may have a
            // denomination the employee lacks.
            db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname, Konfession, [Konfession Ehegatte]) VALUES (?, ?, ?, ?)"),
                       {nr, QStringLiteral("Mitarbeiter %1").arg(nr), konf, nr % 3 == 0 ? (konf % 7) + 1 : konf}, dao::dbFailOnError);
            for (int monat = 1; monat <= 12; ++monat) {
                // nr 1 in January gives 150 + 1 + 0.37 = 151.37; the largest is 150 + 499 + 4.44 =
                // 653.44.
                const double lst = 150 + nr % 500 + monat * 0.37;
                // Church tax is 9 % only with a denomination. The spouse share is 4.5 % only with
                // a denomination and every third nr. November adds 300 to EZ LSt, plus 27 to EZ
                // KiSt with a denomination. Every tenth employee carries 25 and 1.75 in the flat
                // columns each month.
                db.Execute(QStringLiteral("INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, Lohnsteuer, "
                                          "[Solidaritätszuschlag], Kirchensteuer, [KiSt Ehegattenanteil], [EZ LSt], [EZ KiSt], "
                                          "[Pauschale LSt], [Pauschale KiSt]) VALUES (?, 2024, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {nr, monat, geld(lst), geld(lst * 0.055), geld(konf ? lst * 0.09 : 0), geld(konf && nr % 3 == 0 ? lst * 0.045 : 0),
                            geld(monat == 11 ? 300 : 0), geld(monat == 11 && konf ? 27 : 0), geld(nr % 10 == 0 ? 25 : 0),
                            geld(nr % 10 == 0 ? 1.75 : 0)},
                           dao::dbFailOnError);
            }
        }
        m.Arbeitsbereich().CommitTrans();
    }
};

// A function-local static: the 10,000 employees are built on the first call and shared by both
// benchmarks, always before their timed loops.
Mandant& mandant()
{
    static Mandant c;
    return c;
}

void BM_JahrMitAllenKirchensteuerzeilen(benchmark::State& state)
{
    Mandant& c = mandant();
    // Declared outside the loop so the last result can be checked after timing.
    auswertungen::LStAnmeldungSummen s;
    for (auto _ : state) {
        s = auswertungen::LStAnmeldungBerechnen(c.m, 19, 0, 70.0f);
        benchmark::DoNotOptimize(s);
    }
    // Counts how many of the seven entries 23 through 29 are set; all seven must be, and every
    // employee must be counted.
    int zeilen = 0;
    for (int z = 23; z <= 29; ++z)
        zeilen += !s.Zeilenwerte[z].istNull();
    if (zeilen != 7 || s.AnzahlAN != Mitarbeiter)
        state.SkipWithError("Die Kirchensteuerzeilen oder die Anzahl der Arbeitnehmer stimmen nicht.");
    // One iteration covers 12 × 10,000 = 120,000 pay runs; kIsRate divides by the elapsed time,
    // giving pay runs per second.
    state.counters["Laeufe/s"] =
        benchmark::Counter(12.0 * Mitarbeiter * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JahrMitAllenKirchensteuerzeilen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DokumentErstellenUndPruefen(benchmark::State& state)
{
    Mandant& c = mandant();
    // The year's computation runs once, untimed; only the figures, the document and its check are
    // timed.
    const auto s = auswertungen::LStAnmeldungBerechnen(c.m, 19, 0, 70.0f);
    eric::EricInitialisiere(QCoreApplication::applicationDirPath(), c.m.DatenPfad);
    elster::LStAAngaben a;
    a.Jahr = 2024;
    a.Zeitraum = 19;
    a.MandantBundesland = 7;
    a.Name = QStringLiteral("Muster GmbH");
    a.Strasse = QStringLiteral("Weg 1");
    a.PLZ = QStringLiteral("60311");
    a.Ort = QStringLiteral("Frankfurt");
    a.SteuerNr = QStringLiteral("045 123 45678");
    a.LandNummer = QStringLiteral("26");
    a.BuFaNummer = QStringLiteral("2645");
    // Header data that fail their check skip the run with the message before any timing.
    const auto pruefung = elster::AngabenPruefen(a, false);
    if (pruefung.Fehler) {
        state.SkipWithError(pruefung.Meldung.toUtf8().constData());
        return;
    }
    // Holds only the last iteration's result, checked after the loop.
    std::int32_t code = 0;
    for (auto _ : state) {
        auto zahlen = auswertungen::LStAElsterZahlenFuellen(s.Zeilenwerte, s.AnzahlAN, 2024, auswertungen::KennzahlZeilen(2024, 7));
        // A fixed date makes every iteration build the same document.
        const QString dokument = elster::LStADokument(a, zahlen.WertArray, QDate(2025, 1, 10));
        code = elster::LStADokumentPruefen(dokument, 2024);
    }
    eric::EricBeende();
    if (code != 0)
        state.SkipWithError("Das Dokument besteht die Prüfung nicht.");
}
BENCHMARK(BM_DokumentErstellenUndPruefen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static dialoge::SkriptDialoge skript;
    return benchhilfe::benchmarksAusfuehren(argc, argv, skript);
}
