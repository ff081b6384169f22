/*
 * Stateless helpers over QString and Wert. The Wert overloads convert with basis::CStr, CInt or
 * CBool and catch basis::Fehler, so callers get a default instead of an exception. Ersetzen and
 * ErsetzenWert share ersetzeText, Teilen and TeilenZahlen share teile, and NaechsterWert either
 * adds 1 to numeric values or counts a text key up with hochzaehlen.
 */
#include "plattform/hilfen/Texte.h"

#include "plattform/basis/Ansi.h"
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/OleDatum.h"

namespace hilfen {

namespace {
// Any value other than VergleichBinaer, not just VergleichText, compares without case.
Qt::CaseSensitivity art(int vergleich) { return vergleich == VergleichBinaer ? Qt::CaseSensitive : Qt::CaseInsensitive; }

// Strips blanks (only blanks, as the original's Trim did) at both ends.
QString ohneBlanks(QStringView s)
{
    qsizetype a = 0, e = s.size();
    while (a < e && s[a] == QLatin1Char(' ')) ++a;
    while (e > a && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(a, e - a).toString();
}

// Replaces in place; returns whether anything was replaced.
bool ersetzeText(QString& s, const QString& suche, const QString& ersatz, Qt::CaseSensitivity cs)
{
    // An empty `suche` would be found at every position, and with an empty `ersatz` the loop would
    // never advance.
    if (suche.isEmpty())
        return false;
    bool getroffen = false;
    qsizetype ab = 0;
    while (true) {
        const qsizetype p = s.indexOf(suche, ab, cs);
        if (p < 0)
            break;
        s.replace(p, suche.size(), ersatz);
        // The search resumes behind the inserted text: "aa" with "a" replaced by "aa" becomes
        // "aaaa" and stops.
        ab = p + ersatz.size();
        getroffen = true;
    }
    return getroffen;
}

// The parts of Teilen, without the empty element 0.
template <typename F>
void teile(const QString& text, const QString& trenner, F&& teil)
{
    // With no separator the whole text is one part.
    if (trenner.isEmpty()) {
        teil(ohneBlanks(text));
        return;
    }
    qsizetype ab = 0;
    while (true) {
        const qsizetype p = text.indexOf(trenner, ab, Qt::CaseInsensitive);
        if (p < 0) {
            teil(ohneBlanks(QStringView(text).mid(ab)));
            return;
        }
        teil(ohneBlanks(QStringView(text).mid(ab, p - ab)));
        ab = p + 1;
    }
}

bool istTrenner(QChar c)
{
    switch (c.unicode()) {
    // Separator characters are neither changed nor carried over; the count passes across them.
    case u' ': case u'-': case u'/': case u'.': case u',': case u'+': case u';': case u':': case u'_': case u'#':
        return true;
    default:
        return false;
    }
}

// Counts a key text up from its last character, with carry.
QString hochzaehlen(const QString& vorher)
{
    QString s = vorher;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s[i];
        if (!istTrenner(c)) {
            const char16_t u = c.unicode();
            // Digits 0 to 8 step up by one, and 9 wraps to 0 and carries to the next character on
            // the left.
            if (u >= u'0' && u <= u'8') {
                s[i] = QChar(u + 1);
            } else if (u == u'9') {
                s[i] = QLatin1Char('0');
            } else {
                // Other characters step to the next ANSI code; from code 122 ('z') up, the
                // character wraps to '0' and the carry goes on.
                const int code = basis::AnsiCode(c);
                s[i] = code < 122 ? basis::AnsiZeichen(code + 1) : QLatin1Char('0');
            }
        }
        // The carry stops as soon as the text sorts after the old one. For "A9", '9' becomes '0',
        // and "A0" is not greater, so the loop goes on; 'A' becomes 'B', and "B0" > "A9" stops it.
        // If every position wraps, the loop simply ends, as with "zz" -> "00".
        if (QString::compare(s, vorher, Qt::CaseSensitive) > 0)
            break;
    }
    return s;
}
} // namespace

void Ersetzen(QString& text, const QString& suche, const QString& ersatz, int vergleich)
{
    ersetzeText(text, suche, ersatz, art(vergleich));
}

void Ersetzen(Wert& text, const QString& suche, const QString& ersatz, int vergleich)
{
    if (basis::IstNull(text) || suche.isEmpty())
        return;
    try {
        QString s = basis::CStr(text);
        // The value is replaced only when something matched, so a number keeps its type when
        // nothing is found.
        if (ersetzeText(s, suche, ersatz, art(vergleich)))
            text = s;
    } catch (const basis::Fehler&) {
        // A value without text form stays as it is.
    }
}

Wert ErsetzenWert(const Wert& text, const QString& suche, const QString& ersatz)
{
    Wert kopie = text;
    Ersetzen(kopie, suche, ersatz, VergleichText);
    return kopie;
}

void Teilen(const QString& text, const QString& trenner, QStringList& teileAus)
{
    teileAus.clear();
    // Element 0 is the empty placeholder, so the parts start at index 1.
    teileAus.append(QString());
    teile(text, trenner, [&](QString t) { teileAus.append(std::move(t)); });
}

void TeilenZahlen(const QString& text, const QString& trenner, std::vector<std::int16_t>& teileAus)
{
    teileAus.assign(1, 0);
    teile(text, trenner, [&](const QString& t) {
        std::int16_t z = 0;
        try {
            // Val reads the part as a number and CInt makes it 16-bit; a failure in either leaves
            // 0.
            z = basis::CInt(basis::Val(t));
        } catch (const basis::Fehler&) {
            z = 0;
        }
        teileAus.push_back(z);
    });
}

QString TextZwischen(const QString& text, const QString& anfang, const QString& ende)
{
    const qsizetype a = text.indexOf(anfang, 0, Qt::CaseInsensitive);
    if (a < 0)
        return QString();
    // The search for `ende` starts behind `anfang`, so the two never overlap.
    const qsizetype von = a + anfang.size();
    const qsizetype e = text.indexOf(ende, von, Qt::CaseInsensitive);
    if (e < 0)
        return QString();
    return text.mid(von, e - von);
}

QString InAnfuehrung(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

Wert NullAlsNull(const Wert& wert)
{
    if (basis::IstNull(wert))
        return Wert::fromValue<std::int16_t>(0);
    return wert;
}

std::int16_t Begrenzen(const Wert& wert, std::int16_t min, std::int16_t max)
{
    if (basis::IstNull(wert))
        return min;
    std::int16_t r = 0;
    try {
        r = basis::CInt(wert);
    } catch (const basis::Fehler&) {
        r = 0;
    }
    // The clamp runs after the conversion, so a non-number becomes 0 first and then min when 0 <
    // min.
    if (r < min) return min;
    if (r > max) return max;
    return r;
}

Wert NaechsterWert(Wert& wert)
{
    try {
        const basis::WertArt a = basis::ArtVon(wert);
        const bool text = a == basis::WertArt::Text;
        // Empty goes down the number path with an empty text for Val.
        if (a == basis::WertArt::Leer || basis::IstZahl(wert) || (text && basis::IsNumeric(wert))) {
            const QString form = a == basis::WertArt::Leer ? QString() : basis::CStr(wert);
            wert = basis::Val(form) + 1.0;
        } else if (text) {
            // Only texts get here; Null, dates and other kinds fall through unchanged.
            wert = hochzaehlen(wert.toString());
        }
    } catch (const basis::Fehler&) {
        // The value stays as it was.
    }
    return wert;
}

QString SQLZahl(const Wert& wert, const QString& format)
{
    try {
        // Null and Empty are formatted as 0.0 with the same pattern.
        QString s = (basis::IstNull(wert) || basis::IstLeer(wert)) ? basis::Format(0.0, format) : basis::Format(wert, format);
        // A decimal comma from the formatted number becomes '.', the decimal point SQL expects.
        Ersetzen(s, QStringLiteral(","), QStringLiteral("."), VergleichText);
        return s;
    } catch (const basis::Fehler&) {
        return QString();
    }
}

QString SQLDatum(const Wert& datum)
{
    try {
        if (basis::IstNull(datum) || basis::IstLeer(datum))
            return QString();
        // A text that is no date gives an empty literal before any conversion is tried.
        if (basis::ArtVon(datum) == basis::WertArt::Text && !basis::IsDate(datum))
            return QString();
        // The day alone: a time part is dropped.
        const QDate tag = basis::DatumAusOle(basis::DatumAlsZahl(datum));
        if (!tag.isValid())
            return QString();
        const QString s = basis::Format(tag, QStringLiteral("mm-dd-yyyy"));
        return QLatin1Char('#') + s + QLatin1Char('#');
    } catch (const basis::Fehler&) {
        return QString();
    }
}

QString Monatsname(int nr, bool lang)
{
    static const char* const Lang[17] = {
        "Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
        "November", "Dezember", "1. Quartal", "2. Quartal", "3. Quartal", "4. Quartal", "Jahr",
    };
    static const char* const Kurz[12] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // The upper bound follows the array in use, so nr - 1 always indexes inside Lang or Kurz.
    if (nr < 1 || nr > (lang ? 17 : 12))
        return QString();
    // Some names hold non-ASCII letters ("März") and are read as UTF-8.
    return QString::fromUtf8(lang ? Lang[nr - 1] : Kurz[nr - 1]);
}

QString Monatsname(int nr, const Wert& lang)
{
    bool l = false;
    // Null and a value that does not convert to a Boolean both select the short form.
    if (!basis::IstNull(lang)) {
        try {
            l = basis::CBool(lang);
        } catch (const basis::Fehler&) {
            l = false;
        }
    }
    return Monatsname(nr, l);
}

} // namespace hilfen
