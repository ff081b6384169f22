// The key language: every form of token, the German and English names with and without a count,
// and literal text.
#include "frame/Tastensprache.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using frame::Tastendruck;

// Renders each keystroke as its key code, then the character in quotes if set, /u and the modifier
// mask if nonzero, and x and the count if not 1, joined by blanks.
QString text(const std::vector<Tastendruck>& folge)
{
    QStringList teile;
    for (const Tastendruck& t : folge) {
        QString s = QString::number(t.taste);
        if (!t.zeichen.isNull())
            s += QLatin1Char('\'') + t.zeichen + QLatin1Char('\'');
        if (t.umschaltung)
            s += QStringLiteral("/u%1").arg(t.umschaltung);
        if (t.anzahl != 1)
            s += QStringLiteral("x%1").arg(t.anzahl);
        teile << s;
    }
    return teile.join(QLatin1Char(' '));
}

TEST(Tastensprache, SendeTasten)
{
    const struct {
        const char* eingabe;
        const char* folge;
    } faelle[] = {
        {"", ""},
        {"^+{F5}", "116/u3"},
        {"{LEFT 3}", "37x3"},
        {"%{DOWN}", "40/u4"},
        {"+(abc)", "65'a'/u1 66'b'/u1 67'c'/u1"},
        {"{65}", "65'A'/u1"},
        {"{enter}", "13"},
        {"{ ENTER }", "13"},
        {"{UMSCHALT}", "16"},
        {"{STRG}a", "17 65'a'"},
        {"{PRTSC}", "44"},
        {"{PRTSC 1}", "42"},
        {"{SCROLLLOCK}", "145"},
        {"{SCOLLLOCK 2}", "145x2"},
        {"{SCROLLLOCK 2}", ""},
        {"{~ 2}", "13x2"},
        {"~", "13"},
        {"{~}", ""},
        {"+{DOWN 0}a", "65'a'"},
        {"{}}", "48'}'/u6"},
        {"{}", ""},
        {"{+}", "187'+'"},
        {"^a", "65'a'/u2"},
        {"{BACK}{BS 2}", "8 8x2"},
        {"{BACK 2}", ""},
        {"{F16}", "127"},
        {"{65 2}", "65'A'/u1x2"},
        {"{unbekannt}", ""},
        {"( a b )x", "65'a' 32' ' 66'b' 88'x'"},
        {"a{LEFT", "65'a'"},
    };
    // An empty expected text means an empty sequence: unknown names, a name given a count it does
    // not take, and an empty pair of braces all yield nothing, while an unclosed brace drops the
    // rest after the keys before it.
    for (const auto& f : faelle)
        EXPECT_EQ(text(frame::SendeTastenFolge(QString::fromUtf8(f.eingabe))), QString::fromUtf8(f.folge)) << f.eingabe;
}

TEST(Tastensprache, TextSendenTipptJedesZeichenWieEsSteht)
{
    // Unlike SendeTastenFolge, the plus sign here is typed as a character and adds no modifier.
    EXPECT_EQ(text(frame::TextSendenFolge(QStringLiteral("a+b"))), QStringLiteral("65'a' 187'+' 66'b'"));
    EXPECT_EQ(text(frame::TextSendenFolge(QStringLiteral("A"))), QStringLiteral("65'A'/u1"));
    EXPECT_EQ(text(frame::TextSendenFolge(QStringLiteral("1.234,50"))), QStringLiteral("49'1' 190'.' 50'2' 51'3' 52'4' 188',' 53'5' 48'0'"));
    // The shift of one character does not carry over to the next.
    EXPECT_EQ(text(frame::TextSendenFolge(QStringLiteral("Äb"))), QStringLiteral("222'Ä'/u1 66'b'"));
    // The extra modifier argument is added to the keystroke's own mask.
    EXPECT_EQ(text(frame::TextSendenFolge(QStringLiteral("x"), frame::UmschaltStrg)), QStringLiteral("88'x'/u2"));
}

TEST(Tastensprache, TasteFuerCode)
{
    int u = 0;
    // A code outside the mapped range gives key 0.
    EXPECT_EQ(frame::TasteFuerCode(300, u), 0);
    EXPECT_EQ(frame::TasteFuerCode('z', u), 'Z');
    EXPECT_EQ(u, 0);
    // The modifier a character needs is returned through u.
    EXPECT_EQ(frame::TasteFuerCode('(', u), '8');
    EXPECT_EQ(u, frame::UmschaltShift);
    // u is read as well as written: the bits already set stay, and the character's own modifiers
    // are added to them.
    u = frame::UmschaltStrg;
    EXPECT_EQ(frame::TasteFuerZeichen(QStringLiteral("@"), u), 'Q');
    EXPECT_EQ(u, frame::UmschaltStrg | frame::UmschaltAlt);
}

} // namespace
