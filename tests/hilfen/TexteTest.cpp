/*
 * Tests the text helpers on Wert values: replacing, splitting into 1-based lists, cutting between
 * markers, clamping to a 16-bit range, stepping to the next value, SQL literals and month names.
 * Each test runs a table of inputs and expected outputs through one helper and prints the input on
 * failure, so a new case is one more table row.
 */
#include "plattform/hilfen/Texte.h"

#include "plattform/basis/Konvertierung.h"

#include <gtest/gtest.h>

using namespace hilfen;
using basis::Currency;

TEST(Hilfen, Ersetzen)
{
    // A null Wert stays null.
    Wert w;
    Ersetzen(w, QStringLiteral("a"), QStringLiteral("b"), 1);
    EXPECT_TRUE(basis::IstNull(w));

    struct Fall { const char* text; const char* suche; const char* ersatz; int vergleich; const char* aus; };
    // vergleich 1 compares without regard to case and 0 compares exactly; an empty search text
    // leaves the text as it is; "yy.mm.yy" shows that each match is replaced once, from left to
    // right.
    const Fall faelle[] = {
        {"abab", "ab", "xaby", 1, "xabyxaby"},      // inserted text is not searched again
        {"ab", "AB", "x", 0, "ab"},
        {"ab", "AB", "x", 1, "x"},
        {"Müller UND Söhne", "und", "AND", 1, "Müller AND Söhne"},
        {"yy.mm.yy", "YY", "yyyy", 1, "yyyy.mm.yyyy"},
        {"aaa", "a", "", 1, ""},
        {"abc", "", "x", 1, "abc"},
    };
    for (const auto& f : faelle) {
        Wert t(QString::fromUtf8(f.text));
        Ersetzen(t, QString::fromUtf8(f.suche), QString::fromUtf8(f.ersatz), f.vergleich);
        EXPECT_EQ(t.toString(), QString::fromUtf8(f.aus)) << f.text << " / " << f.suche;
    }
    // A number becomes a text once something is replaced, and only then.
    Wert zahl(1.5);
    // Replacing "," by "." gives the text "1.5", so the number is turned into text with a decimal
    // comma before the search.
    Ersetzen(zahl, QStringLiteral(","), QStringLiteral("."));
    EXPECT_EQ(zahl, Wert(QStringLiteral("1.5")));
    Wert ganz(12);
    Ersetzen(ganz, QStringLiteral("x"), QStringLiteral("y"));
    // Nothing matched, so 12 stays a number.
    EXPECT_EQ(ganz, Wert(12));

    const Wert original(QStringLiteral("Abc abc"));
    // ErsetzenWert returns the changed copy and by default ignores case; the original is
    // untouched.
    EXPECT_EQ(ErsetzenWert(original, QStringLiteral("ABC"), QStringLiteral("x")), Wert(QStringLiteral("x x")));
    EXPECT_EQ(original, Wert(QStringLiteral("Abc abc")));
}

TEST(Hilfen, TeilenUndTeilenZahlen)
{
    struct Fall { const char* text; const char* trenner; QStringList teile; };
    // Teilen puts an empty element at index 0 so parts count from 1, and discards what the list
    // held. Empty text gives one empty part, a trailing separator gives an empty last part, and
    // blanks around parts are trimmed.
    const Fall faelle[] = {
        {"a;;b", ";", {"", "a", "", "b"}},
        {"", ";", {"", ""}},
        {" x ; y ", ";", {"", "x", "y"}},
        {"a;", ";", {"", "a", ""}},
        {"aXbxc", "x", {"", "a", "b", "c"}},               // compared as text
        {"a<Bibliothek>b", "<Bibliothek>", {"", "a", "Bibliothek>b"}},
        {"\ta ", ";", {"", "\ta"}},                        // only blanks are stripped
    };
    for (const auto& f : faelle) {
        QStringList teile{QStringLiteral("alt")};
        Teilen(QString::fromUtf8(f.text), QString::fromUtf8(f.trenner), teile);
        EXPECT_EQ(teile, f.teile) << f.text;
    }
    std::vector<std::int16_t> z{9, 9};
    // Index 0 is 0 again. 2.5 gives 2 and -3.5 gives -4, as halves go to the even number; 40000
    // lies beyond the 16-bit range and gives 0, as "abc" does; " 7x" and "1,5" keep their leading
    // number, 7 and 1.
    TeilenZahlen(QStringLiteral("100;abc;2.5;40000;-3.5; 7x;1,5"), QStringLiteral(";"), z);
    EXPECT_EQ(z, (std::vector<std::int16_t>{0, 100, 0, 2, 0, -4, 7, 1}));
}

TEST(Hilfen, TextZwischenUndAnfuehrung)
{
    // Markers match without regard to case; if the end marker comes before the start marker, or a
    // marker is missing, the result is empty.
    EXPECT_EQ(TextZwischen(QStringLiteral("<Name>abc</Name>"), QStringLiteral("<Name>"), QStringLiteral("</Name>")), QStringLiteral("abc"));
    EXPECT_EQ(TextZwischen(QStringLiteral("<name>abc</NAME>"), QStringLiteral("<Name>"), QStringLiteral("</Name>")), QStringLiteral("abc"));
    EXPECT_EQ(TextZwischen(QStringLiteral("</Name><Name>abc"), QStringLiteral("<Name>"), QStringLiteral("</Name>")), QString());
    EXPECT_EQ(TextZwischen(QStringLiteral("abc"), QStringLiteral("<Name>"), QStringLiteral("</Name>")), QString());
    // The search starts after the first start marker and stops at the first end marker, so an
    // inner start marker stays in the result.
    EXPECT_EQ(TextZwischen(QStringLiteral("<a><a>x</a>"), QStringLiteral("<a>"), QStringLiteral("</a>")), QStringLiteral("<a>x"));
    // InAnfuehrung wraps the text in double quotes, keeping blanks and backslashes.
    EXPECT_EQ(InAnfuehrung(QStringLiteral("C:\\x y")), QStringLiteral("\"C:\\x y\""));
}

TEST(Hilfen, NullAlsNullUndBegrenzen)
{
    // A null becomes the 16-bit integer 0; Empty and other values pass unchanged.
    const Wert n = NullAlsNull(Wert());
    EXPECT_EQ(n.metaType(), QMetaType::fromType<std::int16_t>());
    EXPECT_EQ(n.toInt(), 0);
    EXPECT_TRUE(basis::IstLeer(NullAlsNull(basis::LeerWert())));
    EXPECT_EQ(NullAlsNull(Wert(QStringLiteral("x"))), Wert(QStringLiteral("x")));

    struct Fall { Wert wert; std::int16_t min, max, aus; };
    // A value that cannot be read as a 16-bit integer becomes 0, which is then clamped: 40000
    // gives 0 and then the minimum 1, "abc" gives 0 inside -5..5, and a null also ends at the
    // minimum.
    const Fall faelle[] = {
        {Wert(), 1, 12, 1},
        {Wert(40000), 1, 12, 1},
        {Wert(QStringLiteral("abc")), -5, 5, 0},
        {Wert(13), 1, 12, 12},
        {Wert(0), 1, 12, 1},
        {Wert(6.5), 1, 12, 6},                       // halves to even
        {Wert(QStringLiteral("2024")), 1997, 2100, 2024},
        {Wert(QStringLiteral("2,5")), 0, 2, 2},
        {Wert(-40000.0), -5, 5, 0},
        {Wert(QDate(2024, 1, 1)), 0, 2, 0},
        {basis::alsWert(Currency::ausRoh(15000)), 0, 9, 2},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Begrenzen(f.wert, f.min, f.max), f.aus) << f.wert.toString().toStdString();
}

TEST(Hilfen, NaechsterWert)
{
    struct Fall { Wert ein; Wert aus; };
    // Numbers and numeric text step by one and come back as double. Text steps its last letter or
    // digit with carry: "K-19" gives "K-20"; in "a-9" the 9 wraps to 0 and the carry skips the
    // dash, giving "b-0"; 'z' and 'ü' wrap to '0' and carry; 'Z' steps to '[' without carry; "zz"
    // becomes "00" without a new place.
    const Fall faelle[] = {
        {Wert(41), Wert(42.0)},
        {Wert(QStringLiteral("007")), Wert(8.0)},
        {Wert(QStringLiteral("0")), Wert(1.0)},
        {basis::LeerWert(), Wert(1.0)},
        {Wert(2.5), Wert(3.0)},                      // Val of "2,5" is 2
        {basis::alsWert(Currency::ausGanzzahl(9)), Wert(10.0)},
        {Wert(QStringLiteral("AZ")), Wert(QStringLiteral("A["))},
        {Wert(QStringLiteral("Az")), Wert(QStringLiteral("B0"))},
        {Wert(QStringLiteral("zz")), Wert(QStringLiteral("00"))},
        {Wert(QStringLiteral("A-")), Wert(QStringLiteral("B-"))},
        {Wert(QStringLiteral("A9")), Wert(QStringLiteral("B0"))},
        {Wert(QStringLiteral("K-19")), Wert(QStringLiteral("K-20"))},
        {Wert(QStringLiteral("a-9")), Wert(QStringLiteral("b-0"))},
        {Wert(QStringLiteral("Mü")), Wert(QStringLiteral("N0"))},
        {Wert(QStringLiteral("")), Wert(QStringLiteral(""))},
        {Wert(QDate(2024, 1, 1)), Wert(QDate(2024, 1, 1))},
    };
    for (const auto& f : faelle) {
        Wert w = f.ein;
        // NaechsterWert changes its argument in place and returns the new value.
        const Wert r = NaechsterWert(w);
        EXPECT_EQ(w, f.aus) << f.ein.toString().toStdString();
        EXPECT_EQ(r, w) << f.ein.toString().toStdString();
    }
    Wert null;
    // A null comes back as null and is left null.
    EXPECT_TRUE(basis::IstNull(NaechsterWert(null)));
    EXPECT_TRUE(basis::IstNull(null));
}

TEST(Hilfen, SQLLiteraleUndMonatsnamen)
{
    // A null is formatted as 0; the point is the decimal separator in the result, and a text with
    // a decimal comma is read as a number.
    EXPECT_EQ(SQLZahl(Wert(), QStringLiteral("0.000")), QStringLiteral("0.000"));
    EXPECT_EQ(SQLZahl(Wert(1.5), QStringLiteral("#0.0")), QStringLiteral("1.5"));
    // Rounded to the format's two places: -1234.567 gives -1234.57.
    EXPECT_EQ(SQLZahl(Wert(-1234.567), QStringLiteral("##########0.00")), QStringLiteral("-1234.57"));
    EXPECT_EQ(SQLZahl(basis::alsWert(Currency::ausRoh(5)), QStringLiteral("##########0.00")), QStringLiteral("0.00"));
    EXPECT_EQ(SQLZahl(Wert(QStringLiteral("2,25")), QStringLiteral("0.000")), QStringLiteral("2.250"));

    // Dates come out as #month-day-year# with the time part dropped; German text dates are read,
    // while null, unreadable text and 1e12 give an empty string.
    EXPECT_EQ(SQLDatum(Wert(QDate(2024, 2, 1))), QStringLiteral("#02-01-2024#"));
    EXPECT_EQ(SQLDatum(Wert(QDate(2024, 3, 25))), QStringLiteral("#03-25-2024#"));
    EXPECT_EQ(SQLDatum(Wert(QDateTime(QDate(2024, 3, 25), QTime(23, 59, 59)))), QStringLiteral("#03-25-2024#"));
    EXPECT_EQ(SQLDatum(Wert(QStringLiteral("25.03.2024"))), QStringLiteral("#03-25-2024#"));
    EXPECT_EQ(SQLDatum(Wert()), QString());
    EXPECT_EQ(SQLDatum(Wert(QStringLiteral("kein Datum"))), QString());
    EXPECT_EQ(SQLDatum(Wert(1e12)), QString());

    const char* lang[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
                          "November", "Dezember", "1. Quartal", "2. Quartal", "3. Quartal", "4. Quartal", "Jahr"};
    const char* kurz[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Long names cover months 1 to 12, quarters 13 to 16 and the year at 17; short names exist
    // only for the months.
    for (int nr = 1; nr <= 17; ++nr) {
        EXPECT_EQ(Monatsname(nr, true), QString::fromUtf8(lang[nr - 1]));
        EXPECT_EQ(Monatsname(nr, false), nr <= 12 ? QString::fromUtf8(kurz[nr - 1]) : QString()) << nr;
    }
    EXPECT_EQ(Monatsname(0, true), QString());
    EXPECT_EQ(Monatsname(18, true), QString());
    // With a Wert as second argument, -1 selects the long name, while null or unreadable text
    // falls back to the short one.
    EXPECT_EQ(Monatsname(3, Wert()), QStringLiteral("Mär"));
    EXPECT_EQ(Monatsname(3, Wert(-1)), QStringLiteral("März"));
    EXPECT_EQ(Monatsname(3, Wert(QStringLiteral("kaputt"))), QStringLiteral("Mär"));
}
