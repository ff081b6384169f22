/*
 * Registers ZQXPButton with Qt Designer. It answers the widget-box name, group, tooltip texts and
 * header, and draws its 16 x 15 toolbox icon at run time. It hands Designer new buttons in edit
 * mode, together with form XML that places them at 127 x 30. The initialize call only sets the
 * flag that isInitialized reports.
 */
#include "zqxpbuttonplugin.h"

#include "zqxpbutton.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

ZQXPButtonPlugin::ZQXPButtonPlugin(QObject* parent) : QObject(parent) {}

QString ZQXPButtonPlugin::name() const
{
    return QStringLiteral("ZQXPButton");
}

QString ZQXPButtonPlugin::group() const
{
    return QStringLiteral("ZQButtonXP");
}

QString ZQXPButtonPlugin::toolTip() const
{
    return QStringLiteral("Befehlsschalter XP-Stil");
}

QString ZQXPButtonPlugin::whatsThis() const
{
    return QStringLiteral("Befehlsschalter im XP-Stil");
}

QString ZQXPButtonPlugin::includeFile() const
{
    return QStringLiteral("zqxpbutton.h");
}

QIcon ZQXPButtonPlugin::icon() const
{
    // The 16 x 15 toolbox picture: a small rounded button with a caption bar.
    QPixmap bild(16, 15);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setPen(QColor(0, 60, 115));
    p.setBrush(QColor(236, 233, 216));
    // Half-pixel coordinates put the one-pixel pen on whole pixels instead of smearing it over
    // two.
    p.drawRoundedRect(QRectF(0.5, 2.5, 14, 10), 2, 2);
    p.fillRect(QRect(4, 7, 7, 1), QColor(0, 0, 0));
    p.fillRect(QRect(2, 10, 11, 1), QColor(231, 174, 140));
    return QIcon(bild);
}

bool ZQXPButtonPlugin::isContainer() const
{
    return false;
}

QWidget* ZQXPButtonPlugin::createWidget(QWidget* parent)
{
    auto* knopf = new ZQXPButton(parent);
    // In the form editor the control is being edited, not run; a new control shows its name.
    knopf->setUserMode(false);
    knopf->setDisplayName(QStringLiteral("ZQXPButton"));
    // neueInstanz comes after setDisplayName because it copies the display name into the caption,
    // as the persistence test shows.
    knopf->neueInstanz();
    return knopf;
}

bool ZQXPButtonPlugin::isInitialized() const
{
    return m_initialisiert;
}

void ZQXPButtonPlugin::initialize(QDesignerFormEditorInterface*)
{
    m_initialisiert = true;
}

QString ZQXPButtonPlugin::domXml() const
{
    // 127 x 30 is the size the designer test expects from sizeHint at 96 dpi.
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"ZQXPButton\" name=\"zqxpButton\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>127</width><height>30</height></rect></property>\n"
        " </widget>\n"
        "</ui>\n");
}
