/*
 * Checks the mapping between a stored denomination index and its two-letter code, in both
 * directions. KonfessionKuerzel accepts a QVariant and KonfessionIndex a code.
 */
#include "konstanten/Konfession.h"
#include "plattform/basis/Wert.h"

#include <gtest/gtest.h>

using namespace konstanten;

TEST(Konfession, KuerzelEinesIndex)
{
    // Any integral type and a whole double map to the code of that index. The empty value from
    // LeerWert maps like 0 to "--". Indices outside 0–19, fractions, strings, bools and a null
    // QVariant give an empty string.
    struct Fall { QVariant index; const char* kuerzel; };
    const Fall faelle[] = {
        {16, "rk"},           {16.0, "rk"},       {QVariant::fromValue<short>(16), "rk"},
        {QVariant::fromValue<qint64>(1), "ev"}, {0, "--"}, {19, "ih"}, {5, "ak"},
        {20, ""},             {-1, ""},           {16.5, ""},
        {basis::alsWert(basis::Currency::ausGanzzahl(16)), "rk"}, {basis::LeerWert(), "--"},
        {QVariant(), ""},     {QStringLiteral("16"), ""}, {QStringLiteral("rk"), ""}, {true, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.index.toString().toStdString());
        EXPECT_EQ(KonfessionKuerzel(f.index), QString::fromLatin1(f.kuerzel));
    }
    EXPECT_EQ(KonfessionKuerzel(16), QStringLiteral("rk"));
    EXPECT_EQ(KonfessionKuerzel(0.0), QStringLiteral("--"));
}

TEST(Konfession, IndexEinesKuerzels)
{
    struct Fall { const char* kuerzel; int index; };
    // The match is exact and case-sensitive: an unknown code or one with spaces gives 0, and only
    // the empty string gives −1.
    const Fall faelle[] = {
        {"rk", 16}, {"ev", 1}, {"--", 0}, {"ih", 19}, {"", -1}, {"xx", 0}, {"Ev", 0}, {"EV", 0}, {" rk", 0}, {"rk ", 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(KonfessionIndex(QString::fromLatin1(f.kuerzel)), f.index) << f.kuerzel;
}

// Every code survives the way into the stored index and back; anything else comes back as "--".
TEST(Konfession, HinUndZurueck)
{
    // Position in this list is the stored index, "--" at 0 up to "ih" at 19.
    const QStringList codes{"--", "ev", "lt", "rf", "fr", "ak", "is", "fb", "ib", "iw",
                            "fg", "fm", "fs", "fa", "il", "jd", "rk", "na", "jh", "ih"};
    for (int i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(KonfessionIndex(codes[i]), i);
        EXPECT_EQ(KonfessionKuerzel(KonfessionIndex(codes[i])), codes[i]);
        EXPECT_EQ(KonfessionIndex(KonfessionKuerzel(i)), i);
    }
    for (const char* fremd : {"xx", "RK", "r", "evv"})
        EXPECT_EQ(KonfessionKuerzel(KonfessionIndex(QString::fromLatin1(fremd))), QStringLiteral("--")) << fremd;
    // An empty code becomes −1, which maps back to an empty string, not to "--".
    EXPECT_EQ(KonfessionKuerzel(KonfessionIndex(QString())), QString());
}
