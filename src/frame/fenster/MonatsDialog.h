#pragma once
// "Abrechnungsmonat einstellen": the current month of the payroll year and the month locks.
#include "plattform/steuerelemente/Fensterbasis.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

namespace data {
class Mandant;
}

namespace frame {

class MonatsDialog : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    // monatsnr: the month to preselect (outside 1..12 selects none).
    MonatsDialog(data::Mandant& m, int monatsnr, QWidget* eltern = nullptr);
    // After OK the chosen month (0 when none is selected), after Abbruch 0.
    int NeuerMonat() const { return neuerMonat_; }

    QComboBox* liste() const { return liste_; }
    QCheckBox* kaestchen(int monat) const { return kaestchen_[static_cast<std::size_t>(monat - 1)]; }
    QLabel* jahr() const { return jahr_; }

public slots:
    void ok();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    data::Mandant& m_;
    QComboBox* liste_;
    QLabel* jahr_;
    std::array<QCheckBox*, 12> kaestchen_{};
    int neuerMonat_ = 0;
};

inline constexpr int HilfeMonat = 130;

// Shows the dialog modally and returns NeuerMonat.
int MonatWaehlen(data::Mandant& m, int monatsnr, QWidget* eltern);

} // namespace frame
