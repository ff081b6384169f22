/*
 * Builds the 31 rows of the special-treatment list and maps a code to the tax treatment and kind
 * it forces on a wage type. The list puts the year's flat tax rates from the year constants into
 * the flat-rate rows. SonderbehandlungWirkung gives option positions, and SonderbehandlungAnwenden
 * turns them into stored values: the tax letter is looked up by position in LohnsteuerBuchstaben,
 * and the kind becomes a bool.
 */
#include "stammdaten/Sonderbehandlung.h"

#include "konstanten/JahresKonstanten.h"
#include "stammdaten/Lohnart.h"

namespace stammdaten {

QStringList SonderbehandlungsListe(const konstanten::JahresKonstanten& k)
{
    // Builds one flat-rate row as the text before, the rate, then the text after. The Satz goes to
    // double and then to float before SatzText formats it, so the row shows SatzText's rendering
    // of the float value.
    auto satz = [](const char* anfang, konstanten::Satz s, const char* ende) {
        return QString::fromUtf8(anfang) + SatzText(static_cast<float>(s.alsDouble())) + QString::fromUtf8(ende);
    };
    // Row i holds code i, and the number before ";" repeats it. Codes 7 and 22 both show
    // PauschLStKurzfristig.
    return {
        QStringLiteral("0;Keine"),
        QStringLiteral("1;Akkordlohn"),
        QStringLiteral("2;UrlaubsTage"),
        QStringLiteral("3;Kurzarbeitergeld"),
        QStringLiteral("4;Direktversicherung"),
        QStringLiteral("5;Kindergeld"),
        satz("6;Pauschal-Lohn geringfügig Beschäftigte (", k.PauschLStGeringfuegig, " %)"),
        satz("7;Pauschal-Lohn kurzfristig Beschäftigte (", k.PauschLStKurzfristig, " %)"),
        satz("8;Pauschal-Lohn Land- und Forstwirtschaft (", k.PauschLStLandForst, " %)"),
        QStringLiteral("9;VWL (Netto - Abzug)"),
        QStringLiteral("10;VWL (AG - Zuschuß)"),
        QStringLiteral("11;Fahrtzuschuß steuerfrei"),
        satz("12;Fahrtzuschuß pauschal versteuert (", k.PauschSteuerFahrgeld, " %)"),
        QStringLiteral("13;Steuerfreier Zuschuß doppelte Haushaltsführung"),
        QStringLiteral("14;Verpflegungszuschuß steuerfrei(Auswärtstätigkeit)"),
        satz("15;Verpflegungszuschuß pauschal versteuert (", k.PauschSteuerMahlzeiten, " %)"),
        QStringLiteral("16;Steuerfreier Zuschuß zur freiwilligen KV"),
        QStringLiteral("17;Steuerfreier Zuschuß zur freiwilligen PV"),
        QStringLiteral("18;Gesamtbeitrag zur freiwilligen KV (Netto-Abzug)"),
        QStringLiteral("19;Gesamtbeitrag zur freiwilligen PV (Netto-Abzug)"),
        QStringLiteral("20;Dienstwagen"),
        QStringLiteral("21;Sonstiger Bezug ohne Niedriglohn-Gleitzone"),
        satz("22;Pauschal-Lohn kurzfristig Beschäftigte (AN) (", k.PauschLStKurzfristig, " %)"),
        satz("23;Pauschal-Lohn Sachzuwendung gem. § 37b EStG (", k.PauschLSt37b, " %)"),
        QStringLiteral("24;Kurzarbeit fiktives Entgelt"),
        satz("25;Pauschalsteuer Jobticket (ohne Anrechnung Entfernungspauschale) (", k.PauschSteuerJobticket, "%)"),
        satz("26;Pauschale Lohnsteuer kurzfristig Ausland-AN  (", k.PauschLStKurzfristigAusland, " %)"),
        QStringLiteral("27;Entgeltfortzahlung Feiertag Kurzarbeit (SV-Beiträge nur AG, §2 EFZG)"),
        QStringLiteral("28;Krankengeld in Höhe KuG (Arbeitsunfähig vor Kurzarbeit)"),
        QStringLiteral("29;Zuschuss Mutterschaftsgeld (§20 Mutterschutzgesetz, Progressionsvorbehalt)"),
        QStringLiteral("30;Auszahlung Energiepreispauschale 2022 (300 EUR)"),
    };
}

SonderbehandlungsWirkung SonderbehandlungWirkung(int code)
{
    // These are option positions in the Lohnsteuerpflicht list, not letters;
    // SonderbehandlungAnwenden uses them as indexes into LohnsteuerBuchstaben.
    constexpr int netto = 4;
    constexpr int steuerfrei = 3;
    switch (code) {
    // Kindergeld becomes a net payment: option 4 and kind Bezug. Codes 9, 18 and 19 are net
    // deductions, and codes 11, 13, 14, 16 and 17 become tax-free with their kind unchanged (-1).
    case 5:
        return {netto, ArtBezug};
    case 9:
    case 18:
    case 19:
        return {netto, ArtAbzug};
    case 11:
    case 13:
    case 14:
    case 16:
    case 17:
        return {steuerfrei, -1};
    // Every other code, and any number outside 0..30, returns both fields as -1, so applying it
    // changes nothing.
    default:
        return {};
    }
}

void SonderbehandlungAnwenden(int code, QString& lohnsteuerpflicht, bool& artBezug)
{
    const SonderbehandlungsWirkung w = SonderbehandlungWirkung(code);
    // The tax letter is set first. For example, code 9 gives option 4, so lohnsteuerpflicht takes
    // the letter at position 4 of LohnsteuerBuchstaben.
    if (w.lohnsteuerOption >= 0)
        lohnsteuerpflicht = LohnsteuerBuchstaben().at(w.lohnsteuerOption);
    // artBezug becomes true only for ArtBezug: code 5 sets it true, and codes 9, 18 and 19 set it
    // false.
    if (w.artOption >= 0)
        artBezug = w.artOption == ArtBezug;
}

} // namespace stammdaten
