/*
 * Builds and drives the search list's data. SuchArt records the caller's recordset and database,
 * then either opens its own read-only query over the recordset's source table or clones the
 * caller's recordset at its current row. suchen jumps within that list using a literal LIKE prefix
 * criterion. sortieren rebuilds the ORDER BY and reopens the query. auswaehlen carries the chosen
 * row back: by key lookup for the own query, by bookmark for a clone. Database errors are caught
 * throughout, so the dialog keeps its last state instead of failing.
 */
#include "frame/Suchliste.h"

#include "frame/ListenSql.h"
#include "frame/Listendefinition.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"

#include <QRegularExpression>

namespace frame {

namespace {

// A plain identifier stays bare and anything else is bracketed, e.g. "Personal" stays as it is
// while "Lohn Art" becomes "[Lohn Art]".
QString tabelleImSql(const QString& t)
{
    static const QRegularExpression einfach(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return einfach.match(t).hasMatch() ? t : QLatin1Char('[') + t + QLatin1Char(']');
}

// A failing field lookup counts as no field, so callers can test a name this way before building
// SQL with it.
bool istFeld(const dao::Recordset& rs, const QString& name)
{
    try {
        return NameKlammerbar(name) && rs.Fields().enthaelt(name);
    } catch (const basis::Fehler&) {
        return false;
    }
}

} // namespace

QString SuchlisteAbfrage(const QString& quellTabelle, const QString& SuchText, const QString& sortfeld)
{
    QString rest;
    // The WHERE position p chooses the case: p of at least 1 keeps the text from index p-1 on, cut
    // before its ORDER BY; p below 0 appends the whole text after a blank; p equal to 0 adds
    // nothing. An empty SuchText gives "SELECT * FROM T ORDER BY sort".
    if (!SuchText.isEmpty()) {
        const qsizetype p = SqlWortPosition(SuchText, QStringLiteral("WHERE"));
        if (p >= 1) {
            rest = SuchText.mid(p - 1);
            const qsizetype o = SqlWortPosition(rest, QStringLiteral("ORDER BY"));
            if (o >= 0) rest = rest.left(o);
        } else if (p < 0) {
            rest = QLatin1Char(' ') + SuchText;
        }
    }
    return QStringLiteral("SELECT * FROM ") + tabelleImSql(quellTabelle) + rest + QStringLiteral(" ORDER BY ") + sortfeld;
}

QString SuchlisteKriterium(const QString& feld, const QString& text)
{
    // The text's own wildcards are made literal and the trailing "*" makes a prefix match;
    // quotation marks are doubled afterwards because the pattern sits in a double-quoted literal,
    // so a"b becomes "a""b*".
    QString muster = LikeLiteral(text) + QLatin1Char('*');
    muster.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('[') + feld + QStringLiteral("] LIKE \"") + muster + QLatin1Char('"');
}

void Suchliste::SuchArt(dao::Recordset* RecSet, bool hide, bool neu, const QString& SuchText, int nr, dao::Database* db)
{
    Nr = nr;
    HideFlag2 = hide;
    RecSetNeuFlag = neu;
    recSet_ = RecSet;
    db_ = db;
    // Cleared on every setup so a clone or a failed open never keeps an earlier key; auswaehlen
    // takes nothing over without it.
    Schluesselfeld.clear();
    try {
        // On failure QuellTabelle keeps its earlier value.
        if (RecSet && RecSet->istGesetzt()) QuellTabelle = RecSet->Fields(0).SourceTable();
    } catch (const basis::Fehler&) {
    }
    if (const ListenDefinition* d = ListenDefinitionVon(nr)) vorgabeFeld = d->SuchlistenFeld;
    try {
        if (neu) {
            if (!RecSet || !RecSet->istGesetzt()) throw basis::Fehler(dao::fehler::ObjektUngueltig, QString());
            QString sort = RecSet->Fields(0).Name();
            // The remembered field sorts only when it is a field of the recordset and not Memo;
            // otherwise the first field does.
            if (!vorgabeFeld.isEmpty() && istFeld(*RecSet, vorgabeFeld) && RecSet->Fields(vorgabeFeld).Type() != dao::Typ::Memo)
                sort = vorgabeFeld;
            // Both names end up in the SQL text, so one that cannot be bracketed stops the open
            // here.
            if (!NameKlammerbar(sort) || !NameKlammerbar(QuellTabelle)) throw basis::Fehler(dao::fehler::SyntaxAusdruck, QString());
            AbfrageSQL = SuchlisteAbfrage(QuellTabelle, SuchText, QLatin1Char('[') + sort + QLatin1Char(']'));
            // Only definitions 1 to 5 get the key "Nr"; for others a choice from the own query
            // moves nothing.
            if (nr > 0 && nr < 6) Schluesselfeld = QStringLiteral("Nr");
            oeffnen();
        } else if (RecSet && RecSet->istGesetzt()) {
            liste_ = RecSet->Clone();
            try {
                // A clone that cannot take the caller's bookmark starts at its first row, or stays
                // as it is when it has no rows.
                liste_.SetBookmark(RecSet->GetBookmark());
            } catch (const basis::Fehler&) {
                if (liste_.RecordCount() > 0) liste_.MoveFirst();
            }
        }
    } catch (const basis::Fehler&) {
        // The list stays as it was (at first empty).
    }
    felder.clear();
    if (liste_.istGesetzt()) {
        try {
            const dao::Fields f = liste_.Fields();
            for (int i = 0; i < f.Count(); ++i)
                if (f[i].Type() != dao::Typ::LongBinary) felder << f[i].Name();
        } catch (const basis::Fehler&) {
        }
    }
    // QStringList::value(0) gives an empty name when no field was listed.
    suchfeld = !vorgabeFeld.isEmpty() ? vorgabeFeld : felder.value(0);
}

void Suchliste::oeffnen()
{
    if (!db_) throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    // Opened into a local first, so liste_ is replaced only when the open succeeds.
    dao::Recordset neu = db_->OpenRecordsetNurLesen(AbfrageSQL);
    liste_ = neu;
}

QString Suchliste::titel(const QString& SonderTitel) const
{
    return SonderTitel.isEmpty() ? QStringLiteral("Suchliste ") + QuellTabelle : SonderTitel;
}

void Suchliste::suchen(const QString& text)
{
    if (text.isEmpty() || !liste_.istGesetzt() || !istFeld(liste_, suchfeld)) return;
    try {
        liste_.FindFirst(SuchlisteKriterium(suchfeld, text));
    } catch (const basis::Fehler&) {
    }
}

void Suchliste::auswaehlen()
{
    // Set before any early return, so SuchBookmark reports a choice even when no row could be
    // taken over.
    Ausgewaehlt = true;
    if (!recSet_ || !liste_.istGesetzt()) return;
    try {
        if (RecSetNeuFlag) {
            if (Schluesselfeld.isEmpty()) return;
            const dao::Wert w = liste_.Fields(Schluesselfeld).Value();
            if (w.isNull()) return;
            // The key is a number; anything else is looked up as a text literal.
            const QString wert = basis::IsNumeric(w) && w.typeId() != QMetaType::QString ? basis::CStr(w).replace(QLatin1Char(','), QLatin1Char('.'))
                                                                                        : SqlText(w.toString());
            recSet_->FindFirst(Schluesselfeld + QStringLiteral(" = ") + wert);
        } else {
            // Here the list is a clone of recSet_, so its bookmark is set on the caller's
            // recordset directly.
            recSet_->SetBookmark(liste_.GetBookmark());
        }
    } catch (const basis::Fehler&) {
    }
}

bool Suchliste::sortieren(const QString& feld)
{
    // Only the own query can be re-sorted, and a Memo column cannot be sorted.
    if (!RecSetNeuFlag || !liste_.istGesetzt() || !istFeld(liste_, feld)) return false;
    try {
        if (liste_.Fields(feld).Type() == dao::Typ::Memo) return false;
        const qsizetype p = SqlWortPosition(AbfrageSQL, QStringLiteral("ORDER BY"));
        // An existing ORDER BY is replaced, e.g. "... WHERE x ORDER BY [Nr]" becomes "... WHERE x
        // ORDER BY [Name]".
        const QString kopf = p < 0 ? AbfrageSQL : AbfrageSQL.left(p);
        const QString alt = AbfrageSQL;
        AbfrageSQL = kopf + QStringLiteral(" ORDER BY [") + feld + QLatin1Char(']');
        try {
            oeffnen();
        } catch (const basis::Fehler&) {
            // Restored so AbfrageSQL keeps matching the list that is still open.
            AbfrageSQL = alt;
            return false;
        }
        return true;
    } catch (const basis::Fehler&) {
        return false;
    }
}

std::optional<dao::Bookmark> Suchliste::SuchBookmark() const
{
    if (!Ausgewaehlt) return std::nullopt;
    try {
        if (recSet_) return recSet_->GetBookmark();
    } catch (const basis::Fehler&) {
    }
    // After a choice, a default bookmark stands in when the caller's recordset is missing or gives
    // none.
    return dao::Bookmark();
}

void Suchliste::entladen()
{
    // Without a definition for Nr, nothing is remembered.
    if (ListenDefinition* d = ListenDefinitionVon(Nr)) d->SuchlistenFeld = suchfeld;
}

} // namespace frame
