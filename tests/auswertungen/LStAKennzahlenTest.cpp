// The wage tax return's Kennzahlen by state and year, the church-tax lines they must cover, the
// period codes and the code line of the form, the report variables, the form file of a year, and
// the ELSTER figures with their total.
#include "auswertungen/LStAKennzahlen.h"
#include "testhilfe/CurrencyAusgabe.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using auswertungen::ElsterKennzahl;
using basis::Currency;

// Turns a euro amount into Currency, e.g. 0.5 for fifty cents.
Currency eur(double d) { return Currency::ausDouble(d); }

// The Kennzahlen of lines 20 to 29 joined by blanks, "-" for a line without one.
QString kennzahlen(const auswertungen::KennzahlTabelle& t)
{
    QStringList l;
    for (int z = 20; z <= 29; ++z)
        l << (t[z].Kennzahl.isEmpty() ? u"-"_s : t[z].Kennzahl);
    return l.join(u' ');
}

// The five Kennzahlen that most states share, followed by five lines without one.
const QString Basis = u"46 48 49 61 62 - - - - -"_s;

// Expected lines 20..29 by state: (first year, last year, Kennzahlen), the ranges covering every year.
struct Bereich {
    int von, bis;
    QString kz;
};
const std::map<int, std::vector<Bereich>>& erwartet()
{
    // Keyed by state index 0 to 18. Each state's ranges join without gap or overlap, so every year
    // falls into exactly one range.
    static const std::map<int, std::vector<Bereich>> e = {
        {0, {{0, 9999, Basis}}},
        {1, {{0, 9999, u"46 48 49 61 62 78 67 73 63 -"_s}}},
        {2, {{0, 9999, u"46 48 49 61 62 64 63 - - -"_s}}},
        {3, {{0, 2006, u"- 48 49 61 62 63 - - - -"_s}, {2007, 9999, u"46 48 49 61 62 63 - - - -"_s}}},
        {4, {{0, 2009, Basis}, {2010, 9999, u"46 48 49 61 62 64 65 74 63 -"_s}}},
        {5, {{0, 2001, u"46 48 49 61 62 - - 69 70 -"_s}, {2002, 9999, u"46 48 49 61 62 - - 68 - -"_s}}},
        {6, {{0, 2005, Basis}, {2006, 2009, u"46 48 49 61 62 64 - - - -"_s}, {2010, 9999, u"46 48 49 61 62 64 63 - - -"_s}}},
        {7, {{0, 9999, u"46 48 49 61 62 66 65 64 74 63"_s}}},
        {8, {{0, 9999, Basis}}},
        {9, {{0, 2011, u"46 48 49 - - 76 77 - - -"_s}, {2012, 9999, u"46 48 49 61 62 63 - - - -"_s}}},
        {10, {{0, 9999, u"46 48 49 61 62 64 63 - - -"_s}}},
        {11, {{0, 9999, u"46 48 49 61 62 64 68 65 72 63"_s}}},
        {12, {{0, 9999, u"46 48 49 61 62 64 63 70 - -"_s}}},
        {13, {{0, 9999, Basis}}},
        {14, {{0, 9999, Basis}}},
        {15, {{0, 2007, Basis}, {2008, 9999, u"46 48 49 61 62 64 63 - - -"_s}}},
        {16, {{0, 2001, u"46 48 49 61 62 64 - - - -"_s}, {2002, 9999, Basis}}},
        {17, {{0, 2006, u"- 48 49 61 62 63 - - - -"_s}, {2007, 9999, u"46 48 49 61 62 63 - - - -"_s}}},
        {18, {{0, 9999, Basis}}},
    };
    return e;
}

TEST(LStAKennzahlen, JedesLandInDenJahrenDerFormularwechsel)
{
    // The years listed lie on either side of each form change in the table, e.g. 2006 and 2007 for
    // states 3 and 17. Only the range that contains the year is compared.
    for (const auto& [land, bereiche] : erwartet())
        for (int jahr : {2001, 2002, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2014, 2015})
            for (const Bereich& b : bereiche) {
                if (jahr >= b.von && jahr <= b.bis) {
                    EXPECT_EQ(kennzahlen(auswertungen::KennzahlZeilen(jahr, land)), b.kz) << "Land " << land << " " << jahr;
                }
            }
}

// Every line the church tax is summed into must carry a Kennzahl, and no church Kennzahl may stand
// beyond the lines of the state's codes (only the chamber lines of Bremen and Saarland lie there).
TEST(LStAKennzahlen, KirchensteuerzeilenHabenIhreKennzahl)
{
    // Checks every state and every year from 1999 to 2030, not just the change years.
    for (int land = 0; land <= 18; ++land)
        for (int jahr = 1999; jahr <= 2030; ++jahr) {
            const auto t = auswertungen::KennzahlZeilen(jahr, land);
            const auto k = auswertungen::LStAKirchensteuerZeilen(jahr, land);
            for (int z = 23; z <= 29; ++z) {
                const bool kirche = z >= k.Erste && z <= k.Letzte;
                const bool kammer = (land == 5 && (z == 27 || z == 28)) || (land == 12 && z == 27);
                if (kirche) {
                    EXPECT_FALSE(t[z].Kennzahl.isEmpty()) << land << "/" << jahr << " Zeile " << z;
                } else if (!kammer) {
                    EXPECT_TRUE(t[z].Kennzahl.isEmpty()) << land << "/" << jahr << " Zeile " << z;
                }
            }
        }
}

TEST(LStAKennzahlen, Beschriftungen)
{
    const struct {
        int jahr, land, zeile;
        QString text;
    } faelle[] = {
        {2011, 9, 23, QString()},
        {2011, 9, 25, u"Kirchensteuer - lt/rf (ev)"_s},
        {2011, 9, 26, u"Kirchensteuer - rk/ak"_s},
        {2012, 9, 23, u"Evangelische Kirchensteuer  - lt/rf"_s},
        {2012, 9, 24, u"Römisch-Katholische Kirchensteuer - rk"_s},
        {2014, 2, 26, u"Altkatholische Kirchensteuer"_s},
        {2015, 2, 26, u"Alt-Katholisch Kirchensteuer - ak"_s},
        {2015, 7, 29, u"Alt-Katholisch Kirchensteuer - ak"_s},
        {2006, 3, 20, QString()},
        {2007, 17, 20, u"abzüglich an Arbeitnehmer ausgezahlte Bergmannsprämien"_s},
        {2001, 5, 27, u"Angestelltenkammerbeiträge"_s},
        {2001, 5, 28, u"Arbeiterkammerbeiträge"_s},
        {2002, 5, 27, u"Beiträge zur Arbeitnehmerkammer"_s},
        {2002, 5, 28, QString()},
        {2024, 12, 27, u"Beiträge zur Arbeitskammer"_s},
        {2024, 1, 27, u"Kirchensteuer der Israelitischen Religionsgemeinschaft Württembergs - iw"_s},
        {2024, 4, 25, u"Israelitische / Jüdische Kultussteuer - is/jh/jd"_s},
        {2024, 11, 26, u"Freireligiöse Landesgemeinde Pfalz - fg"_s},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(auswertungen::KennzahlZeilen(f.jahr, f.land)[f.zeile].Text, f.text) << f.land << "/" << f.jahr << " " << f.zeile;
}

TEST(LStAKennzahlen, ZeitraumCodesUndFormular)
{
    // The list runs from 0 to 11 for the months (codes 01 to 12), 12 to 15 for the quarters (41 to
    // 44) and 16 for the year (19). Indexes -1 and 17 lie outside and give empty texts and period
    // 0.
    const struct {
        int index;
        QString code, art;
        int zeitraum;
    } codes[] = {{0, u"01"_s, u"m"_s, 1}, {2, u"03"_s, u"m"_s, 3},    {11, u"12"_s, u"m"_s, 12}, {12, u"41"_s, u"q"_s, 41},
                 {14, u"43"_s, u"q"_s, 43}, {16, u"19"_s, u"j"_s, 19}, {-1, QString(), QString(), 0}, {17, QString(), QString(), 0}};
    for (const auto& c : codes) {
        EXPECT_EQ(auswertungen::LStAZeitraumCode(c.index), c.code) << c.index;
        EXPECT_EQ(auswertungen::LStAZeitraumArt(c.index), c.art) << c.index;
        EXPECT_EQ(auswertungen::LStAZeitraumAusListenIndex(c.index), c.zeitraum) << c.index;
        // The reverse mapping is checked only for valid periods.
        if (c.zeitraum) {
            EXPECT_EQ(auswertungen::LStAListenIndexAusZeitraum(c.zeitraum), c.index);
        }
    }
    EXPECT_EQ(auswertungen::LStAZeitraumEintrag(14, 2024), u"3. Quartal 2024"_s);
    EXPECT_EQ(auswertungen::LStAZeitraumEintrag(16, 2024), u"Jahr 2024"_s);
    // Period 43 has list index 14 but number 15, one higher.
    EXPECT_EQ(auswertungen::LStAZeitraumNr(43), 15);

    // The form number by year: 0 before 1999, then steps in 1999, 2007, 2009, 2017, 2018, 2019,
    // 2022 and 2023.
    const std::pair<int, int> formulare[] = {{1998, 0}, {1999, 1}, {2006, 1}, {2007, 2}, {2008, 2}, {2009, 3}, {2016, 3},
                                             {2017, 4}, {2018, 5}, {2019, 6}, {2021, 6}, {2022, 7}, {2023, 8}, {2030, 8}};
    for (const auto& [jahr, n] : formulare)
        EXPECT_EQ(auswertungen::LStAFormularNummer(jahr), n) << jahr;
    // 2016 uses form 3, so its file carries that number. Year 1998 has form 0 and no file.
    EXPECT_EQ(auswertungen::LStAFormularDatei(2016), u"LohnsteuerAnmeldung3.CRD"_s);
    EXPECT_EQ(auswertungen::LStAFormularDatei(1998), QString());
}

TEST(LStAKennzahlen, Ordnungsangaben)
{
    // The code line is always 32 characters. A tax number is cut to 13 characters, or padded with
    // blanks if shorter. The line ends with the two-digit year and the period code, e.g. "2443"
    // for 2024 and code 43; no code leaves two blanks.
    const struct {
        int land, jahr;
        QString steuerNr, code, zeile;
    } faelle[] = {
        // Nordrhein-Westfalen before 2002: "21", "63", "11" at 22 to 27 and nothing at 5 and 6.
        {10, 2001, u"5133081508159"_s, u"01"_s, u"       5133081508159 216311 0101"_s},
        {10, 2002, u"5133081508159"_s, u"01"_s, u"    11 5133081508159   63   0201"_s},
        {7, 2024, u"0123456789012345"_s, u"43"_s, u"    11 0123456789012   63   2443"_s},
        {7, 2024, u"12/345"_s, u"19"_s, u"    11 12/345          63   2419"_s},
        {7, 2024, QString(), QString(), u"    11                 63   24  "_s},
    };
    for (const auto& f : faelle) {
        const QString z = auswertungen::LStOrdnungsangaben(f.land, f.jahr, f.steuerNr, f.code);
        EXPECT_EQ(z.size(), 32);
        EXPECT_EQ(z, f.zeile) << f.land << "/" << f.jahr;
    }
}

TEST(LStAKennzahlen, BerichtsVariablen)
{
    auswertungen::LStAnmeldungSummen s;
    for (int z = 18; z <= 35; ++z)
        s.Zeilenwerte[z] = eur(z * 100 + 0.5);
    s.AnzahlAN = 7;
    auswertungen::LStAVariablenEingaben e;
    e.Bundesland = 10;
    e.ListenIndex = 14;
    e.ZeitraumEintrag = u"3. Quartal 2022"_s;
    e.Berichtigt = true;
    e.SteuerNr = u"5133081508159"_s;
    e.FormularFreigabe = u"Genehmigt"_s;
    const auto wert = [](const std::vector<druck::DruckVariable>& v, const QString& name) -> QString {
        for (const auto& d : v)
            if (d.Name == name)
                return d.Wert.toString();
        return u"<fehlt>"_s;
    };
    for (int jahr : {2006, 2008, 2022, 2024}) {
        SCOPED_TRACE(jahr);
        e.Jahr = jahr;
        const auto v = auswertungen::LStAnmeldungVariablen(s, e);
        // One more variable from 2009, which is also the first year of the Sachzuwendung sum.
        ASSERT_EQ(v.size(), jahr > 2008 ? 46u : 45u);
        EXPECT_TRUE(v[0].Name.isEmpty());
        EXPECT_EQ(v[1].Name, u"LSt.Genehmigung"_s);
        EXPECT_EQ(wert(v, u"LSt.Genehmigung"_s), u"Genehmigt"_s);
        EXPECT_EQ(wert(v, u"LSt.Zeitraum"_s), u"3. Quartal 2022"_s);
        EXPECT_EQ(wert(v, u"LSt.KorrekturMeldung"_s), u"1"_s);
        // The code line ends with the year mod 100 and code 43 from list index 14.
        EXPECT_TRUE(wert(v, u"LSt.Ordnungsangaben"_s).endsWith(QString::number(jahr % 100) + u"43"_s));
        EXPECT_EQ(wert(v, u"LSt.Jahreszahl"_s), QString::number(jahr));
        EXPECT_EQ(v[6].Name, u"LSt.TextZeile20"_s);
        EXPECT_EQ(v[25].Name, u"LSt.KennzifferText29"_s);
        EXPECT_EQ(wert(v, u"LSt.KennzifferText26"_s), u"63"_s);
        EXPECT_EQ(v[26].Name, u"LSt.KennzifferWert18"_s);
        EXPECT_EQ(v[38].Name, u"LSt.KennzifferWert30"_s);
        EXPECT_EQ(wert(v, u"LSt.KennzifferWert23"_s), u"2300,5"_s);
        EXPECT_EQ(v[26].Typ, druck::LL_NUMERIC);
        EXPECT_EQ(wert(v, u"LSt.AnzahlArbeitnehmer"_s), u"7"_s);
        EXPECT_EQ(wert(v, u"LSt.EuroBetrag"_s), u"T"_s);
        EXPECT_EQ(v[40].Typ, druck::LL_BOOLEAN);
        EXPECT_EQ(wert(v, u"LSt.SummeLSt"_s), jahr > 2006 ? u"3300,5"_s : u"<fehlt>"_s);
        EXPECT_EQ(wert(v, u"LSt.SummePauschLStausSachzuwendung"_s), jahr > 2008 ? u"3400,5"_s : u"<fehlt>"_s);
        EXPECT_EQ(wert(v, u"LSt.KennzifferWert35"_s), jahr == 2022 ? u"3500,5"_s : u"<fehlt>"_s);
    }
}

// Shorthands for the expected rows: a number or the text form.
ElsterKennzahl zahl(int kz, std::int64_t w) { return {kz, w, false}; }
// A row in text form. WertText gives at least three digits after an optional sign, e.g. 50 as
// "050" and -5 as "-005", while a number row prints as it is.
ElsterKennzahl text(int kz, std::int64_t w) { return {kz, w, true}; }

TEST(LStAKennzahlen, ElsterZahlen)
{
    using Zeilen = std::map<int, double>;
    // Amounts are in cents. The rows are expected in exact order, and summe is the value of the
    // total.
    const struct {
        const char* name;
        int jahr;
        Zeilen zeilen;
        long anzahl;
        std::vector<ElsterKennzahl> zeilenErwartet;
        std::int64_t summe;
    } faelle[] = {
        {"Solidaritätszuschlag 0,50 als 050", 2024, {{18, 10}, {21, 10}, {22, 0.5}}, 1,
         {zahl(42, 1000), zahl(48, 1000), text(49, 50), zahl(83, 1050), zahl(86, 1)}, 1050},
        {"negative Zeile als -300, 2468,20 als Zahl", 2024, {{18, 2468.2}, {21, 2468.2}, {23, -3}}, 2,
         {zahl(42, 246820), zahl(48, 246820), text(61, -300), zahl(83, 246520), text(49, 0), zahl(86, 2)}, 246520},
        {"leerer Zeitraum 2014", 2014, {}, 3, {text(83, 0), text(49, 0), text(42, 0), text(48, 0), zahl(86, 3)}, 0},
        {"leerer Zeitraum 2013", 2013, {}, 3, {text(83, 0), text(49, 0), zahl(86, 3)}, 0},
        {"nur Energiepreispauschale 2022", 2022, {{21, -3000}, {30, -3000}, {35, 3000}}, 10,
         {zahl(48, -300000), zahl(35, 300000), text(83, -300000), text(49, 0), text(42, 0), zahl(86, 10)}, -300000},
        {"alle Zeilen, halbe Cent von null weg", 2022,
         {{18, 1000}, {19, 100}, {21, 900}, {22, 50}, {23, 80.005}, {24, 20}, {30, 1050}, {31, 30}, {32, 5}, {33, 1000}, {34, 10}},
         4,
         {zahl(42, 100000), zahl(43, 10000), zahl(48, 90000), zahl(49, 5000), zahl(61, 8001), zahl(62, 2000), zahl(41, 3000),
          zahl(47, 500), zahl(44, 1000), zahl(83, 109501), zahl(86, 4)},
         109501},
        {"vor 2007 keine Pauschalzeilen", 2006, {{18, 10}, {21, 10}, {22, 1}, {31, 30}, {32, 5}, {34, 10}}, 1,
         {zahl(42, 1000), zahl(48, 1000), zahl(49, 100), zahl(83, 1100), zahl(86, 1)}, 1100},
        // Each Kennzahl once: a zero total adds the zero rows only for what no line gave.
        {"Lohnsteuer und Energiepreispauschale gleich hoch, August 2022", 2022, {{18, 3000}, {35, 3000}}, 10,
         {zahl(42, 300000), zahl(35, 300000), text(83, 0), text(49, 0), text(48, 0), zahl(86, 10)}, 0},
        {"Kindergeld gleich der Lohnsteuer 2016", 2016, {{18, 100}, {19, 100}}, 1,
         {zahl(42, 10000), zahl(43, 10000), text(83, 0), text(49, 0), text(48, 0), zahl(86, 1)}, 0},
        {"Zeile 21 bei Summe null 2014", 2014, {{18, 50}, {19, 50}, {21, 20}}, 1,
         {zahl(42, 5000), zahl(43, 5000), zahl(48, 2000), text(83, 0), text(49, 0), zahl(86, 1)}, 0},
        {"Kindergeld über der Lohnsteuer", 2023, {{18, 50}, {19, 100}, {21, -50}, {22, 0}}, 1,
         {zahl(42, 5000), zahl(43, 10000), zahl(48, -5000), text(83, -5000), text(49, 0), zahl(86, 1)}, -5000},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Zero-initialised, so a line not given counts as 0.
        std::array<Currency, 36> z{};
        for (const auto& [zeile, betrag] : f.zeilen)
            z[zeile] = eur(betrag);
        // All cases use state 7's Kennzahlen of the year.
        const auto e = auswertungen::LStAElsterZahlenFuellen(z, f.anzahl, f.jahr, auswertungen::KennzahlZeilen(f.jahr, 7));
        EXPECT_EQ(std::vector<ElsterKennzahl>(e.WertArray.begin(), e.WertArray.end()), f.zeilenErwartet);
        EXPECT_EQ(e.Summenwert, f.summe);
    }
    // The padding of WertText: a sign stays in front of the padded digits, and a number row is not
    // padded.
    EXPECT_EQ(text(49, 50).WertText(), u"050"_s);
    EXPECT_EQ(text(61, -300).WertText(), u"-300"_s);
    EXPECT_EQ(text(42, 0).WertText(), u"000"_s);
    EXPECT_EQ(text(83, -5).WertText(), u"-005"_s);
    EXPECT_EQ(zahl(42, 246820).WertText(), u"246820"_s);
}

} // namespace
