#pragma once
// The period sums of the wage tax return (Lohnsteuer-Anmeldung): the saved pay runs of a month, a
// quarter or the year summed into the amounts of the form's lines, the amount fields of the window
// and the number of employees. Reads the saved pay runs only; no window is involved.
#include "plattform/basis/Currency.h"

#include <QList>
#include <QString>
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

// Church tax of the period that no church-tax line takes: the employee's current denomination has
// no line in the client's state and year (code 0, or beyond the state's last line). It stays in the field "Kirchensteuer" but in no Kennzahl, so the
// ELSTER total (Kennzahl 83) would declare less than was withheld.
struct LStAKirchensteuerOhneZeile {
    Currency Betrag;              // church tax and one-off church tax of those runs
    long Laeufe = 0;              // number of those pay runs
    QList<long> PersonalNr;       // their employees, ascending, each once
    bool leer() const { return Laeufe == 0; }
};

// The warning shown before a print or hand-over when church tax has no line: the amount and the
// employees (at most 20 numbers, then "..."), ending with the question whether to go on. The window
// asks it with Yes/No, No preselected; No ends the run with nothing printed, handed over or
// written. Empty when nothing is without a line.
QString LStAKirchensteuerWarnung(const LStAKirchensteuerOhneZeile& ohneZeile);

struct LStAnmeldungSummen {
    std::array<Currency, 36> Zeilenwerte{};   // indexes 18..35 = the form's lines; 0..17 unused
    std::array<Currency, 8> Felder{};
    // The distinct employees with a pay run in the period. Counting the employees active today
    // would let the figure of a past quarter change with the day it is printed.
    long AnzahlAN = 0;
    // From 2024 child benefit can no longer be paid by the employer; a period that still has some
    // must be pointed out to the user.
    bool KindergeldWarnung = false;
    LStAKirchensteuerOhneZeile KiStOhneZeile;
};

// The child-benefit warning of 2024 and later, three lines joined by CR.
QString LStAKindergeldWarnung();

// Sums of period `zeitraum` of the payroll year `m.AbrJahr` for the state `m.MandantBundesland`.
// energiepreisAnzahl is the number of employees who received the Energiepreispauschale; it counts
// only in August, the 3rd quarter and the year of 2022. kiStPauschalAnteilEv is the Protestant
// share (percent) of the flat-rate church tax up to 2006; without it the current year constants'
// share is taken. Fills the church-tax lines (23 to 29, by the denomination of each employee and
// the spouse's share) and the chamber-fee lines (27/28 in Bremen and Saarland). Throws
// basis::Fehler when the period code is invalid or the period query fails. A failing query of the
// spouse shares shows "Fehler bei der Wertermittlung!" with an empty line, "Nr: " and
// "Beschreibung: " and moves no share; the computation goes on.
LStAnmeldungSummen LStAnmeldungBerechnen(data::Mandant& m, int zeitraum, long energiepreisAnzahl = 0,
                                         std::optional<float> kiStPauschalAnteilEv = std::nullopt);

} // namespace auswertungen
