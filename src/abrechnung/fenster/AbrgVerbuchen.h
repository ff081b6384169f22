#pragma once
// "Abrechnung verbuchen": which runs (the current one or the marked ones) and which action (post, or
// recalculate and post). The dialog does no work; the pay-run window reads its two answers.
#include "plattform/steuerelemente/Fensterbasis.h"

class QRadioButton;

namespace abrechnung::fenster {

class AbrgVerbuchen : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit AbrgVerbuchen(QWidget* eltern = nullptr);

    // 0 cancelled, 1 only the current run, 2 the marked runs.
    int WelcheDaten() const { return daten_; }
    // 0 cancelled, 1 post, 2 recalculate and post.
    int WelcheAction() const { return aktion_; }

    void setzeNurAktuelleErlaubt(bool ja);
    void setzeNeuBerechnenErlaubt(bool ja);
    QRadioButton* option1(int i) const { return o1_[i]; }
    QRadioButton* option2(int i) const { return o2_[i]; }

protected:
    void escape() override;

private:
    QRadioButton* o1_[2]{};
    QRadioButton* o2_[2]{};
    int daten_ = 0;
    int aktion_ = 0;
};

} // namespace abrechnung::fenster
