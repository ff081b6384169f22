#pragma once
// The two backup sets of the backup window ("Mandanten-Daten": the .MDB files of the data folder;
// "Zusatz-Daten": the report files of the mask's further parts) and their backup and restore without
// a window. The window adds the questions and the progress display through the events.
#include "plattform/zip/Zip.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace mandanten {

// One part of the backup mask: the text before the first "*" and the pattern from it on.
struct MaskenTeil {
    QString ordner;
    QString muster;
};
// Splits "folder*pattern;folder*pattern;...".
QList<MaskenTeil> MaskeZerlegen(const QString& maske);

struct SicherungsDatei {
    QString name;
    std::int64_t groesse = 0;
};

// The files of a set, sorted by name: every regular "*.MDB" of the data folder (letter case
// ignored), or every file of the parts 2..n of the mask.
QList<SicherungsDatei> MandantenDateien(const QString& datenPfad);
QList<SicherungsDatei> ZusatzDateien(const QList<MaskenTeil>& teile);

// "Sicherungssatz: Mandanten-Daten" / "Sicherungssatz: Zusatz-Daten".
QString SatzBezeichnung(bool mandanten);
// pfad + stem + "Mandanten"/"Zusatz" + ".ZIP".
QString ArchivName(const QString& sicherungsPfad, const QString& stamm, bool mandanten);
// The entry names a restore of the set takes.
QStringList SatzMuster(bool mandanten, const QList<MaskenTeil>& teile);

// True when the list's file name is the database of client nr: "DUDE", three digits, and their
// number (letter case ignored); "DUDE12A.MDB" is nobody's.
bool IstMandantenDatei(const QString& name, int nr);

// Backs up the named files of ordner into the archive; client files with an interrupted transaction
// are rolled back first (a failure there refuses that file).
ziparchiv::Ergebnis Sichern(const QString& archiv, const QString& ordner, const QStringList& namen, bool mandanten,
                            const ziparchiv::ZipEreignisse& e = {});

// Restores the named entries into ordner. Each entry is checked before it replaces its file: a
// database file must pass the database's integrity check, and a client file ("DUDE" + three digits)
// must not be empty and must hold the tables the open of a client needs; entries beyond the ZIP
// layer's bounds are refused; the replaced file's interrupted transaction is rolled back; with a
// backupOrdner the current file is first copied there, and a failed copy refuses that entry.
ziparchiv::Ergebnis Ruecksichern(const QString& archiv, const QString& ordner, const QStringList& namen, bool mandanten,
                                 const QStringList& muster, const QString& backupOrdner, const ziparchiv::ZipEreignisse& e = {});

} // namespace mandanten
