// The certificate lists (typed rows, the merge of continuous periods, which runs and rows each tab
// shows) and the certificate document of one employee: its elements, its amounts as the sums over
// the pay runs, and the schema check of a whole transmission.
#include "abrechnung/MandantFixture.h"
#include "lstb_versand_fixture.h"
#include "elster/Elster.h"
#include "elster/LStB.h"
#include "plattform/hilfen/Texte.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <map>

using namespace Qt::StringLiterals;
using abrechnungtest::geld;
using hilfen::TextZwischen;

namespace {

QDate d(int j, int m, int t) { return QDate(j, m, t); }

// Renders each row as its first six cell texts joined by "|", e.g. "1|Meier;
// Anna|01.01.2023|30.06.2023||".
QStringList zeilenText(const QList<elster::LStBListenZeile>& l)
{
    QStringList s;
    for (const auto& z : l) {
        QStringList z6;
        for (int i = 0; i < 6; ++i)
            z6 << elster::LStBZellenText(z, i);
        s << z6.join(u'|');
    }
    return s;
}

TEST(LStBListen, ZusammenhaengendeZeitraeumeWerdenZusammengefasst)
{
    struct Fall {
        const char* name;
        QList<elster::LStBLaufZeile> laeufe;
        QStringList erwartet;   // Nr|Von|Bis
    };
    // Builds a run covering one calendar month, from the 1st to the day before the next month's
    // 1st; February 2023 gives 01.02.2023 to 28.02.2023.
    auto monat = [](std::int32_t nr, int m, int jahr = 2023) {
        return elster::LStBLaufZeile{nr, u"X"_s, d(jahr, m, 1), d(jahr, m, 1).addMonths(1).addDays(-1)};
    };
    QList<elster::LStBLaufZeile> ganzesJahr;
    for (int m = 1; m <= 12; ++m)
        ganzesJahr << monat(1, m);
    // A full year becomes one row, and a gap from April to June splits the year into two rows. The
    // same period twice stays two rows, and adjacent periods of different employees are not
    // joined. 15.03 followed by April merges into 15.03 to 30.04, and no runs give no rows.
    const QList<Fall> faelle = {
        {"ganzes Jahr", ganzesJahr, {u"1|01.01.2023|31.12.2023"_s}},
        {"Lücke April bis Juni",
         {monat(1, 1), monat(1, 2), monat(1, 3), monat(1, 7), monat(1, 8), monat(1, 9), monat(1, 10), monat(1, 11), monat(1, 12)},
         {u"1|01.01.2023|31.03.2023"_s, u"1|01.07.2023|31.12.2023"_s}},
        {"derselbe Zeitraum zweimal", {monat(1, 5), monat(1, 5)}, {u"1|01.05.2023|31.05.2023"_s, u"1|01.05.2023|31.05.2023"_s}},
        {"zwei Mitarbeiter mit anschließenden Zeiträumen", {monat(1, 1), monat(2, 2)},
         {u"1|01.01.2023|31.01.2023"_s, u"2|01.02.2023|28.02.2023"_s}},
        {"Teilmonat schließt an", {{3, u"X"_s, d(2023, 3, 15), d(2023, 3, 31)}, monat(3, 4)}, {u"3|15.03.2023|30.04.2023"_s}},
        {"keine Läufe", {}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QStringList ist;
        // Cells 2 and 3 are the From and To dates as dd.MM.yyyy.
        for (const auto& z : elster::LStBZeitraeumeZusammenfassen(f.laeufe))
            ist << QString::number(z.PersonalNr) + u'|' + elster::LStBZellenText(z, 2) + u'|' + elster::LStBZellenText(z, 3);
        EXPECT_EQ(ist, f.erwartet);
    }
}

class LStBDatenTest : public abrechnungtest::MandantFixture {
protected:
    void TearDown() override
    {
        // Ends in reverse order what SetUp started.
        eric::EricBeende();
        MandantFixture::TearDown();
    }
    void SetUp() override
    {
        MandantFixture::SetUp();
        // Started after the fixture's SetUp, because it needs the client's data path.
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), mandant().DatenPfad);
        periode(2023, 12, 5);
    }

    // Inserts one journal row for a whole month; the entries in mehr are appended after the
    // defaults.
    void lauf(int nr, int jahr, int monat, const abrechnungtest::Werte& mehr = {})
    {
        abrechnungtest::Werte w = {{"PersonalNr", nr},
                                   {"Abrechnungsjahr", jahr},
                                   {"Abrechnungsmonat", monat},
                                   {"Von", d(jahr, monat, 1)},
                                   {"Bis", d(jahr, monat, 1).addMonths(1).addDays(-1)}};
        w.insert(w.end(), mehr.begin(), mehr.end());
        einfuegen("Lohnjournal", w);
    }
    // The fixed send and cancel timestamps and tickets make the status column text predictable,
    // e.g. "Versand: 01.02.2024 09:30:00 Ticket: T1".
    void zertifikat(int nr, QDate von, QDate bis, int status, const QString& ticket = u"T1"_s)
    {
        einfuegen("LStBescheinigung", {{"PersonalNr", nr},
                                       {"Von", von},
                                       {"Bis", bis},
                                       {"Status", status},
                                       {"VersandDatum", QDateTime(d(2024, 2, 1), QTime(9, 30, 0))},
                                       {"TransferTicket", ticket},
                                       {"StornoVersandDatum", QDateTime(d(2024, 3, 2), QTime(10, 0, 5))},
                                       {"StornoTransferTicket", u"S9"_s}});
    }
    // The shared test employer, with a data supplier given as two CRLF-separated lines.
    elster::LStBArbeitgeber arbeitgeber() const
    {
        elster::LStBArbeitgeber ag = lstbtest::arbeitgeber();
        ag.Datenlieferant = u"Lohnbüro\r\nbuero@example.org"_s;
        return ag;
    }
};

TEST_F(LStBDatenTest, ListeSendenZeigtLaeufeOhneBescheinigung)
{
    mitarbeiter(1, {{"Suchname", u"Meier; Anna"_s}});
    mitarbeiter(2);
    mitarbeiter(3);
    for (int m = 1; m <= 6; ++m)
        lauf(1, 2023, m);
    // A Minijob with flat-rate tax never appears; a run whose flat-rate tax is Null does.
    lauf(2, 2023, 1, {{"Minijob PauschSteuer", geld(12.5)}});
    // With the run of January excluded and the Null and 0 runs kept, employee 2 appears only from
    // 01.02.2023 to 31.03.2023.
    lauf(2, 2023, 2, {{"Minijob PauschSteuer", QVariant()}});
    lauf(2, 2023, 3, {{"Minijob PauschSteuer", geld(0)}});
    // Runs inside the period of a certificate row of any status stay off the list.
    for (int m = 1; m <= 4; ++m)
        lauf(3, 2023, m);
    // Employee 3 runs January to April; January and February are covered by this row, so the list
    // shows 01.03.2023 to 30.04.2023, because the preview row for March does not block it.
    zertifikat(3, d(2023, 1, 1), d(2023, 2, 28), 3);
    zertifikat(3, d(2023, 3, 1), d(2023, 3, 31), 99);   // a preview row (deleted by the switch)
    zertifikat(1, d(2019, 1, 1), d(2019, 12, 31), 99);  // a preview row of another year
    lauf(1, 2022, 12);                                  // another payroll year

    // The six months of employee 1 merge into one row from 01.01.2023 to 30.06.2023; the 2022 run
    // is left out by the year filter.
    const auto liste = elster::LStBListeLesen(db(), elster::LStBListe::Senden, 2023);
    EXPECT_EQ(zeilenText(liste), (QStringList{u"1|Meier; Anna|01.01.2023|30.06.2023||"_s, u"2|Person 2|01.02.2023|31.03.2023||"_s,
                                              u"3|Person 3|01.03.2023|30.04.2023||"_s}));
    // Typed: the search name with its ";" does not shift the dates.
    EXPECT_EQ(liste.value(0).Von, d(2023, 1, 1));
    EXPECT_EQ(liste.value(0).Bis, d(2023, 6, 30));
    // A row built from the journal has no running number, because it is not a stored certificate
    // row.
    EXPECT_FALSE(liste.value(0).LfdNr.has_value());
    // After reading the send list, no preview row is left in the whole table, including the 2019
    // one.
    dao::Recordset rs = db().OpenRecordset(u"SELECT Count(*) AS n FROM LStBescheinigung WHERE Status = 99"_s, dao::Parameter{},
                                           dao::dbOpenSnapshot, dao::dbReadOnly);
    EXPECT_EQ(rs["n"].alsLong(), 0);
}

TEST_F(LStBDatenTest, ProtokollUndErledigtZeigenIhreZeilenDesJahres)
{
    mitarbeiter(1);
    mitarbeiter(2, {{"Suchname", u"Bauer;Gustav"_s}});
    zertifikat(2, d(2023, 1, 1), d(2023, 12, 31), 1, u"TT-1"_s);
    zertifikat(1, d(2023, 1, 1), d(2023, 6, 30), 3);
    zertifikat(1, d(2023, 7, 1), d(2023, 12, 31), 2, u"TT-2"_s);
    zertifikat(1, d(2022, 1, 1), d(2022, 12, 31), 2);   // begins in another year

    // Only the two rows with status 1 and 3 that begin in 2023 appear here; the status 2 row of
    // 2023 appears under Erledigt, and the status 2 row beginning in 2022 appears in neither list.
    const auto protokoll = elster::LStBListeLesen(db(), elster::LStBListe::Protokoll, 2023);
    ASSERT_EQ(protokoll.size(), 2);
    // Cell 4 of a status 3 row shows the cancellation time and ticket, while the status 1 row
    // shows the send time and its ticket.
    EXPECT_EQ(elster::LStBZellenText(protokoll[0], 4), u"Storno: 02.03.2024 10:00:05 Ticket: S9"_s);
    EXPECT_EQ(protokoll[1].Suchname, u"Bauer;Gustav"_s);
    EXPECT_EQ(elster::LStBZellenText(protokoll[1], 4), u"Versand: 01.02.2024 09:30:00 Ticket: TT-1"_s);
    EXPECT_EQ(protokoll[1].ZeilenStatus, 1);
    EXPECT_TRUE(protokoll[1].LfdNr.has_value());

    const auto erledigt = elster::LStBListeLesen(db(), elster::LStBListe::Erledigt, 2023);
    ASSERT_EQ(erledigt.size(), 1);
    EXPECT_EQ(erledigt[0].Von, d(2023, 7, 1));
    EXPECT_EQ(erledigt[0].TransferTicket, u"TT-2"_s);

    // The Delete key removes exactly the rows given.
    EXPECT_EQ(elster::LStBZeilenLoeschen(db(), {*protokoll[0].LfdNr, *erledigt[0].LfdNr}), 2);
    EXPECT_EQ(elster::LStBListeLesen(db(), elster::LStBListe::Protokoll, 2023).size(), 1);
    EXPECT_TRUE(elster::LStBListeLesen(db(), elster::LStBListe::Erledigt, 2023).isEmpty());
}

TEST_F(LStBDatenTest, BescheinigungEnthaeltPersonMerkmaleUndSummenDerLaeufe)
{
    mitarbeiter(7, {{"Adresse 1", u"Schröder, Renée"_s},
                    {"Adresse 2", u"Hauptstraße 12a"_s},
                    {"Adresse 3", u"80331 München"_s},
                    {"Geburtsdatum", d(2001, 11, 30)},
                    {"Identifikationsnummer", u"86095742719"_s},
                    {"Amtlicher Gemeindeschlüssel", u"09162000"_s}});
    // The year values give one interruption and the letter flag, which become AnzahlU 1 and
    // Grossbuchstaben S.
    einfuegen("Jahreswerte", {{"PersonalNr", 7}, {"Jahr", 2022}, {"Anzahl Unterbrechungen", 1},
                              {"Kennbuchstabe S LStBescheinigung", true}});
    // Sums over three months: gross 3000.10 + 3100.20 + 2999.99 = 9100.29. Wage tax is 3 × 400.01
    // plus the 50 of the EZ LSt column in March = 1250.03. Church tax is 3 × 30 = 90, split into
    // 15 for the spouse and 75 for the employee; pension is 3 × 279.01 = 837.03.
    const double brutto[] = {3000.10, 3100.20, 2999.99};
    for (int m = 1; m <= 3; ++m)
        lauf(7, 2022, m, {{"Brutto LSt", geld(brutto[m - 1])}, {"Lohnsteuer", geld(400.01)}, {"EZ LSt", geld(m == 3 ? 50 : 0)},
                          {"Solidaritätszuschlag", geld(0)}, {"Kirchensteuer", geld(30)}, {"KiSt Ehegattenanteil", geld(5)},
                          {"Rentenversicherung", geld(279.01)}, {"RV AGAnteil", geld(279.01)}, {"Krankenversicherung", geld(250)},
                          {"Pflegeversicherung", geld(45.5)}, {"Arbeitslosenversicherung", geld(36)}, {"Kammerbeitrag", geld(4.2)},
                          {"Steuerklasse", m < 3 ? 1 : 4}, {"Faktor", 0.95}, {"KonfessionskürzelAN", 16}});
    // A Minijob run in the period does not count.
    lauf(7, 2022, 4, {{"Brutto LSt", geld(450)}, {"Minijob PauschSteuer", geld(9)}});
    einfuegen("ELStAM", {{"PersonalNr", 7}, {"Status", 31}, {"gueltigAb", d(2022, 1, 1)}, {"Steuerklasse", 1},
                         {"KonfessionskürzelAN", 16}, {"Anzahl Kinderfreibeträge", 0.5}});
    einfuegen("ELStAM", {{"PersonalNr", 7}, {"Status", 32}, {"gueltigAb", d(2022, 3, 1)}, {"Steuerklasse", 4}, {"Faktor", 0.95},
                         {"KonfessionskürzelAN", 16}, {"KonfessionskürzelEhegatte", 1}, {"Freibetrag jährlich", geld(1200)},
                         {"Freibetrag monatlich", geld(100)}});
    // The history at 374 lists only the January and March rows, so this row does not reach it.
    einfuegen("ELStAM", {{"PersonalNr", 7}, {"Status", 11}, {"gueltigAb", d(2022, 2, 1)}});   // not confirmed

    elster::LStBXmlEingabe e{7, d(2022, 1, 1), d(2022, 4, 30), 2022, arbeitgeber(), QDateTime(d(2023, 2, 1), QTime(8, 0))};
    // Pre-filled to show that the generator appends rather than replaces: the result is the old
    // text followed by both parts.
    QString xml = u"<vorher/>"_s;
    const elster::LStBXmlErgebnis r = elster::LStBXmlErzeugen(xml, db(), e);
    ASSERT_TRUE(r.Ok) << r.Fehler.toStdString();
    EXPECT_EQ(xml, u"<vorher/>"_s + r.Meldung1 + r.Meldung2);
    EXPECT_TRUE(r.Meldung1.startsWith(u"<Lohnsteuerbescheinigung"_s));
    EXPECT_TRUE(r.Meldung1.endsWith(u"</Besteuerungsmerkmale>"_s));
    EXPECT_TRUE(r.Meldung2.startsWith(u"<Besteuerungsgrundlagen>"_s));
    EXPECT_TRUE(r.Meldung2.endsWith(u"</Lohnsteuerbescheinigung>"_s));

    const QString dok = r.Meldung1 + r.Meldung2;
    // Reads the text between the first opening and closing tag of the given name.
    auto el = [&](const QString& tag) { return TextZwischen(dok, u'<' + tag + u'>', u"</"_s + tag + u'>'); };
    struct Erwartet {
        const char* tag;
        QString wert;
    };
    // Start and end show as ddMM, 0101 and 3004. "Schröder, Renée" is split at the comma into Name
    // and Vorname, "Hauptstraße 12a" into street, number 12 and suffix a, and the employer name is
    // XML-escaped.
    const QList<Erwartet> erwartet = {
        {"Anfang", u"0101"_s},
        {"Ende", u"3004"_s},
        {"ETIN", u"YRDRRNEE01K30D"_s},
        {"IdNr", u"86095742719"_s},
        {"Ordnungsmerkmal", u"7"_s},
        {"AGS", u"09162000"_s},
        {"Grossbuchstaben", u"S"_s},
        {"Name", u"Schröder"_s},
        {"Vorname", u"Renée"_s},
        {"Geburtsdatum", u"20011130"_s},
        {"Str", u"Hauptstraße"_s},
        {"Hausnummer", u"12"_s},
        {"HNrZusatz", u"a"_s},
        {"PLZ", u"80331"_s},
        {"AnzahlU", u"1"_s},
        {"BruttoArbLohn", u"9100.29"_s},
        {"LSteuer", u"1250.03"_s},
        {"Soli", u"0.00"_s},
        {"ArbnKiSteuer", u"75.00"_s},
        {"EhegKiSteuer", u"15.00"_s},
        {"ArbgAnteilRenVers", u"837.03"_s},
        {"ArbnAnteilRenVers", u"837.03"_s},
        {"ArbnAnteilKrankVers", u"750.00"_s},
        {"ArbnAnteilPflegVers", u"136.50"_s},
        {"ArbnAnteilArblVers", u"108.00"_s},
        {"ArbGName", u"Größe &amp; Söhne &lt;GmbH&gt;"_s},
        {"ArbGStNr", u"9181081508155"_s},
        {"ArbGFANr", u"9181"_s},
        {"ArbGFAName", u"München Abt. I"_s},
    };
    for (const Erwartet& x : erwartet)
        EXPECT_EQ(el(QString::fromLatin1(x.tag)), x.wert) << x.tag;
    EXPECT_TRUE(dok.contains(u"<Dauer jahr=\"2022\">"_s));
    // The chamber fee is summed like the other amounts: 3 × 4.20 = 12.60.
    EXPECT_TRUE(dok.contains(u"<Wert name=\"Kammer\">12.60</Wert>"_s));
    EXPECT_FALSE(dok.contains(u"KurzArbGeld"_s));   // an amount of 0 is left out
    // The confirmed history, oldest first, in the form the print reads.
    EXPECT_EQ(el(u"Besteuerungsmerkmale"_s),
              u"<ELStAM gueltig_ab=\"2022-01-01\"><Steuerklasse>1</Steuerklasse><Kirchensteuerabzug konfession=\"rk\"/>"
              "<Kinder>0.5</Kinder></ELStAM>"
              "<ELStAM gueltig_ab=\"2022-03-01\"><Steuerklasse faktor=\"0.950\">4</Steuerklasse>"
              "<Kirchensteuerabzug konfession=\"rk\" ehegkonfession=\"ev\"/>"
              "<Steuerfreibetrag jahr=\"1200.00\" monat=\"100.00\"/></ELStAM>"_s);
    // The KmId returned in the result is the same value that is written into the first part.
    EXPECT_EQ(TextZwischen(r.Meldung1, u"<KmId>"_s, u"</KmId>"_s), r.KmId);
}

TEST_F(LStBDatenTest, FormenDerJahreUndFehlendeDaten)
{
    mitarbeiter(1, {{"Adresse 1", u"Otto, Eva"_s}, {"Adresse 2", u"Postweg 1"_s}, {"Adresse 3", u"10115 Berlin"_s},
                    {"Identifikationsnummer", u"86095742719"_s}, {"ELStAMSperre", true}});
    for (int m = 1; m <= 12; ++m)
        lauf(1, 2010, m, {{"Steuerklasse", m < 7 ? 1 : 3}, {"Brutto LSt", geld(100)}});
    for (int m = 1; m <= 2; ++m)
        lauf(1, 2023, m, {{"Steuerklasse", 1}, {"Anzahl Kinderfreibeträge", m}});
    const elster::LStBArbeitgeber ag = arbeitgeber();

    // Up to 2011: period entries from the runs; the table letter stays out of the gross pay from 2010.
    QString xml;
    auto r = elster::LStBXmlErzeugen(xml, db(), {1, d(2010, 1, 1), d(2010, 12, 31), 2010, ag, {}});
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.Meldung1.contains(u"<Steuerklasse gueltig_ab=\"0101\">1</Steuerklasse>"
                                    "<Steuerklasse gueltig_ab=\"0107\">3</Steuerklasse>"_s));
    EXPECT_TRUE(r.Meldung2.contains(u"<BruttoArbLohn>1200.00</BruttoArbLohn>"_s));
    EXPECT_TRUE(r.Meldung1.contains(u"<ETIN>TTOOVAEX00A01Y</ETIN>"_s));

    // From 2023 no eTIN; with the ELStAM exclusion the attributes come from the runs.
    r = elster::LStBXmlErzeugen(xml, db(), {1, d(2023, 1, 1), d(2023, 2, 28), 2023, ag, {}});
    ASSERT_TRUE(r.Ok);
    EXPECT_FALSE(r.Meldung1.contains(u"<ETIN>"_s));
    EXPECT_TRUE(r.Meldung1.contains(u"<ELStAM gueltig_ab=\"2023-01-01\">"_s));
    EXPECT_TRUE(r.Meldung1.contains(u"<ELStAM gueltig_ab=\"2023-02-01\">"_s));

    // No run in the period, or no employee: nothing is appended.
    xml = u"x"_s;
    r = elster::LStBXmlErzeugen(xml, db(), {1, d(2021, 1, 1), d(2021, 12, 31), 2021, ag, {}});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Fehler, u"keine Abrechnung im Zeitraum"_s);
    r = elster::LStBXmlErzeugen(xml, db(), {99, d(2023, 1, 1), d(2023, 12, 31), 2023, ag, {}});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Fehler, u"Mitarbeiter nicht gefunden"_s);
    EXPECT_EQ(xml, u"x"_s);
}

// Flat-taxed wages are not certified; a Minijob taxed by the employee's own attributes is, with
// the employer's flat pension contribution and the employee's top-up on the pension lines.
TEST_F(LStBDatenTest, PauschalBesteuerteLaeufeUndDieRenteDesMinijobs)
{
    for (int nr : {10, 11, 12, 13})
        mitarbeiter(nr, {{"Adresse 1", u"Minijob, Mia"_s}, {"Adresse 2", u"Weg 1"_s}, {"Adresse 3", u"10115 Berlin"_s},
                         {"Identifikationsnummer", u"86095742719"_s}, {"ELStAMSperre", true}});
    // Over three months: gross 3 × 520 = 1560.00, employer pension 3 × 78 = 234.00 and employee
    // top-up 3 × 18.72 = 56.16.
    const abrechnungtest::Werte minijobIndividuell = {{"Brutto LSt", geld(520)}, {"Minijob GesamtBrutto", geld(520)},
                                                      {"Minijob RV", geld(78)}, {"Minijob RVAufstockung", geld(18.72)},
                                                      {"Steuerklasse", 1}};
    // Without Brutto LSt and with a flat tax, employee 11 reaches neither the send list nor a
    // certificate.
    const abrechnungtest::Werte minijobPauschal = {{"Minijob GesamtBrutto", geld(520)}, {"Minijob RV", geld(78)},
                                                   {"Pauschale LSt", geld(104)}, {"Steuerklasse", 1}};
    for (int m = 1; m <= 3; ++m) {
        lauf(10, 2024, m, minijobIndividuell);
        lauf(11, 2024, m, minijobPauschal);
    }
    // A mixed year: individually taxed up to June, then a flat-taxed Minijob.
    for (int m = 1; m <= 12; ++m)
        lauf(12, 2024, m, m <= 6 ? abrechnungtest::Werte{{"Brutto LSt", geld(2000)}, {"Steuerklasse", 1}} : minijobPauschal);
    // A flat tax beside individually taxed wages (a job ticket) leaves the run on the certificate.
    lauf(13, 2024, 1, {{"Brutto LSt", geld(3000)}, {"Pauschale LSt", geld(15)}, {"Steuerklasse", 1}});

    // Employee 12 is listed only up to June, because the flat-taxed months that follow are not
    // counted.
    EXPECT_EQ(zeilenText(elster::LStBListeLesen(db(), elster::LStBListe::Senden, 2024)),
              (QStringList{u"10|Person 10|01.01.2024|31.03.2024||"_s, u"12|Person 12|01.01.2024|30.06.2024||"_s,
                           u"13|Person 13|01.01.2024|31.01.2024||"_s}));

    struct Fall {
        int nr;
        QDate bis;
        QString brutto, arbg, arbn;   // empty: element left out
    };
    const Fall faelle[] = {
        {10, d(2024, 3, 31), u"1560.00"_s, u"234.00"_s, u"56.16"_s},
        {12, d(2024, 12, 31), u"12000.00"_s, {}, {}},   // the flat-taxed half counts nowhere
        {13, d(2024, 1, 31), u"3000.00"_s, {}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nr);
        QString xml;
        const auto r = elster::LStBXmlErzeugen(xml, db(), {f.nr, d(2024, 1, 1), f.bis, 2024, arbeitgeber(), {}});
        ASSERT_TRUE(r.Ok) << r.Fehler.toStdString();
        EXPECT_EQ(TextZwischen(r.Meldung2, u"<BruttoArbLohn>"_s, u"</BruttoArbLohn>"_s), f.brutto);
        EXPECT_EQ(TextZwischen(r.Meldung2, u"<ArbgAnteilRenVers>"_s, u"</ArbgAnteilRenVers>"_s), f.arbg);
        EXPECT_EQ(TextZwischen(r.Meldung2, u"<ArbnAnteilRenVers>"_s, u"</ArbnAnteilRenVers>"_s), f.arbn);
    }
    // Nothing individually taxed: no certificate can be built, not an empty one.
    QString xml;
    const auto leer = elster::LStBXmlErzeugen(xml, db(), {11, d(2024, 1, 1), d(2024, 3, 31), 2024, arbeitgeber(), {}});
    EXPECT_FALSE(leer.Ok);
    EXPECT_TRUE(xml.isEmpty());
}

// The history names the attributes valid within the certificate's period: the newest valid at its
// start and those that begin inside it, never older ones and never fewer than the newest.
TEST_F(LStBDatenTest, MerkmaleNurAusDemZeitraumDerBescheinigung)
{
    mitarbeiter(20, {{"Adresse 1", u"Lang, Lea"_s}, {"Adresse 2", u"Weg 2"_s}, {"Adresse 3", u"10115 Berlin"_s},
                     {"Identifikationsnummer", u"86095742719"_s}});
    // Confirmed history from 2013 to 2024; the 2025 row lies after every period below and never
    // appears.
    for (int j = 2013; j <= 2024; ++j)
        einfuegen("ELStAM", {{"PersonalNr", 20}, {"Status", 31}, {"gueltigAb", d(j, 1, 1)}, {"Steuerklasse", 1}});
    // The same attributes confirmed again in April: the certificate shows no change there.
    einfuegen("ELStAM", {{"PersonalNr", 20}, {"Status", 34}, {"gueltigAb", d(2024, 4, 1)}, {"Steuerklasse", 1}});
    einfuegen("ELStAM", {{"PersonalNr", 20}, {"Status", 32}, {"gueltigAb", d(2024, 7, 1)}, {"Steuerklasse", 3}});
    einfuegen("ELStAM", {{"PersonalNr", 20}, {"Status", 31}, {"gueltigAb", d(2025, 1, 1)}, {"Steuerklasse", 4}});
    for (int m = 1; m <= 12; ++m)
        lauf(20, 2024, m, {{"Brutto LSt", geld(2500)}});

    struct Fall {
        QDate von, bis;
        QStringList ab;
    };
    // July alone shows only the July row. The full year shows January and July, without the
    // repeated April row. From March it shows January, valid at the start, and July. From August
    // it shows only July.
    const Fall faelle[] = {
        {d(2024, 7, 1), d(2024, 7, 31), {u"2024-07-01"_s}},
        {d(2024, 1, 1), d(2024, 12, 31), {u"2024-01-01"_s, u"2024-07-01"_s}},
        {d(2024, 3, 1), d(2024, 12, 31), {u"2024-01-01"_s, u"2024-07-01"_s}},
        {d(2024, 8, 1), d(2024, 12, 31), {u"2024-07-01"_s}},
    };
    // Captures the date of each block in the order the blocks appear.
    static const QRegularExpression gueltig(u"<ELStAM gueltig_ab=\"([0-9-]+)\">"_s);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.von.toString(Qt::ISODate).toStdString());
        QStringList ab;
        for (const auto& m : gueltig.globalMatch(elster::LStBELStAMVerlauf(db(), 20, f.von, f.bis)))
            ab << m.captured(1);
        EXPECT_EQ(ab, f.ab);
        QString xml;
        const auto r = elster::LStBXmlErzeugen(xml, db(), {20, f.von, f.bis, 2024, arbeitgeber(), {}});
        ASSERT_TRUE(r.Ok) << r.Fehler.toStdString();
        // The generated document holds as many blocks as the history call returned dates.
        EXPECT_EQ(static_cast<int>(r.Meldung1.count(u"<ELStAM "_s)), f.ab.size());
    }
}

// Null and 0 of a number attribute are the same: a run that stored Null where the next stored 0
// starts no new block of attributes (ELStAM form from 2012, period entries before).
TEST_F(LStBDatenTest, NullUndNullWertSindDasselbeMerkmal)
{
    mitarbeiter(30, {{"Adresse 1", u"Null, Nina"_s}, {"Adresse 2", u"Weg 3"_s}, {"Adresse 3", u"10115 Berlin"_s},
                     {"Geburtsdatum", d(1980, 1, 2)}, {"Identifikationsnummer", u"86095742719"_s}, {"ELStAMSperre", true}});
    // The same pair of runs, Null in January and 0 in February, is checked in the block form of
    // 2024 and in the period-entry form of 2010.
    for (int jahr : {2024, 2010}) {
        lauf(30, jahr, 1, {{"Brutto LSt", geld(2000)}, {"Steuerklasse", QVariant()}, {"KonfessionskürzelAN", QVariant()},
                           {"KonfessionskürzelEhegatte", QVariant()}});
        lauf(30, jahr, 2, {{"Brutto LSt", geld(2000)}, {"Steuerklasse", 0}, {"KonfessionskürzelAN", 0},
                           {"KonfessionskürzelEhegatte", 0}});
    }
    QString xml;
    auto r = elster::LStBXmlErzeugen(xml, db(), {30, d(2024, 1, 1), d(2024, 2, 29), 2024, arbeitgeber(), {}});
    ASSERT_TRUE(r.Ok) << r.Fehler.toStdString();
    EXPECT_EQ(r.Meldung1.count(u"<ELStAM "_s), 1) << r.Meldung1.toStdString();
    r = elster::LStBXmlErzeugen(xml, db(), {30, d(2010, 1, 1), d(2010, 2, 28), 2010, arbeitgeber(), {}});
    ASSERT_TRUE(r.Ok) << r.Fehler.toStdString();
    EXPECT_EQ(r.Meldung1.count(u"<Steuerklasse "_s), 1) << r.Meldung1.toStdString();
    EXPECT_EQ(r.Meldung1.count(u"<Kirchensteuerabzug "_s), 1) << r.Meldung1.toStdString();
}

// A new block (ELStAM form) or period entry (the forms up to 2011) starts only where the
// certificate shows a change: Null, 0 and -1 of each compared field of two runs, and what the
// document makes of them. A denomination of 0 or less reads "--"; a factor shows only in class 4;
// a child allowance only above 0; an amount and a class show as stored.
TEST_F(LStBDatenTest, NeuerBlockNurWoDieBescheinigungEineAenderungZeigt)
{
    const QVariant N;
    struct Fall {
        int jahr;
        const char* feld;
        QVariant jan, feb;
        const char16_t* marke;   // the element counted
        int erwartet;
        // Fields set to the same value in both months, e.g. class 4 so that a factor counts.
        abrechnungtest::Werte beide = {};
    };
    // Denomination, child allowance and factor values of Null, 0 and -1 all give one block. A
    // factor of 0.9 beside 0.9001 gives one block, while 0.9 beside 0.8 gives two. A class or
    // amount gives one block for Null beside 0 and two for 0 beside -1.
    const QList<Fall> faelle = {
        {2024, "KonfessionskürzelAN", 0, -1, u"<ELStAM ", 1},
        {2024, "KonfessionskürzelAN", N, -1, u"<ELStAM ", 1},
        {2024, "KonfessionskürzelAN", N, 0, u"<ELStAM ", 1},
        {2024, "KonfessionskürzelEhegatte", 0, -1, u"<ELStAM ", 1},
        {2024, "KonfessionskürzelEhegatte", N, -1, u"<ELStAM ", 1},
        {2024, "KonfessionskürzelEhegatte", N, 0, u"<ELStAM ", 1},
        {2024, "Anzahl Kinderfreibeträge", 0, -1, u"<ELStAM ", 1},
        {2024, "Anzahl Kinderfreibeträge", N, -1, u"<ELStAM ", 1},
        {2024, "Anzahl Kinderfreibeträge", N, 0, u"<ELStAM ", 1},
        {2024, "Faktor", 0, -1, u"<ELStAM ", 1},
        {2024, "Faktor", N, -1, u"<ELStAM ", 1},
        {2024, "Faktor", N, 0, u"<ELStAM ", 1},
        {2024, "Faktor", 0.9, 0.9001, u"<ELStAM ", 1, {{"Steuerklasse", 4}}},
        {2024, "Faktor", 0.9, 0.8, u"<ELStAM ", 2, {{"Steuerklasse", 4}}},
        {2024, "Steuerklasse", N, 0, u"<ELStAM ", 1},
        {2024, "Steuerklasse", 0, -1, u"<ELStAM ", 2},
        {2024, "Steuerklasse", N, -1, u"<ELStAM ", 2},
        {2024, "Freibetrag jährlich", N, 0, u"<ELStAM ", 1},
        {2024, "Freibetrag jährlich", 0, -1, u"<ELStAM ", 2},
        {2024, "Freibetrag monatlich", N, 0, u"<ELStAM ", 1},
        {2024, "Freibetrag monatlich", N, -1, u"<ELStAM ", 2},
        {2024, "Hinzurechnung jährlich", N, 0, u"<ELStAM ", 1},
        {2024, "Hinzurechnung jährlich", 0, -1, u"<ELStAM ", 2},
        {2024, "Hinzurechnung monatlich", N, 0, u"<ELStAM ", 1},
        {2024, "Hinzurechnung monatlich", N, -1, u"<ELStAM ", 2},
        {2010, "KonfessionskürzelAN", 0, -1, u"<Kirchensteuerabzug ", 1},
        {2010, "KonfessionskürzelAN", N, -1, u"<Kirchensteuerabzug ", 1},
        {2010, "KonfessionskürzelEhegatte", 0, -1, u"<Kirchensteuerabzug ", 1},
        {2010, "Faktor", 0.9, 0.9001, u"<Steuerklasse ", 1, {{"Steuerklasse", 4}}},
    };
    // Each case gets its own employee, from 101 upward, so the runs of different cases never mix.
    int nr = 100;
    for (const Fall& f : faelle) {
        ++nr;
        SCOPED_TRACE(u"%1 %2: %3 / %4"_s.arg(f.jahr).arg(QString::fromUtf8(f.feld), f.jan.isNull() ? u"Null"_s : f.jan.toString(),
                                                          f.feb.isNull() ? u"Null"_s : f.feb.toString())
                         .toStdString());
        mitarbeiter(nr, {{"Adresse 1", u"Merkmal, Max"_s}, {"Adresse 2", u"Weg 4"_s}, {"Adresse 3", u"10115 Berlin"_s},
                         {"Geburtsdatum", d(1980, 1, 2)}, {"Identifikationsnummer", u"86095742719"_s}, {"ELStAMSperre", true}});
        for (int monat : {1, 2}) {
            // Later assignments overwrite earlier ones: defaults, then the shared fields, then the
            // field under test. A Faktor case with shared class 4 thus replaces the default class
            // 1.
            std::map<std::string, QVariant> werte = {{"Brutto LSt", geld(2000)}, {"Steuerklasse", 1}};
            for (const auto& [feld, wert] : f.beide)
                werte[feld] = wert;
            werte[f.feld] = monat == 1 ? f.jan : f.feb;
            abrechnungtest::Werte w;
            for (const auto& [feld, wert] : werte)
                w.push_back({feld.c_str(), wert});
            lauf(nr, f.jahr, monat, w);
        }
        QString xml;
        // The period covers only the two runs, 1 January to 28 February of the case's year.
        const auto r = elster::LStBXmlErzeugen(xml, db(), {nr, d(f.jahr, 1, 1), d(f.jahr, 2, 28), f.jahr, arbeitgeber(), {}});
        ASSERT_TRUE(r.Ok) << r.Fehler.toStdString();
        EXPECT_EQ(r.Meldung1.count(QString::fromUtf16(f.marke)), f.erwartet) << r.Meldung1.toStdString();
    }
}

TEST_F(LStBDatenTest, UebermittlungBestehtDieSchemapruefung)
{
    mitarbeiter(1, {{"Adresse 1", u"Muster, Erika"_s}, {"Adresse 2", u"Weg 3"_s}, {"Adresse 3", u"50667 Köln"_s},
                    {"Geburtsdatum", d(1964, 8, 12)}, {"Identifikationsnummer", u"86095742719"_s}});
    // The foreign address "F-75001 Paris" becomes an AuslandsPLZ with country code F, checked at
    // the end.
    mitarbeiter(2, {{"Adresse 1", u"Dupont, Jean"_s}, {"Adresse 2", u"Rue 1"_s}, {"Adresse 3", u"F-75001 Paris"_s},
                    {"Identifikationsnummer", u"47036892816"_s}, {"ELStAMSperre", true}});
    for (int m = 1; m <= 12; ++m) {
        lauf(1, 2022, m, {{"Brutto LSt", geld(2500)}, {"Lohnsteuer", geld(300)}, {"Steuerklasse", 1}});
        lauf(2, 2022, m, {{"Brutto LSt", geld(1800)}, {"Kurzarbeitergeld", geld(m == 4 ? 200 : 0)}, {"Steuerklasse", 1}});
    }
    einfuegen("ELStAM", {{"PersonalNr", 1}, {"Status", 31}, {"gueltigAb", d(2022, 1, 1)}, {"Steuerklasse", 1}});
    elster::LStBArbeitgeber ag = arbeitgeber();
    // Without a street, the employer address takes the post-office form.
    ag.Strasse.clear();
    ag.Postfach = u"10 20 30"_s;   // the post-office form of the employer's address

    QString daten;
    for (int nr : {1, 2}) {
        // Both certificates are appended to the same string, forming the payload of one
        // transmission.
        const auto r = elster::LStBXmlErzeugen(daten, db(), {nr, d(2022, 1, 1), d(2022, 12, 31), 2022, ag, {}});
        ASSERT_TRUE(r.Ok) << r.Fehler.toStdString();
    }
    const QString dokument =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Elster><TransferHeader version=\"11\"><Verfahren>ElsterLohn</Verfahren>"
        "<DatenArt>LStB</DatenArt><Vorgang>send-Auth</Vorgang><HerstellerID>46213</HerstellerID>"
        "<DatenLieferant>Lohnbüro</DatenLieferant></TransferHeader><DatenTeil><Nutzdatenblock>"
        "<NutzdatenHeader version=\"11\"><NutzdatenTicket>0000000001</NutzdatenTicket><Empfaenger id=\"L\">NW</Empfaenger>"
        "<Hersteller><ProduktName>ZQ-Lohn</ProduktName><ProduktVersion>3.0.0</ProduktVersion></Hersteller>"
        "<DatenLieferant>Lohnbüro</DatenLieferant></NutzdatenHeader><Nutzdaten>"_s +
        daten + u"</Nutzdaten></Nutzdatenblock></DatenTeil></Elster>"_s;
    const QString pfad = ordner() + u"/lstb.xml"_s;
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dokument.toUtf8());
    f.close();
    const QString schema = QCoreApplication::applicationDirPath() + u"/elster/ElsterLohn.xsd"_s;
    QProcess p;
    // With --noout, xmllint only validates, and --nonet keeps it from fetching anything over the
    // network. Exit code 0 means the document matches the schema, and stderr explains a failure.
    p.start(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--schema"_s, schema, pfad});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(daten.contains(u"<AuslandsPLZ laenderkennzeichen=\"F\">75001</AuslandsPLZ>"_s));

    // A certificate that breaks the structure is refused: the schema checks more than well-formedness.
    QFile g(pfad);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // A non-numeric tax amount keeps the XML well-formed but must fail the schema, so the exit
    // code is not 0.
    g.write(QString(dokument).replace(u"<LSteuer>"_s, u"<LSteuer>x"_s).toUtf8());
    g.close();
    p.start(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--schema"_s, schema, pfad});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_NE(p.exitCode(), 0);
}

} // namespace
