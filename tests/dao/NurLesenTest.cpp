// The read-only path for conditions a user writes: reading works as usual, anything that would
// change the database, reach another file or run a second statement is refused before it runs.
#include "DaoFixture.h"
#include "plattform/dao/Intern.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

class NurLesen : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        stammdatenAnlegen();
        mitarbeiter(1, QStringLiteral("Meier"), true, "1000");
        mitarbeiter(2, QStringLiteral("Müller"), false, "2000");
        journal(1, 2024, 3, "1000", "800");
        vorher_ = datenAbbild();
    }
    QString datenAbbild()
    {
        return (zeilen(QStringLiteral("SELECT * FROM Personal ORDER BY Nr")) + zeilen(QStringLiteral("SELECT * FROM Lohnjournal"))
                + zeilen(QStringLiteral("SELECT name FROM sqlite_master ORDER BY name")))
            .join(QLatin1Char('\n'));
    }
    QString vorher_;
};

TEST_F(NurLesen, LiestWieEinDynaset)
{
    dao::Recordset rs = db_.OpenRecordsetNurLesen(
        QStringLiteral("SELECT * FROM Personal WHERE [Suchname] LIKE 'M*' AND Aktiv = True ORDER BY Personal.[Nr] DESC"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Suchname"].alsText(), QStringLiteral("Meier"));
    EXPECT_FALSE(rs.Updatable());
    EXPECT_NE(fehlerNummer([&] { rs.Edit(); }), 0);
    // Subqueries, joins and the registered functions read as well.
    dao::Recordset j = db_.OpenRecordsetNurLesen(QStringLiteral(
        "SELECT Personal.Nr, [Brutto Gesamt] FROM Personal INNER JOIN Lohnjournal ON Personal.Nr = Lohnjournal.PersonalNr "
        "WHERE Personal.Nr IN (SELECT PersonalNr FROM Lohnjournal WHERE Year(#03-01-2024#) = Jahr);"));
    EXPECT_EQ(j.RecordCount(), 1);
    // Bound parameters.
    EXPECT_EQ(db_.OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal WHERE Suchname = ?"), {QStringLiteral("müller")}).RecordCount(), 1);
}

TEST_F(NurLesen, VerweigertWasMehrAlsLiest)
{
    const char* versuche[] = {
        "DELETE FROM Personal",
        "UPDATE Personal SET Suchname = 'x'",
        "INSERT INTO Personal (Nr, Suchname) VALUES (9, 'x')",
        "DROP TABLE Personal",
        "CREATE TABLE x (a)",
        "SELECT * FROM Personal; DROP TABLE Personal",
        "SELECT * FROM Personal; DELETE FROM Lohnjournal;",
        "SELECT * FROM Personal WHERE 1=1; SELECT 1",
        "ATTACH DATABASE 'x.db' AS x",
        "DETACH DATABASE main",
        "PRAGMA writable_schema = 1",
        "PRAGMA table_info(Personal)",
        "SELECT * FROM pragma_table_info('Personal')",
        "BEGIN",
        "SAVEPOINT a",
        "VACUUM",
        "REINDEX",
        "ANALYZE",
        "SELECT load_extension('x')",
        "WITH x AS (SELECT 1) DELETE FROM Personal",
        "WITH RECURSIVE z(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM z) SELECT * FROM Personal WHERE Nr IN (SELECT n FROM z)",
        "SELECT fts3_tokenizer('simple')",
        "INSERT INTO Personal (Nr, Suchname) IN 'fremd.mdb' SELECT 9, 'x'",
        "",
        "   ;  ",
    };
    for (const char* v : versuche) {
        const QString sql = QString::fromUtf8(v);
        long nr = fehlerNummer([&] { db_.OpenRecordsetNurLesen(sql); });
        EXPECT_NE(nr, 0) << v;
        EXPECT_EQ(db_.LetzteFehlerNummer(), nr) << v;
    }
    EXPECT_EQ(datenAbbild(), vorher_);
    // What is refused ran nowhere: a harmless reading statement afterwards still works.
    EXPECT_EQ(db_.OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal")).RecordCount(), 2);
}

TEST_F(NurLesen, ZweiteAnweisungUndLeseFremderDateien)
{
    EXPECT_EQ(fehlerNummer([&] { db_.NurLesenPruefen(QStringLiteral("SELECT * FROM Personal; SELECT * FROM Personal")); }), 3142);
    EXPECT_EQ(fehlerNummer([&] { db_.NurLesenPruefen(QStringLiteral("DELETE FROM Personal")); }), dao::fehler::UngueltigeSql);
    // A trailing semicolon and comments are no second statement.
    EXPECT_EQ(fehlerNummer([&] { db_.NurLesenPruefen(QStringLiteral("SELECT * FROM Personal ; -- Ende\n /* x */")); }), 0);
    // A statement hidden behind a comment is only a comment.
    EXPECT_EQ(db_.OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal WHERE Nr = 1 -- ' ; DROP TABLE Personal")).RecordCount(), 1);
    EXPECT_EQ(datenAbbild(), vorher_);

    // A file attached on the connection for another purpose is not readable through this path.
    dao::Database fremd = ws_.CreateDatabase(QDir(ordner()).filePath(QStringLiteral("FREMD.MDB")));
    fremd.Execute(QStringLiteral("CREATE TABLE Geheim (a TEXT)"));
    fremd.Close();
    db_.Attach(QDir(ordner()).filePath(QStringLiteral("FREMD.MDB")), QStringLiteral("fremd"));
    EXPECT_NE(fehlerNummer([&] { db_.NurLesenPruefen(QStringLiteral("SELECT * FROM fremd.Geheim")); }), 0);
    db_.Detach(QStringLiteral("fremd"));
}

// A condition that would run for ever or take the machine's memory is stopped, with its own number,
// when it is opened and when it is read again; the connection works as before afterwards.
TEST_F(NurLesen, ZeitUndSpeicherSindBegrenzt)
{
    dao::Database::LeseGrenzenSetzen(300, qint64(64) << 20);
    // A cross join of 2^40 rows runs far beyond 300 ms.
    QStringList tabellen;
    for (int i = 0; i < 40; ++i) tabellen << QStringLiteral("Personal p%1").arg(i);
    const QString ewig = QStringLiteral("SELECT * FROM Personal WHERE (SELECT count(*) FROM %1) > 0").arg(tabellen.join(QStringLiteral(", ")));
    // Which limit stops a statement is told by the refusal's code, not by a clock of the test: on a
    // busy machine the refusal itself may take longer than the limit. The third case keeps a
    // megabyte per row and may be stopped by either limit, whichever comes first.
    struct Fall {
        QString sql;
        std::vector<long> nummern;
    } faelle[] = {
        {ewig, {dao::fehler::Zeitueberschreitung}},
        {QStringLiteral("SELECT * FROM Personal WHERE length(randomblob(1000000000)) > 0"), {dao::fehler::FeldZuKlein}},
        {QStringLiteral("SELECT * FROM Personal WHERE (SELECT count(DISTINCT randomblob(1000000) || p0.Nr || p1.Nr || p2.Nr) FROM %1) > 0")
             .arg(tabellen.mid(0, 30).join(QStringLiteral(", "))),
         {dao::fehler::ZuVielSpeicher, dao::fehler::Zeitueberschreitung}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sql.toStdString());
        const long nr = fehlerNummer([&] { db_.OpenRecordsetNurLesen(f.sql); });
        EXPECT_THAT(f.nummern, ::testing::Contains(nr));
    }
    // Read again: a condition that was quick at first and is slow now is stopped as well.
    dao::Recordset rs = db_.OpenRecordsetNurLesen(QStringLiteral(
        "SELECT * FROM Personal WHERE (SELECT count(*) FROM Lohnjournal a, Lohnjournal b, Lohnjournal c, Lohnjournal d, "
        "Lohnjournal e, Lohnjournal f, Lohnjournal g, Lohnjournal h) >= 0"));
    EXPECT_EQ(rs.RecordCount(), 2);
    for (int i = 0; i < 40; ++i) journal(1 + i % 2, 1950 + i, 3, "1000", "800");
    EXPECT_EQ(fehlerNummer([&] { rs.Requery(); }), dao::fehler::Zeitueberschreitung);
    // Memory is counted by the program's own allocator of SQLite's memory: a condition that keeps
    // megabytes per row is stopped for its memory, long before its time is up.
    EXPECT_TRUE(dao::detail::eigenerSpeicherzaehler());
    dao::Database::LeseGrenzenSetzen(60000, qint64(64) << 20);
    EXPECT_EQ(fehlerNummer([&] {
                  db_.OpenRecordsetNurLesen(
                      QStringLiteral("SELECT * FROM Personal WHERE (SELECT count(DISTINCT randomblob(1000000) || p0.Nr || p1.Nr) FROM %1) > 0")
                          .arg(tabellen.mid(0, 30).join(QStringLiteral(", "))));
              }),
              dao::fehler::ZuVielSpeicher);
    dao::Database::LeseGrenzenSetzen(3000, qint64(256) << 20);
    // The limits end with the statement: the program's own statements are not stopped.
    EXPECT_EQ(db_.OpenRecordset(QStringLiteral("SELECT length(randomblob(20000000)) AS n")).Fields(0).alsLong(), 20000000);
    EXPECT_EQ(db_.OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal")).RecordCount(), 2);
}

} // namespace
