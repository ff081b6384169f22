// The list definitions: defaults, the ten-part state text, and their load and save per client.
#include "ListenFixture.h"
#include "frame/Listendefinition.h"

namespace {

using frame::ListenDefinition;
using frame::ListenZustandLesen;

TEST(ListenZustandText, TeileWerdenGelesen)
{
    // '@' separates the parts and ", " separates the columns. The missing third width becomes 0,
    // "DESC" gains a leading blank, "x" as the search-list width reads as 0, and only the first
    // name of part 6 becomes SuchlistenFeld.
    const ListenDefinition d = ListenZustandLesen(QStringLiteral("A, B, C@100;200@C@DESC@x@F1, F2"), QStringLiteral("T"));
    EXPECT_EQ(d.Spalten, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(d.Spaltenbreiten, (std::vector<std::int16_t>{100, 200, 0}));
    EXPECT_EQ(d.Sortierfeld, QStringLiteral("C"));
    EXPECT_EQ(d.Sortierfolge, QStringLiteral(" DESC"));
    EXPECT_EQ(d.SuchlistenBreite, 0);
    EXPECT_EQ(d.SuchlistenFeld, QStringLiteral("F1"));
    EXPECT_EQ(d.ListenSpalten, QStringList{QString()});   // part 7 missing: filled from the table on load
    EXPECT_EQ(d.Tabelle, QStringLiteral("T"));

    // Parts 2, 4, 5, 9 and 10 hold the widths, the order, the search-list width, the position and
    // the row height. Widths that are empty or "abc" read as 0, and the decimal comma is accepted
    // ("1234,5" → 1234.5). The position 5 with two columns gives 2, while -1 and "x" give 0. An
    // empty order gives " ".
    struct Fall {
        const char* zustand;
        std::vector<std::int16_t> breiten;
        std::int16_t position;
        const char* folge;
        double suchlistenBreite;
        double zeilenhoehe;
    } faelle[] = {
        {"A, B@50;abc;;70@@@@@@@5", {50, 0, 0, 70}, 2, " ", 0, 0},
        {"A@@@ASC@3120@@@@-1@240", {0}, 0, " ASC", 3120, 240},
        {"A@@@ DESC@1234,5@@@@x@12,25", {0}, 0, " DESC", 1234.5, 12.25},
        {"A@1500@Nr", {1500}, 0, "", 0, 0},   // fewer than four parts: no sort order
        {"A@1@N@ASC@0@F@L@2@1@0@über@zähliges", {1}, 1, " ASC", 0, 0},
    };
    for (const auto& f : faelle) {
        const ListenDefinition g = ListenZustandLesen(QString::fromUtf8(f.zustand), QStringLiteral("T"));
        EXPECT_EQ(g.Spaltenbreiten, f.breiten) << f.zustand;
        EXPECT_EQ(g.SuchlistenPosition, f.position) << f.zustand;
        EXPECT_EQ(g.Sortierfolge, QString::fromUtf8(f.folge)) << f.zustand;
        EXPECT_DOUBLE_EQ(g.SuchlistenBreite, f.suchlistenBreite) << f.zustand;
        EXPECT_DOUBLE_EQ(g.ListenZeilenhoehe, f.zeilenhoehe) << f.zustand;
    }
    // More than ten parts: the rest is ignored and a save writes ten.
    const ListenDefinition lang = ListenZustandLesen(QStringLiteral("A@1@N@ASC@0@F@L@2@1@0@x@y"), QStringLiteral("T"));
    // Nine separators mean exactly ten parts. Saving also writes the normalised " ASC".
    EXPECT_EQ(frame::ListenZustandText(lang).count(QLatin1Char('@')), 9);
    EXPECT_EQ(frame::ListenZustandText(lang), QStringLiteral("A@1@N@ ASC@0@F@L@2@1@0"));
}

class ListenZustand : public listentest::MitListe {};

// With nothing saved yet, each list is expected to carry its built-in defaults once the
// definitions are loaded.
TEST_F(ListenZustand, OhneGespeicherteZustaendeGeltenDieVorgaben)
{
    ASSERT_TRUE(frame::ListenDefinitionenGeladen());
    const ListenDefinition& p = frame::ListenDefinitionen()[1];
    EXPECT_EQ(p.Spalten, (QStringList{"Nr", "Suchname", "Adresse 3", "Geburtsdatum", "Eintrittsdatum"}));
    EXPECT_EQ(p.Spaltenbreiten, (std::vector<std::int16_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(p.Sortierfeld, QStringLiteral("Nr"));
    EXPECT_EQ(p.Sortierfolge, QStringLiteral(" ASC"));
    EXPECT_EQ(p.SuchlistenPosition, 0);
    EXPECT_EQ(p.ListenSpalten.size(), 6);
    EXPECT_EQ(p.Tabelle, QStringLiteral("Personal"));

    // Lists 5 and 6 show every field of their table but OLE objects in the list window.
    for (int nr : {5, 6}) {
        const ListenDefinition& d = frame::ListenDefinitionen()[static_cast<size_t>(nr)];
        const dao::Fields f = db().TableDefs()[d.Tabelle].Fields();
        QStringList erwartet;
        for (int i = 0; i < f.Count(); ++i)
            if (f[i].Type() != dao::Typ::LongBinary) erwartet << f[i].Name();
        EXPECT_EQ(d.ListenSpalten, erwartet) << nr;
        EXPECT_EQ(d.ListenSpaltenbreiten.size(), static_cast<size_t>(erwartet.size())) << nr;
    }
    const ListenDefinition& l7 = frame::ListenDefinitionen()[7];
    // List 7 has a single empty grid column but five list columns.
    EXPECT_EQ(l7.Spalten, QStringList{QString()});
    EXPECT_EQ(l7.ListenSpalten.size(), 5);
    // The sort field of list 8 is qualified with its table name.
    EXPECT_EQ(frame::ListenDefinitionen()[8].Sortierfeld, QStringLiteral("Lohnjournal.PersonalNr"));
    EXPECT_EQ(frame::ListenDefinitionen()[4].Tabelle, QStringLiteral("Banken"));
}

TEST_F(ListenZustand, SpeichernUndLadenJeMandant)
{
    // The client is closed and reopened so that its states are loaded from the settings again.
    m_.MandantSchliessen();
    ASSERT_TRUE(oeffnen(1));
    // A save right after the first load writes the defaults in the ten-part form.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("PersonalZustand:"), std::nullopt, true),
              QStringLiteral("Nr, Suchname, Adresse 3, Geburtsdatum, Eintrittsdatum@0;0;0;0;0@Nr@ ASC@0@@Nr, Suchname, Adresse 3, "
                             "Geburtsdatum, Eintrittsdatum, Kinderzahl@0;0;0;0;0;0@0@0"));
    // Every list, from 1 to AnzahlListen, has a saved ten-part state.
    for (int nr = 1; nr <= frame::AnzahlListen; ++nr) {
        const QString t = m_.EinstellungLesen(frame::ListenZustandSchluessel(nr), std::nullopt, true);
        EXPECT_EQ(t.count(QLatin1Char('@')), 9) << nr;
    }
    EXPECT_FALSE(m_.EinstellungLesen(QStringLiteral("BankenZustandV17:"), std::nullopt, true).isEmpty());

    // A change in memory reaches the client's settings when the client closes.
    ListenDefinition& p = frame::ListenDefinitionen()[1];
    p.Spalten = QStringList{"Suchname", "Nr"};
    p.Spaltenbreiten = {1440, 720};
    p.Sortierfolge = QStringLiteral(" DESC");
    p.SuchlistenFeld = QStringLiteral("Suchname");
    // The fractional width checks that 3120.5 survives saving and loading unchanged.
    p.SuchlistenBreite = 3120.5;
    p.SuchlistenPosition = 2;
    // A copy is taken to compare against after the client has been reopened.
    const ListenDefinition geaendert = p;
    m_.MandantSchliessen();

    // Another client keeps its own states.
    testmandanten::MandantVorbereiten(programm_, daten_, 2);
    ASSERT_TRUE(oeffnen(2));
    // Client 2 still has the five default columns, not the two set for client 1.
    EXPECT_EQ(frame::ListenDefinitionen()[1].Spalten.size(), 5);
    m_.MandantSchliessen();

    ASSERT_TRUE(oeffnen(1));
    // The whole definition is compared, so every changed field must round-trip through the
    // settings.
    EXPECT_EQ(frame::ListenDefinitionen()[1], geaendert);
}

} // namespace
