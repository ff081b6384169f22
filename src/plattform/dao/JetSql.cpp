// The Jet-SQL rewrite. A small tokenizer keeps string literals, [names] and comments intact; the
// passes below change only what SQLite would read differently. Whatever the rewrite does not
// understand it passes through unchanged, so SQLite reports the error.
#include "plattform/dao/JetSql.h"
#include "plattform/dao/Intern.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <vector>

namespace dao {

namespace {

// Token kinds. Leer covers blanks and comments, and also tokens that a later pass has emptied, so
// a pass can remove a token without shifting the indices of the others. Str is always a
// single-quoted SQLite literal. Klammer is a [name] or `name` kept with its delimiters.
enum class Art { Leer, Str, Klammer, Ident, Zahl, Op, Param };

// text is written back as it stands, so joining the texts of all tokens gives the statement again,
// with blanks and comments unchanged.
struct Tok {
    Art art;
    QString text;
};

// QChar::isLetter is Unicode-aware, so a name like Währung is read as a single Ident token.
bool istIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool istIdentTeil(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// #...# date literal to the stored ISO text; empty when the content is no date.
QString datumLiteral(const QString& innen)
{
    const QString s = innen.trimmed();
    bool nurDatum = true;
    QDateTime dt;
    // Jet reads #a/b/c# and #a-b-c# with the month first unless the year comes first.
    dt = detail::datumAusText(s, &nurDatum);
    // A dotted form such as #1.2.2024# is refused even when it parses. The caller then keeps the
    // '#' as an operator.
    if (!dt.isValid() || s.contains(QLatin1Char('.'))) return {};
    return QLatin1Char('\'') + (nurDatum ? detail::datumText(dt.date()) : detail::datumZeitText(dt)) + QLatin1Char('\'');
}

// Each branch consumes at least one character, so the loop always ends. An unterminated comment,
// bracket or backtick name runs to the end of the text.
std::vector<Tok> zerlege(const QString& s)
{
    std::vector<Tok> t;
    const int n = static_cast<int>(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            t.push_back({Art::Leer, s.mid(start, i - start)});
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            t.push_back({Art::Leer, s.mid(start, i - start)});
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int e = s.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            t.push_back({Art::Leer, s.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            QString innen;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) { innen += c; i += 2; continue; }
                    ++i;
                    break;
                }
                innen += s[i++];
            }
            if (c == QLatin1Char('\'')) t.push_back({Art::Str, s.mid(start, i - start)});
            else {
                // A double-quoted literal is rewritten as a single-quoted one, with its inner
                // single quotes doubled. For example, "it's" becomes 'it''s', because SQLite would
                // read a double-quoted word as a name.
                innen.replace(QLatin1Char('\''), QLatin1String("''"));
                t.push_back({Art::Str, QLatin1Char('\'') + innen + QLatin1Char('\'')});
            }
        } else if (c == QLatin1Char('[')) {
            const int e = s.indexOf(QLatin1Char(']'), i + 1);
            i = e < 0 ? n : e + 1;
            t.push_back({Art::Klammer, s.mid(start, i - start)});
        } else if (c == QLatin1Char('`')) {
            const int e = s.indexOf(QLatin1Char('`'), i + 1);
            i = e < 0 ? n : e + 1;
            t.push_back({Art::Klammer, s.mid(start, i - start)});
        } else if (c == QLatin1Char('#')) {
            const int e = s.indexOf(QLatin1Char('#'), i + 1);
            QString lit;
            // A date is tried only when the content between the two '#' is non-empty and the
            // closing '#' lies fewer than 40 characters further on. In a text like "a # b" there
            // is no closing '#' (e is -1), so the '#' becomes an operator token and scanning
            // resumes right after it.
            if (e > i + 1 && e - i < 40) lit = datumLiteral(s.mid(i + 1, e - i - 1));
            if (!lit.isEmpty()) {
                i = e + 1;
                t.push_back({Art::Str, lit});
            } else {
                ++i;
                t.push_back({Art::Op, QStringLiteral("#")});
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && s[i].isDigit()) ++i;
            // A fraction part is optional. The exponent is taken only when digits follow it, so
            // "1.5e-3" is one number, while in "1e" only the "1" is read as a number and the "e"
            // starts an identifier.
            if (i < n && s[i] == QLatin1Char('.')) { ++i; while (i < n && s[i].isDigit()) ++i; }
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
                if (j < n && s[j].isDigit()) { i = j; while (i < n && s[i].isDigit()) ++i; }
            }
            t.push_back({Art::Zahl, s.mid(start, i - start)});
        } else if (istIdentStart(c)) {
            while (i < n && istIdentTeil(s[i])) ++i;
            // A trailing '$' stays on the name, as in Left$. funktionen() holds both spellings of
            // each text function.
            if (i < n && s[i] == QLatin1Char('$')) ++i;
            t.push_back({Art::Ident, s.mid(start, i - start)});
        } else if (c == QLatin1Char('?')) {
            ++i;
            while (i < n && s[i].isDigit()) ++i;
            // A bare '?' or a numbered '?3' becomes one Param token and is passed through
            // unchanged.
            t.push_back({Art::Param, s.mid(start, i - start)});
        } else {
            // Two-character operators are tried before one-character ones, so "<=" becomes a
            // single token and not '<' followed by '='.
            static const char* zwei[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
            bool gefunden = false;
            for (const char* z : zwei) {
                if (i + 1 < n && s[i] == QLatin1Char(z[0]) && s[i + 1] == QLatin1Char(z[1])) {
                    t.push_back({Art::Op, s.mid(i, 2)});
                    i += 2;
                    gefunden = true;
                    break;
                }
            }
            if (!gefunden) t.push_back({Art::Op, s.mid(i++, 1)});
        }
    }
    return t;
}

struct Funktion {
    // ziel is the name written in place of the Jet name.
    const char* ziel;
    bool text;   // returns text: compared with Jet's collation
};

const QHash<QString, Funktion>& funktionen()
{
    // The static local is built once, and C++ makes that first initialization thread-safe. Keys
    // are lower case because literale() looks names up by their lower-cased text.
    static const QHash<QString, Funktion> f = [] {
        QHash<QString, Funktion> h;
        auto beide = [&](const char* name, const char* ziel, bool text) {
            h.insert(QString::fromLatin1(name), {ziel, text});
            h.insert(QString::fromLatin1(name) + QLatin1Char('$'), {ziel, text});
        };
        beide("left", "jet_left", true);
        beide("right", "jet_right", true);
        beide("mid", "jet_mid", true);
        beide("ucase", "jet_ucase", true);
        beide("lcase", "jet_lcase", true);
        beide("chr", "jet_chr", true);
        beide("trim", "jet_trim", true);
        beide("ltrim", "jet_ltrim", true);
        beide("rtrim", "jet_rtrim", true);
        beide("format", "jet_format", true);
        beide("str", "jet_str", true);
        beide("space", "jet_space", true);
        beide("string", "jet_string", true);
        // CStr and the functions below are entered without a '$' form.
        h.insert(QStringLiteral("cstr"), {"jet_cstr", true});
        h.insert(QStringLiteral("asc"), {"jet_asc", false});
        h.insert(QStringLiteral("len"), {"jet_len", false});
        h.insert(QStringLiteral("instr"), {"jet_instr", false});
        h.insert(QStringLiteral("val"), {"jet_val", false});
        h.insert(QStringLiteral("cint"), {"jet_cint", false});
        h.insert(QStringLiteral("clng"), {"jet_clng", false});
        h.insert(QStringLiteral("cdbl"), {"jet_cdbl", false});
        h.insert(QStringLiteral("csng"), {"jet_csng", false});
        h.insert(QStringLiteral("ccur"), {"jet_ccur", false});
        h.insert(QStringLiteral("cdate"), {"jet_cdate", false});
        h.insert(QStringLiteral("cbool"), {"jet_cbool", false});
        h.insert(QStringLiteral("int"), {"jet_int", false});
        h.insert(QStringLiteral("fix"), {"jet_fix", false});
        h.insert(QStringLiteral("sgn"), {"jet_sgn", false});
        h.insert(QStringLiteral("round"), {"jet_round", false});
        h.insert(QStringLiteral("year"), {"jet_year", false});
        h.insert(QStringLiteral("month"), {"jet_month", false});
        h.insert(QStringLiteral("day"), {"jet_day", false});
        h.insert(QStringLiteral("weekday"), {"jet_weekday", false});
        h.insert(QStringLiteral("datevalue"), {"jet_datevalue", false});
        h.insert(QStringLiteral("dateserial"), {"jet_dateserial", false});
        h.insert(QStringLiteral("now"), {"jet_now", false});
        h.insert(QStringLiteral("date"), {"jet_date", false});
        h.insert(QStringLiteral("iif"), {"jet_iif", false});
        h.insert(QStringLiteral("isnull"), {"jet_isnull", false});
        h.insert(QStringLiteral("nz"), {"jet_nz", false});
        h.insert(QStringLiteral("first"), {"jet_first", false});
        h.insert(QStringLiteral("last"), {"jet_last", false});
        return h;
    }();
    return f;
}

const QSet<QString>& grenzWoerter()
{
    // These keywords end an expression segment in ebene(). '&' and '+' never join operands across
    // them, so "a + b AND c" is split into "a + b" and " c".
    static const QSet<QString> w = [] {
        QSet<QString> s;
        for (const char* k : {"select", "from", "where", "and", "or", "not", "as", "on", "join", "inner", "left", "right",
                              "outer", "cross", "full", "group", "by", "order", "having", "set", "values", "into", "update",
                              "delete", "insert", "union", "all", "distinct", "limit", "offset", "between", "like", "glob",
                              "in", "is", "case", "when", "then", "else", "end", "asc", "desc", "exists", "escape",
                              "collate", "top", "percent", "create", "table", "drop", "alter", "add", "column", "index",
                              "unique", "primary", "key", "xor", "eqv", "imp", "with", "except", "intersect", "using"})
            s.insert(QString::fromLatin1(k));
        return s;
    }();
    return w;
}

// Returns t.size() when only Leer tokens follow position i.
int naechster(const std::vector<Tok>& t, int i)
{
    while (i < static_cast<int>(t.size()) && t[i].art == Art::Leer) ++i;
    return i;
}

// Returns -1 when only Leer tokens come before position i.
int vorheriger(const std::vector<Tok>& t, int i)
{
    while (i >= 0 && t[i].art == Art::Leer) --i;
    return i;
}

// Only a bare Ident can match a keyword, compared without regard to case. A bracketed [select]
// therefore never counts as a keyword.
bool istWort(const Tok& t, const char* w) { return t.art == Art::Ident && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
bool istOp(const Tok& t, const char* o) { return t.art == Art::Op && t.text == QLatin1String(o); }

// Literals, names of functions, operators spelt differently.
void literale(std::vector<Tok>& t)
{
    const auto& fn = funktionen();
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        Tok& k = t[i];
        if (k.art != Art::Ident) continue;
        // A name right after '.' is a member of a qualified name, such as T.True. It is left as
        // written and never replaced.
        const int v = vorheriger(t, i - 1);
        const bool nachPunkt = v >= 0 && istOp(t[v], ".");
        if (nachPunkt) continue;
        const QString klein = k.text.toLower();
        const int nx = naechster(t, i + 1);
        // Blanks between the name and '(' are skipped, so "Left (x, 2)" is also treated as a call.
        // A called name that is not in the table passes through unchanged.
        const bool aufruf = nx < static_cast<int>(t.size()) && istOp(t[nx], "(");
        if (aufruf) {
            const auto it = fn.find(klein);
            if (it != fn.end()) {
                k.text = QString::fromLatin1(it->ziel);
                // ebene() removes this marker and writes COLLATE JET after the call's argument
                // list. This gives text results Jet's collation when they are compared.
                if (it->text) k.text += QLatin1Char('\x01');   // marks: append COLLATE after the call
            }
            continue;
        }
        // Jet stores Boolean values as -1 and 0.
        if (klein == QLatin1String("true")) { k = {Art::Zahl, QStringLiteral("-1")}; }
        else if (klein == QLatin1String("false")) { k = {Art::Zahl, QStringLiteral("0")}; }
        else if (klein == QLatin1String("mod")) { k = {Art::Op, QStringLiteral("%")}; }
        else if (klein == QLatin1String("distinctrow")) { k.text = QStringLiteral("DISTINCT"); }
    }
}

// Turns "DELETE * FROM T" into "DELETE  FROM T". Only a '*' directly after DELETE is blanked.
void deleteStern(std::vector<Tok>& t)
{
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (!istWort(t[i], "delete")) continue;
        const int s = naechster(t, i + 1);
        if (s < static_cast<int>(t.size()) && istOp(t[s], "*")) t[s] = {Art::Leer, QString()};
    }
}

// SELECT [DISTINCT] TOP n ... -> SELECT ... LIMIT n at the end of its parentheses.
void top(std::vector<Tok>& t)
{
    // At most one TOP count is pending for each parenthesis depth. The count is stored at the
    // depth where its SELECT starts.
    QHash<int, QString> offen;   // depth -> n
    int tiefe = 0;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        Tok& k = t[i];
        if (istOp(k, "(")) { ++tiefe; continue; }
        if (istOp(k, ")") || istOp(k, ";")) {
            // A ')' closes the SELECT opened inside it. A ';' closes the outermost one.
            const int d = istOp(k, ")") ? tiefe : 0;
            if (offen.contains(d)) {
                const QString n = offen.take(d);
                // LIMIT n is inserted before the closing token. Adding 4 to i brings it back to
                // that ')' or ';', which the next line then handles.
                t.insert(t.begin() + i, {{Art::Leer, QStringLiteral(" ")}, {Art::Ident, QStringLiteral("LIMIT")},
                                         {Art::Leer, QStringLiteral(" ")}, {Art::Zahl, n}});
                i += 4;
            }
            // The depth is clamped at 0, so an unbalanced ')' cannot make it negative.
            if (istOp(t[i], ")")) tiefe = std::max(0, tiefe - 1);
            continue;
        }
        if (!istWort(k, "select")) continue;
        int j = naechster(t, i + 1);
        // TOP is recognised only when it follows SELECT, optionally after DISTINCT or ALL.
        // DISTINCTROW also qualifies, because literale() has already changed it to DISTINCT.
        if (j < static_cast<int>(t.size()) && (istWort(t[j], "distinct") || istWort(t[j], "all"))) j = naechster(t, j + 1);
        if (j >= static_cast<int>(t.size()) || !istWort(t[j], "top")) continue;
        const int z = naechster(t, j + 1);
        if (z >= static_cast<int>(t.size()) || t[z].art != Art::Zahl) continue;
        const int p = naechster(t, z + 1);
        // TOP n PERCENT is left unchanged.
        if (p < static_cast<int>(t.size()) && istWort(t[p], "percent")) continue;
        offen.insert(tiefe, t[z].text);
        // Worked case: "SELECT TOP 5 * FROM T ORDER BY A" becomes "SELECT   * FROM T ORDER BY A
        // LIMIT 5". The three blanks come from the two emptied tokens.
        t[j] = {Art::Leer, QString()};
        t[z] = {Art::Leer, QString()};
    }
    // No ';' closed the outermost SELECT, so its LIMIT goes at the very end.
    if (offen.contains(0)) {
        t.push_back({Art::Leer, QStringLiteral(" ")});
        t.push_back({Art::Ident, QStringLiteral("LIMIT")});
        t.push_back({Art::Leer, QStringLiteral(" ")});
        t.push_back({Art::Zahl, offen.value(0)});
    }
}

// --- expressions: Jet's & and + ---

enum class ItemArt { Leer, Atom, Plus, Minus, Und, Op, Grenze };
// A token of one expression level. Plus, Minus and Und are the operators being rewritten, Grenze
// items split the level into segments, and Atom items are operands.
struct Item {
    ItemArt art;
    QString text;
};

// Declared ahead because ebene() and the helpers it uses call each other for nested parentheses.
QString ebene(const std::vector<Tok>& t, int a, int b, int rekursion);

// Joins the texts of items a up to b, with b excluded.
QString verbinde(const std::vector<Item>& it, int a, int b)
{
    QString s;
    for (int i = a; i < b; ++i) s += it[i].text;
    return s;
}

// One operand range of '&' (or a whole segment): binary + becomes jet_plus, left to right.
QString plus(const std::vector<Item>& it, int a, int b)
{
    std::vector<int> binaer;
    bool plusDa = false;
    int letzte = -1;
    for (int i = a; i < b; ++i) {
        if (it[i].art == ItemArt::Leer) continue;
        // A '+' or '-' is binary only when the item before it, ignoring blanks, is an Atom. So
        // "-x" and "a * -b" stay as written.
        if ((it[i].art == ItemArt::Plus || it[i].art == ItemArt::Minus) && letzte >= 0 && it[letzte].art == ItemArt::Atom) {
            binaer.push_back(i);
            if (it[i].art == ItemArt::Plus) plusDa = true;
        }
        letzte = i;
    }
    // With no binary '+', the range is returned unchanged, so plain subtraction is never touched.
    if (!plusDa) return verbinde(it, a, b);
    // Leading and trailing blanks stay outside.
    int ka = a, kb = b;
    while (ka < kb && it[ka].art == ItemArt::Leer) ++ka;
    while (kb > ka && it[kb - 1].art == ItemArt::Leer) --kb;
    QString acc = verbinde(it, ka, binaer[0]).trimmed();
    // Operators are folded left to right. For example, "a + b - c + d" becomes
    // "jet_plus(jet_plus(a, b) - c, d)". Any other operator stays inside its term, so "a * b + c"
    // becomes "jet_plus(a * b, c)".
    for (size_t k = 0; k < binaer.size(); ++k) {
        const int op = binaer[k];
        const int ende = k + 1 < binaer.size() ? binaer[k + 1] : kb;
        const QString term = verbinde(it, op + 1, ende).trimmed();
        if (it[op].art == ItemArt::Plus) acc = QStringLiteral("jet_plus(%1, %2)").arg(acc, term);
        else acc = acc + QStringLiteral(" - ") + term;
    }
    return verbinde(it, a, ka) + acc + verbinde(it, kb, b);
}

// Each operand of '&' is first passed through plus(), so '+' binds tighter than '&'. For example,
// "a & b + c" becomes "jet_verkette(a, jet_plus(b, c)) COLLATE JET".
QString segment(const std::vector<Item>& it, int a, int b)
{
    std::vector<int> und;
    for (int i = a; i < b; ++i)
        if (it[i].art == ItemArt::Und) und.push_back(i);
    if (und.empty()) return plus(it, a, b);
    int ka = a, kb = b;
    while (ka < kb && it[ka].art == ItemArt::Leer) ++ka;
    while (kb > ka && it[kb - 1].art == ItemArt::Leer) --kb;
    QStringList teile;
    int s = ka;
    for (int u : und) {
        teile << plus(it, s, u).trimmed();
        s = u + 1;
    }
    teile << plus(it, s, kb).trimmed();
    return verbinde(it, a, ka) + QStringLiteral("jet_verkette(") + teile.join(QStringLiteral(", "))
           + QStringLiteral(") COLLATE JET") + verbinde(it, kb, b);
}

QString ebene(const std::vector<Tok>& t, int a, int b, int rekursion)
{
    std::vector<Item> it;
    // Builds the items for tokens a up to b, with b excluded. Keywords and comparison or list
    // punctuation become Grenze items.
    it.reserve(b - a);
    const auto& grenzen = grenzWoerter();
    bool collateNachGruppe = false;
    for (int i = a; i < b; ++i) {
        const Tok& k = t[i];
        switch (k.art) {
        case Art::Leer: it.push_back({ItemArt::Leer, k.text}); break;
        case Art::Str:
        case Art::Klammer:
        case Art::Zahl:
        case Art::Param: it.push_back({ItemArt::Atom, k.text}); break;
        case Art::Ident:
            // The marked function name becomes an atom without its marker. The flag stays set,
            // across any blanks, until the next parenthesised group, which is the call's argument
            // list.
            if (k.text.endsWith(QLatin1Char('\x01'))) {
                it.push_back({ItemArt::Atom, k.text.chopped(1)});
                collateNachGruppe = true;
            } else if (grenzen.contains(k.text.toLower())) {
                it.push_back({ItemArt::Grenze, k.text});
            } else {
                it.push_back({ItemArt::Atom, k.text});
            }
            break;
        case Art::Op: {
            const QString& o = k.text;
            // The matching ')' is found by counting depth. The whole group is rewritten as a
            // separate level and becomes one Atom, so '&' and '+' inside it never mix with
            // operands outside. An unbalanced '(' takes the rest of the range and gets no closing
            // ')'.
            if (o == QLatin1String("(")) {
                int tiefe = 1, j = i + 1;
                for (; j < b; ++j) {
                    if (istOp(t[j], "(")) ++tiefe;
                    else if (istOp(t[j], ")") && --tiefe == 0) break;
                }
                // Beyond 200 nested levels, the group's tokens are copied without rewriting. This
                // bounds the recursion depth for deeply nested text.
                QString innen = rekursion > 200 ? QString() : ebene(t, i + 1, std::min(j, b), rekursion + 1);
                if (rekursion > 200) for (int x = i + 1; x < std::min(j, b); ++x) innen += t[x].text;
                QString g = QLatin1Char('(') + innen + (j < b ? QStringLiteral(")") : QString());
                if (collateNachGruppe) { g += QStringLiteral(" COLLATE JET"); collateNachGruppe = false; }
                it.push_back({ItemArt::Atom, g});
                i = j;
            } else if (o == QLatin1String("+")) it.push_back({ItemArt::Plus, o});
            else if (o == QLatin1String("-")) it.push_back({ItemArt::Minus, o});
            else if (o == QLatin1String("&")) it.push_back({ItemArt::Und, o});
            else if (o == QLatin1String(",") || o == QLatin1String(";") || o == QLatin1String("=") || o == QLatin1String("<")
                     || o == QLatin1String(">") || o == QLatin1String("<=") || o == QLatin1String(">=")
                     || o == QLatin1String("<>") || o == QLatin1String("!=") || o == QLatin1String("==")
                     || o == QLatin1String(")"))
                it.push_back({ItemArt::Grenze, o});
            else if (o == QLatin1String("."))
                it.push_back({ItemArt::Op, o});
            else it.push_back({ItemArt::Op, o});
            break;
        }
        }
    }
    // A '.' joins qualified names into one atom ("Personal.Nr").
    std::vector<Item> z;
    z.reserve(it.size());
    // Joining "T.Feld" or "T.*" into one atom keeps a qualified name as a single operand of '+' or
    // '&'.
    for (size_t i = 0; i < it.size(); ++i) {
        if (it[i].art == ItemArt::Op && it[i].text == QLatin1String(".") && !z.empty() && z.back().art == ItemArt::Atom
            && i + 1 < it.size() && (it[i + 1].art == ItemArt::Atom || it[i + 1].text == QLatin1String("*"))) {
            z.back().text += QLatin1Char('.') + it[i + 1].text;
            ++i;
            continue;
        }
        z.push_back(it[i]);
    }
    QString aus;
    int s = 0;
    // The loop runs one step past the end so that the last segment is flushed. Each boundary's own
    // text is copied between the rewritten segments.
    for (int i = 0; i <= static_cast<int>(z.size()); ++i) {
        if (i == static_cast<int>(z.size()) || z[i].art == ItemArt::Grenze) {
            aus += segment(z, s, i);
            if (i < static_cast<int>(z.size())) aus += z[i].text;
            s = i + 1;
        }
    }
    return aus;
}

QString ausgabe(const std::vector<Tok>& t, int a, int b) { return ebene(t, a, b, 0); }

// Removes the first and last character of a bracketed or backticked name. Any other token is
// returned as it is.
QString entklammert(const Tok& k)
{
    if (k.art == Art::Klammer) return k.text.mid(1, k.text.size() - 2);
    return k.text;
}

// Removes the quotes and undoes doubled quotes. For example, 'x''y' becomes x'y.
QString strInhalt(const QString& lit)
{
    QString s = lit.mid(1, lit.size() - 2);
    s.replace(QLatin1String("''"), QLatin1String("'"));
    return s;
}

JetUmschreibung umschreiben(const QString& jet)
{
    JetUmschreibung r;
    std::vector<Tok> t = zerlege(jet);
    // Order matters here. literale() must run before top(), because only then does DISTINCTROW TOP
    // n appear to top() as DISTINCT TOP n.
    literale(t);
    deleteStern(t);
    top(t);
    // INSERT INTO t IN 'datei' ...
    const int n = static_cast<int>(t.size());
    int i0 = naechster(t, 0);
    if (i0 < n && istWort(t[i0], "insert")) {
        const int i1 = naechster(t, i0 + 1);
        const int i2 = i1 < n ? naechster(t, i1 + 1) : n;
        const int i3 = i2 < n ? naechster(t, i2 + 1) : n;
        const int i4 = i3 < n ? naechster(t, i3 + 1) : n;
        // This matches INSERT INTO name IN 'file', the form that writes to another database file.
        // A double-quoted file name also matches, because zerlege() has already made it a Str
        // token.
        if (i4 < n && istWort(t[i1], "into") && (t[i2].art == Art::Ident || t[i2].art == Art::Klammer) && istWort(t[i3], "in")
            && t[i4].art == Art::Str) {
            r.inDatei = strInhalt(t[i4].text);
            r.inTabelle = entklammert(t[i2]);
            const int s1 = naechster(t, i4 + 1);
            const int s2 = s1 < n ? naechster(t, s1 + 1) : n;
            const int s3 = s2 < n ? naechster(t, s2 + 1) : n;
            const int s4 = s3 < n ? naechster(t, s3 + 1) : n;
            // With SELECT * FROM source, the source name is kept separately, and sql holds only
            // what follows it, such as a WHERE clause. Otherwise sql holds everything after the
            // file literal.
            if (s4 < n && istWort(t[s1], "select") && istOp(t[s2], "*") && istWort(t[s3], "from")
                && (t[s4].art == Art::Ident || t[s4].art == Art::Klammer)) {
                r.inSelectStern = true;
                r.inQuelle = entklammert(t[s4]);
                r.sql = ausgabe(t, s4 + 1, n);
            } else {
                r.sql = ausgabe(t, i4 + 1, n);
            }
            return r;
        }
    }
    r.sql = ausgabe(t, 0, n);
    return r;
}

} // namespace

JetUmschreibung JetSqlUmschreiben(const QString& jet)
{
    // Rewriting runs outside the lock. Two threads may therefore rewrite the same text at the same
    // time. The result depends only on the text, so the second insert stores an equal value.
    static QMutex sperre;
    static QHash<QString, JetUmschreibung> cache;
    {
        QMutexLocker l(&sperre);
        const auto it = cache.constFind(jet);
        if (it != cache.constEnd()) return *it;
    }
    JetUmschreibung r = umschreiben(jet);
    QMutexLocker l(&sperre);
    // The cache is emptied all at once when it passes 4000 entries, which bounds its memory
    // without tracking use.
    if (cache.size() > 4000) cache.clear();
    cache.insert(jet, r);
    return r;
}

// Used for a lone expression. It applies only the literal and function pass plus the '&' and '+'
// rewrite, with no DELETE *, TOP or INSERT IN handling and no cache.
QString JetKriterium(const QString& jet)
{
    std::vector<Tok> t = zerlege(jet);
    literale(t);
    return ausgabe(t, 0, static_cast<int>(t.size()));
}

// --- text comparison ---

namespace {
inline QChar faltZeichen(QChar c)
{
    const char16_t u = c.unicode();
    // Fast path for ASCII characters, where only A to Z change.
    if (u < 128) return (u >= 'A' && u <= 'Z') ? QChar(u + 32) : c;
    QChar b = c;
    // A precomposed letter is reduced to the first character of its canonical decomposition, then
    // case-folded. So "Ä" becomes "a" and "é" becomes "e", and accents do not count in
    // comparisons.
    if (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty()) b = d[0];
    }
    return b.toCaseFolded();
}

QString falteText(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        // ß expands to "ss", so "Straße" and "Strasse" compare equal. Every other character maps
        // to exactly one character.
        if (c.unicode() == 0xDF) r += QLatin1String("ss");
        else r += faltZeichen(c);
    }
    return r;
}
} // namespace

int JetVergleich(const QString& a, const QString& b)
{
    const QString fa = falteText(a), fb = falteText(b);
    // After folding, the texts are compared by UTF-16 code units. The result is reduced to -1, 0
    // or 1. For example, "Äpfel" against "apfel" gives 0.
    const int c = QString::compare(fa, fb, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool JetLike(const QString& muster, const QString& text)
{
    struct El {
        enum { Stern, Eins, Ziffer, Menge, Zeichen } art;
        QChar c;
        QString menge;   // pairs lo,hi
        bool nicht = false;
    };
    std::vector<El> p;
    const int n = static_cast<int>(muster.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = muster[i];
        // A run of '*' collapses into one element. '?' matches any one character, '#' one digit,
        // and other characters match themselves after folding.
        if (c == QLatin1Char('*')) { if (p.empty() || p.back().art != El::Stern) p.push_back({El::Stern, {}, {}, false}); }
        else if (c == QLatin1Char('?')) p.push_back({El::Eins, {}, {}, false});
        else if (c == QLatin1Char('#')) p.push_back({El::Ziffer, {}, {}, false});
        else if (c == QLatin1Char('[')) {
            const int e = muster.indexOf(QLatin1Char(']'), i + 1);
            // A '[' with no ']' after it is matched as a literal '['.
            if (e < 0) { p.push_back({El::Zeichen, faltZeichen(c), {}, false}); continue; }
            El m{El::Menge, {}, {}, false};
            int j = i + 1;
            if (j < e && muster[j] == QLatin1Char('!')) { m.nicht = true; ++j; }
            if (j == e) {   // "[]" matches nothing, "[!]" a literal '!' in Jet; keep it simple
                p.push_back({El::Zeichen, QLatin1Char(m.nicht ? '!' : '\0'), {}, false});
                i = e;
                continue;
            }
            for (; j < e; ++j) {
                const QChar lo = faltZeichen(muster[j]);
                QChar hi = lo;
                // "a-z" becomes the pair a, z. A '-' that has no character after it inside the set
                // is taken literally.
                if (j + 2 < e && muster[j + 1] == QLatin1Char('-')) { hi = faltZeichen(muster[j + 2]); j += 2; }
                m.menge += lo;
                m.menge += hi;
            }
            p.push_back(m);
            i = e;
        } else p.push_back({El::Zeichen, faltZeichen(c), {}, false});
    }
    auto passt = [](const El& e, QChar c) {
        switch (e.art) {
        case El::Eins: return true;
        case El::Ziffer: return c.isDigit();
        case El::Zeichen: return e.c == c;
        case El::Menge: {
            bool drin = false;
            // The folded text character must lie within at least one pair's bounds, compared by
            // code unit. With a leading '!', the result is inverted.
            for (int k = 0; k + 1 < e.menge.size(); k += 2)
                if (c >= e.menge[k] && c <= e.menge[k + 1]) { drin = true; break; }
            return drin != e.nicht;
        }
        default: return false;
        }
    };
    QString s;
    s.reserve(text.size());
    // The text is folded character by character in the same way as the pattern.
    for (QChar c : text) s += faltZeichen(c);
    const int m = static_cast<int>(s.size());
    const int pn = static_cast<int>(p.size());
    int si = 0, pi = 0, sternP = -1, sternS = 0;
    while (si < m) {
        // The most recent '*' records where it stands in both pattern and text. After a mismatch,
        // that '*' absorbs one more character and matching restarts just after it. Only this last
        // '*' is ever retried.
        if (pi < pn && p[pi].art == El::Stern) { sternP = pi++; sternS = si; continue; }
        if (pi < pn && passt(p[pi], s[si])) { ++pi; ++si; continue; }
        // Trace of "a*c" against "abc": 'a' matches, '*' is recorded at text position 1, 'c' fails
        // against 'b', the star takes 'b', and 'c' then matches 'c'.
        if (sternP >= 0) { pi = sternP + 1; si = ++sternS; continue; }
        return false;
    }
    while (pi < pn && p[pi].art == El::Stern) ++pi;
    return pi == pn;
}

} // namespace dao
