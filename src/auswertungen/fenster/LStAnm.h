#pragma once
// The work window "Lohnsteuer-Anmeldung": one of the 17 periods of the payroll year (a month, a
// quarter, the year) is summed by the core (LStAnmeldungBerechnen) and shown in the eight amount
// fields; in the periods of August 2022 the Energiepreispauschale panel takes the number of
// employees. "&Drucken" prints the approved form of the year (LStAnmeldungDrucken) or, with
// "Elster-Ausgabe", hands the Kennzahl figures to the window "Elster-Datenübergabe".
#include "auswertungen/LStAnmeldung.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace data {
class Mandant;
}
namespace elster::fenster {
class mElster;
}
namespace steuerelemente {
class GanzzahlEingabe;
class RealEingabe;
}

namespace auswertungen::fenster {

class LStAnm : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit LStAnm(data::Mandant& m, QWidget* eltern = nullptr);
    ~LStAnm() override;

    QLabel* ueberschrift() const { return ueberschrift_; }                 // Mh3dLabel1
    QWidget* energiepreisPanel() const { return energiepreis_; }           // C1Elastic1
    steuerelemente::GanzzahlEingabe* anzahlAN() const { return anzahl_; }  // TDBNumber1
    steuerelemente::RealEingabe* feld(int i) const { return felder_[static_cast<std::size_t>(i)]; }   // MhRealInput1(i)
    QLabel* beschriftung(int i) const { return labels_[static_cast<std::size_t>(i)]; }
    QComboBox* zeitraum() const { return zeitraum_; }                      // Combo1
    QCheckBox* berichtigt() const { return berichtigt_; }                  // Check1
    QCheckBox* elsterAusgabe() const { return elster_; }                   // Check2
    QPushButton* knopf(int i) const { return knoepfe_[static_cast<std::size_t>(i)]; }   // Commask(i)

    // 1..17: the chosen period (13..16 the quarters, 17 the year).
    int ZeitraumNr() const { return zeitraumNr_; }
    const LStAnmeldungSummen& summen() const { return summen_; }

    // How the hand-over window is shown (tests drive it); the default shows it modally.
    std::function<void(elster::fenster::mElster&)> elsterZeigen;

    // The period computation of the chosen list entry; `warnen` false leaves out the child benefit
    // warning (a recomputation after another window changed runs, not the clerk's choice).
    void berechnen(bool warnen = true);
    // "&Drucken": the print of the form or the hand-over to ELSTER.
    void drucken();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void escape() override;

private:
    void aufbauen();
    void anzahlGeaendert();
    void felderLeeren();
    void elsterUebergeben();
    void einstellungSchreiben();

    data::Mandant& m_;
    int zeitraumNr_ = 1;
    bool aktiviert_ = false;
    bool geschrieben_ = false;
    bool rechnet_ = false;
    LStAnmeldungSummen summen_;

    QLabel* ueberschrift_ = nullptr;
    QWidget* energiepreis_ = nullptr;
    steuerelemente::GanzzahlEingabe* anzahl_ = nullptr;
    std::array<steuerelemente::RealEingabe*, 8> felder_{};
    std::array<QLabel*, 8> labels_{};
    QGroupBox* optionen_ = nullptr;
    QComboBox* zeitraum_ = nullptr;
    QCheckBox* berichtigt_ = nullptr;
    QCheckBox* elster_ = nullptr;
    std::array<QPushButton*, 2> knoepfe_{};
};

void LStAnmRegistrieren();

} // namespace auswertungen::fenster
