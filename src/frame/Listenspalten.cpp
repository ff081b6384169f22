/*
 * Builds the column settings for a list's grids from the list definitions and the recordset's
 * field types. It rewrites a list's record source to sort by a column and re-reads it through a
 * DatenQuelle, restoring the old source if that fails. Buchstabensuche moves to the first row
 * starting with the typed letters. It uses a halving search when the list is ordered by that
 * column, and otherwise a GLOB criterion built by GlobPraefix from a case-and-accent folding
 * table. The caller's Buchstaben string holds the typed text between keystrokes, and sorting
 * clears it.
 */
#include "frame/Listenspalten.h"

#include "frame/ListenSql.h"
#include "frame/Rahmen.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace frame {

namespace {

// The line break used between the parts of the error message.
const QString CR = QStringLiteral("\r");

// The chosen column set of a definition.
QStringList& namen(ListenDefinition& d, bool alle) { return alle ? d.ListenSpalten : d.Spalten; }
// Alle picks the list window's columns, otherwise the window's own grid.
std::vector<std::int16_t>& breiten(ListenDefinition& d, bool alle) { return alle ? d.ListenSpaltenbreiten : d.Spaltenbreiten; }

// An empty part counts as contained, and the match is a case-insensitive substring. With list 1,
// "PersonalNr, Suchname" already contains "Nr", so no Nr column is added.
bool enthaeltText(const QString& text, const QString& teil) { return teil.isEmpty() || text.contains(teil, Qt::CaseInsensitive); }

// The DAO type of a column: from the recordset, else from the table; nullopt when neither has it.
std::optional<dao::Typ> feldTyp(const QString& name, const dao::Recordset* rs, dao::Database* db, const QString& tabelle)
{
    // A qualified name such as "Lohnjournal.PersonalNr" is also tried as "PersonalNr".
    const QString kurz = name.section(QLatin1Char('.'), -1);
    try {
        // A set recordset is the only source; the table is not consulted even when the recordset
        // lacks the field.
        if (rs && rs->istGesetzt()) {
            const dao::Fields f = rs->Fields();
            if (f.enthaelt(name)) return f[name].Type();
            if (f.enthaelt(kurz)) return f[kurz].Type();
            return std::nullopt;
        }
        if (db && !tabelle.isEmpty()) {
            const dao::Fields f = db->TableDefs()[tabelle].Fields();
            if (f.enthaelt(name)) return f[name].Type();
            if (f.enthaelt(kurz)) return f[kurz].Type();
        }
    } catch (const basis::Fehler&) {
    }
    return std::nullopt;
}

void nachTyp(SpaltenEinstellung& s, dao::Typ t)
{
    using A = SpaltenEinstellung::Ausrichtung;
    // Each type sets a code in datentyp, and ListeGridGestalten maps the code back to a format and
    // alignment. Types not listed keep the defaults.
    switch (t) {
    case dao::Typ::Currency: s.format = QStringLiteral("Standard"); s.ausrichtung = A::Rechts; s.datentyp = 6; break;
    case dao::Typ::Boolean: s.datentyp = 11; s.kontrollkaestchen = true; break;
    case dao::Typ::Date: s.format = QStringLiteral("Short Date"); s.datentyp = 7; break;
    case dao::Typ::Integer: s.ausrichtung = A::Rechts; s.datentyp = 2; break;
    case dao::Typ::Long: s.ausrichtung = A::Links; s.datentyp = 3; break;
    case dao::Typ::Single: s.ausrichtung = A::Rechts; s.datentyp = 4; break;
    case dao::Typ::Double: s.ausrichtung = A::Rechts; s.datentyp = 5; break;
    default: break;
    }
}

// A table name as it may stand before ".[Feld]": plain when it is a plain identifier.
QString tabellenBezug(const QString& t)
{
    // A plain identifier such as Personal stays bare, while "Lohn journal" becomes "[Lohn
    // journal]".
    static const QRegularExpression einfach(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (einfach.match(t).hasMatch()) return t;
    // A name that cannot be bracketed raises a syntax error instead of reaching the SQL.
    if (!NameKlammerbar(t)) throw basis::Fehler(dao::fehler::SyntaxAusdruck, QStringLiteral("Ungültiger Tabellenname '%1'.").arg(t));
    return QLatin1Char('[') + t + QLatin1Char(']');
}

// The characters the database's text comparison holds equal: a letter with its capital and small
// form and every accented form of it ("u" also finds "Ü"), as the Jet collation folds them.
QChar falte(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII letters are only lowered. Other letters lose their accent through the canonical
    // decomposition's first character and are then case-folded, so "Ü" becomes "u".
    if (u < 128) return (u >= 'A' && u <= 'Z') ? QChar(u + 32) : c;
    QChar b = c;
    if (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty()) b = d[0];
    }
    return b.toCaseFolded();
}

const QHash<QChar, QString>& gleicheZeichen()
{
    static const QHash<QChar, QString> t = [] {
        QHash<QChar, QString> r;
        // The table is built once from U+0020 to U+024F and groups each letter under its folded
        // form; for example, "u" collects U, u, Ü and ü among others.
        for (char16_t u = 0x20; u <= 0x24F; ++u) {
            const QChar c(u);
            if (c.isLetter()) r[falte(c)] += c;
        }
        return r;
    }();
    return t;
}

// Whether the list is ordered by the column first (its outer ORDER BY), and in which direction.
bool sortiertNach(const dao::Recordset& rs, const QString& spalte, bool& absteigend)
{
    // The recordset's name is taken as its SQL text.
    const QString sql = rs.Name();
    const qsizetype p = SqlWortPositionLetzte(sql, QStringLiteral("ORDER BY"));
    if (p < 0) return false;
    // For "... ORDER BY [Adresse 3] DESC, Nr", this skips ORDER and BY and keeps the first sort
    // term, "[Adresse 3] DESC".
    QString erster = sql.mid(p).section(QRegularExpression(QStringLiteral("\\s+")), 2).section(QLatin1Char(','), 0, 0).trimmed();
    absteigend = false;
    static const QRegularExpression richtung(QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = richtung.match(erster); m.hasMatch()) {
        absteigend = m.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        erster = erster.left(m.capturedStart()).trimmed();
    }
    // A term with a function call cannot be matched to a column, so the list does not count as
    // ordered by it.
    if (erster.contains(QLatin1Char('('))) return false;
    if (erster.endsWith(QLatin1Char(']'))) {
        const qsizetype a = erster.lastIndexOf(QLatin1Char('['));
        // A bracketed term keeps the text inside its last bracket pair, giving "Adresse 3". A bare
        // term keeps the part after its last dot, so "Personal.Nr" becomes "Nr".
        erster = a < 0 ? QString() : erster.mid(a + 1, erster.size() - a - 2);
    } else {
        erster = erster.section(QLatin1Char('.'), -1);
    }
    return erster.compare(spalte, Qt::CaseInsensitive) == 0;
}

// The letter search in a list ordered by its column: the rows beginning with the text stand
// together, so the first of them is found by halving instead of comparing every row.
// Returns false when it cannot decide (the caller then uses the recordset's find).
bool sortiertSuchen(dao::Recordset& rs, const QString& spalte, const QString& praefix, bool weiter, bool& gefunden)
{
    bool ab = false;
    if (!sortiertNach(rs, spalte, ab)) return false;
    const dao::Typ typ = rs.Fields(spalte).Type();
    if (typ != dao::Typ::Text && typ != dao::Typ::Memo) return false;
    // The search moves a clone, so rs only changes position at the end through the bookmark.
    dao::Recordset c = rs.Clone();
    const long n = rs.RecordCount();
    const dao::Field feld = c.Fields(spalte);
    // The database's own comparison and LIKE, so the halving agrees with the order of the rows.
    const QString muster = LikeLiteral(praefix) + QLatin1Char('*');
    auto wert = [&](long i) {
        c.SetAbsolutePosition(i);
        return feld.alsText();
    };
    auto passt = [&](const QString& v) { return dao::JetLike(muster, v); };
    // In ascending order, the rows at or above the prefix form a tail, for example Adam, Bauer,
    // [Becker, Braun] for "Be". In descending order, the rows that start with it or sort below it
    // form the tail. The halving finds the tail's first row in either case.
    auto wahr = [&](const QString& v) { return ab ? (passt(v) || dao::JetVergleich(v, praefix) < 0) : dao::JetVergleich(v, praefix) >= 0; };
    long lo = 0, hi = n;
    while (lo < hi) {
        const long m = lo + (hi - lo) / 2;
        if (wahr(wert(m))) hi = m;
        else lo = m + 1;
    }
    // If the tail's first row does not start with the prefix, no row does. The function still
    // returns true because it has decided.
    gefunden = lo < n && passt(wert(lo));
    if (!gefunden) return true;
    long ziel = lo;
    if (weiter) {
        const long aktuell = rs.AbsolutePosition();
        // Pressing the same letter again steps to the next matching row, as long as the current
        // row is inside the block. Past the block's end it goes back to the block's first row.
        if (aktuell >= lo && aktuell + 1 < n && passt(wert(aktuell + 1))) ziel = aktuell + 1;
    }
    c.SetAbsolutePosition(ziel);
    rs.SetBookmark(c.GetBookmark());
    return true;
}

} // namespace

QString GlobPraefix(const QString& text)
{
    // The built-in GLOB of the database compares without converting each row's text, which keeps
    // a key in a list of thousands fast; the classes give it the case and accent rules of LIKE.
    QString r;
    for (QChar c : text) {
        // Characters missing from the table get an empty class, which is then filled with the
        // character and its case forms.
        QString klasse = gleicheZeichen().value(falte(c));
        for (QChar v : {c, c.toUpper(), c.toLower()})
            if (!klasse.contains(v)) klasse += v;
        // A one-member class is written literally, and GLOB's own *, ? and [ are bracketed. For
        // example, "b1" gives "[Bb]1*".
        if (klasse.size() == 1) {
            if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[')) r += QLatin1Char('[') + QString(c) + QLatin1Char(']');
            else r += c;
            continue;
        }
        r += QLatin1Char('[') + klasse + QLatin1Char(']');
    }
    return r + QLatin1Char('*');
}

QString SpaltennameKlammern(const QString& name)
{
    // Only names with a blank are bracketed, so "Adresse 3" becomes "[Adresse 3]".
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
}

QString SchluesselSpalten(const QString& Spalten, int ListenNr)
{
    // Lists 1 to 4 always need Nr, and list 3 also needs Suchname. For example, list 3 with
    // "Bezeichnung" gives "Bezeichnung, Nr, Suchname". Other lists keep their columns unchanged,
    // because an empty key counts as contained.
    const QString key = ListenNr >= 1 && ListenNr <= 4 ? QStringLiteral("Nr") : QString();
    QString r;
    if (Spalten.isEmpty()) r = key;
    else if (enthaeltText(Spalten, key)) r = Spalten;
    else r = Spalten + QStringLiteral(", ") + key;
    if (ListenNr == 3 && !enthaeltText(r, QStringLiteral("Suchname"))) r += QStringLiteral(", Suchname");
    return r;
}

QString SpaltenListe(int ListenNr)
{
    QStringList teile;
    // Before a load only the key columns are listed.
    if (const ListenDefinition* d = ListenDefinitionVon(ListenNr))
        for (const QString& s : d->Spalten) teile << SpaltennameKlammern(s);
    return SchluesselSpalten(teile.join(QStringLiteral(", ")), ListenNr);
}

QString SpaltenbreitenText(const std::vector<std::pair<double, bool>>& breiteSichtbar)
{
    QString r;
    const size_t c = breiteSichtbar.size();
    for (size_t i = 0; i < c; ++i) {
        // Hidden columns are skipped. For example, (1440.4 visible, 0 hidden, 900.6 visible) gives
        // "1440;901".
        if (!breiteSichtbar[i].second) continue;
        std::int16_t b = 0;
        try {
            // A width the conversion refuses is written as 0.
            b = basis::CInt(breiteSichtbar[i].first);
        } catch (const basis::Fehler&) {
        }
        r += QString::number(b);
        if (i + 1 < c) r += QLatin1Char(';');
    }
    return r;
}

QStringList FeldnamenFuellen(const dao::Recordset& rs)
{
    QStringList r;
    try {
        const dao::Fields f = rs.Fields();
        for (int i = 0; i < f.Count(); ++i) {
            const dao::Field feld = f[i];
            // Memo and long binary fields are left out. A failure keeps the names collected up to
            // that point.
            if (feld.Type() != dao::Typ::Memo && feld.Type() != dao::Typ::LongBinary) r << feld.Name();
        }
    } catch (const basis::Fehler&) {
    }
    return r;
}

std::vector<SpaltenEinstellung> ListeSpaltenAufbauen(int ListenNr, bool Alle, const dao::Recordset* rs, dao::Database* db)
{
    std::vector<SpaltenEinstellung> r;
    ListenDefinition* d = ListenDefinitionVon(ListenNr);
    if (!d) return r;
    const QStringList& n = namen(*d, Alle);
    const auto& w = breiten(*d, Alle);
    for (qsizetype k = 0; k < n.size(); ++k) {
        SpaltenEinstellung s;
        s.feld = n[k];
        if (const auto t = feldTyp(n[k], rs, db, d->Tabelle)) nachTyp(s, *t);
        // A stored width below 1 means not chosen, so the column keeps its default width.
        if (k < static_cast<qsizetype>(w.size()) && w[static_cast<size_t>(k)] >= 1) s.breite = w[static_cast<size_t>(k)];
        r.push_back(s);
    }
    return r;
}

void ListeGridGestalten(std::vector<SpaltenEinstellung>& spalten, int ListenNr)
{
    using A = SpaltenEinstellung::Ausrichtung;
    const ListenDefinition* d = ListenDefinitionVon(ListenNr);
    size_t k = 0;
    for (SpaltenEinstellung& s : spalten) {
        // k counts visible columns only, so the k-th stored width goes to the k-th visible column.
        if (!s.sichtbar) continue;
        if (d && k < d->Spaltenbreiten.size() && d->Spaltenbreiten[k] >= 1) s.breite = d->Spaltenbreiten[k];
        ++k;
        switch (s.datentyp) {
        case 6: s.format = QStringLiteral("Standard"); s.ausrichtung = A::Rechts; break;
        case 2: case 4: case 5: s.ausrichtung = A::Rechts; break;
        case 3: s.ausrichtung = A::Links; break;
        case 11: s.kontrollkaestchen = true; break;
        case 7: s.ausrichtung = A::Links; s.format = QStringLiteral("Short Date"); break;
        default: break;
        }
    }
}

void SpaltenbreitenMerken(const std::vector<double>& b, int ListenNr, bool Alle)
{
    ListenDefinition* d = ListenDefinitionVon(ListenNr);
    if (!d) return;
    auto& ziel = breiten(*d, Alle);
    // The widths are replaced, one for each entry of b. A width that fails to convert stays 0.
    ziel.assign(b.size(), 0);
    for (size_t k = 0; k < b.size(); ++k) {
        try {
            ziel[k] = basis::CInt(b[k]);
        } catch (const basis::Fehler&) {
        }
    }
}

QString SortierteQuelle(const QString& recordSource, const dao::Recordset* rs, const QString& Sortierfeld, const QString& Sortierfolge,
                        const QString& SortierAusdruck)
{
    // Cutting at the last outer ORDER BY drops the old sort and keeps everything before it.
    const QString q = SqlOhneSemikolon(recordSource);
    const qsizetype p = SqlWortPositionLetzte(q, QStringLiteral("ORDER BY"));
    const QString kopf = p < 0 ? q : q.left(p);
    const bool ab = Sortierfolge.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    // A given expression is used with its direction words switched to the one asked for.
    if (!SortierAusdruck.isEmpty()) {
        QString e = SortierAusdruck;
        if (ab) hilfen::Ersetzen(e, QStringLiteral(" ASC"), QStringLiteral(" DESC"));
        else hilfen::Ersetzen(e, QStringLiteral(" DESC"), QStringLiteral(" ASC"));
        return kopf + QStringLiteral(" ORDER BY ") + e;
    }
    if (!rs || !rs->istGesetzt())
        throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    // The names come from the recordset's own description, never from the text passed.
    const dao::Field f = rs->Fields(Sortierfeld);
    const QString t = f.SourceTable();
    const QString feld = f.SourceField().isEmpty() ? f.Name() : f.SourceField();
    if (!NameKlammerbar(feld)) throw basis::Fehler(dao::fehler::SyntaxAusdruck, QStringLiteral("Ungültiger Feldname '%1'.").arg(feld));
    const QString spalte = (t.isEmpty() ? QString() : tabellenBezug(t) + QLatin1Char('.')) + QLatin1Char('[') + feld + QLatin1Char(']');
    return kopf + QStringLiteral(" ORDER BY ") + spalte + (ab ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

void ListeSortieren(DatenQuelle& dc, int ListenNr, QString& Buchstaben, const QString& Sortierfeld, const QString& Sortierfolge,
                    const QString& AlteRecordSource, const QString& SortierAusdruck)
{
    Rahmen* r = rahmen();
    const QString hilfeVorher = r ? r->hilfe() : QString();
    // The status help text is shown while sorting and then restored.
    if (r) r->hilfe(QStringLiteral("Es wird sortiert! Bitte warten..."));
    try {
        const QString q = SortierteQuelle(dc.RecordSource(), dc.Recordset(), Sortierfeld, Sortierfolge, SortierAusdruck);
        if (ListenDefinition* d = ListenDefinitionVon(ListenNr)) {
            // A sort by expression leaves the stored sort field unchanged and records only the
            // direction.
            if (SortierAusdruck.isEmpty()) d->Sortierfeld = Sortierfeld;
            d->Sortierfolge = Sortierfolge;
        }
        dc.setzeRecordSource(q);
        dc.Refresh();
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!") + CR + QStringLiteral("Nr: ") + QString::number(f.nummer()) + CR
                            + QStringLiteral("Beschreibung: ") + f.beschreibung(),
                        dialoge::vbNurOK);
        // After the message, the old record source is restored and read again. A failure of that
        // second read is ignored.
        dc.setzeRecordSource(AlteRecordSource);
        try {
            dc.Refresh();
        } catch (const basis::Fehler&) {
        }
    }
    // The letter search starts over, because the row order has changed.
    Buchstaben.clear();
    if (r) r->hilfe(hilfeVorher);
}

void Buchstabensuche(QChar Taste, QString& Buchstaben, dao::Recordset& rs, const QString& Spalte, bool erweitert)
{
    try {
        // An empty or unreadable recordset returns before the hourglass is shown.
        if (rs.RecordCount() < 1) return;
    } catch (const basis::Fehler&) {
        return;
    }
    Rahmen* r = rahmen();
    if (r) r->sanduhr(true);
    dao::Bookmark vorher;
    try {
        vorher = rs.GetBookmark();
    } catch (const basis::Fehler&) {
    }
    // A failed search clears the typed text and puts the recordset back on the row it started
    // from.
    auto zurueck = [&] {
        Buchstaben.clear();
        try {
            if (!vorher.isEmpty()) rs.SetBookmark(vorher);
        } catch (const basis::Fehler&) {
        }
    };
    try {
        // The column must be a field of the list; the typed text only ever stands inside a literal.
        if (!NameKlammerbar(Spalte) || !rs.Fields().enthaelt(Spalte))
            throw basis::Fehler(dao::fehler::SyntaxKriterium, QStringLiteral("Unbekanntes Feld '%1'.").arg(Spalte));
        const QString c(Taste);
        const QString s = erweitert ? Buchstaben + c : c;
        const QString k = QLatin1Char('[') + Spalte + QStringLiteral("] GLOB ") + SqlText(GlobPraefix(s));
        bool gefunden = false;
        // weiter is set when the same single letter is pressed again, which steps to the next
        // matching row.
        if (sortiertSuchen(rs, Spalte, s, !erweitert && Buchstaben == c, gefunden)) {
            if (!gefunden) zurueck();
            else Buchstaben = s;
        } else if (!erweitert) {
            // Repeating the single letter continues from the current row, and a new letter
            // searches from the top. When nothing is found after the current row, the search wraps
            // to the first match.
            if (Buchstaben == c) {
                rs.FindNext(k);
            } else {
                Buchstaben = c;
                rs.FindFirst(k);
            }
            if (rs.NoMatch()) rs.FindFirst(k);
            if (rs.NoMatch()) zurueck();
        } else {
            // Extended search appends the key to the typed text, and keeps the longer text only
            // when a row starts with it.
            rs.FindFirst(k);
            if (!rs.NoMatch()) Buchstaben = s;
            else zurueck();
        }
    } catch (const basis::Fehler&) {
        zurueck();
    }
    if (r) r->sanduhr(false);
}

} // namespace frame
