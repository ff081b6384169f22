// The small dialogs as the input windows use them: the date picker, the calculator, the export
// parameters, the field copy and the keys they type into the field that had the focus.
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/ExportDialog.h"
#include "frame/fenster/FeldKopieDialog.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/TastenSenden.h"
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/Gitter.h"
#include "testhilfe/TestUmgebung.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// Sends a press and then a release through sendEvent, so the widget has handled the key before
// this returns. The text is the character the key types; it stays empty for keys that type
// nothing, such as Escape without a text.
void taste(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

// Turns each character into a key event. A newline becomes Return with "\r". A digit becomes
// Qt::Key_0 plus its value, so '5' gives Key_0 + 5. Any other character is sent as the code of its
// upper-case form, which matches Qt's letter and punctuation keys, while the text keeps the
// original case, so 'x' types "x".
void tippen(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            taste(w, Qt::Key_Return, QStringLiteral("\r"));
        else
            taste(w, c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : c.toUpper().unicode(), QString(c));
    }
}

// Runs the modal dialog and, once it shows, what a user does in it.
int modal(QDialog& d, const std::function<void()>& bedienen)
{
    // With a delay of 0, the lambda runs only once exec() has started its event loop, so bedienen
    // acts on the dialog while it shows. If bedienen leaves the dialog open, reject() ends exec()
    // so the test cannot hang.
    QTimer::singleShot(0, &d, [&] {
        QApplication::setActiveWindow(&d);
        bedienen();
        if (d.isVisible())
            d.reject();
    });
    // Returns exec()'s result: QDialog::Accepted or QDialog::Rejected, whichever the lambda or the
    // dialog's own keys produced.
    return d.exec();
}

// A field with the focus in a shown window: where the dialogs type.
struct Feld {
    // Declared before zeile, because zeile's initializer takes its address as parent; the line
    // edit is owned by the window and deleted with it.
    QWidget fenster;
    QLineEdit* zeile = new QLineEdit(&fenster);
    // Shows and activates the window, gives the line edit the focus and runs pending events, so
    // the focus is settled before any dialog is opened from the test.
    Feld()
    {
        (new QVBoxLayout(&fenster))->addWidget(zeile);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        zeile->setFocus();
        QApplication::processEvents();
    }
    // What the caller does after the modal dialog: the focus back into the field, then the
    // pending keys run.
    void fokusZurueck()
    {
        QApplication::setActiveWindow(&fenster);
        zeile->setFocus();
        // Each round runs the events posted so far, including any posted while the previous round
        // ran.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

class KleineDialogeTest : public testhilfe::TestMitDialogen {};

TEST_F(KleineDialogeTest, DatumKalender)
{
    // The cases cover these inputs. A date with a time keeps only the date. A text in dd.MM.yyyy
    // form is parsed, so "01.02.2023" gives 1 Feb 2023. An empty or unreadable value falls back to
    // today. Escape sets the abort flag and leaves the preset date.
    const struct {
        const char* wie;
        basis::Wert vorgabe;
        int knopf;   // Qt key pressed
        bool abbruch;
        QDate datum;
    } faelle[] = {
        {"Datum mit Zeit", QDateTime(QDate(2024, 3, 25), QTime(14, 30)), Qt::Key_Return, false, QDate(2024, 3, 25)},
        {"Text", QStringLiteral("01.02.2023"), Qt::Key_Return, false, QDate(2023, 2, 1)},
        {"leer", QString(), Qt::Key_Return, false, QDate::currentDate()},
        {"kein Datum", QStringLiteral("abc"), Qt::Key_Return, false, QDate::currentDate()},
        {"Abbruch", QDate(2024, 3, 25), Qt::Key_Escape, true, QDate(2024, 3, 25)},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wie);
        frame::DatumKalender d;
        d.DatumInit(QStringLiteral("Eintrittsdatum"), f.vorgabe);
        // The title is "Datumseingabe - " followed by the caption given to DatumInit.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Datumseingabe - Eintrittsdatum"));
        // The key goes to the calendar's focused child when it has one, otherwise to the dialog
        // itself, so Return or Escape reaches whoever handles it.
        modal(d, [&] { taste(d.kalender()->focusWidget() ? d.kalender()->focusWidget() : &d, f.knopf); });
        EXPECT_EQ(d.DatumAbbruch(), f.abbruch);
        EXPECT_EQ(d.Datumswert(), f.datum);
    }
}

TEST_F(KleineDialogeTest, RechnerRechnetUndTipptDenWertInDasFeld)
{
    // Created before the calculator, so its line edit is the field the accepted value is typed
    // into once fokusZurueck returns the focus.
    Feld feld;
    frame::Rechner r;
    QString zwischen;
    const int ergebnis = modal(r, [&] {
        QPlainTextEdit* text = r.ausdruck();
        text->setFocus();
        // The comma is typed as a point in the expression. The result is shown German-style with
        // two decimals: 1.5*2 = 3 gives "3,00".
        tippen(text, QStringLiteral("1,5*2"));
        EXPECT_EQ(text->toPlainText(), QStringLiteral("1.5*2"));
        EXPECT_EQ(r.wert()->text(), QStringLiteral("3,00"));
        tippen(r.ausdruck(), QStringLiteral("x "));   // swallowed
        r.neuKnopf()->click();
        EXPECT_TRUE(r.wert()->text().isEmpty());
        // The Return after "1+2" wraps everything typed so far in parentheses and starts a new
        // line, so "1+2", Return, "*3" reads "(1+2)\n*3" and gives 9.
        tippen(text, QStringLiteral("1+2\n*3"));
        EXPECT_EQ(text->toPlainText(), QStringLiteral("(1+2)\n*3"));
        EXPECT_EQ(r.wert()->text(), QStringLiteral("9,00"));
        // A trailing operator leaves the expression incomplete, and the value shown stays at the
        // last complete result.
        tippen(text, QStringLiteral("*"));
        EXPECT_EQ(r.wert()->text(), QStringLiteral("9,00")) << "unvollständig: der letzte Wert bleibt";
        // The backspace removes the "*". The first Return then wraps again into "((1+2)\n*3)\n",
        // and the second Return moves the focus to the accept button instead of adding a line.
        taste(text, Qt::Key_Backspace);
        tippen(text, QStringLiteral("\n\n"));
        EXPECT_EQ(text->toPlainText(), QStringLiteral("((1+2)\n*3)\n"));
        EXPECT_TRUE(r.uebernehmenKnopf()->hasFocus());
        r.uebernehmenKnopf()->click();
    });
    // Accepting ends the dialog with Accepted. The value "9,00" arrives in the field only after
    // the focus is back in it.
    EXPECT_EQ(ergebnis, QDialog::Accepted);
    feld.fokusZurueck();
    EXPECT_EQ(feld.zeile->text(), QStringLiteral("9,00"));
}

TEST_F(KleineDialogeTest, RechnerOhneUebernahmeFuehrtZumAbbruch)
{
    frame::Rechner r;
    // Without the take-over, the double Return lands on the cancel button, and Escape there closes
    // the dialog.
    r.setzeUebernahme(false);
    modal(r, [&] {
        r.ausdruck()->setFocus();
        tippen(r.ausdruck(), QStringLiteral("7\n\n"));
        EXPECT_TRUE(r.abbruchKnopf()->hasFocus());
        taste(r.abbruchKnopf(), Qt::Key_Escape, QStringLiteral("\x1b"));
    });
    EXPECT_FALSE(r.isVisible());
}

TEST_F(KleineDialogeTest, ExportDialogBeginntJedesMalMitDenVorgaben)
{
    const struct {
        const char* wie;
        QString name;
        QString trenner;
        bool ok;
        QString ergebnis;
    } faelle[] = {
        {"OK", QStringLiteral("  Liste.txt "), QStringLiteral("Tab und so"), true, QStringLiteral("Liste.txt")},
        {"nur Blanks", QStringLiteral("   "), QStringLiteral(","), true, QString()},
        {"Abbruch", QStringLiteral("Liste.txt"), QStringLiteral(";"), false, QString()},
    };
    // A new dialog is built for each case, and each one must show the same defaults, whatever the
    // previous case set.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wie);
        frame::ExportDialog d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Datenexport"));
        EXPECT_EQ(d.dateiName(), QStringLiteral("Export.TXT"));
        EXPECT_TRUE(d.feldnamenZeile());
        EXPECT_FALSE(d.anfuehrungszeichen());
        EXPECT_EQ(d.trennzeichen(), QStringLiteral(";"));
        EXPECT_EQ(d.nameFeld()->maxLength(), 255);
        modal(d, [&] {
            // The name is trimmed: "  Liste.txt " gives "Liste.txt", and blanks alone give an
            // empty name. Escape also leaves an empty name.
            d.nameFeld()->setText(f.name);
            d.anfuehrungKasten()->setChecked(true);
            d.trennerAuswahl()->setEditText(f.trenner);
            taste(d.nameFeld(), f.ok ? Qt::Key_Return : Qt::Key_Escape, f.ok ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        });
        EXPECT_EQ(d.dateiName(), f.ergebnis);
        // The separator and the quote box keep what the user set even when the dialog was
        // cancelled.
        EXPECT_EQ(d.trennzeichen(), f.trenner);
        EXPECT_TRUE(d.anfuehrungszeichen());
    }
}

TEST_F(KleineDialogeTest, EingabefelderSchreibenInTahomaMitHalbemPunkt)
{
    frame::Rechner r;
    frame::ExportDialog d;
    const struct {
        const char* wie;
        QWidget* feld;
    } faelle[] = {{"Rechner", r.ausdruck()}, {"Datenexport", d.nameFeld()}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wie);
        EXPECT_EQ(f.feld->font().family(), QStringLiteral("Tahoma"));
        EXPECT_DOUBLE_EQ(f.feld->font().pointSizeF(), 9.5);
    }
}

TEST_F(KleineDialogeTest, TastenLandenImFokussiertenFeld)
{
    const struct {
        const char* tasten;
        const char* vorher;
        const char* nachher;
    } faelle[] = {
        {"+(abc)", "", "ABC"},
        {"xy{LEFT}z", "", "xzy"},
        {"ab{BS 2}c", "", "c"},
        {"{HOME}1", "23", "123"},
        {"{65}{}}", "", "A}"},
    };
    for (const auto& f : faelle) {
        // A new field for each case, so each case starts from its own preset text with the focus
        // on it.
        Feld feld;
        feld.zeile->setText(QString::fromUtf8(f.vorher));
        // The key syntax as the cases show it. "+" shifts the group in parentheses ("+(abc)" gives
        // "ABC"). {LEFT} moves the cursor ("xy", left, "z" gives "xzy"). {BS 2} repeats Backspace
        // twice. {HOME} goes to the start of "23" before "1" is typed. {65} types the key with
        // that code, "A", and {}} types a literal "}".
        frame::SendeTasten(QString::fromUtf8(f.tasten));
        QApplication::processEvents();
        EXPECT_EQ(feld.zeile->text(), QString::fromUtf8(f.nachher)) << f.tasten;
    }
    Feld feld;
    // TextSenden types the text as it stands: "+", braces, space and "Ü" are not read as key
    // syntax.
    frame::TextSenden(QStringLiteral("a+b Ü{}"));
    QApplication::processEvents();
    EXPECT_EQ(feld.zeile->text(), QStringLiteral("a+b Ü{}"));
}

TEST_F(KleineDialogeTest, FeldkopieTipptDenGewaehltenWert)
{
    dao::Workspace ws;
    dao::Database db = ws.CreateDatabase(QDir(ordner()).filePath(QStringLiteral("DUDE003.MDB")));
    db.Execute(QStringLiteral("CREATE TABLE Personal (Nr INTEGER PRIMARY KEY, Ort TEXT(30), Aktiv BOOLEAN)"));
    // Row 4 has no Ort, and -1 is the true value of the Boolean column.
    db.Execute(QStringLiteral("INSERT INTO Personal VALUES (1, 'Köln', -1), (2, 'Bonn', 0), (3, 'Köln', 0), (4, NULL, 0)"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Personal"));

    Feld feld;
    feld.zeile->setProperty("DataField", QStringLiteral("Ort"));
    frame::F6Kopie d(&feld.fenster);
    // DISTINCT leaves three rows: the empty Ort, Bonn and Köln. The expectation below shows that
    // the empty one sorts first.
    ASSERT_TRUE(d.werteZeigen(db, QStringLiteral("SELECT DISTINCT [Ort] FROM [Personal] ORDER BY [Ort]")));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Feldinhalt kopieren"));
    EXPECT_EQ(d.gitter()->modell()->rowCount(), 3);
    modal(d, [&] {
        d.gitter()->setFocus();
        // Two Down keys from the first row reach the third row, Köln, and Return types it into the
        // field whose DataField is Ort.
        taste(d.gitter(), Qt::Key_Down);
        taste(d.gitter(), Qt::Key_Down);
        taste(d.gitter(), Qt::Key_Return, QStringLiteral("\r"));
    });
    feld.fokusZurueck();
    EXPECT_EQ(feld.zeile->text(), QStringLiteral("Köln"));

    // A Boolean field shows nothing.
    auto* kasten = new QCheckBox(&feld.fenster);
    kasten->setProperty("DataField", QStringLiteral("Aktiv"));
    bool gezeigt = false;
    // Any modal dialog that appears is recorded and closed at once, so the test would not hang if
    // the Boolean field opened one.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            gezeigt = true;
            w->close();
        }
    });
    frame::FeldWerteListe(kasten, rs, db);
    QApplication::processEvents();
    // For a field whose DataField is the Boolean column Aktiv, no value list is shown.
    EXPECT_FALSE(gezeigt);
}

} // namespace
