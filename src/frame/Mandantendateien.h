#pragma once
// The commands that work on the client database files: backup and restore, the data folder,
// compacting and repairing one or all clients, deleting the internal stored queries, and creating,
// deleting, copying and switching clients and installing the sample client. Each one (but the
// deletion of queries) closes the client database, does its work and opens a client again.
// They run after the close-all question and the area password of their command.
#include <QString>
#include <QStringList>

namespace data {
class Mandant;
}

namespace frame {

class Rahmen;

// "Datensicherung" (sichern) or "Datenrücksicherung".
void Sicherung(data::Mandant& m, Rahmen& r, bool sichern);
// The ";"-separated list of folders and patterns the backup takes: the client files of the data
// folder and the report files of the writable report folder.
QString SicherungsMaske(const QString& datenPfad, const QString& berichtsPfad);
// The writable report folder of a data folder (with a trailing separator); the print path seeds it.
QString BerichtsOrdner(const QString& datenPfad);
// "Daten-Laufwerk".
void DatenLaufwerk(data::Mandant& m, Rahmen& r);
// "Komprimieren/Reparieren" of the open client.
void MandantKomprimieren(data::Mandant& m, Rahmen& r);
// "Alle Mandanten reparieren".
void AlleMandantenReparieren(data::Mandant& m, Rahmen& r);
// The client files of a data folder that repair-all offers, in the file system's order.
QStringList ReparierbareMandantenDateien(const QString& datenPfad);
// "Interne Abfragen löschen": the stored queries whose names begin with "ZQI".
void InterneAbfragenLoeschen(data::Mandant& m);
// The client dialog: 0 create, 1 delete, 5 switch; -1 the copy dialog.
void MandantenDialog(data::Mandant& m, Rahmen& r, int actionart);
// "Beispiel-Mandant installieren".
void BeispielMandant(data::Mandant& m, Rahmen& r);

} // namespace frame
