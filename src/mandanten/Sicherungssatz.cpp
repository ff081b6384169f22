/*
 * Lists the files of the two backup sets, builds their set titles, archive names and restore
 * patterns, and runs backup and restore through the ZIP layer. The mask is split once by
 * MaskeZerlegen, and the set lists skip its first part, so only the further parts feed the
 * additional set. Sichern rolls back interrupted transactions in client files before it hands the
 * rest to ziparchiv::Hinzufuegen. Ruecksichern gives ziparchiv::Entpacken a check that runs on
 * each extracted temporary file before that file may replace its target.
 */
#include "mandanten/Sicherungssatz.h"
#include "mandanten/Mandantenbestand.h"
#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Database.h"
#include "plattform/hilfen/Arbeitsordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace mandanten {

// The split keeps empty segments, so "" or a trailing ";" yields a part whose folder and pattern
// are both empty. A segment without "*" becomes all folder. Example: "C:\D\*.MDB;C:\L\*.TXT" gives
// {"C:\D\", "*.MDB"} and {"C:\L\", "*.TXT"}.
QList<MaskenTeil> MaskeZerlegen(const QString& maske)
{
    QList<MaskenTeil> teile;
    for (const QString& teil : maske.split(QLatin1Char(';'))) {
        const qsizetype stern = teil.indexOf(QLatin1Char('*'));
        if (stern < 0)
            teile << MaskenTeil{teil, QString()};
        else
            teile << MaskenTeil{teil.left(stern), teil.mid(stern)};
    }
    return teile;
}

namespace {
// Regular files of the folder in name order, without symbolic links, whose names the ZIP layer
// admits for the patterns. An empty folder returns at once, because a QDir with an empty path
// would list the current directory.
QList<SicherungsDatei> dateien(const QString& ordner, const QStringList& muster)
{
    QList<SicherungsDatei> liste;
    if (ordner.isEmpty())
        return liste;
    const QDir d(ordner);
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (!ziparchiv::EintragZulaessig(fi.fileName(), muster))
            continue;
        liste << SicherungsDatei{fi.fileName(), fi.size()};
    }
    return liste;
}
} // namespace

QList<SicherungsDatei> MandantenDateien(const QString& datenPfad) { return dateien(datenPfad, {QStringLiteral("*.MDB")}); }

// Part 0 is left out. A name found in several parts is kept from the first part that lists it, and
// the merged list is then sorted by name.
QList<SicherungsDatei> ZusatzDateien(const QList<MaskenTeil>& teile)
{
    QList<SicherungsDatei> liste;
    for (qsizetype i = 1; i < teile.size(); ++i)
        for (const SicherungsDatei& d : dateien(teile[i].ordner, {teile[i].muster}))
            if (std::none_of(liste.cbegin(), liste.cend(), [&](const SicherungsDatei& x) { return x.name == d.name; }))
                liste << d;
    std::sort(liste.begin(), liste.end(), [](const SicherungsDatei& a, const SicherungsDatei& b) { return a.name < b.name; });
    return liste;
}

QString SatzBezeichnung(bool mandanten)
{
    return QStringLiteral("Sicherungssatz: ") + (mandanten ? QStringLiteral("Mandanten") : QStringLiteral("Zusatz")) + QStringLiteral("-Daten");
}

// The path is joined without a separator, so it must already end with one: "D:\S\" + "Lohn" with
// mandanten gives "D:\S\LohnMandanten.ZIP".
QString ArchivName(const QString& sicherungsPfad, const QString& stamm, bool mandanten)
{
    return sicherungsPfad + stamm + (mandanten ? QStringLiteral("Mandanten") : QStringLiteral("Zusatz")) + QStringLiteral(".ZIP");
}

QStringList SatzMuster(bool mandanten, const QList<MaskenTeil>& teile)
{
    if (mandanten)
        return {QStringLiteral("*.MDB")};
    QStringList m;
    for (qsizetype i = 1; i < teile.size(); ++i)
        if (!teile[i].muster.isEmpty())
            m << teile[i].muster;
    return m;
}

// Only the first seven characters are examined. isDigit also accepts non-ASCII digits, so the
// code-point test keeps only '0'..'9'. Example: "dude007.mdb" with nr 7 reads "007" and returns
// true.
bool IstMandantenDatei(const QString& name, int nr)
{
    if (name.size() < 7 || !name.startsWith(QStringLiteral("DUDE"), Qt::CaseInsensitive))
        return false;
    for (int i = 4; i < 7; ++i)
        if (!name.at(i).isDigit() || name.at(i).unicode() > '9')
            return false;
    return name.mid(4, 3).toInt() == nr;
}

ziparchiv::Ergebnis Sichern(const QString& archiv, const QString& ordner, const QStringList& namen, bool mandanten,
                            const ziparchiv::ZipEreignisse& e)
{
    QStringList lesbar;
    QStringList abgelehnt;
    for (const QString& n : namen) {
        // Only the client set resolves journals. A non-empty reason keeps that file out of the
        // archive, and its refusal is listed before those of the ZIP layer.
        const QString grund = mandanten ? JournalAufloesen(QDir(ordner).filePath(n)) : QString();
        if (grund.isEmpty())
            lesbar << n;
        else
            abgelehnt << n + QStringLiteral(": ") + grund;
    }
    ziparchiv::Ergebnis r = ziparchiv::Hinzufuegen(archiv, ordner, lesbar, e);
    r.abgelehnt = abgelehnt + r.abgelehnt;
    return r;
}

ziparchiv::Ergebnis Ruecksichern(const QString& archiv, const QString& ordner, const QStringList& namen, bool mandanten,
                                 const QStringList& muster, const QString& backupOrdner, const ziparchiv::ZipEreignisse& e)
{
    // The backup folder is made up front, because the check below copies into it.
    if (!backupOrdner.isEmpty())
        QDir().mkpath(backupOrdner);
    // The report folder may not have been made yet on this machine.
    QDir().mkpath(ordner);
    // Temporary files of a restore that was killed midway; the targets themselves were never touched.
    hilfen::ArbeitsresteEntfernen(ordner, hilfen::Arbeitsrest::Entpacken);
    // The ZIP layer calls this once per entry, with the extracted temporary file, the entry name
    // and the file it would replace. An empty return lets the entry through; any text refuses it.
    // The content is checked before the target is touched, so a refused entry never causes a
    // journal rollback or a backup copy.
    const auto pruefung = [&](const QString& temp, const QString& name, const QString& ziel) -> QString {
        if (mandanten && name.endsWith(QStringLiteral(".MDB"), Qt::CaseInsensitive)) {
            // Any intact SQLite file (an empty one too) passes the integrity check; a client file must
            // also hold what the open of a client needs, or the restored client would not open.
            const bool mandant = MandantNummer(name) >= 0;
            // Only numbered client files are refused for being empty; other .MDB files still go
            // through the integrity check.
            if (mandant && QFileInfo(temp).size() == 0)
                return QStringLiteral("Die gesicherte Datei ist leer.");
            QString grund;
            try {
                dao::Database db = dao::Database::Oeffnen(temp, dao::Modus::Exklusiv);
                // The inner try lets Close run after a failed check; the outer one catches a
                // failed open.
                try {
                    const QStringList fehler = db.IntegrityCheck();
                    if (!fehler.isEmpty())
                        grund = QStringLiteral("Die gesicherte Datenbank ist beschädigt: ") + fehler.first();
                    else if (const QString t = mandant ? data::Mandant::TabellenPruefen(db) : QString(); !t.isEmpty())
                        grund = QStringLiteral("Die gesicherte Datei ist keine Mandanten-Datenbank (") + t + QStringLiteral(").");
                } catch (const basis::Fehler& f) {
                    grund = QStringLiteral("Die gesicherte Datenbank ist nicht lesbar: ") + f.beschreibung();
                }
                db.Close();
            } catch (const basis::Fehler& f) {
                grund = QStringLiteral("Die gesicherte Datenbank ist nicht lesbar: ") + f.beschreibung();
            }
            // Removes any journal the check's open left beside the temporary file, whether the
            // check passed or not.
            QFile::remove(temp + QStringLiteral("-journal"));
            if (!grund.isEmpty())
                return grund;
        }
        if (!QFileInfo::exists(ziel))
            return {};
        if (mandanten) {
            const QString j = JournalAufloesen(ziel);
            if (!j.isEmpty())
                return j;
        }
        if (!backupOrdner.isEmpty()) {
            const QString kopie = QDir(backupOrdner).filePath(name);
            // QFile::copy does not overwrite, so an older backup copy is removed first.
            QFile::remove(kopie);
            if (!QFile::copy(ziel, kopie))
                return QStringLiteral("Die Sicherheitskopie ") + kopie + QStringLiteral(" konnte nicht angelegt werden.");
            // Gives the copy owner read and write permission, whatever bits it took over from the
            // current file.
            QFile::setPermissions(kopie, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        return {};
    };
    return ziparchiv::Entpacken(archiv, ordner, namen, muster, pruefung, e);
}

} // namespace mandanten
