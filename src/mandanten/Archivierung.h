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
// The copy is made and reduced in a private work folder of the data folder; only the finished year
// file reaches ordner.
ArchivErgebnis ArchivDatenbankErstellen(data::Mandant& m, int jahr, const QString& ordner, bool stumm = false);

// Removes what a killed run left: its work folders in the data folder and, in ordner, its temporary
// file and the work folders of earlier versions (full client copies). Each run calls it first.
void ResteEntfernen(const QString& datenPfad, const QString& ordner);

} // namespace mandanten
