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

// lesen returns "<fehlt>" when the file cannot be opened. A missing file therefore fails even the
// case that expects an empty file.
class Export : public ListenFixture {
protected:
    QString datei() const { return ordner() + QStringLiteral("/Export.TXT"); }
    QByteArray lesen() const
    {
        QFile f(datei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }
    // Exports a read-only recordset of the statement. The options are the file, the header row,
    // quoting and the separator, and the return value is whether the export succeeded.
    bool exportieren(const QString& sql, bool namen, bool quoten, const QString& trenner)
    {
        const dao::Recordset rs = db().OpenRecordsetNurLesen(sql);
        return listen::ListeExportieren(rs, {datei(), namen, quoten, trenner});
    }
};

// Exports with a header, quoting and comma separators, then has python3's csv module parse the
// file. The parsed values must match: decimal commas, "Wahr"/"Falsch" for booleans, a memo's line
// break turned into a space, and empty cells for nulls.
TEST_F(Export, CsvLeserLiestDieWerteZurueck)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // python3's CSV reader is the independent check of the file; scripts/abhaengigkeiten.sh installs it.
    ASSERT_FALSE(python.isEmpty()) << "python3 fehlt (scripts/abhaengigkeiten.sh)";
    ASSERT_TRUE(exportieren(QStringLiteral("SELECT Nr, Suchname, Eintrittsdatum, Stundenlohn, Aktiv, Bemerkung FROM Personal WHERE Nr <> 3 "
                                           "ORDER BY Nr"),
                            true, true, QStringLiteral(",")));
    QProcess p;
    // The file name goes in as argv[1]. newline='' lets the csv reader handle the CRLF row ends
    // itself, and cp1252 matches the ANSI bytes the export writes.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv, json, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, delimiter=','))))\n"),
                     datei()});
    // Fails instead of hanging if python3 does not finish within 30 seconds.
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
    // Row 1 has a name with both an apostrophe and double quotes, a memo with CRLF and a one-byte
    // blob. Row 2 has a name that contains CRLF and nulls elsewhere.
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
    // Expected bytes per case. With quoting on, a value containing a double quote is wrapped in
    // apostrophes and any other value in double quotes, while header names stay bare. A memo's
    // CRLF becomes a space, but a text field's CRLF stays. The binary field and its header name
    // come out empty. An empty separator runs values together. An empty result gives just the
    // header, or an empty file.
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
        // Every case overwrites the same Export.TXT, so each comparison sees only that case's
        // output.
        ASSERT_TRUE(exportieren(QString::fromUtf8(f.sql), f.namen, f.quoten, QString::fromUtf8(f.trenner)));
        EXPECT_EQ(lesen(), f.erwartet);
    }
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// The export writes the stored forms a list mostly holds straight from the statement; every cell
// must read as the general way (the field's Value through ExportText) reads it, whatever SQLite
// holds: odd forms in typed fields, bounds of numbers, dates before 1900, broken UTF-8, long texts.
TEST_F(Export, DirekterWegSchreibtWieDerWert)
{
    // One column of each field type, so every type's stored forms go through the direct writer.
    db().Execute(QStringLiteral("CREATE TABLE Formen (Nr LONG, T TEXT(255), M MEMO, L LONG, K SHORT, B YESNO, C CURRENCY, D DATETIME, "
                                "F DOUBLE, S SINGLE)"),
                 dao::dbFailOnError);
    const char* zeilen[] = {
        "1, 'Grüße \"x\" à €', 'a' || char(13, 10) || 'b' || char(13) || 'c', 123, -5, 1, 1234.5, '2024-02-29', 0.1, 1.5",
        "2, char(65279) || 'BOM', 'Welt 😀 ' || char(55296 + 0) || 'x', 9999999999, 0, 0, 12, '1899-12-30', 1e20, 0.1",
        "3, CAST(x'C328' AS TEXT), char(13, 10), -9223372036854775808, 32767, 'True', 'abc', '2024-13-01', -1.5e-7, 3",
        "4, x'4142', CAST(x'EDA080' AS TEXT), 2147483647, -32768, 2.5, 922337203685477, 45000, 123456789012345678, -0.25",
        "5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "6, '', '', 0, 0, -1, -0.005, '2024-01-05 12:30:00', 1234567.891, 1e-5",
        "7, substr(hex(zeroblob(40000)), 1, 80000), 'ü' || char(13, 10), 0, 0, 0.0, -922337203685477, 45000.5, 100, 0",
        "8, 'x', 'y', 'lang', 'kurz', 'False', 1e10, '2024-02-30', 'nan', ''",
    };
    for (const char* z : zeilen)
        db().Execute(QStringLiteral("INSERT INTO Formen VALUES (") + QString::fromUtf8(z) + QLatin1Char(')'), dao::dbFailOnError);

    const QString sql = QStringLiteral("SELECT * FROM Formen ORDER BY Nr");
    QByteArray erwartet;
    dao::Recordset rs = db().OpenRecordsetNurLesen(sql);
    const int n = rs.Fields().Count();
    // Builds the expected file the general way. Each value goes through ExportText, a memo's CRLF
    // becomes a space, the quote is an apostrophe when the text holds a double quote, cells are
    // joined with ";" and end in CRLF, and each row is ANSI-encoded.
    for (; !rs.Eof(); rs.MoveNext()) {
        QString zeile;
        for (int i = 0; i < n; ++i) {
            QString t = listen::ExportText(rs.Fields(i).Value());
            if (rs.Fields(i).Type() == dao::Typ::Memo)
                t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            const QChar q = t.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
            zeile += q + t + q + (i < n - 1 ? QStringLiteral(";") : QStringLiteral("\r\n"));
        }
        erwartet += basis::AnsiKodieren(zeile);
    }
    // Exports the same statement with quoting on and no header, to match the expected bytes built
    // above.
    ASSERT_TRUE(exportieren(sql, false, true, QStringLiteral(";")));
    // Compares piece by piece, split at LF, so a failure names the piece where the two first
    // differ.
    const QList<QByteArray> ist = lesen().split('\n');
    const QList<QByteArray> soll = erwartet.split('\n');
    ASSERT_EQ(ist.size(), soll.size());
    for (qsizetype i = 0; i < soll.size(); ++i)
        EXPECT_EQ(ist[i], soll[i]) << "Zeile " << i + 1;
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// Exporting into a folder that does not exist must return false and show one message with error
// 75. It must leave no file and no partly filled folder behind. The queued OK answers that
// message.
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
    // The default export file is Export.TXT in the data folder, as an absolute path.
    EXPECT_EQ(listen::ExportStandardDatei(m_.DatenPfad), QDir(m_.DatenPfad).absoluteFilePath(QStringLiteral("Export.TXT")));
    EXPECT_TRUE(QFileInfo(listen::ExportStandardDatei(m_.DatenPfad)).isAbsolute());
    // A relative name is resolved against the data folder, while an absolute path is returned
    // unchanged.
    EXPECT_EQ(listen::ExportPfad(QStringLiteral("liste.txt"), m_.DatenPfad), QDir(m_.DatenPfad).absoluteFilePath(QStringLiteral("liste.txt")));
    EXPECT_EQ(listen::ExportPfad(QStringLiteral("/tmp/x.txt"), m_.DatenPfad), QStringLiteral("/tmp/x.txt"));
}

} // namespace
} // namespace listentest
