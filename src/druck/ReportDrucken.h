#pragma once
// The one print run of the program: defines the report's names and values from a recordset, the
// client row, the related sources and the extra variables, opens the designer on request, prints
// every record (with a sub-list for payslips, payroll accounts, fund breakdowns and the wage tax
// table) to printer, preview or PDF file, and resets the print context on every path.
#include "druck/DruckKontext.h"
#include "plattform/dao/Dao.h"

#include <vector>

namespace data {
class Mandant;
}
namespace bericht {
class Job;
}

namespace druck {

// Lesezeichen and Variablen are used from element 1; Kopienzahl receives the copies chosen in the
// print-options dialog.
void ReportDrucken(data::Mandant& m, bericht::Job& job, dao::Recordset& Daten, int ProjektTyp, bool NurMarkierte,
                   const std::vector<dao::Bookmark>& Lesezeichen, bool Entwerfen, const QString& Projektdatei, int Ziel,
                   std::vector<DruckVariable>& Variablen, int& Kopienzahl, const DruckFenster& Fenster);

// What the last ReportDrucken call got done: whether the job ran to its end without error, the
// output target it printed to, and the field "Nr" of every record printed (a window that changes
// records after a print changes only these).
struct DruckErgebnis {
    bool beendet = false;
    int ziel = 0;
    std::vector<QVariant> gedruckteNr;
};
const DruckErgebnis& LetzterDruck();

// The payout in words for payment forms: "***Drei-Null-Fünf***" for 305.75. Null or a missing
// amount gives the frame alone ("******").
QString BetragAlsText(const QVariant& auszahlungsbetrag);

// A value as the report receives it: numbers in the German way ("1234,5"), dates as day number
// with a point and a leading blank (" 45292", 1e100 for none), Booleans "T"/"F".
QString WertText(const QVariant& wert, long typ);
// The report type of a database field type; 0 when the type is not passed to reports.
long BerichtTyp(dao::Typ t);

// The text after the error prefix for a result of the report job; ursache: the cause the job found
// for a printer or file error, which replaces the general text.
QString fehlerText(int ergebnis, const QString& ursache = QString());

// The seven related sources of the payslip print.
std::vector<DruckDatenquelle> AbrechnungDatenquellen();

// The sum query of the derived source "Lohnkonto" and of the firm's payroll account: one
// "SUM([f]) AS [f_Summe]" per field of the table except its key fields, then " FROM Lohnkonto".
QString LohnkontoSummenSql(data::Mandant& m);

} // namespace druck
