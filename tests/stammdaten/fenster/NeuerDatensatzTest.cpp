// "Neu" in the master-data windows while the list is filtered or searched: the new record is the one shown
// and edited, "Abbruch" (or closing with "Nein") removes exactly it with the rows stored for it,
// "Speichern" writes only it. Every other record of the client file stays as it was, compared row by row
// over all tables.
#include "stammdaten/StammFixture.h"

#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/Suche.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/Unter.h"
#include "stammdaten/fenster/KKMask.h"
#include "stammdaten/fenster/LohnMask.h"
#include "stammdaten/fenster/PersonalFenster.h"
#include "stammdaten/fenster/PersonalUntertabellen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

// Each dumped row on its own line, so a failing comparison shows which rows differ.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("\n")).toStdString() << ']';
}

namespace {

using stammdaten::fenster::KKMask;
using stammdaten::fenster::LohnMask;
using stammdaten::fenster::PersonalFenster;
using stammdaten::fenster::Stammdatenfenster;

// Three passes, so events posted while earlier ones are handled run too.
void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The windows under test and the two ways of narrowing their list to record 1.
enum class Fenster { Personal, Kasse, Lohnart };
enum class Eingrenzung { NurAktive, Suche };

struct Fall {
    const char* name;
    Fenster fenster;
    Eingrenzung eingrenzung;
};

class NeuerDatensatzTest : public stammtest::StammFixture {
protected:
    // Every test starts with two records in each of the three tables, so "Neu" always gets number
    // 3.
    void SetUp() override
    {
        StammFixture::SetUp();
        frame::ListenZustand(m_, true);
        // Default program options for each test.
        frame::programm().opt = frame::Optionen{};
        // A stored "only active employees" choice is removed, so the check box starts without one.
        registry::DeleteSetting(registry::App, QStringLiteral("Window State"), QStringLiteral("PersonalAktiveMA"));
        mitarbeiter(1, {{"Suchname", QStringLiteral("Albers")}, {"Aktiv", true}, {"Eintrittsdatum", QDate(2020, 3, 1)}});
        mitarbeiter(2, {{"Suchname", QStringLiteral("Berger")}, {"Aktiv", true}, {"Eintrittsdatum", QDate(2021, 4, 1)}});
        // Sub-table rows for record 1, which must survive every "Neu" and "Abbruch".
        einfuegen("Fehlzeiten", {{"PersonalNr", 1}, {"Von", QDate(2024, 2, 1)}, {"Bis", QDate(2024, 2, 3)}});
        einfuegen("Krankenkassen", {{"Nr", 1}, {"Suchname", QStringLiteral("AOK")}});
        einfuegen("Krankenkassen", {{"Nr", 2}, {"Suchname", QStringLiteral("BKK")}});
        einfuegen("KKBeitragssätze", {{"Nr", 1}, {"Von", QDate(2024, 1, 1)}, {"Umlage 1", 1.6}});
        einfuegen("KKErstattungen", {{"KKNr", 1}, {"Jahr", 2024}, {"Monat", 3}, {"Erstattung", abrechnungtest::geld(120)}});
        lohnart(1, "L", true);
        lohnart(2, "L", true);
        // Lohnart 1 gets the name the search looks for.
        db().Execute(QStringLiteral("UPDATE Lohnart SET Bezeichnung = 'Gehalt' WHERE Nr = 1"));
    }
    void TearDown() override
    {
        // The window goes before the base TearDown, so its closing still finds the client file.
        f_.reset();
        StammFixture::TearDown();
    }

    // A new window replaces the one before, which is destroyed; the reference stays valid until f_
    // is reset.
    Stammdatenfenster& oeffnen(Fenster art)
    {
        switch (art) {
        case Fenster::Personal: f_ = std::make_unique<PersonalFenster>(m_); break;
        case Fenster::Kasse: f_ = std::make_unique<KKMask>(m_); break;
        case Fenster::Lohnart: f_ = std::make_unique<LohnMask>(m_); break;
        }
        f_->show();
        warten();
        return *f_;
    }
    static QString namensfeld(Fenster art) { return art == Fenster::Lohnart ? QStringLiteral("Bezeichnung") : QStringLiteral("Suchname"); }
    static QString tabelle(Fenster art)
    {
        return art == Fenster::Personal ? QStringLiteral("Personal")
               : art == Fenster::Kasse  ? QStringLiteral("Krankenkassen")
                                        : QStringLiteral("Lohnart");
    }

    // Narrows the list to record 1: "Nur aktive Mitarbeiter" or a field search for its name.
    void eingrenzen(Stammdatenfenster& f, Fenster art, Eingrenzung e)
    {
        if (e == Eingrenzung::NurAktive) {
            // Only the employee window has this check box; Faelle uses NurAktive with Personal
            // alone.
            auto& p = static_cast<PersonalFenster&>(f);
            // click() toggles, so it is pressed only when the box is not ticked yet.
            if (!p.aktiveMA()->isChecked())
                p.aktiveMA()->click();
            // Record 2 is made inactive, and reading the data again leaves only record 1 in the
            // list.
            db().Execute(QStringLiteral("UPDATE Personal SET Aktiv = False WHERE Nr = 2"));
            f.datenNeuLesen();
        } else {
            const QString feld = namensfeld(art);
            const QString text = art == Fenster::Personal ? QStringLiteral("Albers")
                                 : art == Fenster::Kasse  ? QStringLiteral("AOK")
                                                          : QStringLiteral("Gehalt");
            // Stands in for the search dialog: first tab, the name field and the record's name,
            // confirmed with ok().
            f.suchDialogOeffnen = [feld, text](frame::Datensuche& d) {
                d.tab = 0;
                d.suchfeld = feld;
                d.suchtext = text;
                return d.ok();
            };
            f.befehl(QStringLiteral("Suchen"));
        }
        warten();
        ASSERT_EQ(f.datensatzAnzahl(), 1);
        ASSERT_EQ(f.aktuelleNr().toInt(), 1);
    }

    // Every row of every table, in key order, one line each.
    QStringList dump()
    {
        QStringList zeilen;
        // The records, not the catalogue or SQLite's own counters of AUTOINCREMENT keys.
        dao::Recordset t = db().OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                             "AND name NOT LIKE 'sqlite[_]*' "
                                                             "AND name NOT LIKE 'MSys*' ORDER BY name"),
                                              dao::dbOpenSnapshot, dao::dbReadOnly);
        QStringList tabellen;
        for (; !t.Eof(); t.MoveNext())
            tabellen << t[0].Value().toString();
        for (const QString& name : tabellen) {
            // Ordered by rowid, so two dumps of the same file list their rows in the same order.
            dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM [") + name + QStringLiteral("] ORDER BY rowid"),
                                                   dao::dbOpenSnapshot, dao::dbReadOnly);
            for (; !rs.Eof(); rs.MoveNext()) {
                // A row's line is the table name and then each field, joined with '|'.
                QStringList z{name};
                for (int i = 0; i < rs.Fields().Count(); ++i)
                    z << rs[i].Value().toString();
                zeilen << z.join(QLatin1Char('|'));
            }
        }
        return zeilen;
    }

    // The rows only before and only after, marked "-" and "+": empty when the file is unchanged.
    static QStringList unterschied(const QStringList& vorher, const QStringList& nachher)
    {
        QStringList u;
        for (const QString& z : vorher)
            if (!nachher.contains(z))
                u << QStringLiteral("- ") + z;
        for (const QString& z : nachher)
            if (!vorher.contains(z))
                u << QStringLiteral("+ ") + z;
        return u;
    }

    QWidget* feld(Stammdatenfenster& f, const QString& name)
    {
        const auto* b = f.feld(name);
        // Goes through the window's field binding; a name without a binding gives nullptr.
        return b ? b->steuerelement : nullptr;
    }
    // What an input shows.
    QString text(Stammdatenfenster& f, const QString& name)
    {
        QWidget* w = feld(f, name);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            return e->toPlainText();
        // Tells a field of another kind apart from a missing one in the failure message.
        return w ? QStringLiteral("(kein Textfeld)") : QStringLiteral("(fehlt)");
    }
    // Types into a line or plain text input and reports a failure for any other field instead of
    // crashing.
    void eingeben(Stammdatenfenster& f, const QString& name, const QString& text)
    {
        QWidget* w = feld(f, name);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(text);
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            e->setPlainText(text);
        else
            ADD_FAILURE() << "kein Textfeld: " << name.toStdString();
    }

    std::unique_ptr<Stammdatenfenster> f_;
};

// Only the employee window has the "only active" narrowing, so it is the one case that uses it.
const Fall Faelle[] = {
    {"Mitarbeiter, nur aktive", Fenster::Personal, Eingrenzung::NurAktive},
    {"Mitarbeiter, Suche", Fenster::Personal, Eingrenzung::Suche},
    {"Krankenkasse, Suche", Fenster::Kasse, Eingrenzung::Suche},
    {"Lohnart, Suche", Fenster::Lohnart, Eingrenzung::Suche},
};

TEST_F(NeuerDatensatzTest, NeuUndAbbruchLassenDieDateiWieSieWar)
{
    for (const Fall& fall : Faelle) {
        SCOPED_TRACE(fall.name);
        Stammdatenfenster& f = oeffnen(fall.fenster);
        eingrenzen(f, fall.fenster, fall.eingrenzung);
        const QStringList vorher = dump();

        f.befehl(QStringLiteral("Neu"));
        ASSERT_TRUE(f.bearbeitung());
        EXPECT_EQ(f.aktuelleNr().toInt(), 3);
        EXPECT_EQ(text(f, QStringLiteral("Nr")), QStringLiteral("3"));
        EXPECT_EQ(text(f, namensfeld(fall.fenster)), QString());
        // What the sub-tables store for the new record while it is edited.
        if (fall.fenster == Fenster::Personal) {
            // Rows in the sub-tables for record 3, as editing it would write them; "Abbruch" must
            // remove them too.
            einfuegen("Fehlzeiten", {{"PersonalNr", 3}, {"Von", QDate(2024, 5, 1)}, {"Bis", QDate(2024, 5, 2)}});
            einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 3}, {"Jahr", 2024}, {"Monat", 5}});
        } else if (fall.fenster == Fenster::Kasse) {
            einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2024, 1, 1)}, {"Umlage 1", 2.0}});
        }
        f.befehl(QStringLiteral("Schließen")); // "Abbruch<ESC>"
        EXPECT_FALSE(f.bearbeitung());
        // Row by row over all tables the file is what it was before "Neu".
        EXPECT_EQ(unterschied(vorher, dump()), QStringList{});
        EXPECT_EQ(f.aktuelleNr().toInt(), 1);
        EXPECT_EQ(f.datensatzAnzahl(), 1);
        EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(QLatin1Char('/')).toStdString();
        // Each case opens a fresh window.
        f_.reset();
    }
}

TEST_F(NeuerDatensatzTest, NeuUndSpeichernSchreibtNurDenNeuenDatensatz)
{
    for (const Fall& fall : Faelle) {
        SCOPED_TRACE(fall.name);
        Stammdatenfenster& f = oeffnen(fall.fenster);
        eingrenzen(f, fall.fenster, fall.eingrenzung);
        const QStringList vorher = dump();

        f.befehl(QStringLiteral("Neu"));
        ASSERT_TRUE(f.bearbeitung());
        ASSERT_EQ(f.aktuelleNr().toInt(), 3);
        eingeben(f, namensfeld(fall.fenster), QStringLiteral("Zimmer"));
        if (fall.fenster == Fenster::Personal)
            qobject_cast<QLineEdit*>(feld(f, QStringLiteral("Eintrittsdatum")))->setText(QStringLiteral("01.05.2024"));
        // The second "Neu" stores, since its button then reads "Speichern<F9>".
        f.befehl(QStringLiteral("Neu")); // "Speichern<F9>"
        EXPECT_FALSE(f.bearbeitung());
        EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(QLatin1Char('/')).toStdString();
        const QString t = tabelle(fall.fenster);
        const QString n = namensfeld(fall.fenster);
        EXPECT_EQ(wert(QStringLiteral("SELECT [%1] FROM [%2] WHERE Nr = 3").arg(n, t)).toString(), QStringLiteral("Zimmer"));
        // Taking the new record's own rows out, the file is what it was.
        QStringList nachher = dump();
        // Drops the rows of the window's table whose line starts with its table name and then 3.
        nachher.removeIf([&t](const QString& z) { return z.startsWith(t + QStringLiteral("|3|")); });
        EXPECT_EQ(unterschied(vorher, nachher), QStringList{});
        EXPECT_EQ(wert(QStringLiteral("SELECT [%1] FROM [%2] WHERE Nr = 1").arg(n, t)).toString(),
                  fall.fenster == Fenster::Personal ? QStringLiteral("Albers")
                  : fall.fenster == Fenster::Kasse  ? QStringLiteral("AOK")
                                                    : QStringLiteral("Gehalt"));
        // The list is the filtered list again, on the record shown before "Neu".
        EXPECT_EQ(f.datensatzAnzahl(), 1);
        EXPECT_EQ(f.aktuelleNr().toInt(), 1);
        f_.reset();
        // Record 3 is deleted so the next case, possibly on the same table, gets number 3 again.
        db().Execute(QStringLiteral("DELETE FROM [%1] WHERE Nr = 3").arg(t));
    }
}

// The record copy under a filter: the copy is the new record, cancelling it leaves the original.
TEST_F(NeuerDatensatzTest, KopieUnterFilterUndAbbruch)
{
    for (const Fall& fall : Faelle) {
        SCOPED_TRACE(fall.name);
        Stammdatenfenster& f = oeffnen(fall.fenster);
        eingrenzen(f, fall.fenster, fall.eingrenzung);
        const QStringList vorher = dump();
        const QString name = text(f, namensfeld(fall.fenster));
        // The copy gets number 3 and the copied record's name.
        f.DatensatzKopieren();
        ASSERT_TRUE(f.bearbeitung());
        EXPECT_EQ(f.aktuelleNr().toInt(), 3);
        EXPECT_EQ(text(f, namensfeld(fall.fenster)), name);
        f.befehl(QStringLiteral("Schließen"));   // "Abbruch<ESC>"
        EXPECT_EQ(unterschied(vorher, dump()), QStringList{});
        EXPECT_EQ(f.aktuelleNr().toInt(), 1);
        EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(QLatin1Char('/')).toStdString();
        f_.reset();
    }
}

TEST_F(NeuerDatensatzTest, SchliessenMitNeinVerwirftDenNeuenMitarbeiter)
{
    auto& f = static_cast<PersonalFenster&>(oeffnen(Fenster::Personal));
    eingrenzen(f, Fenster::Personal, Eingrenzung::NurAktive);
    const QStringList vorher = dump();
    f.befehl(QStringLiteral("Neu"));
    ASSERT_EQ(f.aktuelleNr().toInt(), 3);
    einfuegen("Fehlzeiten", {{"PersonalNr", 3}, {"Von", QDate(2024, 5, 1)}, {"Bis", QDate(2024, 5, 2)}});
    // The question on closing an edited record is answered "Nein", which discards the new
    // employee.
    dialoge_.antworte(dialoge::vbNein);
    f.close();
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Die Daten werden gerade bearbeitet!\r\rMöchten Sie eventuelle "
                                                           "Änderungen/Eingaben speichern?")});
    QStringList nachher = dump();
    // Closing stores the window's own settings; the records are what they were.
    nachher.removeIf([](const QString& z) { return z.startsWith(QStringLiteral("Einstellungen|")); });
    QStringList erwartet = vorher;
    erwartet.removeIf([](const QString& z) { return z.startsWith(QStringLiteral("Einstellungen|")); });
    EXPECT_EQ(unterschied(erwartet, nachher), QStringList{});

    // The next "Neu" gets the number again, with nothing left of the dropped employee.
    f_.reset();
    auto& g = static_cast<PersonalFenster&>(oeffnen(Fenster::Personal));
    g.befehl(QStringLiteral("Neu"));
    ASSERT_EQ(g.aktuelleNr().toInt(), 3);
    // The Fehlzeiten row written for the dropped number 3 is gone.
    EXPECT_EQ(g.untertabellen()->gitter(stammdaten::Untertabelle::Fehlzeiten)->modell()->zeilenAnzahl(), 0);
    g.befehl(QStringLiteral("Schließen"));
}

TEST_F(NeuerDatensatzTest, SchliessenMitNeinSchreibtOffeneZeilenDerUntertabellen)
{
    auto& f = static_cast<PersonalFenster&>(oeffnen(Fenster::Personal));
    ASSERT_EQ(f.aktuelleNr().toInt(), 1);
    f.befehl(QStringLiteral("Ändern"));
    qobject_cast<QLineEdit*>(feld(f, QStringLiteral("Suchname")))->setText(QStringLiteral("Geändert"));
    auto* g = f.untertabellen()->gitter(stammdaten::Untertabelle::Fehlzeiten);
    auto* mo = g->modell();
    // Row index equal to the row count is the empty row after the last one, where a new row is
    // entered.
    const int z = mo->zeilenAnzahl();
    g->gehe(z, mo->spalteNachName(QStringLiteral("Von")));
    ASSERT_TRUE(mo->spalteAendern(z, mo->spalteNachName(QStringLiteral("Von")), QStringLiteral("01.06.2024")));
    ASSERT_TRUE(mo->spalteAendern(z, mo->spalteNachName(QStringLiteral("Bis")), QStringLiteral("03.06.2024")));
    // "Nein" drops the changed name, but the open Fehlzeiten row is still written.
    dialoge_.antworte(dialoge::vbNein);
    f.close();
    EXPECT_EQ(dialoge_.texte().size(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT Suchname FROM Personal WHERE Nr = 1")).toString(), QStringLiteral("Albers"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Fehlzeiten WHERE "
                                    "PersonalNr = 1 AND Von = #06-01-2024#")),
              1);
}

} // namespace
