#pragma once
// The schema upgrade that runs at every open of a client database: it probes every table and field
// the program needs and adds, converts or drops what differs, as the passes of the schema
// definition say. It is silent and idempotent: on an up-to-date database it only looks things up.
namespace dao {
class Database;
}

namespace data {

// Never raises and never shows anything; a step that fails is tried again at the next open.
void SchemaAktualisieren(dao::Database& db);

} // namespace data
