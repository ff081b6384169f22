/*
 * Checks the conversion functions CInt, CLng, CCur, CBool, CDbl, CStr, CDate and Val, and the type
 * queries on the dynamic Wert. Integer conversions round halves to even. Failures are reported as
 * a Fehler carrying a number from fehlernr for overflow, type mismatch or Null, and fehlerNr
 * extracts that number so the tests can compare it. Text is produced and read in German form with
 * a comma as decimal point, and dates travel through the OLE day count.
 */
#include "plattform/basis/Konvertierung.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace basis;

namespace {
// Runs f and returns the number of the Fehler it throws, or 0 when f returns normally. Any other
// exception type passes through to the test.
long fehlerNr(const std::function<void()>& f)
{
    try { f(); } catch (const Fehler& e) { return e.nummer(); }
    return 0;
}
} // namespace

TEST(Konvertierung, GanzzahlenRundenHalbeAufGerade)
{
    struct Fall { double ein; int cint; };
    // 2.5 gives 2 and 3.5 gives 4 (to even). -32768.5 gives -32768 and stays just inside the
    // 16-bit range, and 1500.5 gives 1500. Values a little off the half round normally.
    const Fall faelle[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999999, 2}, {2.5000001, 3}, {32767.4, 32767}, {-32768.5, -32768}, {1500.5, 1500},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(CInt(f.ein), f.cint) << f.ein;
        EXPECT_EQ(CLng(f.ein), f.cint) << f.ein;
    }
    // Currency converts exactly, without a detour over double.
    EXPECT_EQ(CInt(Currency::ausRoh(25000)), 2);
    // Raw 35000 is 3.5 and goes to the even 4.
    EXPECT_EQ(CInt(Currency::ausRoh(35000)), 4);
    // -2.5001 is past the half, so it gives -3.
    EXPECT_EQ(CLng(Currency::ausRoh(-25001)), -3);
    // Text is read with a comma or a dot as decimal point, ignoring surrounding spaces, and is
    // then rounded the same way.
    EXPECT_EQ(CInt(Wert(QStringLiteral("2,5"))), 2);
    EXPECT_EQ(CInt(Wert(QStringLiteral(" 3.5 "))), 4);
    // True converts to -1.
    EXPECT_EQ(CInt(Wert(true)), -1);
    EXPECT_EQ(CLng(Wert(qint64(100000))), 100000);
    // Leer converts to 0, whereas Null makes CDbl and CStr fail.
    EXPECT_EQ(CInt(LeerWert()), 0);
}

TEST(Konvertierung, MeldetBereichTypUndNull)
{
    EXPECT_EQ(fehlerNr([] { CInt(32767.5); }), fehlernr::Ueberlauf);      // rounds to 32768
    // -32768.6 rounds to -32769, which is below the range.
    EXPECT_EQ(fehlerNr([] { CInt(-32768.6); }), fehlernr::Ueberlauf);
    // NaN is reported as overflow, not as a type mismatch.
    EXPECT_EQ(fehlerNr([] { CInt(std::nan("")); }), fehlernr::Ueberlauf);
    // The value rounds to the even 2147483648, one past the 32-bit maximum.
    EXPECT_EQ(fehlerNr([] { CLng(2147483647.5); }), fehlernr::Ueberlauf);
    // 3,000,000,000 exceeds 2^31 - 1 even without any rounding.
    EXPECT_EQ(fehlerNr([] { CLng(Currency::ausGanzzahl(3000000000LL)); }), fehlernr::Ueberlauf);
    EXPECT_EQ(fehlerNr([] { CInt(Wert(QStringLiteral("abc"))); }), fehlernr::Typenkonflikt);
    // Trailing characters make CCur fail, while Val stops at them.
    EXPECT_EQ(fehlerNr([] { CCur(Wert(QStringLiteral("12x"))); }), fehlernr::Typenkonflikt);
    EXPECT_EQ(fehlerNr([] { CDbl(Wert()); }), fehlernr::NullUnzulaessig);
    EXPECT_EQ(fehlerNr([] { CStr(Wert()); }), fehlernr::NullUnzulaessig);
    EXPECT_EQ(fehlerNr([] { CBool(Wert(QStringLiteral("vielleicht"))); }), fehlernr::Typenkonflikt);
    // A too large exponent overflows, while 1e-400 in the table below reads as 0.
    EXPECT_EQ(fehlerNr([] { Val(u"1e999"); }), fehlernr::Ueberlauf);
}

TEST(Konvertierung, CCurUndCBool)
{
    EXPECT_EQ(CCur(Wert(1.23455)), Currency::ausRoh(12346));
    EXPECT_EQ(CCur(Wert(0.00005)), Currency::ausRoh(0));
    EXPECT_EQ(CCur(Wert(QStringLiteral("1.234,56"))), Currency::ausRoh(12345600));
    EXPECT_EQ(CCur(Wert(qint64(5))), Currency::ausGanzzahl(5));
    EXPECT_EQ(CCur(alsWert(Currency::ausRoh(7))), Currency::ausRoh(7));
    EXPECT_EQ(CCur(Wert(true)), Currency::ausGanzzahl(-1));
    EXPECT_TRUE(CBool(Wert(QStringLiteral("wahr"))));
    EXPECT_TRUE(CBool(Wert(QStringLiteral("True"))));
    EXPECT_FALSE(CBool(Wert(QStringLiteral("FALSE"))));
    EXPECT_TRUE(CBool(Wert(QStringLiteral("-1"))));
    EXPECT_FALSE(CBool(Wert(0.0)));
    EXPECT_TRUE(CBool(alsWert(Currency::ausRoh(1))));
}

TEST(Konvertierung, ValLiestWieDieLaufzeit)
{
    struct Fall { const char16_t* ein; double aus; };
    // Val skips leading whitespace and blanks between digits ("1 2 3" gives 123, "- 4" gives -4).
    // Only a dot counts as decimal point, so "1,5" gives 1. It stops at the first character that
    // cannot continue the number ("1.2.3" gives 1.2), takes E or D as the exponent ("2D2" gives
    // 200), ignores a dangling exponent ("3e" gives 3), and returns 0 when there are no digits.
    const Fall faelle[] = {
        {u"007", 7}, {u"  2.5abc", 2.5}, {u"1,5", 1}, {u"abc", 0}, {u"", 0}, {u"-12", -12},
        {u"+3", 3}, {u"1 2 3", 123}, {u"1.2.3", 1.2}, {u"1e3", 1000}, {u"2D2", 200}, {u"3e", 3},
        {u"- 4", -4}, {u".5", 0.5}, {u"\t\n7", 7}, {u"1e-400", 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Val(QStringView(f.ein)), f.aus) << QString::fromUtf16(f.ein).toStdString();
}

TEST(Konvertierung, TextFormUndDatum)
{
    // CStr writes a comma as decimal point and at most fifteen significant digits.
    EXPECT_EQ(CStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(CStr(-0.1), QStringLiteral("-0,1"));
    EXPECT_EQ(CStr(0.1 + 0.2), QStringLiteral("0,3"));           // fifteen digits
    // 1e15 needs sixteen digits and switches to exponent form, while 999999999999999 has fifteen
    // and stays plain.
    EXPECT_EQ(CStr(1e15), QStringLiteral("1E+15"));
    EXPECT_EQ(CStr(999999999999999.0), QStringLiteral("999999999999999"));
    EXPECT_EQ(CStr(0.0001), QStringLiteral("0,0001"));
    // 0.0001 stays plain, but 0.000015 is written with an exponent.
    EXPECT_EQ(CStr(0.000015), QStringLiteral("1,5E-05"));
    // A float is not shown through its widened double, which at fifteen digits would read
    // 0,100000001490116.
    EXPECT_EQ(CStr(Wert(0.1f)), QStringLiteral("0,1"));
    // Raw -12345 prints all four decimals: -1,2345.
    EXPECT_EQ(CStr(Currency::ausRoh(-12345)), QStringLiteral("-1,2345"));
    EXPECT_EQ(CStr(Wert(true)), QStringLiteral("True"));
    EXPECT_EQ(CStr(LeerWert()), QString());
    EXPECT_EQ(CStr(Wert(QDate(2024, 3, 25))), QStringLiteral("25.03.2024"));
    EXPECT_EQ(CStr(Wert(QDateTime(QDate(2024, 3, 25), QTime(14, 30)))), QStringLiteral("25.03.2024 14:30:00"));
    EXPECT_EQ(CStr(Wert(QTime(8, 5, 9))), QStringLiteral("08:05:09"));

    struct Fall { const char* text; QDateTime dt; };
    // Two-digit years split: 24 gives 2024 but 30 gives 1930. A time alone lands on day zero, 30
    // December 1899.
    const Fall faelle[] = {
        {"25.03.2024", QDateTime(QDate(2024, 3, 25), QTime(0, 0))},
        {"5.3.24", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"5.3.30", QDateTime(QDate(1930, 3, 5), QTime(0, 0))},
        {"2024-03-25 14:30:05", QDateTime(QDate(2024, 3, 25), QTime(14, 30, 5))},
        {"25.03.2024 14:30", QDateTime(QDate(2024, 3, 25), QTime(14, 30))},
        {"14:30", QDateTime(QDate(1899, 12, 30), QTime(14, 30))},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(CDate(Wert(QString::fromLatin1(f.text))), f.dt) << f.text;
        EXPECT_TRUE(IsDate(Wert(QString::fromLatin1(f.text)))) << f.text;
    }
    // These are rejected: an impossible day, a missing year, a bare number, hour 25 and empty
    // text.
    for (const char* kein : {"31.02.2024", "25.03", "abc", "12", "25.03.2024 25:00", ""})
        EXPECT_FALSE(IsDate(Wert(QString::fromLatin1(kein)))) << kein;
    // The fraction .5 is noon.
    EXPECT_EQ(CDate(Wert(45376.5)), QDateTime(QDate(2024, 3, 25), QTime(12, 0)));
    EXPECT_EQ(DatumAlsZahl(Wert(QDate(2024, 3, 25))), 45376.0);
}

TEST(Konvertierung, ArtenDesDynamischenWerts)
{
    EXPECT_EQ(ArtVon(Wert()), WertArt::Null);
    EXPECT_EQ(ArtVon(LeerWert()), WertArt::Leer);
    EXPECT_EQ(ArtVon(Wert(QString())), WertArt::Text);   // an empty text is no Null
    // A default Currency still reports its type as Currency.
    EXPECT_EQ(ArtVon(alsWert(Currency())), WertArt::Currency);
    EXPECT_EQ(ArtVon(Wert(short(3))), WertArt::Ganzzahl);
    // The German form with a thousands dot and a decimal comma counts as numeric.
    EXPECT_TRUE(IsNumeric(Wert(QStringLiteral("1.234,5"))));
    EXPECT_FALSE(IsNumeric(Wert(QStringLiteral("12a"))));
    EXPECT_FALSE(IsNumeric(Wert(QStringLiteral("inf"))));
    EXPECT_FALSE(IsNumeric(Wert(QStringLiteral("nan"))));
    EXPECT_FALSE(IsNumeric(Wert()));
    // A date is not numeric, although it converts to a day count.
    EXPECT_FALSE(IsNumeric(Wert(QDate(2024, 1, 1))));
}
