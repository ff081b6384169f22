/*
 * Sends wage tax certificates to the tax authority through the ERiC library and records the
 * outcome in the LStBescheinigung table. LStBSenden has LStBVersandDokument group the rows by
 * federal state into one DatenTeil. It passes that document to LStBUebertragen, which creates the
 * transfer header and then checks and sends in a single call. After that, every sent row is
 * inserted with Status 1 through LStBInTransaktion. If the insert fails after a successful send,
 * LStBDatendateiSichern writes the sent data to a new file in the client's data folder. The
 * remaining functions build message texts and the XML pieces shared with the cancellation code.
 */
#include "elster/LStBVersand.h"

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

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

const QString CR = u"\r"_s;
const QString CRLF = u"\r\n"_s;

QString versionClient() { return basis::VersionKurz(); }

void melden(const QString& text, int stil = dialoge::vbNurOK, const QString& titel = QString())
{
    dialoge::MsgBox(text, stil, titel);
}

// The file that keeps what was sent when it could not be recorded: enough to enter the rows by hand.
QString sicherungsInhalt(const QString& ticket, const QDateTime& zeit, const QString& fehler,
                         const QList<LStBVersandZeile>& zeilen)
{
    // Each row becomes one Zeile element that holds everything the insert in LStBSenden would have
    // stored.
    QString x = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LStBVersandNichtGespeichert>\n"_s;
    XmlElement(x, u"TransferTicket"_s, ticket, false);
    XmlElement(x, u"VersandDatum"_s, zeit.toString(u"yyyy-MM-dd HH:mm:ss"_s), false);
    XmlElement(x, u"Fehler"_s, fehler, false);
    for (const LStBVersandZeile& z : zeilen) {
        QString zeile;
        XmlElement(zeile, u"PersonalNr"_s, QString::number(z.PersonalNr), false);
        XmlElement(zeile, u"Bundesland"_s, z.Bundesland, false);
        XmlElement(zeile, u"Von"_s, z.Von.toString(u"yyyy-MM-dd"_s), false);
        XmlElement(zeile, u"Bis"_s, z.Bis.toString(u"yyyy-MM-dd"_s), false);
        XmlElement(zeile, u"NutzdatenTicket"_s, z.NutzdatenTicket, false);
        XmlElement(zeile, u"XMLMeldung1"_s, z.Meldung1, false);
        XmlElement(zeile, u"XMLMeldung2"_s, z.Meldung2, false);
        XmlElement(x, u"Zeile"_s, zeile, true, true);
    }
    x += u"</LStBVersandNichtGespeichert>\n"_s;
    return x;
}

// The findings of a failed check as the return buffer lists them (its <Text> elements); empty
// when the buffer names none.
QString befundeLesen(eric::Puffer puffer)
{
    QString text = RueckgabepufferLesen(puffer, false);
    // A buffer without any <Text> element counts as having no findings, and LStBBefundeText then
    // adds nothing to the message.
    if (!text.contains(u"<Text>"_s, Qt::CaseInsensitive))
        return QString();
    TextElementeAuslesen(text);
    return text.trimmed();
}

} // namespace

QString LStBBefundeText(std::int32_t Code, const QString& Befunde)
{
    if (Befunde.isEmpty())
        return QString();
    // A broken document can name hundreds of lines; the first ones show what to mend.
    constexpr int Hoechstens = 20;
    QStringList zeilen = Befunde.split(u"\r\n"_s);
    // Example: 25 lines give weitere = 5, so the first 20 lines are shown, followed by "... und 5
    // weitere". With 20 lines or fewer, weitere is at most 0 and every line is shown.
    const int weitere = static_cast<int>(zeilen.size()) - Hoechstens;
    if (weitere > 0) {
        zeilen = zeilen.mid(0, Hoechstens);
        zeilen << u"... und %1 weitere"_s.arg(weitere);
    }
    // The two leading CRs separate these findings from the SendeFehlerMelden text they are
    // appended to. The heading depends on whether the code is Plausibilitaetsfehler.
    return CR + CR
        + (Code == eric::Plausibilitaetsfehler ? u"Es wurden Plausibilitätsfehler festgestellt:"_s : u"Ergebnis der Prüfung:"_s) + CR
        + zeilen.join(CR);
}

// The same cleaned and escaped text goes into both the data block header and the transfer header,
// so the two always agree.
QString LStBDatenLieferant(const QString& Datenlieferant) { return XmlMaskieren(TextBereinigen(Datenlieferant)); }

void LStBNutzdatenHeader(QString& Xml, const QString& NutzdatenTicket, const QString& Bundesland, const QString& Datenlieferant)
{
    // The Nutzdaten element is left open for the certificates and is closed later by
    // NutzdatenblockEnde. LStBStornoXml looks for the exact opening <NutzdatenHeader
    // version="11">.
    Xml += u"<Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>"_s + XmlMaskieren(NutzdatenTicket)
        + u"</NutzdatenTicket><Empfaenger id=\"L\">"_s + XmlMaskieren(Bundesland) + u"</Empfaenger><Hersteller><ProduktName>"_s
        + XmlMaskieren(frame::ProduktName) + u"</ProduktName><ProduktVersion>"_s + basis::VersionVoll()
        + u"</ProduktVersion></Hersteller>"_s
        + u"<DatenLieferant>"_s + LStBDatenLieferant(Datenlieferant) + u"</DatenLieferant></NutzdatenHeader><Nutzdaten>"_s;
}

void NutzdatenblockEnde(QString& Xml) { Xml += u"</Nutzdaten></Nutzdatenblock>"_s; }

// This is called once, after the last block is closed, and wraps every block together.
void DatenTeilEinfassen(QString& Xml) { Xml = u"<DatenTeil>"_s + Xml + u"</DatenTeil>"_s; }

QString SendeFehlerMelden(std::int32_t Code)
{
    return u"Fehler beim Versenden der Elster-Daten!"_s + CRLF + CRLF + u"Fehler: "_s + QString::number(Code) + CRLF
        + EricFehlerText(Code);
}

QString TransferheaderFehlerText(std::int32_t Code, const QString& Zusatz)
{
    return u"Fehler bei der Erzeugung der Elster-Daten für den Transferheader!"_s + Zusatz + CRLF + CRLF + u"Fehler: "_s
        + QString::number(Code) + CRLF + EricFehlerText(Code);
}

// Returns false after telling the user why. An empty list is reported before a list with no marked
// rows.
bool LStBVersandVorpruefen(int Zeilen, int Markiert)
{
    if (Zeilen <= 0) {
        melden(u"Es sind noch keine Verarbeitungsdaten vorhanden."_s);
        return false;
    }
    if (Markiert <= 0) {
        melden(u"Bitte markieren Sie zuerst einzelne oder alle Zeilen zur Bearbeitung."_s);
        return false;
    }
    return true;
}

bool LStBVersandBestaetigen(int Fehlerhaft, int Bestanden, const QString& Titelzeile)
{
    // If there are faulty rows, the user is asked only whether to send the remaining ones.
    // Example: Fehlerhaft 2 and Bestanden 3 lead to a question about 3 certificates. If none
    // remain, the user is told to correct the input first.
    if (Fehlerhaft > 0) {
        const QString m = u"Es wurden "_s + QString::number(Fehlerhaft) + u" fehlerhafte Daten ermittelt."_s;
        if (Bestanden > 0)
            return dialoge::MsgBox(m + CR + u"Sollen die restlichen Daten ("_s + QString::number(Bestanden)
                                       + u" Bescheinigung(en)) jetzt übertragen werden?"_s,
                                   dialoge::vbJaNein | dialoge::vbFrage)
                == dialoge::vbJa;
        melden(m + CR + u"Bitte korrigieren Sie zuerst die entsprechenden Eingaben."_s);
        return false;
    }
    // With neither faulty nor passed rows, the function returns false without a message.
    if (Bestanden <= 0)
        return false;
    return dialoge::MsgBox(u"Soll(en) die "_s + QString::number(Bestanden) + u" Bescheinigung(en) jetzt übertragen werden?"_s,
                           dialoge::vbJaNein | dialoge::vbFrage, frame::ProduktName + u" - "_s + Titelzeile)
        == dialoge::vbJa;
}

QString LStBVersandDokument(QList<LStBVersandZeile>& Zeilen, const QString& Datenlieferant,
                            const LStBBescheinigungErzeuger& Erzeuger, QList<LStBVersandZeile>* Fehlgeschlagen)
{
    // The certificates of one state follow each other, so that each state gets one data block.
    std::stable_sort(Zeilen.begin(), Zeilen.end(),
                     [](const LStBVersandZeile& a, const LStBVersandZeile& b) { return a.Bundesland < b.Bundesland; });
    QList<LStBVersandZeile> gebaut;
    QString xml;
    QString land;
    bool offen = false;
    int block = 0;
    // z is a copy, so the ticket and the built parts go only into gebaut.
    for (LStBVersandZeile z : Zeilen) {
        QString m1 = z.Meldung1, m2 = z.Meldung2;
        // If either stored part is missing, both are discarded and rebuilt by Erzeuger, so a
        // certificate never mixes a stored half with a newly built one.
        if (m1.isEmpty() || m2.isEmpty()) {
            m1.clear();
            m2.clear();
            if (Erzeuger)
                Erzeuger(z.PersonalNr, z.Von, z.Bis, m1, m2);
        }
        // A row that still lacks a part is listed as failed and left out of the document.
        // LStBSenden then sends nothing at all.
        if (m1.isEmpty() || m2.isEmpty()) {
            if (Fehlgeschlagen)
                Fehlgeschlagen->append(z);
            continue;
        }
        // A new block starts whenever the state changes. Example: the states BY, BY, HE give block
        // 1 for both BY rows and block 2 for HE.
        if (!offen || z.Bundesland != land) {
            if (offen)
                NutzdatenblockEnde(xml);
            ++block;
            land = z.Bundesland;
            // The ticket is the block number padded with zeros to 10 digits, so block 2 gives
            // 0000000002. Every row in the block receives the same ticket.
            LStBNutzdatenHeader(xml, u"%1"_s.arg(block, 10, 10, QLatin1Char('0')), land, Datenlieferant);
            offen = true;
        }
        z.NutzdatenTicket = u"%1"_s.arg(block, 10, 10, QLatin1Char('0'));
        z.Meldung1 = m1;
        z.Meldung2 = m2;
        xml += m1 + m2;
        gebaut.append(z);
    }
    if (offen)
        NutzdatenblockEnde(xml);
    DatenTeilEinfassen(xml);
    // Zeilen now holds only the built rows, with their ticket and parts, and this is what
    // LStBSenden inserts.
    Zeilen = gebaut;
    return xml;
}

LStBVersandErgebnis LStBSenden(LStBKontext& k, QList<LStBVersandZeile> GepruefteDaten, const LStBBescheinigungErzeuger& Erzeuger)
{
    LStBVersandErgebnis e;
    // An empty list, or a missing client or database, ends the function without a message.
    if (!k.Mandant || !k.Mandant->MandantDB() || GepruefteDaten.isEmpty()) {
        e.Ende.Abschlussschritt = false;
        return e;
    }
    data::Mandant& m = *k.Mandant;

    // This must be set before LStBUebertragen, which passes it to the transfer header.
    k.TestMerker = k.TestModus ? LStBTestmerkerVersand : QString();
    if (k.Beschaeftigt)
        k.Beschaeftigt();
    auto sanduhrEnde = [&] {
        if (k.SanduhrEnde)
            k.SanduhrEnde();
    };

    QList<LStBVersandZeile> fehlgeschlagen;
    QString dokument = LStBVersandDokument(GepruefteDaten, k.Datenlieferant, Erzeuger, &fehlgeschlagen);
    if (!fehlgeschlagen.isEmpty()) {
        // A certificate that cannot be built is never sent in part; the whole sending waits for it.
        QString liste;
        for (const LStBVersandZeile& z : fehlgeschlagen)
            liste += CR + u"- Mitarbeiter "_s + QString::number(z.PersonalNr) + u" ("_s + z.Von.toString(u"dd.MM.yyyy"_s)
                + u" - "_s + z.Bis.toString(u"dd.MM.yyyy"_s) + u")"_s;
        sanduhrEnde();
        melden(u"Die Bescheinigung konnte für diese Daten nicht erstellt werden:"_s + liste + CR + CR
               + u"Es wurden keine Daten übertragen."_s);
        // At this point GepruefteDaten has already been cut down to the rows that could be built.
        e.Zeilen = GepruefteDaten;
        return e;
    }
    e.Zeilen = GepruefteDaten;

    const LStBUebertragung u = LStBUebertragen(k, dokument);
    e.Code = u.Code;
    e.Ausgangsdatei = u.Ausgangsdatei;
    e.TransferTicket = u.TransferTicket;
    // The transfer header error was already shown, and the busy state was already ended.
    if (u.Transferheaderfehler)
        return e;
    if (u.Code == eric::NichtUebermittelt) {
        // Kept in the outbox: nothing went wrong, and nothing is recorded as sent.
        melden(AusgangMeldungText(u"Die Lohnsteuerbescheinigungen wurden"_s, u.Ausgangsdatei), dialoge::vbNurOK | dialoge::vbInformation);
        return e;
    }
    // Nothing is inserted, so the same rows can be sent again.
    if (u.Code != 0) {
        melden(SendeFehlerMelden(u.Code) + LStBBefundeText(u.Code, u.Befunde) + CR + CR + u"Der Sendevorgang sollte wiederholt werden."_s);
        return e;
    }
    const QDateTime zeit = k.Jetzt ? k.Jetzt() : QDateTime::currentDateTime();
    // Every row gets the same time and transfer ticket. Because of dbFailOnError, a failing insert
    // throws, which ends the work, and LStBInTransaktion returns the error text.
    const QString fehler = LStBInTransaktion(m, [&](dao::Database& db) {
        for (const LStBVersandZeile& z : std::as_const(GepruefteDaten))
            db.Execute(u"INSERT INTO LStBescheinigung (PersonalNr, Bundesland, Von, Bis, NutzdatenTicket, VersandDatum, "
                       "XMLMeldung1, XMLMeldung2, TransferTicket, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"_s,
                       dao::Parameter{z.PersonalNr, z.Bundesland, z.Von, z.Bis, z.NutzdatenTicket, zeit, z.Meldung1, z.Meldung2,
                                      e.TransferTicket},
                       dao::dbFailOnError);
    });
    e.Gespeichert = fehler.isEmpty();
    if (e.Gespeichert) {
        melden(u"Der Versand wurde durchgeführt!"_s + CR + CR + u"Die gesendeten Daten werden in den Ordner 'Protokoll' verschoben."_s + CR
               + CR + u"Mit einer Protokoll-Anforderung muss der Status zu einem späteren"_s + CR
               + u"Zeitpunkt (frühestens 1 Tag nach dem Sendedatum) ermittelt werden."_s);
        e.Ende.ListeNeuAufbauen = true;
        return e;
    }
    // The sent rows go into a new file named with the ticket, so they can be entered by hand. The
    // message below tells the user not to send them a second time.
    e.Sicherungsdatei = LStBDatendateiSichern(m, u"LStB_Versand_nicht_gespeichert_"_s + LStBDateinamenTeil(e.TransferTicket),
                                              sicherungsInhalt(e.TransferTicket, zeit, fehler, GepruefteDaten));
    melden(LStBNichtGespeichertText(u"Die Lohnsteuerbescheinigungen wurden übermittelt"_s, u"konnten"_s, e.TransferTicket, fehler,
                                    e.Sicherungsdatei)
               + u"Bitte senden Sie diese Bescheinigungen nicht noch einmal: Sie sind bereits übermittelt."_s + CR
               + u"Das Verarbeitungsprotokoll kann mit dem Transferticket nachgefragt werden."_s,
           dialoge::vbKritisch);
    return e;
}

LStBUebertragung LStBUebertragen(LStBKontext& k, const QString& Dokument)
{
    LStBUebertragung u;
    eric::Puffer th = eric::EricRueckgabepufferErzeugen();
    // The document is signed into a transfer header. On failure the busy state ends, the error is
    // shown, and Transferheaderfehler tells callers not to show another message.
    u.Code = EricTransferheaderErzeugen(Dokument, u"ElsterLohn"_s, u"LStB"_s, u"send-Auth"_s, k.TestMerker, k.HerstellerID,
                                        LStBDatenLieferant(k.Datenlieferant), versionClient(), k.OeffentlicherSchluessel, th);
    if (u.Code != 0) {
        if (k.SanduhrEnde)
            k.SanduhrEnde();
        melden(TransferheaderFehlerText(u.Code));
        eric::EricRueckgabepufferFreigeben(th);
        u.Transferheaderfehler = true;
        return u;
    }
    const QString mitKopf = RueckgabepufferLesen(th, true);
    eric::Puffer rueck = eric::EricRueckgabepufferErzeugen();
    eric::Puffer antwortPuffer = eric::EricRueckgabepufferErzeugen();
    // Checking and sending happen in one call, so a document that fails the check is not sent.
    u.Code = EricVorgangBearbeiten(mitKopf, u"ElsterLohn"_s, eric::FlagPruefen | eric::FlagSenden, k.DruckParameter, k.KryptoParameter,
                                   k.TransferHandle, rueck, antwortPuffer);
    // The busy state ends here whatever the result, before the callers show any message.
    if (k.SanduhrEnde)
        k.SanduhrEnde();
    // If the document was only placed in the outbox, its file is reported. Any other error code
    // picks up the check findings from the return buffer.
    if (u.Code == eric::NichtUebermittelt)
        u.Ausgangsdatei = eric::LetzteAusgangsDatei();
    else if (u.Code != 0)
        u.Befunde = befundeLesen(rueck);
    const QString antwort = RueckgabepufferLesen(antwortPuffer, false);
    // A zero code can still be turned into an error by the server answer through
    // FehlermeldungenAusAntwort. The transfer ticket is taken only if the code is still 0.
    if (u.Code == 0) {
        QString meldung;
        FehlermeldungenAusAntwort(u.Code, antwort, meldung);
        if (u.Code == 0)
            u.TransferTicket = hilfen::TextZwischen(antwort, u"<TransferTicket>"_s, u"</TransferTicket>"_s);
    }
    eric::EricRueckgabepufferFreigeben(antwortPuffer);
    eric::EricRueckgabepufferFreigeben(rueck);
    return u;
}

QString LStBInTransaktion(data::Mandant& m, const std::function<void(dao::Database&)>& Arbeit)
{
    // Only basis::Fehler is caught. On success the result is an empty string, which callers treat
    // as saved.
    try {
        m.Arbeitsbereich().Transaktion([&] { Arbeit(*m.MandantDB()); });
    } catch (const basis::Fehler& f) {
        // If the error has no description, its number is used instead, for example "Fehler 3021".
        return f.beschreibung().isEmpty() ? u"Fehler %1"_s.arg(f.nummer()) : f.beschreibung();
    }
    return QString();
}

QString LStBDatenbankFehlerText(const QString& Was, const basis::Fehler& f)
{
    return Was + CR + CR + u"Nr: "_s + QString::number(f.nummer()) + CR + u"Beschreibung: "_s + f.beschreibung();
}

QString LStBNichtGespeichertText(const QString& Was, const QString& Verb, const QString& Ticket, const QString& Fehler,
                                 const QString& Datei)
{
    // Verb matches the subject's number, "konnte" for one cancellation and "konnten" for several
    // certificates.
    QString t = Was + u" (Transferticket: "_s + Ticket + u"), "_s + Verb + u" aber nicht gespeichert werden."_s + CR + CR
        + u"Fehler: "_s + Fehler + CR + CR;
    // An empty Datei means the backup file could not be written.
    if (!Datei.isEmpty())
        t += u"Die gesendeten Daten sind in der Datei"_s + CR + Datei + CR + u"aufbewahrt."_s + CR + CR;
    else
        t += u"Die gesendeten Daten konnten auch nicht in einer Datei aufbewahrt werden."_s + CR + CR;
    return t;
}

void LStBDiagnoseSchreiben(LStBKontext& k)
{
    // Nothing is written outside diagnosis mode, when there is no text, or when there is no
    // client.
    if (!k.DiagnoseModus || k.DiagnoseText.isEmpty() || !k.Mandant)
        return;
    DiagnoseDateiSchreiben(QDir(k.Mandant->DatenPfad).filePath(u"DiagnoseZQLohnLStB.txt"_s), k.DiagnoseText);
}

QString LStBDateinamenTeil(const QString& Text)
{
    QString t;
    for (const QChar c : Text) {
        if (t.size() >= 40)
            break;
        // Only ASCII letters, digits and hyphens are kept, up to 40 characters. Example: "AB/12 3"
        // gives "AB123", and a text with none of these characters gives "ohne".
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            t += c;
    }
    return t.isEmpty() ? u"ohne"_s : t;
}

QString LStBDatendateiSichern(const data::Mandant& m, const QString& Stamm, const QString& Inhalt)
{
    const QDir ordner(m.DatenPfad);
    const QString zeit = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    const QByteArray daten = Inhalt.toUtf8();
    for (int i = 0; i < 1000; ++i) {
        // The first name tried is Stamm_yyyyMMdd-HHmmss.xml; later attempts add _1, _2 and so on,
        // up to _999.
        const QString pfad = ordner.filePath(Stamm + u"_"_s + zeit + (i ? u"_"_s + QString::number(i) : QString()) + u".xml"_s);
        QFile f(pfad);
        // NewOnly: an existing file is never replaced.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // Only a name that already exists moves on to the next suffix. Any other open failure
            // returns an empty path at once.
            if (QFile::exists(pfad))
                continue;
            return QString();
        }
        // A short write or a failed flush removes the file, so a partial backup is never left
        // behind and the empty result says that nothing was kept.
        if (f.write(daten) != daten.size() || !f.flush()) {
            f.close();
            QFile::remove(pfad);
            return QString();
        }
        f.close();
        return pfad;
    }
    return QString();
}

} // namespace elster
