#pragma once
// The children's birth dates of an employee (field "PVKinderGeburtsdaten" of "Personal"): the dates
// as "dd.MM.yyyy" joined by ";", the empty text for no children. Every reader and writer of the field
// goes through these two functions, so the pay run and the birth-date dialog agree on the form.
#include <QDate>
#include <QList>
#include <QString>

namespace data {

// The dates of the field in their stored order. Blanks around a part are ignored; a part that is not
// exactly "dd.MM.yyyy" with a valid date is skipped.
QList<QDate> KinderGeburtsdatenLesen(const QString& text);

// The field's text for the dates in the given order; invalid dates are left out.
QString KinderGeburtsdatenText(const QList<QDate>& daten);

// Whether a person born on `geburt` has completed `jahre` years by the end of month `monat` of
// `jahr`. A year of life ends on the day before the birthday (§ 187 (2), § 188 (2) BGB), so a
// person born on the 1st of a month completes it at the end of the previous month. Month 0 is the
// December of the year before.
bool JahreVollendetBisMonatsende(const QDate& geburt, int jahre, int jahr, int monat);

} // namespace data
