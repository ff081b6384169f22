#pragma once
// The summary row of a pay run for the social-insurance reporting portal: one row per employee,
// payroll year and month in the table SVMeldeportal, with the contribution bases split into current
// pay and one-off payments, the taxable gross by kind, and the employee's deductions split by the
// one-off share of their contribution base. Written after the computation of a run, before its
// journal row is stored.
#include "plattform/basis/Currency.h"
#include "plattform/dao/Field.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace abrechnung {

class Abrechnung;

// The values of one row (every field but LfdNr), in the table's order.
struct SVMeldeportalWerte {
    std::int32_t PersonalNr = 0;
    int Jahr = 0;
    int Monat = 0;
    int Steuertage = 0;
    int SVTage = 0;
    basis::Currency SVBruttoLfdUngekuerzt, SVBruttoKVLfd, SVBruttoPVLfd, SVBruttoRVLfd, SVBruttoAVLfd;
    basis::Currency SVBruttoEZUngekuerzt, SVBruttoKVEZ, SVBruttoPVEZ, SVBruttoRVEZ, SVBruttoAVEZ;
    basis::Currency StBruttoLfd, StBruttoEZ, StBruttoPauschal37b, StBruttoPauschal40Abs2, StBruttoPauschal40a,
        StBruttoPauschal40b;
    basis::Currency AbzLfdKVAN, AbzLfdPVAN, AbzLfdRVAN, AbzLfdAVAN, AbzLfdLSt, AbzLfdSoli, AbzLfdKiSt;
    basis::Currency AbzEZKVAN, AbzEZPVAN, AbzEZRVAN, AbzEZAVAN, AbzEZLSt, AbzEZSoli, AbzEZKiSt;
    basis::Currency GesamtBrutto, Nettoentgelt, ANBeitragFreiwKV, ANBeitragFreiwPV;
};

// The row of a computed run: key year `jahr` (the client's payroll year), key month the run's
// window month. No database.
SVMeldeportalWerte SVMeldeportalBerechnen(const Abrechnung& a, int jahr);

// The split of an employee's contribution by the one-off share of its base: the one-off part
// (four decimals, halves to even); the current part is the contribution less it. A one-off base
// that is not positive, or a zero total base, gives no one-off part.
basis::Currency EinmalAnteil(basis::Currency beitrag, basis::Currency basisLfd, basis::Currency basisEZ);

// The window's table recordset on SVMeldeportal with its primary index, open for the window's life,
// so that every write is one seek and one edit or append.
class SVMeldeportalTabelle {
public:
    // Opens the table of db; when that fails the object stays closed and writes nothing.
    explicit SVMeldeportalTabelle(dao::Database& db);
    ~SVMeldeportalTabelle();
    SVMeldeportalTabelle(const SVMeldeportalTabelle&) = delete;
    SVMeldeportalTabelle& operator=(const SVMeldeportalTabelle&) = delete;

    bool offen() const;
    void Schliessen();

    // Writes or rewrites the row of the run's employee, the client's payroll year and the window's
    // month. False when the table is closed or the row could not be stored (the table then keeps
    // its previous state); nothing is shown.
    bool SVMeldeportalSchreiben(Abrechnung& a);

private:
    std::unique_ptr<dao::Recordset> rs_;
    // The row's fields in the order they are written, looked up on the first write.
    std::vector<dao::Field> felder_;
};

} // namespace abrechnung
