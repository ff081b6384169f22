/*
 * Builds an archive database of one client that keeps only one year's rows.
 * ArchivDatenbankErstellen closes the client, copies its database file into a work folder inside
 * the data folder, and opens that copy exclusively. In one transaction it runs kSchritte and sets
 * the current year, then compacts the result into a new file. Einsetzen puts that file into the
 * target folder under the name from ArchivDateiPfad, and the client is reopened at the end in
 * every case. The shared tag ArbeitsZweck lets ResteEntfernen find work files and folders left by
 * earlier runs.
 */
#include "mandanten/Archivierung.h"

#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Arbeitsordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mandanten {

// The client number is padded with zeros to three digits, so number 7 gives DUDE007; 1234 is
// already wider and stays DUDE1234.
QString ArchivDateiPfad(const QString& ordner, int jahr, int mandantNr)
{
    return QDir(ordner).filePath(u"Jahr%1DUDE%2.MDB"_s.arg(jahr).arg(mandantNr, 3, 10, QLatin1Char('0')));
}

namespace {

// The statements that leave only the year's rows; wage lines go first and also those whose pay run
// is gone already, so the copy holds no orphan line.
struct Schritt {
    // Holds exactly one placeholder when mitJahr is set, and none otherwise.
    const char* sql;
    // When true, the year is bound as the statement's only parameter.
    bool mitJahr;
};
// The IS NULL clauses are needed because a comparison with NULL is never true in SQL, so rows
// without a year or date would otherwise survive in the archive.
const Schritt kSchritte[] = {
    {"DELETE FROM Lohnzeilen WHERE JournalLfdNr IS NULL OR JournalLfdNr NOT IN "
     "(SELECT LfdNr FROM Lohnjournal WHERE Abrechnungsjahr = ?)", true},
    {"DELETE FROM Lohnjournal WHERE Abrechnungsjahr IS NULL OR Abrechnungsjahr <> ?", true},
    {"DELETE FROM Jahreswerte WHERE Jahr IS NULL OR Jahr <> ?", true},
    {"DELETE FROM Lohnkonto WHERE Jahr IS NULL OR Jahr <> ?", true},
    {"DELETE FROM Stunden WHERE Datum IS NULL OR Year(Datum) <> ?", true},
    {"DELETE FROM KKErstattungen WHERE Jahr IS NULL OR Jahr <> ?", true},
    {"DELETE FROM Unfallversicherung WHERE Jahr IS NULL OR Jahr <> ?", true},
    {"DELETE FROM SVMeldeportal WHERE Jahr IS NULL OR Jahr <> ?", true},
    {"DELETE FROM LStBescheinigung WHERE Von IS NULL OR Year(Von) <> ?", true},
    // The PINs belong to this office's certificate, not to the auditor.
    {"DELETE FROM Einstellungen WHERE Einstellung IN ('ElsterLStBeschPIN', 'ElsterPSEPIN')", false},
};

// One tag for the work folder, the work file and the cleanup, so that ResteEntfernen finds what an
// interrupted run left behind.
const QString ArbeitsZweck = u"archiv"_s;

// Flushes the folder entry itself, so a rename in it is on disk too; if the folder cannot be
// opened, this is silently skipped.
void ordnerSync(const QString& ordner)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts the finished file under its name in the auditor's folder: renamed when both lie on one file
// system, else copied beside the target into a file of this work and renamed there, so the folder
// never shows a half-written year file. Empty on success, else why not.
QString Einsetzen(const QString& fertig, const QString& ziel, const QString& ordner)
{
    // A rename within one file system replaces the name in a single step.
    if (std::rename(QFile::encodeName(fertig).constData(), QFile::encodeName(ziel).constData()) == 0) {
        ordnerSync(ordner);
        return {};
    }
    // Only a cross-device error (EXDEV) falls through to copying; any other rename error ends here
    // with its system message.
    if (errno != EXDEV)
        return u"Die Datei %1 ließ sich nicht anlegen: %2"_s.arg(ziel, QString::fromLocal8Bit(std::strerror(errno)));
    QFile von(fertig);
    // The work file is created in the target folder itself, so the final rename stays within one
    // file system.
    const std::unique_ptr<QTemporaryFile> nach = hilfen::ArbeitsdateiAnlegen(ordner, ArbeitsZweck);
    if (!von.open(QIODevice::ReadOnly) || !nach)
        return u"Die Datei %1 ließ sich nicht anlegen."_s.arg(ziel);
    QByteArray puffer;
    // Copies in 1 MiB chunks until read yields nothing; a short write stops at once.
    while (!(puffer = von.read(1 << 20)).isEmpty())
        if (nach->write(puffer) != puffer.size())
            return u"Die Datei %1 ließ sich nicht vollständig schreiben: %2"_s.arg(ziel, nach->errorString());
    // Data is flushed and synced before the rename, so the target name never points at unwritten
    // content.
    if (!nach->flush() || ::fsync(nach->handle()) != 0 ||
        std::rename(QFile::encodeName(nach->fileName()).constData(), QFile::encodeName(ziel).constData()) != 0)
        return u"Die Datei %1 ließ sich nicht anlegen."_s.arg(ziel);
    // The file now lives under the target name; this stops the temporary-file object from removing
    // anything when it goes out of scope.
    nach->setAutoRemove(false);
    ordnerSync(ordner);
    return {};
}

} // namespace

void ResteEntfernen(const QString& datenPfad, const QString& ordner)
{
    // The data folder is always cleaned; the target folder only when a name is given.
    hilfen::ArbeitsresteEntfernen(datenPfad, ArbeitsZweck);
    if (ordner.isEmpty())
        return;
    hilfen::ArbeitsresteEntfernen(ordner, ArbeitsZweck);
    // Earlier versions worked beside the target in ".zqarchiv-XXXXXX", a full copy of the client.
    const QDir d(ordner);
    // Only directories owned by the current user are removed, and symbolic links are never
    // followed.
    for (const QFileInfo& e : d.entryInfoList({u".zqarchiv-*"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (e.ownerId() == ::getuid())
            QDir(e.absoluteFilePath()).removeRecursively();
}

ArchivErgebnis ArchivDatenbankErstellen(data::Mandant& m, int jahr, const QString& ordner, bool stumm)
{
    // e.datei is set even when the run fails; e.ok turns true only at the very end, and e.meldung
    // keeps the last message even when stumm suppresses the box.
    ArchivErgebnis e;
    const int nr = m.MandantNr;
    e.datei = ArchivDateiPfad(ordner, jahr, nr);
    auto zeigen = [&](const QString& t) {
        e.meldung = t;
        if (!stumm)
            dialoge::MsgBox(t, dialoge::vbNurOK);
    };
    auto fehler = [&](const QString& was, long nummer, const QString& beschreibung) {
        zeigen(u"%1\n\nNr: %2\nBeschreibung: %3\n\nEs wurde keine Archivdatei erzeugt."_s.arg(was).arg(nummer).arg(beschreibung));
    };

    if (m.offen())
        m.MandantSchliessen();
    const QString quelle = data::Mandant::DateiPfad(m.DatenPfad, nr);

    // The steps run in a lambda called at once, so every failure can simply return and still reach
    // the reopening of the client below.
    [&] {
        if (!QDir().mkpath(ordner)) {
            fehler(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s, 76, u"Der Ordner %1 konnte nicht angelegt werden."_s.arg(ordner));
            return;
        }
        ResteEntfernen(m.DatenPfad, ordner);
        // The full copy (all years, the PINs until they are deleted) is made and reduced in a private
        // folder of the data folder; only the finished year file goes into the auditor's folder.
        std::unique_ptr<QTemporaryDir> arbeit = hilfen::ArbeitsordnerAnlegen(m.DatenPfad, ArbeitsZweck);
        if (!arbeit) {
            fehler(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s, 75,
                   u"Im Datenordner %1 ließ sich kein Arbeitsordner anlegen."_s.arg(QDir::toNativeSeparators(m.DatenPfad)));
            return;
        }
        const QString kopie = arbeit->filePath(u"kopie.db"_s);
        const QString neu = arbeit->filePath(u"neu.db"_s);
        // The work folder is new, so kopie does not exist yet, and QFile::copy does not overwrite.
        if (!QFile::copy(quelle, kopie)) {
            QFile q(quelle);
            fehler(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s, 53, q.exists() ? u"Die Datei ließ sich nicht kopieren."_s
                                                                                       : u"Die Datei %1 fehlt."_s.arg(quelle));
            return;
        }
        // Owner read and write only, since the copy still holds every year and the PINs.
        QFile::setPermissions(kopie, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        dao::Database db;
        try {
            db = dao::Database::Oeffnen(kopie, dao::Modus::Exklusiv);
        } catch (const basis::Fehler& f) {
            fehler(u"Fehler beim Öffnen der umkopierten Mandanten-Datenbank!"_s, f.nummer(), f.beschreibung());
            return;
        }
        try {
            dao::Workspace ws = db.Workspace();
            // Every deletion and the year update commit together; on any exception they are rolled
            // back, and the exception is rethrown to the outer catch, which closes the database
            // and reports the error.
            ws.BeginTrans();
            try {
                for (const Schritt& s : kSchritte) {
                    if (s.mitJahr)
                        db.Execute(QString::fromUtf8(s.sql), dao::Parameter{jahr}, dao::dbFailOnError);
                    else
                        db.Execute(QString::fromUtf8(s.sql), dao::dbFailOnError);
                }
                // Makes the archived year the client's current year in the copy.
                db.Execute(u"UPDATE Mandanten SET [Aktuelles Abrechnungsjahr] = ? WHERE Nr = ?"_s, dao::Parameter{jahr, nr},
                           dao::dbFailOnError);
                ws.CommitTrans();
            } catch (...) {
                ws.Rollback();
                throw;
            }
            // Compaction runs after the commit and writes a separate file, neu, which is the one
            // handed on.
            db.CompactInto(neu);
            db.Close();
        } catch (const basis::Fehler& f) {
            db.Close();
            fehler(u"Fehler beim Bearbeiten der umkopierten Mandanten-Datenbank!"_s, f.nummer(), f.beschreibung());
            return;
        }
        // Only neu remains in the work folder after this.
        QFile::remove(kopie);
        QFile::setPermissions(neu, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString grund = Einsetzen(neu, e.datei, ordner);
        // The work folder is released before any message is shown, whether or not the file was put
        // in place.
        arbeit.reset();
        if (!grund.isEmpty()) {
            fehler(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s, 75, grund);
            return;
        }
        e.ok = true;
        zeigen(u"Die Archivierungsfunktion ist beendet!\n\nDie Datenbank wurde in folgendem Ordner erzeugt: \n\n%1\n\n"
               "und steht dort für Ihre weitere Verarbeitung zur Verfügung.\n\n"
               "Hinweis zur Betriebsprüfung nach GDPdU / GoBD:\n"
               "Die folgende Datei kopieren Sie zur Übergabe an den Betriebsprüfer\n"
               "auf einen Datenträger:\n\n%2\n\n"
               "Beachten Sie dazu bitte auch die im Lieferumfang befindliche PDF-Datei\n"
               "(GDPdU-Erläuterungen.PDF) die weitere Bearbeitungshinweise für den\n"
               "Betriebsprüfer enthält u. ausgedruckt u. mit übergeben werden sollte."_s.arg(QDir::toNativeSeparators(ordner),
                                                                                            QDir::toNativeSeparators(e.datei)));
    }();

    bool ok = false;
    // MandantNr is restored from the saved number before reopening; the ok flag that
    // MandantOeffnen sets is not checked here.
    m.MandantNr = nr;
    m.MandantOeffnen(ok);
    return e;
}

} // namespace mandanten
