/*
 * Shows one employee's wage account for a year, or the whole company's account when the personal
 * number is -1, in an editable table view. LohnKontoWerteErmitteln fills the shared
 * LohnKontoTabelle, and LohnKontoModell shows it; the grid's delegate tracks its open editor so
 * the window can commit or drop the pending cell. In correction mode only writable cells of the
 * carried-forward row 0 can be edited. Each committed cell goes through setData to
 * vortragUebernehmen and is written at once. Leaving row 0, "Speichern", "Abbruch" and closing all
 * end the mode through LohnKontoToolbar, which rebuilds the table.
 */
#include "auswertungen/fenster/LohnKontoFenster.h"
#include "auswertungen/GrafikDaten.h"
#include "auswertungen/LohnKontoDruck.h"
#include "auswertungen/fenster/Grafik1.h"
#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "frame/fenster/Symbole.h"
#include "frame/fenster/Rechner.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace auswertungen::fenster {

// --- model ------------------------------------------------------------------------------------------

QVariant LohnKontoModell::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid())
        return {};
    const int z = index.row();
    const int c = index.column();
    switch (rolle) {
    case Qt::DisplayRole:
        // In correction mode a row-0 cell that was stored successfully shows the typed text until
        // the next rebuild clears vortrag_.
        if (korrektur_ && z == 0)
            if (auto it = vortrag_.find(c); it != vortrag_.end())
                return it->second;
        return t_.text(z, c);
    case Qt::EditRole: {
        // The editor starts empty for missing or zero values and otherwise gets the displayed text
        // without its padding.
        const std::optional<Currency> w = t_.wert(z, c);
        return w && !w->istNull() ? t_.text(z, c).trimmed() : QString();
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (z == LohnKontoSummenZeile)
            return fett_;
        return {};
    case Qt::BackgroundRole:
        // The style set "SummenZeile".
        if (z == LohnKontoSummenZeile)
            return QColor(0xe8, 0xee, 0xf6);
        return {};
    default: return {};
    }
}

QVariant LohnKontoModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (rolle == Qt::DisplayRole) {
        // Out-of-range sections get an empty caption instead of indexing past spalten.
        if (richtung == Qt::Horizontal)
            return abschnitt >= 0 && abschnitt < t_.spaltenAnzahl() ? t_.spalten[static_cast<std::size_t>(abschnitt)].name : QString();
        return LohnKontoTabelle::zeilenTitel(abschnitt);
    }
    // Only the sums row's vertical label is bold, matching the bold FontRole data of that row.
    if (rolle == Qt::FontRole && richtung == Qt::Vertical && abschnitt == LohnKontoSummenZeile)
        return fett_;
    return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
}

Qt::ItemFlags LohnKontoModell::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // In correction mode only the cells of the carried-forward row can be changed.
    if (korrektur_ && index.row() == 0 && index.column() < t_.spaltenAnzahl()
        && t_.spalten[static_cast<std::size_t>(index.column())].schreibbar())
        f |= Qt::ItemIsEditable;
    return f;
}

bool LohnKontoModell::setData(const QModelIndex& index, const QVariant& wert, int rolle)
{
    // Edits are accepted only in correction mode, only on row 0, and only when the window has
    // installed the write callback.
    if (rolle != Qt::EditRole || !korrektur_ || index.row() != 0 || !vortragUebernehmen)
        return false;
    const QString text = wert.toString();
    // The comparison is against the table value, not an earlier stored text. If a cell was already
    // stored once, even retyping the original value is written again.
    if (text == data(index, Qt::EditRole).toString() && !vortrag_.count(index.column()))
        return false;   // the cell was left unchanged
    // The callback writes to the database. On refusal or failure nothing is stored here, so the
    // cell falls back to the table's value.
    if (!vortragUebernehmen(index.column(), text))
        return false;
    vortrag_[index.column()] = text;
    emit dataChanged(index, index);
    return true;
}

void LohnKontoModell::setzeKorrektur(bool an)
{
    // The stored texts belong to one correction session; switching either way clears them without
    // a refresh, so callers rebuild the model afterwards.
    korrektur_ = an;
    vortrag_.clear();
}

void LohnKontoModell::setzeSchrift(const QFont& schrift)
{
    // A copy of the grid font made bold. The signals repaint both the sums row's label and its
    // cells.
    fett_ = schrift;
    fett_.setBold(true);
    emit headerDataChanged(Qt::Vertical, LohnKontoSummenZeile, LohnKontoSummenZeile);
    emit dataChanged(index(LohnKontoSummenZeile, 0), index(LohnKontoSummenZeile, std::max(0, columnCount() - 1)), {Qt::FontRole});
}

void LohnKontoModell::neuAufgebaut()
{
    // A full reset, because the column set of the table can change on every rebuild; typed row-0
    // texts are dropped since the table now holds the written values.
    beginResetModel();
    vortrag_.clear();
    endResetModel();
}

// --- grid -------------------------------------------------------------------------------------------

// Knows the editor it made, so that the window can take or drop the pending cell.
class LohnKontoGitter::Delegat : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Records each editor as it is made; the member is mutable because these overrides are const.
    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* e = QStyledItemDelegate::createEditor(eltern, option, index);
        editor = e;
        return e;
    }
    void destroyEditor(QWidget* e, const QModelIndex& index) const override
    {
        if (editor == e)
            editor = nullptr;
        QStyledItemDelegate::destroyEditor(e, index);
    }
    // A guarded pointer, so a deleted editor reads as null instead of dangling.
    mutable QPointer<QWidget> editor;
};

LohnKontoGitter::LohnKontoGitter(QWidget* eltern) : QTableView(eltern), delegat_(new Delegat(this)) { setItemDelegate(delegat_); }

// Returns the editor only while the view is actually editing, so a stale pointer from a finished
// edit is never used.
QWidget* LohnKontoGitter::offenerEditor() const { return state() == EditingState ? delegat_->editor.data() : nullptr; }

void LohnKontoGitter::editorUebernehmen()
{
    if (QWidget* e = offenerEditor()) {
        // Committing first makes the delegate call setData, and so the database write, before the
        // editor closes.
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void LohnKontoGitter::editorVerwerfen()
{
    // Closes without commit, so the typed text is never written.
    if (QWidget* e = offenerEditor())
        closeEditor(e, QAbstractItemDelegate::RevertModelCache);
}

void LohnKontoGitter::currentChanged(const QModelIndex& aktuell, const QModelIndex& vorher)
{
    QTableView::currentChanged(aktuell, vorher);
    // Emitted after the base has moved the current cell, so listeners see the new position.
    if (aktuell.isValid())
        emit zelleGewechselt(aktuell.row(), aktuell.column());
}

// --- window -----------------------------------------------------------------------------------------

LohnKonto::LohnKonto(data::Mandant& m, long personalNummer, QWidget* eltern)
    : Fensterbasis(eltern), m_(m), personalNummer_(personalNummer), einzelkonto_(personalNummer != -1)
{
    setObjectName(u"LohnKonto"_s);
    setWindowTitle(u"Lohnkonto"_s);
    setWindowIcon(frame::Bild1(u"Lohnkonto"_s));
    setzeHilfekontext(700);
    // Enter is handled in tasteVorschau instead, where it depends on correction mode.
    setzeEnterAlsTab(false);

    // --- header ---
    liste_ = new steuerelemente::DropDown(this);
    liste_->setzeDatenFeld(u"Nr"_s);
    liste_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    datenlisteOeffnen();
    personal_ = liste_->editorErzeugen(this);
    personal_->setObjectName(u"Personal"_s);
    personal_->setToolTip(u"PersonalNr auswählen"_s);
    personal_->setMinimumWidth(110);
    // The filter is on both the combo and its line edit, because focus and key events reach either
    // one.
    personal_->installEventFilter(this);
    if (QLineEdit* e = personal_->lineEdit())
        e->installEventFilter(this);
    name_ = new QLabel(this);
    name_->setObjectName(u"Mh3dLabel1_1"_s);
    name_->setFrameShape(QFrame::Panel);
    name_->setFrameShadow(QFrame::Sunken);
    name_->setMinimumWidth(220);
    name_->installEventFilter(this);
    svnr_ = new QLabel(this);
    svnr_->setObjectName(u"Mh3dLabel1_2"_s);
    svnr_->setFrameShape(QFrame::Panel);
    svnr_->setFrameShadow(QFrame::Sunken);
    svnr_->setMinimumWidth(120);
    svnr_->installEventFilter(this);

    jahr_ = new steuerelemente::GanzzahlEingabe(this);
    jahr_->setObjectName(u"MhIntInput1"_s);
    jahr_->setToolTip(u"Jahreszahl für das Lohnkonto"_s);
    jahr_->setMaximumWidth(80);
    gruppe_ = new QComboBox(this);
    gruppe_->setObjectName(u"Combo1"_s);
    gruppe_->addItems(LohnKontoGruppenTexte());
    gruppe_->setToolTip(u"Spalteneinteilung auswählen"_s);
    leer_ = new QCheckBox(u"Leerspalten &ausblenden"_s, this);
    leer_->setObjectName(u"Check1"_s);
    // The year field is bound to the range 1900–2100 with its prompt.
    felderBinden({
        {{}, jahr_, 1900, 2100, {}, u"Welches Jahr soll angezeigt werden?"_s},
    });
    // eventFilter reads this property on FocusIn to show the help line, with the '&' mnemonics
    // removed.
    for (auto [w, t] : {std::pair<QWidget*, QString>{personal_, u"Auswahl der PersonalNr, Liste <F4> Suche <F5>"_s},
                        {gruppe_, u"Anzeigespalten einstellen"_s},
                        {leer_, u"Leerspalten &ausblenden ein/aus"_s}})
        w->setProperty("Hilfezeile", t);
    // Filtered only so that FocusIn shows their help lines.
    for (QWidget* w : {static_cast<QWidget*>(gruppe_), static_cast<QWidget*>(leer_), static_cast<QWidget*>(jahr_)})
        w->installEventFilter(this);

    auto* rahmenJahr = new QGroupBox(u"Für das Jahr:"_s, this);
    (new QVBoxLayout(rahmenJahr))->addWidget(jahr_);
    auto* rahmenSpalten = new QGroupBox(u"Spaltenanzeige:"_s, this);
    auto* rs = new QVBoxLayout(rahmenSpalten);
    rs->addWidget(gruppe_);
    rs->addWidget(leer_);

    auto* kopf = new QGridLayout;
    auto* pnrText = new QLabel(u"Personal-Nr:"_s, this);
    pnrText->setBuddy(personal_);
    kopf->addWidget(pnrText, 0, 0);
    kopf->addWidget(personal_, 0, 1);
    kopf->addWidget(name_, 0, 2);
    kopf->addWidget(svnr_, 1, 2);
    kopf->setColumnStretch(2, 1);
    kopf->setRowStretch(2, 1);
    for (QLabel* l : {name_, svnr_})
        l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* kopfZeile = new QHBoxLayout;
    kopfZeile->addLayout(kopf, 1);
    kopfZeile->addWidget(rahmenJahr);
    kopfZeile->addWidget(rahmenSpalten);

    // --- grid ---
    gitter_ = new LohnKontoGitter(this);
    gitter_->setObjectName(u"SSDBGrid1"_s);
    modell_ = new LohnKontoModell(tabelle_, this);
    // Model edits reach the window through this callback; without it setData refuses every edit.
    modell_->vortragUebernehmen = [this](int spalte, const QString& text) { return vortragUebernehmen(spalte, text); };
    gitter_->setModel(modell_);
    // Editing stays off until korrekturEinschalten turns it on.
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gitter_->setAlternatingRowColors(!frame::programm().opt.TabellenOhneZebramuster);
    gitter_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gitter_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style set "MonatsSpalte" of the month column.
    gitter_->verticalHeader()->setStyleSheet(u"QHeaderView::section { background-color: #dfe6ee; padding: 0 6px; }"_s);
    gitter_->horizontalHeader()->setDefaultSectionSize(110);
    // The caption of the month column in the grid's corner, which stays in view with the labels.
    if (auto* ecke = gitter_->findChild<QAbstractButton*>()) {
        auto* monat = new QLabel(u"Monat"_s, ecke);
        monat->setObjectName(u"MonatsSpalte"_s);
        monat->setAlignment(Qt::AlignCenter);
        (new QVBoxLayout(ecke))->setContentsMargins(0, 0, 0, 0);
        ecke->layout()->addWidget(monat);
    }
    schriftUebernehmen();
    gitter_->installEventFilter(this);
    gitter_->verticalHeader()->installEventFilter(this);
    connect(gitter_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LohnKonto::auswahlGeaendert);
    // The call is queued, so correction ends after the view has finished moving the current cell,
    // not inside its handler.
    connect(gitter_, &LohnKontoGitter::zelleGewechselt, this, [this](int zeile, int) {
        // Leaving the carried-forward row ends the correction; its cell was taken when it was left.
        if (korrekturAktiv_ && zeile != 0)
            QMetaObject::invokeMethod(this, &LohnKonto::LohnKontoToolbar, Qt::QueuedConnection);
    });

    // --- toolbar ---
    leiste_ = new steuerelemente::SchluesselLeiste(u"Toolbar1"_s, this);
    leiste_->setObjectName(u"Toolbar1"_s);
    leiste_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    leiste_->knopfHinzufuegen(u"&Korrektur"_s, u"Ändern"_s, u"Ändern"_s, u"Korrektur-Modus einschalten"_s, frame::Bild2(u"Ändern"_s));
    leiste_->knopfHinzufuegen(u"Suche<F5>"_s, u"Suchen"_s, u"Suchen"_s, u"Personal-Suchliste aufrufen"_s, frame::Bild2(u"Suchen"_s));
    leiste_->knopfHinzufuegen(u"&Drucken"_s, u"Drucken"_s, u"Drucken"_s, u"Aktuelles Lohnkonto ausdrucken"_s, frame::Bild2(u"Drucken"_s));
    leiste_->knopfHinzufuegen(u"&Grafik"_s, u"Grafik"_s, u"Grafik"_s, u"Grafikanzeige"_s, frame::Bild2(u"Grafik"_s));
    leiste_->addSeparator();
    leiste_->knopfHinzufuegen(u"Schließen"_s, u"Schließen"_s, u"Schließen"_s, u"Arbeitsfenster schließen"_s, frame::Bild2(u"Schließen"_s));
    // Every toolbar click is sent by its key ("Ändern", "Suchen", ...) to befehl.
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, &LohnKonto::befehl);

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 4);
    haupt->addLayout(kopfZeile);
    haupt->addWidget(gitter_, 1);
    haupt->addWidget(leiste_);
    resize(980, 560);

    // --- loading ---
    jahr_->setzeWert(m_.AbrJahr);
    // A stored group of nothing gives index -1, which leaves the combo without a selection.
    const LohnKontoEinstellung e = LohnKontoEinstellungLesen(einzelkonto_);
    gruppe_->setCurrentIndex(e.gruppe.value_or(-1));
    leer_->setChecked(e.leerAusblenden);
    // The change handlers are connected only after the saved values are loaded. They also check
    // aktiviert_, so nothing is computed before the first show.
    connect(jahr_, &QLineEdit::textChanged, this, [this] {
        if (aktiviert_)
            LohnKontoWerteErmitteln();
    });
    connect(gruppe_, qOverload<int>(&QComboBox::currentIndexChanged), this, &LohnKonto::gruppeGewaehlt);
    connect(leer_, &QCheckBox::toggled, this, &LohnKonto::kastenGeaendert);
    // Picking the same number again does not reload.
    connect(personal_, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (personal_->currentText() != letzterPersonalWert_)
            LohnKontoKopf();
    });
}

// The model reads the account held by this window, which is gone before the base hides the grid;
// the fields losing the focus then must not reach this window any more.
LohnKonto::~LohnKonto()
{
    // disconnect(this) cuts every signal of the child that goes to this window, and removing the
    // filter stops focus events from reaching eventFilter during teardown.
    for (QObject* k : findChildren<QObject*>()) {
        k->disconnect(this);
        k->removeEventFilter(this);
    }
    // Detaching the model before the base hides the grid keeps the view from reading tabelle_ once
    // it is gone.
    gitter_->setModel(nullptr);
}

void LohnKonto::hilfe(const QString& text) const { m_.umgebung().Hilfe(text); }

void LohnKonto::datenlisteOeffnen()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    try {
        // A read-only dynaset of the personnel, ordered by number, feeds the drop-down list and
        // the search dialog.
        data1_ = db->OpenRecordset(u"SELECT "_s + LohnKontoPersonalSpalten(*db) + u" FROM Personal ORDER BY Nr"_s, dao::dbOpenDynaset,
                                   dao::dbReadOnly);
        liste_->binden(data1_);
    } catch (const basis::Fehler&) {
        // On failure the recordset stays unset, and suchen then does nothing.
        data1_ = {};
    }
}

int LohnKonto::jahr() const
{
    const QVariant w = jahr_->wert();
    // An empty year field reads as 0.
    return w.isNull() ? 0 : static_cast<int>(w.toLongLong());
}

QString LohnKonto::zelltext(int zeile, int spalte) const
{
    // Column 0 is the month label, and every later column n is model column n-1. For example,
    // zelltext(3, 1) reads model cell (3, 0).
    if (spalte == 0)
        return LohnKontoTabelle::zeilenTitel(zeile);
    return modell_->data(modell_->index(zeile, spalte - 1)).toString();
}

QStringList LohnKonto::sichtbareSpalten() const
{
    // The month caption comes first, followed by the caption of each model column that is not
    // hidden.
    QStringList r{u"Monat"_s};
    for (int c = 0; c < modell_->columnCount(); ++c)
        if (!gitter_->isColumnHidden(c))
            r << tabelle_.spalten[static_cast<std::size_t>(c)].name;
    return r;
}

void LohnKonto::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // Later shows, for example after restoring a minimized window, keep the current state.
    if (aktiviert_)
        return;
    // The first activation builds the window.
    if (!einzelkonto_) {
        // The company account has no employee, so the number field and the Korrektur and Suche
        // buttons stay disabled.
        setWindowTitle(u"Firmen-Lohnkonto"_s);
        name_->setText(u"Firmen-Lohnkonto"_s);
        personal_->setEditText(QString());
        personal_->setEnabled(false);
        LohnKontoWerteErmitteln();
        leiste_->knopf(u"Ändern"_s)->setEnabled(false);
        leiste_->knopf(u"Suchen"_s)->setEnabled(false);
    } else {
        setWindowTitle(u"Lohnkonto für Personal-Nr: "_s + QString::number(personalNummer_));
        // LohnKontoKopf looks this number up and then computes the values.
        personal_->setEditText(QString::number(personalNummer_));
        LohnKontoKopf();
    }
    aktiviert_ = true;
    // aktiviert_ is now true, so this call recomputes with the current group.
    gruppeGewaehlt(gruppe_->currentIndex());
    // When the box is on, this marks the empty columns in the table and hides them.
    if (leer_->isChecked())
        kastenGeaendert(true);
}

void LohnKonto::LohnKontoKopf()
{
    const QString text = personal_->currentText().trimmed();
    bool ok = false;
    // Text that is not a number skips the lookup and recomputes for the previous personalNummer_.
    // Typing "abc", for example, reloads the last employee.
    const long nr = text.toLong(&ok);
    if (ok) {
        bool gefunden = false;
        QString suchname, svnr;
        try {
            dao::Recordset* rs = m_.GlobaleRecordsets(data::Mandant::TabPersonal);
            rs->SetIndex(u"PrimaryKey"_s);
            rs->Seek(u"="_s, static_cast<qlonglong>(nr));
            gefunden = !rs->NoMatch();
            if (gefunden) {
                suchname = (*rs)[u"Suchname"_s].alsText();
                svnr = (*rs)[u"Sozialversicherungs-Nr"_s].alsText();
            }
        } catch (const basis::Fehler&) {
            gefunden = false;
        }
        // An unknown or unreadable number brings back the last accepted text, and nothing is
        // recomputed.
        if (!gefunden) {
            personal_->setEditText(letzterPersonalWert_);
            return;
        }
        personalNummer_ = nr;
        setWindowTitle(u"Lohnkonto für Personal-Nr: "_s + QString::number(nr));
        // The accepted text becomes the baseline that the focus-out and activated handlers compare
        // against.
        letzterPersonalWert_ = personal_->currentText();
        name_->setText(suchname);
        svnr_->setText(svnr);
    }
    LohnKontoWerteErmitteln();
}

void LohnKonto::LohnKontoWerteErmitteln()
{
    hilfe(u"Werte/Spalten werden ermittelt! Bitte warten..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Painting is suspended during the rebuild and resumed below, after the visibility of the
    // columns is applied.
    gitter_->setUpdatesEnabled(false);
    if (dao::Database* db = m_.MandantDB()) {
        try {
            // The company account is passed as personal number -1. The table is refilled in place,
            // which the model shares by reference.
            auswertungen::LohnKontoWerteErmitteln(*db, einzelkonto_ ? personalNummer_ : -1, jahr(), gruppe_->currentIndex(), leer_->isChecked(), tabelle_);
        } catch (const basis::Fehler&) {
            // The table could not be read: the grid keeps its labels only.
        }
    }
    modell_->neuAufgebaut();
    if (!spaltenEingerichtet_ && tabelle_.spaltenAnzahl() > 0) {
        // The columns are laid out once per window, wide enough for their captions.
        spaltenEingerichtet_ = true;
        const QFontMetrics fm(gitter_->horizontalHeader()->font());
        // Each width is the caption width plus 24, and at least 90. A 120 px caption gives 144, a
        // 50 px caption gives 90.
        for (int c = 0; c < tabelle_.spaltenAnzahl(); ++c)
            gitter_->setColumnWidth(c, std::max(90, fm.horizontalAdvance(tabelle_.spalten[static_cast<std::size_t>(c)].name) + 24));
    }
    ansichtAnwenden();
    gitter_->setUpdatesEnabled(true);
    // The chart needs a selection made in the rebuilt grid, so the button waits for
    // auswahlGeaendert.
    leiste_->knopf(u"Grafik"_s)->setEnabled(false);
    QApplication::restoreOverrideCursor();
    hilfe(QString());
}

// Shows the columns the table marks visible.
void LohnKonto::ansichtAnwenden()
{
    // Visibility comes from the table's sichtbar flags, whether set by the rebuild or by
    // LohnKontoLeerspaltenAusblenden.
    for (int c = 0; c < tabelle_.spaltenAnzahl(); ++c)
        gitter_->setColumnHidden(c, !tabelle_.spalten[static_cast<std::size_t>(c)].sichtbar);
}

void LohnKonto::gruppeGewaehlt(int)
{
    if (aktiviert_)
        LohnKontoWerteErmitteln();
}

void LohnKonto::kastenGeaendert(bool an)
{
    if (!aktiviert_)
        return;
    // Turning the box off needs a full rebuild to get back the columns that were marked hidden.
    if (!an) {
        LohnKontoWerteErmitteln();
        return;
    }
    hilfe(u"Leerspalten werden ausgeblendet"_s);
    // Turning it on only marks columns in the existing table, without reading the database again.
    LohnKontoLeerspaltenAusblenden(tabelle_);
    ansichtAnwenden();
    hilfe(QString());
}

void LohnKonto::auswahlGeaendert()
{
    // The grid allows no selection in correction mode, so selection changes are ignored there.
    if (korrekturAktiv_)
        return;
    QItemSelectionModel* s = gitter_->selectionModel();
    // Fully selected columns count first; fully selected rows count only when there are none.
    // Single cells don't count.
    int anzahl = static_cast<int>(s->selectedColumns().size());
    if (anzahl == 0)
        anzahl = static_cast<int>(s->selectedRows().size());
    leiste_->knopf(u"Grafik"_s)->setEnabled(anzahl > 0);
}

// --- correction -------------------------------------------------------------------------------------

bool LohnKonto::vortragUebernehmen(int spalte, const QString& text)
{
    // Writes are refused outside correction mode and for columns outside the table.
    if (!korrekturAktiv_ || spalte < 0 || spalte >= tabelle_.spaltenAnzahl())
        return false;
    // The column is named to the writer by its caption, together with the current employee and
    // year.
    const VortragSchreibung s = LohnKontoVortragSchreiben(m_, personalNummer_, jahr(), tabelle_.spalten[static_cast<std::size_t>(spalte)].name, text);
    if (s.ergebnis == VortragErgebnis::Fehler) {
        // Every failed write is reported, whichever way the cell was taken.
        dialoge::MsgBox(LohnKontoSpeicherFehlerText(s), dialoge::vbInformation, windowTitle());
        gitter_->setFocus();
    }
    // Only a confirmed write lets the model keep the text. Other results leave the cell unchanged
    // without a message.
    return s.ergebnis == VortragErgebnis::Geschrieben;
}

// The toolbar and the header fields while correcting (an) or viewing.
void LohnKonto::leisteFuerKorrektur(bool an)
{
    QAction* aendern = leiste_->knopf(u"Ändern"_s);
    // In correction mode the Korrektur button becomes "Speichern" and Schließen becomes "Abbruch".
    // Search, print and chart are hidden, not disabled.
    aendern->setText(an ? u"Speichern<F9>"_s : u"&Korrektur"_s);
    aendern->setToolTip(an ? u"Speichert die Vortragswerte"_s : u"Korrekturmodus einschalten"_s);
    QAction* schliessen = leiste_->knopf(u"Schließen"_s);
    schliessen->setText(an ? u"Abbruch"_s : u"Schließen"_s);
    schliessen->setToolTip(an ? u"Abbruch ohne Speicherung der Vortragswerte"_s : u"Arbeitsfenster schließen"_s);
    for (const QString& k : {u"Suchen"_s, u"Drucken"_s, u"Grafik"_s})
        leiste_->knopfSichtbar(k, !an);
    felderFreigeben(!an);
}

void LohnKonto::felderFreigeben(bool an)
{
    for (QWidget* w : {static_cast<QWidget*>(personal_), static_cast<QWidget*>(name_), static_cast<QWidget*>(svnr_),
                       static_cast<QWidget*>(jahr_), static_cast<QWidget*>(gruppe_), static_cast<QWidget*>(leer_)})
        w->setEnabled(an);
    // The company account never enables the number field, whatever the mode.
    if (!einzelkonto_)
        personal_->setEnabled(false);
}

void LohnKonto::korrekturEinschalten()
{
    // When every column is hidden there is nothing to edit, so the columns are brought back before
    // the mode starts.
    if (tabelle_.sichtbareSpalten().empty())
        leer_->setChecked(false);   // builds the grid again with its columns shown
    leisteFuerKorrektur(true);
    // The flag must be set before any cell is committed, because vortragUebernehmen refuses writes
    // without it.
    korrekturAktiv_ = true;
    gitter_->clearSelection();
    // With no selection the chart cannot be used while editing.
    gitter_->setSelectionMode(QAbstractItemView::NoSelection);
    modell_->setzeKorrektur(true);
    gitter_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                             | QAbstractItemView::SelectedClicked);
    // The first cell made current is the leftmost visible column of row 0.
    int erste = 0;
    while (erste < tabelle_.spaltenAnzahl() && gitter_->isColumnHidden(erste))
        ++erste;
    gitter_->setFocus();
    gitter_->setCurrentIndex(modell_->index(0, erste));
}

void LohnKonto::LohnKontoToolbar()
{
    if (!korrekturAktiv_)
        return;
    // The open cell is committed while korrekturAktiv_ and the model's mode are still on; after
    // they are switched off, its write would be refused. Cells committed earlier were already
    // written, so only this pending one remains.
    gitter_->editorUebernehmen();
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    leisteFuerKorrektur(false);
    korrekturAktiv_ = false;
    modell_->setzeKorrektur(false);
    // The rebuild shows the values now stored, in place of the typed texts.
    LohnKontoWerteErmitteln();
}

// --- commands ---------------------------------------------------------------------------------------

void LohnKonto::befehl(const QString& schluessel)
{
    QAction* knopf = leiste_->knopf(schluessel);
    // Disabled buttons do nothing, including calls from keys, which reach here with the key name.
    // Buttons that are only hidden still pass.
    if (!knopf || !knopf->isEnabled())
        return;
    if (schluessel == u"Schließen"_s) {
        // "Abbruch" drops only the open cell; cells already committed have been written.
        if (korrekturAktiv_) {
            gitter_->editorVerwerfen();
            LohnKontoToolbar();
        } else {
            close();
        }
    } else if (schluessel == u"Ändern"_s) {
        if (korrekturAktiv_)
            LohnKontoToolbar();
        else
            korrekturEinschalten();
    } else if (schluessel == u"Suchen"_s) {
        suchen();
    } else if (schluessel == u"Drucken"_s) {
        drucken();
    } else if (schluessel == u"Grafik"_s) {
        // Without a usable selection grafikErzeugen has already told the user and returns null.
        if (Grafik1* g = grafikErzeugen()) {
            auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
            // Inside an MDI area the chart opens as a maximized sibling subwindow; otherwise it
            // opens as a top-level window. In both cases it is deleted when closed.
            if (sub && sub->mdiArea()) {
                g->setAttribute(Qt::WA_DeleteOnClose);
                QMdiSubWindow* neu = sub->mdiArea()->addSubWindow(g);
                neu->setAttribute(Qt::WA_DeleteOnClose);
                neu->showMaximized();
            } else {
                g->setAttribute(Qt::WA_DeleteOnClose);
                g->show();
            }
        }
    }
}

void LohnKonto::suchen()
{
    // Search serves only a single account outside correction mode with an open personnel list.
    if (!einzelkonto_ || korrekturAktiv_ || !data1_.istGesetzt())
        return;
    frame::SuchlisteMaske d(this);
    d.SuchArt(&data1_, true, true, QString(), 1, m_.MandantDB());
    d.exec();
    // A search closed without a choice gives no bookmark and changes nothing.
    const std::optional<dao::Bookmark> b = d.SuchBookmark();
    if (!b)
        return;
    try {
        data1_.SetBookmark(*b);
        // The list is moved to the chosen row, and its number goes into the field for
        // LohnKontoKopf to load.
        personal_->setEditText(data1_[u"Nr"_s].alsText());
    } catch (const basis::Fehler&) {
        return;
    }
    LohnKontoKopf();
}

void LohnKonto::drucken()
{
    druck::DruckFenster f;
    f.Caption = windowTitle();
    // The print uses the number as the field shows it, together with the year and the window title
    // as caption.
    LohnKontoDrucken(m_, einzelkonto_, personal_->currentText(), jahr(), f);
    // Pending events are processed before the focus goes back to the grid.
    QApplication::processEvents();
    gitter_->setFocus();
}

Grafik1* LohnKonto::grafikErzeugen()
{
    QItemSelectionModel* s = gitter_->selectionModel();
    std::vector<int> spalten;
    for (const QModelIndex& i : s->selectedColumns())
        spalten.push_back(i.column());
    // The columns are sorted so the chart follows table order, whatever order they were picked in.
    std::sort(spalten.begin(), spalten.end());
    const QString titel = GrafikTitel(jahr_->text(), name_->text());
    GrafikDaten g;
    // Whole columns take precedence; rows are used only when no column is fully selected.
    if (!spalten.empty()) {
        g = GrafikAusSpalten(tabelle_, spalten, titel);
    } else {
        std::vector<int> zeilen;
        for (const QModelIndex& i : s->selectedRows())
            zeilen.push_back(i.row());
        if (zeilen.empty()) {
            dialoge::MsgBox(u"Bitte erst Spalten oder Zeilen markieren, die in eine Grafik umgesetzt werden sollen!"_s, dialoge::vbNurOK,
                            QString());
            return nullptr;
        }
        g = GrafikAusZeilen(tabelle_, zeilen, titel);
    }
    return new Grafik1(m_, g);
}

// --- keys and closing -------------------------------------------------------------------------------

bool LohnKonto::tasteVorschau(QKeyEvent* e)
{
    const int k = e->key();
    // Only Shift, Ctrl and Alt are compared, so other bits such as the keypad flag on Enter don't
    // prevent a match.
    const Qt::KeyboardModifiers mod = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (k == Qt::Key_F2 && mod == Qt::ShiftModifier) {
        frame::Rechner r(this);
        r.setzeUebernahme(true);
        r.exec();
        return true;
    }
    // F5 is consumed even when the search is not allowed, so it goes no further.
    if (k == Qt::Key_F5 && mod == Qt::NoModifier) {
        if (einzelkonto_ && !korrekturAktiv_)
            suchen();
        return true;
    }
    // F9 saves only in correction mode, through the same path as the button.
    if (k == Qt::Key_F9 && mod == Qt::NoModifier) {
        if (korrekturAktiv_)
            befehl(u"Ändern"_s);
        return true;
    }
    if (k == Qt::Key_R && mod == Qt::ControlModifier) {
        LohnKontoWerteErmitteln();
        return true;
    }
    if (k == Qt::Key_D && mod == Qt::ControlModifier) {
        // Also while correcting: the button is hidden then, not disabled.
        drucken();
        return true;
    }
    // Ctrl+K or Alt+K only enters correction; leaving it goes through F9, the button or Escape.
    if (k == Qt::Key_K && (mod == Qt::ControlModifier || mod == Qt::AltModifier)) {
        if (einzelkonto_ && !korrekturAktiv_)
            befehl(u"Ändern"_s);
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        const bool imGitter = gitter_ == QApplication::focusWidget() || gitter_->isAncestorOf(QApplication::focusWidget());
        if (imGitter && korrekturAktiv_) {
            // Enter becomes Tab: the cell is taken and the next one of the row is current.
            gitter_->editorUebernehmen();
            // The next visible column of row 0 becomes current. At the last visible column the
            // current cell stays where it is.
            int c = gitter_->currentIndex().column() + 1;
            while (c < modell_->columnCount() && gitter_->isColumnHidden(c))
                ++c;
            if (c < modell_->columnCount())
                gitter_->setCurrentIndex(modell_->index(0, c));
            return true;
        }
        // Outside correction, Enter moves to the next field like Tab.
        focusNextChild();
        return true;
    }
    if (k == Qt::Key_Escape) {
        // Returning false lets the open list handle Escape and close, without closing the window.
        if (personal_->view()->isVisible())
            return false;   // the open list closes first
        befehl(u"Schließen"_s);
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void LohnKonto::escape() { befehl(u"Schließen"_s); }

// The sums row is bold in the grid's own font (the program font once the window shows), and the
// month column is wide enough for its bold label "Jahres-Summen" with the padding of its style.
void LohnKonto::schriftUebernehmen()
{
    modell_->setzeSchrift(gitter_->font());
    QFont fett = gitter_->verticalHeader()->font();
    fett.setBold(true);
    // The padding is 6 px on each side from the style sheet plus the style's header margin on each
    // side. With a 3 px margin, rand is 18, and a 90 px label gives a minimum width of 110.
    const int rand = 2 * 6 + 2 * gitter_->verticalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, gitter_->verticalHeader());
    gitter_->verticalHeader()->setMinimumWidth(QFontMetrics(fett).horizontalAdvance(u"Jahres-Summen"_s) + rand + 2);
}

bool LohnKonto::eventFilter(QObject* o, QEvent* e)
{
    // A font change on the grid or its labels recomputes the bold font and the label width.
    if (e->type() == QEvent::FontChange && (o == gitter_ || o == gitter_->verticalHeader()))
        schriftUebernehmen();
    if (e->type() == QEvent::FocusIn) {
        if (auto* w = qobject_cast<QWidget*>(o)) {
            // Focus on the number's line edit uses the help text stored on its combo.
            const QVariant t = (w == personal_->lineEdit() ? static_cast<QWidget*>(personal_) : w)->property("Hilfezeile");
            if (t.isValid())
                hilfe(t.toString().remove(u'&'));
            else if (w == gitter_)
                hilfe(u"Diese Monatsdaten sind vorhanden"_s);
            // Only a non-empty text becomes the value to go back to when the field is left.
            if (w == personal_->lineEdit() && !personal_->currentText().trimmed().isEmpty())
                letzterPersonalWert_ = personal_->currentText();
        }
    } else if (e->type() == QEvent::FocusOut && (o == personal_->lineEdit() || o == personal_) && aktiviert_ && einzelkonto_) {
        const QString t = personal_->currentText();
        // An emptied number field falls back to the current employee's number without reloading.
        if (t.trimmed().isEmpty())
            personal_->setEditText(QString::number(personalNummer_));
        else if (t != letzterPersonalWert_ && !personal_->view()->isVisible())
            LohnKontoKopf();
    } else if (e->type() == QEvent::KeyRelease && (o == personal_ || o == personal_->lineEdit())) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Up or Down opens the list when it is closed, but not in the disabled company field.
        if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && !personal_->view()->isVisible() && personal_->isEnabled())
            personal_->showPopup();
    } else if (e->type() == QEvent::MouseButtonDblClick && (o == name_ || o == svnr_) && einzelkonto_ && !korrekturAktiv_) {
        // A double-click on the name or the insurance number opens the search and is consumed.
        suchen();
        return true;
    }
    return Fensterbasis::eventFilter(o, e);
}

void LohnKonto::closeEvent(QCloseEvent* e)
{
    // geschlossen_ makes sure this runs only once, even if a close arrives again.
    if (!geschlossen_) {
        geschlossen_ = true;
        // Closing during correction still commits the open cell before the window goes.
        if (korrekturAktiv_)
            LohnKontoToolbar();
        // Group and blank-column setting are saved separately for single and company accounts,
        // matching how they were read.
        LohnKontoEinstellungSchreiben(einzelkonto_, gruppe_->currentIndex(), leer_->isChecked());
        hilfe(QString());
    }
    Fensterbasis::closeEvent(e);
}

void LohnKontoRegistrieren()
{
    frame::registriereFenster(u"LohnKonto"_s, [](const frame::FensterAufruf& aufruf, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        // Without an open client no window is made.
        if (!m.offen())
            return nullptr;
        // Without a "PersonalNummer" in the call the default -1 opens the company account.
        return new LohnKonto(m, static_cast<long>(aufruf.eingaben.value(u"PersonalNummer"_s, -1).toLongLong()), eltern);
    });
}

} // namespace auswertungen::fenster
