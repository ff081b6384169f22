// Schema objects, the storage rules of every type, transactions and files.
#include "DaoFixture.h"
#include "plattform/dao/Intern.h"

#include <QFileInfo>
#include <sys/wait.h>
#include <unistd.h>

using namespace dao;

// Creates one field of each type and writes a value for each, with Byte 200, Integer -32768 and
// Long 2147483647 at or near the edges of their ranges. It then closes and reopens the file so
// every value is read from disk, and checks each field's type, reported size and value.
TEST_F(DaoTest, JederTypKommtUnveraendertZurueckUndWirdNachDenRegelnGespeichert)
{
    TableDef t = db_.CreateTableDef(QStringLiteral("Typen"));
    // Pairs the size passed to CreateField with the size Field::Size must report after reopening.
    // Only Text is given a size; the fixed-width types report their width, while Memo and
    // LongBinary report 0.
    struct F { const char* name; Typ typ; long groesse; long erwarteteGroesse; };
    const F felder[] = {{"B", dbBoolean, 0, 1}, {"By", dbByte, 0, 1}, {"I", dbInteger, 0, 2}, {"L", dbLong, 0, 4},
                        {"C", dbCurrency, 0, 8}, {"S", dbSingle, 0, 4}, {"D", dbDouble, 0, 8}, {"Dt", dbDate, 0, 8},
                        {"T", dbText, 10, 10}, {"M", dbMemo, 0, 0}, {"Bin", dbLongBinary, 0, 0}};
    // Fields go into the unsaved TableDef only; the table reaches the file with the
    // TableDefs().Append that follows.
    for (const F& f : felder) t.Fields().Append(t.CreateField(QString::fromLatin1(f.name), f.typ, f.groesse));
    db_.TableDefs().Append(t);

    Recordset rs = db_.OpenRecordset(QStringLiteral("Typen"));
    rs.AddNew();
    rs["B"] = true;
    rs["By"] = 200;
    rs["I"] = -32768;
    rs["L"] = 2147483647;
    // ausRoh takes the scaled integer with four implied decimals, and the check after reopening
    // compares that integer directly, so no rounding through double takes part.
    rs["C"] = basis::Currency::ausRoh(-12345678901234);   // -1234567890.1234
    // 0.1f is not exact in binary; the checks below require it back as a Float metatype equal to
    // the same float, so storage must not turn it into a different double.
    rs["S"] = 0.1f;
    rs["D"] = 1.0 / 3.0;
    rs["Dt"] = QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10));
    rs["T"] = QStringLiteral("007");
    // 5000 non-ASCII characters test text longer than any Text field; the check below counts
    // characters, not bytes.
    rs["M"] = QString(5000, QChar(0xE4));
    // The explicit length 3 is needed because the literal starts with a zero byte, which would
    // otherwise end the array at once.
    rs["Bin"] = QByteArray("\x00\x01\xff", 3);
    rs.Update();
    rs.Close();
    // Closing and reopening at pfad_ makes the reads below go through a fresh connection rather
    // than values held by this recordset.
    db_.Close();

    db_ = ws_.OpenDatabase(pfad_);
    rs = db_.OpenRecordset(QStringLiteral("Typen"));
    for (const F& f : felder) {
        // The streamed field name is appended to a failure message, so a failing loop pass names
        // its field.
        EXPECT_EQ(rs[f.name].Type(), f.typ) << f.name;
        EXPECT_EQ(rs[f.name].Size(), f.erwarteteGroesse) << f.name;
    }
    EXPECT_EQ(rs["B"].Value(), QVariant(true));
    // True reads back as -1 through alsLong, the same integer the stored-form query below finds in
    // the file.
    EXPECT_EQ(rs["B"].alsLong(), -1);
    EXPECT_EQ(rs["By"].alsLong(), 200);
    EXPECT_EQ(rs["I"].alsLong(), -32768);
    EXPECT_EQ(rs["L"].alsLong(), 2147483647);
    EXPECT_EQ(rs["C"].alsCurrency().roh(), -12345678901234);
    EXPECT_EQ(rs["S"].Value().typeId(), QMetaType::Float);
    EXPECT_EQ(rs["S"].Value().toFloat(), 0.1f);
    EXPECT_EQ(rs["D"].alsDouble(), 1.0 / 3.0);
    EXPECT_EQ(rs["Dt"].alsDatumZeit(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_EQ(rs["T"].Value(), QVariant(QStringLiteral("007")));
    EXPECT_EQ(rs["M"].alsText().size(), 5000);
    EXPECT_EQ(rs["Bin"].Value().toByteArray(), QByteArray("\x00\x01\xff", 3));

    // Stored forms: Boolean -1, dates as ISO text, text stays text.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT typeof(B) & ':' & CStr(B), typeof(Dt), Dt & '', typeof(T) FROM Typen")),
              QStringList{QStringLiteral("integer:-1|text|2024-02-29 13:45:10|text")});
    // A date without time is stored without it, so literals find it.
    rs.Edit();
    // Assigning a QDate rather than a QDateTime stores the date with no time part.
    rs["Dt"] = QDate(2024, 3, 1);
    rs.Update();
    // The # literal is read as month-day-year and matches only because no time part was stored;
    // True compares equal to the -1 stored in B.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Count(*) FROM Typen WHERE Dt = #03-01-2024# AND B = True")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(rs["Dt"].Value(), QVariant(QDate(2024, 3, 1)));
}

// Assignments convert at once: the string "12" becomes a number, and 1234.56789 becomes Currency
// at four decimals (1234.56789 × 10000 = 12345678.9, giving raw 12345679). -1 becomes true, and
// "31.12.2023" parses as a day.month.year date. Unconvertible text, values out of range and
// unknown field names throw at assignment, while length and zero-length rules are checked only at
// Update.
TEST_F(DaoTest, ZuweisungenWandelnWieJetUndLehnenUnpassendesAb)
{
    stammdatenAnlegen(false);
    Recordset rs = db_.OpenRecordset(QStringLiteral("Personal"));
    rs.AddNew();
    rs["Nr"] = QStringLiteral("12");
    rs["Brutto"] = 1234.56789;   // CCur rounds half to even at four decimals
    rs["Aktiv"] = -1;
    rs["Eintritt"] = QStringLiteral("31.12.2023");
    EXPECT_EQ(rs["Nr"].Value(), QVariant(12));
    EXPECT_EQ(rs["Brutto"].alsCurrency().roh(), 12345679);
    EXPECT_EQ(rs["Aktiv"].Value(), QVariant(true));
    EXPECT_EQ(rs["Eintritt"].Value(), QVariant(QDate(2023, 12, 31)));
    EXPECT_EQ(fehlerNummer([&] { rs["Eintritt"] = QStringLiteral("kein Datum"); }), fehler::Typkonvertierung);
    EXPECT_EQ(fehlerNummer([&] { rs["Nr"] = QStringLiteral("x"); }), fehler::Typkonvertierung);
    // 3.0e10 is numeric, so the error is an overflow rather than a conversion failure.
    EXPECT_EQ(fehlerNummer([&] { rs["Nr"] = 3.0e10; }), basis::fehlernr::Ueberlauf);
    EXPECT_EQ(fehlerNummer([&] { rs["Gibtsnicht"] = 1; }), fehler::ElementNichtGefunden);

    // Too long for TEXT(20): refused on Update, nothing stored.
    rs["Suchname"] = QString(21, QLatin1Char('x'));
    // The refused Update leaves the record in add mode, so the assignments that follow still apply
    // and the next Update stores the row.
    EXPECT_EQ(fehlerNummer([&] { rs.Update(); }), fehler::FeldZuKlein);
    rs["Suchname"] = QString(20, QLatin1Char('x'));
    // Suchname was created without AllowZeroLength, Name with it.
    rs["Name"] = QString();
    rs.Update();
    // A second recordset sees exactly one row, so the refused Update above stored nothing.
    EXPECT_EQ(db_.OpenRecordset(QStringLiteral("Personal")).RecordCount(), 1);
    // MoveFirst moves back onto the stored row after the add, so Edit works on that row.
    rs.MoveFirst();
    rs.Edit();
    rs["Suchname"] = QString();
    // An empty string in a field without AllowZeroLength is refused at Update, although the same
    // assignment to Name was accepted.
    EXPECT_EQ(fehlerNummer([&] { rs.Update(); }), fehler::LeerNichtErlaubt);
    // CancelUpdate ends the edit, so a later assignment without Edit fails with UpdateOhneEdit.
    rs.CancelUpdate();
    EXPECT_EQ(fehlerNummer([&] { rs["Suchname"] = QStringLiteral("a"); }), fehler::UpdateOhneEdit);
}

// Goes through the schema steps an upgrade uses: lookup that ignores case, adding fields with
// properties, replacing a field through a temporary copy, protecting key fields, flagging system
// tables, and undoing a table append that fails.
TEST_F(DaoTest, SchemaWieDasUpgradeEsBraucht)
{
    stammdatenAnlegen();
    TableDefs tds = db_.TableDefs();
    // Names compare case-insensitively, umlauts included.
    TableDef neu = db_.CreateTableDef(QStringLiteral("KKBeitragssätze"));
    neu.Fields().Append(neu.CreateField(QStringLiteral("Währung"), dbText, 3));
    tds.Append(neu);
    // Looking up in upper case, with Ä for ä, still finds the table and returns its name as
    // created.
    TableDef k = tds[QStringLiteral("KKBEITRAGSSÄTZE")];
    EXPECT_EQ(k.Name(), QStringLiteral("KKBeitragssätze"));
    EXPECT_EQ(k.Fields()[QStringLiteral("WÄHRUNG")].Name(), QStringLiteral("Währung"));
    // (void) drops the result; only the exception from the failed lookup is tested.
    EXPECT_EQ(fehlerNummer([&] { (void)tds[QStringLiteral("Fehlt")]; }), fehler::ElementNichtGefunden);
    EXPECT_EQ(fehlerNummer([&] { (void)k.Fields()[QStringLiteral("Fehlt")].Name(); }), fehler::ElementNichtGefunden);

    // Forms of creating a field on an existing table.
    TableDef p = tds[QStringLiteral("Personal")];
    Field b = p.CreateField(QStringLiteral("Zusatz"), dbText, 40);
    // AllowZeroLength is set here before Append; further below it is also changed on a field
    // already in the table.
    b.SetAllowZeroLength(true);
    p.Fields().Append(b);
    Field c = p.CreateField(QStringLiteral("Stufe"), dbInteger);
    c.SetDefaultValue(QStringLiteral("0"));
    p.Fields().Append(c);
    // The duplicate check ignores case, so "stufe" clashes with "Stufe" even though the type
    // differs.
    EXPECT_EQ(fehlerNummer([&] { p.Fields().Append(p.CreateField(QStringLiteral("stufe"), dbLong)); }), fehler::FeldExistiert);
    // The TableDef is fetched again so the checks read the properties back from the database, not
    // from the objects that created them.
    p = db_.TableDefs()[QStringLiteral("Personal")];
    EXPECT_TRUE(p.Fields()[QStringLiteral("Zusatz")].AllowZeroLength());
    EXPECT_FALSE(p.Fields()[QStringLiteral("Suchname")].AllowZeroLength());
    p.Fields()[QStringLiteral("Suchname")].SetAllowZeroLength(true);
    // Reading through a fresh TableDefs lookup shows that SetAllowZeroLength on an appended field
    // takes effect in the database at once.
    EXPECT_TRUE(db_.TableDefs()[QStringLiteral("Personal")].Fields()[QStringLiteral("Suchname")].AllowZeroLength());

    // Converting through a temporary field: create, copy, delete, rename.
    mitarbeiter(1, QStringLiteral("A"), true, "1");
    p.Fields().Append(p.CreateField(QStringLiteral("BemerkungTmp"), dbText, 50));
    // The copy must happen before the delete; once Bemerkung is deleted its values are gone.
    db_.Execute(QStringLiteral("UPDATE Personal SET BemerkungTmp = 'alt'"));
    p.Fields().Delete(QStringLiteral("Bemerkung"));
    p.Fields()[QStringLiteral("BemerkungTmp")].SetName(QStringLiteral("Bemerkung"));
    // Refresh re-reads the field collection after the rename, so the lookups below find Bemerkung
    // and no longer find BemerkungTmp.
    p.Fields().Refresh();
    EXPECT_EQ(p.Fields()[QStringLiteral("Bemerkung")].Type(), dbText);
    EXPECT_EQ(p.Fields()[QStringLiteral("Bemerkung")].Size(), 50);
    EXPECT_FALSE(p.Fields().enthaelt(QStringLiteral("BemerkungTmp")));
    // Stufe is expected to read 0, the DefaultValue set when the field was created.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Bemerkung, Stufe FROM Personal")), QStringList{QStringLiteral("alt|0")});
    // A key field cannot be deleted.
    EXPECT_EQ(fehlerNummer([&] { p.Fields().Delete(QStringLiteral("Nr")); }), fehler::FeldImIndex);

    // Both tables have a "PrimaryKey"; the names stay apart.
    EXPECT_TRUE(db_.TableDefs()[QStringLiteral("Personal")].Indexes()[QStringLiteral("PrimaryKey")].Primary());
    // Both tables have an index named PrimaryKey, and each table's Indexes collection returns its
    // own; this one spans three fields.
    Index pk = db_.TableDefs()[QStringLiteral("Lohnjournal")].Indexes()[QStringLiteral("PrimaryKey")];
    EXPECT_TRUE(pk.Primary());
    EXPECT_EQ(pk.Fields().Count(), 3);

    // Catalogue tables are system objects, user tables updatable.
    int system = 0;
    // Count is read anew on each pass; the loop also counts system tables, so the check after it
    // proves the catalogue tables are listed.
    for (int i = 0; i < db_.TableDefs().Count(); ++i) {
        TableDef t = db_.TableDefs()[i];
        // Attributes is a bit set, hence the mask with dbSystemObject.
        if (t.Attributes() & dbSystemObject) {
            ++system;
            EXPECT_TRUE(t.Name().startsWith(QLatin1String("MSys")));
        } else {
            EXPECT_TRUE(t.Updatable());
        }
    }
    EXPECT_GT(system, 0);

    // An auto-increment field is reported with its attribute.
    EXPECT_TRUE(db_.TableDefs()[QStringLiteral("Lohnjournal")].Fields()[QStringLiteral("LfdNr")].Attributes() & dbAutoIncrField);
    // A new table that cannot be appended leaves nothing behind.
    TableDef kaputt = db_.CreateTableDef(QStringLiteral("Kaputt"));
    kaputt.Fields().Append(kaputt.CreateField(QStringLiteral("A"), dbLong));
    // The primary key names a field the table lacks, so the Append below must fail.
    primaerschluessel(kaputt, {QStringLiteral("Fehlt")});
    EXPECT_NE(fehlerNummer([&] { db_.TableDefs().Append(kaputt); }), 0);
    // No table named Kaputt remains after the failed Append, so creating the table and its key is
    // undone as a whole.
    EXPECT_FALSE(db_.TableDefs().enthaelt(QStringLiteral("Kaputt")));
}

// The SQL of a query is checked when the query is created, and names are unique regardless of
// case. A name containing a quote is stored intact, and the query type follows from the SQL.
TEST_F(DaoTest, AbfragenWerdenNurMitGueltigerSqlGespeichert)
{
    stammdatenAnlegen(false);
    db_.CreateQueryDef(QStringLiteral("Aktive"), QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True"));
    // The misspelled keywords fail with SyntaxAusdruck and no query is stored, as the count of 2
    // below confirms.
    EXPECT_EQ(fehlerNummer([&] { db_.CreateQueryDef(QStringLiteral("Falsch"), QStringLiteral("SELEKT * FORM Personal")); }),
              fehler::SyntaxAusdruck);
    EXPECT_EQ(fehlerNummer([&] { db_.CreateQueryDef(QStringLiteral("aktive"), QStringLiteral("SELECT 1")); }), fehler::ObjektExistiert);
    // A name with a quote goes in as a parameter, not into the SQL.
    db_.CreateQueryDef(QStringLiteral("O'Brien"), QStringLiteral("DELETE * FROM Personal WHERE Nr = 0"));
    // ASSERT ends the test on a wrong count, because the lookups and the delete loop below depend
    // on it.
    ASSERT_EQ(db_.QueryDefs().Count(), 2);
    // The type comes from the statement: a DELETE gives dbQDelete.
    EXPECT_EQ(db_.QueryDefs()[QStringLiteral("O'Brien")].Type(), dbQDelete);
    EXPECT_EQ(db_.QueryDefs()[QStringLiteral("AKTIVE")].SQL(), QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True"));
    mitarbeiter(1, QStringLiteral("A"), true, "1");
    mitarbeiter(2, QStringLiteral("B"), false, "1");
    // Opening a recordset by query name runs the stored SQL; of the two employees only the active
    // one qualifies.
    EXPECT_EQ(db_.OpenRecordset(QStringLiteral("Aktive")).RecordCount(), 1);
    while (db_.QueryDefs().Count() > 0) db_.QueryDefs().Delete(db_.QueryDefs()[0].Name());
    EXPECT_EQ(db_.QueryDefs().Count(), 0);
}

// The outer BeginTrans starts a transaction and the nested one acts as a savepoint. Rolling back
// the inner level keeps the outer writes; rolling back the outer level undoes Execute, Recordset
// edits and journal rows alike, and the open recordset stays usable.
TEST_F(DaoTest, EinRollbackNimmtExecuteUndRecordsetAenderungZurueck)
{
    stammdatenAnlegen();
    mitarbeiter(1, QStringLiteral("Alt"), true, "100");
    Recordset rs = db_.OpenRecordset(QStringLiteral("Personal"));
    // Seek needs an index set on the recordset; PrimaryKey is used so Seek can look up by Nr.
    rs.SetIndex(QStringLiteral("PrimaryKey"));

    ws_.BeginTrans();
    db_.Execute(QStringLiteral("UPDATE Personal SET Brutto = 999"), dbFailOnError);
    rs.Seek(QStringLiteral("="), 1);
    rs.Edit();
    rs["Suchname"] = QStringLiteral("Neu");
    rs.Update();
    journal(1, 2024, 1, "10", "5");
    // Reads see their own writes inside the transaction.
    EXPECT_EQ(rs["Suchname"].alsText(), QStringLiteral("Neu"));
    // Rolling back this level undoes only the DELETE, so the journal row written in the outer
    // level is still counted.
    ws_.BeginTrans();   // nested: a savepoint
    db_.Execute(QStringLiteral("DELETE * FROM Lohnjournal"));
    ws_.Rollback();
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Count(*) FROM Lohnjournal")), QStringList{QStringLiteral("1")});
    // This Rollback ends the outer level, bringing the depth back to 0.
    ws_.Rollback();

    EXPECT_EQ(ws_.TransaktionsTiefe(), 0);
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Suchname, Brutto FROM Personal")), QStringList{QStringLiteral("Alt|100")});
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Count(*) FROM Lohnjournal")), QStringList{QStringLiteral("0")});
    // The recordset survived and shows the old row.
    rs.Seek(QStringLiteral("="), 1);
    EXPECT_EQ(rs["Suchname"].alsText(), QStringLiteral("Alt"));
    // With no transaction open, CommitTrans fails with KeinTransaktion instead of doing nothing.
    EXPECT_EQ(fehlerNummer([&] { ws_.CommitTrans(); }), fehler::KeinTransaktion);

    // A failing statement with dbFailOnError changes nothing.
    mitarbeiter(2, QStringLiteral("Zwei"), true, "1");
    // Setting Nr = 5 on both rows makes them collide on the key; with dbFailOnError the whole
    // statement is undone, so neither row keeps 5.
    EXPECT_EQ(fehlerNummer([&] { db_.Execute(QStringLiteral("UPDATE Personal SET Nr = 5"), dbFailOnError); }), fehler::DoppelterSchluessel);
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Nr FROM Personal ORDER BY Nr")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The error number and description stay on the Database after the exception, for callers that
    // ask afterwards.
    EXPECT_EQ(db_.LetzteFehlerNummer(), fehler::DoppelterSchluessel);
    EXPECT_FALSE(db_.LetzteFehlerBeschreibung().isEmpty());
}

// The relation passes a change of Nr on to Lohnjournal.PersonalNr and deletes an employee's
// journal rows along with the employee. This works through Execute and through a Recordset alike,
// and a journal row for an unknown employee is refused.
TEST_F(DaoTest, BeziehungKaskadiertBeimUmnummerierenUndLoeschen)
{
    stammdatenAnlegen();
    mitarbeiter(5, QStringLiteral("Fünf"), true, "1");
    mitarbeiter(6, QStringLiteral("Sechs"), true, "1");
    journal(5, 2024, 1, "1", "1");
    journal(5, 2024, 2, "1", "1");
    journal(6, 2024, 1, "1", "1");

    db_.Execute(QStringLiteral("UPDATE Personal SET Nr = 50 WHERE Nr = 5"), dbFailOnError);
    // The rows 6|1, 50|1 and 50|2 show both journal rows of employee 5 moved to 50 and employee 6
    // untouched.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT PersonalNr, Monat FROM Lohnjournal ORDER BY PersonalNr, Monat")),
              (QStringList{QStringLiteral("6|1"), QStringLiteral("50|1"), QStringLiteral("50|2")}));
    // Through a recordset as well.
    Recordset rs = db_.OpenRecordset(QStringLiteral("Personal"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="), 6);
    rs.Edit();
    // Changing the key through Edit and Update cascades the same way as the SQL UPDATE.
    rs["Nr"] = 60;
    rs.Update();
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Count(*) FROM Lohnjournal WHERE PersonalNr = 60")), QStringList{QStringLiteral("1")});
    rs.Seek(QStringLiteral("="), 50);
    // Deleting employee 50 removes its two journal rows, leaving only the row of 60.
    rs.Delete();
    EXPECT_EQ(zeilen(QStringLiteral("SELECT PersonalNr FROM Lohnjournal")), QStringList{QStringLiteral("60")});
    // A pay run needs its employee.
    EXPECT_EQ(fehlerNummer([&] { journal(77, 2024, 1, "1", "1"); }), fehler::VerknuepfterDatensatzFehlt);
    EXPECT_EQ(db_.Relations().Count(), 1);
    // The attribute bits are compared as one whole number, so any added or missing flag fails the
    // check.
    EXPECT_EQ(db_.Relations()[0].Attributes(), 4352);
}

// With a second file attached, a transaction over both files commits fully or not at all. Neither
// an error thrown just before the commit nor a process ending inside the transaction changes
// either file. A normal commit then writes both files, which both keep journal mode delete.
TEST_F(DaoTest, CommitUeberAngehaengteDateiIstGanzOderGarNicht)
{
    stammdatenAnlegen(false);
    mitarbeiter(1, QStringLiteral("A"), true, "1");
    const QString fremd = QDir(ordner()).filePath(QStringLiteral("FREMD.MDB"));
    {
        Database f = ws_.CreateDatabase(fremd);
        f.Execute(QStringLiteral("CREATE TABLE Buchungen (Nr INTEGER, Betrag CURRENCY)"));
        f.Close();
    }
    db_.Attach(fremd, QStringLiteral("fremd"));
    // Both files are captured byte for byte, so the checks compare what is on disk rather than
    // what a connection reads.
    const QByteArray vorherDb = dateiInhalt(pfad_), vorherFremd = dateiInhalt(fremd);

    // One transaction writes to both files: an UPDATE in the main database, and an insert into the
    // attached one through a recordset named with the fremd prefix.
    auto schreibeBeide = [&] {
        ws_.BeginTrans();
        db_.Execute(QStringLiteral("UPDATE Personal SET Brutto = 2"));
        Recordset b = db_.OpenRecordset(QStringLiteral("fremd.Buchungen"));
        b.AddNew();
        b["Nr"] = 1;
        b["Betrag"] = basis::Currency::ausCent(250);
        b.Update();
        ws_.CommitTrans();
    };
    // A failure just before the commit: the caller rolls back, both files stay byte for byte.
    detail::vorCommitTesthaken = [] { throw basis::Fehler(fehler::Allgemein, QStringLiteral("eingespielt")); };
    EXPECT_EQ(fehlerNummer(schreibeBeide), fehler::Allgemein);
    // The hook is cleared at once, so the normal commit at the end of this test and later tests
    // are not affected.
    detail::vorCommitTesthaken = nullptr;
    // The failed CommitTrans leaves the transaction open, so the caller has to roll it back.
    ws_.Rollback();
    EXPECT_EQ(dateiInhalt(pfad_), vorherDb);
    EXPECT_EQ(dateiInhalt(fremd), vorherFremd);

    // A process that dies before its commit leaves both files as they were once they are opened again.
    const pid_t kind = fork();
    if (kind == 0) {
        Workspace w;
        Database d = w.OpenDatabase(pfad_);
        d.Attach(fremd, QStringLiteral("fremd"));
        w.BeginTrans();
        d.Execute(QStringLiteral("UPDATE Personal SET Brutto = 3"));
        d.Execute(QStringLiteral("INSERT INTO fremd.Buchungen VALUES (9, 9)"));
        _exit(0);
    }
    int status = 0;
    // Waiting makes sure the child has ended before the parent reads; its exit status is not
    // checked.
    waitpid(kind, &status, 0);
    // The values expected are those from before the child's transaction, in the main file and the
    // attached file alike.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Brutto FROM Personal")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Count(*) FROM fremd.Buchungen")), QStringList{QStringLiteral("0")});

    schreibeBeide();
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Brutto FROM Personal")), QStringList{QStringLiteral("2")});
    // 250 cents read back as 2.5.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Betrag FROM fremd.Buchungen")), QStringList{QStringLiteral("2.5")});
    EXPECT_EQ(zeilen(QStringLiteral("PRAGMA fremd.journal_mode")), QStringList{QStringLiteral("delete")});
    EXPECT_EQ(zeilen(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("delete")});
}

// Two shared connections in one process see each other's writes and block an exclusive open, and
// an exclusive connection blocks other opens. Read-only refuses writes through Execute and through
// recordsets. A missing file and a file that is not a database give different errors.
TEST_F(DaoTest, DateienOeffnenGeteiltExklusivUndNurLesend)
{
    stammdatenAnlegen(false);
    mitarbeiter(1, QStringLiteral("A"), true, "1");
    // The fixture's connection is closed so that only this test's connections hold the file when
    // modes are tried.
    db_.Close();
    Workspace w;
    Database a = w.OpenDatabase(pfad_);
    Database b = w.OpenDatabase(pfad_);   // shared: a second connection of this process
    b.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'B'"));
    EXPECT_EQ(a.OpenRecordset(QStringLiteral("SELECT Suchname FROM Personal"))[0].alsText(), QStringLiteral("B"));
    // The exclusive open fails while a and b are still open.
    EXPECT_EQ(fehlerNummer([&] { w.OpenDatabase(pfad_, Modus::Exklusiv); }), fehler::DateiInBenutzung);
    a.Close();
    b.Close();

    Database ex = w.OpenDatabase(pfad_, Modus::Exklusiv);
    // Opening from another Workspace while ex holds the file must fail, either at the open or at
    // the first read, so only a nonzero error is checked.
    EXPECT_NE(fehlerNummer([&] { Workspace().OpenDatabase(pfad_).OpenRecordset(QStringLiteral("Personal")); }), 0);
    ex.Execute(QStringLiteral("DELETE * FROM Personal"), dbFailOnError);
    ex.Close();

    Database ro = w.OpenDatabase(pfad_, Modus::NurLesen);
    // NurLesen refuses the write even without dbFailOnError.
    EXPECT_EQ(fehlerNummer([&] { ro.Execute(QStringLiteral("DELETE FROM Personal")); }), fehler::NurLesen);
    EXPECT_EQ(fehlerNummer([&] { ro.OpenRecordset(QStringLiteral("Personal")).AddNew(); }), fehler::NurLesen);
    ro.Close();

    EXPECT_EQ(fehlerNummer([&] { w.OpenDatabase(QDir(ordner()).filePath(QStringLiteral("FEHLT.MDB"))); }), fehler::DateiNichtGefunden);
    const QString keine = QDir(ordner()).filePath(QStringLiteral("KEINE.MDB"));
    QFile f(keine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that exists but is no database, which yields KeineDatenbank
    // rather than DateiNichtGefunden.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(fehlerNummer([&] { w.OpenDatabase(keine); }), fehler::KeineDatenbank);
    // db_ is opened again on pfad_, so the fixture ends with an open connection as it had at the
    // start.
    db_ = ws_.OpenDatabase(pfad_);
}

// After 49 of 50 rows are deleted, compacting gives a file no larger than the source that keeps
// the remaining row and the relation, and it refuses an existing target. The check passes on the
// compacted file but fails once part of it is overwritten.
TEST_F(DaoTest, KomprimierenUndPruefen)
{
    stammdatenAnlegen();
    for (int i = 1; i <= 50; ++i) mitarbeiter(i, QStringLiteral("M%1").arg(i), true, "1");
    // The 49 deleted rows leave space that compacting can drop.
    db_.Execute(QStringLiteral("DELETE * FROM Personal WHERE Nr > 1"));
    db_.Close();
    const QString ziel = QDir(ordner()).filePath(QStringLiteral("DUDE007.TMP"));
    CompactDatabase(pfad_, ziel);
    EXPECT_LE(QFileInfo(ziel).size(), QFileInfo(pfad_).size());
    EXPECT_NO_THROW(RepairDatabase(ziel));
    // The target already exists from the first call, so compacting onto it again fails.
    EXPECT_NE(fehlerNummer([&] { CompactDatabase(pfad_, ziel); }), 0);   // the target exists
    Database k = ws_.OpenDatabase(ziel);
    EXPECT_EQ(k.OpenRecordset(QStringLiteral("Personal")).RecordCount(), 1);
    EXPECT_EQ(k.Relations().Count(), 1);
    k.Close();
    // A damaged file fails the check.
    QFile f(ziel);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Overwriting 4096 bytes from offset 4096 keeps the start of the file intact but damages later
    // content, which RepairDatabase must notice.
    f.seek(4096);
    f.write(QByteArray(4096, '\x55'));
    f.close();
    EXPECT_NE(fehlerNummer([&] { RepairDatabase(ziel); }), 0);
    db_ = ws_.OpenDatabase(pfad_);
}

// A row's fields are converted only when read: every stored form gives, for every field type, the
// value the immediate conversion gives.
TEST(DaoWerte, AufgeschobenGelesenWieSofortGelesen)
{
    // The in-memory database has no tables; it only turns the SELECT literals below into values of
    // each storage class.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The literals cover NULL, integers of several sizes, reals, text with and without non-ASCII
    // characters, empty text, date-shaped text and a blob.
    const char* gespeichert[] = {"NULL", "0", "-1", "5", "2147483648", "-9007199254740993", "1.5", "0.0", "-0.25", "45351.0",
                                 "45351.5", "1e300", "'text'", "'Grüße'", "''", "'2024-02-29'", "'2024-02-29 13:45:10'",
                                 "'12'", "'Wahr'", "x'00ff'"};
    const Typ typen[] = {Typ::Boolean, Typ::Byte, Typ::Integer, Typ::Long, Typ::Currency, Typ::Single,
                         Typ::Double, Typ::Date, Typ::Binary, Typ::Text, Typ::LongBinary, Typ::Memo};
    // Equal means same metatype, same null state and equal value; Currency values are taken out
    // and compared with their own operator==.
    const auto gleich = [](const Wert& a, const Wert& b) {
        if (a.metaType() != b.metaType() || a.isNull() != b.isNull()) return false;
        if (a.metaType() == QMetaType::fromType<basis::Currency>()) return a.value<basis::Currency>() == b.value<basis::Currency>();
        return a == b;
    };
    for (const char* wert : gespeichert) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT ") + wert;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << wert;
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        for (const Typ typ : typen) {
            Wert sofort;
            try {
                // lies converts at once; a throw means this form does not convert to the type, and
                // the pair is skipped.
                sofort = detail::lies(st, 0, typ);
            } catch (const basis::Fehler&) {
                continue;   // a form that does not convert is converted at once, never deferred
            }
            detail::RohWert roh;
            // The buffer starts non-empty, so the comparison passes only if the deferred result
            // does not depend on that earlier content.
            std::string text = "davor";
            // A false return means the value was not deferred; only deferred reads are compared.
            if (!detail::liesAufgeschoben(st, 0, typ, roh, text))
                continue;
            // wertAusRoh must rebuild from roh and text the same Wert that the immediate read
            // gave.
            EXPECT_TRUE(gleich(detail::wertAusRoh(roh, text), sofort)) << wert << " als Typ " << static_cast<int>(typ);
        }
        // Each statement is finalized before the next literal is prepared.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
