// The dispatcher: the rule set by year and month, and the message for a year without rules.
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/LohnsteuerJahre.h"
#include "testhilfe/TestUmgebung.h"

#include <gtest/gtest.h>

using basis::Currency;
using lohnsteuer::LohnsteuerDaten;

namespace {

// A monthly wage high enough for tax, surcharge and church tax, with a child.
LohnsteuerDaten fall(int jahr, int monat)
{
    // The record starts zero-initialized, so every field not set here is zero.
    LohnsteuerDaten d{};
    d.Jahr = static_cast<lohnsteuer::Integer>(jahr);
    d.Abrechnungsmonat = static_cast<lohnsteuer::Integer>(monat);
    d.LZZ = 2;
    d.RE4 = Currency::ausGanzzahl(850000); // cent
    d.STKL = 1;
    d.ZKF = Currency::ausGanzzahl(1);
    d.R = 1;
    d.KVZ = 1.3;
    return d;
}

// The defaulted == compares all three amounts, so a difference in tax, surcharge or church tax
// alone makes two results unequal.
struct Ergebnis {
    Currency lst, solz, bk;
    bool operator==(const Ergebnis&) const = default;
};

// Goes through the dispatcher, which picks the rule set from the record's year and month.
Ergebnis ueberDispatcher(int jahr, int monat)
{
    LohnsteuerDaten d = fall(jahr, monat);
    lohnsteuer::LohnsteuerBerechnen(d);
    return {d.LSTLZZ, d.SOLZLZZ, d.BK};
}

// Builds the same record as ueberDispatcher, so the only difference between the two results is
// which procedure ran.
Ergebnis direkt(void (*prozedur)(LohnsteuerDaten&), int jahr, int monat)
{
    LohnsteuerDaten d = fall(jahr, monat);
    prozedur(d);
    return {d.LSTLZZ, d.SOLZLZZ, d.BK};
}

// Compared as whole text, line breaks as "\r" included, so any change in wording or line breaks
// fails the test.
const QString meldungJahrOhneTabellen = QStringLiteral(
    "Im Programm sind die Lohnsteuertabellen nur\r"
    "für die Jahre 1996 bis 2024 hinterlegt!\r"
    "\r"
    "Für die Jahre 2025 und höher werden bei Verfügbarkeit\r"
    "bzw. Bekanntgabe durch den Gesetzgeber durch uns\r"
    "Anpassungen vorgenommen, die in einem Update\r"
    "verfügbar sein werden.");

} // namespace

TEST(LohnsteuerBerechnen, WaehltDasRegelwerkNachJahrUndMonat)
{
    struct Fall {
        int jahr, monat;
        void (*prozedur)(LohnsteuerDaten&);
        void (*andere)(LohnsteuerDaten&); // the rule set of the neighbouring months
    };
    // Each case names the procedure the dispatcher must pick and the one from the next period. For
    // example, 2024/11 and 2024/0 both expect the general 2024 rules and only 2024/12 the December
    // ones, while 2022/12 expects the 2022 rules with the 2021 rules as the other.
    const Fall faelle[] = {
        {2024, 11, lohnsteuer::Lohnsteuer2024Berechnen, lohnsteuer::Lohnsteuer2024DezemberBerechnen},
        {2024, 12, lohnsteuer::Lohnsteuer2024DezemberBerechnen, lohnsteuer::Lohnsteuer2024Berechnen},
        {2024, 0, lohnsteuer::Lohnsteuer2024Berechnen, lohnsteuer::Lohnsteuer2024DezemberBerechnen},
        {2023, 6, lohnsteuer::Lohnsteuer2023Berechnen, lohnsteuer::Lohnsteuer2023JuliBerechnen},
        {2023, 7, lohnsteuer::Lohnsteuer2023JuliBerechnen, lohnsteuer::Lohnsteuer2023Berechnen},
        {2023, 0, lohnsteuer::Lohnsteuer2023Berechnen, lohnsteuer::Lohnsteuer2023JuliBerechnen},
        {2015, 12, lohnsteuer::Lohnsteuer2015DezBerechnen, lohnsteuer::Lohnsteuer2015Berechnen},
        {2015, 11, lohnsteuer::Lohnsteuer2015Berechnen, lohnsteuer::Lohnsteuer2015DezBerechnen},
        {2022, 12, lohnsteuer::Lohnsteuer2022Berechnen, lohnsteuer::Lohnsteuer2021Berechnen},
    };
    for (const auto& f : faelle) {
        const Ergebnis e = ueberDispatcher(f.jahr, f.monat);
        EXPECT_EQ(e, direkt(f.prozedur, f.jahr, f.monat)) << f.jahr << "/" << f.monat;
        // Where both rule sets are built, they give different taxes for this wage.
        if (lohnsteuer::LohnsteuerJahrGebaut(f.jahr, 11) && lohnsteuer::LohnsteuerJahrGebaut(f.jahr, 12)) {
            EXPECT_NE(e, direkt(f.andere, f.jahr, f.monat)) << f.jahr << "/" << f.monat;
        }
        // The tax must be positive, so the equality check above cannot pass just because both
        // procedures returned zero.
        EXPECT_GT(e.lst, Currency()) << f.jahr << "/" << f.monat;
    }
}

class LohnsteuerBerechnenMeldung : public testhilfe::TestMitDialogen {};

TEST_F(LohnsteuerBerechnenMeldung, JahrAusserhalbDerTabellenZeigtDieMeldungUndRechnetNichts)
{
    // 1995 and 2025 lie just outside the years named in the message, and 0 stands for a record
    // with no year.
    for (int jahr : {1995, 2025, 0}) {
        dialoge_.leeren();
        // The answer is queued before the call, so the message has something to take.
        dialoge_.antworte(dialoge::vbOK);
        LohnsteuerDaten d = fall(jahr, 5);
        const LohnsteuerDaten vorher = d;
        lohnsteuer::LohnsteuerBerechnen(d);
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u) << jahr;
        EXPECT_EQ(dialoge_.gezeigt()[0].text, meldungJahrOhneTabellen);
        EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbNurOK);
        EXPECT_TRUE(dialoge_.gezeigt()[0].titel.isEmpty()); // the program's title
        // Comparing bytes proves that nothing was written, output fields included.
        EXPECT_EQ(0, std::memcmp(&d, &vorher, sizeof d)) << "record changed for " << jahr;
    }
}

TEST_F(LohnsteuerBerechnenMeldung, EineTabelleVielerBetraegeZeigtDieMeldungNurEinmal)
{
    dialoge_.antworte(dialoge::vbOK);
    {
        // While this object lives, the 50 calls for a year without rules share one message, and
        // gezeigt() reports that it came up.
        lohnsteuer::MeldungNurEinmal einmal;
        for (int i = 0; i < 50; ++i) {
            LohnsteuerDaten d = fall(2025, 1);
            lohnsteuer::LohnsteuerBerechnen(d);
            EXPECT_EQ(d.LSTLZZ, Currency());
        }
        EXPECT_TRUE(einmal.gezeigt());
    }
    // After the scope ends, the count is still one, so the 50 calls led to a single dialog.
    EXPECT_EQ(dialoge_.gezeigt().size(), 1u);

    // Outside the scope every computation shows it again.
    dialoge_.antworte(dialoge::vbOK);
    LohnsteuerDaten d = fall(2025, 1);
    lohnsteuer::LohnsteuerBerechnen(d);
    EXPECT_EQ(dialoge_.gezeigt().size(), 2u);
}
