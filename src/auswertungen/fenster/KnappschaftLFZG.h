#pragma once
// The dialog "Bundesknappschaft LFZG": the twelve monthly refunds of continued pay from the miners'
// fund for the payroll year, kept in the client setting "KnappschaftLFZG" with the year. "Speichern"
// (F9) writes them and closes; "Abbruch" (Esc) closes without writing.
#include "auswertungen/Beitragswerte.h"
#include "plattform/steuerelemente/Fensterbasis.h"

class QLabel;
class QPushButton;

namespace data {
class Mandant;
}
namespace steuerelemente {
class Gitter;
}

namespace auswertungen::fenster {

class KnappschaftLFZG : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit KnappschaftLFZG(data::Mandant& m, QWidget* eltern = nullptr);
    ~KnappschaftLFZG() override;

    steuerelemente::Gitter* gitter() const { return gitter_; }   // SSDBGrid1
    QLabel* titel() const { return titel_; }
    QPushButton* speichernKnopf() const { return speichern_; }   // Command1(1)
    QPushButton* abbruchKnopf() const { return abbruch_; }       // Command1(0)
    // Writes the twelve amounts and closes; a failed write keeps the dialog open.
    void speichern();

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool betragPruefen(int zeile, const QVariant& wert);
    data::Mandant& m_;
    int jahr_;
    std::array<Currency, 12> betraege_{};
    steuerelemente::Gitter* gitter_ = nullptr;
    QLabel* titel_ = nullptr;
    QPushButton* speichern_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    bool gefuellt_ = false;
};

} // namespace auswertungen::fenster
