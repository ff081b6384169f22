#pragma once
// Currency: the fixed-point money type. An int64 of ten-thousandths, exactly like the original's
// Currency type. Addition, subtraction and comparison are exact; everything that can leave the
// range raises Fehler 6 ("Überlauf") instead of wrapping. Conversions from floating point round
// half to even at the fourth decimal (as CCur does); amounts never pass through float.
#include "plattform/basis/Fehler.h"

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace basis {

class Currency {
public:
    static constexpr std::int64_t Skala = 10000;

    constexpr Currency() noexcept = default;

    // Whole units (euro, DM): Currency::ausGanzzahl(5) is 5.0000.
    static Currency ausGanzzahl(std::int64_t einheiten);
    // Raw ten-thousandths: ausRoh(12345) is 1.2345.
    static constexpr Currency ausRoh(std::int64_t zehntausendstel) noexcept { Currency c; c.wert_ = zehntausendstel; return c; }
    // Cent: ausCent(199) is 1.99.
    static Currency ausCent(std::int64_t cent);
    // CCur: a double rounded half to even at the fourth decimal; NaN or out of range raises Fehler 6.
    static Currency ausDouble(double d);
    // Parses "1234,56", "1.234,56", " 1234.5", "-3" (see basis::ZahlAusText for the rules); throws Fehler 13.
    static Currency ausText(const QString& text);

    constexpr std::int64_t roh() const noexcept { return wert_; }
    double alsDouble() const noexcept { return static_cast<double>(wert_) / Skala; }
    // Cent value, the remainder below the cent rounded half to even.
    std::int64_t alsCent() const;
    bool istNull() const noexcept { return wert_ == 0; }

    Currency operator+(Currency b) const;
    Currency operator-(Currency b) const;
    Currency operator-() const;
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }

    // Multiplication by a whole number is exact (overflow raises).
    Currency operator*(std::int64_t n) const;
    // Multiplication by a factor or rate: the exact product rounded half to even at four decimals,
    // as the original's "Currency * Double" assigned back to a Currency.
    Currency mal(double faktor) const;
    // Division: quotient rounded half to even at four decimals; division by zero raises Fehler 11.
    Currency geteilt(std::int64_t n) const;
    Currency geteilt(double d) const;
    // The ratio of two amounts as a double (a / b).
    double verhaeltnis(Currency b) const;

    constexpr auto operator<=>(const Currency&) const noexcept = default;

    // Plain text with '.' and four decimals, trailing zeros removed ("12.5", "-0.0001", "3").
    QString text() const;

private:
    std::int64_t wert_ = 0;
};

inline Currency operator*(std::int64_t n, Currency c) { return c * n; }

} // namespace basis

// Currency amounts travel in QVariant (field values, basis::Wert).
Q_DECLARE_METATYPE(basis::Currency)
