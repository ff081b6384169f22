/*
 * The tests drive the client file functions of mandanten. They list numbered client files in a
 * data folder, copy and delete them, copy tables between two client files, pick the next client
 * number, and back up and restore files through a zip archive. Bestand gives each test a program
 * folder with the template and an empty data folder. MandantDatei copies that template into a
 * numbered client file. The client files are SQLite databases, so helpers open them with sqlite3
 * directly to build interrupted, foreign or damaged files, and Wert reads single values back from
 * closed files.
 */
#include "mandanten/Mandantenbestand.h"
#include "mandanten/Sicherungssatz.h"
#include "mandanten/MandantenFixture.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sqlite3.h>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using mandantentest::Wert;

class Bestand : public testhilfe::TestMitDialogen {
protected:
    QString programm, daten;
    void SetUp() override
    {
        // The base SetUp runs first because ordner() below comes from it.
        testhilfe::TestMitDialogen::SetUp();
        programm = ordner() + QStringLiteral("/programm");
        daten = ordner() + QStringLiteral("/daten");
        QDir().mkpath(daten);
        // The template goes into programm, where MandantDatei copies ZQLOHN.MDB from.
        testmandanten::VorlageBereitstellen(programm);
    }
    // The result is daten/DUDE<nr with three digits>.MDB; an empty name becomes "Test <nr>".
    QString mandant(int nr, const QString& name = {}) { return mandantentest::MandantDatei(programm, daten, nr, name); }
};

void schreiben(const QString& pfad, const QByteArray& b)
{
    // An ASSERT in this void helper only returns from the helper, and the calling test goes on.
    // The file is closed when f leaves scope.
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// An unreadable or missing file gives an empty array, the same as an empty file.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A plain database of 500 rows and a hot journal: a process changed every row, spilled pages into
// the file and died before its commit.
void mitHeissemJournal(const QString& pfad)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(pfad).constData(), &db), SQLITE_OK);
    // The starting state is 500 rows, each a zero blob of 1000 bytes, committed.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500) "
                               "INSERT INTO t SELECT zeroblob(1000) FROM n;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // The child's cache of two pages forces the changed pages into the database file before any
    // commit. _exit leaves without a commit or a close, so the rollback journal stays behind, hot.
    const pid_t kind = fork();
    if (kind == 0) {
        sqlite3* k = nullptr;
        sqlite3_open(QFile::encodeName(pfad).constData(), &k);
        sqlite3_exec(k, "PRAGMA synchronous=OFF; PRAGMA cache_size=2; BEGIN; UPDATE t SET x = randomblob(1000);", nullptr, nullptr, nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    // A non-empty -journal file shows the child died mid-transaction.
    ASSERT_GT(QFileInfo(pfad + QStringLiteral("-journal")).size(), 0);
}

// Counts the rows still holding the zero blob: 500 means every change of the dead transaction was
// undone. It gives -1 when the query yields no row.
long nullen(const QString& pfad)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM t WHERE x = zeroblob(1000)", -1, &st, nullptr);
    long n = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

TEST_F(Bestand, ClientFilesAreThreeDigitNamesOnly)
{
    mandant(7);
    // The lower-case copy still counts, as client 3. The names with two or four digits, a letter
    // or a dash do not.
    QFile::copy(daten + QStringLiteral("/DUDE007.MDB"), daten + QStringLiteral("/dude003.mdb"));
    for (const char* n : {"DUDE07.MDB", "DUDE12A.MDB", "ZQLOABC.MDB", "DUDE0007.MDB", "DUDE-12.MDB"})
        QFile::copy(daten + QStringLiteral("/DUDE007.MDB"), daten + QLatin1Char('/') + QLatin1String(n));
    // A file with a valid name but text content is listed with lesbar false instead of being
    // skipped.
    schreiben(daten + QStringLiteral("/DUDE009.MDB"), "kein Mandant");
    {
        dao::Database db = dao::Database::Oeffnen(daten + QStringLiteral("/DUDE007.MDB"), dao::Modus::Exklusiv);
        // With month and year cleared, the listing falls back to "Jan - 1997". The template's
        // month 3 of 2024 reads "Mär - 2024".
        db.Execute(QStringLiteral("UPDATE Mandanten SET [Steuer-Nr] = '12/345', [Aktueller Abrechnungsmonat] = Null, "
                                  "[Aktuelles Abrechnungsjahr] = Null"),
                   dao::dbFailOnError);
        db.Close();
    }
    const auto liste = mandanten::MandantenLesen(daten);
    ASSERT_EQ(liste.size(), 3);
    EXPECT_EQ(liste[0].nr, 3);
    EXPECT_EQ(liste[0].monatJahr, QStringLiteral("Mär - 2024"));
    EXPECT_EQ(liste[1].nr, 7);
    EXPECT_EQ(liste[1].steuerNr, QStringLiteral("12/345"));
    EXPECT_EQ(liste[1].monatJahr, QStringLiteral("Jan - 1997"));
    EXPECT_EQ(liste[2].nr, 9);
    EXPECT_FALSE(liste[2].lesbar);
    // The numbers in use are 3, 7 and 9, so 0 is the first free one.
    EXPECT_EQ(mandanten::ErsteFreieNr(daten), 0);
    EXPECT_TRUE(mandanten::IstMandantenDatei(QStringLiteral("DUDE012.MDB"), 12));
    EXPECT_FALSE(mandanten::IstMandantenDatei(QStringLiteral("DUDE12A.MDB"), 12));
}

TEST_F(Bestand, HotJournalIsRolledBackBeforeCopyAndDelete)
{
    const QString p = daten + QStringLiteral("/DUDE004.MDB");
    mitHeissemJournal(p);
    // The copy first undoes the dead transaction in the source. Afterwards the journal is gone,
    // and both source and copy hold all 500 zero rows.
    const auto k = mandanten::MandantDateiKopieren(p, daten + QStringLiteral("/DUDE005.MDB"), true);
    ASSERT_TRUE(k.ok) << k.beschreibung.toStdString();
    EXPECT_FALSE(QFile::exists(p + QStringLiteral("-journal")));
    EXPECT_EQ(nullen(p), 500);
    EXPECT_EQ(nullen(daten + QStringLiteral("/DUDE005.MDB")), 500);

    // Copy never replaces; delete removes the file with its journal.
    const auto z = mandanten::MandantDateiKopieren(p, daten + QStringLiteral("/DUDE005.MDB"), true);
    EXPECT_FALSE(z.ok);
    EXPECT_EQ(z.nr, 58);
    mitHeissemJournal(daten + QStringLiteral("/DUDE006.MDB"));
    // An empty text means success. The file and its journal both go, leaving only the two other
    // files.
    EXPECT_EQ(mandanten::MandantLoeschen(daten + QStringLiteral("/DUDE006.MDB")), QString());
    EXPECT_EQ(QDir(daten).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("DUDE004.MDB"), QStringLiteral("DUDE005.MDB")}));
    // Deleting a file that no longer exists returns an error text.
    EXPECT_FALSE(mandanten::MandantLoeschen(daten + QStringLiteral("/DUDE006.MDB")).isEmpty());
}

TEST_F(Bestand, FileCopyEmptiesSettingsUnlessKept)
{
    const QString q = mandant(1);
    {
        dao::Database db = dao::Database::Oeffnen(q, dao::Modus::Exklusiv);
        db.Execute(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('X', '1')"), dao::dbFailOnError);
        db.Close();
    }
    // Without keeping, the copy's settings table is emptied and the result says so.
    const auto leer = mandanten::MandantDateiKopieren(q, daten + QStringLiteral("/DUDE002.MDB"), false);
    ASSERT_TRUE(leer.ok);
    EXPECT_TRUE(leer.einstellungenGeleert);
    EXPECT_EQ(Wert(daten + QStringLiteral("/DUDE002.MDB"), QStringLiteral("SELECT Count(*) FROM Einstellungen")).toInt(), 0);
    const auto mit = mandanten::MandantDateiKopieren(q, daten + QStringLiteral("/DUDE003.MDB"), true);
    ASSERT_TRUE(mit.ok);
    EXPECT_FALSE(mit.einstellungenGeleert);
    EXPECT_EQ(Wert(daten + QStringLiteral("/DUDE003.MDB"), QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = 'X'")).toString(),
              QStringLiteral("1"));
    // 0x0077 covers every group and other permission bit of QFileDevice, so the copy is accessible
    // to its owner only.
    EXPECT_EQ(QFile(daten + QStringLiteral("/DUDE003.MDB")).permissions() & 0x0077, 0);
    // Files 1, 2 and 3 exist, so 0 is still free.
    EXPECT_EQ(mandanten::ErsteFreieNr(daten), 0);
}

TEST_F(Bestand, TableCopyTakesFixedPayOnlyWithEmployeesItInserted)
{
    const QString q = mandant(1), z = mandant(2);
    mandantentest::DoppelteSchluessel(q, z);
    const auto e = mandanten::TabellenKopieren(q, z, {0, 1, 4});
    ASSERT_TRUE(e.ok) << e.beschreibung.toStdString();
    // Banken: 1 and 5 exist; Krankenkassen 1 and its rate exist; Personal: 1 exists, 2 is new; of the
    // fixed pay items only employee 2's goes (employee 1's line 7 would join another person).
    EXPECT_EQ(e.kopiert, 2);
    EXPECT_EQ(e.uebersprungen, 2 + 2 + 1 + 2);
    // Where a Nr exists on both sides, the target's row stays untouched.
    EXPECT_EQ(Wert(z, QStringLiteral("SELECT Bezeichnung FROM Banken WHERE Nr = 5")).toString(), QStringLiteral("Zielbank"));
    EXPECT_EQ(Wert(z, QStringLiteral("SELECT Suchname FROM Personal WHERE Nr = 1")).toString(), QStringLiteral("Ziel, Erna"));
    EXPECT_EQ(Wert(z, QStringLiteral("SELECT Count(*) FROM Festbezug WHERE PersonalNr = 1")).toInt(), 1);
    EXPECT_EQ(Wert(z, QStringLiteral("SELECT Menge FROM Festbezug WHERE PersonalNr = 2")).toDouble(), 5.0);

    // A target that cannot be attached leaves nothing half-done.
    const auto f = mandanten::TabellenKopieren(q, daten + QStringLiteral("/fehlt/DUDE009.MDB"), {0});
    EXPECT_FALSE(f.ok);
    EXPECT_FALSE(f.quelleNichtGeoeffnet);

    // A source that is no database fails at its open, and says so.
    schreiben(daten + QStringLiteral("/DUDE009.MDB"), QByteArray(4096, 'x'));
    const auto g = mandanten::TabellenKopieren(daten + QStringLiteral("/DUDE009.MDB"), z, {0});
    EXPECT_FALSE(g.ok);
    EXPECT_TRUE(g.quelleNichtGeoeffnet);
    EXPECT_NE(g.nr, 0);
}

TEST_F(Bestand, TableCopyGivesCopiedRowsCounterNumbersOfTheTarget)
{
    const QString q = mandant(1), z = mandant(2);
    mandantentest::ZaehlerKollision(q, z);
    // The fixture's numbers do collide.
    const struct {
        const char* quelle;
        const char* ziel;
    } kollision[] = {
        {"SELECT Zeile FROM Festbezug WHERE PersonalNr = 8", "SELECT Max(Zeile) FROM Festbezug WHERE PersonalNr = 1"},
        {"SELECT Zeile FROM Festabzug WHERE PersonalNr = 8", "SELECT Zeile FROM Festabzug WHERE PersonalNr = 1"},
        {"SELECT LfdNr FROM KKBeitragssätze WHERE Nr = 9", "SELECT Max(LfdNr) FROM KKBeitragssätze WHERE Nr = 1"},
    };
    for (const auto& k : kollision)
        ASSERT_EQ(Wert(q, QString::fromUtf8(k.quelle)).toInt(), Wert(z, QString::fromUtf8(k.ziel)).toInt()) << k.quelle;

    const auto e = mandanten::TabellenKopieren(q, z, {1, 4});
    ASSERT_TRUE(e.ok) << e.beschreibung.toStdString();
    const struct {
        const char* abfrage;
        const char* erwartet;
    } faelle[] = {
        // Employee 8 and fund 9 arrive with every row that hangs on them.
        {"SELECT Count(*) FROM Festbezug WHERE PersonalNr = 8 AND Menge = 8 AND Lohnart = 2", "1"},
        {"SELECT Verwendungszweck FROM Festabzug WHERE PersonalNr = 8", "Miete Acht"},
        {"SELECT Count(*) FROM KKBeitragssätze WHERE Nr = 9", "1"},
        // The target's own rows stay as they were, and every number is still unique.
        {"SELECT Count(*) FROM Festbezug WHERE PersonalNr = 1", "2"},
        {"SELECT Verwendungszweck FROM Festabzug WHERE PersonalNr = 1", "Ziel eigen"},
        {"SELECT Count(*) FROM KKBeitragssätze WHERE Nr = 1", "2"},
        {"SELECT Count(*) - Count(DISTINCT Zeile) FROM Festbezug", "0"},
        {"SELECT Count(*) - Count(DISTINCT LfdNr) FROM KKBeitragssätze", "0"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Wert(z, QString::fromUtf8(f.abfrage)).toString(), QString::fromUtf8(f.erwartet)) << f.abfrage;

    // Fund 9 with its rate, employee 8 with item and deduction; skipped are only the masters the target
    // has already and the rows of those masters, and the result says so table by table.
    EXPECT_EQ(e.kopiert, 5);
    EXPECT_EQ(e.uebersprungen, 4);
    QStringList je;
    // Each entry becomes "table count reason", so the order and contents compare in one list.
    for (const auto& u : e.uebersprungenJe)
        je << u.tabelle + QLatin1Char(' ') + QString::number(u.anzahl) + QLatin1Char(' ') + u.grund;
    EXPECT_EQ(je, (QStringList{QStringLiteral("Krankenkassen 1 Nr schon vorhanden"), QStringLiteral("KKBeitragssätze 1 Krankenkasse nicht kopiert"),
                               QStringLiteral("Personal 1 Nr schon vorhanden"), QStringLiteral("Festbezug 1 Mitarbeiter nicht kopiert")}));
}

TEST_F(Bestand, NewClientNumberIsTheHighestPlusOne)
{
    // With no client file the result is -1; DUDE12A.MDB never counts. Otherwise it is the highest
    // number plus one: {0, 3, 7} gives 8. When 999 is taken, the lowest free number follows
    // instead: {0, 1, 999} gives 2.
    const struct {
        std::vector<int> nummern;
        int erwartet;
    } faelle[] = {
        {{}, -1}, {{0, 5}, 6}, {{0, 3, 7}, 8}, {{998}, 999}, {{0, 1, 999}, 2},
    };
    int i = 0;
    for (const auto& f : faelle) {
        // Each case gets its own folder, so earlier files cannot leak into it.
        const QString o = ordner() + QStringLiteral("/nr%1").arg(i++);
        QDir().mkpath(o);
        schreiben(o + QStringLiteral("/DUDE12A.MDB"), "kein Mandant");
        for (int n : f.nummern)
            schreiben(o + QStringLiteral("/DUDE%1.MDB").arg(n, 3, 10, QLatin1Char('0')), "");
        EXPECT_EQ(mandanten::NaechsteNr(o), f.erwartet) << o.toStdString();
    }
    const QString voll = ordner() + QStringLiteral("/voll");
    QDir().mkpath(voll);
    // All of 000 to 999 are taken, so no number is left.
    for (int n = 0; n <= 999; ++n)
        schreiben(voll + QStringLiteral("/DUDE%1.MDB").arg(n, 3, 10, QLatin1Char('0')), "");
    EXPECT_EQ(mandanten::NaechsteNr(voll), -1);
}

TEST_F(Bestand, RestoreChecksEachFileAndStopsOnAFailedSafetyCopy)
{
    const QString a = mandant(1, QStringLiteral("Eins")), b = mandant(2, QStringLiteral("Zwei"));
    const QString archiv = ordner() + QStringLiteral("/ZQLohnSicherungMandanten.ZIP");
    ASSERT_TRUE(mandanten::Sichern(archiv, daten, {QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}, true).ok());
    // These bytes are the state at backup time, which the restore must bring back exactly.
    const QByteArray gesichert = lesen(a);
    // Changed after the backup; the restore brings back the exact bytes and keeps the changed one.
    {
        dao::Database db = dao::Database::Oeffnen(a, dao::Modus::Exklusiv);
        db.Execute(QStringLiteral("UPDATE Mandanten SET Suchname = 'Geändert'"), dao::dbFailOnError);
        db.Close();
    }
    const QByteArray geaendert = lesen(a);
    const QString backup = daten + QStringLiteral("/Backup");
    // The backup folder receives the current file before the archived one replaces it.
    auto r = mandanten::Ruecksichern(archiv, daten, {QStringLiteral("DUDE001.MDB")}, true, {QStringLiteral("*.MDB")}, backup);
    ASSERT_TRUE(r.ok()) << r.abgelehnt.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(lesen(a), gesichert);
    EXPECT_EQ(lesen(backup + QStringLiteral("/DUDE001.MDB")), geaendert);

    // A safety copy that cannot be made: the file stays.
    QDir(backup).removeRecursively();
    // A plain file takes the backup folder's place, so the safety copy cannot be made.
    schreiben(backup, "ein Ordner wird hier eine Datei");
    const QByteArray vorher = lesen(b);
    r = mandanten::Ruecksichern(archiv, daten, {QStringLiteral("DUDE002.MDB")}, true, {QStringLiteral("*.MDB")}, backup);
    ASSERT_EQ(r.abgelehnt.size(), 1);
    EXPECT_TRUE(r.abgelehnt[0].startsWith(QStringLiteral("DUDE002.MDB: Die Sicherheitskopie "))) << r.abgelehnt[0].toStdString();
    // The refused client keeps its bytes.
    EXPECT_EQ(lesen(b), vorher);

    // An archived client file that is no database is refused.
    schreiben(ordner() + QStringLiteral("/DUDE003.MDB"), QByteArray(4096, 'x'));
    // The junk file is archived from ordner(), outside the data folder.
    ASSERT_TRUE(mandanten::Sichern(archiv, ordner(), {QStringLiteral("DUDE003.MDB")}, true).ok());
    // No backup folder is given. The file is refused before anything is written, so no client 3
    // appears.
    r = mandanten::Ruecksichern(archiv, daten, {QStringLiteral("DUDE003.MDB")}, true, {QStringLiteral("*.MDB")}, QString());
    EXPECT_EQ(r.abgelehnt.size(), 1);
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("/DUDE003.MDB")));
}

// A file of the client set that is intact as a database but no client (empty, another program's,
// missing a table the open needs) is refused before it replaces anything, with the reason.
TEST_F(Bestand, RestoreKeepsTheClientWhenTheArchivedFileIsNoClient)
{
    const QString a = mandant(0, QStringLiteral("Null"));
    const QByteArray vorher = lesen(a);
    // Its ASSERTs return only from the lambda, and the loop goes on to the next check.
    const auto sql = [](const QString& pfad, const char* anweisungen) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(pfad).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, anweisungen, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const struct {
        const char* fall;
        std::function<void(const QString&)> machen;
        const char* grund;
    } faelle[] = {
        {"leer", [](const QString& p) { schreiben(p, QByteArray()); }, "Die gesicherte Datei ist leer."},
        {"fremd", [&](const QString& p) { sql(p, "CREATE TABLE Kunden(Nr INTEGER, Name TEXT); INSERT INTO Kunden VALUES (1, 'x');"); },
         "Die gesicherte Datei ist keine Mandanten-Datenbank (Tabelle 'Einstellungen': "},
        {"ohne Lohngruppe", [&](const QString& p) {
             // An intact client copy loses a single table, so the restore must check that table
             // too and not stop at Einstellungen.
             QFile::copy(a, p);
             sql(p, "DROP TABLE Lohngruppe;");
         },
         "Die gesicherte Datei ist keine Mandanten-Datenbank (Tabelle 'Lohngruppe': "},
    };
    const QString archiv = ordner() + QStringLiteral("/ZQLohnSicherungMandanten.ZIP");
    const QString backup = daten + QStringLiteral("/Backup");
    for (const auto& f : faelle) {
        const QString quelle = ordner() + QStringLiteral("/quelle");
        // The source folder is rebuilt and the archive removed each round, so the archive holds
        // only this case's file.
        QDir(quelle).removeRecursively();
        QDir().mkpath(quelle);
        f.machen(quelle + QStringLiteral("/DUDE000.MDB"));
        QFile::remove(archiv);
        ASSERT_TRUE(mandanten::Sichern(archiv, quelle, {QStringLiteral("DUDE000.MDB")}, true).ok()) << f.fall;
        const auto r = mandanten::Ruecksichern(archiv, daten, {QStringLiteral("DUDE000.MDB")}, true, {QStringLiteral("*.MDB")}, backup);
        // Refusing every chosen file gives AlleAbgelehnt, whose text says no file was restored.
        EXPECT_EQ(r.code, ziparchiv::AlleAbgelehnt) << f.fall;
        EXPECT_EQ(ziparchiv::ZipFehlertext(r.code, false, r.bibliotheksText),
                  QStringLiteral("Keine der gewählten Dateien wurde zurückgesichert: jede wurde abgelehnt."));
        ASSERT_EQ(r.abgelehnt.size(), 1) << f.fall;
        EXPECT_TRUE(r.abgelehnt[0].startsWith(QStringLiteral("DUDE000.MDB: ") + QString::fromUtf8(f.grund))) << r.abgelehnt[0].toStdString();
        EXPECT_EQ(lesen(a), vorher) << f.fall;
        // The data folder holds only the untouched client file; the Backup folder is not listed
        // since only files are.
        EXPECT_EQ(QDir(daten).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DUDE000.MDB")}) << f.fall;
    }
}

TEST_F(Bestand, MaskSplitsIntoFoldersAndPatterns)
{
    // Each semicolon-separated entry splits into a folder, which keeps its trailing slash, and a
    // pattern.
    const auto t = mandanten::MaskeZerlegen(QStringLiteral("/d/*.MDB;/r/*.LST;/r/*.CRD"));
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[1].ordner, QStringLiteral("/r/"));
    EXPECT_EQ(t[1].muster, QStringLiteral("*.LST"));
    // With false, the three entries give the patterns of the second and third entries only.
    EXPECT_EQ(mandanten::SatzMuster(false, t), (QStringList{QStringLiteral("*.LST"), QStringLiteral("*.CRD")}));
    // With true, the folder, the base name and "Mandanten.ZIP" are joined.
    EXPECT_EQ(mandanten::ArchivName(QStringLiteral("/s/"), QStringLiteral("ZQLohnSicherung"), true), QStringLiteral("/s/ZQLohnSicherungMandanten.ZIP"));
}

} // namespace
