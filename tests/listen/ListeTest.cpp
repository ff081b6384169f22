// The list window's core: default queries, titles and controls of every kind, the saved sort, the
// selections, the special lists and the search, each compared with what SQL on the same client gives.
#include "ListenFixture.h"
#include "listen/ListenArten.h"

namespace listentest {
namespace {

using listen::Liste;

class ListeKern : public ListenFixture {};

// Checks each list kind's setup when it opens: default query, record source, titles, report kind,
// help context, combo entries and visibility, label, special text and row count. The sort combo is
// enabled only when there is no fixed sort.
TEST_F(ListeKern, ArtenBekommenAbfrageTitelUndSteuerelemente)
{
    struct Fall {
        int art, zusatz;
        const char* quelle;
        const char* titel;
        const char* reportArt;
        int hilfe;
        QStringList combo0, combo1, combo3;
        bool sichtbar1;
        const char* vonLabel;
        const char* speziell;
        int zeilen;
    };
    // The payment lists offer these months, while the other periodic lists offer Perioden(17). The
    // journal adds a year entry ordered by employee and then month.
    const QStringList monate = listen::Perioden(12);
    const Fall faelle[] = {
        {1, 0, "SELECT * FROM Personal ORDER BY Nr ASC", "Personal-Liste", "PersonalListe", 410, {"Alle", "Aktiv", "Nicht Aktiv"}, listen::Perioden(17),
         listen::SonderlistenEintraege(1, 2024), false, "&von Personal-Nr", "Alle", 5},
        {2, 0, "SELECT * FROM Lohnart ORDER BY Nr ASC", "Lohnart-Liste", "LohnartListe", 440, {"Alle", "Bezug", "Abzug"},
         listen::AuswahlEintraege(2, false, 1, 2024), {}, true, "&von Lohnart-Nr", "Alle", 4},
        {3, 0, "SELECT * FROM Krankenkassen ORDER BY Nr ASC", "Krankenkassen-Liste", "KrankenkassenListe", 420, {"Alle"}, listen::Perioden(17),
         {"Keine", "Beitragssätze", "Erstattungen (LFZG) 2024"}, false, "&von Nr", "Alle", 2},
        {4, 0, "SELECT * FROM Banken ORDER BY Nr ASC", "Banken-Liste", "BankListe", 430, {"Alle"}, {}, {}, false, "&von Bank-Nr", "Alle", 2},
        {5, 0, "SELECT * FROM Lohngruppe ORDER BY Nr ASC", "Lohngruppe-Liste", "LohngruppenListe", 450, {"Alle"}, {}, {}, false, "&von Nr", "Alle", 2},
        {7, 0,
         "SELECT Lohnjournal.*, Personal.* FROM Lohnjournal INNER JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE Abrechnungsjahr = "
         "2024 AND Abrechnungsmonat = 5 ORDER BY PersonalNr ASC",
         "Lohnjournal-Liste Mai", "LohnjournalListe", 320, listen::Perioden(17) << "Jahr (PersonalNr, Monat)", {}, {}, false, "&von Personal-Nr",
         "Alle", 4},
        {7, -1,
         "SELECT Lohnjournal.*, Personal.* FROM Lohnjournal INNER JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE Abrechnungsjahr = "
         "2024 AND Abrechnungsmonat = 5 AND Auszahlungsbetrag > 0 ORDER BY Personal.Zahlungsart ASC, Lohnjournal.PersonalNr ASC",
         "Zahlungs-Liste Mai", "ZahlungsListe", 330, monate, {"Alle", "Überweisung", "Scheck", "Bar", "DTA über ZQ-DTA/ZQ-SEPA"}, {}, true,
         "&von Personal-Nr", "Alle", 3},
        {8, 0, nullptr, "Festabzugszahlungs-Liste Mai", "FestabzugsZahlungsListe", 340, monate, {"Überweisung", "DTA über ZQ-DTA/ZQ-SEPA"}, {}, true,
         "&von Personal-Nr", "Überweisung", 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "Art " << f.art << " " << f.zusatz);
        auto l = oeffnen(f.art, f.zusatz);
        // The fixed-deductions list has no literal query. Its default is FestabzugSql, then its
        // WHERE, then FestabzugVerknuepfung, then the ORDER BY, in that order.
        if (f.quelle)
            EXPECT_EQ(l->StandardQuelle, QString::fromUtf8(f.quelle));
        else
            EXPECT_EQ(l->StandardQuelle, listen::FestabzugSql + QStringLiteral(" WHERE Abrechnungsjahr = 2024 AND Abrechnungsmonat = 5")
                                             + listen::FestabzugVerknuepfung + QStringLiteral(" ORDER BY Lohnjournal.[PersonalNr] ASC"));
        EXPECT_EQ(l->Data1.RecordSource(), l->StandardQuelle);
        EXPECT_EQ(l->Titel, QString::fromUtf8(f.titel));
        EXPECT_EQ(l->GitterTitel, QString::fromUtf8(f.titel) + QStringLiteral("  Suche: aus"));
        EXPECT_EQ(l->ListenReportArt, QString::fromUtf8(f.reportArt));
        EXPECT_EQ(l->Hilfekontext, f.hilfe);
        EXPECT_EQ(l->Combo2[0].eintraege, f.combo0);
        EXPECT_EQ(l->Combo2[1].eintraege, f.combo1);
        EXPECT_EQ(l->Combo2[1].sichtbar, f.sichtbar1);
        EXPECT_EQ(l->Combo3.eintraege, f.combo3);
        EXPECT_EQ(l->Combo3.sichtbar, !f.combo3.isEmpty());
        EXPECT_EQ(l->Text1Beschriftung[0], QString::fromUtf8(f.vonLabel));
        EXPECT_EQ(l->SelektionSpeziellText, QString::fromUtf8(f.speziell));
        EXPECT_EQ(l->Combo1.aktiv, l->FesteSortierung.isEmpty());
        // Kinds 7 and above open on period index 4, which is May in their titles. Index k stands
        // for month k+1 here: 3 is April, 2 is March.
        const int periode = f.art >= 7 ? 4 : 0;
        EXPECT_EQ(l->Combo2[0].index, periode);
        ASSERT_NE(l->Data1.Recordset(), nullptr);
        EXPECT_EQ(l->Data1.Recordset()->RecordCount(), f.zeilen);
    }
}

TEST_F(ListeKern, LeeresSortierfeldBekommtDieVorgabeSpalte)
{
    struct Fall {
        int art;
        const char* vorgabe;
    };
    // A sort field of blanks only is replaced by the kind's default column, written back to the
    // list definition and shown in the sort combo.
    for (const Fall f : {Fall{2, "Nr"}, Fall{7, "PersonalNr"}, Fall{8, "Lohnjournal.PersonalNr"}}) {
        frame::ListenDefinitionVon(f.art)->Sortierfeld = QStringLiteral("  ");
        auto l = oeffnen(f.art);
        EXPECT_EQ(frame::ListenDefinitionVon(f.art)->Sortierfeld, QString::fromUtf8(f.vorgabe));
        EXPECT_EQ(l->Combo1.text(), QString::fromUtf8(f.vorgabe));
    }
}

// A saved sort reaches ORDER BY only as a field of the list. Names with spaces or hyphens get
// brackets, and a table prefix stays outside them. " ASC" is trimmed to ASC. Unknown names or
// extra text leave the statement without ORDER BY, and a bad direction with a valid field falls
// back to ASC.
TEST_F(ListeKern, GespeicherteSortierungErreichtOrderByNurAlsFeldDerListe)
{
    struct Fall {
        int art;
        const char* feld;
        const char* folge;
        const char* ende;   // of StandardQuelle
    };
    const Fall faelle[] = {
        {7, "Brutto Gesamt", "DESC", "ORDER BY [Brutto Gesamt] DESC"},
        {8, "Festabzug.Kontoinhaber", "ASC", "ORDER BY Festabzug.[Kontoinhaber] ASC"},
        {1, "Adresse 3", " ASC", "ORDER BY [Adresse 3] ASC"},
        {1, "Konto-Nr", "ASC", "ORDER BY [Konto-Nr] ASC"},
        // Names and directions that are no part of the list never reach the statement.
        {1, "Nr; DELETE FROM Personal", "ASC", "FROM Personal"},
        {1, "Suchname]) --", "ASC", "FROM Personal"},
        {1, "Gibtsnicht", "ASC", "FROM Personal"},
        {2, "Nr", "DESC; DELETE FROM Lohnart", "ORDER BY Nr ASC"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        frame::ListenDefinitionVon(f.art)->Sortierfeld = QString::fromUtf8(f.feld);
        frame::ListenDefinitionVon(f.art)->Sortierfolge = QString::fromUtf8(f.folge);
        // Every saved sort, accepted or not, must still open a recordset.
        auto l = oeffnen(f.art);
        EXPECT_TRUE(l->StandardQuelle.endsWith(QString::fromUtf8(f.ende))) << l->StandardQuelle.toStdString();
        ASSERT_NE(l->Data1.Recordset(), nullptr);
    }
    // An unknown column opens the list unsorted with no column chosen; the window works on.
    auto l = oeffnen(1);
    EXPECT_EQ(l->Combo1.index, -1);
    EXPECT_EQ(zeilen(*l, QStringLiteral("Nr")).size(), 5);
}

TEST_F(ListeKern, ZahlungslisteAbsteigendDrehtDieFesteSortierung)
{
    // The leading blank in " DESC" must not stop the direction from being read.
    frame::ListenDefinitionVon(7)->Sortierfolge = QStringLiteral(" DESC");
    auto l = oeffnen(7, -1);
    EXPECT_TRUE(l->StandardQuelle.endsWith(QStringLiteral("ORDER BY Personal.Zahlungsart DESC, Lohnjournal.PersonalNr DESC")));
    EXPECT_FALSE(l->Option1Aufsteigend);
    EXPECT_FALSE(l->Combo1.aktiv);
    const int vorher = l->Combo1.index;
    // With a fixed sort the combo is disabled, and stepping to the next sort column changes
    // nothing.
    l->naechsteSortierspalte();
    EXPECT_EQ(l->Combo1.index, vorher);
    // Payment kind descending: 3 (DTA), 0 (transfer) ..., employee 2 has nothing to pay.
    EXPECT_EQ(zeilen(*l, QStringLiteral("PersonalNr")), (QStringList{"3", "15", "1"}));
    // Choosing ascending turns both fixed columns around, so 1, 15, 3 follows the payment kind
    // ascending.
    l->Option1_Click(0);
    EXPECT_EQ(zeilen(*l, QStringLiteral("PersonalNr")), (QStringList{"1", "15", "3"}));
}

TEST_F(ListeKern, SelektionenSchraenkenDieZeilenEinWieSql)
{
    struct Fall {
        const char* name;
        int art, zusatz;
        int c0, c1;
        const char* von;
        const char* bis;
        const char* feld;
        const char* sql;
    };
    // A c1 of -2 leaves the second combo untouched. Other examples: index 13 filters months 4 to 6
    // ordered by month and then employee, index 17 covers the year ordered by employee and then
    // month, "Bar" at index 3 matches payment kind 2, and June gives no fixed deductions.
    const Fall faelle[] = {
        {"aktiv", 1, 0, 1, -2, "", "", "Nr", "SELECT Nr FROM Personal WHERE Aktiv <> 0 ORDER BY Nr"},
        {"nicht aktiv", 1, 0, 2, -2, "", "", "Nr", "SELECT Nr FROM Personal WHERE Aktiv = 0 ORDER BY Nr"},
        {"bezug und sv", 2, 0, 1, 1, "", "", "Nr", "SELECT Nr FROM Lohnart WHERE Art <> 0 AND Sozialversicherungspflicht <> 0 ORDER BY Nr"},
        {"pauschal in jeder Schreibung", 2, 0, 0, 4, "", "", "Nr", "SELECT Nr FROM Lohnart WHERE upper(Lohnsteuerpflicht) = 'P' ORDER BY Nr"},
        {"abzug", 2, 0, 2, 0, "", "", "Nr", "SELECT Nr FROM Lohnart WHERE Art = 0 ORDER BY Nr"},
        {"von bis", 1, 0, 0, -2, "2", "15", "Nr", "SELECT Nr FROM Personal WHERE Nr BETWEEN 2 AND 15 ORDER BY Nr"},
        {"nur bis", 1, 0, 0, -2, "", "3", "Nr", "SELECT Nr FROM Personal WHERE Nr <= 3 ORDER BY Nr"},
        {"journal quartal", 7, 0, 13, -2, "", "", "LfdNr",
         "SELECT LfdNr FROM Lohnjournal WHERE Abrechnungsjahr = 2024 AND Abrechnungsmonat BETWEEN 4 AND 6 ORDER BY Abrechnungsmonat, PersonalNr"},
        {"journal jahr nach person", 7, 0, 17, -2, "", "", "LfdNr",
         "SELECT LfdNr FROM Lohnjournal WHERE Abrechnungsjahr = 2024 ORDER BY PersonalNr, Abrechnungsmonat"},
        {"zahlung bar", 7, -1, 4, 3, "", "", "PersonalNr",
         "SELECT Lohnjournal.PersonalNr FROM Lohnjournal JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE Abrechnungsjahr = 2024 AND "
         "Abrechnungsmonat = 5 AND Auszahlungsbetrag > 0 AND Zahlungsart = 2"},
        {"zahlung alle im april", 7, -1, 3, 0, "", "", "PersonalNr",
         "SELECT Lohnjournal.PersonalNr FROM Lohnjournal JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE Abrechnungsjahr = 2024 AND "
         "Abrechnungsmonat = 4 AND Auszahlungsbetrag > 0 ORDER BY Zahlungsart, Lohnjournal.PersonalNr"},
        {"festabzug mai", 8, 0, 4, 0, "", "", "Lohnjournal.PersonalNr", "SELECT PersonalNr AS [Lohnjournal.PersonalNr] FROM Festabzug"},
        {"festabzug juni", 8, 0, 5, 0, "", "", "Lohnjournal.PersonalNr", "SELECT PersonalNr AS [Lohnjournal.PersonalNr] FROM Festabzug WHERE 0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto l = oeffnen(f.art, f.zusatz);
        // Clears earlier dialogs, so the check below sees only what this selection caused.
        dialoge_.leeren();
        l->Combo2[0].index = f.c0;
        if (f.c1 != -2)
            l->Combo2[1].index = f.c1;
        l->Text1[0] = QString::fromUtf8(f.von);
        l->Text1[1] = QString::fromUtf8(f.bis);
        // One click on the second combo reloads the list with every control's current value.
        l->Combo2_Click(1);
        EXPECT_TRUE(dialoge_.gezeigt().empty());
        // The list's column values must equal what the matching SQL statement returns on the same
        // client.
        EXPECT_EQ(zeilen(*l, QString::fromUtf8(f.feld)), sql(QString::fromUtf8(f.sql), QString::fromUtf8(f.feld)));
        EXPECT_TRUE(l->FensterBereit);
    }
}

TEST_F(ListeKern, JournalSortierungFolgtDemZeitraum)
{
    // Index 13 (second quarter) brings a fixed sort by month and then employee and locks the sort
    // combo. Index 2 (March) removes the fixed sort and unlocks the combo again.
    auto l = oeffnen(7);
    l->Combo2[0].index = 13;
    l->Combo2_Click(0);
    EXPECT_EQ(l->FesteSortierung, QStringLiteral("Lohnjournal.Abrechnungsmonat ASC, Lohnjournal.PersonalNr ASC"));
    EXPECT_FALSE(l->Combo1.aktiv);
    EXPECT_EQ(l->Titel, QStringLiteral("Lohnjournal-Liste 2. Quartal"));
    l->Combo2[0].index = 2;
    l->Combo2_Click(0);
    EXPECT_TRUE(l->FesteSortierung.isEmpty());
    EXPECT_TRUE(l->Combo1.aktiv);
    EXPECT_EQ(l->Titel, QStringLiteral("Lohnjournal-Liste März"));
}

// Text that is not a number in the "from" field shows message Nr 13. The list then falls back to
// its default query and all rows, and the window stays usable.
TEST_F(ListeKern, VonBisMitBuchstabenMeldetUndZeigtDieUnselektierteListe)
{
    auto l = oeffnen(1);
    l->Combo2[0].index = 1;
    l->Text1[0] = QStringLiteral("1 OR 1=1");
    dialoge_.antworte(dialoge::vbOK);
    l->Combo2_Click(0);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler bei der Datenselektion\r\rNr: 13\rBeschreibung: ")));
    EXPECT_EQ(l->Data1.RecordSource(), l->StandardQuelle);
    EXPECT_EQ(zeilen(*l, QStringLiteral("Nr")), sql(QStringLiteral("SELECT Nr FROM Personal ORDER BY Nr"), QStringLiteral("Nr")));
    EXPECT_TRUE(l->FensterBereit);
}

// Each special list sets its title and special flag, rebuilds its columns and locks the sort
// combo. Its rows must match the SQL given. The options are disabled only for the fund rates (kind
// 3, entry 1).
TEST_F(ListeKern, SonderlistenZeigenDieVerknuepftenZeilen)
{
    struct Fall {
        int art, eintrag;
        const char* titel;
        const char* feld;
        const char* sql;
    };
    const Fall faelle[] = {
        {1, 1, "Personal-Sonderliste Festbezüge", "Lohnart", "SELECT Lohnart FROM Festbezug ORDER BY PersonalNr, Zeile"},
        {1, 2, "Personal-Sonderliste Festabzüge", "Festabzug.Kontoinhaber", "SELECT Kontoinhaber AS [Festabzug.Kontoinhaber] FROM Festabzug ORDER BY PersonalNr, Zeile"},
        {1, 3, "Personal-Sonderliste Arbeitsstunden 2024 Mai", "Normalstunden",
         "SELECT Normalstunden FROM Stunden WHERE Datum BETWEEN '2024-05-01' AND '2024-05-31' ORDER BY PersonalNr, Datum"},
        {1, 4, "Personal-Sonderliste Fehlzeiten", "Fehlzeiten.Bemerkung", "SELECT Bemerkung AS [Fehlzeiten.Bemerkung] FROM Fehlzeiten"},
        {1, 5, "Personal-Sonderliste Durchschnittswerte 2024 Mai", "SollStunden",
         "SELECT SollStunden FROM DurchschnittsSollwerte WHERE Jahr = 2024 AND Monat = 5 AND PersonalNr > 0"},
        {1, 6, "Personal-Sonderliste Unfallversicherungsangaben 2024", "Gefahrtarifstelle",
         "SELECT Gefahrtarifstelle FROM Unfallversicherung WHERE Jahr = 2024 ORDER BY Gefahrtarifstelle, PersonalNr"},
        {3, 1, "Krankenkassen-Sonderliste Beitragssätze", "Von", "SELECT Von FROM [KKBeitragssätze] ORDER BY Nr, Von DESC"},
        {3, 2, "Krankenkassen-Sonderliste Erstattungen (LFZG) 2024", "Erstattung",
         "SELECT Erstattung FROM KKErstattungen WHERE Jahr = 2024 AND Monat = 5 AND Erstattung <> 0 ORDER BY KKNr"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        auto l = oeffnen(f.art);
        l->Combo3.index = f.eintrag;
        l->Combo3_Click();
        EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(l->Titel, QString::fromUtf8(f.titel));
        EXPECT_TRUE(l->SonderlisteAktiv);
        EXPECT_FALSE(l->SpaltenAufgebaut);
        EXPECT_FALSE(l->Combo1.aktiv);
        EXPECT_EQ(l->OptionenAktiv, !(f.art == 3 && f.eintrag == 1));
        EXPECT_EQ(zeilen(*l, QString::fromUtf8(f.feld)), sql(QString::fromUtf8(f.sql), QString::fromUtf8(f.feld)));
        // Every column of the fixed set finds its field (the fund rates' employee share only where the schema has it).
        for (const listen::SonderSpalte& s : listen::SonderSpalten(f.art, f.eintrag)) {
            if (s.feld != QLatin1String("KVZusatzProzentAN")) {
                EXPECT_TRUE(l->Data1.Recordset()->Fields().enthaelt(s.feld)) << s.feld.toStdString();
            }
        }
    }
}

TEST_F(ListeKern, SonderlisteMitZeitraumAktivUndRichtung)
{
    auto l = oeffnen(1);
    l->Combo3.index = 3;
    l->Combo3_Click();
    EXPECT_TRUE(l->Combo2[1].sichtbar);
    l->Combo2[0].index = 1;
    // Special list 3 shows the second combo. Here index 16 picks the whole year 2024, combined
    // with active employees only and "from" Nr 5.
    l->Combo2[1].index = 16;
    l->Text1[0] = QStringLiteral("5");
    l->Combo2_Click(1);
    EXPECT_EQ(zeilen(*l, QStringLiteral("Normalstunden")),
              sql(QStringLiteral("SELECT Normalstunden FROM Stunden JOIN Personal ON Personal.Nr = PersonalNr WHERE Aktiv <> 0 AND PersonalNr >= 5 "
                                 "AND Datum BETWEEN '2024-01-01' AND '2024-12-31' ORDER BY PersonalNr, Datum"),
                  QStringLiteral("Normalstunden")));
    EXPECT_EQ(l->SelektionSpeziellText, QStringLiteral("Sonderliste: Arbeitsstunden 2024 Jahr &von Personal-Nr: 5"));

    // Descending turns the fixed order; the fund rates keep theirs.
    l->Text1[0].clear();
    l->Combo3.index = 2;
    l->Combo3_Click();
    EXPECT_FALSE(l->Combo2[1].sichtbar);
    // Descending turns every column of the fixed sort, here "Personal.Nr DESC, Zeile DESC".
    l->Option1_Click(1);
    EXPECT_TRUE(l->Data1.RecordSource().endsWith(QStringLiteral("ORDER BY Personal.Nr DESC, Zeile DESC")));

    auto k = oeffnen(3);
    k->Combo3.index = 1;
    k->Combo3_Click();
    // The fund rates keep their own order, Nr ASC and then Von DESC, even with descending chosen.
    k->Option1Aufsteigend = false;
    k->Combo2_Click(0);
    EXPECT_TRUE(k->Data1.RecordSource().endsWith(QStringLiteral("ORDER BY Krankenkassen.Nr ASC, KKBeitragssätze.Von DESC")));
    k->Combo3.index = 2;
    k->Combo3_Click();
    EXPECT_TRUE(k->OptionenAktiv);

    // "Keine" brings back the plain list with its default order and the sort combo.
    l->Combo3.index = 0;
    l->Combo3_Click();
    EXPECT_FALSE(l->SonderlisteAktiv);
    EXPECT_TRUE(l->Combo1.aktiv);
    EXPECT_EQ(l->Titel, QStringLiteral("Personal-Liste"));
    EXPECT_EQ(zeilen(*l, QStringLiteral("Nr")), (QStringList{"25", "15", "3", "1"}));
}

TEST_F(ListeKern, SucheBleibtMitSelektionUndGehtNichtAufSonderlistenUeber)
{
    auto l = oeffnen(1);
    l->Combo2[0].index = 1;
    l->Combo2_Click(0);
    // Builds a search callback that hands back a fixed search kind and SQL without showing any
    // search window.
    const auto suche = [](int art, const QString& sql) {
        return [=](frame::Datensuche&) {
            frame::SuchErgebnis e;
            e.SuchArt = art;
            e.suchsql = sql;
            return e;
        };
    };
    // The search text is bracketed and combined with the active selection. So "Nr > 2 OR Nr = 2"
    // still leaves out inactive Nr 2 and gives 3, 15, 25.
    l->suchen(suche(2, QStringLiteral("Nr > 2 OR Nr = 2")));
    // The search stays in parentheses: the inactive employee 2 is not let through.
    EXPECT_EQ(zeilen(*l, QStringLiteral("Nr")), (QStringList{"3", "15", "25"}));
    EXPECT_TRUE(l->GitterTitel.endsWith(QStringLiteral("Suche: ein")));
    // Switched off: the selection stays.
    l->suchen(suche(-1, QString()));
    EXPECT_EQ(zeilen(*l, QStringLiteral("Nr")), (QStringList{"1", "3", "15", "25"}));
    EXPECT_TRUE(l->GitterTitel.endsWith(QStringLiteral("Suche: aus")));

    l->Combo2[0].index = 0;
    l->suchen(suche(2, QStringLiteral("Nr = 15")));
    // Moving to a special list clears the search SQL but keeps its kind, and the grid title shows
    // the search as off.
    l->Combo3.index = 1;
    l->Combo3_Click();
    EXPECT_TRUE(l->Suche.SuchSQL.isEmpty());
    EXPECT_EQ(l->Suche.SuchArt, 2);
    EXPECT_EQ(zeilen(*l, QStringLiteral("Personal.Nr")), (QStringList{"1", "1", "15"}));
    EXPECT_TRUE(l->GitterTitel.endsWith(QStringLiteral("Suche: aus")));
    // A search on the special list keeps the special list's rows.
    l->suchen(suche(2, QStringLiteral("Lohnart = 200")));
    EXPECT_EQ(zeilen(*l, QStringLiteral("Personal.Nr")), (QStringList{"15"}));
    EXPECT_EQ(l->Titel, QStringLiteral("Personal-Sonderliste Festbezüge"));
}

// Handing over payments needs the DTA entry in the second combo: index 4 on the payment list,
// index 1 on the fixed-deductions list. The journal never hands over, even for the whole year.
TEST_F(ListeKern, ZahlungsuebergabeNurBeiDtaAlsZahlungsart)
{
    auto z = oeffnen(7, -1);
    EXPECT_FALSE(z->zahlungenUebergeben());
    z->Combo2[1].index = 4;
    EXPECT_TRUE(z->zahlungenUebergeben());
    auto f = oeffnen(8);
    EXPECT_FALSE(f->zahlungenUebergeben());
    f->Combo2[1].index = 1;
    EXPECT_TRUE(f->zahlungenUebergeben());
    auto j = oeffnen(7);
    j->Combo2[0].index = 17;
    EXPECT_FALSE(j->zahlungenUebergeben());
}

} // namespace
} // namespace listentest
