// The client window's core: the statutory values of a state and year, storing the client row and the
// closing step, the general average target hours, and the euro conversion with its gates.
#include "abrechnung/MandantFixture.h"
#include "konstanten/JahresKonstanten.h"
#include "konstanten/Waehrung.h"
#include "plattform/basis/Format.h"
#include "stammdaten/Durchschnittswerte.h"
#include "stammdaten/EuroUmstellung.h"
#include "stammdaten/MandantDaten.h"
#include "stammdaten/MandantLandeswerte.h"

using namespace abrechnungtest;
using namespace stammdaten;

namespace {

// Returns the value of the first row with that caption, or the marker "<fehlt>" so a test can
// check that a row is absent.
QString wertVon(const std::vector<Landeswert>& z, const QString& sachverhalt)
{
    for (const Landeswert& w : z)
        if (w.sachverhalt == sachverhalt)
            return w.wert;
    return QStringLiteral("<fehlt>");
}

TEST(Landeswerte, ZeilenzahlUndBeschriftungNachJahr)
{
    struct Fall {
        int jahr;
        std::size_t zeilen;
        QString kvNormal;   // caption of the health-insurance row; empty: no such row
    };
    // 30 rows before 2009, 34 up to 2014, 35 from 2015 and 37 from 2020. The health-insurance
    // caption drops the 0.9% remark from 2015.
    const Fall faelle[] = {
        {2008, 30, QString()},
        {2009, 34, QStringLiteral("Krankenversicherung Normal (ohne AN-Zusatzbeitrag von 0,9%)")},
        {2014, 34, QStringLiteral("Krankenversicherung Normal (ohne AN-Zusatzbeitrag von 0,9%)")},
        {2015, 35, QStringLiteral("Krankenversicherung Normal (ohne AN-Zusatzbeitrag)")},
        {2019, 35, QStringLiteral("Krankenversicherung Normal (ohne AN-Zusatzbeitrag)")},
        {2020, 37, QStringLiteral("Krankenversicherung Normal (ohne AN-Zusatzbeitrag)")},
        {2024, 37, QStringLiteral("Krankenversicherung Normal (ohne AN-Zusatzbeitrag)")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.jahr);
        const auto z = Landeswerte(f.jahr, 1, 1, false, QDate());
        ASSERT_EQ(z.size(), f.zeilen);
        EXPECT_EQ(z.front().sachverhalt, QStringLiteral("Gültig Von"));
        EXPECT_EQ(z.back().sachverhalt, QStringLiteral("Minijob Niedriglohn bis"));
        // The insolvency-levy row exists exactly in the years that have a health-insurance
        // caption, which here means from 2009.
        EXPECT_EQ(f.kvNormal.isEmpty(), wertVon(z, QStringLiteral("Insolvenzgeldumlage")) == QStringLiteral("<fehlt>"));
        if (!f.kvNormal.isEmpty()) {
            EXPECT_EQ(z[5].sachverhalt, f.kvNormal);
        }
        // The row for the average employee surcharge exists only from 2015 on.
        EXPECT_EQ(wertVon(z, QStringLiteral("Krankenversicherung durchschnittlicher Zusatzbeitrag AN")) != QStringLiteral("<fehlt>"),
                  f.jahr >= 2015);
    }
    EXPECT_EQ(LandeswerteSpaltentitel(2024), QStringLiteral("Wert für das Jahr: 2024"));
}

TEST(Landeswerte, WerteDesJahresMitIhrenFormaten)
{
    const auto z = Landeswerte(2024, 3, 1, false, QDate());
    const konstanten::JahresKonstanten k = konstanten::JahresParameter(2024, 3, 1, false);
    EXPECT_EQ(wertVon(z, QStringLiteral("Gültig Von")), k.ParameterGueltigVon.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(wertVon(z, QStringLiteral("Gültig Bis")), QStringLiteral("offen"));
    // Rates are shown with a decimal comma and two places; an open end is shown as "offen".
    EXPECT_EQ(wertVon(z, QStringLiteral("Rentenversicherung")), QStringLiteral("18,60%"));
    EXPECT_EQ(wertVon(z, QStringLiteral("Arbeitslosenversicherung")), QStringLiteral("2,60%"));
    EXPECT_EQ(wertVon(z, QStringLiteral("Minijob Niedriglohn von")), basis::Format(k.MinijobParameter.NiedriglohnVon, QStringLiteral("Standard")));
    EXPECT_TRUE(wertVon(z, QStringLiteral("Bemessungsgrenze KV/PV")).endsWith(QStringLiteral(",00")));

    // A levy-exempt client shows 0; the Minijob validity of years without Minijob rules is open.
    EXPECT_EQ(wertVon(Landeswerte(2024, 3, 1, true, QDate()), QStringLiteral("Insolvenzgeldumlage")), QStringLiteral("0,00%"));
    // 2001 has no Minijob rules, so their validity start shows "offen".
    EXPECT_EQ(wertVon(Landeswerte(2001, 3, 1, false, QDate()), QStringLiteral("Minijob Gültig Von")), QStringLiteral("offen"));
}

TEST(Landeswerte, SiebzehnLaenderUndBerlinOst)
{
    ASSERT_EQ(Bundeslaender().size(), 17);
    EXPECT_EQ(Bundeslaender()[16], QStringLiteral("Berlin-Ost"));
    EXPECT_EQ(Bundeslaender()[15], QStringLiteral("Thüringen"));
    struct Fall {
        QVariant gespeichert;
        int position;
    };
    // Stored states 1 to 17 map to positions 0 to 16, and 18 falls back to 0. A stored 0, Null or
    // an empty string means no selection (-1).
    const Fall faelle[] = {{17, 16}, {1, 0}, {18, 0}, {0, -1}, {QVariant(), -1}, {QStringLiteral(""), -1}};
    for (const Fall& f : faelle)
        EXPECT_EQ(BundeslandPosition(f.gespeichert), f.position) << f.gespeichert.toString().toStdString();

    // State 17 shows the values computed for 17 itself (the eastern pension ceiling), not those of
    // state 1 or of a clamped number.
    const auto ost = Landeswerte(2024, 3, 17, false, QDate());
    const auto west = Landeswerte(2024, 3, 1, false, QDate());
    EXPECT_EQ(wertVon(ost, QStringLiteral("Bemessungsgrenze RV/AV")),
              basis::Format(konstanten::JahresParameter(2024, 3, 17, false).BemessungsgrenzeRVAV, QStringLiteral("Standard")));
    EXPECT_NE(wertVon(ost, QStringLiteral("Bemessungsgrenze RV/AV")), wertVon(west, QStringLiteral("Bemessungsgrenze RV/AV")));

    // Reading the values changes no program-wide constant.
    konstanten::JahresKonstanten vorher = konstanten::aktuell();
    (void)Landeswerte(2010, 7, 13, true, QDate());
    EXPECT_EQ(konstanten::aktuell(), vorher);
}

TEST(Landeswerte, BetraegeInDerWaehrungDerPeriode)
{
    // 2001 for a client converted on 1.1.2001: the DM ceiling in euro; without the date, DM.
    const QString dm = wertVon(Landeswerte(2001, 5, 1, false, QDate()), QStringLiteral("Bemessungsgrenze RV/AV"));
    const QString eur = wertVon(Landeswerte(2001, 5, 1, false, QDate(2001, 1, 1)), QStringLiteral("Bemessungsgrenze RV/AV"));
    konstanten::JahresKonstanten k = konstanten::JahresParameter(2001, 5, 1, false);
    EXPECT_EQ(dm, basis::Format(k.BemessungsgrenzeRVAV, QStringLiteral("Standard")));
    konstanten::WaehrungAnwenden(k, 2001, true);
    EXPECT_EQ(eur, basis::Format(k.BemessungsgrenzeRVAV, QStringLiteral("Standard")));
    EXPECT_NE(dm, eur);
}

class MandantTest : public MandantFixture {
protected:
    // Opens the client table directly; the fixture holds a single client row.
    dao::Recordset zeile() { return db().OpenRecordset(QStringLiteral("Mandanten"), dao::dbOpenTable); }
};

TEST_F(MandantTest, SpeichernLeereAuswahlWirdNullUndFehlerWirdGezeigt)
{
    kasse(7);
    einfuegen("Banken", {{"Nr", 3}, {"Bezeichnung", QStringLiteral("Sparkasse")}, {"BLZ", QStringLiteral("10050000")}});
    dao::Recordset z = zeile();
    // The last two arguments are the shown texts of the bank and fund selections. Here both are
    // filled, so the numbers are stored.
    ASSERT_TRUE(MandantSpeichern(z, {{QStringLiteral("Suchname"), QStringLiteral("Firma Muster")},
                                     {QStringLiteral("BankNr"), 3},
                                     {QStringLiteral("Krankenkassen-Nr"), 7},
                                     {QStringLiteral("Bundesland"), 17}},
                                 QStringLiteral("Sparkasse"), QStringLiteral("Kasse 7")));
    z.Requery();
    EXPECT_EQ(z["Suchname"].alsText(), QStringLiteral("Firma Muster"));
    EXPECT_EQ(z["BankNr"].alsLong(), 3);
    EXPECT_EQ(z["Bundesland"].alsLong(), 17);

    // With the bank text blank and the fund text null, both numbers are stored as Null even though
    // the map still carries 3 and 7.
    ASSERT_TRUE(MandantSpeichern(z, {{QStringLiteral("BankNr"), 3}, {QStringLiteral("Krankenkassen-Nr"), 7}}, QStringLiteral("  "),
                                 QString()));
    z.Requery();
    EXPECT_TRUE(z["BankNr"].istNull());
    EXPECT_TRUE(z["Krankenkassen-Nr"].istNull());

    // A value the row cannot take: the message with number and description, and the row as stored.
    dialoge_.antworte(dialoge::vbOK);
    // A 40-character tax number is refused. The search name "Neu" from the same call is not stored
    // either, as the requery below shows.
    EXPECT_FALSE(MandantSpeichern(z, {{QStringLiteral("Suchname"), QStringLiteral("Neu")}, {QStringLiteral("Steuer-Nr"), QString(40, QLatin1Char('9'))}},
                                  QString(), QString()));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Daten!\rNr: 3163\rBeschreibung: ")));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Mandanten bearbeiten"));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbInformation);
    z.Requery();
    EXPECT_EQ(z["Suchname"].alsText(), QStringLiteral("Firma Muster"));
}

TEST_F(MandantTest, SchliessenUebernimmtDieWerteDerZeile)
{
    struct Fall {
        QVariant land, monat, jahr;
        int landErwartet, monatErwartet, jahrErwartet;
    };
    // The first case keeps its values. Null state and month become 1, and year 2101 becomes 2100.
    // State 0 becomes 1, month 13 becomes 12 and year 1996 becomes 1997.
    const Fall faelle[] = {
        {17, 3, 2024, 17, 3, 2024},
        {QVariant(), QVariant(), 2101, 1, 1, 2100},
        {0, 13, 1996, 1, 12, 1997},
    };
    kasse(9);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.landErwartet);
        // The other columns are the same in every case, so only state, month and year vary.
        db().Execute(QStringLiteral("UPDATE Mandanten SET Bundesland = ?, [Aktueller Abrechnungsmonat] = ?, "
                                    "[Aktuelles Abrechnungsjahr] = ?, Suchname = 'Firma', [Krankenkassen-Nr] = 9, "
                                    "InsolvenzgeldUmlageBefreiung = True, BetriebsNrUnfallversicherungsträger = '123'"),
                     dao::Parameter{f.land, f.monat, f.jahr});
        // Cleared so the entries checked below come only from this close.
        umgebung_.hilfe.clear();
        MandantFensterSchliessen(mandant());
        EXPECT_EQ(mandant().MandantBundesland, f.landErwartet);
        EXPECT_EQ(mandant().AbrMonat, f.monatErwartet);
        EXPECT_EQ(mandant().AbrJahr, f.jahrErwartet);
        EXPECT_TRUE(mandant().InsolvenzgeldUmlageBefreit);
        EXPECT_EQ(mandant().FirmenKrankenkasseNr, 9);
        EXPECT_EQ(mandant().BetriebsNrUVTraeger, QStringLiteral("123"));
        ASSERT_FALSE(umgebung_.hilfe.isEmpty());
        EXPECT_EQ(umgebung_.hilfe.last(), QString());
    }
}

TEST_F(MandantTest, AllgemeineDurchschnittswerteZwoelfMonate)
{
    // An employee's own row for March, which the general values must neither read nor change.
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 3}, {"SollStunden", 99}});
    auto w = DurchschnittswerteLaden(mandant(), 2024);
    for (const Sollwert& s : w) {
        EXPECT_FALSE(s.sollStunden.has_value());
        EXPECT_FALSE(s.sollTage.has_value());
    }
    EXPECT_TRUE(DurchschnittswertSpeichern(mandant(), 2024, 3, QStringLiteral("12,5"), QStringLiteral("20")));
    // The second save for March replaces both values: 160 hours, and a blank day count becomes
    // empty. Still only one general row exists, with PersonalNr -1.
    EXPECT_TRUE(DurchschnittswertSpeichern(mandant(), 2024, 3, QStringLiteral("160"), QString()));
    w = DurchschnittswerteLaden(mandant(), 2024);
    EXPECT_EQ(w[2].sollStunden, 160.0);
    EXPECT_FALSE(w[2].sollTage.has_value());
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Count(*) FROM DurchschnittsSollwerte WHERE PersonalNr = -1"));
    EXPECT_EQ(rs.Fields(0).alsLong(), 1);
    // The employee's own row is neither read nor changed.
    dao::Recordset eigen = db().OpenRecordset(QStringLiteral("SELECT SollStunden FROM DurchschnittsSollwerte WHERE PersonalNr = 1"));
    EXPECT_EQ(eigen.Fields(0).alsDouble(), 99.0);

    dialoge_.antworte(dialoge::vbOK);
    // An hours value that is no number fails. The message is shown and April (index 3) stays
    // empty.
    EXPECT_FALSE(DurchschnittswertSpeichern(mandant(), 2024, 4, QStringLiteral("viel"), QString()));
    EXPECT_TRUE(dialoge_.gezeigt().back().text.startsWith(QStringLiteral("Fehler beim Speichern der Durchschnittswerte!\r\rNr: ")));
    EXPECT_FALSE(DurchschnittswerteLaden(mandant(), 2024)[3].sollStunden.has_value());
    EXPECT_EQ(DurchschnittswerteTitel(2024), QStringLiteral("Durchschnittswerte für das Jahr: 2024  -  Gültig für: Alle Arbeitnehmer"));
}

class EuroTest : public MandantFixture {
protected:
    // Every euro test starts from a client with no euro date, still kept in DM.
    void SetUp() override
    {
        MandantFixture::SetUp();
        // A client still kept in DM.
        db().Execute(QStringLiteral("UPDATE Mandanten SET EuroDatum = Null"));
    }
    basis::Currency betrag(const char* sql)
    {
        dao::Recordset rs = db().OpenRecordset(QString::fromUtf8(sql));
        return rs.Fields(0).alsCurrency();
    }
};

TEST(EuroBetrag, GeteiltDurchDenKursAufCentGerundet)
{
    struct Fall {
        double dm, eur;
    };
    // Each amount is divided by 1.95583 and rounded to cents: 3000 gives 1533.8756, so 1533.88,
    // and 15 gives 7.669, so 7.67. The negative amount rounds like the positive one to -51.13, and
    // 1.95583 itself gives exactly 1.
    const Fall faelle[] = {{3000, 1533.88}, {15, 7.67}, {250, 127.82}, {-100, -51.13}, {0, 0}, {1.95583, 1}};
    for (const Fall& f : faelle)
        EXPECT_EQ(EuroBetrag(basis::Currency::ausDouble(f.dm)), basis::Currency::ausDouble(f.eur)) << f.dm;
}

TEST_F(EuroTest, SperrenVorDerUmstellung)
{
    // A 1998 period is refused; the conversion opens only from 1999.
    periode(1998, 5, 7);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(EuroUmstellungMoeglich(mandant()));
    EXPECT_EQ(dialoge_.gezeigt().back().text, QStringLiteral("Die Euro-Umstellung ist erst ab 1999 möglich!\r"
                                                             "Die Jahreseinstellung erfolgt mit Abrechnung / Jahreswechsel."));

    periode(2001, 5, 7);
    mitarbeiter(1);
    // A pay run from the previous year does not block the conversion. Runs of the current year do,
    // and the message counts them.
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2000}, {"Abrechnungsmonat", 12}});
    EXPECT_TRUE(EuroUmstellungMoeglich(mandant()));
    for (int m = 1; m <= 2; ++m)
        einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2001}, {"Abrechnungsmonat", m}});
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(EuroUmstellungMoeglich(mandant()));
    EXPECT_EQ(dialoge_.gezeigt().back().text,
              QStringLiteral("Die Euro-Umstellung kann nur dann erfolgen,\r"
                             "wenn im laufenden Jahr noch keine Abrechnungen vorhanden sind!\r\r"
                             "Es sind momentan 2 Abrechnungen aus 2001 vorhanden.\r\r"
                             "Beachten Sie bitte auch die Ausführungen im Handbuch\r"
                             "bzw. der Online-Hilfe zur Euro-Umstellung."));
}

TEST_F(EuroTest, UmstellungTeiltDieBetraegeUndSetztDasDatum)
{
    periode(2001, 1, 7);
    mitarbeiter(1, {{"Monatslohn", geld(3000)}, {"Stundenlohn", geld(15)}, {"Kindergeld", geld(250)}, {"Freibetrag monatlich", geld(-100)}});
    einfuegen("Lohngruppe", {{"Nr", 1}, {"Stundenlohn", geld(15)}, {"Monatslohn", geld(3000)}});
    einfuegen("Lohnart", {{"Nr", 1}});

    // Answering No aborts and sets no euro date.
    dialoge_.antworte(dialoge::vbNein);
    EXPECT_EQ(EuroUmstellen(mandant(), true, true), EuroErgebnis::Abgebrochen);
    EXPECT_EQ(dialoge_.gezeigt().back().stil, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2);
    EXPECT_EQ(dialoge_.gezeigt().back().titel, QStringLiteral("Euro-Umstellung"));
    EXPECT_FALSE(EuroDatumLesen(mandant()).isValid());

    dialoge_.antworte(dialoge::vbJa);
    // Personal amounts are divided, while the wage group stays at 3000 with the third argument
    // false.
    EXPECT_EQ(EuroUmstellen(mandant(), true, false), EuroErgebnis::Umgestellt);
    EXPECT_EQ(betrag("SELECT Monatslohn FROM Personal"), basis::Currency::ausDouble(1533.88));
    EXPECT_EQ(betrag("SELECT Stundenlohn FROM Personal"), basis::Currency::ausDouble(7.67));
    EXPECT_EQ(betrag("SELECT Kindergeld FROM Personal"), basis::Currency::ausDouble(127.82));
    EXPECT_EQ(betrag("SELECT [Freibetrag monatlich] FROM Personal"), basis::Currency::ausDouble(-51.13));
    dao::Recordset p = db().OpenRecordset(QStringLiteral("SELECT [Freibetrag jährlich] FROM Personal"));
    // A Null amount stays Null instead of becoming 0.
    EXPECT_TRUE(p.Fields(0).istNull());
    EXPECT_EQ(betrag("SELECT Monatslohn FROM Lohngruppe"), basis::Currency::ausGanzzahl(3000));
    // The euro date becomes 1 January of the period year.
    EXPECT_EQ(EuroDatumLesen(mandant()), QDate(2001, 1, 1));

    // Converted once: a second run divides nothing again.
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_EQ(EuroUmstellen(mandant(), true, true), EuroErgebnis::Abgebrochen);
    EXPECT_EQ(betrag("SELECT Monatslohn FROM Personal"), basis::Currency::ausDouble(1533.88));
    EXPECT_EQ(betrag("SELECT Monatslohn FROM Lohngruppe"), basis::Currency::ausGanzzahl(3000));
}

TEST_F(EuroTest, FehlschlagLaesstAlleBetraegeWieSieWaren)
{
    periode(2001, 1, 7);
    mitarbeiter(1, {{"Monatslohn", geld(3000)}});
    mitarbeiter(2, {{"Monatslohn", geld(4000)}});
    einfuegen("Lohngruppe", {{"Nr", 1}, {"Monatslohn", geld(3000)}});
    // The second employee's row refuses every change.
    db().Execute(QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON Personal WHEN OLD.Nr = 2 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));

    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_EQ(EuroUmstellen(mandant(), true, true), EuroErgebnis::Fehlgeschlagen);
    EXPECT_TRUE(dialoge_.gezeigt().back().text.startsWith(
        QStringLiteral("Fehler bei der Euro-Umstellung! Es wurden keine Daten umgestellt.\r\rNr: ")));
    // Employee 1, the wage group and the euro date are unchanged, so the failure rolls back every
    // amount that was converted.
    EXPECT_EQ(betrag("SELECT Monatslohn FROM Personal WHERE Nr = 1"), basis::Currency::ausGanzzahl(3000));
    EXPECT_EQ(betrag("SELECT Monatslohn FROM Lohngruppe"), basis::Currency::ausGanzzahl(3000));
    EXPECT_FALSE(EuroDatumLesen(mandant()).isValid());
}

} // namespace
