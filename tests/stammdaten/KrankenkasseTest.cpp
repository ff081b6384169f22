// Funds: the rate grid's hint by year, the rate and refund rows, the search-name rules of saving,
// renumbering with every row that holds the fund's number, and the delete with its own rows.
#include "abrechnung/MandantFixture.h"
#include "stammdaten/Krankenkasse.h"
#include "plattform/basis/Wert.h"

using namespace abrechnungtest;
using namespace stammdaten;

namespace {

TEST(KrankenkassenHinweis, VierTexteMitGrenzenBei2009_2015_2019)
{
    // Every hint, including the one for 2008, opens with this text, so each case checks it as a
    // prefix before the year-specific wording.
    const QString anfang = QStringLiteral("Hinweis: Die Beitragsspalten Normal, Erhöht u. Ermäßigt sind jeweils mit dem halben "
                                          "Prozentwert u. ohne %-Zeichen anzugeben.\r\r");
    const QString ab2009 = QStringLiteral("Sie müssen daher ab 2009 nur die Sätze für die Umlagenversicherungen U1 und U2 eingeben. ");
    const QString zusatz = QStringLiteral("Ab 2015 ist die Spalte 'Zusatz AN' einzugeben, wenn die KK einen individuellen "
                                          "Zusatzbeitrag für den Arbeitnehmer verlangt.");
    const QString halbe = QStringLiteral(" Ab 2019 wird der Zusatzbeitrag wieder zu gleichen Teilen vom AG und AN getragen.");
    const QString schluss = QStringLiteral("\r\rDie Werte für die zurückliegenden Jahre dürfen in keinem Fall gelöscht werden, da "
                                           "sonst die Dokumentation lückenhaft wäre.");
    // Each case pairs a year with the exact tail its hint must end with, so a year placed on the
    // wrong side of a boundary fails on the ending.
    struct Fall {
        int jahr;
        QString ende;   // the text after the year's first sentence
    };
    // The later boundaries only append: 2015 adds `zusatz` after `ab2009`, 2019 adds `halbe` after
    // `zusatz`, and `schluss` closes every year from 2009 on. 2014 and 2018 sit just before a
    // boundary, so moving a boundary by one year changes the expected ending.
    const Fall faelle[] = {
        {2009, ab2009 + schluss},
        {2014, ab2009 + schluss},
        {2015, ab2009 + zusatz + schluss},
        {2018, ab2009 + zusatz + schluss},
        {2019, ab2009 + zusatz + halbe + schluss},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.jahr);
        const QString t = KKHinweisText(f.jahr);
        EXPECT_TRUE(t.startsWith(anfang + QStringLiteral("Achtung! Ab 2009 wird der einheitliche Beitragssatz")));
        EXPECT_TRUE(t.endsWith(f.ende));
    }
    // 2008 lies before the first boundary. Its second paragraph is a different text, and it ends
    // without the closing sentence about past years.
    const QString t2008 = KKHinweisText(2008);
    EXPECT_TRUE(t2008.startsWith(anfang + QStringLiteral("Achtung! Der ab Juli 2005 gültige Arbeitnehmer-Zusatzbeitrag von 0,9%")));
    EXPECT_TRUE(t2008.endsWith(QStringLiteral("Die Spalte 'Erhöht' bleibt ab 2009 leer, da dieser wegfällt.")));
    EXPECT_FALSE(t2008.contains(schluss));
}

// KKBeitragssatzPruefen returns the message to show, or an empty string when the row is valid. It
// writes the column to focus through the pointer only when the Von date is missing.
TEST(KrankenkassenBeitragssaetze, VonIstPflichtUndBisLiegtDanach)
{
    const QString vonFehlt = QStringLiteral("Das Von-Datum muß unbedingt angegeben werden! Bitte ergänzen Sie diese Spalte.");
    const QString bisZuFrueh = QStringLiteral("Das Bis-Datum muß größer als das Von-Datum sein!");
    struct Fall {
        QVariant von, bis;
        QString meldung;
        int spalte;   // -1: unchanged
    };
    // Null, an empty string and text that is no date all count as a missing Von date and point to
    // column 0. Equal dates are rejected, so Bis must be strictly later. The two text dates are
    // compared as dates: as plain text "30.06.2024" sorts after "01.07.2024" and would pass. A
    // null Bis means an open end and is accepted.
    const Fall faelle[] = {
        {QVariant(), QVariant(), vonFehlt, 0},
        {QStringLiteral(""), QDate(2024, 1, 1), vonFehlt, 0},
        {QStringLiteral("kein Datum"), QVariant(), vonFehlt, 0},
        {QDate(2024, 1, 1), QDate(2024, 1, 1), bisZuFrueh, -1},
        {QDate(2024, 1, 2), QDate(2024, 1, 1), bisZuFrueh, -1},
        {QStringLiteral("01.07.2024"), QStringLiteral("30.06.2024"), bisZuFrueh, -1},
        {QDate(2024, 1, 1), QVariant(), QString(), -1},              // open end
        {QDate(2024, 1, 1), QDate(2024, 12, 31), QString(), -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.von.toString().toStdString() + " / " + f.bis.toString().toStdString());
        // Reset before each call, so an expected -1 proves the function left the column untouched.
        int spalte = -1;
        EXPECT_EQ(KKBeitragssatzPruefen(f.von, f.bis, &spalte), f.meldung);
        EXPECT_EQ(spalte, f.spalte);
    }
    // The number is put straight into the SQL. A null QVariant becomes the word Null, and "Nr =
    // Null" is never true in SQL, so that query yields no rows.
    EXPECT_EQ(KKBeitragssaetzeQuelle(7), QStringLiteral("SELECT * FROM KKBeitragssätze WHERE Nr = 7 ORDER BY Von DESC"));
    EXPECT_EQ(KKBeitragssaetzeQuelle(QVariant()), QStringLiteral("SELECT * FROM KKBeitragssätze WHERE Nr = Null ORDER BY Von DESC"));
}

class KrankenkasseTest : public MandantFixture {
protected:
    // Runs a query and returns the first field of its first row as a long; every caller passes a
    // Count(*) query.
    long anzahl(const QString& sql)
    {
        dao::Recordset rs = db().OpenRecordset(sql);
        return rs.Fields(0).alsLong();
    }
    // Fund 7 with two rate rows and two refunds, an employee, a pay run and the client's levy fund.
    void kasseMitAllem()
    {
        kasse(7);
        // Fund 8 is the number a rejected renumbering collides with. Its rows must stay untouched
        // through every renumbering and delete.
        kasse(8);
        // Fund 7 has a closed 2023 rate row (1.5) and an open one from 2024 (1.6). A lookup for
        // May 2024 must pick the open row.
        einfuegen("KKBeitragssätze", {{"Nr", 7}, {"Von", QDate(2023, 1, 1)}, {"Bis", QDate(2023, 12, 31)}, {"Umlage 1", 1.5}});
        einfuegen("KKBeitragssätze", {{"Nr", 7}, {"Von", QDate(2024, 1, 1)}, {"Umlage 1", 1.6}});
        einfuegen("KKBeitragssätze", {{"Nr", 8}, {"Von", QDate(2024, 1, 1)}, {"Umlage 1", 1.1}});
        einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 3}, {"Erstattung", geld(120)}});
        einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2023}, {"Monat", 3}, {"Erstattung", geld(80)}});
        // Employee 1 uses fund 7 for both columns, employee 2 only as levy fund. This gives the
        // 1-versus-2 counts in the employee and pay-run checks.
        mitarbeiter(1, {{"Krankenkassen-Nr", 7}, {"UmlagenKKNr", 7}});
        mitarbeiter(2, {{"Krankenkassen-Nr", 8}, {"UmlagenKKNr", 7}});
        einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 1},
                                  {"KrankenkassenNr", 7}, {"UmlagenKKNr", 7}});
        einfuegen("Lohnjournal", {{"PersonalNr", 2}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 1},
                                  {"KrankenkassenNr", 8}, {"UmlagenKKNr", 7}});
        // Both the stored client row and the in-memory client are set, because renumbering and
        // deleting are checked against both.
        db().Execute(QStringLiteral("UPDATE Mandanten SET [Krankenkassen-Nr] = 7"));
        mandant().FirmenKrankenkasseNr = 7;
    }
};

TEST_F(KrankenkasseTest, ErstattungenEinesJahresLesenUndSchreiben)
{
    kasse(7);
    // Month 2 holds 0, month 4 holds Null and other months have no row. The 2023 row checks that
    // only the asked year is read.
    einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 2}, {"Erstattung", geld(0)}});
    einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 4}});
    einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 5}, {"Erstattung", geld(99.5)}});
    einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2023}, {"Monat", 6}, {"Erstattung", geld(50)}});

    // The result holds twelve optional amounts indexed by month minus one, so the 99.5 of month 5
    // sits at index 4.
    auto b = KKErstattungenLaden(mandant(), 7, 2024);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // 0, Null and missing rows all show empty.
        EXPECT_EQ(b[static_cast<std::size_t>(i)].has_value(), i == 4);
    }
    EXPECT_EQ(*b[4], basis::Currency::ausDouble(99.5));

    // A month without a row gets one; the same month again changes that row.
    EXPECT_TRUE(KKErstattungSpeichern(mandant(), 7, 2024, 12, QStringLiteral("1.234,56")));
    // Saving month 12 a second time, with the German-formatted "1.234,56" replaced by 200, must
    // update the row. The count below checks there is still exactly one.
    EXPECT_TRUE(KKErstattungSpeichern(mandant(), 7, 2024, 12, QStringLiteral("200")));
    // An empty string blanks month 5; the reload shows no value at index 4.
    EXPECT_TRUE(KKErstattungSpeichern(mandant(), 7, 2024, 5, QString()));
    // An amount handed over as Currency (as a grid cell holds it) is stored, not taken for blank.
    EXPECT_TRUE(KKErstattungSpeichern(mandant(), 7, 2024, 1, basis::alsWert(basis::Currency::ausDouble(12.34))));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM KKErstattungen WHERE KKNr = 7 AND Jahr = 2024 AND Monat = 12")), 1);
    b = KKErstattungenLaden(mandant(), 7, 2024);
    EXPECT_EQ(*b[11], basis::Currency::ausGanzzahl(200));
    EXPECT_FALSE(b[4].has_value());
    ASSERT_TRUE(b[0].has_value());
    EXPECT_EQ(*b[0], basis::Currency::ausDouble(12.34));

    // A value the amount column cannot take is reported and changes nothing.
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(KKErstattungSpeichern(mandant(), 7, 2024, 12, QStringLiteral("abc")));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Erstattungsdaten!\r\rNr: ")));
    // The failed save leaves the earlier 200 in month 12.
    EXPECT_EQ(*KKErstattungenLaden(mandant(), 7, 2024)[11], basis::Currency::ausGanzzahl(200));
}

TEST_F(KrankenkasseTest, SuchnameMussDaSeinUndEindeutig)
{
    dialoge_.antworte(dialoge::vbOK);
    // A name of only blanks counts as missing, so the check trims before testing.
    EXPECT_FALSE(KKSuchnameVorhanden(QStringLiteral("   ")));
    EXPECT_EQ(dialoge_.gezeigt().back().text, QStringLiteral("Der Suchname für die Krankenkasse fehlt noch!\r"
                                                             "Beachten Sie bitte, daß ein eindeutiger Suchname eingetragen wird,\r"
                                                             "doppelte Suchnamen sind nicht erlaubt."));
    EXPECT_TRUE(KKSuchnameVorhanden(QStringLiteral("AOK")));

    // The apostrophe in the search name checks that the quote does not break the lookup.
    einfuegen("Krankenkassen", {{"Nr", 1}, {"Suchname", QStringLiteral("BKK O'Brien")}});
    // A single matching row still counts as unique; only a second match fails.
    EXPECT_TRUE(KKSuchnameEindeutig(db(), QStringLiteral("BKK O'Brien")));
    // The second row differs only in case and is still counted, so the comparison ignores case.
    einfuegen("Krankenkassen", {{"Nr", 2}, {"Suchname", QStringLiteral("bkk o'brien")}});
    EXPECT_EQ(KKSuchnameAnzahl(db(), QStringLiteral("BKK O'Brien")), 2);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(KKSuchnameEindeutig(db(), QStringLiteral("BKK O'Brien")));
    EXPECT_EQ(dialoge_.gezeigt().back().text, QStringLiteral("Der Suchname für die Krankenkasse ist nicht eindeutig!\r"
                                                             "Bitte geben Sie einen Suchnamen an, der noch nicht vorhanden ist."));
}

TEST_F(KrankenkasseTest, NeueNrNimmtSaetzeErstattungenAbrechnungenMitarbeiterUndMandantMit)
{
    kasseMitAllem();
    // The queued text answers the input prompt, which the check below shows is the first dialog.
    dialoge_.antworteText(QStringLiteral("12"));
    long neu = 0;
    EXPECT_EQ(KKNrAendern(mandant(), 7, &neu), NrAendernErgebnis::Geaendert);
    EXPECT_EQ(neu, 12);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Bitte geben Sie die neue Krankenkassen-Nr ein.\r\r"
                                                         "Die damit verbundenen Daten werden auf die neue Nr geändert."));

    struct Zaehlung {
        const char* sql;
        long erwartet;
    };
    // The fund row, its two rate rows and two refunds move to 12; fund 8's rate row stays.
    // Employee 1 changes in both columns and employee 2 only in the levy column, giving 1 and 2
    // for the employees and the pay runs. The last row checks that employee 2 keeps fund 8.
    const Zaehlung zz[] = {
        {"SELECT Count(*) FROM Krankenkassen WHERE Nr = 12", 1},
        {"SELECT Count(*) FROM Krankenkassen WHERE Nr = 7", 0},
        {"SELECT Count(*) FROM KKBeitragssätze WHERE Nr = 12", 2},
        {"SELECT Count(*) FROM KKBeitragssätze WHERE Nr = 8", 1},
        {"SELECT Count(*) FROM KKErstattungen WHERE KKNr = 12", 2},
        {"SELECT Count(*) FROM Lohnjournal WHERE KrankenkassenNr = 12", 1},
        {"SELECT Count(*) FROM Lohnjournal WHERE UmlagenKKNr = 12", 2},
        {"SELECT Count(*) FROM Personal WHERE [Krankenkassen-Nr] = 12", 1},
        {"SELECT Count(*) FROM Personal WHERE UmlagenKKNr = 12", 2},
        {"SELECT Count(*) FROM Mandanten WHERE [Krankenkassen-Nr] = 12", 1},
        {"SELECT Count(*) FROM Personal WHERE [Krankenkassen-Nr] = 8", 1},
    };
    for (const Zaehlung& z : zz) {
        SCOPED_TRACE(z.sql);
        EXPECT_EQ(anzahl(QString::fromUtf8(z.sql)), z.erwartet);
    }
    // The in-memory client follows the stored row without being reloaded.
    EXPECT_EQ(mandant().FirmenKrankenkasseNr, 12);

    // The pay run finds the fund's rates under the new number.
    a_.NeuAnlegen(1);
    a_.PersonalDatenLaden(-1);
    EXPECT_EQ(a_.J.UmlagenKKNr, 12);
    // The rates are looked up under the new number 12 for 1 May 2024. The expected 1.6 is the open
    // 2024 row, not the 2023 row that ended on 31.12.2023.
    a_.KKBeitragssaetzeLaden(12, 1, QDate(2024, 5, 1));
    EXPECT_EQ(a_.SatzU1, konstanten::Satz(1.6));
}

TEST_F(KrankenkasseTest, NeueNrWirdAbgewiesenOhneEtwasZuAendern)
{
    kasseMitAllem();
    struct Fall {
        QString antwort;
        NrAendernErgebnis ergebnis;
        QString meldung;   // empty: none
    };
    // "8" exists and "1000000" is above the allowed 999999; both are rejected with a message. The
    // same number and an empty answer give Unveraendert with no message.
    const Fall faelle[] = {
        {QStringLiteral("8"), NrAendernErgebnis::Abgewiesen,
         QStringLiteral("Die neue Datensatz-Nr ist bereits vorhanden!\r\rBitte geben Sie eine noch nicht vorhandene Nr ein!")},
        {QStringLiteral("1000000"), NrAendernErgebnis::Abgewiesen, QStringLiteral("Die neue Datensatz-Nr muß zwischen 1 und 999999 liegen!")},
        {QStringLiteral("7"), NrAendernErgebnis::Unveraendert, QString()},
        {QString(), NrAendernErgebnis::Unveraendert, QString()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.antwort.toStdString());
        dialoge_.leeren();
        dialoge_.antworteText(f.antwort);
        // An OK answer is queued only for cases that show a message.
        if (!f.meldung.isEmpty())
            dialoge_.antworte(dialoge::vbOK);
        EXPECT_EQ(KKNrAendern(mandant(), 7), f.ergebnis);
        if (!f.meldung.isEmpty()) {
            EXPECT_EQ(dialoge_.gezeigt().back().text, f.meldung);
        }
        // Checked after every case: the rates, pay runs and client still carry 7, so neither a
        // rejection nor an unchanged result touched the data. Because the cases share one fixture,
        // a stray change would also break the later cases.
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM KKBeitragssätze WHERE Nr = 7")), 2);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnjournal WHERE UmlagenKKNr = 7")), 2);
        EXPECT_EQ(mandant().FirmenKrankenkasseNr, 7);
    }
}

TEST_F(KrankenkasseTest, LoeschenFragtMitVerwendernUndNimmtEigeneZeilenMit)
{
    kasseMitAllem();
    // Answering No keeps the record. The question lists each kind of user with its count, as set
    // up in kasseMitAllem.
    dialoge_.antworte(dialoge::vbNein);
    EXPECT_EQ(KKLoeschen(mandant(), 7, QStringLiteral("Krankenkassen")), LoeschErgebnis::Behalten);
    EXPECT_EQ(dialoge_.gezeigt().back().text,
              QStringLiteral("Der Datensatz wird noch verwendet von:\r1 Mitarbeiter\r2 Mitarbeiter (Umlagen)\r1 Abrechnungen\r"
                             "2 Abrechnungen (Umlagen)\r1 Mandant (Firmen-Krankenkasse)\r\rMöchten Sie den Datensatz trotzdem löschen?"));
    // A kept fund also keeps its own rate rows.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM KKBeitragssätze WHERE Nr = 7")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Krankenkassen WHERE Nr = 7")), 1);

    dialoge_.antworte(dialoge::vbJa);
    // Yes removes the fund together with its rate and refund rows. The rate row of fund 8 must
    // survive the delete.
    EXPECT_EQ(KKLoeschen(mandant(), 7, QStringLiteral("Krankenkassen")), LoeschErgebnis::Geloescht);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Krankenkassen WHERE Nr = 7")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM KKBeitragssätze WHERE Nr = 7")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM KKErstattungen WHERE KKNr = 7")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM KKBeitragssätze WHERE Nr = 8")), 1);
}

} // namespace
