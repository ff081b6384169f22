// The payslips of a fixture month into one PDF file: 1,000 employees, each with a pay run of four
// wage lines, the related sources of the payslip (employee, fund, bank, year values, payroll-account
// sums up to the month, reporting-portal row) and the shipped layout "Abrechnung.LST".
//
// Counters: payslips per second (Lohnzettel/s).
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "druck/DruckKontext.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "frame/Programm.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/registry/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

#include <memory>

namespace {

// Wraps an amount as a basis::Currency in a QVariant for the money columns.
QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;

    // Builds n employees with one May 2024 run each, all sharing fund 3 and bank 1 that the
    // payslip reads.
    explicit Mandant(int n)
    {
        benchhilfe::mandantOeffnen(ordner, m);
        dao::Database& db = *m.MandantDB();
        const auto sql = [&](const QString& s, const dao::Parameter& p = {}) { db.Execute(s, p, dao::dbFailOnError); };
        m.Arbeitsbereich().BeginTrans();
        sql(QStringLiteral("UPDATE Mandanten SET Suchname = 'Bäckerei Korn GmbH', [Adresse 2] = 'Mühlenweg 3', [Adresse 3] = '28195 Bremen'"));
        sql(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname) VALUES (3, 'Kasse')"));
        sql(QStringLiteral("INSERT INTO Banken (Nr, Bezeichnung, BLZ) VALUES (1, 'Sparkasse Bremen', '29050101')"));
        for (int nr = 1; nr <= n; ++nr) {
            sql(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], BankNr, [Krankenkassen-Nr], "
                               "[Sozialversicherungs-Nr]) VALUES (?, ?, ?, 'Lindenstraße 12', '28203 Bremen', 1, 3, '12150380S123')"),
                {nr, QStringLiteral("Mitarbeiter %1").arg(nr), QStringLiteral("Vorname Mitarbeiter %1").arg(nr)});
            sql(QStringLiteral("INSERT INTO Jahreswerte (PersonalNr, Jahr, Urlaubsanspruch) VALUES (?, 2024, 30)"), {nr});
            // Payroll-account rows for months 0 to 5, six per employee, for the sums up to the
            // month.
            for (int monat = 0; monat <= 5; ++monat)
                sql(QStringLiteral("INSERT INTO Lohnkonto (PersonalNr, Jahr, Monat, [Gesamt-Brutto], Lohnsteuer) VALUES (?, 2024, ?, ?, ?)"),
                    {nr, monat, geld(3000 + nr), geld(400)});
            sql(QStringLiteral("INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, Von, Bis, KrankenkassenNr, "
                               "[Brutto Gesamt], Lohnsteuer, Kirchensteuer, Krankenversicherung, Pflegeversicherung, Rentenversicherung, "
                               "Arbeitslosenversicherung, Netto, Auszahlungsbetrag) VALUES (?, 2024, 5, ?, ?, 3, ?, 412.33, 37.1, 283.46, "
                               "58.76, 321.48, 44.94, ?, ?)"),
                {nr, QDate(2024, 5, 1), QDate(2024, 5, 31), geld(3456.78 + nr), geld(2298.71 + nr), geld(2148.71 + nr)});
            sql(QStringLiteral("INSERT INTO SVMeldeportal (PersonalNr, Jahr, Monat, SVTage) VALUES (?, 2024, 5, 30)"), {nr});
        }
        // Each INSERT … SELECT adds one line to every run, so four statements give every run its
        // four lines; Art −1 marks the three earnings and 0 the advance.
        sql(QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Text, Menge, Einheit, Faktor, Betrag, Art) "
                           "SELECT LfdNr, 100, 'Gehalt', 1, 'Mon', 3200, 3200, -1 FROM Lohnjournal"));
        sql(QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Text, Menge, Einheit, Faktor, Betrag, Art) "
                           "SELECT LfdNr, 210, 'Überstunden 25 %', 8, 'Std', 32.0975, 256.78, -1 FROM Lohnjournal"));
        sql(QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Text, Menge, Einheit, Faktor, Betrag, Art) "
                           "SELECT LfdNr, 300, 'Fahrtkostenzuschuss', 20, 'Tage', 2.5, 50, -1 FROM Lohnjournal"));
        sql(QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Text, Menge, Einheit, Faktor, Betrag, Art) "
                           "SELECT LfdNr, 800, 'Vorschuss', 1, 'EUR', 150, 150, 0 FROM Lohnjournal"));
        m.Arbeitsbereich().CommitTrans();
        // The global recordsets are requeried so they see the new rows.
        for (int i = 0; i < data::Mandant::AnzahlGlobaleRecordsets; ++i)
            m.GlobaleRecordsets(i)->Requery();
    }
};

dialoge::SkriptDialoge& skript()
{
    static dialoge::SkriptDialoge d;
    return d;
}

void BM_LohnzettelAlsPdf(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Built per benchmark call, not shared, and not timed.
    Mandant c(n);
    skript().leeren();   // the notices of opening a new client
    bericht::Job job;
    const QString pdf = c.ordner.path() + QStringLiteral("/lohnzettel.pdf");
    // The job writes to this PDF file, whose size feeds the "PDF-KB" counter.
    job.setzePdfDatei(pdf);
    frame::programm().ReportDatum = QDate(2024, 5, 31);
    druck::DruckFenster fenster;
    fenster.Caption = QStringLiteral("Abrechnung bearbeiten");
    const QString bericht = druck::InstallierteBerichte() + QStringLiteral("/Abrechnung.LST");
    for (auto _ : state) {
        // The print context is set again in each iteration so each print starts from the same
        // settings.
        druck::DruckKontext& k = druck::kontext();
        k.OhneSortierung = true;
        k.FelderDefinieren = true;
        k.DruckAbrechnung = true;
        k.DruckDatenquellen = druck::AbrechnungDatenquellen();
        // Element 0 stays default; only element 1 carries the boolean variable.
        std::vector<druck::DruckVariable> v(2);
        v[1] = {QStringLiteral("Allgemeines.EuroBetrag"), QStringLiteral("T"), druck::LL_BOOLEAN};
        // The runs of May 2024 ordered by employee, read only, reopened for each iteration.
        dao::Recordset daten = c.m.MandantDB()->OpenRecordset(
            QStringLiteral("SELECT Lohnjournal.*, Personal.Suchname FROM Lohnjournal INNER JOIN Personal ON Lohnjournal.PersonalNr = "
                           "Personal.Nr WHERE Abrechnungsjahr = 2024 AND Abrechnungsmonat = 5 ORDER BY PersonalNr"),
            dao::dbOpenDynaset, dao::dbReadOnly);
        // Passed as a variable, so the print may change it between iterations without affecting
        // the next one.
        int kopien = 1;
        druck::ReportDrucken(c.m, job, daten, bericht::LL_PROJECT_LIST, false, {dao::Bookmark()}, false, bericht, bericht::ZielPdfDatei, v,
                             kopien, fenster);
    }
    // Any dialog during printing fails the benchmark, with its texts as message.
    if (!skript().gezeigt().empty())
        state.SkipWithError(skript().texte().join(QLatin1Char('|')).toUtf8().constData());
    // n payslips per iteration, divided by the measured time.
    state.counters["Lohnzettel/s"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["PDF-KB"] = static_cast<double>(QFileInfo(pdf).size()) / 1024.0;
}
BENCHMARK(BM_LohnzettelAlsPdf)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A GUI application without widgets is enough for writing the PDF; offscreen is always set.
    QGuiApplication app(argc, argv);
    QTemporaryDir konfig;
    registry::setzeOrdner(konfig.path());
    dialoge::setzeDienst(&skript());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
