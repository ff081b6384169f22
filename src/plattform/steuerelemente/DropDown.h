#pragma once
// DropDown: a list bound to a recordset that a grid column opens for choosing a value (the wage
// types of the wage-line grid). Its data field is the column whose value goes into the grid's cell
// ("Nr"); its own columns show what the user chooses by. The editor of such a column is an editable
// combo box over the list: typing completes by the first letters, Enter or a click takes the row.
#include "plattform/steuerelemente/RecordsetModel.h"

#include <QComboBox>

namespace steuerelemente {

class DropDown : public QObject {
    Q_OBJECT
public:
    explicit DropDown(QObject* eltern = nullptr);

    RecordsetModel* modell() const { return modell_; }
    // Binds the list; without columns one column per field.
    void binden(const dao::Recordset& rs, std::vector<GitterSpalte> spalten = {});
    // The field whose value the cell takes (DataField); empty: the first column.
    void setzeDatenFeld(const QString& feld) { datenFeld_ = feld; }
    QString datenFeld() const { return datenFeld_; }
    int wertSpalte() const;
    // The row whose value column holds the value, -1 when none does.
    int zeileVonWert(const basis::Wert& w) const;
    void setzeZebra(bool an) { zebra_ = an; }
    bool zebra() const { return zebra_; }
    void setzeListenBreite(int px) { listenBreite_ = px; }
    int listenBreite() const { return listenBreite_; }

    // The editor of a grid cell over this list.
    QComboBox* editorErzeugen(QWidget* eltern);

signals:
    // When the list is bound: the window shapes its columns (formats, widths, zebra).
    void spaltenInitialisieren();

private:
    RecordsetModel* modell_;
    QString datenFeld_;
    bool zebra_ = true;
    int listenBreite_ = 0;
};

} // namespace steuerelemente
