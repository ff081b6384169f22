// The employee commands without the window: Neu, the save with its checks and order, the delete
// rules, the checks before a pay run, the search list's record source and the field rules.
#include "StammFixture.h"

#include "stammdaten/Personal.h"
#include "stammdaten/Unter.h"

using namespace stammtest;
using namespace stammdaten;

namespace {

// Expected prefix of the delete question's window title, followed by " - Personaldaten".
const QString Titel = QStringLiteral("ZQ-Lohn");

// Every helper used below comes from StammFixture: personal, mitarbeiter, wert, anzahl, einfuegen,
// periode, m_ and the scripted dialoge_.
class PersonalTest : public StammFixture {};

// ---- Neu ----

TEST_F(PersonalTest, NeuSpeichertSofortMitNaechsterNummerUndVorgaben)
{
    // PersonalNeu saves the row at once and returns its number. It also writes the defaults "000"
    // for both SV keys and 0 for Pflegeversicherung.
    dao::Recordset rs = personal();
    EXPECT_EQ(PersonalNeu(m_, rs), 1);
    EXPECT_EQ(rs["Nr"].alsLong(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT [SV-Schlüssel] FROM Personal WHERE Nr = 1")).toString(), QStringLiteral("000"));
    EXPECT_EQ(wert(QStringLiteral("SELECT [SV-Interner Schlüssel] FROM Personal WHERE Nr = 1")).toString(), QStringLiteral("000"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Pflegeversicherung FROM Personal WHERE Nr = 1")).toInt(), 0);

    // Numbers 8 to 11 are left free on purpose. The next number is one above the highest (12 + 1 =
    // 13), not the first gap.
    for (int nr : {2, 3, 4, 5, 6, 7, 12})
        mitarbeiter(nr);
    dao::Recordset rs2 = personal();
    EXPECT_EQ(PersonalNeu(m_, rs2), 13);
    EXPECT_EQ(rs2["Nr"].alsLong(), 13);
    // A successful Neu shows no dialog at all.
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(PersonalTest, NeuMeldetDenFehlerUndSpeichertNichts)
{
    mitarbeiter(1);
    // A read-only recordset cannot take the new row.
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal"), dao::dbOpenSnapshot, dao::dbReadOnly);
    // Queue the OK for the single error message expected below.
    dialoge_.antworte(dialoge::vbOK);
    // A failed insert returns 0 instead of a number and leaves the table with its one existing
    // row.
    EXPECT_EQ(PersonalNeu(m_, rs), 0);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Erzeugen des neuen Datensatzes!\r\rNr: ")));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Personal")), 1);
}

// ---- Speichern ----

TEST_F(PersonalTest, SpeichernSchreibtJahreswerteZuerstUndDieDatumsregeln)
{
    // Both dates are set first so the test can show which one survives the date rules below.
    mitarbeiter(5, {{"Eintrittsdatum", QDate(2020, 1, 1)}, {"Austrittsdatum", QDate(2023, 6, 30)}});
    dao::Recordset rs = personal();
    rs.MoveFirst();
    rs.Edit();
    // The year values are written to Jahreswerte within the same save as the employee row.
    Jahreswerte jw;
    jw.urlaubsanspruch = 30;
    jw.unterbrechungen = 2;
    // The third argument becomes [Freistellung vom]. An unreadable date keeps the stored value,
    // while a blank mask clears it.
    const auto daten = PersonalDatumsfelder(QStringLiteral("31.02.2024"),   // no date: the entry date stays
                                            QStringLiteral("  .  .    "),   // empty: the exit date is blanked
                                            QDate(2024, 4, 1));
    // Fields are passed as a name-to-value map. Fields not named in it keep their values.
    EXPECT_TRUE(PersonalSpeichern(m_, rs, {{QStringLiteral("Suchname"), QStringLiteral("Neu")}}, daten, &jw));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_EQ(wert(QStringLiteral("SELECT Suchname FROM Personal WHERE Nr = 5")).toString(), QStringLiteral("Neu"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Eintrittsdatum FROM Personal WHERE Nr = 5")).toDate(), QDate(2020, 1, 1));
    EXPECT_TRUE(wert(QStringLiteral("SELECT Austrittsdatum FROM Personal WHERE Nr = 5")).isNull());
    EXPECT_EQ(wert(QStringLiteral("SELECT [Freistellung vom] FROM Personal WHERE Nr = 5")).toDate(), QDate(2024, 4, 1));
    EXPECT_EQ(wert(QStringLiteral("SELECT Urlaubsanspruch FROM Jahreswerte WHERE PersonalNr = 5 AND Jahr = 2024")).toDouble(), 30.0);
}

TEST_F(PersonalTest, SpeichernWarntBeiDerIBANUndSpeichertTrotzdem)
{
    struct Fall {
        const char* iban;
        QString grund;   // empty: no warning
    };
    // Each IBAN problem gives one warning with its own reason. "DE89" has 4 characters, under the
    // minimum of 15. "XX…" starts with an unknown country. The 21-character DE number misses the
    // country length that the 22-character one meets. An empty IBAN is not checked.
    const Fall faelle[] = {
        {"DE89", QStringLiteral("Die IBAN ist zu kurz. Es sind mindestens 15 Zeichen notwendig.")},
        {"XX123456789012345", QStringLiteral("Die IBAN fängt mit 2 unbekannten Zeichen an.")},
        {"DE8937040044053201300", QStringLiteral("Die IBAN hat nicht die für das jeweilige Land definierte Länge.")},
        {"DE89370400440532013000", QString()},
        {"", QString()},
    };
    mitarbeiter(1);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.iban);
        // Clears the dialog record so each case counts only its own messages.
        dialoge_.leeren();
        // An answer is queued only when a warning is expected.
        if (!f.grund.isEmpty())
            dialoge_.antworte(dialoge::vbOK);
        dao::Recordset rs = personal();
        rs.MoveFirst();
        // No date fields and no year values (nullptr), so only the IBAN changes.
        EXPECT_TRUE(PersonalSpeichern(m_, rs, {{QStringLiteral("BankIBAN"), QString::fromLatin1(f.iban)}}, {}, nullptr));
        if (f.grund.isEmpty()) {
            EXPECT_TRUE(dialoge_.gezeigt().empty());
        } else {
            ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
            EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Es wurden Fehler beim Prüfen der IBAN festgestellt!\r") + f.grund +
                                                      QStringLiteral("\r\rDie Daten werden gespeichert, sollten aber korrigiert werden."));
        }
        // A warning never stops the save: the IBAN is stored whether or not it passed.
        EXPECT_EQ(wert(QStringLiteral("SELECT BankIBAN FROM Personal WHERE Nr = 1")).toString(), QString::fromLatin1(f.iban));
    }
}

TEST_F(PersonalTest, FehlgeschlagenesSpeichernBleibtOffen)
{
    mitarbeiter(1, {{"Suchname", QStringLiteral("Alt")}});
    dao::Recordset rs = personal();
    rs.MoveFirst();
    // OK for the error message of the first, failing save.
    dialoge_.antworte(dialoge::vbOK);
    // Longer than the field's 50 characters.
    EXPECT_FALSE(PersonalSpeichern(m_, rs, {{QStringLiteral("Suchname"), QString(51, QLatin1Char('x'))}}, {}, nullptr));
    // The failure is reported once, as information, under the title Personaldaten.
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Speichern der Daten!\rNr: ")));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbInformation);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Personaldaten"));
    // After the failure the recordset stays in edit mode and the stored name is unchanged. This
    // lets the caller correct the input and retry on the same edit.
    EXPECT_NE(rs.EditMode(), dao::dbEditNone);
    EXPECT_EQ(wert(QStringLiteral("SELECT Suchname FROM Personal WHERE Nr = 1")).toString(), QStringLiteral("Alt"));
    // Corrected, the same edit saves.
    EXPECT_TRUE(PersonalSpeichern(m_, rs, {{QStringLiteral("Suchname"), QStringLiteral("Neu")}}, {}, nullptr));
    EXPECT_EQ(wert(QStringLiteral("SELECT Suchname FROM Personal WHERE Nr = 1")).toString(), QStringLiteral("Neu"));
}

// ---- Löschen ----

class PersonalLoeschenTest : public PersonalTest {
protected:
    // Creates employee nr with one row in each of the six tables that refer to him. Wage type 100
    // is inserted only by the first call, since the Festbezug row needs it.
    void mitUnterdaten(int nr, bool aktiv)
    {
        if (anzahl(QStringLiteral("SELECT Count(*) FROM Lohnart WHERE Nr = 100")) == 0)
            lohnart(100, "L", true);
        mitarbeiter(nr, {{"Aktiv", aktiv}});
        einfuegen("Fehlzeiten", {{"PersonalNr", nr}, {"Von", QDate(2024, 3, 1)}});
        einfuegen("DurchschnittsSollwerte", {{"PersonalNr", nr}, {"Jahr", 2024}, {"Monat", 1}});
        einfuegen("Stunden", {{"PersonalNr", nr}, {"Datum", QDate(2024, 3, 4)}});
        einfuegen("Unfallversicherung", {{"PersonalNr", nr}, {"Jahr", 2024}});
        einfuegen("Festbezug", {{"PersonalNr", nr}, {"Lohnart", 100}});
        einfuegen("Jahreswerte", {{"PersonalNr", nr}, {"Jahr", 2024}});
    }
    // Counts the employee's rows in the six dependent tables plus his Personal row. This gives 7
    // after mitUnterdaten and 0 once everything is gone.
    long zeilen(int nr)
    {
        long n = 0;
        for (const char* t : {"Fehlzeiten", "DurchschnittsSollwerte", "Stunden", "Unfallversicherung", "Festbezug", "Jahreswerte"})
            n += anzahl(QStringLiteral("SELECT Count(*) FROM [%1] WHERE PersonalNr = ?").arg(QString::fromUtf8(t)), {nr});
        return n + anzahl(QStringLiteral("SELECT Count(*) FROM Personal WHERE Nr = ?"), {nr});
    }
};

// Neither employee has pay-run or wage-account rows, so one Yes/No question is enough.
TEST_F(PersonalLoeschenTest, OhneHistorieGehtAllesInEinemSchritt)
{
    mitUnterdaten(4, false);
    mitUnterdaten(5, false);
    dialoge_.antworte(dialoge::vbJa);
    // Only employee 4 loses all seven rows. Employee 5, with the same kind of data, keeps his.
    EXPECT_EQ(PersonalLoeschen(m_, 4), PersonalLoeschErgebnis::Geloescht);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Möchten Sie den Datensatz löschen?"));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, Titel + QStringLiteral(" - Personaldaten"));
    EXPECT_EQ(zeilen(4), 0);
    EXPECT_EQ(zeilen(5), 7);
}

TEST_F(PersonalLoeschenTest, AbweisungenBehaltenAlles)
{
    // Message when the employee is still active.
    const QString aktiv = QStringLiteral("Ein aktiver Mitarbeiter kann nicht gelöscht werden!\rVor dem Löschen muß daher der "
                                         "Aktiv-Status ausgeschaltet werden.");
    // Message when he has Lohnjournal or Lohnkonto rows. These two tables are not counted by
    // zeilen.
    const QString historie = QStringLiteral("Für den Mitarbeiter sind Abrechnungen oder Lohnkontodaten vorhanden!\rEin Mitarbeiter mit "
                                            "Abrechnungsdaten kann nicht gelöscht werden.");
    struct Fall {
        const char* name;
        bool aktiv;
        const char* historie;   // table with a row of him, or nullptr
        dialoge::Antwort antwort;   // to the question, when asked
        PersonalLoeschErgebnis ergebnis;
        QString meldung;
    };
    const Fall faelle[] = {
        {"aktiv", true, nullptr, dialoge::vbJa, PersonalLoeschErgebnis::Aktiv, aktiv},
        {"mit Abrechnung", false, "Lohnjournal", dialoge::vbJa, PersonalLoeschErgebnis::MitHistorie, historie},
        {"mit Lohnkonto", false, "Lohnkonto", dialoge::vbJa, PersonalLoeschErgebnis::MitHistorie, historie},
        {"Nein", false, nullptr, dialoge::vbNein, PersonalLoeschErgebnis::Behalten, QStringLiteral("Möchten Sie den Datensatz löschen?")},
    };
    // Each case gets its own employee, 11 to 14, so earlier cases cannot affect later ones.
    int nr = 10;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ++nr;
        mitUnterdaten(nr, f.aktiv);
        // Adds one history row for December 2023 in the table the case names.
        if (f.historie && QByteArray(f.historie) == "Lohnjournal")
            einfuegen("Lohnjournal", {{"PersonalNr", nr}, {"Abrechnungsjahr", 2023}, {"Abrechnungsmonat", 12}});
        else if (f.historie)
            einfuegen("Lohnkonto", {{"PersonalNr", nr}, {"Jahr", 2023}, {"Monat", 12}});
        dialoge_.leeren();
        // A refusal is a plain message answered with OK. Only the Nein case reaches the question
        // and gets the case's answer.
        dialoge_.antworte(f.ergebnis == PersonalLoeschErgebnis::Behalten ? f.antwort : dialoge::vbOK);
        EXPECT_EQ(PersonalLoeschen(m_, nr), f.ergebnis);
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        // In every case exactly one dialog is shown: either the refusal or the question.
        EXPECT_EQ(dialoge_.gezeigt()[0].text, f.meldung);
        // Nothing is deleted in any of these cases, so all seven rows remain.
        EXPECT_EQ(zeilen(nr), 7);
    }
}

TEST_F(PersonalLoeschenTest, AbbruchNachNeuNimmtGespeicherteUnterzeilenMit)
{
    dao::Recordset rs = personal();
    // PersonalNeu has already saved the row, so cancelling must delete it again.
    const int nr = static_cast<int>(PersonalNeu(m_, rs));
    // The grids store their rows while the new record is still being edited.
    einfuegen("Fehlzeiten", {{"PersonalNr", nr}, {"Von", QDate(2024, 3, 1)}});
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", nr}, {"Jahr", 2024}, {"Monat", 1}});
    einfuegen("Stunden", {{"PersonalNr", nr}, {"Datum", QDate(2024, 3, 4)}});
    // PersonalNeuVerwerfen removes the new row together with the grid rows stored under its
    // number, without asking.
    EXPECT_TRUE(PersonalNeuVerwerfen(m_, nr));
    EXPECT_EQ(zeilen(nr), 0);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(PersonalLoeschenTest, FehlerImLoeschenRolltZurueck)
{
    mitUnterdaten(4, false);
    // The pay run's relation refuses the employee's delete after his own rows went: all of it is undone.
    einfuegen("Lohnjournal", {{"PersonalNr", 4}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 1}});
    dialoge_.antworte(dialoge::vbOK);
    // The failure returns false with one error message. The seven rows are back and no transaction
    // is left open.
    EXPECT_FALSE(PersonalNeuVerwerfen(m_, 4));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Löschen des Datensatzes!\r\rNr: ")));
    EXPECT_EQ(zeilen(4), 7);
    EXPECT_EQ(m_.Arbeitsbereich().TransaktionsTiefe(), 0);
}

// ---- Abrechnung ----

TEST_F(PersonalTest, PruefungenVorDerAbrechnungInIhrerReihenfolge)
{
    // Employee 1 has no pay run yet. Employee 2 already has one for January 2024.
    mitarbeiter(1);
    mitarbeiter(2);
    einfuegen("Lohnjournal", {{"PersonalNr", 2}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 1}});
    struct Fall {
        const char* name;
        int nr;
        bool aktiv;
        QVariant eintritt;
        QString status;
        QString meldung;   // empty: allowed
    };
    // Twelve N means no month of the period is closed or locked.
    const QString offen(12, QLatin1Char('N'));
    // The cases follow the order of the checks. Inactivity is reported before the missing entry
    // date, and only the first failing check speaks. The entry date may be a QDate or a
    // "dd.MM.yyyy" text; the blank mask counts as missing. An entry on 31 January still allows
    // January, but 1 February does not. 'S' or 'J' in the first month position blocks January.
    const Fall faelle[] = {
        {"inaktiv ohne Eintritt: nur die erste Meldung", 1, false, QVariant(), offen,
         QStringLiteral("Der Mitarbeiter ist nicht mehr Aktiv!\rEine neue Abrechnung kann daher nicht erzeugt werden.")},
        {"ohne Eintritt", 1, true, QStringLiteral("  .  .    "), offen, QStringLiteral("Das Eintrittsdatum ist noch nicht vorhanden!")},
        {"Eintritt am Monatsletzten", 1, true, QDate(2024, 1, 31), offen, QString()},
        {"Eintritt einen Tag spaeter", 1, true, QStringLiteral("01.02.2024"), offen,
         QStringLiteral("Das Eintrittsdatum liegt nach dem aktuellen Abrechnungsmonat Jan - 2024!")},
        {"Monat gesperrt", 1, true, QDate(2020, 1, 1), QStringLiteral("SNNNNNNNNNNN"),
         QStringLiteral("Im aktuellen Monat sind keine neuen Abrechnungen mehr erlaubt,\rda der Monat abgeschlossen oder gesperrt ist!")},
        {"Monat abgeschlossen", 1, true, QDate(2020, 1, 1), QStringLiteral("JNNNNNNNNNNN"),
         QStringLiteral("Im aktuellen Monat sind keine neuen Abrechnungen mehr erlaubt,\rda der Monat abgeschlossen oder gesperrt ist!")},
        {"schon abgerechnet", 2, true, QDate(2020, 1, 1), offen,
         QStringLiteral("Für den Mitarbeiter ist bereits eine Abrechnung für Jan - 2024 vorhanden!")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The period's month status is set for each case.
        periode(2024, 1, 7, f.status);
        // January is the month being checked.
        m_.AbrMonat = 1;
        dialoge_.leeren();
        if (!f.meldung.isEmpty())
            dialoge_.antworte(dialoge::vbOK);
        // True means a pay run may be created, which is exactly when no message was shown.
        EXPECT_EQ(AbrechnungPruefen(m_, f.nr, f.aktiv, f.eintritt), f.meldung.isEmpty());
        if (f.meldung.isEmpty()) {
            EXPECT_TRUE(dialoge_.gezeigt().empty());
        } else {
            ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
            EXPECT_EQ(dialoge_.gezeigt()[0].text, f.meldung);
        }
    }
}

TEST_F(PersonalTest, EntladenFrage)
{
    // Both answers are queued before either call.
    dialoge_.antworte(dialoge::vbNein);
    // Nein returns false and Ja returns true. Both calls ask the same question.
    EXPECT_FALSE(EntladenSpeichernFrage());
    dialoge_.antworte(dialoge::vbJa);
    EXPECT_TRUE(EntladenSpeichernFrage());
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Die Daten werden gerade bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?"));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Personaldaten"));
}

TEST(Meldewesen, AnmeldungVorAbmeldungVorJahresmeldung)
{
    // When the first flag is set, only the first kind is reported, even if the second flag is set
    // too. The second flag alone gives the second kind, and neither flag gives the third.
    EXPECT_EQ(MeldungsArtAus(true, true), (MeldungsArt{true, false, false}));
    EXPECT_EQ(MeldungsArtAus(false, true), (MeldungsArt{false, true, false}));
    EXPECT_EQ(MeldungsArtAus(false, false), (MeldungsArt{false, false, true}));
}

// ---- Record source ----

TEST(PersonalQuelle, SortierungNurNachFeldernDerTabelle)
{
    const QStringList felder{QStringLiteral("Nr"), QStringLiteral("Suchname"), QStringLiteral("Adresse 3")};
    // The order argument is appended after one more space, which gives two spaces before ASC. The
    // field is written in brackets with the table name.
    EXPECT_EQ(PersonalDatenquelle(felder, QStringLiteral("Nr"), QStringLiteral(" ASC"), false),
              QStringLiteral("SELECT * FROM Personal ORDER BY Personal.[Nr]  ASC"));
    // The sort field is matched to the list without regard to case and written with the list's
    // spelling. PersonalDatenquelle puts the active filter in brackets.
    EXPECT_EQ(PersonalDatenquelle(felder, QStringLiteral("adresse 3"), QStringLiteral(" DESC"), true),
              QStringLiteral("SELECT * FROM Personal WHERE (Aktiv = True) ORDER BY Personal.[Adresse 3]  DESC"));
    // PersonalRecordSource writes the active filter without brackets. It adds any extra filter
    // with AND, in parentheses.
    EXPECT_EQ(PersonalRecordSource(felder, QStringLiteral("Nr"), QStringLiteral(" ASC"), true, QString()),
              QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True ORDER BY Personal.[Nr]  ASC"));
    EXPECT_EQ(PersonalRecordSource(felder, QStringLiteral("Suchname"), QStringLiteral(" ASC"), true, QStringLiteral("[Suchname] LIKE 'M*'")),
              QStringLiteral("SELECT * FROM Personal WHERE Aktiv = True AND ([Suchname] LIKE 'M*') ORDER BY Personal.[Suchname]  ASC"));
    // An extra filter alone is still wrapped in parentheses.
    EXPECT_EQ(PersonalRecordSource(felder, QStringLiteral("Nr"), QStringLiteral(" ASC"), false, QStringLiteral("Nr > 5")),
              QStringLiteral("SELECT * FROM Personal WHERE (Nr > 5) ORDER BY Personal.[Nr]  ASC"));
    // Settings that name no field, or try to close the bracket, sort by Nr; an order that is neither
    // ASC nor DESC sorts ascending.
    for (const QString& boese : {QStringLiteral("Nr]; DELETE FROM Personal; --"), QStringLiteral("Gehalt"), QString()})
        EXPECT_EQ(PersonalDatenquelle(felder, boese, QStringLiteral("; DROP"), false),
                  QStringLiteral("SELECT * FROM Personal ORDER BY Personal.[Nr]  ASC"));
}

TEST_F(PersonalTest, DatenquelleLaeuftAufDerDatenbank)
{
    mitarbeiter(1, {{"Suchname", QStringLiteral("Zander")}, {"Aktiv", true}});
    mitarbeiter(2, {{"Suchname", QStringLiteral("Albers")}, {"Aktiv", false}});
    mitarbeiter(3, {{"Suchname", QStringLiteral("Meier")}, {"Aktiv", true}});
    // PersonalFelder reads the column names of the Personal table from the database.
    const QStringList felder = PersonalFelder(db());
    EXPECT_TRUE(felder.contains(QStringLiteral("Sozialversicherungs-Nr")));
    // Only active employees are returned, sorted by Suchname, so Albers is left out.
    dao::Recordset rs = personal(PersonalDatenquelle(felder, QStringLiteral("Suchname"), QStringLiteral(" ASC"), true));
    QStringList namen;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        namen << rs["Suchname"].alsText();
    EXPECT_EQ(namen, (QStringList{QStringLiteral("Meier"), QStringLiteral("Zander")}));
}

// ---- Field rules ----

TEST(PersonalFeldregeln, SozialversicherungsNummerNurAbisZGross)
{
    // SVNummerText upper-cases only a to z. Other letters such as ä keep their form.
    EXPECT_EQ(SVNummerText(QStringLiteral("12 150180 m 012")), QStringLiteral("12 150180 M 012"));
    EXPECT_EQ(SVNummerText(QStringLiteral("abäz")), QStringLiteral("ABäZ"));
    // SVNummerZeichen passes ß and digits through unchanged.
    EXPECT_EQ(SVNummerZeichen(u'ß'), QChar(u'ß'));
    EXPECT_EQ(SVNummerZeichen(u'7'), QChar(u'7'));
}

TEST(PersonalFeldregeln, ResturlaubUndPersonengruppe)
{
    // The rest is entitlement plus the second value minus days taken: 30 + 5 − 12 = 23. It is not
    // clamped, so 30 + 5 − 40 gives −5.
    EXPECT_EQ(Resturlaub(30, 5, 12), 23.0f);
    EXPECT_EQ(Resturlaub(30, 5, 40), -5.0f);
    EXPECT_EQ(Resturlaub(0.1f, 0.2f, 0), 0.2f + 0.1f);
    // Only text made of digits converts. A letter or an empty text gives no value.
    EXPECT_EQ(PersonengruppeAusText(QStringLiteral("109")), 109);
    EXPECT_EQ(PersonengruppeAusText(QStringLiteral("10a")), std::nullopt);
    EXPECT_EQ(PersonengruppeAusText(QString()), std::nullopt);
}

// A fixture with scripted dialogs only and no database, since DatumVerlassen needs no tables.
class PersonalDatumTest : public testhilfe::TestMitDialogen {};

TEST_F(PersonalDatumTest, DatumVerlassen)
{
    // 29.02.2024 is a valid leap day. A QDate is accepted as well as text.
    EXPECT_EQ(DatumVerlassen(QStringLiteral("29.02.2024"), QStringLiteral("Austrittsdatum"), true), DatumsRegel::Gueltig);
    EXPECT_EQ(DatumVerlassen(QDate(2024, 3, 1), QStringLiteral("Eintrittsdatum"), false), DatumsRegel::Gueltig);
    // When the third argument is true, an invalid or blank date silently empties the field.
    EXPECT_EQ(DatumVerlassen(QStringLiteral("31.02.2024"), QStringLiteral("Austrittsdatum"), true), DatumsRegel::Leeren);
    EXPECT_EQ(DatumVerlassen(QStringLiteral("  .  .    "), QStringLiteral("Geburtsdatum"), true), DatumsRegel::Leeren);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    dialoge_.antworte(dialoge::vbOK);
    // When it is false, an invalid date shows a message naming the field, and the old value is
    // restored.
    EXPECT_EQ(DatumVerlassen(QStringLiteral("31.02.2024"), QStringLiteral("Eintrittsdatum"), false), DatumsRegel::Zuruecksetzen);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Sie haben kein gültiges Datum eingegeben!\rEingabefeld: Eintrittsdatum\r\rDie Eingabe wird zurückgesetzt."));
}

} // namespace
