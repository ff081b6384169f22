// The ELSTER address dialog: the employee's lines split into their parts when it opens, a typed line
// split again at once and a typed part joined into its line at once (German and foreign addresses),
// the linked fields marked, and the lines handed back only by "Speichern".
#include "PersonalUntertabellenTesthilfe.h"

#include "stammdaten/fenster/ElsterAdresseDialog.h"
#include "testhilfe/TestUmgebung.h"

#include <QLineEdit>
#include <QPushButton>

using stammdaten::fenster::PersonalElsterAdresse;
using namespace stammdaten;

namespace {

class ElsterAdresseDialogTest : public testhilfe::TestMitDialogen {
protected:
    // Maximum length of each of the three address lines, passed to every dialog except the length
    // test; at 30 nothing typed in these tests is cut short.
    const std::array<int, 3> groessen_{30, 30, 30};

    // Replaces a field's text as the clerk does: select all, delete, type.
    static void eingeben(PersonalElsterAdresse& d, int feld, const QString& text)
    {
        QLineEdit* f = d.feld(feld);
        f->setFocus();
        f->selectAll();
        // The delete key and the typed text reach the field as keyboard input, which is what the
        // immediate split and join react to, and typing is also what stops at the field's size in
        // the length test.
        untertest::taste(f, Qt::Key_Delete);
        untertest::tippen(f, text);
    }
    // The field order is the three lines, then Name, Vorname, Namensvorsatz, Strasse, HausNr,
    // NrZusatz, PLZ, Ort and Laenderkuerzel, as the comparison in the opening test lays out.
    static std::array<QString, 12> felder(const PersonalElsterAdresse& d)
    {
        std::array<QString, 12> t;
        for (int i = 0; i < 12; ++i)
            t[static_cast<size_t>(i)] = d.feld(i)->text();
        return t;
    }
};

TEST_F(ElsterAdresseDialogTest, OeffnenTeiltDieDreiZeilen)
{
    // The third line carries a country prefix and a "{" where the foreign postcode has its blank,
    // so it splits into "NL", "1234 AB" and "Amsterdam"; "12a" splits into number "12" and suffix
    // "a".
    PersonalElsterAdresse d({QStringLiteral("Müller, Hans von"), QStringLiteral("Hauptstr. 12a"), QStringLiteral("NL-1234{AB Amsterdam")},
                            groessen_);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Adressangaben für Elster aufbereiten"));
    EXPECT_EQ(felder(d), (std::array<QString, 12>{QStringLiteral("Müller, Hans von"), QStringLiteral("Hauptstr. 12a"),
                                                   QStringLiteral("NL-1234{AB Amsterdam"), QStringLiteral("Müller"), QStringLiteral("Hans"),
                                                   QStringLiteral("von"), QStringLiteral("Hauptstr."), QStringLiteral("12"), QStringLiteral("a"),
                                                   QStringLiteral("1234 AB"), QStringLiteral("Amsterdam"), QStringLiteral("NL")}));
}

TEST_F(ElsterAdresseDialogTest, GetippteZeileWirdGeteiltGetippterTeilZusammengesetzt)
{
    // Each case types text into one field and lists field indexes with their expected texts.
    struct Fall {
        const char* name;
        int feld;
        const char* text;
        std::vector<std::pair<int, const char*>> erwartet;
    };
    // The cases run in order on one dialog, each building on the last: "Vorname neu" joins with
    // the "Schmidt" from the first case, and "Hausnummer neu" keeps "Am Ring" and "b". A "{"
    // replaces the PLZ blank only while a country code is present, so clearing the code gives
    // "1234 AB Wien".
    const Fall faelle[] = {
        {"Name und Vorname", Adresse1, "Schmidt, Anna", {{Name, "Schmidt"}, {Vorname, "Anna"}, {Namensvorsatz, ""}}},
        {"Strasse mit Nummer", Adresse2, "Am Ring 7 b", {{Strasse, "Am Ring"}, {HausNr, "7"}, {NrZusatz, "b"}}},
        {"deutscher Ort behält das Länderkürzel", Adresse3, "50667 Köln", {{PLZ, "50667"}, {Ort, "Köln"}, {Laenderkuerzel, "NL"}}},
        {"ausländischer Ort", Adresse3, "A-1010 Wien", {{Laenderkuerzel, "A"}, {PLZ, "1010"}, {Ort, "Wien"}}},
        {"Vorname neu", Vorname, "Eva", {{Adresse1, "Schmidt, Eva"}}},
        {"Vorsatz hinter dem Vornamen", Namensvorsatz, "von", {{Adresse1, "Schmidt, Eva von"}}},
        {"Hausnummer neu", HausNr, "9", {{Adresse2, "Am Ring 9 b"}}},
        {"ausländische PLZ mit Blank", PLZ, "1234 AB", {{Adresse3, "A-1234{AB Wien"}}},
        {"ohne Länderkürzel deutsch", Laenderkuerzel, "", {{Adresse3, "1234 AB Wien"}}},
    };
    // The opening country code "NL" lets the third case show that a German place line without a
    // prefix leaves the code field as it was.
    PersonalElsterAdresse d({QStringLiteral("Meier"), QStringLiteral("Weg"), QStringLiteral("NL-1000 Amsterdam")}, groessen_);
    // The window is shown before the focus-driven steps so that focus changes take effect.
    d.show();
    untertest::warten();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        eingeben(d, f.feld, QString::fromUtf8(f.text));
        for (const auto& [i, t] : f.erwartet)
            EXPECT_EQ(d.feld(i)->text(), QString::fromUtf8(t)) << "Feld " << i;
    }
}

TEST_F(ElsterAdresseDialogTest, FokusMarkiertDieAndereSeite)
{
    // The marking is checked with all three lines empty.
    PersonalElsterAdresse d({QString(), QString(), QString()}, groessen_);
    d.show();
    untertest::warten();
    // A field counts as marked when its Base colour is pure red.
    auto rot = [&](int i) { return d.feld(i)->palette().color(QPalette::Base) == QColor(255, 0, 0); };
    d.feld(Adresse2)->setFocus();
    untertest::warten();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rot(i), i == Strasse || i == HausNr || i == NrZusatz) << i;
    // Moving the focus to a part marks only its line, and the loop over all 12 fields also proves
    // the earlier marks were cleared.
    d.feld(Ort)->setFocus();
    untertest::warten();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rot(i), i == Adresse3) << i;
}

TEST_F(ElsterAdresseDialogTest, NurSpeichernGibtDieZeilenZurueck)
{
    const std::array<QString, 3> alt{QStringLiteral("Meier, Eva"), QStringLiteral("Weg 9"), QStringLiteral("12345 Dorf")};
    // Both runs expect the edited third line from zeilen(), so only result() tells a save from a
    // cancel.
    for (bool speichern : {false, true}) {
        PersonalElsterAdresse d(alt, groessen_);
        d.show();
        untertest::warten();
        eingeben(d, Ort, QStringLiteral("Stadt"));
        (speichern ? d.speichernKnopf() : d.abbruchKnopf())->click();
        EXPECT_EQ(d.result(), speichern ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(d.zeilen()[2], QStringLiteral("12345 Stadt"));
    }
    // Esc is Abbruch.
    PersonalElsterAdresse d(alt, groessen_);
    d.show();
    untertest::warten();
    // Escape pressed inside a field closes the whole dialog as rejected.
    untertest::taste(d.feld(Name), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // A cancel asks nothing.
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(ElsterAdresseDialogTest, ZeileUeberDieFeldgroesseWirdNichtAbgeschnittenSondernAbgewiesen)
{
    // The first line may hold 12 characters, so "Meier, Evamaria" (15) is cut to "Meier, Evama"
    // when typed.
    PersonalElsterAdresse d({QStringLiteral("Meier, Eva"), QString(), QString()}, {12, 30, 30});
    d.show();
    untertest::warten();
    // Typing a line stops at its field's size.
    eingeben(d, Adresse1, QStringLiteral("Meier, Evamaria"));
    EXPECT_EQ(d.feld(Adresse1)->text(), QStringLiteral("Meier, Evama"));
    // A join may build a longer line; it is shown whole and refused by "Speichern".
    eingeben(d, Vorname, QStringLiteral("Evamaria"));
    // A join is not limited: Name "Meier" and Vorname "Evamaria" give all 15 characters.
    EXPECT_EQ(d.feld(Adresse1)->text(), QStringLiteral("Meier, Evamaria"));
    // The OK answer is queued before the click, because the refusal shows a message box.
    dialoge_.antworte(dialoge::vbOK);
    d.speichernKnopf()->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Die Zeile 'Adresse 1' ist länger als 12 Zeichen!")});
    // Shortening the join to "Meier, Eva" (10 characters) lets the next save pass and close the
    // dialog.
    eingeben(d, Vorname, QStringLiteral("Eva"));
    d.speichernKnopf()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.zeilen()[0], QStringLiteral("Meier, Eva"));
}

} // namespace
