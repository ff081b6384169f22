// The employee window driven as a clerk drives it: toolbar and keys, typing into the tabs, the search
// list, the context menu. Messages and questions come through the scripted dialog service.
#include "stammdaten/StammFixture.h"

#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/HauptFenster.h"
#include "frame/Suchliste.h"
#include "plattform/registry/Registry.h"
#include "stammdaten/fenster/BankAuswahl.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/fenster/PersonalFenster.h"
#include "testhilfe/StillerRahmen.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QApplication>
#include <QKeyEvent>
#include <memory>

namespace {

using namespace steuerelemente;

// A key pressed and released on a widget that has the focus, as the keyboard delivers it.
void taste(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    w->setFocus();
    // Both events are delivered with QApplication::sendEvent, which returns only after the widget
    // has handled them, so a key's effect is already visible when taste returns; the release
    // follows the press as a real keyboard sends it.
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}
// Sends one key per character: an ASCII letter or digit goes as its Qt key code (Qt::Key_A to
// Key_Z equal the upper-case code points, so "a" becomes key 65 with text "a"), while any other
// character, such as "ä" or "'", goes as Qt::Key_unknown and carries the character only in the
// event text.
void tasten(QWidget* w, const QString& text)
{
    for (QChar c : text)
        taste(w, c.isLetterOrNumber() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown), QString(c));
}
using stammdaten::fenster::PersonalFenster;

// Fixture for the employee window: the test data comes from StammFixture, and the window is held
// in f_, so the helpers below reach it only after oeffnen has created it.
class PersonalFensterTest : public stammtest::StammFixture {
protected:
    void SetUp() override
    {
        StammFixture::SetUp();
        // The list definitions are the program's; every test starts from this client's defaults.
        frame::ListenZustand(m_, true);
        // The delete lock is a program-wide option that some tests switch on, so it is cleared
        // here and again in TearDown; otherwise a test would depend on the order in which tests
        // run.
        frame::programm().opt.LoeschsperreStammdaten = false;
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's teardown runs, so it is gone before
        // the state it was built on is taken down.
        f_.reset();
        frame::programm().opt.LoeschsperreStammdaten = false;
        StammFixture::TearDown();
    }

    PersonalFenster& oeffnen()
    {
        // Assigning a new window destroys any window still held from earlier in the same test.
        f_ = std::make_unique<PersonalFenster>(m_);
        f_->show();
        // Lets the events posted while the window is shown be handled before the test inspects the
        // window.
        QCoreApplication::processEvents();
        return *f_;
    }
    void schliessen()
    {
        // close() runs the window's own close handling before destruction; the saved
        // "PersonalAktiveMA" setting checked in NurAktiveMitarbeiterBleibtGespeichert depends on
        // this, which resetting the pointer alone would not give.
        f_->close();
        f_.reset();
    }

    // Looks a toolbar action up by its caption; it needs a window opened through oeffnen.
    QAction* knopf(const char* k) { return f_->werkzeugleiste()->knopf(QString::fromUtf8(k)); }
    // trigger() fires the action the way a toolbar click does, with no key event involved.
    void klick(const char* k) { knopf(k)->trigger(); }
    // qobject_cast yields nullptr when the bound input is not a QLineEdit, so use this only for
    // line inputs.
    QLineEdit* zeile(const char* feld) { return qobject_cast<QLineEdit*>(f_->eingabe(QString::fromUtf8(feld))); }
    // Clears the old text with select-all and Delete, then types key by key, so the input's own
    // key handling applies to each character; in Feldregeln, "12ab9ä" ends up as "12AB9ä".
    void tippen(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        taste(e, Qt::Key_Delete);
        tasten(e, text);
    }
    void waehlen(QComboBox* c, int zeile)
    {
        c->setCurrentIndex(zeile);
        // setCurrentIndex does not emit activated, because Qt emits that signal only for a user's
        // choice, so it is emitted by hand to run the handlers a clerk's selection would run.
        emit c->activated(zeile);
    }
    // Runs a query that takes a single bound parameter, the employee number, passed as qlonglong.
    QVariant feld(const char* sql, long nr) { return wert(QString::fromUtf8(sql), {static_cast<qlonglong>(nr)}); }

    // The window under test, owned by the fixture; it is null before oeffnen and after schliessen.
    std::unique_ptr<PersonalFenster> f_;
};

// ---- creating, filling every tab, saving, reopening ------------------------------------------

// What a clerk types into an input of each kind, kept within the input's range and size.
void eingeben(PersonalFensterTest* t, QWidget* w, const QString& feld, int n);

TEST_F(PersonalFensterTest, NeuAllesAusfuellenSpeichernUndWiederfinden)
{
    // With employee 4 already present, "Neu" assigns number 5 (highest + 1); after saving, the
    // table holds 2 rows.
    mitarbeiter(4, {{"Eintrittsdatum", QDate(2020, 1, 1)}});
    // Funds 3 and 8 and bank 2 give the fund combos and the bank choice rows to pick from.
    kasse(3);
    kasse(8);
    einfuegen("Banken", {{"Nr", 2}, {"Bezeichnung", QStringLiteral("Sparkasse")}, {"BLZ", QStringLiteral("12345678")}});
    PersonalFenster& f = oeffnen();

    // F9 starts a new record and turns the same button's caption into "Speichern<F9>"; a second F9
    // further down saves.
    taste(&f, Qt::Key_F9);   // "Neu<F9>"
    ASSERT_TRUE(f.bearbeitung());
    ASSERT_TRUE(f.neuerDatensatz());
    EXPECT_EQ(f.aktuelleNr().toInt(), 5);
    EXPECT_EQ(knopf("Neu")->text(), QStringLiteral("Speichern<F9>"));
    EXPECT_EQ(zeile("SV-Schlüssel")->text(), QStringLiteral("000"));
    EXPECT_FALSE(f.eingabe(QStringLiteral("Nr"))->isEnabled());

    // Every bound input on every tab, as the clerk reaches it.
    QMap<QString, dao::Wert> eingegeben;
    // n counts the inputs filled so far and varies the typed values between inputs.
    int n = 0;
    for (const FeldBindung& b : f.felder()) {
        QWidget* w = b.steuerelement;
        // Every bound input stands on the window, none is left out of the layout.
        EXPECT_EQ(w->window(), &f) << b.datenfeld.toStdString();
        // The yearly values stand in the table for their ranges only; they are typed below.
        if (!w->isEnabled() || w->isHidden() || b.datenfeld.isEmpty())
            continue;
        // A QTabWidget holds its pages inside an internal stacked widget, so a page's grandparent
        // is the tab widget; walking up from the input brings every enclosing tab to the front,
        // nested tabs included.
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(p) >= 0)
                    tabs->setCurrentWidget(p);
        // ++n gives the first input n = 1.
        eingeben(this, w, b.datenfeld, ++n);
        // Records the value read back from the input after typing, so the later comparison uses
        // what the input accepted (for example text cut to its maximum length), not what was
        // typed.
        eingegeben.insert(b.datenfeld, steuerelementWert(w));
    }
    // More than 80 filled inputs proves the loop actually reached the tabs and did not skip most
    // bound inputs.
    ASSERT_GT(eingegeben.size(), 80);
    // The key parts compose their keys; the person-group list follows the typed group.
    waehlen(f.combo(4), f.combo(4)->zeileVon(QStringLiteral("1")));
    waehlen(f.combo(5), f.combo(5)->zeileVon(QStringLiteral("1")));
    waehlen(f.combo(6), f.combo(6)->zeileVon(QStringLiteral("1")));
    // Combos 1 and 2 set the two places of "Tätigkeitsschlüssel B": codes 4 and 2 give "42".
    waehlen(f.combo(1), f.combo(1)->zeileVon(QStringLiteral("4")));
    waehlen(f.combo(2), f.combo(2)->zeileVon(QStringLiteral("2")));
    // Combo 26 sets the eighth character (index 7) of the nine-character "TätigkeitsschlüsselNeu";
    // code 2 puts "2" there.
    waehlen(f.combo(26), f.combo(26)->zeileVon(QStringLiteral("2")));
    tippen(zeile("Personengruppe"), QStringLiteral("109"));
    EXPECT_EQ(f.combo(7)->wert().toString(), QStringLiteral("109"));
    // The composed SV key is captured here so it can be compared with the saved row and with the
    // reopened window.
    const QString sv = zeile("SV-Schlüssel")->text();
    const QString svIntern = zeile("SV-Interner Schlüssel")->text();
    EXPECT_EQ(svIntern, QStringLiteral("111"));
    EXPECT_EQ(zeile("Tätigkeitsschlüssel B")->text(), QStringLiteral("42"));
    const QString tsNeu = zeile("TätigkeitsschlüsselNeu")->text();
    EXPECT_EQ(tsNeu.size(), 9);
    EXPECT_EQ(tsNeu.mid(7, 1), QStringLiteral("2"));
    // The loop recorded the "12345" typed by eingeben, but the combos have since rewritten the
    // key, so the expected value is replaced with the composed one.
    eingegeben[QStringLiteral("TätigkeitsschlüsselNeu")] = tsNeu;

    // The yearly values of the payroll year.
    tippen(qobject_cast<QLineEdit*>(f.jahresEingabe(QStringLiteral("Urlaubsanspruch"))), QStringLiteral("30"));
    tippen(qobject_cast<QLineEdit*>(f.jahresEingabe(QStringLiteral("Resturlaub Vorjahr"))), QStringLiteral("5"));
    tippen(qobject_cast<QLineEdit*>(f.jahresEingabe(QStringLiteral("Urlaub genommen"))), QStringLiteral("12"));
    // The remaining leave is derived from the three inputs: 30 entitlement + 5 carried over − 12
    // taken = 23.
    EXPECT_DOUBLE_EQ(qobject_cast<RealEingabe*>(f.jahresEingabe(QStringLiteral("Urlaub Rest")))->wert().toDouble(), 23.0);
    qobject_cast<QCheckBox*>(f.jahresEingabe(QStringLiteral("Kennbuchstabe S")))->click();
    EXPECT_TRUE(f.jahreswerteGeaendert());

    taste(&f, Qt::Key_F9);   // "Speichern<F9>"
    // Any message shown during saving fails the test, and all message texts are printed joined
    // with "|".
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f.bearbeitung());
    EXPECT_EQ(knopf("Neu")->text(), QStringLiteral("Neu<F9>"));
    // Two rows: employee 4 and the new employee 5.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal")), 2);
    EXPECT_EQ(feld("SELECT [SV-Schlüssel] FROM Personal WHERE Nr = ?", 5).toString(), sv);
    EXPECT_EQ(feld("SELECT Personengruppe FROM Personal WHERE Nr = ?", 5).toString(), QStringLiteral("109"));
    EXPECT_EQ(feld("SELECT [Urlaubsanspruch] FROM Jahreswerte WHERE PersonalNr = ?", 5).toDouble(), 30.0);
    schliessen();

    // Reopened, the employee shows every value as typed.
    PersonalFenster& g = oeffnen();
    // The reopened window starts on whatever its list shows first, so the test moves to employee 5
    // explicitly.
    ASSERT_TRUE(g.geheZuNr(5));
    for (auto it = eingegeben.cbegin(); it != eingegeben.cend(); ++it) {
        const dao::Wert jetzt = steuerelementWert(g.eingabe(it.key()));
        // Skipped because the map still holds the group typed by eingeben, before it was retyped
        // as "109"; combo 7 checks the group below.
        if (it.key() == QStringLiteral("Personengruppe"))
            continue;
        // Both values pass through the same basis::CStr conversion, so the saved value and the
        // reread value are compared in one form.
        EXPECT_EQ(basis::CStr(jetzt), basis::CStr(it.value())) << it.key().toStdString();
    }
    EXPECT_EQ(zeile("SV-Schlüssel")->text(), sv);
    EXPECT_EQ(g.combo(4)->wert().toString(), QStringLiteral("1"));
    EXPECT_EQ(g.combo(1)->wert().toString(), QStringLiteral("4"));
    EXPECT_EQ(g.combo(7)->wert().toString(), QStringLiteral("109"));
    EXPECT_DOUBLE_EQ(qobject_cast<RealEingabe*>(g.jahresEingabe(QStringLiteral("Urlaub Rest")))->wert().toDouble(), 23.0);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(g.jahresEingabe(QStringLiteral("Kennbuchstabe S")))->isChecked());
    // A freshly loaded record reports no pending change to its yearly values.
    EXPECT_FALSE(g.jahreswerteGeaendert());
}

// Picks the input kind with qobject_cast; the order matters because CodeCombo converts to
// QComboBox and the date, integer and real inputs are passed as QLineEdit, so the specific kinds
// must be tried before their general forms.
void eingeben(PersonalFensterTest*, QWidget* w, const QString& feld, int n)
{
    // A local copy of the fixture's tippen, because this free function cannot call the fixture's
    // protected member.
    auto tippen = [](QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        taste(e, Qt::Key_Delete);
        tasten(e, text);
    };
    if (auto* c = qobject_cast<CodeCombo*>(w)) {
        // Takes row 1 when the combo has at least two rows, otherwise row 0.
        const int zeile = c->count() > 1 ? 1 : 0;
        c->setCurrentIndex(zeile);
        emit c->activated(zeile);
    } else if (auto* b = qobject_cast<QComboBox*>(w)) {
        // The bank choice: the first bank of the list.
        b->setFocus();
        // The only bank in this test is "Sparkasse", so row 0 selects it.
        b->setCurrentIndex(0);
        emit b->activated(0);
    } else if (auto* d = qobject_cast<DatumEingabe*>(w)) {
        // The day cycles from 01 to 09, so February always yields a valid date: n = 12 gives 1 +
        // 12 % 9 = 4, so "04.02.2019" is typed.
        tippen(d, QStringLiteral("0%1.02.2019").arg(1 + n % 9));
    } else if (auto* g = qobject_cast<GanzzahlEingabe*>(w)) {
        // Types a value just above the minimum, capped at the maximum: for a range of 0 to 1 and n
        // = 4, 0 + 1 + 1 = 2 is capped to 1.
        tippen(g, QString::number(std::min<qlonglong>(g->maximum(), g->minimum() + 1 + n % 3)));
    } else if (auto* r = qobject_cast<RealEingabe*>(w)) {
        // The value is chosen to fit the input's maximum, typed with a decimal comma: 12,5 for a
        // maximum of 100 or more, 1,5 for 2 or more, otherwise 0,5.
        tippen(r, r->maximum() >= 100 ? QStringLiteral("12,5") : (r->maximum() >= 2 ? QStringLiteral("1,5") : QStringLiteral("0,5")));
    } else if (auto* t = qobject_cast<QLineEdit*>(w)) {
        // The text is the first six letters of the field name plus the counter, for example
        // "Suchna 3" for "Suchname" with n = 3.
        QString text = QStringLiteral("%1 %2").arg(feld.left(6)).arg(n);
        // These three fields follow format rules, so they get values that satisfy them instead of
        // the generic text.
        if (feld == QStringLiteral("Sozialversicherungs-Nr"))
            text = QStringLiteral("12a");
        else if (feld == QStringLiteral("TätigkeitsschlüsselNeu"))
            text = QStringLiteral("12345");
        else if (feld == QStringLiteral("BankIBAN"))
            text = QStringLiteral("DE02120300000000202051");
        // Cut to the input's maximum length, so the recorded value matches what the input holds.
        tippen(t, text.left(t->maxLength()));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setFocus();
        // No clearing step here: the text is appended to whatever the edit already contains.
        tasten(m, QStringLiteral("Zeile eins"));
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        // A click toggles the box, so the saved value is the opposite of the one it had before.
        k->click();
    } else if (auto* o = qobject_cast<Optionsgruppe*>(w)) {
        // Chooses the last option of the group.
        o->option(o->anzahl() - 1)->click();
    }
}

// ---- editing, cancelling, the states ----------------------------------------------------------

TEST_F(PersonalFensterTest, AendernUndAbbrechenLaesstAllesWieEsWar)
{
    mitarbeiter(1, {{"Suchname", QStringLiteral("Alt")}, {"Aktiv", true}});
    PersonalFenster& f = oeffnen();
    // Return on the search list starts editing the selected record.
    taste(f.suchliste(), Qt::Key_Return);   // "Ändern" from the search list
    ASSERT_TRUE(f.bearbeitung());
    EXPECT_FALSE(f.neuerDatensatz());
    // The search list is disabled while a record is being edited, so the current record cannot
    // change during editing.
    EXPECT_FALSE(f.suchliste()->isEnabled());
    tippen(zeile("Suchname"), QStringLiteral("Neu"));
    // Escape cancels editing: the input shows the stored value again, and the database row is
    // never written.
    taste(zeile("Suchname"), Qt::Key_Escape);   // "Abbruch<ESC>"
    EXPECT_FALSE(f.bearbeitung());
    EXPECT_EQ(zeile("Suchname")->text(), QStringLiteral("Alt"));
    EXPECT_EQ(feld("SELECT Suchname FROM Personal WHERE Nr = ?", 1).toString(), QStringLiteral("Alt"));

    // A record made by "Neu" goes again on cancel, and the list returns to the previous one.
    klick("Neu");
    ASSERT_EQ(f.aktuelleNr().toInt(), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal")), 2);
    klick("Schließen");
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal")), 1);
    EXPECT_EQ(f.aktuelleNr().toInt(), 1);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(PersonalFensterTest, SchaltflaechenJeZustandUndLeererTabelle)
{
    // One case: a name for the trace, whether an employee exists, whether editing is started, and
    // whether the delete lock is on.
    struct Fall {
        const char* name;
        bool mitDatensatz;
        bool bearbeiten;
        bool sperre;
    };
    // The buttons that act on the current record, so they are enabled only when a record exists.
    const QStringList satzKnoepfe = {QStringLiteral("Ändern"), QStringLiteral("Löschen"), QStringLiteral("Drucken"), QStringLiteral("Abrechnung"),
                                     QStringLiteral("Meldewesen"), QStringLiteral("Lohnkonto")};
    for (const Fall& fall : {Fall{"leer", false, false, false}, Fall{"ansehen", true, false, false}, Fall{"Löschsperre", true, false, true},
                             Fall{"bearbeiten", true, true, false}}) {
        SCOPED_TRACE(fall.name);
        // The table is emptied at the start of each case, because rows left by the previous case
        // would still be there.
        db().Execute(QStringLiteral("DELETE FROM Personal"));
        if (fall.mitDatensatz)
            mitarbeiter(1);
        frame::programm().opt.LoeschsperreStammdaten = fall.sperre;
        PersonalFenster& f = oeffnen();
        if (fall.bearbeiten)
            klick("Ändern");
        for (const QString& k : satzKnoepfe) {
            // Enabled depends only on whether a record exists, whether or not editing is active.
            EXPECT_EQ(f.knopfFreigegeben(k), fall.mitDatensatz) << k.toStdString();
            // Visible only while viewing, and "Löschen" is also hidden under the delete lock; in
            // the "Löschsperre" case the other five buttons stay visible.
            const bool sichtbar = !fall.bearbeiten && !(fall.sperre && k == QStringLiteral("Löschen"));
            EXPECT_EQ(f.werkzeugleiste()->knopfSichtbar(k), sichtbar) << k.toStdString();
        }
        EXPECT_TRUE(f.knopfFreigegeben(QStringLiteral("Neu")));
        EXPECT_TRUE(f.knopfFreigegeben(QStringLiteral("Suchen")));
        EXPECT_EQ(knopf("Schließen")->text(), fall.bearbeiten ? QStringLiteral("Abbruch<ESC>") : QStringLiteral("Schließen"));
        EXPECT_EQ(knopf("Schließen")->toolTip(),
                  fall.bearbeiten ? QStringLiteral("Eingabe abbrechen ohne Speicherung") : QStringLiteral("Arbeitsfenster schließen"));
        // "Neue Bank" works only while editing, and "ELStAM anzeigen" only while viewing.
        EXPECT_EQ(f.knopf(QStringLiteral("Neue Bank"))->isEnabled(), fall.bearbeiten);
        EXPECT_EQ(f.knopf(QStringLiteral("ELStAM anzeigen"))->isEnabled(), !fall.bearbeiten);
        // The SV key is never editable, because it is composed from the key-part combos.
        EXPECT_FALSE(f.eingabe(QStringLiteral("SV-Schlüssel"))->isEnabled());
        EXPECT_EQ(f.eingabe(QStringLiteral("Suchname"))->isEnabled(), fall.bearbeiten);

        // The context menu: save, cancel and back while editing; the viewing list otherwise.
        const QList<stammdaten::fenster::MenuePunkt> menue = f.kontextMenueAufbauen();
        if (fall.bearbeiten) {
            ASSERT_EQ(menue.size(), 4);
            EXPECT_EQ(menue[0].text, QStringLiteral("Datensatz speichern"));
            EXPECT_EQ(menue[3].text, QStringLiteral("Zurück"));
            // Editing is cancelled so the window is closed from the viewing state.
            klick("Schließen");
        } else {
            ASSERT_EQ(menue.size(), 17);
            EXPECT_EQ(menue[8].text, QStringLiteral("Aktuellen Datensatz löschen"));
            EXPECT_EQ(menue[8].aktiv, fall.mitDatensatz && !fall.sperre);
            EXPECT_EQ(menue[0].aktiv, fall.mitDatensatz);
            EXPECT_TRUE(menue[2].aktiv);
            EXPECT_TRUE(menue[14].markiert);
        }
        schliessen();
    }
}

TEST_F(PersonalFensterTest, TastenImBearbeitenOhneWirkung)
{
    mitarbeiter(1);
    mitarbeiter(2);
    PersonalFenster& f = oeffnen();
    klick("Ändern");
    // The position of the search list before the keys; F7 would change it outside editing.
    const int position = f.suchlistePosition();
    // F3, F7 and F8 sent to an input while editing change neither the state, the list position nor
    // the current record.
    for (int taste_ : {int(Qt::Key_F3), int(Qt::Key_F7), int(Qt::Key_F8)})
        taste(zeile("Suchname"), taste_);
    EXPECT_TRUE(f.bearbeitung());
    EXPECT_EQ(f.suchlistePosition(), position);
    EXPECT_EQ(f.aktuelleNr().toInt(), 1);
    klick("Schließen");

    // F7 while viewing: left, right, hidden, left.
    for (int erwartet : {1, 2, 0}) {
        taste(f.suchliste(), Qt::Key_F7);
        EXPECT_EQ(f.suchlistePosition(), erwartet);
        EXPECT_EQ(f.suchlistenPanel()->isVisible(), erwartet != 2);
    }
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// ---- field rules -----------------------------------------------------------------------------

TEST_F(PersonalFensterTest, Feldregeln)
{
    mitarbeiter(1, {{"Eintrittsdatum", QDate(2020, 3, 1)},
                    {"Austrittsdatum", QDate(2023, 6, 30)},
                    {"SV-Schlüssel", QStringLiteral("000")},
                    {"SV-Interner Schlüssel", QStringLiteral("000")},
                    {"Tätigkeitsschlüssel B", QStringLiteral("12")},
                    {"Personengruppe", QStringLiteral("109")}});
    PersonalFenster& f = oeffnen();
    EXPECT_EQ(f.combo(7)->wert().toString(), QStringLiteral("109"));
    klick("Ändern");

    // The lower-case ASCII letters are shown upper-cased, while "ä" (sent as Qt::Key_unknown) is
    // kept as typed.
    tippen(zeile("Sozialversicherungs-Nr"), QStringLiteral("12ab9ä"));
    EXPECT_EQ(zeile("Sozialversicherungs-Nr")->text(), QStringLiteral("12AB9ä"));

    // A day that does not exist: the exit date is emptied silently, the entry date is reset after
    // the message.
    tippen(zeile("Austrittsdatum"), QStringLiteral("31022023"));
    // The helpers cause no Return and no focus change, so editingFinished, which runs the date
    // check, is emitted by hand.
    emit zeile("Austrittsdatum")->editingFinished();
    EXPECT_TRUE(steuerelementWert(f.eingabe(QStringLiteral("Austrittsdatum"))).isNull());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    // The OK answer is queued before the entry date is typed, so the message shown next finds its
    // answer waiting.
    dialoge_.antworte(dialoge::vbOK);
    tippen(zeile("Eintrittsdatum"), QStringLiteral("31022023"));
    emit zeile("Eintrittsdatum")->editingFinished();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Sie haben kein gültiges Datum eingegeben!\rEingabefeld: Eintrittsdatum\r\rDie Eingabe wird zurückgesetzt."));
    // After the message, the entry date goes back to the stored 1 March 2020.
    EXPECT_EQ(steuerelementWert(f.eingabe(QStringLiteral("Eintrittsdatum"))).toDate(), QDate(2020, 3, 1));

    // The typed person group selects its row in "P&G" as each key comes, also the row the list
    // showed before the first key ("1" has no row and must not leave the list on the old one); a text
    // that is no number leaves the list where the previous key put it.
    struct Gruppe {
        const char* getippt;
        const char* liste;
    };
    CodeCombo* pg = f.combo(7);
    // Trace for "1a": the key "1" sets the list to "1", which has no row; "a" is not a number, so
    // the list stays on "1" and shows the raw code as its text.
    for (const Gruppe& g : {Gruppe{"109", "109"}, Gruppe{"101", "101"}, Gruppe{"1a", "1"}}) {
        tippen(zeile("Personengruppe"), QString::fromUtf8(g.getippt));
        EXPECT_EQ(pg->wert().toString(), QString::fromUtf8(g.liste)) << g.getippt;
        const int z = pg->zeileVon(QString::fromUtf8(g.liste));
        // With a row, the combo's text is the row's second column; without one, it is the code
        // itself.
        EXPECT_EQ(pg->currentText(), z >= 0 ? pg->spalte(z, 1) : QString::fromUtf8(g.liste)) << g.getippt;
    }

    // The SV key parts, also "<Fehlt>" for the old activity key.
    struct Teil {
        int combo;
        const char* code;
        const char* feld;
        const char* erwartet;
    };
    // Internal key from "000": code 1 in combo 4 gives "100", code 3 in combo 5 gives "130", code
    // 2 in combo 6 gives "132". Activity key from "12": code 0 in combo 1 gives "02", and code -1
    // in combo 2 blanks the second place, giving "0 ".
    for (const Teil& t : {Teil{4, "1", "SV-Interner Schlüssel", "100"}, Teil{5, "3", "SV-Interner Schlüssel", "130"},
                          Teil{6, "2", "SV-Interner Schlüssel", "132"}, Teil{1, "0", "Tätigkeitsschlüssel B", "02"},
                          Teil{2, "-1", "Tätigkeitsschlüssel B", "0 "}}) {
        const int zeile = f.combo(t.combo)->zeileVon(QString::fromUtf8(t.code));
        ASSERT_GE(zeile, 0) << t.combo;
        waehlen(f.combo(t.combo), zeile);
        // this-> is needed because the local variable zeile hides the fixture's zeile helper.
        EXPECT_EQ(this->zeile(t.feld)->text(), QString::fromUtf8(t.erwartet)) << t.combo;
    }
    klick("Schließen");
}

// ---- delete, copy and renumber ---------------------------------------------------------------

TEST_F(PersonalFensterTest, LoeschenMitUndOhneHistorie)
{
    mitarbeiter(1, {{"Aktiv", false}});
    mitarbeiter(2, {{"Aktiv", false}});
    // Employee 1 has a pay-journal row and employee 2 only an absence, which separates the two
    // delete paths.
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2023}, {"Abrechnungsmonat", 12}});
    einfuegen("Fehlzeiten", {{"PersonalNr", 2}, {"Von", QDate(2024, 1, 2)}, {"Bis", QDate(2024, 1, 3)}});
    PersonalFenster& f = oeffnen();

    // With a pay run the employee stays, and so does everything of him.
    dialoge_.antworte(dialoge::vbOK);
    // With the pay run, the message is shown instead of the question, and both employees remain.
    taste(f.suchliste(), Qt::Key_Delete);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Für den Mitarbeiter sind Abrechnungen oder Lohnkontodaten vorhanden!")));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal")), 2);

    // Without, the question and then the employee and his rows are gone.
    dialoge_.leeren();
    ASSERT_TRUE(f.geheZuNr(2));
    // "Ja" answers the delete question; the employee's absence row is removed with him, so
    // Fehlzeiten ends up empty.
    dialoge_.antworte(dialoge::vbJa);
    taste(f.suchliste(), Qt::Key_Delete);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Möchten Sie den Datensatz löschen?"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Fehlzeiten")), 0);
    EXPECT_EQ(f.datensatzAnzahl(), 1);

    // With the delete lock the Delete key does nothing.
    dialoge_.leeren();
    // With the lock on, Delete shows nothing at all, neither a question nor a message.
    frame::programm().opt.LoeschsperreStammdaten = true;
    taste(f.suchliste(), Qt::Key_Delete);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(PersonalFensterTest, KopierenUndNummerAendernUeberDasKontextmenue)
{
    mitarbeiter(7, {{"Suchname", QStringLiteral("Quelle")}, {"Adresse 1", QStringLiteral("Muster, Max")}, {"Steuerklasse", 3}});
    einfuegen("Fehlzeiten", {{"PersonalNr", 7}, {"Von", QDate(2024, 1, 2)}, {"Bis", QDate(2024, 1, 3)}});
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 7}, {"Jahr", 2024}, {"Monat", 1}});
    // A row with PersonalNr -1 belongs to no employee and must stay untouched by the renumbering.
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", -1}, {"Jahr", 2024}, {"Monat", 1}});
    einfuegen("Stunden", {{"PersonalNr", 7}, {"Datum", QDate(2024, 1, 2)}});
    PersonalFenster& f = oeffnen();
    const QList<stammdaten::fenster::MenuePunkt> menue = f.kontextMenueAufbauen();
    // Looks a menu entry up by its text and returns -1 when no entry has that text.
    auto index = [&menue](const char* text) {
        for (int i = 0; i < menue.size(); ++i)
            if (menue[i].text == QString::fromUtf8(text))
                return i;
        return -1;
    };

    // The copy: a new number, the source's values, no sub-table rows; cancel removes it again.
    f.kontextMenueAusfuehren(index("Neuen Datensatz kopieren"));
    ASSERT_TRUE(f.bearbeitung());
    EXPECT_EQ(f.aktuelleNr().toInt(), 8);
    EXPECT_EQ(zeile("Suchname")->text(), QStringLiteral("Quelle"));
    EXPECT_EQ(zeile("Adresse 1")->text(), QStringLiteral("Muster, Max"));
    klick("Schließen");
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal")), 1);
    EXPECT_EQ(f.aktuelleNr().toInt(), 7);

    // Renumbering 7 to 12 carries every row that refers to the employee along.
    dialoge_.antworteText(QStringLiteral("12"));
    f.kontextMenueAusfuehren(index("Datensatz-Nr ändern"));
    EXPECT_EQ(f.aktuelleNr().toInt(), 12);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE Nr = 12")), 1);
    // Each table referring to the employee has its row moved from 7 to 12.
    for (const char* t : {"Fehlzeiten", "DurchschnittsSollwerte", "Stunden"}) {
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM %1 WHERE PersonalNr = 7").arg(QString::fromUtf8(t))), 0) << t;
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM %1 WHERE PersonalNr = 12").arg(QString::fromUtf8(t))), 1) << t;
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM DurchschnittsSollwerte WHERE PersonalNr = -1")), 1);
    // The number input is the only dialog shown, and it carries the menu entry's title.
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Datensatz-Nr ändern"));
}

// ---- search list: sort, head click, letter search, active filter ------------------------------

TEST_F(PersonalFensterTest, SuchlisteSortiertSuchtUndFiltert)
{
    mitarbeiter(1, {{"Suchname", QStringLiteral("Zander")}, {"Aktiv", true}});
    mitarbeiter(2, {{"Suchname", QStringLiteral("Albers")}, {"Aktiv", false}});
    mitarbeiter(3, {{"Suchname", QStringLiteral("Meier")}, {"Aktiv", true}});
    PersonalFenster& f = oeffnen();
    EXPECT_EQ(f.suchlistenTitel()->text(), QStringLiteral("&Suchliste  Suche: aus"));

    // Sorting is stored in list definition 1, so it persists beyond this window.
    f.sortieren(QStringLiteral("Suchname"), QStringLiteral(" ASC"));
    EXPECT_EQ(frame::ListenDefinitionVon(1)->Sortierfeld, QStringLiteral("Suchname"));
    // In ascending order by name, "Albers" (number 2) comes first.
    f.datensteuerung()->MoveFirst();
    EXPECT_EQ(f.aktuelleNr().toInt(), 2);
    // A click on the head of the sort column turns the direction.
    const int spalte = f.suchliste()->modell()->spalteNachName(QStringLiteral("Suchname"));
    ASSERT_GE(spalte, 0);
    // A click on the head of the sort column turns the direction to descending, which also checks
    // the "absteigend" box; "Zander" (number 1) then comes first.
    f.kopfKlick(spalte);
    EXPECT_EQ(f.reihenfolge(), QStringLiteral(" DESC"));
    EXPECT_TRUE(f.absteigend()->isChecked());
    f.datensteuerung()->MoveFirst();
    EXPECT_EQ(f.aktuelleNr().toInt(), 1);

    // Letters go to the first name beginning with them; a quotation mark is a letter like any other.
    taste(f.suchliste(), Qt::Key_M, QStringLiteral("M"));
    EXPECT_EQ(f.aktuelleNr().toInt(), 3);
    // The quotation mark goes as Qt::Key_unknown with "'" as its text, and the search produces no
    // message.
    tasten(f.suchliste(), QStringLiteral("'"));
    EXPECT_TRUE(dialoge_.gezeigt().empty());

    // "Nur aktive Mitarbeiter" hides the inactive one.
    f.aktiveMA()->click();
    EXPECT_EQ(f.datensatzAnzahl(), 2);
    f.aktiveMA()->click();
    EXPECT_EQ(f.datensatzAnzahl(), 3);
}

// ---- the buttons among the inputs, F5 in the fund fields, printing, the stored filter ---------

// A frame that records the windows it is asked to open.
using AufrufRahmen = testhilfe::StillerRahmen;

TEST_F(PersonalFensterTest, KnoepfeUebernehmenWasIhreDialogeZurueckgeben)
{
    mitarbeiter(1, {{"Adresse 1", QStringLiteral("Max Muster")},
                    {"Adresse 2", QStringLiteral("Hauptstr. 1")},
                    {"Adresse 3", QStringLiteral("12345 Köln")},
                    {"Amtlicher Gemeindeschlüssel", QStringLiteral("05315000")},
                    {"PVKinderGeburtsdaten", QStringLiteral("01.02.2010")},
                    {"Aktiv", true}});
    PersonalFenster& f = oeffnen();
    klick("Ändern");
    auto knopfDruck = [&f](const char* k) { f.knopf(QString::fromUtf8(k))->click(); };

    // Each dialog once cancelled (nothing changes) and once confirmed (its values are taken over).
    for (const bool bestaetigt : {false, true}) {
        SCOPED_TRACE(bestaetigt);
        // Each dialog is a replaceable hook, set anew for each pass: the bank hook returns 0 on
        // cancel, and on confirm inserts bank 6 and returns its number.
        f.neueBankOeffnen = [this, bestaetigt]() -> long {
            if (!bestaetigt)
                return 0;
            einfuegen("Banken", {{"Nr", 6}, {"Bezeichnung", QStringLiteral("Volksbank")}, {"BLZ", QStringLiteral("37060193")}});
            return 6;
        };
        QString kinderVorher;
        // The hook receives the current date list by reference and writes a new one only on
        // confirm; the return value tells the window whether to take it over.
        f.geburtsdatenOeffnen = [&](QString& liste) {
            kinderVorher = liste;
            if (bestaetigt)
                liste = QStringLiteral("01.02.2010;03.04.2012");
            return bestaetigt;
        };
        std::array<QString, 3> adresseVorher;
        f.elsterAdresseOeffnen = [&](std::array<QString, 3>& z) {
            adresseVorher = z;
            if (bestaetigt)
                z = {QStringLiteral("Muster, Max"), QStringLiteral("Hauptstraße 1"), QStringLiteral("12345 Köln")};
            return bestaetigt;
        };
        QString agsAdresse;
        // The address reaches the hook as the three lines joined with "\r\n"; the keys are written
        // even on cancel, so only the return value decides whether the window takes them over.
        f.agsSuchlisteOeffnen = [&](const QString& adresse, QString& karte, QString& wohnsitz) {
            agsAdresse = adresse;
            karte = QStringLiteral("05111000");
            wohnsitz.clear();   // an empty key is taken over as well
            return bestaetigt;
        };
        // The first pass cancels every dialog and the second confirms them, so in the second pass
        // the hooks still see the old values.
        for (const char* k : {"Neue Bank", "Geburtsdaten", "Suchliste AGS", "Elster / Adressangaben"})
            knopfDruck(k);
        EXPECT_EQ(kinderVorher, QStringLiteral("01.02.2010"));
        EXPECT_EQ(adresseVorher[1], QStringLiteral("Hauptstr. 1"));
        EXPECT_EQ(agsAdresse, QStringLiteral("Max Muster\r\nHauptstr. 1\r\n12345 Köln"));
        EXPECT_EQ(f.bank()->currentText(), bestaetigt ? QStringLiteral("Volksbank") : QString());
        EXPECT_EQ(zeile("PVKinderGeburtsdaten")->text(), bestaetigt ? QStringLiteral("01.02.2010;03.04.2012") : QStringLiteral("01.02.2010"));
        EXPECT_EQ(zeile("Adresse 2")->text(), bestaetigt ? QStringLiteral("Hauptstraße 1") : QStringLiteral("Hauptstr. 1"));
        EXPECT_EQ(zeile("Amtlicher Gemeindeschlüssel")->text(), bestaetigt ? QStringLiteral("05111000") : QStringLiteral("05315000"));
    }
    // Saves the values taken over in the confirmed pass.
    taste(&f, Qt::Key_F9);
    EXPECT_FALSE(f.bearbeitung());
    EXPECT_EQ(feld("SELECT BankNr FROM Personal WHERE Nr = ?", 1).toInt(), 6);
    EXPECT_EQ(feld("SELECT PVKinderGeburtsdaten FROM Personal WHERE Nr = ?", 1).toString(), QStringLiteral("01.02.2010;03.04.2012"));
    EXPECT_EQ(feld("SELECT [Adresse 1] FROM Personal WHERE Nr = ?", 1).toString(), QStringLiteral("Muster, Max"));
    // The key the hook cleared is taken over and saved as null, replacing the stored value.
    EXPECT_TRUE(feld("SELECT [AGS Wohnsitzbundesland] FROM Personal WHERE Nr = ?", 1).isNull());

    // "ELStAM anzeigen" while viewing: the window of the stored records, modal, with the info text.
    AufrufRahmen rahmen;
    // The frame is a local object, so it is unset right after the call so that nothing refers to
    // it once it goes out of scope.
    frame::setzeRahmen(&rahmen);
    knopfDruck("ELStAM anzeigen");
    frame::setzeRahmen(nullptr);
    ASSERT_EQ(rahmen.aufrufe.size(), 1u);
    EXPECT_EQ(rahmen.aufrufe[0].name, QStringLiteral("mELStAMAnzeige"));
    EXPECT_TRUE(rahmen.aufrufe[0].modal);
    // The inputs passed to the window: the info text and the employee number.
    const QVariantList daten = rahmen.aufrufe[0].eingaben.value(QStringLiteral("daten")).toList();
    ASSERT_EQ(daten.size(), 2);
    // Without an identification number the text ends in " IdNr: ".
    EXPECT_EQ(daten[0].toString(), QStringLiteral("Personal-Nr: 1 Suchname: ") + zeile("Suchname")->text() + QStringLiteral(" IdNr: "));
    EXPECT_EQ(daten[1].toLongLong(), 1);
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
}

TEST_F(PersonalFensterTest, KassensucheMitF5UndGemeindeschluesselLaenge)
{
    kasse(3);
    kasse(8);
    // A stored key of 10 characters, two more than typing allows.
    mitarbeiter(1, {{"AGS Wohnsitzbundesland", QStringLiteral("0531500012")}});
    PersonalFenster& f = oeffnen();
    // A stored key longer than 8 is shown and kept whole; typed keys take 8 characters.
    EXPECT_EQ(zeile("AGS Wohnsitzbundesland")->text(), QStringLiteral("0531500012"));
    klick("Ändern");
    // Typing 10 characters leaves 8 in the input.
    tippen(zeile("Amtlicher Gemeindeschlüssel"), QStringLiteral("1234567890"));
    EXPECT_EQ(zeile("Amtlicher Gemeindeschlüssel")->text(), QStringLiteral("12345678"));

    // F5 in "Krankenkasse &Umlagen" takes the fund chosen in the search list; a cancel keeps the field.
    CodeCombo* umlagen = f.combo(14);
    // A cancelled search list leaves the fund field empty.
    f.kassenSuchlisteOeffnen = [](frame::Suchliste&) { return false; };
    taste(umlagen, Qt::Key_F5);
    EXPECT_TRUE(umlagen->wert().isNull());
    // The hook searches "8" in the "Nr" field and selects the hit, which the window then takes
    // into the field.
    f.kassenSuchlisteOeffnen = [](frame::Suchliste& s) {
        s.suchfeld = QStringLiteral("Nr");
        s.suchen(QStringLiteral("8"));
        s.auswaehlen();
        return true;
    };
    taste(umlagen, Qt::Key_F5);
    EXPECT_EQ(umlagen->wert().toString(), QStringLiteral("8"));
    taste(&f, Qt::Key_F9);
    EXPECT_EQ(feld("SELECT UmlagenKKNr FROM Personal WHERE Nr = ?", 1).toInt(), 8);
    // The 10-character key was never edited, so it is saved whole.
    EXPECT_EQ(feld("SELECT [AGS Wohnsitzbundesland] FROM Personal WHERE Nr = ?", 1).toString(), QStringLiteral("0531500012"));
    EXPECT_EQ(feld("SELECT [Amtlicher Gemeindeschlüssel] FROM Personal WHERE Nr = ?", 1).toString(), QStringLiteral("12345678"));
}

TEST_F(PersonalFensterTest, DruckenBietetNurKarteikartenDesPersonalsAn)
{
    mitarbeiter(1);
    // The print context is reset and pointed at the installed reports, so the offered list does
    // not depend on an earlier test.
    druck::kontext() = druck::DruckKontext{};
    druck::kontext().ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
    std::vector<druck::DruckLL> gezeigt;
    // The hook records a copy of the dialog and sets abbruch, so nothing is printed.
    druck::setzeDruckLLDialog([&gezeigt](druck::DruckLL& d) {
        gezeigt.push_back(d);
        d.abbruch = true;
    });
    PersonalFenster& f = oeffnen();
    taste(&f, Qt::Key_D, QString(), Qt::ControlModifier);
    // The hook is removed before the asserts, because a failing ASSERT returns at once and would
    // otherwise leave it installed.
    druck::setzeDruckLLDialog({});
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0].art, QStringLiteral("PersonalListeKartei"));
    EXPECT_FALSE(gezeigt[0].typWaehlbar);
    EXPECT_EQ(gezeigt[0].neuerTyp, 3);
    ASSERT_FALSE(gezeigt[0].eintraege.empty());
    // Every offered report file ends in ".CRD", compared without regard to case.
    for (const druck::DruckLLEintrag& e : gezeigt[0].eintraege)
        EXPECT_TRUE(e.datei.endsWith(QStringLiteral(".CRD"), Qt::CaseInsensitive)) << e.datei.toStdString();
}

TEST_F(PersonalFensterTest, NurAktiveMitarbeiterBleibtGespeichert)
{
    mitarbeiter(1, {{"Aktiv", true}});
    mitarbeiter(2, {{"Aktiv", false}});
    // The stored setting is deleted so the first window starts with the filter off.
    registry::DeleteSetting(registry::App, QStringLiteral("Window State"), QStringLiteral("PersonalAktiveMA"));
    EXPECT_FALSE(oeffnen().aktiveMA()->isChecked());
    f_->aktiveMA()->click();
    // Closing stores the checkbox state as "1"; the next window restores it and shows only the
    // active employee.
    schliessen();
    EXPECT_EQ(registry::GetSetting(registry::App, QStringLiteral("Window State"), QStringLiteral("PersonalAktiveMA")), QStringLiteral("1"));
    PersonalFenster& f = oeffnen();
    EXPECT_TRUE(f.aktiveMA()->isChecked());
    EXPECT_EQ(f.datensatzAnzahl(), 1);
    f.aktiveMA()->click();
    schliessen();
    EXPECT_EQ(registry::GetSetting(registry::App, QStringLiteral("Window State"), QStringLiteral("PersonalAktiveMA")), QStringLiteral("0"));
}

// In the work area of a main window of about 1,100 × 700 pixels the employee window fits with its
// lower toolbar whole: every caption shows at its full size.
TEST_F(PersonalFensterTest, LeisteGanzImKleinenHauptfenster)
{
    frame::HauptFenster h(m_);
    h.resize(1100, 700);
    h.show();
    QMdiArea* flaeche = h.arbeitsflaeche();
    // The window is owned by the MDI area and deletes itself on close, so it is not held in f_.
    auto* f = new PersonalFenster(m_);
    f->setAttribute(Qt::WA_DeleteOnClose);
    flaeche->addSubWindow(f)->showMaximized();
    QCoreApplication::processEvents();
    SchluesselLeiste* leiste = f->werkzeugleiste();
    // The whole toolbar rectangle must lie inside the visible work area; on failure, the window
    // and area heights are printed.
    EXPECT_TRUE(flaeche->viewport()->rect().contains(QRect(leiste->mapTo(flaeche->viewport(), QPoint(0, 0)), leiste->size())))
        << "Fenster " << f->height() << ", Fläche " << flaeche->viewport()->height();
    int knoepfe = 0;
    // Only visible buttons with a caption count; each must be at least as large as its size hint
    // and lie inside the bar.
    for (const QToolButton* b : leiste->findChildren<QToolButton*>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        ++knoepfe;
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_GE(b->width(), b->sizeHint().width());
        EXPECT_GE(b->height(), b->sizeHint().height());
        EXPECT_TRUE(leiste->rect().contains(b->geometry()));
    }
    // Nine captioned buttons are expected to be visible while viewing.
    EXPECT_EQ(knoepfe, 9);
    h.ohneEndbehandlung();
}

} // namespace
