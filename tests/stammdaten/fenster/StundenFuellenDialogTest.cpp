// The hours fill dialog: the pattern from the client's settings, a month filled from it with the fixed
// holidays and existing rows as the options say, and the pattern remembered however it closes.
#include "PersonalUntertabellenTesthilfe.h"
#include "stammdaten/StammFixture.h"

#include "plattform/steuerelemente/Eingaben.h"
#include "stammdaten/fenster/StundenFuellenDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using stammdaten::fenster::StundenAusfuellhilfe;

namespace {

class StundenFuellenTest : public stammtest::StammFixture {
protected:
    long zeilen(const char* bedingung = "1 = 1")
    {
        return anzahl(QStringLiteral("SELECT Count(*) FROM Stunden WHERE PersonalNr = 7 AND ") + QString::fromUtf8(bedingung));
    }
    void stunden(QLineEdit* feld, const QString& text)
    {
        feld->setFocus();
        feld->selectAll();
        untertest::taste(feld, Qt::Key_Delete);
        untertest::tippen(feld, text);
    }
};

TEST_F(StundenFuellenTest, VorgabeFuelltDieWerktageOhneFesteFeiertage)
{
    mitarbeiter(7);
    StundenAusfuellhilfe d(m_);
    d.DatenUebernahme(7, QStringLiteral("Muster, Max"), 2024, 5, QStringLiteral("Mai"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Ausfüllhilfe Stundendaten"));
    EXPECT_EQ(d.kopf()->text(), QStringLiteral("Personal-Nr: 7\nMuster, Max\nJahr: 2024   Monat: Mai"));
    for (int t = 1; t <= 7; ++t) {
        EXPECT_EQ(d.tag(t)->isChecked(), t <= 5);
        EXPECT_EQ(d.normalstunden(t)->text(), t <= 5 ? QStringLiteral("8,00") : QStringLiteral("0,00"));
    }
    EXPECT_FALSE(d.bemerkung()->isChecked());
    EXPECT_TRUE(d.feiertageAuslassen()->isChecked());
    EXPECT_FALSE(d.vorhandeneUeberspringen()->isChecked());
    d.show();
    d.speichernKnopf()->click();
    EXPECT_FALSE(d.isVisible());
    // May 2024 has 23 days Monday to Friday; 1 May is a Wednesday.
    EXPECT_EQ(d.geschrieben(), 22);
    EXPECT_EQ(zeilen("Normalstunden = 8 AND Überstunden IS NULL AND Bemerkung IS NULL"), 22);
    EXPECT_EQ(zeilen("Datum = #05-01-2024#"), 0);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(StundenFuellenTest, OptionenUndVorhandeneZeilen)
{
    mitarbeiter(7);
    einfuegen("Stunden", {{"PersonalNr", 7}, {"Datum", QDate(2024, 5, 2)}, {"Normalstunden", 3.0f}});
    StundenAusfuellhilfe d(m_);
    d.DatenUebernahme(7, QStringLiteral("Muster"), 2024, 5, QStringLiteral("Mai"));
    d.show();
    // Saturday with overtime only, Friday not at all, holidays filled, existing days skipped, remark.
    d.tag(6)->setChecked(true);
    stunden(d.ueberstunden(6), QStringLiteral("2,5"));
    d.tag(5)->setChecked(false);
    d.feiertageAuslassen()->setChecked(false);
    d.vorhandeneUeberspringen()->setChecked(true);
    d.bemerkung()->setChecked(true);
    d.speichernKnopf()->click();

    EXPECT_EQ(zeilen("Datum = #05-02-2024#"), 1);               // only the row that was there
    EXPECT_EQ(zeilen("Datum = #05-01-2024# AND Normalstunden = 8"), 1);
    EXPECT_EQ(zeilen("Datum = #05-03-2024#"), 0);               // a Friday
    EXPECT_EQ(zeilen("Datum = #05-04-2024# AND Normalstunden IS NULL AND Überstunden = 2.5"), 1);
    // Mondays to Thursdays (18, one of them already there) and four Saturdays.
    EXPECT_EQ(zeilen("Bemerkung = 'Ausfüllhilfe'"), 17 + 4);
}

TEST_F(StundenFuellenTest, AbbruchSchreibtNichtsMerktSichAberDasMuster)
{
    mitarbeiter(7);
    {
        StundenAusfuellhilfe d(m_);
        d.DatenUebernahme(7, QString(), 2024, 5, QStringLiteral("Mai"));
        d.show();
        d.tag(7)->setChecked(true);
        stunden(d.normalstunden(7), QStringLiteral("4"));
        d.vorhandeneUeberspringen()->setChecked(true);
        untertest::taste(d.normalstunden(7), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(zeilen(), 0);
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("StundenAusfüllhilfeTag7")), QStringLiteral("1"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("StundenAusfüllhilfeNormalstunden7")), QStringLiteral("4"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("StundenAusfüllhilfeVorhandeneDatenüberspringen")), QStringLiteral("1"));

    StundenAusfuellhilfe wieder(m_);
    EXPECT_TRUE(wieder.tag(7)->isChecked());
    EXPECT_EQ(wieder.normalstunden(7)->text(), QStringLiteral("4,00"));
    EXPECT_TRUE(wieder.vorhandeneUeberspringen()->isChecked());
}

} // namespace
