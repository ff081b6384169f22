// The calculator's expression box: the characters it takes, what Enter does to the text, and the
// amount it shows.
#include "plattform/ausdruck/RechnerEingabe.h"

#include <gtest/gtest.h>

namespace {

TEST(Rechner, NimmtNurZeichenDerRechnung)
{
    // The box takes digits, operators, parentheses, '=', both decimal marks, and '\r' and '\b'
    // (Enter and Backspace). Space, letters, '%', ':' and quotes are refused.
    for (const QChar c : QStringLiteral("()*+,-./0123456789=\r\b"))
        EXPECT_TRUE(ausdruck::RechnerZeichenErlaubt(c)) << QString(c).toStdString();
    for (const QChar c : QStringLiteral("a ZxÄ%:;'"))
        EXPECT_FALSE(ausdruck::RechnerZeichenErlaubt(c)) << QString(c).toStdString();
    // A typed comma becomes a point, so Auswerten, which rejects "12,5", gets the point form.
    EXPECT_EQ(ausdruck::RechnerZeichen(QLatin1Char(',')), QLatin1Char('.'));
}

TEST(Rechner, EnterUndWert)
{
    const struct {
        const char* vorher;
        ausdruck::RechnerEnter ergebnis;
        const char* nachher;
    } faelle[] = {
        {"1+2", ausdruck::RechnerEnter::Zeilenumbruch, "(1+2)\n"},
        {" 1+2 ", ausdruck::RechnerEnter::Zeilenumbruch, "(1+2)\n"},
        {"(1+2)", ausdruck::RechnerEnter::Zeilenumbruch, "(1+2)\n"},
        {"(1+2)\n", ausdruck::RechnerEnter::ZuDenKnoepfen, "(1+2)\n"},
        {"(1+2)\n*3", ausdruck::RechnerEnter::Zeilenumbruch, "((1+2)\n*3)\n"},
    };
    // Enter wraps the trimmed text in parentheses and adds "\n"; a text already ending in "\n" is
    // left alone and Enter passes to the buttons. "(1+2)" gains only the line break, while
    // "(1+2)\n*3" is wrapped whole.
    for (const auto& f : faelle) {
        QString t = QString::fromLatin1(f.vorher);
        EXPECT_EQ(ausdruck::RechnerEnterAnwenden(t), f.ergebnis) << f.vorher;
        EXPECT_EQ(t, QString::fromLatin1(f.nachher)) << f.vorher;
    }
    // The amount has two decimals, a comma as decimal mark and points between thousands, so
    // 1000000/3 = 333333.33… shows as "333.333,33". Any error, empty text or overflow gives
    // nullopt.
    EXPECT_EQ(ausdruck::RechnerWert(QStringLiteral("1.5*2")), QStringLiteral("3,00"));
    EXPECT_EQ(ausdruck::RechnerWert(QStringLiteral("(1+2)\n*3")), QStringLiteral("9,00"));
    EXPECT_EQ(ausdruck::RechnerWert(QStringLiteral("1000000/3")), QStringLiteral("333.333,33"));
    EXPECT_EQ(ausdruck::RechnerWert(QStringLiteral("2*")), std::nullopt);
    EXPECT_EQ(ausdruck::RechnerWert(QString()), std::nullopt);
    EXPECT_EQ(ausdruck::RechnerWert(QStringLiteral("1/0")), std::nullopt);
    EXPECT_EQ(ausdruck::RechnerWert(QStringLiteral("1e300*1e300")), std::nullopt);
}

} // namespace
