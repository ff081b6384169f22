#include "data/KinderGeburtsdaten.h"

namespace data {

namespace {

// Exactly two digits, a dot, two digits, a dot, four digits.
QDate datumLesen(QStringView t)
{
    if (t.size() != 10 || t[2] != u'.' || t[5] != u'.')
        return {};
    int werte[3] = {0, 0, 0};
    const int anfang[3] = {0, 3, 6};
    const int laenge[3] = {2, 2, 4};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < laenge[i]; ++k) {
            const QChar c = t[anfang[i] + k];
            if (c < u'0' || c > u'9')
                return {};
            werte[i] = werte[i] * 10 + (c.unicode() - u'0');
        }
    }
    return QDate(werte[2], werte[1], werte[0]); // null when the date does not exist
}

} // namespace

QList<QDate> KinderGeburtsdatenLesen(const QString& text)
{
    QList<QDate> daten;
    for (const QStringView teil : QStringView(text).split(u';')) {
        const QDate d = datumLesen(teil.trimmed());
        if (d.isValid())
            daten.append(d);
    }
    return daten;
}

QString KinderGeburtsdatenText(const QList<QDate>& daten)
{
    QStringList teile;
    for (const QDate& d : daten) {
        if (d.isValid() && d.year() >= 1000 && d.year() <= 9999)
            teile.append(d.toString(QStringLiteral("dd.MM.yyyy")));
    }
    return teile.join(u';');
}

bool JahreVollendetBisMonatsende(const QDate& geburt, int jahre, int jahr, int monat)
{
    if (!geburt.isValid())
        return false;
    // The n-th year ends on the day before the n-th birthday; it is completed within the month
    // when that day is not after the month's last day.
    const QDate ende = geburt.addYears(jahre).addDays(-1);
    const QDate monatsende = QDate(jahr, 1, 1).addMonths(monat).addDays(-1);
    return ende <= monatsende;
}

} // namespace data
