/*
 * Shows the chart window for a GrafikDaten value on Qt Charts: three combo boxes pick kind, font
 * family and grid, and a toolbar prints, copies or closes. A pick updates art_, schrift_ or
 * raster_. Once the window has been shown, that also redraws, because zeichnen rebuilds every
 * series and axis from daten_ and these three values. bild and pdf render the current view for the
 * clipboard and the print. The copy menu goes through a replaceable function shared by all
 * instances; without one, the main window's popup or a plain QMenu is used.
 */
#include "auswertungen/fenster/Grafik1.h"
#include "auswertungen/LohnKontoDruck.h"
#include "data/Mandant.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/HauptFenster.h"
#include "frame/fenster/Symbole.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPdfWriter>
#include <QPieSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace auswertungen::fenster {

namespace {

// A single process-wide hook shared by every Grafik1; an empty std::function means the default
// menu is used.
Grafik1::MenueWahl& menueWahl()
{
    static Grafik1::MenueWahl w;
    return w;
}

// Returns the 1-based position of the chosen text or 0 when nothing was chosen. With a
// HauptFenster, its popup is filled and its own selection is returned. Otherwise a local QMenu is
// shown at the cursor, and the action found at list position 1 gives 2.
int menueStandard(QWidget* fenster, const QStringList& texte)
{
    if (auto* h = qobject_cast<frame::HauptFenster*>(frame::hauptfensterWidget())) {
        h->PopupMenueFuellen(texte);
        h->popupZeigen(QCursor::pos());
        return h->PopupSelected();
    }
    QMenu m(fenster);
    QList<QAction*> eintraege;
    for (const QString& t : texte)
        eintraege << m.addAction(t);
    QAction* gewaehlt = m.exec(QCursor::pos());
    return gewaehlt ? static_cast<int>(eintraege.indexOf(gewaehlt)) + 1 : 0;
}

// The three font families of the chart: Roman, Swiss and Modern.
QString familie(int schrift)
{
    // Combo value 1 gives the sans family, 2 the monospace family, and 0 or any other value falls
    // back to the serif one.
    switch (schrift) {
    case 1: return u"DejaVu Sans"_s;
    case 2: return u"DejaVu Sans Mono"_s;
    default: return u"DejaVu Serif"_s;
    }
}

} // namespace

// Setting an empty function restores the built-in menu for all later copies.
void Grafik1::setzeMenueWahl(MenueWahl wahl) { menueWahl() = std::move(wahl); }

// The constructor builds the view, the three lists and the toolbar, then picks the starting values
// and draws once. The event filters come last, so no help text is sent while the window is being
// set up.
Grafik1::Grafik1(data::Mandant& m, GrafikDaten daten, QWidget* eltern) : Fensterbasis(eltern), m_(m), daten_(std::move(daten))
{
    setObjectName(u"Grafik1"_s);
    setWindowTitle(u"Grafik: "_s + daten_.titel);
    setWindowIcon(frame::Bild2(u"Grafik"_s));
    setzeHilfekontext(710);
    setzePlatzSpeichern(false);

    view_ = new QChartView(new QChart, this);
    view_->setObjectName(u"Graph1"_s);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setProperty("Hilfezeile", u"Die Daten wurden in diese Grafik umgesetzt"_s);

    const QList<QPair<QString, QStringList>> inhalte = {
        {u"Art"_s, {u"Kreis 2D"_s, u"Kreis 3D"_s, u"Balken 2D"_s, u"Balken 3D"_s}},
        {u"Schriftart"_s, {u"Roman"_s, u"Swiss"_s, u"Modern"_s}},
        {u"Raster"_s, {u"Hilfsraster aus"_s, u"Horizontal"_s, u"Vertikal"_s, u"Beide"_s}},
    };
    const QStringList hilfen = {u"Einstellung der Anzeigeart"_s, u"Einstellung der Schriftart"_s, u"Einstellung des Hilfsrasters"_s};
    auto* listenZeile = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* c = new QComboBox(this);
        c->setObjectName(u"Combo1_%1"_s.arg(i));
        c->setProperty("Tag", inhalte[i].first);
        for (int j = 0; j < inhalte[i].second.size(); ++j)
            c->addItem(inhalte[i].second[j], i == 0 ? j + 1 : j);
        c->setProperty("Hilfezeile", hilfen[i]);
        listen_[i] = c;
        auto* l = new QLabel(inhalte[i].first + u":"_s, this);
        l->setBuddy(c);
        listenZeile->addWidget(l);
        listenZeile->addWidget(c);
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i](int) { listeGewaehlt(i); });
    }
    listenZeile->addStretch();

    leiste_ = new steuerelemente::SchluesselLeiste(u"Toolbar1"_s, this);
    leiste_->setObjectName(u"Toolbar1"_s);
    leiste_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    leiste_->knopfHinzufuegen(u"&Drucken"_s, u"Drucken"_s, u"Drucken"_s, u"Aktuelle Grafik ausdrucken"_s, frame::Bild2(u"Drucken"_s));
    leiste_->knopfHinzufuegen(u"&Kopieren"_s, u"Kopieren"_s, u"Kopieren"_s, u"Grafik in die Zwischenablage kopieren"_s,
                              frame::Bild2(u"Clipboard"_s));
    leiste_->addSeparator();
    leiste_->knopfHinzufuegen(u"Schließen"_s, u"Schließen"_s, u"Schließen"_s, u"Arbeitsfenster schließen"_s, frame::Bild2(u"Schließen"_s));
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, &Grafik1::befehl);

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 4);
    haupt->addWidget(view_, 1);
    haupt->addLayout(listenZeile);
    haupt->addWidget(leiste_);
    resize(900, 600);

    // A new chart opens as bars with depth, the family Roman and no grid lines.
    listen_[0]->setCurrentIndex(3);
    // addItem on an empty combo already made index 0 current, so these two calls emit no change.
    // The explicit listeGewaehlt calls below are what load all three values, without drawing yet
    // because grafikAktiviert_ is still false.
    listen_[1]->setCurrentIndex(0);
    listen_[2]->setCurrentIndex(0);
    listeGewaehlt(0);
    listeGewaehlt(1);
    listeGewaehlt(2);
    // The only drawing before the window is shown; later list changes redraw only after showEvent.
    zeichnen();
    for (QWidget* w : {static_cast<QWidget*>(view_), static_cast<QWidget*>(listen_[0]), static_cast<QWidget*>(listen_[1]),
                       static_cast<QWidget*>(listen_[2])})
        w->installEventFilter(this);
}

Grafik1::~Grafik1()
{
    // Children outlive this destructor body, so their signals to this object and this filter are
    // removed first. Focus or index events during their teardown then cannot reach an object whose
    // derived part is already gone.
    for (QObject* k : findChildren<QObject*>()) {
        k->disconnect(this);
        k->removeEventFilter(this);
    }
}

QChart* Grafik1::chart() const { return view_->chart(); }

void Grafik1::listeGewaehlt(int liste)
{
    const QVariant d = listen_[liste]->currentData();
    // An index with no data, such as -1 on an empty list, counts as 0.
    const int wert = d.isValid() ? d.toInt() : 0;
    if (liste == 0)
        art_ = wert;
    else if (liste == 1)
        schrift_ = wert;
    else
        raster_ = wert;
    if (grafikAktiviert_)
        zeichnen();
}

void Grafik1::zeichnen()
{
    QChart* c = chart();
    // Series and axes are rebuilt from scratch on every call, so repeated drawing does not stack
    // them.
    c->removeAllSeries();
    // An axis taken off the chart is handed back to us; each drawing makes its own.
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    c->setTitle(daten_.titel);
    c->setLocale(QLocale(QLocale::German, QLocale::Germany));
    c->setLocalizeNumbers(true);
    const bool kreis = art_ == Kreis2D || art_ == Kreis3D;
    if (kreis) {
        // Several sets are drawn as rings around each other.
        const int n = static_cast<int>(daten_.saetze.size());
        for (int s = 0; s < n; ++s) {
            auto* serie = new QPieSeries;
            serie->setName(daten_.saetze[static_cast<std::size_t>(s)].legende);
            // Ring s reaches 0.85·(s+1)/n and its hole is the previous ring's outer size. With n =
            // 2, the inner ring is a full disc of 0.425 and the outer ring spans 0.425 to 0.85; a
            // single set is a plain pie of 0.85.
            const double aussen = 0.85 * (s + 1) / n;
            serie->setPieSize(aussen);
            serie->setHoleSize(n > 1 ? 0.85 * s / n : 0.0);
            const auto& werte = daten_.saetze[static_cast<std::size_t>(s)].werte;
            // Only points that have a label and a positive value become slices; missing, zero or
            // negative values are left out of the ring.
            for (std::size_t p = 0; p < werte.size() && p < static_cast<std::size_t>(daten_.punkte.size()); ++p)
                if (werte[p] && *werte[p] > 0)
                    serie->append(daten_.punkte[static_cast<int>(p)], *werte[p]);
            // Labels appear on the outermost ring only, so inner rings do not print over each
            // other.
            serie->setLabelsVisible(s == n - 1);
            c->addSeries(serie);
        }
    } else {
        auto* serie = new QBarSeries;
        for (const GrafikSatz& s : daten_.saetze) {
            auto* satz = new QBarSet(s.legende);
            for (const std::optional<float>& w : s.werte)
                *satz << (w ? static_cast<double>(*w) : 0.0);
            serie->append(satz);
        }
        c->addSeries(serie);
        auto* x = new QBarCategoryAxis;
        x->append(daten_.punkte);
        auto* y = new QValueAxis;
        c->addAxis(x, Qt::AlignBottom);
        c->addAxis(y, Qt::AlignLeft);
        serie->attachAxis(x);
        serie->attachAxis(y);
        y->applyNiceNumbers();
        y->setLabelFormat(u"%.2f"_s);
        // Grid value 1 shows the horizontal lines of the value axis, 2 the vertical lines of the
        // categories, 3 both. Pie charts ignore the grid setting.
        x->setGridLineVisible(raster_ == 2 || raster_ == 3);
        y->setGridLineVisible(raster_ == 1 || raster_ == 3);
    }
    // The "3D" kinds: the same chart with a depth shadow.
    if (art_ == Kreis3D || art_ == Balken3D) {
        auto* schatten = new QGraphicsDropShadowEffect;
        schatten->setOffset(6, 6);
        schatten->setBlurRadius(6);
        schatten->setColor(QColor(0, 0, 0, 110));
        c->setGraphicsEffect(schatten);
    } else {
        c->setGraphicsEffect(nullptr);
    }
    // One font at 9 points serves legend and axis labels; the title uses the same family at 12
    // points, bold.
    QFont f(familie(schrift_));
    f.setPointSizeF(9);
    c->legend()->setFont(f);
    for (QAbstractAxis* a : c->axes())
        a->setLabelsFont(f);
    QFont t = f;
    t.setPointSizeF(12);
    t.setBold(true);
    c->setTitleFont(t);
    c->legend()->setVisible(true);
}

QImage Grafik1::bild() const
{
    // Before the view has a usable size, for example when never shown, a 900×540 picture is
    // rendered instead.
    const QSize g = view_->size().isValid() && !view_->size().isEmpty() ? view_->size() : QSize(900, 540);
    QImage bild(g, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    view_->render(&p, QRectF(QPointF(0, 0), QSizeF(g)), QRect(QPoint(0, 0), g));
    return bild;
}

// The writer and painter live in their own block so that the page is finished and flushed into
// `bytes` before they are returned.
QByteArray Grafik1::pdf() const
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&puffer);
        w.setTitle(daten_.titel);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&w);
        view_->render(&p);
    }
    return bytes;
}

void Grafik1::kopieren(int wahl)
{
    // Any other choice, including 0 from a cancelled menu, leaves the clipboard alone.
    if (wahl != 1 && wahl != 2)
        return;
    auto* daten = new QMimeData;
    daten->setImageData(bild());
    // Where the chart went to the clipboard as a metafile, a PDF vector copy stands beside the picture.
    if (wahl == 2)
        daten->setData(u"application/pdf"_s, pdf());
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QApplication::clipboard()->setMimeData(daten);
    zeichnen();
}

void Grafik1::befehl(const QString& schluessel)
{
    QAction* knopf = leiste_->knopf(schluessel);
    // Unknown keys and disabled buttons are ignored, including when the call comes from a keyboard
    // shortcut.
    if (!knopf || !knopf->isEnabled())
        return;
    if (schluessel == u"Kopieren"_s) {
        const QStringList texte = {u"als Bitmap in Zwischenablage"_s, u"als Metafile in Zwischenablage"_s};
        const int wahl = menueWahl() ? menueWahl()(this, texte) : menueStandard(this, texte);
        kopieren(wahl);
    } else if (schluessel == u"Drucken"_s) {
        druck::DruckFenster f;
        f.Caption = windowTitle();
        GrafikDrucken(m_, bild(), f);
        // Pending events are handled before the focus goes back to the chart.
        QApplication::processEvents();
        view_->setFocus();
    } else if (schluessel == u"Schließen"_s) {
        schliessen();
    }
}

bool Grafik1::tasteVorschau(QKeyEvent* e)
{
    // Only Shift, Ctrl and Alt are compared, so Ctrl+K also matches when, for example, a keypad
    // modifier is set, while Ctrl+Shift+K does not.
    const Qt::KeyboardModifiers mod = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Escape closes regardless of modifiers.
    if (e->key() == Qt::Key_Escape) {
        schliessen();
        return true;
    }
    if (mod == Qt::ControlModifier && e->key() == Qt::Key_K) {
        befehl(u"Kopieren"_s);
        return true;
    }
    if (mod == Qt::ControlModifier && e->key() == Qt::Key_D) {
        befehl(u"Drucken"_s);
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void Grafik1::escape() { schliessen(); }

// In the main window the chart sits in a frame of the MDI area: that frame is closed (and the chart
// with it), so that no empty frame stays behind in the area and under "Fenster".
void Grafik1::schliessen()
{
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget()))
        rahmen->close();
    else
        close();
}

void Grafik1::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // From the first show on, every list change redraws at once.
    grafikAktiviert_ = true;
    setWindowTitle(u"Grafik: "_s + daten_.titel);
}

bool Grafik1::eventFilter(QObject* o, QEvent* e)
{
    // Entering the focus of the view or of a list shows that widget's Hilfezeile text in the help
    // line; widgets without the property leave it as it is.
    if (e->type() == QEvent::FocusIn)
        if (const QVariant t = o->property("Hilfezeile"); t.isValid())
            m_.umgebung().Hilfe(t.toString());
    return Fensterbasis::eventFilter(o, e);
}

void Grafik1::closeEvent(QCloseEvent* e)
{
    // The help line is cleared before the base class decides about the close.
    m_.umgebung().Hilfe(QString());
    Fensterbasis::closeEvent(e);
}

} // namespace auswertungen::fenster
