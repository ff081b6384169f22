#pragma once
// The report choice window "Druckausgabe": the report files of a kind, the output target, copies
// and report date, the buttons for print, change and new report, Del to delete a report and
// Ctrl+Del to reset its printer assignment.
#include "druck/ReportWahl.h"
#include "plattform/steuerelemente/Fensterbasis.h"

class QDateEdit;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace druck::fenster {

class DruckLLDialog : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit DruckLLDialog(DruckLL& wahl, QWidget* eltern = nullptr);

    QListWidget* liste() const { return liste_; }
    QRadioButton* art(int i) const { return art_[i]; }
    QRadioButton* reportTyp(int i) const { return typ_[i]; }
    QPushButton* knopf(int i) const { return knopf_[i]; }
    QSpinBox* kopien() const { return kopien_; }
    QDateEdit* datum() const { return datum_; }

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void gedrueckt(int knopf);
    void knoepfeFreigeben();
    DruckLL& wahl_;
    QListWidget* liste_;
    QRadioButton* art_[3];
    QRadioButton* typ_[3];
    QPushButton* knopf_[4];
    QSpinBox* kopien_;
    QDateEdit* datum_;
    QGroupBox* typRahmen_;
};

// Installs the window as the report choice and the PDF viewer as the preview of the report job.
void DruckRegistrieren();

} // namespace druck::fenster
