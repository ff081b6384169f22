// The month-mask dialog: the row's mask in, the chosen months out as twelve "J"/"N", or nothing when
// cancelled; its keys.
#include "PersonalUntertabellenTesthilfe.h"

#include "plattform/dialoge/Dialoge.h"
#include "stammdaten/fenster/MonatsmaskeDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using stammdaten::fenster::ZeitraumEinstellen;

namespace {

// AlleEinOK and AlleAusOK press the all-on or all-off button and then OK; Enter and Esc are keys
// sent to a month switch.
enum class Aktion { OK, Abbruch, AlleEinOK, AlleAusOK, Enter, Esc };

// One case: the mask handed in, the action, and the expected result of DatenRueckwert.
struct Fall {
    const char* name;
    QString maske;
    Aktion aktion;
    QString erwartet;
};

TEST(ZeitraumEinstellenTest, MaskeHinUndZurueck)
{
    // Only 'J' or 'j' turns a month on, only the first twelve characters are read, missing ones
    // are off, and a cancel gives an empty string.
    const Fall faelle[] = {
        {"leer, gleich OK", QString(), Aktion::OK, QStringLiteral("NNNNNNNNNNNN")},
        {"kleines j zählt", QStringLiteral("jNjNNNNNNNNj"), Aktion::OK, QStringLiteral("JNJNNNNNNNNJ")},
        {"nur die ersten zwölf", QStringLiteral("NNNNNNNNNNNNJJJ"), Aktion::OK, QStringLiteral("NNNNNNNNNNNN")},
        {"kürzer: der Rest aus", QStringLiteral("JJ"), Aktion::OK, QStringLiteral("JJNNNNNNNNNN")},
        {"alle ein", QStringLiteral("NNNNNNNNNNNN"), Aktion::AlleEinOK, QStringLiteral("JJJJJJJJJJJJ")},
        {"alle aus", QStringLiteral("JJJJJJJJJJJJ"), Aktion::AlleAusOK, QStringLiteral("NNNNNNNNNNNN")},
        {"Abbruch gibt nichts", QStringLiteral("JJJ"), Aktion::Abbruch, QString()},
        {"Enter ist OK", QStringLiteral("NJ"), Aktion::Enter, QStringLiteral("NJNNNNNNNNNN")},
        {"Esc ist Abbruch", QStringLiteral("NJ"), Aktion::Esc, QString()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ZeitraumEinstellen d;
        // The first argument is the start date shown in the hint, the second the end date, left
        // empty here.
        d.DatenUebernahme(QStringLiteral("01.01.2024"), QString(), f.maske);
        d.show();
        // The keys are sent to the December switch, and from there they must reach the dialog.
        d.monat(12)->setFocus();
        // A switch changed before Abbruch or Esc must not reach the result.
        d.monat(5)->setChecked(true);
        d.monat(5)->setChecked(false);
        switch (f.aktion) {
        case Aktion::OK: d.okKnopf()->click(); break;
        case Aktion::Abbruch:
            // A switch turned on just before the cancel must be dropped as well.
            d.monat(7)->setChecked(true);
            d.abbruchKnopf()->click();
            break;
        case Aktion::AlleEinOK:
            d.alleEinKnopf()->click();
            // All-on only sets the switches; it does not close the dialog.
            EXPECT_TRUE(d.isVisible());
            d.okKnopf()->click();
            break;
        case Aktion::AlleAusOK:
            d.alleAusKnopf()->click();
            d.okKnopf()->click();
            break;
        case Aktion::Enter: untertest::taste(d.monat(12), Qt::Key_Return); break;
        case Aktion::Esc: untertest::taste(d.monat(12), Qt::Key_Escape); break;
        }
        // Every action closes the dialog.
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.DatenRueckwert(), f.erwartet);
    }
}

TEST(ZeitraumEinstellenTest, HinweisZeigtDenZeitraumWieUebergeben)
{
    ZeitraumEinstellen d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Zeitraum einstellen"));
    EXPECT_EQ(d.hilfekontext(), 850);
    d.DatenUebernahme(QStringLiteral("01.07.2024"), QString(), QString());
    // The empty end date leaves "Bis:" blank, and the text is split over lines with "\n".
    EXPECT_EQ(d.hinweis()->text(), QStringLiteral("Der Festbezug/Festabzug wird in diesem Zeitbereich\n\nVon: 01.07.2024\nBis: \n\n"
                                                  "für die unten gewählten Monate bei einer neuen Abrechnung automatisch eingefügt."));
    EXPECT_EQ(d.monat(3)->text(), QStringLiteral("März"));
    EXPECT_EQ(d.alleEinKnopf()->text(), QStringLiteral("Alle Monate &einschalten"));
}

} // namespace
