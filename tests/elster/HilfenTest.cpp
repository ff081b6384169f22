// The text, XML, log and request helpers of the ELSTER layer, and the eTIN and state codes.
#include "data/Mandant.h"
#include "elster/Elster.h"
#include "testhilfe/TestUmgebung.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

using testhilfe::TestMitDialogen;

// Each case gives a name as "surname, first name" and a birth date; an invalid date is passed as a
// null QVariant.
TEST(ETin, BeispieleUndGrenzfaelle)
{
    struct Fall {
        const char* name;
        QDate geburt;
        const char* etin;
    } const faelle[] = {
        {"Mustermann, Erika", QDate(1964, 8, 12), "MSTRRKAI64H12G"},
        {"Schröder, Renée", QDate(2001, 11, 30), "YRDRRNEE01K30D"},
        {"Otto, Eva", QDate(), "TTOOVAEX00A01Y"},
        {"Otto Eva", QDate(1990, 1, 1), ""},     // no ", "
        {"", QDate(1990, 1, 1), ""},
    };
    // The key needs a name with the ", " separator, or the result is empty; a missing date still
    // gives a full key.
    for (const Fall& f : faelle)
        EXPECT_EQ(elster::ETinSchluessel(QString::fromUtf8(f.name), f.geburt.isValid() ? QVariant(f.geburt) : QVariant()),
                  QString::fromLatin1(f.etin))
            << f.name;
    // Four or more consonants in each part: no vowel and no X enter the key.
    const QString k = elster::ETinSchluessel(u"Schmidt, Brandt"_s, QDate(1980, 5, 3));
    // Only consonants from both parts fill the first eight characters.
    EXPECT_EQ(k.left(8), u"YMDTBRND"_s);
    // The digits 80 and 03 match the year and day of 1980-05-03.
    EXPECT_EQ(k.mid(8, 5), u"80E03"_s);
    // Umlauts that lengthen the name do not let later characters escape the folding.
    EXPECT_EQ(elster::ETinSchluessel(u"Müller-Lüdenscheidt, René"_s, QDate(1970, 2, 1)).left(8),
              elster::ETinSchluessel(u"Mueller-Luedenscheidt, Rene"_s, QDate(1970, 2, 1)).left(8));
    // A text that is no date counts as no birth date.
    EXPECT_EQ(elster::ETinSchluessel(u"Otto, Eva"_s, u"kein Datum"_s), u"TTOOVAEX00A01Y"_s);
}

TEST(BundeslandAusAGS, SchluesselUndSuche)
{
    // The lookup answers only for 80331 München; every other pair finds no row.
    const elster::AGSSuche suche = [](const QString& plz, const QString& ort) -> std::optional<QString> {
        if (plz == u"80331"_s && ort == u"München"_s)
            return u"09162000"_s;
        return std::nullopt;
    };
    struct Fall {
        const char* anschrift;
        const char* ags;
        const char* land;
    } const faelle[] = {
        {"20095 Hamburg", "02000000", "HH"}, {"10115 Berlin", "11000000", "BE"}, {"99084 Erfurt", "16051000", "TH"},
        {"12345 Irgendwo", "09123456", "BY"}, {"12345 Irgendwo", "00123456", "BY"}, {"12345 Irgendwo", "17123456", ""},
        {"", "09162000", ""},                        // no address: nothing, whatever the key
        {"80331 München", "0916200", "BY"},          // seven characters: looked up
        {"80331 München", "", "BY"},
        {"12345 Nirgendwo", "0916200", ""},          // no row
    };
    // An eight-character key decides the state by itself; a seven-character or empty key falls
    // back to the lookup by postal code and town, and an empty address gives nothing.
    for (const Fall& f : faelle)
        EXPECT_EQ(elster::BundeslandAusAGS(QString::fromUtf8(f.anschrift), QString::fromLatin1(f.ags), suche),
                  QString::fromLatin1(f.land))
            << f.anschrift << " " << f.ags;
}

TEST(ElsterTexte, BereinigenMaskierenAuslesen)
{
    // Every line break becomes ", ", whichever form it has: a text box gives LF, pasted text CR LF.
    const std::pair<QString, QString> bereinigt[] = {
        {u"  Zeile 1\r\nZeile 2\rZeile\t3\nZeile 4  "_s, u"Zeile 1, Zeile 2, Zeile 3, Zeile 4"_s},
        {u"Lohnbüro Muster\nWeg 1\n12345 Ort\nlohn@muster.de\n"_s, u"Lohnbüro Muster, Weg 1, 12345 Ort, lohn@muster.de"_s},
        {u"\r\n Name \n\n"_s, u"Name"_s},
        {u"    "_s, QString()},
    };
    // Trims the ends, turns each inner line break into ", " and a tab into a space, drops empty
    // lines, and turns a blank-only text into a null string.
    for (const auto& [roh, erwartet] : bereinigt)
        EXPECT_EQ(elster::TextBereinigen(roh), erwartet) << roh.toStdString();
    // All five XML specials are replaced; since & is escaped too, an existing entity is escaped
    // again, as the next line shows.
    EXPECT_EQ(elster::XmlMaskieren(u"a'b>c<d\"e&f"_s), u"a&apos;b&gt;c&lt;d&quot;e&amp;f"_s);
    EXPECT_EQ(elster::XmlMaskieren(u"&amp;"_s), u"&amp;amp;"_s);
    EXPECT_EQ(elster::XmlMaskieren(QString()), QString());
    // Characters XML cannot carry are dropped; letters beyond Latin-1 stay.
    EXPECT_EQ(elster::XmlMaskieren(u"A\x01"_s + QChar(0xFFFE) + u"B\tČ😀"_s), u"AB\tČ😀"_s);

    // The texts read as written: entities and character references resolved once.
    QString antwort = u"<r><Fehler><text>Erster</text></Fehler><Text>Größe &amp; Co</Text>"
                      "<Text>Element &apos;Steuernummer&apos; &lt;&#228;&#x2013;&gt; &amp;lt; &unbekannt; &#0;</Text></r>"_s;
    // Replaces the string with the contents of its text elements, matched in either case, joined
    // by CR LF.
    elster::TextElementeAuslesen(antwort);
    // &amp;lt; is decoded once to &lt;, while an unknown entity and &#0; stay as written.
    EXPECT_EQ(antwort, u"Erster\r\nGröße & Co\r\nElement 'Steuernummer' <ä–> &lt; &unbekannt; &#0;"_s);
    QString ohne = u"<r>nichts</r>"_s;
    elster::TextElementeAuslesen(ohne);
    // Without any text element the input stays untouched.
    EXPECT_EQ(ohne, u"<r>nichts</r>"_s);

    // The attribute name matches in any case; a value without a closing quote, or a missing
    // attribute, gives empty.
    EXPECT_EQ(elster::AttributWert(u"<x Message=\"Alles gut\" code=\"0\"/>"_s, u"message="_s), u"Alles gut"_s);
    EXPECT_EQ(elster::AttributWert(u"<x message=\"offen"_s, u"message="_s), QString());
    EXPECT_EQ(elster::AttributWert(u"<x/>"_s, u"message="_s), QString());

    QString g = u"Größe"_s;
    // Each character becomes its UTF-8 bytes as separate QChars, ö as 195 182 and ß as 195 159,
    // while ASCII stays as it is.
    EXPECT_EQ(elster::Utf8Umlaute(g), u"Gr"_s + QChar(195) + QChar(182) + QChar(195) + QChar(159) + u"e"_s);
    QString ohneUmlaut = u"Haus"_s;
    EXPECT_EQ(elster::Utf8Umlaute(ohneUmlaut), u"Haus"_s);

    QString xml;
    // Each element ends with CR LF; with false the value is escaped, and an empty value gives an
    // empty element.
    elster::XmlElement(xml, u"Name"_s, u"Größe & Söhne <é>"_s, false);
    EXPECT_EQ(xml, u"<Name>Größe &amp; Söhne &lt;é&gt;</Name>\r\n"_s);
    xml.clear();
    elster::XmlElement(xml, u"Leer"_s, QString(), false);
    EXPECT_EQ(xml, u"<Leer></Leer>\r\n"_s);
    xml.clear();
    // With both flags true the value goes in unescaped and on a line of its own.
    elster::XmlElement(xml, u"XML nach EBV Phase 1"_s, u"<a>b</a>"_s, true, true);
    EXPECT_EQ(xml, u"<XML nach EBV Phase 1>\r\n<a>b</a>\r\n</XML nach EBV Phase 1>\r\n"_s);
}

// Each row gives PIN, PDF name and flags and the expected print and encryption choice; without a
// PIN encryption is never chosen, and with both PIN and PDF only flags 38 choose it.
TEST(ElsterAufrufe, ParameterwahlDerSechsFaelle)
{
    struct Fall {
        const char* pin;
        const char* pdf;
        int flags;
        bool druck, krypto;
    } const faelle[] = {
        {"", "", 6, false, false},       // 1
        {"", "a.pdf", 34, true, false},   // 2
        {"1234", "", 2, true, false},     // 3: check only, never the encryption record
        {"1234", "a.pdf", 2, true, false},
        {"1234", "", 6, false, true},     // 4
        {"1234", "", 34, false, true},
        {"1234", "a.pdf", 34, true, false},  // 5
        {"1234", "a.pdf", 38, true, true},   // 6
    };
    for (const Fall& f : faelle) {
        const auto w = elster::EricParameterWahl(QString::fromLatin1(f.pin), QString::fromLatin1(f.pdf), f.flags);
        EXPECT_EQ(w.druck, f.druck) << f.pin << "/" << f.pdf << "/" << f.flags;
        EXPECT_EQ(w.krypto, f.krypto) << f.pin << "/" << f.pdf << "/" << f.flags;
    }
}

TEST(ElsterAufrufe, FehlertextUndPufferLesen)
{
    // The error texts and buffer calls below run after an initialisation with empty paths.
    eric::EricInitialisiere(QString(), QString());
    EXPECT_EQ(elster::EricFehlerText(eric::NichtUebermittelt), u"nicht übermittelt – im lokalen Ausgang abgelegt"_s);
    EXPECT_EQ(elster::EricFehlerText(4711), u"Unbekannter Fehler"_s);
    eric::Puffer p = eric::EricRueckgabepufferErzeugen();
    // Reading with true gives the empty text and releases the buffer, so freeing it again fails.
    EXPECT_EQ(elster::RueckgabepufferLesen(p, true), QString());
    EXPECT_EQ(eric::EricRueckgabepufferLaenge(p), 0);
    EXPECT_NE(eric::EricRueckgabepufferFreigeben(p), 0);   // already released
}

TEST(ElsterAufrufe, ZertifikatEigenschaftenText)
{
    // GueltigBis holds no valid date, so it does not appear in the text; fields missing from the
    // XML show with an empty value.
    const QString xml = u"<E><Signaturzertifikateigenschaften><AusgestelltAm>20240131</AusgestelltAm><GueltigBis>2027013x</GueltigBis>"
                        "<Identifikationsmerkmaltyp>Steuernummer</Identifikationsmerkmaltyp><Tokentyp>Software</Tokentyp>"
                        "</Signaturzertifikateigenschaften></E>"_s;
    const QString t = elster::ZertifikatEigenschaftenText(xml);
    // Dates are shown as dd.MM.yyyy and lines are separated by a single \r; the encryption section
    // is all empty because the XML has no such block.
    EXPECT_EQ(t, u"Das Zertifikat weist diese allgemeinen Eigenschaften aus:\r\r- Signatur:\rAusgestelltAm: 31.01.2024\r"
                 "Identifikationsmerkmal: Steuernummer\rTyp der Person/Organisation: \rArt der Verifizierung: \r"
                 "Art des Zertifikats: Software\r\r- Verschlüsselung:\rIdentifikationsmerkmal: \r"
                 "Typ der Person/Organisation: \rArt der Verifizierung: \rArt des Zertifikats: "_s);
}

TEST(ElsterAnfragen, IdsUndKopf)
{
    // The result always starts with an empty entry, and an Id inside an answer rather than a
    // request is not collected, so the size is 1.
    EXPECT_EQ(elster::AbholIdsErmitteln(u"<Antwort><Id id=\"1\"/></Antwort>"_s).size() - 1, 0);
    // Element and attribute names match in any case, and both self-closing and paired tags are
    // read.
    for (const QString& zwei : {u"<Anfrage lieferticket=\"x\"><Id id=\"A1\"/><Id id=\"B2\"/></Anfrage>"_s,
                                u"<Anfrage lieferticket=\"x\"><ID ID=\"A1\"></ID><id id=\"B2\"></id></Anfrage>"_s})
        EXPECT_EQ(elster::AbholIdsErmitteln(zwei), (QStringList{QString(), u"A1"_s, u"B2"_s})) << zwei.toStdString();
    // An Id without attribute takes the next one; the count still grows per element.
    const QString fehlt = u"<Anfrage ><Id /><Id id=\"C3\"/></Anfrage>"_s;
    EXPECT_EQ(elster::AbholIdsErmitteln(fehlt), (QStringList{QString(), u"C3"_s, u"C3"_s}));
    // An answer from outside is bounded: so many Ids and so long an Id, no more.
    const QString viele = u"<Anfrage x=\"1\">"_s + u"<Id id=\"A\"/>"_s.repeated(5000) + u"</Anfrage>"_s;
    // 5000 Ids are cut to AbholIdsHoechstens, plus the leading empty entry.
    const QStringList begrenzt = elster::AbholIdsErmitteln(viele);
    EXPECT_EQ(begrenzt.size(), elster::AbholIdsHoechstens + 1);
    EXPECT_EQ(begrenzt.last(), u"A"_s);
    const QString ohneSchluss = u"<Anfrage ><Id id=\""_s + QString(5000, u'X') + u"/></Anfrage>"_s;
    // A value without a closing quote is cut to AbholIdLaengeHoechstens characters.
    EXPECT_EQ(elster::AbholIdsErmitteln(ohneSchluss).value(1), QString(elster::AbholIdLaengeHoechstens, u'X'));
    // Ids never closed by "</Id>": each one still ends at its "/>".
    const QString ungeschlossen = u"<Anfrage ><Id id=\"1\"/><Id id=\"2\"/><Id id=\"3\"/></Anfrage>"_s;
    EXPECT_EQ(elster::AbholIdsErmitteln(ungeschlossen), (QStringList{QString(), u"1"_s, u"2"_s, u"3"_s}));

    // The header carries the ticket 42 and the supplier name; only its fixed start is compared.
    const QString kopf = elster::AbholungNutzdatenHeader(u"Muster"_s, u"42"_s);
    EXPECT_TRUE(kopf.startsWith(u"<NutzdatenHeader version=\"11\"><NutzdatenTicket>42</NutzdatenTicket><Empfaenger id=\"L\">CS</Empfaenger><Hersteller><ProduktName>ZQ-Lohn</ProduktName><ProduktVersion>27.0.3</ProduktVersion></Hersteller><DatenLieferant>Muster</DatenLieferant></NutzdatenHeader>"_s))
        << kopf.toStdString();
}

class ElsterLog : public TestMitDialogen {};

TEST_F(ElsterLog, AnhaengenUndUmbenennenBeiEinerMillion)
{
    const QString log = ordner() + u"/elster.log"_s;
    // When appending, each entry is written as CR LF, the text and CR LF.
    elster::LogSchreiben(u"erster"_s, log, true);
    elster::LogSchreiben(u"zweiter"_s, log, true);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\r\nerster\r\n\r\nzweiter\r\n"));
    f.close();
    EXPECT_EQ(QFileInfo(log).permissions() & 0x0077, 0);   // nothing for group or others

    // At exactly 1,000,000 bytes the entry is appended; at 1,000,001 the old file moves to .1 and
    // a new one starts; "neu" with its two CR LF takes 7 bytes.
    for (int groesse : {1000000, 1000001}) {
        QFile::remove(log);
        QFile::remove(log + u".1"_s);
        QFile g(log);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(groesse, 'x'));
        g.close();
        elster::LogSchreiben(u"neu"_s, log, true);
        if (groesse == 1000000) {
            EXPECT_FALSE(QFileInfo::exists(log + u".1"_s));
            EXPECT_EQ(QFileInfo(log).size(), 1000000 + 7);
        } else {
            EXPECT_EQ(QFileInfo(log + u".1"_s).size(), 1000001);
            EXPECT_EQ(QFileInfo(log).size(), 7);
        }
    }
    // Without appending the file is replaced.
    elster::LogSchreiben(u"ganz neu"_s, log, false);
    QFile h(log);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    // Replacing also drops the leading CR LF that appended entries get.
    EXPECT_EQ(h.readAll(), QByteArray("ganz neu\r\n"));
}

TEST_F(ElsterLog, DiagnoseDateiUndFrage)
{
    QStringList geoeffnet;
    const auto vorher = elster::setzeDateiOeffner([&](const QString& p) { geoeffnet << p; return true; });
    const QString pfad = ordner() + u"/DiagnoseZQLohnLStB.txt"_s;
    // After a yes, the diagnose function hands the file to the opener.
    dialoge_.antworte(dialoge::vbJa);
    elster::DiagnoseDateiSchreiben(pfad, u"<Daten>Größe</Daten>"_s);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Die Diagnosedatei \r\r"_s + pfad
                                                 + u"\r\rwurde erstellt und kann uns zur Auswertung übermittelt werden.\r\r"
                                                   "Möchten Sie diese im Editor ansehen?"_s);
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbInformation | dialoge::vbStandard2);
    EXPECT_EQ(geoeffnet, QStringList{pfad});
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the text as UTF-8.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), u"<Daten>Größe</Daten>"_s);
    EXPECT_EQ(QFileInfo(pfad).permissions() & 0x0077, 0);

    // The ELStAM action log is replaced each time and opened.
    data::Mandant m;
    m.DatenPfad = ordner();
    m.MandantNr = 7;
    // Returns the log path; MandantNr 7 is padded to 007 in the file name.
    elster::ELStAMProtokollZeigen(m, u"erste Aktion"_s);
    const QString log = elster::ELStAMProtokollZeigen(m, u"zweite Aktion"_s);
    EXPECT_EQ(log, ordner() + u"/ELStAM_Aktion_Mandant_007.txt"_s);
    QFile l(log);
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    // Only the second action remains in the file.
    EXPECT_EQ(l.readAll(), QByteArray("zweite Aktion\r\n"));
    // Three openings were recorded: the diagnose file and the log after each of the two actions.
    EXPECT_EQ(geoeffnet.size(), 3);
    EXPECT_EQ(geoeffnet.last(), log);
    // Restores the previous opener for later tests.
    elster::setzeDateiOeffner(vorher);
}

} // namespace
