/*
 * Builds a template database from the schema definition and can fill it with a small sample
 * client. VorlageErzeugen creates a new file beside the target and, in one transaction, creates
 * every template table with its fields and indexes, then every relation, then the sample rows if
 * asked. It then renames the file over the target. The sample's January pay run and account row
 * are inserted only in the columns the template already has, and a marker row in Einstellungen is
 * left behind. At a later open, once more columns exist, BeispielmandantVervollstaendigen writes
 * the full value lists by UPDATE and deletes the marker.
 */
#include "data/Vorlage.h"

#include "data/Schema.h"
#include "plattform/dao/Dao.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace data {

namespace {

// Only builds the field definition; the caller appends it. The size goes to CreateField for every
// type; it is 0 unless the schema entry gives one, which it does for text fields. The default
// value is passed on as the engine's own expression string, e.g. "0".
dao::Field feldAnlegen(const dao::TableDef& td, const schema::Feld& f)
{
    dao::Field neu = td.CreateField(f.Name(), static_cast<dao::Typ>(f.typ), f.groesse);
    if (f.autoWert)
        neu.SetAttributes(dao::dbAutoIncrField);
    if (f.azl)
        neu.SetAllowZeroLength(true);
    if (f.vorgabe)
        neu.SetDefaultValue(QString::fromUtf8(f.vorgabe));
    return neu;
}

// Fields are appended in the order the schema lists them, so the template's column order follows
// the schema. Relations are not made here: VorlageSchemaAnlegen creates them only after every
// table exists.
void tabelleAnlegen(dao::Database& db, const schema::Tabelle& t)
{
    dao::TableDef td = db.CreateTableDef(t.Name());
    for (const schema::Feld& f : t.felder)
        td.Fields().Append(feldAnlegen(td, f));
    for (const schema::Index& i : t.indizes) {
        // An index refers to its fields by name, so each name listed in the schema must be one of
        // this table's fields.
        dao::Index ix = td.CreateIndex(QString::fromUtf8(i.name));
        for (const char* n : i.felder)
            ix.Fields().Append(ix.CreateField(QString::fromUtf8(n)));
        ix.SetUnique(i.eindeutig);
        ix.SetPrimary(i.primaer);
        td.Indexes().Append(ix);
    }
    // The table definition joins the database only after all its fields and indexes are attached,
    // so it is created in one piece.
    db.TableDefs().Append(td);
}

// Makes a one-field relation: `feld` in the primary table matches `fremdFeld` in the foreign
// table. The attribute word is taken as the schema gives it, e.g. dbRelationKaskade = 256 + 4096 =
// 4352 for cascading update and delete.
void relationAnlegen(dao::Database& db, const schema::Relation& r)
{
    dao::Relation rel = db.CreateRelation(QString::fromUtf8(r.name), QString::fromUtf8(r.tabelle),
                                          QString::fromUtf8(r.fremdTabelle), r.attribute);
    dao::Field f = rel.CreateField(QString::fromUtf8(r.feld));
    f.SetForeignName(QString::fromUtf8(r.fremdFeld));
    rel.Fields().Append(f);
    db.Relations().Append(rel);
}

using Werte = std::vector<std::pair<const char*, QVariant>>;

// Amount columns are bound as basis::Currency values, not plain doubles, e.g. cur(324.16) for the
// wage tax.
QVariant cur(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

// Appends a zero amount for each name, after the explicit entries, so the first three entries of
// the list stay the key columns.
void nullBetraege(Werte& w, std::initializer_list<const char*> namen)
{
    for (const char* n : namen)
        w.emplace_back(n, cur(0));
}

// The sample's January run in every column the pay run writes (and Verbucht, which the posting
// sets), as the pay run computes it from the sample's master data; a test recomputes it and
// compares every column.
const Werte& januarLauf()
{
    // Built once on the first call and kept. The insert in beispielMandant and the later update in
    // BeispielmandantVervollstaendigen read the same list, so both write identical values.
    static const Werte w = [] {
        // The first three entries (PersonalNr, Abrechnungsjahr, Abrechnungsmonat) are the row key
        // that zeileSchreiben uses, so they must stay first. Worked numbers: health insurance 219
        // = 3000 × 7.3 %, where KKProzent is half the 14.6 Normal rate of the sample fund. Netto
        // is 3000 − 324.16 − 219 − 279 − 39 − 69 = 2069.84.
        Werte w{{"PersonalNr", 1},
                {"Abrechnungsjahr", 2024},
                {"Abrechnungsmonat", 1},
                {"Von", QDate(2024, 1, 1)},
                {"Bis", QDate(2024, 1, 31)},
                {"SV-Tage", 30},
                {"Steuer-Tage", 30},
                {"KrankenkassenNr", 1},
                // The employee owes no U1 and U2: the pay run keeps the levy fund empty.
                {"UmlagenKKNr", 0},
                {"KammerNr", 0},
                {"Steuerklasse", 1},
                {"KiStVerteilung", 0},
                {"KiSt bei pauschalen Lohnarten", 0},
                {"PV", 0},
                {"KonfessionskürzelAN", 0},
                {"KonfessionskürzelEhegatte", -1},
                {"PVKinderunter25", 0},
                {"Faktor", 0.0},
                {"KKProzent", 7.3f},
                {"KVZusatzProzentAN", 0.0},
                {"Anzahl Kinderfreibeträge", 0.0f},
                {"Urlaub genommen", 0.0f},
                {"Akkordstunden", 0.0f},
                {"Besondere Steuertabelle", false},
                {"Niedriglohn anwenden", false},
                {"Niedriglohn VerzichtRVReduzierung", false},
                {"Niedriglohn NurbeiAVanwenden", false},
                {"Sonderfall AVkeinAGAnteil", false},
                {"SV-Interner Schlüssel", QStringLiteral("111")},
                {"PauschalSchlüssel", QStringLiteral("0000")},
                {"Minijob Pauschalschlüssel", QStringLiteral("000")},
                {"Brutto Gesamt", cur(3000)},
                {"Brutto LSt", cur(3000)},
                {"BrLStLZZ2", cur(3000)},
                {"Brutto SV", cur(3000)},
                {"BruttoSVRechenwert", cur(3000)},
                {"Brutto KV", cur(3000)},
                {"Lohnsteuer", cur(324.16)},
                {"Krankenversicherung", cur(219)},
                {"KV AGAnteil", cur(219)},
                {"Rentenversicherung", cur(279)},
                {"RV AGAnteil", cur(279)},
                {"Arbeitslosenversicherung", cur(39)},
                {"AV AGAnteil", cur(39)},
                {"Pflegeversicherung", cur(69)},
                {"PflegeversicherungAGAnteil", cur(51)},
                {"Insolvenzgeldumlage", cur(1.8)},
                {"Netto", cur(2069.84)},
                {"Auszahlungsbetrag", cur(2069.84)},
                {"Verbucht", true}};
        // Every other amount column of the run is explicitly zero, so a recomputation can be
        // compared column by column.
        nullBetraege(w, {"Freibetrag jährlich", "Freibetrag monatlich", "Freibetrag wöchentlich", "Freibetrag täglich",
                         "Hinzurechnung jährlich", "Hinzurechnung monatlich", "Hinzurechnung wöchentlich", "Hinzurechnung täglich",
                         "Niedriglohn Hinzurechnung", "Normallohn Hinzurechnung", "Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV",
                         "EZ Steuer Rechenwert", "KVZusatzBetragFreiwilligAN", "Kirchensteuer", "Solidaritätszuschlag", "Netto Bezüge",
                         "BrLStLZZ1", "BrLStLZZ3", "BrLStLZZ4", "Kindergeld", "VWL", "VWL AGAnteil", "Akkordbetrag", "Umlage1", "Umlage2",
                         "Pauschale LSt", "Pauschale KiSt", "Pauschale SolZ", "Steuerfreie AG-Leistungen Fahrten",
                         "Pauschale AG-Leistungen Fahrten", "Steuerfreie AG-Zuschüsse freiwillige KVPV",
                         "Steuerfreie AG-Leistungen Doppelter Haushalt", "Steuerfreie AG-Leistungen Auswärtstätigkeit",
                         "Pauschale AG-Leistungen Verpflegung", "Direktversicherung", "Kurzarbeitergeld", "Gesamtbeitrag freiwillige KV",
                         "Gesamtbeitrag freiwillige PV", "KiSt Ehegattenanteil", "Pauschale Steuern AN-Abzug", "Pauschale LSt AN-Abzug",
                         "Kammerbeitrag", "EZ Brutto", "EZ LSt", "EZ KiSt", "EZ SolZ", "Dienstwagen", "EZ SV Brutto",
                         "Pauschal Geringfügig", "Pauschal KV", "Pauschal RV", "Minijob GesamtBrutto", "Minijob KV", "Minijob RV",
                         "Minijob PauschSteuer", "Minijob U1Betrag", "Minijob U2Betrag", "Niedriglohn Fiktiver Verdienst",
                         "Minijob RVAufstockung", "Niedriglohn ohne Gleitzoneneinfluss", "Pauschale LSt aus Sachzuwendung",
                         "KuGFiktivEntgelt", "KuGFiktivKV", "KuGFiktivRV", "KuGFiktivPV", "Freiwillige KV AN Anteil",
                         "Freiwillige PV AN Anteil", "Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV",
                         "SteuerfreiAGZuschussFreiwilligGesetzlichKV", "SteuerfreiAGZuschussPrivatKV", "SteuerfreiAGZuschussPV",
                         "KVZusatzBetragAN", "KVZusatzBetragAG", "EFZGFeiertagKurzarbeit", "KrankengeldinHöheKuG",
                         "ZuschussMutterschaftsgeld", "Pauschal RV-Aufstockung"});
        return w;
    }();
    return w;
}

// Its payroll-account row as the posting writes it.
const Werte& januarKonto()
{
    static const Werte w = [] {
        // Key is PersonalNr, Jahr, Monat, again the first three entries. The amounts repeat those
        // of januarLauf under the account's column names, e.g. RVAV-Brutto and KVPV-Brutto both
        // 3000.
        Werte w{{"PersonalNr", 1},
                {"Jahr", 2024},
                {"Monat", 1},
                {"SV-Tage", 30},
                {"Akkordstunden", 0.0f},
                {"Urlaubstage", 0.0f},
                {"Gesamt-Brutto", cur(3000)},
                {"LSt-Brutto", cur(3000)},
                {"RVAV-Brutto", cur(3000)},
                {"KVPV-Brutto", cur(3000)},
                {"Lohnsteuer", cur(324.16)},
                {"Krankenversicherung", cur(219)},
                {"KV AGAnteil", cur(219)},
                {"Rentenversicherung", cur(279)},
                {"RV AGAnteil", cur(279)},
                {"Arbeitslosenversicherung", cur(39)},
                {"AV AGAnteil", cur(39)},
                {"Pflegeversicherung", cur(69)},
                {"PV AGAnteil", cur(51)},
                {"Insolvenzgeldumlage", cur(1.8)},
                {"Auszahlung", cur(2069.84)}};
        // Zero amounts for the remaining account columns, appended after the key and the explicit
        // values.
        nullBetraege(w, {"Kirchensteuer", "KiSt Ehegattenanteil", "Solidaritätszuschlag", "Akkordbetrag", "Kindergeld", "VWL",
                         "VWL AGAnteil", "Netto Bezüge", "Pauschale LSt", "Pauschale KiSt", "Pauschale SolZ",
                         "Steuerfreie AG-Leistungen Fahrten", "Pauschale AG-Leistungen Fahrten",
                         "Steuerfreie AG-Zuschüsse freiwillige KVPV", "Steuerfreie AG-Leistungen Doppelter Haushalt",
                         "Steuerfreie AG-Leistungen Auswärtstätigkeit", "Pauschale AG-Leistungen Verpflegung", "Kurzarbeitergeld",
                         "Direktversicherung", "Gesamtbeitrag freiwillige KV", "Gesamtbeitrag freiwillige PV", "Umlage1", "Umlage2",
                         "Pauschale Steuern AN-Abzug", "Kammerbeitrag", "EZ Brutto", "EZ LSt", "EZ KiSt", "EZ SolZ", "Dienstwagen",
                         "Pauschal Geringfügig", "Pauschal KV", "Pauschal RV", "Pauschal RV-Aufstockung", "Minijob GesamtBrutto",
                         "Minijob KV", "Minijob RV", "Minijob RVAufstockung", "Minijob PauschSteuer", "Minijob U1Betrag",
                         "Minijob U2Betrag", "Niedriglohn Fiktiver Verdienst", "Niedriglohn ohne Gleitzoneneinfluss",
                         "KuGFiktivEntgelt", "KuGFiktivKV", "KuGFiktivRV", "KuGFiktivPV", "Pauschale LSt aus Sachzuwendung",
                         "Freiwillige KV AN Anteil", "Freiwillige PV AN Anteil", "SteuerfreiAGZuschussFreiwilligGesetzlichKV",
                         "SteuerfreiAGZuschussPrivatKV", "SteuerfreiAGZuschussPV",
                         "Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV", "KVZusatzBetragAN", "KVZusatzBetragFreiwilligAN",
                         "KVZusatzBetragAG", "EFZGFeiertagKurzarbeit", "ZuschussMutterschaftsgeld", "KrankengeldinHöheKuG"});
        return w;
    }();
    return w;
}

// Writes the values into the one row of the table that the key columns (the first three of the list)
// name, each column the table has; the others are left.
void zeileSchreiben(dao::Database& db, const char* tabelle, const Werte& werte)
{
    // The column set is read from the table definition as it stands now, so columns added by the
    // schema upgrade are included.
    const dao::Fields felder = db.TableDefs()[QString::fromUtf8(tabelle)].Fields();
    QStringList setzen;
    dao::Parameter p;
    // Starts at index 3 to skip the key. A value whose column the table lacks is dropped together
    // with its parameter, so placeholders and parameters stay in step.
    for (std::size_t i = 3; i < werte.size(); ++i) {
        if (!felder.enthaelt(QString::fromUtf8(werte[i].first)))
            continue;
        setzen << QStringLiteral("[%1] = ?").arg(QString::fromUtf8(werte[i].first));
        p << werte[i].second;
    }
    // Key parameters are appended after all SET parameters because positional placeholders bind in
    // the order they appear, and the WHERE clause comes last.
    QStringList schluessel;
    for (std::size_t i = 0; i < 3; ++i) {
        schluessel << QStringLiteral("[%1] = ?").arg(QString::fromUtf8(werte[i].first));
        p << werte[i].second;
    }
    // Gives, e.g., UPDATE Lohnjournal SET [SV-Tage] = ?, … WHERE [PersonalNr] = ? AND
    // [Abrechnungsjahr] = ? AND [Abrechnungsmonat] = ?. With dbFailOnError a failing update throws
    // rather than passing unnoticed.
    db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                   .arg(QString::fromUtf8(tabelle), setzen.join(QStringLiteral(", ")), schluessel.join(QStringLiteral(" AND "))),
               p, dao::dbFailOnError);
}

// A small sample firm: one bank, one fund with its rates, two wage types, a wage group, one
// employee with a fixed pay item, and one pay run of January 2024 with its wage line and posting.
void beispielMandant(dao::Database& db)
{
    // Every insert uses dbFailOnError, so any failure throws and VorlageErzeugen rolls back and
    // deletes the half-built file.
    auto ausfuehren = [&db](const QString& sql, const dao::Parameter& p) { db.Execute(sql, p, dao::dbFailOnError); };

    // Created after 2002, the sample is kept in euro from the start, as every new client is. The
    // client row's euro date otherwise comes with the schema upgrade (empty, as for an old client
    // kept in DM); the sample carries it already.
    {
        dao::TableDef mandanten = db.TableDefs()[QStringLiteral("Mandanten")];
        // Added on the live table definition before the insert below names EuroDatum, which the
        // template's Mandanten table does not list.
        mandanten.Fields().Append(mandanten.CreateField(QStringLiteral("EuroDatum"), dao::Typ::Date, 8));
    }
    // BankNr 1 and Krankenkassen-Nr 1 are the bank and the fund inserted next. The current pay
    // period 1/2024 matches the January run written further down.
    ausfuehren(QStringLiteral("INSERT INTO Mandanten (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], Bundesland, "
                              "[Krankenkassen-Nr], BankNr, [Aktueller Abrechnungsmonat], [Aktuelles Abrechnungsjahr], "
                              "[Startjahr Lohnkonten], [Startmonat Lohnkonten], EuroDatum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {0, QStringLiteral("Beispiel-Mandant"), QStringLiteral("Muster Bau GmbH"), QStringLiteral("Hauptstraße 1"),
                QStringLiteral("10115 Berlin"), 3, 1, 1, 1, 2024, 2024, 1, QDate(1999, 1, 1)});
    ausfuehren(QStringLiteral("INSERT INTO Banken (Nr, Bezeichnung, BLZ) VALUES (?, ?, ?)"),
               {1, QStringLiteral("Musterbank"), QStringLiteral("10000000")});
    ausfuehren(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname, [Adresse 1], [Betriebs-Nr], BankNr) VALUES (?, ?, ?, ?, ?)"),
               {1, QStringLiteral("Muster-Krankenkasse"), QStringLiteral("Muster-Krankenkasse"), QStringLiteral("12345678"), 1});
    // Normal rate 14.6 gives the 7.3 % employee share stored as KKProzent in the run.
    ausfuehren(QStringLiteral("INSERT INTO KKBeitragssätze (Nr, Von, Normal, Erhöht, Ermäßigt, [Umlage 1], [Umlage 2]) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {1, QDate(2024, 1, 1), 14.6f, 14.6f, 14.0f, 1.6f, 0.44f});
    // Wage type 1 (monthly salary by the formula {Monatslohn}) is the one the fixed pay item and
    // the wage line use. Wage type 2 is only offered as a choice.
    ausfuehren(QStringLiteral("INSERT INTO Lohnart (Nr, Suchname, Bezeichnung, Einheit, Art, Lohnzahlungszeitraum, Kennzeichen, "
                              "Lohnsteuerpflicht, Sozialversicherungspflicht, Formel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {1, QStringLiteral("Gehalt"), QStringLiteral("Gehalt"), QStringLiteral("Monat"), true, 2, 0, QStringLiteral("L"),
                true, QStringLiteral("{Monatslohn}")});
    ausfuehren(QStringLiteral("INSERT INTO Lohnart (Nr, Suchname, Bezeichnung, Einheit, Art, Lohnzahlungszeitraum, Kennzeichen, "
                              "Lohnsteuerpflicht, Sozialversicherungspflicht, Formel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {2, QStringLiteral("Stundenlohn"), QStringLiteral("Stundenlohn"), QStringLiteral("Std."), true, 2, 0,
                QStringLiteral("L"), true, QStringLiteral("{Stundenlohn}")});
    ausfuehren(QStringLiteral("INSERT INTO Lohngruppe (Nr, Suchname, Stundenlohn, Monatslohn, Akkordfaktor) VALUES (?, ?, ?, ?, ?)"),
               {1, QStringLiteral("Facharbeiter"), cur(20), cur(3400), 1.0});
    // Employee 1 with Monatslohn 3000, the gross that every Brutto column of the January run
    // carries. The employee's fund is 1 and the tax class 1.
    ausfuehren(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], Eintrittsdatum, Aktiv, Geschlecht, Familienstand, "
                              "[SV-Schlüssel], [SV-Interner Schlüssel], Pflegeversicherung, [Krankenkassen-Nr], Steuerklasse, "
                              "Kinderzahl, Monatslohn, Zahlungsart) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {1, QStringLiteral("Muster, Max"), QStringLiteral("Muster, Max"), QDate(2020, 4, 1), true, true, QStringLiteral("L"),
                QStringLiteral("111"), QStringLiteral("111"), 0, 1, 1, 0, cur(3000), 1});
    // The fixed pay item links employee 1 to wage type 1 with quantity 1.
    ausfuehren(QStringLiteral("INSERT INTO Festbezug (PersonalNr, Lohnart, Menge, Zeitraum) VALUES (?, ?, ?, ?)"),
               {1, 1, 1.0, QStringLiteral("JJJJJJJJJJJJ")});
    // The January run and its account row: the columns the template has now, the others when the
    // first open has added them (BeispielmandantVervollstaendigen).
    auto einfuegen = [&](const char* tabelle, const Werte& werte) {
        // Column names, placeholders and parameters are built in the same loop so the three lists
        // always have equal length and order.
        QStringList spalten;
        QStringList fragen;
        dao::Parameter p;
        const dao::Fields felder = db.TableDefs()[QString::fromUtf8(tabelle)].Fields();
        // Columns the table does not have yet are skipped here. BeispielmandantVervollstaendigen
        // fills them later through the marker row.
        for (const auto& [name, wert] : werte) {
            if (!felder.enthaelt(QString::fromUtf8(name)))
                continue;
            spalten << QStringLiteral("[%1]").arg(QString::fromUtf8(name));
            fragen << QStringLiteral("?");
            p << wert;
        }
        ausfuehren(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(QString::fromUtf8(tabelle), spalten.join(QLatin1Char(',')), fragen.join(QLatin1Char(','))),
                   p);
    };
    einfuegen("Lohnjournal", januarLauf());
    // The run just inserted is the only Lohnjournal row of employee 1, so this query finds its
    // generated LfdNr. The wage line needs that number to link to the run.
    dao::Recordset lj = db.OpenRecordset(QStringLiteral("SELECT LfdNr FROM Lohnjournal WHERE PersonalNr = 1"));
    const dao::Wert lfdNr = lj["LfdNr"].Value();
    lj.Close();
    // Betrag 3000 = Menge 1 × Faktor 3000, the employee's monthly salary, matching Brutto Gesamt
    // of the run.
    ausfuehren(QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Text, Menge, Einheit, Faktor, Sozialversicherungspflicht, "
                              "Lohnsteuerpflicht, Betrag, Art, Kennzeichen, Lohnzahlungszeitraum, FestbezugLfdNr) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {lfdNr, 1, QStringLiteral("Gehalt"), 1.0f, QStringLiteral("Monat"), 3000.0, true, QStringLiteral("L"), cur(3000), true,
                0, 2, 0});
    einfuegen("Lohnkonto", januarKonto());
    // The marker row: its mere presence tells BeispielmandantVervollstaendigen that the sample
    // still has unwritten columns.
    ausfuehren(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES (?, ?)"),
               {QString::fromUtf8(BeispielOffen), QStringLiteral("1")});
    ausfuehren(QStringLiteral("INSERT INTO Jahreswerte (PersonalNr, Jahr, Urlaubsanspruch) VALUES (?, ?, ?)"), {1, 2024, 30.0f});
}

} // namespace

// Does nothing unless the marker row exists; its Wert is not looked at. Both rows are updated and
// the marker deleted in one transaction, so a failure leaves all three as they were. Any
// basis::Fehler is swallowed.
void BeispielmandantVervollstaendigen(dao::Database& db)
{
    try {
        const dao::Parameter marke{QString::fromUtf8(BeispielOffen)};
        bool offen = false;
        // Called once per matching row; one row is enough to set the flag.
        db.VorwaertsLesen(QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = ?"), marke,
                          [&](const dao::VorwaertsZeile&) { offen = true; });
        if (!offen)
            return;
        // Deleting the marker inside the same transaction makes the completion run at most once
        // per successful commit.
        db.Workspace().Transaktion([&] {
            zeileSchreiben(db, "Lohnjournal", januarLauf());
            zeileSchreiben(db, "Lohnkonto", januarKonto());
            db.Execute(QStringLiteral("DELETE FROM Einstellungen WHERE Einstellung = ?"), marke, dao::dbFailOnError);
        });
    } catch (const basis::Fehler&) {
        // The mark stays; the next open tries again.
    }
}

// All tables first, then all relations, because a relation names two tables that must both exist.
void VorlageSchemaAnlegen(dao::Database& db)
{
    for (const schema::Tabelle& t : schema::VorlageTabellen())
        tabelleAnlegen(db, t);
    for (const schema::Relation& r : schema::VorlageRelationen())
        relationAnlegen(db, r);
}

// Either a complete template ends up at pfad or an exception is thrown. When mitBeispielMandant is
// false the tables stay empty.
void VorlageErzeugen(const QString& pfad, bool mitBeispielMandant)
{
    // Built beside the target and renamed at the end, so a half-built template never takes the
    // name of the real one.
    const QString neu = pfad + QStringLiteral(".neu");
    // Clears what an earlier failed build may have left; its result is not checked.
    QFile::remove(neu);
    try {
        dao::Database db = dao::Database::Erstellen(neu);
        dao::Workspace ws = db.Workspace();
        // One transaction covers schema and sample, so a failure in either leaves no partial
        // content to commit.
        ws.BeginTrans();
        try {
            VorlageSchemaAnlegen(db);
            if (mitBeispielMandant)
                beispielMandant(db);
            ws.CommitTrans();
        } catch (...) {
            // Rolls back and rethrows the same exception; the outer handler then deletes the file.
            ws.Rollback();
            throw;
        }
        // The database is closed before the file is removed or renamed below.
        db.Close();
    } catch (...) {
        QFile::remove(neu);
        throw;
    }
    // An existing target is removed first because QFile::rename does not overwrite an existing
    // file.
    if (QFileInfo::exists(pfad) && !QFile::remove(pfad)) {
        QFile::remove(neu);
        throw basis::Fehler(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + pfad);
    }
    // On either failure the new file is deleted and basis::Fehler is thrown with the path in its
    // message.
    if (!QFile::rename(neu, pfad)) {
        QFile::remove(neu);
        throw basis::Fehler(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + pfad);
    }
}

} // namespace data
