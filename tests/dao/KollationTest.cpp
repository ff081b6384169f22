// The collation's version in the file: an index built under another order of "JET" is rebuilt when
// the file is opened, and the file then records our version.
#include "DaoFixture.h"
#include "plattform/dao/Kollation.h"

#include <sqlite3.h>

namespace {

int umgekehrt(void*, int na, const void* a, int nb, const void* b) { return -dao::detail::jetKollation(nullptr, na, a, nb, b); }

int userVersion(const QString& pfad)
{
    sqlite3* roh = nullptr;
    int v = -1;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &roh, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(roh, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(roh);
    return v;
}

TEST_F(DaoTest, EinAndersSortierterIndexWirdBeimOeffnenNeuAufgebaut)
{
    stammdatenAnlegen(false);
    db_.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname) VALUES (1, 'Berta'), (2, 'anton'), (3, 'Ärger'), "
                               "(4, 'Zora'), (5, 'cäsar'), (6, 'Dora'), (7, 'emil')"),
                dao::dbFailOnError);
    db_.Close();
    EXPECT_EQ(userVersion(pfad_), dao::detail::kollationsVersion());

    // The same file indexed under another order, as an older Unicode table could have left it.
    sqlite3* roh = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(pfad_).constData(), &roh), SQLITE_OK);
    sqlite3_create_collation(roh, "JET", SQLITE_UTF8, nullptr, &umgekehrt);
    ASSERT_EQ(sqlite3_exec(roh, "CREATE INDEX such ON Personal (Suchname); PRAGMA user_version = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(roh);

    db_ = ws_.OpenDatabase(pfad_);
    EXPECT_EQ(db_.IntegrityCheck(), QStringList());
    dao::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Nr FROM Personal WHERE Suchname = 'ÄRGER'"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Nr"].alsLong(), 3);
    rs.Close();
    db_.Close();
    EXPECT_EQ(userVersion(pfad_), dao::detail::kollationsVersion());
    db_ = ws_.OpenDatabase(pfad_);
}

} // namespace
