// The Designer plugin loads and places a new control in edit mode.

#include "zqxpbutton.h"

#include <QPluginLoader>
#include <QTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class TestDesigner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pluginLegtNeuenSchalterAn()
    {
        // ZQXP_PLUGIN must expand to a string literal naming the plugin file. A null instance
        // fails with the loader's own error text.
        QPluginLoader lader(QStringLiteral(ZQXP_PLUGIN));
        QObject* objekt = lader.instance();
        QVERIFY2(objekt, qPrintable(lader.errorString()));
        auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(objekt);
        QVERIFY(plugin);
        QCOMPARE(plugin->name(), QStringLiteral("ZQXPButton"));
        QCOMPARE(plugin->includeFile(), QStringLiteral("zqxpbutton.h"));
        QVERIFY(plugin->domXml().contains(QStringLiteral("class=\"ZQXPButton\"")));
        // The icon holds one pixmap, so its first available size is the drawn 16 x 15 picture.
        QCOMPARE(plugin->icon().availableSizes().value(0), QSize(16, 15));

        QWidget eltern;
        auto* knopf = qobject_cast<ZQXPButton*>(plugin->createWidget(&eltern));
        QVERIFY(knopf);
        QVERIFY(!knopf->UserMode());
        QCOMPARE(knopf->ButtonType(), ZQXPButton::XP);
        QCOMPARE(knopf->Caption(), QStringLiteral("ZQXPButton"));
        // The hint is given in 1/1440 inch and scaled by the logical DPI: at 96 dpi, 1908 becomes
        // 127.2, rounded to 127, and 456 becomes 30.4, rounded to 30.
        QCOMPARE(knopf->sizeHint(), QSize(qRound(1908.0 * knopf->logicalDpiX() / 1440.0),
                                          qRound(456.0 * knopf->logicalDpiY() / 1440.0)));
    }
};

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
