// The hand-over window of the wage tax return driven as a clerk would: the title and the sender
// taken from the client row, the check of sender and recipient with its red status, the PDF
// options, manual processing and consent, the test mode, a protocol run and a send run through the
// local ELSTER stand-in, and the tax office found again on the next opening.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "elster/Elster.h"
#include "elster/fenster/ElsterLStA.h"
#include "plattform/registry/Registry.h"
#include "testhilfe/ElsterSimServer.h"
#include "testhilfe/TestUmgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QKeyEvent>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace Qt::StringLiterals;

namespace {

using elster::fenster::mElster;

const QString Pin = u"Pin-4711"_s;

void warten()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

void waehlen(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void strgT(QWidget* w)
{
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier, u"\x14"_s);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_T, Qt::ControlModifier, u"\x14"_s);
    QApplication::sendEvent(w, &druck);
    QApplication::sendEvent(w, &los);
}

bool istRot(const QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }

class ElsterLStA : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        elster::setzeSchluesselQuelle(elster::SchluesselQuelle::Datei);
        elster::SchluesselVergessen();
        static QString vorlage;
        if (vorlage.isEmpty()) {
            vorlage = testhilfe::laufOrdner() + u"/programm"_s;
            QDir().mkpath(vorlage);
            data::VorlageErzeugen(vorlage + u"/ZQLOHN.MDB"_s, false);
        }
        daten_ = ordner() + u"/daten"_s;
        QDir().mkpath(daten_);
        m().ProgrammPfad = vorlage;
        m().DatenPfad = daten_;
        m().heute = [] { return QDate(2021, 5, 15); };
        m().MandantNr = 1;
        dialoge_.antworte(dialoge::vbOK);
        bool ok = false;
        m().MandantOeffnen(ok);
        ASSERT_TRUE(ok);
        dialoge_.leeren();
        m().MandantDB()->Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Größe & Söhne', [Adresse 2] = 'Hauptstr. 1', "
                                 "[Adresse 3] = '80331 München', [Steuer-Nr] = '2893012345'"_s,
                                 dao::dbFailOnError);
        m().GlobaleRecordsets(data::Mandant::TabMandanten)->Requery();
        m().MandantBundesland = 1;
        oeffnerVorher_ = elster::setzeDateiOeffner([this](const QString& p) {
            geoeffnet_ << p;
            return true;
        });
        // The consent was given before; the test that declines it takes it back.
        registry::SaveSetting(registry::App, u"Window State"_s, u"ElsterDatenschutzhinweis"_s, u"-1"_s);
        zertifikatEinrichten();
    }
    void TearDown() override
    {
        if (m().offen())
            m().MandantSchliessen();
        elster::setzeDateiOeffner(oeffnerVorher_);
        eric::EricBeende();
        elster::SchluesselVergessen();
        TestMitDialogen::TearDown();
    }
    data::Mandant& m() { return data::aktuellerMandant(); }

    // A private certificate of the client, stored as the user's authentication.
    void zertifikatEinrichten()
    {
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), daten_);
        const QString pse = daten_ + u"/Mandant001/PSE"_s;
        if (!QFileInfo::exists(pse + u"/eric_public.cer"_s)) {
            eric::ZertifikatParameter z;
            z.name = u"Größe & Söhne"_s;
            ASSERT_EQ(eric::EricCreateKey(Pin, pse, z), 0);
        }
        m().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, pse);
        ASSERT_TRUE(elster::ElsterPinSchreiben(m(), u"ElsterLStBeschPIN"_s, Pin));
    }

    std::unique_ptr<mElster> oeffnen(int jahr, int zeitraum, auswertungen::LStAWertArray* werte = nullptr)
    {
        auto f = std::make_unique<mElster>(m());
        f->unterfensterZeigen = [this](QDialog& d) { unterfenster_ << d.objectName(); };
        f->daten(QApplication::font(), werte ? werte : &werte_, 250075, jahr, zeitraum, 1);
        f->laden();
        f->show();
        warten();
        return f;
    }
    // Land and office that fit the tax number 2893012345 (ELSTER form 2828093012345).
    static void finanzamtWaehlen(mElster& f)
    {
        waehlen(f.bundesland(), u"Baden-Württemberg"_s);
        waehlen(f.finanzamt(), u"Finanzamt 2828"_s);
    }

    QString daten_;
    QStringList geoeffnet_;
    QStringList unterfenster_;
    elster::DateiOeffner oeffnerVorher_;
    auswertungen::LStAWertArray werte_{{42, 250075, false}, {83, 250075, false}, {86, 2, false}};
};

TEST_F(ElsterLStA, TitelUndAbsenderAusDemMandanten)
{
    auto f = oeffnen(2021, 43);
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(u'|').toStdString();
    EXPECT_TRUE(f->Aktiviert());
    EXPECT_EQ(f->windowTitle(), u"Elster-Datenübergabe"_s);
    EXPECT_EQ(f->titel()->text(), u"Lohnsteuer-Anmeldung 3. Quartal 2021"_s);
    EXPECT_EQ(f->ZeitraumText(), u"3. Quartal"_s);
    EXPECT_EQ(f->text(0)->text(), u"Größe & Söhne"_s);
    EXPECT_EQ(f->text(1)->text(), u"Hauptstr. 1"_s);
    EXPECT_EQ(f->text(2)->text(), u"80331"_s);
    EXPECT_EQ(f->text(3)->text(), u" München"_s);
    EXPECT_EQ(f->text(4)->text(), u"2893012345"_s);
    EXPECT_TRUE(f->manuelleBearbeitung()->isVisibleTo(f.get()));
    // Nothing chosen yet: the first missing item in red, nothing can be sent.
    EXPECT_EQ(f->status()->text(), u"Die Auswahl Bundesland fehlt noch!"_s);
    EXPECT_TRUE(istRot(f->status()));
    EXPECT_FALSE(f->knopf(1)->isEnabled());
    EXPECT_FALSE(f->knopf(2)->isEnabled());
    // The base name of the protocol file is made at every button press.
    f->knopf(0)->click();
    EXPECT_EQ(f->PdfBasisName(), u"LStA_Mandant_001_2021_3_Quartal"_s);

    // Before 2017 there is no manual processing.
    auto g = oeffnen(2016, 1);
    EXPECT_FALSE(g->manuelleBearbeitung()->isVisibleTo(g.get()));
    EXPECT_FALSE(g->text(10)->isVisibleTo(g.get()));
}

TEST_F(ElsterLStA, PruefungStatusUndKnoepfe)
{
    auto f = oeffnen(2021, 1);
    waehlen(f->bundesland(), u"Baden-Württemberg"_s);
    EXPECT_EQ(f->status()->text(), u"Die Auswahl Finanzamt fehlt noch!"_s);
    waehlen(f->finanzamt(), u"Finanzamt 2828"_s);
    EXPECT_EQ(f->status()->text(), u"Übertragung / Protokollausgabe kann durchgeführt werden."_s);
    EXPECT_FALSE(istRot(f->status()));
    EXPECT_EQ(f->steuerNr()->text(), u"2828093012345"_s);
    EXPECT_TRUE(f->knopf(1)->isEnabled());
    EXPECT_TRUE(f->knopf(2)->isEnabled());

    // An invalid tax number: two red lines, both buttons off.
    f->text(4)->setText(u"12345"_s);
    EXPECT_EQ(f->status()->text(), u"Fehler bei der automatischen Umsetzung der Steuer-Nr!\nUngültige Steuernummer"_s);
    EXPECT_TRUE(istRot(f->status()));
    EXPECT_FALSE(f->knopf(1)->isEnabled());
    EXPECT_FALSE(f->knopf(2)->isEnabled());
    f->text(4)->setText(u"28/930/12345"_s);
    EXPECT_TRUE(f->knopf(1)->isEnabled());

    // "Aus" leaves only the transmission; "Intern" offers the protocol run again.
    f->option(0)->click();
    EXPECT_FALSE(f->knopf(2)->isEnabled());
    EXPECT_FALSE(f->druckDialog()->isEnabled());
    f->text(0)->setText(u"Größe & Söhne KG"_s);
    EXPECT_TRUE(f->knopf(1)->isEnabled());
    EXPECT_FALSE(f->knopf(2)->isEnabled());
    f->option(1)->click();
    EXPECT_TRUE(f->knopf(2)->isEnabled());
    EXPECT_TRUE(f->druckDialog()->isEnabled());
    f->option(2)->click();
    EXPECT_FALSE(f->druckDialog()->isEnabled());
    f->text(1)->clear();
    EXPECT_EQ(f->status()->text(), u"Die Angabe Strasse/Haus-Nr fehlt noch!"_s);
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(u'|').toStdString();
}

// Manual processing without a reason, declined with a reason, and a declined consent: nothing runs.
TEST_F(ElsterLStA, ManuelleBearbeitungUndEinwilligung)
{
    auto f = oeffnen(2021, 1);
    finanzamtWaehlen(*f);
    f->option(2)->click();
    f->manuelleBearbeitung()->click();
    EXPECT_TRUE(f->text(10)->isEnabled());
    for (int knopf : {1, 2}) {
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        f->knopf(knopf)->click();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt()[0].text, elster::LStAManuelleBearbeitungOhneBegruendung());
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Für die manuelle Bearbeitung im Finanzamt muss zwingend eine Begründung"_s));
        EXPECT_EQ(dialoge_.gezeigt()[0].titel, u"ZQ-Lohn 27 / Elster-Datenübergabe"_s);
        EXPECT_TRUE(f->text(10)->hasFocus() || QApplication::focusWidget() == nullptr);
    }
    f->text(10)->setText(u"Nachzahlung Vorjahr"_s);
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbNein);
    f->knopf(2)->click();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, elster::LStAManuelleBearbeitungFrage());
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.endsWith(u"Soll die manuelle Bearbeitung beibehalten werden?"_s));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage);
    EXPECT_FALSE(f->manuelleBearbeitung()->isChecked());
    EXPECT_EQ(f->text(10)->text(), QString());
    EXPECT_FALSE(f->text(10)->isEnabled());

    // The consent declined: nothing is checked, printed or sent.
    registry::SaveSetting(registry::App, u"Window State"_s, u"ElsterDatenschutzhinweis"_s, u"0"_s);
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbAbbrechen);
    f->knopf(2)->click();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, u"Datenschutzhinweis der Finanzverwaltung"_s);
    EXPECT_EQ(f->letzterLauf().Status, QString());
    EXPECT_TRUE(QDir(daten_).entryList({u"LStA_*"_s}).isEmpty());
    EXPECT_TRUE(geoeffnet_.isEmpty());
}

TEST_F(ElsterLStA, TestbetriebMitStrgT)
{
    auto f = oeffnen(2021, 19);
    for (bool an : {true, false}) {
        SCOPED_TRACE(an);
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbJa);
        strgT(f.get());
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt()[0].text, elster::LStATestmodusFrage(!an));
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(an ? u"Umschalten auf Testbetrieb?"_s : u"Umschalten auf Echtfall-Verarbeitung?"_s));
        EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2);
        EXPECT_EQ(f->Testmodus(), an);
        EXPECT_EQ(f->titel()->text(), an ? u"Lohnsteuer-Anmeldung Jahr 2021 (nur Testsendungen möglich)"_s : u"Lohnsteuer-Anmeldung Jahr 2021"_s);
    }
    // No keeps the mode.
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbNein);
    strgT(f.get());
    EXPECT_FALSE(f->Testmodus());
}

// A protocol run: the document is checked and printed under the period's name, with the Kennzahl
// rows sorted in the caller's array, "&" escaped, and the tax office recorded for the archive.
TEST_F(ElsterLStA, ProtokolllaufSchreibtDasPreviewPdf)
{
    // Kennzahl 10 takes only the mark 1, which the check refuses as an amount: the first run ends
    // with the findings, and the caller's rows are sorted all the same.
    auswertungen::LStAWertArray werte{{86, 2, false}, {42, 250075, false}, {10, 1, false}};
    auto f = oeffnen(2021, 1, &werte);
    finanzamtWaehlen(*f);
    f->option(2)->click();   // "Extern": the desktop opens the file
    dialoge_.antworte(dialoge::vbOK);
    f->knopf(2)->click();
    warten();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Es wurden Plausibilitätsfehler festgestellt:\r\r"_s)) << dialoge_.gezeigt()[0].text.toStdString();
    EXPECT_TRUE(f->status()->text().startsWith(u"Protokoll-Funktion beendet mit Fehler: "_s)) << f->status()->text().toStdString();
    EXPECT_TRUE(istRot(f->status()));
    ASSERT_EQ(werte.size(), 3);
    EXPECT_EQ(werte[0].Kennzahl, 10);
    EXPECT_EQ(werte[1].Kennzahl, 42);
    EXPECT_EQ(werte[2].Kennzahl, 86);
    EXPECT_EQ(m().EinstellungLesen(u"DLS_AG_ST_Nr"_s, QString()), QString());
    EXPECT_TRUE(geoeffnet_.isEmpty());

    werte.removeFirst();
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    f->knopf(2)->click();
    warten();
    const QString pdf = daten_ + u"/LStA_Mandant_001_2021_Januar_Preview_1.PDF"_s;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << QDir(daten_).entryList().join(u' ').toStdString() << f->status()->text().toStdString();
    EXPECT_EQ(f->letzterLauf().Code, 0) << f->letzterLauf().FehlerText.toStdString();
    EXPECT_EQ(f->status()->text(), u"Protokoll-Funktion beendet ohne Fehler."_s);
    EXPECT_FALSE(istRot(f->status()));
    EXPECT_EQ(geoeffnet_, QStringList{pdf});
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"Kz42"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"2500.75"_s)) << text.toStdString();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Die Verarbeitung durch ELSTER wurde ohne Fehler abgeschlossen."_s);
    EXPECT_TRUE(f->letzterLauf().Dokument.contains(u"Größe &amp; Söhne"_s) || f->letzterLauf().Dokument.contains(u"&amp; S"_s));
    EXPECT_FALSE(f->letzterLauf().Dokument.contains(u"Größe & Söhne"_s));
    EXPECT_EQ(m().EinstellungLesen(u"DLS_AG_ST_Nr"_s, QString()), u"2828093012345"_s);
    EXPECT_EQ(m().EinstellungLesen(u"DLS_BUFA_Nr_BFA"_s, QString()), u"2828"_s);
    // The window stays open for a send run.
    EXPECT_TRUE(f->knopf(1)->isEnabled());
}

// A send run with the local stand-in puts the document into the outbox and reports that nothing
// was transmitted; the window stays usable and records no tax office.
TEST_F(ElsterLStA, SendelaufBleibtUnuebermitteltUndDasFensterBenutzbar)
{
    auto f = oeffnen(2021, 1);
    finanzamtWaehlen(*f);
    f->option(0)->click();
    dialoge_.antworte(dialoge::vbOK);
    f->knopf(1)->click();
    warten();
    EXPECT_EQ(f->letzterLauf().Code, eric::NichtUebermittelt);
    ASSERT_FALSE(eric::LetzteAusgangsDatei().isEmpty());
    // Not transmitted is no processing error: a plain message and status naming the outbox file.
    EXPECT_TRUE(f->status()->text().startsWith(u"Die Lohnsteuer-Anmeldung wurde nicht übermittelt: Das Dokument liegt im lokalen Ausgang."_s))
        << f->status()->text().toStdString();
    EXPECT_TRUE(f->status()->text().contains(QFileInfo(eric::LetzteAusgangsDatei()).fileName())) << f->status()->text().toStdString();
    EXPECT_FALSE(f->status()->text().contains(u"Bearbeitungsfehler"_s));
    EXPECT_FALSE(istRot(f->status()));
    EXPECT_FALSE(dialoge_.texte().join(u'|').contains(u"Fehler beim Bearbeiten"_s)) << dialoge_.texte().join(u'|').toStdString();
    EXPECT_TRUE(f->knopf(1)->isEnabled());
    EXPECT_TRUE(f->text(0)->isEnabled());
    EXPECT_EQ(m().EinstellungLesen(u"DLS_AG_ST_Nr"_s, QString()), QString());
    EXPECT_EQ(m().EinstellungLesen(u"DLS_BUFA_Nr_BFA"_s, QString()), QString());
}

// The tax office is stored by its number and found again; the adviser's client name and the reason
// are not kept.
TEST_F(ElsterLStA, FinanzamtBeimNaechstenOeffnen)
{
    {
        auto f = oeffnen(2021, 1);
        finanzamtWaehlen(*f);
        f->text(5)->setText(u"Beraterin Berta"_s);
        f->text(9)->setText(u"Mandant 4711"_s);
        f->text(10)->setText(u"Grund"_s);
        f->druckDialog()->setChecked(true);
        f->kopien()->setValue(3);
        f->option(1)->click();
        f->meldungenAusblenden()->setChecked(true);
        f->knopf(0)->click();
        warten();
    }
    EXPECT_EQ(m().EinstellungLesen(u"ElsterBundesland"_s, QString()), u"28"_s);
    EXPECT_EQ(m().EinstellungLesen(u"ElsterFinanzamt"_s, QString()), u"2828"_s);
    auto f = oeffnen(2021, 2);
    EXPECT_EQ(f->bundesland()->currentText(), u"Baden-Württemberg"_s);
    EXPECT_EQ(f->finanzamt()->currentText(), u"Finanzamt 2828"_s);
    EXPECT_EQ(f->text(5)->text(), u"Beraterin Berta"_s);
    EXPECT_EQ(f->text(9)->text(), QString());
    EXPECT_EQ(f->text(10)->text(), QString());
    EXPECT_TRUE(f->druckDialog()->isChecked());
    EXPECT_EQ(f->kopien()->value(), 3);
    EXPECT_TRUE(f->option(1)->isChecked());
    EXPECT_TRUE(f->meldungenAusblenden()->isChecked());
    EXPECT_EQ(f->status()->text(), u"Übertragung / Protokollausgabe kann durchgeführt werden."_s);
}

// Without a certificate the first activation explains, opens the certificate window once, and the
// window closes itself when none was given there.
TEST_F(ElsterLStA, OhneZertifikatSchliesstSichDasFenster)
{
    m().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, QString());
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    auto f = oeffnen(2021, 1);
    warten();
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u) << dialoge_.texte().join(u'|').toStdString();
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Ab 2013 ist eine authentifizierte Übertragung für Lohnsteueranmeldungen\r"_s));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, u"Elster-Datenübergabe"_s);
    EXPECT_EQ(dialoge_.gezeigt()[1].text, u"Ohne korrekte und vollständige Angaben zur Authentifizierung können\r"
                                           "ab 2013 leider keine Lohnsteueranmeldungen versandt werden."_s);
    EXPECT_EQ(unterfenster_, QStringList{u"mElsterZertifikat"_s});
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Aktiviert());
}

// With a server that accepts the return (the simulated one of the tests), the window can only be
// closed afterwards; "Elster-Meldungen nicht anzeigen" leaves the result to the status line.
TEST_F(ElsterLStA, NachErfolgreicherUebertragungNurNochSchliessen)
{
    testhilfe::ElsterSimServer server;
    auto f = oeffnen(2021, 1);
    finanzamtWaehlen(*f);
    f->option(0)->click();
    f->meldungenAusblenden()->setChecked(true);
    f->knopf(1)->click();
    warten();
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(u'|').toStdString();
    ASSERT_EQ(server.eingaenge.size(), 1);
    EXPECT_EQ(f->letzterLauf().Code, 0) << f->letzterLauf().FehlerText.toStdString();
    EXPECT_TRUE(f->status()->text().startsWith(u"Vorgang wurde gesendet und als PDF-Datei ausgegeben.\nPDF-Datei: "_s)) << f->status()->text().toStdString();
    EXPECT_FALSE(istRot(f->status()));
    EXPECT_TRUE(f->knopf(0)->isEnabled());
    for (int i : {1, 2, 3, 4, 5})
        EXPECT_FALSE(f->knopf(i)->isEnabled()) << i;
    EXPECT_FALSE(f->text(0)->isEnabled());
    EXPECT_FALSE(f->bundesland()->isEnabled());
    EXPECT_EQ(m().EinstellungLesen(u"DLS_AG_ST_Nr"_s, QString()), u"2828093012345"_s);
    EXPECT_EQ(m().EinstellungLesen(u"DLS_BUFA_Nr_BFA"_s, QString()), u"2828"_s);
}

// "Authentifizierung": the certificate window, then the certificate opened again from the settings.
TEST_F(ElsterLStA, AuthentifizierungOeffnetDasZertifikatNeu)
{
    auto f = oeffnen(2021, 1);
    ASSERT_TRUE(f->Aktiviert());
    f->unterfensterZeigen = [this](QDialog& d) {
        unterfenster_ << d.objectName();
        m().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, daten_ + u"/fehlt.pfx"_s);
    };
    dialoge_.antworte(dialoge::vbOK);
    f->knopf(5)->click();
    EXPECT_EQ(unterfenster_, QStringList{u"mElsterZertifikat"_s});
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Fehler beim Öffnen des Zertifikats für die Authentifzierung!\rNr: "_s))
        << dialoge_.gezeigt()[0].text.toStdString();
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.contains(u"\rBeschreibung: "_s));

    // Back to the client's certificate: opened without a message.
    f->unterfensterZeigen = [this](QDialog&) { zertifikatEinrichten(); };
    dialoge_.leeren();
    f->knopf(5)->click();
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(u'|').toStdString();
}

} // namespace
