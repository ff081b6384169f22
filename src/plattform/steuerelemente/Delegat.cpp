/*
 * Edits, paints and handles the cells of the grid, using the GitterSpalte that RecordsetModel
 * holds for each column. createEditor picks an editor by column style and remembers it in offen_.
 * setModelData hands the text to the model and records in abgelehnt_ whether the model refused it.
 * eventFilter reads abgelehnt_ right after commitData to keep a refused editor open, and
 * uebernahmeLaeuft_ stops a focus change caused by a message during the hand-over from starting a
 * second one. Check-box and button cells have no editor: paint draws them, and editorEvent toggles
 * the box or reports the button click to the Gitter.
 */
#include "plattform/steuerelemente/Delegat.h"

#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace steuerelemente {

GitterDelegat::GitterDelegat(Gitter* gitter) : QStyledItemDelegate(gitter), gitter_(gitter) {}

RecordsetModel* GitterDelegat::modell(const QModelIndex& index) const
{
    // Gives null for an index of any other model, and the callers then fall back to the base
    // behaviour.
    return qobject_cast<RecordsetModel*>(const_cast<QAbstractItemModel*>(index.model()));
}

QRect GitterDelegat::knopfRechteck(const QRect& zelle)
{
    // The button is square, with a width equal to the cell height capped at 20 px; e.g. an 18 px
    // high cell whose right edge is at 199 gets a button from 182 to 199.
    const int b = std::min(zelle.height(), 20);
    return QRect(zelle.right() - b + 1, zelle.top(), b, zelle.height());
}

QWidget* GitterDelegat::createEditor(QWidget* eltern, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    RecordsetModel* m = modell(index);
    if (!m)
        return QStyledItemDelegate::createEditor(eltern, option, index);
    const GitterSpalte& s = m->spalte(index.column());
    // The refusal flag is reset for each new editor, so an earlier refusal cannot keep this one
    // open.
    abgelehnt_ = false;
    QWidget* editor = nullptr;
    if (s.stil == SpaltenStil::Kontrollkaestchen)
        return nullptr;   // toggled in place
    if (s.stil == SpaltenStil::DropDown && s.dropDown) {
        editor = s.dropDown->editorErzeugen(eltern);
    } else {
        auto* zeile = new QLineEdit(eltern);
        zeile->setFrame(false);
        const int max = m->maxLaengeVon(index.column());
        // A maximum of 0 or less leaves the line without a length limit.
        if (max > 0)
            zeile->setMaxLength(max);
        zeile->setAlignment(s.ausrichtung | Qt::AlignVCenter);
        editor = zeile;
    }
    // offen_ is a QPointer, so it turns null once the editor is destroyed.
    offen_ = editor;
    return editor;
}

void GitterDelegat::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        RecordsetModel* m = modell(index);
        const GitterSpalte& s = m->spalte(index.column());
        // The drop-down row is found from the stored value (WertRolle) rather than the shown text,
        // and then the display text is set as the edit text; -1 leaves no row chosen.
        const int zeile = s.dropDown ? s.dropDown->zeileVonWert(index.data(RecordsetModel::WertRolle)) : -1;
        box->setCurrentIndex(zeile);
        box->setEditText(text);
        return;
    }
    if (auto* zeile = qobject_cast<QLineEdit*>(editor)) {
        zeile->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GitterDelegat::setModelData(QWidget* editor, QAbstractItemModel* modell, const QModelIndex& index) const
{
    // The message of a refused text takes the focus from the editor; that must not hand it over again.
    if (uebernahmeLaeuft_)
        return;
    // The guard is set before setData so that a message shown during the hand-over cannot start
    // another one.
    uebernahmeLaeuft_ = true;
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor))
        text = box->currentText();
    else if (auto* zeile = qobject_cast<QLineEdit*>(editor))
        text = zeile->text();
    else {
        // Any other editor uses the base hand-over, and the guard is cleared again.
        QStyledItemDelegate::setModelData(editor, modell, index);
        uebernahmeLaeuft_ = false;
        return;
    }
    // The refusal is recorded so that eventFilter can keep the editor open for correcting.
    abgelehnt_ = !modell->setData(index, text, Qt::EditRole);
    uebernahmeLaeuft_ = false;
}

void GitterDelegat::paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    RecordsetModel* m = modell(index);
    if (!m) {
        QStyledItemDelegate::paint(maler, option, index);
        return;
    }
    const GitterSpalte& s = m->spalte(index.column());
    const QWidget* w = option.widget;
    QStyle* stil = w ? w->style() : QApplication::style();
    if (s.stil == SpaltenStil::Kontrollkaestchen) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The cell background is drawn without its own indicator and text, so only the centred box
        // below shows the state.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        stil->drawControl(QStyle::CE_ItemViewItem, &opt, maler, w);
        QStyleOptionButton kasten;
        const int b = stil->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
        const int h = stil->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, w);
        // The box is centred in the cell; e.g. a 13×13 indicator in a cell centred at (50,10) is
        // placed at (44,4).
        kasten.rect = QRect(option.rect.center().x() - b / 2, option.rect.center().y() - h / 2, b, h);
        kasten.state = QStyle::State_Enabled;
        kasten.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        // A cell the user may not check is drawn disabled.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            kasten.state &= ~QStyle::State_Enabled;
        stil->drawPrimitive(QStyle::PE_IndicatorCheckBox, &kasten, maler, w);
        return;
    }
    QStyledItemDelegate::paint(maler, option, index);
    // The button is drawn over the normally painted cell, at its right edge.
    if (s.stil == SpaltenStil::Knopf) {
        QStyleOptionButton knopf;
        knopf.rect = knopfRechteck(option.rect);
        knopf.text = QStringLiteral("…");
        knopf.state = QStyle::State_Enabled | QStyle::State_Raised;
        stil->drawControl(QStyle::CE_PushButton, &knopf, maler, w);
    }
}

bool GitterDelegat::editorEvent(QEvent* ereignis, QAbstractItemModel* modell, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    RecordsetModel* m = qobject_cast<RecordsetModel*>(modell);
    if (!m)
        return QStyledItemDelegate::editorEvent(ereignis, modell, option, index);
    const GitterSpalte& s = m->spalte(index.column());
    const auto typ = ereignis->type();
    if (s.stil == SpaltenStil::Knopf && typ == QEvent::MouseButtonRelease) {
        const auto* maus = static_cast<QMouseEvent*>(ereignis);
        // Only a left-button release inside the button rectangle counts; it is reported to the
        // grid and consumed.
        if (maus->button() == Qt::LeftButton && knopfRechteck(option.rect).contains(maus->position().toPoint())) {
            gitter_->knopfMelden(index.row(), index.column());
            return true;
        }
    }
    if (s.stil != SpaltenStil::Kontrollkaestchen)
        return QStyledItemDelegate::editorEvent(ereignis, modell, option, index);
    // Events on a box the user may not check are left alone.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    bool umschalten = false;
    if (typ == QEvent::MouseButtonRelease) {
        const auto* maus = static_cast<QMouseEvent*>(ereignis);
        umschalten = maus->button() == Qt::LeftButton && option.rect.contains(maus->position().toPoint());
    } else if (typ == QEvent::MouseButtonPress || typ == QEvent::MouseButtonDblClick) {
        // Left-button press and double-click are consumed, so only the release toggles the box.
        return static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton;
    } else if (typ == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ereignis)->key();
        umschalten = k == Qt::Key_Space || k == Qt::Key_Select;
    }
    if (!umschalten)
        return false;
    const bool an = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The toggle goes through setData with CheckStateRole, like any other change to the model.
    modell->setData(index, an ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}

bool GitterDelegat::eventFilter(QObject* objekt, QEvent* ereignis)
{
    auto* editor = qobject_cast<QWidget*>(objekt);
    if (!editor)
        return QStyledItemDelegate::eventFilter(objekt, ereignis);
    if (ereignis->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ereignis);
        // The grid gets the key first, and a key it claims goes no further.
        if (gitter_->tasteMelden(k))
            return true;
        if (auto* box = qobject_cast<QComboBox*>(editor); box && box->view()->isVisible())
            return QStyledItemDelegate::eventFilter(objekt, ereignis);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Enter moves on like Tab; a text the column refused stays for correcting.
            emit commitData(editor);
            if (abgelehnt_)
                return true;
            emit closeEditor(editor, k->key() == Qt::Key_Backtab ? QAbstractItemDelegate::EditPreviousItem
                                                                  : QAbstractItemDelegate::EditNextItem);
            return true;
        default:
            break;
        }
    } else if (ereignis->type() == QEvent::FocusOut) {
        // A message box or popup over the grid does not end the edit.
        const auto grund = static_cast<QFocusEvent*>(ereignis)->reason();
        // Losing focus to another window or a popup returns false without the base handling, so
        // the edit neither commits nor closes.
        if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
            return false;
        // Focus lost to a message during the hand-over is ignored, so setModelData is not entered
        // again.
        if (uebernahmeLaeuft_)
            return false;
    }
    return QStyledItemDelegate::eventFilter(objekt, ereignis);
}

} // namespace steuerelemente
