// The Jet-SQL rewrite, the Jet functions and SQL texts as the program uses them.
#include "DaoFixture.h"

#include <QRandomGenerator>

using namespace dao;

TEST(JetSql, UmschreibungLaesstLiteraleUndNamenInRuhe)
{
    struct Fall { const char* jet; const char* sqlite; };
    // Each pair is an exact text comparison, whitespace included. The blanks left by a dropped "*"
    // or "TOP 1" are part of what is expected. Text inside quotes or brackets ('#1/2/2024#',
    // [True]) passes through untouched. TOP n turns into LIMIT n at the end of its own SELECT,
    // inside a subquery too.
    const Fall faelle[] = {
        {"DELETE * FROM Personal", "DELETE  FROM Personal"},
        {"SELECT * FROM T WHERE D = #12-31-2023#", "SELECT * FROM T WHERE D = '2023-12-31'"},
        {"SELECT * FROM T WHERE D = #1/2/2024 10:30:00#", "SELECT * FROM T WHERE D = '2024-01-02 10:30:00'"},
        {"SELECT * FROM T WHERE A = True AND B = false", "SELECT * FROM T WHERE A = -1 AND B = 0"},
        {"SELECT * FROM T WHERE N = \"ab'c\"", "SELECT * FROM T WHERE N = 'ab''c'"},
        {"SELECT '#1/2/2024#', [True], 'a + b' FROM T", "SELECT '#1/2/2024#', [True], 'a + b' FROM T"},
        {"SELECT TOP 1 Nr FROM T ORDER BY Nr DESC", "SELECT   Nr FROM T ORDER BY Nr DESC LIMIT 1"},
        {"SELECT * FROM T WHERE X IN (SELECT TOP 2 Y FROM U ORDER BY Y)", "SELECT * FROM T WHERE X IN (SELECT   Y FROM U ORDER BY Y LIMIT 2)"},
        {"SELECT a & b FROM T", "SELECT jet_verkette(a, b) COLLATE JET FROM T"},
        {"SELECT [Adresse 1] + chr$(13) + Ort FROM T", "SELECT jet_plus(jet_plus([Adresse 1], jet_chr(13) COLLATE JET), Ort) FROM T"},
        {"SELECT a - b + c, -x + 1 FROM T", "SELECT jet_plus(a - b, c), jet_plus(-x, 1) FROM T"},
        {"SELECT x Mod 7 FROM T", "SELECT x % 7 FROM T"},
        {"SELECT UCase$(Name), Left([F],1) FROM T", "SELECT jet_ucase(Name) COLLATE JET, jet_left([F],1) COLLATE JET FROM T"},
        {"SELECT * FROM T LEFT JOIN U ON T.a = U.a", "SELECT * FROM T LEFT JOIN U ON T.a = U.a"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(JetSqlUmschreiben(QString::fromUtf8(f.jet)).sql, QString::fromUtf8(f.sqlite)) << f.jet;

    // An INSERT into another file comes back in parts: the quoted path, spaces kept, the target
    // table, and whether the source is SELECT *.
    const JetUmschreibung in = JetSqlUmschreiben(QStringLiteral("INSERT INTO Personal IN '/tmp/DUDE 012.MDB' SELECT * FROM Personal"));
    EXPECT_EQ(in.inDatei, QStringLiteral("/tmp/DUDE 012.MDB"));
    EXPECT_EQ(in.inTabelle, QStringLiteral("Personal"));
    EXPECT_TRUE(in.inSelectStern);
}

TEST(JetSql, LikeUndVergleichWieJet)
{
    struct Fall { const char* muster; const char* text; bool passt; };
    // "*" matches any run, even an empty one, "?" exactly one character and "#" one digit.
    // Brackets take ranges with "!" for negation and make "*" literal. "%" and "_" are ordinary
    // characters here. Case does not count: "[a-c]*" matches "Cäsar".
    const Fall faelle[] = {
        {"ab*", "Abend", true},      {"ab*", "xab", false},     {"*er", "Müller", true},     {"M?ller", "müller", true},
        {"M?ller", "Muller", true},  {"#7", "07", true},         {"#7", "a7", false},         {"[a-c]*", "Cäsar", true},
        {"[!a-c]*", "Cäsar", false}, {"[!a-c]*", "Dora", true}, {"100%", "100%", true},      {"a_b", "axb", false},
        {"*", "", true},             {"?", "", false},          {"[*]x", "*x", true},        {"*a*b*c*", "xxaxxbxxc", true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(JetLike(QString::fromUtf8(f.muster), QString::fromUtf8(f.text)), f.passt) << f.muster << " " << f.text;
    // A result of 0 means equal. Case, umlaut against base letter (Müller and Muller) and ß
    // against ss are all treated as equal; a negative result means the first text sorts first.
    EXPECT_EQ(JetVergleich(QStringLiteral("MÜLLER"), QStringLiteral("müller")), 0);
    EXPECT_EQ(JetVergleich(QStringLiteral("Müller"), QStringLiteral("Muller")), 0);
    EXPECT_LT(JetVergleich(QStringLiteral("Müller"), QStringLiteral("Mz")), 0);
    EXPECT_EQ(JetVergleich(QStringLiteral("Strasse"), QStringLiteral("Straße")), 0);
}

TEST(JetSql, ZufaelligeUndVerstuemmelteTexteBringenDieUmschreibungNichtZuFall)
{
    const QStringList saat = {
        QStringLiteral("SELECT TOP 1 [Brutto Gesamt] + 1 & 'x' FROM Lohnjournal WHERE Datum = #12-31-2023# AND Aktiv = True"),
        QStringLiteral("INSERT INTO Personal IN 'a.mdb' SELECT * FROM Personal WHERE Nr IN (SELECT TOP 2 Nr FROM X)"),
        QStringLiteral("DELETE * FROM T WHERE Left$([F],1) = \"c\" OR N LIKE '[!a-c]*' + Format(x, '+00;-00')"),
    };
    const QString zeichen = QStringLiteral("SELECT *#[]()'\"&+-,.;?$ abcTOP0123456789\n\tFROMINTO");
    // The fixed seed makes every run produce the same 3000 texts.
    QRandomGenerator zufall(4711);
    Workspace ws;
    testhilfe::laufOrdner();
    for (int runde = 0; runde < 3000; ++runde) {
        QString s;
        // Odd rounds build up to 79 random characters from zeichen. Even rounds damage a seed text
        // with one to five cuts: delete 1 to 4 characters, insert one, or cut off the tail.
        if (runde % 2) {
            const int n = zufall.bounded(80);
            for (int i = 0; i < n; ++i) s += zeichen[zufall.bounded(zeichen.size())];
        } else {
            s = saat[zufall.bounded(saat.size())];
            const int schnitte = 1 + zufall.bounded(5);
            // The loop stops on an empty text, because bounded(s.size()) needs a size above zero
            // and a cut at position 0 leaves nothing.
            for (int k = 0; k < schnitte && !s.isEmpty(); ++k) {
                const int p = zufall.bounded(s.size());
                switch (zufall.bounded(3)) {
                case 0: s.remove(p, 1 + zufall.bounded(4)); break;
                case 1: s.insert(p, zeichen[zufall.bounded(zeichen.size())]); break;
                default: s = s.left(p); break;
                }
            }
        }
        const JetUmschreibung u = JetSqlUmschreiben(s);
        (void)JetKriterium(s);
        // The output must stay bounded: an 80-character input has to give fewer than 1800
        // characters.
        EXPECT_TRUE(u.sql.size() < s.size() * 20 + 200);
    }
}

// SQL texts of the program run as they are, with the rows they must give.
TEST_F(DaoTest, SqlTexteLaufenUnveraendert)
{
    // Employee 1 gets journal months 1 to 3 and employee 2 month 1, so there are four journal
    // rows. Cäsar's Brutto of 0.0001 tests the fourth decimal place.
    stammdatenAnlegen();
    mitarbeiter(1, QStringLiteral("Anton"), true, "1000.10", QDate(2019, 3, 15));
    mitarbeiter(2, QStringLiteral("berta"), false, "2000.20", QDate(2022, 12, 1));
    mitarbeiter(3, QStringLiteral("Cäsar"), true, "0.0001", QDate(2024, 1, 31));
    for (int m = 1; m <= 3; ++m) journal(1, 2024, m, "1000.10", "700.07");
    journal(2, 2024, 1, "2000.20", "1300.13");
    // The table has no key; its four values 5, -1, 0 and Null feed the four sections of the Format
    // case.
    TableDef k = db_.CreateTableDef(QStringLiteral("Konfession"));
    k.Fields().Append(k.CreateField(QStringLiteral("KonfessionskürzelAN"), dbInteger));
    db_.TableDefs().Append(k);
    db_.Execute(QStringLiteral("INSERT INTO Konfession VALUES (5)"));
    db_.Execute(QStringLiteral("INSERT INTO Konfession VALUES (-1)"));
    db_.Execute(QStringLiteral("INSERT INTO Konfession VALUES (0)"));
    db_.Execute(QStringLiteral("INSERT INTO Konfession VALUES (Null)"));

    struct Fall { const char* sql; QStringList zeilen; };
    // Text compares ignore case: the sort gives Anton, berta, Cäsar, and 'ANTON' finds Nr 1.
    // Dateserial carries overflow: month 13, day 0 is 2024-12-31, and month 0 is December of the
    // year before. "&" treats Null as empty ("berta 2 "), while "+" with a Null gives Null. "Nr =
    // Null" matches no row.
    const Fall faelle[] = {
        {"SELECT Nr FROM Personal WHERE Aktiv = TRUE ORDER BY Nr", {"1", "3"}},
        {"SELECT Nr FROM Personal WHERE Aktiv AND Nr > 1", {"3"}},
        {"SELECT Nr FROM Personal WHERE NOT(Aktiv) ", {"2"}},
        {"SELECT Suchname FROM Personal ORDER BY Suchname", {"Anton", "berta", "Cäsar"}},
        {"SELECT Nr FROM Personal WHERE Suchname = 'ANTON'", {"1"}},
        {"SELECT Nr FROM Personal WHERE LEFT([Suchname],1) = 'c'", {"3"}},
        {"SELECT Nr FROM Personal WHERE Suchname LIKE 'B*'", {"2"}},
        {"SELECT Nr FROM Personal WHERE Eintritt BETWEEN #01-01-2020# AND #12-31-2023#", {"2"}},
        {"SELECT Nr FROM Personal WHERE Eintritt >= Dateserial(2024, 1, 1)", {"3"}},
        {"SELECT Dateserial(2024, 13, 0), Dateserial(2024, 3, 0), Dateserial(2023, 1 + 1, 0), DateSerial(2024, 0, 1)",
         {"2024-12-31|2024-02-29|2023-01-31|2023-12-01"}},
        {"SELECT Year(Eintritt), Month(Eintritt), Day(Eintritt) FROM Personal WHERE Nr = 1", {"2019|3|15"}},
        {"SELECT Nr FROM Personal WHERE Datevalue(Eintritt) = #3/15/2019#", {"1"}},
        {"SELECT Sum([Brutto Gesamt]), Sum(Netto) FROM Lohnjournal", {"5000.5|3400.34"}},
        {"SELECT Sum(Brutto) FROM Personal", {"3000.3001"}},
        {"SELECT Count(*) FROM Lohnjournal WHERE PersonalNr IN (1, 2) AND Jahr = 2024", {"4"}},
        {"SELECT DISTINCT PersonalNr FROM Lohnjournal ORDER BY PersonalNr", {"1", "2"}},
        {"SELECT TOP 1 Nr FROM Personal ORDER BY Brutto DESC", {"2"}},
        {"SELECT Max(Monat) FROM Lohnjournal WHERE PersonalNr = 1 AND Monat < (SELECT MAX(Monat) FROM Lohnjournal)", {"2"}},
        {"SELECT IIf(IsNull(Bemerkung), 'leer', Bemerkung) FROM Personal WHERE Nr = 1", {"leer"}},
        {"SELECT Nz(Bemerkung, 'n'), Nz(Bemerkung) FROM Personal WHERE Nr = 1", {"n|0"}},
        {"SELECT Suchname & ' ' & Nr & ' ' & Bemerkung FROM Personal WHERE Nr = 2", {"berta 2 "}},
        {"SELECT Suchname + ' ' + Bemerkung, Suchname + '!' FROM Personal WHERE Nr = 2", {"<Null>|berta!"}},
        {"SELECT Format(KonfessionskürzelAN, '+00;-00;-00;-00') FROM Konfession", {"+05", "-01", "-00", "-00"}},
        {"SELECT UCase$(Suchname), Chr$(65), Len(Suchname), Mid(Suchname, 2, 3), Right(Suchname, 2), Trim('  a  ') FROM Personal WHERE Nr = 3",
         {"CÄSAR|A|5|äsa|ar|a"}},
        {"SELECT Val(' 12.5xy'), CInt(2.5), CInt(3.5), CLng(-2.5), CCur(1.23456), Int(-1.5), Abs(-3), CDbl('1,5')",
         {"12.5|2|4|-2|1.2346|-2|3|1.5"}},
        {"SELECT Nr FROM Personal WHERE Nr = Null", {}},
        {"SELECT Lohnjournal.PersonalNr, Personal.Suchname FROM Lohnjournal INNER JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE Lohnjournal.Monat = 1 ORDER BY Personal.Nr",
         {"1|Anton", "2|berta"}},
    };
    // Worked sums for the cases: 3 × 1000.10 + 2000.20 = 5000.5, and 3 × 700.07 + 1300.13 =
    // 3400.34. CInt rounds halves to even (2.5 to 2, 3.5 to 4), Int(-1.5) rounds down to -2, CCur
    // keeps four places (1.2346), and CDbl reads '1,5' as 1.5. Nz without a default gives 0.
    for (const Fall& f : faelle) {
        EXPECT_EQ(zeilen(QString::fromUtf8(f.sql)), f.zeilen) << f.sql;
    }

    // Action statements.
    EXPECT_EQ(db_.Execute(QStringLiteral("UPDATE Lohnjournal SET Bemerkung = \"Jan\" WHERE Monat = 1")), 2);
    // The UPDATE hit the two month-1 rows. This DELETE removes the one month-3 row, leaving 4 - 1
    // = 3.
    db_.Execute(QStringLiteral("DELETE * FROM Lohnjournal WHERE Monat = 3"), dbFailOnError);
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Count(*) FROM Lohnjournal")), QStringList{QStringLiteral("3")});

    // Currency sums are exact: 10 * 0.1 + 3 * 0.0001 is 1.0003, not 1.0002999...
    for (int i = 0; i < 10; ++i) db_.Execute(QStringLiteral("UPDATE Personal SET Brutto = Brutto + 0.1 WHERE Nr = 3"));
    // Nr 3 started at 0.0001, and ten steps of 0.1 must give exactly 1.0001.
    EXPECT_EQ(zeilen(QStringLiteral("SELECT Brutto FROM Personal WHERE Nr = 3")), QStringList{QStringLiteral("1.0001")});

    // Malformed SQL yields a number and a text.
    for (const char* kaputt : {"SELEKT * FROM Personal", "SELECT * FROM Gibtsnicht", "SELECT Gibtsnicht FROM Personal",
                               "SELECT * FROM Personal WHERE (", "", "DELETE * FROM"}) {
        // Each bad text, the empty one included, must throw a Fehler with a positive number and a
        // description. The first entry of Errors() must carry the same number, and a text that
        // opens without throwing fails the test.
        try {
            db_.OpenRecordset(QString::fromUtf8(kaputt));
            ADD_FAILURE() << kaputt;
        } catch (const basis::Fehler& e) {
            EXPECT_GT(e.nummer(), 0) << kaputt;
            EXPECT_FALSE(e.beschreibung().isEmpty()) << kaputt;
            EXPECT_EQ(Errors().value(0).Number, e.nummer());
        }
    }
}

TEST_F(DaoTest, InsertInFremdeDateiPasstSpaltenNachNamen)
{
    // No relation is made here; the test only needs the two tables.
    stammdatenAnlegen(false);
    mitarbeiter(1, QStringLiteral("A"), true, "1.5");
    mitarbeiter(2, QStringLiteral("B"), false, "2.5");
    const QString ziel = QDir(ordner()).filePath(QStringLiteral("DUDE 012.MDB"));
    {
        Database z = ws_.CreateDatabase(ziel);
        // Another field order and a field the source lacks.
        z.Execute(QStringLiteral("CREATE TABLE Personal (Extra TEXT(5) COLLATE JET, Brutto CURRENCY, Suchname TEXT(20) COLLATE JET, Nr INTEGER)"));
        // The target is closed before the INSERT reaches it through its path.
        z.Close();
    }
    // SELECT * matches the columns by name, so both source rows arrive and Extra, which has no
    // source column, stays Null.
    EXPECT_EQ(db_.Execute(QStringLiteral("INSERT INTO Personal IN '") + ziel + QStringLiteral("' SELECT * FROM Personal"), dbFailOnError), 2);
    Database z = ws_.OpenDatabase(ziel);
    // No MoveFirst is needed; the checks read the first row, Nr 1, where Brutto "1.5" equals 150
    // cents.
    Recordset rs = z.OpenRecordset(QStringLiteral("SELECT Nr, Suchname, Brutto, Extra FROM Personal ORDER BY Nr"));
    EXPECT_EQ(rs["Suchname"].alsText(), QStringLiteral("A"));
    EXPECT_EQ(rs["Brutto"].alsCurrency(), basis::Currency::ausCent(150));
    EXPECT_TRUE(rs["Extra"].istNull());
    z.Close();
    // A target path that does not exist must raise DateiNichtGefunden rather than create a file.
    EXPECT_EQ(fehlerNummer([&] { db_.Execute(QStringLiteral("INSERT INTO Personal IN '/gibt/es/nicht.mdb' SELECT * FROM Personal")); }),
              fehler::DateiNichtGefunden);
}
