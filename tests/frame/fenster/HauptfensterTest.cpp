// The shared services of the main window and the form helpers every window calls.
#include "../TestMandanten.h"
#include "frame/Fensterplatz.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/HauptFenster.h"
#include "frame/fenster/Symbole.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// Unlike the dialog fixture, this one opens no client and does not apply the toolbars. It only
// resets the program settings and shows a main window.
class Hauptfenster : public testmandanten::MitMandanten {
protected:
    void SetUp() override
    {
        testmandanten::MitMandanten::SetUp();
        frame::programm() = frame::Programm{};
        h_ = std::make_unique<frame::HauptFenster>(m_);
        h_->show();
    }
    void TearDown() override
    {
        h_->ohneEndbehandlung();
        h_.reset();
        testmandanten::MitMandanten::TearDown();
    }
    // Adds a plain widget as an MDI work window. Its object name and title are what
    // fensterAktivieren searches for.
    QMdiSubWindow* arbeitsfenster(const QString& name, const QString& titel)
    {
        auto* w = new QWidget;
        w->setObjectName(name);
        w->setWindowTitle(titel);
        // addSubWindow hands the widget to the new subwindow, which owns and deletes it.
        QMdiSubWindow* s = h_->arbeitsflaeche()->addSubWindow(w);
        s->show();
        return s;
    }
    std::unique_ptr<frame::HauptFenster> h_;
};

TEST_F(Hauptfenster, Hilfezeile)
{
    // The '&' accelerator mark is removed from the help line, and an empty text shows "Bereit".
    h_->hilfe(QStringLiteral("&Datensicherung"));
    EXPECT_EQ(h_->hilfe(), QStringLiteral("Datensicherung"));
    h_->hilfe(QString());
    EXPECT_EQ(h_->hilfe(), QStringLiteral("Bereit"));
}

TEST_F(Hauptfenster, GemeinsamesKontextmenue)
{
    h_->PopupMenueFuellen({QStringLiteral("eins")});
    EXPECT_EQ(h_->popupMenue()->actions().size(), 1);
    EXPECT_EQ(h_->popupMenue()->actions()[0]->text(), QStringLiteral("eins"));
    // Each call replaces the entries, and "-" becomes a separator.
    h_->PopupMenueFuellen({QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("c")});
    ASSERT_EQ(h_->popupMenue()->actions().size(), 3);
    EXPECT_TRUE(h_->popupMenue()->actions()[1]->isSeparator());
    h_->popupMenue()->actions()[2]->trigger();
    // The result is the 1-based position of the triggered entry, with the separator counted. The
    // first read gives 3, the second read gives 0, and the menu then holds only its first entry.
    EXPECT_EQ(h_->PopupSelected(), 3);
    EXPECT_EQ(h_->PopupSelected(), 0);
    EXPECT_EQ(h_->popupMenue()->actions().size(), 1);
    EXPECT_EQ(h_->popupMenue()->actions()[0]->text(), QStringLiteral("a"));
}

TEST_F(Hauptfenster, FensterAktivierenUndAlleSchliessen)
{
    EXPECT_TRUE(h_->alleFensterSchliessen());   // nothing open: no question
    h_->hilfe(QStringLiteral("x"));
    // A search that finds nothing also resets the help line from "x" to "Bereit".
    EXPECT_FALSE(h_->fensterAktivieren(QStringLiteral("Personal"), QString()));
    EXPECT_EQ(h_->hilfe(), QStringLiteral("Bereit"));

    QMdiSubWindow* a = arbeitsfenster(QStringLiteral("LGrpMask"), QStringLiteral("Lohngruppen bearbeiten"));
    arbeitsfenster(QStringLiteral("LGrpMask"), QStringLiteral("Bankverbindungen bearbeiten"));
    // The window searched for is minimized first, to show that activating it also restores it.
    a->showMinimized();
    // Both windows have the name LGrpMask. Only the title "Lohngruppen bearbeiten" matches "Lohn",
    // so a is chosen.
    EXPECT_TRUE(h_->fensterAktivieren(QStringLiteral("LGrpMask"), QStringLiteral("Lohn")));
    EXPECT_FALSE(a->isMinimized());
    EXPECT_EQ(h_->arbeitsflaeche()->activeSubWindow(), a);
    EXPECT_FALSE(h_->fensterAktivieren(QStringLiteral("LGrpMask"), QStringLiteral("lohn")));   // letter case counts

    // With the answer No, one Yes/No question titled "Fenster schließen" is asked and both windows
    // stay open.
    dialoge_.antworte(dialoge::vbNein);
    EXPECT_FALSE(h_->alleFensterSchliessen());
    EXPECT_EQ(h_->arbeitsflaeche()->subWindowList().size(), 2);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Fenster schließen"));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein);
    dialoge_.antworte(dialoge::vbJa);
    EXPECT_TRUE(h_->alleFensterSchliessen());
    // Pending events are processed before the list is read, so the closed subwindows have been
    // removed from it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(h_->arbeitsflaeche()->subWindowList().isEmpty());
}

// Alt plus a letter that a menu of the menu bar also uses: inside a work window its own button is
// pressed, and the key neither opens the menu nor reaches the field that has the focus.
TEST_F(Hauptfenster, AltTasteDruecktDenKnopfDesArbeitsfensters)
{
    // Each button's mnemonic letter is the same letter a menu of the menu bar uses.
    const struct {
        const char* knopf;
        Qt::Key taste;
        const char* menue;
    } faelle[] = {{"&Drucken", Qt::Key_D, "&Datei"},
                  {"&Speichern", Qt::Key_S, "&Stammdaten"},
                  {"&Abbruch", Qt::Key_A, "&Abrechnung"},
                  {"&Löschen", Qt::Key_L, "&Listen"}};
    // The menu texts are collected so each case first proves its clash really exists; otherwise
    // the test could pass without any conflict.
    QStringList menues;
    for (QAction* a : h_->menuBar()->actions())
        menues << a->text();
    QMdiSubWindow* sub = arbeitsfenster(QStringLiteral("Probe"), QStringLiteral("Probe"));
    QWidget* w = sub->widget();
    auto* feld = new QLineEdit(w);
    feld->move(0, 0);
    int y = 30;
    std::vector<std::pair<QPushButton*, int>> knoepfe;
    for (const auto& fall : faelle) {
        auto* k = new QPushButton(QString::fromUtf8(fall.knopf), w);
        k->move(0, y);
        y += 30;
        k->show();
        knoepfe.push_back({k, 0});
        // The button is added before connecting, so size() - 1 is its own index. The vector is
        // captured by reference and indexed on each click, so its growth does not matter.
        QObject::connect(k, &QPushButton::clicked, [&knoepfe, i = knoepfe.size() - 1] { ++knoepfe[i].second; });
    }
    feld->show();
    sub->resize(300, 220);
    h_->activateWindow();
    // Alt shortcuts reach only the active window. If it never becomes active, the cases would mean
    // nothing, so the test stops.
    ASSERT_TRUE(QTest::qWaitForWindowActive(h_.get()));
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        SCOPED_TRACE(faelle[i].knopf);
        ASSERT_TRUE(menues.contains(QString::fromUtf8(faelle[i].menue)));
        feld->setFocus();
        QTest::keyClick(feld, faelle[i].taste, Qt::AltModifier);
        QTest::qWait(250);   // the button's click is animated
        EXPECT_EQ(knoepfe[i].second, 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The letter must not have been typed into the focused field.
        EXPECT_TRUE(feld->text().isEmpty());
        // Closes a popup left by a failing case so it cannot catch the keys of the next case.
        if (QWidget* p = QApplication::activePopupWidget())
            p->close();
    }
}

TEST_F(Hauptfenster, OffenesEinzelfensterBekommtDieEingabenDesNeuenAufrufs)
{
    // A window that exists once is reused; the second call's inputs reach it instead of being dropped.
    frame::registriereFenster(QStringLiteral("EinzelTest"), [](const frame::FensterAufruf&, QWidget*) -> QWidget* {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("EinzelTest"));
        return w;
    });
    QVariantMap erhalten;
    frame::registriereEingabenUebergabe(QStringLiteral("EinzelTest"),
                                        [&](QWidget*, const frame::FensterAufruf& a) { erhalten = a.eingaben; });
    // The eingaben map is the fourth member of the call and starts empty.
    frame::FensterAufruf aufruf{QStringLiteral("EinzelTest"), false, true, {}};
    h_->fensterOeffnen(aufruf);
    EXPECT_TRUE(erhalten.isEmpty());
    aufruf.eingaben = {{QStringLiteral("NeueNr"), 12}};
    h_->fensterOeffnen(aufruf);
    EXPECT_EQ(h_->arbeitsflaeche()->subWindowList().size(), 1);
    // The second call opens no second window and hands its inputs, NeueNr = 12, to the registered
    // function.
    EXPECT_EQ(erhalten.value(QStringLiteral("NeueNr")).toInt(), 12);
    // The registrations are global, so both are removed with nullptr so later tests do not see
    // EinzelTest.
    frame::registriereEingabenUebergabe(QStringLiteral("EinzelTest"), nullptr);
    frame::registriereFenster(QStringLiteral("EinzelTest"), nullptr);
}

TEST_F(Hauptfenster, FensterAnordnen)
{
    QMdiSubWindow* a = arbeitsfenster(QStringLiteral("A"), QStringLiteral("A"));
    QMdiSubWindow* b = arbeitsfenster(QStringLiteral("B"), QStringLiteral("B"));
    const QSize flaeche = h_->arbeitsflaeche()->viewport()->size();
    // Mode 1 stacks the windows: a gets the full width and the top half. With a viewport of
    // 800x600, a is (0, 0, 800, 300) and b starts at y = 300.
    h_->fensterAnordnen(1);
    EXPECT_EQ(a->geometry(), QRect(0, 0, flaeche.width(), flaeche.height() / 2));
    EXPECT_EQ(b->y(), flaeche.height() / 2);
    // Mode 2 places them side by side: with 800x600, a is (0, 0, 400, 600) and b starts at x =
    // 400.
    h_->fensterAnordnen(2);
    EXPECT_EQ(a->geometry(), QRect(0, 0, flaeche.width() / 2, flaeche.height()));
    EXPECT_EQ(b->x(), flaeche.width() / 2);
}

TEST_F(Hauptfenster, LeistenlayoutWirdGespeichertUndWiederhergestellt)
{
    // "Ende:1" puts Ende first, and ":0" hides Personal.
    h_->leiste()->layoutAnwenden(QStringLiteral("Ende:1;Personal:0"));
    EXPECT_EQ(h_->leiste()->schluessel().first(), QStringLiteral("Ende"));
    EXPECT_FALSE(h_->leiste()->knopfSichtbar(QStringLiteral("Personal")));
    // Sending the change signal by hand stores the layout under ZQLOHN30Toolbar1/Benutzer. The
    // stored text continues past the given entries with the remaining buttons, such as Lohnart:1.
    emit h_->leiste()->layoutGeaendert();
    const QString gespeichert = registry::GetSetting(registry::App, QStringLiteral("ZQLOHN30Toolbar1"), QStringLiteral("Benutzer"));
    EXPECT_TRUE(gespeichert.startsWith(QStringLiteral("Ende:1;Personal:0;Lohnart:1")));

    frame::HauptFenster neu(m_);
    neu.show();
    frame::programm().opt.VariableSchriften = false;
    // A second window reads the stored layout. Because VariableSchriften is false, the Schrift
    // button is hidden as well.
    neu.leistenAnwenden();
    EXPECT_EQ(neu.leiste()->schluessel().first(), QStringLiteral("Ende"));
    EXPECT_FALSE(neu.leiste()->knopfSichtbar(QStringLiteral("Personal")));
    EXPECT_FALSE(neu.leiste()->knopfSichtbar(QStringLiteral("Schrift")));
    neu.ohneEndbehandlung();
}

TEST(Symbole, JederSchluesselHatEinBild)
{
    // Every key must give an image of the requested size: 24 keys at 32x32 and 18 keys at 20x20.
    // An unknown key gives a null icon.
    for (const QString& k : frame::Bild1Schluessel())
        EXPECT_EQ(frame::Bild1(k).pixmap(32, 32).size(), QSize(32, 32)) << k.toStdString();
    for (const QString& k : frame::Bild2Schluessel())
        EXPECT_EQ(frame::Bild2(k).pixmap(20, 20).size(), QSize(20, 20)) << k.toStdString();
    EXPECT_EQ(frame::Bild1Schluessel().size(), 24);
    EXPECT_EQ(frame::Bild2Schluessel().size(), 18);
    EXPECT_TRUE(frame::Bild1(QStringLiteral("Unbekannt")).isNull());
}

class Formhilfen : public Hauptfenster {};

TEST_F(Formhilfen, FensterplatzWirdGespeichertUndWiederhergestellt)
{
    QWidget dlg(h_.get(), Qt::Dialog);
    dlg.setObjectName(QStringLiteral("Rechner"));
    dlg.resize(300, 200);
    // Nothing is stored for "Rechner", so the dialog is centred on the main window's frame. For a
    // frame at (100, 100) sized 1000x800, a 300x200 dialog is placed at (450, 400).
    frame::FormPosition(&dlg, true);
    const QRect haupt = h_->frameGeometry();
    EXPECT_EQ(dlg.size(), QSize(300, 200));
    EXPECT_EQ(dlg.pos(), QPoint(haupt.left() + (haupt.width() - 300) / 2, haupt.top() + (haupt.height() - 200) / 2));

    dlg.setGeometry(40, 60, 320, 240);
    // Saving writes State "0" and a Position of four numbers, hence three semicolons. A second
    // widget with the same object name then gets the same geometry back.
    frame::FormPosition(&dlg, false);
    EXPECT_EQ(registry::GetSetting(registry::App, QStringLiteral("Rechner"), QStringLiteral("State")), QStringLiteral("0"));
    EXPECT_EQ(registry::GetSetting(registry::App, QStringLiteral("Rechner"), QStringLiteral("Position")).count(QLatin1Char(';')), 3);
    QWidget wieder(h_.get(), Qt::Dialog);
    wieder.setObjectName(QStringLiteral("Rechner"));
    frame::FormPosition(&wieder, true);
    EXPECT_EQ(wieder.geometry(), QRect(40, 60, 320, 240));

    // A stored state beyond 2 is clamped; a position of three numbers is not used.
    registry::SaveSetting(registry::App, QStringLiteral("Rechner"), QStringLiteral("State"), QStringLiteral("7"));
    registry::SaveSetting(registry::App, QStringLiteral("Rechner"), QStringLiteral("Position"), QStringLiteral("1;2;3"));
    QWidget drei(h_.get(), Qt::Dialog);
    drei.setObjectName(QStringLiteral("Rechner"));
    drei.setGeometry(5, 6, 70, 80);
    // The three-number position is not used, so the geometry set just before stays. State 7 is
    // clamped to 2, which shows the widget maximized.
    frame::FormPosition(&drei, true);
    EXPECT_EQ(drei.geometry(), QRect(5, 6, 70, 80));
    EXPECT_TRUE(drei.windowState() & Qt::WindowMaximized);

    // Minimised: both values emptied.
    frame::PlatzSchreiben(QStringLiteral("Rechner"), 1, QRectF());
    // The default "x" is not returned, so both values exist and are empty rather than missing.
    EXPECT_EQ(registry::GetSetting(registry::App, QStringLiteral("Rechner"), QStringLiteral("State"), QStringLiteral("x")), QString());
    EXPECT_EQ(registry::GetSetting(registry::App, QStringLiteral("Rechner"), QStringLiteral("Position"), QStringLiteral("x")), QString());
}

TEST(Fensterplatz, ZahlenUndProzent)
{
    // A number above 2 is clamped to 2, and text that is not a number gives 0.
    EXPECT_EQ(frame::FensterZustandAusText(QStringLiteral("7")), 2);
    EXPECT_EQ(frame::FensterZustandAusText(QStringLiteral("x")), 0);
    EXPECT_EQ(frame::FensterZustandAusText(QStringLiteral("1")), 1);
    EXPECT_EQ(frame::PositionText(QRectF(1230, 915, 9600, 7200)), QStringLiteral("1230;915;9600;7200"));
    // Only the first four numbers are read. Fewer than four, or any non-number among them, gives
    // no value.
    EXPECT_EQ(frame::PositionAusText(QStringLiteral("1;2;3;4;5")), QRectF(1, 2, 3, 4));
    EXPECT_FALSE(frame::PositionAusText(QStringLiteral("1;2;3")).has_value());
    EXPECT_FALSE(frame::PositionAusText(QStringLiteral("1;x;3;4")).has_value());
    EXPECT_EQ(frame::ProzentGroesse(QSizeF(12000, 9000), 85, false, true), QSizeF(10200, 5100));
    EXPECT_EQ(frame::ProzentGroesse(QSizeF(12000, 9000), 60, true, true), QSizeF(4800, 5400));
    // With both flags false, each side is scaled by the percentage: 12000 × 0.8 = 9600 and 9000 ×
    // 0.8 = 7200.
    EXPECT_EQ(frame::ProzentGroesse(QSizeF(12000, 9000), 80, false, false), QSizeF(9600, 7200));
}

TEST_F(Formhilfen, FeldFokusUndBereichsfehler)
{
    QLineEdit feld(h_.get());
    feld.setText(QStringLiteral("Müller"));
    feld.setProperty("DataField", QStringLiteral("Name"));
    // The help line names the field by its DataField property, and the whole text is selected.
    frame::FeldFokus(&feld);
    EXPECT_EQ(h_->hilfe(), QStringLiteral("Eingabefeld Name"));
    EXPECT_EQ(feld.selectedText(), QStringLiteral("Müller"));
    feld.setProperty("Tag", QStringLiteral("Nachname"));
    // Once Tag is set, it is used instead of DataField.
    frame::FeldFokus(&feld);
    EXPECT_EQ(h_->hilfe(), QStringLiteral("Eingabefeld Nachname"));

    // The lines are separated by "\r". With only the input given, the line naming the field stays
    // empty.
    EXPECT_TRUE(frame::BereichsFehlerText({}, {}, QStringLiteral("5"), {}, {}, {})
                    .startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\r\rIhre Eingabe: 5\r\r")));

    QWidget zahl(h_.get());
    zahl.setProperty("Tag", QStringLiteral("Kinder"));
    zahl.setProperty("Min", 0);
    zahl.setProperty("Max", 9);
    zahl.setProperty("Value", 12);
    dialoge_.antworte(dialoge::vbOK);
    // The field's Tag, Min, Max and Value properties fill the message. With the queued OK, Value
    // 12 is replaced by the minimum 0.
    frame::BereichsFehler(&zahl);
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Kinder\rIhre "
                                                           "Eingabe: 12\r\rMinimalwert: 0\rMaximalwert: 9\r\rDer Minimalwert wird daher "
                                                           "eingesetzt! Bitte die Eingabe prüfen")});
    EXPECT_EQ(zahl.property("Value").toInt(), 0);
    // NaechstesFeld returns 0 at once. Its focus move only happens through later events.
    EXPECT_EQ(frame::NaechstesFeld(), 0);
}

// Enter handled by NaechstesFeld moves the clerk on to the next field once the key handler is done.
TEST_F(Formhilfen, NaechstesFeldBewegtDenFokus)
{
    QWidget form;
    auto* erstes = new QLineEdit(&form);
    auto* zweites = new QLineEdit(&form);
    erstes->move(0, 0);
    zweites->move(0, 40);
    form.show();
    QApplication::setActiveWindow(&form);
    erstes->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), erstes);

    // The move waits for the event loop, so focus is unchanged right after the call. The loop
    // below processes events in 20 ms slices for at most two seconds, until focus leaves the first
    // field.
    EXPECT_EQ(frame::NaechstesFeld(), 0);
    EXPECT_EQ(QApplication::focusWidget(), erstes);   // not before the handler has returned
    QElapsedTimer uhr;
    uhr.start();
    while (QApplication::focusWidget() == erstes && uhr.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(QApplication::focusWidget(), zweites);
}

} // namespace
