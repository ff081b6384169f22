// Working colours, the colour operations, the drawing primitives and the window shape.

#include "zqxpbutton.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// Converts colours packed with red in the low byte, green in the next and blue in the third into
// QColor and image pixels, derives the button's working colours from its scheme, and draws into
// the persistent image m_bild. FarbenSetzen fills the colour fields of m_z through
// FarbeUebersetzen, systemFarbe, FarbeVerschieben and FarbeAufhellen, so it must run before any
// drawing reads them. The primitives clip to m_bild, cover x to x + w - 1, and leave out a line's
// end point. RahmenZeichnen, FokusZeichnen and RegionSetzen build on m_z.Breite and m_z.Hoehe.
QColor alsQColor(quint32 rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

quint32 alsRgb(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QRgb alsPixel(quint32 rgb)
{
    return qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

} // namespace

// Red and green move by d, and blue by d or, when proportional, by b * d / 192. Each channel is
// clamped only in the direction of the shift, because a positive d cannot take a channel below 0.
// Example: 0xC0C0C0 with d = -64 gives 0x808080; with d = 48 and proportional, blue gains 192 * 48
// / 192 = 48, giving 0xF0F0F0.
quint32 ZQXPButton::FarbeVerschieben(quint32 farbe, int d, bool proportional, bool weich)
{
    if (weich)
        d /= 2; // truncates towards zero
    int r = int(farbe & 0xFF) + d;
    int g = int((farbe >> 8) & 0xFF) + d;
    int b = int((farbe >> 16) & 0xFF);
    b = proportional ? b + (b * d) / 192 : b + d;
    auto klemmen = [d](int c) {
        if (d > 0)
            return std::min(c, 255);
        if (d < 0)
            return std::max(c, 0);
        return c;
    };
    r = klemmen(r);
    g = klemmen(g);
    b = klemmen(b);
    return quint32(r) + 256u * quint32(g) + 65536u * quint32(b);
}

// Blends each channel towards 255 by a / 255 with integer division. Example: a = 176 turns 0 into
// 176 and 128 into 128 * 79 / 255 = 39 plus 176, which is 215; 255 stays 255.
quint32 ZQXPButton::FarbeAufhellen(quint32 farbe, int a)
{
    auto kanal = [a](int c) { return std::min((c * (255 - a)) / 255 + a, 255); };
    const int r = kanal(int(farbe & 0xFF));
    const int g = kanal(int((farbe >> 8) & 0xFF));
    const int b = kanal(int((farbe >> 16) & 0xFF));
    return quint32(r) + 256u * quint32(g) + 65536u * quint32(b);
}

// Indices 7, 9 and 19 share the window text colour, 17 takes the disabled text colour, and every
// unlisted index, including those up to 30 that FarbeUebersetzen lets through, falls back to the
// window colour.
quint32 ZQXPButton::systemFarbe(int index) const
{
    // The system colours of the platform are the roles of the widget's palette.
    const QPalette& p = palette();
    switch (index) {
    case 5: return alsRgb(p.color(QPalette::Active, QPalette::Base));
    case 8: return alsRgb(p.color(QPalette::Active, QPalette::Text));
    case 13: return alsRgb(p.color(QPalette::Active, QPalette::Highlight));
    case 14: return alsRgb(p.color(QPalette::Active, QPalette::HighlightedText));
    case 15: return alsRgb(p.color(QPalette::Active, QPalette::Button));
    case 16: return alsRgb(p.color(QPalette::Active, QPalette::Dark));
    case 17: return alsRgb(p.color(QPalette::Disabled, QPalette::Text));
    case 18: return alsRgb(p.color(QPalette::Active, QPalette::ButtonText));
    case 20: return alsRgb(p.color(QPalette::Active, QPalette::Light));
    case 21: return alsRgb(p.color(QPalette::Active, QPalette::Shadow));
    case 22: return alsRgb(p.color(QPalette::Active, QPalette::Midlight));
    case 23: return alsRgb(p.color(QPalette::Active, QPalette::ToolTipText));
    case 24: return alsRgb(p.color(QPalette::Active, QPalette::ToolTipBase));
    case 7: case 9: case 19: return alsRgb(p.color(QPalette::Active, QPalette::WindowText));
    default: return alsRgb(p.color(QPalette::Active, QPalette::Window));
    }
}

quint32 ZQXPButton::FarbeUebersetzen(quint32 oleFarbe) const
{
    // The high byte selects how the low 24 bits are read; any other kind, and any system index
    // above 30, yields 0.
    switch (oleFarbe >> 24) {
    case 0x00: // RGB value
    case 0x02: // palette-relative RGB: without a palette the RGB part
        return oleFarbe & 0xFFFFFF;
    case 0x80: { // system colour
        const quint32 index = oleFarbe & 0xFFFFFF;
        return index <= 30 ? systemFarbe(int(index)) : 0;
    }
    default:
        return 0; // not translatable
    }
}

// Every scheme sets the same nine fields, so none keeps a value from an earlier scheme. With a
// surface of 0xC0C0C0 the derived shifts give 0x808080 and 0xDFDFDF, matching ForceStandard's
// constants. SchalterZeichnen calls this again while m_backColor is swapped for hover.
void ZQXPButton::FarbenSetzen()
{
    auto V = [this](quint32 c, int d) { return FarbeVerschieben(c, d, false); };
    Zustand& z = m_z;
    switch (m_colorScheme) {
    case Custom:
        z.Flaechenfarbe = FarbeUebersetzen(m_backColor);
        z.Textfarbe = FarbeUebersetzen(m_foreColor);
        z.TextfarbeUeber = FarbeUebersetzen(m_foreOver);
        z.Schattenfarbe = V(z.Flaechenfarbe, -64);
        z.Hellfarbe = V(z.Flaechenfarbe, 31);
        z.Glanzfarbe = V(z.Flaechenfarbe, 47);
        z.Dunkelschattenfarbe = V(z.Flaechenfarbe, -192);
        z.Auswahlfarbe = V(z.Flaechenfarbe, -128);
        z.Auswahlfuellfarbe = z.Flaechenfarbe;
        break;
    case ForceStandard:
        z.Flaechenfarbe = 0xC0C0C0;
        z.Textfarbe = 0;
        z.TextfarbeUeber = 0;
        z.Schattenfarbe = 0x808080;
        z.Hellfarbe = 0xDFDFDF;
        z.Glanzfarbe = 0xFFFFFF;
        z.Dunkelschattenfarbe = 0;
        z.Auswahlfarbe = 0x800000;
        z.Auswahlfuellfarbe = 0xD1ADAD;
        break;
    case UseContainer: {
        // The container's colours are those its window paints with.
        const QWidget* eltern = parentWidget() ? parentWidget() : this;
        z.Flaechenfarbe = alsRgb(eltern->palette().color(eltern->backgroundRole()));
        z.Textfarbe = alsRgb(eltern->palette().color(eltern->foregroundRole()));
        z.TextfarbeUeber = z.Textfarbe;
        z.Schattenfarbe = V(z.Flaechenfarbe, -64);
        z.Hellfarbe = V(z.Flaechenfarbe, 31);
        z.Glanzfarbe = V(z.Flaechenfarbe, 47);
        z.Dunkelschattenfarbe = V(z.Flaechenfarbe, -192);
        z.Auswahlfarbe = systemFarbe(13);
        z.Auswahlfuellfarbe = FarbeAufhellen(z.Auswahlfarbe, 176);
        break;
    }
    default:
        z.Flaechenfarbe = systemFarbe(15);
        z.Textfarbe = systemFarbe(18);
        z.TextfarbeUeber = z.Textfarbe;
        z.Schattenfarbe = systemFarbe(16);
        z.Hellfarbe = systemFarbe(22);
        z.Glanzfarbe = systemFarbe(20);
        z.Dunkelschattenfarbe = systemFarbe(21);
        z.Auswahlfarbe = systemFarbe(13);
        z.Auswahlfuellfarbe = FarbeAufhellen(z.Auswahlfarbe, 176);
        break;
    }
    // For every scheme, Grundfarbe is the surface lightened by 48, with blue shifted
    // proportionally only for the XP type.
    z.Maskenfarbe = FarbeUebersetzen(m_maskColor);
    z.Grundfarbe = FarbeVerschieben(z.Flaechenfarbe, 48, m_buttonType == XP);
}

// --- primitives: GDI pixel conventions on the persistent image ---------------------------------------

void ZQXPButton::RechteckZeichnen(int x, int y, int w, int h, quint32 farbe, bool nurRahmen)
{
    // Border rows and columns are tested against the unclipped rectangle, so an edge that lies
    // outside the image is not drawn at the clipped boundary instead.
    if (m_bild.isNull() || w <= 0 || h <= 0)
        return;
    const QRect r = QRect(x, y, w, h) & m_bild.rect();
    if (r.isEmpty())
        return;
    const QRgb px = alsPixel(farbe);
    for (int yy = r.top(); yy <= r.bottom(); ++yy) {
        // Rows are written as 32-bit pixels, the format SchalterZeichnen creates m_bild in.
        auto* zeile = reinterpret_cast<QRgb*>(m_bild.scanLine(yy));
        const bool randzeile = yy == y || yy == y + h - 1;
        for (int xx = r.left(); xx <= r.right(); ++xx) {
            if (!nurRahmen || randzeile || xx == x || xx == x + w - 1)
                zeile[xx] = px;
        }
    }
}

void ZQXPButton::PunktSetzen(int x, int y, quint32 farbe)
{
    // Points outside the image are dropped, so callers may draw lines that run past the edges.
    if (m_bild.valid(x, y))
        m_bild.setPixel(x, y, alsPixel(farbe));
}

void ZQXPButton::LinieZeichnen(int x1, int y1, int x2, int y2, quint32 farbe)
{
    // A 1-pixel line without its end point.
    const int dx = x2 - x1, dy = y2 - y1;
    // A zero-length line draws nothing. When |dx| equals |dy|, x is the major axis and y still
    // moves exactly one pixel per step. Example: (0,0) to (4,1) takes 4 steps with y = lround(i /
    // 4), giving (0,0), (1,0), (2,1) and (3,1).
    const int schritte = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < schritte; ++i) {
        // Along the major axis one pixel per step; the minor axis rounds half away from the start.
        const int x = x1 + (std::abs(dx) >= std::abs(dy) ? (dx > 0 ? i : -i)
                                                          : int(std::lround(double(dx) * i / schritte)));
        const int y = y1 + (std::abs(dy) > std::abs(dx) ? (dy > 0 ? i : -i)
                                                         : int(std::lround(double(dy) * i / schritte)));
        PunktSetzen(x, y, farbe);
    }
}

void ZQXPButton::EllipseZeichnen(int x, int y, int w, int h, quint32 rand, quint32 fuellung)
{
    if (m_bild.isNull() || w <= 0 || h <= 0)
        return;
    QPainter p(&m_bild);
    // With antialiasing off, the edge pixels are not blended with what lies underneath.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The 2-pixel pen lies inside the bounding rectangle, as the platform's ellipse draws it.
    p.setPen(QPen(alsQColor(rand), 2));
    p.setBrush(alsQColor(fuellung));
    p.drawEllipse(QRectF(x + 1, y + 1, w - 2, h - 2));
}

void ZQXPButton::RahmenZeichnen(quint32 c1, quint32 c2, quint32 c3, quint32 c4, bool eingerueckt, bool nurAussen)
{
    // eingerueckt insets both frames by one pixel. Because end points are left out, each line
    // starts where the previous one stopped. The bottom line runs to k - 1 so that it still covers
    // column k, and the bottom-left corner ends up in c2. The inner frame repeats this one pixel
    // further in.
    const int k = eingerueckt ? 1 : 0;
    const int rechts = m_z.Breite - 1 - k;
    const int unten = m_z.Hoehe - 1 - k;
    LinieZeichnen(k, unten, k, k, c1);
    LinieZeichnen(k, k, rechts, k, c1);
    LinieZeichnen(rechts, k, rechts, unten, c2);
    LinieZeichnen(rechts, unten, k - 1, unten, c2);
    if (nurAussen)
        return;
    LinieZeichnen(k + 1, unten - 1, k + 1, k + 1, c3);
    LinieZeichnen(k + 1, k + 1, rechts - 1, k + 1, c3);
    LinieZeichnen(rechts - 1, k + 1, rechts - 1, unten - 1, c4);
    LinieZeichnen(rechts - 1, unten - 1, k, unten - 1, c4);
}

void ZQXPButton::FokusZeichnen()
{
    if (!m_showFocusRect || !m_z.HatFokus || m_bild.isNull())
        return;
    // The standard dotted focus rectangle: every other pixel of the frame inverted.
    const Rechteck& r = m_z.FokusRechteck;
    if (r.breite() <= 0 || r.hoehe() <= 0)
        return;
    auto invertieren = [this, &r](int x, int y) {
        // Parity is taken from the rectangle's top-left corner, so the pattern always starts on
        // that corner. XOR with 0x00FFFFFF inverts the colour channels and keeps the top byte.
        if (((x - r.links) + (y - r.oben)) % 2 == 0 && m_bild.valid(x, y))
            m_bild.setPixel(x, y, m_bild.pixel(x, y) ^ 0x00FFFFFF);
    };
    // rechts and unten are exclusive. The single-row and single-column checks keep a pixel from
    // being inverted twice, which would undo it, and the side loop skips the rows already done.
    for (int x = r.links; x < r.rechts; ++x) {
        invertieren(x, r.oben);
        if (r.unten - 1 != r.oben)
            invertieren(x, r.unten - 1);
    }
    for (int y = r.oben + 1; y < r.unten - 1; ++y) {
        invertieren(r.links, y);
        if (r.rechts - 1 != r.links)
            invertieren(r.rechts - 1, y);
    }
}

void ZQXPButton::FokusRechteckSetzen()
{
    // Starts from the whole control and insets by 3 pixels on each side for types 7 to 13, by 5
    // and then versetzt(1, 1) for KDE, and by 4 for every other type.
    Rechteck r{0, 0, m_z.Breite, m_z.Hoehe};
    const int t = m_buttonType;
    if (t >= 7 && t <= 13) {
        r = {r.links + 3, r.oben + 3, r.rechts - 3, r.unten - 3};
    } else if (t == KDE) {
        r = Rechteck{r.links + 5, r.oben + 5, r.rechts - 5, r.unten - 5}.versetzt(1, 1);
    } else {
        r = {r.links + 4, r.oben + 4, r.rechts - 4, r.unten - 4};
    }
    m_z.FokusRechteck = r;
}

void ZQXPButton::RegionSetzen()
{
    // Cuts single corner pixels from the full rectangle: all four for Win16 and KDE, top-right and
    // bottom-left for Metal, and three per corner for XP and Mac. Oval uses the inscribed ellipse,
    // and other types keep the rectangle whole.
    const int w = m_z.Breite, h = m_z.Hoehe;
    QRegion region(0, 0, w, h);
    auto ohne = [&region](int x, int y) { region -= QRegion(x, y, 1, 1); };
    switch (m_buttonType) {
    case Win16:
    case KDE:
        ohne(0, 0);
        ohne(w - 1, 0);
        ohne(0, h - 1);
        ohne(w - 1, h - 1);
        break;
    case Metal:
        ohne(w - 1, 0);
        ohne(0, h - 1);
        break;
    case XP:
    case Mac:
        ohne(0, 0), ohne(1, 0), ohne(0, 1);
        ohne(w - 2, 0), ohne(w - 1, 0), ohne(w - 1, 1);
        ohne(0, h - 1), ohne(1, h - 1), ohne(0, h - 2);
        ohne(w - 2, h - 1), ohne(w - 1, h - 1), ohne(w - 1, h - 2);
        break;
    case Oval:
        region = QRegion(0, 0, w, h, QRegion::Ellipse);
        break;
    default:
        break;
    }
    m_region = region;
}
