/*
 * Supplies the correction-mode notice and the modal dialog that shows it and asks whether a run of
 * a closed month is corrected as a change or as a deletion. OK stores 1 (change) or 2 (deletion)
 * in einstellung_ and accepts; Abbruch and escape store 0 and reject. When first shown, the dialog
 * grows to the height the wrapped notice needs in its final font.
 */
#include "abrechnung/fenster/KorrekturModusAbfrage.h"
#include "plattform/dialoge/Dialoge.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace abrechnung::fenster {

// The notice is built from pieces joined with single carriage returns as line breaks. Two in a row
// leave an empty line between paragraphs; the constructor converts them with
// dialoge::zeilenumbrueche before display.
QString KorrekturHinweis()
{
    const QString CR = QStringLiteral("\r");
    return QStringLiteral("Hinweise für den Korrektur-Modus!") + CR + CR
           + QStringLiteral("Der Korrektur-Modus steht für abgeschlossene Monat zur Verfügung ")
           + QStringLiteral("um eine Einzelabrechnung zu ändern oder zu löschen, wobei eine ")
           + QStringLiteral("Änderung nur mit den gespeicherten Werten im Lohnjournal und ")
           + QStringLiteral("nicht mit den aktuellen Mitarbeiterdaten erfolgt. Eine Löschung ")
           + QStringLiteral("kann nicht durch eine erneute Neueingabe rückgängig gemacht werden.") + CR + CR
           + QStringLiteral("Durch die Änderung können sich andere Werte für die Lohnsteuer-")
           + QStringLiteral("Anmeldung und den Krankenkassen-Beitragsnachweis ergeben, ")
           + QStringLiteral("die Sie jeweils durch berichtigte Korrektur-Meldungen den ")
           + QStringLiteral("entsprechenden Stellen melden müssen.") + CR + CR
           + QStringLiteral("Beachten Sie bitte außerdem, daß eine eventuell bereits erfolgte ")
           + QStringLiteral("Verbuchung in ZQ-Buch durch eine manuelle Buchungs-Korrektur ") + QStringLiteral("in ZQ-Buch erfolgen muß.");
}

KorrekturModusAbfrage::KorrekturModusAbfrage(QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("KorrekturModusAbfrage"));
    setWindowTitle(QStringLiteral("Korrektur-Modus"));
    setzePlatzSpeichern(false);
    setModal(true);
    // The label gets the converted text, and word wrap lets the long paragraphs follow the
    // dialog's width, which showEvent relies on to compute the height.
    auto* text = new QLabel(dialoge::zeilenumbrueche(KorrekturHinweis()), this);
    text->setObjectName(QStringLiteral("Hinweis"));
    text->setWordWrap(true);
    auto* rahmen = new QGroupBox(QStringLiteral("Wie soll der Korrektur-Modus erfolgen?"), this);
    auto* rl = new QHBoxLayout(rahmen);
    aenderung_ = new QRadioButton(QStringLiteral("als Änderung"), rahmen);
    loeschung_ = new QRadioButton(QStringLiteral("als Löschung"), rahmen);
    // Change is preset, so OK without any choice yields 1.
    aenderung_->setChecked(true);
    rl->addWidget(aenderung_);
    rl->addWidget(loeschung_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("Abbruch"));
    // Only the deletion button is tested; every other state counts as change (1).
    connect(ok, &QPushButton::clicked, this, [this] {
        einstellung_ = loeschung_->isChecked() ? 2 : 1;
        accept();
    });
    connect(abbruch, &QPushButton::clicked, this, [this] { escape(); });
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbruch);
    auto* l = new QVBoxLayout(this);
    l->addWidget(text);
    l->addWidget(rahmen);
    l->addLayout(knoepfe);
    // Starting size only: showEvent may make the dialog higher but never lower.
    resize(520, 340);
}

void KorrekturModusAbfrage::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);   // the program font comes with the first showing
    // The notice wraps in the dialog's width; the dialog is made as high as the whole notice needs
    // in the font it now has, and not lower.
    if (QLayout* l = layout(); l && l->hasHeightForWidth()) {
        // The layout's total height for the current width. Example: at width 520, a need of 380
        // sets the minimum to 380 and enlarges the dialog from 340; a need of 300 only sets the
        // minimum and keeps 340.
        const int hoehe = l->totalHeightForWidth(width());
        setMinimumHeight(hoehe);
        if (hoehe > height())
            resize(width(), hoehe);
    }
}

void KorrekturModusAbfrage::escape()
{
    // 0 tells Einstellung() callers that the dialog was cancelled.
    einstellung_ = 0;
    reject();
}

} // namespace abrechnung::fenster
