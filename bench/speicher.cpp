// Memory of the three windows a payroll clerk keeps open all day — the employee window, the pay-run
// window and the employee list — on a client of 10,000 and of 50,000 employees, each with a run in
// the month shown. The windows hold a row list each; what a row keeps must grow with what it holds,
// not with the width of the table behind it.
//
// Counters: the process's resident memory with the three windows open (MB), what opening them added
// (MB Fenster) and that per employee (Bytes/Mitarbeiter). Each size runs in a process of its own
// (the benchmark forks), so that what one size left in the allocator does not count for the next.
#include "abrechnung/fenster/AbrgMask.h"
#include "data/Mandant.h"
#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "listen/fenster/ListeFrm.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/fenster/PersonalFenster.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchFenster.h"
#include "BenchMandant.h"

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Answers the notice of a new client; the windows ask nothing else.
// Resident memory of this process in bytes.
double residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> teile = f.readAll().split(' ');
    return teile.size() > 1 ? teile[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

struct Messung {
    double gesamt = 0;
    double fenster = 0;
    bool ok = false;
};

// Builds the client, opens the three windows and measures; runs in the child process.
Messung messen(int n)
{
    QTemporaryDir konfig;
    registry::setzeOrdner(konfig.path());
    benchhilfe::StilleDialoge dialoge;
    dialoge::setzeDienst(&dialoge);
    QTemporaryDir ordner;
    data::Mandant m;
    benchhilfe::mandantOeffnen(ordner, m, [] { return QDate(2024, 5, 15); });
    m.MonatsStatus = QString(12, QLatin1Char('N'));
    frame::programm().opt = frame::Optionen{};

    dao::Database& db = *m.MandantDB();
    m.Arbeitsbereich().BeginTrans();
    const QString personal = QStringLiteral(
        "INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], Geburtsdatum, Eintrittsdatum, Aktiv, "
        "Monatslohn, Steuerklasse, [SV-Interner Schlüssel]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString lauf = QStringLiteral(
        "INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, [Brutto Gesamt], [Brutto LSt], Netto) "
        "VALUES (?, 2024, 5, ?, ?, ?)");
    for (int nr = 1; nr <= n; ++nr) {
        const auto brutto = QVariant::fromValue(basis::Currency::ausDouble(1800 + (nr * 37) % 4200));
        db.Execute(personal,
                   {nr, QStringLiteral("Müller %1").arg(nr, 5, 10, QLatin1Char('0')), QStringLiteral("Jörg Müller"),
                    QStringLiteral("Hauptstraße 7"), QStringLiteral("12345 Köln"), QDate(1960, 1, 1).addDays(nr % 9000),
                    QDate(2000, 1, 1).addDays(nr % 5000), true, brutto, 1 + nr % 6, QStringLiteral("111")},
                   dao::dbFailOnError);
        db.Execute(lauf, {nr, brutto, brutto, brutto}, dao::dbFailOnError);
    }
    m.Arbeitsbereich().CommitTrans();
    frame::ListenZustand(m, true);
    QApplication::processEvents();

    Messung mess;
    const double vorher = residentBytes();
    auto personalFenster = std::make_unique<stammdaten::fenster::PersonalFenster>(m);
    personalFenster->show();
    auto abrechnungsFenster = std::make_unique<abrechnung::fenster::AbrgMask>(m);
    abrechnungsFenster->resize(1100, 700);
    abrechnungsFenster->show();
    auto liste = std::make_unique<listen::fenster::ListeFrm>(m, 0, 1);
    liste->resize(1000, 600);
    liste->show();
    QApplication::processEvents();
    mess.gesamt = residentBytes();
    mess.fenster = mess.gesamt - vorher;
    // Each window holds all employees or all runs, not only what is on the screen.
    mess.ok = personalFenster->datensatzAnzahl() == n && abrechnungsFenster->laufListe()->model()->rowCount() == n
              && liste->gitter()->model()->rowCount() == n;
    liste.reset();
    abrechnungsFenster.reset();
    personalFenster.reset();
    m.MandantSchliessen();
    return mess;
}

void BM_DreiFensterOffen(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Messung mess;
    for (auto _ : state) {
        int rohr[2];
        if (pipe(rohr) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const pid_t kind = fork();
        if (kind == 0) {
            close(rohr[0]);
            const Messung m = messen(n);
            const ssize_t geschrieben = write(rohr[1], &m, sizeof m);
            _exit(geschrieben == sizeof m ? 0 : 1);
        }
        close(rohr[1]);
        const ssize_t gelesen = read(rohr[0], &mess, sizeof mess);
        close(rohr[0]);
        int status = 0;
        waitpid(kind, &status, 0);
        if (gelesen != sizeof mess || !mess.ok) {
            state.SkipWithError("Messung fehlgeschlagen");
            return;
        }
    }
    state.counters["MB"] = mess.gesamt / 1e6;
    state.counters["MB Fenster"] = mess.fenster / 1e6;
    state.counters["Bytes/Mitarbeiter"] = mess.fenster / n;
}
BENCHMARK(BM_DreiFensterOffen)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return benchhilfe::fensterBenchmarksAusfuehren(argc, argv); }
