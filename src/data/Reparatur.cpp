#include "data/Reparatur.h"

#include "plattform/basis/Fehler.h"
#include "plattform/dao/Database.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace data {

namespace {

std::function<void(ReparaturSchritt)>& sonde()
{
    static std::function<void(ReparaturSchritt)> s;
    return s;
}

void schritt(ReparaturSchritt s)
{
    if (sonde())
        sonde()(s);
}

std::filesystem::path fs(const QString& p) { return std::filesystem::path(p.toStdString()); }

[[noreturn]] void dateiFehler(const QString& was, const std::error_code& ec)
{
    throw basis::Fehler(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + was + QStringLiteral(" (")
                                + QString::fromStdString(ec.message()) + QLatin1Char(')'));
}

// Writes a file's contents to the disk before it takes another name.
void aufPlatte(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY);
    if (fd < 0)
        throw basis::Fehler(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + pfad);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw basis::Fehler(75, QStringLiteral("Fehler beim Schreiben: ") + pfad);
}

void entfernen(const QString& pfad)
{
    std::error_code ec;
    std::filesystem::remove(fs(pfad), ec);
}

} // namespace

void setzeReparaturSonde(std::function<void(ReparaturSchritt)> s) { sonde() = std::move(s); }

QString BackupName(const QString& datei) { return datei.left(datei.size() - 4) + QStringLiteral(".BAK"); }
QString ArbeitsName(const QString& datei) { return datei.left(datei.size() - 4) + QStringLiteral(".TMP"); }

ReparaturErgebnis DateiReparieren(const QString& datei, const std::function<void(const QString&)>& hilfe)
{
    ReparaturErgebnis e;
    e.alteGroesse = QFileInfo(datei).size();
    const QString tmp = ArbeitsName(datei);
    const QString bak = BackupName(datei);
    const QString bakNeu = bak + QStringLiteral("~");
    try {
        schritt(ReparaturSchritt::Pruefen);
        dao::RepairDatabase(datei);
        if (!datei.endsWith(QStringLiteral(".MDB"))) {
            e.nameFalsch = true;
            return e;
        }
        // A work file left by an earlier run is no copy of anything: the database is still there.
        entfernen(tmp);
        entfernen(bakNeu);

        if (hilfe)
            hilfe(datei + QStringLiteral(" wird komprimiert..."));
        schritt(ReparaturSchritt::Komprimieren);
        dao::CompactDatabase(datei, tmp);

        // The compacted file becomes the client file: its user's only, as the program's files are.
        QFile(tmp).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        schritt(ReparaturSchritt::ErgebnisPruefen);
        dao::RepairDatabase(tmp);
        aufPlatte(tmp);

        // The present state becomes the backup: a second name for the same file where the file
        // system allows it, else a copy. The previous backup is replaced only by a complete one.
        schritt(ReparaturSchritt::Sichern);
        std::error_code ec;
        std::filesystem::create_hard_link(fs(datei), fs(bakNeu), ec);
        if (ec) {
            ec.clear();
            std::filesystem::copy_file(fs(datei), fs(bakNeu), ec);
            if (ec)
                dateiFehler(bakNeu, ec);
            aufPlatte(bakNeu);
        }
        std::filesystem::rename(fs(bakNeu), fs(bak), ec);
        if (ec)
            dateiFehler(bak, ec);

        // One atomic step: the database name points at the compacted file.
        schritt(ReparaturSchritt::Ersetzen);
        std::filesystem::rename(fs(tmp), fs(datei), ec);
        if (ec)
            dateiFehler(datei, ec);
        e.neueGroesse = QFileInfo(datei).size();
    } catch (const basis::Fehler& f) {
        e.fehler = f.nummer() != 0 ? f.nummer() : 3146;
        e.beschreibung = f.beschreibung();
        entfernen(tmp);
        entfernen(bakNeu);
    }
    return e;
}

} // namespace data
