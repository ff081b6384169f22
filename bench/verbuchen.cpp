// The monthly payroll of a fixture client: for 1,000, 10,000 and 50,000 employees, each with a monthly
// salary, an hourly bonus and a capital-forming deduction as fixed items, the runs of one month are
// created, computed (gross, taxes, social insurance, net pay), written with their reporting-portal
// rows and stored, then posted into the payroll accounts in one call. A second benchmark posts
// already stored runs only, and a third reverses them. A client whose employees each have two
// confirmed ELStAM rows shows the month with the tax features taken over from them.
//
// Counters: runs per second (Laeufe/s) of the whole benchmark iteration.
#include "abrechnung/Abrechnung.h"
#include "abrechnung/SVMeldeportal.h"
#include "abrechnung/Sozialversicherung.h"
#include "abrechnung/Verbuchen.h"
#include "konstanten/JahresKonstanten.h"
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

#include <map>
#include <memory>

namespace {

using basis::Currency;

QVariant geld(double d) { return QVariant::fromValue(Currency::ausDouble(d)); }

// A client with n employees, its master data written once.
struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;
    int anzahl = 0;

    explicit Mandant(int n, bool elstam = false) : anzahl(n)
    {
        benchhilfe::mandantOeffnen(ordner, m, [] { return QDate(2024, 5, 15); });
        m.MandantBundesland = 7;
        m.MonatsStatus = QString(12, QLatin1Char('N'));
        konstanten::aktuellSetzen(konstanten::JahresParameter(2024, 5, 7, false));

        dao::Database& db = *m.MandantDB();
        auto einfuegen = [&](const QString& sql, const dao::Parameter& p) { db.Execute(sql, p, dao::dbFailOnError); };
        m.Arbeitsbereich().BeginTrans();
        einfuegen(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname) VALUES (?, ?)"), {3, QStringLiteral("Kasse")});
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
        const QString jeden(12, QLatin1Char('J'));
        for (int nr = 1; nr <= n; ++nr) {
            einfuegen(personal, {nr, QStringLiteral("Person %1").arg(nr), true, QDate(2020, 1, 1), geld(1800 + (nr * 37) % 4200),
                                 1 + nr % 4, nr % 3, 3, QStringLiteral("111"), QDate(1960 + nr % 40, 1 + nr % 12, 1)});
            einfuegen(fest, {nr, 1, 1.0, jeden});
            einfuegen(fest, {nr, 2, double(nr % 20), jeden});
            einfuegen(abzug, {nr, 3, 40.0, jeden});
            if (elstam) {
                for (const QDate ab : {QDate(2023, 1, 1), QDate(2024, 1, 1)})
                    einfuegen(QStringLiteral("INSERT INTO ELStAM (PersonalNr, Status, gueltigAb, Steuerklasse, [Anzahl Kinderfreibeträge], "
                                             "KonfessionskürzelAN) VALUES (?, ?, ?, ?, ?, ?)"),
                              {nr, 31, ab, 1 + nr % 4, 0.0, nr % 3 == 0 ? 0 : 1});
            }
        }
        m.Arbeitsbereich().CommitTrans();
    }

    ~Mandant()
    {
        if (m.offen())
            m.MandantSchliessen();
    }

    void monatLeeren()
    {
        dao::Database& db = *m.MandantDB();
        m.Arbeitsbereich().BeginTrans();
        db.Execute(QStringLiteral("DELETE FROM Lohnzeilen"));
        db.Execute(QStringLiteral("DELETE FROM Lohnjournal"));
        db.Execute(QStringLiteral("DELETE FROM Lohnkonto"));
        db.Execute(QStringLiteral("DELETE FROM SVMeldeportal"));
        m.Arbeitsbereich().CommitTrans();
    }

    // Creates, computes, writes the portal row of and stores the run of every employee.
    void laeufeErzeugen()
    {
        abrechnung::Abrechnung a(m);
        abrechnung::Sozialversicherung sv;
        a.setzeSozialversicherung(&sv);
        a.MonatWaehlen(5);
        abrechnung::SVMeldeportalTabelle portal(*m.MandantDB());
        for (int nr = 1; nr <= anzahl; ++nr) {
            a.NeuAnlegen(nr);
            a.PersonalDatenLaden(-1);
            a.FestbezuegeEinfuegen();
            portal.SVMeldeportalSchreiben(a);
            a.Speichern();
        }
    }

    // The month's runs, created once when no benchmark before left them.
    void monatSicherstellen()
    {
        dao::Recordset n = m.MandantDB()->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal"), dao::Parameter{},
                                                        dao::dbOpenDynaset, dao::dbReadOnly);
        if (n.Fields(0).alsLong() == anzahl)
            return;
        monatLeeren();
        m.Arbeitsbereich().BeginTrans();
        laeufeErzeugen();
        m.Arbeitsbereich().CommitTrans();
    }

    bool verbuchen(bool storno)
    {
        dao::Recordset j = m.MandantDB()->OpenRecordset(
            QStringLiteral("SELECT * FROM Lohnjournal WHERE Abrechnungsjahr = 2024 AND Abrechnungsmonat = 5 ORDER BY PersonalNr"),
            dao::dbOpenDynaset);
        bool fehler = false;
        abrechnung::Verbuchen(m, j, false, {}, storno, fehler);
        return !fehler;
    }
};

dialoge::SkriptDialoge& skript()
{
    static dialoge::SkriptDialoge d;
    return d;
}

Mandant& mandant(int n, bool elstam = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Mandant>> mandanten;
    auto& p = mandanten[{n, elstam}];
    if (!p) {
        skript().antworte(dialoge::vbOK);   // the notice about the new client
        p = std::make_unique<Mandant>(n, elstam);
    }
    return *p;
}

void zaehler(benchmark::State& state, int n)
{
    state.counters["Laeufe/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["unerwartete Dialoge"] = double(skript().unerwartet().size());
}

// Each iteration: the month emptied (not timed), then created, computed, stored and posted in one
// transaction.
void monatRechnen(benchmark::State& state, Mandant& c)
{
    for (auto _ : state) {
        state.PauseTiming();
        c.monatLeeren();
        state.ResumeTiming();
        c.m.Arbeitsbereich().BeginTrans();
        c.laeufeErzeugen();
        if (!c.verbuchen(false))
            state.SkipWithError("Verbuchen fehlgeschlagen");
        c.m.Arbeitsbereich().CommitTrans();
    }
    zaehler(state, c.anzahl);
}

void BM_MonatErzeugenBerechnenSpeichernVerbuchen(benchmark::State& state)
{
    monatRechnen(state, mandant(static_cast<int>(state.range(0))));
}
// 50,000 employees show whether the month stays linear (the same time per run as at 1,000).
BENCHMARK(BM_MonatErzeugenBerechnenSpeichernVerbuchen)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same month for employees with ELStAM rows: each run looks up the newest valid row, whose tax
// features the employee's row holds since an earlier month (a month computed before the timing).
void BM_MonatMitELStAM(benchmark::State& state)
{
    Mandant& c = mandant(static_cast<int>(state.range(0)), true);
    c.monatSicherstellen();
    monatRechnen(state, c);
}
BENCHMARK(BM_MonatMitELStAM)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each run stored in its own transaction, as the window saves one run after the other; then posted.
void BM_MonatLaufweiseGespeichert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Mandant& c = mandant(n);
    for (auto _ : state) {
        state.PauseTiming();
        c.monatLeeren();
        state.ResumeTiming();
        c.laeufeErzeugen();
        if (!c.verbuchen(false))
            state.SkipWithError("Verbuchen fehlgeschlagen");
    }
    zaehler(state, n);
}
BENCHMARK(BM_MonatLaufweiseGespeichert)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Posting only (and reversal only) of the stored month.
void BM_NurVerbuchen(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool storno = state.range(1) != 0;
    const bool urlaub = state.range(2) != 0;
    Mandant& c = mandant(n);
    c.m.UrlaubsVerbuchung = urlaub;
    c.monatSicherstellen();
    for (auto _ : state) {
        if (!c.verbuchen(storno))
            state.SkipWithError("Verbuchen fehlgeschlagen");
    }
    c.m.UrlaubsVerbuchung = false;
    zaehler(state, n);
}
BENCHMARK(BM_NurVerbuchen)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {0, 1}})
    ->ArgNames({"n", "storno", "urlaub"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchhilfe::benchmarksAusfuehren(argc, argv, skript());
}
