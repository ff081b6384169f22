#pragma once
// The column machinery of the list grids, without widgets: which columns a grid gets from a list
// definition and how they are formatted, the widths written back, the key columns of a drop-down's
// query, the sort of a list (its ORDER BY rewritten with names taken from the recordset) and the
// letter search. The grids of the windows apply what these functions decide.
#include "frame/Listendefinition.h"
#include "frame/ListenQuelle.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace frame {

// One column as ListeSpaltenAufbauen sets it up.
struct SpaltenEinstellung {
    enum class Ausrichtung { Unveraendert, Links, Rechts };
    QString feld;              // the data field (and the caption)
    int breite = 0;            // twips; 0 = the grid's own width
    Ausrichtung ausrichtung = Ausrichtung::Unveraendert;
    QString format;            // "Standard", "Short Date" or empty
    int datentyp = 0;          // variant type code (2 Integer .. 11 Boolean); 0 = unchanged
    bool kontrollkaestchen = false;
    bool sichtbar = true;
};

// "[Name]" when the name holds a blank, else the name itself.
QString SpaltennameKlammern(const QString& name);
// Completes a column list with the key columns of list nr ("Nr" for 1..4; "Suchname" for 3).
QString SchluesselSpalten(const QString& Spalten, int ListenNr);
// The SELECT column list of list nr's own columns (for drop-downs).
QString SpaltenListe(int ListenNr);
// The stored form of a grid's widths: visible columns' widths rounded (halves to even) joined by
// ";", a ";" after every column but the grid's last one.
QString SpaltenbreitenText(const std::vector<std::pair<double, bool>>& breiteSichtbar);
// Field names for a sort selector: every field of the recordset but memo and OLE-object fields.
QStringList FeldnamenFuellen(const dao::Recordset& rs);

// The columns of the chosen set (Alle: the list window's) of list nr. The field types come from rs
// when given, else from the definition's table in db.
std::vector<SpaltenEinstellung> ListeSpaltenAufbauen(int ListenNr, bool Alle, const dao::Recordset* rs, dao::Database* db);
// Formats existing columns of a drop-down (given their type code and visibility) with list nr's
// own widths; the k-th visible column takes the k-th width.
void ListeGridGestalten(std::vector<SpaltenEinstellung>& spalten, int ListenNr);
// Copies the grid's widths (twips, by position) into the chosen set of list nr.
void SpaltenbreitenMerken(const std::vector<double>& breiten, int ListenNr, bool Alle);

// The record source with its ORDER BY replaced (fixed expression or the source table and field of
// Sortierfeld in rs). Raises basis::Fehler when the field is no field of rs.
QString SortierteQuelle(const QString& recordSource, const dao::Recordset* rs, const QString& Sortierfeld,
                        const QString& Sortierfolge, const QString& SortierAusdruck);
// The sort of a list window: rewrites and re-reads its data control, stores the sort in the list
// definition, shows the wait text and reports a failure ("Fehler bei der Datenermittlung!"), then
// goes back to AlteRecordSource. The letter buffer is emptied in every case.
void ListeSortieren(DatenQuelle& dc, int ListenNr, QString& Buchstaben, const QString& Sortierfeld, const QString& Sortierfolge,
                    const QString& AlteRecordSource, const QString& SortierAusdruck);

// A GLOB pattern for the rows beginning with text, compared as the list's LIKE compares (capital and
// small letters and accented forms alike), the text matched literally.
QString GlobPraefix(const QString& text);

// The letter search: moves rs to the next row whose column Spalte begins with the typed character
// (normal mode) or to the first row that begins with the typed prefix (extended mode). What the user
// types is matched literally (quotation marks and LIKE wildcards included).
void Buchstabensuche(QChar Taste, QString& Buchstaben, dao::Recordset& rs, const QString& Spalte, bool erweitert);

} // namespace frame
