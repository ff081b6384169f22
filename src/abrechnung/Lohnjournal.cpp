/*
 * Maps a pay-period code to the matching member of a Lohnjournal row, and builds the column list
 * that ties each stored Lohnjournal column name to a typed member pointer. The three period
 * accessors share one mapping: 1 is the year, 3 the week, 4 the day, and every other code falls to
 * the month. The column list is built once on its first use and handed out by reference. Each
 * entry is made by a small helper that sets exactly the one member pointer its SpaltenTyp calls
 * for.
 */
#include "abrechnung/Lohnjournal.h"

namespace abrechnung {

// Returns a non-const reference, so a caller can add to the chosen period's tax gross in place.
// Codes other than 1, 3 and 4 all select BrLStLZZ2; for example, p = 0 or p = 7 both update the
// monthly member.
Currency& Lohnjournal::BrLStLZZ(int p)
{
    switch (p) {
    case 1: return BrLStLZZ1;
    case 3: return BrLStLZZ3;
    case 4: return BrLStLZZ4;
    default: return BrLStLZZ2;
    }
}

// Reads only and returns a copy. The mapping is the same as in BrLStLZZ, so an unknown code such
// as 5 yields FreibetragMonatlich and not an error.
Currency Lohnjournal::Freibetrag(int p) const
{
    switch (p) {
    case 1: return FreibetragJaehrlich;
    case 3: return FreibetragWoechentlich;
    case 4: return FreibetragTaeglich;
    default: return FreibetragMonatlich;
    }
}

// Uses the same code mapping as Freibetrag. An unknown code gives HinzurechnungMonatlich.
Currency Lohnjournal::Hinzurechnung(int p) const
{
    switch (p) {
    case 1: return HinzurechnungJaehrlich;
    case 3: return HinzurechnungWoechentlich;
    case 4: return HinzurechnungTaeglich;
    default: return HinzurechnungMonatlich;
    }
}

namespace {
using S = Spalte<Lohnjournal>;
using J = Lohnjournal;
// Each helper copies the name pointer, sets typ, and fills only the member pointer that belongs to
// that type. The others keep the nullptr defaults of Spalte, so a reader can select the field by
// typ alone. The name is not copied, so it must outlive the list; every caller here passes string
// literals.
S g(const char16_t* n, Currency J::*m) { S s{n, SpaltenTyp::Geld}; s.geld = m; return s; }
S i(const char16_t* n, int J::*m) { S s{n, SpaltenTyp::Ganzzahl}; s.ganz = m; return s; }
// Marks the column as Ganzzahl like i does, but fills lang instead of ganz. For a Ganzzahl column,
// typ therefore does not tell an int member from an int32_t one; only the pointer that is non-null
// does.
S l(const char16_t* n, std::int32_t J::*m) { S s{n, SpaltenTyp::Ganzzahl}; s.lang = m; return s; }
S b(const char16_t* n, bool J::*m) { S s{n, SpaltenTyp::Boolean}; s.boolesch = m; return s; }
// Used for the float members UrlaubGenommen, Akkordstunden, KKProzent and
// AnzahlKinderfreibetraege. Faktor and KVZusatzProzentAN are double and go through d.
S f(const char16_t* n, float J::*m) { S s{n, SpaltenTyp::Single}; s.single = m; return s; }
S d(const char16_t* n, double J::*m) { S s{n, SpaltenTyp::Double}; s.doppelt = m; return s; }
// Dates are QDate members; a default-constructed QDate is the invalid date.
S t(const char16_t* n, QDate J::*m) { S s{n, SpaltenTyp::Datum}; s.datum = m; return s; }
S x(const char16_t* n, QString J::*m) { S s{n, SpaltenTyp::Text}; s.text = m; return s; }
} // namespace

// The amount members are declared in the base LohnjournalBetraege. Writing &J::BruttoGesamt gives
// a pointer to a member of the base, which converts implicitly to a pointer to a member of
// Lohnjournal, so both groups fit one Spalte<Lohnjournal> type. LfdNr has no entry, so the key is
// never part of this list. The char16_t names, umlauts included, must match the table's column
// names exactly.
const std::vector<Spalte<Lohnjournal>>& LohnjournalSpalten()
{
    // A function-local static is initialised once, on the first call, and C++ makes that first
    // initialisation thread-safe. Later calls reuse the same vector, in this order: master values
    // and period first, then the amounts.
    static const std::vector<S> spalten = {
        l(u"PersonalNr", &J::PersonalNr),
        i(u"Abrechnungsjahr", &J::Abrechnungsjahr),
        i(u"Abrechnungsmonat", &J::Abrechnungsmonat),
        t(u"Von", &J::Von),
        t(u"Bis", &J::Bis),
        i(u"SV-Tage", &J::SVTage),
        i(u"Steuer-Tage", &J::SteuerTage),
        l(u"KrankenkassenNr", &J::KrankenkassenNr),
        l(u"UmlagenKKNr", &J::UmlagenKKNr),
        i(u"KammerNr", &J::KammerNr),
        i(u"Steuerklasse", &J::Steuerklasse),
        i(u"KiStVerteilung", &J::KiStVerteilung),
        i(u"KiSt bei pauschalen Lohnarten", &J::KiStBeiPauschalenLohnarten),
        i(u"PV", &J::PV),
        i(u"KonfessionskürzelAN", &J::KonfessionskuerzelAN),
        i(u"KonfessionskürzelEhegatte", &J::KonfessionskuerzelEhegatte),
        i(u"PVKinderUnter25", &J::PVKinderUnter25),
        d(u"Faktor", &J::Faktor),
        f(u"KKProzent", &J::KKProzent),
        d(u"KVZusatzProzentAN", &J::KVZusatzProzentAN),
        f(u"Anzahl Kinderfreibeträge", &J::AnzahlKinderfreibetraege),
        g(u"Freibetrag jährlich", &J::FreibetragJaehrlich),
        g(u"Freibetrag monatlich", &J::FreibetragMonatlich),
        g(u"Freibetrag wöchentlich", &J::FreibetragWoechentlich),
        g(u"Freibetrag täglich", &J::FreibetragTaeglich),
        g(u"Hinzurechnung jährlich", &J::HinzurechnungJaehrlich),
        g(u"Hinzurechnung monatlich", &J::HinzurechnungMonatlich),
        g(u"Hinzurechnung wöchentlich", &J::HinzurechnungWoechentlich),
        g(u"Hinzurechnung täglich", &J::HinzurechnungTaeglich),
        g(u"Niedriglohn Hinzurechnung", &J::NiedriglohnHinzurechnung),
        g(u"Normallohn Hinzurechnung", &J::NormallohnHinzurechnung),
        g(u"Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV", &J::NachgewieseneANZahlungenPrivatKVoderPflichtPV),
        g(u"EZ Steuer Rechenwert", &J::EZSteuerRechenwert),
        g(u"KVZusatzBetragFreiwilligAN", &J::KVZusatzBetragFreiwilligAN),
        b(u"Besondere Steuertabelle", &J::BesondereSteuertabelle),
        b(u"Niedriglohn anwenden", &J::NiedriglohnAnwenden),
        b(u"Niedriglohn VerzichtRVReduzierung", &J::NiedriglohnVerzichtRVReduzierung),
        b(u"Niedriglohn NurbeiAVanwenden", &J::NiedriglohnNurbeiAVanwenden),
        b(u"Sonderfall AVkeinAGAnteil", &J::SonderfallAVkeinAGAnteil),
        x(u"SV-Interner Schlüssel", &J::SVInternerSchluessel),
        x(u"PauschalSchlüssel", &J::PauschalSchluessel),
        x(u"Minijob Pauschalschlüssel", &J::MinijobPauschalschluessel),
        // The amounts.
        g(u"Brutto Gesamt", &J::BruttoGesamt),
        g(u"Netto", &J::Netto),
        g(u"Brutto LSt", &J::BruttoLSt),
        g(u"Lohnsteuer", &J::Lohnsteuer),
        g(u"Kirchensteuer", &J::Kirchensteuer),
        g(u"Brutto SV", &J::BruttoSV),
        g(u"Krankenversicherung", &J::Krankenversicherung),
        g(u"Rentenversicherung", &J::Rentenversicherung),
        g(u"Arbeitslosenversicherung", &J::Arbeitslosenversicherung),
        g(u"Solidaritätszuschlag", &J::Solidaritaetszuschlag),
        g(u"Pflegeversicherung", &J::Pflegeversicherung),
        g(u"Netto Bezüge", &J::NettoBezuege),
        g(u"Auszahlungsbetrag", &J::Auszahlungsbetrag),
        g(u"BrLStLZZ1", &J::BrLStLZZ1),
        g(u"BrLStLZZ2", &J::BrLStLZZ2),
        g(u"BrLStLZZ3", &J::BrLStLZZ3),
        g(u"BrLStLZZ4", &J::BrLStLZZ4),
        g(u"PflegeversicherungAGAnteil", &J::PflegeversicherungAGAnteil),
        g(u"BruttoSVRechenwert", &J::BruttoSVRechenwert),
        g(u"Brutto KV", &J::BruttoKV),
        g(u"Kindergeld", &J::Kindergeld),
        g(u"VWL", &J::VWL),
        f(u"Urlaub genommen", &J::UrlaubGenommen),
        g(u"KV AGAnteil", &J::KVAGAnteil),
        g(u"AV AGAnteil", &J::AVAGAnteil),
        g(u"RV AGAnteil", &J::RVAGAnteil),
        g(u"VWL AGAnteil", &J::VWLAGAnteil),
        f(u"Akkordstunden", &J::Akkordstunden),
        g(u"Akkordbetrag", &J::Akkordbetrag),
        g(u"Umlage1", &J::Umlage1),
        g(u"Umlage2", &J::Umlage2),
        g(u"Pauschale LSt", &J::PauschaleLSt),
        g(u"Pauschale KiSt", &J::PauschaleKiSt),
        g(u"Pauschale SolZ", &J::PauschaleSolZ),
        g(u"Steuerfreie AG-Leistungen Fahrten", &J::SteuerfreieAGLeistungenFahrten),
        g(u"Pauschale AG-Leistungen Fahrten", &J::PauschaleAGLeistungenFahrten),
        g(u"Steuerfreie AG-Zuschüsse freiwillige KVPV", &J::SteuerfreieAGZuschuesseFreiwilligeKVPV),
        g(u"Steuerfreie AG-Leistungen Doppelter Haushalt", &J::SteuerfreieAGLeistungenDoppelterHaushalt),
        g(u"Steuerfreie AG-Leistungen Auswärtstätigkeit", &J::SteuerfreieAGLeistungenAuswaertstaetigkeit),
        g(u"Pauschale AG-Leistungen Verpflegung", &J::PauschaleAGLeistungenVerpflegung),
        g(u"Direktversicherung", &J::Direktversicherung),
        g(u"Kurzarbeitergeld", &J::Kurzarbeitergeld),
        g(u"Gesamtbeitrag freiwillige KV", &J::GesamtbeitragFreiwilligeKV),
        g(u"Gesamtbeitrag freiwillige PV", &J::GesamtbeitragFreiwilligePV),
        g(u"KiSt Ehegattenanteil", &J::KiStEhegattenanteil),
        g(u"Pauschale Steuern AN-Abzug", &J::PauschaleSteuernANAbzug),
        g(u"Pauschale LSt AN-Abzug", &J::PauschaleLStANAbzug),
        g(u"Kammerbeitrag", &J::Kammerbeitrag),
        g(u"EZ Brutto", &J::EZBrutto),
        g(u"EZ LSt", &J::EZLSt),
        g(u"EZ KiSt", &J::EZKiSt),
        g(u"EZ SolZ", &J::EZSolZ),
        g(u"Dienstwagen", &J::Dienstwagen),
        g(u"EZ SV Brutto", &J::EZSVBrutto),
        g(u"Pauschal Geringfügig", &J::PauschalGeringfuegig),
        g(u"Pauschal KV", &J::PauschalKV),
        g(u"Pauschal RV", &J::PauschalRV),
        g(u"Minijob GesamtBrutto", &J::MinijobGesamtBrutto),
        g(u"Minijob KV", &J::MinijobKV),
        g(u"Minijob RV", &J::MinijobRV),
        g(u"Minijob PauschSteuer", &J::MinijobPauschSteuer),
        g(u"Minijob U1Betrag", &J::MinijobU1Betrag),
        g(u"Minijob U2Betrag", &J::MinijobU2Betrag),
        g(u"Niedriglohn Fiktiver Verdienst", &J::NiedriglohnFiktiverVerdienst),
        g(u"Minijob RVAufstockung", &J::MinijobRVAufstockung),
        g(u"Niedriglohn ohne Gleitzoneneinfluss", &J::NiedriglohnOhneGleitzoneneinfluss),
        g(u"Insolvenzgeldumlage", &J::Insolvenzgeldumlage),
        g(u"Pauschale LSt aus Sachzuwendung", &J::PauschaleLStAusSachzuwendung),
        g(u"KuGFiktivEntgelt", &J::KuGFiktivEntgelt),
        g(u"KuGFiktivKV", &J::KuGFiktivKV),
        g(u"KuGFiktivRV", &J::KuGFiktivRV),
        g(u"KuGFiktivPV", &J::KuGFiktivPV),
        g(u"Freiwillige KV AN Anteil", &J::FreiwilligeKVANAnteil),
        g(u"Freiwillige PV AN Anteil", &J::FreiwilligePVANAnteil),
        g(u"Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV", &J::BeruecksichtigteANZahlungenPrivatKVoderPflichtPV),
        g(u"SteuerfreiAGZuschussFreiwilligGesetzlichKV", &J::SteuerfreiAGZuschussFreiwilligGesetzlichKV),
        g(u"SteuerfreiAGZuschussPrivatKV", &J::SteuerfreiAGZuschussPrivatKV),
        g(u"SteuerfreiAGZuschussPV", &J::SteuerfreiAGZuschussPV),
        g(u"KVZusatzBetragAN", &J::KVZusatzBetragAN),
        g(u"KVZusatzBetragAG", &J::KVZusatzBetragAG),
        g(u"EFZGFeiertagKurzarbeit", &J::EFZGFeiertagKurzarbeit),
        g(u"KrankengeldinHöheKuG", &J::KrankengeldinHoeheKuG),
        g(u"ZuschussMutterschaftsgeld", &J::ZuschussMutterschaftsgeld),
        g(u"Pauschal RV-Aufstockung", &J::PauschalRVAufstockung),
    };
    // The reference stays valid until the program ends, so callers may keep it.
    return spalten;
}

} // namespace abrechnung
