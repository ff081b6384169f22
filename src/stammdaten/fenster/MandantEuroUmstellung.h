#pragma once
// The conversion dialog "Euro-Umstellung ab dem Jahr: ...": the user chooses the data to convert and
// starts the one-off conversion (stammdaten/EuroUmstellung.h), or closes the dialog without a change.
#include "plattform/steuerelemente/Fensterbasis.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace data {
class Mandant;
}

namespace stammdaten::fenster {

class MandantEuroUmstellung : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit MandantEuroUmstellung(data::Mandant& m, QWidget* eltern = nullptr);
    QGroupBox* rahmen() const { return rahmen_; }   // "Datenumwandlung für diese Daten:"
    QCheckBox* personendaten() const { return personen_; }
    QCheckBox* lohngruppen() const { return gruppen_; }
    QPushButton* durchfuehrenKnopf() const { return durchfuehren_; }
    QPushButton* schliessenKnopf() const { return schliessen_; }
    void durchfuehren();

private:
    data::Mandant& m_;
    QGroupBox* rahmen_;
    QCheckBox* personen_;
    QCheckBox* gruppen_;
    QPushButton* durchfuehren_;
    QPushButton* schliessen_;
};

} // namespace stammdaten::fenster
