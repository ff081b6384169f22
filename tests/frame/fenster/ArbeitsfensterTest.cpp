// The real work windows in the main window, as a clerk meets them: each opens from its menu item,
// leaves the help line ready, and closes by Esc and by "Schließen" without leaving an empty frame;
// F1 without a help file; Qt's own dialogs and text-field menus in German after start.
#include "../TestMandanten.h"
#include "abrechnung/fenster/AbrgMask.h"
#include "frame/Befehle.h"
#include "frame/Programm.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/HauptFenster.h"
#include "frame/fenster/Start.h"
#include "listen/fenster/ListeFrm.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/fenster/KKMask.h"
#include "stammdaten/fenster/LGrpMask.h"
#include "stammdaten/fenster/LohnMask.h"
#include "stammdaten/fenster/MandantFenster.h"
#include "stammdaten/fenster/PersonalFenster.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <memory>
#include <QPushButton>
#include <QTranslator>

namespace {

using frame::Menue;

// Help-line text a command shows while it loads its window; the close test checks it no longer
// shows once the window is open.
const QString Warten = QStringLiteral("Bitte warten! Programmteil wird geladen...");

// Sends the press and the release straight to the widget, without the event queue, so a handler
// reacting to either half has run when this returns.
void taste(QWidget* w, int key)
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

// The program's own client (the windows' factories take it), in a folder of the test.
class Arbeitsfenster : public testhilfe::TestMitDialogen {
protected:
    // The order matters: template and client 0 are prepared without dialogs, then the program's
    // own current client is opened under zustimmer_, so a notice at opening is answered, and the
    // test stops if it is not open.
    void SetUp() override
    {
        testhilfe::TestMitDialogen::SetUp();
        // Resets the program-wide settings, so a change made by an earlier test, such as the help
        // file cleared below, does not carry over.
        frame::programm() = frame::Programm{};
        const QString programm = ordner() + QStringLiteral("/programm");
        const QString daten = ordner() + QStringLiteral("/daten");
        QDir().mkpath(daten);
        testmandanten::VorlageBereitstellen(programm);
        testmandanten::MandantVorbereiten(programm, daten, 0);
        data::Mandant& m = data::aktuellerMandant();
        m.heute = testmandanten::Heute;
        m.setzeUmgebung(&umgebung_);
        m.ProgrammPfad = programm + QLatin1Char('/');
        m.DatenPfad = daten + QLatin1Char('/');
        m.MandantNr = 0;
        dialoge::DialogDienst* vorher = dialoge::setzeDienst(&zustimmer_);
        bool ok = false;
        m.MandantOeffnen(ok);
        dialoge::setzeDienst(vorher);
        ASSERT_TRUE(m.offen());
        // Set only after opening: from here on every area password the commands ask for is granted
        // without a prompt.
        umgebung_.antwort = [](int) { return true; };
        // These calls install the real window factories; TearDown registers nullptr under the same
        // names again.
        stammdaten::fenster::PersonalRegistrieren();
        stammdaten::fenster::LGrpMaskRegistrieren();
        stammdaten::fenster::KKMaskRegistrieren();
        stammdaten::fenster::LohnMaskRegistrieren();
        stammdaten::fenster::MandantRegistrieren();
        listen::fenster::ListeFrmRegistrieren();
        abrechnung::fenster::AbrgMaskRegistrieren();
        h_ = std::make_unique<frame::HauptFenster>(m);
        h_->resize(1200, 850);
        h_->show();
    }
    void TearDown() override
    {
        // The work windows are unloaded and the main window destroyed before the factories are
        // unregistered and the client is closed.
        h_->alleFensterEntladen();
        h_->ohneEndbehandlung();
        h_.reset();
        // The other tests of this program see the placeholders again.
        for (const char* n : {"Personal", "LGrpMask", "KKMask", "LohnMask", "Mandant", "ListeFrm", "AbrgMask"})
            frame::registriereFenster(QString::fromUtf8(n), nullptr);
        // The AbrgMask registration also installs an input hand-over, cleared here with the
        // factories.
        frame::registriereEingabenUebergabe(QStringLiteral("AbrgMask"), nullptr);
        data::Mandant& m = data::aktuellerMandant();
        dialoge::DialogDienst* vorher = dialoge::setzeDienst(&zustimmer_);
        m.MandantSchliessen();
        dialoge::setzeDienst(vorher);
        // umgebung_ dies with the fixture while the current client is program-wide, so the client
        // must not keep pointing at it.
        m.setzeUmgebung(nullptr);
        testhilfe::TestMitDialogen::TearDown();
    }
    // The MDI frames of the work area: one is expected after opening a window, none after closing
    // it.
    QList<QMdiSubWindow*> rahmen() const { return h_->arbeitsflaeche()->subWindowList(); }
    // Lets queued closes and deferred deletes run.
    static void warten()
    {
        // Three rounds, since a close may itself post further events; the explicit DeferredDelete
        // flush runs pending deleteLater calls that processEvents alone leaves waiting outside an
        // event loop.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::unique_ptr<frame::HauptFenster> h_;
    testmandanten::AufzeichnendeUmgebung umgebung_;
    testmandanten::Zustimmer zustimmer_;
};

TEST_F(Arbeitsfenster, SchliessenPerTasteUndKnopfNimmtDenRahmenMit)
{
    struct Fall {
        const char* name;
        Menue menue;
        int index;
    };
    // The name is the objectName of the opened widget; LGrpMask and ListeFrm occur twice because
    // two menu items open the same window with different inputs, and each must close.
    const Fall faelle[] = {
        {"Personal", Menue::Stammdaten, 0},      {"LohnMask", Menue::Stammdaten, 1}, {"LGrpMask", Menue::Stammdaten, 2},
        {"KKMask", Menue::Stammdaten, 3},        {"LGrpMask", Menue::Stammdaten, 4}, {"Mandant", Menue::Stammdaten, 9},
        {"AbrgMask", Menue::Abrechnung, 0},      {"ListeFrm", Menue::Listen, 0},     {"ListeFrm", Menue::Listen, 3},
    };
    for (const Fall& f : faelle) {
        for (const bool perTaste : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.index) + (perTaste ? " Esc" : " Schließen"));
            h_->befehle().ausfuehren(f.menue, f.index);
            warten();
            // ASSERT stops this case before at(0) is read on an empty list.
            ASSERT_EQ(rahmen().size(), 1);
            QWidget* w = rahmen().at(0)->widget();
            ASSERT_NE(w, nullptr);
            // Checks the real window opened, not a placeholder of the same name.
            EXPECT_EQ(w->objectName(), QString::fromUtf8(f.name));
            // The wait text of the command does not outlive the opening.
            EXPECT_NE(h_->hilfe(), Warten);
            if (perTaste) {
                // In a grid the first Esc may only mark the row again; the second closes.
                for (int i = 0; i < 2 && !rahmen().isEmpty(); ++i) {
                    // Esc goes to the focused widget when it lies inside the window, as a key the
                    // clerk presses would, otherwise to the window itself; the loop stops as soon
                    // as the frame is gone.
                    QWidget* ziel = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : w;
                    taste(ziel, Qt::Key_Escape);
                    warten();
                }
            } else {
                // The Schließen key is found through the window's SchluesselLeiste by its caption
                // and must be enabled before it is triggered.
                auto* leiste = w->findChild<steuerelemente::SchluesselLeiste*>();
                ASSERT_NE(leiste, nullptr);
                QAction* zu = leiste->knopf(QStringLiteral("Schließen"));
                ASSERT_NE(zu, nullptr);
                ASSERT_TRUE(zu->isEnabled());
                zu->trigger();
            }
            warten();
            // No frame left means the frame went with its content rather than staying behind
            // empty.
            EXPECT_TRUE(rahmen().isEmpty());
            // GoogleTest evaluates the streamed message only on failure, so front() is read only
            // when the list is not empty.
            EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.gezeigt().front().text.toStdString();
            dialoge_.leeren();
        }
    }
}

TEST_F(Arbeitsfenster, ListenspaltenMitLesbarenKoepfenUndBreiten)
{
    // The payment list of fixed deductions joins tables: its heads show field names, not SQL names.
    h_->befehle().ausfuehren(Menue::Abrechnung, 4);
    // Menu Abrechnung item 4 is the fixed-deduction list; warten lets it finish opening.
    warten();
    ASSERT_EQ(rahmen().size(), 1);
    auto* g = rahmen().at(0)->widget()->findChild<steuerelemente::Gitter*>();
    ASSERT_NE(g, nullptr);
    const QFontMetrics fm(g->horizontalHeader()->font());
    int gezeigt = 0;
    int qualifiziert = 0;
    // Only shown columns count: each head must show a plain field name and its column must be at
    // least as wide as that head in the header's font.
    for (int i = 0; i < g->modell()->columnCount(); ++i) {
        if (g->isColumnHidden(i))
            continue;
        ++gezeigt;
        if (g->modell()->spalte(i).name.contains(QLatin1Char('.')))
            ++qualifiziert;   // the list names it "Tabelle.Feld"; the sort keeps that name
        const QString kopf = g->modell()->headerData(i, Qt::Horizontal).toString();
        SCOPED_TRACE(kopf.toStdString());
        EXPECT_FALSE(kopf.contains(QLatin1Char('.')));
        EXPECT_GE(g->columnWidth(i), fm.horizontalAdvance(kopf));
    }
    // More than two shown columns and at least one qualified name prove the loop really checked a
    // joined list.
    EXPECT_GT(gezeigt, 2);
    EXPECT_GT(qualifiziert, 0);
}

TEST_F(Arbeitsfenster, HilfezeileVonKontrollkaestchenUndAuswahl)
{
    // A bare widget outside the main window: FeldFokus writes to the main window's help line all
    // the same.
    QWidget fenster;
    auto* aktiv = new QCheckBox(QStringLiteral("&Aktiv"), &fenster);
    auto* kasse = new QComboBox(&fenster);
    auto* name = new QLabel(QStringLiteral("&Krankenkasse"), &fenster);
    name->setBuddy(kasse);
    auto* sonder = new QComboBox(&fenster);
    sonder->setProperty("Tag", QStringLiteral("Sonderbehandlung"));
    auto* ohne = new QComboBox(&fenster);
    ohne->setToolTip(QStringLiteral("Zahlungsart"));
    struct Fall {
        QWidget* feld;
        QString text;
    };
    // Four sources of the field's name: the check box's own text without "&", the buddy label's
    // text, the "Tag" property, and the tool tip.
    for (const Fall& f : {Fall{aktiv, QStringLiteral("Aktiv ein/aus")},
                          Fall{kasse, QStringLiteral("Krankenkasse eingeben oder auswählen per F4")},
                          Fall{sonder, QStringLiteral("Sonderbehandlung eingeben oder auswählen per F4")},
                          Fall{ohne, QStringLiteral("Zahlungsart eingeben oder auswählen per F4")}}) {
        SCOPED_TRACE(f.text.toStdString());
        frame::FeldFokus(f.feld);
        EXPECT_EQ(h_->hilfe(), f.text);
    }
}

TEST_F(Arbeitsfenster, HilfeOhneHilfedateiSagtEsEinmal)
{
    // With no help file, Info item 0 must say so once, in a message titled "Hilfe".
    frame::programm().HilfeDatei.clear();
    dialoge_.antworte(dialoge::vbOK);
    h_->befehle().ausfuehren(Menue::Info, 0);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Es ist keine Hilfedatei installiert.\rDie Hilfe mit F1 steht deshalb nicht zur Verfügung."));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Hilfe"));
    // F1 in a work window afterwards: the help line says it, no second message.
    h_->befehle().ausfuehren(Menue::Stammdaten, 9);
    warten();
    ASSERT_EQ(rahmen().size(), 1);
    QWidget* w = rahmen().at(0)->widget();
    // The same focus choice as for Esc; F1 must then only set the help line, so the dialog count
    // stays at one.
    taste(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : w, Qt::Key_F1);
    EXPECT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(h_->hilfe(), QStringLiteral("Es ist keine Hilfedatei installiert."));
}

TEST_F(Arbeitsfenster, QtEigeneTexteAufDeutsch)
{
    // The returned translator is installed; the test removes and deletes it at its end.
    QTranslator* t = frame::QtTexteDeutsch();
    ASSERT_NE(t, nullptr) << "Qt's German catalogue (qtbase_de.qm) is missing: scripts/abhaengigkeiten.sh installs it";
    QLineEdit feld;
    std::unique_ptr<QMenu> menue(feld.createStandardContextMenu());
    QStringList texte;
    for (QAction* a : menue->actions())
        if (!a->isSeparator())
            texte << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(texte, (QStringList{QStringLiteral("&Rückgängig"), QStringLiteral("Wieder&herstellen"), QStringLiteral("&Ausschneiden"),
                                  QStringLiteral("&Kopieren"), QStringLiteral("Einf&ügen"), QStringLiteral("Löschen"),
                                  QStringLiteral("Alles auswählen")}));
    QFileDialog d(nullptr, QStringLiteral("Datei"));
    // Without the native dialog, Qt builds its own labels and buttons as children, so they can be
    // read.
    d.setOption(QFileDialog::DontUseNativeDialog);
    QStringList beschriftungen;
    for (const QLabel* l : d.findChildren<QLabel*>())
        beschriftungen << l->text();
    EXPECT_TRUE(beschriftungen.contains(QStringLiteral("Datei&name:"))) << beschriftungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(beschriftungen.contains(QStringLiteral("Suchen in:")));
    QStringList knoepfe;
    for (const QPushButton* k : d.findChildren<QPushButton*>())
        knoepfe << k->text();
    EXPECT_TRUE(knoepfe.contains(QStringLiteral("Abbrechen"))) << knoepfe.join(QLatin1Char('|')).toStdString();
    // Removed before deletion, so the application holds no pointer to the deleted translator.
    QCoreApplication::removeTranslator(t);
    delete t;
}

} // namespace
