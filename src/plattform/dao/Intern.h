#pragma once
// Inside of the database layer; not for use outside src/plattform/dao/.
#include "plattform/dao/Database.h"
#include "plattform/dao/JetSql.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dao::detail {

// --- errors ---
[[noreturn]] void wirf(long nummer, const QString& beschreibung);
// Maps an SQLite failure to Jet's number and raises it; also records it on the database.
[[noreturn]] void wirfSqlite(sqlite3* db, int rc, const QString& kontext = {});
void merkeFehler(long nummer, const QString& beschreibung);

// --- names ---
// Case-folded name for lookups (Unicode: "WÄHRUNG" and "Währung" match).
inline QString falte(const QString& s) { return s.toCaseFolded(); }
// [Name] for SQL text. Jet allows neither ']' nor control characters in a name, and inside brackets
// a ']' would end the name, so such a name is refused (3125) here, wherever it comes from: also a
// table or field name read from a crafted file can never change what a statement does.
inline QString klammer(const QString& name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char(']') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            wirf(3125, QStringLiteral("'%1' ist kein zulässiger Name.").arg(name));
    }
    return QLatin1Char('[') + name + QLatin1Char(']');
}
QString klammerQualifiziert(const QString& name);   // "x.T" -> [x].[T]

// --- types and values ---
Typ typAusDeklaration(const QString& deklariert, long* groesse);
QString deklarationFuer(Typ typ, long groesse);
long standardGroesse(Typ typ);
bool istTextTyp(Typ t);
// Reads column i of a stepped statement as a value of type typ.
Wert lies(sqlite3_stmt* st, int i, Typ typ);
// Reads column i by its storage class (no declared type known).
Wert liesRoh(sqlite3_stmt* st, int i);
// A column of a read row kept as stored until its value is asked for: a cursor that reads a few
// fields of a wide row converts only those. wertAusRoh gives what lies() gives for the same column.
struct RohWert {
    Typ typ = Typ::Text;
    int art = 0;                   // SQLite's storage class
    qint64 ganz = 0;               // INTEGER
    double zahl = 0;               // FLOAT
    quint32 von = 0, laenge = 0;   // TEXT: its UTF-8 bytes in the row's text
};
// False (and nothing kept) for the rare pairs of stored form and type that lies() converts by other
// means: the caller converts those at once.
bool liesAufgeschoben(sqlite3_stmt* st, int i, Typ typ, RohWert& roh, std::string& text);
Wert wertAusRoh(const RohWert& roh, const std::string& text);
// Room for the UTF-8 form of bound texts while their statements run, so that a wide row's texts
// cost no allocation. Emptied when no statement (Stmt) runs any more.
class TextPuffer {
public:
    void leeren() { block_ = 0; pos_ = 0; }
    char* holen(size_t n)
    {
        while (block_ < bloecke_.size()) {
            Block& b = bloecke_[block_];
            if (pos_ + n <= b.groesse) { char* p = b.daten.get() + pos_; pos_ += n; return p; }
            ++block_;
            pos_ = 0;
        }
        const size_t g = std::max<size_t>(n, 64 * 1024);
        bloecke_.push_back(Block{std::make_unique<char[]>(g), g});
        pos_ = n;
        return bloecke_.back().daten.get();
    }
private:
    struct Block { std::unique_ptr<char[]> daten; size_t groesse = 0; };
    std::vector<Block> bloecke_;
    size_t block_ = 0, pos_ = 0;
};

// Binds a value in its stored form (Boolean -1/0, Currency rounded to 4 decimals, dates ISO text).
// With a TextPuffer, texts are bound from it (it must outlive the statement's run).
void binde(sqlite3_stmt* st, int i, const Wert& w, TextPuffer* puffer = nullptr);
// The same rules for one type, without a Wert.
void bindeGeld(sqlite3_stmt* st, int i, basis::Currency c);
void bindeDatum(sqlite3_stmt* st, int i, const QDate& d);   // a valid date
void bindeText(sqlite3_stmt* st, int i, const QString& s, TextPuffer* puffer);
// Converts a value assigned to a field of type typ; raises 3421 when it does not convert.
Wert wandle(const Wert& w, Typ typ);
QString datumText(const QDate& d);
QString datumZeitText(const QDateTime& dt);
// ISO text (or a German/US date text) to a date value; invalid when it is none.
QDateTime datumAusText(const QString& s, bool* nurDatum = nullptr);
QString zahlText(double d);   // shortest text, decimal comma as the German run time writes it

// --- schema as the layer knows it ---
struct Spalte {
    QString name;
    QString deklariert;
    Typ typ = Typ::Text;
    long groesse = 0;
    bool notNull = false;
    bool pk = false;
    bool autoInc = false;
    bool azl = true;          // AllowZeroLength
    bool required = false;
    QString vorgabeText;      // DEFAULT as declared
    Wert vorgabe;             // its value
};

struct IndexInfo {
    QString name;       // DAO name ("PrimaryKey")
    QString sqlName;    // SQLite's name ("" for a rowid key)
    QStringList felder;
    bool unique = false;
    bool primary = false;
};

struct TabellenInfo {
    QString schema;      // "" main, else attached name
    QString name;
    std::vector<Spalte> spalten;
    QHash<QString, int> nachName;   // falte(name) -> index
    std::vector<IndexInfo> indizes;
    int autoIncSpalte = -1;
    bool system = false;
    QString qualifiziert() const { return schema.isEmpty() ? klammer(name) : klammer(schema) + QLatin1Char('.') + klammer(name); }
    int spalte(const QString& n) const { return nachName.value(falte(n), -1); }
    const IndexInfo* index(const QString& n) const;
};

struct RecordsetImpl;
struct WorkspaceImpl;
struct SqlVorlage;

// Prepared statements, cached by text. A statement handed out is reset and unbound; the caller steps
// it and resets it again (Stmt does so) so that no statement stays active.
class Stmt;

struct DatabaseImpl : std::enable_shared_from_this<DatabaseImpl> {
    sqlite3* db = nullptr;
    QString pfad;
    QString schluessel;   // canonical path
    Modus modus = Modus::Geteilt;
    std::weak_ptr<WorkspaceImpl> ws;
    int tiefe = 0;   // transaction depth on this connection

    long letzteNr = 0;
    QString letzteText;
    long betroffen = 0;

    QHash<QString, sqlite3_stmt*> stmts;
    TextPuffer texte;
    quint64 stmtEpoche = 0;
    int aktiveStmts = 0;   // Stmt objects alive (the cache is trimmed only when none is)
    // The schema changed while a statement was running: the cached statements are finalized at the
    // next point where none runs (a statement prepared before a schema change describes its
    // columns as they were until it is stepped).
    bool stmtsVeraltet = false;

    // SQL texts opened as dynasets, described once (Jet text -> description); valid while
    // schemaStand and stmtEpoche are unchanged.
    QHash<QString, std::shared_ptr<SqlVorlage>> vorlagen;

    // Action texts run by Execute, worked out once (Jet text -> plan); the statement is valid while
    // stmtEpoche is unchanged.
    struct AusfuehrPlan {
        JetUmschreibung u;
        QString zielGefaltet;   // the table written, folded; "" when unknown
        bool ddl = false;
        sqlite3_stmt* st = nullptr;
        quint64 epoche = 0;
    };
    QHash<QString, AusfuehrPlan> ausfuehrPlaene;

    // Schema cache, valid while the schema cookie is unchanged.
    QHash<QString, std::shared_ptr<TabellenInfo>> tabellen;   // falte("schema.name") -> info
    int schemaCookie = -1;
    quint64 schemaStand = 1;

    // Change counters: any write bumps datenStand; inserts, deletes, key changes and statements bump
    // the table's mengenStand (keysets of table recordsets are rebuilt when it moved).
    quint64 datenStand = 1;
    QHash<QString, quint64> mengenStaende;
    quint64 mengenStandAlle = 1;
    QHash<QString, qint64> autoIncReserviert;
    int hatBeziehungen = -1;   // cached: the relation catalogue holds rows (-1 unknown)

    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;

    ~DatabaseImpl();
    void pruefeOffen() const;
    void schliessen();

    sqlite3_stmt* vorbereiten(const QString& sql);
    // The same, remembered by the caller: valid while stmtEpoche is unchanged.
    sqlite3_stmt* vorbereiten(const QString& sql, sqlite3_stmt*& gemerkt, quint64& epoche)
    {
        if (stmtsVeraltet && aktiveStmts == 0) stmtsVerwerfen();
        if (gemerkt && epoche == stmtEpoche && db) return gemerkt;
        gemerkt = vorbereiten(sql);
        epoche = stmtEpoche;
        return gemerkt;
    }
    void schemaVerwerfen();
    void pruefeSchema();   // drops the cache when another connection changed the schema
    void stmtsVerwerfen();   // finalizes the cached statements (none may be running)
    std::shared_ptr<TabellenInfo> tabelle(const QString& name);   // nullptr when missing
    std::shared_ptr<TabellenInfo> tabelleOderFehler(const QString& name);
    QStringList tabellenNamen(bool mitSystem);
    void katalogAnlegen();
    bool hatKatalog(const QString& tabelle);
    bool beziehungenDa();   // relations exist
    // The table is the primary table of a relation: deleting or renumbering its rows may cascade.
    bool kaskadiert(const QString& tabelleGefaltet);
    QSet<QString> elternTabellen;

    quint64 mengenStand(const QString& tabelleGefaltet) const;
    void mengeGeaendert(const QString& tabelleGefaltet);
    void alleMengenGeaendert();

    void ausfuehren(const QString& sql);   // plain statement without rows
    long ausfuehrenJet(const QString& jet, const Parameter& p, Option opt);
    // The same with the values bound by binden into the prepared statement.
    long ausfuehrenJetMit(const QString& jet, const std::function<void(Stmt&)>& binden, Option opt);
    void fehlerMerken(long nr, const QString& text) { letzteNr = nr; letzteText = text; }
};

// Steps a cached statement; resets it on destruction.
class Stmt {
public:
    Stmt(DatabaseImpl& d, const QString& sql) : d_(d), st_(d.vorbereiten(sql)) { ++d.aktiveStmts; }
    Stmt(DatabaseImpl& d, sqlite3_stmt* st) : d_(d), st_(st) { ++d.aktiveStmts; }
    ~Stmt()
    {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        if (--d_.aktiveStmts == 0) d_.texte.leeren();
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* operator*() const { return st_; }
    void bind(int i, const Wert& w) { binde(st_, i, w, &d_.texte); }
    void bindAlle(const Parameter& p) { for (int i = 0; i < p.size(); ++i) binde(st_, i + 1, p[i], &d_.texte); }
    TextPuffer& texte() { return d_.texte; }
    bool step();   // true: a row; false: done; raises on failure
private:
    DatabaseImpl& d_;
    sqlite3_stmt* st_;
};

// What SQLite has allocated, in bytes (with the program's own counter, or SQLite's statistics when
// SQLite was in use before the counter could be set).
qint64 speicherBelegt();
bool eigenerSpeicherzaehler();

// The limits of a statement a user wrote, for as long as this object lives: a progress handler
// interrupts the connection's statement once the time or the memory allowed is used up, and no
// string or blob may grow past a few megabytes. A condition typed into a search must not freeze the
// window or take the machine's memory.
class LeseGrenze {
public:
    explicit LeseGrenze(DatabaseImpl& d);
    ~LeseGrenze();
    LeseGrenze(const LeseGrenze&) = delete;
    LeseGrenze& operator=(const LeseGrenze&) = delete;
    // With the failure of the guarded statement: raises the limit's own failure when a limit stopped
    // it (else returns, and the caller raises the original).
    void uebersetzen() const;

    qint64 frist = 0;        // steady clock (ms) at which time is up
    qint64 speicherBis = 0;  // speicherBelegt() at which memory is up
    int grund = 0;           // 1 time, 2 memory

private:
    DatabaseImpl& d_;
    int laengeVorher_ = 0;
};

struct WorkspaceImpl {
    std::vector<std::weak_ptr<DatabaseImpl>> dbs;
    int tiefe = 0;
};

// Test hook: called in CommitTrans just before the outermost COMMIT (a throw simulates a failure).
extern void (*vorCommitTesthaken)();
// How long a connection opened from now on waits for another one's lock, in milliseconds
// (changed by tests only, to keep their waits short).
extern int wartezeitMs;

// Registers collation, functions and the like override on a new connection.
void registriereFunktionen(sqlite3* db);
// The order of the collation "JET" rests on Qt's Unicode tables. A writable file records the
// collation's version (PRAGMA user_version); when it differs from ours, every index on the collation
// is rebuilt (REINDEX) before the file is used. Failures are left to the later use of the file.
void kollationsVersionAbgleichen(sqlite3* db);

// Schema field definition (created by CreateField, kept by TableDef/Index/Relation).
struct FeldDefImpl {
    QString name;
    Typ typ = Typ::Text;
    long groesse = 0;
    bool azl = false;
    bool required = false;
    Wert vorgabe;
    long attribute = 0;
    QString fremdName;
    int ordinal = 0;
    QString quellTabelle;
    // Appended to a table of an open database: changes go to the database.
    std::weak_ptr<DatabaseImpl> db;
    QString tabelle;   // set once appended
};

struct FeldListe {
    std::vector<std::shared_ptr<FeldDefImpl>> felder;
    // Owner, when the list belongs to an appended table definition.
    std::weak_ptr<TableDefImpl> tabelle;
};

struct IndexImpl {
    QString name;
    bool primary = false;
    bool unique = false;
    std::shared_ptr<FeldListe> felder = std::make_shared<FeldListe>();
};

struct TableDefImpl : std::enable_shared_from_this<TableDefImpl> {
    QString name;
    std::weak_ptr<DatabaseImpl> db;   // set once appended (or read from the database)
    bool angehaengt = false;
    long attribute = 0;
    std::shared_ptr<FeldListe> felder = std::make_shared<FeldListe>();
    std::vector<std::shared_ptr<IndexImpl>> indizes;
    void laden(DatabaseImpl& d, const TabellenInfo& t);
};

struct RelationImpl {
    QString name, tabelle, fremdTabelle;
    long attribute = 0;
    std::shared_ptr<FeldListe> felder = std::make_shared<FeldListe>();
    bool angehaengt = false;
};

// Schema operations used by the Fields/Indexes collections and TableDefs.
void spalteAnhaengen(DatabaseImpl& d, const QString& tabelle, const FeldDefImpl& f);
void spalteLoeschen(DatabaseImpl& d, const QString& tabelle, const QString& feld);
void spalteUmbenennen(DatabaseImpl& d, const QString& tabelle, const QString& alt, const QString& neu);
void feldKatalogSchreiben(DatabaseImpl& d, const QString& tabelle, const QString& feld, bool azl, bool required);
void indexAnlegen(DatabaseImpl& d, const QString& tabelle, const IndexImpl& i);
void indexLoeschen(DatabaseImpl& d, const QString& tabelle, const QString& name);
void tabelleAnlegen(DatabaseImpl& d, TableDefImpl& t);

} // namespace dao::detail
