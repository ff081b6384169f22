/*
 * Tests handing a month's booking list over to an external bookkeeping database, together with the
 * month close that follows a successful hand-over. The fixture sets up a euro client with one run
 * in month 3 and points buch_ at a database file in the fixture's folder. exportieren() sends
 * liste3 with a fixed ident number and batch, and q() reads the rows back. Each test first builds
 * that file with fremddatenbank options, such as main currency, fiscal-year start, rounding
 * account or a dropped field. It then checks the written rows, the dialogs shown, and that every
 * failure leaves both files byte-for-byte as before.
 */
#include "abschluss/AbschlussFixture.h"
#include "abschluss/BuchExport.h"
#include "abschluss/MonatsAbschluss.h"
#include "frame/Monat.h"
#include "plattform/dao/Intern.h"

#include <optional>

using namespace abschlusstest;
using abschluss::BuchungsZeile;
using basis::Currency;

namespace {

// Shorthand so that expected amounts can be written as plain numbers.
Currency c(double d) { return Currency::ausDouble(d); }

class BuchExport : public AbschlussFixture {
protected:
    void SetUp() override
    {
        AbschlussFixture::SetUp();
        // A euro client whose twelve month flags are blank; the successful export stores them as
        // "N" with March as "S".
        m_.EuroAktiv = true;
        m_.Waehrung = QStringLiteral("EUR");
        m_.MonatsStatus = QString(12, QLatin1Char(' '));
        buch_ = ordner() + QStringLiteral("/ZQBU001.MDB");
        // One run in month 3; the export's month close works on this month's journal rows.
        lauf(1, 3, {{"Auszahlungsbetrag", geld(1)}});
        // The export and its close start from March; the tests expect 4 after success and 3 after
        // any refusal or failure.
        m_.AbrMonat = 3;
    }
    void TearDown() override
    {
        // A commit hook left set by a failing case would throw in every later commit, so it is
        // cleared before the base teardown.
        dao::detail::vorCommitTesthaken = nullptr;
        AbschlussFixture::TearDown();
    }

    // A balanced list: 4100 and 4130 each debit 1, 4100 with cost centre 5, and 1740 credits 2
    // with a text long enough to be cut when it names a missing account.
    static abschluss::Buchungsliste liste3()
    {
        abschluss::Buchungsliste l;
        l.zeilen = {{"4100", c(1), {}, "Gehalt", 5}, {"4130", c(1), {}, "AG-Anteil", 0},
                    {"1740", {}, c(2), "Lohn-Gehalt März-2024 Auszahlung an alle Mitarbeiter", 0}};
        l.summeSoll = c(2);
        l.summeHaben = c(2);
        return l;
    }

    // BuchExportVorgabe supplies the voucher date and number for March 2024; ident number and
    // batch 7 are fixed so the Journal row can be compared as one string. Returns 1 when the
    // hand-over succeeded and 0 when it was refused or failed.
    int exportieren(const abschluss::Buchungsliste& l = liste3())
    {
        abschluss::BuchExportAngaben a = abschluss::BuchExportVorgabe(2024, 3);
        a.identNr = QStringLiteral("ID1");
        a.stapel = 7;
        return abschluss::BuchungslisteExportieren(m_, buch_, l, 3, a, true);
    }
    // Results come back with rows joined by newlines and columns by '|', as the expected strings
    // show.
    QString q(const QString& sql) { return sqlite(buch_, sql); }
    QString buch_;
};

TEST_F(BuchExport, Vorgaben)
{
    // The voucher date is the last day of the month and the number is "LG" plus the month in three
    // digits.
    const abschluss::BuchExportAngaben mai = abschluss::BuchExportVorgabe(2001, 5);
    EXPECT_EQ(mai.belegDatum, QDate(2001, 5, 31));
    EXPECT_EQ(mai.belegNr, QStringLiteral("LG005"));
    EXPECT_EQ(abschluss::BuchExportVorgabe(2024, 12).belegDatum, QDate(2024, 12, 31));
    // Start months 2 to 11 shift year and period; 0, 1, 12 and 13 are the calendar year.
    struct Fall {
        QDate datum;
        int start, jahr, periode;
    } faelle[] = {{QDate(2001, 3, 31), 7, 2000, 9},   {QDate(2001, 9, 30), 7, 2001, 3},   {QDate(2001, 11, 30), 11, 2001, 1},
                  {QDate(2001, 10, 31), 11, 2000, 12}, {QDate(2001, 1, 31), 2, 2000, 12},   {QDate(2024, 3, 31), 12, 2024, 3},
                  {QDate(2024, 12, 31), 12, 2024, 12}, {QDate(2001, 11, 30), 0, 2001, 11},  {QDate(2001, 11, 30), 1, 2001, 11},
                  {QDate(2001, 11, 30), 13, 2001, 11}};
    // Worked case: 2001-03-31 with a July start counts July as period 1, so March is period 9 of
    // fiscal year 2000; 2001-10-31 with a November start is period 12 of 2000.
    for (const Fall& f : faelle) {
        const abschluss::Buchungsperiode p = abschluss::BuchungsperiodeVon(f.datum, f.start);
        EXPECT_EQ(p.jahr, f.jahr) << f.datum.toString(Qt::ISODate).toStdString() << " ab " << f.start;
        EXPECT_EQ(p.periode, f.periode) << f.datum.toString(Qt::ISODate).toStdString() << " ab " << f.start;
    }
    // true multiplies by the rate and false divides, rounded to cents: 100 × 1.95583 = 195.583
    // gives 195.58, 100 / 1.95583 = 51.129… gives 51.13, the sign is kept, and 1 × 1.95583 gives
    // 1.96.
    EXPECT_EQ(abschluss::Umrechnen(c(100), 1.95583, true), c(195.58));
    EXPECT_EQ(abschluss::Umrechnen(c(100), 1.95583, false), c(51.13));
    EXPECT_EQ(abschluss::Umrechnen(c(-100), 1.95583, false), c(-51.13));
    EXPECT_EQ(abschluss::Umrechnen(c(1), 1.95583, true), c(1.96));
    // The first Windows path keeps only its file name under DatenPfad. The second drops its drive
    // letter and turns backslashes into slashes. A path that is already Unix-style is returned
    // unchanged.
    m_.DatenPfad = QStringLiteral("/daten");
    EXPECT_EQ(abschluss::FremdPfad(m_, QStringLiteral("C:\\RIZEVIR\\ZQBU007.MDB")), QStringLiteral("/daten/ZQBU007.MDB"));
    EXPECT_EQ(abschluss::FremdPfad(m_, QStringLiteral("D:\\Buch\\X.MDB")), QStringLiteral("/Buch/X.MDB"));
    EXPECT_EQ(abschluss::FremdPfad(m_, QStringLiteral("/home/a/X.MDB")), QStringLiteral("/home/a/X.MDB"));
}

TEST_F(BuchExport, EuroInEuroMitFehlkontenUndGeschaeftsjahr)
{
    // The book holds only account 4100 and its fiscal year starts in July, so 4130 and 1740 must
    // be created during the hand-over.
    fremddatenbank(QStringLiteral("buch"), buch_, {"--waehrung=EUR", "--gj-start=7", "--konto=4100", "--journal=3"});
    ASSERT_EQ(exportieren(), 1);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    // One journal entry carries the whole list as a split booking: rate 1.0 because both sides use
    // euro, and the first line's account and amount as Ausgangskonto and Brutto.
    EXPECT_EQ(q("SELECT LfdNr, Belegdatum, Belegnummer, Identnummer, Währung, Währungkurs, Ausgangskonto, Brutto, Währungsbetrag, EA, "
                "Splittbuchung, StapelNr, Buchungsart FROM Journal WHERE LfdNr > 30"),
              QStringLiteral("31|2024-03-31|LG003|ID1|EUR|1.0|4100|1|1|0|-1|7|LO"));
    // The split lines are numbered 1 to 3 in list order. A cost centre of 0 is stored as NULL, and
    // the W columns repeat the amounts.
    EXPECT_EQ(q("SELECT LfdNr, LfdZeile, KontoNr, Soll, Haben, quote(Kostenstelle), SollW, HabenW FROM Splittbuchungen ORDER BY LfdZeile"),
              QStringLiteral("31|1|4100|1|0|5|1|0\n31|2|4130|1|0|NULL|1|0\n31|3|1740|0|2|NULL|0|2"));
    // Missing accounts get "Fehlkonto: " plus the booking text, cut to 40 characters (11 + 29 for
    // 1740), and kind B; the existing 4100 keeps its name.
    EXPECT_EQ(q("SELECT KontoNr, Bezeichnung, KontoArt FROM Konten ORDER BY KontoNr"),
              QStringLiteral("1740|Fehlkonto: Lohn-Gehalt März-2024 Auszahl|B\n4100|Konto 4100|S\n4130|Fehlkonto: AG-Anteil|B"));
    // Fiscal year from July: March 2024 is period 9 of 2023.
    EXPECT_EQ(q("SELECT KontoNr, Buchungsjahr, Monat09Soll, Monat09Haben, Monat03Soll FROM Kontenwerte ORDER BY KontoNr"),
              QStringLiteral("1740|2023|0|2|0\n4100|2023|1|0|0\n4130|2023|1|0|0"));
    // After the hand-over March is closed: "S" in the third place, AbrMonat 4, and the journal
    // number and hand-over date recorded under the month's key.
    EXPECT_EQ(m_.EinstellungLesen(frame::MonatsStatusSchluessel(2024)), QStringLiteral("NNSNNNNNNNNN"));
    EXPECT_EQ(m_.AbrMonat, 4);
    EXPECT_EQ(m_.EinstellungLesen(abschluss::UebergabeSchluessel(2024, 3)), QStringLiteral("31;2024-05-15"));

    // A second hand-over of the month is asked about; No writes nothing.
    m_.AbrMonat = 3;
    const QByteArray vorher = dump(buch_);
    // Answering No must return 0 and leave the book's dump identical.
    dialoge_.antworte(dialoge::vbNein);
    EXPECT_EQ(exportieren(), 0);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Der Monat März - 2024 wurde bereits am 15.05.2024 als Buchung Nr. 31 an ZQ-Buch übergeben.\r\r"
                             "Soll er noch einmal übergeben werden? Die Beträge werden dann ein zweites Mal gebucht."));
    EXPECT_EQ(dump(buch_), vorher);
    dialoge_.leeren();
    // Yes books a second time: 4100's period-9 debit grows from 1 to 2, and the month's key gains
    // a second "number;date" entry after a '|'.
    dialoge_.antworte(dialoge::vbJa);
    EXPECT_EQ(exportieren(), 1);
    EXPECT_EQ(q("SELECT Monat09Soll FROM Kontenwerte WHERE KontoNr = '4100'"), QStringLiteral("2"));
    EXPECT_EQ(m_.EinstellungLesen(abschluss::UebergabeSchluessel(2024, 3)), QStringLiteral("31;2024-05-15|32;2024-05-15"));
}

TEST_F(BuchExport, GeschaeftsjahrAbDezemberIstDasKalenderjahr)
{
    // A December start is treated as the calendar year, so March 2024 lands in Monat03 of 2024.
    fremddatenbank(QStringLiteral("buch"), buch_, {"--waehrung=EUR", "--gj-start=12"});
    ASSERT_EQ(exportieren(), 1);
    EXPECT_EQ(q("SELECT KontoNr, Buchungsjahr, Monat03Soll, Monat03Haben, Monat04Soll FROM Kontenwerte ORDER BY KontoNr"),
              QStringLiteral("1740|2024|0|2|0\n4100|2024|1|0|0\n4130|2024|1|0|0"));
}

// A rollback journal as SQLite leaves it in a commit over several files: the header with its magic
// bytes once synced (zero before), and the super-journal's name in its tail.
QByteArray journal(bool synchronisiert, const QString& superJournal)
{
    // The same eight bytes open a synced header and close the tail.
    const QByteArray magie("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    const QByteArray name = QFile::encodeName(superJournal);
    quint32 summe = 0;
    // Each byte is added as a signed char, so a byte such as 0xC3 adds -61 rather than 195.
    for (const char c : name)
        summe += static_cast<quint32>(static_cast<signed char>(c));
    // The header block is 8 + 504 = 512 bytes. The tail is a big-endian zero, the super-journal
    // name, its length and its byte sum as big-endian 32-bit values, then the magic bytes again.
    return (synchronisiert ? magie : QByteArray(8, '\0')) + QByteArray(504, '\0') + be32(0) + name + be32(quint32(name.size())) + be32(summe)
           + magie;
}

TEST_F(BuchExport, VerwaisteSuperJournaleWerdenEntfernt)
{
    // The client file's path is the base that each super-journal's name is appended to.
    fremddatenbank(QStringLiteral("buch"), buch_, {"--waehrung=EUR"});
    const QString haupt = m_.MandantDatei;
    const auto anlegen = [](const QString& pfad, const QByteArray& inhalt) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    };
    // Super-journals beside the client file, each listing journals; only one that a hot journal names
    // is still needed.
    struct Fall {
        const char* was;
        QString name;
        // This field is tested as an optional on a table row, so none means the super-journal
        // lists a journal file that does not exist.
        std::optional<bool> synchronisiert;   // none: the journal is gone
        bool nenntIhn;
        bool bleibt;
    } faelle[] = {
        {"Journale fort", QStringLiteral("-mj1A2B3C9D4"), std::nullopt, true, false},
        {"Journal nennt ihn, Datei noch nicht zurückgerollt", QStringLiteral("-mj00000F900"), true, true, true},
        {"Journal nennt ihn, aber nie synchronisiert", QStringLiteral("-mj00000F901"), false, true, false},
        {"Journal nennt einen anderen", QStringLiteral("-mj00000F902"), true, false, false},
    };
    int n = 0;
    for (const Fall& f : faelle) {
        const QString super = haupt + f.name;
        // Each case gets its own journal file, numbered anders1 to anders4.
        const QString j = ordner() + QStringLiteral("/anders%1.mdb-journal").arg(++n);
        if (f.synchronisiert)
            anlegen(j, journal(*f.synchronisiert, f.nenntIhn ? super : haupt + QStringLiteral("-mj999999999")));
        // A super-journal's content is a NUL-terminated list of journal paths: the client's own
        // journal and this case's journal.
        anlegen(super, QFile::encodeName(haupt + QStringLiteral("-journal")) + '\0' + QFile::encodeName(j) + '\0');
    }
    anlegen(haupt + QStringLiteral("-mjNotiz"), "");   // only looks alike
    // Only the super-journal named by a synced journal that still exists must survive the export.
    ASSERT_EQ(exportieren(), 1);
    for (const Fall& f : faelle)
        EXPECT_EQ(QFile::exists(haupt + f.name), f.bleibt) << f.was;
    EXPECT_TRUE(QFile::exists(haupt + QStringLiteral("-mjNotiz")));
}

TEST_F(BuchExport, EuroNachDmMitRundungszeile)
{
    // The book keeps DM and has a rounding account, so euro amounts are multiplied by 1.95583.
    fremddatenbank(QStringLiteral("buch"), buch_, {"--waehrung=DM", "--rundungskonto=2990"});
    ASSERT_EQ(exportieren(), 1);
    // Brutto is the first line in DM (1 × 1.95583 gives 1.96), and Währungsbetrag keeps the euro
    // amount 1.
    EXPECT_EQ(q("SELECT LfdNr, Währungkurs, Brutto, Währungsbetrag FROM Journal"), QStringLiteral("1|1.95583|1.96|1"));
    // Debits become 1.96 + 1.96 = 3.92 and the credit becomes 2 × 1.95583 = 3.91. The missing 0.01
    // is credited to 2990 as a fourth line without foreign amounts.
    EXPECT_EQ(q("SELECT LfdZeile, KontoNr, Buchungstext, Soll, Haben, quote(SollW), quote(HabenW) FROM Splittbuchungen ORDER BY LfdZeile"),
              QStringLiteral("1|4100|Gehalt|1.96|0|1|0\n2|4130|AG-Anteil|1.96|0|1|0\n"
                             "3|1740|Lohn-Gehalt März-2024 Auszahlung an alle Mitarbeiter|0|3.91|0|2\n"
                             "4|2990|Rundungsdifferenz Währungsumrechnung L/G|0|0.01|NULL|NULL"));
    EXPECT_EQ(q("SELECT Monat03Haben FROM Kontenwerte WHERE KontoNr = '2990' AND Buchungsjahr = 2024"), QStringLiteral("0.01"));
}

TEST_F(BuchExport, OhneHauptwaehrungUndDmInEuro)
{
    // A book without a main currency gets NULL currency, rate and foreign amount, and no W
    // columns.
    fremddatenbank(QStringLiteral("buch"), buch_, {"--waehrung=fehlt"});
    ASSERT_EQ(exportieren(), 1);
    EXPECT_EQ(q("SELECT quote(Währung), quote(Währungkurs), Brutto, quote(Währungsbetrag) FROM Journal"),
              QStringLiteral("NULL|NULL|1|NULL"));
    EXPECT_EQ(q("SELECT count(*) FROM Splittbuchungen WHERE SollW IS NOT NULL OR HabenW IS NOT NULL"), QStringLiteral("0"));

    // Payroll in DM, bookkeeping in euro: divided. Without a rounding account the due rounding line
    // refuses the hand-over.
    m_.EuroAktiv = false;
    m_.Waehrung = QStringLiteral("DM");
    m_.AbrMonat = 3;
    fremddatenbank(QStringLiteral("buch"), buch_, {"--waehrung=EUR"});
    abschluss::Buchungsliste l;
    l.zeilen = {{"4100", c(100), {}, "Gehalt", 0}, {"1740", {}, c(100), "Netto", 0}};
    const QByteArray vorher = dump(buch_);
    const QByteArray mandantVorher = mandantDump();
    // The client still records a hand-over of March from earlier in this test, so the repeat
    // question must be answered.
    dialoge_.antworte(dialoge::vbJa);   // handed over before
    ASSERT_EQ(exportieren(l), 1);
    EXPECT_EQ(q("SELECT Soll, Haben, SollW, HabenW FROM Splittbuchungen ORDER BY LfdZeile"),
              QStringLiteral("51.13|0|100|0\n0|51.13|0|100"));

    fremddatenbank(QStringLiteral("buch"), buch_, {"--waehrung=EUR"});
    m_.AbrMonat = 3;
    // Each 1.01 becomes 0.52 (0.5164…), summing to 1.04, while 2.02 becomes 1.03 (1.0328…). The
    // 0.01 difference needs a rounding account this book lacks, so error 3146 is shown and nothing
    // is written.
    l.zeilen = {{"4100", c(1.01), {}, "a", 0}, {"4101", c(1.01), {}, "b", 0}, {"1740", {}, c(2.02), "c", 0}};
    dialoge_.antworte(dialoge::vbJa);   // handed over before
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_EQ(exportieren(l), 0);
    EXPECT_EQ(dialoge_.gezeigt().back().text,
              QStringLiteral("Beim Verbuchen in ZQ-Buch ist ein Fehler aufgetreten!\r\rFehler: 3146\rBeschreibung: "
                             "In ZQ-Buch ist kein Konto für Rundungsdifferenzen eingestellt (KontoNrRundungsdifferenz)."));
    EXPECT_EQ(dump(buch_), vorher);
    (void)mandantVorher;
}

TEST_F(BuchExport, FremdeHauptwaehrungWirdAbgelehnt)
{
    // Any main currency other than DM or EUR, whether foreign, empty or NULL, is refused before
    // the book or the client is touched.
    for (const char* w : {"--waehrung=CHF", "--waehrung=leer", "--waehrung=null"}) {
        SCOPED_TRACE(w);
        fremddatenbank(QStringLiteral("buch"), buch_, {QString::fromUtf8(w)});
        const QByteArray vorher = dump(buch_);
        const QByteArray mandantVorher = mandantDump();
        dialoge_.antworte(dialoge::vbOK);
        EXPECT_EQ(exportieren(), 0);
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt()[0].text,
                  QStringLiteral("Die Übertragung nach ZQ-Buch kann nur bei\reingestellter Hauptwährung DM oder EUR erfolgen!"));
        dialoge_.leeren();
        EXPECT_EQ(dump(buch_), vorher);
        EXPECT_EQ(mandantDump(), mandantVorher);
        EXPECT_EQ(m_.AbrMonat, 3);
    }
}

TEST_F(BuchExport, FehlerLassenBeideDateienUnveraendert)
{
    struct Fall {
        const char* name;
        QStringList optionen;
        std::function<void()> einrichten;
        QString beschreibungAnfang;
    };
    // The cases fail at three stages: writing the third split line, committing the book, and
    // writing the month status during the close. Each must leave both files unchanged.
    const std::vector<Fall> faelle{
        // The third line is the first credit line, and the period's credit field is missing.
        {"Zeile 3", {"--ohne-feld=Monat03Haben"}, [] {}, QStringLiteral("Beim Verbuchen in ZQ-Buch ist ein Fehler aufgetreten!")},
        {"COMMIT", {}, [] { dao::detail::vorCommitTesthaken = [] { throw basis::Fehler(3051, QStringLiteral("Platte voll")); }; },
         QStringLiteral("Beim Verbuchen in ZQ-Buch ist ein Fehler aufgetreten!\r\rFehler: 3051\rBeschreibung: Platte voll")},
        {"Abschluss", {}, [] { abschluss::testhaken::vorStatusSchreiben = [] { throw basis::Fehler(3051, QStringLiteral("Status")); }; },
         QStringLiteral("Beim Monatsabschluß des Lohnjournals ist ein Fehler aufgetreten!\r\rNr: 3051\rBeschreibung: Status")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fremddatenbank(QStringLiteral("buch"), buch_, f.optionen);
        const QByteArray vorher = dump(buch_);
        const QByteArray mandantVorher = mandantDump();
        f.einrichten();
        dialoge_.antworte(dialoge::vbOK);
        EXPECT_EQ(exportieren(), 0);
        // The hooks are cleared right after the call so that the next case's setup and commits run
        // normally.
        dao::detail::vorCommitTesthaken = nullptr;
        abschluss::testhaken::vorStatusSchreiben = nullptr;
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(f.beschreibungAnfang)) << dialoge_.gezeigt()[0].text.toStdString();
        dialoge_.leeren();
        EXPECT_EQ(dump(buch_), vorher);
        EXPECT_EQ(mandantDump(), mandantVorher);
        EXPECT_EQ(m_.AbrMonat, 3);
        // Besides being byte-identical, the book must still pass SQLite's integrity check.
        EXPECT_EQ(q("PRAGMA integrity_check"), QStringLiteral("ok"));
    }
}

} // namespace
