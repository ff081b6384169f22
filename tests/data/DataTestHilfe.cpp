/*
 * Builds the client-database test fixture and its helpers. A template database is made once per
 * test run in a cached program folder. Each test gets a client object pointed at that template and
 * at its own data folder, with a fixed "today". Further helpers open and close clients, change
 * closed client files directly, and turn a database's schema or rows into sorted text so two files
 * can be compared.
 */
#include "DataTestHilfe.h"

#include <QFile>

namespace datatest {

QString vorlageOrdner()
{
    // Cached for the whole run. The first call creates the folder and builds the template, and
    // later calls return the same path.
    static QString o;
    if (o.isEmpty()) {
        o = testhilfe::laufOrdner() + QStringLiteral("/programm");
        QDir().mkpath(o);
        data::VorlageErzeugen(o + QStringLiteral("/ZQLOHN.MDB"));
    }
    return o;
}

void DataTest::SetUp()
{
    testhilfe::TestMitDialogen::SetUp();
    QDir().mkpath(datenOrdner());
    m_.ProgrammPfad = vorlageOrdner();
    m_.DatenPfad = datenOrdner();
    // A fixed date keeps date-dependent results the same on every run.
    m_.heute = [] { return QDate(2024, 5, 15); };
}

void DataTest::TearDown()
{
    // Closes a client a test left open before the base teardown runs.
    if (m_.offen()) {
        m_.MandantSchliessen();
    }
    testhilfe::TestMitDialogen::TearDown();
}

void DataTest::neuerMandant(int nr)
{
    // Queues the OK for the creation message before the open that shows it.
    dialoge_.antworte(dialoge::vbOK);  // "Der neue Mandant mit der Nr: ..."
    oeffnen(nr);
}

void DataTest::oeffnen(int nr)
{
    m_.MandantNr = nr;
    // Starts at false, so the assertion only passes when MandantOeffnen reports success.
    bool ok = false;
    m_.MandantOeffnen(ok);
    ASSERT_TRUE(ok);
}

bool DataTest::oeffnenMitPasswort(int nr)
{
    m_.MandantNr = nr;
    // Starts at true, unlike oeffnen, and returns whatever MandantOeffnen leaves in it.
    bool ok = true;
    m_.MandantOeffnen(ok);
    return ok;
}

void DataTest::schliessen() { m_.MandantSchliessen(); }

dao::Database DataTest::direkt(int nr) { return dao::Database::Oeffnen(datei(nr), dao::Modus::Geteilt); }

void DataTest::ausfuehren(int nr, const QString& sql, const dao::Parameter& p)
{
    dao::Database db = direkt(nr);
    // dbFailOnError makes a failing statement raise an error instead of passing silently.
    db.Execute(sql, p, dao::dbFailOnError);
    db.Close();
}

void DataTest::tabelleLoeschen(int nr, const QString& tabelle)
{
    dao::Database db = direkt(nr);
    dao::Relations r = db.Relations();
    // Walks backwards because each Delete shifts the later indexes. Every relation naming the
    // table on either side is removed before the table itself.
    for (int i = r.Count() - 1; i >= 0; --i) {
        const dao::Relation x = r[i];
        if (x.Table() == tabelle || x.ForeignTable() == tabelle)
            r.Delete(x.Name());
    }
    db.TableDefs().Delete(tabelle);
    db.Close();
}

namespace {

QStringList benutzerTabellen(dao::Database& db)
{
    QStringList l;
    const dao::TableDefs tds = db.TableDefs();
    for (int i = 0; i < tds.Count(); ++i) {
        const dao::TableDef td = tds[i];
        // Catalogue tables carry dbSystemObject and are left out of both dumps.
        if ((td.Attributes() & dao::dbSystemObject) == 0)
            l << td.Name();
    }
    // Sorted, so both dumps list tables in the same order whatever order the catalogue gives.
    l.sort();
    return l;
}

} // namespace

QString schemaAbbild(dao::Database& db)
{
    QString s;
    for (const QString& t : benutzerTabellen(db)) {
        const dao::TableDef td = db.TableDefs()[t];
        s += QStringLiteral("TABLE ") + t + QLatin1Char('\n');
        const dao::Fields f = td.Fields();
        for (int i = 0; i < f.Count(); ++i) {
            const dao::Field x = f[i];
            s += QStringLiteral("  %1 %2 %3 azl=%4 def=%5 attr=%6\n")
                     .arg(x.Name())
                     .arg(static_cast<int>(x.Type()))
                     .arg(x.Size())
                     .arg(x.AllowZeroLength())
                     .arg(x.DefaultValue().toString())
                     .arg(x.Attributes() & dao::dbAutoIncrField);
        }
        const dao::Indexes ix = td.Indexes();
        QStringList ixs;
        for (int i = 0; i < ix.Count(); ++i) {
            const dao::Index x = ix[i];
            QStringList felder;
            for (int j = 0; j < x.Fields().Count(); ++j)
                felder << x.Fields()[j].Name();
            ixs << QStringLiteral("  INDEX %1 (%2) primary=%3 unique=%4").arg(x.Name(), felder.join(QLatin1Char(',')))
                       .arg(x.Primary())
                       .arg(x.Unique());
        }
        // Indexes and, further down, relations are sorted as text, so their order in the
        // collections does not matter.
        ixs.sort();
        s += ixs.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    QStringList rels;
    const dao::Relations r = db.Relations();
    for (int i = 0; i < r.Count(); ++i) {
        const dao::Relation x = r[i];
        QStringList felder;
        for (int j = 0; j < x.Fields().Count(); ++j)
            felder << x.Fields()[j].Name() + QLatin1Char('>') + x.Fields()[j].ForeignName();
        rels << QStringLiteral("RELATION %1 %2->%3 %4 %5").arg(x.Name(), x.Table(), x.ForeignTable()).arg(x.Attributes())
                    .arg(felder.join(QLatin1Char(',')));
    }
    rels.sort();
    return s + rels.join(QLatin1Char('\n'));
}

QString datenAbbild(dao::Database& db)
{
    QString s;
    for (const QString& t : benutzerTabellen(db)) {
        s += QStringLiteral("TABLE ") + t + QLatin1Char('\n');
        // Rows come in the table's own order.
        dao::Recordset rs = db.OpenRecordset(t, dao::dbOpenTable);
        while (!rs.Eof()) {
            QStringList werte;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                werte << (rs[i].istNull() ? QStringLiteral("<Null>") : rs[i].alsText());
            s += werte.join(QLatin1Char('|')) + QLatin1Char('\n');
            rs.MoveNext();
        }
        rs.Close();
    }
    return s;
}

} // namespace datatest
