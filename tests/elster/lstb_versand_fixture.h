#pragma once
// The client of the certificate tests: a fixture client with three employees, the ELSTER stand-in
// started on its data folder, the window state of the certificate commands, the opener of files and
// pages recorded, and helpers for the rows of LStBescheinigung.
#include "abrechnung/MandantFixture.h"
#include "elster/Elster.h"
#include "elster/LStB.h"
#include "elster/LStBBrief.h"
#include "elster/LStBProtokoll.h"
#include "elster/LStBStorno.h"
#include "elster/LStBVersand.h"
#include "testhilfe/ElsterSimServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <set>

namespace lstbtest {

using namespace Qt::StringLiterals;

inline QString programmAusgabe(const QString& programm, const QStringList& argumente, int* rc = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    p.waitForFinished(60000);
    if (rc)
        *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// The result of an XPath expression over a file (xmllint's final line break removed).
inline QString xpath(const QString& ausdruck, const QString& datei)
{
    QString s = programmAusgabe(u"xmllint"_s, {u"--xpath"_s, ausdruck, datei});
    if (s.endsWith(u'\n'))
        s.chop(1);
    return s;
}

// The employer of the test certificates: umlauts and the characters XML escapes in its name.
inline elster::LStBArbeitgeber arbeitgeber()
{
    elster::LStBArbeitgeber ag;
    ag.Name = u"Größe & Söhne <GmbH>"_s;
    ag.Strasse = u"Industriestraße"_s;
    ag.HausNr = u"7"_s;
    ag.PLZ = u"80331"_s;
    ag.Ort = u"München"_s;
    ag.FANr = u"9181"_s;
    ag.FAName = u"München Abt. I"_s;
    ag.SteuerNr = u"181/815/08155"_s;
    return ag;
}

// The two parts of a certificate as the check hands them over (the structure of LStBXmlErzeugen).
inline QString meldung1(int nr, const QString& idNr = u"86095742719"_s, const QString& eTin = QString())
{
    QString m = u"<Lohnsteuerbescheinigung version=\"1\"><Allgemein><KmId>K%1-2024</KmId>"_s.arg(nr);
    if (!eTin.isEmpty())
        m += u"<ETIN>"_s + eTin + u"</ETIN>"_s;
    if (!idNr.isEmpty())
        m += u"<IdNr>"_s + idNr + u"</IdNr>"_s;
    return m + u"<Ordnungsmerkmal>%1</Ordnungsmerkmal><Name>Müller &amp; Sohn</Name></Allgemein><Besteuerungsmerkmale/>"_s.arg(nr);
}
inline QString meldung2(bool kirche = true)
{
    QString m = u"<Besteuerungsgrundlagen><AnzahlU>1</AnzahlU><BruttoArbLohn lStTab=\"A\">30000.00</BruttoArbLohn>"
                "<LSteuer>3000.00</LSteuer><Soli>0.00</Soli>"_s;
    if (kirche)
        m += u"<ArbnKiSteuer>270.00</ArbnKiSteuer>"_s;
    return m + u"<Arbeitgeber><ArbGName>Größe &amp; Söhne</ArbGName><ArbGStNr>5133081508159</ArbGStNr></Arbeitgeber>"
               "</Besteuerungsgrundlagen></Lohnsteuerbescheinigung>"_s;
}

class LStBFixture : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        vorherOeffner_ = elster::setzeDateiOeffner([this](const QString& p) {
            geoeffnet_ << p;
            return true;
        });
        vorherSeiten_ = elster::setzeSeitenOeffner([this](const QString& a) {
            geoeffnet_ << a;
            return true;
        });
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), mandant().DatenPfad);
        const char* namen[] = {"Muster, Erika", "Öztürk, Ali", "Schröder, Renée"};
        const char* idNrn[] = {"86095742719", "47036892816", "65929970489"};
        for (int nr = 1; nr <= 3; ++nr)
            mitarbeiter(nr, {{"Adresse 1", QString::fromUtf8(namen[nr - 1])},
                             {"Adresse 2", u"Weg %1"_s.arg(nr)},
                             {"Adresse 3", u"50667 Köln"_s},
                             {"Geburtsdatum", QDate(1970 + nr, 8, 12)},
                             {"Identifikationsnummer", QString::fromLatin1(idNrn[nr - 1])}});
        k_.Mandant = &mandant();
        k_.Datenlieferant = u"Lohnbüro Größe & Söhne\r\nmail@example.org"_s;
        k_.Jetzt = [] { return QDateTime(QDate(2025, 2, 10), QTime(9, 30, 0)); };
        k_.Beschaeftigt = [this] { ++beschaeftigt_; };
    }
    void TearDown() override
    {
        eric::EricBeende();
        elster::setzeSeitenOeffner(vorherSeiten_);
        elster::setzeDateiOeffner(vorherOeffner_);
        MandantFixture::TearDown();
    }

    // A certificate for the protocol retrieval: the user's key (PSE in the data folder), opened, with
    // its public key in the window state.
    void zertifikat()
    {
        const QString pse = mandant().DatenPfad + u"/Mandant001/PSE"_s;
        eric::ZertifikatParameter zp;
        zp.name = u"Test"_s;
        ASSERT_EQ(eric::EricCreateKey(u"123456"_s, pse, zp), 0);
        std::int32_t handle = 0;
        std::uint32_t pinInfo = 0;
        ASSERT_EQ(eric::EricGetHandleToCertificate(handle, pinInfo, pse), 0);
        ASSERT_TRUE(elster::OeffentlichenSchluesselHolen(k_.KryptoParameter, handle, u"123456"_s, k_.OeffentlicherSchluessel));
    }

    // The certificate of the employee for the whole year as the check builds it: twelve pay runs are
    // entered first (once per employee and year).
    std::pair<QString, QString> bescheinigung(int nr, int jahr)
    {
        if (!laeufe_.contains({nr, jahr})) {
            laeufe_.insert({nr, jahr});
            for (int m = 1; m <= 12; ++m)
                einfuegen("Lohnjournal", {{"PersonalNr", nr},
                                          {"Abrechnungsjahr", jahr},
                                          {"Abrechnungsmonat", m},
                                          {"Von", QDate(jahr, m, 1)},
                                          {"Bis", QDate(jahr, m, 1).addMonths(1).addDays(-1)},
                                          {"Brutto LSt", abrechnungtest::geld(2500)},
                                          {"Lohnsteuer", abrechnungtest::geld(300)},
                                          {"Steuerklasse", 1}});
        }
        const elster::LStBArbeitgeber ag = arbeitgeber();
        QString xml;
        const auto r = elster::LStBXmlErzeugen(
            xml, db(), {nr, QDate(jahr, 1, 1), QDate(jahr, 12, 31), jahr, ag, QDateTime(QDate(jahr + 1, 2, 1), QTime(8, 0, 0))});
        EXPECT_TRUE(r.Ok) << r.Fehler.toStdString();
        return {r.Meldung1, r.Meldung2};
    }

    // A row of LStBescheinigung; returns its LfdNr.
    int zeile(int nr, int status, const QString& ticket, const QString& ndTicket, const QString& stornoTicket = QString(),
              const QString& m1 = QString(), const QString& m2 = QString(), const QString& land = u"NW"_s)
    {
        abrechnungtest::Werte w = {{"PersonalNr", nr},
                                   {"Bundesland", land},
                                   {"Von", QDate(2024, 1, 1)},
                                   {"Bis", QDate(2024, 12, 31)},
                                   {"Status", status},
                                   {"TransferTicket", ticket.isNull() ? QVariant() : QVariant(ticket)},
                                   {"NutzdatenTicket", ndTicket},
                                   {"VersandDatum", QDateTime(QDate(2025, 1, 20), QTime(8, 0, 0))},
                                   {"XMLMeldung1", m1.isNull() ? meldung1(nr) : m1},
                                   {"XMLMeldung2", m2.isNull() ? meldung2() : m2}};
        if (!stornoTicket.isNull()) {
            w.push_back({"StornoTransferTicket", stornoTicket});
            w.push_back({"StornoVersandDatum", QDateTime(QDate(2025, 2, 1), QTime(11, 15, 0))});
        }
        einfuegen("LStBescheinigung", w);
        dao::Recordset r = db().OpenRecordset(u"SELECT MAX(LfdNr) AS n FROM LStBescheinigung"_s, dao::Parameter{},
                                              dao::dbOpenSnapshot, dao::dbReadOnly);
        return static_cast<int>(r["n"].alsLong());
    }

    // The rows as "LfdNr:Status:StornoTicket" in LfdNr order.
    QStringList zeilen()
    {
        QStringList l;
        dao::Recordset r = db().OpenRecordset(u"SELECT LfdNr, Status, StornoTransferTicket, StornoVersandDatum FROM LStBescheinigung "
                                              "ORDER BY LfdNr"_s,
                                              dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
        for (; !r.Eof(); r.MoveNext())
            l << u"%1:%2:%3%4"_s.arg(r["LfdNr"].alsLong())
                     .arg(r["Status"].alsLong())
                     .arg(r["StornoTransferTicket"].alsText(), r["StornoVersandDatum"].istNull() ? QString() : u"+"_s);
        return l;
    }

    // Makes every change of LStBescheinigung of the kind fail from now on (INSERT or UPDATE).
    void schreibfehler(const QString& art)
    {
        db().Execute(u"CREATE TRIGGER lstb_fehler BEFORE "_s + art
                         + u" ON LStBescheinigung BEGIN SELECT RAISE(ABORT, 'Datenträger voll (Test)'); END"_s,
                     dao::dbFailOnError);
    }

    // Files of the data folder whose names start with the text.
    QStringList datendateien(const QString& anfang)
    {
        return QDir(mandant().DatenPfad).entryList({anfang + u"*"_s}, QDir::Files, QDir::Name);
    }

    QString schema(const QString& name) { return QCoreApplication::applicationDirPath() + u"/elster/"_s + name; }

    elster::LStBKontext k_;
    std::set<std::pair<int, int>> laeufe_;
    int beschaeftigt_ = 0;
    QStringList geoeffnet_;
    elster::DateiOeffner vorherOeffner_;
    elster::SeitenOeffner vorherSeiten_;
};

} // namespace lstbtest
