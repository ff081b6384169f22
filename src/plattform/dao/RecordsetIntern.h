#pragma once
// Inside of the recordset: the keyset and the cursor over it.
#include "plattform/dao/Intern.h"

#include <QSet>

namespace dao::detail {

// The keys of a recordset's rows, shared with its clones. For a table or an updatable dynaset the keys
// are rowids of the base table; for a read-only query the rows themselves are kept and the keys are
// their numbers. A join that shows a base row more than once (one fund, many rates) numbers its rows
// instead and keeps each row's base rowid beside it: every row keeps its own place, bookmark and
// values of the other tables.
struct Keyset {
    quint64 serie = 0;                       // identifies the keyset in bookmarks
    std::vector<qint64> ids;                 // row identity, unique
    std::vector<qint64> basisIds;            // numbered: per row its base rowid
    bool mitNummern = false;                 // ids are row numbers, not the base rowids
    qint64 gelesen = 0;                      // numbered rows: how many the query gave (later ones were added)
    qint64 naechsteNr = 0;                   // numbered rows: the number of the next row added
    std::vector<std::vector<Wert>> zusatz;   // per row: values not read from the base table
    QHash<qint64, int> index;                // id -> position, rebuilt when stale
    bool indexGueltig = false;
    quint64 version = 1;                     // bumps when positions shift
    quint64 mengenStand = 0;                 // table type: the table's mengenStand it was built at
    bool gebaut = false;

    bool nummeriert() const { return mitNummern; }
    qint64 basisId(int p) const { return mitNummern ? basisIds[p] : ids[p]; }

    int position(qint64 id)
    {
        if (!indexGueltig) {
            index.clear();
            index.reserve(static_cast<qsizetype>(ids.size()));
            for (size_t i = 0; i < ids.size(); ++i) index.insert(ids[i], static_cast<int>(i));
            indexGueltig = true;
        }
        return index.value(id, -1);
    }
};

// A row's values, each converted from its stored form when it is first asked for: the posting
// reads some ninety fields of a run's 131, the pay run a few dozen of the employee's.
struct Zeile {
    std::vector<Wert> werte;
    std::vector<RohWert> roh;
    std::vector<char> offen;   // 1: werte[i] is still to be made from roh[i]
    std::string text;          // the texts of roh

    size_t size() const { return werte.size(); }
    void clear()
    {
        werte.clear();
        offen.clear();
    }
    // Every value already converted.
    void setzeAlle(const std::vector<Wert>& w)
    {
        werte = w;
        offen.assign(werte.size(), 0);
    }
    void setzeAlle(std::vector<Wert>&& w)
    {
        werte = std::move(w);
        offen.assign(werte.size(), 0);
    }
    const Wert& operator[](size_t i)
    {
        if (offen[i]) {
            werte[i] = wertAusRoh(roh[i], text);
            offen[i] = 0;
        }
        return werte[i];
    }
    void setze(size_t i, Wert w)
    {
        werte[i] = std::move(w);
        offen[i] = 0;
    }
};

struct SpaltenInfo {
    QString name;
    QString quellTabelle, quellFeld;
    Typ typ = Typ::Text;
    long groesse = 0;
    int basis = -1;    // column of the base table
    int zusatz = -1;   // index into Keyset::zusatz
    int zeile = -1;    // index into the fetched base row
};

// A statement remembered by a hot path: valid while the connection's stmtEpoche is unchanged.
struct GemerktesStmt {
    QString sql;
    sqlite3_stmt* st = nullptr;
    quint64 epoche = 0;
};

// What opening an SQL text as a dynaset works out before any row is read: the rewrite, the columns
// and their types, the base table and the statements. Worked out once per text and connection and
// reused by the next open while the schema is the same (see RecordsetImpl::oeffneSql).
struct SqlVorlage {
    quint64 schemaStand = 0;
    quint64 stmtEpoche = 0;
    QString sql, sqlMitRowid;
    std::shared_ptr<TabellenInfo> basis;
    QString basisGefaltet;
    bool materialisiert = false;
    std::vector<SpaltenInfo> spalten;
    QHash<QString, int> nachName, nachNameExakt;
    QString zeilenSql;
    std::vector<int> zeilenSpalten;
    GemerktesStmt keysStmt, zeilenStmt, blockStmt;
    int neuVorbereitet = 0;   // SQLITE_STMTSTATUS_REPREPARE of keysStmt when described
};

// The text of an INSERT or UPDATE of some columns, kept for the next write of the same columns
// (a month writes the same few columns of every run): valid while the schema, the base table and
// the current index are those it was made for.
struct GemerktesSchreiben {
    GemerktesStmt stmt;
    std::vector<int> spalten;
    quint64 schemaStand = 0;
    const void* basis = nullptr;
    QString index;
    bool schluessel = false;   // UPDATE: a column of an index is written

    bool passt(const std::vector<int>& s, quint64 stand, const void* b, const QString& ix) const
    {
        return !stmt.sql.isEmpty() && spalten == s && schemaStand == stand && basis == b && index == ix;
    }
    void merken(const QString& sql, const std::vector<int>& s, quint64 stand, const void* b, const QString& ix)
    {
        if (stmt.sql != sql) {
            stmt.sql = sql;
            stmt.st = nullptr;
        }
        spalten = s;
        schemaStand = stand;
        basis = b;
        index = ix;
    }
};

struct RecordsetImpl : std::enable_shared_from_this<RecordsetImpl> {
    std::shared_ptr<DatabaseImpl> db;
    bool geschlossen = false;
    RecordsetTyp typ = RecordsetTyp::Dynaset;
    QString quelle;            // table name or Jet SQL
    Parameter parameter;
    bool nurLesen = false;
    bool begrenzt = false;     // a user's condition: every run of it under a LeseGrenze

    std::shared_ptr<TabellenInfo> basis;   // base table; null when not updatable
    QString basisGefaltet;
    QString sql;               // rewritten SQL (dynaset)
    QString sqlMitRowid;       // with the base rowid as last column "zq_rowid"
    QString findenSql;         // the same without an ORDER BY that only orders (FindFirst and the like)
    bool materialisiert = false;

    std::vector<SpaltenInfo> spalten;
    QHash<QString, int> nachName;
    QString zeilenSql;         // SELECT base columns WHERE rowid=?
    QString zeilenListe;       // those columns
    std::vector<int> zeilenSpalten;   // base columns fetched, in order

    std::shared_ptr<Keyset> keys;

    // Remembered statements of the hot paths.
    using Gemerkt = GemerktesStmt;
    Gemerkt zeilenStmt, seekStmt[6], maxStmt, insertAlle, keysStmt;
    QString seekOp[6];                // per number of keys, without and with the row
    std::vector<int> indexSpalten;    // base columns of the current index's fields
    bool seekZeileHolen = true;       // outside transactions a seek reads its row along
    bool seekZeileUngenutzt = false;  // ... and nobody has read it yet
    bool seekOhneZeile = false;       // the last seek found a row without reading it
    QHash<QString, int> nachNameExakt;
    QHash<int, GemerktesSchreiben> updateEinzeln;   // by its one column, -1 for several
    GemerktesSchreiben insertTeil;                   // an INSERT of some of the columns
    Gemerkt blockStmt;
    static constexpr int blockGroesse = 32;
    QHash<qint64, std::vector<Wert>> block;   // rows read ahead
    quint64 blockStand = 0;

    // Cursor.
    int pos = -1;              // position in keys->ids; -2: not yet looked up (after Seek/Bookmark)
    quint64 posVersion = 0;
    qint64 aktId = 0;          // identity of the current row in the keyset
    qint64 aktBasis = 0;       // its base rowid (the same unless the keyset is numbered)
    bool hatAkt = false;
    bool geloescht = false;    // the current row was deleted through this cursor
    bool bof = false, eof = false;
    bool noMatch = false;

    // Table type: current index.
    QString indexName;
    QStringList indexFelder;
    QString orderBy;           // "ORDER BY ..., rowid"

    // Row cache of the current row.
    Zeile zeile;
    qint64 zeileId = 0;
    quint64 zeileStand = 0;
    bool zeileGueltig = false;
    bool zeileAusBlock = false;   // it was taken from the rows read ahead

    // Edit buffer.
    EditModus modus = dbEditNone;
    Zeile puffer;
    std::vector<Wert> vorgaben;          // a new row's defaults (AddNew)
    std::shared_ptr<TabellenInfo> vorgabenBasis;
    std::vector<int> autoIncSpalten;
    std::vector<int> schreibSpalten;     // Update's columns written (kept for its capacity)
    std::vector<char> geaendert;
    qint64 neueId = 0;
    Bookmark lastModified;

    void pruefe() const;
    void oeffneTabelle(const QString& name);
    void oeffneSql(const QString& jet, const Parameter& p, bool leseZugriff);
    void beschreiben(const QString& jet);
    std::shared_ptr<SqlVorlage> alsVorlage();
    void uebernehmen(const SqlVorlage& v);
    void spaltenFuerBasis();
    void keysBauen();
    void nummerierenWennNoetig(Keyset& k);
    void keysPruefen();
    int aktuellePosition();
    void setzeAuf(int p);
    void zeileLaden();
    void zeileAufschiebendLesen(sqlite3_stmt* st, int versatz);
    Wert wert(int spalte);
    void setze(int spalte, const Wert& w);
    int spalteNachName(const QString& name) const;
    std::vector<Wert> zusatzFuer(qint64 id);
    Bookmark bookmarkFuer(qint64 id) const;
    void nachRollback();
    void finden(const QString& kriterium, int start, int richtung);
};

} // namespace dao::detail
