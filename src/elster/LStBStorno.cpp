/*
 * Builds and sends the cancellation of a confirmed wage tax certificate that is stored in the
 * LStBescheinigung table. LStBStornieren reads the row's stored parts and hands them to
 * LStBStornoDokument. For payroll years up to 2015 that document is the stored certificate again,
 * with its amounts zeroed by LStBNullBescheinigung; for later years LStBStornoXml builds a
 * separate LStBStorno document. LStBUebertragen then sends it. Only after a successful send does a
 * transaction move the row from Status 2 to Status 3; if that write fails, the sent document is
 * kept in a file instead.
 */
#include "elster/LStBStorno.h"

#include "data/Mandant.h"
#include "elster/Anfragen.h"
#include "elster/ElsterHilfen.h"
#include "elster/EricAufrufe.h"
#include "frame/Programm.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/eric/Fehlercodes.h"
#include "plattform/hilfen/Texte.h"

using namespace Qt::StringLiterals;

namespace elster {

namespace {

const QString CR = u"\r"_s;

void melden(const QString& text, int stil = dialoge::vbNurOK) { dialoge::MsgBox(text, stil); }

// Finds the text between the literal tags <tag> and </tag>, so an element written with attributes,
// such as <KmId a="1">, is not matched. The value comes back in its stored, already escaped form.
QString wert(const QString& teil, const QString& tag)
{
    return hilfen::TextZwischen(teil, u"<"_s + tag + u">"_s, u"</"_s + tag + u">"_s);
}

} // namespace

// The version number is the last part of the namespace, so versions 1 and 2 give different
// namespaces.
QString LStBStornoNamensraum(int Version) { return u"http://finkonsens.de/elster/elsterlohn/lstbstorno/v%1"_s.arg(Version); }

// Example: 2021 gives 1, while 2022 and later give 2. The result chooses both the namespace and
// the version attribute in LStBStornoXml.
int LStBStornoVersion(int Jahr) { return Jahr < 2022 ? 1 : 2; }

void LStBStornoXml(QString& Xml, const QString& Meldung1, const QString& Meldung2, int Jahr)
{
    // This must match exactly the opening tag that LStBNutzdatenHeader writes; if the two differ,
    // TextZwischen finds no header and the block is sent without one.
    const QString kopfAnfang = u"<NutzdatenHeader version=\"11\">"_s;
    const int version = LStBStornoVersion(Jahr);
    // KmId, ETIN, IdNr and Ordnungsmerkmal come from the first stored part; the employer's name
    // and tax number come from the second.
    const QString kmId = wert(Meldung1, u"KmId"_s);
    const QString eTin = wert(Meldung1, u"ETIN"_s);
    const QString idNr = wert(Meldung1, u"IdNr"_s);
    // Only the header's inner text is kept from Xml; the surrounding Nutzdatenblock and Nutzdaten
    // tags are written again here. The new KmId is the stored one with "Storno" appended, and
    // RefKmId points to the original. Example: a stored KmId of A1 gives
    // <KmId>A1Storno</KmId><RefKmId>A1</RefKmId>.
    QString x = u"<DatenTeil><Nutzdatenblock>"_s + kopfAnfang + hilfen::TextZwischen(Xml, kopfAnfang, u"</NutzdatenHeader>"_s)
        + u"</NutzdatenHeader><Nutzdaten><LStBStorno xmlns=\""_s + LStBStornoNamensraum(version) + u"\" version=\""_s
        + QString::number(version) + u"\"><Anweisung art=\"Storno\"><KmId>"_s + kmId + u"Storno</KmId><RefKmId>"_s + kmId
        + u"</RefKmId></Anweisung><Zuflussjahr>"_s + QString::number(Jahr) + u"</Zuflussjahr><Allgemein>"_s;
    // ETIN and IdNr are optional and are written only when the stored certificate had them;
    // Ordnungsmerkmal is always written, even if empty.
    if (!eTin.isEmpty())
        x += u"<ETIN>"_s + eTin + u"</ETIN>"_s;
    if (!idNr.isEmpty())
        x += u"<IdNr>"_s + idNr + u"</IdNr>"_s;
    x += u"<Ordnungsmerkmal>"_s + wert(Meldung1, u"Ordnungsmerkmal"_s) + u"</Ordnungsmerkmal></Allgemein><Arbeitgeber><ArbGName>"_s
        + wert(Meldung2, u"ArbGName"_s) + u"</ArbGName><ArbGStNr>"_s + wert(Meldung2, u"ArbGStNr"_s)
        + u"</ArbGStNr></Arbeitgeber></LStBStorno></Nutzdaten></Nutzdatenblock></DatenTeil>"_s;
    Xml = x;
}

void LStBNullBescheinigung(QString& Meldung2)
{
    // The search ignores case; without <Arbeitgeber> the text stays as it is.
    const qsizetype ag = Meldung2.indexOf(u"<Arbeitgeber>"_s, 0, Qt::CaseInsensitive);
    if (ag < 0)
        return;
    QString x = u"<Besteuerungsgrundlagen><AnzahlU>0</AnzahlU><BruttoArbLohn"_s;
    // The three characters after "lStTab=" are copied, for example "1" together with its quotes.
    // The bound check keeps mid inside the string. The search covers the whole of Meldung2, not
    // only the part before <Arbeitgeber>.
    const qsizetype tab = Meldung2.indexOf(u"lStTab="_s, 0, Qt::CaseInsensitive);
    if (tab >= 0 && tab + 7 + 3 <= Meldung2.size())
        x += u" lStTab="_s + Meldung2.mid(tab + 7, 3);
    x += u">0.00</BruttoArbLohn><LSteuer>0.00</LSteuer><Soli>0.00</Soli>"_s;
    // The child tax amounts are written, as zero, only when the stored certificate contains them.
    if (Meldung2.contains(u"<ArbnKiSteuer"_s, Qt::CaseInsensitive))
        x += u"<ArbnKiSteuer>0.00</ArbnKiSteuer>   "_s;
    if (Meldung2.contains(u"<EhegKiSteuer"_s, Qt::CaseInsensitive))
        x += u"<EhegKiSteuer>0.00</EhegKiSteuer>   "_s;
    // Everything before <Arbeitgeber> is dropped and the zero block takes its place; the rest is
    // kept from <Arbeitgeber> on.
    Meldung2 = x + Meldung2.mid(ag);
}

QString LStBStornoDokument(const QString& NutzdatenTicket, const QString& Bundesland, const QString& Meldung1,
                           const QString& Meldung2, int Jahr, const QString& Datenlieferant)
{
    QString xml;
    LStBNutzdatenHeader(xml, NutzdatenTicket, Bundesland, Datenlieferant);
    // The test Jahr > 2015 is the same year boundary as the question in LStBStornieren, which asks
    // about jahr <= 2015. From 2016 only the header is reused.
    if (Jahr > 2015) {
        LStBStornoXml(xml, Meldung1, Meldung2, Jahr);
        return xml;
    }
    // A copy is needed because Meldung2 is const; the zeroed second part follows the unchanged
    // first part inside the same block.
    QString null = Meldung2;
    LStBNullBescheinigung(null);
    xml += Meldung1 + null;
    NutzdatenblockEnde(xml);
    DatenTeilEinfassen(xml);
    return xml;
}

LStBStornoErgebnis LStBStornieren(LStBKontext& k, std::int32_t LfdNr)
{
    LStBStornoErgebnis e;
    // Without a client or database the function returns silently, with Abschlussschritt false.
    if (!k.Mandant || !k.Mandant->MandantDB()) {
        e.Ende.Abschlussschritt = false;
        return e;
    }
    data::Mandant& m = *k.Mandant;
    const int jahr = m.AbrJahr;
    if (dialoge::MsgBox(u"Soll die markierte Bescheinigung jetzt durch eine "_s
                            + (jahr <= 2015 ? u"Nullmeldung storniert"_s : u"Stornomeldung zurückgenommen"_s) + u" werden?"_s,
                        dialoge::vbJaNein | dialoge::vbFrage)
        != dialoge::vbJa) {
        e.Ende.Abschlussschritt = false;
        return e;
    }
    // The busy state begins only after the user confirms. Every later return must end it, either
    // through sanduhrEnde or inside LStBUebertragen.
    if (k.Beschaeftigt)
        k.Beschaeftigt();
    auto sanduhrEnde = [&] {
        if (k.SanduhrEnde)
            k.SanduhrEnde();
    };

    dao::Database& db = *m.MandantDB();
    int status = 0;
    QString land, ndTicket, m1, m2;
    try {
        dao::Recordset rs = db.OpenRecordset(
            u"SELECT Status, Bundesland, NutzdatenTicket, XMLMeldung1, XMLMeldung2 FROM LStBescheinigung WHERE LfdNr = ?"_s,
            dao::Parameter{LfdNr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        // If no row is found, status stays 0 and the check below rejects the cancellation.
        if (!rs.Eof()) {
            status = static_cast<int>(rs["Status"].alsLong());
            land = rs["Bundesland"].alsText();
            ndTicket = rs["NutzdatenTicket"].alsText();
            m1 = rs["XMLMeldung1"].alsText();
            m2 = rs["XMLMeldung2"].alsText();
        }
    } catch (const basis::Fehler& f) {
        // A locked or failing database: nothing was sent yet.
        sanduhrEnde();
        melden(LStBDatenbankFehlerText(u"Die gewählte Bescheinigung konnte nicht gelesen werden! Es wurde nichts gesendet."_s, f));
        return e;
    }
    // Without the row or its stored certificate there is nothing to cancel: an empty cancellation
    // would be sent and the row set to 3 all the same.
    if (status != 2) {
        sanduhrEnde();
        melden(u"Die gewählte Bescheinigung ist nicht mehr als bestätigte Sendung vorhanden"_s + CR
               + u"(sie wurde inzwischen geändert oder gelöscht). Es wurde nichts gesendet."_s);
        // The row has changed, so the list is rebuilt to show its current state.
        e.Ende.ListeNeuAufbauen = true;
        return e;
    }
    // Parts that hold only whitespace count as missing too.
    if (m1.trimmed().isEmpty() || m2.trimmed().isEmpty() || land.trimmed().isEmpty() || ndTicket.trimmed().isEmpty()) {
        sanduhrEnde();
        melden(u"Zu dieser Bescheinigung sind die gesendeten Daten nicht vollständig gespeichert."_s + CR
               + u"Eine Stornierung kann daraus nicht erstellt werden. Es wurde nichts gesendet."_s);
        return e;
    }

    const QString dokument = LStBStornoDokument(ndTicket, land, m1, m2, jahr, k.Datenlieferant);
    k.TestMerker = k.TestModus ? LStBTestmerkerVersand : QString();
    const LStBUebertragung u = LStBUebertragen(k, dokument);
    e.Code = u.Code;
    e.Ausgangsdatei = u.Ausgangsdatei;
    // LStBUebertragen has already shown the transfer header error, so no second message appears.
    if (u.Transferheaderfehler)
        return e;
    // The cancellation is kept in the outbox, and the row stays in Status 2.
    if (u.Code == eric::NichtUebermittelt) {
        melden(AusgangMeldungText(u"Die Stornierung wurde"_s, u.Ausgangsdatei), dialoge::vbNurOK | dialoge::vbInformation);
        return e;
    }
    // Status 2 is left unchanged, so the cancellation can be sent again.
    if (u.Code != 0) {
        melden(SendeFehlerMelden(u.Code) + LStBBefundeText(u.Code, u.Befunde) + CR + CR
               + u"Der Storno-Sendevorgang sollte wiederholt werden."_s);
        return e;
    }
    e.StornoTransferTicket = u.TransferTicket;
    // Jetzt lets the caller supply the time. The same value is written to the row and to the
    // backup file.
    const QDateTime zeit = k.Jetzt ? k.Jetzt() : QDateTime::currentDateTime();
    // The condition Status = 2 ensures that only the row that was read is updated. If it changed
    // in the meantime, fewer than one row is affected, the throw ends the transaction work, and
    // fehler carries the message.
    const QString fehler = LStBInTransaktion(m, [&](dao::Database& d) {
        if (d.Execute(u"UPDATE LStBescheinigung SET StornoVersandDatum = ?, StornoTransferTicket = ?, Status = 3 "
                      "WHERE LfdNr = ? AND Status = 2"_s,
                      dao::Parameter{zeit, e.StornoTransferTicket, LfdNr}, dao::dbFailOnError)
            != 1)
            throw basis::Fehler(3021, u"Die Zeile der Bescheinigung wurde nicht mehr gefunden."_s);
    });
    e.Gespeichert = fehler.isEmpty();
    if (e.Gespeichert) {
        e.Ende.ListeNeuAufbauen = true;
        melden(u"Der Storno-Versand wurde durchgeführt!"_s + CR + CR + u"Für die Stornierung muss anschließend ein Protokoll abgeholt"_s + CR
               + u"werden (i.d.R. frühestens nach 1 Tag), bevor ein erneuter"_s + CR + u"Versand nach Korrektur der Daten erfolgen kann."_s);
        return e;
    }
    // The backup holds the row number, ticket, time, error and the full sent document, so the row
    // can be set to Status 3 by hand. e.Sicherungsdatei is empty if the file could not be written,
    // and LStBNichtGespeichertText then says so.
    QString inhalt = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LStBStornoNichtGespeichert>\n"_s;
    XmlElement(inhalt, u"LfdNr"_s, QString::number(LfdNr), false);
    XmlElement(inhalt, u"StornoTransferTicket"_s, e.StornoTransferTicket, false);
    XmlElement(inhalt, u"StornoVersandDatum"_s, zeit.toString(u"yyyy-MM-dd HH:mm:ss"_s), false);
    XmlElement(inhalt, u"Fehler"_s, fehler, false);
    XmlElement(inhalt, u"Dokument"_s, dokument, false);
    inhalt += u"</LStBStornoNichtGespeichert>\n"_s;
    e.Sicherungsdatei =
        LStBDatendateiSichern(m, u"LStB_Storno_nicht_gespeichert_"_s + LStBDateinamenTeil(e.StornoTransferTicket), inhalt);
    melden(LStBNichtGespeichertText(u"Die Stornierung wurde übermittelt"_s, u"konnte"_s, e.StornoTransferTicket, fehler,
                                    e.Sicherungsdatei)
               + u"Bitte senden Sie diese Stornierung nicht noch einmal: Sie ist bereits übermittelt."_s + CR
               + u"Das Verarbeitungsprotokoll kann mit dem Transferticket nachgefragt werden."_s,
           dialoge::vbKritisch);
    return e;
}

} // namespace elster
