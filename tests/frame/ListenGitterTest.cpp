// The list grid's machinery without a window: columns from a definition, widths, key columns,
// sorting by a column and the letter search.
#include "ListenFixture.h"
#include "frame/ListenQuelle.h"
#include "frame/Listenspalten.h"

namespace {

using frame::SpaltenEinstellung;
using A = SpaltenEinstellung::Ausrichtung;

TEST(ListenSpalten, NamenUndSchluesselspalten)
{
    EXPECT_EQ(frame::SpaltennameKlammern(QStringLiteral("Brutto Gesamt")), QStringLiteral("[Brutto Gesamt]"));
    EXPECT_EQ(frame::SpaltennameKlammern(QStringLiteral("Nr")), QStringLiteral("Nr"));
    EXPECT_EQ(frame::SpaltennameKlammern(QString()), QString());
    EXPECT_EQ(frame::SpaltennameKlammern(QStringLiteral("Krankenkassen-Nr")), QStringLiteral("Krankenkassen-Nr"));

    struct Fall {
        const char* spalten;
        int nr;
        const char* ergebnis;
    } faelle[] = {
        {"Name, Vorname", 1, "Name, Vorname, Nr"},
        {"Name", 3, "Name, Nr, Suchname"},
        {"Name", 6, "Name"},
        {"", 2, "Nr"},
        {"PersonalNr, Name", 1, "PersonalNr, Name"},
        {"", 7, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(frame::SchluesselSpalten(QString::fromUtf8(f.spalten), f.nr), QString::fromUtf8(f.ergebnis)) << f.spalten << f.nr;

    EXPECT_EQ(frame::SpaltenbreitenText({{1000.4, true}, {1500.5, true}, {800, false}, {900, true}}), QStringLiteral("1000;1500;900"));
    EXPECT_EQ(frame::SpaltenbreitenText({{1000.4, true}, {1500.5, true}, {800, true}, {900, false}}), QStringLiteral("1000;1500;800;"));
    EXPECT_EQ(frame::SpaltenbreitenText({{100, false}}), QString());
}

class ListenGitter : public listentest::MitListe {};

TEST_F(ListenGitter, SpaltenAusDerDefinition)
{
    EXPECT_EQ(frame::SpaltenListe(1), QStringLiteral("Nr, Suchname, [Adresse 3], Geburtsdatum, Eintrittsdatum"));
    EXPECT_EQ(frame::SpaltenListe(9), QString());

    frame::ListenDefinition& d = frame::ListenDefinitionen()[2];
    d.Spaltenbreiten = {1200, 0, 3000};
    const auto s = frame::ListeSpaltenAufbauen(2, false, nullptr, &db());
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].feld, QStringLiteral("Nr"));
    EXPECT_EQ(s[0].breite, 1200);
    EXPECT_EQ(s[0].ausrichtung, A::Links);   // Long
    EXPECT_EQ(s[0].datentyp, 3);
    EXPECT_EQ(s[1].breite, 0);
    EXPECT_EQ(s[2].breite, 3000);
    EXPECT_EQ(s[3].datentyp, 0);   // text
    EXPECT_EQ(s[4].feld, QStringLiteral("Sozialversicherungspflicht"));
    EXPECT_TRUE(s[4].kontrollkaestchen);
    EXPECT_EQ(s[4].datentyp, 11);

    // The list window's set of list 1, with the field types from a recordset.
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal"), dao::dbOpenDynaset, dao::dbReadOnly);
    frame::ListenDefinitionen()[1].ListenSpalten = QStringList{"Geburtsdatum", "Nr", "Gibtsnicht"};
    const auto l = frame::ListeSpaltenAufbauen(1, true, &rs, &db());
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].format, QStringLiteral("Short Date"));
    EXPECT_EQ(l[0].ausrichtung, A::Unveraendert);
    EXPECT_EQ(l[0].datentyp, 7);
    EXPECT_EQ(l[2].feld, QStringLiteral("Gibtsnicht"));   // still a column, without formats
    EXPECT_EQ(l[2].datentyp, 0);
    EXPECT_EQ(l[1].breite, 0);

    // The field list of a sort selector leaves out memo fields.
    const QStringList namen = frame::FeldnamenFuellen(rs);
    EXPECT_TRUE(namen.contains(QStringLiteral("Suchname")));
    const dao::Fields f = rs.Fields();
    for (int i = 0; i < f.Count(); ++i) {
        if (f[i].Type() == dao::Typ::Memo) {
            EXPECT_FALSE(namen.contains(f[i].Name()));
        }
    }

    // A drop-down's columns: the second is hidden, so the third takes the second width.
    std::vector<SpaltenEinstellung> dd(3);
    dd[0].datentyp = 6;
    dd[1].sichtbar = false;
    dd[2].datentyp = 7;
    frame::ListeGridGestalten(dd, 2);
    EXPECT_EQ(dd[0].breite, 1200);
    EXPECT_EQ(dd[0].format, QStringLiteral("Standard"));
    EXPECT_EQ(dd[0].ausrichtung, A::Rechts);
    EXPECT_EQ(dd[1].breite, 0);
    EXPECT_EQ(dd[2].breite, 0);   // the definition's second width is 0
    EXPECT_EQ(dd[2].ausrichtung, A::Links);

    frame::SpaltenbreitenMerken({1000.5, 1001.5, 12}, 2, false);
    EXPECT_EQ(d.Spaltenbreiten, (std::vector<std::int16_t>{1000, 1002, 12}));
    EXPECT_EQ(d.Spalten.size(), 5);
}

TEST_F(ListenGitter, SortierteQuelle)
{
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal"), dao::dbOpenDynaset, dao::dbReadOnly);
    const QString fest = QStringLiteral("Personal.Zahlungsart ASC, Lohnjournal.PersonalNr ASC");
    struct Fall {
        const char* quelle;
        const char* feld;
        const char* folge;
        QString ausdruck;
        const char* ergebnis;
    } faelle[] = {
        {"SELECT * FROM Personal", "Suchname", " ASC", {}, "SELECT * FROM Personal ORDER BY Personal.[Suchname] ASC"},
        {"SELECT * FROM Personal order by Nr;", "Adresse 3", " DESC", {}, "SELECT * FROM Personal  ORDER BY Personal.[Adresse 3] DESC"},
        {"SELECT * FROM Personal WHERE Suchname = 'order by' ORDER BY Nr", "Nr", " ASC", {},
         "SELECT * FROM Personal WHERE Suchname = 'order by'  ORDER BY Personal.[Nr] ASC"},
        {"SELECT * FROM Lohnjournal WHERE x = 1 ORDER BY a", "", " DESC", fest,
         "SELECT * FROM Lohnjournal WHERE x = 1  ORDER BY Personal.Zahlungsart DESC, Lohnjournal.PersonalNr DESC"},
        {"SELECT * FROM Lohnjournal ORDER BY a", "", " ASC", QStringLiteral("A DESC, B desc"), "SELECT * FROM Lohnjournal  ORDER BY A ASC, B ASC"},
        // A direction that is neither ASC nor DESC never reaches the text.
        {"SELECT * FROM Personal", "Nr", "; DROP TABLE Personal", {}, "SELECT * FROM Personal ORDER BY Personal.[Nr] ASC"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(frame::SortierteQuelle(QString::fromUtf8(f.quelle), &rs, QString::fromUtf8(f.feld), QString::fromUtf8(f.folge), f.ausdruck),
                  QString::fromUtf8(f.ergebnis))
            << f.quelle;
    // Only a field of the recordset can be a sort column.
    EXPECT_THROW(frame::SortierteQuelle(QStringLiteral("SELECT * FROM Personal"), &rs, QStringLiteral("Nr]; DROP TABLE Personal; --"),
                                        QStringLiteral(" ASC"), {}),
                 basis::Fehler);
}

TEST_F(ListenGitter, SortierenNachSpalteInBeideRichtungen)
{
    frame::ListenAbfrage dc(&db(), QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True ORDER BY Personal.[Nr] ASC"));
    dc.Refresh();
    QString buchstaben = QStringLiteral("M");
    frame::ListeSortieren(dc, 1, buchstaben, QStringLiteral("Suchname"), QStringLiteral(" ASC"), dc.RecordSource(), {});
    EXPECT_EQ(spalte(*dc.Recordset(), QStringLiteral("Suchname")),
              (QStringList{"Maier", "Meier", "Mülheim", "Müller", "O'Neil", "Schmidt"}));
    EXPECT_TRUE(buchstaben.isEmpty());
    EXPECT_EQ(frame::ListenDefinitionen()[1].Sortierfeld, QStringLiteral("Suchname"));

    frame::ListeSortieren(dc, 1, buchstaben, QStringLiteral("Suchname"), QStringLiteral(" DESC"), dc.RecordSource(), {});
    EXPECT_EQ(spalte(*dc.Recordset(), QStringLiteral("Suchname")), (QStringList{"Schmidt", "O'Neil", "Müller", "Mülheim", "Meier", "Maier"}));
    EXPECT_EQ(frame::ListenDefinitionen()[1].Sortierfolge, QStringLiteral(" DESC"));
    EXPECT_TRUE(dc.RecordSource().contains(QStringLiteral("WHERE Aktiv = True")));
    EXPECT_TRUE(dialoge_.gezeigt().empty());

    // A field the list does not have: the message, and the list goes back to the fallback.
    const QString alt = QStringLiteral("SELECT * FROM Personal ORDER BY Personal.[Nr] ASC");
    buchstaben = QStringLiteral("x");
    dialoge_.antworte(dialoge::vbOK);
    frame::ListeSortieren(dc, 1, buchstaben, QStringLiteral("Gibtsnicht"), QStringLiteral(" ASC"), alt, {});
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler bei der Datenermittlung!\rNr: 3265\rBeschreibung: ")));
    EXPECT_EQ(dc.RecordSource(), alt);
    EXPECT_EQ(dc.Recordset()->RecordCount(), 8);
    EXPECT_TRUE(buchstaben.isEmpty());
    EXPECT_EQ(frame::ListenDefinitionen()[1].Sortierfeld, QStringLiteral("Suchname"));
}

TEST_F(ListenGitter, Buchstabensuche)
{
    dao::Recordset rs = db().OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal ORDER BY Suchname"));
    rs.MoveFirst();
    QString b;
    auto name = [&] { return rs["Suchname"].alsText(); };
    const QString s = QStringLiteral("Suchname");

    // The same key again runs through the names beginning with it and starts over; any case.
    QStringList gefunden;
    for (int i = 0; i < 6; ++i) {
        frame::Buchstabensuche(QLatin1Char('m'), b, rs, s, false);
        gefunden << name();
    }
    EXPECT_EQ(gefunden, (QStringList{"Maier", "Mayer", "Meier", "Mülheim", "Müller", "Maier"}));
    EXPECT_EQ(b, QStringLiteral("m"));
    // No name begins with Q: the row stays, the buffer empties.
    frame::Buchstabensuche(QLatin1Char('Q'), b, rs, s, false);
    EXPECT_EQ(name(), QStringLiteral("Maier"));
    EXPECT_TRUE(b.isEmpty());
    // What is typed is matched literally: an apostrophe, a LIKE wildcard.
    frame::Buchstabensuche(QLatin1Char('*'), b, rs, s, false);
    EXPECT_EQ(name(), QStringLiteral("Maier"));
    frame::Buchstabensuche(QLatin1Char('5'), b, rs, s, false);
    EXPECT_EQ(name(), QStringLiteral("50*Rabatt"));

    // The extended search: the prefix grows; a key without a match keeps the row and starts anew.
    b.clear();
    for (QChar c : QStringLiteral("Mül")) frame::Buchstabensuche(c, b, rs, s, true);
    EXPECT_EQ(name(), QStringLiteral("Mülheim"));
    EXPECT_EQ(b, QStringLiteral("Mül"));
    frame::Buchstabensuche(QLatin1Char('x'), b, rs, s, true);
    EXPECT_EQ(name(), QStringLiteral("Mülheim"));
    EXPECT_TRUE(b.isEmpty());
    for (QChar c : QStringLiteral("O'")) frame::Buchstabensuche(c, b, rs, s, true);
    EXPECT_EQ(name(), QStringLiteral("O'Neil"));
    b.clear();
    for (QChar c : QStringLiteral("50*")) frame::Buchstabensuche(c, b, rs, s, true);
    EXPECT_EQ(name(), QStringLiteral("50*Rabatt"));
    b.clear();
    frame::Buchstabensuche(QLatin1Char('*'), b, rs, s, true);   // no name begins with "*"
    EXPECT_EQ(name(), QStringLiteral("50*Rabatt"));
    EXPECT_TRUE(b.isEmpty());

    // A column that is no field of the list finds nothing and changes nothing.
    frame::Buchstabensuche(QLatin1Char('M'), b, rs, QStringLiteral("Suchname] LIKE '*' OR [Nr"), false);
    EXPECT_EQ(name(), QStringLiteral("50*Rabatt"));

    // A list in another order than the column: the rows are found in the list's order all the same.
    dao::Recordset nachNr = db().OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal ORDER BY Nr"));
    nachNr.MoveFirst();
    b.clear();
    gefunden.clear();
    for (int i = 0; i < 6; ++i) {
        frame::Buchstabensuche(QLatin1Char('m'), b, nachNr, s, false);
        gefunden << nachNr["Suchname"].alsText();
    }
    EXPECT_EQ(gefunden, (QStringList{"Meier", "Müller", "Mayer", "Mülheim", "Maier", "Meier"}));
    b.clear();
    for (QChar c : QStringLiteral("o'n")) frame::Buchstabensuche(c, b, nachNr, s, true);
    EXPECT_EQ(nachNr["Suchname"].alsText(), QStringLiteral("O'Neil"));
    frame::Buchstabensuche(QLatin1Char('*'), b, nachNr, s, true);
    EXPECT_EQ(nachNr["Suchname"].alsText(), QStringLiteral("O'Neil"));
    EXPECT_TRUE(b.isEmpty());
    // Descending by the column.
    dao::Recordset ab = db().OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal ORDER BY Personal.[Suchname] DESC"));
    ab.MoveFirst();
    b.clear();
    gefunden.clear();
    for (int i = 0; i < 6; ++i) {
        frame::Buchstabensuche(QLatin1Char('M'), b, ab, s, false);
        gefunden << ab["Suchname"].alsText();
    }
    EXPECT_EQ(gefunden, (QStringList{"Müller", "Mülheim", "Meier", "Mayer", "Maier", "Müller"}));

    // An empty list: nothing happens.
    dao::Recordset leer = db().OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal WHERE Nr < 0"));
    frame::Buchstabensuche(QLatin1Char('M'), b, leer, s, false);
    EXPECT_EQ(leer.RecordCount(), 0);
}

} // namespace
