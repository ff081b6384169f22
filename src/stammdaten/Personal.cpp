/*
 * Carries the employee window's commands: creating a record with its defaults, saving fields and
 * dates, deleting with its guards, the checks before a new pay run, the record source's SQL and
 * some field rules. Deletes go through mitZeilenLoeschen, which removes an employee's averages,
 * absences and record in one workspace transaction and shows any failure. Most database errors
 * become a message plus a false, zero or Behalten result instead of leaving the function.
 */
#include "stammdaten/Personal.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/IBAN.h"
#include "plattform/hilfen/Texte.h"
#include "stammdaten/Datensatz.h"
#include "stammdaten/StammBefehle.h"
#include "stammdaten/Unter.h"

namespace stammdaten {

namespace {

const QString CR = QStringLiteral("\r");

// Null, invalid, empty and unconvertible values all give 0, which callers treat as "no record".
long nummer(const dao::Wert& w)
{
    try {
        if (w.isNull() || !w.isValid() || basis::IstLeer(w))
            return 0;
        return basis::CLng(w);
    } catch (const basis::Fehler&) {
        return 0;
    }
}

long zaehlen(dao::Database& db, const QString& sql, const dao::Parameter& p)
{
    dao::Recordset rs = db.OpenRecordset(sql, p, dao::dbOpenSnapshot, dao::dbReadOnly);
    // Reads the first column of the first row; a result with no rows gives 0.
    return rs.RecordCount() > 0 ? rs[0].alsLong() : 0;
}

// The employee and his rows: the averages and absences by hand (no relation holds them), the other
// sub-tables through their relations, in one transaction.
bool mitZeilenLoeschen(data::Mandant& m, long nr)
{
    // The check for a missing database sits inside the try, so it is reported like any other
    // failure.
    dao::Database* db = m.MandantDB();
    const dao::Parameter p{static_cast<qlonglong>(nr)};
    dao::Workspace& ws = m.Arbeitsbereich();
    try {
        if (!db)
            throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Kein Mandant geöffnet"));
        ws.BeginTrans();
        try {
            // The averages and absences go first and the employee last; the commit makes all three
            // deletes take effect together.
            db->Execute(QStringLiteral("DELETE FROM DurchschnittsSollwerte WHERE PersonalNr = ?"), p, dao::dbFailOnError);
            db->Execute(QStringLiteral("DELETE FROM Fehlzeiten WHERE PersonalNr = ?"), p, dao::dbFailOnError);
            db->Execute(QStringLiteral("DELETE FROM Personal WHERE Nr = ?"), p, dao::dbFailOnError);
            ws.CommitTrans();
        } catch (...) {
            try {
                ws.Rollback();
            } catch (const basis::Fehler&) {
            }
            throw;
        }
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Löschen des Datensatzes!"), f, true), dialoge::vbNurOK,
                        m.umgebung().AnwendungsTitel());
        return false;
    }
    return true;
}

} // namespace

// ---- Neu ----

long PersonalNeu(data::Mandant& m, dao::Recordset& personal)
{
    // nr stays 0 when NaechsteNr fails.
    long nr = 0;
    try {
        nr = basis::CLng(m.NaechsteNr(data::Mandant::TabPersonal));
        // A new employee starts with both SV keys "000" and Pflegeversicherung 0.
        personal.AddNew();
        personal["Nr"] = static_cast<qlonglong>(nr);
        personal["SV-Schlüssel"] = QStringLiteral("000");
        personal["SV-Interner Schlüssel"] = QStringLiteral("000");
        personal["Pflegeversicherung"] = 0;
        personal.Update();
        // Moves the recordset onto the record just added.
        personal.SetBookmark(personal.LastModified());
        return nr;
    } catch (const basis::Fehler& f) {
        // An open AddNew is cancelled so the recordset does not stay in edit mode; returning 0
        // tells the caller nothing was created.
        try {
            if (personal.EditMode() != dao::dbEditNone)
                personal.CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Erzeugen des neuen Datensatzes!"), f, true), dialoge::vbNurOK,
                        m.umgebung().AnwendungsTitel());
        return 0;
    }
}

// ---- Speichern ----

std::vector<DatumsEingabe> PersonalDatumsfelder(const dao::Wert& eintritt, const dao::Wert& austritt, const dao::Wert& freistellung)
{
    // Only the entry date may not be left blank; the exit and leave dates may be cleared.
    return {{QStringLiteral("Eintrittsdatum"), eintritt, false},
            {QStringLiteral("Austrittsdatum"), austritt, true},
            {QStringLiteral("Freistellung vom"), freistellung, true}};
}

bool PersonalSpeichern(data::Mandant& m, dao::Recordset& personal, const std::vector<std::pair<QString, dao::Wert>>& werte,
                       const std::vector<DatumsEingabe>& daten, const Jahreswerte* jahreswerte)
{
    // The year values are saved first, outside this function's error handling. A Nr that cannot be
    // read becomes 0.
    if (jahreswerte) {
        long nr = 0;
        try {
            nr = personal["Nr"].alsLong();
        } catch (const basis::Fehler&) {
        }
        JahreswerteSpeichern(m, nr, m.AbrJahr, *jahreswerte);
    }
    try {
        // Edit is called only when no edit is open, so a save that failed earlier can be retried
        // on the same edit.
        if (personal.EditMode() == dao::dbEditNone)
            personal.Edit();
        for (const auto& [feld, wert] : werte)
            personal[feld] = wert;
        for (const DatumsEingabe& d : daten) {
            // A shown date is written whether typed or not, so a new record keeps its entry date.
            if (IstGueltigesDatum(d.eingabe)) {
                personal[d.feld] = basis::CDate(d.eingabe).date();
            } else if (d.leerErlaubt) {
                personal[d.feld] = dao::Wert();
            }
            // An entry date that is no date keeps what is stored.
        }
        // A table without BankIBAN skips the check.
        const dao::Wert iban = personal.Fields().enthaelt(QStringLiteral("BankIBAN")) ? personal["BankIBAN"].Value() : dao::Wert();
        // The check's result is not used, so the record is updated whatever the check finds.
        if (!iban.toString().trimmed().isEmpty())
            hilfen::IBANPruefenUndWarnen(iban, dialoge::vbNurOK, m.umgebung().AnwendungsTitel());
        personal.Update();
        personal.SetBookmark(personal.LastModified());
        return true;
    } catch (const basis::Fehler& f) {
        // The edit stays open with what was entered, so the user can correct it and save again.
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f, false), dialoge::vbInformation,
                        PersonalTitel);
        return false;
    }
}

// ---- Löschen ----

PersonalLoeschErgebnis PersonalLoeschen(data::Mandant& m, const dao::Wert& nrWert)
{
    dao::Database* db = m.MandantDB();
    const long nr = nummer(nrWert);
    const QString titel = m.umgebung().AnwendungsTitel();
    // With no database or no number, nothing is asked and the record is kept.
    if (!db || nr == 0)
        return PersonalLoeschErgebnis::Behalten;
    const dao::Parameter p{static_cast<qlonglong>(nr)};
    try {
        dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Aktiv FROM Personal WHERE Nr = ?"), p, dao::dbOpenSnapshot,
                                              dao::dbReadOnly);
        // A number with no matching row is left alone.
        if (rs.RecordCount() == 0)
            return PersonalLoeschErgebnis::Behalten;
        // An active employee is refused before any references are counted.
        if (rs["Aktiv"].alsBool()) {
            dialoge::MsgBox(QStringLiteral("Ein aktiver Mitarbeiter kann nicht gelöscht werden!") + CR +
                                QStringLiteral("Vor dem Löschen muß daher der Aktiv-Status ausgeschaltet werden."),
                            dialoge::vbNurOK, titel);
            return PersonalLoeschErgebnis::Aktiv;
        }
        // Pay runs and payroll accounts are the statutory record of what was paid: they are kept, and
        // with them the employee they belong to.
        const auto zahlen = VerweiseZaehlen(*db, {{QStringLiteral("Lohnjournal"), QStringLiteral("PersonalNr")},
                                                  {QStringLiteral("Lohnkonto"), QStringLiteral("PersonalNr")}},
                                            p.front());
        // Any row in Lohnjournal or Lohnkonto blocks the delete.
        if (VerweiseGesamt(zahlen) > 0) {
            dialoge::MsgBox(QStringLiteral("Für den Mitarbeiter sind Abrechnungen oder Lohnkontodaten vorhanden!") + CR +
                                QStringLiteral("Ein Mitarbeiter mit Abrechnungsdaten kann nicht gelöscht werden."),
                            dialoge::vbNurOK, titel);
            return PersonalLoeschErgebnis::MitHistorie;
        }
    } catch (const basis::Fehler&) {
        // The delete below is refused by the database all the same when history exists.
    }
    // Only Yes deletes. The caption is the application title, " - " and the window title.
    if (dialoge::MsgBox(QStringLiteral("Möchten Sie den Datensatz löschen?"), dialoge::vbJaNein | dialoge::vbFrage,
                        titel + QStringLiteral(" - ") + PersonalTitel) != dialoge::vbJa)
        return PersonalLoeschErgebnis::Behalten;
    // A failed transaction has already been shown by mitZeilenLoeschen; here it only becomes
    // Fehlgeschlagen.
    return mitZeilenLoeschen(m, nr) ? PersonalLoeschErgebnis::Geloescht : PersonalLoeschErgebnis::Fehlgeschlagen;
}

bool PersonalNeuVerwerfen(data::Mandant& m, const dao::Wert& nr)
{
    const long n = nummer(nr);
    // A discarded new record without a number needs no delete and counts as success.
    return n == 0 || mitZeilenLoeschen(m, n);
}

bool EntladenSpeichernFrage(const QString& titel)
{
    // Yes means the changes are saved.
    return dialoge::MsgBox(QStringLiteral("Die Daten werden gerade bearbeitet!") + CR + CR +
                               QStringLiteral("Möchten Sie eventuelle Änderungen/Eingaben speichern?"),
                           dialoge::vbJaNein | dialoge::vbFrage, titel) == dialoge::vbJa;
}

// ---- Abrechnung ----

QString AbrechnungsPeriodeText(int jahr, int monat)
{
    return hilfen::Monatsname(monat, false) + QStringLiteral(" - ") + QString::number(jahr);
}

bool AbrechnungPruefen(data::Mandant& m, const dao::Wert& nrWert, bool aktiv, const dao::Wert& eintrittsdatum)
{
    const QString titel = m.umgebung().AnwendungsTitel();
    const QString periode = AbrechnungsPeriodeText(m.AbrJahr, m.AbrMonat);
    if (!aktiv) {
        dialoge::MsgBox(QStringLiteral("Der Mitarbeiter ist nicht mehr Aktiv!") + CR +
                            QStringLiteral("Eine neue Abrechnung kann daher nicht erzeugt werden."),
                        dialoge::vbNurOK, titel);
        return false;
    }
    if (!IstGueltigesDatum(eintrittsdatum)) {
        dialoge::MsgBox(QStringLiteral("Das Eintrittsdatum ist noch nicht vorhanden!"), dialoge::vbNurOK, titel);
        return false;
    }
    const QDate eintritt = basis::CDate(eintrittsdatum).date();
    // The last day of the payroll month: February 2024 gives 29.02.2024, so an entry on 01.03.2024
    // is refused.
    const QDate monatsende = QDate(m.AbrJahr, m.AbrMonat, 1).addMonths(1).addDays(-1);
    if (eintritt > monatsende) {
        dialoge::MsgBox(QStringLiteral("Das Eintrittsdatum liegt nach dem aktuellen Abrechnungsmonat ") + periode + QStringLiteral("!"),
                        dialoge::vbNurOK, titel);
        return false;
    }
    // MonatsStatus holds one character per month, and J or S blocks new pay runs. A status too
    // short to reach the month gives an empty character, which passes.
    const QString status = m.MonatsStatus.mid(m.AbrMonat - 1, 1);
    if (status == QStringLiteral("J") || status == QStringLiteral("S")) {
        dialoge::MsgBox(QStringLiteral("Im aktuellen Monat sind keine neuen Abrechnungen mehr erlaubt,") + CR +
                            QStringLiteral("da der Monat abgeschlossen oder gesperrt ist!"),
                        dialoge::vbNurOK, titel);
        return false;
    }
    try {
        dao::Database* db = m.MandantDB();
        // Counts this employee's journal rows for the current year and month. Without a database
        // the check is skipped.
        if (db && zaehlen(*db,
                          QStringLiteral("SELECT Count(*) FROM Lohnjournal WHERE PersonalNr = ? AND Abrechnungsjahr = ? AND "
                                         "Abrechnungsmonat = ?"),
                          {static_cast<qlonglong>(nummer(nrWert)), m.AbrJahr, m.AbrMonat}) > 0) {
            dialoge::MsgBox(QStringLiteral("Für den Mitarbeiter ist bereits eine Abrechnung für ") + periode +
                                QStringLiteral(" vorhanden!"),
                            dialoge::vbNurOK, titel);
            return false;
        }
    } catch (const basis::Fehler&) {
        // An unreadable journal does not stop the command; the pay-run window starts no second run.
    }
    return true;
}

MeldungsArt MeldungsArtAus(bool anmeldungDrucken, bool abmeldungDrucken)
{
    // Exactly one flag is set, in this priority: registration print, then deregistration print,
    // else the third. Both true gives {true, false, false}.
    return {anmeldungDrucken, !anmeldungDrucken && abmeldungDrucken, !anmeldungDrucken && !abmeldungDrucken};
}

// ---- Record source ----

QString PersonalSortierfeld(const QStringList& felder, const QString& sortierfeld)
{
    // Returns the field list's own spelling of the match. A name containing ']' is never used, and
    // no match sorts by Nr.
    for (const QString& f : felder)
        if (f.compare(sortierfeld, Qt::CaseInsensitive) == 0 && !f.contains(QLatin1Char(']')))
            return f;
    return QStringLiteral("Nr");
}

QString Sortierfolge(const QString& folge)
{
    return folge.trimmed().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC")
                                                                                     : QStringLiteral(" ASC");
}

QString PersonalDatenquelle(const QStringList& felder, const QString& sortierfeld, const QString& folge, bool nurAktive)
{
    const QString ordnung = QStringLiteral(" ORDER BY Personal.[") + PersonalSortierfeld(felder, sortierfeld) + QStringLiteral("] ") +
                            Sortierfolge(folge);
    // Without the active filter every employee is selected; the sort is the same either way.
    return nurAktive ? QStringLiteral("SELECT * FROM Personal WHERE (Aktiv = True)") + ordnung
                     : QStringLiteral("SELECT * FROM Personal") + ordnung;
}

QString PersonalRecordSource(const QStringList& felder, const QString& sortierfeld, const QString& folge, bool nurAktive,
                             const QString& suchBedingung)
{
    // The search condition goes in parentheses so an OR inside it cannot escape the Aktiv filter.
    // Example: active only with "Name LIKE ?" gives "WHERE Aktiv = True AND (Name LIKE ?)".
    QString bedingung = nurAktive ? QStringLiteral("Aktiv = True") : QString();
    if (!suchBedingung.trimmed().isEmpty())
        bedingung = bedingung.isEmpty() ? QStringLiteral("(") + suchBedingung + QStringLiteral(")")
                                        : bedingung + QStringLiteral(" AND (") + suchBedingung + QStringLiteral(")");
    QString sql = QStringLiteral("SELECT * FROM Personal ");
    if (!bedingung.isEmpty())
        sql += QStringLiteral("WHERE ") + bedingung;
    return sql + QStringLiteral(" ORDER BY Personal.[") + PersonalSortierfeld(felder, sortierfeld) + QStringLiteral("] ") +
           Sortierfolge(folge);
}

QStringList PersonalFelder(dao::Database& db)
{
    QStringList felder;
    // Only the field list is used; the rows are not read.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Nr = -1"), dao::dbOpenSnapshot, dao::dbReadOnly);
    const dao::Fields f = rs.Fields();
    for (int i = 0; i < f.Count(); ++i)
        felder << f[i].Name();
    return felder;
}

// ---- Field rules ----

QChar SVNummerZeichen(QChar c)
{
    // Only ASCII a to z are raised by 32 to A to Z; umlauts and all other characters stay as they
    // are.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
}

QString SVNummerText(const QString& text)
{
    QString s = text;
    for (QChar& c : s)
        c = SVNummerZeichen(c);
    return s;
}

float Resturlaub(float urlaubsanspruch, float resturlaubVorjahr, float urlaubGenommen)
{
    // Previous-year remainder plus entitlement minus days taken; for example, 5 + 30 - 12 = 23.
    // The result can be negative.
    return (resturlaubVorjahr + urlaubsanspruch) - urlaubGenommen;
}

std::optional<int> PersonengruppeAusText(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are allowed. Any text toInt rejects, including an empty one, gives no
    // value.
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool IstGueltigesDatum(const dao::Wert& eingabe)
{
    // A date-typed value passes when either its date or its date-time is valid.
    if (basis::IstDatum(eingabe))
        return eingabe.toDate().isValid() || eingabe.toDateTime().isValid();
    // Other types that are not text, such as numbers, never count as dates.
    if (eingabe.typeId() != QMetaType::QString)
        return false;
    const QString t = eingabe.toString().trimmed();
    // Day, month and a four-digit year, as the date input takes them.
    const QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    return d.isValid();
}

DatumsRegel DatumVerlassen(const dao::Wert& eingabe, const QString& feld, bool leerErlaubt)
{
    if (IstGueltigesDatum(eingabe))
        return DatumsRegel::Gueltig;
    // A field that may be blank is cleared without a message.
    if (leerErlaubt)
        return DatumsRegel::Leeren;
    // Only a required field gets this message, shown without a title, and its entry is reset.
    dialoge::MsgBox(QStringLiteral("Sie haben kein gültiges Datum eingegeben!") + CR + QStringLiteral("Eingabefeld: ") + feld + CR + CR +
                        QStringLiteral("Die Eingabe wird zurückgesetzt."),
                    dialoge::vbNurOK);
    return DatumsRegel::Zuruecksetzen;
}

} // namespace stammdaten
