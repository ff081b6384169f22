#pragma once
// BigDecimal: the decimal arithmetic of the official wage-tax flow charts. The charts are written
// against Java's BigDecimal: sums, differences and products are exact, and every rounding is
// spelled out (setScale, divide with a scale, ROUND_DOWN towards zero, ROUND_UP away from zero).
// This type does the same on an unscaled integer with a decimal scale, so that the year
// procedures read line by line like their chart and give its results to the cent. It never
// allocates; the rounding modes keep Java's numbers.
//
// The unscaled value is kept in 64 bits and every operation computes in 128 bits: the charts' values
// (at most 14 decimals, in the tariff's products) stay far inside that range. A result that would
// not fit drops trailing zeros first and only then rounds away decimals.
#include "plattform/basis/Currency.h"

#include <cstdint>

namespace lohnsteuer::pap {

namespace detail {
constexpr __int128 zehnHoch(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}
template <int... N>
struct Potenzen {
    static constexpr __int128 werte[sizeof...(N)] = {zehnHoch(N)...};
};
} // namespace detail

inline constexpr std::int64_t zehnerPotenzen64[19] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL,
    10000000LL, 100000000LL, 1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL, 1000000000000000000LL};

inline constexpr const __int128* zehnerPotenzen =
    detail::Potenzen<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                     25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38>::werte;

// Twelve bytes, on four-byte alignment: a year's working record holds some 150 of them and is
// cleared at the start of every computation, so the padding after the scale would cost a quarter
// more to clear. x86 reads the unaligned 64-bit value at no extra instruction.
class [[gnu::packed, gnu::aligned(4)]] BigDecimal {
public:
    using i128 = __int128;

    // Java's rounding-mode numbers.
    static constexpr int ROUND_UP = 0;        // away from zero
    static constexpr int ROUND_DOWN = 1;      // towards zero
    static constexpr int ROUND_CEILING = 2;   // towards plus infinity
    static constexpr int ROUND_FLOOR = 3;     // towards minus infinity
    static constexpr int ROUND_HALF_UP = 4;   // nearest, halves away from zero
    static constexpr int ROUND_HALF_DOWN = 5; // nearest, halves towards zero
    static constexpr int ROUND_HALF_EVEN = 6; // nearest, halves to even

    static const BigDecimal ZERO;
    static const BigDecimal ONE;
    static const BigDecimal TEN;

    constexpr BigDecimal() noexcept = default;
    static constexpr BigDecimal roh(i128 unscaled, int scale) noexcept
    {
        BigDecimal b;
        if (static_cast<std::int64_t>(unscaled) == unscaled) [[likely]] {
            b.u_ = static_cast<std::int64_t>(unscaled);
            b.s_ = scale;
            return b;
        }
        return eingepasst(unscaled, scale);
    }

    static BigDecimal valueOf(std::int64_t v) noexcept { return roh(v, 0); }
    static BigDecimal valueOf(int v) noexcept { return roh(v, 0); }
    // As Java's BigDecimal.valueOf(double): the shortest decimal that gives the double back. A whole
    // number (the factor 1, a count) is itself.
    static BigDecimal valueOf(double d) noexcept
    {
        if (d > -9e15 && d < 9e15 && d == static_cast<double>(static_cast<std::int64_t>(d)))
            return direkt(static_cast<std::int64_t>(d), 0);
        // Rates with one decimal (the additional health-insurance rate 1.7) are the decimal k/10
        // whose double is d.
        const double zehnfach = d * 10;
        if (zehnfach > -9e15 && zehnfach < 9e15) {
            const auto k = static_cast<std::int64_t>(zehnfach + (zehnfach < 0 ? -0.5 : 0.5));
            if (static_cast<double>(k) / 10 == d)
                return direkt(k, 1);
        }
        return ausDouble(d);
    }
    // The exact value of a Currency (four decimals). A whole amount (the record's amounts are whole
    // cents) comes without decimals, so that the chart's steps to two decimals or none need not
    // divide; the value, and with it every result, is the same.
    static BigDecimal valueOf(basis::Currency c) noexcept
    {
        const std::int64_t r = c.roh();
        // Most of the record's inputs are 0 in any one computation.
        if (r == 0)
            return direkt(0, 0);
        const std::int64_t ganz = r / 10000;
        if (ganz * 10000 == r)
            return direkt(ganz, 0);
        return direkt(r, 4);
    }

    [[gnu::always_inline]] BigDecimal add(BigDecimal b) const noexcept
    {
        std::int64_t a = u_, c = b.u_, summe;
        int scale = s_;
        if (s_ < b.s_) {
            scale = b.s_;
            if (ueberlaufMal10hoch(a, b.s_ - s_)) [[unlikely]]
                return roh(mal10hoch(u_, b.s_ - s_) + b.u_, scale);
        } else if (s_ > b.s_) {
            if (ueberlaufMal10hoch(c, s_ - b.s_)) [[unlikely]]
                return roh(u_ + mal10hoch(b.u_, s_ - b.s_), scale);
        }
        if (__builtin_add_overflow(a, c, &summe)) [[unlikely]]
            return roh(i128{a} + c, scale);
        return direkt(summe, scale);
    }
    [[gnu::always_inline]] BigDecimal subtract(BigDecimal b) const noexcept
    {
        std::int64_t a = u_, c = b.u_, differenz;
        int scale = s_;
        if (s_ < b.s_) {
            scale = b.s_;
            if (ueberlaufMal10hoch(a, b.s_ - s_)) [[unlikely]]
                return roh(mal10hoch(u_, b.s_ - s_) - b.u_, scale);
        } else if (s_ > b.s_) {
            if (ueberlaufMal10hoch(c, s_ - b.s_)) [[unlikely]]
                return roh(u_ - mal10hoch(b.u_, s_ - b.s_), scale);
        }
        if (__builtin_sub_overflow(a, c, &differenz)) [[unlikely]]
            return roh(i128{a} - c, scale);
        return direkt(differenz, scale);
    }
    [[gnu::always_inline]] BigDecimal multiply(BigDecimal b) const noexcept
    {
        std::int64_t produkt;
        if (__builtin_mul_overflow(u_, b.u_, &produkt)) [[unlikely]]
            return roh(i128{u_} * b.u_, s_ + b.s_);
        return direkt(produkt, s_ + b.s_);
    }
    // multiply(b).setScale(scale, modus) in one step, exact also where the product leaves the 64 bits
    // (a factor of 16 decimals, as the weekly factor of 2006): nothing is rounded in between.
    BigDecimal multiply(BigDecimal b, int scale, int modus) const noexcept
    {
        const int weg = s_ + b.s_ - scale;
        if (weg <= 0)
            return multiply(b).setScale(scale, modus);
        return roh(teile10hoch(i128{u_} * b.u_, weg, modus), scale);
    }
    BigDecimal negate() const noexcept { return roh(-i128{u_}, s_); }
    // Exact quotient; the charts divide this way only where the quotient terminates.
    BigDecimal divide(BigDecimal b) const noexcept
    {
        // Dividing by a power of ten only moves the decimal point.
        const int k = zehnerExponent(b.u_);
        if (k >= 0 && s_ - b.s_ + k >= 0)
            return direkt(u_, s_ - b.s_ + k);
        // Halving and fifths take one multiplication and one more decimal.
        if (b.u_ == 2 || b.u_ == 5) {
            std::int64_t v;
            const int scale = s_ - b.s_ + 1;
            if (scale >= 0 && !__builtin_mul_overflow(u_, 10 / b.u_, &v))
                return direkt(v, scale);
        }
        return teileExakt(b);
    }
    // Quotient at `scale` decimals, rounded by `modus`. Inlined, so that the chart's constant
    // divisor (ZAHL100, ZAHL10000) and rounding mode fold at each call.
    [[gnu::always_inline]] BigDecimal divide(BigDecimal b, int scale, int modus) const noexcept
    {
        // Dividing by a power of ten only drops decimals, or adds them.
        const int k = zehnerExponent(b.u_);
        if (k >= 0) {
            const int weg = s_ + k - scale - b.s_;
            if (weg > 0)
                return direkt(teile10hoch(u_, weg, modus), scale);
            std::int64_t v = u_;
            if (!ueberlaufMal10hoch(v, -weg)) [[likely]]
                return direkt(v, scale);
            return roh(mal10hoch(u_, -weg), scale);
        }
        // Most operands fit 64 bits: one division gives quotient and remainder.
        const int e = scale - s_ + b.s_;
        std::int64_t n = u_;
        if (e >= 0 && b.u_ > 0 && !ueberlaufMal10hoch(n, e)) [[likely]] {
            const std::int64_t q = n / b.u_, r = n % b.u_;
            return direkt(r == 0 ? q : gerundet(q, r, b.u_, n < 0, modus), scale);
        }
        return teilen(b, scale, modus);
    }
    [[gnu::always_inline]] BigDecimal setScale(int scale, int modus) const noexcept
    {
        if (scale >= s_) {
            std::int64_t v = u_;
            if (ueberlaufMal10hoch(v, scale - s_)) [[unlikely]]
                return roh(mal10hoch(u_, scale - s_), scale);
            return direkt(v, scale);
        }
        // Fewer decimals never leave the 64 bits.
        return direkt(teile10hoch(u_, s_ - scale, modus), scale);
    }
    BigDecimal setScale(int scale) const noexcept { return setScale(scale, ROUND_HALF_EVEN); }

    // -1, 0 or 1, as Java's compareTo.
    [[gnu::always_inline]] int compareTo(BigDecimal b) const noexcept
    {
        if (s_ == b.s_)
            return u_ < b.u_ ? -1 : (u_ > b.u_ ? 1 : 0);
        std::int64_t a64 = u_, c64 = b.u_;
        if (s_ < b.s_ ? !ueberlaufMal10hoch(a64, b.s_ - s_) : !ueberlaufMal10hoch(c64, s_ - b.s_)) [[likely]]
            return a64 < c64 ? -1 : (a64 > c64 ? 1 : 0);
        i128 a = u_, c = b.u_;
        if (s_ < b.s_)
            a = mal10hoch(u_, b.s_ - s_);
        else
            c = mal10hoch(b.u_, s_ - b.s_);
        return a < c ? -1 : (a > c ? 1 : 0);
    }
    int signum() const noexcept { return u_ < 0 ? -1 : (u_ > 0 ? 1 : 0); }
    // The whole part, towards zero.
    std::int64_t longValue() const noexcept { return static_cast<std::int64_t>(u_ / pot(s_)); }
    double doubleValue() const noexcept
    {
        // Powers of ten up to 10^22 are exact doubles: the table gives the same divisor as
        // converting the 128-bit power, without the library call that conversion costs.
        static constexpr double zehnerPotenzenDouble[23] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
            1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (s_ <= 22) [[likely]]
            return static_cast<double>(u_) / zehnerPotenzenDouble[s_];
        return static_cast<double>(u_) / static_cast<double>(pot(s_));
    }
    // The value at four decimals, rounded half away from zero where it has more.
    basis::Currency alsCurrency() const noexcept { return alsCurrency(ROUND_HALF_UP); }
    // The value at four decimals, rounded by `modus` where it has more (the procedures up to
    // November 2015 hand their values to the record half to even).
    basis::Currency alsCurrency(int modus) const noexcept
    {
        // Scales 0 to 4 (the unsigned comparison leaves out negative ones) take one multiplication,
        // by 10^(4 - scale) from a table indexed by the scale itself.
        static constexpr std::uint64_t bisVierStellen[5] = {10000, 1000, 100, 10, 1};
        if (static_cast<unsigned>(s_) <= 4) [[likely]] {
            // The low 64 bits of the product, as the 128-bit product cut to 64 bits gives them.
            const auto produkt = static_cast<std::uint64_t>(u_) * bisVierStellen[s_];
            return basis::Currency::ausRoh(static_cast<std::int64_t>(produkt));
        }
        if (s_ < 0) [[unlikely]]
            return basis::Currency::ausRoh(static_cast<std::int64_t>(
                static_cast<std::uint64_t>(u_) * static_cast<std::uint64_t>(zehnerPotenzen64[4 - s_])));
        return basis::Currency::ausRoh(teile10hoch(u_, s_ - 4, modus));
    }

    constexpr std::int64_t unscaledValue() const noexcept { return u_; }
    constexpr int scale() const noexcept { return s_; }

    // Powers of ten up to 10^38.
    static constexpr i128 pot(int n) noexcept { return zehnerPotenzen[n]; }
    // v *= 10^k in 64 bits; true when that does not fit (v is then unusable).
    static bool ueberlaufMal10hoch(std::int64_t& v, int k) noexcept
    {
        return k > 18 || __builtin_mul_overflow(v, zehnerPotenzen64[k], &v);
    }
    // v * 10^k; one 64-bit multiplication for the scales the charts use.
    static constexpr i128 mal10hoch(std::int64_t v, int k) noexcept
    {
        if (k <= 18) [[likely]]
            return i128{v} * zehnerPotenzen64[k];
        return i128{v} * pot(k);
    }
    // v / 10^k rounded by the mode: one division gives quotient and remainder, and where the mode
    // is a constant of the chart (mostly ROUND_DOWN) its rounding folds away.
    static std::int64_t teile10hoch(std::int64_t v, int k, int modus) noexcept
    {
        if (k > 18) [[unlikely]]
            return teile10hochGross(v, k, modus);
        const std::int64_t p = zehnerPotenzen64[k];
        const std::int64_t q = v / p;
        const std::int64_t r = v % p;
        if (r == 0)
            return q;
        return gerundet(q, r, p, v < 0, modus);
    }
    static i128 teile10hoch(i128 v, int k, int modus) noexcept;
    // The rounding of a truncated quotient q with remainder r != 0 of a division by d > 0.
    static constexpr std::int64_t gerundet(std::int64_t q, std::int64_t r, std::int64_t d, bool negativ, int modus) noexcept
    {
        const std::int64_t vorzeichen = negativ ? -1 : 1;
        switch (modus) {
        case ROUND_UP: return q + vorzeichen;
        case ROUND_DOWN: return q;
        case ROUND_CEILING: return negativ ? q : q + 1;
        case ROUND_FLOOR: return negativ ? q - 1 : q;
        default: {
            // |r| < d <= 10^18: twice it still fits.
            const std::int64_t doppelt = (r < 0 ? -r : r) * 2;
            if (doppelt > d)
                return q + vorzeichen;
            if (doppelt < d)
                return q;
            if (modus == ROUND_HALF_UP)
                return q + vorzeichen;
            if (modus == ROUND_HALF_DOWN)
                return q;
            return (q % 2 != 0) ? q + vorzeichen : q;
        }
        }
    }
    // k for a divisor 10^k up to 10^4, else -1.
    static constexpr int zehnerExponent(std::int64_t d) noexcept
    {
        switch (d) {
        case 1: return 0;
        case 10: return 1;
        case 100: return 2;
        case 1000: return 3;
        case 10000: return 4;
        default: return -1;
        }
    }

private:
    static BigDecimal ausDouble(double d) noexcept;
    BigDecimal teileExakt(BigDecimal b) const noexcept;
    static std::int64_t teile10hochGross(std::int64_t v, int k, int modus) noexcept;
    BigDecimal teilen(BigDecimal b, int scale, int modus) const noexcept;
    static constexpr BigDecimal direkt(std::int64_t unscaled, int scale) noexcept
    {
        BigDecimal b;
        b.u_ = unscaled;
        b.s_ = scale;
        return b;
    }
    // A result beyond 64 bits: trailing zeros dropped, then decimals rounded away.
    [[gnu::cold, gnu::noinline]] static BigDecimal eingepasst(i128 unscaled, int scale) noexcept;

    std::int64_t u_ = 0;
    int s_ = 0;
};

inline constexpr BigDecimal BigDecimal::ZERO = BigDecimal::roh(0, 0);
inline constexpr BigDecimal BigDecimal::ONE = BigDecimal::roh(1, 0);
inline constexpr BigDecimal BigDecimal::TEN = BigDecimal::roh(10, 0);

// A decimal constant of a chart, written as the chart writes it: 0.42_bd, 90600_bd. The digits are
// taken as written, as BigDecimal.valueOf does with the chart's literals.
consteval BigDecimal operator""_bd(const char* text)
{
    BigDecimal::i128 u = 0;
    int scale = 0;
    bool punkt = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            punkt = true;
            continue;
        }
        if (*p == '\'')
            continue;
        if (*p < '0' || *p > '9')
            throw "only plain decimal literals";
        u = u * 10 + (*p - '0');
        if (punkt)
            ++scale;
    }
    return BigDecimal::roh(u, scale);
}

} // namespace lohnsteuer::pap
