/*
 * Backs up files into a zip archive and lists, restores, tests and repairs one, all through
 * libzip, reporting each outcome as an Ergebnis whose code maps onto the message table read by
 * ZipFehlertext. Every operation takes ZipEreignisse callbacks: ProcessMessages is polled for a
 * stop, OnError asks whether to go on, Statistics receives a percentage and the file callbacks
 * name the entry being worked on. Data is never written over a file in place. It goes into an
 * owner-only temporary file that is renamed onto the target, and the folder is synced afterwards.
 * Grenzen bound each entry's size and keep a reserve of free disk space.
 */
#include "plattform/zip/Zip.h"
#include "plattform/hilfen/Arbeitsordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

namespace ziparchiv {

namespace {

// One table row: a code with its message for a backup (sichern) and for a restore (ruecksichern).
struct Text {
    int code;
    const char* sichern;
    const char* ruecksichern;
};

// nullptr: no table text in that column.
const Text tabelle[] = {
    {1, nullptr, "Warnhinweise wurden festgestellt, aber die Bearbeitung wurde erfolgreich abgeschlossen."},
    {2, "Unerwartetes Ende der Zip-Datei",
     "Ein generierter Fehler Im Zipformat wurde festgestellt. Die Bearbeitung könnte trotzdem erfolgreich gewesen sein."},
    {3, "Ein generierter Fehler Im Zipformat wurde festgestellt. Die Bearbeitung könnte trotzdem erfolgreich gewesen sein.",
     "Ein schwerwiegender Fehler im Zipformat wurde festgestellt. Die Bearbeitung könnte evtl. fehlerhaft sein."},
    {4, "Speicherbereiche konnten nicht initialisiert werden", "Speicherbereiche konnten nicht initialisiert werden"},
    {5, "Ein schwerwiegender Fehler im Zipformat wurde festgestellt. Die Bearbeitung könnte evtl. fehlerhaft sein.", nullptr},
    {7, "Ungültiges Kommentarformat", nullptr},
    {8, "Test fehlgeschlagen oder Speicher reicht nicht aus", nullptr},
    {9, "Bearbeitung wurde abgebrochen", "Die angegebenen Zipdateien wurden nicht gefunden"},
    {10, "Fehler bei der Benutzung einer temporären Datei", nullptr},
    {11, "Lese- oder Positionierungsfehler", "Keine passenden Dateien gefunden"},
    {13, "Fehlende oder leere Zipdatei", nullptr},
    {14, "Fehler beim Schreiben in eine Datei. Wahrscheinlich ist der Datenträger voll.", nullptr},
    {15, "Fehler beim Erzeugen einer Datei", nullptr},
    {18, "Eine Datei konnte nicht zum Lesen geöffnet werden", nullptr},
    {50, nullptr, "Der Datenträger ist voll"},
    {80, nullptr, "Das Entpacken wurde abgebrochen"},
    {99, nullptr, "Die Zipdatei ist nicht festgelegt oder existiert nicht"},
    {100, "Das Zielverzeichnis existiert nicht", nullptr},
    {102, "Der temporäre Pfad existiert nicht", nullptr},
    {103, "Das Verzeichnis der Zipdatei existiert nicht", nullptr},
    {104, nullptr, "Fehler beim Schreiben eines Multi-Disk-Archivs"},
    {105, nullptr, "Speicherfehler beim Schreiben eines Multi-Disk-Archivs"},
    {107, "SaxZipSpan.dll konnte nicht geladen werden", "SaxZipSpan.dll konnte nicht geladen werden"},
    {203, "Nicht genügend Hauptspeicher", "Nicht genügend Hauptspeicher"},
    {264, "Fehlerhafte Daten am Ende der Zipdatei", "Fehlerhafte Daten am Ende der Zipdatei"},
    {341, "Eingabedatei existiert nicht", "Eingabedatei existiert nicht"},
    {342, "Die Zipdatei konnte nicht geöffnet werden", "Die Zipdatei konnte nicht geöffnet werden"},
    {343, "Das angegebene Laufwerk ist ungültig", "Das angegebene Laufwerk ist ungültig"},
    {344, "Das angegebene Laufwerk ist nicht definiert", "Das angegebene Laufwerk ist nicht definiert"},
    {345, "Datenträgerbezeichnung konnte nicht eingestellt werden", "Datenträgerbezeichnung konnte nicht eingestellt werden"},
    {346, "Nicht genügend Hauptspeicher", "Nicht genügend Hauptspeicher"},
    {347, "Bearbeitung wurde abgebrochen", "Bearbeitung wurde abgebrochen"},
    {348, "Lese- oder Positionierungsfehler", "Lese- oder Positionierungsfehler"},
    {349, "Fehler beim Erzeugen einer Datei", "Fehler beim Erzeugen einer Datei"},
    {350, "Fehler beim Schreiben in eine Datei. Wahrscheinlich ist der Datenträger voll.", "Schreibfehler in Ausgabedatei"},
    {362, "Fehler beim Lesen des Kommentars", nullptr},
    {363, "Fehler beim Lesen des Kommentars", nullptr},
    {367, "Fehler bei der Benutzung einer temporären Datei", "Temporäre Datei konnte nicht erzeugt werden"},
    {372, "Auf dem Datenträger ist nicht genügend Speicher frei", "Auf dem Datenträger ist nicht genügend Speicher frei"},
    {373, "Bitte die letzte Diskette des Ziparchivs einlegen", "Bitte die letzte Diskette des Ziparchivs einlegen"},
    {376, "Die Datei ist keine gültige Zipdatei", "Die Datei ist keine gültige Zipdatei"},
    {377, "Dies ist die erste Diskette, bitte die letzte Diskette einlegen",
     "Dies ist die erste Diskette, bitte die letzte Diskette einlegen"},
};

// The library's message for an error. The const_cast is needed only because zip_error_strerror
// takes a non-const pointer.
QString libText(const zip_error_t* fehler) { return QString::fromUtf8(zip_error_strerror(const_cast<zip_error_t*>(fehler))); }

// Builds a zip_error_t from a bare code to get its text. zip_error_fini frees the text the error
// held after it has been copied into the QString.
QString libText(int zipFehler)
{
    zip_error_t f;
    zip_error_init_with_code(&f, zipFehler);
    const QString t = libText(&f);
    zip_error_fini(&f);
    return t;
}

// A libzip error code onto the table's codes.
int abbilden(int zipFehler, bool sichern)
{
    // Some libzip codes map differently by direction: a missing file is a missing input file when
    // backing up, but a missing archive when restoring. Every unlisted code becomes
    // BibliothekFehler.
    switch (zipFehler) {
    case ZIP_ER_OK: return Ok;
    case ZIP_ER_NOENT: return sichern ? EingabeFehlt : ArchivFehlt;
    case ZIP_ER_OPEN: return NichtOeffenbar;
    case ZIP_ER_NOZIP: return KeinZip;
    case ZIP_ER_MULTIDISK: return LetzteDiskette;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF: return sichern ? FormatFehlerSichern : FormatFehler;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return LeseFehler;
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME: return SchreibFehler;
    case ZIP_ER_TMPOPEN: return TempFehler;
    case ZIP_ER_MEMORY: return Speicher;
    case ZIP_ER_CANCELLED: return sichern ? AbbruchSichern : AbbruchEntpacken;
    default: return BibliothekFehler;
    }
}

void setzeFehler(Ergebnis& r, int zipFehler, bool sichern)
{
    // The code and the library's text are set together, so ZipFehlertext can fall back to that
    // text when the table has none.
    r.code = abbilden(zipFehler, sichern);
    r.bibliotheksText = libText(zipFehler);
}

// Without a ProcessMessages callback an operation is never stopped by the user.
bool halt(const ZipEreignisse& e) { return e.ProcessMessages && e.ProcessMessages(); }

// Asks about an error; true when the operation is to stop.
bool fehlerFragen(const ZipEreignisse& e, int code, const QString& text) { return e.OnError && e.OnError(code, text); }

// libzip reports progress as a fraction; Statistics gets it as a percentage, e.g. 0.25 becomes 25.
void fortschritt(zip_t*, double anteil, void* ud)
{
    const auto* e = static_cast<const ZipEreignisse*>(ud);
    if (e->Statistics)
        e->Statistics(anteil * 100.0);
}

// A nonzero answer makes libzip cancel the write in progress.
int abbruch(zip_t*, void* ud) { return halt(*static_cast<const ZipEreignisse*>(ud)) ? 1 : 0; }

void rueckrufe(zip_t* za, const ZipEreignisse& e)
{
    // With a precision of 0.01, progress is reported about once per percent. The events are passed
    // as callback state, so they must outlive the zip_close that uses them.
    zip_register_progress_callback_with_state(za, 0.01, fortschritt, nullptr, const_cast<ZipEreignisse*>(&e));
    zip_register_cancel_callback_with_state(za, abbruch, nullptr, const_cast<ZipEreignisse*>(&e));
}

// A file read at the moment libzip compresses it, so that the window learns which file is worked on.
struct Quelle {
    QString pfad, name;
    std::int64_t groesse = 0;
    time_t zeit = 0;
    // The descriptor stays -1 until libzip opens the source, so a file is only opened when its
    // turn comes inside zip_close.
    int fd = -1;
    // Holds the failure of the last command, which libzip fetches through ZIP_SOURCE_ERROR.
    zip_error_t fehler;
    const ZipEreignisse* e = nullptr;
};

// The callback behind a zip source: libzip sends OPEN, READ until 0 bytes come back, CLOSE, and
// finally FREE. q belongs to the source from its creation on and is deleted at FREE.
zip_int64_t quelleRuf(void* ud, void* daten, zip_uint64_t laenge, zip_source_cmd_t cmd)
{
    auto* q = static_cast<Quelle*>(ud);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // O_NOFOLLOW makes the open fail if the path has turned into a symbolic link since
        // Hinzufuegen checked it. FileStartedCompressing fires here, in the order libzip writes
        // the entries.
        q->fd = ::open(QFile::encodeName(q->pfad).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (q->fd < 0) {
            zip_error_set(&q->fehler, ZIP_ER_OPEN, errno);
            return -1;
        }
        if (q->e->FileStartedCompressing)
            q->e->FileStartedCompressing(q->name, q->groesse);
        return 0;
    case ZIP_SOURCE_READ: {
        // The byte count goes back to libzip as is; 0 at end of file ends the entry.
        const ssize_t n = ::read(q->fd, daten, laenge);
        if (n < 0) {
            zip_error_set(&q->fehler, ZIP_ER_READ, errno);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (q->fd >= 0)
            ::close(q->fd);
        q->fd = -1;
        if (q->e->FileCompressed)
            q->e->FileCompressed(q->name);
        return 0;
    // The size and time were taken from the file before the write began; libzip uses them for the
    // entry.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(daten);
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(q->groesse);
        st->mtime = q->zeit;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&q->fehler, daten, laenge);
    // FREE is the last command: it closes a descriptor still open, releases the error and deletes
    // q, which is not touched afterwards.
    case ZIP_SOURCE_FREE:
        if (q->fd >= 0)
            ::close(q->fd);
        zip_error_fini(&q->fehler);
        delete q;
        return 0;
    // The supported commands, ended by -1; any other command is answered with ZIP_ER_OPNOTSUPP.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&q->fehler, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// An entry counts as a link only when it was made on Unix and its mode, kept in the high 16 bits
// of the external attributes, has the link type. Unreadable attributes count as no link.
bool istLink(zip_t* za, zip_uint64_t i)
{
    zip_uint8_t os = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(za, i, 0, &os, &attr) != 0)
        return false;
    return os == ZIP_OPSYS_UNIX && ((attr >> 16) & S_IFMT) == S_IFLNK;
}

// Discards the archive without writing when it leaves scope. After a successful zip_close the
// handle is already freed, so callers set za to nullptr.
struct Archiv {
    zip_t* za = nullptr;
    ~Archiv()
    {
        if (za)
            zip_discard(za);
    }
};

// Opens an existing archive; sets the code in r when it fails.
zip_t* oeffnen(const QString& archiv, int flags, Ergebnis& r, bool sichern)
{
    // A missing path, or a folder, gives EingabeFehlt or ArchivFehlt at once, with no library
    // text.
    if (!QFileInfo(archiv).isFile()) {
        r.code = sichern ? EingabeFehlt : ArchivFehlt;
        return nullptr;
    }
    int fehler = 0;
    zip_t* za = zip_open(QFile::encodeName(archiv).constData(), flags, &fehler);
    if (!za)
        setzeFehler(r, fehler, sichern);
    return za;
}

// lesen's answer when an entry brings more bytes than allowed (no libzip code).
constexpr int UeberGrenze = -1;

// Reads an entry completely into ziel (a sink), checking the CRC; returns a libzip error, UeberGrenze
// once more than grenze bytes came (grenze < 0: no bound; the excess is never passed on) or 0.
int lesen(zip_t* za, zip_uint64_t i, const std::function<bool(const char*, qint64)>& ziel, const ZipEreignisse& e,
          bool& gestoppt, std::int64_t grenze = -1)
{
    // The stat is taken before reading, for the length check after the loop.
    zip_stat_t st;
    if (zip_stat_index(za, i, 0, &st) != 0)
        return zip_error_code_zip(zip_get_error(za));
    zip_file_t* f = zip_fopen_index(za, i, 0);
    if (!f)
        return zip_error_code_zip(zip_get_error(za));
    // Reads in chunks of 1 << 16 = 65536 bytes.
    std::vector<char> puffer(1 << 16);
    zip_uint64_t gesamt = 0;
    int fehler = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f, puffer.data(), puffer.size());
        if (n < 0) {
            fehler = zip_error_code_zip(zip_file_get_error(f));
            break;
        }
        if (n == 0)
            break;
        gesamt += static_cast<zip_uint64_t>(n);
        // Example: with grenze 100000, two full reads give gesamt 131072 > 100000, so the result
        // is UeberGrenze and the second chunk never reaches ziel.
        if (grenze >= 0 && gesamt > static_cast<zip_uint64_t>(grenze)) {
            fehler = UeberGrenze;
            break;
        }
        // A sink that refuses bytes counts as a write failure. With no sink, as in Testen and
        // Retten, the entry is only read and checked.
        if (ziel && !ziel(puffer.data(), n)) {
            fehler = ZIP_ER_WRITE;
            break;
        }
        // The stop is polled after each chunk. It is reported through gestoppt, not as an error,
        // and it skips the length check.
        if (halt(e)) {
            gestoppt = true;
            break;
        }
    }
    zip_fclose(f);
    // libzip compares the CRC itself when the last byte is read; the length is checked here.
    if (fehler == 0 && !gestoppt && (st.valid & ZIP_STAT_SIZE) && gesamt != st.size)
        fehler = ZIP_ER_CRC;
    return fehler;
}

// The wildcard is converted unanchored and then anchored by hand, matching without regard to case:
// "*.mdb" matches "KUNDEN.MDB" but not "kunden.mdb.bak".
QRegularExpression musterRegex(const QString& muster)
{
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(muster, QRegularExpression::UnanchoredWildcardConversion)
                                  .prepend(QLatin1Char('^'))
                                  .append(QLatin1Char('$')),
                              QRegularExpression::CaseInsensitiveOption);
}

// An fsync on the folder makes a rename into it durable; a folder that cannot be opened is passed
// over.
void ordnerSync(const QString& ordner)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Free bytes for this user on the disk of ordner; -1 when unknown (then nothing is refused for it).
std::int64_t freierPlatz(const QString& ordner)
{
    struct statvfs s;
    if (::statvfs(QFile::encodeName(ordner).constData(), &s) != 0)
        return -1;
    // Blocks free for unprivileged users times the fragment size, e.g. 1000 × 4096 = 4096000
    // bytes.
    return static_cast<std::int64_t>(s.f_bavail) * static_cast<std::int64_t>(s.f_frsize);
}

bool platzReicht(const QString& ordner, std::int64_t bedarf, const Grenzen& g)
{
    const std::int64_t frei = freierPlatz(ordner);
    // Example: 100 MB free with a 20 MB reserve leaves 80 MB, so a need of 90 MB is refused. An
    // unknown free space never refuses.
    return frei < 0 || frei - g.reserve >= bedarf;
}

// The number uses the locale's digit grouping.
QString bytes(std::int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)) + QStringLiteral(" Bytes"); }

// Texts for the program's own result codes; setzeEigenen stores them as the result's library text.
QString eigenerText(int code)
{
    switch (code) {
    case AlleAbgelehnt: return QStringLiteral("Keine der gewählten Dateien wurde zurückgesichert: jede wurde abgelehnt.");
    case ZuGross: return QStringLiteral("Ein Eintrag ist größer, als eine gesicherte Datei sein darf.");
    default: return {};
    }
}

void setzeEigenen(Ergebnis& r, int code)
{
    r.code = code;
    r.bibliotheksText = eigenerText(code);
}

// Why an entry of this declared size is not unpacked; empty when it may be.
QString zuGross(std::int64_t angegeben, const Grenzen& g)
{
    // A declared size equal to the bound is still accepted.
    if (angegeben <= g.hoechstens)
        return {};
    return QStringLiteral("Der Eintrag ist zu groß (") + bytes(angegeben) + QStringLiteral(", höchstens ") + bytes(g.hoechstens) +
           QStringLiteral(").");
}

QString groesserAlsAngegeben(std::int64_t angegeben)
{
    return QStringLiteral("Der Eintrag ist größer als angegeben (mehr als ") + bytes(angegeben) + QStringLiteral(").");
}

// What a killed run left in a folder: the files whose names match muster (own files only, never
// through a link).
void resteEntfernen(const QDir& ordner, const QRegularExpression& muster)
{
    // Only regular files of the running user are removed, and links are not listed at all.
    const uint ich = ::getuid();
    for (const QFileInfo& fi : ordner.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (fi.ownerId() == ich && muster.match(fi.fileName()).hasMatch())
            QFile::remove(fi.absoluteFilePath());
}

// The temporary archives of an update: ours for a first backup ("<archive>.XXXXXX") and libzip's
// beside the file it writes ("<file>.XXXXXX").
QRegularExpression tempArchivMuster(const QString& archivName)
{
    // For an archive "daten.zip" this matches "daten.zip.a1B2c3" and "daten.zip.a1B2c3.Xy9z0Q",
    // but not "daten.zip.alt".
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(archivName) + QStringLiteral("(\\.[A-Za-z0-9]{6}){1,2}$"));
}

// The stop of a write through libzip: the user's, or a disk whose free space fell below the reserve.
struct SchreibWache {
    const ZipEreignisse* e = nullptr;
    QString ordner;
    std::int64_t reserve = 0;
    bool platzFehlt = false;
};

// The user's stop is checked first. Otherwise the write stops once free space falls below the
// reserve, and platzFehlt tells the caller why. Unknown free space never stops it.
int schreibAbbruch(zip_t*, void* ud)
{
    auto* w = static_cast<SchreibWache*>(ud);
    if (halt(*w->e))
        return 1;
    const std::int64_t frei = freierPlatz(w->ordner);
    if (frei >= 0 && frei < w->reserve) {
        w->platzFehlt = true;
        return 1;
    }
    return 0;
}

} // namespace

// Looks the code up and takes the column for the direction. If that column is null, or the code is
// not in the table, the library's text is returned, e.g. code 1 when backing up.
QString ZipFehlertext(int code, bool sichern, const QString& bibliotheksText)
{
    for (const Text& t : tabelle)
        if (t.code == code) {
            const char* s = sichern ? t.sichern : t.ruecksichern;
            if (s)
                return QString::fromUtf8(s);
            break;
        }
    return bibliotheksText;
}

bool EintragZulaessig(const QString& name, const QStringList& muster)
{
    // Refuses names that could reach outside the target folder or name a folder: path separators,
    // a drive colon, any "..", even inside as in "a..b", and names over 255 characters.
    if (name.isEmpty() || name.size() > 255 || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) || name.contains(QLatin1String("..")))
        return false;
    // Control characters, including DEL, are refused too.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    // A name must match at least one pattern, so an empty pattern list refuses every name.
    return std::any_of(muster.cbegin(), muster.cend(), [&](const QString& m) { return musterRegex(m).match(name).hasMatch(); });
}

// Adds the named files of quellOrdner to the archive. The whole archive is written at zip_close,
// so a failure or stop there leaves the previous archive unchanged.
Ergebnis Hinzufuegen(const QString& archiv, const QString& quellOrdner, const QStringList& namen, const ZipEreignisse& e)
{
    Ergebnis r;
    const QFileInfo ai(archiv);
    if (!ai.absoluteDir().exists()) {
        r.code = ArchivOrdnerFehlt;
        return r;
    }
    if (!QDir(quellOrdner).exists()) {
        r.code = ZielFehlt;
        return r;
    }
    // Temporary archives left by a killed update are removed before a new one is made.
    resteEntfernen(ai.absoluteDir(), tempArchivMuster(ai.fileName()));
    if (e.ProcessStarted)
        e.ProcessStarted();
    // libzip writes the new archive into a temporary file beside the one it opened and gives it that
    // file's mode, or the umask's for a new one. A first backup therefore opens an empty file of ours
    // (owner only) and renames it into place afterwards; an existing archive is made owner-only first.
    std::unique_ptr<QTemporaryFile> erstes;
    QString geoeffnet = archiv;
    if (!ai.exists()) {
        erstes = std::make_unique<QTemporaryFile>(archiv + QStringLiteral(".XXXXXX"));
        if (!erstes->open()) {
            r.code = TempFehler;
            r.bibliotheksText = erstes->errorString();
            return r;
        }
        // The temporary file is made owner-only while it is still open and empty.
        erstes->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        erstes->close();
        geoeffnet = erstes->fileName();
    } else {
        QFile::setPermissions(archiv, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    int fehler = 0;
    Archiv a;
    // Our empty temporary file is truncated; an existing archive is opened with its entries, which
    // the new files join.
    a.za = zip_open(QFile::encodeName(geoeffnet).constData(), erstes ? ZIP_TRUNCATE : ZIP_CREATE, &fehler);
    if (!a.za) {
        setzeFehler(r, fehler, true);
        return r;
    }
    for (const QString& name : namen) {
        const QFileInfo fi(QDir(quellOrdner).filePath(name));
        // Links and anything other than a regular file are refused. If OnError answers true the
        // call returns and the discarded handle leaves nothing written.
        if (!fi.isFile() || fi.isSymLink()) {
            if (fehlerFragen(e, DateiNichtLesbar, QString())) {
                r.abgebrochen = true;
                return r;
            }
            r.abgelehnt << name + QStringLiteral(": ") + ZipFehlertext(DateiNichtLesbar, true);
            continue;
        }
        // After the source is created q belongs to it; only when creation fails is q freed here.
        auto* q = new Quelle;
        q->pfad = fi.absoluteFilePath();
        q->name = name;
        q->groesse = fi.size();
        q->zeit = static_cast<time_t>(fi.lastModified().toSecsSinceEpoch());
        q->e = &e;
        zip_error_init(&q->fehler);
        zip_error_t ef;
        zip_error_init(&ef);
        zip_source_t* src = zip_source_function_create(quelleRuf, q, &ef);
        if (!src) {
            zip_error_fini(&q->fehler);
            delete q;
            setzeFehler(r, zip_error_code_zip(&ef), true);
            zip_error_fini(&ef);
            return r;
        }
        zip_error_fini(&ef);
        // ZIP_FL_OVERWRITE replaces an entry of the same name. On failure zip_source_free releases
        // the source, and through FREE also q.
        const zip_int64_t idx = zip_file_add(a.za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            setzeFehler(r, zip_error_code_zip(zip_get_error(a.za)), true);
            return r;
        }
        // Fast deflate: client files compress well already at the lowest level, and a backup of a large
        // data folder must not keep the clerk waiting.
        zip_set_file_compression(a.za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1);
        // Stored as a regular file with mode 0600 in the high 16 bits, where istLink reads the
        // type.
        zip_file_set_external_attributes(a.za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX, (S_IFREG | 0600u) << 16);
        // Only queued here; the list is emptied again if the write at zip_close fails.
        r.erledigt << name;
    }
    // The callbacks are registered just before zip_close, where the files are actually read and
    // compressed.
    rueckrufe(a.za, e);
    if (zip_close(a.za) != 0) {
        const int z = zip_error_code_zip(zip_get_error(a.za));
        // halt is asked too, so a stop the user requested counts as a cancel even when libzip
        // reports another code.
        if (z == ZIP_ER_CANCELLED || halt(e)) {
            r.abgebrochen = true;
            r.code = AbbruchSichern;
        } else {
            setzeFehler(r, z, true);
            r.bibliotheksText = libText(zip_get_error(a.za));
            // The answer of OnError does not matter here, since the operation has already ended.
            fehlerFragen(e, r.code, r.bibliotheksText);
        }
        r.erledigt.clear();
        return r; // Archiv's destructor discards: the previous archive stays as it was.
    }
    // zip_close has freed the handle; clearing it keeps Archiv from discarding it again.
    a.za = nullptr;
    // An archive without entries is not written at all (libzip removes the empty file).
    if (erstes && QFileInfo(geoeffnet).size() > 0) {
        // The temporary file is renamed onto the archive name in one step. If it is empty or gone,
        // erstes removes what is left when it goes out of scope.
        if (::rename(QFile::encodeName(geoeffnet).constData(), QFile::encodeName(archiv).constData()) != 0) {
            r.code = SchreibFehler;
            r.bibliotheksText = QString::fromLocal8Bit(std::strerror(errno));
            r.erledigt.clear();
            return r;
        }
        // The file now lives under the archive's name; erstes must not remove it under its old
        // one.
        erstes->setAutoRemove(false);
    }
    // A new archive is made owner-only as well.
    QFile::setPermissions(archiv, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ordnerSync(ai.absolutePath());
    return r;
}

Ergebnis Auflisten(const QString& archiv, QList<FileInfo>& eintraege, const ZipEreignisse& e)
{
    Ergebnis r;
    // The list is emptied first, so a failed open leaves it empty.
    eintraege.clear();
    Archiv a;
    a.za = oeffnen(archiv, ZIP_RDONLY, r, false);
    if (!a.za) {
        fehlerFragen(e, r.code, r.bibliotheksText);
        return r;
    }
    if (e.ProcessStarted)
        e.ProcessStarted();
    const zip_int64_t n = zip_get_num_entries(a.za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // An entry whose stat fails is left out of the list.
        if (zip_stat_index(a.za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        FileInfo fi;
        fi.name = QString::fromUtf8(st.name);
        fi.groesse = static_cast<std::int64_t>(st.size);
        fi.komprimiert = static_cast<std::int64_t>(st.comp_size);
        fi.crc = st.crc;
        fi.zeit = QDateTime::fromSecsSinceEpoch(st.mtime);
        fi.link = istLink(a.za, static_cast<zip_uint64_t>(i));
        eintraege << fi;
        // A stop keeps the entries read so far; they are still sorted.
        if (halt(e)) {
            r.abgebrochen = true;
            break;
        }
    }
    std::sort(eintraege.begin(), eintraege.end(), [](const FileInfo& x, const FileInfo& y) { return x.name < y.name; });
    return r;
}

// Restores the named entries into zielOrdner. Per entry, after name, presence, link, size and
// space checks, the data goes into a temporary file that is checked, flushed, passed to pruefung
// and renamed onto the target. A refused entry is noted in abgelehnt and the others go on.
Ergebnis Entpacken(const QString& archiv, const QString& zielOrdner, const QStringList& namen, const QStringList& muster,
                   const Pruefung& pruefung, const ZipEreignisse& e, const Grenzen& g)
{
    Ergebnis r;
    Archiv a;
    a.za = oeffnen(archiv, ZIP_RDONLY, r, false);
    if (!a.za) {
        fehlerFragen(e, r.code, r.bibliotheksText);
        return r;
    }
    if (e.ProcessStarted)
        e.ProcessStarted();
    const QDir ziel(zielOrdner);
    // Byte total for the percentage (as declared and within the bounds: more is never written).
    QHash<QString, zip_uint64_t> index;
    std::int64_t gesamt = 0, erledigt = 0;
    for (const QString& name : namen) {
        // A name not found in the archive is left out of the index and refused in the second loop.
        const zip_int64_t i = zip_name_locate(a.za, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        if (i < 0)
            continue;
        zip_stat_t st;
        if (zip_stat_index(a.za, static_cast<zip_uint64_t>(i), 0, &st) == 0)
            gesamt += std::min(static_cast<std::int64_t>(std::min<zip_uint64_t>(st.size, INT64_MAX)), g.hoechstens);
        index.insert(name, static_cast<zip_uint64_t>(i));
    }
    bool gefundenAbgelehnt = false;   // an entry of the archive was refused for itself, not for its name
    for (const QString& name : namen) {
        if (!EintragZulaessig(name, muster)) {
            r.abgelehnt << name + QStringLiteral(": unzulässiger Name");
            continue;
        }
        if (!index.contains(name)) {
            r.abgelehnt << name + QStringLiteral(": nicht im Archiv");
            continue;
        }
        const zip_uint64_t i = index.value(name);
        if (istLink(a.za, i)) {
            r.abgelehnt << name + QStringLiteral(": symbolische Verknüpfung");
            gefundenAbgelehnt = true;
            continue;
        }
        zip_stat_t st;
        zip_stat_index(a.za, i, 0, &st);
        // An entry refused for a reason the user may want to stop at: noted, the code kept as the result
        // where none was set before, and the question whether to go on; true means stop.
        const auto ablehnenUndFragen = [&](const QString& grund, int code, bool alsErgebnis) {
            r.abgelehnt << name + QStringLiteral(": ") + grund;
            gefundenAbgelehnt = true;
            if (alsErgebnis && r.code == Ok)
                r.code = code;
            if (fehlerFragen(e, code, QString())) {
                r.abgebrochen = true;
                return true;
            }
            return false;
        };
        // The declared size bounds the write: a header that understates its entry is caught as soon as
        // more arrives, one that states too much is refused before anything is written.
        const std::int64_t angegeben = (st.valid & ZIP_STAT_SIZE) ? static_cast<std::int64_t>(std::min<zip_uint64_t>(st.size, INT64_MAX))
                                                                 : g.hoechstens;
        // Refused without asking the user and without setting the result code.
        if (const QString grund = zuGross(angegeben, g); !grund.isEmpty()) {
            r.abgelehnt << name + QStringLiteral(": ") + grund;
            gefundenAbgelehnt = true;
            continue;
        }
        // The space is checked against the declared size before anything is written.
        if (!platzReicht(zielOrdner, angegeben, g)) {
            if (ablehnenUndFragen(ZipFehlertext(PlatzFehlt, false), PlatzFehlt, true))
                break;
            continue;
        }
        if (e.FileStartedDecompressing)
            e.FileStartedDecompressing(name, angegeben);
        QTemporaryFile tmp(hilfen::ArbeitsVorlage(ziel.path(), hilfen::Arbeitsrest::Entpacken));
        if (!tmp.open()) {
            if (ablehnenUndFragen(ZipFehlertext(TempFehler, false), TempFehler, false))
                break;
            continue;
        }
        // Made owner-only before any restored byte is written to it.
        tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        bool gestoppt = false;
        bool platzFehlt = false;
        std::int64_t geschrieben = 0, geprueft = 0;
        // The declared size is the read's bound, so an entry cannot bring more than it stated.
        const int fehler = lesen(
            a.za, i,
            [&](const char* d, qint64 n) {
                // erledigt counts across all entries. The min keeps the percentage at most 100.
                erledigt += n;
                geschrieben += n;
                if (e.Statistics && gesamt > 0)
                    e.Statistics(100.0 * static_cast<double>(std::min(erledigt, gesamt)) / static_cast<double>(gesamt));
                // The disk is looked at again every few megabytes: another program may fill it meanwhile.
                if (geschrieben - geprueft >= (std::int64_t(8) << 20)) {
                    geprueft = geschrieben;
                    const std::int64_t frei = freierPlatz(zielOrdner);
                    if (frei >= 0 && frei < g.reserve) {
                        platzFehlt = true;
                        return false;
                    }
                }
                // A short write makes lesen report a write failure.
                return tmp.write(d, n) == n;
            },
            e, gestoppt, angegeben);
        // A stop ends the whole run and replaces any earlier result code.
        if (gestoppt) {
            r.abgebrochen = true;
            r.code = AbbruchEntpacken;
            break;
        }
        if (fehler == UeberGrenze) {
            // A header that understates its entry: the archive is inconsistent, as with a wrong CRC.
            if (ablehnenUndFragen(groesserAlsAngegeben(angegeben), FormatFehler, true))
                break;
            continue;
        }
        if (platzFehlt) {
            if (ablehnenUndFragen(ZipFehlertext(PlatzFehlt, false), PlatzFehlt, true))
                break;
            continue;
        }
        // Flushed and synced before the rename, so the target name only ever points to complete
        // data.
        if (fehler == 0 && (!tmp.flush() || ::fsync(tmp.handle()) != 0)) {
            if (ablehnenUndFragen(ZipFehlertext(SchreibFehler, false), SchreibFehler, false))
                break;
            continue;
        }
        if (fehler != 0) {
            const int code = abbilden(fehler, false);
            r.abgelehnt << name + QStringLiteral(": ") + ZipFehlertext(code, false, libText(fehler));
            gefundenAbgelehnt = true;
            // The first library error becomes the result code; later ones are only listed.
            if (r.code == Ok)
                setzeFehler(r, fehler, false);
            if (fehlerFragen(e, code, libText(fehler))) {
                r.abgebrochen = true;
                break;
            }
            continue;
        }
        const QString zielPfad = ziel.filePath(name);
        // The check gets the temporary file, the entry's name and the target path. A nonempty
        // reason refuses the entry, and the temporary file is removed when tmp goes out of scope.
        if (pruefung) {
            const QString grund = pruefung(tmp.fileName(), name, zielPfad);
            if (!grund.isEmpty()) {
                r.abgelehnt << name + QStringLiteral(": ") + grund;
                gefundenAbgelehnt = true;
                continue;
            }
        }
        // rename(2) replaces the target in one step: a reader sees the old file or the new one.
        if (::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(zielPfad).constData()) != 0) {
            r.abgelehnt << name + QStringLiteral(": ") + ZipFehlertext(ErzeugenFehler, false);
            gefundenAbgelehnt = true;
            continue;
        }
        // After the rename the temporary name no longer exists; autoRemove is turned off for it.
        tmp.setAutoRemove(false);
        ordnerSync(ziel.absolutePath());
        r.erledigt << name;
        if (e.FileDecompressed)
            e.FileDecompressed(name);
    }
    // Example: two names both refused only by name rules or because they are missing give
    // NichtGefunden. If one was refused for itself, as a link or too large, the result is
    // AlleAbgelehnt.
    if (r.code == Ok && !r.abgebrochen && r.erledigt.isEmpty() && !namen.isEmpty()) {
        if (gefundenAbgelehnt)
            setzeEigenen(r, AlleAbgelehnt);
        else
            r.code = NichtGefunden;
    }
    return r;
}

Ergebnis Testen(const QString& archiv, const ZipEreignisse& e, const Grenzen& g)
{
    Ergebnis r;
    Archiv a;
    // ZIP_CHECKCONS asks libzip for its stricter consistency checks while opening. A failed open
    // is returned without asking OnError.
    a.za = oeffnen(archiv, ZIP_RDONLY | ZIP_CHECKCONS, r, false);
    if (!a.za)
        return r;
    if (e.ProcessStarted)
        e.ProcessStarted();
    const zip_int64_t n = zip_get_num_entries(a.za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const zip_uint64_t ix = static_cast<zip_uint64_t>(i);
        const QString name = QString::fromUtf8(zip_get_name(a.za, ix, 0));
        zip_stat_t st;
        const std::int64_t angegeben = zip_stat_index(a.za, ix, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
                                           ? static_cast<std::int64_t>(std::min<zip_uint64_t>(st.size, INT64_MAX))
                                           : g.hoechstens;
        const QString grund = zuGross(angegeben, g);
        // An entry declared above the bound is not read at all; the first such entry sets ZuGross
        // when no code was set before.
        if (!grund.isEmpty()) {
            r.abgelehnt << name + QStringLiteral(": ") + grund;
            if (r.code == Ok)
                setzeEigenen(r, ZuGross);
        } else {
            bool gestoppt = false;
            // With no sink, the entry is only decompressed and checked for CRC and length.
            const int fehler = lesen(a.za, ix, {}, e, gestoppt, angegeben);
            // A stop returns at once with the entries noted so far.
            if (gestoppt) {
                r.abgebrochen = true;
                return r;
            }
            if (fehler == UeberGrenze) {
                r.abgelehnt << name + QStringLiteral(": ") + groesserAlsAngegeben(angegeben);
                if (r.code == Ok)
                    r.code = FormatFehler;
            } else if (fehler != 0) {
                r.abgelehnt << name + QStringLiteral(": ") + libText(fehler);
                if (r.code == Ok)
                    setzeFehler(r, fehler, false);
            }
        }
        // Progress counts entries, not bytes: after the third of four entries it is 75.
        if (e.Statistics)
            e.Statistics(100.0 * static_cast<double>(i + 1) / static_cast<double>(n));
    }
    return r;
}

// Rebuilds a damaged archive from the entries that still read correctly. The new archive is
// written to a temporary file beside the old one and swapped in only after a complete write, with
// the old archive kept as ".alt".
Ergebnis Retten(const QString& archiv, const ZipEreignisse& e, const Grenzen& g)
{
    Ergebnis r;
    const QFileInfo ai(archiv);
    // The new archive of a repair that was killed; the original was never touched.
    resteEntfernen(ai.absoluteDir(), QRegularExpression(QStringLiteral("^\\.zq-retten-")));
    Archiv alt;
    alt.za = oeffnen(archiv, ZIP_RDONLY, r, false);
    if (!alt.za)
        return r;
    if (e.ProcessStarted)
        e.ProcessStarted();
    // The temporary file is made owner-only and closed, then libzip truncates and writes it.
    QTemporaryFile neuDatei(hilfen::ArbeitsVorlage(ai.absolutePath(), hilfen::Arbeitsrest::Retten));
    if (!neuDatei.open()) {
        r.code = TempFehler;
        return r;
    }
    neuDatei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    neuDatei.close();
    int fehler = 0;
    Archiv neu;
    neu.za = zip_open(QFile::encodeName(neuDatei.fileName()).constData(), ZIP_TRUNCATE, &fehler);
    if (!neu.za) {
        setzeFehler(r, fehler, false);
        return r;
    }
    // Each entry is read once to check it (CRC, declared size, bounds) without keeping it, and then
    // copied as it stands from the old archive when the new one is written: memory stays small
    // whatever the entries' sizes.
    std::int64_t bedarf = 0;
    const zip_int64_t n = zip_get_num_entries(alt.za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const zip_uint64_t ix = static_cast<zip_uint64_t>(i);
        // An entry without a readable name is passed over without a note.
        const char* roh = zip_get_name(alt.za, ix, 0);
        if (!roh)
            continue;
        const QString name = QString::fromUtf8(roh);
        zip_stat_t st;
        if (zip_stat_index(alt.za, ix, 0, &st) != 0) {
            r.abgelehnt << name + QStringLiteral(": ") + libText(zip_get_error(alt.za));
            continue;
        }
        const std::int64_t angegeben = (st.valid & ZIP_STAT_SIZE) ? static_cast<std::int64_t>(std::min<zip_uint64_t>(st.size, INT64_MAX))
                                                                 : g.hoechstens;
        if (const QString grund = zuGross(angegeben, g); !grund.isEmpty()) {
            r.abgelehnt << name + QStringLiteral(": ") + grund;
            continue;
        }
        bool gestoppt = false;
        const int f = lesen(alt.za, ix, {}, e, gestoppt, angegeben);
        if (gestoppt) {
            r.abgebrochen = true;
            return r;
        }
        if (f == UeberGrenze) {
            r.abgelehnt << name + QStringLiteral(": ") + groesserAlsAngegeben(angegeben);
            continue;
        }
        if (f != 0) {
            r.abgelehnt << name + QStringLiteral(": ") + libText(f);
            continue;
        }
        // The entry is taken from the old archive as a whole (offset 0, length -1); its data is
        // read again when the new archive is written.
        zip_source_t* src = zip_source_zip(neu.za, alt.za, ix, 0, 0, -1);
        // The raw name keeps the entry's bytes unchanged, and ZIP_FL_ENC_GUESS lets libzip
        // determine their encoding.
        const zip_int64_t idx = src ? zip_file_add(neu.za, roh, src, ZIP_FL_ENC_GUESS) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            r.abgelehnt << name + QStringLiteral(": ") + libText(zip_get_error(neu.za));
            continue;
        }
        if (st.valid & ZIP_STAT_MTIME)
            zip_file_set_mtime(neu.za, static_cast<zip_uint64_t>(idx), st.mtime, 0);
        // The kind of entry (a link stays a link, and is refused as such by the restore).
        zip_uint8_t os = 0;
        zip_uint32_t attr = 0;
        if (zip_file_get_external_attributes(alt.za, ix, 0, &os, &attr) == 0)
            zip_file_set_external_attributes(neu.za, static_cast<zip_uint64_t>(idx), 0, os, attr);
        // The need is the compressed size where known, else the declared size, e.g. entries of 3
        // MB and 5 MB compressed need 8 MB plus the reserve.
        bedarf += (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<std::int64_t>(st.comp_size) : angegeben;
        r.erledigt << name;
    }
    // With nothing salvaged, no new archive is written and the old one stays in place.
    if (r.erledigt.isEmpty()) {
        r.code = FormatFehler;
        return r;
    }
    if (!platzReicht(ai.absolutePath(), bedarf, g)) {
        r.code = PlatzFehlt;
        r.erledigt.clear();
        return r;
    }
    // wache lives until zip_close returns, since the cancel callback reads and writes it.
    SchreibWache wache{&e, ai.absolutePath(), g.reserve};
    zip_register_progress_callback_with_state(neu.za, 0.01, fortschritt, nullptr, const_cast<ZipEreignisse*>(&e));
    zip_register_cancel_callback_with_state(neu.za, schreibAbbruch, nullptr, &wache);
    if (zip_close(neu.za) != 0) {
        const int z = zip_error_code_zip(zip_get_error(neu.za));
        // A stop for lack of space is reported as PlatzFehlt, not as a cancel.
        if (wache.platzFehlt) {
            r.code = PlatzFehlt;
        } else {
            setzeFehler(r, z, false);
            // Only libzip's cancel code counts as a stop.
            r.abgebrochen = z == ZIP_ER_CANCELLED;
        }
        r.erledigt.clear();
        return r;
    }
    neu.za = nullptr;
    // The old archive is closed before its file is renamed.
    zip_discard(alt.za);
    alt.za = nullptr;
    // An earlier ".alt" is removed first. If either rename fails, the old archive is put back
    // under its name.
    const QString kopie = archiv + QStringLiteral(".alt");
    QFile::remove(kopie);
    if (!QFile::rename(archiv, kopie) || ::rename(QFile::encodeName(neuDatei.fileName()).constData(), QFile::encodeName(archiv).constData()) != 0) {
        QFile::rename(kopie, archiv);
        r.code = SchreibFehler;
        return r;
    }
    neuDatei.setAutoRemove(false);
    QFile::setPermissions(archiv, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ordnerSync(ai.absolutePath());
    // An archive rebuilt without some entries is reported as FormatFehler while erledigt keeps the
    // entries saved.
    if (!r.abgelehnt.isEmpty())
        r.code = FormatFehler;
    return r;
}

} // namespace ziparchiv
