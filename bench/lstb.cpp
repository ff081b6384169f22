// Checking and building the annual wage tax certificates of 5,000 marked list rows: 5,000 employees,
// each with twelve pay runs of 2022 and a confirmed ELStAM row, checked (address, state of residence
// through the municipality key table, eTIN, IdNr, ELStAM) and each certificate document built.
// Target: under 2 s for the 5,000 rows.
//
// Counters: rows per second (Zeilen/s).
#include "data/Mandant.h"
#include "elster/LStB.h"
#include "elster/PLZOrtAGS.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/eric/Eric.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

namespace {

// Wraps a double amount as a Currency in a QVariant for binding as a query parameter.
QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

// Holds the client, the post-code table built for it and the marked list rows, one per employee,
// all filled in the constructor.
struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;
    elster::PLZOrtAGSTabelle ags;
    QList<elster::LStBListenZeile> markiert;

    // n is the number of employees, each given a Personal row, twelve Lohnjournal rows, an ELStAM
    // row and a marked row: for 5,000 that is 70,000 inserts.
    explicit Mandant(int n)
    {
        benchhilfe::mandantOeffnen(ordner, m);
        m.AbrJahr = 2022;
        // The one-row CSV must be written and closed before PLZOrtAGSErzeugen reads it, and the
        // table file must exist before PLZOrtAGSTabelle opens it.
        QFile csv(ordner.path() + QStringLiteral("/ags.csv"));
        csv.open(QIODevice::WriteOnly);
        csv.write("PLZ;Ort;AGS\n28203;Bremen;04011000\n");
        csv.close();
        elster::PLZOrtAGSErzeugen(csv.fileName(), ordner.path() + QStringLiteral("/ags.mdb"));
        ags = elster::PLZOrtAGSTabelle(ordner.path() + QStringLiteral("/ags.mdb"));
        dao::Database& db = *m.MandantDB();
        // Binds the database and dbFailOnError once so each insert below names only its statement
        // and parameters.
        const auto sql = [&](const QString& s, const dao::Parameter& p) { db.Execute(s, p, dao::dbFailOnError); };
        m.Arbeitsbereich().BeginTrans();
        // Odd numbers get the key in AGS Wohnsitzbundesland; even numbers get NULL there.
        for (int nr = 1; nr <= n; ++nr) {
            // Half the employees find their state through the post code and town.
            sql(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], Geburtsdatum, "
                               "Identifikationsnummer, [Amtlicher Gemeindeschlüssel], [AGS Wohnsitzbundesland]) "
                               "VALUES (?, ?, ?, 'Lindenstraße 12', '28203 Bremen', ?, '86095742719', '04011000', ?)"),
                {nr, QStringLiteral("Mitarbeiter %1").arg(nr), QStringLiteral("Mustermann, Erika %1").arg(nr),
                 QDate(1960 + nr % 40, 1 + nr % 12, 1 + nr % 28), nr % 2 ? QVariant(QStringLiteral("04011000")) : QVariant()});
            // Von and Bis are the first and last day of the month: February gives 2022-02-01 and
            // 2022-03-01 less a day, 2022-02-28. Brutto LSt runs from 3000 to 3099 by nr % 100.
            for (int monat = 1; monat <= 12; ++monat)
                sql(QStringLiteral("INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, Von, Bis, [Brutto LSt], "
                                   "Lohnsteuer, Kirchensteuer, Rentenversicherung, [RV AGAnteil], Krankenversicherung, "
                                   "Pflegeversicherung, Arbeitslosenversicherung, Steuerklasse, KonfessionskürzelAN) "
                                   "VALUES (?, 2022, ?, ?, ?, ?, 412.5, 33.1, 279, 279, 250, 45, 36, 1, 1)"),
                    {nr, monat, QDate(2022, monat, 1), QDate(2022, monat, 1).addMonths(1).addDays(-1), geld(3000 + nr % 100)});
            // One ELStAM row per employee, valid from the start of 2022, with the same tax class
            // and denomination code as the pay runs.
            sql(QStringLiteral("INSERT INTO ELStAM (PersonalNr, Status, gueltigAb, Steuerklasse, KonfessionskürzelAN) "
                               "VALUES (?, 31, ?, 1, 1)"),
                {nr, QDate(2022, 1, 1)});
            // Each marked row spans the whole of 2022.
            elster::LStBListenZeile z;
            z.PersonalNr = nr;
            z.Von = QDate(2022, 1, 1);
            z.Bis = QDate(2022, 12, 31);
            markiert.append(z);
        }
        m.Arbeitsbereich().CommitTrans();
    }
};

// A function-local static, created on the first call in main and kept until exit.
dialoge::SkriptDialoge& skript()
{
    static dialoge::SkriptDialoge d;
    return d;
}

void BM_PruefenUndErzeugen(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The client is built before the loop, so its 70,000 inserts are not timed.
    Mandant c(n);
    // The ELSTER layer is started before the loop and ended after it, around every check that
    // builds a document.
    eric::EricInitialisiere(QCoreApplication::applicationDirPath(), c.m.DatenPfad);
    elster::LStBPruefKontext k;
    k.AbrJahr = 2022;
    k.agsSuche = c.ags.suche();
    k.Arbeitgeber = {QStringLiteral("Firma"), QStringLiteral("Weg"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("28203"),
                     QStringLiteral("Bremen"), QStringLiteral("9181"), QStringLiteral("Bremen-Mitte"),
                     QStringLiteral("181/815/08155"), QStringLiteral("Firma\r\nlohn@example.org")};
    int geprueft = 0;
    for (auto _ : state) {
        // Each iteration checks all marked rows anew against the same database and context.
        const elster::LStBPruefErgebnis e = elster::MarkierteZeilenPruefen(*c.m.MandantDB(), k, c.markiert);
        geprueft = e.Geprueft;
        benchmark::DoNotOptimize(e.GepruefteDaten.size());
    }
    eric::EricBeende();
    // Only the last iteration's count is compared: all n rows must have passed.
    if (geprueft != n)
        state.SkipWithError("Nicht jede Zeile hat die Prüfung bestanden.");
    // With 5,000 rows and three iterations, 15,000 rows are divided by the elapsed time.
    state.counters["Zeilen/s"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Exactly three timed passes over 5,000 rows.
BENCHMARK(BM_PruefenUndErzeugen)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return benchhilfe::benchmarksAusfuehren(argc, argv, skript());
}
