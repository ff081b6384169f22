#pragma once
// "Abrechnungen prüfen": the plausibility check of the runs of a month, a quarter or the payroll
// year, with a result panel for each of its three checks. The check itself is AbrechnungenPruefen.
#include "plattform/steuerelemente/Fensterbasis.h"

class QComboBox;
class QPushButton;
class QScrollArea;

namespace data {
class Mandant;
}
namespace steuerelemente {
class BeschriftungsPanel;
}

namespace abrechnung::fenster {

class Prfg : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    Prfg(data::Mandant& m, QWidget* eltern = nullptr);
    ~Prfg() override;

    QComboBox* zeitraum() const { return combo_; }
    steuerelemente::BeschriftungsPanel* panel(int i) const { return panels_[i]; }
    QPushButton* pruefenKnopf() const { return pruefen_; }
    void pruefen();

protected:
    void done(int r) override;

private:
    data::Mandant& m_;
    QComboBox* combo_ = nullptr;
    steuerelemente::BeschriftungsPanel* panels_[4]{};
    QScrollArea* rollen_[3]{};
    QPushButton* pruefen_ = nullptr;
};

void PrfgRegistrieren();

} // namespace abrechnung::fenster
