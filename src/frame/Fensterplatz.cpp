/*
 * Converts a window's stored place between registry texts and rectangles, and computes the size
 * and corner of a window placed over the main window. PlatzLesen returns the raw texts, which the
 * callers parse with FensterZustandAusText and PositionAusText.
 */
#include "frame/Fensterplatz.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/basis/Zahlen.h"
#include "plattform/registry/Registry.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace frame {

int FensterZustandAusText(const QString& text) { return hilfen::Begrenzen(basis::Wert(text), 0, 2); }

QString PositionText(const QRectF& t)
{
    // std::lround rounds halves away from zero, so (100.4, 200.6, 300, 400) is written as
    // "100;201;300;400".
    const auto zahl = [](double d) { return QString::number(std::lround(d)); };
    return zahl(t.left()) + QLatin1Char(';') + zahl(t.top()) + QLatin1Char(';') + zahl(t.width()) + QLatin1Char(';') + zahl(t.height());
}

std::optional<QRectF> PositionAusText(const QString& text)
{
    QStringList teile;
    hilfen::Teilen(text, QStringLiteral(";"), teile);   // parts from 1 on
    // Index 0 holds no part, so four numbers need at least five entries; anything after the fourth
    // number is ignored.
    if (teile.size() < 5)
        return std::nullopt;
    double w[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        w[i] = basis::ZahlAusText(teile[i + 1], &ok);
        if (!ok)
            return std::nullopt;
    }
    return QRectF(w[0], w[1], w[2], w[3]);
}

// Main window 12000 x 9000 twips at 50 percent, schmal: the width is 12000*50/150 = 4000 and the
// height is 9000*50/100 = 4500.
QSizeF ProzentGroesse(const QSizeF& h, int prozent, bool schmal, bool flach)
{
    const double p = prozent;
    if (schmal)
        return QSizeF(h.width() * p / 150.0, h.height() * p / 100.0);
    if (flach)
        return QSizeF(h.width() * p / 100.0, h.height() * p / 150.0);
    return QSizeF(h.width() * p / 100.0, h.height() * p / 100.0);
}

QPointF ZentriertUeber(const QRectF& h, const QSizeF& g)
{
    // For a main window at (0,0) of 12000 x 9000 and a size of 4000 x 4500, the corner is (4000,
    // 2250).
    return QPointF((h.width() - g.width()) / 2 + h.left(), (h.height() - g.height()) / 2 + h.top());
}

GespeicherterPlatz PlatzLesen(const QString& abschnitt)
{
    return {registry::GetSetting(registry::App, abschnitt, QStringLiteral("State")),
            registry::GetSetting(registry::App, abschnitt, QStringLiteral("Position"))};
}

void PlatzSchreiben(const QString& abschnitt, int zustand, const QRectF& twips)
{
    switch (zustand) {
    case 0:
        registry::SaveSetting(registry::App, abschnitt, QStringLiteral("Position"), PositionText(twips));
        registry::SaveSetting(registry::App, abschnitt, QStringLiteral("State"), QStringLiteral("0"));
        break;
    case 2: registry::SaveSetting(registry::App, abschnitt, QStringLiteral("State"), QStringLiteral("2")); break;
    // Every state other than 0 and 2 (minimised, or an unknown value) clears both values, so the
    // next read finds nothing stored.
    default:
        registry::SaveSetting(registry::App, abschnitt, QStringLiteral("Position"), QString());
        registry::SaveSetting(registry::App, abschnitt, QStringLiteral("State"), QString());
        break;
    }
}

} // namespace frame
