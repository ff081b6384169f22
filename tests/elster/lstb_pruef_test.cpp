// The checks before sending: the verdict of every marked row (first failing check, "OK" otherwise),
// the send list of the passed rows with their state and documents, and the employer check.
#include "abrechnung/MandantFixture.h"
#include "elster/Elster.h"
#include "elster/LStB.h"
#include "elster/ELStAM.h"
#include "elster/LStAUebergabe.h"
#include "elster/PLZOrtAGS.h"
#include "plattform/basis/Fehler.h"

#include <QCoreApplication>
#include <QFile>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using abrechnungtest::geld;
using abrechnungtest::Werte;

namespace {

// Shortens the many `QDate` values below.
QDate d(int j, int m, int t) { return QDate(j, m, t); }

// The `eric` layer is started after the base setup and ended before the base teardown, in the
// reverse order. Setup also writes a two-line postcode CSV, converts it into `ags.mdb` and opens
// it. Every context below then searches municipality keys in that table.
class LStBPruefTest : public abrechnungtest::MandantFixture {
protected:
    void TearDown() override
    {
        eric::EricBeende();
        MandantFixture::TearDown();
    }
    void SetUp() override
    {
        MandantFixture::SetUp();
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), mandant().DatenPfad);
        QFile csv(ordner() + u"/ags.csv"_s);
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("PLZ;Ort;AGS\n80331;M\xc3\xbc" "nchen;09162000\n50667;K\xc3\xb6ln;05315000\n");
        csv.close();
        elster::PLZOrtAGSErzeugen(csv.fileName(), ordner() + u"/ags.mdb"_s);
        tabelle_ = elster::PLZOrtAGSTabelle(ordner() + u"/ags.mdb"_s);
        ASSERT_TRUE(tabelle_.offen());
    }

    // A complete employee with a confirmed ELStAM row and runs for January to June; mehr replaces fields.
    void mitarbeiterVoll(int nr, const Werte& mehr = {}, int jahr = 2022)
    {
        // `mehr` replaces a field of the same name or appends a new one. A `QVariant()` value
        // therefore stores an empty field rather than leaving the field out.
        Werte w = {{"Adresse 1", u"Mustermann, Erika"_s},
                   {"Adresse 2", u"Heidestraße 17"_s},
                   {"Adresse 3", u"50667 Köln"_s},
                   {"AGS Wohnsitzbundesland", u"05315000"_s},
                   {"Amtlicher Gemeindeschlüssel", u"05315000"_s},
                   {"Geburtsdatum", d(1964, 8, 12)},
                   {"Identifikationsnummer", u"86095742719"_s}};
        for (const auto& [k, v] : mehr) {
            auto it = std::find_if(w.begin(), w.end(), [&k = k](const auto& p) { return QByteArray(p.first) == k; });
            if (it != w.end())
                it->second = v;
            else
                w.push_back({k, v});
        }
        mitarbeiter(nr, w);
        // Six runs of 2000 gross each. `Bis` is the first of the month plus one month minus one
        // day, so February 2022 ends on the 28th.
        for (int m = 1; m <= 6; ++m)
            einfuegen("Lohnjournal", {{"PersonalNr", nr}, {"Abrechnungsjahr", jahr}, {"Abrechnungsmonat", m},
                                      {"Von", d(jahr, m, 1)}, {"Bis", d(jahr, m, 1).addMonths(1).addDays(-1)},
                                      {"Brutto LSt", geld(2000)}, {"Steuerklasse", 1}});
        // A single ELStAM row valid from the first of January of the year. Tests that need its
        // absence delete it afterwards.
        einfuegen("ELStAM", {{"PersonalNr", nr}, {"Status", 31}, {"gueltigAb", d(jahr, 1, 1)}, {"Steuerklasse", 1}});
    }

    // A complete employer, so that a failing verdict in the row tests comes from the employee, not
    // the employer.
    elster::LStBPruefKontext kontext(int jahr, bool test = false)
    {
        elster::LStBPruefKontext k;
        k.AbrJahr = jahr;
        k.TestModus = test;
        k.agsSuche = tabelle_.suche();
        k.Arbeitgeber.Name = u"Firma"_s;
        k.Arbeitgeber.Strasse = u"Weg"_s;
        k.Arbeitgeber.HausNr = u"1"_s;
        k.Arbeitgeber.PLZ = u"80331"_s;
        k.Arbeitgeber.Ort = u"München"_s;
        k.Arbeitgeber.FANr = u"9181"_s;
        k.Arbeitgeber.FAName = u"München"_s;
        k.Arbeitgeber.SteuerNr = u"181/815/08155"_s;
        k.Arbeitgeber.Datenlieferant = u"Firma\r\nlohn@example.org"_s;
        return k;
    }
    // The period starts on the first of January and ends on the last day of `bisMonat`. The
    // default 6 gives the 30th of June.
    static elster::LStBListenZeile zeile(int nr, int jahr = 2022, int bisMonat = 6)
    {
        elster::LStBListenZeile z;
        z.PersonalNr = nr;
        z.Von = d(jahr, 1, 1);
        z.Bis = d(jahr, bisMonat, 1).addMonths(1).addDays(-1);
        return z;
    }

    elster::PLZOrtAGSTabelle tabelle_;
};

TEST_F(LStBPruefTest, UrteileDerMarkiertenZeilen)
{
    struct Fall {
        const char* name;
        Werte felder;
        int jahr;
        bool test;
        QString urteil;
    };
    const QString ok = u"OK"_s;
    const QList<Fall> faelle = {
        {"vollständig", {}, 2022, false, ok},
        {"Adresse 3 und 2 leer", {{"Adresse 3", u"  "_s}, {"Adresse 2", QVariant()}}, 2022, false, u"Fehler: Adresszeile 3 fehlt."_s},
        {"Wohnsitz aus PLZ und Ort", {{"AGS Wohnsitzbundesland", QVariant()}}, 2022, false, ok},
        {"Wohnsitz nicht zu finden", {{"AGS Wohnsitzbundesland", u"0531500"_s}, {"Adresse 3", u"99999 Nirgendwo"_s}}, 2022, false,
         u"Fehler: AGS Wohnsitzbundesland konnte nicht ermittelt werden."_s},
        {"AGS Karte 7 Zeichen", {{"Amtlicher Gemeindeschlüssel", u"0531500"_s}}, 2022, false,
         u"Fehler: AGS Lohnsteuerkarte fehlt oder unvollständig."_s},
        {"AGS Karte 9 Zeichen", {{"Amtlicher Gemeindeschlüssel", u"053150001"_s}}, 2022, false,
         u"Fehler: AGS Lohnsteuerkarte fehlt oder unvollständig."_s},
        {"eTIN nicht zu bilden 2022", {{"Adresse 1", u"Erika Mustermann"_s}}, 2022, false,
         u"Fehler: eTIN konnte nicht ermittelt werden (Name/Geburtsdatum)."_s},
        {"Adresse 2 leer", {{"Adresse 2", u" "_s}}, 2022, false, u"Fehler: Adresszeile 2 fehlt."_s},
        {"IdNr falsch", {{"Identifikationsnummer", u"86095742718"_s}}, 2022, false, u"Fehler: Identifikationsnummer ist falsch."_s},
        {"IdNr falsch im Testbetrieb", {{"Identifikationsnummer", u"86095742718"_s}}, 2022, true, ok},
        {"IdNr leer 2022", {{"Identifikationsnummer", QVariant()}}, 2022, false, ok},
        // Refused from 2023 on purpose; the clerk reads that it is missing, not that it is wrong.
        {"IdNr leer ab 2023", {{"Identifikationsnummer", QVariant()}}, 2023, false, u"Fehler: Identifikationsnummer fehlt."_s},
        {"IdNr leer ab 2023 auch im Testbetrieb", {{"Identifikationsnummer", u"  "_s}}, 2023, true,
         u"Fehler: Identifikationsnummer fehlt."_s},
        {"IdNr falsch ab 2023", {{"Identifikationsnummer", u"86095742718"_s}}, 2023, false,
         u"Fehler: Identifikationsnummer ist falsch."_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case starts from empty tables, so employee 1 is built anew with the case's fields
        // and year.
        db().Execute(u"DELETE FROM Lohnjournal"_s, dao::dbFailOnError);
        db().Execute(u"DELETE FROM ELStAM"_s, dao::dbFailOnError);
        db().Execute(u"DELETE FROM Personal"_s, dao::dbFailOnError);
        mitarbeiterVoll(1, f.felder, f.jahr);
        const auto e = elster::MarkierteZeilenPruefen(db(), kontext(f.jahr, f.test), {zeile(1, f.jahr)});
        EXPECT_EQ(e.Urteile, QStringList{f.urteil});
        // A passed row adds exactly one send entry; a failed row adds none.
        EXPECT_EQ(e.GepruefteDaten.size(), f.urteil == ok ? 1 : 0);
    }
}

TEST_F(LStBPruefTest, ELStAMPflichtMitSperreUndVor2012)
{
    mitarbeiterVoll(1, {}, 2013);
    mitarbeiterVoll(2, {{"ELStAMSperre", true}}, 2013);
    mitarbeiterVoll(3, {}, 2011);
    // All ELStAM rows are removed first, so employee 1 has only the row valid from September.
    // Employee 2 has a lock, and employee 3 is from before 2012.
    db().Execute(u"DELETE FROM ELStAM"_s, dao::dbFailOnError);
    // A row valid only after the period does not count either.
    einfuegen("ELStAM", {{"PersonalNr", 1}, {"Status", 31}, {"gueltigAb", d(2013, 9, 1)}, {"Steuerklasse", 1}});
    const auto e2013 = elster::MarkierteZeilenPruefen(db(), kontext(2013), {zeile(1, 2013), zeile(2, 2013)});
    EXPECT_EQ(e2013.Urteile, (QStringList{u"Fehler: ELStAM-Daten fehlen (nur erlaubt mit ELStAM-Sperre)."_s, u"OK"_s}));
    const auto e2011 = elster::MarkierteZeilenPruefen(db(), kontext(2011), {zeile(3, 2011)});
    EXPECT_EQ(e2011.Urteile, QStringList{u"OK"_s});
}

TEST_F(LStBPruefTest, ZaehlerUndSendelisteInMarkierungsfolge)
{
    // Ten rows of which three fail; the same employee twice with two periods; one employee unknown;
    // one without runs in the period (its document cannot be built).
    mitarbeiterVoll(1);
    mitarbeiterVoll(2, {{"Adresse 3", u"80331 München"_s}, {"AGS Wohnsitzbundesland", QVariant()}});
    mitarbeiterVoll(3, {{"Adresse 2", QVariant()}});
    mitarbeiterVoll(4, {{"AGS Wohnsitzbundesland", u"09162000"_s}});
    for (int nr = 5; nr <= 8; ++nr)
        mitarbeiterVoll(nr);
    // Index 1 is employee 1 for January to March, and index 9 is the same employee for April to
    // June. Index 5 is replaced by employee 5 for September to December, a period with no runs.
    QList<elster::LStBListenZeile> markiert = {zeile(4), zeile(1, 2022, 3), zeile(3), zeile(2), zeile(99), zeile(5), zeile(6),
                                               zeile(7), zeile(8), zeile(1)};
    markiert[1].Bis = d(2022, 3, 31);
    markiert[9].Von = d(2022, 4, 1);
    elster::LStBListenZeile ohneLauf = zeile(5);
    ohneLauf.Von = d(2022, 9, 1);
    ohneLauf.Bis = d(2022, 12, 31);
    markiert[5] = ohneLauf;

    int nachZeile = 0;
    elster::LStBPruefKontext k = kontext(2022);
    // Called once per marked row, failures included, so ten marked rows give 10.
    k.nachZeile = [&] { ++nachZeile; };
    const auto e = elster::MarkierteZeilenPruefen(db(), k, markiert);
    EXPECT_EQ(e.Urteile, (QStringList{u"OK"_s, u"OK"_s, u"Fehler: Adresszeile 2 fehlt."_s, u"OK"_s,
                                      u"Fehler: Mitarbeiter nicht gefunden."_s,
                                      u"Fehler: Bescheinigung konnte nicht erstellt werden (keine Abrechnung im Zeitraum)."_s,
                                      u"OK"_s, u"OK"_s, u"OK"_s, u"OK"_s}));
    EXPECT_EQ(e.Fehlerhaft, 3);
    // Seven rows passed: ten marked minus the three failures.
    EXPECT_EQ(e.Geprueft, 7);
    EXPECT_EQ(nachZeile, 10);
    QStringList liste;
    for (const auto& g : e.GepruefteDaten)
        liste << u"%1 %2 %3-%4 %5"_s.arg(g.PersonalNr).arg(g.Bundesland, g.Von.toString(u"ddMM"_s), g.Bis.toString(u"ddMM"_s), g.ETin);
    // The send list keeps the marking order of the passed rows only. Employees 4 and 2 get BY, 4
    // from its stored key and 2 from the looked-up München postcode. All others get NW. The eTIN
    // is the same for all, because name and birth date are the same.
    EXPECT_EQ(liste, (QStringList{u"4 BY 0101-3006 MSTRRKAI64H12G"_s, u"1 NW 0101-3103 MSTRRKAI64H12G"_s,
                                  u"2 BY 0101-3006 MSTRRKAI64H12G"_s, u"6 NW 0101-3006 MSTRRKAI64H12G"_s,
                                  u"7 NW 0101-3006 MSTRRKAI64H12G"_s, u"8 NW 0101-3006 MSTRRKAI64H12G"_s,
                                  u"1 NW 0104-3006 MSTRRKAI64H12G"_s}));
    // Each passed row carries its own document, for its own period.
    EXPECT_TRUE(e.GepruefteDaten[1].Meldung1.contains(u"<Ende>3103</Ende>"_s));
    EXPECT_TRUE(e.GepruefteDaten[6].Meldung1.contains(u"<Anfang>0104</Anfang>"_s));
    // 6000.00 is three runs of 2000, for April to June.
    EXPECT_TRUE(e.GepruefteDaten[6].Meldung2.contains(u"<BruttoArbLohn>6000.00</BruttoArbLohn>"_s));

    // From 2023 the eTIN column holds its replacement.
    db().Execute(u"UPDATE Lohnjournal SET Von = DateSerial(2023, Month(Von), 1), Bis = DateSerial(2023, Month(Von) + 1, 0)"_s,
                 dao::dbFailOnError);
    db().Execute(u"UPDATE ELStAM SET gueltigAb = DateSerial(2023, 1, 1)"_s, dao::dbFailOnError);
    const auto e23 = elster::MarkierteZeilenPruefen(db(), kontext(2023), {zeile(1, 2023)});
    ASSERT_EQ(e23.GepruefteDaten.size(), 1);
    EXPECT_EQ(e23.GepruefteDaten[0].ETin, u"entfällt ab  2023"_s);
}

TEST_F(LStBPruefTest, ArbeitgeberpruefungInIhrerReihenfolge)
{
    const elster::LStBArbeitgeber voll = kontext(2022).Arbeitgeber;
    struct Fall {
        const char* name;
        std::function<void(elster::LStBArbeitgeber&)> aendern;
        int jahr;
        elster::LStBArbeitgeberFeld feld;
    };
    using F = elster::LStBArbeitgeberFeld;
    // Each case expects one finding, in the order of the checks. In the 2008 case, the missing '@'
    // replaces the empty name found earlier. Before 2008, no '@' is required.
    const QList<Fall> faelle = {
        {"vollständig", [](auto&) {}, 2022, F::Keines},
        {"Name und Ort fehlen", [](auto& a) { a.Name.clear(); a.Ort = u" "_s; }, 2022, F::Name},
        {"Postfach statt Straße", [](auto& a) { a.Strasse.clear(); a.HausNr.clear(); a.Postfach = u"123"_s; }, 2022, F::Keines},
        {"Straße ohne Hausnummer", [](auto& a) { a.HausNr.clear(); }, 2022, F::Strasse},
        {"PLZ fehlt", [](auto& a) { a.PLZ.clear(); }, 2022, F::PLZ},
        {"Finanzamtname fehlt", [](auto& a) { a.FAName.clear(); }, 2022, F::FAName},
        {"Steuernummer passt nicht zum Finanzamt", [](auto& a) { a.FANr = u"9182"_s; }, 2022, F::SteuerNr},
        {"ohne @ ab 2008 ersetzt einen früheren Befund", [](auto& a) { a.Name.clear(); a.Datenlieferant = u"Firma"_s; }, 2008,
         F::Datenlieferant},
        {"ohne @ vor 2008", [](auto& a) { a.Datenlieferant = u"Firma"_s; }, 2007, F::Keines},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        elster::LStBArbeitgeber a = voll;
        f.aendern(a);
        const auto b = elster::ArbeitgeberDatenPruefen(a, f.jahr, nullptr);
        EXPECT_EQ(b.Feld, f.feld) << b.Text.toStdString();
        EXPECT_EQ(b.Fehler(), f.feld != F::Keines);
        if (!b.Fehler()) {
            EXPECT_EQ(b.Text, u"Die allgemeinen Arbeitgeberangaben wurden geprüft"_s);
        }
    }
    // The `AtZeichenFehlt` flag is set when the data supplier lacks '@'.
    EXPECT_TRUE(elster::ArbeitgeberDatenPruefen([&] { auto a = voll; a.Datenlieferant = u"x"_s; return a; }(), 2010, nullptr).AtZeichenFehlt);
    // The expected combined tax number for office 9181 and tax number 181/815/08155.
    EXPECT_EQ(elster::ArbeitgeberDatenPruefen(voll, 2022, nullptr).ElsterSteuerNr, u"9181081508155"_s);

    // Without a finding: the year's pay runs without denomination codes are counted.
    mitarbeiter(1);
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2022}, {"Abrechnungsmonat", 1}});
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2022}, {"Abrechnungsmonat", 2}, {"KonfessionskürzelAN", 0}});
    // Of the two runs in the year, only the one without a denomination field is counted. With
    // `nullptr` instead of the database, no count is made.
    EXPECT_EQ(elster::ArbeitgeberDatenPruefen(voll, 2022, &db()).LaeufeOhneKonfession, 1);
}

// A table that cannot be read gives no verdict: the check raises the database's failure rather
// than failing every row as if its employee were missing, its history of attributes were empty or
// its address named no state.
TEST_F(LStBPruefTest, UnlesbareTabelleGibtKeinUrteil)
{
    mitarbeiterVoll(1, {{"AGS Wohnsitzbundesland", QVariant()}});   // the state from the key table
    const QList<elster::LStBListenZeile> markiert = {zeile(1)};
    ASSERT_EQ(elster::MarkierteZeilenPruefen(db(), kontext(2022), markiert).Urteile, QStringList{u"OK"_s});
    // Each renamed table must raise error 3078 naming that table. Renaming it back restores the
    // state for the next iteration.
    for (const QString& tabelle : {u"Personal"_s, u"Lohnjournal"_s, u"ELStAM"_s, u"Jahreswerte"_s}) {
        SCOPED_TRACE(tabelle.toStdString());
        db().Execute(u"ALTER TABLE %1 RENAME TO Weg"_s.arg(tabelle), dao::dbFailOnError);
        try {
            const auto e = elster::MarkierteZeilenPruefen(db(), kontext(2022), markiert);
            ADD_FAILURE() << e.Urteile.join(u" | "_s).toStdString();
        } catch (const basis::Fehler& f) {
            EXPECT_EQ(f.nummer(), 3078);
            EXPECT_TRUE(f.beschreibung().contains(u"'"_s + tabelle + u"'"_s)) << f.what();
        }
        db().Execute(u"ALTER TABLE Weg RENAME TO %1"_s.arg(tabelle), dao::dbFailOnError);
    }
    // The municipality key table locked by another program.
    sqlite3* fremd = nullptr;
    // A second connection holds an exclusive transaction on the key file. The check must then
    // raise 3218, and the rollback and close release the file.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ordner() + u"/ags.mdb"_s).constData(), &fremd, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(fremd, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(fremd);
    try {
        const auto e = elster::MarkierteZeilenPruefen(db(), kontext(2022), markiert);
        ADD_FAILURE() << e.Urteile.join(u" | "_s).toStdString();
    } catch (const basis::Fehler& f) {
        EXPECT_EQ(f.nummer(), 3218);
    }
    sqlite3_exec(fremd, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(fremd);
}

// The client row that cannot be read is no missing tax number or name: the readers of the employer
// data say so with the database's number and description.
TEST_F(LStBPruefTest, UnlesbarerMandantIstKeinFehlendesFeld)
{
    db().Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Muster GmbH', [Steuer-Nr] = '181/815/08155', [Finanzamt-Nr] = '9181'"_s,
                 dao::dbFailOnError);
    // Requeries the client recordset, so the reader sees the updated row.
    mandant().GlobaleRecordsets(data::Mandant::TabMandanten)->Requery();
    elster::ELStAMArbeitgeber ag;
    ASSERT_EQ(elster::ELStAMArbeitgeberLesen(mandant(), ag), QString());
    db().Execute(u"ALTER TABLE Mandanten RENAME TO Weg"_s, dao::dbFailOnError);
    const QString fehler = u"Die Angaben des Mandanten konnten nicht gelesen werden!%1\r\rNr: 3078\rBeschreibung: Das Microsoft "
                           "Jet-Datenbankmodul kann die Eingabetabelle oder Abfrage 'Mandanten' nicht finden."_s;
    // The ELStAM reader returns the error text with the added sentence that nothing was sent. The
    // general reader shows the same text without that sentence as a dialog, and returns an empty
    // name.
    EXPECT_EQ(elster::ELStAMArbeitgeberLesen(mandant(), ag), fehler.arg(u" Es wurde nichts gesendet."_s));
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    const auto e = elster::ElsterAngabenLesen(mandant(), {});
    EXPECT_EQ(dialoge_.texte(), QStringList{fehler.arg(QString())});
    EXPECT_EQ(e.Name, QString());
    db().Execute(u"ALTER TABLE Weg RENAME TO Mandanten"_s, dao::dbFailOnError);
}

TEST_F(LStBPruefTest, ArbeitgeberdatenAusEinstellungenUndMandant)
{
    mandant().GlobaleRecordsets(data::Mandant::TabMandanten)->Edit();
    (*mandant().GlobaleRecordsets(data::Mandant::TabMandanten))["Adresse 1"] = u"Muster GmbH"_s;
    (*mandant().GlobaleRecordsets(data::Mandant::TabMandanten))["Adresse 3"] = u"12345 Köln"_s;
    (*mandant().GlobaleRecordsets(data::Mandant::TabMandanten))["Finanzamt-Nr"] = u"5133"_s;
    mandant().GlobaleRecordsets(data::Mandant::TabMandanten)->Update();
    mandant().EinstellungSchreiben(u"ElsterLStAGOrt"_s, u"Bonn"_s);
    elster::LStBArbeitgeber a = elster::LStBArbeitgeberLesen(mandant());
    EXPECT_EQ(a.Name, u"Muster GmbH"_s);
    EXPECT_EQ(a.PLZ, u"12345"_s);
    EXPECT_EQ(a.Ort, u"Bonn"_s);   // the setting wins over the client row
    EXPECT_EQ(a.FANr, u"5133"_s);
    a.Datenlieferant = u"Zeile 1\r\nZeile 2"_s;
    // The data supplier with a CRLF inside must survive writing and reading back unchanged.
    ASSERT_TRUE(elster::LStBArbeitgeberSchreiben(mandant(), a));
    EXPECT_EQ(elster::LStBArbeitgeberLesen(mandant()).Datenlieferant, u"Zeile 1\r\nZeile 2"_s);
}

} // namespace
