// The month close of a large client: 10,000 pay runs of one month with 60,000 wage lines over ten
// wage types (some with accounts of their own). Measures the booking list of the month and the close
// with the posting of all runs into the payroll accounts (one transaction).
#include "abschluss/Buchungsliste.h"
#include "abschluss/MonatsAbschluss.h"
#include "data/Mandant.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

#include <memory>

namespace {

using basis::Currency;

QVariant geld(double d) { return QVariant::fromValue(Currency::ausDouble(d)); }

// 10,000 runs of 6 lines each give the 60,000 wage lines.
constexpr int Laeufe = 10000;
constexpr int ZeilenJeLauf = 6;

struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;

    Mandant()
    {
        benchhilfe::mandantOeffnen(ordner, m, [] { return QDate(2024, 3, 15); });
        m.AbrMonat = 3;
        m.MonatsStatus = QString(12, QLatin1Char('N'));
        dao::Database& db = *m.MandantDB();
        const auto x = [&](const QString& sql, const dao::Parameter& p = {}) { db.Execute(sql, p, dao::dbFailOnError); };
        m.Arbeitsbereich().BeginTrans();
        // Sets the client's posting accounts that the booking list and the posting use.
        x(QStringLiteral("UPDATE Mandanten SET [FiBuKonto Auszahlung] = '1740', [FiBuKonto AGAnteil SV] = '4130', "
                         "[FiBuKonto Gesamt SV] = '1742', [FiBuKonto Steuern Gesamt] = '1741', [FiBuKonto Lohnart Bezug] = '4100', "
                         "[FiBuKonto Lohnart Abzug] = '1748', [FiBuKonto UmlagenSoll] = '4130', [FiBuKonto UmlagenHaben] = '1742'"));
        // Wage types 1 to 7 are earnings (Art true), 8 to 10 deductions. Types 3, 6 and 9 get
        // accounts of their own, "4103", "4106", "4109" (two digits, zero-padded); even types get
        // a cost centre equal to their number.
        for (int la = 1; la <= 10; ++la)
            x(QStringLiteral("INSERT INTO Lohnart (Nr, Bezeichnung, Art, [FiBu-Konto], [FiBu-Kostenstelle]) VALUES (?, ?, ?, ?, ?)"),
              {la, QStringLiteral("Lohnart %1").arg(la), la <= 7, la % 3 == 0 ? QVariant(QStringLiteral("41%1").arg(la, 2, 10, QLatin1Char('0'))) : QVariant(),
               la % 2 == 0 ? QVariant(double(la)) : QVariant()});
        const QString personal = QStringLiteral("INSERT INTO Personal (Nr, Suchname) VALUES (?, ?)");
        const QString lauf = QStringLiteral(
            "INSERT INTO Lohnjournal (LfdNr, PersonalNr, Abrechnungsjahr, Abrechnungsmonat, Verbucht, FiBuExport, Auszahlungsbetrag, "
            "[KV AGAnteil], [RV AGAnteil], Krankenversicherung, Rentenversicherung, Lohnsteuer, Umlage1) VALUES (?, ?, 2024, 3, 0, 0, ?, ?, ?, ?, ?, ?, ?)");
        const QString zeile = QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Betrag, Art, Text) VALUES (?, ?, ?, ?, ?)");
        for (int nr = 1; nr <= Laeufe; ++nr) {
            x(personal, {nr, QStringLiteral("Person %1").arg(nr)});
            // Each run is inserted unposted and not exported (Verbucht = 0, FiBuExport = 0) for
            // March 2024.
            x(lauf, {nr, nr, geld(1500 + nr % 1000), geld(150.25), geld(180.5), geld(150.25), geld(180.5), geld(250 + nr % 50), geld(12.3)});
            for (int z = 0; z < ZeilenJeLauf; ++z) {
                // Six consecutive wage types per run, wrapping after 10: nr 7 gets types 8, 9, 10,
                // 1, 2, 3.
                const int la = 1 + (nr + z) % 10;
                // Amount is 10 + ((nr·7 + z) mod 2000) + 0.25; nr 1, z 0 gives 17.25.
                x(zeile, {nr, la, geld(10 + (nr * 7 + z) % 2000 + 0.25), la <= 7, QStringLiteral("Zeile")});
            }
        }
        m.Arbeitsbereich().CommitTrans();
    }

    // Undoes what a close changes: clears the posted and export marks, empties the payroll
    // accounts and sets month status and payroll month back to March, so each iteration closes the
    // same unposted month.
    void zuruecksetzen()
    {
        dao::Database& db = *m.MandantDB();
        m.Arbeitsbereich().BeginTrans();
        db.Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = 0, FiBuExport = 0"));
        db.Execute(QStringLiteral("DELETE FROM Lohnkonto"));
        m.Arbeitsbereich().CommitTrans();
        m.MonatsStatus = QString(12, QLatin1Char('N'));
        m.AbrMonat = 3;
    }
};

dialoge::SkriptDialoge& skript()
{
    static dialoge::SkriptDialoge d;
    return d;
}

// The fixture is built on first use only and then shared by both benchmarks; the answer must be
// queued before the constructor opens the new client.
Mandant& mandant()
{
    static std::unique_ptr<Mandant> m;
    if (!m) {
        skript().antworte(dialoge::vbOK);   // the notice about the new client
        m = std::make_unique<Mandant>();
    }
    return *m;
}

// Both benchmarks report the run rate as 10,000 times the iteration count over the measured time,
// plus the count of dialogs the script did not expect.
void zaehler(benchmark::State& state)
{
    state.counters["Laeufe/s"] = benchmark::Counter(double(Laeufe), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["unerwartete Dialoge"] = double(skript().unerwartet().size());
}

void BM_Buchungsliste(benchmark::State& state)
{
    Mandant& c = mandant();
    std::size_t zeilen = 0;
    for (auto _ : state) {
        const abschluss::Buchungsliste l = abschluss::BuchungslisteBerechnen(c.m, 2024, 3, QStringLiteral("März"));
        // Kept from the last iteration for the "Zeilen" counter.
        zeilen = l.zeilen.size();
        benchmark::DoNotOptimize(l.summeSoll);
    }
    state.counters["Zeilen"] = double(zeilen);
    zaehler(state);
}
BENCHMARK(BM_Buchungsliste)->Iterations(5)->Unit(benchmark::kMillisecond);

// The close of the month: posting of all 10,000 runs, marks, status and client month in one transaction.
void BM_MonatAbschliessenMitVerbuchen(benchmark::State& state)
{
    Mandant& c = mandant();
    for (auto _ : state) {
        // The reset is not timed.
        state.PauseTiming();
        c.zuruecksetzen();
        state.ResumeTiming();
        // The close must return 1; any other result marks the benchmark as failed.
        if (abschluss::MonatAbschliessen(c.m, 3, true) != 1)
            state.SkipWithError("Abschluss fehlgeschlagen");
    }
    zaehler(state);
}
BENCHMARK(BM_MonatAbschliessenMitVerbuchen)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchhilfe::benchmarksAusfuehren(argc, argv, skript());
}
