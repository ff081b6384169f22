#include "plattform/basis/OleDatum.h"

#include <cmath>

namespace basis {

namespace {
const qint64 Tag0 = QDate(1899, 12, 30).toJulianDay();
constexpr qint64 MsProTag = 86400000;

bool imBereich(double ole) { return std::isfinite(ole) && ole >= OleDatumMin && ole <= OleDatumMax + 1e-9; }

// Splits an OLE value into the day number and the milliseconds after midnight, carrying a time
// that rounds up to 24:00 into the next day.
void zerlege(double ole, qint64* tag, qint64* ms)
{
    double ganz = std::trunc(ole);
    qint64 t = static_cast<qint64>(ganz);
    qint64 m = std::llround(std::fabs(ole - ganz) * MsProTag);
    if (m >= MsProTag) {
        // 24:00 is midnight of the next calendar day; day numbers run with the calendar on both
        // sides of day 0.
        m -= MsProTag;
        t += 1;
    }
    *tag = t;
    *ms = m;
}
} // namespace

double OleAusDatum(const QDate& d)
{
    if (!d.isValid())
        return 0.0;
    return static_cast<double>(d.toJulianDay() - Tag0);
}

double OleAusZeit(const QTime& t)
{
    if (!t.isValid())
        return 0.0;
    return static_cast<double>(t.msecsSinceStartOfDay()) / MsProTag;
}

double OleAusDatumZeit(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0.0;
    const double tag = OleAusDatum(dt.date());
    const double zeit = OleAusZeit(dt.time());
    return tag >= 0 ? tag + zeit : tag - zeit;
}

QDate DatumAusOle(double ole)
{
    if (!imBereich(ole))
        return {};
    qint64 tag = 0, ms = 0;
    zerlege(ole, &tag, &ms);
    return QDate::fromJulianDay(Tag0 + tag);
}

QTime ZeitAusOle(double ole)
{
    if (!imBereich(ole))
        return {};
    qint64 tag = 0, ms = 0;
    zerlege(ole, &tag, &ms);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime DatumZeitAusOle(double ole)
{
    if (!imBereich(ole))
        return {};
    qint64 tag = 0, ms = 0;
    zerlege(ole, &tag, &ms);
    return QDateTime(QDate::fromJulianDay(Tag0 + tag), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace basis
