// The bound grid as a clerk uses it: a changed row is written once when it is left; a cancelled or
// failed write keeps the row, its values and the focus; Esc restores the row; deleting asks unless
// a handler suppressed the question; every field type goes through a cell and back unchanged; the
// columns show their values whole.
#include "GitterFixture.h"

#include "plattform/steuerelemente/DropDown.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <functional>

using namespace gittertest;
using steuerelemente::GitterSpalte;
using steuerelemente::RecordsetModel;

namespace {

// Column indexes follow the order of spalten() in the fixture, so Text is 2 and Bemerkung 8;
// columns 0 (Zeile) and 1 (Lohnart) are addressed by number.
constexpr int Text = 2, Menge = 3, Faktor = 4, Betrag = 5, SV = 6, Datum = 7, Bemerkung = 8;

// Two edits in one row stay in the model until the cursor leaves the row; leaving writes both in
// one update, and crossing rows without edits writes nothing.
TEST_F(GitterTest, GeaenderteZeileWirdBeimVerlassenEinmalGeschrieben)
{
    gitter();
    int geschrieben = 0;
    // nachUpdate fires once per actual write of a row, so the counter shows how often the table
    // was written.
    QObject::connect(g_->modell(), &RecordsetModel::nachUpdate, [&](bool&) { ++geschrieben; });

    // Grid row 0 is the record with Zeile 1 because the recordset is ordered by Zeile; gespeichert
    // takes the key, so gespeichert(1, ...) reads this row back.
    eingeben(0, Menge, QStringLiteral("12,5"));
    eingeben(0, Faktor, QStringLiteral("3"));
    EXPECT_EQ(geschrieben, 0) << "noch in der Zeile";
    // The table still holds the seeded quantity 1, since the row has not been left yet.
    EXPECT_EQ(gespeichert(1, "Menge"), QStringLiteral("1"));
    EXPECT_TRUE(g_->modell()->zeileGeaendert());

    // Down moves from row 0 to row 1, and that row change is what writes the buffered values.
    druecke(Qt::Key_Down);
    EXPECT_EQ(g_->aktuelleZeile(), 1);
    EXPECT_EQ(geschrieben, 1);
    EXPECT_EQ(gespeichert(1, "Menge"), QStringLiteral("12,5"));
    EXPECT_EQ(gespeichert(1, "Faktor"), QStringLiteral("3"));
    EXPECT_FALSE(g_->modell()->zeileGeaendert());

    druecke(Qt::Key_Down);
    druecke(Qt::Key_Up);
    EXPECT_EQ(geschrieben, 1) << "eine unveränderte Zeile wird nicht wieder geschrieben";
    // No message may appear anywhere along the way.
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(GitterTest, SpaltenereignisseTragenDenAltenWertUndKoennenAblehnen)
{
    gitter();
    QStringList protokoll;
    bool ablehnen = false;
    // The before event carries the column index, the value before the edit and a cancel flag,
    // which the handler sets from ablehnen.
    QObject::connect(g_->modell(), &RecordsetModel::vorSpaltenUpdate, [&](int spalte, const QVariant& alt, bool& abbrechen) {
        protokoll << QStringLiteral("vor %1 alt %2").arg(spalte).arg(alt.toString());
        abbrechen = ablehnen;
    });
    QObject::connect(g_->modell(), &RecordsetModel::nachSpaltenUpdate, [&](int spalte) {
        protokoll << QStringLiteral("nach %1 neu %2").arg(spalte).arg(g_->modell()->anzeigeText(0, spalte));
    });
    // Faktor of Zeile 1 was seeded as 2500, so the before event reports alt 2500 and the after
    // event reads the new display text 2600.
    eingeben(0, Faktor, QStringLiteral("2600"));
    EXPECT_EQ(protokoll, QStringList({QStringLiteral("vor 4 alt 2500"), QStringLiteral("nach 4 neu 2600")}));

    protokoll.clear();
    ablehnen = true;
    // With ablehnen set, the before event cancels: no after event follows, the model keeps Menge 1
    // and the editor stays open with the typed 7.
    eingeben(0, Menge, QStringLiteral("7"));
    EXPECT_EQ(protokoll, QStringList({QStringLiteral("vor 3 alt 1")}));
    EXPECT_EQ(g_->modell()->anzeigeText(0, Menge), QStringLiteral("1"));
    auto* editor = qobject_cast<QLineEdit*>(g_->delegat()->offenerEditor());
    ASSERT_NE(editor, nullptr) << "die Zelle bleibt in Bearbeitung";
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
}

TEST_F(GitterTest, AbgebrochenesSchreibenHaeltZeileWertUndFokus)
{
    gitter();
    bool abbrechen = true;
    // c is the cancel flag of vorUpdate; while abbrechen is true, every attempt to write the row
    // is refused.
    QObject::connect(g_->modell(), &RecordsetModel::vorUpdate, [&](bool& c) { c = abbrechen; });

    // Grid row 1 is Zeile 2, seeded with the text Prämie.
    eingeben(1, Text, QStringLiteral("Bonus"));
    druecke(Qt::Key_Escape);   // leaves the editor of the next cell
    // Down tries to leave row 1; the refused write keeps the cursor there, Bonus in the model and
    // Prämie in the table.
    druecke(Qt::Key_Down);
    EXPECT_EQ(g_->aktuelleZeile(), 1);
    EXPECT_EQ(g_->modell()->anzeigeText(1, Text), QStringLiteral("Bonus"));
    EXPECT_EQ(gespeichert(2, "Text"), QStringLiteral("Prämie"));
    // Focus must stay on the grid or on one of its child editors.
    EXPECT_TRUE(gitterHatFokus());

    // A click on another row is refused the same way.
    g_->setCurrentIndex(g_->modell()->index(2, Text));
    // Setting the current index onto row 2 goes through the same row change, so the refused write
    // keeps the cursor on row 1.
    EXPECT_EQ(g_->aktuelleZeile(), 1);

    // Once the handler lets the write through, Down reaches row 2 and Bonus is stored for Zeile 2.
    abbrechen = false;
    druecke(Qt::Key_Down);
    EXPECT_EQ(g_->aktuelleZeile(), 2);
    EXPECT_EQ(gespeichert(2, "Text"), QStringLiteral("Bonus"));
}

TEST_F(GitterTest, EscStelltDieZeileWiederHer)
{
    gitter();
    int geschrieben = 0;
    QObject::connect(g_->modell(), &RecordsetModel::nachUpdate, [&](bool&) { ++geschrieben; });
    // Betrag uses the Standard format, so the seeded 2500 shows as 2.500,00 with a thousands dot
    // and two decimals.
    eingeben(0, Betrag, QStringLiteral("99"));
    eingeben(0, Text, QStringLiteral("Lohn"));
    druecke(Qt::Key_Escape);   // first Esc: the open cell (the quantity after the text)
    // After the first Esc the row still counts as changed: only the open cell was dropped.
    EXPECT_TRUE(g_->modell()->zeileGeaendert());
    druecke(Qt::Key_Escape);   // second Esc: the row
    EXPECT_FALSE(g_->modell()->zeileGeaendert());
    // The second Esc restores both buffered cells of the row to their loaded values.
    EXPECT_EQ(g_->modell()->anzeigeText(0, Text), QStringLiteral("Gehalt"));
    EXPECT_EQ(g_->modell()->anzeigeText(0, Betrag), QStringLiteral("2.500,00"));
    // Leaving the restored row must not write it.
    druecke(Qt::Key_Down);
    EXPECT_EQ(geschrieben, 0);
    EXPECT_EQ(gespeichert(1, "Text"), QStringLiteral("Gehalt"));
}

TEST_F(GitterTest, TextDenDieSpalteNichtNimmtBleibtImEditor)
{
    gitter();
    // Queues an OK answer for the message the grid shows when the cell refuses its text.
    dialoge_.antworte(dialoge::vbOK);
    // The word is no amount, so the Betrag cell refuses it.
    eingeben(0, Betrag, QStringLiteral("zwölf"));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    // Only the start of the message is checked: the column caption and the beginning of the number
    // line.
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler in Spalte: Betrag\rNr: 13/")));
    auto* editor = qobject_cast<QLineEdit*>(g_->delegat()->offenerEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("zwölf"));
    // The cursor stays in the Betrag column with the refused text still in the editor.
    EXPECT_EQ(g_->aktuelleSpalte(), Betrag);

    // A handler with its own message suppresses the grid's.
    dialoge_.leeren();
    // eingabeFehler passes the column, a number, a text and a flag; clearing the flag suppresses
    // the grid's own message.
    QObject::connect(g_->modell(), &RecordsetModel::eingabeFehler, [](int, long, const QString&, bool& zeigen) { zeigen = false; });
    // Return on the same bad text fails again, now without any dialog.
    druecke(Qt::Key_Return);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    // The editor stayed open, so its text can be corrected in place; 12,50 is a valid amount and
    // is taken.
    editor->setText(QStringLiteral("12,50"));
    druecke(Qt::Key_Return);
    EXPECT_EQ(g_->modell()->anzeigeText(0, Betrag), QStringLiteral("12,50"));
}

TEST_F(GitterTest, LoeschenFragtAusserWennUnterdrueckt)
{
    // Each case: a label, whether the vorLoeschen handler suppresses the question, the queued
    // answer, and the number of rows expected afterwards.
    struct Fall {
        const char* wie;
        bool unterdrueckt;
        dialoge::Antwort antwort;
        long uebrig;
    } faelle[] = {
        {"Ja", false, dialoge::vbJa, 2},
        {"Nein", false, dialoge::vbNein, 3},
        {"unterdrückt", true, dialoge::vbOK, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        // Each case starts again from the three seeded rows and a new grid, since an earlier case
        // may have deleted one.
        zeilenAnlegen();
        dialoge_.leeren();
        gitter();
        g_->modell()->setzeErlaubt(false, true, true);
        int nachher = 0;
        // The second flag of vorLoeschen decides whether the grid asks; the first is left as it
        // comes.
        QObject::connect(g_->modell(), &RecordsetModel::vorLoeschen, [&](bool&, bool& frage) { frage = !f.unterdrueckt; });
        QObject::connect(g_->modell(), &RecordsetModel::nachLoeschen, [&] { ++nachher; });
        // An answer is queued only when the grid asks; the suppressed case expects no dialog at
        // all.
        if (!f.unterdrueckt)
            dialoge_.antworte(f.antwort);
        // Row 1 is Zeile 2, so a successful delete leaves no Zeile 2 in the table.
        g_->gehe(1, Text);
        druecke(Qt::Key_Delete);
        EXPECT_EQ(anzahl(), f.uebrig);
        // The model's row count must follow the table's after the delete and after a refused one.
        EXPECT_EQ(g_->modell()->zeilenAnzahl(), f.uebrig);
        // nachLoeschen fires once when a row was removed, which is the case exactly when two rows
        // remain.
        EXPECT_EQ(nachher, f.uebrig == 2 ? 1 : 0);
        if (f.unterdrueckt) {
            EXPECT_TRUE(dialoge_.gezeigt().empty());
        } else {
            ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
            EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Soll die markierte Zeile gelöscht werden?"));
            EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2);
        }
        if (f.uebrig == 2) {
            EXPECT_EQ(gespeichert(2, "Text"), QStringLiteral("<keine Zeile>"));
        }
    }
}

TEST_F(GitterTest, FehlerBeimSchreibenWirdGemeldetUndNichtsHalbGeschrieben)
{
    gitter();
    // With these permissions the model shows an empty new row after the records, at index
    // zeilenAnzahl(): with three records that is index 3.
    g_->modell()->setzeErlaubt(true, true, true);
    // A new row whose key exists already.
    const int neu = g_->modell()->zeilenAnzahl();
    // Column 0 is locked in spalten(); unlocking it lets the key of the new row be typed.
    g_->modell()->aendereSpalte(0, [](GitterSpalte& s) { s.gesperrt = false; });
    // Key 2 already belongs to the Prämie line, so writing this row must fail.
    eingeben(neu, 0, QStringLiteral("2"));
    eingeben(neu, Text, QStringLiteral("Doppelt"));
    // Nothing is written before the row is left, so no message has appeared yet.
    ASSERT_TRUE(dialoge_.gezeigt().empty());
    dialoge_.antworte(dialoge::vbOK);
    // Esc leaves the editor that Return opened on the next cell, so the following gehe is a plain
    // row change.
    druecke(Qt::Key_Escape);
    // Moving to row 0 tries to write the new row; the write fails and the cursor stays.
    g_->gehe(0, Text);
    EXPECT_EQ(g_->aktuelleZeile(), neu) << "die Zeile bleibt, bis sie stimmt";
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    // The message starts with the save failure and the same number the model keeps in
    // letzterFehler.
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Zeile!\r\rNr: 3022\rBeschreibung: ")));
    ASSERT_TRUE(g_->modell()->letzterFehler().has_value());
    EXPECT_EQ(g_->modell()->letzterFehler()->nummer(), 3022);
    // The table still has three rows, the existing Zeile 2 is untouched, and the new row keeps its
    // text in the model.
    EXPECT_EQ(anzahl(), 3);
    EXPECT_EQ(gespeichert(2, "Text"), QStringLiteral("Prämie"));
    EXPECT_EQ(g_->modell()->anzeigeText(neu, Text), QStringLiteral("Doppelt"));

    // Corrected, the row goes in; the handler that reports errors itself suppresses the grid's message.
    dialoge_.leeren();
    // nachUpdate's flag, set false, suppresses the grid's message for the following write.
    QObject::connect(g_->modell(), &RecordsetModel::nachUpdate, [](bool& zeigen) { zeigen = false; });
    // Key 4 is free, so leaving the row this time inserts it.
    eingeben(neu, 0, QStringLiteral("4"));
    druecke(Qt::Key_Escape);
    EXPECT_TRUE(g_->gehe(0, Text));
    EXPECT_EQ(anzahl(), 4);
    EXPECT_EQ(gespeichert(4, "Text"), QStringLiteral("Doppelt"));
    EXPECT_EQ(g_->modell()->zeilenAnzahl(), 4);
    EXPECT_EQ(g_->modell()->rowCount(), 5) << "wieder eine leere neue Zeile am Ende";
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(GitterTest, MehrereZeilenWerdenGanzOderGarNichtGeloescht)
{
    // Note 1 hangs on Zeile 3; the relation does not cascade, so Zeile 3 cannot be deleted while
    // the note exists.
    db_.Execute(QStringLiteral("INSERT INTO Notiz VALUES (1, 3)"));
    gitter();
    g_->modell()->setzeErlaubt(false, true, true);
    g_->setzeMehrfachauswahl(true);
    // Rows 0 and 2, that is Zeile 1 and Zeile 3, are selected; only Zeile 3 is held by the note.
    g_->selectionModel()->select(g_->modell()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    g_->selectionModel()->select(g_->modell()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Two answers are queued: Ja to the question, OK to the error message that follows.
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    // zeilenLoeschen returns false because one of the two deletes fails.
    EXPECT_FALSE(g_->zeilenLoeschen());
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Sollen die 2 markierten Zeilen gelöscht werden?"));
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(QStringLiteral("Fehler beim Löschen!\r\rNr: ")));
    // Zeile 1, which alone could have been deleted, is still there: nothing of the batch is kept.
    EXPECT_EQ(anzahl(), 3);
    EXPECT_EQ(g_->modell()->zeilenAnzahl(), 3);
    EXPECT_EQ(g_->modell()->anzeigeText(0, Text), QStringLiteral("Gehalt"));
}

TEST_F(GitterTest, MarkierteZeilenInDerReihenfolgeDesMarkierens)
{
    gitter();
    g_->setzeMehrfachauswahl(true);
    // Rows are marked in the order 2, 0, 1; then row 0 is unmarked again.
    for (int z : {2, 0, 1})
        g_->selectionModel()->select(g_->modell()->index(z, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    g_->selectionModel()->select(g_->modell()->index(0, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QList<int> zeilen;
    // SelBookmarks lists the marks in the order they were made, so the rows come back as 2 then 1,
    // not sorted.
    for (const dao::Bookmark& b : g_->SelBookmarks())
        zeilen << g_->modell()->zeileVon(b);
    EXPECT_EQ(zeilen, QList<int>({2, 1}));
    // The bookmarks are the data control's: its recordset finds the rows by them.
    rs_.SetBookmark(g_->SelBookmarks().first());
    EXPECT_EQ(rs_["Zeile"].alsLong(), 3);
}

// Every field type through a cell, stored and read back without loss.
TEST_F(GitterTest, JederFeldtypGehtUnveraendertHinUndZurueck)
{
    // Each case: the column, its field, the text put into the cell, the text read back from the
    // table, and the grid's display text.
    struct Fall {
        int spalte;
        const char* feld;
        QString eingabe;
        QString gespeichert;
        QString angezeigt;
    } faelle[] = {
        {Text, "Text", QStringLiteral("Größe Ä"), QStringLiteral("Größe Ä"), QStringLiteral("Größe Ä")},
        {Menge, "Menge", QStringLiteral("0,1"), QStringLiteral("0,1"), QStringLiteral("0,1")},
        {Faktor, "Faktor", QStringLiteral("1234,5678901"), QStringLiteral("1234,5678901"), QStringLiteral("1234,5678901")},
        {Betrag, "Betrag", QStringLiteral("1.234,5678"), QStringLiteral("1234,5678"), QStringLiteral("1.234,57")},
        {Datum, "Datum", QStringLiteral("29.02.2024"), QStringLiteral("29.02.2024"), QStringLiteral("29.02.2024")},
        {Bemerkung, "Bemerkung", QStringLiteral("über; \"Zitat\" 007"), QStringLiteral("über; \"Zitat\" 007"), QStringLiteral("über; \"Zitat\" 007")},
        {Text, "Text", QString(), QStringLiteral("<Null>"), QString()},
    };
    // Betrag keeps four decimals in the table (1234,5678) while the display rounds to 1.234,57; an
    // empty input is stored as Null and shown empty.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        gitter();
        ASSERT_TRUE(g_->gehe(0, f.spalte));
        // setData puts the text straight into the model's buffer for row 0, without an editor.
        g_->modell()->setData(g_->modell()->index(0, f.spalte), f.eingabe, Qt::EditRole);
        // Update writes the buffered row while the cursor stays on it.
        ASSERT_TRUE(g_->Update());
        EXPECT_EQ(gespeichert(1, f.feld), f.gespeichert);
        // neuLaden reads the rows again, so display and edit text below come from the stored
        // value, not from the buffer.
        g_->modell()->neuLaden();
        EXPECT_EQ(g_->modell()->anzeigeText(0, f.spalte), f.angezeigt);
        // The edit text holds the full stored value, e.g. 1234,5678 for Betrag where the display
        // shows 1.234,57.
        EXPECT_EQ(g_->modell()->eingabeText(0, f.spalte), f.gespeichert == QStringLiteral("<Null>") ? QString() : f.gespeichert)
            << "der Editor zeigt den ganzen Wert";
    }
    // The check box stores -1 and 0.
    gitter();
    // Row 1 is Zeile 2, seeded with SV false, so Space toggles it to true.
    g_->gehe(1, SV);
    taste(g_, Qt::Key_Space, QStringLiteral(" "));
    ASSERT_TRUE(g_->Update());
    dao::Recordset r = db_.OpenRecordset(QStringLiteral("SELECT SV FROM Lohnzeilen WHERE Zeile = 2"));
    EXPECT_TRUE(r["SV"].alsBool());
    // True is stored as -1; the cast query checks the column's raw value as well.
    EXPECT_EQ(r["SV"].alsLong(), -1);
    dao::Recordset roh = db_.OpenRecordset(QStringLiteral("SELECT CAST(SV AS INTEGER) FROM Lohnzeilen WHERE Zeile = 2"));
    EXPECT_EQ(roh[0].alsLong(), -1);
}

TEST_F(GitterTest, TextspalteNimmtHoechstensDieFeldgroesse)
{
    gitter();
    g_->gehe(0, Text);
    taste(g_, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(g_->delegat()->offenerEditor());
    ASSERT_NE(editor, nullptr);
    // Text was created as TEXT(10), so the editor takes at most 10 characters.
    EXPECT_EQ(editor->maxLength(), 10);
}

TEST_F(GitterTest, UngebundeneSpalteZeigtDenWertDerGeladenenZeile)
{
    auto s = spalten();
    // A tenth column without a field, at index 9, holds an Integer the window supplies.
    GitterSpalte vorzeichen;
    vorzeichen.name = vorzeichen.caption = QStringLiteral("+/-");
    vorzeichen.typ = dao::Typ::Integer;
    // From the expectations below, 0 shows the first section and -1 the second: row 0 (SV true)
    // shows + and row 1 (SV false) shows -.
    vorzeichen.format = QStringLiteral("-;+");
    s.push_back(vorzeichen);
    fenster_ = std::make_unique<QWidget>();
    g_ = new steuerelemente::Gitter(fenster_.get());
    // zeileGeladen reports each loaded row; the handler fills the unbound cell from that row's SV.
    QObject::connect(g_->modell(), &RecordsetModel::zeileGeladen, [this](int z) {
        g_->modell()->setzeUngebunden(z, 9, g_->modell()->wert(z, SV).toBool() ? -1 : 0);
    });
    // The handler is connected before binden so it runs for the rows binden loads; the grid is
    // never shown here.
    g_->binden(db_.OpenRecordset(QStringLiteral("SELECT * FROM Lohnzeilen ORDER BY Zeile")), s);
    EXPECT_EQ(g_->modell()->anzeigeText(0, 9), QStringLiteral("+"));
    EXPECT_EQ(g_->modell()->anzeigeText(1, 9), QStringLiteral("-"));
}

TEST_F(GitterTest, UngebundenerModusHaeltDieZeilenSelbst)
{
    fenster_ = std::make_unique<QWidget>();
    g_ = new steuerelemente::Gitter(fenster_.get());
    GitterSpalte nr, text, betrag;
    nr.name = nr.caption = QStringLiteral("Nr");
    nr.typ = dao::Typ::Long;
    text.name = text.caption = QStringLiteral("Text");
    betrag.name = betrag.caption = QStringLiteral("Betrag");
    betrag.typ = dao::Typ::Currency;
    betrag.format = QStringLiteral("Standard");
    // ungebunden gives the grid columns without a recordset; rows come only from AddItem.
    g_->ungebunden({nr, text, betrag});
    // AddItem splits the text at semicolons into the columns in order; the second item gives only
    // two of the three values.
    g_->modell()->AddItem(QStringLiteral("1;Müller;1234,5"));
    g_->modell()->AddItem(QStringLiteral("2;Schulz"));
    EXPECT_EQ(g_->modell()->rowCount(), 2);
    EXPECT_EQ(g_->modell()->anzeigeText(0, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(g_->modell()->anzeigeText(1, 1), QStringLiteral("Schulz"));
    // Changes row 1, column 2 (Betrag) to 7 in the buffer; Update then stores it in the grid's own
    // rows.
    EXPECT_TRUE(g_->modell()->spalteAendern(1, 2, QStringLiteral("7")));
    EXPECT_TRUE(g_->Update());
    EXPECT_EQ(g_->modell()->gespeicherterWert(1, 2).value<basis::Currency>(), basis::Currency::ausGanzzahl(7));
    // Removing row 0 moves Schulz up to index 0.
    g_->modell()->RemoveItem(0);
    EXPECT_EQ(g_->modell()->anzeigeText(0, 1), QStringLiteral("Schulz"));
}

TEST_F(GitterTest, DropDownSetztDenWertDerGewaehltenZeile)
{
    steuerelemente::DropDown liste;
    // Nr is the field whose value the chosen list row puts into the cell.
    liste.setzeDatenFeld(QStringLiteral("Nr"));
    liste.binden(db_.OpenRecordset(QStringLiteral("SELECT Nr, Bezeichnung FROM Lohnart ORDER BY Nr")));
    auto s = spalten();
    // Column 1 (Lohnart) becomes a drop-down over the three wage types ordered by Nr: 100, 200,
    // 300.
    s[1].stil = steuerelemente::SpaltenStil::DropDown;
    s[1].dropDown = &liste;
    gitter(s);
    g_->gehe(0, 1);
    taste(g_, Qt::Key_F2);
    auto* box = qobject_cast<QComboBox*>(g_->delegat()->offenerEditor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentIndex(), 0) << "steht auf der Lohnart der Zeile";
    EXPECT_EQ(box->count(), 3);
    // Index 2 is Nr 300; Return puts it into the model and Update stores it.
    box->setCurrentIndex(2);
    druecke(Qt::Key_Return);
    EXPECT_EQ(g_->modell()->wert(0, 1).toInt(), 300);
    ASSERT_TRUE(g_->Update());
    EXPECT_EQ(gespeichert(1, "Lohnart"), QStringLiteral("300"));
}

TEST_F(GitterTest, TastenhandlerSehenTastenVorDemGitterUndKoennenSieVerschlucken)
{
    gitter();
    QList<int> tasten;
    // The key comes by reference; setting it to 0 swallows it, as done here for F6.
    QObject::connect(g_, &steuerelemente::Gitter::tasteRunter, [&](int& t, Qt::KeyboardModifiers) {
        tasten << t;
        if (t == Qt::Key_F6)
            t = 0;
    });
    g_->gehe(0, Text);
    druecke(Qt::Key_F6);
    tippen(QStringLiteral("x"));   // opens the editor with the key
    druecke(Qt::Key_Return);
    // Key_A stands for the x because tippen sends Key_A for every non-digit; Return went to the
    // open editor and still reached the handler.
    EXPECT_EQ(tasten, QList<int>({Qt::Key_F6, Qt::Key_A, Qt::Key_Return})) << "jede Taste einmal";
    EXPECT_EQ(g_->modell()->anzeigeText(0, Text), QStringLiteral("x"));
}

TEST_F(GitterTest, ZeilenhoeheGiltFuerAlleZeilen)
{
    gitter();
    int gemeldet = 0;
    QObject::connect(g_, &steuerelemente::Gitter::zeilenhoeheGeaendert, [&](int h) { gemeldet = h; });
    // Resizing one row's section to 40 is reported with 40 and taken by rows 0 and 2 as well.
    g_->verticalHeader()->resizeSection(1, 40);
    EXPECT_EQ(gemeldet, 40);
    EXPECT_EQ(g_->rowHeight(0), 40);
    EXPECT_EQ(g_->rowHeight(2), 40);
}

} // namespace

namespace {

// A cell's text is drawn whole when the column holds it with the style's margins and the grid line.
bool ganz(const steuerelemente::Gitter& g, int zeile, int spalte)
{
    // Twice the style's focus frame margin plus one, plus one pixel for the grid line; a margin of
    // 2 gives 2 * (2 + 1) + 1 = 7 pixels.
    const int rand = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1) + 1;
    return g.fontMetrics().horizontalAdvance(g.modell()->anzeigeText(zeile, spalte)) + rand <= g.columnWidth(spalte);
}

// The user drags the right edge of a column's head by dx pixels.
void kanteZiehen(steuerelemente::Gitter* g, int spalte, int dx)
{
    QHeaderView* k = g->horizontalHeader();
    // Grabs the last pixel of the section's right edge at half the header's height, where the
    // header starts a resize.
    const QPoint start(k->sectionViewportPosition(spalte) + k->sectionSize(spalte) - 1, k->height() / 2);
    const QPoint ziel = start + QPoint(dx, 0);
    // Press, move with the button held, and release go to the header's viewport, which handles the
    // header's mouse input.
    QMouseEvent druck(QEvent::MouseButtonPress, start, k->viewport()->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(k->viewport(), &druck);
    QMouseEvent zug(QEvent::MouseMove, ziel, k->viewport()->mapToGlobal(ziel), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(k->viewport(), &zug);
    QMouseEvent los(QEvent::MouseButtonRelease, ziel, k->viewport()->mapToGlobal(ziel), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(k->viewport(), &los);
}

// However a value comes on screen, its column is wide enough for it; past the grid's edge the grid
// scrolls to it. Only the user makes a column narrower, until its rows are read anew.
TEST_F(GitterTest, SpaltenZeigenIhreWerteGanz)
{
    gitter();
    struct Fall {
        const char* was;
        std::function<void()> aenderung;
        int zeile, spalte;
    };
    // Each case makes a change and names the cell that must then show whole; the changes pile up
    // on the same grid.
    const std::vector<Fall> faelle = {
        {"eine Breite des Programms", [this] { g_->setColumnWidth(Betrag, 20); }, 0, Betrag},
        {"neu gelesene Zeilen",
         [this] {
             // 123456789.12 shows as 123.456.789,12 under Standard, far wider than the seeded
             // amounts; binden gets the recordset alone here.
             db_.Execute(QStringLiteral("UPDATE Lohnzeilen SET Betrag = 123456789.12 WHERE Zeile = 2"));
             g_->binden(db_.OpenRecordset(QStringLiteral("SELECT * FROM Lohnzeilen ORDER BY Zeile")));
         },
         1, Betrag},
        {"ein geänderter Wert", [this] { g_->modell()->spalteAendern(0, Bemerkung, QStringLiteral("Zuschlag für Nachtarbeit am Feiertag")); },
         0, Bemerkung},
        {"eine größere Schrift",
         [this] {
             // A 2.5 times larger font widens every text, and the column must follow.
             QFont f = g_->font();
             f.setPointSizeF(f.pointSizeF() * 2.5);
             g_->setFont(f);
         },
         1, Betrag},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aenderung();
        QApplication::processEvents();
        EXPECT_TRUE(ganz(*g_, f.zeile, f.spalte)) << g_->columnWidth(f.spalte);
    }

    // Wider than the grid by now: the last column is reached by scrolling and shows whole.
    ASSERT_GT(g_->horizontalScrollBar()->maximum(), 0);
    // Scrolled fully right, Bemerkung's right edge must lie inside the viewport.
    g_->horizontalScrollBar()->setValue(g_->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LE(g_->columnViewportPosition(Bemerkung) + g_->columnWidth(Bemerkung), g_->viewport()->width());

    // The user narrows a column: it stays so while its rows stay, and fits again once they are read anew.
    g_->horizontalScrollBar()->setValue(0);
    // Drags Betrag's edge left by half the column's width.
    kanteZiehen(g_, Betrag, -(g_->columnWidth(Betrag) / 2));
    const int schmal = g_->columnWidth(Betrag);
    // Row 1 holds 123.456.789,12 from the earlier case, which no longer fits.
    EXPECT_FALSE(ganz(*g_, 1, Betrag));
    // A changed value that is then cancelled is not a reading of the rows, so the narrowed width
    // must stay.
    g_->modell()->spalteAendern(1, Betrag, QStringLiteral("99"));
    g_->CancelUpdate();
    QApplication::processEvents();
    EXPECT_EQ(g_->columnWidth(Betrag), schmal);
    // Binding anew reads the rows again, which fits the column to its values once more.
    g_->binden(db_.OpenRecordset(QStringLiteral("SELECT * FROM Lohnzeilen ORDER BY Zeile")));
    EXPECT_TRUE(ganz(*g_, 1, Betrag));
}

// An unbound grid's value set by the window widens its column and stays when the row's change is dropped.
TEST_F(GitterTest, UngebundenGesetzterWertZeigtSichGanzUndBleibt)
{
    fenster_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(fenster_.get());
    g_ = new steuerelemente::Gitter(fenster_.get());
    layout->addWidget(g_);
    GitterSpalte kind, datum;
    kind.name = kind.caption = QStringLiteral("Kind");
    datum.name = datum.caption = QStringLiteral("Geburtsdatum");
    datum.typ = dao::Typ::Text;
    g_->ungebunden({kind, datum});
    fenster_->resize(400, 200);
    fenster_->show();
    QApplication::processEvents();
    g_->modell()->AddItem(QStringLiteral("1. Kind;"));
    const QString lang = QStringLiteral("01.02.2010 (nachgewiesen durch Geburtsurkunde)");
    // setzeUngebunden sets the value from the window, and the column widens to the long text.
    g_->modell()->setzeUngebunden(0, 1, lang);
    EXPECT_TRUE(ganz(*g_, 0, 1));
    // A change to kurz is made and then cancelled; the value set by setzeUngebunden stays, not the
    // empty one from AddItem.
    ASSERT_TRUE(g_->modell()->spalteAendern(0, 1, QStringLiteral("kurz")));
    g_->CancelUpdate();
    EXPECT_EQ(g_->modell()->anzeigeText(0, 1), lang);
}

} // namespace
