// The pay-run window's command "Neu" for all employees without a run: for 1,000 employees, each
// with a monthly salary, an hourly bonus and a capital-forming deduction as fixed items, every run
// is created (its row stored at once), loaded, computed, its reporting-portal row written, stored,
// and then all runs are posted in one call, through the same sequence the window runs.
//
// Counters: runs per second (Laeufe/s).
#include "abrechnung/AbrechnungsAblauf.h"
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "konstanten/JahresKonstanten.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

#include <memory>

namespace {

using basis::Currency;

// Wraps an amount as a basis::Currency in a QVariant, so the money columns get currency values
// rather than plain doubles.
QVariant geld(double d) { return QVariant::fromValue(Currency::ausDouble(d)); }

// A single scripted dialog service for the whole program: main installs it, the fixture queues its
// answer, and the benchmark reports its unexpected dialogs.
dialoge::SkriptDialoge& skript()
{
    static dialoge::SkriptDialoge d;
    return d;
}

struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;
    int anzahl = 0;

    // Builds a client with n employees in one transaction; a client built this way is kept by the
    // benchmark across iterations and is rebuilt only when n changes.
    explicit Mandant(int n) : anzahl(n)
    {
        skript().antworte(dialoge::vbOK);   // the notice about the new client
        // The fixed day 15 May 2024 lies in the payroll month set below, so each run computes
        // against the same date.
        benchhilfe::mandantOeffnen(ordner, m, [] { return QDate(2024, 5, 15); });
        m.MandantBundesland = 7;
        // One character per month; all twelve start as 'N'.
        m.MonatsStatus = QString(12, QLatin1Char('N'));
        // The year parameters for May 2024 use the same state number 7 as MandantBundesland.
        konstanten::aktuellSetzen(konstanten::JahresParameter(2024, 5, 7, false));

        dao::Database& db = *m.MandantDB();
        auto einfuegen = [&](const QString& sql, const dao::Parameter& p) { db.Execute(sql, p, dao::dbFailOnError); };
        m.Arbeitsbereich().BeginTrans();
        einfuegen(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname) VALUES (?, ?)"), {3, QStringLiteral("Kasse")});
        // Rate Nr 3 matches the fund number 3 every employee gets, valid from 1 January 2024.
        einfuegen(QStringLiteral("INSERT INTO KKBeitragssätze (Nr, Von, Normal, KVZusatzProzentAN, [Umlage 1], [Umlage 2]) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {3, QDate(2024, 1, 1), 14.6f, 1.7, 1.6f, 0.44f});
        const QString lohnart = QStringLiteral(
            "INSERT INTO Lohnart (Nr, Bezeichnung, Einheit, Art, Lohnzahlungszeitraum, Kennzeichen, Lohnsteuerpflicht, "
            "Sozialversicherungspflicht, Formel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        einfuegen(lohnart, {1, QStringLiteral("Gehalt"), QStringLiteral("Mon"), true, 2, 0, QStringLiteral("L"), true,
                            QStringLiteral("{Monatslohn}")});
        einfuegen(lohnart, {2, QStringLiteral("Zuschlag"), QStringLiteral("Std"), true, 2, 0, QStringLiteral("L"), true,
                            QStringLiteral("12,5")});
        einfuegen(lohnart, {3, QStringLiteral("VWL-Abzug"), QStringLiteral("EUR"), false, 2, 9, QStringLiteral("N"), false,
                            QVariant()});
        const QString personal = QStringLiteral(
            "INSERT INTO Personal (Nr, Suchname, Aktiv, Eintrittsdatum, Monatslohn, Steuerklasse, Konfession, "
            "[Krankenkassen-Nr], [SV-Interner Schlüssel], Geburtsdatum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QString fest = QStringLiteral("INSERT INTO Festbezug (PersonalNr, Lohnart, Menge, Zeitraum) VALUES (?, ?, ?, ?)");
        const QString abzug = QStringLiteral("INSERT INTO Festabzug (PersonalNr, Lohnart, Menge, Zeitraum) VALUES (?, ?, ?, ?)");
        // One 'J' per month: the fixed items apply in every month of the year.
        const QString jeden(12, QLatin1Char('J'));
        for (int nr = 1; nr <= n; ++nr) {
            // Salary is 1800 + (nr·37 mod 4200), so from 1800 to 5999; nr 1 gets 1837, nr 114 gets
            // 1818 (4218 mod 4200 = 18). Tax class runs 1 to 4, denomination 0 to 2, birth year
            // 1960 to 1999.
            einfuegen(personal, {nr, QStringLiteral("Person %1").arg(nr), true, QDate(2020, 1, 1), geld(1800 + (nr * 37) % 4200),
                                 1 + nr % 4, nr % 3, 3, QStringLiteral("111"), QDate(1960 + nr % 40, 1 + nr % 12, 1)});
            einfuegen(fest, {nr, 1, 1.0, jeden});
            // Bonus hours are nr mod 20, so every twentieth employee has 0 hours.
            einfuegen(fest, {nr, 2, double(nr % 20), jeden});
            einfuegen(abzug, {nr, 3, 40.0, jeden});
        }
        m.Arbeitsbereich().CommitTrans();
    }

    ~Mandant()
    {
        if (m.offen())
            m.MandantSchliessen();
    }

    // Removes the month's wage lines, runs, payroll-account rows and reporting-portal rows, so the
    // next iteration finds every employee without a run again.
    void monatLeeren()
    {
        dao::Database& db = *m.MandantDB();
        m.Arbeitsbereich().BeginTrans();
        for (const char* t : {"Lohnzeilen", "Lohnjournal", "Lohnkonto", "SVMeldeportal"})
            db.Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        m.Arbeitsbereich().CommitTrans();
    }
};

// Reading the list of employees without a run, then creating, computing, storing and posting.
void BM_AlleMitarbeiterAbrechnen(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Static so the 1,000-employee fixture is built once, not per benchmark repetition.
    static std::unique_ptr<Mandant> c;
    if (!c || c->anzahl != n)
        c = std::make_unique<Mandant>(n);
    for (auto _ : state) {
        // The clearing runs outside the timed part; only creating, computing, storing and posting
        // is measured.
        state.PauseTiming();
        c->monatLeeren();
        state.ResumeTiming();
        abrechnung::AbrechnungsAblauf ablauf(c->m);
        ablauf.MonatWaehlen(5);
        const QList<std::int32_t> erzeugt = ablauf.AbrechnungenErzeugen(ablauf.OhneAbrechnung());
        // A 0 in the returned list counts as a run that was not created, as does a list shorter or
        // longer than n.
        if (erzeugt.size() != n || erzeugt.contains(0))
            state.SkipWithError("nicht alle Abrechnungen erzeugt");
    }
    // Iteration-invariant rate: n multiplied by the iteration count, divided by the measured time.
    state.counters["Laeufe/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["unerwartete Dialoge"] = double(skript().unerwartet().size());
}
BENCHMARK(BM_AlleMitarbeiterAbrechnen)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Only a core application is needed, since no window is shown.
    QCoreApplication app(argc, argv);
    return benchhilfe::benchmarksAusfuehren(argc, argv, skript());
}
