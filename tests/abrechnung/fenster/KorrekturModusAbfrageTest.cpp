// The notice of the correction mode shows whole, whatever font the program gives its windows.
#include "abrechnung/fenster/KorrekturModusAbfrage.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(KorrekturModusAbfrage, HinweisIstGanzZuSehen)
{
    // Three font sizes, from small to large, so the label's wrapped height is checked at each one.
    for (const double punkte : {8.0, 11.0, 14.0}) {
        SCOPED_TRACE(punkte);
        abrechnung::fenster::KorrekturModusAbfrage d;
        QFont f = d.font();
        f.setPointSizeF(punkte);
        d.setFont(f);
        d.show();
        // Processes the pending show and layout events, so the label's geometry reflects the new
        // font before it is measured.
        QApplication::processEvents();
        const auto* hinweis = d.findChild<QLabel*>(QStringLiteral("Hinweis"));
        ASSERT_TRUE(hinweis);
        EXPECT_TRUE(hinweis->text().endsWith(QStringLiteral("in ZQ-Buch erfolgen muß.")));
        // heightForWidth gives the height the wrapped text needs at the label's current width; a
        // smaller real height would cut off lines.
        EXPECT_GE(hinweis->height(), hinweis->heightForWidth(hinweis->width()));
        EXPECT_TRUE(d.rect().contains(hinweis->geometry()));
    }
}

} // namespace
