#pragma once
// The eTIN (electronic transfer identification key) of an employee and the state of residence
// from the municipality key.
#include "plattform/basis/Wert.h"

#include <QString>
#include <functional>
#include <optional>

namespace elster {

// The 14-character eTIN from the name line ("Family, First names") and the birth date (a value that
// may hold no date); empty when none can be built.
QString ETinSchluessel(const QString& Name, const basis::Wert& Geburtsdatum);

// Finds the municipality key of a post code and town (the table "PLZOrtAGS" on index "PLZOrt");
// nullopt when there is no row, an empty text when the row's key is empty.
using AGSSuche = std::function<std::optional<QString>(const QString& plz, const QString& ort)>;

// The two-letter state code of the residence, or empty. Anschrift is "PLZ Ort"; a key of exactly
// eight characters is taken as it is, any other is looked up by post code and town.
QString BundeslandAusAGS(const QString& Anschrift, const QString& AGS, const AGSSuche& suche);

} // namespace elster
