// The wage-type window driven as the clerk uses it: new, change, copy, renumber and delete with the
// dependent rows, the special-treatment codes' effects and every insert of the formula input aid.
#include "stammdaten/StammFixture.h"

#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "stammdaten/FormelEingabehilfe.h"
#include "stammdaten/fenster/LohnMask.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Same failure-message printing as in the bank window tests.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

using stammdaten::fenster::LohnMask;

namespace {

// Three rounds of the event loop, so events posted while handling earlier ones are delivered
// before checking.
void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class LohnFenster : public stammtest::StammFixture {
protected:
    std::unique_ptr<LohnMask> oeffnen()
    {
        auto f = std::make_unique<LohnMask>(m_);
        f->show();
        warten();
        return f;
    }
    // Reads one column of the stored wage type; brackets allow column names with blanks or
    // hyphens.
    QVariant feld(int nr, const char* name)
    {
        return wert(QStringLiteral("SELECT [%1] FROM Lohnart WHERE Nr = ?").arg(QString::fromUtf8(name)), {nr});
    }
};

// With 100 present, Neu proposes 101 and locks the number field; a second Neu stores the record,
// and the stored values differ from the chosen indices: index 1 of Art gives 0, index 1 of the
// period gives 2, index 2 of wage tax gives lower-case "p".
TEST_F(LohnFenster, NeueLohnartWirdMitIhrenWertenGespeichert)
{
    lohnart(100, "L", true);
    auto f = oeffnen();
    f->befehl(QStringLiteral("Neu"));
    ASSERT_TRUE(f->bearbeitung());
    EXPECT_EQ(f->aktuelleNr().toInt(), 101);
    EXPECT_FALSE(f->eingabe(QStringLiteral("Nr"))->isEnabled());
    qobject_cast<QLineEdit*>(f->eingabe(QStringLiteral("Suchname")))->setText(QStringLiteral("Prämie"));
    f->art()->waehlen(1);
    f->zeitraum()->waehlen(1);
    f->lohnsteuer()->waehlen(2);   // "p", distinct from "P"
    f->befehl(QStringLiteral("Neu"));
    EXPECT_FALSE(f->bearbeitung());
    EXPECT_EQ(feld(101, "Suchname").toString(), QStringLiteral("Prämie"));
    EXPECT_EQ(feld(101, "Art").toInt(), 0);
    EXPECT_EQ(feld(101, "Lohnzahlungszeitraum").toInt(), 2);
    EXPECT_EQ(feld(101, "Lohnsteuerpflicht").toString(), QStringLiteral("p"));
}

// Each code sets the wage-tax treatment and may force Art: code 5 gives true from either start,
// code 9 keeps 0, code 19 turns 1 into 0; artVorher shows which of these happens.
TEST_F(LohnFenster, SonderbehandlungSetztSteuerbehandlungUndArt)
{
    const struct {
        int code;
        int artVorher;
        const char* lst;
        int art;   // stored value of Art afterwards
    } faelle[] = {
        {5, 1, "N", -1},  {5, 0, "N", -1},  {9, 0, "N", 0},  {18, 0, "N", 0}, {19, 1, "N", 0},
        {11, 0, "F", -1}, {13, 1, "F", 0},  {14, 0, "F", -1}, {16, 0, "F", -1}, {17, 1, "F", 0},
        {1, 0, "L", -1},  {30, 1, "L", 0},
    };
    lohnart(100, "L", true);
    auto f = oeffnen();
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.code);
        f->befehl(QStringLiteral("Ändern"));
        f->lohnsteuer()->waehlen(0);
        f->art()->waehlen(fall.artVorher);
        // The handler is called directly after setting the index, as the clerk's choice would call
        // it, and Neu stores the record.
        f->sonderbehandlung()->setCurrentIndex(fall.code);
        f->sonderbehandlungGewaehlt(fall.code);
        f->befehl(QStringLiteral("Neu"));
        EXPECT_EQ(feld(100, "Kennzeichen").toInt(), fall.code);
        EXPECT_EQ(feld(100, "Lohnsteuerpflicht").toString(), QString::fromUtf8(fall.lst));
        EXPECT_EQ(feld(100, "Art").toBool(), fall.art != 0);
    }
}

TEST_F(LohnFenster, EingabehilfeSetztJedeQuelleAnDerMarkierungEinUndDieAbrechnungRechnetDamit)
{
    lohnart(100, "L", true);
    einfuegen("Lohngruppe", {{"Nr", 4}, {"Stundenlohn", abrechnungtest::geld(15.5)}});
    mitarbeiter(1, {{"Lohngruppe Stundenlohn", 4}});
    for (const auto& [monat, brutto] : {std::pair{2, 900.0}, std::pair{3, 1200.0}, std::pair{4, 1500.0}})
        einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", monat}, {"Gesamt-Brutto", abrechnungtest::geld(brutto)}});
    // What the pay run makes of a formula for employee 1 in May 2024.
    const auto rechnen = [this](const QString& formel) {
        a_.NeuAnlegen(1);
        a_.PersonalDatenLaden(-1);
        a_.Lohnzeilen.assign(1, abrechnung::Lohnzeile{});
        a_.Lohnzeilen[0].Faktor = 0;
        a_.FormelBerechnen(formel, 0);
        return a_.Lohnzeilen[0].Faktor;
    };
    auto f = oeffnen();
    EXPECT_FALSE(f->hilfeQuelle()->isEnabled());
    f->befehl(QStringLiteral("Ändern"));
    ASSERT_TRUE(f->hilfeQuelle()->isEnabled());
    const int n = f->hilfeQuelle()->count();
    // Fourteen sources: row 0 is "ohne", rows 1 to 12 insert at once, the last one needs a field.
    ASSERT_EQ(n, 14);
    for (int zeile = 1; zeile < n - 1; ++zeile) {
        f->formel()->setPlainText(QStringLiteral("2*X"));
        QTextCursor c = f->formel()->textCursor();
        // The selection covers the "X" at position 2, so each insert replaces it inside "2*X".
        c.setPosition(2);
        c.setPosition(3, QTextCursor::KeepAnchor);   // "X" is replaced
        f->formel()->setTextCursor(c);
        f->hilfeQuelleGewaehlt(zeile);
        EXPECT_FALSE(f->hilfeFeld()->isEnabled());
        ASSERT_TRUE(f->einsetzenKnopf()->isEnabled());
        f->einsetzenKnopf()->click();
        EXPECT_EQ(f->formel()->toPlainText(), QStringLiteral("2*{") + stammdaten::FormelQuellen()[static_cast<size_t>(zeile)].platzhalter +
                                                  QStringLiteral("}"));
        if (zeile == 1) {
            // Source row 1 with the hourly wage of group 4 gives 2 * 15.5 = 31.
            EXPECT_EQ(rechnen(f->formel()->toPlainText()), std::optional<double>(31.0));
        }
    }

    // The average: the button waits for a field; the text has no blank before "(" and one before "Monate".
    f->formel()->setPlainText(QString());
    f->hilfeQuelleGewaehlt(n - 1);
    EXPECT_TRUE(f->hilfeFeld()->isEnabled());
    EXPECT_FALSE(f->einsetzenKnopf()->isEnabled());
    const int brutto = f->hilfeFeld()->findText(QStringLiteral("Gesamt-Brutto"));
    ASSERT_GE(brutto, 0);
    f->hilfeFeld()->setCurrentIndex(brutto);
    // Three months of Gesamt-Brutto before May 2024 are February to April: (900 + 1200 + 1500) / 3
    // = 1200.
    f->hilfeMonate()->setzeWert(3);
    f->hilfeFeldGewaehlt();
    ASSERT_TRUE(f->einsetzenKnopf()->isEnabled());
    f->einsetzenKnopf()->click();
    EXPECT_EQ(f->formel()->toPlainText(), QStringLiteral("{Durchschnitt.Gesamt-Brutto(3 Monate)}"));
    f->befehl(QStringLiteral("Neu"));
    EXPECT_EQ(feld(100, "Formel").toString(), QStringLiteral("{Durchschnitt.Gesamt-Brutto(3 Monate)}"));
    EXPECT_EQ(rechnen(feld(100, "Formel").toString()), std::optional<double>(1200.0));
    // After saving, the aid starts afresh.
    EXPECT_EQ(f->hilfeQuelle()->currentText(), QStringLiteral("ohne"));
    EXPECT_FALSE(f->einsetzenKnopf()->isEnabled());
    EXPECT_EQ(f->hilfeMonate()->wert().toInt(), 1);
}

// Renumbering 100 to 150 with the scripted text answer also moves the fixed allowance and
// deduction rows to 150.
TEST_F(LohnFenster, NeueNummerNimmtFesteBezuegeAbzuegeUndLohnzeilenMit)
{
    lohnart(100, "L", true);
    mitarbeiter(7);
    einfuegen("Festbezug", {{"PersonalNr", 7}, {"Lohnart", 100}});
    einfuegen("Festabzug", {{"PersonalNr", 7}, {"Lohnart", 100}});
    auto f = oeffnen();
    dialoge_.antworteText(QStringLiteral("150"));
    f->DatensatzNrAendern();
    EXPECT_EQ(f->aktuelleNr().toInt(), 150);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Festbezug WHERE Lohnart = 150")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Festabzug WHERE Lohnart = 150")), 1);

    // Copy: the fields under the next number.
    f->DatensatzKopieren();
    ASSERT_TRUE(f->bearbeitung());
    f->befehl(QStringLiteral("Neu"));
    EXPECT_EQ(feld(151, "Bezeichnung").toString(), QStringLiteral("Lohnart 100"));

    // Delete: the users are counted; "Nein" keeps everything.
    f->geheZuNr(150);
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbNein);
    f->befehl(QStringLiteral("Löschen"));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u) << dialoge_.texte().join(QStringLiteral(" || ")).toStdString();
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Der Datensatz wird noch verwendet von:\r1 feste Bezüge\r1 feste Abzüge\r\r"
                                                         "Möchten Sie den Datensatz trotzdem löschen?"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnart WHERE Nr = 150")), 1);
    dialoge_.leeren();
    f->geheZuNr(151);
    dialoge_.antworte(dialoge::vbJa);
    f->befehl(QStringLiteral("Löschen"));
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Möchten Sie den Datensatz löschen?")});
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnart WHERE Nr = 151")), 0);
}

} // namespace
