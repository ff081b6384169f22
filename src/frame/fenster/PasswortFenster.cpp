/*
 * Builds the password prompt and the helper that shows it. While the field has the focus, the key
 * preview takes over: Enter accepts, a character key pressed with four or more characters in the
 * field is first sent on to the field as a copy and then accepts, and Esc is swallowed.
 * PasswortAbfragen removes any wait cursors, runs the prompt modally and returns the field's text.
 */
#include "frame/fenster/PasswortFenster.h"
#include "frame/fenster/Formhilfen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace frame {

PasswortFenster::PasswortFenster(int mandantNr, QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("passwort"));
    setzeHilfekontext(HilfePasswort);
    setzeEnterAlsTab(false);
    setzePlatzSpeichern(false);
    setzeSchriftAnwenden(false);
    setWindowTitle(QStringLiteral("Passwort-Eingabe für Mandant-Nr: ") + QString::number(mandantNr));
    auto* text = new QLabel(QStringLiteral("Bitte geben Sie das Passwort ein, um die gewünschte Aktion(en) durchführen zu können"), this);
    text->setWordWrap(true);
    feld_ = new QLineEdit(this);
    feld_->setEchoMode(QLineEdit::Password);
    // With the four-character rule, the fifth character typed is always the last. For example, the
    // field holds "abcd" and the user types "e": the copy puts "e" in, giving "abcde", and the
    // prompt accepts.
    feld_->setMaxLength(5);
    auto* l = new QVBoxLayout(this);
    l->addWidget(text);
    l->addWidget(feld_);
    setFixedWidth(360);
}

QString PasswortFenster::eingabe() const { return feld_->text(); }

bool PasswortFenster::tasteVorschau(QKeyEvent* k)
{
    // Both the application's focus widget and the dialog's focus widget are checked, so the field
    // counts as focused in either case.
    if (QApplication::focusWidget() == feld_ || focusWidget() == feld_) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        // A character key (its text is not empty: Backspace and Esc give control characters) ends
        // the entry once four characters are there; it still acts on the field first.
        if (!durchlass_ && !k->text().isEmpty() && feld_->text().size() >= 4) {
            if (k->key() != Qt::Key_Escape) {
                // Set while the copy is delivered, so that the copy, should it come through this
                // preview again, is not taken as another ending key.
                durchlass_ = true;
                QKeyEvent kopie(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
                QApplication::sendEvent(feld_, &kopie);
                durchlass_ = false;
            }
            // At four or more characters, Esc ends the entry without changing the field.
            accept();
            return true;
        }
        // Below four characters, Esc does nothing, because the empty escape() also leaves it
        // without effect.
        if (k->key() == Qt::Key_Escape)
            return true;
    }
    return false;
}

void PasswortFenster::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    if (QWidget* h = hauptfensterWidget()) {
        const QRect g = h->frameGeometry();
        // Centred across the main window and placed 30 % of the free height down. For example, a
        // window 800 high and a prompt 100 high give top + 210.
        move(g.left() + (g.width() - width()) / 2, g.top() + static_cast<int>((g.height() - height()) * 0.3));
    }
    feld_->setFocus();
}

QString PasswortAbfragen(int mandantNr)
{
    // Override cursors stack, so each one that was set must be restored before the prompt appears
    // as a plain, responsive window.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    PasswortFenster f(mandantNr, hauptfensterWidget());
    f.exec();
    // The exec result is not read: the caller gets whatever the field holds when the prompt
    // closes.
    return f.eingabe();
}

} // namespace frame
