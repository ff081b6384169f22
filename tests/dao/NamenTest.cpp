// Names in SQL text: a table or field name is bracketed, so one that could end the brackets (']')
// or carries a control character is refused, whether it is being created or comes from a file.
#include "DaoFixture.h"

#include <sqlite3.h>

namespace {

long fehlerNummer(const std::function<void()>& f)
{
    try {
        f();
    } catch (const basis::Fehler& e) {
        return e.nummer();
    }
    return 0;
}

TEST_F(DaoTest, NamenMitKlammerOderSteuerzeichenWerdenNichtAngelegt)
{
    stammdatenAnlegen(false);
    for (const QString& name : {QStringLiteral("a]b"), QStringLiteral("a\nb"), QStringLiteral("a\x01"), QStringLiteral("x\x7f")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fehlerNummer([&] {
                      dao::TableDef t = db_.CreateTableDef(name);
                      t.Fields().Append(feld(t, QStringLiteral("Nr"), dao::dbLong));
                      db_.TableDefs().Append(t);
                  }),
                  3125);
        EXPECT_EQ(fehlerNummer([&] {
                      dao::TableDef p = db_.TableDefs()[QStringLiteral("Personal")];
                      p.Fields().Append(feld(p, name, dao::dbLong));
                  }),
                  3125);
        EXPECT_EQ(fehlerNummer([&] { db_.TableDefs()[QStringLiteral("Personal")].Fields()[QStringLiteral("Name")].SetName(name); }),
                  3125);
        EXPECT_FALSE(db_.TableDefs().enthaelt(name));
        EXPECT_FALSE(db_.TableDefs()[QStringLiteral("Personal")].Fields().enthaelt(name));
    }
    EXPECT_TRUE(db_.TableDefs()[QStringLiteral("Personal")].Fields().enthaelt(QStringLiteral("Name")));
}

// A crafted file: a field whose name closes the brackets and appends a statement. Dropping the
// field must neither run that statement nor drop the harmless field it starts with.
TEST_F(DaoTest, EinGefaelschterFeldnameFuehrtKeineAnweisungAus)
{
    stammdatenAnlegen(false);
    db_.Close();
    sqlite3* roh = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(pfad_).constData(), &roh), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(roh, "CREATE TABLE t (y TEXT, \"y]; DROP TABLE Personal; --\" TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(roh);

    db_ = ws_.OpenDatabase(pfad_);
    const QString boese = QStringLiteral("y]; DROP TABLE Personal; --");
    EXPECT_EQ(fehlerNummer([&] { db_.TableDefs()[QStringLiteral("t")].Fields().Delete(boese); }), 3125);
    EXPECT_TRUE(db_.TableDefs().enthaelt(QStringLiteral("Personal")));
    EXPECT_EQ(fehlerNummer([&] { db_.TableDefs()[QStringLiteral("t")].Fields().Delete(QStringLiteral("y")); }), 0);
    EXPECT_TRUE(db_.TableDefs().enthaelt(QStringLiteral("Personal")));
}

} // namespace
