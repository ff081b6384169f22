#pragma once
// Keys as a clerk presses them, for the tests of the employee's sub-tables and dialogs (the Qt test
// library is not linked).
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace untertest {

// A key pressed and released where the focus is (the window's key preview sees it first).
inline void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}

// Typing text into a focused input, character by character.
inline void tippen(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        const QChar g = c.toUpper();
        const int key = g >= QLatin1Char('A') && g <= QLatin1Char('Z') ? Qt::Key_A + (g.unicode() - 'A')
                        : c.unicode() < 128                           ? c.unicode()
                                                                      : int(Qt::Key_unknown);
        taste(w, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

inline void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace untertest
