// The children's birth dates dialog: the stored list opens sorted, rows are added, checked, changed
// and deleted, "Speichern" gives the list back in the rows' order and never more than the field
// holds; dates entered here then lower the care-insurance rate of a pay run.
#include "PersonalUntertabellenTesthilfe.h"
#include "stammdaten/StammFixture.h"
#include "testhilfe/CurrencyAusgabe.h"

#include "abrechnung/Sozialversicherung.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/Kinder.h"
#include "stammdaten/Personal.h"
#include "stammdaten/fenster/KinderDialog.h"

#include <QLabel>
#include <QPushButton>

using stammdaten::fenster::GeburtsdatenKinder;

namespace {

class KinderDialogTest : public stammtest::StammFixture {
protected:
    std::unique_ptr<GeburtsdatenKinder> oeffnen(const QString& liste, int groesse = 250)
    {
        auto d = std::make_unique<GeburtsdatenKinder>(groesse);
        d->daten(QFont(), liste);
        d->show();
        untertest::warten();
        return d;
    }
    static QStringList zeilen(const GeburtsdatenKinder& d)
    {
        QStringList l;
        const steuerelemente::RecordsetModel* mo = d.gitter()->modell();
        for (int z = 0; z < mo->zeilenAnzahl(); ++z)
            l << mo->anzeigeText(z, 0) + QLatin1Char(' ') + mo->anzeigeText(z, 1);
        return l;
    }
    // A date typed into the grid's row z (the new row at the end), the row then left.
    static bool datum(GeburtsdatenKinder& d, int z, const QString& text)
    {
        steuerelemente::Gitter* g = d.gitter();
        g->gehe(z, 1);
        return g->modell()->spalteAendern(z, 1, text) && g->Update();
    }
};

TEST_F(KinderDialogTest, AltesteZuerstNeueZeileHintenUndSpeichernInDerZeilenfolge)
{
    auto d = oeffnen(QStringLiteral("15.11.2013;01.02.2010"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Nachgewiesene Geburtsdaten"));
    EXPECT_TRUE(d->hinweis()->text().startsWith(QStringLiteral("Bearbeitungshinweise:\nDie eingegebenen Geburtsdaten")));
    EXPECT_EQ(zeilen(*d), (QStringList{QStringLiteral("1. Kind 01.02.2010"), QStringLiteral("2. Kind 15.11.2013")}));
    EXPECT_EQ(d->gitter()->aktuelleSpalte(), 1);

    // A third child, born earlier than the others, stays last; a changed date stays in its row.
    ASSERT_TRUE(datum(*d, 2, QStringLiteral("9.7.2005")));
    ASSERT_TRUE(datum(*d, 1, QStringLiteral("16.11.2013")));
    EXPECT_EQ(zeilen(*d), (QStringList{QStringLiteral("1. Kind 01.02.2010"), QStringLiteral("2. Kind 16.11.2013"),
                                       QStringLiteral("3. Kind 09.07.2005")}));
    // Deleting the first row asks nothing and leaves the other labels as they were.
    d->gitter()->gehe(0, 1);
    d->gitter()->setFocus();
    untertest::taste(d->gitter(), Qt::Key_Delete);
    EXPECT_EQ(zeilen(*d), (QStringList{QStringLiteral("2. Kind 16.11.2013"), QStringLiteral("3. Kind 09.07.2005")}));

    d->speichernKnopf()->click();
    EXPECT_FALSE(d->isVisible());
    QString liste;
    EXPECT_TRUE(d->Rueckdaten(liste));
    EXPECT_EQ(liste, QStringLiteral("16.11.2013;09.07.2005"));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(KinderDialogTest, UngueltigesDatumBleibtInDerZeile)
{
    auto d = oeffnen(QStringLiteral("01.02.2010"));
    for (const char* text : {"31.02.2020", "Kind", ""}) {
        SCOPED_TRACE(text);
        dialoge_.antworte(dialoge::vbOK);
        EXPECT_FALSE(datum(*d, 0, QString::fromUtf8(text)));
        EXPECT_EQ(dialoge_.texte().back(), QStringLiteral("Bitte ein gültiges Datum eingeben!"));
        d->gitter()->CancelUpdate();
    }
    EXPECT_EQ(zeilen(*d), QStringList{QStringLiteral("1. Kind 01.02.2010")});
}

TEST_F(KinderDialogTest, EscVerwirftErstDieEingabeUndSchliesstDann)
{
    auto d = oeffnen(QStringLiteral("01.02.2010"));
    d->gitter()->gehe(0, 1);
    ASSERT_TRUE(d->gitter()->modell()->spalteAendern(0, 1, QStringLiteral("02.02.2010")));
    untertest::taste(d->gitter(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(zeilen(*d), QStringList{QStringLiteral("1. Kind 01.02.2010")});
    untertest::taste(d->gitter(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    QString zurueck;
    EXPECT_FALSE(d->Rueckdaten(zurueck));
}

TEST_F(KinderDialogTest, MehrAlsDasFeldFasstWirdAbgewiesen)
{
    QStringList daten;
    for (int i = 0; i < 22; ++i)
        daten << QStringLiteral("01.01.%1").arg(2000 + i);
    auto d = oeffnen(daten.join(QLatin1Char(';')));
    ASSERT_EQ(d->gitter()->modell()->zeilenAnzahl(), 22);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(datum(*d, 22, QStringLiteral("01.01.2023")));
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Es können höchstens 22 Geburtsdaten gespeichert werden!")});
    d->gitter()->CancelUpdate();
    d->speichernKnopf()->click();
    QString liste;
    EXPECT_TRUE(d->Rueckdaten(liste));
    EXPECT_EQ(liste, daten.join(QLatin1Char(';')));
}

TEST_F(KinderDialogTest, EingegebeneKinderSenkenDenPflegeversicherungsbeitrag)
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
    auto pflegeversicherung = [&] {
        abrechnung::Sozialversicherung sv;
        a_.NeuAnlegen(1);
        a_.PersonalDatenLaden(-1);
        abrechnung::Lohnzeile z;
        z.Betrag = basis::Currency::ausDouble(3000);
        z.Lohnsteuerpflicht = QStringLiteral("L");
        z.Sozialversicherungspflicht = true;
        z.Art = true;
        z.Lohnzahlungszeitraum = 2;
        a_.Lohnzeilen.push_back(z);
        a_.LohnzeilenSummieren();
        sv.SozialversicherungBerechnen(a_);
        return a_.J.Pflegeversicherung;
    };
    EXPECT_EQ(pflegeversicherung(), basis::Currency::ausDouble(51.00));

    // Three children under 25 and one over it, typed into the dialog and saved with the employee.
    auto d = oeffnen(QString(), stammdaten::KinderFeldGroesse(db()));
    for (const char* t : {"1.2.2010", "15.11.2013", "3.3.1995", "30.6.2016"})
        ASSERT_TRUE(datum(*d, d->gitter()->modell()->zeilenAnzahl(), QString::fromUtf8(t)));
    d->speichernKnopf()->click();
    QString liste;
    ASSERT_TRUE(d->Rueckdaten(liste));
    dao::Recordset rs = personal();
    rs.MoveFirst();
    ASSERT_TRUE(stammdaten::PersonalSpeichern(m_, rs, {{QStringLiteral("PVKinderGeburtsdaten"), liste}}, {}, nullptr));
    EXPECT_EQ(wert(QStringLiteral("SELECT PVKinderGeburtsdaten FROM Personal WHERE Nr = 1")).toString(),
              QStringLiteral("01.02.2010;15.11.2013;03.03.1995;30.06.2016"));

    // 1.7 % of 3000 for the employee, less 0.5 points each for the second and third child under 25.
    EXPECT_EQ(pflegeversicherung(), basis::Currency::ausDouble(36.00));
}

} // namespace
