/*
 * Builds a client database entirely in code for the archiving tests, in a fresh data folder under
 * each test's own folder. SetUp creates the shared program template once per test run, opens
 * client 7 and fills every table with rows for 2016 and 2023, so tests can check what a yearly
 * copy keeps and what it drops. Rows go in through einfuegen, which binds values as parameters, so
 * texts with ";", quotes, "€", line breaks and "Ω" are stored as given. Tests reach the open
 * database through db(), which is only valid while m_ is open.
 */
#pragma once
// A client built by code for the archiving tests: two employees with pay runs in 2016 and 2023, wage
// lines, yearly values, a fund and a bank; texts that hold ";", '"', "€", a line break and a
// character outside Windows-1252.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "plattform/basis/Currency.h"
#include "plattform/dao/Dao.h"
#include "testhilfe/TestUmgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <utility>
#include <vector>

namespace mandantentest {

using Werte = std::vector<std::pair<const char*, QVariant>>;
// Turns an amount into a Currency inside a QVariant, so money columns receive currency values
// instead of plain doubles.
inline QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

// Runs a program and returns its exit code (-1 when it did not start or end within a minute).
inline int ausfuehren(const QString& programm, const QStringList& argumente, QString* ausgabe = nullptr)
{
    // Merging the channels puts stderr into the same text as stdout, so a failing sqlite3 call
    // shows its error message.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    // This is false both on a one-minute timeout and when the program never started, and either
    // case gives -1.
    if (!p.waitForFinished(60000))
        return -1;
    // The output is read only after the process has finished, so it is complete.
    if (ausgabe)
        *ausgabe = QString::fromUtf8(p.readAll());
    // A crash counts as -1, not as its exit code.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class MandantenFixture : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        // Static, so the template database is created once and shared by every test in the run;
        // only the first SetUp builds it.
        static QString vorlage;
        if (vorlage.isEmpty()) {
            vorlage = testhilfe::laufOrdner() + QStringLiteral("/programm");
            QDir().mkpath(vorlage);
            data::VorlageErzeugen(vorlage + QStringLiteral("/ZQLOHN.MDB"), false);
        }
        // Each test gets its own data folder inside its own ordner(), so client files never carry
        // over between tests.
        QDir().mkpath(daten());
        m_.ProgrammPfad = vorlage;
        m_.DatenPfad = daten();
        // Client 7 is the number behind the "DUDE007" file names that the archiving tests expect.
        m_.MandantNr = 7;
        // Opening a client that has no file yet shows a notice, so its answer is queued first.
        // leeren() afterwards leaves only the dialogs of the test itself to be checked.
        dialoge_.antworte(dialoge::vbOK);   // the notice about the new client
        bool ok = false;
        m_.MandantOeffnen(ok);
        ASSERT_TRUE(ok);
        dialoge_.leeren();
        fuellen();
        // The billing year is set after filling, and fuellen also stores 2023 as the client's
        // current year.
        m_.AbrJahr = 2023;
    }
    void TearDown() override
    {
        // Some tests close the client themselves, so it is closed here only if it is still open.
        if (m_.offen())
            m_.MandantSchliessen();
        TestMitDialogen::TearDown();
    }

    QString daten() const { return ordner() + QStringLiteral("/daten"); }
    // Where the index template and DTD lie (copied beside the test program by the build).
    static QString vorlagen() { return QCoreApplication::applicationDirPath(); }

    // This dereferences the pointer, so it must only be called while the client is open.
    dao::Database& db() { return *m_.MandantDB(); }

    // Column names are bracketed because many contain spaces or hyphens. Values are bound to "?"
    // in the same order as the columns, and dbFailOnError makes a bad insert fail instead of being
    // skipped.
    void einfuegen(const char* tabelle, const Werte& werte)
    {
        QStringList spalten, fragen;
        dao::Parameter p;
        for (const auto& [name, wert] : werte) {
            spalten << QStringLiteral("[%1]").arg(QString::fromUtf8(name));
            fragen << QStringLiteral("?");
            p << wert;
        }
        db().Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                         .arg(QString::fromUtf8(tabelle), spalten.join(QLatin1Char(',')), fragen.join(QLatin1Char(','))),
                     p, dao::dbFailOnError);
    }

    // Pay run of an employee; returns its LfdNr.
    long lauf(int personal, int jahr, int monat, Werte mehr = {})
    {
        // Every run gets these default columns, and the caller's extra columns are added after
        // them.
        Werte w = {{"PersonalNr", personal}, {"Abrechnungsjahr", jahr}, {"Abrechnungsmonat", monat},
                   {"Brutto LSt", geld(1234.56)}, {"Lohnsteuer", geld(100)}, {"EZ LSt", geld(20)},
                   {"Krankenversicherung", geld(10)}, {"Pflegeversicherung", geld(2)}, {"Rentenversicherung", geld(5)},
                   {"Arbeitslosenversicherung", geld(1)}, {"KrankenkassenNr", 3}, {"PV", 1}, {"Steuerklasse", 1}};
        w.insert(w.end(), mehr.begin(), mehr.end());
        einfuegen("Lohnjournal", w);
        // The new run's number is taken as the highest LfdNr in the journal once the insert is
        // done.
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT MAX(LfdNr) AS n FROM Lohnjournal"), {}, dao::dbOpenDynaset,
                                               dao::dbReadOnly);
        return rs["n"].alsLong();
    }

    void fuellen()
    {
        db().Execute(QStringLiteral("UPDATE Mandanten SET Suchname = 'Muster', [Adresse 1] = 'Muster GmbH', [Adresse 3] = '24103 Kiel', "
                                    "[Steuer-Nr] = '1234567890', [Aktuelles Abrechnungsjahr] = 2023"));
        einfuegen("Krankenkassen", {{"Nr", 3}, {"Suchname", QStringLiteral("AOK Nord")}, {"Betriebs-Nr", QStringLiteral("12345678")}});
        einfuegen("Banken", {{"Nr", 4}, {"Bezeichnung", QStringLiteral("Förde Sparkasse")}, {"BLZ", QStringLiteral("21050170")}});
        einfuegen("Personal", {{"Nr", 1}, {"Suchname", QStringLiteral("Erika")}, {"Adresse 1", QStringLiteral("Mustermann, Erika")},
                               {"Adresse 2", QStringLiteral("Weg 1; \"Hof\" €\r\nHinterhaus")}, {"Adresse 3", QStringLiteral("24103 Kiel")},
                               {"Geburtsdatum", QDate(1980, 4, 1)}, {"Identifikationsnummer", QStringLiteral("12345678903")},
                               {"BankNr", 4}, {"Geschlecht", false}, {"Berufsbezeichnung", QStringLiteral("Köchin Ω")}});
        einfuegen("Personal", {{"Nr", 2}, {"Suchname", QStringLiteral("Max")}, {"Adresse 1", QStringLiteral("Muster Max")},
                               {"Adresse 3", QStringLiteral("A-1010 Wien")}, {"Geschlecht", true}});
        einfuegen("Lohnart", {{"Nr", 10}, {"Bezeichnung", QStringLiteral("Gehalt; \"fest\"")}, {"Art", true}, {"Kennzeichen", 0},
                              {"Lohnsteuerpflicht", QStringLiteral("L")}});
        einfuegen("Lohnart", {{"Nr", 20}, {"Bezeichnung", QStringLiteral("Fahrgeld")}, {"Art", true}, {"Kennzeichen", 12},
                              {"Lohnsteuerpflicht", QStringLiteral("P")}});
        // Employee 1 gets runs in March and December 2023, each with two wage lines. That makes
        // the four Lohnzeilen the 2023 copy must keep.
        for (int monat : {3, 12}) {
            const long nr = lauf(1, 2023, monat, {{"Pauschale LSt", geld(100)}});
            einfuegen("Lohnzeilen", {{"JournalLfdNr", qlonglong(nr)}, {"Lohnart", 10}, {"Text", QStringLiteral("Gehalt; \"März\" €\nRest")},
                                     {"Lohnsteuerpflicht", QStringLiteral("L")}, {"Betrag", geld(1234.56)}, {"Kennzeichen", 0}});
            einfuegen("Lohnzeilen", {{"JournalLfdNr", qlonglong(nr)}, {"Lohnart", 20}, {"Text", QStringLiteral("Fahrgeld")},
                                     {"Lohnsteuerpflicht", QStringLiteral("P")}, {"Betrag", geld(50)}, {"Kennzeichen", 12}});
        }
        // Employee 2 gets a 2023 run without lines. Employee 1's 2016 run carries a marker text
        // that no 2023 copy may contain in its bytes.
        lauf(2, 2023, 5);
        const long alt = lauf(1, 2016, 6);
        einfuegen("Lohnzeilen", {{"JournalLfdNr", qlonglong(alt)}, {"Lohnart", 10}, {"Text", QStringLiteral("MARKER-2016-XYZ")},
                                 {"Lohnsteuerpflicht", QStringLiteral("L")}, {"Betrag", geld(999)}});
        // Yearly values and wage accounts exist for both years, so a yearly copy must drop the
        // 2016 row of each.
        einfuegen("Jahreswerte", {{"PersonalNr", 1}, {"Jahr", 2016}, {"Anzahl Unterbrechungen", 2},
                                  {"Kennbuchstabe S LStBescheinigung", true}});
        einfuegen("Jahreswerte", {{"PersonalNr", 1}, {"Jahr", 2023}, {"Anzahl Unterbrechungen", 1},
                                  {"Kennbuchstabe F LStBescheinigung", true}});
        einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2016}, {"Monat", 6}});
        einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2023}, {"Monat", 3}});
        // SVMeldeportal and Stunden hold only 2016 rows, so a 2023 copy leaves them empty.
        einfuegen("SVMeldeportal", {{"PersonalNr", 1}, {"Jahr", 2016}, {"Monat", 6}});
        einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2016, 6, 3)}, {"Bemerkung", QStringLiteral("MARKER-2016-STD")}});
        // A stored PIN whose text must not appear anywhere in an archive file.
        einfuegen("Einstellungen", {{"Einstellung", QStringLiteral("ElsterLStBeschPIN")}, {"Wert", QStringLiteral("GEHEIM-PIN-123")}});
    }

    // umgebung_ is declared before m_ because m_ is built with its address, and members are
    // constructed in declaration order.
    data::MandantUmgebung umgebung_;
    data::Mandant m_{&umgebung_};
};

} // namespace mandantentest
