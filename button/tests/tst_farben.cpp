// Working colours, colour operations, window shapes, focus rectangle, layout and picture composition.

#include "buehne.h"

#include <QPainter>
#include <QPalette>

namespace {

// Packs a colour with red in the low byte and blue in bits 16 to 23, the layout the control's
// colour values use: rgb(1, 2, 3) is 0x030201.
quint32 rgb(int r, int g, int b)
{
    return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
}

quint32 rgb(const QColor& c)
{
    return rgb(c.red(), c.green(), c.blue());
}

// Sums the rectangles of a region. A QRegion's rectangles do not overlap, so this is its pixel
// count.
int flaeche(const QRegion& r)
{
    int n = 0;
    for (const QRect& q : r)
        n += q.width() * q.height();
    return n;
}

QPixmap einfarbig(int w, int h, QColor c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

} // namespace

class TestFarben : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Plain shifts add d to each channel and clamp at 0 and 255, so -192 on (200, 150, 100) gives
    // (8, 0, 0). The proportional rows give blue a different step from red and green: +48 on 100
    // leaves blue at 125. The soft rows move half the step, truncated, so ±25 moves 12 and +1
    // changes nothing.
    void farbeVerschieben_data()
    {
        QTest::addColumn<quint32>("farbe");
        QTest::addColumn<int>("d");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<bool>("weich");
        QTest::addColumn<quint32>("erwartet");
        QTest::newRow("+48 proportional") << rgb(100, 100, 100) << 48 << true << false << rgb(148, 148, 125);
        QTest::newRow("+48") << rgb(100, 100, 100) << 48 << false << false << rgb(148, 148, 148);
        QTest::newRow("-25 weich") << rgb(100, 100, 100) << -25 << false << true << rgb(88, 88, 88);
        QTest::newRow("+25 weich") << rgb(100, 100, 100) << 25 << false << true << rgb(112, 112, 112);
        QTest::newRow("+1 weich") << rgb(100, 100, 100) << 1 << false << true << rgb(100, 100, 100);
        QTest::newRow("-192 am Boden") << rgb(200, 150, 100) << -192 << false << false << rgb(8, 0, 0);
        QTest::newRow("+40 gekappt") << rgb(250, 10, 230) << 40 << false << false << rgb(255, 50, 255);
        QTest::newRow("-32 proportional") << rgb(240, 240, 240) << -32 << true << false << rgb(208, 208, 200);
        QTest::newRow("-5 proportional") << rgb(240, 240, 240) << -5 << true << false << rgb(235, 235, 234);
    }

    void farbeVerschieben()
    {
        QFETCH(quint32, farbe);
        QFETCH(int, d);
        QFETCH(bool, proportional);
        QFETCH(bool, weich);
        QFETCH(quint32, erwartet);
        QCOMPARE(ZQXPButton::FarbeVerschieben(farbe, d, proportional, weich), erwartet);
    }

    // The expected values move each channel toward 255 by amount/255 of its remaining distance,
    // truncated. Blue 128 + 127 * 176 / 255 gives 215, red 0 gives 176, and white stays white.
    void farbeAufhellen()
    {
        QCOMPARE(ZQXPButton::FarbeAufhellen(0x800000, 176), rgb(176, 176, 215));
        QCOMPARE(ZQXPButton::FarbeAufhellen(0x800000, 128), rgb(128, 128, 191));
        QCOMPARE(ZQXPButton::FarbeAufhellen(0xFFFFFF, 200), 0xFFFFFFu);
    }

    // Plain values pass through unchanged. 0x8000000F and 0x80000012 read the palette's Button and
    // ButtonText colours. An unknown 0x80 entry, a 0x01 palette index and any other high byte give
    // 0.
    void farbeUebersetzen()
    {
        ZQXPButton k;
        QPalette p = k.palette();
        p.setColor(QPalette::Button, QColor(1, 2, 3));
        p.setColor(QPalette::ButtonText, QColor(4, 5, 6));
        k.setPalette(p);
        QCOMPARE(k.FarbeUebersetzen(0x00123456), 0x123456u);
        QCOMPARE(k.FarbeUebersetzen(0x8000000F), rgb(1, 2, 3));
        QCOMPARE(k.FarbeUebersetzen(0x80000012), rgb(4, 5, 6));
        QCOMPARE(k.FarbeUebersetzen(0x800000FF), 0u); // no such system colour
        QCOMPARE(k.FarbeUebersetzen(0x01000005), 0u); // a palette index without a palette
        QCOMPARE(k.FarbeUebersetzen(0xFF123456), 0u);
    }

    // ForceStandard ignores both the set colours and the palette. Every working colour gets the
    // fixed value checked below, even though BackColor, ForeColor, ForeOver and the palette were
    // changed first.
    void festeFarbenFolgenNichts()
    {
        Buehne b;
        ZQXPButton& k = *b.knopf;
        k.setBackColor(0x123456);
        k.setForeColor(0x654321);
        k.setForeOver(0x111111);
        QPalette p = k.palette();
        p.setColor(QPalette::Button, Qt::red);
        k.setPalette(p);
        k.setColorScheme(ZQXPButton::ForceStandard);
        const auto& z = k.zustand();
        QCOMPARE(z.Flaechenfarbe, 0xC0C0C0u);
        QCOMPARE(z.Textfarbe, 0u);
        QCOMPARE(z.TextfarbeUeber, 0u);
        QCOMPARE(z.Schattenfarbe, 0x808080u);
        QCOMPARE(z.Hellfarbe, 0xDFDFDFu);
        QCOMPARE(z.Glanzfarbe, 0xFFFFFFu);
        QCOMPARE(z.Dunkelschattenfarbe, 0u);
        QCOMPARE(z.Auswahlfarbe, 0x800000u);
        QCOMPARE(z.Auswahlfuellfarbe, rgb(173, 173, 209));
        QCOMPARE(z.Grundfarbe, rgb(240, 240, 240));
    }

    // From a custom back colour of 100, the shadow is 64 darker, the light and shine colours are
    // 31 and 47 lighter, and Grundfarbe is the +48 shift. Soft bevel halves the shadow and base
    // steps to 32 and 24. The zustand reference shows the new values at once.
    void eigeneFarbenUndWeicheKanten()
    {
        ZQXPButton k;
        k.setButtonType(ZQXPButton::Win32);
        k.setColorScheme(ZQXPButton::Custom);
        k.setBackColor(rgb(100, 100, 100));
        k.setForeColor(rgb(1, 1, 1));
        k.setForeOver(rgb(2, 2, 2));
        const auto& z = k.zustand();
        QCOMPARE(z.Flaechenfarbe, rgb(100, 100, 100));
        QCOMPARE(z.Textfarbe, rgb(1, 1, 1));
        QCOMPARE(z.TextfarbeUeber, rgb(2, 2, 2));
        QCOMPARE(z.Schattenfarbe, rgb(36, 36, 36));
        QCOMPARE(z.Hellfarbe, rgb(131, 131, 131));
        QCOMPARE(z.Glanzfarbe, rgb(147, 147, 147));
        QCOMPARE(z.Dunkelschattenfarbe, 0u);
        QCOMPARE(z.Auswahlfarbe, 0u);
        QCOMPARE(z.Auswahlfuellfarbe, rgb(100, 100, 100));
        QCOMPARE(z.Grundfarbe, rgb(148, 148, 148));
        k.setSoftBevel(true);
        QCOMPARE(z.Schattenfarbe, rgb(68, 68, 68));
        QCOMPARE(z.Grundfarbe, rgb(124, 124, 124));
    }

    void farbenDesContainers()
    {
        Buehne b;
        ZQXPButton& k = *b.knopf;
        QPalette p = b.eltern.palette();
        p.setColor(QPalette::WindowText, QColor(7, 8, 9));
        b.eltern.setPalette(p);
        k.setForeOver(0x0000FF);
        k.setColorScheme(ZQXPButton::UseContainer);
        const auto& z = k.zustand();
        QCOMPARE(z.Flaechenfarbe, rgb(10, 200, 30));
        QCOMPARE(z.Textfarbe, rgb(7, 8, 9));
        QCOMPARE(z.TextfarbeUeber, z.Textfarbe);
        // The shadow is the container colour made 64 darker per channel and clamped: 10 and 30
        // fall to 0, and 200 becomes 136.
        QCOMPARE(z.Schattenfarbe, rgb(0, 136, 0));
        QCOMPARE(z.Auswahlfarbe, rgb(k.palette().color(QPalette::Highlight)));
        QCOMPARE(z.Auswahlfuellfarbe, ZQXPButton::FarbeAufhellen(z.Auswahlfarbe, 176));

        // a change of the container's colours arrives as an ambient change
        p.setColor(QPalette::Window, QColor(50, 60, 70));
        // Setting only the parent's palette must refresh the working colours, with no call on the
        // button.
        b.eltern.setPalette(p);
        QCOMPARE(z.Flaechenfarbe, rgb(50, 60, 70));
    }

    // UseWindows takes each working colour from a palette role: Button, ButtonText for both text
    // colours, Dark, Midlight, Light and Shadow. The selection fill is the Highlight (0, 0, 128),
    // which is 0x800000, lightened by 176.
    void systemFarben()
    {
        ZQXPButton k;
        QPalette p = k.palette();
        p.setColor(QPalette::Button, QColor(11, 12, 13));
        p.setColor(QPalette::ButtonText, QColor(14, 15, 16));
        p.setColor(QPalette::Dark, QColor(17, 18, 19));
        p.setColor(QPalette::Midlight, QColor(20, 21, 22));
        p.setColor(QPalette::Light, QColor(23, 24, 25));
        p.setColor(QPalette::Shadow, QColor(26, 27, 28));
        p.setColor(QPalette::Highlight, QColor(0, 0, 128));
        k.setPalette(p);
        k.setColorScheme(ZQXPButton::UseWindows);
        const auto& z = k.zustand();
        QCOMPARE(z.Flaechenfarbe, rgb(11, 12, 13));
        QCOMPARE(z.Textfarbe, rgb(14, 15, 16));
        QCOMPARE(z.TextfarbeUeber, rgb(14, 15, 16));
        QCOMPARE(z.Schattenfarbe, rgb(17, 18, 19));
        QCOMPARE(z.Hellfarbe, rgb(20, 21, 22));
        QCOMPARE(z.Glanzfarbe, rgb(23, 24, 25));
        QCOMPARE(z.Dunkelschattenfarbe, rgb(26, 27, 28));
        QCOMPARE(z.Auswahlfuellfarbe, rgb(176, 176, 215));
    }

    // Lists the pixels each type cuts from a 40 x 20 window. Win16 and KDE cut one per corner,
    // Metal the top-right and bottom-left corners, XP and Mac three per corner, and the other
    // listed types none.
    void fensterform_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QList<QPoint>>("fehlend");
        const QList<QPoint> vierEcken{{0, 0}, {39, 0}, {0, 19}, {39, 19}};
        const QList<QPoint> xpEcken{{0, 0},  {1, 0},   {0, 1},   {38, 0},  {39, 0},  {39, 1},
                                    {0, 19}, {1, 19},  {0, 18},  {38, 19}, {39, 19}, {39, 18}};
        QTest::newRow("Win16") << 1 << vierEcken;
        QTest::newRow("KDE") << 14 << vierEcken;
        QTest::newRow("Metal") << 5 << QList<QPoint>{{39, 0}, {0, 19}};
        QTest::newRow("XP") << 3 << xpEcken;
        QTest::newRow("Mac") << 4 << xpEcken;
        for (int t : {2, 6, 7, 8, 9, 10, 11, 12})
            QTest::newRow(qPrintable(QStringLiteral("Rechteck %1").arg(t))) << t << QList<QPoint>{};
    }

    void fensterform()
    {
        QFETCH(int, typ);
        QFETCH(QList<QPoint>, fehlend);
        Buehne b(typ);
        b.knopf->resize(40, 20);
        const QRegion r = b.knopf->fensterRegion();
        QCOMPARE(b.knopf->mask(), r);
        // Together with the containment checks, the area check shows that exactly the listed
        // pixels are missing and no others.
        QCOMPARE(flaeche(r), 40 * 20 - int(fehlend.size()));
        for (const QPoint& p : fehlend)
            QVERIFY2(!r.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }

    void ovaleForm()
    {
        Buehne b(ZQXPButton::Oval);
        b.knopf->resize(40, 20);
        const QRegion r = b.knopf->fensterRegion();
        // The oval type must be exactly Qt's ellipse region over the whole rectangle.
        QCOMPARE(r, QRegion(0, 0, 40, 20, QRegion::Ellipse));
        QVERIFY(!r.contains(QPoint(0, 0)));
        QVERIFY(!r.contains(QPoint(39, 19)));
        QVERIFY(r.contains(QPoint(20, 10)));
        QVERIFY(r.contains(QPoint(1, 10)));
    }

    void fokusRechteck_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QRect>("rechteck"); // left, top, right, bottom as x1, y1, x2, y2
        // On the 100 x 30 stage the focus rectangle starts 4 pixels in for most types, 3 for types
        // 7 to 13, and 6 for type 14.
        for (int t = 1; t <= 14; ++t) {
            QRect r(4, 4, 96, 26);
            if (t >= 7 && t <= 13)
                r = QRect(3, 3, 97, 27);
            if (t == 14)
                r = QRect(6, 6, 96, 26);
            QTest::newRow(qPrintable(QString::number(t))) << t << r;
        }
    }

    void fokusRechteck()
    {
        QFETCH(int, typ);
        QFETCH(QRect, rechteck);
        Buehne b(typ);
        const auto& f = b.knopf->zustand().FokusRechteck;
        // Both sides go through the same four-number QRect constructor, so the fields compare one
        // to one rather than as a real width and height.
        QCOMPARE(QRect(f.links, f.oben, f.rechts, f.unten), rechteck);
    }

    void bildLinksVomText()
    {
        Buehne b;
        b.knopf->setCaption(QStringLiteral("OK"));
        b.knopf->setPictureNormal(einfarbig(16, 16, Qt::red));
        const auto& z = b.knopf->zustand();
        // measured from (17, 1) on, centred in the space right of the picture
        QCOMPARE(z.TextRechteck.links, 17 + (100 - 17 - z.TextBreite) / 2);
        QCOMPARE(z.TextRechteck.oben, 1 + (30 - 1 - z.TextHoehe) / 2);
        QVERIFY(z.TextBreite > 0 && z.TextBreite < 81);
        // The offset rectangle must always be the text rectangle moved by (1, 1).
        QCOMPARE(z.TextRechteckVersetzt, z.TextRechteck.versetzt(1, 1));
        // The picture sits 4 pixels left of the text and is centred vertically: (30 - 16) / 2 = 7.
        QCOMPARE(z.BildX, z.TextRechteck.links - 16 - 4);
        QCOMPARE(z.BildY, 7);
    }

    void bildLageZumText()
    {
        Buehne b;
        b.knopf->resize(120, 60);
        b.knopf->setCaption(QStringLiteral("OK"));
        b.knopf->setPictureNormal(einfarbig(16, 12, Qt::red));
        const auto& z = b.knopf->zustand();
        // The picture goes right of the text with the same 4-pixel gap. The text is centred in the
        // width left after the picture and the gap, counted from x = 1.
        b.knopf->setPicturePosition(ZQXPButton::cbRight);
        QCOMPARE(z.BildX, z.TextRechteck.rechts + 4);
        QCOMPARE(z.BildY, (60 - 12) / 2);
        QCOMPARE(z.TextRechteck.links, 1 + (120 - 1 - z.TextBreite - 16 - 4) / 2);
        // The picture goes above the text, centred horizontally ((120 - 16) / 2) and 2 pixels
        // clear of the text.
        b.knopf->setPicturePosition(ZQXPButton::cbTop);
        QCOMPARE(z.BildX, (120 - 16) / 2);
        QCOMPARE(z.BildY, z.TextRechteck.oben - 12 - 2);
        b.knopf->setPicturePosition(ZQXPButton::cbBottom);
        QCOMPARE(z.BildY, z.TextRechteck.unten + 2);
        // With the picture below, the text moves up so that text, picture and 4 pixels of gaps are
        // centred together.
        QCOMPARE(z.TextRechteck.oben, 1 + (60 - 1 - z.TextHoehe - 12 - 4) / 2);
        b.knopf->setPicturePosition(ZQXPButton::cbBackground);
        // As a background the picture is centred on the whole control whatever the text: (120 -
        // 16) / 2 = 52 and (60 - 12) / 2 = 24.
        QCOMPARE(z.BildX, 52);
        QCOMPARE(z.BildY, 24);
    }

    // A caption of spaces counts as no text, so every side position centres the picture alone:
    // (100 - 16) / 2 = 42 and (30 - 16) / 2 = 7.
    void leerzeichenGeltenAlsLeer()
    {
        Buehne b;
        b.knopf->setCaption(QStringLiteral("   "));
        b.knopf->setPictureNormal(einfarbig(16, 16, Qt::red));
        for (auto lage : {ZQXPButton::cbLeft, ZQXPButton::cbRight, ZQXPButton::cbTop, ZQXPButton::cbBottom}) {
            b.knopf->setPicturePosition(lage);
            QCOMPARE(b.knopf->zustand().BildX, 42);
            QCOMPARE(b.knopf->zustand().BildY, 7);
        }
    }

    void bildKopieren_data()
    {
        // one picture pixel P over one background pixel Q
        QTest::addColumn<QColor>("p");
        QTest::addColumn<qint64>("farbe");
        QTest::addColumn<bool>("gesperrt");
        QTest::addColumn<bool>("grau");
        QTest::addColumn<bool>("blass");
        QTest::addColumn<bool>("maske");
        QTest::addColumn<QColor>("erwartet");
        // Each row copies a 5 x 1 picture of colour p with mask colour 0x00FF00, which is green in
        // this packing. farbe -1 keeps the picture's colours, while 0x0000FF paints the kept
        // pixels red. In the blass row the result lies one third of the way from picture to
        // background: 30 + (90 - 30) / 3 = 50. In the locked rows grey 128 is painted, but one
        // step brighter in blue is left out.
        const QColor q(90, 60, 30);
        QTest::newRow("eigene Farben") << QColor(1, 2, 3) << qint64(-1) << false << false << false << true
                                       << QColor(1, 2, 3);
        QTest::newRow("Maskenfarbe bleibt weg") << QColor(0, 255, 0) << qint64(-1) << false << false << false << true
                                                << q;
        QTest::newRow("Maske aus") << QColor(0, 255, 0) << qint64(-1) << false << false << false << false
                                   << QColor(0, 255, 0);
        QTest::newRow("Weiss grau ist 254") << QColor(255, 255, 255) << qint64(-1) << false << true << false << true
                                            << QColor(254, 254, 254);
        QTest::newRow("grau") << QColor(100, 60, 200) << qint64(-1) << false << true << false << true
                              << QColor(87, 87, 87);
        QTest::newRow("blass") << QColor(30, 90, 150) << qint64(-1) << false << false << true << true
                               << QColor(50, 80, 110);
        QTest::newRow("einfarbig") << QColor(255, 255, 255) << qint64(0x0000FF) << false << false << false << true
                                   << QColor(255, 0, 0);
        QTest::newRow("gesperrt dunkel") << QColor(128, 128, 128) << qint64(0x0000FF) << true << false << false
                                         << true << QColor(255, 0, 0);
        QTest::newRow("gesperrt hell") << QColor(128, 128, 129) << qint64(0x0000FF) << true << false << false
                                       << true << q;
    }

    void bildKopieren()
    {
        QFETCH(QColor, p);
        QFETCH(qint64, farbe);
        QFETCH(bool, gesperrt);
        QFETCH(bool, grau);
        QFETCH(bool, blass);
        QFETCH(bool, maske);
        QFETCH(QColor, erwartet);
        // five pixels wide, so rows are not a multiple of four bytes of pixels
        QImage ziel(7, 3, QImage::Format_RGB32);
        ziel.fill(QColor(90, 60, 30));
        // The picture is copied to (1, 1), five wide and one high. The checks on the neighbouring
        // pixels show that nothing outside that strip is touched.
        ZQXPButton::BildKopieren(ziel, 1, 1, 5, 1, einfarbig(5, 1, p), 0x00FF00, farbe, gesperrt, grau, blass, maske);
        for (int x = 1; x <= 5; ++x)
            QCOMPARE(ziel.pixelColor(x, 1), erwartet);
        QCOMPARE(ziel.pixelColor(0, 1), QColor(90, 60, 30));
        QCOMPARE(ziel.pixelColor(6, 1), QColor(90, 60, 30));
        QCOMPARE(ziel.pixelColor(3, 0), QColor(90, 60, 30));
    }

    void sinnbildMitTransparenz()
    {
        // A picture with transparency is laid on the mask colour: its clear parts are left out.
        QPixmap sinnbild(4, 4);
        sinnbild.fill(Qt::transparent);
        {
            QPainter p(&sinnbild);
            p.fillRect(0, 0, 2, 4, QColor(200, 0, 0));
        }
        QImage ziel(4, 4, QImage::Format_RGB32);
        ziel.fill(QColor(1, 2, 3));
        // White is the mask colour here, so only the painted red half of the 4 x 4 picture reaches
        // the target.
        ZQXPButton::BildKopieren(ziel, 0, 0, -1, -1, sinnbild, 0xFFFFFF, -1, false, false, false, true);
        QCOMPARE(ziel.pixelColor(0, 0), QColor(200, 0, 0));
        QCOMPARE(ziel.pixelColor(3, 3), QColor(1, 2, 3));
    }
};

QTEST_MAIN(TestFarben)
#include "tst_farben.moc"
