// The fund window driven as the clerk uses it: new fund with rates and refunds, the rate checks,
// the search-name rules, copy, renumbering and delete with every dependent row.
#include "stammdaten/StammFixture.h"
#include "testhilfe/CurrencyAusgabe.h"

#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/fenster/BankAuswahl.h"
#include "stammdaten/fenster/KKMask.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// These overloads let gtest print QString and QStringList values as readable text when a
// comparison fails.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

using stammdaten::fenster::KKMask;

namespace {

void warten()
{
    // Handling one round of events can post more; three rounds let showing and focus settle before
    // the test goes on.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class KKFenster : public stammtest::StammFixture {
protected:
    // The returned pointer keeps the window alive for the rest of the test.
    std::unique_ptr<KKMask> oeffnen()
    {
        auto f = std::make_unique<KKMask>(m_);
        f->show();
        warten();
        return f;
    }
    // The search name is set directly rather than typed, and a later "Neu" in edit mode reads it
    // when saving.
    void suchname(KKMask& f, const QString& name) { qobject_cast<QLineEdit*>(f.eingabe(QStringLiteral("Suchname")))->setText(name); }
    // A rate row typed into the grid's new-row line.
    static bool satz(KKMask& f, const QVariant& von, const QVariant& bis, const QVariant& normal)
    {
        auto* mo = f.beitraege()->modell();
        // The row count is also the index of the grid's new-row line after the last rate.
        const int z = mo->zeilenAnzahl();
        f.beitraege()->gehe(z, mo->spalteNachName(QStringLiteral("Von")));
        // A null value leaves the cell untouched, so a missing Von or an open Bis can be tested.
        if (!von.isNull())
            mo->spalteAendern(z, mo->spalteNachName(QStringLiteral("Von")), von);
        if (!bis.isNull())
            mo->spalteAendern(z, mo->spalteNachName(QStringLiteral("Bis")), bis);
        mo->spalteAendern(z, mo->spalteNachName(QStringLiteral("Normal")), normal);
        // Update returns false when the row is refused, and the caller must then call CancelUpdate
        // to drop the row.
        return f.beitraege()->Update();
    }
    // Sets up a fund with one rate from 1.1.2024 and a refund of 120 for March 2024. The refund
    // grid has one row per month at index month − 1, so March is row 2 and column 1 holds the
    // amount.
    void kasseMitZeilen(int nr)
    {
        einfuegen("Krankenkassen", {{"Nr", nr}, {"Suchname", QStringLiteral("AOK")}});
        einfuegen("KKBeitragssätze", {{"Nr", nr}, {"Von", QDate(2024, 1, 1)}, {"Umlage 1", 1.6}});
        einfuegen("KKErstattungen", {{"KKNr", nr}, {"Jahr", 2024}, {"Monat", 3}, {"Erstattung", abrechnungtest::geld(120)}});
    }
};

TEST_F(KKFenster, NeueKasseMitSatzUndErstattungWirdGespeichert)
{
    kasseMitZeilen(11);
    auto f = oeffnen();
    EXPECT_TRUE(f->hinweis()->text().startsWith(QStringLiteral("Hinweis: Die Beitragsspalten Normal, Erhöht u. Ermäßigt")));
    EXPECT_EQ(f->erstattungenTitel()->text(), QStringLiteral("Lohnfortzahlung - Erstattungen im Jahr: 2024"));
    EXPECT_EQ(f->erstattungen()->modell()->anzeigeText(2, 1), QStringLiteral("120,00"));

    f->befehl(QStringLiteral("Neu"));
    ASSERT_TRUE(f->bearbeitung());
    // The new fund gets the number after the highest existing one, 11 + 1 = 12.
    EXPECT_EQ(f->aktuelleNr().toInt(), 12);
    EXPECT_EQ(f->beitraege()->modell()->zeilenAnzahl(), 0);
    EXPECT_TRUE(f->erstattungen()->modell()->wert(2, 1).isNull());
    suchname(*f, QStringLiteral("Techniker"));
    EXPECT_TRUE(satz(*f, QDate(2024, 1, 1), QVariant(), 7.3));
    auto* em = f->erstattungen()->modell();
    f->erstattungen()->gehe(4, 1);
    // "250,50" with a German comma is read as 250.5. Row 4 is May, which is why the query checks
    // Monat = 5.
    ASSERT_TRUE(em->spalteAendern(4, 1, QStringLiteral("250,50")));
    f->befehl(QStringLiteral("Neu"));   // "Speichern<F9>"
    // No message box means the save passed every check.
    EXPECT_TRUE(dialoge_.texte().isEmpty());
    EXPECT_FALSE(f->bearbeitung());
    EXPECT_EQ(wert(QStringLiteral("SELECT Suchname FROM Krankenkassen WHERE Nr = 12")).toString(), QStringLiteral("Techniker"));
    // The rate is compared as a float because that is how the stored column reads back.
    EXPECT_FLOAT_EQ(wert(QStringLiteral("SELECT Normal FROM [KKBeitragssätze] WHERE Nr = 12")).toFloat(), 7.3f);
    EXPECT_EQ(wert(QStringLiteral("SELECT Erstattung FROM KKErstattungen WHERE KKNr = 12 AND Jahr = 2024 AND Monat = 5")).value<basis::Currency>(),
              basis::Currency::ausDouble(250.5));
    EXPECT_EQ(f->beitraege()->modell()->anzeigeText(0, f->beitraege()->modell()->spalteNachName(QStringLiteral("Normal"))),
              QStringLiteral("7,30 %"));
}

TEST_F(KKFenster, SatzzeileBrauchtVonUndEinBisNachVon)
{
    kasseMitZeilen(11);
    const QString vonFehlt = QStringLiteral("Das Von-Datum muß unbedingt angegeben werden! Bitte ergänzen Sie diese Spalte.");
    const QString bisFrueh = QStringLiteral("Das Bis-Datum muß größer als das Von-Datum sein!");
    const struct {
        QVariant von, bis;
        QString meldung;
    } faelle[] = {
        {QVariant(), QDate(2024, 12, 31), vonFehlt},
        {QDate(2024, 6, 1), QDate(2024, 5, 31), bisFrueh},
        {QDate(2024, 6, 1), QDate(2024, 6, 1), bisFrueh},
        {QDate(2024, 6, 1), QVariant(), QString()},
        {QDate(2024, 3, 1), QDate(2024, 12, 31), QString()},   // overlapping periods are accepted
    };
    auto f = oeffnen();
    f->befehl(QStringLiteral("Ändern"));
    ASSERT_TRUE(f->bearbeitung());
    auto* mo = f->beitraege()->modell();
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.meldung.toStdString());
        // Clearing the texts each round means the comparison below sees only this case's message.
        dialoge_.leeren();
        // An answer is queued only when a message box is expected.
        if (!fall.meldung.isEmpty())
            dialoge_.antworte(dialoge::vbOK);
        const int vorher = mo->zeilenAnzahl();
        // satz succeeds exactly when no message is expected; Bis equal to Von (1.6. to 1.6.) is
        // refused like an earlier Bis.
        EXPECT_EQ(satz(*f, fall.von, fall.bis, 1.0), fall.meldung.isEmpty());
        EXPECT_EQ(dialoge_.texte(), fall.meldung.isEmpty() ? QStringList() : QStringList{fall.meldung});
        // A missing Von sends the cursor back to the Von column.
        if (fall.meldung == vonFehlt) {
            EXPECT_EQ(f->beitraege()->aktuelleSpalte(), mo->spalteNachName(QStringLiteral("Von")));
        }
        if (!fall.meldung.isEmpty()) {
            // Cancelling drops the refused row, so the row count returns to its value before the
            // case.
            f->beitraege()->CancelUpdate();
            EXPECT_EQ(mo->zeilenAnzahl(), vorher);
        }
    }
    // Three rows: the one from kasseMitZeilen plus the two accepted cases.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM [KKBeitragssätze] WHERE Nr = 11")), 3);
}

TEST_F(KKFenster, SuchnameLeerVerweigertDoppeltGemeldetUndBearbeitungBleibt)
{
    // The existing name contains an apostrophe, and the duplicate check below still finds it.
    einfuegen("Krankenkassen", {{"Nr", 1}, {"Suchname", QStringLiteral("BKK O'Neill")}});
    auto f = oeffnen();
    f->befehl(QStringLiteral("Neu"));
    // A name of blanks only is treated as missing.
    suchname(*f, QStringLiteral("   "));
    dialoge_.antworte(dialoge::vbOK);
    // In edit mode "Neu" is the save command.
    f->befehl(QStringLiteral("Neu"));
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Der Suchname für die Krankenkasse fehlt noch!\r"
                                                           "Beachten Sie bitte, daß ein eindeutiger Suchname eingetragen wird,\r"
                                                           "doppelte Suchnamen sind nicht erlaubt.")});
    EXPECT_TRUE(f->bearbeitung());

    dialoge_.leeren();
    suchname(*f, QStringLiteral("BKK O'Neill"));
    dialoge_.antworte(dialoge::vbOK);
    f->befehl(QStringLiteral("Neu"));
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Der Suchname für die Krankenkasse ist nicht eindeutig!\r"
                                                           "Bitte geben Sie einen Suchnamen an, der noch nicht vorhanden ist.")});
    EXPECT_TRUE(f->bearbeitung());
    // Two rows already carry the name: the row created by "Neu" holds the refused name while
    // editing continues.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Krankenkassen WHERE Suchname = ?"), {QStringLiteral("BKK O'Neill")}), 2);

    // "Abbruch" removes the fund "Neu" made, and the one before is current again.
    f->befehl(QStringLiteral("Schließen"));
    EXPECT_FALSE(f->bearbeitung());
    // Only fund 1 is left after the cancel.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Krankenkassen")), 1);
    EXPECT_EQ(f->aktuelleNr().toInt(), 1);
}

TEST_F(KKFenster, NeueNummerNimmtSaetzeErstattungenUndDieFirmenkasseMit)
{
    kasseMitZeilen(11);
    mitarbeiter(7, {{"Krankenkassen-Nr", 11}});
    m_.FirmenKrankenkasseNr = 11;
    auto f = oeffnen();
    // The answer for the number prompt is queued before renumbering asks for it.
    dialoge_.antworteText(QStringLiteral("20"));
    // Renumbering moves the rates, the refunds, the employee's fund reference and the company fund
    // number from 11 to 20.
    f->DatensatzNrAendern();
    EXPECT_EQ(f->aktuelleNr().toInt(), 20);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM [KKBeitragssätze] WHERE Nr = 20")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM KKErstattungen WHERE KKNr = 20")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE [Krankenkassen-Nr] = 20")), 1);
    EXPECT_EQ(m_.FirmenKrankenkasseNr, 20);
    // The grids are reloaded under the new number and still show the rate and the March refund.
    EXPECT_EQ(f->beitraege()->modell()->zeilenAnzahl(), 1);
    EXPECT_EQ(f->erstattungen()->modell()->anzeigeText(2, 1), QStringLiteral("120,00"));
}

TEST_F(KKFenster, KopieUebernimmtDieFelderUnterNeuerNummer)
{
    einfuegen("Krankenkassen", {{"Nr", 11}, {"Suchname", QStringLiteral("AOK")}, {"Telefon", QStringLiteral("0711 1")}});
    auto f = oeffnen();
    // The copy starts editing under the next number, 12, with the fields taken over.
    f->DatensatzKopieren();
    ASSERT_TRUE(f->bearbeitung());
    EXPECT_EQ(f->aktuelleNr().toInt(), 12);
    // The search name is changed before saving because a duplicate name is refused.
    suchname(*f, QStringLiteral("AOK 2"));
    f->befehl(QStringLiteral("Neu"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Telefon FROM Krankenkassen WHERE Nr = 12")).toString(), QStringLiteral("0711 1"));
}

TEST_F(KKFenster, LoeschenNenntDieBenutzerUndNimmtSaetzeUndErstattungenMit)
{
    kasseMitZeilen(11);
    mitarbeiter(7, {{"Krankenkassen-Nr", 11}});
    auto f = oeffnen();
    // Answering No to the deletion question leaves the fund in place.
    dialoge_.antworte(dialoge::vbNein);
    f->befehl(QStringLiteral("Löschen"));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    // The question lists what still uses the fund, here one employee.
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Der Datensatz wird noch verwendet von:\r1 Mitarbeiter")));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Krankenkassen")), 1);

    dialoge_.leeren();
    // Answering Yes deletes the fund together with its rates and refunds.
    dialoge_.antworte(dialoge::vbJa);
    f->befehl(QStringLiteral("Löschen"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Krankenkassen")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM [KKBeitragssätze]")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM KKErstattungen")), 0);
    // With no fund left, printing is disabled.
    EXPECT_FALSE(f->werkzeugleiste()->knopf(QStringLiteral("Drucken"))->isEnabled());
}

TEST_F(KKFenster, NeueBankWirdImBankfeldGewaehlt)
{
    kasseMitZeilen(11);
    auto f = oeffnen();
    f->befehl(QStringLiteral("Ändern"));
    // The hook stands in for the new-bank window: it inserts bank 5 and returns its number for the
    // window to select.
    f->neueBankOeffnen = [this] {
        einfuegen("Banken", {{"Nr", 5}, {"Bezeichnung", QStringLiteral("Neue Bank")}, {"BLZ", QStringLiteral("50050050")}});
        return 5L;
    };
    f->neueBankKnopf()->click();
    EXPECT_EQ(f->bank()->currentText(), QStringLiteral("Neue Bank"));
    // Saving stores the chosen bank's number, 5, with fund 11.
    f->befehl(QStringLiteral("Neu"));
    EXPECT_EQ(wert(QStringLiteral("SELECT BankNr FROM Krankenkassen WHERE Nr = 11")).toInt(), 5);
}

} // namespace
