/*
 * Collects a bank's number, name, bank code and BIC and stores them as a new bank of the client.
 * The number starts as `NeueBankVorschlag`'s suggestion. "Speichern" first runs the base range
 * check, then `NeueBankSpeichern`. On a positive Nr it announces the change under "Banken", writes
 * that Nr into the number field and accepts; otherwise focus goes to the field the store reported.
 * `done` zeroes the number on every close other than accept, so `nummer()` after `exec` gives the
 * new Nr or 0.
 */
#include "stammdaten/fenster/NeueBank.h"

#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "frame/fenster/Symbole.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "stammdaten/Bank.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace stammdaten::fenster {

NeueBank::NeueBank(data::Mandant& m, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), m_(m)
{
    setObjectName(QStringLiteral("NeueBank"));
    setWindowTitle(QStringLiteral("Neue Bankverbindung"));
    setWindowIcon(frame::Bild1(QStringLiteral("Banken")));
    // A dialog frame without minimise or maximise buttons.
    setWindowFlags((windowFlags() | Qt::Dialog) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setModal(true);

    nummer_ = new steuerelemente::GanzzahlEingabe(this);
    nummer_->setObjectName(QStringLiteral("MhIntInput1"));
    // The number accepts 1 to 999999; the same range is registered in the binding below for the
    // range message.
    nummer_->setzeBereich(1, 999999);
    nummer_->setProperty("Tag", QStringLiteral("&Nummer"));
    // Bound without a data field: it only puts the number into the field table that
    // `bereichePruefen` checks in `speichern`.
    feldBinden({QString(), nummer_, 1, 999999, {}, QStringLiteral("&Nummer")});
    const char* namen[3] = {"Text1_0", "Text1_1", "Text1_2"};
    // Maximum lengths of name, bank code and BIC, in the order of `text_`: 27, 8 and 11
    // characters.
    const int laengen[3] = {27, 8, 11};
    for (int i = 0; i < 3; ++i) {
        text_[i] = new steuerelemente::TextEingabe(this);
        text_[i]->setObjectName(QString::fromLatin1(namen[i]));
        text_[i]->setMaxLength(laengen[i]);
        text_[i]->setToolTip(QStringLiteral("Bank-Bezeichnung"));
    }
    text_[0]->setProperty("Tag", QStringLiteral("&Bezeichnung"));
    text_[1]->setProperty("Tag", QStringLiteral("Bankleit&zahl"));
    text_[2]->setProperty("Tag", QStringLiteral("BIC"));
    nummer_->setMaximumWidth(90);
    text_[1]->setMaximumWidth(110);
    text_[2]->setMaximumWidth(140);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Nummer"), nummer_);
    form->addRow(QStringLiteral("&Bezeichnung"), text_[0]);
    form->addRow(QStringLiteral("Bankleit&zahl"), text_[1]);
    form->addRow(QStringLiteral("BIC"), text_[2]);
    speichern_ = new QPushButton(QStringLiteral("Speichern"), this);
    speichern_->setObjectName(QStringLiteral("Command1_1"));
    abbruch_ = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch_->setObjectName(QStringLiteral("Command1_0"));
    speichern_->setAutoDefault(false);
    abbruch_->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(speichern_);
    knoepfe->addWidget(abbruch_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addLayout(knoepfe);
    connect(speichern_, &QPushButton::clicked, this, &NeueBank::speichern);
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 170);

    // The suggestion is written after the layout is built, so the dialog opens with it already in
    // place.
    nummer_->setzeWert(QVariant(static_cast<qlonglong>(NeueBankVorschlag(m_))));
}

// A null or empty value converts to 0, the same value `done` writes when nothing was stored.
long NeueBank::nummer() const { return static_cast<long>(nummer_->wert().toLongLong()); }

void NeueBank::speichern()
{
    // A number outside 1 to 999999 stops here; the dialog stays open and nothing is stored.
    if (!bereichePruefen())
        return;
    NeueBankEingabe e;
    e.nummer = nummer_->wert();
    e.bezeichnung = text_[0]->text();
    e.blz = text_[1]->text();
    e.bic = text_[2]->text();
    // Starts on the number; `NeueBankSpeichern` can report through the pointer which field refused
    // the bank.
    NeueBankFeld feld = NeueBankFeld::Nummer;
    const long nr = NeueBankSpeichern(m_, e, &feld);
    // A result of 0 or less means nothing was stored: the dialog stays open and the focus moves to
    // the bank code when that field was reported, otherwise to the number.
    if (nr > 0) {
        // Other windows hear of the new bank here; `PersonalFenster::fremdeAenderung` rereads its
        // bank choice on "Banken".
        m_.melder().melden(QStringLiteral("Banken"), static_cast<qlonglong>(nr), this);
        // The returned Nr is written into the field, because `nummer()` reads the field after
        // `exec`.
        nummer_->setzeWert(QVariant(static_cast<qlonglong>(nr)));
        accept();
        return;
    }
    (feld == NeueBankFeld::Bankleitzahl ? static_cast<QWidget*>(text_[1]) : nummer_)->setFocus();
}

void NeueBank::done(int r)
{
    // Whatever closes the dialog without a stored bank leaves the caller nothing to take.
    if (r != QDialog::Accepted)
        nummer_->setzeWert(QVariant(0));
    // The base class then closes the dialog as usual.
    steuerelemente::Fensterbasis::done(r);
}

long NeueBank::zeigen(data::Mandant& m, QWidget* eltern)
{
    // Because `done` zeroes the number on every close but accept, the value read after `exec` is
    // either the stored Nr or 0.
    NeueBank d(m, eltern);
    d.exec();
    return d.nummer();
}

} // namespace stammdaten::fenster
