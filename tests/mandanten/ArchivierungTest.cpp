// The tax-audit copy: only the chosen year reaches the auditor, nothing of other years stays in the
// file's bytes, and the client's own file is untouched and open again.
#include "ArchivFixture.h"

#include "mandanten/Archivierung.h"
#include "plattform/hilfen/Arbeitsordner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace mandanten;

namespace {

class Archivierung : public mandantentest::MandantenFixture {
protected:
    QString sql(const QString& datei, const QString& abfrage)
    {
        QString aus;
        EXPECT_EQ(mandantentest::ausfuehren(u"sqlite3"_s, {u"-batch"_s, datei, abfrage}, &aus), 0) << aus.toStdString();
        return aus.trimmed();
    }
    QString dump()
    {
        QString aus;
        EXPECT_EQ(mandantentest::ausfuehren(u"sqlite3"_s, {u"-batch"_s, data::Mandant::DateiPfad(daten(), 7), u".dump"_s}, &aus), 0);
        return aus;
    }
};

TEST_F(Archivierung, NurDasJahrErreichtDenPruefer)
{
    m_.MandantSchliessen();
    const QString vorher = dump();
    bool ok = false;
    m_.MandantOeffnen(ok);
    ASSERT_TRUE(ok);

    const ArchivErgebnis e = ArchivDatenbankErstellen(m_, 2023, ordner() + u"/pruefung"_s, true);
    ASSERT_TRUE(e.ok) << e.meldung.toStdString();
    EXPECT_EQ(e.datei, ordner() + u"/pruefung/Jahr2023DUDE007.MDB"_s);
    EXPECT_TRUE(e.meldung.startsWith(u"Die Archivierungsfunktion ist beendet!"_s));
    EXPECT_TRUE(m_.offen());
    EXPECT_EQ(m_.MandantNr, 7);
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(ordner() + u"/pruefung"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Jahr2023DUDE007.MDB"_s});

    const QString a = e.datei;
    struct Fall {
        const char* abfrage;
        const char* erwartet;
    } faelle[] = {
        {"SELECT group_concat(DISTINCT Abrechnungsjahr) FROM Lohnjournal", "2023"},
        {"SELECT group_concat(DISTINCT Jahr) FROM Jahreswerte", "2023"},
        {"SELECT group_concat(DISTINCT Jahr) FROM Lohnkonto", "2023"},
        {"SELECT COUNT(*) FROM SVMeldeportal", "0"},
        {"SELECT COUNT(*) FROM Stunden", "0"},
        {"SELECT COUNT(*) FROM Lohnzeilen WHERE JournalLfdNr NOT IN (SELECT LfdNr FROM Lohnjournal)", "0"},
        {"SELECT COUNT(*) FROM Lohnzeilen", "4"},
        {"SELECT COUNT(*) FROM Personal", "2"},
        {"SELECT COUNT(*) FROM Einstellungen WHERE Einstellung LIKE 'Elster%PIN'", "0"},
        {"SELECT [Aktuelles Abrechnungsjahr] FROM Mandanten", "2023"},
        {"PRAGMA freelist_count", "0"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(sql(a, QString::fromUtf8(f.abfrage)), QString::fromUtf8(f.erwartet)) << f.abfrage;

    QFile datei(a);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray bytes = datei.readAll();
    for (const char* geheim : {"MARKER-2016-XYZ", "MARKER-2016-STD", "GEHEIM-PIN-123"})
        EXPECT_FALSE(bytes.contains(geheim)) << geheim;

    // The client's own file still holds every year.
    m_.MandantSchliessen();
    EXPECT_EQ(dump(), vorher);
}

TEST_F(Archivierung, FehlschlagHinterlaesstNichts)
{
    // A step that fails (a table the copy lacks) stops the copy; the partial target goes.
    db().Execute(u"DROP TABLE SVMeldeportal"_s);
    ArchivErgebnis e = ArchivDatenbankErstellen(m_, 2023, ordner() + u"/pruefung"_s, true);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.meldung.startsWith(u"Fehler beim Bearbeiten der umkopierten Mandanten-Datenbank!\n\nNr: "_s)) << e.meldung.toStdString();
    EXPECT_TRUE(e.meldung.endsWith(u"Es wurde keine Archivdatei erzeugt."_s));
    EXPECT_TRUE(QDir(ordner() + u"/pruefung"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(m_.offen());

    // A folder that cannot be created.
    QFile sperre(ordner() + u"/datei"_s);
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    e = ArchivDatenbankErstellen(m_, 2023, ordner() + u"/datei/pruefung"_s, true);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.meldung.startsWith(u"Fehler beim Umkopieren der Mandanten-Datenbank!"_s));
    EXPECT_TRUE(m_.offen());
}

// What the folders hold at the moment of each message: the auditor's folder (hidden entries too) and
// the work folders of the data folder.
class OrdnerBeimMelden final : public dialoge::DialogDienst {
public:
    OrdnerBeimMelden(dialoge::DialogDienst& weiter, QString pruefer, QString daten)
        : weiter_(weiter), pruefer_(std::move(pruefer)), daten_(std::move(daten))
    {
    }
    QStringList prueferOrdner, arbeitsOrdner;
    dialoge::Antwort meldung(const QString& text, int stil, const QString& titel) override
    {
        prueferOrdner = QDir(pruefer_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        arbeitsOrdner = QDir(daten_).entryList({u".zq*"_s}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return weiter_.meldung(text, stil, titel);
    }
    std::optional<QString> eingabe(const QString& t, const QString& ti, const QString& v, bool d) override { return weiter_.eingabe(t, ti, v, d); }
    QString datei(const dialoge::DateiDialog& d) override { return weiter_.datei(d); }
    QString ordner(const QString& t, const QString& s) override { return weiter_.ordner(t, s); }
    std::optional<dialoge::Schrift> schrift(const dialoge::Schrift& s) override { return weiter_.schrift(s); }

private:
    dialoge::DialogDienst& weiter_;
    QString pruefer_, daten_;
};

QByteArray inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString& pfad, const QByteArray& b)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// The full copy (all years, the PINs) is made in a private folder of the data folder: the auditor's
// folder holds only the finished year file, also while the final message is shown, on the same disk
// as on another one. What earlier or killed runs left in either folder goes with the next run.
TEST_F(Archivierung, VolleKopieNurImDatenordner)
{
    QTemporaryDir anderesGeraet(u"/dev/shm/zq-archiv-XXXXXX"_s);
    const bool zweitesGeraet = anderesGeraet.isValid() && QStorageInfo(anderesGeraet.path()).device() != QStorageInfo(daten()).device();
    QStringList ziele{ordner() + u"/pruefung"_s};
    if (zweitesGeraet)
        ziele << anderesGeraet.filePath(u"pruefung"_s);
    for (const QString& pruefer : ziele) {
        schreiben(pruefer + u"/.zqarchiv-Alt123/kopie.db"_s, "GEHEIM-PIN-123");
        schreiben(pruefer + u"/.zq-arbeit-archiv-Alt456"_s, "halb geschrieben");
        schreiben(daten() + u"/.zq-arbeit-archiv-Alt789/kopie.db"_s, "GEHEIM-PIN-123");
        OrdnerBeimMelden beobachter(dialoge_, pruefer, daten());
        dialoge::setzeDienst(&beobachter);
        dialoge_.antworte(dialoge::vbOK);
        const ArchivErgebnis e = ArchivDatenbankErstellen(m_, 2023, pruefer);
        dialoge::setzeDienst(&dialoge_);
        ASSERT_TRUE(e.ok) << e.meldung.toStdString();
        EXPECT_EQ(beobachter.prueferOrdner, QStringList{u"Jahr2023DUDE007.MDB"_s}) << pruefer.toStdString();
        EXPECT_EQ(beobachter.arbeitsOrdner, QStringList()) << pruefer.toStdString();
        EXPECT_EQ(QDir(pruefer).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"Jahr2023DUDE007.MDB"_s});
        EXPECT_EQ(QFile(e.datei).permissions() & 0x0077, 0);
        EXPECT_FALSE(inhalt(e.datei).contains("GEHEIM-PIN-123"));
        EXPECT_TRUE(m_.offen());
    }
    if (!zweitesGeraet)
        GTEST_LOG_(INFO) << "no second file system under /dev/shm: the copy across file systems was not tried";
}

// Killed at any moment, a run leaves nothing of the full copy in the auditor's folder: at most the
// finished year file. What it left in the data folder goes with the next run.
TEST_F(Archivierung, AbgebrochenerLaufLaesstDemPrueferNurDieFertigeDatei)
{
    const QString pruefer = ordner() + u"/pruefung"_s;
    m_.MandantSchliessen();
    const auto lauf = [&](qint64 toetenNachUs) -> qint64 {
        QElapsedTimer uhr;
        uhr.start();
        const pid_t kind = fork();
        if (kind == 0) {
            ArchivDatenbankErstellen(m_, 2023, pruefer, true);
            _exit(0);
        }
        if (toetenNachUs >= 0) {
            ::usleep(static_cast<useconds_t>(toetenNachUs));
            ::kill(kind, SIGKILL);
        }
        int status = 0;
        waitpid(kind, &status, 0);
        return uhr.nsecsElapsed() / 1000;
    };
    const qint64 dauer = lauf(-1);
    QDir(pruefer).removeRecursively();
    int mitDatei = 0;
    const int laeufe = 20;
    for (int i = 0; i < laeufe; ++i) {
        lauf(dauer * i / laeufe);
        const QStringList da = QDir(pruefer).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(da.isEmpty() || da == QStringList{u"Jahr2023DUDE007.MDB"_s}) << i << ": " << da.join(u' ').toStdString();
        for (const QString& n : da) {
            const QByteArray b = inhalt(pruefer + u'/' + n);
            EXPECT_FALSE(b.contains("GEHEIM-PIN-123") || b.contains("MARKER-2016-XYZ")) << i;
            ++mitDatei;
        }
        QDir(pruefer).removeRecursively();
    }
    EXPECT_LT(mitDatei, laeufe);   // some kills came before the end
    ResteEntfernen(daten(), pruefer);
    EXPECT_EQ(QDir(daten()).entryList({u".zq-arbeit-*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
    bool ok = false;
    m_.MandantOeffnen(ok);
    EXPECT_TRUE(ok);
}

// At the program's start every work folder of the data folder is a leftover: all go, nothing else.
TEST_F(Archivierung, StartEntferntArbeitsreste)
{
    schreiben(daten() + u"/.zq-arbeit-archiv-Ab12Cd/kopie.db"_s, "voll");
    schreiben(daten() + u"/.zq-arbeit-anderes-Ef34Gh"_s, "halb");
    schreiben(daten() + u"/.zqandere-Datei"_s, "bleibt");
    const QStringList vorher = QDir(daten()).entryList(QDir::Files, QDir::Name);
    hilfen::ArbeitsresteEntfernen(daten());
    EXPECT_EQ(QDir(daten()).entryList({u".zq*"_s}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u".zqandere-Datei"_s});
    EXPECT_EQ(QDir(daten()).entryList(QDir::Files, QDir::Name), vorher);
}

} // namespace
