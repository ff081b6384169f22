// The children's birth dates: loaded sorted, written in the rows' order as "dd.MM.yyyy;...", never
// more than the field holds; and dates entered this way lower the care-insurance rate of a pay run.
#include "StammFixture.h"

#include "abrechnung/Sozialversicherung.h"
#include "stammdaten/Kinder.h"
#include "stammdaten/Personal.h"

using namespace stammtest;
using namespace stammdaten;

namespace {

class KinderTest : public StammFixture {};

TEST_F(KinderTest, LadenSortiertUndSpeichernBehaeltDieReihenfolge)
{
    // Loading sorts the dates ascending, whatever order the text holds.
    EXPECT_EQ(KinderDatenLaden(QStringLiteral("15.11.2013;01.02.2010")), (QList<QDate>{QDate(2010, 2, 1), QDate(2013, 11, 15)}));
    EXPECT_TRUE(KinderDatenLaden(QString()).isEmpty());
    EXPECT_EQ(KindBeschriftung(2), QStringLiteral("2. Kind"));

    // A row added last stays last, even when its date is earlier.
    QString liste = QStringLiteral("alt");
    // The previous text "alt" is replaced, and the dates are written in the list's order.
    ASSERT_TRUE(KinderDatenText({QDate(2010, 2, 1), QDate(2013, 11, 15), QDate(2005, 7, 9)}, 250, liste));
    EXPECT_EQ(liste, QStringLiteral("01.02.2010;15.11.2013;09.07.2005"));
    // An empty list is accepted and gives an empty text.
    ASSERT_TRUE(KinderDatenText({}, 250, liste));
    EXPECT_EQ(liste, QString());
}

TEST_F(KinderTest, NichtMehrDatenAlsDasFeldFasst)
{
    const int groesse = KinderFeldGroesse(db());
    EXPECT_EQ(groesse, 250);
    // Each date takes 10 characters plus a ';'. So 22 dates need 22*11-1 = 241 characters, and 23
    // would need 252, over 250.
    EXPECT_EQ(KinderHoechstzahl(groesse), 22);

    QList<QDate> daten;
    for (int i = 0; i < 22; ++i)
        daten << QDate(2000 + i, 1, 1);
    QString liste;
    ASSERT_TRUE(KinderDatenText(daten, groesse, liste));
    EXPECT_EQ(liste.size(), 22 * 11 - 1);
    // With 21 rows one more may be added.
    EXPECT_TRUE(KindHinzufuegenErlaubt(21, groesse));

    const QString meldung = QStringLiteral("Es können höchstens 22 Geburtsdaten gespeichert werden!");
    dialoge_.antworte(dialoge::vbOK);
    // At 22 rows adding is refused with the maximum message; the queued OK answers it.
    EXPECT_FALSE(KindHinzufuegenErlaubt(22, groesse));
    daten << QDate(2023, 1, 1);
    dialoge_.antworte(dialoge::vbOK);
    const QString vorher = liste;
    // Writing 23 dates fails with the same message and leaves the text unchanged.
    EXPECT_FALSE(KinderDatenText(daten, groesse, liste));
    EXPECT_EQ(liste, vorher);
    EXPECT_EQ(dialoge_.texte(), (QStringList{meldung, meldung}));

    dialoge_.antworte(dialoge::vbOK);
    // An invalid date is refused with its own message, and a valid one passes.
    EXPECT_FALSE(KindDatumPruefen(QDate()));
    EXPECT_TRUE(KindDatumPruefen(QDate(2012, 5, 31)));
    EXPECT_EQ(dialoge_.texte().back(), QStringLiteral("Bitte ein gültiges Datum eingeben!"));
}

TEST_F(KinderTest, EingegebeneKinderSenkenDenPflegeversicherungsbeitrag)
{
    kasse(3);
    einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2024, 1, 1)}, {"Normal", 7.3}, {"KVZusatzProzentAN", 0.85}});
    mitarbeiter(1, {{"Aktiv", true},
                    {"Eintrittsdatum", QDate(2020, 1, 1)},
                    {"Steuerklasse", 1},
                    {"SV-Interner Schlüssel", QStringLiteral("111")},
                    {"Pflegeversicherung", 0},
                    {"KeinPVKinderzuschlag", true},
                    {"Krankenkassen-Nr", 3}});
    periode(2024, 5, 7);

    abrechnung::Sozialversicherung sv;
    // Runs one pay calculation for employee 1 from a single 3000 line, and returns the count of
    // children under 25 and the employee's care-insurance amount.
    auto lauf = [&] {
        a_.NeuAnlegen(1);
        a_.PersonalDatenLaden(-1);
        abrechnung::Lohnzeile z;
        z.Betrag = basis::Currency::ausDouble(3000);
        z.Lohnsteuerpflicht = QStringLiteral("L");
        z.Sozialversicherungspflicht = true;
        z.Art = true;
        z.Kennzeichen = 0;
        z.Lohnzahlungszeitraum = 2;
        a_.Lohnzeilen.push_back(z);
        a_.LohnzeilenSummieren();
        sv.SozialversicherungBerechnen(a_);
        return std::pair{a_.J.PVKinderUnter25, a_.J.Pflegeversicherung};
    };
    const auto ohne = lauf();
    EXPECT_EQ(ohne.first, 0);

    // Three children through the dialog's list and the employee's save; one of them is over 25.
    QString liste;
    // The 1995 child is over 25 in 2024, so of four dates three count.
    ASSERT_TRUE(KinderDatenText({QDate(2010, 2, 1), QDate(2013, 11, 15), QDate(1995, 3, 3), QDate(2016, 6, 30)}, KinderFeldGroesse(db()),
                                liste));
    dao::Recordset rs = personal();
    rs.MoveFirst();
    // The dates reach the employee row through the normal save, as the dialog would store them.
    ASSERT_TRUE(PersonalSpeichern(m_, rs, {{QStringLiteral("PVKinderGeburtsdaten"), liste}}, {}, nullptr));
    EXPECT_EQ(wert(QStringLiteral("SELECT PVKinderGeburtsdaten FROM Personal WHERE Nr = 1")).toString(),
              QStringLiteral("01.02.2010;15.11.2013;03.03.1995;30.06.2016"));

    const auto mit = lauf();
    EXPECT_EQ(mit.first, 3);
    // 3000 at 1.7 % for the employee, less 0.5 points for the second and third child: 51.00 - 15.00.
    EXPECT_EQ(ohne.second, basis::Currency::ausDouble(51.00));
    EXPECT_EQ(mit.second, basis::Currency::ausDouble(36.00));
}

} // namespace
