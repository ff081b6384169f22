/*
 * Tests the file helpers, code page conversions and the IBAN check against tables of inputs and
 * expected results. The file cases build a small folder tree in the fixture's ordner() and probe
 * it with exact, case-changed, backslash and wildcard paths, while the path cases split strings
 * without touching the disk. mitPruefziffer derives matching check digits, so every country length
 * in the table can be tested with a well-formed IBAN and then with one character too few and too
 * many. The dialog fixture records the message boxes shown, and antworte is called before any call
 * that shows one.
 */
#include "plattform/hilfen/Codeseiten.h"
#include "plattform/hilfen/Dateien.h"
#include "plattform/hilfen/IBAN.h"

#include "plattform/basis/Ansi.h"
#include "testhilfe/TestUmgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace hilfen;
using basis::Wert;

namespace {
// Creates a one-byte file; a failed open records a gtest failure and returns from this helper
// only, so the test goes on with the file missing.
void anlegen(const QString& pfad)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Both fixtures come with the recorded dialogs; Dateien also uses the fixture's ordner() as its
// scratch folder.
class Dateien : public testhilfe::TestMitDialogen {};
class Iban : public testhilfe::TestMitDialogen {};
} // namespace

TEST_F(Dateien, DateiExistiert)
{
    const QString o = ordner();
    // daten holds one file and the subfolder unter, leer holds nothing, and versteckt holds only a
    // dot file.
    QDir(o).mkdir(QStringLiteral("leer"));
    QDir(o).mkdir(QStringLiteral("daten"));
    QDir(o).mkdir(QStringLiteral("versteckt"));
    QDir(o).mkdir(QStringLiteral("daten/unter"));
    anlegen(o + QStringLiteral("/daten/DUDE007.MDB"));
    anlegen(o + QStringLiteral("/versteckt/.hidden"));

    struct Fall { QString pfad; bool da; };
    // The wildcards ? and * match single and several characters, and a trailing separator asks
    // whether the folder holds at least one visible file; a path ending in a folder name without a
    // separator counts as missing.
    const Fall faelle[] = {
        {QString(), false},
        {o + QStringLiteral("/daten/DUDE007.MDB"), true},
        {o + QStringLiteral("/daten/dude007.mdb"), true},        // names without regard to case
        {o + QStringLiteral("\\daten\\DUDE007.MDB"), true},      // a stored Windows path
        {o + QStringLiteral("/daten/DUDE???.MDB"), true},
        {o + QStringLiteral("/daten/DUDE*.mdb"), true},
        {o + QStringLiteral("/daten/DUDE00?.LDB"), false},
        {o + QStringLiteral("/daten/DUDE008.MDB"), false},
        {o + QStringLiteral("/daten"), false},                   // a folder is no file
        {o + QStringLiteral("/daten/"), true},                   // the folder holds a file
        {o + QStringLiteral("/daten\\"), true},
        {o + QStringLiteral("/daten/unter/"), false},            // only a folder inside
        {o + QStringLiteral("/leer/"), false},
        {o + QStringLiteral("/fehlt/"), false},
        {o + QStringLiteral("/versteckt/"), false},              // hidden files do not count
        {o + QStringLiteral("/versteckt/.hidden"), false},
        {o + QStringLiteral("/da\0ten/x"), false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DateiExistiert(f.pfad), f.da) << f.pfad.toStdString();
}

TEST_F(Dateien, PfadTeile)
{
    // Names without a folder resolve against the program folder, ending in a slash.
    const QString programm = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    struct Fall { const char* pfad; QString verzeichnis; const char* dateiname; const char* mitBackslash; };
    // Verzeichnis keeps the trailing separator and gives a drive-relative name its drive root;
    // Dateiname is empty when the path has no separator. MitBackslash appends a backslash to
    // backslash paths and a slash to the rest, and adds nothing when a separator already ends the
    // path.
    const Fall faelle[] = {
        {"C:\\Daten\\x.mdb", QStringLiteral("C:\\Daten\\"), "x.mdb", "C:\\Daten\\x.mdb\\"},
        {"C:x.mdb", QStringLiteral("C:\\"), "", "C:x.mdb/"},
        {"brief.txt", programm, "", "brief.txt/"},
        {"/home/lohn/daten/", QStringLiteral("/home/lohn/daten/"), "", "/home/lohn/daten/"},
        {"/home/lohn/daten", QStringLiteral("/home/lohn/"), "daten", "/home/lohn/daten/"},
        {"C:\\RIZEVIR", QStringLiteral("C:\\"), "RIZEVIR", "C:\\RIZEVIR\\"},
        {"", programm, "", "/"},
    };
    for (const auto& f : faelle) {
        const QString p = QString::fromLatin1(f.pfad);
        EXPECT_EQ(Verzeichnis(p), f.verzeichnis) << f.pfad;
        EXPECT_EQ(Dateiname(p), QString::fromLatin1(f.dateiname)) << f.pfad;
        EXPECT_EQ(MitBackslash(p), QString::fromLatin1(f.mitBackslash)) << f.pfad;
    }
}

TEST(Codeseiten, Umwandlungen)
{
    const QString pruefung = QStringLiteral("Prüfung € 5");
    // The ANSI reading of the UTF-8 bytes, as such texts arrive.
    const QString falsch = basis::AnsiDekodieren(pruefung.toUtf8());
    EXPECT_EQ(falsch, QStringLiteral("PrÃ¼fung â‚¬ 5"));
    // Utf8TextNachUnicode turns such a misread text back into the true one; empty and plain ASCII
    // text pass unchanged.
    EXPECT_EQ(Utf8TextNachUnicode(falsch), pruefung);
    EXPECT_EQ(Utf8TextNachUnicode(QString()), QString());
    EXPECT_EQ(Utf8TextNachUnicode(QStringLiteral("abc")), QStringLiteral("abc"));

    EXPECT_EQ(UnicodeNachMultiByte(QStringLiteral("Maß€"), -1, 0), QByteArray("Ma\xdf\x80"));
    EXPECT_EQ(UnicodeNachMultiByte(QStringLiteral("Maß€"), CodeseiteUtf8, 0), QByteArray("Ma\xc3\x9f\xe2\x82\xac"));
    // With the default arguments the conversion stops at the first NUL character.
    EXPECT_EQ(UnicodeNachMultiByte(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QByteArray("ab"));
    // Page numbers 437 and 850 give empty results in both directions.
    EXPECT_EQ(UnicodeNachMultiByte(QStringLiteral("x"), 437, 0), QByteArray());
    // Decoding stops at the first NUL byte, so "rest" is dropped although the array holds 8 bytes.
    EXPECT_EQ(MultiByteNachUnicode(QByteArray("Ma\xdf\0rest", 8), 1252, 0), QStringLiteral("Maß"));
    // A byte that is not valid UTF-8 becomes the replacement character U+FFFD.
    EXPECT_EQ(MultiByteNachUnicode(QByteArray("\xff"), CodeseiteUtf8, 0), QString(QChar(0xFFFD)));
    EXPECT_EQ(MultiByteNachUnicode(QByteArray("x"), 850, 0), QString());

    // Trailing NUL padding, as in a fixed-size name buffer, is cut off.
    EXPECT_EQ(BytesZuText(QByteArray("Tahoma\0\0\0\0", 10)), QStringLiteral("Tahoma"));
    EXPECT_EQ(BytesZuText(QByteArray("Arial")), QStringLiteral("Arial"));
    // Bytes above 0x7F are read as ANSI, as the expected text shows.
    EXPECT_EQ(BytesZuText(QByteArray("\x80\xe4", 2)), QStringLiteral("€ä"));
}

// Country, the check digits that fit and the account part.
QString mitPruefziffer(const QString& land, const QString& konto)
{
    // Computes the IBAN mod-97 check digits. The account part comes first, then the country and
    // "00"; each digit shifts the remainder one decimal place and each letter A..Z (10..35) shifts
    // it two. Example: DE with 18 zeros: the zeros leave 0, D gives 13, E gives 1314 % 97 = 53,
    // then 530 % 97 = 45 and 450 % 97 = 62, so the digits are 98 - 62 = 36 and the result is
    // "DE36" followed by the zeros.
    int rest = 0;
    for (const QChar c : konto + land + QStringLiteral("00")) {
        // Only digits and upper-case letters map to the right values.
        const int w = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        rest = (rest * (w >= 10 ? 100 : 10) + w) % 97;
    }
    // The digits are padded to two places, so a remainder of 90 yields "08".
    return land + QStringLiteral("%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + konto;
}

TEST_F(Iban, AlleLaenderUndMeldungen)
{
    // IBAN length per country code; the codes in one string share one length.
    const struct { const char* codes; int laenge; } tabelle[] = {
        {"NO", 15}, {"BE", 16}, {"FI NL DK", 18}, {"SI", 19}, {"EE AT LT LU", 20}, {"LV LI CH HR", 21},
        {"DE IE BG GB", 22}, {"SK RO SE CZ ES", 24}, {"PT", 25}, {"IS", 26}, {"FR MC IT GR SM", 27},
        {"CY PL HU", 28}, {"MT", 31},
    };
    const QString laengenMeldung = QStringLiteral("Die IBAN hat nicht die für das jeweilige Land definierte Länge.");
    int laender = 0;
    for (const auto& t : tabelle) {
        for (const QString& code : QString::fromLatin1(t.codes).split(QLatin1Char(' '))) {
            ++laender;
            // The account part is all zeros, so only the length and the check digits matter.
            const QString passend = mitPruefziffer(code, QString(t.laenge - 4, QLatin1Char('0')));
            QString m;
            EXPECT_TRUE(IBANPruefen(Wert(passend), m)) << code.toStdString();
            EXPECT_TRUE(m.isEmpty());
            for (const int daneben : {t.laenge - 1, t.laenge + 1}) {
                // 14 would fall below the minimum of 15 and get the "zu kurz" message instead, so
                // that neighbour is skipped for NO.
                if (daneben < 15) continue;
                QString m2;
                // A filler of ones gives the wrong length; the length message is expected rather
                // than the check-digit one, so the length is judged first.
                EXPECT_FALSE(IBANPruefen(Wert(code + QString(daneben - 2, QLatin1Char('1'))), m2)) << code.toStdString() << daneben;
                EXPECT_EQ(m2, laengenMeldung) << code.toStdString();
            }
        }
    }
    // Counting the codes catches one lost when a string is split.
    EXPECT_EQ(laender, 34);

    struct Fall { Wert iban; bool ok; const char* meldung; };
    // Blanks at the ends are ignored but inner ones count toward the length; lower-case country
    // letters and unknown codes get the "unbekannte Zeichen" message; a dash in the account part
    // fails on the check digits.
    const Fall faelle[] = {
        {Wert(), false, "Die IBAN fehlt noch komplett."},
        {Wert(QStringLiteral("    ")), false, "Die IBAN fehlt noch komplett."},
        {Wert(QStringLiteral("DE891234567890")), false, "Die IBAN ist zu kurz. Es sind mindestens 15 Zeichen notwendig."},
        {Wert(QStringLiteral("DE89370400440532013000")), true, ""},
        {Wert(QStringLiteral("  DE89370400440532013000 ")), true, ""},
        {Wert(QStringLiteral("DE02700000000000000000")), false, "Die Prüfziffer der IBAN stimmt nicht."},
        {Wert(QStringLiteral("DE89370400440532013001")), false, "Die Prüfziffer der IBAN stimmt nicht."},   // one digit
        {Wert(QStringLiteral("DE89370400440523013000")), false, "Die Prüfziffer der IBAN stimmt nicht."},   // transposed
        {Wert(QStringLiteral("DE00XXXXXXXXXXXXXXXXXX")), false, "Die Prüfziffer der IBAN stimmt nicht."},
        {Wert(QStringLiteral("DE89370400-40532013000")), false, "Die Prüfziffer der IBAN stimmt nicht."},
        {Wert(QStringLiteral("GB29NWBK60161331926819")), true, ""},   // letters in the account part
        {Wert(QStringLiteral("DE89 3704 0044 0532 0130 00")), false, "Die IBAN hat nicht die für das jeweilige Land definierte Länge."},
        {Wert(QStringLiteral("de89370400440532013000")), false, "Die IBAN fängt mit 2 unbekannten Zeichen an."},
        {Wert(QStringLiteral("US89370400440532013000")), false, "Die IBAN fängt mit 2 unbekannten Zeichen an."},
        {Wert(QStringLiteral("MT") + QString(28, QLatin1Char('0'))), false, "Die IBAN hat nicht die für das jeweilige Land definierte Länge."},
    };
    for (const auto& f : faelle) {
        QString m;
        EXPECT_EQ(IBANPruefen(f.iban, m), f.ok) << f.iban.toString().toStdString();
        EXPECT_EQ(m, QString::fromUtf8(f.meldung)) << f.iban.toString().toStdString();
    }
    // A passing IBAN leaves the text of the caller; the length message does not replace one.
    QString vorher = QStringLiteral("schon da");
    EXPECT_TRUE(IBANPruefen(Wert(QStringLiteral("NO9386011117947")), vorher));
    EXPECT_EQ(vorher, QStringLiteral("schon da"));
    EXPECT_FALSE(IBANPruefen(Wert(QStringLiteral("NO93860111179470")), vorher));
    EXPECT_EQ(vorher, QStringLiteral("schon da"));
    EXPECT_FALSE(IBANPruefen(Wert(QStringLiteral("short")), vorher));
    EXPECT_EQ(vorher, QStringLiteral("Die IBAN ist zu kurz. Es sind mindestens 15 Zeichen notwendig."));
}

TEST_F(Iban, WarnungBeimSpeichern)
{
    // A valid IBAN returns true and shows no box.
    EXPECT_TRUE(IBANPruefenUndWarnen(Wert(QStringLiteral("DE89370400440532013000")), dialoge::vbAusruf, QStringLiteral("Personaldaten")));
    EXPECT_TRUE(dialoge_.gezeigt().empty());

    dialoge_.antworte(dialoge::vbOK);
    // An invalid one returns false, and the box joins the check message into its text with \r
    // breaks and uses the given title and style.
    EXPECT_FALSE(IBANPruefenUndWarnen(Wert(QStringLiteral("de89370400440532013000")), dialoge::vbAusruf, QStringLiteral("Personaldaten")));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Es wurden Fehler beim Prüfen der IBAN festgestellt!\rDie IBAN fängt mit 2 unbekannten Zeichen an.\r\rDie Daten werden gespeichert, sollten aber korrigiert werden."));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Personaldaten"));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbAusruf);
}
