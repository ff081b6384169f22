// abrechnung_abbruch anlegen ORDNER ANZAHL | arbeiten ORDNER START | pruefen ORDNER
//
// The tool of the crash test (scripts/abbruchtest.sh): a process that is killed at any moment while
// it changes and saves pay runs must leave a client in which every run equals its posting.
//   anlegen   builds client 1 in ORDNER/daten with ANZAHL employees and their May 2024 runs, posted.
//   arbeiten  changes runs for ever, as a clerk does in the pay-run window: "Ändern" + a wage line +
//             "Speichern", or "Löschen" + "Neu" + a wage line + "Speichern" (START seeds the choice).
//   pruefen   opens the client as the window does and checks that every run of the month is posted
//             with its own amounts, that no run is an empty row of "Neu", that the account row of an
//             employee without a run holds nothing, and that every employee without a run is listed
//             as one. Prints what differs and exits with 1 then.
#include "abrechnung/AbrechnungsAblauf.h"
#include "abrechnung/VerbuchenZuordnung.h"
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "KonsolenDialoge.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// One stdout stream for all output; main hands the same stream to KonsolenDialoge, so tool lines
// and dialog messages appear in the order they happen.
QTextStream& aus()
{
    static QTextStream s(stdout);
    return s;
}

// Every command works on May 2024 only; oeffnen fixes the client's today on the 15th of that
// month, so results never depend on the clock.
constexpr int Jahr = 2024;
constexpr int Monat = 5;

// Opens client 1 from ORDNER/daten with the program folder ORDNER/programm; returns false when it
// does not open. Only on success does it set the billing period to the fixed month and all twelve
// month-status characters to 'N'.
bool oeffnen(data::Mandant& m, const QString& ordner)
{
    m.ProgrammPfad = ordner + QStringLiteral("/programm");
    m.DatenPfad = ordner + QStringLiteral("/daten");
    m.MandantNr = 1;
    m.heute = [] { return QDate(Jahr, Monat, 15); };
    bool ok = false;
    m.MandantOeffnen(ok);
    if (!ok || !m.offen())
        return false;
    m.AbrJahr = Jahr;
    m.AbrMonat = Monat;
    m.MonatsStatus = QString(12, QLatin1Char('N'));
    return true;
}

// Inserts one row with one ? placeholder per column; the parameters must follow the column order.
// Names are bracketed because several contain spaces, hyphens or umlauts, such as "Umlage 1" or
// "Krankenkassen-Nr".
void einfuegen(dao::Database& db, const QString& tabelle, const QStringList& spalten, const dao::Parameter& p)
{
    QStringList fragen;
    QStringList namen;
    for (const QString& s : spalten) {
        namen << QLatin1Char('[') + s + QLatin1Char(']');
        fragen << QStringLiteral("?");
    }
    // For the columns {Nr, Suchname} of Krankenkassen this becomes INSERT INTO [Krankenkassen]
    // ([Nr],[Suchname]) VALUES (?,?).
    db.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tabelle, namen.join(QLatin1Char(',')), fragen.join(QLatin1Char(','))), p,
               dao::dbFailOnError);
}

// Builds the template database, opens the client and, inside one transaction, writes the master
// data, then creates a run for every employee the month lists without one. Exit code 1 when the
// client does not open, a run number is 0 or the number of runs differs from ANZAHL.
int anlegen(const QString& ordner, int anzahl)
{
    QDir().mkpath(ordner + QStringLiteral("/programm"));
    QDir().mkpath(ordner + QStringLiteral("/daten"));
    data::VorlageErzeugen(ordner + QStringLiteral("/programm/ZQLOHN.MDB"), false);
    data::Mandant m;
    if (!oeffnen(m, ordner))
        return 1;
    dao::Database& db = *m.MandantDB();
    dao::Workspace& ws = m.Arbeitsbereich();
    ws.BeginTrans();
    // Insurer 3 is the one both its rates row and every employee's Krankenkassen-Nr refer to.
    einfuegen(db, QStringLiteral("Krankenkassen"), {QStringLiteral("Nr"), QStringLiteral("Suchname")}, {3, QStringLiteral("Kasse")});
    einfuegen(db, QStringLiteral("KKBeitragssätze"),
              {QStringLiteral("Nr"), QStringLiteral("Von"), QStringLiteral("Normal"), QStringLiteral("KVZusatzProzentAN"), QStringLiteral("Umlage 1"),
               QStringLiteral("Umlage 2")},
              {3, QDate(2024, 1, 1), 14.6f, 1.7, 1.6f, 0.44f});
    const QStringList lohnartSpalten = {QStringLiteral("Nr"),  QStringLiteral("Bezeichnung"), QStringLiteral("Einheit"),
                                        QStringLiteral("Art"), QStringLiteral("Lohnzahlungszeitraum"), QStringLiteral("Kennzeichen"),
                                        QStringLiteral("Lohnsteuerpflicht"), QStringLiteral("Sozialversicherungspflicht"),
                                        QStringLiteral("Formel")};
    // Wage type 1 takes the employee's Monatslohn and backs the fixed salary line; wage type 2,
    // with the constant formula "15", is the one arbeiten appends on every step.
    einfuegen(db, QStringLiteral("Lohnart"), lohnartSpalten,
              {1, QStringLiteral("Gehalt"), QStringLiteral("Monat"), true, 2, 0, QStringLiteral("L"), true, QStringLiteral("{Monatslohn}")});
    einfuegen(db, QStringLiteral("Lohnart"), lohnartSpalten,
              {2, QStringLiteral("Stunden"), QStringLiteral("Std"), true, 2, 0, QStringLiteral("L"), true, QStringLiteral("15")});
    for (int nr = 1; nr <= anzahl; ++nr) {
        // Values vary by number: employee 3 gets Currency::ausGanzzahl(1551), tax class 1 + 3 % 4
        // = 4 and birth date 15 March 1973; the tax classes cycle 2, 3, 4, 1 over employees 1 to
        // 4.
        einfuegen(db, QStringLiteral("Personal"),
                  {QStringLiteral("Nr"), QStringLiteral("Suchname"), QStringLiteral("Aktiv"), QStringLiteral("Eintrittsdatum"),
                   QStringLiteral("Monatslohn"), QStringLiteral("Steuerklasse"), QStringLiteral("Krankenkassen-Nr"),
                   QStringLiteral("SV-Interner Schlüssel"), QStringLiteral("Geburtsdatum")},
                  {nr, QStringLiteral("Person %1").arg(nr), true, QDate(2020, 1, 1),
                   QVariant::fromValue(basis::Currency::ausGanzzahl(1500 + 17 * nr)), 1 + nr % 4, 3, QStringLiteral("111"),
                   QDate(1970 + nr % 30, 3, 15)});
        // A fixed salary line of wage type 1 with quantity 1 and a period of twelve 'J'
        // characters, so each employee has a line before any run is created.
        einfuegen(db, QStringLiteral("Festbezug"),
                  {QStringLiteral("PersonalNr"), QStringLiteral("Lohnart"), QStringLiteral("Menge"), QStringLiteral("Zeitraum")},
                  {nr, 1, 1.0, QString(12, QLatin1Char('J'))});
    }
    // The master data is committed before the pay-run flow opens the month, so its runs are
    // created from rows already in the database.
    ws.CommitTrans();
    abrechnung::AbrechnungsAblauf ablauf(m);
    ablauf.MonatWaehlen(Monat);
    const QList<std::int32_t> lfd = ablauf.AbrechnungenErzeugen(ablauf.OhneAbrechnung());
    aus() << lfd.size() << " Abrechnungen angelegt" << Qt::endl;
    m.MandantSchliessen();
    // Any run number 0 or a count other than ANZAHL makes the build fail.
    return lfd.contains(0) || lfd.size() != anzahl ? 1 : 0;
}

// Runs until the process is killed; a failing step ends it with std::exit(1), so main's call never
// falls through to the following command checks.
[[noreturn]] void arbeiten(const QString& ordner, quint32 start)
{
    data::Mandant m;
    if (!oeffnen(m, ordner))
        std::exit(1);
    // Seeded by START, so the same START repeats the same sequence of choices up to the moment of
    // the kill.
    QRandomGenerator zufall(start);
    abrechnung::AbrechnungsAblauf ablauf(m);
    ablauf.MonatWaehlen(Monat);
    dao::Database& db = *m.MandantDB();
    for (long schritt = 1;; ++schritt) {
        // Re-read on every step, because the previous step's delete and "Neu" changed which run
        // numbers exist.
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT LfdNr, PersonalNr FROM Lohnjournal WHERE Abrechnungsjahr = ? AND "
                                                            "Abrechnungsmonat = ? ORDER BY LfdNr"),
                                             dao::Parameter{Jahr, Monat}, dao::dbOpenSnapshot, dao::dbReadOnly);
        QList<std::pair<std::int32_t, std::int32_t>> laeufe;
        for (; !rs.Eof(); rs.MoveNext())
            laeufe << std::make_pair(static_cast<std::int32_t>(rs.Fields(0).alsLong()), static_cast<std::int32_t>(rs.Fields(1).alsLong()));
        rs.Close();
        const QList<std::int32_t> ohne = ablauf.OhneAbrechnung();
        // An employee without a run always gets one first, which rebuilds a run an earlier killed
        // process left deleted; otherwise about one step in three deletes and recreates a random
        // run and the rest change one.
        const bool neu = !ohne.isEmpty() || (zufall.bounded(3) == 0 && !laeufe.isEmpty());
        if (neu) {
            std::int32_t nr = 0;
            if (!ohne.isEmpty()) {
                // With ohne = {4, 9}, bounded(2) yields index 0 or 1 and thus employee 4 or 9.
                nr = ohne[static_cast<qsizetype>(zufall.bounded(static_cast<quint32>(ohne.size())))];
            } else {
                const auto [lfd, pnr] = laeufe[static_cast<qsizetype>(zufall.bounded(static_cast<quint32>(laeufe.size())))];
                // The deleted run's employee gets the new run right after, so between these two
                // calls the employee has no run at all.
                if (!ablauf.Loeschen({lfd}))
                    std::exit(1);
                nr = pnr;
            }
            if (!ablauf.NeueAbrechnung(nr))
                std::exit(1);
        } else {
            const auto [lfd, pnr] = laeufe[static_cast<qsizetype>(zufall.bounded(static_cast<quint32>(laeufe.size())))];
            (void)pnr;
            if (!ablauf.Aendern(lfd))
                std::exit(1);
        }
        // Each step, new or changed, appends one line of wage type 2 with a quantity of 1 to 40
        // (bounded(40) gives 0 to 39) before saving.
        const int z = ablauf.ZeileAnfuegen();
        ablauf.ZeileLohnart(z, 2);
        ablauf.ZeileMenge(z, static_cast<double>(1 + zufall.bounded(40)));
        if (!ablauf.Speichern())
            std::exit(1);
        // The step number is printed only after a successful save, so the last printed number is
        // the last step completed before the kill.
        aus() << schritt << Qt::endl;
    }
}

// Returns 0 only when no check fails and no dialog message appeared; each finding is printed on
// its own line.
int pruefen(const QString& ordner, KonsolenDialoge& dialoge)
{
    data::Mandant m;
    if (!oeffnen(m, ordner))
        return 1;
    // Opening the month as the window does removes what "Neu" stored and nobody saved.
    abrechnung::AbrechnungsAblauf ablauf(m);
    ablauf.MonatWaehlen(Monat);
    dao::Database& db = *m.MandantDB();
    QStringList felder;
    // One pair of columns per journal-to-account mapping except "Pauschal Geringfügig"; the alias
    // index is the count before appending, so the first pair becomes "J.[...] AS [j_0], K.[...] AS
    // [k_0]".
    for (const auto& z : abrechnung::LohnkontoZuordnung()) {
        if (QStringView(z.konto) == u"Pauschal Geringfügig")
            continue;
        felder << QStringLiteral("J.[%1] AS [j_%2], K.[%3] AS [k_%2]").arg(QString::fromUtf16(z.journal)).arg(felder.size()).arg(QString::fromUtf16(z.konto));
    }
    // The LEFT JOIN keeps a run whose employee has no account row for the month; its account
    // fields then read as Null and differ from any journal value that is not Null.
    const QString sql = QStringLiteral("SELECT J.LfdNr, J.PersonalNr, J.Verbucht, (SELECT COUNT(*) FROM Lohnzeilen WHERE JournalLfdNr = "
                                       "J.LfdNr) AS Zeilen, %1 FROM Lohnjournal AS J LEFT JOIN Lohnkonto AS K ON K.PersonalNr = J.PersonalNr "
                                       "AND K.Jahr = J.Abrechnungsjahr AND K.Monat = J.Abrechnungsmonat WHERE J.Abrechnungsjahr = ? AND "
                                       "J.Abrechnungsmonat = ?")
                            .arg(felder.join(QStringLiteral(", ")));
    dao::Recordset rs = db.OpenRecordset(sql, dao::Parameter{Jahr, Monat}, dao::dbOpenSnapshot, dao::dbReadOnly);
    int laeufe = 0;
    int fehler = 0;
    QSet<std::int32_t> mitLauf;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++laeufe;
        const std::int32_t lfd = static_cast<std::int32_t>(rs.Fields(0).alsLong());
        const std::int32_t nr = static_cast<std::int32_t>(rs.Fields(1).alsLong());
        mitLauf.insert(nr);
        // An unposted run is reported and skips the remaining checks for that run.
        if (!rs.Fields(2).alsBool()) {
            aus() << "Abrechnung " << lfd << " (Mitarbeiter " << nr << ") ist nicht verbucht" << Qt::endl;
            ++fehler;
            continue;
        }
        // A run without wage lines is what an empty "Neu" row looks like; it is counted, but its
        // fields are still compared.
        if (rs.Fields(3).alsLong() == 0) {
            aus() << "Abrechnung " << lfd << " (Mitarbeiter " << nr << ") hat keine Lohnzeilen" << Qt::endl;
            ++fehler;
        }
        // Columns 0 to 3 are fixed, so pair i sits at 4 + 2i and 5 + 2i (i = 2 reads columns 8 and
        // 9). Values are compared as text with Null shown as "<Null>": Null on both sides matches,
        // Null against a value differs; only a run's first difference is reported.
        for (int i = 0; i < felder.size(); ++i) {
            const dao::Field j = rs.Fields(4 + 2 * i);
            const dao::Field k = rs.Fields(5 + 2 * i);
            const QString jt = j.istNull() ? QStringLiteral("<Null>") : j.alsText();
            const QString kt = k.istNull() ? QStringLiteral("<Null>") : k.alsText();
            if (jt != kt) {
                aus() << "Abrechnung " << lfd << " (Mitarbeiter " << nr << "): " << felder[i] << ": " << jt << " gebucht " << kt << Qt::endl;
                ++fehler;
                break;
            }
        }
    }
    rs.Close();
    // Employees without a run: listed as such, their account row reversed.
    const QList<std::int32_t> ohne = ablauf.OhneAbrechnung();
    // The runs counted above plus the employees listed without a run must equal the active
    // employees exactly: with 10 active employees and 9 runs, exactly 1 must be listed.
    const long mitarbeiter = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Personal WHERE Aktiv"), dao::Parameter{}, dao::dbOpenSnapshot,
                                              dao::dbReadOnly)
                                 .Fields(0)
                                 .alsLong();
    if (laeufe + ohne.size() != mitarbeiter) {
        aus() << laeufe << " Abrechnungen und " << ohne.size() << " Mitarbeiter ohne Abrechnung, aber " << mitarbeiter << " Mitarbeiter"
              << Qt::endl;
        ++fehler;
    }
    // An employee without a run may still have an account row, but not one with Gesamt-Brutto set.
    for (std::int32_t nr : ohne) {
        const long gebucht = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto WHERE PersonalNr = ? AND Jahr = ? AND Monat = ? "
                                                             "AND [Gesamt-Brutto] IS NOT NULL"),
                                              dao::Parameter{nr, Jahr, Monat}, dao::dbOpenSnapshot, dao::dbReadOnly)
                                 .Fields(0)
                                 .alsLong();
        if (gebucht != 0) {
            aus() << "Mitarbeiter " << nr << " ohne Abrechnung hat eine Buchung" << Qt::endl;
            ++fehler;
        }
    }
    // Each message the console dialog service wrote during the check counts as one error.
    fehler += dialoge.meldungen;
    aus() << laeufe << " Abrechnungen, " << ohne.size() << " ohne Abrechnung, " << fehler << " Fehler" << Qt::endl;
    m.MandantSchliessen();
    return fehler == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // Without at least a command and ORDNER the tool prints its usage and exits with 2.
    if (a.size() < 3) {
        aus() << "Aufruf: abrechnung_abbruch anlegen ORDNER ANZAHL | arbeiten ORDNER START | pruefen ORDNER" << Qt::endl;
        return 2;
    }
    const QString ordner = QDir(a[2]).absolutePath();
    // The settings of a run live inside ORDNER: a run killed in the middle leaves them there, and the
    // crash test removes ORDNER as a whole.
    QDir().mkpath(ordner);
    // The XXXXXX template gives each invocation its own settings folder under ORDNER.
    QTemporaryDir konfig(ordner + QStringLiteral("/konfig-XXXXXX"));
    registry::setzeOrdner(konfig.path());
    // Every message is printed with the prefix "Meldung: " and counted, and a yes/no question is
    // answered with Ja.
    KonsolenDialoge dialoge(aus(), dialoge::vbJa, QStringLiteral("Meldung: "));
    dialoge::setzeDienst(&dialoge);
    try {
        // anlegen and arbeiten need exactly four arguments and pruefen accepts any number; a wrong
        // count or an unknown command reaches the final return 2.
        if (a[1] == QLatin1String("anlegen") && a.size() == 4)
            return anlegen(ordner, a[3].toInt());
        if (a[1] == QLatin1String("arbeiten") && a.size() == 4)
            arbeiten(ordner, a[3].toUInt());
        if (a[1] == QLatin1String("pruefen"))
            return pruefen(ordner, dialoge);
    } catch (const basis::Fehler& f) {
        // A basis::Fehler raised by any command ends the tool with its number, description and
        // exit code 1.
        aus() << "Fehler " << f.nummer() << ": " << f.beschreibung() << Qt::endl;
        return 1;
    }
    return 2;
}
