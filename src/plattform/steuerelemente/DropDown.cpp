/*
 * Holds one RecordsetModel, created with the list and shared by every editor it makes, and passes
 * the model's spaltenInitialisieren signal on as its own. binden has to come before
 * editorErzeugen, because the editor reads the model's columns, visibility and widths when it is
 * built. wertSpalte turns the data field into a column index, and both zeileVonWert and the
 * combo's model column use that index.
 */
#include "plattform/steuerelemente/DropDown.h"

#include <QCompleter>
#include <QHeaderView>
#include <QTableView>

namespace steuerelemente {

DropDown::DropDown(QObject* eltern) : QObject(eltern), modell_(new RecordsetModel(this))
{
    modell_->setzeErlaubt(false, false, false);
    connect(modell_, &RecordsetModel::spaltenInitialisieren, this, &DropDown::spaltenInitialisieren);
}

void DropDown::binden(const dao::Recordset& rs, std::vector<GitterSpalte> spalten)
{
    // An empty vector leaves the columns set earlier in place, so a rebind that uses the default
    // argument keeps them.
    if (!spalten.empty())
        modell_->setzeSpalten(std::move(spalten));
    modell_->binden(rs);
}

int DropDown::wertSpalte() const
{
    if (datenFeld_.isEmpty())
        return modell_->columnCount() > 0 ? 0 : -1;
    return modell_->spalteNachName(datenFeld_);
}

int DropDown::zeileVonWert(const basis::Wert& w) const
{
    const int sp = wertSpalte();
    if (sp < 0 || w.isNull())
        return -1;
    const dao::Typ typ = modell_->typVon(sp);
    // The value is turned into text the way its column shows it, then compared with each row's
    // input text ignoring case. The first matching row wins, so 12 finds the row whose text is
    // "12".
    const QString text = RecordsetModel::anzeigeVon(w, typ, QString());
    for (int z = 0; z < modell_->zeilenAnzahl(); ++z)
        if (modell_->eingabeText(z, sp).compare(text, Qt::CaseInsensitive) == 0)
            return z;
    return -1;
}

QComboBox* DropDown::editorErzeugen(QWidget* eltern)
{
    auto* box = new QComboBox(eltern);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFrame(false);
    auto* liste = new QTableView(box);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->verticalHeader()->hide();
    liste->horizontalHeader()->setStretchLastSection(true);
    liste->setAlternatingRowColors(zebra_);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    box->setModel(modell_);
    box->setView(liste);
    const int sp = wertSpalte();
    // With no column, the box still points at column 0 instead of an invalid one.
    box->setModelColumn(sp < 0 ? 0 : sp);
    // Sums the widths of the visible columns only. For example, visible columns of 60 and 120 give
    // a minimum of 204 unless listenBreite_ sets a width of its own.
    int breite = 0;
    for (int i = 0; i < modell_->columnCount(); ++i) {
        const GitterSpalte& s = modell_->spalte(i);
        liste->setColumnHidden(i, !s.sichtbar);
        if (s.breite > 0)
            liste->setColumnWidth(i, s.breite);
        if (s.sichtbar)
            breite += liste->columnWidth(i);
    }
    liste->setMinimumWidth(listenBreite_ > 0 ? listenBreite_ : breite + 24);
    // The first letters choose, in any case, as the list is searched by the user.
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return box;
}

} // namespace steuerelemente
