// The fund statements of small fixture months: the fund list, the statement lines of every fund
// (each key digit, the years the rules change in, levies of another fund, short-time work, the
// trainee, the miners' fund and both kinds of refund), an independent SQL sum per fund, and the
// stored form of the miners' fund's refunds.
#include "abrechnung/MandantFixture.h"
#include "auswertungen/Beitragswerte.h"
#include "testhilfe/CurrencyAusgabe.h"

#include <QLocale>
#include <map>

namespace {

using abrechnungtest::geld;
using abrechnungtest::Werte;
using auswertungen::Currency;

// Currency from a double, for comparing with the computed amounts.
Currency eur(double d) { return Currency::ausDouble(d); }

// Each test starts with funds 7, 8 and 9 and a counter for personnel numbers.
class Beitragswerte : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        for (int nr : {7, 8, 9})
            kasse(nr);
        // Runs whose UmlagenKKNr is 0, Null or below 1 book their levies at this fund, as the levy
        // case and the SQL of the sum test show.
        m_.FirmenKrankenkasseNr = 9;
    }

    // A pay run of the period with the fields given; by default an insured employee of fund 7.
    void lauf(Werte w)
    {
        // Each run gets a new personnel number, so runs never share an employee.
        mitarbeiter(++personal_);
        // The year comes from m_.AbrJahr at the time of the call. Key "111" puts the employee into
        // health, pension and unemployment group 1 (first, second and third digit).
        Werte v = {{"PersonalNr", personal_}, {"Abrechnungsjahr", m_.AbrJahr}, {"Abrechnungsmonat", 5}, {"KrankenkassenNr", 7},
                   {"SV-Interner Schlüssel", QStringLiteral("111")}, {"Brutto SV", geld(1000)}, {"KuGFiktivEntgelt", geld(0)}};
        for (const auto& [name, wert] : w) {
            bool ersetzt = false;
            // A given field replaces the default of the same name, compared as bytes, or is
            // appended. There is no break, so every matching entry is replaced.
            for (auto& [n, x] : v)
                if (QByteArray(n) == name) {
                    x = wert;
                    ersetzt = true;
                }
            if (!ersetzt)
                v.push_back({name, wert});
        }
        einfuegen("Lohnjournal", v);
    }

    // The fund list and the sums of May, as the window computes them.
    auswertungen::Beitragsergebnis rechnen(bool knappschaft = false)
    {
        liste_ = auswertungen::KassenErmitteln(m_, 5);
        nummern_.clear();
        for (const auto& e : liste_)
            nummern_.push_back(e.Nr);
        return auswertungen::BeitragswerteBerechnen(m_, 5, nummern_, knappschaft, QStringLiteral("Mai %1").arg(m_.AbrJahr));
    }

    int personal_ = 0;
    std::vector<auswertungen::KassenEintrag> liste_;
    std::vector<long> nummern_;
};

// One case of the line test: a name for SCOPED_TRACE, the year, one Werte per run and the expected
// lines. Knappschaft cases list their lines under -1.
struct Fall {
    const char* name;
    int jahr;
    std::vector<Werte> laeufe;
    std::map<long, std::map<int, double>> erwartet;   // fund -> line -> amount; every other line 0
    bool knappschaft = false;
};

TEST_F(Beitragswerte, ZeilenJeKasseNachSchluesselUndJahr)
{
    const auto rv = [](const char* schluessel, double an, double ag) {
        return Werte{{"SV-Interner Schlüssel", QString::fromUtf8(schluessel)}, {"Rentenversicherung", geld(an)}, {"RV AGAnteil", geld(ag)}};
    };
    const auto kv = [](const char* schluessel, double an, double ag, double zusatzAN, double zusatzAG = 0) {
        return Werte{{"SV-Interner Schlüssel", QString::fromUtf8(schluessel)}, {"Krankenversicherung", geld(an)}, {"KV AGAnteil", geld(ag)},
                     {"KVZusatzBetragAN", geld(zusatzAN)}, {"KVZusatzBetragAG", geld(zusatzAG)}};
    };
    const auto pauschal = [](const char* k, double betrag) {
        return Werte{{"SV-Interner Schlüssel", QStringLiteral("900")}, {"PauschalSchlüssel", QString::fromUtf8(k)},
                     {"Pauschal RV", geld(betrag)}, {"Pauschal KV", geld(5)}};
    };
    const auto mini = [](const char* k, double brutto, double rv, double auf) {
        return Werte{{"SV-Interner Schlüssel", QStringLiteral("000")}, {"Minijob GesamtBrutto", geld(brutto)},
                     {"Minijob Pauschalschlüssel", QString::fromUtf8(k)}, {"Minijob RV", geld(rv)},
                     {"Minijob RVAufstockung", geld(auf)}, {"Minijob KV", geld(65)}, {"Minijob U1Betrag", geld(5.5)},
                     {"Minijob U2Betrag", geld(1.1)}, {"Minijob PauschSteuer", geld(10)}, {"Insolvenzgeldumlage", geld(0.3)},
                     {"Brutto SV", geld(0)}};
    };
    const std::vector<Fall> faelle = {
        {"Rentengruppen 1 bis 4 im Jahr 2004", 2004, {rv("010", 10, 10), rv("020", 20, 20), rv("030", 30, 30), rv("040", 40, 40)},
         {{7, {{4, 20}, {5, 40}, {7, 30}, {8, 40}, {12, 130}, {16, 130}}}}},
        {"Rentengruppen 1 bis 4 im Jahr 2005", 2005, {rv("010", 10, 10), rv("020", 20, 20), rv("030", 30, 30), rv("040", 40, 40)},
         {{7, {{4, 60}, {7, 70}, {12, 130}, {16, 130}}}}},
        {"Krankengruppen 2014 behalten den Zusatzbeitrag", 2014,
         {kv("100", 50, 40, 5), kv("200", 60, 50, 5), kv("300", 30, 20, 5), kv("400", 70, 70, 5),
          {{"SV-Interner Schlüssel", QStringLiteral("500")}, {"Gesamtbeitrag freiwillige KV", geld(150)}, {"Krankenversicherung", geld(99)}}},
         {{7, {{0, 90}, {1, 110}, {2, 50}, {13, 150}, {12, 250}, {16, 400}}}}},
        {"ab 2015 jede Krankengruppe ohne Zusatzbeitrag, Zeile 20 mit ihm", 2015,
         {kv("100", 50, 40, 5), kv("200", 60, 50, 5), kv("300", 30, 20, 5),
          {{"SV-Interner Schlüssel", QStringLiteral("500")}, {"Gesamtbeitrag freiwillige KV", geld(150)},
           {"KVZusatzBetragFreiwilligAN", geld(7)}}},
         {{7, {{0, 85}, {1, 105}, {2, 45}, {13, 150}, {20, 15}, {21, 7}, {12, 250}, {16, 400}}}}},
        {"2018 Kurzarbeit: Arbeitgeber-Zusatzbeitrag in Zeile 20", 2018,
         {{{"Krankenversicherung", geld(50)}, {"KV AGAnteil", geld(140)}, {"KVZusatzBetragAN", geld(5)}, {"KVZusatzBetragAG", geld(3)},
           {"Kurzarbeitergeld", geld(200)}, {"Brutto SV", geld(0)}, {"KuGFiktivEntgelt", geld(1000)}, {"SV-Interner Schlüssel", QStringLiteral("100")}}},
         {{7, {{0, 185}, {20, 8}, {12, 193}, {16, 193}}}}},
        {"2019 Zusatzbeitrag beider Seiten", 2019, {kv("100", 50, 40, 5, 5)}, {{7, {{0, 85}, {20, 10}, {12, 95}, {16, 95}}}}},
        // The trainee as the pay run stores him: the whole additional contribution in the
        // employee field, moved with the health share to the employer; no employer half beside it.
        {"Auszubildender unter der Geringverdienergrenze", 2024,
         {{{"SV-Interner Schlüssel", QStringLiteral("111")}, {"Krankenversicherung", geld(0)}, {"KV AGAnteil", geld(48.90)},
           {"KVZusatzBetragAN", geld(5.10)}, {"KVZusatzBetragAG", geld(0)}, {"Rentenversicherung", geld(0)}, {"RV AGAnteil", geld(55.80)},
           {"Arbeitslosenversicherung", geld(0)}, {"AV AGAnteil", geld(7.80)}}},
         {{7, {{0, 43.80}, {4, 55.80}, {6, 7.80}, {20, 5.10}, {12, 112.50}, {16, 112.50}}}}},
        {"Pflege und Arbeitslosigkeit", 2024,
         {{{"PV", 0}, {"Pflegeversicherung", geld(17)}, {"PflegeversicherungAGAnteil", geld(12)}, {"SV-Interner Schlüssel", QStringLiteral("001")},
           {"Arbeitslosenversicherung", geld(13)}, {"AV AGAnteil", geld(13)}},
          {{"PV", 3}, {"Gesamtbeitrag freiwillige PV", geld(40)}, {"Pflegeversicherung", geld(99)}, {"SV-Interner Schlüssel", QStringLiteral("002")},
           {"Arbeitslosenversicherung", geld(0)}, {"AV AGAnteil", geld(13)}},
          {{"PV", 1}, {"Pflegeversicherung", geld(99)}, {"SV-Interner Schlüssel", QStringLiteral("003")}, {"AV AGAnteil", geld(99)}}},
         {{7, {{3, 29}, {14, 40}, {6, 26}, {9, 13}, {12, 68}, {16, 108}}}}},
        {"Pauschale Rente 2004", 2004, {pauschal("101", 11), pauschal("102", 12), pauschal("103", 13), pauschal("104", 14), pauschal("105", 15), pauschal("101", -3)},
         {{7, {{17, 30}, {18, 11}, {19, 12}, {4, 13}, {5, 14}, {12, 80}, {16, 80}}}}},
        {"Pauschale Rente 2005", 2005, {pauschal("101", 11), pauschal("102", 12), pauschal("103", 13), pauschal("104", 14), pauschal("1", 15)},
         {{7, {{17, 25}, {18, 23}, {4, 27}, {12, 75}, {16, 75}}}}},
        {"Umlagen bei einer anderen Kasse, ohne Umlagekasse bei der Firmenkasse", 2010,
         {{{"SV-Interner Schlüssel", QStringLiteral("900")}, {"UmlagenKKNr", 8}, {"Umlage1", geld(10)}, {"Umlage2", geld(3)},
           {"Insolvenzgeldumlage", geld(1)}, {"Pauschal KV", geld(4)}, {"KVZusatzBetragAN", geld(9)}},
          {{"KrankenkassenNr", 8}, {"UmlagenKKNr", 0}, {"Umlage1", geld(20)}, {"Insolvenzgeldumlage", geld(2)}},
          {{"KrankenkassenNr", 8}, {"Insolvenzgeldumlage", geld(0.5)}}},
         {{7, {{17, 4}, {12, 4}, {16, 4}}},
          {8, {{10, 10}, {11, 3}, {19, 1.5}, {12, 14.5}, {16, 14.5}}},
          {9, {{10, 20}, {19, 2}, {12, 22}, {16, 22}}}}},
        {"Insolvenzgeldumlage 2008 nicht", 2008, {{{"Insolvenzgeldumlage", geld(2)}, {"Pauschal KV", geld(1)}}}, {{7, {{17, 1}, {12, 1}, {16, 1}}}}},
        {"Insolvenzgeldumlage 2009", 2009, {{{"Insolvenzgeldumlage", geld(2)}, {"Pauschal KV", geld(1)}}}, {{7, {{17, 1}, {19, 2}, {12, 3}, {16, 3}}}}},
        {"Knappschaft 2004", 2004, {mini("101", 400, 48, 0), mini("102", 400, 20, 5), mini("103", 400, 1, 0), mini("104", 400, 2, 0), mini("10", 400, 7, 0)},
         {{-1, {{10, 27.5}, {11, 5.5}, {17, 325}, {13, 50}, {18, 49}, {19, 27}, {12, 434}, {16, 484}}}}, true},
        {"Knappschaft 2009", 2009, {mini("101", 400, 48, 0), mini("104", 400, 2, 0), {{"Insolvenzgeldumlage", geld(9)}, {"Minijob GesamtBrutto", geld(0)}}},
         {{-1, {{10, 11}, {11, 2.2}, {17, 130}, {13, 20}, {18, 50}, {19, 0.6}, {12, 193.8}, {16, 213.8}}}}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // All cases share the fixture, so the journal is emptied first and each case sees only its
        // own runs.
        db().Execute(QStringLiteral("DELETE FROM Lohnjournal"), dao::dbFailOnError);
        periode(f.jahr, 5, 7);
        for (const Werte& w : f.laeufe)
            lauf(w);
        // Cleared so an empty message list after rechnen means this computation raised no message.
        dialoge_.leeren();
        const auswertungen::Beitragsergebnis e = rechnen(f.knappschaft);
        EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
        for (std::size_t r = 1; r < e.Beitragswerte.size(); ++r) {
            // In miners' fund mode every row is checked against the -1 entry.
            const long nr = f.knappschaft ? -1 : nummern_[r];
            const auto it = f.erwartet.find(nr);
            for (int z = 0; z < auswertungen::Zeilenzahl; ++z) {
                // A fund or line absent from erwartet must be 0.
                const double soll = it == f.erwartet.end() || !it->second.count(z) ? 0.0 : it->second.at(z);
                EXPECT_EQ(e.Beitragswerte[r][static_cast<std::size_t>(z)], eur(soll)) << "Kasse " << nr << " Zeile " << z;
            }
        }
        if (!f.knappschaft) {
            // A fund is listed only when the month gives it something, so most cases list just
            // fund 7. The levy case lists all three, fund 9 only through a levy.
            EXPECT_EQ(e.Beitragswerte.size(), f.erwartet.size() + 1);
        }
        // Row 0 must be the sum of all fund rows, line by line.
        for (int z = 0; z < auswertungen::Zeilenzahl; ++z) {
            Currency summe;
            for (std::size_t r = 1; r < e.Beitragswerte.size(); ++r)
                summe += e.Beitragswerte[r][static_cast<std::size_t>(z)];
            EXPECT_EQ(e.Beitragswerte[0][static_cast<std::size_t>(z)], summe) << "Zeile " << z;
        }
    }
}

TEST_F(Beitragswerte, MinijobRenteNachSchluesselUndKurzarbeitJeKasse)
{
    periode(2005, 5, 7);
    lauf({{"SV-Interner Schlüssel", QStringLiteral("000")}, {"Minijob GesamtBrutto", geld(400)}, {"Minijob Pauschalschlüssel", QStringLiteral("103")},
          {"Minijob RV", geld(48)}, {"Minijob RVAufstockung", geld(12)}});
    lauf({{"SV-Interner Schlüssel", QStringLiteral("000")}, {"Minijob GesamtBrutto", geld(400)}, {"Minijob Pauschalschlüssel", QStringLiteral("1")},
          {"Minijob RV", geld(8)}});
    auswertungen::Beitragsergebnis e = rechnen(true);
    EXPECT_EQ(e.MinijobRVWerte[3], eur(60));
    EXPECT_EQ(e.MinijobRVWerte[0], eur(8));
    EXPECT_EQ(e.Beitragswerte[1][18], eur(60));
    // Heading and caption name the miners' fund here and the health funds in the next computation.
    EXPECT_EQ(e.Ueberschrift, QStringLiteral("Bundesknappschaft-Beitragsnachweis: Mai 2005"));
    EXPECT_EQ(e.Caption, QStringLiteral("Bundesknappschaft-Abrechnung Mai 2005"));

    lauf({{"KrankenkassenNr", 8}, {"Kurzarbeitergeld", geld(300)}});
    e = rechnen();
    // Fund 7 holds only Minijob runs and is not listed, while fund 8 is. KurzarbeitKasse runs
    // parallel to nummern_ and marks fund 8 for its short-time run.
    ASSERT_EQ(nummern_, (std::vector<long>{-1, 8}));
    EXPECT_EQ(e.KurzarbeitKasse, (std::vector<bool>{false, true}));
    EXPECT_EQ(e.Caption, QStringLiteral("Krankenkassen-Abrechnung Mai 2005"));
}

TEST_F(Beitragswerte, ErstattungenAusTabelleUndEinstellung)
{
    periode(2024, 5, 7);
    lauf({{"Pauschal KV", geld(30)}});
    // Refunds count by fund, year and month. Fund 9's April refund is left out and fund 9 is not
    // listed, while fund 8 is listed through its refund alone.
    einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 5}, {"Erstattung", geld(120)}});
    einfuegen("KKErstattungen", {{"KKNr", 8}, {"Jahr", 2024}, {"Monat", 5}, {"Erstattung", geld(45.5)}});
    einfuegen("KKErstattungen", {{"KKNr", 9}, {"Jahr", 2024}, {"Monat", 4}, {"Erstattung", geld(99)}});
    auswertungen::Beitragsergebnis e = rechnen();
    ASSERT_EQ(nummern_, (std::vector<long>{-1, 7, 8}));
    EXPECT_EQ(e.Beitragswerte[1][15], eur(120));
    EXPECT_EQ(e.Beitragswerte[1][16], eur(-90));
    EXPECT_EQ(e.Beitragswerte[2][16], eur(-45.5));
    EXPECT_EQ(e.Beitragswerte[0][16], eur(-135.5));
    EXPECT_TRUE(dialoge_.texte().isEmpty());

    // The miners' fund: the fifth piece of the year's setting, also without a Minijob run.
    m_.EinstellungSchreiben(QStringLiteral("KnappschaftLFZG2024"), QStringLiteral(";;;; 12.5;;;;;;;;"));
    e = rechnen(true);
    EXPECT_EQ(e.Beitragswerte[1][15], eur(12.5));
    EXPECT_EQ(e.Beitragswerte[1][16], eur(-12.5));
    // With 1 in the first piece and no fifth piece, May's refund is 0.
    m_.EinstellungSchreiben(QStringLiteral("KnappschaftLFZG2024"), QStringLiteral(" 1;"));
    EXPECT_EQ(rechnen(true).Beitragswerte[1][15], eur(0));
}

// A fund whose only run is full short-time work with levies is found by the pay-run query and the
// levy query; runs saved before a field existed hold Null there. Each fund shows once, its refund
// once, and every amount finds its fund.
TEST_F(Beitragswerte, JedeKasseEinmalUndNullAlsNull)
{
    periode(2024, 5, 7);
    lauf({{"Brutto SV", geld(0)}, {"KuGFiktivEntgelt", geld(1500)}, {"Kurzarbeitergeld", geld(400)}, {"UmlagenKKNr", 7},
          {"Umlage1", geld(12)}, {"KV AGAnteil", geld(200)}});
    einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 5}, {"Erstattung", geld(50)}});
    lauf({{"KrankenkassenNr", 8}, {"KuGFiktivEntgelt", QVariant()}, {"Minijob GesamtBrutto", geld(0)}, {"Krankenversicherung", geld(70)}});
    lauf({{"KrankenkassenNr", 8}, {"Brutto SV", QVariant()}, {"SV-Interner Schlüssel", QStringLiteral("000")}, {"UmlagenKKNr", QVariant()},
          {"Umlage1", geld(8)}});
    const auswertungen::Beitragsergebnis e = rechnen();
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(nummern_, (std::vector<long>{-1, 7, 8, 9}));
    EXPECT_EQ(e.Beitragswerte[1][15], eur(50));
    EXPECT_EQ(e.Beitragswerte[1][16], eur(162));
    EXPECT_EQ(e.Beitragswerte[2][0], eur(70));
    EXPECT_EQ(e.Beitragswerte[3][10], eur(8));
    // The sum row shows the refund once: 50.
    EXPECT_EQ(e.Beitragswerte[0][15], eur(50));
}

// Line 16 plus line 15 of each fund against a sum written straight in SQL over the fund's runs:
// both shares, the employer's additional contribution, flat rates, and the levies and insolvency
// levy of the runs that name it as levy fund.
TEST_F(Beitragswerte, ZahlungJeKasseGleichDerSummeIhrerLaeufe)
{
    periode(2024, 5, 7);
    int i = 0;
    // Seven keys times three funds give 21 runs numbered by i. i decides PV (0 to 3), the employer
    // additional contribution, the voluntary and flat amounts and the levies, so many combinations
    // meet in each fund.
    for (const char* schluessel : {"111", "321", "012", "141", "511", "000", "100"}) {
        for (long kasse : {7L, 8L, 9L}) {
            ++i;
            // A first digit from 1 to 3 (compulsory health) gets the employee additional
            // contribution.
            const bool pflicht = schluessel[0] >= '1' && schluessel[0] <= '3';
            // The levy fund is none (so firm fund 9) when i is a multiple of 7. It is the next
            // fund (7→8, 8→9, 9→7) when i is a multiple of 3, and the run's own fund otherwise.
            // For example, i=3 is key 111 at fund 9 with levies at 7, and i=7 is key 012 at fund 7
            // with levy fund 0.
            const long umlagekasse = i % 7 == 0 ? 0 : i % 3 == 0 ? (kasse == 9 ? 7 : kasse + 1) : kasse;
            lauf({{"KrankenkassenNr", static_cast<qlonglong>(kasse)}, {"SV-Interner Schlüssel", QString::fromLatin1(schluessel)},
                  {"PV", i % 4}, {"Krankenversicherung", geld(100 + i)}, {"KV AGAnteil", geld(90 + i)}, {"KVZusatzBetragAN", geld(pflicht ? 8.5 : 0)},
                  {"KVZusatzBetragAG", geld(i % 2 ? 8.5 : 0)}, {"Gesamtbeitrag freiwillige KV", geld(i % 3 == 0 ? 200 : 0)},
                  {"Pflegeversicherung", geld(20 + i)}, {"PflegeversicherungAGAnteil", geld(17)}, {"Gesamtbeitrag freiwillige PV", geld(i % 4 == 3 ? 30 : 0)},
                  {"Rentenversicherung", geld(93)}, {"RV AGAnteil", geld(93.01)}, {"Arbeitslosenversicherung", geld(13)}, {"AV AGAnteil", geld(12.99)},
                  {"Pauschal KV", geld(i % 5 == 0 ? 13 : 0)}, {"Pauschal RV", geld(i % 5 == 0 ? 15 : 0)}, {"PauschalSchlüssel", QStringLiteral("103")},
                  {"UmlagenKKNr", static_cast<qlonglong>(umlagekasse)}, {"Umlage1", geld(i % 2 ? 11.11 : 0)},
                  {"Umlage2", geld(i % 3 == 0 ? 2.22 : 0)}, {"Insolvenzgeldumlage", geld(0.66)}});
        }
    }
    const auswertungen::Beitragsergebnis e = rechnen();
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
    // The sum row and funds 7, 8 and 9.
    ASSERT_EQ(nummern_.size(), 4u);
    // Every term its own SUM (the Jet reading of SQL turns "+" into a function of its own).
    const QString h = QStringLiteral("substr([SV-Interner Schlüssel], 1, 1)"), p = QStringLiteral("substr([SV-Interner Schlüssel], 2, 1)"),
                  a = QStringLiteral("substr([SV-Interner Schlüssel], 3, 1)");
    // Each term is its own SUM over a CASE, with Null read as 0.
    const auto wenn = [](const QString& bedingung, const char* feld) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN COALESCE([%2], 0) ELSE 0 END)").arg(bedingung, QString::fromUtf8(feld));
    };
    const QStringList eigene = {
        wenn(h + QStringLiteral(" IN ('1','2','3')"), "Krankenversicherung"), wenn(h + QStringLiteral(" IN ('1','2','3')"), "KV AGAnteil"),
        wenn(h + QStringLiteral(" = '5'"), "Gesamtbeitrag freiwillige KV"), wenn(QStringLiteral("PV = 0"), "Pflegeversicherung"),
        wenn(QStringLiteral("PV = 0"), "PflegeversicherungAGAnteil"), wenn(QStringLiteral("PV = 3"), "Gesamtbeitrag freiwillige PV"),
        wenn(p + QStringLiteral(" IN ('1','2')"), "Rentenversicherung"), wenn(p + QStringLiteral(" IN ('1','2','3','4')"), "RV AGAnteil"),
        wenn(a + QStringLiteral(" IN ('1','2')"), "Arbeitslosenversicherung"), wenn(a + QStringLiteral(" IN ('1','2')"), "AV AGAnteil"),
        wenn(QStringLiteral("1"), "Pauschal KV"), wenn(QStringLiteral("[Pauschal RV] > 0"), "Pauschal RV"), wenn(QStringLiteral("1"), "KVZusatzBetragAG")};
    // A run's levies belong to fund %2 when it has a nonzero Umlage1 or Umlage2 and its levy fund
    // is %2. If the levy fund is Null or below 1, the firm fund %1 stands in for it.
    const QString umlagekasse = QStringLiteral("(COALESCE(Umlage1, 0) <> 0 OR COALESCE(Umlage2, 0) <> 0) AND "
                                               "CASE WHEN COALESCE(UmlagenKKNr, 0) < 1 THEN %1 ELSE UmlagenKKNr END = %2");
    for (std::size_t r = 1; r < nummern_.size(); ++r) {
        const long k = nummern_[r];
        // The first arg fills %1 with the firm fund, the second fills %2 with k.
        const QString levy = umlagekasse.arg(m_.FirmenKrankenkasseNr).arg(k);
        QStringList spalten = eigene;
        // The insolvency levy goes with the levy fund when a run has levies, and with the run's
        // own fund otherwise.
        QStringList umlagen = {wenn(levy, "Umlage1"), wenn(levy, "Umlage2"), wenn(levy, "Insolvenzgeldumlage"),
                               wenn(QStringLiteral("COALESCE(Umlage1, 0) = 0 AND COALESCE(Umlage2, 0) = 0 AND KrankenkassenNr = %1").arg(k),
                                    "Insolvenzgeldumlage")};
        Currency sql;
        // a1 sums over the fund's own runs and a2 over every run, since levies can belong to
        // another fund.
        dao::Recordset a1 = db().OpenRecordset(QStringLiteral("SELECT ") + spalten.join(QStringLiteral(", ")) +
                                                   QStringLiteral(" FROM Lohnjournal WHERE KrankenkassenNr = %1").arg(k),
                                               dao::dbOpenDynaset, dao::dbReadOnly);
        dao::Recordset a2 = db().OpenRecordset(QStringLiteral("SELECT ") + umlagen.join(QStringLiteral(", ")) + QStringLiteral(" FROM Lohnjournal"),
                                               dao::dbOpenDynaset, dao::dbReadOnly);
        // Each query yields one row; all its columns add up to the expected payment.
        for (dao::Recordset* rs : {&a1, &a2})
            for (int i = 0; i < rs->Fields().Count(); ++i)
                sql += rs->Fields(i).alsCurrency();
        EXPECT_EQ(e.Beitragswerte[r][16] + e.Beitragswerte[r][15], sql) << "Kasse " << k;
    }
}

// Line 19 is the miners' fund's insolvency levy only while the miners' fund is shown: back in the
// funds' display, and so in the funds' print, it keeps the label of its year.
TEST(Beitragsanzeige, Zeile19NachDerGezeigtenKasse)
{
    const struct {
        int jahr;
        const char* kassen;
    } faelle[] = {{2003, "Pauschal RV Angestellte"}, {2004, "Pauschal RV Angestellte"},
                  {2007, "Pauschal RV Angestellte"}, {2010, "Insolvenzgeldumlage"}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.jahr);
        auto texte = auswertungen::Zeilentexte(fall.jahr);
        // One Anzeige goes through all five calls with alternating modes, so a label left over
        // from the previous mode would show.
        auswertungen::Anzeige a;
        for (bool knappschaft : {false, true, false, true, false}) {
            auswertungen::BeitragsAnzeige(texte, a, fall.jahr, knappschaft);
            const QString erwartet = knappschaft ? QStringLiteral("Insolvenzgeldumlage") : QString::fromUtf8(fall.kassen);
            EXPECT_EQ(a[19].text, erwartet) << (knappschaft ? "Knappschaft" : "Kassen");
            EXPECT_EQ(auswertungen::Beitragsvariable(a[19].text), QStringLiteral("Beitragsnachweis.") + erwartet);
        }
    }
}

// LfzgText writes twelve amounts, each piece ended by ';'. Zero is written as empty, a positive
// amount with a leading blank, a negative one with '-'. A point is the decimal mark, trailing
// zeros are dropped and the value is rounded to the cent, e.g. raw 123456 (12.3456) becomes "
// 12.35".
TEST(LfzgText, RundeUndOrtsunabhaengig)
{
    std::array<Currency, 12> b{};
    b[2] = eur(1234.5);
    b[4] = eur(-7);
    b[6] = Currency::ausRoh(123456);   // 12.3456 is kept to the cent
    const QString text = QStringLiteral(";; 1234.5;;-7;; 12.35;;;;;;");
    for (const char* ort : {"de_DE", "C"}) {
        SCOPED_TRACE(ort);
        // The default locale is saved and restored so the German setting does not carry into later
        // tests; under both locales, writing and reading must agree.
        const QLocale vorher;
        QLocale::setDefault(QLocale(QString::fromLatin1(ort)));
        EXPECT_EQ(auswertungen::LfzgText(b), text);
        std::array<Currency, 12> zurueck = auswertungen::LfzgLesen(text);
        EXPECT_EQ(auswertungen::LfzgText(zurueck), text);
        EXPECT_EQ(zurueck[2], eur(1234.5));
        EXPECT_EQ(zurueck[4], eur(-7));
        QLocale::setDefault(vorher);
    }
    // Twelve zero amounts give twelve empty pieces.
    EXPECT_EQ(auswertungen::LfzgText({}), QStringLiteral(";;;;;;;;;;;;"));
    // Fewer pieces are 0, more are ignored, a piece that is no number reads as 0.
    const auto kurz = auswertungen::LfzgLesen(QStringLiteral(" abc; 2,5;x3"));
    EXPECT_EQ(kurz[0], eur(0));
    // " 2,5" reads as 2: a comma is not a decimal mark here.
    EXPECT_EQ(kurz[1], eur(2));
    EXPECT_EQ(kurz[2], eur(0));
    EXPECT_EQ(kurz[11], eur(0));
    // A thirteenth piece is ignored, so the last month stays 0.
    EXPECT_EQ(auswertungen::LfzgLesen(QStringLiteral(";;;;;;;;;;;; 5; 6;"))[11], eur(0));
    // " 1e300" reads as 0 as well.
    EXPECT_EQ(auswertungen::LfzgLesen(QStringLiteral(" 1e300;"))[0], eur(0));
}

} // namespace
