#pragma once
// What the wage-tax procedures of 2006 to 2024 share besides the decimal type and the record
// mapping: the names their charts use for it (BigDecimal, ROUND_UP, valueOf, ZAHLn) and the relief
// tables. A year's file takes them with `using namespace`, so that its code reads as its chart does.
#include "lohnsteuer/PapDezimal.h"

#include <cstdint>

namespace lohnsteuer::pap::namen {

using pap::BigDecimal;
using pap::operator""_bd;

inline constexpr int ROUND_UP = BigDecimal::ROUND_UP;
inline constexpr int ROUND_DOWN = BigDecimal::ROUND_DOWN;

inline constexpr BigDecimal ZAHL0 = 0_bd, ZAHL1 = 1_bd, ZAHL2 = 2_bd, ZAHL3 = 3_bd, ZAHL4 = 4_bd, ZAHL5 = 5_bd,
                            ZAHL6 = 6_bd, ZAHL7 = 7_bd, ZAHL8 = 8_bd, ZAHL9 = 9_bd, ZAHL10 = 10_bd, ZAHL11 = 11_bd,
                            ZAHL12 = 12_bd, ZAHL100 = 100_bd, ZAHL360 = 360_bd, ZAHL500 = 500_bd,
                            ZAHL700 = 700_bd, ZAHL1000 = 1000_bd, ZAHL10000 = 10000_bd;

inline BigDecimal valueOf(int n) { return BigDecimal::valueOf(n); }
inline BigDecimal valueOf(std::int64_t n) { return BigDecimal::valueOf(n); }
inline BigDecimal valueOf(double d) { return BigDecimal::valueOf(d); }

} // namespace lohnsteuer::pap::namen

// The relief tables of the charts of 2008 to 2024: the pension allowance (share, cap in euro,
// supplement) and the relief for age (share, cap in euro), by the year the pension began (J) or
// the year after the 64th birthday (K). The law has kept them since 2005; the charts of 2006 and
// 2007 write the caps in whole numbers (entlastung2006 below).
namespace lohnsteuer::pap::entlastung {

// Pension allowance: share of the pension, cap and supplement in euro, by row J.
inline constexpr BigDecimal TAB1[] = {
    0.0_bd, 0.4_bd, 0.384_bd, 0.368_bd, 0.352_bd, 0.336_bd, 0.32_bd, 0.304_bd, 0.288_bd, 0.272_bd, 0.256_bd,
    0.24_bd, 0.224_bd, 0.208_bd, 0.192_bd, 0.176_bd, 0.16_bd, 0.152_bd, 0.144_bd, 0.136_bd, 0.128_bd, 0.12_bd,
    0.112_bd, 0.104_bd, 0.096_bd, 0.088_bd, 0.08_bd, 0.072_bd, 0.064_bd, 0.056_bd, 0.048_bd, 0.04_bd, 0.032_bd,
    0.024_bd, 0.016_bd, 0.008_bd, 0.0_bd
};
inline constexpr BigDecimal TAB2[] = {
    0_bd, 3000_bd, 2880_bd, 2760_bd, 2640_bd, 2520_bd, 2400_bd, 2280_bd, 2160_bd, 2040_bd, 1920_bd, 1800_bd,
    1680_bd, 1560_bd, 1440_bd, 1320_bd, 1200_bd, 1140_bd, 1080_bd, 1020_bd, 960_bd, 900_bd, 840_bd, 780_bd, 720_bd,
    660_bd, 600_bd, 540_bd, 480_bd, 420_bd, 360_bd, 300_bd, 240_bd, 180_bd, 120_bd, 60_bd, 0_bd
};
inline constexpr BigDecimal TAB3[] = {
    0_bd, 900_bd, 864_bd, 828_bd, 792_bd, 756_bd, 720_bd, 684_bd, 648_bd, 612_bd, 576_bd, 540_bd, 504_bd, 468_bd,
    432_bd, 396_bd, 360_bd, 342_bd, 324_bd, 306_bd, 288_bd, 270_bd, 252_bd, 234_bd, 216_bd, 198_bd, 180_bd, 162_bd,
    144_bd, 126_bd, 108_bd, 90_bd, 72_bd, 54_bd, 36_bd, 18_bd, 0_bd
};
// Relief for age: share of the wage and cap in euro, by row K.
inline constexpr const BigDecimal (&TAB4)[37] = TAB1;
inline constexpr BigDecimal TAB5[] = {
    0_bd, 1900_bd, 1824_bd, 1748_bd, 1672_bd, 1596_bd, 1520_bd, 1444_bd, 1368_bd, 1292_bd, 1216_bd, 1140_bd,
    1064_bd, 988_bd, 912_bd, 836_bd, 760_bd, 722_bd, 684_bd, 646_bd, 608_bd, 570_bd, 532_bd, 494_bd, 456_bd, 418_bd,
    380_bd, 342_bd, 304_bd, 266_bd, 228_bd, 190_bd, 152_bd, 114_bd, 76_bd, 38_bd, 0_bd
};

} // namespace lohnsteuer::pap::entlastung

// The same tables as the charts of 2006 and 2007 write them: shares with three decimals, caps and
// supplements as whole numbers that the charts divide as whole numbers.
namespace lohnsteuer::pap::entlastung2006 {

// Pension allowance: share of the pension, cap and supplement in whole euro, by row J.
inline constexpr BigDecimal TAB1[] = {
    0.0_bd, 0.400_bd, 0.384_bd, 0.368_bd, 0.352_bd, 0.336_bd, 0.320_bd, 0.304_bd, 0.288_bd, 0.272_bd, 0.256_bd,
    0.240_bd, 0.224_bd, 0.208_bd, 0.192_bd, 0.176_bd, 0.160_bd, 0.152_bd, 0.144_bd, 0.136_bd, 0.128_bd, 0.120_bd,
    0.112_bd, 0.104_bd, 0.096_bd, 0.088_bd, 0.080_bd, 0.072_bd, 0.064_bd, 0.056_bd, 0.048_bd, 0.040_bd, 0.032_bd,
    0.024_bd, 0.016_bd, 0.008_bd, 0.000_bd
};
inline constexpr long TAB2[] = {
    0, 3000, 2880, 2760, 2640, 2520, 2400, 2280, 2160, 2040, 1920, 1800, 1680, 1560, 1440, 1320, 1200, 1140, 1080,
    1020, 960, 900, 840, 780, 720, 660, 600, 540, 480, 420, 360, 300, 240, 180, 120, 60, 0
};
inline constexpr long TAB3[] = {
    0, 900, 864, 828, 792, 756, 720, 684, 648, 612, 576, 540, 504, 468, 432, 396, 360, 342, 324, 306, 288, 270, 252,
    234, 216, 198, 180, 162, 144, 126, 108, 90, 72, 54, 36, 18, 0
};
// Relief for age: share of the wage and cap in whole euro, by row K.
inline constexpr const BigDecimal (&TAB4)[37] = TAB1;
inline constexpr long TAB5[] = {
    0, 1900, 1824, 1748, 1672, 1596, 1520, 1444, 1368, 1292, 1216, 1140, 1064, 988, 912, 836, 760, 722, 684, 646,
    608, 570, 532, 494, 456, 418, 380, 342, 304, 266, 228, 190, 152, 114, 76, 38, 0
};

} // namespace lohnsteuer::pap::entlastung2006
