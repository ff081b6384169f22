// The property bag: keys, order, defaults of missing keys, new-instance values and the round trip.

#include "zqxpbutton.h"

#include <QMetaProperty>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace {

// Red goes in the low byte and blue in bits 16 to 23, as the control stores colours.
quint32 rgb(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QPixmap bild(int w, int h, QColor farbe)
{
    QPixmap p(w, h);
    p.fill(farbe);
    return p;
}

// These are the 24 keys speichern writes, in the order it writes them. ImageIndex is appended
// after them only when it is non-zero.
const QStringList kSchluessel = {"BTYPE", "TX",    "ENAB",   "FONT",  "COLTYPE", "FOCUSR", "BCOL",  "BCOLO",
                                 "FCOL",  "FCOLO", "MCOL",   "MPTR",  "MICON",   "PICN",   "PICH",  "UMCOL",
                                 "SOFT",  "PICPOS", "NGREY", "FX",    "HAND",    "CHECK",  "VALUE", "URL"};

} // namespace

class TestPersistenz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Loading an empty bag must reset every field to its default, including fields set just
    // before. The back and fore colours come from the palette's Button and ButtonText, the hover
    // colours equal them, and the picture width falls to 0.
    void leererBeutelGibtDieVorgaben()
    {
        ZQXPButton k;
        k.setButtonType(ZQXPButton::Mac);
        k.setCaption(QStringLiteral("vorher"));
        k.setUrl(QStringLiteral("https://example.org"));
        k.setImageIndex(4);
        k.setPictureNormal(bild(4, 4, Qt::red));
        k.laden(ZQPropertyBag());

        const QPalette& p = k.palette();
        QCOMPARE(k.ButtonType(), ZQXPButton::Win32);
        QCOMPARE(k.Caption(), QString());
        QVERIFY(k.Enabled());
        QVERIFY(k.isEnabled());
        QCOMPARE(k.ColorScheme(), ZQXPButton::UseWindows);
        QVERIFY(k.ShowFocusRect());
        QCOMPARE(k.BackColor(), rgb(p.color(QPalette::Button)));
        QCOMPARE(k.BackOver(), k.BackColor());
        QCOMPARE(k.ForeColor(), rgb(p.color(QPalette::ButtonText)));
        QCOMPARE(k.ForeOver(), k.ForeColor());
        QCOMPARE(k.MaskColor(), 0xC0C0C0u);
        QCOMPARE(k.MousePointer(), short(0));
        QVERIFY(k.MouseIcon().isNull());
        QVERIFY(k.PictureNormal().isNull());
        QVERIFY(k.PictureOver().isNull());
        QVERIFY(k.UseMaskColor());
        QVERIFY(!k.SoftBevel());
        QCOMPARE(k.PicturePosition(), ZQXPButton::cbLeft);
        QVERIFY(!k.UseGreyscale());
        QCOMPARE(k.SpecialEffect(), ZQXPButton::cbNone);
        QVERIFY(!k.CheckBoxBehaviour());
        QVERIFY(!k.Value());
        QCOMPARE(k.Url(), QString());
        QCOMPARE(k.ImageIndex(), short(0));
        QCOMPARE(k.zustand().BildBreite, 0);
    }

    // A new instance starts as XP with its display name as caption, white back, hover and mask
    // colours, and 0xFF0000 as hover text colour, which is blue in this packing.
    void neueInstanz()
    {
        ZQXPButton k;
        k.setDisplayName(QStringLiteral("ZQXPButton1"));
        k.neueInstanz();
        QCOMPARE(k.ButtonType(), ZQXPButton::XP);
        QCOMPARE(k.Caption(), QStringLiteral("ZQXPButton1"));
        QCOMPARE(k.FontName(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(k.ColorScheme(), ZQXPButton::UseWindows);
        QVERIFY(k.Enabled());
        QVERIFY(k.ShowFocusRect());
        QVERIFY(k.UseMaskColor());
        QCOMPARE(k.BackColor(), 0xFFFFFFu);
        QCOMPARE(k.BackOver(), 0xFFFFFFu);
        QCOMPARE(k.ForeColor(), rgb(k.palette().color(QPalette::ButtonText)));
        QCOMPARE(k.ForeOver(), 0xFF0000u);
        QCOMPARE(k.MaskColor(), 0xFFFFFFu);
        QCOMPARE(k.ImageIndex(), short(0));
    }

    // The same bag is reused, so a later save with ImageIndex 0 must drop the key that the earlier
    // save wrote.
    void speichernSchreibtDieSchluesselInIhrerReihenfolge()
    {
        ZQXPButton k;
        ZQPropertyBag beutel;
        k.speichern(beutel);
        QCOMPARE(beutel.keys(), kSchluessel);
        QCOMPARE(beutel.size(), 24);

        k.setImageIndex(7);
        k.speichern(beutel);
        QCOMPARE(beutel.keys(), kSchluessel + QStringList{"ImageIndex"});
        QCOMPARE(beutel.ReadProperty("ImageIndex").toInt(), 7);

        k.setImageIndex(0);
        k.speichern(beutel);
        QVERIFY(!beutel.contains(QStringLiteral("ImageIndex")));
    }

    // HAND is true only for a control that was never loaded. Loading clears it, so a loaded
    // control saves false.
    void handNurBeiNeuPlatziertem()
    {
        ZQXPButton neu;
        ZQPropertyBag beutel;
        neu.speichern(beutel);
        QCOMPARE(beutel.ReadProperty("HAND"), QVariant(true));

        ZQXPButton geladen;
        geladen.laden(beutel);
        ZQPropertyBag wieder;
        geladen.speichern(wieder);
        QCOMPARE(wieder.ReadProperty("HAND"), QVariant(false));
    }

    void rundreiseGibtJedeEigenschaftZurueck()
    {
        ZQXPButton k;
        k.setButtonType(ZQXPButton::KDE);
        k.setCaption(QStringLiteral("&Datei öffnen"));
        k.setEnabledEigenschaft(false);
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPointSize(13);
        f.setItalic(true);
        k.setFontEigenschaft(f);
        k.setColorScheme(ZQXPButton::Custom);
        k.setShowFocusRect(false);
        k.setBackColor(0x112233);
        k.setBackOver(0x445566);
        k.setForeColor(0x8000000F); // a system colour stays a reference
        k.setForeOver(0x778899);
        k.setMaskColor(0x00FF00);
        k.setMousePointer(11);
        k.setMouseIcon(bild(16, 16, Qt::blue));
        k.setPictureNormal(bild(16, 12, Qt::red));
        k.setPictureOver(bild(16, 12, Qt::green));
        k.setUseMaskColor(false);
        k.setSoftBevel(true);
        k.setPicturePosition(ZQXPButton::cbBottom);
        k.setUseGreyscale(true);
        k.setSpecialEffect(ZQXPButton::cbShadowed);
        k.setCheckBoxBehaviour(true);
        k.setValue(true);
        k.setUrl(QStringLiteral("https://example.org/hilfe"));
        k.setImageIndex(5);

        ZQPropertyBag beutel;
        k.speichern(beutel);
        ZQPropertyBag gelesen;
        // The bag goes through its byte form, so the round trip also covers serialising and
        // parsing.
        QVERIFY(gelesen.fromByteArray(beutel.toByteArray()));
        ZQXPButton l;
        QSignalSpy meldungen(&l, &ZQXPButton::PropertyChanged);
        l.laden(gelesen);
        QCOMPARE(meldungen.count(), 0); // loading fills the fields without the setters
        // MousePointer 11 comes back as Qt's wait cursor.
        QCOMPARE(l.cursor().shape(), Qt::WaitCursor);

        // Every stored property of the control comes back as it was.
        const QMetaObject* mo = k.metaObject();
        int verglichen = 0;
        // Starting at propertyOffset skips the inherited Qt properties, so only the properties the
        // control declares itself are compared.
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty mp = mo->property(i);
            if (!mp.isStored() || !mp.isWritable())
                continue;
            const QVariant a = mp.read(&k), b = mp.read(&l);
            // Pixmaps are compared through their images, pixel by pixel.
            if (a.typeId() == QMetaType::QPixmap)
                QCOMPARE(b.value<QPixmap>().toImage(), a.value<QPixmap>().toImage());
            else
                QVERIFY2(a == b, mp.name());
            ++verglichen;
        }
        QVERIFY(verglichen > 0);
        QCOMPARE(l.FontSize(), short(13));
        QVERIFY(!l.isEnabled());
        // measured and laid out after loading
        QCOMPARE(l.zustand().BildBreite, 16);
        QCOMPARE(l.zustand().BildHoehe, 12);
        // The access key is taken from the loaded caption "&Datei öffnen" as a lower-case d.
        QCOMPARE(l.zustand().Zugriffstaste, QStringLiteral("d"));
        QCOMPARE(l.Version(), QStringLiteral("2.0.6"));
    }

    // Without BCOLO and FCOLO in the bag, the hover colours follow the loaded BCOL and FCOL rather
    // than the defaults.
    void fehlendeHoverFarbenFolgenDenGeladenen()
    {
        ZQPropertyBag beutel;
        beutel.WriteProperty(QStringLiteral("BCOL"), qint32(0x010203));
        beutel.WriteProperty(QStringLiteral("FCOL"), qint32(0x040506));
        ZQXPButton k;
        k.laden(beutel);
        QCOMPARE(k.BackOver(), 0x010203u);
        QCOMPARE(k.ForeOver(), 0x040506u);
    }

    // Each value of the wrong type leaves its field as it was. One bad key does not stop the
    // others, so FX 2 is still read.
    void unlesbarerWertLaesstDasFeldStehen()
    {
        ZQXPButton k;
        k.setButtonType(ZQXPButton::Mac);
        k.setBackColor(0x123456);
        k.setCaption(QStringLiteral("bleibt"));
        ZQPropertyBag beutel;
        beutel.WriteProperty(QStringLiteral("BTYPE"), QStringLiteral("Mac"));
        beutel.WriteProperty(QStringLiteral("BCOL"), QStringLiteral("rot"));
        beutel.WriteProperty(QStringLiteral("ENAB"), QStringLiteral("ja"));
        beutel.WriteProperty(QStringLiteral("FONT"), 12);
        beutel.WriteProperty(QStringLiteral("PICN"), QStringLiteral("bild.bmp"));
        beutel.WriteProperty(QStringLiteral("TX"), QVariant::fromValue(QPixmap()));
        beutel.WriteProperty(QStringLiteral("FX"), 2);
        const QFont vorher = k.font();
        k.laden(beutel);
        QCOMPARE(k.ButtonType(), ZQXPButton::Mac);
        QCOMPARE(k.BackColor(), 0x123456u);
        QVERIFY(k.Enabled());
        QCOMPARE(k.font(), vorher);
        QVERIFY(k.PictureNormal().isNull());
        QCOMPARE(k.Caption(), QStringLiteral("bleibt"));
        QCOMPARE(k.SpecialEffect(), ZQXPButton::cbEngraved); // the readable key after them
    }

    // Writing a value equal to its given default stores nothing. Reading a missing key returns the
    // caller's default and clears the flag. Key lookup ignores case.
    void beutel()
    {
        ZQPropertyBag b;
        b.WriteProperty(QStringLiteral("A"), 1);
        b.WriteProperty(QStringLiteral("B"), 0, 0); // equal to its default: not written
        b.WriteProperty(QStringLiteral("C"), QStringLiteral("x"), QString());
        QCOMPARE(b.keys(), (QStringList{"A", "C"}));
        bool gelesen = true;
        QCOMPARE(b.ReadProperty(QStringLiteral("B"), 9, &gelesen).toInt(), 9);
        QVERIFY(!gelesen);
        QCOMPARE(b.ReadProperty(QStringLiteral("a")).toInt(), 1); // keys are not case-sensitive

        ZQPropertyBag kaputt;
        kaputt.WriteProperty(QStringLiteral("X"), 1);
        // A failed parse empties the bag, even one that held a key, and a truncated stream is
        // rejected too.
        QVERIFY(!kaputt.fromByteArray(QByteArray("kein Beutel")));
        QCOMPARE(kaputt.size(), 0);
        QVERIFY(!kaputt.fromByteArray(b.toByteArray().left(20)));
    }
};

QTEST_MAIN(TestPersistenz)
#include "tst_persistenz.moc"
