#pragma once
// The year change: moves the client's payroll year one year forward or back, posts the unposted pay
// runs of the year that becomes current, carries the remaining leave into the new year (forward
// only), picks the first open month of the new year and stores year and month in the client row.
//
// The runs of a year without wage-tax rules stay unposted; a step into such a year ends with a
// warning. Posting, carry-over and client row are one transaction; the program-wide values (AbrJahr, AbrMonat,
// MonatsStatus, the month panel) change only after it has committed.
#include <QString>

namespace data {
class Mandant;
}

namespace abschluss {

// The first month whose letter is "N" in the stored status of a year; 1 when there is none.
int ErsterOffenerMonat(const QString& gespeicherterStatus);

// "Aktuelles Abrechnungsjahr: 2024".
QString JahresText(int jahr);

// One step (richtung +1 or -1). Returns false when nothing changed (the failure was shown).
bool JahresWechselSchritt(data::Mandant& m, int richtung);

} // namespace abschluss
