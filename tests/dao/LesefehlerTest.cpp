// A read that fails raises the database's failure, every time it is tried: no way of opening or
// walking a recordset may give an empty result, a missing row or a "not found" instead, and a
// failed attempt may leave nothing behind that a later read takes for an empty table.
#include "DaoFixture.h"
#include "plattform/dao/Intern.h"

#include <sqlite3.h>

#include <functional>
#include <optional>

using namespace dao;

namespace {

class Lesefehler : public DaoTest {
protected:
    void SetUp() override
    {
        // The lock of another connection is waited for briefly only.
        detail::wartezeitMs = 50;
        DaoTest::SetUp();
        stammdatenAnlegen(false);
        mitarbeiter(1, QStringLiteral("Meier"), true, "1000");
        mitarbeiter(2, QStringLiteral("Müller"), false, "2000");
        mitarbeiter(3, QStringLiteral("Öztürk"), true, "3000");
    }
    void TearDown() override
    {
        if (fremd_) {
            sqlite3_exec(fremd_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(fremd_);
        }
        DaoTest::TearDown();
        detail::wartezeitMs = 3000;
    }

    // A second connection to the file, as another program would hold it.
    sqlite3* fremd()
    {
        if (!fremd_) sqlite3_open_v2(QFile::encodeName(pfad_).constData(), &fremd_, SQLITE_OPEN_READWRITE, nullptr);
        return fremd_;
    }

    sqlite3* fremd_ = nullptr;
};

long zeilenZaehlen(Recordset& rs)
{
    long n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        (void)rs["Suchname"].Value();
        ++n;
    }
    return n;
}

// The ways of reading Personal. Each gets the chance to open what it needs before the failure
// (vorher) and reads after it; it returns the rows it saw. zwischen runs after the first read and
// before the failure.
struct Weg {
    const char* name;
    std::function<std::function<long()>(Database&)> vorher;
    std::function<void(Database&)> zwischen = {};
};

const QString mitParameter = QStringLiteral("SELECT * FROM Personal WHERE Nr >= ? ORDER BY Nr");

std::function<long()> oeffnen(Database& db, RecordsetTyp typ)
{
    return [&db, typ] {
        Recordset rs = db.OpenRecordset(mitParameter, Parameter{0}, typ, typ == dbOpenDynaset ? Option{} : dbReadOnly);
        return zeilenZaehlen(rs);
    };
}

const std::vector<Weg>& wege()
{
    static const std::vector<Weg> w = {
        {"Tabelle", [](Database& db) {
             return std::function<long()>([&db] {
                 Recordset rs = db.OpenRecordset(QStringLiteral("Personal"), dbOpenTable);
                 return zeilenZaehlen(rs);
             });
         }},
        {"Dynaset mit Parameter", [](Database& db) { return oeffnen(db, dbOpenDynaset); }},
        {"Snapshot mit Parameter", [](Database& db) { return oeffnen(db, dbOpenSnapshot); }},
        {"Nur vorwaerts", [](Database& db) { return oeffnen(db, dbOpenForwardOnly); }},
        {"Snapshot mit Unterabfrage und Funktion", [](Database& db) {
             return std::function<long()>([&db] {
                 Recordset rs = db.OpenRecordset(
                     QStringLiteral("SELECT Personal.*, (SELECT Count(*) FROM Personal AS p WHERE p.Nr <= Personal.Nr) AS Rang "
                                    "FROM Personal WHERE Year(Eintritt) = ?"),
                     Parameter{2020}, dbOpenSnapshot, dbReadOnly);
                 return zeilenZaehlen(rs);
             });
         }},
        {"Nur lesende Bedingung", [](Database& db) {
             return std::function<long()>([&db] {
                 Recordset rs = db.OpenRecordsetNurLesen(mitParameter, Parameter{0});
                 return zeilenZaehlen(rs);
             });
         }},
        {"Vorwaerts lesen", [](Database& db) {
             return std::function<long()>([&db] {
                 long n = 0;
                 db.VorwaertsLesen(mitParameter, Parameter{0}, [&n](const VorwaertsZeile&) { ++n; });
                 return n;
             });
         }},
        {"Requery eines offenen Dynasets", [](Database& db) {
             auto rs = std::make_shared<Recordset>(db.OpenRecordset(mitParameter, Parameter{0}, dbOpenDynaset));
             return std::function<long()>([rs] {
                 rs->Requery();
                 return zeilenZaehlen(*rs);
             });
         }},
        {"Lesen nach gescheitertem Requery", [](Database& db) {
             auto rs = std::make_shared<Recordset>(db.OpenRecordset(mitParameter, Parameter{0}, dbOpenDynaset));
             return std::function<long()>([rs] {
                 try {
                     rs->Requery();
                 } catch (const basis::Fehler&) {
                     // A caller that goes on reading learns the failure again.
                     rs->MoveFirst();
                 }
                 return zeilenZaehlen(*rs);
             });
         }},
        {"Requery einer offenen Tabelle", [](Database& db) {
             auto rs = std::make_shared<Recordset>(db.OpenRecordset(QStringLiteral("Personal"), dbOpenTable));
             return std::function<long()>([rs] {
                 rs->Requery();
                 return zeilenZaehlen(*rs);
             });
         }},
        {"Offene Tabelle nach eigenem Schreiben", [](Database& db) {
             auto rs = std::make_shared<Recordset>(db.OpenRecordset(QStringLiteral("Personal"), dbOpenTable));
             return std::function<long()>([rs] {
                 rs->MoveFirst();
                 return zeilenZaehlen(*rs);
             });
         },
         [](Database& db) { db.Execute(QStringLiteral("UPDATE Personal SET Name = 'x' WHERE Nr = 2")); }},
        {"Seek in offener Tabelle", [](Database& db) {
             auto rs = std::make_shared<Recordset>(db.OpenRecordset(QStringLiteral("Personal"), dbOpenTable));
             rs->SetIndex(QStringLiteral("PrimaryKey"));
             return std::function<long()>([rs] {
                 rs->Seek(QStringLiteral("="), 2);
                 return rs->NoMatch() ? 0L : 1L;
             });
         }},
        {"FindFirst in offenem Dynaset", [](Database& db) {
             auto rs = std::make_shared<Recordset>(db.OpenRecordset(mitParameter, Parameter{0}, dbOpenDynaset));
             return std::function<long()>([rs] {
                 rs->FindFirst(QStringLiteral("Suchname = 'Müller'"));
                 return rs->NoMatch() ? 0L : 1L;
             });
         }},
    };
    return w;
}

// What makes the table unreadable (an) and readable again (ab).
struct Stoerung {
    const char* name;
    long nummer;
    std::function<void(Database&, sqlite3*)> an, ab;
};

} // namespace

TEST_F(Lesefehler, JederLesewegMeldetDenFehlerBeiJedemVersuch)
{
    const auto fremdAusfuehren = [](sqlite3* f, const char* sql) {
        ASSERT_EQ(sqlite3_exec(f, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(f);
    };
    const std::vector<Stoerung> stoerungen = {
        {"gesperrt", fehler::DatensatzGesperrt,
         [&](Database&, sqlite3* f) { fremdAusfuehren(f, "BEGIN EXCLUSIVE"); },
         [&](Database&, sqlite3* f) { fremdAusfuehren(f, "ROLLBACK"); }},
        {"umbenannt", fehler::TabelleNichtGefunden,
         [](Database& db, sqlite3*) { db.Execute(QStringLiteral("ALTER TABLE Personal RENAME TO Weg")); },
         [](Database& db, sqlite3*) { db.Execute(QStringLiteral("ALTER TABLE Weg RENAME TO Personal")); }},
        {"von anderer Verbindung umbenannt", fehler::TabelleNichtGefunden,
         [&](Database&, sqlite3* f) { fremdAusfuehren(f, "ALTER TABLE Personal RENAME TO Weg"); },
         [&](Database&, sqlite3* f) { fremdAusfuehren(f, "ALTER TABLE Weg RENAME TO Personal"); }},
    };
    for (const Stoerung& s : stoerungen) {
        for (const Weg& w : wege()) {
            SCOPED_TRACE(std::string(s.name) + " / " + w.name);
            std::function<long()> lesen;
            {
                lesen = w.vorher(db_);
                // Read once as it works, so that every cache the layer keeps is filled.
                ASSERT_GT(lesen(), 0);
                if (w.zwischen) w.zwischen(db_);
            }
            s.an(db_, fremd());
            for (int versuch = 1; versuch <= 2; ++versuch) {
                SCOPED_TRACE(versuch);
                std::optional<long> zeilen;
                long nummer = 0;
                try {
                    zeilen = lesen();
                } catch (const basis::Fehler& f) {
                    nummer = f.nummer();
                }
                EXPECT_EQ(nummer, s.nummer) << "Zeilen: " << zeilen.value_or(-1);
            }
            s.ab(db_, fremd());
            // Afterwards the same way reads all again.
            EXPECT_GT(lesen(), 0);
        }
    }
}

// A table of an attached file that cannot be read is no missing table.
TEST_F(Lesefehler, GesperrteAngehaengteDateiIstKeineFehlendeTabelle)
{
    const QString kopie = QDir(ordner()).filePath(QStringLiteral("kopie.mdb"));
    db_.CompactInto(kopie);
    db_.Attach(kopie, QStringLiteral("ext"));
    sqlite3* f = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(kopie).constData(), &f, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(f, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int versuch = 1; versuch <= 2; ++versuch) {
        SCOPED_TRACE(versuch);
        EXPECT_EQ(fehlerNummer([&] { db_.OpenRecordset(QStringLiteral("ext.Personal"), dbOpenTable); }), fehler::DatensatzGesperrt);
        EXPECT_EQ(fehlerNummer([&] { db_.OpenRecordset(QStringLiteral("ext.Personal"), dbOpenDynaset); }), fehler::DatensatzGesperrt);
    }
    sqlite3_exec(f, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(f);
    Recordset rs = db_.OpenRecordset(QStringLiteral("ext.Personal"), dbOpenTable);
    EXPECT_EQ(zeilenZaehlen(rs), 3);
    // A file that is not attached names the table as missing.
    EXPECT_EQ(fehlerNummer([&] { db_.OpenRecordset(QStringLiteral("nichtda.Personal"), dbOpenTable); }), fehler::TabelleNichtGefunden);
}
