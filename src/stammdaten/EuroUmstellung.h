#pragma once
// The one-off conversion of a client from DM to euro: the client window's gates, the conversion of the
// employees' and wage groups' DM amounts and the client's euro date, all in one transaction.
#include "plattform/basis/Currency.h"

#include <QDate>
#include <QString>

namespace data {
class Mandant;
}

namespace stammdaten {

// The amount in euro: the DM amount divided by 1.95583 in double precision, rounded to cents with
// halves away from zero.
basis::Currency EuroBetrag(basis::Currency dm);

// The client row's euro date; null while the client keeps DM.
QDate EuroDatumLesen(data::Mandant& m);

// The client window's gates before the conversion dialog: a payroll year before 1999, or pay runs
// stored for the payroll year, refuse it with their message (OK only, program title). True when the
// dialog may be shown.
bool EuroUmstellungMoeglich(data::Mandant& m);

// The dialog's caption and explanation.
QString EuroUmstellungTitel(int abrJahr);
QString EuroUmstellungErklaerung();

enum class EuroErgebnis {
    Abgebrochen,     // "Nein" to the question, or refused; nothing changed
    Umgestellt,      // the chosen amounts are euro amounts, EuroDatum is 1 January of the payroll year
    Fehlgeschlagen,  // a row could not be converted: everything is as it was, and the failure was shown
};

// "Euro-Umstellung durchführen...": asks "Möchten Sie jetzt die Euro-Umstellung vornehmen?" (Yes/No,
// No the default); on Yes converts the employees' amounts (personendaten) and the wage groups'
// (lohngruppen) and sets EuroDatum, in one transaction. A client already converted is refused, so no
// amount is ever divided twice.
EuroErgebnis EuroUmstellen(data::Mandant& m, bool personendaten, bool lohngruppen);

} // namespace stammdaten
