/*
 * Builds the modal posting dialog. Two radio pairs ask which runs (the current one or the marked
 * ones) and which action (post, or recalculate and post). OK stores each choice as 1 or 2 in
 * daten_ and aktion_ and accepts; Abbruch and escape set both to 0 and reject. The caller may
 * disable single options before showing the dialog and reads the two values after it closes.
 */
#include "abrechnung/fenster/AbrgVerbuchen.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Formhilfen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace abrechnung::fenster {

namespace {
} // namespace

// The flags give a dialog with a title bar but without the frame's own buttons, so it closes
// through OK, Abbruch or escape.
AbrgVerbuchen::AbrgVerbuchen(QWidget* eltern) : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AbrgVerbuchen"));
    setWindowTitle(QStringLiteral("Abrechnung verbuchen"));
    setzeHilfekontext(310);
    setzePlatzSpeichern(false);
    setModal(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.5);
    setFont(f);
    setzeSchriftAnwenden(false);

    const QString oben = QStringLiteral("Welche Abrechnungen sollen bearbeitet werden?");
    const QString unten = QStringLiteral("Welche Aktion soll durchgeführt werden?");
    auto* r1 = new QGroupBox(oben, this);
    auto* l1 = new QVBoxLayout(r1);
    o1_[0] = new QRadioButton(QStringLiteral("nur die aktuelle Abrechnung"), r1);
    o1_[1] = new QRadioButton(QStringLiteral("alle markierten Abrechnungen"), r1);
    auto* r2 = new QGroupBox(unten, this);
    auto* l2 = new QVBoxLayout(r2);
    o2_[0] = new QRadioButton(QStringLiteral("verbuchen"), r2);
    o2_[1] = new QRadioButton(QStringLiteral("verbuchen und neu berechnen"), r2);
    for (int i = 0; i < 2; ++i) {
        l1->addWidget(o1_[i]);
        l2->addWidget(o2_[i]);
        o1_[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        o2_[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        // Whichever option becomes checked puts its group's question in the help line; the lambdas
        // capture the question text by value.
        connect(o1_[i], &QRadioButton::toggled, this, [oben](bool an) { if (an) frame::Hilfezeile(oben); });
        connect(o2_[i], &QRadioButton::toggled, this, [unten](bool an) { if (an) frame::Hilfezeile(unten); });
    }
    // Presets: the marked runs and plain posting.
    o1_[1]->setChecked(true);
    o2_[0]->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("Abbruch"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // The first option of each pair gives 1, the second 2. For example, "nur die aktuelle
        // Abrechnung" with "verbuchen und neu berechnen" yields daten_ 1 and aktion_ 2.
        daten_ = o1_[0]->isChecked() ? 1 : 2;
        aktion_ = o2_[0]->isChecked() ? 1 : 2;
        accept();
    });
    connect(abbruch, &QPushButton::clicked, this, [this] { escape(); });
    frame::HilfezeileSetzen(ok, QStringLiteral("Aktion durchführen"));
    frame::HilfezeileSetzen(abbruch, QStringLiteral("Fenster schließen"));
    for (int i = 0; i < 2; ++i) {
        frame::HilfezeileSetzen(o1_[i], oben);
        frame::HilfezeileSetzen(o2_[i], unten);
    }

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbruch);
    knoepfe->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addWidget(r1);
    l->addWidget(r2);
    l->addLayout(knoepfe);
    // The fixed size is the layout's preferred size, raised to at least 320 wide and 185 high.
    setFixedSize(sizeHint().expandedTo(QSize(320, 185)));
}

void AbrgVerbuchen::setzeNurAktuelleErlaubt(bool ja) { o1_[0]->setEnabled(ja); }

void AbrgVerbuchen::setzeNeuBerechnenErlaubt(bool ja) { o2_[1]->setEnabled(ja); }

// Zeroing both answers tells the caller the dialog was cancelled, whether through Abbruch or the
// escape key.
void AbrgVerbuchen::escape()
{
    daten_ = 0;
    aktion_ = 0;
    reject();
}

} // namespace abrechnung::fenster
