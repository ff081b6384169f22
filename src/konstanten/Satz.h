#pragma once
// Rates held exactly as the decimals they are written in, and the exact product of an amount and
// a rate.
//
// A Satz is a percentage (or a plain factor such as factor F of the Gleitzone) with up to four
// decimals, held in ten-thousandths: 1.525 % is 15250. A binary floating-point rate lies beside
// its decimal (1.525f is 1.52499997...), and where amount times rate ends in exactly half a cent
// that difference moves the cent; a Satz cannot lie beside its decimal.
//
// Where a rate meets an amount the product stays an exact fraction (Anteil) until a formula rounds
// it: M to four decimals halves to even (as money is formed from a double), R2 to cents halves away
// from zero, R3T cut after the third decimal, R2Ab to cents downwards. A figure in cents is rounded
// once from the exact value: an M before an R2 would push a product just below half a cent onto
// the half cent and then up.
#include "plattform/basis/Currency.h"

#include <compare>
#include <cstdint>

namespace konstanten {

class Satz {
public:
    static constexpr std::int64_t Skala = 10000;

    constexpr Satz() noexcept = default;
    // A written rate of the tables (19.5, 1.525, 0.7417): evaluated when compiling, so the decimal
    // as written is what the program holds. A value known only at run time uses ausDouble.
    consteval Satz(double geschrieben) : roh_(gerundet(geschrieben)) {}

    static constexpr Satz ausRoh(std::int64_t zehntausendstel) noexcept
    {
        Satz s;
        s.roh_ = zehntausendstel;
        return s;
    }
    // A rate stored as a binary number (a REAL column, a Single field, an input): its nearest
    // decimal with four places, halves to even, as money is formed from a double.
    static Satz ausDouble(double d) { return ausRoh(basis::Currency::ausDouble(d).roh()); }

    constexpr std::int64_t roh() const noexcept { return roh_; }
    // For display, and for the formulas that divide by amounts and so cannot stay exact.
    double alsDouble() const noexcept { return static_cast<double>(roh_) / Skala; }

    constexpr Satz operator+(Satz b) const noexcept { return ausRoh(roh_ + b.roh_); }
    constexpr Satz operator-(Satz b) const noexcept { return ausRoh(roh_ - b.roh_); }
    constexpr Satz operator*(std::int64_t n) const noexcept { return ausRoh(roh_ * n); }
    constexpr Satz& operator+=(Satz b) noexcept { return *this = *this + b; }
    constexpr Satz& operator-=(Satz b) noexcept { return *this = *this - b; }

    constexpr auto operator<=>(const Satz&) const noexcept = default;
    constexpr bool operator==(const Satz&) const noexcept = default;

    // Written to a stream (a test's message) as its decimal.
    template <class Strom>
    friend auto operator<<(Strom& s, Satz satz) -> decltype(s << 1.0)
    {
        return s << satz.alsDouble();
    }

private:
    static consteval std::int64_t gerundet(double d)
    {
        const double s = d * static_cast<double>(Skala);
        return static_cast<std::int64_t>(s < 0 ? s - 0.5 : s + 0.5);
    }

    std::int64_t roh_ = 0;
};

// An exact intermediate value: zaehler / nenner ten-thousandths of a currency unit (nenner > 0).
class Anteil {
public:
    using Zahl = __int128;

    constexpr Anteil() noexcept = default;
    constexpr Anteil(basis::Currency c) noexcept : zaehler_(c.roh()) {}

    // amount times rate: the rate's ten-thousandths make the denominator.
    friend constexpr Anteil operator*(Anteil a, Satz s) noexcept { return {a.zaehler_ * s.roh(), a.nenner_ * Satz::Skala}; }
    friend constexpr Anteil operator*(Anteil a, std::int64_t n) noexcept { return {a.zaehler_ * n, a.nenner_}; }
    friend constexpr Anteil operator/(Anteil a, std::int64_t n) noexcept
    {
        return n < 0 ? Anteil{-a.zaehler_, a.nenner_ * -n} : Anteil{a.zaehler_, a.nenner_ * n};
    }
    friend constexpr Anteil operator+(Anteil a, Anteil b) noexcept
    {
        return a.nenner_ == b.nenner_ ? Anteil{a.zaehler_ + b.zaehler_, a.nenner_}
                                      : Anteil{a.zaehler_ * b.nenner_ + b.zaehler_ * a.nenner_, a.nenner_ * b.nenner_};
    }

    // zaehler / nenner ten-thousandths, for a formula whose divisions stay exact; nenner not 0.
    static constexpr Anteil bruch(Zahl zaehler, Zahl nenner) noexcept
    {
        return nenner < 0 ? Anteil{-zaehler, -nenner} : Anteil{zaehler, nenner};
    }
    // This value times the ratio teil / ganzes of two amounts (ganzes not 0).
    constexpr Anteil mal(basis::Currency teil, basis::Currency ganzes) const noexcept
    {
        return bruch(zaehler_ * teil.roh(), nenner_ * ganzes.roh());
    }
    // For a formula that goes on in double.
    double alsDouble() const noexcept
    {
        return static_cast<double>(zaehler_) / static_cast<double>(nenner_) / basis::Currency::Skala;
    }

    constexpr Zahl zaehler() const noexcept { return zaehler_; }
    constexpr Zahl nenner() const noexcept { return nenner_; }

private:
    constexpr Anteil(Zahl z, Zahl n) noexcept : zaehler_(z), nenner_(n) {}

    Zahl zaehler_ = 0;
    Zahl nenner_ = 1;
};

constexpr Anteil operator*(basis::Currency c, Satz s) noexcept { return Anteil(c) * s; }
constexpr Anteil operator*(Satz s, basis::Currency c) noexcept { return Anteil(c) * s; }

// Rounding an exact value to money (see above); a value outside the money range raises Fehler 6.
basis::Currency M(Anteil x);   // four decimals, halves to even
basis::Currency R2(Anteil x);  // cents, halves away from zero
basis::Currency R3T(Anteil x); // cut after the third decimal
basis::Currency R2Ab(Anteil x); // cents, downwards (a value already in cents stays)

// amount × rate / 100: the share a percentage takes of an amount, exact until rounded.
constexpr Anteil prozent(basis::Currency betrag, Satz satz) noexcept { return betrag * satz / 100; }

// A rate as the money-valued factor of a flat-tax rule (5.5 % is 0.055), four decimals.
basis::Currency alsFaktor(Satz satz);

} // namespace konstanten
