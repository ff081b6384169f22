#pragma once
// The employees' data of the wage tax certificates, all employees in one grid:
//  Art 1 "Adressen bearbeiten": the name line (Name, Vorname) and the two municipality keys;
//  Art 2 "Konfessionsbelegung bearbeiten": the ELStAM denomination codes of employee and spouse,
//        first offered to be derived from the program's denominations, and written into the pay
//        runs of the year (or of a range of its months) on request.
// A changed row is written when the clerk leaves it, as in every bound grid of the program.
#include "elster/Konfessionskuerzel.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QFont>

class QPushButton;
class QSpinBox;

namespace data {
class Mandant;
}
namespace steuerelemente {
class DropDown;
class Gitter;
}

namespace elster::fenster {

class mElsterAdressen : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit mElsterAdressen(data::Mandant& m, QWidget* eltern = nullptr);
    // Font and kind (1 addresses, 2 denominations); builds the grid. Art 2 first asks whether to
    // derive the codes.
    void daten(const QFont& schrift, int art);

    int art() const { return art_; }
    steuerelemente::Gitter* gitter() const { return gitter_; }
    QPushButton* uebernehmenKnopf() const { return uebernehmen_; }
    QPushButton* schliessenKnopf() const { return schliessen_; }
    QSpinBox* vonMonat() const { return von_; }
    QSpinBox* bisMonat() const { return bis_; }

    // "In Abrechnungen übernehmen": after the question, the codes into the year's pay runs.
    void inAbrechnungenUebernehmen();

protected:
    void done(int r) override;

private:
    void laden();

    data::Mandant& m_;
    int art_ = 1;
    steuerelemente::Gitter* gitter_ = nullptr;
    steuerelemente::DropDown* listeAN_ = nullptr;
    steuerelemente::DropDown* listeEhe_ = nullptr;
    QWidget* monate_ = nullptr;
    QSpinBox* von_ = nullptr;
    QSpinBox* bis_ = nullptr;
    QPushButton* uebernehmen_ = nullptr;
    QPushButton* schliessen_ = nullptr;
};

} // namespace elster::fenster
