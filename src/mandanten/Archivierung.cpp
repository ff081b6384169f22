#include "mandanten/Archivierung.h"

#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace mandanten {

QString ArchivDateiPfad(const QString& ordner, int jahr, int mandantNr)
{
    return QDir(ordner).filePath(u"Jahr%1DUDE%2.MDB"_s.arg(jahr).arg(mandantNr, 3, 10, QLatin1Char('0')));
}

namespace {

// The statements that leave only the year's rows; wage lines go first and also those whose pay run
// is gone already, so the copy holds no orphan line.
struct Schritt {
    const char* sql;
    bool mitJahr;
};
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

} // namespace

ArchivErgebnis ArchivDatenbankErstellen(data::Mandant& m, int jahr, const QString& ordner, bool stumm)
{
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

    [&] {
        if (!QDir().mkpath(ordner)) {
            fehler(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s, 76, u"Der Ordner %1 konnte nicht angelegt werden."_s.arg(ordner));
            return;
        }
        // The work copy lives in a private folder beside the target, so the rename stays on one file system.
        QTemporaryDir arbeit(QDir(ordner).filePath(u".zqarchiv-XXXXXX"_s));
        if (!arbeit.isValid()) {
            fehler(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s, 75, arbeit.errorString());
            return;
        }
        const QString kopie = arbeit.filePath(u"kopie.db"_s);
        const QString neu = arbeit.filePath(u"neu.db"_s);
        if (!QFile::copy(quelle, kopie)) {
            QFile q(quelle);
            fehler(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s, 53, q.exists() ? u"Die Datei ließ sich nicht kopieren."_s
                                                                                       : u"Die Datei %1 fehlt."_s.arg(quelle));
            return;
        }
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
            ws.BeginTrans();
            try {
                for (const Schritt& s : kSchritte) {
                    if (s.mitJahr)
                        db.Execute(QString::fromUtf8(s.sql), dao::Parameter{jahr}, dao::dbFailOnError);
                    else
                        db.Execute(QString::fromUtf8(s.sql), dao::dbFailOnError);
                }
                db.Execute(u"UPDATE Mandanten SET [Aktuelles Abrechnungsjahr] = ? WHERE Nr = ?"_s, dao::Parameter{jahr, nr},
                           dao::dbFailOnError);
                ws.CommitTrans();
            } catch (...) {
                ws.Rollback();
                throw;
            }
            db.CompactInto(neu);
            db.Close();
        } catch (const basis::Fehler& f) {
            db.Close();
            fehler(u"Fehler beim Bearbeiten der umkopierten Mandanten-Datenbank!"_s, f.nummer(), f.beschreibung());
            return;
        }
        QFile::setPermissions(neu, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // rename() replaces an older archive of the same name in one step.
        if (std::rename(QFile::encodeName(neu).constData(), QFile::encodeName(e.datei).constData()) != 0) {
            fehler(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s, 75, u"Die Datei %1 ließ sich nicht anlegen."_s.arg(e.datei));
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
    m.MandantNr = nr;
    m.MandantOeffnen(ok);
    return e;
}

} // namespace mandanten
