// The protocol retrieval of sent certificates and cancellations on the simulated clearing office:
// what each protocol code does to the rows of status 1 and 3, when a receipt is confirmed, what is
// kept when nothing may be lost, and the enquiry letter for a protocol that does not come.
#include "lstb_versand_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Head of the message shown when a receipt is confirmed for a single Id. The cases count the texts
// that contain it to tell whether a confirmation took place.
const QString Einzeln = u"Die einzelne Datenabholung und Empfangsbestätigung der ID: "_s;
// Shown last by every run that confirmed a receipt. The cases compare the final text against it,
// so it is the last text exactly when `bestaetigt` is set.
const QString Ende = u"Die Protokollanforderung wurde beendet. Es wird auf die normale Bearbeitung umgeschaltet."_s;

class LStBProtokollTest : public lstbtest::LStBFixture {
protected:
    // `zertifikat()` runs after the base `SetUp`, so it works on the state the base has already
    // prepared for each test.
    void SetUp() override
    {
        LStBFixture::SetUp();
        zertifikat();
    }
    // The rows by name ("a:2"), a deleted row left out; the cancellation data as ":S-1+".
    QStringList stand(const QMap<int, QString>& namen)
    {
        // Splits each entry of `zeilen()` at ':' into id, status and cancellation data. It maps
        // the id through `namen` and appends the third part only when it is non-empty. Each entry
        // needs at least three parts, because `t[2]` is read. For example, "7:3:S-1+" with {7:
        // "a"} gives "a:3:S-1+", and "7:2:" gives "a:2". An id missing from `namen` yields an
        // empty name.
        QStringList l;
        for (const QString& z : zeilen()) {
            const QStringList t = z.split(u':');
            l << namen.value(t[0].toInt()) + u":"_s + t[1] + (t[2].isEmpty() ? QString() : u":"_s + t[2]);
        }
        return l;
    }
};

TEST(LStBProtokollCode, CodeDerLieferungUndDerBloecke)
{
    struct Fall {
        const char* protokoll;
        bool datenTeil;
        int code;
    };
    // With `datenTeil` true, only the `code` of the `DatenTeil` element counts. Element and
    // attribute names match regardless of case, and single quotes are read. A missing, empty,
    // non-numeric or negative code gives -1. With `datenTeil` false, the block's code is read
    // instead.
    const Fall faelle[] = {
        {"<Protokoll><DatenTeil code=\"0\" version=\"1\"></DatenTeil></Protokoll>", true, 0},
        {"<datenteil version=\"1\" CODE=\"12\">", true, 12},
        {"<DatenTeil code='3'>", true, 3},
        {"<Protokoll/>", true, -1},
        {"<DatenTeil version=\"1\">", true, -1},
        // A block's code is not the code of the whole delivery.
        {"<DatenTeil version=\"1\"><Nutzdatenblock nutzdatenTicket=\"1\" code=\"2\">", true, -1},
        {"<DatenTeil version=\"1\"><Nutzdatenblock nutzdatenTicket=\"1\" code=\"2\">", false, 2},
        {"<DatenTeil code=\"\">", true, -1},
        {"<DatenTeil code=\"x1\">", true, -1},
        {"<DatenTeil code=\"-1\">", true, -1},
    };
    // The protocol text is streamed on failure, so a broken case names itself.
    for (const Fall& f : faelle)
        EXPECT_EQ(elster::ProtokollCodeLesen(QString::fromUtf8(f.protokoll), f.datenTeil), f.code) << f.protokoll;
}

// Codes 0, 1, 2, 3, an unknown and an unreadable code, for a sent certificate (status 1) and a sent
// cancellation (status 3). Rows of other tickets and confirmed rows are never touched.
TEST_F(LStBProtokollTest, CodesEntscheidenUeberDieZeilen)
{
    // `code` empty means a protocol whose code cannot be read. `bloecke` pairs a block ticket with
    // its code. `antworten` are queued dialog answers, consumed in order. `stand` is the expected
    // result of `stand()`. `fehler1` tells whether `Fehler1.xml` must exist afterwards.
    struct Fall {
        bool storno;
        std::optional<int> code;
        QList<std::pair<QString, int>> bloecke;
        QList<dialoge::Antwort> antworten;
        QStringList stand;
        bool bestaetigt;
        bool fehler1;
        QString erste;   // the first message, or its head
    };
    const auto ok = dialoge::vbOK;
    const auto nein = dialoge::vbNein;
    const QString kopfT = u"Protokoll für Transferticket: T-1\r\r"_s;
    const QString kopfS = u"Protokoll für Transferticket: S-1\r\r"_s;
    // With code 1, the row of block 0000000001 (code 2) goes to status 2 and the row of 0000000002
    // (code 5) disappears. With code 2, both rows disappear. The second queued answer, `nein`,
    // declines viewing the error protocol.
    const QList<std::pair<QString, int>> teilweise = {{u"0000000001"_s, 2}, {u"0000000002"_s, 5}};
    // In the certificate cases, row `c` (other ticket) and row `d` (status 2) keep their state in
    // every case. Only `a` and `b`, of T-1 with status 1, can change.
    const Fall faelle[] = {
        {false, 0, {}, {ok, ok, ok}, {u"a:2"_s, u"b:2"_s, u"c:1"_s, u"d:2"_s}, true, false,
         kopfT + u"Die Daten wurden ohne Fehler verarbeitet.\r\rAlle gesendeten Daten werden in den Ordner 'Erledigt' verschoben.\r"
                 "Von dort kann der Ausdruck der Bescheinigung für den AN erfolgen."_s},
        {false, 1, teilweise, {ok, nein, ok, ok}, {u"a:2"_s, u"c:1"_s, u"d:2"_s}, true, true,
         kopfT + u"Die Daten konnten nur teilweise verarbeitet werden."_s},
        {false, 2, teilweise, {ok, nein, ok, ok}, {u"c:1"_s, u"d:2"_s}, true, true,
         kopfT + u"Die Daten konnten gar nicht verarbeitet werden, alle Daten im Nutzdatenblock enthalten Fehler.\r\r"
                 "Für die fehlerhaften Daten wird anschließend das Fehlerprotokoll\rausgewertet und angezeigt. Fehlerhafte Daten "
                 "müssen nach einer\rKorrektur erneut gesendet werden."_s},
        {false, 3, {}, {ok}, {u"a:1"_s, u"b:1"_s, u"c:1"_s, u"d:2"_s}, false, false,
         u"Die Datenlieferung wurde noch nicht verarbeitet - bitte fordern Sie das Protokoll zu einem späteren Zeitpunkt erneut an."_s},
        // A code the retrieval does not know changes nothing; its receipt is confirmed.
        {false, 5, {}, {ok, ok}, {u"a:1"_s, u"b:1"_s, u"c:1"_s, u"d:2"_s}, true, false, kopfT + Einzeln},
        {false, std::nullopt, teilweise, {ok}, {u"a:1"_s, u"b:1"_s, u"c:1"_s, u"d:2"_s}, false, false,
         kopfT + u"Der Ergebniscode des Protokolls zur ID ID-1 konnte nicht gelesen werden."_s},
        {true, 0, {}, {ok, ok, ok}, {u"b:1"_s}, true, false,
         kopfS + u"Die Stornierung wurde ohne Fehler verarbeitet.\r\rDie gesendete Stornierung wird gelöscht und eine korrekte\r"
                 "Sendung kann aus dem Ordner 'Senden' erneut versendet werden."_s},
        // Code 1 for a cancellation finds its row by the cancellation's ticket: a processed block
        // deletes it, a faulty one makes it a confirmed certificate again.
        {true, 1, {{u"0000000001"_s, 2}}, {ok, ok, ok}, {u"b:1"_s}, true, false,
         kopfS + u"Die Daten konnten nur teilweise verarbeitet werden."_s},
        {true, 1, {{u"0000000001"_s, 5}}, {ok, nein, ok, ok}, {u"a:2"_s, u"b:1"_s}, true, true,
         kopfS + u"Die Daten konnten nur teilweise verarbeitet werden."_s},
        {true, 2, {{u"0000000001"_s, 5}}, {ok, nein, ok, ok}, {u"a:2"_s, u"b:1"_s}, true, true,
         kopfS + u"Die Daten konnten gar nicht verarbeitet werden, alle Daten im Nutzdatenblock enthalten Fehler.\r\r"
                 "Für die fehlerhafte Stornierung wird anschließend das Fehlerprotokoll\rausgewertet und angezeigt. Die Stornierung "
                 "wird anschließend aufgehoben\rund in den Ordner 'Erledigt' zurück verschoben.\rDie Stonierung muss nach Korrektur "
                 "erneut gesendet werden."_s},
        {true, 3, {}, {ok}, {u"a:3:S-1+"_s, u"b:1"_s}, false, false,
         u"Die Datenlieferung wurde noch nicht verarbeitet - bitte fordern Sie das Protokoll zu einem späteren Zeitpunkt erneut an."_s},
        {true, std::nullopt, {}, {ok}, {u"a:3:S-1+"_s, u"b:1"_s}, false, false,
         kopfS + u"Der Ergebniscode des Protokolls zur ID ID-1 konnte nicht gelesen werden."_s},
    };
    // Removed before each case, so its existence afterwards reflects only the current case.
    const QString fehler1 = mandant().DatenPfad + u"/Fehler1.xml"_s;
    for (const Fall& f : faelle) {
        // Gives names such as "Storno 1" or "Bescheinigung ohne" for the failure messages.
        const std::string name = (f.storno ? "Storno " : "Bescheinigung ") + (f.code ? std::to_string(*f.code) : std::string("ohne"));
        // Table, files, dialog queue and opened list are reset for every case. Without this, rows,
        // kept protocols or unconsumed answers of an earlier case would leak into the expectations
        // of the next.
        db().Execute(u"DELETE FROM LStBescheinigung"_s, dao::dbFailOnError);
        QFile::remove(fehler1);
        for (const QString& d : datendateien(u"LStB_Protokoll_"_s))
            QFile::remove(mandant().DatenPfad + u"/"_s + d);
        dialoge_.leeren();
        geoeffnet_.clear();

        QMap<int, QString> namen;
        int gewaehlt = 0;
        if (f.storno) {
            gewaehlt = zeile(1, 3, u"T-1"_s, u"0000000001"_s, u"S-1"_s);
            namen[gewaehlt] = u"a"_s;
            namen[zeile(2, 1, u"T-1"_s, u"0000000002"_s)] = u"b"_s;
        } else {
            gewaehlt = zeile(1, 1, u"T-1"_s, u"0000000001"_s);
            namen[gewaehlt] = u"a"_s;
            namen[zeile(2, 1, u"T-1"_s, u"0000000002"_s)] = u"b"_s;
            namen[zeile(3, 1, u"T-2"_s, u"0000000001"_s)] = u"c"_s;
            namen[zeile(3, 2, u"T-1"_s, u"0000000003"_s)] = u"d"_s;
        }
        testhilfe::ElsterSimServer server;
        const QString ticket = f.storno ? u"S-1"_s : u"T-1"_s;
        // The simulated server answers a request for `ticket` with the single Id ID-1, whose
        // protocol text is built from the case's code and blocks.
        server.protokolle[ticket] = {{u"ID-1"_s, testhilfe::ElsterSimServer::protokollText(f.code, f.bloecke)}};
        for (auto a : f.antworten)
            dialoge_.antworte(a);

        const auto e = elster::ProtokollAnfordern(k_, gewaehlt);
        EXPECT_EQ(stand(namen), f.stand) << name;
        // Exactly one request, by the chosen ticket, and exactly one fetch of ID-1 happen in every
        // case. Only the confirmation depends on the code.
        EXPECT_EQ(server.anfragen, QStringList{ticket}) << name;
        EXPECT_EQ(server.abholungen, QStringList{u"ID-1"_s}) << name;
        EXPECT_EQ(server.bestaetigungen, f.bestaetigt ? QStringList{u"ID-1"_s} : QStringList()) << name;
        // The result's `Bestaetigt` list mirrors what the server recorded as confirmed.
        EXPECT_EQ(e.Bestaetigt, server.bestaetigungen) << name;
        EXPECT_TRUE(e.Ende.Abschlussschritt);
        EXPECT_TRUE(e.Ende.ListeNeuAufbauen);
        // Every queued answer must be consumed. A leftover means a dialog the case expected was
        // never shown.
        EXPECT_EQ(dialoge_.offeneAntworten(), 0u) << name;
        const QStringList texte = dialoge_.texte();
        ASSERT_FALSE(texte.isEmpty()) << name;
        // Only the head is compared, because the first message may continue with further text,
        // such as the Id after `Einzeln`.
        EXPECT_TRUE(texte[0].startsWith(f.erste)) << name << "\n" << texte[0].toStdString();
        EXPECT_EQ(texte.filter(Einzeln).size(), f.bestaetigt ? 1 : 0) << name;
        EXPECT_EQ(texte.last() == Ende, f.bestaetigt) << name;
        EXPECT_EQ(QFile::exists(fehler1), f.fehler1) << name;
        // Only the cases with a faulty block and code 1 or 2 write this file.
        if (f.fehler1) {
            // The faulty block, readable in any editor: umlauts as character references.
            const QByteArray inhalt = lstbtest::programmAusgabe(u"cat"_s, {fehler1}).toUtf8();
            EXPECT_TRUE(inhalt.contains("Gr&#246;&#223;e")) << inhalt.constData();
            EXPECT_TRUE(inhalt.startsWith("<Nutzdatenblock nutzdatenTicket=")) << name;
        }
        // An unreadable protocol is kept, not confirmed.
        EXPECT_EQ(datendateien(u"LStB_Protokoll_"_s).size(), f.code ? 0 : 1) << name;
        // Every case must close all buffers the `eric` layer opened.
        EXPECT_EQ(eric::EricOffenePuffer(), 0) << name;
    }
}

// A protocol from outside: blocks never closed end at the next block, no more blocks than the bound
// are read, and the faulty blocks of one answer come in one message with one file.
TEST_F(LStBProtokollTest, UngeschlosseneBloeckeEineMeldung)
{
    // Pads the ticket to ten digits, so 3 becomes "0000000003". The block is never closed, so each
    // one ends only where the next begins.
    const auto block = [](int n) { return u"<Nutzdatenblock nutzdatenTicket=\"%1\" code=\"5\"><Text>Fehler %1</Text>"_s.arg(n, 10, 10, QLatin1Char('0')); };
    const QString drei = u"<DatenTeil code=\"1\">"_s + block(1) + block(2) + block(3) + u"</DatenTeil>"_s;
    QList<elster::LStBFehlerblock> bloecke = elster::ProtokollAuswerten(db(), drei, u"T-9"_s, false);
    ASSERT_EQ(bloecke.size(), 3);
    EXPECT_EQ(bloecke[0].Text, block(1));
    EXPECT_EQ(bloecke[1].Text, block(2));
    // The last block has no following block, so it runs to the end of the input and keeps the
    // closing `DatenTeil` tag.
    EXPECT_EQ(bloecke[2].Text, block(3) + u"</DatenTeil>"_s);
    EXPECT_EQ(bloecke[2].NutzdatenTicket, u"0000000003"_s);

    // Declines viewing, so `FehlerbloeckeZeigen` shows its one question and opens nothing.
    dialoge_.antworte(dialoge::vbNein);
    const QString datei = elster::FehlerbloeckeZeigen(mandant(), u"T-9"_s, bloecke);
    EXPECT_EQ(dialoge_.texte(), QStringList{u"Protokoll für Transferticket: T-9\r\r3 Nutzdatenblöcke wurden zurückgewiesen: "
                                            "0000000001 (Code 5), 0000000002 (Code 5), 0000000003 (Code 5).\r\r"
                                            "Möchten Sie das Fehlerprotokoll ansehen?"_s});
    const QString inhalt = lstbtest::programmAusgabe(u"cat"_s, {datei});
    // The file joins the block texts with CRLF between them, with none after the last.
    EXPECT_EQ(inhalt, block(1) + u"\r\n"_s + block(2) + u"\r\n"_s + block(3) + u"</DatenTeil>"_s);

    QString viele = u"<DatenTeil code=\"1\">"_s;
    // Builds 500 more blocks than the bound, so the cut-off must drop the surplus.
    for (int n = 1; n <= elster::ProtokollBloeckeHoechstens + 500; ++n)
        viele += block(n);
    bloecke = elster::ProtokollAuswerten(db(), viele, u"T-9"_s, false);
    ASSERT_EQ(bloecke.size(), elster::ProtokollBloeckeHoechstens);
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbNein);
    elster::FehlerbloeckeZeigen(mandant(), u"T-9"_s, bloecke);
    ASSERT_EQ(dialoge_.texte().size(), 1);
    // The message names twenty blocks and counts the rest. The text holds only if
    // `ProtokollBloeckeHoechstens` is 10000: 20 named plus 9980 more.
    EXPECT_TRUE(dialoge_.texte()[0].contains(u"0000000020 (Code 5) und 9980 weitere."_s)) << dialoge_.texte()[0].toStdString();
    QFile::remove(datei);
}

// Test mode marks the three requests; the row changes of a protocol that cannot be stored leave the
// receipt unconfirmed and the protocol in the data folder; the diagnosis mode records the run.
TEST_F(LStBProtokollTest, OhneGespeicherteAenderungKeineEmpfangsbestaetigung)
{
    const int a = zeile(1, 1, u"T-1"_s, u"0000000001"_s);
    testhilfe::ElsterSimServer server;
    server.protokolle[u"T-1"_s] = {{u"ID-1"_s, testhilfe::ElsterSimServer::protokollText(0)}};
    // Makes the row update fail, so the protocol's result cannot be stored.
    schreibfehler(u"UPDATE"_s);
    k_.TestModus = true;
    k_.DiagnoseModus = true;
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    const auto e = elster::ProtokollAnfordern(k_, a);
    const QStringList texte = dialoge_.texte();
    // The diagnosis text must record the request XML before the Id is known, the ticket, the Id,
    // the UTF-8 flag and the decoded protocol between `Dekodiert` tags.
    for (const QString& teil : {u"<XML vor Ermittlung Id>\r\n<?xml"_s, u"<Transferticket>T-1</Transferticket>\r\n"_s,
                                u"<AbholId>ID-1</AbholId>\r\n"_s, u"<UTF8-Format>Ja</UTF8-Format>\r\n"_s,
                                u"<Dekodiert>\r\n"_s + testhilfe::ElsterSimServer::protokollText(0) + u"\r\n</Dekodiert>"_s})
        EXPECT_TRUE(k_.DiagnoseText.contains(teil)) << teil.toStdString();
    // Answers the question that `LStBDiagnoseSchreiben` asks; the written file must then equal
    // `DiagnoseText` exactly.
    dialoge_.antworte(dialoge::vbNein);
    elster::LStBDiagnoseSchreiben(k_);
    EXPECT_EQ(lstbtest::programmAusgabe(u"cat"_s, {mandant().DatenPfad + u"/DiagnoseZQLohnLStB.txt"_s}), k_.DiagnoseText);
    dialoge_.leeren();
    EXPECT_EQ(server.bestaetigungen, QStringList());
    // The row keeps status 1, with an empty third part. Nothing was confirmed to the server.
    EXPECT_EQ(zeilen(), QStringList{u"%1:1:"_s.arg(a)});
    ASSERT_EQ(texte.size(), 2);
    EXPECT_TRUE(texte[1].startsWith(u"Protokoll für Transferticket: T-1\r\rDas Ergebnis des Protokolls zur ID ID-1 "
                                               "konnte nicht gespeichert werden.\rFehler: "_s))
        << texte[1].toStdString();
    ASSERT_EQ(e.Aufbewahrt.size(), 1);
    // The message ends with the path of the kept file, which holds the protocol text unchanged.
    EXPECT_TRUE(texte[1].endsWith(e.Aufbewahrt[0]));
    EXPECT_EQ(lstbtest::programmAusgabe(u"cat"_s, {e.Aufbewahrt[0]}), testhilfe::ElsterSimServer::protokollText(0));
    // In test mode, every document the server received carries the test marker, and the context
    // records the same marker value.
    for (const auto& ein : server.eingaenge)
        EXPECT_TRUE(ein.dokument.contains("<Testmerker>955267181</Testmerker>"));
    EXPECT_EQ(k_.TestMerker, u"955267181"_s);
}

// Before anything is sent: an empty list, a row that has gone, a row without a ticket.
TEST_F(LStBProtokollTest, OhneZeileOderTicketWirdNichtsAngefragt)
{
    testhilfe::ElsterSimServer server;
    dialoge_.antworte(dialoge::vbOK);
    // With no row given, the run ends without a completion step, and `beschaeftigt_` is back at
    // zero.
    auto e = elster::ProtokollAnfordern(k_, std::nullopt);
    EXPECT_FALSE(e.Ende.Abschlussschritt);
    EXPECT_EQ(beschaeftigt_, 0);

    dialoge_.antworte(dialoge::vbOK);
    // Id 4711 names no row, so the run reports that the selection is gone and asks for the list to
    // be rebuilt.
    e = elster::ProtokollAnfordern(k_, 4711);
    EXPECT_TRUE(e.Ende.ListeNeuAufbauen);

    // One row without a ticket, and one status-3 row whose cancellation ticket is only blanks.
    // Both get the same refusal, so for status 3 the cancellation ticket is what counts, and
    // blanks count as none.
    const int ohne = zeile(1, 1, QString(), u"0000000001"_s);
    const int leer = zeile(2, 3, u"T-1"_s, u"0000000001"_s, u"  "_s);
    dialoge_.antworte(dialoge::vbOK);
    dialoge_.antworte(dialoge::vbOK);
    elster::ProtokollAnfordern(k_, ohne);
    elster::ProtokollAnfordern(k_, leer);
    const QString keinTicket = u"Für diese Sendung ist kein Transferticket gespeichert.\rOhne Transferticket kann kein Protokoll "
                               "angefordert werden; bitte nutzen Sie die Nachforschung."_s;
    EXPECT_EQ(dialoge_.texte(),
              (QStringList{u"Es sind keine offenen Daten vorhanden, für die ein Protokoll angefordert werden könnte."_s,
                           u"Die gewählte Sendung ist nicht mehr offen (sie wurde inzwischen geändert oder gelöscht).\r"
                           "Die Liste wird neu aufgebaut."_s,
                           keinTicket, keinTicket}));
    // None of the four calls reached the server, and both rows remain.
    EXPECT_TRUE(server.eingaenge.isEmpty());
    EXPECT_EQ(zeilen().size(), 2);
}

// No Id yet; a package that cannot be decoded before a good one; the stand-in without a server.
TEST_F(LStBProtokollTest, KeineIdDekodierfehlerUndStellvertreter)
{
    const int a = zeile(1, 1, u"T-1"_s, u"0000000001"_s);
    {
        // This server has no protocol for T-1. The request is its only incoming document, and
        // nothing is fetched.
        testhilfe::ElsterSimServer server;
        dialoge_.antworte(dialoge::vbOK);
        const auto e = elster::ProtokollAnfordern(k_, a);
        EXPECT_EQ(dialoge_.texte(), QStringList{u"Protokoll für Transferticket: T-1\r\rEs wurden keine abzuholenden Daten "
                                                "zurückgemeldet.\rDie Protokollanforderung sollte zu einem späteren Zeitpunkt wiederholt werden."_s});
        EXPECT_TRUE(e.Ende.ListeNeuAufbauen);
        EXPECT_EQ(server.eingaenge.size(), 1);
    }
    {
        dialoge_.leeren();
        testhilfe::ElsterSimServer server;
        server.protokolle[u"T-1"_s] = {{u"ID-1"_s, testhilfe::ElsterSimServer::protokollText(0)},
                                      {u"ID-2"_s, testhilfe::ElsterSimServer::protokollText(0)}};
        // The packet of ID-1 fails to decode. The run reports that failure, continues with ID-2,
        // and confirms only ID-2. The row still reaches status 2 from ID-2's code 0.
        server.kaputtePakete = {u"ID-1"_s};
        for (int i = 0; i < 4; ++i)
            dialoge_.antworte(dialoge::vbOK);
        const auto e = elster::ProtokollAnfordern(k_, a);
        ASSERT_EQ(dialoge_.texte().size(), 4);
        EXPECT_EQ(dialoge_.texte()[0], u"Fehler beim Auswerten der Elster-Antwortdaten!\r\nFehler: 619000012\r\n"_s
                                           + elster::EricFehlerText(eric::EntschluesselungFehlgeschlagen));
        EXPECT_EQ(server.bestaetigungen, QStringList{u"ID-2"_s});
        EXPECT_EQ(dialoge_.texte()[3], Ende);
        EXPECT_EQ(zeilen(), QStringList{u"%1:2:"_s.arg(a)});
    }
    dialoge_.leeren();
    // No server object exists at this point, so the request stays in the local outbox.
    db().Execute(u"UPDATE LStBescheinigung SET Status = 1"_s, dao::dbFailOnError);
    dialoge_.antworte(dialoge::vbOK);
    const auto e = elster::ProtokollAnfordern(k_, a);
    // Kept in the outbox: a plain message naming the file, no processing error.
    const QString datei = eric::LetzteAusgangsDatei();
    // The message names the outbox file. It is shown as a plain information with OK only, not as a
    // processing error.
    EXPECT_EQ(dialoge_.texte(),
              QStringList{u"Die Protokollanforderung wurde nicht übermittelt: Das Dokument liegt im lokalen Ausgang.\r\n"_s + datei});
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbNurOK | dialoge::vbInformation);
    EXPECT_TRUE(e.Ende.ListeNeuAufbauen);
    int rc = -1;
    // The kept request must validate against the schema. It must also carry T-1 as its
    // `lieferticket` attribute.
    const QString aus =
        lstbtest::programmAusgabe(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, schema(u"ElsterLohnDaten_18.xsd"_s), datei}, &rc);
    EXPECT_EQ(rc, 0) << aus.toStdString();
    EXPECT_EQ(lstbtest::xpath(u"string(//*[local-name()='Anfrage']/@lieferticket)"_s, datei), u"T-1"_s);
    EXPECT_EQ(eric::EricOffenePuffer(), 0);
}

// The enquiry letter: the cancellation's ticket and date for a row of status 3, three address lines
// even when the third is empty, on the clipboard; the contact form opened. No does nothing.
TEST_F(LStBProtokollTest, NachforschungsbriefInDerZwischenablage)
{
    // The clipboard calls below need a `QGuiApplication` instance.
    ASSERT_NE(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
    db().Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Größe & Söhne GmbH', [Adresse 2] = 'Hauptstraße 1', [Adresse 3] = NULL"_s,
                 dao::dbFailOnError);
    const int storno = zeile(1, 3, u"T-1"_s, u"0000000001"_s, u"S-7"_s);
    const int gesendet = zeile(2, 1, u"T-2"_s, u"0000000001"_s);

    // A known clipboard text shows that answering No leaves it untouched.
    QGuiApplication::clipboard()->setText(u"vorher"_s);
    dialoge_.antworte(dialoge::vbNein);
    auto ende = elster::LStBNachforschung(k_, storno);
    EXPECT_FALSE(ende.Abschlussschritt);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"vorher"_s);
    EXPECT_TRUE(geoeffnet_.isEmpty());
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Soll die markierte Bescheinigung jetzt per \rNachforschungs-Formular bei "
                                                      "ELSTER angefragt werden?\r\r"_s));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage);

    // The send time is formatted with the default locale's short format, as the letter is expected
    // to do.
    const QString datum = QLocale().toString(QDateTime(QDate(2025, 2, 1), QTime(11, 15, 0)), QLocale::ShortFormat);
    dialoge_.antworte(dialoge::vbJa);
    ende = elster::LStBNachforschung(k_, storno);
    EXPECT_TRUE(ende.Abschlussschritt);
    // For the status-3 row, the letter names the cancellation ticket S-7, not T-1. The empty third
    // address line leaves the final blank CRLF pair.
    const QString brief = u"Sehr geehrte Damen und Herren,\r\n\r\nfür die nachfolgend aufgeführte Sendung ist es uns leider nicht "
                          "möglich, ein Protokoll zu bekommen:\r\n\r\nTransferticket: S-7\rVersanddatum: "_s
        + datum
        + u"\r\n\r\nWir bitten um Prüfung und Nachricht darüber an uns.\r\n\r\nMit freundlichen Grüßen\r\n\r\n"
          "Größe & Söhne GmbH\r\nHauptstraße 1\r\n\r\n"_s;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), brief);
    EXPECT_EQ(geoeffnet_, QStringList{elster::LStBNachforschungsAdresse});

    QString ticket, versand;
    // For a status-1 row, the row's own ticket and send time are returned.
    elster::NachforschungsAngaben(db(), gesendet, ticket, versand);
    EXPECT_EQ(ticket, u"T-2"_s);
    EXPECT_EQ(versand, QLocale().toString(QDateTime(QDate(2025, 1, 20), QTime(8, 0, 0)), QLocale::ShortFormat));
    // For an unknown Id, both outputs are cleared, although they held T-2 and a time before the
    // call.
    elster::NachforschungsAngaben(db(), 4711, ticket, versand);
    EXPECT_EQ(ticket + versand, QString());
}

} // namespace
