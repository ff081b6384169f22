/*
 * Builds the SQL conditions of the list search and runs the search dialog's logic apart from its
 * widgets. Datensuche::suchinit fills fields, types, from/to rows and stored queries from the
 * list's recordset and the client's database. The dialog then edits suchtext, zeilen or bedingung,
 * and ok, ausschalten or abbruch returns a SuchErgebnis: -1 switches the search off, -2 leaves
 * everything unchanged. The free functions turn entries into literals and terms and keep stored
 * select queries named after the source table.
 */
#include "frame/Suche.h"

#include "data/Mandant.h"
#include "frame/ListenSql.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

#include <QRegularExpression>
#include <cmath>

namespace frame {

namespace {

const QString CR = QStringLiteral("\r");

bool istZahl(const QString& t)
{
    // Plain point notation with optional sign and exponent, blanks around allowed: "-2.5e3", ".5"
    // and "7." match, "1,5" does not.
    static const QRegularExpression zahl(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    return zahl.match(t).hasMatch();
}

std::optional<QString> datumSql(const QString& text)
{
    try {
        if (!basis::IsDate(basis::Wert(text)))
            return std::nullopt;
        const QDateTime d = basis::CDate(basis::Wert(text));
        if (!d.isValid()) return std::nullopt;
        // Dates go out as #MM-dd-yyyy# literals; a text that basis::IsDate refuses, or that
        // converts to an invalid date, gives no value.
        return QLatin1Char('#') + d.date().toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char('#');
    } catch (const basis::Fehler&) {
        return std::nullopt;
    }
}

// Replaces the German connectors outside quoted texts and bracketed names.
QString woerterUebersetzen(const QString& text)
{
    QString r, stueck;
    auto uebersetzen = [&] {
        hilfen::Ersetzen(stueck, QStringLiteral(" UND "), QStringLiteral(" AND "));
        hilfen::Ersetzen(stueck, QStringLiteral(" ODER "), QStringLiteral(" OR "));
        hilfen::Ersetzen(stueck, QStringLiteral(" NICHT "), QStringLiteral(" NOT "));
        r += stueck;
        stueck.clear();
    };
    // Example: "[Ort] = 'A UND B' UND [Nr] = 1" keeps the quoted UND and turns the second one into
    // AND.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('#')) {
            const QChar ende = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype e = text.indexOf(ende, i + 1);
            // A '#' without a closing '#' is ordinary text.
            if (c == QLatin1Char('#') && e < 0) { stueck += c; continue; }
            // The blank before the quoted part belongs to both sides of a connector.
            uebersetzen();
            // An unclosed quote or bracket takes the rest of the text verbatim.
            if (e < 0) e = text.size() - 1;
            r += text.mid(i, e - i + 1);
            i = e;
            continue;
        }
        stueck += c;
    }
    uebersetzen();
    return r;
}

bool offeneAbfrage(const QString& name, const QString& quellTabelle)
{
    // Example with table Personal: "Personal_Aktive" and "personal_x" qualify; a name starting
    // with "ZQ" never does.
    return !name.startsWith(QLatin1String("ZQ")) && name.startsWith(quellTabelle + QLatin1Char('_'), Qt::CaseInsensitive);
}

} // namespace

QString SuchFeldKlammern(const QString& feld)
{
    // Split at the first point: "P.Name" gives "P.[Name]" and "Name" gives "[Name]".
    const qsizetype p = feld.indexOf(QLatin1Char('.'));
    if (p < 0) return QLatin1Char('[') + feld + QLatin1Char(']');
    return feld.left(p + 1) + QLatin1Char('[') + feld.mid(p + 1) + QLatin1Char(']');
}

QString FeldsucheBedingung(const QString& feld, const QString& text)
{
    // The '*' wildcards on both sides find the text anywhere in the field; the trailing blank
    // stays in SuchSQL.
    return SuchFeldKlammern(feld) + QStringLiteral(" LIKE ") + SqlText(QLatin1Char('*') + LikeLiteral(text) + QLatin1Char('*'))
           + QLatin1Char(' ');
}

QString VonBisWert(const std::vector<VonBisZeile>& zeilen)
{
    QStringList t;
    // One "von, VonBisTrenner, bis" per row, in the order of zeilen, with rows joined by '@'.
    for (const auto& z : zeilen) t << z.von + VonBisTrenner + z.bis;
    return t.join(QLatin1Char('@'));
}

void VonBisLesen(const QString& suchwert, std::vector<VonBisZeile>& zeilen)
{
    QStringList teile;
    hilfen::Teilen(suchwert, QStringLiteral("@"), teile);
    // Row n reads part n + 1. A row without a part gets empty bounds, and a part without the
    // separator sets only von.
    for (size_t n = 0; n < zeilen.size(); ++n) {
        const qsizetype i = static_cast<qsizetype>(n) + 1;
        const QString teil = i < teile.size() ? teile[i] : QString();
        zeilen[n].von = teil.section(VonBisTrenner, 0, 0);
        zeilen[n].bis = teil.contains(VonBisTrenner) ? teil.section(VonBisTrenner, 1, 1) : QString();
    }
}

std::optional<QString> VonBisGrenze(const QString& zelle, int typ)
{
    const QString t = zelle.trimmed();
    // Types 2..7 are numeric, 8 is a date, and any other type becomes a text literal.
    if (typ >= 2 && typ <= 7) {
        // German writing first ("1.000,50", "2,5"), then a plain point ("2.5", "-2.5e3").
        static const QRegularExpression deutsch(QStringLiteral("^([-+]?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d+))?$"));
        QString zahl;
        // German writing is tried first: "2.500" reads as 2500, not 2.5, and "-1.234,5" gives
        // "-1234.5".
        if (const QRegularExpressionMatch m = deutsch.match(t); m.hasMatch()) {
            zahl = m.captured(1) + m.captured(2).remove(QLatin1Char('.'));
            if (!m.captured(3).isEmpty())
                zahl += QLatin1Char('.') + m.captured(3);
        } else if (typ > 4 && istZahl(t)) {
            zahl = t;
        } else {
            return std::nullopt;
        }
        bool ok = false;
        const double wert = zahl.toDouble(&ok);
        if (!ok || !std::isfinite(wert))
            return std::nullopt;
        // Byte, Integer and Long hold whole numbers only.
        if (typ <= 4 && (wert != std::trunc(wert) || std::fabs(wert) > 2147483647.0))
            return std::nullopt;
        return zahl;
    }
    if (typ == 8)
        return datumSql(zelle);
    return SqlText(zelle);
}

// Falls back to a text literal; ok runs grenzenPruefen first, so the bounds it passes are valid.
QString VonBisWertSql(const QString& zelle, int typ) { return VonBisGrenze(zelle, typ).value_or(SqlText(zelle)); }

QString VonBisBedingung(const std::vector<VonBisZeile>& zeilen)
{
    QString sql;
    for (const auto& z : zeilen) {
        // Each non-empty bound gives one term, and all terms of all rows are joined with AND.
        // Example: Nr with von "10" and an empty bis gives "[Nr] >= 10".
        const std::pair<const QString*, const char*> grenzen[] = {{&z.von, " >= "}, {&z.bis, " <= "}};
        for (const auto& [zelle, op] : grenzen) {
            if (zelle->trimmed().isEmpty()) continue;
            const QString term = SuchFeldKlammern(z.feld) + QString::fromLatin1(op) + VonBisWertSql(*zelle, z.typ);
            if (!sql.isEmpty()) sql += QStringLiteral(" AND ");
            sql += term;
        }
    }
    return sql;
}

std::optional<QString> SelektionsWert(const QString& text, int typ)
{
    switch (typ) {
    // A text that is no date gives no value, so hinzufuegen adds nothing.
    case 8: return datumSql(text);
    case 10:
    case 12: return SqlText(text);
    // Numbers and True/False go in as entered, blanks included; any other text goes in as a
    // literal.
    case 1: {
        const QString t = text.trimmed();
        if (istZahl(t) || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return text;
        return SqlText(text);
    }
    case 3: case 4: case 5: case 6: case 7:
        // A value that is no number stays one literal instead of becoming part of the condition.
        return istZahl(text) ? text : SqlText(text);
    // Types without a case, 2 among them, give no value and cannot be added.
    default: return std::nullopt;
    }
}

QString SelektionErweitern(const QString& bedingung, const QString& feld, const QString& relation, const QString& wert, bool oder,
                           bool nicht)
{
    QString t = bedingung;
    // Example: an empty condition, field Nr, "=", "5" and nicht give " NOT [Nr] = 5". Adding Ort
    // "=" 'X' with oder then gives " NOT [Nr] = 5 OR [Ort] = 'X'".
    if (!t.isEmpty()) t += QLatin1Char(' ') + (oder ? QStringLiteral("ODER") : QStringLiteral("UND")) + QLatin1Char(' ');
    if (nicht) t += QStringLiteral(" NICHT ");
    t += SuchFeldKlammern(feld) + QLatin1Char(' ') + relation + QLatin1Char(' ') + wert;
    // The whole text is translated again on each call; connectors already in English are
    // untouched.
    return woerterUebersetzen(t);
}

QStringList GespeicherteAbfragen(dao::Database& db, const QString& quellTabelle)
{
    QStringList r;
    try {
        const dao::QueryDefs q = db.QueryDefs();
        for (int i = 0; i < q.Count(); ++i) {
            const dao::QueryDef a = q[i];
            // Only select queries of this table that are not the program's own are listed. A
            // failure ends the list early with the names read so far.
            if (a.Type() == dao::dbQSelect && offeneAbfrage(a.Name(), quellTabelle)) r << a.Name();
        }
    } catch (const basis::Fehler&) {
    }
    return r;
}

std::optional<QString> AbfrageBedingung(dao::Database& db, const QString& name)
{
    const QString sql = db.QueryDefs()[name].SQL();
    const qsizetype p = SqlWortPosition(sql, QStringLiteral("WHERE"));
    if (p < 0) return std::nullopt;
    // p + 6 skips WHERE and the one character after it; every ';' is removed.
    QString b = sql.mid(p + 6);
    b.remove(QLatin1Char(';'));
    return b;
}

QString AbfrageVollerName(const QString& quellTabelle, const QString& name)
{
    // Example: table Personal with "Aktive" gives "Personal_Aktive"; "personal_Aktive" is kept as
    // given.
    if (name.startsWith(quellTabelle + QLatin1Char('_'), Qt::CaseInsensitive)) return name;
    return quellTabelle + QLatin1Char('_') + name;
}

void AbfrageSpeichern(dao::Database& db, const QString& name, const QString& altsql, const QString& bedingung)
{
    const QString sql = altsql + QStringLiteral(" WHERE ") + bedingung;
    // Only a text that compiles as one reading statement replaces the query stored before.
    db.NurLesenPruefen(sql);
    dao::Workspace ws = db.Workspace();
    // Delete and create share one transaction, so a failed create rolls back the deletion and the
    // old query stays.
    ws.BeginTrans();
    try {
        bool da = false;
        const dao::QueryDefs q = db.QueryDefs();
        for (int i = 0; i < q.Count(); ++i)
            if (q[i].Name().compare(name, Qt::CaseInsensitive) == 0) da = true;
        if (da) db.QueryDefs().Delete(name);
        db.CreateQueryDef(name, sql);
        ws.CommitTrans();
    } catch (...) {
        ws.Rollback();
        throw;
    }
}

// --- Datensuche ---

int Datensuche::feldTyp(const QString& name) const
{
    const qsizetype i = felder.indexOf(name);
    // An unknown name or a missing type gives 0, for which SelektionsWert yields no value.
    return i >= 0 && static_cast<size_t>(i) < typen.size() ? typen[static_cast<size_t>(i)] : 0;
}

void Datensuche::suchinit(int SuchArt, int suchunterart, const QString& suchwert, const QString& alt, const QString& titel,
                          const dao::Recordset* rs, data::Mandant* m)
{
    m_ = m;
    if (SuchArt < 0) SuchArt = 0;
    ergebnis = SuchErgebnis{SuchArt, suchunterart, suchwert, QString()};
    altsql = alt;
    suchfldtitel = titel;
    // The tab follows the kind: 0..2, with -1 already clamped to 0 above.
    tab = std::min(SuchArt, 2);
    felder.clear();
    typen.clear();
    zeilen.clear();
    // A failure while reading the recordset leaves the field lists as far as they had got.
    try {
        if (rs && rs->istGesetzt()) {
            const dao::Fields f = rs->Fields();
            for (int i = 0; i < f.Count(); ++i) {
                const dao::Field feld = f[i];
                felder << feld.Name();
                typen.push_back(static_cast<int>(feld.Type()));
                zeilen.push_back(VonBisZeile{feld.Name(), static_cast<int>(feld.Type()), {}, {}});
            }
            // The first field's source table is the prefix that stored queries must carry.
            if (f.Count() > 0) quellTabelle = f[0].SourceTable();
        }
    } catch (const basis::Fehler&) {
    }
    // Bounds are restored only for a from/to search; the rows were just rebuilt with empty bounds.
    if (SuchArt == 1 && !suchwert.isEmpty()) VonBisLesen(suchwert, zeilen);
    selFeld = felder.value(0);
    QString gemerkt;
    if (m_) {
        try {
            gemerkt = m_->EinstellungLesen(suchfldtitel + QStringLiteral("Suchfeld"));
        } catch (const basis::Fehler&) {
        }
    }
    // The remembered field counts only if the recordset still has it; otherwise the first field is
    // used.
    suchfeld = felder.contains(gemerkt) && !gemerkt.isEmpty() ? gemerkt : felder.value(0);
    relation = QStringLiteral("=");
    abfragen.clear();
    if (m_ && m_->MandantDB()) abfragen = GespeicherteAbfragen(*m_->MandantDB(), quellTabelle);
    if (SuchArt == 0) suchtext = suchwert;
    if (SuchArt == 2 && suchunterart != 0) bedingung = suchwert;
    // A stored query is loaded again by name, which also enables saving and deleting.
    if (SuchArt == 2 && suchunterart == 0) {
        abfragename = suchwert;
        abfrageWaehlen(suchwert);
    }
}

bool Datensuche::grenzenPruefen() const
{
    for (const VonBisZeile& z : zeilen)
        for (const QString* zelle : {&z.von, &z.bis}) {
            // Empty cells mean no bound; the first invalid cell is reported and ends the check.
            if (zelle->trimmed().isEmpty() || VonBisGrenze(*zelle, z.typ))
                continue;
            const QString art = z.typ == 8  ? QStringLiteral("kein gültiges Datum")
                                : z.typ <= 4 ? QStringLiteral("keine ganze Zahl")
                                             : QStringLiteral("keine gültige Zahl");
            dialoge::MsgBox(QStringLiteral("Die Eingabe \"") + zelle->trimmed() + QStringLiteral("\" im Feld \"") + z.feld +
                                QStringLiteral("\" ist ") + art + QStringLiteral("!") + CR + CR +
                                QStringLiteral("Bitte korrigieren Sie die Von/Bis-Grenze."),
                            dialoge::vbNurOK);
            return false;
        }
    return true;
}

SuchErgebnis Datensuche::ok()
{
    SuchErgebnis e = ergebnis;
    e.SuchArt = tab;
    // -1 stays when nothing was entered, and the result then becomes switched off.
    e.suchunterart = -1;
    e.suchsql.clear();
    switch (tab) {
    case 0:
        if (suchtext.isEmpty()) break;
        e.suchwert = suchtext;
        e.suchunterart = 1;
        e.suchsql = FeldsucheBedingung(suchfeld, suchtext);
        if (m_) {
            try {
                m_->EinstellungSchreiben(suchfldtitel + QStringLiteral("Suchfeld"), suchfeld);
            } catch (const basis::Fehler&) {
            }
        }
        break;
    case 1:
        // Invalid bounds give the state as it came in, with -2, just as a cancel does.
        if (!grenzenPruefen()) {
            e = ergebnis;
            e.SuchArt = -2;
            return e;
        }
        e.suchwert = VonBisWert(zeilen);
        e.suchsql = VonBisBedingung(zeilen);
        if (!e.suchsql.isEmpty()) e.suchunterart = 1;
        break;
    case 2:
        // A named query takes precedence over the free condition, and its text goes in unwrapped;
        // SuchQuelle wraps kind 2 anyway.
        if (!abfragename.isEmpty()) {
            e.suchunterart = 0;
            e.suchwert = abfragename;
            e.suchsql = bedingung;
        } else if (!bedingung.isEmpty()) {
            e.suchunterart = 1;
            e.suchwert = bedingung;
            e.suchsql = QLatin1Char('(') + bedingung + QLatin1Char(')');
        }
        break;
    default: break;
    }
    if (e.suchunterart < 0) e.SuchArt = -1;
    return e;
}

SuchErgebnis Datensuche::ausschalten()
{
    SuchErgebnis e = ergebnis;
    // Only suchunterart is kept from the old state.
    e.SuchArt = -1;
    e.suchwert.clear();
    e.suchsql.clear();
    return e;
}

SuchErgebnis Datensuche::abbruch() const
{
    SuchErgebnis e = ergebnis;
    e.SuchArt = -2;
    return e;
}

bool Datensuche::hinzufuegen()
{
    // With nothing entered, or no literal for the field's type, the condition stays as it is.
    if (selWert.isEmpty()) return false;
    const auto wert = SelektionsWert(selWert, feldTyp(selFeld));
    if (!wert) return false;
    bedingung = SelektionErweitern(bedingung, selFeld, relation, *wert, oder, nicht);
    selWert.clear();
    return true;
}

void Datensuche::abfrageWaehlen(const QString& name)
{
    if (name.isEmpty()) return;
    try {
        // Errors of the lookup, including a missing database, are shown as a message; a query
        // without WHERE changes nothing.
        if (!m_ || !m_->MandantDB()) throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Keine Datenbank geöffnet."));
        const auto b = AbfrageBedingung(*m_->MandantDB(), name);
        if (!b) return;
        bedingung = *b;
        speichernAktiv = true;
        loeschenAktiv = true;
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(QStringLiteral("Fehler in der Abfrage") + CR + QStringLiteral("Nr: ") + QString::number(f.nummer()) + CR + f.beschreibung(),
                        dialoge::vbNurOK);
    }
}

bool Datensuche::speichern()
{
    if (abfragename.isEmpty()) {
        dialoge::MsgBox(QStringLiteral("Der Name für die Abfrage fehlt noch!"), dialoge::vbNurOK);
        return false;
    }
    if (bedingung.isEmpty()) return false;
    // The name gets the table prefix before saving and keeps it afterwards.
    abfragename = AbfrageVollerName(quellTabelle, abfragename);
    try {
        if (!m_ || !m_->MandantDB()) throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Keine Datenbank geöffnet."));
        // Check, delete and create happen in AbfrageSpeichern; a basis::Fehler from there is shown
        // and no name is added.
        AbfrageSpeichern(*m_->MandantDB(), abfragename, altsql, bedingung);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(QStringLiteral("Fehler beim Übersetzen der Abfrage") + CR + CR + QStringLiteral("Nr: ") + QString::number(f.nummer()) + CR
                            + QStringLiteral("Beschreibung: ") + f.beschreibung(),
                        dialoge::vbNurOK);
        return false;
    }
    bool da = false;
    // The list gets each name once, compared case-insensitively.
    for (const QString& a : std::as_const(abfragen))
        if (a.compare(abfragename, Qt::CaseInsensitive) == 0) da = true;
    if (!da) abfragen << abfragename;
    loeschenAktiv = true;
    return true;
}

void Datensuche::loeschen()
{
    if (abfragename.isEmpty()) return;
    try {
        // Only a selection of this list's table can be deleted here, never the program's own queries.
        if (!offeneAbfrage(abfragename, quellTabelle))
            throw basis::Fehler(dao::fehler::ElementNichtGefunden,
                                QStringLiteral("Das Element '%1' wurde in dieser Auflistung nicht gefunden.").arg(abfragename));
        if (!m_ || !m_->MandantDB()) throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Keine Datenbank geöffnet."));
        m_->MandantDB()->QueryDefs().Delete(abfragename);
        // Runs backwards, so removeAt does not shift entries still to be checked.
        for (qsizetype i = abfragen.size() - 1; i >= 0; --i)
            if (abfragen[i].compare(abfragename, Qt::CaseInsensitive) == 0) abfragen.removeAt(i);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(QStringLiteral("Fehler beim Löschen der Abfrage") + CR + QStringLiteral("Nr: ") + QString::number(f.nummer()) + CR
                            + f.beschreibung(),
                        dialoge::vbNurOK);
    }
    // Reset even after a failure, so no name stays selected and both buttons are off.
    abfragename.clear();
    loeschenAktiv = false;
    speichernAktiv = false;
}

void Datensuche::leeren()
{
    bedingung.clear();
    abfragename.clear();
    loeschenAktiv = false;
}

} // namespace frame
