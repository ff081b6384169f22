// The Jet functions, the collation "JET", Jet's LIKE and an exact sum(), registered on every connection.
#include "plattform/dao/Intern.h"
#include "plattform/dao/JetSql.h"
#include "plattform/dao/Kollation.h"
#include "plattform/basis/OleDatum.h"
#include "plattform/basis/Zahlen.h"

#include <QLocale>
#include <cmath>
#include <cstring>

namespace dao::detail {

namespace {

// Calls sqlite3_value_text before sqlite3_value_bytes so the byte count is that of the UTF-8 form
// just produced; a NULL value gives a null pointer and zero bytes, which yields an empty QString.
QString textVon(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void ergebnisText(sqlite3_context* c, const QString& s)
{
    // The UTF-8 buffer is local, so SQLITE_TRANSIENT makes SQLite copy it before this function
    // returns and the QByteArray is released.
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(c, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

bool istNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// A value as a number the way Jet reads text in arithmetic; *ok false when it is none.
double zahlVon(sqlite3_value* v, bool* ok)
{
    *ok = true;
    // Integers and floats are read directly as doubles; a text value is tried first as a number,
    // then as a date; a blob or NULL is no number.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        const QString s = textVon(v);
        bool z = false;
        const double d = basis::ZahlAusText(s, &z);
        if (z) return d;
        bool n = true;
        // A text that reads as a date becomes its OLE day number, so a date column can take part
        // in arithmetic, comparisons and sums.
        const QDateTime dt = datumAusText(s, &n);
        if (dt.isValid()) return basis::OleAusDatumZeit(dt);
        *ok = false;
        return 0;
    }
    default: *ok = false; return 0;
    }
}

// A date argument: ISO text, another date text or an OLE day number.
QDateTime datumVon(sqlite3_value* v)
{
    // A text is parsed as a date; an integer or float counts as an OLE day number; any other type
    // gives an invalid QDateTime, which callers turn into a type error.
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT: return datumAusText(textVon(v));
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return basis::DatumZeitAusOle(sqlite3_value_double(v));
    default: return {};
    }
}

void fehler(sqlite3_context* c, const char* text) { sqlite3_result_error(c, text, -1); }

// Text of a value as Jet's & and Str/CStr give it.
QString alsText(sqlite3_value* v)
{
    // Integers are printed in decimal, floats through zahlText, NULL as the empty text, and text
    // or blob values as their text.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return zahlText(sqlite3_value_double(v));
    case SQLITE_NULL: return {};
    default: return textVon(v);
    }
}

// SQLite calls like(X, Y) for "Y LIKE X", so a[0] is the pattern and a[1] the text being tested;
// registering under the name like replaces the built-in LIKE operator on this connection.
void f_like(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (istNull(a[0]) || istNull(a[1])) { sqlite3_result_null(c); return; }
    QString muster = alsText(a[0]);
    // With ESCAPE '!', the pattern "50!%" becomes "50[%]", so the percent sign only matches
    // itself; an escape character at the very end has nothing after it and stays as it is.
    if (n == 3 && !istNull(a[2])) {
        // ESCAPE: the escaped character stands for itself; express it as a one-character set.
        const QString esc = alsText(a[2]);
        // An escape text that is empty or longer than one character is ignored and the pattern is
        // used unchanged.
        if (esc.size() == 1) {
            QString m;
            for (int i = 0; i < muster.size(); ++i) {
                if (muster[i] == esc[0] && i + 1 < muster.size()) { m += QLatin1Char('[') + muster[i + 1] + QLatin1Char(']'); ++i; }
                else m += muster[i];
            }
            muster = m;
        }
    }
    sqlite3_result_int(c, JetLike(muster, alsText(a[1])) ? 1 : 0);
}

// Exact sum: four-decimal amounts are added as integers of ten-thousandths.
struct Summe {
    // Integers and four-decimal values are added here scaled by 10000, so 1.25 adds 12500 and 2.5
    // adds 25000, with no binary rounding error in between.
    qint64 ganz = 0;       // sum of exact values in 1/10000
    // Values with more than four decimals, or too large to scale, are added here as plain doubles.
    double rest = 0;       // values that are not four-decimal amounts
    bool hatRest = false;
    // Stays false while only NULLs have been seen, so sum_ende can give NULL for an empty or
    // all-NULL group.
    bool hatWert = false;
    // Cleared by the first non-integer value, so a sum of integers only stays an integer.
    bool nurGanz = true;   // only integers seen
};

void sum_schritt(sqlite3_context* c, int, sqlite3_value** a)
{
    // SQLite zero-fills this per-group state on the first call; a null return means the allocation
    // failed and the row is skipped.
    auto* s = static_cast<Summe*>(sqlite3_aggregate_context(c, sizeof(Summe)));
    if (!s) return;
    const int typ = sqlite3_value_type(a[0]);
    if (typ == SQLITE_NULL) return;
    s->hatWert = true;
    if (typ == SQLITE_INTEGER) {
        s->ganz += sqlite3_value_int64(a[0]) * 10000;
        return;
    }
    bool ok = true;
    // A text argument is converted the way Jet reads text in arithmetic; text that is neither a
    // number nor a date is left out of the sum.
    const double d = typ == SQLITE_FLOAT ? sqlite3_value_double(a[0]) : zahlVon(a[0], &ok);
    if (!ok) return;
    s->nurGanz = false;
    const double skaliert = d * 10000.0;
    const double r = std::nearbyint(skaliert);
    // Example: 12.345 scales to 123450 within the relative tolerance and is added exactly; 0.00001
    // scales to 0.1, which is not whole, and goes to rest. The 9e17 limit keeps the cast and later
    // additions within qint64.
    if (std::fabs(r) < 9e17 && std::fabs(skaliert - r) <= 1e-9 * std::max(1.0, std::fabs(skaliert))) s->ganz += static_cast<qint64>(r);
    else { s->rest += d; s->hatRest = true; }
}

void sum_ende(sqlite3_context* c)
{
    // Passing 0 returns the existing state without allocating, so a group that never called
    // sum_schritt gets a null pointer and a NULL result.
    auto* s = static_cast<Summe*>(sqlite3_aggregate_context(c, 0));
    if (!s || !s->hatWert) { sqlite3_result_null(c); return; }
    // Sum of 1, 2 and 3: ganz is 60000, and 60000 / 10000 returns the integer 6.
    if (s->nurGanz && !s->hatRest) { sqlite3_result_int64(c, s->ganz / 10000); return; }
    // Whole and fractional parts are split before converting so the fraction is exact: ganz 37500
    // gives 3 + 0.75 = 3.75; for a negative total both parts are negative under C++ truncation, so
    // they still add up correctly.
    double d = static_cast<double>(s->ganz / 10000) + static_cast<double>(s->ganz % 10000) / 10000.0;
    if (s->hatRest) d += s->rest;
    sqlite3_result_double(c, d);
}

// First/Last: the first and the last value of the group in reading order.
struct ErstLetzt {
    // Owned copy of the kept value; argument values are only valid during the step call, so each
    // is duplicated and freed when replaced or reported.
    sqlite3_value* wert = nullptr;
};
void first_schritt(sqlite3_context* c, int, sqlite3_value** a)
{
    auto* s = static_cast<ErstLetzt*>(sqlite3_aggregate_context(c, sizeof(ErstLetzt)));
    // Only the first row's value is kept, because later calls see wert already set; a first value
    // of NULL is also stored, since the dup is not null.
    if (s && !s->wert) s->wert = sqlite3_value_dup(a[0]);
}
void last_schritt(sqlite3_context* c, int, sqlite3_value** a)
{
    auto* s = static_cast<ErstLetzt*>(sqlite3_aggregate_context(c, sizeof(ErstLetzt)));
    if (!s) return;
    // The previous copy is freed before the new row's value is stored, so after the last row only
    // that row's value remains.
    sqlite3_value_free(s->wert);
    s->wert = sqlite3_value_dup(a[0]);
}
void erstletzt_ende(sqlite3_context* c)
{
    auto* s = static_cast<ErstLetzt*>(sqlite3_aggregate_context(c, 0));
    if (!s || !s->wert) { sqlite3_result_null(c); return; }
    // sqlite3_result_value copies the value, so the owned copy can be freed right afterwards and
    // the state left empty.
    sqlite3_result_value(c, s->wert);
    sqlite3_value_free(s->wert);
    s->wert = nullptr;
}

// Jet's &: a NULL operand counts as the empty text, so 'A' & NULL gives "A"; only when every
// operand is NULL is the result NULL.
void f_verkette(sqlite3_context* c, int n, sqlite3_value** a)
{
    QString s;
    bool alleNull = true;
    for (int i = 0; i < n; ++i) {
        if (!istNull(a[i])) alleNull = false;
        s += alsText(a[i]);
    }
    if (alleNull) sqlite3_result_null(c);
    else ergebnisText(c, s);
}

void f_plus(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0]) || istNull(a[1])) { sqlite3_result_null(c); return; }
    const int ta = sqlite3_value_type(a[0]), tb = sqlite3_value_type(a[1]);
    // Two integers give an integer sum; a mix of integer and float gives a double.
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        sqlite3_result_int64(c, sqlite3_value_int64(a[0]) + sqlite3_value_int64(a[1]));
        return;
    }
    if ((ta == SQLITE_INTEGER || ta == SQLITE_FLOAT) && (tb == SQLITE_INTEGER || tb == SQLITE_FLOAT)) {
        sqlite3_result_double(c, sqlite3_value_double(a[0]) + sqlite3_value_double(a[1]));
        return;
    }
    // Two texts are joined, the way Jet's + concatenates strings.
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        ergebnisText(c, textVon(a[0]) + textVon(a[1]));
        return;
    }
    // Text and number: a date text plus days stays a date; a number text adds.
    sqlite3_value* text = ta == SQLITE_TEXT ? a[0] : a[1];
    sqlite3_value* zahl = ta == SQLITE_TEXT ? a[1] : a[0];
    bool ok = false;
    const QString t = textVon(text);
    // Text and number: a numeric text is added as a number, so '5' + 2 gives 7.0.
    const double dz = basis::ZahlAusText(t, &ok);
    if (ok) { sqlite3_result_double(c, dz + sqlite3_value_double(zahl)); return; }
    bool nurDatum = true;
    const QDateTime dt = datumAusText(t, &nurDatum);
    // A date text plus a number moves the date by that many days via OLE day numbers, and the
    // result is written back as date text.
    if (dt.isValid()) {
        const double ole = basis::OleAusDatumZeit(dt) + sqlite3_value_double(zahl);
        const QDateTime r = basis::DatumZeitAusOle(ole);
        ergebnisText(c, datumZeitText(r));
        return;
    }
    // A text that is neither a number nor a date cannot be added to a number.
    fehler(c, "Typen unverträglich");
}

void f_left(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    const qint64 n = sqlite3_value_int64(a[1]);
    // A negative length is an error; a length beyond the text returns the whole text.
    if (n < 0) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    ergebnisText(c, alsText(a[0]).left(static_cast<qsizetype>(n)));
}
void f_right(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    const qint64 n = sqlite3_value_int64(a[1]);
    if (n < 0) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    ergebnisText(c, alsText(a[0]).right(static_cast<qsizetype>(n)));
}
void f_mid(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    const qint64 start = sqlite3_value_int64(a[1]);
    // Start is 1-based like Jet's Mid, so it is shifted by one for QString::mid; a start of 0 or
    // below is an error.
    if (start < 1) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    const QString s = alsText(a[0]);
    if (n >= 3) {
        const qint64 l = sqlite3_value_int64(a[2]);
        if (l < 0) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
        ergebnisText(c, s.mid(static_cast<qsizetype>(start - 1), static_cast<qsizetype>(l)));
    } else ergebnisText(c, s.mid(static_cast<qsizetype>(start - 1)));
}
void f_ucase(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    ergebnisText(c, alsText(a[0]).toUpper());
}
void f_lcase(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    ergebnisText(c, alsText(a[0]).toLower());
}
void f_chr(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    const qint64 n = sqlite3_value_int64(a[0]);
    // Codes outside 0..0xFFFF are an error; every other code maps directly to that UTF-16 unit,
    // except 128.
    if (n < 0 || n > 0xFFFF) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    // Codes 128..159 are Windows-1252 in the original; the euro sign is the one that occurs.
    ergebnisText(c, n == 128 ? QString(QChar(0x20AC)) : QString(QChar(static_cast<char16_t>(n))));
}
void f_asc(sqlite3_context* c, int, sqlite3_value** a)
{
    const QString s = alsText(a[0]);
    // An empty text has no first character, which Jet treats as an invalid call.
    if (s.isEmpty()) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    // The euro sign maps back to 128, the inverse of jet_chr, so Asc(Chr(128)) gives 128.
    sqlite3_result_int(c, s[0].unicode() == 0x20AC ? 128 : s[0].unicode());
}
void f_len(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    sqlite3_result_int64(c, alsText(a[0]).size());
}
void f_trim(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    QString s = alsText(a[0]);
    // Only the blank character is removed, not tabs or line breaks, unlike QString::trimmed.
    int b = 0, e = static_cast<int>(s.size());
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    ergebnisText(c, s.mid(b, e - b));
}
void f_ltrim(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    QString s = alsText(a[0]);
    int b = 0;
    while (b < s.size() && s[b] == QLatin1Char(' ')) ++b;
    ergebnisText(c, s.mid(b));
}
void f_rtrim(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    QString s = alsText(a[0]);
    int e = static_cast<int>(s.size());
    while (e > 0 && s[e - 1] == QLatin1Char(' ')) --e;
    ergebnisText(c, s.left(e));
}
void f_space(sqlite3_context* c, int, sqlite3_value** a)
{
    const qint64 n = sqlite3_value_int64(a[0]);
    // Counts above one million are refused so a single call cannot build an oversized string.
    if (n < 0 || n > 1000000) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    ergebnisText(c, QString(static_cast<qsizetype>(n), QLatin1Char(' ')));
}
void f_string(sqlite3_context* c, int, sqlite3_value** a)
{
    const qint64 n = sqlite3_value_int64(a[0]);
    if (n < 0 || n > 1000000) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    // A text argument contributes its first character, a number is taken as a character code; an
    // empty text gives an empty result.
    const QString z = sqlite3_value_type(a[1]) == SQLITE_TEXT ? textVon(a[1]).left(1) : QString(QChar(static_cast<char16_t>(sqlite3_value_int(a[1]))));
    ergebnisText(c, z.repeated(static_cast<qsizetype>(n)));
}
void f_instr(sqlite3_context* c, int n, sqlite3_value** a)
{
    int start = 1, i = 0;
    // With three arguments the start position comes first and the two texts shift by one.
    if (n == 3) { start = sqlite3_value_int(a[0]); i = 1; }
    if (istNull(a[i]) || istNull(a[i + 1])) { sqlite3_result_null(c); return; }
    if (start < 1) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    const QString h = alsText(a[i]), nadel = alsText(a[i + 1]);
    // The search ignores case; indexOf returns -1 when not found, so the result is 0, otherwise
    // the 1-based position.
    sqlite3_result_int64(c, h.indexOf(nadel, start - 1, Qt::CaseInsensitive) + 1);
}
void f_val(sqlite3_context* c, int, sqlite3_value** a)
{
    // Val reads the leading number with '.' as the decimal point and ignores blanks.
    QString s = alsText(a[0]);
    // Blanks are removed everywhere first, so " 1 2.5abc" becomes "12.5abc".
    s.remove(QLatin1Char(' '));
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    while (i < s.size() && s[i].isDigit()) ++i;
    // Sign, digits, then at most one '.' with digits; "12.5abc" stops before the 'a' and gives
    // 12.5.
    if (i < s.size() && s[i] == QLatin1Char('.')) { ++i; while (i < s.size() && s[i].isDigit()) ++i; }
    bool ok = false;
    const double d = s.left(i).toDouble(&ok);
    // A text with no leading number leaves an empty prefix, which fails to parse and gives 0.
    sqlite3_result_double(c, ok ? d : 0.0);
}
void f_str(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    bool ok = false;
    const double d = zahlVon(a[0], &ok);
    if (!ok) { fehler(c, "Typen unverträglich"); return; }
    // Up to 15 significant digits, with '.' as the decimal point.
    QString s = QString::number(d, 'g', 15);
    // Non-negative numbers get a leading space where a minus would be, so Str(5) gives " 5".
    if (d >= 0) s.prepend(QLatin1Char(' '));
    ergebnisText(c, s);
}
void f_cstr(sqlite3_context* c, int, sqlite3_value** a)
{
    // Unlike jet_str, CStr of NULL is an error rather than NULL.
    if (istNull(a[0])) { fehler(c, "Unzulässige Verwendung von Null"); return; }
    ergebnisText(c, alsText(a[0]));
}

// Shared by the conversion functions: NULL and non-numeric values set the error result, and
// callers return at once when ok is false.
void zahlFunktion(sqlite3_context* c, sqlite3_value* v, double* d, bool* ok)
{
    *ok = false;
    if (istNull(v)) { fehler(c, "Unzulässige Verwendung von Null"); return; }
    *d = zahlVon(v, ok);
    if (!*ok) fehler(c, "Typen unverträglich");
}
void f_cint(sqlite3_context* c, int, sqlite3_value** a)
{
    double d; bool ok;
    zahlFunktion(c, a[0], &d, &ok);
    if (!ok) return;
    // In the default rounding mode halves round to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    const double r = std::nearbyint(d);
    // The rounded value must fit a 16-bit Integer, -32768 to 32767.
    if (r < -32768 || r > 32767) { fehler(c, "Überlauf"); return; }
    sqlite3_result_int64(c, static_cast<qint64>(r));
}
void f_clng(sqlite3_context* c, int, sqlite3_value** a)
{
    double d; bool ok;
    zahlFunktion(c, a[0], &d, &ok);
    if (!ok) return;
    const double r = std::nearbyint(d);
    // The rounded value must fit a 32-bit Long.
    if (r < -2147483648.0 || r > 2147483647.0) { fehler(c, "Überlauf"); return; }
    sqlite3_result_int64(c, static_cast<qint64>(r));
}
void f_cdbl(sqlite3_context* c, int, sqlite3_value** a)
{
    double d; bool ok;
    zahlFunktion(c, a[0], &d, &ok);
    if (ok) sqlite3_result_double(c, d);
}
void f_csng(sqlite3_context* c, int, sqlite3_value** a)
{
    double d; bool ok;
    zahlFunktion(c, a[0], &d, &ok);
    // Narrowing to float drops precision to single before the value is stored back as a double.
    if (ok) sqlite3_result_double(c, static_cast<float>(d));
}
void f_ccur(sqlite3_context* c, int, sqlite3_value** a)
{
    double d; bool ok;
    zahlFunktion(c, a[0], &d, &ok);
    if (!ok) return;
    try {
        // The value goes through basis::Currency and back to double; a basis::Fehler thrown by
        // that conversion becomes the overflow error.
        sqlite3_result_double(c, basis::Currency::ausDouble(d).alsDouble());
    } catch (const basis::Fehler&) {
        fehler(c, "Überlauf");
    }
}
void f_cbool(sqlite3_context* c, int, sqlite3_value** a)
{
    double d; bool ok;
    zahlFunktion(c, a[0], &d, &ok);
    // True is -1 and false 0, as Jet's Boolean values.
    if (ok) sqlite3_result_int(c, d != 0 ? -1 : 0);
}
void f_cdate(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { fehler(c, "Unzulässige Verwendung von Null"); return; }
    const QDateTime dt = datumVon(a[0]);
    if (!dt.isValid()) { fehler(c, "Typen unverträglich"); return; }
    // The date is returned as text through datumZeitText.
    ergebnisText(c, datumZeitText(dt));
}
void f_int(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    // An integer is returned unchanged; other values are floored, so -2.5 gives -3.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) { sqlite3_result_value(c, a[0]); return; }
    bool ok;
    const double d = zahlVon(a[0], &ok);
    if (!ok) { fehler(c, "Typen unverträglich"); return; }
    sqlite3_result_double(c, std::floor(d));
}
void f_fix(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    bool ok;
    const double d = zahlVon(a[0], &ok);
    if (!ok) { fehler(c, "Typen unverträglich"); return; }
    // Truncates toward zero, so -2.5 gives -2, where jet_int gives -3.
    sqlite3_result_double(c, std::trunc(d));
}
void f_sgn(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    bool ok;
    const double d = zahlVon(a[0], &ok);
    sqlite3_result_int(c, d > 0 ? 1 : (d < 0 ? -1 : 0));
}
void f_round(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    bool ok;
    const double d = zahlVon(a[0], &ok);
    // The digit count defaults to 0; Round(2.345, 2) scales to 234.5, rounds half to even to 234
    // and divides back to 2.34.
    const int stellen = n > 1 ? sqlite3_value_int(a[1]) : 0;
    const double f = std::pow(10.0, stellen);
    sqlite3_result_double(c, std::nearbyint(d * f) / f);
}

void datumTeil(sqlite3_context* c, sqlite3_value* v, int teil)
{
    if (istNull(v)) { sqlite3_result_null(c); return; }
    const QDateTime dt = datumVon(v);
    if (!dt.isValid()) { fehler(c, "Typen unverträglich"); return; }
    const QDate d = dt.date();
    // Qt numbers Monday 1 to Sunday 7; (dayOfWeek % 7) + 1 gives Sunday 1, Monday 2 and Saturday
    // 7.
    sqlite3_result_int(c, teil == 0 ? d.year() : teil == 1 ? d.month() : teil == 2 ? d.day() : (d.dayOfWeek() % 7) + 1);
}
void f_year(sqlite3_context* c, int, sqlite3_value** a) { datumTeil(c, a[0], 0); }
void f_month(sqlite3_context* c, int, sqlite3_value** a) { datumTeil(c, a[0], 1); }
void f_day(sqlite3_context* c, int, sqlite3_value** a) { datumTeil(c, a[0], 2); }
void f_weekday(sqlite3_context* c, int, sqlite3_value** a) { datumTeil(c, a[0], 3); }
void f_datevalue(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0])) { sqlite3_result_null(c); return; }
    const QDateTime dt = datumVon(a[0]);
    if (!dt.isValid()) { fehler(c, "Typen unverträglich"); return; }
    ergebnisText(c, datumText(dt.date()));
}
void f_dateserial(sqlite3_context* c, int, sqlite3_value** a)
{
    if (istNull(a[0]) || istNull(a[1]) || istNull(a[2])) { sqlite3_result_null(c); return; }
    // Arguments are read as doubles and rounded, so fractional year, month or day values are
    // accepted.
    int y = static_cast<int>(std::nearbyint(sqlite3_value_double(a[0])));
    const qint64 m = static_cast<qint64>(std::nearbyint(sqlite3_value_double(a[1])));
    const qint64 d = static_cast<qint64>(std::nearbyint(sqlite3_value_double(a[2])));
    // Two-digit years are widened: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to 1999.
    if (y >= 0 && y < 30) y += 2000;
    else if (y >= 30 && y < 100) y += 1900;
    // Limits keep the month offset within int for addMonths and the day offset within a range
    // QDate can handle.
    if (std::llabs(m) > 120000 || std::llabs(d) > 4000000) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    // Months and days beyond their range roll over: DateSerial(y, m + 1, 0) is the last day of month m.
    const QDate r = QDate(y, 1, 1).addMonths(static_cast<int>(m - 1)).addDays(d - 1);
    // Example DateSerial(2024, 3, 0): January 2024 plus two months is 1 March, minus one day is 29
    // February 2024.
    if (!r.isValid() || r.year() < 100 || r.year() > 9999) { fehler(c, "Ungültiger Prozeduraufruf"); return; }
    ergebnisText(c, datumText(r));
}
// Now and Date depend on the clock, so they are registered as not deterministic.
void f_now(sqlite3_context* c, int, sqlite3_value**) { ergebnisText(c, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); }
void f_date(sqlite3_context* c, int, sqlite3_value**) { ergebnisText(c, datumText(QDate::currentDate())); }

// Jet truth: any non-zero number is true; NULL and text that is neither a number nor a date count
// as false.
bool wahr(sqlite3_value* v)
{
    if (istNull(v)) return false;
    bool ok;
    const double d = zahlVon(v, &ok);
    return ok && d != 0;
}
// SQLite evaluates every argument before calling, so both branches are computed, and only the
// chosen one is returned.
void f_iif(sqlite3_context* c, int, sqlite3_value** a) { sqlite3_result_value(c, wahr(a[0]) ? a[1] : a[2]); }
void f_isnull(sqlite3_context* c, int, sqlite3_value** a) { sqlite3_result_int(c, istNull(a[0]) ? -1 : 0); }
// With one argument NULL becomes 0; with two, it becomes the second argument.
void f_nz(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (!istNull(a[0])) sqlite3_result_value(c, a[0]);
    else if (n > 1) sqlite3_result_value(c, a[1]);
    else sqlite3_result_int(c, 0);
}

// Format with the patterns the SQL texts use: number sections "pos;neg;zero;null" with 0 # , . and
// literal characters, the named formats, and dates with d m y h n s.
QString formatZahl(double d, const QString& muster)
{
    QString m = muster;
    const bool prozent = m.contains(QLatin1Char('%'));
    // A '%' anywhere in the section multiplies the value by 100; the '%' itself stays as literal
    // text after the digits.
    if (prozent) d *= 100;
    int punkt = m.indexOf(QLatin1Char('.'));
    // nachkomma counts all decimal placeholders; nachkommaPflicht counts the '0's, which are kept
    // even when they are trailing zeros.
    int nachkomma = 0, nachkommaPflicht = 0;
    if (punkt >= 0) {
        for (int i = punkt + 1; i < m.size(); ++i) {
            if (m[i] == QLatin1Char('0')) { ++nachkomma; ++nachkommaPflicht; }
            else if (m[i] == QLatin1Char('#')) ++nachkomma;
            else break;
        }
    }
    // A ',' before the decimal point switches on thousands grouping.
    const bool gruppe = m.left(punkt < 0 ? m.size() : punkt).contains(QLatin1Char(','));
    // Each '0' before the decimal point is a required integer digit.
    int vorPflicht = 0;
    for (int i = 0; i < (punkt < 0 ? m.size() : punkt); ++i)
        if (m[i] == QLatin1Char('0')) ++vorPflicht;
    // Only the magnitude is formatted; f_format adds the minus sign or picks the negative section.
    const double betrag = std::fabs(d);
    QString zahl = QString::number(betrag, 'f', nachkomma);
    QString ganz = zahl.section(QLatin1Char('.'), 0, 0);
    QString bruch = nachkomma > 0 ? zahl.section(QLatin1Char('.'), 1, 1) : QString();
    while (bruch.size() > nachkommaPflicht && bruch.endsWith(QLatin1Char('0'))) bruch.chop(1);
    // With no required integer digit, 0.5 under "#.##" shows as ",5".
    if (ganz == QLatin1String("0") && vorPflicht == 0) ganz.clear();
    while (ganz.size() < vorPflicht) ganz.prepend(QLatin1Char('0'));
    if (gruppe) {
        // Output uses German separators: 1234.5 under "#,##0.00" gives ganz "1234", grouped to
        // "1.234", and the result "1.234,50".
        for (int i = static_cast<int>(ganz.size()) - 3; i > 0; i -= 3) ganz.insert(i, QLatin1Char('.'));
    }
    QString zahlText = ganz + (bruch.isEmpty() ? QString() : QLatin1Char(',') + bruch);
    // Literal characters before and after the digit part stay where they are.
    int erst = -1, letzt = -1;
    // erst and letzt bound the span of placeholder characters; everything outside it is literal
    // prefix or suffix.
    for (int i = 0; i < m.size(); ++i) {
        const QChar z = m[i];
        if (z == QLatin1Char('0') || z == QLatin1Char('#') || z == QLatin1Char(',') || z == QLatin1Char('.')) {
            if (erst < 0) erst = i;
            letzt = i;
        }
    }
    // A section with no placeholder is returned as it is, so a zero section "-" prints "-".
    if (erst < 0) return m;
    // In literal text a backslash keeps the next character and double quotes are dropped.
    auto literal = [](QString s) {
        QString r;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) { r += s[++i]; continue; }
            if (s[i] == QLatin1Char('"')) continue;
            r += s[i];
        }
        return r;
    };
    return literal(m.left(erst)) + zahlText + literal(m.mid(letzt + 1));
}

QString formatDatum(const QDateTime& dt, const QString& muster)
{
    // German month and weekday names; weekdays are listed Monday first to match Qt's dayOfWeek.
    static const char* monate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"};
    static const char* tage[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    QString r;
    const QString m = muster;
    int i = 0;
    // Counts how many times the letter z repeats from position i, ignoring case.
    auto lauf = [&](QChar z) { int n = 0; while (i + n < m.size() && m[i + n].toLower() == z) ++n; return n; };
    while (i < m.size()) {
        const QChar z = m[i].toLower();
        // d gives the day, dd it padded, ddd a two-letter weekday, dddd or more the full weekday
        // name.
        if (z == QLatin1Char('d')) {
            const int n = lauf(z);
            if (n == 1) r += QString::number(dt.date().day());
            else if (n == 2) r += QStringLiteral("%1").arg(dt.date().day(), 2, 10, QLatin1Char('0'));
            else if (n == 3) r += QString::fromUtf8(tage[dt.date().dayOfWeek() - 1]).left(2);
            else r += QString::fromUtf8(tage[dt.date().dayOfWeek() - 1]);
            i += n;
        } else if (z == QLatin1Char('m')) {
            const int n = lauf(z);
            if (n == 1) r += QString::number(dt.date().month());
            else if (n == 2) r += QStringLiteral("%1").arg(dt.date().month(), 2, 10, QLatin1Char('0'));
            else if (n == 3) r += QString::fromUtf8(monate[dt.date().month() - 1]).left(3);
            else r += QString::fromUtf8(monate[dt.date().month() - 1]);
            i += n;
        } else if (z == QLatin1Char('y')) {
            const int n = lauf(z);
            // y or yy gives two digits, three or more give the full year; "dd.mm.yyyy" for 5 March
            // 2024 gives "05.03.2024".
            r += n <= 2 ? QStringLiteral("%1").arg(dt.date().year() % 100, 2, 10, QLatin1Char('0')) : QString::number(dt.date().year());
            i += n;
        } else if (z == QLatin1Char('h')) {
            const int n = lauf(z);
            r += n == 1 ? QString::number(dt.time().hour()) : QStringLiteral("%1").arg(dt.time().hour(), 2, 10, QLatin1Char('0'));
            i += n;
        } else if (z == QLatin1Char('n')) {
            const int n = lauf(z);
            r += n == 1 ? QString::number(dt.time().minute()) : QStringLiteral("%1").arg(dt.time().minute(), 2, 10, QLatin1Char('0'));
            i += n;
        } else if (z == QLatin1Char('s')) {
            const int n = lauf(z);
            r += n == 1 ? QString::number(dt.time().second()) : QStringLiteral("%1").arg(dt.time().second(), 2, 10, QLatin1Char('0'));
            i += n;
        } else if (m[i] == QLatin1Char('\\') && i + 1 < m.size()) {
            // A backslash outputs the next character literally, even a format letter.
            r += m[i + 1];
            i += 2;
        } else {
            r += m[i++];
        }
    }
    return r;
}

void f_format(sqlite3_context* c, int n, sqlite3_value** a)
{
    // A missing or NULL pattern is empty, which returns the value's text.
    const QString muster = n > 1 && !istNull(a[1]) ? alsText(a[1]) : QString();
    const QStringList abschnitte = muster.split(QLatin1Char(';'));
    // NULL is handled before any type check; "0;-0;zero;leer" formats NULL as "leer".
    if (istNull(a[0])) {
        // The fourth section is the text of Null; without it Null formats as the empty text.
        if (abschnitte.size() >= 4) ergebnisText(c, abschnitte[3]);
        else ergebnisText(c, QString());
        return;
    }
    const QString ml = muster.toLower();
    const int typ = sqlite3_value_type(a[0]);
    if (typ == SQLITE_TEXT) {
        const QString t = textVon(a[0]);
        bool ok = false;
        // Only the success flag matters: a text that reads as a number is formatted as a number,
        // never as a date.
        basis::ZahlAusText(t, &ok);
        const QDateTime dt = datumAusText(t);
        if (!ok && dt.isValid() && !muster.isEmpty()) {
            if (ml == QLatin1String("short date")) ergebnisText(c, dt.toString(QStringLiteral("dd.MM.yyyy")));
            else if (ml == QLatin1String("long date")) ergebnisText(c, formatDatum(dt, QStringLiteral("dddd, d. mmmm yyyy")));
            else ergebnisText(c, formatDatum(dt, abschnitte[0]));
            return;
        }
        // A text that is neither a number nor a date, or any text with no pattern, is returned
        // unchanged.
        if (!ok || muster.isEmpty()) { ergebnisText(c, t); return; }
    }
    bool ok = false;
    const double d = zahlVon(a[0], &ok);
    if (!ok) { ergebnisText(c, alsText(a[0])); return; }
    if (muster.isEmpty()) { ergebnisText(c, alsText(a[0])); return; }
    // The named formats "standard", "fixed", "currency" and "percent" are matched
    // case-insensitively and prefix a minus for negative values.
    if (ml == QLatin1String("standard")) { ergebnisText(c, formatZahl(d, QStringLiteral("#,##0.00")).prepend(d < 0 ? QStringLiteral("-") : QString())); return; }
    if (ml == QLatin1String("fixed")) { ergebnisText(c, formatZahl(d, QStringLiteral("0.00")).prepend(d < 0 ? QStringLiteral("-") : QString())); return; }
    if (ml == QLatin1String("currency")) { ergebnisText(c, (d < 0 ? QStringLiteral("-") : QString()) + formatZahl(d, QStringLiteral("#,##0.00")) + QStringLiteral(" €")); return; }
    if (ml == QLatin1String("percent")) { ergebnisText(c, (d < 0 ? QStringLiteral("-") : QString()) + formatZahl(d, QStringLiteral("0.00%"))); return; }
    QString abschnitt;
    bool minus = false;
    // Positive values, and any value under a one-section pattern, use the first section, with a
    // minus added for negatives.
    if (d > 0 || abschnitte.size() == 1) {
        abschnitt = abschnitte[0];
        minus = d < 0;
    } else if (d < 0) {
        // A negative value uses a non-empty second section without a minus: -3 with "0.00;(0.00)"
        // gives "(3,00)".
        if (abschnitte.size() >= 2 && !abschnitte[1].isEmpty()) abschnitt = abschnitte[1];
        else { abschnitt = abschnitte[0]; minus = true; }
    } else {
        // Zero uses a non-empty third section when present, otherwise the first.
        abschnitt = abschnitte.size() >= 3 && !abschnitte[2].isEmpty() ? abschnitte[2] : abschnitte[0];
    }
    QString r = formatZahl(d, abschnitt);
    if (minus) r.prepend(QLatin1Char('-'));
    ergebnisText(c, r);
}

// One row of the scalar function table.
struct Reg {
    const char* name;
    // Argument count; -1 accepts any number, and the same name with different counts registers
    // separate overloads.
    int n;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
    // Marks results that depend only on the arguments, so SQLite may reuse them and allow them in
    // indexes.
    bool deterministisch;
};

} // namespace

void registriereFunktionen(sqlite3* db)
{
    // The collation registered here is the one REINDEX JET in kollationsVersionAbgleichen rebuilds
    // with, so this runs on the connection before that.
    sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, &jetKollation);
    static const Reg liste[] = {
        {"like", 2, f_like, true}, {"like", 3, f_like, true},
        {"jet_verkette", -1, f_verkette, true}, {"jet_plus", 2, f_plus, true},
        {"jet_left", 2, f_left, true}, {"jet_right", 2, f_right, true}, {"jet_mid", 2, f_mid, true},
        {"jet_mid", 3, f_mid, true}, {"jet_ucase", 1, f_ucase, true}, {"jet_lcase", 1, f_lcase, true},
        {"jet_chr", 1, f_chr, true}, {"jet_asc", 1, f_asc, true}, {"jet_len", 1, f_len, true},
        {"jet_trim", 1, f_trim, true}, {"jet_ltrim", 1, f_ltrim, true}, {"jet_rtrim", 1, f_rtrim, true},
        {"jet_space", 1, f_space, true}, {"jet_string", 2, f_string, true}, {"jet_instr", 2, f_instr, true},
        {"jet_instr", 3, f_instr, true}, {"jet_val", 1, f_val, true}, {"jet_str", 1, f_str, true},
        {"jet_cstr", 1, f_cstr, true}, {"jet_cint", 1, f_cint, true}, {"jet_clng", 1, f_clng, true},
        {"jet_cdbl", 1, f_cdbl, true}, {"jet_csng", 1, f_csng, true}, {"jet_ccur", 1, f_ccur, true},
        {"jet_cbool", 1, f_cbool, true}, {"jet_cdate", 1, f_cdate, true}, {"jet_int", 1, f_int, true},
        {"jet_fix", 1, f_fix, true}, {"jet_sgn", 1, f_sgn, true}, {"jet_round", 1, f_round, true},
        {"jet_round", 2, f_round, true}, {"jet_year", 1, f_year, true}, {"jet_month", 1, f_month, true},
        {"jet_day", 1, f_day, true}, {"jet_weekday", 1, f_weekday, true}, {"jet_datevalue", 1, f_datevalue, true},
        {"jet_dateserial", 3, f_dateserial, true}, {"jet_now", 0, f_now, false}, {"jet_date", 0, f_date, false},
        {"jet_iif", 3, f_iif, true}, {"jet_isnull", 1, f_isnull, true}, {"jet_nz", 1, f_nz, true},
        {"jet_nz", 2, f_nz, true}, {"jet_format", 1, f_format, true}, {"jet_format", 2, f_format, true},
    };
    // Return codes are not checked; each table entry becomes a scalar function for its name and
    // argument count.
    for (const Reg& r : liste)
        sqlite3_create_function_v2(db, r.name, r.n, SQLITE_UTF8 | (r.deterministisch ? SQLITE_DETERMINISTIC : 0), nullptr,
                                   r.f, nullptr, nullptr, nullptr);
    // Registering "sum" replaces the built-in sum on this connection with the exact one above.
    sqlite3_create_function_v2(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, sum_schritt, sum_ende, nullptr);
    // First and Last depend on row order, so they are not marked deterministic.
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, first_schritt, erstletzt_ende, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, last_schritt, erstletzt_ende, nullptr);
}

void kollationsVersionAbgleichen(sqlite3* db)
{
    // A read-only file cannot be reindexed or have its version written, so it is left as it is.
    if (sqlite3_db_readonly(db, "main") != 0)
        return;
    int gespeichert = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        gespeichert = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const int version = kollationsVersion();
    // A matching stored version means the indexes were built with the current collation rules.
    if (gespeichert == version)
        return;
    // All or nothing: a file that cannot be reindexed now (busy, damaged) keeps its old version
    // and is tried again at the next open.
    const QByteArray sql = QStringLiteral("BEGIN IMMEDIATE; REINDEX JET; PRAGMA user_version = %1; COMMIT").arg(version).toUtf8();
    // If a step fails while the transaction is still open (autocommit off), it is rolled back so
    // neither the indexes nor user_version change.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace dao::detail
