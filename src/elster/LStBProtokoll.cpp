/*
 * Requests and evaluates the processing protocol of one open sending or cancellation in three
 * phases through the eric calls. ProtokollAnfordern reads the row's ticket, asks which data ids
 * are ready, fetches and decodes each id's package, applies the result code to the certificate
 * rows in one transaction, and only then confirms that id's receipt. ProtokollCodeLesen and
 * ProtokollAuswerten read result codes from the protocol text with bounded searches; error blocks
 * go to a file that FehlerbloeckeZeigen offers to open. The four eric buffers of a request live in
 * one Puffersatz shared by all phases and freed once, at the end or on any early return.
 */
#include "elster/LStBProtokoll.h"

#include "data/Mandant.h"
#include "elster/Anfragen.h"
#include "elster/ElsterHilfen.h"
#include "elster/EricAufrufe.h"
#include "frame/Programm.h"
#include "plattform/basis/Ansi.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/eric/Fehlercodes.h"
#include "plattform/hilfen/Texte.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

const QString CR = u"\r"_s;
const QString CRLF = u"\r\n"_s;

void melden(const QString& text) { dialoge::MsgBox(text, dialoge::vbNurOK); }

// The opening tag of the element that starts at `anfang` (up to its ">"), or the rest of the text,
// at most 4096 characters: an opening tag is short, whatever the answer says.
QString eroeffnungsTag(const QString& text, qsizetype anfang)
{
    // The length includes the ">"; example: "<Nutzdatenblock code="2">" starting at 10 with ">" at
    // 34 gives 25 characters. Without a ">" the rest of the text is taken, capped at 4096.
    const qsizetype ende = text.indexOf(u'>', anfang);
    return text.mid(anfang, std::min<qsizetype>(ende < 0 ? text.size() - anfang : ende - anfang + 1, 4096));
}

// The number at the head of `s` (an optional sign and digits); false when there is no digit.
bool zahlLesen(const QString& s, std::int16_t& wert)
{
    qsizetype i = 0;
    bool negativ = false;
    // A leading sign is consumed first; a sign with no digits after it still counts as no number.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negativ = s[i++] == u'-';
    long long n = 0;
    qsizetype ziffern = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        // Capped at 1000000 on every step, so a long digit run cannot overflow; only ASCII digits
        // count, since isDigit also accepts digits of other scripts.
        n = std::min<long long>(n * 10 + (s[i].unicode() - u'0'), 1000000);
        ++i;
        ++ziffern;
    }
    if (ziffern == 0)
        return false;
    n = negativ ? -n : n;
    // Example: "-12" gives -12; "99999" is clamped to 32767.
    wert = static_cast<std::int16_t>(std::clamp<long long>(n, INT16_MIN, INT16_MAX));
    return true;
}

std::int16_t codeImTag(const QString& tag)
{
    const qsizetype c = tag.indexOf(u"code="_s, 0, Qt::CaseInsensitive);
    if (c < 0)
        return -1;
    std::int16_t wert = -1;
    // Skips the five characters of "code=" and one more, the attribute's opening quote: code="1"
    // leaves 1" and reads 1. No attribute or no digits gives -1.
    return zahlLesen(tag.mid(c + 6), wert) ? wert : -1;
}

// Characters outside ASCII as character references, so that the file reads the same in any editor.
QString mitZeichenreferenzen(const QString& text)
{
    QString r;
    r.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond the basic plane becomes one reference;
    // example: "ü" becomes "&#252;".
    for (const char32_t c : text.toUcs4()) {
        if (c < 128)
            r += QChar(static_cast<char16_t>(c));
        else
            r += u"&#"_s + QString::number(static_cast<quint32>(c)) + u";"_s;
    }
    return r;
}

// Four return buffers created with the object; freigeben releases them once, guarded by frei, and
// the destructor calls it so the early returns in ProtokollAnfordern release them too.
struct Puffersatz {
    eric::Puffer rueckgabe = eric::EricRueckgabepufferErzeugen();
    eric::Puffer serverantwort = eric::EricRueckgabepufferErzeugen();
    eric::Puffer transferheader = eric::EricRueckgabepufferErzeugen();
    eric::Puffer dekodier = eric::EricRueckgabepufferErzeugen();
    bool frei = false;
    void freigeben()
    {
        if (frei)
            return;
        frei = true;
        for (eric::Puffer p : {transferheader, serverantwort, rueckgabe, dekodier})
            eric::EricRueckgabepufferFreigeben(p);
    }
    ~Puffersatz() { freigeben(); }
};

// The report of a failed processing, by its code.
void fehlerAuswerten(std::int32_t r, eric::Puffer rueckgabe, eric::Puffer serverantwort)
{
    // Its own four buffers that teile fills from one answer; they are freed before the message is
    // shown.
    eric::Puffer ticket = eric::EricRueckgabepufferErzeugen();
    eric::Puffer code = eric::EricRueckgabepufferErzeugen();
    eric::Puffer text = eric::EricRueckgabepufferErzeugen();
    eric::Puffer ndh = eric::EricRueckgabepufferErzeugen();
    auto teile = [&](eric::Puffer quelle) {
        // Splits one XML answer into ticket, code, text and payload header part; a second call
        // overwrites the first call's results.
        eric::EricGetErrormessagesFromXMLAnswer(RueckgabepufferBytes(quelle, false), ticket, code, text, ndh);
    };
    QString meldung;
    if (r == eric::NichtUebermittelt) {
        // Kept in the outbox: not transmitted, which is no processing error.
        meldung = AusgangMeldungText(u"Die Protokollanforderung wurde"_s, eric::LetzteAusgangsDatei());
    } else if (r == eric::Plausibilitaetsfehler) {
        QString befunde = RueckgabepufferLesen(rueckgabe, false);
        TextElementeAuslesen(befunde);
        meldung = u"Es wurden Plausibilitätsfehler festgestellt:"_s + CR + CR + befunde;
    } else if (r == eric::TransferheaderFehler) {
        teile(rueckgabe);
        meldung = u"Fehler im Transferheader. Fehler-Nr: "_s + RueckgabepufferLesen(code, false) + CR + u"Beschreibung: "_s
            + RueckgabepufferLesen(text, false) + CR + CR;
        // The transfer header case reports the returned buffer and then the server answer, read
        // one after the other into the same buffers.
        teile(serverantwort);
        meldung += u"Fehler in der Serverantwort gemeldet. Fehler-Nr: "_s + RueckgabepufferLesen(code, false) + CR
            + u"Beschreibung: "_s + RueckgabepufferLesen(text, false);
    } else if (r == eric::NutzdatenheaderFehler) {
        teile(rueckgabe);
        meldung = u"Fehler im Nutzdatenheader. Beschreibung: "_s + RueckgabepufferLesen(ndh, false);
    } else {
        // Any other code points to the log and shows the text EricFehlerText gives for it.
        meldung = u"Fehler beim Bearbeiten der XML-Daten! (Weitere Infos in Eric.Log)"_s + CR + u"Nr: "_s + QString::number(r) + CR
            + u"Beschreibung: "_s + EricFehlerText(r);
    }
    for (eric::Puffer p : {ticket, code, text, ndh})
        eric::EricRueckgabepufferFreigeben(p);
    // Only the outbox case is shown as information; every other case is a plain message.
    dialoge::MsgBox(meldung, r == eric::NichtUebermittelt ? dialoge::vbNurOK | dialoge::vbInformation : dialoge::vbNurOK);
}

// The columns read by the row lookup in ProtokollAnfordern.
const QString ZeilenSpalten = u"SELECT LfdNr, Status, TransferTicket, StornoTransferTicket, NutzdatenTicket FROM LStBescheinigung"_s;

} // namespace

std::int16_t ProtokollCodeLesen(const QString& Protokoll, bool DatenTeilEbene)
{
    // Both names end in a space, so only an opening tag with attributes matches; a bare tag or no
    // such element gives -1.
    const QString element = DatenTeilEbene ? u"<DatenTeil "_s : u"<Nutzdatenblock "_s;
    const qsizetype p = Protokoll.indexOf(element, 0, Qt::CaseInsensitive);
    if (p < 0)
        return -1;
    // Only the element's own attribute counts: a code further in belongs to a block, not to it.
    return codeImTag(eroeffnungsTag(Protokoll, p));
}

QList<LStBFehlerblock> ProtokollAuswerten(dao::Database& db, const QString& Protokoll, const QString& TransferTicket,
                                          bool StatusSetzen, bool IstStorno, QString* Diagnose)
{
    QList<LStBFehlerblock> fehler;
    // Ticket column and open status differ for a cancellation (3) and a sending (1); the condition
    // also requires the block's payload ticket, so each statement touches only the rows of that
    // block.
    const QString ticketFeld = IstStorno ? u"StornoTransferTicket"_s : u"TransferTicket"_s;
    const QString offenerStatus = IstStorno ? u"3"_s : u"1"_s;
    const QString wo = u" WHERE "_s + ticketFeld + u" = ? AND NutzdatenTicket = ? AND Status = "_s + offenerStatus;
    // The protocol comes from outside: one pass over it (each search remembered, see NaechsteStelle),
    // a block ends at its closing tag or at the next block, an opening tag is short, and no more
    // than ProtokollBloeckeHoechstens blocks are read.
    const QStringView text(Protokoll);
    // Three searches over one view of the text; ab(pos) is used as the first match at or after
    // pos, negative when there is none.
    NaechsteStelle anfang(text, u"<Nutzdatenblock "), schluss(text, u"</Nutzdatenblock>"), tagEnde(text, u">");
    constexpr qsizetype TagHoechstens = 4096;
    qsizetype pos = 0;
    for (int gelesen = 0; gelesen < ProtokollBloeckeHoechstens; ++gelesen) {
        const qsizetype a = anfang.ab(pos);
        if (a < 0)
            break;
        // The next block's start bounds this block's tag and text, so a block without a closing
        // tag cannot swallow the next one.
        qsizetype naechster = anfang.ab(a + 1);
        if (naechster < 0)
            naechster = text.size();
        const qsizetype t = tagEnde.ab(a);
        // Example: a block at 100 with its ">" at 130 and the next block at 900 gives tagBis 131;
        // with no ">" and no next block it stops at 4196.
        const qsizetype tagBis = std::min({t < 0 ? text.size() : t + 1, naechster, a + TagHoechstens});
        const QString tag = text.mid(a, tagBis - a).toString();
        const qsizetype ende = schluss.ab(a);
        // 17 is the length of "</Nutzdatenblock>", so the closing tag belongs to the block: a
        // closing tag at 500 before a next block at 900 gives blockBis 517, a missing one gives
        // 900.
        const qsizetype blockBis = ende >= 0 && ende < naechster ? ende + 17 : naechster;
        const QString block = text.mid(a, blockBis - a).toString();
        // tagBis always lies past a, so each round moves forward; the loop ends after the last
        // block or after ProtokollBloeckeHoechstens blocks.
        pos = tagBis;
        const std::int16_t code = codeImTag(tag);
        const QString ndTicket = AttributWert(tag, u"nutzdatenTicket="_s);
        if (Diagnose) {
            XmlElement(*Diagnose, u"NutzdatenTicket"_s, ndTicket, false);
            XmlElement(*Diagnose, u"Code"_s, QString::number(code), false);
        }
        // Rows are found only by both tickets; without either nothing can be meant.
        const bool zuordenbar = !TransferTicket.isEmpty() && !ndTicket.isEmpty();
        // Code 2 is taken as processed: with StatusSetzen and both tickets the sending is
        // confirmed (status 2) or the cancellation's rows deleted; without StatusSetzen nothing
        // changes here, and the block is never reported.
        if (code == 2) {
            if (StatusSetzen && zuordenbar) {
                if (IstStorno)
                    db.Execute(u"DELETE FROM LStBescheinigung"_s + wo, dao::Parameter{TransferTicket, ndTicket}, dao::dbFailOnError);
                else
                    db.Execute(u"UPDATE LStBescheinigung SET Status = 2"_s + wo, dao::Parameter{TransferTicket, ndTicket},
                               dao::dbFailOnError);
            }
            continue;
        }
        // Any other code, -1 included, makes an error block: the sending's rows are deleted, or
        // the cancellation is undone back to status 2 without ticket and date. The block is
        // reported even when no row can be matched.
        if (zuordenbar) {
            if (IstStorno)
                db.Execute(u"UPDATE LStBescheinigung SET Status = 2, StornoTransferTicket = NULL, StornoVersandDatum = NULL"_s + wo,
                           dao::Parameter{TransferTicket, ndTicket}, dao::dbFailOnError);
            else
                db.Execute(u"DELETE FROM LStBescheinigung"_s + wo, dao::Parameter{TransferTicket, ndTicket}, dao::dbFailOnError);
        }
        // The reported text is the whole block, closing tag included when one was found.
        fehler.append({ndTicket, code, block});
    }
    return fehler;
}

QString FehlerblockZeigen(const data::Mandant& m, const QString& AbholTicket, const LStBFehlerblock& Block)
{
    // A single block goes through the same file and message as a list of one.
    return FehlerbloeckeZeigen(m, AbholTicket, {Block});
}

QString FehlerbloeckeZeigen(const data::Mandant& m, const QString& AbholTicket, const QList<LStBFehlerblock>& Bloecke)
{
    if (Bloecke.isEmpty())
        return QString();
    // Each call rewrites Fehler1.xml in the client's data folder; QSaveFile replaces it only on
    // commit, so a failed write leaves the earlier file.
    const QString pfad = QDir(m.DatenPfad).filePath(u"Fehler1.xml"_s);
    QSaveFile f(pfad);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        // Readable and writable by the owner only.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (qsizetype i = 0; i < Bloecke.size() && ok; ++i)
            ok = f.write(mitZeichenreferenzen(Bloecke[i].Text + (i + 1 < Bloecke.size() ? CRLF : QString())).toUtf8()) >= 0;
        ok = f.commit() && ok;
    }
    QString wasIst;
    if (Bloecke.size() == 1) {
        wasIst = u"Der Nutzdatenblock "_s + Bloecke[0].NutzdatenTicket + u" wurde mit dem Code "_s + QString::number(Bloecke[0].Code)
            + u" zurückgewiesen."_s;
    } else {
        // One message for the whole answer; the list names the first blocks, the file holds them all.
        constexpr qsizetype Genannt = 20;
        QStringList namen;
        for (qsizetype i = 0; i < std::min(Bloecke.size(), Genannt); ++i)
            namen << Bloecke[i].NutzdatenTicket + u" (Code "_s + QString::number(Bloecke[i].Code) + u")"_s;
        wasIst = u"%1 Nutzdatenblöcke wurden zurückgewiesen: "_s.arg(Bloecke.size()) + namen.join(u", "_s)
            + (Bloecke.size() > Genannt ? u" und %1 weitere."_s.arg(Bloecke.size() - Genannt) : u"."_s);
    }
    const QString frage = u"Protokoll für Transferticket: "_s + AbholTicket + CR + CR + wasIst + CR + CR
        + (ok ? u"Möchten Sie das Fehlerprotokoll ansehen?"_s
              : u"Das Fehlerprotokoll konnte nicht in die Datei "_s + pfad + u" geschrieben werden."_s);
    // A failed write is reported without a question and returns an empty path, as does an empty
    // block list.
    if (!ok) {
        melden(frage);
        return QString();
    }
    // The path is returned whether or not the user chooses to view the file.
    if (dialoge::MsgBox(frage, dialoge::vbJaNein | dialoge::vbFrage) == dialoge::vbJa)
        DateiOeffnen(pfad);
    return pfad;
}

QString DatenabholungNamensraum() { return u"http://finkonsens.de/elster/elsterdatenabholung/v2"_s; }

QString DatenabholungOeffnen() { return u"<Datenabholung xmlns=\""_s + DatenabholungNamensraum() + u"\" version=\"18\">"_s; }

QString LStBAbholDokument(LStBAbholPhase Phase, const QString& NutzdatenHeader, const QString& Wert)
{
    QString element;
    switch (Phase) {
    // Each phase escapes its value with XmlMaskieren; the request carries the ticket, the fetch
    // and the receipt carry the id.
    case LStBAbholPhase::Anfrage: element = u"<Anfrage lieferticket =\""_s + XmlMaskieren(Wert) + u"\"/>"_s; break;
    case LStBAbholPhase::Abholung: element = u"<Abholung id=\""_s + XmlMaskieren(Wert) + u"\"/>"_s; break;
    case LStBAbholPhase::Empfangsbestaetigung: element = u"<Empfangsbestaetigung id=\""_s + XmlMaskieren(Wert) + u"\"/>"_s; break;
    }
    return u"<DatenTeil><Nutzdatenblock>"_s + NutzdatenHeader + u"<Nutzdaten>"_s + DatenabholungOeffnen() + element
        + u"</Datenabholung></Nutzdaten></Nutzdatenblock></DatenTeil>"_s;
}

LStBProtokollErgebnis ProtokollAnfordern(LStBKontext& k, std::optional<std::int32_t> LfdNr)
{
    LStBProtokollErgebnis e;
    // No open row: a message and no closing step.
    if (!LfdNr) {
        melden(u"Es sind keine offenen Daten vorhanden, für die ein Protokoll angefordert werden könnte."_s);
        e.Ende.Abschlussschritt = false;
        return e;
    }
    // Without a client or database the command ends silently, without a closing step.
    if (!k.Mandant || !k.Mandant->MandantDB()) {
        e.Ende.Abschlussschritt = false;
        return e;
    }
    data::Mandant& m = *k.Mandant;
    dao::Database& db = *m.MandantDB();
    // From here on every path ends the busy indicator before its first message, at the latest
    // right after the first request.
    if (k.Beschaeftigt)
        k.Beschaeftigt();
    auto sanduhrEnde = [&] {
        if (k.SanduhrEnde)
            k.SanduhrEnde();
    };

    int status = 0;
    QString abholTicket, ndTicket;
    try {
        dao::Recordset rs = db.OpenRecordset(ZeilenSpalten + u" WHERE LfdNr = ?"_s, dao::Parameter{*LfdNr}, dao::dbOpenSnapshot,
                                             dao::dbReadOnly);
        if (!rs.Eof()) {
            status = static_cast<int>(rs["Status"].alsLong());
            // A cancellation is fetched with its cancellation ticket; surrounding spaces are
            // trimmed.
            abholTicket = (status == 3 ? rs["StornoTransferTicket"] : rs["TransferTicket"]).alsText().trimmed();
            ndTicket = rs["NutzdatenTicket"].alsText();
        }
    } catch (const basis::Fehler& f) {
        // A locked or failing database: nothing was requested yet.
        sanduhrEnde();
        melden(LStBDatenbankFehlerText(u"Die gewählte Sendung konnte nicht gelesen werden!"_s, f));
        return e;
    }
    // Also covers a missing row, whose status stays 0; the list is rebuilt because it no longer
    // matches the database.
    if (status != 1 && status != 3) {
        sanduhrEnde();
        melden(u"Die gewählte Sendung ist nicht mehr offen (sie wurde inzwischen geändert oder gelöscht)."_s + CR
               + u"Die Liste wird neu aufgebaut."_s);
        e.Ende.ListeNeuAufbauen = true;
        return e;
    }
    const bool istStorno = status == 3;
    // Without a ticket nothing can be requested; the list is left as it is.
    if (abholTicket.isEmpty()) {
        sanduhrEnde();
        melden(u"Für diese Sendung ist kein Transferticket gespeichert."_s + CR
               + u"Ohne Transferticket kann kein Protokoll angefordert werden; bitte nutzen Sie die Nachforschung."_s);
        return e;
    }

    const QString lieferant = LStBDatenLieferant(k.Datenlieferant);
    const QString kopfHeader = AbholungNutzdatenHeader(lieferant, ndTicket);
    Puffersatz p;
    // Starts at 0 before the first request; the same handle goes to every phase.
    k.TransferHandle = 0;
    // The test marker is set only in test mode.
    k.TestMerker = k.TestModus ? LStBTestmerkerAbholung : QString();
    const QString version = basis::VersionKurz();
    const QString kopf = u"Protokoll für Transferticket: "_s + abholTicket + CR + CR;

    // Appends to the diagnosis text only in diagnosis mode.
    auto diagnose = [&](const QString& tag, const QString& wert, bool umbruch) {
        if (k.DiagnoseModus)
            XmlElement(k.DiagnoseText, tag, wert, umbruch, umbruch);
    };
    // One request: transfer header, then check and send. Returns the code; the document in `dok`.
    auto anfrage = [&](LStBAbholPhase phase, const QString& wert, QString& dok, std::int32_t& thCode) {
        // A transfer header error is returned as the result too, and dok then keeps the previous
        // document, so callers check thCode first.
        thCode = EricTransferheaderErzeugen(LStBAbholDokument(phase, kopfHeader, wert), u"ElsterDatenabholung"_s,
                                            u"ElsterLohnDaten"_s, u"send-Auth"_s, k.TestMerker, k.HerstellerID, lieferant, version,
                                            k.OeffentlicherSchluessel, p.transferheader);
        if (thCode != 0)
            return thCode;
        dok = RueckgabepufferLesen(p.transferheader, false);
        // The document built with the transfer header is what gets checked and sent.
        return EricVorgangBearbeiten(dok, u"ElsterLohnDaten_18"_s, eric::FlagPruefen | eric::FlagSenden, k.DruckParameter,
                                     k.KryptoParameter, k.TransferHandle, p.rueckgabe, p.serverantwort);
    };

    // Phase 1: which data are ready for the ticket.
    QString dok;
    std::int32_t thCode = 0;
    std::int32_t r = anfrage(LStBAbholPhase::Anfrage, abholTicket, dok, thCode);
    sanduhrEnde();
    if (thCode != 0) {
        melden(TransferheaderFehlerText(thCode));
        return e;
    }
    // A failed first request is reported; no id is fetched below, and the command still ends with
    // the list rebuilt.
    if (r != 0) {
        diagnose(u"XML nach EBV Phase 1"_s, dok, true);
        fehlerAuswerten(r, p.rueckgabe, p.serverantwort);
    } else {
        const QString antwort = RueckgabepufferLesen(p.serverantwort, false);
        diagnose(u"XML vor Ermittlung Id"_s, antwort, true);
        e.AbholIds = AbholIdsErmitteln(antwort);
        e.AbholIds.removeFirst();
        if (e.AbholIds.isEmpty()) {
            melden(kopf + u"Es wurden keine abzuholenden Daten zurückgemeldet."_s + CR
                   + u"Die Protokollanforderung sollte zu einem späteren Zeitpunkt wiederholt werden."_s);
            e.ProtokollErhalten = false;
        }
    }

    // Compiled once for all calls; the block's encoding declaration decides how the decoded bytes
    // are read.
    static const QRegularExpression utf8Muster(u"encoding=[\"']UTF-8[\"']"_s, QRegularExpression::CaseInsensitiveOption);
    // After a failed first request r is non-zero, so the loop runs over no id.
    const QStringList ids = r == 0 ? e.AbholIds : QStringList();
    for (const QString& id : ids) {
        diagnose(u"Transferticket"_s, abholTicket, false);
        diagnose(u"AbholId"_s, id, false);

        // Phase 2: the data package of the Id.
        r = anfrage(LStBAbholPhase::Abholung, id, dok, thCode);
        if (thCode != 0) {
            melden(TransferheaderFehlerText(thCode, u" Abholung für Id: "_s + id));
            return e;
        }
        if (r != 0) {
            diagnose(u"XML nach EBV Phase 2"_s, dok, true);
            fehlerAuswerten(r, p.rueckgabe, p.serverantwort);
            return e;
        }
        const QString antwort = RueckgabepufferLesen(p.serverantwort, false);
        // Only the text between the first pair of block tags is used, and the package is taken
        // from inside it.
        const QString block = hilfen::TextZwischen(antwort, u"<Nutzdatenblock>"_s, u"</Nutzdatenblock>"_s);
        const bool utf8 = utf8Muster.match(block).hasMatch();
        diagnose(u"UTF8-Format"_s, utf8 ? u"Ja"_s : u"Nein"_s, false);
        const QString paket = hilfen::TextZwischen(block, u"<Datenpaket>"_s, u"</Datenpaket>"_s);
        // Decodes with the certificate handle and PIN of the crypto parameters; the package goes
        // in as Latin-1 bytes.
        r = eric::EricDekodiereDaten(k.KryptoParameter.zertifikatHandle, k.KryptoParameter.pin, paket.toLatin1(), p.dekodier);
        if (r != 0) {
            melden(u"Fehler beim Auswerten der Elster-Antwortdaten!"_s + CRLF + u"Fehler: "_s + QString::number(r) + CRLF
                   + EricFehlerText(r));
            // An undecodable package gets no receipt; the next id still runs.
            continue;
        }
        const QByteArray roh = RueckgabepufferBytes(p.dekodier, false);
        // Without a UTF-8 declaration the bytes are read as ANSI.
        const QString protokoll = utf8 ? QString::fromUtf8(roh) : basis::AnsiDekodieren(roh);
        diagnose(u"Dekodiert"_s, protokoll, true);
        e.ProtokollErhalten = true;

        // The code on the DatenTeil element is the protocol's overall result.
        const std::int16_t code = ProtokollCodeLesen(protokoll, true);
        // Stores the protocol under a name built from ticket and id, records the file in
        // Aufbewahrt and returns its path, or a note for the message when writing failed.
        auto aufbewahren = [&] {
            const QString datei = LStBDatendateiSichern(m, u"LStB_Protokoll_"_s + LStBDateinamenTeil(abholTicket) + u"_"_s
                                                               + LStBDateinamenTeil(id),
                                                           protokoll);
            if (!datei.isEmpty())
                e.Aufbewahrt.append(datei);
            return datei.isEmpty() ? u"(die Datei konnte nicht geschrieben werden)"_s : datei;
        };
        // Code 3: not yet processed; no file and no receipt, so the same id can be fetched again
        // later.
        if (code == 3) {
            melden(u"Die Datenlieferung wurde noch nicht verarbeitet - bitte fordern Sie das Protokoll zu einem späteren Zeitpunkt erneut an."_s);
            e.ProtokollErhalten = false;
            continue;
        }
        if (code < 0) {
            // Confirming it would make the server forget a protocol nobody has read.
            const QString datei = aufbewahren();
            melden(kopf + u"Der Ergebniscode des Protokolls zur ID "_s + id + u" konnte nicht gelesen werden."_s + CR
                   + u"Das Protokoll wurde nicht ausgewertet und nicht als empfangen bestätigt;"_s + CR
                   + u"es ist in dieser Datei aufbewahrt:"_s + CR + datei);
            e.ProtokollErhalten = false;
            continue;
        }
        QList<LStBFehlerblock> fehlerbloecke;
        // Codes 0 to 2 change rows; codes above 3 leave every row as it is and go straight to the
        // receipt.
        if (code <= 2) {
            QString text;
            if (code == 0)
                text = istStorno ? u"Die Stornierung wurde ohne Fehler verarbeitet."_s + CR + CR
                        + u"Die gesendete Stornierung wird gelöscht und eine korrekte"_s + CR
                        + u"Sendung kann aus dem Ordner 'Senden' erneut versendet werden."_s
                                 : u"Die Daten wurden ohne Fehler verarbeitet."_s + CR + CR
                        + u"Alle gesendeten Daten werden in den Ordner 'Erledigt' verschoben."_s + CR
                        + u"Von dort kann der Ausdruck der Bescheinigung für den AN erfolgen."_s;
            else if (code == 1)
                text = u"Die Daten konnten nur teilweise verarbeitet werden."_s + CR + CR
                    + u"Alle ordnungsgemäß verarbeiteten Daten werden in den Ordner 'Erledigt' verschoben."_s + CR
                    + u"Von dort kann der Ausdruck der Bescheinigung für den AN erfolgen."_s + CR + CR
                    + u"Für die fehlerhaften Daten wird anschließend das Fehlerprotokoll"_s + CR
                    + u"ausgewertet und angezeigt. Fehlerhafte Daten müssen nach einer"_s + CR
                    + u"Korrektur erneut gesendet werden."_s;
            else
                text = u"Die Daten konnten gar nicht verarbeitet werden, alle Daten im Nutzdatenblock enthalten Fehler."_s + CR + CR
                    + (istStorno ? u"Für die fehlerhafte Stornierung wird anschließend das Fehlerprotokoll"_s + CR
                              + u"ausgewertet und angezeigt. Die Stornierung wird anschließend aufgehoben"_s + CR
                              + u"und in den Ordner 'Erledigt' zurück verschoben."_s + CR
                              + u"Die Stonierung muss nach Korrektur erneut gesendet werden."_s
                                 : u"Für die fehlerhaften Daten wird anschließend das Fehlerprotokoll"_s + CR
                              + u"ausgewertet und angezeigt. Fehlerhafte Daten müssen nach einer"_s + CR
                              + u"Korrektur erneut gesendet werden."_s);
            melden(kopf + text);

            // The rows of this protocol change together, and only then is its receipt confirmed.
            const QString fehler = LStBInTransaktion(m, [&](dao::Database& d) {
                QString* diag = k.DiagnoseModus ? &k.DiagnoseText : nullptr;
                const QString feld = istStorno ? u"StornoTransferTicket"_s : u"TransferTicket"_s;
                const QString wo = u" WHERE "_s + feld + (istStorno ? u" = ? AND Status = 3"_s : u" = ? AND Status = 1"_s);
                const QString loeschen = u"DELETE FROM LStBescheinigung"_s + wo;
                const QString bestaetigen = u"UPDATE LStBescheinigung SET Status = 2"_s + wo;
                const QString zuruecksetzen =
                    u"UPDATE LStBescheinigung SET Status = 2, StornoTransferTicket = NULL, StornoVersandDatum = NULL"_s + wo;
                // Code 0 deletes a cancellation's rows or confirms a sending's. Code 1 lets each
                // block decide by its own code. Code 2 handles the error blocks first, then
                // deletes every remaining open row of the ticket or undoes the whole cancellation.
                if (code == 0) {
                    d.Execute(istStorno ? loeschen : bestaetigen, dao::Parameter{abholTicket}, dao::dbFailOnError);
                } else if (code == 1) {
                    fehlerbloecke = ProtokollAuswerten(d, protokoll, abholTicket, true, istStorno, diag);
                } else {
                    fehlerbloecke = ProtokollAuswerten(d, protokoll, abholTicket, false, istStorno, diag);
                    d.Execute(istStorno ? zuruecksetzen : loeschen, dao::Parameter{abholTicket}, dao::dbFailOnError);
                }
            });
            if (!fehler.isEmpty()) {
                // On failure the protocol is kept in a file and the receipt withheld, so the
                // server still offers the id.
                const QString datei = aufbewahren();
                melden(kopf + u"Das Ergebnis des Protokolls zur ID "_s + id + u" konnte nicht gespeichert werden."_s + CR
                       + u"Fehler: "_s + fehler + CR + CR + u"Der Empfang wurde nicht bestätigt; das Protokoll ist in dieser Datei aufbewahrt:"_s
                       + CR + datei);
                e.ProtokollErhalten = false;
                continue;
            }
            // Shows nothing when no error block was found.
            FehlerbloeckeZeigen(m, abholTicket, fehlerbloecke);
        }

        // Phase 3: the receipt of this Id.
        r = anfrage(LStBAbholPhase::Empfangsbestaetigung, id, dok, thCode);
        if (thCode != 0) {
            melden(TransferheaderFehlerText(thCode, u" Empfangsbestätigung für Id: "_s + id));
            return e;
        }
        if (r != 0) {
            diagnose(u"XML nach EBV Phase 3"_s, dok, true);
            fehlerAuswerten(r, p.rueckgabe, p.serverantwort);
            return e;
        }
        // Only ids whose receipt succeeded are listed.
        e.Bestaetigt.append(id);
        melden(kopf + u"Die einzelne Datenabholung und Empfangsbestätigung der ID: "_s + CR + CR + id + CR + CR
               + u"wurde unabhängig von eventuell festgestellten Fehlern ordnungsgemäß durchgeführt und für die abzuholende ID beendet."_s);
    }

    // Freed before the final message; the destructor then does nothing.
    p.freigeben();
    if (e.ProtokollErhalten)
        melden(u"Die Protokollanforderung wurde beendet. Es wird auf die normale Bearbeitung umgeschaltet."_s);
    // Set only when the id loop ends normally; the early returns inside it leave the flag unset.
    e.Ende.ListeNeuAufbauen = true;
    return e;
}

} // namespace elster
