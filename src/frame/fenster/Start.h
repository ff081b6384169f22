#pragma once
// The program as a user starts it: single instance, splash, settings, main window, data folder,
// the last client with its password (or another one), the event loop, and the end.
#include "frame/StartAblauf.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;
class QTranslator;

namespace data {
class Mandant;
class MandantUmgebung;
}

namespace frame {

class HauptFenster;

// The lock that keeps a second instance of the program out. Returns nullptr, after the message,
// when another instance holds it.
std::unique_ptr<QLockFile> EinzelInstanzSichern(const QString& sperrDatei);
// The lock file of the user's instance.
QString StandardSperrDatei();

inline const QString ZweiteInstanzText =
    QStringLiteral("Das Programm ZQ-Lohn ist bereits aktiviert!\rBitte das Programm von der Startleiste/Taskliste aus aktivieren");

struct StartOptionen {
    QString kommandozeile;   // the text after the program name
    QString programmPfad;    // the folder of the program (template database, help file, report files)
    bool splash = true;
    // The client's environment; nullptr takes the frame's own (password prompt, status bar, ...).
    data::MandantUmgebung* umgebung = nullptr;
};

struct StartErgebnis {
    std::unique_ptr<HauptFenster> fenster;
    StartMandant mandant = StartMandant::Offen;
    // The program ends without an event loop (no client could be opened or none was wanted).
    bool beenden = false;
};

// Start-up up to the event loop: fills the program values and m, shows the main window, opens a
// client. When the program is to end, the window has already gone (with or without its end
// handling as the case demands).
StartErgebnis Hochfahren(const StartOptionen& o, data::Mandant& m);

// Qt's own texts in German (file, font, print and page set-up dialogs, the context menu of text
// fields): installs Qt's German catalogue from Qt 6's translation folder or, where the system has
// none for Qt 6, from Qt 5's (the same catalogue format and the same texts). Returns the installed
// translator (owned by the application), nullptr when no catalogue was found.
QTranslator* QtTexteDeutsch();

// German for the whole program whatever the system's locale is (a server's or container's C.UTF-8
// included): the default locale, through which Qt's widgets write numbers, dates and the names of
// months and days (calendars, date inputs, file dialogs), and Qt's own texts (QtTexteDeutsch).
// Returns the installed translator as QtTexteDeutsch does.
QTranslator* DeutschEinstellen();

// Runs the program: start-up, main window, event loop, shutdown. Returns the exit code.
int programmStarten(int argc, char** argv);

} // namespace frame
