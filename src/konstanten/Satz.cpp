#include "konstanten/Satz.h"

#include "plattform/basis/Fehler.h"

#include <limits>

namespace konstanten {

using basis::Currency;

namespace {

using Zahl = Anteil::Zahl;

enum class Art { HalbGerade, HalbWeg, Abschneiden, Ab };

// z / n (n > 0) rounded to a whole number by art.
template <class T>
T gerundet(T z, T n, Art art)
{
    T q = z / n; // towards zero
    T r = z % n;
    if (r == 0)
        return q;
    const bool negativ = z < 0;
    if (r < 0)
        r = -r;
    switch (art) {
    case Art::HalbGerade:
        if (r * 2 > n || (r * 2 == n && q % 2 != 0))
            q += negativ ? -1 : 1;
        break;
    case Art::HalbWeg:
        if (r * 2 >= n)
            q += negativ ? -1 : 1;
        break;
    case Art::Abschneiden: break;
    case Art::Ab:
        if (negativ)
            q -= 1;
        break;
    }
    return q;
}

// x rounded to a whole multiple of `einheit` ten-thousandths.
Currency runden(Anteil x, std::int64_t einheit, Art art)
{
    if (x.nenner() == 0)
        throw basis::Fehler(basis::fehlernr::DivisionDurchNull, QStringLiteral("Division durch Null"));
    constexpr Zahl grenze = Zahl{1} << 62;
    const Zahl n = x.nenner() * einheit;
    const Zahl z = x.zaehler();
    // Pay amounts times rates stay far inside 64 bits; the wide division is only the fallback.
    const Zahl q = (z < grenze && z > -grenze && n < grenze)
        ? Zahl{gerundet<std::int64_t>(static_cast<std::int64_t>(z), static_cast<std::int64_t>(n), art)}
        : gerundet<Zahl>(z, n, art);
    const Zahl roh = q * einheit;
    if (roh > std::numeric_limits<std::int64_t>::max() || roh < std::numeric_limits<std::int64_t>::min())
        throw basis::Fehler(basis::fehlernr::Ueberlauf, QStringLiteral("Überlauf"));
    return Currency::ausRoh(static_cast<std::int64_t>(roh));
}

} // namespace

Currency M(Anteil x) { return runden(x, 1, Art::HalbGerade); }
Currency R2(Anteil x) { return runden(x, 100, Art::HalbWeg); }
Currency R3T(Anteil x) { return runden(x, 10, Art::Abschneiden); }
Currency R2Ab(Anteil x) { return runden(x, 100, Art::Ab); }

Currency alsFaktor(Satz satz) { return M(Currency::ausGanzzahl(1) * satz / 100); }

} // namespace konstanten
