#pragma once
// The search for certificate files on a "drive": a mounted file system (or the home folder) walked
// folder by folder. It never follows symbolic links, never leaves the file system it started on,
// never enters the kernel's pseudo file systems (/proc, /sys, /dev, /run), and a folder that cannot
// be listed adds nothing. The caller yields between folders and can stop the walk at any time.
#include <QList>
#include <QString>
#include <functional>

namespace elster {

// One place to search: its name in the drive list and its folder.
struct Laufwerk {
    QString anzeige;
    QString pfad;
};
// The mounted file systems (without pseudo and unready ones), then the home folder.
QList<Laufwerk> Laufwerke();

// One file found: its name, its folder (with a trailing "/") and the last write, "dd.MM.yyyy     HH:mm:ss"
// in UTC, as stored (not converted to local time).
struct Fund {
    QString datei;
    QString ordner;
    QString geaendert;
};

// Whether the name's first characters (as many as the pattern has) match the pattern: * any run,
// ? one character, # one digit, [abc] [a-z] [!a] a character list; case ignored. A "[" without its
// "]" stands for itself. An empty pattern matches every name.
bool NamensanfangPasst(const QString& name, const QString& muster);

// Walks start and every folder below it. A file counts when its name begins as namensMuster says
// and ends (case ignored) with one of endungen (".pfx"). nachOrdner is called once per folder
// before it is listed; returning false stops the whole walk. Returns the number of files found.
int ZertifikateSuchen(const QString& start, const QString& namensMuster, const QStringList& endungen,
                      const std::function<bool()>& nachOrdner, const std::function<void(const Fund&)>& gefunden);

// Sorts by file name, then folder (case ignored first, then exactly).
void FundeSortieren(QList<Fund>& funde);

} // namespace elster
