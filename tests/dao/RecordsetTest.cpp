// Recordsets: seeking, moving, editing, bookmarks and clones, joins, finding.
#include "DaoFixture.h"

using namespace dao;

// Lohnjournal is opened by name alone and comes back as a table recordset, so Seek works only once
// an index is chosen. The composite primary key orders rows by PersonalNr, Jahr and Monat, as the
// expected rows below show.
TEST_F(DaoTest, SeekAufZusammengesetztemSchluesselMitNoMatch)
{
    stammdatenAnlegen();
    mitarbeiter(1, QStringLiteral("A"), true, "1");
    mitarbeiter(2, QStringLiteral("B"), true, "1");
    // Employee 1 gets twelve runs in 2023 and employee 2 one run in 2024, thirteen rows in all,
    // which RecordCount confirms at the end.
    for (int m = 1; m <= 12; ++m) journal(1, 2023, m, "100", "60");
    journal(2, 2024, 3, "200", "120");

    Recordset rs = db_.OpenRecordset(QStringLiteral("Lohnjournal"));
    EXPECT_EQ(rs.Type(), dbOpenTable);
    // Seek before SetIndex fails with OhneIndex, and an unknown index name fails with KeinIndex,
    // so both checks come before the valid SetIndex.
    EXPECT_EQ(fehlerNummer([&] { rs.Seek(QStringLiteral("="), 1); }), fehler::OhneIndex);
    EXPECT_EQ(fehlerNummer([&] { rs.SetIndex(QStringLiteral("Gibtsnicht")); }), fehler::KeinIndex);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    // Each case gives a key prefix, whether it should match and the Monat of the row it lands on.
    struct Fall { Parameter schluessel; bool gefunden; int monat; };
    const Fall faelle[] = {
        {{1, 2023, 7}, true, 7},      // three values
        {{2, 2024}, true, 3},         // the first two of three
        {{1}, true, 1},               // the first of three: the lowest in index order
        {{1, 2023, 13}, false, 0},
        {{3}, false, 0},
        {{QStringLiteral("2"), QStringLiteral("2024"), 3}, true, 3},   // keys convert to the field's type
    };
    for (const Fall& f : faelle) {
        // A partial key matches on its leading fields only, so {1} lands on employee 1's first row
        // in index order, January 2023.
        rs.Seek(QStringLiteral("="), f.schluessel);
        EXPECT_EQ(rs.NoMatch(), !f.gefunden) << f.schluessel.size();
        if (f.gefunden) {
            EXPECT_EQ(rs["Monat"].alsLong(), f.monat);
        } else {
            // After a miss there is no current row, so even reading a field raises
            // KeinAktuellerDatensatz rather than returning the old row's value.
            EXPECT_EQ(fehlerNummer([&] { (void)rs["Monat"].Value(); }), fehler::KeinAktuellerDatensatz);
        }
    }
    // ">=" positions on the first key not below (1, 2023, 11). MoveNext then walks on in index
    // order through month 12 to employee 2's only row, and past it to Eof.
    rs.Seek(QStringLiteral(">="), 1, 2023, 11);
    EXPECT_EQ(rs["Monat"].alsLong(), 11);
    rs.MoveNext();
    EXPECT_EQ(rs["Monat"].alsLong(), 12);
    rs.MoveNext();
    EXPECT_EQ(rs["PersonalNr"].alsLong(), 2);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // "<" picks the highest key below (1, 2023, 3), which is month 2, not the lowest row of the
    // table.
    rs.Seek(QStringLiteral("<"), 1, 2023, 3);
    EXPECT_EQ(rs["Monat"].alsLong(), 2);
    rs.MoveLast();
    EXPECT_EQ(rs["PersonalNr"].alsLong(), 2);   // MoveLast in index order
    EXPECT_EQ(rs.RecordCount(), 13);

    // Text keys compare as Jet does: case and umlauts do not matter.
    TableDef e = db_.CreateTableDef(QStringLiteral("Einstellungen"));
    e.Fields().Append(e.CreateField(QStringLiteral("Einstellung"), dbText, 50));
    e.Fields().Append(e.CreateField(QStringLiteral("Wert"), dbText, 255));
    primaerschluessel(e, {QStringLiteral("Einstellung")});
    db_.TableDefs().Append(e);
    Recordset ein = db_.OpenRecordset(QStringLiteral("Einstellungen"));
    ein.SetIndex(QStringLiteral("PrimaryKey"));
    ein.AddNew();
    ein["Einstellung"] = QStringLiteral("StundenAusfüllhilfeVorhandeneDatenüberspringen");
    ein["Wert"] = QStringLiteral("1");
    ein.Update();
    // Both the upper-case key and the one with the umlauts dropped (ü as u) find the stored row,
    // since the index compares under the Jet collation.
    ein.Seek(QStringLiteral("="), QStringLiteral("STUNDENAUSFÜLLHILFEVORHANDENEDATENÜBERSPRINGEN"));
    EXPECT_FALSE(ein.NoMatch());
    ein.Seek(QStringLiteral("="), QStringLiteral("stundenausfullhilfevorhandenedatenuberspringen"));
    EXPECT_FALSE(ein.NoMatch());
    // The same key in another case is a duplicate.
    ein.AddNew();
    ein["Einstellung"] = QStringLiteral("stundenausfüllhilfevorhandenedatenüberspringen");
    // Because that collation treats the two spellings as equal, the unique primary key refuses the
    // lower-case copy with DoppelterSchluessel.
    EXPECT_EQ(fehlerNummer([&] { ein.Update(); }), fehler::DoppelterSchluessel);
}

TEST_F(DaoTest, BewegenAendernLoeschenUndAutoWertBeimAddNew)
{
    stammdatenAnlegen();
    for (int i = 1; i <= 5; ++i) mitarbeiter(i, QStringLiteral("M%1").arg(i), i % 2, "1");
    // Sorted by Nr descending, positions 0 to 4 hold Nr 5, 4, 3, 2, 1. MoveLast therefore gives Nr
    // 1 at position 4, and two steps back give Nr 3 at position 2.
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Nr DESC"));
    EXPECT_EQ(rs.Type(), dbOpenDynaset);
    EXPECT_TRUE(rs.Updatable());
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs["Nr"].alsLong(), 5);
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    rs.MoveLast();
    EXPECT_EQ(rs["Nr"].alsLong(), 1);
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs["Nr"].alsLong(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    rs.SetAbsolutePosition(4);
    EXPECT_EQ(rs["Nr"].alsLong(), 1);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Moving past Eof once more is an error, not a no-op.
    EXPECT_EQ(fehlerNummer([&] { rs.MoveNext(); }), fehler::KeinAktuellerDatensatz);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());

    // Edit/Update of one field; the dynaset shows what was written.
    rs.MoveFirst();
    rs.Edit();
    // The text uses a decimal comma. roh() returns the value scaled by 10000: 1234.5678 becomes
    // 12345678, and it is stored back as 1234.5678.
    rs["Brutto"] = basis::Currency::ausText(QStringLiteral("1234,5678"));
    EXPECT_EQ(rs.EditMode(), dbEditInProgress);
    rs.Update();
    EXPECT_EQ(rs["Brutto"].alsCurrency().roh(), 12345678);
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Brutto FROM Personal WHERE Nr = 5")), QStringList{QStringLiteral("1234.5678")});
    // Written elsewhere: the recordset reads the row anew.
    db_.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'Anders' WHERE Nr = 5"));
    EXPECT_EQ(rs["Suchname"].alsText(), QStringLiteral("Anders"));

    // Delete: no current row until moved; the next row follows.
    rs.MoveFirst();
    rs.MoveNext();   // Nr 4
    // Deleting Nr 4 leaves no current row. The next MoveNext lands on Nr 3, the row after the
    // deleted one, and the count drops from 5 to 4.
    rs.Delete();
    EXPECT_EQ(fehlerNummer([&] { (void)rs["Nr"].Value(); }), fehler::KeinAktuellerDatensatz);
    rs.MoveNext();
    EXPECT_EQ(rs["Nr"].alsLong(), 3);
    EXPECT_EQ(rs.RecordCount(), 4);

    // AddNew: the auto-increment value is there at once, and a dynaset shows its new row at its end.
    Recordset j = db_.OpenRecordset(QStringLiteral("SELECT * FROM Lohnjournal"));
    // An empty dynaset is at Eof and Bof together.
    EXPECT_TRUE(j.Eof() && j.Bof());
    const long erste = journal(1, 2024, 1, "1", "1");
    j.AddNew();
    // journal() returns the LfdNr it inserted, so the value AddNew fills in at once is expected to
    // be one higher.
    const long lfd = j["LfdNr"].alsLong();
    EXPECT_EQ(lfd, erste + 1);
    // The key fields are required.
    EXPECT_EQ(fehlerNummer([&] { j.Update(); }), fehler::NullNichtErlaubt);
    // CancelUpdate discards the failed new row, so the second AddNew starts clean.
    j.CancelUpdate();
    j.AddNew();
    const long lfd2 = j["LfdNr"].alsLong();
    j["PersonalNr"] = 3;
    j["Jahr"] = 2024;
    j["Monat"] = 2;
    j.Update();
    EXPECT_GT(lfd2, erste);
    // LastModified is a bookmark of the row just added, which makes it current again for the
    // checks below.
    j.SetBookmark(j.LastModified());
    EXPECT_EQ(j["LfdNr"].alsLong(), lfd2);
    EXPECT_EQ(j["Brutto Gesamt"].Value(), Wert());   // no default: Null
    // Only the row added through j counts. The row journal() inserted after j was opened is not in
    // its keyset.
    EXPECT_EQ(j.RecordCount(), 1);
    // Assigning the auto-increment LfdNr during an edit is refused with 3164.
    EXPECT_EQ(fehlerNummer([&] { j.Edit(); j["LfdNr"] = 5; }), 3164);
}

TEST_F(DaoTest, KloneTeilenLesezeichen)
{
    stammdatenAnlegen();
    for (int i = 1; i <= 4; ++i) mitarbeiter(i, QStringLiteral("M%1").arg(i), true, "1");
    // Each pass runs the same bookmark checks on a table recordset and on a dynaset over the same
    // rows.
    for (Recordset rs : {db_.OpenRecordset(QStringLiteral("Personal")), db_.OpenRecordset(QStringLiteral("SELECT * FROM Personal"))}) {
        if (rs.Type() == dbOpenTable) rs.SetIndex(QStringLiteral("PrimaryKey"));
        rs.MoveFirst();
        rs.MoveNext();
        const Bookmark b2 = rs.GetBookmark();
        // A clone starts without a current row, yet it accepts the source's bookmarks, as the next
        // lines show.
        Recordset c = rs.Clone();
        EXPECT_EQ(fehlerNummer([&] { (void)c["Nr"].Value(); }), fehler::KeinAktuellerDatensatz);
        c.SetBookmark(b2);
        EXPECT_EQ(c["Nr"].alsLong(), 2);
        c.MoveNext();
        rs.SetBookmark(c.GetBookmark());
        EXPECT_EQ(rs["Nr"].alsLong(), 3);
        // An edit through the clone is seen by the source.
        c.Edit();
        c["Suchname"] = QStringLiteral("Klon");
        c.Update();
        EXPECT_EQ(rs["Suchname"].alsText(), QStringLiteral("Klon"));
        // A bookmark of another recordset or of a deleted row is refused cleanly.
        Recordset fremd = db_.OpenRecordset(QStringLiteral("SELECT * FROM Personal"));
        EXPECT_EQ(fehlerNummer([&] { fremd.SetBookmark(b2); }), fehler::UngueltigesLesezeichen);
        EXPECT_EQ(fehlerNummer([&] { rs.SetBookmark(QByteArray("kaputt")); }), fehler::UngueltigesLesezeichen);
        // b2 still points at Nr 2. The clone deletes that row, after which the source refuses b2
        // as well.
        c.SetBookmark(b2);
        c.Delete();
        EXPECT_EQ(fehlerNummer([&] { rs.SetBookmark(b2); }), fehler::UngueltigesLesezeichen);
        // The table is emptied and refilled so that the second pass finds the same four rows
        // again.
        db_.Execute(QStringLiteral("DELETE * FROM Personal"));
        for (int i = 1; i <= 4; ++i) mitarbeiter(i, QStringLiteral("M%1").arg(i), true, "1");
    }
}

TEST_F(DaoTest, JoinDynasetMitJetNamenIstFuerSeineBasistabelleAenderbar)
{
    stammdatenAnlegen();
    mitarbeiter(1, QStringLiteral("Eins"), true, "1000");
    mitarbeiter(2, QStringLiteral("Zwei"), true, "2000");
    journal(1, 2024, 1, "1000", "700");
    db_.Execute(QStringLiteral("UPDATE Lohnjournal SET Bemerkung = 'J'"));
    db_.Execute(QStringLiteral("UPDATE Personal SET Bemerkung = 'P'"));

    // Both tables have a Bemerkung column, so the join names each one with its table's prefix.
    Recordset rs = db_.OpenRecordset(QStringLiteral(
        "SELECT Lohnjournal.*, Personal.* FROM Lohnjournal INNER JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr "
        "ORDER BY Lohnjournal.LfdNr"));
    QStringList namen;
    for (int i = 0; i < rs.Fields().Count(); ++i) namen << rs[i].Name();
    EXPECT_TRUE(namen.contains(QStringLiteral("Lohnjournal.Bemerkung")));
    EXPECT_TRUE(namen.contains(QStringLiteral("Personal.Bemerkung")));
    EXPECT_TRUE(namen.contains(QStringLiteral("Brutto Gesamt")));
    EXPECT_TRUE(namen.contains(QStringLiteral("Nr")));   // unique names stay plain
    EXPECT_FALSE(namen.contains(QStringLiteral("Bemerkung")));
    EXPECT_EQ(rs[QStringLiteral("Lohnjournal.Bemerkung")].alsText(), QStringLiteral("J"));
    EXPECT_EQ(rs[QStringLiteral("Personal.Bemerkung")].alsText(), QStringLiteral("P"));
    EXPECT_EQ(rs[QStringLiteral("Personal.Bemerkung")].SourceTable(), QStringLiteral("Personal"));
    EXPECT_EQ(rs[QStringLiteral("Personal.Bemerkung")].SourceField(), QStringLiteral("Bemerkung"));
    EXPECT_EQ(rs["Brutto"].Type(), dbCurrency);
    // Type and size are taken from the source columns, so Brutto keeps Currency and Suchname its
    // length of 20.
    EXPECT_EQ(rs["Suchname"].Size(), 20);

    // Editing the base table; the other table's columns cannot be changed here.
    rs.Edit();
    rs["Netto"] = basis::Currency::ausCent(71000);
    // Only Lohnjournal's columns can be written through this join. Assigning a Personal column
    // fails with 3164.
    EXPECT_EQ(fehlerNummer([&] { rs["Suchname"] = QStringLiteral("x"); }), 3164);
    rs.Update();
    EXPECT_EQ(rs["Netto"].alsCurrency(), basis::Currency::ausCent(71000));

    // AddNew on the join inserts a pay run, with its number at once and the employee's columns after Update.
    rs.AddNew();
    const long lfd = rs["LfdNr"].alsLong();
    rs["PersonalNr"] = 2;
    rs["Jahr"] = 2024;
    rs["Monat"] = 1;
    rs.Update();
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs["LfdNr"].alsLong(), lfd);
    // After Update the joined Personal columns are filled in for employee 2, and the count grows
    // from 1 to 2.
    EXPECT_EQ(rs["Suchname"].alsText(), QStringLiteral("Zwei"));
    EXPECT_EQ(rs.RecordCount(), 2);

    // Metadata from an empty query.
    Recordset leer = db_.OpenRecordset(QStringLiteral("SELECT * FROM Lohnjournal WHERE LfdNr = Null"));
    EXPECT_TRUE(leer.Eof());
    EXPECT_EQ(leer["Brutto Gesamt"].Type(), dbCurrency);
    // Aggregates are read-only and keep their argument's type.
    Recordset summe = db_.OpenRecordset(QStringLiteral("SELECT Sum([Brutto Gesamt]) FROM Lohnjournal"));
    EXPECT_FALSE(summe.Updatable());
    EXPECT_EQ(summe[0].Type(), dbCurrency);
    EXPECT_EQ(fehlerNummer([&] { summe.Edit(); }), fehler::NurLesen);
    // dbReadOnly refuses edits.
    EXPECT_EQ(fehlerNummer([&] { db_.OpenRecordset(QStringLiteral("SELECT * FROM Personal"), dbOpenDynaset, dbReadOnly).Edit(); }),
              fehler::NurLesen);
}

TEST_F(DaoTest, FindFirstMitJetKriterien)
{
    stammdatenAnlegen();
    // The names get Nr 1 to 6 in this order, and the even numbers (Abel, cäsar, Zander) are
    // active. The cases below rely on this.
    const char* namen[] = {"abend", "Abel", "Müller", "cäsar", "Christ", "Zander"};
    int nr = 1;
    for (const char* n : namen) {
        mitarbeiter(nr, QString::fromUtf8(n), nr % 2 == 0, "1");
        ++nr;
    }
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Nr"));
    // erster is FindFirst's match, naechster FindNext's, letzter FindLast's; 0 means no match is
    // expected.
    struct Fall { const char* kriterium; int erster; int naechster; int letzter; };
    const Fall faelle[] = {
        {"Nr = 5", 5, 0, 5},
        {"[Suchname] LIKE 'ab*'", 1, 2, 2},
        {"[Suchname] LIKE \"AB*\"", 1, 2, 2},
        {"LEFT([Suchname],1) = 'c'", 4, 5, 5},
        {"Suchname = 'MULLER'", 3, 0, 3},
        {"Suchname LIKE '[a-c]*' AND Aktiv = True", 2, 4, 4},
        {"Suchname LIKE '*er'", 3, 6, 6},
        {"Suchname LIKE '?bel'", 2, 0, 2},
        {"Nr > 99", 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        const QString k = QString::fromUtf8(f.kriterium);
        rs.FindFirst(k);
        EXPECT_EQ(rs.NoMatch(), f.erster == 0) << f.kriterium;
        if (f.erster) {
            EXPECT_EQ(rs["Nr"].alsLong(), f.erster) << f.kriterium;
            rs.FindNext(k);
            EXPECT_EQ(rs.NoMatch(), f.naechster == 0) << f.kriterium;
            if (f.naechster) {
                EXPECT_EQ(rs["Nr"].alsLong(), f.naechster) << f.kriterium;
            }
        }
        // FindLast runs for every case but is checked only where a match exists.
        rs.FindLast(k);
        if (f.letzter) {
            EXPECT_EQ(rs["Nr"].alsLong(), f.letzter) << f.kriterium;
        }
    }
    EXPECT_EQ(fehlerNummer([&] { rs.FindFirst(QStringLiteral("Nr = = 5")); }), fehler::SyntaxKriterium);
    // On a table recordset as well, in index order.
    Recordset t = db_.OpenRecordset(QStringLiteral("Personal"));
    t.SetIndex(QStringLiteral("PrimaryKey"));
    // On a table recordset, finding follows the chosen index, so Zander is found as Nr 6.
    t.FindFirst(QStringLiteral("Suchname LIKE 'z*'"));
    EXPECT_EQ(t["Nr"].alsLong(), 6);
}

TEST_F(DaoTest, RecordsetUeberstehtSchemaAenderungCommitUndRequery)
{
    stammdatenAnlegen();
    mitarbeiter(1, QStringLiteral("A"), true, "1");
    mitarbeiter(2, QStringLiteral("B"), true, "1");
    Recordset t = db_.OpenRecordset(QStringLiteral("Personal"));
    t.SetIndex(QStringLiteral("PrimaryKey"));
    Recordset d = db_.OpenRecordset(QStringLiteral("SELECT Nr, Suchname FROM Personal ORDER BY Nr"));
    d.MoveLast();

    TableDef p = db_.TableDefs()[QStringLiteral("Personal")];
    // A field is added to Personal while both recordsets are open. The recordsets are then used
    // across a transaction to check that they still read.
    p.Fields().Append(p.CreateField(QStringLiteral("Neu"), dbLong));
    ws_.BeginTrans();
    t.Seek(QStringLiteral("="), 1);
    t.Edit();
    t["Suchname"] = QStringLiteral("A2");
    t.Update();
    ws_.CommitTrans();
    // d still sits on its last row, and moving back shows the edit committed through t.
    EXPECT_EQ(d["Suchname"].alsText(), QStringLiteral("B"));
    d.MovePrevious();
    EXPECT_EQ(d["Suchname"].alsText(), QStringLiteral("A2"));
    t.MoveNext();
    EXPECT_EQ(t["Nr"].alsLong(), 2);

    mitarbeiter(3, QStringLiteral("C"), true, "1");
    EXPECT_EQ(d.RecordCount(), 2);   // a dynaset's keyset is fixed at open
    d.Requery();
    EXPECT_EQ(d.RecordCount(), 3);
    t.MoveLast();
    EXPECT_EQ(t["Nr"].alsLong(), 3);   // a table recordset sees every row
    db_.Close();
    // Closing the database invalidates its open recordsets; using one then raises ObjektUngueltig.
    EXPECT_EQ(fehlerNummer([&] { t.MoveFirst(); }), fehler::ObjektUngueltig);
    // db_ is opened again on the same file after the close.
    db_ = ws_.OpenDatabase(pfad_);
}

TEST_F(DaoTest, ParameterGehenGebundenHinein)
{
    stammdatenAnlegen();
    mitarbeiter(1, QStringLiteral("O'Neil"), true, "1");
    const QString boese = QStringLiteral("x' OR '1'='1");
    // The quote-laden text is bound as data and matches no name. The lower-case o'neil still finds
    // O'Neil, because comparison ignores case and the apostrophe needs no escaping.
    EXPECT_EQ(db_.OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Suchname = ?"), Parameter{boese}).RecordCount(), 0);
    EXPECT_EQ(db_.OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Suchname = ?"), Parameter{QStringLiteral("o'neil")}).RecordCount(), 1);
    // Execute returns the number of rows changed, here one.
    EXPECT_EQ(db_.Execute(QStringLiteral("UPDATE Personal SET Brutto = ?, Eintritt = ?, Aktiv = ? WHERE Nr = ?"),
                          Parameter{QVariant::fromValue(basis::Currency::ausCent(12345)), QDate(2021, 5, 1), false, 1}),
              1);
    // Read back as text, 12345 cents show as 123.45, the date in ISO form and the boolean as
    // False.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Brutto, Eintritt, Aktiv FROM Personal")), QStringList{QStringLiteral("123.45|2021-05-01|False")});
}
