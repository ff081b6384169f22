// The wage tax return window as the clerk uses it: the period list, the Energiepreispauschale panel
// of 2022 with its range, the child-benefit warning of 2024, the form of each year printed and read
// back through pdftotext, the guards before a print, the church-tax warning, and the hand-over to
// the ELSTER window with the period recorded for the archive export.
#include "auswertungen/LohnsteuerAnmeldungDruck.h"
#include "auswertungen/fenster/LStAnm.h"
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "elster/Elster.h"
#include "elster/fenster/ElsterLStA.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "testhilfe/TestUmgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include "DruckAufnahme.h"

// Google Test picks up this overload when it prints a QString, so a failed comparison shows the
// text in quotes and not the object's raw bytes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace Qt::StringLiterals;

namespace {

using auswertungen::Currency;
using auswertungen::fenster::LStAnm;

// Runs the event loop three times so that work queued by show(), click() or a signal handler has
// finished before the test looks at the window.
void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// setCurrentIndex alone never emits activated, which Qt emits only for a user's choice; emitting
// it by hand makes the window react as if the clerk had picked entry i.
void waehlen(QComboBox* c, int i)
{
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Wraps an amount as Currency in a QVariant, so the Lohnjournal insert binds it as a Currency
// value rather than as a double.
QVariant geld(double d) { return QVariant::fromValue(Currency::ausDouble(d)); }

class LStAnmFenster : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        frame::FensterdiensteEinrichten();
        // Static, so the template database is created once per test process and every later test
        // reuses the same program folder.
        static QString vorlage;
        if (vorlage.isEmpty()) {
            vorlage = testhilfe::laufOrdner() + u"/programm"_s;
            QDir().mkpath(vorlage);
            data::VorlageErzeugen(vorlage + u"/ZQLOHN.MDB"_s, false);
        }
        // Each test gets its own data folder under ordner(), while all tests share the template in
        // vorlage.
        QDir().mkpath(ordner() + u"/daten"_s);
        m_.ProgrammPfad = vorlage;
        m_.DatenPfad = ordner() + u"/daten"_s;
        // A fixed today of 15 May 2024 keeps anything that depends on the date the same on every
        // run.
        m_.heute = [] { return QDate(2024, 5, 15); };
        m_.MandantNr = 1;
        // Any dialog shown while the client is opened gets OK; leeren() afterwards means a test's
        // checks count only its own dialogs.
        dialoge_.antworte(dialoge::vbOK);
        bool ok = false;
        m_.MandantOeffnen(ok);
        ASSERT_TRUE(ok);
        dialoge_.leeren();
        // The tax number and company name are what the print tests later look for in the PDF text.
        ausfuehren(u"UPDATE Mandanten SET [Steuer-Nr] = '2893012345', [Adresse 1] = 'Muster GmbH', [Adresse 3] = '80331 München'"_s, {});
        // Requery lets the cached Mandanten recordset see the row just updated.
        m_.GlobaleRecordsets(data::Mandant::TabMandanten)->Requery();
        m_.MandantBundesland = 2;
        // The default period is January 2024; a test that needs another one calls periode() before
        // oeffnen().
        periode(2024, 1);
        // Employee 1 gets Konfession 1 and employee 2 gets Konfession 2, the two codes whose
        // church tax the form test expects under Kennzahl 61 and 62.
        for (int nr : {1, 2})
            ausfuehren(u"INSERT INTO Personal (Nr, Suchname, Konfession) VALUES (?, ?, ?)"_s, {nr, u"Person %1"_s.arg(nr), nr});
    }
    void TearDown() override
    {
        // Closes the client only when it is open, because an ASSERT failing in SetUp can leave it
        // closed.
        if (m_.offen())
            m_.MandantSchliessen();
        TestMitDialogen::TearDown();
    }
    void periode(int jahr, int monat)
    {
        m_.AbrJahr = jahr;
        m_.AbrMonat = monat;
    }
    void ausfuehren(const QString& sql, const dao::Parameter& p) { m_.MandantDB()->Execute(sql, p, dao::dbFailOnError); }
    // Adds one Lohnjournal row to the year in m_.AbrJahr; the month is a separate argument, so one
    // year can hold several months. The Solidaritätszuschlag is lst / 20, for example 1000 gives
    // 50.
    void lauf(int personal, int monat, double lst, double kist = 0, double kindergeld = 0)
    {
        ausfuehren(u"INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, Lohnsteuer, Kirchensteuer, Kindergeld, "
                   "[Solidaritätszuschlag]) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                   {personal, m_.AbrJahr, monat, geld(lst), geld(kist), geld(kindergeld), geld(lst / 20)});
    }
    // Builds the window on the fixture's client, shows it and drains events, so the first
    // activation has chosen and computed the payroll month before the test looks. Calling reset()
    // on the returned pointer destroys the window.
    std::unique_ptr<LStAnm> oeffnen()
    {
        auto f = std::make_unique<LStAnm>(m_);
        f->show();
        warten();
        return f;
    }
    // Reads a client setting with an empty default, so a period kind that was never recorded reads
    // as empty.
    QString einstellung(const QString& s) { return m_.EinstellungLesen(s, QString()); }

    // A reference to the global current client, which the window under test also works on.
    data::Mandant& m_ = data::aktuellerMandant();
};

TEST_F(LStAnmFenster, ZeitraeumeFelderUndHilfezeilen)
{
    // Payroll month March 2023 with two March rows; the August row only appears in the third
    // quarter.
    periode(2023, 3);
    lauf(1, 3, 1000.5, 80.04);
    lauf(2, 3, 234.06, 18.72, 250);
    lauf(2, 8, 99);
    auto f = oeffnen();
    // 17 entries: the twelve months at indexes 0 to 11, the four quarters at 12 to 15 and the year
    // at 16.
    ASSERT_EQ(f->zeitraum()->count(), 17);
    EXPECT_EQ(f->zeitraum()->itemText(0), u"Januar 2023"_s);
    EXPECT_EQ(f->zeitraum()->itemText(12), u"1. Quartal 2023"_s);
    EXPECT_EQ(f->zeitraum()->itemText(16), u"Jahr 2023"_s);
    // The payroll month is chosen and computed at the first activation.
    EXPECT_EQ(f->zeitraum()->currentIndex(), 2);
    // ZeitraumNr is the list index plus one: index 2 gives 3, and index 14 (third quarter) gives
    // 15.
    EXPECT_EQ(f->ZeitraumNr(), 3);
    EXPECT_EQ(f->ueberschrift()->text(), u"Anmeldungszeitraum: März 2023"_s);
    EXPECT_EQ(f->windowTitle(), u"Lohnsteuer-Anmeldung März 2023"_s);
    // The wage tax of March is 1000.50 + 234.06 = 1234.56. Child benefit is 250, so feld(2) is
    // 1234.56 - 250 = 984.56. Church tax is 80.04 + 18.72 = 98.76.
    EXPECT_EQ(f->feld(0)->text(), u"1.234,56"_s);
    EXPECT_EQ(f->feld(1)->text(), u"250,00"_s);
    EXPECT_EQ(f->feld(2)->text(), u"984,56"_s);
    EXPECT_EQ(f->feld(4)->text(), u"98,76"_s);
    // Chamber fees belong to Bremen and Saarland only.
    EXPECT_EQ(f->feld(5)->text(), QString());
    EXPECT_FALSE(f->energiepreisPanel()->isVisibleTo(f.get()));
    waehlen(f->zeitraum(), 14);
    EXPECT_EQ(f->ZeitraumNr(), 15);
    EXPECT_EQ(f->windowTitle(), u"Lohnsteuer-Anmeldung 3. Quartal 2023"_s);
    // The third quarter holds only the August row of 99.
    EXPECT_EQ(f->feld(0)->text(), u"99,00"_s);
    // Switching the period must not raise any message.
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(u'|').toStdString();

    // Each control paired with the status tip it is expected to carry.
    const struct {
        QWidget* w;
        const char16_t* zeile;
    } hilfen[] = {{f->zeitraum(), u"Auswahl des Anmeldungszeitraums"},
                  {f->berichtigt(), u"Berichtigte Anmeldung ein/aus"},
                  {f->elsterAusgabe(), u"Elster-Ausgabe ein/aus"},
                  {f->knopf(0), u"Zurück zum Hauptmenü"},
                  {f->knopf(1), u"Amtliches Formular ausdrucken"}};
    // The help line each control shows when it takes the focus.
    for (const auto& h : hilfen)
        EXPECT_EQ(h.w->statusTip(), QString::fromUtf16(h.zeile));
}

TEST_F(LStAnmFenster, EnergiepreispauschaleNurImAugust2022MitBereich)
{
    periode(2022, 7);
    // One row of 500 in each of July and August 2022; the window opens on July.
    lauf(1, 7, 500);
    lauf(1, 8, 500);
    auto f = oeffnen();
    EXPECT_FALSE(f->energiepreisPanel()->isVisibleTo(f.get()));
    waehlen(f->zeitraum(), 7);   // August
    ASSERT_TRUE(f->energiepreisPanel()->isVisibleTo(f.get()));
    EXPECT_EQ(f->anzahlAN()->toolTip(), u"Anzahl der Arbeitnehmer, für die eine Energiepreispauschale gemeldet werden soll"_s);
    // Setting the text alone recomputes at once: 3 × 300 = 900 under feld(7), and the balance
    // becomes 500 - 900 = -400.
    f->anzahlAN()->setText(u"3"_s);
    EXPECT_EQ(f->feld(7)->text(), u"900,00"_s);
    EXPECT_EQ(f->feld(2)->text(), u"-400,00"_s);
    // Zeilenwerte[35] carries the amount of Kennzahl 35, the line the form prints the
    // Energiepreispauschale on.
    EXPECT_EQ(f->summen().Zeilenwerte[35], Currency::ausDouble(900));
    // July hides the panel and the amount; August shows it again.
    waehlen(f->zeitraum(), 6);
    EXPECT_FALSE(f->energiepreisPanel()->isVisibleTo(f.get()));
    EXPECT_EQ(f->feld(7)->text(), QString());
    EXPECT_EQ(f->feld(2)->text(), u"500,00"_s);
    EXPECT_EQ(f->summen().Zeilenwerte[35], Currency());
    waehlen(f->zeitraum(), 7);
    // The count of 3 survives the trip to July, so August shows 900 again.
    EXPECT_EQ(f->feld(7)->text(), u"900,00"_s);

    // A count outside 0 to 99999 gets the range message and falls back to 0.
    for (const QString& falsch : {u"100000"_s, u"-1"_s}) {
        SCOPED_TRACE(falsch.toStdString());
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        // Focus, the modified flag and editingFinished together imitate a typed entry leaving the
        // field, which is when the range check runs.
        f->anzahlAN()->setFocus();
        f->anzahlAN()->setText(falsch);
        f->anzahlAN()->setModified(true);
        emit f->anzahlAN()->editingFinished();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Die Eingabe liegt nicht im festgelegten Bereich!\r\rEingabefeld: Anzahl der Arbeitnehmer mit "
                                               "Energiepreispauschale\rIhre Eingabe: "_s + falsch
                                                + u"\r\rMinimalwert: 0\rMaximalwert: 99999\r\rDer Minimalwert wird daher eingesetzt! Bitte die Eingabe prüfen"_s);
        EXPECT_EQ(f->anzahlAN()->text(), u"0"_s);
        // The fallback count of 0 gives 0 × 300 = 0,00.
        EXPECT_EQ(f->feld(7)->text(), u"0,00"_s);
    }
    // August 2023 has no panel.
    f.reset();
    periode(2023, 8);
    f = oeffnen();
    EXPECT_FALSE(f->energiepreisPanel()->isVisibleTo(f.get()));
}

TEST_F(LStAnmFenster, KindergeldAb2024Gewarnt)
{
    for (int jahr : {2023, 2024}) {
        SCOPED_TRACE(jahr);
        periode(jahr, 2);
        // Each year gets its own February row: wage tax 100 minus child benefit 250 gives -150.
        // The rows of 2023 stay in the table but do not count in 2024.
        lauf(1, 2, 100, 0, 250);
        dialoge_.leeren();
        // Only 2024 must warn, so OK is queued only then; in 2023 no dialog may appear at all.
        if (jahr == 2024)
            dialoge_.antworte(dialoge::vbOK);
        auto f = oeffnen();
        EXPECT_EQ(f->feld(2)->text(), u"-150,00"_s);
        if (jahr == 2023) {
            EXPECT_TRUE(dialoge_.gezeigt().empty());
        } else {
            ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
            EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Achtung! Ab 2024 ist eine Kindergeldzahlung nicht mehr möglich.\r"
                                                   "Sie sollten die Abrechnungen darauf prüfen\rund die Kindergeldzahlungen entfernen."_s);
            EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbNurOK);
        }
    }
}

// The form of each year, read back from the printed PDF: the Kennzahlen with their amounts as
// "1.234,56", the period, the Ordnungsangaben line, and the period recorded for the archive.
TEST_F(LStAnmFenster, FormularDesJahresMitKennzahlenUndBetraegen)
{
    const struct {
        int jahr;
        const char16_t* vordruck;
        bool pauschal;       // lines 31/32 (Kennzahlen 41, 47)
        bool sachbezug;      // line 34 (Kennzahl 44)
    } faelle[] = {{1999, u"LStA-Vordruck 1999 bis 2006", false, false},
                  {2008, u"LStA-Vordruck 2007 und 2008", true, false},
                  {2016, u"LStA-Vordruck 2009 bis 2016", true, true},
                  {2023, u"LStA-Vordruck ab 2023", true, true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.jahr);
        periode(fall.jahr, 1);
        // The journal is emptied for each year, because every pass prints January of a different
        // year.
        ausfuehren(u"DELETE FROM Lohnjournal"_s, {});
        // Wage tax 1000 + 234.56 = 1234.56. The church tax is 80 for code 1 and 18.76 for code 2.
        lauf(1, 1, 1000, 80);
        lauf(2, 1, 234.56, 18.76);
        auswertungstest::DruckAufnahme druck(true);
        dialoge_.leeren();
        {
            auto f = oeffnen();
            // Checking berichtigt makes the form carry "Berichtigte Anmeldung".
            f->berichtigt()->setChecked(true);
            f->knopf(1)->click();
            warten();
        }
        EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(u'|').toStdString();
        EXPECT_EQ(druck.arten, QStringList{u"LohnsteuerAnmeldung"_s});
        ASSERT_EQ(druck.texte.size(), 1);
        const QString& t = druck.texte[0];
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(QString::fromUtf16(fall.vordruck)));
        EXPECT_TRUE(t.contains(u"Januar %1"_s.arg(fall.jahr)));
        EXPECT_TRUE(t.contains(u"Berichtigte Anmeldung"_s));
        EXPECT_TRUE(t.contains(u"Muster GmbH"_s));
        // The code line: "11" and the tax number, "63", the year's digits and the period "01".
        EXPECT_TRUE(QRegularExpression(u"11\\s+2893012345\\s+63\\s+%1%2"_s.arg(fall.jahr % 100, 2, 10, QLatin1Char('0')).arg(u"01"_s))
                        .match(t)
                        .hasMatch());
        // Wage tax 1,234.56 under Kennzahl 42, church tax of codes 1 and 2 under 61 and 62.
        static const QRegularExpression kz42(u"Summe der einzubehaltenden Lohnsteuer\\s+42\\s+1\\.234,56"_s);
        EXPECT_TRUE(kz42.match(t).hasMatch());
        static const QRegularExpression kz61(u"Evangelische Kirchensteuer\\s+61\\s+80,00"_s);
        EXPECT_TRUE(kz61.match(t).hasMatch());
        static const QRegularExpression kz62(u"Römisch-Katholische Kirchensteuer\\s+62\\s+18,76"_s);
        EXPECT_TRUE(kz62.match(t).hasMatch());
        EXPECT_TRUE(t.contains(u"Gesamtbetrag"_s));
        // The 1999 to 2006 form has no lines for flat-rate wage tax, and only the forms from 2009
        // have the §37b line.
        EXPECT_EQ(t.contains(u"Summe der pauschalen Lohnsteuer"_s), fall.pauschal);
        EXPECT_EQ(t.contains(u"37b EStG"_s), fall.sachbezug);
        EXPECT_FALSE(t.contains(u"Energiepreispauschale"_s));
        // A printed monthly period records "m" under the setting named for its year.
        EXPECT_EQ(einstellung(u"DLSLohnsteuerAnmeldungZeitraum%1"_s.arg(fall.jahr)), u"m"_s);
    }
}

TEST_F(LStAnmFenster, EnergiepreispauschaleNur2022AufDemFormular)
{
    periode(2022, 8);
    lauf(1, 8, 1234.56);
    auswertungstest::DruckAufnahme druck(true);
    auto f = oeffnen();
    // Two employees at 300 each give the 600 that the question names and that Kennzahl 35 prints.
    f->anzahlAN()->setText(u"2"_s);
    // Yes answers the confirmation; only after it does the print go ahead.
    dialoge_.antworte(dialoge::vbJa);
    f->knopf(1)->click();
    warten();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Sie haben eine Energiepreispauschale für \r2 Arbeitnehmer mit jeweils 300,-- EUR angegeben.\r"
                                           "Das ergibt einen Erstattungsbetrag von 600,00 EUR\r\rBitte bestätigen Sie Ihre Eingabe noch einmal mit JA."_s);
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2);
    ASSERT_EQ(druck.texte.size(), 1);
    static const QRegularExpression kz35(u"Energiepreispauschale\\s+35\\s+600,00"_s);
    EXPECT_TRUE(kz35.match(druck.texte[0]).hasMatch()) << druck.texte[0].toStdString();
    // 2022 is printed on a form of its own.
    EXPECT_TRUE(druck.texte[0].contains(u"LStA-Vordruck 2022"_s));
}

// What stops a print before anything is printed, handed over or recorded.
TEST_F(LStAnmFenster, AbfragenUndSperrenVorDemDruck)
{
    const struct {
        const char* fall;
        int jahr;
        int monat;
        bool elster;
        int anzahl;                  // Energiepreispauschale
        int konfession;              // of employee 1
        std::vector<dialoge::Antwort> antworten;
        const char16_t* meldung;     // start of the first message
    } faelle[] = {
        {"1998", 1998, 1, false, 0, 1, {dialoge::vbOK}, u"Das amtliches Formular Lohnsteueranmeldung ist erst ab 1999 enthalten."},
        {"Elster 2003", 2003, 1, true, 0, 1, {dialoge::vbOK}, u"Die ELSTER-Datenübertragung steht erst ab 2004 in ZQ-Lohn zur Verfügung."},
        {"Energiepreispauschale nein", 2022, 8, false, 1, 1, {dialoge::vbNein}, u"Sie haben eine Energiepreispauschale für "},
        {"Kirchensteuer ohne Zeile", 2024, 1, false, 0, 5, {dialoge::vbNein}, nullptr},
        {"Kirchensteuer ohne Konfession", 2024, 1, true, 0, 0, {dialoge::vbNein}, nullptr},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        periode(fall.jahr, fall.monat);
        ausfuehren(u"DELETE FROM Lohnjournal"_s, {});
        // The Konfession of employee 1 decides the church-tax cases: code 5 has no line of its
        // own, and code 0 has no confession.
        ausfuehren(u"UPDATE Personal SET Konfession = ? WHERE Nr = 1"_s, {fall.konfession});
        // Church tax of 9 gives the church-tax check an amount to report.
        lauf(1, fall.monat, 100, 9);
        auswertungstest::DruckAufnahme druck(true);
        auto f = oeffnen();
        f->elsterAusgabe()->setChecked(fall.elster);
        if (fall.anzahl)
            f->anzahlAN()->setText(QString::number(fall.anzahl));
        bool elsterGezeigt = false;
        // The hook stands in for showing the ELSTER window and records whether the print got that
        // far.
        f->elsterZeigen = [&](elster::fenster::mElster&) { elsterGezeigt = true; };
        dialoge_.leeren();
        // Each case queues one answer and exactly one dialog must appear, so the first message or
        // question is what stops the print.
        for (auto a : fall.antworten)
            dialoge_.antworte(a);
        f->knopf(1)->click();
        warten();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        if (fall.meldung) {
            EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QString::fromUtf16(fall.meldung))) << dialoge_.gezeigt()[0].text.toStdString();
        } else {
            // The church tax that no Kennzahl takes, with its amount and employee.
            EXPECT_EQ(dialoge_.gezeigt()[0].text, auswertungen::LStAKirchensteuerWarnung(f->summen().KiStOhneZeile));
            EXPECT_TRUE(dialoge_.gezeigt()[0].text.contains(u"Personal-Nr.: 1"_s)) << dialoge_.gezeigt()[0].text.toStdString();
            EXPECT_EQ(dialoge_.gezeigt()[0].stil & dialoge::vbStandard2, dialoge::vbStandard2);
        }
        // Nothing printed, nothing handed over and no period kind recorded.
        EXPECT_TRUE(druck.arten.isEmpty());
        EXPECT_TRUE(druck.texte.isEmpty());
        EXPECT_FALSE(elsterGezeigt);
        EXPECT_EQ(einstellung(u"DLSLohnsteuerAnmeldungZeitraum%1"_s.arg(fall.jahr)), QString());
    }

    // Bayern code 5 has no line: answering Yes prints all the same, the amount in no Kennzahl.
    auswertungstest::DruckAufnahme druck(true);
    // The window opens on the last case's period, January 2024, with ELSTER unchecked.
    auto f = oeffnen();
    f->elsterAusgabe()->setChecked(false);
    ausfuehren(u"UPDATE Personal SET Konfession = 5 WHERE Nr = 1"_s, {});
    // Choosing January again after the update makes the window compute the period with code 5.
    waehlen(f->zeitraum(), 0);
    dialoge_.leeren();
    // Yes to the church-tax question lets the print go ahead.
    dialoge_.antworte(dialoge::vbJa);
    f->knopf(1)->click();
    warten();
    EXPECT_EQ(druck.texte.size(), 1);

    // Without a chosen period nothing is printed or asked.
    dialoge_.leeren();
    druck.texte.clear();
    // Index -1 leaves no period chosen.
    f->zeitraum()->setCurrentIndex(-1);
    f->knopf(1)->click();
    warten();
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_TRUE(druck.texte.isEmpty());
}

// "Elster-Ausgabe": the Kennzahl figures go to the hand-over window, and closing it without a send
// still records the period kind of the year; the check box is kept for the next opening.
TEST_F(LStAnmFenster, UebergabeAnElsterUndEinstellungen)
{
    periode(2021, 9);
    // Rows in August and September; the third quarter (index 14) covers both.
    lauf(1, 8, 1000, 80);
    lauf(2, 9, 500.5);
    auto f = oeffnen();
    // Unchecked on the first opening, since fresh settings hold nothing for it yet.
    EXPECT_FALSE(f->elsterAusgabe()->isChecked());
    f->elsterAusgabe()->setChecked(true);
    waehlen(f->zeitraum(), 14);
    QString titel;
    // Captures the hand-over window's title instead of showing the window.
    f->elsterZeigen = [&](elster::fenster::mElster& e) { titel = e.titel()->text(); };
    f->knopf(1)->click();
    warten();
    EXPECT_EQ(titel, u"Lohnsteuer-Anmeldung 3. Quartal 2021"_s);
    // "q" records a quarterly period for 2021, although nothing was sent.
    EXPECT_EQ(einstellung(u"DLSLohnsteuerAnmeldungZeitraum2021"_s), u"q"_s);
    // The check box setting is read only after the window is closed and destroyed.
    f->close();
    f.reset();
    EXPECT_EQ(einstellung(u"LStAnmeldungElster"_s), u"1"_s);
    f = oeffnen();
    EXPECT_TRUE(f->elsterAusgabe()->isChecked());
}

} // namespace

namespace {

// The print without a window, as the command-line tool uses it: straight into the PDF file, with
// the form of the writable report folder (where the designer saves the user's changes).
TEST_F(LStAnmFenster, DruckOhneFensterMitDemFormularDesBerichtsordners)
{
    periode(2023, 1);
    lauf(1, 1, 1234.56);
    // A writable report folder inside the test's own folder.
    const QString berichte = ordner() + u"/berichte/"_s;
    QDir().mkpath(berichte);
    // The installed form is copied with its footer text replaced, so finding the new text in the
    // PDF proves the copy in the report folder was used.
    QFile vorlage(druck::InstallierteBerichte() + u"/LohnsteuerAnmeldung8.CRD"_s);
    ASSERT_TRUE(vorlage.open(QIODevice::ReadOnly));
    QFile eigene(berichte + u"LohnsteuerAnmeldung8.CRD"_s);
    ASSERT_TRUE(eigene.open(QIODevice::WriteOnly));
    eigene.write(QString::fromUtf8(vorlage.readAll()).replace(u"LStA-Vordruck ab 2023"_s, u"Vordruck mit eigener Fußzeile"_s).toUtf8());
    eigene.close();
    // Points the print context at the writable folder.
    druck::kontext().ReportPfad = berichte;

    // Period 1 is January, matching ListenIndex 0 below, just as the window's ZeitraumNr is its
    // index plus one.
    const auswertungen::LStAnmeldungSummen s = auswertungen::LStAnmeldungBerechnen(m_, 1);
    // Inputs the window would otherwise fill from its controls.
    auswertungen::LStAVariablenEingaben e;
    e.Jahr = 2023;
    e.Bundesland = m_.MandantBundesland;
    e.ListenIndex = 0;
    e.ZeitraumEintrag = u"Januar 2023"_s;
    auswertungen::LStADruckAuftrag a;
    a.jahr = 2023;
    a.variablen = auswertungen::LStAnmeldungVariablen(s, e);
    a.zeitraumArt = u"m"_s;
    // With pdfDatei set, the print goes straight into this file.
    a.pdfDatei = ordner() + u"/LStA_Januar_2023.pdf"_s;
    bericht::Job job;
    ASSERT_TRUE(auswertungen::LStAnmeldungDrucken(m_, job, a));
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(u'|').toStdString();
    QProcess p;
    // -layout keeps label, Kennzahl and amount on one line for the regex, and "-" sends the text
    // to standard output. The wait is at most 30 seconds.
    p.start(u"pdftotext"_s, {u"-layout"_s, a.pdfDatei, u"-"_s});
    p.waitForFinished(30000);
    const QString t = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(t.contains(u"Vordruck mit eigener Fußzeile"_s)) << t.toStdString();
    EXPECT_TRUE(QRegularExpression(u"Summe der einzubehaltenden Lohnsteuer\\s+42\\s+1\\.234,56"_s).match(t).hasMatch()) << t.toStdString();
    EXPECT_EQ(einstellung(u"DLSLohnsteuerAnmeldungZeitraum2023"_s), u"m"_s);
    // No form before 1999.
    a.jahr = 1998;
    EXPECT_FALSE(auswertungen::LStAnmeldungDrucken(m_, job, a));
}

} // namespace
