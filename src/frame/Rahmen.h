#pragma once
// What the command layer and the start-up need of the main window. The main window implements it;
// tests of the commands install a recording one. Keeping the decisions (which password, which
// question, which window with which inputs) in the core lets them run without widgets.
#include <QString>
#include <QVariantMap>

namespace frame {

// A window of the program that a command opens: its class name ("Personal", "ListeFrm", ...),
// whether it is shown modally, whether only one instance of it may exist, and its input properties
// by name ("daten", "DatArt", "PersonalNummer", ...), set on the instance before it is shown.
struct FensterAufruf {
    QString name;
    bool modal = false;
    bool einzeln = false;
    QVariantMap eingaben;
};

class Rahmen {
public:
    virtual ~Rahmen() = default;

    // The help line; every "&" is dropped and the empty text shows "Bereit".
    virtual void hilfe(const QString& text) = 0;
    virtual QString hilfe() const = 0;
    // Status-bar panels 2..5; a null tooltip leaves the tooltip as it is.
    virtual void statusPanel(int panel, const QString& text, const QString& tooltip) = 0;
    virtual void sanduhr(bool an) = 0;

    // Closes every work window after the question; false when the user declined.
    virtual bool alleFensterSchliessen() = 0;
    // Brings every open window of the class whose caption contains captionTeil to the front.
    virtual bool fensterAktivieren(const QString& name, const QString& captionTeil) = 0;
    // Opens a window; returns when a modal one has closed.
    virtual void fensterOeffnen(const FensterAufruf& aufruf) = 0;
    // 0 cascade, 1 tile one below the other, 2 side by side, 3 arrange icons.
    virtual void fensterAnordnen(int art) = 0;
    // Unloads every work window without asking.
    virtual void alleFensterEntladen() = 0;
    // Opens the help file: 1 contents, 2 index.
    virtual void hilfeDateiOeffnen(int befehl) = 0;
    virtual void schriftartEinstellen() = 0;
    // Unloads the main window, which ends the program.
    virtual void beenden() = 0;
    // The options dialog, modal.
    virtual void optionenZeigen() = 0;
    // The month dialog, modal: preselects monatsnr and returns the chosen month, 0 on cancel.
    virtual int monatWaehlen(int monatsnr) = 0;
    // The about box with its "Weiter" button, modal.
    virtual void infoZeigen() = 0;
    // Gives the main window the focus back after a modal dialog.
    virtual void aktivieren() = 0;
    // After a client was opened or closed: commands that need a client follow its state.
    virtual void mandantGeaendert() = 0;
};

// The running program's frame; nullptr until the main window exists.
Rahmen* rahmen();
void setzeRahmen(Rahmen* r);

} // namespace frame
