#pragma once
// The base of the master-data windows (employees, funds, wage types): a data panel with the bound
// inputs of the current record beside a search list panel, and a keyed toolbar at the bottom. It does
// once what these windows share:
//  - the two states, viewing and editing (BearbeitungsModusSetzen): toolbar buttons hidden while
//    editing, "Neu"/"Schließen" reading "Speichern<F9>"/"Abbruch<ESC>", bound inputs following the
//    state, the search list and navigation locked while editing; SchaltflaechenFreigeben greys the
//    record buttons on an empty table;
//  - the command protocol by toolbar key: Neu (new record stored at once, then editing), Speichern,
//    Ändern, Abbruch (a new record is deleted again), Schließen; the window supplies the cores;
//  - the keys: F1, Shift+F2, F3, F5 to F9, the window's Ctrl shortcuts, Enter as Tab, Esc, and F4
//    in a bound date input; the shared dialogs they open (search, search list, calculator, field
//    copy, date picker);
//  - the context menu from an item table the window supplies (editing: save, cancel, back), search
//    off, the panel positions, record copy and renumbering (stammdaten/Datensatz.h);
//  - the search list panel: columns and widths of the window's list definition, zebra rows unless
//    switched off, its own context menu (column chooser, letter search option), the sort field combo
//    and the two direction options, a click on a column head, the letter search, the widths stored
//    back, the panel left, right or hidden (F7) with its stored width.
//
// The other master-data windows name the same things differently: the fund window calls the editing
// flag `Bearbeiten`, the new-record flag `Neuanlage`, the button rule `ToolbarFreigeben`, the
// remembered position `VorherigePosition` and the base record source `Grundabfrage`; here they are
// `Bearbeitung`, `NeuerDatensatz`, `SchaltflaechenFreigeben`, `LesezeichenVorNeu` and `Datenquelle`.
#include "plattform/steuerelemente/Fensterbasis.h"

#include "frame/SuchStatus.h"
#include "stammdaten/Datensatz.h"

#include <QDate>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;
class QSplitter;
class QVBoxLayout;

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

// A toolbar button: key (how commands find it), caption and tooltip of the viewing state, and the
// key of its picture in the shared small image list.
struct Schaltflaeche {
    QString schluessel;
    QString text;
    QString tooltip;
    QString bild;
};

// One item of the context menu while viewing.
struct KontextEintrag {
    enum class Art {
        Trenner,     // "-"
        Befehl,      // the toolbar command `befehl`
        SucheAus,    // "Suche ausschalten"
        Kopieren,    // DatensatzKopieren
        NrAendern,   // DatensatzNrAendern
        Position,    // the search list at `position` (0 left, 1 right, 2 hidden); checked when current
        Nichts,      // closes the menu
    };
    QString text;
    Art art = Art::Befehl;
    QString befehl;
    int position = 0;
    bool ausWennLeer = false;   // disabled while the list holds no record
    bool loeschen = false;      // with records: enabled unless deleting master data is locked
};

// What a window tells the base about itself.
struct StammdatenArt {
    QString tabelle;                    // "Personal"
    int listenNr = 0;                   // its list definition: 1 employees, 2 wage types, 3 funds
    QString titel;                      // the caption, also the title of its questions
    int hilfekontext = 0;               // F1
    // The buttons in their order; "Neu" and "Schließen" must be among them. Every other button is
    // hidden while editing.
    std::vector<Schaltflaeche> knoepfe;
    // Items of the context menu while viewing; while editing the menu is always save, cancel, back.
    std::vector<KontextEintrag> kontextmenue;
    // Ctrl+letter (Qt::Key_D ...) -> toolbar key, in both states.
    std::vector<std::pair<int, QString>> strgTasten;
    // How a record is renumbered; nullptr: the window has no renumbering.
    const NrAendernArt* nrAendern = nullptr;
    // F8 also while the focus is in a sub-table grid (the employee window: no).
    bool f8InUntertabellen = true;
    // Help line of the search list.
    QString suchlisteHilfe = QStringLiteral("Blättern in den Daten Ändern<ENTER> Neu<F9>");
};

// An item of the built menu, as shown.
struct MenuePunkt {
    QString text;
    bool trenner = false;
    bool aktiv = true;
    bool markiert = false;
};

class Stammdatenfenster : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    Stammdatenfenster(data::Mandant& m, StammdatenArt art, QWidget* eltern = nullptr);
    ~Stammdatenfenster() override;

    data::Mandant& mandant() const { return m_; }
    const StammdatenArt& art() const { return art_; }

    // --- parts of the window ---
    // The panel where the window lays out its tabs and inputs (VSElastic1(2)).
    QWidget* datenPanel() const { return datenPanel_; }
    QWidget* suchlistenPanel() const { return listenPanel_; }   // VSElastic1(1)
    steuerelemente::Gitter* suchliste() const { return suchliste_; }   // SSDBGrid1
    QLabel* suchlistenTitel() const { return listenTitel_; }     // "&Suchliste  Suche: aus"
    QComboBox* sortierCombo() const { return sortierCombo_; }   // Combo1
    QRadioButton* aufsteigend() const { return aufsteigend_; }  // Option1(0)
    QRadioButton* absteigend() const { return absteigend_; }    // Option1(1)
    steuerelemente::SchluesselLeiste* werkzeugleiste() const { return leiste_; }   // Toolbar1
    QSplitter* aussenPanel() const { return aussen_; }          // VSElastic1(0)

    // Opens the record source (Datenquelle), fills the sort combo, sets up the list's columns and
    // places the panel. The window calls it once its inputs are bound (the rest of Form_Load).
    void datenLaden();

    // --- record source ---
    // The record source without a search condition, the window's own condition included, sorted
    // by the list definition's sort field (a field of the table, else "Nr").
    virtual QString Datenquelle() const;
    // The window's own condition that a search keeps ("Aktiv = True"); empty by default.
    virtual QString zusatzFilter() const { return QString(); }
    // Re-reads the record source (after a change of the window's own condition) and keeps the
    // current record when it is still there.
    void datenNeuLesen();
    // After the window's own condition changed: the record source is built again (keeping a search
    // that is on) and re-read.
    void datenquelleNeu();
    // The current record's key (Nr); Null without one.
    dao::Wert aktuelleNr() const;
    // Moves to the record with this key; false when the list does not hold it.
    bool geheZuNr(const dao::Wert& nr);
    long datensatzAnzahl() const;

    // --- commands ---
    // A toolbar command by key, as a click runs it; nothing for a disabled button.
    void befehl(const QString& schluessel);
    // Enables the record-dependent buttons by whether the table holds records.
    void SchaltflaechenFreigeben();
    // Whether a button's command runs: enabled by SchaltflaechenFreigeben, also while the editing
    // state hides it (Ctrl+D prints while editing).
    bool knopfFreigegeben(const QString& schluessel) const;
    // Controls the base switches besides the bound fields: open while editing, open while viewing,
    // locked in both states.
    void imBearbeitenOffen(std::initializer_list<QWidget*> w);
    void imAnzeigenOffen(std::initializer_list<QWidget*> w);
    void immerGesperrt(std::initializer_list<QWidget*> w);
    // A control over which the right mouse button opens the context menu (tabs of the data panel);
    // the toolbar and the panels have it already.
    void kontextMenueAuf(QWidget* w);

    // --- context menu ---
    // The items as the menu shows them now (state, empty list, delete lock, check mark).
    QList<MenuePunkt> kontextMenueAufbauen() const;
    // Carries out item `index` of the list kontextMenueAufbauen gives (0-based); disabled items and
    // separators do nothing.
    void kontextMenueAusfuehren(int index);
    // Builds, shows at pos and carries out.
    void KontextMenueZeigen(const QPoint& pos);
    void SucheAusschalten();
    void DatensatzKopieren();
    virtual void DatensatzNrAendern();

    // --- search list panel ---
    int suchlistePosition() const;
    // Arranges the panels for position 0 (left), 1 (right) or 2 (hidden) and stores it.
    void suchlistePositionSetzen(int position);
    // Sorts by a field and direction (" ASC"/" DESC") as the combo and options do.
    void sortieren(const QString& feld, const QString& folge);
    QString reihenfolge() const { return reihenfolge_; }
    // A click on a column head: the sort column flips the direction, another column sorts by it.
    void kopfKlick(int spalte);
    // The letter search on the sort field.
    void buchstabensuche(QChar zeichen);
    // The search dialog (toolbar "Suchen") and the search list dialog (F5).
    void suchen();
    void suchlisteDialog();
    const frame::SuchStatus& suchStatus() const { return suche_; }

    // Opening the shared dialogs; replaceable so that tests can script them. Unset, the program's own
    // dialogs open modally: "Datensuche" for "Suchen", the search list for F5, the calculator for
    // Shift+F2 (uebernahme: the focused control is bound), the field-copy list for F6 and the date
    // picker for F4 in a bound date input (true and the date when one was chosen).
    std::function<frame::SuchErgebnis(frame::Datensuche&)> suchDialogOeffnen;
    std::function<bool(frame::Suchliste&)> suchlisteOeffnen;   // true when a row was chosen
    std::function<void(QWidget* feld, bool uebernahme)> rechnerOeffnen;
    std::function<void(QWidget* feld, dao::Recordset& rs)> feldKopieOeffnen;
    std::function<bool(QDate& datum, const QString& feld)> datumOeffnen;

signals:
    // A record became current and the inputs show it (after every move and re-read).
    void datensatzGewechselt();

protected:
    // --- what the window supplies ---
    // "Neu": stores a new record with the next number; returns it, or 0 after a reported failure.
    virtual long datensatzAnlegen() = 0;
    // "Speichern": the window's checks and the save of the current record; false keeps editing.
    virtual bool datensatzSpeichern() = 0;
    // "Löschen": the window's delete with its rules and question; true when the record is gone.
    virtual bool datensatzLoeschen() = 0;
    // Every other command key ("Drucken", "Abrechnung", ...).
    virtual void weitererBefehl(const QString& schluessel) { (void)schluessel; }
    // Before a cancel drops the inputs (sub-table grids drop their pending rows).
    virtual void vorAbbruch() {}
    // After the base switched the state: the window's own exceptions (sub-table permissions).
    virtual void modusAusnahmen(bool anzeigen) { (void)anzeigen; }
    // A record became current (sub-tables reload).
    virtual void datensatzAngezeigt() {}
    // Fields the copy leaves alone besides the key.
    virtual QStringList kopieAusnahmen() const { return {}; }
    // Removes the record "Neu" stored, with every row stored for it meanwhile, when its editing is
    // cancelled. The default deletes the row of the window's table; false after a reported failure.
    virtual bool neuVerwerfen(long nr);

    // The base's part of the switch.
    void bearbeitungsModusGeaendert(bool anzeigen) override;
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void speichernBeimSchliessen() override;
    void verwerfenBeimSchliessen() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // Writes the bound inputs into the current record; a failure shows "Fehler beim Speichern der
    // Daten!" with number and description under the window's caption and gives false.
    bool felderSpeichern();

    // Another window changed a table (after its commit); the base has re-read its own table already.
    virtual void fremdeAenderung(const QString& tabelle, const QVariant& schluessel) { (void)tabelle; (void)schluessel; }
    // Tells the other windows that this window's table changed at a key.
    void aenderungMelden(const QVariant& schluessel);

    // The key "Neu" stored while that record is being edited; 0 otherwise.
    long neueNr() const { return neueNr_; }

    // The commands of the protocol, for windows that extend them.
    void befehlNeu();
    void befehlSpeichern();
    void befehlAendern();
    void befehlAbbruch();

private:
    class Quelle;
    void suchlisteAufbauen();
    void listeAnbinden();
    void panelAnordnen();
    void spaltenbreitenMerken();
    void listenbreiteMerken();
    void nachReposition();
    void gitterZeileGewechselt();
    bool tasteLoslassen(QKeyEvent* e);
    void menueAktion(const KontextEintrag& e);
    void hilfe(const QString& text) const;
    void datenFokus();
    bool neuAlleinZeigen(long nr);
    void quelleNachNeu();
    bool hoechsteNrErreicht();
    void ausstehendLesen();

    data::Mandant& m_;
    StammdatenArt art_;

    QSplitter* aussen_ = nullptr;
    QWidget* listenPanel_ = nullptr;
    QWidget* datenPanel_ = nullptr;
    QLabel* listenTitel_ = nullptr;
    steuerelemente::Gitter* suchliste_ = nullptr;
    QComboBox* sortierCombo_ = nullptr;
    QRadioButton* aufsteigend_ = nullptr;
    QRadioButton* absteigend_ = nullptr;
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
    steuerelemente::Datensteuerung* daten_ = nullptr;   // Data1

    QList<QPointer<QWidget>> bearbeitenOffen_, anzeigenOffen_, gesperrt_;
    QStringList gesperrteKnoepfe_;

    frame::SuchStatus suche_;
    QString reihenfolge_ = QStringLiteral(" ASC");
    QString buchstaben_;                // BuchstabenFilter
    dao::Wert lesezeichenVorNeu_;       // LesezeichenVorNeu: the key shown before "Neu"
    long neueNr_ = 0;                   // the key "Neu" stored, while it is edited
    QString quelleVorNeu_;              // the record source while a new record outside it is edited
    bool neuLesenAusstehend_ = false;   // another window changed the table while this one edited
    bool fensterBereit_ = false;        // FensterBereit: after the first showing
    bool geladen_ = false;
    bool spaltenAufgebaut_ = false;
    bool anordnen_ = false;             // while the base moves the panels
    bool gitterFolgt_ = false;          // while the base moves the list's cursor
};

} // namespace stammdaten::fenster
