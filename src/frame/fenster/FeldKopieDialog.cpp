/*
 * Shows the rows of a query built by FeldWerteAbfrage for a control's DataField in a one-column
 * grid, and sends the chosen row's text as typed input through TextSenden. FeldWerteListe drives
 * it: it builds the query, creates the modal dialog over the control's window, fills it with
 * werteZeigen and runs exec. The dialog is shown only when that fill succeeds. Enter (caught in
 * tasteVorschau) and a double-click both end in uebernehmen, which sends the text and then
 * accepts.
 */
#include "frame/fenster/FeldKopieDialog.h"

#include "frame/FeldWerte.h"
#include "frame/fenster/TastenSenden.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace frame {

F6Kopie::F6Kopie(QWidget* eltern) : Fensterbasis(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F6Kopie"));
    setWindowTitle(QStringLiteral("Feldinhalt kopieren"));
    setModal(true);
    setzePlatzSpeichern(false);   // centred over its owner each time
    gitter_ = new steuerelemente::Gitter(this);
    gitter_->modell()->setzeErlaubt(false, false, false);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gitter_);
    resize(241, 161);   // 3620 x 2410 twips
    connect(gitter_, &QAbstractItemView::doubleClicked, this, [this] { uebernehmen(); });
    // Centres the dialog on the owner's top-level window by moving its own rectangle's centre onto
    // that window's centre.
    if (eltern)
        move(eltern->window()->geometry().center() - rect().center());
}

bool F6Kopie::werteZeigen(dao::Database& db, const QString& sql)
{
    try {
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
        std::vector<steuerelemente::GitterSpalte> spalten(1);
        // The single column takes its name, caption and bound field from the query's first field,
        // so that first field is what is shown and copied.
        spalten[0].name = spalten[0].caption = spalten[0].feld = rs.Fields(0).Name();
        spalten[0].ausrichtung = Qt::AlignLeft;
        gitter_->binden(rs, spalten);
    } catch (const basis::Fehler&) {
        return false;
    }
    // Runs only after a successful bind. It puts the current cell on row 0, column 0, so Enter at
    // once takes the first value.
    gitter_->gehe(0, 0);
    return true;
}

void F6Kopie::resizeEvent(QResizeEvent* e)
{
    Fensterbasis::resizeEvent(e);
    // On every resize the column keeps 90 % of the visible width; e.g. a 230 px viewport gives a
    // 207 px column.
    gitter_->setColumnWidth(0, static_cast<int>(gitter_->viewport()->width() * 0.9));
}

void F6Kopie::uebernehmen()
{
    const int z = gitter_->aktuelleZeile();
    // With no current row (-1) nothing is sent, but the dialog still closes.
    if (z >= 0)
        TextSenden(gitter_->modell()->anzeigeText(z, 0));
    accept();
}

bool F6Kopie::tasteVorschau(QKeyEvent* e)
{
    // Enter is taken here before the grid sees it, so it copies the value instead of moving to
    // another row. Other keys go to the base handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        uebernehmen();
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void FeldWerteListe(QWidget* steuerelement, const dao::Recordset& rs, dao::Database& db)
{
    if (!steuerelement)
        return;
    const QString feld = steuerelement->property("DataField").toString();
    const std::optional<QString> sql = FeldWerteAbfrage(rs, feld);
    // When FeldWerteAbfrage gives no query for this field, no dialog appears.
    if (!sql)
        return;
    F6Kopie dialog(steuerelement->window());
    // A query that cannot be opened ends here quietly, without showing the dialog.
    if (!dialog.werteZeigen(db, *sql))
        return;
    dialog.exec();
}

} // namespace frame
