#pragma once
// Database and Workspace over one SQLite connection per opened file.
//
// Every failure raises basis::Fehler (number + description; Jet's numbers where known) and is kept
// in dao::Errors() and in the database's LetzterFehler for the messages' "Fehler:"/"Beschreibung:"
// lines. SQL texts are Jet SQL and are rewritten (see JetSql.h); values from users, files or peers
// go in as bound parameters ('?').
//
// Storage: rollback journal (never WAL), so that a transaction across ATTACHed files commits all or
// nothing; a busy timeout lets other connections and processes share the file.
#include "plattform/dao/Schema.h"

#include <QStringList>
#include <memory>

namespace dao {

class Workspace;

// Whether a condition a user typed is one expression, so that the parentheses a caller puts around
// it hold it: every parenthesis closed within it and never closed before it opened, quotes and
// brackets closed (a doubled quote stays inside), and no comment ("--" or "/*"), which would hide
// what follows it.
bool BedingungAusgewogen(const QString& bedingung);

// The values of one Execute, bound by the caller straight into the statement in the order of its
// parameters, by the rules Execute's values follow (an amount exact, Yes/No as -1/0, a date as ISO
// text): for a caller that writes a wide row many times without a Wert per value.
class Database;

class Bindung {
public:
    void Wert(const dao::Wert& w);
    void Null();
    void Ganzzahl(qint64 v);
    void Boolean(bool v);
    void Zahl(double v);              // Double and Single alike
    void Geld(basis::Currency c);
    void Datum(const QDate& d);       // an invalid date binds Null
    void Text(const QString& t);

private:
    friend class Database;
    Bindung(void* st, void* texte) : st_(st), texte_(texte) {}
    void* st_;
    void* texte_;
    int i_ = 1;
};

class Database {
public:
    Database() = default;   // "Nothing"

    // Opens a file outside any workspace (a private one is used). Raises 3024 when the file does not
    // exist, 3045 when it cannot be had exclusively, 3049 when it is no database.
    static Database Oeffnen(const QString& pfad, Modus modus = Modus::Geteilt);
    // Creates a new, empty database file (raises 3204-like 3012 when the file exists).
    static Database Erstellen(const QString& pfad);

    bool istGesetzt() const { return impl_ != nullptr; }
    bool istOffen() const;
    void Close();              // closes every recordset opened on it
    QString Name() const;      // the file path
    bool Updatable() const;
    dao::Workspace Workspace() const;

    // Executes an action query. Without dbFailOnError a failing statement still raises, but, as with
    // Jet, what the statement changed before the failure may stay; with dbFailOnError the statement
    // is all or nothing (its own savepoint). Returns RecordsAffected.
    long Execute(const QString& sql, Option optionen = dbKeineOption);
    long Execute(const QString& sql, const Parameter& parameter, Option optionen = dbKeineOption);
    // The same with the values bound by the caller (see Bindung).
    long ExecuteGebunden(const QString& sql, const std::function<void(Bindung&)>& binden, Option optionen = dbKeineOption);
    long RecordsAffected() const;
    // The rowid of the row the last successful INSERT on this connection added (an AutoIncrement
    // field's new value), so that a caller need not query for it.
    qint64 LetzteNeueId() const;

    // A table name opens a table-type recordset (index: none until SetIndex); anything else is SQL
    // and opens a dynaset (dbReadOnly for read-only). A stored query's name opens its SQL.
    Recordset OpenRecordset(const QString& quelle, RecordsetTyp typ = dbOpenDefault, Option optionen = dbKeineOption);
    Recordset OpenRecordset(const QString& sql, const Parameter& parameter, RecordsetTyp typ = dbOpenDynaset,
                            Option optionen = dbKeineOption);

    // Runs a SELECT text of the program once, forward only, and hands each row to zeile with the
    // fields as a read-only dynaset of the same text would give them (no keyset, no row cache): for
    // a query walked once from start to end. Only for texts that read (raises 3129 otherwise); not
    // for a condition a user wrote. zeile must not use this database.
    void VorwaertsLesen(const QString& sql, const Parameter& parameter,
                        const std::function<void(const VorwaertsZeile&)>& zeile);

    // A condition or SELECT text a user wrote: compiled once under an authorizer that lets it only read
    // the tables of this database (no write, no ATTACH/DETACH, no PRAGMA, no transaction, no schema
    // change), refused when a second statement follows or when it names another attached file, and
    // then opened as a read-only dynaset. Raises 3129 for a text that would do more than read, 3142
    // for text after the end of the statement, and the engine's error for a text it cannot compile.
    Recordset OpenRecordsetNurLesen(const QString& sql, const Parameter& parameter = {});
    // The same check alone (nothing is run).
    void NurLesenPruefen(const QString& sql);
    // The limits of such a text, while it is read and whenever it is read again (Requery): it is
    // stopped after the time (3 s) or once it used the memory (256 MB), raising 3234 or 3035; no
    // string or blob of it may grow past 16 MB; WITH RECURSIVE is refused. Program-wide.
    static void LeseGrenzenSetzen(int millisekunden, qint64 bytes);

    // --- schema ---
    dao::TableDefs TableDefs() const;
    dao::QueryDefs QueryDefs() const;
    dao::Relations Relations() const;
    TableDef CreateTableDef(const QString& name = {}) const;
    Relation CreateRelation(const QString& name = {}, const QString& tabelle = {}, const QString& fremdTabelle = {},
                            long attribute = 0) const;
    // Stores the query when the SQL is valid (raises otherwise, nothing stored); an empty name gives
    // a temporary query that is not stored.
    QueryDef CreateQueryDef(const QString& name = {}, const QString& sql = {});

    // --- other files on this connection (one transaction covers them) ---
    // ATTACHes the file under the schema name (path bound as a parameter). Tables of it are then
    // "name.Tabelle" in SQL and in OpenRecordset.
    void Attach(const QString& pfad, const QString& schemaName);
    void Detach(const QString& schemaName);

    // The last failure on this database (0 and "" when none yet).
    long LetzteFehlerNummer() const;
    QString LetzteFehlerBeschreibung() const;

    // Compacts the open database into a new file (VACUUM INTO; the target must not exist).
    void CompactInto(const QString& zielPfad);
    // PRAGMA integrity_check; empty list when the file is sound.
    QStringList IntegrityCheck();

    bool operator==(const Database& b) const { return impl_ == b.impl_; }

private:
    friend class Workspace;
    friend class QueryDef;
    friend class Recordset;
    explicit Database(std::shared_ptr<detail::DatabaseImpl> d) : impl_(std::move(d)) {}
    detail::DatabaseImpl& impl() const;
    std::shared_ptr<detail::DatabaseImpl> impl_;
};

namespace detail {
struct WorkspaceImpl;
}

// A workspace: the transactions of the databases opened in it. BeginTrans nests (savepoints);
// CommitTrans and Rollback end the innermost level. Execute and recordset edits alike are covered.
// A database ATTACHed to a connection takes part in that connection's transaction; with the rollback
// journal its commit is all or nothing across the files.
class Workspace {
public:
    Workspace();    // a new workspace
    static Workspace Standard();   // DBEngine.Workspaces(0) of this thread

    Database OpenDatabase(const QString& pfad, Modus modus = Modus::Geteilt);
    Database CreateDatabase(const QString& pfad);
    void BeginTrans();
    // As BeginTrans at the outermost level, but takes the write lock of every file of the
    // connections at once (BEGIN IMMEDIATE): what is read next cannot change before the commit.
    void BeginTransSchreibend();
    void CommitTrans();
    void Rollback();
    // All or nothing: arbeit runs in a level of its own, which commits when arbeit returns; when it
    // throws, the level is rolled back (a rollback that fails too is passed over) and the original
    // failure goes on to the caller.
    void Transaktion(const std::function<void()>& arbeit);
    int TransaktionsTiefe() const;   // 0 outside a transaction

    bool operator==(const Workspace& b) const { return impl_ == b.impl_; }

private:
    friend class Database;
    explicit Workspace(std::shared_ptr<detail::WorkspaceImpl> w) : impl_(std::move(w)) {}
    std::shared_ptr<detail::WorkspaceImpl> impl_;
};

// DBEngine functions on closed files.
// CompactDatabase: copies quelle compacted into ziel (ziel must not exist). Jet's locale and version
// arguments have no meaning here and are not taken.
void CompactDatabase(const QString& quelle, const QString& ziel);
// RepairDatabase: SQLite repairs nothing in place; this checks the file (it must be openable
// exclusively) and raises 3049 with the first finding when it is damaged.
void RepairDatabase(const QString& pfad);

} // namespace dao
