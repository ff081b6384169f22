#pragma once
// The template database "ZQLOHN.MDB", built from the schema definition: the template's tables with
// their fields, keys and relations, and the small sample client that "install the sample client"
// copies. The five tables that the schema upgrade creates are left out, so every new client takes
// the upgrade at its first open.
#include <QString>

namespace dao {
class Database;
}

namespace data {

inline constexpr const char* VorlageDateiName = "ZQLOHN.MDB";

// Writes the template to pfad; an existing file there is replaced only once the new one is complete.
// Raises basis::Fehler when it cannot be built.
void VorlageErzeugen(const QString& pfad, bool mitBeispielMandant = true);

// Creates the template's tables and relations in an open, empty database.
void VorlageSchemaAnlegen(dao::Database& db);

} // namespace data
