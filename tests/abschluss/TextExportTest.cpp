/*
 * Checks the text export of the booking list in four ways: the whole golden month written to a
 * file, the quoting of a single line, which file names an export may use, and the error when the
 * target folder is missing. The golden-month test writes through BuchungslisteTextExport and
 * compares the bytes, CR LF endings included. It then checks that group and other users get no
 * permission bits. Python's csv reader reads the file back as an independent check. A second
 * export with quoting shows that the file is replaced rather than appended to.
 */
#include "abschluss/AbschlussFixture.h"
#include "abschluss/BuchungslisteExport.h"

#include <QTemporaryDir>

using namespace abschlusstest;

namespace {

class TextExport : public AbschlussFixture {
protected:
    // Reads the whole file as raw bytes so the expected text can be compared exactly, line endings
    // and single-byte umlauts included. A failed open is recorded as a failure, but the test
    // continues with empty content.
    QByteArray datei(const QString& pfad)
    {
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(TextExport, GoldenerMonatAlsAnsiMitCrLf)
{
    goldenerMonat();
    // A tax text holding both the separator and double quotes, so its line has to come out
    // enclosed in apostrophes with the quotes left as they are.
    mandantFeld("FiBuText Steuern Gesamt", QStringLiteral("Steuern; \"LSt\""));
    const QString pfad = ordner() + QStringLiteral("/Export.TXT");
    // With the flags true, false the file starts with the header line and plain values. The second
    // export below, with false, true, starts directly with the first booking and quotes every
    // value.
    abschluss::BuchungslisteTextExport(liste(), pfad, true, false, QStringLiteral(";"));
    const QByteArray erwartet =
        "Konto;Soll;Haben;Buchungstext;Kostenstelle\r\n"
        "1740;;2420;Lohn-Gehalt M\xe4rz-2024 Netto;0\r\n"
        "4130;480,5;;AG-Anteil SV;1\r\n"
        "1742;;811;SV gesamt;0\r\n"
        "1741;;337;'Steuern; \"LSt\"';0\r\n"
        "4199;10;;Pausch AG;0\r\n"
        "1748;15;;Pausch AN;0\r\n"
        "4131;25;;Umlagen;0\r\n"
        "1743;;25;Umlagen;0\r\n"
        "4198;10,4;;Minijob;0\r\n"
        "1744;;10,4;Minijob;0\r\n"
        "4110;3500;;Geh\xe4lter;5\r\n"
        "4100;150;;Zulage;0\r\n"
        "1749;;587,5;Abzug;0\r\n";
    EXPECT_EQ(datei(pfad), erwartet);
    // Masks the group and other read and write bits; the export must leave all four cleared, so
    // only the owner can use the file.
    EXPECT_EQ(QFile::permissions(pfad) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());

    // Python's csv module, told the apostrophe as the enclosing character, reads five fields on every line.
    const QByteArray py = programm(QStringLiteral("python3"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("import csv,sys\n"
                                                   "z=list(csv.reader(open(sys.argv[1],encoding='cp1252',newline=''),delimiter=';',quotechar=\"'\"))\n"
                                                   "assert all(len(r)==5 for r in z), z\n"
                                                   "print(len(z), z[4][3])"),
                                    pfad});
    // 14 is the number of rows the reader returns, the header plus 13 bookings. z[4][3] is the
    // text field of the Steuern line, read back whole with its separator and quotes.
    EXPECT_EQ(QString::fromUtf8(py).trimmed(), QStringLiteral("14 Steuern; \"LSt\""));

    // With quotes every value is quoted, the header line is not; a second export replaces the file.
    abschluss::BuchungslisteTextExport(liste(), pfad, false, true, QStringLiteral("|"));
    const QByteArray zwei = datei(pfad);
    EXPECT_TRUE(zwei.startsWith("\"1740\"|\"\"|\"2420\"|\"Lohn-Gehalt M\xe4rz-2024 Netto\"|\"0\"\r\n"));
    // The apostrophe-enclosed value is the same in quoting mode, because a value holding a double
    // quote is never wrapped in double quotes.
    EXPECT_TRUE(zwei.contains("|'Steuern; \"LSt\"'|"));
}

TEST(TextExportZeile, Quoting)
{
    // A value with a double quote is enclosed in apostrophes, its quote not doubled; a value with the
    // separator or a line break is enclosed even without the choice.
    const QStringList werte{"a", "b;c", "d\"e", "f\r\ng", "", "h;\"i\""};
    // Each case joins the same six values. With an empty separator, b;c and h;"i" no longer
    // contain the separator and stay bare, while the value with the line break is still enclosed
    // in double quotes.
    struct Fall {
        bool mitAnfuehrung;
        QString trenner;
        QString erwartet;
    } faelle[] = {
        {false, QStringLiteral(";"), QStringLiteral("a;\"b;c\";d\"e;\"f\r\ng\";;'h;\"i\"'")},
        {true, QStringLiteral(";"), QStringLiteral("\"a\";\"b;c\";'d\"e';\"f\r\ng\";\"\";'h;\"i\"'")},
        {false, QString(), QStringLiteral("ab;cd\"e\"f\r\ng\"h;\"i\"")},
        {true, QStringLiteral("|"), QStringLiteral("\"a\"|\"b;c\"|'d\"e'|\"f\r\ng\"|\"\"|'h;\"i\"'")},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(abschluss::ExportZeile(werte, f.mitAnfuehrung, f.trenner), f.erwartet) << f.mitAnfuehrung << " " << f.trenner.toStdString();
    // A separator longer than one character is inserted whole between the values.
    EXPECT_EQ(abschluss::ExportZeile({"x", "y"}, false, QStringLiteral("--")), QStringLiteral("x--y"));
}

TEST(TextExportName, NurEinfacheDateinamen)
{
    // Spaces, umlauts and a double dot inside a name are accepted; only the path shape of the name
    // decides.
    for (const char* gut : {"Export.TXT", "buchung märz.csv", "a..b"})
        EXPECT_TRUE(abschluss::ExportNameZulaessig(QString::fromUtf8(gut))) << gut;
    // Empty and dot-only names are refused, as is anything with a slash, a backslash or a drive
    // colon.
    for (const char* schlecht : {"", ".", "..", "../x.txt", "/tmp/x", "C:\\x.txt", "a\\b", "sub/x", "C:x"})
        EXPECT_FALSE(abschluss::ExportNameZulaessig(QString::fromUtf8(schlecht))) << schlecht;
}

TEST(TextExportFehler, NichtSchreibbar)
{
    QTemporaryDir d;
    abschluss::Buchungsliste l;
    try {
        // The subfolder does not exist, so the file cannot be opened. The export must throw
        // basis::Fehler with number 75 rather than return, which is why FAIL() follows the call.
        abschluss::BuchungslisteTextExport(l, d.path() + QStringLiteral("/fehlt/x.txt"), true, false, QStringLiteral(";"));
        FAIL();
    } catch (const basis::Fehler& f) {
        EXPECT_EQ(f.nummer(), 75);
    }
}

} // namespace
