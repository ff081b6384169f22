// Cancelling a confirmed certificate: the zero certificate up to 2015, the cancellation document of
// version 1 (2016 to 2021) and 2 (from 2022), each through the stand-in's outbox (checked against the
// schemas) and the simulated server (status 3 with ticket and date); the stops before a send.
#include "lstb_versand_fixture.h"
#include "plattform/hilfen/Texte.h"

using namespace Qt::StringLiterals;

namespace {

// Test fixture that adds the expected texts of the cancellation dialogs to the certificate
// fixture.
class LStBStornoTest : public lstbtest::LStBFixture {
protected:
    // Builds the yes/no question for the year: up to 2015 it names a zero certificate, later years
    // a cancellation document, e.g. 2015 gives "…durch eine Nullmeldung storniert werden?".
    QString frage(int jahr)
    {
        return u"Soll die markierte Bescheinigung jetzt durch eine "_s
            + (jahr <= 2015 ? u"Nullmeldung storniert"_s : u"Stornomeldung zurückgenommen"_s) + u" werden?"_s;
    }
    // Lines are separated by a bare "\r", and the text is compared exactly against the shown
    // message.
    const QString erfolg_ = u"Der Storno-Versand wurde durchgeführt!\r\rFür die Stornierung muss anschließend ein Protokoll abgeholt\r"
                            "werden (i.d.R. frühestens nach 1 Tag), bevor ein erneuter\rVersand nach Korrektur der Daten erfolgen kann."_s;
};

// The expected outputs pin the in-place rewrite. Amounts and AnzahlU become zero, and missing
// LSteuer and Soli are added. Lowercase ehegKiSteuer comes out as EhegKiSteuer, and three spaces
// precede Arbeitgeber. A text without an Arbeitgeber element stays unchanged.
TEST(LStBNullBescheinigung, SteuerbasenWerdenNull)
{
    // The shared tail of case two's input and output, so everything from Arbeitgeber on must pass
    // through untouched.
    const QString ag = u"<Arbeitgeber><ArbGName>A</ArbGName></Arbeitgeber></Besteuerungsgrundlagen></Lohnsteuerbescheinigung>"_s;
    struct Fall {
        QString ein;
        QString aus;
    };
    const Fall faelle[] = {
        {lstbtest::meldung2(true),
         u"<Besteuerungsgrundlagen><AnzahlU>0</AnzahlU><BruttoArbLohn lStTab=\"A\">0.00</BruttoArbLohn><LSteuer>0.00</LSteuer>"
         "<Soli>0.00</Soli><ArbnKiSteuer>0.00</ArbnKiSteuer>   <Arbeitgeber><ArbGName>Größe &amp; Söhne</ArbGName>"
         "<ArbGStNr>5133081508159</ArbGStNr></Arbeitgeber></Besteuerungsgrundlagen></Lohnsteuerbescheinigung>"_s},
        {u"<Besteuerungsgrundlagen><BruttoArbLohn>5.00</BruttoArbLohn><ehegKiSteuer>1.00</ehegKiSteuer>"_s + ag,
         u"<Besteuerungsgrundlagen><AnzahlU>0</AnzahlU><BruttoArbLohn>0.00</BruttoArbLohn><LSteuer>0.00</LSteuer><Soli>0.00</Soli>"
         "<EhegKiSteuer>0.00</EhegKiSteuer>   "_s
             + ag},
        {u"<Besteuerungsgrundlagen><LSteuer>1.00</LSteuer></Besteuerungsgrundlagen>"_s,
         u"<Besteuerungsgrundlagen><LSteuer>1.00</LSteuer></Besteuerungsgrundlagen>"_s},
    };
    for (const Fall& f : faelle) {
        QString m = f.ein;
        elster::LStBNullBescheinigung(m);
        // Prints the input of a failing case.
        EXPECT_EQ(m, f.aus) << f.ein.toStdString();
    }
}

// 2015, 2016 and 2022: the question, the document in the outbox (valid against the envelope and the
// cancellation schema of its version), then the transmission on the simulated server.
TEST_F(LStBStornoTest, NullmeldungUndBeideStornoSchemas)
{
    struct Fall {
        int jahr;
        int version;   // 0: zero certificate
    };
    // One year per format: 2015 zero certificate, 2016 version 1, 2022 version 2.
    const Fall faelle[] = {{2015, 0}, {2016, 1}, {2022, 2}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.jahr);
        // Emptied in each round so that zeilen() lists only this year's row; the one-entry lists
        // expected below rely on it.
        db().Execute(u"DELETE FROM LStBescheinigung"_s, dao::dbFailOnError);
        mandant().AbrJahr = f.jahr;
        // Real parts from LStBXmlErzeugen, so the schema checks see generated content rather than
        // hand-written text.
        const auto [m1, m2] = bescheinigung(1, f.jahr);
        // Employee 1 with status 2, transfer ticket T-1, usage ticket 0000000002, no cancellation
        // ticket and land BY; the ticket and land must reappear in the outbox document.
        const int lfd = zeile(1, 2, u"T-1"_s, u"0000000002"_s, QString(), m1, m2, u"BY"_s);
        const QString kmId = hilfen::TextZwischen(m1, u"<KmId>"_s, u"</KmId>"_s);
        const QString eTin = hilfen::TextZwischen(m1, u"<ETIN>"_s, u"</ETIN>"_s);
        // Asserts that no ETIN is present for all three years shown, since none is after 2022. The
        // expected cancellation still includes ETIN only when one was found.
        EXPECT_EQ(eTin.isEmpty(), f.jahr > 2022);

        // The stand-in: nothing is transmitted, which is no error, and the row stays confirmed.
        dialoge_.leeren();
        // The answers are consumed in dialog order: Yes to the question, then OK to the closing
        // message.
        dialoge_.antworte(dialoge::vbJa);
        dialoge_.antworte(dialoge::vbOK);
        auto e = elster::LStBStornieren(k_, lfd);
        const QString datei = e.Ausgangsdatei;
        ASSERT_FALSE(datei.isEmpty());
        EXPECT_EQ(dialoge_.texte(),
                  (QStringList{frage(f.jahr), u"Die Stornierung wurde nicht übermittelt: Das Dokument liegt im lokalen Ausgang.\r\n"_s
                                                  + datei}));
        EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage);
        EXPECT_EQ(dialoge_.gezeigt()[1].stil, dialoge::vbNurOK | dialoge::vbInformation);
        // "lfd:2:" means the status is unchanged, with no cancellation ticket and no date.
        EXPECT_EQ(zeilen(), QStringList{u"%1:2:"_s.arg(lfd)});
        int rc = -1;
        // rc is 0 only for a normal exit with code 0; xmllint's output is printed on failure.
        QString aus = lstbtest::programmAusgabe(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, schema(u"ElsterLohn.xsd"_s), datei}, &rc);
        EXPECT_EQ(rc, 0) << aus.toStdString();
        // local-name() matches the element regardless of its namespace.
        EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='NutzdatenTicket'])"_s, datei), u"0000000002"_s);
        EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='Empfaenger'])"_s, datei), u"BY"_s);
        // The zero certificate is the same certificate with zeroed amounts and the original KmId,
        // not a separate cancellation element.
        if (f.version == 0) {
            EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='BruttoArbLohn'])"_s, datei), u"0.00"_s);
            EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='LSteuer'])"_s, datei), u"0.00"_s);
            EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='AnzahlU'])"_s, datei), u"0"_s);
            EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='KmId'])"_s, datei), kmId);
            EXPECT_EQ(lstbtest::xpath(u"count(//*[local-name()='LStBStorno'])"_s, datei), u"0"_s);
        } else {
            // Without string(), xmllint returns the serialized element, so its markup can be
            // compared as a prefix.
            const QString storno = lstbtest::xpath(u"//*[local-name()='LStBStorno']"_s, datei);
            // KmId is the original with "Storno" appended, and RefKmId is the original. The
            // employer comes from arbeitgeber(), with &, < and > escaped, and the IdNr is employee
            // 1's.
            EXPECT_TRUE(storno.startsWith(u"<LStBStorno xmlns=\""_s + elster::LStBStornoNamensraum(f.version) + u"\" version=\""_s
                                          + QString::number(f.version) + u"\"><Anweisung art=\"Storno\"><KmId>"_s + kmId
                                          + u"Storno</KmId><RefKmId>"_s + kmId + u"</RefKmId></Anweisung><Zuflussjahr>"_s
                                          + QString::number(f.jahr) + u"</Zuflussjahr><Allgemein>"_s
                                          + (eTin.isEmpty() ? QString() : u"<ETIN>"_s + eTin + u"</ETIN>"_s)
                                          + u"<IdNr>86095742719</IdNr><Ordnungsmerkmal>1</Ordnungsmerkmal></Allgemein>"
                                            "<Arbeitgeber><ArbGName>Größe &amp; Söhne &lt;GmbH&gt;</ArbGName><ArbGStNr>9181081508155</ArbGStNr>"
                                            "</Arbeitgeber></LStBStorno>"_s))
                << storno.toStdString();
            // The element is written to its own file so the cancellation schema of its version can
            // validate it as the root.
            const QString teil = ordner() + u"/storno.xml"_s;
            QFile t(teil);
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write(storno.toUtf8());
            t.close();
            aus = lstbtest::programmAusgabe(
                u"xmllint"_s, {u"--noout"_s, u"--schema"_s, schema(u"LStBStorno_%1.xsd"_s.arg(f.version)), teil}, &rc);
            EXPECT_EQ(rc, 0) << aus.toStdString();
        }

        // The simulated server: status 3 with the cancellation's ticket and date.
        dialoge_.leeren();
        // Created inside the loop, so each round expects ticket SIM-000001 and exactly one input.
        testhilfe::ElsterSimServer server;
        dialoge_.antworte(dialoge::vbJa);
        dialoge_.antworte(dialoge::vbOK);
        e = elster::LStBStornieren(k_, lfd);
        EXPECT_EQ(dialoge_.texte(), (QStringList{frage(f.jahr), erfolg_}));
        EXPECT_TRUE(e.Gespeichert);
        EXPECT_TRUE(e.Ende.ListeNeuAufbauen);
        // Status 3, cancellation ticket SIM-000001, and "+" for a stored cancellation date.
        EXPECT_EQ(zeilen(), QStringList{u"%1:3:SIM-000001+"_s.arg(lfd)});
        dao::Recordset r = db().OpenRecordset(u"SELECT * FROM LStBescheinigung"_s, dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
        // The date is the fixed time from k_.Jetzt.
        EXPECT_EQ(r["StornoVersandDatum"].alsDatumZeit(), QDateTime(QDate(2025, 2, 10), QTime(9, 30, 0)));
        // The original transfer ticket and the stored second part must survive the update.
        EXPECT_EQ(r["TransferTicket"].alsText(), u"T-1"_s);
        EXPECT_EQ(r["XMLMeldung2"].alsText(), m2);
        ASSERT_EQ(server.eingaenge.size(), 1);
        EXPECT_EQ(server.eingaenge[0].datenartVersion, u"ElsterLohn"_s);
        // The zero certificate reaches the server without a LStBStorno element; versions 1 and 2
        // include it.
        EXPECT_EQ(server.eingaenge[0].dokument.contains("<LStBStorno "), f.version != 0);
        // Checks that no buffers remain open after the send.
        EXPECT_EQ(eric::EricOffenePuffer(), 0);
    }
}

// Stops before a send: the answer No, a row that is gone or no longer confirmed, stored parts that
// are missing; and a status that cannot be written after the server took the cancellation.
TEST_F(LStBStornoTest, HaltVorDemSendenUndSchreibfehler)
{
    mandant().AbrJahr = 2024;
    testhilfe::ElsterSimServer server;
    const int ok = zeile(1, 2, u"T-1"_s, u"0000000001"_s);
    // Empty but non-null parts, so zeile does not substitute its default parts.
    const int ohneTeile = zeile(2, 2, u"T-1"_s, u"0000000002"_s, QString(), u""_s, u""_s);
    // Status 1, so this row is not a confirmed send.
    const int offen = zeile(3, 1, u"T-1"_s, u"0000000003"_s);

    // Answering No ends without a final step and never reports being busy.
    dialoge_.antworte(dialoge::vbNein);
    auto e = elster::LStBStornieren(k_, ok);
    EXPECT_FALSE(e.Ende.Abschlussschritt);
    EXPECT_EQ(beschaeftigt_, 0);

    const QString weg = u"Die gewählte Bescheinigung ist nicht mehr als bestätigte Sendung vorhanden\r(sie wurde inzwischen "
                        "geändert oder gelöscht). Es wurde nichts gesendet."_s;
    // 4711 is an LfdNr that does not exist. Each case shows the question and then a message.
    for (int lfd : {4711, offen, ohneTeile}) {
        dialoge_.antworte(dialoge::vbJa);
        dialoge_.antworte(dialoge::vbOK);
        e = elster::LStBStornieren(k_, lfd);
        EXPECT_TRUE(e.Ende.Abschlussschritt);
    }
    const QStringList texte = dialoge_.texte();
    // Seven texts: the first No question, then a question and message pair for each of the three
    // cases, so the messages are at indices 2, 4 and 6.
    ASSERT_EQ(texte.size(), 7);
    EXPECT_EQ(texte[2], weg);
    EXPECT_EQ(texte[4], weg);
    EXPECT_EQ(texte[6], u"Zu dieser Bescheinigung sind die gesendeten Daten nicht vollständig gespeichert.\rEine Stornierung kann "
                        "daraus nicht erstellt werden. Es wurde nichts gesendet."_s);
    // None of the refusals reached the server.
    EXPECT_TRUE(server.eingaenge.isEmpty());

    dialoge_.leeren();
    // The trigger lets the send succeed but makes the following UPDATE of the row fail.
    schreibfehler(u"UPDATE"_s);
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    e = elster::LStBStornieren(k_, ok);
    EXPECT_FALSE(e.Gespeichert);
    EXPECT_EQ(server.eingaenge.size(), 1);
    ASSERT_EQ(dialoge_.texte().size(), 2);
    const QString text = dialoge_.texte()[1];
    // The message names the server's ticket and reports the failed save instead of the success
    // text.
    EXPECT_TRUE(text.startsWith(u"Die Stornierung wurde übermittelt (Transferticket: SIM-000001), konnte aber nicht gespeichert werden."_s))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"durchgeführt"_s));
    // A backup file is written to the data folder, with the ticket in its name, and it holds the
    // cancellation ticket.
    ASSERT_FALSE(e.Sicherungsdatei.isEmpty());
    EXPECT_TRUE(text.contains(e.Sicherungsdatei));
    EXPECT_EQ(datendateien(u"LStB_Storno_nicht_gespeichert_SIM-000001_"_s).size(), 1);
    EXPECT_EQ(lstbtest::xpath(u"string(//StornoTransferTicket)"_s, e.Sicherungsdatei), u"SIM-000001"_s);
    // The failed update leaves the row confirmed and without a cancellation ticket.
    EXPECT_EQ(zeilen().first(), u"%1:2:"_s.arg(ok));
}

} // namespace
