// The template and the schema upgrade: a new client reaches the full schema at its first open,
// a second open changes nothing, and databases of older layouts are brought up to date.
#include "DataTestHilfe.h"

#include "data/Schema.h"
#include "data/SchemaUpgrade.h"

#include <QFile>

using namespace datatest;
namespace schema = data::schema;

namespace {

// Every field the schema names for a table: the template's, then what the passes add.
QStringList erwarteteFelder(const QString& tabelle)
{
    // Expected names come from the template's table, then from the table the upgrade creates under
    // that name, then from each field step of the passes for that table; a step whose name is
    // already listed in any case is skipped, so no field is expected twice.
    QStringList l;
    for (const schema::Tabelle& t : schema::VorlageTabellen())
        if (t.Name() == tabelle)
            for (const schema::Feld& f : t.felder)
                l << f.Name();
    // ErzeugteTabelle gives null for a name the upgrade does not create, adding nothing.
    if (const schema::Tabelle* t = schema::ErzeugteTabelle(tabelle))
        for (const schema::Feld& f : t->felder)
            l << f.Name();
    // Only field steps add names; steps of other kinds change no field list here.
    for (const schema::Pass& p : schema::UpgradePaesse())
        if (QString::fromUtf8(p.tabelle) == tabelle)
            for (const schema::Schritt& s : p.schritte)
                if (s.art == schema::SchrittArt::Feld && !l.contains(s.neu.Name(), Qt::CaseInsensitive))
                    l << s.neu.Name();
    return l;
}

// The actual field names, in the order the table definition holds them.
QStringList felder(dao::Database& db, const QString& tabelle)
{
    QStringList l;
    const dao::Fields f = db.TableDefs()[tabelle].Fields();
    for (int i = 0; i < f.Count(); ++i)
        l << f[i].Name();
    return l;
}

} // namespace

class SchemaTest : public DataTest {};

// The shipped template must hold every template table, none of the tables the upgrade creates, and
// still the old forms the upgrade converts: Bemerkung as Text and no UmlagenKKNr.
TEST_F(SchemaTest, VorlageHaeltDieVorlagetabellenOhneDieFuenfDesUpgrades)
{
    // Opened read-only, since the other tests copy this file.
    dao::Database db = dao::Database::Oeffnen(vorlageOrdner() + QStringLiteral("/ZQLOHN.MDB"), dao::Modus::NurLesen);
    for (const schema::Tabelle& t : schema::VorlageTabellen())
        EXPECT_TRUE(db.TableDefs().enthaelt(t.Name())) << t.name;
    for (const schema::Tabelle& t : schema::ErzeugteTabellen())
        EXPECT_FALSE(db.TableDefs().enthaelt(t.Name())) << t.name;
    const dao::TableDef lj = db.TableDefs()[QStringLiteral("Lohnjournal")];
    // Both day counts default to 30 in the template.
    EXPECT_EQ(lj.Fields()[QStringLiteral("SV-Tage")].DefaultValue().toString(), QStringLiteral("30"));
    EXPECT_EQ(lj.Fields()[QStringLiteral("Steuer-Tage")].DefaultValue().toString(), QStringLiteral("30"));
    EXPECT_FALSE(lj.Fields().enthaelt(QStringLiteral("UmlagenKKNr")));
    EXPECT_EQ(db.TableDefs()[QStringLiteral("Mandanten")].Fields()[QStringLiteral("Bemerkung")].Type(), dao::dbText);
    db.Close();
}

TEST_F(SchemaTest, ErstesOeffnenBringtDasVolleSchema)
{
    neuerMandant(7);
    // Creating a client shows exactly one message, the notice naming its number.
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Der neue Mandant mit der Nr: 7 wurde angelegt!\r\n\r\n"
                                                         "Bitte prüfen Sie die Mandanten-Einstellungen mit Stammdaten/Mandanten-Angaben!"));
    EXPECT_TRUE(QFile::exists(datenOrdner() + QStringLiteral("/DUDE007.MDB")));
    schliessen();

    dao::Database db = direkt(7);
    for (const schema::Tabelle& t : schema::VorlageTabellen()) {
        // Template fields are compared sorted, since only their presence is checked; UmlagenKKNr
        // is expected on top because it is added at the open and not among the passes' field
        // steps.
        QStringList erwartet = erwarteteFelder(t.Name());
        QStringList ist = felder(db, t.Name());
        if (t.Name() == QStringLiteral("Lohnjournal"))
            erwartet << QStringLiteral("UmlagenKKNr");
        erwartet.sort(Qt::CaseInsensitive);
        ist.sort(Qt::CaseInsensitive);
        EXPECT_EQ(ist, erwartet) << t.name;
    }
    for (const schema::Tabelle& t : schema::ErzeugteTabellen()) {
        ASSERT_TRUE(db.TableDefs().enthaelt(t.Name())) << t.name;
        // Created tables are compared unsorted: their fields must appear in the schema's order.
        EXPECT_EQ(felder(db, t.Name()), erwarteteFelder(t.Name())) << t.name;  // creation order
        // Each created table gets a primary PrimaryKey and a relation named Personal plus the
        // table name, with attributes 4352 and PersonalNr as its foreign field.
        EXPECT_TRUE(db.TableDefs()[t.Name()].Indexes()[QStringLiteral("PrimaryKey")].Primary()) << t.name;
        const dao::Relation r = db.Relations()[QStringLiteral("Personal") + t.Name()];
        EXPECT_EQ(r.Attributes(), 4352) << t.name;
        EXPECT_EQ(r.Fields()[0].ForeignName(), QStringLiteral("PersonalNr"));
    }
    // The conversions of the template's Text remarks and the ticket sizes.
    for (const char* t : {"Mandanten", "Lohnart"}) {
        const dao::Field b = db.TableDefs()[QString::fromUtf8(t)].Fields()[QStringLiteral("Bemerkung")];
        // Bemerkung ends as Memo allowing zero-length text, with no BemerkungTmp left over.
        EXPECT_EQ(b.Type(), dao::dbMemo) << t;
        EXPECT_TRUE(b.AllowZeroLength()) << t;
        EXPECT_FALSE(db.TableDefs()[QString::fromUtf8(t)].Fields().enthaelt(QStringLiteral("BemerkungTmp")));
    }
    // TransferTicket is widened to 50.
    EXPECT_EQ(db.TableDefs()[QStringLiteral("LStBescheinigung")].Fields()[QStringLiteral("TransferTicket")].Size(), 50);
    db.Close();
}

// A second open of an up-to-date client changes nothing: the schema and data images taken before
// and after must match.
TEST_F(SchemaTest, ZweitesOeffnenAendertNichts)
{
    neuerMandant(3);
    schliessen();
    dao::Database db = direkt(3);
    const QString schemaVorher = schemaAbbild(db);
    const QString datenVorher = datenAbbild(db);
    db.Close();

    oeffnen(3);
    schliessen();
    db = direkt(3);
    EXPECT_EQ(schemaAbbild(db), schemaVorher);
    EXPECT_EQ(datenAbbild(db), datenVorher);
    db.Close();
}

// Databases of older layouts, built from a fresh copy of the template, each changed the way an
// earlier version of the program left it.
struct AltesLayout {
    // name labels the test instance, vorbereiten turns a fresh template copy into the old layout,
    // and pruefen checks the file after one open and close.
    const char* name;
    void (*vorbereiten)(dao::Database& db);
    void (*pruefen)(dao::Database& db);
};

namespace {

// groesse is passed on as the field size and matters for text fields such as KK Bruttotext.
void feldAnfuegen(dao::Database& db, const char* tabelle, const char* feld, dao::Typ typ, long groesse = 0)
{
    dao::TableDef td = db.TableDefs()[QString::fromUtf8(tabelle)];
    td.Fields().Append(td.CreateField(QString::fromUtf8(feld), typ, groesse));
}

void feldLoeschen(dao::Database& db, const char* tabelle, const char* feld)
{
    db.TableDefs()[QString::fromUtf8(tabelle)].Fields().Delete(QString::fromUtf8(feld));
}

bool hatFeld(dao::Database& db, const char* tabelle, const char* feld)
{
    return db.TableDefs()[QString::fromUtf8(tabelle)].Fields().enthaelt(QString::fromUtf8(feld));
}

// Reads the first column of the first row, with <leer> for no row and <Null> for Null, so checks
// can tell both apart from empty text.
QString wert(dao::Database& db, const QString& sql)
{
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs.Eof() ? QStringLiteral("<leer>") : (rs[0].istNull() ? QStringLiteral("<Null>") : rs[0].alsText());
}

const AltesLayout faelle[] = {
    {"LohnkontoKumuliert",
     [](dao::Database& db) {
         // With LSt Kumuliert present, every field containing kumuliert in any spelling is
         // dropped; the next case shows that a lone Brutto kumuliert without it stays.
         feldAnfuegen(db, "Lohnkonto", "LSt Kumuliert", dao::dbCurrency);
         feldAnfuegen(db, "Lohnkonto", "KiStkumuliertAlt", dao::dbCurrency);
         feldAnfuegen(db, "Lohnkonto", "Brutto KUMULIERT", dao::dbCurrency);
     },
     [](dao::Database& db) {
         for (const QString& f : felder(db, QStringLiteral("Lohnkonto")))
             EXPECT_FALSE(f.contains(QStringLiteral("kumuliert"), Qt::CaseInsensitive)) << f.toStdString();
         // Lohnsteuer survives, so only the kumuliert fields go.
         EXPECT_TRUE(hatFeld(db, "Lohnkonto", "Lohnsteuer"));
     }},
    {"NurEinKumuliertOhneLStKumuliert",
     [](dao::Database& db) { feldAnfuegen(db, "Lohnkonto", "Brutto kumuliert", dao::dbCurrency); },
     [](dao::Database& db) { EXPECT_TRUE(hatFeld(db, "Lohnkonto", "Brutto kumuliert")); }},
    {"LohnjournalAbrgNurUmlagen",
     [](dao::Database& db) { feldAnfuegen(db, "Lohnjournal", "AbrgNurUmlagen", dao::dbBoolean); },
     [](dao::Database& db) { EXPECT_FALSE(hatFeld(db, "Lohnjournal", "AbrgNurUmlagen")); }},
    {"MandantenBemerkungTextUndOhneWaehrung",
     [](dao::Database& db) {
         // A row with a Text remark and no euro date: converting Bemerkung to Memo must keep the
         // text and leave EuroDatum Null.
         db.Execute(QStringLiteral("INSERT INTO Mandanten (Nr, Suchname, Bemerkung) VALUES (?, ?, ?)"),
                    {5, QStringLiteral("Alt"), QStringLiteral("Ein alter Text")}, dao::dbFailOnError);
     },
     [](dao::Database& db) {
         const dao::Field b = db.TableDefs()[QStringLiteral("Mandanten")].Fields()[QStringLiteral("Bemerkung")];
         EXPECT_EQ(b.Type(), dao::dbMemo);
         EXPECT_EQ(wert(db, QStringLiteral("SELECT Bemerkung FROM Mandanten")), QStringLiteral("Ein alter Text"));
         EXPECT_EQ(wert(db, QStringLiteral("SELECT EuroDatum FROM Mandanten")), QStringLiteral("<Null>"));
     }},
    {"KKErstattungenMitUmlagen",
     [](dao::Database& db) {
         feldAnfuegen(db, "KKErstattungen", "Umlage1", dao::dbCurrency);
         feldAnfuegen(db, "KKErstattungen", "Umlage2", dao::dbCurrency);
         // A refund of 12.5 with an Umlage1 amount; after both Umlage columns are dropped the
         // refund must still read 12.5 as currency.
         db.Execute(QStringLiteral("INSERT INTO KKErstattungen (KKNr, Jahr, Monat, Erstattung, Umlage1) VALUES (1, 2023, 4, 12.5, 3)"),
                    dao::dbFailOnError);
     },
     [](dao::Database& db) {
         EXPECT_FALSE(hatFeld(db, "KKErstattungen", "Umlage1"));
         EXPECT_FALSE(hatFeld(db, "KKErstattungen", "Umlage2"));
         dao::Recordset rs = db.OpenRecordset(
             QStringLiteral("SELECT Erstattung FROM KKErstattungen WHERE KKNr = 1 AND Jahr = 2023 AND Monat = 4"), dao::dbOpenSnapshot);
         ASSERT_FALSE(rs.Eof());
         EXPECT_EQ(rs[0].alsCurrency(), basis::Currency::ausDouble(12.5));
     }},
    {"JahreswerteMitLStKarte",
     [](dao::Database& db) {
         // Both old fields are dropped, and Kennbuchstabe FR LStBescheinigung exists afterwards.
         feldAnfuegen(db, "Jahreswerte", "LStKarte VonDatum", dao::dbDate);
         feldAnfuegen(db, "Jahreswerte", "KK Bruttotext", dao::dbText, 30);
     },
     [](dao::Database& db) {
         EXPECT_FALSE(hatFeld(db, "Jahreswerte", "LStKarte VonDatum"));
         EXPECT_FALSE(hatFeld(db, "Jahreswerte", "KK Bruttotext"));
         EXPECT_TRUE(hatFeld(db, "Jahreswerte", "Kennbuchstabe FR LStBescheinigung"));
     }},
    {"LStBescheinigungMitKurzenTickets",
     [](dao::Database& db) {
         // A LStBescheinigung with only a few fields, 40-character tickets and no relation; the
         // upgrade must widen the tickets to 50 keeping their text, leave no Tmp field, add the
         // missing fields and the relation.
         dao::TableDef td = db.CreateTableDef(QStringLiteral("LStBescheinigung"));
         td.Fields().Append(td.CreateField(QStringLiteral("PersonalNr"), dao::dbLong));
         dao::Field lfd = td.CreateField(QStringLiteral("LfdNr"), dao::dbLong);
         // LfdNr counts itself, so the insert below gives no value for it.
         lfd.SetAttributes(dao::dbAutoIncrField);
         td.Fields().Append(lfd);
         for (const char* f : {"TransferTicket", "NutzdatenTicket", "StornoTransferTicket"})
             td.Fields().Append(td.CreateField(QString::fromUtf8(f), dao::dbText, 40));
         db.TableDefs().Append(td);
         db.Execute(QStringLiteral("INSERT INTO LStBescheinigung (PersonalNr, TransferTicket, NutzdatenTicket) VALUES (1, ?, ?)"),
                    {QStringLiteral("TT-4711"), QStringLiteral("ND-0001")}, dao::dbFailOnError);
     },
     [](dao::Database& db) {
         const dao::Fields f = db.TableDefs()[QStringLiteral("LStBescheinigung")].Fields();
         for (const char* n : {"TransferTicket", "NutzdatenTicket", "StornoTransferTicket"}) {
             EXPECT_EQ(f[QString::fromUtf8(n)].Size(), 50) << n;
             EXPECT_FALSE(f.enthaelt(QString::fromUtf8(n) + QStringLiteral("Tmp"))) << n;
         }
         EXPECT_EQ(wert(db, QStringLiteral("SELECT TransferTicket FROM LStBescheinigung")), QStringLiteral("TT-4711"));
         EXPECT_EQ(wert(db, QStringLiteral("SELECT NutzdatenTicket FROM LStBescheinigung")), QStringLiteral("ND-0001"));
         // The table left without most fields and its relation is completed.
         EXPECT_TRUE(f.enthaelt(QStringLiteral("StornoVersandDatum")));
         EXPECT_EQ(db.Relations()[QStringLiteral("PersonalLStBescheinigung")].Attributes(), 4352);
     }},
    {"HalbeGruppeWirdErgaenzt",
     [](dao::Database& db) {
         // The probed field of a group exists, its siblings do not.
         feldAnfuegen(db, "Mandanten", "FiBuKosten Auszahlung", dao::dbSingle);
         // Währung exists while EuroDatum does not; EuroDatum must be added just as the siblings
         // of the FiBuKosten group.
         feldAnfuegen(db, "Mandanten", "Währung", dao::dbText, 5);
     },
     [](dao::Database& db) {
         for (const char* f : {"FiBuKosten AGAnteil SV", "FiBuKosten UmlagenHaben", "EuroDatum"})
             EXPECT_TRUE(hatFeld(db, "Mandanten", f)) << f;
     }},
    {"EinstellungenOhneMemo",
     [](dao::Database& db) { feldLoeschen(db, "Einstellungen", "memowert"); },
     [](dao::Database& db) {
         // memowert is recreated as Memo allowing zero length.
         const dao::Field f = db.TableDefs()[QStringLiteral("Einstellungen")].Fields()[QStringLiteral("memowert")];
         EXPECT_EQ(f.Type(), dao::dbMemo);
         EXPECT_TRUE(f.AllowZeroLength());
     }},
    {"ELStAMOhneIndexDerPersonalNr",
     [](dao::Database& db) {
         // The table as an earlier version made it: its fields and its key only.
         const data::schema::Tabelle* t = data::schema::ErzeugteTabelle(QStringLiteral("ELStAM"));
         // Built from the schema's own fields with only PrimaryKey on LfdNr; the upgrade must add
         // a non-unique PersonalNr index over PersonalNr, then gueltigAb.
         dao::TableDef td = db.CreateTableDef(t->Name());
         for (const data::schema::Feld& f : t->felder)
             td.Fields().Append(td.CreateField(f.Name(), static_cast<dao::Typ>(f.typ), f.groesse));
         dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
         ix.Fields().Append(ix.CreateField(QStringLiteral("LfdNr")));
         ix.SetPrimary(true);
         td.Indexes().Append(ix);
         db.TableDefs().Append(td);
     },
     [](dao::Database& db) {
         const dao::Index ix = db.TableDefs()[QStringLiteral("ELStAM")].Indexes()[QStringLiteral("PersonalNr")];
         ASSERT_EQ(ix.Fields().Count(), 2);
         EXPECT_EQ(ix.Fields()[0].Name(), QStringLiteral("PersonalNr"));
         EXPECT_EQ(ix.Fields()[1].Name(), QStringLiteral("gueltigAb"));
         EXPECT_FALSE(ix.Unique());
     }},
    {"PersonalFeldMitAndererArtBleibt",
     [](dao::Database& db) { feldAnfuegen(db, "Personal", "Faktor", dao::dbSingle); },
     [](dao::Database& db) {
         // A field existing with another type keeps it; the upgrade does not retype Faktor.
         EXPECT_EQ(db.TableDefs()[QStringLiteral("Personal")].Fields()[QStringLiteral("Faktor")].Type(), dao::dbSingle);
     }},
};

// Runs once for each entry of faelle.
class AltesLayoutTest : public DataTest, public ::testing::WithParamInterface<AltesLayout> {};

} // namespace

TEST_P(AltesLayoutTest, WirdBeimOeffnenAktualisiertUndBleibtDannStabil)
{
    const AltesLayout& fall = GetParam();
    // Client 9 starts as a fresh template copy; owner write permission is added so the copy can be
    // changed.
    ASSERT_TRUE(QFile::copy(vorlageOrdner() + QStringLiteral("/ZQLOHN.MDB"), datei(9)));
    QFile(datei(9)).setPermissions(QFile(datei(9)).permissions() | QFileDevice::WriteOwner);
    {
        dao::Database db = direkt(9);
        // The template's client rows are removed before the case prepares its layout.
        db.Execute(QStringLiteral("DELETE FROM Mandanten"), dao::dbFailOnError);
        fall.vorbereiten(db);
        db.Close();
    }
    // One open and close upgrades the file; the second pair must leave the schema image unchanged,
    // so the upgrade does nothing twice.
    oeffnen(9);
    schliessen();
    dao::Database db = direkt(9);
    fall.pruefen(db);
    const QString vorher = schemaAbbild(db);
    db.Close();

    oeffnen(9);
    schliessen();
    db = direkt(9);
    EXPECT_EQ(schemaAbbild(db), vorher);
    db.Close();
}

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Faelle, AltesLayoutTest, ::testing::ValuesIn(faelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchemaTest, RelationenDerVorlage)
{
    // The new client stays open, so its database is used directly.
    neuerMandant(1);
    dao::Database& db = *m_.MandantDB();
    // anzahl counts rows of a table with an optional WHERE clause appended.
    const auto anzahl = [&db](const QString& sql) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM ") + sql, dao::dbOpenSnapshot);
        return rs["n"].alsLong();
    };
    // A DurchschnittsSollwerte row with PersonalNr -1 is accepted, so that table is not bound to
    // Personal.
    for (const char* sql : {
             "INSERT INTO Personal (Nr, Suchname) VALUES (1, 'Eins')",
             "INSERT INTO Personal (Nr, Suchname) VALUES (3, 'Drei')",
             "INSERT INTO Festbezug (PersonalNr, Lohnart, Zeitraum) VALUES (1, 1, 'JJJJJJJJJJJJ')",
             "INSERT INTO Festabzug (PersonalNr, Lohnart, Zeitraum) VALUES (1, 1, 'JJJJJJJJJJJJ')",
             "INSERT INTO Jahreswerte (PersonalNr, Jahr) VALUES (1, 2024)",
             "INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat) VALUES (1, 2024, 1)",
             "INSERT INTO Lohnkonto (PersonalNr, Jahr, Monat) VALUES (1, 2024, 1)",
             "INSERT INTO Fehlzeiten (PersonalNr, Von) VALUES (1, #01-02-2024#)",
             "INSERT INTO DurchschnittsSollwerte (PersonalNr, Jahr, Monat) VALUES (-1, 2024, 1)",
             "INSERT INTO Jahreswerte (PersonalNr, Jahr) VALUES (3, 2024)",
             "INSERT INTO Festbezug (PersonalNr, Lohnart, Zeitraum) VALUES (3, 1, 'NNNNNNNNNNNN')",
             "INSERT INTO Krankenkassen (Nr, Suchname) VALUES (10, 'Kasse')",
             "INSERT INTO KKBeitragssätze (Nr, Normal) VALUES (10, 14.6)",
             "INSERT INTO KKErstattungen (KKNr, Jahr, Monat, Erstattung) VALUES (10, 2024, 1, 5)",
         })
        db.Execute(QString::fromUtf8(sql), dao::dbFailOnError);
    // One wage line per journal row, keyed by the journal's LfdNr.
    db.Execute(QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart) SELECT LfdNr, 1 FROM Lohnjournal"), dao::dbFailOnError);

    // Renumbering follows into every table keyed by the employee but the two moved by statement.
    db.Execute(QStringLiteral("UPDATE Personal SET Nr = 2 WHERE Nr = 1"), dao::dbFailOnError);
    // These five tables follow the new number, while Fehlzeiten keeps PersonalNr 1.
    for (const char* t : {"Festbezug", "Festabzug", "Jahreswerte", "Lohnjournal", "Lohnkonto"})
        EXPECT_EQ(anzahl(QString::fromUtf8(t) + QStringLiteral(" WHERE PersonalNr = 2")), 1) << t;
    EXPECT_EQ(anzahl(QStringLiteral("Fehlzeiten WHERE PersonalNr = 1")), 1);

    // Pay history must be kept: an employee with pay runs cannot be deleted.
    try {
        // The delete must throw basis::Fehler carrying the linked-records number; reaching
        // ADD_FAILURE means it went through.
        db.Execute(QStringLiteral("DELETE FROM Personal WHERE Nr = 2"), dao::dbFailOnError);
        ADD_FAILURE() << "deleted an employee with pay runs";
    } catch (const basis::Fehler& f) {
        EXPECT_EQ(f.nummer(), dao::fehler::VerknuepfteDatensaetze);
    }
    // The employee survives the refused delete.
    EXPECT_EQ(anzahl(QStringLiteral("Personal WHERE Nr = 2")), 1);

    // Wage lines go with their pay run; an employee without history goes with the rows he owns.
    db.Execute(QStringLiteral("DELETE FROM Lohnjournal"), dao::dbFailOnError);
    // Deleting the journal rows removes their wage lines as well.
    EXPECT_EQ(anzahl(QStringLiteral("Lohnzeilen")), 0);
    // Employee 3 has year values and a fixed payment but no pay runs, so the delete succeeds and
    // removes both; the -1 row stays.
    db.Execute(QStringLiteral("DELETE FROM Personal WHERE Nr = 3"), dao::dbFailOnError);
    EXPECT_EQ(anzahl(QStringLiteral("Jahreswerte WHERE PersonalNr = 3")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("Festbezug WHERE PersonalNr = 3")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("DurchschnittsSollwerte WHERE PersonalNr = -1")), 1);

    // A fund's rates and refunds follow its new number.
    db.Execute(QStringLiteral("UPDATE Krankenkassen SET Nr = 11 WHERE Nr = 10"), dao::dbFailOnError);
    // Rates follow by Nr and refunds by KKNr.
    EXPECT_EQ(anzahl(QStringLiteral("KKBeitragssätze WHERE Nr = 11")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("KKErstattungen WHERE KKNr = 11")), 1);
}
