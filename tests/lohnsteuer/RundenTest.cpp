// Runden and GanzRunden: the rounding of the whole payroll, reproduced to the last digit.
#include "lohnsteuer/LohnsteuerBerechnung.h"

#include <gtest/gtest.h>

using basis::Currency;
using lohnsteuer::GanzRunden;
using lohnsteuer::Runden;
using lohnsteuer::RundenDouble;

namespace {

// Parses a decimal text such as "-1.24" into an exact Currency.
Currency euro(const char* text) { return Currency::ausText(QString::fromLatin1(text)); }

} // namespace

TEST(Runden, DoubleInAllenVierArten)
{
    // For art, 0 rounds to the nearest, 1 up, 2 down and 3 cuts off. "Up" and "down" go towards
    // plus and minus infinity, so -2.3 up gives -2 and -2.7 down gives -3.
    struct Fall {
        double wert;
        int stellen;
        int art;
        const char* ergebnis;
    };
    const Fall faelle[] = {
        // to the nearest: the decimal form with 15 digits decides, halves away from zero
        {1.005, 2, 0, "1.01"},
        {0.125, 2, 0, "0.13"},
        {1234.5678, 2, 0, "1234.57"},
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {0.3, 0, 0, "0"},
        // up
        {2.3, 0, 1, "3"},
        {-2.3, 0, 1, "-2"},
        {50000, 0, 1, "50000"},
        {1.231, 2, 1, "1.24"},
        {1.23, 2, 1, "1.23"},
        {1.2300000001, 2, 1, "1.23"}, // within the single-precision shortfall of the shift
        // down
        {2.7, 0, 2, "2"},
        {-2.7, 0, 2, "-3"},
        {-2, 0, 2, "-2"},
        {1.239, 2, 2, "1.23"},
        {0.07, 2, 2, "0.07"},
        // cut off, after rounding to nine more decimals
        {2.71828, 3, 3, "2.718"},
        {-2.71828, 3, 3, "-2.718"},
        {2.9999999999, 0, 3, "3"},
        // any other mode acts as to the nearest
        {1.005, 2, 7, "1.01"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Runden(f.wert, f.stellen, f.art), euro(f.ergebnis)) << f.wert << " " << f.stellen << " " << f.art;
}

// The Currency overload works on exact decimals. 1.235 and -1.235 round away from zero to ±1.24,
// and rounding 1.2301 up gives 1.24, while the double 1.2300000001 gives 1.23.
TEST(Runden, CurrencyExakt)
{
    EXPECT_EQ(Runden(euro("1.235"), 2), euro("1.24"));
    EXPECT_EQ(Runden(euro("-1.235"), 2), euro("-1.24"));
    EXPECT_EQ(Runden(euro("2.99"), 0, 2), euro("2"));
    EXPECT_EQ(Runden(euro("2.01"), 0, 1), euro("3"));
    EXPECT_EQ(Runden(euro("-2.01"), 0, 1), euro("-2"));
    EXPECT_EQ(Runden(euro("1.2301"), 2, 1), euro("1.24"));
    EXPECT_EQ(Runden(euro("1.2399"), 2, 2), euro("1.23"));
}

TEST(Runden, ErgebnisAlsDoubleUndBeiNullOderKeinerZahl)
{
    // The result is a double equal to the double nearest the rounded decimal, so 0.0175 + 0.0025,
    // rounded to five places, equals 0.02 exactly.
    EXPECT_EQ(RundenDouble(0.0785, 5), 0.0785);
    EXPECT_EQ(RundenDouble(0.0175 + 0.0025, 5), 0.02);
    // An empty variant or text that is not a number rounds to 0.
    EXPECT_EQ(lohnsteuer::Runden(QVariant(), 2).toDouble(), 0.0);
    EXPECT_EQ(lohnsteuer::Runden(QVariant(QStringLiteral("abc")), 2).toDouble(), 0.0);
    EXPECT_EQ(lohnsteuer::Runden(QVariant(1.005), 2, 0, lohnsteuer::AlsDouble).toDouble(), 1.01);
    // A result type other than the known ones gives 0, even for a valid number.
    EXPECT_EQ(lohnsteuer::Runden(QVariant(1.005), 2, 0, 9).toDouble(), 0.0); // unknown result type
}

// The second argument chooses down when true and up otherwise. A fraction of .005 is too small to
// count: 2.005 up stays 2 and 2.995 down becomes 3.
TEST(GanzRunden, AufUndAbMitDerSchiebungInEinfacherGenauigkeit)
{
    struct Fall {
        double wert;
        bool ab;
        const char* ergebnis;
    };
    const Fall faelle[] = {
        {2.00, false, "2"}, {2.01, false, "3"},  {2.005, false, "2"}, {2.99, true, "2"},
        {2.995, true, "3"}, {-2.30, false, "-2"}, {-2.30, true, "-3"}, {0.3, true, "0"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GanzRunden(f.wert, f.ab), euro(f.ergebnis)) << f.wert << " " << f.ab;
    // The Currency and QVariant overloads follow the same rules, and an empty variant gives a zero
    // Currency.
    EXPECT_EQ(GanzRunden(euro("2.99"), true), euro("2"));
    EXPECT_EQ(GanzRunden(euro("2.01"), false), euro("3"));
    EXPECT_EQ(GanzRunden(euro("-2.3"), true), euro("-3"));
    EXPECT_EQ(GanzRunden(QVariant(), true), Currency());
}
