/*
 * Shows a row's period as a note and its month mask as twelve check boxes, then turns the boxes
 * back into a mask. `DatenUebernahme` fills the note from Von and Bis and the boxes from the mask
 * string, and empties the result. OK writes the twelve box states through `MonatsmaskeText` into
 * `ergebnis_` and accepts; Abbruch, Esc and any other way out leave it empty. The static `zeigen`
 * runs the whole exchange: build, load, `exec`, read `DatenRueckwert`.
 */
#include "stammdaten/fenster/MonatsmaskeDialog.h"

#include "plattform/dialoge/Dialoge.h"
#include "stammdaten/Monatsmaske.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace stammdaten::fenster {

ZeitraumEinstellen::ZeitraumEinstellen(QWidget* eltern) : steuerelemente::Fensterbasis(eltern)
{
    setObjectName(QStringLiteral("ZeitraumEinstellen"));
    setWindowTitle(QStringLiteral("Zeitraum einstellen"));
    // A fixed dialog frame: OK and Abbruch are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setzeHilfekontext(850);
    setzePlatzSpeichern(false);
    setzeSchriftAnwenden(false);
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPointSizeF(9.5);
    setFont(schrift);

    hinweis_ = new QLabel(this);
    hinweis_->setObjectName(QStringLiteral("Mh3dLabel1"));
    hinweis_->setFrameShape(QFrame::StyledPanel);
    hinweis_->setWordWrap(true);
    hinweis_->setMargin(6);

    auto* monate = new QGridLayout;
    // Months fill two columns of six: month m goes to row (m - 1) % 6 and column (m - 1) / 6, so
    // January to June form the first column and July (row 0, column 1) to December the second.
    for (int m = 1; m <= 12; ++m) {
        auto* c = new QCheckBox(MonatsmaskeMonat(m), this);
        c->setObjectName(QStringLiteral("Mh3dCheck1_%1").arg(m - 1));
        monate_[static_cast<size_t>(m - 1)] = c;
        monate->addWidget(c, (m - 1) % 6, (m - 1) / 6);
    }
    // The index order is fixed: 0 Abbruch, 1 OK, 2 all on, 3 all off. The accessors in the header,
    // the connections below and the Enter handling in `tasteVorschau` all rely on it.
    const char* texte[4] = {"Abbruch", "OK", "Alle Monate &einschalten", "Alle Monate &ausschalten"};
    for (int i = 0; i < 4; ++i) {
        knoepfe_[static_cast<size_t>(i)] = new QPushButton(QString::fromUtf8(texte[i]), this);
        knoepfe_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // No button turns itself into the default when it gets focus, so Enter always reaches
        // `tasteVorschau`, which decides what it does.
        knoepfe_[static_cast<size_t>(i)]->setAutoDefault(false);
    }
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(knoepfe_[2]);
    rechts->addWidget(knoepfe_[3]);
    rechts->addStretch();
    auto* okAbbruch = new QHBoxLayout;
    // OK is placed left of Abbruch in the bottom row of the right-hand column.
    okAbbruch->addWidget(knoepfe_[1]);
    okAbbruch->addWidget(knoepfe_[0]);
    rechts->addLayout(okAbbruch);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(monate);
    mitte->addSpacing(16);
    mitte->addLayout(rechts);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(hinweis_);
    haupt->addLayout(mitte);

    connect(knoepfe_[0], &QPushButton::clicked, this, &ZeitraumEinstellen::abbruch);
    connect(knoepfe_[1], &QPushButton::clicked, this, &ZeitraumEinstellen::ok);
    connect(knoepfe_[2], &QPushButton::clicked, this, [this] { alle(true); });
    connect(knoepfe_[3], &QPushButton::clicked, this, [this] { alle(false); });
    // The constructor runs the same fill with empty inputs, so note, boxes and result are in a
    // defined state even if a caller never calls `DatenUebernahme`.
    DatenUebernahme(QString(), QString(), QString());
}

void ZeitraumEinstellen::DatenUebernahme(const QString& von, const QString& bis, const QString& zeitraum)
{
    // The note text comes from `MonatsmaskeHinweis` and passes through `dialoge::zeilenumbrueche`
    // before it is shown.
    hinweis_->setText(dialoge::zeilenumbrueche(MonatsmaskeHinweis(von, bis)));
    const std::array<bool, 12> an = MonatsmaskeLesen(zeitraum);
    for (size_t i = 0; i < 12; ++i)
        monate_[i]->setChecked(an[i]);
    // Loading a new row drops any earlier result, so a reused dialog never returns the mask from a
    // previous OK.
    ergebnis_.clear();
}

void ZeitraumEinstellen::alle(bool an)
{
    for (QCheckBox* c : monate_)
        c->setChecked(an);
}

void ZeitraumEinstellen::ok()
{
    // Value-initialised to all false, then every entry is overwritten from its box.
    std::array<bool, 12> an{};
    for (size_t i = 0; i < 12; ++i)
        an[i] = monate_[i]->isChecked();
    // The result is set before `accept()`, so it is ready when `exec()` returns to the caller.
    ergebnis_ = MonatsmaskeText(an);
    accept();
}

void ZeitraumEinstellen::abbruch()
{
    // Cleared again here so that cancelling after an earlier OK still gives the caller an empty
    // result.
    ergebnis_.clear();
    reject();
}

// Esc takes the same path as the Abbruch button, including clearing the result.
void ZeitraumEinstellen::escape() { abbruch(); }

bool ZeitraumEinstellen::tasteVorschau(QKeyEvent* e)
{
    // Only a plain Enter or Return is handled here; with Shift, Ctrl and the like the key goes to
    // the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // Enter is OK's, unless the focus is on one of the other buttons.
        auto* k = qobject_cast<QPushButton*>(focusWidget());
        // Example: with the focus on "Alle Monate einschalten", Enter turns every box on and the
        // dialog stays open. With the focus on OK or on a check box, Enter confirms.
        if (k && k != knoepfe_[1])
            k->click();
        else
            ok();
        // The key is consumed so that the base class does not handle the same Enter a second time.
        return true;
    }
    return steuerelemente::Fensterbasis::tasteVorschau(e);
}

QString ZeitraumEinstellen::zeigen(QWidget* eltern, const QString& von, const QString& bis, const QString& zeitraum)
{
    // The dialog lives on the stack; its result is copied out before it is destroyed on return.
    ZeitraumEinstellen d(eltern);
    d.DatenUebernahme(von, bis, zeitraum);
    d.exec();
    return d.DatenRueckwert();
}

} // namespace stammdaten::fenster
