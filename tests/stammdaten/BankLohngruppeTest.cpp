// Banks and wage groups: the bank-code checks of the grid and of the new-bank dialog, the letter
// search of the bank choice, the grid window's record source and filter, and deleting with the count
// of users.
#include "abrechnung/MandantFixture.h"
#include "stammdaten/Bank.h"
#include "stammdaten/LohngruppeBank.h"

using namespace abrechnungtest;
using namespace stammdaten;

namespace {

const QString FehltNoch = QStringLiteral("Die BLZ fehlt noch! Bitte ergänzen");
const QString Unvollstaendig = QStringLiteral("Die BLZ ist unvollständig! Bitte auf 8 Ziffern ergänzen");
const QString NurZiffern = QStringLiteral("Die BLZ muß aus den Ziffern 0 bis 9 bestehen! Bitte korrigieren");
const QString NrFehlt = QStringLiteral("Die Datensatz-Nr fehlt noch! Bitte eintragen.");

// Each case shows which check wins when several could apply. Blank input counts as missing. Length
// is judged after trimming, so "  1234567  " is 7 digits and incomplete. " 12345678" has 8 digits
// after trimming, but it fails the digit check because the leading space is among characters 1 to
// 8. Nine digits pass.
TEST(BankGrid, BLZPruefungInIhrerReihenfolge)
{
    struct Fall {
        QVariant blz;
        QString meldung;
    };
    const Fall faelle[] = {
        {QVariant(), FehltNoch},
        {QStringLiteral("   "), FehltNoch},
        {QStringLiteral("1234567"), Unvollstaendig},
        {QStringLiteral("  1234567  "), Unvollstaendig},
        {QStringLiteral("1234567a"), NurZiffern},
        {QStringLiteral("1234 5678"), NurZiffern},
        {QStringLiteral(" 12345678"), NurZiffern},   // characters 1 to 8 as entered
        {QStringLiteral("12345678"), QString()},
        {QStringLiteral("123456789"), QString()},     // only the first eight are tested
    };
    // SCOPED_TRACE prints the tested value so a failing case can be found; a null QVariant prints
    // as an empty string.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.blz.toString().toStdString());
        EXPECT_EQ(BLZPruefen(f.blz), f.meldung);
    }
}

TEST(BankGrid, ZeilenpruefungNachModus)
{
    // A bank row without number and code gets both messages and ends in column 0.
    GrpZeilenPruefung p = GrpZeilePruefen(DatArtBanken, QString(), QString());
    // The code message comes before the number message. The column is 0 all the same, while a row
    // whose only fault is the code ends in column 2.
    EXPECT_EQ(p.meldungen, (QStringList{FehltNoch, NrFehlt}));
    EXPECT_EQ(p.spalte, 0);
    // Nr 3 passes, and "1234" has 4 of the 8 digits, so only the incomplete-code message remains.
    p = GrpZeilePruefen(DatArtBanken, 3, QStringLiteral("1234"));
    EXPECT_EQ(p.meldungen, QStringList{Unvollstaendig});
    EXPECT_EQ(p.spalte, 2);
    // A wage-group row is tested for its number only.
    EXPECT_TRUE(GrpZeilePruefen(DatArtLohngruppen, 3, QVariant()).ok());
    // A number of one blank counts as missing, so the number is trimmed as well.
    EXPECT_EQ(GrpZeilePruefen(DatArtLohngruppen, QStringLiteral(" "), QVariant()).meldungen, QStringList{NrFehlt});
}

class BankTest : public MandantFixture {
protected:
    // Writes the row straight into Banken, so none of the new-bank dialog's checks apply to it.
    void bank(int nr, const QString& name, const QString& blz)
    {
        einfuegen("Banken", {{"Nr", nr}, {"Bezeichnung", name}, {"BLZ", blz}});
    }
    // Returns the first column of the current row as a long; meant for single-value queries such
    // as Count(*).
    long anzahl(const QString& sql)
    {
        dao::Recordset rs = db().OpenRecordset(sql);
        return rs.Fields(0).alsLong();
    }
};

TEST_F(BankTest, NeueBankPrueftInDerReihenfolgeDerTabelle)
{
    EXPECT_EQ(NeueBankVorschlag(mandant()), 1);
    bank(5, QStringLiteral("Sparkasse"), QStringLiteral("10050000"));
    // With one bank numbered 5 the proposal is 6, not 2, so the proposal follows the highest
    // number rather than the row count.
    EXPECT_EQ(NeueBankVorschlag(mandant()), 6);

    struct Fall {
        QVariant nr;
        QString blz;
        QString meldung;
        NeueBankFeld feld;
    };
    // The cases follow the checking order: missing number (null and 0 alike, even beside the bad
    // code "x"), then the code's form, then a duplicate number, then a duplicate code. Nr 5 with
    // Sparkasse's code reports the number, because that check comes first.
    const Fall faelle[] = {
        {QVariant(), QStringLiteral("x"), QStringLiteral("Bitte erst eine Bank-Nr angeben!"), NeueBankFeld::Nummer},
        {0, QStringLiteral("12345678"), QStringLiteral("Bitte erst eine Bank-Nr angeben!"), NeueBankFeld::Nummer},
        {6, QStringLiteral("1234567"), QStringLiteral("Die Bankleitzahl muß aus 8 Ziffern bestehen! Bitte korrigieren"),
         NeueBankFeld::Bankleitzahl},
        {6, QStringLiteral("1234567x"), QStringLiteral("Die Bankleitzahl muß aus 8 Ziffern bestehen! Bitte korrigieren"),
         NeueBankFeld::Bankleitzahl},
        {5, QStringLiteral("10050000"), QStringLiteral("Die Bank-Nr ist schon vorhanden! Bitte korrigieren!"), NeueBankFeld::Nummer},
        {6, QStringLiteral("10050000"), QStringLiteral("Die Bankleitzahl ist schon vorhanden! Bitte korrigieren!"),
         NeueBankFeld::Bankleitzahl},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung.toStdString());
        // Each rejection shows one message box, so an OK answer is queued before every call.
        dialoge_.antworte(dialoge::vbOK);
        NeueBankFeld feld{};
        // Every rejected entry returns 0 and reports through feld the field that should get the
        // focus.
        EXPECT_EQ(NeueBankSpeichern(mandant(), {f.nr, QStringLiteral("Neu"), f.blz, QString()}, &feld), 0);
        EXPECT_EQ(feld, f.feld);
        ASSERT_FALSE(dialoge_.gezeigt().empty());
        EXPECT_EQ(dialoge_.gezeigt().back().text, f.meldung);
        EXPECT_EQ(dialoge_.gezeigt().back().stil, dialoge::vbNurOK);
    }
    // Only the Sparkasse row exists, so no rejected entry was stored.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 1);

    // Name and BIC may stay empty; the dialog's result is the stored number.
    EXPECT_EQ(NeueBankSpeichern(mandant(), {QStringLiteral(" 6 "), QString(), QStringLiteral(" 20050000 "), QString()}), 6);
    // The entry " 6 " was stored as 6 and " 20050000 " as "20050000", so number and code are
    // trimmed before they are saved.
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Banken WHERE Nr = 6"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["BLZ"].alsText(), QStringLiteral("20050000"));
}

// "S" matches Sparkasse and Spardabank, and the lower Nr 2 wins. Case does not matter, umlauts
// included ("öl" finds Ölbank). "A*" matches only the name that literally holds a star, and "A?B"
// matches nothing, so * and ? are not wildcards. The apostrophe in "o'n" is searched as text.
TEST_F(BankTest, BuchstabensucheFindetDenErstenNachNrUndNimmtDenTextWoertlich)
{
    bank(1, QStringLiteral("Volksbank"), QStringLiteral("10000001"));
    bank(2, QStringLiteral("Sparkasse"), QStringLiteral("10000002"));
    bank(3, QStringLiteral("Spardabank"), QStringLiteral("10000003"));
    bank(4, QStringLiteral("A*B Bank"), QStringLiteral("10000004"));
    bank(5, QStringLiteral("AXB Bank"), QStringLiteral("10000005"));
    bank(6, QStringLiteral("O'Neil & Co"), QStringLiteral("10000006"));
    bank(7, QStringLiteral("Ölbank"), QStringLiteral("10000007"));

    struct Fall {
        QString text;
        int nr;   // 0: none
        QString name;
    };
    const Fall faelle[] = {
        {QStringLiteral("S"), 2, QStringLiteral("Sparkasse")},
        {QStringLiteral("spard"), 3, QStringLiteral("Spardabank")},
        {QStringLiteral("A*"), 4, QStringLiteral("A*B Bank")},
        {QStringLiteral("A?B"), 0, QString()},
        {QStringLiteral("AX"), 5, QStringLiteral("AXB Bank")},
        {QStringLiteral("o'n"), 6, QStringLiteral("O'Neil & Co")},
        {QStringLiteral("öl"), 7, QStringLiteral("Ölbank")},
        {QStringLiteral("Q"), 0, QString()},
        {QString(), 0, QString()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        const auto t = BankSuchen(db(), f.text);
        // Using ASSERT ensures that a missing result is never dereferenced below.
        ASSERT_EQ(t.has_value(), f.nr != 0);
        if (t) {
            EXPECT_EQ(t->schluessel.toInt(), f.nr);
            EXPECT_EQ(t->anzeige, f.name);
        }
    }
}

TEST_F(BankTest, DatenquelleUndFilterNehmenNurFelderDerTabelle)
{
    // The sort field is matched to the table's field without regard to case and written in the
    // table's spelling ("blz" becomes [BLZ]). The direction is trimmed and put after two spaces.
    EXPECT_EQ(GrpDatenquelle(db(), DatArtBanken, QStringLiteral("blz"), QStringLiteral(" DESC")),
              QStringLiteral("SELECT * FROM Banken ORDER BY Banken.[BLZ]  DESC"));
    EXPECT_EQ(GrpDatenquelle(db(), DatArtLohngruppen, QStringLiteral("Suchname"), QStringLiteral("ASC")),
              QStringLiteral("SELECT * FROM Lohngruppe ORDER BY Lohngruppe.[Suchname]  ASC"));
    // A stored sort field that is no field of the table falls back to the key.
    EXPECT_EQ(GrpDatenquelle(db(), DatArtBanken, QStringLiteral("Nr]; DELETE FROM Banken; --"), QString()),
              QStringLiteral("SELECT * FROM Banken ORDER BY Banken.[Nr]  ASC"));

    // The two names differ only after "50%", so the filter below can show whether "*" in the value
    // acts as a wildcard.
    bank(1, QStringLiteral("Bank 50%*"), QStringLiteral("10000001"));
    bank(2, QStringLiteral("Bank 50%x"), QStringLiteral("10000002"));
    const Bedingung b = GrpFilter(db(), DatArtBanken, QStringLiteral("bezeichnung"), QStringLiteral("like"), QStringLiteral("Bank 50%*"));
    // Field and operator go into the SQL text in the table's spelling and in capitals, while the
    // value travels as a parameter.
    EXPECT_EQ(b.sql, QStringLiteral("[Bezeichnung] LIKE ?"));
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Nr FROM Banken WHERE ") + b.sql, b.parameter);
    // Only row 1 matches, so "Bank 50%*" does not also match "Bank 50%x".
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Nr"].alsLong(), 1);
    EXPECT_EQ(GrpFilter(db(), DatArtBanken, QStringLiteral("BLZ"), QStringLiteral(">="), QStringLiteral("1")).sql,
              QStringLiteral("[BLZ] >= ?"));
    // A field that Banken lacks is refused with basis::Fehler, and so is an operator text with
    // more words than a comparison.
    EXPECT_THROW(GrpFilter(db(), DatArtBanken, QStringLiteral("Stundenlohn"), QStringLiteral("="), 1), basis::Fehler);
    EXPECT_THROW(GrpFilter(db(), DatArtBanken, QStringLiteral("BLZ"), QStringLiteral("= 1 OR 1 ="), 1), basis::Fehler);
}

TEST_F(BankTest, LoeschenFragtMitDerZahlDerVerwender)
{
    bank(1, QStringLiteral("Volksbank"), QStringLiteral("10000001"));
    bank(2, QStringLiteral("Sparkasse"), QStringLiteral("10000002"));
    // Bank 1 is used by two employees and one health insurer; bank 2 is used by nobody.
    mitarbeiter(1, {{"BankNr", 1}});
    mitarbeiter(2, {{"BankNr", 1}});
    einfuegen("Krankenkassen", {{"Nr", 3}, {"Suchname", QStringLiteral("AOK")}, {"BankNr", 1}});
    // The title is the program name passed in, plus a fixed suffix for banks.
    const QString titel = QStringLiteral("ZQ-Lohn 27 - Bankverbindungen bearbeiten");

    dialoge_.antworte(dialoge::vbNein);
    // Answering No keeps the record, and the result says so.
    EXPECT_EQ(GrpLoeschen(mandant(), DatArtBanken, 1, QStringLiteral("ZQ-Lohn 27")), LoeschErgebnis::Behalten);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    // Each using table gets its own line with its count, separated by \r, followed by a blank line
    // and the question.
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Der Datensatz wird noch verwendet von:\r2 Mitarbeiter\r1 Krankenkassen\r\r"
                                                         "Möchten Sie den Datensatz trotzdem löschen?"));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, titel);
    // A Yes/No question whose second button is the default.
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 2);

    // A bank nobody uses gets the plain question.
    dialoge_.antworte(dialoge::vbJa);
    EXPECT_EQ(GrpLoeschen(mandant(), DatArtBanken, 2, QStringLiteral("ZQ-Lohn 27")), LoeschErgebnis::Geloescht);
    EXPECT_EQ(dialoge_.gezeigt().back().text, QStringLiteral("Möchten Sie den Datensatz löschen?"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 1);

    // Wage groups are counted in the employees' three wage-group fields.
    einfuegen("Lohngruppe", {{"Nr", 4}, {"Suchname", QStringLiteral("LG 4")}});
    // Employee 3 uses group 4 in two of the three fields. Each field is counted on its own line,
    // and the unused third field is not listed.
    mitarbeiter(3, {{"Lohngruppe Stundenlohn", 4}, {"Lohngruppe Monatslohn", 4}});
    dialoge_.antworte(dialoge::vbNein);
    EXPECT_EQ(GrpLoeschen(mandant(), DatArtLohngruppen, 4, QStringLiteral("ZQ-Lohn 27")), LoeschErgebnis::Behalten);
    EXPECT_EQ(dialoge_.gezeigt().back().text,
              QStringLiteral("Der Datensatz wird noch verwendet von:\r1 Mitarbeiter (Stundenlohn)\r1 Mitarbeiter (Monatslohn)\r\r"
                             "Möchten Sie den Datensatz trotzdem löschen?"));
}

} // namespace
