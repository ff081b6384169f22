#pragma once
// The employee window `Personal` ("Personaldaten"): the search list of the employees beside the
// record on seven tabs with about ninety inputs, the code lists and the keys composed from them, the
// yearly values of the payroll year and the employee's sub-tables. The commands run the cores of
// stammdaten/Personal.h; the window binds, shows and asks.
#include "stammdaten/Unter.h"
#include "stammdaten/fenster/Stammdatenfenster.h"

#include <QHash>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace frame {
struct FensterAufruf;
class Suchliste;
} // namespace frame
namespace steuerelemente {
class CodeCombo;
class DatumEingabe;
class GanzzahlEingabe;
class Kontrollkaestchen;
class RealEingabe;
class TextEingabe;
} // namespace steuerelemente

namespace stammdaten::fenster {

class BankAuswahl;
class PersonalUntertabellen;

class PersonalFenster : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit PersonalFenster(data::Mandant& m, QWidget* eltern = nullptr);
    ~PersonalFenster() override;

    // The tabs "&1-Allgemein" .. "&7-Sonstiges" and the inner tabs of "&4-Bezüge".
    QTabWidget* reiter() const { return reiter_; }
    QTabWidget* bezuegeReiter() const { return bezuege_; }
    // The bound input of a field of Personal.
    QWidget* eingabe(const QString& datenfeld) const;
    // Combo SSDBCombo1(index), 0..28.
    steuerelemente::CodeCombo* combo(int index) const { return combos_.value(index); }
    // "&Nur aktive Mitarbeiter".
    QCheckBox* aktiveMA() const { return aktiveMA_; }
    // The yearly value inputs: "Urlaubsanspruch", "Resturlaub Vorjahr", "Urlaub genommen",
    // "Urlaub Rest", "Anzahl Unterbrechungen", "Kennbuchstabe S/F/V/M".
    QWidget* jahresEingabe(const QString& name) const { return jahresFelder_.value(name); }
    // The yearly values as the inputs hold them, and whether one was changed since shown or saved.
    Jahreswerte jahreswerte() const;
    bool jahreswerteGeaendert() const { return jahreswerteGeaendert_; }
    QPushButton* knopf(const QString& name) const { return knoepfe_.value(name); }
    // The sub-tables on the inner tabs of "&4-Bezüge".
    PersonalUntertabellen* untertabellen() const { return untertabellen_; }
    BankAuswahl* bank() const { return bank_; }   // BankNr

    // The dialogs of the buttons and of F5 in the fund fields; replaceable so that tests can script
    // them. Unset, the program's own dialogs open modally.
    std::function<long()> neueBankOeffnen;                                 // "Neue Bank": the new Nr, 0 none
    std::function<bool(QString& liste)> geburtsdatenOeffnen;               // "Geburtsdaten"
    std::function<bool(std::array<QString, 3>& zeilen)> elsterAdresseOeffnen;   // "Elster / Adressangaben"
    // "Suchliste AGS": the address and the two keys in, the keys out; true when confirmed. Unset, the
    // program's search window opens (installed by setzeAgsSuchliste, since it lives with the
    // certificates above this folder).
    std::function<bool(const QString& adresse, QString& agsKarte, QString& agsWohnsitz)> agsSuchlisteOeffnen;
    using AgsSuchliste = std::function<bool(QWidget* eltern, const QString& adresse, QString& agsKarte, QString& agsWohnsitz)>;
    static void setzeAgsSuchliste(AgsSuchliste f);
    // F5 in the two fund fields: the search list over the funds.
    std::function<bool(frame::Suchliste&)> kassenSuchlisteOeffnen;

protected:
    long datensatzAnlegen() override;
    bool datensatzSpeichern() override;
    bool datensatzLoeschen() override;
    void weitererBefehl(const QString& schluessel) override;
    void vorAbbruch() override;
    bool neuVerwerfen(long nr) override;
    void verwerfenBeimSchliessen() override;
    void fremdeAenderung(const QString& tabelle, const QVariant& schluessel) override;
    void modusAusnahmen(bool anzeigen) override;
    void datensatzAngezeigt() override;
    QString zusatzFilter() const override;
    QString Datenquelle() const override;
    bool tasteVorschau(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void formularAufbauen();
    void combosFuellen();
    void regelnVerbinden();
    void schluesselTeilen();
    void comboGewaehlt(int index);
    void jahreswerteAnzeigen();
    void resturlaubRechnen();
    void fensterOeffnen(const QString& name, const QVariantMap& eingaben, bool einzeln, bool modal = false);
    void knoepfeVerbinden();
    void neueBank();
    void geburtsdaten();
    void elsterAdresse();
    void suchlisteAGS();
    void elstamAnzeigen();
    void kassenSuche(steuerelemente::CodeCombo* c);
    void drucken();
    void kassenFuellen();

    QTabWidget* reiter_ = nullptr;
    QTabWidget* bezuege_ = nullptr;
    QCheckBox* aktiveMA_ = nullptr;
    QHash<int, steuerelemente::CodeCombo*> combos_;
    QHash<QString, QWidget*> jahresFelder_;
    QHash<QString, QPushButton*> knoepfe_;
    PersonalUntertabellen* untertabellen_ = nullptr;
    QHash<QObject*, QString> fokusHilfe_;   // help line of controls that are no bound input
    bool warAktiv_ = false;                 // activated before: a later activation re-reads the choices
    BankAuswahl* bank_ = nullptr;
    bool jahreswerteGeaendert_ = false;
    bool zeigt_ = false;   // while a record is put into the inputs: no rule reacts
};

// Registers the window for the command "Personal".
void PersonalRegistrieren();

} // namespace stammdaten::fenster
