#pragma once
// The income-tax tariff step of the charts of 2024 (UPTAB24, § 32a EStG) in whole numbers. The chart
// computes it in BigDecimal steps; for X with at most six decimals (the steps before it give X with
// none or two) every one of those steps is exact in 64 bits, so the same numbers come out of a few
// integer operations: Y at six decimals, RW at eight (fourteen after the second zone's product), ST
// cut to whole euro, all three equal to the chart's values. Outside that range the caller runs the
// chart's own steps.
#include "lohnsteuer/PapDezimal.h"

#include <cstdint>

namespace lohnsteuer::pap {

// One tariff's constants as the chart writes them, scaled to whole numbers.
struct Tarif {
    std::int64_t grenze1, grenze2, grenze3;   // 17006, 66761, 277826 euro
    std::int64_t faktor1;                     // 922.98 in hundredths
    std::int64_t summand1;                    // 1400 euro
    std::int64_t abzug2;                      // 17005 euro
    std::int64_t faktor2;                     // 181.19 in hundredths
    std::int64_t summand2;                    // 2397 euro
    std::int64_t konstante2;                  // 1025.38 in hundredths
    std::int64_t satz3, abzug3;               // 0.42 and 10602.13, in hundredths
    std::int64_t satz4, abzug4;               // 0.45 and 18936.88, in hundredths
};

// UPTAB24 on whole numbers; false (nothing changed) where X lies outside the range covered.
inline bool tarifGanzzahlig(const Tarif& t, BigDecimal X, BigDecimal GFB, int KZTAB, BigDecimal& Y, BigDecimal& RW, BigDecimal& ST)
{
    const int sx = X.scale();
    const std::int64_t xu = X.unscaledValue();
    if (sx > 6 || GFB.scale() != 0 || xu < 0 || xu > 1'000'000'000'000'000LL || GFB.unscaledValue() >= t.grenze1)
        return false;
    const std::int64_t p = zehnerPotenzen64[sx];
    // (X - abzug) / 10000 at six decimals, towards zero; X - abzug is positive here.
    const auto y = [&](std::int64_t abzug) {
        const std::int64_t d = xu - abzug * p;
        return sx <= 2 ? d * zehnerPotenzen64[2 - sx] : d / zehnerPotenzen64[sx - 2];
    };
    std::int64_t st;
    if (xu < (GFB.unscaledValue() + 1) * p) {
        st = 0;
    } else if (xu < t.grenze1 * p) {
        const std::int64_t yu = y(GFB.unscaledValue());
        const std::int64_t rw = yu * t.faktor1 + t.summand1 * 100'000'000LL;   // scale 8
        Y = BigDecimal::roh(yu, 6);
        RW = BigDecimal::roh(rw, 8);
        st = rw * yu / 100'000'000'000'000LL;   // scale 14 cut to whole euro
    } else if (xu < t.grenze2 * p) {
        const std::int64_t yu = y(t.abzug2);
        const std::int64_t rw = (yu * t.faktor2 + t.summand2 * 100'000'000LL) * yu;   // scale 14
        Y = BigDecimal::roh(yu, 6);
        RW = BigDecimal::roh(rw, 14);
        st = (rw + t.konstante2 * 1'000'000'000'000LL) / 100'000'000'000'000LL;
    } else if (xu < t.grenze3 * p) {
        st = (xu * t.satz3 - t.abzug3 * p) / (p * 100);
    } else {
        st = (xu * t.satz4 - t.abzug4 * p) / (p * 100);
    }
    ST = BigDecimal::roh(st * KZTAB, 0);
    return true;
}

} // namespace lohnsteuer::pap
