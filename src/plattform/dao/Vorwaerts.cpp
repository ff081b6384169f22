// Forward-only reading of a recordset's rows: one statement stepped once, each value read from it
// as the recordset's fields read it, without keys or a row cache.
#include "plattform/dao/RecordsetIntern.h"

namespace dao {

using namespace detail;

// Looks only at the current row's storage class; unlike Value it does no range check, so callers
// pass an index from 0 to n-1.
bool VorwaertsZeile::istNull(int i) const { return sqlite3_column_type(static_cast<sqlite3_stmt*>(st_), i) == SQLITE_NULL; }

// Reads cell i of the current row. An index outside 0..n_-1 throws ElementNichtGefunden. A column
// flagged in roh_ comes back as stored, through liesRoh. Any other column is converted to its
// recorded type through lies, so a Long column holding 7 yields an int 7.
Wert VorwaertsZeile::Value(int i) const
{
    if (i < 0 || i >= n_)
        wirf(fehler::ElementNichtGefunden, QStringLiteral("Element in dieser Auflistung nicht gefunden (%1).").arg(i));
    if (roh_ && roh_[i])
        return liesRoh(static_cast<sqlite3_stmt*>(st_), i);
    return lies(static_cast<sqlite3_stmt*>(st_), i, typen_[i]);
}

// Reports cell i's storage class, with its value in the matching member. The text view points into
// the statement's own memory, so it stays valid only until the next step or the finalize.
VorwaertsZeile::Gespeichert VorwaertsZeile::gespeichert(int i) const
{
    // One call into the statement per cell; the value's own accessors convert nothing here, as
    // each is asked only for the form it holds.
    sqlite3_value* v = sqlite3_column_value(static_cast<sqlite3_stmt*>(st_), i);
    Gespeichert g;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        g.art = Speicherart::Ganzzahl;
        g.ganzzahl = sqlite3_value_int64(v);
        // An integer also fills zahl, so a caller that wants a double reads 3 as 3.0 without
        // asking the statement again.
        g.zahl = static_cast<double>(g.ganzzahl);
        break;
    case SQLITE_FLOAT:
        g.art = Speicherart::Gleitkomma;
        g.zahl = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT: {
        g.art = Speicherart::Text;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        g.text = QByteArrayView(p, sqlite3_value_bytes(v));
        break;
    }
    // A blob carries only its kind; a NULL keeps Gespeichert's defaults.
    case SQLITE_BLOB: g.art = Speicherart::Binaer; break;
    default: break;
    }
    return g;
}

// Steps once through all rows of the recordset's source, calling zeile once per row with the same
// VorwaertsZeile, which reads the current row; values must be taken inside the callback. Any
// Fehler thrown, the callback's included, is remembered on the database and rethrown.
void Recordset::VorwaertsLesen(const std::function<void(const VorwaertsZeile&)>& zeile) const
{
    RecordsetImpl& r = impl();
    r.pruefe();
    DatabaseImpl& d = *r.db;
    try {
        QString sql;
        if (r.typ == RecordsetTyp::Table) {
            // A table recordset reads every column in the table's order, sorted by orderBy when
            // that is set; an empty orderBy leaves only a trailing space.
            sql = QStringLiteral("SELECT * FROM %1 %2").arg(r.basis->qualifiziert(), r.orderBy);
        } else {
            // The text may carry a condition a user wrote: it may only read.
            Database(r.db).NurLesenPruefen(r.quelle);
            sql = r.sql;
        }
        // A statement of its own (not the connection's cache): the recordset's statements stay untouched.
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v3(d.db, text.constData(), static_cast<int>(text.size()), 0, &st, nullptr);
        if (rc != SQLITE_OK) {
            // sqlite3_finalize accepts a null handle, so this is harmless whether or not prepare
            // left a statement.
            sqlite3_finalize(st);
            wirfSqlite(d.db, rc);
        }
        // From here the statement is finalized on every exit, also when wirf or the callback
        // throws.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> halter(st, sqlite3_finalize);
        const int n = static_cast<int>(r.spalten.size());
        // The row reads cells by the recordset's field positions and types, so a query with a
        // different column count is refused before any row is read.
        if (sqlite3_column_count(st) != n)
            wirf(fehler::Allgemein, QStringLiteral("Die Abfrage liefert andere Felder als die Datensatzgruppe."));
        std::vector<Typ> typen;
        typen.reserve(r.spalten.size());
        for (const SpaltenInfo& s : r.spalten) typen.push_back(s.typ);
        // SQLite numbers parameters from 1, so parameter 0 binds to slot 1.
        for (int i = 0; i < r.parameter.size(); ++i) binde(st, i + 1, r.parameter[i]);
        // z keeps the address of typen's storage, which stays in place because typen is not
        // resized after this.
        const VorwaertsZeile z(st, typen.data(), n);
        for (;;) {
            const int s = sqlite3_step(st);
            if (s == SQLITE_DONE) break;
            if (s != SQLITE_ROW) {
                // The extended code lets wirfSqlite tell finer cases apart, such as constraint
                // kinds; when it is 0, the step result is used.
                const int erweitert = sqlite3_extended_errcode(d.db);
                wirfSqlite(d.db, erweitert ? erweitert : s);
            }
            zeile(z);
        }
    } catch (const basis::Fehler& f) {
        // Remembered on the connection, then the same exception goes on to the caller.
        d.fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
}

// Reads the rows of a query text forward, using a cached description of it (rewritten SQL and
// field types). A cached entry is reused only while both the schema state and the statement epoch
// still match the connection's. Otherwise a read-only RecordsetImpl describes the text anew.
void Database::VorwaertsLesen(const QString& jet, const Parameter& parameter,
                              const std::function<void(const VorwaertsZeile&)>& zeile)
{
    DatabaseImpl& d = impl();
    d.pruefeOffen();
    try {
        // The text's description (rewritten SQL, field types) is the one a dynaset of it keeps.
        std::shared_ptr<SqlVorlage> v;
        if (const auto it = d.vorlagen.constFind(jet);
            it != d.vorlagen.constEnd() && (*it)->schemaStand == d.schemaStand && (*it)->stmtEpoche == d.stmtEpoche)
            v = *it;
        if (!v) {
            auto r = std::make_shared<RecordsetImpl>();
            r->db = impl_;
            r->nurLesen = true;
            r->beschreiben(jet);
            v = r->alsVorlage();
            // The cache is bounded coarsely: once it has more than 200 entries, it is emptied
            // before the new one goes in.
            if (d.vorlagen.size() > 200) d.vorlagen.clear();
            d.vorlagen.insert(jet, v);
        }
        std::vector<Typ> typen;
        typen.reserve(v->spalten.size());
        bool offen = false;   // a computed field whose type its first value settles, as in a dynaset
        for (const SpaltenInfo& s : v->spalten) {
            typen.push_back(s.typ);
            // A size of -1 marks a field whose type the description could not settle.
            offen = offen || s.groesse == -1;
        }
        const int n = static_cast<int>(typen.size());
        // One flag per column; 1 means the column is returned as stored, through liesRoh.
        std::vector<char> roh(static_cast<size_t>(n), 0);

        Stmt st(d, v->sql);
        // The check runs on the prepared statement, so a text that would write is refused whatever
        // its wording.
        if (!sqlite3_stmt_readonly(*st))
            wirf(fehler::UngueltigeSql, QStringLiteral("Die Anweisung darf nur lesen."));
        if (sqlite3_column_count(*st) != n)
            wirf(fehler::Allgemein, QStringLiteral("Die Abfrage liefert andere Felder als beschrieben."));
        st.bindAlle(parameter);
        // z holds the addresses of typen and roh, so the changes made on the first row below apply
        // to every read, that row's included.
        const VorwaertsZeile z(*st, typen.data(), n, roh.data());
        for (bool erste = true; st.step(); erste = false) {
            // This runs only on the first row. Each open column takes its type from that row's
            // storage class, so a first value 2.5 makes the column Double for all rows. A NULL
            // there leaves the column raw for the whole run.
            if (erste && offen) {
                for (int i = 0; i < n; ++i) {
                    if (v->spalten[static_cast<size_t>(i)].groesse != -1) continue;
                    switch (sqlite3_column_type(*st, i)) {
                    case SQLITE_INTEGER: typen[static_cast<size_t>(i)] = Typ::Long; break;
                    case SQLITE_FLOAT: typen[static_cast<size_t>(i)] = Typ::Double; break;
                    case SQLITE_BLOB: typen[static_cast<size_t>(i)] = Typ::LongBinary; break;
                    case SQLITE_TEXT: typen[static_cast<size_t>(i)] = Typ::Text; break;
                    default: roh[static_cast<size_t>(i)] = 1; break;
                    }
                }
            }
            zeile(z);
        }
    } catch (const basis::Fehler& f) {
        d.fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
}

} // namespace dao
