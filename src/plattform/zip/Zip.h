#pragma once
// ZIP archives of the backup: adding and updating entries, listing, extracting chosen entries,
// testing and salvaging, over libzip. The window's progress display, stop button and error questions
// hang on the callbacks of ZipEreignisse, which are called on the caller's thread at the moments the
// backup window expects (file started, file done, overall percent, a chance to stop).
//
// Results are the error codes of the backup window's message table (ZipFehlertext); codes without a
// table text carry the library's own description.
//
// Safety: an update goes through libzip's temporary file beside the archive and is renamed over it
// only when complete, so a failed or stopped backup keeps the previous archive. Extracting takes only
// plain entry names (no folder part, no "..", no drive, no link) that match the caller's patterns;
// each entry is written to a temporary file in the target folder, CRC-checked, handed to the caller's
// check and only then renamed over the target.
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
    LetzteDiskette = 373,      // a split (multi-disk) archive
    KeinZip = 376,
    BibliothekFehler = 1000,   // no table text: the library's own description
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
Ergebnis Entpacken(const QString& archiv, const QString& zielOrdner, const QStringList& namen, const QStringList& muster,
                   const Pruefung& pruefung = {}, const ZipEreignisse& e = {});

// Consistency check of the archive and a full read of every entry (CRC).
Ergebnis Testen(const QString& archiv, const ZipEreignisse& e = {});

// Copies every readable entry into a new archive that replaces the original only when written; the
// original stays beside as archiv + ".alt". Lost entries are listed; code 0 only when none was lost.
Ergebnis Retten(const QString& archiv, const ZipEreignisse& e = {});

} // namespace ziparchiv
