/*
 * Reads the Ids out of a retrieval answer in a bounded linear scan, builds the data block header
 * of a retrieval request, fetches the certificate's public key through ERiC and turns a server
 * answer into an error code and a message. Every ERiC result buffer created here is either freed
 * here or handed to RueckgabepufferLesen.
 */
#include "elster/Anfragen.h"

#include "elster/EricAufrufe.h"
#include "elster/Geheimnisse.h"
#include "frame/Programm.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace elster {

QStringList AbholIdsErmitteln(const QString& Antwort)
{
    // The empty first entry keeps real Ids at index 1 onward, and every early return still gives
    // this one entry.
    QStringList ids{QString()};
    // The part between "<Anfrage " and "</Anfrage>", read in place.
    const qsizetype anfrage = Antwort.indexOf(u"<Anfrage "_s, 0, Qt::CaseInsensitive);
    if (anfrage < 0)
        return ids;
    // 9 is the length of "<Anfrage ", so the slice starts right after the tag name.
    const qsizetype von = anfrage + 9;
    const qsizetype bis = Antwort.indexOf(u"</Anfrage>"_s, von, Qt::CaseInsensitive);
    if (bis < 0)
        return ids;
    const QStringView teil = QStringView(Antwort).mid(von, bis - von);
    // Each pattern has its own finder on the same slice; since start only grows, each finder scans
    // the slice once.
    NaechsteStelle element(teil, u"<Id "), schluss(teil, u"</Id>"), leerSchluss(teil, u"/>"), attribut(teil, u"id="),
        anfuehrung(teil, u"\"");
    qsizetype start = 0;
    // The list starts with one entry, so this bound lets in at most AbholIdsHoechstens Ids: at
    // size 1001 the loop stops.
    while (start <= teil.size() && ids.size() <= AbholIdsHoechstens) {
        const qsizetype id = element.ab(start);
        if (id < 0)
            break;
        // An Id ends at "</Id>" or, when none follows, at a self-closing "/>". With neither, the
        // scan stops and returns the Ids found so far.
        qsizetype ende = schluss.ab(id);
        if (ende < 0)
            ende = leerSchluss.ab(id);
        if (ende < 0)
            break;
        // The attribute is searched from the search start, as the answers always have it in place.
        QString wert;
        const qsizetype attr = attribut.ab(start);
        if (attr >= 0) {
            // The 4 skips id= and the opening quote. For example, id="A17" with the attribute at
            // 10 gives a = 14 and the closing quote at 17, so the value is A17.
            const qsizetype a = attr + 4;
            const qsizetype e = anfuehrung.ab(a);
            // An Id is short; an answer without the closing quote gives no more than its bound.
            wert = teil.mid(a, std::min<qsizetype>(e >= 0 ? e - a : teil.size() - a, AbholIdLaengeHoechstens)).toString();
        }
        // When no id= is found, the entry is still added, as an empty one.
        ids.append(wert);
        // Moving two past the start of the end marker stops the next search from finding this
        // element again.
        start = ende + 2;
    }
    return ids;
}

// The ticket and DatenLieferant go in as given, while the product name is escaped; the receiver
// and the version attribute are fixed.
QString AbholungNutzdatenHeader(const QString& DatenLieferant, const QString& NutzdatenTicket)
{
    return u"<NutzdatenHeader version=\"11\"><NutzdatenTicket>"_s + NutzdatenTicket
        + u"</NutzdatenTicket><Empfaenger id=\"L\">CS</Empfaenger><Hersteller><ProduktName>"_s + XmlMaskieren(frame::ProduktName)
        + u"</ProduktName><ProduktVersion>"_s + basis::VersionVoll() + u"</ProduktVersion></Hersteller><DatenLieferant>"_s
        + DatenLieferant + u"</DatenLieferant></NutzdatenHeader>"_s;
}

bool OeffentlichenSchluesselHolen(eric::KryptoParameter& Krypto, std::int32_t ZertifikatHandle, const QString& ZertifikatPIN,
                                  QString& OeffentlicherSchluessel, const QString& Fenstertitel, QString* FehlerText)
{
    GeheimnisMerken(ZertifikatPIN);
    Krypto.version = 2;
    Krypto.zertifikatHandle = ZertifikatHandle;
    Krypto.pin = ZertifikatPIN;
    Krypto.abrufcode.clear();
    OeffentlicherSchluessel.clear();
    eric::Puffer puffer = eric::EricRueckgabepufferErzeugen();
    const std::int32_t r = eric::EricGetPublicKey(Krypto, puffer);
    const QString cr = u"\r"_s;
    // After this message the key is still empty (it was cleared above), so the warning below
    // follows too and false is returned.
    if (r != 0) {
        dialoge::MsgBox(u"Fehler bei der Umsetzung der Authentifizierung!"_s + cr + u"Nr: "_s + QString::number(r) + cr
                            + u"Beschreibung: "_s + EricFehlerText(r),
                        dialoge::vbNurOK);
        eric::EricRueckgabepufferFreigeben(puffer);
    } else {
        OeffentlicherSchluessel = RueckgabepufferLesen(puffer, true);
    }
    // A key with fewer than two non-blank characters counts as missing.
    if (OeffentlicherSchluessel.trimmed().size() < 2) {
        dialoge::MsgBox(u"Die Authentifizierung konnte nicht umgesetzt werden."_s + cr
                            + u"Bitte die Installation prüfen, evtl. wurde ohne Elster-Modul installiert oder ähnliches."_s + cr
                            + u"Falls die Authentifizierungsangaben Fehler aufweisen, rufen Sie den Dialog 'Authentifizierung' bitte"_s
                            + cr + u"erneut auf und korrigieren die Angaben."_s,
                        dialoge::vbAusruf, Fenstertitel);
        if (FehlerText)
            *FehlerText = u"Fehler bei der Authentifizierung"_s;
        return false;
    }
    return true;
}

void FehlermeldungenAusAntwort(std::int32_t& Code, const QString& Antwort, QString& Meldung)
{
    eric::Puffer ticket = eric::EricRueckgabepufferErzeugen();
    eric::Puffer thCode = eric::EricRueckgabepufferErzeugen();
    eric::Puffer thText = eric::EricRueckgabepufferErzeugen();
    eric::Puffer ndh = eric::EricRueckgabepufferErzeugen();
    // A nonzero ERiC result stays in Code, and Meldung is left unchanged.
    Code = eric::EricGetErrormessagesFromXMLAnswer(Antwort.toUtf8(), ticket, thCode, thText, ndh);
    if (Code == 0) {
        // Read as the number its text begins with; empty or no number counts as 0.
        const double zahl = basis::Val(RueckgabepufferLesen(thCode, false));
        // The range test keeps the cast from overflowing. A zero, or a number outside int32,
        // leaves Code at 0 and Meldung unchanged.
        if (zahl != 0 && zahl >= INT32_MIN && zahl <= INT32_MAX) {
            Code = static_cast<std::int32_t>(zahl);
            Meldung = RueckgabepufferLesen(thText, false);
            const QString nd = RueckgabepufferLesen(ndh, false);
            if (!nd.isEmpty())
                Meldung += u"\r"_s + nd;
        }
    }
    // All four buffers are freed on every path, including an ERiC failure.
    for (eric::Puffer p : {ticket, thCode, thText, ndh})
        eric::EricRueckgabepufferFreigeben(p);
}

} // namespace elster
