/*
 * Modal dialog for the twelve monthly refund amounts of the client's payroll year. The constructor
 * reads the stored amounts into betraege_ from the setting keyed by LfzgSchluessel(jahr_) and
 * builds an unbound two-column grid with one row per month. showEvent copies those amounts into
 * the cells on the first showing. Every edit of an amount cell passes betragPruefen before the
 * model takes it, and speichern checks all twelve again, rounds them, writes the settings text and
 * accepts only when the write succeeds. tasteVorschau maps F9, Shift+F2, Esc, Enter and F6 to
 * saving, the calculator, cancelling and moving between rows.
 */
#include "auswertungen/fenster/KnappschaftLFZG.h"

#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/fenster/Rechner.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace auswertungen::fenster {

using namespace Qt::StringLiterals;
using steuerelemente::Gitter;
using steuerelemente::GitterSpalte;

namespace {
// Grid column of the amounts; column 0 holds the locked month name.
constexpr int SpalteBetrag = 1;

// The one conversion used both by the range check and by saving, so both see the same number.
Currency alsBetrag(const QVariant& w) { return BetragOderNull(w); }
} // namespace

// jahr_ is an int copied from AbrJahr here, so the dialog keeps this year for reading and writing
// even if the client's year changes later.
KnappschaftLFZG::KnappschaftLFZG(data::Mandant& m, QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_(m), jahr_(m.AbrJahr)
{
    setObjectName(u"KnappschaftLFZG"_s);
    setWindowTitle(u"Bundesknappschaft LFZG"_s);
    setModal(true);
    setzeHilfekontext(412);
    // The stored amounts are only read here; they reach the cells in showEvent, after the grid
    // exists.
    betraege_ = LfzgLesen(m_.EinstellungLesen(LfzgSchluessel(jahr_)));

    titel_ = new QLabel(u"Lohnfortzahlung - Erstattungen im Jahr: "_s + QString::number(jahr_), this);
    titel_->setAlignment(Qt::AlignCenter);
    titel_->setFrameShape(QFrame::StyledPanel);
    gitter_ = new Gitter(this);
    gitter_->setObjectName(u"SSDBGrid1"_s);
    gitter_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    GitterSpalte monat;
    monat.name = monat.caption = u"Monat"_s;
    monat.typ = dao::Typ::Text;
    monat.gesperrt = true;
    GitterSpalte betrag;
    betrag.name = betrag.caption = u"Erstattung"_s;
    betrag.typ = dao::Typ::Currency;
    betrag.format = u"Standard"_s;
    betrag.ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
    gitter_->ungebunden({monat, betrag});
    // Row z holds month z + 1. showEvent, speichern and the F6 copy all rely on exactly twelve
    // rows in this order.
    for (int i = 1; i <= 12; ++i) {
        gitter_->modell()->AddItem(u";"_s);
        gitter_->modell()->setzeUngebunden(i - 1, 0, hilfen::Monatsname(i, true));
    }
    gitter_->modell()->setzeErlaubt(false, true, false);
    // The signal carries only the column, so the row checked is the grid's current row.
    connect(gitter_->modell(), &steuerelemente::RecordsetModel::vorSpaltenUpdate, this, [this](int spalte, const QVariant&, bool& abbrechen) {
        if (spalte == SpalteBetrag && !betragPruefen(gitter_->aktuelleZeile(), gitter_->modell()->wert(gitter_->aktuelleZeile(), spalte)))
            abbrechen = true;
    });

    speichern_ = new QPushButton(u"Speichern"_s, this);
    speichern_->setObjectName(u"Command1_1"_s);
    abbruch_ = new QPushButton(u"Abbruch"_s, this);
    abbruch_->setObjectName(u"Command1_0"_s);
    connect(speichern_, &QPushButton::clicked, this, &KnappschaftLFZG::speichern);
    // Abbruch rejects without touching the setting or betraege_.
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(speichern_);
    knoepfe->addWidget(abbruch_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(titel_);
    l->addWidget(gitter_, 1);
    l->addLayout(knoepfe);
    resize(420, 420);
}

KnappschaftLFZG::~KnappschaftLFZG() = default;

// An amount beyond the money field of the statement is refused with the range message; the cell
// keeps the entry for correction.
bool KnappschaftLFZG::betragPruefen(int zeile, const QVariant& wert)
{
    (void)zeile;
    const Currency b = alsBetrag(wert);
    // 9999999999 cents is 99 999 999,99, the bound shown in the message. Both ends are inclusive,
    // so exactly -99 999 999,99 and 99 999 999,99 pass.
    const Currency grenze = Currency::ausCent(9999999999);
    if (b <= grenze && b >= -grenze)
        return true;
    dialoge::MsgBox(u"Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Erstattung\rIhre Eingabe: "_s + basis::CStr(b)
                        + u"\r\rMinimalwert: -99999999,99\rMaximalwert: 99999999,99"_s,
                    dialoge::vbNurOK | dialoge::vbInformation);
    return false;
}

void KnappschaftLFZG::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // Fills only on the first showing; a later show would otherwise overwrite unsaved cell edits
    // with betraege_.
    if (gefuellt_)
        return;
    gefuellt_ = true;
    gitter_->setUpdatesEnabled(false);
    for (int z = 0; z < 12; ++z) {
        const Currency b = betraege_[static_cast<std::size_t>(z)];
        // A zero amount is shown as an empty cell, not as 0,00.
        gitter_->modell()->setzeUngebunden(z, SpalteBetrag, b.istNull() ? QVariant() : QVariant::fromValue(b));
    }
    gitter_->setUpdatesEnabled(true);
    gitter_->setFocus();
    // The cursor starts in January's amount cell.
    gitter_->gehe(0, SpalteBetrag);
}

void KnappschaftLFZG::resizeEvent(QResizeEvent* e)
{
    Fensterbasis::resizeEvent(e);
    // Each column gets the grid width divided by 2.4. For example, a 400 px grid gives 166 px per
    // column, so the two columns together use about 83 % of the width.
    const int breite = static_cast<int>(gitter_->width() / 2.4);
    gitter_->setColumnWidth(0, breite);
    gitter_->setColumnWidth(1, breite);
}

void KnappschaftLFZG::speichern()
{
    // An editor still open is committed first; if that commit is refused, nothing is saved.
    if (!gitter_->editorUebernehmen())
        return;
    steuerelemente::RecordsetModel* mo = gitter_->modell();
    std::array<Currency, 12> b{};
    // The first month out of range stops the save and takes the cursor there; the amounts gathered
    // so far are dropped.
    for (int z = 0; z < 12; ++z) {
        const QVariant w = mo->wert(z, SpalteBetrag);
        if (!betragPruefen(z, w)) {
            gitter_->gehe(z, SpalteBetrag);
            return;
        }
        b[static_cast<std::size_t>(z)] = alsBetrag(w);
    }
    // The amounts are kept to the cent; the cells show what is stored.
    mo->zeileVerwerfen();
    for (int z = 0; z < 12; ++z) {
        Currency& c = b[static_cast<std::size_t>(z)];
        // Only non-zero amounts are rounded to two places; the rounded array is both written back
        // into the cells and stored.
        if (!c.istNull())
            c = lohnsteuer::Runden(c, 2);
        mo->setzeUngebunden(z, SpalteBetrag, c.istNull() ? QVariant() : QVariant::fromValue(c));
    }
    gitter_->gehe(0, SpalteBetrag);
    // A refused write is reported by the settings layer; the entries stay for another try.
    if (!m_.EinstellungSchreiben(LfzgSchluessel(jahr_), LfzgText(b)))
        return;
    // betraege_ changes only after the write succeeded, so a failed write leaves it at the loaded
    // values.
    betraege_ = b;
    accept();
}

void KnappschaftLFZG::escape()
{
    // A cell being typed into drops its entry; otherwise Esc is "Abbruch".
    if (gitter_->delegat()->offenerEditor() != nullptr)
        return;
    reject();
}

bool KnappschaftLFZG::tasteVorschau(QKeyEvent* e)
{
    // True also when the focus sits in a child of the grid, such as its cell editor.
    const bool imGitter = gitter_->hasFocus() || gitter_->isAncestorOf(focusWidget());
    switch (e->key()) {
    case Qt::Key_F9:
        // F9 saves from anywhere in the dialog, as the button does.
        speichern();
        return true;
    case Qt::Key_F2:
        if (e->modifiers() & Qt::ShiftModifier) {
            frame::Rechner r(this);
            r.setzeUebernahme(true);
            r.exec();
            return true;
        }
        break;
    case Qt::Key_Escape:
        // Returning false passes Esc on to the open cell editor instead of closing the dialog.
        if (imGitter && gitter_->delegat()->offenerEditor() != nullptr)
            return false;
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F6:
        if (imGitter) {
            // A refused editor value consumes the key and keeps the cursor in the cell.
            if (!gitter_->editorUebernehmen())
                return true;
            const int z = gitter_->aktuelleZeile();
            // F6 copies the amount of the row above into the current row as text; an empty cell
            // above gives an empty entry. In January (row 0) there is no row above, so F6 only
            // moves down.
            if (e->key() == Qt::Key_F6 && z > 0) {
                steuerelemente::RecordsetModel* mo = gitter_->modell();
                const QVariant oben = mo->wert(z - 1, SpalteBetrag);
                mo->spalteAendern(z, SpalteBetrag, oben.isNull() ? QVariant(QString()) : QVariant(basis::CStr(oben)));
            }
            // In December (row 11), Enter and F6 leave the cursor where it is.
            if (z + 1 < 12)
                gitter_->gehe(z + 1, SpalteBetrag);
            return true;
        }
        break;
    default: break;
    }
    return Fensterbasis::tasteVorschau(e);
}

} // namespace auswertungen::fenster
