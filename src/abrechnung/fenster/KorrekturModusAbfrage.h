#pragma once
// "Korrektur-Modus": how a run of a closed month is corrected, as a change or as a deletion.
#include "plattform/steuerelemente/Fensterbasis.h"

class QRadioButton;

namespace abrechnung::fenster {

// The notice shown in the dialog (line breaks as carriage returns).
QString KorrekturHinweis();

class KorrekturModusAbfrage : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit KorrekturModusAbfrage(QWidget* eltern = nullptr);
    // 0 cancelled, 1 as change, 2 as deletion.
    int Einstellung() const { return einstellung_; }
    QRadioButton* alsLoeschung() const { return loeschung_; }

protected:
    void showEvent(QShowEvent* e) override;
    void escape() override;

private:
    QRadioButton* aenderung_ = nullptr;
    QRadioButton* loeschung_ = nullptr;
    int einstellung_ = 0;
};

} // namespace abrechnung::fenster
