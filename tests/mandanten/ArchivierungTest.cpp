// The tax-audit copy: only the chosen year reaches the auditor, nothing of other years stays in the
// file's bytes, and the client's own file is untouched and open again.
#include "ArchivFixture.h"

#include "mandanten/Archivierung.h"

#include <QFile>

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

} // namespace
