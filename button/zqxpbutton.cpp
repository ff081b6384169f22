// Properties, persistence and behaviour of the button.

#include "zqxpbutton.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

// Packs the held mouse buttons into the control's bit set: left 1, right 2, middle 4. Left with
// middle gives 5, and any other button adds nothing.
short mausTasten(Qt::MouseButtons b)
{
    short s = 0;
    if (b & Qt::LeftButton)
        s |= 1;
    if (b & Qt::RightButton)
        s |= 2;
    if (b & Qt::MiddleButton)
        s |= 4;
    return s;
}

// Packs the modifiers the same way: Shift 1, Control 2, Alt 4, so Shift with Alt gives 5. Meta and
// the keypad flag are dropped.
short umschaltTasten(Qt::KeyboardModifiers m)
{
    short s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

// The key codes the events report (the virtual key codes of the original platform).
short tastenCode(const QKeyEvent* e)
{
    const int k = e->key();
    // Letters keep their Qt code, which equals the code of the upper-case character.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return short(k);
    // Top-row digits keep their Qt code; keypad digits map to 96 plus the digit, so keypad 5 gives
    // 101.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return short(e->modifiers() & Qt::KeypadModifier ? 96 + (k - Qt::Key_0) : k);
    // Function keys count up from 112: F3 gives 112 + 2 = 114.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return short(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Any other key falls back to the low byte of the native virtual key.
    default: return short(e->nativeVirtualKey() & 0xFF);
    }
}

// Maps the control's pointer numbers to Qt shapes. zeigerAnwenden handles 0 and 99 before this is
// reached, and any number not listed gives the arrow.
Qt::CursorShape zeigerForm(short zeiger)
{
    switch (zeiger) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

// Accepts any variant that converts to a 64-bit integer except a string, so the text "12" is
// refused and the field keeps its value. An invalid variant is refused too.
bool alsGanzzahl(const QVariant& v, qint64& aus)
{
    if (!v.isValid() || v.typeId() == QMetaType::QString)
        return false;
    bool ok = false;
    aus = v.toLongLong(&ok);
    return ok;
}

// A Bool passes straight through; a number counts as true when it is non-zero, so 1 or -1 gives
// true and 0 gives false.
bool alsBoolean(const QVariant& v, bool& aus)
{
    if (v.typeId() == QMetaType::Bool) {
        aus = v.toBool();
        return true;
    }
    qint64 n = 0;
    if (!alsGanzzahl(v, n))
        return false;
    aus = n != 0;
    return true;
}

// Anything Qt can turn into a string is accepted, so a number stored under a text key still
// becomes text.
bool alsText(const QVariant& v, QString& aus)
{
    if (!v.isValid() || !v.canConvert<QString>())
        return false;
    aus = v.toString();
    return true;
}

// An invalid variant counts as a readable empty picture, so a missing picture key clears the
// picture. An image is converted to a pixmap, and every other type is refused.
bool alsBild(const QVariant& v, QPixmap& aus)
{
    if (!v.isValid()) {
        aus = QPixmap();
        return true;
    }
    if (v.typeId() == QMetaType::QPixmap) {
        aus = v.value<QPixmap>();
        return true;
    }
    if (v.typeId() == QMetaType::QImage) {
        aus = QPixmap::fromImage(v.value<QImage>());
        return true;
    }
    return false;
}

} // namespace

ZQXPButton::ZQXPButton(QWidget* parent) : QWidget(parent)
{
    // The opaque attribute holds because paintEvent always covers the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking lets mouseMoveEvent see hover while no button is held; the 3 ms timer then
    // polls for the pointer leaving.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_overTimer.setInterval(3);
    connect(&m_overTimer, &QTimer::timeout, this, &ZQXPButton::zeitgeberTick);
    // A control built in code or from a form file starts as a freshly placed one.
    neueInstanz();
    // sizeHint uses the logical DPI, so this gives the default size on the current screen.
    resize(sizeHint());
}

ZQXPButton::~ZQXPButton()
{
    m_z.Angezeigt = false;
    m_hintergrund = QImage();
}

// Twips are 1/1440 inch. At 96 dpi the width is 1908 × 96 / 1440 = 127.2, rounded to 127, and the
// height is 456 × 96 / 1440 = 30.4, rounded to 30.
QSize ZQXPButton::sizeHint() const
{
    // 1908 x 456 twips
    return QSize(qRound(1908.0 * logicalDpiX() / 1440.0), qRound(456.0 * logicalDpiY() / 1440.0));
}

// There is no member for 10, so 10 and any out-of-range number give an empty string.
QString ZQXPButton::ButtonTypeText(int typ)
{
    switch (typ) {
    case Win16: return QStringLiteral("Windows 16-bit");
    case Win32: return QStringLiteral("Windows 32-bit");
    case XP: return QStringLiteral("Windows XP");
    case Mac: return QStringLiteral("Mac");
    case Metal: return QStringLiteral("Java metal");
    case Netscape: return QStringLiteral("Netscape 6");
    case SimpleFlat: return QStringLiteral("Simple Flat");
    case FlatHighlight: return QStringLiteral("Flat Highlight");
    case OfficeXP: return QStringLiteral("Office XP");
    case Transparent: return QStringLiteral("Transparent");
    case Hover3D: return QStringLiteral("3D Hover");
    case Oval: return QStringLiteral("Oval Flat");
    case KDE: return QStringLiteral("KDE 2");
    default: return QString();
    }
}

// Numbers outside 1 to 4 give an empty string.
QString ZQXPButton::ColorTypeText(int schema)
{
    switch (schema) {
    case UseWindows: return QStringLiteral("Use Windows");
    case Custom: return QStringLiteral("Custom");
    case ForceStandard: return QStringLiteral("Force Standard");
    case UseContainer: return QStringLiteral("Use Container");
    default: return QString();
    }
}

// --- life cycle ------------------------------------------------------------------------------------

void ZQXPButton::neueInstanz()
{
    // Sets the defaults of a freshly placed control. The constructor calls this, so every instance
    // starts with these values before any call to laden.
    m_colorScheme = UseWindows;
    m_enabled = true;
    QWidget::setEnabled(true);
    m_showFocusRect = true;
    m_useMaskColor = true;
    // The caption starts as the name the host gave; that name is empty when this runs from the
    // constructor.
    m_caption = m_displayName;
    QFont f = font();
    f.setFamily(QStringLiteral("MS Sans Serif"));
    setFont(f);
    m_buttonType = XP;
    // FarbenSetzen must run before m_foreColor is set, because m_foreColor takes m_z.Textfarbe as
    // it stands after this call.
    FarbenSetzen();
    m_backColor = 0xFFFFFF;
    m_backOver = m_backColor;
    m_foreColor = m_z.Textfarbe;
    m_foreOver = 0xFF0000;
    m_maskColor = 0xFFFFFF;
    // Computes the layout from the caption and font just set.
    LayoutBerechnen();
    // Marks the control as newly placed; laden clears the flag again and speichern stores it under
    // HAND.
    m_z.HandWert = true;
    m_imageIndex = 0;
}

void ZQXPButton::laden(const ZQPropertyBag& beutel)
{
    // Each key goes straight into its field; a value that cannot be read leaves the field as it was.
    auto lies = [&beutel](const char* name, const QVariant& vorgabe) {
        // Each default stands for a control saved without that key.
        return beutel.ReadProperty(QString::fromLatin1(name), vorgabe);
    };
    qint64 n = 0;
    bool b = false;
    QString t;
    QPixmap bild;

    if (alsGanzzahl(lies("BTYPE", qint32(Win32)), n))
        m_buttonType = ButtonTypes(n);
    if (alsText(lies("TX", QString()), t))
        m_caption = t;
    if (alsBoolean(lies("ENAB", true), b))
        m_enabled = b;
    {
        // The font is taken only when the stored value really is a QFont; anything else keeps the
        // current font.
        const QVariant v = lies("FONT", font());
        if (v.typeId() == QMetaType::QFont)
            setFont(v.value<QFont>());
    }
    if (alsGanzzahl(lies("COLTYPE", qint32(1)), n))
        m_colorScheme = ColorTypes(n);
    if (alsBoolean(lies("FOCUSR", true), b))
        m_showFocusRect = b;
    // Colours travel as qint32: 0x8000000F is saved as -2147483633 and comes back through uint(n)
    // as 0x8000000F.
    if (alsGanzzahl(lies("BCOL", qint32(systemFarbe(15))), n))
        m_backColor = uint(n);
    // The default is the background just read, so a bag with BCOL 0x00FF00 and no BCOLO gives a
    // hover background of 0x00FF00. The order of these reads matters.
    if (alsGanzzahl(lies("BCOLO", qint32(m_backColor)), n))
        m_backOver = uint(n);
    if (alsGanzzahl(lies("FCOL", qint32(systemFarbe(18))), n))
        m_foreColor = uint(n);
    if (alsGanzzahl(lies("FCOLO", qint32(m_foreColor)), n))
        m_foreOver = uint(n);
    if (alsGanzzahl(lies("MCOL", qint32(0xC0C0C0)), n))
        m_maskColor = uint(n);
    if (alsGanzzahl(lies("MPTR", qint16(0)), n))
        m_mousePointer = short(n);
    if (alsBild(lies("MICON", QVariant()), bild))
        m_mouseIcon = bild;
    // The cursor is applied only once both MPTR and MICON are read, since the icon pointer needs
    // the picture.
    zeigerAnwenden();
    if (alsBild(lies("PICN", QVariant()), bild))
        m_pictureNormal = bild;
    if (alsBild(lies("PICH", QVariant()), bild))
        m_pictureOver = bild;
    if (alsBoolean(lies("UMCOL", true), b))
        m_useMaskColor = b;
    if (alsBoolean(lies("SOFT", false), b))
        m_softBevel = b;
    if (alsGanzzahl(lies("PICPOS", qint32(0)), n))
        m_picturePosition = PicPositions(n);
    if (alsBoolean(lies("NGREY", false), b))
        m_useGreyscale = b;
    if (alsGanzzahl(lies("FX", qint32(0)), n))
        m_specialEffect = fx(n);
    if (alsBoolean(lies("CHECK", false), b))
        m_checkBoxBehaviour = b;
    if (alsBoolean(lies("VALUE", false), b))
        m_value = b;
    if (alsText(lies("URL", QString()), t))
        m_url = t;

    // State that depends on several keys is rebuilt only after all of them are read: widget
    // enablement, picture size, then layout, then the access key from the caption.
    QWidget::setEnabled(m_enabled);
    BildGroesseMessen();
    LayoutBerechnen();
    ZugriffstasteSetzen();
    // speichern leaves ImageIndex out when it is 0, so the default 0 restores it.
    if (alsGanzzahl(lies("ImageIndex", qint16(0)), n))
        m_imageIndex = short(n);
    // "HAND" is written but never read: a loaded control is not a newly placed one.
    m_z.HandWert = false;
}

void ZQXPButton::speichern(ZQPropertyBag& beutel) const
{
    // This passes no default, so each of these keys is stored even when it holds its default
    // value, and in this order.
    auto schreibe = [&beutel](const char* name, const QVariant& wert) {
        beutel.WriteProperty(QString::fromLatin1(name), wert);
    };
    schreibe("BTYPE", qint32(m_buttonType));
    schreibe("TX", m_caption);
    schreibe("ENAB", m_enabled);
    schreibe("FONT", font());
    schreibe("COLTYPE", qint32(m_colorScheme));
    schreibe("FOCUSR", m_showFocusRect);
    schreibe("BCOL", qint32(m_backColor));
    schreibe("BCOLO", qint32(m_backOver));
    schreibe("FCOL", qint32(m_foreColor));
    schreibe("FCOLO", qint32(m_foreOver));
    schreibe("MCOL", qint32(m_maskColor));
    schreibe("MPTR", qint16(m_mousePointer));
    schreibe("MICON", m_mouseIcon);
    schreibe("PICN", m_pictureNormal);
    schreibe("PICH", m_pictureOver);
    schreibe("UMCOL", m_useMaskColor);
    schreibe("SOFT", m_softBevel);
    schreibe("PICPOS", qint32(m_picturePosition));
    schreibe("NGREY", m_useGreyscale);
    schreibe("FX", qint32(m_specialEffect));
    schreibe("HAND", m_z.HandWert);
    schreibe("CHECK", m_checkBoxBehaviour);
    schreibe("VALUE", m_value);
    schreibe("URL", m_url);
    // Only ImageIndex passes a default, so the value 0 leaves the key out of the bag and removes
    // an older entry.
    beutel.WriteProperty(QStringLiteral("ImageIndex"), qint16(m_imageIndex), qint16(0));
}

// --- properties ------------------------------------------------------------------------------------

void ZQXPButton::setBackColor(uint farbe)
{
    m_backColor = farbe;
    // In design mode the hover background follows the normal one, so a colour chosen in the
    // designer shows in both states. At run time only the normal colour changes.
    if (designModus())
        m_backOver = farbe;
    FarbenSetzen();
    neuZeichnen();
    melden("BCOL");
}

void ZQXPButton::setBackOver(uint farbe)
{
    m_backOver = farbe;
    FarbenSetzen();
    neuZeichnen();
    melden("BCOLO");
}

void ZQXPButton::setForeColor(uint farbe)
{
    m_foreColor = farbe;
    // The same rule as setBackColor applies to the text colour pair.
    if (designModus())
        m_foreOver = farbe;
    FarbenSetzen();
    neuZeichnen();
    melden("FCOL");
}

void ZQXPButton::setForeOver(uint farbe)
{
    m_foreOver = farbe;
    FarbenSetzen();
    neuZeichnen();
    melden("FCOLO");
}

void ZQXPButton::setMaskColor(uint farbe)
{
    m_maskColor = farbe;
    FarbenSetzen();
    neuZeichnen();
    melden("MCOL");
}

void ZQXPButton::setButtonType(ButtonTypes typ)
{
    m_buttonType = typ;
    // Metal makes the font bold only in design mode, so a font set at run time is left as it is.
    if (typ == Metal && designModus()) {
        QFont f = font();
        f.setBold(true);
        setFont(f);
    } else if (typ == Transparent && m_z.Angezeigt) {
        // A transparent look on a shown control needs a background image of the current size, at
        // least 1 × 1 and starting black, before HintergrundErfassen runs.
        if (m_hintergrund.isNull()) {
            m_hintergrund = QImage(std::max(m_z.Breite, 1), std::max(m_z.Hoehe, 1), QImage::Format_RGB32);
            m_hintergrund.fill(Qt::black);
        }
        HintergrundErfassen();
    }
    // Rebuilds the size-dependent state (focus rectangle, layout, region and mask) for the new
    // look.
    groesseGeaendert();
    melden("BTYPE");
}

void ZQXPButton::setCaption(const QString& text)
{
    m_caption = text;
    // The access key is derived again before the layout, and the redraw is forced in the up state.
    ZugriffstasteSetzen();
    LayoutBerechnen();
    SchalterZeichnen(0, true);
    melden("TX");
}

void ZQXPButton::setEnabledEigenschaft(bool an)
{
    // m_enabled is the flag that klick checks. The QWidget flag is set too, so Qt stops delivering
    // input while the control is disabled.
    m_enabled = an;
    SchalterZeichnen(0, true);
    QWidget::setEnabled(an);
    melden("ENAB");
}

void ZQXPButton::setFontEigenschaft(const QFont& f)
{
    setFont(f);
    LayoutBerechnen();
    SchalterZeichnen(0, true);
    melden("FONT");
}

// The font part setters emit no PropertyChanged notice, unlike setFontEigenschaft.
void ZQXPButton::setFontBold(bool an)
{
    QFont f = font();
    f.setBold(an);
    setFont(f);
    LayoutBerechnen();
    SchalterZeichnen(0, true);
}

void ZQXPButton::setFontItalic(bool an)
{
    QFont f = font();
    f.setItalic(an);
    setFont(f);
    LayoutBerechnen();
    SchalterZeichnen(0, true);
}

void ZQXPButton::setFontUnderline(bool an)
{
    QFont f = font();
    f.setUnderline(an);
    setFont(f);
    LayoutBerechnen();
    SchalterZeichnen(0, true);
}

short ZQXPButton::FontSize() const
{
    // Rounds to the nearest point: 8.25 points give 8 and 9.75 give 10.
    return short(std::nearbyint(font().pointSizeF()));
}

void ZQXPButton::setFontSize(float punkte)
{
    // A size of zero or less is ignored, but the layout and redraw still run.
    if (punkte > 0) {
        QFont f = font();
        f.setPointSizeF(punkte);
        setFont(f);
    }
    LayoutBerechnen();
    SchalterZeichnen(0, true);
}

void ZQXPButton::setFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
    LayoutBerechnen();
    SchalterZeichnen(0, true);
}

void ZQXPButton::setColorScheme(ColorTypes schema)
{
    m_colorScheme = schema;
    FarbenSetzen();
    SchalterZeichnen(0, true);
    melden("COLTYPE");
}

void ZQXPButton::setShowFocusRect(bool an)
{
    m_showFocusRect = an;
    neuZeichnen();
    melden("FOCUSR");
}

void ZQXPButton::setMousePointer(short zeiger)
{
    m_mousePointer = zeiger;
    zeigerAnwenden();
    melden("MPTR");
}

void ZQXPButton::setMouseIcon(const QPixmap& bild)
{
    m_mouseIcon = bild;
    zeigerAnwenden();
    melden("MICON");
}

void ZQXPButton::zeigerAnwenden()
{
    // 0 restores the default cursor; 99 uses the icon and falls back to the default when there is
    // none; every other number goes through zeigerForm.
    if (m_mousePointer == 0 || (m_mousePointer == 99 && m_mouseIcon.isNull()))
        unsetCursor();
    else if (m_mousePointer == 99)
        setCursor(QCursor(m_mouseIcon));
    else
        setCursor(zeigerForm(m_mousePointer));
}

int ZQXPButton::hWnd() const
{
    // The handle of the native window the control lives in; asking does not create one.
    const WId id = internalWinId() ? internalWinId() : window()->internalWinId();
    // The handle is narrowed to int, keeping its low 32 bits where WId is wider.
    return int(quintptr(id));
}

void ZQXPButton::setSoftBevel(bool an)
{
    m_softBevel = an;
    FarbenSetzen();
    neuZeichnen();
    melden("SOFT");
}

void ZQXPButton::setPictureNormal(const QPixmap& bild)
{
    m_pictureNormal = bild;
    BildGroesseMessen();
    LayoutBerechnen();
    neuZeichnen();
    melden("PICN");
}

void ZQXPButton::setPictureOver(const QPixmap& bild)
{
    m_pictureOver = bild;
    // Redraws only while the hover flag is set.
    if (m_z.MausDarueber)
        neuZeichnen();
    melden("PICO");
}

void ZQXPButton::setPicturePosition(PicPositions lage)
{
    m_picturePosition = lage;
    melden("PICPOS");
    LayoutBerechnen();
    neuZeichnen();
}

void ZQXPButton::setUseMaskColor(bool an)
{
    m_useMaskColor = an;
    // Redraws only when a normal picture is set.
    if (!m_pictureNormal.isNull())
        neuZeichnen();
    melden("UMCOL");
}

void ZQXPButton::setUseGreyscale(bool an)
{
    m_useGreyscale = an;
    // Redraws only when a normal picture is set.
    if (!m_pictureNormal.isNull())
        neuZeichnen();
    melden("NGREY");
}

void ZQXPButton::setSpecialEffect(fx effekt)
{
    m_specialEffect = effekt;
    neuZeichnen();
    melden("FX");
}

void ZQXPButton::setCheckBoxBehaviour(bool an)
{
    m_checkBoxBehaviour = an;
    neuZeichnen();
    melden("CHECK");
}

void ZQXPButton::setValue(bool an)
{
    // Setting the value does not toggle it. In user mode this still emits Click, so Click handlers
    // also run when code sets Value; the redraw happens only in check-box mode.
    m_value = an;
    if (m_checkBoxBehaviour)
        SchalterZeichnen(0, true);
    melden("VALUE");
    if (!designModus())
        Q_EMIT Click();
}

void ZQXPButton::setImageIndex(short index)
{
    m_imageIndex = index;
    melden("ImageIndex");
}

void ZQXPButton::setUrl(const QString& url)
{
    m_url = url;
    melden("URL");
}

void ZQXPButton::setUserMode(bool an)
{
    // Host properties go through umgebungGeaendert, which does nothing under the Custom scheme.
    m_userMode = an;
    umgebungGeaendert();
}

void ZQXPButton::setDisplayName(const QString& name)
{
    m_displayName = name;
    umgebungGeaendert();
}

void ZQXPButton::setDisplayAsDefault(bool an)
{
    m_displayAsDefault = an;
    umgebungGeaendert();
}

// --- behaviour -------------------------------------------------------------------------------------

QString ZQXPButton::ZugriffstasteAus(const QString& b)
{
    // "&Save" gives "s". "Fish && Chips" gives nothing, because the doubled ampersand is escaped
    // and no other one follows. "A && &B" skips the pair at index 2 and takes the B after the
    // ampersand at 5, giving "b". A caption that ends in an ampersand, or is shorter than two
    // characters, gives nothing.
    if (b.size() < 2)
        return QString();
    const qsizetype p = b.indexOf(QLatin1Char('&'));
    if (p < 0 || p == b.size() - 1)
        return QString();
    if (b.at(p + 1) != QLatin1Char('&'))
        return b.at(p + 1).toLower();
    // Only the ampersand after the first escaped pair is examined, so a second escaped pair gives
    // no key.
    const qsizetype q = b.indexOf(QLatin1Char('&'), p + 2);
    if (q < 0 || q == b.size() - 1 || b.at(q + 1) == QLatin1Char('&'))
        return QString();
    return b.at(q + 1).toLower();
}

void ZQXPButton::ZugriffstasteSetzen()
{
    // The previous shortcut is released first, so at most one access-key shortcut is grabbed at a
    // time.
    if (m_zugriffsId != 0) {
        releaseShortcut(m_zugriffsId);
        m_zugriffsId = 0;
    }
    m_z.Zugriffstaste = ZugriffstasteAus(m_caption);
    if (!m_z.Zugriffstaste.isEmpty())
        m_zugriffsId = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + m_z.Zugriffstaste));
}

bool ZQXPButton::MausUeberSchalter() const
{
    // True only when the topmost widget under the pointer is this one; a child widget or another
    // window over the control counts as outside.
    return QApplication::widgetAt(QCursor::pos()) == this;
}

void ZQXPButton::mausRunter(short button, short shift, float x, float y)
{
    Q_EMIT MouseDown(button, shift, x, y);
    // Keeps the low byte of the button as the handlers left it. A right-only press (2) is recorded
    // but draws no pressed look.
    m_z.LetzteMaustaste = button & 0xFF;
    if (button != 2)
        SchalterZeichnen(2, false);
}

void ZQXPButton::mousePressEvent(QMouseEvent* e)
{
    // A fresh press ends any double-click sequence.
    m_nachDoppelklick = false;
    // buttons() holds every button down at the time, and adding button() makes sure the one that
    // caused the event is included. Left and right together give 3, which still draws pressed but
    // never clicks.
    mausRunter(mausTasten(e->buttons() | e->button()), umschaltTasten(e->modifiers()), float(e->position().x()),
               float(e->position().y()));
}

void ZQXPButton::mouseMoveEvent(QMouseEvent* e)
{
    short button = mausTasten(e->buttons());
    short shift = umschaltTasten(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    Q_EMIT MouseMove(button, shift, x, y);
    // A held value of 2 or more (right or middle involved) still emits MouseMove but changes no
    // look.
    if (button >= 2)
        return;
    // When the pointer is off the control, the up look is drawn without forcing.
    if (!MausUeberSchalter()) {
        SchalterZeichnen(0, false);
        return;
    }
    // Hover starts only once per entry: the flag keeps MouseOver from repeating, and the timer
    // then watches for the exit.
    if (button == 0 && !m_z.MausDarueber) {
        m_overTimer.start();
        m_z.MausDarueber = true;
        SchalterZeichnen(0, true);
        Q_EMIT MouseOver();
    } else if (button == 1) {
        // The pressed look with the hover colours; the hover flag is cleared again.
        m_z.MausDarueber = true;
        SchalterZeichnen(2, false);
        m_z.MausDarueber = false;
    }
}

void ZQXPButton::zeitgeberTick()
{
    // Runs every 3 ms while hovering. On the first tick with the pointer elsewhere it stops
    // itself, clears hover, redraws the up look and emits MOUSEOUT.
    if (MausUeberSchalter())
        return;
    m_overTimer.stop();
    m_z.MausDarueber = false;
    SchalterZeichnen(0, true);
    Q_EMIT MOUSEOUT();
}

void ZQXPButton::mouseReleaseEvent(QMouseEvent* e)
{
    // button() is the released button alone, unlike the press, where every held button counts.
    short button = mausTasten(e->button());
    short shift = umschaltTasten(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    Q_EMIT MouseUp(button, shift, x, y);
    if (button != 2)
        SchalterZeichnen(0, false);
    // The platform's click: a press on the control released over it. The release that ends a
    // double click is not another click.
    const bool nachDoppelklick = m_nachDoppelklick;
    m_nachDoppelklick = false;
    if (!nachDoppelklick && rect().contains(e->position().toPoint()))
        klick();
}

void ZQXPButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends a double-click event in place of the second press; the flag makes the following
    // release skip klick.
    m_nachDoppelklick = true;
    // The release of the second press comes to the control wherever the pointer is (implicit grab).
    if (m_z.LetzteMaustaste == 1 && e->button() == Qt::LeftButton)
        mausRunter(1, 0, 0.0f, 0.0f);
}

void ZQXPButton::klick()
{
    // A click needs the last recorded button to be the left one alone (1) and the control to be
    // enabled, so a right press or left with right (3) gives no click. The access-key path sets 1
    // first.
    if (m_z.LetzteMaustaste != 1 || !m_enabled)
        return;
    // In check-box mode the value flips before the drawing and before Click, so handlers see the
    // new value.
    if (m_checkBoxBehaviour)
        m_value = !m_value;
    SchalterZeichnen(0, true);
    // repaint paints at once, so the up look is on screen before the Click handlers run.
    repaint();
    Q_EMIT Click();
    if (m_url.isEmpty())
        return;
    // Only web and mail addresses are opened: never a local program or file.
    const QUrl url(m_url.trimmed(), QUrl::StrictMode);
    // An http or https address needs a host and a mailto address needs a path; any other scheme,
    // such as file, is refused. In StrictMode a malformed string makes the URL invalid.
    const QString schema = url.scheme().toLower();
    const bool web = (schema == QLatin1String("http") || schema == QLatin1String("https")) && !url.host().isEmpty();
    const bool mail = schema == QLatin1String("mailto") && !url.path().isEmpty();
    if (url.isValid() && (web || mail))
        QDesktopServices::openUrl(url);
}

void ZQXPButton::keyPressEvent(QKeyEvent* e)
{
    // KeyDown goes out first, so LetzteTaste and the switch use the code as the handlers left it.
    short code = tastenCode(e);
    short shift = umschaltTasten(e->modifiers());
    Q_EMIT KeyDown(code, shift);
    m_z.LetzteTaste = code & 0xFF;
    switch (code) {
    // Space shows the pressed look, and the click comes on release. Left and up move focus to the
    // previous control; right and down move it to the next.
    case 32:
        SchalterZeichnen(2, false);
        break;
    case 37:
    case 38:
        focusNextPrevChild(false);
        break;
    case 39:
    case 40:
        focusNextPrevChild(true);
        break;
    default:
        break;
    }
    const QString text = e->text();
    // KeyPress is emitted only for characters below 256; other characters, and keys with no text,
    // emit none.
    if (!text.isEmpty() && text.at(0).unicode() < 256) {
        short ascii = short(text.at(0).unicode());
        Q_EMIT KeyPress(ascii);
    }
    // Space and the arrows are consumed, and every other key goes on to the parent.
    if (code == 32 || (code >= 37 && code <= 40))
        e->accept();
    else
        e->ignore(); // Enter and Escape still reach the dialog around the control
}

void ZQXPButton::keyReleaseEvent(QKeyEvent* e)
{
    // Auto-repeat releases are skipped, so holding Space gives one Click, on the real release.
    if (e->isAutoRepeat())
        return;
    short code = tastenCode(e);
    short shift = umschaltTasten(e->modifiers());
    Q_EMIT KeyUp(code, shift);
    // A click needs the last pressed key to be Space, so pressing another key while Space is down
    // cancels the click.
    if (code == 32 && m_z.LetzteTaste == 32) {
        if (m_checkBoxBehaviour)
            m_value = !m_value;
        SchalterZeichnen(0, false);
        repaint();
        Q_EMIT Click();
    }
}

void ZQXPButton::focusInEvent(QFocusEvent*)
{
    // Focus changes redraw the last state rather than the up state, so a press that is still held
    // keeps its look.
    m_z.HatFokus = true;
    SchalterZeichnen(m_z.LetzterZustand, true);
}

void ZQXPButton::focusOutEvent(QFocusEvent*)
{
    m_z.HatFokus = false;
    SchalterZeichnen(m_z.LetzterZustand, true);
}

void ZQXPButton::showEvent(QShowEvent* e)
{
    // Spontaneous show and hide events come from the window system and are skipped, so the shown
    // flag follows only the application's own show and hide.
    if (e->spontaneous())
        return;
    if (m_buttonType == Transparent) {
        if (m_hintergrund.isNull()) {
            m_hintergrund = QImage(std::max(m_z.Breite, 1), std::max(m_z.Hoehe, 1), QImage::Format_RGB32);
            m_hintergrund.fill(Qt::black);
        }
        HintergrundErfassen();
    }
    // The shown flag is set before the colours and the drawing.
    m_z.Angezeigt = true;
    FarbenSetzen();
    SchalterZeichnen(0, true);
}

void ZQXPButton::hideEvent(QHideEvent* e)
{
    if (!e->spontaneous())
        m_z.Angezeigt = false;
}

void ZQXPButton::resizeEvent(QResizeEvent*)
{
    groesseGeaendert();
}

void ZQXPButton::groesseGeaendert()
{
    // While GroesseSperre is set, size changes are ignored and Breite and Hoehe keep their old
    // values.
    if (m_z.GroesseSperre)
        return;
    m_z.Breite = width();
    m_z.Hoehe = height();
    // The order matters: the focus rectangle and layout use the new size, then the region is built
    // and set as the widget mask, so the control paints and takes mouse input only inside it.
    FokusRechteckSetzen();
    LayoutBerechnen();
    RegionSetzen();
    setMask(m_region);
    // A height of zero skips the drawing.
    if (m_z.Hoehe != 0)
        SchalterZeichnen(0, true);
}

void ZQXPButton::umgebungGeaendert()
{
    // Under the Custom scheme, system and host changes leave the colours alone.
    if (m_colorScheme == Custom)
        return;
    FarbenSetzen();
    neuZeichnen();
}

void ZQXPButton::changeEvent(QEvent* e)
{
    // A change of the system or the container's colours reaches the control as a palette change.
    if (e->type() == QEvent::PaletteChange)
        umgebungGeaendert();
    // The base class still handles every change, including palette changes.
    QWidget::changeEvent(e);
}

void ZQXPButton::DisableRefresh()
{
    // Only clears the shown flag; Refresh and showEvent set it again.
    m_z.Angezeigt = false;
}

void ZQXPButton::Refresh()
{
    // For the transparent look the background is captured again first; then colours and layout are
    // rebuilt before the redraw.
    if (m_buttonType == Transparent)
        HintergrundErfassen();
    FarbenSetzen();
    LayoutBerechnen();
    m_z.Angezeigt = true;
    neuZeichnen();
}

bool ZQXPButton::event(QEvent* e)
{
    // Only a shortcut event carrying the id grabbed in ZugriffstasteSetzen is taken. It acts as a
    // left click, so LetzteMaustaste is set to 1 to pass klick's check.
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == m_zugriffsId
        && m_zugriffsId != 0) {
        m_z.LetzteMaustaste = 1;
        klick();
        return true;
    }
    return QWidget::event(e);
}

void ZQXPButton::paintEvent(QPaintEvent*)
{
    // The look is drawn into the persistent image when it changes; a paint only shows that image.
    QPainter p(this);
    // Before the first drawing the image is null, so the button colour fills the rectangle and the
    // opaque attribute still holds.
    if (m_bild.isNull())
        p.fillRect(rect(), palette().button());
    else
        p.drawImage(0, 0, m_bild);
}
