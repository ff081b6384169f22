// The search dialog's conditions, the stored selections and the list search with its state.
#include "ListenFixture.h"
#include "frame/ListenQuelle.h"
#include "frame/SuchStatus.h"
#include "frame/Suche.h"

namespace {

using frame::VonBisZeile;

TEST(Suchbedingung, FeldsucheUndVonBis)
{
    // Brackets go around the field name only, after any table prefix: "Personal.Nr" becomes
    // "Personal.[Nr]".
    EXPECT_EQ(frame::SuchFeldKlammern(QStringLiteral("Nr")), QStringLiteral("[Nr]"));
    EXPECT_EQ(frame::SuchFeldKlammern(QStringLiteral("Personal.Nr")), QStringLiteral("Personal.[Nr]"));
    // A field search matches the text anywhere through the * on both sides, doubles single quotes
    // ("O'Neil" becomes "O''Neil") and ends with a space.
    EXPECT_EQ(frame::FeldsucheBedingung(QStringLiteral("Name"), QStringLiteral("Mei")), QStringLiteral("[Name] LIKE '*Mei*' "));
    EXPECT_EQ(frame::FeldsucheBedingung(QStringLiteral("Name"), QStringLiteral("O'Neil")), QStringLiteral("[Name] LIKE '*O''Neil*' "));
    // Wildcards the user types are found as written.
    EXPECT_EQ(frame::FeldsucheBedingung(QStringLiteral("Name"), QStringLiteral("50*?#[")),
              QStringLiteral("[Name] LIKE '*50[*][?][#][[]*' "));

    struct Fall {
        int typ;
        const char* zelle;
        const char* sql;
    } werte[] = {
        {4, "100", "100"},
        {5, "1,5", "1.5"},
        {7, " -2.5e3 ", "-2.5e3"},
        {3, "5 OR 1=1", "'5 OR 1=1'"},
        {4, "1); DROP TABLE Personal; --", "'1); DROP TABLE Personal; --'"},
        {8, "01.01.2024", "#01-01-2024#"},
        {8, "2.3.24", "#03-02-2024#"},
        {8, "kein Datum'", "'kein Datum'''"},
        {10, "Bonn' OR 'a'='a", "'Bonn'' OR ''a''=''a'"},
        {1, "True", "'True'"},
    };
    // VonBisWertSql writes one cell as SQL. Cells that read as numbers for types 4, 5 and 7 stay
    // bare, with the comma turned into a dot and spaces trimmed. Type 8 dates become #MM-DD-YYYY#,
    // so "2.3.24" gives #03-02-2024#. Anything else, and the types 3, 10 and 1 shown here, is
    // quoted with inner quotes doubled.
    for (const auto& w : werte)
        EXPECT_EQ(frame::VonBisWertSql(QString::fromUtf8(w.zelle), w.typ), QString::fromUtf8(w.sql)) << w.zelle;

    // Each bound read by its column's type; what does not read as it is refused (nullopt).
    const struct {
        int typ;
        const char* zelle;
        const char* sql;   // nullptr: refused
    } grenzen[] = {
        {5, "1.000,50", "1000.50"},   {7, "-12.345.678,9", "-12345678.9"}, {5, "2.5", "2.5"},     {4, "1.000", "1000"},
        {4, "2,5", nullptr},          {3, "1e3", nullptr},                 {5, "1,000.50", nullptr}, {5, "abc", nullptr},
        {8, "31.02.2024", nullptr},   {8, "32.13.2024", nullptr},          {8, "29.02.2024", "#02-29-2024#"},
        {8, "1.1.29", "#01-01-2029#"}, {8, "1.1.30", "#01-01-1930#"},     {10, "32.13.2024", "'32.13.2024'"},
    };
    // VonBisGrenze is stricter. German thousands dots and a decimal comma are read, so "1.000,50"
    // gives 1000.50. Refused are the English "1,000.50", a comma in type 4, the exponent "1e3" in
    // type 3 and impossible dates such as 31.02. The two-digit year 29 becomes 2029 and 30 becomes
    // 1930, while type 10 quotes any text.
    for (const auto& g : grenzen) {
        const std::optional<QString> sql = frame::VonBisGrenze(QString::fromUtf8(g.zelle), g.typ);
        if (g.sql)
            EXPECT_EQ(sql.value_or(QStringLiteral("(abgewiesen)")), QString::fromUtf8(g.sql)) << g.zelle;
        else
            EXPECT_FALSE(sql.has_value()) << g.zelle << " " << sql.value_or(QString()).toStdString();
    }

    std::vector<VonBisZeile> z = {{"Nr", 4, "100", "200"}, {"Suchname", 10, "", ""}, {"Datum", 8, "01.01.2024", "  "}};
    // Only non-blank bounds count: von gives >= and bis gives <=, joined with AND. The empty
    // Suchname row and the blank bis of Datum drop out.
    EXPECT_EQ(frame::VonBisBedingung(z), QStringLiteral("[Nr] >= 100 AND [Nr] <= 200 AND [Datum] >= #01-01-2024#"));
    z[0].von.clear();
    EXPECT_EQ(frame::VonBisBedingung(z), QStringLiteral("[Nr] <= 200 AND [Datum] >= #01-01-2024#"));
    const QString wert = frame::VonBisWert(z);
    // VonBisWert stores each row as von, tab and bis, with rows joined by @; blanks inside a bound
    // are kept, as the two trailing spaces show.
    EXPECT_EQ(wert, QStringLiteral("\t200@\t@01.01.2024\t  "));

    // Reading the bounds back: part n fills row n, missing parts give empty cells.
    std::vector<VonBisZeile> neu = {{"Nr", 4, "x", "x"}, {"Suchname", 10, "x", "x"}, {"Datum", 8, "", ""}, {"Ort", 10, "x", "x"}};
    // The Ort row lies past the stored parts, so its "x" values are cleared.
    frame::VonBisLesen(wert, neu);
    EXPECT_EQ(neu[0].bis, QStringLiteral("200"));
    EXPECT_EQ(neu[0].von, QString());
    EXPECT_EQ(neu[2].von, QStringLiteral("01.01.2024"));
    EXPECT_EQ(neu[3].von, QString());
    EXPECT_EQ(neu[3].bis, QString());
}

TEST(Suchbedingung, SelektionTermFuerTerm)
{
    // SelektionsWert formats the typed value for its type and is dereferenced because these values
    // are valid; SelektionErweitern appends field, operator and value, and the first term gets no
    // joiner.
    QString b = frame::SelektionErweitern({}, QStringLiteral("Ort"), QStringLiteral("="), *frame::SelektionsWert(QStringLiteral("Bonn"), 10), false, false);
    EXPECT_EQ(b, QStringLiteral("[Ort] = 'Bonn'"));
    // The fifth argument picks OR over AND and the sixth puts NOT before the term; the double
    // space before NOT comes from the joiner.
    b = frame::SelektionErweitern(b, QStringLiteral("Nr"), QStringLiteral(">"), *frame::SelektionsWert(QStringLiteral("5"), 4), false, true);
    EXPECT_EQ(b, QStringLiteral("[Ort] = 'Bonn' AND  NOT [Nr] > 5"));
    b = frame::SelektionErweitern(b, QStringLiteral("Name"), QStringLiteral("Like"),
                                  *frame::SelektionsWert(QStringLiteral("Müller UND Söhne ODER NICHT"), 10), true, false);
    // The German words inside the value stay as typed.
    EXPECT_EQ(b, QStringLiteral("[Ort] = 'Bonn' AND  NOT [Nr] > 5 OR [Name] Like 'Müller UND Söhne ODER NICHT'"));

    // Dates become #MM-DD-YYYY#; an impossible date or a non-number for type 2 gives nullopt,
    // "True" for type 1 stays bare, and a non-number for type 4 is quoted rather than inserted.
    EXPECT_EQ(frame::SelektionsWert(QStringLiteral("31.12.2023"), 8), QStringLiteral("#12-31-2023#"));
    EXPECT_EQ(frame::SelektionsWert(QStringLiteral("31.13.2023"), 8), std::nullopt);
    EXPECT_EQ(frame::SelektionsWert(QStringLiteral("x"), 2), std::nullopt);
    EXPECT_EQ(frame::SelektionsWert(QStringLiteral("True"), 1), QStringLiteral("True"));
    EXPECT_EQ(frame::SelektionsWert(QStringLiteral("0 OR 1=1"), 4), QStringLiteral("'0 OR 1=1'"));
}

class Suche : public listentest::MitListe {
protected:
    // The dialog over the employee list as the list search sets it up.
    frame::Datensuche dialog(int art = 0, int unterart = 0, const QString& wert = {})
    {
        frame::Datensuche d;
        rs_ = db().OpenRecordsetNurLesen(QStringLiteral("SELECT * FROM Personal ORDER BY Nr"));
        // The address of rs_ is passed, so the recordset is kept as a member that outlives the
        // returned dialog.
        d.suchinit(art, unterart, wert, QStringLiteral("SELECT * FROM Personal "), QStringLiteral("Personal"), &rs_, &m_);
        return d;
    }
    // The Suchname values of the control's current recordset, in its current order.
    QStringList namen(frame::DatenQuelle& dc) { return spalte(*dc.Recordset(), QStringLiteral("Suchname")); }
    dao::Recordset rs_;
};

TEST_F(Suche, ErgebnisseJeSuchart)
{
    frame::Datensuche d = dialog();
    EXPECT_EQ(d.quellTabelle, QStringLiteral("Personal"));
    EXPECT_EQ(d.suchfeld, QStringLiteral("Nr"));   // nothing remembered yet: the first field
    // One von/bis row per field.
    EXPECT_EQ(d.felder.size(), static_cast<qsizetype>(d.zeilen.size()));

    struct Fall {
        int tab;
        std::function<void(frame::Datensuche&)> eingabe;
        int art, unterart;
        QString wert, sql;
    } faelle[] = {
        {0, [](auto& d) { d.suchfeld = QStringLiteral("Suchname"); d.suchtext = QStringLiteral("O'Neil"); }, 0, 1, "O'Neil",
         "[Suchname] LIKE '*O''Neil*' "},
        {0, [](auto& d) { d.suchtext.clear(); d.bedingung = QStringLiteral("Nr = 1"); }, -1, -1, "", ""},
        {1, [](auto& d) { d.zeilen[0].von = QStringLiteral("2"); d.zeilen[0].bis = QStringLiteral("4"); }, 1, 1, {}, "[Nr] >= 2 AND [Nr] <= 4"},
        {1, [](auto& d) { for (auto& z : d.zeilen) z.von = z.bis = QStringLiteral(" "); }, -1, -1, {}, ""},
        {2, [](auto& d) { d.bedingung = QStringLiteral("[Ort] = 'Bonn' OR Nr = 2"); }, 2, 1, "[Ort] = 'Bonn' OR Nr = 2",
         "([Ort] = 'Bonn' OR Nr = 2)"},
        {2, [](auto& d) { d.bedingung = QStringLiteral("Nr = 2"); d.abfragename = QStringLiteral("Personal_Zwei"); }, 2, 0,
         "Personal_Zwei", "Nr = 2"},
        {2, [](auto& d) { d.bedingung.clear(); d.abfragename.clear(); }, -1, -1, "", ""},
    };
    for (const auto& f : faelle) {
        frame::Datensuche e = dialog();
        e.tab = f.tab;
        f.eingabe(e);
        const frame::SuchErgebnis r = e.ok();
        EXPECT_EQ(r.SuchArt, f.art) << f.tab << f.sql.toStdString();
        EXPECT_EQ(r.suchunterart, f.unterart) << f.tab << f.sql.toStdString();
        // A null expected value means the case does not check suchwert.
        if (!f.wert.isNull()) {
            EXPECT_EQ(r.suchwert, f.wert) << f.tab;
        }
        EXPECT_EQ(r.suchsql, f.sql) << f.tab;
    }
    // The field search's field is remembered under the caption and offered first next time.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("PersonalSuchfeld")), QStringLiteral("Suchname"));
    EXPECT_EQ(dialog().suchfeld, QStringLiteral("Suchname"));
    m_.EinstellungSchreiben(QStringLiteral("PersonalSuchfeld"), QStringLiteral("Gibtsnicht"));
    // A remembered field that is not in the list falls back to the first field, Nr.
    EXPECT_EQ(dialog().suchfeld, QStringLiteral("Nr"));

    // Switching off and cancelling.
    frame::Datensuche a = dialog(0, 1, QStringLiteral("Mei"));
    EXPECT_EQ(a.suchtext, QStringLiteral("Mei"));
    // ausschalten gives kind -1 and an empty value; abbruch gives -2 and keeps the value the
    // dialog was opened with.
    EXPECT_EQ(a.ausschalten().SuchArt, -1);
    EXPECT_EQ(a.ausschalten().suchwert, QString());
    EXPECT_EQ(a.abbruch().SuchArt, -2);
    EXPECT_EQ(a.abbruch().suchwert, QStringLiteral("Mei"));

    // The bounds of the previous search fill the rows again.
    frame::Datensuche v = dialog(1, 1, QStringLiteral("2\t4@"));
    EXPECT_EQ(v.tab, 1);
    EXPECT_EQ(v.zeilen[0].von, QStringLiteral("2"));
    EXPECT_EQ(v.zeilen[0].bis, QStringLiteral("4"));
    EXPECT_EQ(v.zeilen[1].von, QString());
}

TEST_F(Suche, GespeicherteSelektionen)
{
    // Of these four queries only Personal_OhneBedingung is listed: ZQIntern has no Personal_
    // prefix, Lohnart_Alle has another prefix, and Personal_Fremd, though prefixed, holds a DELETE
    // on Lohnart.
    db().CreateQueryDef(QStringLiteral("ZQIntern"), QStringLiteral("SELECT * FROM Personal WHERE Nr = 1"));
    db().CreateQueryDef(QStringLiteral("Personal_Fremd"), QStringLiteral("DELETE FROM Lohnart"));
    db().CreateQueryDef(QStringLiteral("Lohnart_Alle"), QStringLiteral("SELECT * FROM Lohnart WHERE Nr > 0"));
    db().CreateQueryDef(QStringLiteral("Personal_OhneBedingung"), QStringLiteral("SELECT * FROM Personal"));

    frame::Datensuche d = dialog();
    EXPECT_EQ(d.abfragen, QStringList{QStringLiteral("Personal_OhneBedingung")});
    d.tab = 2;
    d.bedingung = QStringLiteral("[Adresse 3] = 'Bonn'");
    d.abfragename = QStringLiteral("Aktive");
    ASSERT_TRUE(d.speichern());
    EXPECT_EQ(d.abfragename, QStringLiteral("Personal_Aktive"));
    // The name gets the table prefix, and the stored text is the source, WHERE and the condition;
    // the double space comes from the trailing space of the source.
    EXPECT_EQ(db().QueryDefs()[QStringLiteral("Personal_Aktive")].SQL(), QStringLiteral("SELECT * FROM Personal  WHERE [Adresse 3] = 'Bonn'"));
    // Stored again under the same name in other letters: replaced, listed once.
    d.bedingung = QStringLiteral("[Adresse 3] = 'Köln'");
    d.abfragename = QStringLiteral("personal_aktive");
    ASSERT_TRUE(d.speichern());
    // Names compare without regard to case, so the second save replaces the first, and the list
    // holds two entries.
    EXPECT_EQ(d.abfragen.count(), 2);
    // A text the database refuses leaves the stored query as it was.
    d.bedingung = QStringLiteral("[Adresse 3] = 'Bonn' ; DELETE FROM Personal");
    dialoge_.antworte(dialoge::vbOK);
    // The second statement makes the save fail with the translation message, and the Köln query
    // stays stored.
    EXPECT_FALSE(d.speichern());
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Übersetzen der Abfrage\r\rNr: ")));
    EXPECT_EQ(db().QueryDefs()[QStringLiteral("Personal_Aktive")].SQL(), QStringLiteral("SELECT * FROM Personal  WHERE [Adresse 3] = 'Köln'"));
    // No name: the message, nothing stored.
    d.abfragename.clear();
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(d.speichern());
    EXPECT_EQ(dialoge_.gezeigt().back().text, QStringLiteral("Der Name für die Abfrage fehlt noch!"));

    // Offered again in the next dialog over the same table, with its condition loaded on choice.
    frame::Datensuche n = dialog(2, 0, QStringLiteral("Personal_Aktive"));
    EXPECT_TRUE(n.abfragen.contains(QStringLiteral("personal_aktive")));
    EXPECT_EQ(n.bedingung, QStringLiteral("[Adresse 3] = 'Köln'"));
    EXPECT_TRUE(n.loeschenAktiv);
    n.abfrageWaehlen(QStringLiteral("Personal_OhneBedingung"));   // no WHERE: nothing loaded
    EXPECT_EQ(n.bedingung, QStringLiteral("[Adresse 3] = 'Köln'"));
    dialoge_.antworte(dialoge::vbOK);
    // An unknown name is reported with number 3265 in a message, not thrown.
    n.abfrageWaehlen(QStringLiteral("Personal_Gibtsnicht"));
    EXPECT_TRUE(dialoge_.gezeigt().back().text.startsWith(QStringLiteral("Fehler in der Abfrage\rNr: 3265\r")));

    // Deleting: only a selection of this table; the program's own queries stay.
    n.abfragename = QStringLiteral("Personal_Aktive");
    // Deleting removes the selection from the list and clears the name but keeps the condition in
    // the box; a fresh dialog lists only the first query again.
    n.loeschen();
    EXPECT_FALSE(n.abfragen.contains(QStringLiteral("Personal_Aktive"), Qt::CaseInsensitive));
    EXPECT_TRUE(n.abfragename.isEmpty());
    EXPECT_EQ(n.bedingung, QStringLiteral("[Adresse 3] = 'Köln'"));
    EXPECT_EQ(dialog().abfragen, QStringList{QStringLiteral("Personal_OhneBedingung")});
    n.abfragename = QStringLiteral("ZQIntern");
    dialoge_.antworte(dialoge::vbOK);
    // ZQIntern is not a selection of this table: deleting it shows number 3265, and the query is
    // still there.
    n.loeschen();
    EXPECT_TRUE(dialoge_.gezeigt().back().text.startsWith(QStringLiteral("Fehler beim Löschen der Abfrage\rNr: 3265\r")));
    EXPECT_NO_THROW(db().QueryDefs()[QStringLiteral("ZQIntern")]);
}

TEST_F(Suche, ListeSuchenMitEigenerBedingung)
{
    const QString quelle = QStringLiteral("SELECT * FROM Personal WHERE (Aktiv = True) ORDER BY Personal.[Nr] ASC");
    frame::ListenAbfrage dc(&db(), quelle);
    dc.Refresh();
    frame::SuchStatus s;
    QString schalter = QStringLiteral("&Suchliste  Suche: aus");
    // antwort only gives each lambda the std::function type that ListeSuchen takes.
    auto antwort = [](std::function<frame::SuchErgebnis(frame::Datensuche&)> f) { return f; };

    // Field search together with the window's own condition, in the list's order.
    frame::ListeSuchen(s, dc, quelle, schalter, QStringLiteral("Aktiv = True"), QStringLiteral("Personal"), &m_, antwort([](auto& d) {
                           d.tab = 0;
                           d.suchfeld = QStringLiteral("Suchname");
                           d.suchtext = QStringLiteral("ei");
                           return d.ok();
                       }));
    EXPECT_EQ(dc.RecordSource(), QStringLiteral("SELECT * FROM Personal  WHERE [Suchname] LIKE '*ei*'  AND (Aktiv = True) ORDER BY Personal.[Nr] ASC"));
    EXPECT_EQ(namen(dc), (QStringList{"Meier", "Mülheim", "O'Neil"}));
    EXPECT_EQ(schalter, QStringLiteral("&Suchliste  Suche: ein"));
    // The state keeps kind 0 and the typed text for the next dialog.
    EXPECT_EQ(s.SuchArt, 0);
    EXPECT_EQ(s.Suchwert, QStringLiteral("ei"));

    // A selection with OR cannot bypass the window's condition, named or not.
    db().CreateQueryDef(QStringLiteral("Personal_Orte"),
                        QStringLiteral("SELECT * FROM Personal  WHERE [Adresse 3] = 'Bonn' OR [Adresse 3] = 'Köln'"));
    // Subkind 1 is the typed condition, 0 the same condition under a saved name; both are
    // parenthesised before AND (Aktiv = True).
    for (int unterart : {1, 0}) {
        frame::ListeSuchen(s, dc, quelle, schalter, QStringLiteral("Aktiv = True"), QStringLiteral("Personal"), &m_,
                           antwort([unterart](auto& d) {
                               d.tab = 2;
                               d.bedingung = QStringLiteral("[Adresse 3] = 'Bonn' OR [Adresse 3] = 'Köln'");
                               if (unterart == 0) d.abfragename = QStringLiteral("Personal_Orte");
                               return d.ok();
                           }));
        EXPECT_EQ(dc.RecordSource(), QStringLiteral("SELECT * FROM Personal  WHERE ([Adresse 3] = 'Bonn' OR [Adresse 3] = 'Köln') AND "
                                                    "(Aktiv = True) ORDER BY Personal.[Nr] ASC"))
            << unterart;
        EXPECT_EQ(namen(dc), (QStringList{"Meier", "Müller", "Schmidt", "O'Neil", "Maier"})) << unterart;
    }
    // A selection with its own order keeps it.
    frame::ListeSuchen(s, dc, quelle, schalter, {}, QStringLiteral("Personal"), &m_, antwort([](auto& d) {
                           d.tab = 2;
                           d.abfragename.clear();
                           d.bedingung = QStringLiteral("[Adresse 3] = 'Bonn' ORDER BY Suchname DESC");
                           return d.ok();
                       }));
    EXPECT_EQ(namen(dc), (QStringList{"O'Neil", "Meier", "Mayer", "Maier"}));

    // A condition the database refuses: the message, the list on the window's own text, the
    // caption unchanged, the state keeps the condition for correcting.
    schalter = QStringLiteral("Lohngruppen Suche: aus");
    dialoge_.antworte(dialoge::vbOK);
    frame::ListeSuchen(s, dc, quelle, schalter, {}, QStringLiteral("Personal"), &m_, antwort([](auto& d) {
                           d.tab = 2;
                           d.abfragename.clear();
                           d.bedingung = QStringLiteral("[Gibtsnicht] = 1");
                           return d.ok();
                       }));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u) << dialoge_.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Übersetzen der Abfrage\r\rNr: ")));
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.contains(QStringLiteral("\rBeschreibung: ")));
    EXPECT_EQ(dc.RecordSource(), quelle);
    EXPECT_EQ(dc.Recordset()->RecordCount(), 6);
    EXPECT_EQ(schalter, QStringLiteral("Lohngruppen Suche: aus"));
    EXPECT_EQ(s.SuchSQL, QStringLiteral("([Gibtsnicht] = 1)"));

    // Cancelling changes nothing (a switched-off kind comes back as 0).
    s.SuchArt = -1;
    const QString vorher = dc.RecordSource();
    frame::ListeSuchen(s, dc, quelle, schalter, {}, QStringLiteral("Personal"), &m_, antwort([](auto& d) { return d.abbruch(); }));
    EXPECT_EQ(s.SuchArt, 0);
    EXPECT_EQ(dc.RecordSource(), vorher);

    // Switching off restores the window's text exactly.
    dc.setzeRecordSource(QStringLiteral("SELECT * FROM Personal  WHERE x"));
    schalter = QStringLiteral("&Suchliste  Suche: ein");
    frame::ListeSuchen(s, dc, quelle, schalter, {}, QStringLiteral("Personal"), &m_, antwort([](auto& d) { return d.ausschalten(); }));
    EXPECT_EQ(dc.RecordSource(), quelle);
    EXPECT_EQ(schalter, QStringLiteral("&Suchliste  Suche: aus"));
    EXPECT_EQ(s.SuchArt, -1);
    EXPECT_EQ(s.SuchSQL, QString());

    // SuchStatusLeeren sets the kind back to 0 and the value to empty.
    frame::SuchStatusLeeren(s);
    EXPECT_EQ(s.SuchArt, 0);
    EXPECT_EQ(s.Suchwert, QString());
}

TEST_F(Suche, QuelleOhneWhereUndOrderBy)
{
    frame::SuchStatus s{0, 1, QStringLiteral("x"), QStringLiteral("[Nr] = 1")};
    // With no WHERE in the source, WHERE and the state's SQL are appended with a trailing space.
    EXPECT_EQ(frame::SuchQuelle(QStringLiteral("SELECT * FROM Personal"), s, {}), QStringLiteral("SELECT * FROM Personal WHERE [Nr] = 1 "));
    // "where" and "order by" inside a quoted value or a name do not cut the text.
    EXPECT_EQ(frame::SuchQuelle(QStringLiteral("SELECT [Where], Nr FROM Personal WHERE Suchname <> 'x order by y' ORDER BY Nr"), s, {}),
              QStringLiteral("SELECT [Where], Nr FROM Personal  WHERE [Nr] = 1 ORDER BY Nr"));
    // A stored selection without a condition changes nothing.
    frame::ListenAbfrage dc(&db(), QStringLiteral("SELECT * FROM Personal"));
    dc.Refresh();
    frame::SuchStatus t;
    QString schalter = QStringLiteral("Suche: aus");
    // The answer is kind 2, subkind 0, a name and an empty condition, so the source and the
    // caption stay as they were.
    frame::ListeSuchen(t, dc, dc.RecordSource(), schalter, {}, QStringLiteral("Personal"), &m_, [](auto&) {
        return frame::SuchErgebnis{2, 0, QStringLiteral("Personal_Leer"), QString()};
    });
    EXPECT_EQ(dc.RecordSource(), QStringLiteral("SELECT * FROM Personal"));
    EXPECT_EQ(schalter, QStringLiteral("Suche: aus"));
}

// A selection that is not one expression would close the parentheses around it and leave the
// window's own condition: it is refused with the search's message, and the list keeps that condition.
TEST_F(Suche, SelektionMussEinAusdruckSein)
{
    const QString quelle = QStringLiteral("SELECT * FROM Personal WHERE (Aktiv = True) ORDER BY Personal.[Nr] ASC");
    // Each case would leave a parenthesis or a quote unbalanced or open a comment; SuchQuelle must
    // throw number 3075 for every one.
    for (const char* sel : {"1=1)) OR ((1=1", "Nr = 1) OR (1=1", "(Nr = 1", "Suchname = 'x", "Nr = 1 -- )", "Nr = 1 /* x */"}) {
        SCOPED_TRACE(sel);
        frame::SuchStatus s{2, 1, QString(), QString::fromUtf8(sel)};
        long nr = 0;
        try {
            // nr stays 0 if nothing is thrown, and then the check for 3075 fails.
            frame::SuchQuelle(quelle, s, QStringLiteral("Aktiv = True"));
        } catch (const basis::Fehler& f) {
            nr = f.nummer();
        }
        EXPECT_EQ(nr, 3075);
        frame::ListenAbfrage dc(&db(), quelle);
        dc.Refresh();
        QString schalter = QStringLiteral("Suche: aus");
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        // ListeSuchen returns false, shows the 3075 message once, and leaves the source and the
        // caption as they were.
        EXPECT_FALSE(frame::ListeSuchen(s, dc, quelle, schalter, QStringLiteral("Aktiv = True"), QStringLiteral("Personal"), &m_,
                                        [&](auto&) { return frame::SuchErgebnis{2, 1, QString(), QString::fromUtf8(sel)}; }));
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Übersetzen der Abfrage\r\rNr: 3075\r")));
        EXPECT_EQ(dc.RecordSource(), quelle);
        EXPECT_EQ(schalter, QStringLiteral("Suche: aus"));
    }
    // Parentheses, quotes and brackets that close inside the selection are one expression.
    frame::SuchStatus s{2, 1, QString(), QStringLiteral("(Suchname = 'a)' OR [Adresse 3] = 'O''Neil (Bonn') AND Nr > 0")};
    EXPECT_NO_THROW(frame::SuchQuelle(quelle, s, QStringLiteral("Aktiv = True")));
}

// Every search input with quotes, ";", "--", ATTACH, DROP and a second statement: the tables stay
// as they were, and each attempt is either found literally or refused with the message.
TEST_F(Suche, EinschleusenBleibtWirkungslos)
{
    // A snapshot of all tables, compared after each attempt.
    const QString vorher = alleDaten();
    const QString quelle = QStringLiteral("SELECT * FROM Personal ORDER BY Personal.[Nr] ASC");
    const QStringList versuche = {
        QStringLiteral("'; DROP TABLE Personal; --"),
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("1; DELETE FROM Personal"),
        QStringLiteral("0) OR 1=1 --"),
        QStringLiteral("'); ATTACH DATABASE 'x.db' AS x; --"),
        QStringLiteral("\"; DROP TABLE Lohnart; --"),
        QStringLiteral("]) UNION SELECT * FROM Personal; DROP TABLE Personal --"),
    };
    for (const QString& v : versuche) {
        frame::ListenAbfrage dc(&db(), quelle);
        dc.Refresh();
        frame::SuchStatus s;
        QString schalter = QStringLiteral("Suche: aus");
        // Field search: found literally, so no employee matches.
        frame::ListeSuchen(s, dc, quelle, schalter, {}, QStringLiteral("Personal"), &m_, [&](auto& d) {
            d.tab = 0;
            d.suchfeld = QStringLiteral("Suchname");
            d.suchtext = v;
            return d.ok();
        });
        EXPECT_EQ(dc.Recordset()->RecordCount(), 0) << v.toStdString();
        // From/to bounds on a number and a date field: no number and no date, refused with a message.
        for (int zeile : {0, 1}) {
            dialoge_.antworte(dialoge::vbOK);
            frame::ListeSuchen(s, dc, quelle, schalter, {}, QStringLiteral("Personal"), &m_, [&](auto& d) {
                d.tab = 1;
                // The Nr and Geburtsdatum rows are found by name; every attempt is neither a
                // number nor a date, so both bounds are refused with a message that names the
                // input.
                const qsizetype i = zeile == 0 ? d.felder.indexOf(QStringLiteral("Nr")) : d.felder.indexOf(QStringLiteral("Geburtsdatum"));
                d.zeilen[static_cast<size_t>(i)].von = v;
                d.zeilen[static_cast<size_t>(i)].bis = v;
                return d.ok();
            });
            ASSERT_FALSE(dialoge_.gezeigt().empty());
            EXPECT_TRUE(dialoge_.gezeigt().back().text.startsWith(QStringLiteral("Die Eingabe \"") + v + QStringLiteral("\" im Feld ")))
                << v.toStdString();
        }
        // A selection term and a typed selection: refused or read-only.
        frame::ListeSuchen(s, dc, quelle, schalter, QStringLiteral("Aktiv = True"), QStringLiteral("Personal"), &m_, [&](auto& d) {
            d.tab = 2;
            d.selFeld = QStringLiteral("Nr");
            d.selWert = v;
            d.hinzufuegen();
            return d.ok();
        });
        const auto gezeigt = dialoge_.gezeigt().size();
        // Two OKs are queued for whatever messages the typed condition may show; answers left
        // unused are used up after the save.
        for (size_t i = 0; i < 2; ++i) dialoge_.antworte(dialoge::vbOK);
        frame::ListeSuchen(s, dc, quelle, schalter, {}, QStringLiteral("Personal"), &m_, [&](auto& d) {
            d.tab = 2;
            d.bedingung = QStringLiteral("Nr = 1") + v;
            return d.ok();
        });
        // Whether a message appears depends on the attempt, so only a count that does not shrink
        // is required.
        EXPECT_GE(dialoge_.gezeigt().size(), gezeigt) << v.toStdString();
        // Stored under a name: refused when it is more than one reading statement.
        frame::Datensuche d;
        dao::Recordset rs = db().OpenRecordsetNurLesen(quelle);
        // A dialog set up by hand, as the fixture helper does, tries to store the condition under
        // the name Versuch.
        d.suchinit(0, 0, {}, QStringLiteral("SELECT * FROM Personal "), QStringLiteral("Personal"), &rs, &m_);
        d.bedingung = QStringLiteral("Nr = 1") + v;
        d.abfragename = QStringLiteral("Versuch");
        dialoge_.antworte(dialoge::vbOK);
        d.speichern();
        while (dialoge_.offeneAntworten() > 0) dialoge_.meldung(QString(), 0, QString());
        // The tables must match the snapshot whichever path the attempt took.
        EXPECT_EQ(alleDaten(), vorher) << v.toStdString();
    }
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

} // namespace
