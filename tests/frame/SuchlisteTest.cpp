// The search list's query, its jump while typing, the choice and the remembered field; the grid
// print's stored page set-up.
#include "ListenFixture.h"
#include "frame/Suchliste.h"
#include "frame/TabellenDruck.h"
#include "plattform/registry/Registry.h"

namespace {

TEST(Suchliste, AbfrageUndKriterium)
{
    // With no caller query the statement is built from the table name and the bracketed order
    // field alone.
    EXPECT_EQ(frame::SuchlisteAbfrage(QStringLiteral("Personal"), {}, QStringLiteral("[Nr]")), QStringLiteral("SELECT * FROM Personal ORDER BY [Nr]"));
    // The caller's restriction stays, its order is replaced (two blanks before ORDER BY).
    EXPECT_EQ(frame::SuchlisteAbfrage(QStringLiteral("Personal"), QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True ORDER BY Nr"),
                                      QStringLiteral("[Suchname]")),
              QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True  ORDER BY [Suchname]"));
    // The field is bracketed, each double quote is doubled and an asterisk is wrapped as [*] so it
    // matches literally; the trailing * then makes the text a prefix match, e.g. Mü"* becomes
    // "Mü""[*]*".
    EXPECT_EQ(frame::SuchlisteKriterium(QStringLiteral("Suchname"), QStringLiteral("Mü\"*")),
              QStringLiteral("[Suchname] LIKE \"Mü\"\"[*]*\""));
}

class SuchlisteMitListe : public listentest::MitListe {};

TEST_F(SuchlisteMitListe, SpringtBeimTippenUndMerktDasFeld)
{
    dao::Recordset personal = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Nr"));
    personal.MoveFirst();
    frame::Suchliste s;
    // Passing 1 ties this search list to ListenDefinitionen()[1], whose SuchlistenFeld is read
    // here and written back by entladen.
    s.SuchArt(&personal, true, true, {}, 1, &db());
    EXPECT_EQ(s.AbfrageSQL, QStringLiteral("SELECT * FROM Personal ORDER BY [Nr]"));
    EXPECT_EQ(s.titel({}), QStringLiteral("Suchliste Personal"));
    EXPECT_EQ(s.titel(QStringLiteral("Mitarbeiter suchen für neue Abrechnung")), QStringLiteral("Mitarbeiter suchen für neue Abrechnung"));
    // With nothing remembered yet, the search field and the order are both Nr.
    EXPECT_EQ(s.suchfeld, QStringLiteral("Nr"));
    ASSERT_NE(s.liste(), nullptr);

    s.suchfeld = QStringLiteral("Suchname");
    // Each call gets the whole typed text so far, as when typing letter by letter, and jumps to
    // the first row in Nr order whose Suchname starts with it.
    for (const char* text : {"M", "Mü", "Mül"}) s.suchen(QString::fromUtf8(text));
    EXPECT_EQ(s.liste()->Fields(QStringLiteral("Suchname")).alsText(), QStringLiteral("Müller"));   // ordered by Nr
    // A single quote in the text must not break the criterion, which is built with double quotes.
    s.suchen(QStringLiteral("O'"));
    EXPECT_EQ(s.liste()->Fields(QStringLiteral("Suchname")).alsText(), QStringLiteral("O'Neil"));
    s.suchen(QString());   // an empty text leaves the row
    EXPECT_EQ(s.liste()->Fields(QStringLiteral("Suchname")).alsText(), QStringLiteral("O'Neil"));
    // The asterisk is matched as a character, not as a wildcard, so the row whose name contains it
    // is found.
    s.suchen(QStringLiteral("50*"));
    EXPECT_EQ(s.liste()->Fields(QStringLiteral("Suchname")).alsText(), QStringLiteral("50*Rabatt"));

    // A click on a column head sorts by it.
    EXPECT_TRUE(s.sortieren(QStringLiteral("Suchname")));
    EXPECT_EQ(s.AbfrageSQL, QStringLiteral("SELECT * FROM Personal  ORDER BY [Suchname]"));
    // After re-sorting, the name starting with a digit comes first.
    EXPECT_EQ(spalte(*s.liste(), QStringLiteral("Suchname")).first(), QStringLiteral("50*Rabatt"));
    // A name that is not a plain column name is refused and sortieren returns false.
    EXPECT_FALSE(s.sortieren(QStringLiteral("Suchname] ; DROP TABLE Personal; --")));

    // Choosing moves the caller's recordset to the row.
    s.suchen(QStringLiteral("Schm"));
    // auswaehlen positions the caller's recordset, so the check reads personal directly.
    s.auswaehlen();
    EXPECT_EQ(personal["Nr"].alsLong(), 4);
    ASSERT_TRUE(s.SuchBookmark().has_value());
    EXPECT_EQ(*s.SuchBookmark(), personal.GetBookmark());
    // entladen writes the current search field into the list definition whether or not a row was
    // chosen.
    s.entladen();
    EXPECT_EQ(frame::ListenDefinitionen()[1].SuchlistenFeld, QStringLiteral("Suchname"));

    // The next search list of the same list starts with that field and sorts by it.
    personal.MoveFirst();
    frame::Suchliste n;
    n.SuchArt(&personal, true, true, {}, 1, &db());
    EXPECT_EQ(n.suchfeld, QStringLiteral("Suchname"));
    // The remembered field now gives both the search field and the order.
    EXPECT_EQ(n.AbfrageSQL, QStringLiteral("SELECT * FROM Personal ORDER BY [Suchname]"));
    // Cancelling: no bookmark, the caller's row stays, the field is remembered all the same.
    n.suchfeld = QStringLiteral("Adresse 3");
    n.suchen(QStringLiteral("K"));
    n.entladen();
    EXPECT_FALSE(n.SuchBookmark().has_value());
    // Without auswaehlen the caller stays on the first row it was moved to.
    EXPECT_EQ(personal["Nr"].alsLong(), 1);
    EXPECT_EQ(frame::ListenDefinitionen()[1].SuchlistenFeld, QStringLiteral("Adresse 3"));
}

TEST_F(SuchlisteMitListe, KlonDesAufrufersUndMemoFeld)
{
    dao::Recordset lgr = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True ORDER BY Nr"));
    lgr.MoveFirst();
    frame::Suchliste s;
    // With both flags false the list keeps the caller's WHERE Aktiv = True and holds six rows.
    s.SuchArt(&lgr, false, false, {}, 5, &db());
    ASSERT_NE(s.liste(), nullptr);
    EXPECT_EQ(s.liste()->RecordCount(), 6);
    s.suchfeld = QStringLiteral("Suchname");
    s.suchen(QStringLiteral("O"));
    s.auswaehlen();
    EXPECT_EQ(lgr["Suchname"].alsText(), QStringLiteral("O'Neil"));

    // A remembered memo field: sorted by the first field, the combo still shows the memo field.
    const dao::Fields f = lgr.Fields();
    QString memo;
    // Keeps the last memo field found, if any.
    for (int i = 0; i < f.Count(); ++i)
        if (f[i].Type() == dao::Typ::Memo) memo = f[i].Name();
    // The fixture table may have no memo field, in which case the check is skipped.
    if (!memo.isEmpty()) {
        frame::ListenDefinitionen()[1].SuchlistenFeld = memo;
        frame::Suchliste m;
        m.SuchArt(&lgr, true, true, {}, 1, &db());
        // With both flags true the caller's restriction is dropped and the order falls back to
        // [Nr], because a memo field is not used for sorting.
        EXPECT_EQ(m.AbfrageSQL, QStringLiteral("SELECT * FROM Personal ORDER BY [Nr]"));
        EXPECT_EQ(m.suchfeld, memo);
    }
}

TEST(TabellenDruck, SeitenaufbauUndKopf)
{
    // Each case pairs a stored text with the page set-up it must parse into.
    struct Fall {
        const char* text;
        frame::Seitenaufbau s;
    } faelle[] = {
        {"a;b", {}},
        {"100;150;200;250;1;A4", {100, 150, 200, 250, 1, QStringLiteral("A4")}},
        {" 10.5 ; 11.5;;x;2;Letter;zuviel", {10, 12, 0, 0, 2, QStringLiteral("Letter")}},
    };
    // Too few fields give the default set-up; blanks are trimmed, 10.5 becomes 10 and 11.5 becomes
    // 12 (halves go to the even number), empty or non-numeric fields give 0 and a seventh field is
    // ignored.
    for (const auto& f : faelle) EXPECT_EQ(frame::SeitenaufbauAusText(QString::fromUtf8(f.text)), f.s) << f.text;
    EXPECT_EQ(frame::SeitenaufbauText({100, 150, 200, 250, 1, QStringLiteral("A4")}), QStringLiteral("100;150;200;250;1;A4"));

    // The header joins title, two tab escapes, the date as dd.MM.yyyy and a page placeholder \p.
    EXPECT_EQ(frame::TabellenDruckKopf(QStringLiteral("Elster-Versionsinformationen"), QDate(2024, 3, 25)),
              QStringLiteral("Elster-Versionsinformationen\\t\\t25.03.2024 Seite:\\p"));
    EXPECT_EQ(frame::TabellenDruckAbschnitte(frame::TabellenDruckFuss, 2, 7), QStringList{QStringLiteral("Seite 2 von 7")});
    // Splitting on the tab escape gives three sections, and \p becomes the page number 3; the
    // total 9 has no place in this text.
    EXPECT_EQ(frame::TabellenDruckAbschnitte(QStringLiteral("T\\t\\t25.03.2024 Seite:\\p"), 3, 9),
              (QStringList{"T", "", "25.03.2024 Seite:3"}));
}

class TabellenDruckGespeichert : public testhilfe::TestMitDialogen {};

TEST_F(TabellenDruckGespeichert, WirdGespeichertUndGelesen)
{
    // Nothing is stored before the first write.
    EXPECT_FALSE(frame::SeitenaufbauLesen().has_value());
    EXPECT_EQ(frame::SeitenaufbauGespeichert(), QString());
    frame::SeitenaufbauSchreiben({100, 150, 200, 250, 1, QStringLiteral("A4")});
    // The set-up is stored as its semicolon text.
    EXPECT_EQ(registry::GetSetting(QStringLiteral("ZQLOHN30"), QStringLiteral("AlleMandanten"), QStringLiteral("TabellenDruckSeitenaufbau")),
              QStringLiteral("100;150;200;250;1;A4"));
    EXPECT_EQ(frame::SeitenaufbauLesen(), (frame::Seitenaufbau{100, 150, 200, 250, 1, QStringLiteral("A4")}));
}

} // namespace
