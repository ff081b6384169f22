#pragma once
// The stored place of a window (section named by the window, values "State" and "Position") and the
// arithmetic of placing a window over the main window. Coordinates are twips, as stored.
#include <QRectF>
#include <QString>
#include <optional>

namespace frame {

inline constexpr double TwipsJeZoll = 1440.0;
inline double PixelAusTwips(double twips, double dpi) { return twips * dpi / TwipsJeZoll; }
inline double TwipsAusPixel(double pixel, double dpi) { return pixel * TwipsJeZoll / dpi; }

// "State" read as a whole number clamped into 0..2; a text that is no number gives 0.
int FensterZustandAusText(const QString& text);
// "left;top;width;height", whole values without decimals.
QString PositionText(const QRectF& twips);
// The first four numbers of a stored "Position"; nullopt when fewer than four or one is no number.
std::optional<QRectF> PositionAusText(const QString& text);

// The size of a window that asks for prozent of the main window (height first, as the original
// sets it): schmal takes P/100 of the height and P/150 of the width, flach P/150 of the height and
// P/100 of the width, else both P/100.
QSizeF ProzentGroesse(const QSizeF& hauptfenster, int prozent, bool schmal, bool flach);
// The top-left corner that centres a window of the size over the main window.
QPointF ZentriertUeber(const QRectF& hauptfenster, const QSizeF& groesse);

struct GespeicherterPlatz {
    QString zustand;   // "State" as stored (empty: nothing stored)
    QString position;  // "Position" as stored
};
GespeicherterPlatz PlatzLesen(const QString& abschnitt);
// Stores by the window state: normal the rectangle and "0", maximised only "2", minimised two
// empty texts.
void PlatzSchreiben(const QString& abschnitt, int zustand, const QRectF& twips);

} // namespace frame
