#pragma once
// Record commands that the employee, fund and wage-type windows share: copying a record's values
// into a new record, giving a record a new number together with every row that refers to it, and
// counting the rows of other tables that use a key (for the delete questions).
//
// Nothing here holds a window. A window passes its table's description and its current record;
// messages and the prompt go through the dialog service, the help line and the hourglass through
// the client's environment.
#include "plattform/dao/Typen.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace data {
class Mandant;
}

namespace stammdaten {

// A field of another table that holds the key of a master record.
struct FeldVerweis {
    QString tabelle;   // "Fehlzeiten"
    QString feld;      // "PersonalNr"
};

// How a window's records are renumbered.
struct NrAendernArt {
    QString tabelle;                    // the record's own table: "Personal"
    QString schluesselFeld = QStringLiteral("Nr");
    // Fields changed by hand, in this order, after the record's own key. Tables linked to the record's
    // table by a relation with cascading update follow the key by themselves and are not listed.
    std::vector<FeldVerweis> abhaengige;
    // The prompt's first sentence: "Bitte geben Sie die neue Personal-Nr ein."
    QString eingabeText;
    long hoechsteNr = 999999;           // the upper bound of the number field
};

// The employee window's renumbering: `Fehlzeiten` and `DurchschnittsSollwerte` by hand, every other
// table through its relation to `Personal`.
const NrAendernArt& PersonalNrAendernArt();

enum class NrAendernErgebnis {
    Unveraendert,   // nothing to do: no current record, cancelled or blank, the old number
    Abgewiesen,     // refused with a message: no whole number, outside 1 to the upper bound, or taken
    Fehlgeschlagen, // a statement failed; everything was rolled back and the message shown
    Geaendert,      // the record and every row that refers to it carry the new number
};

// "Datensatz-Nr ändern": asks for the new number (caption "Datensatz-Nr ändern", the old number
// preset), checks it and changes the record's own key and every dependent field in one transaction.
// alteNr is the current record's number; Null, 0 or a number without a row (an empty list) change
// nothing and ask nothing. On success *neueNr (when given) is the new number; the caller moves its
// data control to it.
NrAendernErgebnis DatensatzNrAendern(data::Mandant& m, const NrAendernArt& art, const dao::Wert& alteNr,
                                     long* neueNr = nullptr);

// The transaction of the renumbering without prompt and messages, for callers that know the new number:
// raises basis::Fehler (nothing changed) when a statement fails. The checks of DatensatzNrAendern are
// not repeated here.
void NrAendernAusfuehren(data::Mandant& m, const NrAendernArt& art, long alteNr, long neueNr);

// The values of a record, by field, as the copy takes them: one entry per field of the recordset in
// its order; a value that cannot be read stays Empty (basis::Leer) and is not copied. Null is a value
// and is copied.
struct DatensatzKopie {
    QStringList felder;
    std::vector<dao::Wert> werte;
};

// Reads every field of the current record of `quelle`; without a current record every value stays
// Empty.
DatensatzKopie DatensatzLesen(const dao::Recordset& quelle);

// Writes the copied values into the record `ziel` is editing (after AddNew or Edit, before Update),
// except the fields named in `ausgenommen` (the key: the copy keeps its own new number) and fields
// the target does not have. A field that refuses its value keeps what it had; its name is returned.
QStringList DatensatzUebernehmen(const DatensatzKopie& kopie, dao::Recordset& ziel,
                                 const QStringList& ausgenommen = {QStringLiteral("Nr")});

// How many rows of other tables hold a key: one count per reference, in the given order.
struct VerweisAnzahl {
    FeldVerweis verweis;
    long anzahl = 0;
};
std::vector<VerweisAnzahl> VerweiseZaehlen(dao::Database& db, const std::vector<FeldVerweis>& verweise,
                                           const dao::Wert& schluessel);
// The sum of the counts.
long VerweiseGesamt(const std::vector<VerweisAnzahl>& zahlen);

// A table or field name as an SQL identifier: "[Krankenkassen-Nr]". Raises basis::Fehler 3075 for a
// name that cannot be quoted (empty, or holding a bracket).
QString Bezeichner(const QString& name);

} // namespace stammdaten
