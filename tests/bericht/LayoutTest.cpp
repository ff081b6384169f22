/*
 * Checks LayoutLesen, which parses layout text into its description, its objects with their
 * placeholder parts, and the set of names it uses, or fails with a reason. The text is made of
 * sections in square brackets, [Description] first and then objects such as [Text:A], [Tabelle:T]
 * or [Bild:B], each followed by key=value lines. The tests cover placeholder syntax, encoding
 * detection, rejection of broken files, the templates in the berichte folder beside the
 * executable, random damage, and the printer file that sits next to a project.
 */
#include "plattform/bericht/Layout.h"
#include "plattform/bericht/Typen.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace bericht {
namespace {

// The minimal header: a Description section with a Text line. Without Text, or with another
// section before it, a file is rejected.
const QString Kopf = QStringLiteral("[Description]\nText=Test\n");

TEST(Layout, LiestPlatzhalterMitLeerzeichenUmlautenUndZeichen)
{
    // The content splits into 9 parts: "Brutto: ", the placeholder, then a space before each of
    // the next three placeholders, and finally " {roh}".
    const auto l = LayoutLesen((Kopf + QStringLiteral("[Text:A]\nPosition=1,2,3,4\nInhalt=Brutto: {Lohnjournal.Brutto Gesamt:geld} "
                                                     "{@Summe01} {Krankenkasse.Adresse-1} {Jahreswerte.Urlaub Rest} {{roh}}\n"))
                                   .toUtf8());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->beschreibung, QStringLiteral("Test"));
    ASSERT_EQ(l->objekte.size(), 1u);
    const auto& teile = l->objekte[0].inhalt.teile;
    ASSERT_EQ(teile.size(), 9u);
    EXPECT_EQ(teile[1].text, QStringLiteral("Lohnjournal.Brutto Gesamt"));
    EXPECT_EQ(teile[1].format, QStringLiteral("geld"));
    // Doubled braces stand for literal braces and merge with the space before them into one text
    // part.
    EXPECT_EQ(teile[8].text, QStringLiteral(" {roh}"));
    EXPECT_TRUE(l->benutzteNamen.contains(QStringLiteral("Jahreswerte.Urlaub Rest")));
    EXPECT_TRUE(l->benutzteNamen.contains(QStringLiteral("@Summe01")));
    EXPECT_TRUE(l->benutzteNamen.contains(QStringLiteral("Krankenkasse.Adresse-1")));
}

TEST(Layout, ErkenntUtf8BomUndAnsi)
{
    // The byte order mark is stripped before decoding.
    QByteArray bom = QByteArray("\xEF\xBB\xBF") + (Kopf + QStringLiteral("[Text:A]\nInhalt=Bäcker\n")).toUtf8();
    auto l = LayoutLesen(bom);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->objekte[0].inhalt.teile[0].text, QStringLiteral("Bäcker"));
    // Without a byte order mark, a byte that is not valid UTF-8 makes the whole text decode
    // through the ANSI code page.
    l = LayoutLesen(QByteArray("[Description]\nText=M\xFC" "hle\n"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->beschreibung, QStringLiteral("Mühle"));
}

TEST(Layout, WeistDefekteDateienAb)
{
    // Rejected cases: empty input, a key before any section, a section before Description,
    // Description without Text, an unknown section, placeholders that are unclosed, nested or
    // empty, a Position with three numbers or with NaN or a huge value, an empty font field, image
    // paths that climb out of the folder or are absolute, more cells than columns, two tables, row
    // number 0, a line without '=', and an unclosed section header.
    const char* const faelle[] = {
        "",
        "Text=ohne Abschnitt\n",
        "[Seite]\n[Description]\nText=x\n",
        "[Description]\n",
        "[Description]\nText=x\n[Unbekannt]\n",
        "[Description]\nText=x\n[Text:A]\nInhalt={offen\n",
        "[Description]\nText=x\n[Text:A]\nInhalt={a{b}}\n",
        "[Description]\nText=x\n[Text:A]\nInhalt={}\n",
        "[Description]\nText=x\n[Text:A]\nPosition=1,2,3\n",
        "[Description]\nText=x\n[Text:A]\nPosition=1,2,nan,4\n",
        "[Description]\nText=x\n[Text:A]\nPosition=1,2,1e9,4\n",
        "[Description]\nText=x\n[Text:A]\nSchrift=,0.5\n",
        "[Description]\nText=x\n[Bild:A]\nDatei=../../etc/passwd\n",
        "[Description]\nText=x\n[Bild:A]\nDatei=/etc/passwd\n",
        "[Description]\nText=x\n[Tabelle:A]\nSpalten=10,10\nDaten1=a|b|c\n",
        "[Description]\nText=x\n[Tabelle:A]\n[Tabelle:B]\n",
        "[Description]\nText=x\n[Tabelle:A]\nDaten0=a\n",
        "[Description]\nText=x\nohne Gleichheitszeichen\n",
        "[Description]\nText=x\n[Text:A\n",
    };
    for (const char* f : faelle) {
        QString grund;
        EXPECT_FALSE(LayoutLesen(QByteArray(f), &grund)) << f;
    }
    // The explicit length of 22 keeps the NUL byte and the newline after it, which a plain C
    // string would cut off.
    EXPECT_FALSE(LayoutLesen(QByteArray("[Description]\nText=x\0\n", 22)));
}

TEST(Layout, JedeMitgelieferteVorlageIstLesbar)
{
    const QDir d(QCoreApplication::applicationDirPath() + QStringLiteral("/berichte"));
    const QStringList dateien = d.entryList(QDir::Files);
    // More than 20 files guards against an empty or missing folder letting the loop pass
    // vacuously.
    ASSERT_GT(dateien.size(), 20);
    for (const QString& datei : dateien) {
        QFile f(d.filePath(datei));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString grund;
        const auto l = LayoutLesen(f.readAll(), &grund);
        EXPECT_TRUE(l) << datei.toStdString() << ": " << grund.toStdString();
        // A project whose extension marks it as a list must contain a table.
        if (l && TypVonErweiterung(datei) == LL_PROJECT_LIST) {
            EXPECT_NE(l->tabelle(), nullptr) << datei.toStdString();
        }
    }
}

TEST(Layout, VorlagenNeuerBerichteSindLesbar)
{
    for (int typ : {LL_PROJECT_LABEL, LL_PROJECT_LIST, LL_PROJECT_CARD})
        EXPECT_TRUE(LayoutLesen(LayoutVorlage(typ, QStringLiteral("Neu")).toUtf8())) << typ;
}

// A damaged or hostile file never crashes the reader: random changes of the shipped payslip.
TEST(Layout, UeberstehtZufaelligeBeschaedigungen)
{
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/berichte/Abrechnung.LST"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    // The fixed seed makes every run apply the same damage.
    QRandomGenerator zufall(4711);
    // sizeof zeichen - 1 leaves out the literal's terminating NUL, while the \x00 written inside
    // it can still be chosen.
    const char zeichen[] = "{}[]=|:!<>^\\\n,.;-@ \xC3\xA4\xFF\x00";
    int gelesen = 0;
    for (int runde = 0; runde < 3000; ++runde) {
        QByteArray b = original;
        // Each round applies 1..8 changes.
        const int aenderungen = 1 + static_cast<int>(zufall.bounded(8));
        for (int i = 0; i < aenderungen && !b.isEmpty(); ++i) {
            const int pos = static_cast<int>(zufall.bounded(b.size()));
            // Replace one byte, delete up to 39 bytes, insert a run of 1..6 equal bytes, or
            // truncate.
            switch (zufall.bounded(4)) {
            case 0: b[pos] = zeichen[zufall.bounded(static_cast<int>(sizeof zeichen - 1))]; break;
            case 1: b.remove(pos, static_cast<int>(zufall.bounded(40))); break;
            case 2: b.insert(pos, QByteArray(1 + static_cast<int>(zufall.bounded(6)), zeichen[zufall.bounded(static_cast<int>(sizeof zeichen - 1))])); break;
            default: b.truncate(pos); break;
            }
        }
        // The count shows that some damaged files still parse, so the deeper parsing paths get
        // exercised.
        if (LayoutLesen(b))
            ++gelesen;
    }
    for (int runde = 0; runde < 500; ++runde) {
        // Up to 1999 random bytes. Odd rounds get a valid header first, so the parser gets past
        // the header check.
        QByteArray b(static_cast<int>(zufall.bounded(2000)), Qt::Uninitialized);
        for (char& c : b)
            c = static_cast<char>(zufall.bounded(256));
        if (runde % 2)
            b.prepend("[Description]\nText=x\n");
        LayoutLesen(b);
    }
    EXPECT_GT(gelesen, 0);
}

TEST(Layout, DruckerdateiEinzelbyteUndUtf16)
{
    QTemporaryDir tmp;
    const QString projekt = tmp.filePath(QStringLiteral("Abrechnung1.LST"));
    // The printer file has the same name with the extension LSP, in the same folder.
    EXPECT_EQ(DruckerDateiVon(projekt), tmp.filePath(QStringLiteral("Abrechnung1.LSP")));
    QFile f(DruckerDateiVon(projekt));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Keys that differ only in case both count, CRLF endings and quotes are removed, values keep
    // file order, and the non-UTF-8 byte is read as ANSI.
    f.write("[Printer]\r\ndevicename=\"Laser B\xFC" "ro\"\r\nDeviceName=\"PDF\"\r\n");
    f.close();
    EXPECT_EQ(DruckerAusDatei(DruckerDateiVon(projekt)), (QStringList{QStringLiteral("Laser Büro"), QStringLiteral("PDF")}));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString utf16 = QStringLiteral("DeviceName=\"Etiketten\"\r\n");
    // A UTF-16 byte order mark followed by the raw code units of the text.
    f.write(QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2));
    f.close();
    EXPECT_EQ(DruckerAusDatei(DruckerDateiVon(projekt)), QStringList{QStringLiteral("Etiketten")});
    // A missing file gives an empty list.
    EXPECT_TRUE(DruckerAusDatei(tmp.filePath(QStringLiteral("fehlt.LSP"))).isEmpty());
}

} // namespace
} // namespace bericht
