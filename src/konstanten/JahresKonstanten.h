#pragma once
// The statutory constants of one payroll period: contribution ceilings and rates, Minijob and
// Gleitzone/Übergangsbereich values, flat tax rates, church-tax rates and denomination names of a
// federal state. None of them lives in the client database; they are constants of this code,
// chosen by year, month and state.
//
// JahresParameter() computes them as a value, so a window can hold the constants of its own month
// while the client's stay untouched. JahresParameterSetzen() computes and installs the program's
// current instance, which aktuell() returns; it stays valid until the next call.
//
// Amounts are in the currency of the period: DM before 2002, euro from 2002. For a period before
// 2002 that the client already keeps in euro, WaehrungSetzen() (Waehrung.h) converts the four DM
// amounts. Rates are percent (factor F a plain factor) held exactly as written (Satz.h).
#include "konstanten/Satz.h"
#include "plattform/basis/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace konstanten {

// Federal states as numbered in the client window's list; 17 ("Berlin-Ost") only reaches the
// computation for a preview of that state.
inline constexpr int BundeslandSachsen = 13;
inline constexpr int BundeslandBerlinOst = 17;

// True for the states that take the east pension ceiling: 4, 8, 13, 14, 16 and 17.
bool Ostgruppe(int bundesland);

// Minijob and Gleitzone/Übergangsbereich values of a period. A null date is the database's Null.
struct GleitzoneParameter {
    QDate MinijobGueltigVon;          // null before 2003
    QDate MinijobGueltigBis;          // null: open-ended, or before 2003 no values
    Satz MinijobSatzKV;          // employer's flat health contribution, percent
    Satz MinijobSatzRV;          // employer's flat pension contribution, percent
    Satz MinijobPauschalLSt;     // uniform flat wage tax, percent
    Satz MinijobSatzU1;          // levy U1 for Minijobs, percent
    Satz MinijobSatzU2;          // levy U2 for Minijobs, percent
    Satz GleitzoneFaktorF;       // factor F of the period (a plain factor)
    basis::Currency NiedriglohnVon;   // lowest monthly pay inside the range
    basis::Currency NiedriglohnBis;   // highest monthly pay inside the range
    Satz GleitzoneFaktorFBisher; // factor F before October 2022, for protected employees

    bool operator==(const GleitzoneParameter&) const = default;
};

struct JahresKonstanten {
    // The period these values were computed for.
    int Jahr = 0;
    int Monat = 0;
    int Bundesland = 0;
    bool InsolvenzgeldUmlageBefreit = false;

    QDate ParameterGueltigVon;
    QDate ParameterGueltigBis;                  // null: open-ended
    basis::Currency BemessungsgrenzeRVAV;       // yearly, west or east
    basis::Currency BemessungsgrenzeKVPV;       // yearly
    basis::Currency Geringverdienergrenze;      // monthly low-earner limit of trainees
    Satz SatzRV;
    Satz SatzAV;
    Satz SatzPV;
    Satz SatzPVAGAnteil;
    Satz PauschSteuerDirektversicherung;
    Satz PauschSteuerFahrgeld;
    Satz PauschSteuerMahlzeiten;
    Satz PauschLStGeringfuegig;
    Satz PauschLStKurzfristig;
    Satz PauschLStLandForst;
    Satz PauschLSt37b;
    Satz SatzKiStNormal;
    Satz SatzKiStPauschal;
    Satz SatzKiStPauschalLandForst;
    basis::Currency KiStMindestMonatsbetrag;
    Satz KiStPauschalAnteilEv;
    Satz KiStPauschalAnteilRk;
    // Church-tax denomination names of the state and year; the index is the code stored with an
    // employee ("Konfession"), 0 "Ohne", 1 "Evangelisch", 2 "Römisch-Katholisch", then by state.
    QStringList Konfessionen;
    Satz SolZSatz;
    basis::Currency RVMindestBemessungsgrundlage; // monthly
    Satz PVKinderlosZuschlag;
    Satz SatzKVZusatzDurchschnitt;
    Satz SatzInsolvenzgeldumlage;
    Satz SatzKVNormal;
    Satz SatzKVErmaessigt;
    Satz PauschSteuerJobticket;
    Satz PauschLStKurzfristigAusland;
    GleitzoneParameter MinijobParameter;

    // The currency of the period, set by WaehrungSetzen (Waehrung.h): whether the amounts are
    // euro amounts, and "EUR" or "DM". Empty until the currency was set.
    bool EuroAktiv = false;
    QString Waehrung;

    bool operator==(const JahresKonstanten&) const = default;
};

// The constants of payroll year jahr, month monat (1 to 12) and federal state bundesland (1 to 17).
// A client exempted from the insolvency levy gets the rate 0. Values a period does not define
// (the Minijob record before 2003, the childless surcharge before 2005, the insolvency levy before
// 2009, the former factor F before October 2022) are 0 or null. Amounts are not converted into
// euro; EuroAktiv and Waehrung stay unset.
JahresKonstanten JahresParameter(int jahr, int monat, int bundesland, bool insolvenzgeldUmlageBefreit);

// The program's current constants: those of the last JahresParameterSetzen (all zero before).
const JahresKonstanten& aktuell();
// Installs k as the program's current constants (for a caller that computed its own).
void aktuellSetzen(JahresKonstanten k);

// Computes the constants of the period and installs them as the program's current ones. With
// mitWaehrung the currency of the period follows (WaehrungSetzen for jahr and monat: EuroAktiv,
// Waehrung, the DM amounts, the client row and the status bar); without it EuroAktiv and Waehrung
// keep the values of the previous constants and the amounts stay unconverted.
void JahresParameterSetzen(int jahr, int monat, int bundesland, bool insolvenzgeldUmlageBefreit, bool mitWaehrung);

} // namespace konstanten
