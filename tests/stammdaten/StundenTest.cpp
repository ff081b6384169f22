// The hours fill: a weekly pattern becomes the rows of a month, the fixed holidays and existing rows
// as the options say, and the pattern kept in the client's settings.
#include "StammFixture.h"

#include "stammdaten/Stunden.h"

using namespace stammtest;
using namespace stammdaten;

namespace {

class StundenTest : public StammFixture {
protected:
    QList<QDate> tage(long nr)
    {
        QList<QDate> l;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Datum FROM Stunden WHERE PersonalNr = ? ORDER BY Datum"),
                                               {qlonglong(nr)}, dao::dbOpenSnapshot, dao::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            l << rs["Datum"].alsDatum();
        return l;
    }
};

TEST_F(StundenTest, VorgabeFuelltDieWerktageDesMonats)
{
    mitarbeiter(3);
    const StundenMuster vorgabe = StundenMusterLaden(m_);
    EXPECT_EQ(vorgabe, StundenMuster{});
    // February 2024 has 29 days, 21 of them Monday to Friday.
    EXPECT_EQ(StundenAusfuellen(m_, 3, 2024, 2, vorgabe), 21);
    const QList<QDate> t = tage(3);
    ASSERT_EQ(t.size(), 21);
    EXPECT_EQ(t.front(), QDate(2024, 2, 1));
    EXPECT_EQ(t.back(), QDate(2024, 2, 29));
    EXPECT_EQ(wert(QStringLiteral("SELECT Count(*) FROM Stunden WHERE Normalstunden = 8 AND Überstunden IS NULL AND Bemerkung IS NULL")).toInt(),
              21);
    // A 30-day month gets no 31st.
    mitarbeiter(4);
    StundenMuster alle = vorgabe;
    alle.tag.fill(true);
    alle.normalstunden.fill(4);
    EXPECT_EQ(StundenAusfuellen(m_, 4, 2024, 9, alle), 30);
    EXPECT_EQ(tage(4).back(), QDate(2024, 9, 30));
}

TEST_F(StundenTest, FesteFeiertageUndStundenohneWert)
{
    mitarbeiter(3);
    mitarbeiter(4);
    StundenMuster s;
    s.tag.fill(true);
    s.normalstunden.fill(0);
    s.ueberstunden = {0, 0, 2, 0, 0, 0, 0};   // only Wednesdays have hours
    s.bemerkung = true;
    // May 2024: the 1st is a Wednesday and a holiday; the other Wednesdays are 8, 15, 22 and 29.
    EXPECT_EQ(StundenAusfuellen(m_, 3, 2024, 5, s), 4);
    EXPECT_EQ(tage(3).front(), QDate(2024, 5, 8));
    EXPECT_EQ(wert(QStringLiteral("SELECT Count(*) FROM Stunden WHERE Normalstunden IS NULL AND Überstunden = 2 AND Bemerkung = "
                                  "'Ausfüllhilfe'"))
                  .toInt(),
              4);
    // Without the option the holiday is filled like any other day.
    s.feiertageAuslassen = false;
    EXPECT_EQ(StundenAusfuellen(m_, 4, 2024, 5, s), 5);
    EXPECT_EQ(tage(4).front(), QDate(2024, 5, 1));

    EXPECT_FALSE(IstKeinFeiertag(QDate(2024, 10, 3), 2024));
    EXPECT_FALSE(IstKeinFeiertag(QDate(2024, 12, 26), 2024));
    EXPECT_TRUE(IstKeinFeiertag(QDate(2024, 4, 1), 2024));   // Easter Monday is no fixed holiday
    EXPECT_TRUE(IstKeinFeiertag(QDate(2024, 12, 24), 2024));
}

TEST_F(StundenTest, VorhandeneZeilenBleibenUndWerdenUebersprungen)
{
    mitarbeiter(3);
    einfuegen("Stunden", {{"PersonalNr", 3}, {"Datum", QDate(2024, 2, 5)}, {"Normalstunden", 3.5f}, {"Bemerkung", QStringLiteral("krank")}});
    StundenMuster s;
    s.vorhandeneUeberspringen = true;
    EXPECT_EQ(StundenAusfuellen(m_, 3, 2024, 2, s), 20);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden WHERE Datum = ?"), {QDate(2024, 2, 5)}), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Bemerkung FROM Stunden WHERE Datum = ?"), {QDate(2024, 2, 5)}).toString(), QStringLiteral("krank"));
    // Without the option a second fill adds a second row for every day.
    s.vorhandeneUeberspringen = false;
    EXPECT_EQ(StundenAusfuellen(m_, 3, 2024, 2, s), 21);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden WHERE PersonalNr = 3")), 42);
}

TEST_F(StundenTest, EinFehlerSchreibtKeineZeile)
{
    // Employee 99 does not exist: the relation refuses his rows, and none of the month stays.
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_EQ(StundenAusfuellen(m_, 99, 2024, 2, StundenMuster{}), -1);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Stundendaten!\rNr: ")));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden")), 0);
}

TEST_F(StundenTest, MusterBleibtImMandanten)
{
    StundenMuster s;
    s.tag = {true, false, true, false, true, true, false};
    s.normalstunden = {7.5f, 0, 8, 0, 6, 4, 0};
    s.ueberstunden = {0, 0, 1.25f, 0, 0, 0, 0};
    s.bemerkung = true;
    s.feiertageAuslassen = false;
    s.vorhandeneUeberspringen = true;
    StundenMusterSpeichern(m_, s);
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("StundenAusfüllhilfeNormalstunden1")), QStringLiteral("7,5"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("StundenAusfüllhilfeTag2")), QStringLiteral("0"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("StundenAusfüllhilfeVorhandeneDatenüberspringen")), QStringLiteral("1"));
    EXPECT_EQ(StundenMusterLaden(m_), s);
    EXPECT_EQ(StundenKopfText(7, QStringLiteral("Muster"), 2024, QStringLiteral("Mai")),
              QStringLiteral("Personal-Nr: 7\rMuster\rJahr: 2024   Monat: Mai"));
}

} // namespace
