#pragma once
// The social-insurance step of a pay run: the second half of gross to net. From the gross fields,
// taxes and flat-rate taxes that the line summation and the tax step left in the run it computes
// the contribution bases under the ceilings (with part months, other employment and one-off
// payments), the reduced base of the Gleitzone and Übergangsbereich, pension, unemployment, health
// and care insurance of both sides, the special person groups, church tax and solidarity surcharge
// on flat-rate taxes, the levies, the fictive contributions of short-time work, the chamber fee,
// the Minijob flat rates with the pension top-up, and finally the deductions, net pay and payout.
//
// The computation works on the in-memory run only. The one exception is the one-off payment rule,
// which needs the contribution gross of the posted earlier months; it asks a VormonatsQuelle, and
// only when the payment does not fit under the current month's share of the yearly ceiling.
//
// Every field the step writes is reset at its start (the employee's pension top-ups are first given
// back to "Netto Bezüge"), so running it twice on the same run gives what running it once gives.
// The care rate of a run is a working value of the step: the year constants are never changed.
#include "abrechnung/Abrechnung.h"

#include <optional>

namespace abrechnung {

// The payroll-account columns the one-off payment rule sums over the earlier months.
enum class KontoSpalte { SVTage, RVAVBrutto, KVPVBrutto };

// Sums of the employee's payroll account over the months 0 to bisMonat of the payroll year.
class VormonatsQuelle {
public:
    virtual ~VormonatsQuelle() = default;
    // Nothing when the sum cannot be read (the rule then works with the current month alone).
    virtual std::optional<double> Summe(Abrechnung& a, KontoSpalte spalte, int bisMonat) = 0;
};

// Reads the sums from the Lohnkonto table of the run's client (LohnkontoSumme).
class VormonateAusLohnkonto : public VormonatsQuelle {
public:
    std::optional<double> Summe(Abrechnung& a, KontoSpalte spalte, int bisMonat) override;
};

// The working values of one execution of the step; they pass from one section to the next.
struct SVArbeitswerte {
    bool FeiertagKurzarbeit = false;      // EFZGFeiertagKurzarbeit > 0
    bool GleitzoneAktiv = false;          // the Gleitzone/Übergangsbereich reduction applies
    bool UebergangsbereichNeu = false;    // the rules of the Übergangsbereich from October 2022
    bool Bestandsschutz2022Aktiv = false; // protection of 2022 for pay from 450.01 to 520
    bool GleitzoneNurAV = false;          // the reduction applies to unemployment insurance alone
    int SVTage = 0;
    basis::Currency Monatsgrenze;         // RV/AV ceiling of the month, then the KV/PV ceiling
    basis::Currency BruttoSVOhneEZ;       // Brutto SV before the one-off part; 0 without one
    konstanten::Satz SatzPV;              // the care rate of this run (the year's or by children)
    konstanten::Satz SatzPVBisher;        // the year's rate when the children's rate replaced it
    konstanten::Satz SatzPVReduzierung;   // SatzPVBisher - SatzPV; 0 when nothing was replaced
};

class Sozialversicherung : public SozialversicherungsSchritt {
public:
    // vormonate is not owned; nullptr reads the payroll account of the run's client.
    explicit Sozialversicherung(VormonatsQuelle* vormonate = nullptr) : vormonate_(vormonate) {}

    void SozialversicherungBerechnen(Abrechnung& a) override;

    // The part of the one-off payment `betrag` that counts as contribution base this month: for
    // pension and unemployment insurance (rvav true, base Brutto SV) or health and care (Brutto KV).
    // The base field must already hold the current pay after its ceiling.
    basis::Currency einmalzahlung(Abrechnung& a, basis::Currency betrag, bool rvav);

    // The working values of the last execution.
    const SVArbeitswerte& arbeitswerte() const { return w_; }

private:
    void zuruecksetzen(Abrechnung& a);
    void beitragsgrundlageRVAV(Abrechnung& a);   // Brutto SV
    void gleitzone(Abrechnung& a);               // Niedriglohn Fiktiver Verdienst and the switches
    void rentenversicherung(Abrechnung& a);
    void kurzarbeitRV(Abrechnung& a);
    void arbeitslosenversicherung(Abrechnung& a);
    bool krankenversicherung(Abrechnung& a);     // false: Brutto KV not above 0, care is skipped
    void pflegeversicherung(Abrechnung& a);
    void PVSatzNachKindern(Abrechnung& a);
    void personengruppen(Abrechnung& a);
    void pauschaleSteuern(Abrechnung& a);
    void umlagen(Abrechnung& a);
    void kurzarbeitKVPV(Abrechnung& a);
    void kammerbeitrag(Abrechnung& a);
    void minijob(Abrechnung& a);
    void netto(Abrechnung& a);

    VormonatsQuelle* vormonate_;
    SVArbeitswerte w_;
};

// The number of children under 25 that lower the care rate in month `monat` of `jahr`: the birth
// dates in `geburtsdaten` (read by data::KinderGeburtsdatenLesen), counting a child up to and
// including the month in which it completes its 25th year (for a child born on the 1st that is the
// month before its 25th birthday), not counting a child born after the month; at most 5.
int PVKinderZaehlen(const QString& geburtsdaten, int jahr, int monat);

} // namespace abrechnung
