/*
 * Prints the May payslip of the fixture's single employee into a PDF and checks that it has
 * exactly one page. That page must carry the client and employee addresses, the wage lines, every
 * tax and contribution, net pay, payout, the bank and the year-to-date sums.
 */
#include "druck/DruckFixture.h"

namespace drucktest {
namespace {

using Abrechnung = DruckFixture;

TEST_F(Abrechnung, ZeigtMandantMitarbeiterZeilenSteuernBeitraegeUndNetto)
{
    // journal() defaults to Abrechnungsmonat = 5, so only the May run is printed; an empty dialog
    // list means the print raised no message.
    abrechnungDrucken(journal());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    const QStringList s = seiten();
    ASSERT_EQ(s.size(), 1);
    const QString& t = s[0];
    // Derived values: 256,78 is 8 × 32.0975 from the overtime line, 3.456,78 is 3.200,00 + 256,78,
    // and 2.148,71 is net 2.298,71 minus the 150,00 advance.
    for (const char* erwartet :
         {"Bäckerei Korn GmbH", "Mühlenweg 3", "Jörg Schäfer", "Lindenstraße 12", "28203 Bremen", "Verdienstabrechnung", "Mai 2024",
          "12150380S123", "Kasse 7", "Gehalt", "3.200,00", "Überstunden 25 %", "256,78", "Vorschuss",
          "-150,00", "Gesamtbrutto", "3.456,78", "Lohnsteuer", "412,33", "Kirchensteuer", "37,10", "Solidaritätszuschlag",
          "Krankenversicherung", "283,46", "Pflegeversicherung", "58,76", "Rentenversicherung", "321,48",
          "Arbeitslosenversicherung", "44,94", "Nettoverdienst", "2.298,71", "Auszahlungsbetrag", "2.148,71", "Sparkasse Bremen", "29050101",
          "Betrag EUR", "31.05.2024"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(erwartet))) << erwartet << "\n" << t.toStdString();
    // Year to date: months 0 to 5 of the account, not June.
    EXPECT_TRUE(t.contains(QStringLiteral("6.015,00"))) << t.toStdString();
    // Six months of Lohnsteuer at 100,25 give 601,50, and Gesamt-Brutto 1000 + 1001 + … + 1005
    // gives the 6.015,00 above; counting month 6 would give 7.021,00 and 701,75.
    EXPECT_TRUE(t.contains(QStringLiteral("601,50")));
    // 30,0 comes from Urlaubsanspruch in the fixture's 2024 Jahreswerte row.
    EXPECT_TRUE(t.contains(QStringLiteral("30,0 Tage")));
}

} // namespace
} // namespace drucktest
