// Sending the certificates: one transmission with one data block per state, the rows written all
// or none, the outbox of the stand-in, the recovery file of a failed write, and the questions.
#include "lstb_versand_fixture.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

class LStBVersandTest : public lstbtest::LStBFixture {
protected:
    QList<elster::LStBVersandZeile> dreiZeilen()
    {
        QList<elster::LStBVersandZeile> l;
        const char* laender[] = {"NW", "BY", "NW"};
        for (int i = 0; i < 3; ++i) {
            elster::LStBVersandZeile z;
            z.PersonalNr = i + 1;
            z.Bundesland = QString::fromLatin1(laender[i]);
            z.Von = QDate(2024, 1, 1);
            z.Bis = QDate(2024, 12, 31);
            std::tie(z.Meldung1, z.Meldung2) = bescheinigung(i + 1, 2024);
            l << z;
        }
        return l;
    }
    const QString erfolg_ = u"Der Versand wurde durchgeführt!\r\rDie gesendeten Daten werden in den Ordner 'Protokoll' verschoben."
                            "\r\rMit einer Protokoll-Anforderung muss der Status zu einem späteren\r"
                            "Zeitpunkt (frühestens 1 Tag nach dem Sendedatum) ermittelt werden."_s;
};

// Rows for NW, BY, NW: block 0000000001 for BY, block 0000000002 for NW with two certificates, one
// ticket and one sending time for all three rows.
TEST_F(LStBVersandTest, EineUebertragungEinBlockJeLand)
{
    testhilfe::ElsterSimServer server;
    dialoge_.antworte(dialoge::vbOK);
    const auto e = elster::LStBSenden(k_, dreiZeilen());
    EXPECT_EQ(dialoge_.texte(), QStringList{erfolg_});
    EXPECT_EQ(e.Code, 0);
    EXPECT_TRUE(e.Gespeichert);
    EXPECT_TRUE(e.Ende.ListeNeuAufbauen);
    EXPECT_EQ(e.TransferTicket, u"SIM-000001"_s);
    EXPECT_EQ(beschaeftigt_, 1);
    ASSERT_EQ(server.eingaenge.size(), 1);
    EXPECT_EQ(server.eingaenge[0].datenartVersion, u"ElsterLohn"_s);

    const QString dok = QString::fromUtf8(server.eingaenge[0].dokument);
    static const QRegularExpression block(u"<NutzdatenTicket>(\\d+)</NutzdatenTicket><Empfaenger id=\"L\">(\\w\\w)</Empfaenger>"_s);
    QStringList bloecke;
    for (const auto& m : block.globalMatch(dok))
        bloecke << m.captured(1) + u" "_s + m.captured(2);
    EXPECT_EQ(bloecke, (QStringList{u"0000000001 BY"_s, u"0000000002 NW"_s}));
    EXPECT_EQ(dok.count(u"<Lohnsteuerbescheinigung "_s), 3);
    EXPECT_TRUE(dok.contains(u"<DatenLieferant>Lohnbüro Größe &amp; Söhne, mail@example.org</DatenLieferant>"_s));
    EXPECT_FALSE(dok.contains(u"<Testmerker>"_s));

    dao::Recordset r = db().OpenRecordset(u"SELECT * FROM LStBescheinigung ORDER BY PersonalNr"_s, dao::Parameter{},
                                          dao::dbOpenSnapshot, dao::dbReadOnly);
    QStringList gelesen;
    for (; !r.Eof(); r.MoveNext()) {
        gelesen << u"%1 %2 %3 %4"_s.arg(r["PersonalNr"].alsLong()).arg(r["Bundesland"].alsText(), r["NutzdatenTicket"].alsText(),
                                                                        r["TransferTicket"].alsText());
        EXPECT_EQ(r["Status"].alsLong(), 1);
        EXPECT_EQ(r["VersandDatum"].alsDatumZeit(), QDateTime(QDate(2025, 2, 10), QTime(9, 30, 0)));
        EXPECT_EQ(r["Von"].alsDatum(), QDate(2024, 1, 1));
        const auto [m1, m2] = bescheinigung(static_cast<int>(r["PersonalNr"].alsLong()), 2024);
        EXPECT_EQ(r["XMLMeldung1"].alsText(), m1);
        EXPECT_EQ(r["XMLMeldung2"].alsText(), m2);
        EXPECT_TRUE(r["StornoTransferTicket"].istNull());
    }
    EXPECT_EQ(gelesen, (QStringList{u"1 NW 0000000002 SIM-000001"_s, u"2 BY 0000000001 SIM-000001"_s,
                                    u"3 NW 0000000002 SIM-000001"_s}));
    EXPECT_EQ(eric::EricOffenePuffer(), 0);
}

// The stand-in transmits nothing: the document lies in the outbox, valid against the schema, the
// user reads the not-transmitted text, and no row is written. Test mode marks the header.
TEST_F(LStBVersandTest, StellvertreterLegtImAusgangAbUndSchreibtNichts)
{
    k_.TestModus = true;
    // The data supplier as typed in the window's box: lines broken by LF alone.
    k_.Datenlieferant = u"Lohnbüro Größe & Söhne\nWeg 1\n50667 Köln\nmail@example.org\n"_s;
    dialoge_.antworte(dialoge::vbOK);
    const auto e = elster::LStBSenden(k_, dreiZeilen());
    ASSERT_FALSE(e.Ausgangsdatei.isEmpty());
    // Not transmitted is an outcome of its own: a plain message naming the outbox file.
    EXPECT_EQ(dialoge_.texte(), QStringList{u"Die Lohnsteuerbescheinigungen wurden nicht übermittelt: Das Dokument liegt im lokalen "
                                            "Ausgang.\r\n"_s + e.Ausgangsdatei});
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbNurOK | dialoge::vbInformation);
    EXPECT_EQ(e.Code, eric::NichtUebermittelt);
    EXPECT_FALSE(e.Gespeichert);
    EXPECT_FALSE(e.Ende.ListeNeuAufbauen);
    EXPECT_EQ(zeilen(), QStringList());
    EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='NutzdatenHeader']/*[local-name()='DatenLieferant'])"_s, e.Ausgangsdatei),
              u"Lohnbüro Größe & Söhne, Weg 1, 50667 Köln, mail@example.org"_s);
    int rc = -1;
    const QString aus = lstbtest::programmAusgabe(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, schema(u"ElsterLohn.xsd"_s), e.Ausgangsdatei}, &rc);
    EXPECT_EQ(rc, 0) << aus.toStdString();
    EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='Testmerker'])"_s, e.Ausgangsdatei),
              u"220000000"_s);
    EXPECT_EQ(k_.TestMerker, u"220000000"_s);
    EXPECT_EQ(eric::EricOffenePuffer(), 0);
}

// The server took the certificates but the rows cannot be written: none is written, the user learns
// the ticket and the file that keeps the documents, and never reads the success message.
TEST_F(LStBVersandTest, SchreibfehlerLaesstKeineZeileUndDieSicherungsdatei)
{
    testhilfe::ElsterSimServer server;
    zeile(3, 2, u"ALT"_s, u"0000000001"_s);   // an earlier certificate stays as it was
    db().Execute(u"CREATE TRIGGER lstb_fehler BEFORE INSERT ON LStBescheinigung WHEN NEW.PersonalNr = 3 "
                 "BEGIN SELECT RAISE(ABORT, 'Datenträger voll (Test)'); END"_s,
                 dao::dbFailOnError);
    dialoge_.antworte(dialoge::vbOK);
    const auto e = elster::LStBSenden(k_, dreiZeilen());
    EXPECT_FALSE(e.Gespeichert);
    EXPECT_EQ(zeilen(), QStringList{u"1:2:"_s});
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    const QString text = dialoge_.gezeigt()[0].text;
    EXPECT_FALSE(text.contains(u"Der Versand wurde durchgeführt!"_s));
    EXPECT_TRUE(text.startsWith(u"Die Lohnsteuerbescheinigungen wurden übermittelt (Transferticket: SIM-000001), konnten aber nicht "
                                "gespeichert werden."_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"Datenträger voll (Test)"_s));
    EXPECT_TRUE(text.contains(e.Sicherungsdatei));
    EXPECT_TRUE(text.endsWith(u"Bitte senden Sie diese Bescheinigungen nicht noch einmal: Sie sind bereits übermittelt.\r"
                              "Das Verarbeitungsprotokoll kann mit dem Transferticket nachgefragt werden."_s));

    const QStringList dateien = datendateien(u"LStB_Versand_nicht_gespeichert_SIM-000001_"_s);
    ASSERT_EQ(dateien.size(), 1);
    const QString pfad = mandant().DatenPfad + u"/"_s + dateien[0];
    EXPECT_EQ(pfad, e.Sicherungsdatei);
    EXPECT_EQ(QFileInfo(pfad).permissions() & 0x0077, 0);
    const QString zeilenZahl = lstbtest::xpath(u"count(//Zeile)"_s, pfad);
    EXPECT_EQ(zeilenZahl, u"3"_s);
    // The stored parts come back exactly, so the rows can be entered from the file.
    const QString teil = lstbtest::xpath(u"string(//Zeile[PersonalNr='2']/XMLMeldung1)"_s, pfad);
    EXPECT_EQ(teil, bescheinigung(2, 2024).first);
}

// The answer's transfer header reports an error although the processing returned 0; a certificate
// without its parts stops everything before anything is sent; a failed transfer header sends nothing.
TEST_F(LStBVersandTest, FehlerDerAntwortUndFehlendeBescheinigung)
{
    // An answer whose header carries a code although the transport succeeded.
    struct Fehlerserver : testhilfe::ElsterSimServer {
        std::int32_t senden(const QByteArray& d, const QString& v, QByteArray& a) override
        {
            ElsterSimServer::senden(d, v, a);
            a.replace("<Code>0</Code>", "<Code>610301200</Code>");
            return 0;
        }
    } fehlerserver;
    dialoge_.antworte(dialoge::vbOK);
    auto e = elster::LStBSenden(k_, dreiZeilen());
    EXPECT_EQ(e.Code, 610301200);
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(u"Fehler beim Versenden der Elster-Daten!\r\n\r\nFehler: 610301200\r\n"_s));
    EXPECT_TRUE(dialoge_.texte()[0].endsWith(u"\r\rDer Sendevorgang sollte wiederholt werden."_s));
    EXPECT_EQ(zeilen(), QStringList());

    dialoge_.leeren();
    auto ohne = dreiZeilen();
    ohne[1].Meldung2.clear();
    dialoge_.antworte(dialoge::vbOK);
    e = elster::LStBSenden(k_, ohne);
    EXPECT_EQ(dialoge_.texte(), QStringList{u"Die Bescheinigung konnte für diese Daten nicht erstellt werden:\r"
                                            "- Mitarbeiter 2 (01.01.2024 - 31.12.2024)\r\rEs wurden keine Daten übertragen."_s});
    EXPECT_EQ(fehlerserver.eingaenge.size(), 1);
    EXPECT_EQ(zeilen(), QStringList());

    // A transfer header that cannot be made: nothing is processed or written, the buffer is freed.
    dialoge_.leeren();
    auto kaputt = dreiZeilen();
    kaputt[0].Meldung2 = u"<Besteuerungsgrundlagen>"_s;
    dialoge_.antworte(dialoge::vbOK);
    e = elster::LStBSenden(k_, kaputt);
    EXPECT_EQ(e.Code, eric::KeinXml);
    EXPECT_EQ(dialoge_.texte(), QStringList{u"Fehler bei der Erzeugung der Elster-Daten für den Transferheader!\r\n\r\nFehler: "_s
                                            + QString::number(eric::KeinXml) + u"\r\n"_s + elster::EricFehlerText(eric::KeinXml)});
    EXPECT_EQ(fehlerserver.eingaenge.size(), 1);
    EXPECT_EQ(zeilen(), QStringList());
    EXPECT_EQ(eric::EricOffenePuffer(), 0);
}

// A document the check refuses: the message names the check's findings, not only the code, and
// nothing is sent or written.
TEST_F(LStBVersandTest, AbgelehntePruefungNenntIhreBefunde)
{
    testhilfe::ElsterSimServer server;
    auto zeilen3 = dreiZeilen();
    zeilen3[1].Meldung2.replace(u"<LSteuer>"_s, u"<LSteuer>x"_s);
    dialoge_.antworte(dialoge::vbOK);
    const auto e = elster::LStBSenden(k_, zeilen3);
    EXPECT_EQ(e.Code, eric::Plausibilitaetsfehler);
    ASSERT_EQ(dialoge_.texte().size(), 1);
    const QString text = dialoge_.texte()[0];
    EXPECT_TRUE(text.startsWith(elster::SendeFehlerMelden(eric::Plausibilitaetsfehler)
                                + u"\r\rEs wurden Plausibilitätsfehler festgestellt:\r"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"LSteuer"_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"\r\rDer Sendevorgang sollte wiederholt werden."_s));
    EXPECT_TRUE(server.eingaenge.isEmpty());
    EXPECT_EQ(zeilen(), QStringList());
    EXPECT_EQ(eric::EricOffenePuffer(), 0);

    // Many findings: the first twenty and the count of the rest.
    QStringList viele;
    for (int i = 1; i <= 25; ++i)
        viele << u"Befund %1"_s.arg(i);
    const QString gekuerzt = elster::LStBBefundeText(eric::SchemaFehlt, viele.join(u"\r\n"_s));
    EXPECT_TRUE(gekuerzt.startsWith(u"\r\rErgebnis der Prüfung:\rBefund 1\r"_s));
    EXPECT_TRUE(gekuerzt.endsWith(u"\rBefund 20\r... und 5 weitere"_s));
    EXPECT_EQ(elster::LStBBefundeText(eric::Plausibilitaetsfehler, QString()), QString());
}

// The messages before the sending and the question after the check.
TEST_F(LStBVersandTest, FragenVorDemVersand)
{
    struct Fall {
        int zeilen, markiert, fehlerhaft, bestanden;
        dialoge::Antwort antwort;
        bool weiter;
        QString text;
        QString titel;
    };
    const QString titel = u"ZQ-Lohn - Lohnsteuer-Bescheinigung Jahr 2024"_s;
    const Fall faelle[] = {
        {0, 0, 0, 0, dialoge::vbOK, false, u"Es sind noch keine Verarbeitungsdaten vorhanden."_s, {}},
        {3, 0, 0, 0, dialoge::vbOK, false, u"Bitte markieren Sie zuerst einzelne oder alle Zeilen zur Bearbeitung."_s, {}},
        {3, 2, 1, 1, dialoge::vbNein, false,
         u"Es wurden 1 fehlerhafte Daten ermittelt.\rSollen die restlichen Daten (1 Bescheinigung(en)) jetzt übertragen werden?"_s, {}},
        {3, 2, 1, 1, dialoge::vbJa, true,
         u"Es wurden 1 fehlerhafte Daten ermittelt.\rSollen die restlichen Daten (1 Bescheinigung(en)) jetzt übertragen werden?"_s, {}},
        {3, 2, 2, 0, dialoge::vbOK, false, u"Es wurden 2 fehlerhafte Daten ermittelt.\rBitte korrigieren Sie zuerst die entsprechenden Eingaben."_s,
         {}},
        {3, 3, 0, 3, dialoge::vbJa, true, u"Soll(en) die 3 Bescheinigung(en) jetzt übertragen werden?"_s, titel},
    };
    for (const Fall& f : faelle) {
        dialoge_.leeren();
        dialoge_.antworte(f.antwort);
        const bool weiter = elster::LStBVersandVorpruefen(f.zeilen, f.markiert)
            && elster::LStBVersandBestaetigen(f.fehlerhaft, f.bestanden, u"Lohnsteuer-Bescheinigung Jahr 2024"_s);
        EXPECT_EQ(weiter, f.weiter) << f.text.toStdString();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u) << f.text.toStdString();
        EXPECT_EQ(dialoge_.gezeigt()[0].text, f.text);
        EXPECT_EQ(dialoge_.gezeigt()[0].titel, f.titel);
    }
}

} // namespace
