/*
 * Wraps a QTableView around a RecordsetModel and writes a changed row only when the cursor leaves
 * it. The custom selection model asks zeileVerlassen before any row change; it commits the open
 * editor through the delegate and then the model's row write, and a refusal keeps the cursor.
 * Column widths are only ever widened to fit the caption and the rows on screen. The model's
 * reset, insert and change signals, the scroll bar, resizing and font changes all trigger that
 * widening. Columns the user narrowed by dragging are left alone. Keys go to the key signals
 * first, as int&, where a handler can swallow them, before Enter, Esc and Delete get their grid
 * meaning.
 */
#include "plattform/steuerelemente/Gitter.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace steuerelemente {

namespace {

// The selection model that asks the grid before the cursor leaves a row: a row whose write is
// refused keeps the cursor, and the marking of the same mouse click is passed over.
class GitterAuswahl : public QItemSelectionModel {
public:
    GitterAuswahl(QAbstractItemModel* modell, Gitter* gitter) : QItemSelectionModel(modell, gitter), gitter_(gitter) {}

    // A refused row change returns without moving and sets festgehalten_. The timer clears it on
    // the next pass of the event loop, so the select() calls that the same click sends next are
    // dropped as well.
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags befehl) override
    {
        const QModelIndex alt = currentIndex();
        if (alt.isValid() && index.row() != alt.row() && !gitter_->zeileVerlassen()) {
            festgehalten_ = true;
            QTimer::singleShot(0, this, [this] { festgehalten_ = false; });
            return;
        }
        QItemSelectionModel::setCurrentIndex(index, befehl);
    }

    void select(const QItemSelection& auswahl, QItemSelectionModel::SelectionFlags befehl) override
    {
        if (festgehalten_)
            return;
        QItemSelectionModel::select(auswahl, befehl);
    }
    using QItemSelectionModel::select;

private:
    Gitter* gitter_;
    bool festgehalten_ = false;
};

} // namespace

Gitter::Gitter(QWidget* eltern) : QTableView(eltern), modell_(new RecordsetModel(this)), delegat_(new GitterDelegat(this))
{
    setModel(modell_);
    QItemSelectionModel* alt = selectionModel();
    setSelectionModel(new GitterAuswahl(modell_, this));
    // setSelectionModel does not delete the model it replaces, so the default one is freed here.
    delete alt;
    setItemDelegate(delegat_);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setTabKeyNavigation(true);
    horizontalHeader()->setHighlightSections(false);
    // The rows start at the font's height plus 6 pixels, e.g. 26 for a 20-pixel font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Gitter::kopfKlick);
    // breitenAnpassen_ is true while the grid sets widths itself, so those changes are neither
    // reported nor re-adjusted. A drag marks the column in vonHand_, which breitenAnpassen then
    // skips.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte, int alt, int neu) {
        if (breitenAnpassen_)
            return;
        emit spaltenbreiteGeaendert(spalte, alt, neu);
        if (kopfGezogen_) {
            vonHand_.insert(spalte);
            return;
        }
        // A width the program gives (stored, proportional, restored) is widened where it would cut.
        breitenAnpassen(-1, -1, spalte, spalte);
    });
    // Whether the user drags a column's edge, and the header's font, which its captions need.
    horizontalHeader()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    // zeilenhoeheSetzen_ stops the height the grid sets itself from echoing back here and being
    // reported.
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int, int, int neu) {
        if (zeilenhoeheSetzen_)
            return;
        // The rows of a grid share one height, as the user drags it on any row.
        setzeZeilenhoehe(neu);
        emit zeilenhoeheGeaendert(neu);
    });
    // A reset of the rows (a re-read recordset) keeps the columns' widths, order and visibility.
    auto kopfStand = std::make_shared<QByteArray>();
    connect(modell_, &QAbstractItemModel::modelAboutToBeReset, this, [this, kopfStand] {
        *kopfStand = horizontalHeader()->saveState();
        auswahlFolge_.clear();
    });
    connect(modell_, &QAbstractItemModel::modelReset, this, [this, kopfStand] {
        // The state is restored only when the column count is unchanged. A recordset with other
        // columns keeps the header the reset gives it. breitenAnpassen_ keeps the restored widths
        // from being reported as user resizes.
        if (!kopfStand->isEmpty() && modell_->columnCount() == horizontalHeader()->count()) {
            const bool vorher = breitenAnpassen_;
            breitenAnpassen_ = true;   // the widths as they were, widened below for the new rows
            horizontalHeader()->restoreState(*kopfStand);
            breitenAnpassen_ = vorher;
        }
        setzeZeilenhoehe(zeilenhoehe());
        vonHand_.clear();
        breitenAnpassen();
    });
    // auswahlFolge_ holds row numbers, which shift when rows are removed or the model is reset.
    connect(modell_, &QAbstractItemModel::rowsRemoved, this, [this] { auswahlFolge_.clear(); });
    // Values that change or rows that come widen their columns where they are on screen.
    connect(modell_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int erste, int letzte) { breitenAnpassen(erste, letzte); });
    connect(modell_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& oben, const QModelIndex& unten) {
        breitenAnpassen(oben.row(), unten.row(), oben.column(), unten.column());
    });
    connect(modell_, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation richtung, int erste, int letzte) {
        if (richtung == Qt::Horizontal)
            breitenAnpassen(-1, -1, erste, letzte);
    });
    // Rows scrolled into view may hold wider values than those before.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { breitenAnpassen(); });
}

void Gitter::binden(const dao::Recordset& rs, std::vector<GitterSpalte> spalten)
{
    if (!spalten.empty())
        modell_->setzeSpalten(std::move(spalten));
    modell_->binden(rs);
    spaltenAnwenden();
}

void Gitter::ungebunden(std::vector<GitterSpalte> spalten)
{
    modell_->binden(dao::Recordset());
    modell_->setzeSpalten(std::move(spalten));
    spaltenAnwenden();
}

// Positions are sorted ascending, so the lowest target is placed first. For example, position 0
// for column 3 and position 2 for column 1 move column 3 to the front, then column 1 to the third
// place. A position beyond the column count is skipped.
void Gitter::spaltenAnwenden()
{
    std::vector<std::pair<int, int>> positionen;
    for (int i = 0; i < modell_->columnCount(); ++i) {
        const GitterSpalte& s = modell_->spalte(i);
        setColumnHidden(i, !s.sichtbar);
        if (s.breite > 0)
            setColumnWidth(i, s.breite);
        if (s.position >= 0)
            positionen.emplace_back(s.position, i);
    }
    std::sort(positionen.begin(), positionen.end());
    QHeaderView* kopf = horizontalHeader();
    for (const auto& [position, spalte] : positionen)
        if (position < kopf->count())
            kopf->moveSection(kopf->visualIndex(spalte), position);
}

// --- column widths ---

std::pair<int, int> Gitter::zeilenImBild() const
{
    // Example: no layout yet (height 0), row height 26: hoehe is 600, bis is von + 600/26 + 1 =
    // von + 24, then capped at the last row.
    const int n = modell_->rowCount();
    if (n == 0)
        return {0, -1};
    const int von = std::max(0, rowAt(0));
    int bis = rowAt(viewport()->height() - 1);
    if (bis < 0) {
        // The rows end above the bottom, or the grid is not laid out yet: as many rows as fit in
        // the larger of its height and a screenful, never all rows of a long list.
        const int hoehe = std::max(viewport()->height(), 600);
        bis = von + hoehe / std::max(1, zeilenhoehe()) + 1;
    }
    return {von, std::min(bis, n - 1)};
}

int Gitter::benoetigteBreite(int spalte) const
{
    const auto [von, bis] = zeilenImBild();
    return benoetigteBreite(spalte, von, bis);
}

int Gitter::benoetigteBreite(int spalte, int vonZeile, int bisZeile) const
{
    // Starts at the caption's width and takes the widest delegate size hint of the rows. A button
    // column adds the button's width, and a shown grid line adds one pixel.
    int breite = horizontalHeader()->sectionSizeHint(spalte);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const bool knopf = modell_->spalte(spalte).stil == SpaltenStil::Knopf;
    for (int z = vonZeile; z <= bisZeile; ++z) {
        const QModelIndex i = modell_->index(z, spalte);
        int b = itemDelegateForIndex(i)->sizeHint(option, i).width();
        if (knopf)
            b += GitterDelegat::knopfRechteck(QRect(0, 0, b, zeilenhoehe())).width();
        breite = std::max(breite, b + (showGrid() ? 1 : 0));
    }
    // A memo of some thousand characters does not make a column wider than a screen.
    return std::min(breite, std::max(1200, viewport()->width()));
}

void Gitter::breitenAnpassen(int vonZeile, int bisZeile, int vonSpalte, int bisSpalte)
{
    if (breitenAnpassen_)
        return;
    const auto [erste, letzte] = zeilenImBild();
    if (vonZeile < 0) {
        vonZeile = erste;
        bisZeile = letzte;
    } else {
        // Only what is on screen: a change of rows further down waits for the scroll to them.
        vonZeile = std::max(vonZeile, erste);
        bisZeile = std::min(bisZeile, letzte);
    }
    if (bisSpalte < 0 || bisSpalte >= modell_->columnCount())
        bisSpalte = modell_->columnCount() - 1;
    // Set for the loop, so that the sectionResized handler neither reports nor re-enters for these
    // widths.
    breitenAnpassen_ = true;
    for (int sp = std::max(0, vonSpalte); sp <= bisSpalte; ++sp) {
        if (isColumnHidden(sp) || vonHand_.contains(sp))
            continue;
        const int noetig = benoetigteBreite(sp, vonZeile, bisZeile);
        if (columnWidth(sp) < noetig)
            setColumnWidth(sp, noetig);
    }
    breitenAnpassen_ = false;
}

void Gitter::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        breitenAnpassen();
}

void Gitter::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    // A taller grid shows more rows.
    breitenAnpassen();
}

bool Gitter::eventFilter(QObject* objekt, QEvent* e)
{
    // kopfGezogen_ stays true from a left press to the release on the header. Resizes in between
    // count as the user's drags.
    if (objekt == horizontalHeader()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress)
            kopfGezogen_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        else if (e->type() == QEvent::MouseButtonRelease)
            kopfGezogen_ = false;
    } else if (objekt == horizontalHeader() && e->type() == QEvent::FontChange) {
        breitenAnpassen();
    }
    return QTableView::eventFilter(objekt, e);
}

// --- current cell ---

int Gitter::aktuelleZeile() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int Gitter::aktuelleSpalte() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

// A negative column keeps the current one, or 0 when there is none. The result compares the cursor
// with the target, because GitterAuswahl may have refused the row change.
bool Gitter::gehe(int zeile, int spalte)
{
    if (spalte < 0)
        spalte = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex ziel = modell_->index(zeile, spalte);
    if (!ziel.isValid())
        return false;
    setCurrentIndex(ziel);
    scrollTo(ziel);
    return currentIndex() == ziel;
}

// --- the changed row ---

bool Gitter::editorUebernehmen()
{
    // With no editor open there is nothing to take over, which counts as success.
    QWidget* editor = delegat_->offenerEditor();
    if (!editor)
        return true;
    commitData(editor);
    // When the delegate refused the text, the editor stays open and gets the focus back.
    if (delegat_->abgelehnt()) {
        editor->setFocus();
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

// An unchanged row is left without a write. A failed write puts the focus on the grid unless an
// editor is still open.
bool Gitter::zeileVerlassen()
{
    if (!editorUebernehmen())
        return false;
    if (!modell_->zeileGeaendert() || modell_->zeileSchreiben())
        return true;
    if (!delegat_->offenerEditor())
        setFocus();
    return false;
}

bool Gitter::Update()
{
    // The row is written only after the editor's text was accepted.
    return editorUebernehmen() && modell_->zeileSchreiben();
}

void Gitter::CancelUpdate()
{
    // RevertModelCache closes the editor without taking its text over.
    if (QWidget* editor = delegat_->offenerEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    modell_->zeileVerwerfen();
}

bool Gitter::zeilenLoeschen()
{
    // Without marked rows the current row is deleted. Nothing happens when the model allows no
    // deletion.
    QList<int> zeilen = markierteZeilen();
    if (zeilen.isEmpty() && aktuelleZeile() >= 0)
        zeilen << aktuelleZeile();
    if (zeilen.isEmpty() || !modell_->AllowDelete())
        return false;
    if (QWidget* editor = delegat_->offenerEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    return modell_->zeilenLoeschen(zeilen);
}

// --- selection ---

void Gitter::setzeMehrfachauswahl(bool an)
{
    // Multiple selection marks whole rows, so markierteZeilen and SelBookmarks work per row.
    setSelectionMode(an ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(an ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

QList<int> Gitter::markierteZeilen() const
{
    // A row selection yields one index per column, and the set keeps each row once. The model's
    // new-record row is never counted.
    QSet<int> zeilen;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (!modell_->istNeueZeile(i.row()))
            zeilen.insert(i.row());
    QList<int> l(zeilen.begin(), zeilen.end());
    std::sort(l.begin(), l.end());
    return l;
}

QList<dao::Bookmark> Gitter::SelBookmarks() const
{
    QList<dao::Bookmark> l;
    // Rows without a bookmark are skipped, so the list can be shorter than the marking.
    for (int z : auswahlFolge_) {
        const dao::Bookmark b = modell_->bookmark(z);
        if (!b.isEmpty())
            l << b;
    }
    return l;
}

void Gitter::selectionChanged(const QItemSelection& ausgewaehlt, const QItemSelection& abgewaehlt)
{
    QTableView::selectionChanged(ausgewaehlt, abgewaehlt);
    // Newly marked rows are appended in the order they arrive. A deselected row leaves the order
    // only when none of its cells is still selected.
    QSet<int> bekannt(auswahlFolge_.begin(), auswahlFolge_.end());
    for (const QItemSelectionRange& r : ausgewaehlt)
        for (int z = r.top(); z <= r.bottom(); ++z)
            if (!bekannt.contains(z)) {
                bekannt.insert(z);
                auswahlFolge_ << z;
            }
    QSet<int> weg;
    for (const QItemSelectionRange& r : abgewaehlt)
        for (int z = r.top(); z <= r.bottom(); ++z)
            if (!selectionModel()->rowIntersectsSelection(z, QModelIndex()))
                weg.insert(z);
    if (!weg.isEmpty())
        auswahlFolge_.removeIf([&weg](int z) { return weg.contains(z); });
}

// --- look ---

void Gitter::setzeZeilenhoehe(int px)
{
    if (px <= 0)
        return;
    zeilenhoeheSetzen_ = true;
    // The minimum is lowered first, so that a height below the header's current minimum takes
    // effect.
    verticalHeader()->setMinimumSectionSize(std::min(px, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(px);
    zeilenhoeheSetzen_ = false;
}

int Gitter::zeilenhoehe() const { return verticalHeader()->defaultSectionSize(); }

// --- keys ---

bool Gitter::tasteMelden(QKeyEvent* e)
{
    // gemeldet_ points to the key the grid is handling, so an editor that reports the same event
    // is not reported twice.
    if (e == gemeldet_)
        return false;   // the key that opened the editor was reported by the grid already
    int taste = e->key();
    emit tasteRunter(taste, e->modifiers());
    // A KeyDown handler set the key to 0, which swallows it.
    if (taste == 0)
        return true;
    // Only Enter (13), Esc (27), Backspace (8) and printable characters reach tastenDruck. Any
    // other key is not swallowed here. The result is true only when a handler set the character to
    // 0.
    int zeichen = 0;
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: zeichen = 13; break;
    case Qt::Key_Escape: zeichen = 27; break;
    case Qt::Key_Backspace: zeichen = 8; break;
    default:
        if (!e->text().isEmpty() && e->text().at(0).isPrint())
            zeichen = e->text().at(0).unicode();
        break;
    }
    if (zeichen == 0)
        return false;
    emit tastenDruck(zeichen);
    return zeichen == 0;
}

void Gitter::keyPressEvent(QKeyEvent* e)
{
    // While a cell is edited, the keys that reach the grid come from its editor, which reported them.
    const bool imEditor = state() == QAbstractItemView::EditingState;
    if (!imEditor && tasteMelden(e)) {
        e->accept();
        return;
    }
    // Set for the editor this key may open (AnyKeyPressed). The destructor of zuruecksetzen clears
    // it on every return.
    gemeldet_ = e;
    struct Zuruecksetzen {
        const QKeyEvent*& z;
        ~Zuruecksetzen() { z = nullptr; }
    } zuruecksetzen{gemeldet_};
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!imEditor) {
            // Enter moves on like Tab, as in every field of the program.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QTableView::keyPressEvent(&tab);
            e->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (!imEditor && modell_->zeileGeaendert()) {
            CancelUpdate();
            e->accept();
            return;
        }
        // Ignored, Esc goes on to the parent window, where Fensterbasis handles it.
        e->ignore();
        return;
    case Qt::Key_Delete:
        // Delete outside an editor removes the rows only when the model allows it. Otherwise the
        // view handles the key.
        if (!imEditor && modell_->AllowDelete()) {
            zeilenLoeschen();
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}

void Gitter::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hinweis)
{
    // The delegate drops the editor before the base class closes it.
    delegat_->editorVergessen(editor);
    QTableView::closeEditor(editor, hinweis);
}

void Gitter::currentChanged(const QModelIndex& aktuell, const QModelIndex& vorher)
{
    QTableView::currentChanged(aktuell, vorher);
    // The model is positioned only when the row changes, not on a move within the row. The signal
    // gives the old cell, or -1 for both when there was none.
    if (aktuell.isValid() && (!vorher.isValid() || aktuell.row() != vorher.row()))
        modell_->positionieren(aktuell.row());
    if (aktuell != vorher)
        emit zeileSpalteGewechselt(vorher.isValid() ? vorher.row() : -1, vorher.isValid() ? vorher.column() : -1);
}

} // namespace steuerelemente
