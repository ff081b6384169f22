#pragma once
// Path and file tests.
//
// Separators: paths in the program are native ('/'), but paths stored in data or settings by the
// original are Windows paths ("C:\RIZEVIR\DUDE007.MDB"). These helpers therefore accept both '/'
// and '\' as separators. Where one is added, it is the one the path already uses (its last
// separator), '/' when it has none; so a native path stays native and a stored Windows path stays
// a Windows path until it is mapped. A drive prefix ("C:") counts as a folder only as the first
// two characters, because ':' is an ordinary character in Linux file names.
#include <QString>

namespace hilfen {

// Whether `pfad` names an ordinary file: not a folder, not hidden (a name starting with '.'), not
// a device or socket. The last part may hold the wildcards '*' and '?'; a path ending in a
// separator asks whether the folder holds any ordinary file. Names are compared without regard
// to capital and small letters, as the original's file system did ("dude007.mdb" is found for
// "DUDE007.MDB"); folder names as they stand. An empty path or a failing search gives false.
bool DateiExistiert(const QString& pfad);

// The folder part of `pfad` up to and including its last separator (or a leading drive "C:"),
// always ending in a separator; a path without either gives the program folder.
QString Verzeichnis(const QString& pfad);

// The text after the last separator; a path without separator gives an empty text.
QString Dateiname(const QString& pfad);

// `pfad` ending in a separator: unchanged when it ends in '/' or '\', else with one added (see
// above); an empty path gives "/".
QString MitBackslash(const QString& pfad);

} // namespace hilfen
