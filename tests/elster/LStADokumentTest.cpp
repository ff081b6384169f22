// The wage tax return document: golden documents of 2020 and 2021 checked by xmllint against the
// schemas beside the program, the check of sender and recipient data with the conversion of the tax
// number, and the rules of the builder (period digits, amounts, order, escaping, the "_lfdJahr" twins).
#include "elster/Elster.h"
#include "elster/LStADokument.h"
#include "elster/LStAUebergabe.h"
#include "testhilfe/TestUmgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <array>
#include <map>

using namespace Qt::StringLiterals;

namespace {

using auswertungen::ElsterKennzahl;

// Fixture for the builder tests. Each test gets a fresh ERiC session whose data path is the
// "daten" folder under the test's own folder, and xmllint validates against the XSD files shipped
// next to the test binary.
class LStADokument : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        // The folder is created before ERiC is initialised because it is passed to ERiC as its
        // data path.
        QDir().mkpath(ordner() + u"/daten"_s);
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), ordner() + u"/daten"_s);
    }
    void TearDown() override
    {
        // TearDown undoes SetUp in reverse order: ERiC is ended before the base fixture tears down
        // its folder and dialogs.
        eric::EricBeende();
        TestMitDialogen::TearDown();
    }

    // A Bavarian client's complete data (tax office 9181).
    static elster::LStAAngaben angaben(int jahr, int zeitraum)
    {
        // Sender and recipient data only. ElsterSteuerNr stays empty until AngabenPruefen converts
        // SteuerNr, so every test calls AngabenPruefen before LStADokument.
        elster::LStAAngaben a;
        a.Jahr = jahr;
        a.Zeitraum = zeitraum;
        a.MandantBundesland = 2;
        // The "&" and the umlauts test XML escaping and UTF-8: the goldens expect "Größe &amp;
        // Söhne" in both data supplier elements.
        a.Name = u"Größe & Söhne"_s;
        a.Strasse = u"Weg 1"_s;
        a.PLZ = u"80331"_s;
        // The leading space is intentional. The goldens expect it trimmed, giving
        // "<Ort>München</Ort>" and "80331 München" in the NutzdatenHeader.
        a.Ort = u" München"_s;
        a.SteuerNr = u"181/815/08155"_s;
        a.LandNummer = u"91"_s;
        a.BuFaNummer = u"9181"_s;
        return a;
    }

    // The document with the transfer header, as a send run hands it over.
    static QString mitKopf(const QString& datenteil, const elster::LStAAngaben& a)
    {
        // ERiC writes the transfer header into this return buffer, and the buffer is read back as
        // the full document. The XSD validates header and DatenTeil together, so xmllint never
        // sees a bare DatenTeil.
        eric::Puffer p = eric::EricRueckgabepufferErzeugen();
        EXPECT_EQ(elster::EricTransferheaderErzeugen(datenteil, u"ElsterAnmeldung"_s, u"LStA"_s, u"send-Auth"_s, QString(),
                                                     eric::HerstellerID, elster::DatenLieferantText(a, true), u"27.0"_s,
                                                     u"c2NobHVlc3NlbA=="_s, p),
                  0);
        return elster::RueckgabepufferLesen(p, true);
    }

    // Validates one document against the schema of its year and returns xmllint's merged
    // stdout/stderr as findings. The exit code goes out through rc; a crashed or killed xmllint
    // reports -1. The file name depends only on the year, so each call overwrites the previous
    // file of that year.
    QString xmllint(const QString& dokument, int jahr, int* rc)
    {
        const QString datei = ordner() + u"/lsta_%1.xml"_s.arg(jahr);
        QFile f(datei);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dokument.toUtf8());
        f.close();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(u"xmllint"_s, {u"--noout"_s, u"--schema"_s,
                               QCoreApplication::applicationDirPath() + u"/elster/LStA_%1.xsd"_s.arg(jahr), datei});
        // Waits at most 60 seconds.
        p.waitForFinished(60000);
        *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAll());
    }
};

// The NutzdatenHeader the builder emits for both years; only the Anmeldungssteuern element and
// what follows differ between 2020 and 2021.
const QString Kopf2020 =
    u"<DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>1</NutzdatenTicket><Empfaenger id=\"F\">9181</Empfaenger>"
    "<Hersteller><ProduktName>ZQ-Lohn</ProduktName><ProduktVersion>27.0.3</ProduktVersion></Hersteller>"
    "<DatenLieferant>Größe &amp; Söhne, Weg 1, 80331 München</DatenLieferant></NutzdatenHeader><Nutzdaten>"_s;
// Data supplier block with the trimmed Ort and the escaped "&".
const QString Lieferant =
    u"<DatenLieferant><Name>Größe &amp; Söhne</Name><Strasse>Weg 1</Strasse><PLZ>80331</PLZ><Ort>München</Ort></DatenLieferant>"_s;
// Closing tags shared by both goldens.
const QString Schluss = u"</Lohnsteueranmeldung></Steuerfall></Anmeldungssteuern></Nutzdaten></Nutzdatenblock></DatenTeil>"_s;

TEST_F(LStADokument, GoldeneDokumente2020Und2021BestehenDasSchema)
{
    // In 2020 the root carries art="LStA" version="202001" and Erstellungsdatum follows
    // DatenLieferant. Each amount appears once, and the figures are ordered by Kennzahl: 42, 48,
    // 49, 61, 83, 86.
    const QString golden2020 =
        Kopf2020 + u"<Anmeldungssteuern art=\"LStA\" version=\"202001\">"_s + Lieferant
        + u"<Erstellungsdatum>20201231</Erstellungsdatum><Steuerfall><Lohnsteueranmeldung><Jahr>2020</Jahr><Zeitraum>41</Zeitraum>"
          "<Steuernummer>9181081508155</Steuernummer><Kz09>46213*Berater &lt;X&gt;****</Kz09><Kz10>1</Kz10><Kz23>1</Kz23>"
          "<Kz23_Begruendung>Prüfung &amp; Co</Kz23_Begruendung><Kz29>1</Kz29>"
          "<Kz42>2500.75</Kz42><Kz48>2500.75</Kz48><Kz49>0.50</Kz49><Kz61>12.00</Kz61><Kz83>2513.25</Kz83><Kz86>3</Kz86>"_s
        + Schluss;
    // In 2021 the root carries a namespace and version="2021", and Erstellungsdatum comes before
    // DatenLieferant. Kz42, Kz49 and Kz61 get an "_lfdJahr" twin with the same value placed before
    // the plain element; Kz48, Kz83 and Kz86 get none.
    const QString golden2021 =
        Kopf2020 + u"<Anmeldungssteuern xmlns=\"http://finkonsens.de/elster/elsteranmeldung/lsta/v2021\" version=\"2021\">"
                   "<Erstellungsdatum>20210215</Erstellungsdatum>"_s
        + Lieferant
        + u"<Steuerfall><Lohnsteueranmeldung><Jahr>2021</Jahr><Zeitraum>01</Zeitraum>"
          "<Steuernummer>9181081508155</Steuernummer><Kz09>46213*Berater &lt;X&gt;****</Kz09><Kz10>1</Kz10><Kz23>1</Kz23>"
          "<Kz23_Begruendung>Prüfung &amp; Co</Kz23_Begruendung><Kz29>1</Kz29>"
          "<Kz42_lfdJahr>2500.75</Kz42_lfdJahr><Kz42>2500.75</Kz42><Kz48>2500.75</Kz48><Kz49_lfdJahr>0.50</Kz49_lfdJahr><Kz49>0.50</Kz49>"
          "<Kz61_lfdJahr>12.00</Kz61_lfdJahr><Kz61>12.00</Kz61><Kz83>2513.25</Kz83><Kz86>3</Kz86>"_s
        + Schluss;
    // Each case pairs year, period, creation date and golden. The date becomes the
    // Erstellungsdatum as yyyyMMdd, e.g. 2020-12-31 to 20201231. Period 1 is written with two
    // digits as "01".
    const struct {
        int jahr, zeitraum;
        QDate datum;
        QString golden;
    } faelle[] = {{2020, 41, QDate(2020, 12, 31), golden2020}, {2021, 1, QDate(2021, 2, 15), golden2021}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.jahr);
        elster::LStAAngaben a = angaben(f.jahr, f.zeitraum);
        // The surrounding spaces are trimmed and "<X>" is escaped, which yields "46213*Berater
        // &lt;X&gt;****" in Kz09.
        a.BeraterName = u" Berater <X> "_s;
        a.BerichtigteAnmeldung = true;
        a.ManuelleBearbeitung = true;
        a.Begruendung = u"Prüfung & Co"_s;
        a.Verrechnung = true;
        // Besides its verdict, AngabenPruefen writes the converted tax number into
        // a.ElsterSteuerNr, which the builder emits as Steuernummer.
        const elster::LStAPruefung p = elster::AngabenPruefen(a, false);
        ASSERT_FALSE(p.Fehler) << p.Meldung.toStdString();
        EXPECT_EQ(a.ElsterSteuerNr, u"9181081508155"_s);
        // Deliberately unsorted. Amounts are in cents, so 250075 becomes "2500.75" and 50 becomes
        // "0.50", while Kz86's count 3 stays "3".
        auswertungen::LStAWertArray werte = {{86, 3, false},     {83, 251325, false}, {42, 250075, false},
                                             {49, 50, true},     {61, 1200, false},   {48, 250075, false}};
        const QString dokument = elster::LStADokument(a, werte, f.datum);
        EXPECT_EQ(dokument, f.golden);
        // The caller's figures are sorted in place.
        EXPECT_EQ(werte.first().Kennzahl, 42);
        EXPECT_EQ(werte.last().Kennzahl, 86);
        int rc = -1;
        // xmllint checks the document with its transfer header; LStADokumentPruefen below checks
        // the bare DatenTeil. Both must pass.
        const QString ausgabe = xmllint(mitKopf(dokument, a), f.jahr, &rc);
        EXPECT_EQ(rc, 0) << ausgabe.toStdString();
        QString befunde;
        EXPECT_EQ(elster::LStADokumentPruefen(dokument, f.jahr, &befunde), 0) << befunde.toStdString();
    }
    // The 2021 document is no valid document of 2020, and the check says so.
    elster::LStAAngaben a = angaben(2021, 1);
    // The result is ignored; the call is needed only to fill ElsterSteuerNr.
    elster::AngabenPruefen(a, false);
    auswertungen::LStAWertArray werte = {{42, 100, false}};
    QString befunde;
    // Checking a 2021 document against year 2020 must fail with Plausibilitaetsfehler and must
    // leave findings text in befunde.
    EXPECT_EQ(elster::LStADokumentPruefen(elster::LStADokument(a, werte, QDate(2021, 2, 1)), 2020, &befunde),
              eric::Plausibilitaetsfehler);
    EXPECT_FALSE(befunde.isEmpty());
}

// The figures of a period with a zero total carry each Kennzahl once, and the schema of every year
// refuses a document in which one stands twice.
TEST_F(LStADokument, JedeKennzahlHoechstensEinmal)
{
    using basis::Currency;
    const struct {
        int jahr, zeitraum;
        std::map<int, double> zeilen;
        long anzahl;
    } faelle[] = {
        {2022, 8, {{18, 3000}, {35, 3000}}, 10},   // wage tax and Energiepreispauschale alike
        {2016, 5, {{18, 100}, {19, 100}}, 1},      // child benefit as high as the wage tax
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.jahr);
        // Value-initialised, so every row not listed stays zero; the map's keys are row numbers
        // within the 36 rows.
        std::array<Currency, 36> z{};
        for (const auto& [zeile, betrag] : f.zeilen)
            z[zeile] = Currency::ausDouble(betrag);
        // The 2 passed to KennzahlZeilen matches the MandantBundesland the angaben helper sets.
        auswertungen::LStAWertArray werte =
            auswertungen::LStAElsterZahlenFuellen(z, f.anzahl, f.jahr, auswertungen::KennzahlZeilen(f.jahr, 2)).WertArray;
        elster::LStAAngaben a = angaben(f.jahr, f.zeitraum);
        ASSERT_FALSE(elster::AngabenPruefen(a, false).Fehler);
        const QString dokument = elster::LStADokument(a, werte, QDate(f.jahr, 12, 1));
        EXPECT_EQ(dokument.count(u"<Kz42>"_s), 1) << dokument.toStdString();
        EXPECT_EQ(dokument.count(u"<Kz48>"_s), 1) << dokument.toStdString();
        int rc = -1;
        QString ausgabe = xmllint(mitKopf(dokument, a), f.jahr, &rc);
        EXPECT_EQ(rc, 0) << ausgabe.toStdString();

        // A second Kz42 is appended after the figures were built. The builder does not merge it,
        // so the document carries two Kz42 elements, which both the schema and LStADokumentPruefen
        // must refuse.
        werte.append({42, 0, true});
        const QString doppelt = elster::LStADokument(a, werte, QDate(f.jahr, 12, 1));
        ASSERT_EQ(doppelt.count(u"<Kz42>"_s), 2);
        ausgabe = xmllint(mitKopf(doppelt, a), f.jahr, &rc);
        EXPECT_NE(rc, 0) << ausgabe.toStdString();
        QString befunde;
        EXPECT_EQ(elster::LStADokumentPruefen(doppelt, f.jahr, &befunde), eric::Plausibilitaetsfehler);
    }
}

TEST_F(LStADokument, AngabenPruefenInIhrerReihenfolge)
{
    using F = elster::LStAFokus;
    // Each case changes one field of complete data. Cases are listed in the order the checks run,
    // so a case with two faults, such as "kein Land", shows which check comes first.
    const struct {
        const char* name;
        std::function<void(elster::LStAAngaben&)> aendern;
        bool pdfAus;
        QString meldung;
        F fokus;
        bool uebertragung, protokoll;
    } faelle[] = {
        {"vollständig", [](elster::LStAAngaben&) {}, false, u"Übertragung / Protokollausgabe kann durchgeführt werden."_s, F::Protokoll, true, true},
        {"PDF aus", [](elster::LStAAngaben&) {}, true, u"Übertragung / Protokollausgabe kann durchgeführt werden."_s, F::Uebertragung, true, false},
        {"kein Land", [](elster::LStAAngaben& a) { a.LandNummer.clear(); a.Name.clear(); }, false, u"Die Auswahl Bundesland fehlt noch!"_s, F::Bundesland, false, false},
        {"kein Amt", [](elster::LStAAngaben& a) { a.BuFaNummer.clear(); }, false, u"Die Auswahl Finanzamt fehlt noch!"_s, F::Finanzamt, false, false},
        {"kein Name", [](elster::LStAAngaben& a) { a.Name = u"  "_s; }, false, u"Die Absenderangabe fehlt noch!"_s, F::Name, false, false},
        {"keine Straße", [](elster::LStAAngaben& a) { a.Strasse.clear(); }, false, u"Die Angabe Strasse/Haus-Nr fehlt noch!"_s, F::Strasse, false, false},
        {"keine PLZ", [](elster::LStAAngaben& a) { a.PLZ.clear(); }, false, u"Die Angabe Postleitzahl fehlt noch!"_s, F::PLZ, false, false},
        {"kein Ort", [](elster::LStAAngaben& a) { a.Ort = u" "_s; }, false, u"Die Ortsangabe fehlt noch!"_s, F::Ort, false, false},
        {"keine Steuernummer", [](elster::LStAAngaben& a) { a.SteuerNr.clear(); }, true, u"Die Steuernummer fehlt noch!"_s, F::SteuerNr, false, false},
        {"ungültige Steuernummer", [](elster::LStAAngaben& a) { a.SteuerNr = u"181/815/0815x"_s; }, false,
         u"Fehler bei der automatischen Umsetzung der Steuer-Nr!\rUngültige Steuernummer"_s, F::SteuerNr, false, false},
        {"unbekanntes Land", [](elster::LStAAngaben& a) { a.LandNummer = u"99"_s; a.BuFaNummer = u"9901"_s; }, false,
         u"Fehler bei der automatischen Umsetzung der Steuer-Nr!\rUnbekannte Landesnummer"_s, F::SteuerNr, false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        elster::LStAAngaben a = angaben(2021, 1);
        // A marker value shows whether ElsterSteuerNr was overwritten: only a fully passing check
        // replaces it with the converted number.
        a.ElsterSteuerNr = u"alt"_s;
        f.aendern(a);
        const elster::LStAPruefung p = elster::AngabenPruefen(a, f.pdfAus);
        EXPECT_EQ(p.Meldung, f.meldung);
        // Fehler is exactly the opposite of UebertragungAktiv in every case.
        EXPECT_EQ(p.Fehler, !f.uebertragung);
        EXPECT_EQ(p.Fokus, f.fokus);
        EXPECT_EQ(p.UebertragungAktiv, f.uebertragung);
        EXPECT_EQ(p.ProtokollAktiv, f.protokoll);
        // A failed conversion keeps the tax number of the last successful one.
        EXPECT_EQ(a.ElsterSteuerNr, f.uebertragung ? u"9181081508155"_s : u"alt"_s);
    }
}

TEST_F(LStADokument, RegelnDesAufbaus)
{
    // Returns the text from the first "von" up to the next "bis" after it, excluding "bis". It
    // returns an empty string when either is missing, so an expectation on it fails instead of
    // matching a wrong slice.
    const auto teil = [](const QString& d, const QString& von, const QString& bis) {
        const qsizetype a = d.indexOf(von);
        const qsizetype b = d.indexOf(bis, a);
        return a < 0 || b < 0 ? QString() : d.mid(a, b - a);
    };
    // 2016 uses the old layout: art/version "201601", a two-digit period as given ("41"), and no
    // "_lfdJahr" twins.
    elster::LStAAngaben a = angaben(2016, 41);
    elster::AngabenPruefen(a, false);
    a.ManuelleBearbeitung = true;
    a.Begruendung = u"Grund"_s;
    auswertungen::LStAWertArray werte = {{86, 2, false}, {42, -500, true}, {10, 100, false}};
    QString d = elster::LStADokument(a, werte, QDate(2016, 4, 1));
    EXPECT_TRUE(d.contains(u"<Zeitraum>41</Zeitraum>"_s));
    // ManuelleBearbeitung with a Begruendung still yields no Kz23 in this document.
    EXPECT_FALSE(d.contains(u"Kz23"_s));
    // Without a BeraterName, Kz09 is "46213" followed by five asterisks. Kz10 here comes from the
    // figures, 100 cents giving "1.00", and a negative amount keeps its sign: -500 gives "-5.00".
    EXPECT_TRUE(d.contains(u"<Kz09>46213*****</Kz09><Kz10>1.00</Kz10><Kz42>-5.00</Kz42><Kz86>2</Kz86>"_s)) << d.toStdString();
    EXPECT_TRUE(d.contains(u"art=\"LStA\" version=\"201601\"><DatenLieferant>"_s));

    a = angaben(2021, 3);
    elster::AngabenPruefen(a, false);
    werte = {{68, 1000, false}, {63, 1000, false}, {72, 1, true}};
    d = elster::LStADokument(a, werte, QDate(2021, 4, 1));
    EXPECT_TRUE(d.contains(u"<Zeitraum>03</Zeitraum>"_s));
    EXPECT_TRUE(d.contains(u"version=\"2021\"><Erstellungsdatum>20210401</Erstellungsdatum><DatenLieferant>"_s));
    // The twin of 68 precedes its plain element, and the Kz63 pair comes first because the figures
    // are sorted.
    EXPECT_EQ(teil(d, u"<Kz63"_s, u"<Kz68>"_s),
              u"<Kz63_lfdJahr>10.00</Kz63_lfdJahr><Kz63>10.00</Kz63><Kz68_lfdJahr>10.00</Kz68_lfdJahr>"_s);
    // One cent still gets both elements: "0.01" twice.
    EXPECT_TRUE(d.contains(u"<Kz72_lfdJahr>0.01</Kz72_lfdJahr><Kz72>0.01</Kz72>"_s));
    // Bremen's chamber Kennzahl 68 has no twin.
    a.MandantBundesland = 5;
    d = elster::LStADokument(a, werte, QDate(2021, 4, 1));
    EXPECT_FALSE(d.contains(u"Kz68_lfdJahr"_s));
    EXPECT_TRUE(d.contains(u"<Kz68>10.00</Kz68>"_s));
    // "&" in both data supplier elements.
    EXPECT_EQ(d.count(u"Größe &amp; Söhne"_s), 2);

    // Conversion from cents to text always uses two decimals, a point and no thousands separator.
    // A negative amount below one euro keeps its minus: -5 gives "-0.05".
    const std::pair<std::int64_t, QString> betraege[] = {{0, u"0.00"_s}, {5, u"0.05"_s}, {-5, u"-0.05"_s}, {-500, u"-5.00"_s},
                                                         {123456789, u"1234567.89"_s}};
    for (const auto& [cent, text] : betraege)
        EXPECT_EQ(elster::LStABetragText(cent), text) << cent;
}

TEST_F(LStADokument, TitelDateinameUndListen)
{
    // Period 43 yields "3. Quartal". The third argument appends the test-only note, as period 19
    // shows with "Jahr".
    EXPECT_EQ(elster::LStATitelzeile(43, 2021, false), u"Lohnsteuer-Anmeldung 3. Quartal 2021"_s);
    EXPECT_EQ(elster::LStATitelzeile(19, 2021, true), u"Lohnsteuer-Anmeldung Jahr 2021 (nur Testsendungen möglich)"_s);
    // The client number is padded to three digits: 1 becomes "001", 7 becomes "007".
    EXPECT_EQ(elster::LStAPdfBasisName(1, 2021, elster::LStAZeitraumText(43)), u"LStA_Mandant_001_2021_3_Quartal"_s);
    EXPECT_EQ(elster::LStAPdfBasisName(7, 2021, elster::LStAZeitraumText(3)), u"LStA_Mandant_007_2021_März"_s);
    // A period number without a name yields an empty text.
    EXPECT_EQ(elster::LStAZeitraumText(20), QString());
    EXPECT_EQ(elster::LStAMeldungsTitel(u"Elster-Datenübergabe"_s), u"ZQ-Lohn 27 / Elster-Datenübergabe"_s);

    // The first entry opens with a lower-case tag and is still read. "&amp;" comes back as a plain
    // "&".
    const auto laender = elster::FinanzamtLaenderEinlesen(
        u"<x><finanzamtland><FinanzamtLandNummer>28</FinanzamtLandNummer><Name>Baden-Württemberg</Name></FinanzamtLand>"
        "<FinanzamtLand><FinanzamtLandNummer>91</FinanzamtLandNummer><Name>A &amp; B</Name></FinanzamtLand></x>"_s);
    ASSERT_EQ(laender.size(), 2);
    EXPECT_EQ(laender[0], (elster::FinanzamtEintrag{u"28"_s, u"Baden-Württemberg"_s}));
    EXPECT_EQ(laender[1], (elster::FinanzamtEintrag{u"91"_s, u"A & B"_s}));
    // The lookup matches the whole number: "9" is only a prefix of "91" and finds nothing.
    EXPECT_EQ(elster::FinanzamtIndex(laender, u"91"_s), 1);
    EXPECT_EQ(elster::FinanzamtIndex(laender, u"9"_s), -1);
    EXPECT_TRUE(elster::FinanzaemterEinlesen(QString()).isEmpty());
    // The stand-in's lists in their order; an office list of a Land.
    const auto alle = elster::FinanzamtLaenderHolen();
    EXPECT_GE(alle.size(), 16);
    // Every entry of the Land list can be told from the others; a state with several prefixes names them.
    const QStringList texte = elster::FinanzamtLandTexte(alle);
    ASSERT_EQ(texte.size(), alle.size());
    EXPECT_EQ(QSet<QString>(texte.begin(), texte.end()).size(), texte.size()) << texte.join(u'|').toStdString();
    EXPECT_TRUE(texte.contains(u"Nordrhein-Westfalen (53)"_s)) << texte.join(u'|').toStdString();
    EXPECT_TRUE(texte.contains(u"Bayern (91)"_s));
    EXPECT_TRUE(texte.contains(u"Berlin"_s));
    const auto aemter = elster::FinanzaemterHolen(u"91"_s);
    ASSERT_FALSE(aemter.isEmpty());
    EXPECT_TRUE(aemter[0].Nummer.startsWith(u"91"_s));
    // A Land number without offices yields an empty list.
    EXPECT_TRUE(elster::FinanzaemterHolen(u"00"_s).isEmpty());
}

} // namespace
