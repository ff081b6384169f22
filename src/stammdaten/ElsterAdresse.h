#pragma once
// The address for ELSTER: the employee's three address lines split into their parts (name, first
// name, prefix; street, house number, addition; post code, town, country code) and joined back. The
// fields are numbered as the dialog shows them: 0..2 the lines, 3..11 the parts.
#include <QString>
#include <array>

namespace stammdaten {

enum ElsterFeld {
    Adresse1 = 0, Adresse2 = 1, Adresse3 = 2,
    Name = 3, Vorname = 4, Namensvorsatz = 5,
    Strasse = 6, HausNr = 7, NrZusatz = 8,
    PLZ = 9, Ort = 10, Laenderkuerzel = 11,
};
using ElsterFelder = std::array<QString, 12>;

// Splits line zeile (0..2) into its parts; a part the line's rule does not reach keeps its content.
void AdresseTeilen(ElsterFelder& f, int zeile);
// Builds line zeile (0..2) from its parts. A foreign post code is written with "{" for a blank and
// "}" for a dash, so that the line splits back into the same parts.
void AdresseZusammensetzen(ElsterFelder& f, int zeile);
// A field was changed: a line is split again, a part rebuilds its line.
void ElsterFeldGeaendert(ElsterFelder& f, int index);
// The dialog's fields for the three lines, split.
ElsterFelder ElsterAdresseLaden(const QString& adresse1, const QString& adresse2, const QString& adresse3);

} // namespace stammdaten
