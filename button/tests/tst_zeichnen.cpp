// The looks rendered offscreen: colours at fixed points for every type and state, the focus marks,
// the pictures, and when the button draws at all. The images are kept in bilder/ next to the program.

#include "buehne.h"

namespace {

// One sampling point: a pixel position in the 100 x 30 capture and the colour expected there.
// Lists of these are the data that formen and bildZustaende check.
struct Probe {
    int x, y;
    QColor farbe;
};
using Proben = QList<Probe>;

// The four states a data row can put the button into. Oben is the untouched state, so herstellen
// does nothing for it.
enum Lage { Oben, Schwebend, Gedrueckt, Gesperrt };

// Palette shared by the rows. F is the colour probed inside the face of several types, for example
// at (5, 15), and G, S and D appear on bevels and frames. A and AF occur only in the OfficeXP
// hover and pressed rows.
const QColor F(192, 192, 192), L(223, 223, 223), G(255, 255, 255), S(128, 128, 128), D(0, 0, 0), A(0, 0, 128),
    AF(173, 173, 209);

// Grey with three equal components, so grau(102) is (102, 102, 102).
QColor grau(int v)
{
    return QColor(v, v, v);
}

// Pressing is done by calling SchalterZeichnen(2, true) directly rather than by a mouse event.
// Callers apply this after setting pictures or captions, so the captured state already includes
// them.
void herstellen(Buehne& b, int lage)
{
    switch (lage) {
    case Schwebend: b.schweben(); break;
    case Gedrueckt: b.knopf->SchalterZeichnen(2, true); break;
    case Gesperrt: b.knopf->setEnabledEigenschaft(false); break;
    default: break;
    }
}

// A solid pixmap used as the button picture, so any probe inside it shows a single known colour.
QPixmap einfarbig(int w, int h, QColor c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

} // namespace

// Registers Proben with the meta-type system so that QTest::addColumn<Proben> and QFETCH can carry
// the lists in data rows.
Q_DECLARE_METATYPE(Proben)

class TestZeichnen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per type number and state. When a state reuses the same list as Oben, the state must
    // change nothing at those points; for example, Win16 hovering and disabled look the same as
    // up.
    void formen_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("lage");
        QTest::addColumn<Proben>("proben");
        // Names the row and streams the values in the same order as the three addColumn calls
        // above.
        auto zeile = [](const char* name, int typ, int lage, Proben p) { QTest::newRow(name) << typ << lage << p; };

        // Win16 has a black outline at column 0, two white columns at 1 and 2, and two grey
        // columns at 97 and 98. The pressed row swaps white and grey.
        const Proben win16{{0, 15, D}, {1, 15, G}, {2, 15, G}, {98, 15, S}, {97, 15, S}, {50, 1, G}, {50, 28, S},
                           {5, 15, F}};
        zeile("Win16 oben", 1, Oben, win16);
        zeile("Win16 schwebend", 1, Schwebend, win16);
        zeile("Win16 gedrueckt", 1, Gedrueckt,
              {{0, 15, D}, {1, 15, S}, {2, 15, S}, {98, 15, G}, {97, 15, G}, {50, 1, S}, {50, 28, G}});
        zeile("Win16 gesperrt", 1, Gesperrt, win16);

        // Win32 has a single-pixel outer and inner bevel on each side. The pressed row swaps them,
        // with black moving to column 0.
        const Proben win32{{0, 15, G}, {99, 15, D}, {1, 15, L}, {98, 15, S}, {50, 0, G}, {50, 29, D}, {5, 15, F}};
        zeile("Win32 oben", 2, Oben, win32);
        zeile("Win32 schwebend", 2, Schwebend, win32);
        zeile("Win32 gedrueckt", 2, Gedrueckt, {{0, 15, D}, {99, 15, G}, {1, 15, S}, {98, 15, L}});
        zeile("Win32 gesperrt", 2, Gesperrt, win32);

        // XP outline colour at column 0 and row 0, and the corner colour checked at (1, 1) and
        // (98, 28).
        const QColor rand(0, 60, 115), ecke(16, 77, 123);
        zeile("XP oben", 3, Oben,
              {{0, 15, rand}, {50, 0, rand}, {1, 1, ecke}, {98, 28, ecke}, {50, 28, QColor(192, 192, 180)},
               {50, 27, QColor(208, 208, 200)}, {50, 1, G}, {50, 2, QColor(250, 250, 252)},
               {1, 15, QColor(235, 235, 234)}, {2, 15, QColor(230, 230, 228)}, {98, 15, QColor(204, 204, 195)},
               {97, 15, QColor(216, 216, 210)}, {10, 12, QColor(230, 230, 228)}});
        zeile("XP schwebend", 3, Schwebend,
              {{0, 15, rand}, {1, 15, QColor(255, 178, 49)}, {98, 15, QColor(255, 178, 49)},
               {50, 27, QColor(255, 178, 49)}, {50, 28, QColor(231, 150, 0)}, {50, 1, QColor(255, 243, 206)},
               {50, 2, QColor(255, 219, 140)}, {2, 15, QColor(255, 203, 107)}, {97, 15, QColor(255, 203, 107)}});
        zeile("XP gedrueckt", 3, Gedrueckt,
              {{0, 15, rand}, {1, 1, ecke}, {50, 1, QColor(176, 176, 167)}, {50, 2, QColor(184, 184, 175)},
               {1, 15, QColor(176, 176, 167)}, {2, 15, QColor(186, 186, 178)}, {97, 15, QColor(240, 240, 240)},
               {98, 15, QColor(213, 213, 205)}, {50, 28, QColor(224, 224, 216)}, {50, 27, QColor(218, 218, 210)},
               {10, 18, QColor(198, 198, 190)}});
        zeile("XP gesperrt", 3, Gesperrt,
              {{0, 15, QColor(156, 156, 135)}, {50, 29, QColor(156, 156, 135)}, {1, 1, QColor(168, 168, 150)},
               {5, 15, QColor(216, 216, 210)}});

        // The Mac up state also has a black pixel at (1, 1), so its outline reaches into the
        // corner.
        const Proben mac{{0, 15, D}, {1, 1, D}, {50, 2, G}, {2, 15, G}, {97, 15, F}, {98, 15, S}, {50, 28, S},
                         {50, 27, F}, {5, 15, L}, {1, 15, L}};
        zeile("Mac oben", 4, Oben, mac);
        zeile("Mac schwebend", 4, Schwebend, mac);
        zeile("Mac gedrueckt", 4, Gedrueckt,
              {{0, 15, D}, {1, 15, grau(64)}, {2, 15, grau(96)}, {5, 15, grau(112)}, {97, 15, S}, {98, 15, grau(112)},
               {50, 28, grau(112)}, {50, 27, S}});
        zeile("Mac gesperrt", 4, Gesperrt, mac);

        zeile("Metal oben", 5, Oben,
              {{0, 15, grau(102)}, {1, 15, G}, {98, 15, grau(102)}, {99, 15, G}, {50, 0, grau(102)}, {50, 1, G},
               {50, 28, grau(102)}, {50, 29, G}, {5, 15, grau(204)}, {1, 28, grau(154)}, {98, 1, grau(154)}});
        zeile("Metal schwebend", 5, Schwebend, {{0, 15, grau(102)}, {1, 15, G}, {99, 15, G}, {5, 15, grau(204)}});
        zeile("Metal gedrueckt", 5, Gedrueckt,
              {{0, 15, grau(102)}, {98, 15, grau(102)}, {50, 28, grau(102)}, {5, 15, grau(144)}, {99, 15, G},
               {50, 29, G}});
        zeile("Metal gesperrt", 5, Gesperrt, {{0, 15, S}, {99, 15, S}, {50, 29, S}, {5, 15, F}});

        const Proben netscape{{0, 15, grau(231)}, {1, 15, grau(231)}, {99, 15, S}, {98, 15, S}, {5, 15, F}};
        zeile("Netscape oben", 6, Oben, netscape);
        zeile("Netscape schwebend", 6, Schwebend, netscape);
        zeile("Netscape gedrueckt", 6, Gedrueckt, {{0, 15, S}, {1, 15, S}, {99, 15, grau(231)}, {98, 15, grau(231)}});
        zeile("Netscape gesperrt", 6, Gesperrt, netscape);

        // flach and flachGedrueckt are mirror images: light top-left and dark bottom-right, and
        // the reverse when pressed. ohneRand means every edge shows the face colour, so no frame
        // is drawn.
        const Proben flach{{0, 15, G}, {99, 15, S}, {50, 0, G}, {50, 29, S}, {1, 15, F}};
        const Proben flachGedrueckt{{0, 15, S}, {99, 15, G}, {50, 0, S}, {50, 29, G}, {1, 15, F}};
        const Proben ohneRand{{0, 15, F}, {99, 15, F}, {50, 0, F}, {50, 29, F}};
        zeile("SimpleFlat oben", 7, Oben, flach);
        zeile("SimpleFlat schwebend", 7, Schwebend, flach);
        zeile("SimpleFlat gedrueckt", 7, Gedrueckt, flachGedrueckt);
        zeile("SimpleFlat gesperrt", 7, Gesperrt, flach);
        zeile("FlatHighlight oben", 8, Oben, ohneRand);
        zeile("FlatHighlight schwebend", 8, Schwebend, flach);
        zeile("FlatHighlight gedrueckt", 8, Gedrueckt, flachGedrueckt);
        zeile("FlatHighlight gesperrt", 8, Gesperrt, ohneRand);

        // QList operator+ appends the interior probe to the four edge probes.
        zeile("OfficeXP oben", 9, Oben, ohneRand + Proben{{5, 15, F}});
        zeile("OfficeXP schwebend", 9, Schwebend, {{0, 15, A}, {99, 15, A}, {50, 29, A}, {5, 15, AF}, {99, 29, A}});
        zeile("OfficeXP gedrueckt", 9, Gedrueckt, {{0, 15, A}, {99, 15, A}, {5, 15, F}});
        zeile("OfficeXP gesperrt", 9, Gesperrt, ohneRand);

        // The transparent type must show this colour at the corners and in the centre in every
        // state, so it paints nothing of its own at those points.
        const QColor container(10, 200, 30);
        const Proben durchsichtig{{0, 0, container}, {5, 15, container}, {99, 29, container}};
        zeile("Transparent oben", 11, Oben, durchsichtig);
        zeile("Transparent schwebend", 11, Schwebend, durchsichtig);
        zeile("Transparent gedrueckt", 11, Gedrueckt, durchsichtig);
        zeile("Transparent gesperrt", 11, Gesperrt, durchsichtig);

        zeile("Hover3D oben", 12, Oben, ohneRand);
        zeile("Hover3D schwebend", 12, Schwebend, {{0, 15, G}, {99, 15, D}, {1, 15, L}, {98, 15, S}});
        zeile("Hover3D gedrueckt", 12, Gedrueckt, {{0, 15, D}, {99, 15, G}, {1, 15, S}, {98, 15, L}});
        zeile("Hover3D gesperrt", 12, Gesperrt, ohneRand);

        // Only the left edge at x = 1 and the inside at x = 10 are probed, because the outline of
        // the oval shape moves with the state.
        zeile("Oval oben", 13, Oben, {{1, 15, F}, {10, 15, F}});
        zeile("Oval schwebend", 13, Schwebend, {{1, 15, S}, {10, 15, F}});
        zeile("Oval gedrueckt", 13, Gedrueckt, {{1, 15, D}, {10, 15, grau(160)}});
        zeile("Oval gesperrt", 13, Gesperrt, {{1, 15, F}, {10, 15, F}});

        const Proben kde{{0, 15, grau(78)}, {99, 15, grau(78)}, {1, 15, grau(183)}, {98, 15, grau(183)},
                         {2, 15, G},        {3, 15, G},         {50, 2, G},          {50, 3, G},
                         {90, 10, grau(236)}};
        zeile("KDE oben", 14, Oben, kde);
        zeile("KDE schwebend", 14, Schwebend, {{0, 15, grau(78)}, {2, 15, G}, {90, 10, L}});
        zeile("KDE gedrueckt", 14, Gedrueckt,
              {{0, 15, grau(80)}, {99, 15, grau(80)}, {5, 15, grau(183)}, {98, 15, G}, {50, 28, G}});
        zeile("KDE gesperrt", 14, Gesperrt, kde);
    }

    // The Buehne is built for the type, the state is applied, and the result is captured once. The
    // size is checked before the probes so every coordinate lies inside the image.
    void formen()
    {
        QFETCH(int, typ);
        QFETCH(int, lage);
        QFETCH(Proben, proben);
        Buehne b(typ);
        herstellen(b, lage);
        const QImage bild = b.aufnahme();
        // Data tags contain spaces, which become underscores in the saved file name.
        Buehne::ablegen(bild, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QCOMPARE(bild.size(), QSize(100, 30));
        // On failure the message names both the actual colour and the expected one as hex names.
        for (const Probe& p : proben)
            QVERIFY2(bild.pixelColor(p.x, p.y) == p.farbe,
                     qPrintable(QStringLiteral("(%1,%2) ist %3, erwartet %4")
                                    .arg(p.x)
                                    .arg(p.y)
                                    .arg(bild.pixelColor(p.x, p.y).name(), p.farbe.name())));
        // After drawing, the widget mask must match the button's own window region.
        QCOMPARE(b.knopf->mask(), b.knopf->fensterRegion());
    }

    // Splits the types into those that draw a dotted, inverting focus mark and those that draw
    // none.
    void fokusMarke_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<bool>("punktiert");
        for (int t : {1, 6, 7, 8, 9, 11, 12, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1 punktiert").arg(t))) << t << true;
        for (int t : {2, 3, 4, 5, 13})
            QTest::newRow(qPrintable(QStringLiteral("%1 ohne").arg(t))) << t << false;
    }

    // Compares captures taken without and with focus at the corners of FokusRechteck.
    void fokusMarke()
    {
        QFETCH(int, typ);
        QFETCH(bool, punktiert);
        Buehne b(typ);
        const QImage ohne = b.aufnahme();
        QVERIFY(b.fokussieren());
        const QImage mit = b.aufnahme();
        Buehne::ablegen(mit, QStringLiteral("Fokus_%1").arg(typ));
        const auto& r = b.knopf->zustand().FokusRechteck;
        // Masking with 0xFFFFFF drops alpha, so only RGB is compared. A dotted type inverts the
        // first pixel, so a face of (192, 192, 192) becomes (63, 63, 63).
        const QRgb vorher = ohne.pixel(r.links, r.oben) & 0xFFFFFF;
        const QRgb nachher = mit.pixel(r.links, r.oben) & 0xFFFFFF;
        QCOMPARE(nachher, punktiert ? (vorher ^ 0xFFFFFFu) : vorher);
        // dotted: every other pixel, up to the last pixel inside the rectangle
        QCOMPARE(mit.pixel(r.links + 1, r.oben), ohne.pixel(r.links + 1, r.oben));
        QCOMPARE(mit.pixel(r.rechts, r.unten - 1), ohne.pixel(r.rechts, r.unten - 1));
    }

    // XP and Metal mark focus with their own colours instead of a dotted line. For Metal the
    // colour is probed two pixels left of the text rectangle.
    void fokusFarbenVonXpUndMetal()
    {
        Buehne xp(ZQXPButton::XP);
        QVERIFY(xp.fokussieren());
        QCOMPARE(xp.aufnahme().pixelColor(1, 15), QColor(140, 174, 231));
        QCOMPARE(xp.aufnahme().pixelColor(50, 28), QColor(107, 130, 239));

        Buehne metal(ZQXPButton::Metal);
        QVERIFY(metal.fokussieren());
        const auto& t = metal.knopf->zustand().TextRechteck;
        QCOMPARE(metal.aufnahme().pixelColor(t.links - 2, t.oben), QColor(153, 153, 204));

        // the default button of Win32 shows its dotted mark and a dark outer frame
        Buehne win32(ZQXPButton::Win32);
        // As a default button, Win32 shows black at column 0 and white at column 1. A plain Win32
        // button has white at column 0 and light grey at column 1, so the bevel moves one pixel
        // inward.
        win32.knopf->setDisplayAsDefault(true);
        const QImage ohne = win32.aufnahme();
        QCOMPARE(ohne.pixelColor(0, 15), D);
        QCOMPARE(ohne.pixelColor(1, 15), G);
        QVERIFY(win32.fokussieren());
        // The dotted mark starts at (4, 4) on the default button and inverts that pixel.
        QCOMPARE(win32.aufnahme().pixel(4, 4) & 0xFFFFFF, (ohne.pixel(4, 4) & 0xFFFFFF) ^ 0xFFFFFFu);
    }

    // The 4 x 4 picture covers (48, 13) to (51, 16), so (52, 17) lies just outside it. Pressed
    // rows expect it two pixels right and down, at (50, 15) to (53, 18), except on Metal and
    // OfficeXP, which keep it fixed.
    void bildZustaende_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("lage");
        QTest::addColumn<bool>("grauStufen");
        QTest::addColumn<bool>("bildUeber");
        QTest::addColumn<Proben>("proben");
        // a 4 x 4 dark red picture, centred at (48, 13) on a button without caption
        const QColor rot(200, 0, 0), blau(0, 0, 200);
        QTest::newRow("oben") << 2 << int(Oben) << false << false << Proben{{48, 13, rot}, {51, 16, rot}, {52, 17, F}};
        QTest::newRow("grau oben") << 2 << int(Oben) << true << false << Proben{{48, 13, grau(60)}};
        QTest::newRow("grau schwebend") << 2 << int(Schwebend) << true << false << Proben{{48, 13, rot}};
        QTest::newRow("Bild beim Schweben") << 2 << int(Schwebend) << false << true << Proben{{48, 13, blau}};
        QTest::newRow("gedrueckt versetzt") << 2 << int(Gedrueckt) << false << false
                                            << Proben{{48, 13, F}, {50, 15, rot}, {53, 18, rot}};
        QTest::newRow("gedrueckt Metal fest") << 5 << int(Gedrueckt) << false << false
                                              << Proben{{48, 13, rot}, {51, 16, rot}};
        QTest::newRow("gedrueckt OfficeXP fest") << 9 << int(Gedrueckt) << false << false
                                                 << Proben{{48, 13, rot}, {51, 16, rot}};
        QTest::newRow("gedrueckt mit Bild") << 2 << int(Gedrueckt) << false << true
                                            << Proben{{48, 13, F}, {49, 14, blau}, {52, 17, blau}};
        // Disabled XP leaves the face at (48, 13) and draws a grey picture from (49, 14). Disabled
        // Win16 draws grey over the picture and white at (52, 17), one pixel right and down.
        QTest::newRow("gesperrt XP grau") << 3 << int(Gesperrt) << false << false
                                          << Proben{{48, 13, QColor(216, 216, 210)}, {49, 14, grau(60)}};
        QTest::newRow("gesperrt Metal") << 5 << int(Gesperrt) << false << false << Proben{{48, 13, S}, {52, 17, F}};
        QTest::newRow("gesperrt Netscape") << 6 << int(Gesperrt) << false << false << Proben{{48, 13, S}};
        QTest::newRow("gesperrt OfficeXP") << 9 << int(Gesperrt) << false << false << Proben{{48, 13, grau(141)}};
        QTest::newRow("gesperrt Win16") << 1 << int(Gesperrt) << false << false
                                        << Proben{{48, 13, S}, {51, 16, S}, {52, 17, G}};
        QTest::newRow("OfficeXP blass") << 9 << int(Oben) << false << false << Proben{{48, 13, QColor(197, 64, 64)}};
    }

    // The caption is cleared so the picture is centred alone. The hover picture is set before the
    // normal one, and the state is applied last.
    void bildZustaende()
    {
        QFETCH(int, typ);
        QFETCH(int, lage);
        QFETCH(bool, grauStufen);
        QFETCH(bool, bildUeber);
        QFETCH(Proben, proben);
        Buehne b(typ);
        b.knopf->setCaption(QString());
        b.knopf->setUseGreyscale(grauStufen);
        if (bildUeber)
            b.knopf->setPictureOver(einfarbig(4, 4, QColor(0, 0, 200)));
        b.knopf->setPictureNormal(einfarbig(4, 4, QColor(200, 0, 0)));
        herstellen(b, lage);
        const QImage bild = b.aufnahme();
        Buehne::ablegen(bild, QStringLiteral("Bild_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        for (const Probe& p : proben)
            QVERIFY2(bild.pixelColor(p.x, p.y) == p.farbe,
                     qPrintable(QStringLiteral("(%1,%2) ist %3").arg(p.x).arg(p.y).arg(bild.pixelColor(p.x, p.y).name())));
    }

    // SchalterZeichnen reports whether it drew. Repeating state 0 draws once, but state 2 with
    // true draws on every call. Between DisableRefresh and Refresh nothing is drawn, and a button
    // of height 0 draws nothing either.
    void zeichnetNurBeiAenderung()
    {
        Buehne b;
        ZQXPButton& k = *b.knopf;
        QVERIFY(k.SchalterZeichnen(2, false));
        QVERIFY(!k.SchalterZeichnen(2, false));
        QVERIFY(k.SchalterZeichnen(2, true));
        QVERIFY(k.SchalterZeichnen(2, true));
        QVERIFY(k.SchalterZeichnen(0, false));
        k.DisableRefresh();
        QVERIFY(!k.SchalterZeichnen(2, true));
        k.Refresh();
        QVERIFY(k.SchalterZeichnen(2, true));
        k.resize(100, 0);
        QVERIFY(!k.SchalterZeichnen(0, true));
    }

    // Before the parent is shown nothing is drawn and bild() stays null. Showing produces an
    // image, and after hiding again the button draws nothing.
    void zeichnetNichtVorDemZeigen()
    {
        Buehne b(ZQXPButton::Win32, false);
        QVERIFY(!b.knopf->SchalterZeichnen(0, true));
        QVERIFY(b.knopf->bild().isNull());
        b.eltern.show();
        QVERIFY(!b.knopf->bild().isNull());
        b.eltern.hide();
        QVERIFY(!b.knopf->SchalterZeichnen(0, true));
    }

    // A checked toggle keeps the dark left edge of the pressed flat look while hovered, where
    // LetzterZustand is 2, and after the mouse leaves. QTRY_VERIFY waits until the leave has been
    // processed.
    void eingeschalteterUmschalterBleibtGedrueckt()
    {
        Buehne b(ZQXPButton::SimpleFlat);
        b.knopf->setCheckBoxBehaviour(true);
        b.knopf->setValue(true);
        QCOMPARE(b.aufnahme().pixelColor(0, 15), S);
        b.schweben();
        QCOMPARE(b.knopf->zustand().LetzterZustand, 2);
        QCOMPARE(b.aufnahme().pixelColor(0, 15), S);
        b.verlassen();
        QTRY_VERIFY(!b.knopf->zustand().MausDarueber);
        QCOMPARE(b.aufnahme().pixelColor(0, 15), S);
    }

    // Colours are stored with red in the low byte, so 0x646464 is grau(100) and 0xC80000 is blue
    // 200.
    void eigeneFarbenBeimSchwebenAusBackOver()
    {
        Buehne b(ZQXPButton::SimpleFlat);
        ZQXPButton& k = *b.knopf;
        k.setColorScheme(ZQXPButton::Custom);
        k.setBackColor(0x646464);
        k.setBackOver(0xC80000); // blue 200
        QCOMPARE(b.aufnahme().pixelColor(5, 15), grau(100));
        // When hovering, the face uses BackOver, and the highlight and shadow are derived from it.
        // BackColor and Flaechenfarbe must still hold the normal colour afterwards.
        b.schweben();
        const QImage bild = b.aufnahme();
        QCOMPARE(bild.pixelColor(5, 15), QColor(0, 0, 200));
        QCOMPARE(bild.pixelColor(0, 15), QColor(47, 47, 247)); // highlight from BackOver
        QCOMPARE(bild.pixelColor(99, 15), QColor(0, 0, 136));  // shadow from BackOver
        QCOMPARE(k.BackColor(), 0x646464u);
        QCOMPARE(k.zustand().Flaechenfarbe, 0x646464u);
    }

    // Type 10 draws neither caption nor focus. Every one of the 3000 pixels is the face colour
    // when up and when pressed, yet a picture is still drawn at the centre.
    void typZehnZeigtNurDieFlaeche()
    {
        Buehne b(10);
        b.knopf->setCaption(QStringLiteral("Text"));
        QVERIFY(b.fokussieren());
        for (int lage : {int(Oben), int(Gedrueckt)}) {
            herstellen(b, lage);
            const QImage bild = b.aufnahme();
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 100; ++x)
                    QVERIFY(bild.pixelColor(x, y) == F);
        }
        b.knopf->setCaption(QString());
        b.knopf->setPictureNormal(einfarbig(4, 4, QColor(200, 0, 0)));
        herstellen(b, Gedrueckt);
        QCOMPARE(b.aufnahme().pixelColor(50, 15), QColor(200, 0, 0));
    }

    // At height 25 each row i from 3 to 21 of the XP gradient equals Grundfarbe shifted by -i. For
    // example, row 3 is FarbeVerschieben(basis, -3, true, false), unpacked with red from the low
    // byte.
    void xpVerlaufBeiHoehe25()
    {
        Buehne b(ZQXPButton::XP);
        b.knopf->resize(100, 25);
        const QImage bild = b.aufnahme();
        const quint32 basis = b.knopf->zustand().Grundfarbe;
        for (int i = 3; i <= 21; ++i) {
            const quint32 c = ZQXPButton::FarbeVerschieben(basis, -i, true, false);
            QCOMPARE(bild.pixelColor(10, i), QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        }
    }

    // A KDE default button draws its caption bold without setting FontBold. Rows above the text
    // rectangle must therefore be identical in both captures.
    void kdeStandardSchalterFett()
    {
        Buehne normal(ZQXPButton::KDE);
        Buehne standard(ZQXPButton::KDE);
        standard.knopf->setDisplayAsDefault(true);
        QVERIFY(!standard.knopf->FontBold());
        QVERIFY(standard.knopf->zustand().Angezeigt);
        QVERIFY(normal.aufnahme() != standard.aufnahme());
        // the bold caption is the only difference
        const auto& t = normal.knopf->zustand().TextRechteck;
        QCOMPARE(normal.aufnahme().copy(0, 0, 100, t.oben - 1), standard.aufnahme().copy(0, 0, 100, t.oben - 1));
    }
};

// Creates the application object and runs every private slot, together with its _data rows.
QTEST_MAIN(TestZeichnen)
#include "tst_zeichnen.moc"
