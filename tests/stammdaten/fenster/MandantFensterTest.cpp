// The client window driven as the clerk uses it: fields typed and stored on closing, the state's
// statutory values, the bank and fund choice, the average target hours and the euro conversion.
#include "stammdaten/StammFixture.h"

#include "stammdaten/fenster/KKMask.h"
#include "testhilfe/CurrencyAusgabe.h"

#include "druck/ReportWahl.h"
#include "frame/Suchliste.h"
#include "konstanten/JahresKonstanten.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/fenster/BankAuswahl.h"
#include "stammdaten/fenster/MandantEuroUmstellung.h"
#include "stammdaten/fenster/MandantFenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

using stammdaten::fenster::MandantFenster;

namespace {

// Sends a key press and then its release straight to the widget with QApplication::sendEvent, so
// both are handled before this returns; no event queue or active window is involved.
void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier, QString text = QString())
{
    // For a letter key with no given text, the text is derived from the key code, since Qt::Key_A
    // to Qt::Key_Z equal 'A' to 'Z': Key_K with Shift gives "K", without Shift gives "k"; other
    // keys keep an empty text unless one is passed.
    if (text.isEmpty() && key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QString(QChar(mod & Qt::ShiftModifier ? key : key - Qt::Key_A + 'a'));
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}
// Three passes of processEvents, so events posted while earlier ones are handled (showing,
// activation, focus) also run before the test goes on.
void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Test environment that records what the window reports, and still runs the base behaviour for the
// client's year values.
struct StatusUmgebung : stammtest::StammUmgebung {
    // Last text per status panel number; operator[] gives an empty QString for a panel never set.
    std::map<int, QString> panel;
    int jahresParameter = 0;
    // Only the panel number and text are kept; the third argument is ignored.
    void StatusPanel(int p, const QString& text, const QString&) override { panel[p] = text; }
    void JahresParameterSetzen(data::Mandant& m, bool mitWaehrung) override
    {
        // Counts each call; the euro test compares the count before and after the conversion.
        ++jahresParameter;
        // Forwards to the data::MandantUmgebung version so the client's year values are still set
        // as in the program.
        data::MandantUmgebung::JahresParameterSetzen(m, mitWaehrung);
    }
};

class MandantFensterTest : public stammtest::StammFixture {
protected:
    // Client in 2024, month 5, state 7, with banks 1 and 2 and funds 11 and 12, which every test
    // of this fixture starts from.
    void SetUp() override
    {
        StammFixture::SetUp();
        // Installed right after the base SetUp and before any window exists, so every status
        // update from the windows lands in status_.
        m_.setzeUmgebung(&status_);
        // No WHERE clause, so every row of Mandanten gets the year, month and state.
        db().Execute(QStringLiteral("UPDATE Mandanten SET [Aktuelles Abrechnungsjahr] = 2024, [Aktueller Abrechnungsmonat] = 5, "
                                    "Bundesland = 7"));
        einfuegen("Banken", {{"Nr", 1}, {"Bezeichnung", QStringLiteral("Volksbank")}, {"BLZ", QStringLiteral("10010010")}});
        einfuegen("Banken", {{"Nr", 2}, {"Bezeichnung", QStringLiteral("Sparkasse")}, {"BLZ", QStringLiteral("20020020")}});
        // The window's fund list later shows these as "Kasse 11" and "Kasse 12".
        kasse(11);
        kasse(12);
    }
    // Shows the window and makes it the active one, then lets the events settle so focus and key
    // events sent by the tests reach it; the caller owns it, and it is destroyed at the end of the
    // caller's scope.
    std::unique_ptr<MandantFenster> oeffnen()
    {
        auto f = std::make_unique<MandantFenster>(m_);
        f->show();
        QApplication::setActiveWindow(f.get());
        warten();
        return f;
    }
    // Reads one column of Mandanten; the brackets let names with spaces, hyphens or umlauts such
    // as "Betriebs-Nr" be used as they are.
    QVariant zeile(const char* feld) { return wert(QStringLiteral("SELECT [%1] FROM Mandanten").arg(QString::fromUtf8(feld))); }
    StatusUmgebung status_;
};

TEST_F(MandantFensterTest, JedesFeldWirdBeimSchliessenGespeichertUndWiederGezeigt)
{
    // Each text field with the text typed into it; the same list is checked in the file after
    // closing and in the window after reopening.
    const std::vector<std::pair<const char*, QString>> texte = {
        {"Suchname", QStringLiteral("Muster GmbH")},
        {"Betriebs-Nr", QStringLiteral("12345678")},
        {"Finanzamt-Nr", QStringLiteral("2166")},
        {"Telefon", QStringLiteral("0711 123")},
        {"Fax", QStringLiteral("0711 124")},
        {"Steuer-Nr", QStringLiteral("99/123/45678")},
        {"Adresse 1", QStringLiteral("Muster GmbH")},
        {"Adresse 2", QStringLiteral("Hauptstr. 1")},
        {"Adresse 3", QStringLiteral("70173 Stuttgart")},
        {"Finanzamt Adresse 1", QStringLiteral("Finanzamt Mitte")},
        {"Finanzamt Adresse 2", QStringLiteral("Postfach 1")},
        {"Finanzamt Adresse 3", QStringLiteral("70049 Stuttgart")},
        {"KontoNr", QStringLiteral("4711")},
        {"BankIBAN", QStringLiteral("DE02120300000000202051")},
        {"Kontoinhaber", QStringLiteral("Muster GmbH")},
        {"BetriebsNrUnfallversicherungsträger", QStringLiteral("15250094")},
        {"MitgliedsNrUnfallversicherungsträger", QStringLiteral("M-77")},
    };
    {
        // The window lives in this block only; closing it stores the fields, and the checks below
        // read the file after it is gone.
        auto f = oeffnen();
        for (const auto& [feld, t] : texte)
            qobject_cast<QLineEdit*>(f->feld(QString::fromUtf8(feld)))->setText(t);
        qobject_cast<steuerelemente::GanzzahlEingabe*>(f->feld(QStringLiteral("Nr")))->setzeWert(5);
        qobject_cast<QCheckBox*>(f->feld(QStringLiteral("InsolvenzgeldUmlageBefreiung")))->setChecked(true);
        qobject_cast<QPlainTextEdit*>(f->feld(QStringLiteral("Bemerkung")))->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
        f->bank()->setzeWert(2);
        f->kasse()->setzeWert(12);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
        // test emits it itself as a click in the list would.
        f->bundesland()->setCurrentIndex(16);
        emit f->bundesland()->activated(16);
        f->close();
    }
    // No message at all means the store on closing went through without warnings.
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    for (const auto& [feld, t] : texte)
        EXPECT_EQ(zeile(feld).toString(), t) << feld;
    EXPECT_EQ(zeile("Nr").toInt(), 5);
    EXPECT_NE(zeile("InsolvenzgeldUmlageBefreiung").toInt(), 0);
    EXPECT_EQ(zeile("Bemerkung").toString(), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(zeile("BankNr").toInt(), 2);
    EXPECT_EQ(zeile("Krankenkassen-Nr").toInt(), 12);
    // List index 16 was chosen and 17 is stored: the stored state number is one above the index.
    EXPECT_EQ(zeile("Bundesland").toInt(), 17);

    // Closing took the stored values into the open client and the status bar.
    EXPECT_EQ(m_.MandantBundesland, 17);
    EXPECT_EQ(m_.FirmenKrankenkasseNr, 12);
    EXPECT_TRUE(m_.InsolvenzgeldUmlageBefreit);
    EXPECT_EQ(m_.BetriebsNrUVTraeger, QStringLiteral("15250094"));
    // Panel 4 shows the search name, panel 2 the month and year, here month 5 of 2024 from SetUp.
    EXPECT_EQ(status_.panel[4], QStringLiteral("Muster GmbH"));
    EXPECT_EQ(status_.panel[2], QStringLiteral("Mai - 2024"));

    // A new window reads everything back from the file, not from the closed window.
    auto f = oeffnen();
    for (const auto& [feld, t] : texte)
        EXPECT_EQ(qobject_cast<QLineEdit*>(f->feld(QString::fromUtf8(feld)))->text(), t) << feld;
    EXPECT_EQ(f->bank()->currentText(), QStringLiteral("Sparkasse"));
    EXPECT_EQ(f->kasse()->currentText(), QStringLiteral("Kasse 12"));
    EXPECT_EQ(f->bundesland()->currentText(), QStringLiteral("Berlin-Ost"));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(f->feld(QStringLiteral("Bemerkung")))->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
}

TEST_F(MandantFensterTest, SpeicherfehlerWirdGemeldetUndDasFensterSchliesstMitDenGespeichertenWerten)
{
    db().Execute(QStringLiteral("UPDATE Mandanten SET Suchname = 'Alt'"));
    // SQLite trigger that aborts every UPDATE on Mandanten, so storing on close fails.
    db().Execute(QStringLiteral("CREATE TRIGGER gesperrt BEFORE UPDATE ON Mandanten BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    auto f = oeffnen();
    qobject_cast<QLineEdit*>(f->feld(QStringLiteral("Suchname")))->setText(QStringLiteral("Neu"));
    // The answer is queued before closing, because the error message is shown during close().
    dialoge_.antworte(dialoge::vbOK);
    f->close();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    // The message text joins its lines with "\r" and carries the error number and its description.
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Daten!\rNr: ")));
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.contains(QStringLiteral("Beschreibung: ")));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Mandanten bearbeiten"));
    // The window closes even though storing failed.
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(zeile("Suchname").toString(), QStringLiteral("Alt"));
    // The status bar is refreshed from what is stored ("Alt"), not from the typed "Neu".
    EXPECT_EQ(status_.panel[4], QStringLiteral("Alt"));
}

TEST_F(MandantFensterTest, LandeswerteJeJahrMitIhrerZeilenzahl)
{
    // Per year: the expected number of rows in the statutory values and two of their percentages
    // as shown.
    const struct {
        int jahr;
        int zeilen;
        const char* rv;
        const char* av;
    } faelle[] = {
        {2008, 30, "19,90%", "3,30%"},
        {2014, 34, "18,90%", "3,00%"},
        {2019, 35, "18,60%", "2,50%"},
        {2024, 37, "18,60%", "2,60%"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.jahr);
        // Each round starts from state 7 in both the file and the client, whatever the previous
        // round's closing stored.
        db().Execute(QStringLiteral("UPDATE Mandanten SET Bundesland = 7"));
        m_.MandantBundesland = 7;
        m_.AbrJahr = fall.jahr;
        m_.AbrMonat = 6;
        auto f = oeffnen();
        // Column 0 holds the label of a value, column 1 its value for the client's year.
        auto* mo = f->landeswerte()->modell();
        EXPECT_EQ(f->bundesland()->currentText(), QStringLiteral("Hessen"));
        EXPECT_EQ(mo->zeilenAnzahl(), fall.zeilen);
        EXPECT_EQ(mo->spalte(1).caption, QStringLiteral("Wert für das Jahr: %1").arg(fall.jahr));
        std::map<QString, QString> werte;
        // Keyed by label, so the checks do not depend on the order of the rows.
        for (int z = 0; z < mo->zeilenAnzahl(); ++z)
            werte[mo->wert(z, 0).toString()] = mo->wert(z, 1).toString();
        EXPECT_EQ(werte[QStringLiteral("Rentenversicherung")], QString::fromUtf8(fall.rv));
        EXPECT_EQ(werte[QStringLiteral("Arbeitslosenversicherung")], QString::fromUtf8(fall.av));
        // Another state's values are shown without touching the constants the program computes with.
        const konstanten::JahresKonstanten vorher = konstanten::aktuell();
        f->bundesland()->setCurrentIndex(12);
        emit f->bundesland()->activated(12);
        // List index 12 shows state number 13, again one above the index.
        EXPECT_EQ(f->bundeslandNr()->text(), QStringLiteral("13"));
        EXPECT_TRUE(konstanten::aktuell() == vorher);
        EXPECT_EQ(m_.MandantBundesland, 7);
        f->close();
    }
}

TEST_F(MandantFensterTest, BundeslandUeberSiebzehnWirdBadenWuerttembergNullWaehltNichts)
{
    // A stored 20 is shown as Baden-Württemberg with number 1; a stored 0 selects nothing, shows
    // number 0 and leaves the statutory values empty.
    for (const auto& [gespeichert, text, nummer] : {std::tuple{20, "Baden-Württemberg", "1"}, std::tuple{0, "", "0"}}) {
        db().Execute(QStringLiteral("UPDATE Mandanten SET Bundesland = ?"), dao::Parameter{gespeichert});
        auto f = oeffnen();
        EXPECT_EQ(f->bundesland()->currentText(), QString::fromUtf8(text));
        EXPECT_EQ(f->bundeslandNr()->text(), QString::fromUtf8(nummer));
        // There are rows only when a state is selected.
        EXPECT_EQ(f->landeswerte()->modell()->zeilenAnzahl() > 0, gespeichert != 0);
    }
}

TEST_F(MandantFensterTest, BankUndKasseDurchTippenUndF5LeerGespeichertAlsNull)
{
    {
        auto f = oeffnen();
        f->kasse()->setFocus();
        // Shift+K in the fund list selects the first entry whose text starts with "K"; both funds
        // do, and "Kasse 11" comes first.
        taste(f->kasse(), Qt::Key_K, Qt::ShiftModifier);
        EXPECT_EQ(f->kasse()->currentText(), QStringLiteral("Kasse 11"));
        // Stands in for the search list that F5 opens: it searches "Spar" in the name column,
        // picks the hit and reports a choice with true.
        f->bank()->suchlisteOeffnen = [](frame::Suchliste& s) {
            s.suchfeld = QStringLiteral("Bezeichnung");
            s.suchen(QStringLiteral("Spar"));
            s.auswaehlen();
            return true;
        };
        f->bank()->setFocus();
        taste(f->bank(), Qt::Key_F5);
        EXPECT_EQ(f->bank()->currentText(), QStringLiteral("Sparkasse"));
        f->close();
    }
    EXPECT_EQ(zeile("BankNr").toInt(), 2);
    EXPECT_EQ(zeile("Krankenkassen-Nr").toInt(), 11);
    EXPECT_EQ(m_.FirmenKrankenkasseNr, 11);
    {
        auto f = oeffnen();
        // An empty text in the bank and a blank-only text in the fund count as no choice, and both
        // are stored as NULL.
        f->bank()->setEditText(QString());
        f->kasse()->setEditText(QStringLiteral("  "));
        f->close();
    }
    EXPECT_TRUE(zeile("BankNr").isNull());
    EXPECT_TRUE(zeile("Krankenkassen-Nr").isNull());
}

// An IBAN whose check digits do not fit is stored with a warning, as the employee's is.
TEST_F(MandantFensterTest, IBANMitFalscherPruefzifferWarntUndWirdGespeichert)
{
    {
        auto f = oeffnen();
        auto* iban = qobject_cast<QLineEdit*>(f->feld(QStringLiteral("BankIBAN")));
        iban->setFocus();
        for (const QChar c : QStringLiteral("DE02700000000000000000"))
            taste(iban, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_D + (c.unicode() - 'D'), Qt::NoModifier, QString(c));
        // The OK is queued before Return, because Return checks the IBAN and shows the warning at
        // once.
        dialoge_.antworte(dialoge::vbOK);
        taste(iban, Qt::Key_Return);
        warten();
        EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Es wurden Fehler beim Prüfen der IBAN festgestellt!\rDie Prüfziffer der IBAN "
                                                               "stimmt nicht.\r\rDie Daten werden gespeichert, sollten aber korrigiert werden.")});
        f->close();
    }
    EXPECT_EQ(zeile("BankIBAN").toString(), QStringLiteral("DE02700000000000000000"));
}

// A fund stored elsewhere while the window is open is in its fund list at once.
TEST_F(MandantFensterTest, KasseAusAnderemFensterStehtSofortInDerListe)
{
    auto f = oeffnen();
    // The fund count before the other window stores a new fund.
    const int vorher = f->kasse()->count();
    {
        stammdaten::fenster::KKMask k(m_);
        k.show();
        warten();
        // The first "Neu" starts a new fund; the second, whose button then reads "Speichern<F9>",
        // stores it.
        k.befehl(QStringLiteral("Neu"));
        qobject_cast<QLineEdit*>(k.eingabe(QStringLiteral("Suchname")))->setText(QStringLiteral("Techniker"));
        k.befehl(QStringLiteral("Neu"));   // "Speichern<F9>"
        // Leaving edit mode shows the new fund was stored.
        ASSERT_FALSE(k.bearbeitung());
    }
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    // Exactly one more entry, and the window was never reopened.
    EXPECT_EQ(f->kasse()->count(), vorher + 1);
    EXPECT_GE(f->kasse()->findText(QStringLiteral("Techniker")), 0);
    f->close();
}

TEST_F(MandantFensterTest, NeueBankWirdGewaehltAbbruchLaesstDieBank)
{
    db().Execute(QStringLiteral("UPDATE Mandanten SET BankNr = 1"));
    auto f = oeffnen();
    // Stands in for the new-bank dialog; the returned number is the bank it created, and 0 is a
    // cancel.
    f->neueBankOeffnen = [] { return 0L; };
    f->neueBankKnopf()->click();
    // After a cancel the bank chosen before stays.
    EXPECT_EQ(f->bank()->wert().toInt(), 1);
    f->neueBankOeffnen = [this] {
        // The bank is in the file before its number is returned, so the window can show it by
        // name.
        einfuegen("Banken", {{"Nr", 3}, {"Bezeichnung", QStringLiteral("Neue Bank")}, {"BLZ", QStringLiteral("30030030")}});
        return 3L;
    };
    f->neueBankKnopf()->click();
    EXPECT_EQ(f->bank()->currentText(), QStringLiteral("Neue Bank"));
    f->close();
    EXPECT_EQ(zeile("BankNr").toInt(), 3);
}

TEST_F(MandantFensterTest, DurchschnittlicheSollstundenBleibenErhalten)
{
    // An employee's row for March, which the client's grid must neither show nor change.
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 7}, {"Jahr", 2024}, {"Monat", 3}, {"SollStunden", 99.0}});
    {
        auto f = oeffnen();
        auto* g = f->durchschnitt();
        auto* mo = g->modell();
        // One row per month, January in row 0, so March is row 2 and April row 3.
        ASSERT_EQ(mo->zeilenAnzahl(), 12);
        EXPECT_EQ(mo->wert(0, 0).toString(), QStringLiteral("Januar"));
        // March is empty for the client although employee 7 has 99 hours for it.
        EXPECT_TRUE(mo->wert(2, 1).isNull());
        // The month column cannot be edited.
        EXPECT_FALSE(mo->flags(mo->index(0, 0)).testFlag(Qt::ItemIsEditable));
        g->setFocus();
        g->gehe(2, 1);
        // Column 1 takes the hours and column 2 the days, typed in the program's decimal comma
        // form.
        ASSERT_TRUE(mo->spalteAendern(2, 1, QStringLiteral("12,5")));
        ASSERT_TRUE(mo->spalteAendern(2, 2, QStringLiteral("21")));
        g->gehe(3, 1);   // leaving the row writes it
        taste(g, Qt::Key_F6);   // April takes March's hours and moves on
        // After F6 the cursor is in column 2, the days column of April.
        EXPECT_EQ(g->aktuelleSpalte(), 2);
        f->close();          // closing writes the pending April row
    }
    // Reads one column of the client's row for a month of 2024; the client's rows carry PersonalNr
    // -1.
    const auto soll = [this](int monat, const char* feld) {
        return wert(QStringLiteral("SELECT [%1] FROM DurchschnittsSollwerte WHERE PersonalNr = -1 AND Jahr = 2024 AND Monat = ?")
                        .arg(QString::fromUtf8(feld)),
                    dao::Parameter{monat});
    };
    EXPECT_FLOAT_EQ(soll(3, "SollStunden").toFloat(), 12.5f);
    EXPECT_FLOAT_EQ(soll(3, "SollTage").toFloat(), 21.0f);
    EXPECT_FLOAT_EQ(soll(4, "SollStunden").toFloat(), 12.5f);
    // Employee 7's March row still has its 99 hours.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM DurchschnittsSollwerte WHERE PersonalNr = 7 AND SollStunden = 99")), 1);

    auto f = oeffnen();
    // The stored 12.5 is shown with two decimals.
    EXPECT_EQ(f->durchschnitt()->modell()->anzeigeText(2, 1), QStringLiteral("12,50"));
    // Esc drops a pending change and closes.
    f->durchschnitt()->setFocus();
    f->durchschnitt()->gehe(4, 1);
    ASSERT_TRUE(f->durchschnitt()->modell()->spalteAendern(4, 1, QStringLiteral("7")));
    taste(f->durchschnitt(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    // The change to May was dropped: no May row was written for the client.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM DurchschnittsSollwerte WHERE PersonalNr = -1 AND Monat = 5")), 0);
}

TEST_F(MandantFensterTest, DruckenStelltZuerstDieAenderungenUndWaehltDieMandantenkarteiOhneTypwahl)
{
    std::optional<druck::DruckLL> gezeigt;
    // Stands in for the print dialog: it keeps a copy of the request and cancels, so nothing is
    // printed.
    druck::setzeDruckLLDialog([&gezeigt](druck::DruckLL& d) {
        gezeigt = d;
        d.abbruch = true;
    });
    auto f = oeffnen();
    qobject_cast<QLineEdit*>(f->feld(QStringLiteral("Suchname")))->setText(QStringLiteral("Karte GmbH"));
    f->befehl(QStringLiteral("Drucken"));
    druck::setzeDruckLLDialog({});
    ASSERT_TRUE(gezeigt.has_value());
    EXPECT_EQ(gezeigt->art, QStringLiteral("MandantenKartei"));
    EXPECT_FALSE(gezeigt->typWaehlbar);
    // The typed search name was stored before the print dialog came up, with no question asked.
    EXPECT_EQ(zeile("Suchname").toString(), QStringLiteral("Karte GmbH"));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

class EuroFenster : public MandantFensterTest {
protected:
    // A client not yet converted to the euro, in January 2001, with DM amounts on employee 7 and
    // wage group 1 for the conversion to change.
    void SetUp() override
    {
        MandantFensterTest::SetUp();
        db().Execute(QStringLiteral("UPDATE Mandanten SET EuroDatum = Null, [Aktuelles Abrechnungsjahr] = 2001"));
        m_.AbrJahr = 2001;
        m_.AbrMonat = 1;
        mitarbeiter(7, {{"Stundenlohn", abrechnungtest::geld(19.56)}, {"Monatslohn", abrechnungtest::geld(5000)}});
        einfuegen("Lohngruppe", {{"Nr", 1}, {"Suchname", QStringLiteral("A")}, {"Monatslohn", abrechnungtest::geld(3911.66)}});
    }
    // Reads one money value from a single-value query.
    basis::Currency betrag(const QString& sql) { return wert(sql).value<basis::Currency>(); }
};

TEST_F(EuroFenster, KnopfErstAbDerZweitenAktivierungUndDMMandantWirdUmgestellt)
{
    auto f = oeffnen();
    // The euro button is disabled after the first activation and enabled from the second on.
    EXPECT_FALSE(f->euroKnopf()->isEnabled());
    f->aktivieren();
    EXPECT_TRUE(f->euroKnopf()->isEnabled());

    const int vorher = status_.jahresParameter;
    // Stands in for the modal conversion dialog: it builds it, ticks both choices and starts the
    // conversion.
    f->euroDialogOeffnen = [this] {
        stammdaten::fenster::MandantEuroUmstellung d(m_);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Euro-Umstellung ab dem Jahr: 2001"));
        // Nothing is chosen for the conversion until the user ticks it, inside the frame of the choices.
        EXPECT_EQ(d.rahmen()->title(), QStringLiteral("Datenumwandlung für diese Daten:"));
        for (QCheckBox* b : {d.personendaten(), d.lohngruppen()}) {
            EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
            EXPECT_TRUE(d.rahmen()->isAncestorOf(b)) << b->text().toStdString();
            b->click();
        }
        // The "Ja" is queued for the confirming question asked when the conversion starts.
        dialoge_.antworte(dialoge::vbJa);
        d.durchfuehrenKnopf()->click();
    };
    f->euroKnopf()->click();
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Möchten Sie jetzt die Euro-Umstellung vornehmen?")});
    // The conversion set the year parameters again.
    EXPECT_GT(status_.jahresParameter, vorher);
    // 19.56 DM / 1.95583 = 10.0009 -> 10.00; 5000 -> 2556.46; 3911.66 -> 2000.00
    EXPECT_EQ(betrag(QStringLiteral("SELECT Stundenlohn FROM Personal WHERE Nr = 7")), basis::Currency::ausDouble(10.00));
    EXPECT_EQ(betrag(QStringLiteral("SELECT Monatslohn FROM Personal WHERE Nr = 7")), basis::Currency::ausDouble(2556.46));
    EXPECT_EQ(betrag(QStringLiteral("SELECT Monatslohn FROM Lohngruppe WHERE Nr = 1")), basis::Currency::ausDouble(2000.00));
    // The button is hidden after the conversion and stays hidden on the next activation; the start
    // year is the client's year.
    EXPECT_TRUE(f->euroKnopf()->isHidden());
    EXPECT_EQ(f->startjahr()->wert().toInt(), 2001);
    f->aktivieren();
    EXPECT_TRUE(f->euroKnopf()->isHidden());
}

TEST_F(EuroFenster, AbrechnungenDesJahresOderEinJahrVor1999VerweigernDieUmstellung)
{
    // 37 employees with an accounting for January 2001, the count the message names.
    for (int i = 0; i < 37; ++i) {
        mitarbeiter(100 + i);
        einfuegen("Lohnjournal", {{"PersonalNr", 100 + i}, {"Abrechnungsjahr", 2001}, {"Abrechnungsmonat", 1}});
    }
    // An accounting from December 2000 is not in the client's year and is not counted.
    einfuegen("Lohnjournal", {{"PersonalNr", 7}, {"Abrechnungsjahr", 2000}, {"Abrechnungsmonat", 12}});
    auto f = oeffnen();
    f->aktivieren();
    bool gezeigt = false;
    f->euroDialogOeffnen = [&] { gezeigt = true; };
    dialoge_.antworte(dialoge::vbOK);
    f->euroKnopf()->click();
    // The dialog was never opened, and the amounts stay in DM.
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Die Euro-Umstellung kann nur dann erfolgen,\r"
                                                           "wenn im laufenden Jahr noch keine Abrechnungen vorhanden sind!\r\r"
                                                           "Es sind momentan 37 Abrechnungen aus 2001 vorhanden.\r\r"
                                                           "Beachten Sie bitte auch die Ausführungen im Handbuch\r"
                                                           "bzw. der Online-Hilfe zur Euro-Umstellung.")});
    EXPECT_EQ(betrag(QStringLiteral("SELECT Monatslohn FROM Personal WHERE Nr = 7")), basis::Currency::ausDouble(5000));

    dialoge_.leeren();
    // In 1998 the year rule answers; the accountings of 2001 are not in that year.
    m_.AbrJahr = 1998;
    dialoge_.antworte(dialoge::vbOK);
    // Called directly, not through the button.
    f->euroUmstellung();
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Die Euro-Umstellung ist erst ab 1999 möglich!\r"
                                                           "Die Jahreseinstellung erfolgt mit Abrechnung / Jahreswechsel.")});
}

} // namespace
