#pragma once
// The schema of a client database, kept as data in one place: the tables of the template
// "ZQLOHN.MDB" with their fields in order, indexes and relations, and the passes of the schema
// upgrade, which say what an older database or a fresh copy of the template lacks and how it is
// added. The template generator, the upgrade and the tests all read these tables.
#include <QString>
#include <QStringList>
#include <vector>

namespace data::schema {

// The database engine's type codes.
enum FeldTyp : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

inline constexpr long dbAutoIncrField = 16;
inline constexpr long dbRelationUpdateCascade = 256;
inline constexpr long dbRelationDeleteCascade = 4096;
// Cascading update and delete, as every relation the upgrade creates.
inline constexpr long dbRelationKaskade = dbRelationUpdateCascade + dbRelationDeleteCascade;

struct Feld {
    const char* name;
    int typ;
    int groesse = 0;          // text fields only
    bool azl = false;         // AllowZeroLength
    const char* vorgabe = nullptr;  // DefaultValue as the engine takes it ("0", "30")
    bool autoWert = false;    // AutoIncrement Long

    QString Name() const { return QString::fromUtf8(name); }
};

struct Index {
    const char* name;
    std::vector<const char*> felder;
    bool primaer = false;
    bool eindeutig = false;
};

struct Relation {
    const char* name;
    const char* tabelle;       // primary table
    const char* fremdTabelle;  // foreign table
    const char* feld;
    const char* fremdFeld;
    long attribute;
};

struct Tabelle {
    const char* name;
    std::vector<Feld> felder;
    std::vector<Index> indizes;

    QString Name() const { return QString::fromUtf8(name); }
    const Feld* feld(const QString& name) const;
};

// The tables of the template in the order the generator creates them.
const std::vector<Tabelle>& VorlageTabellen();
// The relations of the template.
const std::vector<Relation>& VorlageRelationen();

// ---- The schema upgrade, pass by pass ----

enum class SchrittArt {
    // Probe `feld`; when it is missing create it as `neu` (AllowZeroLength as `neu` says).
    // `sql` runs right after it was created. `azlImmer`: set AllowZeroLength on the field at
    // every open, created or not.
    Feld,
    // Set AllowZeroLength of `feld` at every open; nothing is probed or created.
    AzlImmer,
    // When `feld` exists, delete it and then each of `loeschen`, each on its own.
    Loeschen,
    // Convert `feld` through the field `feld`+"Tmp" to the type and size of `neu` when its type
    // (Memo) or size (Text) differs; AllowZeroLength is set afterwards: at every open when
    // `azlImmer`, else only after a conversion.
    Umwandeln,
    // When `feld` exists, delete every field whose name contains `muster` (letter case ignored).
    MusterLoeschen,
    // Create the table `tabelle` (see ErzeugteTabellen) when it is missing; a table left half made
    // by an earlier program gets its missing fields, key and relation.
    TabelleAnlegen,
};

struct Schritt {
    SchrittArt art;
    const char* feld = nullptr;
    Feld neu{};
    bool azlImmer = false;
    const char* sql = nullptr;
    std::vector<const char*> loeschen{};
    const char* muster = nullptr;
};

struct Pass {
    const char* tabelle;
    std::vector<Schritt> schritte;
    // The upgrade ends after this pass when the table already existed.
    bool endetWennVorhanden = false;
};

// The passes in the order they run.
const std::vector<Pass>& UpgradePaesse();

// The five tables that the upgrade creates (fields in creation order, key "PrimaryKey") and the
// relation from Personal that goes with each.
const std::vector<Tabelle>& ErzeugteTabellen();
const Tabelle* ErzeugteTabelle(const QString& name);
const Relation* PersonalRelation(const QString& tabelle);

// The levy-fund column of the pay runs, added by the open once the client values are known.
inline constexpr const char* UmlagenKKNrFeld = "UmlagenKKNr";

} // namespace data::schema
