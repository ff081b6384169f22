#pragma once
// The ELStAM denomination codes of the employees: derived from the program's denominations and
// written into the pay runs of a year.
namespace data {
class Mandant;
}

namespace elster {

// The ELStAM denomination code for the program's denomination in the client's state: the first
// code that the pay run maps back to it ("ev" before "lt", "rk" for the Roman Catholic one); 0 for
// none. The spouse of a single employee ("L") without a denomination gets -1 (no spouse).
int KonfessionskuerzelAus(data::Mandant& m, int konfession);
// Derives both codes for every employee, in one transaction. Returns the number of rows changed.
int KonfessionskuerzelAbleiten(data::Mandant& m);
// Writes each employee's two codes into the pay runs of the year from month von to month bis, in
// one transaction. Returns the number of pay runs changed; raises basis::Fehler when it failed.
long KonfessionskuerzelInAbrechnungen(data::Mandant& m, int jahr, int von, int bis);

} // namespace elster
