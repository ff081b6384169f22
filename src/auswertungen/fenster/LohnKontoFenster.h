#pragma once
// "Lohnkonto": the payroll account of one employee or of the firm for a year, with the column
// groups, the hiding of empty columns, the correction of the carried-forward row, the print and the
// chart of marked values. The values come from auswertungen/LohnKonto; the window shows them.
#include "auswertungen/LohnKonto.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;

namespace data {
class Mandant;
}
namespace steuerelemente {
class DropDown;
class GanzzahlEingabe;
class SchluesselLeiste;
} // namespace steuerelemente

namespace auswertungen::fenster {

class Grafik1;

// The grid's rows and value columns over the account; the row labels are the vertical header, so
// they stay in view when the grid scrolls sideways.
class LohnKontoModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LohnKontoModell(const LohnKontoTabelle& t, QObject* eltern = nullptr) : QAbstractTableModel(eltern), t_(t) {}
    int rowCount(const QModelIndex& eltern = {}) const override { return eltern.isValid() ? 0 : LohnKontoZeilen; }
    int columnCount(const QModelIndex& eltern = {}) const override { return eltern.isValid() ? 0 : t_.spaltenAnzahl(); }
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;

    void setzeKorrektur(bool an);
    void neuAufgebaut();
    // The font of the grid: the sums row and its label are drawn in it, bold.
    void setzeSchrift(const QFont& schrift);
    // Takes a changed cell of the carried-forward row: true when it was written.
    std::function<bool(int spalte, const QString& text)> vortragUebernehmen;

private:
    const LohnKontoTabelle& t_;
    bool korrektur_ = false;
    QFont fett_;
    std::map<int, QString> vortrag_;   // cells taken during the correction, shown until the rebuild
};

// The grid: an editor of the carried-forward row can be taken over or dropped by the window.
class LohnKontoGitter : public QTableView {
    Q_OBJECT
public:
    explicit LohnKontoGitter(QWidget* eltern = nullptr);
    using QTableView::edit;
    // The editor of the cell being changed; nullptr when none is open.
    QWidget* offenerEditor() const;
    void editorUebernehmen();
    void editorVerwerfen();

signals:
    void zelleGewechselt(int zeile, int spalte);

protected:
    void currentChanged(const QModelIndex& aktuell, const QModelIndex& vorher) override;

private:
    class Delegat;
    Delegat* delegat_;
};

class LohnKonto : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    // personalNummer -1 opens the firm account.
    LohnKonto(data::Mandant& m, long personalNummer, QWidget* eltern = nullptr);
    ~LohnKonto() override;

    // The number the window shows (-1 for the firm) and whether it is an employee account.
    long personalNummer() const { return personalNummer_; }
    bool einzelkonto() const { return einzelkonto_; }
    bool korrekturAktiv() const { return korrekturAktiv_; }
    const LohnKontoTabelle& tabelle() const { return tabelle_; }
    // The grid's text: column 0 the row label, columns 1 to n the value columns.
    QString zelltext(int zeile, int spalte) const;
    // Captions of the visible columns, "Monat" first.
    QStringList sichtbareSpalten() const;

    LohnKontoGitter* gitter() const { return gitter_; }
    QComboBox* personalFeld() const { return personal_; }
    steuerelemente::GanzzahlEingabe* jahrFeld() const { return jahr_; }
    QComboBox* gruppenListe() const { return gruppe_; }
    QCheckBox* leerKasten() const { return leer_; }
    QLabel* kopfName() const { return name_; }
    QLabel* kopfSvNr() const { return svnr_; }
    steuerelemente::SchluesselLeiste* leiste() const { return leiste_; }

    // The toolbar command of a key ("Ändern", "Suchen", "Drucken", "Grafik", "Schließen").
    void befehl(const QString& schluessel);
    // Builds the grid for the current employee, year, group and box.
    void LohnKontoWerteErmitteln();
    // Ends the correction mode: the pending cell is taken, the grid is built again.
    void LohnKontoToolbar();
    void LohnKontoKopf();
    // The chart of the marked values; nullptr (after the message) when nothing is marked.
    Grafik1* grafikErzeugen();

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void hilfe(const QString& text) const;
    void gruppeGewaehlt(int index);
    void kastenGeaendert(bool an);
    void auswahlGeaendert();
    void ansichtAnwenden();
    void korrekturEinschalten();
    void felderFreigeben(bool an);
    void leisteFuerKorrektur(bool an);
    bool vortragUebernehmen(int spalte, const QString& text);
    void suchen();
    void drucken();
    int jahr() const;
    void datenlisteOeffnen();
    void schriftUebernehmen();

    data::Mandant& m_;
    long personalNummer_ = -1;
    bool einzelkonto_ = false;
    bool aktiviert_ = false;
    bool korrekturAktiv_ = false;
    bool geschlossen_ = false;
    bool spaltenEingerichtet_ = false;
    QString letzterPersonalWert_;
    LohnKontoTabelle tabelle_;
    LohnKontoModell* modell_ = nullptr;
    LohnKontoGitter* gitter_ = nullptr;
    steuerelemente::DropDown* liste_ = nullptr;
    dao::Recordset data1_;
    QComboBox* personal_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* svnr_ = nullptr;
    steuerelemente::GanzzahlEingabe* jahr_ = nullptr;
    QComboBox* gruppe_ = nullptr;
    QCheckBox* leer_ = nullptr;
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
};

void LohnKontoRegistrieren();

} // namespace auswertungen::fenster
