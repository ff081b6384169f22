#pragma once
// The municipality key table "PLZOrtAGS" (post code, town, official municipality key) in the
// database "PLZ_ORT_AGS_Tabelle.MDB" beside the program. The file is generated at build time from
// resources/plzortags/PLZOrtAGS.csv, which holds test rows only (see README.md): the official
// directory is data this program does not make.
#include "elster/ETin.h"

#include <QList>
#include <QString>
#include <memory>

namespace elster {

inline constexpr const char* PLZOrtAGSDateiName = "PLZ_ORT_AGS_Tabelle.MDB";

struct PLZOrtAGSZeile {
    QString PLZ;
    QString Ort;
    QString AGS;
};

// Reads the CSV (UTF-8, ";" separated, header "PLZ;Ort;AGS") and writes the table with its index
// "PLZOrt" into a new database file at Ziel (replacing an existing one through a temporary file).
// Raises basis::Fehler for an unreadable CSV or a line without three fields.
void PLZOrtAGSErzeugen(const QString& Csv, const QString& Ziel);

// The opened table (read-only). An instance whose file could not be opened finds nothing, as the
// window without its table does: the state then comes only from an 8-digit key.
class PLZOrtAGSTabelle {
public:
    PLZOrtAGSTabelle();
    explicit PLZOrtAGSTabelle(const QString& pfad);
    ~PLZOrtAGSTabelle();
    PLZOrtAGSTabelle(PLZOrtAGSTabelle&&) noexcept;
    PLZOrtAGSTabelle& operator=(PLZOrtAGSTabelle&&) noexcept;

    // The file in the program folder.
    static QString Pfad(const QString& ProgrammPfad);

    bool offen() const;
    // The key of the row equal to post code and town (town compared case-insensitively); nullopt
    // without a row, the empty text when the row's key is empty. An open table that cannot be read
    // raises basis::Fehler.
    std::optional<QString> suchen(const QString& plz, const QString& ort) const;
    // The rows whose post code begins with the text typed (digits only; anything else finds
    // nothing), ordered by post code and town; at most grenze rows.
    QList<PLZOrtAGSZeile> nachPLZ(const QString& anfang, int grenze = 500) const;
    // The look-up for BundeslandAusAGS; holds a reference to this table.
    AGSSuche suche() const;

private:
    struct Intern;
    std::unique_ptr<Intern> d;
};

} // namespace elster
