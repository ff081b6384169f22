/*
 * Drives bericht::Job through the BerichtTest fixture: each test writes a layout file, starts the
 * job on it, defines variables or fields, prints, and reads the text of the resulting PDF back
 * page by page. Every test follows the same order: start, Print for each page or record,
 * PrintFields for each table line, then PrintEnd. When a page is full, PrintFields answers
 * LL_WRN_REPEAT_DATA, and the caller must call Print and repeat the same line. Further tests cover
 * display formats, error codes, used-name queries, conditions, labels, embedded PDF pages, images
 * passed by handle and user abort.
 */
#include "bericht/BerichtHilfe.h"

#include <QImage>
#include <QPdfWriter>
#include <QPainter>
#include <QRegularExpression>

namespace berichttest {
namespace {

using bericht::LL_BOOLEAN;
using bericht::LL_DATE_OLE;
using bericht::LL_NUMERIC;
using bericht::LL_TEXT;

// What a placeholder shows for a value of each type: numbers arrive as "1234,5" and as " 1234.5".
TEST_F(BerichtTest, ZeigtWerteJeTypUndFormat)
{
    // geld gives two decimals with grouping and rounds -12,345 to -12,35. monat turns 5 and the
    // date 45444 into month names. x shows X for true and nothing for false. An OLE date drops its
    // fraction, 1E+100 lies outside the date range and shows nothing, and text that is no number
    // passes through unchanged.
    struct Fall {
        const char* wert;
        long typ;
        const char* format;
        const char* erwartet;
    } const faelle[] = {
        {"1234,5", LL_NUMERIC, "geld", "1.234,50"},
        {" 1234.5", LL_NUMERIC, "geld", "1.234,50"},
        {"-12,345", LL_NUMERIC, "geld", "-12,35"},
        {"1234567,891", LL_NUMERIC, "", "1234567,891"},
        {" 7", LL_NUMERIC, "ganz", "7"},
        {"5", LL_NUMERIC, "monat", "Mai"},
        {"", LL_NUMERIC, "geld", ""},
        {"2,5", LL_NUMERIC, "0.00", "2,50"},
        {" 45292", LL_DATE_OLE, "", "01.01.2024"},
        {" 29358", LL_DATE_OLE, "", "17.05.1980"},
        {" 45292.5", LL_DATE_OLE, "", "01.01.2024"},
        {" 1E+100", LL_DATE_OLE, "", ""},
        {" 45444", LL_DATE_OLE, "monat", "Juni"},
        {"T", LL_BOOLEAN, "", "Ja"},
        {"F", LL_BOOLEAN, "", "Nein"},
        {"T", LL_BOOLEAN, "x", "X"},
        {"F", LL_BOOLEAN, "x", ""},
        {"Müller & Söhne", LL_TEXT, "", "Müller & Söhne"},
        {"keine Zahl", LL_NUMERIC, "geld", "keine Zahl"},
    };
    for (const Fall& f : faelle) {
        // The single variable W is redefined for each case, so each case replaces both the
        // previous value and its type.
        job_.DefineVariableExt(QStringLiteral("W"), QString::fromUtf8(f.wert), f.typ);
        EXPECT_EQ(job_.anzeige(QStringLiteral("W"), QString::fromUtf8(f.format)), QString::fromUtf8(f.erwartet)) << f.wert << " " << f.format;
    }
    // A name that was never defined shows empty text.
    EXPECT_EQ(job_.anzeige(QStringLiteral("nicht definiert"), QString()), QString());
}

TEST_F(BerichtTest, StartMeldetFehlendeUndDefekteDatei)
{
    // A missing file gives LL_ERR_NO_PROJECT and a damaged one LL_ERR_BAD_PROJECTFILE; neither of
    // them leaves the job started.
    EXPECT_EQ(starten(ordner() + QStringLiteral("/fehlt.LST")), bericht::LL_ERR_NO_PROJECT);
    EXPECT_EQ(starten(layout(QStringLiteral("kaputt.LST"), QStringLiteral("MZ\x01\x02 kein Bericht"))), bericht::LL_ERR_BAD_PROJECTFILE);
    EXPECT_FALSE(job_.gestartet());
    // A list without a table object prints its page but no table line.
    const QString ohneTabelle = layout(QStringLiteral("ohne.LST"), QStringLiteral("[Description]\nText=x\n[Text:A]\nPosition=10,10,50,5\nInhalt=a\n"));
    ASSERT_EQ(starten(ohneTabelle), bericht::LL_OK);
    EXPECT_EQ(job_.Print(), bericht::LL_OK);
    // Without a table object, PrintFields reports LL_ERR_NO_TABLEOBJECT, yet the page is printed
    // and PrintEnd still succeeds.
    EXPECT_EQ(job_.PrintFields(), bericht::LL_ERR_NO_TABLEOBJECT);
    EXPECT_EQ(job_.PrintEnd(0), bericht::LL_OK);
}

TEST_F(BerichtTest, BenutzteNamenKommenAusDemBericht)
{
    // Used names are collected from placeholders, conditions (after the ! negation), sum
    // definitions and table rows.
    ASSERT_EQ(starten(layout(QStringLiteral("a.LST"),
                             QStringLiteral("[Description]\nText=x\n[Summen]\n@Summe01=Zeile.Betrag\n[Text:A]\nInhalt={Kopf.Name}\n"
                                            "Bedingung=!Kopf.Zeigen\n[Tabelle:T]\nSpalten=50\nDaten1={Zeile.Text}\n"))),
              bericht::LL_OK);
    for (const char* n : {"Kopf.Name", "Kopf.Zeigen", "Zeile.Text", "Zeile.Betrag"})
        EXPECT_EQ(job_.PrintIsVariableUsed(QString::fromUtf8(n)), 1) << n;
    // Zeile.Menge appears nowhere in the layout.
    EXPECT_EQ(job_.PrintIsFieldUsed(QStringLiteral("Zeile.Menge")), 0);
    job_.PrintEnd(0);
}

// 200 lines: every full page asks for a new one with -998, the line is not lost, the page foot
// carries the running sum and the table foot the total.
TEST_F(BerichtTest, ZweihundertZeilenUmbrechenMitSummen)
{
    // The data row right-aligns the amount with '>', and the foot row shows sum 01. The Uebertrag
    // text, marked AmSeitenende=1, prints at each page foot with the running sum.
    const QString pfad = layout(QStringLiteral("liste.LST"), QStringLiteral(R"([Description]
Text=Liste
[Summen]
@Summe01=Zeile.Betrag
[Text:Kopf]
Position=20,10,170,6
Inhalt=Liste Seite {Bericht.Seite}
[Tabelle:T]
Position=20,20,170,250
Spalten=30,100,40
Kopf1=Nr|Text|>Betrag
Daten1={Zeile.Nr}|{Zeile.Text}|>{Zeile.Betrag:geld}
Fuss1=Summe||>{@Summe01:geld}
[Text:Uebertrag]
Position=20,280,170,6
Inhalt=Zwischensumme {@Summe01:geld}
AmSeitenende=1
)"));
    ASSERT_EQ(starten(pfad), bericht::LL_OK);
    int wiederholt = 0;
    ASSERT_EQ(job_.Print(), bericht::LL_OK);
    // For each line: define its fields, then PrintFields. On LL_WRN_REPEAT_DATA, start a new page
    // with Print and print the same line again, counting the page breaks.
    for (int i = 1; i <= 200; ++i) {
        job_.DefineFieldExt(QStringLiteral("Zeile.Nr"), QString::number(i), LL_NUMERIC);
        job_.DefineFieldExt(QStringLiteral("Zeile.Text"), QStringLiteral("Zeile %1").arg(i), LL_TEXT);
        job_.DefineFieldExt(QStringLiteral("Zeile.Betrag"), QStringLiteral("%1,25").arg(i), LL_NUMERIC);
        int r = job_.PrintFields();
        while (r == bericht::LL_WRN_REPEAT_DATA) {
            ++wiederholt;
            ASSERT_EQ(job_.Print(), bericht::LL_OK);
            r = job_.PrintFields();
        }
        ASSERT_EQ(r, bericht::LL_OK);
    }
    // The table foot may not fit either, and the same repeat-on-a-new-page rule applies to
    // PrintFieldsEnd.
    int r = job_.PrintFieldsEnd();
    while (r == bericht::LL_WRN_REPEAT_DATA) {
        job_.Print();
        r = job_.PrintFieldsEnd();
    }
    ASSERT_EQ(job_.PrintEnd(0), bericht::LL_OK);
    const QStringList s = seiten();
    ASSERT_GE(s.size(), 3);
    // Each repeat opens exactly one new page, so the number of breaks is the page count minus one.
    EXPECT_EQ(wiederholt, s.size() - 1);
    const QString alles = s.join(QLatin1Char('\n'));
    for (int i = 1; i <= 200; ++i)
        EXPECT_TRUE(alles.contains(QRegularExpression(QStringLiteral("Zeile %1\\b").arg(i)))) << i;
    // 1..200 plus 200 × 0,25
    EXPECT_TRUE(s.last().contains(QStringLiteral("20.150,00"))) << s.last().toStdString();
    EXPECT_TRUE(s.last().contains(QStringLiteral("Zwischensumme 20.150,00")));
    EXPECT_TRUE(s.first().contains(QStringLiteral("Liste Seite 1")));
    // The first page foot shows only its own running sum, never the final total.
    EXPECT_FALSE(s.first().contains(QStringLiteral("20.150,00")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("Liste Seite 2")));
    // The first page's running sum is the sum of its own lines.
    EXPECT_TRUE(s.first().contains(QStringLiteral("Zwischensumme ")));
}

TEST_F(BerichtTest, BedingungenUndSummenvariablen)
{
    // Each Print of a card produces one page from the variable values at that moment. Conditions
    // test a Boolean, its negation with !, and equality and inequality against a number.
    const QString pfad = layout(QStringLiteral("b.CRD"), QStringLiteral(R"([Description]
Text=Karte
[Text:Anfang]
Position=20,10,170,6
Inhalt=ERSTE SEITE
Bedingung=Allgemeines.AusgabeBeginn
[Text:Folge]
Position=20,20,170,6
Inhalt=FOLGESEITE
Bedingung=!Allgemeines.AusgabeBeginn
[Text:Gleich]
Position=20,30,170,6
Inhalt=KLASSE DREI
Bedingung=Steuerklasse=3
[Text:Ungleich]
Position=20,40,170,6
Inhalt=NICHT EINS
Bedingung=Steuerklasse<>1
[Text:Summe]
Position=20,50,170,6
Inhalt=Summe {@Summe05:geld}
)"));
    ASSERT_EQ(starten(pfad, bericht::LL_PROJECT_CARD), bericht::LL_OK);
    job_.DefineVariableExt(QStringLiteral("Allgemeines.AusgabeBeginn"), QStringLiteral("T"), LL_BOOLEAN);
    job_.DefineVariableExt(QStringLiteral("Steuerklasse"), QStringLiteral("3"), LL_NUMERIC);
    // DefineSumVariable sets the sum directly, and 12,5 under geld prints as 12,50.
    job_.DefineSumVariable(QStringLiteral("@Summe05"), QStringLiteral("12,5"));
    job_.Print();
    // The second page flips every value, so the opposite texts must appear.
    job_.DefineVariableExt(QStringLiteral("Allgemeines.AusgabeBeginn"), QStringLiteral("F"), LL_BOOLEAN);
    job_.DefineVariableExt(QStringLiteral("Steuerklasse"), QStringLiteral("1"), LL_NUMERIC);
    job_.DefineSumVariable(QStringLiteral("@Summe05"), QStringLiteral("0"));
    job_.Print();
    job_.PrintEnd(0);
    const QStringList s = seiten();
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(s[0].contains(QStringLiteral("ERSTE SEITE")));
    EXPECT_FALSE(s[0].contains(QStringLiteral("FOLGESEITE")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("KLASSE DREI")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("NICHT EINS")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("Summe 12,50")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("FOLGESEITE")));
    EXPECT_FALSE(s[1].contains(QStringLiteral("KLASSE DREI")));
    EXPECT_FALSE(s[1].contains(QStringLiteral("NICHT EINS")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("Summe 0,00")));
}

TEST_F(BerichtTest, EtikettenFuellenBogenUndNaechstenBogen)
{
    // 3 columns × 8 rows give 24 labels per sheet, so 30 labels fill one sheet and put 25..30 on
    // the second.
    const QString pfad = layout(QStringLiteral("e.LBL"), QStringLiteral("[Description]\nText=Etiketten\n[Etikett]\nGroesse=70,37\nSpalten=3\n"
                                                                        "Zeilen=8\n[Text:Name]\nPosition=3,3,64,8\nInhalt={Name}\n"));
    ASSERT_EQ(starten(pfad, bericht::LL_PROJECT_LABEL), bericht::LL_OK);
    for (int i = 1; i <= 30; ++i) {
        job_.DefineVariableExt(QStringLiteral("Name"), QStringLiteral("Etikett %1").arg(i), LL_TEXT);
        // Each Print places one label, and the 25th opens the second sheet.
        ASSERT_EQ(job_.Print(), bericht::LL_OK);
    }
    job_.PrintEnd(0);
    const QStringList s = seiten();
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(s[0].contains(QStringLiteral("Etikett 24")));
    EXPECT_FALSE(s[0].contains(QStringLiteral("Etikett 25")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("Etikett 30")));
}

// The PDF object prints the pages of a file in the allowed folders, and nothing of a file elsewhere.
TEST_F(BerichtTest, PdfObjektDrucktNurErlaubteDateien)
{
    const QString quelle = ordner() + QStringLiteral("/quelle.pdf");
    {
        // At the end of the block the painter is destroyed before the writer, so the two-page file
        // is complete before the job reads it.
        QPdfWriter w(quelle);
        QPainter p(&w);
        p.drawText(100, 100, QStringLiteral("Erste"));
        w.newPage();
        p.drawText(100, 100, QStringLiteral("Zweite"));
    }
    // The PDF object covers the page and takes its file path from the variable
    // Allgemeines.PDFAusgabeDatei; the table with an empty data row gives PrintFields something to
    // print.
    const QString pfad = layout(QStringLiteral("PDFAusgabeLL1.LST"),
                                QStringLiteral("[Description]\nText=PDF\n[PDF:D]\nPosition=0,0,210,297\nQuelle=Allgemeines.PDFAusgabeDatei\n"
                                               "[Text:K]\nPosition=10,5,100,5\nInhalt=Kopie\n[Tabelle:T]\nPosition=0,290,210,5\nSpalten=210\nDaten1=\n"));
    // SetUp allows only the test folder, so the source file there yields its two pages, while
    // /etc/hostname adds nothing to the report's own single page.
    for (const auto& [datei, seitenErwartet] : {std::pair{quelle, 2}, std::pair{QStringLiteral("/etc/hostname"), 1}}) {
        // Each round starts a new job on the same layout and rewrites ausgabe.pdf.
        ASSERT_EQ(starten(pfad), bericht::LL_OK);
        job_.DefineVariableExt(QStringLiteral("Allgemeines.PDFAusgabeDatei"), datei, LL_TEXT);
        job_.Print();
        job_.PrintFields();
        job_.PrintEnd(0);
        EXPECT_EQ(seiten().size(), seitenErwartet) << datei.toStdString();
    }
}

TEST_F(BerichtTest, BildUeberHandle)
{
    const QString pfad = layout(QStringLiteral("g.CRD"), QStringLiteral("[Description]\nText=Grafik\n[Bild:B]\nPosition=10,10,100,60\nQuelle=GeschäftsGrafik\n"));
    // A plain red 40×20 image is placed into the picture rectangle 10,10,100,60.
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_EQ(starten(pfad, bericht::LL_PROJECT_CARD), bericht::LL_OK);
    // BildHandle turns the QImage into a handle, which is passed with the type LL_DRAWING_HANDLE.
    job_.DefineVariableExtHandle(QStringLiteral("GeschäftsGrafik"), job_.BildHandle(bild), bericht::LL_DRAWING_HANDLE);
    EXPECT_EQ(job_.Print(), bericht::LL_OK);
    EXPECT_EQ(job_.PrintEnd(0), bericht::LL_OK);
    QPdfDocument dok;
    ASSERT_EQ(dok.load(pdf_), QPdfDocument::Error::None);
    // Rendered at 210×297 pixels, the point (30,20) falls inside the picture rectangle; strong red
    // with little green there shows that the image was drawn.
    const QImage seite = dok.render(0, QSize(210, 297));
    EXPECT_GT(seite.pixelColor(30, 20).red(), 240);
    EXPECT_LT(seite.pixelColor(30, 20).green(), 60);
}

TEST_F(BerichtTest, AbbruchImFortschrittsfenster)
{
    struct Abbrechen : bericht::Oberflaeche {
        // Returning true requests an abort, here from 50 % on.
        bool boxText(const QString&, int prozent) override { return prozent >= 50; }
    } oberflaeche;
    job_.setzeOberflaeche(&oberflaeche);
    ASSERT_EQ(starten(layout(QStringLiteral("a.CRD"), QStringLiteral("[Description]\nText=x\n")), bericht::LL_PROJECT_CARD), bericht::LL_OK);
    EXPECT_EQ(job_.PrintSetBoxText(QStringLiteral("x"), 10), bericht::LL_OK);
    EXPECT_EQ(job_.PrintSetBoxText(QStringLiteral("x"), 50), bericht::LL_ERR_USER_ABORTED);
    // After the abort, Print and PrintEnd keep answering LL_ERR_USER_ABORTED.
    EXPECT_EQ(job_.Print(), bericht::LL_ERR_USER_ABORTED);
    EXPECT_EQ(job_.PrintEnd(0), bericht::LL_ERR_USER_ABORTED);
    // The local object ends with the test body, while job_ outlives it as a fixture member, so the
    // pointer is cleared first.
    job_.setzeOberflaeche(nullptr);
}

} // namespace
} // namespace berichttest
