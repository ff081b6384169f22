/*
 * Converts in both directions between a denomination index and its code in a fixed table of twenty
 * codes. Index to code accepts only whole numbers 0 to 19, whether given as a plain number or as a
 * stored value. Code to index is an exact, linear lookup.
 */
#include "konstanten/Konfession.h"

#include "plattform/basis/Wert.h"

#include <array>
#include <cmath>

namespace konstanten {

namespace {
// The codes of the tax administration by denomination index 0 to 19.
const std::array<QString, 20> Kuerzel{
    QStringLiteral("--"), QStringLiteral("ev"), QStringLiteral("lt"), QStringLiteral("rf"), QStringLiteral("fr"),
    QStringLiteral("ak"), QStringLiteral("is"), QStringLiteral("fb"), QStringLiteral("ib"), QStringLiteral("iw"),
    QStringLiteral("fg"), QStringLiteral("fm"), QStringLiteral("fs"), QStringLiteral("fa"), QStringLiteral("il"),
    QStringLiteral("jd"), QStringLiteral("rk"), QStringLiteral("na"), QStringLiteral("jh"), QStringLiteral("ih"),
};
} // namespace

QString KonfessionKuerzel(double index)
{
    // The negated range test also rejects NaN, and trunc rejects fractions: 16.0 gives "rk", while
    // 1.5 or 20 give the empty text.
    if (!(index >= 0 && index < static_cast<double>(Kuerzel.size())) || std::trunc(index) != index)
        return {};
    return Kuerzel[static_cast<std::size_t>(index)];
}

QString KonfessionKuerzel(const QVariant& index)
{
    switch (basis::ArtVon(index)) {
    case basis::WertArt::Leer: return KonfessionKuerzel(0.0); // Empty compares as 0
    // -1 fails the range test, so true gives the empty text and false gives "--".
    case basis::WertArt::Boolean: return KonfessionKuerzel(index.toBool() ? -1.0 : 0.0); // True is -1
    case basis::WertArt::Ganzzahl:
    case basis::WertArt::Gleitkomma: return KonfessionKuerzel(index.toDouble());
    case basis::WertArt::Currency: return KonfessionKuerzel(qvariant_cast<basis::Currency>(index).alsDouble());
    default: return {}; // Null, and text never matches a number
    }
}

int KonfessionIndex(const QString& kuerzel)
{
    if (kuerzel.isEmpty())
        return -1;
    for (std::size_t i = 0; i < Kuerzel.size(); ++i) {
        if (kuerzel == Kuerzel[i])
            return static_cast<int>(i);
    }
    // An unknown nonempty code falls back to 0, indistinguishable from "--"; only the empty text
    // yields -1.
    return 0;
}

} // namespace konstanten
