// A restore killed at random moments (kill -9) leaves the previous or the restored client file, never
// a mix, and the client then opens.
#include "mandanten/Sicherungssatz.h"
#include "mandanten/MandantenFixture.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray hash(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

class Abbruch : public testmandanten::MitMandanten {};

TEST_F(Abbruch, KilledRestoreLeavesOldOrNewFile)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 5);
    const QString datei = daten_ + QStringLiteral("/DUDE005.MDB");
    // The archived version differs from the current one in its client row.
    const QString quelle = ordner() + QStringLiteral("/quelle");
    QDir().mkpath(quelle);
    QFile::copy(datei, quelle + QStringLiteral("/DUDE005.MDB"));
    {
        dao::Database db = dao::Database::Oeffnen(quelle + QStringLiteral("/DUDE005.MDB"), dao::Modus::Exklusiv);
        db.Execute(QStringLiteral("UPDATE Mandanten SET Suchname = 'Gesichert'"), dao::dbFailOnError);
        db.Close();
    }
    const QString archiv = ordner() + QStringLiteral("/ZQLohnSicherungMandanten.ZIP");
    ASSERT_TRUE(mandanten::Sichern(archiv, quelle, {QStringLiteral("DUDE005.MDB")}, true).ok());
    const QByteArray alt = hash(datei), neu = hash(quelle + QStringLiteral("/DUDE005.MDB"));
    ASSERT_NE(alt, neu);

    const QString altKopie = ordner() + QStringLiteral("/alt.MDB");
    QFile::copy(datei, altKopie);
    QRandomGenerator zufall(4711);
    int getroffen = 0;
    for (int runde = 0; runde < 12; ++runde) {
        // Every other round starts again from the old file.
        if (runde % 2 == 1) {
            QFile::remove(datei);
            QFile::copy(altKopie, datei);
        }
        const pid_t kind = fork();
        if (kind == 0) {
            const auto r = mandanten::Ruecksichern(archiv, daten_, {QStringLiteral("DUDE005.MDB")}, true, {QStringLiteral("*.MDB")}, QString());
            _exit(r.ok() ? 0 : 1);
        }
        ::usleep(static_cast<useconds_t>(zufall.bounded(40000)));
        ::kill(kind, SIGKILL);
        int status = 0;
        waitpid(kind, &status, 0);
        if (WIFSIGNALED(status))
            ++getroffen;
        const QByteArray jetzt = hash(datei);
        EXPECT_TRUE(jetzt == alt || jetzt == neu) << "Runde " << runde;
    }
    // Some rounds must have hit a running restore, or the test shows nothing.
    EXPECT_GT(getroffen, 0);

    // Whatever is there opens; a later restore removes what a killed one left behind.
    ASSERT_TRUE(mandanten::Ruecksichern(archiv, daten_, {QStringLiteral("DUDE005.MDB")}, true, {QStringLiteral("*.MDB")}, QString()).ok());
    EXPECT_EQ(QDir(daten_).entryList({QStringLiteral(".zq-*")}, QDir::Files | QDir::Hidden), QStringList());
    m_.MandantNr = 5;
    bool ok = false;
    EXPECT_TRUE(m_.MandantOeffnen(ok));
    m_.MandantSchliessen();
}

} // namespace
