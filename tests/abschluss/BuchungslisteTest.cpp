/*
 * Tests building a month's booking list from payroll rows, covering line order and side, netting
 * and merging, and client text fields that switch separate lines on or off. It also covers empty
 * months, account keys, filling the print table and the text form of amounts and cost centres.
 * soll and haben build expected rows with the other side left as an empty Currency.
 */
#include "abschluss/AbschlussFixture.h"

using namespace abschlusstest;
using abschluss::BuchungsZeile;
using basis::Currency;

namespace {

Currency c(double d) { return Currency::ausDouble(d); }

// A debit row: the credit stays empty and the cost centre defaults to 0.
BuchungsZeile soll(const char* konto, double betrag, const char* text, float kosten = 0)
{
    return {QString::fromUtf8(konto), c(betrag), {}, QString::fromUtf8(text), kosten};
}
// A credit row: the debit stays empty and the cost centre defaults to 0.
BuchungsZeile haben(const char* konto, double betrag, const char* text, float kosten = 0)
{
    return {QString::fromUtf8(konto), {}, c(betrag), QString::fromUtf8(text), kosten};
}

class Buchungsliste : public AbschlussFixture {};

TEST_F(Buchungsliste, GoldenerMonat)
{
    goldenerMonat();
    const abschluss::Buchungsliste l = liste();
    const std::vector<BuchungsZeile> erwartet{
        haben("1740", 2420, "Lohn-Gehalt März-2024 Netto"),
        soll("4130", 480.5, "AG-Anteil SV", 1),
        haben("1742", 811, "SV gesamt"),
        haben("1741", 337, "Steuern"),
        soll("4199", 10, "Pausch AG"),
        // A negative kind goes to the other side, as the payout does.
        soll("1748", 15, "Pausch AN"),
        soll("4131", 25, "Umlagen"),
        haben("1743", 25, "Umlagen"),
        soll("4198", 10.4, "Minijob"),
        haben("1744", 10.4, "Minijob"),
        // Wage type with its own account and cost centre; a correction line netted into it.
        soll("4110", 3500, "Gehälter", 5),
        // Own text without own account: the client's account and cost centre; the missing wage type
        // joins the same entry and keeps the first text.
        soll("4100", 150, "Zulage"),
        // Deductions netted against a negative deduction.
        haben("1749", 587.5, "Abzug"),
    };
    ASSERT_EQ(l.zeilen.size(), erwartet.size());
    // On a mismatch, the failing row's cell texts are printed to show which entry differs.
    for (std::size_t i = 0; i < erwartet.size(); ++i)
        EXPECT_EQ(l.zeilen[i], erwartet[i]) << "Zeile " << i << ": " << abschluss::ZellenTexte(l.zeilen[i]).join(u'|').toStdString();
    // Debits 480.5 + 10 + 15 + 25 + 10.4 + 3500 + 150 and credits 2420 + 811 + 337 + 25 + 10.4 +
    // 587.5 both add up to 4190.9.
    EXPECT_EQ(l.summeSoll, c(4190.9));
    EXPECT_EQ(l.summeHaben, c(4190.9));
    EXPECT_EQ(abschluss::StatusText(l), QStringLiteral("Status: OK"));
    // The amount is shown with a decimal comma and no trailing zeros, and the empty credit cell
    // gives an empty string.
    EXPECT_EQ(abschluss::ZellenTexte(l.zeilen[1]), (QStringList{"4130", "480,5", "", "AG-Anteil SV", "1"}));
}

TEST_F(Buchungsliste, OhneSeparateMinijobsteuerUndMitFehlbetrag)
{
    goldenerMonat();
    // With no text, the minijob tax folds into Steuern (337 + 10.4 = 347.4) and Pausch AG (10 +
    // 10.4 = 20.4). Its own pair of lines disappears, so Umlagen and Gehälter move up one place. A
    // NULL payout text leaves only the trailing blank.
    mandantFeld("FiBuText MinijobPauschalsteuer", QString());
    mandantFeld("FiBuText Auszahlung", QVariant());
    const abschluss::Buchungsliste l = liste();
    // The Minijob flat tax is part of the employer's flat-rate taxes and of the total taxes.
    EXPECT_EQ(l.zeilen[0].Buchungstext, QStringLiteral("Lohn-Gehalt März-2024 "));
    EXPECT_EQ(l.zeilen[3], haben("1741", 347.4, "Steuern"));
    EXPECT_EQ(l.zeilen[4], soll("4199", 20.4, "Pausch AG"));
    EXPECT_EQ(l.zeilen[7].Konto, QStringLiteral("1743"));
    EXPECT_EQ(l.zeilen[8].Konto, QStringLiteral("4110"));
    EXPECT_TRUE(l.ausgeglichen());

    // Blanks switch the separate lines on.
    mandantFeld("FiBuText MinijobPauschalsteuer", QStringLiteral("  "));
    EXPECT_EQ(liste().zeilen[8], soll("4198", 10.4, "  "));

    // A month whose rows do not balance.
    einfuegen("Lohnjournal", {{"PersonalNr", 4}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 3}, {"Lohnsteuer", geld(0.01)}});
    const abschluss::Buchungsliste f = liste();
    EXPECT_EQ(f.summeHaben - f.summeSoll, c(0.01));
    EXPECT_EQ(abschluss::StatusText(f), QStringLiteral("Status: Fehler (Summen-Differenz)"));
}

TEST_F(Buchungsliste, LeererMonatUndLaufOhneZeilen)
{
    const abschluss::Buchungsliste leer = liste(6);
    EXPECT_TRUE(leer.zeilen.empty());
    EXPECT_TRUE(leer.ausgeglichen());

    // A negative payout and a negative levy swap sides: the payout becomes a debit on 1740, and
    // the levy is credited to 4131 and debited to 1743.
    lauf(1, 6, {{"Auszahlungsbetrag", geld(-50)}, {"Umlage2", geld(-3)}});
    const abschluss::Buchungsliste l = liste(6);
    ASSERT_EQ(l.zeilen.size(), 3u);
    EXPECT_EQ(l.zeilen[0], soll("1740", 50, "Lohn-Gehalt Juni-2024 Netto"));
    EXPECT_EQ(l.zeilen[1], haben("4131", 3, "Umlagen"));
    EXPECT_EQ(l.zeilen[2], soll("1743", 3, "Umlagen"));
}

TEST_F(Buchungsliste, KontenUnterscheidenGrossKleinUndBlanks)
{
    // Three wage types whose accounts differ only in case or in cost centre 3 must stay three
    // separate keys.
    fibuLohnart(100, QStringLiteral("ab"), QVariant(), QVariant());
    fibuLohnart(101, QStringLiteral("AB"), QVariant(), QVariant());
    fibuLohnart(102, QStringLiteral("ab"), 3.0, QVariant());
    const long a = lauf(1, 3, {});
    zeile(a, 100, 1, true);
    zeile(a, 101, 2, true);
    zeile(a, 102, 4, true);
    zeile(a, 100, 1, false);   // an equal deduction: the pair gives no row
    const abschluss::Buchungsliste l = liste();
    ASSERT_EQ(l.zeilen.size(), 2u);
    EXPECT_EQ(l.zeilen[0], soll("AB", 2, "Bezug"));
    EXPECT_EQ(l.zeilen[1], soll("ab", 4, "Bezug", 3));
}

TEST_F(Buchungsliste, DruckTabelleInDerReihenfolgeDerZeilen)
{
    goldenerMonat();
    // A leftover row proves the table is emptied first: 13 rows remain, one per list line, in list
    // order.
    db().Execute(QStringLiteral("INSERT INTO Buchungsliste (Konto) VALUES ('alt')"), dao::dbFailOnError);
    abschluss::BuchungslisteTabelleFuellen(m_, liste());
    dao::Recordset t = db().OpenRecordset(QStringLiteral("Buchungsliste"), dao::dbOpenTable);
    QStringList zeilen;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext())
        zeilen << t["Konto"].alsText() + u'|' + (t["Soll"].istNull() ? QString() : t["Soll"].alsCurrency().text()) + u'|'
                      + (t["Haben"].istNull() ? QString() : t["Haben"].alsCurrency().text()) + u'|' + t["Buchungstext"].alsText() + u'|'
                      + QString::number(t["Kostenstelle"].alsDouble());
    ASSERT_EQ(zeilen.size(), 13);
    EXPECT_EQ(zeilen[0], QStringLiteral("1740||2420|Lohn-Gehalt März-2024 Netto|0"));
    EXPECT_EQ(zeilen[10], QStringLiteral("4110|3500||Gehälter|5"));
    // The month name and year are joined with a hyphen.
    EXPECT_EQ(abschluss::Buchungsmonat(QStringLiteral("März"), 2024), QStringLiteral("März-2024"));
}

TEST(BuchungslisteTexte, BetraegeUndKostenstellen)
{
    // Amounts use a decimal comma and up to four decimals without trailing zeros; an empty
    // Currency gives an empty string.
    EXPECT_EQ(abschluss::BetragText(c(1234.5)), QStringLiteral("1234,5"));
    EXPECT_EQ(abschluss::BetragText(c(0.0001)), QStringLiteral("0,0001"));
    EXPECT_EQ(abschluss::BetragText(c(7)), QStringLiteral("7"));
    EXPECT_EQ(abschluss::BetragText(Currency()), QString());
    // Whole cost centres print without decimals, even large ones, and fractions use a comma.
    EXPECT_EQ(abschluss::KostenstelleText(0), QStringLiteral("0"));
    EXPECT_EQ(abschluss::KostenstelleText(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(abschluss::KostenstelleText(2.5f), QStringLiteral("2,5"));
}

} // namespace
