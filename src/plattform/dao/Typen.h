#pragma once
// Shared vocabulary of the database layer: DAO's type codes, option and attribute constants, the value
// type and the error numbers the layer raises. The names follow DAO so that code reads like the
// original ("dbFailOnError", "dbOpenTable", "dbRelationUpdateCascade").
#include "plattform/basis/Currency.h"
#include "plattform/basis/Fehler.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace dao {

// A field value. A null QVariant is Null. Currency values travel as basis::Currency
// (QVariant::fromValue), Booleans as bool, dates as QDate (or QDateTime where a time is stored),
// text as QString, long binary as QByteArray, Byte/Integer/Long as int, Single as float, Double as double.
using Wert = QVariant;

// Values bound to the '?' placeholders of an SQL text, in order.
using Parameter = QList<Wert>;

// A bookmark: opaque bytes, comparable, valid for the recordset and its clones.
using Bookmark = QByteArray;

// DAO's field type codes; the Parts compare them.
enum class Typ : int {
    Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6, Double = 7, Date = 8,
    Binary = 9, Text = 10, LongBinary = 11, Memo = 12
};
inline constexpr Typ dbBoolean = Typ::Boolean;
inline constexpr Typ dbByte = Typ::Byte;
inline constexpr Typ dbInteger = Typ::Integer;
inline constexpr Typ dbLong = Typ::Long;
inline constexpr Typ dbCurrency = Typ::Currency;
inline constexpr Typ dbSingle = Typ::Single;
inline constexpr Typ dbDouble = Typ::Double;
inline constexpr Typ dbDate = Typ::Date;
inline constexpr Typ dbBinary = Typ::Binary;
inline constexpr Typ dbText = Typ::Text;
inline constexpr Typ dbLongBinary = Typ::LongBinary;
inline constexpr Typ dbMemo = Typ::Memo;

// Options of Execute and OpenRecordset (DAO's values). Combine with '|'.
enum Option : int {
    dbKeineOption = 0,
    dbDenyWrite = 1,
    dbReadOnly = 4,
    dbAppendOnly = 8,
    dbFailOnError = 128,
    dbSeeChanges = 512,
};
constexpr Option operator|(Option a, Option b) { return static_cast<Option>(static_cast<int>(a) | static_cast<int>(b)); }

// Recordset kinds. dbOpenDefault opens a table as a table-type recordset and SQL as a dynaset.
enum class RecordsetTyp : int { Default = -1, Table = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };
inline constexpr RecordsetTyp dbOpenDefault = RecordsetTyp::Default;
inline constexpr RecordsetTyp dbOpenTable = RecordsetTyp::Table;
inline constexpr RecordsetTyp dbOpenDynaset = RecordsetTyp::Dynaset;
inline constexpr RecordsetTyp dbOpenSnapshot = RecordsetTyp::Snapshot;
inline constexpr RecordsetTyp dbOpenForwardOnly = RecordsetTyp::ForwardOnly;

// How a database file is opened.
enum class Modus { Geteilt, Exklusiv, NurLesen };

// Recordset::EditMode.
enum EditModus : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// Field attributes.
inline constexpr long dbFixedField = 1;
inline constexpr long dbVariableField = 2;
inline constexpr long dbAutoIncrField = 16;
inline constexpr long dbUpdatableField = 32;

// Table attributes.
inline constexpr long dbSystemObject = static_cast<long>(0x80000002L);

// Relation attributes.
inline constexpr long dbRelationUnique = 1;
inline constexpr long dbRelationDontEnforce = 2;
inline constexpr long dbRelationUpdateCascade = 256;
inline constexpr long dbRelationDeleteCascade = 4096;

// QueryDef types.
inline constexpr int dbQSelect = 0;
inline constexpr int dbQAction = 240;
inline constexpr int dbQDelete = 32;
inline constexpr int dbQUpdate = 48;
inline constexpr int dbQAppend = 64;
inline constexpr int dbQMakeTable = 80;
inline constexpr int dbQDDL = 96;

// Error numbers the layer raises (Jet's own where Jet had one).
namespace fehler {
inline constexpr long KeinAktuellerDatensatz = 3021;  // no current record
inline constexpr long UpdateOhneEdit = 3020;          // Update/CancelUpdate without AddNew or Edit
inline constexpr long DoppelterSchluessel = 3022;     // duplicate value in a unique index
inline constexpr long DateiNichtGefunden = 3024;      // database file not found
inline constexpr long NurLesen = 3027;                // database or object is read-only
inline constexpr long KeinTransaktion = 3034;         // commit/rollback without BeginTrans
inline constexpr long DateiInBenutzung = 3045;        // file already in use (exclusive open)
inline constexpr long KeineDatenbank = 3049;          // not a database / corrupt
inline constexpr long ZuWenigParameter = 3061;        // unknown name in a query
inline constexpr long SyntaxAusdruck = 3075;          // syntax error in a query expression
inline constexpr long SyntaxKriterium = 3077;         // syntax error in a FindFirst criterion
inline constexpr long TabelleNichtGefunden = 3078;    // input table or query not found
inline constexpr long UngueltigeSql = 3129;           // invalid SQL statement
inline constexpr long ObjektExistiert = 3012;         // object already exists
inline constexpr long TabelleExistiert = 3010;        // table already exists
inline constexpr long KeinIndex = 3015;               // not an index of this table
inline constexpr long OhneIndex = 3019;               // operation invalid without a current index
inline constexpr long UngueltigesLesezeichen = 3159;  // not a valid bookmark
inline constexpr long FeldZuKlein = 3163;             // text longer than the field's size
inline constexpr long Zeitueberschreitung = 3234;     // a user's query ran past its time limit
inline constexpr long ZuVielSpeicher = 3035;          // a user's query ran past its memory limit
inline constexpr long DatensatzGesperrt = 3218;       // locked by another connection
inline constexpr long NichtUnterstuetzt = 3251;       // operation not supported for this object
inline constexpr long ElementNichtGefunden = 3265;    // item not found in this collection
inline constexpr long DatensatzGeloescht = 3167;      // record is deleted
inline constexpr long VerknuepfteDatensaetze = 3200;  // delete/change refused: related records exist
inline constexpr long VerknuepfterDatensatzFehlt = 3201; // related record required
inline constexpr long NullNichtErlaubt = 3314;        // required field is Null
inline constexpr long LeerNichtErlaubt = 3315;        // zero-length string not allowed
inline constexpr long FeldExistiert = 3191;           // field defined more than once
inline constexpr long FeldImIndex = 3280;             // field is part of an index
inline constexpr long ObjektUngueltig = 3420;         // object invalid or no longer set
inline constexpr long Typkonvertierung = 3421;        // data type conversion error
inline constexpr long Allgemein = 3146;               // any other engine failure
} // namespace fehler

// One entry of the error list (DAO's Errors collection): the most recent failure of the layer.
struct FehlerEintrag {
    long Number = 0;
    QString Description;
};
// The errors of the last failing operation of this thread (usually one). Empty after a success only
// when cleared by the caller; the layer replaces the list at each failure.
QList<FehlerEintrag> Errors();
void ErrorsLeeren();

// Value conversions at the boundary, usable on any Wert.
basis::Currency alsCurrency(const Wert& w);   // Null -> 0; double rounds half to even at 4 decimals
// (A Currency goes into a Wert as QVariant::fromValue(c), see basis::alsWert.)

} // namespace dao
