#pragma once
// Gitter: the bound grid of the work windows, a QTableView over a RecordsetModel with the delegate
// for the column kinds. It writes a changed row once, when the user leaves it for another row (or
// when the window calls Update); when the write is cancelled or fails, the cursor stays on the row,
// with its values and the focus. Esc outside a cell drops the row's changes; Delete removes the
// marked rows (the model asks unless a handler suppressed it). The events of the old grid control
// are signals here: the data events are the model's, the view's are below. Key handlers get the key
// as int& and swallow it by setting 0.
//
// A column is never narrower than its caption and the widest value in the rows on screen, so that no
// amount or date is shown cut: the widths follow a new binding, changed or added rows, a scroll,
// the grid growing and its font. A width the program sets (a stored or proportional width) is
// widened where it would cut; a column the user narrows by dragging keeps that width until its rows
// are read anew. Columns wider together than the grid are scrolled to sideways.
#include "plattform/steuerelemente/Delegat.h"
#include "plattform/steuerelemente/RecordsetModel.h"

#include <QSet>
#include <QTableView>
#include <utility>

class QKeyEvent;

namespace steuerelemente {

class Gitter : public QTableView {
    Q_OBJECT
public:
    explicit Gitter(QWidget* eltern = nullptr);

    RecordsetModel* modell() const { return modell_; }
    GitterDelegat* delegat() const { return delegat_; }

    // Bound mode: columns (none: one per field), then the recordset. Column properties apply to the view.
    void binden(const dao::Recordset& rs, std::vector<GitterSpalte> spalten = {});
    // Unbound mode with these columns (rows by modell()->AddItem).
    void ungebunden(std::vector<GitterSpalte> spalten);
    // Applies the columns' visible, width and position to the view (after aendereSpalte).
    void spaltenAnwenden();
    // The width a column needs to show its caption and the values of the rows on screen whole.
    int benoetigteBreite(int spalte) const;

    // --- current cell ---
    int aktuelleZeile() const;
    int aktuelleSpalte() const;
    // Moves the cursor; false when the row could not be left (its write was refused).
    bool gehe(int zeile, int spalte = -1);
    dao::Bookmark aktuellesBookmark() const { return modell_->bookmark(aktuelleZeile()); }

    // --- the changed row ---
    // Takes over the open editor and writes the changed row; false when refused or failed.
    bool Update();
    // Closes the open editor without taking it over and drops the row's changes.
    void CancelUpdate();
    // Takes over the text of the open editor; false when the column refused it (the editor stays).
    bool editorUebernehmen();
    // What the cursor leaving a row does; false keeps the cursor on the row.
    bool zeileVerlassen();

    // --- delete: the marked rows, else the current row ---
    bool zeilenLoeschen();

    // --- selection ---
    void setzeMehrfachauswahl(bool an);
    // The marked rows' bookmarks in the order they were marked.
    QList<dao::Bookmark> SelBookmarks() const;
    QList<int> markierteZeilen() const;

    // --- look ---
    void setzeZebra(bool an) { setAlternatingRowColors(an); }
    void setzeZeilenhoehe(int px);
    int zeilenhoehe() const;

    // Reports a key to the key handlers; true when a handler swallowed it (also for the editors).
    bool tasteMelden(QKeyEvent* e);
    void knopfMelden(int zeile, int spalte) { emit knopfGeklickt(zeile, spalte); }

signals:
    void zeileSpalteGewechselt(int alteZeile, int alteSpalte);   // RowColChange
    void kopfKlick(int spalte);                                  // HeadClick
    void spaltenbreiteGeaendert(int spalte, int alteBreite, int neueBreite);   // ColResize
    void zeilenhoeheGeaendert(int hoehe);                        // RowResize
    void tasteRunter(int& taste, Qt::KeyboardModifiers umschalt); // KeyDown (Qt::Key)
    void tastenDruck(int& zeichen);                              // KeyPress (character, 13 Enter, 27 Esc, 8 Backspace)
    void knopfGeklickt(int zeile, int spalte);                   // BtnClick

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hinweis) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& aktuell, const QModelIndex& vorher) override;
    void selectionChanged(const QItemSelection& ausgewaehlt, const QItemSelection& abgewaehlt) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void nachModellAenderung();
    // Widens the columns vonSpalte..bisSpalte (-1: to the last) that would cut a value of the rows
    // vonZeile..bisZeile shown on screen (all rows on screen when vonZeile is -1).
    void breitenAnpassen(int vonZeile = -1, int bisZeile = -1, int vonSpalte = 0, int bisSpalte = -1);
    int benoetigteBreite(int spalte, int vonZeile, int bisZeile) const;
    // The first and last row on screen (last -1 when there are none).
    std::pair<int, int> zeilenImBild() const;
    RecordsetModel* modell_;
    GitterDelegat* delegat_;
    QList<int> auswahlFolge_;
    bool zeilenhoeheSetzen_ = false;
    bool breitenAnpassen_ = false;    // a width change of the grid's own, not reported as ColResize
    bool kopfGezogen_ = false;        // the user drags a column's edge
    QSet<int> vonHand_;               // columns the user narrowed since the rows were read
    const QKeyEvent* gemeldet_ = nullptr;   // a key an editor reported before it reached the grid
};

} // namespace steuerelemente
