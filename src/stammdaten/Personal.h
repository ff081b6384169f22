#pragma once
// The commands of the employee window without the window: a new employee stored at once, the save
// with its checks, the delete rules, the checks before a pay run, the record source of the search
// list and the field rules that are more than a widget's range.
#include "plattform/dao/Typen.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace data {
class Mandant;
}

namespace stammdaten {

struct Jahreswerte;

// The window's caption, also the title of its save messages.
inline const QString PersonalTitel = QStringLiteral("Personaldaten");

// ---- Neu ----
// Appends an employee to `personal` (the window's recordset over table Personal) with the next free
// number, "000" in both SV keys, Pflegeversicherung 0 and the table's defaults, and stores it at once.
// Returns the new number and leaves the recordset on the new row; on failure shows "Fehler beim
// Erzeugen des neuen Datensatzes!" with number and description, stores nothing and returns 0.
long PersonalNeu(data::Mandant& m, dao::Recordset& personal);

// ---- Speichern ----
// A date input as the window holds it: the field, what it shows (a date, or a text that may be no
// date) and whether blank is allowed.
struct DatumsEingabe {
    QString feld;
    dao::Wert eingabe;
    bool leerErlaubt = true;
};
// The three date inputs the save looks at, in the window's order: "Eintrittsdatum" (no blank),
// "Austrittsdatum", "Freistellung vom".
std::vector<DatumsEingabe> PersonalDatumsfelder(const dao::Wert& eintritt, const dao::Wert& austritt,
                                                const dao::Wert& freistellung);

// Saves the employee row `personal` is editing (Edit or AddNew): first the yearly values when
// `jahreswerte` is given (their own failure is reported and the save goes on), then the bound values
// `werte`, the date inputs (a valid date is written, a non-date blanks a field that allows it and
// leaves "Eintrittsdatum" as stored), the IBAN warning (saving goes on), and the row.
// A failure of the row shows "Fehler beim Speichern der Daten!" (information icon, title
// "Personaldaten"), keeps the edit open and returns false.
bool PersonalSpeichern(data::Mandant& m, dao::Recordset& personal, const std::vector<std::pair<QString, dao::Wert>>& werte,
                       const std::vector<DatumsEingabe>& daten, const Jahreswerte* jahreswerte);

// ---- Löschen ----
enum class PersonalLoeschErgebnis {
    Aktiv,          // refused: the employee is active
    MitHistorie,    // refused: pay runs or payroll-account rows exist
    Behalten,       // the user answered "Nein"
    Geloescht,      // the employee and every row that belongs to him are gone
    Fehlgeschlagen, // a statement failed; everything rolled back and reported
};
// Deletes employee nr after the question "Möchten Sie den Datensatz löschen?". An active employee and
// one with pay runs or payroll-account rows are refused with a message before the question. The
// averages and absences go by hand, the other sub-tables through their relations, all in one
// transaction. The caller re-reads its list afterwards.
PersonalLoeschErgebnis PersonalLoeschen(data::Mandant& m, const dao::Wert& nr);

// Abbruch right after "Neu": removes the new employee with every row the sub-table grids stored for
// him meanwhile (they are stored one at a time, before the record), in one transaction. A failure
// shows "Fehler beim Löschen des Datensatzes!" with number and description and gives false.
bool PersonalNeuVerwerfen(data::Mandant& m, const dao::Wert& nr);

// Closing the window while editing: "Die Daten werden gerade bearbeitet!" and "Möchten Sie eventuelle
// Änderungen/Eingaben speichern?" with Yes and No; true for Yes (save).
bool EntladenSpeichernFrage(const QString& titel = PersonalTitel);

// ---- Abrechnung ----
// The checks before a pay run for the shown employee, in order: active, an entry date, the entry date
// not after the payroll month, the month neither closed nor locked, no pay run of the month yet. The
// first that fails shows its message and gives false.
bool AbrechnungPruefen(data::Mandant& m, const dao::Wert& nr, bool aktiv, const dao::Wert& eintrittsdatum);
// The payroll period as the status bar shows it: "Jan - 2024".
QString AbrechnungsPeriodeText(int jahr, int monat);

// ---- Meldewesen ----
struct MeldungsArt {
    bool anmeldung = false;
    bool abmeldung = false;
    bool jahresmeldung = false;
    bool operator==(const MeldungsArt&) const = default;
};
// The notification preset from the two check boxes: Anmeldung wins over Abmeldung; neither gives the
// annual notification.
MeldungsArt MeldungsArtAus(bool anmeldungDrucken, bool abmeldungDrucken);

// ---- The search list's record source ----
// The sort field when it names a field of `felder` (compared without regard to case, returned as the
// field is spelt), otherwise "Nr"; the sort order " DESC" or " ASC".
QString PersonalSortierfeld(const QStringList& felder, const QString& sortierfeld);
QString Sortierfolge(const QString& folge);
// "SELECT * FROM Personal [WHERE <condition>] ORDER BY Personal.[<field>] <order>": the condition
// joins the active filter "Aktiv = True" and a search condition by AND; `Datenquelle` is the form
// without search. The sort field and order pass PersonalSortierfeld and Sortierfolge.
QString PersonalDatenquelle(const QStringList& felder, const QString& sortierfeld, const QString& folge, bool nurAktive);
QString PersonalRecordSource(const QStringList& felder, const QString& sortierfeld, const QString& folge, bool nurAktive,
                             const QString& suchBedingung);
// The field names of table Personal.
QStringList PersonalFelder(dao::Database& db);

// ---- Field rules ----
// The social-insurance number: the letters a to z become capitals, everything else stays.
QChar SVNummerZeichen(QChar c);
QString SVNummerText(const QString& text);
// Resturlaub = Resturlaub Vorjahr + Urlaubsanspruch - Urlaub genommen, in single precision.
float Resturlaub(float urlaubsanspruch, float resturlaubVorjahr, float urlaubGenommen);
// The person-group code a typed text selects: the text read as a whole number, nothing otherwise.
std::optional<int> PersonengruppeAusText(const QString& text);

// Leaving a changed date input: a valid date stays; a non-date blanks an input that allows it; for
// "Eintrittsdatum" it shows "Sie haben kein gültiges Datum eingegeben!" and the input goes back to
// the stored date.
enum class DatumsRegel { Gueltig, Leeren, Zuruecksetzen };
DatumsRegel DatumVerlassen(const dao::Wert& eingabe, const QString& feld, bool leerErlaubt);
// Whether the input holds a valid date (a date, or a text "dd.mm.yyyy" of a real day).
bool IstGueltigesDatum(const dao::Wert& eingabe);

} // namespace stammdaten
