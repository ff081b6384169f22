#pragma once
// Small payroll queries shared by the pay run, the posting, the fund statements, the notification
// form and the print path: hour and payroll-account sums of one employee, the Gleitzone status of a
// year, the April-2003 test of the Minijob rules and the select list of the pension gross.
//
// The queries read the client database and change nothing. Column names reach the SQL text only
// after they were found among the table's own fields; employee numbers, years and months are bound
// as parameters.
#include "plattform/dao/Typen.h"

#include <QString>
#include <cstdint>

namespace dao {
class Database;
}
namespace data {
class Mandant;
}

namespace abrechnung {

// The sum of column `spalte` of the employee's hour records (table Stunden) dated in month `monat`
// of `abrJahr`, in single precision. 0 when no record matched, the column is no column of the table
// or the query fails.
float StundenSumme(dao::Database& db, int abrJahr, const QString& spalte, std::int32_t personalNr, int monat);

// The sum of column `spalte` of the employee's payroll-account rows (table Lohnkonto) of `abrJahr`
// with months vonMonat to bisMonat (both included; month 0 holds the carried-forward values), in the
// column's type: a Currency for money columns, a double for numbers, an integer for whole numbers.
// 0 (of that type) when no row matched; an empty (null) value when the column is no column of the
// table or the query fails.
dao::Wert LohnkontoSumme(dao::Database& db, int abrJahr, const QString& spalte, std::int32_t personalNr, int vonMonat,
                         int bisMonat);

// The employee's Gleitzone status in `abrJahr` for the notification form: 0 no Gleitzone pay,
// 1 only Gleitzone pay, 2 Gleitzone pay followed by normal pay. 0 when the query fails.
int GleitzonenStatus(dao::Database& db, int abrJahr, std::int32_t personalNr);

// The same on the open client's database and payroll year (AbrJahr); without an open database the
// results are those of a failed query.
float StundenSumme(data::Mandant& m, const QString& spalte, std::int32_t personalNr, int monat);
dao::Wert LohnkontoSumme(data::Mandant& m, const QString& spalte, std::int32_t personalNr, int vonMonat, int bisMonat);
int GleitzonenStatus(data::Mandant& m, std::int32_t personalNr);

// The texts of the notification form's Gleitzone list for the status 0, 1 and 2.
QString GleitzonenStatusText(int status);

// Both: the month falls under the Minijob rules of April 2003 (false before 2003, in 2003 from
// April, always from 2004). Two names for two kinds of caller, one rule.
bool Neuregelung2003(int abrJahr, int monat);
bool MinijobZentraleAktiv(int abrJahr, int monat);

// The select list, with its FROM clause, that sums the pension and unemployment insurance gross of
// payroll-account rows with the Gleitzone and Minijob parts ("SummeBrutto",
// "SummeEntgeltRentenberechnung"). The caller appends its WHERE clause.
QString RVAVBruttoSQL();

} // namespace abrechnung
