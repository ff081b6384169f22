#pragma once
// The window "Monatsabschluß / Buchungsliste": the booking list of a month of the payroll year with
// its totals and status, printed, exported as a text file, handed to ZQ-Buch or closed. The dialog
// "Export nach ZQ-Buch für Windows" asks for the document details of a hand-over. All computing,
// writing and closing is done by the core (abschluss/); the window shows it and passes the choices.
#include "abschluss/BuchExport.h"
#include "abschluss/Buchungsliste.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QAbstractTableModel>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace data {
class Mandant;
}
namespace frame {
class ExportDialog;
}

namespace abschluss::fenster {

// The rows of a booking list for a grid: the amounts shown as "Standard" (1.234,50), a cost centre of
// 0 shown blank.
class BuchungslisteModell : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setzen(const Buchungsliste& l);
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : static_cast<int>(l_.zeilen.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& i, int rolle) const override;
    QVariant headerData(int s, Qt::Orientation o, int rolle) const override;

private:
    Buchungsliste l_;
};

class ZQBuExport : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    ZQBuExport(const BuchExportAngaben& vorgabe, const QString& gespeicherterPfad, QWidget* eltern = nullptr);
    // The entries and 1 when "Buchung exportieren und Monat abschließen" was pressed, else 0.
    int rueckwerte(BuchExportAngaben& a) const;

    QDateEdit* datumFeld() const { return datum_; }
    QLineEdit* belegNrFeld() const { return belegNr_; }
    QLineEdit* identNrFeld() const { return identNr_; }
    steuerelemente::GanzzahlEingabe* stapelFeld() const { return stapel_; }
    QLabel* hinweis() const { return hinweis_; }
    QPushButton* exportKnopf() const { return export_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }

private:
    QDateEdit* datum_;
    QLineEdit* belegNr_;
    QLineEdit* identNr_;
    steuerelemente::GanzzahlEingabe* stapel_;
    QLabel* hinweis_;
    QPushButton* export_;
    QPushButton* abbruch_;
    bool gedrueckt_ = false;
};

class MonAbschluss : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit MonAbschluss(data::Mandant& m, QWidget* eltern = nullptr);

    // How the modal dialogs are shown; tests replace it to fill and close them. Returns the result.
    using DialogZeigen = std::function<int(QDialog&)>;
    static void setzeDialogZeigen(DialogZeigen f);

    int AbschlussMonat() const { return monat_; }
    const Buchungsliste& liste() const { return liste_; }
    void monatWaehlen(int index);
    void drucken();
    void exportieren();
    void abschliessen();

    QLabel* titel() const { return titel_; }
    QComboBox* monatsAuswahl() const { return monate_; }
    QTableView* gitter() const { return gitter_; }
    QLineEdit* sollFeld() const { return soll_; }
    QLineEdit* habenFeld() const { return haben_; }
    QLabel* status() const { return status_; }
    QRadioButton* alsDatei() const { return alsDatei_; }
    QRadioButton* zuBuch() const { return zuBuch_; }
    QRadioButton* alsSperre() const { return alsSperre_; }
    QRadioButton* komplett() const { return komplett_; }
    QPushButton* druckKnopf() const { return drucken_; }
    QPushButton* exportKnopf() const { return export_; }
    QPushButton* abschlussKnopf() const { return abschluss_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void textExport();
    void buchExport();
    void spaltenBreiten();

    data::Mandant& m_;
    int monat_ = 1;
    Buchungsliste liste_;
    BuchungslisteModell* modell_;
    QLabel* titel_;
    QComboBox* monate_;
    QTableView* gitter_;
    QLineEdit* soll_;
    QLineEdit* haben_;
    QLabel* status_;
    QRadioButton* alsDatei_;
    QRadioButton* zuBuch_;
    QRadioButton* alsSperre_;
    QRadioButton* komplett_;
    QPushButton* drucken_;
    QPushButton* export_;
    QPushButton* abschluss_;
    QPushButton* abbruch_;
};

void MonAbschlussRegistrieren();

} // namespace abschluss::fenster
