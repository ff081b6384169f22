// Caption, picture and the thirteen looks, drawn into the persistent image.

#include "zqxpbutton.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

// Draws one state of the button into m_bild. SchalterZeichnen decides whether a redraw is due,
// sizes and fills the image, and then calls koerperGesperrt, koerperOben or koerperGedrueckt.
// Those paint the body for m_buttonType and call BeschriftungZeichnen with a caption mode, after
// which BildZeichnen lays the picture on. LayoutBerechnen must have set TextRechteck,
// TextRechteckVersetzt, BildX and BildY, and FarbenSetzen the colour fields, before any of this
// runs. The caption mode is kept in m_z.TextModus so that BildZeichnen can repaint the caption
// above a background picture.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

QColor alsQColor(quint32 rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// Nearest whole number, halves to even (the rounding of the default floating-point mode).
int naechste(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

// --- caption and picture ---------------------------------------------------------------------------

void ZQXPButton::BildGroesseMessen()
{
    // Pictures come in pixels; the conversion from the container's units is the identity here.
    if (m_pictureNormal.isNull()) {
        // Only the normal picture is measured; the hover picture is later copied at this same
        // size.
        m_z.BildBreite = m_z.BildHoehe = 0;
        return;
    }
    m_z.BildBreite = m_pictureNormal.width();
    m_z.BildHoehe = m_pictureNormal.height();
}

void ZQXPButton::LayoutBerechnen()
{
    Zustand& z = m_z;
    const int W = z.Breite, H = z.Hoehe;
    // m refers to TextRechteckVersetzt and first holds the space left beside the picture, to be
    // overwritten at the end. For an unlisted picture position it keeps its previous value.
    Rechteck& m = z.TextRechteckVersetzt;
    switch (m_picturePosition) {
    case cbLeft: m = {z.BildBreite + 1, 1, W - 2, H - 2}; break;
    case cbRight: m = {1, 1, W - 2 - z.BildBreite, H - 2}; break;
    case cbTop: m = {1, z.BildHoehe + 1, W - 2, H - 2}; break;
    case cbBottom: m = {1, 1, W - 2, H - 2 - z.BildHoehe}; break;
    case cbBackground: m = {1, 1, W - 2, H - 2}; break;
    default: break;
    }

    // Measure with word break: right and bottom follow the caption's extent.
    const QFontMetrics fm(font(), this);
    // The measurement is left-aligned so that its extent starts at m.links. A negative width or
    // height of a too-small control is raised to 0 before measuring.
    const QRect gemessen = m_caption.isEmpty()
        ? QRect(m.links, m.oben, 0, 0)
        : fm.boundingRect(QRect(m.links, m.oben, std::max(m.breite(), 0), std::max(m.hoehe(), 0)),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, m_caption);
    Rechteck t{m.links, m.oben, m.links + gemessen.width(), m.oben + gemessen.height()};
    z.TextBreite = t.breite();
    z.TextHoehe = t.hoehe();

    // For cbLeft and cbTop the text already starts after the picture, so picture and text are
    // centred as a group. Example: width 100, cbLeft, picture 16, text 40: m.links = 17, t.rechts
    // = 57, dx = 21, giving text from 38 and picture from 18. For cbRight the picture and its
    // 4-pixel gap come out of the free space: dx = (100 - 41 - 20) / 2 = 19.
    if (m_picturePosition >= cbLeft && m_picturePosition <= cbBackground) {
        int dx = (W - t.rechts) / 2;
        int dy = (H - t.unten) / 2;
        if (m_picturePosition == cbRight)
            dx = (W - t.rechts - z.BildBreite - 4) / 2;
        if (m_picturePosition == cbBottom)
            dy = (H - t.unten - z.BildHoehe - 4) / 2;
        t = t.versetzt(dx, dy);
    }
    z.TextRechteck = t;
    z.TextRechteckVersetzt = t.versetzt(1, 1);
    BildPositionieren();
}

void ZQXPButton::BildPositionieren()
{
    Zustand& z = m_z;
    if (m_pictureNormal.isNull() && m_pictureOver.isNull())
        return;
    // A caption of only white space counts as none, which centres the picture. Otherwise the
    // picture goes 4 pixels beside the caption, or 2 pixels above or below it, and is centred
    // across the control on the other axis.
    if (!m_caption.trimmed().isEmpty() && m_picturePosition != cbBackground) {
        switch (m_picturePosition) {
        case cbLeft:
            z.BildX = z.TextRechteck.links - z.BildBreite - 4;
            z.BildY = (z.Hoehe - z.BildHoehe) / 2;
            break;
        case cbRight:
            z.BildX = z.TextRechteck.rechts + 4;
            z.BildY = (z.Hoehe - z.BildHoehe) / 2;
            break;
        case cbTop:
            z.BildX = (z.Breite - z.BildBreite) / 2;
            z.BildY = z.TextRechteck.oben - z.BildHoehe - 2;
            break;
        case cbBottom:
            z.BildX = (z.Breite - z.BildBreite) / 2;
            z.BildY = z.TextRechteck.unten + 2;
            break;
        default:
            break;
        }
    } else {
        z.BildX = (z.Breite - z.BildBreite) / 2;
        z.BildY = (z.Hoehe - z.BildHoehe) / 2;
    }
}

void ZQXPButton::TextAusgeben(const Rechteck& r, quint32 farbe)
{
    if (m_bild.isNull() || m_caption.isEmpty())
        return;
    QPainter p(&m_bild);
    p.setFont(font());
    p.setPen(alsQColor(farbe));
    // kTextFlags centres each wrapped line within r, unlike the left-aligned measurement, and
    // underlines the character after &.
    p.drawText(r.qrect(), kTextFlags, m_caption);
}

void ZQXPButton::BeschriftungEffektZeichnen(const Rechteck& r)
{
    // The relief is drawn as copies of the caption: one down-right and, for effect values below 3,
    // one up-left, each 40 lighter or darker than the base. cbEngraved makes the lower copy the
    // lighter one. The base follows the body's fill: Grundfarbe for XP, Mac and KDE, and the
    // selection fill for a hovered OfficeXP button in state 0 outside Custom.
    if (m_specialEffect <= 0)
        return;
    const Zustand& z = m_z;
    quint32 basis = z.Flaechenfarbe;
    if (m_buttonType == XP || m_buttonType == Mac || m_buttonType == KDE)
        basis = z.Grundfarbe;
    else if (m_buttonType == OfficeXP && z.LetzterZustand == 0 && z.MausDarueber && m_colorScheme != Custom)
        basis = z.Auswahlfuellfarbe;
    const bool graviert = m_specialEffect == cbEngraved;
    TextAusgeben(r.versetzt(1, 1), FarbeVerschieben(basis, graviert ? 40 : -40));
    if (m_specialEffect < 3)
        TextAusgeben(r.versetzt(-1, -1), FarbeVerschieben(basis, graviert ? -40 : 40));
}

void ZQXPButton::BeschriftungZeichnen(int modus)
{
    Zustand& z = m_z;
    // Modes 0 and 1 draw the relief and then the text in Textfarbe or TextfarbeUeber. Mode 2 draws
    // the relief from TextRechteckVersetzt and the text one step further down-right. Modes 3 to 7
    // are two-tone or single-tone looks without relief, and any other mode draws nothing.
    z.TextModus = modus;
    switch (modus) {
    case 0:
        BeschriftungEffektZeichnen(z.TextRechteck);
        TextAusgeben(z.TextRechteck, z.Textfarbe);
        break;
    case 1:
        BeschriftungEffektZeichnen(z.TextRechteck);
        TextAusgeben(z.TextRechteck, z.TextfarbeUeber);
        break;
    case 2:
        BeschriftungEffektZeichnen(z.TextRechteckVersetzt);
        TextAusgeben(z.TextRechteckVersetzt.versetzt(1, 1), m_buttonType == Mac ? z.Hellfarbe : z.TextfarbeUeber);
        break;
    case 3:
        TextAusgeben(z.TextRechteckVersetzt, z.Glanzfarbe);
        TextAusgeben(z.TextRechteck, z.Schattenfarbe);
        break;
    case 4:
        TextAusgeben(z.TextRechteck, z.Schattenfarbe);
        break;
    case 5:
        // The text tone follows Grundfarbe, darkened by 104 with proportional blue.
        TextAusgeben(z.TextRechteck, FarbeVerschieben(z.Grundfarbe, -104, true));
        break;
    case 6:
        TextAusgeben(z.TextRechteckVersetzt, z.Glanzfarbe);
        TextAusgeben(z.TextRechteck, z.Flaechenfarbe);
        break;
    case 7:
        TextAusgeben(z.TextRechteckVersetzt, FarbeVerschieben(z.Schattenfarbe, -50));
        TextAusgeben(z.TextRechteck, z.Glanzfarbe);
        break;
    default:
        break;
    }
}

void ZQXPButton::BildKopieren(QImage& ziel, int x, int y, int w, int h, const QPixmap& bild, quint32 maske,
                              qint64 farbe, bool gesperrt, bool grau, bool blass, bool maskeVerwenden)
{
    // A size of 0 copies nothing, and a negative size means the picture's own size. farbe is
    // signed 64-bit, so -1 can mean no colour while every packed colour stays positive.
    if (w == 0 || h == 0 || ziel.isNull())
        return;
    if (w < 0)
        w = bild.width();
    if (h < 0)
        h = bild.height();
    if (w <= 0 || h <= 0)
        return;

    // The source: a bitmap as it is; a picture with transparency is an icon, laid on the mask colour.
    QImage quelle(w, h, QImage::Format_RGB32);
    quelle.fill(Qt::black);
    {
        QPainter p(&quelle);
        if (bild.hasAlphaChannel()) {
            p.fillRect(quelle.rect(), alsQColor(maske));
            p.drawPixmap(0, 0, bild);
        } else {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawPixmap(0, 0, bild);
        }
    }

    for (int py = 0; py < h; ++py) {
        const int zy = y + py;
        if (zy < 0 || zy >= ziel.height())
            continue;
        const auto* qz = reinterpret_cast<const QRgb*>(quelle.constScanLine(py));
        auto* zz = reinterpret_cast<QRgb*>(ziel.scanLine(zy));
        for (int px = 0; px < w; ++px) {
            const int zx = x + px;
            if (zx < 0 || zx >= ziel.width())
                continue;
            const int R = qRed(qz[px]), G = qGreen(qz[px]), B = qBlue(qz[px]);
            // The packed value uses the same layout as maske.
            if (maskeVerwenden && quint32(R + 256 * G + 65536 * B) == maske)
                continue;
            QRgb& q = zz[zx];
            // Without a colour, the pixel is copied as grey, as a 2:1 blend of picture over
            // target, or unchanged. Grey weighs red 0.3 (rounded on its own), green 0.59 and blue
            // 0.11, so 100, 100, 100 stays 100. A black pixel blended over white gives 255 / 3 =
            // 85.
            if (farbe < 0) {
                if (grau) {
                    const int v = naechste(G * 0.59 + naechste(R * 0.3) + B * 0.11);
                    q = qRgb(v, v, v);
                } else if (blass) {
                    q = qRgb((2 * R + qRed(q)) / 3, (2 * G + qGreen(q)) / 3, (2 * B + qBlue(q)) / 3);
                } else {
                    q = qRgb(R, G, B);
                }
            } else {
                // With a colour, the picture becomes a silhouette. With gesperrt, only pixels
                // whose R + G + B is at most 384 are painted, so 128, 128, 128 is painted and
                // lighter pixels drop out.
                const quint32 f = quint32(farbe);
                const QRgb einfarbig = qRgb(int(f & 0xFF), int((f >> 8) & 0xFF), int((f >> 16) & 0xFF));
                if (!gesperrt || R + G + B <= 384)
                    q = einfarbig;
            }
        }
    }
}

void ZQXPButton::bildKopieren(int dx, int dy, const QPixmap& bild, qint64 farbe, bool gesperrt, bool grau,
                              bool blass)
{
    // Copies at BildX and BildY plus the offset, at the measured normal size. The mask colour from
    // FarbenSetzen and m_useMaskColor decide what is skipped.
    BildKopieren(m_bild, m_z.BildX + dx, m_z.BildY + dy, m_z.BildBreite, m_z.BildHoehe, bild, m_z.Maskenfarbe,
                 farbe, gesperrt, grau, blass, m_useMaskColor);
}

void ZQXPButton::BildEffektZeichnen(int s, const QPixmap& bild)
{
    // Builds the caption's relief from silhouettes placed one pixel on each side of offset s. s =
    // -1 is passed for the lifted OfficeXP hover picture, whose base outside Custom is the
    // selection fill; XP always uses Grundfarbe.
    if (m_specialEffect <= 0)
        return;
    const Zustand& z = m_z;
    quint32 basis = z.Flaechenfarbe;
    if (m_buttonType == XP)
        basis = z.Grundfarbe;
    else if (s == -1 && m_colorScheme != Custom)
        basis = z.Auswahlfuellfarbe;
    const bool graviert = m_specialEffect == cbEngraved;
    bildKopieren(s + 1, s + 1, bild, FarbeVerschieben(basis, graviert ? 40 : -40), false, false, false);
    if (m_specialEffect <= 2)
        bildKopieren(s - 1, s - 1, bild, FarbeVerschieben(basis, graviert ? -40 : 40), false, false, false);
}

void ZQXPButton::BildZeichnen(int zustand)
{
    // Without a normal picture nothing is drawn, even when a hover picture exists. zustand 0, 1
    // and 2 are up, pressed and disabled as SchalterZeichnen passes them, and any other value
    // returns without repainting the caption.
    if (m_pictureNormal.isNull())
        return;
    const QPixmap& N = m_pictureNormal;
    const QPixmap& O = m_pictureOver;
    const int t = m_buttonType;
    const Zustand& z = m_z;
    switch (zustand) {
    case 0:
        if (!z.MausDarueber) {
            BildEffektZeichnen(0, N);
            // The up picture may be greyscale, and OfficeXP draws it pale against the body.
            bildKopieren(0, 0, N, -1, false, m_useGreyscale, t == OfficeXP);
        } else if (t == OfficeXP) {
            BildEffektZeichnen(-1, N);
            bildKopieren(1, 1, N, z.Schattenfarbe, false, false, false);
            bildKopieren(-1, -1, N, -1, false, false, false);
        } else {
            const QPixmap& b = O.isNull() ? N : O;
            BildEffektZeichnen(0, b);
            bildKopieren(0, 0, b, -1, false, false, false);
        }
        break;
    case 1:
        // OfficeXP ignores the hover picture when pressed. Metal and OfficeXP keep the picture in
        // place; other types move it two pixels, with the relief one pixel. A hover picture moves
        // by k and has no relief.
        if (O.isNull() || t == OfficeXP) {
            if (t == Metal || t == OfficeXP) {
                BildEffektZeichnen(0, N);
                bildKopieren(0, 0, N, -1, false, false, false);
            } else {
                BildEffektZeichnen(1, N);
                bildKopieren(2, 2, N, -1, false, false, false);
            }
        } else {
            const int k = t == Metal ? 0 : 1;
            bildKopieren(k, k, O, -1, false, false, false);
        }
        break;
    case 2:
        // XP shows the disabled picture in grey; Metal, Netscape and OfficeXP show one dark
        // silhouette; other types show a light silhouette under a shadow one.
        if (t == XP) {
            bildKopieren(1, 1, N, -1, false, true, false);
        } else if (t == Metal || t == Netscape || t == OfficeXP) {
            const quint32 c = t == OfficeXP ? FarbeVerschieben(z.Schattenfarbe, 13) : z.Schattenfarbe;
            bildKopieren(0, 0, N, c, true, false, false);
        } else {
            bildKopieren(1, 1, N, z.Glanzfarbe, true, false, false);
            bildKopieren(0, 0, N, z.Schattenfarbe, true, false, false);
        }
        break;
    default:
        return;
    }
    // With the picture behind the caption, the caption is drawn again in its last mode so that it
    // stays on top.
    if (m_picturePosition == cbBackground)
        BeschriftungZeichnen(z.TextModus);
}

void ZQXPButton::HintergrundErfassen()
{
    // Take a copy of what the container shows behind the control: the control shrinks to height 0 for a
    // moment so that the container paints the area without it.
    m_z.GroesseSperre = true;
    QWidget* eltern = parentWidget();
    const QRect geo = geometry();
    if (eltern && !m_hintergrund.isNull()) {
        resize(geo.width(), 0);
        const QImage kopie = eltern->grab(QRect(geo.x(), geo.y(), m_z.Breite, m_z.Hoehe)).toImage();
        QPainter p(&m_hintergrund);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Source composition replaces the earlier capture instead of blending over it.
        p.drawImage(0, 0, kopie.convertToFormat(QImage::Format_RGB32));
        p.end();
        resize(geo.width(), m_z.Hoehe);
    }
    m_z.GroesseSperre = false;
}

// --- the button ------------------------------------------------------------------------------------

bool ZQXPButton::SchalterZeichnen(int zustand, bool erzwingen)
{
    Zustand& z = m_z;
    // A checkbox that is set always draws as pressed.
    if (m_checkBoxBehaviour && m_value)
        zustand = 2;
    // Returns false without drawing when nothing changed and erzwingen is false, when the height
    // is 0, or while Angezeigt is false. State and caption are recorded before drawing, so
    // BeschriftungEffektZeichnen already reads the new LetzterZustand.
    if ((!erzwingen && m_caption == z.LetzteBeschriftung && zustand == z.LetzterZustand) || z.Hoehe == 0
        || !z.Angezeigt)
        return false;
    z.LetzterZustand = zustand;
    z.LetzteBeschriftung = m_caption;

    // The image is rebuilt only when the size changes, at least 1 by 1, with the logical DPI as
    // dots per meter; 96 dpi gives qRound(3779.5) = 3780.
    if (m_bild.size() != QSize(z.Breite, z.Hoehe)) {
        m_bild = QImage(std::max(z.Breite, 1), std::max(z.Hoehe, 1), QImage::Format_RGB32);
        m_bild.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        m_bild.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    }
    m_bild.fill(Qt::white);

    // Hovering in the Custom scheme paints with m_backOver. The colours are rebuilt with it and
    // rebuilt again after drawing, so later calls see the normal colours.
    const bool hoverFarben = z.MausDarueber && m_colorScheme == Custom;
    const uint gemerkt = m_backColor;
    if (hoverFarben) {
        m_backColor = m_backOver;
        FarbenSetzen();
    }
    // Every look starts from a surface fill; an enabled state other than 0 or 2 gets only this
    // fill.
    RechteckZeichnen(0, 0, z.Breite, z.Hoehe, z.Flaechenfarbe, false);
    if (!m_enabled) {
        koerperGesperrt();
        BildZeichnen(2);
    } else if (zustand == 0) {
        koerperOben(z.MausDarueber ? 1 : 0);
        BildZeichnen(0);
    } else if (zustand == 2) {
        koerperGedrueckt();
        BildZeichnen(1);
    }
    if (hoverFarben) {
        m_backColor = gemerkt;
        FarbenSetzen();
    }
    update();
    return true;
}

// These are the pixels one step inside each corner, which RegionSetzen keeps for XP and Mac while
// cutting the three around them.
void ZQXPButton::xpEckpunkte(quint32 farbe)
{
    const int W = m_z.Breite, H = m_z.Hoehe;
    PunktSetzen(1, 1, farbe);
    PunktSetzen(1, H - 2, farbe);
    PunktSetzen(W - 2, 1, farbe);
    PunktSetzen(W - 2, H - 2, farbe);
}

void ZQXPButton::xpVerlaufOben()
{
    const int W = m_z.Breite, H = m_z.Hoehe;
    // Rows 1 to H darken from Grundfarbe by up to 25, with proportional blue. Row 0 keeps the
    // fill, and row H falls outside the image. With H = 20 the step is 1.25, so row 2 gets -2.5,
    // which rounds to -2.
    const float schritt = 25.0f / float(H);
    for (int i = 1; i <= H; ++i)
        LinieZeichnen(0, i, W, i, FarbeVerschieben(m_z.Grundfarbe, naechste(-schritt * float(i)), true));
}

void ZQXPButton::xpVerlaufUnten(quint32 p)
{
    const int W = m_z.Breite, H = m_z.Hoehe;
    const float schritt = 25.0f / float(H);
    // The same gradient runs from the bottom row upwards from p, so the darkest row is at the top.
    for (int i = 1; i <= H; ++i)
        LinieZeichnen(0, H - i, W, H - i, FarbeVerschieben(p, naechste(-schritt * float(i)), true));
}

void ZQXPButton::kdeVerlauf()
{
    const int W = m_z.Breite, H = m_z.Hoehe;
    // Darkens from Glanzfarbe by up to 58, with all channels shifted equally.
    const float schritt = 58.0f / float(H);
    for (int i = 1; i <= H; ++i)
        LinieZeichnen(0, i, W, i, FarbeVerschieben(m_z.Glanzfarbe, naechste(-schritt * float(i))));
}

void ZQXPButton::xpKanten()
{
    const int W = m_z.Breite, H = m_z.Hoehe;
    const quint32 B = m_z.Grundfarbe;
    auto VP = [this](quint32 c, int d) { return FarbeVerschieben(c, d, true); };
    const bool schwebend = m_z.MausDarueber;
    // Hover takes precedence over focus, and either draws fixed highlight colours and returns. The
    // plain state gets a bevel from Grundfarbe: lighter at the top, darker at the bottom and
    // right.
    const bool fokus = (m_z.HatFokus || m_displayAsDefault) && m_showFocusRect;
    if (schwebend || fokus) {
        RechteckZeichnen(1, 2, W - 2, H - 4, schwebend ? 0x31B2FF : 0xE7AE8C, true);
        LinieZeichnen(2, H - 2, W - 2, H - 2, schwebend ? 0x0096E7 : 0xEF826B);
        LinieZeichnen(2, 1, W - 2, 1, schwebend ? 0xCEF3FF : 0xFFE7CE);
        LinieZeichnen(1, 2, W - 1, 2, schwebend ? 0x8CDBFF : 0xF7D7BD);
        LinieZeichnen(2, 3, 2, H - 3, schwebend ? 0x6BCBFF : 0xF0D1B5);
        LinieZeichnen(W - 3, 3, W - 3, H - 3, schwebend ? 0x6BCBFF : 0xF0D1B5);
        return;
    }
    LinieZeichnen(2, H - 2, W - 2, H - 2, VP(B, -48));
    LinieZeichnen(1, H - 3, W - 2, H - 3, VP(B, -32));
    LinieZeichnen(W - 2, 2, W - 2, H - 2, VP(B, -36));
    LinieZeichnen(W - 3, 3, W - 3, H - 3, VP(B, -24));
    LinieZeichnen(2, 1, W - 2, 1, VP(B, 16));
    LinieZeichnen(1, 2, W - 2, 2, VP(B, 10));
    LinieZeichnen(1, 2, 1, H - 2, VP(B, -5));
    LinieZeichnen(2, 3, 2, H - 3, VP(B, -10));
}

void ZQXPButton::macRahmen()
{
    const int W = m_z.Breite, H = m_z.Hoehe;
    const Zustand& z = m_z;
    RechteckZeichnen(0, 0, W, H, z.Dunkelschattenfarbe, true);
    xpEckpunkte(z.Dunkelschattenfarbe);
    LinieZeichnen(1, 2, 2, 0, z.Flaechenfarbe);
    LinieZeichnen(3, 2, W - 3, 2, z.Glanzfarbe);
    LinieZeichnen(2, 2, 2, H - 3, z.Glanzfarbe);
    PunktSetzen(3, 3, z.Glanzfarbe);
    LinieZeichnen(W - 3, 1, W - 3, H - 3, z.Flaechenfarbe);
    LinieZeichnen(1, H - 3, W - 3, H - 3, z.Flaechenfarbe);
    PunktSetzen(W - 4, H - 4, z.Flaechenfarbe);
    LinieZeichnen(W - 2, 2, W - 2, H - 2, z.Schattenfarbe);
    LinieZeichnen(2, H - 2, W - 2, H - 2, z.Schattenfarbe);
    PunktSetzen(W - 3, H - 3, z.Schattenfarbe);
}

void ZQXPButton::metalFokus()
{
    if (!m_z.HatFokus || !m_showFocusRect)
        return;
    const Zustand& z = m_z;
    // The frame reaches two pixels beyond the measured text on each side and one pixel above and
    // below it.
    RechteckZeichnen(z.TextRechteck.links - 2, z.TextRechteck.oben - 1, z.TextBreite + 4, z.TextHoehe + 2, 0xCC9999,
                     true);
}

// h is caption mode 0 or 1, as SchalterZeichnen passes it for hover. Each look paints its fill
// first, then the caption, then frames and focus over them.
void ZQXPButton::koerperOben(int h)
{
    Zustand& z = m_z;
    const int W = z.Breite, H = z.Hoehe;
    const quint32 F = z.Flaechenfarbe, L = z.Hellfarbe, G = z.Glanzfarbe, S = z.Schattenfarbe,
                  D = z.Dunkelschattenfarbe;
    auto V = [this](quint32 c, int d) { return FarbeVerschieben(c, d, false); };
    const bool schwebend = z.MausDarueber;
    switch (m_buttonType) {
    case Win16:
        BeschriftungZeichnen(h);
        RahmenZeichnen(G, S, G, S, true, false);
        RechteckZeichnen(0, 0, W, H, D, true);
        FokusZeichnen();
        break;
    case Win32:
        BeschriftungZeichnen(h);
        // Only a default button showing a focus rectangle gets the inset frame, the focus
        // rectangle and a dark outer border.
        if (m_showFocusRect && m_displayAsDefault) {
            RahmenZeichnen(G, D, L, S, true, false);
            FokusZeichnen();
            RechteckZeichnen(0, 0, W, H, D, true);
        } else {
            RahmenZeichnen(G, D, L, S, false, false);
        }
        break;
    case XP:
        xpVerlaufOben();
        BeschriftungZeichnen(h);
        RechteckZeichnen(0, 0, W, H, 0x733C00, true);
        xpEckpunkte(0x7B4D10);
        xpKanten();
        break;
    case Mac:
        RechteckZeichnen(1, 1, W - 2, H - 2, L, false);
        BeschriftungZeichnen(h);
        macRahmen();
        break;
    case Metal:
        RechteckZeichnen(1, 1, W - 1, H - 1, V(F, 12), false);
        BeschriftungZeichnen(h);
        RechteckZeichnen(1, 1, W - 1, H - 1, G, true);
        RechteckZeichnen(0, 0, W - 1, H - 1, V(S, -26), true);
        PunktSetzen(1, H - 2, V(S, 26));
        PunktSetzen(W - 2, 1, V(S, 26));
        metalFokus();
        break;
    case Netscape:
        BeschriftungZeichnen(h);
        RahmenZeichnen(V(L, 8), S, V(L, 8), S, false, false);
        FokusZeichnen();
        break;
    case SimpleFlat:
        BeschriftungZeichnen(h);
        RahmenZeichnen(G, S, 0, 0, false, true);
        FokusZeichnen();
        break;
    case FlatHighlight:
        BeschriftungZeichnen(h);
        if (schwebend)
            RahmenZeichnen(G, S, 0, 0, false, true);
        FokusZeichnen();
        break;
    case OfficeXP:
        if (schwebend)
            RechteckZeichnen(1, 1, W, H, z.Auswahlfuellfarbe, false);
        BeschriftungZeichnen(h);
        if (schwebend)
            RechteckZeichnen(0, 0, W, H, z.Auswahlfarbe, true);
        FokusZeichnen();
        break;
    case Transparent: {
        // The background captured by HintergrundErfassen replaces the surface fill.
        QPainter p(&m_bild);
        p.drawImage(0, 0, m_hintergrund);
        p.end();
        BeschriftungZeichnen(h);
        FokusZeichnen();
        break;
    }
    case Hover3D:
        BeschriftungZeichnen(h);
        if (schwebend)
            RahmenZeichnen(G, D, L, S, false, false);
        FokusZeichnen();
        break;
    case Oval:
        // The border takes the shadow colour on hover and otherwise matches the fill.
        EllipseZeichnen(0, 0, W, H, schwebend ? S : F, F);
        BeschriftungZeichnen(h);
        break;
    case KDE:
        if (schwebend)
            RechteckZeichnen(0, 0, W, H, L, false);
        else
            kdeVerlauf();
        if (m_displayAsDefault) {
            // Measured and drawn in bold; the nested font assignments must not draw.
            z.Angezeigt = false;
            const bool fett = FontBold();
            setFontBold(true);
            BeschriftungZeichnen(h);
            setFontBold(fett);
            z.Angezeigt = true;
        } else {
            BeschriftungZeichnen(h);
        }
        RechteckZeichnen(0, 0, W, H, V(S, -50), true);
        RechteckZeichnen(1, 1, W - 2, H - 2, V(F, -9), true);
        RechteckZeichnen(2, 2, W - 4, 2, G, false);
        RechteckZeichnen(2, 4, 2, H - 6, G, false);
        FokusZeichnen();
        break;
    default:
        break;
    }
}

// The pressed body draws caption mode 2, except for Metal, which writes hover-coloured text
// without relief, and KDE, which uses mode 7.
void ZQXPButton::koerperGedrueckt()
{
    Zustand& z = m_z;
    const int W = z.Breite, H = z.Hoehe;
    const quint32 F = z.Flaechenfarbe, L = z.Hellfarbe, G = z.Glanzfarbe, S = z.Schattenfarbe,
                  D = z.Dunkelschattenfarbe, A = z.Auswahlfarbe;
    auto V = [this](quint32 c, int d) { return FarbeVerschieben(c, d, false); };
    auto VP = [this](quint32 c, int d) { return FarbeVerschieben(c, d, true); };
    switch (m_buttonType) {
    case Win16:
        BeschriftungZeichnen(2);
        RahmenZeichnen(S, G, S, G, true, false);
        RechteckZeichnen(0, 0, W, H, D, true);
        FokusZeichnen();
        break;
    case Win32:
        BeschriftungZeichnen(2);
        if (m_showFocusRect && m_displayAsDefault) {
            RechteckZeichnen(0, 0, W, H, D, true);
            RechteckZeichnen(1, 1, W - 2, H - 2, S, true);
            FokusZeichnen();
        } else {
            RahmenZeichnen(D, G, S, L, false, false);
        }
        break;
    case XP: {
        const quint32 B = z.Grundfarbe;
        const quint32 P = VP(B, -32);
        xpVerlaufUnten(P);
        BeschriftungZeichnen(2);
        RechteckZeichnen(0, 0, W, H, 0x733C00, true);
        xpEckpunkte(0x7B4D10);
        LinieZeichnen(2, H - 2, W - 2, H - 2, VP(P, 16));
        LinieZeichnen(1, H - 3, W - 2, H - 3, VP(P, 10));
        LinieZeichnen(W - 2, 2, W - 2, H - 2, VP(P, 5));
        LinieZeichnen(W - 3, 3, W - 3, H - 3, B);
        LinieZeichnen(2, 1, W - 2, 1, VP(P, -32));
        LinieZeichnen(1, 2, W - 2, 2, VP(P, -24));
        LinieZeichnen(1, 2, 1, H - 2, VP(P, -32));
        LinieZeichnen(2, 2, 2, H - 2, VP(P, -22));
        break;
    }
    case Mac:
        RechteckZeichnen(1, 1, W - 2, H - 2, V(S, -16), false);
        // Grundfarbe holds the pressed fill only while the caption draws, so the relief is based
        // on it. It is then restored to the surface plus 48, which is what FarbenSetzen gives a
        // Mac button with non-proportional blue.
        z.Grundfarbe = V(S, -16);
        BeschriftungZeichnen(2);
        z.Grundfarbe = V(F, 48);
        RechteckZeichnen(0, 0, W, H, D, true);
        RechteckZeichnen(1, 1, W - 2, H - 2, V(S, -64), true);
        RechteckZeichnen(2, 2, W - 4, H - 4, V(S, -32), true);
        PunktSetzen(2, 2, V(S, -64));
        PunktSetzen(3, 3, V(S, -32));
        xpEckpunkte(D);
        LinieZeichnen(W - 3, 1, W - 3, H - 3, S);
        LinieZeichnen(1, H - 3, W - 2, H - 3, S);
        PunktSetzen(W - 4, H - 4, S);
        LinieZeichnen(W - 2, 3, W - 2, H - 2, V(S, -16));
        LinieZeichnen(3, H - 2, W - 2, H - 2, V(S, -16));
        LinieZeichnen(W - 2, H - 3, W - 4, H - 1, V(S, -32));
        PunktSetzen(2, H - 2, V(S, -32));
        PunktSetzen(W - 2, 2, V(S, -32));
        break;
    case Metal:
        RechteckZeichnen(1, 1, W - 2, H - 2, V(S, 16), false);
        RechteckZeichnen(0, 0, W - 1, H - 1, V(S, -26), true);
        LinieZeichnen(W - 1, 1, W - 1, H, G);
        LinieZeichnen(1, H - 1, W - 1, H - 1, G);
        TextAusgeben(z.TextRechteck, z.TextfarbeUeber);
        metalFokus();
        break;
    case Netscape:
        BeschriftungZeichnen(2);
        RahmenZeichnen(S, V(L, 8), S, V(L, 8), false, false);
        FokusZeichnen();
        break;
    case SimpleFlat:
    case FlatHighlight:
        BeschriftungZeichnen(2);
        RahmenZeichnen(S, G, 0, 0, false, true);
        FokusZeichnen();
        break;
    case OfficeXP:
        // When hovered, Custom darkens its selection fill by 32, and other schemes lighten the
        // selection colour by 128.
        if (z.MausDarueber)
            RechteckZeichnen(0, 0, W, H, m_colorScheme == Custom ? V(z.Auswahlfuellfarbe, -32) : FarbeAufhellen(A, 128),
                             false);
        BeschriftungZeichnen(2);
        RechteckZeichnen(0, 0, W, H, A, true);
        FokusZeichnen();
        break;
    case Transparent: {
        QPainter p(&m_bild);
        p.drawImage(0, 0, m_hintergrund);
        p.end();
        BeschriftungZeichnen(2);
        FokusZeichnen();
        break;
    }
    case Hover3D:
        BeschriftungZeichnen(2);
        RahmenZeichnen(D, G, S, L, false, false);
        FokusZeichnen();
        break;
    case Oval:
        EllipseZeichnen(0, 0, W, H, D, V(F, -32));
        BeschriftungZeichnen(2);
        break;
    case KDE:
        RechteckZeichnen(1, 1, W, H, V(F, -9), false);
        RechteckZeichnen(0, 0, W, H, V(S, -48), true);
        LinieZeichnen(2, H - 2, W - 2, H - 2, G);
        LinieZeichnen(W - 2, 2, W - 2, H - 1, G);
        BeschriftungZeichnen(7);
        FokusZeichnen();
        break;
    default:
        break;
    }
}

// Disabled bodies use caption modes 3 to 6. OfficeXP draws only the caption, and of the four
// grouped types only SimpleFlat adds a frame.
void ZQXPButton::koerperGesperrt()
{
    Zustand& z = m_z;
    const int W = z.Breite, H = z.Hoehe;
    const quint32 F = z.Flaechenfarbe, L = z.Hellfarbe, G = z.Glanzfarbe, S = z.Schattenfarbe,
                  D = z.Dunkelschattenfarbe;
    auto V = [this](quint32 c, int d) { return FarbeVerschieben(c, d, false); };
    auto VP = [this](quint32 c, int d) { return FarbeVerschieben(c, d, true); };
    switch (m_buttonType) {
    case Win16:
        BeschriftungZeichnen(3);
        RahmenZeichnen(G, S, G, S, true, false);
        RechteckZeichnen(0, 0, W, H, D, true);
        break;
    case Win32:
        BeschriftungZeichnen(3);
        RahmenZeichnen(G, D, L, S, false, false);
        break;
    case XP:
        // Instead of the gradient, XP draws a flat fill 24 darker than Grundfarbe, with a darker
        // outline and corner points.
        RechteckZeichnen(0, 0, W, H, VP(z.Grundfarbe, -24), false);
        BeschriftungZeichnen(5);
        RechteckZeichnen(0, 0, W, H, VP(z.Grundfarbe, -84), true);
        xpEckpunkte(VP(z.Grundfarbe, -72));
        break;
    case Mac:
        RechteckZeichnen(1, 1, W - 2, H - 2, L, false);
        BeschriftungZeichnen(3);
        macRahmen();
        break;
    case Metal:
        BeschriftungZeichnen(4);
        RechteckZeichnen(0, 0, W, H, S, true);
        break;
    case Netscape:
        BeschriftungZeichnen(4);
        RahmenZeichnen(V(L, 8), S, V(L, 8), S, false, false);
        break;
    case OfficeXP:
        BeschriftungZeichnen(4);
        break;
    case Transparent: {
        QPainter p(&m_bild);
        p.drawImage(0, 0, m_hintergrund);
        p.end();
        BeschriftungZeichnen(3);
        break;
    }
    case KDE:
        kdeVerlauf();
        RechteckZeichnen(0, 0, W, H, V(S, -50), true);
        RechteckZeichnen(1, 1, W - 2, H - 2, V(F, -9), true);
        RechteckZeichnen(2, 2, W - 4, 2, G, false);
        RechteckZeichnen(2, 4, 2, H - 6, G, false);
        BeschriftungZeichnen(6);
        break;
    case SimpleFlat:
    case FlatHighlight:
    case Hover3D:
    case Oval:
        BeschriftungZeichnen(3);
        if (m_buttonType == SimpleFlat)
            RahmenZeichnen(G, S, 0, 0, false, true);
        break;
    default:
        break;
    }
}
