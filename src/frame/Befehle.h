#pragma once
// The commands of the main window: the menus with their items, the toolbar keys and the clickable
// status-bar panels, each with its area password, its close-all question and the window it opens.
// The main window builds its menus from the table below and hands every click to Befehle.
#include <QString>
#include <QVariantMap>
#include <vector>

namespace data {
class Mandant;
}

namespace frame {

class Rahmen;

// The menu arrays of the main window, by the names of their handlers.
enum class Menue { Datei, Reparatur, Stammdaten, Abrechnung, LStMeldungen, KKMeldungen, Listen, Fenster, Info };

struct MenueEintrag {
    Menue menue;
    int index;
    QString text;            // caption with access key; "-" is a separator
    int bereich = -1;        // area password, -1 none
    bool alleSchliessen = false;
    bool brauchtMandant = true;   // disabled while no client is open
    bool sichtbar = true;
    int untermenue = -1;     // >= 0: opens the submenu (index into the submenu list below)
    QString kurztaste;       // "F1"
};

struct MenueDefinition {
    Menue menue;
    QString text;            // top-level caption ("&Datei") or submenu caption
    std::vector<MenueEintrag> eintraege;
};

// The six menus of the bar in order: "&Datei", "&Stammdaten", "&Abrechnung", "&Listen", "Fenster", "?".
const std::vector<MenueDefinition>& Menueleiste();
// The submenus "&Reparatur", "Lohn&steuer-Meldungen", "&Krankenkassen-Meldungen".
const std::vector<MenueDefinition>& Untermenues();
const MenueEintrag* MenueEintragSuchen(Menue menue, int index);

// One toolbar button.
struct Werkzeug {
    QString text;
    QString schluessel;
    QString beschreibung;
    QString tooltip;
    QString bild;
};
// The 20 buttons in their designed order.
const std::vector<Werkzeug>& Werkzeugleiste();

inline const QString WarteText = QStringLiteral("Bitte warten! Programmteil wird geladen...");
inline const QString KeinePersonalDatenText = QStringLiteral("Es sind noch keine Personal-Daten bzw. Lohnkonten vorhanden!");

class Befehle {
public:
    Befehle(data::Mandant& m, Rahmen& r) : m_(m), r_(r) {}

    // A menu item was chosen.
    void ausfuehren(Menue menue, int index);
    // A toolbar button was clicked; an unknown key does nothing.
    void werkzeug(const QString& schluessel);
    // A status-bar panel (counted from 1) was clicked.
    void panelKlick(int panel);
    // Whether the item may run now (a client is open, or it needs none).
    bool erlaubt(Menue menue, int index) const;
    bool werkzeugErlaubt(const QString& schluessel) const;

private:
    void datei(int i);
    void reparatur(int i);
    void stammdaten(int i);
    void abrechnung(int i);
    void lstMeldungen(int i);
    void kkMeldungen(int i);
    void listen(int i);
    void fenster(int i);
    void info(int i);
    bool passwort(int bereich);
    void oeffnen(const QString& name, bool modal = false, bool einzeln = false, const QVariantMap& eingaben = {});

    data::Mandant& m_;
    Rahmen& r_;
};

} // namespace frame
