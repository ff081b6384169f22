#pragma once
// The plausibility check of an IBAN by the length its country defines and by its check digits
// (ISO 13616). Blanks inside are not removed: an IBAN written in groups fails on its length.
#include "plattform/basis/Wert.h"

#include <QString>

namespace hilfen {

// True when `iban` (a text, or Null) has at least 15 characters, exactly the length of its
// country (the first two characters, capital letters) and check digits that fit the rest. On failure `meldung` gets the reason,
// except that the length message does not replace a text the caller already put there.
bool IBANPruefen(const basis::Wert& iban, QString& meldung);

// The check as the employee window runs it on saving: on failure the warning
// "Es wurden Fehler beim Prüfen der IBAN festgestellt!", the reason and "Die Daten werden
// gespeichert, sollten aber korrigiert werden." is shown through the dialog service. Returns the
// result of the check.
bool IBANPruefenUndWarnen(const basis::Wert& iban, int stil, const QString& titel);

} // namespace hilfen
