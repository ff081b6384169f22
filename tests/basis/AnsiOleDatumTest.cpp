/*
 * Checks the ANSI code page conversion and the OLE date conversion. The ANSI test round-trips
 * every byte value through AnsiDekodieren and AnsiKodieren and checks AnsiZeichen and AnsiCode
 * against the same table. The date test converts day counts, whose zero is 30 December 1899, in
 * both directions from a table of cases, then probes rounding at midnight and the valid range.
 */
#include "plattform/basis/Ansi.h"
#include "plattform/basis/OleDatum.h"

#include <gtest/gtest.h>
#include <limits>

using namespace basis;

TEST(Ansi, AlleBytesUeberlebenDenRundweg)
{
    QByteArray alle;
    // Builds the bytes 0..255 in order, so position b of the decoded text must be the character of
    // byte b, which the loop below checks one by one.
    for (int b = 0; b < 256; ++b) alle.append(static_cast<char>(b));
    const QString text = AnsiDekodieren(alle);
    // One character per byte: a decoder that dropped or merged a byte would change the size.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(AnsiKodieren(text), alle);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(AnsiZeichen(b), text[b]);
        EXPECT_EQ(AnsiCode(text[b]), b);
    }
}

TEST(Ansi, SonderzeichenDerCodeseite)
{
    const QString s = QStringLiteral("€ 1.234 für Müßiggänger – „ok“ ‰");
    const QByteArray b = AnsiKodieren(s);
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x80);
    // Every character of s is in the code page, so the encoding has exactly one byte per
    // character.
    EXPECT_EQ(b.size(), s.size());
    EXPECT_EQ(AnsiDekodieren(b), s);
    EXPECT_EQ(AnsiCode(QChar(0x20AC)), 0x80);
    EXPECT_EQ(AnsiCode(QChar(0x2014)), 0x97);
    EXPECT_EQ(AnsiCode(QChar(0x0100)), '?');  // not in the code page
    // The surrogate pair for U+1F600 counts as one character and becomes a single '?', so five
    // characters give five bytes.
    EXPECT_EQ(AnsiKodieren(QStringLiteral("a\u0100b\U0001F600c")), QByteArray("a?b?c"));
    // Codes above 255 have no character, and the result is a null QChar.
    EXPECT_TRUE(AnsiZeichen(256).isNull());
}

TEST(OleDatum, TageSeitDem30Dezember1899)
{
    struct Fall { double ole; QDateTime dt; };
    const Fall faelle[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {1.0, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
        {2.0, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {45376.5, QDateTime(QDate(2024, 3, 25), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {-0.5, QDateTime(QDate(1899, 12, 30), QTime(12, 0))},
        {36526.75, QDateTime(QDate(2000, 1, 1), QTime(18, 0))},
        {-657434.0, QDateTime(QDate(100, 1, 1), QTime(0, 0))},
        {2958465.0, QDateTime(QDate(9999, 12, 31), QTime(0, 0))},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(DatumZeitAusOle(f.ole), f.dt) << f.ole;
        // A negative day count keeps its date part truncated toward zero and its time as the plain
        // fraction: -1.25 is 29 December at 06:00, -0.5 is 30 December at 12:00. That noon
        // converts back to 0.5, so -0.5 is the one case that does not round-trip.
        EXPECT_DOUBLE_EQ(OleAusDatumZeit(f.dt), f.ole == -0.5 ? 0.5 : f.ole) << f.ole;
    }
    // The date part ignores the fraction, so .999 is still 25 March.
    EXPECT_EQ(DatumAusOle(45376.999), QDate(2024, 3, 25));
    // A time that rounds up to midnight belongs to the next day.
    EXPECT_EQ(DatumZeitAusOle(45376.9999999999), QDateTime(QDate(2024, 3, 26), QTime(0, 0)));
    // 14.5/24 of a day is 14 h 30 min.
    EXPECT_EQ(ZeitAusOle(14.5 / 24), QTime(14, 30));
    // One day before the table's lower limit of 1 January 100, and one day after its upper limit
    // of 31 December 9999, both give an invalid date, and so does NaN.
    EXPECT_FALSE(DatumAusOle(-657435.0).isValid());
    EXPECT_FALSE(DatumAusOle(2958466.0).isValid());
    EXPECT_FALSE(DatumAusOle(std::numeric_limits<double>::quiet_NaN()).isValid());
}
