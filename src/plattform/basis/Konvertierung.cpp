/*
 * Converts variant values between the run time's kinds, each conversion first classifying the
 * value with ArtVon and dispatching on that kind. Numbers in text go through ZahlAusText and dates
 * in text through datumAusText, while date values become day counts through the OleDatum
 * functions. Failures throw Fehler: 94 for Null where a value is needed, 13 for text or types that
 * do not convert, and 6 when a result leaves its range. Halves round to even, Currency exactly in
 * ten-thousandths and doubles through nearbyint. The general date text is shared with Format
 * through intern::AllgemeinesDatum.
 */
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/OleDatum.h"
#include "plattform/basis/Zahlen.h"

#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace basis {

namespace intern {
// The general date form, shared with Format (defined there).
QString AllgemeinesDatum(double ole);
}

namespace {
[[noreturn]] void ueberlauf() { throw Fehler(fehlernr::Ueberlauf, QStringLiteral("Überlauf")); }
[[noreturn]] void typenkonflikt() { throw Fehler(fehlernr::Typenkonflikt, QStringLiteral("Typen unverträglich")); }
[[noreturn]] void nullFehler() { throw Fehler(fehlernr::NullUnzulaessig, QStringLiteral("Unzulässige Verwendung von Null")); }

// Whole part of raw ten-thousandths, halves to even.
std::int64_t ganzGerade(std::int64_t roh)
{
    // Division truncates toward zero, so q is the whole part and r, after the sign fix, the
    // remainder's magnitude. 25000 (2.5) stays 2, 35000 (3.5) becomes 4, -35000 becomes -4, and
    // -26000 becomes -3.
    std::int64_t q = roh / Currency::Skala;
    std::int64_t r = roh % Currency::Skala;
    if (r < 0) r = -r;
    if (2 * r > Currency::Skala || (2 * r == Currency::Skala && (q % 2) != 0))
        q += roh < 0 ? -1 : 1;
    return q;
}

// Reads dd.mm.yyyy / ISO / time texts. Returns false when the text is no date.
bool datumAusText(QStringView s, QDateTime* ergebnis)
{
    s = s.trimmed();
    if (s.isEmpty())
        return false;
    // The text is read as up to six groups of one to four ASCII digits, each followed by one
    // separator character, with further spaces skipped after a space. A fifth digit, a group not
    // starting with a digit, or text past the sixth group makes it no date.
    int zahlen[6] = {0, 0, 0, 0, 0, 0};
    int stellen[6] = {0, 0, 0, 0, 0, 0};
    QChar trenner[6];
    int n = 0;
    qsizetype i = 0;
    while (i < s.size() && n < 6) {
        // isDigit also accepts digits of other scripts; the '9' bound keeps only ASCII ones.
        if (!s[i].isDigit() || s[i].unicode() > '9')
            return false;
        int z = 0, k = 0;
        while (i < s.size() && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
            if (k >= 4) return false;
            z = z * 10 + (s[i].unicode() - '0');
            ++k;
            ++i;
        }
        zahlen[n] = z;
        stellen[n] = k;
        trenner[n] = i < s.size() ? s[i] : QChar();
        ++n;
        if (i < s.size()) {
            ++i;
            while (i < s.size() && s[i] == QLatin1Char(' ') && trenner[n - 1] == QLatin1Char(' ')) ++i;
        }
    }
    if (i < s.size())
        return false;
    // A time is two or three groups joined by ':'; seconds default to 0, and QTime rejects values
    // such as 25:00 or 12:60.
    auto zeit = [&](int ab, QTime* t) {
        const int teile = n - ab;
        if (teile < 2 || teile > 3) return false;
        for (int j = ab; j < n - 1; ++j)
            if (trenner[j] != QLatin1Char(':')) return false;
        *t = QTime(zahlen[ab], zahlen[ab + 1], teile == 3 ? zahlen[ab + 2] : 0);
        return t->isValid();
    };
    QDate d;
    int danach = 0;
    // Three forms are accepted: d.m.y, yyyy-mm-dd, or a bare time, which lands on day 0,
    // 30.12.1899.
    if (n >= 3 && trenner[0] == QLatin1Char('.') && trenner[1] == QLatin1Char('.')) {
        int jahr = zahlen[2];
        // A one- or two-digit year below 30 means 20xx, else 19xx, so "29" gives 2029 and "30"
        // gives 1930; three-digit years are rejected.
        if (stellen[2] <= 2) jahr += jahr < 30 ? 2000 : 1900;
        else if (stellen[2] != 4) return false;
        d = QDate(jahr, zahlen[1], zahlen[0]);
        danach = 3;
    } else if (n >= 3 && stellen[0] == 4 && trenner[0] == QLatin1Char('-') && trenner[1] == QLatin1Char('-')) {
        d = QDate(zahlen[0], zahlen[1], zahlen[2]);
        danach = 3;
    } else {
        QTime t;
        if (!zeit(0, &t)) return false;
        *ergebnis = QDateTime(QDate(1899, 12, 30), t);
        return true;
    }
    // An impossible day or month, such as 31.02., and years below 100 are no date.
    if (!d.isValid() || d.year() < 100)
        return false;
    if (danach == n) {
        *ergebnis = QDateTime(d, QTime(0, 0));
        return true;
    }
    // A time after the date must follow a space or 'T', as in "dd.mm.yyyy hh:nn" or
    // "yyyy-mm-ddThh:nn:ss".
    if (trenner[danach - 1] != QLatin1Char(' ') && trenner[danach - 1] != QLatin1Char('T'))
        return false;
    QTime t;
    if (!zeit(danach, &t)) return false;
    *ergebnis = QDateTime(d, t);
    return true;
}

// Any other type gives 0.0, so callers check for a date kind first.
double datumAlsZahl(const Wert& w)
{
    switch (w.metaType().id()) {
    case QMetaType::QDate: return OleAusDatum(w.toDate());
    case QMetaType::QDateTime: return OleAusDatumZeit(w.toDateTime());
    case QMetaType::QTime: return OleAusZeit(w.toTime());
    default: return 0.0;
    }
}

// Zero-pads to two digits; CStr uses it for the exponent, as in "E+05".
QString zweistellig(int z) { return QStringLiteral("%1").arg(z, 2, 10, QLatin1Char('0')); }

// A date outside the day-count range has no general form and raises overflow instead of returning
// an empty text.
QString datumText(double ole)
{
    const QString s = intern::AllgemeinesDatum(ole);
    if (s.isEmpty())
        ueberlauf();
    return s;
}
} // namespace

WertArt ArtVon(const Wert& w)
{
    // Null is tested before the type, so a null variant is Null whatever type it carries.
    if (w.isNull())
        return WertArt::Null;
    const QMetaType t = w.metaType();
    // Leer and Currency are registered types without a fixed id, so they are compared as metatypes
    // before the switch on built-in ids; QChar and QByteArray count as text, anything unlisted is
    // Sonstiges.
    if (t == QMetaType::fromType<Leer>()) return WertArt::Leer;
    if (t == QMetaType::fromType<Currency>()) return WertArt::Currency;
    switch (t.id()) {
    case QMetaType::Bool: return WertArt::Boolean;
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
        return WertArt::Ganzzahl;
    case QMetaType::Float: case QMetaType::Double: return WertArt::Gleitkomma;
    case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime: return WertArt::Datum;
    case QMetaType::QString: case QMetaType::QChar: case QMetaType::QByteArray: return WertArt::Text;
    default: return WertArt::Sonstiges;
    }
}

bool IstDatum(const Wert& w) { return ArtVon(w) == WertArt::Datum; }

bool IstZahl(const Wert& w)
{
    const WertArt a = ArtVon(w);
    return a == WertArt::Boolean || a == WertArt::Ganzzahl || a == WertArt::Gleitkomma || a == WertArt::Currency;
}

double RundeHalbGerade(double d) { return std::nearbyint(d); }

// Reads the longest leading number and ignores the rest: "  -12.5e3 kg" gives -12500. Spaces, tabs
// and line feeds are skipped everywhere, even between digits, so "1 2" is 12. Only the first '.'
// is a decimal point, and a text without digits is 0.
double Val(QStringView text)
{
    std::string b;
    b.reserve(static_cast<std::size_t>(text.size()));
    qsizetype i = 0;
    auto naechstes = [&]() -> char16_t {
        while (i < text.size()) {
            const char16_t c = text[i].unicode();
            if (c != u' ' && c != u'\t' && c != u'\n')
                return c;
            ++i;
        }
        return 0;
    };
    char16_t c = naechstes();
    if (c == u'-' || c == u'+') {
        if (c == u'-') b.push_back('-');
        ++i;
        c = naechstes();
    }
    bool ziffern = false, punkt = false;
    while (true) {
        if (c >= u'0' && c <= u'9') { b.push_back(static_cast<char>(c)); ziffern = true; }
        else if (c == u'.' && !punkt) { b.push_back('.'); punkt = true; }
        else break;
        ++i;
        c = naechstes();
    }
    if (!ziffern)
        return 0.0;
    // 'd' and 'D' also start an exponent. Without a following digit the exponent is dropped and
    // reading ends before the letter, so "5e" is 5.
    if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
        const std::size_t laenge = b.size();
        const qsizetype merke = i;
        b.push_back('e');
        ++i;
        c = naechstes();
        if (c == u'-' || c == u'+') { if (c == u'-') b.push_back('-'); ++i; c = naechstes(); }
        bool expZiffern = false;
        while (c >= u'0' && c <= u'9') { b.push_back(static_cast<char>(c)); expZiffern = true; ++i; c = naechstes(); }
        if (!expZiffern) { b.resize(laenge); i = merke; }
    }
    double d = 0.0;
    const auto r = std::from_chars(b.data(), b.data() + b.size(), d);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0, as the run time's read did; only a too large value overflows.
        const std::size_t e = b.find('e');
        if (e != std::string::npos && e + 1 < b.size() && b[e + 1] == '-')
            return 0.0;
        ueberlauf();
    }
    if (!std::isfinite(d))
        ueberlauf();
    return d;
}

bool IsNumeric(const Wert& w)
{
    // Empty counts as numeric and Null does not; a text must parse with ZahlAusText.
    switch (ArtVon(w)) {
    case WertArt::Leer: case WertArt::Boolean: case WertArt::Ganzzahl: case WertArt::Gleitkomma: case WertArt::Currency:
        return true;
    case WertArt::Text: {
        bool ok = false;
        ZahlAusText(w.toString(), &ok);
        return ok;
    }
    default:
        return false;
    }
}

bool IsDate(const Wert& w)
{
    if (IstDatum(w))
        return true;
    if (ArtVon(w) != WertArt::Text)
        return false;
    QDateTime dt;
    return datumAusText(w.toString(), &dt);
}

double CDbl(const Wert& w)
{
    // Null raises 94, Empty is 0, True is -1 and a date its day count; text that is no number, and
    // any other type, raises 13.
    switch (ArtVon(w)) {
    case WertArt::Null: nullFehler();
    case WertArt::Leer: return 0.0;
    case WertArt::Boolean: return w.toBool() ? -1.0 : 0.0;
    case WertArt::Ganzzahl: case WertArt::Gleitkomma: return w.toDouble();
    case WertArt::Currency: return w.value<Currency>().alsDouble();
    case WertArt::Datum: return datumAlsZahl(w);
    case WertArt::Text: {
        bool ok = false;
        const double d = ZahlAusText(w.toString(), &ok);
        if (!ok) typenkonflikt();
        return d;
    }
    default: typenkonflikt();
    }
}

std::int16_t CInt(double d)
{
    // Rounding comes before the range check, so 32767.4 is 32767 but 32767.5 becomes 32768 and
    // overflows; NaN fails both comparisons and overflows too.
    const double r = RundeHalbGerade(d);
    if (!(r >= -32768.0 && r <= 32767.0))
        ueberlauf();
    return static_cast<std::int16_t>(r);
}

std::int16_t CInt(Currency c)
{
    const std::int64_t g = ganzGerade(c.roh());
    if (g < -32768 || g > 32767)
        ueberlauf();
    return static_cast<std::int16_t>(g);
}

std::int16_t CInt(const Wert& w)
{
    // When IstCurrency holds, the amount is read as Currency and rounded by ganzGerade on its
    // ten-thousandths, without passing through double.
    if (IstCurrency(w))
        return CInt(w.value<Currency>());
    return CInt(CDbl(w));
}

std::int32_t CLng(double d)
{
    const double r = RundeHalbGerade(d);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        ueberlauf();
    return static_cast<std::int32_t>(r);
}

std::int32_t CLng(Currency c)
{
    const std::int64_t g = ganzGerade(c.roh());
    if (g < std::numeric_limits<std::int32_t>::min() || g > std::numeric_limits<std::int32_t>::max())
        ueberlauf();
    return static_cast<std::int32_t>(g);
}

std::int32_t CLng(const Wert& w)
{
    if (IstCurrency(w))
        return CLng(w.value<Currency>());
    return CLng(CDbl(w));
}

Currency CCur(const Wert& w)
{
    switch (ArtVon(w)) {
    case WertArt::Currency: return w.value<Currency>();
    // Integers convert exactly; unsigned 64-bit values may exceed int64 and go through double.
    case WertArt::Ganzzahl:
        if (w.metaType().id() == QMetaType::ULongLong) return Currency::ausDouble(w.toDouble());
        return Currency::ausGanzzahl(w.toLongLong());
    case WertArt::Text: {
        bool ok = false;
        const double d = ZahlAusText(w.toString(), &ok);
        if (!ok) typenkonflikt();
        return Currency::ausDouble(d);
    }
    // Everything else goes through CDbl, so Null raises 94, Empty is 0 and True becomes -1.
    default: return Currency::ausDouble(CDbl(w));
    }
}

bool CBool(const Wert& w)
{
    switch (ArtVon(w)) {
    case WertArt::Boolean: return w.toBool();
    case WertArt::Currency: return !w.value<Currency>().istNull();
    case WertArt::Text: {
        const QString s = w.toString().trimmed();
        // Text accepts True/False and Wahr/Falsch in any case after trimming; other text must read
        // as a number, and zero is false. Null reaches CDbl and raises 94, and Empty is false.
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("Wahr"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("Falsch"), Qt::CaseInsensitive) == 0)
            return false;
        return CDbl(w) != 0.0;
    }
    default: return CDbl(w) != 0.0;
    }
}

QString CStr(double d)
{
    // Zero, NaN and infinities all write "0".
    if (d == 0.0 || !std::isfinite(d))
        return QStringLiteral("0");
    // Fifteen significant digits, as the run time wrote a Double.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific, 14);
    const char* e = std::find(buf, r.ptr, 'e');
    std::string ziffern;
    ziffern.push_back(buf[0]);
    ziffern.append(buf + 2, static_cast<std::size_t>(e - (buf + 2)));
    while (ziffern.size() > 1 && ziffern.back() == '0') ziffern.pop_back();
    int exp = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), r.ptr, exp);
    QString s;
    if (d < 0) s += QLatin1Char('-');
    // Exponents from -4 to 14 give plain notation ("1234,5", "0,00125"), others scientific with at
    // least two exponent digits: 1.5e-5 is "1,5E-05", 1e15 is "1E+15".
    if (exp >= 15 || exp < -4) {
        s += QLatin1Char(ziffern[0]);
        if (ziffern.size() > 1) { s += QLatin1Char(','); s += QLatin1String(ziffern.data() + 1, static_cast<qsizetype>(ziffern.size() - 1)); }
        s += exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        s += zweistellig(std::abs(exp));
        return s;
    }
    const int nZ = static_cast<int>(ziffern.size());
    if (exp < 0) {
        s += QStringLiteral("0,");
        // For 0.00125, exp is -3, so two zeros follow "0," before the digits "125".
        for (int k = -1; k > exp; --k) s += QLatin1Char('0');
        s += QLatin1String(ziffern.data(), nZ);
        return s;
    }
    // Places past the stored digits are zeros: 1e14 stores one digit and writes fourteen zeros
    // after it.
    for (int k = 0; k <= exp; ++k) s += QLatin1Char(k < nZ ? ziffern[static_cast<std::size_t>(k)] : '0');
    if (nZ > exp + 1) { s += QLatin1Char(','); s += QLatin1String(ziffern.data() + exp + 1, nZ - exp - 1); }
    return s;
}

QString CStr(Currency c)
{
    QString s = c.text();
    // text() uses '.', and CStr shows the decimal comma: 12.5 is "12,5".
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString CStr(const Wert& w)
{
    switch (ArtVon(w)) {
    case WertArt::Null: nullFehler();
    case WertArt::Leer: return QString();
    // Boolean text is always English.
    case WertArt::Boolean: return w.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case WertArt::Ganzzahl:
        // Unsigned 64-bit values are written through toULongLong so their whole range prints.
        return w.metaType().id() == QMetaType::ULongLong ? QString::number(w.toULongLong()) : QString::number(w.toLongLong());
    case WertArt::Gleitkomma:
        // A Single keeps its own seven digits.
        if (w.metaType().id() == QMetaType::Float) {
            const QByteArray sieben = QByteArray::number(w.toDouble(), 'g', 7);
            double d = 0.0;
            std::from_chars(sieben.constData(), sieben.constData() + sieben.size(), d);
            return CStr(d);
        }
        return CStr(w.toDouble());
    case WertArt::Currency: return CStr(w.value<Currency>());
    // A date prints in the general form shared with Format: day 0 as time only, midnight as date
    // only.
    case WertArt::Datum: return datumText(datumAlsZahl(w));
    case WertArt::Text: return w.toString();
    default: typenkonflikt();
    }
}

QDateTime CDate(const Wert& w)
{
    switch (ArtVon(w)) {
    case WertArt::Null: nullFehler();
    case WertArt::Datum:
        // A QDate becomes midnight and a QTime is placed on day 0, 30.12.1899.
        if (w.metaType().id() == QMetaType::QDate) return QDateTime(w.toDate(), QTime(0, 0));
        if (w.metaType().id() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), w.toTime());
        return w.toDateTime();
    case WertArt::Text: {
        QDateTime dt;
        if (!datumAusText(w.toString(), &dt)) typenkonflikt();
        return dt;
    }
    default: {
        // Numbers and the remaining kinds are day counts; Null already raised 94 above, and a
        // count out of range raises overflow.
        const QDateTime dt = DatumZeitAusOle(CDbl(w));
        if (!dt.isValid()) ueberlauf();
        return dt;
    }
    }
}

double DatumAlsZahl(const Wert& w)
{
    // Date variants convert directly; anything else goes through CDate and back, so text and
    // numbers raise the same errors as CDate.
    if (IstDatum(w))
        return datumAlsZahl(w);
    return OleAusDatumZeit(CDate(w));
}

} // namespace basis
