/*
 * Manages the client database files named like DUDE007.MDB in one data folder. It lists them with
 * their header data, picks free numbers, deletes and copies whole files, and copies groups of
 * master-data tables from one client into another. An interrupted SQLite transaction is first
 * resolved through its journal by every operation that deletes or copies a file. Each file change
 * ends with an fsync of the folder, so the changed directory entry is durable. Table copies run
 * through one attached connection inside one transaction.
 */
#include "mandanten/Mandantenbestand.h"
#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Database.h"
#include "plattform/dao/Recordset.h"
#include "plattform/hilfen/Arbeitsordner.h"
#include "plattform/hilfen/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace mandanten {

namespace {

// The rollback journal SQLite keeps beside the database during a write transaction.
QString journal(const QString& datei) { return datei + QStringLiteral("-journal"); }

// Counts as hot only when the journal exists with content; a missing or zero-length journal needs
// no rollback.
bool journalHeiss(const QString& datei)
{
    const QFileInfo j(journal(datei));
    return j.exists() && j.size() > 0;
}

// Flushes the folder's directory entries, so a created, linked or removed name survives a crash; a
// folder that cannot be opened is passed over silently.
void ordnerSync(const QString& ordner)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// One column of a table as seen through the DAO field list.
struct Spalte {
    QString name;
    bool zaehler = false;   // an AutoIncrement counter: unique across its table, given by the file itself
};

// Lists the columns of a table, with the counter flag taken from each field's attributes.
QList<Spalte> spalten(dao::Database& db, const QString& tabelle)
{
    QList<Spalte> s;
    // The condition matches no row, so only the field metadata is read.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabelle + QStringLiteral(" WHERE 1=0"), dao::dbOpenSnapshot);
    const dao::Fields f = rs.Fields();
    for (int i = 0; i < f.Count(); ++i)
        s << Spalte{f[i].Name(), (f[i].Attributes() & dao::dbAutoIncrField) != 0};
    rs.Close();
    return s;
}

// Returns the first column of the first row as a number; meant for Count(*) queries.
long anzahl(dao::Database& db, const QString& sql)
{
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    const long n = rs[0].alsLong();
    rs.Close();
    return n;
}

// Bracket quoting lets names such as "Steuer-Nr" or "KKBeitragssätze" stand in SQL.
QString klammern(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

} // namespace

// Accepts exactly eleven characters, "DUDE", three digits and ".MDB", in any case: "dude042.mdb"
// gives 42, "DUDE42.MDB" or "DUDE4X2.MDB" gives -1. The range is therefore 0 to 999.
int MandantNummer(const QString& dateiName)
{
    if (dateiName.size() != 11 || !dateiName.startsWith(QStringLiteral("DUDE"), Qt::CaseInsensitive) ||
        !dateiName.endsWith(QStringLiteral(".MDB"), Qt::CaseInsensitive))
        return -1;
    int n = 0;
    for (int i = 4; i < 7; ++i) {
        const QChar c = dateiName.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// Out-of-range or null values are clamped rather than rejected: month 0 shows as month 1, year
// 2150 as 2100.
QString MonatJahr(const QVariant& monat, const QVariant& jahr)
{
    const int m = hilfen::Begrenzen(hilfen::NullAlsNull(monat), 1, 12);
    const int j = hilfen::Begrenzen(hilfen::NullAlsNull(jahr), 1997, 2100);
    return hilfen::Monatsname(m, false) + QStringLiteral(" - ") + QString::number(j);
}

// Lists every file with a valid client name, sorted by number; the header fields come from the
// first row of the Mandanten table.
QList<MandantZeile> MandantenLesen(const QString& datenPfad)
{
    QList<MandantZeile> liste;
    const QDir d(datenPfad);
    for (const QString& name : d.entryList(QDir::Files, QDir::Name)) {
        const int nr = MandantNummer(name);
        if (nr < 0)
            continue;
        // Two spellings of one number (DUDE007.MDB and dude007.mdb): the first one found counts.
        if (std::any_of(liste.cbegin(), liste.cend(), [&](const MandantZeile& z) { return z.nr == nr; }))
            continue;
        MandantZeile z;
        z.nr = nr;
        z.datei = d.filePath(name);
        // A file that cannot be opened or has no header row is still listed, with lesbar left
        // false and the text fields empty.
        try {
            dao::Database db = dao::Database::Oeffnen(z.datei, dao::Modus::NurLesen);
            try {
                dao::Recordset rs = db.OpenRecordset(QStringLiteral("Mandanten"), dao::dbOpenTable);
                if (!rs.Eof()) {
                    z.suchname = rs["Suchname"].Value().toString();
                    z.steuerNr = rs["Steuer-Nr"].Value().toString();
                    z.monatJahr = MonatJahr(rs["Aktueller Abrechnungsmonat"].Value(), rs["Aktuelles Abrechnungsjahr"].Value());
                    z.lesbar = true;
                }
                rs.Close();
            } catch (const basis::Fehler&) {
            }
            db.Close();
        } catch (const basis::Fehler&) {
        }
        liste << z;
    }
    // Names are sorted as text, but the list must follow the number.
    std::sort(liste.begin(), liste.end(), [](const MandantZeile& a, const MandantZeile& b) { return a.nr < b.nr; });
    return liste;
}

// Lowest number from 0 to 999 with no client file; -1 when all thousand are taken.
int ErsteFreieNr(const QString& datenPfad)
{
    QList<bool> belegt(1000, false);
    for (const QString& name : QDir(datenPfad).entryList(QDir::Files)) {
        const int nr = MandantNummer(name);
        if (nr >= 0)
            belegt[nr] = true;
    }
    for (int i = 0; i < 1000; ++i)
        if (!belegt[i])
            return i;
    return -1;
}

// One past the highest number in use, so gaps below it stay free.
int NaechsteNr(const QString& datenPfad)
{
    int hoechste = -1;
    for (const QString& name : QDir(datenPfad).entryList(QDir::Files))
        hoechste = std::max(hoechste, MandantNummer(name));
    // An empty folder gives -1, not 0.
    if (hoechste < 0)
        return -1;
    // Past 999 the range ends: the first number still free instead.
    return hoechste < 999 ? hoechste + 1 : ErsteFreieNr(datenPfad);
}

// Returns an empty text when nothing was to do or the rollback succeeded, otherwise the SQLite
// message. The busy timeout waits up to five seconds for another connection that still holds the
// file.
QString JournalAufloesen(const QString& datei)
{
    if (!journalHeiss(datei))
        return {};
    // The first read of a connection that may write rolls the interrupted transaction back.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // The message must be read before the connection is closed; a failed open may still leave a
    // handle carrying the error.
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        return QStringLiteral("Die unterbrochene Änderung von ") + datei + QStringLiteral(" konnte nicht zurückgenommen werden: ") + text;
    if (journalHeiss(datei)) {
        // A journal that is not hot (no reserved lock was lost) may stay behind with content:
        // SQLite ignores it, but a copy of the file next to an old journal must not see it either.
        QFile::remove(journal(datei));
    }
    return {};
}

// Returns an empty text on success, else the reason.
QString MandantLoeschen(const QString& datei)
{
    // A journal that cannot be resolved stops the deletion, so the file and its journal stay
    // together.
    const QString j = JournalAufloesen(datei);
    if (!j.isEmpty())
        return j;
    QFile f(datei);
    if (!f.remove())
        return f.errorString();
    if (QFile::exists(journal(datei)) && !QFile::remove(journal(datei)))
        return QStringLiteral("Das Journal ") + journal(datei) + QStringLiteral(" konnte nicht gelöscht werden.");
    // Makes both removals durable.
    ordnerSync(QFileInfo(datei).absolutePath());
    return {};
}

// Copies a whole client file to a new name that must not exist yet. A failure returns e with its
// error number and text set.
KopieErgebnis MandantDateiKopieren(const QString& quelle, const QString& ziel, bool mitEinstellungen)
{
    KopieErgebnis e;
    auto fehler = [&](long nr, const QString& text) {
        e.nr = nr;
        e.beschreibung = text;
        return e;
    };
    if (!QFileInfo::exists(quelle))
        return fehler(53, QStringLiteral("Datei nicht gefunden"));
    if (QFileInfo::exists(ziel))
        return fehler(58, QStringLiteral("Datei existiert bereits"));
    const QString j = JournalAufloesen(quelle);
    if (!j.isEmpty())
        return fehler(3049, j);
    // The temporary file lies in the target folder because link(2) works only within one file
    // system.
    QTemporaryFile tmp(hilfen::ArbeitsVorlage(QFileInfo(ziel).absolutePath(), hilfen::Arbeitsrest::Kopie));
    if (!tmp.open())
        return fehler(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    // Only the name is kept; SQLite opens the empty file itself and treats it as an empty
    // database.
    tmp.close();

    sqlite3* von = nullptr;
    sqlite3* nach = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(quelle).constData(), &von, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(QFile::encodeName(tmp.fileName()).constData(), &nach, SQLITE_OPEN_READWRITE, nullptr);
    QString text;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(von, 5000);
        // On failure the backup API leaves its error on the destination connection.
        sqlite3_backup* b = sqlite3_backup_init(nach, "main", von, "main");
        if (!b) {
            rc = sqlite3_errcode(nach);
            text = QString::fromUtf8(sqlite3_errmsg(nach));
        } else {
            // A page count of -1 copies every page in one step; success is SQLITE_DONE, which is
            // mapped to SQLITE_OK.
            rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
            else
                text = QString::fromUtf8(sqlite3_errstr(rc));
        }
    } else {
        text = QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_close(von);
    sqlite3_close(nach);
    if (rc != SQLITE_OK)
        return fehler(3049, text);

    // When the settings cannot be cleared, the copy still goes ahead with them and
    // einstellungenGeleert stays false.
    if (!mitEinstellungen) {
        try {
            dao::Database db = dao::Database::Oeffnen(tmp.fileName(), dao::Modus::Exklusiv);
            db.Execute(QStringLiteral("DELETE * FROM Einstellungen"), dao::dbFailOnError);
            db.Close();
            e.einstellungenGeleert = true;
        } catch (const basis::Fehler&) {
        }
    }
    {
        // The data must be on disk before the new name points to it.
        QFile f(tmp.fileName());
        if (f.open(QIODevice::ReadWrite)) {
            ::fsync(f.handle());
            f.close();
        }
    }
    // link(2) refuses an existing target: a client created meanwhile is never replaced.
    if (::link(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(ziel).constData()) != 0)
        return fehler(errno == EEXIST ? 58 : 75, QString::fromLocal8Bit(std::strerror(errno)));
    // The temporary name is removed when tmp goes out of scope; the hard link keeps the data under
    // ziel.
    ordnerSync(QFileInfo(ziel).absolutePath());
    e.ok = true;
    return e;
}

// The table group behind each option box; the first table is the master, the others hang on its
// key. An unknown box copies nothing.
QStringList KopierTabellen(int box)
{
    switch (box) {
    case 0: return {QStringLiteral("Banken")};
    case 1: return {QStringLiteral("Krankenkassen"), QStringLiteral("KKBeitragssätze")};
    case 2: return {QStringLiteral("Lohnart")};
    case 3: return {QStringLiteral("Lohngruppe")};
    case 4: return {QStringLiteral("Personal"), QStringLiteral("Festbezug"), QStringLiteral("Festabzug")};
    default: return {};
    }
}

// Copies rows of the chosen groups from quelle into ziel, counting copied and skipped rows per
// table with a reason. Either all groups land or, on any error, none do and the counts are zero.
KopieErgebnis TabellenKopieren(const QString& quelle, const QString& ziel, const QList<int>& boxen)
{
    KopieErgebnis e;
    auto fehler = [&](long nr, const QString& text, bool quelleFehlt) {
        e.nr = nr;
        e.beschreibung = text;
        e.quelleNichtGeoeffnet = quelleFehlt;
        return e;
    };
    // Both files are written or read under exclusive access, so any interrupted change is resolved
    // first.
    for (const QString& datei : {quelle, ziel}) {
        const QString j = JournalAufloesen(datei);
        if (!j.isEmpty())
            return fehler(3049, j, datei == quelle);
    }
    dao::Database db;
    try {
        db = dao::Database::Oeffnen(quelle, dao::Modus::Exklusiv);
        // The open is lazy: a file that is no database shows at its first read.
        anzahl(db, QStringLiteral("SELECT Count(*) FROM Mandanten"));
    } catch (const basis::Fehler& f) {
        try {
            db.Close();
        } catch (const basis::Fehler&) {
        }
        return fehler(f.nummer(), f.beschreibung(), true);
    }
    try {
        // With the target attached, each copy is one INSERT … SELECT inside one transaction across
        // both files.
        db.Attach(ziel, QStringLiteral("zq_ziel"));
        dao::Workspace ws = db.Workspace();
        ws.BeginTrans();
        try {
            // Holds the master numbers this copy inserts into the target, the only owners that
            // dependent rows may follow.
            db.Execute(QStringLiteral("CREATE TEMP TABLE zq_neu (nr INTEGER PRIMARY KEY)"), dao::dbFailOnError);
            for (int box : boxen) {
                const QStringList tabellen = KopierTabellen(box);
                // Cleared per group, so the numbers of staff members never admit fund rates, or
                // the other way round.
                db.Execute(QStringLiteral("DELETE FROM temp.zq_neu"), dao::dbFailOnError);
                for (int i = 0; i < tabellen.size(); ++i) {
                    const QString t = klammern(tabellen[i]);
                    const QString zt = QStringLiteral("zq_ziel.") + t;
                    // Counters (the line numbers of fixed pay items and deductions, the rate numbers) are
                    // unique across the whole table and mean nothing outside their file: the target gives
                    // the copied rows numbers of its own, so a number the target used for another row never
                    // keeps a row out.
                    QStringList gemeinsam;
                    const QList<Spalte> zielSpalten = spalten(db, zt);
                    for (const Spalte& s : spalten(db, t)) {
                        const auto z = std::find_if(zielSpalten.cbegin(), zielSpalten.cend(),
                                                    [&](const Spalte& x) { return x.name.compare(s.name, Qt::CaseInsensitive) == 0; });
                        // A column missing on either side, or a counter on either side, is left
                        // out, so the target fills its own defaults and counter values.
                        if (z != zielSpalten.cend() && !z->zaehler && !s.zaehler)
                            gemeinsam << klammern(s.name);
                    }
                    const QString liste = gemeinsam.join(QStringLiteral(", "));
                    // The master's key is "Nr"; the rows that hang on it name it in "Nr" (rates) or
                    // "PersonalNr" (fixed pay items and deductions).
                    const QString masterSchluessel = QStringLiteral("[Nr]");
                    const QString abhSchluessel = tabellen[0] == QLatin1String("Personal") ? QStringLiteral("[PersonalNr]")
                                                                                           : QStringLiteral("[Nr]");
                    const bool master = i == 0;
                    const bool mitAbhaengigen = tabellen.size() > 1;
                    // All source rows of the table count; the skipped number is this total minus
                    // the rows inserted.
                    const long vorhanden = anzahl(db, QStringLiteral("SELECT Count(*) FROM ") + t);
                    QString bedingung;
                    long erklaert = 0;   // rows skipped for the reason named below
                    QString grund;
                    if (master) {
                        // Recorded before the insert, while "not in the target" still means "new";
                        // afterwards every copied number would be in the target.
                        if (mitAbhaengigen)
                            db.Execute(QStringLiteral("INSERT INTO temp.zq_neu (nr) SELECT ") + masterSchluessel + QStringLiteral(" FROM ") + t +
                                           QStringLiteral(" WHERE ") + masterSchluessel + QStringLiteral(" NOT IN (SELECT ") +
                                           masterSchluessel + QStringLiteral(" FROM ") + zt + QStringLiteral(" WHERE ") + masterSchluessel +
                                           QStringLiteral(" IS NOT NULL)"),
                                       dao::dbFailOnError);
                        erklaert = anzahl(db, QStringLiteral("SELECT Count(*) FROM ") + t + QStringLiteral(" WHERE ") + masterSchluessel +
                                                  QStringLiteral(" IN (SELECT ") + masterSchluessel + QStringLiteral(" FROM ") + zt +
                                                  QStringLiteral(")"));
                        grund = QStringLiteral("Nr schon vorhanden");
                    } else {
                        // A row goes only with a master this copy inserted: a master of the same number
                        // that the target had already is another record (another person, another fund).
                        bedingung = QStringLiteral(" WHERE ") + abhSchluessel + QStringLiteral(" IN (SELECT nr FROM temp.zq_neu)");
                        erklaert = anzahl(db, QStringLiteral("SELECT Count(*) FROM ") + t + QStringLiteral(" WHERE ") + abhSchluessel +
                                                  QStringLiteral(" IS NULL OR ") + abhSchluessel +
                                                  QStringLiteral(" NOT IN (SELECT nr FROM temp.zq_neu)"));
                        grund = tabellen[0] == QLatin1String("Personal") ? QStringLiteral("Mitarbeiter nicht kopiert")
                                                                         : QStringLiteral("Krankenkasse nicht kopiert");
                    }
                    // Example: source Personal holds numbers 1–10 and the target already has 3 and
                    // 7. Eight numbers go into zq_neu and erklaert is 2. If a constraint also
                    // refuses number 5, neu is 7 and skipped is 3, reported as 2 "Nr schon
                    // vorhanden" and 1 "vom Ziel abgelehnt". Number 5 then leaves zq_neu below.
                    const long neu = db.Execute(QStringLiteral("INSERT OR IGNORE INTO ") + zt + QStringLiteral(" (") + liste +
                                                    QStringLiteral(") SELECT ") + liste + QStringLiteral(" FROM ") + t + bedingung,
                                                dao::dbFailOnError);
                    e.kopiert += neu;
                    e.uebersprungen += vorhanden - neu;
                    // The capped count keeps the explained part from exceeding the rows actually
                    // skipped.
                    erklaert = std::min<long>(erklaert, vorhanden - neu);
                    if (erklaert > 0)
                        e.uebersprungenJe << Uebersprungen{tabellen[i], erklaert, grund};
                    if (vorhanden - neu > erklaert)
                        e.uebersprungenJe << Uebersprungen{tabellen[i], vorhanden - neu - erklaert, QStringLiteral("vom Ziel abgelehnt")};
                    if (master && mitAbhaengigen) {
                        // A master refused for another reason than its key is no owner of rows either.
                        db.Execute(QStringLiteral("DELETE FROM temp.zq_neu WHERE nr NOT IN (SELECT ") + masterSchluessel +
                                       QStringLiteral(" FROM ") + zt + QStringLiteral(" WHERE ") + masterSchluessel +
                                       QStringLiteral(" IS NOT NULL)"),
                                   dao::dbFailOnError);
                    }
                }
            }
            db.Execute(QStringLiteral("DROP TABLE temp.zq_neu"), dao::dbFailOnError);
            ws.CommitTrans();
        } catch (...) {
            // Undoes every group copied so far, then passes the error on to the outer handler.
            ws.Rollback();
            throw;
        }
        db.Detach(QStringLiteral("zq_ziel"));
        db.Close();
        e.ok = true;
    } catch (const basis::Fehler& f) {
        e.nr = f.nummer();
        e.beschreibung = f.beschreibung();
        e.kopiert = e.uebersprungen = 0;
        e.uebersprungenJe.clear();
        try {
            db.Close();
        } catch (const basis::Fehler&) {
        }
    }
    return e;
}

} // namespace mandanten
