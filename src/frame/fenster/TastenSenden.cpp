/*
 * Turns key-language strokes into Qt key events that are posted one by one to a single hidden
 * Weiterleiter. When each event is delivered, it is sent to whichever widget has the focus at that
 * moment. Each posted Weitergabe remembers the modal widget that was active when it was posted.
 * While that widget is still visible, or has not yet been seen closed, the event reposts itself;
 * this keeps the order and lets the keys land after the dialog is gone. TastenPosten wraps each
 * stroke in presses and releases of its Shift, Ctrl and Alt keys.
 */
#include "frame/fenster/TastenSenden.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace frame {

namespace {

// One posted key. A key typed by a modal dialog for its caller waits until that dialog has closed
// and one more turn of the event loop has passed, so that the caller has put the focus back into
// its field; then it goes to the widget that has the focus.
class Weitergabe : public QEvent {
public:
    // The event type is registered once, on the first call. Every Weitergabe shares it, which is
    // how Weiterleiter tells them from other events.
    static QEvent::Type art()
    {
        static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    Weitergabe(QEvent::Type typ, int taste, Qt::KeyboardModifiers m, const QString& text, QWidget* quelle)
        : QEvent(art()), typ(typ), taste(taste), umschaltung(m), text(text), quelle(quelle)
    {
    }
    // Copies the event for the next round. geschlossenGesehen latches true once the source is gone
    // or hidden, and runden counts the reposts.
    Weitergabe* weiter() const
    {
        auto* w = new Weitergabe(typ, taste, umschaltung, text, quelle);
        w->geschlossenGesehen = geschlossenGesehen || !quelle || !quelle->isVisible();
        w->runden = runden + 1;
        return w;
    }
    QEvent::Type typ;
    int taste;
    Qt::KeyboardModifiers umschaltung;
    QString text;
    QPointer<QWidget> quelle;
    bool geschlossenGesehen = false;
    int runden = 0;
};

class Weiterleiter : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != Weitergabe::art())
            return QObject::event(e);
        auto* w = static_cast<Weitergabe*>(e);
        // A dialog that stays open longer than a good while gets its keys nonetheless.
        const bool warten = w->runden < 10000 && w->quelle && (w->quelle->isVisible() || !w->geschlossenGesehen);
        if (warten) {
            QCoreApplication::postEvent(this, w->weiter());
            return true;
        }
        // Sent synchronously to the focus widget of that moment. Without a focus widget the key is
        // dropped.
        if (QWidget* ziel = QApplication::focusWidget()) {
            QKeyEvent k(w->typ, w->taste, w->umschaltung, w->text);
            QApplication::sendEvent(ziel, &k);
        }
        return true;
    }
};

// Created on first use without a parent. The QPointer becomes null if the object is deleted, and a
// new one is then made. The object is scheduled for deletion when the application object is
// destroyed.
Weiterleiter* weiterleiter()
{
    static QPointer<Weiterleiter> w;
    if (!w) {
        w = new Weiterleiter;
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, w, &QObject::deleteLater);
    }
    return w;
}

// Digits and capital letters map by offset, so 'C' gives Key_C. Codes 112 to 127 map to F1 to F16,
// so 115 gives Key_F4. The listed codes map to named keys, and any other code gives Key_unknown.
int qtTaste(int vk)
{
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= 112 && vk <= 127)
        return Qt::Key_F1 + (vk - 112);
    switch (vk) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 16: return Qt::Key_Shift;
    case 17: return Qt::Key_Control;
    case 18: return Qt::Key_Alt;
    case 19: return Qt::Key_Pause;
    case 20: return Qt::Key_CapsLock;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 42: case 44: return Qt::Key_Print;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    case 144: return Qt::Key_NumLock;
    case 145: return Qt::Key_ScrollLock;
    default: return Qt::Key_unknown;
    }
}

Qt::KeyboardModifiers qtUmschaltung(int u)
{
    Qt::KeyboardModifiers m;
    if (u & UmschaltShift) m |= Qt::ShiftModifier;
    if (u & UmschaltStrg) m |= Qt::ControlModifier;
    if (u & UmschaltAlt) m |= Qt::AltModifier;
    return m;
}

void posten(QEvent::Type typ, int taste, Qt::KeyboardModifiers m, const QString& text)
{
    // With no modal widget active, the source is null and the event is marked as already closed,
    // so it is delivered in the first round.
    QWidget* quelle = QApplication::activeModalWidget();
    auto* w = new Weitergabe(typ, taste, m, text, quelle);
    w->geschlossenGesehen = !quelle;
    QCoreApplication::postEvent(weiterleiter(), w);
}

} // namespace

void TastenPosten(const std::vector<Tastendruck>& folge)
{
    // Modifiers are pressed in the order Shift, Ctrl, Alt and released in reverse order below.
    static const struct { int bit; int taste; } umschalter[] = {
        {UmschaltShift, Qt::Key_Shift}, {UmschaltStrg, Qt::Key_Control}, {UmschaltAlt, Qt::Key_Alt}};
    for (const Tastendruck& d : folge) {
        // A stroke with a count below 1 is skipped entirely, and its modifiers are not pressed
        // either.
        if (d.anzahl < 1)
            continue;
        const Qt::KeyboardModifiers m = qtUmschaltung(d.umschaltung);
        Qt::KeyboardModifiers gehalten;
        for (const auto& u : umschalter)
            if (d.umschaltung & u.bit) {
                // gehalten grows with each press, so every modifier press carries the modifiers
                // already down. Shift+Ctrl, for example, sends Shift, then Ctrl with Shift held.
                gehalten |= qtUmschaltung(u.bit);
                posten(QEvent::KeyPress, u.taste, gehalten, QString());
            }
        QString text;
        int taste = qtTaste(d.taste);
        if (!d.zeichen.isNull()) {
            // A character types itself (with Shift in capitals); with Ctrl or Alt it is a command key.
            QChar c = d.zeichen;
            if ((d.umschaltung & UmschaltShift) && c.isLetter())
                c = c.toUpper();
            // A character gets text only with neither Ctrl nor Alt, or with both together.
            if (!(d.umschaltung & (UmschaltStrg | UmschaltAlt)) || (d.umschaltung & (UmschaltStrg | UmschaltAlt)) == (UmschaltStrg | UmschaltAlt))
                text = QString(c);
            // Without a usable key code, the key is the upper-case character's code: 'a' gives the
            // code of 'A', which equals Qt::Key_A.
            if (taste == Qt::Key_unknown || d.taste == 0 || d.taste > 90)
                taste = c.toUpper().unicode();
        } else if (d.taste == 13) {
            // Without a character, keys 13, 9, 8, 27 and 32 still carry the text a real press
            // would give. All other keys carry no text.
            text = QStringLiteral("\r");
        } else if (d.taste == 9) {
            text = QStringLiteral("\t");
        } else if (d.taste == 8) {
            text = QStringLiteral("\b");
        } else if (d.taste == 27) {
            text = QStringLiteral("\x1b");
        } else if (d.taste == 32) {
            text = QStringLiteral(" ");
        }
        for (int i = 0; i < d.anzahl; ++i) {
            // Each repeat is a press and a release with the full modifier set, posted in order
            // behind the modifier presses.
            posten(QEvent::KeyPress, taste, m, text);
            posten(QEvent::KeyRelease, taste, m, text);
        }
        for (int i = 2; i >= 0; --i)
            if (d.umschaltung & umschalter[i].bit) {
                gehalten &= ~qtUmschaltung(umschalter[i].bit);
                posten(QEvent::KeyRelease, umschalter[i].taste, gehalten, QString());
            }
    }
}

void SendeTasten(const QString& text) { TastenPosten(SendeTastenFolge(text)); }

void TextSenden(const QString& text, int umschaltung) { TastenPosten(TextSendenFolge(text, umschaltung)); }

} // namespace frame
