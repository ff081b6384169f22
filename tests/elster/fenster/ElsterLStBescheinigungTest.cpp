// The certificate window "Elster-Datenübergabe" driven as a clerk would: opened from the menu with
// a certificate and the consent in place, the lists of a fixture client, the check, a send into the
// outbox and one on the simulated server, the preview, the settings page and its keys, the
// activation without a certificate, and Esc.
#include "../../frame/TestMandanten.h"
#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "elster/Elster.h"
#include "elster/LStB.h"
#include "elster/LStBBrief.h"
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
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QItemSelectionModel>
#include <QFile>
#include <QTimer>
#include <sqlite3.h>
#include "elster/fenster/ElsterAdressen.h"

using namespace Qt::StringLiterals;
using elster::LStBListenKopfDaten;
using elster::fenster::mElsterLStBescheinigung;

namespace {

// The PIN under which bereit() creates the certificate key and also the PIN it stores for the
// client, so the window can open that key with what it reads back from the settings.
const QString Pin = u"Lohn-Pin-4711"_s;

// Sends a press and then a release of the same key straight to w with sendEvent, so both handlers
// have run before the call returns and the key reaches w whether or not it holds the focus.
void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent druck(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod);
    QApplication::sendEvent(w, &los);
}

// Five rounds of posted events and deferred deletes, so zero-delay timers, queued slots and
// windows closed through deleteLater have settled; events that post further events settle only up
// to that depth.
void warten()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each test starts from a fresh program and print context, client 0 prepared from the template in
// the test's own folder and opened, year 2024, a file opener that reports success, and the window
// factories registered anew.
class LStBFenster : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        frame::programm() = frame::Programm{};
        // The print context outlives a test; its report folder is set up anew in this test's data folder.
        druck::kontext() = druck::DruckKontext{};
        // Keys come from files here and any key remembered by an earlier test is dropped, so each
        // test opens its certificate afresh.
        elster::setzeSchluesselQuelle(elster::SchluesselQuelle::Datei);
        elster::SchluesselVergessen();
        // The previous opener is kept and put back in TearDown; the replacement claims success for
        // every path without opening anything.
        oeffnerVorher_ = elster::setzeDateiOeffner([](const QString&) { return true; });
        const QString programm = ordner() + u"/programm"_s;
        daten_ = ordner() + u"/daten"_s;
        QDir().mkpath(daten_);
        // The template must be in place before the client is prepared from it in the data folder.
        testmandanten::VorlageBereitstellen(programm);
        testmandanten::MandantVorbereiten(programm, daten_, 0);
        data::Mandant& m = data::aktuellerMandant();
        m.heute = testmandanten::Heute;
        m.setzeUmgebung(&umgebung_);
        // Opening reads from the template copy; the path is switched to the program's own folder
        // only after the client is open.
        m.ProgrammPfad = programm + u"/"_s;
        m.DatenPfad = daten_ + u"/"_s;
        m.MandantNr = 0;
        // While the client opens, any question goes to zustimmer_ instead of the test's recorder,
        // so those answers neither use up nor show among the answers a test queues; the previous
        // service is restored right after.
        dialoge::DialogDienst* vorher = dialoge::setzeDienst(&zustimmer_);
        bool ok = false;
        m.MandantOeffnen(ok);
        dialoge::setzeDienst(vorher);
        ASSERT_TRUE(m.offen());
        // The schemas the ELSTER stand-in checks against lie beside the test program.
        m.ProgrammPfad = QCoreApplication::applicationDirPath() + u"/"_s;
        // Every list, title and layout name the tests expect is for this year, e.g. the layout
        // "ELStB2024".
        m.AbrJahr = 2024;
        // Every question put through the client's environment is answered with true, whatever
        // number it carries.
        umgebung_.antwort = [](int) { return true; };
        // Tests may replace the "mElsterZertifikat" factory; registering here and again in
        // TearDown keeps such a replacement from reaching the next test.
        elster::fenster::ElsterFensterRegistrieren();
        elster::fenster::LStBescheinigungRegistrieren();
    }
    void TearDown() override
    {
        elster::fenster::ElsterFensterRegistrieren();   // the real certificate dialog again
        data::Mandant& m = data::aktuellerMandant();
        // Closing may ask questions too, so it runs under zustimmer_ like the opening, and only if
        // the opening succeeded.
        dialoge::DialogDienst* vorher = dialoge::setzeDienst(&zustimmer_);
        if (m.offen())
            m.MandantSchliessen();
        dialoge::setzeDienst(vorher);
        // Detached before umgebung_ is destroyed with the test object, so the client keeps no
        // pointer to it.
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
        // The certificate path, the PIN and the registry entry together are what the window checks
        // before it counts as activated.
        m().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, pse);
        ASSERT_TRUE(elster::ElsterPinSchreiben(m(), u"ElsterLStBeschPIN"_s, Pin));
        registry::SaveSetting(registry::App, u"Window State"_s, u"ElsterDatenschutzhinweis"_s, u"-1"_s);
    }
    void arbeitgeber()
    {
        // Settings keys paired with the values a complete employer needs; the loop writes each one
        // under its key.
        const std::pair<const char*, QString> werte[] = {
            {"ElsterLStAGName", u"Muster GmbH"_s},   {"ElsterLStAGStrasse", u"Hauptstraße"_s}, {"ElsterLStAGHausNr", u"5"_s},
            {"ElsterLStAGPLZ", u"40210"_s},          {"ElsterLStAGOrt", u"Düsseldorf"_s},      {"ElsterLStFANr", u"5133"_s},
            {"ElsterLStFAName", u"Düsseldorf-Mitte"_s}, {"ElsterSteuerNr", u"133/8150/8159"_s},
            {"ElsterLStDatenlieferant", u"Muster GmbH, Hauptstraße 5, 40210 Düsseldorf, lohn@muster.de"_s}};
        for (const auto& [k, v] : werte)
            m().EinstellungSchreiben(QString::fromUtf8(k), v);
        // The client row's federal-state field is set too, since the employer check reads the
        // client table as well as the settings.
        db().Execute(u"UPDATE Mandanten SET Bundesland = 10"_s);
    }
    // An employee complete for the check, living where the municipality key says; ELStAM locked,
    // so that no ELStAM row is needed.
    void mitarbeiter(int nr, const QString& suchname, const QString& ags, const QString& adresse3 = u"40210 Düsseldorf"_s)
    {
        // Eight bound values for eight placeholders; identification number, tax class,
        // ELStAMSperre and Aktiv are fixed in the SQL. Adresse 1 becomes e.g. "Adler, Erika"; a
        // null adresse3, as for Kranz, gives the check's "Adresszeile 3 fehlt." verdict later.
        db().Execute(u"INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], [Amtlicher Gemeindeschlüssel], "
                     "[AGS Wohnsitzbundesland], Geburtsdatum, Identifikationsnummer, Steuerklasse, ELStAMSperre, Aktiv) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '86095742719', 1, -1, -1)"_s,
                     dao::Parameter{nr, suchname, suchname + u", Erika"_s, u"Weg 1"_s, adresse3, ags, ags, QDate(1980, 4, 2)},
                     dao::dbFailOnError);
    }
    // The condition is pasted into the WHERE clause as it is; "1 = 1" counts every certificate
    // row.
    long anzahl(const QString& bedingung)
    {
        dao::Recordset rs = db().OpenRecordset(u"SELECT Count(*) AS n FROM LStBescheinigung WHERE "_s + bedingung);
        return rs[u"n"_s].alsLong();
    }
    // Adler twice (January to March, July to December, North Rhine-Westphalia), "Berg; Anna" the
    // whole year in Bavaria, Kranz without a town line, and a Minijob run with flat-rate tax.
    void belegschaft()
    {
        // With these runs the first list shows four rows: Adler's gap from April to June splits
        // him into two periods, Berg and Kranz give one each, and Mini's only run carries
        // flat-rate tax and gives no row.
        mitarbeiter(1, u"Adler"_s, u"05111000"_s);
        mitarbeiter(2, u"Berg; Anna"_s, u"09162000"_s, u"80331 München"_s);
        mitarbeiter(3, u"Kranz"_s, u"05111000"_s, QString());
        mitarbeiter(4, u"Mini"_s, u"05111000"_s);
        for (int monat : {1, 2, 3, 7, 8, 9, 10, 11, 12})
            lauf(1, monat);
        for (int monat = 1; monat <= 12; ++monat)
            lauf(2, monat);
        lauf(3, 5);
        lauf(4, 5, 25);
    }
    // A pay run as the pay run writes it (denomination code 0 when the employee has none).
    void lauf(int nr, int monat, double pauschsteuer = 0, const QVariant& konfession = 0)
    {
        const QDate von(2024, monat, 1);
        db().Execute(u"INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, Von, Bis, [Minijob PauschSteuer], "
                     "[Brutto LSt], Lohnsteuer, KonfessionskürzelAN) VALUES (?, 2024, ?, ?, ?, ?, 3000, 400, ?)"_s,
                     dao::Parameter{nr, monat, von, von.addMonths(1).addDays(-1), pauschsteuer, konfession}, dao::dbFailOnError);
    }
    // A sent certificate row of the year (Status 1 on the second list, 2 on the third).
    void gesendet(int nr, int status, const QString& ticket)
    {
        // The year's whole period, a fixed data ticket and a send date of 20.01.2025 08:00; the
        // two XML columns hold tiny placeholders only so the columns are not empty.
        db().Execute(u"INSERT INTO LStBescheinigung (PersonalNr, Bundesland, Von, Bis, Status, TransferTicket, NutzdatenTicket, "
                     "VersandDatum, XMLMeldung1, XMLMeldung2) VALUES (?, 'NW', ?, ?, ?, ?, '0000000001', ?, '<a/>', '<b/>')"_s,
                     dao::Parameter{nr, QDate(2024, 1, 1), QDate(2024, 12, 31), status, ticket, QDateTime(QDate(2025, 1, 20), QTime(8, 0))},
                     dao::dbFailOnError);
    }
    // The window as the menu's factory makes it, shown and activated.
    std::unique_ptr<mElsterLStBescheinigung> fenster()
    {
        // The "daten" input carries the program font and the year, as the menu passes them.
        frame::FensterAufruf a{u"mElsterLStBescheinigung"_s, true, true,
                               {{u"daten"_s, QVariantList{QVariant::fromValue(frame::programm().ProgrammSchrift), 2024}}}};
        auto* w = qobject_cast<mElsterLStBescheinigung*>(frame::fensterErzeugen(a, nullptr));
        // EXPECT rather than ASSERT, since a helper that returns a value cannot use ASSERT.
        EXPECT_NE(w, nullptr);
        w->show();
        // Activation runs after the window is shown; settling events here lets it finish before
        // the test looks at the window.
        warten();
        return std::unique_ptr<mElsterLStBescheinigung>(w);
    }
    // The display text of the first six columns of row z, for comparing whole rows at once.
    QStringList zeile(mElsterLStBescheinigung& w, int z)
    {
        QStringList r;
        for (int s = 0; s < 6; ++s)
            r << w.gitter()->modell()->anzeigeText(z, s);
        return r;
    }

    // The client's data folder, also the folder the diagnosis file is named in.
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
    // Lives as long as the test: the check reschedules itself by reference, holding nothing that holds it.
    std::function<void()> pruefen;
    // The slot runs for each window the main window opens; only the certificate window is expected
    // here.
    QObject::connect(&h, &frame::HauptFenster::fensterGeoeffnet, &h, [&](QWidget* d) {
        auto* w = qobject_cast<mElsterLStBescheinigung*>(d);
        ASSERT_NE(w, nullptr);
        // w is captured by value and the rest by reference; until activation is done the check
        // re-arms itself every 10 ms, the timer tied to w so it is dropped with the window.
        pruefen = [&, w] {
            if (!w->aktiviert()) {
                QTimer::singleShot(10, w, pruefen);
                return;
            }
            gesehen = true;
            EXPECT_EQ(w->windowTitle(), u"Elster-Datenübergabe"_s);
            EXPECT_EQ(w->titel()->text(), u"Lohnsteuer-Bescheinigung Jahr 2024"_s);
            EXPECT_EQ(w->seiten()->currentIndex(), 0);
            EXPECT_EQ(w->gitterTitel()->text(), u"Mitarbeiter ohne Lohnsteuerbescheinigung"_s);
            // Esc on the grid must close the whole window, which the empty MDI area checks
            // afterwards.
            taste(w->gitter(), Qt::Key_Escape);
        };
        QTimer::singleShot(0, w, pruefen);
    });
    // Opens the window the way the menu does, through the command for LStMeldungen with argument
    // 1.
    h.befehle().ausfuehren(frame::Menue::LStMeldungen, 1);
    warten();
    EXPECT_TRUE(gesehen);
    EXPECT_TRUE(h.arbeitsflaeche()->subWindowList().isEmpty());
    // Nothing may have been asked or reported on this path; on failure the recorded texts are
    // printed.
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
    // Two OKs for the two messages the failed activation shows: the notice on authenticated
    // transfer, then the one that nothing can be sent without it.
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
    // The window neither stays visible nor counts as activated.
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->aktiviert());
}

TEST_F(LStBFenster, ZertifikatKnopfOhnePfadSchliesstDasFenster)
{
    bereit();
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    // The clerk empties the path in the certificate dialog.
    frame::registriereFenster(u"mElsterZertifikat"_s, [this](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        EXPECT_TRUE(a.eingaben.value(u"AuthOK"_s).toBool());
        m().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, QString());
        auto* d = new QDialog(eltern);
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    // The Zertifikat button opens the certificate dialog again on an activated window.
    w->knopf(mElsterLStBescheinigung::Zertifikat)->click();
    warten();
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u) << dialoge_.texte().join(u" | "_s).toStdString();
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Fehler beim Öffnen der Authentifizierung!\r\rFehler-Nr: "_s));
    EXPECT_EQ(dialoge_.gezeigt()[1].text,
              u"Ohne korrekte und vollständige Angaben zur Authentifizierung können\rab ZQ-Lohn 21 leider keine "
              "Lohnsteuerbescheinigungen versandt werden."_s);
    EXPECT_EQ(dialoge_.gezeigt()[1].titel, u"Elster-Datenübergabe"_s);
    // After the failed reopening the window is hidden again.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(LStBFenster, UnvollstaendigerArbeitgeberSperrtDieListenBisZurEingabe)
{
    bereit();
    mitarbeiter(1, u"Adler"_s, u"05111000"_s);
    lauf(1, 1);
    // The name is emptied in both places it can come from, the settings and the client's first
    // address line, so the check really finds it missing.
    m().EinstellungSchreiben(u"ElsterLStAGName"_s, QString());
    db().Execute(u"UPDATE Mandanten SET [Adresse 1] = NULL"_s);
    // The same check run outside the window yields the finding whose text the status line must
    // show.
    const elster::LStBArbeitgeberBefund befund = elster::ArbeitgeberDatenPruefen(elster::LStBArbeitgeberLesen(m()), 2024, &db());
    ASSERT_TRUE(befund.Fehler());
    auto w = fenster();
    // The certificate is opened all the same; no list is built.
    EXPECT_TRUE(w->aktiviert());
    EXPECT_EQ(w->seiten()->currentIndex(), 1);
    EXPECT_FALSE(w->seiten()->isTabEnabled(0));
    EXPECT_FALSE(w->knopf(mElsterLStBescheinigung::Knopf1)->isEnabled());
    EXPECT_FALSE(w->knopf(mElsterLStBescheinigung::Knopf2)->isEnabled());
    EXPECT_EQ(w->statusInfo()->text(), befund.Text);
    EXPECT_EQ(w->gitter()->modell()->zeilenAnzahl(), 0);
    // Typing the name is checked as it is typed.
    static_cast<QLineEdit*>(w->arbeitgeberFeld(0))->setText(u"Muster GmbH"_s);
    EXPECT_TRUE(w->seiten()->isTabEnabled(0));
    EXPECT_TRUE(w->knopf(mElsterLStBescheinigung::Knopf1)->isEnabled());
    EXPECT_EQ(w->statusInfo()->text(), u"Die allgemeinen Arbeitgeberangaben wurden geprüft"_s);
    w->seiten()->setCurrentIndex(0);
    // The list is built only when its page is shown: zero rows before, one after switching.
    EXPECT_EQ(w->gitter()->modell()->zeilenAnzahl(), 1);
}

TEST_F(LStBFenster, KonfessionsbelegungUndDanachGepruefteArbeitgeberangaben)
{
    bereit();
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    w->seiten()->setCurrentIndex(1);
    QString titel;
    // Armed before the click: the modal Konfessionsbelegung dialog's own event loop runs this
    // timer, which notes the dialog's title and rejects it so click() can return.
    QTimer::singleShot(0, w.get(), [&titel] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            titel = d->windowTitle();
            static_cast<QDialog*>(d)->reject();
        }
    });
    // The question on deriving the codes is answered No, so only the dialog itself is shown.
    dialoge_.antworte(dialoge::vbNein);   // no derivation of the codes
    w->knopf(mElsterLStBescheinigung::Konfession)->click();
    EXPECT_EQ(titel, u"Konfessionsbelegung bearbeiten"_s);
    // After the dialog the employer check has run again and passed.
    EXPECT_EQ(w->statusInfo()->text(), u"Die allgemeinen Arbeitgeberangaben wurden geprüft"_s);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(LStBFenster, LeereListenNennenDasFuerJedenKnopf)
{
    bereit();
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    // Each case pairs a list with one of its two buttons and the message that list and button give
    // when the list is empty.
    struct Fall {
        int liste;
        int knopf;
        QString text;
    } const faelle[] = {
        {mElsterLStBescheinigung::Senden, mElsterLStBescheinigung::Knopf1, u"Es sind noch keine Verarbeitungsdaten vorhanden."_s},
        {mElsterLStBescheinigung::Senden, mElsterLStBescheinigung::Knopf2, u"Es sind keine zu bearbeitenden Daten vorhanden."_s},
        {mElsterLStBescheinigung::Protokoll, mElsterLStBescheinigung::Knopf1,
         u"Es sind keine offenen Daten vorhanden, für die ein Protokoll angefordert werden könnte."_s},
        {mElsterLStBescheinigung::Protokoll, mElsterLStBescheinigung::Knopf2, u"Es sind keine zu bearbeitenden Daten vorhanden."_s},
        {mElsterLStBescheinigung::Erledigt, mElsterLStBescheinigung::Knopf1, u"Es sind noch keine Verarbeitungsdaten vorhanden."_s},
        {mElsterLStBescheinigung::Erledigt, mElsterLStBescheinigung::Knopf2, u"Es sind keine zu bearbeitenden Daten vorhanden."_s},
    };
    for (const Fall& f : faelle) {
        // The list and button are folded into one number only to tell the cases apart in failure
        // output.
        SCOPED_TRACE(f.liste * 10 + f.knopf);
        w->listen()->setCurrentIndex(f.liste);
        const QString status = w->statusInfo()->text();
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        w->knopf(f.knopf)->click();
        EXPECT_EQ(dialoge_.texte(), QStringList{f.text});
        // An empty list leaves the status text as it was and the window enabled.
        EXPECT_EQ(w->statusInfo()->text(), status);
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(LStBFenster, ArbeitgeberfelderAusMandantUndZurueckInDieEinstellungen)
{
    bereit();
    // With these settings empty, name, postcode and town are taken from the client's address lines
    // instead.
    for (const char* k : {"ElsterLStAGName", "ElsterLStAGPLZ", "ElsterLStAGOrt"})
        m().EinstellungSchreiben(QString::fromUtf8(k), QString());
    db().Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Firma Adler', [Adresse 3] = '12345 Neustadt'"_s);
    auto w = fenster();
    EXPECT_EQ(w->arbeitgeberText(0), u"Firma Adler"_s);
    // "12345 Neustadt" is split into the postcode and the rest, the space staying in front of the
    // town.
    EXPECT_EQ(w->arbeitgeberText(2), u"12345"_s);
    EXPECT_EQ(w->arbeitgeberText(3), u" Neustadt"_s);
    EXPECT_EQ(w->arbeitgeberFeld(9)->toolTip(), u"Finanzamt-Nr (4-stellig) an das die LSt abgeführt wurde"_s);
    // Enter breaks the line in the data supplier's box and moves on from any other field.
    w->seiten()->setCurrentIndex(1);
    // Activating the window lets the focus changes below take effect.
    w->activateWindow();
    auto* lieferant = static_cast<QPlainTextEdit*>(w->arbeitgeberFeld(10));
    lieferant->setFocus();
    lieferant->moveCursor(QTextCursor::End);
    // Return in the data supplier's box adds a line break instead of moving on.
    taste(lieferant, Qt::Key_Return);
    EXPECT_TRUE(lieferant->toPlainText().endsWith(u"\n"_s));
    w->arbeitgeberFeld(0)->setFocus();
    // Return in the name field moves the focus to the next employer field.
    taste(w->arbeitgeberFeld(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->arbeitgeberFeld(1));
    w->setzeArbeitgeberText(6, u"c/o Lohnbüro"_s);
    // Closing writes the employer fields back to the settings, including the supplement typed into
    // field 6 and the postcode taken over from the client.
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
    // Ctrl+T asks before switching; Yes turns test mode on and the title says that only test sends
    // are possible.
    dialoge_.antworte(dialoge::vbJa);
    taste(w->gitter(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(w->testModus());
    EXPECT_EQ(w->titel()->text(), u"Lohnsteuer-Bescheinigung Jahr 2024 (nur Testsendungen möglich)"_s);
    EXPECT_TRUE(dialoge_.texte().value(0).startsWith(u"Umschalten auf Testbetrieb?\r\rBeachten Sie bitte"_s));
    // Pressed again with Yes, it asks the shorter question and switches back to live processing.
    dialoge_.antworte(dialoge::vbJa);
    taste(w->gitter(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(w->testModus());
    EXPECT_EQ(dialoge_.texte().value(1), u"Umschalten auf Echtfall-Verarbeitung?"_s);
    EXPECT_EQ(w->titel()->text(), u"Lohnsteuer-Bescheinigung Jahr 2024"_s);

    // Ctrl+D names the diagnosis file; No leaves the mode off.
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbNein);
    // Ctrl+D asks first and names the diagnosis file in the client's data folder; No leaves the
    // mode off.
    taste(w->gitter(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(w->diagnoseModus());
    EXPECT_TRUE(dialoge_.texte().value(0).startsWith(u"Möchten Sie den erweiterten Diagnose-Modus einschalten?\r\r"_s));
    EXPECT_TRUE(dialoge_.texte().value(0).endsWith(u"Es wird diese Datei dafür verwendet: "_s + daten_ + u"/DiagnoseZQLohnLStB.txt"_s));
}


TEST_F(LStBFenster, ListenPruefungUndSendenInDenAusgang)
{
    bereit();
    belegschaft();
    // The data supplier as the box stores it when typed line by line, as its layout hint asks.
    m().EinstellungSchreiben(u"ElsterLStDatenlieferant"_s, u"Muster GmbH\nHauptstraße 5\n40210 Düsseldorf\nlohn@muster.de"_s);
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    ASSERT_EQ(w->gitter()->modell()->zeilenAnzahl(), 4);
    EXPECT_EQ(zeile(*w, 0), (QStringList{u"1"_s, u"Adler"_s, u"01.01.2024"_s, u"31.03.2024"_s, QString(), QString()}));
    EXPECT_EQ(zeile(*w, 1), (QStringList{u"1"_s, u"Adler"_s, u"01.07.2024"_s, u"31.12.2024"_s, QString(), QString()}));
    // A ";" in the search name stays in its column.
    EXPECT_EQ(zeile(*w, 2), (QStringList{u"2"_s, u"Berg; Anna"_s, u"01.01.2024"_s, u"31.12.2024"_s, QString(), QString()}));
    // Only number and name are compared for Kranz; his period is not checked here.
    EXPECT_EQ(zeile(*w, 3).mid(0, 2), (QStringList{u"3"_s, u"Kranz"_s}));
    EXPECT_EQ(w->knopf(mElsterLStBescheinigung::Knopf1)->text(), u"Bescheinigung senden..."_s);
    EXPECT_EQ(w->knopf(mElsterLStBescheinigung::Knopf2)->text(), u"Druckvorschau"_s);

    // Nothing marked: the send asks for a marking first.
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(mElsterLStBescheinigung::Knopf1)->click();
    EXPECT_EQ(dialoge_.texte().value(0), u"Bitte markieren Sie zuerst einzelne oder alle Zeilen zur Bearbeitung."_s);

    dialoge_.leeren();
    // AlleMarkieren marks every row of the list, here all four.
    w->knopf(mElsterLStBescheinigung::AlleMarkieren)->click();
    EXPECT_EQ(w->gitter()->markierteZeilen().size(), 4);
    // Yes to sending the three correct certificates without Kranz's, then OK to the message about
    // the outbox.
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(mElsterLStBescheinigung::Knopf1)->click();
    ASSERT_EQ(dialoge_.texte().size(), 2) << dialoge_.texte().join(u" | "_s).toStdString();
    // One faulty row of four marked leaves three certificates to send.
    EXPECT_EQ(dialoge_.texte()[0], u"Es wurden 1 fehlerhafte Daten ermittelt.\rSollen die restlichen Daten (3 Bescheinigung(en)) jetzt "
                                   "übertragen werden?"_s);
    // Kept in the outbox: a plain message naming the file.
    const QString ausgang = eric::LetzteAusgangsDatei();
    EXPECT_EQ(dialoge_.texte()[1],
              u"Die Lohnsteuerbescheinigungen wurden nicht übermittelt: Das Dokument liegt im lokalen Ausgang.\r\n"_s + ausgang);
    EXPECT_EQ(dialoge_.gezeigt()[1].stil, dialoge::vbNurOK | dialoge::vbInformation);
    QFile datei(ausgang);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(datei.readAll())
                    .contains(u"<DatenLieferant>Muster GmbH, Hauptstraße 5, 40210 Düsseldorf, lohn@muster.de</DatenLieferant>"_s));
    // The verdicts stay in the list; nothing is recorded as sent.
    EXPECT_EQ(w->gitter()->modell()->anzeigeText(0, 4), u"OK"_s);
    EXPECT_EQ(w->gitter()->modell()->anzeigeText(2, 4), u"OK"_s);
    EXPECT_EQ(w->gitter()->modell()->anzeigeText(3, 4), u"Fehler: Adresszeile 3 fehlt."_s);
    // No certificate row is stored, as nothing reached the server.
    EXPECT_EQ(anzahl(u"1 = 1"_s), 0);
    EXPECT_TRUE(QFile::exists(eric::LetzteAusgangsDatei()));
    EXPECT_TRUE(w->knopf(mElsterLStBescheinigung::Knopf1)->isEnabled());
    // The status line is back to the send list's standard text.
    EXPECT_EQ(w->statusInfo()->text(), LStBListenKopfDaten(elster::LStBListe::Senden).StatusText);
}

TEST_F(LStBFenster, EinJahrAufDemSimuliertenServer)
{
    bereit();
    belegschaft();
    testhilfe::ElsterSimServer sim;
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    // Marked in the order NW, BY, NW.
    auto* auswahl = w->gitter()->selectionModel();
    // Rows 0, 2 and 1 are Adler (NW), Berg (BY) and Adler (NW).
    for (int r : {0, 2, 1})
        auswahl->select(w->gitter()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(mElsterLStBescheinigung::Knopf1)->click();
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u) << dialoge_.texte().join(u" | "_s).toStdString();
    // The question counts the three marked certificates and bears the program and year in its
    // title.
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Soll(en) die 3 Bescheinigung(en) jetzt übertragen werden?"_s);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, u"ZQ-Lohn - Lohnsteuer-Bescheinigung Jahr 2024"_s);
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(u"Der Versand wurde durchgeführt!\r\r"_s));
    // One submission carries all three; its transfer ticket is stored on each row with status 1.
    ASSERT_EQ(sim.eingaenge.size(), 1);
    EXPECT_EQ(anzahl(u"Status = 1 AND TransferTicket = 'SIM-000001'"_s), 3);
    // The data tickets are numbered by state with BY first, whatever the marking order: Berg gets
    // 0000000001 and both of Adler's rows 0000000002.
    EXPECT_EQ(anzahl(u"Bundesland = 'BY' AND NutzdatenTicket = '0000000001'"_s), 1);
    EXPECT_EQ(anzahl(u"Bundesland = 'NW' AND NutzdatenTicket = '0000000002'"_s), 2);
    // The sent rows left the first list; the second lists them with their ticket.
    ASSERT_EQ(w->gitter()->modell()->zeilenAnzahl(), 1);
    EXPECT_EQ(w->gitter()->modell()->anzeigeText(0, 1), u"Kranz"_s);
    EXPECT_TRUE(w->isEnabled());
    w->listen()->setCurrentIndex(mElsterLStBescheinigung::Protokoll);
    EXPECT_EQ(w->gitterTitel()->text(), u"Versandte Lohnsteuerbescheinigungen ohne Bestätigung"_s);
    EXPECT_EQ(w->knopf(mElsterLStBescheinigung::Knopf1)->text(), u"Protokoll anfordern"_s);
    // AlleMarkieren is disabled on the second list.
    EXPECT_FALSE(w->knopf(mElsterLStBescheinigung::AlleMarkieren)->isEnabled());
    ASSERT_EQ(w->gitter()->modell()->zeilenAnzahl(), 3);
    // The status column shows the send with its date and the transfer ticket.
    EXPECT_TRUE(w->gitter()->modell()->anzeigeText(0, 4).startsWith(u"Versand: "_s));
    EXPECT_TRUE(w->gitter()->modell()->anzeigeText(0, 4).endsWith(u" Ticket: SIM-000001"_s));


    // The protocol of the clearing office confirms the three certificates.
    sim.protokolle[u"SIM-000001"_s] = {{u"ID-1"_s, testhilfe::ElsterSimServer::protokollText(0)}};
    dialoge_.leeren();
    for (int i = 0; i < 3; ++i)
        dialoge_.antworte(dialoge::vbOK);
    w->knopf(mElsterLStBescheinigung::Knopf1)->click();
    ASSERT_FALSE(dialoge_.gezeigt().empty());
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Protokoll für Transferticket: SIM-000001\r\rDie Daten wurden ohne Fehler "
                                                      "verarbeitet."_s))
        << dialoge_.texte().join(u" | "_s).toStdString();
    // All three rows move to status 2 and leave the second list, and the protocol's ID is
    // confirmed back to the server.
    EXPECT_EQ(anzahl(u"Status = 2"_s), 3);
    EXPECT_EQ(w->gitter()->modell()->zeilenAnzahl(), 0);
    EXPECT_EQ(sim.bestaetigungen, QStringList{u"ID-1"_s});

    // The third list: one certificate cancelled (the current row only).
    w->listen()->setCurrentIndex(mElsterLStBescheinigung::Erledigt);
    ASSERT_EQ(w->gitter()->modell()->zeilenAnzahl(), 3);
    EXPECT_EQ(w->knopf(mElsterLStBescheinigung::Knopf1)->text(), u"Bescheinigung ausdrucken"_s);
    EXPECT_EQ(w->knopf(mElsterLStBescheinigung::Knopf2)->text(), u"Stornierung senden"_s);
    // Printed without a marking: the confirmed certificates of the year through the layout of 2024.
    QStringList arten;
    // The print dialog is replaced: it records the layout type and picks the first button and
    // target with nothing selected, and is removed again right after the click.
    druck::setzeDruckLLDialog([&arten](druck::DruckLL& d) {
        arten << d.art;
        d.abbruch = false;
        d.knopf = 1;
        d.ziel = 0;
        d.ausgewaehlt = 0;
    });
    dialoge_.leeren();
    w->knopf(mElsterLStBescheinigung::Knopf1)->click();
    druck::setzeDruckLLDialog({});
    // One print run through the layout of 2024, with no message shown.
    EXPECT_EQ(arten, QStringList{u"ELStB2024"_s});
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(u" | "_s).toStdString();
    dialoge_.leeren();
    // Yes to cancelling the current row's certificate, then OK to the send message.
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(mElsterLStBescheinigung::Knopf2)->click();
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u) << dialoge_.texte().join(u" | "_s).toStdString();
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Soll die markierte Bescheinigung jetzt durch eine Stornomeldung zurückgenommen werden?"_s);
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(u"Der Storno-Versand wurde durchgeführt!\r\r"_s));
    // The cancellation's transfer ticket is the server's count of submissions padded to six
    // digits, e.g. 3 submissions give "SIM-000003".
    const QString stornoTicket = u"SIM-%1"_s.arg(sim.eingaenge.size(), 6, 10, QLatin1Char('0'));
    EXPECT_EQ(anzahl(u"Status = 3 AND StornoTransferTicket = '"_s + stornoTicket + u"'"_s), 1);
    // The cancelled certificate leaves the third list, two remain.
    EXPECT_EQ(w->gitter()->modell()->zeilenAnzahl(), 2);

    // The cancellation waits on the second list; the enquiry letter names its ticket.
    w->listen()->setCurrentIndex(mElsterLStBescheinigung::Protokoll);
    ASSERT_EQ(w->gitter()->modell()->zeilenAnzahl(), 1);
    EXPECT_TRUE(w->gitter()->modell()->anzeigeText(0, 4).startsWith(u"Storno: "_s));
    QStringList seiten;
    // Page openings are recorded instead of opening pages; the previous opener is put back after
    // the click.
    const elster::SeitenOeffner vorher = elster::setzeSeitenOeffner([&seiten](const QString& a) {
        seiten << a;
        return true;
    });
    // Cleared first, so the text checked below can only come from this click.
    QGuiApplication::clipboard()->clear();
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbJa);
    w->knopf(mElsterLStBescheinigung::Knopf2)->click();
    elster::setzeSeitenOeffner(vorher);
    EXPECT_EQ(w->knopf(mElsterLStBescheinigung::Knopf2)->text(), u"Nachforschung"_s);
    // The enquiry letter goes to the clipboard with the cancellation's ticket and send date, and
    // the enquiry page is opened.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(u"Transferticket: "_s + stornoTicket + u"\rVersanddatum: "_s));
    EXPECT_EQ(seiten, QStringList{elster::LStBNachforschungsAdresse});

    // Delete on the second list removes the marked row after the question, bound by its key.
    dialoge_.leeren();
    w->gitter()->setFocus();
    w->gitter()->gehe(0);
    w->gitter()->selectRow(0);
    // The current row's key from column 5, used below to find its database row.
    const QString lfd = w->gitter()->modell()->anzeigeText(0, 5);
    dialoge_.antworte(dialoge::vbJa);
    // Delete asks first; Yes removes the marked row from the database and from the list.
    taste(w->gitter(), Qt::Key_Delete);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Möchten Sie die markierten Sendedaten löschen?\r\r"_s));
    EXPECT_EQ(anzahl(u"LfdNr = "_s + lfd), 0);
    // The two confirmed certificates remain.
    EXPECT_EQ(anzahl(u"1 = 1"_s), 2);
    EXPECT_EQ(w->gitter()->modell()->zeilenAnzahl(), 0);
}

// Pay runs of the year without denomination codes are the employer check's last finding: the
// lists and the send buttons stay closed, the focus goes to "Konfessionsbelegung", and once the
// codes are in the runs the check passes.
TEST_F(LStBFenster, LaeufeOhneKonfessionskuerzelSperrenDenVersand)
{
    bereit();
    mitarbeiter(1, u"Adler"_s, u"05111000"_s);
    // Both runs store NULL as their denomination code.
    lauf(1, 1, 0, QVariant());
    lauf(1, 2, 0, QVariant());
    lauf(1, 3, 25, QVariant());   // a flat-taxed Minijob run is no certificate's concern
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    EXPECT_EQ(w->seiten()->currentIndex(), 1);
    EXPECT_FALSE(w->seiten()->isTabEnabled(0));
    EXPECT_FALSE(w->knopf(mElsterLStBescheinigung::Knopf1)->isEnabled());
    EXPECT_FALSE(w->knopf(mElsterLStBescheinigung::Knopf2)->isEnabled());
    // The count in the message leaves out the flat-taxed run: three runs without codes, two
    // counted.
    EXPECT_EQ(w->statusInfo()->text(), elster::LStBOhneKonfessionText(2, 2024));
    EXPECT_EQ(w->statusInfo()->text(),
              u"2 Abrechnung(en) des Jahres 2024 ohne Konfessionskürzel: Bitte übernehmen Sie die Konfessionsbelegung (Schalter "
              "\"Konfessionsbelegung\", \"In Abrechnungen übernehmen\"), bevor Bescheinigungen gesendet werden."_s);
    // The finding is shown in red, with the focus on the button that fixes it.
    EXPECT_EQ(w->statusInfo()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(w->focusWidget(), w->knopf(mElsterLStBescheinigung::Konfession));

    // Once every run has a code, a new check passes and unlocks the list page and the send button.
    db().Execute(u"UPDATE Lohnjournal SET KonfessionskürzelAN = 16"_s, dao::dbFailOnError);
    w->arbeitgeberPruefen(false);
    EXPECT_TRUE(w->seiten()->isTabEnabled(0));
    EXPECT_TRUE(w->knopf(mElsterLStBescheinigung::Knopf1)->isEnabled());
    EXPECT_EQ(w->statusInfo()->text(), u"Die allgemeinen Arbeitgeberangaben wurden geprüft"_s);
}

// Moving the current row marks it, also where the grid itself would not (Ctrl with the arrow
// keys); a protocol request without a marked row takes the first row, not the current one.
TEST_F(LStBFenster, AktuelleZeileWirdMarkiertUndProtokollOhneMarkeNimmtDieErste)
{
    bereit();
    for (int nr = 1; nr <= 5; ++nr)
        mitarbeiter(nr, u"Person %1"_s.arg(nr), u"05111000"_s);
    for (int nr = 3; nr <= 5; ++nr)
        lauf(nr, 1);
    // Both sent rows have status 1 and so stand on the second list.
    gesendet(1, 1, u"T-ERSTE"_s);
    gesendet(2, 1, u"T-ZWEITE"_s);
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    steuerelemente::Gitter* g = w->gitter();
    g->setFocus();
    g->gehe(0);
    g->clearSelection();
    // Ctrl+Down moves the current row without the grid's own marking, yet each row reached is
    // marked: rows 1 and 2, not row 0, since the marking was cleared before moving.
    taste(g, Qt::Key_Down, Qt::ControlModifier);
    taste(g, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(g->aktuelleZeile(), 2);
    EXPECT_EQ(g->markierteZeilen(), (QList<int>{1, 2}));

    w->listen()->setCurrentIndex(mElsterLStBescheinigung::Protokoll);
    ASSERT_EQ(g->modell()->zeilenAnzahl(), 2);
    g->gehe(1);
    // With no marked row the request takes the first row, T-ERSTE, and not the current one.
    g->clearSelection();   // the current row is the second, no row is marked
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(mElsterLStBescheinigung::Knopf1)->click();
    ASSERT_EQ(dialoge_.texte().size(), 1) << dialoge_.texte().join(u" | "_s).toStdString();
    const QString ausgang = eric::LetzteAusgangsDatei();
    EXPECT_EQ(dialoge_.texte()[0],
              u"Die Protokollanforderung wurde nicht übermittelt: Das Dokument liegt im lokalen Ausgang.\r\n"_s + ausgang);
    // The request document in the outbox names only the first row's ticket.
    QFile datei(ausgang);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QString anfrage = QString::fromUtf8(datei.readAll());
    EXPECT_TRUE(anfrage.contains(u"T-ERSTE"_s));
    EXPECT_FALSE(anfrage.contains(u"T-ZWEITE"_s));
    EXPECT_TRUE(w->isEnabled());
}

// A failing database ends the command with the database's own words, never the program; the
// window stays usable.
TEST_F(LStBFenster, DatenbankfehlerBeendenNurDenBefehl)
{
    bereit();
    mitarbeiter(1, u"Adler"_s, u"05111000"_s);
    // One row with status 1 for the second list and one with status 2 for the third.
    gesendet(1, 1, u"T-1"_s);
    gesendet(1, 2, u"T-2"_s);
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    // fragen is how many Yes answers are queued before the final OK, so the last recorded text is
    // the error message.
    struct Fall {
        int liste;
        int knopf;
        int fragen;   // questions answered Yes before the work
        QString anfang;
    } const faelle[] = {
        {mElsterLStBescheinigung::Protokoll, mElsterLStBescheinigung::Knopf1, 0, u"Die gewählte Sendung konnte nicht gelesen werden!"_s},
        {mElsterLStBescheinigung::Protokoll, mElsterLStBescheinigung::Knopf2, 1,
         u"Die Angaben zur Nachforschung konnten nicht gelesen werden!"_s},
        {mElsterLStBescheinigung::Erledigt, mElsterLStBescheinigung::Knopf2, 1,
         u"Die gewählte Bescheinigung konnte nicht gelesen werden! Es wurde nichts gesendet."_s},
    };
    QStringList seiten;
    // Page openings are recorded; none may happen, since the enquiry stops when reading fails.
    const elster::SeitenOeffner vorher = elster::setzeSeitenOeffner([&seiten](const QString& a) {
        seiten << a;
        return true;
    });
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.anfang.toStdString());
        w->listen()->setCurrentIndex(f.liste);
        // Rebuilt explicitly so the list is filled before its table is renamed.
        w->listeAufbauen(f.liste);
        ASSERT_EQ(w->gitter()->modell()->zeilenAnzahl(), 1);
        // The table goes away under the window's list, as a damaged or foreign file would have it.
        db().Execute(u"ALTER TABLE LStBescheinigung RENAME TO LStBescheinigungWeg"_s, dao::dbFailOnError);
        dialoge_.leeren();
        for (int i = 0; i < f.fragen; ++i)
            dialoge_.antworte(dialoge::vbJa);
        dialoge_.antworte(dialoge::vbOK);
        w->knopf(f.knopf)->click();
        // The questions first, then exactly one error message.
        ASSERT_EQ(dialoge_.texte().size(), f.fragen + 1) << dialoge_.texte().join(u" | "_s).toStdString();
        const QString text = dialoge_.texte().last();
        // The message starts with the command's own text, then the database's error number and a
        // non-empty description.
        EXPECT_TRUE(text.startsWith(f.anfang + u"\r\rNr: "_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"\rBeschreibung: "_s) && !text.endsWith(u"Beschreibung: "_s)) << text.toStdString();
        EXPECT_TRUE(w->isVisible());
        // The window stays visible with C1Elastic1 enabled and no wait cursor left behind.
        EXPECT_TRUE(w->findChild<QWidget*>(u"C1Elastic1"_s)->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Renamed back so the next case finds its table again.
        db().Execute(u"ALTER TABLE LStBescheinigungWeg RENAME TO LStBescheinigung"_s, dao::dbFailOnError);
    }
    elster::setzeSeitenOeffner(vorher);
    EXPECT_TRUE(seiten.isEmpty());
}

// Another program holds the client file's write lock (a second connection in the middle of its
// commit). The check of the marked rows reports the database's own words and gives no verdict: no
// row reads as if its employee were missing, and the verdicts of the last check stay.
TEST_F(LStBFenster, GesperrteDatenbankIstKeinFehlenderMitarbeiter)
{
    bereit();
    belegschaft();
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    ASSERT_EQ(w->gitter()->modell()->zeilenAnzahl(), 4);
    w->knopf(mElsterLStBescheinigung::AlleMarkieren)->click();
    dialoge_.leeren();
    // The send's check is answered No to the question on sending the rest, so the verdicts are set
    // and nothing is sent.
    dialoge_.antworte(dialoge::vbNein);
    w->knopf(mElsterLStBescheinigung::Knopf1)->click();
    ASSERT_EQ(dialoge_.texte().size(), 1) << dialoge_.texte().join(u" | "_s).toStdString();
    const QStringList urteile = {u"OK"_s, u"OK"_s, u"OK"_s, u"Fehler: Adresszeile 3 fehlt."_s};
    auto urteileIst = [&] {
        QStringList l;
        for (int z = 0; z < w->gitter()->modell()->zeilenAnzahl(); ++z)
            l << w->gitter()->modell()->anzeigeText(z, 4);
        return l;
    };
    ASSERT_EQ(urteileIst(), urteile);

    sqlite3* fremd = nullptr;
    // A second connection to the client's file, outside the program's own database layer.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db().Name()).constData(), &fremd, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // BEGIN EXCLUSIVE holds the write lock until the ROLLBACK below, so every read of the window
    // fails meanwhile.
    ASSERT_EQ(sqlite3_exec(fremd, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(fremd);
    // The expected message: the command's own text, then the database's number and words.
    const QString gesperrt = u"Die Daten der markierten Zeilen konnten nicht gelesen werden! Es wurde nichts geprüft.\r\r"
                             "Nr: 3218\rBeschreibung: Aktualisieren nicht möglich; momentan gesperrt."_s;
    // Both commands that check: the send and the print preview.
    for (int knopf : {int(mElsterLStBescheinigung::Knopf1), int(mElsterLStBescheinigung::Knopf2)}) {
        SCOPED_TRACE(knopf);
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        w->knopf(knopf)->click();
        EXPECT_EQ(dialoge_.texte(), QStringList{gesperrt});
        // Both commands leave the verdicts of the last check as they were.
        EXPECT_EQ(urteileIst(), urteile);
        EXPECT_TRUE(w->findChild<QWidget*>(u"C1Elastic1"_s)->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The lock is released and nothing was stored.
    sqlite3_exec(fremd, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(fremd);
    EXPECT_EQ(anzahl(u"1 = 1"_s), 0);
}

// The locked file is named as such when the window counts the year's runs without denominations:
// the count is not taken for 0, and the sending stays locked until a check succeeds.
TEST_F(LStBFenster, GesperrteDatenbankIstKeineGepruefteKonfession)
{
    bereit();
    belegschaft();
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    ASSERT_TRUE(w->knopf(mElsterLStBescheinigung::Knopf1)->isEnabled());
    sqlite3* fremd = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db().Name()).constData(), &fremd, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(fremd, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(fremd);
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    // The re-check counts the year's runs without codes and meets the lock.
    w->arbeitgeberPruefen(false);
    const QString konfession = u"Die Abrechnungen des Jahres konnten nicht auf Konfessionskürzel geprüft werden!"_s;
    // The message carries the database's number and words; the status line keeps only the first
    // sentence.
    EXPECT_EQ(dialoge_.texte(),
              QStringList{konfession + u"\r\rNr: 3218\rBeschreibung: Aktualisieren nicht möglich; momentan gesperrt."_s});
    EXPECT_EQ(w->statusInfo()->text(), konfession);
    // A count that could not be read locks the sending as a failed check would.
    EXPECT_FALSE(w->knopf(mElsterLStBescheinigung::Knopf1)->isEnabled());
    EXPECT_FALSE(w->seiten()->isTabEnabled(0));

    sqlite3_exec(fremd, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(fremd);
    // With the lock gone the re-check passes and unlocks the list page and the send button.
    w->arbeitgeberPruefen(false);
    EXPECT_TRUE(w->knopf(mElsterLStBescheinigung::Knopf1)->isEnabled());
    EXPECT_TRUE(w->seiten()->isTabEnabled(0));
}

TEST_F(LStBFenster, DruckvorschauPrueftDrucktUndLaesstKeineVorschauzeile)
{
    bereit();
    belegschaft();
    QStringList arten;
    // Replaced for the whole test and removed after the second click, so the first click's marking
    // message is the only dialog.
    druck::setzeDruckLLDialog([&arten](druck::DruckLL& d) {
        arten << d.art;
        d.abbruch = false;
        d.knopf = 1;
        d.ziel = 0;
        d.ausgewaehlt = 0;
    });
    auto w = fenster();
    ASSERT_TRUE(w->aktiviert());
    // Nothing marked: the preview asks for a marking.
    dialoge_.antworte(dialoge::vbOK);
    w->knopf(mElsterLStBescheinigung::Knopf2)->click();
    EXPECT_EQ(dialoge_.texte().value(0), u"Bitte markieren Sie zuerst die Daten, für die eine Druckvorschau erzeugt werden soll."_s);
    dialoge_.leeren();
    w->knopf(mElsterLStBescheinigung::AlleMarkieren)->click();
    // No answers are queued: a preview of the marked rows must print without asking anything.
    w->knopf(mElsterLStBescheinigung::Knopf2)->click();
    druck::setzeDruckLLDialog({});
    // One print run through the layout of 2024.
    EXPECT_EQ(arten, QStringList{u"ELStB2024"_s});
    // The preview checks the rows as well, so Kranz's verdict shows.
    EXPECT_EQ(w->gitter()->modell()->anzeigeText(3, 4), u"Fehler: Adresszeile 3 fehlt."_s);
    // The preview stores no certificate row.
    EXPECT_EQ(anzahl(u"1 = 1"_s), 0);
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->isEnabled());
}


} // namespace
