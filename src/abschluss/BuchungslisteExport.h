#pragma once
// The booking list as a text file in the data folder: one line per row, the five values joined by the
// chosen separator, Windows-1252, every line ending in CR LF.
#include "abschluss/Buchungsliste.h"

namespace abschluss {

// Whether the name typed in the export dialog is a plain file name: not empty, no folder separator,
// no drive, not "." or "..". The export writes only into the data folder.
bool ExportNameZulaessig(const QString& name);
QString ExportNameFehlerText(const QString& name);

// One line (without CR LF). With mitAnfuehrung every value is enclosed; a value holding the separator
// or a line break is always enclosed, so that every line keeps its five fields. The enclosing
// character is the double quote, or the apostrophe for a value that holds a double quote (which is
// written unchanged, not doubled).
QString ExportZeile(const QStringList& werte, bool mitAnfuehrung, const QString& trenner);

// Writes the file (replacing one of that name; written beside it and renamed, 0600). Raises
// basis::Fehler when it cannot be written.
void BuchungslisteTextExport(const Buchungsliste& l, const QString& pfad, bool feldnamen, bool mitAnfuehrung, const QString& trenner);

// "Beim Export ist ein Fehler aufgetreten!" with "Fehler: " and "Beschreibung: ".
QString ExportFehlerText(long nummer, const QString& beschreibung);

} // namespace abschluss
