#pragma once
// Church denominations as the tax administration codes them in the ELStAM data and the annual
// wage tax certificate ("ev", "rk", ...). The program stores such a denomination as a small
// integer, the denomination index: -1 no code delivered, 0 "--" (none), 1 "ev" to 19 "ih". It is
// not the employee's church-tax code, which indexes JahresKonstanten::Konfessionen.
#include <QString>
#include <QVariant>

namespace konstanten {

// The code of a denomination index: "--" for 0, "ev" for 1, ... "ih" for 19; the empty text for
// any other number, including fractions and -1.
QString KonfessionKuerzel(double index);
// The same for a stored value (basis::Wert): Null and text give the empty text, Empty counts as 0;
// a number of any kind compares by value.
QString KonfessionKuerzel(const QVariant& index);

// The denomination index of a code, compared exactly and with case: -1 for the empty text, 0 for
// "--" and for every text that is no code of the table.
int KonfessionIndex(const QString& kuerzel);

} // namespace konstanten
