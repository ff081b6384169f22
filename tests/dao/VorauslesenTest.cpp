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
