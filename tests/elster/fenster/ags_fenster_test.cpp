// "Amtlicher Gemeindeschlüssel" driven as a clerk would: a post code typed, a found key put into one of
// the two fields, "Speichern" or "Abbruch"; and from the employee window's button "Suchliste AGS", whose
// two keys must arrive in the employee's fields.
#include "stammdaten/StammFixture.h"

#include "elster/fenster/SuchlisteAGS.h"
#include "frame/Listendefinition.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/RecordsetModel.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/fenster/PersonalFenster.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using elster::fenster::SuchlisteAGS;

namespace {

// Focuses the widget, then sends a key press and a key release for each character, so the text
// passes through the widget's own key handling rather than being set directly; "8x03" arrives as
// four press/release pairs.
void tippen(QWidget* w, const QString& text)
{
    w->setFocus();
    for (const QChar c : text) {
        // The event carries the character as its text, which is what a line edit inserts; the key
        // code is the character's Unicode value.
        QKeyEvent druck(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
        QKeyEvent los(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &los);
    }
}

// The folder one level above the test executable's folder; the post code table is opened from
// there.
QString programmOrdner() { return QCoreApplication::applicationDirPath() + u"/.."_s; }

// Flattens the result list into one string per model row, joining columns 0, 1 and 2 with single
// spaces, e.g. "80331 München 09162000".
QStringList liste(const SuchlisteAGS& w)
{
    QStringList l;
    auto* m = w.liste()->modell();
    for (int z = 0; z < m->zeilenAnzahl(); ++z)
        l << m->anzeigeText(z, 0) + u' ' + m->anzeigeText(z, 1) + u' ' + m->anzeigeText(z, 2);
    return l;
}

class AGSFensterTest : public stammtest::StammFixture {
protected:
    // Sets an empty search list on PersonalFenster so that a list registered during a test does
    // not carry over into the next test.
    void TearDown() override
    {
        stammdaten::fenster::PersonalFenster::setzeAgsSuchliste({});
        StammFixture::TearDown();
    }
};

TEST_F(AGSFensterTest, SuchenEinsetzenSpeichernUndAbbrechen)
{
    // Each later step depends on the table, so a missing table stops the test here rather than
    // failing every expectation.
    const elster::PLZOrtAGSTabelle tabelle(elster::PLZOrtAGSTabelle::Pfad(programmOrdner()));
    ASSERT_TRUE(tabelle.offen());
    // The same steps run twice, ending once with Speichern and once with Abbruch; SCOPED_TRACE
    // names the pass that fails.
    for (const bool speichern : {true, false}) {
        SCOPED_TRACE(speichern);
        SuchlisteAGS w(tabelle);
        // The address comes with CRLF breaks and the residence key is empty; the group title below
        // shows the lines joined by ", ".
        w.daten(u"Max Muster\r\nHauptstr. 1\r\n50667 Köln"_s, u"05315000"_s, QString());
        w.show();
        EXPECT_EQ(w.windowTitle(), u"Amtlicher Gemeindeschlüssel"_s);
        EXPECT_EQ(w.schluesselGruppe()->title(), u"Max Muster, Hauptstr. 1, 50667 Köln"_s);
        EXPECT_EQ(w.karteFeld()->text(), u"05315000"_s);
        // After the filtered typing, the list holds exactly one row.
        tippen(w.plzFeld(), u"8x03"_s);   // the letter is not taken
        EXPECT_EQ(w.plzFeld()->text(), u"803"_s);
        EXPECT_EQ(liste(w), QStringList{u"80331 München 09162000"_s});
        // The target radio button decides which field Einsetzen fills, so it has to be chosen
        // before the click.
        w.zielWohnsitz()->setChecked(true);
        w.einsetzenKnopf()->click();
        EXPECT_EQ(w.wohnsitzFeld()->text(), u"09162000"_s);
        (speichern ? w.speichernKnopf() : w.abbruchKnopf())->click();
        QString karte, wohnsitz;
        EXPECT_EQ(w.Rueckdaten(karte, wohnsitz), speichern);
        EXPECT_EQ(karte, u"05315000"_s);
        EXPECT_EQ(wohnsitz, u"09162000"_s);
    }
}

TEST_F(AGSFensterTest, DieSchluesselErreichenDasPersonalfenster)
{
    frame::ListenZustand(m_, true);
    // The callback supplies the program folder to the search list that the employee window opens.
    elster::fenster::SuchlisteAGSRegistrieren([] { return programmOrdner(); });
    mitarbeiter(1, {{"Adresse 1", u"Muster, Max"_s},
                    {"Adresse 2", u"Hauptstr. 1"_s},
                    {"Adresse 3", u"50667 Köln"_s},
                    {"Amtlicher Gemeindeschlüssel", u"05315000"_s},
                    {"Aktiv", true}});
    stammdaten::fenster::PersonalFenster f(m_);
    f.show();
    QCoreApplication::processEvents();
    // The window is put into editing with its Ändern button before the dialog is opened, so the
    // fields can take the returned keys.
    f.werkzeugleiste()->knopf(u"Ändern"_s)->trigger();
    auto* karte = qobject_cast<QLineEdit*>(f.eingabe(u"Amtlicher Gemeindeschlüssel"_s));
    auto* wohnsitz = qobject_cast<QLineEdit*>(f.eingabe(u"AGS Wohnsitzbundesland"_s));
    ASSERT_TRUE(karte && wohnsitz);

    for (const bool speichern : {false, true}) {
        SCOPED_TRACE(speichern);
        QString titel;
        // The dialog is modal, so the click below blocks until it closes; this zero-delay timer
        // runs inside the modal event loop and drives the dialog from there. A failing ASSERT
        // returns only from the lambda.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<SuchlisteAGS*>(QApplication::activeModalWidget());
            ASSERT_TRUE(w);
            titel = w->schluesselGruppe()->title();
            // Post code 10115 yields the single key 11000000. The first Einsetzen uses the default
            // target, the card field, and the second uses the residence field.
            tippen(w->plzFeld(), u"10115"_s);
            w->einsetzenKnopf()->click();   // into "AGS von der LSt-Karte"
            w->zielWohnsitz()->setChecked(true);
            w->einsetzenKnopf()->click();
            (speichern ? w->speichernKnopf() : w->abbruchKnopf())->click();
        });
        f.knopf(u"Suchliste AGS"_s)->click();
        EXPECT_EQ(titel, u"Muster, Max, Hauptstr. 1, 50667 Köln"_s);
        // The cancel pass runs first, so the card keeps 05315000 and the residence stays empty;
        // after the save pass both fields read 11000000.
        EXPECT_EQ(karte->text(), speichern ? u"11000000"_s : u"05315000"_s);
        EXPECT_EQ(wohnsitz->text(), speichern ? u"11000000"_s : QString());
    }
    // Closing the window with unsaved changes asks a question; the prepared "no" answer lets
    // close() leave without saving instead of waiting for a clerk.
    dialoge_.antworte(dialoge::vbNein);   // leave without saving
    f.close();
}

} // namespace
