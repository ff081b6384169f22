#pragma once
// The work window "Krankenkassen-Abrechnung": the monthly contribution statement of each health
// insurance fund, or of the miners' fund for the Minijob central office. Month and fund are chosen
// in two lists; the sums of every fund of the month come from the core (BeitragswerteBerechnen),
// and "&Drucken" prints the statement or the breakdown through the core's print.
#include "auswertungen/Beitragswerte.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace data {
class Mandant;
}
namespace steuerelemente {
class RealEingabe;
}

namespace auswertungen::fenster {

class KnappschaftLFZG;

class KKAbrg : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit KKAbrg(data::Mandant& m, QWidget* eltern = nullptr);
    ~KKAbrg() override;

    // The fund to preselect; takes effect at the first activation (or the next refill of the list).
    void setzeKKAktNr(long nr) { kkAktNr_ = nr; }
    long KKAktNr() const { return kkAktNr_; }
    int AuswahlMonat() const { return auswahlMonat_; }

    QLabel* ueberschrift() const { return ueberschrift_; }                // Mh3dLabel1
    steuerelemente::RealEingabe* zeile(int i) const { return felder_[static_cast<std::size_t>(i)]; }   // MhRealInput1(i)
    QLabel* beschriftung(int i) const { return labels_[static_cast<std::size_t>(i)]; }
    QComboBox* kassen() const { return kassen_; }                         // Combo2
    QComboBox* monate() const { return monate_; }                         // Combo1
    QCheckBox* korrektur() const { return korrektur_; }                   // Check1
    QCheckBox* knappschaft() const { return knappschaft_; }               // Bundesknappschaft
    QRadioButton* option(int i) const { return optionen_[static_cast<std::size_t>(i)]; }   // Option1(i)
    QPushButton* knopf(int i) const { return knoepfe_[static_cast<std::size_t>(i)]; }     // Commask(i)
    const Beitragsergebnis& werte() const { return werte_; }
    const std::array<QString, Zeilenzahl>& zeilentexte() const { return zeilentexte_; }

    // How the LFZG dialog is shown (tests script it); the default shows it modally.
    std::function<void(KnappschaftLFZG&)> lfzgZeigen;

    // The steps of the window, in the order a month change runs them.
    void KassenErmitteln();
    void KasseAuswaehlen();
    void BeitragswerteBerechnen();
    void BeitragsAnzeigeFuellen();
    void drucken();

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void aufbauen();
    void monatGewaehlt(int index);
    void monatLesen();
    void kasseGewaehlt(int index);
    void knappschaftGeklickt();
    void lfzgBearbeiten();
    void druckenFreigeben();
    void einstellungenSchreiben();
    void hilfeBeiFokus(QWidget* w, const QString& text);

    data::Mandant& m_;
    long kkAktNr_ = 0;
    int auswahlMonat_ = 1;
    bool listenBereit_ = false;
    bool aktiviert_ = false;
    bool geschrieben_ = false;
    std::array<QString, Zeilenzahl> zeilentexte_;
    Anzeige anzeige_;
    Beitragsergebnis werte_;

    QLabel* ueberschrift_ = nullptr;
    std::array<steuerelemente::RealEingabe*, Zeilenzahl> felder_{};
    std::array<QLabel*, Zeilenzahl> labels_{};
    QComboBox* kassen_ = nullptr;
    QComboBox* monate_ = nullptr;
    QCheckBox* korrektur_ = nullptr;
    QCheckBox* knappschaft_ = nullptr;
    std::array<QRadioButton*, 6> optionen_{};
    std::array<QPushButton*, 3> knoepfe_{};
};

void KKAbrgRegistrieren();

} // namespace auswertungen::fenster
