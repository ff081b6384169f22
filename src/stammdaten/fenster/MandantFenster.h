#pragma once
// The client window "Mandanten bearbeiten": the one row of `Mandanten` in bound fields, stored
// whenever the window needs the stored row (before its commands and when it closes); the federal
// state with its statutory values, the bank and levy-fund choice, the general average target hours
// of the payroll year, the euro conversion and the new-bank command. Closing takes the client's
// values from the stored row into the open client, the year constants and the status bar.
#include "plattform/steuerelemente/Fensterbasis.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace data {
class Mandant;
}
namespace steuerelemente {
class Datensteuerung;
class GanzzahlEingabe;
class Gitter;
class MemoEingabe;
class Reiter;
class SchluesselLeiste;
class TextEingabe;
} // namespace steuerelemente

namespace stammdaten::fenster {

class BankAuswahl;

class MandantFenster : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit MandantFenster(data::Mandant& m, QWidget* eltern = nullptr);
    ~MandantFenster() override;

    // --- controls ---
    steuerelemente::Datensteuerung* daten() const { return daten1_; }               // Data1
    // A bound control by its field ("Suchname", "Adresse 1", ...).
    QWidget* feld(const QString& datenfeld) const;
    steuerelemente::GanzzahlEingabe* startjahr() const { return startjahr_; }       // MhIntInput1(1)
    BankAuswahl* bank() const { return bank_; }                                     // BankNr
    BankAuswahl* kasse() const { return kasse_; }                                   // SSDBCombo1
    QComboBox* bundesland() const { return land_; }                                 // Combo3
    QLabel* bundeslandNr() const { return landNr_; }                                // Label2
    steuerelemente::Gitter* landeswerte() const { return landeswerte_; }           // SSDBGrid2
    steuerelemente::Gitter* durchschnitt() const { return durchschnitt_; }          // SSDBGrid1
    QPushButton* euroKnopf() const { return euro_; }                                // Commask(0)
    QPushButton* neueBankKnopf() const { return neueBank_; }                        // Commask(1)
    steuerelemente::SchluesselLeiste* werkzeugleiste() const { return leiste_; }   // Toolbar1
    steuerelemente::Reiter* reiter() const { return reiter_; }                      // VSIndexTab1
    bool fensterBereit() const { return fensterBereit_; }

    // --- commands ---
    void befehl(const QString& schluessel);   // "Drucken", "Lohnkonto", "Schließen"
    // Stores the pending changes (averages grid row first); false when the row could not be stored
    // (the failure was shown).
    bool speichern();
    void euroUmstellung();
    void neueBankAnlegen();
    // Form_Activate: from the second activation on the choices are read again and the euro button
    // follows the client's euro date and payroll year.
    void aktivieren();
    // Fills the statutory values grid for the state chosen in the list.
    void LandeswerteAnzeigen();

    // Dialogs and windows the commands open; the frame's are used when these are unset.
    std::function<long()> neueBankOeffnen;          // the new-bank dialog; its result number
    std::function<void()> euroDialogOeffnen;        // the conversion dialog
    std::function<void()> lohnkontoOeffnen;         // the firm's payroll account window
    std::function<void(bool uebernahme)> rechnerOeffnen;

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void bundeslandAusNummer();
    void bundeslandGewaehlt(int index);
    void durchschnittFuellen();
    void spaltenbreitenSetzen();
    void euroStandZeigen(bool knopfSetzen);
    void hilfe(const QString& text) const;
    QString kassenSql() const;

    data::Mandant& m_;
    steuerelemente::Datensteuerung* daten1_ = nullptr;
    steuerelemente::GanzzahlEingabe* startjahr_ = nullptr;
    BankAuswahl* bank_ = nullptr;
    BankAuswahl* kasse_ = nullptr;
    QComboBox* land_ = nullptr;
    QLabel* landNr_ = nullptr;
    steuerelemente::Gitter* landeswerte_ = nullptr;
    steuerelemente::Gitter* durchschnitt_ = nullptr;
    QPushButton* euro_ = nullptr;
    QPushButton* neueBank_ = nullptr;
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
    steuerelemente::Reiter* reiter_ = nullptr;
    int durchschnittJahr_ = 0;
    bool fensterBereit_ = false;
    bool geschlossen_ = false;
};

// Registers the window with the window factory ("Mandant").
void MandantRegistrieren();

} // namespace stammdaten::fenster
