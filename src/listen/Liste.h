#pragma once
// The list window without its widgets: the state of one window (kind, queries, selections, special
// list, sort, search) and what its commands do to the record source of its data control. The window
// mirrors the controls kept here (combo entries and positions, labels, visibility, from/to texts,
// direction options, selective print) into its widgets, lets the user change them, and calls the
// handler of the control that changed; afterwards it shows the state again.
#include "frame/ListenQuelle.h"
#include "frame/SuchStatus.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace data {
class Mandant;
}

namespace listen {

// A drop-down list of the window as the core keeps it.
struct Auswahlliste {
    QStringList eintraege;
    int index = -1;           // the chosen entry; -1 none
    bool sichtbar = true;
    bool aktiv = true;
    QString beschriftung;     // the label ("Tag"), with its access key
    QString text() const { return index >= 0 && index < eintraege.size() ? eintraege[index] : QString(); }
};

class Liste {
public:
    explicit Liste(data::Mandant& m);

    // --- set-up ---
    // The input of the window: kind, and for kind 7 whether it is the payment list (-1). Builds the
    // default query; opens nothing.
    void daten(int ZusatzJournal, int Art);
    // What the window does when it is shown: the default rows, the sort and selection controls.
    void laden();
    // The first activation: from now on the handlers act.
    void aktivieren();

    // --- handlers ---
    void Combo1_Click();
    void Combo2_Click(int Index);
    void Combo3_Click();
    void Option1_Click(int Index);
    // F8: the next sort column (the first after the last).
    void naechsteSortierspalte();
    // Ctrl+R: the current query again.
    void auffrischen();
    // "Suchen": the search dialog through zeigen, then the list's selection again.
    void suchen(const frame::SuchDialogOeffnen& zeigen);
    // A from/to field left with a changed text.
    void vonBisGeaendert();
    // Whether "Export" hands the payments over instead of writing a file.
    bool zahlungenUebergeben() const;

    void ListenTitelSetzen(int Periode);

    // --- what the window shows ---
    Auswahlliste Combo1;          // sort column
    Auswahlliste Combo2[2];       // general and special selection
    Auswahlliste Combo3;          // special lists
    QString Text1[2];             // from and to
    QString Text1Beschriftung[2];
    bool Option1Aufsteigend = true;
    bool OptionenAktiv = true;
    bool Selektivdruck = false;
    QString Titel;                // window caption
    QString GitterTitel;          // grid caption, ending in the search indicator

    // --- state ---
    int ListenArt = 0;
    bool IstZahlungsliste = false;
    QString BasisSQL;
    QString BasisBedingung;
    QString FesteSortierung;
    QString StandardQuelle;
    QString Reihenfolge;
    QString BuchstabenFilter;
    QString VonBisFeld;
    QString ListenReportArt;
    QString SelektionSpeziellText;
    bool SonderlisteAktiv = false;
    bool SpaltenAufgebaut = false;
    bool FensterBereit = false;
    frame::SuchStatus Suche;
    int Hilfekontext = 0;
    QString Symbol;
    int AbrJahr = 0;
    int AbrMonat = 0;

    // The data control: its record source and rows. Its nachRefresh hook is the grid's binding.
    frame::ListenAbfrage Data1;
    // Marks the grid's current row (the window's part of AktuelleZeileMarkieren).
    std::function<void()> zeileMarkieren;

    data::Mandant& mandant() { return m_; }
    QString tabelle() const;
    // The entry of the special list in force (0: none).
    int sonderliste() const { return SonderlisteAktiv ? Combo3.index : 0; }

private:
    void AktuelleZeileMarkieren();
    void hilfe(const QString& text);
    QString hilfe() const;
    QString suchAnzeige() const;
    data::Mandant& m_;
};

// The period position of a month (1..12).
inline int PeriodenIndex(int monat) { return monat - 1; }

} // namespace listen
