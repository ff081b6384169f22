#pragma once
// "Abrechnung bearbeiten": the monthly pay runs. Tab 1 lists the runs of the chosen month and the
// active employees without a run; tab 2 shows the current run with its wage lines and totals. The
// toolbar creates runs (one, edited; or several, computed, stored and posted at once), changes,
// saves, cancels, deletes, searches, posts and prints them. Every command runs through the
// headless AbrechnungsAblauf; the window only shows its values and passes on what is typed.
#include "abrechnung/AbrechnungsAblauf.h"
#include "frame/SuchStatus.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QPointer>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSplitter;
class QTabWidget;

namespace steuerelemente {
class DatumEingabe;
class DropDown;
class GanzzahlEingabe;
class Gitter;
class RealEingabe;
class SchluesselLeiste;
} // namespace steuerelemente

namespace abrechnung::fenster {

class AbrgMask : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    AbrgMask(data::Mandant& m, QWidget* eltern = nullptr);
    ~AbrgMask() override;

    AbrechnungsAblauf& ablauf() { return ablauf_; }

    // The toolbar command of a key, as a click on its button (nothing while it is disabled).
    void befehl(const QString& schluessel);
    // Starts a new run for the employee (from the employee window).
    void NeueNr(std::int32_t personalNr);
    // The month choice (1..12).
    void monatWaehlen(int monat);
    // Alt+K.
    void korrekturModus();
    // The window's context menu (toolbar, panes, tabs): the commands of the current mode.
    void KontextMenueZeigen(const QPoint& pos);
    // Its entries and which of them are enabled, for the current mode.
    QStringList kontextMenueEintraege(QList<bool>* aktiv = nullptr) const;
    // Runs entry nr (counted from 1) of the context menu.
    void kontextMenueWahl(int nr);

    // --- for the window's tests ---
    QTabWidget* reiter() const { return reiter_; }
    steuerelemente::Gitter* laufListe() const { return laeufe_; }
    steuerelemente::Gitter* mitarbeiterListe() const { return mitarbeiter_; }
    steuerelemente::Gitter* zeilenGitter() const { return zeilen_; }
    steuerelemente::SchluesselLeiste* leiste() const { return leiste_; }
    QComboBox* monatsListe() const { return monat_; }
    QComboBox* sortierListe() const { return sortierung_; }
    QRadioButton* modusKnopf(int index) const;
    QLineEdit* anzeige(const QString& name) const;
    steuerelemente::DatumEingabe* vonFeld() const { return von_; }
    steuerelemente::DatumEingabe* bisFeld() const { return bis_; }
    QLabel* laufTitel() const { return laufTitel_; }
    QLabel* modusText() const { return modusText_; }
    QSplitter* teiler() const { return teiler_; }

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void bearbeitungsModusGeaendert(bool anzeigen) override;
    void speichernBeimSchliessen() override;
    void verwerfenBeimSchliessen() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void aufbauen();
    QWidget* monatsuebersicht();
    QWidget* einzelabrechnung();
    void zeilenSpaltenAufbauen();

    // lists
    void laufListeLesen(std::int32_t aufLfdNr = 0);
    void mitarbeiterLesen();
    void modusKnopfGeklickt(int index);
    void listenModiAnwenden();
    void sortieren();
    QList<std::int32_t> markierteLaeufe() const;
    std::int32_t aktuellerLauf() const;
    QList<std::int32_t> markierteMitarbeiter() const;
    std::int32_t lfdNrVon(const dao::Bookmark& b) const;

    // states
    void ToolbarStatusSetzen();
    void AuswahlStatusSetzen();
    void knopfAn(const QString& schluessel, bool an);
    bool knopfAktiv(const QString& schluessel) const;

    // the run
    void laufZeigen();
    void zeilenZeigen();
    void zeileNachAenderung(int spalte);
    void zeileInGitter(int zeile);
    void periodeVerlassen(bool bisFeld);

    // commands
    void befehlAusfuehren(const QString& schluessel);
    // Runs a command; a database failure inside it ends the command with the database's message.
    void abgesichert(const std::function<void()>& arbeit);
    void neu();
    void speichern();
    void abbrechen();
    void aendern();
    void loeschen();
    void suchen();
    void verbuchen();
    void drucken();
    void korrekturEnde(bool gespeichert);
    void suchliste();
    QString fensterTitel() const;
    void rechner();
    void kalender(steuerelemente::DatumEingabe* feld);
    void linkeBreiteSetzen();
    void SpaltenbreitenSetzen();

    AbrechnungsAblauf ablauf_;
    data::Mandant& m_;
    frame::SuchStatus suche_;
    QString sortierFolge_ = QStringLiteral(" ASC");
    QString suchBuchstaben_;   // the letters typed so far in the run list
    bool aktiviert_ = false;
    int letzterTab_ = 0;
    std::int32_t positionVorNeu_ = 0;
    QDate datumBeimFokus_;

    QTabWidget* reiter_ = nullptr;
    QSplitter* teiler_ = nullptr;
    steuerelemente::Gitter* laeufe_ = nullptr;
    steuerelemente::Gitter* mitarbeiter_ = nullptr;
    steuerelemente::Gitter* zeilen_ = nullptr;
    steuerelemente::DropDown* lohnarten_ = nullptr;
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
    QComboBox* monat_ = nullptr;
    QComboBox* sortierung_ = nullptr;
    QRadioButton* modusKnoepfe_[8]{};
    QGroupBox* neuRahmen_ = nullptr;
    QLabel* laufTitel_ = nullptr;
    QLabel* modusText_ = nullptr;
    steuerelemente::DatumEingabe* von_ = nullptr;
    steuerelemente::DatumEingabe* bis_ = nullptr;
    steuerelemente::GanzzahlEingabe* svTage_ = nullptr;
    steuerelemente::GanzzahlEingabe* stTage_ = nullptr;
    steuerelemente::RealEingabe* urlaub_ = nullptr;
    QLabel* kammerLabel_ = nullptr;
    QMap<QString, QLineEdit*> anzeigen_;
    dao::Recordset laufRs_;
    dao::Recordset mitarbeiterRs_;
    dao::Recordset lohnartRs_;
    std::vector<int> geloeschteZeilen_;
    bool zeigt_ = false;   // the grid is being filled by the program
    bool laufSpaltenAufbau_ = false;   // the run list's columns are being set by the program
    bool ersteAnzeige_ = true;
    bool autoBreiten_ = true;            // no stored widths of the wage-line columns apply
    bool breitenSetzen_ = false;         // SpaltenbreitenSetzen at work: not the user's widths
    bool grundwertZuruecksetzen_[2]{};   // row height, column widths: stored empty at closing
};

// Registers the window under "AbrgMask" with the frame.
void AbrgMaskRegistrieren();

} // namespace abrechnung::fenster
