// The forward-only read: each row straight from the statement, with the same values and value types
// as the recordset's own fields give them, in the recordset's order, with its parameters.
#include "DaoFixture.h"

#include <vector>

namespace {

class Vorwaerts : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        stammdatenAnlegen();
        mitarbeiter(1, QStringLiteral("Meier"), true, "1234.5678", QDate(2024, 3, 25));
        mitarbeiter(2, QStringLiteral("Müller"), false, "0.0001", QDate(1999, 12, 31));
        mitarbeiter(3, QStringLiteral("Öztürk"), true, "-2000");
        // Nr 3 gets a Null entry date and a remark with CR LF inside it, so later tests can check
        // Null dates and line breaks. Nr 1 and 2 keep the remark the helper gives them, which a
        // later test expects to read as Null.
        db_.Execute(QStringLiteral("UPDATE Personal SET Eintritt = Null, Bemerkung = 'a' & Chr(13) & Chr(10) & 'b' WHERE Nr = 3"));
        // Journal rows exist only for Nr 1 and 3, so the inner join in the first test yields two
        // rows.
        journal(1, 2024, 3, "1000", "800.55");
        journal(3, 2024, 4, "99.99", "70");
    }

    // The rows of a cursor walk and of the forward read, value by value with their types.
    static std::vector<std::vector<dao::Wert>> gewandert(dao::Recordset rs)
    {
        // Takes the recordset by value, because the caller passes a clone. Walking it with
        // MoveFirst/MoveNext then leaves the caller's own cursor where it was.
        std::vector<std::vector<dao::Wert>> z;
        // MoveFirst is only reached when there is a row. An empty recordset gives an empty list
        // without moving anything.
        if (rs.RecordCount() == 0) return z;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            z.emplace_back();
            for (int i = 0; i < rs.Fields().Count(); ++i) z.back().push_back(rs.Fields(i).Value());
        }
        return z;
    }
    static std::vector<std::vector<dao::Wert>> vorwaerts(const dao::Recordset& rs)
    {
        std::vector<std::vector<dao::Wert>> z;
        // Besides collecting the values, each column checks that istNull agrees with the Value
        // being Null.
        rs.VorwaertsLesen([&](const dao::VorwaertsZeile& r) {
            z.emplace_back();
            for (int i = 0; i < r.Count(); ++i) {
                EXPECT_EQ(r.istNull(i), r.Value(i).isNull());
                z.back().push_back(r.Value(i));
            }
        });
        return z;
    }
};

TEST_F(Vorwaerts, GibtDieWerteDesRecordsets)
{
    struct Fall {
        const char* name;
        QString quelle;
        dao::Parameter parameter;
        dao::RecordsetTyp typ;
        int zeilen;
    };
    const std::vector<Fall> faelle = {
        {"Tabelle", QStringLiteral("Personal"), {}, dao::dbOpenTable, 3},
        {"Dynaset absteigend", QStringLiteral("SELECT * FROM Personal ORDER BY Nr DESC"), {}, dao::dbOpenDynaset, 3},
        {"Parameter", QStringLiteral("SELECT Nr, Brutto, Eintritt FROM Personal WHERE Brutto > ? AND Suchname <> ? ORDER BY Nr"),
         {QVariant::fromValue(basis::Currency::ausText(QStringLiteral("0"))), QStringLiteral("Meier")}, dao::dbOpenDynaset, 1},
        {"Verknuepfung und Ausdruck",
         QStringLiteral("SELECT Personal.Nr, Personal.Brutto, Lohnjournal.Netto, Personal.Aktiv, [Brutto Gesamt] * 2 AS Doppelt "
                        "FROM Personal INNER JOIN Lohnjournal ON Personal.Nr = Lohnjournal.PersonalNr ORDER BY Personal.Nr"),
         {}, dao::dbOpenDynaset, 2},
        {"Leer", QStringLiteral("SELECT * FROM Personal WHERE Nr = 0"), {}, dao::dbOpenDynaset, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The table case opens by name without parameters. Every other case opens its SQL as a
        // read-only dynaset with the case's parameters.
        dao::Recordset rs = f.typ == dao::dbOpenTable ? db_.OpenRecordset(f.quelle, dao::dbOpenTable)
                                                      : db_.OpenRecordset(f.quelle, f.parameter, dao::dbOpenDynaset, dao::dbReadOnly);
        // The expectation comes from walking a clone. The forward read on rs then starts from a
        // recordset whose cursor the walk never touched.
        const auto erwartet = gewandert(rs.Clone());
        const auto z = vorwaerts(rs);
        ASSERT_EQ(static_cast<int>(z.size()), f.zeilen);
        ASSERT_EQ(z.size(), erwartet.size());
        for (size_t r = 0; r < z.size(); ++r)
            for (size_t i = 0; i < z[r].size(); ++i) {
                // The type ids are compared before the values, so a value that compares equal but
                // comes back with another type still fails.
                EXPECT_EQ(z[r][i].metaType().id(), erwartet[r][i].metaType().id()) << r << "/" << i;
                EXPECT_EQ(z[r][i], erwartet[r][i]) << r << "/" << i;
            }
        // Only SQL texts go through the database's direct forward read; the table case is checked
        // through its recordset alone.
        if (f.typ == dao::dbOpenTable)
            continue;
        // The same text read forward straight from the database, twice (the second from its description).
        for (int lauf = 0; lauf < 2; ++lauf) {
            std::vector<std::vector<dao::Wert>> d;
            db_.VorwaertsLesen(f.quelle, f.parameter, [&](const dao::VorwaertsZeile& r) {
                d.emplace_back();
                for (int i = 0; i < r.Count(); ++i) d.back().push_back(r.Value(i));
            });
            ASSERT_EQ(d.size(), erwartet.size());
            for (size_t r = 0; r < d.size(); ++r)
                for (size_t i = 0; i < d[r].size(); ++i) {
                    EXPECT_EQ(d[r][i].metaType().id(), erwartet[r][i].metaType().id()) << r << "/" << i;
                    EXPECT_EQ(d[r][i], erwartet[r][i]) << r << "/" << i;
                }
        }
    }
}

// A text that would write is refused by the direct forward read before anything runs.
TEST_F(Vorwaerts, DirektNurLesend)
{
    bool gerufen = false;
    // fehlerNummer runs the lambda and yields the number of the error raised. The callback must
    // never run.
    EXPECT_EQ(fehlerNummer([&] {
                  db_.VorwaertsLesen(QStringLiteral("DELETE FROM Personal"), {}, [&](const dao::VorwaertsZeile&) { gerufen = true; });
              }),
              dao::fehler::UngueltigeSql);
    EXPECT_FALSE(gerufen);
    // The count is still 3, which shows the DELETE was not executed.
    EXPECT_EQ(db_.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Personal"), dao::dbOpenDynaset).Fields(0).alsLong(), 3);
}

TEST_F(Vorwaerts, WerteNachSpeicherregeln)
{
    // Column indexes below: 1 is Aktiv, 2 Brutto, 3 Eintritt, 4 Bemerkung; rows 0 to 2 are Nr 1 to
    // 3.
    dao::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Nr, Aktiv, Brutto, Eintritt, Bemerkung FROM Personal ORDER BY Nr"),
                                          dao::dbOpenDynaset, dao::dbReadOnly);
    const auto z = vorwaerts(rs);
    ASSERT_EQ(z.size(), 3u);
    // Currency exact to four decimals, Boolean as bool, dates as dates, Null as Null.
    EXPECT_EQ(z[0][2].value<basis::Currency>(), basis::Currency::ausText(QStringLiteral("1234.5678")));
    EXPECT_EQ(z[1][2].value<basis::Currency>(), basis::Currency::ausText(QStringLiteral("0.0001")));
    EXPECT_EQ(z[0][1], QVariant(true));
    EXPECT_EQ(z[1][1], QVariant(false));
    EXPECT_EQ(z[0][3], QVariant(QDate(2024, 3, 25)));
    EXPECT_TRUE(z[2][3].isNull());
    EXPECT_TRUE(z[0][4].isNull());
    EXPECT_EQ(z[2][4].toString(), QStringLiteral("a\r\nb"));
}

TEST_F(Vorwaerts, ZeigtDenGespeichertenStandUndLaesstDenCursor)
{
    dao::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Nr, Suchname FROM Personal ORDER BY Nr"), dao::dbOpenDynaset);
    // The cursor is moved to the last row and the data changed afterwards. The forward read must
    // show the stored change and leave the cursor on Nr 3.
    rs.MoveLast();
    db_.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'Neu' WHERE Nr = 1"));
    const auto z = vorwaerts(rs);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[0][1].toString(), QStringLiteral("Neu"));
    EXPECT_EQ(rs["Nr"].Value().toInt(), 3);
}

TEST_F(Vorwaerts, FehlerImAufrufWirdWeitergereicht)
{
    dao::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Nr FROM Personal"), dao::dbOpenDynaset);
    int gesehen = 0;
    EXPECT_EQ(fehlerNummer([&] {
                  rs.VorwaertsLesen([&](const dao::VorwaertsZeile&) {
                      // The callback throws on the second row. The error leaves VorwaertsLesen
                      // with its number, and no third row is delivered.
                      if (++gesehen == 2) throw basis::Fehler(57, QStringLiteral("Geräte-E/A-Fehler"));
                  });
              }),
              57);
    EXPECT_EQ(gesehen, 2);
    // The statement is released: the database still writes and closes.
    db_.Execute(QStringLiteral("DELETE FROM Personal WHERE Nr = 2"));
    // After Nr 2 is deleted, a fresh forward read of the same recordset returns two rows, so it
    // reads the current state again.
    EXPECT_EQ(vorwaerts(rs).size(), 2u);
}

} // namespace

namespace {

// The query may carry a condition a user wrote: what the read-only check refuses is not run.
TEST_F(Vorwaerts, NurLesenGeprueft)
{
    const QString zweite = QDir(ordner()).filePath(QStringLiteral("ANDERE.MDB"));
    dao::Database::Erstellen(zweite).Close();
    // A second, empty database is attached under the name x, and the table is created there.
    db_.Attach(zweite, QStringLiteral("x"));
    db_.Execute(QStringLiteral("CREATE TABLE x.Fremd (A INTEGER)"));
    dao::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM x.Fremd"), dao::dbOpenDynaset, dao::dbReadOnly);
    bool gerufen = false;
    // The recordset over the attached table opens, but its forward read is refused with
    // UngueltigeSql before any row reaches the callback.
    EXPECT_EQ(fehlerNummer([&] { rs.VorwaertsLesen([&](const dao::VorwaertsZeile&) { gerufen = true; }); }), dao::fehler::UngueltigeSql);
    EXPECT_FALSE(gerufen);
}

} // namespace
