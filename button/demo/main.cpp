// Shows every look of the button side by side: up, toggled down, disabled, custom colours, with picture.

#include "zqxpbutton.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

// Draws a 16×16 picture: a dark-outlined green circle with a white plus in its middle.
QPixmap beispielBild()
{
    // A bitmap on white; white is the mask colour of a new button.
    QPixmap bild(16, 16);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 100, 0));
    p.setBrush(QColor(60, 170, 60));
    p.drawEllipse(QRect(1, 1, 13, 13));
    // The two white bars cross at the circle's centre. Being white, they share the mask colour
    // with the background.
    p.fillRect(QRect(5, 7, 6, 2), Qt::white);
    p.fillRect(QRect(7, 5, 2, 6), Qt::white);
    return bild;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("ZQButtonXP – alle Formen"));
    // The layout is parented to the window, so every label and button added to it ends up owned by
    // fenster.
    auto* raster = new QGridLayout(&fenster);
    raster->setHorizontalSpacing(12);
    raster->setVerticalSpacing(6);

    const QStringList spalten = {QStringLiteral("Normal"), QStringLiteral("Umschalter gedrückt"),
                                 QStringLiteral("Gesperrt"), QStringLiteral("Eigene Farben"),
                                 QStringLiteral("Mit Bild")};
    for (int s = 0; s < spalten.size(); ++s) {
        // Headings fill row 0 from column 1, because column 0 holds the type names.
        auto* kopf = new QLabel(QStringLiteral("<b>%1</b>").arg(spalten[s]));
        raster->addWidget(kopf, 0, s + 1, Qt::AlignCenter);
    }

    const int typen[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
    const QPixmap bild = beispielBild();
    int zeile = 1;
    for (int typ : typen) {
        // Each listed type gets its own row, labelled with ButtonTypeText and showing one button
        // per column.
        raster->addWidget(new QLabel(ZQXPButton::ButtonTypeText(typ)), zeile, 0);
        for (int s = 0; s < spalten.size(); ++s) {
            auto* knopf = new ZQXPButton(&fenster);
            knopf->setFixedSize(127, 30);
            knopf->setButtonType(ZQXPButton::ButtonTypes(typ));
            // Every button starts on the standard scheme, and only column 3 switches to Custom.
            knopf->setColorScheme(ZQXPButton::ForceStandard);
            knopf->setCaption(QStringLiteral("&Speichern"));
            switch (s) {
            case 1:
                // The button becomes a toggle first, and setValue(true) then shows it in its
                // pressed state.
                knopf->setCheckBoxBehaviour(true);
                knopf->setValue(true);
                break;
            case 2:
                knopf->setEnabledEigenschaft(false);
                break;
            case 3:
                knopf->setColorScheme(ZQXPButton::Custom);
                knopf->setBackColor(0xE0C8A0);  // light blue face
                knopf->setBackOver(0xA0E0FF);   // light orange while hovering
                knopf->setForeColor(0x400000);
                knopf->setForeOver(0x0000C0);
                break;
            case 4:
                knopf->setPictureNormal(bild);
                break;
            default:
                break;
            }
            raster->addWidget(knopf, zeile, s + 1);
        }
        ++zeile;
    }
    fenster.show();
    return app.exec();
}
