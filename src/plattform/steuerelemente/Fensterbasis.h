#pragma once
// The base of every work window and dialog. It does once what each window of the program did in its
// own handlers:
//  - key preview: the window sees every key before its controls (tasteVorschau);
//  - F1 opens the help at the context number of the focused field, else of the window;
//  - Enter moves on like Tab (not in a multi-line text, a grid or on a push button, where it keeps
//    its own meaning), Esc calls escape();
//  - the program font on the first showing, the stored place and size (loaded on the first
//    showing, stored on closing);
//  - "Eingabefeld ..." in the main window's help line when a field takes the focus;
//  - the bound fields, declared once in a table: the data control loads and writes them, the edit
//    mode enables or locks them, number fields get their range and report an entry outside it;
//  - the question before closing while a record is being edited.
//
// What the base needs of the program around it (help line, help file, stored place, font, range
// message) comes through Fensterdienste, which the frame installs; without it those steps do
// nothing, so a control's test needs no main window.
#include "plattform/steuerelemente/Datensteuerung.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <initializer_list>

class QKeyEvent;

namespace steuerelemente {

class Fensterdienste {
public:
    virtual ~Fensterdienste() = default;
    // "Eingabefeld " + the field's Tag or DataField (or the description) in the help line.
    virtual void feldFokus(QWidget* feld, const QString& beschreibung) = 0;
    // The help at a context number.
    virtual void hilfeZeigen(int kontext) = 0;
    // Restores (laden) or stores the window's state and place; prozent > 0 sizes it relative to
    // the main window.
    virtual void formPosition(QWidget* form, bool laden, int prozent, bool schmal, bool flach) = 0;
    // The program font for the window's controls.
    virtual void schriftAnwenden(QWidget* form) = 0;
    // The message for a number entered outside its range; the field then holds its lower bound.
    virtual void bereichsFehler(QWidget* feld) = 0;
    // The option that the focused input field is highlighted.
    virtual bool eingabefelderHervorheben() const { return false; }
};
Fensterdienste* fensterdienste();
// Installs the services (not owned); returns the previous ones. nullptr removes them.
Fensterdienste* setzeFensterdienste(Fensterdienste* d);

// One bound field of a window.
struct FeldBindung {
    QString datenfeld{};                // the field of the data control's recordset ("DataField")
    QWidget* steuerelement = nullptr;
    QVariant minimum{};                 // range of a number field; invalid keeps the control's own
    QVariant maximum{};
    QString format{};                   // the display format of a number or date shown as text
    QString hilfetext{};                // the description ("Tag"): help line and range message
    int hilfekontext = 0;               // F1 while the field has the focus; 0 takes the window's
    bool immerGesperrt = false;         // locked in both modes (a number the program gives)
};

class Fensterbasis : public QDialog {
    Q_OBJECT
public:
    explicit Fensterbasis(QWidget* eltern = nullptr, Qt::WindowFlags flags = {});
    ~Fensterbasis() override;

    // --- keys and help ---
    void setzeHilfekontext(int kontext) { hilfekontext_ = kontext; }
    int hilfekontext() const { return hilfekontext_; }
    // The context F1 opens now: the focused field's, else the window's.
    int aktuellerHilfekontext() const;
    void setzeEnterAlsTab(bool ja) { enterAlsTab_ = ja; }
    bool enterAlsTab() const { return enterAlsTab_; }
    // Bound input fields (not option sets or grids) turn yellow while they have the focus, when
    // the option to highlight input fields is on.
    void setzeFelderHervorheben(bool ja) { hervorheben_ = ja; }

    // --- place and size ---
    // How FormPosition treats the window; the default keeps the designed size and the stored place.
    void setzePlatz(int prozent, bool schmal = false, bool flach = false);
    // Off for windows that keep no place (the section is the objectName).
    void setzePlatzSpeichern(bool ja) { platzSpeichern_ = ja; }
    // Off for windows that keep their designed font.
    void setzeSchriftAnwenden(bool ja) { schriftAnwenden_ = ja; }

    // --- bound fields ---
    void setzeDatensteuerung(Datensteuerung* d);
    Datensteuerung* datensteuerung() const { return daten_; }
    // Declares bound fields: binds them to the data control (when set), sets "DataField" and
    // "Tag", the range of number fields, the text size from the field and connects the range
    // message and the help line.
    void felderBinden(std::initializer_list<FeldBindung> felder);
    void feldBinden(const FeldBindung& feld);
    // Takes every child with a non-empty "DataField" property (a Designer form) that is not yet
    // declared, with its "Tag" as help text.
    void felderAusFormular();
    const QList<FeldBindung>& felder() const { return felder_; }
    const FeldBindung* feld(const QString& datenfeld) const;
    const FeldBindung* feld(const QWidget* steuerelement) const;

    // --- edit mode ---
    // anzeigen true views (bound fields locked), false edits (bound fields open, fields marked
    // immerGesperrt stay locked); neu marks a record just created. Calls bearbeitungsModusGeaendert
    // after the bound fields, so a window's own rules override them.
    void BearbeitungsModusSetzen(bool anzeigen, bool neu = false);
    bool bearbeitung() const { return bearbeitung_; }
    bool neuerDatensatz() const { return neuerDatensatz_; }
    // Editing with changed bound fields, or a new record: what the closing question asks about.
    bool ungespeichert() const;
    // Checks every bound number field against its range; the first one outside gets the range
    // message and the focus, and the result is false. Then every code list with a typed text that
    // is none of its codes gets its message.
    bool bereichePruefen();

    // The question before closing, under the window's caption (Yes and No, question icon).
    static QString schliessenFrage();

protected:
    // Key preview: every key press of the window reaches this first; true consumes it.
    virtual bool tasteVorschau(QKeyEvent* e);
    // Esc when the preview left it: a dialog is cancelled, a work window stays.
    virtual void escape();
    // After the bound fields were switched: toolbar, unbound controls, exceptions.
    virtual void bearbeitungsModusGeaendert(bool anzeigen) { (void)anzeigen; }
    // The answers to the closing question. Yes writes the bound fields through the data control
    // (Validate with the unload action and the save flag set); No clears the flag, and the window
    // undoes a new record here.
    virtual void speichernBeimSchliessen();
    virtual void verwerfenBeimSchliessen();

    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void fokusGewechselt(QWidget* alt, QWidget* neu);
    bool tasteBehandeln(QKeyEvent* e);
    void entladen();
    bool gehoertZuMir(const QWidget* w) const { return w == this || isAncestorOf(w); }
    bool vorschau(QObject* o, QEvent* e);
    QObject* vorschau_ = nullptr;   // the application-wide key filter of this window
    const QEvent* letzteTaste_ = nullptr;   // the key press seen last (it propagates to the parents)

    int hilfekontext_ = 0;
    bool enterAlsTab_ = true;
    bool hervorheben_ = false;
    int prozent_ = 0;
    bool schmal_ = false;
    bool flach_ = false;
    bool platzSpeichern_ = true;
    bool schriftAnwenden_ = true;
    bool geladen_ = false;
    bool entladen_ = false;
    bool modusGenutzt_ = false;
    bool bearbeitung_ = false;
    bool neuerDatensatz_ = false;
    QPointer<Datensteuerung> daten_;
    QList<FeldBindung> felder_;
};

} // namespace steuerelemente
