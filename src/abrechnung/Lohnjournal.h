#pragma once
// The pay run in memory: one Lohnjournal row, its wage lines and the employee's master values that
// the computation reads. The computation works on these typed members only (no field look-up by
// name, no SQL); loading and saving map them to the table columns through the column lists below.
#include "plattform/basis/Currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace abrechnung {

using basis::Currency;

// The amount fields of a run that the line summation clears before it adds the lines up: every
// money field the window shows, plus the holidays taken and the piece-work hours. Kept in one
// base so that the clearing is a single assignment.
struct LohnjournalBetraege {
    Currency BruttoGesamt;
    Currency Netto;
    Currency BruttoLSt;
    Currency Lohnsteuer;
    Currency Kirchensteuer;
    Currency BruttoSV;
    Currency Krankenversicherung;
    Currency Rentenversicherung;
    Currency Arbeitslosenversicherung;
    Currency Solidaritaetszuschlag;
    Currency Pflegeversicherung;
    Currency NettoBezuege;
    Currency Auszahlungsbetrag;
    Currency BrLStLZZ1;
    Currency BrLStLZZ2;
    Currency BrLStLZZ3;
    Currency BrLStLZZ4;
    Currency PflegeversicherungAGAnteil;
    Currency BruttoSVRechenwert;
    Currency BruttoKV;
    Currency Kindergeld;
    Currency VWL;
    float UrlaubGenommen = 0;
    Currency KVAGAnteil;
    Currency AVAGAnteil;
    Currency RVAGAnteil;
    Currency VWLAGAnteil;
    float Akkordstunden = 0;
    Currency Akkordbetrag;
    Currency Umlage1;
    Currency Umlage2;
    Currency PauschaleLSt;
    Currency PauschaleKiSt;
    Currency PauschaleSolZ;
    Currency SteuerfreieAGLeistungenFahrten;
    Currency PauschaleAGLeistungenFahrten;
    Currency SteuerfreieAGZuschuesseFreiwilligeKVPV;
    Currency SteuerfreieAGLeistungenDoppelterHaushalt;
    Currency SteuerfreieAGLeistungenAuswaertstaetigkeit;
    Currency PauschaleAGLeistungenVerpflegung;
    Currency Direktversicherung;
    Currency Kurzarbeitergeld;
    Currency GesamtbeitragFreiwilligeKV;
    Currency GesamtbeitragFreiwilligePV;
    Currency KiStEhegattenanteil;
    Currency PauschaleSteuernANAbzug;
    Currency PauschaleLStANAbzug;
    Currency Kammerbeitrag;
    Currency EZBrutto;
    Currency EZLSt;
    Currency EZKiSt;
    Currency EZSolZ;
    Currency Dienstwagen;
    Currency EZSVBrutto;
    Currency PauschalGeringfuegig;
    Currency PauschalKV;
    Currency PauschalRV;
    Currency MinijobGesamtBrutto;
    Currency MinijobKV;
    Currency MinijobRV;
    Currency MinijobPauschSteuer;
    Currency MinijobU1Betrag;
    Currency MinijobU2Betrag;
    Currency NiedriglohnFiktiverVerdienst;
    Currency MinijobRVAufstockung;
    Currency NiedriglohnOhneGleitzoneneinfluss;
    Currency Insolvenzgeldumlage;
    Currency PauschaleLStAusSachzuwendung;
    Currency KuGFiktivEntgelt;
    Currency KuGFiktivKV;
    Currency KuGFiktivRV;
    Currency KuGFiktivPV;
    Currency FreiwilligeKVANAnteil;
    Currency FreiwilligePVANAnteil;
    Currency BeruecksichtigteANZahlungenPrivatKVoderPflichtPV;
    Currency SteuerfreiAGZuschussFreiwilligGesetzlichKV;
    Currency SteuerfreiAGZuschussPrivatKV;
    Currency SteuerfreiAGZuschussPV;
    Currency KVZusatzBetragAN;
    Currency KVZusatzBetragAG;
    Currency EFZGFeiertagKurzarbeit;
    Currency KrankengeldinHoeheKuG;
    Currency ZuschussMutterschaftsgeld;
    Currency PauschalRVAufstockung;
};

// One Lohnjournal row. Null values of the table read as 0, false or the empty text.
struct Lohnjournal : LohnjournalBetraege {
    // Keys and period.
    std::int32_t LfdNr = 0;          // 0 until the row has been stored
    std::int32_t PersonalNr = 0;
    int Abrechnungsjahr = 0;
    int Abrechnungsmonat = 0;
    QDate Von;
    QDate Bis;
    int SVTage = 30;
    int SteuerTage = 30;
    // Copied from the employee.
    std::int32_t KrankenkassenNr = 0;
    std::int32_t UmlagenKKNr = 0;
    int KammerNr = 0;
    int Steuerklasse = 0;
    int KiStVerteilung = 0;
    int KiStBeiPauschalenLohnarten = 0;
    int PV = 0;
    int KonfessionskuerzelAN = 0;
    int KonfessionskuerzelEhegatte = 0;
    int PVKinderUnter25 = 0;
    double Faktor = 0;
    float KKProzent = 0;
    double KVZusatzProzentAN = 0;
    float AnzahlKinderfreibetraege = 0;
    Currency FreibetragJaehrlich;
    Currency FreibetragMonatlich;
    Currency FreibetragWoechentlich;
    Currency FreibetragTaeglich;
    Currency HinzurechnungJaehrlich;
    Currency HinzurechnungMonatlich;
    Currency HinzurechnungWoechentlich;
    Currency HinzurechnungTaeglich;
    Currency NiedriglohnHinzurechnung;
    Currency NormallohnHinzurechnung;
    Currency NachgewieseneANZahlungenPrivatKVoderPflichtPV;
    Currency EZSteuerRechenwert;
    Currency KVZusatzBetragFreiwilligAN;
    bool BesondereSteuertabelle = false;
    bool NiedriglohnAnwenden = false;
    bool NiedriglohnVerzichtRVReduzierung = false;
    bool NiedriglohnNurbeiAVanwenden = false;
    bool SonderfallAVkeinAGAnteil = false;
    QString SVInternerSchluessel;
    QString PauschalSchluessel;
    QString MinijobPauschalschluessel;

    // The regular tax gross, allowance and addition of pay period p (1 year, 2 month, 3 week, 4 day).
    Currency& BrLStLZZ(int p);
    Currency Freibetrag(int p) const;
    Currency Hinzurechnung(int p) const;
};

// One wage line (a Lohnzeilen row). Values that the table may hold as Null are optional.
struct Lohnzeile {
    std::int32_t JournalLfdNr = 0;
    int Zeile = 0;
    std::optional<std::int32_t> Lohnart;
    QString Text;
    std::optional<double> Menge;
    QString Einheit;
    std::optional<double> Faktor;
    float AkkordStunden = 0;
    std::optional<double> AkkordProzent;
    std::optional<bool> Sozialversicherungspflicht;
    QString Lohnsteuerpflicht;                // "L", "S", "P", "p", "F", "N", "M"
    std::optional<Currency> Betrag;
    std::optional<bool> Art;                  // true earning ("+"), false deduction ("-")
    std::optional<int> Kennzeichen;           // special kind 0 to 30
    std::optional<int> Lohnzahlungszeitraum;  // 1 year, 2 month, 3 week, 4 day
    std::int32_t FestbezugLfdNr = 0;

    // The tax-treatment code as one character (0 when the field does not hold exactly one).
    char16_t lstCode() const { return Lohnsteuerpflicht.size() == 1 ? Lohnsteuerpflicht.at(0).unicode() : 0; }
    // The display column "+/-".
    QString plusMinus() const { return Art.value_or(true) ? QStringLiteral("+") : QStringLiteral("-"); }
};

// The employee's master values (a Personal row) as far as the pay run reads them.
struct Mitarbeiter {
    std::int32_t Nr = 0;
    bool Umlage1 = false;
    bool Umlage2 = false;
    bool MinijobU1 = false;
    bool MinijobU2 = false;
    bool KeinPVKinderzuschlag = false;
    bool BestandsschutzGleitzone = false;
    bool BestandsschutzGleitzone2022 = false;
    bool BesondereSteuertabelle = false;
    bool NiedriglohnAnwenden = false;
    bool NiedriglohnVerzichtRVReduzierung = false;
    bool NiedriglohnNurbeiAVanwenden = false;
    bool SonderfallAVkeinAGAnteil = false;
    bool ELStAMSperre = false;
    QDate Geburtsdatum;
    QDate Eintrittsdatum;
    QDate Austrittsdatum;
    std::optional<std::int32_t> KrankenkassenNr;   // "Krankenkassen-Nr"
    std::int32_t UmlagenKKNr = 0;
    int Kammerbeitraege = 0;
    int Steuerklasse = 0;
    int Konfession = 0;
    int KonfessionEhegatte = 0;
    std::optional<int> KonfessionskuerzelAN;
    std::optional<int> KonfessionskuerzelEhegatte;
    int Pflegeversicherung = 0;
    int KiStBeiPauschalenLohnarten = 0;
    int GeringfuegigVersteuerung = 0;
    int GeringfuegigKVBeitrag = 0;
    int GeringfuegigRVBeitrag = 0;
    int GeringfuegigAVBeitrag = 0;
    int MinijobPauschalLSt = 0;
    int MinijobPauschalKV = 0;
    int MinijobPauschalRV = 0;
    std::optional<std::int32_t> LohngruppeStundenlohn;
    std::optional<std::int32_t> LohngruppeMonatslohn;
    std::optional<std::int32_t> LohngruppeAkkordfaktor;
    double Faktor = 0;
    Currency FreibetragJaehrlich;
    Currency FreibetragMonatlich;
    Currency FreibetragWoechentlich;
    Currency FreibetragTaeglich;
    float AnzahlKinderfreibetraege = 0;
    Currency HinzurechnungJaehrlich;
    Currency HinzurechnungMonatlich;
    Currency HinzurechnungWoechentlich;
    Currency HinzurechnungTaeglich;
    Currency NiedriglohnHinzurechnung;
    Currency NormallohnHinzurechnung;
    Currency NachgewieseneANZahlungenPrivatKVoderPflichtPV;
    std::optional<Currency> AGZuschussFreiwilligeKV;
    std::optional<Currency> AGZuschussFreiwilligePV;
    std::optional<Currency> GesamtbetragFreiwilligeKV;
    std::optional<Currency> GesamtbetragFreiwilligePV;
    Currency KVZusatzBetragFreiwilligAN;
    Currency GeringfuegigZusatzeinkommen;
    std::optional<Currency> Stundenlohn;
    std::optional<Currency> Monatslohn;
    std::optional<double> Akkordfaktor;
    std::optional<Currency> Kindergeld;
    QString KindergeldNr;
    QString SVInternerSchluessel;
    QString TaetigkeitsschluesselB;
    QString Personengruppe;
    QString PVKinderGeburtsdaten;
};

// --- Column lists for loading and saving ------------------------------------------------------

enum class SpaltenTyp { Geld, Ganzzahl, Boolean, Single, Double, Datum, Text };

template <typename Zeile>
struct Spalte {
    const char16_t* name;
    SpaltenTyp typ;
    // Exactly one member pointer is set, matching typ.
    Currency Zeile::*geld = nullptr;
    int Zeile::*ganz = nullptr;
    std::int32_t Zeile::*lang = nullptr;
    bool Zeile::*boolesch = nullptr;
    float Zeile::*single = nullptr;
    double Zeile::*doppelt = nullptr;
    QDate Zeile::*datum = nullptr;
    QString Zeile::*text = nullptr;
};

// Every Lohnjournal column the pay run keeps, except LfdNr (the key). The names are the table's.
const std::vector<Spalte<Lohnjournal>>& LohnjournalSpalten();

} // namespace abrechnung
