#pragma once
// The list definitions: for each of the eight lists of the program (employees, wage types, funds,
// banks, wage groups, pay runs, journal and payment list, fixed-deduction payment list) which
// columns the window's own grid and the list window show, their widths, the sort and the search
// list's panel and field. They live in memory while a client is open: loaded from the client's
// settings (or the built-in defaults) when it opens, saved when it closes. Windows read and change
// them directly.
//
// The stored form (the "list state") is one text of ten parts separated by "@":
//   Spalten@Spaltenbreiten@Sortierfeld@Sortierfolge@SuchlistenBreite@SuchlistenFeld@
//   ListenSpalten@ListenSpaltenbreiten@SuchlistenPosition@ListenZeilenhoehe
// names joined with ", ", widths with ";". Arrays here are 0-based; the text keeps the order.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace data {
class Mandant;
}
namespace dao {
class Database;
}

namespace frame {

inline constexpr int AnzahlListen = 8;

struct ListenDefinition {
    QStringList Spalten;                      // the window's own grid (and drop-downs)
    std::vector<std::int16_t> Spaltenbreiten; // twips; 0 = not chosen
    QString Sortierfeld;                      // may be qualified ("Lohnjournal.PersonalNr")
    QString Sortierfolge;                     // " ASC" or " DESC"
    double SuchlistenBreite = 0;              // twips; 0 = not set
    QString SuchlistenFeld;                   // last field of the search list dialog
    QString Tabelle;                          // fixed per list, never stored
    QStringList ListenSpalten;                // the list window's grid
    std::vector<std::int16_t> ListenSpaltenbreiten;
    std::int16_t SuchlistenPosition = 0;      // 0 left, 1 right, 2 hidden
    double ListenZeilenhoehe = 0;             // twips; 0 = not set

    bool operator==(const ListenDefinition&) const = default;
};

// The table, the settings key and the built-in default of list nr (1..8); empty outside.
QString ListenTabelle(int nr);
QString ListenZustandSchluessel(int nr);
QString ListenStandardZustand(int nr);

// Reads one state text into a definition of table `tabelle` (as loading does, without the fill of
// the list-window columns from the table: see ListenSpaltenErgaenzen).
ListenDefinition ListenZustandLesen(const QString& zustand, const QString& tabelle);
// The ten-part text a save writes.
QString ListenZustandText(const ListenDefinition& d);
// When the first list-window column is empty: all fields of the table except OLE-object fields, in
// field order; then the widths are made as many as the columns.
void ListenSpaltenErgaenzen(ListenDefinition& d, dao::Database* db);

// The running program's definitions, index 1..8 (element 0 unused). Empty until the first load.
std::array<ListenDefinition, AnzahlListen + 1>& ListenDefinitionen();
// Whether a load has happened since the program started (a save before writes nothing).
bool ListenDefinitionenGeladen();
// The definition of list nr, or nullptr for a number outside 1..8 or before the first load.
ListenDefinition* ListenDefinitionVon(int nr);

// Laden: all eight from the open client's settings (or their defaults); otherwise all saved into the
// client's settings. Never reports an error; a failing step is skipped.
void ListenZustand(data::Mandant& m, bool Laden);

} // namespace frame
