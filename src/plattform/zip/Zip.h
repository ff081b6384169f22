#pragma once
// ZIP archives of the backup: adding and updating entries, listing, extracting chosen entries,
// testing and salvaging, over libzip. The window's progress display, stop button and error questions
// hang on the callbacks of ZipEreignisse, which are called on the caller's thread at the moments the
// backup window expects (file started, file done, overall percent, a chance to stop).
//
// Results are the error codes of the backup window's message table (ZipFehlertext); codes without a
// table text carry the library's own description.
//
// Safety: an update goes through a temporary file beside the archive (owner only, whatever the
// umask) and is renamed over it only when complete, so a failed or stopped backup keeps the previous
// archive; what a killed backup left there is removed by the next one. Extracting takes only plain
// entry names (no folder part, no "..", no drive, no link) that match the caller's patterns; each
// entry is written to a temporary file in the target folder, CRC-checked, handed to the caller's check
// and only then renamed over the target. No entry is written or read past its declared size or the
// largest size a backed-up file may have, nor while the target's disk would be left without a reserve.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace ziparchiv {

// Codes of the message table (backup and restore columns share the numbers).
enum Code : int {
    Ok = 0,
    Warnung = 1,
    FormatFehler = 3,          // restore: serious format error (CRC, inconsistent archive)
    FormatFehlerSichern = 5,   // backup: serious format error
    AbbruchSichern = 9,        // backup stopped
    NichtGefunden = 11,        // restore: no matching entries
    DateiNichtLesbar = 18,     // backup: a file could not be opened for reading
    SchreibFehlerVoll = 50,    // restore: disk full
    AbbruchEntpacken = 80,     // restore stopped
    ArchivFehlt = 99,          // restore: archive missing
    ZielFehlt = 100,           // backup: target folder missing
    ArchivOrdnerFehlt = 103,   // backup: folder of the archive missing
    Speicher = 203,
    EingabeFehlt = 341,
    NichtOeffenbar = 342,
    Abgebrochen = 347,
    LeseFehler = 348,
    ErzeugenFehler = 349,
    SchreibFehler = 350,
    TempFehler = 367,
    PlatzFehlt = 372,          // not enough free space on the target
    LetzteDiskette = 373,      // a split (multi-disk) archive
    KeinZip = 376,
    BibliothekFehler = 1000,   // no table text: the library's own description
    // Codes of our own without a table text; their description comes with the result.
    AlleAbgelehnt = 1001,      // restore: entries were found, but every one was refused
    ZuGross = 1002,            // an entry is larger than a backed-up file may be
};

// The bounds of unpacking. A backup holds client files and report files; an entry that would
// unpack to more than hoechstens is no such file (a "zip bomb") and is refused before or, when its
// header understates it, while it is unpacked.
struct Grenzen {
    std::int64_t hoechstens = std::int64_t(512) << 20;   // largest entry unpacked
    std::int64_t reserve = std::int64_t(64) << 20;       // free space the target's disk keeps
};

// The text of a code. sichern: the backup page is current (else restore, test, repair, reading).
// For a code without table text the library's description is returned (may be empty).
QString ZipFehlertext(int code, bool sichern, const QString& bibliotheksText = {});

// One entry of an archive as listed.
struct FileInfo {
    QString name;
    std::int64_t groesse = 0;
    std::int64_t komprimiert = 0;
    std::uint32_t crc = 0;
    QDateTime zeit;
    bool link = false;
};

// Callbacks; every one may be left empty.
struct ZipEreignisse {
    std::function<void()> ProcessStarted;
    std::function<void(double totalPercent)> Statistics;
    std::function<void(const QString& name, std::int64_t groesse)> FileStartedCompressing;
    std::function<void(const QString& name)> FileCompressed;
    std::function<void(const QString& name, std::int64_t groesse)> FileStartedDecompressing;
    std::function<void(const QString& name)> FileDecompressed;
    // Returns true when the operation is to stop.
    std::function<bool()> ProcessMessages;
    // An error during the operation; returns true when the operation is to stop. Without a handler a
    // per-file error skips the file.
    std::function<bool(int code, const QString& bibliotheksText)> OnError;
};

struct Ergebnis {
    int code = Ok;
    QString bibliotheksText;   // the library's description of the failure, when there was one
    QStringList abgelehnt;     // entries refused or lost, each with its reason: "name: reason"
    QStringList erledigt;      // entries written (extract) or files added (backup)
    bool abgebrochen = false;
    bool ok() const { return code == Ok && !abgebrochen; }
};

// Adds or replaces the named files of quellOrdner in the archive (created when missing); entries of
// other files stay. The archive is written to 0600.
Ergebnis Hinzufuegen(const QString& archiv, const QString& quellOrdner, const QStringList& namen, const ZipEreignisse& e = {});

// The entries of the archive, sorted by name. A missing, damaged or split archive gives its code and
// no entries.
Ergebnis Auflisten(const QString& archiv, QList<FileInfo>& eintraege, const ZipEreignisse& e = {});

// True when name is a plain file name that may be written into a folder: no "/", "\", "..", drive,
// control character, and it matches one of muster ("*" and "?", letter case ignored).
bool EintragZulaessig(const QString& name, const QStringList& muster);

// Called for each entry once its temporary file is written and its CRC matched, before the rename:
// an empty answer lets the rename go on, a text refuses the entry with that reason (the target stays).
using Pruefung = std::function<QString(const QString& tempPfad, const QString& name, const QString& zielPfad)>;

// Extracts the named entries into zielOrdner; names that are not allowed (EintragZulaessig against
// muster), links and missing names are refused and listed in abgelehnt.
// Entries beyond the bounds are refused; when every entry found was refused the code is
// AlleAbgelehnt (NichtGefunden when none was found at all).
Ergebnis Entpacken(const QString& archiv, const QString& zielOrdner, const QStringList& namen, const QStringList& muster,
                   const Pruefung& pruefung = {}, const ZipEreignisse& e = {}, const Grenzen& g = {});

// Consistency check of the archive and a full read of every entry (CRC); an entry beyond the bounds
// is an error (ZuGross) and is not read past them.
Ergebnis Testen(const QString& archiv, const ZipEreignisse& e = {}, const Grenzen& g = {});

// Copies every readable entry within the bounds into a new archive that replaces the original only
// when written; the original stays beside as archiv + ".alt". Entries are checked one by one while
// streaming and copied without being held in memory. Lost entries are listed; code 0 only when none
// was lost. Its temporary file goes on every path; one a killed run left is removed by the next.
Ergebnis Retten(const QString& archiv, const ZipEreignisse& e = {}, const Grenzen& g = {});

} // namespace ziparchiv
