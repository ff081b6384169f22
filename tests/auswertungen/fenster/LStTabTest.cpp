// The wage tax table window: the choices of a new client, the currency options following the year,
// euro refused before 1999, the field "KV-Zusatz % AN" by year, recomputing only on a changed
// field, the choices surviving reopening, and the print.
#include "abrechnung/MandantFixture.h"
#include "auswertungen/fenster/DruckAufnahme.h"
#include "auswertungen/fenster/LStTab.h"
#include "frame/fenster/Formhilfen.h"
#include "lohnsteuer/FruehereJahre.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

// Lets GoogleTest print QString values in failure messages as quoted text rather than as raw
// bytes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using auswertungen::fenster::LStTab;

// setCurrentIndex alone emits only currentIndexChanged, not activated, so activated is emitted by
// hand to make handlers bound to a user's choice run as if the entry had been clicked.
void waehlen(QComboBox* c, int i)
{
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// findText returns -1 for a text that is not in the list, which would clear the selection and emit
// activated(-1), so the text must be one of the entries.
void waehlenText(QComboBox* c, const QString& text) { waehlen(c, c->findText(text)); }

class LStTabFenster : public abrechnungtest::MandantFixture {
protected:
    // Each call builds a fresh window on the fixture's client m_, and processEvents lets the
    // pending events of showing it run before the test reads any widget.
    std::unique_ptr<LStTab> fenster()
    {
        auto f = std::make_unique<LStTab>(m_);
        f->show();
        QApplication::processEvents();
        return f;
    }
    static QString feld(LStTab& f, int i) { return f.zahl(i)->text(); }
    // The caption the window shows above its grid.
    static QString gezeigterTitel(LStTab& f) { return f.gitterTitel()->isVisibleTo(&f) ? f.gitterTitel()->text() : QString(); }
};

TEST_F(LStTabFenster, NeuerMandantUndWaehrungNachJahr)
{
    // The euro setting is switched off beforehand, and the checks at the end show that the window
    // leaves it unchanged.
    lohnsteuer::EuroAktivSetzen(false);
    auto f = fenster();
    EXPECT_EQ(f->windowTitle(), u"Lohnsteuertabelle"_s);
    EXPECT_EQ(f->liste(0)->currentText(), u"2024"_s);
    EXPECT_EQ(f->liste(0)->count(), 29);
    EXPECT_EQ(f->liste(1)->currentText(), u"Normal"_s);
    EXPECT_EQ(f->liste(2)->currentText(), u"Jahr"_s);
    EXPECT_EQ((QStringList{feld(*f, 0), feld(*f, 1), feld(*f, 2), feld(*f, 3)}),
              (QStringList{u"30000,00"_s, u"1,0"_s, u"10"_s, u"0,90"_s}));
    EXPECT_TRUE(f->option(1)->isChecked());
    EXPECT_FALSE(f->option(0)->isEnabled());
    // The row count is the rows field plus one, so the default of 10 gives 11 rows, 0 gives 1 and
    // 20 gives 21.
    EXPECT_EQ(f->modell().rowCount(), 11);
    EXPECT_EQ(f->modell().titel(), u"Lohnsteuertabelle 2024 (Normal Jahr ab 30.000,00 EUR)"_s);
    EXPECT_EQ(gezeigterTitel(*f), u"Lohnsteuertabelle 2024 (Normal Jahr ab 30.000,00 EUR)"_s);
    EXPECT_FALSE(lohnsteuer::EuroAktiv());

    waehlen(f->liste(2), 1);
    // setText does not emit editingFinished, so the test emits it to make the field count as left.
    f->zahl(0)->setText(u"3.000,00"_s);
    emit f->zahl(0)->editingFinished();
    EXPECT_EQ(f->modell().titel(), u"Lohnsteuertabelle 2024 (Normal Monat ab 3.000,00 EUR)"_s);
    EXPECT_EQ(gezeigterTitel(*f), u"Lohnsteuertabelle 2024 (Normal Monat ab 3.000,00 EUR)"_s);

    // The options follow the year.
    waehlenText(f->liste(0), u"1998"_s);
    EXPECT_TRUE(f->option(0)->isChecked());
    EXPECT_FALSE(f->option(1)->isEnabled());
    EXPECT_TRUE(f->modell().titel().endsWith(u"DM)"_s));
    EXPECT_EQ(gezeigterTitel(*f), f->modell().titel());
    waehlenText(f->liste(0), u"2001"_s);
    EXPECT_TRUE(f->option(0)->isEnabled());
    EXPECT_TRUE(f->option(1)->isEnabled());
    f->option(1)->click();
    EXPECT_TRUE(f->modell().titel().endsWith(u"EUR)"_s));
    waehlenText(f->liste(0), u"2002"_s);
    EXPECT_TRUE(f->option(1)->isChecked());
    EXPECT_FALSE(f->option(0)->isEnabled());
    // The KV-Zusatz field (field 3) is disabled for 2014 and enabled from 2015 on.
    waehlenText(f->liste(0), u"2014"_s);
    EXPECT_FALSE(f->zahl(3)->isEnabled());
    waehlenText(f->liste(0), u"2015"_s);
    EXPECT_TRUE(f->zahl(3)->isEnabled());
    EXPECT_FALSE(lohnsteuer::EuroAktiv());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(LStTabFenster, EuroVor1999UndFelder)
{
    // The stored setting is amount;year;index of list 1;index of list 2;field 1;field 2;field 3,
    // so here the choice is Normal and Monat, and all three fields are left empty.
    m_.EinstellungSchreiben(u"LStTabelle:"_s, u"25000;1997;0;1;;;"_s);
    auto f = fenster();
    EXPECT_EQ(f->liste(0)->currentText(), u"1997"_s);
    EXPECT_TRUE(f->option(0)->isChecked());
    EXPECT_EQ(feld(*f, 1), u"0,5"_s);   // an empty part keeps the field's initial value
    dialoge_.antworte(dialoge::vbOK);
    f->option(1)->click();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Die Berechnung in Euro ist erst ab 1999 möglich!"_s);
    EXPECT_TRUE(f->option(0)->isChecked());
    EXPECT_EQ(f->modell().titel(), u"Lohnsteuertabelle 1997 (Normal Monat ab 25.000,00 DM)"_s);

    // Leaving a field without a change does not compute; the rows field does with another value.
    const QString vorher = f->modell().zelle(0, 2);
    // The rows field already holds 10, so this leaves the row count at 11. Setting it to 0 drops
    // the table to one row, and that row's cell still equals the value captured before.
    f->zahl(2)->setText(u"10"_s);
    emit f->zahl(2)->editingFinished();
    EXPECT_EQ(f->modell().rowCount(), 11);
    f->zahl(2)->setText(u"0"_s);
    emit f->zahl(2)->editingFinished();
    EXPECT_EQ(f->modell().rowCount(), 1);
    EXPECT_EQ(f->modell().zelle(0, 2), vorher);
}

// Entries outside their range get the range message and the lower bound.
TEST_F(LStTabFenster, EingabenAusserhalbDesBereichs)
{
    // Swaps in the services set up by FensterdiensteEinrichten and keeps the previous pointer,
    // which is restored only after f.reset() has destroyed the window.
    steuerelemente::Fensterdienste* vorher = steuerelemente::setzeFensterdienste(nullptr);
    frame::FensterdiensteEinrichten();
    auto f = fenster();
    struct Fall {
        int feld;
        const char* eingabe;
        const char* danach;
    };
    // Each entry lists the field, the typed text and the text expected afterwards, which is the
    // field's lower bound in every case: 0,00, 0,5 or 0.
    const Fall faelle[] = {{0, "10000000", "0,00"}, {0, "-5", "0,00"}, {1, "0,4", "0,5"}, {1, "100", "0,5"}, {2, "100", "0"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.eingabe);
        dialoge_.antworte(dialoge::vbOK);
        steuerelemente::RealEingabe* z = f->zahl(fall.feld);
        z->setFocus();
        z->setText(QString::fromUtf8(fall.eingabe));
        // QLineEdit::setText clears the modified flag, so it is set again to make the text count
        // as a real change.
        z->setModified(true);
        emit z->editingFinished();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Die Eingabe liegt nicht im festgelegten Bereich!"_s));
        EXPECT_EQ(z->text(), QString::fromUtf8(fall.danach));
        // Clears the recorded dialogs so that each case sees exactly one message.
        dialoge_.leeren();
    }
    f.reset();
    steuerelemente::setzeFensterdienste(vorher);
}

TEST_F(LStTabFenster, AuswahlUeberstehtDasWiederOeffnen)
{
    {
        auto f = fenster();
        waehlenText(f->liste(0), u"2019"_s);
        waehlen(f->liste(1), 2);
        waehlen(f->liste(2), 3);
        f->zahl(0)->setText(u"150,00"_s);
        f->zahl(1)->setText(u"1,5"_s);
        f->zahl(2)->setText(u"20"_s);
        f->zahl(3)->setText(u"1,20"_s);
        f->close();
    }
    EXPECT_EQ(m_.EinstellungLesen(u"LStTabelle:"_s), u"150,00;2019;2;3;1,5;20;1,20"_s);
    auto f = fenster();
    EXPECT_EQ(f->liste(0)->currentText(), u"2019"_s);
    EXPECT_EQ(f->liste(1)->currentText(), u"RV-frei (erhöht)"_s);
    EXPECT_EQ(f->liste(2)->currentText(), u"Tag"_s);
    EXPECT_EQ((QStringList{feld(*f, 0), feld(*f, 1), feld(*f, 2), feld(*f, 3)}),
              (QStringList{u"150,00"_s, u"1,5"_s, u"20"_s, u"1,20"_s}));
    EXPECT_EQ(f->modell().rowCount(), 21);
    EXPECT_EQ(f->modell().zelle(2, 0), u"150,40"_s);
    EXPECT_EQ(f->modell().gruppenTitel(4), u"Kinderfreibetrag: 1,5"_s);
}

TEST_F(LStTabFenster, Druck)
{
    auswertungstest::DruckAufnahme leser;
    leser.abbrechen = true;
    m_.EinstellungSchreiben(u"LStTabelle:"_s, u"3000;2024;0;1;1;2;1,7"_s);
    auto f = fenster();
    f->druckenKnopf()->click();
    EXPECT_TRUE(leser.text.isEmpty());
    leser.abbrechen = false;
    f->druckenKnopf()->click();
    EXPECT_EQ(leser.arten, (QStringList{u"LohnsteuerTabelle"_s, u"LohnsteuerTabelle"_s}));
    EXPECT_TRUE(leser.text.contains(u"Lohnsteuertabelle 2024 (Normal Monat ab 3.000,00 EUR)"_s)) << leser.text.toStdString();
    EXPECT_TRUE(leser.text.contains(u"3.010,00"_s));
    EXPECT_TRUE(leser.text.contains(f->modell().zelle(0, 2).section(u'\n', 0, 0)));
    // After printing, the print context flag DruckLStTabelle is back to false.
    EXPECT_FALSE(druck::kontext().DruckLStTabelle);
}

} // namespace
