/*
 * Declares a widget that draws its own button face into a persistent image and only copies that
 * image on each paint. Most property setters store a value, rebuild what depends on it (colours,
 * layout, region), redraw through SchalterZeichnen and emit PropertyChanged with a notice name.
 * The container drives the life cycle: the constructor runs neueInstanz, laden fills the fields
 * from a ZQPropertyBag, and speichern writes them back in a fixed order. Mouse and key events are
 * turned into the control's numeric codes and emitted as signals before the button acts on them.
 * Hover is watched by a short polling timer, and the click rules live in the shared state record
 * m_z.
 */
#pragma once

#include "zqbuttonxp_global.h"
#include "zqpropertybag.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

// A self-drawn command button in thirteen looks, with hover colours, a picture, a check-box mode and an
// address opened on a click. Colours are OLE colours (0x00BBGGRR, or 0x800000nn for system colour nn);
// Booleans of the events follow the control's conventions. Mouse and key events pass their arguments by
// reference: a directly connected handler may change them and the button acts on the changed values.
class ZQBUTTONXP_EXPORT ZQXPButton : public QWidget
{
    Q_OBJECT

public:
    // Stored as qint32 under BTYPE; there is no member with the value 10.
    enum ButtonTypes {
        Win16 = 1,         // "Windows 16-bit"
        Win32 = 2,         // "Windows 32-bit"
        XP = 3,            // "Windows XP"
        Mac = 4,           // "Mac"
        Metal = 5,         // "Java metal"
        Netscape = 6,      // "Netscape 6"
        SimpleFlat = 7,    // "Simple Flat"
        FlatHighlight = 8, // "Flat Highlight"
        OfficeXP = 9,      // "Office XP"
        Transparent = 11,  // "Transparent"
        Hover3D = 12,      // "3D Hover"
        Oval = 13,         // "Oval Flat"
        KDE = 14           // "KDE 2"
    };
    Q_ENUM(ButtonTypes)

    enum ColorTypes {
        // Stored under COLTYPE; Custom makes the control ignore later system and host colour
        // changes.
        UseWindows = 1,    // "Use Windows"
        Custom = 2,        // "Custom"
        ForceStandard = 3, // "Force Standard"
        UseContainer = 4   // "Use Container"
    };
    Q_ENUM(ColorTypes)

    enum PicPositions { cbLeft = 0, cbRight = 1, cbTop = 2, cbBottom = 3, cbBackground = 4 };
    // Stored as qint32 under PICPOS, with the values 0 to 4.
    Q_ENUM(PicPositions)

    enum fx { cbNone = 0, cbEmbossed = 1, cbEngraved = 2, cbShadowed = 3 };
    // Stored as qint32 under FX.
    Q_ENUM(fx)

    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint BackOver READ BackOver WRITE setBackOver)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint ForeOver READ ForeOver WRITE setForeOver)
    Q_PROPERTY(uint MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(ButtonTypes ButtonType READ ButtonType WRITE setButtonType)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledEigenschaft)
    Q_PROPERTY(QFont Font READ Font WRITE setFontEigenschaft)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold DESIGNABLE false STORED false)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic DESIGNABLE false STORED false)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline DESIGNABLE false STORED false)
    Q_PROPERTY(short FontSize READ FontSize WRITE setFontSizeGanz DESIGNABLE false STORED false)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName DESIGNABLE false STORED false)
    Q_PROPERTY(ColorTypes ColorScheme READ ColorScheme WRITE setColorScheme)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(short MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int hWnd READ hWnd DESIGNABLE false STORED false)
    Q_PROPERTY(bool SoftBevel READ SoftBevel WRITE setSoftBevel)
    Q_PROPERTY(QPixmap PictureNormal READ PictureNormal WRITE setPictureNormal)
    Q_PROPERTY(QPixmap PictureOver READ PictureOver WRITE setPictureOver)
    Q_PROPERTY(PicPositions PicturePosition READ PicturePosition WRITE setPicturePosition)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool UseGreyscale READ UseGreyscale WRITE setUseGreyscale)
    Q_PROPERTY(fx SpecialEffect READ SpecialEffect WRITE setSpecialEffect)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE setCheckBoxBehaviour)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(QString Version READ Version STORED false)
    Q_PROPERTY(short ImageIndex READ ImageIndex WRITE setImageIndex)
    Q_PROPERTY(QString Url READ Url WRITE setUrl)

    // What the host (the container) tells the control about itself.
    Q_PROPERTY(bool UserMode READ UserMode WRITE setUserMode DESIGNABLE false STORED false)
    Q_PROPERTY(QString DisplayName READ DisplayName WRITE setDisplayName DESIGNABLE false STORED false)
    Q_PROPERTY(bool DisplayAsDefault READ DisplayAsDefault WRITE setDisplayAsDefault DESIGNABLE false STORED false)

    // A rectangle with exclusive right and bottom edges.
    struct Rechteck {
        // The right and bottom edges are exclusive: {10, 5, 30, 25} is 20 wide and 20 high, and
        // qrect gives QRect(10, 5, 20, 20).
        int links = 0, oben = 0, rechts = 0, unten = 0;
        int breite() const { return rechts - links; }
        int hoehe() const { return unten - oben; }
        // Moves all four edges by the same amount, so width and height stay the same.
        Rechteck versetzt(int dx, int dy) const { return {links + dx, oben + dy, rechts + dx, unten + dy}; }
        QRect qrect() const { return QRect(links, oben, rechts - links, unten - oben); }
        // Defaulted comparison: two rectangles are equal when all four edges match.
        bool operator==(const Rechteck&) const = default;
    };

    // The internal state record: layout, working colours and what was drawn last.
    struct Zustand {
        // Copied from the widget in groesseGeaendert; the transparent look sizes its background
        // image from these, at least 1 × 1.
        int Breite = 0, Hoehe = 0;
        // The state drawn last (0 up, 2 down); neuZeichnen and the focus handlers redraw this
        // state.
        int LetzterZustand = 0;
        QString LetzteBeschriftung;
        // Set when hover starts in mouseMoveEvent and cleared by zeitgeberTick once the pointer
        // has gone.
        bool MausDarueber = false;
        bool HatFokus = false;
        // Set by showEvent and Refresh; cleared by non-spontaneous hides, DisableRefresh and the
        // destructor.
        bool Angezeigt = false;
        // While this is true, groesseGeaendert ignores size changes.
        bool GroesseSperre = false;
        // Button bits of the last press (left 1, right 2, middle 4); klick needs exactly 1.
        int LetzteMaustaste = 0;
        // Low byte of the last key code pressed; a Space release clicks only when this is 32.
        int LetzteTaste = 0;
        int TextModus = 0;
        Rechteck TextRechteck;
        Rechteck TextRechteckVersetzt;
        Rechteck FokusRechteck;
        int TextBreite = 0, TextHoehe = 0;
        int BildX = 0, BildY = 0, BildBreite = 0, BildHoehe = 0;
        // True after neueInstanz and false after laden; it is saved under HAND but never read
        // back.
        bool HandWert = false;
        // Working colours as quint32, kept apart from the property colours; neueInstanz copies
        // Textfarbe into the text colour.
        quint32 Flaechenfarbe = 0, Hellfarbe = 0, Glanzfarbe = 0, Schattenfarbe = 0, Dunkelschattenfarbe = 0,
                Textfarbe = 0, TextfarbeUeber = 0, Auswahlfarbe = 0, Auswahlfuellfarbe = 0, Maskenfarbe = 0,
                Grundfarbe = 0;
        QString Zugriffstaste; // lower-case access key, empty for none
    };

    // Starts with the defaults of neueInstanz and the size given by sizeHint.
    explicit ZQXPButton(QWidget* parent = nullptr);
    ~ZQXPButton() override;

    // Life cycle driven by the container.
    void neueInstanz();                          // a freshly placed control
    // Reads a saved control; a field whose stored value has the wrong type keeps its current
    // value.
    void laden(const ZQPropertyBag& beutel);     // a saved control
    // Writes every property in a fixed order, but writes ImageIndex only when it is non-zero.
    void speichern(ZQPropertyBag& beutel) const;

    // Properties.
    uint BackColor() const { return m_backColor; }
    // In design mode this also sets BackOver.
    void setBackColor(uint farbe);
    uint BackOver() const { return m_backOver; }
    void setBackOver(uint farbe);
    uint ForeColor() const { return m_foreColor; }
    // In design mode this also sets ForeOver.
    void setForeColor(uint farbe);
    uint ForeOver() const { return m_foreOver; }
    void setForeOver(uint farbe);
    uint MaskColor() const { return m_maskColor; }
    void setMaskColor(uint farbe);
    ButtonTypes ButtonType() const { return m_buttonType; }
    void setButtonType(ButtonTypes typ);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& text);
    bool Enabled() const { return m_enabled; }
    // Named apart from QWidget::setEnabled, which it calls after storing the property.
    void setEnabledEigenschaft(bool an);
    QFont Font() const { return font(); }
    void setFontEigenschaft(const QFont& f);
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool an);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool an);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool an);
    // Rounded to whole points.
    short FontSize() const;
    void setFontSize(float punkte);
    // The whole-point setter behind the FontSize property; it forwards to the float setter, which
    // ignores zero or less.
    void setFontSizeGanz(short punkte) { setFontSize(punkte); }
    QString FontName() const { return font().family(); }
    void setFontName(const QString& name);
    ColorTypes ColorScheme() const { return m_colorScheme; }
    void setColorScheme(ColorTypes schema);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool an);
    short MousePointer() const { return m_mousePointer; }
    void setMousePointer(short zeiger);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& bild);
    // Not stored; it is 0 when neither the control nor its window has a native handle.
    int hWnd() const;
    bool SoftBevel() const { return m_softBevel; }
    void setSoftBevel(bool an);
    QPixmap PictureNormal() const { return m_pictureNormal; }
    void setPictureNormal(const QPixmap& bild);
    QPixmap PictureOver() const { return m_pictureOver; }
    void setPictureOver(const QPixmap& bild);
    PicPositions PicturePosition() const { return m_picturePosition; }
    void setPicturePosition(PicPositions lage);
    bool UseMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool an);
    bool UseGreyscale() const { return m_useGreyscale; }
    void setUseGreyscale(bool an);
    fx SpecialEffect() const { return m_specialEffect; }
    void setSpecialEffect(fx effekt);
    bool CheckBoxBehaviour() const { return m_checkBoxBehaviour; }
    void setCheckBoxBehaviour(bool an);
    bool Value() const { return m_value; }
    void setValue(bool an);
    // Read-only and never stored.
    QString Version() const { return QStringLiteral("2.0.6"); }
    short ImageIndex() const { return m_imageIndex; }
    void setImageIndex(short index);
    QString Url() const { return m_url; }
    void setUrl(const QString& url);

    // designModus is the negation of this flag: design mode means UserMode is false.
    bool UserMode() const { return m_userMode; }
    void setUserMode(bool an);
    QString DisplayName() const { return m_displayName; }
    void setDisplayName(const QString& name);
    bool DisplayAsDefault() const { return m_displayAsDefault; }
    void setDisplayAsDefault(bool an);

    // The captions of the enumeration members as the property browser lists them.
    static QString ButtonTypeText(int typ);
    static QString ColorTypeText(int schema);

    // Colour operations on RGB values 0x00BBGGRR.
    static quint32 FarbeVerschieben(quint32 farbe, int d, bool proportional, bool weich);
    static quint32 FarbeAufhellen(quint32 farbe, int a);
    quint32 FarbeUebersetzen(quint32 oleFarbe) const;
    // Passes the control's SoftBevel setting as the last argument of the static variant.
    quint32 FarbeVerschieben(quint32 farbe, int d, bool proportional = false) const
    {
        return FarbeVerschieben(farbe, d, proportional, m_softBevel);
    }
    // Gives the lower-case access key of a caption, or an empty string; a doubled ampersand stands
    // for a literal one.
    static QString ZugriffstasteAus(const QString& beschriftung);

    // Composes a picture onto an image pixel by pixel (mask colour, one-colour, disabled, grey, pale).
    static void BildKopieren(QImage& ziel, int x, int y, int w, int h, const QPixmap& bild, quint32 maske,
                             qint64 farbe, bool gesperrt, bool grau, bool blass, bool maskeVerwenden);

    // Drawing entry point (state 0 up, 2 down); true when it drew.
    bool SchalterZeichnen(int zustand, bool erzwingen);

    // Read-only views of the state record, the drawn image and the window region.
    const Zustand& zustand() const { return m_z; }
    const QImage& bild() const { return m_bild; }
    QRegion fensterRegion() const { return m_region; }
    // 1908 × 456 twips, converted at the logical DPI.
    QSize sizeHint() const override;

public Q_SLOTS:
    // DisableRefresh only clears the shown flag; Refresh rebuilds colours and layout, sets the
    // flag again and redraws.
    void DisableRefresh();
    void Refresh();

Q_SIGNALS:
    // Emitted by a left click, a Space release, a matching access key, and by setValue in user
    // mode.
    void Click();
    // mausRunter records the Button value as it stands after the handlers have run.
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void KeyPress(short& KeyAscii);
    // KeyDown comes before KeyPress for the same key, and keyPressEvent acts on the code as the
    // handlers left it.
    void KeyDown(short& KeyCode, short& Shift);
    void KeyUp(short& KeyCode, short& Shift);
    // MouseOver fires once when the pointer enters; MOUSEOUT fires once when the hover timer sees
    // the pointer gone.
    void MouseOver();
    void MOUSEOUT();
    // The container's property-changed notification, with the notice name of the property.
    void PropertyChanged(const QString& name);

protected:
    // Treats the control's own access-key shortcut as a left click; every other event goes to
    // QWidget.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Design mode means the host has reported UserMode as false.
    bool designModus() const { return !m_userMode; }

    // Behaviour.
    bool MausUeberSchalter() const;
    void mausRunter(short button, short shift, float x, float y);
    void klick();
    void zeitgeberTick();
    void groesseGeaendert();
    void umgebungGeaendert();
    void ZugriffstasteSetzen();
    // Emits PropertyChanged with the given notice name, converted from Latin-1.
    void melden(const char* name) { Q_EMIT PropertyChanged(QString::fromLatin1(name)); }
    // Redraws the last drawn state with force.
    void neuZeichnen() { SchalterZeichnen(m_z.LetzterZustand, true); }
    void zeigerAnwenden();

    // Colours and shapes.
    void FarbenSetzen();
    quint32 systemFarbe(int index) const;
    void FokusRechteckSetzen();
    void RegionSetzen();

    // Primitives on the persistent image.
    void RechteckZeichnen(int x, int y, int w, int h, quint32 farbe, bool nurRahmen);
    void LinieZeichnen(int x1, int y1, int x2, int y2, quint32 farbe);
    void PunktSetzen(int x, int y, quint32 farbe);
    void EllipseZeichnen(int x, int y, int w, int h, quint32 rand, quint32 fuellung);
    void RahmenZeichnen(quint32 c1, quint32 c2, quint32 c3, quint32 c4, bool eingerueckt, bool nurAussen);
    void FokusZeichnen();

    // Caption and picture.
    void BildGroesseMessen();
    void LayoutBerechnen();
    void BildPositionieren();
    void BeschriftungZeichnen(int modus);
    void BeschriftungEffektZeichnen(const Rechteck& r);
    void TextAusgeben(const Rechteck& r, quint32 farbe);
    void BildZeichnen(int zustand);
    void BildEffektZeichnen(int versatz, const QPixmap& bild);
    void bildKopieren(int dx, int dy, const QPixmap& bild, qint64 farbe, bool gesperrt, bool grau, bool blass);
    void HintergrundErfassen();

    // The looks.
    void koerperOben(int h);
    void koerperGedrueckt();
    void koerperGesperrt();
    void xpVerlaufOben();
    void xpVerlaufUnten(quint32 p);
    void kdeVerlauf();
    void xpKanten();
    void xpEckpunkte(quint32 farbe);
    void macRahmen();
    void metalFokus();

    // Shared by drawing, layout and event handling.
    Zustand m_z;
    // The drawn face; paintEvent only copies it to the screen.
    QImage m_bild;
    // Captured background for the transparent look; when missing, it is created black at the
    // control's size.
    QImage m_hintergrund;
    // groesseGeaendert sets this as the widget mask.
    QRegion m_region;
    // Runs at a 3 ms interval, and only while the pointer hovers.
    QTimer m_overTimer;
    // Id of the grabbed access-key shortcut; 0 means none.
    int m_zugriffsId = 0;
    // Set by a double click so the next release is not a click; cleared on each press and each
    // release.
    bool m_nachDoppelklick = false;

    // Colours as the properties set them, in the 0x00BBGGRR or system-colour form; saved as
    // qint32.
    uint m_backColor = 0, m_backOver = 0, m_foreColor = 0, m_foreOver = 0, m_maskColor = 0;
    ButtonTypes m_buttonType = Win32;
    QString m_caption;
    bool m_enabled = false;
    // ColorTypes(0) matches no member; the constructor's call to neueInstanz replaces it with
    // UseWindows.
    ColorTypes m_colorScheme = ColorTypes(0);
    bool m_showFocusRect = false;
    short m_mousePointer = 0;
    QPixmap m_mouseIcon;
    bool m_softBevel = false;
    QPixmap m_pictureNormal, m_pictureOver;
    PicPositions m_picturePosition = cbLeft;
    bool m_useMaskColor = false, m_useGreyscale = false;
    fx m_specialEffect = cbNone;
    bool m_checkBoxBehaviour = false, m_value = false;
    short m_imageIndex = 0;
    QString m_url;

    // Starts true, so a new control behaves as at run time until the host says otherwise.
    bool m_userMode = true;
    QString m_displayName;
    bool m_displayAsDefault = false;
};
