// The database layer's hot paths: seek, edit of one field, adding wide rows in one transaction,
// moving through a dynaset, and a rewritten statement run again.
#include "plattform/dao/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace dao;

namespace {

// Shared fixture for every case below. Personal has 10,000 rows keyed on Nr, Lohnjournal has 130
// fields and starts empty, Abrechnungen holds 2,000 rows of 130 fields, and Zeilen holds ten lines
// for each of those rows. The members are destroyed in reverse order, so db and ws go before the
// temporary folder that holds their file.
struct Umgebung {
    QTemporaryDir ordner;
    Workspace ws;
    Database db;

    Umgebung()
    {
        db = ws.CreateDatabase(QDir(ordner.path()).filePath(QStringLiteral("BENCH.MDB")));
        TableDef p = db.CreateTableDef(QStringLiteral("Personal"));
        p.Fields().Append(p.CreateField(QStringLiteral("Nr"), dbLong));
        p.Fields().Append(p.CreateField(QStringLiteral("Suchname"), dbText, 30));
        p.Fields().Append(p.CreateField(QStringLiteral("Aktiv"), dbBoolean));
        p.Fields().Append(p.CreateField(QStringLiteral("Brutto"), dbCurrency));
        p.Fields().Append(p.CreateField(QStringLiteral("Eintritt"), dbDate));
        // Fifteen double columns, Wert0 to Wert14, bring Personal to 20 fields.
        for (int i = 0; i < 15; ++i) p.Fields().Append(p.CreateField(QStringLiteral("Wert%1").arg(i), dbDouble));
        // The unique primary key on Nr is the index that the Seek cases select by the name
        // PrimaryKey.
        Index ix = p.CreateIndex(QStringLiteral("PrimaryKey"));
        ix.Fields().Append(ix.CreateField(QStringLiteral("Nr")));
        ix.SetPrimary(true);
        ix.SetUnique(true);
        p.Indexes().Append(ix);
        db.TableDefs().Append(p);

        // A 130-field pay-run row.
        TableDef j = db.CreateTableDef(QStringLiteral("Lohnjournal"));
        // LfdNr is position 0 and numbers itself. Writers can therefore skip it and fill positions
        // 1 to 129, which are "Feld 1" to "Feld 129".
        Field lfd = j.CreateField(QStringLiteral("LfdNr"), dbLong);
        lfd.SetAttributes(dbAutoIncrField);
        j.Fields().Append(lfd);
        for (int i = 1; i < 130; ++i) {
            // The type cycles with i % 4: 1 gives currency, 2 long, 3 double and 0 text. Over i =
            // 1..129 that makes 33 currency columns and 32 of each other type.
            const Typ t = i % 4 == 0 ? dbText : (i % 4 == 1 ? dbCurrency : (i % 4 == 2 ? dbLong : dbDouble));
            // Only text columns get a length (20); the other types pass 0.
            j.Fields().Append(j.CreateField(QStringLiteral("Feld %1").arg(i), t, t == dbText ? 20 : 0));
        }
        db.TableDefs().Append(j);

        // Stored pay runs (130 fields) and their lines, as the pay run loads them one by one.
        TableDef a = db.CreateTableDef(QStringLiteral("Abrechnungen"));
        // Abrechnungen repeats the Lohnjournal layout, so the same per-position value switch fits
        // both tables.
        Field afd = a.CreateField(QStringLiteral("LfdNr"), dbLong);
        afd.SetAttributes(dbAutoIncrField);
        a.Fields().Append(afd);
        for (int i = 1; i < 130; ++i) {
            const Typ t = i % 4 == 0 ? dbText : (i % 4 == 1 ? dbCurrency : (i % 4 == 2 ? dbLong : dbDouble));
            a.Fields().Append(a.CreateField(QStringLiteral("Feld %1").arg(i), t, t == dbText ? 20 : 0));
        }
        db.TableDefs().Append(a);
        TableDef z = db.CreateTableDef(QStringLiteral("Zeilen"));
        z.Fields().Append(z.CreateField(QStringLiteral("JournalLfdNr"), dbLong));
        z.Fields().Append(z.CreateField(QStringLiteral("Zeile"), dbLong));
        z.Fields().Append(z.CreateField(QStringLiteral("Lohnart"), dbLong));
        z.Fields().Append(z.CreateField(QStringLiteral("Text"), dbText, 40));
        z.Fields().Append(z.CreateField(QStringLiteral("Menge"), dbDouble));
        z.Fields().Append(z.CreateField(QStringLiteral("Betrag"), dbCurrency));
        // The composite key (JournalLfdNr, Zeile) allows one line per number within each stored
        // run.
        Index zx = z.CreateIndex(QStringLiteral("PrimaryKey"));
        zx.Fields().Append(zx.CreateField(QStringLiteral("JournalLfdNr")));
        zx.Fields().Append(zx.CreateField(QStringLiteral("Zeile")));
        zx.SetPrimary(true);
        zx.SetUnique(true);
        z.Indexes().Append(zx);
        db.TableDefs().Append(z);

        // One transaction wraps all 32,000 inserts of the fill: 2,000 runs, 20,000 lines and
        // 10,000 employees.
        ws.BeginTrans();
        {
            Recordset ra = db.OpenRecordset(QStringLiteral("Abrechnungen"));
            Recordset rz = db.OpenRecordset(QStringLiteral("Zeilen"));
            // Each line's JournalLfdNr is set to n. This matches a run only if the auto-numbered
            // LfdNr counts 1, 2, … in insert order, which the loading case relies on when it
            // queries both tables by the same number.
            for (int n = 1; n <= 2000; ++n) {
                ra.AddNew();
                for (int i = 1; i < 130; ++i) {
                    Field f = ra[i];
                    // The cases follow the column type chosen by i % 4 above, so each value
                    // matches its column.
                    switch (i % 4) {
                    case 0: f = QStringLiteral("Text %1").arg(n); break;
                    // For example, n = 3 and i = 5 store 305 cents.
                    case 1: f = basis::Currency::ausCent(n * 100 + i); break;
                    case 2: f = n + i; break;
                    default: f = n * 0.25; break;
                    }
                }
                ra.Update();
                // Ten lines per run, numbered 1 to 10. Line k = 3 gets Lohnart 103, Menge 4.5 and
                // 3,000 cents.
                for (int k = 1; k <= 10; ++k) {
                    rz.AddNew();
                    rz["JournalLfdNr"] = n;
                    rz["Zeile"] = k;
                    rz["Lohnart"] = 100 + k;
                    rz["Text"] = QStringLiteral("Lohnart %1").arg(k);
                    rz["Menge"] = k * 1.5;
                    rz["Betrag"] = basis::Currency::ausCent(k * 1000);
                    rz.Update();
                }
            }
        }
        Recordset rs = db.OpenRecordset(QStringLiteral("Personal"));
        for (int i = 1; i <= 10000; ++i) {
            rs.AddNew();
            rs["Nr"] = i;
            rs["Suchname"] = QStringLiteral("Name %1").arg(i);
            // Every third employee (Nr divisible by 3) is inactive: 3,333 false and 6,667 true.
            rs["Aktiv"] = i % 3 != 0;
            rs["Brutto"] = basis::Currency::ausCent(100000 + i);
            // For example, i = 25 gives 2005-02-01. Every date falls on the first of a month.
            rs["Eintritt"] = QDate(2000 + i % 20, 1 + i % 12, 1);
            rs.Update();
        }
        ws.CommitTrans();
    }
};

// The fixture is built on the first call. Each case calls this before its timed loop, so the fill
// is never timed.
Umgebung& umgebung()
{
    static Umgebung u;
    return u;
}

void BM_Seek(benchmark::State& state)
{
    auto& u = umgebung();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("Personal"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    // nr cycles through 1..10000 (10000 wraps to 1), so every Seek hits an existing key.
    int nr = 1;
    for (auto _ : state) {
        rs.Seek(QStringLiteral("="), nr);
        // Reading NoMatch keeps the Seek from being optimised away.
        benchmark::DoNotOptimize(rs.NoMatch());
        nr = nr % 10000 + 1;
    }
}
BENCHMARK(BM_Seek);

// Inside a transaction (as in the pay run) the file lock is taken once, not per read.
void BM_SeekInTransaktion(benchmark::State& state)
{
    auto& u = umgebung();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("Personal"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    // Only reads happen inside this transaction, so the commit after the loop has nothing to
    // write.
    u.ws.BeginTrans();
    int nr = 1;
    for (auto _ : state) {
        rs.Seek(QStringLiteral("="), nr);
        benchmark::DoNotOptimize(rs.NoMatch());
        nr = nr % 10000 + 1;
    }
    u.ws.CommitTrans();
}
BENCHMARK(BM_SeekInTransaktion);

void BM_SeekUndFeldLesenInTransaktion(benchmark::State& state)
{
    auto& u = umgebung();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("Personal"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    u.ws.BeginTrans();
    int nr = 1;
    for (auto _ : state) {
        rs.Seek(QStringLiteral("="), nr);
        // Each iteration adds a field read as currency to the keyed seek.
        benchmark::DoNotOptimize(rs["Brutto"].alsCurrency());
        nr = nr % 10000 + 1;
    }
    u.ws.CommitTrans();
}
BENCHMARK(BM_SeekUndFeldLesenInTransaktion);

void BM_SeekUndFeldLesen(benchmark::State& state)
{
    auto& u = umgebung();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("Personal"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    int nr = 1;
    for (auto _ : state) {
        rs.Seek(QStringLiteral("="), nr);
        benchmark::DoNotOptimize(rs["Brutto"].alsCurrency());
        nr = nr % 10000 + 1;
    }
}
BENCHMARK(BM_SeekUndFeldLesen);

// Edit and Update of one field of the current row, inside the pay run's transaction.
void BM_EditUpdateEinFeld(benchmark::State& state)
{
    auto& u = umgebung();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("Personal"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    // The row is positioned once. Every iteration then edits the same row, Nr 5000.
    rs.Seek(QStringLiteral("="), 5000);
    u.ws.BeginTrans();
    qint64 cent = 1;
    for (auto _ : state) {
        rs.Edit();
        // The counter rises each time, so every Update writes a different value.
        rs["Brutto"] = basis::Currency::ausCent(cent++);
        rs.Update();
    }
    // Rollback undoes all the edits, so row 5000 keeps its fill value of 105,000 cents for later
    // cases.
    u.ws.Rollback();
}
BENCHMARK(BM_EditUpdateEinFeld);

// 100,000 rows of 130 fields in one transaction (goal: under 2 s).
void BM_AddNew130Felder100000(benchmark::State& state)
{
    auto& u = umgebung();
    QStringList namen;
    for (int i = 1; i < 130; ++i) namen << QStringLiteral("Feld %1").arg(i);
    // With Iterations(1) this body runs once and inserts state.range(0) rows, here 100,000.
    for (auto _ : state) {
        u.ws.BeginTrans();
        Recordset rs = u.db.OpenRecordset(QStringLiteral("Lohnjournal"));
        for (int n = 0; n < state.range(0); ++n) {
            rs.AddNew();
            for (int i = 1; i < 130; ++i) {
                Field f = rs[i];
                switch (i % 4) {
                case 0: f = QStringLiteral("Text"); break;
                case 1: f = basis::Currency::ausCent(n + i); break;
                case 2: f = n; break;
                default: f = n * 0.5; break;
                }
            }
            rs.Update();
        }
        // The commit is timed, so the figure includes writing the transaction out.
        u.ws.CommitTrans();
        // Emptying the table happens outside the timing and leaves Lohnjournal empty for the next
        // case.
        state.PauseTiming();
        u.db.Execute(QStringLiteral("DELETE * FROM Lohnjournal"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddNew130Felder100000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same with the fields set by name, as the Parts write it.
void BM_AddNew130FelderNachName(benchmark::State& state)
{
    auto& u = umgebung();
    QStringList namen;
    // namen[i - 1] holds "Feld i", so each write looks its column up by name instead of by
    // position.
    for (int i = 1; i < 130; ++i) namen << QStringLiteral("Feld %1").arg(i);
    u.ws.BeginTrans();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("Lohnjournal"));
    int n = 0;
    for (auto _ : state) {
        rs.AddNew();
        for (int i = 1; i < 130; ++i) {
            // Text columns get a fixed string. All other columns receive the integer counter n,
            // whatever their type.
            if (i % 4 == 0) rs[namen[i - 1]] = QStringLiteral("Text");
            else rs[namen[i - 1]] = n;
        }
        rs.Update();
        ++n;
    }
    // Rollback discards every row added here, so Lohnjournal stays empty.
    u.ws.Rollback();
}
BENCHMARK(BM_AddNew130FelderNachName);

void BM_Dynaset10000Durchlaufen(benchmark::State& state)
{
    auto& u = umgebung();
    // Aktiv is set on every row, so the filter keeps all 10,000 rows. It only forces a query,
    // sorted by Suchname, instead of a plain table.
    Recordset rs = u.db.OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True OR Aktiv = False ORDER BY Suchname"));
    for (auto _ : state) {
        basis::Currency summe;
        rs.MoveFirst();
        // Each pass runs from the first row to Eof, summing Brutto over all 10,000 rows.
        while (!rs.Eof()) {
            summe += rs["Brutto"].alsCurrency();
            rs.MoveNext();
        }
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Dynaset10000Durchlaufen)->Unit(benchmark::kMillisecond);

void BM_Dynaset10000DurchlaufenInTransaktion(benchmark::State& state)
{
    auto& u = umgebung();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True OR Aktiv = False ORDER BY Suchname"));
    // The transaction is opened after the recordset and spans all passes; only reads happen inside
    // it.
    u.ws.BeginTrans();
    for (auto _ : state) {
        basis::Currency summe;
        rs.MoveFirst();
        while (!rs.Eof()) {
            summe += rs["Brutto"].alsCurrency();
            rs.MoveNext();
        }
        benchmark::DoNotOptimize(summe);
    }
    u.ws.CommitTrans();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Dynaset10000DurchlaufenInTransaktion)->Unit(benchmark::kMillisecond);

// A 70-field employee table of 10,000 rows, as a text export reads it: every field of every row.
// Built on first use, so that the other cases do not wait for it.
void breiteTabelleAnlegen(Umgebung& u)
{
    // This guard builds the wide table once per process. The flag is set before the build starts.
    static bool angelegt = false;
    if (angelegt) return;
    angelegt = true;
    TableDef t = u.db.CreateTableDef(QStringLiteral("PersonalBreit"));
    t.Fields().Append(t.CreateField(QStringLiteral("Nr"), dbLong));
    // The type comes from i % 7: 0 to 2 give text, 3 currency, 4 long, 6 double, and 5 gives a
    // date for odd i or a boolean for even i. For example, i = 5 is a date and i = 12 is a
    // boolean.
    auto typVon = [](int i) {
        switch (i % 7) {
        case 0: case 1: case 2: return dbText;
        case 3: return dbCurrency;
        case 4: return dbLong;
        case 5: return i % 2 ? dbDate : dbBoolean;
        default: return dbDouble;
        }
    };
    for (int i = 1; i < 70; ++i)
        t.Fields().Append(t.CreateField(QStringLiteral("Feld %1").arg(i), typVon(i), typVon(i) == dbText ? 30 : 0));
    Index ix = t.CreateIndex(QStringLiteral("PrimaryKey"));
    ix.Fields().Append(ix.CreateField(QStringLiteral("Nr")));
    ix.SetPrimary(true);
    ix.SetUnique(true);
    t.Indexes().Append(ix);
    u.db.TableDefs().Append(t);
    u.ws.BeginTrans();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("PersonalBreit"));
    for (int n = 1; n <= 10000; ++n) {
        rs.AddNew();
        // Position 0 is Nr and gets the row number.
        rs[0] = n;
        for (int i = 1; i < 70; ++i) {
            Field f = rs[i];
            // The switch reads each column's actual type, so the values follow typVon without
            // calling it again.
            switch (f.Type()) {
            case dbText: f = QStringLiteral("Text %1 %2").arg(n).arg(i); break;
            case dbCurrency: f = basis::Currency::ausCent(n * 100 + i); break;
            case dbLong: f = n + i; break;
            // For example, n = 45 and i = 5 give 1965-06-18.
            case dbDate: f = QDate(1960 + n % 40, 1 + i % 12, 1 + n % 28); break;
            case dbBoolean: f = (n + i) % 2 == 0; break;
            default: f = n * 0.25 + i; break;
            }
        }
        rs.Update();
    }
    u.ws.CommitTrans();
}

void BM_Dynaset10000x70AlleFelderLesen(benchmark::State& state)
{
    auto& u = umgebung();
    breiteTabelleAnlegen(u);
    Recordset rs = u.db.OpenRecordset(QStringLiteral("SELECT * FROM PersonalBreit ORDER BY Nr"));
    // The Field objects are fetched once, outside the timed loop, and reused for every row.
    const dao::Fields felder = rs.Fields();
    std::vector<Field> f;
    for (int i = 0; i < felder.Count(); ++i) f.push_back(felder[i]);
    for (auto _ : state) {
        qint64 nichtLeer = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            for (const Field& x : f) nichtLeer += !x.Value().isNull();
        // The fill writes Nr and all 69 other fields of every row, so 10,000 × 70 = 700,000
        // non-null values are expected. Any fewer marks the run as an error.
        if (nichtLeer != 700000) state.SkipWithError("Werte fehlen");
    }
    state.SetItemsProcessed(state.iterations() * 700000);
}
BENCHMARK(BM_Dynaset10000x70AlleFelderLesen)->Unit(benchmark::kMillisecond);

// FindFirst on a sorted dynaset of 10,000 rows: by key (one match), by a flag and a key range (many
// matches), by name from a start (half the rows on average, compared with the Jet collation).
void BM_Dynaset10000FindFirst(benchmark::State& state)
{
    auto& u = umgebung();
    Recordset rs = u.db.OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Suchname"));
    int nr = 1;
    for (auto _ : state) {
        switch (state.range(0)) {
        // Argument 0 searches by key, which matches exactly one row.
        case 0: rs.FindFirst(QStringLiteral("Nr = %1").arg(nr)); break;
        // Argument 1 searches inactive rows, which are multiples of 3. With nr at most 9000, many
        // rows such as 9003 up to 9999 always qualify.
        case 1: rs.FindFirst(QStringLiteral("Aktiv = False AND Nr >= %1").arg(nr)); break;
        // The lower-case literal finds the stored "Name …" rows only if the comparison ignores
        // case; otherwise NoMatch turns the run into an error.
        default: rs.FindFirst(QStringLiteral("Suchname >= 'name %1'").arg(nr)); break;
        }
        if (rs.NoMatch()) state.SkipWithError("nicht gefunden");
        // nr cycles through 1..9000 (9000 wraps to 1), which keeps matches available for the range
        // searches.
        nr = nr % 9000 + 1;
    }
}
BENCHMARK(BM_Dynaset10000FindFirst)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Dynaset10000Oeffnen(benchmark::State& state)
{
    auto& u = umgebung();
    for (auto _ : state) {
        // The full sorted dynaset is opened and destroyed in every iteration. RecordCount is read
        // so the open is not skipped.
        Recordset rs = u.db.OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Suchname"));
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
BENCHMARK(BM_Dynaset10000Oeffnen)->Unit(benchmark::kMillisecond);

// Loading one stored pay run as the pay run does it: its row by number (all 130 fields read by
// name) and its lines in order, both as read-only SQL dynasets with a bound parameter. Argument 1
// runs inside a transaction (the batch pay run), 0 outside (a window loading one run).
void BM_SqlDynasetMitParameterOeffnen(benchmark::State& state)
{
    auto& u = umgebung();
    // The list holds the 130 names of an Abrechnungen row: LfdNr followed by "Feld 1" to "Feld
    // 129".
    QStringList namen{QStringLiteral("LfdNr")};
    for (int i = 1; i < 130; ++i) namen << QStringLiteral("Feld %1").arg(i);
    const QStringList zeilenFelder{QStringLiteral("JournalLfdNr"), QStringLiteral("Zeile"), QStringLiteral("Lohnart"),
                                   QStringLiteral("Text"), QStringLiteral("Menge"), QStringLiteral("Betrag")};
    // With argument 1, one transaction spans the whole loop and is committed after it.
    if (state.range(0)) u.ws.BeginTrans();
    int lfd = 1;
    for (auto _ : state) {
        Recordset rs = u.db.OpenRecordset(QStringLiteral("SELECT * FROM Abrechnungen WHERE LfdNr = ?"), Parameter{lfd},
                                          dbOpenDynaset, dbReadOnly);
        if (rs.Eof()) state.SkipWithError("Abrechnung fehlt");
        const dao::Fields felder = rs.Fields();
        // The enthaelt check lets a name missing from the result be skipped rather than looked up.
        for (const QString& n : namen)
            if (felder.enthaelt(n)) benchmark::DoNotOptimize(felder[n].Value());
        // The run's row is closed before its lines are opened, so only one of the two dynasets is
        // open at a time.
        rs.Close();
        Recordset zl = u.db.OpenRecordset(QStringLiteral("SELECT * FROM Zeilen WHERE JournalLfdNr = ? ORDER BY Zeile"),
                                          Parameter{lfd}, dbOpenDynaset, dbReadOnly);
        int zeilen = 0;
        for (; !zl.Eof(); zl.MoveNext()) {
            for (const QString& n : zeilenFelder) benchmark::DoNotOptimize(zl[n].Value());
            ++zeilen;
        }
        // The fill gave each run exactly ten lines; any other count marks an error.
        if (zeilen != 10) state.SkipWithError("Zeilen fehlen");
        zl.Close();
        // lfd cycles through 1..2000 (2000 wraps to 1), matching the 2,000 stored runs.
        lfd = lfd % 2000 + 1;
    }
    if (state.range(0)) u.ws.CommitTrans();
}
BENCHMARK(BM_SqlDynasetMitParameterOeffnen)->Arg(0)->Arg(1);

// Only the opening of a parameterised dynaset that finds one row.
void BM_SqlDynasetEineZeileOeffnen(benchmark::State& state)
{
    auto& u = umgebung();
    int nr = 1;
    if (state.range(0)) u.ws.BeginTrans();
    for (auto _ : state) {
        // This case only opens the recordset and checks Eof; no fields are read.
        Recordset rs = u.db.OpenRecordset(QStringLiteral("SELECT Nr, Suchname, Brutto FROM Personal WHERE Nr = ?"),
                                          Parameter{nr}, dbOpenDynaset, dbReadOnly);
        benchmark::DoNotOptimize(rs.Eof());
        nr = nr % 10000 + 1;
    }
    if (state.range(0)) u.ws.CommitTrans();
}
BENCHMARK(BM_SqlDynasetEineZeileOeffnen)->Arg(0)->Arg(1);

// A Jet text run again: the rewrite and the prepared statement come from their caches.
void BM_UmgeschriebeneAnweisungErneut(benchmark::State& state)
{
    auto& u = umgebung();
    const QString sql = QStringLiteral("UPDATE Personal SET Aktiv = True WHERE Nr = 77 AND Eintritt >= #01-01-1990# AND Suchname LIKE \"Name*\"");
    u.ws.BeginTrans();
    // One run before the loop fills the caches, so the timed loop measures only repeat runs. The
    // update targets Nr 77, which is already active; the Rollback after the loop undoes it anyway.
    u.db.Execute(sql);
    for (auto _ : state) benchmark::DoNotOptimize(u.db.Execute(sql));
    u.ws.Rollback();
}
BENCHMARK(BM_UmgeschriebeneAnweisungErneut);

void BM_JetSqlUmschreibenAusCache(benchmark::State& state)
{
    const QString sql = QStringLiteral("SELECT TOP 1 Nr FROM Personal WHERE Eintritt >= #01-01-1990# AND Aktiv = True ORDER BY Nr");
    // The same text is passed every time, so every call after the first can reuse the earlier
    // rewrite.
    for (auto _ : state) benchmark::DoNotOptimize(JetSqlUmschreiben(sql));
}
BENCHMARK(BM_JetSqlUmschreibenAusCache);

} // namespace

int main(int argc, char** argv)
{
    // The Qt application object exists for the whole benchmark run. main returns 0 even when a
    // case reports an error.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
