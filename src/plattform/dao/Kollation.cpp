#include "plattform/dao/Kollation.h"
#include "plattform/dao/JetSql.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace dao::detail {

namespace {
// Raise it whenever the order of JetVergleich changes.
constexpr int Revision = 1;
} // namespace

int jetKollation(void*, int na, const void* a, int nb, const void* b)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    bool ascii = true;
    for (int i = 0; i < na && ascii; ++i) ascii = pa[i] < 128;
    for (int i = 0; i < nb && ascii; ++i) ascii = pb[i] < 128;
    if (ascii) {
        const int n = std::min(na, nb);
        for (int i = 0; i < n; ++i) {
            int x = pa[i], y = pb[i];
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return x < y ? -1 : 1;
        }
        return na == nb ? 0 : (na < nb ? -1 : 1);
    }
    return JetVergleich(QString::fromUtf8(static_cast<const char*>(a), na), QString::fromUtf8(static_cast<const char*>(b), nb));
}

int kollationsVersion() { return Revision * 1000 + static_cast<int>(QChar::currentUnicodeVersion()); }

} // namespace dao::detail
