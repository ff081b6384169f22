/*
 * Checks Format, which renders numbers, Currency amounts, dates and dynamic Wert values through
 * named or custom patterns into German-style text: a dot groups thousands, a comma marks decimals,
 * and month and day names are German. Tables of value, pattern and expected text cover digit
 * placeholders, rounding, sections for positive, negative, zero and Null, date codes, and the
 * cross cases of a number under a date pattern or a date under a number pattern. The last test
 * shows that the output does not follow the process's C locale.
 */
#include "plattform/basis/Format.h"

#include <gtest/gtest.h>
#include <clocale>

using namespace basis;

TEST(Format, ZahlenMusterDeutsch)
{
    struct Fall { double wert; const char* muster; const char* aus; };
    // '0' forces a digit, '#' prints one only when needed (0.5 with ###,###.00 gives ",50", 0 with
    // all '#' gives nothing), ',' between digits groups thousands, and a trailing ',' scales by
    // 1000 (1234567 gives 1.235). Halves round away from zero here, so 2.5 gives 3 and -2.5 gives
    // -3. A '-' between zeros, backslashes and quotes give literal text.
    const Fall faelle[] = {
        {1234.5, "Standard", "1.234,50"},
        {-1234.5, "standard", "-1.234,50"},
        {0, "Standard", "0,00"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {999.995, "#,##0.00", "1.000,00"},
        {1.005, "0.00", "1,01"},          // rounded from the 15-digit decimal form, halves up
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0,13"},
        {-0.001, "0.00", "0,00"},         // no "-0,00"
        {1234.5, "Fixed", "1234,50"},
        {0.5, "Percent", "50,00%"},
        {1234.5, "Currency", "1.234,50 €"},
        {-1234.5, "Currency", "-1.234,50 €"},
        {1234.5, "General Number", "1234,5"},
        {7, "000", "007"},
        {1234, "000", "1234"},
        {7, "#000", "007"},
        {123456, "000000", "123456"},
        {1.5, "#0.0", "1,5"},
        {0.5, "###,###.00", ",50"},
        {3000, "###,###.00", "3.000,00"},
        {1234567, "###,###,###,###", "1.234.567"},
        {0, "###,###,###,###", ""},
        {12.5, "#0.00 \\%", "12,50 %"},
        {12.5, "##0.00\\%", "12,50%"},
        {1.5, "0.0##", "1,5"},
        {1.23456, "0.0##", "1,235"},
        {5, "#.##", "5,"},
        {1234567, "#,##0,", "1.235"},     // a trailing comma divides by 1000
        {12345, "00-000", "12-345"},
        {5, "\"Nr. \"0", "Nr. 5"},
        {1.5, "", "1,5"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Format(f.wert, QString::fromUtf8(f.muster)), QString::fromUtf8(f.aus)) << f.wert << " " << f.muster;
}

TEST(Format, Abschnitte)
{
    // Sections are positive; negative; zero; Null. Here zero and Null both print a single space.
    const QString betrag = QStringLiteral("###,##0.00;-###,##0.00; ; ;");
    EXPECT_EQ(Format(1234.5, betrag), QStringLiteral("1.234,50"));
    EXPECT_EQ(Format(-1234.5, betrag), QStringLiteral("-1.234,50"));
    EXPECT_EQ(Format(0.0, betrag), QStringLiteral(" "));
    // Wert() is Null, so the fourth section applies.
    EXPECT_EQ(Format(Wert(), betrag), QStringLiteral(" "));
    // A negative section carries its own sign, so no minus is added and -5 gives (5). Zero has no
    // third section and falls back to the first.
    EXPECT_EQ(Format(-5.0, QStringLiteral("0;(0)")), QStringLiteral("(5)"));
    EXPECT_EQ(Format(0.0, QStringLiteral("0;(0)")), QStringLiteral("0"));
    EXPECT_EQ(Format(-5.0, QStringLiteral("0;;\\N\\u\\l\\l")), QStringLiteral("-5"));  // empty section: the first
    // Zero picks the third section, which is the quoted literal.
    EXPECT_EQ(Format(0.0, QStringLiteral("0;-0;\"Null\"")), QStringLiteral("Null"));
    EXPECT_EQ(Format(-123456.0, QStringLiteral("###,##0;-###,##0; ; ;")), QStringLiteral("-123.456"));
    // A Boolean through "-;+": True is -1.
    EXPECT_EQ(Format(Wert(true), QStringLiteral("-;+")), QStringLiteral("+"));
    // False is 0, and with no zero section the first section applies, which prints "-".
    EXPECT_EQ(Format(Wert(false), QStringLiteral("-;+")), QStringLiteral("-"));
    // Null under a one-section pattern, and Leer too, give an empty string.
    EXPECT_EQ(Format(Wert(), QStringLiteral("0.00")), QString());
    EXPECT_EQ(Format(LeerWert(), QStringLiteral("0.00")), QString());
}

TEST(Format, CurrencyExakt)
{
    EXPECT_EQ(Format(Currency::ausRoh(12345), QStringLiteral("0.000")), QStringLiteral("1,235"));  // 1.2345 half up
    // -0.005 rounds away from zero to -0,01.
    EXPECT_EQ(Format(Currency::ausRoh(-50), QStringLiteral("0.00")), QStringLiteral("-0,01"));
    // 92233720368547.7580 has more significant digits than a double keeps; the exact raw value
    // rounds .7580 to ,76.
    EXPECT_EQ(Format(Currency::ausRoh(922337203685477580LL), QStringLiteral("Standard")), QStringLiteral("92.233.720.368.547,76"));
    EXPECT_EQ(Format(Currency::ausRoh(12345000), QString()), QStringLiteral("1234,5"));
    EXPECT_EQ(Format(alsWert(Currency::ausGanzzahl(3)), QStringLiteral("Standard")), QStringLiteral("3,00"));
    // 9007199254740993 is 2^53 + 1 and has no exact double, so an integer Wert must be printed
    // from its integer value.
    EXPECT_EQ(Format(qint64(9007199254740993LL), QStringLiteral("0")), QStringLiteral("9007199254740993"));
}

TEST(Format, Datumsmuster)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Fall { const char* muster; const char* aus; };
    // 5 March 2024 is day 31 + 29 + 5 = 65 of the leap year (y). With Sunday as 1, the Tuesday is
    // weekday 3 (w). q gives the quarter. A slash prints as the dot date separator. The section
    // after three semicolons is used only for Null.
    const Fall faelle[] = {
        {"Short Date", "05.03.2024"},
        {"dd.mm.yyyy", "05.03.2024"},
        {"mm-dd-yyyy", "03-05-2024"},
        {"d.m.yy", "5.3.24"},
        {"mmmm yyyy", "März 2024"},
        {"mmm", "Mrz"},
        {"dddd, d. mmmm yyyy", "Dienstag, 5. März 2024"},
        {"Long Date", "Dienstag, 5. März 2024"},
        {"ddd", "Di"},
        {"yyyymmddhhnnss", "20240305140709"},
        {"hh:mm:ss", "14:07:09"},         // m after h is the minute
        {"Short Time", "14:07"},
        {"Long Time", "14:07:09"},
        {"General Date", "05.03.2024 14:07:09"},
        {"dd/mm/yyyy", "05.03.2024"},
        {"q. \\Q\\u\\a\\r\\t\\a\\l", "1. Quartal"},
        {"y", "65"},
        {"w", "3"},
        {"dd.mm.yyyy;;;\\o\\f\\f\\e\\n", "05.03.2024"},
        {"ttttt", "14:07:09"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Format(t, QString::fromUtf8(f.muster)), QString::fromUtf8(f.aus)) << f.muster;
    // Null under a date pattern takes its fourth section.
    EXPECT_EQ(Format(Wert(), QStringLiteral("dd.mm.yyyy;;;\\o\\f\\f\\e\\n")), QStringLiteral("offen"));
    EXPECT_EQ(Format(Wert(), QStringLiteral("dd.mm.yyyy; ; ; ")), QStringLiteral(" "));
    EXPECT_EQ(Format(QDate(2024, 2, 1), QStringLiteral("mm-dd-yyyy")), QStringLiteral("02-01-2024"));
    EXPECT_EQ(Format(QDate(2024, 2, 1)), QStringLiteral("01.02.2024"));
    // Numbers with a date pattern are day counts, dates with a number pattern their day count.
    EXPECT_EQ(Format(45376.0, QStringLiteral("dd.mm.yyyy")), QStringLiteral("25.03.2024"));
    EXPECT_EQ(Format(QDate(2024, 3, 25), QStringLiteral("0")), QStringLiteral("45376"));
    // Text that reads as a German date is parsed and reformatted, text with a decimal comma is
    // read as a number, and text that is neither passes through unchanged.
    EXPECT_EQ(Format(Wert(QStringLiteral("25.03.2024")), QStringLiteral("mm-dd-yyyy")), QStringLiteral("03-25-2024"));
    EXPECT_EQ(Format(Wert(QStringLiteral("1234,5")), QStringLiteral("Standard")), QStringLiteral("1.234,50"));
    EXPECT_EQ(Format(Wert(QStringLiteral("abc")), QStringLiteral("Standard")), QStringLiteral("abc"));
}

TEST(Format, UnabhaengigVomGebietsschema)
{
    // setlocale may overwrite the string it returns on a later call, so it is copied before the
    // loop switches locales. It is restored afterwards so that later tests run in the old locale.
    const char* vorher = std::setlocale(LC_ALL, nullptr);
    const std::string gemerkt = vorher ? vorher : "C";
    // A locale that the machine lacks makes setlocale fail and leaves the previous one in force;
    // the expected text is the same either way.
    for (const char* l : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        std::setlocale(LC_ALL, l);
        EXPECT_EQ(Format(1234.5, QStringLiteral("Standard")), QStringLiteral("1.234,50")) << l;
        EXPECT_EQ(Format(0.1, QString()), QStringLiteral("0,1")) << l;
    }
    std::setlocale(LC_ALL, gemerkt.c_str());
}
