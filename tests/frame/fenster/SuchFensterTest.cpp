// The search dialog "Datensuche" and the search list, driven by keys and buttons as a clerk would.
#include "frame/ListenFixture.h"
#include "frame/ListenQuelle.h"
#include "frame/SuchStatus.h"
#include "frame/fenster/Datsuche.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Sends a press and then a release to w through sendEvent, so the widget handles both at once
// without the event loop; text is what the widget reads as the typed characters.
void taste(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

void tippen(QWidget* w, const QString& text)
{
    // Letters go out as Key_A and every other character as Key_Apostrophe, each carrying the real
    // character as text, so a receiver that acts on the text sees the true input while the key
    // code only tells letters from the rest.
    for (const QChar c : text) taste(w, c.isLetter() ? Qt::Key_A : Qt::Key_Apostrophe, QString(c));
}

// Keeps the search state and the switch caption that ListeSuchen updates between calls, so one
// test can open the dialog several times and see what was remembered.
class SuchFenster : public listentest::MitListe {
protected:
    // The list search of an employee list with the real dialog; drive plays the user's part while
    // the dialog is shown.
    void suchen(const std::function<void(frame::datsuche&)>& drive, const QString& zusatz = {})
    {
        // ListeSuchen gets a factory for the dialog; the lambda fills a datsuche from the core
        // search object, runs it modally and hands back its result.
        frame::ListeSuchen(status_, *dc_, quelle_, schalter_, zusatz, QStringLiteral("Personal"), &m_, [&](frame::Datensuche& kern) {
            frame::datsuche d;
            d.suchinit(kern);
            // The zero-delay timer fires only once exec has started its event loop, so drive acts
            // on the shown dialog; drive must close it by a key or button, or exec does not
            // return.
            QTimer::singleShot(0, &d, [&] { drive(d); });
            d.exec();
            return d.ergebnis();
        });
    }
    void SetUp() override
    {
        // The base setup comes first because db() is used by the query below.
        MitListe::SetUp();
        dc_ = std::make_unique<frame::ListenAbfrage>(&db(), quelle_);
        // Refresh fills the recordset before the first search, so tests can read rows and compare
        // RecordSource against quelle_.
        dc_->Refresh();
    }
    // The unfiltered source; turning the search off is expected to restore exactly this text.
    const QString quelle_ = QStringLiteral("SELECT * FROM Personal ORDER BY Personal.[Nr] ASC");
    std::unique_ptr<frame::ListenAbfrage> dc_;
    frame::SuchStatus status_;
    // Passed by reference to ListeSuchen, which rewrites the "Suche: aus/ein" part as the search
    // is switched.
    QString schalter_ = QStringLiteral("&Suchliste  Suche: aus");
};

TEST_F(SuchFenster, FeldsucheMitF9UndGemerktesFeld)
{
    suchen([](frame::datsuche& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Datensuche"));
        EXPECT_EQ(d.tabs()->currentIndex(), 0);
        EXPECT_EQ(d.tabs()->tabText(1), QStringLiteral("&2-Von/Bis-Suche"));
        d.combo(3)->setCurrentText(QStringLiteral("Suchname"));
        d.text1()->setFocus();
        // Typing goes through the key handling, the apostrophe included; the text is then set
        // directly, so the search text is "mül".
        tippen(d.text1(), QStringLiteral("m'"));
        d.text1()->setText(QStringLiteral("mül"));
        // F9 in the text field starts the search and closes the dialog.
        taste(d.text1(), Qt::Key_F9);
    });
    // The expected filter wraps the text in * on both sides; both rows found start with an
    // upper-case M, so the match ignores case.
    EXPECT_EQ(status_.SuchSQL, QStringLiteral("[Suchname] LIKE '*mül*' "));
    EXPECT_EQ(spalte(*dc_->Recordset(), QStringLiteral("Suchname")), (QStringList{"Müller", "Mülheim"}));
    EXPECT_EQ(schalter_, QStringLiteral("&Suchliste  Suche: ein"));

    // The next opening shows the text and the remembered field; Esc leaves everything.
    const QString vorher = dc_->RecordSource();
    suchen([](frame::datsuche& d) {
        EXPECT_EQ(d.text1()->text(), QStringLiteral("mül"));
        EXPECT_EQ(d.combo(3)->currentText(), QStringLiteral("Suchname"));
        // Esc closes without a change: RecordSource stays as it was and SuchArt reads 0.
        taste(d.text1(), Qt::Key_Escape);
    });
    EXPECT_EQ(dc_->RecordSource(), vorher);
    EXPECT_EQ(status_.SuchArt, 0);

    // "Suche ausschalten".
    suchen([](frame::datsuche& d) { d.knopf(2)->click(); });
    // Button 2 turns the search off: the source goes back to quelle_, the caption to "aus" and
    // SuchArt to -1.
    EXPECT_EQ(dc_->RecordSource(), quelle_);
    EXPECT_EQ(schalter_, QStringLiteral("&Suchliste  Suche: aus"));
    EXPECT_EQ(status_.SuchArt, -1);
}

TEST_F(SuchFenster, VonBisUndSelektion)
{
    suchen([](frame::datsuche& d) {
        d.tabs()->setCurrentIndex(1);
        // grenzen shows one row per field; row 0 is Nr, and columns 1 and 2 take the lower and
        // upper bound.
        auto* m = d.grenzen()->modell();
        const int nr = 0;
        EXPECT_EQ(m->anzeigeText(nr, 0), QStringLiteral("Nr"));
        m->setzeUngebunden(nr, 1, QStringLiteral("2"));
        m->setzeUngebunden(nr, 2, QStringLiteral("5"));
        // Button 1 confirms; both bounds are inclusive, so Nr 2 through 5 gives 4 rows.
        d.knopf(1)->click();
    });
    EXPECT_EQ(status_.SuchSQL, QStringLiteral("[Nr] >= 2 AND [Nr] <= 5"));
    EXPECT_EQ(dc_->Recordset()->RecordCount(), 4);
    suchen([](frame::datsuche& d) {
        // The dialog reopens on the tab used last.
        EXPECT_EQ(d.tabs()->currentIndex(), 1);
        EXPECT_EQ(d.grenzen()->modell()->anzeigeText(0, 1), QStringLiteral("2"));   // the bounds are shown again
        d.tabs()->setCurrentIndex(2);
        // A term with NICHT, then one with ODER; Enter in the condition moves on.
        d.combo(0)->setCurrentText(QStringLiteral("Adresse 3"));
        d.wert()->setText(QStringLiteral("Bonn"));
        EXPECT_TRUE(d.befehl(2)->isEnabled());
        // Button 2 on the third tab appends the term to the condition and empties the value field.
        d.befehl(2)->click();
        EXPECT_TRUE(d.wert()->text().isEmpty());
        d.combo(0)->setCurrentText(QStringLiteral("Nr"));
        d.combo(1)->setCurrentText(QStringLiteral(">"));
        d.wert()->setText(QStringLiteral("6"));
        d.oder()->setChecked(true);
        d.nicht()->setChecked(true);
        d.befehl(2)->click();
        // The second term is joined with OR and negated with NOT; the expected text keeps two
        // spaces between them.
        EXPECT_EQ(d.bedingung()->toPlainText(), QStringLiteral("[Adresse 3] = 'Bonn' OR  NOT [Nr] > 6"));
        d.bedingung()->setFocus();
        // Return in the condition field is expected to move the focus on instead of inserting a
        // line break.
        taste(d.bedingung(), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(d.bedingung()->toPlainText().contains(QLatin1Char('\n')));
        EXPECT_FALSE(d.bedingung()->hasFocus());
        // Stored under a name; the prefix is added.
        d.combo(2)->setEditText(QStringLiteral("BonnOderKlein"));
        // Button 0 stores the condition as a query with the list name given to ListeSuchen put in
        // front; after that, button 1 is enabled.
        d.befehl(0)->click();
        EXPECT_EQ(d.combo(2)->currentText(), QStringLiteral("Personal_BonnOderKlein"));
        EXPECT_TRUE(d.befehl(1)->isEnabled());
        d.bedingung()->setFocus();
        taste(d.bedingung(), Qt::Key_F9);
    });
    // Running a stored condition records Suchunterart 0 and the query name as Suchwert.
    EXPECT_EQ(status_.Suchunterart, 0);
    EXPECT_EQ(status_.Suchwert, QStringLiteral("Personal_BonnOderKlein"));
    // Seven of the eight rows: the one in Bonn beyond Nr 6 plus every row with Nr not above 6.
    EXPECT_EQ(spalte(*dc_->Recordset(), QStringLiteral("Suchname")), (QStringList{"Meier", "Müller", "Mayer", "Schmidt", "Mülheim", "O'Neil", "Maier"}));
    EXPECT_TRUE(db().QueryDefs()[QStringLiteral("Personal_BonnOderKlein")].SQL().endsWith(QStringLiteral("[Adresse 3] = 'Bonn' OR  NOT [Nr] > 6")));

    // A typed condition the database refuses: the message, the list as the window has it.
    dialoge_.antworte(dialoge::vbOK);
    suchen([](frame::datsuche& d) {
        EXPECT_EQ(d.combo(2)->currentText(), QStringLiteral("Personal_BonnOderKlein"));
        d.befehl(3)->click();   // "Abfrage löschen"
        EXPECT_TRUE(d.bedingung()->toPlainText().isEmpty());
        // A condition carrying a second statement after a semicolon.
        d.bedingung()->setPlainText(QStringLiteral("Nr = 1; DROP TABLE Personal"));
        d.knopf(1)->click();
    });
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Übersetzen der Abfrage")));
    EXPECT_EQ(dc_->RecordSource(), quelle_);
    // The table still holds all eight rows, so the second statement was not carried out.
    EXPECT_EQ(db().TableDefs()[QStringLiteral("Personal")].RecordCount(), 8);
}

TEST_F(SuchFenster, SuchlisteSpringtUndUebernimmt)
{
    dao::Recordset personal = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Nr"));
    personal.MoveFirst();
    // The search field stored in list definition 1 is the one the dialog preselects.
    frame::ListenDefinitionen()[1].SuchlistenFeld = QStringLiteral("Suchname");
    {
        frame::SuchlisteMaske s;
        // Binds the dialog to the caller's recordset; list number 1 matches the definition set
        // above.
        s.SuchArt(&personal, true, true, {}, 1, &db());
        QTimer::singleShot(0, &s, [&] {
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Suchliste Personal"));
            EXPECT_EQ(s.suchfeld()->currentText(), QStringLiteral("Suchname"));
            EXPECT_EQ(s.focusWidget(), s.suchtext());
            EXPECT_EQ(s.statuszeile()->currentMessage(), QStringLiteral("Eingabe Suchtext  Auswahl per <ENTER>"));
            // Each typed character moves the grid's current row to the first row, in grid order,
            // that matches the text so far: "Mü" lands on Mülheim and "Müll" on Müller.
            tippen(s.suchtext(), QStringLiteral("Mü"));
            EXPECT_EQ(s.gitter()->modell()->anzeigeText(s.gitter()->aktuelleZeile(), 1), QStringLiteral("Mülheim"));
            tippen(s.suchtext(), QStringLiteral("ll"));
            EXPECT_EQ(s.gitter()->modell()->anzeigeText(s.gitter()->aktuelleZeile(), 1), QStringLiteral("Müller"));
            // Return accepts the current row and closes the dialog with Accepted.
            taste(s.suchtext(), Qt::Key_Return, QStringLiteral("\r"));
        });
        EXPECT_EQ(s.exec(), QDialog::Accepted);
        ASSERT_TRUE(s.SuchBookmark().has_value());
    }
    // After acceptance the caller's recordset stands on Müller's row, Nr 2.
    EXPECT_EQ(personal["Nr"].alsLong(), 2);

    // Cancelled: the caller's row stays; the field chosen is remembered all the same.
    {
        frame::SuchlisteMaske s;
        // A special title replaces the default "Suchliste Personal".
        s.setzeSonderTitel(QStringLiteral("Mitarbeiter suchen für neue Abrechnung"));
        s.SuchArt(&personal, true, true, {}, 1, &db());
        QTimer::singleShot(0, &s, [&] {
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Mitarbeiter suchen für neue Abrechnung"));
            s.suchfeld()->setCurrentText(QStringLiteral("Adresse 3"));
            tippen(s.suchtext(), QStringLiteral("K"));
            // Esc rejects the dialog: it gives no bookmark, and the recordset keeps row Nr 2.
            taste(s.suchtext(), Qt::Key_Escape);
        });
        EXPECT_EQ(s.exec(), QDialog::Rejected);
        EXPECT_FALSE(s.SuchBookmark().has_value());
    }
    EXPECT_EQ(personal["Nr"].alsLong(), 2);
    EXPECT_EQ(frame::ListenDefinitionen()[1].SuchlistenFeld, QStringLiteral("Adresse 3"));
}

} // namespace
