/*
 * Sends the wage tax return, or only produces its protocol PDF. LStASenden re-checks the data and
 * sets the proxy, then builds the data part and fetches the certificate's public key. It then
 * builds the encrypted transfer header and has ERiC process the document with print parameters
 * that write a numbered PDF into the client's data folder. Each exit passes through one closure
 * that derives the status text and the red flag from the result's code and error text. ERiC errors
 * are turned into dialog messages by verarbeitungsFehler. Only a successful run shows the PDF and
 * stores the converted tax number and office in the client settings.
 */
#include "elster/LStASenden.h"

#include "data/Mandant.h"
#include "elster/Anfragen.h"
#include "elster/ElsterHilfen.h"
#include "elster/EricAufrufe.h"
#include "elster/LStAUebergabe.h"
#include "frame/Programm.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/eric/Eric.h"
#include "plattform/eric/Fehlercodes.h"
#include "plattform/hilfen/Codeseiten.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace elster {

// Counts up from 1 to the first free name: with "X_1.PDF" and "X_2.PDF" present a send gets
// "X_3.PDF", while protocol runs use "X_Preview_n.PDF" as a separate series.
QString LStAPdfDatei(const QString& datenPfad, const QString& basisName, bool protokoll)
{
    const QDir ordner(datenPfad);
    const QString ende = protokoll ? u"_Preview_%1.PDF"_s : u"_%1.PDF"_s;
    int n = 1;
    // Bounded: after 9999 protocols of one period the last name is used again.
    while (n < 9999 && QFileInfo::exists(ordner.filePath(basisName + ende.arg(n))))
        ++n;
    return ordner.filePath(basisName + ende.arg(n));
}

namespace {

QString statusText(bool protokoll, std::int32_t code, const QString& fehlerText, const QString& pdf)
{
    // A document left in the outbox shows just its outbox message, before the protocol and error
    // texts are considered.
    if (code == eric::NichtUebermittelt)
        return fehlerText;
    if (protokoll)
        return u"Protokoll-Funktion beendet "_s + (fehlerText.isEmpty() ? u"ohne Fehler."_s : u"mit Fehler: "_s + fehlerText);
    if (code != 0)
        return u"Bearbeitungsfehler sind aufgetreten! "_s + fehlerText;
    return u"Vorgang wurde gesendet und als PDF-Datei ausgegeben.\r\nPDF-Datei: "_s + pdf;
}

// The reaction to a processing that did not return 0; returns the error text.
QString verarbeitungsFehler(std::int32_t code, eric::Puffer rueck, eric::Puffer antwort)
{
    eric::Puffer ticket = eric::EricRueckgabepufferErzeugen();
    eric::Puffer thCode = eric::EricRueckgabepufferErzeugen();
    eric::Puffer thText = eric::EricRueckgabepufferErzeugen();
    eric::Puffer ndh = eric::EricRueckgabepufferErzeugen();
    QString fehler;
    // Plausibility findings come from the return buffer itself; header errors are read from both
    // the return and the server answer through the helper buffers.
    if (code == eric::Plausibilitaetsfehler) {
        fehler = RueckgabepufferLesen(rueck, false);
        TextElementeAuslesen(fehler);
        dialoge::MsgBox(u"Es wurden Plausibilitätsfehler festgestellt:\r\r"_s + fehler, dialoge::vbNurOK);
    } else if (code == eric::TransferheaderFehler) {
        eric::EricGetErrormessagesFromXMLAnswer(eric::EricRueckgabepufferInhalt(rueck), ticket, thCode, thText, ndh);
        const QString a = u"Fehler im Transferheader. Fehler-Nr: "_s + RueckgabepufferLesen(thCode, false) + u"\rBeschreibung: "_s
            + RueckgabepufferLesen(thText, false);
        eric::EricGetErrormessagesFromXMLAnswer(eric::EricRueckgabepufferInhalt(antwort), ticket, thCode, thText, ndh);
        const QString b = u"Fehler in der Serverantwort gemeldet. Fehler-Nr: "_s + RueckgabepufferLesen(thCode, false)
            + u"\rBeschreibung: "_s + RueckgabepufferLesen(thText, false);
        // The buffers are decoded from UTF-8 once when read; decoding again would break the umlauts.
        fehler = a + u"\r\r"_s + b;
        dialoge::MsgBox(fehler, dialoge::vbNurOK);
    } else if (code == eric::NutzdatenheaderFehler) {
        eric::EricGetErrormessagesFromXMLAnswer(eric::EricRueckgabepufferInhalt(rueck), ticket, thCode, thText, ndh);
        fehler = u"Fehler im Nutzdatenheader. Beschreibung: "_s + RueckgabepufferLesen(ndh, false);
        dialoge::MsgBox(fehler, dialoge::vbNurOK);
    } else {
        fehler = EricFehlerText(code);
        dialoge::MsgBox(u"Fehler beim Bearbeiten der XML-Daten!\rNr: "_s + QString::number(code) + u"\rBeschreibung: "_s + fehler,
                        dialoge::vbNurOK);
    }
    // Only the four helper buffers are released here; rueck and antwort stay with the caller,
    // which releases them.
    for (eric::Puffer p : {ticket, thCode, thText, ndh})
        eric::EricRueckgabepufferFreigeben(p);
    return fehler;
}

} // namespace

LStASendeErgebnis LStASenden(data::Mandant& m, LStAVorgang& v, bool NurProtokoll)
{
    LStASendeErgebnis e;
    // The closure reads e by reference, so each early return reports what was filled in up to that
    // point; a code of 0 or NichtUebermittelt is never red.
    const auto ende = [&]() -> LStASendeErgebnis {
        e.Status = statusText(NurProtokoll, e.Code, e.FehlerText, e.PdfDatei);
        e.StatusRot = e.Code != 0 && e.Code != eric::NichtUebermittelt;
        return e;
    };

    // The data the document is made of must pass the check of this moment, not of an earlier one.
    const LStAPruefung pruefung = AngabenPruefen(v.Angaben, false);
    if (pruefung.Fehler) {
        // A failed field check without a conversion error has Code 0, so UngueltigerParameter is
        // used to make the status red.
        e.Code = pruefung.Code != 0 ? pruefung.Code : eric::UngueltigerParameter;
        e.FehlerText = pruefung.Meldung;
        return ende();
    }

    e.Testmerker = v.Testmodus ? LStATestmerker : QString();
    // The ERiC proxy settings are set only when a server is given.
    if (!v.ProxyServer.isEmpty()) {
        eric::EricEinstellungSetzen(u"http.proxy_host"_s, v.ProxyServer);
        eric::EricEinstellungSetzen(u"http.proxy_port"_s, v.ProxyPort);
        eric::EricEinstellungSetzen(u"http.proxy_username"_s, v.ProxyBenutzer);
        eric::EricEinstellungSetzen(u"http.proxy_password"_s, v.ProxyPasswort);
    }

    auswertungen::LStAWertArray leer;
    // Without Kennzahlen an empty list gives a document without amounts; a given list is sorted in
    // place by LStADokument.
    const QString datenteil = LStADokument(v.Angaben, v.WertArray ? *v.WertArray : leer,
                                           v.Erstellungsdatum.isValid() ? v.Erstellungsdatum : QDate::currentDate());

    eric::KryptoParameter krypto;
    if (!OeffentlichenSchluesselHolen(krypto, v.ZertifikatHandle, v.ZertifikatPIN, e.OeffentlicherSchluessel, v.Fenstertitel,
                                      &e.FehlerText)) {
        // Without the key no transfer header can be made that the tax office could read.
        e.AbgebrochenVorTransferheader = true;
        // -1 marks the status red and distinguishes this abort from ERiC codes reported by the
        // later steps.
        e.Code = -1;
        return ende();
    }

    eric::Puffer th = eric::EricRueckgabepufferErzeugen();
    // Unlike the check in LStADokument.cpp, this header carries the test marker and the
    // certificate's public key.
    e.Code = EricTransferheaderErzeugen(datenteil, u"ElsterAnmeldung"_s, u"LStA"_s, u"send-Auth"_s, e.Testmerker, eric::HerstellerID,
                                        DatenLieferantText(v.Angaben, true),
                                        basis::VersionKurz(), e.OeffentlicherSchluessel, th);
    if (e.Code != 0) {
        eric::EricRueckgabepufferFreigeben(th);
        e.FehlerText = EricFehlerText(e.Code);
        dialoge::MsgBox(u"Fehler bei der Erzeugung der Elster-Daten für den Transferheader!\r\n\r\nFehler: "_s + QString::number(e.Code)
                            + u"\r\n"_s + e.FehlerText,
                        dialoge::vbNurOK);
        return ende();
    }
    e.Dokument = RueckgabepufferLesen(th, true);

    eric::DruckParameter druck;
    druck.version = 2;
    druck.vorschau = NurProtokoll ? 1 : 0;
    druck.ersteSeite = 0;
    druck.duplex = 0;
    // The PDF name is chosen before processing, so it is reported even when ERiC fails.
    e.PdfDatei = LStAPdfDatei(m.DatenPfad, v.PdfBasisName, NurProtokoll);
    druck.pdfDatei = e.PdfDatei;
    druck.fusszeile = u"Übermittelt mit "_s + basis::ProgrammTitel();

    eric::Puffer rueck = eric::EricRueckgabepufferErzeugen();
    eric::Puffer antwort = eric::EricRueckgabepufferErzeugen();
    std::int32_t transfer = 0;
    const std::int32_t flags = NurProtokoll ? 34 : 38;
    e.Code = EricVorgangBearbeiten(e.Dokument, u"LStA_"_s + QString::number(v.Angaben.Jahr), flags, druck, krypto, transfer, rueck,
                                   antwort);
    if (e.Code == eric::NichtUebermittelt) {
        // Not sent, and no fault either: the document lies in the outbox, and the user learns where.
        e.AusgangsDatei = eric::LetzteAusgangsDatei();
        e.FehlerText = AusgangMeldungText(u"Die Lohnsteuer-Anmeldung wurde"_s, e.AusgangsDatei);
        dialoge::MsgBox(e.FehlerText, dialoge::vbNurOK | dialoge::vbInformation, frame::ProduktName + u" - "_s + v.Titelzeile);
    } else if (e.Code != 0) {
        e.FehlerText = verarbeitungsFehler(e.Code, rueck, antwort);
    } else {
        if (!v.MeldungenAusblenden)
            dialoge::MsgBox(u"Die Verarbeitung durch ELSTER wurde ohne Fehler abgeschlossen."_s, dialoge::vbInformation,
                            frame::ProduktName + u" - "_s + v.Titelzeile);
        // A protocol run always shows one copy; only a real send uses the configured count.
        const int kopien = NurProtokoll ? 1 : v.Kopien;
        bool dialog = false;
        // Intern opens a print dialog only for a real send with DruckDialog, InternLL for every
        // protocol run or whenever DruckDialog is set; other modes never do.
        if (v.Anzeige == LStAPdfAnzeige::Intern)
            dialog = !NurProtokoll && v.DruckDialog;
        else if (v.Anzeige == LStAPdfAnzeige::InternLL)
            dialog = v.DruckDialog || NurProtokoll;
        // The display callback is optional, and the Aus mode skips it even when one is set.
        if (v.Anzeige != LStAPdfAnzeige::Aus && v.PdfZeigen)
            v.PdfZeigen(e.PdfDatei, v.Anzeige, dialog, kopien, NurProtokoll);
        // Only a real send locks the return; a protocol run leaves it editable.
        e.Gesperrt = !NurProtokoll;
        // The settings are written after a successful protocol run too, from the numbers the check
        // just confirmed.
        m.EinstellungSchreiben(u"DLS_AG_ST_Nr"_s, v.Angaben.ElsterSteuerNr);
        m.EinstellungSchreiben(u"DLS_BUFA_Nr_BFA"_s, FinanzamtNummer(v.Angaben));
    }
    // Both buffers are released on every path after processing, errors included.
    eric::EricRueckgabepufferFreigeben(rueck);
    eric::EricRueckgabepufferFreigeben(antwort);
    return ende();
}

} // namespace elster
