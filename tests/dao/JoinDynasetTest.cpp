// Dynasets over joins: every row keeps its own values, also where the first table's row repeats.
#include "DaoFixture.h"

using namespace dao;

namespace {

// The current row as its values joined by '|' (Null as "").
QString zeile(const Recordset& rs)
{
    QStringList z;
    for (int i = 0; i < rs.Fields().Count(); ++i) z << rs[i].alsText();
    return z.join(QLatin1Char('|'));
}

class JoinDynasetTest : public DaoTest {
protected:
    // Two funds with rates (AOK two years, BKK one), one without; both tables have a "Bemerkung".
    void kassenAnlegen()
    {
        TableDef k = db_.CreateTableDef(QStringLiteral("Krankenkassen"));
        k.Fields().Append(feld(k, QStringLiteral("Nr"), dbLong));
        k.Fields().Append(feld(k, QStringLiteral("Name"), dbText, 30));
        k.Fields().Append(feld(k, QStringLiteral("Bemerkung"), dbText, 20));
        primaerschluessel(k, {QStringLiteral("Nr")});
        db_.TableDefs().Append(k);
        TableDef s = db_.CreateTableDef(QStringLiteral("KKBeitragssätze"));
        s.Fields().Append(feld(s, QStringLiteral("Nr"), dbLong));
        s.Fields().Append(feld(s, QStringLiteral("Jahr"), dbInteger));
        s.Fields().Append(feld(s, QStringLiteral("Satz"), dbDouble));
        s.Fields().Append(feld(s, QStringLiteral("Bemerkung"), dbText, 20));
        primaerschluessel(s, {QStringLiteral("Nr"), QStringLiteral("Jahr")});
        db_.TableDefs().Append(s);
        db_.Execute(QStringLiteral("INSERT INTO Krankenkassen (Nr, Name, Bemerkung) VALUES (1, 'AOK', 'k1')"));
        db_.Execute(QStringLiteral("INSERT INTO Krankenkassen (Nr, Name, Bemerkung) VALUES (2, 'BKK', 'k2')"));
        db_.Execute(QStringLiteral("INSERT INTO Krankenkassen (Nr, Name, Bemerkung) VALUES (3, 'IKK', 'k3')"));
        db_.Execute(QStringLiteral("INSERT INTO KKBeitragssätze (Nr, Jahr, Satz, Bemerkung) VALUES (1, 2023, 15.5, 's23')"));
        db_.Execute(QStringLiteral("INSERT INTO KKBeitragssätze (Nr, Jahr, Satz, Bemerkung) VALUES (1, 2024, 16.2, 's24')"));
        db_.Execute(QStringLiteral("INSERT INTO KKBeitragssätze (Nr, Jahr, Satz, Bemerkung) VALUES (2, 2024, 15.9, 'b24')"));
    }
};

} // namespace

// Forward, backward, by position and by bookmark through a clone: each way shows each row's own values.
TEST_F(JoinDynasetTest, JedeZeileBehaeltIhreWerte)
{
    kassenAnlegen();
    const QString von = QStringLiteral(" FROM Krankenkassen INNER JOIN [KKBeitragssätze] ON Krankenkassen.Nr = [KKBeitragssätze].Nr ");
    struct Fall {
        const char* name;
        QString sql;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {"1:n", QStringLiteral("SELECT Krankenkassen.Nr, Name, Jahr, Satz") + von + QStringLiteral("ORDER BY Krankenkassen.Nr, Jahr"),
         {QStringLiteral("1|AOK|2023|15.5"), QStringLiteral("1|AOK|2024|16.2"), QStringLiteral("2|BKK|2024|15.9")}},
        // The fund's row comes back after another's; all columns, with Jet's "Tabelle.Feld" for the repeated names.
        {"1:n alle Spalten", QStringLiteral("SELECT *") + von + QStringLiteral("ORDER BY Jahr DESC, Krankenkassen.Nr"),
         {QStringLiteral("1|AOK|k1|1|2024|16.2|s24"), QStringLiteral("2|BKK|k2|2|2024|15.9|b24"), QStringLiteral("1|AOK|k1|1|2023|15.5|s23")}},
        {"1:n links", QStringLiteral("SELECT Krankenkassen.Nr, Name, Jahr FROM Krankenkassen LEFT JOIN [KKBeitragssätze] "
                                     "ON Krankenkassen.Nr = [KKBeitragssätze].Nr ORDER BY Krankenkassen.Nr, Jahr"),
         {QStringLiteral("1|AOK|2023"), QStringLiteral("1|AOK|2024"), QStringLiteral("2|BKK|2024"), QStringLiteral("3|IKK|")}},
        // Only the first table's columns: the rows repeat, their positions and bookmarks stay apart.
        {"1:n nur Basisspalten", QStringLiteral("SELECT Krankenkassen.Nr, Name") + von + QStringLiteral("ORDER BY Satz"),
         {QStringLiteral("1|AOK"), QStringLiteral("2|BKK"), QStringLiteral("1|AOK")}},
        {"1:1", QStringLiteral("SELECT Krankenkassen.Nr, Name, Satz") + von + QStringLiteral("WHERE Jahr = 2024 ORDER BY Name"),
         {QStringLiteral("1|AOK|16.2"), QStringLiteral("2|BKK|15.9")}},
        {"n:1", QStringLiteral("SELECT Jahr, Satz, Name FROM [KKBeitragssätze] INNER JOIN Krankenkassen "
                               "ON Krankenkassen.Nr = [KKBeitragssätze].Nr ORDER BY Satz"),
         {QStringLiteral("2023|15.5|AOK"), QStringLiteral("2024|15.9|BKK"), QStringLiteral("2024|16.2|AOK")}},
        {"Aggregat", QStringLiteral("SELECT Name, Count(*) AS Anzahl, Max(Satz) AS Hoechst") + von + QStringLiteral("GROUP BY Name ORDER BY Name"),
         {QStringLiteral("AOK|2|16.2"), QStringLiteral("BKK|1|15.9")}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Recordset rs = db_.OpenRecordset(f.sql);
        ASSERT_EQ(rs.RecordCount(), f.erwartet.size());
        QStringList vor, lesezeichenFolge;
        std::vector<Bookmark> lesezeichen;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            vor << zeile(rs);
            lesezeichen.push_back(rs.GetBookmark());
        }
        EXPECT_EQ(vor, f.erwartet);
        QStringList rueck;
        for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) rueck.prepend(zeile(rs));
        EXPECT_EQ(rueck, f.erwartet);
        // Bookmarks taken here lead a clone to the same rows, last to first.
        Recordset c = rs.Clone();
        for (int i = static_cast<int>(lesezeichen.size()) - 1; i >= 0; --i) {
            c.SetBookmark(lesezeichen[i]);
            EXPECT_EQ(c.AbsolutePosition(), i);
            EXPECT_EQ(zeile(c), f.erwartet[i]);
        }
        for (int i = 0; i < f.erwartet.size(); ++i) {
            rs.SetAbsolutePosition(i);
            EXPECT_EQ(zeile(rs), f.erwartet[i]);
        }
        rs.Requery();
        QStringList nachRequery;
        for (; !rs.Eof(); rs.MoveNext()) nachRequery << zeile(rs);
        EXPECT_EQ(nachRequery, f.erwartet);
    }
}

// The first table stays updatable through a one-to-many join; finding goes by the row, not by the fund.
TEST_F(JoinDynasetTest, EinsZuVielAendernFindenHinzufuegenLoeschen)
{
    kassenAnlegen();
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM Krankenkassen INNER JOIN KKBeitragssätze "
                                                    "ON Krankenkassen.Nr = KKBeitragssätze.Nr ORDER BY Jahr DESC, Krankenkassen.Nr"));
    ASSERT_TRUE(rs.Updatable());
    auto alle = [&] {
        QStringList z;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) z << rs["Name"].alsText() + QLatin1Char('|') + rs["Jahr"].alsText();
        return z;
    };

    struct Suche {
        const char* kriterium;
        int erster, naechster, letzter;   // positions, -1 none
    };
    const Suche suchen[] = {
        {"Jahr = 2023", 2, -1, 2},
        {"Satz > 16", 0, -1, 0},
        {"Name = 'AOK'", 0, 2, 2},
        {"Satz < 15.6 OR Satz > 16", 0, 2, 2},
        {"Jahr = 1999", -1, -1, -1},
    };
    for (const Suche& s : suchen) {
        SCOPED_TRACE(s.kriterium);
        const QString k = QString::fromUtf8(s.kriterium);
        rs.FindFirst(k);
        ASSERT_EQ(rs.NoMatch(), s.erster < 0);
        if (s.erster >= 0) {
            EXPECT_EQ(rs.AbsolutePosition(), s.erster);
            rs.FindNext(k);
            EXPECT_EQ(rs.NoMatch(), s.naechster < 0);
            if (s.naechster >= 0) {
                EXPECT_EQ(rs.AbsolutePosition(), s.naechster);
            }
        }
        rs.FindLast(k);
        EXPECT_EQ(rs.NoMatch(), s.letzter < 0);
        if (s.letzter >= 0) {
            EXPECT_EQ(rs.AbsolutePosition(), s.letzter);
        }
    }

    // An edit through the 2023 row changes the fund; both of its rows show it, each with its own year.
    rs.FindFirst(QStringLiteral("Jahr = 2023"));
    rs.Edit();
    rs["Name"] = QStringLiteral("AOK Neu");
    rs["Krankenkassen.Bemerkung"] = QStringLiteral("geändert");
    EXPECT_EQ(fehlerNummer([&] { rs["KKBeitragssätze.Bemerkung"] = QStringLiteral("x"); }), 3164);
    rs.Update();
    EXPECT_EQ(rs["Jahr"].alsLong(), 2023);
    EXPECT_EQ(rs["KKBeitragssätze.Bemerkung"].alsText(), QStringLiteral("s23"));
    EXPECT_EQ(alle(), (QStringList{QStringLiteral("AOK Neu|2024"), QStringLiteral("BKK|2024"), QStringLiteral("AOK Neu|2023")}));
    EXPECT_EQ(db_.OpenRecordset(QStringLiteral("SELECT Bemerkung FROM Krankenkassen WHERE Nr = 1"))[0].alsText(), QStringLiteral("geändert"));

    // A new fund comes at the end; it has no rates yet.
    rs.AddNew();
    rs["Krankenkassen.Nr"] = 4;
    rs["Name"] = QStringLiteral("DAK");
    rs.Update();
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_EQ(rs["Name"].alsText(), QStringLiteral("DAK"));
    EXPECT_TRUE(rs["Jahr"].istNull());

    // Deleting the BKK row deletes that fund; the other rows keep their places and values.
    rs.FindFirst(QStringLiteral("Name = 'BKK'"));
    const Bookmark aok2023 = [&] { Recordset c = rs.Clone(); c.FindFirst(QStringLiteral("Jahr = 2023")); return c.GetBookmark(); }();
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.SetBookmark(aok2023);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs["Satz"].alsText(), QStringLiteral("15.5"));
    EXPECT_EQ(alle(), (QStringList{QStringLiteral("AOK Neu|2024"), QStringLiteral("AOK Neu|2023"), QStringLiteral("DAK|")}));
}
