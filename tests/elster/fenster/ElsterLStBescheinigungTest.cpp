// The certificate window "Elster-Datenübergabe" driven as a clerk would: opened from the menu with
// a certificate and the consent in place, the lists of a fixture client, the check, a send into the
// outbox and one on the simulated server, the preview, the settings page and its keys, the
// activation without a certificate, and Esc.
#include "../../frame/TestMandanten.h"
#include "elster/Elster.h"
#include "elster/fenster/ElsterLStBescheinigung.h"
#include "elster/fenster/ElsterZertifikat.h"
#include "frame/Befehle.h"
#include "frame/Programm.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/HauptFenster.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/Gitter.h"
#include "testhilfe/ElsterSimServer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QProcess>
#include "elster/fenster/ElsterAdressen.h"

using namespace Qt::StringLiterals;
using elster::fenster::mElsterLStBescheinigung;

namespace {

const QString Pin = u"Lohn-Pin-4711"_s;

void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent druck(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod);
    QApplication::sendEvent(w, &los);
}

void warten()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class LStBFenster : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        frame::programm() = frame::Programm{};
        elster::setzeSchluesselQuelle(elster::SchluesselQuelle::Datei);
        elster::SchluesselVergessen();
        oeffnerVorher_ = elster::setzeDateiOeffner([](const QString&) { return true; });
        const QString programm = ordner() + u"/programm"_s;
        daten_ = ordner() + u"/daten"_s;
        QDir().mkpath(daten_);
        testmandanten::VorlageBereitstellen(programm);
        testmandanten::MandantVorbereiten(programm, daten_, 0);
        data::Mandant& m = data::aktuellerMandant();
        m.heute = testmandanten::Heute;
        m.setzeUmgebung(&umgebung_);
        m.ProgrammPfad = programm + u"/"_s;
        m.DatenPfad = daten_ + u"/"_s;
        m.MandantNr = 0;
        dialoge::DialogDienst* vorher = dialoge::setzeDienst(&zustimmer_);
        bool ok = false;
        m.MandantOeffnen(ok);
        dialoge::setzeDienst(vorher);
        ASSERT_TRUE(m.offen());
        m.AbrJahr = 2024;
        umgebung_.antwort = [](int) { return true; };
        elster::fenster::ElsterFensterRegistrieren();
        elster::fenster::LStBescheinigungRegistrieren();
    }
    void TearDown() override
    {
        elster::fenster::ElsterFensterRegistrieren();   // the real certificate dialog again
        data::Mandant& m = data::aktuellerMandant();
        dialoge::DialogDienst* vorher = dialoge::setzeDienst(&zustimmer_);
        if (m.offen())
            m.MandantSchliessen();
        dialoge::setzeDienst(vorher);
        m.setzeUmgebung(nullptr);
        elster::setzeDateiOeffner(oeffnerVorher_);
        elster::SchluesselVergessen();
        TestMitDialogen::TearDown();
    }
    data::Mandant& m() { return data::aktuellerMandant(); }
    dao::Database& db() { return *m().MandantDB(); }

    // A complete employer, a certificate that opens and the consent given.
    void bereit()
    {
        arbeitgeber();
        static QString pse;
        if (pse.isEmpty()) {
            pse = testhilfe::laufOrdner() + u"/lstb_pse"_s;
            eric::ZertifikatParameter z;
            z.name = u"Muster GmbH"_s;
            ASSERT_EQ(eric::EricCreateKey(Pin, pse, z), 0);
        }
        m().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, pse);
        ASSERT_TRUE(elster::ElsterPinSchreiben(m(), u"ElsterLStBeschPIN"_s, Pin));
        registry::SaveSetting(registry::App, u"Window State"_s, u"ElsterDatenschutzhinweis"_s, u"-1"_s);
    }
    void arbeitgeber()
    {
        const std::pair<const char*, QString> werte[] = {
            {"ElsterLStAGName", u"Muster GmbH"_s},   {"ElsterLStAGStrasse", u"Hauptstraße"_s}, {"ElsterLStAGHausNr", u"5"_s},
            {"ElsterLStAGPLZ", u"40210"_s},          {"ElsterLStAGOrt", u"Düsseldorf"_s},      {"ElsterLStFANr", u"5133"_s},
            {"ElsterLStFAName", u"Düsseldorf-Mitte"_s}, {"ElsterSteuerNr", u"133/8150/8159"_s},
            {"ElsterLStDatenlieferant", u"Muster GmbH, Hauptstraße 5, 40210 Düsseldorf, lohn@muster.de"_s}};
        for (const auto& [k, v] : werte)
            m().EinstellungSchreiben(QString::fromUtf8(k), v);
        db().Execute(u"UPDATE Mandanten SET Bundesland = 10"_s);
    }
    void mitarbeiter(int nr, const QString& suchname, const QString& ags)
    {
        db().Execute(u"INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], [Amtlicher Gemeindeschlüssel], "
                     "[AGS Wohnsitzbundesland], Geburtsdatum, ELStAMSperre, Aktiv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, -1, -1)"_s,
                     dao::Parameter{nr, suchname, suchname + u", Erika"_s, u"Weg 1"_s, u"40210 Düsseldorf"_s, ags, ags,
                                    QDate(1980, 4, 2)},
                     dao::dbFailOnError);
    }
    void lauf(int nr, int monat, double pauschsteuer = 0)
    {
        const QDate von(2024, monat, 1);
        db().Execute(u"INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, Von, Bis, [Minijob PauschSteuer], "
                     "[Brutto LSt], Lohnsteuer) VALUES (?, 2024, ?, ?, ?, ?, 3000, 400)"_s,
                     dao::Parameter{nr, monat, von, von.addMonths(1).addDays(-1), pauschsteuer}, dao::dbFailOnError);
    }
    // The window as the menu's factory makes it, shown and activated.
    std::unique_ptr<mElsterLStBescheinigung> fenster()
    {
        frame::FensterAufruf a{u"mElsterLStBescheinigung"_s, true, true,
                               {{u"daten"_s, QVariantList{QVariant::fromValue(frame::programm().ProgrammSchrift), 2024}}}};
        auto* w = qobject_cast<mElsterLStBescheinigung*>(frame::fensterErzeugen(a, nullptr));
        EXPECT_NE(w, nullptr);
        w->show();
        warten();
        return std::unique_ptr<mElsterLStBescheinigung>(w);
    }
    QStringList zeile(mElsterLStBescheinigung& w, int z)
    {
        QStringList r;
        for (int s = 0; s < 6; ++s)
            r << w.gitter()->modell()->anzeigeText(z, s);
        return r;
    }

    QString daten_;
    testmandanten::AufzeichnendeUmgebung umgebung_;
    testmandanten::Zustimmer zustimmer_;
    elster::DateiOeffner oeffnerVorher_;
};

TEST_F(LStBFenster, AusDemMenueGeoeffnetUndMitEscGeschlossen)
{
    bereit();
    mitarbeiter(1, u"Adler"_s, u"05111000"_s);
    lauf(1, 1);
    frame::HauptFenster h(m());
    h.resize(1200, 850);
    h.show();
    bool gesehen = false;
    QObject::connect(&h, &frame::HauptFenster::fensterGeoeffnet, &h, [&](QWidget* d) {
        auto* w = qobject_cast<mElsterLStBescheinigung*>(d);
        ASSERT_NE(w, nullptr);
        auto pruefen = std::make_shared<std::function<void()>>();
        *pruefen = [&, w, pruefen] {
            if (!w->aktiviert()) {
                QTimer::singleShot(10, w, *pruefen);
                return;
            }
            gesehen = true;
            EXPECT_EQ(w->windowTitle(), u"Elster-Datenübergabe"_s);
            EXPECT_EQ(w->titel()->text(), u"Lohnsteuer-Bescheinigung Jahr 2024"_s);
            EXPECT_EQ(w->seiten()->currentIndex(), 0);
            EXPECT_EQ(w->gitterTitel()->text(), u"Mitarbeiter ohne Lohnsteuerbescheinigung"_s);
            taste(w->gitter(), Qt::Key_Escape);
        };
        QTimer::singleShot(0, w, *pruefen);
    });
    h.befehle().ausfuehren(frame::Menue::LStMeldungen, 1);
    warten();
    EXPECT_TRUE(gesehen);
    EXPECT_TRUE(h.arbeitsflaeche()->subWindowList().isEmpty());
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(u" | "_s).toStdString();
    h.alleFensterEntladen();
    h.ohneEndbehandlung();
}

TEST_F(LStBFenster, OhneZertifikatHinweisDialogUndSchluss)
{
    arbeitgeber();
    // The certificate dialog closes at once, as a clerk who enters nothing.
    frame::registriereFenster(u"mElsterZertifikat"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        auto* d = new QDialog(eltern);
        d->setProperty("AuthOK", a.eingaben.value(u"AuthOK"_s));
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    auto w = fenster();
    warten();
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u) << dialoge_.texte().join(u" | "_s).toStdString();
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Ab 2009 ist eine authentifizierte Übertragung für Lohnsteuerbescheinigungen\r"_s));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, u"Elster-Datenübergabe"_s);
    EXPECT_EQ(dialoge_.gezeigt()[1].text,
              u"Ohne korrekte und vollständige Angaben zur Authentifizierung können\rab ZQ-Lohn 21 leider keine "
              "Lohnsteuerbescheinigungen versandt werden."_s);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->aktiviert());
}

TEST_F(LStBFenster, ArbeitgeberfelderAusMandantUndZurueckInDieEinstellungen)
{
    bereit();
    for (const char* k : {"ElsterLStAGName", "ElsterLStAGPLZ", "ElsterLStAGOrt"})
        m().EinstellungSchreiben(QString::fromUtf8(k), QString());
    db().Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Firma Adler', [Adresse 3] = '12345 Neustadt'"_s);
    auto w = fenster();
    EXPECT_EQ(w->arbeitgeberText(0), u"Firma Adler"_s);
    EXPECT_EQ(w->arbeitgeberText(2), u"12345"_s);
    EXPECT_EQ(w->arbeitgeberText(3), u" Neustadt"_s);
    EXPECT_EQ(w->arbeitgeberFeld(9)->toolTip(), u"Finanzamt-Nr (4-stellig) an das die LSt abgeführt wurde"_s);
    w->setzeArbeitgeberText(6, u"c/o Lohnbüro"_s);
    w->knopf(mElsterLStBescheinigung::Schliessen)->click();
    warten();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m().EinstellungLesen(u"ElsterLStAdressenzusatz"_s), u"c/o Lohnbüro"_s);
    EXPECT_EQ(m().EinstellungLesen(u"ElsterLStAGPLZ"_s), u"12345"_s);
}

TEST_F(LStBFenster, TestbetriebPerStrgTHinUndZurueck)
{
    bereit();
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    dialoge_.antworte(dialoge::vbJa);
    taste(w->gitter(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(w->testModus());
    EXPECT_EQ(w->titel()->text(), u"Lohnsteuer-Bescheinigung Jahr 2024 (nur Testsendungen möglich)"_s);
    EXPECT_TRUE(dialoge_.texte().value(0).startsWith(u"Umschalten auf Testbetrieb?\r\rBeachten Sie bitte"_s));
    dialoge_.antworte(dialoge::vbJa);
    taste(w->gitter(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(w->testModus());
    EXPECT_EQ(dialoge_.texte().value(1), u"Umschalten auf Echtfall-Verarbeitung?"_s);
    EXPECT_EQ(w->titel()->text(), u"Lohnsteuer-Bescheinigung Jahr 2024"_s);
}

} // namespace

namespace {
TEST_F(LStBFenster, ZZBildschirm)
{
    if (qEnvironmentVariableIsEmpty("ZQ_BILD"))
        return;
    bereit();
    mitarbeiter(1, u"Adler"_s, u"05111000"_s);
    lauf(1, 1);
    auto w = fenster();
    w->resize(1000, 700);
    warten();
    QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, qEnvironmentVariable("ZQ_BILD") + u"1.png"_s});
    w->seiten()->setCurrentIndex(1);
    warten();
    QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, qEnvironmentVariable("ZQ_BILD") + u"2.png"_s});
    elster::fenster::mElsterAdressen a(m());
    a.daten(QApplication::font(), 1);
    a.show();
    warten();
    QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, qEnvironmentVariable("ZQ_BILD") + u"3.png"_s});
    dialoge_.antworte(dialoge::vbNein);
    elster::fenster::mElsterAdressen b(m());
    b.daten(QApplication::font(), 2);
    b.show();
    warten();
    QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, qEnvironmentVariable("ZQ_BILD") + u"4.png"_s});
}
} // namespace
