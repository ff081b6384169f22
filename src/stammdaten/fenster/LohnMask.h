#pragma once
// The wage-type window "Lohnarten": the search list of the wage types beside the wage type's fields
// on three tabs, the special-treatment codes with the tax treatment and kind they set, and the
// formula input aid that inserts the pay run's placeholders into the formula. The commands run the
// cores of stammdaten/Lohnart.h, Sonderbehandlung.h and FormelEingabehilfe.h.
#include "stammdaten/fenster/Stammdatenfenster.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace steuerelemente {
class CodeCombo;
class GanzzahlEingabe;
class Optionsgruppe;
} // namespace steuerelemente

namespace stammdaten::fenster {

class LohnMask : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit LohnMask(data::Mandant& m, QWidget* eltern = nullptr);
    ~LohnMask() override;

    QTabWidget* reiter() const { return reiter_; }
    QWidget* eingabe(const QString& datenfeld) const;
    steuerelemente::Optionsgruppe* art() const { return art_; }                      // SSDBOptSet1(0)
    steuerelemente::Optionsgruppe* zeitraum() const { return zeitraum_; }            // SSDBOptSet1(1)
    steuerelemente::Optionsgruppe* lohnsteuer() const { return lohnsteuer_; }        // SSDBOptSet1(2)
    steuerelemente::CodeCombo* sonderbehandlung() const { return sonder_; }          // SSDBCombo1(1)
    QPlainTextEdit* formel() const { return formel_; }                               // Text1(3)
    QComboBox* hilfeQuelle() const { return quelle_; }                               // SSDBCombo1(2)
    QComboBox* hilfeFeld() const { return feldListe_; }                              // SSDBCombo1(3)
    steuerelemente::GanzzahlEingabe* hilfeMonate() const { return monate_; }         // MhIntInput1(1)
    QPushButton* einsetzenKnopf() const { return einsetzen_; }                       // Command1

    // A special-treatment code chosen from the list: the code's tax treatment and kind are set.
    void sonderbehandlungGewaehlt(int code);
    // The input aid: a source chosen, a field chosen, and "Einsetzen".
    void hilfeQuelleGewaehlt(int zeile);
    void hilfeFeldGewaehlt();
    void einsetzenKlick();

protected:
    long datensatzAnlegen() override;
    bool datensatzSpeichern() override;
    bool datensatzLoeschen() override;
    void weitererBefehl(const QString& schluessel) override;
    void modusAusnahmen(bool anzeigen) override;

private:
    void formularAufbauen();
    void hilfeZuruecksetzen(bool anzeigen);
    void hilfeFreigeben();

    QTabWidget* reiter_ = nullptr;
    steuerelemente::Optionsgruppe* art_ = nullptr;
    steuerelemente::Optionsgruppe* zeitraum_ = nullptr;
    steuerelemente::Optionsgruppe* lohnsteuer_ = nullptr;
    steuerelemente::CodeCombo* sonder_ = nullptr;
    QPlainTextEdit* formel_ = nullptr;
    QComboBox* quelle_ = nullptr;
    QComboBox* feldListe_ = nullptr;
    steuerelemente::GanzzahlEingabe* monate_ = nullptr;
    QPushButton* einsetzen_ = nullptr;
    int formelSelStart_ = 0;     // the formula's selection, kept while the aid has the focus
    int formelSelLaenge_ = 0;
};

void LohnMaskRegistrieren();

} // namespace stammdaten::fenster
