// What the layer keeps between calls to be fast: the description of an SQL text opened before, the
// rows read with the keyset or with a seek, the texts bound from a reused buffer. None of it may
// show a stale schema or stale values.
#include "DaoFixture.h"

using namespace dao;

namespace {
QStringList feldNamen(const Recordset& rs)
{
    QStringList r;
    for (int i = 0; i < rs.Fields().Count(); ++i) r << rs[i].Name();
    return r;
}
} // namespace

TEST_F(DaoTest, WiederGeoeffneteSqlFolgtSchemaAenderungenAuchAndererVerbindungen)
{
    db_.Execute(QStringLiteral("CREATE TABLE Satz (X INTEGER, Y TEXT(10))"));
    db_.Execute(QStringLiteral("INSERT INTO Satz VALUES (1, 'a')"));
    const QString sql = QStringLiteral("SELECT * FROM Satz WHERE X >= ?");
    {
        Recordset rs = db_.OpenRecordset(sql, Parameter{0});
        EXPECT_EQ(feldNamen(rs), (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
        EXPECT_EQ(rs["Y"].alsText(), QStringLiteral("a"));
    }

    // Another connection (as another workstation would) rebuilds the table with its columns in a
    // different order and adds one.
    {
        Workspace ws2;
        Database b = ws2.OpenDatabase(pfad_);
        b.Execute(QStringLiteral("DROP TABLE Satz"));
        b.Execute(QStringLiteral("CREATE TABLE Satz (Y TEXT(10), Neu INTEGER, X INTEGER)"));
        b.Execute(QStringLiteral("INSERT INTO Satz VALUES ('b', 42, 2)"));
        b.Close();
    }
    {
        Recordset rs = db_.OpenRecordset(sql, Parameter{0});
        EXPECT_EQ(feldNamen(rs), (QStringList{QStringLiteral("Y"), QStringLiteral("Neu"), QStringLiteral("X")}));
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["X"].alsLong(), 2);
        EXPECT_EQ(rs["Y"].alsText(), QStringLiteral("b"));
        EXPECT_EQ(rs["Neu"].alsLong(), 42);
        // Still updatable for its table, by the new columns.
        rs.Edit();
        rs["Neu"] = 43;
        rs.Update();
        EXPECT_EQ(zeilen(QStringLiteral("SELECT X, Neu FROM Satz")), QStringList{QStringLiteral("2|43")});
    }

    // The connection's own schema change.
    TableDef t = db_.TableDefs()[QStringLiteral("Satz")];
    t.Fields().Delete(QStringLiteral("Neu"));
    Recordset rs = db_.OpenRecordset(sql, Parameter{0});
    EXPECT_EQ(feldNamen(rs), (QStringList{QStringLiteral("Y"), QStringLiteral("X")}));
    EXPECT_FALSE(rs.Fields().enthaelt(QStringLiteral("Neu")));
    EXPECT_EQ(rs["X"].alsLong(), 2);
}

TEST_F(DaoTest, VorgeleseneZeilenZeigenJedeAenderung)
{
    stammdatenAnlegen(false);
    mitarbeiter(1, QStringLiteral("A"), true, "100");
    mitarbeiter(2, QStringLiteral("B"), false, "200");
    mitarbeiter(3, QStringLiteral("C"), true, "300");

    // The same text with other parameters, one after the other.
    const QString sql = QStringLiteral("SELECT Nr, Suchname, Brutto FROM Personal WHERE Aktiv = ? ORDER BY Nr");
    for (int runde = 0; runde < 2; ++runde) {
        EXPECT_EQ(db_.OpenRecordset(sql, Parameter{true}).RecordCount(), 2);
        Recordset rs = db_.OpenRecordset(sql, Parameter{false});
        EXPECT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs["Suchname"].alsText(), QStringLiteral("B"));
    }

    struct Fall {
        const char* name;
        bool inTransaktion;
    };
    for (const Fall& f : {Fall{"außerhalb", false}, Fall{"in einer Transaktion", true}}) {
        SCOPED_TRACE(f.name);
        db_.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'A'"));
        Recordset d = db_.OpenRecordset(sql, Parameter{true});
        Recordset t = db_.OpenRecordset(QStringLiteral("Personal"));
        t.SetIndex(QStringLiteral("PrimaryKey"));
        if (f.inTransaktion) ws_.BeginTrans();
        t.Seek(QStringLiteral("="), 3);
        ASSERT_FALSE(t.NoMatch());
        // Written through the same connection after the rows were read: both show it.
        db_.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'X' WHERE Nr = 1 OR Nr = 3"));
        EXPECT_EQ(d["Suchname"].alsText(), QStringLiteral("X"));
        EXPECT_EQ(t["Suchname"].alsText(), QStringLiteral("X"));
        t.Seek(QStringLiteral(">="), 2);
        EXPECT_EQ(t["Nr"].alsLong(), 2);
        EXPECT_EQ(t["Suchname"].alsText(), QStringLiteral("A"));
        t.Seek(QStringLiteral("="), 9);
        EXPECT_TRUE(t.NoMatch());
        // A seek whose row nobody reads makes the next one lean; its row is then read by key.
        t.Seek(QStringLiteral("="), 1);
        t.Seek(QStringLiteral("="), 3);
        EXPECT_EQ(t["Nr"].alsLong(), 3);
        EXPECT_EQ(t["Suchname"].alsText(), QStringLiteral("X"));
        if (f.inTransaktion) ws_.Rollback();
    }

    // Written by another connection after the rows were read: a transaction begun afterwards reads
    // the rows again.
    db_.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'A'"));
    Recordset d = db_.OpenRecordset(sql, Parameter{true});
    {
        Workspace ws2;
        Database b = ws2.OpenDatabase(pfad_);
        b.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'Y' WHERE Nr = 1"));
        b.Close();
    }
    ws_.BeginTrans();
    EXPECT_EQ(d["Suchname"].alsText(), QStringLiteral("Y"));
    ws_.CommitTrans();
}

TEST_F(DaoTest, GebundeneTexteKommenUnveraendertZurueck)
{
    db_.Execute(QStringLiteral("CREATE TABLE Texte (Nr INTEGER, A MEMO TEXT, B MEMO TEXT, C TEXT(20))"));
    QString lang;
    for (int i = 0; i < 30000; ++i) lang += QChar(u'a' + i % 26);
    QString zeichen = QStringLiteral("Grüße € ");
    zeichen += QString::fromUtf8("\xf0\x9f\x98\x80");   // outside the BMP: a surrogate pair
    QString einzeln = QStringLiteral("x");
    einzeln += QChar(0xD800);   // a lone surrogate is written as UTF-8 writes it: '?'
    struct Fall {
        QString a, b, c;
    };
    // Texts of one row beyond the buffer's first block, one longer than a block, and odd characters.
    const Fall faelle[] = {{lang, lang, QStringLiteral("kurz")},
                           {lang + lang + lang, QString(), QStringLiteral("")},
                           {zeichen, zeichen.repeated(100), zeichen}};
    Recordset rs = db_.OpenRecordset(QStringLiteral("Texte"));
    int nr = 0;
    for (const Fall& f : faelle) {
        rs.AddNew();
        rs["Nr"] = ++nr;
        rs["A"] = f.a;
        rs["B"] = f.b.isNull() ? Wert() : Wert(f.b);
        rs["C"] = f.c;
        rs.Update();
        db_.Execute(QStringLiteral("INSERT INTO Texte (Nr, A, B, C) VALUES (?, ?, ?, ?)"),
                    Parameter{nr + 100, f.a, f.b.isNull() ? Wert() : Wert(f.b), f.c});
    }
    db_.Execute(QStringLiteral("INSERT INTO Texte (Nr, A) VALUES (?, ?)"), Parameter{7, einzeln});
    for (int i = 0; i < nr; ++i) {
        for (int n : {i + 1, i + 101}) {
            SCOPED_TRACE(n);
            Recordset z = db_.OpenRecordset(QStringLiteral("SELECT * FROM Texte WHERE Nr = ?"), Parameter{n});
            ASSERT_FALSE(z.Eof());
            EXPECT_EQ(z["A"].alsText(), faelle[i].a);
            EXPECT_EQ(z["B"].istNull(), faelle[i].b.isNull());
            EXPECT_EQ(z["B"].alsText(), faelle[i].b);
            EXPECT_EQ(z["C"].alsText(), faelle[i].c);
        }
    }
    EXPECT_EQ(zeilen(QStringLiteral("SELECT A FROM Texte WHERE Nr = 7")), QStringList{QStringLiteral("x?")});
}
