// A hand-over killed (SIGKILL) at random moments: afterwards both files must be sound and hold either
// the whole hand-over with the month closed, or nothing of it.
#include "abschluss/AbschlussFixture.h"
#include "frame/Monat.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <cstdio>

using namespace abschlusstest;

namespace {

// An empty subclass that gives these tests their own suite name while reusing the fixture's client
// setup and helpers.
class Abbruch : public AbschlussFixture {};

// One connection of its own, as after a crash the next program would open the file (a hot journal
// is rolled back by that open).
QString einWert(const QString& pfad, const char* sql)
{
    sqlite3* db = nullptr;
    QString r;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // The client file's indexes use the program's collation; without it, integrity_check and
        // queries that touch those indexes cannot run.
        dao::detail::registriereFunktionen(db);
        sqlite3_stmt* st = nullptr;
        // Only the first column of the first row is returned; a failed prepare or step gives text
        // starting with "FEHLER: ", so the test's comparison shows the reason.
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            r = QStringLiteral("FEHLER: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    // Called even when the open fails, because sqlite3_open_v2 may still hand back a handle that
    // must be closed.
    sqlite3_close(db);
    return r;
}

TEST_F(Abbruch, KillWaehrendDerUebergabe)
{
    lauf(1, 3, {{"Auszahlungsbetrag", geld(1)}}, true);
    const QString quelle = m_.MandantDatei;
    // The client is closed so its file can be copied and then opened by the child processes.
    m_.MandantSchliessen();
    const QString buchVorlage = ordner() + QStringLiteral("/vorlage.mdb");
    fremddatenbank(QStringLiteral("buch"), buchVorlage, {"--waehrung=EUR"});
    const QString status = frame::MonatsStatusSchluessel(2024);

    const auto vorbereiten = [&](const QString& ordnerName) {
        const QString o = ordner() + QLatin1Char('/') + ordnerName;
        QDir().mkpath(o);
        QFile::copy(quelle, o + QStringLiteral("/DUDE001.MDB"));
        QFile::copy(buchVorlage, o + QStringLiteral("/buch.mdb"));
        return o;
    };
    // Returns true only once the child's first output line is "los", so the kill timing below
    // starts from that point.
    const auto starten = [&](QProcess& p, const QString& o) {
        p.start(QStringLiteral(ZQ_UEBERGABE_LAUF), {o, QStringLiteral("1"), o + QStringLiteral("/buch.mdb"), QStringLiteral("300")});
        // The hand-over begins once the client is open.
        if (!p.waitForStarted(5000))
            return false;
        // Waits up to 10 s for each chunk until a whole line is available.
        while (!p.canReadLine())
            if (!p.waitForReadyRead(10000))
                return false;
        return p.readLine().trimmed() == "los";
    };

    // One full run gives the time window to kill in.
    QElapsedTimer uhr;
    const QString voll = vorbereiten(QStringLiteral("voll"));
    QProcess p0;
    ASSERT_TRUE(starten(p0, voll));
    uhr.start();
    ASSERT_TRUE(p0.waitForFinished(30000));
    // Time from "los" to exit; the kill delays below are drawn from this window.
    const qint64 dauer = uhr.elapsed();
    ASSERT_EQ(p0.exitCode(), 0) << p0.readAllStandardError().toStdString();
    // A complete hand-over leaves 600 split lines, the figure used below to recognise a whole one.
    ASSERT_EQ(einWert(voll + QStringLiteral("/buch.mdb"), "SELECT count(*) FROM Splittbuchungen"), QStringLiteral("600"));

    int ganz = 0;
    int nichts = 0;
    int mitResten = 0;
    // A fixed seed makes the kill moments repeatable from run to run.
    QRandomGenerator zufall(20240331);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const QString o = vorbereiten(QStringLiteral("lauf%1").arg(i));
        QProcess p;
        ASSERT_TRUE(starten(p, o));
        // bounded(dauer + 1) gives 0 to dauer ms inclusive; for example, a 400 ms full run gives
        // delays from 0 to 400.
        QThread::msleep(static_cast<unsigned long>(zufall.bounded(static_cast<int>(dauer) + 1)));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(5000);
        const QString buch = o + QStringLiteral("/buch.mdb");
        const QString mandant = o + QStringLiteral("/DUDE001.MDB");
        // einWert opens each file anew, which rolls back a hot journal first, so the checks see
        // what a later program would see.
        EXPECT_EQ(einWert(buch, "PRAGMA integrity_check"), QStringLiteral("ok"));
        EXPECT_EQ(einWert(mandant, "PRAGMA integrity_check"), QStringLiteral("ok"));
        const QString zeilen = einWert(buch, "SELECT count(*) FROM Splittbuchungen");
        const QString kopf = einWert(buch, "SELECT count(*) FROM Journal");
        const QString werte = einWert(buch, "SELECT count(*) FROM Kontenwerte");
        const QString monat = einWert(mandant, QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = '%1'").arg(status).toUtf8().constData());
        const QString markiert = einWert(mandant, "SELECT count(*) FROM Lohnjournal WHERE FiBuExport <> 0");
        // Exactly 600 rows counts as whole; any other count falls into the second branch, where it
        // must be 0, so a partial hand-over fails there.
        if (zeilen == QLatin1String("600")) {
            ++ganz;
            EXPECT_EQ(kopf, QStringLiteral("1"));
            EXPECT_EQ(werte, QStringLiteral("301"));
            // Month status and export mark must match the state the full run leaves behind.
            EXPECT_EQ(monat, QStringLiteral("NNSNNNNNNNNN"));
            EXPECT_EQ(markiert, QStringLiteral("1"));
        } else {
            ++nichts;
            EXPECT_EQ(zeilen, QStringLiteral("0"));
            EXPECT_EQ(kopf, QStringLiteral("0"));
            EXPECT_EQ(werte, QStringLiteral("0"));
            // The month must not show the state of a completed hand-over.
            EXPECT_NE(monat, QStringLiteral("NNSNNNNNNNNN"));
            EXPECT_EQ(markiert, QStringLiteral("0"));
            // A kill in the commit may leave a super-journal beside the client file that no journal
            // names; the next hand-over removes it.
            const QStringList reste = QDir(o).entryList({QStringLiteral("DUDE001.MDB-mj*")}, QDir::Files | QDir::Hidden);
            if (!reste.isEmpty()) {
                ++mitResten;
                QProcess zweiter;
                // A second hand-over on the same folder must succeed and clear away the leftover
                // super-journal.
                ASSERT_TRUE(starten(zweiter, o));
                ASSERT_TRUE(zweiter.waitForFinished(30000));
                EXPECT_EQ(zweiter.exitCode(), 0) << zweiter.readAllStandardError().toStdString();
                EXPECT_EQ(QDir(o).entryList({QStringLiteral("DUDE001.MDB-mj*")}, QDir::Files | QDir::Hidden), QStringList());
            }
        }
    }
    EXPECT_EQ(ganz + nichts, 24);
    // Printed so the spread of kill outcomes is visible in the test log.
    std::printf("%d von 24 Abbrüchen ganz, %d ohne die Übergabe, davon %d mit Super-Journal daneben\n", ganz, nichts, mitResten);
    bool ok = false;
    // Reopens the client that was closed before copying; ok is not checked.
    m_.MandantOeffnen(ok);
}

} // namespace
