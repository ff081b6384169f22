/*
 * Tests closing a payroll month: the stored status string, the next AbrMonat, posting and flagging
 * of journal rows, and rollback of the client file when posting or the status write fails. It also
 * checks normalising the status, finding the first open month, the confirmation text, and a
 * year-change step forward and back that carries leave into the new year. TearDown clears both
 * test hooks so that a throwing hook cannot reach the next test.
 */
#include "abschluss/AbschlussFixture.h"
#include "abschluss/JahresWechsel.h"
#include "abschluss/MonatsAbschluss.h"
#include "abrechnung/Verbuchen.h"
#include "frame/Monat.h"

using namespace abschlusstest;

namespace {

class MonatsAbschluss : public AbschlussFixture {
protected:
    void TearDown() override
    {
        abschluss::testhaken::vorStatusSchreiben = nullptr;
        abrechnung::testhaken::nachVerbuchtemLauf = nullptr;
        AbschlussFixture::TearDown();
    }
    // The status string stored in the settings for 2024.
    QString gespeicherterStatus() { return m_.EinstellungLesen(frame::MonatsStatusSchluessel(2024)); }
    // The first column of the first row, read as a long, for count queries.
    long anzahl(const QString& sql) { return db().OpenRecordset(sql)[0].alsLong(); }
};

TEST_F(MonatsAbschluss, MaerzEinesJahresOhneStatus)
{
    goldenerMonat();
    m_.MonatsStatus = QString(12, QLatin1Char(' '));
    // AbrMonat starts at 5, yet closing March sets it to 4, the month after the closed one.
    m_.AbrMonat = 5;
    ASSERT_EQ(abschluss::MonatAbschliessen(m_, 3, true), 1);
    // Blanks are stored as "N": read back trimmed, March stays March.
    EXPECT_EQ(gespeicherterStatus(), QStringLiteral("NNSNNNNNNNNN"));
    EXPECT_EQ(m_.MonatsStatus, QStringLiteral("NNSNNNNNNNNN"));
    EXPECT_EQ(m_.AbrMonat, 4);
    // The close posts March's three journal rows, flags them for export and writes three Lohnkonto
    // rows for March, leaving April's rows untouched.
    EXPECT_EQ(anzahl("SELECT count(*) FROM Lohnjournal WHERE Abrechnungsmonat = 3 AND Verbucht = FALSE"), 0);
    EXPECT_EQ(anzahl("SELECT count(*) FROM Lohnjournal WHERE Abrechnungsmonat = 3 AND FiBuExport = TRUE"), 3);
    EXPECT_EQ(anzahl("SELECT count(*) FROM Lohnjournal WHERE Abrechnungsmonat = 4 AND FiBuExport = TRUE"), 0);
    EXPECT_EQ(anzahl("SELECT count(*) FROM Lohnkonto WHERE Jahr = 2024 AND Monat = 3"), 3);
    EXPECT_EQ((*m_.GlobaleRecordsets(data::Mandant::TabMandanten))["Aktueller Abrechnungsmonat"].alsLong(), 4);

    // Reopening the client reads March closed and January open.
    m_.MandantSchliessen();
    bool ok = false;
    m_.MandantOeffnen(ok);
    ASSERT_TRUE(ok);
    // "S" reads back as a set box, and the first box, stored as "N", stays unset.
    const frame::MonatsKaestchenListe k = frame::MonatsKaestchenAus(m_.MonatsStatus);
    EXPECT_FALSE(k[0].gesetzt);
    EXPECT_TRUE(k[2].gesetzt);
    EXPECT_EQ(m_.AbrMonat, 4);

    // Completely closing December keeps the month.
    m_.AbrMonat = 12;
    ASSERT_EQ(abschluss::MonatAbschliessen(m_, 12, false), 1);
    EXPECT_EQ(gespeicherterStatus(), QStringLiteral("NNSNNNNNNNNJ"));
    EXPECT_EQ(m_.AbrMonat, 12);
}

TEST_F(MonatsAbschluss, FehlerLassenDieMandantendateiUnveraendert)
{
    goldenerMonat();
    // A two-character status is kept; after either failure the in-memory status must equal it
    // again.
    m_.MonatsStatus = QStringLiteral("JJ");
    m_.AbrMonat = 3;
    const QByteArray vorher = mandantDump();
    const QString statusVorher = m_.MonatsStatus;

    struct Fall {
        const char* name;
        std::function<void()> einrichten;
        int ergebnis;
        QString meldung;
    };
    const std::vector<Fall> faelle{
        {"Verbuchen", [] { abrechnung::testhaken::nachVerbuchtemLauf = [](int lauf) {
             if (lauf == 2) throw basis::Fehler(3022, QStringLiteral("Testfehler"));
         }; },
         -1, abrechnung::VerbuchenFehlerText(3022, QStringLiteral("Testfehler"))},
        {"Status", [] { abschluss::testhaken::vorStatusSchreiben = [] { throw basis::Fehler(3051, QStringLiteral("gesperrt")); }; },
         0, abschluss::AbschlussFehlerText(3051, QStringLiteral("gesperrt"))},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        abrechnung::testhaken::nachVerbuchtemLauf = nullptr;
        abschluss::testhaken::vorStatusSchreiben = nullptr;
        f.einrichten();
        dialoge_.antworte(dialoge::vbOK);
        EXPECT_EQ(abschluss::MonatAbschliessen(m_, 3, true), f.ergebnis);
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt().back().text, f.meldung);
        dialoge_.leeren();
        EXPECT_EQ(mandantDump(), vorher);
        EXPECT_EQ(m_.MonatsStatus, statusVorher);
        EXPECT_EQ(m_.AbrMonat, 3);
    }
}

// The unposted runs of a year whose wage-tax rules the program does not hold are not posted by the
// close: it says once which years can be paid and changes nothing.
TEST_F(MonatsAbschluss, JahrOhneLohnsteuerregelnWirdNichtVerbucht)
{
    // A run in January 2025 that has not been posted; 2025 is past the years the message lists.
    m_.AbrJahr = 2025;
    m_.AbrMonat = 1;
    m_.MonatsStatus = QString(12, QLatin1Char('N'));
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2025}, {"Abrechnungsmonat", 1}, {"Verbucht", false},
                              {"Auszahlungsbetrag", geld(2394)}});
    const QByteArray vorher = mandantDump();
    dialoge_.antworte(dialoge::vbOK);
    // Returns -1 with a single message, and leaves the client file, the status and AbrMonat
    // unchanged.
    EXPECT_EQ(abschluss::MonatAbschliessen(m_, 1, false), -1);
    EXPECT_EQ(dialoge_.texte(),
              QStringList{QStringLiteral("Im Programm sind die Lohnsteuertabellen nur\rfür die Jahre 1996 bis 2024 hinterlegt!\r\r"
                                         "Für die Jahre 2025 und höher werden bei Verfügbarkeit\rbzw. Bekanntgabe durch den Gesetzgeber "
                                         "durch uns\rAnpassungen vorgenommen, die in einem Update\rverfügbar sein werden.")});
    EXPECT_EQ(mandantDump(), vorher);
    EXPECT_EQ(m_.MonatsStatus, QString(12, QLatin1Char('N')));
    EXPECT_EQ(m_.AbrMonat, 1);
}

TEST(MonatsStatus, NormiertUndErsterOffenerMonat)
{
    // "J" and "S" are kept, a blank or any other character becomes "N", and the string is padded
    // to twelve places.
    EXPECT_EQ(abschluss::MonatsStatusNormiert(QStringLiteral("J S x")), QStringLiteral("JNSNNNNNNNNN"));
    EXPECT_EQ(abschluss::MonatsStatusNormiert(QString()), QStringLiteral("NNNNNNNNNNNN"));
    // "S" counts as closed ("SNNN…" gives 2), "JJJN…" gives 4, and an empty string, a fully closed
    // year and a single "J" all give 1.
    const std::vector<std::pair<QString, int>> faelle{
        {QString(), 1}, {QStringLiteral("JJJJJJJJJJJJ"), 1}, {QStringLiteral("JJJNNNNNNNNN"), 4},
        {QStringLiteral("SNNNNNNNNNNN"), 2}, {QStringLiteral("J"), 1},
    };
    for (const auto& [status, monat] : faelle)
        EXPECT_EQ(abschluss::ErsterOffenerMonat(status), monat) << status.toStdString();
}

TEST(MonatsAbschlussTexte, Frage)
{
    EXPECT_EQ(abschluss::AbschlussFrage(QStringLiteral("März"), 2024),
              QStringLiteral("Bitte bestätigen Sie noch einmal den Monats-Abschluß von:\r\rMärz - 2024\r\r"
                             "Dieser Monat kann anschließend nicht mehr verändert werden!\r\r"
                             "Falls ein Export nach ZQ-Buch erfolgen soll, muß dieser\rvorher mit der Funktion Export erstellt worden sein,\r"
                             "falls der Komplett-Abschluß eingestellt ist!\r\rAbschluß jetzt durchführen?"));
}

class JahresWechsel : public AbschlussFixture {};

TEST_F(JahresWechsel, VorUndZurueck)
{
    // Remaining leave is 5.5 for person 1 and 3 for person 2, who already has a 2025 row; person 3
    // has 0.
    einfuegen("Jahreswerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Urlaub Rest", 5.5}});
    einfuegen("Jahreswerte", {{"PersonalNr", 2}, {"Jahr", 2024}, {"Urlaub Rest", 3.0}});
    einfuegen("Jahreswerte", {{"PersonalNr", 2}, {"Jahr", 2025}, {"Urlaubsanspruch", 30.0}, {"Urlaub genommen", 2.0}});
    einfuegen("Jahreswerte", {{"PersonalNr", 3}, {"Jahr", 2024}, {"Urlaub Rest", 0.0}});
    // The 2025 status has three closed months, so the step forward must land on month 4.
    einfuegen("Einstellungen", {{"Einstellung", frame::MonatsStatusSchluessel(2025)}, {"Wert", QStringLiteral("JJJNNNNNNNNN")}});
    lauf(1, 2, {{"Auszahlungsbetrag", geld(10)}});
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2025}, {"Abrechnungsmonat", 1}, {"Verbucht", false}});

    dialoge_.antworte(dialoge::vbOK);   // the warning after 2024
    ASSERT_TRUE(abschluss::JahresWechselSchritt(m_, 1));
    EXPECT_EQ(m_.AbrJahr, 2025);
    EXPECT_EQ(m_.AbrMonat, 4);
    EXPECT_TRUE(dialoge_.gezeigt().back().text.startsWith(QStringLiteral("Achtung!\rIm Programm sind")));
    const auto jw = [&](int nr, const char* feld) {
        dao::Recordset r = db().OpenRecordset(QStringLiteral("SELECT * FROM Jahreswerte WHERE Jahr = 2025 AND PersonalNr = %1").arg(nr));
        return r.RecordCount() ? r[QString::fromUtf8(feld)].alsDouble() : -1.0;
    };
    // Person 1 gets a new 2025 row carrying 5.5 as both last year's rest and current rest. Person
    // 2's row becomes 30 − 2 + 3 = 31, and person 3, with no rest, gets no row.
    EXPECT_EQ(jw(1, "Resturlaub Vorjahr"), 5.5);
    EXPECT_EQ(jw(1, "Urlaub Rest"), 5.5);
    EXPECT_EQ(jw(2, "Urlaub Rest"), 31.0);
    EXPECT_EQ(jw(3, "Urlaub Rest"), -1.0);
    // 2025 has no wage-tax rules: its run is not posted, and only the warning is shown.
    EXPECT_EQ(dialoge_.gezeigt().size(), 1u);
    // The 2025 run stays unposted and writes no Lohnkonto rows, and the 2024 run is still unposted
    // after the forward step.
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT count(*) FROM Lohnjournal WHERE Abrechnungsjahr = 2025 AND Verbucht = FALSE"))[0].alsLong(), 1);
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT count(*) FROM Lohnkonto WHERE Jahr = 2025"))[0].alsLong(), 0);
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT count(*) FROM Lohnjournal WHERE Abrechnungsjahr = 2024 AND Verbucht = FALSE"))[0].alsLong(), 1);
    dao::Recordset& mr = *m_.GlobaleRecordsets(data::Mandant::TabMandanten);
    EXPECT_EQ(mr["Aktuelles Abrechnungsjahr"].alsLong(), 2025);
    EXPECT_EQ(mr["Aktueller Abrechnungsmonat"].alsLong(), 4);

    dialoge_.leeren();
    ASSERT_TRUE(abschluss::JahresWechselSchritt(m_, -1));
    EXPECT_EQ(m_.AbrJahr, 2024);
    EXPECT_EQ(m_.AbrMonat, 1);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    // After the step back, no 2024 journal row is left unposted.
    EXPECT_EQ(db().OpenRecordset(QStringLiteral("SELECT count(*) FROM Lohnjournal WHERE Abrechnungsjahr = 2024 AND Verbucht = FALSE"))[0].alsLong(), 0);
}

} // namespace
