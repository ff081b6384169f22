#pragma once
// "Allgemeine Einstellungen": the option switches, the area passwords of the open client and the
// record counts of its tables.
#include "plattform/steuerelemente/Fensterbasis.h"

#include <array>

class QCheckBox;
class QTableWidget;
class QTabWidget;

namespace data {
class Mandant;
}

namespace frame {

class HauptFenster;

inline constexpr int HilfeOptionen = 120;

class OptionenDialog : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    OptionenDialog(data::Mandant& m, HauptFenster& haupt);

    QCheckBox* kaestchen(int n) const { return kaestchen_[static_cast<std::size_t>(n)]; }
    QTableWidget* passwoerter() const { return passwoerter_; }
    QTableWidget* status() const { return status_; }
    // Types a new password into the cell of an area, as the user would.
    void passwortEingeben(int bereich, const QString& text);

public slots:
    void ok();
    void leisteAnpassen();
    void reportGrundwerte();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    data::Mandant& m_;
    HauptFenster& haupt_;
    QTabWidget* reiter_;
    std::array<QCheckBox*, 17> kaestchen_{};
    QTableWidget* passwoerter_;
    QTableWidget* status_;
};

} // namespace frame
