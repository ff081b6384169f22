// The text export of a list: read back by a CSV reader, and byte for byte where the file's own rules
// (quoting, memo line breaks, long binary fields, separators) matter.
#include "ListenFixture.h"
#include "listen/ListenExport.h"
#include "plattform/basis/Ansi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace listentest {
namespace {

class Export : public ListenFixture {
protected:
    QString datei() const { return ordner() + QStringLiteral("/Export.TXT"); }
    QByteArray lesen() const
    {
        QFile f(datei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }
    bool exportieren(const QString& sql, bool namen, bool quoten, const QString& trenner)
    {
        const dao::Recordset rs = db().OpenRecordsetNurLesen(sql);
        return listen::ListeExportieren(rs, {datei(), namen, quoten, trenner});
    }
};

TEST_F(Export, CsvLeserLiestDieWerteZurueck)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // python3's CSV reader is the independent check of the file; scripts/abhaengigkeiten.sh installs it.
    ASSERT_FALSE(python.isEmpty()) << "python3 fehlt (scripts/abhaengigkeiten.sh)";
    ASSERT_TRUE(exportieren(QStringLiteral("SELECT Nr, Suchname, Eintrittsdatum, Stundenlohn, Aktiv, Bemerkung FROM Personal WHERE Nr <> 3 "
                                           "ORDER BY Nr"),
                            true, true, QStringLiteral(",")));
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv, json, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, delimiter=','))))\n"),
                     datei()});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonArray zeilen = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    const QList<QStringList> erwartet = {
        {"Nr", "Suchname", "Eintrittsdatum", "Stundenlohn", "Aktiv", "Bemerkung"},
        {"1", "Müller, Jürgen", "01.04.2019", "1234,5", "Wahr", "Erste Zeile zweite Zeile"},
        {"2", "Schäfer, Anna", "15.01.2020", "", "Falsch", ""},
        {"15", "Weiß, Björn", "", "-12,75", "Wahr", ""},
        {"25", "Zander", "", "", "Wahr", ""},
    };
    ASSERT_EQ(zeilen.size(), erwartet.size());
    for (qsizetype i = 0; i < erwartet.size(); ++i) {
        QStringList z;
        for (const auto& w : zeilen[i].toArray())
            z << w.toString();
        EXPECT_EQ(z, erwartet[i]);
    }
}

TEST_F(Export, DateiregelnByteGenau)
{
    db().Execute(QStringLiteral("CREATE TABLE Anhang (Nr LONG, Name TEXT(40), Notiz MEMO, Bild LONGBINARY)"), dao::dbFailOnError);
    db().Execute(QStringLiteral("INSERT INTO Anhang VALUES (1, 'O''Brien \"Bob\"', 'a' || char(13) || char(10) || 'b', x'00')"), dao::dbFailOnError);
    db().Execute(QStringLiteral("INSERT INTO Anhang VALUES (2, 'Zeile' || char(13) || char(10) || 'Bruch', NULL, NULL)"), dao::dbFailOnError);
    struct Fall {
        const char* name;
        const char* sql;
        bool namen, quoten;
        const char* trenner;
        QByteArray erwartet;
    };
    const Fall faelle[] = {
        {"Anführungszeichen und Apostroph", "SELECT Nr, Name FROM Anhang WHERE Nr = 1 UNION ALL SELECT 3, 'Ma''am'", true, true, ";",
         "Nr;Name\r\n\"1\";'O'Brien \"Bob\"'\r\n\"3\";\"Ma'am\"\r\n"},
        {"Memo auf einer Zeile, Text bricht", "SELECT Nr, Notiz, Name FROM Anhang ORDER BY Nr", false, false, "|",
         "1|a b|O'Brien \"Bob\"\r\n2||Zeile\r\nBruch\r\n"},
        {"Langes Binärfeld zuletzt", "SELECT Nr, Bild FROM Anhang WHERE Nr = 1", true, true, "|", "Nr|\r\n\"1\"|\r\n"},
        {"Leerer Trenner", "SELECT Nr, 'x' AS Y FROM Anhang WHERE Nr = 1", true, false, "", "NrY\r\n1x\r\n"},
        {"Leere Liste mit Kopf", "SELECT Nr, Name FROM Anhang WHERE Nr = 0", true, false, ";", "Nr;Name\r\n"},
        {"Leere Liste ohne Kopf", "SELECT Nr, Name FROM Anhang WHERE Nr = 0", false, false, ";", ""},
        {"Umlaute in ANSI", "SELECT Suchname FROM Personal WHERE Nr = 15", false, false, ";", "Wei\xDF, Bj\xF6rn\r\n"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(exportieren(QString::fromUtf8(f.sql), f.namen, f.quoten, QString::fromUtf8(f.trenner)));
        EXPECT_EQ(lesen(), f.erwartet);
    }
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(Export, FehlerMeldetUndLaesstKeineTeildatei)
{
    const dao::Recordset rs = db().OpenRecordsetNurLesen(QStringLiteral("SELECT Nr FROM Personal"));
    dialoge_.antworte(dialoge::vbOK);
    const QString falsch = ordner() + QStringLiteral("/gibtsnicht/Export.TXT");
    EXPECT_FALSE(listen::ListeExportieren(rs, {falsch, true, false, QStringLiteral(";")}));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Beim Export ist ein Fehler aufgetreten!\r\rFehler: 75\rBeschreibung: ")));
    EXPECT_FALSE(QFile::exists(falsch));
    EXPECT_TRUE(QDir(ordner() + QStringLiteral("/gibtsnicht")).isEmpty() || !QDir(ordner() + QStringLiteral("/gibtsnicht")).exists());
}

TEST_F(Export, StandardpfadLiegtImDatenordner)
{
    EXPECT_EQ(listen::ExportStandardDatei(m_.DatenPfad), QDir(m_.DatenPfad).absoluteFilePath(QStringLiteral("Export.TXT")));
    EXPECT_TRUE(QFileInfo(listen::ExportStandardDatei(m_.DatenPfad)).isAbsolute());
    EXPECT_EQ(listen::ExportPfad(QStringLiteral("liste.txt"), m_.DatenPfad), QDir(m_.DatenPfad).absoluteFilePath(QStringLiteral("liste.txt")));
    EXPECT_EQ(listen::ExportPfad(QStringLiteral("/tmp/x.txt"), m_.DatenPfad), QStringLiteral("/tmp/x.txt"));
}

} // namespace
} // namespace listentest
