#include "lohnsteuer/PapDezimal.h"

#include <charconv>
#include <cmath>

namespace lohnsteuer::pap {

namespace {

using i128 = BigDecimal::i128;

i128 betrag(i128 v) { return v < 0 ? -v : v; }

inline i128 runden(i128 q, i128 r, i128 d, bool negativ, int modus);

// n / d rounded by Java's rounding mode. Most operands fit 64 bits, where division is cheap.
i128 teileGerundet(i128 n, i128 d, int modus)
{
    i128 q, r;
    if (n >= INT64_MIN && n <= INT64_MAX && d >= INT64_MIN && d <= INT64_MAX && d != -1) {
        const auto n64 = static_cast<std::int64_t>(n), d64 = static_cast<std::int64_t>(d);
        q = n64 / d64;
        r = n64 % d64;
    } else {
        q = n / d;
        r = n % d;
    }
    if (r == 0)
        return q;
    return runden(q, r, d, (n < 0) != (d < 0), modus);
}

// The rounding of a truncated quotient q with remainder r (n = q * d + r, r != 0).
inline i128 runden(i128 q, i128 r, i128 d, bool negativ, int modus)
{
    const int vorzeichen = negativ ? -1 : 1;
    switch (modus) {
    case BigDecimal::ROUND_UP:
        return q + vorzeichen;
    case BigDecimal::ROUND_DOWN:
        return q;
    case BigDecimal::ROUND_CEILING:
        return vorzeichen > 0 ? q + 1 : q;
    case BigDecimal::ROUND_FLOOR:
        return vorzeichen < 0 ? q - 1 : q;
    default: {
        const i128 doppelt = betrag(r) * 2, teiler = betrag(d);
        if (doppelt > teiler)
            return q + vorzeichen;
        if (doppelt < teiler)
            return q;
        if (modus == BigDecimal::ROUND_HALF_UP)
            return q + vorzeichen;
        if (modus == BigDecimal::ROUND_HALF_DOWN)
            return q;
        return (q % 2 != 0) ? q + vorzeichen : q;
    }
    }
}

} // namespace

BigDecimal::i128 BigDecimal::teile10hoch(i128 n, int k, int modus) noexcept
{
    if (k > 18 || n < INT64_MIN || n > INT64_MAX)
        return teileGerundet(n, BigDecimal::pot(k), modus);
    return teile10hoch(static_cast<std::int64_t>(n), k, modus);
}

std::int64_t BigDecimal::teile10hochGross(std::int64_t n64, int k, int modus) noexcept
{
    return static_cast<std::int64_t>(teileGerundet(n64, BigDecimal::pot(k), modus));
}

namespace {

BigDecimal normal(i128 u, int scale)
{
    if (scale < 0)
        return BigDecimal::roh(u * BigDecimal::pot(-scale), 0);
    return BigDecimal::roh(u, scale);
}

} // namespace

BigDecimal BigDecimal::eingepasst(i128 u, int scale) noexcept
{
    while (scale > 0 && (u < INT64_MIN || u > INT64_MAX) && u % 10 == 0) {
        u /= 10;
        --scale;
    }
    while (scale > 0 && (u < INT64_MIN || u > INT64_MAX)) {
        u = teile10hoch(u, 1, ROUND_HALF_EVEN);
        --scale;
    }
    BigDecimal b;
    b.u_ = u < INT64_MIN ? INT64_MIN : (u > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(u));
    b.s_ = scale;
    return b;
}

BigDecimal BigDecimal::ausDouble(double d) noexcept
{
    // The factors and rates the charts take from doubles have few decimals; a value that is
    // exactly the double of k/1000 has that decimal as its shortest form.
    // Trailing zeros are left out (1.0 is 1, 1.7 is 1.7): the same value, and the chart's later
    // roundings need not divide them away.
    const double tausendfach = d * 1000;
    if (std::fabs(tausendfach) < 9e15) {
        // To the nearest whole number, halves away from zero (as llround, without the call).
        const auto k = static_cast<std::int64_t>(tausendfach + (tausendfach < 0 ? -0.5 : 0.5));
        if (static_cast<double>(k) / 1000 == d) {
            if (k % 1000 == 0)
                return roh(k / 1000, 0);
            if (k % 100 == 0)
                return roh(k / 100, 1);
            if (k % 10 == 0)
                return roh(k / 10, 2);
            return roh(k, 3);
        }
    }
    char text[64];
    const auto ergebnis = std::to_chars(text, text + sizeof text, d);
    i128 u = 0;
    int scale = 0;
    bool punkt = false, negativ = false;
    const char* p = text;
    for (; p < ergebnis.ptr && *p != 'e'; ++p) {
        if (*p == '-')
            negativ = true;
        else if (*p == '.')
            punkt = true;
        else {
            u = u * 10 + (*p - '0');
            if (punkt)
                ++scale;
        }
    }
    if (p < ergebnis.ptr && *p == 'e') {
        int exponent = 0;
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), ergebnis.ptr, exponent);
        scale -= exponent;
    }
    return normal(negativ ? -u : u, scale);
}

BigDecimal BigDecimal::teileExakt(BigDecimal b) const noexcept
{
    const int bevorzugt = s_ - b.s_;
    // Dividing by a power of ten only moves the decimal point.
    const int k = zehnerExponent(b.u_);
    if (k >= 0)
        return normal(u_, bevorzugt + k);
    if (b.u_ == 2)
        return normal(i128{u_} * 5, bevorzugt + 1);
    if (b.u_ == 5)
        return normal(i128{u_} * 2, bevorzugt + 1);
    const int start = bevorzugt < 0 ? 0 : bevorzugt;
    for (int t = start; t <= start + 20; ++t) {
        const i128 n = u_ * pot(t - bevorzugt);
        if (n % b.u_ == 0)
            return roh(n / b.u_, t);
    }
    // A quotient that does not terminate: Java would refuse it; the charts never divide so.
    return divide(b, 20, ROUND_HALF_EVEN);
}

BigDecimal BigDecimal::teilen(BigDecimal b, int scale, int modus) const noexcept
{
    const int e = scale - s_ + b.s_;
    // Most operands of the charts fit 64 bits: one division gives quotient and remainder.
    if (e >= 0 && b.u_ > 0) {
        std::int64_t n = u_;
        if (!ueberlaufMal10hoch(n, e)) {
            const std::int64_t q = n / b.u_, r = n % b.u_;
            return direkt(r == 0 ? q : gerundet(q, r, b.u_, n < 0, modus), scale);
        }
    }
    if (e >= 0)
        return roh(teileGerundet(u_ * pot(e), b.u_, modus), scale);
    return roh(teileGerundet(u_, b.u_ * pot(-e), modus), scale);
}


} // namespace lohnsteuer::pap
