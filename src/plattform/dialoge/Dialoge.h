#pragma once
// The one dialog service. Every message, question, input box and file, folder or font dialog of
// the program goes through it, so that tests can script the answers and assert the exact texts.
// Message styles and answers keep the original's MsgBox numbers, so a call reads like the
// original's: MsgBox(text, vbJaNein | vbFrage | vbStandard2, titel).
#include <QString>
#include <QStringList>
#include <QMetaType>
#include <optional>

namespace dialoge {

// Button sets (low four bits).
inline constexpr int vbNurOK = 0;
inline constexpr int vbOKAbbrechen = 1;
inline constexpr int vbAbbruchWiederholenIgnorieren = 2;
inline constexpr int vbJaNeinAbbrechen = 3;
inline constexpr int vbJaNein = 4;
inline constexpr int vbWiederholenAbbrechen = 5;
// Icons.
inline constexpr int vbKritisch = 16;
inline constexpr int vbFrage = 32;
inline constexpr int vbAusruf = 48;
inline constexpr int vbInformation = 64;
// Default button.
inline constexpr int vbStandard1 = 0;
inline constexpr int vbStandard2 = 256;
inline constexpr int vbStandard3 = 512;

enum Antwort { vbOK = 1, vbAbbrechen = 2, vbAbbruch = 3, vbWiederholen = 4, vbIgnorieren = 5, vbJa = 6, vbNein = 7 };

// A font as the font dialog returns it (the core does not link the GUI library).
struct Schrift {
    QString name = QStringLiteral("Tahoma");
    double groesse = 10;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool durchgestrichen = false;
    bool operator==(const Schrift&) const = default;
};

// What an open or save dialog reports beyond the path (where the service can tell it).
struct DateiDialogErgebnis {
    int filterIndex = 0;        // 1-based filter chosen; 0 when unknown
    bool schreibschutz = false; // the read-only box was checked
};

struct DateiDialog {
    QString titel;
    QString filter;        // "Datenbanken (*.MDB)|*.MDB|Alle Dateien (*.*)|*.*"
    QString startOrdner;
    QString dateiName;     // proposed file name
    bool speichern = false;
    int filterIndex = 0;               // 1-based filter to preselect; 0 the first
    QString endung;                    // default extension for a name typed without one
    bool schreibschutzZeigen = false;  // the read-only box is shown
    bool schreibschutz = false;        // ... and checked
    DateiDialogErgebnis* ergebnis = nullptr;   // filled when set
};

class DialogDienst {
public:
    virtual ~DialogDienst() = default;
    // A message box; returns the answer. Texts may hold "\r" or "\r\n" line breaks.
    virtual Antwort meldung(const QString& text, int stil, const QString& titel) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> eingabe(const QString& text, const QString& titel, const QString& vorgabe, bool verdeckt) = 0;
    // Open or save dialog; empty when cancelled.
    virtual QString datei(const DateiDialog& d) = 0;
    // Folder choice; empty when cancelled.
    virtual QString ordner(const QString& text, const QString& startOrdner) = 0;
    // Font choice; nullopt when cancelled.
    virtual std::optional<Schrift> schrift(const Schrift& start) = 0;
};

// The running program's service. Until one is installed, every call raises a Fehler, so that no
// dialog is ever answered silently.
DialogDienst& dienst();
// Installs a service (not owned); returns the previous one. nullptr removes it.
DialogDienst* setzeDienst(DialogDienst* d);

// Shorthands.
Antwort MsgBox(const QString& text, int stil = vbNurOK, const QString& titel = QString());
std::optional<QString> InputBox(const QString& text, const QString& titel = QString(), const QString& vorgabe = QString());

// The text as a person sees it: "\r\n" and lone "\r" become "\n".
QString zeilenumbrueche(const QString& text);

} // namespace dialoge

Q_DECLARE_METATYPE(dialoge::Schrift)
