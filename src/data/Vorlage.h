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

// The setting by which a client made from the template with its sample client is known until its
// first open has completed the sample (BeispielmandantVervollstaendigen); an empty client loses it
// with the other rows.
inline constexpr const char* BeispielOffen = "BeispielmandantVervollstaendigen";

// Writes the template to pfad; an existing file there is replaced only once the new one is complete.
// Raises basis::Fehler when it cannot be built.
void VorlageErzeugen(const QString& pfad, bool mitBeispielMandant = true);

// The sample's January run and its payroll-account row hold only the columns the template has; the
// schema upgrade and the open add the others empty (or with the client's levy fund). Called by the
// open after both, this writes every column of the two rows as the pay run and the posting wrote
// them, and removes the setting BeispielOffen, all in one transaction. A database without that
// setting (every client but a sample that was never opened) is left as it is, so no older client is
// given values it never had. Never raises; when it fails, the next open tries again.
void BeispielmandantVervollstaendigen(dao::Database& db);

// Creates the template's tables and relations in an open, empty database.
void VorlageSchemaAnlegen(dao::Database& db);

} // namespace data
