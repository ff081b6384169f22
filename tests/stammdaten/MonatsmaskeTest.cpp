// The month mask of the fixed items: read into twelve switches and written back as "J"/"N".
#include "stammdaten/Monatsmaske.h"

#include <gtest/gtest.h>

using namespace stammdaten;

namespace {

// Each case goes through MonatsmaskeLesen and back through MonatsmaskeText. The result always has
// twelve months: shorter input is padded with N and longer input is cut after twelve. Only 'J' or
// 'j' switches a month on. For example, "X J?" switches on only the third month and gives
// "NNJNNNNNNNNN".
TEST(Monatsmaske, HinUndZurueck)
{
    struct Fall {
        const char* name;
        QString hinein;
        QString heraus;
    };
    const Fall faelle[] = {
        {"leer", QString(), QStringLiteral("NNNNNNNNNNNN")},
        {"klein j zaehlt", QStringLiteral("jNNNNNNNNNNj"), QStringLiteral("JNNNNNNNNNNJ")},
        {"zu lang", QStringLiteral("NNNNNNNNNNNNJJJ"), QStringLiteral("NNNNNNNNNNNN")},
        {"zu kurz", QStringLiteral("JNJ"), QStringLiteral("JNJNNNNNNNNN")},
        {"andere Zeichen", QStringLiteral("X J?"), QStringLiteral("NNJNNNNNNNNN")},
        {"alle", QStringLiteral("JJJJJJJJJJJJ"), QStringLiteral("JJJJJJJJJJJJ")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(MonatsmaskeText(MonatsmaskeLesen(f.hinein)), f.heraus);
    }
    // The brace initialisation makes every switch false, so fill is what sets all twelve.
    std::array<bool, 12> alle{};
    alle.fill(true);
    EXPECT_EQ(MonatsmaskeText(alle), QStringLiteral("JJJJJJJJJJJJ"));
}

// ZeitraumVorgabe turns an empty or all-blank mask into twelve N and passes a real mask through as
// it is.
TEST(Monatsmaske, VorgabeUndHinweis)
{
    EXPECT_EQ(ZeitraumVorgabe(QString()), QStringLiteral("NNNNNNNNNNNN"));
    EXPECT_EQ(ZeitraumVorgabe(QStringLiteral("    ")), QStringLiteral("NNNNNNNNNNNN"));
    EXPECT_EQ(ZeitraumVorgabe(QStringLiteral("JNNNNNNNNNNN")), QStringLiteral("JNNNNNNNNNNN"));
    // An empty end date leaves "Bis: " with nothing after it. The lines are separated by bare
    // carriage returns.
    EXPECT_EQ(MonatsmaskeHinweis(QStringLiteral("01.01.2024"), QString()),
              QStringLiteral("Der Festbezug/Festabzug wird in diesem Zeitbereich\r\rVon: 01.01.2024\rBis: \r\r"
                             "für die unten gewählten Monate bei einer neuen Abrechnung automatisch eingefügt."));
    // Month 3 names März, so the argument counts from 1 for January.
    EXPECT_EQ(MonatsmaskeMonat(3), QStringLiteral("März"));
}

} // namespace
