#pragma once

// A small container for one button: a parent window with a fixed background, the button at (10, 10),
// 100 x 30 pixels, colours "Force Standard" so that every expected colour is fixed.

#include "zqxpbutton.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

struct Buehne {
    QWidget eltern;
    ZQXPButton* knopf = nullptr;

    explicit Buehne(int typ = ZQXPButton::Win32, bool zeigen = true)
    {
        eltern.resize(220, 80);
        QPalette p = eltern.palette();
        p.setColor(QPalette::Window, QColor(10, 200, 30));
        eltern.setPalette(p);
        eltern.setAutoFillBackground(true);
        knopf = new ZQXPButton(&eltern);
        knopf->setGeometry(10, 10, 100, 30);
        knopf->setColorScheme(ZQXPButton::ForceStandard);
        knopf->setCaption(QStringLiteral("Ok"));
        knopf->setButtonType(ZQXPButton::ButtonTypes(typ));
        QCursor::setPos(QPoint(5000, 5000));
        // The window keeps the focus itself until a test gives it to the button.
        eltern.setFocusPolicy(Qt::StrongFocus);
        eltern.setFocus();
        if (zeigen) {
            eltern.show();
            (void)QTest::qWaitForWindowExposed(&eltern);
        }
    }

    QPoint mitte() const { return QPoint(50, 15); }

    // Puts the pointer over the button and moves it there without a button held.
    void schweben()
    {
        QCursor::setPos(knopf->mapToGlobal(mitte()));
        bewegen(mitte(), Qt::NoButton);
    }

    void bewegen(QPoint wo, Qt::MouseButtons tasten)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(wo), knopf->mapToGlobal(QPointF(wo)), Qt::NoButton, tasten,
                      Qt::NoModifier);
        QApplication::sendEvent(knopf, &e);
    }

    // Takes the pointer away; the hover timer notices it on its next tick.
    void verlassen()
    {
        QCursor::setPos(QPoint(5000, 5000));
        QTest::qWait(30);
    }

    bool fokussieren()
    {
        eltern.activateWindow();
        if (!QTest::qWaitForWindowActive(&eltern))
            return false;
        knopf->setFocus();
        return knopf->hasFocus();
    }

    QImage aufnahme() const { return knopf->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Keeps the image for a look at it (written next to the test program).
    static void ablegen(const QImage& bild, const QString& name)
    {
        QDir().mkpath(QStringLiteral("bilder"));
        bild.save(QStringLiteral("bilder/%1.png").arg(name));
    }
};
