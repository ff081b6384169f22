#pragma once
// The fund window "Krankenkassen": the search list of the funds beside the fund's fields on four
// tabs, the contribution rates by period (written row by row when a changed row is left) and the
// refunds of the payroll year by month, and the toolbar with the card print and the contribution
// statement. The commands run the cores of stammdaten/Krankenkasse.h.
#include "stammdaten/fenster/Stammdatenfenster.h"

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace stammdaten::fenster {

class BankAuswahl;

class KKMask : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit KKMask(data::Mandant& m, QWidget* eltern = nullptr);
    ~KKMask() override;

    QTabWidget* reiter() const { return reiter_; }                   // VSIndexTab1
    QWidget* eingabe(const QString& datenfeld) const;
    steuerelemente::Gitter* beitraege() const { return beitraege_; }       // SSDBGrid2(0)
    steuerelemente::Gitter* erstattungen() const { return erstattungen_; } // SSDBGrid2(1)
    QLabel* hinweis() const { return hinweis_; }                     // Mh3dLabel1
    QLabel* erstattungenTitel() const { return erstattungenTitel_; }
    BankAuswahl* bank() const { return bank_; }                      // BankNr
    QPushButton* neueBankKnopf() const { return neueBank_; }         // Command1

    // Fills the refund grid for the shown fund and the payroll year.
    void ErstattungenLaden();
    // Form_Activate after the first: the bank list is read again.
    void aktivieren();
    // The fund's renumbering: rate and refund rows and the client's levy fund follow.
    void DatensatzNrAendern() override;

    std::function<long()> neueBankOeffnen;               // the new-bank dialog; its result number
    std::function<void(long kkNr)> abrechnungOeffnen;    // the contribution statement window
    std::function<bool(QDate& datum, const QString& feld)> datumWaehlen;   // F4 in a date column

protected:
    long datensatzAnlegen() override;
    bool datensatzSpeichern() override;
    bool datensatzLoeschen() override;
    void weitererBefehl(const QString& schluessel) override;
    void vorAbbruch() override;
    bool neuVerwerfen(long nr) override;
    void fremdeAenderung(const QString& tabelle, const QVariant& schluessel) override;
    void modusAusnahmen(bool anzeigen) override;
    void datensatzAngezeigt() override;
    bool event(QEvent* e) override;

private:
    void formularAufbauen();
    void gitterVerbinden();
    void beitraegeOeffnen();
    void spaltenEinrichten();
    void spaltenbreitenSetzen();
    long kkNr() const;
    bool gitterSpeichern();

    QTabWidget* reiter_ = nullptr;
    steuerelemente::Gitter* beitraege_ = nullptr;
    steuerelemente::Gitter* erstattungen_ = nullptr;
    QLabel* hinweis_ = nullptr;
    QLabel* erstattungenTitel_ = nullptr;
    BankAuswahl* bank_ = nullptr;
    QPushButton* neueBank_ = nullptr;
    dao::Recordset saetze_;        // Data2
    int erstattungsJahr_ = 0;
    bool erstattungenFuellen_ = false;
    bool aktiviert_ = false;
};

void KKMaskRegistrieren();

} // namespace stammdaten::fenster
