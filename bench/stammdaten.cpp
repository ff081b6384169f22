// The employee master data of a client with 10,000 employees, each with averages, yearly values,
// absences, hours and fixed items: opening the employee list as the window's record source and
// showing the first employee with his sub-tables, and moving on to the next employee (record and
// sub-tables), which the employee window does at every step through the list. A third benchmark
// fills one month of hours from the weekly pattern.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "stammdaten/Personal.h"
#include "stammdaten/Stunden.h"
#include "stammdaten/Unter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

namespace {

constexpr int Anzahl = 10000;

struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;

    Mandant()
    {
        benchhilfe::mandantOeffnen(ordner, m);
        dao::Database& db = *m.MandantDB();
        auto x = [&](const QString& sql, const dao::Parameter& p) { db.Execute(sql, p, dao::dbFailOnError); };
        m.Arbeitsbereich().BeginTrans();
        x(QStringLiteral("INSERT INTO Lohnart (Nr, Bezeichnung, Art) VALUES (?, ?, ?)"), {1, QStringLiteral("Gehalt"), true});
        for (int nr = 1; nr <= Anzahl; ++nr) {
            x(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 3], Aktiv, Eintrittsdatum, Geburtsdatum, "
                             "[SV-Interner Schlüssel]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {nr, QStringLiteral("Person %1").arg(nr), QStringLiteral("Muster, Max"), QStringLiteral("50667 Köln"), true,
               QDate(2020, 1, 1), QDate(1980, 1 + nr % 12, 1 + nr % 28), QStringLiteral("111")});
            x(QStringLiteral("INSERT INTO Jahreswerte (PersonalNr, Jahr, Urlaubsanspruch) VALUES (?, ?, ?)"), {nr, 2024, 30.0f});
            x(QStringLiteral("INSERT INTO DurchschnittsSollwerte (PersonalNr, Jahr, Monat, SollStunden) VALUES (?, ?, ?, ?)"),
              {nr, 2024, 5, 160.0f});
            x(QStringLiteral("INSERT INTO Fehlzeiten (PersonalNr, Von, Bis) VALUES (?, ?, ?)"), {nr, QDate(2024, 3, 1), QDate(2024, 3, 3)});
            x(QStringLiteral("INSERT INTO Festbezug (PersonalNr, Lohnart, Menge, Zeitraum) VALUES (?, ?, ?, ?)"),
              {nr, 1, 1.0, QStringLiteral("JJJJJJJJJJJJ")});
            for (int tag = 6; tag <= 10; ++tag)
                x(QStringLiteral("INSERT INTO Stunden (PersonalNr, Datum, Normalstunden) VALUES (?, ?, ?)"),
                  {nr, QDate(2024, 5, tag), 8.0f});
        }
        m.Arbeitsbereich().CommitTrans();
    }
};

Mandant& mandant()
{
    static Mandant c;
    return c;
}

// What showing an employee reads: every field of his row, his yearly values and averages, and the
// record sources of the five bound grids.
void zeigen(data::Mandant& m, dao::Recordset& personal)
{
    const dao::Fields f = personal.Fields();
    for (int i = 0; i < f.Count(); ++i)
        benchmark::DoNotOptimize(f[i].Value());
    const long nr = personal["Nr"].alsLong();
    benchmark::DoNotOptimize(stammdaten::JahreswerteLaden(m, nr, m.AbrJahr));
    benchmark::DoNotOptimize(stammdaten::PersonalDurchschnittLaden(m, nr, m.AbrJahr));
    for (auto t : {stammdaten::Untertabelle::Fehlzeiten, stammdaten::Untertabelle::Festbezug, stammdaten::Untertabelle::Festabzug,
                   stammdaten::Untertabelle::Stunden, stammdaten::Untertabelle::Unfallversicherung}) {
        dao::Recordset rs = m.MandantDB()->OpenRecordset(stammdaten::UntertabelleQuelle(t, nr, m.AbrJahr, m.AbrMonat), dao::dbOpenDynaset);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

void BM_PersonalOeffnen(benchmark::State& state)
{
    Mandant& c = mandant();
    const QStringList felder = stammdaten::PersonalFelder(*c.m.MandantDB());
    const QString quelle = stammdaten::PersonalDatenquelle(felder, QStringLiteral("Suchname"), QStringLiteral(" ASC"), true);
    for (auto _ : state) {
        dao::Recordset rs = c.m.MandantDB()->OpenRecordset(quelle, dao::dbOpenDynaset);
        rs.MoveFirst();
        zeigen(c.m, rs);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
BENCHMARK(BM_PersonalOeffnen)->Unit(benchmark::kMillisecond);

void BM_NaechsterMitarbeiter(benchmark::State& state)
{
    Mandant& c = mandant();
    const QStringList felder = stammdaten::PersonalFelder(*c.m.MandantDB());
    dao::Recordset rs = c.m.MandantDB()->OpenRecordset(
        stammdaten::PersonalDatenquelle(felder, QStringLiteral("Nr"), QStringLiteral(" ASC"), false), dao::dbOpenDynaset);
    rs.MoveFirst();
    for (auto _ : state) {
        rs.MoveNext();
        if (rs.Eof())
            rs.MoveFirst();
        zeigen(c.m, rs);
    }
}
BENCHMARK(BM_NaechsterMitarbeiter)->Unit(benchmark::kMillisecond);

void BM_StundenMonatAusfuellen(benchmark::State& state)
{
    Mandant& c = mandant();
    stammdaten::StundenMuster muster;
    muster.vorhandeneUeberspringen = true;
    int monat = 0;
    for (auto _ : state) {
        // Each iteration a month that has no rows yet, for one employee.
        monat = monat % 12 + 1;
        const long nr = 1 + state.iterations() % Anzahl;
        benchmark::DoNotOptimize(stammdaten::StundenAusfuellen(c.m, nr, 2023, monat, muster));
    }
}
BENCHMARK(BM_StundenMonatAusfuellen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static dialoge::SkriptDialoge skript;
    return benchhilfe::benchmarksAusfuehren(argc, argv, skript);
}
