#pragma once
// The decisions of start-up that need no window: the data folder, the opening of the last client
// with its fall-back over the other clients and a new empty client, and the short date check.
#include <QString>
#include <QStringList>

namespace data {
class Mandant;
}

namespace frame {

// The parts of the command line that are switches ("/DLW: /home/x/daten" gives "DLW: /home/x/daten").
// A "/" starts a new part only at the beginning or after a blank and when a word of letters and a
// ":" follows, so that the slashes inside a folder path stay where they are.
QStringList KommandozeileTeilen(const QString& kommandozeile);

// Whether the folder exists and holds at least one ordinary file.
bool OrdnerHatDateien(const QString& ordner);

// The data folder for this run, ending in "/": a "DLW:" part of the command line, else the stored
// "Datenlaufwerk", else the user's data folder (QStandardPaths::AppDataLocation, created when missing;
// stored when nothing was stored). Never the program folder, which keeps only what ships with the
// program. Shows the messages of a missing or empty folder.
QString DatenordnerWaehlen(const QString& kommandozeile, const QString& programmPfad);

enum class StartMandant {
    Offen,            // the last client or another one opened
    NeuerVersucht,    // a new empty client was made and its open tried (whatever the result)
    KeinerFrei,       // nothing opened and no number left for a new client: end the program
    SofortBeenden,    // the user declined to try further clients: end at once, save nothing
};

// Opens the client m.MandantNr of m.DatenPfad with its client password; when that fails, tries every
// other existing client file in ascending order (asking after each failure whether to go on), and at
// last makes a new empty client under the smallest free number other than the last one tried.
StartMandant MandantBeimStartOeffnen(data::Mandant& m);

// The smallest client number from 0 to 999 other than ausser whose file does not exist in the data
// folder; -1 when there is none.
int FreieMandantenNr(const QString& datenPfad, int ausser = -1);

// The check of the stored short date format (section "intl", value "sShortDate" of our settings):
// a two-digit year is offered to be widened to four digits.
void Jahr2000Pruefen();

// The text up to its first NUL character.
QString NullZeichenAbschneiden(const QString& text);

} // namespace frame
