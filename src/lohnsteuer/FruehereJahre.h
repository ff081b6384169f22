#pragma once
// What the wage-tax procedures of the DM years share with the rest of the program: the rate
// between DM and euro and the switch that tells whether the amounts of the period being computed
// are held in euro. The procedures of 1999, 2000 and 2001 read both: with the switch set they take
// the record's money inputs in cent, compute in Pfennig and give the outputs back in cent.
namespace lohnsteuer {

// DM per euro, fixed by law.
inline constexpr double DMKurs = 1.95583;

// True while the amounts of the period being computed are in euro. The pay run sets it for its
// payroll year and month, the wage-tax table for the currency chosen there; a year before 1999
// never reads it. Program-wide, on the one thread that computes.
bool EuroAktiv();
void EuroAktivSetzen(bool aktiv);

// Sets the switch for the life of the object and puts the previous value back afterwards, as the
// wage-tax table does around its computation.
class EuroAktivFuer {
public:
    explicit EuroAktivFuer(bool aktiv) : vorher_(EuroAktiv()) { EuroAktivSetzen(aktiv); }
    ~EuroAktivFuer() { EuroAktivSetzen(vorher_); }
    EuroAktivFuer(const EuroAktivFuer&) = delete;
    EuroAktivFuer& operator=(const EuroAktivFuer&) = delete;

private:
    bool vorher_;
};

} // namespace lohnsteuer
