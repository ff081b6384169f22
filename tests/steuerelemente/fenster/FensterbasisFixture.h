/*
 * Provides key helpers that send a press and a release straight to a widget, a recording set of
 * window services, a probe window with eleven bound controls, and a fixture that builds the
 * scratch table in a new database. Each test calls fenster() for a fresh window on that table.
 * SetUp installs the recording services and a German locale before the test body runs. TearDown
 * destroys the window before it closes the database, then restores the earlier services and the C
 * locale. gespeichert reads values back through a new recordset, so it sees what was written
 * rather than what a control shows.
 */
#pragma once
// A test window on the window base with one bound control of each kind over a scratch table that
// holds every field type, shown and active so that keys and focus work as for a clerk. The services
// of the frame are replaced by a recording set that still shows the frame's range message.
#include "frame/fenster/Formhilfen.h"
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Fensterbasis.h"
#include "testhilfe/TestUmgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLocale>
#include <memory>

namespace basistest {

// Both events go through sendEvent, so their handlers have run by the time this returns. Unlike
// the sub-table helper, this one never moves the focus and never adds Shift. The text is what the
// key would produce and stays empty for function keys.
inline void taste(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}

// Types a text into the focused control, as keys ("\n" is the Enter key).
inline void tippen(QWidget* w, const QString& text)
{
    // The upper-case code of an ASCII character equals Qt's key code, so 'a' becomes 0x41,
    // Qt::Key_A, with the text "a", and ',' becomes Qt::Key_Comma. Characters such as 'ß' or 'Ä'
    // get Key_unknown and reach the editor only through their text.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            taste(w, Qt::Key_Return, QStringLiteral("\r"));
            continue;
        }
        const int key = c.unicode() < 128 ? static_cast<int>(c.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
        taste(w, key, QString(c));
    }
}

// Gives the field the focus, selects what it shows and types over it.
inline void ueberschreiben(QWidget* feld, const QString& text)
{
    // processEvents lets the focus change settle before the selection is made. Without the
    // selection, typing would insert text rather than replace it.
    feld->setFocus();
    QApplication::processEvents();
    if (auto* le = qobject_cast<QLineEdit*>(feld))
        le->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(feld); c && c->lineEdit())
        c->lineEdit()->selectAll();
    // For an editable combo, the widget that holds the focus afterwards can differ from the one
    // passed in, so keys go to the actual focus widget. The field itself is used only if nothing
    // has the focus.
    tippen(QApplication::focusWidget() ? QApplication::focusWidget() : feld, text);
}

// Records each service call in the order it arrives, so tests can compare whole sequences. The
// range error is forwarded to the frame's real message, which goes through the fixture's dialog
// recorder. hervorheben decides what eingabefelderHervorheben reports.
class AufzeichnendeDienste : public steuerelemente::Fensterdienste {
public:
    void feldFokus(QWidget* feld, const QString&) override { fokus.push_back(feld); }
    void hilfeZeigen(int kontext) override { hilfe.push_back(kontext); }
    void formPosition(QWidget*, bool laden, int, bool, bool) override { position.push_back(laden); }
    void schriftAnwenden(QWidget*) override { ++schrift; }
    void bereichsFehler(QWidget* feld) override { frame::BereichsFehler(feld); }
    bool eingabefelderHervorheben() const override { return hervorheben; }

    std::vector<QWidget*> fokus;
    std::vector<int> hilfe;
    std::vector<bool> position;
    int schrift = 0;
    bool hervorheben = false;
};

// Fields are bound only after the data control is set, and Refresh comes last, so the first row by
// Nr fills controls that are already bound.
class ProbeFenster : public steuerelemente::Fensterbasis {
public:
    explicit ProbeFenster(const dao::Database& db)
    {
        using namespace steuerelemente;
        setObjectName(QStringLiteral("ProbeFenster"));
        setWindowTitle(QStringLiteral("Probe"));
        // Name carries its own context 250 in its binding, while Betrag has none, and F1 on Betrag
        // opens this 210.
        setzeHilfekontext(210);
        nr = new GanzzahlEingabe(this);
        name = new TextEingabe(this);
        aktiv = new Kontrollkaestchen(QStringLiteral("&Aktiv"), this);
        betrag = new RealEingabe(this);
        satz = new RealEingabe(this);
        faktor = new RealEingabe(this);
        // Four decimals let "0,1" be stored as the Double 0.1 exactly, as the typing test
        // compares.
        faktor->setzeNachkommastellen(4);
        datum = new DatumEingabe(this);
        notiz = new MemoEingabe(this);
        art = new Optionsgruppe(this);
        // The option values -1 and 0 are the values stored in Art: row 1 holds -1, and clicking
        // the second option stores 0.
        art->optionHinzufuegen(QStringLiteral("Ja"), -1);
        art->optionHinzufuegen(QStringLiteral("Nein"), 0);
        code = new CodeCombo(this);
        // Each row is "code;text;number". The combo shows column 1 and stores the code, so typing
        // "Ch" stores "C".
        code->zeilenSetzen({QStringLiteral("A;Angestellter;1"), QStringLiteral("B;Beamter;2"), QStringLiteral("C;Chef;3")});
        code->setzeAnzeigeSpalte(1);
        stufe = new GanzzahlEingabe(this);
        auto* l = new QFormLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{nr, name, aktiv, betrag, satz, faktor, datum, notiz, art, code, stufe})
            l->addRow(w);

        daten = new Datensteuerung(this);
        daten->SetDatabase(db);
        daten->SetRecordSource(QStringLiteral("SELECT * FROM Probe ORDER BY Nr"));
        setzeDatensteuerung(daten);
        // The label in each tuple names the field in the range message ("Eingabefeld: Stufe").
        // Only Nr carries the trailing true, and it is the one control left disabled for a new
        // record. The date limits cover March 2024, so an April date is out of range.
        felderBinden({
            {QStringLiteral("Nr"), nr, {}, {}, {}, QStringLiteral("Nummer"), 0, true},
            {QStringLiteral("Name"), name, {}, {}, {}, QStringLiteral("Name"), 250},
            {QStringLiteral("Aktiv"), aktiv, {}, {}, {}, QStringLiteral("Aktiv")},
            {QStringLiteral("Betrag"), betrag, 0.0, 99999.99, {}, QStringLiteral("Betrag")},
            {QStringLiteral("Satz"), satz, {}, {}, {}, QString()},
            {QStringLiteral("Faktor"), faktor, {}, {}, {}, QString()},
            {QStringLiteral("Datum"), datum, QDate(2024, 3, 1), QDate(2024, 3, 31), {}, QStringLiteral("Datum")},
            {QStringLiteral("Notiz"), notiz, {}, {}, {}, QStringLiteral("Notiz")},
            {QStringLiteral("Art"), art, {}, {}, {}, QString()},
            {QStringLiteral("Code"), code, {}, {}, {}, QStringLiteral("Code")},
            {QStringLiteral("Stufe"), stufe, 1, 99, {}, QStringLiteral("Stufe")},
        });
        daten->Refresh();
    }

    steuerelemente::Datensteuerung* daten;
    steuerelemente::GanzzahlEingabe* nr;
    steuerelemente::TextEingabe* name;
    steuerelemente::Kontrollkaestchen* aktiv;
    steuerelemente::RealEingabe* betrag;
    steuerelemente::RealEingabe* satz;
    steuerelemente::RealEingabe* faktor;
    steuerelemente::DatumEingabe* datum;
    steuerelemente::MemoEingabe* notiz;
    steuerelemente::Optionsgruppe* art;
    steuerelemente::CodeCombo* code;
    steuerelemente::GanzzahlEingabe* stufe;
    std::vector<bool> modusAufrufe;

protected:
    // Appends each mode change; two calls with true then false give {true, false}.
    void bearbeitungsModusGeaendert(bool anzeigen) override { modusAufrufe.push_back(anzeigen); }
};

class FensterbasisTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        // German number and date formats make "2,5", "1.234,56" and "dd.MM.yyyy" the forms that
        // are typed and shown. TearDown sets the C locale back.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Keeps the services that were installed before, so TearDown can put them back after the
        // window is gone.
        vorher_ = steuerelemente::setzeFensterdienste(&dienste_);
        db_ = ws_.CreateDatabase(QDir(ordner()).filePath(QStringLiteral("DUDE001.MDB")));
        // TEXT(20) gives the Name input its maximum length of 20. The table has one column of each
        // type the controls bind.
        db_.Execute(QStringLiteral("CREATE TABLE Probe (Nr INTEGER PRIMARY KEY, Name TEXT(20), Aktiv BOOLEAN, Betrag CURRENCY, "
                                   "Satz SINGLE, Faktor DOUBLE, Datum DATETIME, Notiz MEMO TEXT, Art INTEGER, Code TEXT(3), Stufe INTEGER)"));
        // Row 1 fills every column with a value that is easy to damage: four currency decimals,
        // the Single 0.1, a third as Double, a leap day, a memo with a line break and umlauts. Row
        // 2 sets only Nr, so all its other columns are Null.
        db_.Execute(QStringLiteral("INSERT INTO Probe VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                    {1, QStringLiteral("Müßiggang Ä"), true, QVariant::fromValue(basis::Currency::ausText(QStringLiteral("1234,5678"))),
                     0.1f, 1.0 / 3.0, QDate(2024, 2, 29), QStringLiteral("Zeile eins\nÄrger übel"), -1, QStringLiteral("B"), 5},
                    dao::dbFailOnError);
        db_.Execute(QStringLiteral("INSERT INTO Probe (Nr) VALUES (2)"), dao::dbFailOnError);
    }
    void TearDown() override
    {
        // The window goes first because its data control works on db_.
        fenster_.reset();
        db_.Close();
        steuerelemente::setzeFensterdienste(vorher_);
        QLocale::setDefault(QLocale::c());
        TestMitDialogen::TearDown();
    }

    ProbeFenster* fenster()
    {
        // Assigning to fenster_ destroys any earlier window. Activation and processEvents make
        // focus and keys behave as in the clerk's active window.
        fenster_ = std::make_unique<ProbeFenster>(db_);
        fenster_->show();
        fenster_->activateWindow();
        QApplication::setActiveWindow(fenster_.get());
        QApplication::processEvents();
        return fenster_.get();
    }

    // The stored row, read anew.
    dao::Wert gespeichert(int nr, const QString& feld)
    {
        // A new recordset each time, so the value is the stored one, not a cached one.
        dao::Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM Probe WHERE Nr = ?"), {nr});
        return rs.Fields(feld).Value();
    }

    AufzeichnendeDienste dienste_;
    steuerelemente::Fensterdienste* vorher_ = nullptr;
    dao::Workspace ws_;
    dao::Database db_;
    std::unique_ptr<ProbeFenster> fenster_;
};

} // namespace basistest
