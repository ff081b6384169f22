// The employee's code lists against the rows the window must offer (count, first and last row and a
// sample between), and the keys composed from them and split back.
#include "stammdaten/Schluessel.h"

#include "konstanten/JahresKonstanten.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace stammdaten;

namespace {

// One expected code list, looked up by the combo index given to PersonalComboZeilen. It holds the
// row count, the first and last rows, and one row in between that is found by its code rather than
// by its position.
struct ListenFall {
    int combo;
    std::size_t zeilen;
    CodeZeile erste;
    CodeZeile probe;   // a row from the middle, found by its code
    CodeZeile letzte;
};

// Builds a CodeZeile from UTF-8 literals, so umlauts and "ß" compare correctly. Rows are compared
// whole, so the optional third part counts. The combo 4 rows carry one, for example "0", "9" and
// "6"; every other row expects an empty third part.
CodeZeile z(const char* c, const char* t, const char* d = "")
{
    return {QString::fromUtf8(c), QString::fromUtf8(t), QString::fromUtf8(d)};
}

// Each list is checked against its size, both ends and a middle sample. This catches a missing,
// added or reordered row without spelling out every row.
TEST(Codelisten, JedeListeMitIhrenZeilen)
{
    // Combo 18 has only two rows, so its sample and its last row are the same row. Combo 28 starts
    // with a row whose code is empty, and combo 23 starts with "-1" and an empty text.
    const ListenFall faelle[] = {
        {0, 4, z("0", "Überweisung"), z("2", "Bar"), z("3", "DTA über ZQ-DTA/ZQ-SEPA")},
        {1, 9, z("-1", "<Fehlt>"), z("7", "Heimarbeiter"), z("9", "Teilzeitbeschäftigter > 18 Std.")},
        {2, 8, z("-1", "<Fehlt>"), z("5", "Fachabschluß"), z("7", "Angabe nicht bekannt")},
        {3, 5, z("0", "Ja"), z("2", "Freiwillig versichert nur Zuschuß"), z("4", "Privat")},
        {4, 8, z("0", "Kein Beitrag", "0"), z("5", "Freiwillig versichert mit Abzug", "9"), z("7", "Pauschalbeitrag (Geringfügig)", "6")},
        {5, 7, z("0", "Kein Beitrag"), z("4", "1/2 L - Halber Beitrag Angestellte"), z("6", "Pauschalbeitrag (Angestellte)")},
        {6, 3, z("0", "Kein Beitrag"), z("1", "M - Normaler Beitrag"), z("2", "1/2 M - Halber Beitrag (AG-Anteil)")},
        {7, 21, z("101", "SV-Pflichtig Beschäftigte"), z("109", "Geringfügig Beschäftigte"),
         z("190", "Nur pflichtversichert in gesetzlicher Unfallversicherung")},
        {8, 4, z("0", "Nach Lohnsteuerkarte"), z("2", "Pauschal kurzfristig Beschäftigte"), z("3", "Pauschal Land - u. Forstwirtschaft")},
        {9, 4, z("0", "Nein"), z("2", "Bremen als Angestellter"), z("3", "Bremen als Arbeiter")},
        {12, 4, z("0", "Keine Kirchensteuer"), z("1", "Pauschale Kirchensteuer"), z("3", "Pauschal (Land - u.Forstwirtschaft)")},
        {15, 4, z("0", "Keine Steuer"), z("1", "Steuerfrei (Freistellungsbescheinigung)"), z("3", "Pauschalbesteuerung")},
        {16, 3, z("0", "Kein Beitrag"), z("1", "Pauschalbeitrag"), z("2", "Normalbeitrag")},
        {17, 6, z("0", "Kein Beitrag"), z("3", "Pauschal mit Aufstockung (Arbeiter)"), z("5", "Normalbeitrag")},
        {18, 2, z("0", "Kein Beitrag"), z("1", "Normalbeitrag"), z("1", "Normalbeitrag")},
        {22, 20, z("0", "--"), z("16", "rk"), z("19", "ih")},
        {23, 21, z("-1", ""), z("1", "ev"), z("19", "ih")},
        {24, 6, z("-1", "<Fehlt>"), z("3", "Mittlere Reife"), z("9", "Abschluss unbekannt")},
        {25, 8, z("-1", "<Fehlt>"), z("5", "Diplom / Magister / Master / Staatsexamen"), z("9", "Abschluss unbekannt")},
        {26, 3, z("-1", "<Fehlt>"), z("1", "Nein"), z("2", "Ja")},
        {27, 5, z("-1", "<Fehlt>"), z("3", "Vollzeit befristet"), z("4", "Teilzeit befristet")},
        {28, 4, z("", "Nein"), z("FR2", "Rheinland-Pfalz"), z("FR3", "Saarland")},
    };
    // Default year constants are used because none of these lists is expected to depend on the
    // yearly values. The yearly lists are checked in the next test.
    const konstanten::JahresKonstanten k{};
    for (const ListenFall& f : faelle) {
        // A failure inside the loop then names the combo index it came from.
        SCOPED_TRACE(f.combo);
        const auto l = PersonalComboZeilen(f.combo, k);
        // ASSERT_EQ returns from the whole test on a wrong size. This keeps front() and back()
        // from running on an empty or short list.
        ASSERT_EQ(l.size(), f.zeilen);
        EXPECT_EQ(l.front(), f.erste);
        EXPECT_EQ(l.back(), f.letzte);
        const auto probe = std::find_if(l.begin(), l.end(), [&](const CodeZeile& r) { return r.code == f.probe.code; });
        // The sample code must be present before *probe is dereferenced.
        ASSERT_NE(probe, l.end());
        EXPECT_EQ(*probe, f.probe);
    }
    // The person groups that the official list has and the window does not offer stay out.
    const auto pg = PersonalComboZeilen(7, k);
    // These codes are absent from combo 7, which otherwise runs from "101" to "190". Each failure
    // names the missing code.
    for (const char* fehlt : {"117", "121", "122", "124", "127"})
        EXPECT_TRUE(std::none_of(pg.begin(), pg.end(), [&](const CodeZeile& r) { return r.code == QLatin1String(fehlt); })) << fehlt;
    // The fund combos have no rows of their own.
    EXPECT_TRUE(PersonalComboZeilen(13, k).empty());
    // Combos 13 and 14 yield empty lists, not a placeholder row.
    EXPECT_TRUE(PersonalComboZeilen(14, k).empty());
}

TEST(Codelisten, ListenAusDenJahreswerten)
{
    konstanten::JahresKonstanten k{};
    // The religion rows are numbered by their position in Konfessionen, so the third entry,
    // "Römisch-Katholisch", gets code "2".
    k.Konfessionen = QStringList{QStringLiteral("Ohne"), QStringLiteral("Evangelisch"), QStringLiteral("Römisch-Katholisch")};
    k.MinijobParameter.MinijobPauschalLSt = 2;
    k.MinijobParameter.MinijobSatzKV = 13;
    k.MinijobParameter.MinijobSatzRV = 15;
    k.SatzRV = 18.6f;
    // The three flat rates appear in the row text in this order: Geringfuegig, Kurzfristig,
    // KurzfristigAusland. That gives "20/25/30%".
    k.PauschLStGeringfuegig = 20;
    k.PauschLStKurzfristig = 25;
    k.PauschLStKurzfristigAusland = 30;

    const auto konf = PersonalComboZeilen(10, k);
    ASSERT_EQ(konf.size(), 3u);
    EXPECT_EQ(konf[2], z("2", "Römisch-Katholisch"));
    // Combo 11 yields exactly the same rows as combo 10.
    EXPECT_EQ(PersonalComboZeilen(11, k), konf);

    const auto lst = PersonalComboZeilen(19, k);
    ASSERT_EQ(lst.size(), 5u);
    EXPECT_EQ(lst[1].text, QStringLiteral("Pauschalsteuer Minijob 2%"));
    EXPECT_EQ(lst[3].text, QStringLiteral("Pauschalbesteuerung 20/25/30% (AG)"));
    EXPECT_EQ(lst[4].text, QStringLiteral("Pauschalbesteuerung 20/25/30% (AN)"));
    const auto kv = PersonalComboZeilen(20, k);
    ASSERT_EQ(kv.size(), 2u);
    // Row 1 of combo 20 shows MinijobSatzKV, here 13, as "Pauschal 13%".
    EXPECT_EQ(kv[1].text, QStringLiteral("Pauschal 13%"));
    const auto rv = PersonalComboZeilen(21, k);
    ASSERT_EQ(rv.size(), 5u);
    // Row 2 of combo 21 shows MinijobSatzRV, here 15. Row 4 shows SatzRV, checked on the next
    // line.
    EXPECT_EQ(rv[2].text, QStringLiteral("Pauschal Angestellte 15%"));
    // A Single rate keeps its own digits: 18.6 is not written as 18,6000003814697.
    EXPECT_EQ(rv[4].text, QStringLiteral("Pauschal Angestellte mit Aufstockung 18,6%"));

    // Only some combos have a column header; combo 22 gives a null QString, not "".
    EXPECT_EQ(ComboSpaltenkopf(7), QStringLiteral("PG"));
    EXPECT_EQ(ComboSpaltenkopf(22), QString());
}

// SVSchluesselSetzen returns a new key pair rather than changing its argument. Positions are
// 1-based. The internal key receives the code digit itself, and the SV key receives a translated
// digit.
TEST(Schluessel, SVSchluesselWieImBeispiel)
{
    // KV 5, RV 2, AV 1 on "000": 500/900, 520/920, 521/921.
    SVSchluessel s{QStringLiteral("000"), QStringLiteral("000")};
    s = SVSchluesselSetzen(s, 1, 5);
    EXPECT_EQ(s, (SVSchluessel{QStringLiteral("500"), QStringLiteral("900")}));
    s = SVSchluesselSetzen(s, 2, 2);
    EXPECT_EQ(s, (SVSchluessel{QStringLiteral("520"), QStringLiteral("920")}));
    // Setting position 3 after positions 1 and 2 leaves the earlier digits alone: 520 becomes 521,
    // and 920 becomes 921.
    s = SVSchluesselSetzen(s, 3, 1);
    EXPECT_EQ(s, (SVSchluessel{QStringLiteral("521"), QStringLiteral("921")}));

    struct Fall {
        int kv;
        QChar intern;
        QChar sv;
    };
    // KV codes 4, 6 and 0 all write '0' into the SV key, 7 writes '6', and 3 writes '3'. The
    // internal key always keeps the code's own digit.
    for (const Fall& f : {Fall{4, u'4', u'0'}, Fall{6, u'6', u'0'}, Fall{0, u'0', u'0'}, Fall{7, u'7', u'6'}, Fall{3, u'3', u'3'}}) {
        SCOPED_TRACE(f.kv);
        // Each case starts from "111", so only the first character can differ.
        const SVSchluessel r = SVSchluesselSetzen({QStringLiteral("111"), QStringLiteral("111")}, 1, f.kv);
        EXPECT_EQ(r.intern.at(0), f.intern);
        EXPECT_EQ(r.sv.at(0), f.sv);
    }
    // A short or empty key is padded with blanks first.
    EXPECT_EQ(SVSchluesselSetzen({QString(), QStringLiteral("1")}, 3, 2), (SVSchluessel{QStringLiteral("  2"), QStringLiteral("1 2")}));
}

// A blank or non-digit position reads as 0, and so does a position beyond the end of the key. For
// example, "x7" has no third character and splits to {0, 7, 0}.
TEST(Schluessel, SVSchluesselTeilen)
{
    EXPECT_EQ(SVSchluesselTeilen(QStringLiteral("5 1")), (std::array<int, 3>{5, 0, 1}));
    EXPECT_EQ(SVSchluesselTeilen(QStringLiteral("521")), (std::array<int, 3>{5, 2, 1}));
    // A null key gives all zeros rather than an error.
    EXPECT_EQ(SVSchluesselTeilen(QString()), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(SVSchluesselTeilen(QStringLiteral("x7")), (std::array<int, 3>{0, 7, 0}));
}

TEST(Schluessel, TaetigkeitsschluesselZusammensetzenUndTeilen)
{
    // Old key: "<Fehlt>" writes a blank, a code its digit.
    EXPECT_EQ(TaetigkeitsschluesselBSetzen(QStringLiteral("42"), 1, -1), QStringLiteral(" 2"));
    // The empty key is padded first: writing 6 at position 2 gives " 6".
    EXPECT_EQ(TaetigkeitsschluesselBSetzen(QString(), 2, 6), QStringLiteral(" 6"));
    // A key shorter than the position grows to it, so "9" with 2 at position 2 becomes "92".
    EXPECT_EQ(TaetigkeitsschluesselBSetzen(QStringLiteral("9"), 2, 2), QStringLiteral("92"));

    // New key: positions 6 to 9; "<Fehlt>" leaves the key as it is.
    EXPECT_EQ(TaetigkeitsschluesselNeuSetzen(QString(), 6, 3), QStringLiteral("     3   "));
    // The key is padded with blanks to nine characters before position 9 is written.
    EXPECT_EQ(TaetigkeitsschluesselNeuSetzen(QStringLiteral("ABC"), 9, 2), QStringLiteral("ABC     2"));
    EXPECT_EQ(TaetigkeitsschluesselNeuSetzen(QStringLiteral("123451234"), 6, -1), QStringLiteral("123451234"));
    // Only position 8 changes. The third-from-last character of "123451234", a '3', becomes '2'.
    EXPECT_EQ(TaetigkeitsschluesselNeuSetzen(QStringLiteral("123451234"), 8, 2), QStringLiteral("123451224"));

    using B = std::array<std::optional<int>, 2>;
    // A position the key does not reach is std::nullopt, not 0, unlike SVSchluesselTeilen.
    EXPECT_EQ(TaetigkeitsschluesselBTeilen(QStringLiteral("9")), (B{9, std::nullopt}));
    // A non-digit is nullopt as well.
    EXPECT_EQ(TaetigkeitsschluesselBTeilen(QStringLiteral("x4")), (B{std::nullopt, 4}));
    using N = std::array<std::optional<int>, 4>;
    // Only positions 6 to 9 are read. "12345321" supplies '3', '2', '1' and has no ninth
    // character.
    EXPECT_EQ(TaetigkeitsschluesselNeuTeilen(QStringLiteral("12345321")), (N{3, 2, 1, std::nullopt}));
    // A key shorter than six characters yields four nullopts.
    EXPECT_EQ(TaetigkeitsschluesselNeuTeilen(QStringLiteral("123")), (N{}));
    // Composed and split back give the codes again.
    QString k;
    const int codes[] = {4, 5, 2, 3};
    // The key is built from an empty string one position at a time, so each call pads the key or
    // writes into the result of the last call.
    for (int p = 6; p <= 9; ++p)
        k = TaetigkeitsschluesselNeuSetzen(k, p, codes[p - 6]);
    EXPECT_EQ(TaetigkeitsschluesselNeuTeilen(k), (N{4, 5, 2, 3}));
}

} // namespace
