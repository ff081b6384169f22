// The employee window on a client with 10,000 employees: opening it (record source, search list,
// code lists, the first record on the tabs, the first painted screen) and moving to the next record
// as the search list's cursor key does (inputs, composed keys and yearly values shown anew).
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "frame/Listendefinition.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/fenster/PersonalFenster.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include "BenchFenster.h"
#include "BenchMandant.h"
#include <memory>

namespace {

// Used to build the client, to send the list back before its last row and to check the record
// count.
constexpr int Anzahl = 10000;

// Answers the one notice of a new client.
struct Client {
    // Members are destroyed in reverse order: the client first, then the dialog service, then the
    // folder holding the files.
    QTemporaryDir ordner;
    benchhilfe::StilleDialoge dialoge;
    data::Mandant m;

    Client()
    {
        // Must come before mandantOeffnen so the new-client notice reaches the silent dialogs.
        dialoge::setzeDienst(&dialoge);
        benchhilfe::mandantOeffnen(ordner, m);
        dao::Database& db = *m.MandantDB();
        m.Arbeitsbereich().BeginTrans();
        // Search names are padded to five digits, nr 7 giving "Müller 00007", so text order
        // matches number order; every third employee is inactive and tax classes cycle 1 to 6.
        for (int nr = 1; nr <= Anzahl; ++nr)
            db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 3], Geburtsdatum, Eintrittsdatum, "
                                      "Kinderzahl, Aktiv, [SV-Schlüssel], [SV-Interner Schlüssel], Personengruppe, Steuerklasse) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {nr, QStringLiteral("Müller %1").arg(nr, 5, 10, QLatin1Char('0')), QStringLiteral("Müller, Max"),
                        QStringLiteral("12345 Köln"), QDate(1960, 1, 1).addDays(nr), QDate(2000, 1, 1).addDays(nr % 5000), nr % 4,
                        nr % 3 != 0, QStringLiteral("111"), QStringLiteral("111"), QStringLiteral("101"), 1 + nr % 6},
                       dao::dbFailOnError);
        // Yearly values only for odd numbers, so successive records alternate between having and
        // lacking a row.
        for (int nr = 1; nr <= Anzahl; nr += 2)
            db.Execute(QStringLiteral("INSERT INTO Jahreswerte (PersonalNr, Jahr, Urlaubsanspruch) VALUES (?, 2024, 30)"), {nr},
                       dao::dbFailOnError);
        m.Arbeitsbereich().CommitTrans();
        frame::ListenZustand(m, true);
    }
};

// Built on first use and shared by both benchmarks.
Client& client()
{
    static Client c;
    return c;
}

// Shows the window, lets pending events run and repaints, so the first screen is painted before it
// returns.
std::unique_ptr<stammdaten::fenster::PersonalFenster> oeffnen()
{
    auto f = std::make_unique<stammdaten::fenster::PersonalFenster>(client().m);
    f->show();
    QApplication::processEvents();
    f->repaint();
    return f;
}

void PersonalfensterOeffnen(benchmark::State& state)
{
    // Builds the client before the loop so its inserts are not timed.
    client();
    for (auto _ : state) {
        auto f = oeffnen();
        benchmark::DoNotOptimize(f->datensatzAnzahl());
        // The window's destruction is kept out of the measured time.
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PersonalfensterOeffnen)->Unit(benchmark::kMillisecond);

void PersonalfensterNaechsterDatensatz(benchmark::State& state)
{
    // The window is opened once, untimed, and the loop only moves through it.
    auto f = oeffnen();
    steuerelemente::Gitter* liste = f->suchliste();
    liste->setFocus();
    for (auto _ : state) {
        // At row 9,999 the list is sent back to row 0 untimed, so each timed press has a row below
        // it.
        if (liste->aktuelleZeile() >= Anzahl - 1) {
            state.PauseTiming();
            liste->gehe(0);
            state.ResumeTiming();
        }
        // sendEvent delivers the key press at once, so the repaint that follows shows the new
        // record.
        QKeyEvent runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(liste, &runter);
        f->repaint();
    }
    // Rows are in Nr order, so the current Nr must equal the list row plus one.
    if (f->datensatzAnzahl() != Anzahl || f->aktuelleNr().toInt() != liste->aktuelleZeile() + 1)
        state.SkipWithError("falscher Datensatz");
}
BENCHMARK(PersonalfensterNaechsterDatensatz)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchhilfe::fensterBenchmarksAusfuehren(argc, argv); }
