/*
 * Turns a list window's search state into a new record source for its data control. ListeSuchen
 * hands the state to a Datensuche dialog through the zeigen callback and copies the result back.
 * It then either restores RecordSource (search switched off) or builds the filtered SQL with
 * SuchQuelle. SuchQuelle joins SuchBasis, the condition, the window's ZusatzFilter and an order
 * split off by ohneOrdnung. A basis::Fehler raised along the way is shown, and the list goes back
 * to RecordSource.
 */
#include "frame/SuchStatus.h"

#include "frame/ListenSql.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

namespace frame {

namespace {

// Line breaks of the messages are written as carriage returns.
const QString CR = QStringLiteral("\r");

void schalterSetzen(QString& schalter, const QString& ende)
{
    // Captions shorter than three characters are left alone; "Suche aus" becomes "Suche ein".
    if (schalter.size() < 3) return;
    schalter.replace(schalter.size() - 3, 3, ende);
}

// The text before the outer ORDER BY and the ORDER BY part itself.
std::pair<QString, QString> ohneOrdnung(const QString& sql)
{
    // Example: "SELECT * FROM T WHERE a=1 ORDER BY b" gives "SELECT * FROM T WHERE a=1 " and
    // "ORDER BY b".
    const qsizetype p = SqlWortPositionLetzte(sql, QStringLiteral("ORDER BY"));
    if (p < 0) return {sql, QString()};
    return {sql.left(p), sql.mid(p)};
}

// Whether the whole text stands in one pair of parentheses ("(a) OR (b)" does not).
bool umschlossen(const QString& s)
{
    if (!s.startsWith(QLatin1Char('(')) || !s.endsWith(QLatin1Char(')'))) return false;
    int tiefe = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Quoted texts and bracketed names are skipped whole, so parentheses inside them are not
        // counted.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar ende = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype e = s.indexOf(ende, i + 1);
            // An unclosed quote or bracket counts as not enclosed.
            if (e < 0) return false;
            i = e;
            continue;
        }
        if (c == QLatin1Char('(')) ++tiefe;
        // Depth is back to 0 before the last character, so the first pair closed early, as in "(a)
        // OR (b)".
        if (c == QLatin1Char(')') && --tiefe == 0 && i + 1 < s.size()) return false;
    }
    return tiefe == 0;
}

} // namespace

void SelektionPruefen(const QString& s)
{
    if (!dao::BedingungAusgewogen(s))
        throw basis::Fehler(3075, QStringLiteral("Syntaxfehler im Abfrageausdruck '%1': Klammern, Anführungszeichen oder "
                                                 "Kommentare sind nicht geschlossen.")
                                      .arg(s));
}

void SuchStatusLeeren(SuchStatus& Suche)
{
    // Resets to a field search with nothing entered, not to switched off (-1).
    Suche.SuchArt = 0;
    Suche.Suchunterart = 0;
    Suche.SuchSQL.clear();
    Suche.Suchwert = QString();
}

QString SuchBasis(const QString& RecordSource)
{
    QString basis = ohneOrdnung(RecordSource).first;
    // Only the text before ORDER BY is searched, so a WHERE standing after it is never taken.
    const qsizetype q = SqlWortPosition(basis, QStringLiteral("WHERE"));
    if (q >= 0) basis = basis.left(q);
    return basis;
}

QString SuchQuelle(const QString& RecordSource, const SuchStatus& Suche, const QString& ZusatzFilter)
{
    const QString orderTeil = ohneOrdnung(RecordSource).second;
    const QString basis = SuchBasis(RecordSource);
    QString bedingung = Suche.SuchSQL;
    QString eigeneOrdnung;
    // The outer parentheses come off first, so a condition like "(x ORDER BY y)" exposes its ORDER
    // BY. Both halves are checked before the condition is wrapped again.
    if (Suche.SuchArt == 2) {
        QString innen = bedingung.trimmed();
        if (umschlossen(innen)) innen = innen.mid(1, innen.size() - 2);
        const auto [b, o] = ohneOrdnung(innen);
        eigeneOrdnung = o.trimmed();
        SelektionPruefen(b);
        SelektionPruefen(eigeneOrdnung);
        bedingung = QLatin1Char('(') + b.trimmed() + QLatin1Char(')');
    }
    // The list's own WHERE is dropped with basis and survives only through ZusatzFilter. Example:
    // "SELECT * FROM P WHERE Aktiv ORDER BY Name", condition "[Nr] >= 10", filter "Aktiv" gives
    // "SELECT * FROM P  WHERE [Nr] >= 10 AND (Aktiv) ORDER BY Name".
    QString q = basis + QStringLiteral(" WHERE ") + bedingung;
    if (!ZusatzFilter.isEmpty()) q += QStringLiteral(" AND (") + ZusatzFilter + QLatin1Char(')');
    q += QLatin1Char(' ') + (eigeneOrdnung.isEmpty() ? orderTeil : eigeneOrdnung);
    return q;
}

bool ListeSuchen(SuchStatus& Suche, DatenQuelle& DataControl, const QString& RecordSource, QString& Schalter,
                 const QString& ZusatzFilter, const QString& fensterTitel, data::Mandant* m, const SuchDialogOeffnen& zeigen)
{
    if (Suche.SuchArt < 0) Suche.SuchArt = 0;
    Datensuche dialog;
    dialog.suchinit(Suche.SuchArt, Suche.Suchunterart, Suche.Suchwert, SuchBasis(RecordSource), fensterTitel, DataControl.Recordset(), m);
    // Without a callback, the dialog's cancel result is used, so nothing changes.
    const SuchErgebnis e = zeigen ? zeigen(dialog) : dialog.abbruch();
    // -2 means cancelled or refused bounds; the state, the list and the caption stay as they were.
    if (e.SuchArt == -2) return false;
    // The result is stored before it is checked, so an empty condition below still leaves the new
    // state in Suche.
    Suche.SuchArt = e.SuchArt;
    Suche.Suchwert = e.suchwert;
    Suche.Suchunterart = e.suchunterart;
    Suche.SuchSQL = e.suchsql;
    if (Suche.SuchArt == -1) {
        Suche.Suchunterart = 0;
        Suche.Suchwert.clear();
        Suche.SuchSQL.clear();
        DataControl.setzeRecordSource(RecordSource);
        schalterSetzen(Schalter, QStringLiteral("aus"));
        return true;
    }
    if (Suche.SuchSQL.trimmed().isEmpty()) return false;
    try {
        DataControl.setzeRecordSource(SuchQuelle(RecordSource, Suche, ZusatzFilter));
        DataControl.Refresh();
        schalterSetzen(Schalter, QStringLiteral("ein"));
        return true;
    } catch (const basis::Fehler& f) {
        // Raised by SelektionPruefen inside SuchQuelle or by the data control; Schalter keeps its
        // old text.
        dialoge::MsgBox(QStringLiteral("Fehler beim Übersetzen der Abfrage") + CR + CR + QStringLiteral("Nr: ") + QString::number(f.nummer()) + CR
                            + QStringLiteral("Beschreibung: ") + f.beschreibung(),
                        dialoge::vbNurOK);
        DataControl.setzeRecordSource(RecordSource);
        // A second failure while restoring is swallowed, so the first message is the only one
        // shown.
        try {
            DataControl.Refresh();
        } catch (const basis::Fehler&) {
        }
    }
    return false;
}

} // namespace frame
