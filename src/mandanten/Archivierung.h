#pragma once
// The tax-audit copy: the open client's database reduced to one payroll year, for the auditor.
#include <QString>

namespace data {
class Mandant;
}

namespace mandanten {

struct ArchivErgebnis {
    bool ok = false;
    QString datei;     // the target file
    QString meldung;   // the message shown (final or failure)
};

// "Jahr" + year + "DUDE" + three digits + ".MDB" inside ordner.
QString ArchivDateiPfad(const QString& ordner, int jahr, int mandantNr);

// Closes the client, copies its file into ordner, keeps only the rows of the year in every year-bound
// table, drops the ELSTER PIN settings, names the year in the client row and rebuilds the file, so no
// deleted row stays behind in free pages. Stops at the first failing step and removes what it wrote.
// The client is opened again in every case. Shows the message through the dialog service unless stumm.
ArchivErgebnis ArchivDatenbankErstellen(data::Mandant& m, int jahr, const QString& ordner, bool stumm = false);

} // namespace mandanten
