/*
 * Draws captions that can double as progress bars, and holds tab captions as one text.
 * BeschriftungsPanel paints a framed strip and fills its left part with the highlight colour in
 * proportion to the progress value. It draws the text twice: once in the normal colour, and once
 * clipped to the filled part in the highlighted-text colour. Reiter splits a '|'-separated text
 * onto its existing pages, and joins the captions back the same way.
 */
#include "plattform/steuerelemente/Panels.h"

#include <QPainter>
#include <QStyleOption>
#include <QTabBar>

namespace steuerelemente {

BeschriftungsPanel::BeschriftungsPanel(const QString& text, QWidget* eltern) : QWidget(eltern), text_(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BeschriftungsPanel::setzeText(const QString& text)
{
    text_ = text;
    update();
}

void BeschriftungsPanel::setzeFortschritt(int prozent)
{
    // Out-of-range values are clamped to the ends, so 150 becomes 100 and -5 becomes 0.
    prozent_ = std::clamp(prozent, 0, 100);
    update();
}

void BeschriftungsPanel::setzeAusrichtung(Qt::Alignment a)
{
    ausrichtung_ = a;
    update();
}

QSize BeschriftungsPanel::sizeHint() const
{
    const QFontMetrics fm(font());
    // The 12 and 8 pixels add room around the text; paintEvent insets the text by 4 pixels on each
    // side.
    return QSize(fm.horizontalAdvance(text_) + 12, fm.height() + 8);
}

void BeschriftungsPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The frame rectangle is one pixel smaller so that its right and bottom lines fall inside the
    // widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), palette().window());
    if (prozent_ > 0) {
        QRect fuellung = rect();
        // Integer division truncates: at a width of 200 and 37 percent, the fill is 74 pixels
        // wide.
        fuellung.setWidth(rect().width() * prozent_ / 100);
        p.fillRect(fuellung, palette().highlight());
    }
    p.setPen(palette().mid().color());
    p.drawRect(r);
    p.setPen(palette().windowText().color());
    p.drawText(rect().adjusted(4, 0, -4, 0), static_cast<int>(ausrichtung_ | Qt::AlignVCenter), text_);
    // The text over the filled part is drawn in the highlight's text colour so that it stays legible.
    if (prozent_ > 0) {
        // The clip uses the same width calculation as the fill, so the text changes colour exactly
        // at the fill's edge.
        p.setClipRect(QRect(0, 0, rect().width() * prozent_ / 100, rect().height()));
        p.setPen(palette().highlightedText().color());
        p.drawText(rect().adjusted(4, 0, -4, 0), static_cast<int>(ausrichtung_ | Qt::AlignVCenter), text_);
    }
}

Reiter::Reiter(QWidget* eltern) : QTabWidget(eltern) {}

void Reiter::setzeBeschriftungen(const QString& texte)
{
    const QStringList teile = texte.split(QLatin1Char('|'));
    // Parts beyond the number of pages are ignored, and pages beyond the number of parts keep
    // their captions.
    for (int i = 0; i < count() && i < teile.size(); ++i)
        if (!teile[i].isEmpty())
            setTabText(i, teile[i]);
}

QString Reiter::beschriftungen() const
{
    QStringList l;
    for (int i = 0; i < count(); ++i)
        l << tabText(i);
    return l.join(QLatin1Char('|'));
}

} // namespace steuerelemente
