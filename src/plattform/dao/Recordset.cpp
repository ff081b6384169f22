// Recordset and the recordset side of Field.
#include "plattform/dao/RecordsetIntern.h"
#include "plattform/dao/JetSql.h"

#include <QtEndian>
#include <atomic>
#include <optional>

namespace dao {
namespace detail {

namespace {

std::atomic<quint64> g_serie{1};

[[noreturn]] void keinAktueller()
{
    wirf(fehler::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz."));
}

QString cText(const char* p) { return p ? QString::fromUtf8(p) : QString(); }

bool identZeichen(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A light scan of a SELECT: where its top-level FROM starts and how the base table is named in it.
struct FromInfo {
    int fromPos = -1;
    QString bezug;   // alias or name to qualify rowid with; empty when the table is not found once
    bool einfach = true;   // no DISTINCT, GROUP BY, UNION, ...
};

// The words of an SQL text with their bracket depth; a string literal is one word "'".
struct W { QString text; bool klammer; int tiefe; int pos; };

std::vector<W> woerterVon(const QString& sql)
{
    std::vector<W> woerter;
    int tiefe = 0;
    const int n = static_cast<int>(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) { if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; } break; }
                ++j;
            }
            woerter.push_back({QStringLiteral("'"), false, tiefe, i});
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            const int j = sql.indexOf(QLatin1Char(']'), i);
            const int e = j < 0 ? n : j;
            woerter.push_back({sql.mid(i + 1, e - i - 1), true, tiefe, i});
            i = e + 1;
        } else if (c == QLatin1Char('(')) { woerter.push_back({QStringLiteral("("), false, tiefe, i}); ++tiefe; ++i; }
        else if (c == QLatin1Char(')')) { --tiefe; woerter.push_back({QStringLiteral(")"), false, tiefe, i}); ++i; }
        else if (identZeichen(c)) {
            int j = i;
            while (j < n && identZeichen(sql[j])) ++j;
            woerter.push_back({sql.mid(i, j - i), false, tiefe, i});
            i = j;
        } else if (c.isSpace()) ++i;
        else { woerter.push_back({QString(c), false, tiefe, i}); ++i; }
    }
    return woerter;
}

bool ist(const W& w, const char* k) { return !w.klammer && w.text.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; }

FromInfo fromSuchen(const QString& sql, const QString& tabelle)
{
    FromInfo r;
    const std::vector<W> woerter = woerterVon(sql);
    int fromIdx = -1;
    for (int i = 0; i < static_cast<int>(woerter.size()); ++i) {
        const W& w = woerter[i];
        if (w.tiefe != 0) continue;
        if (ist(w, "distinct") || ist(w, "group") || ist(w, "union") || ist(w, "having") || ist(w, "except")
            || ist(w, "intersect"))
            r.einfach = false;
        if (fromIdx < 0 && ist(w, "from")) { fromIdx = i; r.fromPos = w.pos; }
    }
    if (fromIdx < 0) return r;
    int treffer = 0;
    for (int i = fromIdx + 1; i < static_cast<int>(woerter.size()); ++i) {
        const W& w = woerter[i];
        if (w.tiefe == 0 && (ist(w, "where") || ist(w, "group") || ist(w, "order") || ist(w, "having") || ist(w, "limit")
                             || ist(w, "union")))
            break;
        if (w.text.compare(tabelle, Qt::CaseInsensitive) != 0 && falte(w.text) != falte(tabelle)) continue;
        if (i > 0 && woerter[i - 1].text == QLatin1String(".")) continue;
        if (i + 1 < static_cast<int>(woerter.size()) && woerter[i + 1].text == QLatin1String(".")) continue;
        ++treffer;
        QString alias;
        int k = i + 1;
        if (k < static_cast<int>(woerter.size()) && ist(woerter[k], "as")) ++k;
        if (k < static_cast<int>(woerter.size())) {
            const W& a = woerter[k];
            static const char* keine[] = {"inner", "left", "right", "join", "on", "where", "outer", "cross", "full", "group",
                                          "order", "having", "limit", "union", "natural", "using"};
            bool kw = false;
            for (const char* x : keine) kw = kw || ist(a, x);
            if (!kw && (a.klammer || (!a.text.isEmpty() && identZeichen(a.text[0])))) alias = a.text;
        }
        r.bezug = alias.isEmpty() ? tabelle : alias;
    }
    if (treffer != 1) r.bezug.clear();
    return r;
}

// The text without its closing ORDER BY, where the order decides nothing but the order (no LIMIT
// follows it); otherwise the text itself.
QString ohneSortierung(const QString& sql)
{
    const std::vector<W> woerter = woerterVon(sql);
    int order = -1;
    for (size_t i = 0; i < woerter.size(); ++i) {
        const W& w = woerter[i];
        if (w.tiefe != 0) continue;
        if (ist(w, "order") && i + 1 < woerter.size() && ist(woerter[i + 1], "by")) order = w.pos;
        else if (order >= 0 && (ist(w, "limit") || ist(w, "offset"))) return sql;
    }
    return order >= 0 ? sql.left(order) : sql;
}

bool istAggregat(const QString& spaltenName)
{
    const QString s = spaltenName.trimmed().toLower();
    for (const char* a : {"count(", "sum(", "min(", "max(", "avg(", "jet_first(", "jet_last(", "total(", "group_concat("})
        if (s.startsWith(QLatin1String(a))) return true;
    return false;
}

} // namespace

void RecordsetImpl::pruefe() const
{
    if (geschlossen || !db || !db->db) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
}

int RecordsetImpl::spalteNachName(const QString& name) const
{
    if (auto e = nachNameExakt.constFind(name); e != nachNameExakt.constEnd()) return *e;
    auto it = nachName.constFind(falte(name));
    if (it == nachName.constEnd())
        wirf(fehler::ElementNichtGefunden, QStringLiteral("Element in dieser Auflistung nicht gefunden (%1).").arg(name));
    return *it;
}

void RecordsetImpl::spaltenFuerBasis()
{
    // The base columns the recordset shows are read together by rowid.
    QStringList namen;
    zeilenSpalten.clear();
    for (auto& s : spalten) {
        if (s.basis < 0) continue;
        s.zeile = static_cast<int>(zeilenSpalten.size());
        zeilenSpalten.push_back(s.basis);
        namen << klammer(basis->spalten[s.basis].name);
    }
    const QString liste = namen.isEmpty() ? QStringLiteral("1") : namen.join(QLatin1Char(','));
    zeilenListe = liste;
    zeilenSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(liste, basis->qualifiziert());
    zeilenStmt = Gemerkt{zeilenSql, nullptr, 0};
    QString fragen(2 * blockGroesse - 1, QLatin1Char(','));
    for (int i = 0; i < blockGroesse; ++i) fragen[2 * i] = QLatin1Char('?');
    blockStmt = Gemerkt{QStringLiteral("SELECT %1, rowid FROM %2 WHERE rowid IN (%3)").arg(liste, basis->qualifiziert(), fragen), nullptr, 0};
}

void RecordsetImpl::oeffneTabelle(const QString& name)
{
    typ = RecordsetTyp::Table;
    basis = db->tabelleOderFehler(name);
    basisGefaltet = falte(basis->name);
    quelle = basis->name;
    nurLesen = nurLesen || db->modus == Modus::NurLesen;
    for (int i = 0; i < static_cast<int>(basis->spalten.size()); ++i) {
        const Spalte& s = basis->spalten[i];
        SpaltenInfo si;
        si.name = s.name;
        si.quellTabelle = basis->name;
        si.quellFeld = s.name;
        si.typ = s.typ;
        si.groesse = s.groesse;
        si.basis = i;
        nachName.insert(falte(s.name), static_cast<int>(spalten.size()));
        spalten.push_back(si);
    }
    spaltenFuerBasis();
    for (int i = static_cast<int>(spalten.size()) - 1; i >= 0; --i) nachNameExakt.insert(spalten[i].name, i);
    keys = std::make_shared<Keyset>();
    keys->serie = g_serie++;
    orderBy = QStringLiteral("ORDER BY rowid");
    // A table recordset opens on its first row.
    Stmt st(*db, QStringLiteral("SELECT rowid FROM %1 %2 LIMIT 1").arg(basis->qualifiziert(), orderBy));
    if (st.step()) {
        aktId = aktBasis = sqlite3_column_int64(*st, 0);
        hatAkt = true;
        pos = -2;
    } else {
        bof = eof = true;
    }
}

// Opening the same SQL text again (the pay run loads one run after the other with the same texts)
// takes the description worked out before: only the keyset is built. SQLite prepares a statement
// anew when another connection has changed the schema; then the description is worked out again.
void RecordsetImpl::oeffneSql(const QString& jet, const Parameter& p, bool leseZugriff)
{
    quelle = jet;
    parameter = p;
    nurLesen = leseZugriff || db->modus == Modus::NurLesen;
    for (int versuch = 0;; ++versuch) {
        std::shared_ptr<SqlVorlage> v;
        if (const auto it = db->vorlagen.constFind(jet); it != db->vorlagen.constEnd() && (*it)->schemaStand == db->schemaStand
                                                           && (*it)->stmtEpoche == db->stmtEpoche)
            v = *it;
        if (v) {
            uebernehmen(*v);
        } else {
            beschreiben(jet);
            v = alsVorlage();
            if (db->vorlagen.size() > 200) db->vorlagen.clear();
            db->vorlagen.insert(jet, v);
        }
        keysBauen();
        const int neu = keysStmt.st ? sqlite3_stmt_status(keysStmt.st, SQLITE_STMTSTATUS_REPREPARE, 0) : v->neuVorbereitet;
        if (neu == v->neuVorbereitet) return;
        const quint64 stand = db->schemaStand;
        db->pruefeSchema();
        if (db->schemaStand == stand || versuch >= 2) {
            // Prepared anew for another reason (the schema is the one described).
            v->neuVorbereitet = neu;
            return;
        }
        db->vorlagen.remove(jet);
        spalten.clear();
        nachName.clear();
        nachNameExakt.clear();
        basis.reset();
        sqlMitRowid.clear();
        keys.reset();
        block.clear();
    }
}

std::shared_ptr<SqlVorlage> RecordsetImpl::alsVorlage()
{
    auto v = std::make_shared<SqlVorlage>();
    v->schemaStand = db->schemaStand;
    v->sql = sql;
    v->sqlMitRowid = sqlMitRowid;
    v->basis = basis;
    v->basisGefaltet = basisGefaltet;
    v->materialisiert = materialisiert;
    v->spalten = spalten;
    v->nachName = nachName;
    v->nachNameExakt = nachNameExakt;
    v->zeilenSql = zeilenSql;
    v->zeilenSpalten = zeilenSpalten;
    // The statements are prepared now, so that the next open finds them without looking them up by text.
    v->keysStmt.sql = basis ? sqlMitRowid : sql;
    db->vorbereiten(v->keysStmt.sql, v->keysStmt.st, v->keysStmt.epoche);
    v->neuVorbereitet = sqlite3_stmt_status(v->keysStmt.st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (basis) {
        v->zeilenStmt = zeilenStmt;
        db->vorbereiten(v->zeilenStmt.sql, v->zeilenStmt.st, v->zeilenStmt.epoche);
        v->blockStmt = blockStmt;
        db->vorbereiten(v->blockStmt.sql, v->blockStmt.st, v->blockStmt.epoche);
    }
    // Preparing may have finalized older statements: the epoch is the one of all three.
    if (v->keysStmt.epoche != db->stmtEpoche) db->vorbereiten(v->keysStmt.sql, v->keysStmt.st, v->keysStmt.epoche);
    v->stmtEpoche = db->stmtEpoche;
    keysStmt = v->keysStmt;
    zeilenStmt = v->zeilenStmt;
    blockStmt = v->blockStmt;
    return v;
}

void RecordsetImpl::uebernehmen(const SqlVorlage& v)
{
    sql = v.sql;
    sqlMitRowid = v.sqlMitRowid;
    basis = v.basis;
    basisGefaltet = v.basisGefaltet;
    materialisiert = v.materialisiert;
    spalten = v.spalten;
    nachName = v.nachName;
    nachNameExakt = v.nachNameExakt;
    zeilenSql = v.zeilenSql;
    zeilenSpalten = v.zeilenSpalten;
    keysStmt = v.keysStmt;
    zeilenStmt = v.zeilenStmt;
    blockStmt = v.blockStmt;
}

void RecordsetImpl::beschreiben(const QString& jet)
{
    sql = JetSqlUmschreiben(jet).sql;
    // Describe the columns.
    int n = 0;
    {
        Stmt st(*db, sql);
        n = sqlite3_column_count(*st);
        if (n == 0) wirf(fehler::UngueltigeSql, QStringLiteral("Die Anweisung liefert keine Datensätze."));
        QString basisName, basisSchema;
        for (int i = 0; i < n; ++i) {
            SpaltenInfo si;
            si.name = cText(sqlite3_column_name(*st, i));
            si.quellTabelle = cText(sqlite3_column_table_name(*st, i));
            si.quellFeld = cText(sqlite3_column_origin_name(*st, i));
            const QString dekl = cText(sqlite3_column_decltype(*st, i));
            si.typ = dekl.isEmpty() ? Typ::Memo : typAusDeklaration(dekl, &si.groesse);
            if (basisName.isEmpty() && !si.quellTabelle.isEmpty()) {
                basisName = si.quellTabelle;
                const QString s = cText(sqlite3_column_database_name(*st, i));
                basisSchema = s == QLatin1String("main") ? QString() : s;
            }
            spalten.push_back(si);
        }
        bool aggregat = false;
        for (const auto& s : spalten)
            if (s.quellTabelle.isEmpty() && istAggregat(s.name)) aggregat = true;
        if (!basisName.isEmpty() && !aggregat) {
            const FromInfo f = fromSuchen(sql, basisName);
            if (f.einfach && f.fromPos > 0 && !f.bezug.isEmpty()) {
                basis = db->tabelle(basisSchema.isEmpty() ? basisName : basisSchema + QLatin1Char('.') + basisName);
                if (basis) {
                    sqlMitRowid = sql.left(f.fromPos) + QStringLiteral(", ") + klammer(f.bezug)
                                  + QStringLiteral(".rowid AS zq_rowid ") + sql.mid(f.fromPos);
                }
            }
        }
    }
    if (basis && !sqlMitRowid.isEmpty()) {
        try {
            Stmt probe(*db, sqlMitRowid);
            if (sqlite3_column_count(*probe) != n + 1) basis.reset();
        } catch (const basis::Fehler& f) {
            // The text does not compile with the rowid (a view, a derived table): it is read as
            // it is. A file that cannot be read says so; the description would be kept.
            if (f.nummer() == fehler::DatensatzGesperrt || f.nummer() == fehler::KeineDatenbank
                || f.nummer() == fehler::TabelleNichtGefunden || f.nummer() == fehler::NurLesen)
                throw;
            basis.reset();
        }
    }
    if (!basis) sqlMitRowid.clear();
    materialisiert = !basis;
    // Jet names a column that occurs twice "Tabelle.Feld"; unique names stay plain.
    QHash<QString, int> anzahl;
    for (const auto& s : spalten) anzahl[falte(s.name)]++;
    int zusatz = 0;
    for (int i = 0; i < n; ++i) {
        SpaltenInfo& s = spalten[i];
        if (anzahl.value(falte(s.name)) > 1 && !s.quellTabelle.isEmpty()) s.name = s.quellTabelle + QLatin1Char('.') + s.quellFeld;
        if (basis && s.quellTabelle.compare(basis->name, Qt::CaseInsensitive) == 0 && !s.quellFeld.isEmpty())
            s.basis = basis->spalte(s.quellFeld);
        if (s.basis >= 0) {
            s.typ = basis->spalten[s.basis].typ;
            s.groesse = basis->spalten[s.basis].groesse;
        } else {
            s.zusatz = zusatz++;
            if (!s.quellTabelle.isEmpty()) {
                if (auto t = db->tabelle(s.quellTabelle); t && t->spalte(s.quellFeld) >= 0) {
                    s.typ = t->spalten[t->spalte(s.quellFeld)].typ;
                    s.groesse = t->spalten[t->spalte(s.quellFeld)].groesse;
                }
            } else if (istAggregat(s.name)) {
                // Sum/Min/Max keep the type of the column they aggregate.
                const QString innen = s.name.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
                const QString feld = innen.section(QLatin1Char('.'), -1).trimmed();
                bool gefunden = false;
                for (const QString& tn : db->tabellenNamen(false)) {
                    auto t = db->tabelle(tn);
                    if (t && t->spalte(feld) >= 0 && sql.contains(tn, Qt::CaseInsensitive)) {
                        s.typ = t->spalten[t->spalte(feld)].typ;
                        s.groesse = t->spalten[t->spalte(feld)].groesse;
                        gefunden = true;
                        break;
                    }
                }
                if (!gefunden || s.name.toLower().startsWith(QLatin1String("count("))) { s.typ = Typ::Long; s.groesse = 4; }
            } else {
                s.typ = Typ::Double;   // settled from the first value below
                s.groesse = -1;
            }
        }
        nachName.insert(falte(s.name), i);
    }
    // Plain column names stay reachable too ("Nr" finds the first "Nr" as SQLite would).
    for (int i = 0; i < n; ++i) {
        const QString plain = falte(spalten[i].quellFeld);
        if (!plain.isEmpty() && !nachName.contains(plain)) nachName.insert(plain, i);
    }
    if (basis) {
        basisGefaltet = falte(basis->name);
        spaltenFuerBasis();
    }
    for (int i = n - 1; i >= 0; --i) nachNameExakt.insert(spalten[i].name, i);
}

// A join can give a base row more than once. Then the rowid no longer names a row: the rows are
// numbered in the query's order and keep their rowids beside. Rowids in ascending order (no ORDER BY,
// or one by the key) cannot repeat; otherwise the id index, which walking needs anyway, finds out.
void RecordsetImpl::nummerierenWennNoetig(Keyset& k)
{
    const auto& ids = k.ids;
    if (std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<qint64>()) == ids.end()) return;
    k.index.clear();
    k.index.reserve(static_cast<qsizetype>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) k.index.insert(ids[i], static_cast<int>(i));
    k.indexGueltig = true;
    if (k.index.size() == static_cast<qsizetype>(ids.size())) return;
    k.basisIds = std::move(k.ids);
    k.ids.resize(k.basisIds.size());
    for (size_t i = 0; i < k.ids.size(); ++i) k.ids[i] = static_cast<qint64>(i);
    k.gelesen = k.naechsteNr = static_cast<qint64>(k.ids.size());
    k.mitNummern = true;
    k.indexGueltig = false;
}

// Builds the keyset: the table in index order, or the query's rows.
//
// Until it has been read to the end the keyset counts as not built: a read that fails part way
// (the file locked, the table gone) leaves it to be built again by the next access, which then
// raises again, never an empty or partial keyset that reads as the table's rows. It is the
// recordset's own from the start, so that a failed Requery leaves no recordset without one.
void RecordsetImpl::keysBauen()
{
    auto k = keys ? keys : std::make_shared<Keyset>();
    if (!keys) k->serie = g_serie++;
    keys = k;
    k->gebaut = false;
    k->ids.clear();
    k->basisIds.clear();
    k->mitNummern = false;
    k->gelesen = k->naechsteNr = 0;
    k->zusatz.clear();
    k->indexGueltig = false;
    ++k->version;
    if (typ == RecordsetTyp::Table) {
        const quint64 stand = db->mengenStand(basisGefaltet);
        Stmt st(*db, QStringLiteral("SELECT rowid FROM %1 %2").arg(basis->qualifiziert(), orderBy));
        while (st.step()) k->ids.push_back(sqlite3_column_int64(*st, 0));
        k->mengenStand = stand;
    } else {
        if (keysStmt.sql.isEmpty()) keysStmt.sql = basis ? sqlMitRowid : sql;
        Stmt st(*db, db->vorbereiten(keysStmt.sql, keysStmt.st, keysStmt.epoche));
        st.bindAlle(parameter);
        const int n = static_cast<int>(spalten.size());
        // Each row keeps only the values of the other tables (a joined name beside the base row's
        // 130 columns): its vector holds just those, so an open row costs what it keeps.
        int zusatzAnzahl = 0;
        for (const auto& s : spalten) zusatzAnzahl += s.zusatz >= 0 ? 1 : 0;
        const bool zusatzDa = zusatzAnzahl > 0;
        qint64 nr = 0;
        bool erste = true;
        // The first rows come with the keys: they are kept as the first block read ahead, so that
        // a dynaset of a few rows is read with one statement.
        block.clear();
        blockStand = db->datenStand;
        while (st.step()) {
            k->ids.push_back(basis ? sqlite3_column_int64(*st, n) : nr++);
            if (basis && static_cast<int>(k->ids.size()) <= blockGroesse) {
                std::vector<Wert> z(spalten.size());
                for (int i = 0; i < n; ++i)
                    if (spalten[i].zeile >= 0) z[i] = lies(*st, i, spalten[i].typ);
                block.insert(k->ids.back(), std::move(z));
            }
            if (zusatzDa) {
                std::vector<Wert> z;
                z.reserve(static_cast<size_t>(zusatzAnzahl));
                for (int i = 0; i < n; ++i) {
                    SpaltenInfo& s = spalten[i];
                    if (s.zusatz < 0) continue;
                    if (erste && s.groesse == -1) {
                        // A computed column: its type follows its first value.
                        switch (sqlite3_column_type(*st, i)) {
                        case SQLITE_INTEGER: s.typ = Typ::Long; s.groesse = 4; break;
                        case SQLITE_FLOAT: s.typ = Typ::Double; s.groesse = 8; break;
                        case SQLITE_BLOB: s.typ = Typ::LongBinary; s.groesse = 0; break;
                        case SQLITE_TEXT: s.typ = Typ::Text; s.groesse = 255; break;
                        default: break;
                        }
                    }
                    z.push_back(s.groesse == -1 ? liesRoh(*st, i) : lies(*st, i, s.typ));
                }
                k->zusatz.push_back(std::move(z));
            }
            erste = false;
        }
        for (auto& s : spalten)
            if (s.groesse == -1) { s.typ = Typ::Text; s.groesse = 255; }
        if (basis) nummerierenWennNoetig(*k);
    }
    k->gebaut = true;
}

void RecordsetImpl::keysPruefen()
{
    if (!keys->gebaut || (typ == RecordsetTyp::Table && keys->mengenStand != db->mengenStand(basisGefaltet))) {
        keysBauen();
    }
}

int RecordsetImpl::aktuellePosition()
{
    keysPruefen();
    if (pos == -2 || posVersion != keys->version) {
        if (hatAkt) {
            const int p = keys->position(aktId);
            if (p >= 0) pos = p;
            else if (pos == -2) pos = static_cast<int>(keys->ids.size());
        }
        posVersion = keys->version;
    }
    return pos;
}

void RecordsetImpl::setzeAuf(int p)
{
    const int n = static_cast<int>(keys->ids.size());
    geloescht = false;
    posVersion = keys->version;
    if (p < 0) {
        pos = -1;
        hatAkt = false;
        bof = true;
        eof = n == 0;
    } else if (p >= n) {
        pos = n;
        hatAkt = false;
        eof = true;
        bof = n == 0;
    } else {
        pos = p;
        aktId = keys->ids[p];
        aktBasis = keys->basisId(p);
        hatAkt = true;
        bof = eof = false;
    }
}

// The stored values of the row a statement stands on (from column versatz on), each converted when
// it is first read.
void RecordsetImpl::zeileAufschiebendLesen(sqlite3_stmt* st, int versatz)
{
    const size_t n = spalten.size();
    zeile.werte.resize(n);
    zeile.roh.resize(n);
    zeile.offen.assign(n, 0);
    zeile.text.clear();
    for (size_t i = 0; i < n; ++i) {
        const SpaltenInfo& s = spalten[i];
        if (s.zeile < 0) zeile.werte[i] = Wert();
        else if (liesAufgeschoben(st, s.zeile + versatz, s.typ, zeile.roh[i], zeile.text)) zeile.offen[i] = 1;
        else zeile.werte[i] = lies(st, s.zeile + versatz, s.typ);
    }
}

void RecordsetImpl::zeileLaden()
{
    pruefe();
    if (!hatAkt) keinAktueller();
    if (zeileGueltig && zeileId == aktId && zeileStand == db->datenStand) {
        seekZeileUngenutzt = false;
        return;
    }
    if (seekOhneZeile) {
        // Fields are read after seeks: the next seek brings the row along again.
        seekZeileHolen = true;
        seekOhneZeile = false;
    }
    // A row read ahead is taken out of the block, not copied: a cursor walking forward reads each
    // value once. Only a numbered keyset, whose rows can share their base row, leaves it there.
    zeileAusBlock = false;
    const auto nehmen = [this](QHash<qint64, std::vector<Wert>>::iterator it) {
        zeileAusBlock = true;
        if (keys->nummeriert()) {
            zeile.setzeAlle(*it);
        } else {
            zeile.setzeAlle(std::move(*it));
            block.erase(it);
        }
    };
    if (auto it = basis && blockStand == db->datenStand ? block.find(aktBasis) : block.end(); it != block.end()) {
        // Read ahead (with the keyset or as a block below), nothing written since.
        nehmen(it);
    } else if (basis) {
        // Outside a transaction every read takes and drops the file lock; a cursor that walks its
        // keyset therefore reads the rows ahead in blocks. The block is valid until anything is
        // written through this connection or a transaction begins or ends.
        if (db->tiefe == 0 && pos >= 0 && posVersion == keys->version && pos < static_cast<int>(keys->ids.size())
            && keys->ids[pos] == aktId) {
            if (blockStand != db->datenStand) block.clear();
            if (!block.contains(aktBasis)) {
                block.clear();
                blockStand = db->datenStand;
                constexpr int N = blockGroesse;
                Stmt st(*db, db->vorbereiten(blockStmt.sql, blockStmt.st, blockStmt.epoche));
                const int n = static_cast<int>(keys->ids.size());
                for (int i = 0; i < N; ++i) sqlite3_bind_int64(*st, i + 1, keys->basisId(std::min(pos + i, n - 1)));
                const int idSpalte = static_cast<int>(zeilenSpalten.size());
                while (st.step()) {
                    std::vector<Wert> z;
                    z.reserve(spalten.size());
                    for (const SpaltenInfo& s : spalten) z.push_back(s.zeile >= 0 ? lies(*st, s.zeile, s.typ) : Wert());
                    block.insert(sqlite3_column_int64(*st, idSpalte), std::move(z));
                }
            }
            auto it = block.find(aktBasis);
            if (it == block.end()) wirf(fehler::DatensatzGeloescht, QStringLiteral("Der Datensatz ist gelöscht."));
            nehmen(it);
        } else {
            Stmt st(*db, db->vorbereiten(zeilenStmt.sql, zeilenStmt.st, zeilenStmt.epoche));
            sqlite3_bind_int64(*st, 1, aktBasis);
            if (!st.step()) wirf(fehler::DatensatzGeloescht, QStringLiteral("Der Datensatz ist gelöscht."));
            zeileAufschiebendLesen(*st, 0);
        }
    } else {
        zeile.setzeAlle(std::vector<Wert>(spalten.size()));
    }
    if (!materialisiert && sqlMitRowid.isEmpty()) {
        // a table: every column comes from the row
    } else if (std::any_of(spalten.begin(), spalten.end(), [](const SpaltenInfo& s) { return s.zusatz >= 0; })) {
        const int p = aktuellePosition();
        if (p < 0 || p >= static_cast<int>(keys->zusatz.size())) keinAktueller();
        const auto& z = keys->zusatz[p];
        for (size_t i = 0; i < spalten.size(); ++i)
            if (spalten[i].zusatz >= 0 && spalten[i].zusatz < static_cast<int>(z.size())) zeile.setze(i, z[spalten[i].zusatz]);
    }
    zeileId = aktId;
    zeileStand = db->datenStand;
    zeileGueltig = true;
}

Wert RecordsetImpl::wert(int spalte)
{
    pruefe();
    if (spalte < 0 || spalte >= static_cast<int>(spalten.size()))
        wirf(fehler::ElementNichtGefunden, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    if (modus != dbEditNone) return puffer[static_cast<size_t>(spalte)];
    zeileLaden();
    return zeile[static_cast<size_t>(spalte)];
}

void RecordsetImpl::setze(int spalte, const Wert& w)
{
    pruefe();
    if (spalte < 0 || spalte >= static_cast<int>(spalten.size()))
        wirf(fehler::ElementNichtGefunden, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    if (modus == dbEditNone)
        wirf(fehler::UpdateOhneEdit, QStringLiteral("Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten."));
    const SpaltenInfo& s = spalten[spalte];
    if (s.basis < 0) wirf(3164, QStringLiteral("Das Feld kann nicht aktualisiert werden (%1).").arg(s.name));
    if (basis->spalten[s.basis].autoInc && modus == dbEditInProgress)
        wirf(3164, QStringLiteral("Das Feld kann nicht aktualisiert werden (%1).").arg(s.name));
    puffer.setze(static_cast<size_t>(spalte), wandle(w, s.typ));
    geaendert[spalte] = 1;
}

std::vector<Wert> RecordsetImpl::zusatzFuer(qint64 id)
{
    std::vector<Wert> z;
    bool zusatzDa = false;
    for (const auto& s : spalten) zusatzDa = zusatzDa || s.zusatz >= 0;
    if (!zusatzDa || sqlMitRowid.isEmpty()) return z;
    Stmt st(*db, QStringLiteral("SELECT * FROM (%1) WHERE zq_rowid=?").arg(sqlMitRowid));
    st.bindAlle(parameter);
    sqlite3_bind_int64(*st, parameter.size() + 1, id);
    const bool da = st.step();
    for (const auto& s : spalten) {
        if (s.zusatz < 0) continue;
        z.push_back(da ? lies(*st, static_cast<int>(&s - spalten.data()), s.typ) : Wert());
    }
    return z;
}

Bookmark RecordsetImpl::bookmarkFuer(qint64 id) const
{
    Bookmark b(16, Qt::Uninitialized);
    qToLittleEndian<quint64>(keys->serie, b.data());
    qToLittleEndian<qint64>(id, b.data() + 8);
    return b;
}

void RecordsetImpl::nachRollback()
{
    modus = dbEditNone;
    zeileGueltig = false;
    if (typ != RecordsetTyp::Table && basis) {
        // Rows added in the rolled back transaction are gone; the cursor finds out when it reads them.
    }
}

// Finding runs the criterion once over the query and takes, among the matches, the nearest row from
// the start in the keyset's direction. The query's ORDER BY is left out where it only orders: the
// keyset gives the order, and sorting every match would cost more than the search.
void RecordsetImpl::finden(const QString& kriterium, int start, int richtung)
{
    pruefe();
    keysPruefen();
    const QString k = JetKriterium(kriterium);
    const bool nummeriert = typ != RecordsetTyp::Table && basis && keys->nummeriert();
    QString abfrage;
    if (typ == RecordsetTyp::Table) {
        abfrage = QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(basis->qualifiziert(), k);
    } else if (nummeriert) {
        // Rows numbered in the query's order: a row matches by its number and its base rowid.
        abfrage = QStringLiteral("SELECT zq_rn - 1, zq_rowid FROM (SELECT row_number() OVER () AS zq_rn, * FROM (%1)) WHERE %2")
                      .arg(sqlMitRowid, k);
    } else if (basis) {
        if (findenSql.isEmpty()) findenSql = ohneSortierung(sqlMitRowid);
        abfrage = QStringLiteral("SELECT zq_rowid FROM (%1) WHERE %2").arg(findenSql, k);
    } else {
        abfrage = QStringLiteral("SELECT zq_rn - 1 FROM (SELECT row_number() OVER () AS zq_rn, * FROM (%1)) WHERE %2").arg(sql, k);
    }
    Keyset& ks = *keys;
    const int n = static_cast<int>(ks.ids.size());
    int bester = -1;
    auto kandidat = [&](int p) {
        if (p < 0 || (richtung > 0 ? p < start : p > start)) return;
        if (bester < 0 || (richtung > 0 ? p < bester : p > bester)) bester = p;
    };
    // Rows a numbered keyset gained by AddNew after its query: they match by their base rowid.
    int ersteNeue = n;
    if (nummeriert)
        while (ersteNeue > 0 && ks.ids[ersteNeue - 1] >= ks.gelesen) --ersteNeue;
    try {
        Stmt st(*db, abfrage);
        if (typ != RecordsetTyp::Table) st.bindAlle(parameter);
        while (st.step()) {
            const qint64 id = sqlite3_column_int64(*st, 0);
            if (!nummeriert) {
                kandidat(ks.position(id));
                continue;
            }
            const qint64 rowid = sqlite3_column_int64(*st, 1);
            const int p = ks.position(id);
            if (p >= 0 && p < ersteNeue && ks.basisIds[p] == rowid) kandidat(p);
            for (int q = ersteNeue; q < n; ++q)
                if (ks.basisIds[q] == rowid) kandidat(q);
        }
    } catch (const basis::Fehler& f) {
        if (f.nummer() == fehler::SyntaxAusdruck || f.nummer() == fehler::UngueltigeSql)
            wirf(fehler::SyntaxKriterium, QStringLiteral("Syntaxfehler im Ausdruck '%1'.").arg(kriterium));
        throw;
    }
    if (bester >= 0 && bester < n) {
        setzeAuf(bester);
        noMatch = false;
        return;
    }
    noMatch = true;
}

} // namespace detail

using namespace detail;

// --- Recordset ---

RecordsetImpl& Recordset::impl() const
{
    if (!impl_) wirf(fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    impl_->pruefe();
    return *impl_;
}

void Recordset::Close()
{
    if (impl_) impl_->geschlossen = true;
}

QString Recordset::Name() const { return impl().quelle; }
RecordsetTyp Recordset::Type() const { return impl().typ; }
bool Recordset::Updatable() const { return !impl().nurLesen && impl().basis; }

QString Recordset::Index() const { return impl().indexName; }

void Recordset::SetIndex(const QString& name)
{
    auto& r = impl();
    if (r.typ != RecordsetTyp::Table) wirf(fehler::NichtUnterstuetzt, QStringLiteral("Der Vorgang wird für diesen Objekttyp nicht unterstützt."));
    const IndexInfo* i = r.basis->index(name);
    if (!i) {
        // The table may have changed since the recordset was opened.
        auto neu = r.db->tabelle(r.basis->name);
        if (neu) i = neu->index(name);
        if (i) r.basis = neu;
    }
    if (!i) wirf(fehler::KeinIndex, QStringLiteral("'%1' ist kein Index in dieser Tabelle.").arg(name));
    r.indexName = i->name;
    r.indexFelder = i->felder;
    r.indexSpalten.clear();
    for (auto& g : r.seekStmt) { g.sql.clear(); g.st = nullptr; }
    QStringList o;
    for (const QString& f : i->felder) o << klammer(f);
    o << QStringLiteral("rowid");
    r.orderBy = QStringLiteral("ORDER BY ") + o.join(QStringLiteral(", "));
    r.keys->gebaut = false;   // rebuilt in the new order; the current row stays
}

void Recordset::Seek(const QString& vergleich, const Wert& k1) { Seek(vergleich, Parameter{k1}); }
void Recordset::Seek(const QString& vergleich, const Wert& k1, const Wert& k2) { Seek(vergleich, Parameter{k1, k2}); }
void Recordset::Seek(const QString& vergleich, const Wert& k1, const Wert& k2, const Wert& k3) { Seek(vergleich, Parameter{k1, k2, k3}); }

void Recordset::Seek(const QString& vergleich, const Parameter& schluessel)
{
    auto& r = impl();
    if (r.typ != RecordsetTyp::Table) wirf(fehler::NichtUnterstuetzt, QStringLiteral("Der Vorgang wird für diesen Objekttyp nicht unterstützt."));
    if (r.indexFelder.isEmpty()) wirf(fehler::OhneIndex, QStringLiteral("Der Vorgang ist ohne einen aktuellen Index ungültig."));
    const int n = std::min<int>(static_cast<int>(schluessel.size()), static_cast<int>(r.indexFelder.size()));
    if (n == 0) wirf(fehler::OhneIndex, QStringLiteral("Der Vorgang ist ohne einen aktuellen Index ungültig."));
    if (r.modus != dbEditNone) r.modus = dbEditNone;
    // Outside a transaction each statement takes and drops the file lock: the row comes with the
    // seek, so that reading its fields needs no second statement. Inside one, the seek stays lean,
    // and so does it for a caller that only asks NoMatch (its last row read along was not used).
    if (r.seekZeileUngenutzt) {
        r.seekZeileHolen = false;
        r.seekZeileUngenutzt = false;
    }
    const bool mitZeile = r.db->tiefe == 0 && r.seekZeileHolen;
    const int fall = (std::min(n, 3) - 1) * 2 + (mitZeile ? 1 : 0);
    RecordsetImpl::Gemerkt& g = r.seekStmt[fall];
    if (r.seekOp[fall] != vergleich || g.sql.isEmpty()) {
    const QString op = vergleich.trimmed();
    QStringList links, fragen, auf, ab;
    for (int i = 0; i < n; ++i) {
        links << klammer(r.indexFelder[i]);
        fragen << QStringLiteral("?");
    }
    for (const QString& f : r.indexFelder) {
        auf << klammer(f);
        ab << klammer(f) + QStringLiteral(" DESC");
    }
    QString wo;
    bool absteigend = false;
    if (op == QLatin1String("=")) {
        QStringList t;
        for (int i = 0; i < n; ++i) t << links[i] + QStringLiteral(" IS ?");
        wo = t.join(QStringLiteral(" AND "));
    } else if (op == QLatin1String(">=") || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String("<")) {
        wo = QStringLiteral("(%1) %2 (%3)").arg(links.join(QLatin1Char(',')), op, fragen.join(QLatin1Char(',')));
        absteigend = op.startsWith(QLatin1Char('<'));
    } else {
        wirf(fehler::SyntaxAusdruck, QStringLiteral("Ungültiger Vergleich '%1' für Seek.").arg(vergleich));
    }
    g.sql = QStringLiteral("SELECT rowid%1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                .arg(mitZeile ? QStringLiteral(", ") + r.zeilenListe : QString(), r.basis->qualifiziert(), wo,
                     absteigend ? ab.join(QStringLiteral(", ")) + QStringLiteral(", rowid DESC")
                                : auf.join(QStringLiteral(", ")) + QStringLiteral(", rowid"));
    g.st = nullptr;
    r.seekOp[fall] = vergleich;
    }
    if (static_cast<int>(r.indexSpalten.size()) != r.indexFelder.size()) {
        r.indexSpalten.clear();
        for (const QString& f : std::as_const(r.indexFelder)) r.indexSpalten.push_back(r.basis->spalte(f));
    }
    Stmt st(*r.db, r.db->vorbereiten(g.sql, g.st, g.epoche));
    for (int i = 0; i < n; ++i) {
        // Keys are compared in the column's own form (a Boolean -1/0, a date as ISO text).
        const int sp = r.indexSpalten[i];
        const Wert& k = schluessel[i];
        if (sp >= 0 && !k.isNull()) {
            try {
                st.bind(i + 1, wandle(k, r.basis->spalten[sp].typ));
                continue;
            } catch (const basis::Fehler&) {
            }
        }
        st.bind(i + 1, k);
    }
    if (st.step()) {
        r.aktId = r.aktBasis = sqlite3_column_int64(*st, 0);
        r.hatAkt = true;
        r.geloescht = false;
        r.pos = -2;
        r.bof = r.eof = false;
        r.noMatch = false;
        if (mitZeile) {
            r.zeileAufschiebendLesen(*st, 1);
            r.zeileId = r.aktId;
            r.zeileStand = r.db->datenStand;
            r.zeileGueltig = true;
            r.zeileAusBlock = false;
            r.seekZeileUngenutzt = true;
        }
        r.seekOhneZeile = !mitZeile;
    } else {
        r.noMatch = true;
        r.hatAkt = false;
        r.pos = -2;
    }
}

bool Recordset::NoMatch() const { return impl().noMatch; }

void Recordset::MoveFirst()
{
    auto& r = impl();
    r.keysPruefen();
    r.modus = dbEditNone;
    if (r.keys->ids.empty()) { r.setzeAuf(-1); keinAktueller(); }
    r.setzeAuf(0);
}

void Recordset::MoveLast()
{
    auto& r = impl();
    r.keysPruefen();
    r.modus = dbEditNone;
    if (r.keys->ids.empty()) { r.setzeAuf(-1); keinAktueller(); }
    r.setzeAuf(static_cast<int>(r.keys->ids.size()) - 1);
}

void Recordset::MoveNext()
{
    auto& r = impl();
    r.modus = dbEditNone;
    if (r.eof) keinAktueller();
    const bool warGeloescht = r.geloescht;
    int p = r.aktuellePosition();
    if (!r.hatAkt && !warGeloescht && p == -2) keinAktueller();
    if (r.hatAkt && r.keys->position(r.aktId) < 0) {
        // The current row left the keyset (deleted elsewhere): the row at its place is the next one.
        r.setzeAuf(p);
        return;
    }
    r.setzeAuf(warGeloescht ? p : p + 1);
}

void Recordset::MovePrevious()
{
    auto& r = impl();
    r.modus = dbEditNone;
    if (r.bof) keinAktueller();
    int p = r.aktuellePosition();
    if (!r.hatAkt && !r.geloescht && p == -2) keinAktueller();
    r.setzeAuf(p - 1);
}

void Recordset::Move(long zeilen)
{
    auto& r = impl();
    r.modus = dbEditNone;
    const int p = r.aktuellePosition();
    if (!r.hatAkt && zeilen != 0 && p < 0 && zeilen < 0) keinAktueller();
    if (!r.hatAkt && !r.geloescht && (p < 0 || p >= static_cast<int>(r.keys->ids.size()))) keinAktueller();
    r.setzeAuf(static_cast<int>(p + zeilen));
}

bool Recordset::Eof() const { return impl().eof; }
bool Recordset::Bof() const { return impl().bof; }

long Recordset::AbsolutePosition() const
{
    auto& r = impl();
    if (!r.hatAkt) return -1;
    const int p = r.aktuellePosition();
    return p >= 0 && p < static_cast<int>(r.keys->ids.size()) ? p : -1;
}

void Recordset::SetAbsolutePosition(long pos)
{
    auto& r = impl();
    r.keysPruefen();
    if (pos < 0 || pos >= static_cast<long>(r.keys->ids.size())) keinAktueller();
    r.setzeAuf(static_cast<int>(pos));
}

long Recordset::RecordCount() const
{
    auto& r = impl();
    r.keysPruefen();
    return static_cast<long>(r.keys->ids.size());
}

void Recordset::FindFirst(const QString& k) { impl().finden(k, 0, 1); }
void Recordset::FindLast(const QString& k)
{
    auto& r = impl();
    r.keysPruefen();
    r.finden(k, static_cast<int>(r.keys->ids.size()) - 1, -1);
}
void Recordset::FindNext(const QString& k)
{
    auto& r = impl();
    const int p = r.hatAkt ? r.aktuellePosition() : -1;
    r.finden(k, r.geloescht ? p : p + 1, 1);
}
void Recordset::FindPrevious(const QString& k)
{
    auto& r = impl();
    r.keysPruefen();
    const int p = r.hatAkt ? r.aktuellePosition() : static_cast<int>(r.keys->ids.size());
    r.finden(k, p - 1, -1);
}

void Recordset::AddNew()
{
    auto& r = impl();
    if (r.nurLesen || !r.basis) wirf(fehler::NurLesen, QStringLiteral("Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt."));
    const size_t n = r.spalten.size();
    if (r.vorgabenBasis != r.basis || r.vorgaben.size() != n) {
        // The new row's defaults, worked out once per recordset.
        r.vorgaben.assign(n, Wert());
        r.autoIncSpalten.clear();
        for (size_t i = 0; i < n; ++i) {
            const SpaltenInfo& s = r.spalten[i];
            if (s.basis < 0) continue;
            const Spalte& sp = r.basis->spalten[s.basis];
            r.vorgaben[i] = sp.vorgabe;
            if (sp.autoInc) r.autoIncSpalten.push_back(static_cast<int>(i));
        }
        r.vorgabenBasis = r.basis;
    }
    r.puffer.setzeAlle(r.vorgaben);
    r.geaendert.assign(n, 0);
    r.neueId = 0;
    for (const int i : r.autoIncSpalten) {
        {
            // The new number is known at once, as Jet's AutoNumber was.
            qint64 naechste = 1;
            {
                if (r.maxStmt.sql.isEmpty()) r.maxStmt.sql = QStringLiteral("SELECT max(rowid) FROM %1").arg(r.basis->qualifiziert());
                Stmt st(*r.db, r.db->vorbereiten(r.maxStmt.sql, r.maxStmt.st, r.maxStmt.epoche));
                if (st.step()) naechste = std::max<qint64>(naechste, sqlite3_column_int64(*st, 0) + 1);
            }
            // Numbers of deleted rows are not given again: the sequence is read once per table.
            if (!r.db->autoIncReserviert.contains(r.basisGefaltet) && r.basis->schema.isEmpty()
                && r.db->hatKatalog(QStringLiteral("sqlite_sequence"))) {
                Stmt st(*r.db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"));
                st.bind(1, r.basis->name);
                if (st.step()) naechste = std::max<qint64>(naechste, sqlite3_column_int64(*st, 0) + 1);
            }
            qint64& reserviert = r.db->autoIncReserviert[r.basisGefaltet];
            naechste = std::max(naechste, reserviert + 1);
            reserviert = naechste;
            r.neueId = naechste;
            r.puffer.setze(static_cast<size_t>(i), Wert(static_cast<int>(naechste)));
        }
    }
    r.modus = dbEditAdd;
}

void Recordset::Edit()
{
    auto& r = impl();
    if (r.nurLesen || !r.basis) wirf(fehler::NurLesen, QStringLiteral("Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt."));
    // The row is read again, unless it came from the block read ahead with nothing written since
    // (reading it again would give the block's values too), or it was read inside the transaction
    // still open with nothing written since: the transaction's read lock keeps every other writer
    // from committing until it ends, so a second read would give the same values.
    const bool inTransaktionGelesen = r.db->tiefe > 0 && r.zeileGueltig && r.zeileId == r.aktId && r.zeileStand == r.db->datenStand;
    if (!r.zeileAusBlock && !inTransaktionGelesen) r.zeileGueltig = false;
    // The edit buffer starts as the row, its values still unconverted where the row's are.
    r.zeileLaden();
    r.puffer = r.zeile;
    r.geaendert.assign(r.spalten.size(), 0);
    r.modus = dbEditInProgress;
}

void Recordset::CancelUpdate()
{
    auto& r = impl();
    if (r.modus == dbEditNone)
        wirf(fehler::UpdateOhneEdit, QStringLiteral("Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten."));
    r.modus = dbEditNone;
    r.puffer.clear();
}

void Recordset::Update()
{
    auto& r = impl();
    if (r.modus == dbEditNone)
        wirf(fehler::UpdateOhneEdit, QStringLiteral("Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten."));
    DatabaseImpl& d = *r.db;
    const TabellenInfo& t = *r.basis;
    const bool neu = r.modus == dbEditAdd;
    std::vector<int>& spalten = r.schreibSpalten;   // recordset columns written
    spalten.clear();
    for (size_t i = 0; i < r.spalten.size(); ++i) {
        const SpaltenInfo& s = r.spalten[i];
        if (s.basis < 0) continue;
        const Spalte& sp = t.spalten[s.basis];
        const bool schreiben = neu ? (r.typ == RecordsetTyp::Table || r.geaendert[i] || sp.autoInc || !r.puffer[i].isNull())
                                   : r.geaendert[i] != 0;
        if (!schreiben) continue;
        const Wert& w = r.puffer[i];
        if (w.typeId() == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(w.constData());
            if (sp.typ == Typ::Text && sp.groesse > 0 && text.size() > sp.groesse)
                wirf(fehler::FeldZuKlein, QStringLiteral("Das Feld '%1' ist zu klein für die Datenmenge, die Sie hinzufügen wollten.").arg(sp.name));
            if (istTextTyp(sp.typ) && !sp.azl && text.isEmpty())
                wirf(fehler::LeerNichtErlaubt, QStringLiteral("Das Feld '%1' darf keine leere Zeichenfolge sein.").arg(sp.name));
        }
        if ((sp.required || (sp.notNull && sp.vorgabeText.isEmpty() && !sp.pk)) && w.isNull())
            wirf(fehler::NullNichtErlaubt, QStringLiteral("Das Feld '%1' kann keinen Nullwert enthalten, da die Eigenschaft "
                                                          "Eingabe erforderlich auf Ja gesetzt ist.").arg(sp.name));
        spalten.push_back(static_cast<int>(i));
    }
    try {
        if (neu) {
            const bool alle = spalten.size() == r.spalten.size() && r.typ == RecordsetTyp::Table;
            RecordsetImpl::Gemerkt& g = alle ? r.insertAlle : r.insertTeil.stmt;
            if (alle ? r.insertAlle.sql.isEmpty() : !r.insertTeil.passt(spalten, d.schemaStand, r.basis.get(), r.indexName)) {
                QStringList namen, fragen;
                for (int i : spalten) {
                    namen << klammer(t.spalten[r.spalten[i].basis].name);
                    fragen << QStringLiteral("?");
                }
                const QString sql = namen.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t.qualifiziert())
                                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                          .arg(t.qualifiziert(), namen.join(QLatin1Char(',')), fragen.join(QLatin1Char(',')));
                if (alle) r.insertAlle.sql = sql;
                else r.insertTeil.merken(sql, spalten, d.schemaStand, r.basis.get(), r.indexName);
            }
            {
                Stmt st(d, d.vorbereiten(g.sql, g.st, g.epoche));
                int k = 1;
                for (int i : spalten) st.bind(k++, r.puffer[static_cast<size_t>(i)]);
                st.step();
            }
            const qint64 id = r.neueId ? r.neueId : sqlite3_last_insert_rowid(d.db);
            d.mengeGeaendert(r.basisGefaltet);
            qint64 identitaet = id;
            if (r.typ != RecordsetTyp::Table) {
                // A dynaset shows its own new rows at its end.
                Keyset& k = *r.keys;
                if (k.nummeriert()) {
                    identitaet = k.naechsteNr++;
                    k.basisIds.push_back(id);
                }
                k.ids.push_back(identitaet);
                bool zusatzDa = false;
                for (const auto& s : r.spalten) zusatzDa = zusatzDa || s.zusatz >= 0;
                if (zusatzDa) k.zusatz.push_back(r.zusatzFuer(id));
                if (k.indexGueltig) k.index.insert(identitaet, static_cast<int>(k.ids.size()) - 1);
            }
            r.lastModified = r.bookmarkFuer(identitaet);
        } else {
            if (!spalten.empty()) {
                GemerktesSchreiben& gs = r.updateEinzeln[spalten.size() == 1 ? spalten[0] : -1];
                if (!gs.passt(spalten, d.schemaStand, r.basis.get(), r.indexName)) {
                    QStringList setz;
                    bool schluessel = false;
                    for (int i : spalten) {
                        const QString& name = t.spalten[r.spalten[i].basis].name;
                        setz << klammer(name) + QStringLiteral("=?");
                        const QString gefaltet = falte(name);
                        for (const auto& ix : t.indizes)
                            for (const QString& f : ix.felder)
                                if (!schluessel && falte(f) == gefaltet) schluessel = true;
                        if (r.typ == RecordsetTyp::Table)
                            for (const QString& f : r.indexFelder)
                                if (!schluessel && falte(f) == gefaltet) schluessel = true;
                    }
                    gs.merken(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(t.qualifiziert(), setz.join(QLatin1Char(','))), spalten,
                              d.schemaStand, r.basis.get(), r.indexName);
                    gs.schluessel = schluessel;
                }
                const bool schluessel = gs.schluessel;
                RecordsetImpl::Gemerkt& g = gs.stmt;
                Stmt st(d, d.vorbereiten(g.sql, g.st, g.epoche));
                int k = 1;
                for (int i : spalten) st.bind(k++, r.puffer[static_cast<size_t>(i)]);
                sqlite3_bind_int64(*st, k, r.aktBasis);
                st.step();
                if (schluessel && d.kaskadiert(r.basisGefaltet)) d.alleMengenGeaendert();
                else if (schluessel) d.mengeGeaendert(r.basisGefaltet);
                else ++d.datenStand;
                if (r.typ != RecordsetTyp::Table) {
                    // A numbered row cannot be read again by its base rowid alone: it keeps the other
                    // tables' values it was read with.
                    const int p = r.keys->position(r.aktId);
                    if (p >= 0 && p < static_cast<int>(r.keys->zusatz.size()) && !r.keys->nummeriert())
                        r.keys->zusatz[p] = r.zusatzFuer(r.aktBasis);
                }
            }
            r.lastModified = r.bookmarkFuer(r.aktId);
        }
    } catch (const basis::Fehler& f) {
        d.fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
    r.modus = dbEditNone;
    r.puffer.clear();
    r.zeileGueltig = false;
}

void Recordset::Delete()
{
    auto& r = impl();
    if (r.nurLesen || !r.basis) wirf(fehler::NurLesen, QStringLiteral("Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt."));
    if (!r.hatAkt) keinAktueller();
    r.modus = dbEditNone;
    const int p = r.aktuellePosition();
    try {
        Stmt st(*r.db, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(r.basis->qualifiziert()));
        sqlite3_bind_int64(*st, 1, r.aktBasis);
        st.step();
    } catch (const basis::Fehler& f) {
        r.db->fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
    const bool aktuell = r.typ != RecordsetTyp::Table || r.keys->mengenStand == r.db->mengenStand(r.basisGefaltet);
    if (r.db->kaskadiert(r.basisGefaltet)) r.db->alleMengenGeaendert();
    else r.db->mengeGeaendert(r.basisGefaltet);
    if (p >= 0 && p < static_cast<int>(r.keys->ids.size()) && r.keys->ids[p] == r.aktId) {
        r.keys->ids.erase(r.keys->ids.begin() + p);
        if (r.keys->nummeriert()) r.keys->basisIds.erase(r.keys->basisIds.begin() + p);
        if (p < static_cast<int>(r.keys->zusatz.size())) r.keys->zusatz.erase(r.keys->zusatz.begin() + p);
        r.keys->indexGueltig = false;
        ++r.keys->version;
        if (aktuell && r.typ == RecordsetTyp::Table) r.keys->mengenStand = r.db->mengenStand(r.basisGefaltet);
    }
    r.pos = p;
    r.posVersion = r.keys->version;
    r.hatAkt = false;
    r.geloescht = true;
    r.zeileGueltig = false;
}

EditModus Recordset::EditMode() const { return impl().modus; }

Bookmark Recordset::GetBookmark() const
{
    auto& r = impl();
    if (!r.hatAkt) keinAktueller();
    return r.bookmarkFuer(r.aktId);
}

void Recordset::SetBookmark(const Bookmark& b)
{
    auto& r = impl();
    if (b.size() != 16 || qFromLittleEndian<quint64>(b.constData()) != r.keys->serie)
        wirf(fehler::UngueltigesLesezeichen, QStringLiteral("Kein gültiges Lesezeichen."));
    const qint64 id = qFromLittleEndian<qint64>(b.constData() + 8);
    r.keysPruefen();
    const int p = r.keys->position(id);
    if (p < 0) wirf(fehler::UngueltigesLesezeichen, QStringLiteral("Kein gültiges Lesezeichen."));
    r.modus = dbEditNone;
    r.setzeAuf(p);
}

Bookmark Recordset::LastModified() const
{
    auto& r = impl();
    if (r.lastModified.isEmpty()) keinAktueller();
    return r.lastModified;
}

Recordset Recordset::Clone() const
{
    auto& r = impl();
    auto c = std::make_shared<RecordsetImpl>();
    c->db = r.db;
    c->typ = r.typ;
    c->quelle = r.quelle;
    c->parameter = r.parameter;
    c->nurLesen = r.nurLesen;
    c->begrenzt = r.begrenzt;
    c->basis = r.basis;
    c->basisGefaltet = r.basisGefaltet;
    c->sql = r.sql;
    c->sqlMitRowid = r.sqlMitRowid;
    c->materialisiert = r.materialisiert;
    c->spalten = r.spalten;
    c->nachName = r.nachName;
    c->nachNameExakt = r.nachNameExakt;
    c->zeilenSql = r.zeilenSql;
    c->zeilenListe = r.zeilenListe;
    c->zeilenStmt = r.zeilenStmt;
    c->blockStmt = r.blockStmt;
    c->keysStmt = r.keysStmt;
    c->zeilenSpalten = r.zeilenSpalten;
    c->keys = r.keys;
    c->indexName = r.indexName;
    c->indexFelder = r.indexFelder;
    c->orderBy = r.orderBy;
    c->hatAkt = false;
    c->pos = -1;
    r.db->recordsets.push_back(c);
    return Recordset(c);
}

void Recordset::Requery()
{
    auto& r = impl();
    r.modus = dbEditNone;
    if (r.typ != RecordsetTyp::Table) r.keys.reset();
    else r.keys->gebaut = false;
    // A user's condition runs again under its limits.
    std::optional<LeseGrenze> grenze;
    if (r.begrenzt) grenze.emplace(*r.db);
    try {
        r.keysBauen();
    } catch (const basis::Fehler&) {
        if (grenze) grenze->uebersetzen();
        throw;
    }
    r.zeileGueltig = false;
    r.setzeAuf(r.keys->ids.empty() ? -1 : 0);
}

dao::Fields Recordset::Fields() const
{
    dao::Fields f;
    impl();
    f.rs_ = impl_;
    return f;
}

Field Recordset::Fields(int i) const
{
    auto& r = impl();
    if (i < 0 || i >= static_cast<int>(r.spalten.size()))
        wirf(fehler::ElementNichtGefunden, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    return Field(impl_, i);
}

Field Recordset::Fields(const QString& name) const { return Field(impl_, impl().spalteNachName(name)); }

} // namespace dao
