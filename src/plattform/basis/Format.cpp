/*
 * Renders numbers, currency amounts, integers, dates and variant values as German text under a
 * format pattern. Each entry point turns its value into a Dezimal digit string and, for date
 * patterns, a day count. The digit string is exact for Currency and integers and has fifteen
 * significant digits for a double. zahlText or datumText then resolves a named format and splits
 * the pattern into sections with teilen. The chosen section goes to zahlFormatieren, or to
 * datumFormatieren when it holds date letters; that path first splits the day count into a QDate
 * and seconds with zerlege.
 */
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/OleDatum.h"
#include "plattform/basis/Zahlen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace basis {

namespace intern {
// Defined further down; Konvertierung.cpp uses the same function for CStr of dates.
QString AllgemeinesDatum(double ole);
}

namespace {

// A decimal number as digits: value = 0.z[0]z[1]...z[n-1] * 10^punkt. No leading zeros, trailing
// zeros removed; zero has n == 0.
struct Dezimal {
    // Holds at most 48 digits: ausDouble stores 15, ausGanz at most 20, and runden can add one
    // leading 1.
    char z[48];
    int n = 0;
    // The value is 0.z * 10^punkt, so 12.5 is z "125", n 3, punkt 2, and 0.05 is z "5", punkt -1.
    int punkt = 0;
    bool negativ = false;

    bool null() const { return n == 0; }
    void kuerzen()
    {
        while (n > 0 && z[n - 1] == '0') --n;
        if (n == 0) punkt = 0;
    }
    // Positions outside 0..n-1 read as '0', so callers can ask for integer places left of the
    // first digit or decimals below the last one without bounds checks.
    char ziffer(int i) const { return i >= 0 && i < n ? z[i] : '0'; }
};

// Example: 1234.5 becomes "1.23450000000000e+03", which gives digits "123450000000000", exponent 3
// and punkt 4, trimmed to "12345". Zero, infinities and NaN give the empty, non-negative value.
Dezimal ausDouble(double d)
{
    Dezimal e;
    if (d == 0.0 || !std::isfinite(d))
        return e;
    e.negativ = d < 0;
    // Fifteen significant digits: the run time formatted a Double from that decimal form.
    char buf[40];
    // Precision 14 in scientific form means one leading digit plus fourteen decimals, so to_chars
    // itself rounds to fifteen significant digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific, 14);
    const char* ep = std::find(buf, r.ptr, 'e');
    e.z[0] = buf[0];
    int k = 1;
    for (const char* p = buf + 2; p < ep; ++p) e.z[k++] = *p;
    e.n = k;
    int exp = 0;
    const char* s = ep + 1;
    // from_chars does not accept a leading '+', so it is stepped over.
    if (*s == '+') ++s;
    std::from_chars(s, r.ptr, exp);
    e.punkt = exp + 1;
    e.kuerzen();
    return e;
}

// An exact value: betrag * 10^-stellen.
Dezimal ausGanz(unsigned long long betrag, bool negativ, int stellen)
{
    Dezimal e;
    if (betrag == 0)
        return e;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, betrag);
    e.n = static_cast<int>(r.ptr - buf);
    std::memcpy(e.z, buf, static_cast<std::size_t>(e.n));
    // Raw currency 12345 with four decimals gives digits "12345" and punkt 1, that is 1.2345.
    e.punkt = e.n - stellen;
    e.negativ = negativ;
    e.kuerzen();
    return e;
}

Dezimal ausCurrency(Currency c)
{
    const std::int64_t roh = c.roh();
    // Taking the magnitude in unsigned arithmetic keeps the most negative int64 representable.
    const unsigned long long b = roh < 0 ? 0ULL - static_cast<unsigned long long>(roh) : static_cast<unsigned long long>(roh);
    return ausGanz(b, roh < 0, 4);
}

Dezimal ausInt64(std::int64_t v)
{
    const unsigned long long b = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return ausGanz(b, v < 0, 0);
}

// Rounds to `stellen` decimals, halves away from zero.
void runden(Dezimal& e, int stellen)
{
    if (e.null())
        return;
    // schnitt is the number of digits that remain after rounding; 2.345 to two decimals has punkt
    // 1 and schnitt 3.
    const int schnitt = e.punkt + stellen;
    if (schnitt >= e.n)
        return;
    // The kept part ends left of the first digit, so the magnitude is below half a unit of the
    // last place and becomes zero: 0.07 to no decimals has schnitt -1.
    if (schnitt < 0) {
        e.n = 0;
        e.punkt = 0;
        return;
    }
    // Only the first dropped digit decides, because a digit of 5 or more means at least half, and
    // the magnitude is rounded up: 2.345 becomes 2.35.
    const bool auf = e.z[schnitt] >= '5';
    e.n = schnitt;
    if (auf) {
        int j = e.n - 1;
        while (j >= 0 && e.z[j] == '9') e.z[j--] = '0';
        if (j >= 0) {
            ++e.z[j];
        } else {
            // All kept digits were 9, or none were kept. 9.996 to two decimals turns "999" into
            // "000", shifts in a 1 and raises punkt, giving 10. 0.7 to no decimals keeps no digit
            // and becomes 1.
            std::memmove(e.z + 1, e.z, static_cast<std::size_t>(e.n));
            e.z[0] = '1';
            ++e.n;
            ++e.punkt;
        }
    }
    e.kuerzen();
}

// --- pattern scanning ---------------------------------------------------------------------------

struct Abschnitte {
    QStringView teil[4];
    int anzahl = 0;
};

// Splits at ';' outside quotes and escapes; sections after the fourth are ignored.
Abschnitte teilen(QStringView m)
{
    Abschnitte a;
    qsizetype anfang = 0;
    bool zitat = false;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const char16_t c = m[i].unicode();
        if (zitat) {
            if (c == u'"') zitat = false;
        } else if (c == u'"') {
            zitat = true;
        } else if (c == u'\\') {
            // A backslash skips the next character, so an escaped ';' or '"' neither splits nor
            // opens a quote.
            ++i;
        } else if (c == u';') {
            if (a.anzahl < 4) a.teil[a.anzahl++] = m.mid(anfang, i - anfang);
            anfang = i + 1;
        }
    }
    // The text after the last ';' is the final section; an empty pattern yields one empty section,
    // "0;" yields two with an empty second.
    if (a.anzahl < 4) a.teil[a.anzahl++] = m.mid(anfang);
    return a;
}

// ASCII only; pattern letters are compared without regard to case through this.
char16_t klein(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Any of these letters outside quotes and escapes, in either case, makes the section a date
// pattern, a single 't' included.
bool istDatumsMuster(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'\\') { ++i; continue; }
        if (c == u'"') {
            ++i;
            while (i < s.size() && s[i] != QLatin1Char('"')) ++i;
            continue;
        }
        switch (klein(c)) {
        case u'd': case u'm': case u'y': case u'h': case u'n': case u's': case u'w': case u'q': case u'c': case u't':
            return true;
        default:
            break;
        }
    }
    return false;
}

// --- numbers -------------------------------------------------------------------------------------

void zahlFormatieren(QString& aus, Dezimal w, QStringView s, bool minusSetzen)
{
    // First pass: the shape of the pattern.
    int P = 0, k0 = -1, F = 0, letzteNullF = -1, skalierung = 0;
    // P counts integer placeholders and F decimal ones, k0 is the index of the first integer '0',
    // letzteNullF the index of the last decimal '0', and skalierung the commas that divide by
    // 1000.
    bool punkt = false, gruppieren = false, prozent = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'\\') { ++i; continue; }
        if (c == u'"') {
            ++i;
            while (i < s.size() && s[i] != QLatin1Char('"')) ++i;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!punkt) {
                if (c == u'0' && k0 < 0) k0 = P;
                ++P;
            } else {
                if (c == u'0') letzteNullF = F;
                ++F;
            }
        } else if (c == u'.') {
            punkt = true;
        } else if (c == u',') {
            // Commas count only left of the decimal point and after a placeholder. Each comma of a
            // run looks past the whole run. A following placeholder means grouping; anything else
            // adds one division by 1000 per comma, so "0,," divides by a million.
            if (!punkt && P > 0) {
                qsizetype j = i + 1;
                while (j < s.size() && s[j] == QLatin1Char(',')) ++j;
                if (j < s.size() && (s[j] == QLatin1Char('0') || s[j] == QLatin1Char('#'))) gruppieren = true;
                else ++skalierung;
            }
        } else if (c == u'%') {
            prozent = true;
        }
    }
    if (!w.null()) {
        // Percent and scaling only move the exponent, so no digit is lost: 0.125 with "0%" becomes
        // 12.5, which then rounds to "13%".
        if (prozent) w.punkt += 2;
        w.punkt -= 3 * skalierung;
    }
    // Rounding comes after scaling and before anything is written, so the minus test and every
    // digit below see the rounded value.
    runden(w, F);

    // L is the count of integer digits, Lmin the digits forced by the '0' placeholders from the
    // first one to the point, versatz the zeros padded in front. For 5 with "000", L is 1 and Lmin
    // 3, giving "005".
    const int L = w.null() ? 0 : std::max(w.punkt, 0);
    const int Lmin = k0 >= 0 ? P - k0 : 0;
    const int Ltot = std::max(L, Lmin);
    const int versatz = Ltot - L;
    auto ganzZiffer = [&](int j) { return j < versatz ? '0' : w.ziffer(j - versatz); };
    // q is the count of integer digits still to come, so a '.' follows every digit that ends a
    // full group on its left: 1234567 gives "1.234.567".
    auto ganzSchreiben = [&](int von, int bis) {
        for (int j = von; j < bis; ++j) {
            aus += QLatin1Char(ganzZiffer(j));
            const int q = Ltot - 1 - j;
            if (gruppieren && q > 0 && q % 3 == 0) aus += QLatin1Char('.');
        }
    };
    // Decimal places are written up to the later of the last '0' placeholder and the last nonzero
    // digit within F; '#' places past both are dropped, so 1.5 with "0.0#" gives "1,5".
    int letzteNoetig = letzteNullF;
    for (int i = 0; i < F; ++i)
        if (w.ziffer(w.punkt + i) != '0') letzteNoetig = std::max(letzteNoetig, i);

    // The minus goes in front of everything, literals included, and is left out when rounding gave
    // zero: -0.001 with "0.00" is "0,00".
    if (minusSetzen && !w.null()) aus += QLatin1Char('-');
    int pi = 0, fi = 0;
    bool punktGeschrieben = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'\\':
            if (i + 1 < s.size()) aus += s[++i];
            break;
        case u'"':
            for (++i; i < s.size() && s[i] != QLatin1Char('"'); ++i) aus += s[i];
            break;
        case u'0': case u'#':
            if (!punktGeschrieben) {
                // r counts the integer placeholders to the right of this one. The leftmost
                // placeholder also writes every surplus digit, the others one digit each if the
                // number reaches that far. "#,##0.00" on 1234.5 writes "1.", "2", "3", "4", the
                // comma, then "50".
                const int r = P - 1 - pi;
                if (pi == 0) ganzSchreiben(0, Ltot - r);
                else if (Ltot - 1 - r >= 0) ganzSchreiben(Ltot - 1 - r, Ltot - r);
                ++pi;
            } else {
                if (fi <= letzteNoetig) aus += QLatin1Char(w.ziffer(w.punkt + fi));
                ++fi;
            }
            break;
        case u'.':
            if (!punktGeschrieben) {
                // With no integer placeholder the integer digits still appear in front of the
                // comma: ".00" on 12.5 gives "12,50".
                if (P == 0) ganzSchreiben(0, Ltot);
                aus += QLatin1Char(',');
                punktGeschrieben = true;
            } else {
                // Only the first '.' is the decimal comma; later ones stay literal points.
                aus += QLatin1Char('.');
            }
            break;
        // Commas never print; grouping and scaling were settled in the first pass.
        case u',':
            break;
        default:
            aus += c;
            break;
        }
    }
}

// --- dates ---------------------------------------------------------------------------------------

const char16_t* const Wochentage[7] = {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"};
const char16_t* const WochentageKurz[7] = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
const char16_t* const Monate[12] = {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli",
                                    u"August", u"September", u"Oktober", u"November", u"Dezember"};
const char16_t* const MonateKurz[12] = {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};

// Zero-pads the magnitude to stellen digits, with any minus sign in front of the padding.
void zahl(QString& aus, int z, int stellen)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, z < 0 ? -z : z);
    const int n = static_cast<int>(r.ptr - buf);
    if (z < 0) aus += QLatin1Char('-');
    for (int k = n; k < stellen; ++k) aus += QLatin1Char('0');
    aus += QLatin1String(buf, n);
}

struct Zeitpunkt {
    QDate datum;
    int sekunden = 0;      // after midnight, rounded to the second
    bool ohneDatum = false; // day 0
    bool ohneZeit = true;
};

// The integer part counts days from 30.12.1899 and the fraction's absolute value is the time, so
// -1.25 is 29.12.1899 06:00. Seconds that round up to 86400 carry into the next day. Non-finite or
// out-of-range counts give false and nothing is written.
bool zerlege(double ole, Zeitpunkt* z)
{
    if (!std::isfinite(ole) || ole < OleDatumMin || ole > OleDatumMax + 1e-9)
        return false;
    const double ganz = std::trunc(ole);
    long long tag = static_cast<long long>(ganz);
    long long sek = std::llround(std::fabs(ole - ganz) * 86400.0);
    if (sek >= 86400) { sek -= 86400; ++tag; }
    z->datum = QDate(1899, 12, 30).addDays(tag);
    z->sekunden = static_cast<int>(sek);
    // Day 0 makes the general form drop the date, and midnight makes it drop the time.
    z->ohneDatum = tag == 0;
    z->ohneZeit = sek == 0;
    return z->datum.isValid();
}

void kurzesDatum(QString& aus, const QDate& d)
{
    zahl(aus, d.day(), 2);
    aus += QLatin1Char('.');
    zahl(aus, d.month(), 2);
    aus += QLatin1Char('.');
    zahl(aus, d.year(), 4);
}

void langesDatum(QString& aus, const QDate& d)
{
    // Qt counts Monday 1 to Sunday 7; % 7 maps Sunday to index 0 of the tables.
    aus += QStringView(Wochentage[d.dayOfWeek() % 7]);
    aus += QLatin1String(", ");
    zahl(aus, d.day(), 1);
    aus += QLatin1String(". ");
    aus += QStringView(Monate[d.month() - 1]);
    aus += QLatin1Char(' ');
    zahl(aus, d.year(), 4);
}

void langeZeit(QString& aus, int sek)
{
    zahl(aus, sek / 3600, 2);
    aus += QLatin1Char(':');
    zahl(aus, sek / 60 % 60, 2);
    aus += QLatin1Char(':');
    zahl(aus, sek % 60, 2);
}

// Day 0 gives only the time ("12:00:00" for 0.5), a midnight value only the short date, and
// anything else both, separated by a space.
void allgemein(QString& aus, const Zeitpunkt& z)
{
    if (z.ohneDatum) {
        langeZeit(aus, z.sekunden);
        return;
    }
    kurzesDatum(aus, z.datum);
    if (!z.ohneZeit) {
        aus += QLatin1Char(' ');
        langeZeit(aus, z.sekunden);
    }
}

// A token is a run of one letter in either case, so "dd" is one token of length 2. i jumps past
// the run at the end of the loop. Escapes, quoted text and '/' are copied or translated and leave
// nachStunde as it was.
void datumFormatieren(QString& aus, double ole, QStringView s)
{
    Zeitpunkt z;
    if (!zerlege(ole, &z))
        return;
    const QDate& d = z.datum;
    // Set after an hour token, so in "hh:mm" the mm is read as minutes; the literal ':' in between
    // does not clear it.
    bool nachStunde = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'\\') {
            if (i + 1 < s.size()) aus += s[++i];
            continue;
        }
        if (c == u'"') {
            for (++i; i < s.size() && s[i] != QLatin1Char('"'); ++i) aus += s[i];
            continue;
        }
        if (c == u'/') { aus += QLatin1Char('.'); continue; }
        const char16_t k = klein(c);
        int n = 1;
        while (i + n < s.size() && klein(s[i + n].unicode()) == k) ++n;
        switch (k) {
        case u'd':
            if (n == 1 || n == 2) zahl(aus, d.day(), n);
            else if (n == 3) aus += QStringView(WochentageKurz[d.dayOfWeek() % 7]);
            else if (n == 4) aus += QStringView(Wochentage[d.dayOfWeek() % 7]);
            else if (n == 5) kurzesDatum(aus, d);
            else langesDatum(aus, d);
            nachStunde = false;
            break;
        case u'm':
            if (nachStunde && n <= 2) zahl(aus, z.sekunden / 60 % 60, n);
            else if (n <= 2) zahl(aus, d.month(), n);
            else if (n == 3) aus += QStringView(MonateKurz[d.month() - 1]);
            else aus += QStringView(Monate[d.month() - 1]);
            nachStunde = false;
            break;
        case u'y':
            // One y is the day of the year, two or three the two-digit year, four or more the full
            // year.
            if (n == 1) zahl(aus, d.dayOfYear(), 1);
            else if (n <= 3) zahl(aus, d.year() % 100, 2);
            else zahl(aus, d.year(), 4);
            nachStunde = false;
            break;
        case u'h':
            // Hours, minutes and seconds take at most two digits, however long the run is.
            zahl(aus, z.sekunden / 3600, n >= 2 ? 2 : 1);
            nachStunde = true;
            break;
        case u'n':
            zahl(aus, z.sekunden / 60 % 60, n >= 2 ? 2 : 1);
            nachStunde = false;
            break;
        case u's':
            zahl(aus, z.sekunden % 60, n >= 2 ? 2 : 1);
            nachStunde = false;
            break;
        case u'w': {
            const int wt = d.dayOfWeek() % 7; // Sunday 0
            if (n == 1) {
                zahl(aus, wt + 1, 1);
            } else {
                // Week of the year: weeks start on Sunday, week 1 holds 1 January.
                const int jan1 = QDate(d.year(), 1, 1).dayOfWeek() % 7;
                zahl(aus, (d.dayOfYear() - 1 + jan1) / 7 + 1, 1);
            }
            nachStunde = false;
            break;
        }
        case u'q':
            // q and c repeat their output once per letter of the run.
            for (int j = 0; j < n; ++j) zahl(aus, (d.month() - 1) / 3 + 1, 1);
            nachStunde = false;
            break;
        case u'c':
            for (int j = 0; j < n; ++j) allgemein(aus, z);
            nachStunde = false;
            break;
        case u't':
            // Five or more t write the long time and copy the t's past the fifth; shorter runs are
            // literal text.
            if (n >= 5) {
                langeZeit(aus, z.sekunden);
                for (int j = 5; j < n; ++j) aus += s[i + j];
            } else {
                aus += s.mid(i, n);
            }
            break;
        default:
            aus += s.mid(i, n);
            break;
        }
        i += n - 1;
    }
}

// --- named formats -------------------------------------------------------------------------------

enum class Name { Keiner, GeneralNumber, Standard, Fixed, Percent, Currency, GeneralDate, ShortDate, LongDate, ShortTime, LongTime };

Name benannt(QStringView m)
{
    // Every name starts with a capital or small letter and has no digit placeholder; most patterns
    // are rejected by their length or first character without comparing.
    if (m.size() < 5 || m.size() > 14 || !(klein(m[0].unicode()) >= u'a' && klein(m[0].unicode()) <= u'z'))
        return Name::Keiner;
    struct E { const char* text; Name name; };
    static constexpr E Namen[] = {
        {"General Number", Name::GeneralNumber}, {"Standard", Name::Standard}, {"Fixed", Name::Fixed},
        {"Percent", Name::Percent}, {"Currency", Name::Currency}, {"General Date", Name::GeneralDate},
        {"Short Date", Name::ShortDate}, {"Long Date", Name::LongDate}, {"Short Time", Name::ShortTime},
        {"Long Time", Name::LongTime},
    };
    // Case is ignored: "standard" and "STANDARD" both name Standard.
    for (const E& e : Namen)
        if (m.compare(QLatin1String(e.text), Qt::CaseInsensitive) == 0)
            return e.name;
    return Name::Keiner;
}

// Expands a named format to its pattern; General Number has none and is handled before this is
// called.
QStringView musterVon(Name n)
{
    switch (n) {
    case Name::Standard: return u"#,##0.00";
    case Name::Fixed: return u"0.00";
    case Name::Percent: return u"0.00%";
    case Name::Currency: return u"#,##0.00 €;-#,##0.00 €";
    case Name::GeneralDate: return u"c";
    case Name::ShortDate: return u"dd.mm.yyyy";
    case Name::LongDate: return u"dddd, d. mmmm yyyy";
    case Name::ShortTime: return u"hh:nn";
    case Name::LongTime: return u"hh:nn:ss";
    default: return {};
    }
}

// A number: `zahl` is its exact decimal form, `alsDouble` its value as a day count for date patterns.
QString zahlText(const Dezimal& zahl, double alsDouble, QStringView muster, QString (*allgemeineZahl)(const void*), const void* roh)
{
    const Name name = benannt(muster);
    // General Number skips patterns and writes CStr of the original value, which allgemeineZahl
    // reads back through roh; every caller passes the adapter for the type that roh points to.
    if (name == Name::GeneralNumber)
        return allgemeineZahl(roh);
    if (name != Name::Keiner)
        muster = musterVon(name);
    const Abschnitte a = teilen(muster);
    QString aus;
    aus.reserve(24);
    // A date pattern in the first section formats the number as a day count, and the other
    // sections are then ignored.
    if (istDatumsMuster(a.teil[0])) {
        datumFormatieren(aus, alsDouble, a.teil[0]);
        return aus;
    }
    // A negative number with a nonempty second section uses it without a minus, since the digits
    // are the magnitude: -5 with "0;(0)" gives "(5)". An exact zero, tested before rounding, uses
    // a nonempty third section. Anything else takes the first, which writes its own minus.
    if (zahl.negativ && a.anzahl >= 2 && !a.teil[1].isEmpty())
        zahlFormatieren(aus, zahl, a.teil[1], false);
    else if (zahl.null() && a.anzahl >= 3 && !a.teil[2].isEmpty())
        zahlFormatieren(aus, zahl, a.teil[2], false);
    else
        zahlFormatieren(aus, zahl, a.teil[0], zahl.negativ);
    return aus;
}

// Adapters for General Number; each casts roh back to the type its Format overload passed.
QString doubleAllgemein(const void* p) { return CStr(*static_cast<const double*>(p)); }
QString currencyAllgemein(const void* p) { return CStr(*static_cast<const Currency*>(p)); }
QString ganzAllgemein(const void* p) { return QString::number(*static_cast<const std::int64_t*>(p)); }

QString datumText(double ole, QStringView muster)
{
    const Name name = benannt(muster);
    if (name == Name::GeneralNumber)
        return CStr(ole);
    if (name != Name::Keiner)
        muster = musterVon(name);
    const Abschnitte a = teilen(muster);
    // Only the first section decides. A number pattern formats the day count as a double, so a
    // date under "0.00" shows its count with two decimals.
    if (!istDatumsMuster(a.teil[0]))
        return zahlText(ausDouble(ole), ole, muster, doubleAllgemein, &ole);
    QString aus;
    aus.reserve(24);
    datumFormatieren(aus, ole, a.teil[0]);
    return aus;
}

QString nullText(QStringView muster)
{
    const Abschnitte a = teilen(muster);
    // Null takes the fourth section, and with fewer sections the result is the empty string.
    if (a.anzahl < 4)
        return QString();
    QString aus;
    // A date pattern formats day 0 and a number pattern the zero Dezimal, so a section like " "
    // comes out as written.
    if (istDatumsMuster(a.teil[3]))
        datumFormatieren(aus, 0.0, a.teil[3]);
    else
        zahlFormatieren(aus, Dezimal{}, a.teil[3], false);
    return aus;
}

} // namespace

namespace intern {
QString AllgemeinesDatum(double ole)
{
    Zeitpunkt z;
    if (!zerlege(ole, &z))
        return QString();
    QString aus;
    allgemein(aus, z);
    return aus;
}
} // namespace intern

QString Format(double zahl, const QString& muster)
{
    if (muster.isEmpty())
        return CStr(zahl);
    return zahlText(ausDouble(zahl), zahl, muster, doubleAllgemein, &zahl);
}

QString Format(Currency betrag, const QString& muster)
{
    if (muster.isEmpty())
        return CStr(betrag);
    // The digits come exactly from the ten-thousandths, never through double; the double serves
    // only date patterns.
    return zahlText(ausCurrency(betrag), betrag.alsDouble(), muster, currencyAllgemein, &betrag);
}

QString FormatGanzzahl(std::int64_t zahl, const QString& muster)
{
    if (muster.isEmpty())
        return QString::number(zahl);
    return zahlText(ausInt64(zahl), static_cast<double>(zahl), muster, ganzAllgemein, &zahl);
}

QString Format(const QDate& datum, const QString& muster)
{
    // Invalid dates give the empty string; without a pattern the general form is used, which omits
    // a midnight time.
    if (!datum.isValid())
        return QString();
    const double ole = OleAusDatum(datum);
    return muster.isEmpty() ? intern::AllgemeinesDatum(ole) : datumText(ole, muster);
}

QString Format(const QDateTime& zeitpunkt, const QString& muster)
{
    if (!zeitpunkt.isValid())
        return QString();
    const double ole = OleAusDatumZeit(zeitpunkt);
    return muster.isEmpty() ? intern::AllgemeinesDatum(ole) : datumText(ole, muster);
}

QString Format(const Wert& wert, const QString& muster)
{
    switch (ArtVon(wert)) {
    case WertArt::Null:
        // Null takes the pattern's fourth section; Empty always gives the empty string.
        return nullText(muster);
    case WertArt::Leer:
        return QString();
    case WertArt::Boolean:
        if (muster.isEmpty()) return CStr(wert);
        // True formats as -1, so "0" writes "-1".
        return FormatGanzzahl(wert.toBool() ? -1 : 0, muster);
    case WertArt::Ganzzahl:
        // An unsigned 64-bit value can exceed int64, so it is formatted as a double.
        if (wert.metaType().id() == QMetaType::ULongLong) return Format(wert.toDouble(), muster);
        return FormatGanzzahl(wert.toLongLong(), muster);
    case WertArt::Gleitkomma:
        if (muster.isEmpty()) return CStr(wert);
        if (wert.metaType().id() == QMetaType::Float) {
            // A Single shows its own seven significant digits, not those of its binary value.
            const QByteArray sieben = QByteArray::number(wert.toDouble(), 'g', 7);
            double d = 0.0;
            std::from_chars(sieben.constData(), sieben.constData() + sieben.size(), d);
            return Format(d, muster);
        }
        return Format(wert.toDouble(), muster);
    case WertArt::Currency:
        return Format(wert.value<Currency>(), muster);
    case WertArt::Datum:
        return muster.isEmpty() ? CStr(wert) : datumText(DatumAlsZahl(wert), muster);
    case WertArt::Text: {
        const QString text = wert.toString();
        if (muster.isEmpty())
            return text;
        const Name name = benannt(muster);
        // A text is tried as a date only under a date pattern, named or found in the first
        // section. Otherwise a text that reads as a number is formatted as that number, and any
        // other text comes back unchanged.
        const bool datumsMuster = name == Name::GeneralDate || name == Name::ShortDate || name == Name::LongDate
            || name == Name::ShortTime || name == Name::LongTime
            || (name == Name::Keiner && istDatumsMuster(teilen(muster).teil[0]));
        if (datumsMuster && IsDate(wert))
            return datumText(DatumAlsZahl(wert), muster);
        bool ok = false;
        const double d = ZahlAusText(text, &ok);
        if (ok)
            return Format(d, muster);
        return text;
    }
    default:
        return QString();
    }
}

} // namespace basis
