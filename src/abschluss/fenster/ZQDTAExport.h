#pragma once
// "Export nach ZQ-DTA/ZQ-SEPA für Windows": writes the payments of a payment list into the database of
// the banking program (abschluss/ZahlungsExport.h), and "Jahreswechsel", the year change dialog.
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Fensterbasis.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace data {
class Mandant;
}

namespace abschluss::fenster {

class ZQDatenBank;

class ZQDTAExport : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    ZQDTAExport(data::Mandant& m, const dao::Recordset& RecSet, QWidget* eltern = nullptr);

    void exportieren();
    void datenbankEinstellen();
    QLabel* datenbankStand() const { return stand_; }
    QLabel* status() const { return status_; }
    QSpinBox* absenderFeld() const { return absender_; }
    steuerelemente::DatumEingabe* faelligFeld() const { return faellig_; }
    // F4 in the due date: the date picker, on the field's date or, while it is empty, the pay month.
    void kalender();
    QLineEdit* textschluesselFeld() const { return textschluessel_; }
    QPushButton* exportKnopf() const { return export_; }
    QPushButton* datenbankKnopf() const { return datenbank_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }

protected:
    void done(int r) override;
    bool tasteVorschau(QKeyEvent* e) override;

private:
    void standZeigen();
    // The due date typed: none while the field holds no digit; false (after the date message) when
    // what it holds is no date.
    bool faelligLesen(QDate& d);
    data::Mandant& m_;
    dao::Recordset RecSet_;
    bool sepa_;
    QString programm_;
    QString pfad_;
    QLabel* stand_;
    QLabel* status_;
    QProgressBar* fortschritt_;
    QSpinBox* absender_;
    steuerelemente::DatumEingabe* faellig_;
    QLineEdit* textschluessel_;
    QPushButton* export_;
    QPushButton* datenbank_;
    QPushButton* abbruch_;
};

class JahresWechsel : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit JahresWechsel(data::Mandant& m, QWidget* eltern = nullptr);
    void schritt(int richtung);
    QLabel* jahr() const { return jahr_; }
    QPushButton* vorKnopf() const { return vor_; }
    QPushButton* zurueckKnopf() const { return zurueck_; }
    QPushButton* schliessenKnopf() const { return schliessen_; }

protected:
    void done(int r) override;

private:
    void anzeigen();
    data::Mandant& m_;
    QLabel* jahr_;
    QPushButton* vor_;
    QPushButton* zurueck_;
    QPushButton* schliessen_;
};

// Registers the year change window and the payment hand-over of the list window.
void ZQDTAExportRegistrieren();

} // namespace abschluss::fenster
