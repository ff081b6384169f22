// The dialogs of the frame: the password prompt, the month dialog and the options dialog.
#include "../TestMandanten.h"
#include "frame/Monat.h"
#include "frame/Optionen.h"
#include "frame/Passwort.h"
#include "frame/fenster/HauptFenster.h"
#include "frame/fenster/InfoFenster.h"
#include "frame/fenster/MonatsDialog.h"
#include "frame/fenster/OptionenDialog.h"
#include "frame/fenster/PasswortFenster.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <memory>

namespace {

// Key presses as a user makes them (the test library is not linked).
void taste(QWidget* w, int key, const QString& text = QString())
{
    // sendEvent delivers press and release synchronously, so the widget has handled both before
    // taste returns. The text argument is what a QLineEdit inserts, so keys such as Key_Left pass
    // none.
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

void tippen(QWidget* w, const QString& text)
{
    // The key code is the character's offset from 'a' added to Key_A, so only letters a–z map to
    // the right key. For example 'c' gives Key_A + 2 = Key_C, with the text "c" kept as typed.
    for (const QChar c : text)
        taste(w, Qt::Key_A + (c.toLower().unicode() - 'a'), QString(c));
}

// Each case types into a new PasswortFenster and checks whether result() is Accepted and what
// eingabe() holds. An arrow key after four letters does not end the input, while Backspace after
// four letters does and keeps "abc". Esc after two letters does not give Accepted.
TEST(Passwortfenster, EingabeEndetMitEnterOderAbVierZeichen)
{
    // wie labels the failure message, tippen drives the field, endet says whether result() must be
    // Accepted, and text is the expected eingabe().
    const struct {
        const char* wie;
        std::function<void(QLineEdit*)> tippen;
        bool endet;
        const char* text;
    } faelle[] = {
        {"fünf Zeichen", [](QLineEdit* f) { tippen(f, QStringLiteral("abcde")); }, true, "abcde"},
        {"drei Zeichen", [](QLineEdit* f) { tippen(f, QStringLiteral("abc")); }, false, "abc"},
        {"drei und Enter", [](QLineEdit* f) { tippen(f, QStringLiteral("abc")); taste(f, Qt::Key_Return, QStringLiteral("\r")); }, true, "abc"},
        {"vier und Rückschritt", [](QLineEdit* f) { tippen(f, QStringLiteral("abcd")); taste(f, Qt::Key_Backspace, QStringLiteral("\b")); }, true, "abc"},
        {"Esc mit zwei", [](QLineEdit* f) { tippen(f, QStringLiteral("ab")); taste(f, Qt::Key_Escape, QString(QChar(27))); }, false, "ab"},
        {"vier und Pfeil", [](QLineEdit* f) { tippen(f, QStringLiteral("abcd")); taste(f, Qt::Key_Left); }, false, "abcd"},
        {"Enter leer", [](QLineEdit* f) { taste(f, Qt::Key_Return, QStringLiteral("\r")); }, true, ""},
    };
    for (const auto& f : faelle) {
        // A fresh dialog per case, so result() and the field start empty. The number 12 passed
        // here appears in the title.
        frame::PasswortFenster p(12);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Passwort-Eingabe für Mandant-Nr: 12"));
        p.show();
        // No exec() runs, so an accepting key must set result() while its own event is handled,
        // before the checks below read it.
        f.tippen(p.feld());
        EXPECT_EQ(p.result() == QDialog::Accepted, f.endet) << f.wie;
        EXPECT_EQ(p.eingabe(), QString::fromUtf8(f.text)) << f.wie;
        // Checked after every case, so no key sequence turns off the masking of the field.
        EXPECT_EQ(p.feld()->echoMode(), QLineEdit::Password);
    }
}

// Prepares and opens client 0, resets the global program settings and shows a main window with its
// toolbars applied. The dialogs use that window as parent or reference.
class FrameDialoge : public testmandanten::MitMandanten {
protected:
    void SetUp() override
    {
        testmandanten::MitMandanten::SetUp();
        testmandanten::MandantVorbereiten(programm_, daten_, 0);
        ASSERT_TRUE(oeffnen(0));
        // programm() is global and the tests read programm().opt afterwards, so each test starts
        // from default options.
        frame::programm() = frame::Programm{};
        h_ = std::make_unique<frame::HauptFenster>(m_);
        h_->show();
        h_->leistenAnwenden();
    }
    void TearDown() override
    {
        // Called while the window still exists. The window is then released before the base
        // TearDown takes down the client data it was built on.
        h_->ohneEndbehandlung();
        h_.reset();
        testmandanten::MitMandanten::TearDown();
    }
    std::unique_ptr<frame::HauptFenster> h_;
};

TEST_F(FrameDialoge, MonatsdialogZeigtUndSchreibtDieSperren)
{
    // In "JJS", months 1 and 2 are 'J' and month 3 is 'S'. The checks below show that J gives a
    // checked, locked box and S gives a checked box that can still be changed.
    m_.EinstellungSchreiben(QStringLiteral("AbgeschlosseneMonate2024"), QStringLiteral("JJS"));
    m_.MonatsStatus = frame::MonatsStatusAuffuellen(QStringLiteral("JJS"));
    {
        frame::MonatsDialog d(m_, 3, h_.get());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Abrechnungsmonat einstellen"));
        EXPECT_EQ(d.liste()->currentText(), QStringLiteral("März"));
        EXPECT_EQ(d.liste()->count(), 12);
        EXPECT_EQ(d.jahr()->text(), QStringLiteral("Abrechnungsjahr:2024"));
        // Box numbers are 1-based months: kaestchen(1) is January.
        EXPECT_TRUE(d.kaestchen(1)->isChecked());
        EXPECT_FALSE(d.kaestchen(1)->isEnabled());
        EXPECT_TRUE(d.kaestchen(3)->isChecked());
        EXPECT_TRUE(d.kaestchen(3)->isEnabled());
        EXPECT_FALSE(d.kaestchen(4)->isChecked());
        d.kaestchen(5)->setChecked(true);
        d.kaestchen(3)->setChecked(false);
        // The list index is zero-based and the month is 1-based. Index 5 is June, so NeuerMonat
        // gives 6, just as the starting month 3 showed "März".
        d.liste()->setCurrentIndex(5);
        d.ok();
        EXPECT_EQ(d.NeuerMonat(), 6);
    }
    // Trace: J and J stay, the unchecked March becomes N, the newly checked May becomes S, and all
    // other months are N. That gives JJNNSNNNNNNN, written to the setting and to MonatsStatus
    // alike.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("AbgeschlosseneMonate2024")), QStringLiteral("JJNNSNNNNNNN"));
    EXPECT_EQ(m_.MonatsStatus, QStringLiteral("JJNNSNNNNNNN"));

    // Abbruch: nothing stored, no month.
    frame::MonatsDialog d(m_, 6, h_.get());
    d.kaestchen(12)->setChecked(true);
    // reject() skips the writing done by ok(), so December's box is lost and no month is chosen.
    d.reject();
    EXPECT_EQ(d.NeuerMonat(), 0);
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("AbgeschlosseneMonate2024")), QStringLiteral("JJNNSNNNNNNN"));
}

TEST_F(FrameDialoge, OptionenErsterStartUndOK)
{
    m_.EinstellungSchreiben(frame::BereichsSchluessel(3), frame::PasswortHash(QStringLiteral("alt")));
    // The stored value of area 3 is kept to show later that ok() leaves rows that were not edited
    // unchanged.
    const QString alt3 = m_.EinstellungLesen(frame::BereichsSchluessel(3), std::nullopt, false, true);
    frame::OptionenDialog d(m_, *h_);
    for (int i = 0; i < frame::AnzahlOptionen; ++i)
        EXPECT_EQ(d.kaestchen(i)->isChecked(), i == 2 || i == 5 || i == 16) << i;
    EXPECT_EQ(d.passwoerter()->rowCount(), 39);
    EXPECT_EQ(d.passwoerter()->item(20, 0)->text(), QStringLiteral("Stammdaten/Mandanten-Wechsel"));
    // Row 3 has a stored hash, so the table shows the placeholder instead of the value. Row 4 has
    // none and shows an empty cell.
    EXPECT_EQ(d.passwoerter()->item(3, 1)->text(), frame::PasswortPlatzhalter);
    EXPECT_EQ(d.passwoerter()->item(4, 1)->text(), QString());
    EXPECT_GT(d.status()->rowCount(), 5);
    EXPECT_EQ(d.status()->horizontalHeaderItem(0)->text(), QStringLiteral("Tabelle aus: ") + m_.MandantDatei);

    d.kaestchen(0)->setChecked(true);    // hide the toolbar
    d.kaestchen(4)->setChecked(true);    // client option
    d.kaestchen(15)->setChecked(true);   // SEPA
    d.kaestchen(16)->setChecked(false);
    // The seven-character entry "Perso!x" is cut to its first five characters before hashing, as
    // the check further down proves.
    d.passwortEingeben(6, QStringLiteral("Perso!x"));
    d.ok();

    // Box 0 hid the main window's toolbar and cleared Funktionsleiste. Box 15 set the bank program
    // name, and unchecking box 16 gives print job option 135 the value 0.
    EXPECT_FALSE(h_->leisteSichtbar());
    EXPECT_FALSE(frame::programm().opt.Funktionsleiste);
    EXPECT_EQ(frame::programm().BankProgrammName, QStringLiteral("ZQ-SEPA für Windows"));
    EXPECT_EQ(h_->druckJobOption(135), 0);
    EXPECT_TRUE(m_.AkkordAusblenden);
    // The client option of box 4 reaches both the client object and its stored setting, as the
    // text "True".
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("AkkordAusblenden")), QStringLiteral("True"));
    // Only the edited cell is written, as a hash of its first five characters.
    const QString neu6 = m_.EinstellungLesen(frame::BereichsSchluessel(6), std::nullopt, false, true);
    EXPECT_TRUE(frame::PasswortPasst(QStringLiteral("Perso"), neu6));
    EXPECT_EQ(m_.EinstellungLesen(frame::BereichsSchluessel(3), std::nullopt, false, true), alt3);
    // Row 4 was neither filled nor edited, so nothing is written and the read falls back to its
    // default.
    EXPECT_EQ(m_.EinstellungLesen(frame::BereichsSchluessel(4), QStringLiteral("<fehlt>")), QStringLiteral("<fehlt>"));
}

TEST_F(FrameDialoge, OptionenAbbruchAendertNichtsUndGeleertesPasswortOeffnet)
{
    m_.EinstellungSchreiben(frame::BereichsSchluessel(0), frame::PasswortHash(QStringLiteral("m")));
    {
        frame::OptionenDialog d(m_, *h_);
        d.kaestchen(13)->setChecked(true);
        d.passwortEingeben(0, QString());
        // reject() throws away both the checked box 13 and the emptied password cell.
        d.reject();
    }
    EXPECT_FALSE(frame::programm().opt.TabellenOhneZebramuster);
    EXPECT_FALSE(m_.EinstellungLesen(frame::BereichsSchluessel(0), std::nullopt, false, true).isEmpty());
    frame::OptionenDialog d(m_, *h_);
    d.passwortEingeben(0, QString());
    d.ok();
    // With ok(), an emptied cell writes an empty value, so area 0 then has no password.
    EXPECT_TRUE(m_.EinstellungLesen(frame::BereichsSchluessel(0), std::nullopt, false, true).isEmpty());
}

TEST_F(FrameDialoge, GrundwerteReportdruckLoeschtNurDieDruckerdateien)
{
    // Four empty files are created in the program directory. The filter below keeps names with a
    // dot, and only C.LST of these must survive.
    for (const char* n : {"A.LBP", "B.CRV", "C.LST", "D.LSP"}) {
        QFile f(programm_ + QLatin1Char('/') + QString::fromLatin1(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    frame::OptionenDialog d(m_, *h_);
    // The answer is queued before the call, because the question is asked inside reportGrundwerte.
    dialoge_.antworte(dialoge::vbJa);
    d.reportGrundwerte();
    // Exactly one question is asked, and it is the fixed text of ReportGrundwerteFrage.
    EXPECT_EQ(dialoge_.texte(), QStringList{frame::ReportGrundwerteFrage});
    EXPECT_EQ(QDir(programm_).entryList(QDir::Files).filter(QStringLiteral(".")),
              (QStringList{QStringLiteral("C.LST"), QStringLiteral("ZQLOHN.MDB")}));
}

// The help topics asked for, in order; the rest of the window services does nothing here.
class HilfeAufzeichnung : public steuerelemente::Fensterdienste {
public:
    // Only hilfeZeigen records anything. The other services do nothing, so showing a dialog here
    // changes no focus, position or font.
    void feldFokus(QWidget*, const QString&) override {}
    void hilfeZeigen(int kontext) override { kontexte.push_back(kontext); }
    void formPosition(QWidget*, bool, int, bool, bool) override {}
    void schriftAnwenden(QWidget*) override {}
    void bereichsFehler(QWidget*) override {}
    std::vector<int> kontexte;
};

// F1 opens each dialog's own topic and goes no further (the web-update window too, which used to
// swallow it); the key leaves the dialog open.
TEST_F(FrameDialoge, F1OeffnetDasThemaDesDialogs)
{
    HilfeAufzeichnung aufzeichnung;
    // The previous services are returned and put back at the end. Every check in the loop is an
    // EXPECT, so the restore is always reached.
    steuerelemente::Fensterdienste* vorher = steuerelemente::setzeFensterdienste(&aufzeichnung);
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> erzeugen;
        int kontext;
    } faelle[] = {
        {"Passwort", [] { return std::make_unique<frame::PasswortFenster>(12); }, frame::HilfePasswort},
        {"Monat", [this] { return std::make_unique<frame::MonatsDialog>(m_, 3, h_.get()); }, frame::HilfeMonat},
        {"Optionen", [this] { return std::make_unique<frame::OptionenDialog>(m_, *h_); }, frame::HilfeOptionen},
        {"Info", [this] { return std::make_unique<frame::InfoFenster>(h_.get()); }, frame::HilfeInfo},
        {"WebUpdate", [this] { return std::make_unique<frame::WebUpdateFenster>(h_.get()); }, frame::HilfeWebUpdate},
    };
    for (const auto& f : faelle) {
        aufzeichnung.kontexte.clear();
        std::unique_ptr<QDialog> d = f.erzeugen();
        d->show();
        // F1 goes to the widget holding the focus if there is one, otherwise to the dialog itself.
        QWidget* ziel = d->focusWidget() ? d->focusWidget() : d.get();
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // sendEvent must report the key as handled, so it is not passed further up.
        EXPECT_TRUE(QApplication::sendEvent(ziel, &druck)) << f.name;
        // Exactly one topic per dialog: the list was cleared before the dialog was created.
        EXPECT_EQ(aufzeichnung.kontexte, std::vector<int>{f.kontext}) << f.name;
        EXPECT_TRUE(d->isVisible()) << f.name;
    }
    steuerelemente::setzeFensterdienste(vorher);
}

// Enter on a check box of the options moves on to the next one, Enter on a button chooses it, and
// Esc chooses Abbruch.
TEST_F(FrameDialoge, OptionenEnterGehtWeiterEscBricht)
{
    {
        frame::OptionenDialog d(m_, *h_);
        d.show();
        // The window is made active and events are processed, so setFocus really takes effect
        // before keys are sent and focusWidget() is compared.
        QApplication::setActiveWindow(&d);
        d.kaestchen(0)->setFocus();
        QApplication::processEvents();
        const bool vorher = d.kaestchen(0)->isChecked();
        // Enter on box 0 moves the focus to box 1 and leaves box 0's state as it was.
        taste(d.kaestchen(0), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(QApplication::focusWidget(), d.kaestchen(1));
        EXPECT_EQ(d.kaestchen(0)->isChecked(), vorher);
        EXPECT_TRUE(d.isVisible());
        // Esc hides the dialog with result Rejected.
        taste(d.kaestchen(1), Qt::Key_Escape, QString(QChar(27)));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    frame::OptionenDialog d(m_, *h_);
    d.show();
    QApplication::setActiveWindow(&d);
    // The button is looked up by its object name. ASSERT stops the test before a null pointer
    // would be used.
    auto* abbruch = d.findChild<QPushButton*>(QStringLiteral("Abbruch"));
    ASSERT_NE(abbruch, nullptr);
    abbruch->setFocus();
    QApplication::processEvents();
    // Enter on the focused Abbruch button chooses that button, so the dialog closes rejected
    // instead of taking the OK path.
    taste(abbruch, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

} // namespace
