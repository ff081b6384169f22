// The ELSTER address: the three lines split into their parts and the parts joined back.
#include "stammdaten/ElsterAdresse.h"

#include <gtest/gtest.h>

using namespace stammdaten;

namespace {

TEST(ElsterAdresse, ZeilenTeilen)
{
    struct Fall {
        int zeile;
        const char* text;
        std::vector<std::pair<int, const char*>> teile;   // the parts written; all others stay empty
    };
    const Fall faelle[] = {
        {0, "Müller, Hans", {{Name, "Müller"}, {Vorname, "Hans"}}},
        {0, "Müller, Hans von", {{Name, "Müller"}, {Vorname, "Hans"}, {Namensvorsatz, "von"}}},
        {0, "Müller", {}},
        {0, "Müller, Hans Peter", {{Name, "Müller"}, {Vorname, "Hans"}, {Namensvorsatz, "Peter"}}},
        {1, "Hauptstr. 12a", {{Strasse, "Hauptstr."}, {HausNr, "12"}, {NrZusatz, "a"}}},
        {1, "Hauptstr. 12 a", {{Strasse, "Hauptstr."}, {HausNr, "12"}, {NrZusatz, "a"}}},
        {1, "Hauptstr.12", {{Strasse, "Hauptstr."}, {HausNr, "12"}}},
        {1, "Am Markt", {{Strasse, "Am Markt"}}},
        {2, "50667 Köln", {{PLZ, "50667"}, {Ort, "Köln"}}},
        {2, "A-1010 Wien", {{Laenderkuerzel, "A"}, {PLZ, "1010"}, {Ort, "Wien"}}},
        {2, "NL-1234{AB Amsterdam", {{Laenderkuerzel, "NL"}, {PLZ, "1234 AB"}, {Ort, "Amsterdam"}}},
        {2, "Köln", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        ElsterFelder felder;
        felder[f.zeile] = QString::fromUtf8(f.text);
        AdresseTeilen(felder, f.zeile);
        ElsterFelder erwartet;
        erwartet[f.zeile] = QString::fromUtf8(f.text);
        for (const auto& [i, t] : f.teile)
            erwartet[static_cast<std::size_t>(i)] = QString::fromUtf8(t);
        EXPECT_EQ(felder, erwartet);
    }
}

TEST(ElsterAdresse, TeilenBehaeltWasDieRegelNichtErreicht)
{
    ElsterFelder f = ElsterAdresseLaden(QStringLiteral("Müller, Hans von"), QStringLiteral("Hauptstr. 12a"), QStringLiteral("A-1010 Wien"));
    // Deleting the house number leaves number and addition in their fields; the next join writes them again.
    f[Adresse2] = QStringLiteral("Hauptstr.");
    ElsterFeldGeaendert(f, Adresse2);
    EXPECT_EQ(f[HausNr], QStringLiteral("12"));
    EXPECT_EQ(f[NrZusatz], QStringLiteral("a"));
    f[Strasse] = QStringLiteral("Nebenstr.");
    ElsterFeldGeaendert(f, Strasse);
    EXPECT_EQ(f[Adresse2], QStringLiteral("Nebenstr. 12 a"));
    // A German line 3 after a foreign one keeps the country code, and the next join puts it in front.
    f[Adresse3] = QStringLiteral("50667 Köln");
    ElsterFeldGeaendert(f, Adresse3);
    EXPECT_EQ(f[Laenderkuerzel], QStringLiteral("A"));
    f[Ort] = QStringLiteral("Wien");
    ElsterFeldGeaendert(f, Ort);
    EXPECT_EQ(f[Adresse3], QStringLiteral("A-50667 Wien"));
}

TEST(ElsterAdresse, ZusammensetzenAusDenTeilen)
{
    ElsterFelder f;
    f[Namensvorsatz] = QStringLiteral("von");
    ElsterFeldGeaendert(f, Namensvorsatz);
    EXPECT_EQ(f[Adresse1], QString());   // a prefix without first name is not written
    f[Name] = QStringLiteral("Müller");
    f[Vorname] = QStringLiteral(" Hans ");
    ElsterFeldGeaendert(f, Vorname);
    EXPECT_EQ(f[Adresse1], QStringLiteral("Müller, Hans von"));

    f[NrZusatz] = QStringLiteral("b");
    f[Strasse] = QStringLiteral("Am Markt");
    ElsterFeldGeaendert(f, NrZusatz);
    EXPECT_EQ(f[Adresse2], QStringLiteral("Am Markt"));   // an addition without number is not written
    f[HausNr] = QStringLiteral("3");
    ElsterFeldGeaendert(f, HausNr);
    EXPECT_EQ(f[Adresse2], QStringLiteral("Am Markt 3 b"));

    f[PLZ] = QStringLiteral("50667");
    f[Ort] = QStringLiteral("Köln");
    ElsterFeldGeaendert(f, PLZ);
    EXPECT_EQ(f[Adresse3], QStringLiteral("50667 Köln"));
}

TEST(ElsterAdresse, AuslaendischePostleitzahlKommtUnveraendertZurueck)
{
    for (const char* zeile : {"NL-1234{AB Amsterdam", "PL-00}950 Warszawa", "A-1010 Wien"}) {
        SCOPED_TRACE(zeile);
        ElsterFelder f = ElsterAdresseLaden({}, {}, QString::fromUtf8(zeile));
        const QString plz = f[PLZ];
        // Editing the town rebuilds the line; split again, it gives the same post code.
        f[Ort] = f[Ort] + QStringLiteral(" Zentrum");
        ElsterFeldGeaendert(f, Ort);
        ElsterFelder wieder = ElsterAdresseLaden({}, {}, f[Adresse3]);
        EXPECT_EQ(wieder[PLZ], plz);
        EXPECT_EQ(wieder[Ort], f[Ort]);
        EXPECT_EQ(wieder[Laenderkuerzel], f[Laenderkuerzel]);
    }
    ElsterFelder f = ElsterAdresseLaden({}, {}, QStringLiteral("PL-00}950 Warszawa"));
    EXPECT_EQ(f[PLZ], QStringLiteral("00-950"));
}

} // namespace
