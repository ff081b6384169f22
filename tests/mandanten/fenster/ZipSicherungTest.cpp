// The backup window: a backup of the chosen clients into the data folder's "Sicherung", reading the
// set back, a restore with its question and safety copy, and the test of a sound and a damaged archive.
#include "mandanten/fenster/ZipSicherung.h"
#include "mandanten/MandantenFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

using mandanten::fenster::ZipSicherung;

// Returns an empty array when the file cannot be opened, so a missing file never equals non-empty
// expected content.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the texts of the selected items in list order.
QStringList markiert(const QListWidget* l)
{
    QStringList n;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected())
            n << l->item(i)->text();
    return n;
}

class ZipFenster : public testhilfe::TestMitDialogen {
protected:
    QString programm, daten;
    data::Mandant m;
    void SetUp() override
    {
        testhilfe::TestMitDialogen::SetUp();
        programm = ordner() + QStringLiteral("/programm");
        daten = ordner() + QStringLiteral("/daten");
        QDir().mkpath(daten + QStringLiteral("/Reports"));
        testmandanten::VorlageBereitstellen(programm);
        mandantentest::MandantDatei(programm, daten, 0);
        mandantentest::MandantDatei(programm, daten, 12);
        // DUDE12A.MDB also matches the "*.MDB" pattern, which is why the backup list below has
        // three entries.
        QFile::copy(daten + QStringLiteral("/DUDE012.MDB"), daten + QStringLiteral("/DUDE12A.MDB"));
        QFile f(daten + QStringLiteral("/Reports/Lohn.LST"));
        f.open(QIODevice::WriteOnly);
        f.write("Bericht");
        f.close();
        m.ProgrammPfad = programm + QLatin1Char('/');
        m.DatenPfad = daten + QLatin1Char('/');
        m.MandantNr = 12;
    }
    // The fourth entry is a mask of three path patterns joined by ';'. The fifth entry is the name
    // prefix that `archiv()` and the "Zusatz" archive below share.
    std::unique_ptr<ZipSicherung> zeigen(bool sichern)
    {
        const QString maske = m.DatenPfad + QStringLiteral("*.MDB;") + m.DatenPfad + QStringLiteral("Reports/*.LST;") + m.DatenPfad +
                              QStringLiteral("Reports/*.CRD");
        auto w = std::make_unique<ZipSicherung>(
            m, QVariantList{sichern, QStringLiteral("Datensicherung ZQ-Lohn 27"), QString(), maske, QStringLiteral("ZQLohnSicherung")});
        w->show();
        w->aktivieren();
        return w;
    }
    // The set of client data lives in the data folder's "Sicherung" subfolder, under the prefix
    // followed by "Mandanten.ZIP".
    QString archiv() const { return daten + QStringLiteral("/Sicherung/ZQLohnSicherungMandanten.ZIP"); }
};

TEST_F(ZipFenster, BackupPreselectsTheOpenClientAndWritesTheSet)
{
    auto w = zeigen(true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Daten-Sicherung"));
    EXPECT_EQ(w->sicherungsPfad(), daten + QStringLiteral("/Sicherung/"));
    EXPECT_FALSE(w->diskAufteilung()->isEnabled());
    EXPECT_EQ(w->liste1()->count(), 3);
    // Only the open client, 12, is preselected; DUDE12A.MDB is not.
    EXPECT_EQ(markiert(w->liste1()), QStringList{QStringLiteral("DUDE012.MDB")});
    EXPECT_TRUE(w->byteAnzahl()->text().startsWith(QStringLiteral("Zu sichernde Bytes: ")));
    // With 5 typed as the client number, the start button is disabled.
    w->mandantenNr(0)->setText(QStringLiteral("5"));
    EXPECT_FALSE(w->knopf(1)->isEnabled());
    // This choice selects all three files, and the backup then writes three entries into the
    // archive.
    w->mandantAuswahl(3)->click();
    EXPECT_EQ(markiert(w->liste1()).size(), 3);
    w->knopf(1)->click();
    EXPECT_EQ(w->status()->text(), QStringLiteral("Sicherung beendet"));
    EXPECT_EQ(w->knopf(0)->text(), QStringLiteral("Schließen"));
    QList<ziparchiv::FileInfo> eintraege;
    ASSERT_TRUE(ziparchiv::Auflisten(archiv(), eintraege).ok());
    EXPECT_EQ(eintraege.size(), 3);

    // The additional set comes from the report folder.
    w->sicherungsArt(1)->click();
    EXPECT_EQ(markiert(w->liste1()), QStringList{QStringLiteral("Lohn.LST")});
    EXPECT_FALSE(w->mandantenNr(0)->isEnabled());
    w->knopf(1)->click();
    EXPECT_TRUE(QFile::exists(daten + QStringLiteral("/Sicherung/ZQLohnSicherungZusatz.ZIP")));
    // Neither backup showed a message box.
    EXPECT_TRUE(dialoge_.texte().isEmpty());
}

// The byte count and the date of the set read German whatever the system's locale is.
TEST_F(ZipFenster, BytesAndDateOfTheSetReadGerman)
{
    // The expected count puts a '.' before every third digit counted from the right. For example,
    // 1234567 gives "1234.567" at i = 4 and then "1.234.567" at i = 1. The loop stops before i =
    // 0, so 123456 gives "123.456" with no leading dot.
    const qint64 groesse = QFileInfo(daten + QStringLiteral("/DUDE012.MDB")).size();
    ASSERT_GE(groesse, 1000);
    QString erwartet = QString::number(groesse);
    for (qsizetype i = erwartet.size() - 3; i > 0; i -= 3)
        erwartet.insert(i, QLatin1Char('.'));
    EXPECT_EQ(zeigen(true)->byteAnzahl()->text(), QStringLiteral("Zu sichernde Bytes: ") + erwartet);

    QDir().mkpath(daten + QStringLiteral("/Sicherung"));
    ASSERT_TRUE(mandanten::Sichern(archiv(), daten, {QStringLiteral("DUDE012.MDB")}, true).ok());
    {
        QFile f(archiv());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file must be open for `setFileTime`. A fixed time is set so that the window's date
        // and time format can be compared exactly.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(18, 18, 28)), QFileDevice::FileModificationTime));
    }
    auto w = zeigen(false);
    w->satz(1)->click();
    EXPECT_EQ(w->info()->text(), QStringLiteral("Sicherungssatz: Mandanten-Daten vom: 16.12.2026 18:18:28"));
}

TEST_F(ZipFenster, RestoreAsksKeepsASafetyCopyAndTestFindsAFlippedByte)
{
    // The content saved in the archive is kept as `gesichert`. The client is then changed through
    // an exclusive open, and the changed content is kept as `geaendert`.
    const QByteArray gesichert = lesen(daten + QStringLiteral("/DUDE012.MDB"));
    QDir().mkpath(daten + QStringLiteral("/Sicherung"));
    ASSERT_TRUE(mandanten::Sichern(archiv(), daten, {QStringLiteral("DUDE000.MDB"), QStringLiteral("DUDE012.MDB")}, true).ok());
    {
        dao::Database db = dao::Database::Oeffnen(daten + QStringLiteral("/DUDE012.MDB"), dao::Modus::Exklusiv);
        db.Execute(QStringLiteral("UPDATE Mandanten SET Suchname = 'Neu'"), dao::dbFailOnError);
        db.Close();
    }
    const QByteArray geaendert = lesen(daten + QStringLiteral("/DUDE012.MDB"));

    auto w = zeigen(false);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Rück-Sicherung"));
    EXPECT_EQ(w->info()->text(), QStringLiteral("Bitte 'Mandanten-Daten' oder 'Zusatz-Daten' auswählen, um die Rücksicherung vorzubereiten."));
    // The test button stays disabled until a set is chosen.
    EXPECT_FALSE(w->knopf(2)->isEnabled());
    w->satz(1)->click();
    // Both archived clients are listed, but only the open client 12 is preselected for the
    // restore.
    EXPECT_EQ(w->liste2()->count(), 2);
    EXPECT_EQ(markiert(w->liste2()), QStringList{QStringLiteral("DUDE012.MDB")});
    EXPECT_EQ(w->status()->text(), QStringLiteral("Zip-Archiv wurde erfolgreich eingelesen"));
    EXPECT_TRUE(w->info()->text().startsWith(QStringLiteral("Sicherungssatz: Mandanten-Daten vom: ")));

    // Cancel on the warning restores nothing, so the file keeps its changed content.
    dialoge_.antworte(dialoge::vbAbbrechen);
    w->knopf(1)->click();
    EXPECT_EQ(lesen(daten + QStringLiteral("/DUDE012.MDB")), geaendert);
    // After OK, the archived content replaces the file, and the content it replaced is kept in the
    // "Backup" folder. Two boxes are shown: the warning and the closing message.
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(1)->click();
    EXPECT_EQ(w->status()->text(), QStringLiteral("Rücksicherung beendet"));
    EXPECT_EQ(lesen(daten + QStringLiteral("/DUDE012.MDB")), gesichert);
    EXPECT_EQ(lesen(daten + QStringLiteral("/Backup/DUDE012.MDB")), geaendert);
    ASSERT_EQ(dialoge_.texte().size(), 2);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(QStringLiteral("Bei einer Rücksicherung werden grundsätzlich vorhandene Daten\r")));

    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(2)->click();
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Das Zip-Archiv wurde erfolgreich geprüft, Fehler wurden nicht festgestellt.")});

    QByteArray roh = lesen(archiv());
    // Flips one bit of the byte at offset 200 in the archive. The next test of the archive must
    // report a serious format error.
    roh[200] = static_cast<char>(roh[200] ^ 0x40);
    QFile f(archiv());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(roh);
    f.close();
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(2)->click();
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(QStringLiteral("Beim Prüfen wurden Fehler festgestellt! \r\r"
                                                              "Ein schwerwiegender Fehler im Zipformat wurde festgestellt.")))
        << dialoge_.texte()[0].toStdString();
}

TEST_F(ZipFenster, AdditionalSetRestoresReportFilesOnlyAndNamesTheRest)
{
    // Both files contain "gesichert". The additional archive is built directly from this folder,
    // so it holds a name that the backup itself would never pick.
    const QString fremd = ordner() + QStringLiteral("/fremd");
    QDir().mkpath(fremd);
    for (const char* n : {"Lohn.LST", "evil.sh"}) {
        QFile f(fremd + QLatin1Char('/') + QLatin1String(n));
        f.open(QIODevice::WriteOnly);
        f.write("gesichert");
    }
    QDir().mkpath(daten + QStringLiteral("/Sicherung"));
    ASSERT_TRUE(ziparchiv::Hinzufuegen(daten + QStringLiteral("/Sicherung/ZQLohnSicherungZusatz.ZIP"), fremd,
                                       {QStringLiteral("Lohn.LST"), QStringLiteral("evil.sh")})
                    .ok());
    auto w = zeigen(false);
    w->satz(2)->click();
    EXPECT_EQ(markiert(w->liste2()), (QStringList{QStringLiteral("Lohn.LST"), QStringLiteral("evil.sh")}));
    EXPECT_FALSE(w->mandantenNr(1)->isEnabled());
    // Two answers are queued, one for the warning and one for the closing message.
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(1)->click();
    ASSERT_EQ(dialoge_.texte().size(), 2);
    // "evil.sh" is refused by its name and ends up neither in "Reports" nor in the data folder.
    // "Lohn.LST" is restored, and its old content "Bericht" is kept in "Backup".
    EXPECT_EQ(dialoge_.texte()[1], QStringLiteral("Folgende Dateien wurden nicht zurückgesichert:\r\revil.sh: unzulässiger Name"));
    EXPECT_EQ(lesen(daten + QStringLiteral("/Reports/Lohn.LST")), QByteArray("gesichert"));
    EXPECT_EQ(lesen(daten + QStringLiteral("/Backup/Lohn.LST")), QByteArray("Bericht"));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("/Reports/evil.sh")));
    EXPECT_FALSE(QFile::exists(daten + QStringLiteral("/evil.sh")));
}

// A set whose archive cannot be read offers no test and no repair over its empty list.
TEST_F(ZipFenster, DamagedArchiveListsNothingAndOffersNoTestOrRepair)
{
    QDir().mkpath(daten + QStringLiteral("/Sicherung"));
    QFile f(archiv());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Archiv, nur Text, lang genug für eine Prüfung");
    f.close();
    auto w = zeigen(false);
    dialoge_.antworte(dialoge::vbNein);   // go on after the error
    w->satz(1)->click();
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(QStringLiteral("Ein Fehler ist bei der Rück-Sicherung aufgetreten!")));
    // Nothing is listed, the set stays chosen, and buttons 1 to 3 are all disabled.
    EXPECT_EQ(w->liste2()->count(), 0);
    EXPECT_TRUE(w->satz(1)->isChecked());
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(w->knopf(i)->isEnabled()) << i;
    EXPECT_EQ(w->status()->text(), QStringLiteral("Zip-Archiv wurde nicht erfolgreich eingelesen"));
}

// An archived client file that is no client (here: empty) leaves the client as it was, and the
// closing message says that nothing was restored and why.
TEST_F(ZipFenster, RestoreOfAnEmptyClientFileKeepsTheClientAndSaysWhy)
{
    const QString quelle = ordner() + QStringLiteral("/quelle");
    QDir().mkpath(quelle);
    // An empty file is archived under the client's name from a separate folder. The restore must
    // refuse it and leave the existing client file unchanged.
    QFile leer(quelle + QStringLiteral("/DUDE012.MDB"));
    ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    leer.close();
    QDir().mkpath(daten + QStringLiteral("/Sicherung"));
    ASSERT_TRUE(mandanten::Sichern(archiv(), quelle, {QStringLiteral("DUDE012.MDB")}, true).ok());
    const QByteArray vorher = lesen(daten + QStringLiteral("/DUDE012.MDB"));

    auto w = zeigen(false);
    w->satz(1)->click();
    EXPECT_EQ(markiert(w->liste2()), QStringList{QStringLiteral("DUDE012.MDB")});
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(1)->click();
    ASSERT_EQ(dialoge_.texte().size(), 2);
    EXPECT_EQ(dialoge_.texte()[1], QStringLiteral("Keine der gewählten Dateien wurde zurückgesichert: jede wurde abgelehnt.\r\r"
                                                  "Abgelehnt wurden:\r\rDUDE012.MDB: Die gesicherte Datei ist leer."));
    EXPECT_EQ(lesen(daten + QStringLiteral("/DUDE012.MDB")), vorher);
}

} // namespace
