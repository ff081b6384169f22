#pragma once
// The fund window's core: the hint text of the rate grid by payroll year, the rate rows' checks, the
// refunds of a year (read and written by month), the search-name rules of saving, the renumbering
// with everything that holds a fund number, and the delete.
#include "stammdaten/Datensatz.h"
#include "stammdaten/StammBefehle.h"

#include "plattform/basis/Currency.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace data {
class Mandant;
}

namespace stammdaten {

// The hint under the rate grid for the payroll year: the fixed sentence and the year's notes (before
// 2009, 2009 to 2014, 2015 to 2018, from 2019). Line breaks are "\r".
QString KKHinweisText(int abrJahr);

// The query of a fund's rate rows, newest period first; Null number gives no rows.
QString KKBeitragssaetzeQuelle(const QVariant& kkNr);

// The check of a rate row before it is written: "Von" must be a date, a "Bis" date must be later.
// Empty when the row may be written; spalte is set to 0 for a missing "Von" and left for "Bis".
QString KKBeitragssatzPruefen(const QVariant& von, const QVariant& bis, int* spalte = nullptr);
// The same, showing the message (OK only, no icon, the program title); true when the row may be written.
bool KKBeitragssatzPruefenMelden(const QVariant& von, const QVariant& bis, int* spalte = nullptr);
// Before the grid writes the row: its fund number is always the window's.
void KKBeitragssatzVorbereiten(dao::Recordset& zeile, long kkNr);

// The refunds of a fund in a year, January first: the stored amount, or nothing when there is no row
// or it is 0 or Null (shown empty).
std::array<std::optional<basis::Currency>, 12> KKErstattungenLaden(data::Mandant& m, long kkNr, int jahr);
// Writes the refund of one month (found by key, else added). A failure is shown as
// "Fehler beim Speichern der Erstattungsdaten!" with number and description; false then.
bool KKErstattungSpeichern(data::Mandant& m, long kkNr, int jahr, int monat, const QVariant& betrag);

// "Speichern" before the write: an empty search name (blanks only) is refused with its message.
bool KKSuchnameVorhanden(const QString& suchname);
// How many funds have this search name (bound as a parameter, compared as the database compares text).
long KKSuchnameAnzahl(dao::Database& db, const QString& suchname);
// "Speichern" after the write: more than one fund with the name shows "Der Suchname für die
// Krankenkasse ist nicht eindeutig!"; true when it is unique.
bool KKSuchnameEindeutig(dao::Database& db, const QString& suchname);

// The renumbering of a fund: its own key, its rate and refund rows, the pay runs' two fund fields,
// the client row's levy fund and the employees' two fund fields, in one transaction.
const NrAendernArt& KKNrAendernArt();
// "Datensatz-Nr ändern" of the fund window; on success also the open client's levy fund number in
// memory follows when it was the renumbered fund.
NrAendernErgebnis KKNrAendern(data::Mandant& m, const QVariant& alteNr, long* neueNr = nullptr);

// The delete: asks with the count of employees, pay runs and the client row that use the fund; Yes
// deletes the fund with its rate and refund rows in one transaction.
const LoeschArt& KKLoeschArt();
LoeschErgebnis KKLoeschen(data::Mandant& m, const QVariant& nr, const QString& titel);

} // namespace stammdaten
