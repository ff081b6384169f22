/*
 * Checks the ziparchiv wrapper end to end on real files: backing up into an archive, listing,
 * testing, restoring with name and size checks, repair, and the error texts. Each test gets a
 * fresh temporary folder with two seeded random client files, so restored bytes are compared
 * against zufall called again with the same seed. Helpers write hostile archives with libzip
 * directly, either with forbidden entry names or with patched size fields, and run the zip, unzip
 * and zipinfo tools as an outside cross-check. The ZipEreignisse callbacks act as probes: they
 * stop a run, record error codes, or look at temporary files while work is in progress.
 */
#include "plattform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace {

// Deterministic for a seed, so the same n and saat always give the same bytes; each byte is in 0
// to 15.
QByteArray zufall(int n, quint32 saat)
{
    QRandomGenerator g(saat);
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(g.bounded(16)); // compressible, but not trivially
    return b;
}

// ASSERT_TRUE in this void helper ends only the helper, not the calling test, and nothing is
// written when the open fails.
void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a tool; returns its exit code and fills its output.
int werkzeug(const QString& programm, const QStringList& argumente, QString* ausgabe = nullptr, const QString& ordner = {})
{
    // Waits up to 20 seconds; a timeout or a crash gives -1, and standard output is read only
    // after the tool has finished.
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
    // ZIP_TRUNCATE replaces any earlier archive at pfad. Each entry holds the five bytes of
    // inhalt, without the terminating zero; the static buffer stays alive until zip_close, which
    // is when libzip reads the sources.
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

// An archive whose entries hold nullen zero bytes each but whose headers (local and central) claim
// angegeben bytes: an honest bomb claims its full size, a lying one claims less than it brings.
struct BombenEintrag {
    // Entry name; nullen is the real number of zero bytes, and angegeben is the size written into
    // both headers in its place.
    QString name;
    int nullen;
    quint32 angegeben;
};
void bombe(const QString& pfad, const std::vector<BombenEintrag>& eintraege)
{
    int fehler = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    ASSERT_NE(za, nullptr);
    // The buffers must stay alive until zip_close, because libzip reads the sources only then.
    std::vector<QByteArray> inhalte;
    inhalte.reserve(eintraege.size());
    for (const BombenEintrag& b : eintraege) {
        inhalte.emplace_back(b.nullen, '\0');
        zip_source_t* s = zip_source_buffer(za, inhalte.back().constData(), static_cast<zip_uint64_t>(b.nullen), 0);
        ASSERT_GE(zip_file_add(za, b.name.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
    // Once libzip has written a correct archive, only the size fields are overwritten, leaving the
    // data and its checksum as written.
    QByteArray roh = lesen(pfad);
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(roh.constData() + at); };
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(roh.constData() + at); };
    // The central directory's headers name each entry and where its local header lies.
    for (qsizetype p = roh.indexOf(QByteArray("PK\x01\x02", 4)); p >= 0; p = roh.indexOf(QByteArray("PK\x01\x02", 4), p + 46)) {
        const QString name = QString::fromUtf8(roh.mid(p + 46, u16(p + 28)));
        const auto it = std::find_if(eintraege.cbegin(), eintraege.cend(), [&](const BombenEintrag& b) { return b.name == name; });
        // Every name found in the directory must be one of the given entries.
        ASSERT_NE(it, eintraege.cend());
        qToLittleEndian<quint32>(it->angegeben, roh.data() + p + 24);
        qToLittleEndian<quint32>(it->angegeben, roh.data() + u32(p + 42) + 22);
    }
    schreiben(pfad, roh);
}

// The largest size a temporary file of the restore reached in ordner, looked at every time the
// operation lets the window work.
struct TempBeobachter {
    // Only files matching ".zq-entpacken-*" are counted, hidden ones included; groesste stays -1
    // when no such file was ever present at a look.
    QString ordner;
    qint64 groesste = -1;
    void ansehen()
    {
        for (const QFileInfo& fi : QDir(ordner).entryInfoList({QStringLiteral(".zq-entpacken-*")}, QDir::Files | QDir::Hidden))
            groesste = std::max(groesste, fi.size());
    }
};

class ZipTest : public ::testing::Test {
protected:
    // Each test gets its own folder, removed with the fixture, holding "daten" with the two
    // sources, an empty "ziel" and the archive path beside them.
    QTemporaryDir tmp;
    QString quelle, ziel, archiv;
    void SetUp() override
    {
        quelle = tmp.filePath(QStringLiteral("daten"));
        ziel = tmp.filePath(QStringLiteral("ziel"));
        QDir().mkpath(quelle);
        QDir().mkpath(ziel);
        archiv = tmp.filePath(QStringLiteral("ZQLohnSicherungMandanten.ZIP"));
        // 300000 bytes from seed 1 and 200000 bytes from seed 2; tests compare restored files
        // against these same calls.
        schreiben(quelle + QStringLiteral("/DUDE001.MDB"), zufall(300000, 1));
        schreiben(quelle + QStringLiteral("/DUDE002.MDB"), zufall(200000, 2));
    }
};

// Pattern list that lets a restore accept only client files.
const QStringList MDB{QStringLiteral("*.MDB")};

TEST_F(ZipTest, BackupPassesUnzipAndRestoresExactBytes)
{
    const auto r = ziparchiv::Hinzufuegen(archiv, quelle, {QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")});
    ASSERT_TRUE(r.ok()) << r.code;
    EXPECT_EQ(QFile(archiv).permissions() & 0x0077, 0); // nothing for group and others
    QString aus;
    // unzip -t and zipinfo check the archive without this code: the backup must be readable by the
    // standard tools.
    EXPECT_EQ(werkzeug(QStringLiteral("unzip"), {QStringLiteral("-t"), archiv}, &aus), 0) << aus.toStdString();
    EXPECT_EQ(werkzeug(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archiv}, &aus), 0);
    EXPECT_EQ(aus.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}));
    EXPECT_TRUE(ziparchiv::Testen(archiv).ok());

    QList<ziparchiv::FileInfo> liste;
    ASSERT_TRUE(ziparchiv::Auflisten(archiv, liste).ok());
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].name, QStringLiteral("DUDE001.MDB"));
    // groesse is the uncompressed size, 300000 as written in SetUp.
    EXPECT_EQ(liste[0].groesse, 300000);

    // Only the requested entry is restored, though the archive holds both.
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
    // A second backup of only DUDE001.MDB replaces that entry and keeps DUDE002.MDB, so the list
    // still has two entries and the first now has 1000 bytes.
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
    // ProcessMessages answers true once compressing has started, and the test expects that answer
    // to end the run as stopped.
    e.ProcessMessages = [&] { return gestartet; };
    const auto r = ziparchiv::Hinzufuegen(archiv, quelle, {QStringLiteral("DUDE001.MDB"), QStringLiteral("DUDE002.MDB")}, e);
    EXPECT_TRUE(r.abgebrochen);
    EXPECT_EQ(ziparchiv::ZipFehlertext(r.code, true), QStringLiteral("Bearbeitung wurde abgebrochen"));
    // A stopped update leaves the previous archive byte for byte, and the folder holds no
    // temporary file beside it.
    EXPECT_EQ(lesen(archiv), vorher);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZQLohnSicherungMandanten.ZIP")});
}

TEST_F(ZipTest, ArchiveMadeByZipRestoresAndEventsArrive)
{
    // Made by the zip tool inside the source folder, so the entries carry bare names and come from
    // another writer.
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
    // The refusing check's text appears as "name: text" in abgelehnt.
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
    // XOR with 0x55 always changes the byte, so the checksum of the entry no longer matches.
    roh[stelle] = static_cast<char>(roh[stelle] ^ 0x55);
    schreiben(archiv, roh);

    const auto t = ziparchiv::Testen(archiv);
    EXPECT_EQ(t.code, ziparchiv::FormatFehler);
    EXPECT_EQ(ziparchiv::ZipFehlertext(t.code, false),
              QStringLiteral("Ein schwerwiegender Fehler im Zipformat wurde festgestellt. Die Bearbeitung könnte evtl. fehlerhaft sein."));
    EXPECT_NE(werkzeug(QStringLiteral("unzip"), {QStringLiteral("-tq"), archiv}), 0);

    schreiben(ziel + QStringLiteral("/DUDE001.MDB"), "alt");
    // A failing restore must leave the existing target file untouched.
    const auto e = ziparchiv::Entpacken(archiv, ziel, {QStringLiteral("DUDE001.MDB")}, MDB);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(lesen(ziel + QStringLiteral("/DUDE001.MDB")), QByteArray("alt"));

    // Repair keeps only the sound entry, saves the damaged archive under ".alt" unchanged, and
    // leaves an archive that passes the test, from which DUDE002.MDB restores exactly.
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
    // Six names break a rule: parent step, absolute path, subfolder, backslash, drive prefix, or
    // an ending outside the patterns; only GUT.LST matches zusatz.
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
    // Refusals keep the order of namen, so index 0 is the parent step and index 5 the shell
    // script.
    ASSERT_EQ(r.abgelehnt.size(), 6);
    EXPECT_EQ(r.abgelehnt[0], QStringLiteral("../x.MDB: unzulässiger Name"));
    EXPECT_EQ(r.abgelehnt[5], QStringLiteral("evil.sh: unzulässiger Name"));
    const auto l = ziparchiv::Entpacken(mitLink, ziel, {QStringLiteral("link.LST")}, zusatz);
    EXPECT_EQ(l.abgelehnt, QStringList{QStringLiteral("link.LST: symbolische Verknüpfung")});
    // Only the allowed file reached the target, and nothing was written outside it.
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
    // The end record is 22 bytes long when the archive has no comment; byte 4 is the low byte of
    // the number of this disk.
    geteilt[geteilt.size() - 22 + 4] = 1;
    const Fall faelle[] = {
        {"fehlt.zip", {}, ziparchiv::ArchivFehlt, "Die Zipdatei ist nicht festgelegt oder existiert nicht"},
        {"text.zip", QByteArray("kein Archiv, nur Text, lang genug für eine Prüfung"), ziparchiv::KeinZip, "Die Datei ist keine gültige Zipdatei"},
        {"geteilt.zip", geteilt, ziparchiv::LetzteDiskette, "Bitte die letzte Diskette des Ziparchivs einlegen"},
    };
    for (const Fall& f : faelle) {
        const QString p = tmp.filePath(QString::fromLatin1(f.name));
        // fehlt.zip has no content, so no file is written and the path does not exist.
        if (!f.inhalt.isEmpty())
            schreiben(p, f.inhalt);
        const auto r = ziparchiv::Auflisten(p, liste);
        EXPECT_EQ(r.code, f.code) << f.name;
        EXPECT_EQ(ziparchiv::ZipFehlertext(r.code, false, r.bibliotheksText), QString::fromUtf8(f.text)) << f.name;
        // liste stays empty for every failing archive, and the test also fails on it.
        EXPECT_TRUE(liste.isEmpty());
        EXPECT_FALSE(ziparchiv::Testen(p).ok());
    }
    // Codes without a text in the column give the library's text.
    EXPECT_EQ(ziparchiv::ZipFehlertext(9, true), QStringLiteral("Bearbeitung wurde abgebrochen"));
    EXPECT_EQ(ziparchiv::ZipFehlertext(9, false), QStringLiteral("Die angegebenen Zipdateien wurden nicht gefunden"));
    EXPECT_EQ(ziparchiv::ZipFehlertext(5, false, QStringLiteral("eigen")), QStringLiteral("eigen"));
    // Code 6 in the stop column has no text at all.
    EXPECT_EQ(ziparchiv::ZipFehlertext(6, true), QString());
}

// A first backup writes its temporary archive for the owner only whatever the umask; what killed
// backups left beside the archive goes with the next one, other files there stay.
TEST_F(ZipTest, TemporaryArchiveIsOwnerOnlyAndLeftoversGo)
{
    const QString ordner = tmp.filePath(QStringLiteral("sicherung"));
    QDir().mkpath(ordner);
    const QString ziel = ordner + QStringLiteral("/ZQLohnSicherungMandanten.ZIP");
    const QStringList reste{QStringLiteral("ZQLohnSicherungMandanten.ZIP.a1B2c3"), QStringLiteral("ZQLohnSicherungMandanten.ZIP.a1B2c3.Xy9z8W")};
    const QStringList bleiben{QStringLiteral("ZQLohnSicherungMandanten.ZIP.alt"), QStringLiteral("ZQLohnSicherungZusatz.ZIP.a1B2c3"),
                              QStringLiteral("Notiz.txt")};
    // Every file starts with "alt"; only the two names of reste end with the archive's full name
    // followed by a suffix.
    for (const QString& n : reste + bleiben)
        schreiben(ordner + QLatin1Char('/') + n, "alt");

    // With umask 022 a plainly created file would come out 0644; the temporary must still be
    // exactly 0600.
    const mode_t alteMaske = ::umask(022);
    QStringList temporaer;
    bool nurEigentuemer = true;
    ziparchiv::ZipEreignisse e;
    e.FileStartedCompressing = [&](const QString&, std::int64_t) {
        // Sampled while compressing, when the temporary archive exists: every file named after the
        // archive plus a dot and six or more characters is checked.
        for (const QFileInfo& fi : QDir(ordner).entryInfoList({QStringLiteral("ZQLohnSicherungMandanten.ZIP.??????*")}, QDir::Files)) {
            struct stat st;
            ASSERT_EQ(::stat(QFile::encodeName(fi.absoluteFilePath()).constData(), &st), 0);
            temporaer << fi.fileName();
            nurEigentuemer = nurEigentuemer && (st.st_mode & 0777) == 0600;
        }
    };
    const auto r = ziparchiv::Hinzufuegen(ziel, quelle, {QStringLiteral("DUDE001.MDB")}, e);
    ::umask(alteMaske);
    ASSERT_TRUE(r.ok()) << r.code;
    EXPECT_FALSE(temporaer.isEmpty());
    EXPECT_TRUE(nurEigentuemer) << temporaer.join(QLatin1Char(' ')).toStdString();
    QStringList erwartet = bleiben + QStringList{QStringLiteral("ZQLohnSicherungMandanten.ZIP")};
    erwartet.sort();
    // Exactly the files of bleiben and the new archive remain, sorted by name: both leftovers are
    // gone.
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name), erwartet);
    EXPECT_EQ(QFile(ziel).permissions() & 0x0077, 0);
    EXPECT_TRUE(ziparchiv::Testen(ziel).ok());
}

// Archives whose entries would unpack to more than a backed-up file may be, or to more than their
// headers claim: nothing beyond the bound is written or read, no temporary file stays, and when all
// are refused the result says so.
TEST_F(ZipTest, BombsAreRefusedBeforeOrWhileUnpacking)
{
    // 2^30 bytes, a size claim far beyond the default bound.
    const quint32 gib = 1u << 30;
    const int alleAbgelehnt = ziparchiv::AlleAbgelehnt;
    const struct {
        const char* fall;
        BombenEintrag eintrag;
        ziparchiv::Grenzen grenzen;
        // -1 means no temporary file may be seen at any look; gefragt lists the codes passed to
        // OnError.
        qint64 hoechstensGeschrieben;
        const char* grund;
        int code;          // of the restore
        QList<int> gefragt;
        int testCode;      // of the test
    } faelle[] = {
        // 1 GiB claimed, 8 MiB of zeros inside: refused by its header, before a byte is written.
        {"ehrlich", {QStringLiteral("DUDE000.MDB"), 8 << 20, gib}, {}, -1, "Der Eintrag ist zu groß (", alleAbgelehnt, {}, ziparchiv::ZuGross},
        // Claims 1 MiB and brings 8: unpacking stops once more than the claim arrived.
        {"gelogen", {QStringLiteral("DUDE000.MDB"), 8 << 20, 1u << 20}, {}, 1 << 20, "Der Eintrag ist größer als angegeben (mehr als ",
         ziparchiv::FormatFehler, {ziparchiv::FormatFehler}, ziparchiv::FormatFehler},
        // Within the bound, but the disk would keep less than its reserve.
        {"Platz", {QStringLiteral("DUDE000.MDB"), 1 << 20, 1u << 20}, {std::int64_t(1) << 30, std::int64_t(1) << 62}, -1,
         "Auf dem Datenträger ist nicht genügend Speicher frei", ziparchiv::PlatzFehlt, {ziparchiv::PlatzFehlt}, ziparchiv::Ok},
    };
    for (const auto& f : faelle) {
        const QString b = tmp.filePath(QStringLiteral("bombe.zip"));
        // The same path is rewritten for each case, since bombe truncates.
        bombe(b, {f.eintrag});
        TempBeobachter beobachter{ziel};
        QList<int> gefragt;
        ziparchiv::ZipEreignisse e;
        // Looks at the temporary files each time and never stops the run, so the size bound alone
        // ends it.
        e.ProcessMessages = [&] {
            beobachter.ansehen();
            return false;
        };
        // Records every code passed and answers false.
        e.OnError = [&](int code, const QString&) {
            gefragt << code;
            return false;
        };
        const auto r = ziparchiv::Entpacken(b, ziel, {f.eintrag.name}, MDB, {}, e, f.grenzen);
        EXPECT_TRUE(r.erledigt.isEmpty()) << f.fall;
        ASSERT_EQ(r.abgelehnt.size(), 1) << f.fall;
        EXPECT_TRUE(r.abgelehnt[0].startsWith(f.eintrag.name + QStringLiteral(": ") + QString::fromUtf8(f.grund))) << r.abgelehnt[0].toStdString();
        EXPECT_LE(beobachter.groesste, f.hoechstensGeschrieben) << f.fall;
        // The target folder is empty afterwards: no restored file and no temporary.
        EXPECT_TRUE(QDir(ziel).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) << f.fall;
        EXPECT_EQ(r.code, f.code) << f.fall;
        if (f.code == alleAbgelehnt) {
            EXPECT_EQ(ziparchiv::ZipFehlertext(r.code, false, r.bibliotheksText),
                      QStringLiteral("Keine der gewählten Dateien wurde zurückgesichert: jede wurde abgelehnt."));
        }
        EXPECT_EQ(gefragt, f.gefragt) << f.fall;
        // The test finds the bombs as well, without reading past the bound either.
        EXPECT_EQ(ziparchiv::Testen(b, {}, f.grenzen).code, f.testCode) << f.fall;
    }
}

// Repair copies the sound entries without holding them in memory and loses those beyond the bounds;
// its temporary archive goes on every path, and one a killed repair left goes with the next.
TEST_F(ZipTest, RepairLosesBombsAndLeavesNoTemporaryFile)
{
    const QString b = tmp.filePath(QStringLiteral("ZQLohnSicherungMandanten.ZIP"));
    const quint32 gib = 1u << 30;
    // A, B and C claim 1 GiB for 4 MiB, D honestly holds 1 MiB, and E claims 1 MiB but brings 4
    // MiB; only D may survive.
    bombe(b, {{QStringLiteral("A.MDB"), 4 << 20, gib}, {QStringLiteral("B.MDB"), 4 << 20, gib}, {QStringLiteral("C.MDB"), 4 << 20, gib},
              {QStringLiteral("D.MDB"), 1 << 20, 1u << 20}, {QStringLiteral("E.MDB"), 4 << 20, 1u << 20}});
    // Looks like a temporary left by a killed repair in the archive's folder; the next repair must
    // remove it.
    schreiben(tmp.filePath(QStringLiteral(".zq-retten-Ab12Cd")), "Rest eines abgebrochenen Laufs");
    const auto r = ziparchiv::Retten(b);
    EXPECT_EQ(r.code, ziparchiv::FormatFehler);
    EXPECT_EQ(r.erledigt, QStringList{QStringLiteral("D.MDB")});
    ASSERT_EQ(r.abgelehnt.size(), 4);
    EXPECT_TRUE(r.abgelehnt[0].startsWith(QStringLiteral("A.MDB: Der Eintrag ist zu groß (")));
    EXPECT_TRUE(r.abgelehnt[3].startsWith(QStringLiteral("E.MDB: Der Eintrag ist größer als angegeben (")));
    EXPECT_TRUE(ziparchiv::Testen(b).ok());
    // Neither the old leftover nor this run's temporary remains.
    EXPECT_EQ(QDir(tmp.path()).entryList({QStringLiteral(".zq-retten-*")}, QDir::Files | QDir::Hidden), QStringList());
    QList<ziparchiv::FileInfo> liste;
    ASSERT_TRUE(ziparchiv::Auflisten(b, liste).ok());
    ASSERT_EQ(liste.size(), 1);
    // The surviving entry keeps its full 1 MiB of content.
    EXPECT_EQ(liste[0].groesse, 1 << 20);
}

} // namespace
