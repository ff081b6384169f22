/*
 * A modal dialog for three address lines and their nine parts, shown in twelve line edits kept in
 * step by ElsterFeldGeaendert. A change to any field passes all twelve texts and the changed index
 * to it; the other fields whose text differs are then rewritten. ElsterAdresseLaden fills the
 * fields from the three lines. groessen limits typing in the lines, and Speichern refuses a line
 * that is longer. On focus, the fields on the other side of the focused one are marked red. zeigen
 * copies the lines back only when the dialog is accepted.
 */
#include "stammdaten/fenster/ElsterAdresseDialog.h"

#include "frame/fenster/Symbole.h"
#include "plattform/dialoge/Dialoge.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace stammdaten::fenster {

namespace {
// The order matters: 0..2 are the lines and 3..11 their parts in groups of three, which the layout
// and markieren rely on.
const char* const Beschriftungen[12] = {"Adresse 1", "Adresse 2", "Adresse 3", "Name", "Vorname", "Namensvorsatz",
                                        "Strasse", "Haus-Nr", "Nr-Zusatz", "PLZ", "Ort", "Länderkürzel (nur Ausland)"};
}

PersonalElsterAdresse::PersonalElsterAdresse(const std::array<QString, 3>& zeilen, const std::array<int, 3>& groessen, QWidget* eltern)
    : steuerelemente::Fensterbasis(eltern)
{
    setObjectName(QStringLiteral("PersonalElsterAdresse"));
    setWindowTitle(QStringLiteral("Adressangaben für Elster aufbereiten"));
    setWindowIcon(frame::Bild1(QStringLiteral("ELStAM")));
    setWindowFlags((windowFlags() | Qt::Dialog) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setModal(true);
    setzePlatz(70, false, true);

    auto* oben = new QGroupBox(this);
    auto* obenLayout = new QGridLayout(oben);
    auto* unten = new QGroupBox(this);
    auto* untenLayout = new QGridLayout(unten);
    for (int i = 0; i < 12; ++i) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QStringLiteral("TDBText1_%1").arg(i));
        f->setProperty("Tag", QString::fromUtf8(Beschriftungen[i]));
        felder_[static_cast<size_t>(i)] = f;
        auto* label = new QLabel(QString::fromUtf8(Beschriftungen[i]), this);
        label->setBuddy(f);
        if (i < 3) {
            obenLayout->addWidget(label, i, 0);
            obenLayout->addWidget(f, i, 1);
        } else {
            // The parts of one line side by side, the three lines' parts below each other.
            const int zeile = (i - 3) / 3;
            // Example: i=7 gives zeile 1 and spalte 1, so the label goes in grid row 2 and the
            // field in row 3.
            const int spalte = (i - 3) % 3;
            untenLayout->addWidget(label, zeile * 2, spalte);
            untenLayout->addWidget(f, zeile * 2 + 1, spalte);
        }
        // Filters focus events for marking.
        f->installEventFilter(this);
        // The captured index tells geaendert which field changed.
        connect(f, &QLineEdit::textChanged, this, [this, i] { geaendert(i); });
    }
    obenLayout->setColumnStretch(1, 1);
    for (int s = 0; s < 3; ++s)
        untenLayout->setColumnStretch(s, 1);

    speichern_ = new QPushButton(QStringLiteral("Speichern"), this);
    speichern_->setObjectName(QStringLiteral("Command1_1"));
    abbruch_ = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch_->setObjectName(QStringLiteral("Command1_0"));
    // Without auto-default, Enter in a field does not press either button.
    speichern_->setAutoDefault(false);
    abbruch_->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(speichern_);
    knoepfe->addWidget(abbruch_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(oben);
    haupt->addWidget(unten);
    haupt->addStretch();
    haupt->addLayout(knoepfe);

    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
    connect(speichern_, &QPushButton::clicked, this, [this, groessen] {
        // A line rebuilt from its parts may have grown beyond its field; it is refused, not cut.
        for (int z = 0; z < 3; ++z) {
            const int n = groessen[static_cast<size_t>(z)];
            // A size of 0 or less means no limit. Example: size 30 and a 34-character line show
            // the message, focus that line and keep the dialog open.
            if (n > 0 && felder_[static_cast<size_t>(z)]->text().size() > n) {
                dialoge::MsgBox(QStringLiteral("Die Zeile '%1' ist länger als %2 Zeichen!").arg(QString::fromUtf8(Beschriftungen[z])).arg(n),
                                dialoge::vbNurOK | dialoge::vbAusruf);
                felder_[static_cast<size_t>(z)]->setFocus();
                return;
            }
        }
        accept();
    });
    resize(640, 420);

    // Typing in a line stops at its field's size.
    groessen_ = groessen;
    // Only positive sizes set a maximum length.
    for (size_t z = 0; z < 3; ++z)
        if (groessen[z] > 0)
            felder_[z]->setMaxLength(groessen[z]);
    // Filled before showEvent sets aenderungAktiv_, the flag geaendert checks.
    const ElsterFelder f = ElsterAdresseLaden(zeilen[0], zeilen[1], zeilen[2]);
    for (size_t i = 0; i < 12; ++i)
        setzeText(static_cast<int>(i), f[i]);
}

void PersonalElsterAdresse::setzeText(int i, const QString& text)
{
    // A line written by the program is shown whole, even when a join made it longer than its field
    // ("Speichern" refuses it then); only typing stops at the field's size.
    QLineEdit* f = felder_[static_cast<size_t>(i)];
    if (i < 3 && groessen_[static_cast<size_t>(i)] > 0)
        f->setMaxLength(std::max(groessen_[static_cast<size_t>(i)], static_cast<int>(text.size())));
    f->setText(text);
}

std::array<QString, 3> PersonalElsterAdresse::zeilen() const
{
    return {felder_[0]->text(), felder_[1]->text(), felder_[2]->text()};
}

void PersonalElsterAdresse::showEvent(QShowEvent* e)
{
    steuerelemente::Fensterbasis::showEvent(e);
    // Synchronization starts only once the dialog is shown.
    aenderungAktiv_ = true;
}

void PersonalElsterAdresse::geaendert(int index)
{
    if (!aenderungAktiv_)
        return;
    ElsterFelder f;
    for (size_t i = 0; i < 12; ++i)
        f[i] = felder_[i]->text();
    // The results are read back from f after the call.
    ElsterFeldGeaendert(f, index);
    // Writing the other side must not start the opposite rule.
    aenderungAktiv_ = false;
    for (size_t i = 0; i < 12; ++i)
        if (static_cast<int>(i) != index && felder_[i]->text() != f[i])
            setzeText(static_cast<int>(i), f[i]);
    aenderungAktiv_ = true;
}

void PersonalElsterAdresse::markieren(int index)
{
    QList<int> andere;
    if (index < 3) {
        for (int k = 0; k < 3; ++k)
            andere << 3 + index * 3 + k;
    } else {
        andere << (index - 3) / 3;
    }
    for (int i : andere) {
        QPalette p = felder_[static_cast<size_t>(i)]->palette();
        p.setColor(QPalette::Base, QColor(255, 0, 0));
        felder_[static_cast<size_t>(i)]->setPalette(p);
        felder_[static_cast<size_t>(i)]->setProperty("zqMarkiert", true);
    }
}

void PersonalElsterAdresse::alleUnmarkiert()
{
    for (QLineEdit* f : felder_) {
        f->setPalette(QPalette());
        f->setProperty("zqMarkiert", false);
    }
}

bool PersonalElsterAdresse::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        for (size_t i = 0; i < 12; ++i)
            if (o == felder_[i]) {
                // Every focus change on a field clears all marks; focus-in then marks again.
                alleUnmarkiert();
                if (e->type() == QEvent::FocusIn)
                    markieren(static_cast<int>(i));
                break;
            }
    }
    return steuerelemente::Fensterbasis::eventFilter(o, e);
}

bool PersonalElsterAdresse::zeigen(QWidget* eltern, std::array<QString, 3>& zeilen, const std::array<int, 3>& groessen)
{
    // zeilen is both input and output; it is overwritten only on accept.
    PersonalElsterAdresse d(zeilen, groessen, eltern);
    if (d.exec() != QDialog::Accepted)
        return false;
    zeilen = d.zeilen();
    return true;
}

} // namespace stammdaten::fenster
