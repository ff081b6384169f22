// The decimal arithmetic of the flow charts: Java's BigDecimal results, negative values and
// results beyond 64 bits included.
#include "lohnsteuer/PapDezimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

using lohnsteuer::pap::BigDecimal;
using lohnsteuer::pap::operator""_bd;

namespace {

// The value as text with its scale's decimals ("-12.340").
std::string text(BigDecimal b)
{
    const bool negativ = b.unscaledValue() < 0;
    const std::string ziffern = std::to_string(negativ ? -b.unscaledValue() : b.unscaledValue());
    const auto stellen = static_cast<std::size_t>(b.scale());
    if (stellen == 0)
        return (negativ ? "-" : "") + ziffern;
    const std::string voll =
        ziffern.size() > stellen ? ziffern : std::string(stellen + 1 - ziffern.size(), '0') + ziffern;
    return (negativ ? "-" : "") + voll.substr(0, voll.size() - stellen) + "." + voll.substr(voll.size() - stellen);
}

BigDecimal negativ(BigDecimal b) { return b.negate(); }

// A plain decimal text ("-12.340") as the BigDecimal of exactly those digits.
BigDecimal ausText(const char* anfang, const char* ende)
{
    std::int64_t u = 0;
    int scale = 0;
    bool punkt = false, minus = false;
    for (const char* p = anfang; p < ende; ++p) {
        if (*p == '-')
            minus = true;
        else if (*p == '.')
            punkt = true;
        else {
            u = u * 10 + (*p - '0');
            scale += punkt ? 1 : 0;
        }
    }
    return BigDecimal::roh(minus ? -u : u, scale);
}

} // namespace

TEST(PapDezimal, RundungsartenWieJava)
{
    struct Fall {
        BigDecimal wert;
        int scale;
        int modus;
        const char* ergebnis;
    };
    const Fall faelle[] = {
        {1.239_bd, 2, BigDecimal::ROUND_DOWN, "1.23"},
        {negativ(1.239_bd), 2, BigDecimal::ROUND_DOWN, "-1.23"}, // towards zero, not down
        {1.231_bd, 2, BigDecimal::ROUND_UP, "1.24"},
        {negativ(1.231_bd), 2, BigDecimal::ROUND_UP, "-1.24"}, // away from zero
        {1.2300_bd, 2, BigDecimal::ROUND_UP, "1.23"},
        {1000.0040_bd, 0, BigDecimal::ROUND_UP, "1001"}, // a fraction of a cent still counts
        {2.5_bd, 0, BigDecimal::ROUND_HALF_UP, "3"},
        {2.5_bd, 0, BigDecimal::ROUND_HALF_EVEN, "2"},
        {negativ(2.5_bd), 0, BigDecimal::ROUND_HALF_UP, "-3"},
        {negativ(2.7_bd), 0, BigDecimal::ROUND_FLOOR, "-3"},
        {negativ(2.7_bd), 0, BigDecimal::ROUND_CEILING, "-2"},
        {7_bd, 2, BigDecimal::ROUND_DOWN, "7.00"},
        {16412.95938762001234_bd, 0, BigDecimal::ROUND_DOWN, "16412"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(text(f.wert.setScale(f.scale, f.modus)), f.ergebnis) << text(f.wert);
}

TEST(PapDezimal, TeilenMitUndOhneStellenzahl)
{
    EXPECT_EQ(text(12345_bd .divide(100_bd)), "123.45");
    EXPECT_EQ(text(1.7_bd .divide(2_bd).divide(100_bd).add(0.07_bd)), "0.0785");
    EXPECT_EQ(text(342_bd .divide(12_bd)), "28.5");
    EXPECT_EQ(5.5_bd .multiply(3_bd).divide(5_bd).compareTo(3.3_bd), 0);
    EXPECT_EQ(text(300000_bd .multiply(360_bd).divide(700_bd, 2, BigDecimal::ROUND_DOWN)), "154285.71");
    EXPECT_EQ(text(negativ(385800_bd).divide(12_bd, 0, BigDecimal::ROUND_DOWN)), "-32150");
    EXPECT_EQ(text(negativ(12345_bd).divide(100_bd, 0, BigDecimal::ROUND_DOWN)), "-123");
    EXPECT_EQ(text(12345_bd .divide(10000_bd, 6, BigDecimal::ROUND_DOWN)), "1.234500");
}

TEST(PapDezimal, VergleichUndWerteAusDouble)
{
    EXPECT_EQ(1.10_bd .compareTo(1.1_bd), 0);
    EXPECT_EQ(negativ(1_bd).compareTo(0.5_bd), -1);
    EXPECT_EQ(17006_bd .compareTo(17005.99_bd), 1);
    EXPECT_EQ(BigDecimal::valueOf(0.857).compareTo(0.857_bd), 0);
    EXPECT_EQ(BigDecimal::valueOf(1.7).compareTo(1.7_bd), 0);
    EXPECT_EQ(BigDecimal::valueOf(0.1 + 0.2).compareTo(0.30000000000000004_bd), 0); // shortest form
    EXPECT_EQ(BigDecimal::valueOf(2.5e-7).compareTo(0.00000025_bd), 0);
    EXPECT_EQ((123.999_bd).longValue(), 123);
    EXPECT_EQ(negativ(123.999_bd).longValue(), -123);
}

TEST(PapDezimal, ErgebnisseJenseitsVon64Bit)
{
    // A product with many decimals beyond 64 bits keeps its value, with trailing zeros dropped.
    const BigDecimal gross = 90000000000_bd .multiply(10000000.00_bd);
    EXPECT_EQ(gross.compareTo(9_bd .multiply(100000000000000000_bd)), 0);
    // Tax-sized sums stay exact.
    const BigDecimal rw = (4.9755_bd .multiply(181.19_bd).add(2397_bd)).multiply(4.9755_bd);
    EXPECT_EQ(text(rw), "16411.7407092975");
}

// The short ways for the common operands (one-decimal rates, whole and zero amounts, halving) give
// what the general way gives, over many random operands.
TEST(PapDezimal, KurzeWegeWieDieAllgemeinen)
{
    std::mt19937_64 zufall(20240101);
    // valueOf(double) is the shortest decimal that gives the double back, whatever its decimals.
    std::uniform_int_distribution<std::int64_t> ganz(-10'000'000'000LL, 10'000'000'000LL);
    std::uniform_int_distribution<int> stellen(0, 6);
    int abweichend = 0;
    for (int i = 0; i < 200'000; ++i) {
        double d = static_cast<double>(ganz(zufall)) / std::pow(10.0, stellen(zufall));
        if (i % 4 == 3)
            d = std::nextafter(d, d + 1); // no short form at all
        char puffer[128];
        const auto ende = std::to_chars(puffer, puffer + sizeof puffer, d, std::chars_format::fixed).ptr;
        if (BigDecimal::valueOf(d).compareTo(ausText(puffer, ende)) != 0 && ++abweichend <= 5)
            ADD_FAILURE() << std::string(puffer, ende);
    }
    EXPECT_EQ(abweichend, 0);

    // Amounts of the record go in and come back unchanged, zero and fractions of a cent included.
    std::uniform_int_distribution<std::int64_t> roh(-1'000'000'000'000LL, 1'000'000'000'000LL);
    for (int i = 0; i < 100'000; ++i) {
        std::int64_t r = roh(zufall);
        if (i % 3 == 0)
            r -= r % 10000;
        if (i % 50 == 0)
            r = 0;
        const auto c = basis::Currency::ausRoh(r);
        ASSERT_EQ(BigDecimal::valueOf(c).alsCurrency(), c) << r;
    }

    // Exact halves and fifths, up to where the quotient's digits still fit 64 bits, are the
    // quotient times the divisor.
    std::uniform_int_distribution<std::int64_t> u(INT64_MIN / 5, INT64_MAX / 5);
    std::uniform_int_distribution<int> scale(0, 8);
    for (int i = 0; i < 100'000; ++i) {
        const BigDecimal a = BigDecimal::roh(i % 2 ? u(zufall) : u(zufall) % 100'000'000, scale(zufall));
        for (const BigDecimal teiler : {2_bd, 5_bd, 0.5_bd, 2.5_bd}) {
            const BigDecimal q = a.divide(teiler);
            ASSERT_EQ(q.multiply(teiler).compareTo(a), 0) << text(a) << " / " << text(teiler);
            ASSERT_EQ(q.compareTo(a.divide(teiler, 12, BigDecimal::ROUND_DOWN)), 0);
        }
    }
}
