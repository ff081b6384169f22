// The wage-group and bank window, the new-bank dialog and the bank choice field, driven as a clerk
// drives them: keys, toolbar commands and cell entries, with the scripted dialog service.
#include "stammdaten/StammFixture.h"
#include "testhilfe/CurrencyAusgabe.h"

#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "frame/Programm.h"
#include "plattform/bericht/Job.h"
#include "frame/Suchliste.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/fenster/BankAuswahl.h"
#include "stammdaten/fenster/LGrpMask.h"
#include "stammdaten/fenster/NeueBank.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// gtest prints values through these overloads in failure messages; the list form joins the entries
// with " | ", so a wrong set of dialog texts shows each message on its own.
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

using stammdaten::fenster::BankAuswahl;
using stammdaten::fenster::LGrpMask;
using stammdaten::fenster::NeueBank;

namespace {

// Keys as the clerk presses them (the test library is not linked).
void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier, QString text = QString())
{
    // A letter key without text gets the character it would type: lower case unless Shift is held,
    // e.g. Key_S alone gives 'a' + (Key_S - Key_A) = 's', while Key_S with Shift keeps the key
    // code itself, which is 'S'.
    if (text.isEmpty() && key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QString(QChar(mod & Qt::ShiftModifier ? key : key - Qt::Key_A + 'a'));
    // Press and release are both delivered with sendEvent, so the widget has handled the key
    // completely before taste returns and the next check runs.
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}
// Letters are mapped to Key_A to Key_Z with Shift for capitals; any other character is sent with
// its own code point as key, e.g. '5' and '%' go out as Qt::Key_5 and Qt::Key_Percent.
void tippen(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        const QChar g = c.toUpper();
        const int key = g >= QLatin1Char('A') && g <= QLatin1Char('Z') ? Qt::Key_A + (g.unicode() - 'A') : g.unicode();
        taste(w, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}
// Three rounds of the event loop, so events posted while the earlier ones were handled are also
// delivered before the test looks at the window.
void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Builds on StammFixture, whose m_, db(), einfuegen, anzahl, wert, mitarbeiter and the scripted
// dialog service dialoge_ the tests use.
class GrpFenster : public stammtest::StammFixture {
protected:
    // Writes the bank straight into the Banken table, past the window, so a window opened
    // afterwards reads it.
    void bank(int nr, const QString& name, const QString& blz)
    {
        einfuegen("Banken", {{"Nr", nr}, {"Bezeichnung", name}, {"BLZ", blz}});
    }
    // Each window is owned by the returned pointer and destroyed at the end of the test or loop
    // pass that opened it.
    std::unique_ptr<LGrpMask> oeffnen(int datArt)
    {
        auto f = std::make_unique<LGrpMask>(m_, datArt);
        f->show();
        warten();   // the first activation
        return f;
    }
    // Looks the toolbar button up by its visible label; fromUtf8 keeps labels such as "Löschen"
    // and "Schließen" intact.
    static bool aktiv(LGrpMask& f, const char* knopf) { return f.werkzeugleiste()->knopf(QString::fromUtf8(knopf))->isEnabled(); }
    // What the clerk types into a cell of the row.
    static void zelle(LGrpMask& f, int zeile, const char* spalte, const QVariant& wert)
    {
        auto* mo = f.gitter()->modell();
        ASSERT_TRUE(mo->spalteAendern(zeile, mo->spalteNachName(QString::fromUtf8(spalte)), wert));
    }
};

// On an empty table only Neu, Suchen and Schließen are usable, since there is no row to delete or
// print.
TEST_F(GrpFenster, LeereBankTabelleBietetNurNeuSucheSchliessenUndNeuSchlaegtEinsVor)
{
    auto f = oeffnen(stammdaten::DatArtBanken);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Bankverbindungen bearbeiten"));
    EXPECT_EQ(f->gitterTitel()->text(), QStringLiteral("Bankverbindungen Suche: aus"));
    EXPECT_TRUE(aktiv(*f, "Neu"));
    EXPECT_TRUE(aktiv(*f, "Suchen"));
    EXPECT_TRUE(aktiv(*f, "Schließen"));
    EXPECT_FALSE(aktiv(*f, "Löschen"));
    EXPECT_FALSE(aktiv(*f, "Drucken"));
    EXPECT_EQ(f->gitter()->modell()->spalte(3).caption, QStringLiteral("BIC"));

    // F9 starts a new row: the cursor stands in column 1, and the number column proposes 1 because
    // no bank exists yet.
    taste(f->gitter(), Qt::Key_F9);
    const int z = f->gitter()->aktuelleZeile();
    EXPECT_EQ(z, 0);
    EXPECT_EQ(f->gitter()->aktuelleSpalte(), 1);
    EXPECT_EQ(f->gitter()->modell()->wert(z, 0).toInt(), 1);
    zelle(*f, z, "Bezeichnung", QStringLiteral("Sparkasse"));
    zelle(*f, z, "BLZ", QStringLiteral("50050000"));
    // The Neu command first stores the pending row without any message and then starts the next
    // row, whose proposed number is 2.
    f->befehl(QStringLiteral("Neu"));   // writes the pending row first
    EXPECT_TRUE(dialoge_.texte().isEmpty());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken WHERE Nr = 1 AND BLZ = '50050000'")), 1);
    EXPECT_EQ(f->gitter()->modell()->wert(f->gitter()->aktuelleZeile(), 0).toInt(), 2);
    EXPECT_TRUE(aktiv(*f, "Löschen"));
}

// Each case enters one BLZ: null leaves the BLZ untouched and types only a name, blanks count as
// missing, seven digits are short even after a leading blank, and a letter or inner blank breaks
// the digit rule.
TEST_F(GrpFenster, BankleitzahlWirdVorDemSchreibenGeprueft)
{
    const QString fehlt = QStringLiteral("Die BLZ fehlt noch! Bitte ergänzen");
    const QString kurz = QStringLiteral("Die BLZ ist unvollständig! Bitte auf 8 Ziffern ergänzen");
    const QString ziffern = QStringLiteral("Die BLZ muß aus den Ziffern 0 bis 9 bestehen! Bitte korrigieren");
    const struct {
        QVariant blz;
        QString meldung;
    } faelle[] = {
        {QVariant(), fehlt},
        {QStringLiteral("   "), fehlt},
        {QStringLiteral("1234567"), kurz},
        {QStringLiteral(" 1234567"), kurz},
        {QStringLiteral("1234a678"), ziffern},
        {QStringLiteral("1234 678"), ziffern},
        {QStringLiteral("12345678"), QString()},
    };
    auto f = oeffnen(stammdaten::DatArtBanken);
    for (const auto& fall : faelle) {
        // SCOPED_TRACE names the BLZ in every failure of this pass.
        SCOPED_TRACE(fall.blz.toString().toStdString());
        // Dialog texts are cleared per case so each check sees only that case's message.
        dialoge_.leeren();
        taste(f->gitter(), Qt::Key_F9);
        const int z = f->gitter()->aktuelleZeile();
        if (!fall.blz.isNull())
            zelle(*f, z, "BLZ", fall.blz);
        else
            zelle(*f, z, "Bezeichnung", QStringLiteral("Bank"));
        // The OK answer is queued only when a message box is expected, because the scripted
        // service needs one answer per box shown.
        if (!fall.meldung.isEmpty())
            dialoge_.antworte(dialoge::vbOK);
        // zeileSchreiben reports whether the row reached the table; a failed check returns false
        // after the message.
        const bool geschrieben = f->zeileSchreiben();
        EXPECT_EQ(geschrieben, fall.meldung.isEmpty());
        if (!fall.meldung.isEmpty()) {
            EXPECT_EQ(dialoge_.texte(), QStringList{fall.meldung});
            warten();
            // After the message the cursor is put back on column 2.
            EXPECT_EQ(f->gitter()->aktuelleSpalte(), 2);
            // CancelUpdate drops the rejected row, so the next F9 starts clean and only the last,
            // valid row is counted below.
            f->gitter()->CancelUpdate();
        }
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 1);
}

// gehe to the row past the last one opens a new row without the number F9 would propose, so both
// checks fail.
TEST_F(GrpFenster, BankzeileOhneNrUndOhneBLZBekommtBeideMeldungenUndSpalteNull)
{
    auto f = oeffnen(stammdaten::DatArtBanken);
    const int z = f->gitter()->modell()->zeilenAnzahl();
    f->gitter()->gehe(z, 1);
    zelle(*f, z, "Bezeichnung", QStringLiteral("Ohne alles"));
    // Two OK answers for two message boxes: the BLZ message comes first, then the number message.
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(f->zeileSchreiben());
    EXPECT_EQ(dialoge_.texte(), (QStringList{QStringLiteral("Die BLZ fehlt noch! Bitte ergänzen"),
                                             QStringLiteral("Die Datensatz-Nr fehlt noch! Bitte eintragen.")}));
    warten();
    // With the number also missing, the cursor ends in column 0 rather than column 2.
    EXPECT_EQ(f->gitter()->aktuelleSpalte(), 0);
}

// Closing runs the same row check: an invalid row shows the BLZ message and the window stays open;
// once the BLZ is filled, closing writes the row and hides the window.
TEST_F(GrpFenster, SchliessenSchreibtDieOffeneZeileOderBleibtOffen)
{
    auto f = oeffnen(stammdaten::DatArtBanken);
    taste(f->gitter(), Qt::Key_F9);
    zelle(*f, f->gitter()->aktuelleZeile(), "Bezeichnung", QStringLiteral("Ohne BLZ"));
    dialoge_.antworte(dialoge::vbOK);
    f->close();
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Die BLZ fehlt noch! Bitte ergänzen")});
    EXPECT_TRUE(f->isVisible());
    zelle(*f, f->gitter()->aktuelleZeile(), "BLZ", QStringLiteral("12345678"));
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken WHERE Bezeichnung = 'Ohne BLZ'")), 1);
}

// A wage-group row has no BLZ rule; the next number is 2 after the existing 1, and "18,50" with a
// decimal comma is stored as the currency 18.5.
TEST_F(GrpFenster, LohngruppeKenntNurDieNummernpruefungUndDoppelteNrIstSchreibfehler)
{
    einfuegen("Lohngruppe", {{"Nr", 1}, {"Suchname", QStringLiteral("Helfer")}});
    auto f = oeffnen(stammdaten::DatArtLohngruppen);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Lohngruppen bearbeiten"));
    taste(f->gitter(), Qt::Key_F9);
    const int z = f->gitter()->aktuelleZeile();
    EXPECT_EQ(f->gitter()->modell()->wert(z, 0).toInt(), 2);
    zelle(*f, z, "Suchname", QStringLiteral("Facharbeiter"));
    zelle(*f, z, "Stundenlohn", QStringLiteral("18,50"));
    EXPECT_TRUE(f->zeileSchreiben());
    EXPECT_EQ(wert(QStringLiteral("SELECT Stundenlohn FROM Lohngruppe WHERE Nr = 2")).value<basis::Currency>(),
              basis::Currency::ausDouble(18.5));

    taste(f->gitter(), Qt::Key_F9);
    const int z2 = f->gitter()->aktuelleZeile();
    // A duplicate number passes the window's own checks and fails only at the database, which
    // shows one box titled with the window title; the table keeps two rows.
    zelle(*f, z2, "Nr", 1);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(f->zeileSchreiben());
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Daten: 3022\r")));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Lohngruppen bearbeiten"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohngruppe")), 2);
}

// Bank 1 is used by employee 7, so the delete question lists "1 Mitarbeiter" and asks again; the
// title carries a program prefix before the window title.
TEST_F(GrpFenster, LoeschenFragtMitAnzahlDerBenutzerUndNeinBehaeltAlles)
{
    bank(1, QStringLiteral("Volksbank"), QStringLiteral("10010010"));
    bank(2, QStringLiteral("Sparkasse"), QStringLiteral("20020020"));
    mitarbeiter(7, {{"BankNr", 1}});
    auto f = oeffnen(stammdaten::DatArtBanken);
    // Row 0 is both the current and the marked row before the Delete key is pressed.
    f->gitter()->gehe(0, 0);
    f->gitter()->selectRow(0);

    dialoge_.antworte(dialoge::vbNein);
    taste(f->gitter(), Qt::Key_Delete);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Der Datensatz wird noch verwendet von:\r1 Mitarbeiter\r\r"
                                                         "Möchten Sie den Datensatz trotzdem löschen?"));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("ZQ-Lohn 27 - Bankverbindungen bearbeiten"));
    // Answering No leaves both banks in place and clears the marking.
    EXPECT_TRUE(f->gitter()->markierteZeilen().isEmpty());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 2);

    // The unused bank goes after the plain question; the last one leaves no row to delete or print.
    dialoge_.leeren();
    // Row 1 holds the unused bank, so only the plain question appears.
    f->gitter()->gehe(1, 1);
    dialoge_.antworte(dialoge::vbJa);
    f->befehl(QStringLiteral("Löschen"));
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Möchten Sie den Datensatz löschen?")});
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 1);
    // Clearing every employee's BankNr frees the last bank, so it can go as well; with no rows
    // left, Löschen and Drucken turn off again.
    db().Execute(QStringLiteral("UPDATE Personal SET BankNr = Null"));
    dialoge_.antworte(dialoge::vbJa);
    f->befehl(QStringLiteral("Löschen"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 0);
    EXPECT_FALSE(aktiv(*f, "Löschen"));
    EXPECT_FALSE(aktiv(*f, "Drucken"));
}

// Several marked rows: one question over all of them, and Yes or No for all of them at once.
TEST_F(GrpFenster, MehrereMarkierteZeilenEineFrageEineTransaktion)
{
    // Employee 7 uses group 2 through the field "Lohngruppe Stundenlohn", so the question names
    // that field in parentheses.
    for (int nr : {1, 2, 3})
        einfuegen("Lohngruppe", {{"Nr", nr}, {"Suchname", QStringLiteral("Gruppe %1").arg(nr)}});
    mitarbeiter(7, {{"Lohngruppe Stundenlohn", 2}});
    auto f = oeffnen(stammdaten::DatArtLohngruppen);
    // Marks all three rows through the selection model; it is called again before the second
    // attempt, so that attempt does not depend on what the first one left marked.
    auto markieren = [&f] {
        f->gitter()->gehe(0, 0);
        for (int z = 0; z < 3; ++z)
            f->gitter()->selectionModel()->select(f->gitter()->modell()->index(z, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(f->gitter()->markierteZeilen().size(), 3);
    };
    const QString frage = QStringLiteral("Die 3 markierten Datensätze werden noch verwendet von:\r1 Mitarbeiter (Stundenlohn)\r\r"
                                         "Möchten Sie die Datensätze trotzdem löschen?");
    markieren();
    // Delete key with No: one question for all three rows and nothing deleted.
    dialoge_.antworte(dialoge::vbNein);
    taste(f->gitter(), Qt::Key_Delete);
    EXPECT_EQ(dialoge_.texte(), QStringList{frage});
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohngruppe")), 3);

    dialoge_.leeren();
    markieren();
    // The toolbar command with Yes asks the same single question and removes all three rows, the
    // used one included.
    dialoge_.antworte(dialoge::vbJa);
    f->befehl(QStringLiteral("Löschen"));
    EXPECT_EQ(dialoge_.texte(), QStringList{frage});
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohngruppe")), 0);
}

// The delete lock is read when the window opens: it is reset at once after opening, yet the button
// stays hidden and the Delete key shows no dialog and deletes nothing.
TEST_F(GrpFenster, LoeschsperreVerstecktLoeschenUndEntfTutNichts)
{
    bank(1, QStringLiteral("Volksbank"), QStringLiteral("10010010"));
    frame::programm().opt.LoeschsperreStammdaten = true;
    auto f = oeffnen(stammdaten::DatArtBanken);
    frame::programm().opt.LoeschsperreStammdaten = false;
    EXPECT_FALSE(f->werkzeugleiste()->knopfSichtbar(QStringLiteral("Löschen")));
    f->gitter()->selectRow(0);
    taste(f->gitter(), Qt::Key_Delete);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 1);
}

// A header click sorts by that column and shows it in the sort box; a second click on the same
// column switches to descending, and the data source then ends in an ORDER BY on the bracketed
// column.
TEST_F(GrpFenster, KopfKlickSortiertUndKehrtUmF8SpringtWeiter)
{
    bank(1, QStringLiteral("Zentralbank"), QStringLiteral("30030030"));
    bank(2, QStringLiteral("Aktienbank"), QStringLiteral("10010010"));
    auto f = oeffnen(stammdaten::DatArtBanken);
    auto* mo = f->gitter()->modell();
    f->kopfKlick(mo->spalteNachName(QStringLiteral("Bezeichnung")));
    EXPECT_EQ(f->sortierCombo()->currentText(), QStringLiteral("Bezeichnung"));
    EXPECT_EQ(mo->wert(0, 1).toString(), QStringLiteral("Aktienbank"));
    f->kopfKlick(mo->spalteNachName(QStringLiteral("Bezeichnung")));
    EXPECT_TRUE(f->absteigend()->isChecked());
    EXPECT_EQ(mo->wert(0, 1).toString(), QStringLiteral("Zentralbank"));
    EXPECT_TRUE(f->datenquelle().startsWith(QStringLiteral("SELECT * FROM Banken ORDER BY Banken.[")));

    // F8 moves the sort box to its next entry, wrapping from the last back to the first.
    const int n = f->sortierCombo()->count();
    f->sortierCombo()->setCurrentIndex(n - 1);
    taste(f->gitter(), Qt::Key_F8);
    EXPECT_EQ(f->sortierCombo()->currentIndex(), 0);
}

// Shift+F2 opens the calculator through the rechnerOeffnen hook; it takes the result over only in
// the wage-group window and only from column 2 on, so of these three cases only the first gives
// true.
TEST_F(GrpFenster, RechnerUebernimmtNurBeiLohngruppenAbSpalteZwei)
{
    einfuegen("Lohngruppe", {{"Nr", 1}, {"Suchname", QStringLiteral("Helfer")}});
    bank(1, QStringLiteral("Volksbank"), QStringLiteral("10010010"));
    for (const auto& [datArt, spalte, erwartet] : {std::tuple{stammdaten::DatArtLohngruppen, 2, true},
                                                   std::tuple{stammdaten::DatArtLohngruppen, 1, false},
                                                   std::tuple{stammdaten::DatArtBanken, 2, false}}) {
        auto f = oeffnen(datArt);
        std::optional<bool> uebernahme;
        // The hook replaces the real calculator and records the flag it is called with.
        f->rechnerOeffnen = [&](bool u) { uebernahme = u; };
        // The grid gets focus first so the key acts as it does for the clerk.
        f->gitter()->setFocus();
        f->gitter()->gehe(0, spalte);
        taste(f->gitter(), Qt::Key_F2, Qt::ShiftModifier);
        ASSERT_TRUE(uebernahme.has_value());
        EXPECT_EQ(*uebernahme, erwartet) << datArt << "/" << spalte;
    }
}

// ---- the new-bank dialog ----

TEST_F(GrpFenster, NeueBankPrueftInIhrerReihenfolgeUndBleibtOffen)
{
    // The dialog proposes 4, one above the highest existing number 3, and checks in this order:
    // missing number, BLZ not eight digits, number taken, BLZ taken; each failure keeps the dialog
    // open and stores nothing.
    bank(3, QStringLiteral("Volksbank"), QStringLiteral("10010010"));
    const struct {
        QVariant nr;
        QString blz;
        QString meldung;
    } faelle[] = {
        {QVariant(), QStringLiteral("20020020"), QStringLiteral("Bitte erst eine Bank-Nr angeben!")},
        {4, QStringLiteral("2002002"), QStringLiteral("Die Bankleitzahl muß aus 8 Ziffern bestehen! Bitte korrigieren")},
        {4, QStringLiteral("2002002x"), QStringLiteral("Die Bankleitzahl muß aus 8 Ziffern bestehen! Bitte korrigieren")},
        {3, QStringLiteral("20020020"), QStringLiteral("Die Bank-Nr ist schon vorhanden! Bitte korrigieren!")},
        {4, QStringLiteral("10010010"), QStringLiteral("Die Bankleitzahl ist schon vorhanden! Bitte korrigieren!")},
    };
    NeueBank d(m_);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Neue Bankverbindung"));
    EXPECT_EQ(d.nummer(), 4);
    d.show();
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.meldung.toStdString());
        dialoge_.leeren();
        d.nummerFeld()->setzeWert(fall.nr);
        d.bankleitzahl()->setText(fall.blz);
        dialoge_.antworte(dialoge::vbOK);
        d.speichernKnopf()->click();
        EXPECT_EQ(dialoge_.texte(), QStringList{fall.meldung});
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 1);

    // Name and BIC may stay empty.
    dialoge_.leeren();
    d.nummerFeld()->setzeWert(4);
    d.bankleitzahl()->setText(QStringLiteral("20020020"));
    d.speichernKnopf()->click();
    EXPECT_TRUE(dialoge_.texte().isEmpty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.nummer(), 4);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken WHERE Nr = 4")), 1);
}

// A bank stored through the new-bank dialog (from the employee window) is at once in an open bank
// window; a number outside 1 to 999999 gets the range message and nothing is stored.
TEST_F(GrpFenster, NeueBankErscheintImOffenenBankfenster)
{
    // The frame's range message, as the running program has it.
    frame::FensterdiensteEinrichten();
    struct Zurueck {
        ~Zurueck() { steuerelemente::setzeFensterdienste(nullptr); }
    } zurueck;
    bank(3, QStringLiteral("Volksbank"), QStringLiteral("10010010"));
    auto f = oeffnen(stammdaten::DatArtBanken);
    ASSERT_EQ(f->gitter()->modell()->zeilenAnzahl(), 1);
    NeueBank d(m_);
    d.show();
    // setText puts the raw text in the field, so the range check runs only on saving: 1000000 is
    // out of range, the message names the field "&Nummer", and no row is stored.
    d.nummerFeld()->setText(QStringLiteral("1000000"));
    d.bankleitzahl()->setText(QStringLiteral("20020020"));
    dialoge_.antworte(dialoge::vbOK);
    d.speichernKnopf()->click();
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: &Nummer\r")))
        << dialoge_.texte()[0].toStdString();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 1);
    dialoge_.leeren();
    // With a valid number the save succeeds, and the already open bank window shows the new bank
    // without being reopened.
    d.nummerFeld()->setzeWert(4);
    d.speichernKnopf()->click();
    EXPECT_TRUE(dialoge_.texte().isEmpty());
    EXPECT_EQ(f->gitter()->modell()->zeilenAnzahl(), 2);
}

// Cancel button, Escape in the BLZ field and closing the window all end the dialog with number 0
// and store nothing; on the empty table each new dialog proposes 1.
TEST_F(GrpFenster, NeueBankAbbruchEscUndSchliessfeldGebenNull)
{
    for (int art = 0; art < 3; ++art) {
        NeueBank d(m_);
        EXPECT_EQ(d.nummer(), 1);   // empty bank table
        d.show();
        d.bankleitzahl()->setText(QStringLiteral("20020020"));
        if (art == 0)
            d.abbruchKnopf()->click();
        else if (art == 1)
            taste(d.bankleitzahl(), Qt::Key_Escape);
        else
            d.close();
        EXPECT_EQ(d.nummer(), 0) << art;
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Banken")), 0);
}

// ---- the bank choice field ----

class BankFeld : public GrpFenster {
protected:
    // Four banks, one whose name holds % and _, the LIKE wildcards; the field is built after them
    // so its list contains them, and it gets window activation and focus so key events act as
    // typed.
    void SetUp() override
    {
        GrpFenster::SetUp();
        bank(1, QStringLiteral("Volksbank"), QStringLiteral("10010010"));
        bank(2, QStringLiteral("Sparda"), QStringLiteral("20020020"));
        bank(3, QStringLiteral("Sparkasse"), QStringLiteral("30030030"));
        bank(4, QStringLiteral("50%_Bank"), QStringLiteral("40040040"));
        feld_ = std::make_unique<BankAuswahl>(db(), stammdaten::fenster::BankAuswahlArt());
        feld_->show();
        QApplication::setActiveWindow(feld_.get());
        feld_->setFocus();
        warten();
    }
    std::unique_ptr<BankAuswahl> feld_;
};

// 'S' completes to the first match by number, Sparda (2) before Sparkasse (3); the typed part
// stays unmarked and the rest is marked, so the next letter continues the name.
TEST_F(BankFeld, BuchstabenErgaenzenDenErstenNachNrUndLassenDieGetipptenUnmarkiert)
{
    taste(feld_.get(), Qt::Key_S);
    EXPECT_EQ(feld_->currentText(), QStringLiteral("Sparda"));
    EXPECT_EQ(feld_->lineEdit()->selectionStart(), 1);
    EXPECT_EQ(feld_->lineEdit()->selectedText(), QStringLiteral("parda"));
    EXPECT_EQ(feld_->wert().toInt(), 2);
    taste(feld_.get(), Qt::Key_P);
    taste(feld_.get(), Qt::Key_A);
    taste(feld_.get(), Qt::Key_R);
    taste(feld_.get(), Qt::Key_K);
    EXPECT_EQ(feld_->currentText(), QStringLiteral("Sparkasse"));
    EXPECT_EQ(feld_->lineEdit()->selectedText(), QStringLiteral("asse"));
    EXPECT_EQ(feld_->wert().toInt(), 3);

    // A letter no name continues selects the whole text and starts the count again.
    taste(feld_.get(), Qt::Key_Q);
    EXPECT_EQ(feld_->currentText(), QStringLiteral("Sparkq"));
    EXPECT_EQ(feld_->lineEdit()->selectedText(), QStringLiteral("Sparkq"));
    taste(feld_.get(), Qt::Key_V, Qt::ShiftModifier);
    EXPECT_EQ(feld_->currentText(), QStringLiteral("Volksbank"));
    EXPECT_EQ(feld_->lineEdit()->selectionStart(), 1);
}

// "50%_B" is matched literally, not as a pattern, and finds bank 4; deleting all text leaves both
// value and field value null.
TEST_F(BankFeld, MusterzeichenWerdenWoertlichGesuchtUndLeererTextIstKeineBank)
{
    tippen(feld_.get(), QStringLiteral("50%_B"));
    EXPECT_EQ(feld_->currentText(), QStringLiteral("50%_Bank"));
    EXPECT_EQ(feld_->wert().toInt(), 4);
    feld_->lineEdit()->selectAll();
    taste(feld_.get(), Qt::Key_Delete);
    EXPECT_TRUE(feld_->wert().isNull());
    EXPECT_TRUE(feld_->feldWert().isNull());
}

// F5 opens the search list through the suchlisteOeffnen hook; a cancelled list (false) keeps value
// 1 and focus in the field.
TEST_F(BankFeld, F5WaehltAusDerSuchlisteUndAbbruchLaesstDasFeld)
{
    feld_->setzeWert(1);
    feld_->suchlisteOeffnen = [](frame::Suchliste&) { return false; };
    taste(feld_.get(), Qt::Key_F5);
    EXPECT_EQ(feld_->wert().toInt(), 1);
    EXPECT_TRUE(feld_->hasFocus());

    // A list that chooses Sparkasse sets value 3 and shows its name fully marked.
    feld_->suchlisteOeffnen = [](frame::Suchliste& s) {
        s.suchfeld = QStringLiteral("Bezeichnung");
        s.suchen(QStringLiteral("Sparkasse"));
        s.auswaehlen();
        return true;
    };
    taste(feld_.get(), Qt::Key_F5);
    EXPECT_EQ(feld_->wert().toInt(), 3);
    EXPECT_EQ(feld_->currentText(), QStringLiteral("Sparkasse"));
    EXPECT_EQ(feld_->lineEdit()->selectedText(), QStringLiteral("Sparkasse"));
}

// neuLesen rereads the table, so the fifth bank is listed, fifth in the list, and can be chosen.
TEST_F(BankFeld, NeuGelesenZeigtEineNeueBankAnIhrerStelle)
{
    bank(5, QStringLiteral("Neue Bank"), QStringLiteral("50050050"));
    feld_->neuLesen();
    feld_->setzeWert(5);
    EXPECT_EQ(feld_->currentText(), QStringLiteral("Neue Bank"));
    EXPECT_EQ(feld_->findText(QStringLiteral("Neue Bank")), 4);
}

// The list printed to the screen reaches the program's print job (its preview), not a job of its
// own that has no screen and no printers.
TEST_F(GrpFenster, DruckGehtUeberDenDruckauftragDesProgramms)
{
    bank(1, QStringLiteral("Sparkasse"), QStringLiteral("50050000"));
    // Records each preview file that is not empty; exactly one recorded file shows that the print
    // reached this job.
    struct Vorschau : bericht::Oberflaeche {
        QStringList dateien;
        void vorschau(const QString& pdf, const QString&) override
        {
            if (QFileInfo(pdf).size() > 0)
                dateien << pdf;
        }
    } vorschau;
    bericht::Job job;
    job.setzeOberflaeche(&vorschau);
    // The job and the print dialog hook are global; both are reset after the command so later
    // tests do not see them.
    bericht::setzeProgrammJob(&job);
    druck::kontext().ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
    // The hook answers the print dialog as if the clerk chose screen output and did not cancel.
    druck::setzeDruckLLDialog([](druck::DruckLL& d) {
        d.abbruch = false;
        d.knopf = 1;
        d.ziel = 0;   // screen
        d.ausgewaehlt = 0;
    });
    auto f = oeffnen(stammdaten::DatArtBanken);
    f->befehl(QStringLiteral("Drucken"));
    bericht::setzeProgrammJob(nullptr);
    druck::setzeDruckLLDialog({});
    EXPECT_EQ(vorschau.dateien.size(), 1);
}

} // namespace
