// Renumbering a record with every row that refers to it, in one transaction; the answers that change
// nothing; copying a record's values; counting the rows that use a key.
#include "StammFixture.h"

#include "stammdaten/Datensatz.h"

using namespace stammtest;
using namespace stammdaten;

namespace {

// These messages are compared in full, so \r line breaks and wording must match exactly.
const QString Vorhanden = QStringLiteral("Die neue Datensatz-Nr ist bereits vorhanden!\r\rBitte geben Sie eine noch nicht vorhandene Nr ein!");
const QString Eingabe =
    QStringLiteral("Bitte geben Sie die neue Personal-Nr ein.\r\rDie damit verbundenen Daten werden auf die neue Nr geändert.");

class DatensatzTest : public StammFixture {
protected:
    // Employee 7 with a row in every table that holds his number, the general averages row and a
    // second employee 9.
    void mitVerbundenenDaten()
    {
        // Wage type 100 is created first because the Festbezug row below refers to it.
        lohnart(100, "L", true);
        mitarbeiter(7, {{"Aktiv", true}});
        mitarbeiter(9);
        einfuegen("Fehlzeiten", {{"PersonalNr", 7}, {"Von", QDate(2024, 3, 1)}});
        einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 7}, {"Jahr", 2024}, {"Monat", 3}, {"SollStunden", 160.0}});
        // The PersonalNr -1 row belongs to no single employee, so renumbering 7 must leave it
        // alone.
        einfuegen("DurchschnittsSollwerte", {{"PersonalNr", -1}, {"Jahr", 2024}, {"Monat", 3}, {"SollStunden", 170.0}});
        einfuegen("Stunden", {{"PersonalNr", 7}, {"Datum", QDate(2024, 3, 4)}, {"Normalstunden", 8.0f}});
        einfuegen("Unfallversicherung", {{"PersonalNr", 7}, {"Jahr", 2024}});
        einfuegen("Festbezug", {{"PersonalNr", 7}, {"Lohnart", 100}, {"Zeitraum", QStringLiteral("JJJJJJJJJJJJ")}});
        einfuegen("Jahreswerte", {{"PersonalNr", 7}, {"Jahr", 2024}, {"Urlaubsanspruch", 30.0f}});
        einfuegen("Lohnjournal", {{"PersonalNr", 7}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 3}});
    }

    // How many rows of the tables that hold an employee number carry nr.
    std::vector<long> zeilenVon(long nr)
    {
        // Counts are returned in this fixed table order, so expected vectors are read position by
        // position. The table name is put into the SQL text, while the number is bound as a
        // parameter.
        std::vector<long> z;
        for (const char* t : {"Fehlzeiten", "DurchschnittsSollwerte", "Stunden", "Unfallversicherung", "Festbezug", "Jahreswerte",
                              "Lohnjournal"})
            z.push_back(anzahl(QStringLiteral("SELECT Count(*) FROM [%1] WHERE PersonalNr = ?").arg(QString::fromUtf8(t)), {qlonglong(nr)}));
        return z;
    }
};

TEST_F(DatensatzTest, NeueNummerNimmtJedeVerbundeneZeileMit)
{
    mitVerbundenenDaten();
    // Queues the text the number-input dialog will return.
    dialoge_.antworteText(QStringLiteral("12"));
    long neu = 0;
    // On success the new number is also written through the last argument.
    EXPECT_EQ(DatensatzNrAendern(m_, PersonalNrAendernArt(), 7, &neu), NrAendernErgebnis::Geaendert);
    EXPECT_EQ(neu, 12);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, Eingabe);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Datensatz-Nr ändern"));

    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE Nr = 12")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE Nr = 7")), 0);
    // The shared employee table sees the new number at once: the next new employee gets 13.
    EXPECT_EQ(m_.NaechsteNr(data::Mandant::TabPersonal).toInt(), 13);
    // Each of the seven tables had one row for employee 7, and each moved to 12.
    EXPECT_EQ(zeilenVon(12), (std::vector<long>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(zeilenVon(7), (std::vector<long>{0, 0, 0, 0, 0, 0, 0}));
    // The general averages row of all employees stays where it is.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM DurchschnittsSollwerte WHERE PersonalNr = -1")), 1);
    // The help line first shows the wait text and is then cleared. The hourglass is switched on
    // once and off at least once.
    EXPECT_EQ(stamm_.hilfe, (QStringList{QStringLiteral("Daten werden geändert! Bitte warten..."), QString()}));
    EXPECT_EQ(stamm_.sanduhrAn, 1);
    EXPECT_GE(stamm_.sanduhrAus, 1);
}

TEST_F(DatensatzTest, AntwortenDieNichtsAendern)
{
    mitVerbundenenDaten();
    struct Fall {
        const char* name;
        QString antwort;   // null: cancelled
        // A null meldung means no message box and the result Unveraendert. Otherwise one OK box
        // with that text is shown and the result is Abgewiesen.
        const QString* meldung;
    };
    const QString grenze = QStringLiteral("Die neue Datensatz-Nr muß zwischen 1 und 999999 liegen!");
    const QString ganz = QStringLiteral("Die neue Datensatz-Nr muß eine ganze Zahl sein!\r\rIhre Eingabe: ");
    const QString zwoelf = ganz + QStringLiteral("zwölf"), komma = ganz + QStringLiteral("2,5"), hoch = ganz + QStringLiteral("1e3"),
                  punkt = ganz + QStringLiteral("8.0");
    // Both empty input and entering the old number 7 change nothing without a message. "8.0" is
    // refused although its value is whole, so the text itself must be an integer. "99999999999"
    // gets the range message, not the whole-number one.
    const Fall faelle[] = {
        {"Abbruch", QString(), nullptr},
        {"leer", QStringLiteral(""), nullptr},
        {"Buchstaben", QStringLiteral("zwölf"), &zwoelf},
        {"Komma", QStringLiteral("2,5"), &komma},
        {"Exponent", QStringLiteral("1e3"), &hoch},
        {"Punkt", QStringLiteral("8.0"), &punkt},
        {"alte Nummer", QStringLiteral("7"), nullptr},
        {"null", QStringLiteral("0"), &grenze},
        {"negativ", QStringLiteral("-3"), &grenze},
        {"vorhanden", QStringLiteral("9"), &Vorhanden},
        {"ueber der Obergrenze", QStringLiteral("1000000"), &grenze},
        {"weit ueber der Obergrenze", QStringLiteral("99999999999"), &grenze},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Clears queued answers and shown dialogs, so each case counts only its own.
        dialoge_.leeren();
        dialoge_.antworteText(f.antwort);
        // An OK answer is queued only where a message box is expected.
        if (f.meldung)
            dialoge_.antworte(dialoge::vbOK);
        const auto e = DatensatzNrAendern(m_, PersonalNrAendernArt(), 7);
        EXPECT_EQ(e, f.meldung ? NrAendernErgebnis::Abgewiesen : NrAendernErgebnis::Unveraendert);
        // The input dialog is always index 0, and a rejection message follows as index 1.
        ASSERT_EQ(dialoge_.gezeigt().size(), f.meldung ? 2u : 1u);
        if (f.meldung) {
            EXPECT_EQ(dialoge_.gezeigt()[1].text, *f.meldung);
        }
        EXPECT_EQ(zeilenVon(7), (std::vector<long>{1, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal")), 2);
    }
}

// Null, 0 and an unused number 5 all return before any dialog is shown.
TEST_F(DatensatzTest, OhneAktuellenDatensatzWirdNichtsGefragt)
{
    // An empty list gives no number; a number without a row is no record either.
    EXPECT_EQ(DatensatzNrAendern(m_, PersonalNrAendernArt(), QVariant()), NrAendernErgebnis::Unveraendert);
    EXPECT_EQ(DatensatzNrAendern(m_, PersonalNrAendernArt(), 0), NrAendernErgebnis::Unveraendert);
    EXPECT_EQ(DatensatzNrAendern(m_, PersonalNrAendernArt(), 5), NrAendernErgebnis::Unveraendert);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(DatensatzTest, FehlerRolltAllesZurueck)
{
    mitVerbundenenDaten();
    NrAendernArt art = PersonalNrAendernArt();
    // The second hand-changed table does not exist: the statements before it are undone, the key included.
    art.abhaengige.insert(art.abhaengige.begin() + 1, {QStringLiteral("GibtEsNicht"), QStringLiteral("PersonalNr")});
    dialoge_.antworteText(QStringLiteral("12"));
    // An OK answer is queued for the error message box.
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_EQ(DatensatzNrAendern(m_, art, 7), NrAendernErgebnis::Fehlgeschlagen);
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    // The error message carries the error number and its description after fixed text.
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(QStringLiteral("Fehler beim Ändern der verbundenen Daten!\r\rNr: ")));
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.contains(QStringLiteral("\rBeschreibung: ")));
    EXPECT_EQ(zeilenVon(7), (std::vector<long>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(zeilenVon(12), (std::vector<long>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE Nr = 7")), 1);
    // No transaction is left open after the rollback.
    EXPECT_EQ(m_.Arbeitsbereich().TransaktionsTiefe(), 0);
}

TEST_F(DatensatzTest, KopieUebernimmtJedesFeldAusserDerNummer)
{
    mitarbeiter(3, {{"Suchname", QStringLiteral("Muster")},
                    {"Adresse 1", QStringLiteral("Muster, Max")},
                    {"Eintrittsdatum", QDate(2020, 4, 1)},
                    {"Stundenlohn", abrechnungtest::geld(14.5)},
                    {"Aktiv", true},
                    {"Konto-Nr", QVariant()}});
    dao::Recordset rs = personal();
    rs.MoveFirst();
    const DatensatzKopie k = DatensatzLesen(rs);
    // The copy holds one entry per field of Personal.
    ASSERT_EQ(k.felder.size(), rs.Fields().Count());

    // Nr 4 is set before the copy is applied and survives it. "vorher" in Konto-Nr is replaced by
    // the source's null.
    rs.AddNew();
    rs["Nr"] = 4;
    rs["Konto-Nr"] = QStringLiteral("vorher");
    // An empty return means the copy was applied without complaint.
    EXPECT_TRUE(DatensatzUebernehmen(k, rs).isEmpty());
    rs.Update();

    dao::Recordset kopie = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Nr = 4"));
    ASSERT_EQ(kopie.RecordCount(), 1);
    EXPECT_EQ(kopie["Suchname"].alsText(), QStringLiteral("Muster"));
    EXPECT_EQ(kopie["Adresse 1"].alsText(), QStringLiteral("Muster, Max"));
    EXPECT_EQ(kopie["Eintrittsdatum"].alsDatum(), QDate(2020, 4, 1));
    EXPECT_EQ(kopie["Stundenlohn"].alsCurrency(), basis::Currency::ausDouble(14.5));
    EXPECT_TRUE(kopie["Aktiv"].alsBool());
    // Null is a value of the source and is copied too.
    EXPECT_TRUE(kopie["Konto-Nr"].istNull());
    // The source row 3 is left as it was.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE Nr = 3")), 1);
}

TEST_F(DatensatzTest, KopieOhneAktuellenDatensatzSchreibtNichts)
{
    dao::Recordset leer = personal();
    // Read from a recordset with no current row, the copy holds nothing.
    const DatensatzKopie k = DatensatzLesen(leer);
    leer.AddNew();
    leer["Nr"] = 1;
    leer["Suchname"] = QStringLiteral("Neu");
    // Applying the empty copy leaves the values set by hand.
    EXPECT_TRUE(DatensatzUebernehmen(k, leer).isEmpty());
    leer.Update();
    EXPECT_EQ(wert(QStringLiteral("SELECT Suchname FROM Personal WHERE Nr = 1")).toString(), QStringLiteral("Neu"));
}

TEST_F(DatensatzTest, VerweiseZaehlenJeTabelle)
{
    mitVerbundenenDaten();
    // A second absence row makes the Fehlzeiten count 2.
    einfuegen("Fehlzeiten", {{"PersonalNr", 7}, {"Von", QDate(2024, 4, 1)}});
    const auto z = VerweiseZaehlen(db(), {{QStringLiteral("Fehlzeiten"), QStringLiteral("PersonalNr")},
                                          {QStringLiteral("Lohnkonto"), QStringLiteral("PersonalNr")},
                                          {QStringLiteral("Lohnjournal"), QStringLiteral("PersonalNr")}},
                                   7);
    // One result comes back per table/field pair, in the order given; Lohnkonto has no rows and
    // gives 0.
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[0].anzahl, 2);
    EXPECT_EQ(z[1].anzahl, 0);
    EXPECT_EQ(z[2].anzahl, 1);
    EXPECT_EQ(VerweiseGesamt(z), 3);
    // A name holding brackets is refused; a hyphen is allowed, and the result is wrapped in
    // brackets.
    EXPECT_THROW(Bezeichner(QStringLiteral("Personal] ; DROP TABLE [Personal")), basis::Fehler);
    EXPECT_EQ(Bezeichner(QStringLiteral("Krankenkassen-Nr")), QStringLiteral("[Krankenkassen-Nr]"));
}

} // namespace
