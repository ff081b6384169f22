#pragma once
// Hand-over of a month's booking list to the bookkeeping program "ZQ-Buch für Windows": one split
// booking (a Journal head and one Splittbuchungen line per row) written straight into its database,
// with its accounts and monthly account values kept up to date and DM/euro converted where the two
// programs keep different currencies; then the month close.
//
// The bookkeeping file is ATTACHed to the client's connection by its bound path and both files are
// locked for writing before the last journal number is read. The bookings, the month close (posting,
// marks, status, client month) and the record of the hand-over commit together or not at all: a
// failed close leaves no bookings that a second export would repeat.
#include "abschluss/Buchungsliste.h"

#include <QDate>
#include <QString>

namespace data {
class Mandant;
}

namespace abschluss {

// The entries of the dialog "Export nach ZQ-Buch für Windows".
struct BuchExportAngaben {
    QDate belegDatum;
    QString belegNr;    // at most 5 characters
    QString identNr;    // at most 5 characters
    int stapel = 0;     // 16-bit
};

// The dialog's presets for a month: the month's last day and "LG" with the month in three digits.
BuchExportAngaben BuchExportVorgabe(int jahr, int monat);

// A database path stored by the original program ("C:\RIZEVIR\ZQBU001.MDB") as a path of this
// machine: the program's folder RIZEVIR is the data folder, any other drive path is taken from the
// root. Native paths stay as they are.
QString FremdPfad(const data::Mandant& m, const QString& gespeichert);

// The bookkeeping database of the client row (ZQBuchDatenbank), mapped; empty when none is set.
QString BuchDatenbank(data::Mandant& m);

// "Die angegebene Datenbank aus ZQ-Buch für Windows: ... ist nicht vorhanden! ..."
QString BuchDatenbankFehltText(const QString& pfad);
// The note of the dialog, with the stored path.
QString BuchExportHinweis(const QString& gespeicherterPfad);

// The booking year and period of a document date, for a fiscal year starting in startMonat (1, 12 or
// any value outside 2..11 is the calendar year).
struct Buchungsperiode {
    int jahr = 0;
    int periode = 0;
};
Buchungsperiode BuchungsperiodeVon(const QDate& datum, int startMonat);

// An amount converted between DM and euro at the rate: multiplied when the payroll is in euro and the
// bookkeeping in DM (euroNachDm), else divided; rounded to cents, halves away from zero.
basis::Currency Umrechnen(basis::Currency betrag, double kurs, bool euroNachDm);

// The hand-over of l for `monat` of m.AbrJahr into the database at pfad, followed by the close in the
// given form. Asks first when the month was handed over before (default No). Returns 1 when bookings
// and close are committed, 0 when nothing was written (message shown, or the user declined), -1 when
// the posting of the close failed (its message shown; nothing written).
int BuchungslisteExportieren(data::Mandant& m, const QString& pfad, const Buchungsliste& l, int monat,
                             const BuchExportAngaben& a, bool sperre);

// Removes the super-journals ("DUDE001.MDB-mj…") beside the client file hauptdatei that a commit over
// several files, killed before its files were changed, has left: those that no hot journal among
// their listed ones names (SQLite keeps a super-journal for exactly those). Call it only while holding
// the write lock of the client file, so that no other commit is writing one. Returns how many were
// removed.
int VerwaisteSuperJournaleEntfernen(const QString& hauptdatei);

// The client setting that records the hand-overs of a month: "ZQBuchÜbergabe" + year + two-digit month.
QString UebergabeSchluessel(int jahr, int monat);

} // namespace abschluss
