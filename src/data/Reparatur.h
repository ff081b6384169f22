#pragma once
// Repairing and compacting a client database file without ever putting it at risk: the file is
// checked, compacted into the work file ".TMP", the work file is checked, the old state is kept as
// ".BAK" (a hard link or copy that replaces the previous backup only once it is complete), and the
// work file replaces the database by one atomic rename. Until that rename the database file is
// not touched, so a failure at any step leaves it as it was.
#include <QString>
#include <functional>

namespace data {

enum class ReparaturSchritt { Pruefen, Komprimieren, ErgebnisPruefen, Sichern, Ersetzen };

struct ReparaturErgebnis {
    long fehler = 0;            // number of the error raised, 0 when none
    QString beschreibung;       // its text
    bool nameFalsch = false;    // the file does not end in ".MDB": nothing was done
    qint64 alteGroesse = 0;
    qint64 neueGroesse = 0;
};

// Works on a closed file. Shows nothing itself; hilfe receives the help-line texts.
ReparaturErgebnis DateiReparieren(const QString& datei, const std::function<void(const QString&)>& hilfe = {});

// For tests: called before each step; a basis::Fehler raised there counts as that step's failure.
void setzeReparaturSonde(std::function<void(ReparaturSchritt)> sonde);

// The backup and work names: the final ".MDB" replaced.
QString BackupName(const QString& datei);
QString ArbeitsName(const QString& datei);

} // namespace data
