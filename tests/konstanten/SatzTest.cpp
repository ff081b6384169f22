/*
 * Checks that the fixed-point type Satz keeps rates as four-decimal integers and rounds the exact
 * product of an amount and a rate in four ways. It also checks that it raises basis::Fehler on
 * overflow.
 */
#include "konstanten/Satz.h"
#include "plattform/basis/Fehler.h"
#include "testhilfe/CurrencyAusgabe.h"

#include <gtest/gtest.h>

#include <limits>

using basis::Currency;
using konstanten::Anteil;
using konstanten::Satz;

namespace {

Currency eur(double d) { return Currency::ausDouble(d); }

// A rate read from a Single or REAL column is its written decimal again, however the binary number
// lies beside it.
TEST(Satz, AusGespeichertemWertDerGeschriebeneDezimalwert)
{
    EXPECT_EQ(Satz::ausDouble(static_cast<double>(1.525f)), Satz(1.525));
    // roh is the stored integer, the rate × 10000: 1.525 → 15250.
    EXPECT_EQ(Satz::ausDouble(static_cast<double>(1.525f)).roh(), 15250);
    EXPECT_EQ(Satz::ausDouble(static_cast<double>(0.24f)), Satz(0.24));
    EXPECT_EQ(Satz::ausDouble(0.7417).roh(), 7417);
    EXPECT_EQ(Satz::ausDouble(-1), Satz(-1));
    // A value beyond the fixed-point range throws instead of wrapping.
    EXPECT_THROW(Satz::ausDouble(1e300), basis::Fehler);
}

// The four roundings of an exact product, at the points the pay-run formulas use them.
TEST(Satz, RundungenDesExaktenProdukts)
{
    // m, r2, r3t and r2ab are the expected results of M, R2, R3T and R2Ab for the same exact
    // product.
    struct Fall {
        const char* name;
        double betrag;
        Satz satz;
        double m, r2, r3t, r2ab;
    };
    const Fall faelle[] = {
        {"halber Cent", 4500, 1.525, 68.625, 68.63, 68.625, 68.62},
        {"halber Cent negativ", -4500, 1.525, -68.625, -68.63, -68.625, -68.63},
        {"fuenfte Stelle 5 nach ungerader", 2000.15, 3.3, 66.0050, 66.00, 66.004, 66.00},
        {"fuenfte Stelle 5 nach gerader", 2000.05, 3.3, 66.0016, 66.00, 66.001, 66.00},
        {"ohne halbe Stelle", 441.95, 1.525, 6.7397, 6.74, 6.739, 6.73},
        {"glatte Cent bleiben", 2500, 0.25, 6.25, 6.25, 6.25, 6.25},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The exact product is kept as an Anteil, so each rounding starts from it. For example,
        // 2000.15 × 3.3 % = 66.00495 gives M 66.0050 but R2 66.00, while rounding 66.0050 to cents
        // would give 66.01.
        const Anteil x = konstanten::prozent(eur(f.betrag), f.satz);
        EXPECT_EQ(konstanten::M(x), eur(f.m));
        EXPECT_EQ(konstanten::R2(x), eur(f.r2));
        EXPECT_EQ(konstanten::R3T(x), eur(f.r3t));
        EXPECT_EQ(konstanten::R2Ab(x), eur(f.r2ab));
    }
    // alsFaktor turns a percentage into a factor: 5.5 → 0.055.
    EXPECT_EQ(konstanten::alsFaktor(Satz(5.5)), eur(0.055));
}

TEST(Satz, UeberlaufWieBeiGeld)
{
    const Currency groesster = Currency::ausRoh(std::numeric_limits<std::int64_t>::max());
    // Doubling the largest raw amount overflows, and M throws as money arithmetic does.
    EXPECT_THROW(konstanten::M(groesster * Satz(200) / 100), basis::Fehler);
    // A fraction with denominator zero throws when it is rounded.
    EXPECT_THROW(konstanten::R2(Anteil::bruch(1, 0)), basis::Fehler);
}

} // namespace
