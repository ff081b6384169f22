#include "plattform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QByteArray zufall(int n, quint32 saat)
{
    QRandomGenerator g(saat);
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(g.bounded(16)); // compressible, but not trivially
    return b;
}

void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a tool; returns its exit code and fills its output.
int werkzeug(const QString& programm, const QStringList& argumente, QString* ausgabe = nullptr, const QString& ordner = {})
{
    QProcess p;
    if (!ordner.isEmpty())
        p.setWorkingDirectory(ordner);
    p.start(programm, argumente);
    if (!p.waitForFinished(20000))
        return -1;
    if (ausgabe)
        *ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// An archive whose entries carry the given names (written with libzip, which takes any name).
void boesesArchiv(const QString& pfad, const QStringList& namen)
{
    int fehler = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    ASSERT_NE(za, nullptr);
    static const char inhalt[] = "boese";
    for (const QString& n : namen) {
        zip_source_t* s = zip_source_buffer(za, inhalt, sizeof inhalt - 1, 0);
        ASSERT_GE(zip_file_add(za, n.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

class ZipTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString quelle, ziel, archiv;
    void SetUp() override
    {
        quelle = tmp.filePath(QStringLiteral("daten"));
        ziel = tmp.filePath(QStringLiteral("ziel"));
        QDir().mkpath(quelle);
        QDir().mkpath(ziel);
        archiv = tmp.filePath(QStringLiteral("ZQLohnSicherungMandanten.ZIP"));
        schreiben(quelle + QStringLiteral("/DUDE001.MDB"), zufall(300000, 1));
        schreiben(quelle + QStringLiteral("/DUDE002.MDB"), zufall(200000, 2));
    }
};

const QStringList MDB{QStringLiteral("*.MDB")};

TEST_F(ZipTest, BackupPassesUnzipAndRestoresExactBytes)
{
    const auto r = ziparchiv::Hinzufuegen(archiv, quelle, {QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")});
    ASSERT_TRUE(r.ok()) << r.code;
    EXPECT_EQ(QFile(archiv).permissions() & 0x0077, 0); // nothing for group and others
    QString aus;
    EXPECT_EQ(werkzeug(QStringLiteral("unzip"), {QStringLiteral("-t"), archiv}, &aus), 0) << aus.toStdString();
    EXPECT_EQ(werkzeug(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archiv}, &aus), 0);
    EXPECT_EQ(aus.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}));
    EXPECT_TRUE(ziparchiv::Testen(archiv).ok());

    QList<ziparchiv::FileInfo> liste;
    ASSERT_TRUE(ziparchiv::Auflisten(archiv, liste).ok());
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].name, QStringLiteral("DUDE001.MDB"));
    EXPECT_EQ(liste[0].groesse, 300000);

    const auto e = ziparchiv::Entpacken(archiv, ziel, {QStringLiteral("DUDE002.MDB")}, MDB);
    ASSERT_TRUE(e.ok()) << e.abgelehnt.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(lesen(ziel + QStringLiteral("/DUDE002.MDB")), zufall(200000, 2));
    EXPECT_FALSE(QFile::exists(ziel + QStringLiteral("/DUDE001.MDB")));
    EXPECT_EQ(QDir(ziel).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
}

TEST_F(ZipTest, UpdateKeepsOtherEntriesAndStopKeepsPreviousArchive)
{
    ASSERT_TRUE(ziparchiv::Hinzufuegen(archiv, quelle, {QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}).ok());
    schreiben(quelle + QStringLiteral("/DUDE001.MDB"), zufall(1000, 9));
    ASSERT_TRUE(ziparchiv::Hinzufuegen(archiv, quelle, {QStringLiteral("DUDE001.MDB")}).ok());
    QList<ziparchiv::FileInfo> liste;
    ziparchiv::Auflisten(archiv, liste);
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].groesse, 1000);
    const QByteArray vorher = lesen(archiv);

    // Stop as soon as the first file has started.
    schreiben(quelle + QStringLiteral("/DUDE001.MDB"), zufall(2000000, 4));
    bool gestartet = false;
    ziparchiv::ZipEreignisse e;
    e.FileStartedCompressing = [&](const QString&, std::int64_t) { gestartet = true; };
    e.ProcessMessages = [&] { return gestartet; };
    const auto r = ziparchiv::Hinzufuegen(archiv, quelle, {QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}, e);
    EXPECT_TRUE(r.abgebrochen);
    EXPECT_EQ(ziparchiv::ZipFehlertext(r.code, true), QStringLiteral("Bearbeitung wurde abgebrochen"));
    EXPECT_EQ(lesen(archiv), vorher);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZQLohnSicherungMandanten.ZIP")});
}

TEST_F(ZipTest, ArchiveMadeByZipRestoresAndEventsArrive)
{
    ASSERT_EQ(werkzeug(QStringLiteral("zip"), {QStringLiteral("-q"), archiv, QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}, nullptr, quelle), 0);
    QStringList ereignisse;
    ziparchiv::ZipEreignisse e;
    e.FileStartedDecompressing = [&](const QString& n, std::int64_t) { ereignisse << n + QStringLiteral(" wird entpackt..."); };
    e.FileDecompressed = [&](const QString&) { ereignisse << QStringLiteral("Zip-Archiv wird entpackt..."); };
    std::vector<QString> gepruefte;
    const auto r = ziparchiv::Entpacken(
        archiv, ziel, {QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}, MDB,
        [&](const QString& temp, const QString& name, const QString&) {
            gepruefte.push_back(name);
            return lesen(temp).size() > 0 ? QString() : QStringLiteral("leer");
        },
        e);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(gepruefte.size(), 2u);
    EXPECT_EQ(ereignisse.first(), QStringLiteral("DUDE001.MDB wird entpackt..."));
    EXPECT_EQ(lesen(ziel + QStringLiteral("/DUDE001.MDB")), zufall(300000, 1));

    // A refusing check keeps the target as it was.
    schreiben(ziel + QStringLiteral("/DUDE002.MDB"), "alt");
    const auto n = ziparchiv::Entpacken(archiv, ziel, {QStringLiteral("DUDE002.MDB")}, MDB,
                                  [](const QString&, const QString&, const QString&) { return QStringLiteral("defekt"); });
    EXPECT_EQ(n.abgelehnt, QStringList{QStringLiteral("DUDE002.MDB: defekt")});
    EXPECT_EQ(lesen(ziel + QStringLiteral("/DUDE002.MDB")), QByteArray("alt"));
}

TEST_F(ZipTest, FlippedByteFailsTestAndRestoreAndRepairSalvagesTheRest)
{
    ASSERT_TRUE(ziparchiv::Hinzufuegen(archiv, quelle, {QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}).ok());
    QList<ziparchiv::FileInfo> liste;
    ziparchiv::Auflisten(archiv, liste);
    QByteArray roh = lesen(archiv);
    // A byte in the middle of the first entry's compressed data (its local header is at 0).
    const int stelle = 30 + 11 + static_cast<int>(liste[0].komprimiert / 2);
    roh[stelle] = static_cast<char>(roh[stelle] ^ 0x55);
    schreiben(archiv, roh);

    const auto t = ziparchiv::Testen(archiv);
    EXPECT_EQ(t.code, ziparchiv::FormatFehler);
    EXPECT_EQ(ziparchiv::ZipFehlertext(t.code, false),
              QStringLiteral("Ein schwerwiegender Fehler im Zipformat wurde festgestellt. Die Bearbeitung könnte evtl. fehlerhaft sein."));
    EXPECT_NE(werkzeug(QStringLiteral("unzip"), {QStringLiteral("-tq"), archiv}), 0);

    schreiben(ziel + QStringLiteral("/DUDE001.MDB"), "alt");
    const auto e = ziparchiv::Entpacken(archiv, ziel, {QStringLiteral("DUDE001.MDB")}, MDB);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(lesen(ziel + QStringLiteral("/DUDE001.MDB")), QByteArray("alt"));

    const auto rep = ziparchiv::Retten(archiv);
    EXPECT_EQ(rep.code, ziparchiv::FormatFehler);
    EXPECT_EQ(rep.erledigt, QStringList{QStringLiteral("DUDE002.MDB")});
    EXPECT_EQ(lesen(archiv + QStringLiteral(".alt")), roh);
    EXPECT_TRUE(ziparchiv::Testen(archiv).ok());
    ASSERT_TRUE(ziparchiv::Entpacken(archiv, ziel, {QStringLiteral("DUDE002.MDB")}, MDB).ok());
    EXPECT_EQ(lesen(ziel + QStringLiteral("/DUDE002.MDB")), zufall(200000, 2));
}

TEST_F(ZipTest, CraftedNamesAreRefusedAndNamed)
{
    const QString boese = tmp.filePath(QStringLiteral("boese.zip"));
    const QStringList namen{QStringLiteral("../x.MDB"), QStringLiteral("/tmp/zq-boese-x.MDB"), QStringLiteral("a/b.MDB"),
                            QStringLiteral("a\\b.MDB"), QStringLiteral("C:x.MDB"), QStringLiteral("evil.sh"), QStringLiteral("GUT.LST")};
    boesesArchiv(boese, namen);
    // A symbolic link entry made by zip -y.
    QFile::link(QStringLiteral("/etc/passwd"), quelle + QStringLiteral("/link.LST"));
    const QString mitLink = tmp.filePath(QStringLiteral("link.zip"));
    ASSERT_EQ(werkzeug(QStringLiteral("zip"), {QStringLiteral("-qy"), mitLink, QStringLiteral("link.LST")}, nullptr, quelle), 0);

    const QStringList zusatz{QStringLiteral("*.LST"), QStringLiteral("*.CRD"), QStringLiteral("*.LBL")};
    const auto r = ziparchiv::Entpacken(boese, ziel, namen, zusatz);
    EXPECT_EQ(r.erledigt, QStringList{QStringLiteral("GUT.LST")});
    ASSERT_EQ(r.abgelehnt.size(), 6);
    EXPECT_EQ(r.abgelehnt[0], QStringLiteral("../x.MDB: unzulässiger Name"));
    EXPECT_EQ(r.abgelehnt[5], QStringLiteral("evil.sh: unzulässiger Name"));
    const auto l = ziparchiv::Entpacken(mitLink, ziel, {QStringLiteral("link.LST")}, zusatz);
    EXPECT_EQ(l.abgelehnt, QStringList{QStringLiteral("link.LST: symbolische Verknüpfung")});
    EXPECT_EQ(QDir(ziel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), QStringList{QStringLiteral("GUT.LST")});
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("x.MDB"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/zq-boese-x.MDB")));

    // The "Mandanten" set takes only client files.
    EXPECT_TRUE(ziparchiv::EintragZulaessig(QStringLiteral("dude007.mdb"), MDB));
    EXPECT_FALSE(ziparchiv::EintragZulaessig(QStringLiteral("DUDE007.MDB.sh"), MDB));
    EXPECT_FALSE(ziparchiv::EintragZulaessig(QStringLiteral(".."), {QStringLiteral("*")}));
}

TEST_F(ZipTest, MissingDamagedAndSplitArchivesGiveTheirTextsAndNoEntries)
{
    QList<ziparchiv::FileInfo> liste;
    struct Fall {
        const char* name;
        QByteArray inhalt;
        int code;
        const char* text;
    };
    // A spanned archive: the end record names disk 1.
    ASSERT_TRUE(ziparchiv::Hinzufuegen(archiv, quelle, {QStringLiteral("DUDE002.MDB")}).ok());
    QByteArray geteilt = lesen(archiv);
    geteilt[geteilt.size() - 22 + 4] = 1;
    const Fall faelle[] = {
        {"fehlt.zip", {}, ziparchiv::ArchivFehlt, "Die Zipdatei ist nicht festgelegt oder existiert nicht"},
        {"text.zip", QByteArray("kein Archiv, nur Text, lang genug für eine Prüfung"), ziparchiv::KeinZip, "Die Datei ist keine gültige Zipdatei"},
        {"geteilt.zip", geteilt, ziparchiv::LetzteDiskette, "Bitte die letzte Diskette des Ziparchivs einlegen"},
    };
    for (const Fall& f : faelle) {
        const QString p = tmp.filePath(QString::fromLatin1(f.name));
        if (!f.inhalt.isEmpty())
            schreiben(p, f.inhalt);
        const auto r = ziparchiv::Auflisten(p, liste);
        EXPECT_EQ(r.code, f.code) << f.name;
        EXPECT_EQ(ziparchiv::ZipFehlertext(r.code, false, r.bibliotheksText), QString::fromUtf8(f.text)) << f.name;
        EXPECT_TRUE(liste.isEmpty());
        EXPECT_FALSE(ziparchiv::Testen(p).ok());
    }
    // Codes without a text in the column give the library's text.
    EXPECT_EQ(ziparchiv::ZipFehlertext(9, true), QStringLiteral("Bearbeitung wurde abgebrochen"));
    EXPECT_EQ(ziparchiv::ZipFehlertext(9, false), QStringLiteral("Die angegebenen Zipdateien wurden nicht gefunden"));
    EXPECT_EQ(ziparchiv::ZipFehlertext(5, false, QStringLiteral("eigen")), QStringLiteral("eigen"));
    EXPECT_EQ(ziparchiv::ZipFehlertext(6, true), QString());
}

} // namespace
