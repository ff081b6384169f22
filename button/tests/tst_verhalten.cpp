// Mouse, keyboard, focus, access keys and property assignment as the host sees them.

#include "buehne.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>

namespace {

// Records the events of one button in the order they are raised.
struct Protokoll {
    // Holds the event names with their first argument, in the order the signals arrived.
    QStringList e;
    explicit Protokoll(ZQXPButton* k)
    {
        QObject::connect(k, &ZQXPButton::Click, [this] { e << QStringLiteral("Click"); });
        QObject::connect(k, &ZQXPButton::MouseOver, [this] { e << QStringLiteral("MouseOver"); });
        QObject::connect(k, &ZQXPButton::MOUSEOUT, [this] { e << QStringLiteral("MOUSEOUT"); });
        // MouseDown and MouseUp hand over their arguments by reference; only the button code is
        // logged.
        QObject::connect(k, &ZQXPButton::MouseDown, [this](short& b, short&, float&, float&) {
            e << QStringLiteral("MouseDown %1").arg(b);
        });
        QObject::connect(k, &ZQXPButton::MouseUp, [this](short& b, short&, float&, float&) {
            e << QStringLiteral("MouseUp %1").arg(b);
        });
        QObject::connect(k, &ZQXPButton::KeyDown, [this](short& c, short&) { e << QStringLiteral("KeyDown %1").arg(c); });
        QObject::connect(k, &ZQXPButton::KeyPress, [this](short& a) { e << QStringLiteral("KeyPress %1").arg(a); });
        QObject::connect(k, &ZQXPButton::KeyUp, [this](short& c, short&) { e << QStringLiteral("KeyUp %1").arg(c); });
    }
};

// Receives the addresses handed to the desktop.
class Oeffner : public QObject
{
    Q_OBJECT
public:
    // Collects each address that desktop services passed to this handler instead of opening it.
    QList<QUrl> geoeffnet;
public Q_SLOTS:
    void oeffnen(const QUrl& url) { geoeffnet << url; }
};

} // namespace

class TestVerhalten : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // LetzterZustand is 2 while the left button is held and 0 again after release. Click comes
    // last, after MouseUp.
    void linkerKlickGibtEreignisseInReihenfolge()
    {
        Buehne b;
        Protokoll p(b.knopf);
        QTest::mousePress(b.knopf, Qt::LeftButton, {}, b.mitte());
        QCOMPARE(b.knopf->zustand().LetzterZustand, 2);
        QTest::mouseRelease(b.knopf, Qt::LeftButton, {}, b.mitte());
        QCOMPARE(b.knopf->zustand().LetzterZustand, 0);
        QCOMPARE(p.e, (QStringList{"MouseDown 1", "MouseUp 1", "Click"}));
    }

    // The right button raises MouseDown and MouseUp with code 2, but it neither draws the button
    // pressed nor clicks.
    void rechteTasteDruecktNichtUndKlicktNicht()
    {
        Buehne b;
        Protokoll p(b.knopf);
        QTest::mousePress(b.knopf, Qt::RightButton, {}, b.mitte());
        QCOMPARE(b.knopf->zustand().LetzterZustand, 0);
        QTest::mouseRelease(b.knopf, Qt::RightButton, {}, b.mitte());
        QCOMPARE(p.e, (QStringList{"MouseDown 2", "MouseUp 2"}));
    }

    // With left already held, a right press reports 3, both button bits, and the button stays
    // drawn pressed.
    void linksUndRechtsZusammenZeichnetGedrueckt()
    {
        Buehne b;
        QTest::mousePress(b.knopf, Qt::LeftButton, {}, b.mitte());
        b.knopf->SchalterZeichnen(0, true);
        QMouseEvent zweite(QEvent::MouseButtonPress, QPointF(b.mitte()), b.knopf->mapToGlobal(QPointF(b.mitte())),
                           Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        short gemeldet = 0;
        connect(b.knopf, &ZQXPButton::MouseDown, [&](short& t, short&, float&, float&) { gemeldet = t; });
        QApplication::sendEvent(b.knopf, &zweite);
        QCOMPARE(gemeldet, short(3));
        QCOMPARE(b.knopf->zustand().LetzterZustand, 2);
    }

    // The handler rewrites the button code to 2, so the press is handled as a right press: it is
    // not drawn pressed, and the stored last button is the rewritten 2.
    void mouseDownHandlerKannDasDrueckenVerhindern()
    {
        Buehne b;
        connect(b.knopf, &ZQXPButton::MouseDown, [](short& t, short&, float&, float&) { t = 2; });
        QTest::mousePress(b.knopf, Qt::LeftButton, {}, b.mitte());
        QCOMPARE(b.knopf->zustand().LetzterZustand, 0);
        QCOMPARE(b.knopf->zustand().LetzteMaustaste, 2);
    }

    // MouseOver fires once per entry. Leaving is noticed by a timer, so QTRY waits for MOUSEOUT.
    void schwebenUndVerlassen()
    {
        Buehne b;
        Protokoll p(b.knopf);
        b.schweben();
        QVERIFY(b.knopf->zustand().MausDarueber);
        b.schweben(); // a second move over the button changes nothing
        QCOMPARE(p.e, QStringList{"MouseOver"});
        b.verlassen();
        QTRY_COMPARE(p.e, (QStringList{"MouseOver", "MOUSEOUT"}));
        QVERIFY(!b.knopf->zustand().MausDarueber);
    }

    // Dragging off with the left button held clears MausDarueber without a MOUSEOUT. Hovering
    // again after the release therefore reports MouseOver a second time.
    void ziehenMitLinkerTasteMeldetMouseOverErneut()
    {
        Buehne b;
        Protokoll p(b.knopf);
        b.schweben();
        QTest::mousePress(b.knopf, Qt::LeftButton, {}, b.mitte());
        b.bewegen(QPoint(60, 15), Qt::LeftButton);
        QVERIFY(!b.knopf->zustand().MausDarueber);
        QTest::mouseRelease(b.knopf, Qt::LeftButton, {}, b.mitte());
        b.schweben();
        QCOMPARE(p.e, (QStringList{"MouseOver", "MouseDown 1", "MouseUp 1", "Click", "MouseOver"}));
        b.verlassen();
        QTRY_COMPARE(p.e.last(), QStringLiteral("MOUSEOUT"));
    }

    // Space acts like a left click: the button is drawn pressed on key down, and Click follows
    // KeyUp. 32 is the space key code.
    void leertasteIstEinKlick()
    {
        Buehne b;
        QVERIFY(b.fokussieren());
        Protokoll p(b.knopf);
        QTest::keyPress(b.knopf, Qt::Key_Space);
        QCOMPARE(b.knopf->zustand().LetzterZustand, 2);
        QTest::keyRelease(b.knopf, Qt::Key_Space);
        QCOMPARE(b.knopf->zustand().LetzterZustand, 0);
        QCOMPARE(p.e, (QStringList{"KeyDown 32", "KeyPress 32", "KeyUp 32", "Click"}));
    }

    // A Click needs the space press on this button; a lone space release after another key does
    // nothing.
    void leertasteOhneDruckAufDiesemSchalterKlicktNicht()
    {
        Buehne b;
        QVERIFY(b.fokussieren());
        Protokoll p(b.knopf);
        QTest::keyClick(b.knopf, Qt::Key_A);
        QTest::keyRelease(b.knopf, Qt::Key_Space);
        QVERIFY(!p.e.contains(QStringLiteral("Click")));
    }

    // All four arrow keys move the focus between the two buttons without drawing the first one
    // pressed.
    void pfeiltastenBewegenDenFokus()
    {
        Buehne b;
        auto* zweiter = new ZQXPButton(&b.eltern);
        zweiter->setGeometry(115, 10, 100, 30);
        zweiter->show();
        QVERIFY(b.fokussieren());
        const int zuvor = b.knopf->zustand().LetzterZustand;
        QTest::keyClick(b.knopf, Qt::Key_Right);
        QVERIFY(zweiter->hasFocus());
        QCOMPARE(b.knopf->zustand().LetzterZustand, zuvor);
        QTest::keyClick(zweiter, Qt::Key_Up);
        QVERIFY(b.knopf->hasFocus());
        QTest::keyClick(b.knopf, Qt::Key_Down);
        QVERIFY(zweiter->hasFocus());
        QTest::keyClick(zweiter, Qt::Key_Left);
        QVERIFY(b.knopf->hasFocus());
    }

    // Alt+S sent to the window reaches the button through its access key. It clicks the button,
    // toggles the check state and records a left button.
    void zugriffstasteKlickt()
    {
        Buehne b;
        b.knopf->setCaption(QStringLiteral("&Speichern"));
        b.knopf->setCheckBoxBehaviour(true);
        QVERIFY(b.fokussieren());
        Protokoll p(b.knopf);
        QTest::keyClick(&b.eltern, Qt::Key_S, Qt::AltModifier);
        QVERIFY(p.e.contains(QStringLiteral("Click")));
        QVERIFY(b.knopf->Value());
        QCOMPARE(b.knopf->zustand().LetzteMaustaste, 1);
    }

    // A doubled && is a literal ampersand, and a trailing & has no key. The first single & picks
    // the next character in lower case: in &&&x the pair is literal and &x gives x.
    void zugriffstasteAusBeschriftung_data()
    {
        QTest::addColumn<QString>("beschriftung");
        QTest::addColumn<QString>("taste");
        QTest::newRow("&Save") << "&Save" << "s";
        QTest::newRow("Save && Exit") << "Save && Exit" << "";
        QTest::newRow("A&&B &Cancel") << "A&&B &Cancel" << "c";
        QTest::newRow("&&&x") << "&&&x" << "x";
        QTest::newRow("Ok&") << "Ok&" << "";
        QTest::newRow("&") << "&" << "";
        QTest::newRow("x") << "x" << "";
        QTest::newRow("&&") << "&&" << "";
        QTest::newRow("a&&b&") << "a&&b&" << "";
        QTest::newRow("ohne") << "Ohne" << "";
    }

    void zugriffstasteAusBeschriftung()
    {
        QFETCH(QString, beschriftung);
        QFETCH(QString, taste);
        // The static parser and the key kept after setCaption must agree.
        QCOMPARE(ZQXPButton::ZugriffstasteAus(beschriftung), taste);
        ZQXPButton k;
        k.setCaption(beschriftung);
        QCOMPARE(k.zustand().Zugriffstaste, taste);
    }

    // In check-box mode each left click or space toggles Value, and the button stays drawn pressed
    // while it is on. A right click does not toggle, and toggling sends no PropertyChanged.
    void umschalterWechseltMitKlickUndLeertaste()
    {
        Buehne b;
        b.knopf->setCheckBoxBehaviour(true);
        QSignalSpy werte(b.knopf, &ZQXPButton::PropertyChanged);
        QTest::mouseClick(b.knopf, Qt::LeftButton, {}, b.mitte());
        QVERIFY(b.knopf->Value());
        QCOMPARE(b.knopf->zustand().LetzterZustand, 2); // drawn pressed while on
        QVERIFY(b.fokussieren());
        QTest::keyClick(b.knopf, Qt::Key_Space);
        QVERIFY(!b.knopf->Value());
        QCOMPARE(b.knopf->zustand().LetzterZustand, 0);
        QTest::mouseClick(b.knopf, Qt::RightButton, {}, b.mitte());
        QVERIFY(!b.knopf->Value());
        QCOMPARE(werte.count(), 0); // the toggle changes the field only
    }

    void doppelklickIstEinKlick()
    {
        // press, release, double click, release: the double click presses again, the last release
        // does not click a second time
        Buehne b;
        Protokoll p(b.knopf);
        QTest::mouseClick(b.knopf, Qt::LeftButton, {}, b.mitte());
        QMouseEvent doppelt(QEvent::MouseButtonDblClick, QPointF(b.mitte()), b.knopf->mapToGlobal(QPointF(b.mitte())),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b.knopf, &doppelt);
        QCOMPARE(b.knopf->zustand().LetzterZustand, 2);
        QTest::mouseRelease(b.knopf, Qt::LeftButton, {}, b.mitte());
        QCOMPARE(b.knopf->zustand().LetzterZustand, 0);
        QCOMPARE(p.e, (QStringList{"MouseDown 1", "MouseUp 1", "Click", "MouseDown 1", "MouseUp 1"}));
    }

    // A disabled button raises none of the logged events.
    void gesperrterSchalterKlicktNicht()
    {
        Buehne b;
        b.knopf->setEnabledEigenschaft(false);
        Protokoll p(b.knopf);
        QTest::mouseClick(b.knopf, Qt::LeftButton, {}, b.mitte());
        QVERIFY(p.e.isEmpty());
    }

    // At run time assigning Value raises Click even when the value is unchanged; in design mode it
    // raises none.
    void valueZuweisenMeldetKlickNurZurLaufzeit()
    {
        ZQXPButton k;
        QSignalSpy klicks(&k, &ZQXPButton::Click);
        k.setValue(false); // unchanged, still a click
        QCOMPARE(klicks.count(), 1);
        k.setUserMode(false);
        k.setValue(true);
        QCOMPARE(klicks.count(), 1);
    }

    // Only in design mode does setting a back or fore colour also set the matching hover colour.
    void hintergrundfarbeImEntwurfSetztAuchHoverFarbe()
    {
        ZQXPButton k;
        k.setBackOver(0x123456);
        k.setBackColor(0x00FF00);
        QCOMPARE(k.BackOver(), 0x123456u);
        k.setUserMode(false);
        k.setBackColor(0x0000FF);
        QCOMPARE(k.BackOver(), 0x0000FFu);
        k.setForeColor(0x00AA00);
        QCOMPARE(k.ForeOver(), 0x00AA00u);
    }

    void zuweisungenMeldenIhrenNamen()
    {
        ZQXPButton k;
        QSignalSpy meldungen(&k, &ZQXPButton::PropertyChanged);
        k.setBackColor(1);
        k.setBackOver(1);
        k.setForeColor(1);
        k.setForeOver(1);
        k.setMaskColor(1);
        k.setButtonType(ZQXPButton::Mac);
        k.setCaption(QStringLiteral("x"));
        k.setEnabledEigenschaft(true);
        k.setFontEigenschaft(k.font());
        k.setFontBold(true); // no notice
        k.setColorScheme(ZQXPButton::Custom);
        k.setShowFocusRect(true);
        k.setMousePointer(0);
        k.setMouseIcon(QPixmap());
        k.setSoftBevel(false);
        k.setPictureNormal(QPixmap());
        k.setPictureOver(QPixmap());
        k.setPicturePosition(ZQXPButton::cbTop);
        k.setUseMaskColor(true);
        k.setUseGreyscale(false);
        k.setSpecialEffect(ZQXPButton::cbNone);
        k.setCheckBoxBehaviour(false);
        k.setValue(false);
        k.setImageIndex(3);
        k.setUrl(QString());
        QStringList namen;
        for (const auto& m : meldungen)
            namen << m.at(0).toString();
        // Each assignment reports its property-bag key in call order. setFontBold reports nothing,
        // and the picture-over assignment reports PICO.
        QCOMPARE(namen, (QStringList{"BCOL", "BCOLO", "FCOL", "FCOLO", "MCOL", "BTYPE", "TX", "ENAB", "FONT",
                                     "COLTYPE", "FOCUSR", "MPTR", "MICON", "SOFT", "PICN", "PICO", "PICPOS", "UMCOL",
                                     "NGREY", "FX", "CHECK", "VALUE", "ImageIndex", "URL"}));
    }

    void schriftEigenschaftenLesenVomFenster()
    {
        ZQXPButton k;
        // 9.5 and 10.5 both give 10, because half points round to the even size.
        k.setFontSize(9.5f);
        QCOMPARE(k.FontSize(), short(10)); // 9.5 rounds to even
        k.setFontSize(10.5f);
        QCOMPARE(k.FontSize(), short(10));
        k.setFontName(QStringLiteral("Arial"));
        QCOMPARE(k.FontName(), QStringLiteral("Arial"));
        k.setFontItalic(true);
        QVERIFY(k.Font().italic());
        QCOMPARE(k.Version(), QStringLiteral("2.0.6"));
    }

    // Choosing Metal makes the font bold only in design mode.
    void metalImEntwurfWirdFett()
    {
        ZQXPButton k;
        k.setButtonType(ZQXPButton::Metal);
        QVERIFY(!k.FontBold());
        k.setUserMode(false);
        k.setButtonType(ZQXPButton::Metal);
        QVERIFY(k.FontBold());
    }

    // Setting ButtonType keeps the working colours. 0x7D9494 is rgb(148, 148, 125), the
    // proportional +48 shift, and only Refresh recomputes it as the plain 0x949494.
    void buttonTypeBerechnetKeineFarben()
    {
        ZQXPButton k;
        k.setColorScheme(ZQXPButton::ForceStandard);
        k.setButtonType(ZQXPButton::XP);
        k.setColorScheme(ZQXPButton::Custom);
        k.setBackColor(0x646464); // RGB 100, 100, 100: the blue rule shows in Grundfarbe
        QCOMPARE(k.zustand().Grundfarbe, 0x7D9494u);
        k.setButtonType(ZQXPButton::Win32);
        QCOMPARE(k.zustand().Grundfarbe, 0x7D9494u);
        k.Refresh();
        QCOMPARE(k.zustand().Grundfarbe, 0x949494u);
    }

    void adresseWirdNurFuerWebUndMailGeoeffnet_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("geoeffnet");
        QTest::newRow("https") << "https://www.example.org/lohn" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("mailto") << "mailto:info@example.org" << true;
        QTest::newRow("Datei") << "file:///bin/sh" << false;
        QTest::newRow("Windows-Pfad") << "C:\\Windows\\notepad.exe" << false;
        QTest::newRow("Programm") << "/usr/bin/xterm" << false;
        QTest::newRow("ohne Host") << "http://" << false;
        QTest::newRow("anderes Schema") << "ftp://example.org" << false;
    }

    void adresseWirdNurFuerWebUndMailGeoeffnet()
    {
        QFETCH(QString, url);
        QFETCH(bool, geoeffnet);
        Oeffner o;
        // Handlers for every scheme in the rows, including "c" for the drive path, catch any
        // address the button tries to open instead of launching it.
        const QStringList schemata{"http", "https", "mailto", "file", "ftp", "c"};
        for (const auto& s : schemata)
            QDesktopServices::setUrlHandler(s, &o, "oeffnen");
        Buehne b;
        b.knopf->setUrl(url);
        QTest::mouseClick(b.knopf, Qt::LeftButton, {}, b.mitte());
        QCOMPARE(o.geoeffnet.size(), geoeffnet ? 1 : 0);
        // the space key never opens the address
        QVERIFY(b.fokussieren());
        QTest::keyClick(b.knopf, Qt::Key_Space);
        QCOMPARE(o.geoeffnet.size(), geoeffnet ? 1 : 0);
        // The handlers are removed so that later rows and tests start without them.
        for (const auto& s : schemata)
            QDesktopServices::unsetUrlHandler(s);
    }
};

QTEST_MAIN(TestVerhalten)
#include "tst_verhalten.moc"
