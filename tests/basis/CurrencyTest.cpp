/*
 * Checks Currency, a fixed-point amount stored as a 64-bit count of ten-thousandths, as the text
 * "12.5" for raw 125000 shows. The tests cover conversion from double with halves rounded to even,
 * exact integer arithmetic that throws basis::Fehler on overflow or division by zero, and the text
 * and cent forms.
 */
#include "plattform/basis/Currency.h"

#include <gtest/gtest.h>
#include <limits>

using basis::Currency;

TEST(Currency, RundetBeiDerUmwandlungHalbeAufGerade)
{
    struct Fall { double ein; std::int64_t roh; };
    const Fall faelle[] = {
        {1.23455, 12346},   // binary 1.23455 lies just above the half
        {0.00005, 0},       // exactly half: to even
        {-0.00005, 0},
        {2.5, 25000},
        {-1234.56785, -12345678},
        {0.1 + 0.2, 3000},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Currency::ausDouble(f.ein).roh(), f.roh) << f.ein;
}

TEST(Currency, RechnetExaktUndMeldetUeberlauf)
{
    // 10 cents are 1000 raw units, and ten additions reach exactly 10000, one whole unit, without
    // the drift a double sum would have.
    const Currency a = Currency::ausCent(10);
    Currency s;
    for (int i = 0; i < 10; ++i)
        s += a;
    EXPECT_EQ(s, Currency::ausGanzzahl(1));
    EXPECT_EQ((Currency::ausRoh(7) * 3).roh(), 21);
    EXPECT_EQ(Currency::ausRoh(5).geteilt(std::int64_t{2}).roh(), 2);   // 2.5 -> 2
    EXPECT_EQ(Currency::ausRoh(7).geteilt(std::int64_t{2}).roh(), 4);   // 3.5 -> 4
    // -3.5 goes to the even -4, symmetric with 7/2.
    EXPECT_EQ(Currency::ausRoh(-7).geteilt(std::int64_t{2}).roh(), -4);
    // 100 × 0.093 = 9.3, which is raw 93000.
    EXPECT_EQ(Currency::ausGanzzahl(100).mal(0.093).roh(), 93000);
    const Currency gross = Currency::ausRoh(std::numeric_limits<std::int64_t>::max());
    // One past the int64 maximum: the sum throws instead of wrapping around.
    EXPECT_THROW(gross + Currency::ausRoh(1), basis::Fehler);
    // The int64 minimum has no positive counterpart, so negation throws.
    EXPECT_THROW(-Currency::ausRoh(std::numeric_limits<std::int64_t>::min()), basis::Fehler);
    EXPECT_THROW(gross * 2, basis::Fehler);
    // 1e300 times 10000 lies far outside int64.
    EXPECT_THROW(Currency::ausDouble(1e300), basis::Fehler);
    EXPECT_THROW(Currency::ausRoh(1).geteilt(std::int64_t{0}), basis::Fehler);
}

TEST(Currency, TextUndCent)
{
    EXPECT_EQ(Currency::ausRoh(125000).text(), QStringLiteral("12.5"));
    EXPECT_EQ(Currency::ausRoh(-1).text(), QStringLiteral("-0.0001"));
    EXPECT_EQ(Currency::ausGanzzahl(3).text(), QStringLiteral("3"));
    // Raw 12350 is 123.5 cents and rounds to the even 124; 12450 is 124.5 and also goes to 124;
    // 12451 is above the half and gives 125.
    EXPECT_EQ(Currency::ausRoh(12350).alsCent(), 124);
    EXPECT_EQ(Currency::ausRoh(12450).alsCent(), 124);
    EXPECT_EQ(Currency::ausRoh(12451).alsCent(), 125);
    // A dot as thousands separator and a comma as decimal point read as 1234.56, raw 12345600. The
    // next case reads a lone dot as decimal point and skips the leading space.
    EXPECT_EQ(Currency::ausText(QStringLiteral("1.234,56")), Currency::ausRoh(12345600));
    EXPECT_EQ(Currency::ausText(QStringLiteral(" 1234.5")), Currency::ausRoh(12345000));
    EXPECT_THROW(Currency::ausText(QStringLiteral("abc")), basis::Fehler);
}
