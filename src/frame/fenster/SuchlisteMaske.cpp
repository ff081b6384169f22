/*
 * Builds the search-list dialog around kern_, which holds the recordset, the field names, the
 * search field and the sort. SuchArt hands its arguments to kern_, fills the combo box and binds
 * the grid. Typing calls kern_.suchen and moves the grid to the list's current record by bookmark;
 * a header click sorts through kern_ and rebinds. Enter or a double-click chooses: the grid's
 * bookmark goes into the list, then kern_.auswaehlen runs and the dialog accepts. done stores the
 * search field and unloads kern_; the destructor unloads only when done did not run.
 */
#include "frame/fenster/SuchlisteMaske.h"

#include "frame/Listendefinition.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/Symbole.h"
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>

namespace frame {

SuchlisteMaske::SuchlisteMaske(QWidget* eltern) : Fensterbasis(eltern)
{
    setObjectName(QStringLiteral("SuchlisteMaske"));
    setWindowIcon(Bild2(QStringLiteral("Suchen")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // 5180 x 5290 twips.
    resize(345, 353);
    setzeEnterAlsTab(false);
    combo_ = new QComboBox(this);
    combo_->setToolTip(QStringLiteral("Suchfeld wählen"));
    text_ = new QLineEdit(this);
    text_->setToolTip(QStringLiteral("Suchtext eingeben"));
    text_->setFrame(false);
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPointSizeF(9.5);
    text_->setFont(schrift);
    gitter_ = new steuerelemente::Gitter(this);
    gitter_->setObjectName(QStringLiteral("SSDBGrid1"));
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    auto* form = new QFormLayout;
    auto* l1 = new QLabel(QStringLiteral("Such&feld"), this);
    l1->setBuddy(combo_);
    auto* l2 = new QLabel(QStringLiteral("Such&text"), this);
    l2->setBuddy(text_);
    form->addRow(l1, combo_);
    form->addRow(l2, text_);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(gitter_, 1);
    v->addWidget(status_);
    v->setContentsMargins(4, 4, 4, 0);

    connect(text_, &QLineEdit::textChanged, this, &SuchlisteMaske::suchen);
    // The search field follows the combo box, except while a QSignalBlocker holds it during
    // filling.
    connect(combo_, &QComboBox::currentTextChanged, this, [this](const QString& t) { kern_.suchfeld = t; });
    connect(gitter_, &QAbstractItemView::doubleClicked, this, &SuchlisteMaske::waehlen);
    connect(gitter_, &steuerelemente::Gitter::kopfKlick, this, [this](int spalte) {
        // Header clicks outside the model's columns are ignored.
        if (spalte < 0 || spalte >= gitter_->modell()->columnCount()) return;
        // Rebinds only when sortieren returns true.
        if (kern_.sortieren(gitter_->modell()->spalte(spalte).name)) binden();
    });
    connect(gitter_, &steuerelemente::Gitter::zeileSpalteGewechselt, this, [this] {
        // Each move selects the whole row.
        gitter_->selectRow(gitter_->aktuelleZeile());
    });
    // Listens to the whole application's focus changes. The dialog is the context, so the
    // connection ends with the dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* neu) {
        if (neu == combo_) status_->showMessage(QStringLiteral("Auswahl des Suchfeldes"));
        else if (neu == gitter_) {
            status_->showMessage(QStringLiteral("Suchliste der vorhandenen Daten Auswahl per <ENTER> oder Doppelclick"));
            gitter_->selectRow(gitter_->aktuelleZeile());
        } else if (neu == text_) status_->showMessage(QStringLiteral("Eingabe Suchtext  Auswahl per <ENTER>"));
    });
}

SuchlisteMaske::~SuchlisteMaske()
{
    // done already unloaded kern_ when entladen_ is set, so nothing is unloaded twice.
    if (!entladen_) kern_.entladen();
}

void SuchlisteMaske::SuchArt(dao::Recordset* RecSet, bool HideFlag2, bool RecSetNeuFlag, const QString& SuchText, int Nr, dao::Database* db)
{
    kern_.SuchArt(RecSet, HideFlag2, RecSetNeuFlag, SuchText, Nr, db);
    // While filling, the blocker keeps currentTextChanged from overwriting kern_.suchfeld with the
    // first item.
    combo_->setEnabled(false);
    {
        const QSignalBlocker sperre(combo_);
        combo_->clear();
        combo_->addItems(kern_.felder);
    }
    combo_->setEnabled(true);
    binden();
}

void SuchlisteMaske::binden()
{
    dao::Recordset* l = kern_.liste();
    if (!l) return;
    // The list's own recordset describes the fields of the definition's table.
    ListeSpaltenAufbauen(*gitter_, kern_.Nr, false, *l, nullptr, l);
    zeileZeigen();
}

void SuchlisteMaske::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // Uses the stored search field, or the first entry when none is stored. If findText fails,
    // index -1 leaves the combo box empty, while kern_.suchfeld still takes feld.
    const QString feld = kern_.suchfeld.isEmpty() ? combo_->itemText(0) : kern_.suchfeld;
    {
        const QSignalBlocker sperre(combo_);
        const int i = combo_->findText(feld);
        combo_->setCurrentIndex(i);
    }
    kern_.suchfeld = feld;
    setWindowTitle(kern_.titel(sonderTitel_));
    text_->setFocus();
    status_->showMessage(QStringLiteral("Eingabe Suchtext  Auswahl per <ENTER>"));
}

void SuchlisteMaske::suchen()
{
    const QString t = text_->text();
    // Empty text starts no search, and the grid stays where it was.
    if (t.isEmpty()) return;
    kern_.suchen(t);
    zeileZeigen();
}

void SuchlisteMaske::zeileZeigen()
{
    dao::Recordset* l = kern_.liste();
    if (!l) return;
    try {
        // At Eof or Bof there is no current record to show.
        if (l->Eof() || l->Bof()) return;
        // Maps the list's bookmark to a grid row; a negative result means the record is not in the
        // model, and the grid does not move.
        const int z = gitter_->modell()->zeileVon(l->GetBookmark());
        if (z >= 0) {
            gitter_->gehe(z);
            gitter_->selectRow(z);
        }
    } catch (const basis::Fehler&) {
    }
}

void SuchlisteMaske::waehlen()
{
    dao::Recordset* l = kern_.liste();
    // The grid's current row is the list's current row.
    if (l) {
        const dao::Bookmark b = gitter_->aktuellesBookmark();
        try {
            // With an empty bookmark, the list keeps its current record.
            if (!b.isEmpty()) l->SetBookmark(b);
        } catch (const basis::Fehler&) {
        }
    }
    kern_.auswaehlen();
    accept();
}

bool SuchlisteMaske::tasteVorschau(QKeyEvent* e)
{
    // The keypad flag is removed, so keypad Enter counts as plain Enter.
    const auto mod = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mod == Qt::NoModifier) {
        QWidget* f = focusWidget();
        if (f == combo_ || combo_->isAncestorOf(f)) {
            // While the popup is open, Enter goes to the popup to choose an item.
            if (combo_->view() && combo_->view()->isVisible()) return false;
            // In the combo box, Enter moves on to the next field instead of choosing.
            focusNextChild();
            return true;
        }
        if (f == text_ || f == gitter_ || gitter_->isAncestorOf(f)) {
            waehlen();
            return true;
        }
    }
    // Other keys, and Enter with modifiers, pass on.
    return false;
}

void SuchlisteMaske::escape() { reject(); }

void SuchlisteMaske::done(int r)
{
    // Index -1 keeps the previously stored search field.
    if (combo_->currentIndex() >= 0) kern_.suchfeld = combo_->currentText();
    // kern_ is unloaded before the base class ends the dialog.
    kern_.entladen();
    entladen_ = true;
    Fensterbasis::done(r);
}

} // namespace frame
