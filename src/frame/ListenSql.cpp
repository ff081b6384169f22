/*
 * Scans SQL text character by character, skipping quoted texts, bracketed names and parenthesised
 * subqueries, to locate outer keywords. It also strips stray semicolons and builds quoted literals
 * and LIKE patterns.
 */
#include "frame/ListenSql.h"

#include <QList>

namespace frame {

namespace {

bool wortZeichen(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Matches the keyword at position i (words separated by any run of blanks); returns its length or 0.
qsizetype passt(const QString& s, qsizetype i, const QString& wort)
{
    // A word character just before position i means the keyword is part of a longer word, so
    // "XWHERE" is not a match.
    if (i > 0 && wortZeichen(s[i - 1])) return 0;
    qsizetype p = i;
    for (qsizetype k = 0; k < wort.size(); ++k) {
        // One blank in the keyword needs at least one blank in the text and takes all of them. For
        // "x ORDER  BY y" at i = 2, the keyword "ORDER BY" matches and the function returns 9.
        if (wort[k] == QLatin1Char(' ')) {
            if (p >= s.size() || !s[p].isSpace()) return 0;
            while (p < s.size() && s[p].isSpace()) ++p;
            continue;
        }
        if (p >= s.size() || s[p].toUpper() != wort[k].toUpper()) return 0;
        ++p;
    }
    // A word character right after the match rejects it, so "WHEREAS" does not count as WHERE.
    if (p < s.size() && wortZeichen(s[p])) return 0;
    return p - i;
}

// Every outer position of the keyword, in order.
QList<qsizetype> fundstellen(const QString& s, const QString& wort)
{
    QList<qsizetype> r;
    int tiefe = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quotation mark stays inside the text.
            for (++i; i < s.size(); ++i) {
                if (s[i] == c) {
                    if (i + 1 < s.size() && s[i + 1] == c) { ++i; continue; }
                    break;
                }
            }
            continue;
        }
        if (c == QLatin1Char('[')) {
            while (i < s.size() && s[i] != QLatin1Char(']')) ++i;
            continue;
        }
        if (c == QLatin1Char('(')) { ++tiefe; continue; }
        // A stray ")" never drives the depth below 0, so the text after it still counts as outer.
        if (c == QLatin1Char(')')) { if (tiefe > 0) --tiefe; continue; }
        if (tiefe == 0 && passt(s, i, wort) > 0) r << i;
    }
    return r;
}

} // namespace

qsizetype SqlWortPosition(const QString& sql, const QString& wort)
{
    const auto f = fundstellen(sql, wort);
    return f.isEmpty() ? -1 : f.first();
}

qsizetype SqlWortPositionLetzte(const QString& sql, const QString& wort)
{
    const auto f = fundstellen(sql, wort);
    return f.isEmpty() ? -1 : f.last();
}

QString SqlOhneSemikolon(const QString& sql)
{
    QString r;
    r.reserve(sql.size());
    // A null QChar means "outside"; a bracket is closed only by "]", and a quotation mark only by
    // the same mark.
    QChar in;   // the open quotation mark or '['
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (in.isNull()) {
            // For example, "SELECT 'a;b' FROM t;" becomes "SELECT 'a;b' FROM t".
            if (c == QLatin1Char(';')) continue;
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) in = c;
        } else if ((in == QLatin1Char('[') && c == QLatin1Char(']')) || (in != QLatin1Char('[') && c == in)) {
            in = QChar();
        }
        r += c;
    }
    return r;
}

QString SqlText(const QString& text)
{
    QString t = text;
    // For example, O'Neil becomes 'O''Neil'.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString LikeLiteral(const QString& text)
{
    QString r;
    r.reserve(text.size() + 4);
    for (QChar c : text) {
        // For example, "50*" becomes "50[*]".
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            r += QLatin1Char('[') + QString(c) + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}

bool NameKlammerbar(const QString& name)
{
    // An all-blank name is rejected because "[ ]" names no field.
    if (name.trimmed().isEmpty()) return false;
    for (QChar c : name)
        if (c == QLatin1Char(']') || c == QLatin1Char('[') || c.category() == QChar::Other_Control) return false;
    return true;
}

} // namespace frame
