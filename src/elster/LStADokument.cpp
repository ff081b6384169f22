/*
 * Builds and checks the data part of the wage tax return for ERiC. AngabenPruefen tests the sender
 * fields in a fixed order and stops at the first one missing; when all are present it converts the
 * tax number through ERiC and stores the result in the LStAAngaben. LStADokument then assembles
 * the XML as a string from that stored number, the recipient office, the data supplier and the
 * sorted Kennzahlen. LStADokumentPruefen wraps the string in a transfer header and lets ERiC check
 * it. Each ERiC return buffer is created per call and is then either read with
 * RueckgabepufferLesen or released explicitly.
 */
#include "elster/LStADokument.h"

#include "elster/EricAufrufe.h"
#include "frame/Programm.h"
#include "plattform/eric/Eric.h"
#include "plattform/eric/Fehlercodes.h"
#include "plattform/hilfen/Texte.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

// The content is not escaped here; callers pass it through XmlMaskieren where it can hold user
// text.
QString element(const QString& tag, const QString& inhalt) { return u"<"_s + tag + u">"_s + inhalt + u"</"_s + tag + u">"_s; }

// The Kennzahlen that from 2021 carry the amount of the current year a second time.
bool hatLfdJahr(int kz, int bundesland)
{
    // Kz 68 gets the current-year twin in every state except state number 5.
    if (kz == 68)
        return bundesland != 5;
    return kz == 42 || kz == 49 || (kz >= 61 && kz <= 67) || (kz >= 72 && kz <= 74) || kz == 78;
}

} // namespace

QString FinanzamtNummer(const LStAAngaben& a)
{
    // Either number missing gives no recipient; "28" and "2801" give "28" + "01" = "2801".
    if (a.LandNummer.isEmpty() || a.BuFaNummer.isEmpty())
        return QString();
    return a.LandNummer.right(2) + a.BuFaNummer.right(2);
}

// Pads to two digits: 4 gives "04", while 41 and 19 stay as they are.
QString LStAZeitraumZiffern(int zeitraum) { return u"%1"_s.arg(zeitraum, 2, 10, QLatin1Char('0')); }

std::int32_t ElsterSteuerNrUmsetzen(const QString& SteuerNr, const QString& FinanzamtNummer, QString& ergebnis)
{
    const QString amt = FinanzamtNummer.trimmed();
    eric::Puffer puffer = eric::EricRueckgabepufferErzeugen();
    // The Land number passed is the first two characters of the trimmed office number, so "2801"
    // gives "28".
    const std::int32_t code = eric::EricMakeElsterStnr(SteuerNr.trimmed(), amt.left(2), amt, puffer);
    // On failure ergebnis is left untouched, which is why AngabenPruefen keeps the ElsterSteuerNr
    // of an earlier successful check.
    if (code == 0) {
        ergebnis = RueckgabepufferLesen(puffer, true).trimmed();
    } else {
        eric::EricRueckgabepufferFreigeben(puffer);
    }
    return code;
}

QString SteuerNrUmsetzungFehlerText(std::int32_t code)
{
    QString detail;
    if (code == eric::UngueltigeSteuernummer)
        detail = u"Ungültige Steuernummer"_s;
    else if (code == eric::UnbekannteLandesnummer)
        detail = u"Unbekannte Landesnummer"_s;
    // For any other code the detail stays empty and the message ends with the CR.
    return u"Fehler bei der automatischen Umsetzung der Steuer-Nr!\r"_s + detail;
}

LStAPruefung AngabenPruefen(LStAAngaben& a, bool pdfAus)
{
    LStAPruefung p;
    // Each call overwrites the message and focus, but the else-if chain makes sure only the first
    // missing field is ever reported.
    const auto fehlt = [&p](const QString& text, LStAFokus fokus) {
        p.Meldung = text;
        p.Fokus = fokus;
    };
    if (a.LandNummer.isEmpty())
        fehlt(u"Die Auswahl Bundesland fehlt noch!"_s, LStAFokus::Bundesland);
    else if (a.BuFaNummer.isEmpty())
        fehlt(u"Die Auswahl Finanzamt fehlt noch!"_s, LStAFokus::Finanzamt);
    else if (a.Name.trimmed().isEmpty())
        fehlt(u"Die Absenderangabe fehlt noch!"_s, LStAFokus::Name);
    else if (a.Strasse.trimmed().isEmpty())
        fehlt(u"Die Angabe Strasse/Haus-Nr fehlt noch!"_s, LStAFokus::Strasse);
    else if (a.PLZ.trimmed().isEmpty())
        fehlt(u"Die Angabe Postleitzahl fehlt noch!"_s, LStAFokus::PLZ);
    else if (a.Ort.trimmed().isEmpty())
        fehlt(u"Die Ortsangabe fehlt noch!"_s, LStAFokus::Ort);
    else if (a.SteuerNr.trimmed().isEmpty())
        fehlt(u"Die Steuernummer fehlt noch!"_s, LStAFokus::SteuerNr);
    else {
        QString elster;
        // Code is set only on this branch, so it stays 0 when a field was missing.
        p.Code = ElsterSteuerNrUmsetzen(a.SteuerNr, FinanzamtNummer(a), elster);
        if (p.Code == 0)
            a.ElsterSteuerNr = elster;
        else
            fehlt(SteuerNrUmsetzungFehlerText(p.Code), LStAFokus::SteuerNr);
    }
    // The error state follows solely from whether a message was set above.
    p.Fehler = !p.Meldung.isEmpty();
    p.UebertragungAktiv = !p.Fehler;
    p.ProtokollAktiv = !p.Fehler && !pdfAus;
    if (!p.Fehler) {
        // On success the success text replaces the empty message, and focus goes to the protocol
        // button only when the PDF option allows a protocol run.
        p.Meldung = u"Übertragung / Protokollausgabe kann durchgeführt werden."_s;
        p.Fokus = p.ProtokollAktiv ? LStAFokus::Protokoll : LStAFokus::Uebertragung;
    }
    return p;
}

QString DatenLieferantText(const LStAAngaben& a, bool EineZeile)
{
    const QString name = a.Name.trimmed(), strasse = a.Strasse.trimmed(), plz = a.PLZ.trimmed(), ort = a.Ort.trimmed();
    // The one-line form is cleaned by TextBereinigen and then escaped as a whole; the four
    // elements are only escaped.
    if (EineZeile)
        return XmlMaskieren(TextBereinigen(name + u", "_s + strasse + u", "_s + plz + u" "_s + ort));
    return element(u"Name"_s, XmlMaskieren(name)) + element(u"Strasse"_s, XmlMaskieren(strasse))
        + element(u"PLZ"_s, XmlMaskieren(plz)) + element(u"Ort"_s, XmlMaskieren(ort));
}

QString LStABetragText(std::int64_t cent)
{
    // The sign is handled on its own so that division and remainder work on a positive value: -5
    // gives betrag 5, then "-" + "0" + "." + "05".
    const std::int64_t betrag = cent < 0 ? -cent : cent;
    return (cent < 0 ? u"-"_s : QString()) + QString::number(betrag / 100) + u"."_s
        + u"%1"_s.arg(betrag % 100, 2, 10, QLatin1Char('0'));
}

QString LStADokument(const LStAAngaben& a, auswertungen::LStAWertArray& WertArray, const QDate& erstellt)
{
    QString x;
    x.reserve(2048 + 64 * WertArray.size());
    x += u"<DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\">"_s;
    x += element(u"NutzdatenTicket"_s, u"1"_s);
    x += u"<Empfaenger id=\"F\">"_s + XmlMaskieren(FinanzamtNummer(a)) + u"</Empfaenger>"_s;
    x += u"<Hersteller>"_s + element(u"ProduktName"_s, XmlMaskieren(frame::ProduktName))
        + element(u"ProduktVersion"_s, basis::VersionVoll())
        + u"</Hersteller>"_s;
    x += element(u"DatenLieferant"_s, DatenLieferantText(a, true));
    x += u"</NutzdatenHeader><Nutzdaten>"_s;
    const QString datum = element(u"Erstellungsdatum"_s, erstellt.toString(u"yyyyMMdd"_s));
    const QString lieferant = element(u"DatenLieferant"_s, DatenLieferantText(a, false));
    // From 2021 the creation date comes before the supplier and the namespace carries the year;
    // before that the order is reversed.
    if (a.Jahr >= 2021) {
        x += u"<Anmeldungssteuern xmlns=\""_s + eric::LStANamensraum(a.Jahr) + u"\" version=\""_s + QString::number(a.Jahr) + u"\">"_s;
        x += datum + lieferant;
    } else {
        // Before 2021 the version attribute is the year followed by "01", e.g. "202001".
        x += u"<Anmeldungssteuern art=\"LStA\" version=\""_s + QString::number(a.Jahr) + u"01\">"_s;
        x += lieferant + datum;
    }
    x += u"<Steuerfall><Lohnsteueranmeldung>"_s;
    x += element(u"Jahr"_s, QString::number(a.Jahr));
    x += element(u"Zeitraum"_s, LStAZeitraumZiffern(a.Zeitraum));
    x += element(u"Steuernummer"_s, XmlMaskieren(a.ElsterSteuerNr));
    // Kz09 is the producer ID followed by the five adviser fields, each prefixed with "*"; empty
    // fields still add their "*".
    QString kz09 = eric::HerstellerID;
    for (const QString* feld : {&a.BeraterName, &a.BeraterBeruf, &a.BeraterVorwahl, &a.BeraterTelefon, &a.BeraterMandant})
        kz09 += u"*"_s + XmlMaskieren(feld->trimmed());
    x += element(u"Kz09"_s, kz09);
    if (a.BerichtigteAnmeldung)
        x += element(u"Kz10"_s, u"1"_s);
    // The manual-processing mark and its reason are written only from 2017 onward.
    if (a.Jahr >= 2017 && a.ManuelleBearbeitung)
        x += element(u"Kz23"_s, u"1"_s) + element(u"Kz23_Begruendung"_s, XmlMaskieren(a.Begruendung.trimmed()));
    if (a.EinzugWiderruf)
        x += element(u"Kz26"_s, u"1"_s);
    if (a.Verrechnung)
        x += element(u"Kz29"_s, u"1"_s);

    // Sorting changes the caller's array; because the sort is stable, entries with the same
    // Kennzahl keep their order and are all written.
    std::stable_sort(WertArray.begin(), WertArray.end(),
                     [](const auswertungen::ElsterKennzahl& l, const auswertungen::ElsterKennzahl& r) { return l.Kennzahl < r.Kennzahl; });
    for (const auswertungen::ElsterKennzahl& k : std::as_const(WertArray)) {
        // Two-digit number for the element name, e.g. 9 gives "Kz09".
        const QString nn = u"%1"_s.arg(k.Kennzahl, 2, 10, QLatin1Char('0'));
        // Kz86 carries a plain number rather than an amount in cents, and it never gets a twin.
        if (k.Kennzahl == 86) {
            x += element(u"Kz86"_s, QString::number(k.Wert));
            continue;
        }
        const QString betrag = LStABetragText(k.Wert);
        // The "_lfdJahr" twin carries the same amount and is written before its main element.
        if (a.Jahr >= 2021 && hatLfdJahr(k.Kennzahl, a.MandantBundesland))
            x += element(u"Kz"_s + nn + u"_lfdJahr"_s, betrag);
        x += element(u"Kz"_s + nn, betrag);
    }
    x += u"</Lohnsteueranmeldung></Steuerfall></Anmeldungssteuern></Nutzdaten></Nutzdatenblock></DatenTeil>"_s;
    return x;
}

std::int32_t LStADokumentPruefen(const QString& datenteil, int jahr, QString* befunde)
{
    // The supplier for the header is taken from the DatenLieferant tags of the data part; a blank
    // value becomes "-".
    QString lieferant = hilfen::TextZwischen(datenteil, u"<DatenLieferant>"_s, u"</DatenLieferant>"_s);
    if (lieferant.trimmed().isEmpty())
        lieferant = u"-"_s;
    eric::Puffer th = eric::EricRueckgabepufferErzeugen();
    // The header is made without a test marker and without a public key, since the document is
    // only checked.
    std::int32_t r = EricTransferheaderErzeugen(datenteil, u"ElsterAnmeldung"_s, u"LStA"_s, u"send-Auth"_s, QString(),
                                                eric::HerstellerID, lieferant,
                                                basis::VersionKurz(), QString(), th);
    // The header buffer is read even when creation failed.
    const QString dokument = RueckgabepufferLesen(th, true);
    if (r != 0) {
        if (befunde)
            *befunde = EricFehlerText(r);
        return r;
    }
    eric::Puffer rueck = eric::EricRueckgabepufferErzeugen();
    eric::Puffer antwort = eric::EricRueckgabepufferErzeugen();
    std::int32_t transfer = 0;
    // The schema is chosen by "LStA_" + year; transfer is filled by the call but not used
    // afterwards.
    r = EricVorgangBearbeiten(dokument, u"LStA_"_s + QString::number(jahr), eric::FlagPruefen, eric::DruckParameter{},
                              eric::KryptoParameter{}, transfer, rueck, antwort);
    QString text = RueckgabepufferLesen(rueck, true);
    // The answer buffer is read only so that it is consumed; its content is discarded.
    RueckgabepufferLesen(antwort, true);
    if (befunde) {
        // The findings text is cleaned either way, but befunde receives it only on a nonzero code
        // and is cleared on 0.
        TextElementeAuslesen(text);
        *befunde = r == 0 ? QString() : text;
    }
    return r;
}

} // namespace elster
