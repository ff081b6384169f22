#pragma once
// The values of the social-insurance notification form that come from the database: the employment
// period of one fund from the pay runs, the gross sums of the payroll account, the accident
// insurance lines, and the per-employee values the list print of the form fills for every printed
// employee. Everything here only reads; employee numbers, funds, years and months are bound.
#include "druck/DruckKontext.h"
#include "plattform/basis/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dao {
class Database;
}

namespace druck {

// An amount in whole units with at least six digits ("001235" for 1234.50; halves away from zero;
// a million keeps all seven digits).
QString SechsStellig(basis::Currency betrag);

// The date part of a database value; an invalid date when it holds none.
QDate DatumAusWert(const QVariant& w);

// The employment period of the notification: the earliest pay-period start and the latest end of
// the employee's pay runs of the year, of fund `kasseNr` (every fund when none is given); without a
// start the entry date when it lies in the year. A failing query leaves both dates invalid.
struct Meldezeitraum {
    QDate von;
    QDate bis;
};
Meldezeitraum MeldezeitraumLesen(dao::Database& db, int abrJahr, std::int32_t personalNr, std::optional<long> kasseNr,
                                 const QVariant& eintrittsdatum);

// The pension and unemployment insurance gross of the payroll-account months vonMonat to bisMonat
// of the year (every fund) and, unless ohneVortrag, of the carried-forward month 0.
struct Meldesummen {
    bool gelesen = false;
    basis::Currency brutto;
    basis::Currency rentenEntgelt;
};
Meldesummen MeldesummenLesen(dao::Database& db, int abrJahr, std::int32_t personalNr, int vonMonat, int bisMonat, bool ohneVortrag);

// The column `feld` of the employee's accident insurance rows of the year in the order of their tariff
// position, one line per row joined by CR LF; empty without rows, for an unknown column or a failing
// query.
QString UnfallversicherungText(dao::Database& db, int abrJahr, std::int32_t personalNr, const QString& feld);
// The same into element `index` of the print variables.
void UnfallversicherungZeilen(dao::Database& db, int abrJahr, std::int32_t personalNr, const QString& feld, std::size_t index,
                              std::vector<DruckVariable>& variablen);

// The contribution group of the form: the three-digit key, "1" for care insurance 0 or 3 else "0",
// and from 2005 the pension digit 2/4/6 mapped to 1/3/5.
QString Beitragsgruppe(const QString& svSchluessel, int pflegeversicherung, int abrJahr);
// The pension digit (second character) of a contribution group by the 2005 rules.
QString RentenzifferAngleichen(QString gruppe, int abrJahr);
// "000" overwritten from the left by up to three characters of the trimmed key.
QString Laenderschluessel(const QString& schluessel);

// What the list print needs beyond the employee row.
struct SVMeldungUmgebung {
    int abrJahr = 0;
    long firmenKrankenkasseNr = 0;
    bool lohnkontoOhneVortragswerte = false;
};

// The per-employee values of the list print, written into elements 2, 3, 9 to 11, 13, 16 to 23 and
// 25 to 30 of the 30 notification variables (element 1 holds the reason key). `feld` reads a field
// of the employee row (Null when absent). Returns the positions to define again in the report.
std::vector<std::size_t> SVMeldungDatensatz(dao::Database& db, const SVMeldungUmgebung& u,
                                            const std::function<QVariant(const QString&)>& feld,
                                            std::vector<DruckVariable>& variablen);

} // namespace druck
