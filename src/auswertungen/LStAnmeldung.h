#pragma once
// The period sums of the wage tax return (Lohnsteuer-Anmeldung): the saved pay runs of a month, a
// quarter or the year summed into the amounts of the form's lines, the amount fields of the window
// and the number of employees. Reads the saved pay runs only; no window is involved.
#include "plattform/basis/Currency.h"

#include <array>
#include <optional>
#include <utility>

namespace data {
class Mandant;
}

namespace auswertungen {

using basis::Currency;

// The months (from, to) of a return period code: 1..12 a month, 41..44 a quarter, 19 the year.
// Any other code has no months.
std::optional<std::pair<int, int>> LStAnmeldungMonate(int zeitraum);

// The amount rounded to whole cents, halves away from zero (-0.005 becomes -0.01).
Currency CentRunden(Currency betrag);

// The amount fields of the window, in their order.
enum LStAnmeldungFeld {
    FeldLohnsteuer = 0,       // wage tax, flat-rate and one-off included
    FeldKindergeld = 1,       // child benefit paid out
    FeldVerbleiben = 2,       // wage tax less child benefit and Energiepreispauschale; may be negative
    FeldSolZ = 3,
    FeldKirchensteuer = 4,
    FeldKammer = 5,           // Bremen and Saarland only
    FeldGesamt = 6,
    FeldEnergiepreis = 7,     // 300 per employee, in the periods of August 2022 only
};

struct LStAnmeldungSummen {
    std::array<Currency, 36> Zeilenwerte{};   // indexes 18..35 = the form's lines; 0..17 unused
    std::array<Currency, 8> Felder{};
    // The distinct employees with a pay run in the period. Counting the employees active today
    // would let the figure of a past quarter change with the day it is printed.
    long AnzahlAN = 0;
    // From 2024 child benefit can no longer be paid by the employer; a period that still has some
    // must be pointed out to the user.
    bool KindergeldWarnung = false;
};

// Sums of period `zeitraum` of the payroll year `m.AbrJahr`. energiepreisAnzahl is the number of
// employees who received the Energiepreispauschale; it counts only in August, the 3rd quarter and
// the year of 2022. Throws basis::Fehler when the period code is invalid or the query fails.
// Church-tax and chamber-fee lines (23 to 29) are not filled here.
LStAnmeldungSummen LStAnmeldungBerechnen(data::Mandant& m, int zeitraum, long energiepreisAnzahl = 0);

} // namespace auswertungen
