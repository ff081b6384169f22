// Schema objects (TableDef, Field, Index, Relation, QueryDef and their collections), the data
// definition behind them, and Database::OpenRecordset.
#include "plattform/dao/JetSql.h"
#include "plattform/dao/RecordsetIntern.h"

#include <QRegularExpression>

namespace dao {
namespace detail {

namespace {

[[noreturn]] void nichtGefunden(const QString& name)
{
    wirf(fehler::ElementNichtGefunden, QStringLiteral("Element in dieser Auflistung nicht gefunden (%1).").arg(name));
}

[[noreturn]] void unzulaessig()
{
    wirf(3219, QStringLiteral("Unzulässige Operation."));
}

void pruefeName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('[')) || name.size() > 64)
        wirf(3125, QStringLiteral("'%1' ist kein zulässiger Name.").arg(name));
    (void)klammer(name);   // refuses ']' and control characters
}

// Runs exactly one statement. Data definition is built from names; whatever a name holds, it must
// never be able to append a second statement, which sqlite3_exec would run.
void ddl(DatabaseImpl& d, const QString& sql)
{
    // Refuses a closed database before any text is compiled, so nothing below runs against a
    // missing connection.
    d.pruefeOffen();
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* rest = nullptr;
    // sqlite3_prepare_v2 compiles only the first statement and sets rest to the first byte after
    // it in the UTF-8 buffer; everything after that point is checked below.
    int rc = sqlite3_prepare_v2(d.db, u.constData(), static_cast<int>(u.size()), &st, &rest);
    if (rc != SQLITE_OK) {
        // The extended code is read before sqlite3_finalize, so the later call cannot replace the
        // code of the failed prepare.
        const int ec = sqlite3_extended_errcode(d.db);
        sqlite3_finalize(st);
        wirfSqlite(d.db, ec);
    }
    // Only blanks, line breaks and semicolons may follow. "DROP INDEX [x];  " passes as one
    // statement, while "DROP INDEX [x]; DROP TABLE [y]" leaves rest at 'D' and is refused below.
    while (rest && *rest && (*rest == ' ' || *rest == '\t' || *rest == '\r' || *rest == '\n' || *rest == ';'))
        ++rest;
    // st is null when the text held no statement at all, for example only whitespace. That case is
    // refused with the same error 3142 as trailing text.
    if (st == nullptr || (rest && *rest)) {
        sqlite3_finalize(st);
        wirf(3142, QStringLiteral("Zeichen nach dem Ende der SQL-Anweisung gefunden."));
    }
    // Steps until the statement stops returning rows; any rows produced are thrown away, since
    // data definition only needs to run.
    do {
        rc = sqlite3_step(st);
    } while (rc == SQLITE_ROW);
    const int ec = sqlite3_extended_errcode(d.db);
    sqlite3_finalize(st);
    // Any end other than SQLITE_DONE, such as a constraint or lock failure, is reported with the
    // extended code captured before finalize.
    if (rc != SQLITE_DONE)
        wirfSqlite(d.db, ec);
}

// An SQL literal for a DefaultValue as Jet keeps it ("0", "=0", "\"abc\"", "Nein").
QString vorgabeLiteral(const Wert& w, Typ typ)
{
    // A null default gives an empty string, which spaltenDefinition treats as "no DEFAULT clause".
    // Boolean fields then fall back to 0.
    if (w.isNull()) return {};
    // String values are treated as Jet default-expression text. All other types are first
    // converted to the field's type by wandle.
    QString s = w.typeId() == QMetaType::QString ? w.toString().trimmed() : QString();
    if (w.typeId() != QMetaType::QString) {
        const Wert v = wandle(w, typ);
        // True is written as -1 and false as 0, the Jet convention used throughout this function.
        if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        // Dates and date-times become single-quoted text produced by datumText or datumZeitText.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return QLatin1Char('\'') + (v.typeId() == QMetaType::QDate ? datumText(v.toDate()) : datumZeitText(v.toDateTime())) + QLatin1Char('\'');
        if (v.metaType() == QMetaType::fromType<basis::Currency>()) return v.value<basis::Currency>().text();
        // A non-string value that converts to a string, such as a number given to a Text field, is
        // wrapped in double quotes. It then falls through to the quote handling below and ends as
        // a single-quoted literal.
        if (v.typeId() == QMetaType::QString) s = QLatin1Char('"') + v.toString() + QLatin1Char('"');
        else return v.toString();
    }
    // A leading '=' as in "=0" is dropped, so "=0" and "0" yield the same literal.
    if (s.startsWith(QLatin1Char('='))) s = s.mid(1).trimmed();
    // A text already quoted with double or single quotes is re-quoted for SQL. For example,
    // "\"O'Neil\"" has the inner text O'Neil and becomes 'O''Neil'.
    if (s.size() >= 2 && ((s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) || (s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''))))) {
        QString innen = s.mid(1, s.size() - 2);
        innen.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + innen + QLatin1Char('\'');
    }
    const QString k = s.toLower();
    // The words are compared in lower case, so "Ja", "YES" and "Wahr" all give -1, and their
    // opposites give 0.
    if (k == QLatin1String("true") || k == QLatin1String("ja") || k == QLatin1String("yes") || k == QLatin1String("wahr")) return QStringLiteral("-1");
    if (k == QLatin1String("false") || k == QLatin1String("nein") || k == QLatin1String("no") || k == QLatin1String("falsch")) return QStringLiteral("0");
    // Only plain decimal numbers such as "12" or "-3.5" pass through unquoted. "1e3" and "Date()"
    // fail the pattern and become quoted text below.
    static const QRegularExpression zahl(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    if (zahl.match(s).hasMatch()) return s;
    // Any other text becomes a string literal with its single quotes doubled.
    QString innen = s;
    innen.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + innen + QLatin1Char('\'');
}

// Builds one column clause. CREATE TABLE calls it with neueTabelle true, and ALTER TABLE ADD
// COLUMN calls it with false.
QString spaltenDefinition(const FeldDefImpl& f, bool neueTabelle)
{
    QString d = klammer(f.name) + QLatin1Char(' ');
    // An auto-increment Long becomes the rowid alias. That is possible only while the table is
    // being created, so adding such a field later raises error 3219.
    if ((f.attribute & dbAutoIncrField) && f.typ == Typ::Long) {
        if (!neueTabelle) unzulaessig();
        return d + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    // The declared type comes from deklarationFuer, using the field's type and size.
    d += deklarationFuer(f.typ, f.groesse);
    // Text types are declared with the JET collation, so comparisons on these columns go through
    // it.
    if (istTextTyp(f.typ)) d += QStringLiteral(" COLLATE JET");
    QString vorgabe = vorgabeLiteral(f.vorgabe, f.typ);
    // Boolean columns are always NOT NULL and default to 0 when no default was given. This is why
    // laden later ignores NOT NULL on Boolean columns when it derives Required.
    if (f.typ == Typ::Boolean) {
        d += QStringLiteral(" NOT NULL DEFAULT ") + (vorgabe.isEmpty() ? QStringLiteral("0") : vorgabe);
    } else if (!vorgabe.isEmpty()) {
        // Defaults starting with '-' are wrapped as an expression, so a default of -1 gives
        // "DEFAULT (-1)". Quoted literals start with a quote and are left as they are.
        d += QStringLiteral(" DEFAULT ") + (vorgabe.startsWith(QLatin1Char('-')) ? QLatin1Char('(') + vorgabe + QLatin1Char(')') : vorgabe);
    }
    return d;
}

// spaltenDefinition emits neither AllowZeroLength nor Required, so both flags are kept per table
// and field in the MSysZQFelder catalog instead.
void feldKatalog(DatabaseImpl& d, const QString& tabelle, const FeldDefImpl& f)
{
    feldKatalogSchreiben(d, tabelle, f.name, f.azl, f.required);
}

// SQLite index names share one namespace for the whole schema, so each name is prefixed with its
// table: table Kunden and index PrimaryKey give Kunden_PrimaryKey.
QString sqlIndexName(const QString& tabelle, const QString& name) { return tabelle + QLatin1Char('_') + name; }

// Guard object. The constructor opens savepoint zq_ddl and commit releases it. If the destructor
// runs without commit, for example while an exception unwinds, it rolls back to the savepoint and
// releases it, so data definition and catalog writes are undone together. sqlite3_exec is used
// there with its result ignored so the destructor cannot throw.
struct Savepoint {
    DatabaseImpl& d;
    bool fertig = false;
    explicit Savepoint(DatabaseImpl& db) : d(db) { d.ausfuehren(QStringLiteral("SAVEPOINT zq_ddl")); }
    void commit() { d.ausfuehren(QStringLiteral("RELEASE zq_ddl")); fertig = true; }
    ~Savepoint()
    {
        if (!fertig) sqlite3_exec(d.db, "ROLLBACK TO zq_ddl; RELEASE zq_ddl", nullptr, nullptr, nullptr);
    }
};

// Shared first step of every change in this file: the database must be open and not opened
// read-only.
void pruefeSchreibbar(DatabaseImpl& d)
{
    d.pruefeOffen();
    if (d.modus == Modus::NurLesen)
        wirf(fehler::NurLesen, QStringLiteral("Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt."));
}

} // namespace

// Creates the catalog tables through katalogAnlegen when needed, then writes both flags for one
// field, keyed by table and field name. Field::SetAllowZeroLength and Field::SetRequired call it
// directly with the other flag's current value.
void feldKatalogSchreiben(DatabaseImpl& d, const QString& tabelle, const QString& feld, bool azl, bool required)
{
    d.katalogAnlegen();
    Stmt st(d, QStringLiteral("INSERT OR REPLACE INTO MSysZQFelder (Tabelle, Feld, AllowZeroLength, Required) VALUES (?,?,?,?)"));
    st.bind(1, tabelle);
    st.bind(2, feld);
    st.bind(3, azl ? 1 : 0);
    st.bind(4, required ? 1 : 0);
    st.step();
    // Every schema change in this file ends with schemaVerwerfen, so the next tabelle() lookup
    // reflects the change.
    d.schemaVerwerfen();
}

// All checks come before the savepoint: writable, valid name, existing table, and no column of
// that name (spalte returns a negative index when absent). The ALTER TABLE and the catalog row
// then succeed or fail together.
void spalteAnhaengen(DatabaseImpl& d, const QString& tabelle, const FeldDefImpl& f)
{
    pruefeSchreibbar(d);
    pruefeName(f.name);
    auto t = d.tabelleOderFehler(tabelle);
    if (t->spalte(f.name) >= 0)
        wirf(fehler::FeldExistiert, QStringLiteral("Das Feld '%1' ist bereits in der Tabelle '%2' vorhanden.").arg(f.name, t->name));
    Savepoint sp(d);
    ddl(d, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t->qualifiziert(), spaltenDefinition(f, false)));
    feldKatalog(d, t->name, f);
    sp.commit();
    d.schemaVerwerfen();
    // alleMengenGeaendert is called after changes to a table's column set and after table rename
    // or drop, but not after index changes or column renames.
    d.alleMengenGeaendert();
}

// A field used by any index of the table is refused. Names are compared after falte, so "kunde"
// matches an index field "Kunde".
void spalteLoeschen(DatabaseImpl& d, const QString& tabelle, const QString& feld)
{
    pruefeSchreibbar(d);
    auto t = d.tabelleOderFehler(tabelle);
    const int i = t->spalte(feld);
    if (i < 0) nichtGefunden(feld);
    for (const auto& ix : t->indizes)
        for (const QString& f : ix.felder)
            if (falte(f) == falte(feld))
                wirf(fehler::FeldImIndex, QStringLiteral("Das Feld '%1' kann nicht gelöscht werden, da es Teil eines Index ist.").arg(feld));
    Savepoint sp(d);
    // The stored spelling t->spalten[i].name is used both in the DROP and in the catalog delete,
    // not the caller's spelling.
    ddl(d, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t->qualifiziert(), klammer(t->spalten[i].name)));
    if (d.hatKatalog(QStringLiteral("MSysZQFelder"))) {
        Stmt st(d, QStringLiteral("DELETE FROM MSysZQFelder WHERE Tabelle=? AND Feld=?"));
        st.bind(1, t->name);
        st.bind(2, t->spalten[i].name);
        st.step();
    }
    sp.commit();
    d.schemaVerwerfen();
    d.alleMengenGeaendert();
}

// Renaming a field to its own name in another case is allowed, because then j equals i.
void spalteUmbenennen(DatabaseImpl& d, const QString& tabelle, const QString& alt, const QString& neu)
{
    pruefeSchreibbar(d);
    pruefeName(neu);
    auto t = d.tabelleOderFehler(tabelle);
    const int i = t->spalte(alt);
    if (i < 0) nichtGefunden(alt);
    const int j = t->spalte(neu);
    if (j >= 0 && j != i) wirf(fehler::FeldExistiert, QStringLiteral("Das Feld '%1' ist bereits vorhanden.").arg(neu));
    Savepoint sp(d);
    ddl(d, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(t->qualifiziert(), klammer(t->spalten[i].name), klammer(neu)));
    // Any row already stored under the new name is removed first. The old row is then moved to it,
    // so only the renamed field's flags remain under that name.
    if (d.hatKatalog(QStringLiteral("MSysZQFelder"))) {
        Stmt del(d, QStringLiteral("DELETE FROM MSysZQFelder WHERE Tabelle=? AND Feld=?"));
        del.bind(1, t->name);
        del.bind(2, neu);
        del.step();
        Stmt st(d, QStringLiteral("UPDATE MSysZQFelder SET Feld=? WHERE Tabelle=? AND Feld=?"));
        st.bind(1, neu);
        st.bind(2, t->name);
        st.bind(3, t->spalten[i].name);
        st.step();
    }
    sp.commit();
    d.schemaVerwerfen();
}

// Checks run in this order: writable, name, table, non-empty field list, no existing SQLite index
// of that name, and at most one primary key. Only after that are any objects created.
void indexAnlegen(DatabaseImpl& d, const QString& tabelle, const IndexImpl& i)
{
    pruefeSchreibbar(d);
    pruefeName(i.name);
    auto t = d.tabelleOderFehler(tabelle);
    if (i.felder->felder.empty()) wirf(3264, QStringLiteral("Keine Felder definiert - Index kann nicht angefügt werden."));
    // Only entries with a non-empty sqlName count as existing here. Catalog-only entries without
    // an SQLite index do not block a new index of the same name.
    if (const IndexInfo* x = t->index(i.name); x && !x->sqlName.isEmpty()) wirf(3284, QStringLiteral("Index existiert bereits (%1).").arg(i.name));
    // An existing primary index is tolerated only if it has no sqlName, has exactly one field, and
    // the table has an auto-increment column. Any other existing primary raises error 3283.
    if (i.primary)
        for (const auto& x : t->indizes)
            if (x.primary && !(x.sqlName.isEmpty() && x.felder.size() == 1 && t->autoIncSpalte >= 0))
                wirf(3283, QStringLiteral("Es existiert bereits ein Primärschlüssel."));
    QStringList felder;
    for (const auto& f : i.felder->felder) {
        // Each field name is resolved against the table and written with the table's own spelling;
        // an unknown name raises "not found".
        const int s = t->spalte(f->name);
        if (s < 0) nichtGefunden(f->name);
        felder << klammer(t->spalten[s].name);
    }
    const QString sqlName = sqlIndexName(t->name, i.name);
    d.katalogAnlegen();
    Savepoint sp(d);
    // A primary index is created as UNIQUE like a unique one. There is no PRIMARY KEY clause,
    // because SQLite cannot add one to an existing table.
    ddl(d, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(i.unique || i.primary ? QStringLiteral("UNIQUE ") : QString(), klammer(sqlName), t->qualifiziert(),
                          felder.join(QStringLiteral(", "))));
    // The catalog row, keyed by the SQLite name, keeps the DAO name and the primary flag, since
    // the SQLite index itself carries neither.
    Stmt st(d, QStringLiteral("INSERT OR REPLACE INTO MSysZQIndizes (SqlName, Tabelle, Name, Primaer) VALUES (?,?,?,?)"));
    st.bind(1, sqlName);
    st.bind(2, t->name);
    st.bind(3, i.name);
    st.bind(4, i.primary ? 1 : 0);
    st.step();
    sp.commit();
    d.schemaVerwerfen();
}

// The index must be known to the table and must have an SQLite name. Catalog-only entries such as
// the rowid key cannot be dropped and are reported as not found.
void indexLoeschen(DatabaseImpl& d, const QString& tabelle, const QString& name)
{
    pruefeSchreibbar(d);
    auto t = d.tabelleOderFehler(tabelle);
    const IndexInfo* i = t->index(name);
    if (!i || i->sqlName.isEmpty()) nichtGefunden(name);
    Savepoint sp(d);
    ddl(d, QStringLiteral("DROP INDEX %1").arg(klammer(i->sqlName)));
    if (d.hatKatalog(QStringLiteral("MSysZQIndizes"))) {
        Stmt st(d, QStringLiteral("DELETE FROM MSysZQIndizes WHERE SqlName=?"));
        st.bind(1, i->sqlName);
        st.step();
    }
    sp.commit();
    d.schemaVerwerfen();
}

// Builds the whole CREATE TABLE from the detached definition, then adds the catalog rows and
// indexes. All of it runs inside one savepoint, so a failing index also undoes the table.
void tabelleAnlegen(DatabaseImpl& d, TableDefImpl& td)
{
    pruefeSchreibbar(d);
    pruefeName(td.name);
    if (d.tabelle(td.name)) wirf(fehler::TabelleExistiert, QStringLiteral("Die Tabelle '%1' existiert bereits.").arg(td.name));
    if (td.felder->felder.empty()) wirf(3264, QStringLiteral("Keine Felder definiert - TableDef kann nicht angefügt werden."));
    // Collects the folded names of every field that appears in a primary index, to mark those
    // columns NOT NULL below.
    QStringList pkFelder;
    for (const auto& i : td.indizes)
        if (i->primary)
            for (const auto& f : i->felder->felder) pkFelder << falte(f->name);
    QStringList def;
    int autoInc = 0;
    for (const auto& f : td.felder->felder) {
        pruefeName(f->name);
        // A second auto-increment Long raises error 3219, because a table can have only one rowid
        // alias.
        if ((f->attribute & dbAutoIncrField) && f->typ == Typ::Long && ++autoInc > 1) unzulaessig();
        QString s = spaltenDefinition(*f, true);
        // Primary key fields get NOT NULL, except the auto-increment one (already the rowid) and
        // Boolean ones (spaltenDefinition already adds NOT NULL).
        if (pkFelder.contains(falte(f->name)) && !(f->attribute & dbAutoIncrField) && f->typ != Typ::Boolean) s += QStringLiteral(" NOT NULL");
        def << s;
    }
    // katalogAnlegen runs before the savepoint opens, so the catalog tables are created outside
    // the savepoint.
    d.katalogAnlegen();
    {
        Savepoint sp(d);
        ddl(d, QStringLiteral("CREATE TABLE %1 (%2)").arg(klammer(td.name), def.join(QStringLiteral(", "))));
        for (const auto& f : td.felder->felder) feldKatalog(d, td.name, *f);
        // The cached schema is dropped inside the savepoint so that indexAnlegen's
        // tabelleOderFehler finds the table just created.
        d.schemaVerwerfen();
        for (const auto& i : td.indizes) {
            // An index on the auto-increment field alone is the rowid itself.
            if (i->primary && i->felder->felder.size() == 1) {
                bool istAuto = false;
                for (const auto& f : td.felder->felder)
                    if ((f->attribute & dbAutoIncrField) && falte(f->name) == falte(i->felder->felder[0]->name)) istAuto = true;
                if (istAuto) {
                    // The rowid key gets only a catalog row with the pseudo SQL name "rowid:" plus
                    // the table name; no SQLite index is created.
                    Stmt st(d, QStringLiteral("INSERT OR REPLACE INTO MSysZQIndizes (SqlName, Tabelle, Name, Primaer) VALUES (?,?,?,1)"));
                    st.bind(1, QStringLiteral("rowid:") + td.name);
                    st.bind(2, td.name);
                    st.bind(3, i->name);
                    st.step();
                    continue;
                }
            }
            // indexAnlegen opens its own zq_ddl savepoint inside this one. SQLite applies ROLLBACK
            // TO and RELEASE to the most recent savepoint of that name, so an index failure
            // unwinds the inner savepoint first and then this one.
            indexAnlegen(d, td.name, *i);
        }
        sp.commit();
    }
    d.schemaVerwerfen();
    // From here on the definition counts as stored. Each field gets the database and table name,
    // so later setters on it act on the database through angehaengtIn.
    td.angehaengt = true;
    td.db = d.shared_from_this();
    for (const auto& f : td.felder->felder) {
        f->db = td.db;
        f->tabelle = td.name;
    }
}

// Fills a fresh definition from schema information. A table outside the main schema is named
// "schema.table", and tables flagged as system get dbSystemObject.
void TableDefImpl::laden(DatabaseImpl& d, const TabellenInfo& t)
{
    name = t.schema.isEmpty() ? t.name : t.schema + QLatin1Char('.') + t.name;
    db = d.shared_from_this();
    angehaengt = true;
    attribute = t.system ? dbSystemObject : 0;
    felder = std::make_shared<FeldListe>();
    // The weak back link lets Fields::Append and Fields::Delete reach this table without keeping
    // it alive.
    felder->tabelle = weak_from_this();
    for (size_t i = 0; i < t.spalten.size(); ++i) {
        const Spalte& s = t.spalten[i];
        auto f = std::make_shared<FeldDefImpl>();
        f->name = s.name;
        f->typ = s.typ;
        // Text and Binary keep their declared size, Memo reports 0, and every other type gets its
        // standard size.
        f->groesse = istTextTyp(s.typ) || s.typ == Typ::Binary ? (s.typ == Typ::Memo ? 0 : s.groesse) : standardGroesse(s.typ);
        f->azl = s.azl;
        // Required is true if the catalog says so, or if the column is NOT NULL. Boolean columns
        // are excluded because spaltenDefinition makes every Boolean NOT NULL.
        f->required = s.required || (s.notNull && s.typ != Typ::Boolean);
        // The default is kept as its stored text; an empty text means no default.
        f->vorgabe = s.vorgabeText.isEmpty() ? Wert() : Wert(s.vorgabeText);
        // Every loaded field is updatable. Text types are variable length, all others fixed, and
        // auto-increment columns also get dbAutoIncrField.
        f->attribute = (s.autoInc ? dbAutoIncrField : 0) | (istTextTyp(s.typ) ? dbVariableField : dbFixedField) | dbUpdatableField;
        f->ordinal = static_cast<int>(i);
        f->quellTabelle = t.name;
        f->db = db;
        f->tabelle = name;
        felder->felder.push_back(f);
    }
    indizes.clear();
    for (const auto& ix : t.indizes) {
        auto i = std::make_shared<IndexImpl>();
        i->name = ix.name;
        i->primary = ix.primary;
        // A primary index always reports Unique as well.
        i->unique = ix.unique || ix.primary;
        // Index fields carry only a name, with no database or table. angehaengtIn therefore
        // returns null for them, and their setters never touch the database.
        for (const QString& fn : ix.felder) {
            auto f = std::make_shared<FeldDefImpl>();
            f->name = fn;
            i->felder->felder.push_back(f);
        }
        indizes.push_back(i);
    }
}

} // namespace detail

using namespace detail;

// --- Field ---

namespace {
// Resolves a Field's definition. A null pointer raises ObjektUngueltig.
FeldDefImpl& def(const std::shared_ptr<FeldDefImpl>& d)
{
    if (!d) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    return *d;
}
// A field counts as stored only if it carries a table name and its database still exists.
// Otherwise the setters change only the in-memory definition.
std::shared_ptr<DatabaseImpl> angehaengtIn(const FeldDefImpl& f)
{
    if (f.tabelle.isEmpty()) return nullptr;
    return f.db.lock();
}
} // namespace

// A Field is either a recordset column (rs_ and spalte_) or a definition (def_). Definitions have
// no value: a null def_ reports ObjektUngueltig, any other definition reports "not supported".
Wert Field::Value() const
{
    if (!rs_) {
        def(def_);
        wirf(fehler::NichtUnterstuetzt, QStringLiteral("Der Vorgang wird für diesen Objekttyp nicht unterstützt."));
    }
    return rs_->wert(spalte_);
}

void Field::SetValue(const Wert& w)
{
    if (!rs_) wirf(fehler::NichtUnterstuetzt, QStringLiteral("Der Vorgang wird für diesen Objekttyp nicht unterstützt."));
    rs_->setze(spalte_, w);
}

// Copies the other field's value into this field's current record; the field's identity is not
// copied. Self-assignment is skipped.
Field& Field::operator=(const Field& anderes)
{
    if (this != &anderes) SetValue(anderes.Value());
    return *this;
}

Field& Field::operator=(basis::Currency c)
{
    SetValue(QVariant::fromValue(c));
    return *this;
}

bool Field::istNull() const { return Value().isNull(); }

// Null gives an empty string and Currency uses its own text() form. A QDate prints as two-digit
// day and month, a dot between each part, and a four-digit year.
QString Field::alsText() const
{
    const Wert w = Value();
    if (w.isNull()) return {};
    if (w.metaType() == QMetaType::fromType<basis::Currency>()) return w.value<basis::Currency>().text();
    if (w.typeId() == QMetaType::QDate) return w.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return w.toString();
}

// Null reads as 0. Other values go through wandle to Long and then toInt.
long Field::alsLong() const
{
    const Wert w = Value();
    if (w.isNull()) return 0;
    return static_cast<long>(wandle(w, Typ::Long).toInt());
}

double Field::alsDouble() const
{
    const Wert w = Value();
    if (w.isNull()) return 0;
    return wandle(w, Typ::Double).toDouble();
}

basis::Currency Field::alsCurrency() const { return dao::alsCurrency(Value()); }

// Null reads as false; otherwise the value is converted by wandle to Boolean.
bool Field::alsBool() const
{
    const Wert w = Value();
    if (w.isNull()) return false;
    return wandle(w, Typ::Boolean).toBool();
}

// wandle may return either a date or a date-time; any time of day is dropped.
QDate Field::alsDatum() const
{
    const Wert w = Value();
    if (w.isNull()) return {};
    const Wert d = wandle(w, Typ::Date);
    return d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
}

// A pure date is given midnight as its time.
QDateTime Field::alsDatumZeit() const
{
    const Wert w = Value();
    if (w.isNull()) return {};
    const Wert d = wandle(w, Typ::Date);
    return d.typeId() == QMetaType::QDateTime ? d.toDateTime() : QDateTime(d.toDate(), QTime(0, 0));
}

// pruefe checks the recordset before the column vector is indexed; the same pattern is used by
// every recordset branch below.
QString Field::Name() const
{
    if (rs_) { rs_->pruefe(); return rs_->spalten[spalte_].name; }
    return def(def_).name;
}

// Recordset columns cannot be renamed. For a stored field the column is renamed in the database
// first, so the in-memory name changes only if that succeeded.
void Field::SetName(const QString& name)
{
    if (rs_) wirf(fehler::NichtUnterstuetzt, QStringLiteral("Der Vorgang wird für diesen Objekttyp nicht unterstützt."));
    auto& f = def(def_);
    if (auto d = angehaengtIn(f)) {
        spalteUmbenennen(*d, f.tabelle, f.name, name);
    }
    f.name = name;
}

Typ Field::Type() const
{
    if (rs_) { rs_->pruefe(); return rs_->spalten[spalte_].typ; }
    return def(def_).typ;
}

// Type, size, default and attributes can be changed only on a detached definition. Once the field
// belongs to a stored table or a recordset, changing them raises error 3219.
void Field::SetType(Typ t)
{
    if (rs_ || angehaengtIn(def(def_))) unzulaessig();
    def_->typ = t;
}

// For recordset columns the size comes from the column info. Memo and LongBinary always report 0.
long Field::Size() const
{
    if (rs_) {
        rs_->pruefe();
        const auto& s = rs_->spalten[spalte_];
        if (s.typ == Typ::Memo || s.typ == Typ::LongBinary) return 0;
        return istTextTyp(s.typ) || s.typ == Typ::Binary ? s.groesse : standardGroesse(s.typ);
    }
    const auto& f = def(def_);
    if (f.typ == Typ::Memo || f.typ == Typ::LongBinary) return 0;
    // A Text definition without a size reports 50: groesse 0 gives 50, groesse 20 gives 20.
    if (f.typ == Typ::Text) return f.groesse > 0 ? f.groesse : 50;
    return f.typ == Typ::Binary ? f.groesse : standardGroesse(f.typ);
}

void Field::SetSize(long n)
{
    if (rs_ || angehaengtIn(def(def_))) unzulaessig();
    def_->groesse = n;
}

// A recordset column that maps to a base-table column (basis >= 0) reads the flag from that
// column. Computed columns report true.
bool Field::AllowZeroLength() const
{
    if (rs_) {
        rs_->pruefe();
        const auto& s = rs_->spalten[spalte_];
        return s.basis >= 0 ? rs_->basis->spalten[s.basis].azl : true;
    }
    return def(def_).azl;
}

// For a stored field the catalog is written first with the current Required flag, and memory is
// updated only after that succeeds.
void Field::SetAllowZeroLength(bool ja)
{
    if (rs_) unzulaessig();
    auto& f = def(def_);
    if (auto d = angehaengtIn(f)) feldKatalogSchreiben(*d, f.tabelle, f.name, ja, f.required);
    f.azl = ja;
}

// Computed recordset columns, which have no base column, report false.
bool Field::Required() const
{
    if (rs_) {
        rs_->pruefe();
        const auto& s = rs_->spalten[spalte_];
        return s.basis >= 0 ? rs_->basis->spalten[s.basis].required : false;
    }
    return def(def_).required;
}

// Mirrors SetAllowZeroLength: the catalog is written first, keeping the current AllowZeroLength
// flag.
void Field::SetRequired(bool ja)
{
    if (rs_) unzulaessig();
    auto& f = def(def_);
    if (auto d = angehaengtIn(f)) feldKatalogSchreiben(*d, f.tabelle, f.name, f.azl, ja);
    f.required = ja;
}

// A recordset column returns the base column's default text, or null if there is none or the
// column is computed.
Wert Field::DefaultValue() const
{
    if (rs_) {
        rs_->pruefe();
        const auto& s = rs_->spalten[spalte_];
        return s.basis >= 0 && !rs_->basis->spalten[s.basis].vorgabeText.isEmpty() ? Wert(rs_->basis->spalten[s.basis].vorgabeText) : Wert();
    }
    return def(def_).vorgabe;
}

void Field::SetDefaultValue(const Wert& w)
{
    if (rs_ || angehaengtIn(def(def_))) unzulaessig();
    def_->vorgabe = w;
}

// Recordset columns derive their attributes. Text is variable and other types fixed. A base
// auto-increment column adds dbAutoIncrField; any other base column adds dbUpdatableField unless
// the recordset is read-only. Computed columns get neither.
long Field::Attributes() const
{
    if (rs_) {
        rs_->pruefe();
        const auto& s = rs_->spalten[spalte_];
        long a = istTextTyp(s.typ) ? dbVariableField : dbFixedField;
        if (s.basis >= 0) {
            if (rs_->basis->spalten[s.basis].autoInc) a |= dbAutoIncrField;
            else if (!rs_->nurLesen) a |= dbUpdatableField;
        }
        return a;
    }
    return def(def_).attribute;
}

void Field::SetAttributes(long a)
{
    if (rs_ || angehaengtIn(def(def_))) unzulaessig();
    def_->attribute = a;
}

QString Field::SourceTable() const
{
    if (rs_) { rs_->pruefe(); return rs_->spalten[spalte_].quellTabelle; }
    return def(def_).quellTabelle;
}

// A definition reports its own name as source field only if quellTabelle is set, which laden and
// Fields::Append on a stored table do.
QString Field::SourceField() const
{
    if (rs_) { rs_->pruefe(); return rs_->spalten[spalte_].quellFeld; }
    return def(def_).quellTabelle.isEmpty() ? QString() : def_->name;
}

// For a recordset column the position is its column index; a definition returns its stored
// ordinal.
int Field::OrdinalPosition() const { return rs_ ? spalte_ : def(def_).ordinal; }
QString Field::ForeignName() const { return rs_ ? QString() : def(def_).fremdName; }
void Field::SetForeignName(const QString& name)
{
    if (rs_) unzulaessig();
    def(def_).fremdName = name;
}

// --- Fields ---

namespace {
// liste_ is held as an untyped shared pointer and read as a FeldListe. A null pointer raises
// ObjektUngueltig.
FeldListe& liste(const std::shared_ptr<void>& p)
{
    if (!p) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    return *static_cast<FeldListe*>(p.get());
}
} // namespace

int Fields::Count() const
{
    if (rs_) { rs_->pruefe(); return static_cast<int>(rs_->spalten.size()); }
    return static_cast<int>(liste(liste_).felder.size());
}

// The index is range-checked first. A definition result shares the list's FeldDefImpl, so setters
// on the returned Field change the list entry itself.
Field Fields::operator[](int i) const
{
    if (rs_) {
        rs_->pruefe();
        if (i < 0 || i >= static_cast<int>(rs_->spalten.size())) nichtGefunden(QString::number(i));
        return Field(rs_, i);
    }
    auto& l = liste(liste_);
    if (i < 0 || i >= static_cast<int>(l.felder.size())) nichtGefunden(QString::number(i));
    return Field(l.felder[i]);
}

// Recordset lookups are delegated to spalteNachName. Definitions are matched by folded name, and
// the first match wins.
Field Fields::operator[](const QString& name) const
{
    if (rs_) {
        rs_->pruefe();
        return Field(rs_, rs_->spalteNachName(name));
    }
    auto& l = liste(liste_);
    const QString f = falte(name);
    for (const auto& x : l.felder)
        if (falte(x->name) == f) return Field(x);
    nichtGefunden(name);
}

// Recordsets are checked for the exact spelling first, then for the folded spelling.
bool Fields::enthaelt(const QString& name) const
{
    if (rs_) {
        rs_->pruefe();
        return rs_->nachNameExakt.contains(name) || rs_->nachName.contains(falte(name));
    }
    const QString f = falte(name);
    for (const auto& x : liste(liste_).felder)
        if (falte(x->name) == f) return true;
    return false;
}

// Refused for recordset lists and for fields without a definition. A duplicate folded name raises
// FeldExistiert before anything is changed.
void Fields::Append(const Field& feld)
{
    if (rs_ || !feld.def_) unzulaessig();
    auto& l = liste(liste_);
    const QString f = falte(feld.def_->name);
    for (const auto& x : l.felder)
        if (falte(x->name) == f) wirf(fehler::FeldExistiert, QStringLiteral("Das Feld '%1' ist bereits vorhanden.").arg(feld.def_->name));
    auto td = l.tabelle.lock();
    // If the list belongs to a stored table, the column is added to the database first. Only then
    // is the field linked to the database and table; a detached list changes only in memory.
    if (td && td->angehaengt) {
        auto d = td->db.lock();
        if (!d) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
        spalteAnhaengen(*d, td->name, *feld.def_);
        feld.def_->db = d;
        feld.def_->tabelle = td->name;
        feld.def_->quellTabelle = td->name;
    }
    // The new field's ordinal is its position at the end of the list: with three fields present it
    // gets 3.
    feld.def_->ordinal = static_cast<int>(l.felder.size());
    l.felder.push_back(feld.def_);
}

// For a stored table the column is dropped in the database before the entry is erased. If the drop
// throws, the list keeps the field.
void Fields::Delete(const QString& name)
{
    if (rs_) unzulaessig();
    auto& l = liste(liste_);
    const QString f = falte(name);
    for (size_t i = 0; i < l.felder.size(); ++i) {
        if (falte(l.felder[i]->name) != f) continue;
        auto td = l.tabelle.lock();
        if (td && td->angehaengt) {
            auto d = td->db.lock();
            if (!d) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
            spalteLoeschen(*d, td->name, l.felder[i]->name);
        }
        l.felder.erase(l.felder.begin() + static_cast<long>(i));
        return;
    }
    nichtGefunden(name);
}

// Reloads the fields of a stored table from a freshly read schema and replaces the list's field
// objects. Field handles taken earlier keep pointing at the old objects.
void Fields::Refresh()
{
    if (rs_) return;
    auto& l = liste(liste_);
    auto td = l.tabelle.lock();
    if (!td || !td->angehaengt) return;
    auto d = td->db.lock();
    if (!d) return;
    d->schemaVerwerfen();
    if (auto t = d->tabelle(td->name)) {
        auto frisch = std::make_shared<TableDefImpl>();
        frisch->laden(*d, *t);
        l.felder = frisch->felder->felder;
    }
}

// --- Index ---

namespace {
// Resolves an Index's implementation; a null pointer raises ObjektUngueltig.
IndexImpl& ix(const std::shared_ptr<IndexImpl>& i)
{
    if (!i) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    return *i;
}
} // namespace

// The Index setters change only the in-memory IndexImpl; none of them issues data definition, even
// for an index already stored.
QString Index::Name() const { return ix(impl_).name; }
void Index::SetName(const QString& name) { ix(impl_).name = name; }
bool Index::Primary() const { return ix(impl_).primary; }
void Index::SetPrimary(bool ja) { ix(impl_).primary = ja; }
bool Index::Unique() const { return ix(impl_).unique; }
void Index::SetUnique(bool ja) { ix(impl_).unique = ja; }
// Shares the index's own field list, so appending to it extends the index definition. No table
// back link is set here, unlike in TableDef::Fields.
dao::Fields Index::Fields() const
{
    dao::Fields f;
    f.liste_ = ix(impl_).felder;
    return f;
}
// Creates a name-only field for building an index's field list.
Field Index::CreateField(const QString& name) const
{
    auto f = std::make_shared<FeldDefImpl>();
    f->name = name;
    return Field(f);
}

int Indexes::Count() const { return static_cast<int>(td_->indizes.size()); }
Index Indexes::operator[](int i) const
{
    if (i < 0 || i >= Count()) nichtGefunden(QString::number(i));
    return Index(td_->indizes[i]);
}
Index Indexes::operator[](const QString& name) const
{
    for (const auto& i : td_->indizes)
        if (falte(i->name) == falte(name)) return Index(i);
    nichtGefunden(name);
}
// Duplicate names are checked by folded comparison. For a stored table the SQLite index and its
// catalog row are created before the index is added to the list.
void Indexes::Append(const Index& i)
{
    if (!i.impl_) unzulaessig();
    for (const auto& x : td_->indizes)
        if (falte(x->name) == falte(i.impl_->name)) wirf(3284, QStringLiteral("Index existiert bereits (%1).").arg(i.impl_->name));
    if (td_->angehaengt) {
        auto d = td_->db.lock();
        if (!d) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
        indexAnlegen(*d, td_->name, *i.impl_);
    }
    td_->indizes.push_back(i.impl_);
}
// The caller's name is passed on to indexLoeschen, which resolves it against the table again. The
// list entry is erased only after the drop succeeds.
void Indexes::Delete(const QString& name)
{
    for (size_t k = 0; k < td_->indizes.size(); ++k) {
        if (falte(td_->indizes[k]->name) != falte(name)) continue;
        if (td_->angehaengt) {
            auto d = td_->db.lock();
            if (!d) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
            indexLoeschen(*d, td_->name, name);
        }
        td_->indizes.erase(td_->indizes.begin() + static_cast<long>(k));
        return;
    }
    nichtGefunden(name);
}

// --- TableDef ---

namespace {
// Resolves a TableDef's implementation; a null pointer raises ObjektUngueltig.
TableDefImpl& tdef(const std::shared_ptr<TableDefImpl>& t)
{
    if (!t) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    return *t;
}
} // namespace

QString TableDef::Name() const { return tdef(impl_).name; }
// A stored table is renamed in the database before the in-memory name changes. A detached
// definition changes only its name.
void TableDef::SetName(const QString& name)
{
    auto& t = tdef(impl_);
    if (t.angehaengt) {
        auto d = t.db.lock();
        if (!d) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
        pruefeSchreibbar(*d);
        pruefeName(name);
        // Another table with the target name blocks the rename before any SQL runs.
        if (d->tabelle(name)) wirf(fehler::TabelleExistiert, QStringLiteral("Die Tabelle '%1' existiert bereits.").arg(name));
        Savepoint sp(*d);
        ddl(*d, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(klammer(t.name), klammer(name)));
        if (d->hatKatalog(QStringLiteral("MSysZQFelder"))) {
            // The table rename and the updates to both catalog tables happen under one savepoint,
            // so the catalog rows follow the new table name.
            for (const char* k : {"UPDATE MSysZQFelder SET Tabelle=? WHERE Tabelle=?", "UPDATE MSysZQIndizes SET Tabelle=? WHERE Tabelle=?"}) {
                Stmt st(*d, QString::fromLatin1(k));
                st.bind(1, name);
                st.bind(2, t.name);
                st.step();
            }
        }
        sp.commit();
        d->schemaVerwerfen();
        d->alleMengenGeaendert();
    }
    t.name = name;
}
long TableDef::Attributes() const { return tdef(impl_).attribute; }
// System objects are never updatable. Any other table is updatable unless its database is open
// read-only; a definition whose database is gone counts as updatable.
bool TableDef::Updatable() const
{
    auto& t = tdef(impl_);
    auto d = t.db.lock();
    return !(t.attribute & dbSystemObject) && (!d || d->modus != Modus::NurLesen);
}
// A detached definition, or one whose database is gone, reports 0. Otherwise the rows are counted
// with SELECT count(*) on the qualified table name.
long TableDef::RecordCount() const
{
    auto& t = tdef(impl_);
    auto d = t.db.lock();
    if (!t.angehaengt || !d) return 0;
    auto info = d->tabelleOderFehler(t.name);
    Stmt st(*d, QStringLiteral("SELECT count(*) FROM %1").arg(info->qualifiziert()));
    return st.step() ? static_cast<long>(sqlite3_column_int64(*st, 0)) : 0;
}
// Sets the list's back link to this table on each call, so Append and Delete through the returned
// collection reach the database once the table is stored.
dao::Fields TableDef::Fields() const
{
    dao::Fields f;
    auto& t = tdef(impl_);
    t.felder->tabelle = impl_;
    f.liste_ = t.felder;
    return f;
}
// tdef is called only so that a null definition raises ObjektUngueltig.
dao::Indexes TableDef::Indexes() const
{
    dao::Indexes i;
    i.td_ = impl_;
    tdef(impl_);
    return i;
}
// A Text field given a size of 0 or less gets 50; every other type keeps the given size.
Field TableDef::CreateField(const QString& name, Typ typ, long groesse) const
{
    tdef(impl_);
    auto f = std::make_shared<FeldDefImpl>();
    f->name = name;
    f->typ = typ;
    f->groesse = typ == Typ::Text ? (groesse > 0 ? groesse : 50) : groesse;
    return Field(f);
}
// Creates a detached index definition; it reaches the database only through Indexes::Append on a
// stored table.
Index TableDef::CreateIndex(const QString& name) const
{
    tdef(impl_);
    auto i = std::make_shared<IndexImpl>();
    i->name = name;
    return Index(i);
}

// --- TableDefs ---

int TableDefs::Count() const { return static_cast<int>(db_->tabellenNamen(true).size()); }

// Resolves the position to a name and then looks it up by name. Every access builds a new
// TableDefImpl, so two handles to the same table share no state.
TableDef TableDefs::operator[](int i) const
{
    const QStringList n = db_->tabellenNamen(true);
    if (i < 0 || i >= n.size()) nichtGefunden(QString::number(i));
    return (*this)[n[i]];
}

// Each lookup loads a fresh definition from the current schema info; an unknown name raises "not
// found".
TableDef TableDefs::operator[](const QString& name) const
{
    auto t = db_->tabelle(name);
    if (!t) nichtGefunden(name);
    auto td = std::make_shared<TableDefImpl>();
    td->laden(*db_, *t);
    return TableDef(td);
}

bool TableDefs::enthaelt(const QString& name) const { return db_->tabelle(name) != nullptr; }

// Only detached definitions can be appended. Afterwards the field list is linked back to the table
// and the attributes are reset to 0.
void TableDefs::Append(const TableDef& t)
{
    if (!t.impl_ || t.impl_->angehaengt) unzulaessig();
    tabelleAnlegen(*db_, *t.impl_);
    t.impl_->felder->tabelle = t.impl_;
    t.impl_->attribute = 0;
}

// The table is dropped and its rows in both catalog tables are deleted under one savepoint.
void TableDefs::Delete(const QString& name)
{
    pruefeSchreibbar(*db_);
    auto t = db_->tabelle(name);
    if (!t) nichtGefunden(name);
    Savepoint sp(*db_);
    ddl(*db_, QStringLiteral("DROP TABLE %1").arg(t->qualifiziert()));
    if (db_->hatKatalog(QStringLiteral("MSysZQFelder"))) {
        for (const char* k : {"DELETE FROM MSysZQFelder WHERE Tabelle=?", "DELETE FROM MSysZQIndizes WHERE Tabelle=?"}) {
            Stmt st(*db_, QString::fromLatin1(k));
            st.bind(1, t->name);
            st.step();
        }
    }
    sp.commit();
    db_->schemaVerwerfen();
    db_->alleMengenGeaendert();
}

void TableDefs::Refresh() { db_->schemaVerwerfen(); }

// --- Relations ---

namespace {
// Resolves a Relation's implementation; a null pointer raises ObjektUngueltig.
RelationImpl& rel(const std::shared_ptr<RelationImpl>& r)
{
    if (!r) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    return *r;
}

// Relations exist only as rows in MSysZQBeziehungen; without that table the list is empty. Each
// call builds new objects in insertion order.
std::vector<std::shared_ptr<RelationImpl>> relationenLesen(DatabaseImpl& d)
{
    std::vector<std::shared_ptr<RelationImpl>> r;
    if (!d.hatKatalog(QStringLiteral("MSysZQBeziehungen"))) return r;
    Stmt st(d, QStringLiteral("SELECT Name, Tabelle, FremdTabelle, Attribute, Felder FROM MSysZQBeziehungen ORDER BY rowid"));
    while (st.step()) {
        auto x = std::make_shared<RelationImpl>();
        auto txt = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(*st, i))); };
        x->name = txt(0);
        x->tabelle = txt(1);
        x->fremdTabelle = txt(2);
        x->attribute = sqlite3_column_int(*st, 3);
        // Each line of Felder is one pair separated by a tab: "KundeID\tKunde" gives field KundeID
        // with foreign name Kunde.
        for (const QString& paar : txt(4).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            auto f = std::make_shared<FeldDefImpl>();
            f->name = paar.section(QLatin1Char('\t'), 0, 0);
            f->fremdName = paar.section(QLatin1Char('\t'), 1, 1);
            x->felder->felder.push_back(f);
        }
        x->angehaengt = true;
        r.push_back(x);
    }
    return r;
}

// The relation name becomes part of a bracketed trigger name: relation R1 with kind "del" gives
// the name zq_rel_R1_del in brackets.
QString triggerName(const QString& relation, const char* art) { return klammer(QStringLiteral("zq_rel_") + relation + QLatin1Char('_') + QLatin1String(art)); }
} // namespace

QString Relation::Name() const { return rel(impl_).name; }
QString Relation::Table() const { return rel(impl_).tabelle; }
// The setters change only the in-memory relation; the stored catalog row and triggers stay as they
// were created.
void Relation::SetTable(const QString& t) { rel(impl_).tabelle = t; }
QString Relation::ForeignTable() const { return rel(impl_).fremdTabelle; }
void Relation::SetForeignTable(const QString& t) { rel(impl_).fremdTabelle = t; }
long Relation::Attributes() const { return rel(impl_).attribute; }
void Relation::SetAttributes(long a) { rel(impl_).attribute = a; }
dao::Fields Relation::Fields() const
{
    dao::Fields f;
    f.liste_ = rel(impl_).felder;
    return f;
}
Field Relation::CreateField(const QString& name) const
{
    rel(impl_);
    auto f = std::make_shared<FeldDefImpl>();
    f->name = name;
    return Field(f);
}

// The catalog is read again on every call, as it is in both index operators.
int Relations::Count() const { return static_cast<int>(relationenLesen(*db_).size()); }
Relation Relations::operator[](int i) const
{
    auto l = relationenLesen(*db_);
    if (i < 0 || i >= static_cast<int>(l.size())) nichtGefunden(QString::number(i));
    return Relation(l[i]);
}
Relation Relations::operator[](const QString& name) const
{
    for (auto& r : relationenLesen(*db_))
        if (falte(r->name) == falte(name)) return Relation(r);
    nichtGefunden(name);
}

// The relation becomes stored only here. After the checks, the triggers that enforce it and its
// catalog row are created under one savepoint.
void Relations::Append(const Relation& r)
{
    auto& x = rel(r.impl_);
    DatabaseImpl& d = *db_;
    pruefeSchreibbar(d);
    pruefeName(x.name);
    for (auto& y : relationenLesen(d))
        if (falte(y->name) == falte(x.name)) wirf(fehler::ObjektExistiert, QStringLiteral("Das Objekt '%1' existiert bereits.").arg(x.name));
    auto p = d.tabelleOderFehler(x.tabelle);
    auto f = d.tabelleOderFehler(x.fremdTabelle);
    if (x.felder->felder.empty()) wirf(3366, QStringLiteral("Für die Beziehung sind keine Felder definiert."));
    QStringList pk, fk, paare;
    for (const auto& feld : x.felder->felder) {
        const int a = p->spalte(feld->name);
        // An empty foreign name means the foreign table's field has the same name as the primary
        // one.
        const int b = f->spalte(feld->fremdName.isEmpty() ? feld->name : feld->fremdName);
        if (a < 0) nichtGefunden(feld->name);
        if (b < 0) nichtGefunden(feld->fremdName);
        pk << klammer(p->spalten[a].name);
        fk << klammer(f->spalten[b].name);
        // The stored pair uses both tables' own spelling of the field names.
        paare << p->spalten[a].name + QLatin1Char('\t') + f->spalten[b].name;
    }
    // Joins two field lists element by element. Prefixes "OLD." and "NEW." over [a,b] with "IS
    // NOT" and " OR " give "OLD.a IS NOT NEW.a OR OLD.b IS NOT NEW.b".
    auto verbinde = [&](const QString& l, const QStringList& ls, const QString& r, const QStringList& rs, const char* op, const char* und) {
        QStringList t;
        for (int i = 0; i < ls.size(); ++i) t << l + ls[i] + QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ') + r + rs[i];
        return t.join(QLatin1String(und));
    };
    QStringList nichtNull;
    // A child row with any NULL in its foreign key is not checked against the parent.
    for (const QString& s : fk) nichtNull << QStringLiteral("NEW.") + s + QStringLiteral(" IS NOT NULL");
    const QString P = p->qualifiziert(), F = f->qualifiziert();
    // kindVonAlt matches child rows that refer to the old key of the parent row being deleted or
    // updated.
    const QString kindVonAlt = verbinde(F + QLatin1Char('.'), fk, QStringLiteral("OLD."), pk, "=", " AND ");
    const QString elternVonNeu = verbinde(P + QLatin1Char('.'), pk, QStringLiteral("NEW."), fk, "=", " AND ");
    // IS NOT is used so that a change to or from NULL also counts as a key change.
    const QString pkGeaendert = verbinde(QStringLiteral("OLD."), pk, QStringLiteral("NEW."), pk, "IS NOT", " OR ");
    // The table names also stand inside the error texts of the triggers, as SQL string literals.
    const QString pText = QString(p->name).replace(QLatin1Char('\''), QLatin1String("''"));
    // The child table's name, quoted the same way, goes into the error text of the restrict
    // triggers.
    const QString fText = QString(f->name).replace(QLatin1Char('\''), QLatin1String("''"));
    QStringList sql;
    // With dbRelationDontEnforce no triggers are created; only the catalog row is written.
    if (!(x.attribute & dbRelationDontEnforce)) {
        // Shared check for inserts and updates of the child: the statement aborts with 'zq3201:'
        // followed by the parent table name when no matching parent exists.
        const QString pruef = QStringLiteral("WHEN %1 AND NOT EXISTS (SELECT 1 FROM %2 WHERE %3) BEGIN SELECT RAISE(ABORT, 'zq3201:%4'); END")
                                  .arg(nichtNull.join(QStringLiteral(" AND ")), P, elternVonNeu, pText);
        sql << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 %3").arg(triggerName(x.name, "ins"), F, pruef);
        sql << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 %4").arg(triggerName(x.name, "upd"), fk.join(QLatin1Char(',')), F, pruef);
        // With cascade delete, children are deleted after the parent row is deleted. Otherwise
        // deleting a parent that still has children aborts with 'zq3200:' followed by the child
        // table name.
        if (x.attribute & dbRelationDeleteCascade)
            sql << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE %4; END").arg(triggerName(x.name, "del"), P, F, kindVonAlt);
        else
            sql << QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 WHEN EXISTS (SELECT 1 FROM %3 WHERE %4) BEGIN SELECT RAISE(ABORT, 'zq3200:%5'); END")
                       .arg(triggerName(x.name, "del"), P, F, kindVonAlt, fText);
        // With cascade update, a change to the parent key is copied into the matching children.
        // Otherwise the key change is refused while children exist.
        if (x.attribute & dbRelationUpdateCascade) {
            QStringList setz;
            for (int i = 0; i < pk.size(); ++i) setz << fk[i] + QStringLiteral(" = NEW.") + pk[i];
            sql << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN UPDATE %5 SET %6 WHERE %7; END")
                       .arg(triggerName(x.name, "pkupd"), pk.join(QLatin1Char(',')), P, pkGeaendert, F, setz.join(QStringLiteral(", ")),
                            kindVonAlt);
        } else {
            sql << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN (%4) AND EXISTS (SELECT 1 FROM %5 WHERE %6) BEGIN SELECT RAISE(ABORT, 'zq3200:%7'); END")
                       .arg(triggerName(x.name, "pkupd"), pk.join(QLatin1Char(',')), P, pkGeaendert, F, kindVonAlt, fText);
        }
    }
    // All triggers and the catalog row are created under one savepoint, so a failing trigger also
    // removes those already created.
    d.katalogAnlegen();
    Savepoint sp(d);
    for (const QString& s : sql) ddl(d, s);
    Stmt st(d, QStringLiteral("INSERT INTO MSysZQBeziehungen (Name, Tabelle, FremdTabelle, Attribute, Felder) VALUES (?,?,?,?,?)"));
    st.bind(1, x.name);
    st.bind(2, p->name);
    st.bind(3, f->name);
    st.bind(4, static_cast<qlonglong>(x.attribute));
    st.bind(5, paare.join(QLatin1Char('\n')));
    st.step();
    sp.commit();
    d.schemaVerwerfen();
    x.angehaengt = true;
}

// Drops all four trigger names with IF EXISTS, which also covers relations created with
// dbRelationDontEnforce that have none, then deletes the catalog row.
void Relations::Delete(const QString& name)
{
    DatabaseImpl& d = *db_;
    pruefeSchreibbar(d);
    std::shared_ptr<RelationImpl> gefunden;
    for (auto& r : relationenLesen(d))
        if (falte(r->name) == falte(name)) gefunden = r;
    if (!gefunden) nichtGefunden(name);
    Savepoint sp(d);
    for (const char* art : {"ins", "upd", "del", "pkupd"})
        ddl(d, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(gefunden->name, art)));
    Stmt st(d, QStringLiteral("DELETE FROM MSysZQBeziehungen WHERE Name=?"));
    st.bind(1, gefunden->name);
    st.step();
    sp.commit();
    d.schemaVerwerfen();
}

// --- QueryDefs ---

namespace {
// Only the first word decides the type. For example, "  select a into b from c" is SELECT with
// INTO and so a make-table query; any other first word, TRANSFORM included, counts as a select
// query.
int abfrageTyp(const QString& sql)
{
    const QString s = sql.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
    if (s == QLatin1String("DELETE")) return dbQDelete;
    if (s == QLatin1String("UPDATE")) return dbQUpdate;
    if (s == QLatin1String("INSERT")) return dbQAppend;
    if (s == QLatin1String("CREATE") || s == QLatin1String("ALTER") || s == QLatin1String("DROP")) return dbQDDL;
    if (s == QLatin1String("SELECT") && sql.contains(QRegularExpression(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption)))
        return dbQMakeTable;
    return dbQSelect;
}

// Checks a query without running it: the Jet SQL is rewritten, and the result is only compiled,
// never stepped.
void sqlPruefen(DatabaseImpl& d, const QString& jet)
{
    const JetUmschreibung u = JetSqlUmschreiben(jet);
    if (!u.inDatei.isEmpty()) return;   // the file is attached only when the query runs
    const QByteArray b = u.sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(d.db, b.constData(), static_cast<int>(b.size()), &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) wirfSqlite(d.db, rc);
    // Text that compiles to no statement and is blank after rewriting is refused as invalid SQL.
    if (!st && u.sql.trimmed().isEmpty()) wirf(fehler::UngueltigeSql, QStringLiteral("Ungültige SQL-Anweisung."));
}

// Name and SQL text of one stored query, as read from the catalog.
struct Abfrage {
    QString name, sql;
};

// Each call rereads MSysZQAbfragen, sorted by name, so positions follow name order; without the
// catalog table the list is empty.
std::vector<Abfrage> abfragenLesen(DatabaseImpl& d)
{
    std::vector<Abfrage> r;
    if (!d.hatKatalog(QStringLiteral("MSysZQAbfragen"))) return r;
    Stmt st(d, QStringLiteral("SELECT Name, SQL FROM MSysZQAbfragen ORDER BY Name"));
    while (st.step())
        r.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(*st, 0))),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(*st, 1)))});
    return r;
}
} // namespace

QString QueryDef::Name() const { return name_; }
QString QueryDef::SQL() const { return sql_; }
// The type is not stored on the handle; it is derived from the current SQL on every call.
int QueryDef::Type() const { return abfrageTyp(sql_); }

// The new text is validated first. Stored queries then update their catalog row, while temporary
// ones change only in memory; sql_ is set last, so a failure keeps the old text.
void QueryDef::SetSQL(const QString& sql)
{
    if (!db_) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    db_->pruefeOffen();
    sqlPruefen(*db_, sql);
    if (!temporaer_) {
        pruefeSchreibbar(*db_);
        Stmt st(*db_, QStringLiteral("UPDATE MSysZQAbfragen SET SQL=?, Typ=? WHERE Name=?"));
        st.bind(1, sql);
        st.bind(2, abfrageTyp(sql));
        st.bind(3, name_);
        st.step();
    }
    sql_ = sql;
}

// Runs the query's SQL text directly rather than its name; the default type becomes a dynaset.
Recordset QueryDef::OpenRecordset(RecordsetTyp typ, Option optionen) const
{
    if (!db_) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    return Database(db_).OpenRecordset(sql_, Parameter{}, typ == dbOpenDefault ? dbOpenDynaset : typ, optionen);
}

// Runs the SQL text through ausfuehrenJet without parameters.
void QueryDef::Execute(Option optionen) const
{
    if (!db_) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    db_->ausfuehrenJet(sql_, {}, optionen);
}

int QueryDefs::Count() const { return static_cast<int>(abfragenLesen(*db_).size()); }

// Builds the handle from the catalog row at that position in name order.
QueryDef QueryDefs::operator[](int i) const
{
    const auto l = abfragenLesen(*db_);
    if (i < 0 || i >= static_cast<int>(l.size())) nichtGefunden(QString::number(i));
    QueryDef q;
    q.db_ = db_;
    q.name_ = l[i].name;
    q.sql_ = l[i].sql;
    return q;
}

// Name matching is by folded comparison, and the handle keeps the stored spelling of the name.
QueryDef QueryDefs::operator[](const QString& name) const
{
    for (const auto& a : abfragenLesen(*db_)) {
        if (falte(a.name) != falte(name)) continue;
        QueryDef q;
        q.db_ = db_;
        q.name_ = a.name;
        q.sql_ = a.sql;
        return q;
    }
    nichtGefunden(name);
}

// Finds the stored spelling by folded comparison, then deletes the catalog row by that exact name.
void QueryDefs::Delete(const QString& name)
{
    pruefeSchreibbar(*db_);
    QString echt;
    for (const auto& a : abfragenLesen(*db_))
        if (falte(a.name) == falte(name)) echt = a.name;
    if (echt.isEmpty()) nichtGefunden(name);
    Stmt st(*db_, QStringLiteral("DELETE FROM MSysZQAbfragen WHERE Name=?"));
    st.bind(1, echt);
    st.step();
}

// --- Database: schema and recordsets ---

TableDefs Database::TableDefs() const
{
    dao::TableDefs t;
    // impl() is called without using its result; the collection then shares impl_.
    impl();
    t.db_ = impl_;
    return t;
}

QueryDefs Database::QueryDefs() const
{
    dao::QueryDefs q;
    impl();
    q.db_ = impl_;
    return q;
}

Relations Database::Relations() const
{
    dao::Relations r;
    impl();
    r.db_ = impl_;
    return r;
}

// The new definition stays detached until TableDefs::Append. The field list is linked back to it
// so that Fields::Append can find the table once it is stored.
TableDef Database::CreateTableDef(const QString& name) const
{
    impl();
    auto t = std::make_shared<TableDefImpl>();
    t->name = name;
    t->felder->tabelle = t;
    return TableDef(t);
}

// The relation exists only in memory until Relations::Append creates its triggers and catalog row.
Relation Database::CreateRelation(const QString& name, const QString& tabelle, const QString& fremdTabelle, long attribute) const
{
    impl();
    auto r = std::make_shared<RelationImpl>();
    r->name = name;
    r->tabelle = tabelle;
    r->fremdTabelle = fremdTabelle;
    r->attribute = attribute;
    return Relation(r);
}

// An empty name makes a temporary query that is never stored. A named query must not clash with
// another query (compared folded) or with a table.
QueryDef Database::CreateQueryDef(const QString& name, const QString& sql)
{
    auto& d = impl();
    QueryDef q;
    q.db_ = impl_;
    q.name_ = name;
    q.sql_ = sql;
    q.temporaer_ = name.isEmpty();
    try {
        // Empty SQL skips validation, so a named query can be stored with no text.
        if (!sql.isEmpty()) sqlPruefen(d, sql);
        if (!q.temporaer_) {
            pruefeSchreibbar(d);
            for (const auto& a : abfragenLesen(d))
                if (falte(a.name) == falte(name)) wirf(fehler::ObjektExistiert, QStringLiteral("Das Objekt '%1' existiert bereits.").arg(name));
            if (d.tabelle(name)) wirf(fehler::ObjektExistiert, QStringLiteral("Das Objekt '%1' existiert bereits.").arg(name));
            d.katalogAnlegen();
            Stmt st(d, QStringLiteral("INSERT INTO MSysZQAbfragen (Name, SQL, Typ) VALUES (?,?,?)"));
            st.bind(1, name);
            st.bind(2, sql);
            st.bind(3, abfrageTyp(sql));
            st.step();
        }
    } catch (const basis::Fehler& f) {
        // Failures are recorded through fehlerMerken before the exception is rethrown unchanged.
        d.fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
    return q;
}

Recordset Database::OpenRecordset(const QString& quelle, RecordsetTyp typ, Option optionen)
{
    return OpenRecordset(quelle, Parameter{}, typ, optionen);
}

// The source is read as a table name, a stored query name or SQL text, and the recordset is
// registered with the database.
Recordset Database::OpenRecordset(const QString& quelle, const Parameter& parameter, RecordsetTyp typ, Option optionen)
{
    auto& d = impl();
    auto r = std::make_shared<RecordsetImpl>();
    r->db = impl_;
    // The recordset is read-only if dbReadOnly is set or the type is snapshot or forward-only.
    r->nurLesen = (optionen & dbReadOnly) != 0 || typ == dbOpenSnapshot || typ == dbOpenForwardOnly;
    try {
        // Matches a single, optionally bracketed name: words separated by single spaces, with no
        // brackets, parentheses, semicolons, commas or quotes inside. "[Order Details]" matches,
        // "a,b" does not.
        static const QRegularExpression einfacherName(QStringLiteral("^\\s*\\[?[^\\s\\[\\]();,'\"]+(?: [^\\[\\]();,'\"]+)*\\]?\\s*$"));
        static const QRegularExpression sqlAnfang(QStringLiteral("^\\s*(SELECT|TRANSFORM|WITH|PRAGMA|VALUES)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // A text opened before as SQL needs no second look.
        const bool sieheSql = d.vorlagen.contains(quelle) || sqlAnfang.match(quelle).hasMatch();
        std::shared_ptr<TabellenInfo> t;
        // Only text that passed neither SQL test and looks like a name is looked up as a table.
        if (!sieheSql && einfacherName.match(quelle).hasMatch()) t = d.tabelle(quelle);
        // A table opened with the default or table type becomes a table recordset, opened by
        // schema-qualified name.
        if (t && (typ == dbOpenDefault || typ == dbOpenTable)) {
            r->oeffneTabelle(t->schema.isEmpty() ? t->name : t->schema + QLatin1Char('.') + t->name);
        } else if (t) {
            r->typ = typ == dbOpenDefault ? dbOpenDynaset : typ;
            r->oeffneSql(QStringLiteral("SELECT * FROM ") + t->qualifiziert(), parameter, r->nurLesen);
            r->quelle = quelle;
        } else {
            // A table type was asked for, but the source is not a table, so no query or SQL is
            // tried.
            if (typ == dbOpenTable) {
                wirf(fehler::TabelleNichtGefunden,
                     QStringLiteral("Das Microsoft Jet-Datenbankmodul kann die Eingabetabelle oder Abfrage '%1' nicht finden.").arg(quelle));
            }
            QString sql = quelle;
            // A plain name that is not a table must be a stored query; its SQL replaces the name,
            // and an unknown name raises TabelleNichtGefunden.
            if (!sieheSql && einfacherName.match(quelle).hasMatch()) {
                bool gefunden = false;
                for (const auto& a : abfragenLesen(d))
                    if (falte(a.name) == falte(quelle.trimmed())) { sql = a.sql; gefunden = true; }
                if (!gefunden)
                    wirf(fehler::TabelleNichtGefunden,
                         QStringLiteral("Das Microsoft Jet-Datenbankmodul kann die Eingabetabelle oder Abfrage '%1' nicht finden.").arg(quelle));
            }
            r->typ = typ == dbOpenDefault ? dbOpenDynaset : typ;
            r->oeffneSql(sql, parameter, r->nurLesen);
            // The recordset is positioned on the first row, or at -1 when there are no rows.
            r->setzeAuf(r->keys->ids.empty() ? -1 : 0);
        }
    } catch (const basis::Fehler& f) {
        d.fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
    // Forget recordsets that are gone.
    auto& liste = d.recordsets;
    // Weak entries of recordsets already destroyed are removed before the new recordset is
    // registered, so the list does not grow with dead entries.
    liste.erase(std::remove_if(liste.begin(), liste.end(), [](const auto& w) { return w.expired(); }), liste.end());
    liste.push_back(r);
    return Recordset(r);
}

} // namespace dao
