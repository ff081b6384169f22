/*
 * Exercises ZahlungenExportieren, which hands pay-run payments over to an external payment
 * program's database in DTA or SEPA layout; fremddatenbank creates that database per test. The
 * fixture sets up two banks and four employees in different bank situations, builds pay runs
 * through lauf, and always exports with the same sender, due date and text key. Results are read
 * back with SQL on the bank file. The tests cover counting, field truncation, the settings that
 * record each hand-over per list kind and month, the repeat question answered through dialoge_,
 * rollback when a later payment fails, and refusal when the currency column is missing.
 */
#include "abschluss/AbschlussFixture.h"
#include "abschluss/ZahlungsExport.h"

#include <optional>

using namespace abschlusstest;

namespace {

class ZahlungsExport : public AbschlussFixture {
protected:
    void SetUp() override
    {
        AbschlussFixture::SetUp();
        // Euro periods need the target's currency column. The last test switches this off to show
        // that a DM period runs without that column.
        m_.EuroAktiv = true;
        bank_ = ordner() + QStringLiteral("/ZQDTA.MDB");
        // The long bank name and the nine-digit BLZ let the DTA test check truncation to the
        // target's fields: 27 characters of the name and 8 digits of the BLZ come out.
        einfuegen("Banken", {{"Nr", 4}, {"Bezeichnung", QStringLiteral("Sparkasse Köln mit einem sehr langen Namen der Bank")},
                             {"BLZ", QStringLiteral("370501989")}, {"BankBIC", QStringLiteral("COLSDE33")}});
        // Bank 5 has no BLZ, so employees 3 and 4 point to a bank without a routing number.
        einfuegen("Banken", {{"Nr", 5}, {"BLZ", QString()}});
        const QString lang = QStringLiteral("Müller-Lüdenscheidt, Jürgen Theodor Maximilian von und zu Hohenzollern-Sigmaringen");
        // Employee 1 gets a holder name longer than the DTA field, a 12-digit account number and
        // an IBAN. The DTA row keeps 'Müller-Lüdenscheidt, Jürgen' and '1234567890'.
        db().Execute(QStringLiteral("UPDATE Personal SET BankNr = 4, Kontoinhaber = ?, [Konto-Nr] = '123456789012', "
                                    "BankIBAN = 'DE89370400440532013000' WHERE Nr = 1"),
                     dao::Parameter{lang}, dao::dbFailOnError);
        // Bank 99 is not in Banken, so employee 2 is counted under 'Bank fehlt'.
        db().Execute(QStringLiteral("UPDATE Personal SET BankNr = 99 WHERE Nr = 2"), dao::dbFailOnError);
        db().Execute(QStringLiteral("UPDATE Personal SET BankNr = 5, Kontoinhaber = 'Anna' WHERE Nr = 3"), dao::dbFailOnError);
        db().Execute(QStringLiteral("UPDATE Personal SET BankNr = 5, Kontoinhaber = 'Vier' WHERE Nr = 4"), dao::dbFailOnError);
    }
    void TearDown() override
    {
        // The hook is a global, so it is cleared here; otherwise a throwing hook would carry over
        // into the next test.
        abschluss::testhaken::nachZahlung = nullptr;
        AbschlussFixture::TearDown();
    }
    // The net-pay list: employee 1 paid, 2 without bank, 3 with nothing to pay, 4 paid, and a row of
    // an employee no longer in Personal.
    dao::Recordset nettoListe()
    {
        // The runs are created only once per test, so opening the list a second time for the
        // repeat export sees the same journal rows.
        if (!laeufe_)
            laeufe();
        // Month-4 rows are given PersonalNr 77, an employee who is not in Personal. The list
        // therefore holds five payments although only four employees were paid.
        return db().OpenRecordset(QStringLiteral("SELECT IIf(Abrechnungsmonat = 4, 77, PersonalNr) AS PersonalNr, Auszahlungsbetrag, "
                                                 "Abrechnungsmonat, Abrechnungsjahr FROM Lohnjournal ORDER BY LfdNr"),
                                  dao::dbOpenDynaset, dao::dbReadOnly);
    }
    bool laeufe_ = false;
    void laeufe()
    {
        laeufe_ = true;
        // Employee 1 (1234.56) and employee 4 (50) are exported, which gives the total 1284.56.
        // Employee 2's 100 has no bank, employee 3's 0 has nothing to pay, and the month-4 row of
        // 7 becomes employee 77.
        lauf(1, 3, {{"Auszahlungsbetrag", geld(1234.56)}});
        lauf(2, 3, {{"Auszahlungsbetrag", geld(100)}});
        lauf(3, 3, {{"Auszahlungsbetrag", geld(0)}});
        lauf(4, 3, {{"Auszahlungsbetrag", geld(50)}});
        lauf(4, 4, {{"Auszahlungsbetrag", geld(7)}});
    }
    abschluss::ZahlungsErgebnis exportieren(const dao::Recordset& l, bool sepa = false)
    {
        abschluss::ZahlungsAngaben a;
        a.absender = 4711;
        a.faellig = QDate(2024, 3, 28);
        a.textschluessel = QStringLiteral("53000");
        // The program name appears in the status messages and in the repeat question; the sepa
        // flag chooses the SEPA layout of the target.
        return abschluss::ZahlungenExportieren(m_, l, bank_, sepa, sepa ? QStringLiteral("ZQ-SEPA für Windows") : QStringLiteral("ZQ-DTA für Windows"),
                                               a);
    }
    // Runs SQL against the bank file and returns the rows as '|'-joined fields separated by
    // newlines, as the expected strings show.
    QString q(const QString& sql) { return sqlite(bank_, sql); }
    QString bank_;
};

TEST_F(ZahlungsExport, DtaNettoListe)
{
    fremddatenbank(QStringLiteral("dta"), bank_);
    const abschluss::ZahlungsErgebnis e = exportieren(nettoListe());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_EQ(e.status, QStringLiteral("Zahlungen: 5 Export: 2 Bank fehlt: 1 Ohne positiven Betrag: 1"));
    // Employee 4's bank has no BLZ, so BLZ and Bank are NULL and KontoNr is empty. Währung holds
    // -1 while euro is active, and the purpose text is built from the pay month.
    EXPECT_EQ(q("SELECT ZahlungNr, KontoNr, Name1, quote(BLZ), quote(Bank), ZahlungGesamt, AbsenderNr, Textschlüssel, Art, Fällig, Währung, "
                "Verwendungszweck1 FROM Zahlungen ORDER BY ZahlungNr"),
              QStringLiteral("1|1234567890|Müller-Lüdenscheidt, Jürgen|'37050198'|'Sparkasse Köln mit einem se'|1234.56|4711|53000|G|"
                             "2024-03-28|-1|Lohn Gehalt Mär 2024\n"
                             "2||Vier|NULL|NULL|50|4711|53000|G|2024-03-28|-1|Lohn Gehalt Mär 2024"));
    EXPECT_EQ(q("SELECT ZahlungNr, ZahlungsBetrag, Verwendungszweck, ZeilenNr FROM Verwendungszweck ORDER BY ZahlungNr"),
              QStringLiteral("1|1234.56|Lohn Gehalt Mär 2024|1\n2|50|Lohn Gehalt Mär 2024|1"));
    // The general hand-over setting keeps date, count and total: 2 payments, 1234.56 + 50 =
    // 1284.56. The key for the March net list holds only the date, and the repeat check below
    // reads it back in its question.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("ZQDTAÜbergabe")), QStringLiteral("2024-05-15;2;1284.56"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("ZQDTAÜbergabeNetto202403")), QStringLiteral("2024-05-15"));

    // The same month's list again is asked about; No writes nothing.
    const QByteArray vorher = dump(bank_);
    // Answering No must leave the bank file byte-identical, which is checked by comparing the
    // dumps taken before and after.
    dialoge_.antworte(dialoge::vbNein);
    const abschluss::ZahlungsErgebnis zwei = exportieren(nettoListe());
    EXPECT_FALSE(zwei.geschrieben);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Die Zahlungen dieser Liste für März 2024 wurden bereits am 15.05.2024 an ZQ-DTA für Windows übergeben.\r\r"
                             "Sollen die Zahlungen trotzdem noch einmal übergeben werden?"));
    EXPECT_EQ(dump(bank_), vorher);
}

TEST_F(ZahlungsExport, WiederkehrendeZahlungJedenMonatOhneFrage)
{
    fremddatenbank(QStringLiteral("sepa"), bank_);
    // A standing deduction of employee 1 with its own IBAN and holder, paid every month to the
    // same payee.
    einfuegen("Festabzug", {{"PersonalNr", 1}, {"Lohnart", 800}, {"BankNr", 4}, {"BankIBAN", QStringLiteral("DE02120300000000202051")},
                            {"Kontoinhaber", QStringLiteral("Vermieter")}, {"Verwendungszweck", QStringLiteral("Miete")}});
    const long maerz = lauf(1, 3, {{"Auszahlungsbetrag", geld(1000)}});
    const long april = lauf(1, 4, {{"Auszahlungsbetrag", geld(1000)}});
    // The rent deduction of a month's pay run (the list names the wage line's run), and a month's net pay.
    const auto festabzug = [&](long lfd) {
        return db().OpenRecordset(QStringLiteral("SELECT ? AS JournalLfdNr, PersonalNr, BankNr, BankIBAN, [Konto-Nr], Kontoinhaber AS KontoInhaber, "
                                                 "450.25 AS Betrag, Verwendungszweck FROM Festabzug"),
                                  dao::Parameter{qlonglong(lfd)}, dao::dbOpenDynaset, dao::dbReadOnly);
    };
    const auto netto = [&](long lfd) {
        return db().OpenRecordset(QStringLiteral("SELECT PersonalNr, Auszahlungsbetrag, Abrechnungsmonat, Abrechnungsjahr FROM Lohnjournal WHERE LfdNr = ?"),
                                  dao::Parameter{qlonglong(lfd)}, dao::dbOpenDynaset, dao::dbReadOnly);
    };
    const QString frage = QStringLiteral("Die Zahlungen dieser Liste für April 2024 wurden bereits am 15.05.2024 an ZQ-SEPA für Windows übergeben.\r\r"
                                         "Sollen die Zahlungen trotzdem noch einmal übergeben werden?");
    struct Schritt {
        const char* was;
        dao::Recordset liste;
        std::optional<dialoge::Antwort> antwort;   // none: no question may come
        const char* zahlungen;
    } schritte[] = {
        {"Miete März", festabzug(maerz), std::nullopt, "1"},
        {"Miete April: gleiche IBAN, Betrag und Zweck, anderer Monat", festabzug(april), std::nullopt, "2"},
        {"Nettolohn April: andere Liste", netto(april), std::nullopt, "3"},
        {"Miete April noch einmal, Nein", festabzug(april), dialoge::vbNein, "3"},
        {"Miete April noch einmal, Ja", festabzug(april), dialoge::vbJa, "4"},
    };
    for (Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        dialoge_.leeren();
        if (s.antwort)
            dialoge_.antworte(*s.antwort);
        const abschluss::ZahlungsErgebnis e = exportieren(s.liste, true);
        // A write happens exactly when no question comes or when the question is answered Yes.
        EXPECT_EQ(e.geschrieben, !s.antwort || *s.antwort == dialoge::vbJa);
        ASSERT_EQ(dialoge_.gezeigt().size(), s.antwort ? 1u : 0u);
        if (s.antwort) {
            EXPECT_EQ(dialoge_.gezeigt()[0].text, frage);
        }
        EXPECT_EQ(q("SELECT count(*) FROM Zahlungen"), QString::fromUtf8(s.zahlungen));
    }
    // After the Yes, the April deduction key holds two dates joined by '|', one for each hand-over
    // of that list.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("ZQSEPAÜbergabeFestabzug202404")), QStringLiteral("2024-05-15|2024-05-15"));
}

TEST_F(ZahlungsExport, SepaFestabzugOhneOptionaleFelder)
{
    // The target lacks the Fällig and Verwendungszweck1 columns. The query on Fällig below shows
    // that the due date column is added by the export.
    fremddatenbank(QStringLiteral("sepa"), bank_, {"--ohne-feld=Fällig", "--ohne-feld=Verwendungszweck1"});
    einfuegen("Festabzug", {{"PersonalNr", 1}, {"Lohnart", 800}, {"BankNr", 4}, {"BankIBAN", QStringLiteral("DE02120300000000202051")},
                            {"Kontoinhaber", QString(80, QLatin1Char('x'))},
                            {"Verwendungszweck", QStringLiteral("Miete für die Wohnung in der Hauptstraße 1234")}});
    dao::Recordset l = db().OpenRecordset(
        QStringLiteral("SELECT PersonalNr, BankNr, BankIBAN, [Konto-Nr], Kontoinhaber AS KontoInhaber, 450.25 AS Betrag, Verwendungszweck "
                       "FROM Festabzug"),
        dao::dbOpenDynaset, dao::dbReadOnly);
    const abschluss::ZahlungsErgebnis e = exportieren(l, true);
    // One deduction row with a known bank and a positive amount gives one payment and one export.
    EXPECT_EQ(e.status, QStringLiteral("Zahlungen: 1 Export: 1 Bank fehlt: 0"));
    // The due date's column is added, the purpose cut to 27 characters, the holder to 70.
    EXPECT_EQ(q("SELECT IBAN, length(Name), BIC, Fällig FROM Zahlungen"), QStringLiteral("DE02120300000000202051|70|COLSDE33|2024-03-28"));
    // The purpose is cut to 27 characters, and ZeilenNr stays NULL in this layout.
    EXPECT_EQ(q("SELECT Verwendungszweck, quote(ZeilenNr) FROM Verwendungszweck"), QStringLiteral("Miete für die Wohnung in de|NULL"));
}

TEST_F(ZahlungsExport, FehlerBeiDerDrittenZahlungUndEuroAblehnung)
{
    fremddatenbank(QStringLiteral("dta"), bank_);
    // Three payments in journal order, for employees 1, 4 and 3. All of them have a bank entry and
    // a positive amount, so all three are written when nothing fails.
    lauf(1, 3, {{"Auszahlungsbetrag", geld(1)}});
    lauf(4, 3, {{"Auszahlungsbetrag", geld(2)}});
    lauf(3, 3, {{"Auszahlungsbetrag", geld(3)}});
    dao::Recordset l = db().OpenRecordset(QStringLiteral("SELECT PersonalNr, Auszahlungsbetrag, Abrechnungsmonat, Abrechnungsjahr FROM Lohnjournal"),
                                          dao::dbOpenDynaset, dao::dbReadOnly);
    const QByteArray vorher = dump(bank_);
    const QByteArray mandantVorher = mandantDump();
    // The hook runs after each payment with its running number; throwing on the third fakes a
    // duplicate-key error partway through. The export must then roll back, so neither the bank
    // file nor the client database changes.
    abschluss::testhaken::nachZahlung = [](int i) {
        if (i == 3)
            throw basis::Fehler(3022, QStringLiteral("doppelt"));
    };
    // The error message has to be acknowledged; its text carries the error number and the
    // description from the thrown Fehler.
    dialoge_.antworte(dialoge::vbOK);
    const abschluss::ZahlungsErgebnis e = exportieren(l);
    EXPECT_FALSE(e.geschrieben);
    EXPECT_TRUE(e.status.endsWith(QStringLiteral(" Fehler")));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Beim Export nach ZQ-DTA für Windows ist ein Fehler aufgetreten!\r\rFehler: 3022\rBeschreibung: doppelt"));
    EXPECT_EQ(dump(bank_), vorher);
    EXPECT_EQ(mandantDump(), mandantVorher);
    abschluss::testhaken::nachZahlung = nullptr;
    dialoge_.leeren();

    // Without the currency field a euro period is refused; a DM period runs without it.
    fremddatenbank(QStringLiteral("dta"), bank_, {"--ohne-feld=Währung"});
    const QByteArray ohne = dump(bank_);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(exportieren(l).geschrieben);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Im ZQ-DTA-Programm ist noch keine Euro-Erweiterung enthalten!\rEin Export ist daher nicht möglich."));
    EXPECT_EQ(dump(bank_), ohne);
    // With euro off, the same three-row list goes through without the currency column and writes
    // all three payments.
    m_.EuroAktiv = false;
    EXPECT_TRUE(exportieren(l).geschrieben);
    EXPECT_EQ(q("SELECT count(*) FROM Zahlungen"), QStringLiteral("3"));
}

} // namespace
