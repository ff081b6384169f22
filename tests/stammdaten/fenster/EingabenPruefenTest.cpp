// What a clerk types that the windows must not take as it stands: dates with two-digit or impossible
// years, numbers beyond their range, control characters, texts in code lists, search bounds that are no
// date or number, renumbering to no whole number, a new record beyond the key range, and the pay-run
// window's day and leave inputs. Each gives its message and stores nothing wrong. Also the change
// notifier: an open pay-run window lists an employee saved in the employee window.
#include "stammdaten/StammFixture.h"

#include "abrechnung/fenster/AbrgMask.h"
#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/Suche.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Fensterbasis.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/fenster/PersonalFenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <memory>

// With this, a failed EXPECT_EQ on message lists prints the texts joined by " | " instead of raw
// bytes.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

using stammdaten::fenster::PersonalFenster;

// The event loop runs three times, so that events posted while earlier ones were handled are
// delivered before the test checks the window.
void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Characters typed one by one into the focused input, as the keyboard sends them.
void tippen(QWidget* w, const QString& text)
{
    // Focus comes first so the input box gets the key events, as it would while the clerk types.
    w->setFocus();
    for (const QChar c : text) {
        const QChar g = c.toUpper();
        // Letters map to Qt::Key_A to Key_Z in either case. Other ASCII characters use their own
        // code as the key, and anything else, such as 'ü', is sent as Key_unknown. Every event
        // still carries the character as its text.
        const int key = g >= QLatin1Char('A') && g <= QLatin1Char('Z') ? Qt::Key_A + (g.unicode() - 'A')
                        : c.unicode() < 128                            ? c.unicode()
                                                                       : int(Qt::Key_unknown);
        QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
        QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &los);
    }
}

// All text is selected and deleted. If the input has a mask, clear() empties it as well.
void leeren(QLineEdit* e)
{
    e->setFocus();
    e->selectAll();
    e->del();
    if (!e->inputMask().isEmpty())
        e->clear();
}

// Builds the range message expected from a bound input. Whether min contains '.' picks the ending:
// "01.01.1900" is a date, "0" a number.
QString bereich(const QString& feld, const QString& eingabe, const QString& min, const QString& max)
{
    const QString s = QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: ") + feld + QStringLiteral("\rIhre Eingabe: ") +
                      eingabe + QStringLiteral("\r\rMinimalwert: ") + min + QStringLiteral("\rMaximalwert: ") + max;
    // A date keeps what was typed; a number gets its lower bound.
    return s + (min.contains(QLatin1Char('.')) ? QStringLiteral("\r\rBitte die Eingabe prüfen")
                                               : QStringLiteral("\r\rDer Minimalwert wird daher eingesetzt! Bitte die Eingabe prüfen"));
}

// Builds the message expected when text typed into a code list matches no entry.
QString nichtInListe(const QString& feld, const QString& eingabe)
{
    return QStringLiteral("Die Eingabe ist in der Liste nicht vorhanden!\r\rEingabefeld: ") + feld + QStringLiteral("\rIhre Eingabe: ") +
           eingabe + QStringLiteral("\r\rBitte wählen Sie einen Eintrag aus der Liste.");
}

class EingabenPruefenTest : public stammtest::StammFixture {
protected:
    void SetUp() override
    {
        StammFixture::SetUp();
        frame::ListenZustand(m_, true);
        // Program options are reset to their defaults so that no case inherits options from an
        // earlier test.
        frame::programm().opt = frame::Optionen{};
        // The stored "PersonalAktiveMA" window-state value is removed so the employee window opens
        // without one left over.
        registry::DeleteSetting(registry::App, QStringLiteral("Window State"), QStringLiteral("PersonalAktiveMA"));
        // The frame's range message, as the running program has it.
        frame::FensterdiensteEinrichten();
        // These are the values the reset at the start of each case restores. Employee 2 joined in
        // 2021 and earns 900, which the search cases use to tell the two employees apart.
        mitarbeiter(1, {{"Suchname", QStringLiteral("Albers")},
                        {"Aktiv", true},
                        {"Eintrittsdatum", QDate(2020, 3, 1)},
                        {"Geburtsdatum", QDate(1980, 6, 1)},
                        {"Kinderzahl", 1},
                        {"Zahlungsart", 1},
                        {"Monatslohn", abrechnungtest::geld(1500)}});
        mitarbeiter(2, {{"Suchname", QStringLiteral("Berger")},
                        {"Aktiv", true},
                        {"Eintrittsdatum", QDate(2021, 4, 1)},
                        {"Monatslohn", abrechnungtest::geld(900)}});
    }
    void TearDown() override
    {
        // The windows are destroyed before the window services are cleared and the fixture's
        // database is torn down.
        f_.reset();
        abrg_.reset();
        steuerelemente::setzeFensterdienste(nullptr);
        StammFixture::TearDown();
    }

    // A new window replaces the previous one, which is destroyed, and it is shown and settled
    // before use.
    PersonalFenster& oeffnen()
    {
        f_ = std::make_unique<PersonalFenster>(m_);
        f_->show();
        warten();
        return *f_;
    }

public:
    // What the cases of the table reach through the fixture.
    QLineEdit* zeile(const char* feld) { return qobject_cast<QLineEdit*>(f_->eingabe(QString::fromUtf8(feld))); }
    // Reads the column from the database, not from the window, so only what was actually saved is
    // seen.
    QVariant feld(const char* f, int nr = 1)
    {
        return wert(QStringLiteral("SELECT [%1] FROM Personal WHERE Nr = ?").arg(QString::fromUtf8(f)), {nr});
    }
    using StammFixture::anzahl;
    using StammFixture::db;
    using StammFixture::dialoge_;
    using StammFixture::mitarbeiter;

protected:
    std::unique_ptr<PersonalFenster> f_;
    std::unique_ptr<abrechnung::fenster::AbrgMask> abrg_;
};

// One input case. eingeben acts, meldungen lists the dialog texts expected in order, and pruefen
// checks the result. If eingabe is not null, it answers the first dialog, a text prompt.
struct Fall {
    const char* name;
    std::function<void(EingabenPruefenTest&, PersonalFenster&)> eingeben;
    QStringList meldungen;
    std::function<void(EingabenPruefenTest&, PersonalFenster&)> pruefen;
    QString eingabe = QString(); // typed into an input box before the messages
};

TEST_F(EingabenPruefenTest, EingabenGebenIhreMeldungUndSpeichernNichtsFalsches)
{
    // Typed into an input of employee 1 while editing, then "Speichern<F9>".
    auto getippt = [](const char* feld, const QString& text) {
        // The field is edited through key events, then "Neu" is given while editing, which saves.
        return [feld, text](EingabenPruefenTest& t, PersonalFenster& f) {
            f.befehl(QStringLiteral("Ändern"));
            QLineEdit* e = t.zeile(feld);
            leeren(e);
            tippen(e, text);
            f.befehl(QStringLiteral("Neu"));
        };
    };
    auto gespeichert = [](const char* feld, const QVariant& erwartet) {
        return [feld, erwartet](EingabenPruefenTest& t, PersonalFenster&) { EXPECT_EQ(t.feld(feld), erwartet); };
    };
    // A refused entry leaves the record as stored; the editing is cancelled afterwards.
    auto unveraendert = [](const char* feld, const QVariant& gespeichert) {
        // After the refusal the window is still editing and the stored value is unchanged. Closing
        // cancels the edit, and the value is still unchanged.
        return [feld, gespeichert](EingabenPruefenTest& t, PersonalFenster& f) {
            EXPECT_TRUE(f.bearbeitung());
            EXPECT_EQ(t.feld(feld), gespeichert);
            f.befehl(QStringLiteral("Schließen"));
            EXPECT_EQ(t.feld(feld), gespeichert);
        };
    };
    auto combo = [](int index, const QString& text) {
        return [index, text](EingabenPruefenTest&, PersonalFenster& f) {
            f.befehl(QStringLiteral("Ändern"));
            steuerelemente::CodeCombo* c = f.combo(index);
            c->lineEdit()->setFocus();
            c->lineEdit()->selectAll();
            c->lineEdit()->del();
            tippen(c->lineEdit(), text);
            f.befehl(QStringLiteral("Neu"));
        };
    };
    auto vonBis = [](const char* spalte, const QString& von, const QString& bis) {
        return [spalte, von, bis](EingabenPruefenTest&, PersonalFenster& f) {
            // The search dialog is replaced by a function that fills the from/to bounds of the
            // named column on tab 1 and confirms.
            f.suchDialogOeffnen = [spalte, von, bis](frame::Datensuche& d) {
                d.tab = 1;
                for (frame::VonBisZeile& z : d.zeilen)
                    if (z.feld == QString::fromUtf8(spalte)) {
                        z.von = von;
                        z.bis = bis;
                    }
                return d.ok();
            };
            f.befehl(QStringLiteral("Suchen"));
        };
    };
    auto liste = [](std::vector<int> nummern) {
        return [nummern](EingabenPruefenTest&, PersonalFenster& f) {
            std::vector<int> gezeigt;
            // Collects the Nr of each row in the search list in display order, so the order is
            // compared too.
            auto* mo = f.suchliste()->modell();
            for (int z = 0; z < mo->zeilenAnzahl(); ++z)
                gezeigt.push_back(mo->wert(z, mo->spalteNachName(QStringLiteral("Nr"))).toInt());
            EXPECT_EQ(gezeigt, nummern);
        };
    };
    const QString datumMin = QStringLiteral("01.01.1900"), datumMax = QStringLiteral("31.12.2100");
    const QString keinDatum = QStringLiteral("\" im Feld \"Eintrittsdatum\" ist kein gültiges "
                                             "Datum!\r\rBitte korrigieren Sie die Von/Bis-Grenze.");

    // The case "fünfstelliges Jahr" types 01.01.10000, but its message shows 01.01.1000: the fifth
    // year digit never reaches the field.
    const Fall faelle[] = {
        {"zweistelliges Jahr", getippt("Eintrittsdatum", QStringLiteral("01.01.24")), {}, gespeichert("Eintrittsdatum", QDate(2024, 1, 1))},
        {"kurzes Datum", getippt("Eintrittsdatum", QStringLiteral("1.1.24")), {}, gespeichert("Eintrittsdatum", QDate(2024, 1, 1))},
        {"Jahr 99", getippt("Geburtsdatum", QStringLiteral("2.3.99")), {}, gespeichert("Geburtsdatum", QDate(1999, 3, 2))},
        {"Jahr 1024",
         getippt("Eintrittsdatum", QStringLiteral("01.01.1024")),
         {bereich(QStringLiteral("Eintritt"), QStringLiteral("01.01.1024"), datumMin, datumMax)},
         unveraendert("Eintrittsdatum", QDate(2020, 3, 1))},
        {"fünfstelliges Jahr",
         getippt("Eintrittsdatum", QStringLiteral("01.01.10000")),
         {bereich(QStringLiteral("Eintritt"), QStringLiteral("01.01.1000"), datumMin, datumMax)},
         unveraendert("Eintrittsdatum", QDate(2020, 3, 1))},
        {"Geburtsdatum 9999",
         getippt("Geburtsdatum", QStringLiteral("31.12.9999")),
         {bereich(QStringLiteral("Geboren am"), QStringLiteral("31.12.9999"), datumMin, datumMax)},
         unveraendert("Geburtsdatum", QDate(1980, 6, 1))},
        {"gespeichertes Enddatum 9999 bleibt",
         [](EingabenPruefenTest& t, PersonalFenster& f) {
             // The out-of-range date is written straight to the database. Saving after an edit to
             // another field must store the change without a range message for the untouched date.
             t.db().Execute(QStringLiteral("UPDATE Personal SET Austrittsdatum = #12-31-9999# WHERE Nr = 1"));
             f.datenNeuLesen();
             f.befehl(QStringLiteral("Ändern"));
             t.zeile("Suchname")->setText(QStringLiteral("Albers-Neu"));
             f.befehl(QStringLiteral("Neu"));
         },
         {},
         [](EingabenPruefenTest& t, PersonalFenster& f) {
             EXPECT_FALSE(f.bearbeitung());
             EXPECT_EQ(t.feld("Suchname"), QStringLiteral("Albers-Neu"));
             EXPECT_EQ(t.feld("Austrittsdatum"), QDate(9999, 12, 31));
         }},
        {"20 Ziffern",
         getippt("Kinderzahl", QStringLiteral("12345678901234567890")),
         {bereich(QStringLiteral("Kinderzahl"), QStringLiteral("12345678901234567890"), QStringLiteral("0"), QStringLiteral("99"))},
         unveraendert("Kinderzahl", 1)},
        {"Steuerzeichen",
         [](EingabenPruefenTest& t, PersonalFenster& f) {
             f.befehl(QStringLiteral("Ändern"));
             QLineEdit* e = t.zeile("Suchname");
             leeren(e);
             // A NUL and a tab are inserted directly. The stored name, "Albers2", has both
             // removed.
             e->insert(QStringLiteral("Al") + QChar(0) + QStringLiteral("bers\t2"));
             f.befehl(QStringLiteral("Neu"));
         },
         {},
         gespeichert("Suchname", QStringLiteral("Albers2"))},
        {"Code nicht in der Liste",
         combo(28, QStringLiteral("XY")),
         {nichtInListe(QStringLiteral("Kennbuchstabe FR"), QStringLiteral("XY"))},
         [](EingabenPruefenTest& t, PersonalFenster& f) {
             // After the refusal the combo is empty and editing continues. Saving then succeeds
             // and stores no 'XY'.
             EXPECT_TRUE(f.bearbeitung());
             EXPECT_TRUE(f.combo(28)->currentText().isEmpty());
             f.befehl(QStringLiteral("Neu"));
             EXPECT_FALSE(f.bearbeitung());
             EXPECT_EQ(t.anzahl(QStringLiteral("SELECT Count(*) FROM Jahreswerte WHERE [Kennbuchstabe "
                                               "FR LStBescheinigung] = 'XY'")),
                       0);
         }},
        {"Text in der Zahlungsart",
         combo(0, QStringLiteral("abc")),
         {nichtInListe(QStringLiteral("Zahlungsart"), QStringLiteral("abc"))},
         [](EingabenPruefenTest& t, PersonalFenster& f) {
             f.befehl(QStringLiteral("Neu"));
             EXPECT_FALSE(f.bearbeitung());
             // The refused text does not replace the stored payment type 1.
             EXPECT_EQ(t.feld("Zahlungsart"), 1);
         }},
        {"IBAN mit falscher Prüfziffer",
         getippt("BankIBAN", QStringLiteral("DE02700000000000000000")),
         {QStringLiteral("Es wurden Fehler beim Prüfen der IBAN festgestellt!\rDie "
                         "Prüfziffer der IBAN stimmt nicht.\r\r"
                         "Die Daten werden gespeichert, sollten aber korrigiert werden.")},
         gespeichert("BankIBAN", QStringLiteral("DE02700000000000000000"))},
        {"kein Tag des Kalenders",
         vonBis("Eintrittsdatum", QStringLiteral("31.02.2024"), QString()),
         {QStringLiteral("Die Eingabe \"31.02.2024") + keinDatum},
         liste({1, 2})},
        {"Monat 13 als Obergrenze",
         vonBis("Eintrittsdatum", QString(), QStringLiteral("32.13.2024")),
         {QStringLiteral("Die Eingabe \"32.13.2024") + keinDatum},
         liste({1, 2})},
        {"Betrag mit Tausenderpunkt", vonBis("Monatslohn", QStringLiteral("1.000,50"), QString()), {}, liste({1})},
        {"Datumsgrenze zweistellig", vonBis("Eintrittsdatum", QStringLiteral("1.1.21"), QString()), {}, liste({2})},
        {"Nummer mit Komma",
         [](EingabenPruefenTest&, PersonalFenster& f) { f.DatensatzNrAendern(); },
         {QStringLiteral("Bitte geben Sie die neue Personal-Nr ein.\r\rDie damit "
                         "verbundenen Daten werden auf die neue Nr geändert."),
          QStringLiteral("Die neue Datensatz-Nr muß eine ganze Zahl "
                         "sein!\r\rIhre Eingabe: 2,5")},
         [](EingabenPruefenTest& t, PersonalFenster&) {
             // The rejected number changes nothing: both employees still exist.
             EXPECT_EQ(t.anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE Nr IN (1, 2)")), 2);
         },
         QStringLiteral("2,5")},
        {"Neu über der höchsten Nummer",
         [](EingabenPruefenTest& t, PersonalFenster& f) {
             // With the top number 999999 taken, no new number can be given.
             t.mitarbeiter(999999);
             f.befehl(QStringLiteral("Neu"));
         },
         {QStringLiteral("Es kann kein neuer Datensatz angelegt werden!\r\rDie "
                         "höchste Nummer 999999 ist bereits vergeben.")},
         [](EingabenPruefenTest& t, PersonalFenster& f) {
             EXPECT_FALSE(f.bearbeitung());
             EXPECT_EQ(t.anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE Nr > 999999")), 0);
             // Employee 999999 is removed so that later cases open the window without him.
             t.db().Execute(QStringLiteral("DELETE FROM Personal WHERE Nr = 999999"));
         }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Every case starts from employee 1 as the fixture stored him.
        db().Execute(QStringLiteral("UPDATE Personal SET Suchname = 'Albers', Eintrittsdatum = "
                                    "#03-01-2020#, Geburtsdatum = #06-01-1980#, "
                                    "Austrittsdatum = Null, Kinderzahl = 1, Zahlungsart = 1, BankIBAN = Null WHERE Nr = 1"));
        // Each case gets a new window, so it sees the freshly reset record.
        PersonalFenster& f = oeffnen();
        // A text answer must be queued first, because the first dialog is a text prompt.
        if (!fall.eingabe.isNull())
            dialoge_.antworteText(fall.eingabe);
        // Every further expected message gets an OK. When a text answer took the first message,
        // counting starts at 1.
        for (qsizetype i = fall.eingabe.isNull() ? 0 : 1; i < fall.meldungen.size(); ++i)
            dialoge_.antworte(dialoge::vbOK);
        fall.eingeben(*this, f);
        warten();
        EXPECT_EQ(dialoge_.texte(), fall.meldungen);
        // No dialog may appear that had no queued answer.
        EXPECT_TRUE(dialoge_.unerwartet().empty());
        dialoge_.leeren();
        fall.pruefen(*this, f);
        // The checks themselves must not bring up any further dialog.
        EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('/')).toStdString();
        dialoge_.leeren();
        // An edit still open is cancelled before the window is destroyed.
        if (f.bearbeitung())
            f.befehl(QStringLiteral("Schließen"));
        f_.reset();
    }
}

// The pay-run window: its day and leave inputs are bound fields with their ranges.
TEST_F(EingabenPruefenTest, AbrechnungsfensterPrueftTageUndUrlaub)
{
    m_.AbrMonat = 5;
    // All twelve months get status 'N'.
    m_.MonatsStatus = QString(12, QLatin1Char('N'));
    kasse(3);
    einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2024, 1, 1)}, {"Normal", 14.6f}});
    lohnart(1, "L", true, 0, QStringLiteral("{Monatslohn}"));
    // Both employees get health fund 3, tax class 1 and internal SV key "111".
    db().Execute(QStringLiteral("UPDATE Personal SET [Krankenkassen-Nr] = 3, Steuerklasse "
                                "= 1, [SV-Interner Schlüssel] = '111'"));
    abrg_ = std::make_unique<abrechnung::fenster::AbrgMask>(m_);
    abrg_->show();
    warten();
    auto& a = *abrg_;
    // The bounds differ: SV days run 0 to 30, tax days 0 to 31, and leave taken 0 to 31.
    const struct {
        const char* feld;
        QString eingabe;
        QString meldung;
    } faelle[] = {
        {"SV-Tage", QStringLiteral("45"),
         bereich(QStringLiteral("SV-Tage"), QStringLiteral("45"), QStringLiteral("0"), QStringLiteral("30"))},
        {"Steuer-Tage", QStringLiteral("40"),
         bereich(QStringLiteral("Steuer-Tage"), QStringLiteral("40"), QStringLiteral("0"), QStringLiteral("31"))},
        {"Urlaub genommen", QStringLiteral("32"),
         bereich(QStringLiteral("Urlaub"), QStringLiteral("32"), QStringLiteral("0"), QStringLiteral("31"))},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.feld);
        steuerelemente::Gitter* g = a.mitarbeiterListe();
        // The first employee is selected, and "Neu" starts a pay run for him in the open month.
        g->gehe(0, 0);
        g->selectRow(0);
        a.befehl(QStringLiteral("Neu"));
        ASSERT_TRUE(a.ablauf().Bearbeitung());
        auto* e = a.findChild<QLineEdit*>(QString::fromUtf8(fall.feld));
        ASSERT_NE(e, nullptr);
        leeren(e);
        tippen(e, fall.eingabe);
        // The answer for the range message that the save brings up.
        dialoge_.antworte(dialoge::vbOK);
        a.befehl(QStringLiteral("Neu")); // "Speichern<F9>" without leaving the input
        // Counts journal rows with any of the three values above its bound; none may ever be
        // stored.
        const QString falsch = QStringLiteral("SELECT Count(*) FROM Lohnjournal WHERE [SV-Tage] > 30 "
                                              "OR [Steuer-Tage] > 31 OR [Urlaub genommen] > 31");
        EXPECT_EQ(dialoge_.texte(), QStringList{fall.meldung});
        EXPECT_TRUE(a.ablauf().Bearbeitung());
        EXPECT_EQ(anzahl(falsch), 0);
        // The input holds its lower bound now; saved, that is what is stored.
        dialoge_.leeren();
        // A second save with the lower bound now in place succeeds and books exactly one journal
        // row.
        a.befehl(QStringLiteral("Neu"));
        EXPECT_FALSE(a.ablauf().Bearbeitung());
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Lohnjournal WHERE Verbucht = True")), 1);
        EXPECT_EQ(anzahl(falsch), 0);
        // The run is removed and the month chosen again, so the next case starts with no run.
        db().Execute(QStringLiteral("DELETE FROM Lohnzeilen"));
        db().Execute(QStringLiteral("DELETE FROM Lohnjournal"));
        a.monatWaehlen(5);
        dialoge_.leeren();
    }
}

// The change notifier: an employee stored in the employee window is at once in the open pay-run window's
// list of active employees without a run.
TEST_F(EingabenPruefenTest, OffenesAbrechnungsfensterZeigtGespeichertenMitarbeiter)
{
    m_.AbrMonat = 5;
    m_.MonatsStatus = QString(12, QLatin1Char('N'));
    abrg_ = std::make_unique<abrechnung::fenster::AbrgMask>(m_);
    abrg_->show();
    warten();
    // At the start both fixture employees are listed.
    ASSERT_EQ(abrg_->mitarbeiterListe()->modell()->zeilenAnzahl(), 2);

    PersonalFenster& f = oeffnen();
    f.befehl(QStringLiteral("Neu"));
    // A new record takes the next free number, 3.
    ASSERT_EQ(f.aktuelleNr().toInt(), 3);
    zeile("Suchname")->setText(QStringLiteral("Neumann"));
    zeile("Eintrittsdatum")->setText(QStringLiteral("01.05.2024"));
    qobject_cast<QCheckBox*>(f.eingabe(QStringLiteral("Aktiv")))->setChecked(true);
    // Not before it is saved: the new record is still being edited.
    EXPECT_EQ(abrg_->mitarbeiterListe()->modell()->zeilenAnzahl(), 2);
    // Saving is what notifies the open pay-run window.
    f.befehl(QStringLiteral("Neu"));
    ASSERT_FALSE(f.bearbeitung());
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('/')).toStdString();
    auto* mo = abrg_->mitarbeiterListe()->modell();
    // The pay-run list now holds the new employee as a third row without being reopened.
    ASSERT_EQ(mo->zeilenAnzahl(), 3);
    QStringList namen;
    for (int z = 0; z < mo->zeilenAnzahl(); ++z)
        namen << mo->anzeigeText(z, mo->spalteNachName(QStringLiteral("Suchname")));
    EXPECT_TRUE(namen.contains(QStringLiteral("Neumann"))) << namen.join(QLatin1Char(',')).toStdString();
}

} // namespace
