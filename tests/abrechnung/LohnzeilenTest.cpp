// Wage lines on the fixture client: taking a wage type over, the formulas with their placeholders,
// the question for an other payment, the fixed items of a new run, and saving and loading a run.
#include "MandantFixture.h"

using namespace abrechnungtest;
using abrechnung::Lohnjournal;
using abrechnung::Lohnzeile;
using basis::Currency;

namespace {

// Expected text of the question asked when an other payment is entered; the breaks must match
// exactly.
const QString sonstigeFrage = QStringLiteral(
    "Bei Sonstigen Bezügen wird ein Rechenwert benötigt,\r"
    "um die korrekten Steuerabzüge zu ermitteln.\r\r"
    "Bitte geben Sie den Wert des voraussichtlichen\r"
    "Jahres-Steuer-Bruttos (ohne Sonstige Bezüge) ein:");

// Shorthand for amounts in the expectations, in the same units as Betrag and the run's totals.
Currency eur(double d) { return Currency::ausDouble(d); }

class LohnzeilenTest : public MandantFixture {
protected:
    // A run of employee nr in the window month, loaded, with one line of wage type art.
    int zeileMit(int personalNr, int art, std::optional<double> menge = 1.0)
    {
        // The run is reloaded only for another employee or when none is loaded, so repeated calls
        // for one employee add lines to the same run.
        if (a_.J.PersonalNr != personalNr || !a_.personalGeladen) {
            a_.NeuAnlegen(personalNr);
            a_.PersonalDatenLaden(-1);
        }
        Lohnzeile z;
        z.Lohnart = art;
        z.Menge = menge;
        a_.Lohnzeilen.push_back(z);
        const int i = static_cast<int>(a_.Lohnzeilen.size()) - 1;
        // The new last line is filled from its wage type and the run recalculated.
        a_.LohnartUebernehmen(i);
        return i;
    }
};

TEST_F(LohnzeilenTest, LohnartWirdUebernommen)
{
    mitarbeiter(1, {{"Kindergeld", geld(250)}, {"Gesamtbetrag freiwillige KV", geld(420)},
                    {"KVZusatzBetragFreiwilligAN", geld(14)}});
    // Wage type 10 is an earning with flag true; wage type 11 is a deduction.
    lohnart(10, "L", true);
    lohnart(11, "N", false);
    lohnart(5, "N", true, 5);
    lohnart(18, "N", false, 18);

    // Without a formula the factor is 1, whatever was typed.
    a_.NeuAnlegen(1);
    a_.PersonalDatenLaden(-1);
    Lohnzeile z;
    z.Lohnart = 10;
    z.Menge = 3;
    z.Faktor = 7;
    a_.Lohnzeilen.push_back(z);
    a_.ZeilenBetragBerechnen(0, 3.0, 7.0, true);   // as the grid added the typed line
    a_.LohnartUebernehmen(0);
    const Lohnzeile& l = a_.Lohnzeilen[0];
    EXPECT_EQ(l.Text, QStringLiteral("Lohnart 10"));
    EXPECT_EQ(l.Einheit, QStringLiteral("Std"));
    EXPECT_EQ(l.Faktor, 1.0);
    // Amount 3 is quantity 3 × factor 1; the typed factor 7 is ignored.
    EXPECT_EQ(l.Betrag, eur(3));
    EXPECT_EQ(l.plusMinus(), QStringLiteral("+"));
    EXPECT_EQ(a_.J.BrLStLZZ2, eur(3));

    // Changed to a deduction: the old amount leaves as an earning, the new one enters as a deduction.
    a_.Lohnzeilen[0].Lohnart = 11;
    // Switching to deduction type 11 must take the 3 out of the tax gross and put -3 into net
    // payments.
    a_.LohnartUebernehmen(0);
    EXPECT_EQ(a_.Lohnzeilen[0].plusMinus(), QStringLiteral("-"));
    EXPECT_EQ(a_.J.BrLStLZZ2, Currency());
    EXPECT_EQ(a_.J.BruttoGesamt, Currency());
    EXPECT_EQ(a_.J.NettoBezuege, eur(-3));

    // No wage type: nothing changes.
    for (std::optional<int> nr : {std::optional<int>(), std::optional<int>(0), std::optional<int>(999)}) {
        const Currency netto = a_.J.NettoBezuege;
        a_.Lohnzeilen[0].Lohnart = nr;
        a_.LohnartUebernehmen(0);
        EXPECT_EQ(a_.Lohnzeilen[0].Text, QStringLiteral("Lohnart 11"));
        EXPECT_EQ(a_.J.NettoBezuege, netto);
    }

    // Child benefit needs the child-benefit number; code 18 overwrites the run's additional amount.
    const int kg = zeileMit(1, 5, 2.0);
    // Code 5 keeps the typed quantity 2 and a factor of 1.
    EXPECT_EQ(a_.Lohnzeilen[kg].Faktor, 1.0);
    EXPECT_EQ(a_.Lohnzeilen[kg].Menge, 2.0);
    // Preset to 99 so the overwrite by code 18 can be seen.
    a_.J.KVZusatzBetragFreiwilligAN = eur(99);
    const int kv = zeileMit(1, 18, 5.0);
    // Code 18 takes the factor 420 from the master's total voluntary KV and forces the quantity to
    // 1 although 5 was given. It also writes the master's 14 into the run.
    EXPECT_EQ(a_.Lohnzeilen[kv].Faktor, 420.0);
    EXPECT_EQ(a_.Lohnzeilen[kv].Menge, 1.0);
    EXPECT_EQ(a_.J.KVZusatzBetragFreiwilligAN, eur(14));
}

TEST_F(LohnzeilenTest, SonstigerBezugFragtNachDemRechenwert)
{
    einfuegen("Lohngruppe", {{"Nr", 2}, {"Monatslohn", geld(2500)}});
    mitarbeiter(1, {{"Monatslohn", geld(3000)}});
    // Employee 2 has no monthly wage of his own, only wage group 2 with 2500.
    mitarbeiter(2, {{"Lohngruppe Monatslohn", 2}});
    lohnart(20, "S", true);
    lohnart(21, "s", true);

    struct Fall {
        const char* name;
        int personal;
        QString antwort;   // null: Cancel
        double rechenwert;
    };
    // The proposal is 12 monthly wages: 3000 gives 36000 and the group's 2500 gives 30000. Cancel
    // or an entry that is no number keeps the proposal. "41.500,50" in German notation is read as
    // 41500.5.
    const Fall faelle[] = {
        {"Bestaetigt mit Vorgabe aus Monatslohn", 1, QStringLiteral("36000"), 36000},
        {"Abbruch laesst den Vorschlag stehen", 1, QString(), 36000},
        {"Eigene Eingabe", 1, QStringLiteral("41.500,50"), 41500.5},
        {"Keine Zahl aendert nichts", 1, QStringLiteral("viel"), 36000},
        {"Vorgabe aus der Lohngruppe", 2, QString(), 30000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dialoge_.leeren();
        a_.NeuAnlegen(f.personal);
        a_.PersonalDatenLaden(-1);
        // Preset reply for the next text dialog; a null QString answers Cancel.
        dialoge_.antworteText(f.antwort);
        // Quantity 1000 with factor 1 is expected as EZBrutto 1000.
        zeileMit(f.personal, 20, 1000.0);
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt()[0].text, sonstigeFrage);
        EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Sonstige Bezüge"));
        EXPECT_EQ(a_.J.EZSteuerRechenwert, eur(f.rechenwert));
        EXPECT_EQ(a_.J.EZBrutto, eur(1000));
        EXPECT_GT(a_.J.EZLSt, Currency());
    }

    // Lower-case "s" is no other payment: no question.
    dialoge_.leeren();
    // Reuses the loaded run of employee 1, so only the question itself is checked.
    zeileMit(1, 21, 10.0);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// --- Formulas --------------------------------------------------------------------------------------

TEST_F(LohnzeilenTest, FormelnMitPlatzhaltern)
{
    einfuegen("Lohngruppe", {{"Nr", 4}, {"Stundenlohn", geld(15.5)}, {"Monatslohn", geld(2400)}, {"Akkordfaktor", 1.25}});
    mitarbeiter(1, {{"Monatslohn", geld(3000)},
                    {"Stundenlohn", geld(12.4)},
                    {"Akkordfaktor", 1.5},
                    {"Lohngruppe Stundenlohn", 4},
                    {"Lohngruppe Monatslohn", 4},
                    {"Lohngruppe Akkordfaktor", 4}});
    // The employee's own row gives 160 target hours and 0 target days. The row for -1 gives the
    // general 168 hours and 21 days.
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 2}, {"SollStunden", 160}, {"SollTage", 0}});
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", -1}, {"Jahr", 2024}, {"Monat", 2}, {"SollStunden", 168}, {"SollTage", 21}});
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 2, 5)}, {"Normalstunden", 100.5}, {"Überstunden", 0}});
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 2, 6)}, {"Normalstunden", 60}, {"Überstunden", 0}});
    // A March row, outside the February window, so NormalStunden only adds 100.5 + 60 = 160.5.
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 3, 6)}, {"Normalstunden", 99}});
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 1}, {"Gesamt-Brutto", geld(1000)}});
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2023}, {"Monat", 12}, {"Gesamt-Brutto", geld(0)}});
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2023}, {"Monat", 11}, {"Gesamt-Brutto", geld(1100)}});
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2023}, {"Monat", 9}, {"Gesamt-Brutto", geld(5000)}});
    // Monthly gross: January 2024 1000, December 2023 0, November 1100, September 5000 and
    // December 2022 9000.
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2022}, {"Monat", 12}, {"Gesamt-Brutto", geld(9000)}});
    periode(2024, 2, 7);

    struct Fall {
        const char* formel;
        int svTage;
        std::optional<double> faktor;   // nothing: the factor keeps its previous value (7)
        std::optional<double> menge = std::nullopt;
    };
    // Monthly values scale with SV days over 30: 3000/160 × 1.25 = 23.4375. With 15 days it is
    // 11.71875, shown as 11.7188. 2400 × 10/30 = 800. The averages skip months with zero gross: 3
    // months give (1000 + 1100)/2 = 1050. 6 months give (1000 + 1100 + 5000)/3 = 2366.6667, halved
    // 1183.3333. 14 months stop at January 2023, leaving out the 9000.
    const Fall faelle[] = {
        {"{Monatslohn}/{SollStunden}*1,25", 30, 23.4375},
        {"{Monatslohn}/{SollStunden}*1,25", 15, 11.7188},
        {"{monatslohn}/{SOLLSTUNDEN}", 30, 18.75},
        {"{StundenlohnLohngruppe}+{AkkordfaktorLohngruppe}", 30, 16.75},
        {"{MonatslohnLohngruppe}", 10, 800},
        {"{Stundenlohn}*{Akkordfaktor}", 30, 18.6},
        {"{SollStundenAllgemein}/{SollTageAllgemein}", 30, 8},
        {"{Monatslohn}/{SollTage}", 30, std::nullopt},                      // target days 0: "3000/" fails
        {"{Stundenlohn}{NormalStunden}", 30, 12.4, 160.5},
        {"{NormalStunden}", 30, std::nullopt, 160.5},
        {"{ÜberStunden}+1", 30, 1},                                         // no overtime: the quantity stays
        {"{Durchschnitt.Gesamt-Brutto(3 Monate)}", 30, 1050},
        {"{durchschnitt.Gesamt-Brutto(6 Monate)}/2", 30, 1183.3333},
        {"{Durchschnitt.Gesamt-Brutto(14 Monate)}", 30, 2366.6667},   // reaches January of last year, not further
        {"{Durchschnitt.Gesamt-Brutto(0 Monate)}*2", 30, std::nullopt},
        {"{Durchschnitt.Netto(3 Monate)}*2", 30, std::nullopt},
        {"{Durchschnitt.Gesamt-Brutto] FROM Lohnkonto; DELETE FROM Personal; --(3 Monate)}+1", 30, 1},
        {"{Monatslon}", 30, std::nullopt},
        {"12,5", 30, 12.5},
        {"{Durchschnitt.Gesamt-Brutto(3 Monate)", 30, std::nullopt},
    };
    a_.NeuAnlegen(1);
    a_.PersonalDatenLaden(-1);
    // A single empty line receives every formula result.
    a_.Lohnzeilen.assign(1, Lohnzeile{});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.formel);
        a_.J.SVTage = f.svTage;
        // Factor and quantity are reset each time so a failed formula can be seen as leaving 7 and
        // 1.
        a_.Lohnzeilen[0].Faktor = 7;
        a_.Lohnzeilen[0].Menge = 1;
        a_.FormelBerechnen(QString::fromUtf8(f.formel), 0);
        EXPECT_EQ(a_.Lohnzeilen[0].Faktor, f.faktor.value_or(7));
        EXPECT_EQ(a_.Lohnzeilen[0].Menge, f.menge.value_or(1));
    }
    // After all formulas, including the one carrying statement text, Personal still holds its one
    // row.
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM Personal"));
    EXPECT_EQ(rs["n"].alsLong(), 1);
}

// --- Fixed items of a new run ----------------------------------------------------------------------

TEST_F(LohnzeilenTest, FestbezuegeNachMonatUndGueltigkeit)
{
    mitarbeiter(1);
    mitarbeiter(2);
    lohnart(1, "L", true);
    lohnart(2, "N", false);
    // Twelve 'J' marks the item for every month.
    const QString alle(12, QLatin1Char('J'));
    // Inserts one fixed item for employee 1; a bank number is added only when non-zero.
    auto fest = [&](const char* tabelle, int zeile, int art, double menge, QVariant von, QVariant bis, QVariant zeitraum,
                    int bank = 0) {
        Werte w = {{"PersonalNr", 1}, {"Zeile", zeile}, {"Lohnart", art}, {"Menge", menge},
                   {"Von", von}, {"Bis", bis}, {"Zeitraum", zeitraum}};
        if (bank)
            w.push_back({"BankNr", bank});
        einfuegen(tabelle, w);
    };
    fest("Festbezug", 2, 1, 200, {}, {}, alle);
    // Inserted after row 2 but expected first, so the lines follow Zeile and not insert order.
    fest("Festbezug", 1, 1, 100, {}, {}, alle);
    fest("Festbezug", 3, 1, 1, {}, {}, QStringLiteral("NNNNNNNNNNNN"));
    fest("Festbezug", 4, 1, 2, {}, {}, QVariant());
    fest("Festbezug", 5, 1, 3, {}, {}, QStringLiteral("JJJ"));
    fest("Festbezug", 6, 1, 4, {}, {}, QStringLiteral("jjjjjjjjjjjj"));
    fest("Festbezug", 7, 1, 5, QDate(2024, 3, 15), {}, alle);
    fest("Festbezug", 8, 1, 6, {}, QDate(2024, 3, 10), alle);
    fest("Festbezug", 9, 999, 7, {}, {}, alle);
    fest("Festabzug", 2, 2, 30, {}, {}, alle, 3);
    fest("Festabzug", 1, 2, 20, {}, {}, alle);

    struct Fall {
        int monat;
        std::vector<double> mengen;
        std::vector<int> festbezug;
    };
    // March takes rows 1, 2, 5, 8, 9 and the two deductions. April drops 8 (ended 10 March) and
    // keeps 5's third mark. The 'N' marks, the null period and the lower-case 'j' rows are never
    // taken. Only the deduction with a bank number carries FestbezugLfdNr 2.
    const Fall faelle[] = {
        {3, {100, 200, 3, 6, 7, 20, 30}, {0, 0, 0, 0, 0, 0, 2}},
        {4, {100, 200, 5, 7, 20, 30}, {0, 0, 0, 0, 0, 2}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.monat);
        periode(2024, f.monat, 7);
        // Help messages are cleared so the two expected messages come from this run alone.
        umgebung_.hilfe.clear();
        a_.NeuAnlegen(1);
        a_.PersonalDatenLaden(-1);
        a_.FestbezuegeEinfuegen();
        ASSERT_EQ(a_.Lohnzeilen.size(), f.mengen.size());
        for (std::size_t i = 0; i < f.mengen.size(); ++i) {
            EXPECT_EQ(a_.Lohnzeilen[i].Menge, f.mengen[i]) << i;
            EXPECT_EQ(a_.Lohnzeilen[i].FestbezugLfdNr, f.festbezug[i]) << i;
        }
        // The line without a wage type carries only its wage type and quantity.
        EXPECT_FALSE(a_.Lohnzeilen[f.mengen.size() - 3].Betrag.has_value());
        // -50 is the two deductions 20 and 30.
        EXPECT_EQ(a_.J.NettoBezuege, eur(-50));
        ASSERT_FALSE(umgebung_.hilfe.isEmpty());
        EXPECT_EQ(umgebung_.hilfe.first(), QStringLiteral("Festbezüge und -abzüge werden ermittelt und eingefügt..."));
        EXPECT_TRUE(umgebung_.hilfe.contains(QStringLiteral("Es wird berechnet! Bitte warten...")));
    }

    // No fixed items: no line, and the summing still runs.
    a_.NeuAnlegen(2);
    a_.PersonalDatenLaden(-1);
    // Preset so the summing that follows can be seen resetting the total to zero.
    a_.J.BruttoGesamt = eur(5);
    a_.FestbezuegeEinfuegen();
    EXPECT_TRUE(a_.Lohnzeilen.empty());
    EXPECT_EQ(a_.J.BruttoGesamt, Currency());
}

TEST_F(LohnzeilenTest, SpeichernUndLadenEinerAbrechnung)
{
    kasse(3);
    mitarbeiter(1, {{"Monatslohn", geld(3200)}, {"Steuerklasse", 1}, {"Konfession", 1}, {"Krankenkassen-Nr", 3},
                    {"SV-Interner Schlüssel", QStringLiteral("111")}, {"Eintrittsdatum", QDate(2024, 5, 10)}});
    // The earning's factor comes from the formula {Monatslohn}, scaled to the SV days.
    lohnart(1, "L", true, 0, QStringLiteral("{Monatslohn}"));
    // Code 9 puts the 40 deduction into VWL.
    lohnart(2, "N", false, 9);
    einfuegen("Festbezug", {{"PersonalNr", 1}, {"Lohnart", 1}, {"Menge", 1.0}, {"Zeitraum", QString(12, QLatin1Char('J'))}});
    einfuegen("Festabzug", {{"PersonalNr", 1}, {"Lohnart", 2}, {"Menge", 40.0}, {"Zeitraum", QString(12, QLatin1Char('J'))}, {"BankNr", 1}});

    a_.NeuAnlegen(1);
    a_.PersonalDatenLaden(-1);
    a_.FestbezuegeEinfuegen();
    ASSERT_EQ(a_.Lohnzeilen.size(), 2u);
    // Entry on 10 May 2024 leaves 10 to 31 May, 22 days.
    EXPECT_EQ(a_.J.SVTage, 22);
    // 3200 × 22/30 = 2346.6667.
    EXPECT_EQ(a_.Lohnzeilen[0].Faktor, 2346.6667);   // 22 days of 3200
    EXPECT_GT(a_.J.Lohnsteuer, Currency());
    a_.Speichern();
    ASSERT_GT(a_.J.LfdNr, 0);
    const Lohnjournal gespeichert = a_.J;
    const std::vector<Lohnzeile> zeilen = a_.Lohnzeilen;

    // A second run object on the same client loads the stored run by its number.
    abrechnung::Abrechnung b(m_);
    b.MonatWaehlen(5);
    ASSERT_TRUE(b.Laden(gespeichert.LfdNr));
    // Each journal column is compared through its member pointer for its type, so a column that is
    // not saved or not loaded shows up by name in the trace.
    for (const auto& s : abrechnung::LohnjournalSpalten()) {
        SCOPED_TRACE(QString::fromUtf16(s.name).toStdString());
        switch (s.typ) {
        case abrechnung::SpaltenTyp::Geld: EXPECT_EQ(b.J.*s.geld, gespeichert.*s.geld); break;
        case abrechnung::SpaltenTyp::Ganzzahl:
            // Integer columns use either the int pointer or the long pointer.
            if (s.ganz)
                EXPECT_EQ(b.J.*s.ganz, gespeichert.*s.ganz);
            else
                EXPECT_EQ(b.J.*s.lang, gespeichert.*s.lang);
            break;
        case abrechnung::SpaltenTyp::Boolean: EXPECT_EQ(b.J.*s.boolesch, gespeichert.*s.boolesch); break;
        case abrechnung::SpaltenTyp::Single: EXPECT_EQ(b.J.*s.single, gespeichert.*s.single); break;
        case abrechnung::SpaltenTyp::Double: EXPECT_EQ(b.J.*s.doppelt, gespeichert.*s.doppelt); break;
        case abrechnung::SpaltenTyp::Datum: EXPECT_EQ(b.J.*s.datum, gespeichert.*s.datum); break;
        case abrechnung::SpaltenTyp::Text: EXPECT_EQ(b.J.*s.text, gespeichert.*s.text); break;
        }
    }
    ASSERT_EQ(b.Lohnzeilen.size(), 2u);
    EXPECT_EQ(b.Lohnzeilen[1].Betrag, zeilen[1].Betrag);
    EXPECT_EQ(b.Lohnzeilen[1].FestbezugLfdNr, zeilen[1].FestbezugLfdNr);
    EXPECT_EQ(b.Lohnzeilen[0].Text, QStringLiteral("Lohnart 1"));
    // The lines got their numbers when first saved, in the order they were made.
    EXPECT_GT(zeilen[0].Zeile, 0);
    EXPECT_GT(zeilen[1].Zeile, zeilen[0].Zeile);
    EXPECT_EQ(b.Lohnzeilen[0].Zeile, zeilen[0].Zeile);
    EXPECT_EQ(b.Lohnzeilen[1].Zeile, zeilen[1].Zeile);

    // A loaded run recalculated from its lines gives the stored amounts; saving again keeps one row.
    b.PersonalDatenLaden(0);
    b.LohnzeilenSummieren();
    EXPECT_EQ(b.J.Lohnsteuer, gespeichert.Lohnsteuer);
    EXPECT_EQ(b.J.VWL, eur(-40));
    // Dropping the deduction and saving again must delete its stored line and keep a single
    // journal row.
    b.Lohnzeilen.pop_back();
    b.LohnzeilenSummieren();
    b.Speichern();
    dao::Recordset n = db().OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM Lohnzeilen"));
    EXPECT_EQ(n["n"].alsLong(), 1);
    dao::Recordset j = db().OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM Lohnjournal"));
    EXPECT_EQ(j["n"].alsLong(), 1);

    // A line added later gets a new number after the others, never the one of the removed line; the
    // kept line keeps its number.
    Lohnzeile spaeter;
    spaeter.Lohnart = 2;
    spaeter.Menge = 10;
    b.Lohnzeilen.push_back(spaeter);
    b.LohnartUebernehmen(1);
    b.Speichern();
    ASSERT_EQ(b.Lohnzeilen.size(), 2u);
    EXPECT_EQ(b.Lohnzeilen[0].Zeile, zeilen[0].Zeile);
    // The new line is numbered after the removed one, which was the highest number so far.
    EXPECT_GT(b.Lohnzeilen[1].Zeile, zeilen[1].Zeile);
    abrechnung::Abrechnung c(m_);
    c.MonatWaehlen(5);
    ASSERT_TRUE(c.Laden(gespeichert.LfdNr));
    ASSERT_EQ(c.Lohnzeilen.size(), 2u);
    EXPECT_EQ(c.Lohnzeilen[0].Zeile, b.Lohnzeilen[0].Zeile);
    EXPECT_EQ(c.Lohnzeilen[1].Zeile, b.Lohnzeilen[1].Zeile);
    EXPECT_EQ(c.Lohnzeilen[1].Lohnart, 2);

    // A line typed in without a wage type has no flags yet; it is saved as the summing read it: an
    // earning without social insurance.
    Lohnzeile frei;
    frei.Text = QStringLiteral("Korrektur");
    frei.Betrag = eur(5);
    c.Lohnzeilen.push_back(frei);
    c.Speichern();
    abrechnung::Abrechnung d(m_);
    d.MonatWaehlen(5);
    ASSERT_TRUE(d.Laden(gespeichert.LfdNr));
    ASSERT_EQ(d.Lohnzeilen.size(), 3u);
    // The free line without wage type is saved as an earning without social insurance.
    EXPECT_EQ(d.Lohnzeilen[2].Sozialversicherungspflicht, false);
    EXPECT_EQ(d.Lohnzeilen[2].Art, true);
}

} // namespace
