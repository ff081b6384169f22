#pragma once
// The search dialog "Datensuche" without its widgets: the three kinds of search (a text anywhere in
// one field, from/to bounds for any fields, a free selection built term by term or typed), the
// stored selections (queries of the client database named "<Tabelle>_<Name>") and the results the
// list search takes over. The window binds its controls to the members and calls the commands.
//
// What a user types reaches SQL only as a quoted literal (quotation marks doubled, and for the field
// search the LIKE wildcards enclosed, so "50%*" is found as written) or as a number that reads as
// one; the free selection is the user's own condition and is only ever run through the read-only
// path of the database layer.
#include "plattform/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace data {
class Mandant;
}
namespace dao {
class Database;
}

namespace frame {

// "[Nr]"; "Personal.[Nr]" for a qualified name.
QString SuchFeldKlammern(const QString& feld);
// Field search: "[Feld] LIKE '*text*' " (with the blank at the end).
QString FeldsucheBedingung(const QString& feld, const QString& text);

// One row of the from/to grid.
struct VonBisZeile {
    QString feld;
    int typ = 10;   // DAO type code
    QString von, bis;
};
// The grid's field separator in the stored bounds: a tab cannot be typed into a cell.
inline const QString VonBisTrenner = QStringLiteral("\t");
// The bounds of all rows as the list keeps them ("von<TAB>bis@von<TAB>bis...").
QString VonBisWert(const std::vector<VonBisZeile>& zeilen);
// Fills the rows' bounds from a kept text (part n to row n; missing parts give empty cells).
void VonBisLesen(const QString& suchwert, std::vector<VonBisZeile>& zeilen);
// The condition of all given bounds joined with " AND "; empty when no bound is given.
QString VonBisBedingung(const std::vector<VonBisZeile>& zeilen);
// One bound as it stands in SQL, read by its column's DAO type: whole numbers for Byte, Integer and
// Long, numbers for Currency, Single and Double (German "1.000,50" or a plain point), a real day
// "#mm-dd-yyyy#" for a date, a quoted text for the rest. nullopt when the bound does not read as
// its type.
std::optional<QString> VonBisGrenze(const QString& zelle, int typ);
// VonBisGrenze, or the quoted text where it reads nothing.
QString VonBisWertSql(const QString& zelle, int typ);

// The value of a selection term for a field of DAO type typ; nullopt when none is made (a type
// that takes no value, a date that cannot be read).
std::optional<QString> SelektionsWert(const QString& text, int typ);
// Appends a term to a condition: connector ("UND"/"ODER") when the condition is not empty, "NICHT"
// when asked, the field, operator and value; then the German words outside quoted texts become
// AND, OR and NOT.
QString SelektionErweitern(const QString& bedingung, const QString& feld, const QString& relation, const QString& wert, bool oder,
                           bool nicht);
inline const QStringList SuchRelationen = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("<="),
                                           QStringLiteral("<"), QStringLiteral("<>"), QStringLiteral("Like")};

// Stored selections over a table: select queries named "<Tabelle>_..." (any case), not "ZQ...".
QStringList GespeicherteAbfragen(dao::Database& db, const QString& quellTabelle);
// The condition of a stored query (its text after "WHERE", ";" removed); nullopt when it has none.
// Raises basis::Fehler when the query cannot be opened.
std::optional<QString> AbfrageBedingung(dao::Database& db, const QString& name);
// "<Tabelle>_<Name>" unless the name begins with it already (any case).
QString AbfrageVollerName(const QString& quellTabelle, const QString& name);
// Stores altsql + " WHERE " + bedingung under the name, replacing a query of that name only when the
// new text compiles as a reading statement. Raises basis::Fehler otherwise (nothing changed).
void AbfrageSpeichern(dao::Database& db, const QString& name, const QString& altsql, const QString& bedingung);

struct SuchErgebnis {
    int SuchArt = 0;          // 0, 1, 2; -1 off; -2 cancelled
    int suchunterart = 0;
    QString suchwert;
    QString suchsql;
};

// The dialog's state for one use.
class Datensuche {
public:
    // What the list passes: the kind, sub-kind and value of its last search, its SQL without WHERE
    // and ORDER BY, its caption and its recordset. m gives the database and the remembered field.
    void suchinit(int SuchArt, int suchunterart, const QString& suchwert, const QString& altsql, const QString& suchfldtitel,
                  const dao::Recordset* rs, data::Mandant* m);

    // --- inputs, as the controls show them ---
    int tab = 0;                      // 0 field search, 1 from/to, 2 selection
    QStringList felder;               // every field of the recordset
    std::vector<int> typen;           // their DAO types
    QString suchfeld;                 // field of the field search
    QString suchtext;
    std::vector<VonBisZeile> zeilen;
    QString selFeld;                  // field of the next term
    QString relation = QStringLiteral("=");
    QString selWert;
    bool oder = false;
    bool nicht = false;
    QString bedingung;                // the condition of the selection
    QString abfragename;
    QStringList abfragen;             // stored selections of the table
    bool speichernAktiv = false;
    bool loeschenAktiv = false;
    QString quellTabelle;

    // --- commands ---
    // The from/to bounds each read by its column's type; the first that does not gets a message
    // naming it and the field, and the result is false.
    bool grenzenPruefen() const;
    // On the from/to page with a bound that does not read, SuchArt -2: the dialog stays open.
    SuchErgebnis ok();
    SuchErgebnis ausschalten();
    SuchErgebnis abbruch() const;
    // "Hinzufügen": true when a term was appended (selWert is then emptied).
    bool hinzufuegen();
    // Picking a stored query; shows "Fehler in der Abfrage" when it cannot be opened.
    void abfrageWaehlen(const QString& name);
    // "Speichern"; returns false when nothing was stored (a message may have been shown).
    bool speichern();
    // "Löschen".
    void loeschen();
    // "Abfrage löschen": clears the condition and the name.
    void leeren();
    bool hinzufuegenAktiv() const { return !selWert.isEmpty(); }
    bool leerenAktiv() const { return !bedingung.isEmpty(); }

    SuchErgebnis ergebnis;            // the values before OK (the caller's)
    QString altsql;
    QString suchfldtitel;

private:
    data::Mandant* m_ = nullptr;
    int feldTyp(const QString& name) const;
};

} // namespace frame
