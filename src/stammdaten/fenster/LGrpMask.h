#pragma once
// The wage-group and bank window: one class for two small master tables edited directly in a grid.
// `DatArt` 1 shows the wage groups, 2 the banks. There is no form and no edit mode: a changed row is
// written when the grid leaves it or before any toolbar command runs; the checks, the record source,
// the delete with its count of users and the next number are the core's (stammdaten/LohngruppeBank.h).
#include "druck/DruckKontext.h"
#include "frame/SuchStatus.h"
#include "plattform/steuerelemente/Fensterbasis.h"
#include "stammdaten/LohngruppeBank.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;

namespace data {
class Mandant;
}
namespace frame {
class Datensuche;
class Suchliste;
struct SuchErgebnis;
} // namespace frame
namespace steuerelemente {
class Gitter;
class SchluesselLeiste;
} // namespace steuerelemente

namespace stammdaten::fenster {

// One print of a window: the report choice, then the print run, repeated while the report choice
// asks for it (after the designer was used). False when the choice was cancelled.
struct DruckAuftrag {
    QString art;                                 // report kind ("BankListe")
    bool artWaehlbar = false;
    int artVorgabe = 2;                          // 1 label, 2 list, 3 card
    bool ohneSortierung = false;
    std::vector<druck::DruckVariable> variablen;         // without the unused element 0
    std::vector<druck::DruckDatenquelle> datenquellen;   // without the unused element 0
    std::vector<dao::Bookmark> lesezeichen;              // only these rows; empty: all rows
    QString fensterTitel;
};
bool BerichtDrucken(data::Mandant& m, dao::Recordset& daten, const DruckAuftrag& auftrag);

class LGrpMask : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    LGrpMask(data::Mandant& m, int datArt, QWidget* eltern = nullptr);
    ~LGrpMask() override;

    int DatArt() const { return modus_.datArt; }
    const GrpModus& modus() const { return modus_; }

    steuerelemente::Gitter* gitter() const { return gitter_; }               // SSDBGrid1
    steuerelemente::SchluesselLeiste* werkzeugleiste() const { return leiste_; }   // Toolbar1
    QComboBox* sortierCombo() const { return sortierCombo_; }                 // Combo1
    QRadioButton* aufsteigend() const { return aufsteigend_; }                // Option1(0)
    QRadioButton* absteigend() const { return absteigend_; }                  // Option1(1)
    QLabel* gitterTitel() const { return gitterTitel_; }                      // the grid's caption
    QLabel* navigation() const { return navigation_; }                        // SSDBData1
    QString datenquelle() const { return datenquelle_; }
    QString reihenfolge() const { return reihenfolge_; }
    dao::Recordset* recordset();

    // A toolbar command by key; nothing while its button is disabled or when the pending grid row is
    // refused.
    void befehl(const QString& schluessel);
    // Enables every button except "Neu", "Suchen" and "Schließen" when the table shows rows.
    void LGrpToolbarEinstellen();
    // Writes the grid's pending row; false when it was refused (the row stays for correction).
    bool zeileSchreiben();

    // Sorting as Combo1, Option1, a column head click and F8 do it.
    void sortieren();
    void kopfKlick(int spalte);
    void naechstesSortierfeld();
    // Ctrl+R: re-reads the rows and keeps the grid's row.
    void neuLesen();
    void suchlisteDialog();

    // Opening the search dialog, the search list and the calculator; the frame (or a test) supplies them.
    std::function<frame::SuchErgebnis(frame::Datensuche&)> suchDialogOeffnen;
    std::function<bool(frame::Suchliste&)> suchlisteOeffnen;
    std::function<void(bool uebernahme)> rechnerOeffnen;

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    class Quelle;
    void spaltenEinrichten();
    void spaltenbreitenSetzen();
    void neu();
    void loeschen();
    void suchen();
    void drucken();
    void navigationZeigen();
    void hilfe(const QString& text) const;
    void zeileSpalteGewechselt(int alteZeile, int alteSpalte);
    void gitterTaste(int& taste, Qt::KeyboardModifiers umschalt);

    data::Mandant& m_;
    const GrpModus& modus_;
    std::unique_ptr<Quelle> quelle_;
    QString datenquelle_;
    QString reihenfolge_ = QStringLiteral(" ASC");
    QString buchstaben_;
    frame::SuchStatus suche_;
    bool fensterBereit_ = false;

    steuerelemente::Gitter* gitter_ = nullptr;
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
    QComboBox* sortierCombo_ = nullptr;
    QRadioButton* aufsteigend_ = nullptr;
    QRadioButton* absteigend_ = nullptr;
    QLabel* gitterTitel_ = nullptr;
    QLabel* navigation_ = nullptr;
};

// Registers the window with the window factory ("LGrpMask", input `DatArt`).
void LGrpMaskRegistrieren();

} // namespace stammdaten::fenster
