#pragma once
// The item delegate of the grid: one editor per kind of column. A text column edits in a line with
// the column's maximum length; number, money and date columns in a line whose text the model reads
// the German way; a check box toggles by click or Space and is drawn centred; a drop-down column
// opens its list; a button cell shows a button at its right edge that reports a click.
// Enter leaves a cell like Tab, and a text the column refused stays in its editor for correcting.
#include <QPointer>
#include <QStyledItemDelegate>

namespace steuerelemente {

class Gitter;
class RecordsetModel;

class GitterDelegat : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GitterDelegat(Gitter* gitter);

    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modell, const QModelIndex& index) const override;
    void paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* ereignis, QAbstractItemModel* modell, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The editor open now (null when none).
    QWidget* offenerEditor() const { return offen_; }
    void editorVergessen(QWidget* editor)
    {
        if (offen_ == editor)
            offen_ = nullptr;
    }
    // Whether the last hand-over of an editor's text was refused by the column.
    bool abgelehnt() const { return abgelehnt_; }

    // The rectangle of the button in a button cell.
    static QRect knopfRechteck(const QRect& zelle);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    RecordsetModel* modell(const QModelIndex& index) const;
    Gitter* gitter_;
    mutable QPointer<QWidget> offen_;
    mutable bool abgelehnt_ = false;
    mutable bool uebernahmeLaeuft_ = false;
};

} // namespace steuerelemente
