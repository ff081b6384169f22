// The window base, the data control and the bound inputs, driven as a clerk drives a work window.
#include "FensterbasisFixture.h"

#include "plattform/basis/Konvertierung.h"
#include "plattform/steuerelemente/Panels.h"

#include <QRadioButton>
#include <functional>

using namespace basistest;
using steuerelemente::Validierung;

namespace {
// The question shown when closing during editing, with \r as line breaks. It is asked with Yes/No
// buttons and the question icon.
const QString Frage = QStringLiteral("Die Daten werden gerade bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?");

// Expected range message for a number field, which promises the minimal value. The date case ends
// without that promise and is spelled out in full.
QString bereichsText(const QString& feld, const QString& eingabe, const QString& grenzen)
{
    return QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: ") + feld + QStringLiteral("\rIhre Eingabe: ") +
           eingabe + QStringLiteral("\r\r") + grenzen + QStringLiteral("\r\rDer Minimalwert wird daher eingesetzt! Bitte die Eingabe prüfen");
}
} // namespace

// Loading a row and writing another field leaves every untouched value as it was stored, to the
// last bit: an amount with four decimals, a Single, a third as Double, a date, a memo with a line
// break and umlauts, Booleans, and a row of Nulls.
TEST_F(FensterbasisTest, UnberuehrteWerteBleibenBitgenau)
{
    // Row 1 holds values and row 2 holds Nulls. Each row gets its own window, and only Stufe is
    // typed, so every other column must come back unchanged.
    for (int nr : {1, 2}) {
        ProbeFenster* f = fenster();
        if (nr == 2) {
            ASSERT_TRUE(f->daten->MoveNext());
        }
        // Loading alone must not count as a change, or saving would rewrite every field.
        EXPECT_FALSE(f->daten->DataChanged()) << nr;
        // false switches the window to editing, and true switches it to viewing (see the mode
        // test).
        f->BearbeitungsModusSetzen(false);
        ueberschreiben(f->stufe, QStringLiteral("7"));
        ASSERT_TRUE(f->daten->speichern());
        fenster_.reset();
    }
    EXPECT_EQ(gespeichert(1, QStringLiteral("Name")).toString(), QStringLiteral("Müßiggang Ä"));
    EXPECT_TRUE(gespeichert(1, QStringLiteral("Aktiv")).toBool());
    EXPECT_EQ(dao::alsCurrency(gespeichert(1, QStringLiteral("Betrag"))), basis::Currency::ausText(QStringLiteral("1234,5678")));
    EXPECT_EQ(gespeichert(1, QStringLiteral("Satz")).toFloat(), 0.1f);
    EXPECT_EQ(gespeichert(1, QStringLiteral("Faktor")).toDouble(), 1.0 / 3.0);
    EXPECT_EQ(gespeichert(1, QStringLiteral("Datum")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(gespeichert(1, QStringLiteral("Notiz")).toString(), QStringLiteral("Zeile eins\nÄrger übel"));
    EXPECT_EQ(gespeichert(1, QStringLiteral("Art")).toInt(), -1);
    EXPECT_EQ(gespeichert(1, QStringLiteral("Code")).toString(), QStringLiteral("B"));
    EXPECT_EQ(gespeichert(1, QStringLiteral("Stufe")).toInt(), 7);
    // Untouched Nulls stay Null, not empty or zero. Aktiv is not in this list and is only checked
    // to read as false.
    for (const char* feld : {"Name", "Betrag", "Satz", "Faktor", "Datum", "Notiz", "Art", "Code"})
        EXPECT_TRUE(gespeichert(2, QString::fromLatin1(feld)).isNull()) << feld;
    EXPECT_EQ(gespeichert(2, QStringLiteral("Stufe")).toInt(), 7);
    EXPECT_EQ(gespeichert(2, QStringLiteral("Aktiv")).toBool(), false);
}

// What a clerk types reaches the field in the field's own type.
TEST_F(FensterbasisTest, GetippteWerteKommenTypgerechtAn)
{
    // Each case types into one field and checks the stored value with its own predicate. All cases
    // write to row 1 but touch different columns, so their checks do not interfere.
    const struct {
        const char* feld;
        std::function<void(ProbeFenster*)> eingeben;
        std::function<bool(const dao::Wert&)> passt;
    } faelle[] = {
        {"Name", [](ProbeFenster* f) { ueberschreiben(f->name, QStringLiteral("Ärger-Öl ß")); },
         [](const dao::Wert& w) { return w.toString() == QStringLiteral("Ärger-Öl ß"); }},
        {"Betrag", [](ProbeFenster* f) { ueberschreiben(f->betrag, QStringLiteral("1.234,56")); },
         [](const dao::Wert& w) { return dao::alsCurrency(w) == basis::Currency::ausText(QStringLiteral("1234,56")); }},
        {"Satz", [](ProbeFenster* f) { ueberschreiben(f->satz, QStringLiteral("2,5")); },
         [](const dao::Wert& w) { return w.toFloat() == 2.5f; }},
        {"Faktor", [](ProbeFenster* f) { ueberschreiben(f->faktor, QStringLiteral("0,1")); },
         [](const dao::Wert& w) { return w.toDouble() == 0.1; }},
        {"Datum", [](ProbeFenster* f) { ueberschreiben(f->datum, QStringLiteral("15032024")); },
         [](const dao::Wert& w) { return w.toDate() == QDate(2024, 3, 15); }},
        // Enter in a memo starts a new line instead of moving on.
        {"Notiz", [](ProbeFenster* f) { f->notiz->setFocus(); f->notiz->selectAll(); tippen(f->notiz, QStringLiteral("Zeile\nzwei")); },
         [](const dao::Wert& w) { return w.toString() == QStringLiteral("Zeile\nzwei"); }},
        {"Aktiv", [](ProbeFenster* f) { f->aktiv->setFocus(); taste(f->aktiv, Qt::Key_Space, QStringLiteral(" ")); },
         [](const dao::Wert& w) { return !w.isNull() && w.toBool() == false; }},
        {"Art", [](ProbeFenster* f) { f->art->option(1)->click(); },
         [](const dao::Wert& w) { return !w.isNull() && w.toInt() == 0; }},
        // Letters complete the shown text; the code is stored.
        {"Code", [](ProbeFenster* f) { ueberschreiben(f->code, QStringLiteral("Ch")); },
         [](const dao::Wert& w) { return w.toString() == QStringLiteral("C"); }},
        {"Stufe", [](ProbeFenster* f) { ueberschreiben(f->stufe, QStringLiteral("42")); },
         [](const dao::Wert& w) { return w.toInt() == 42; }},
    };
    // A fresh window per case reloads row 1 with the earlier cases' writes included.
    for (const auto& fall : faelle) {
        ProbeFenster* f = fenster();
        f->BearbeitungsModusSetzen(false);
        fall.eingeben(f);
        // Typing must mark the record changed, and a successful save must clear the mark again.
        EXPECT_TRUE(f->daten->DataChanged()) << fall.feld;
        ASSERT_TRUE(f->daten->speichern()) << fall.feld;
        EXPECT_FALSE(f->daten->DataChanged()) << fall.feld;
        EXPECT_TRUE(fall.passt(gespeichert(1, QString::fromLatin1(fall.feld)))) << fall.feld << " "
                                                                                  << gespeichert(1, QString::fromLatin1(fall.feld)).toString().toStdString();
        fenster_.reset();
    }
    // The Boolean is stored as Jet stores it.
    dao::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Probe WHERE Aktiv = 0 AND Nr = 1"));
    EXPECT_EQ(rs.Fields(0).alsLong(), 1);
}

// A number or date outside its range, left with Enter, gets the range message; the number field
// then holds its lower bound and keeps the focus; a date keeps what was typed, and the message
// shows its range without promising the lower bound.
TEST_F(FensterbasisTest, BereichsMeldungBeimVerlassen)
{
    // "150" exceeds 99 and becomes the lower bound 1, not the upper one. "-5" becomes 0, shown
    // with two decimals. The April date stays as typed, in dd.MM.yyyy form.
    const struct {
        const char* wie;
        std::function<QLineEdit*(ProbeFenster*)> feld;
        QString eingabe;
        QString meldung;
        QString danach;
    } faelle[] = {
        {"ganze Zahl", [](ProbeFenster* f) { return f->stufe; }, QStringLiteral("150"),
         bereichsText(QStringLiteral("Stufe"), QStringLiteral("150"), QStringLiteral("Minimalwert: 1\rMaximalwert: 99")), QStringLiteral("1")},
        {"Betrag", [](ProbeFenster* f) { return f->betrag; }, QStringLiteral("-5"),
         bereichsText(QStringLiteral("Betrag"), QStringLiteral("-5"), QStringLiteral("Minimalwert: 0\rMaximalwert: 99999,99")), QStringLiteral("0,00")},
        {"Datum außerhalb des Monats", [](ProbeFenster* f) { return f->datum; }, QStringLiteral("15042024"),
         QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Datum\rIhre Eingabe: 15.04.2024\r\r"
                        "Minimalwert: 01.03.2024\rMaximalwert: 31.03.2024\r\rBitte die Eingabe prüfen"),
         QStringLiteral("15.04.2024")},
    };
    for (const auto& fall : faelle) {
        ProbeFenster* f = fenster();
        f->BearbeitungsModusSetzen(false);
        QLineEdit* feld = fall.feld(f);
        // The answer is queued before typing because the message comes up while the field is being
        // left.
        dialoge_.antworte(dialoge::vbOK);
        ueberschreiben(feld, fall.eingabe);
        // Enter leaves the field like Tab, and leaving triggers the range check.
        taste(feld, Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u) << fall.wie;
        EXPECT_EQ(dialoge_.gezeigt()[0].text, fall.meldung) << fall.wie;
        EXPECT_EQ(feld->text(), fall.danach) << fall.wie;
        // The focus stays in the field so the clerk can correct the value.
        EXPECT_EQ(QApplication::focusWidget(), feld) << fall.wie;
        // Clears the recorder so the next case again sees exactly one message.
        dialoge_.leeren();
        fenster_.reset();
    }
}

// Viewing disables all eleven bound controls. Editing a new record, the second argument true,
// enables all of them except Nr, whose binding carries the flag.
TEST_F(FensterbasisTest, BearbeitungsModusSchaltetDieGebundenenFelder)
{
    ProbeFenster* f = fenster();
    const QList<QWidget*> felder = f->daten->gebundeneSteuerelemente();
    ASSERT_EQ(felder.size(), 11);
    f->BearbeitungsModusSetzen(true);
    for (QWidget* w : felder)
        EXPECT_FALSE(w->isEnabled()) << w->property("DataField").toString().toStdString();
    f->BearbeitungsModusSetzen(false, true);
    for (QWidget* w : felder)
        EXPECT_EQ(w->isEnabled(), w != f->nr) << w->property("DataField").toString().toStdString();
    EXPECT_TRUE(f->bearbeitung());
    EXPECT_TRUE(f->neuerDatensatz());
    EXPECT_EQ(f->modusAufrufe, (std::vector<bool>{true, false}));
}

// Closing while a record is edited asks; the answer decides whether the typed value is written,
// never whether the window closes.
TEST_F(FensterbasisTest, FrageVorDemSchliessen)
{
    // The last case never switches modes, yet the typed change still leads to the question. A case
    // without an answer expects no question at all.
    const struct {
        const char* wie;
        bool bearbeiten;   // false: the window never uses the two modes
        bool tippen;
        std::optional<dialoge::Antwort> antwort;
        const char* gespeicherterName;
    } faelle[] = {
        {"Ja", true, true, dialoge::vbJa, "Neuer Name"},
        {"Nein", true, true, dialoge::vbNein, "Müßiggang Ä"},
        {"nichts geändert", true, false, std::nullopt, "Müßiggang Ä"},
        {"ohne Modus, Ja", false, true, dialoge::vbJa, "Neuer Name"},
    };
    for (const auto& fall : faelle) {
        // Yes cases write the name, so each case restores row 1 first.
        db_.Execute(QStringLiteral("UPDATE Probe SET Name = 'Müßiggang Ä' WHERE Nr = 1"));
        ProbeFenster* f = fenster();
        if (fall.bearbeiten)
            f->BearbeitungsModusSetzen(false);
        if (fall.tippen)
            ueberschreiben(f->name, QStringLiteral("Neuer Name"));
        if (fall.antwort)
            dialoge_.antworte(*fall.antwort);
        f->close();
        EXPECT_FALSE(f->isVisible()) << fall.wie;
        ASSERT_EQ(dialoge_.gezeigt().size(), fall.antwort ? 1u : 0u) << fall.wie;
        if (fall.antwort) {
            EXPECT_EQ(dialoge_.gezeigt()[0].text, Frage);
            EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Probe"));
            EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage);
        }
        EXPECT_EQ(gespeichert(1, QStringLiteral("Name")).toString(), QString::fromUtf8(fall.gespeicherterName)) << fall.wie;
        // Each window produces one position call on loading and one on saving, in that order,
        // whatever the answer was.
        EXPECT_EQ(dienste_.position, (std::vector<bool>{true, false})) << fall.wie;
        dienste_.position.clear();
        dialoge_.leeren();
        fenster_.reset();
    }
}

// Moving on asks Validate first (with the action and the save flag), writes, moves, then says
// Reposition; a handler can drop the changes or stop the move.
TEST_F(FensterbasisTest, ValidateVorDemWeitergehen)
{
    // The "3" in the expected text is the action the data control passes for MoveNext, and the "1"
    // is the save flag as it arrives. Dropping the save still moves; a cancelled action stops the
    // move, so no Reposition follows and the typed "Neu" stays in the field.
    const struct {
        const char* wie;
        std::function<void(Validierung&)> handler;
        bool bewegt;
        const char* name1;
    } faelle[] = {
        {"schreibt", [](Validierung&) {}, true, "Neu"},
        {"Speichern abgewählt", [](Validierung& v) { v.speichern = false; }, true, "Müßiggang Ä"},
        {"abgebrochen", [](Validierung& v) { v.aktion = steuerelemente::vbDataActionCancel; }, false, "Müßiggang Ä"},
    };
    for (const auto& fall : faelle) {
        ProbeFenster* f = fenster();
        f->BearbeitungsModusSetzen(false);
        QStringList ereignisse;
        QObject::connect(f->daten, &steuerelemente::Datensteuerung::Validate, f, [&](Validierung& v) {
            ereignisse << QStringLiteral("Validate %1 %2").arg(v.aktion).arg(v.speichern);
            fall.handler(v);
        });
        QObject::connect(f->daten, &steuerelemente::Datensteuerung::Reposition, f, [&] { ereignisse << QStringLiteral("Reposition"); });
        ueberschreiben(f->name, QStringLiteral("Neu"));
        EXPECT_EQ(f->daten->MoveNext(), fall.bewegt) << fall.wie;
        const QStringList erwartet = fall.bewegt ? QStringList{QStringLiteral("Validate 3 1"), QStringLiteral("Reposition")}
                                                 : QStringList{QStringLiteral("Validate 3 1")};
        EXPECT_EQ(ereignisse, erwartet) << fall.wie;
        EXPECT_EQ(f->nr->text(), fall.bewegt ? QStringLiteral("2") : QStringLiteral("1")) << fall.wie;
        if (!fall.bewegt) {
            EXPECT_EQ(f->name->text(), QStringLiteral("Neu")) << fall.wie;
        }
        EXPECT_EQ(gespeichert(1, QStringLiteral("Name")).toString(), QString::fromUtf8(fall.name1)) << fall.wie;
        f->BearbeitungsModusSetzen(true);
        fenster_.reset();
        // Puts back the name that a writing case changed.
        db_.Execute(QStringLiteral("UPDATE Probe SET Name = 'Müßiggang Ä' WHERE Nr = 1"));
    }
}

// A write the database refuses writes nothing of the row; the typed values stay in the fields and
// the failure is shown, or passed over when the Error handler says so.
TEST_F(FensterbasisTest, FehlerBeimSchreibenLaesstDieZeileUnveraendert)
{
    // Nr is set to 2, which already exists, so the write fails with a duplicate key. The Error
    // handler records the number and chooses whether the message is shown: once with Display, not
    // at all with Continue.
    for (const int antwort : {steuerelemente::vbDataErrDisplay, steuerelemente::vbDataErrContinue}) {
        ProbeFenster* f = fenster();
        f->BearbeitungsModusSetzen(false);
        long nummer = 0;
        QObject::connect(f->daten, &steuerelemente::Datensteuerung::Error, f, [&](steuerelemente::DatenFehler& e) {
            nummer = e.nummer;
            e.antwort = antwort;
        });
        ueberschreiben(f->name, QStringLiteral("Halb"));
        f->nr->setText(QStringLiteral("2"));   // a key that exists
        if (antwort == steuerelemente::vbDataErrDisplay)
            dialoge_.antworte(dialoge::vbOK);
        EXPECT_FALSE(f->daten->speichern());
        EXPECT_EQ(nummer, dao::fehler::DoppelterSchluessel);
        EXPECT_EQ(dialoge_.gezeigt().size(), antwort == steuerelemente::vbDataErrDisplay ? 1u : 0u);
        EXPECT_EQ(gespeichert(1, QStringLiteral("Name")).toString(), QStringLiteral("Müßiggang Ä"));
        EXPECT_EQ(f->name->text(), QStringLiteral("Halb"));
        // After the failure, the recordset is back out of edit mode.
        EXPECT_EQ(f->daten->Recordset().EditMode(), dao::dbEditNone);
        // Restores the values of row 1 in the fields before the window is destroyed.
        f->nr->setText(QStringLiteral("1"));
        f->name->setText(QStringLiteral("Müßiggang Ä"));
        fenster_.reset();
        dialoge_.leeren();
    }
}

// The maximum length follows TEXT(20), so of 26 typed letters the first 20 remain.
TEST_F(FensterbasisTest, TextfeldNimmtDieGroesseDesFeldes)
{
    ProbeFenster* f = fenster();
    EXPECT_EQ(f->name->maxLength(), 20);
    f->BearbeitungsModusSetzen(false);
    ueberschreiben(f->name, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(f->name->text(), QStringLiteral("abcdefghijklmnopqrst"));
}

// F1 opens the focused field's topic, else the window's; Enter moves on like Tab; Esc cancels a
// dialog; a field that takes the focus is named in the help line and, with the option on, turns yellow.
TEST_F(FensterbasisTest, TastenUndFokus)
{
    // Both the service option and the window switch are on, so the focused field turns yellow.
    dienste_.hervorheben = true;
    ProbeFenster* f = fenster();
    f->setzeFelderHervorheben(true);
    f->BearbeitungsModusSetzen(false);

    f->name->setFocus();
    taste(f->name, Qt::Key_F1);
    f->betrag->setFocus();
    taste(f->betrag, Qt::Key_F1);
    EXPECT_EQ(dienste_.hilfe, (std::vector<int>{250, 210}));

    f->name->setFocus();
    // Aktiv follows Name in the layout, so Enter moves the focus there.
    taste(f->name, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), f->aktiv);
    EXPECT_EQ(f->aktiv->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_NE(f->name->palette().color(QPalette::Base), QColor(255, 255, 0));
    ASSERT_GE(dienste_.fokus.size(), 2u);
    EXPECT_EQ(dienste_.fokus.back(), f->aktiv);

    // Esc rejects the window as a dialog and hides it.
    taste(f->aktiv, Qt::Key_Escape);
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_FALSE(f->isVisible());
}

// A Designer form names the bound field in the dynamic property "DataField"; the base binds it.
TEST_F(FensterbasisTest, FelderAusDemFormular)
{
    // Here the binding comes from the DataField property, the Tag property becomes the help text,
    // and the field size sets the length limit. The lower-case lookup "name" still finds the field
    // Name. Refresh runs after binding so the row fills the control.
    steuerelemente::Fensterbasis f;
    auto* name = new steuerelemente::TextEingabe(&f);
    name->setProperty("DataField", QStringLiteral("Name"));
    name->setProperty("Tag", QStringLiteral("Nachname"));
    steuerelemente::Datensteuerung d;
    d.SetDatabase(db_);
    d.SetRecordSource(QStringLiteral("Probe"));
    f.setzeDatensteuerung(&d);
    f.felderAusFormular();
    d.Refresh();
    ASSERT_NE(f.feld(QStringLiteral("name")), nullptr);
    EXPECT_EQ(f.feld(name)->hilfetext, QStringLiteral("Nachname"));
    EXPECT_EQ(d.steuerelement(QStringLiteral("Name")), name);
    EXPECT_EQ(name->text(), QStringLiteral("Müßiggang Ä"));
    EXPECT_EQ(name->maxLength(), 20);
}

// Typed text matches the shown column regardless of case and yields its code. Unknown text is kept
// as the value itself, and text of blanks alone gives a null value. spalte takes row and column,
// and a column that a row lacks yields an empty string. Opening and closing the popup emits
// CloseUp once.
TEST(CodeCombo, WertAnzeigeUndLeer)
{
    steuerelemente::CodeCombo c;
    c.zeilenSetzen({QStringLiteral("01;Gehalt;1"), QStringLiteral("02;Lohn"), QStringLiteral("03;Lohnfortzahlung;2")});
    c.setzeAnzeigeSpalte(1);
    const struct {
        QString text;
        QVariant wert;
    } faelle[] = {
        {QStringLiteral("Lohn"), QStringLiteral("02")},
        {QStringLiteral("lohnfortzahlung"), QStringLiteral("03")},
        {QStringLiteral("Sonstiges"), QStringLiteral("Sonstiges")},
        {QStringLiteral("  "), QVariant()},
    };
    for (const auto& f : faelle) {
        c.setEditText(f.text);
        EXPECT_EQ(c.wert(), f.wert) << f.text.toStdString();
    }
    c.setzeWert(QStringLiteral("03"));
    EXPECT_EQ(c.currentText(), QStringLiteral("Lohnfortzahlung"));
    EXPECT_EQ(c.spalte(2, 2), QStringLiteral("2"));
    EXPECT_EQ(c.spalte(1, 2), QString());
    int zu = 0;
    QObject::connect(&c, &steuerelemente::CodeCombo::CloseUp, [&] { ++zu; });
    c.showPopup();
    c.hidePopup();
    EXPECT_EQ(zu, 1);
}
