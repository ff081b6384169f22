// The ELSTER settings windows driven as a clerk would: the data-protection consent, the diagnosis
// question, the proxy window, the certificate window in the four ways it is called, the certificate
// search over a prepared tree and the version window with its print.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "elster/Elster.h"
#include "elster/fenster/ElsterProxy.h"
#include "elster/fenster/ElsterVersion.h"
#include "elster/fenster/ElsterZertifikat.h"
#include "elster/fenster/SucheZertfikat.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/TabellenDruckFenster.h"
#include "plattform/registry/Registry.h"
#include "testhilfe/TestUmgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Runs an external tool and waits up to 60 seconds for it. Standard output is handed back only
// when a buffer is passed. A crash gives -1 instead of an exit code, so callers can compare with
// 0.
int ausfuehren(const QString& programm, const QStringList& argumente, QByteArray* ausgabe = nullptr)
{
    QProcess p;
    p.start(programm, argumente);
    p.waitForFinished(60000);
    if (ausgabe)
        *ausgabe = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Creates the parent folders first, so a file can be placed at any depth of a test tree. The
// ASSERT only leaves this helper; the calling test goes on.
void datei(const QString& pfad, const QByteArray& inhalt = "x")
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Gives an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ElsterFenster : public testhilfe::TestMitDialogen {
protected:
    // Each test starts with keys read from a file and nothing cached. The library is initialised
    // with the program folder and the test's data folder. The file opener is replaced so that
    // opening a diagnosis file only records its path; the previous opener is kept for TearDown.
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        elster::setzeSchluesselQuelle(elster::SchluesselQuelle::Datei);
        elster::SchluesselVergessen();
        daten_ = ordner() + u"/daten"_s;
        QDir().mkpath(daten_);
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), daten_);
        oeffnerVorher_ = elster::setzeDateiOeffner([this](const QString& p) {
            geoeffnet_ << p;
            return true;
        });
    }
    // Undoes SetUp in reverse order: the client is closed before the library ends, and the opener
    // and PIN source are restored for the next test.
    void TearDown() override
    {
        if (m().offen())
            m().MandantSchliessen();
        elster::setzeDateiOeffner(oeffnerVorher_);
        elster::setzePinQuelle({});
        eric::EricBeende();
        elster::SchluesselVergessen();
        TestMitDialogen::TearDown();
    }
    data::Mandant& m() { return data::aktuellerMandant(); }
    // Client 7 in the test's data folder, opened as the program's client.
    void mandantOeffnen()
    {
        // Static, so the template database is built once per test run and reused by every later
        // test of this binary.
        static QString vorlage;
        if (vorlage.isEmpty()) {
            vorlage = testhilfe::laufOrdner() + u"/programm"_s;
            QDir().mkpath(vorlage);
            data::VorlageErzeugen(vorlage + u"/ZQLOHN.MDB"_s, false);
        }
        m().ProgrammPfad = vorlage;
        m().DatenPfad = daten_;
        // A fixed day keeps the client's date-dependent behaviour the same on every run.
        m().heute = [] { return QDate(2024, 5, 15); };
        m().MandantNr = 7;
        // The notice is shown while MandantOeffnen runs, so its answer must already be queued. The
        // recorded dialogs are cleared afterwards so tests count only their own.
        dialoge_.antworte(dialoge::vbOK);   // the notice about the new client
        bool ok = false;
        m().MandantOeffnen(ok);
        ASSERT_TRUE(ok);
        dialoge_.leeren();
    }
    // Builds the window through the factory by name with the "daten" value and the two flags, as
    // the program calls it. The cast is null for any other type; EXPECT is used because an ASSERT
    // cannot return a value here, so callers check the pointer.
    std::unique_ptr<elster::fenster::mElsterZertifikat> zertifikatFenster(bool zOK, bool aOK)
    {
        frame::FensterAufruf a{u"mElsterZertifikat"_s, true, false,
                               {{u"daten"_s, u"46213"_s}, {u"ZertifakatOK"_s, zOK}, {u"AuthOK"_s, aOK}}};
        auto* f = qobject_cast<elster::fenster::mElsterZertifikat*>(frame::fensterErzeugen(a, nullptr));
        EXPECT_NE(f, nullptr);
        if (f)
            f->show();
        return std::unique_ptr<elster::fenster::mElsterZertifikat>(f);
    }
    // An empty string when no dialog was shown, which avoids back() on an empty list.
    QString letzterText() const { return dialoge_.gezeigt().empty() ? QString() : dialoge_.gezeigt().back().text; }

    QString daten_;
    QStringList geoeffnet_;
    elster::DateiOeffner oeffnerVorher_;
};

// The constant's constructor runs at static initialisation, before any test. This registers the
// ELSTER windows so fensterErzeugen finds "mElsterZertifikat" and "mElsterVersion".
struct Registrierung {
    Registrierung() { elster::fenster::ElsterFensterRegistrieren(); }
};
const Registrierung registrierung;

TEST_F(ElsterFenster, DatenschutzEinmalProBenutzerAbbrechenSchreibtNichts)
{
    const QString ini = registry::ordner() + u"/ZQLOHN30.ini"_s;
    dialoge_.antworte(dialoge::vbAbbrechen);
    // A cancel returns false after exactly one dialog.
    EXPECT_FALSE(elster::ElsterDatenschutzBestaetigt());
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    const auto& d = dialoge_.gezeigt().front();
    EXPECT_EQ(d.titel, u"Datenschutzhinweis der Finanzverwaltung"_s);
    EXPECT_EQ(d.stil, dialoge::vbOKAbbrechen | dialoge::vbInformation | dialoge::vbStandard2);
    // The dialog text uses carriage returns as line breaks, so splitting on them gives the 22
    // displayed lines.
    const QStringList zeilen = d.text.split(u'\r');
    ASSERT_EQ(zeilen.size(), 22);
    EXPECT_EQ(zeilen.first(), u"Mit dieser Software werden personenbezogene Daten"_s);
    EXPECT_EQ(zeilen.at(15), QString());
    EXPECT_EQ(zeilen.at(17), u"Funktionen Ihr Einverständnis. Sie müssen daher einmailg"_s);
    EXPECT_EQ(zeilen.last(), u"im Infoschreiben DSGVO."_s);
    // A cancel leaves the "Window State" section without any key.
    EXPECT_TRUE(registry::Schluessel(registry::App, u"Window State"_s).isEmpty());

    // Asked again after a cancel; OK stores the consent with its date and time.
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_TRUE(elster::ElsterDatenschutzBestaetigt());
    EXPECT_EQ(registry::GetSetting(registry::App, u"Window State"_s, u"ElsterDatenschutzhinweis"_s), u"-1"_s);
    const QString am = registry::GetSetting(registry::App, u"Window State"_s, u"ElsterDatenschutzhinweisBestätigtAm"_s);
    EXPECT_TRUE(QDateTime::fromString(am, u"dd.MM.yyyy HH:mm:ss"_s).isValid()) << am.toStdString();
    // Never again for this user.
    EXPECT_TRUE(elster::ElsterDatenschutzBestaetigt());
    // The third call returned true without a dialog, so the count stays at the two from before.
    EXPECT_EQ(dialoge_.gezeigt().size(), 2u);
}

TEST_F(ElsterFenster, EinstellungDieNichtAnkommtWirdGemeldet)
{
    // A settings folder that cannot exist (below a plain file).
    datei(ordner() + u"/sperre"_s);
    // Writing below a plain file must fail, whatever the rights on the machine.
    registry::setzeOrdner(ordner() + u"/sperre/config"_s);
    dialoge_.antworte(dialoge::vbOK);   // the consent
    dialoge_.antworte(dialoge::vbOK);   // the report
    EXPECT_TRUE(elster::ElsterDatenschutzBestaetigt());   // counts for now
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    // The first dialog is the consent; the second reports that it could not be stored.
    EXPECT_TRUE(dialoge_.gezeigt().back().text.startsWith(u"Die Einstellung \"ElsterDatenschutzhinweis\" konnte nicht gespeichert werden."_s));

    // The proxy window says so too and stays open.
    elster::fenster::mElsterProxy f;
    f.show();
    f.server()->setText(u"proxy.example"_s);
    dialoge_.antworte(dialoge::vbOK);
    f.speichernKnopf()->click();
    EXPECT_TRUE(letzterText().startsWith(u"Die Einstellung \"ElsterLohnProxy\" konnte nicht gespeichert werden."_s))
        << letzterText().toStdString();
    // The window stays open so the clerk's input is not lost after a failed save.
    EXPECT_TRUE(f.isVisible());
}

TEST_F(ElsterFenster, DiagnosefrageNeinOeffnetNichts)
{
    const QString pfad = daten_ + u"/DiagnoseZQLohnELStAM.txt"_s;
    dialoge_.antworte(dialoge::vbNein);
    // The No answer is used by the question asked here; geoeffnet_ only fills when the replaced
    // opener is called.
    elster::DiagnoseDateiSchreiben(pfad, u"Diagnose"_s);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt().front().stil, dialoge::vbJaNein | dialoge::vbInformation | dialoge::vbStandard2);
    EXPECT_EQ(dialoge_.gezeigt().front().text, u"Die Diagnosedatei \r\r"_s + pfad
                                                   + u"\r\rwurde erstellt und kann uns zur Auswertung übermittelt werden.\r\r"
                                                     "Möchten Sie diese im Editor ansehen?"_s);
    EXPECT_TRUE(geoeffnet_.isEmpty());
    dialoge_.antworte(dialoge::vbJa);
    elster::DiagnoseDateiSchreiben(pfad, u"Diagnose"_s);
    // A Yes hands exactly this path to the opener once.
    EXPECT_EQ(geoeffnet_, QStringList{pfad});
}

TEST_F(ElsterFenster, ProxySpeichernUndAbbruch)
{
    const QString geheim = u"Proxy-Geheim-0815"_s;
    {
        elster::fenster::mElsterProxy f;
        f.show();
        EXPECT_EQ(f.windowTitle(), u"Proxy-Einstellungen"_s);
        EXPECT_EQ(f.hinweis()->text(), u"Falls Proxy-Angaben benötigt werden, können Sie diese hier eingeben. Die Einstellungen "
                                       "werden für den Sendevorgang verwendet."_s);
        EXPECT_EQ(f.server()->toolTip(), u"Name oder IP-Adresse eines Proxys"_s);
        EXPECT_EQ(f.passwort()->echoMode(), QLineEdit::Password);
        f.server()->setText(u"proxy.example"_s);
        f.port()->setText(u"3128"_s);
        f.benutzer()->setText(u"lohn"_s);
        f.passwort()->setText(geheim);
        f.speichernKnopf()->click();
        // Saving closes the window.
        EXPECT_FALSE(f.isVisible());
    }
    // The password must not appear in the settings file in readable form, yet ElsterProxyLesen
    // returns it decrypted.
    EXPECT_FALSE(inhalt(registry::ordner() + u"/ZQLOHN30.ini"_s).contains(geheim.toUtf8()));
    QString s, p, u, pwd;
    elster::ElsterProxyLesen(s, p, u, pwd);
    EXPECT_EQ(QStringList({s, p, u, pwd}), QStringList({u"proxy.example"_s, u"3128"_s, u"lohn"_s, geheim}));

    // Abbruch after editing keeps what was stored; the window shows it again.
    {
        elster::fenster::mElsterProxy f;
        f.show();
        EXPECT_EQ(f.passwort()->text(), geheim);
        f.server()->setText(u"anders"_s);
        f.abbruchKnopf()->click();
    }
    // The "anders" typed before the cancel was not stored.
    elster::ElsterProxyLesen(s, p, u, pwd);
    EXPECT_EQ(s, u"proxy.example"_s);

    // An empty server switches the proxy off; the other values stay.
    {
        elster::fenster::mElsterProxy f;
        f.show();
        f.server()->clear();
        f.speichernKnopf()->click();
    }
    elster::ElsterProxyLesen(s, p, u, pwd);
    EXPECT_TRUE(s.isEmpty());
    // Clearing the server keeps port, user and password for a later switch back on.
    EXPECT_EQ(pwd, geheim);

    // A password this machine cannot decrypt is reported and the field left empty.
    registry::SaveSetting(registry::App, u"ElsterLohnProxy"_s, u"Pwd"_s, u"ZQG1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s);
    dialoge_.antworte(dialoge::vbOK);
    elster::fenster::mElsterProxy f;
    // The report comes while the window is built, before any show; the field stays empty for a new
    // entry.
    EXPECT_TRUE(f.passwort()->text().isEmpty());
    EXPECT_TRUE(letzterText().startsWith(u"Das gespeicherte Proxy-Passwort kann auf diesem Rechner nicht entschlüsselt werden."_s));
}

TEST_F(ElsterFenster, ZertifikatfensterInDenVierAufrufarten)
{
    mandantOeffnen();
    m().EinstellungSchreiben(u"ElsterLStKey1"_s, u"Muster GmbH"_s);
    m().EinstellungSchreiben(u"ElsterLStKey2"_s, u"lohn@example.org"_s);
    m().EinstellungSchreiben(u"ElsterLStKey3"_s, u"Köln"_s);
    m().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, u"/daten/zert.pfx"_s);
    // The PIN is stored through the protected path, so the window has to decrypt it to fill
    // pinFeld.
    ASSERT_TRUE(elster::ElsterPinSchreiben(m(), u"ElsterLStBeschPIN"_s, u"123456"_s));
    struct Fall {
        bool zOK, aOK;
        const char* oben;
        const char* unten;
    } const faelle[] = {
        {true, false, "Zertifizierung (Angaben OK) -> ab ZQ-Lohn 21 keine Verwendung mehr", "Authentifizierung (Angaben fehlerhaft/fehlen)"},
        {true, true, "Zertifizierung (Angaben OK) -> ab ZQ-Lohn 21 keine Verwendung mehr", "Authentifizierung (Angaben OK)"},
        {false, false, "Zertifizierung (Angaben fehlerhaft/fehlen) -> ab ZQ-Lohn 21 keine Verwendung mehr",
         "Authentifizierung (Angaben fehlerhaft/fehlen)"},
        {false, true, "Zertifizierung (Angaben fehlerhaft/fehlen) -> ab ZQ-Lohn 21 keine Verwendung mehr", "Authentifizierung (Angaben OK)"},
    };
    // Each case gets a new window; the unique_ptr destroys the previous one at the end of the
    // iteration.
    for (const Fall& c : faelle) {
        SCOPED_TRACE(testing::Message() << c.zOK << c.aOK);
        auto f = zertifikatFenster(c.zOK, c.aOK);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), u"Zertifikat/Authentifizierung für Elster-Datenübertragungen"_s);
        EXPECT_EQ(f->daten(), u"46213"_s);
        EXPECT_EQ(f->obererBereich()->title(), QString::fromUtf8(c.oben));
        EXPECT_EQ(f->untererBereich()->title(), QString::fromUtf8(c.unten));
        EXPECT_EQ(f->nameFeld()->text(), u"Muster GmbH"_s);
        EXPECT_EQ(f->pfadFeld()->text(), u"/daten/zert.pfx"_s);
        EXPECT_EQ(f->pinFeld()->text(), u"123456"_s);
        EXPECT_EQ(f->pinFeld()->echoMode(), QLineEdit::Password);
        for (QWidget* w : {(QWidget*)f->nameFeld(), (QWidget*)f->emailFeld(), (QWidget*)f->ortFeld(), (QWidget*)f->speichernOben()})
            EXPECT_EQ(w->isEnabled(), !c.zOK) << w->objectName().toStdString();
        // The upper "Ändern" stays disabled in every case.
        EXPECT_FALSE(f->aendernOben()->isEnabled());
        for (QWidget* w : {(QWidget*)f->pfadFeld(), (QWidget*)f->pinFeld(), (QWidget*)f->speichernUnten(), (QWidget*)f->info(),
                           (QWidget*)f->suchen()})
            EXPECT_EQ(w->isEnabled(), !c.aOK) << w->objectName().toStdString();
        EXPECT_FALSE(f->auswaehlen()->isEnabled());
        EXPECT_TRUE(f->aendernUnten()->isEnabled());
        // "Ändern" opens the lower area, "Auswählen..." included.
        f->aendernUnten()->click();
        EXPECT_TRUE(f->auswaehlen()->isEnabled());
        EXPECT_TRUE(f->pfadFeld()->isEnabled());
        // Typing: each "Speichern" follows its fields.
        f->pfadFeld()->setText(u"  "_s);
        // A path of blanks counts as empty, so the lower Speichern turns off.
        EXPECT_FALSE(f->speichernUnten()->isEnabled());
        f->pfadFeld()->setText(u"/x.pfx"_s);
        EXPECT_TRUE(f->speichernUnten()->isEnabled());
    }
    // None of the four calls or edits showed a dialog.
    EXPECT_TRUE(dialoge_.gezeigt().empty());

    // "Auswählen...": the open dialog, case ignored in its patterns; a cancel keeps the path.
    const QString p12 = ordner() + u"/zert/Mein.P12"_s;
    datei(p12);
    {
        auto f = zertifikatFenster(true, true);
        f->aendernUnten()->click();
        // The text answer is the path the open dialog returns; an empty answer below acts as a
        // cancel.
        dialoge_.antworteText(p12);
        f->auswaehlen()->click();
        EXPECT_EQ(f->pfadFeld()->text(), p12);
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt().back().text, u"Authentifizierungsdatei auswählen"_s);
        // The dialog helper records the prompt as text and the filter list as title. The patterns
        // are upper case while the file ends in ".P12".
        EXPECT_EQ(dialoge_.gezeigt().back().titel, u"Softzertifikat (*.PFX *.P12)|*.PFX;*.P12|Systemdatei (*.DLL *.SO)|*.DLL;*.SO"_s);
        dialoge_.antworteText(QString());
        f->auswaehlen()->click();
        EXPECT_EQ(f->pfadFeld()->text(), p12);
        dialoge_.leeren();
    }

    // The lower "Speichern" stores path and PIN, the PIN protected.
    auto f = zertifikatFenster(true, false);
    f->pfadFeld()->setText(u"/daten/neu.p12"_s);
    f->pinFeld()->setText(u"Neue-PIN-99"_s);
    f->speichernUnten()->click();
    // The path is stored as typed.
    EXPECT_EQ(m().EinstellungLesen(u"ElsterLStBeschDLL"_s), u"/daten/neu.p12"_s);
    EXPECT_NE(m().EinstellungLesen(u"ElsterLStBeschPIN"_s), u"Neue-PIN-99"_s);
    EXPECT_EQ(elster::ElsterPinLesen(m(), u"ElsterLStBeschPIN"_s), u"Neue-PIN-99"_s);
    // After saving, the lower area is locked again until "Ändern" is clicked.
    EXPECT_FALSE(f->pfadFeld()->isEnabled());
    EXPECT_FALSE(f->speichernUnten()->isEnabled());

    // A stored PIN this machine cannot decrypt: reported, the field empty for a new entry.
    m().EinstellungSchreiben(u"ElsterLStBeschPIN"_s, u"ZQG1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"_s);
    dialoge_.antworte(dialoge::vbOK);
    auto g = zertifikatFenster(true, false);
    EXPECT_TRUE(g->pinFeld()->text().isEmpty());
    EXPECT_TRUE(letzterText().startsWith(u"Die gespeicherte PIN kann auf diesem Rechner nicht entschlüsselt werden."_s));
}

TEST_F(ElsterFenster, InfoZeigtEigenschaftenOderDenFehler)
{
    mandantOeffnen();
    const QString pse = ordner() + u"/zert/PSE"_s;
    eric::ZertifikatParameter z;
    z.name = u"Muster GmbH"_s;
    // Creates a real key and certificate with this PIN, so the first case can read properties from
    // it.
    ASSERT_EQ(eric::EricCreateKey(u"Richtig-123"_s, pse, z), 0);
    const QString so = ordner() + u"/token/libstick.so"_s;
    // A plain file with a library's extension, used to reach the error path for that kind of file.
    datei(so);
    auto f = zertifikatFenster(true, false);
    struct Fall {
        QString pfad, pin, anfang;
    } const faelle[] = {
        {pse, u"Richtig-123"_s, u"Das Zertifikat weist diese allgemeinen Eigenschaften aus:"_s},
        {pse, u"Nicht-die-PIN-77"_s, u"Fehler beim Auslesen der Zertifikats-Eigenschaften!\rSie sollten die Angaben zur Authentifizierung "
                            "(Dateiname und Pin)\rüberprüfen und ggf. korrigieren.\r\rFehler-Nr: "_s},
        {ordner() + u"/fehlt.pfx"_s, u"x"_s, u"Fehler bei der Umsetzung der Authentifizierungsdaten!\r"_s},
        {so, u"1234"_s, u"Fehler bei der Umsetzung der Authentifizierungsdaten!\r"_s},
    };
    for (const Fall& c : faelle) {
        f->pfadFeld()->setText(c.pfad);
        f->pinFeld()->setText(c.pin);
        // Every case shows exactly one message, answered with OK.
        dialoge_.antworte(dialoge::vbOK);
        f->info()->click();
        EXPECT_TRUE(letzterText().startsWith(c.anfang)) << letzterText().toStdString();
        // No message may repeat the PIN that was typed.
        EXPECT_FALSE(letzterText().contains(c.pin)) << c.pin.toStdString();
    }
    // The last message comes from the library file case.
    EXPECT_TRUE(letzterText().contains(u"nicht unterstützt"_s)) << letzterText().toStdString();
    // The second message, the wrong-PIN error, carries the window title.
    EXPECT_EQ(dialoge_.gezeigt().at(1).titel, f->windowTitle());
    // The properties: both parts with their six lines, dates as dd.mm.yyyy.
    const QString text = dialoge_.gezeigt().at(0).text;
    // The library stamps the real current date, not the client's fixed one, so today is compared.
    const QString heute = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    // Each label appears twice, once for each of the two parts.
    EXPECT_EQ(text.count(u"AusgestelltAm: "_s + heute), 2) << text.toStdString();
    EXPECT_EQ(text.count(QRegularExpression(u"GueltigBis: \\d\\d\\.\\d\\d\\.\\d{4}"_s)), 2) << text.toStdString();
    for (const QString& zeile : {u"Identifikationsmerkmal: "_s, u"Typ der Person/Organisation: "_s, u"Art der Verifizierung: "_s,
                                 u"Art des Zertifikats: "_s})
        EXPECT_EQ(text.count(zeile), 2) << zeile.toStdString();
    // An empty path does nothing.
    f->pfadFeld()->clear();
    const auto vorher = dialoge_.gezeigt().size();
    f->info()->click();
    EXPECT_EQ(dialoge_.gezeigt().size(), vorher);
    // All return buffers the Info calls took from the library have been released.
    EXPECT_EQ(eric::EricOffenePuffer(), 0);
}

TEST_F(ElsterFenster, PrivatesZertifikatErzeugen)
{
    mandantOeffnen();
    const QString pse = daten_ + u"/Mandant007/PSE"_s;
    {
        auto f = zertifikatFenster(false, true);
        f->nameFeld()->setText(u"Größe & Söhne"_s);
        // Speichern needs name, e-mail and a place that is not blank, as the next steps show.
        EXPECT_FALSE(f->speichernOben()->isEnabled());
        f->emailFeld()->setText(u"lohn@example.org"_s);
        f->ortFeld()->setText(u" "_s);
        EXPECT_FALSE(f->speichernOben()->isEnabled());
        f->ortFeld()->setText(u"München"_s);
        EXPECT_TRUE(f->speichernOben()->isEnabled());
        f->speichernOben()->click();
        // After a successful creation the title loses its suffix and the upper area is locked.
        EXPECT_EQ(f->obererBereich()->title(), u"Zertifizierung (Angaben OK)"_s);
        EXPECT_FALSE(f->nameFeld()->isEnabled());
        EXPECT_FALSE(f->speichernOben()->isEnabled());
        EXPECT_TRUE(f->schliessen()->hasFocus() || !QApplication::focusWidget());
    }
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_EQ(m().EinstellungLesen(u"ElsterLStKey1"_s), u"Größe & Söhne"_s);
    EXPECT_EQ(m().EinstellungLesen(u"ElsterLStKey3"_s), u"München"_s);
    const QString pin = elster::ElsterPinLesen(m(), u"ElsterPSEPIN"_s);
    // The generated PIN is five digits and is stored only in protected form.
    EXPECT_TRUE(QRegularExpression(u"^\\d{5}$"_s).match(pin).hasMatch());
    EXPECT_FALSE(m().EinstellungLesen(u"ElsterPSEPIN"_s).contains(pin));
    // 0x0077 covers the group and other permission bits of QFileDevice, so only the owner may use
    // the folder.
    EXPECT_EQ(QFileInfo(pse).permissions() & 0x0077, 0);
    // openssl must be able to open the private key file with the stored PIN.
    EXPECT_EQ(ausfuehren(u"openssl"_s, {u"pkcs12"_s, u"-info"_s, u"-noout"_s, u"-in"_s, pse + u"/eric_private.p12"_s, u"-passin"_s,
                                        u"pass:"_s + pin}),
              0);
    // Kept so the second creation below can be shown to leave the certificate unchanged.
    const QByteArray cer = inhalt(pse + u"/eric_public.cer"_s);

    // A second creation asks first; No changes nothing.
    {
        auto f = zertifikatFenster(false, true);
        f->nameFeld()->setText(u"Andere GmbH"_s);
        dialoge_.antworte(dialoge::vbNein);
        f->speichernOben()->click();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        const auto& d = dialoge_.gezeigt().front();
        // Unlike most questions here this one has no second default button.
        EXPECT_EQ(d.stil, dialoge::vbJaNein | dialoge::vbFrage);
        EXPECT_EQ(d.titel, f->windowTitle());
        EXPECT_EQ(d.text, u"Achtung! Bitte beachten Sie, dass Sie für die Änderung eines bereits vorhandenen\r"
                          "privaten Zertifikats vor der Änderung das folgende Verzeichnis löschen müssen:\r\r"_s
                              + daten_ + u"/Mandant007\r\rDa es sich um einen sicherheitsrelevanten Vorgang handelt, muss diese\r"
                                         "Aktion außerhalb von ZQ-Lohn erfolgen, z.B. im Explorer.\r\r"
                                         "Soll das private Zertifikat jetzt erstellt werden?"_s);
        // A No leaves the upper area open for further editing.
        EXPECT_TRUE(f->nameFeld()->isEnabled());
    }
    EXPECT_EQ(inhalt(pse + u"/eric_public.cer"_s), cer);
    EXPECT_EQ(m().EinstellungLesen(u"ElsterLStKey1"_s), u"Größe & Söhne"_s);
    EXPECT_EQ(elster::ElsterPinLesen(m(), u"ElsterPSEPIN"_s), pin);
}

TEST_F(ElsterFenster, FehlgeschlageneErzeugungSpeichertNichts)
{
    mandantOeffnen();
    // The library refuses to write below its program folder: make the data folder that folder.
    eric::EricBeende();
    // The data folder is also passed as the program folder, so creating the key fails.
    eric::EricInitialisiere(daten_, daten_);
    auto f = zertifikatFenster(false, false);
    f->nameFeld()->setText(u"Muster GmbH"_s);
    f->emailFeld()->setText(u"a@b.de"_s);
    f->ortFeld()->setText(u"Bonn"_s);
    dialoge_.antworte(dialoge::vbOK);
    f->speichernOben()->click();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(letzterText().startsWith(u"Fehler beim Erzeugen des privaten Zertifikats!\r\rFehler-Nr: "_s)) << letzterText().toStdString();
    // A failed creation leaves no certificate and no settings behind.
    EXPECT_FALSE(QFile::exists(daten_ + u"/Mandant007/PSE/eric_public.cer"_s));
    for (const QString& k : {u"ElsterLStKey1"_s, u"ElsterLStKey2"_s, u"ElsterLStKey3"_s})
        EXPECT_TRUE(m().EinstellungLesen(k).isEmpty()) << k.toStdString();
    // The upper area is still locked, and its title keeps the error text.
    EXPECT_FALSE(f->nameFeld()->isEnabled());
    EXPECT_FALSE(f->speichernOben()->isEnabled());
    EXPECT_EQ(f->obererBereich()->title(), u"Zertifizierung (Angaben fehlerhaft/fehlen) -> ab ZQ-Lohn 21 keine Verwendung mehr"_s);
}

// A prepared tree for the search window. It holds files whose names differ only in case, one named
// just ".pfx", a bracket name, a non-certificate file, and links that loop, lead out, or point at
// a file already in the tree.
class ZertifikatSuche : public ElsterFenster {
protected:
    void SetUp() override
    {
        ElsterFenster::SetUp();
        baum_ = ordner() + u"/baum"_s;
        datei(baum_ + u"/a/ABC_cert.pfx"_s);
        datei(baum_ + u"/a/b/xabc.pfx"_s);
        datei(baum_ + u"/.pfx"_s);
        datei(baum_ + u"/c/Zeta.PFX"_s);
        datei(baum_ + u"/c/notiz.txt"_s);
        datei(baum_ + u"/d/[x.pfx"_s);
        datei(ordner() + u"/aussen/fremd.pfx"_s);
        // A loop back to the top and a link out of the tree: neither is followed.
        QFile::link(baum_, baum_ + u"/a/b/schleife"_s);
        QFile::link(ordner() + u"/aussen"_s, baum_ + u"/aussen"_s);
        QFile::link(baum_ + u"/a/ABC_cert.pfx"_s, baum_ + u"/verweis.pfx"_s);
        f_ = std::make_unique<elster::fenster::SucheZertfikat>();
        // Gives the search one drive, labelled Testbaum, rooted at the tree.
        f_->setzeLaufwerke({{u"Testbaum"_s, baum_}});
        f_->show();
    }
    void TearDown() override
    {
        // The window is destroyed before the base class tears down the environment.
        f_.reset();
        ElsterFenster::TearDown();
    }
    // Column 1 holds the folder ending in a separator and column 0 the name. "<baum>/a/" with the
    // tree prefix cut gives "/a/", plus "ABC_cert.pfx" gives "/a/ABC_cert.pfx".
    QStringList zeilen() const
    {
        QStringList l;
        for (int i = 0; i < f_->tabelle()->rowCount(); ++i)
            l << f_->tabelle()->item(i, 1)->text().mid(baum_.size()) + f_->tabelle()->item(i, 0)->text();
        return l;
    }
    QString baum_;
    std::unique_ptr<elster::fenster::SucheZertfikat> f_;
};

TEST_F(ZertifikatSuche, MusterSortierungUndUeberschrift)
{
    EXPECT_EQ(f_->windowTitle(), u"Suchen nach einem Zertifikat"_s);
    EXPECT_EQ(f_->ueberschrift()->text(),
              u"Bitte wählen Sie das zu durchsuchende Laufwerk, die Art des Zertifikats und dann 'Suche starten'"_s);
    EXPECT_TRUE(f_->option(0)->isChecked());
    EXPECT_FALSE(f_->uebernehmenKnopf()->isEnabled());
    struct Fall {
        QString muster;
        QStringList erwartet;
    } const faelle[] = {
        {QString(), {u"/.pfx"_s, u"/d/[x.pfx"_s, u"/a/ABC_cert.pfx"_s, u"/a/b/xabc.pfx"_s, u"/c/Zeta.PFX"_s}},
        {u"abc"_s, {u"/a/ABC_cert.pfx"_s}},
        {u"?ab"_s, {u"/a/b/xabc.pfx"_s}},
        {u"[x"_s, {u"/d/[x.pfx"_s}},          // unbalanced: the bracket itself
        {u"[xz]*"_s, {u"/a/b/xabc.pfx"_s, u"/c/Zeta.PFX"_s}},
        {u"[xz]"_s, {}},                     // the first four characters must match the four-character pattern
        {u"q"_s, {}},
    };
    for (const Fall& c : faelle) {
        f_->namensfeld()->setText(c.muster);
        f_->startenKnopf()->click();
        EXPECT_EQ(zeilen(), c.erwartet) << c.muster.toStdString();
        EXPECT_EQ(f_->ueberschrift()->text(), QString::number(c.erwartet.size()) + u" gefundene Dateien in Testbaum"_s);
        // Übernehmen is enabled only when something was found; start and option are enabled again
        // after every search.
        EXPECT_EQ(f_->uebernehmenKnopf()->isEnabled(), !c.erwartet.isEmpty());
        EXPECT_TRUE(f_->startenKnopf()->isEnabled());
        EXPECT_TRUE(f_->option(1)->isEnabled());
    }
    EXPECT_EQ(f_->tabelle()->horizontalHeaderItem(2)->text(), u"zuletzt geändert"_s);
    // A change of the option empties the list.
    f_->option(1)->click();
    EXPECT_EQ(f_->tabelle()->rowCount(), 0);
    EXPECT_FALSE(f_->uebernehmenKnopf()->isEnabled());
}

TEST_F(ZertifikatSuche, EscMittenInDerSucheBehaeltDieFunde)
{
    // Adds eight folders, one file each, so the tree holds 5 + 8 = 13 certificates.
    for (int i = 0; i < 8; ++i)
        datei(baum_ + u"/z%1/t%2.pfx"_s.arg(i).arg(7 - i));
    int ordnerZahl = 0;
    bool gesperrt = true;
    f_->setzeOrdnerBeobachter([&] {
        // Records whether start, option and name field stayed disabled at every folder reached.
        gesperrt = gesperrt && !f_->startenKnopf()->isEnabled() && !f_->option(1)->isEnabled() && !f_->namensfeld()->isEnabled();
        EXPECT_EQ(f_->ueberschrift()->text(), u"Suche läuft, bitte warten (Abbruch per ESC)..."_s);
        if (++ordnerZahl == 8)
            QCoreApplication::postEvent(f_->gitter(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    f_->startenKnopf()->click();
    EXPECT_TRUE(gesperrt);
    EXPECT_EQ(ordnerZahl, 8);   // stopped at the folder where Esc came
    const QStringList z = zeilen();
    EXPECT_GE(z.size(), 1);
    // Fewer than all 13 proves the search stopped early, and what it had found was kept.
    EXPECT_LT(z.size(), 13);
    QStringList namen;
    for (int i = 0; i < f_->tabelle()->rowCount(); ++i)
        namen << f_->tabelle()->item(i, 0)->text();
    QStringList sortiert = namen;
    std::sort(sortiert.begin(), sortiert.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The partial list is sorted by name with case ignored, like a full one.
    EXPECT_EQ(namen, sortiert);
    EXPECT_EQ(f_->ueberschrift()->text(), QString::number(z.size()) + u" gefundene Dateien in Testbaum"_s);
    // Esc ends the search but does not close the window.
    EXPECT_TRUE(f_->isVisible());
    // The date and the time are separated by five blanks.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d\\.\\d\\d\\.\\d{4}     \\d\\d:\\d\\d:\\d\\d$"_s)
                    .match(f_->tabelle()->item(0, 2)->text())
                    .hasMatch());
}

TEST_F(ZertifikatSuche, SchliessenWaehrendDerSucheHaeltSieZuerstAn)
{
    int ordnerZahl = 0;
    f_->setzeOrdnerBeobachter([&] {
        if (++ordnerZahl == 2)
            f_->reject();   // the window frame's close
        // The search must stop within one more folder after the close.
        EXPECT_LE(ordnerZahl, 3);
    });
    f_->startenKnopf()->click();
    EXPECT_FALSE(f_->sucht());
    EXPECT_FALSE(f_->isVisible());
    EXPECT_LE(ordnerZahl, 3);
}

TEST_F(ZertifikatSuche, UebernahmeMitFrage)
{
    f_->namensfeld()->setText(u"abc"_s);
    f_->startenKnopf()->click();
    ASSERT_EQ(f_->tabelle()->rowCount(), 1);
    const QString pfad = baum_ + u"/a/ABC_cert.pfx"_s;
    dialoge_.antworte(dialoge::vbNein);
    f_->uebernehmenKnopf()->click();
    EXPECT_EQ(letzterText(), u"Möchten Sie diese Datei als Zertifikat übernehmen:\r\r"_s + pfad);
    EXPECT_EQ(dialoge_.gezeigt().back().stil, dialoge::vbJaNein | dialoge::vbFrage);
    // After No, nothing is returned and the window stays open.
    EXPECT_TRUE(f_->RueckDatei().isEmpty());
    EXPECT_TRUE(f_->isVisible());
    dialoge_.antworte(dialoge::vbJa);
    f_->uebernehmenKnopf()->click();
    // After Yes, the window returns the full path and closes.
    EXPECT_EQ(f_->RueckDatei(), pfad);
    EXPECT_FALSE(f_->isVisible());
}

TEST_F(ZertifikatSuche, AusDemZertifikatfensterGesucht)
{
    mandantOeffnen();
    auto z = zertifikatFenster(true, false);
    bool gesehen = false;
    // The search window opens modally and the click below blocks until it closes. The zero timer
    // runs inside that modal loop; an ASSERT failing there leaves only the lambda, and gesehen
    // then stays false.
    QTimer::singleShot(0, [&] {
        auto* s = qobject_cast<elster::fenster::SucheZertfikat*>(QApplication::activeModalWidget());
        ASSERT_NE(s, nullptr);
        gesehen = true;
        s->setzeLaufwerke({{u"Testbaum"_s, baum_}});
        s->namensfeld()->setText(u"abc"_s);
        s->startenKnopf()->click();
        dialoge_.antworte(dialoge::vbJa);
        s->uebernehmenKnopf()->click();
    });
    z->suchen()->click();
    EXPECT_TRUE(gesehen);
    // The path chosen in the search window goes into the certificate window's path field.
    EXPECT_EQ(z->pfadFeld()->text(), baum_ + u"/a/ABC_cert.pfx"_s);
}

TEST_F(ElsterFenster, VersionsfensterUndDruck)
{
    eric::Puffer p = eric::EricRueckgabepufferErzeugen();
    ASSERT_EQ(eric::EricVersion(p), 0);
    // The library's answer to the version query is read as XML text for the window.
    const QString xml = elster::RueckgabepufferLesen(p, true);
    elster::fenster::mElsterVersion f;
    f.DateinamenzurAnzeige(xml);
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Elster-Versionsinformationen"_s);
    ASSERT_EQ(f.tabelle()->rowCount(), 3);
    EXPECT_EQ(f.tabelle()->item(0, 0)->text(), u"ZQ-Lohn ELSTER (lokal, ohne Übermittlung)"_s);
    EXPECT_EQ(f.tabelle()->item(1, 0)->text(), u"OpenSSL"_s);
    EXPECT_EQ(f.tabelle()->item(2, 0)->text(), u"libxml2"_s);
    EXPECT_EQ(f.tabelle()->item(2, 2)->text(), u"libxml2"_s);
    EXPECT_EQ(f.tabelle()->horizontalHeaderItem(2)->text(), u"Fileversion"_s);

    const QString pdf = ordner() + u"/version.pdf"_s;
    // The callback gets the preview and prints it to a PDF file, and pdftotext reads that file
    // back.
    f.tabelleDrucken([&](frame::TabellenVorschau& v) {
        v.drucker().setOutputFormat(QPrinter::PdfFormat);
        v.drucker().setOutputFileName(pdf);
        v.vorschau()->print();
    });
    QByteArray text;
    ASSERT_EQ(ausfuehren(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &text), 0);
    const QString t = QString::fromUtf8(text);
    EXPECT_TRUE(t.contains(u"Elster-Versionsinformationen"_s)) << text.toStdString();
    EXPECT_TRUE(t.contains(u"OpenSSL"_s)) << text.toStdString();
    EXPECT_TRUE(t.contains(u"Produktversion"_s)) << text.toStdString();

    // Answer order, not sorted; a missing element leaves its cell empty; nothing gives nothing.
    f.DateinamenzurAnzeige(u"<EricVersion><BIBLIOTHEK><Name>Z</Name></BIBLIOTHEK><Bibliothek><Name>A</Name>"
                           "<Produktversion>1</Produktversion></Bibliothek></EricVersion>"_s);
    ASSERT_EQ(f.tabelle()->rowCount(), 2);
    // The upper-case BIBLIOTHEK element also becomes a row.
    EXPECT_EQ(f.tabelle()->item(0, 0)->text(), u"Z"_s);
    EXPECT_EQ(f.tabelle()->item(1, 1)->text(), u"1"_s);
    EXPECT_TRUE(f.tabelle()->item(0, 1)->text().isEmpty());
    f.DateinamenzurAnzeige(QString());
    EXPECT_EQ(f.tabelle()->rowCount(), 0);

    // The factory gives the window filled from the library.
    std::unique_ptr<QWidget> w(frame::fensterErzeugen({u"mElsterVersion"_s, true, false, {}}, nullptr));
    auto* v = qobject_cast<elster::fenster::mElsterVersion*>(w.get());
    ASSERT_NE(v, nullptr);
    // A window made by the factory asks the library itself and shows the same three rows.
    EXPECT_EQ(v->tabelle()->rowCount(), 3);
}

} // namespace
