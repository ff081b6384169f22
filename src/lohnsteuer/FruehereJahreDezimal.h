#pragma once
// Dezimal: exact decimal arithmetic with the semantics of java.math.BigDecimal as the official
// wage-tax flow charts (2006 to 2015) use it: a value is an integer mantissa times 10^-scale; add,
// subtract and multiply are exact and give the scale BigDecimal gives; setScale and divide round
// with ROUND_DOWN (towards zero) or ROUND_UP (away from zero) exactly where the chart says so.
// The methods carry the chart's names so that a year's source reads like its chart, statement by
// statement. Everything lives on the stack: no allocation, no exceptions.
#include "plattform/basis/Currency.h"

#include <charconv>
#include <cstdint>

namespace lohnsteuer::papfrueher {

enum Rundung { ROUND_UP = 0, ROUND_DOWN = 1 };

using i128 = __int128;

namespace detail {
constexpr i128 zehnHoch(int n) {
    i128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}
struct Zehner {
    i128 w[39];
    constexpr Zehner() : w{} { for (int i = 0; i < 39; ++i) w[i] = zehnHoch(i); }
};
inline constexpr Zehner zehner{};
inline constexpr i128 p10(int n) { return zehner.w[n]; }

inline constexpr bool passtIn64(i128 a) { return a >= INT64_MIN && a <= INT64_MAX; }

// a / d rounded towards zero (ROUND_DOWN) or away from zero (ROUND_UP); d != 0.
inline constexpr i128 teile(i128 a, i128 d, Rundung r) {
    i128 q, rest;
    if (passtIn64(a) && passtIn64(d)) {
        const std::int64_t a64 = static_cast<std::int64_t>(a), d64 = static_cast<std::int64_t>(d);
        q = a64 / d64;
        rest = a64 % d64;
    } else {
        q = a / d;
        rest = a % d;
    }
    if (r == ROUND_UP && rest != 0) q += ((a < 0) != (d < 0)) ? -1 : 1;
    return q;
}
} // namespace detail

class Dezimal {
public:
    constexpr Dezimal() = default;
    constexpr Dezimal(i128 mantisse, int skala) : m_(mantisse), s_(skala) {}
    // BigDecimal.valueOf(long) and new BigDecimal(int).
    static constexpr Dezimal valueOf(std::int64_t n) { return Dezimal(n, 0); }

    constexpr i128 mantisse() const { return m_; }
    constexpr int scale() const { return s_; }

    constexpr Dezimal add(Dezimal b) const {
        if (s_ == b.s_) return Dezimal(m_ + b.m_, s_);
        if (s_ > b.s_) return Dezimal(m_ + b.m_ * detail::p10(s_ - b.s_), s_);
        return Dezimal(m_ * detail::p10(b.s_ - s_) + b.m_, b.s_);
    }
    constexpr Dezimal subtract(Dezimal b) const { return add(b.negate()); }
    constexpr Dezimal negate() const { return Dezimal(-m_, s_); }
    constexpr Dezimal multiply(Dezimal b) const { return Dezimal(m_ * b.m_, s_ + b.s_); }

    constexpr Dezimal setScale(int n, Rundung r) const {
        if (n >= s_) return Dezimal(m_ * detail::p10(n - s_), n);
        return Dezimal(detail::teile(m_, detail::p10(s_ - n), r), n);
    }
    // setScale(n) without a rounding mode: only ever used to add zeros.
    constexpr Dezimal setScale(int n) const { return n >= s_ ? setScale(n, ROUND_DOWN) : *this; }

    // divide(divisor, scale, roundingMode)
    constexpr Dezimal divide(Dezimal d, int n, Rundung r) const {
        // this / d = (m_ / d.m_) * 10^(d.s_ - s_); wanted with n decimals.
        const int e = n + d.s_ - s_;
        if (e >= 0) return Dezimal(detail::teile(m_ * detail::p10(e), d.m_, r), n);
        return Dezimal(detail::teile(m_, d.m_ * detail::p10(-e), r), n);
    }
    // divide(divisor) without scale: the exact quotient; the charts divide only where it terminates
    // (by 2, 5, 12, 100, 500 or KZTAB), so a few more decimals always suffice.
    constexpr Dezimal divide(Dezimal d) const {
        int n = s_ - d.s_;
        if (n < 0) n = 0;
        for (int k = 0; k < 20; ++k, ++n) {
            const int e = n + d.s_ - s_;
            const i128 z = e >= 0 ? m_ * detail::p10(e) : m_;
            const i128 t = e >= 0 ? d.m_ : d.m_ * detail::p10(-e);
            if (z % t == 0) return Dezimal(z / t, n);
        }
        return divide(d, n, ROUND_DOWN);
    }

    constexpr int compareTo(Dezimal b) const {
        i128 a = m_, c = b.m_;
        if (s_ > b.s_) c *= detail::p10(s_ - b.s_);
        else if (b.s_ > s_) a *= detail::p10(b.s_ - s_);
        return a < c ? -1 : (a > c ? 1 : 0);
    }
    constexpr int signum() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }
    // longValue(): the whole part, cut towards zero.
    constexpr std::int64_t longValue() const { return static_cast<std::int64_t>(setScale(0, ROUND_DOWN).m_); }

    // The value in ten-thousandths (Currency's raw form), rounded half to even as CCur does when a
    // value has more than four decimals.
    constexpr std::int64_t alsZehntausendstel() const {
        if (s_ <= 4) return static_cast<std::int64_t>(m_ * detail::p10(4 - s_));
        const i128 d = detail::p10(s_ - 4);
        i128 q = m_ / d, r = m_ % d;
        const i128 r2 = (r < 0 ? -r : r) * 2;
        if (r2 > d || (r2 == d && (q % 2 != 0))) q += (m_ < 0) ? -1 : 1;
        return static_cast<std::int64_t>(q);
    }
    double alsDouble() const { return static_cast<double>(m_) / static_cast<double>(detail::p10(s_)); }

private:
    i128 m_ = 0;
    int s_ = 0;
};

namespace detail {
consteval Dezimal ausText(const char* t) {
    i128 m = 0;
    int s = 0;
    bool komma = false;
    for (; *t; ++t) {
        if (*t == '.') { komma = true; continue; }
        if (*t == '\'') continue;
        m = m * 10 + (*t - '0');
        if (komma) ++s;
    }
    return Dezimal(m, s);
}
} // namespace detail

// 0.0975_bd is BigDecimal.valueOf(0.0975): the literal's digits, exactly as written.
consteval Dezimal operator""_bd(const char* t) { return detail::ausText(t); }

// BigDecimal.valueOf(double) for a factor or rate read from the record: the shortest decimal that
// gives the same double back, which is what Double.toString yields for such values (0.9, 0.977).
inline Dezimal ausDouble(double d)
{
    char text[40];
    const auto [ende, fehler] = std::to_chars(text, text + sizeof text, d, std::chars_format::fixed);
    if (fehler != std::errc())
        return Dezimal();
    i128 m = 0;
    int s = 0;
    bool komma = false, negativ = false;
    for (const char* p = text; p != ende; ++p) {
        if (*p == '-') { negativ = true; continue; }
        if (*p == '.') { komma = true; continue; }
        m = m * 10 + (*p - '0');
        if (komma) ++s;
    }
    return Dezimal(negativ ? -m : m, s);
}

// A record amount as a chart value: exactly, with trailing zeros of the four decimals dropped so
// that the mantissas stay small.
inline Dezimal ein(basis::Currency c)
{
    const std::int64_t r = c.roh();
    if (r % 10000 == 0) return Dezimal(r / 10000, 0);
    if (r % 100 == 0) return Dezimal(r / 100, 2);
    return Dezimal(r, 4);
}
// A chart value into a record amount (four decimals; more are rounded half to even, as CCur does).
inline basis::Currency aus(Dezimal d) { return basis::Currency::ausRoh(d.alsZehntausendstel()); }

} // namespace lohnsteuer::papfrueher
