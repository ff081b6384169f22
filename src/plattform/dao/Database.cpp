// Database, Workspace and the connection underneath: opening, statements, schema cache, Execute,
// transactions.
#include "plattform/dao/Intern.h"
#include "plattform/dao/JetSql.h"
#include "plattform/dao/RecordsetIntern.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

namespace dao {
namespace detail {

// When set, called just before each top-level COMMIT.
void (*vorCommitTesthaken)() = nullptr;
// The busy timeout given to every connection, in milliseconds; during an exclusive open it is
// lowered to 300 for a while and then restored.
int wartezeitMs = 3000;

namespace {
// Files this process has open: SQLite holds no lock on an idle connection, so an exclusive open
// must know of the other connections of the process itself.
struct Offen {
    // Number of shared or read-only connections of this process on the file.
    int geteilt = 0;
    // Set while a connection of this process holds the file exclusively.
    bool exklusiv = false;
};
// Guards g_offen, because connections may be opened from several threads, each with its own
// standard workspace.
QMutex g_offenSperre;
QHash<QString, Offen> g_offen;

void pragmaAusfuehren(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    // sqlite3_exec may run several statements separated by ';'; its error text is freed unused,
    // since wirfSqlite reports from the connection.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) wirfSqlite(db, rc);
}
} // namespace

bool Stmt::step()
{
    // SQLITE_ROW yields true, SQLITE_DONE false, and any other code throws.
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The extended code is taken before the reset, so it is the step's own failure that is
    // reported; the reset makes the cached statement usable again.
    const int erweitert = sqlite3_extended_errcode(d_.db);
    sqlite3_reset(st_);
    wirfSqlite(d_.db, erweitert ? erweitert : rc);
}

namespace {
void abmelden(const QString& schluessel, Modus modus);
}

DatabaseImpl::~DatabaseImpl() { schliessen(); }

void DatabaseImpl::pruefeOffen() const
{
    if (!db) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
}

void DatabaseImpl::schliessen()
{
    // Recordsets are only marked closed; they are held weakly and may outlive the connection.
    for (auto& w : recordsets)
        if (auto r = w.lock()) r->geschlossen = true;
    recordsets.clear();
    vorlagen.clear();
    ausfuehrPlaene.clear();
    for (sqlite3_stmt* st : std::as_const(stmts)) sqlite3_finalize(st);
    stmts.clear();
    // The epoch tells holders of statement pointers taken earlier that those pointers are
    // finalized.
    ++stmtEpoche;
    stmtsVeraltet = false;
    if (db) {
        // A transaction still open at close is rolled back.
        if (tiefe > 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        db = nullptr;
        // Releases the process-wide registration, so another exclusive open of the file becomes
        // possible.
        abmelden(schluessel, modus);
    }
    tiefe = 0;
    tabellen.clear();
}

void DatabaseImpl::stmtsVerwerfen()
{
    for (sqlite3_stmt* st : std::as_const(stmts)) sqlite3_finalize(st);
    stmts.clear();
    ++stmtEpoche;
    stmtsVeraltet = false;
}

sqlite3_stmt* DatabaseImpl::vorbereiten(const QString& sql)
{
    pruefeOffen();
    // Statements marked stale by a schema change are finalized only when none is stepping, since
    // finalizing a running statement would break its reader.
    if (stmtsVeraltet && aktiveStmts == 0) stmtsVerwerfen();
    const auto it = stmts.constFind(sql);
    // Statements are cached by their exact SQL text; the same text always returns the same
    // prepared statement.
    if (it != stmts.constEnd()) return *it;
    // A cache of more than 400 statements is dropped as a whole, again only while none is active.
    if (stmts.size() > 400 && aktiveStmts == 0) stmtsVerwerfen();
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v3(db, u.constData(), static_cast<int>(u.size()), SQLITE_PREPARE_PERSISTENT, &st, &rest);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        wirfSqlite(db, rc);
    }
    // Text consisting only of blanks or comments prepares to a null statement.
    if (!st) wirf(fehler::UngueltigeSql, QStringLiteral("Ungültige SQL-Anweisung; leere Anweisung."));
    // Only blanks and semicolons may follow the statement: "SELECT 1;;" passes, while "SELECT 1;
    // SELECT 2" throws.
    if (rest) {
        QByteArray r(rest);
        r = r.trimmed();
        while (r.startsWith(';')) r = r.mid(1).trimmed();
        if (!r.isEmpty()) {
            sqlite3_finalize(st);
            wirf(fehler::UngueltigeSql, QStringLiteral("Zeichen gefunden nach dem Ende der SQL-Anweisung."));
        }
    }
    stmts.insert(sql, st);
    return st;
}

void DatabaseImpl::ausfuehren(const QString& sql)
{
    pruefeOffen();
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    // The extended code is reported, e.g. a constraint's subtype rather than plain
    // SQLITE_CONSTRAINT.
    if (rc != SQLITE_OK) wirfSqlite(db, sqlite3_extended_errcode(db));
}

// A table's counter is its own count plus the count for all tables, so a change to one table or to
// all raises the value; datenStand also rises with every change.
quint64 DatabaseImpl::mengenStand(const QString& t) const { return mengenStandAlle + mengenStaende.value(t, 0); }
void DatabaseImpl::mengeGeaendert(const QString& t) { ++mengenStaende[t]; ++datenStand; }
void DatabaseImpl::alleMengenGeaendert() { ++mengenStandAlle; ++datenStand; }

bool DatabaseImpl::beziehungenDa()
{
    // -1 means not yet read, 0 no relations, 1 relations present.
    if (hatBeziehungen < 0) {
        // Kept only when read to the end: a failed read must not leave "no relations" behind.
        int da = 0;
        QSet<QString> eltern;
        if (hatKatalog(QStringLiteral("MSysZQBeziehungen"))) {
            Stmt st(*this, QStringLiteral("SELECT Tabelle, Attribute FROM MSysZQBeziehungen"));
            while (st.step()) {
                da = 1;
                // Only relations that cascade updates or deletes make their table a parent whose
                // writes can touch other tables.
                if (sqlite3_column_int(*st, 1) & (dbRelationUpdateCascade | dbRelationDeleteCascade))
                    eltern.insert(falte(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(*st, 0)))));
            }
        }
        // Assigned only after the loop: if reading throws, hatBeziehungen stays -1 and the next
        // call reads again.
        elternTabellen = std::move(eltern);
        hatBeziehungen = da;
    }
    return hatBeziehungen > 0;
}

bool DatabaseImpl::kaskadiert(const QString& tabelleGefaltet)
{
    // Used by ausfuehrenJetMit to widen a write on a parent table to all tables.
    return beziehungenDa() && elternTabellen.contains(tabelleGefaltet);
}

void DatabaseImpl::schemaVerwerfen()
{
    hatBeziehungen = -1;
    tabellen.clear();
    ++schemaStand;
    ++datenStand;
    // Resetting the cookie makes the next pruefeSchema record the new version without treating it
    // as a change from another connection.
    schemaCookie = -1;
    // Statements prepared before the change would describe the old columns until stepped.
    if (aktiveStmts == 0) stmtsVerwerfen();
    else stmtsVeraltet = true;
}

void DatabaseImpl::pruefeSchema()
{
    pruefeOffen();
    Stmt st(*this, QStringLiteral("PRAGMA schema_version"));
    int cookie = -1;
    if (st.step()) cookie = sqlite3_column_int(*st, 0);
    if (cookie != schemaCookie) {
        // The first reading after open or after schemaVerwerfen only records the version.
        const bool bekannt = schemaCookie != -1;
        hatBeziehungen = -1;
        tabellen.clear();
        ++schemaStand;
        schemaCookie = cookie;
        if (bekannt) {
            // Another connection changed the schema.
            ++datenStand;
            // Marked stale rather than finalized, as statements may still be stepping; vorbereiten
            // drops them once none is active.
            stmtsVeraltet = true;
        }
    }
}

bool DatabaseImpl::hatKatalog(const QString& tabelle)
{
    Stmt st(*this, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
    st.bind(1, tabelle);
    return st.step();
}

void DatabaseImpl::katalogAnlegen()
{
    // Both checks must pass to skip; otherwise IF NOT EXISTS completes a partial catalogue without
    // touching the tables already there.
    if (hatKatalog(QStringLiteral("MSysZQFelder")) && hatKatalog(QStringLiteral("MSysZQAbfragen"))) return;
    ausfuehren(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS MSysZQFelder (Tabelle TEXT NOT NULL, Feld TEXT NOT NULL, AllowZeroLength INTEGER, "
        "Required INTEGER, PRIMARY KEY (Tabelle, Feld));"
        "CREATE TABLE IF NOT EXISTS MSysZQIndizes (SqlName TEXT PRIMARY KEY, Tabelle TEXT NOT NULL, Name TEXT NOT NULL, "
        "Primaer INTEGER);"
        "CREATE TABLE IF NOT EXISTS MSysZQBeziehungen (Name TEXT PRIMARY KEY, Tabelle TEXT, FremdTabelle TEXT, "
        "Attribute INTEGER, Felder TEXT);"
        "CREATE TABLE IF NOT EXISTS MSysZQAbfragen (Name TEXT PRIMARY KEY, SQL TEXT, Typ INTEGER)"));
    // The new tables change the schema, so the cached table descriptions and statements are
    // dropped.
    schemaVerwerfen();
}

QStringList DatabaseImpl::tabellenNamen(bool mitSystem)
{
    QStringList r;
    // Names come in the order of sqlite_master's rows.
    Stmt st(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite*' ORDER BY rowid"));
    while (st.step()) {
        const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(*st, 0)));
        // The MSys prefix is compared without regard to case.
        if (!mitSystem && n.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) continue;
        r << n;
    }
    return r;
}

namespace {
QString spaltenText(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    // A NULL column gives a null QString.
    return p ? QString::fromUtf8(p) : QString();
}
} // namespace

std::shared_ptr<TabellenInfo> DatabaseImpl::tabelle(const QString& nameIn)
{
    // Checked first, so a table cached before another connection altered the schema is described
    // anew.
    pruefeSchema();
    QString schema, name = nameIn.trimmed();
    // Accepted forms: "[Kunden]" gives name Kunden; "ext.Kunden", "ext.[Kunden]" and
    // "[ext].[Kunden]" give schema ext and name Kunden; anything else is a plain name in the main
    // database.
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) && !name.contains(QLatin1String("].["))) name = name.mid(1, name.size() - 2);
    else {
        static const QRegularExpression q(QStringLiteral("^\\[?([^\\].]+)\\]?\\.\\[?([^\\]]+)\\]?$"));
        const auto m = q.match(name);
        if (m.hasMatch()) { schema = m.captured(1); name = m.captured(2); }
    }
    // The cache key holds both schema and name in folded form, so spellings that fold alike share
    // one entry.
    const QString schluessel = falte(schema + QLatin1Char('.') + name);
    if (auto it = tabellen.constFind(schluessel); it != tabellen.constEnd()) return *it;

    const QString master = schema.isEmpty() ? QStringLiteral("sqlite_master") : klammer(schema) + QStringLiteral(".sqlite_master");
    QString echt, ddl;
    try {
        // The schema's table list is scanned and compared in folded form, so the stored spelling
        // of the name is found and kept in echt.
        Stmt st(*this, QStringLiteral("SELECT name, sql FROM %1 WHERE type='table'").arg(master));
        const QString f = falte(name);
        while (st.step()) {
            const QString n = spaltenText(*st, 0);
            if (falte(n) == f) { echt = n; ddl = spaltenText(*st, 1); break; }
        }
    } catch (const basis::Fehler& f) {
        // No such attached database: the table is missing. A file that cannot be read (locked,
        // damaged) says so.
        if (schema.isEmpty() || f.nummer() != fehler::TabelleNichtGefunden) throw;
        return nullptr;
    }
    // SQLite's internal tables are never described.
    if (echt.isEmpty() || echt.startsWith(QLatin1String("sqlite_"))) return nullptr;
    auto t = std::make_shared<TabellenInfo>();
    t->schema = schema;
    t->name = echt;
    t->system = echt.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
    const QString pfx = schema.isEmpty() ? QString() : klammer(schema) + QLatin1Char('.');
    // AUTOINCREMENT anywhere in the DDL, together with a primary key column declared exactly
    // INTEGER, marks that column, e.g. "ID INTEGER PRIMARY KEY AUTOINCREMENT".
    const bool autoinc = ddl.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    {
        Stmt st(*this, QStringLiteral("PRAGMA %1table_info(%2)").arg(pfx, klammer(echt)));
        while (st.step()) {
            Spalte s;
            s.name = spaltenText(*st, 1);
            s.deklariert = spaltenText(*st, 2);
            s.notNull = sqlite3_column_int(*st, 3) != 0;
            s.vorgabeText = spaltenText(*st, 4);
            s.pk = sqlite3_column_int(*st, 5) != 0;
            s.typ = typAusDeklaration(s.deklariert, &s.groesse);
            if (s.pk && autoinc && s.deklariert.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                s.autoInc = true;
                t->autoIncSpalte = static_cast<int>(t->spalten.size());
            }
            // nachName maps the folded column name to its position in spalten.
            t->nachName.insert(falte(s.name), static_cast<int>(t->spalten.size()));
            t->spalten.push_back(std::move(s));
        }
    }
    // Defaults: evaluate each declared expression once.
    for (Spalte& s : t->spalten) {
        if (s.vorgabeText.isEmpty()) continue;
        try {
            // Each default expression is evaluated once here; one that fails to evaluate leaves
            // the column without a stored default.
            Stmt st(*this, QStringLiteral("SELECT ") + s.vorgabeText);
            if (st.step()) s.vorgabe = wandle(liesRoh(*st, 0), s.typ);
        } catch (const basis::Fehler&) {
        }
    }
    // Catalogue: zero-length permission, required, index names.
    QHash<QString, QPair<QString, bool>> indexNamen;   // sqlName -> (DAO name, primary)
    // The catalogue lives only in the main database, so attached tables have no zero-length,
    // required or index-name entries.
    if (schema.isEmpty() && hatKatalog(QStringLiteral("MSysZQFelder"))) {
        Stmt st(*this, QStringLiteral("SELECT Feld, AllowZeroLength, Required FROM MSysZQFelder WHERE Tabelle=?"));
        st.bind(1, echt);
        while (st.step()) {
            const int i = t->spalte(spaltenText(*st, 0));
            if (i < 0) continue;
            // A NULL entry leaves the column's own setting.
            if (sqlite3_column_type(*st, 1) != SQLITE_NULL) t->spalten[i].azl = sqlite3_column_int(*st, 1) != 0;
            if (sqlite3_column_type(*st, 2) != SQLITE_NULL) t->spalten[i].required = sqlite3_column_int(*st, 2) != 0;
        }
        Stmt ix(*this, QStringLiteral("SELECT SqlName, Name, Primaer FROM MSysZQIndizes WHERE Tabelle=?"));
        ix.bind(1, echt);
        while (ix.step()) indexNamen.insert(spaltenText(*ix, 0), {spaltenText(*ix, 1), sqlite3_column_int(*ix, 2) != 0});
    }
    {
        struct Roh { QString sqlName; bool unique; QString herkunft; };
        std::vector<Roh> roh;
        {
            Stmt st(*this, QStringLiteral("PRAGMA %1index_list(%2)").arg(pfx, klammer(echt)));
            while (st.step()) roh.push_back({spaltenText(*st, 1), sqlite3_column_int(*st, 2) != 0, spaltenText(*st, 3)});
        }
        bool primaerDa = false;
        for (const Roh& r : roh) {
            IndexInfo i;
            i.sqlName = r.sqlName;
            i.unique = r.unique;
            Stmt st(*this, QStringLiteral("PRAGMA %1index_info(%2)").arg(pfx, klammer(r.sqlName)));
            while (st.step()) i.felder << spaltenText(*st, 2);
            // Index names are resolved in order: a catalogue entry first, then the SQLite primary
            // key as "PrimaryKey", else the SQL name with a "table_" prefix removed, e.g.
            // "Kunden_Name" on table Kunden becomes "Name".
            if (auto it = indexNamen.constFind(r.sqlName); it != indexNamen.constEnd()) {
                i.name = it->first;
                i.primary = it->second;
            } else if (r.herkunft == QLatin1String("pk")) {
                i.name = QStringLiteral("PrimaryKey");
                i.primary = true;
            } else {
                i.name = r.sqlName;
                const QString pre = echt + QLatin1Char('_');
                if (i.name.startsWith(pre)) i.name = i.name.mid(pre.size());
            }
            primaerDa = primaerDa || i.primary;
            t->indizes.push_back(i);
        }
        const auto rowidName = indexNamen.constFind(QStringLiteral("rowid:") + echt);
        // An INTEGER PRIMARY KEY aliases the rowid and gets no entry in index_list, so it is added
        // as the primary index, under the catalogue name stored as "rowid:" plus the table name if
        // there is one.
        if (!primaerDa && t->autoIncSpalte >= 0) {
            IndexInfo i;
            i.name = rowidName != indexNamen.constEnd() ? rowidName->first : QStringLiteral("PrimaryKey");
            i.felder << t->spalten[t->autoIncSpalte].name;
            i.unique = i.primary = true;
            t->indizes.push_back(i);
        } else if (t->autoIncSpalte >= 0) {
            // The rowid key beside a composite primary key: Jet would show it as an index of its own.
            IndexInfo i;
            i.name = t->spalten[t->autoIncSpalte].name;
            i.felder << t->spalten[t->autoIncSpalte].name;
            i.unique = true;
            t->indizes.push_back(i);
        }
    }
    // The description is cached until the schema changes.
    tabellen.insert(schluessel, t);
    return t;
}

std::shared_ptr<TabellenInfo> DatabaseImpl::tabelleOderFehler(const QString& name)
{
    auto t = tabelle(name);
    if (!t)
        wirf(fehler::TabelleNichtGefunden,
             QStringLiteral("Das Microsoft Jet-Datenbankmodul kann die Eingabetabelle oder Abfrage '%1' nicht finden.").arg(name));
    return t;
}

namespace {
bool leer(QChar c) { return c.isSpace(); }
// Letters and digits of any script count, as do combining marks.
bool wortZeichen(QChar c) { return c == QLatin1Char('_') || c.isLetterOrNumber() || c.isMark(); }

// Skips blanks from i; the number of blanks skipped.
qsizetype blanks(const QString& s, qsizetype& i)
{
    const qsizetype start = i;
    while (i < s.size() && leer(s[i])) ++i;
    // Callers use the count to require at least one blank between words.
    return i - start;
}

// The keyword at i (ASCII, any case); i moves past it when it is there.
bool schluesselwort(const QString& s, qsizetype& i, QLatin1StringView wort)
{
    // There is no word-boundary check: "INSERTX" matches INSERT, and the blank required next then
    // fails.
    if (i + wort.size() > s.size() || QStringView(s).mid(i, wort.size()).compare(wort, Qt::CaseInsensitive) != 0) return false;
    i += wort.size();
    return true;
}

// A word of letters, digits and underscores at i, which moves past it.
bool wort(const QString& s, qsizetype& i)
{
    const qsizetype start = i;
    while (i < s.size() && wortZeichen(s[i])) ++i;
    return i > start;
}

// The table name at i: [name] or a plain word; empty when none.
QString tabellenName(const QString& s, qsizetype i)
{
    if (i < s.size() && s[i] == QLatin1Char('[')) {
        const qsizetype ende = s.indexOf(QLatin1Char(']'), i + 1);
        // A missing ']' (indexOf gives -1) and "[]" both give an empty name.
        if (ende <= i + 1) return {};
        return s.mid(i + 1, ende - i - 1);
    }
    const qsizetype start = i;
    wort(s, i);
    return s.mid(start, i - start);
}

// The table an action statement writes ("" when unknown): INSERT [OR x] INTO t, REPLACE INTO t,
// UPDATE [OR x] t, DELETE FROM t. Read by hand, as it runs for every statement executed.
QString zielTabelle(const QString& sql)
{
    // Examples: "INSERT OR REPLACE INTO [Kunden] ..." gives Kunden, "UPDATE Kunden SET ..." gives
    // Kunden, "DELETE FROM Kunden" gives Kunden, and SELECT or WITH statements give "".
    qsizetype i = 0;
    blanks(sql, i);
    if (schluesselwort(sql, i, QLatin1StringView("INSERT"))) {
        if (!blanks(sql, i)) return {};
        qsizetype j = i;
        // The "OR x" clause is taken over only when complete; otherwise i stays right after INSERT
        // and INTO is expected there.
        if (schluesselwort(sql, j, QLatin1StringView("OR")) && blanks(sql, j) && wort(sql, j) && blanks(sql, j)) i = j;
        if (!schluesselwort(sql, i, QLatin1StringView("INTO"))) return {};
    } else if (schluesselwort(sql, i, QLatin1StringView("REPLACE"))) {
        if (!blanks(sql, i) || !schluesselwort(sql, i, QLatin1StringView("INTO"))) return {};
    } else if (schluesselwort(sql, i, QLatin1StringView("UPDATE"))) {
        qsizetype j = i;
        // For UPDATE OR x the name follows the conflict word; when none is found there, the plain
        // path below reads the name right after UPDATE.
        if (blanks(sql, j) && schluesselwort(sql, j, QLatin1StringView("OR")) && blanks(sql, j) && wort(sql, j)) {
            qsizetype k = j;
            if (blanks(sql, k)) {
                const QString t = tabellenName(sql, k);
                if (!t.isEmpty()) return t;
            }
        }
    } else if (schluesselwort(sql, i, QLatin1StringView("DELETE"))) {
        if (!blanks(sql, i) || !schluesselwort(sql, i, QLatin1StringView("FROM"))) return {};
    } else {
        return {};
    }
    if (!blanks(sql, i)) return {};
    return tabellenName(sql, i);
}

bool istDdl(const QString& sql)
{
    qsizetype i = 0;
    blanks(sql, i);
    for (const char* w : {"CREATE", "ALTER", "DROP"}) {
        qsizetype j = i;
        if (schluesselwort(sql, j, QLatin1StringView(w))) {
            // The keyword counts only when the text ends there or the next character is not an
            // ASCII word character: "DROP TABLE" counts, "DROPPED" does not.
            const bool grenze = j >= sql.size() || !(sql[j].unicode() < 0x80 && wortZeichen(sql[j]));
            if (grenze) return true;
        }
    }
    return false;
}
} // namespace

long DatabaseImpl::ausfuehrenJet(const QString& jet, const Parameter& p, Option opt)
{
    return ausfuehrenJetMit(jet, [&p](Stmt& st) { st.bindAlle(p); }, opt);
}

long DatabaseImpl::ausfuehrenJetMit(const QString& jet, const std::function<void(Stmt&)>& binden, Option opt)
{
    pruefeOffen();
    // What the text needs besides its values (rewrite, target table, statement) is worked out once
    // per text and connection: a month's run executes the same few texts many thousand times.
    auto plan = ausfuehrPlaene.find(jet);
    if (plan == ausfuehrPlaene.end()) {
        // The plan cache is emptied as a whole once it holds more than 400 texts.
        if (ausfuehrPlaene.size() > 400) ausfuehrPlaene.clear();
        AusfuehrPlan neu;
        neu.u = JetSqlUmschreiben(jet);
        neu.ddl = istDdl(neu.u.sql);
        // Only non-DDL texts need a target; an empty one means "unknown" and later marks all
        // tables changed.
        if (!neu.ddl) neu.zielGefaltet = falte(zielTabelle(neu.u.sql));
        plan = ausfuehrPlaene.insert(jet, std::move(neu));
    }
    const JetUmschreibung& u = plan->u;
    try {
        if (!u.inDatei.isEmpty()) {
            // INSERT INTO t IN 'datei': the file is attached for this statement; Jet matches columns by name.
            if (!QFileInfo::exists(u.inDatei))
                wirf(fehler::DateiNichtGefunden, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(u.inDatei));
            {
                Stmt a(*this, QStringLiteral("ATTACH ? AS zq_in"));
                a.bind(1, u.inDatei);
                a.step();
            }
            long n = 0;
            try {
                // The schema cache is dropped so that the tables under zq_in can be found.
                schemaVerwerfen();
                QString sql;
                if (u.inSelectStern) {
                    auto ziel = tabelleOderFehler(QStringLiteral("zq_in.") + u.inTabelle);
                    auto quelle = tabelleOderFehler(u.inQuelle);
                    QStringList spalten;
                    // SELECT * copies only the columns both tables have, in the target's order:
                    // target (A,B,C) and source (B,C,D) give "(B, C) SELECT B, C".
                    for (const Spalte& s : ziel->spalten)
                        if (quelle->spalte(s.name) >= 0) spalten << klammer(s.name);
                    const QString liste = spalten.join(QStringLiteral(", "));
                    sql = QStringLiteral("INSERT INTO zq_in.%1 (%2) SELECT %2 FROM %3 %4")
                              .arg(klammer(ziel->name), liste, klammer(quelle->name), u.sql);
                } else {
                    sql = QStringLiteral("INSERT INTO zq_in.%1 %2").arg(klammer(u.inTabelle), u.sql);
                }
                Stmt st(*this, sql);
                binden(st);
                while (st.step()) {}
                n = sqlite3_changes(db);
            } catch (...) {
                // Cached statements are finalized before DETACH so none still refers to the
                // attached file, and afterwards the schema is dropped again so zq_in leaves no
                // trace.
                stmtsVerwerfen();
                sqlite3_exec(db, "DETACH zq_in", nullptr, nullptr, nullptr);
                schemaVerwerfen();
                throw;
            }
            stmtsVerwerfen();
            ausfuehren(QStringLiteral("DETACH zq_in"));
            schemaVerwerfen();
            // The rows are written into another file, so no counter of this database moves.
            betroffen = n;
            return n;
        }
        const bool ddl = plan->ddl;
        const QString ziel = plan->zielGefaltet;
        bool nurLesend = false;
        {
            Stmt st(*this, vorbereiten(u.sql, plan->st, plan->epoche));
            binden(st);
            // A statement that only reads marks nothing as changed.
            nurLesend = sqlite3_stmt_readonly(*st) != 0;
            while (st.step()) {}
        }
        betroffen = sqlite3_changes(db);
        if (!nurLesend) {
            if (ddl) {
                schemaVerwerfen();
                alleMengenGeaendert();
            } else {
                // A write to an unknown table, or to a parent with cascading relations, may touch
                // other tables, so all counters rise: DELETE FROM a cascading parent marks all
                // sets changed.
                if (ziel.isEmpty() || kaskadiert(ziel)) alleMengenGeaendert();
                else mengeGeaendert(ziel);
            }
        }
        (void)opt;   // SQLite statements are all or nothing on their own; dbFailOnError needs no savepoint
        return betroffen;
    } catch (const basis::Fehler& f) {
        // Kept so LetzteFehlerNummer and LetzteFehlerBeschreibung can report it after the
        // exception has been handled.
        fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
}

namespace {
void abmelden(const QString& schluessel, Modus modus)
{
    QMutexLocker l(&g_offenSperre);
    auto it = g_offen.find(schluessel);
    if (it == g_offen.end()) return;
    // The registry entry is removed once neither an exclusive nor a shared connection remains.
    if (modus == Modus::Exklusiv) it->exklusiv = false;
    else --it->geteilt;
    if (!it->exklusiv && it->geteilt <= 0) g_offen.erase(it);
}
} // namespace

} // namespace detail

using namespace detail;

// --- Workspace ---

Workspace::Workspace() : impl_(std::make_shared<WorkspaceImpl>()) {}

Workspace Workspace::Standard()
{
    // thread_local: each thread has its own standard workspace, matching connections that belong
    // to the thread that opened them.
    thread_local Workspace ws;
    return ws;
}

namespace {

QString dateiSchluessel(const QString& pfad)
{
    // The canonical path resolves links so that two spellings of one file share a registry entry;
    // a file that does not exist yet has none, so its absolute path is used.
    const QFileInfo fi(pfad);
    const QString k = fi.canonicalFilePath();
    return k.isEmpty() ? fi.absoluteFilePath() : k;
}

[[noreturn]] void inBenutzung(const QString& pfad)
{
    wirf(fehler::DateiInBenutzung,
         QStringLiteral("Die Datei '%1' kann nicht verwendet werden; sie wird bereits verwendet.").arg(pfad));
}

std::shared_ptr<DatabaseImpl> oeffne(const QString& pfad, Modus modus, bool neu)
{
    if (neu) {
        // CreateDatabase refuses an existing file, and OpenDatabase a missing one or a directory.
        if (QFileInfo::exists(pfad)) wirf(fehler::ObjektExistiert, QStringLiteral("Die Datenbank '%1' existiert bereits.").arg(pfad));
    } else if (!QFileInfo(pfad).isFile()) {
        wirf(fehler::DateiNichtGefunden, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(pfad));
    }
    {
        QMutexLocker l(&g_offenSperre);
        const Offen o = g_offen.value(dateiSchluessel(pfad));
        // An exclusive holder blocks every open, and an exclusive request is blocked by any shared
        // connection of this process.
        if (o.exklusiv || (modus == Modus::Exklusiv && o.geteilt > 0)) inBenutzung(pfad);
    }
    eigenerSpeicherzaehler();   // SQLite's allocator is chosen before its first use
    auto d = std::make_shared<DatabaseImpl>();
    d->pfad = pfad;
    d->modus = modus;
    int flags = modus == Modus::NurLesen ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (neu) flags |= SQLITE_OPEN_CREATE;
    // A connection belongs to the thread that opened it (the layer's own caches are not shared
    // either): SQLite need not lock its mutex around every column read.
    flags |= SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(pfad).constData(), &d->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3* db = d->db;
        d->db = nullptr;
        try {
            // sqlite3_open_v2 can return a handle even on failure; it is closed only after the
            // error has been read from it.
            wirfSqlite(db, rc, pfad);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    sqlite3_extended_result_codes(d->db, 1);
    sqlite3_busy_timeout(d->db, wartezeitMs);
    registriereFunktionen(d->db);
    try {
        // The first read touches the file: a busy or locked file counts as in use, and other
        // failures, such as a file that is not a database, are reported with their code; & 0xff
        // strips the extended part.
        const int r0 = sqlite3_exec(d->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if ((r0 & 0xff) == SQLITE_BUSY || (r0 & 0xff) == SQLITE_LOCKED) inBenutzung(pfad);
        if (r0 != SQLITE_OK) wirfSqlite(d->db, r0, pfad);
        if (modus != Modus::NurLesen) pragmaAusfuehren(d->db, "PRAGMA journal_mode=DELETE");
        // Temporary data (the journal of a savepoint inside a transaction, sorts) stays in memory:
        // as a file it cost a write for every page a savepoint touched.
        pragmaAusfuehren(d->db, "PRAGMA foreign_keys=OFF; PRAGMA recursive_triggers=OFF; PRAGMA temp_store=MEMORY");
        if (modus == Modus::Exklusiv) {
            // A short wait, so a file held elsewhere is reported as in use quickly instead of
            // after wartezeitMs.
            sqlite3_busy_timeout(d->db, 300);
            pragmaAusfuehren(d->db, "PRAGMA locking_mode=EXCLUSIVE");
            // In exclusive locking mode the lock taken by this transaction stays held after
            // COMMIT, which keeps other processes out.
            const int r = sqlite3_exec(d->db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
            if (r != SQLITE_OK) inBenutzung(pfad);
            sqlite3_busy_timeout(d->db, wartezeitMs);
        }
        if (modus != Modus::NurLesen) kollationsVersionAbgleichen(d->db);
    } catch (...) {
        sqlite3_close_v2(d->db);
        d->db = nullptr;
        throw;
    }
    // Registered only after every step succeeded, so a failed open leaves no entry behind.
    d->schluessel = dateiSchluessel(pfad);
    QMutexLocker l(&g_offenSperre);
    Offen& o = g_offen[d->schluessel];
    if (modus == Modus::Exklusiv) o.exklusiv = true;
    else ++o.geteilt;
    return d;
}
} // namespace

Database Workspace::OpenDatabase(const QString& pfad, Modus modus)
{
    auto d = oeffne(pfad, modus, false);
    d->ws = impl_;
    // The workspace keeps the database weakly; BeginTrans and the other transaction calls lock it
    // and skip databases that are gone or closed.
    impl_->dbs.push_back(d);
    return Database(d);
}

Database Workspace::CreateDatabase(const QString& pfad)
{
    auto d = oeffne(pfad, Modus::Geteilt, true);
    d->ws = impl_;
    impl_->dbs.push_back(d);
    return Database(d);
}

int Workspace::TransaktionsTiefe() const { return impl_->tiefe; }

void Workspace::BeginTrans()
{
    std::vector<std::shared_ptr<DatabaseImpl>> offen;
    // Only databases still open join the transaction.
    for (auto& w : impl_->dbs)
        if (auto d = w.lock(); d && d->db) offen.push_back(d);
    const int neu = impl_->tiefe + 1;
    for (auto& d : offen) {
        // Only databases at the workspace's current depth move down a level: one opened inside a
        // running transaction has depth 0 and stays outside it.
        if (d->tiefe != impl_->tiefe) continue;
        try {
            // Depth 0 starts a real transaction; deeper levels are savepoints named by their new
            // depth, so the second BeginTrans creates zq_sp2.
            d->ausfuehren(d->tiefe == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT zq_sp%1").arg(neu));
        } catch (const basis::Fehler& f) {
            d->fehlerMerken(f.nummer(), f.beschreibung());
            throw;
        }
        d->tiefe = neu;
        // Rows read ahead outside the transaction are read again inside it.
        if (neu == 1) ++d->datenStand;
    }
    impl_->tiefe = neu;
}

void Workspace::CommitTrans()
{
    if (impl_->tiefe == 0)
        wirf(fehler::KeinTransaktion, QStringLiteral("Sie haben versucht, eine Transaktion zu bestätigen oder rückgängig zu "
                                                     "machen, ohne zuvor eine Transaktion zu beginnen."));
    // Level 1 commits; deeper levels release their savepoint, e.g. depth 2 releases zq_sp2.
    const int t = impl_->tiefe;
    for (auto& w : impl_->dbs) {
        auto d = w.lock();
        if (!d || !d->db || d->tiefe != t) continue;
        try {
            if (t == 1) {
                if (vorCommitTesthaken) vorCommitTesthaken();
                d->ausfuehren(QStringLiteral("COMMIT"));
            } else {
                d->ausfuehren(QStringLiteral("RELEASE zq_sp%1").arg(t));
            }
        } catch (const basis::Fehler& f) {
            d->fehlerMerken(f.nummer(), f.beschreibung());
            throw;
        }
        d->tiefe = t - 1;
        // After the outermost commit, rows read inside the transaction are read again.
        if (t == 1) ++d->datenStand;
    }
    impl_->tiefe = t - 1;
}

void Workspace::Transaktion(const std::function<void()>& arbeit)
{
    BeginTrans();
    try {
        // CommitTrans is inside the try, so a failed commit is rolled back as well.
        arbeit();
        CommitTrans();
    } catch (...) {
        try {
            // Errors of the rollback are swallowed so that the original exception is the one that
            // propagates.
            Rollback();
        } catch (const basis::Fehler&) {
        }
        throw;
    }
}

void Workspace::Rollback()
{
    if (impl_->tiefe == 0)
        wirf(fehler::KeinTransaktion, QStringLiteral("Sie haben versucht, eine Transaktion zu bestätigen oder rückgängig zu "
                                                     "machen, ohne zuvor eine Transaktion zu beginnen."));
    const int t = impl_->tiefe;
    for (auto& w : impl_->dbs) {
        auto d = w.lock();
        if (!d || !d->db || d->tiefe != t) continue;
        // The outermost rollback ignores its result; the statement fails harmlessly if SQLite has
        // already rolled the transaction back itself.
        if (t == 1) sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        else d->ausfuehren(QStringLiteral("ROLLBACK TO zq_sp%1; RELEASE zq_sp%1").arg(t));
        d->tiefe = t - 1;
        // After a rollback the cached schema, every set's counter and any reserved autoincrement
        // values may be wrong, so all are reset and each recordset is told.
        d->schemaVerwerfen();
        d->alleMengenGeaendert();
        d->autoIncReserviert.clear();
        for (auto& rw : d->recordsets)
            if (auto r = rw.lock()) r->nachRollback();
    }
    impl_->tiefe = t - 1;
}

// --- Database ---

DatabaseImpl& Database::impl() const
{
    // A default-constructed or closed Database throws here on every call that needs the
    // connection.
    if (!impl_ || !impl_->db) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    return *impl_;
}

// Goes through the calling thread's standard workspace.
Database Database::Oeffnen(const QString& pfad, Modus modus) { return Workspace::Standard().OpenDatabase(pfad, modus); }
Database Database::Erstellen(const QString& pfad) { return Workspace::Standard().CreateDatabase(pfad); }

bool Database::istOffen() const { return impl_ && impl_->db; }
void Database::Close()
{
    if (impl_) impl_->schliessen();
}
// The path stays readable after Close.
QString Database::Name() const { return impl_ ? impl_->pfad : QString(); }
bool Database::Updatable() const { return impl().modus != Modus::NurLesen; }
Workspace Database::Workspace() const
{
    // Falls back to the thread's standard workspace when the owning workspace no longer exists.
    if (auto w = impl().ws.lock()) return dao::Workspace(w);
    return dao::Workspace::Standard();
}

long Database::Execute(const QString& sql, Option optionen) { return impl().ausfuehrenJet(sql, {}, optionen); }

long Database::ExecuteGebunden(const QString& sql, const std::function<void(Bindung&)>& binden, Option optionen)
{
    // Bindung wraps the prepared statement and its text buffer; each of its calls binds the next
    // parameter position in turn.
    return impl().ausfuehrenJetMit(sql, [&binden](Stmt& st) {
        Bindung b(*st, &st.texte());
        binden(b);
    }, optionen);
}

void Bindung::Wert(const dao::Wert& w) { binde(static_cast<sqlite3_stmt*>(st_), i_++, w, static_cast<TextPuffer*>(texte_)); }
void Bindung::Null() { sqlite3_bind_null(static_cast<sqlite3_stmt*>(st_), i_++); }
void Bindung::Ganzzahl(qint64 v) { sqlite3_bind_int64(static_cast<sqlite3_stmt*>(st_), i_++, v); }
// True is bound as -1.
void Bindung::Boolean(bool v) { sqlite3_bind_int(static_cast<sqlite3_stmt*>(st_), i_++, v ? -1 : 0); }
void Bindung::Zahl(double v) { sqlite3_bind_double(static_cast<sqlite3_stmt*>(st_), i_++, v); }
void Bindung::Geld(basis::Currency c) { bindeGeld(static_cast<sqlite3_stmt*>(st_), i_++, c); }
void Bindung::Datum(const QDate& d)
{
    // An invalid date is bound as NULL and still uses up a position.
    if (d.isValid()) bindeDatum(static_cast<sqlite3_stmt*>(st_), i_++, d);
    else Null();
}
void Bindung::Text(const QString& t) { bindeText(static_cast<sqlite3_stmt*>(st_), i_++, t, static_cast<TextPuffer*>(texte_)); }
long Database::Execute(const QString& sql, const Parameter& parameter, Option optionen)
{
    return impl().ausfuehrenJet(sql, parameter, optionen);
}
// The number of rows changed by the last Execute.
long Database::RecordsAffected() const { return impl().betroffen; }
// The last rowid inserted on this connection, whichever statement inserted it.
qint64 Database::LetzteNeueId() const { return sqlite3_last_insert_rowid(impl().db); }

// Readable without an open connection; 0 and an empty text when no database is set.
long Database::LetzteFehlerNummer() const { return impl_ ? impl_->letzteNr : 0; }
QString Database::LetzteFehlerBeschreibung() const { return impl_ ? impl_->letzteText : QString(); }

void Database::Attach(const QString& pfad, const QString& schemaName)
{
    auto& d = impl();
    // The schema name goes into the SQL text unquoted, so only plain identifiers are allowed.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(schemaName).hasMatch()) wirf(fehler::UngueltigeSql, QStringLiteral("Ungültiger Name '%1'.").arg(schemaName));
    if (!QFileInfo(pfad).isFile()) wirf(fehler::DateiNichtGefunden, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(pfad));
    try {
        {
            Stmt st(d, QStringLiteral("ATTACH ? AS %1").arg(schemaName));
            st.bind(1, pfad);
            st.step();
        }
        // Attached files get the same journal mode as the main file.
        d.ausfuehren(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schemaName));
    } catch (const basis::Fehler& f) {
        d.fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
    d.schemaVerwerfen();
}

void Database::Detach(const QString& schemaName)
{
    auto& d = impl();
    // Cached statements are finalized first so none still refers to the schema being detached.
    d.stmtsVerwerfen();
    d.ausfuehren(QStringLiteral("DETACH %1").arg(klammer(schemaName)));
    d.schemaVerwerfen();
}

void Database::CompactInto(const QString& zielPfad)
{
    auto& d = impl();
    // VACUUM INTO writes the copy; an existing target is refused beforehand.
    if (QFileInfo::exists(zielPfad)) wirf(fehler::ObjektExistiert, QStringLiteral("Die Datei '%1' existiert bereits.").arg(zielPfad));
    Stmt st(d, QStringLiteral("VACUUM INTO ?"));
    st.bind(1, zielPfad);
    st.step();
}

QStringList Database::IntegrityCheck()
{
    auto& d = impl();
    QStringList r;
    Stmt st(d, QStringLiteral("PRAGMA integrity_check"));
    while (st.step()) {
        const QString z = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(*st, 0)));
        // An intact database yields an empty list.
        if (z != QLatin1String("ok")) r << z;
    }
    return r;
}

void CompactDatabase(const QString& quelle, const QString& ziel)
{
    dao::Workspace ws;
    // Opened exclusively in a workspace of its own, so the copy is made while no other connection
    // of this process uses the file.
    Database db = ws.OpenDatabase(quelle, Modus::Exklusiv);
    try {
        db.CompactInto(ziel);
    } catch (...) {
        db.Close();
        throw;
    }
    db.Close();
}

void RepairDatabase(const QString& pfad)
{
    dao::Workspace ws;
    Database db = ws.OpenDatabase(pfad, Modus::Exklusiv);
    QStringList befund;
    try {
        befund = db.IntegrityCheck();
    } catch (...) {
        db.Close();
        throw;
    }
    db.Close();
    // Only a check: a damaged file is left as it is and the first finding is reported.
    if (!befund.isEmpty())
        wirf(fehler::KeineDatenbank, QStringLiteral("Die Datenbank '%1' ist beschädigt: %2").arg(pfad, befund.first()));
}

} // namespace dao
