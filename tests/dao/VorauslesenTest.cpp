// Rows read ahead in blocks: a cursor that walks back and forth, edits on its way, or shares its rows
// with a clone always reads each row's current values.
#include "DaoFixture.h"

using namespace dao;

TEST_F(DaoTest, VorausGeleseneZeilenBeimHinUndHerUndAendern)
{
    stammdatenAnlegen(false);
    constexpr int n = 80;   // more rows than one block
    ws_.BeginTrans();
    for (int i = 1; i <= n; ++i) mitarbeiter(i, QStringLiteral("M%1").arg(i), true, "1");
    ws_.CommitTrans();

    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Nr, Suchname FROM Personal ORDER BY Nr DESC"));
    Recordset klon = rs.Clone();
    auto name = [](int nr) { return QStringLiteral("M%1").arg(nr); };
    // Forward with the clone one row behind, then back.
    klon.MoveFirst();
    for (int i = 0; !rs.Eof(); rs.MoveNext(), ++i) {
        ASSERT_EQ(rs["Suchname"].alsText(), name(n - i));
        if (i > 0) {
            EXPECT_EQ(klon["Suchname"].alsText(), name(n - i + 1));
            klon.MoveNext();
        }
    }
    int nr = 1;
    for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious(), ++nr) ASSERT_EQ(rs["Nr"].alsLong(), nr);

    // Every third row edited on the way forward; the rows between keep their values.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const long nr = rs["Nr"].alsLong();
        if (nr % 3 == 0) {
            rs.Edit();
            EXPECT_EQ(rs["Suchname"].alsText(), name(nr));
            rs["Suchname"] = name(nr) + QStringLiteral("x");
            rs.Update();
        }
    }
    QStringList erwartet, gelesen;
    for (int i = n; i >= 1; --i) erwartet << name(i) + (i % 3 == 0 ? QStringLiteral("x") : QString());
    for (klon.MoveFirst(); !klon.Eof(); klon.MoveNext()) gelesen << klon["Suchname"].alsText();
    EXPECT_EQ(gelesen, erwartet);
}

// Inside a transaction Edit keeps the row it read unless something was written since: a write through
// the connection or through another cursor must reach the edit, and Update must not bring back the
// old value of a field it did not change.
TEST_F(DaoTest, EditInDerTransaktionSiehtWasSeitherGeschriebenWurde)
{
    stammdatenAnlegen(false);
    mitarbeiter(1, QStringLiteral("Alt"), true, "1");
    struct Fall {
        const char* name;
        std::function<void(Recordset&)> schreiben;
        QString erwartet;
    };
    const std::vector<Fall> faelle = {
        {"nichts geschrieben", [](Recordset&) {}, QStringLiteral("Alt")},
        {"Execute", [this](Recordset&) { db_.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'Neu' WHERE Nr = 1")); },
         QStringLiteral("Neu")},
        {"anderer Cursor",
         [](Recordset& rs) {
             Recordset klon = rs.Clone();
             klon.MoveFirst();
             klon.Edit();
             klon["Suchname"] = QStringLiteral("Klon");
             klon.Update();
         },
         QStringLiteral("Klon")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        db_.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'Alt', Bemerkung = NULL WHERE Nr = 1"));
        ws_.BeginTrans();
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Nr, Suchname, Bemerkung FROM Personal WHERE Nr = 1"));
        ASSERT_EQ(rs["Suchname"].alsText(), QStringLiteral("Alt"));
        f.schreiben(rs);
        rs.Edit();
        EXPECT_EQ(rs["Suchname"].alsText(), f.erwartet);
        rs["Bemerkung"] = QStringLiteral("V");
        rs.Update();
        ws_.CommitTrans();
        Recordset pruefen = db_.OpenRecordset(QStringLiteral("SELECT Suchname, Bemerkung FROM Personal WHERE Nr = 1"));
        EXPECT_EQ(pruefen["Suchname"].alsText(), f.erwartet);
        EXPECT_EQ(pruefen["Bemerkung"].alsText(), QStringLiteral("V"));
    }
}
