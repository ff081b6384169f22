// The fund statement window as the clerk uses it: opened from the fund window for its fund, month
// and fund chosen, the miners' fund mode with its refunds dialog, the line labels of the years,
// the two stored options, and amounts in the form the prints give them.
#include "auswertungen/fenster/KKAbrg.h"
#include "auswertungen/fenster/KnappschaftLFZG.h"
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "plattform/basis/Format.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/fenster/KKMask.h"
#include "testhilfe/TestUmgebung.h"
#include "testhilfe/StillerRahmen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// gtest picks up a PrintTo overload for the value's type when it prints a failed comparison; this
// one shows a QString quoted, as the UTF-8 that toStdString gives.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using auswertungen::Currency;
using auswertungen::fenster::KKAbrg;

// Three rounds of processEvents, so that events posted while earlier ones are handled (show,
// layout, queued signals) also run before a check reads the widgets.
void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void waehlen(QComboBox* c, int i)
{
    c->setCurrentIndex(i);
    // Qt emits activated only for a user's pick and setCurrentIndex alone does not, so it is
    // emitted by hand to act as the clerk choosing the entry.
    emit c->activated(i);
}

// Wraps an amount as Currency in a QVariant, so that the journal inserts bind money values.
QVariant geld(double d) { return QVariant::fromValue(Currency::ausDouble(d)); }

// The frame as far as the fund window needs it: a call opens the registered window.
struct OeffnenderRahmen : testhilfe::StillerRahmen {
    // Owns every window the frame opens, so each outlives the call that opened it; the tests read
    // fenster[0].
    std::vector<std::unique_ptr<QWidget>> fenster;
    void fensterOeffnen(const frame::FensterAufruf& a) override
    {
        // Built without a parent; the unique_ptr in fenster is its only owner.
        fenster.emplace_back(frame::fensterErzeugen(a, nullptr));
        fenster.back()->show();
        warten();
    }
};

// The program's client (the registered windows open on it), in the test's folder.
class KKAbrgFenster : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        // Registers the window so that fensterErzeugen can build it from the fund window's call.
        auswertungen::fenster::KKAbrgRegistrieren();
        // Static, so the template database is built once per test process at the run folder and
        // reused by each later SetUp, while every test gets its own data folder.
        static QString vorlage;
        if (vorlage.isEmpty()) {
            vorlage = testhilfe::laufOrdner() + QStringLiteral("/programm");
            QDir().mkpath(vorlage);
            data::VorlageErzeugen(vorlage + QStringLiteral("/ZQLOHN.MDB"), false);
        }
        QDir().mkpath(ordner() + QStringLiteral("/daten"));
        m_.ProgrammPfad = vorlage;
        m_.DatenPfad = ordner() + QStringLiteral("/daten");
        // A fixed today, so that month and year defaults do not follow the clock.
        m_.heute = [] { return QDate(2024, 5, 15); };
        m_.MandantNr = 1;
        // OK answers any dialog that opening the client shows; leeren afterwards, so later checks
        // see only their own dialogs.
        dialoge_.antworte(dialoge::vbOK);
        bool ok = false;
        m_.MandantOeffnen(ok);
        // A fatal failure here stops the test before its body runs.
        ASSERT_TRUE(ok);
        dialoge_.leeren();
        periode(2024, 5);
        for (int nr : {7, 8})
            einfuegen(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname) VALUES (?, ?)"), {nr, QStringLiteral("Kasse %1").arg(nr)});
        // Allgemeiner Beitrag of a fund is KV plus KV AG share: May gives fund 7 100 + 90 = 190,
        // fund 8 200 + 180 = 380, both 570; June gives fund 8 300 + 270 = 570.
        lauf(1, 7, 5, 100, 90);
        lauf(2, 8, 5, 200, 180);
        lauf(3, 8, 6, 300, 270);
        lauf(4, 8, 5, 0, 0, 400);   // a Minijob run
    }
    void TearDown() override
    {
        // The tests' frames live on their stack, so the pointer is cleared before they are gone.
        frame::setzeRahmen(nullptr);
        if (m_.offen())
            m_.MandantSchliessen();
        TestMitDialogen::TearDown();
    }
    void periode(int jahr, int monat)
    {
        m_.AbrJahr = jahr;
        m_.AbrMonat = monat;
    }
    void einfuegen(const QString& sql, const dao::Parameter& p) { m_.MandantDB()->Execute(sql, p, dao::dbFailOnError); }
    // A Minijob run (minijob > 0) gets SV key "000", gross SV 0, its Minijob gross and 13 % of it
    // as Minijob KV; any other run gets key "111", gross SV 1000, a null Minijob gross and a
    // Minijob KV of 0.
    void lauf(int personal, int kasse, int monat, double kv, double kvAG, double minijob = 0)
    {
        einfuegen(QStringLiteral("INSERT INTO Personal (Nr, Suchname) VALUES (?, ?)"), {personal, QStringLiteral("Person %1").arg(personal)});
        einfuegen(QStringLiteral("INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, KrankenkassenNr, "
                                 "[SV-Interner Schlüssel], [Brutto SV], Krankenversicherung, [KV AGAnteil], [Minijob GesamtBrutto], "
                                 "[Minijob KV]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {personal, m_.AbrJahr, monat, kasse, minijob > 0 ? QStringLiteral("000") : QStringLiteral("111"), geld(minijob > 0 ? 0 : 1000),
                   geld(kv), geld(kvAG), minijob > 0 ? geld(minijob) : QVariant(), geld(minijob * 0.13)});
    }
    // kkAktNr 0 leaves the fund unset; the number is set before the window is shown and events are
    // run.
    std::unique_ptr<KKAbrg> oeffnen(long kkAktNr = 0)
    {
        auto f = std::make_unique<KKAbrg>(m_);
        f->setzeKKAktNr(kkAktNr);
        f->show();
        warten();
        return f;
    }
    static QString gezeigt(KKAbrg& f, int zeile) { return f.zeile(zeile)->text(); }
    // Each visible label as "index text"; isVisibleTo asks about the window's own tree, so hidden
    // lines drop out and gaps show, e.g. no 5 and 8 from 2007.
    static QStringList sichtbareTexte(KKAbrg& f)
    {
        QStringList t;
        for (int i = 0; i < auswertungen::Zeilenzahl; ++i)
            if (f.beschriftung(i)->isVisibleTo(&f))
                t << QString::number(i) + QLatin1Char(' ') + f.beschriftung(i)->text();
        return t;
    }

    // The same current client the windows are given.
    data::Mandant& m_ = data::aktuellerMandant();
};

TEST_F(KKAbrgFenster, AusDerKassenmaskeFuerIhreKasseMonatUndKasseWechseln)
{
    OeffnenderRahmen rahmen;
    frame::setzeRahmen(&rahmen);
    {
        stammdaten::fenster::KKMask kk(m_);
        kk.show();
        warten();
        ASSERT_TRUE(kk.geheZuNr(8));
        kk.befehl(QStringLiteral("Abrechnung"));
    }
    ASSERT_EQ(rahmen.fenster.size(), 1u);
    auto* f = qobject_cast<KKAbrg*>(rahmen.fenster[0].get());
    ASSERT_NE(f, nullptr) << rahmen.fenster[0]->metaObject()->className();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Krankenkassen-Abrechnung Mai 2024"));
    EXPECT_EQ(f->ueberschrift()->text(), QStringLiteral("Beitragsnachweis: Mai 2024"));
    EXPECT_EQ(f->monate()->currentText(), QStringLiteral("Mai 2024"));
    // "Alle Krankenkassen" plus the two funds with May runs.
    EXPECT_EQ(f->kassen()->count(), 3);
    EXPECT_EQ(f->kassen()->currentText(), QStringLiteral("Kasse 8"));
    EXPECT_EQ(f->KKAktNr(), 8);
    // Fund 8 in May: 200 + 180.
    EXPECT_EQ(gezeigt(*f, 0), QStringLiteral("380,00"));
    EXPECT_TRUE(f->knopf(1)->isEnabled());

    waehlen(f->kassen(), 0);   // "Alle Krankenkassen"
    // All funds in May: 190 + 380.
    EXPECT_EQ(gezeigt(*f, 0), QStringLiteral("570,00"));
    waehlen(f->kassen(), f->kassen()->findText(QStringLiteral("Kasse 7")));
    EXPECT_EQ(gezeigt(*f, 0), QStringLiteral("190,00"));
    EXPECT_EQ(f->KKAktNr(), 7);

    // June has fund 8 only: the chosen fund 7 falls back to the total and stays there.
    waehlen(f->monate(), 5);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Krankenkassen-Abrechnung Juni 2024"));
    // Only fund 8 has a June run: the total and fund 8.
    EXPECT_EQ(f->kassen()->count(), 2);
    EXPECT_EQ(f->kassen()->currentIndex(), 0);
    EXPECT_EQ(f->KKAktNr(), -1);
    // June total: fund 8's 300 + 270.
    EXPECT_EQ(gezeigt(*f, 0), QStringLiteral("570,00"));
    // A month without values leaves only the total, and nothing to print.
    waehlen(f->monate(), 0);
    EXPECT_EQ(f->kassen()->count(), 1);
    EXPECT_FALSE(f->knopf(1)->isEnabled());
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
}

// Amounts read as on the prints, with the thousands grouped.
TEST_F(KKAbrgFenster, BetraegeMitTausenderpunkt)
{
    // A July run of fund 7: 600 + 595.80 = 1195.80, shown as "1.195,80".
    lauf(5, 7, 7, 600, 595.80);
    auto f = oeffnen();
    waehlen(f->monate(), 6);
    waehlen(f->kassen(), f->kassen()->findText(QStringLiteral("Kasse 7")));
    EXPECT_EQ(f->ueberschrift()->text(), QStringLiteral("Beitragsnachweis: Juli 2024"));
    EXPECT_EQ(gezeigt(*f, 0), QStringLiteral("1.195,80"));
    EXPECT_DOUBLE_EQ(f->zeile(0)->wert().toDouble(), 1195.80);
}

TEST_F(KKAbrgFenster, BundesknappschaftAbApril2003UndErstattungNurNachSpeichern)
{
    // Opened in March 2003; month index 3 is April, when the miners' fund mode becomes available.
    periode(2003, 3);
    {
        auto f = oeffnen();
        EXPECT_FALSE(f->knappschaft()->isEnabled());
        waehlen(f->monate(), 3);   // April
        EXPECT_TRUE(f->knappschaft()->isEnabled());
        f->knappschaft()->click();
        EXPECT_FALSE(f->kassen()->isEnabled());
        EXPECT_TRUE(f->knopf(2)->isVisibleTo(f.get()));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Bundesknappschaft-Abrechnung April 2003"));
        waehlen(f->monate(), 2);   // March unticks it
        EXPECT_FALSE(f->knappschaft()->isChecked());
        EXPECT_FALSE(f->knappschaft()->isEnabled());
        EXPECT_TRUE(f->kassen()->isEnabled());
        EXPECT_FALSE(f->knopf(2)->isVisibleTo(f.get()));
    }

    periode(2024, 5);
    auto f = oeffnen();
    f->knappschaft()->click();
    // 13 % of the Minijob gross of 400 from run 4.
    EXPECT_EQ(gezeigt(*f, 17), QStringLiteral("52,00"));
    EXPECT_EQ(f->beschriftung(13)->text(), QStringLiteral("Einheitliche Pauschalsteuer"));
    EXPECT_EQ(gezeigt(*f, 15), QStringLiteral("0,00"));
    // Button 2 opens the refunds dialog and hands it to lfzgZeigen; the hook types the amount into
    // May's row (row 4, column 1), then saves or cancels.
    const auto eingeben = [&](bool speichern, const QString& betrag) {
        f->lfzgZeigen = [&](auswertungen::fenster::KnappschaftLFZG& d) {
            d.show();
            warten();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Bundesknappschaft LFZG"));
            EXPECT_EQ(d.titel()->text(), QStringLiteral("Lohnfortzahlung - Erstattungen im Jahr: 2024"));
            auto* mo = d.gitter()->modell();
            EXPECT_EQ(mo->anzeigeText(4, 0), QStringLiteral("Mai"));
            d.gitter()->gehe(4, 1);
            mo->spalteAendern(4, 1, betrag);
            (speichern ? d.speichernKnopf() : d.abbruchKnopf())->click();
        };
        f->knopf(2)->click();
    };
    eingeben(true, QStringLiteral("123,456"));
    // "123,456" is rounded to two places.
    EXPECT_EQ(gezeigt(*f, 15), QStringLiteral("123,46"));
    // Payment line: 52,00 less the refund 123,46.
    EXPECT_EQ(gezeigt(*f, 16), QStringLiteral("-71,46"));
    // The setting holds the year's twelve months separated by semicolons; May is the fifth field,
    // written with a decimal point.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("KnappschaftLFZG2024")), QStringLiteral(";;;; 123.46;;;;;;;;"));
    eingeben(false, QStringLiteral("999"));
    // The cancelled 999 left the stored refund unchanged.
    EXPECT_EQ(gezeigt(*f, 15), QStringLiteral("123,46"));
    // Beyond the money field of a month the entry is refused with the range message.
    dialoge_.antworte(dialoge::vbOK);
    // A figure beyond the month's money field: the dialog's range message is answered with OK, and
    // nothing is stored.
    eingeben(true, QStringLiteral("100000000"));
    EXPECT_TRUE(dialoge_.texte().join(QLatin1Char('|')).startsWith(QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!")));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("KnappschaftLFZG2024")), QStringLiteral(";;;; 123.46;;;;;;;;"));

    // A write the database refuses is reported, and the dialog stays open with the entries.
    m_.MandantDB()->Execute(QStringLiteral("CREATE TRIGGER gesperrt BEFORE UPDATE ON Einstellungen BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    bool offen = false;
    f->lfzgZeigen = [&](auswertungen::fenster::KnappschaftLFZG& d) {
        d.show();
        warten();
        d.gitter()->gehe(4, 1);
        d.gitter()->modell()->spalteAendern(4, 1, QStringLiteral("5"));
        d.speichernKnopf()->click();
        // Read right after the save click, to see that the failed save left the dialog open.
        offen = d.isVisible();
        EXPECT_EQ(d.gitter()->modell()->anzeigeText(4, 1), QStringLiteral("5,00"));
        d.abbruchKnopf()->click();
    };
    f->knopf(2)->click();
    EXPECT_TRUE(offen);
    EXPECT_TRUE(dialoge_.texte().join(QLatin1Char('|')).startsWith(QStringLiteral("Die Einstellung „KnappschaftLFZG2024“ konnte nicht gespeichert werden!")))
        << dialoge_.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gezeigt(*f, 15), QStringLiteral("123,46"));
    m_.MandantDB()->Execute(QStringLiteral("DROP TRIGGER gesperrt"));
}

TEST_F(KKAbrgFenster, ZeilentexteDerJahre)
{
    const struct {
        int jahr;
        QStringList sichtbar;
    } faelle[] = {
        {2004, {"0 Allgemeiner Beitrag", "1 Erhöhter Beitrag", "2 Ermäßigter Beitrag", "3 Pflegeversicherung", "4 Rentenvers. Arbeiter",
                "5 Rentenvers. Angestellte", "6 Arbeitslosenvers.", "7 Rentenvers. Arbeiter AG", "8 Rentenvers. Angestellte AG",
                "9 Arbeitslosenvers. AG", "10 Umlage 1", "11 Umlage 2", "12 Gesamtsumme", "13 Freiw. Beitrag KV", "14 Freiw. Beitrag PV",
                "15 abzügl. Erstattung LFZG", "16 Zahlung/Guthaben", "17 Pauschal KV", "18 Pauschal RV Arbeiter", "19 Pauschal RV Angestellte",
                "20 KV Zusatzbetrag AN", "21 KV Zusatzbetrag Freiwillig AN"}},
        {2007, {"0 Allgemeiner Beitrag", "1 Erhöhter Beitrag", "2 Ermäßigter Beitrag", "3 Pflegeversicherung", "4 Rentenversicherung",
                "6 Arbeitslosenvers.", "7 Rentenversicherung AG", "9 Arbeitslosenvers. AG", "10 Umlage 1", "11 Umlage 2", "12 Gesamtsumme",
                "13 Freiw. Beitrag KV", "14 Freiw. Beitrag PV", "15 abzügl. Erstattung LFZG", "16 Zahlung/Guthaben", "17 Pauschal KV",
                "18 Pauschal RV"}},
        {2010, {"0 Allgemeiner Beitrag", "1 Erhöhter Beitrag", "2 Ermäßigter Beitrag", "3 Pflegeversicherung", "4 Rentenversicherung",
                "6 Arbeitslosenvers.", "7 Rentenversicherung AG", "9 Arbeitslosenvers. AG", "10 Umlage 1", "11 Umlage 2", "12 Gesamtsumme",
                "13 Freiw. Beitrag KV", "14 Freiw. Beitrag PV", "15 abzügl. Erstattung LFZG", "16 Zahlung/Guthaben", "17 Pauschal KV",
                "18 Pauschal RV", "19 Insolvenzgeldumlage"}},
        {2024, {"0 Allgemeiner Beitrag", "2 Ermäßigter Beitrag", "3 Pflegeversicherung", "4 Rentenversicherung", "6 Arbeitslosenvers.",
                "7 Rentenversicherung AG", "9 Arbeitslosenvers. AG", "10 Umlage 1", "11 Umlage 2", "12 Gesamtsumme", "13 Freiw. Beitrag KV",
                "14 Freiw. Beitrag PV", "15 abzügl. Erstattung LFZG", "16 Zahlung/Guthaben", "17 Pauschal KV", "18 Pauschal RV",
                "19 Insolvenzgeldumlage", "20 KV Zusatzbetrag AN/AG"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.jahr);
        periode(fall.jahr, 5);
        auto f = oeffnen();
        EXPECT_EQ(sichtbareTexte(*f), fall.sichtbar);
        if (f->knappschaft()->isEnabled()) {
            // The miners' fund names line 19 its own way; the funds' display is the same afterwards.
            f->knappschaft()->click();
            EXPECT_EQ(f->beschriftung(19)->text(), QStringLiteral("Insolvenzgeldumlage"));
            f->knappschaft()->click();
            EXPECT_EQ(sichtbareTexte(*f), fall.sichtbar);
        }
        if (fall.jahr == 2024) {
            // Line 20 sits where line 1 sat, and repeated changes never lengthen its label.
            waehlen(f->kassen(), 1);
            waehlen(f->monate(), 5);
            waehlen(f->monate(), 4);
            EXPECT_EQ(f->beschriftung(20)->text(), QStringLiteral("KV Zusatzbetrag AN/AG"));
            EXPECT_LT(f->zeile(20)->geometry().top(), f->zeile(2)->geometry().top());
            EXPECT_GT(f->zeile(20)->geometry().top(), f->zeile(0)->geometry().top());
        }
    }
}

TEST_F(KKAbrgFenster, FaelligkeitUndRechtskreisBleibenGespeichert)
{
    {
        auto f = oeffnen();
        // The defaults: options 3, 5 and 0.
        EXPECT_TRUE(f->option(3)->isChecked());
        EXPECT_TRUE(f->option(5)->isChecked());
        EXPECT_TRUE(f->option(0)->isChecked());
        f->option(2)->click();
        f->option(4)->click();
        f->option(1)->click();
        f->korrektur()->click();
        // Closing with button 0 stores the chosen options.
        f->knopf(0)->click();   // "Schließen"
    }
    // Options 2 and 4 are stored as "1"; the reopened window shows them again.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("KKAbrechnungFälligkeit")), QStringLiteral("1"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("KKAbrechnungRechtskreis")), QStringLiteral("1"));
    auto f = oeffnen();
    EXPECT_TRUE(f->option(2)->isChecked());
    EXPECT_TRUE(f->option(4)->isChecked());
    // The print form and the correction mark are not kept.
    EXPECT_TRUE(f->option(0)->isChecked());
    EXPECT_FALSE(f->korrektur()->isChecked());
}

} // namespace
