/*
 * Builds the calculator dialog. An event filter on the expression box handles Enter through
 * RechnerEnterAnwenden, either moving the focus to a button or replacing the text. Characters that
 * RechnerZeichenErlaubt rejects are dropped, and a comma is swapped for RechnerZeichen's
 * character. After each key release, RechnerWert evaluates the expression into the value label.
 * "Übernehmen" sends the label's text as keys and closes; "Neu" empties both boxes.
 */
#include "frame/fenster/Rechner.h"

#include "plattform/ausdruck/RechnerEingabe.h"
#include "frame/fenster/TastenSenden.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace frame {

Rechner::Rechner(QWidget* eltern) : Fensterbasis(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Rechner"));
    setWindowTitle(QStringLiteral("Rechner"));
    setModal(true);
    text_ = new QPlainTextEdit(this);
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPointSizeF(9.5);   // QFont(name, int) would cut it to 9 pt
    text_->setFont(schrift);
    text_->setTabChangesFocus(true);
    wert_ = new QLabel(this);
    wert_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wert_->setFrameShape(QFrame::Panel);
    wert_->setFrameShadow(QFrame::Sunken);
    uebernehmen_ = new QPushButton(QStringLiteral("Übernehmen"), this);
    neu_ = new QPushButton(QStringLiteral("&Neu"), this);
    abbruch_ = new QPushButton(QStringLiteral("Abbruch"), this);
    // No default button: Enter belongs to the expression box.
    for (QPushButton* k : {uebernehmen_, neu_, abbruch_})
        k->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(uebernehmen_);
    knoepfe->addWidget(neu_);
    knoepfe->addWidget(abbruch_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(wert_);
    layout->addLayout(knoepfe);
    resize(245, 282);   // 3670 x 4230 twips
    text_->installEventFilter(this);

    connect(uebernehmen_, &QPushButton::clicked, this, [this] {
        // The keys reach the caller's field once this dialog has closed and the focus is back.
        TextSenden(wert_->text());
        accept();
    });
    connect(neu_, &QPushButton::clicked, this, [this] {
        text_->clear();
        wert_->clear();
        text_->setFocus();
    });
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
}

void Rechner::setzeUebernahme(bool ja) { uebernehmen_->setEnabled(ja); }

void Rechner::auswerten()
{
    // RechnerWert returns an empty optional when the text gives no value; the last value then
    // stays shown.
    if (const auto w = ausdruck::RechnerWert(text_->toPlainText())) {
        wert_->setText(*w);
        // Paints the label at once instead of waiting for the next paint cycle.
        wert_->repaint();
    }
}

bool Rechner::eventFilter(QObject* o, QEvent* e)
{
    if (o == text_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QString t = text_->toPlainText();
            if (ausdruck::RechnerEnterAnwenden(t) == ausdruck::RechnerEnter::ZuDenKnoepfen) {
                (uebernehmen_->isEnabled() ? uebernehmen_ : abbruch_)->setFocus();
            } else {
                // RechnerEnterAnwenden changed t in place. The box gets the new text, and the
                // cursor is put back at its end.
                text_->setPlainText(t);
                text_->moveCursor(QTextCursor::End);
            }
            // Enter never reaches the box, so it never adds a line break of its own.
            return true;
        }
        // Keys with empty text (arrows, Home and so on) and Backspace go to the box unchanged.
        if (k->key() == Qt::Key_Backspace || k->text().isEmpty())
            return false;   // editing and moving keys
        const QChar c = k->text().at(0);
        if (!ausdruck::RechnerZeichenErlaubt(c))
            return true;
        if (c == QLatin1Char(',')) {
            // The comma is inserted as the character RechnerZeichen gives for it, instead of the
            // comma itself.
            text_->insertPlainText(QString(ausdruck::RechnerZeichen(c)));
            return true;
        }
        return false;
    }
    if (o == text_ && e->type() == QEvent::KeyRelease)
        auswerten();
    return Fensterbasis::eventFilter(o, e);
}

} // namespace frame
