/*
 * Checks ausdruck::Auswerten, which turns a text into a result holding wert, fehler and position,
 * read through ok(), fehlerNr() and fehlerText(). The text may hold numbers, + - * /, parentheses,
 * unary signs, blanks and line breaks, and an optional closing "=". Two tables pin exact values
 * and, for bad input, the error kind and the index it points at. Further checks cover overflow and
 * the nesting limit MaxTiefe. Erzeuger writes random well-formed expressions and computes their
 * values in the same left-to-right order. A last test feeds random and damaged texts and requires
 * either a finite value with position -1 or an error with a position inside the text.
 */
#include "plattform/ausdruck/Ausdruck.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>

using ausdruck::Auswerten;
using ausdruck::Fehler;

TEST(Ausdruck, Werte)
{
    struct Fall { const char* text; double wert; };
    // Values are compared with exact double equality. Each expected value is therefore either
    // exact in binary (3000/160 is 18.75, times 1.25 is 23.4375) or written as the same C++
    // expression in the same order, as 1500.0 / 160 * 1.25, so both round alike. Rows such as
    // "3000--5" (3000 minus -5, giving 3005) and "+-+3" (-3) show that signs may follow an
    // operator and may stack.
    const Fall faelle[] = {
        {"3000/160*1.25", 23.4375},
        {"1500/160*1.25", 1500.0 / 160 * 1.25},
        {"12.5", 12.5},
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"(1+2)\r\n*3", 9},
        {"(1.5*2)\r\n", 3},
        {"10-4-3", 3},               // left to right
        {"100/10/5", 2},
        {"3000--5", 3005},
        {"2*-3", -6},
        {"-2*3", -6},
        {"--2", 2},
        {"+-+3", -3},
        {"-(1+2)", -3},
        {" \t 7 \n", 7},
        {".5+5.", 5.5},
        {"((((1))))", 1},
        {"1+2=", 3},
        {"1+2 = \r\n", 3},
        {"0*-1", 0},
    };
    for (const auto& f : faelle) {
        // The case texts are plain ASCII, so reading them as Latin-1 keeps each character as
        // written.
        const auto e = Auswerten(QString::fromLatin1(f.text));
        EXPECT_TRUE(e.ok()) << f.text << ": " << e.fehlerText().toStdString();
        // No tolerance: the parser must land on the very same double.
        EXPECT_EQ(e.wert, f.wert) << f.text;
        EXPECT_EQ(e.fehlerNr(), 0) << f.text;
    }
    // In IEEE arithmetic 0 times -1 is -0.0, and -0.0 == 0 holds, so the EXPECT_EQ above passes
    // either way. Only the sign bit shows that Auswerten hands back a positive zero.
    EXPECT_FALSE(std::signbit(Auswerten(u"0*-1").wert));
}

// position is a zero-based index into the text. It points at the offending character (the '2' of
// "1 2", the second '.' of "1.2.3", the ',' of "12,5", the 'e' of "1e5") or at the '/' of a
// division by zero. For a missing parenthesis it points at the '(' left open. When input ends too
// early ("2*" gives 2) or holds only blanks (" \r\n " gives 4), it is the text length.
TEST(Ausdruck, Fehler)
{
    struct Fall { const char* text; Fehler fehler; qsizetype position; };
    const Fall faelle[] = {
        {"", Fehler::Leer, 0},
        {" \r\n ", Fehler::Leer, 4},
        {"2*", Fehler::Unvollstaendig, 2},
        {"3000/", Fehler::Unvollstaendig, 5},
        {"-", Fehler::Unvollstaendig, 1},
        {"1/0", Fehler::DivisionDurchNull, 1},
        {"1/(2-2)", Fehler::DivisionDurchNull, 1},
        {"abc", Fehler::UnerwartetesZeichen, 0},
        {"1+x", Fehler::UnerwartetesZeichen, 2},
        {"{Monatslohn}/160", Fehler::UnerwartetesZeichen, 0},
        {"12,5", Fehler::UnerwartetesZeichen, 2},
        {"1 2", Fehler::UnerwartetesZeichen, 2},
        {"1.2.3", Fehler::UnerwartetesZeichen, 3},
        {".", Fehler::UnerwartetesZeichen, 0},
        {"(1+2", Fehler::KlammerFehlt, 0},
        {"1+2)", Fehler::UnerwartetesZeichen, 3},
        {"()", Fehler::UnerwartetesZeichen, 1},
        {"1==2", Fehler::UnerwartetesZeichen, 2},
        {"=", Fehler::UnerwartetesZeichen, 0},
        {"1e5", Fehler::UnerwartetesZeichen, 1},
        {"1e308*10", Fehler::UnerwartetesZeichen, 1},
        {"2*(3", Fehler::KlammerFehlt, 2},
    };
    for (const auto& f : faelle) {
        const auto e = Auswerten(QString::fromLatin1(f.text));
        EXPECT_EQ(e.fehler, f.fehler) << f.text;
        EXPECT_EQ(e.position, f.position) << f.text;
        EXPECT_NE(e.fehlerNr(), 0) << f.text;
        EXPECT_FALSE(e.fehlerText().isEmpty()) << f.text;
    }
    // Overflow: of a number and of a result.
    const QString gross = QString(400, QLatin1Char('9'));
    EXPECT_EQ(Auswerten(gross).fehler, Fehler::Ueberlauf);
    EXPECT_EQ(Auswerten(QString(5000, QLatin1Char('9'))).fehler, Fehler::Ueberlauf);
    // fast is 1e300 and still a double; only the product 1e600 overflows, so this error comes from
    // the result.
    const QString fast = QStringLiteral("1") + QString(300, QLatin1Char('0'));
    EXPECT_EQ(Auswerten(fast + QStringLiteral("*") + fast).fehler, Fehler::Ueberlauf);
    // About 1e-3001 lies below the smallest double yet is accepted: a number too small does not
    // count as overflow.
    EXPECT_TRUE(Auswerten(QStringLiteral("0.") + QString(3000, QLatin1Char('0')) + QStringLiteral("1")).ok());
    // Nesting: within the limit a value, beyond it an error; long runs of signs cost no stack.
    const int t = ausdruck::MaxTiefe;
    // Exactly MaxTiefe pairs of parentheses around 1 still evaluate; one pair more gives ZuTief.
    EXPECT_TRUE(Auswerten(QString(t, QLatin1Char('(')) + QStringLiteral("1") + QString(t, QLatin1Char(')'))).ok());
    EXPECT_EQ(Auswerten(QString(t + 1, QLatin1Char('(')) + QStringLiteral("1") + QString(t + 1, QLatin1Char(')'))).fehler, Fehler::ZuTief);
    // A million open parentheses stop with ZuTief, not KlammerFehlt, so depth is checked as it
    // grows, before the end of the text is reached.
    EXPECT_EQ(Auswerten(QString(1000000, QLatin1Char('('))).fehler, Fehler::ZuTief);
    // At a million, unary signs also end in ZuTief; 999 of them, an odd count, still evaluate to
    // -1.
    EXPECT_EQ(Auswerten(QString(1000000, QLatin1Char('-')) + QStringLiteral("1")).fehler, Fehler::ZuTief);
    EXPECT_EQ(Auswerten(QString(999, QLatin1Char('-')) + QStringLiteral("1")).wert, -1);
}

namespace {
// A random well-formed expression and the value it must have, computed in the same order.
struct Erzeuger {
    // A fixed seed makes every run produce the same expressions, so a failing text can be
    // reproduced.
    std::mt19937_64 rng;
    // Set whenever a divisor comes out as 0.0. It is never cleared here, so the caller resets it
    // before each expression.
    bool nullDivision = false;

    // Half the picks are empty; the rest are only blanks the parser accepts (space, CRLF, tab).
    std::string blank()
    {
        static const char* const b[] = {"", "", "", " ", "\r\n", "\t"};
        return b[rng() % 6];
    }
    // art runs from 0 to 9. Below depth 6, values 0 to 2 nest a parenthesised sub-expression, and
    // 3 puts a unary minus before another operand. The rest write a number with up to five integer
    // digits and exactly two decimals, e.g. ganz 42 and bruch 7 give "42.07". The value is read
    // back from that very text with std::stod rather than built as ganz + bruch / 100, so it is
    // the double nearest the decimal written.
    double operand(int tiefe, std::string& s)
    {
        const int art = static_cast<int>(rng() % 10);
        if (tiefe < 6 && art < 3) {
            std::string innen;
            const double w = ausdruck(tiefe + 1, innen);
            s += "(" + blank() + innen + blank() + ")";
            return w;
        }
        if (art == 3) {
            std::string innen;
            const double w = operand(tiefe + 1, innen);
            // The inner operand may itself start with '-', giving runs such as "--" that parse as
            // nested signs.
            s += "-" + blank() + innen;
            return -w;
        }
        const int ganz = static_cast<int>(rng() % 100000);
        const int bruch = static_cast<int>(rng() % 100);
        const std::string z = std::to_string(ganz) + "." + (bruch < 10 ? "0" : "") + std::to_string(bruch);
        s += z;
        return std::stod(z);
    }
    // Folds each * or / into w in written order, left to right, matching the parser's reading of
    // "100/10/5" as 2.
    double produkt(int tiefe, std::string& s)
    {
        double w = operand(tiefe, s);
        const int n = static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) {
            const bool mal = rng() % 2 == 0;
            s += blank() + (mal ? "*" : "/") + blank();
            const double r = operand(tiefe, s);
            // The quotient is still computed (inf or NaN); the flag makes the test expect an error
            // instead of comparing.
            if (!mal && r == 0.0) nullDivision = true;
            w = mal ? w * r : w / r;
        }
        return w;
    }
    // The same left-to-right fold for + and -, taken over whole products, so * and / bind tighter.
    double ausdruck(int tiefe, std::string& s)
    {
        double w = produkt(tiefe, s);
        const int n = static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) {
            const bool plus = rng() % 2 == 0;
            s += blank() + (plus ? "+" : "-") + blank();
            const double r = produkt(tiefe, s);
            w = plus ? w + r : w - r;
        }
        return w;
    }
};
} // namespace

// Runs 20,000 expressions from one seed. A division by zero anywhere must give an error;
// otherwise, if the computed value is finite, the parser must return exactly that value.
// Non-finite expected values are not checked. ASSERT stops at the first mismatch instead of
// repeating it.
TEST(Ausdruck, ZufaelligeWohlgeformteAusdrueckeStimmen)
{
    Erzeuger g{std::mt19937_64(20240325), false};
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        g.nullDivision = false;
        const double soll = g.ausdruck(0, s);
        const auto e = Auswerten(QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())));
        if (g.nullDivision) {
            EXPECT_FALSE(e.ok()) << s;
        } else if (std::isfinite(soll)) {
            ASSERT_TRUE(e.ok()) << s << ": " << e.fehlerText().toStdString();
            // Maps -0.0 to 0.0 so the expected value has the positive zero Auswerten gives; the
            // comparison itself treats both zeros as equal.
            ASSERT_EQ(e.wert, soll == 0.0 ? 0.0 : soll) << s;
        }
    }
}

TEST(Ausdruck, ZufaelligeUndBeschaedigteEingabenEndenImmer)
{
    // 100,000 inputs: character soup from the characters that matter, and well-formed expressions
    // with characters deleted, doubled or replaced. Every one must give a value or an error with
    // a position inside the text.
    std::mt19937_64 rng(7);
    // Dots and spaces appear twice, so they come up more often. ',', 'x', 'e', '{' and '}' are
    // rejected by the parser, and '=' is accepted only at the end.
    const std::string alphabet = "0123456789..+-*/()  \r\n=,xe{}";
    Erzeuger g{std::mt19937_64(11), false};
    int werte = 0, fehler = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string s;
        // Even rounds take up to 39 random characters; odd rounds take a generated expression with
        // one to three edits at random places.
        if (i % 2 == 0) {
            const std::size_t n = rng() % 40;
            for (std::size_t k = 0; k < n; ++k) s += alphabet[rng() % alphabet.size()];
        } else {
            g.ausdruck(0, s);
            const int eingriffe = 1 + static_cast<int>(rng() % 3);
            // The empty check keeps rng() % s.size() from dividing by zero if deletions use up the
            // text.
            for (int k = 0; k < eingriffe && !s.empty(); ++k) {
                const std::size_t p = rng() % s.size();
                switch (rng() % 3) {
                case 0: s.erase(p, 1); break;
                case 1: s.insert(p, 1, s[p]); break;
                default: s[p] = alphabet[rng() % alphabet.size()]; break;
                }
            }
        }
        const QString text = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
        const auto e = Auswerten(text);
        if (e.ok()) {
            ++werte;
            ASSERT_TRUE(std::isfinite(e.wert)) << s;
            // A value always comes with position -1 and a finite number.
            ASSERT_EQ(e.position, -1) << s;
        } else {
            ++fehler;
            ASSERT_GE(e.position, 0) << s;
            // An error may point one past the last character, as "2*" points at 2.
            ASSERT_LE(e.position, text.size()) << s;
        }
    }
    // Both outcomes occur, so the inputs did test both paths.
    EXPECT_GT(werte, 1000);
    EXPECT_GT(fehler, 1000);
}
