#pragma once
// "mELStAMDirektEingabe": every row of the table ELStAM in a grid, every field changeable, rows added
// and deleted. Offline it is the only source of the confirmed rows (31 to 35) that the pay run and the
// certificates read, so a row is written only when the core's checks of the direct entry pass
// (ELStAMDirektPruefen); status and denominations are chosen from their tables as "code;text".
#include <QDialog>

namespace data {
class Mandant;
}
namespace steuerelemente {
class DropDown;
class Gitter;
}

namespace elster::fenster {

class ELStAMDirektEingabe : public QDialog {
public:
    explicit ELStAMDirektEingabe(data::Mandant& m, QWidget* eltern = nullptr);
    ~ELStAMDirektEingabe() override;
    steuerelemente::Gitter* gitter() const { return gitter_; }

    // Closing writes the pending row first; a refused row keeps the window open for correcting.
    void reject() override;

private:
    struct Daten;
    void spaltenEinrichten();
    void vorUpdate(bool& abbrechen);

    data::Mandant& m_;
    Daten* d_;
    steuerelemente::Gitter* gitter_ = nullptr;
    steuerelemente::DropDown* status_ = nullptr;
    steuerelemente::DropDown* konfession_ = nullptr;
};

} // namespace elster::fenster
