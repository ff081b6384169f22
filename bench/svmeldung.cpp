// The list print of the registration forms into one PDF file: 2,000 employees marked for
// deregistration, each with six pay runs, payroll-account months 0 to 6 and two accident insurance
// rows, so that every form runs the period, sum, Gleitzone and accident queries of its employee.
// Target: under 10 s for the 2,000 forms.
//
// Counters: forms per second (Formulare/s).
#include "auswertungen/SVMeldungDruck.h"
#include "data/Mandant.h"
#include "druck/ReportWahl.h"
#include "frame/Programm.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/registry/Registry.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

namespace {

QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;

    explicit Mandant(int n)
    {
        benchhilfe::mandantOeffnen(ordner, m);
        m.AbrJahr = 2024;
        dao::Database& db = *m.MandantDB();
        const auto sql = [&](const QString& s, const dao::Parameter& p = {}) { db.Execute(s, p, dao::dbFailOnError); };
        m.Arbeitsbereich().BeginTrans();
        sql(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname, [Adresse 1], [Betriebs-Nr]) VALUES (3, 'Kasse', 'AOK Bremen', '99999999')"));
        for (int nr = 1; nr <= n; ++nr) {
            sql(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], [Krankenkassen-Nr], "
                               "[Sozialversicherungs-Nr], [SV-Schlüssel], Pflegeversicherung, Abmeldungdrucken) "
                               "VALUES (?, ?, ?, 'Lindenstraße 12', '28203 Bremen', 3, '12150380S123', '111', 0, True)"),
                {nr, QStringLiteral("Mitarbeiter %1").arg(nr), QStringLiteral("Vorname Mitarbeiter %1").arg(nr)});
            for (int monat = 0; monat <= 6; ++monat)
                sql(QStringLiteral("INSERT INTO Lohnkonto (PersonalNr, Jahr, Monat, [RVAV-Brutto]) VALUES (?, 2024, ?, ?)"),
                    {nr, monat, geld(3000 + nr)});
            for (int monat = 1; monat <= 6; ++monat)
                sql(QStringLiteral("INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, Von, Bis, KrankenkassenNr) "
                                   "VALUES (?, 2024, ?, ?, ?, 3)"),
                    {nr, monat, QDate(2024, monat, 1), QDate(2024, monat, 1).addMonths(1).addDays(-1)});
            for (const char* stelle : {"10", "20"})
                sql(QStringLiteral("INSERT INTO Unfallversicherung (PersonalNr, Jahr, Gefahrtarifstelle, Arbeitsentgelt, Arbeitsstunden, "
                                   "[BetriebsNrUnfallversicherungsträger]) VALUES (?, 2024, ?, 18000, 900, '11223344')"),
                    {nr, QString::fromLatin1(stelle)});
        }
        m.Arbeitsbereich().CommitTrans();
        // The inserts run in one transaction and are committed together. Each employee takes 16
        // statements (1 Personal, 7 Lohnkonto, 6 Lohnjournal, 2 Unfallversicherung), so 2,000
        // employees give 32,000 rows plus the fund row.
        for (int i = 0; i < data::Mandant::AnzahlGlobaleRecordsets; ++i)
            m.GlobaleRecordsets(i)->Requery();
    }
};

// There is one shared instance. main installs it as the dialog service, and the benchmark clears
// it before the print and inspects it afterwards.
dialoge::SkriptDialoge& skript()
{
    static dialoge::SkriptDialoge d;
    return d;
}

void BM_MeldeformulareAlsPdf(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The client is built before the timed loop, so filling it is not part of the measured time.
    Mandant c(n);
    skript().leeren();
    bericht::Job job;
    // The PDF is written into the client's temporary folder, so it is removed with that folder
    // when the function returns. Its size is read just before that.
    const QString pdf = c.ordner.path() + QStringLiteral("/meldungen.pdf");
    job.setzePdfDatei(pdf);
    frame::programm().ReportDatum = QDate(2024, 12, 31);
    druck::DruckFenster fenster;
    fenster.Caption = QStringLiteral("Krankenkassen-Meldewesen");
    auswertungen::SVListenDruck d;
    d.grund = auswertungen::Meldegrund::Abmeldung;
    d.ziel = bericht::ZielPdfDatei;
    d.projektdatei = druck::InstallierteBerichte() + QStringLiteral("/KKMeldeformular.CRD");
    for (auto _ : state) {
        // The recordset is reopened in each iteration. It selects all n employees flagged in the
        // setup, ordered by Suchname.
        dao::Recordset daten = c.m.MandantDB()->OpenRecordset(
            QStringLiteral("SELECT * FROM Personal WHERE Abmeldungdrucken = True ORDER BY Suchname"), dao::dbOpenDynaset);
        auswertungen::SVListeDrucken(c.m, job, daten, d, fenster);
    }
    // Any dialog shown during printing marks the run as failed, with the texts of all shown
    // dialogs joined by '|'.
    if (!skript().gezeigt().empty())
        state.SkipWithError(skript().texte().join(QLatin1Char('|')).toUtf8().constData());
    // kIsRate divides by the elapsed time. For example, 2,000 forms in one iteration taking 8 s
    // give 250 Formulare/s.
    state.counters["Formulare/s"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // This is the size in KiB of the file left by the last iteration.
    state.counters["PDF-KB"] = static_cast<double>(QFileInfo(pdf).size()) / 1024.0;
}
// With Iterations(1), the 2,000 forms are printed in exactly one timed pass.
BENCHMARK(BM_MeldeformulareAlsPdf)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform must be set before QGuiApplication is constructed, so printing runs without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir konfig;
    // Registry settings go to a throwaway folder and dialogs to the scripted service before any
    // benchmark starts.
    registry::setzeOrdner(konfig.path());
    dialoge::setzeDienst(&skript());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
