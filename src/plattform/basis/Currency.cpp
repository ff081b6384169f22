/*
 * Implements a fixed-point money type held as a scaled int64 wert_, with Skala raw units per unit.
 * Integer operations widen to __int128 and go through pruefe, which throws a basis::Fehler with
 * Ueberlauf when the result leaves int64. Conversions from double go through ausDouble, and
 * integer divisions through teileGerade, both rounding half to even. Multiplying or dividing by a
 * double converts to double and back through ausDouble.
 */
#include "plattform/basis/Currency.h"
#include "plattform/basis/Zahlen.h"

#include <cmath>
#include <limits>

namespace basis {

namespace {
// [[noreturn]] lets callers such as pruefe go on without a return after the call.
[[noreturn]] void ueberlauf() { throw Fehler(fehlernr::Ueberlauf, QStringLiteral("Überlauf")); }

std::int64_t pruefe(__int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        ueberlauf();
    return static_cast<std::int64_t>(v);
}

// Integer division rounding half to even (b > 0 or b < 0).
std::int64_t teileGerade(__int128 a, __int128 b)
{
    if (b == 0)
        throw Fehler(fehlernr::DivisionDurchNull, QStringLiteral("Division durch Null"));
    // The signs are moved so that b is positive. C++ division truncates toward zero, and r takes
    // the sign of a.
    if (b < 0) { a = -a; b = -b; }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) { r = -r; }
    const __int128 doppelt = 2 * r;
    // Worked: a=350, b=100 gives q=3, r=50, a tie with odd q, so 4. a=250 stays 2. a=-350 gives
    // q=-3 and r=50 after taking the absolute value, so -4.
    if (doppelt > b || (doppelt == b && (q % 2) != 0)) {
        q += (a < 0) ? -1 : 1;
    }
    return pruefe(q);
}
} // namespace

Currency Currency::ausGanzzahl(std::int64_t einheiten) { return ausRoh(pruefe(static_cast<__int128>(einheiten) * Skala)); }

Currency Currency::ausCent(std::int64_t cent) { return ausRoh(pruefe(static_cast<__int128>(cent) * 100)); }

Currency Currency::ausDouble(double d)
{
    if (!std::isfinite(d))
        ueberlauf();
    const double skaliert = d * static_cast<double>(Skala);
    // ±9.2233720368547758e18 is ±2^63. A value at or above 2^63 would not fit int64, while -2^63
    // itself does, so the cast below stays in range.
    if (skaliert >= 9.2233720368547758e18 || skaliert < -9.2233720368547758e18)
        ueberlauf();
    // nearbyint rounds half to even in the default rounding mode, as CCur does. The product is
    // computed in double like the original's run time did, so 0.00005 rounds as it did there.
    return ausRoh(static_cast<std::int64_t>(std::nearbyint(skaliert)));
}

Currency Currency::ausText(const QString& text)
{
    bool ok = false;
    const double d = ZahlAusText(text, &ok);
    if (!ok)
        throw Fehler(fehlernr::Typenkonflikt, QStringLiteral("Typen unverträglich"));
    return ausDouble(d);
}

// Rounds half to even to whole cents: raw 150 gives 2, and raw 250 also gives 2.
std::int64_t Currency::alsCent() const { return teileGerade(wert_, 100); }

Currency Currency::operator+(Currency b) const { return ausRoh(pruefe(static_cast<__int128>(wert_) + b.wert_)); }
Currency Currency::operator-(Currency b) const { return ausRoh(pruefe(static_cast<__int128>(wert_) - b.wert_)); }
Currency Currency::operator-() const { return ausRoh(pruefe(-static_cast<__int128>(wert_))); }
Currency Currency::operator*(std::int64_t n) const { return ausRoh(pruefe(static_cast<__int128>(wert_) * n)); }

// Goes through double, so precision is that of the double product, which ausDouble then rounds.
Currency Currency::mal(double faktor) const { return ausDouble(alsDouble() * faktor); }

// n == 0 throws DivisionDurchNull from teileGerade.
Currency Currency::geteilt(std::int64_t n) const { return ausRoh(teileGerade(wert_, n)); }

Currency Currency::geteilt(double d) const
{
    // Checked here because x / 0.0 gives infinity, which ausDouble would report as Ueberlauf
    // instead.
    if (d == 0.0)
        throw Fehler(fehlernr::DivisionDurchNull, QStringLiteral("Division durch Null"));
    return ausDouble(alsDouble() / d);
}

double Currency::verhaeltnis(Currency b) const
{
    if (b.wert_ == 0)
        throw Fehler(fehlernr::DivisionDurchNull, QStringLiteral("Division durch Null"));
    // Both operands carry the same scale, so the ratio of raw values equals the ratio of amounts.
    return static_cast<double>(wert_) / static_cast<double>(b.wert_);
}

QString Currency::text() const
{
    const bool negativ = wert_ < 0;
    // Negating through unsigned arithmetic also covers the int64 minimum, whose negation does not
    // fit int64.
    const unsigned long long betrag = negativ ? 0ULL - static_cast<unsigned long long>(wert_) : static_cast<unsigned long long>(wert_);
    QString s = QString::number(betrag / Skala);
    unsigned long long rest = betrag % Skala;
    if (rest != 0) {
        // The fraction is padded to four digits with leading zeros and then loses its trailing
        // zeros; a whole amount gets no point at all.
        QString nachkomma = QStringLiteral("%1").arg(rest, 4, 10, QLatin1Char('0'));
        while (nachkomma.endsWith(QLatin1Char('0')))
            nachkomma.chop(1);
        s += QLatin1Char('.') + nachkomma;
    }
    return negativ ? QLatin1Char('-') + s : s;
}

} // namespace basis
