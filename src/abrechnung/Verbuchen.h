#pragma once
// Posting of pay runs into the payroll accounts, and its reversal.
//
// A pay run is one Lohnjournal row; its payroll-account row is the Lohnkonto row of the same
// employee, year and month. Posting copies the run's totals field by field into that row
// (replacing, never adding to, what it held; one field, "Pauschal Geringfügig", is raised to the
// pro-rata minimum pension base when the employee tops up the pension contribution) and marks the
// run as posted. Reversal replaces the account row by a row that carries only its key, marks the
// run as not posted and deletes the run's row of the social-insurance reporting portal. With the
// client option UrlaubsVerbuchung both also recompute the leave taken and left in Jahreswerte.
//
// Every run of one call is treated in one transaction of the client's workspace: after any
// failure the call is rolled back as a whole (account rows, marks, year rows, portal rows) and the
// failure is shown once through the dialog service.
//
// A run of a year whose wage-tax rules the program does not hold (lohnsteuer::JahrAbrechenbar) is
// never posted: the call fails at it like at any failure, with the message "Im Programm sind die
// Lohnsteuertabellen nur ..." in place of the posting's failure message. Reversal is not refused.
//
// The statements are prepared once per call with bound values only, so that a month of thousands of
// runs posts in one pass.
#include "plattform/dao/Typen.h"

#include <QList>
#include <functional>

namespace data {
class Mandant;
}
namespace dao {
class Recordset;
}

namespace abrechnung {

// Posts (Storno false) or reverses (Storno true) pay runs of Journal, an open, updatable recordset
// whose rows are Lohnjournal rows (the pay-run window's month list, or a dynaset on Lohnjournal).
// The caller's cursor on Journal is not moved: the runs are reached through a clone.
//   NurAktuelle true:  only the caller's current row (Liste is not read);
//   otherwise, Liste with elements 1..n: the rows of those bookmarks, in that order (element 0
//   is never read, as the pay-run window builds its lists); Liste with at most element 0: every row
//   of Journal in its order (an empty Journal treats no run).
// Fehler becomes true when the call failed and was rolled back; it is never set to false, so the
// caller clears it first. Called inside a transaction, the call rolls back the failing run only (each
// run is posted at a level of its own); the runs before it stay posted until the caller rolls back.
// Afterwards the shared Lohnkonto recordset (and, with UrlaubsVerbuchung, the Jahreswerte one)
// stands on the last row written.
void Verbuchen(data::Mandant& m, dao::Recordset& Journal, bool NurAktuelle, const QList<dao::Bookmark>& Liste,
               bool Storno, bool& Fehler);

// The answers of the posting dialog ("Abrechnung verbuchen").
enum class WelcheDaten { Abbruch = 0, NurAktuelle = 1, Markierte = 2 };
enum class WelcheAction { Abbruch = 0, Verbuchen = 1, NeuBerechnenUndVerbuchen = 2 };

// What the pay-run window does with those answers on its month list. `markiert` holds the marked
// rows in the list's order (element 0 empty, as above). For NeuBerechnenUndVerbuchen each marked row
// is first made the current row of Monatsliste and handed to neuBerechnen, which recomputes the
// run, writes its reporting-portal row and stores it (it reports its own failures and must not
// throw); then the runs are posted: the current row for NurAktuelle, else the marked rows (every
// row when none is marked). Abbruch on either side posts nothing.
void AbrechnungenVerbuchen(data::Mandant& m, dao::Recordset& Monatsliste, const QList<dao::Bookmark>& markiert,
                           WelcheDaten daten, WelcheAction aktion,
                           const std::function<void(const dao::Bookmark&)>& neuBerechnen, bool& Fehler);

// The message shown when a posting failed: the text, two line breaks, "Nr: " with the number and
// "Beschreibung: " with the description (line breaks are single carriage returns).
QString VerbuchenFehlerText(long nummer, const QString& beschreibung);

namespace testhaken {
// Called after each run of a posting has been treated, with its number in the call (1, 2, ...);
// a basis::Fehler raised here fails the call there. Empty outside tests.
extern std::function<void(int lauf)> nachVerbuchtemLauf;
} // namespace testhaken

} // namespace abrechnung
