#pragma once
// The currency of a payroll period. A client keeps DM until its one-off euro conversion, which
// writes 1 January of the converted payroll year into the client row's "EuroDatum"; a period from
// that date on is in euro. For a euro period before 2002 the four DM amounts of the year constants
// are converted at the fixed rate.
//
// The client database and the main window are reached through WaehrungsAnbindung, which they fill
// when they start (tests fill it with fakes); an empty hook is skipped.
#include "konstanten/JahresKonstanten.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace konstanten {

// DM for one euro.
inline constexpr double DMKurs = 1.95583;

struct WaehrungsAnbindung {
    // The client row's "EuroDatum" as stored: a date, a date text, or Null/empty text when the
    // client is not converted. Throws basis::Fehler when no client row can be read.
    std::function<QVariant()> EuroDatumLesen;
    // Executes the statement with its bound parameters ("?" in order) on the client database inside
    // one transaction of the workspace (BeginTrans, Execute, CommitTrans). May throw basis::Fehler.
    std::function<void(const QString& sql, const QVariantList& parameter)> InTransaktionAusfuehren;
    // Shows the text in panel 5 of the main window's status bar.
    std::function<void(const QString& text)> StatusleisteWaehrung;
};

// The program's hooks; the client database and the frame set their members.
WaehrungsAnbindung& waehrungsAnbindung();

// "EuroDatum" as a date: a date value, or a text "yyyy-MM-dd" (optionally with a time) or
// "dd.MM.yyyy"; anything else, Null and empty text give a null date (not converted).
QDate EuroDatumAlsDatum(const QVariant& euroDatum);

// Whether the period jahr/monat is in euro for a client converted on euroDatum (null: never).
// Years before 1999 never are.
bool EuroPeriode(int jahr, int monat, const QDate& euroDatum);

// Sets k.EuroAktiv and k.Waehrung ("EUR" or "DM") and, for a euro period before 2002, puts the
// euro values of BemessungsgrenzeRVAV, Geringverdienergrenze, BemessungsgrenzeKVPV and
// RVMindestBemessungsgrundlage in place: the DM amount of k's own period divided by DMKurs and
// rounded to cents, halves away from zero. The amounts are always taken from the DM values of k's
// period, so applying it again never divides twice. No database, no window.
void WaehrungAnwenden(JahresKonstanten& k, int jahr, bool euroAktiv);

// The currency of the period jahr/monat for the constants k: reads "EuroDatum" of the client row,
// applies WaehrungAnwenden, writes the currency into the client row
// ("UPDATE Mandanten SET Währung = 'EUR'") in a transaction, and shows it in the status bar. A
// client row that cannot be read counts as not converted; a failed update leaves the row as it
// was and the status bar is still updated. Nothing is reported.
void WaehrungSetzen(JahresKonstanten& k, int jahr, int monat);
// The same for the program's current constants (aktuell()).
void WaehrungSetzen(int jahr, int monat);

// "T" when month monat of payroll year abrJahr counts as a euro month by the client's euro date,
// else "F" (also without a date): the month lies in a later year than the date, or in its year and
// not before its month. A month above 12 (a quarter or the year of a return) counts as after every
// month of the year.
QString EuroMonat(int abrJahr, int monat, const QVariant& euroDatum);
// The same with "EuroDatum" read from the client row; a row that cannot be read gives "F".
QString EuroMonat(int abrJahr, int monat);

} // namespace konstanten
