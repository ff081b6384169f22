// The notification values: the per-employee values of the list print and the value determination
// of a single notification, from pay runs, payroll-account months and accident insurance rows.
#include "abrechnung/MandantFixture.h"
#include "auswertungen/SVMeldung.h"
#include "druck/SVMeldungWerte.h"

#include <QHash>
#include <map>

namespace {

using abrechnungtest::geld;
using Person = QHash<QString, QVariant>;

// Registers funds 7, 8 and 9 for every test. The helpers insert pay runs, payroll-account months
// and accident-insurance rows that the value code reads per employee and year.
class SVMeldungTest : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        kasse(7);
        kasse(8);
        kasse(9);
    }
    // The rows the pay runs hang on; the employee's own fields come with each case.
    void mitarbeiterAnlegen(std::initializer_list<int> nummern)
    {
        for (int nr : nummern)
            mitarbeiter(nr);
    }

    // Inserts one Lohnjournal row per month from vonMonat to bisMonat inclusive. Bis is the first
    // of the month plus one month minus one day, so month 2 of 2024 runs from 01.02.2024 to
    // 29.02.2024. A null kasse gives a pay run without a fund.
    void journal(int nr, int jahr, int vonMonat, int bisMonat, const QVariant& kasse)
    {
        for (int monat = vonMonat; monat <= bisMonat; ++monat)
            einfuegen("Lohnjournal", {{"PersonalNr", nr}, {"Abrechnungsjahr", jahr}, {"Abrechnungsmonat", monat},
                                      {"Von", QDate(jahr, monat, 1)}, {"Bis", QDate(jahr, monat, 1).addMonths(1).addDays(-1)},
                                      {"KrankenkassenNr", kasse}});
    }
    // A payroll-account month; fiktiv, rv and rvAG make it a Gleitzone month.
    void konto(int nr, int jahr, int monat, double rvav, double fiktiv = 0, double rv = 0, double rvAG = 0)
    {
        // The tests use month 0 for the carried-forward amount, as in konto(1, 2024, 0, 100).
        einfuegen("Lohnkonto", {{"PersonalNr", nr}, {"Jahr", jahr}, {"Monat", monat}, {"RVAV-Brutto", geld(rvav)},
                                {"Niedriglohn Fiktiver Verdienst", geld(fiktiv)}, {"Rentenversicherung", geld(rv)},
                                {"RV AGAnteil", geld(rvAG)}});
    }
    void unfall(int nr, int jahr, const char* stelle, double entgelt, double stunden, const char* traeger)
    {
        einfuegen("Unfallversicherung", {{"PersonalNr", nr}, {"Jahr", jahr}, {"Gefahrtarifstelle", QString::fromUtf8(stelle)},
                                         {"Arbeitsentgelt", entgelt}, {"Arbeitsstunden", stunden},
                                         {"BetriebsNrUnfallversicherungsträger", QString::fromUtf8(traeger)}});
    }
};

// ---------------------------------------------------------------- list print, per employee

struct DatensatzFall {
    const char* name;
    Person person;
    int jahr;
    // grund is written into v[1] with a leading space before the call; that is the only way the
    // reason reaches SVMeldungDatensatz here.
    int grund;
    // Sets lohnkontoOhneVortragswerte, which leaves out the month-0 amount.
    bool ohneVortrag;
    std::map<int, QVariant> erwartet;   // position -> value (a null QVariant: no date)
};

// Builds an employee row from four defaults: SV key '121', care value 0, group '101' and a
// social-security number. QHash::insert replaces a default when a case gives the same key, and
// keys absent here read as a null QVariant through value().
Person person(std::initializer_list<std::pair<const char*, QVariant>> werte)
{
    Person p{{QStringLiteral("SV-Schlüssel"), QStringLiteral("121")},
             {QStringLiteral("Pflegeversicherung"), 0},
             {QStringLiteral("Personengruppe"), QStringLiteral("101")},
             {QStringLiteral("Sozialversicherungs-Nr"), QStringLiteral("12150380S123")}};
    for (const auto& [k, w] : werte)
        p.insert(QString::fromUtf8(k), w);
    return p;
}

TEST_F(SVMeldungTest, ListendruckWerteJeMitarbeiter)
{
    mitarbeiterAnlegen({1, 2, 3, 5});
    // 1: fund 7, January to June, 1,200.60 in the months and 100 carried forward.
    journal(1, 2024, 1, 6, 7);
    konto(1, 2024, 0, 100);
    for (int m = 1; m <= 6; ++m)
        konto(1, 2024, m, 200.10);
    unfall(1, 2024, "30", 900, 80, "99887766");
    unfall(1, 2024, "10", 1200.5, 120, "11223344");
    unfall(1, 2024, "20", 300, 40, "55667788");
    unfall(1, 2023, "05", 1, 1, "00000000");
    // 3: one month of 1,234.60; 5: no fund of his own, pay runs with the firm's fund 9.
    journal(3, 2024, 3, 3, 7);
    konto(3, 2024, 3, 1234.60);
    journal(5, 2024, 2, 4, 9);
    konto(5, 2024, 2, 500);
    m_.FirmenKrankenkasseNr = 9;

    const Person p1 = person({{"Nr", 1}, {"Krankenkassen-Nr", 7}, {"Tätigkeitsschlüssel A", QStringLiteral("123 ")},
                              {"Tätigkeitsschlüssel B", QStringLiteral("45")}, {"TätigkeitsschlüsselNeu", QStringLiteral(" 123456789")}});
    // The entry time of day is dropped, and the blank social-security number lets the birth data
    // through. ' Krüger ' is trimmed, Geschlecht true prints 'T', and Länderschlüssel '4' becomes
    // '400' at positions 11 and 21.
    const Person eintritt = person({{"Nr", 2}, {"Krankenkassen-Nr", 7}, {"Eintrittsdatum", QDateTime(QDate(2024, 3, 1), QTime(10, 0))},
                                    {"Länderschlüssel", QStringLiteral("4")}, {"Sozialversicherungs-Nr", QStringLiteral("  ")},
                                    {"Geburtsname", QStringLiteral(" Krüger ")}, {"Geburtsort", QStringLiteral("Köln")},
                                    {"Geburtsdatum", QDate(1990, 7, 4)}, {"Geschlecht", true}});
    // Group '110' forces the gross to '000000' while the pension amount 1234.60 is rounded to
    // '001235'. '1234' is cut to '123', the EG number is trimmed, and the EG birth country 'F' is
    // padded to 'F00'.
    const Person kurz = person({{"Nr", 3}, {"Krankenkassen-Nr", 7}, {"Personengruppe", QStringLiteral("110")},
                                {"Länderschlüssel", QStringLiteral("1234")}, {"EG-Versicherungs-Nr", QStringLiteral(" FR998877 ")},
                                {"EG-Geburtsland", QStringLiteral("F")}, {"Geburtsname", QStringLiteral("Martin")}});
    // SV key '341' with care value 2 gives group '3310' in 2024.
    const Person normal = person({{"Nr", 3}, {"Krankenkassen-Nr", 7}, {"SV-Schlüssel", QStringLiteral("341")},
                                  {"Pflegeversicherung", 2}, {"Geburtsname", QStringLiteral("Martin")}, {"Geschlecht", false}});
    // No own fund, so the runs with the firm's fund 9 count: February to April, with 500 in
    // February printed as '000500'.
    const Person firma = person({{"Nr", 5}, {"Krankenkassen-Nr", QVariant()}});
    // An entry in the previous year gives neither start nor end.
    const Person frueher = person({{"Nr", 2}, {"Krankenkassen-Nr", 7}, {"Eintrittsdatum", QDate(2023, 3, 1)}});

    const QString leer;
    const QString uvStellen = QStringLiteral("10\r\n20\r\n30");
    // For Nr 1, six months of 200.10 give 1200.60; plus 100 carried forward that is 1300.60,
    // printed rounded as '001301', or '001201' without the carried amount. The 2023 accident row
    // is left out. The three 2024 rows are listed sorted by tariff position 10, 20, 30, joined by
    // CR LF, with a comma as decimal sign.
    const DatensatzFall faelle[] = {
        {"Abmeldung aus den Lohnläufen mit Vortrag", p1, 2024, 30, false,
         {{2, QDate(2024, 1, 1)}, {3, QDate(2024, 6, 30)}, {13, QStringLiteral("001301")}, {30, QStringLiteral("001301")},
          {25, QStringLiteral("0")}, {9, QStringLiteral("1111")}, {10, QStringLiteral(" 123456789")}, {11, QStringLiteral("000")},
          {16, leer}, {18, QVariant()}, {19, QStringLiteral("F")}, {20, QStringLiteral("F")}, {21, leer}, {22, leer}, {23, leer},
          {26, uvStellen}, {27, QStringLiteral("1200,5\r\n300\r\n900")}, {28, QStringLiteral("120\r\n40\r\n80")},
          {29, QStringLiteral("11223344\r\n55667788\r\n99887766")}}},
        {"ohne Vortragswerte", p1, 2024, 50, true, {{13, QStringLiteral("001201")}, {30, QStringLiteral("001201")}}},
        {"Anmeldung: kein Bis, kein Entgelt, keine Unfallzeilen", p1, 2024, 10, false,
         {{2, QDate(2024, 1, 1)}, {3, QVariant()}, {13, leer}, {25, leer}, {30, leer}, {26, leer}}},
        {"Beitragsgruppe 2004 unverändert", p1, 2004, 10, false, {{9, QStringLiteral("1211")}, {2, QVariant()}}},
        {"Tätigkeitsschlüssel 2011 aus A und B", p1, 2011, 10, false, {{10, QStringLiteral("12345")}}},
        {"Beginn aus dem Eintrittsdatum, Geburtsdaten ohne SV-Nr", eintritt, 2024, 30, false,
         {{2, QDate(2024, 3, 1)}, {3, QVariant()}, {13, leer}, {30, leer}, {25, leer}, {11, QStringLiteral("400")},
          {21, QStringLiteral("400")}, {16, QStringLiteral("Krüger")}, {17, QStringLiteral("Köln")}, {18, QDate(1990, 7, 4)},
          {19, QStringLiteral("T")}, {20, QStringLiteral("F")}}},
        {"Eintritt im Vorjahr: kein Beginn", frueher, 2024, 30, false, {{2, QVariant()}, {3, QVariant()}}},
        {"kurzfristig Beschäftigte: Brutto 000000, Rentenentgelt gerundet", kurz, 2024, 30, false,
         {{13, QStringLiteral("000000")}, {30, QStringLiteral("001235")}, {11, QStringLiteral("123")},
          {16, leer}, {22, QStringLiteral("F00")}, {23, QStringLiteral("FR998877")}}},
        {"1234,60 wird 001235; Pflege 2 und Rentenziffer 4 von 2005 an", normal, 2024, 30, false,
         {{13, QStringLiteral("001235")}, {9, QStringLiteral("3310")}, {16, leer}}},
        {"ohne eigene Kasse gilt die Firmenkasse", firma, 2024, 30, false,
         {{2, QDate(2024, 2, 1)}, {3, QDate(2024, 4, 30)}, {13, QStringLiteral("000500")}}},
    };
    // firmenKrankenkasseNr matches m_.FirmenKrankenkasseNr = 9; only the year and the
    // carried-forward switch change per case.
    druck::SVMeldungUmgebung u;
    u.firmenKrankenkasseNr = 9;
    for (const DatensatzFall& f : faelle) {
        SCOPED_TRACE(f.name);
        u.abrJahr = f.jahr;
        u.lohnkontoOhneVortragswerte = f.ohneVortrag;
        // 31 slots because positions up to 30 are checked. v[26] is preset with window text so
        // that the accident lines visibly replace it or not.
        std::vector<druck::DruckVariable> v(31);
        v[1].Wert = QStringLiteral(" %1").arg(f.grund);
        v[26].Wert = QStringLiteral("vom Fenster");
        const std::vector<std::size_t> definiert =
            druck::SVMeldungDatensatz(db(), u, [&](const QString& n) { return f.person.value(n); }, v);
        for (const auto& [pos, wert] : f.erwartet) {
            SCOPED_TRACE(pos);
            if (wert.isNull() || wert.typeId() == QMetaType::QDate)
                EXPECT_EQ(v[pos].Wert.toDate(), wert.toDate());
            else
                EXPECT_EQ(v[pos].Wert.toString(), wert.toString());
        }
        // In these cases position 26 is among the returned defined positions exactly when the
        // reason is 30 or more.
        const bool uvDefiniert = std::find(definiert.begin(), definiert.end(), 26u) != definiert.end();
        EXPECT_EQ(uvDefiniert, f.grund >= 30);
    }
}

// SechsStellig rounds half up to whole units and pads to six digits, keeping a seventh digit for a
// million. Laenderschluessel pads short keys with zeros on the right, cuts long ones to three
// characters and turns an empty key into '000'.
TEST_F(SVMeldungTest, SechsStelligUndLaenderschluessel)
{
    EXPECT_EQ(druck::SechsStellig(basis::Currency::ausDouble(1234.5)), QStringLiteral("001235"));
    EXPECT_EQ(druck::SechsStellig(basis::Currency::ausDouble(1234.49)), QStringLiteral("001234"));
    EXPECT_EQ(druck::SechsStellig(basis::Currency()), QStringLiteral("000000"));
    EXPECT_EQ(druck::SechsStellig(basis::Currency::ausDouble(1000000.4)), QStringLiteral("1000000"));
    EXPECT_EQ(druck::Laenderschluessel(QString()), QStringLiteral("000"));
    EXPECT_EQ(druck::Laenderschluessel(QStringLiteral("4")), QStringLiteral("400"));
    EXPECT_EQ(druck::Laenderschluessel(QStringLiteral("1234")), QStringLiteral("123"));
}

// ---------------------------------------------------------------- single notification values

struct ErmittlungsFall {
    const char* name;
    int nr;
    QString gruppe;
    // May be null, as for the marginal employee 12.
    QVariant kasseDesMitarbeiters;
    QVariant eintritt;
    int jahr;
    std::vector<long> kassen;   // expected list
    std::optional<long> gewaehlt;   // the fund then chosen (none: the first)
    QDate von;
    QDate bis;
    QString brutto;
    QString rente;
    // Only the 2002 case expects this flag set.
    bool ohneKasse;
    int gleitzone;
};

TEST_F(SVMeldungTest, WertermittlungAusLohndaten)
{
    mitarbeiterAnlegen({11, 12, 13, 14, 15});
    // 11: own fund 8; January to June with fund 7, July to December with fund 8.
    journal(11, 2024, 1, 6, 7);
    journal(11, 2024, 7, 12, 8);
    konto(11, 2024, 0, 50);
    for (int m = 1; m <= 12; ++m)
        konto(11, 2024, m, 1000 + m);
    // 12: marginal employee without fund on his pay runs, in 2002 and 2004.
    journal(12, 2002, 2, 5, QVariant());
    journal(12, 2004, 2, 5, QVariant());
    konto(12, 2004, 3, 325);
    // 13: a Gleitzone month in 2018 and one in August 2019.
    journal(13, 2018, 4, 4, 7);
    konto(13, 2018, 4, 800, 600, 50, 74);
    journal(13, 2019, 8, 8, 7);
    konto(13, 2019, 8, 800, 600, 50, 74);
    // 14: a gross of a million.
    journal(14, 2024, 1, 1, 7);
    konto(14, 2024, 1, 1000000.40);

    // Nr 11 lists its own fund 8 first. July to December, 1007 to 1012, sum to 6057; plus 50
    // carried forward that gives '006107'. Choosing fund 7 takes January to June, 1001 to 1006
    // summing to 6021, plus 50 gives '006071'. Nr 13's Gleitzone months report the fictive 600 as
    // gross, while the pension amount is 600 in 2018 but the full 800 in August 2019.
    const ErmittlungsFall faelle[] = {
        {"eigene Kasse zuerst", 11, "101", 8, {}, 2024, {8, 7}, {}, {2024, 7, 1}, {2024, 12, 31}, "006107", "006107", false, 0},
        {"Kasse A gewählt: Januar bis Juni, alle Kassen und Vortrag", 11, "101", 8, {}, 2024, {8, 7}, 7, {2024, 1, 1},
         {2024, 6, 30}, "006071", "006071", false, 0},
        {"Geringfügig 2004 ohne Kasse: alle Lohnläufe", 12, "109", {}, {}, 2004, {}, {}, {2004, 2, 1}, {2004, 5, 31}, "000325",
         "000325", false, 0},
        {"Geringfügig 2002 ohne Kasse: Meldung", 12, "109", {}, {}, 2002, {}, {}, {}, {}, "000000", "", true, 0},
        {"Eintritt am 1. März ohne Lohnläufe", 15, "101", 7, QDate(2024, 3, 1), 2024, {7}, {}, {2024, 3, 1}, {}, "000000", "", false, 0},
        {"Gleitzone 2018", 13, "101", 7, {}, 2018, {7}, {}, {2018, 4, 1}, {2018, 4, 30}, "000600", "000600", false, 1},
        {"Gleitzone August 2019", 13, "101", 7, {}, 2019, {7}, {}, {2019, 8, 1}, {2019, 8, 31}, "000600", "000800", false, 1},
        {"eine Million behält alle Stellen", 14, "101", 7, {}, 2024, {7}, {}, {2024, 1, 1}, {2024, 1, 31}, "1000000", "1000000",
         false, 0},
    };
    for (const ErmittlungsFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auswertungen::MeldePerson p{f.nr, f.gruppe, f.eintritt};
        // The fund list and the values for the first offered fund come from
        // WertermittlungEinschalten. A case with gewaehlt then recomputes the values for that fund
        // through MeldewerteErmitteln.
        auswertungen::Wertermittlung e = auswertungen::WertermittlungEinschalten(db(), f.jahr, false, p, f.kasseDesMitarbeiters);
        std::vector<long> kassen;
        for (const auswertungen::MeldeKasse& k : e.kassen)
            kassen.push_back(k.nr);
        EXPECT_EQ(kassen, f.kassen);
        if (f.gewaehlt)
            e.werte = auswertungen::MeldewerteErmitteln(db(), f.jahr, false, p, *f.gewaehlt);
        EXPECT_EQ(e.ohneKasse, f.ohneKasse);
        EXPECT_EQ(e.werte.von, f.von);
        EXPECT_EQ(e.werte.bis, f.bis);
        EXPECT_EQ(e.werte.brutto, f.brutto);
        EXPECT_EQ(e.werte.rentenEntgelt, f.rente);
        EXPECT_EQ(e.gleitzone, f.gleitzone);
    }
    // The employee's own fund heads the list, here fund 8 with its search name.
    EXPECT_EQ(auswertungen::MeldeKassenLesen(db(), 2024, 11, 8).front().suchname, QStringLiteral("Kasse 8"));
    // A fund the fund table no longer knows drops from the head of the list.
    EXPECT_EQ(auswertungen::MeldeKassenLesen(db(), 2024, 11, 99).size(), 2u);
}

// ---------------------------------------------------------------- marks and sort field

TEST_F(SVMeldungTest, MarkenNurGemeinsamZuruecksetzen)
{
    // Three employees with both marks set, shown as 'AB AB AB'.
    for (int nr = 1; nr <= 3; ++nr)
        mitarbeiter(nr, {{"Anmeldungdrucken", true}, {"Abmeldungdrucken", true}});
    const auto marken = [&] {
        QString s;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Anmeldungdrucken, Abmeldungdrucken FROM Personal ORDER BY Nr"));
        for (; !rs.Eof(); rs.MoveNext())
            s += QString(rs[0].Value().toBool() ? "A" : "-") + QString(rs[1].Value().toBool() ? "B " : "- ");
        return s.trimmed();
    };
    // The workspace's transaction depth is read after the failed call to see that no transaction
    // is left open.
    dao::Workspace& ws = m_.Arbeitsbereich();
    // A row that cannot be written stops the whole update: nothing changes and the error is shown.
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(auswertungen::MarkenZuruecksetzen(ws, db(), auswertungen::Meldegrund::Anmeldung, {1, QVariant(), 3}));
    EXPECT_EQ(marken(), QStringLiteral("AB AB AB"));
    // Exactly one error dialog is expected, and its text must begin with the save-error heading
    // and the error number.
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Daten!\r\rNr: 3021\rBeschreibung: ")));
    EXPECT_EQ(ws.TransaktionsTiefe(), 0);

    // Anmeldung clears only the first mark of Nr 1 and 3, Abmeldung only the second mark of Nr 2,
    // and Jahresmeldung clears nothing. So 'AB AB AB' becomes '-B AB -B', then '-B A- -B', and
    // stays so.
    EXPECT_TRUE(auswertungen::MarkenZuruecksetzen(ws, db(), auswertungen::Meldegrund::Anmeldung, {1, 3}));
    EXPECT_EQ(marken(), QStringLiteral("-B AB -B"));
    EXPECT_TRUE(auswertungen::MarkenZuruecksetzen(ws, db(), auswertungen::Meldegrund::Abmeldung, {2}));
    EXPECT_EQ(marken(), QStringLiteral("-B A- -B"));
    EXPECT_TRUE(auswertungen::MarkenZuruecksetzen(ws, db(), auswertungen::Meldegrund::Jahresmeldung, {1, 2, 3}));
    EXPECT_EQ(marken(), QStringLiteral("-B A- -B"));
}

TEST_F(SVMeldungTest, SortierfeldNurAusPersonal)
{
    // Only plain Personal field names pass; trailing statements, a closing bracket with further
    // sort terms, and an empty name are rejected.
    EXPECT_TRUE(auswertungen::SortierfeldGueltig(db(), QStringLiteral("Suchname")));
    EXPECT_TRUE(auswertungen::SortierfeldGueltig(db(), QStringLiteral("Krankenkassen-Nr")));
    EXPECT_FALSE(auswertungen::SortierfeldGueltig(db(), QStringLiteral("Suchname; DROP TABLE Personal")));
    EXPECT_FALSE(auswertungen::SortierfeldGueltig(db(), QStringLiteral("Nr] DESC, [Suchname")));
    EXPECT_FALSE(auswertungen::SortierfeldGueltig(db(), QString()));

    using auswertungen::Beschaeftigung;
    using auswertungen::Meldegrund;
    // Abmeldung with marginal employment filters on the deregistration mark and Versteuerungsart
    // above 0; Jahresmeldung over all employees takes the active rows.
    const QString bedingung = auswertungen::MeldeListenBedingung(Meldegrund::Abmeldung, Beschaeftigung::Geringfuegig);
    EXPECT_EQ(bedingung, QStringLiteral("Abmeldungdrucken = TRUE AND Versteuerungsart > 0"));
    EXPECT_EQ(auswertungen::MeldeListenBedingung(Meldegrund::Jahresmeldung, Beschaeftigung::Alle), QStringLiteral("Aktiv = TRUE"));
    // With the second argument false the condition becomes the WHERE part; the fourth argument
    // chooses the field, and true as the fifth gives DESC.
    EXPECT_EQ(auswertungen::MeldeListenSQL(db(), false, bedingung, QStringLiteral("Suchname"), true),
              QStringLiteral("SELECT * FROM Personal  WHERE Abmeldungdrucken = TRUE AND Versteuerungsart > 0 ORDER BY Personal.[Suchname] DESC"));
    // A sort field from a tampered list definition falls back to the employee number.
    const QString sql = auswertungen::MeldeListenSQL(db(), true, bedingung, QStringLiteral("Nr]; DELETE FROM Personal; --"), false);
    // With the second argument true no WHERE part appears, and the rejected sort field becomes
    // [Nr] ascending.
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM Personal  ORDER BY Personal.[Nr] ASC"));
    mitarbeiter(4, {{"Abmeldungdrucken", true}, {"Versteuerungsart", 2}});
    mitarbeiter(5, {{"Abmeldungdrucken", true}, {"Versteuerungsart", 0}});
    // Nr 5 fails Versteuerungsart > 0, so Nr 4 is the only row returned.
    dao::Recordset rs = db().OpenRecordset(auswertungen::MeldeListenSQL(db(), false, bedingung, QStringLiteral("Suchname"), false));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[QStringLiteral("Nr")].Value().toInt(), 4);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

// What a single notification shows of the employee row, by year.
TEST(SVMeldungFelder, FelderAusDemPersonalsatz)
{
    // jahr chooses the rules, and laenge is the expected taetigkeitLaenge: 5 for 2011 and 9 in the
    // other cases.
    struct Fall {
        const char* name;
        Person person;
        int jahr;
        const char* gruppe;
        const char* taetigkeit;
        int laenge;
        const char* land;
    };
    // ' 111 ' is trimmed, and care value 3 adds the digit 1, giving '1111'; care value 1 gives
    // '1210'. Without an SV key the group is '1'. In 2011, '123 ' and '456' are joined after
    // trimming and cut at five characters, while 2012 takes the new nine-character key.
    const Fall faelle[] = {
        {"Pflege 3 zählt als versichert", {{"SV-Schlüssel", QStringLiteral(" 111 ")}, {"Pflegeversicherung", 3}}, 2024, "1111", "", 9, "000"},
        {"Pflege 1 ohne Pflegeziffer", {{"SV-Schlüssel", QStringLiteral("121")}, {"Pflegeversicherung", 1}}, 2024, "1210", "", 9, "000"},
        {"2011: Schlüssel A und B, höchstens fünf Zeichen",
         {{"Tätigkeitsschlüssel A", QStringLiteral("123 ")}, {"Tätigkeitsschlüssel B", QStringLiteral("456")},
          {"TätigkeitsschlüsselNeu", QStringLiteral("999999999")}, {"Länderschlüssel", QStringLiteral("4")}},
         2011, "1", "12345", 5, "400"},
        {"2012: der neue Schlüssel", {{"Tätigkeitsschlüssel A", QStringLiteral("123")}, {"TätigkeitsschlüsselNeu", QStringLiteral("432101234")},
                                      {"Länderschlüssel", QStringLiteral("1234")}},
         2012, "1", "432101234", 9, "123"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auswertungen::MeldeFelder m = auswertungen::MeldefelderLesen([&](const QString& n) { return f.person.value(n); }, f.jahr);
        EXPECT_EQ(m.beitragsgruppe, QString::fromUtf8(f.gruppe));
        EXPECT_EQ(m.taetigkeitsschluessel, QString::fromUtf8(f.taetigkeit));
        EXPECT_EQ(m.taetigkeitLaenge, f.laenge);
        EXPECT_EQ(m.laenderschluessel, QString::fromUtf8(f.land));
    }
    // BruttoNormieren rounds '1234.5' to '001235', turns empty text into '000000', reads '1.2.3'
    // as '000001', and gives '000000' for a number of twenty digits.
    EXPECT_EQ(auswertungen::BruttoNormieren(QStringLiteral("1234.5")), QStringLiteral("001235"));
    EXPECT_EQ(auswertungen::BruttoNormieren(QStringLiteral("")), QStringLiteral("000000"));
    EXPECT_EQ(auswertungen::BruttoNormieren(QStringLiteral("1.2.3")), QStringLiteral("000001"));
    EXPECT_EQ(auswertungen::BruttoNormieren(QStringLiteral("99999999999999999999")), QStringLiteral("000000"));
    using auswertungen::Sonderform;
    // The control notification gives reason 0 in 2002 and 10 in 2003; the name change gives 0 in
    // 2024.
    EXPECT_EQ(auswertungen::SonderformGrund(Sonderform::Kontrollmeldung, 2002), 0);
    EXPECT_EQ(auswertungen::SonderformGrund(Sonderform::Kontrollmeldung, 2003), 10);
    EXPECT_EQ(auswertungen::SonderformGrund(Sonderform::Namensaenderung, 2024), 0);
}

} // namespace
