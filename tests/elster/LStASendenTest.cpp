// The send and protocol runs of the wage tax return on a fixture client with a private certificate:
// the protocol with the next free number and Kennzahl 42 in its text, the send run that ends in the
// outbox, the simulated server's acceptance with the settings written only then, the failed
// public-key step, findings of the check, the proxy values; and the stored settings of the
// hand-over window with their defaults and the tax office kept by its number.
#include "abrechnung/MandantFixture.h"
#include "elster/Elster.h"
#include "elster/LStASenden.h"
#include "elster/LStAUebergabe.h"
#include "plattform/registry/Registry.h"
#include "testhilfe/ElsterSimServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace {

const QString Pin = u"Pin-Geheim-4711"_s;
const QString ErfolgText = u"Die Verarbeitung durch ELSTER wurde ohne Fehler abgeschlossen."_s;

class LStASenden : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        vorherRegistry_ = registry::ordner();
        registry::setzeOrdner(ordner() + u"/config"_s);
        elster::setzeSchluesselQuelle(elster::SchluesselQuelle::Datei);
        elster::SchluesselVergessen();
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), mandant().DatenPfad);
        periode(2021, 1, 2);
    }
    void TearDown() override
    {
        if (handle_)
            eric::EricCloseHandleToCertificate(handle_);
        eric::EricBeende();
        elster::SchluesselVergessen();
        registry::setzeOrdner(vorherRegistry_);
        MandantFixture::TearDown();
    }

    // A run of January 2021 for a Bavarian client with a private certificate; the figures of one
    // wage tax of 2500.75 for three employees.
    elster::LStAVorgang vorgang()
    {
        if (!handle_) {
            const QString pse = mandant().DatenPfad + u"/Mandant001/PSE"_s;
            eric::ZertifikatParameter zp;
            zp.name = u"Muster GmbH"_s;
            EXPECT_EQ(eric::EricCreateKey(Pin, pse, zp), 0);
            std::uint32_t pinInfo = 0;
            EXPECT_EQ(eric::EricGetHandleToCertificate(handle_, pinInfo, pse), 0);
        }
        elster::LStAVorgang v;
        auto& a = v.Angaben;
        a.Jahr = 2021;
        a.Zeitraum = 1;
        a.MandantBundesland = 2;
        a.Name = u"Muster GmbH"_s;
        a.Strasse = u"Weg 1"_s;
        a.PLZ = u"80331"_s;
        a.Ort = u"München"_s;
        a.SteuerNr = u"181/815/08155"_s;
        a.LandNummer = u"91"_s;
        a.BuFaNummer = u"9181"_s;
        std::array<basis::Currency, 36> z{};
        z[18] = z[21] = basis::Currency::ausDouble(2500.75);
        zahlen_ = auswertungen::LStAElsterZahlenFuellen(z, 3, 2021, auswertungen::KennzahlZeilen(2021, 2)).WertArray;
        v.WertArray = &zahlen_;
        v.ZertifikatHandle = handle_;
        v.ZertifikatPIN = Pin;
        v.Titelzeile = elster::LStATitelzeile(1, 2021, false);
        v.Fenstertitel = u"Elster-Datenübergabe"_s;
        v.PdfBasisName = elster::LStAPdfBasisName(1, 2021, elster::LStAZeitraumText(1));
        v.Erstellungsdatum = QDate(2021, 2, 10);
        v.PdfZeigen = [this](const QString& pdf, elster::LStAPdfAnzeige anzeige, bool dialog, int kopien, bool protokoll) {
            gezeigt_.append({pdf, anzeige, dialog, kopien, protokoll});
        };
        return v;
    }

    static QString pdfText(const QString& pdf)
    {
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    struct Anzeige {
        QString pdf;
        elster::LStAPdfAnzeige anzeige;
        bool dialog;
        int kopien;
        bool protokoll;
    };
    QList<Anzeige> gezeigt_;
    auswertungen::LStAWertArray zahlen_;
    std::int32_t handle_ = 0;
    QString vorherRegistry_;
};

TEST_F(LStASenden, ProtokollMitNaechsterFreierNummer)
{
    const QString erste = mandant().DatenPfad + u"/LStA_Mandant_001_2021_Januar_Preview_1.PDF"_s;
    for (int lauf = 1; lauf <= 2; ++lauf) {
        SCOPED_TRACE(lauf);
        elster::LStAVorgang v = vorgang();
        dialoge_.antworte(dialoge::vbOK);
        const elster::LStASendeErgebnis e = elster::LStASenden(mandant(), v, true);
        EXPECT_EQ(e.Code, 0) << e.FehlerText.toStdString();
        EXPECT_EQ(e.Status, u"Protokoll-Funktion beendet ohne Fehler."_s);
        EXPECT_FALSE(e.StatusRot);
        EXPECT_FALSE(e.Gesperrt);
        EXPECT_EQ(QFileInfo(e.PdfDatei).fileName(), u"LStA_Mandant_001_2021_Januar_Preview_%1.PDF"_s.arg(lauf));
        ASSERT_TRUE(QFileInfo::exists(e.PdfDatei));
        const QString text = pdfText(e.PdfDatei);
        EXPECT_TRUE(text.contains(u"Kz42"_s) && text.contains(u"2500.75"_s)) << text.toStdString();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt()[0].text, ErfolgText);
        EXPECT_EQ(dialoge_.gezeigt()[0].titel, u"ZQ-Lohn - Lohnsteuer-Anmeldung Januar 2021"_s);
        dialoge_.leeren();
        // "Intern(LL)": a protocol is always printed with the dialog, once.
        ASSERT_EQ(gezeigt_.size(), 1);
        EXPECT_EQ(gezeigt_[0].pdf, e.PdfDatei);
        EXPECT_TRUE(gezeigt_[0].dialog);
        EXPECT_EQ(gezeigt_[0].kopien, 1);
        EXPECT_TRUE(gezeigt_[0].protokoll);
        gezeigt_.clear();
        // The document carries the sorted figures and no test marker.
        EXPECT_TRUE(e.Dokument.contains(u"<Kz42_lfdJahr>2500.75</Kz42_lfdJahr><Kz42>2500.75</Kz42><Kz48>2500.75</Kz48>"_s));
        EXPECT_FALSE(e.Dokument.contains(u"Testmerker"_s));
    }
    EXPECT_TRUE(QFileInfo::exists(erste));
    // A protocol run that ERiC accepted records the tax number and office.
    EXPECT_EQ(mandant().EinstellungLesen(u"DLS_AG_ST_Nr"_s), u"9181081508155"_s);
    EXPECT_EQ(mandant().EinstellungLesen(u"DLS_BUFA_Nr_BFA"_s), u"9181"_s);
}

// With the stand-in the document lands in the outbox; the run is reported as not transmitted (a
// plain message naming the file, no processing error), the window stays usable and the settings
// keep their earlier values.
TEST_F(LStASenden, SendelaufEndetImAusgang)
{
    mandant().EinstellungSchreiben(u"DLS_AG_ST_Nr"_s, u"vorher"_s);
    mandant().EinstellungSchreiben(u"DLS_BUFA_Nr_BFA"_s, u"0000"_s);
    elster::LStAVorgang v = vorgang();
    dialoge_.antworte(dialoge::vbOK);
    const elster::LStASendeErgebnis e = elster::LStASenden(mandant(), v, false);
    EXPECT_EQ(e.Code, eric::NichtUebermittelt);
    EXPECT_EQ(e.AusgangsDatei, eric::LetzteAusgangsDatei());
    EXPECT_TRUE(QFileInfo(e.AusgangsDatei).fileName().startsWith(u"LStA_2021_"_s)) << e.AusgangsDatei.toStdString();
    const QString nicht = u"Die Lohnsteuer-Anmeldung wurde nicht übermittelt: Das Dokument liegt im lokalen Ausgang.\r\n"_s + e.AusgangsDatei;
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, nicht);
    EXPECT_EQ(e.Status, nicht);
    EXPECT_FALSE(e.StatusRot);
    EXPECT_FALSE(e.Gesperrt);
    EXPECT_TRUE(gezeigt_.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(eric::LetzteAusgangsDatei()));
    EXPECT_EQ(QFileInfo(e.PdfDatei).fileName(), u"LStA_Mandant_001_2021_Januar_1.PDF"_s);
    EXPECT_EQ(mandant().EinstellungLesen(u"DLS_AG_ST_Nr"_s), u"vorher"_s);
    EXPECT_EQ(mandant().EinstellungLesen(u"DLS_BUFA_Nr_BFA"_s), u"0000"_s);
}

TEST_F(LStASenden, ServerNimmtAnUndFensterWirdGesperrt)
{
    testhilfe::ElsterSimServer server;
    elster::LStAVorgang v = vorgang();
    v.Testmodus = true;
    v.Anzeige = elster::LStAPdfAnzeige::Extern;
    v.Kopien = 3;
    v.MeldungenAusblenden = true;
    elster::LStASendeErgebnis e = elster::LStASenden(mandant(), v, false);
    EXPECT_EQ(e.Code, 0) << e.FehlerText.toStdString();
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_TRUE(e.Gesperrt);
    EXPECT_FALSE(e.StatusRot);
    EXPECT_EQ(e.Status, u"Vorgang wurde gesendet und als PDF-Datei ausgegeben.\r\nPDF-Datei: "_s + e.PdfDatei);
    ASSERT_EQ(gezeigt_.size(), 1);
    EXPECT_EQ(gezeigt_[0].anzeige, elster::LStAPdfAnzeige::Extern);
    EXPECT_EQ(gezeigt_[0].kopien, 3);
    EXPECT_FALSE(gezeigt_[0].protokoll);
    ASSERT_EQ(server.eingaenge.size(), 1);
    EXPECT_TRUE(server.eingaenge[0].dokument.contains("<Testmerker>955267181</Testmerker>"));
    EXPECT_EQ(server.eingaenge[0].datenartVersion, u"LStA_2021"_s);
    EXPECT_EQ(mandant().EinstellungLesen(u"DLS_AG_ST_Nr"_s), u"9181081508155"_s);

    // Back to real processing: the next run carries no marker; a second send keeps the first protocol.
    v.Testmodus = false;
    e = elster::LStASenden(mandant(), v, false);
    ASSERT_EQ(server.eingaenge.size(), 2);
    EXPECT_FALSE(server.eingaenge[1].dokument.contains("Testmerker"));
    EXPECT_EQ(QFileInfo(e.PdfDatei).fileName(), u"LStA_Mandant_001_2021_Januar_2.PDF"_s);
}

// Without a public key no transfer header is made: both messages, nothing printed, nothing recorded.
TEST_F(LStASenden, OhneOeffentlichenSchluesselEndetDerLauf)
{
    elster::LStAVorgang v = vorgang();
    v.ZertifikatHandle = 0;
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    const elster::LStASendeErgebnis e = elster::LStASenden(mandant(), v, true);
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Fehler bei der Umsetzung der Authentifizierung!\rNr: "_s));
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(u"Die Authentifizierung konnte nicht umgesetzt werden."_s));
    EXPECT_EQ(dialoge_.gezeigt()[1].titel, u"Elster-Datenübergabe"_s);
    EXPECT_TRUE(e.AbgebrochenVorTransferheader);
    EXPECT_TRUE(e.Dokument.isEmpty());
    EXPECT_EQ(e.Status, u"Protokoll-Funktion beendet mit Fehler: Fehler bei der Authentifizierung"_s);
    EXPECT_TRUE(e.StatusRot);
    EXPECT_FALSE(QFileInfo::exists(mandant().DatenPfad + u"/LStA_Mandant_001_2021_Januar_Preview_1.PDF"_s));
    EXPECT_EQ(mandant().EinstellungLesen(u"DLS_AG_ST_Nr"_s), QString());
}

// Findings of the check come one per line under the heading; data the check refuses start no run.
TEST_F(LStASenden, BefundeUndUngueltigeAngaben)
{
    QDir().mkpath(mandant().DatenPfad + u"/ElsterSchemas"_s);
    QFile xsd(mandant().DatenPfad + u"/ElsterSchemas/LStA_2021.xsd"_s);
    ASSERT_TRUE(xsd.open(QIODevice::WriteOnly));
    xsd.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Anders\"/></xs:schema>");
    xsd.close();
    elster::LStAVorgang v = vorgang();
    dialoge_.antworte(dialoge::vbOK);
    elster::LStASendeErgebnis e = elster::LStASenden(mandant(), v, false);
    EXPECT_EQ(e.Code, eric::Plausibilitaetsfehler);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Es wurden Plausibilitätsfehler festgestellt:\r\r"_s + e.FehlerText);
    EXPECT_TRUE(e.FehlerText.contains(u"Das Wurzelelement passt nicht zur Datenart."_s)) << e.FehlerText.toStdString();
    EXPECT_TRUE(e.Status.startsWith(u"Bearbeitungsfehler sind aufgetreten! "_s));
    dialoge_.leeren();

    v.Angaben.SteuerNr = u"12"_s;
    e = elster::LStASenden(mandant(), v, true);
    EXPECT_NE(e.Code, 0);
    EXPECT_TRUE(e.StatusRot);
    EXPECT_EQ(e.FehlerText, u"Fehler bei der automatischen Umsetzung der Steuer-Nr!\rUngültige Steuernummer"_s);
    EXPECT_TRUE(e.Dokument.isEmpty());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(LStASenden, ProxyNurMitServer)
{
    elster::LStAVorgang v = vorgang();
    v.MeldungenAusblenden = true;
    elster::LStASenden(mandant(), v, true);
    EXPECT_EQ(eric::EricEinstellung(u"http.proxy_host"_s), QString());
    v.ProxyServer = u"proxy.local"_s;
    v.ProxyPort = u"3128"_s;
    elster::LStASenden(mandant(), v, true);
    EXPECT_EQ(eric::EricEinstellung(u"http.proxy_host"_s), u"proxy.local"_s);
    EXPECT_EQ(eric::EricEinstellung(u"http.proxy_port"_s), u"3128"_s);
    EXPECT_EQ(eric::EricEinstellung(u"http.proxy_username"_s), QString());
}

// The command-line tool's hand-over with the client's stored settings ends, with the stand-in, in
// the outbox and a non-zero exit.
TEST_F(LStASenden, WerkzeugUebergibtMitGespeichertenEinstellungen)
{
    registry::setzeOrdner(ordner() + u"/xdg/ZQLohn"_s);
    elster::SchluesselVergessen();
    elster::LStAVorgang v = vorgang();   // creates the private certificate
    db().Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Muster GmbH', [Adresse 2] = 'Weg 1', [Adresse 3] = '80331 München', "
                 "[Steuer-Nr] = '181/815/08155', Bundesland = 2"_s,
                 {}, dao::dbFailOnError);
    mandant().EinstellungSchreiben(u"ElsterBundesland"_s, u"91"_s);
    mandant().EinstellungSchreiben(u"ElsterFinanzamt"_s, u"9181"_s);
    mandant().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, mandant().DatenPfad + u"/Mandant001/PSE"_s);
    ASSERT_TRUE(elster::ElsterPinSchreiben(mandant(), u"ElsterLStBeschPIN"_s, Pin));
    einfuegen("Personal", {{"Nr", 1}, {"Suchname", u"A"_s}});
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2021}, {"Abrechnungsmonat", 1},
                              {"Lohnsteuer", abrechnungtest::geld(2500.75)}});
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CONFIG_HOME"_s, ordner() + u"/xdg"_s);
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + u"/lohnsteueranmeldung"_s,
            {mandant().DatenPfad, u"1"_s, u"2021"_s, u"01"_s, u"--elster"_s});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString text = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Die Lohnsteuer-Anmeldung wurde nicht übermittelt: Das Dokument liegt im lokalen Ausgang."_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"Ausgang: "_s + mandant().DatenPfad + u"/ElsterAusgang/LStA_2021_"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(Pin));
    EXPECT_EQ(mandant().EinstellungLesen(u"DLS_AG_ST_Nr"_s), QString());
    (void)v;
}

// The window's settings: defaults from the client row, the tax office by its number (also after
// the office list changed its order), and values of an older version read as list indexes.
TEST_F(LStASenden, EinstellungenUndFinanzamtNachNummer)
{
    db().Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Muster GmbH', [Adresse 2] = 'Weg 1', [Adresse 3] = '80331 München', "
                 "[Steuer-Nr] = '181/815/08155'"_s,
                 {}, dao::dbFailOnError);
    mandant().GlobaleRecordsets(data::Mandant::TabMandanten)->Requery();
    const auto laender = elster::FinanzamtLaenderHolen();
    auto e = elster::ElsterAngabenLesen(mandant(), laender);
    EXPECT_EQ(e.Name, u"Muster GmbH"_s);
    EXPECT_EQ(e.PLZ, u"80331"_s);
    EXPECT_EQ(e.Ort, u" München"_s);
    EXPECT_EQ(e.SteuerNr, u"181/815/08155"_s);
    EXPECT_TRUE(e.LandNummer.isEmpty());
    EXPECT_FALSE(e.Kopien.has_value());

    e.LandNummer = u"91"_s;
    e.BuFaNummer = u"9105"_s;
    e.Kopien = 2;
    e.Druckdialog = true;
    e.BeraterName = u"Berater"_s;
    elster::ElsterAngabenSchreiben(mandant(), e, true);
    EXPECT_EQ(mandant().EinstellungLesen(u"ElsterBundesland"_s), u"91"_s);
    EXPECT_EQ(mandant().EinstellungLesen(u"ElsterFinanzamt"_s), u"9105"_s);
    // Reopened with the Land list in another order: still Bayern's office 9105.
    QList<elster::FinanzamtEintrag> andere = laender;
    std::reverse(andere.begin(), andere.end());
    const auto wieder = elster::ElsterAngabenLesen(mandant(), andere);
    EXPECT_EQ(wieder.LandNummer, u"91"_s);
    EXPECT_EQ(wieder.BuFaNummer, u"9105"_s);
    EXPECT_EQ(wieder.Kopien, 2);
    EXPECT_EQ(wieder.Druckdialog, true);
    EXPECT_EQ(wieder.BeraterName, u"Berater"_s);

    // Without a Land list nothing of the recipient is written.
    e.LandNummer = u"28"_s;
    e.BuFaNummer = u"2801"_s;
    elster::ElsterAngabenSchreiben(mandant(), e, false);
    EXPECT_EQ(mandant().EinstellungLesen(u"ElsterBundesland"_s), u"91"_s);

    // An older version stored list indexes: Land index 1 and its office index 5.
    mandant().EinstellungSchreiben(u"ElsterBundesland"_s, u"1"_s);
    mandant().EinstellungSchreiben(u"ElsterFinanzamt"_s, u"5"_s);
    const auto alt = elster::ElsterAngabenLesen(mandant(), laender);
    ASSERT_GE(laender.size(), 2);
    EXPECT_EQ(alt.LandNummer, laender[1].Nummer);
    EXPECT_EQ(alt.BuFaNummer, elster::FinanzaemterHolen(laender[1].Nummer)[5].Nummer);
    // An index beyond the list selects nothing.
    mandant().EinstellungSchreiben(u"ElsterBundesland"_s, u"77"_s);
    EXPECT_TRUE(elster::ElsterAngabenLesen(mandant(), laender).LandNummer.isEmpty());
}

} // namespace
