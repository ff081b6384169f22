#pragma once
// The children's birth dates of an employee (field `PVKinderGeburtsdaten`) as the birth-date dialog
// shows and returns them: sorted on loading, one row per child, written back in the rows' order, and
// never more dates than the field holds.
#include <QDate>
#include <QList>
#include <QString>

namespace dao {
class Database;
}

namespace stammdaten {

// The dates of the stored list, oldest first; at most 99 parts are read.
QList<QDate> KinderDatenLaden(const QString& liste);
// The label of row n (1-based): "2. Kind".
QString KindBeschriftung(int n);
// The hint below the grid.
QString KinderHinweisText();

// How many dates fit into a field of that many characters ("dd.MM.yyyy" joined by ";"): 22 for 250.
int KinderHoechstzahl(int feldGroesse);
// The declared size of `PVKinderGeburtsdaten` (250 when it cannot be read).
int KinderFeldGroesse(dao::Database& db);

// Whether one more row may be added to a grid of `anzahl` rows; otherwise says so.
bool KindHinzufuegenErlaubt(int anzahl, int feldGroesse);
// Whether a row's date may be taken over; otherwise "Bitte ein gültiges Datum eingeben!".
bool KindDatumPruefen(const QDate& datum);
// The list for the rows in grid order (invalid dates left out). More dates than the field holds are
// refused with a message instead of cut: false then, and `liste` stays as it was.
bool KinderDatenText(const QList<QDate>& zeilen, int feldGroesse, QString& liste);

} // namespace stammdaten
