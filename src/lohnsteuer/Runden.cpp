// Runden and GanzRunden. Both work on the decimal form of a value, as the original's rounding
// did: a Currency exactly, a Double as its correctly rounded decimal representation with 15
// significant digits, a Single with 7. So 1.005, stored as a Double slightly below 1.005, counts as
// 1.00500000000000 and rounds to 1.01.
#include "lohnsteuer/LohnsteuerBerechnung.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lohnsteuer {

namespace {

using i128 = __int128;

i128 zehnHoch(int n)
{
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// A decimal number: (negativ ? -1 : 1) * ziffern * 10^exponent.
struct Dezimalform {
    bool negativ = false;
    i128 ziffern = 0;
    int exponent = 0;
};

constexpr std::int64_t zehnerPotenzen[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
    100000000LL, 1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL, 100000000000000LL,
    1000000000000000LL, 10000000000000000LL, 100000000000000000LL, 1000000000000000000LL};

// The same on the binary value itself, for the magnitudes of amounts, rates and factors: the double
// is m * 2^-k exactly, so m * 10^s / 2^k rounded half to even is its decimal form at 10^-s, the same
// digits the formatted text gives, without formatting and reading it back. False outside that range.
bool ausGleitkommaGanzzahlig(double d, int stellen, Dezimalform& z)
{
    const double betrag = std::fabs(d);
    if (!(betrag >= 1e-6 && betrag < 1e15))
        return false;
    const auto bits = std::bit_cast<std::uint64_t>(betrag);
    const int b = static_cast<int>(bits >> 52) - 1023;   // betrag lies in [2^b, 2^(b+1))
    const auto mantisse = static_cast<std::int64_t>((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52));
    const int k = 52 - b;   // betrag = mantisse / 2^k; k lies in 3 .. 72 here
    // log10(2^b) as the first estimate of the decimal exponent, corrected below by the exact digit count.
    int e10 = (b * 1233) >> 12;
    for (int versuch = 0; versuch < 3; ++versuch) {
        const int s = stellen - 1 - e10;
        if (s < 0 || s > 21)
            return false;
        i128 n = static_cast<i128>(mantisse) * (s <= 18 ? zehnerPotenzen[s] : zehnerPotenzen[18]);
        for (int i = 18; i < s; ++i)
            n *= 10;
        const i128 q = n >> k;
        const i128 grenze = zehnerPotenzen[stellen];
        if (q >= grenze) {
            ++e10;
            continue;
        }
        if (q < grenze / 10) {
            --e10;
            continue;
        }
        const i128 rest = n - (q << k);
        const i128 haelfte = static_cast<i128>(1) << (k - 1);
        z.ziffern = q + ((rest > haelfte || (rest == haelfte && (q & 1) != 0)) ? 1 : 0);
        z.exponent = -s;
        z.negativ = d < 0;
        return true;
    }
    return false;
}

// The decimal form of a binary floating-point value with the given number of significant digits.
Dezimalform ausGleitkomma(double d, int stellen)
{
    Dezimalform z;
    if (!std::isfinite(d) || d == 0)
        return z;
    if (stellen <= 15 && ausGleitkommaGanzzahlig(d, stellen, z))
        return z;
    // The same digits as printf's "%.*e" (the standard defines them alike), without its locale and
    // multi-precision path: the old years' flow charts round tens of thousands of times per table.
    char text[64];
    const auto ende = std::to_chars(text, text + sizeof text - 1, d, std::chars_format::scientific, stellen - 1).ptr;
    *ende = '\0';
    const char* p = text;
    if (*p == '-') {
        z.negativ = true;
        ++p;
    }
    int nachkomma = 0;
    bool nachPunkt = false;
    for (; *p && *p != 'e'; ++p) {
        if (*p == '.') {
            nachPunkt = true;
            continue;
        }
        z.ziffern = z.ziffern * 10 + (*p - '0');
        if (nachPunkt)
            ++nachkomma;
    }
    const int e = (*p == 'e') ? std::atoi(p + 1) : 0;
    z.exponent = e - nachkomma;
    return z;
}

Dezimalform ausCurrency(Currency c)
{
    Dezimalform z;
    std::int64_t roh = c.roh();
    z.negativ = roh < 0;
    z.ziffern = roh < 0 ? -static_cast<i128>(roh) : static_cast<i128>(roh);
    z.exponent = -4;
    return z;
}

Dezimalform ausGanzzahl(std::int64_t v)
{
    Dezimalform z;
    z.negativ = v < 0;
    z.ziffern = v < 0 ? -static_cast<i128>(v) : static_cast<i128>(v);
    return z;
}

// Rounds to `stellen` decimals, halves away from zero.
Dezimalform naechste(Dezimalform z, int stellen)
{
    if (z.exponent >= -stellen)
        return z;
    const int weg = -stellen - z.exponent;
    if (weg > 38) {
        z.ziffern = 0;
    } else {
        const i128 teiler = zehnHoch(weg);
        i128 q = z.ziffern / teiler;
        const i128 r = z.ziffern % teiler;
        if (r * 2 >= teiler)
            ++q;
        z.ziffern = q;
    }
    z.exponent = -stellen;
    return z;
}

// Drops every decimal beyond `stellen`, towards zero.
Dezimalform abschneiden(Dezimalform z, int stellen)
{
    if (z.exponent >= -stellen)
        return z;
    const int weg = -stellen - z.exponent;
    z.ziffern = weg > 38 ? 0 : z.ziffern / zehnHoch(weg);
    z.exponent = -stellen;
    return z;
}

// True when the value has no more than `stellen` decimals.
bool hatHoechstens(const Dezimalform& z, int stellen)
{
    if (z.exponent >= -stellen || z.ziffern == 0)
        return true;
    const int weg = -stellen - z.exponent;
    return weg <= 38 && z.ziffern % zehnHoch(weg) == 0;
}

// Half a unit of the last kept decimal, held in single precision as the original held it.
float verschiebung(int stellen)
{
    return static_cast<float>(5.0 / std::pow(10.0, stellen + 1));
}

Currency alsCurrency(const Dezimalform& z)
{
    Dezimalform v = naechste(z, 4);
    i128 roh = v.ziffern;
    for (int e = v.exponent; e > -4; --e)
        roh *= 10;
    return Currency::ausRoh(static_cast<std::int64_t>(v.negativ ? -roh : roh));
}

std::string alsText(const Dezimalform& z)
{
    // Up to 39 digits plus sign and exponent.
    char ziffern[48];
    int n = 0;
    i128 v = z.ziffern;
    do {
        ziffern[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    std::string s;
    if (z.negativ)
        s += '-';
    while (n > 0)
        s += ziffern[--n];
    s += 'e';
    s += std::to_string(z.exponent);
    return s;
}

double alsDouble(const Dezimalform& z) { return std::strtod(alsText(z).c_str(), nullptr); }
float alsSingle(const Dezimalform& z) { return std::strtof(alsText(z).c_str(), nullptr); }

// Runden on a binary floating-point value whose decimal form has `signifikant` digits.
Dezimalform rundenGleitkomma(double wert, int signifikant, int stellen, int art)
{
    if (stellen < 0)
        stellen = 0;
    const Dezimalform z = ausGleitkomma(wert, signifikant);
    switch (art) {
    case Auf:
    case Ab: {
        if (hatHoechstens(z, stellen))
            return z;
        const double h = verschiebung(stellen);
        const double summe = art == Auf ? wert + h : wert - h;
        return naechste(ausGleitkomma(summe, signifikant), stellen);
    }
    case Abschneiden:
        return abschneiden(naechste(z, stellen + 9), stellen);
    default:
        return naechste(z, stellen);
    }
}

Dezimalform rundenCurrency(Currency wert, int stellen, int art)
{
    if (stellen < 0)
        stellen = 0;
    const Dezimalform z = ausCurrency(wert);
    switch (art) {
    case Auf:
    case Ab: {
        if (hatHoechstens(z, stellen))
            return z;
        // The single-precision shift taken to the four decimals of the Currency.
        static constexpr std::int64_t schiebung[] = {5000, 500, 50, 5};
        const std::int64_t h = stellen < 4 ? schiebung[stellen] : 0;
        const std::int64_t summe = art == Auf ? wert.roh() + h : wert.roh() - h;
        return naechste(ausCurrency(Currency::ausRoh(summe)), stellen);
    }
    case Abschneiden:
        return abschneiden(naechste(z, stellen + 9), stellen);
    default:
        return naechste(z, stellen);
    }
}

Dezimalform rundenGanzzahl(std::int64_t wert, int stellen, int art)
{
    // A whole number has no decimals: every mode leaves it unchanged.
    (void)stellen;
    (void)art;
    return ausGanzzahl(wert);
}

// The shift of GanzRunden: 0.49 held in single precision, 0.4900000095367431640625.
constexpr double ganzSchiebung = static_cast<double>(0.49f);

} // namespace

Currency Runden(double Wert, int Stellen, int Art) { return alsCurrency(rundenGleitkomma(Wert, 15, Stellen, Art)); }
Currency Runden(float Wert, int Stellen, int Art) { return alsCurrency(rundenGleitkomma(Wert, 7, Stellen, Art)); }
Currency Runden(Currency Wert, int Stellen, int Art) { return alsCurrency(rundenCurrency(Wert, Stellen, Art)); }
Currency Runden(std::int64_t Wert, int Stellen, int Art) { return alsCurrency(rundenGanzzahl(Wert, Stellen, Art)); }

double RundenDouble(double Wert, int Stellen, int Art) { return alsDouble(rundenGleitkomma(Wert, 15, Stellen, Art)); }
double RundenDouble(Currency Wert, int Stellen, int Art) { return alsDouble(rundenCurrency(Wert, Stellen, Art)); }
float RundenSingle(double Wert, int Stellen, int Art) { return alsSingle(rundenGleitkomma(Wert, 15, Stellen, Art)); }
float RundenSingle(float Wert, int Stellen, int Art) { return alsSingle(rundenGleitkomma(Wert, 7, Stellen, Art)); }

QVariant Runden(const QVariant& Wert, int Stellen, int Art, int Typ)
{
    Dezimalform z; // Null or no number: 0
    switch (Wert.isNull() ? QMetaType::UnknownType : Wert.typeId()) {
    case QMetaType::Double:
        z = rundenGleitkomma(Wert.toDouble(), 15, Stellen, Art);
        break;
    case QMetaType::Float:
        z = rundenGleitkomma(Wert.toFloat(), 7, Stellen, Art);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        z = rundenGanzzahl(Wert.toLongLong(), Stellen, Art);
        break;
    default:
        break;
    }
    switch (Typ) {
    case AlsCurrency:
        return QVariant::fromValue(alsCurrency(z).alsDouble());
    case AlsDouble:
        return QVariant(alsDouble(z));
    case AlsSingle:
        return QVariant(alsSingle(z));
    default:
        return QVariant(0);
    }
}

Currency GanzRunden(double Wert, bool Ab)
{
    const double summe = Ab ? Wert - ganzSchiebung : Wert + ganzSchiebung;
    return alsCurrency(naechste(ausGleitkomma(summe, 15), 0));
}

Currency GanzRunden(Currency Wert, bool Ab)
{
    // The exact sum of the Currency and 0.4900000095367431640625 (22 decimals).
    static const i128 s = static_cast<i128>(4900000095367431640LL) * 1000 + 625;
    const i128 v = static_cast<i128>(Wert.roh()) * zehnHoch(18);
    const i128 summe = Ab ? v - s : v + s;
    Dezimalform z;
    z.negativ = summe < 0;
    z.ziffern = summe < 0 ? -summe : summe;
    z.exponent = -22;
    return alsCurrency(naechste(z, 0));
}

Currency GanzRunden(const QVariant& Wert, bool Ab)
{
    if (Wert.isNull())
        return Currency();
    switch (Wert.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return GanzRunden(Wert.toDouble(), Ab);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return GanzRunden(Currency::ausRoh(Wert.toLongLong() * Currency::Skala), Ab);
    default:
        return Currency();
    }
}

} // namespace lohnsteuer
