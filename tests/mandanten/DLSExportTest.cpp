// The payroll data export: the column rules, the file set read back as an auditor's tool reads it,
// the year rules, and failures that must be reported.
#include "ArchivFixture.h"

#include "mandanten/DLSExport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <clocale>
#include <map>

using namespace Qt::StringLiterals;
using namespace mandanten;

namespace {

// The cases pin three treatments. Treatment 0 drops semicolons and encloses only text that holds a
// quote. Treatment 1 encloses text holding a semicolon. Treatment 2 encloses every non-empty text.
// Under every treatment a quote inside is doubled, and CRLF and LF each become one space, so
// "a\r\nb\nc" gives "a b c". Text is cut to the length before it is enclosed, so "abcdef" at
// length 3 under 2 gives "abc" in quotes. A length of 0 leaves the text whole and unenclosed, even
// under treatment 2.
TEST(CsvFeld, Behandlungen)
{
    struct Fall {
        QString text;
        int laenge;
        int behandlung;
        QString erwartet;
    } faelle[] = {
        {u"A;B"_s, 40, 0, u"AB"_s},
        {u"A;B"_s, 40, 1, u"\"A;B\""_s},
        {u"AB"_s, 40, 1, u"AB"_s},
        {u"AB"_s, 40, 2, u"\"AB\""_s},
        {u"12345678903"_s, 11, 2, u"\"12345678903\""_s},
        {u"abc;def"_s, 3, 0, u"abc"_s},
        {u"abcdef"_s, 3, 2, u"\"abc\""_s},
        {u"Sa\"g"_s, 40, 0, u"\"Sa\"\"g\""_s},   // a quote is always enclosed and doubled
        {u"a\r\nb\nc"_s, 40, 0, u"a b c"_s},
        {u""_s, 40, 2, u""_s},
        {u"1.234,56"_s, 0, 2, u"1.234,56"_s},
        {u"01.04.2023"_s, 0, 1, u"01.04.2023"_s},
    };
    // The streamed text and treatment name the failing case in the test output, since all cases
    // share one test.
    for (const Fall& f : faelle)
        EXPECT_EQ(CsvFeld(f.text, f.laenge, f.behandlung), f.erwartet) << f.text.toStdString() << " " << f.behandlung;
}

TEST(CsvFeld, ZeitraumNameAnschrift)
{
    // A letter period combines with the month into a code: lower-case "q" with month 5 gives 42,
    // "Q" with month 12 gives 44, and "J" gives 19. An empty period returns the month itself as
    // text, and an unknown letter comes back unchanged.
    EXPECT_EQ(LStAZeitraumCode(u"q"_s, 2023, 5), u"42"_s);
    EXPECT_EQ(LStAZeitraumCode(u"Q"_s, 2023, 12), u"44"_s);
    EXPECT_EQ(LStAZeitraumCode(QString(), 2023, 5), u"5"_s);
    EXPECT_EQ(LStAZeitraumCode(u"J"_s, 2023, 5), u"19"_s);
    EXPECT_EQ(LStAZeitraumCode(u"X"_s, 2023, 5), u"X"_s);

    // "Last, First" and "Last First" split alike into first and last name. A single word yields
    // both parts empty rather than putting the word into one of them.
    struct N {
        QString ein, vor, nach;
    } namen[] = {{u"Mustermann, Erika"_s, u"Erika"_s, u"Mustermann"_s},
                 {u"Mustermann Erika"_s, u"Erika"_s, u"Mustermann"_s},
                 {u"Mustermann"_s, {}, {}}};
    for (const N& n : namen) {
        QString v, f;
        NameTeilen(n.ein, v, f);
        EXPECT_EQ(v, n.vor);
        EXPECT_EQ(f, n.nach);
    }
    // A leading postcode is split from the place. An "A-" prefix gives the country "A" and the
    // postcode after the dash, and no prefix gives "DE". Text without a postcode leaves all three
    // parts empty.
    struct A {
        QString ein, plz, ort, land;
    } anschriften[] = {{u"24103 Kiel"_s, u"24103"_s, u"Kiel"_s, u"DE"_s},
                       {u"A-1010 Wien Innere Stadt"_s, u"1010"_s, u"Wien Innere Stadt"_s, u"A"_s},
                       {u"Kiel"_s, {}, {}, {}}};
    for (const A& a : anschriften) {
        QString p, o, l;
        AnschriftTeilen(a.ein, p, o, l);
        EXPECT_EQ(p, a.plz);
        EXPECT_EQ(o, a.ort);
        EXPECT_EQ(l, a.land);
    }
}

// The files read back by python's csv module: rows per file as JSON, or an error text.
QJsonObject leseCsv(const QString& ordner)
{
    // QTemporaryFile replaces XXXXXX with a unique part. The script file is deleted when skript
    // leaves scope, which is after python has run.
    QTemporaryFile skript(QDir::tempPath() + u"/dlsXXXXXX.py"_s);
    skript.open();
    // The script parses every .csv in the folder, in sorted name order, as Windows-1252 text with
    // semicolon and double quote. newline='' keeps quoted line breaks inside their field. Files
    // without .csv, such as index.xml, are not read.
    skript.write(R"(import csv, json, os, sys
d = sys.argv[1]
out = {}
for n in sorted(os.listdir(d)):
    if n.endswith('.csv'):
        with open(os.path.join(d, n), encoding='cp1252', newline='') as f:
            out[n] = list(csv.reader(f, delimiter=';', quotechar='"'))
print(json.dumps(out))
)");
    // Closing flushes the script to disk before python opens it.
    skript.close();
    QString aus;
    // A non-zero exit fails the test and prints python's output, which then holds the traceback.
    const int rc = mandantentest::ausfuehren(u"python3"_s, {skript.fileName(), ordner}, &aus);
    EXPECT_EQ(rc, 0) << aus.toStdString();
    // When the output is no JSON, an empty object comes back, so the callers' size checks fail
    // instead of crashing.
    return QJsonDocument::fromJson(aus.toUtf8()).object();
}

// Uses m_, ordner() and vorlagen() from MandantenFixture; every export goes below ordner()/ziel.
class DLSExport : public mandantentest::MandantenFixture {
protected:
    // The default details are the name "Muster" and the place "Kiel", with the last two left
    // empty.
    DLSErgebnis exportieren(int jahr, int behandlung, const DLSAngaben& angaben = {u"Muster"_s, u"Kiel"_s, {}, {}})
    {
        return DLSDateienErstellen(m_, jahr, ordner() + u"/ziel"_s, behandlung, angaben, vorlagen(), true);
    }
    // Each export lands in a folder per year, below client 7's folder in the target.
    QString exportOrdner(int jahr) const { return ordner() + u"/ziel/DLS_Mandant007/"_s + QString::number(jahr); }
};

// The details hold &, <, >, quotes and non-ASCII letters, which must be escaped or kept in
// index.xml. xmllint --valid checks the document against its DTD, and --nonet keeps it from
// loading anything over the network.
TEST_F(DLSExport, IndexIstGueltigAuchMitSonderzeichen)
{
    const DLSErgebnis e = exportieren(2023, 1, {u"Müller & Söhne <GmbH>"_s, u"Köln é"_s, u"a\"b'c"_s, u"CD"_s});
    ASSERT_TRUE(e.ok) << e.meldung.toStdString();
    QString aus;
    EXPECT_EQ(mandantentest::ausfuehren(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--valid"_s, exportOrdner(2023) + u"/index.xml"_s}, &aus), 0)
        << aus.toStdString();
    QFile f(exportOrdner(2023) + u"/index.xml"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(t.contains(u"<Name>Müller &amp; Söhne &lt;GmbH&gt;</Name>"_s));
    EXPECT_TRUE(t.contains(u"<Location>Köln é</Location>"_s));
    // Nine entries were written: the seven CSV files and two more.
    EXPECT_EQ(e.geschrieben.size(), 9);
    EXPECT_TRUE(e.meldung.startsWith(u"Die Dateien für die DLS-Schnittstelle wurden in diesem Ordner erzeugt:"_s));
}

TEST_F(DLSExport, CsvDateienLesbarUnterJederBehandlung)
{
    // Under the C locale the amounts below must still have their comma decimals, so the export
    // cannot take its number format from the process locale.
    std::setlocale(LC_ALL, "C");
    for (int behandlung : {0, 1, 2}) {
        SCOPED_TRACE(behandlung);
        const DLSErgebnis e = exportieren(2023, behandlung);
        ASSERT_TRUE(e.ok) << e.meldung.toStdString();
        // "Ω" in the job title is no Windows-1252 character; the employee has two runs in the year.
        EXPECT_EQ(e.ersetzteZeichen, 2);
        EXPECT_TRUE(e.meldung.contains(u"2 Zeichen, die der Windows-Zeichensatz nicht kennt"_s));
        const QJsonObject d = leseCsv(exportOrdner(2023));
        ASSERT_EQ(d.size(), 7);
        // Each row must have exactly the column count that DLSDateien declares for its file, under
        // every treatment. An unquoted semicolon left in a field would add a column.
        for (const DLSDatei& datei : DLSDateien()) {
            const QJsonArray zeilen = d[QString::fromUtf8(datei.name)].toArray();
            for (const auto& z : zeilen)
                EXPECT_EQ(z.toArray().size(), datei.spalten) << datei.name;
        }
        const QJsonArray an = d[u"arbeitnehmerstammdaten.csv"_s].toArray();
        ASSERT_EQ(an.size(), 3);
        // Column 11 of the first employee is the street. Under treatment 0 its semicolon is
        // dropped. Under 1 and 2 it stays inside quotes. The euro sign exists in Windows-1252 and
        // survives the encoding.
        const QString strasse = an[0].toArray()[11].toString();
        EXPECT_EQ(strasse, behandlung == 0 ? u"Weg 1 \"Hof\" € Hinterhaus"_s : u"Weg 1; \"Hof\" € Hinterhaus"_s);
        EXPECT_EQ(an[0].toArray()[7].toString(), u"Erika"_s);
        EXPECT_EQ(an[0].toArray()[8].toString(), u"Mustermann"_s);
        EXPECT_EQ(an[2].toArray()[14].toString(), u"A"_s);
        const QJsonArray zeilen = d[u"lohnartenabrechnungsdaten.csv"_s].toArray();
        ASSERT_EQ(zeilen.size(), 4);
        EXPECT_EQ(zeilen[0].toArray()[10].toString(), behandlung == 0 ? u"Gehalt \"März\" € Rest"_s : u"Gehalt; \"März\" € Rest"_s);
        EXPECT_EQ(zeilen[0].toArray()[16].toString(), u"1.234,56"_s);
        EXPECT_EQ(d[u"lohnartenstammdaten.csv"_s].toArray()[0].toArray()[3].toString(),
                  behandlung == 0 ? u"Gehalt \"fest\""_s : u"Gehalt; \"fest\""_s);

        // The n-th lines of the payroll account and the social insurance file name the same run.
        const QJsonArray konto = d[u"lohnkontendaten.csv"_s].toArray();
        const QJsonArray sv = d[u"sozialversicherungsdaten.csv"_s].toArray();
        ASSERT_EQ(konto.size(), 3);
        ASSERT_EQ(sv.size(), 3);
        for (qsizetype i = 0; i < konto.size(); ++i) {
            // Column 1 and column 7 of each account line must equal column 1 and column 5 of the
            // social insurance line with the same index.
            EXPECT_EQ(konto[i].toArray()[1], sv[i].toArray()[1]);
            EXPECT_EQ(konto[i].toArray()[7], sv[i].toArray()[5]);
        }
        // The first account line carries 12 in column 1. The checks below read columns of that
        // line.
        const QJsonArray dez = konto[0].toArray();
        EXPECT_EQ(dez[1].toString(), u"12"_s);
        EXPECT_EQ(dez[5].toString(), u"1"_s);
        EXPECT_EQ(dez[9].toString(), u"1"_s);    // interruptions of 2023, first line of the employee only
        EXPECT_EQ(dez[12].toString(), u"F"_s);
        EXPECT_EQ(dez[15].toString(), u"1.234,56"_s);
        EXPECT_EQ(dez[16].toString(), u"120,00"_s);
        EXPECT_EQ(dez[51].toString(), u"50,00"_s);   // flat-taxed wage lines (code 12)
        EXPECT_EQ(dez[63].toString(), u""_s);
        // The second line of the same employee gets 0, not a repeat of the first line's 1.
        EXPECT_EQ(konto[1].toArray()[9].toString(), u"0"_s);
        EXPECT_EQ(sv[0].toArray()[12].toString(), u"AOK Nord"_s);
        EXPECT_EQ(sv[0].toArray()[9].toString(), u"0"_s);   // no SV key, care status 1
    }
}

TEST_F(DLSExport, ExportjahrBestimmtDieRegeln)
{
    // The client's billing year is 2023, yet the 2016 export below must apply 2016's column rules,
    // so the rules follow the export year.
    ASSERT_EQ(m_.AbrJahr, 2023);
    const DLSErgebnis e = exportieren(2016, 0);
    ASSERT_TRUE(e.ok) << e.meldung.toStdString();
    const QJsonObject d = leseCsv(exportOrdner(2016));
    const QJsonArray konto = d[u"lohnkontendaten.csv"_s].toArray();
    // The 2016 data yields a single account line.
    ASSERT_EQ(konto.size(), 1);
    const QJsonArray z = konto[0].toArray();
    EXPECT_EQ(z[0].toString(), u"2016"_s);
    EXPECT_EQ(z[5].toString(), u""_s);         // column 6 empty before 2018
    EXPECT_EQ(z[63].toString(), u"18,00"_s);   // column 64: the four contributions
    EXPECT_EQ(z[9].toString(), u"2"_s);        // interruptions and letters of the 2016 yearly values
    EXPECT_EQ(z[10].toString(), u"S"_s);
    EXPECT_EQ(z[12].toString(), u""_s);
    const QJsonArray lz = d[u"lohnartenabrechnungsdaten.csv"_s].toArray();
    ASSERT_EQ(lz.size(), 1);
    EXPECT_EQ(lz[0].toArray()[5].toString(), u""_s);
    EXPECT_EQ(d[u"sozialversicherungsdaten.csv"_s].toArray()[0].toArray()[4].toString(), u""_s);
    EXPECT_EQ(d[u"arbeitnehmerstammdaten.csv"_s].toArray()[0].toArray()[38].toString(), u"A"_s);
}

TEST_F(DLSExport, ArbeitgeberAusEinstellungBescheinigungOderMandant)
{
    // Each call runs a whole export and reads the first column of the employer file back, so each
    // data change below shows in the next call.
    const auto spalte1 = [&] {
        const DLSErgebnis e = exportieren(2023, 0);
        EXPECT_TRUE(e.ok);
        return leseCsv(exportOrdner(2023))[u"arbeitgeberstammdaten.csv"_s].toArray()[0].toArray()[0].toString();
    };
    EXPECT_EQ(spalte1(), u"1234567890"_s);   // the client's tax number
    // Once this certificate row exists, the employer tax number from its second message replaces
    // the client's own number.
    einfuegen("LStBescheinigung", {{"PersonalNr", 1}, {"Von", QDate(2022, 1, 1)}, {"Bis", QDate(2022, 12, 31)}, {"Status", 2},
                                   {"XMLMeldung1", u"<Allgemein/>"_s}, {"XMLMeldung2", u"<ArbGStNr>2181508150</ArbGStNr>"_s}});
    EXPECT_EQ(spalte1(), u"2181508150"_s);   // the newest confirmed certificate
    // The setting takes precedence over both the certificate and the client; it has 17 characters
    // and comes out as the first 14.
    einfuegen("Einstellungen", {{"Einstellung", u"DLS_AG_ST_Nr"_s}, {"Wert", u"12345678901234567"_s}});
    EXPECT_EQ(spalte1(), u"12345678901234"_s);   // the setting, cut to 14 characters

    // The lines below reference the number that lauf returns as their JournalLfdNr.
    const long nr = lauf(2, 2023, 7);
    einfuegen("Lohnzeilen", {{"JournalLfdNr", qlonglong(nr)}, {"Lohnart", 20}, {"Betrag", mandantentest::geld(400)}, {"Kennzeichen", 6}});
    einfuegen("Lohnzeilen", {{"JournalLfdNr", qlonglong(nr)}, {"Lohnart", 20}, {"Betrag", mandantentest::geld(50)}, {"Kennzeichen", 12}});
    einfuegen("Lohnzeilen", {{"JournalLfdNr", qlonglong(nr)}, {"Lohnart", 20}, {"Betrag", mandantentest::geld(7)}, {"Kennzeichen", 23}});
    // Only lines whose code is in the set count: 400 under 6 plus 50 under 12 gives 450,00. The 7
    // under code 23 is left out. The sum is formatted with a comma decimal.
    EXPECT_EQ(LohnzeilenSumme(m_, nr, {6, 7, 8, 12, 15, 22}), u"450,00"_s);
    // The code-23 line belongs to nr, so nr + 1 has no matching line and gives 0,00 rather than an
    // empty text.
    EXPECT_EQ(LohnzeilenSumme(m_, nr + 1, {23}), u"0,00"_s);
}

TEST_F(DLSExport, LeeresJahrGibtLeereDateien)
{
    // A year without data still reports success, and the three files hold no bytes, so not even a
    // header row is written.
    const DLSErgebnis e = exportieren(2020, 0);
    ASSERT_TRUE(e.ok);
    for (const char* n : {"arbeitnehmerstammdaten.csv", "lohnkontendaten.csv", "sozialversicherungsdaten.csv"})
        EXPECT_EQ(QFileInfo(exportOrdner(2020) + u'/' + QString::fromUtf8(n)).size(), 0) << n;
}

TEST_F(DLSExport, FehlerWerdenGemeldet)
{
    // Missing templates: nothing is written.
    DLSErgebnis e = DLSDateienErstellen(m_, 2023, ordner() + u"/ziel"_s, 0, {}, ordner(), true);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.meldung.startsWith(u"Für das DLS-Format werden diese 2 Installationsdateien benötigt:\n\n  ZQ-Lohn_index.xml\n"_s));
    // The check runs before the target folder is created, so not even ziel exists.
    EXPECT_FALSE(QDir(ordner() + u"/ziel"_s).exists());

    // A file where the year folder belongs: reported before anything is written.
    QDir().mkpath(ordner() + u"/ziel/DLS_Mandant007"_s);
    QFile sperre(exportOrdner(2022));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    e = exportieren(2022, 0);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.meldung.startsWith(u"Der Ordner für die DLS-Dateien konnte nicht angelegt werden:"_s)) << e.meldung.toStdString();
}

// The files of a folder with their contents.
std::map<QString, QByteArray> inhalt(const QString& ordner)
{
    // Folders map to "<Ordner>" and unreadable files map to "<unlesbar>", so one map comparison
    // checks both a set's shape and its bytes. Hidden entries are included, so leftover
    // dot-folders count.
    std::map<QString, QByteArray> r;
    for (const QFileInfo& i : QDir(ordner).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(i.filePath());
        r[i.fileName()] = i.isDir() ? QByteArray("<Ordner>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>"));
    }
    return r;
}

TEST_F(DLSExport, DerSatzErsetztDenFrueherenGanz)
{
    ASSERT_TRUE(exportieren(2023, 0, {u"Erster"_s, {}, {}, {}}).ok);
    const QString ziel = exportOrdner(2023);
    const std::map<QString, QByteArray> erster = inhalt(ziel);
    ASSERT_EQ(erster.size(), 9u);
    // The year folder grants group and others neither read nor enter rights.
    EXPECT_EQ(QFile::permissions(ziel) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther), QFile::Permissions());

    // An earlier set with a stray file and folders where files belong is replaced whole; nothing of
    // the private folder stays beside it.
    QFile fremd(ziel + u"/alt.txt"_s);
    ASSERT_TRUE(fremd.open(QIODevice::WriteOnly));
    fremd.close();
    // The account file is replaced by a folder that holds a subfolder, so a plain overwrite would
    // fail here.
    QFile::remove(ziel + u"/lohnkontendaten.csv"_s);
    QDir().mkpath(ziel + u"/lohnkontendaten.csv/x"_s);
    const DLSErgebnis e = exportieren(2023, 0, {u"Zweiter"_s, {}, {}, {}});
    ASSERT_TRUE(e.ok) << e.meldung.toStdString();
    const std::map<QString, QByteArray> zweiter = inhalt(ziel);
    ASSERT_EQ(zweiter.size(), 9u);
    // Only the name in the details changed, so the account file matches the first set byte for
    // byte.
    EXPECT_EQ(zweiter.at(u"lohnkontendaten.csv"_s), erster.at(u"lohnkontendaten.csv"_s));
    EXPECT_TRUE(zweiter.at(u"index.xml"_s).contains("Zweiter"));
    // No temporary or earlier folder stays beside the year folder.
    EXPECT_EQ(QDir(ordner() + u"/ziel/DLS_Mandant007"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"2023"_s});
}

TEST_F(DLSExport, EinFehlerLaesstDenFrueherenSatz)
{
    // The client is closed before the separate dls_export program opens the same data.
    m_.MandantSchliessen();
    const QString werkzeug = QCoreApplication::applicationDirPath() + u"/dls_export"_s;
    QString aus;
    // The tool takes the data folder, the client number 7, the year and the target, and must
    // succeed to give the set that the failed run has to keep.
    ASSERT_EQ(mandantentest::ausfuehren(werkzeug, {daten(), u"7"_s, u"2023"_s, ordner() + u"/ziel"_s}, &aus), 0) << aus.toStdString();
    const std::map<QString, QByteArray> frueher = inhalt(exportOrdner(2023));
    ASSERT_EQ(frueher.size(), 9u);

    // Leftovers of killed runs: a half-written private folder, a link among them, and the earlier set
    // moved aside by a run killed before the new one took its place. Another year's are left alone.
    const QString mand = ordner() + u"/ziel/DLS_Mandant007"_s;
    // Leftovers are named .<year>.alt-… for a set moved aside and .<year>.neu-… for one being
    // written.
    ASSERT_TRUE(QDir().rename(exportOrdner(2023), mand + u"/.2023.alt-def456"_s));
    QDir().mkpath(mand + u"/.2023.neu-abc123"_s);
    QFile halb(mand + u"/.2023.neu-abc123/index.xml"_s);
    ASSERT_TRUE(halb.open(QIODevice::WriteOnly));
    halb.write("<halb");
    halb.close();
    QDir().mkpath(ordner() + u"/draussen"_s);
    QFile draussen(ordner() + u"/draussen/bleibt.txt"_s);
    ASSERT_TRUE(draussen.open(QIODevice::WriteOnly));
    draussen.close();
    // A symbolic link named like a leftover points outside the target. Clearing the leftovers must
    // remove the link without following it, as the last check shows.
    ASSERT_TRUE(QFile::link(ordner() + u"/draussen"_s, mand + u"/.2023.neu-link00"_s));
    QDir().mkpath(mand + u"/.2022.neu-zzz999"_s);

    // Files may grow to 16 KB only: the index document (30 KB) cannot be written. Tests may run as
    // root, for whom no folder is read-only; the limit holds for everybody.
    const int rc = mandantentest::ausfuehren(u"bash"_s,
                                             {u"-c"_s, u"trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$@\""_s, werkzeug, daten(), u"7"_s,
                                              u"2023"_s, ordner() + u"/ziel"_s},
                                             &aus);
    // The bash wrapper ignores SIGXFSZ with trap '', so a write beyond the limit fails as an error
    // the tool can report instead of killing it. ulimit -f counts 1024-byte blocks, and exec then
    // runs the tool with $0 and $@ as its arguments. The run must end with a non-zero exit.
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(aus.contains(u"konnten in diesem Ordner nicht erzeugt werden:"_s)) << aus.toStdString();
    // teil is the text from the heading of the unwritten files onward. index.xml is listed there,
    // while lohnkontendaten.csv stays under the limit and is not.
    const QString teil = aus.mid(aus.indexOf(u"nicht geschrieben werden:"_s));
    EXPECT_TRUE(teil.contains(u"index.xml"_s)) << aus.toStdString();
    EXPECT_FALSE(teil.contains(u"lohnkontendaten.csv"_s));
    EXPECT_TRUE(aus.contains(u"Dateien einer früheren Erstellung in diesem Ordner bleiben unverändert."_s));
    // The earlier set that was moved aside is back in place with identical bytes.
    EXPECT_TRUE(inhalt(exportOrdner(2023)) == frueher);
    // The 2023 leftovers and the link are gone, while the 2022 leftover is left alone.
    EXPECT_EQ(QDir(mand).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), (QStringList{u".2022.neu-zzz999"_s, u"2023"_s}));
    EXPECT_TRUE(QFile::exists(ordner() + u"/draussen/bleibt.txt"_s));
}

} // namespace
