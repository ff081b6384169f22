// The list machinery on a client with 10,000 employees: the letter search (one typed key, normal and
// extended) and the sort by a column head (the record source rewritten and the rows read again, as
// the grid then shows its first screen of rows).
#include "frame/ListenQuelle.h"
#include "frame/Listenspalten.h"
#include "plattform/dao/Dao.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Anzahl = 10000;

// The employee table is built directly, without the template, with five columns and a unique
// primary key on Nr.
struct Bestand {
    QTemporaryDir ordner;
    dao::Workspace ws;
    dao::Database db;
    Bestand()
    {
        db = ws.CreateDatabase(QDir(ordner.path()).filePath(QStringLiteral("DUDE001.MDB")));
        dao::TableDef t = db.CreateTableDef(QStringLiteral("Personal"));
        t.Fields().Append(t.CreateField(QStringLiteral("Nr"), dao::dbLong));
        t.Fields().Append(t.CreateField(QStringLiteral("Suchname"), dao::dbText, 50));
        t.Fields().Append(t.CreateField(QStringLiteral("Adresse 3"), dao::dbText, 50));
        t.Fields().Append(t.CreateField(QStringLiteral("Geburtsdatum"), dao::dbDate));
        t.Fields().Append(t.CreateField(QStringLiteral("Aktiv"), dao::dbBoolean));
        dao::Index i = t.CreateIndex(QStringLiteral("PrimaryKey"));
        i.Fields().Append(i.CreateField(QStringLiteral("Nr")));
        i.SetPrimary(true);
        i.SetUnique(true);
        t.Indexes().Append(i);
        db.TableDefs().Append(t);
        // The name is built from silben[n % 12], then silben[(n / 12) % 12] in lower case, then
        // "er" and n % 97. For example, n = 13 gives "Mümüer13". Many names repeat, and the
        // initial letters follow the first entry's first letter.
        static const char* silben[] = {"Ma", "Mü", "Schn", "Ko", "Be", "Wa", "Ri", "Lo", "He", "Zi", "Fa", "Ot"};
        // The place is orte[n % 4]; Aktiv is false on every third row.
        static const char* orte[] = {"Bonn", "Köln", "Aachen", "Düren"};
        ws.BeginTrans();
        for (int n = 1; n <= Anzahl; ++n) {
            const QString name = QString::fromUtf8(silben[n % 12]) + QString::fromUtf8(silben[(n / 12) % 12]).toLower()
                                 + QStringLiteral("er%1").arg(n % 97);
            db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 3], Geburtsdatum, Aktiv) VALUES (?, ?, ?, ?, ?)"),
                       {n, name, QString::fromUtf8(orte[n % 4]), QDate(1960 + n % 40, 1 + n % 12, 1 + n % 28), n % 3 != 0});
        }
        ws.CommitTrans();
    }
};

Bestand& bestand()
{
    static Bestand b;
    return b;
}

void Buchstabensuche(benchmark::State& state)
{
    const bool erweitert = state.range(0) != 0;
    // The list is read-only, sorted by Suchname, and positioned on its first row before the timed
    // loop.
    dao::Recordset rs = bestand().db.OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal ORDER BY Suchname"));
    rs.MoveFirst();
    // The normal search cycles through the twelve syllable initials. The extended search types M
    // and then ü, which together build the prefix "Mü".
    const QString tasten = erweitert ? QStringLiteral("Mü") : QStringLiteral("MMSKBWRLHZFO");
    QString buchstaben;
    int i = 0;
    for (auto _ : state) {
        // buchstaben carries the typed prefix between calls. It is cleared once it reaches two
        // characters, so the extended search restarts from "M".
        if (erweitert && buchstaben.size() >= 2) buchstaben.clear();
        frame::Buchstabensuche(tasten[i++ % tasten.size()], buchstaben, rs, QStringLiteral("Suchname"), erweitert);
        benchmark::DoNotOptimize(rs.AbsolutePosition());
    }
}
BENCHMARK(Buchstabensuche)->Arg(0)->Arg(1)->ArgName("erweitert")->Unit(benchmark::kMillisecond);

void Kopfsortierung(benchmark::State& state)
{
    // The query holds only active rows in Nr order and is refreshed once before the timed loop.
    frame::ListenAbfrage dc(&bestand().db, QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True ORDER BY Personal.[Nr] ASC"));
    dc.Refresh();
    QString buchstaben;
    bool ab = false;
    const QStringList felder = {QStringLiteral("Suchname"), QStringLiteral("Adresse 3"), QStringLiteral("Geburtsdatum")};
    int i = 0;
    for (auto _ : state) {
        // ab flips before each use and i steps through the three fields. The sorts therefore run
        // Suchname DESC, Adresse 3 ASC, Geburtsdatum DESC, Suchname ASC and so on, repeating every
        // six iterations.
        ab = !ab;
        // The current RecordSource is passed in, so each sort rewrites the source left by the
        // previous one.
        frame::ListeSortieren(dc, 0, buchstaben, felder[i++ % felder.size()], ab ? QStringLiteral(" DESC") : QStringLiteral(" ASC"),
                              dc.RecordSource(), {});
        // The first screen of rows, as the grid shows it.
        dao::Recordset& rs = *dc.Recordset();
        rs.MoveFirst();
        // Up to 30 rows are read, or fewer if the list ends first.
        for (int z = 0; z < 30 && !rs.Eof(); ++z) {
            benchmark::DoNotOptimize(rs["Suchname"].alsText());
            rs.MoveNext();
        }
    }
}
BENCHMARK(Kopfsortierung)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
