// A wage tax return document through the stand-in: transfer header, check, print copy, outbox;
// the simulated server behind the same seam; answers and their errors.
#include "elster/Elster.h"
#include "plattform/registry/Registry.h"
#include "testhilfe/ElsterSimServer.h"
#include "testhilfe/TestUmgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Umlauts, an ampersand and angle brackets force escaping in the header, the document, the outbox
// file and the print copy, and each of these must give the name back unchanged.
const QString Absender = u"Größe & Söhne <é>"_s;
// Marker strings: after the send run every file under the test folder is searched for them.
const QString Pin = u"Pin-Geheim-4711"_s;
const QString ProxyPasswort = u"Proxy-Geheim-0815"_s;

// The data part of a wage tax return of 2022 as the hand-over window builds it.
QString lstaDatenteil(const QString& name, const QString& kz42 = u"2500.75"_s)
{
    // The escaped name goes into the Name element; the cleaned and escaped one-line address goes
    // into the header's DatenLieferant.
    const QString n = elster::XmlMaskieren(name);
    const QString einzeilig = elster::XmlMaskieren(elster::TextBereinigen(name + u", Weg 1, 12345 Ort"_s));
    // kz42 is written into both amount fields, so a test can pass a malformed value; a comma
    // decimal is rejected at Kz42_lfdJahr. The namespace and version come from the year 2022,
    // which must match the data type LStA_2022.
    return u"<DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>1</NutzdatenTicket>"
           "<Empfaenger id=\"F\">9181</Empfaenger><Hersteller><ProduktName>ZQ-Lohn</ProduktName><ProduktVersion>27.0.3</ProduktVersion>"
           "</Hersteller><DatenLieferant>"_s
        + einzeilig + u"</DatenLieferant></NutzdatenHeader><Nutzdaten><Anmeldungssteuern xmlns=\""_s + eric::LStANamensraum(2022)
        + u"\" version=\"2022\"><Erstellungsdatum>20221231</Erstellungsdatum><DatenLieferant><Name>"_s + n
        + u"</Name><Strasse>Weg 1</Strasse><PLZ>12345</PLZ><Ort>Ort</Ort></DatenLieferant><Steuerfall><Lohnsteueranmeldung>"
          "<Jahr>2022</Jahr><Zeitraum>01</Zeitraum><Steuernummer>9181081508155</Steuernummer><Kz09>46213*****</Kz09>"
          "<Kz42_lfdJahr>"_s
        + kz42 + u"</Kz42_lfdJahr><Kz42>"_s + kz42
        + u"</Kz42><Kz86>3</Kz86></Lohnsteueranmeldung></Steuerfall></Anmeldungssteuern></Nutzdaten></Nutzdatenblock></DatenTeil>"_s;
}

// Each test runs in its own data folder with the registry redirected under the test folder, keys
// read from a file and no cached key. TearDown shuts the library down before restoring the
// registry folder.
class ElsterVorgang : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        daten_ = ordner() + u"/daten"_s;
        QDir().mkpath(daten_);
        vorherRegistry_ = registry::ordner();
        registry::setzeOrdner(ordner() + u"/config"_s);
        elster::setzeSchluesselQuelle(elster::SchluesselQuelle::Datei);
        // Drops any key cached by an earlier test before the library starts on the new data
        // folder.
        elster::SchluesselVergessen();
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), daten_);
    }
    void TearDown() override
    {
        // Shuts down in reverse order of SetUp, so the library is closed before the registry
        // folder goes back.
        eric::EricBeende();
        elster::SchluesselVergessen();
        registry::setzeOrdner(vorherRegistry_);
        TestMitDialogen::TearDown();
    }

    // The document with transfer header, as EricCreateTH gives it.
    QString mitKopf(const QString& datenteil, const QString& testmerker = QString())
    {
        // Wraps the data part in a transfer header made by the header call. On failure the buffer
        // is read with false to show the error; the result is read with true, the form used
        // wherever a buffer is not freed separately.
        eric::Puffer p = eric::EricRueckgabepufferErzeugen();
        const std::int32_t r = elster::EricTransferheaderErzeugen(
            datenteil, u"ElsterAnmeldung"_s, u"LStA"_s, u"send-Auth"_s, testmerker, eric::HerstellerID,
            elster::XmlMaskieren(elster::TextBereinigen(Absender + u", Weg 1"_s)), u"27.0"_s, u"c2NobHVlc3NlbA=="_s, p);
        EXPECT_EQ(r, 0) << elster::RueckgabepufferLesen(p, false).toStdString();
        return elster::RueckgabepufferLesen(p, true);
    }

    QString daten_;
    QString vorherRegistry_;
};

// Binds to loopback port 0 so the system picks a free port, then reads the chosen port back with
// getsockname. Returns -1 if the socket cannot be created, bound or set to listen.
int lauschen(quint16& port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0)
        return -1;
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
    port = ntohs(a.sin_port);
    return s;
}

// Merges stderr into stdout so tool errors appear in the output, and waits at most 60 seconds. rc
// is -1 when the process did not exit normally.
QString programmAusgabe(const QString& programm, const QStringList& argumente, int* rc = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    p.waitForFinished(60000);
    if (rc)
        *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// A send run: checked, printed as the local copy, put into the outbox, and reported as not sent;
// the proxy set for the session is never contacted, and no file holds the PIN or the password.
TEST_F(ElsterVorgang, SendenLegtImAusgangAbUndUebermitteltNichts)
{
    // The listener acts as the proxy: it is stored, read back and set as the library's proxy
    // settings. If the send run ever contacted it, poll would report the pending connection at the
    // end.
    quint16 port = 0;
    const int lauscher = lauschen(port);
    ASSERT_GE(lauscher, 0);
    ASSERT_TRUE(elster::ElsterProxySpeichern(u"127.0.0.1"_s, QString::number(port), u"nutzer"_s, ProxyPasswort));
    QString server, portText, user, pwd;
    elster::ElsterProxyLesen(server, portText, user, pwd);
    for (const auto& [name, wert] : {std::pair{u"http.proxy_host"_s, server}, {u"http.proxy_port"_s, portText},
                                     {u"http.proxy_username"_s, user}, {u"http.proxy_password"_s, pwd}})
        ASSERT_EQ(eric::EricEinstellungSetzen(name, wert), 0);

    // A key pair protected by the PIN is created in the client's PSE folder, and its handle is
    // needed to fetch the public key for the crypto parameters.
    const QString pse = daten_ + u"/Mandant001/PSE"_s;
    eric::ZertifikatParameter zp;
    zp.name = Absender;
    ASSERT_EQ(eric::EricCreateKey(Pin, pse, zp), 0);
    std::int32_t handle = 0;
    std::uint32_t pinInfo = 0;
    ASSERT_EQ(eric::EricGetHandleToCertificate(handle, pinInfo, pse), 0);
    eric::KryptoParameter krypto;
    QString schluessel;
    ASSERT_TRUE(elster::OeffentlichenSchluesselHolen(krypto, handle, Pin, schluessel));
    EXPECT_GT(schluessel.size(), 100);

    const QString dokument = mitKopf(lstaDatenteil(Absender));
    eric::DruckParameter druck;
    druck.pdfDatei = daten_ + u"/LStA_Mandant_001_2022_Januar_1.PDF"_s;
    druck.fusszeile = u"Übermittelt mit ZQ-Lohn 27"_s;
    std::int32_t transfer = 0;
    eric::Puffer rueck = eric::EricRueckgabepufferErzeugen();
    eric::Puffer antwort = eric::EricRueckgabepufferErzeugen();
    // The run checks and prints the document, but never transmits it: it returns
    // NichtUebermittelt, puts a hint into rueck and leaves the answer buffer empty.
    const std::int32_t r = elster::EricVorgangBearbeiten(dokument, u"LStA_2022"_s, 38, druck, krypto, transfer, rueck, antwort);
    EXPECT_EQ(r, eric::NichtUebermittelt);
    EXPECT_EQ(elster::EricFehlerText(r), u"nicht übermittelt – im lokalen Ausgang abgelegt"_s);
    QString hinweis = elster::RueckgabepufferLesen(rueck, true);
    // Reduces the buffer in place to the content of its Text elements, the only form in which the
    // hint prefix can be compared.
    elster::TextElementeAuslesen(hinweis);
    EXPECT_TRUE(hinweis.startsWith(u"nicht übermittelt – im lokalen Ausgang abgelegt: "_s)) << hinweis.toStdString();
    EXPECT_EQ(elster::RueckgabepufferLesen(antwort, true), QString());

    // The outbox document: owner-only, valid against the shipped schema, the sender unchanged.
    const QString ausgang = eric::LetzteAusgangsDatei();
    ASSERT_FALSE(ausgang.isEmpty());
    EXPECT_TRUE(ausgang.startsWith(daten_ + u"/ElsterAusgang/LStA_2022_"_s));
    // Masking the permissions with 0x0077 keeps the Qt group and other bits, so 0 means only the
    // owner may access the file or the folder.
    EXPECT_EQ(QFileInfo(ausgang).permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(daten_ + u"/ElsterAusgang"_s).permissions() & 0x0077, 0);
    const QString xsd = QCoreApplication::applicationDirPath() + u"/elster/LStA_2022.xsd"_s;
    int rc = -1;
    // xmllint exits with 0 only when the outbox file validates against the shipped 2022 schema.
    const QString xmllint = programmAusgabe(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, xsd, ausgang}, &rc);
    EXPECT_EQ(rc, 0) << xmllint.toStdString();
    // string() of the node set yields the text of the first Name element, which must equal the raw
    // sender after unescaping.
    const QString name = programmAusgabe(u"xmllint"_s, {u"--xpath"_s, u"string(//*[local-name()='Name'])"_s, ausgang});
    EXPECT_EQ(name.trimmed(), Absender);

    // A second send never replaces the first.
    eric::Puffer r2 = eric::EricRueckgabepufferErzeugen(), a2 = eric::EricRueckgabepufferErzeugen();
    // A second send gets a new outbox file while the first one stays in place.
    EXPECT_EQ(elster::EricVorgangBearbeiten(dokument, u"LStA_2022"_s, 6, druck, krypto, transfer, r2, a2), eric::NichtUebermittelt);
    EXPECT_NE(eric::LetzteAusgangsDatei(), ausgang);
    EXPECT_TRUE(QFileInfo::exists(ausgang));
    eric::EricRueckgabepufferFreigeben(r2);
    eric::EricRueckgabepufferFreigeben(a2);

    // The print copy says it was made locally, and carries the sender unchanged.
    ASSERT_TRUE(QFileInfo::exists(druck.pdfDatei));
    EXPECT_EQ(QFileInfo(druck.pdfDatei).permissions() & 0x0077, 0);
    // pdftotext writes the layout text to stdout ("-"), so the print copy's text can be searched
    // here.
    const QString text = programmAusgabe(u"pdftotext"_s, {u"-layout"_s, druck.pdfDatei, u"-"_s});
    EXPECT_TRUE(text.contains(u"Lokal erstellt – nicht übermittelt"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(Absender)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"2500.75"_s));
    // The footer passed in druck.fusszeile must not appear; the copy carries the local marker
    // instead.
    EXPECT_FALSE(text.contains(u"Übermittelt mit"_s));

    // No connection reached the proxy.
    pollfd pf{lauscher, POLLIN, 0};
    // A 200 ms poll that returns 0 means no connection is waiting on the listener.
    EXPECT_EQ(::poll(&pf, 1, 200), 0);
    ::close(lauscher);

    // Nothing under the test folder holds the PIN or the proxy password.
    elster::LogSchreiben(u"Versand mit PIN "_s + Pin, daten_ + u"/elster.log"_s, true);
    QDirIterator it(ordner(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int dateien = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray inhalt = f.readAll();
        EXPECT_FALSE(inhalt.contains(Pin.toUtf8())) << f.fileName().toStdString();
        EXPECT_FALSE(inhalt.contains(ProxyPasswort.toUtf8())) << f.fileName().toStdString();
        ++dateien;
    }
    // At least six files must be scanned, so that the scan cannot pass just because it found no
    // files.
    EXPECT_GE(dateien, 6);
    EXPECT_EQ(eric::EricCloseHandleToCertificate(handle), 0);
    // The whole send run showed no dialog.
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(ElsterVorgang, PruefungMeldetBefundeJeText)
{
    struct Fall {
        QString dokument;
        QString datenart;
        std::int32_t code;
        QString befund;   // part of the first <Text>
    } const faelle[] = {
        {mitKopf(lstaDatenteil(u"Muster"_s)), u"LStA_2022"_s, 0, QString()},
        {mitKopf(lstaDatenteil(u"Muster"_s, u"2500,75"_s)), u"LStA_2022"_s, eric::Plausibilitaetsfehler, u"Kz42_lfdJahr"_s},
        {mitKopf(lstaDatenteil(u"Muster"_s)), u"LStA_2020"_s, eric::Plausibilitaetsfehler, u"Anmeldungssteuern"_s},
        {mitKopf(lstaDatenteil(u"Muster"_s)), u"Unbekannt_1"_s, eric::UnbekannteDatenart, u"Die Datenart ist unbekannt."_s},
        {u"<Elster>\n<offen>\n</Elster>"_s, u"LStA_2022"_s, eric::KeinXml, u"Zeile 3"_s},
        {u"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>"_s, u"LStA_2022"_s,
         eric::KeinXml, u"Zeile 1: Eine DTD (DOCTYPE) ist im Dokument nicht erlaubt."_s},
        // The refusals in German, at their line or without one, with the texts' entities decoded.
        {u"<?xml version=\"1.0\"?>\n\n<!DOCTYPE a SYSTEM \"a.dtd\">\n<a/>"_s, u"LStA_2022"_s, eric::KeinXml,
         u"Zeile 3: Eine DTD (DOCTYPE) ist im Dokument nicht erlaubt."_s},
        {u"<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<a b=\"&x;\"/>"_s, u"LStA_2022"_s, eric::KeinXml,
         u"Zeile 2: Ein Attribut verweist auf die externe Entität 'x'; externe Entitäten sind nicht erlaubt."_s},
        {u"<a>&y;</a>"_s, u"LStA_2022"_s, eric::KeinXml, u"Zeile 1: Die Entität 'y' ist nicht definiert."_s},
        {u"<a>A & B</a>"_s, u"LStA_2022"_s, eric::KeinXml, u"Ein '&' steht ohne gültige Entität"_s},
        {mitKopf(lstaDatenteil(u"Muster"_s).replace(u"9181081508155"_s, u"1412345678"_s)), u"LStA_2022"_s,
         eric::Plausibilitaetsfehler, u"Steuernummer': Der Wert '1412345678' hat nicht das verlangte Format."_s},
    };
    // Words of libxml2's English messages and raw entities that must not reach the user.
    const QStringList fremd = {u"&apos;"_s, u"&quot;"_s, u"&lt;"_s, u"&gt;"_s, u"Zeile -1"_s, u"Zeile 0"_s, u"expected"_s,
                               u"entity"_s, u"references"_s, u"not defined"_s, u"is not"_s, u"Premature"_s, u"mismatch"_s,
                               u"facet"_s};
    // Each case gets its own buffers. Only failing cases are checked: their text must hold at
    // least one Text element, contain the expected finding and contain none of the foreign words.
    for (const Fall& f : faelle) {
        eric::Puffer rueck = eric::EricRueckgabepufferErzeugen(), antwort = eric::EricRueckgabepufferErzeugen();
        std::int32_t transfer = 0;
        // Check runs pass empty print and crypto parameters.
        const std::int32_t r = elster::EricVorgangBearbeiten(f.dokument, f.datenart, 2, {}, {}, transfer, rueck, antwort);
        EXPECT_EQ(r, f.code) << f.datenart.toStdString();
        QString text = elster::RueckgabepufferLesen(rueck, true);
        eric::EricRueckgabepufferFreigeben(antwort);
        if (f.code != 0) {
            EXPECT_GE(text.count(u"<Text>"_s), 1);
            elster::TextElementeAuslesen(text);
            EXPECT_TRUE(text.contains(f.befund)) << text.toStdString();
            for (const QString& w : fremd)
                EXPECT_FALSE(text.contains(w)) << w.toStdString() << ": " << text.toStdString();
        }
    }
    // A check alone writes nothing into the outbox.
    EXPECT_FALSE(QFileInfo::exists(daten_ + u"/ElsterAusgang"_s));

    // An official schema in the data folder takes the place of ours.
    QDir().mkpath(daten_ + u"/ElsterSchemas"_s);
    // This schema allows only an Anders root, so the otherwise valid first document must fail once
    // it is used in place of the shipped one.
    QFile xsd(daten_ + u"/ElsterSchemas/LStA_2022.xsd"_s);
    ASSERT_TRUE(xsd.open(QIODevice::WriteOnly));
    xsd.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Anders\"/></xs:schema>");
    xsd.close();
    eric::Puffer rueck = eric::EricRueckgabepufferErzeugen(), antwort = eric::EricRueckgabepufferErzeugen();
    std::int32_t transfer = 0;
    EXPECT_EQ(elster::EricVorgangBearbeiten(faelle[0].dokument, u"LStA_2022"_s, 2, {}, {}, transfer, rueck, antwort),
              eric::Plausibilitaetsfehler);
    QString text = elster::RueckgabepufferLesen(rueck, true);
    eric::EricRueckgabepufferFreigeben(antwort);
    EXPECT_TRUE(text.contains(u"Das Wurzelelement passt nicht zur Datenart."_s)) << text.toStdString();
}

TEST_F(ElsterVorgang, SimulierterServerUndAntwortfehler)
{
    testhilfe::ElsterSimServer server;
    // The test marker set in the header sends the document to the simulated server, which must
    // find the marker in what it receives.
    const QString dokument = mitKopf(lstaDatenteil(u"Muster"_s), u"955267181"_s);
    eric::Puffer rueck = eric::EricRueckgabepufferErzeugen(), antwort = eric::EricRueckgabepufferErzeugen();
    std::int32_t transfer = 0;
    EXPECT_EQ(elster::EricVorgangBearbeiten(dokument, u"LStA_2022"_s, 6, {}, {}, transfer, rueck, antwort), 0);
    const QString a = elster::RueckgabepufferLesen(antwort, false);
    EXPECT_TRUE(a.contains(u"<TransferTicket>SIM-000001</TransferTicket>"_s));
    ASSERT_EQ(server.eingaenge.size(), 1);
    EXPECT_TRUE(server.eingaenge[0].dokument.contains("<Testmerker>955267181</Testmerker>"));
    // A successful send leaves no outbox file in this test's data folder.
    EXPECT_TRUE(eric::LetzteAusgangsDatei().isEmpty() || !eric::LetzteAusgangsDatei().contains(daten_));

    std::int32_t code = -1;
    QString meldung = u"vorher"_s;
    // With an answer that carries no errors, the code becomes 0 and the message keeps its previous
    // value.
    elster::FehlermeldungenAusAntwort(code, a, meldung);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(meldung, u"vorher"_s);

    // Errors of the data block only: code 0, message unchanged.
    server.ndhCode = 610301200;
    server.ndhText = u"Block fehlerhaft"_s;
    eric::Puffer r2 = eric::EricRueckgabepufferErzeugen(), a2 = eric::EricRueckgabepufferErzeugen();
    elster::EricVorgangBearbeiten(dokument, u"LStA_2022"_s, 6, {}, {}, transfer, r2, a2);
    elster::FehlermeldungenAusAntwort(code, elster::RueckgabepufferLesen(a2, true), meldung);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(meldung, u"vorher"_s);

    // Header and block errors: the header's code, its text and the block text, umlauts once.
    server.thCode = 610101210;
    server.thText = u"Prüfung fehlgeschlagen"_s;
    eric::Puffer r3 = eric::EricRueckgabepufferErzeugen(), a3 = eric::EricRueckgabepufferErzeugen();
    EXPECT_EQ(elster::EricVorgangBearbeiten(dokument, u"LStA_2022"_s, 6, {}, {}, transfer, r3, a3), eric::TransferheaderFehler);
    elster::FehlermeldungenAusAntwort(code, elster::RueckgabepufferLesen(a3, true), meldung);
    EXPECT_EQ(code, 610101210);
    EXPECT_EQ(meldung, u"Prüfung fehlgeschlagen\r610301200: Block fehlerhaft"_s);
    // Frees the buffers still held; a2 and a3 were read with true above.
    for (eric::Puffer p : {rueck, antwort, r2, r3})
        eric::EricRueckgabepufferFreigeben(p);
}

TEST_F(ElsterVorgang, OeffentlicherSchluesselFehlt)
{
    eric::KryptoParameter krypto;
    QString schluessel = u"alt"_s;
    QString fehler;
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(elster::OeffentlichenSchluesselHolen(krypto, 4711, u"1234"_s, schluessel, u"Elster-Datenübergabe"_s, &fehler));
    // On failure the old key text is cleared and the crypto parameters still record version 2 and
    // the handle that was passed.
    EXPECT_EQ(schluessel, QString());
    EXPECT_EQ(fehler, u"Fehler bei der Authentifizierung"_s);
    EXPECT_EQ(krypto.version, 2u);
    EXPECT_EQ(krypto.zertifikatHandle, 4711);
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Fehler bei der Umsetzung der Authentifizierung!\rNr: 619000007\rBeschreibung: Das Zertifikat ist nicht geöffnet."_s);
    // The second dialog carries the title passed in and the exclamation style.
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(u"Die Authentifizierung konnte nicht umgesetzt werden.\rBitte die Installation prüfen"_s));
    EXPECT_EQ(dialoge_.gezeigt()[1].titel, u"Elster-Datenübergabe"_s);
    EXPECT_EQ(dialoge_.gezeigt()[1].stil, dialoge::vbAusruf);
}

} // namespace
