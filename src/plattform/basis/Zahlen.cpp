#include "plattform/basis/Zahlen.h"

#include <cmath>

namespace basis {

double ZahlAusText(const QString& text, bool* ok)
{
    QString s = text.trimmed();
    if (ok) *ok = false;
    if (s.isEmpty())
        return 0.0;
    const qsizetype punkt = s.lastIndexOf(QLatin1Char('.'));
    const qsizetype komma = s.lastIndexOf(QLatin1Char(','));
    if (punkt >= 0 && komma >= 0) {
        if (komma > punkt) { s.remove(QLatin1Char('.')); s.replace(QLatin1Char(','), QLatin1Char('.')); }
        else { s.remove(QLatin1Char(',')); }
    } else if (komma >= 0) {
        if (s.count(QLatin1Char(',')) > 1) return 0.0;
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (punkt >= 0 && s.count(QLatin1Char('.')) > 1) {
        s.remove(QLatin1Char('.')); // "1.234.567" is grouping only
    }
    bool gut = false;
    const double d = s.toDouble(&gut);
    // QString::toDouble also reads "inf" and "nan", which are no numbers for a user or a file.
    if (!std::isfinite(d)) gut = false;
    if (ok) *ok = gut;
    return gut ? d : 0.0;
}

} // namespace basis
