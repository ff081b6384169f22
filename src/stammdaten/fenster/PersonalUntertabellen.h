#pragma once
// The employee's sub-tables on the inner tabs of "&4-Bezüge": fixed pay items and deductions,
// absences, accident insurance above the averages of the twelve months, and the hours of one month
// with the fill dialog. The employee window hosts them: it adds the four pages to its inner tab
// strip, loads them when another employee is shown, switches editing, and writes or drops the
// pending grid rows when the employee is saved or the editing cancelled. A grid row is stored on
// its own as soon as the user leaves it (the cores of stammdaten/Unter.h write it).
//
// The yearly values of the page "&Allgemein/Urlaub" belong to the employee window; two grids touch
// them and say so by signal: a stored accident-insurance row marks them changed, a stored absence
// row gives the new count of interruptions of the year.
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/Unter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace data {
class Mandant;
}
namespace steuerelemente {
class DropDown;
}

namespace stammdaten::fenster {

class PersonalUntertabellen : public QObject {
    Q_OBJECT
public:
    // The pages in the order of the inner tabs after "&Allgemein/Urlaub".
    enum Seite { BezugAbzug = 0, Fehlzeit = 1, DurchschnittUV = 2, StundenSeite = 3 };

    // fenster: the employee window (owner of the dialogs, parent of this object).
    PersonalUntertabellen(data::Mandant& m, QWidget* fenster);
    // The widths of the two item grids are stored when the window closes (or this object goes first).
    ~PersonalUntertabellen() override;

    // Adds the pages "&Bezug/Abzug", "&Fehlzeit", "&Durchschnitt/UV(BG)" and "&Stunden" at the end
    // of the tab strip (which takes them over).
    void seitenEinfuegen(QTabWidget* reiter);
    QWidget* seite(Seite s) const { return seiten_[static_cast<size_t>(s)]; }

    // Shows the rows of employee personalNr (0: none) for the year; the hours grid keeps its month.
    // Pending grid changes are dropped. The grids are set up at the first load. A grid that is not
    // visible is read when it is shown or asked for, so moving through the employees reads only
    // what is on screen.
    void laden(long personalNr, int jahr);
    long personalNr() const { return nr_; }
    int jahr() const { return jahr_; }

    // The search name the fill dialog shows in its header; the window gives its field "Suchname".
    std::function<QString()> suchname;

    // Editing on or off: the averages take changes only, the other grids also new rows and deletes;
    // "Ausfüllhilfe" is enabled only while editing.
    void bearbeitungSetzen(bool an);
    bool bearbeitung() const { return bearbeitung_; }
    // Whether a grid holds a row not yet written.
    bool ungespeichert() const;
    // Writes the pending row of every grid (the employee is being saved or the window closes).
    // False when a row was refused; that grid keeps its row and takes the focus.
    bool speichern();
    // Drops the pending rows of every grid (the editing of the employee was cancelled).
    void abbrechen();

    // Ready (FensterBereit): before the window's first showing has ended, a month change and the
    // proportional widths do nothing. Set true by the window after its first showing.
    void setzeBereit(bool ja) { bereit_ = ja; }

    // The month of the hours grid, 1..12 (the window sets the payroll month when it opens).
    void setzeMonat(int monat);
    int monat() const;

    // Proportional column widths of a grid (the window calls it when a page is resized; the pages
    // also do it themselves).
    void spaltenbreitenAnpassen(Untertabelle t);
    // Stores the widths of grids 1 and 2 whose columns the user resized (done by itself when the
    // window gets its close event).
    void spaltenbreitenSpeichern();

    // --- parts, for the window and tests ---
    // A grid not shown since its employee changed is read at this call (see laden).
    steuerelemente::Gitter* gitter(Untertabelle t);
    steuerelemente::DropDown* dropDown(int index) const { return dropDowns_[static_cast<size_t>(index)]; }
    QComboBox* monatsListe() const { return monate_; }
    QPushButton* ausfuellhilfe() const { return ausfuellhilfe_; }

    // The dialogs, replaceable for tests. Defaults show the dialogs of this folder modally.
    // Month mask: Von, Bis and mask of the row in, the new mask out (empty: cancelled).
    std::function<QString(const QString& von, const QString& bis, const QString& maske)> monatsmaskeOeffnen;
    // Hours fill: employee, search name, year, month and month name; rows written by the dialog.
    std::function<void(long nr, const QString& suchname, int jahr, int monat, const QString& monatsname)> stundenFuellenOeffnen;
    // Date picker of F4: column caption and cell value in, the chosen date out (invalid: cancelled).
    std::function<QDate(const QString& titel, const QVariant& wert)> datumOeffnen;

signals:
    // A row of the accident-insurance grid was stored: the yearly values count as changed.
    void jahreswerteGeaendert();
    // A row of the absences grid was stored: the interruptions of the year counted anew.
    void unterbrechungenGezaehlt(long anzahl);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void seitenAufbauen();
    void gitterEinrichten(Untertabelle t);
    void gitterVerbinden(Untertabelle t);
    void quelleSetzen(Untertabelle t);
    void durchschnittFuellen();
    bool sichtbar(Untertabelle t) const;
    void nachladen(Untertabelle t);
    void durchschnittSpeichern(int zeile);
    void gespeicherteBreiten(Untertabelle t);
    void monatGewaehlt();
    void ausfuellhilfeKlick();
    void monatsmaskeKlick(Untertabelle t, int zeile);
    void taste(Untertabelle t, int& taste);
    void datumWaehlen(Untertabelle t);
    void hilfe(const QString& text) const;
    bool istDatumsSpalte(Untertabelle t, int spalte) const;

    data::Mandant& m_;
    QPointer<QWidget> fenster_;
    std::array<QPointer<QWidget>, 4> seiten_{};
    std::array<QPointer<steuerelemente::Gitter>, 6> gitter_{};   // the window deletes them before this object
    std::array<steuerelemente::DropDown*, 3> dropDowns_{};
    std::array<bool, 6> eingerichtet_{};
    std::array<bool, 6> veraltet_{};          // hidden since the employee changed: read when shown
    std::array<bool, 2> breitenGeaendert_{};   // grids 1 and 2: a column was resized
    std::array<QLabel*, 6> titel_{};
    QComboBox* monate_ = nullptr;
    QPushButton* ausfuellhilfe_ = nullptr;
    int gezeigterMonat_ = 0;      // the month whose hours the grid shows
    long nr_ = 0;
    int jahr_ = 0;
    bool bearbeitung_ = false;
    bool bereit_ = false;
    bool fuellt_ = false;         // while the averages grid is filled by the program
    bool breitenSetzen_ = false;  // while widths are set by the program
};

} // namespace stammdaten::fenster
