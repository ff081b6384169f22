/*
 * Builds the main window: the MDI work area, the menu bar and key toolbar from the tables
 * Menueleiste, Untermenues and Werkzeugleiste, five status panels and a print job. It then
 * registers itself as main-window widget, as Rahmen and as the program's print job. Every menu
 * action and toolbar key goes to befehle_, which also decides what mandantGeaendert enables.
 * fensterOeffnen runs modal windows with exec and deletes them; other windows become MDI
 * sub-windows that delete themselves on close. An application-wide event filter resolves Alt
 * mnemonics inside work windows and turns panel clicks into commands. closeEvent unloads the
 * windows, closes the Mandant and saves place and options.
 */
#include "frame/fenster/HauptFenster.h"
#include "data/Mandant.h"
#include "frame/Fensterplatz.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/InfoFenster.h"
#include "frame/fenster/MonatsDialog.h"
#include "frame/fenster/OptionenDialog.h"
#include "frame/fenster/Symbole.h"
#include "plattform/bericht/Job.h"
#include "plattform/bericht/fenster/BerichtOberflaeche.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace frame {

namespace {
// An action's key is the menu number times 100 plus the index; e.g. menu 3, index 7 gives 307.
// mandantGeaendert splits it back with / 100 and % 100, so indexes must stay below 100.
int schluesselVon(Menue m, int index) { return static_cast<int>(m) * 100 + index; }

// Removes every "&", so mnemonic markers from menu texts do not appear on the help line.
QString ohneKaufmannsUnd(QString t) { return t.remove(QLatin1Char('&')); }

// The options of the print job, set in this order when the window is created.
const std::pair<int, long> druckJobVorgaben[] = {{70, 1252}, {10, -1}, {19, -1}, {21, -1}, {9, -1}, {44, 1025}, {31, 0},
                                                 {135, 0},   {102, -1}, {100, -1}, {99, 2}, {107, -1}, {79, 0}};
} // namespace

HauptFenster::HauptFenster(data::Mandant& m, QWidget* eltern) : QMainWindow(eltern), m_(m), befehle_(m, *this)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(ProgrammTitel);
    setWindowIcon(Logo());
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("Arbeitsflaeche"));
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    popup_ = new QMenu(QStringLiteral("Popup"), this);
    popup_->setObjectName(QStringLiteral("mpopup"));
    // Slot 0 is the permanent first popup entry; PopupSelected trims the list back to it.
    popupEintraege_ << popup_->addAction(QStringLiteral("ohne"));
    connect(popup_, &QMenu::triggered, this, [this](QAction* a) {
        // The choice is stored 1-based, so 0 means nothing chosen: the first entry gives 1.
        const int i = static_cast<int>(popupEintraege_.indexOf(a));
        if (i >= 0)
            popupGewaehlt_ = i + 1;
    });

    menuesAufbauen();
    leisteAufbauen();
    statusAufbauen();

    // 80 % of the screen, centred.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        const QSize groesse(g.width() * 8 / 10, g.height() * 8 / 10);
        resize(groesse);
        move(g.left() + (g.width() - groesse.width()) / 2, g.top() + (g.height() - groesse.height()) / 2);
    }

    druckOberflaeche_ = std::make_unique<bericht::fenster::BerichtOberflaeche>(this);
    druckJob_ = std::make_unique<bericht::Job>();
    druckJob_->setzeOberflaeche(druckOberflaeche_.get());
    for (const auto& [nummer, wert] : druckJobVorgaben)
        druckJob_->SetOption(nummer, nummer == 135 ? (programm().opt.VorschauSofortAnzeige ? -1 : 0) : wert);
    bericht::setzeProgrammJob(druckJob_.get());

    setzeHauptfensterWidget(this);
    setzeRahmen(this);
    mandantGeaendert();
    // An empty text makes the first panel show "Bereit".
    hilfe(QString());
    // The mnemonics of the work windows are checked before Qt's shortcut map sees them.
    qApp->installEventFilter(this);
}

HauptFenster::~HauptFenster()
{
    qApp->removeEventFilter(this);
    // Unregisters only if this window is still the registered one, so a newer main window is not
    // cleared.
    if (rahmen() == this)
        setzeRahmen(nullptr);
    if (hauptfensterWidget() == this)
        setzeHauptfensterWidget(nullptr);
}

int HauptFenster::twipsPx(double twips) const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Converts twips to pixels at the screen's DPI and rounds to the nearest pixel; e.g. at 96 DPI
    // 2540 twips give 169 px.
    return static_cast<int>(std::lround(PixelAusTwips(twips, s ? s->logicalDotsPerInch() : 96.0)));
}

double HauptFenster::pxTwips(int px) const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return TwipsAusPixel(px, s ? s->logicalDotsPerInch() : 96.0);
}

void HauptFenster::menuesAufbauen()
{
    // The lambda receives itself as a parameter so it can recurse into submenus. Each submenu is
    // also recorded in menues_ under its menu number.
    const auto eintragen = [this](QMenu* menue, const MenueDefinition& d, auto& selbst) -> void {
        for (const MenueEintrag& x : d.eintraege) {
            // A text of "-" becomes a separator and gets no action.
            if (x.text == QLatin1String("-")) {
                menue->addSeparator();
                continue;
            }
            if (x.untermenue >= 0) {
                const MenueDefinition& u = Untermenues()[static_cast<std::size_t>(x.untermenue)];
                QMenu* sub = menue->addMenu(u.text);
                sub->setObjectName(QStringLiteral("untermenue_%1").arg(static_cast<int>(u.menue)));
                menues_[static_cast<int>(u.menue)] = sub;
                selbst(sub, u, selbst);
                continue;
            }
            QAction* a = menue->addAction(x.text);
            a->setObjectName(QStringLiteral("befehl_%1_%2").arg(static_cast<int>(x.menue)).arg(x.index));
            a->setVisible(x.sichtbar);
            // A hidden entry is also disabled. mandantGeaendert only touches visible entries, so
            // it never enables it again.
            a->setEnabled(x.sichtbar);
            if (!x.kurztaste.isEmpty())
                a->setShortcut(QKeySequence(x.kurztaste));
            const Menue mm = x.menue;
            const int idx = x.index;
            connect(a, &QAction::triggered, this, [this, mm, idx] { befehle_.ausfuehren(mm, idx); });
            aktionen_[schluesselVon(x.menue, x.index)] = a;
        }
    };
    for (const MenueDefinition& d : Menueleiste()) {
        QMenu* menue = menuBar()->addMenu(d.text);
        menues_[static_cast<int>(d.menue)] = menue;
        eintragen(menue, d, eintragen);
        if (d.menue == Menue::Fenster) {
            fensterMenue_ = menue;
            // The list of open windows is rebuilt each time the Fenster menu is about to show.
            connect(menue, &QMenu::aboutToShow, this, &HauptFenster::fensterListeFuellen);
        }
    }
}

void HauptFenster::fensterListeFuellen()
{
    // The entries from the previous showing are removed and deleted later, because the menu may
    // still be handling them.
    for (QAction* a : fensterListe_) {
        fensterMenue_->removeAction(a);
        a->deleteLater();
    }
    fensterListe_.clear();
    const auto liste = mdi_->subWindowList(QMdiArea::CreationOrder);
    // With no work windows open, neither a separator nor a list is added.
    if (liste.isEmpty())
        return;
    fensterListe_ << fensterMenue_->addSeparator();
    int n = 1;
    for (QMdiSubWindow* sub : liste) {
        // The entries follow creation order and are numbered from 1 with an & mnemonic, e.g. "&1
        // Lohnarten". The active window's entry is checked.
        QAction* a = fensterMenue_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == mdi_->activeSubWindow());
        // The guard stops the action from activating a window that was closed in the meantime.
        QPointer<QMdiSubWindow> ziel(sub);
        connect(a, &QAction::triggered, this, [this, ziel] {
            if (ziel)
                mdi_->setActiveSubWindow(ziel);
        });
        fensterListe_ << a;
    }
}

void HauptFenster::leisteAufbauen()
{
    leiste_ = new steuerelemente::SchluesselLeiste(QStringLiteral("Toolbar1"), this);
    leiste_->setIconSize(QSize(32, 32));
    for (const Werkzeug& w : Werkzeugleiste())
        leiste_->knopfHinzufuegen(w.text, w.schluessel, w.beschreibung, w.tooltip, Bild1(w.bild));
    addToolBar(Qt::TopToolBarArea, leiste_);
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, [this](const QString& key) {
        leiste_->update();
        befehle_.werkzeug(key);
    });
    connect(leiste_, &steuerelemente::SchluesselLeiste::layoutGeaendert, this, &HauptFenster::leisteSpeichern);
}

void HauptFenster::leisteSpeichern()
{
    // Only a layout the user changed while the window is up is kept.
    if (isVisible())
        registry::SaveSetting(registry::App, LeistenAbschnitt, LeistenWert, leiste_->layout());
}

void HauptFenster::statusAufbauen()
{
    // Panel widths are in twips. Panel 1 stretches with a minimum of 2540 twips; the others have a
    // fixed width, e.g. 1764 twips are 118 px at 96 DPI.
    static const int breiten[5] = {6720, 1764, 1058, 2540, 1058};
    static const char* const tips[5] = {nullptr, "Abrechnungsmonat/Jahr", "Aktive Mandant-Nr", "Aktiver Mandant", "Eingestellte Währung"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (tips[i])
            l->setToolTip(QString::fromUtf8(tips[i]));
        // Each panel is filtered, so that eventFilter can turn a left click into
        // befehle_.panelKlick with the panel's number.
        l->installEventFilter(this);
        panels_[static_cast<std::size_t>(i)] = l;
        if (i == 0) {
            l->setMinimumWidth(twipsPx(2540));
            l->resize(twipsPx(breiten[i]), l->height());
            statusBar()->addWidget(l, 1);
        } else {
            l->setFixedWidth(twipsPx(breiten[i]));
            statusBar()->addPermanentWidget(l);
        }
    }
    statusBar()->setSizeGripEnabled(true);
}

QAction* HauptFenster::menueAktion(Menue menue, int index) const { return aktionen_.value(schluesselVon(menue, index)); }
QMenu* HauptFenster::menue(Menue menue) const { return menues_.value(static_cast<int>(menue)); }

// True only while this window's job is still the program's job; closeEvent unregisters it.
bool HauptFenster::druckJobOffen() const { return druckJob_ && bericht::programmJob() == druckJob_.get(); }

long HauptFenster::druckJobOption(int nummer) const
{
    return druckJob_ ? druckJob_->GetOption(nummer) : 0;
}

// ---- Rahmen ----

void HauptFenster::hilfe(const QString& text)
{
    const QString t = ohneKaufmannsUnd(text);
    QLabel* p = panels_[0];
    p->setText(t.isEmpty() ? QStringLiteral("Bereit") : t);
    // Progress texts of long work must appear without a turn of the event loop.
    p->repaint();
}

QString HauptFenster::hilfe() const { return panels_[0]->text(); }

void HauptFenster::statusPanel(int panel, const QString& text, const QString& tooltip)
{
    // Panels are numbered 1 to 5 and other numbers are ignored. A null tooltip keeps the old one,
    // while an empty non-null one clears it.
    if (panel < 1 || panel > 5)
        return;
    QLabel* p = panels_[static_cast<std::size_t>(panel - 1)];
    p->setText(text);
    if (!tooltip.isNull())
        p->setToolTip(tooltip);
    // Repaints at once, like hilfe, so the text appears during long work.
    p->repaint();
}

void HauptFenster::sanduhr(bool an)
{
    // Qt stacks override cursors, so every call with true must be matched by one with false.
    if (an)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool HauptFenster::alleFensterSchliessen()
{
    // With nothing open, the answer is true without asking.
    if (mdi_->subWindowList().isEmpty())
        return true;
    if (dialoge::MsgBox(QStringLiteral("Für diese Aktion müssen alle offenen Fenster zuerst geschlossen werden!\rMöchten Sie fortfahren?"),
                        dialoge::vbJaNein, QStringLiteral("Fenster schließen")) != dialoge::vbJa)
        return false;
    alleFensterEntladen();
    return true;
}

void HauptFenster::alleFensterEntladen()
{
    // Oldest first. A window that refuses to close goes anyway, so the loop always ends.
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        QPointer<QMdiSubWindow> p(sub);
        sub->close();
        // A frame still in the area after close() is removed and deleted at once. One that did
        // leave is deleted later.
        if (p && mdi_->subWindowList().contains(p.data())) {
            mdi_->removeSubWindow(p);
            delete p.data();
        } else if (p) {
            p->deleteLater();
        }
    }
    QCoreApplication::processEvents();
}

bool HauptFenster::fensterAktivieren(const QString& name, const QString& captionTeil)
{
    bool gefunden = false;
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        QWidget* w = sub->widget();
        // Matches by objectName and a case-sensitive part of the caption; an empty captionTeil
        // matches any caption. Every match is activated in turn, so the last match found ends up
        // active.
        if (!w || w->objectName() != name || !sub->windowTitle().contains(captionTeil, Qt::CaseSensitive))
            continue;
        gefunden = true;
        if (sub->isMinimized()) {
            // A minimised match comes back maximised or normal, depending on KindFensterStatus.
            if (programm().opt.KindFensterStatus != 0)
                sub->showMaximized();
            else
                sub->showNormal();
        }
        if (sub->isHidden())
            sub->show();
        mdi_->setActiveSubWindow(sub);
        w->setFocus();
    }
    hilfe(QString());
    return gefunden;
}

void HauptFenster::fensterOeffnen(const FensterAufruf& aufruf)
{
    // A single-instance work window is reused: the first open frame with the same class name is
    // brought forward. If the call carries inputs, the frame gets them through the registered
    // handover.
    if (aufruf.einzeln && !aufruf.modal) {
        for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder))
            if (sub->widget() && sub->widget()->objectName() == aufruf.name) {
                if (sub->isMinimized())
                    sub->showNormal();
                mdi_->setActiveSubWindow(sub);
                if (!aufruf.eingaben.isEmpty())
                    eingabenUebergeben(sub->widget(), aufruf);
                return;
            }
    }
    // A modal WebUpdate call always uses WebUpdateFenster and bypasses the factory registry.
    if (aufruf.name == QLatin1String("WebUpdate") && aufruf.modal) {
        WebUpdateFenster d(this);
        emit fensterGeoeffnet(&d);
        d.exec();
        return;
    }
    QWidget* w = fensterErzeugen(aufruf, this);
    if (aufruf.modal) {
        auto* d = qobject_cast<QDialog*>(w);
        // A modal call whose window is not a QDialog is deleted without anything being shown.
        if (!d) {
            delete w;
            return;
        }
        d->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // A wait text still on the help line is cleared before the window shows.
        if (hilfe() == WarteText)
            hilfe(QString());
        emit fensterGeoeffnet(d);
        d->exec();
        // The dialog is deleted right after exec, so receivers of fensterGeoeffnet must not keep
        // the pointer.
        delete d;
        return;
    }
    // The form and its frame are both deleted when closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdi_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A work window that ends itself (Schließen, Esc, accept or reject of its dialog, close())
    // takes its frame along; otherwise an empty frame would stay behind in the MDI area and under
    // "Fenster". Queued, because the window is still inside its own handler.
    const auto rahmenSchliessen = [sub] {
        QTimer::singleShot(0, sub, [sub] {
            // Closing only a frame that is still visible keeps the close from running twice when
            // both finished and destroyed fire.
            if (!sub->isHidden())
                sub->close();
        });
    };
    if (auto* d = qobject_cast<QDialog*>(w))
        connect(d, &QDialog::finished, sub, rahmenSchliessen);
    connect(w, &QObject::destroyed, sub, rahmenSchliessen);
    if (hilfe() == WarteText)
        hilfe(QString());
    sub->setWindowTitle(w->windowTitle());
    sub->setWindowIcon(windowIcon());
    // Any KindFensterStatus other than 0 opens work windows maximised.
    if (programm().opt.KindFensterStatus != 0)
        sub->showMaximized();
    else
        sub->show();
    mdi_->setActiveSubWindow(sub);
    emit fensterGeoeffnet(w);
}

void HauptFenster::fensterAnordnen(int art)
{
    QList<QMdiSubWindow*> offen;
    QList<QMdiSubWindow*> symbole;
    // Hidden frames are left out of every arrangement, and minimised ones are moved only by art 3.
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isHidden())
            continue;
        (sub->isMinimized() ? symbole : offen) << sub;
    }
    const QRect flaeche = mdi_->viewport()->rect();
    switch (art) {
    // art 0 cascades all sub-windows through QMdiArea.
    case 0: mdi_->cascadeSubWindows(); break;
    case 1:
    // art 1 stacks the open windows in rows of equal height, and art 2 places them side by side in
    // columns of equal width. E.g. 3 windows in an area 600 px high get rows at y 0, 200 and 400,
    // each 200 px high. Integer division can leave a few pixels unused.
    case 2: {
        if (offen.isEmpty())
            break;
        const int n = static_cast<int>(offen.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* sub = offen[i];
            if (sub->isMaximized())
                sub->showNormal();
            if (art == 1)
                sub->setGeometry(0, flaeche.height() * i / n, flaeche.width(), flaeche.height() / n);
            else
                sub->setGeometry(flaeche.width() * i / n, 0, flaeche.width() / n, flaeche.height());
        }
        break;
    }
    case 3: {
        // Minimised windows are lined up from left to right along the bottom edge of the area.
        int x = 0;
        for (QMdiSubWindow* sub : symbole) {
            const QSize s = sub->size();
            sub->move(x, flaeche.height() - s.height());
            x += s.width();
        }
        break;
    }
    // Any other art changes nothing.
    default: break;
    }
}

void HauptFenster::hilfeDateiOeffnen(int befehl)
{
    (void)befehl;   // contents and index are the same file here
    HilfedateiOeffnen();
}

void HauptFenster::schriftartEinstellen()
{
    Programm& p = programm();
    dialoge::Schrift start = p.ProgrammSchrift;
    // The font dialog starts with the size rounded to whole points.
    start.groesse = std::round(start.groesse);
    const auto neu = dialoge::dienst().schrift(start);
    if (!neu)
        return;
    // Only name and size are taken over; the bold flag keeps its value.
    p.ProgrammSchrift.name = neu->name;
    p.ProgrammSchrift.groesse = neu->groesse;
    // The new font is applied at once to every open work window.
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget())
            SchriftAnwenden(sub->widget());
}

void HauptFenster::beenden() { close(); }

void HauptFenster::optionenZeigen()
{
    OptionenDialog d(m_, *this);
    emit fensterGeoeffnet(&d);
    d.exec();
}

int HauptFenster::monatWaehlen(int monatsnr)
{
    MonatsDialog d(m_, monatsnr, this);
    emit fensterGeoeffnet(&d);
    d.exec();
    // The month is read back after exec, whatever way the dialog was closed.
    return d.NeuerMonat();
}

void HauptFenster::infoZeigen()
{
    InfoFenster d(this);
    d.weiterZeigen(true);
    emit fensterGeoeffnet(&d);
    d.exec();
}

void HauptFenster::aktivieren()
{
    activateWindow();
    raise();
}

void HauptFenster::mandantGeaendert()
{
    // befehle_ enables or disables only the visible entries; hidden ones stay disabled.
    for (auto it = aktionen_.cbegin(); it != aktionen_.cend(); ++it) {
        const Menue m = static_cast<Menue>(it.key() / 100);
        const MenueEintrag* x = MenueEintragSuchen(m, it.key() % 100);
        if (x && x->sichtbar)
            it.value()->setEnabled(befehle_.erlaubt(m, it.key() % 100));
    }
    for (const Werkzeug& w : Werkzeugleiste())
        if (QAction* a = leiste_->knopf(w.schluessel))
            a->setEnabled(befehle_.werkzeugErlaubt(w.schluessel));
}

// ---- popup ----

void HauptFenster::PopupMenueFuellen(const QStringList& texte)
{
    // The popup list grows as needed. Entry i of texte reuses action i, which also overwrites the
    // permanent first entry, and every state is reset. A "-" turns the action into a separator.
    for (int i = 0; i < texte.size(); ++i) {
        if (i >= popupEintraege_.size())
            popupEintraege_ << popup_->addAction(QString());
        QAction* a = popupEintraege_[i];
        const bool trenner = texte[i] == QLatin1String("-");
        a->setSeparator(trenner);
        a->setText(trenner ? QString() : texte[i]);
        a->setEnabled(true);
        a->setVisible(true);
        a->setCheckable(false);
        a->setChecked(false);
    }
    // Clears any earlier choice, so PopupSelected gives 0 unless an entry is chosen after this.
    popupGewaehlt_ = 0;
}

// exec blocks until the menu closes; the triggered handler records the choice.
void HauptFenster::popupZeigen(const QPoint& global) { popup_->exec(global); }

int HauptFenster::PopupSelected()
{
    // Reads and clears: it returns the 1-based choice (0 for none) and deletes every entry except
    // the first.
    const int gewaehlt = popupGewaehlt_;
    popupGewaehlt_ = 0;
    while (popupEintraege_.size() > 1) {
        QAction* a = popupEintraege_.takeLast();
        popup_->removeAction(a);
        delete a;
    }
    return gewaehlt;
}

// ---- bars ----

bool HauptFenster::leisteSichtbar() const { return !leiste_->isHidden(); }
bool HauptFenster::statusSichtbar() const { return !statusBar()->isHidden(); }

void HauptFenster::leistenAnwenden()
{
    const Optionen& o = programm().opt;
    statusBar()->setVisible(o.Statuszeile);
    leiste_->setVisible(o.Funktionsleiste);
    // The stored layout is applied only while the toolbar is shown. The Schrift key is visible
    // only with variable fonts.
    if (o.Funktionsleiste) {
        leiste_->layoutAnwenden(registry::GetSetting(registry::App, LeistenAbschnitt, LeistenWert));
        leiste_->knopfSichtbar(QStringLiteral("Schrift"), o.VariableSchriften);
    }
}

void HauptFenster::optionenAnwenden()
{
    leistenAnwenden();
    if (druckJob_)
        druckJob_->SetOption(135, programm().opt.VorschauSofortAnzeige ? -1 : 0);
}

void HauptFenster::leisteAnpassen() { leiste_->anpassen(); }

void HauptFenster::platzAnwenden(const HauptfensterPlatz& platz)
{
    // Maximised (2) is applied on its own, while minimised and unknown states change nothing. For
    // normal (0), only the edges that were stored are used, converted from twips.
    if (platz.zustand == 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (platz.zustand != 0)
        return;
    QRect g = geometry();
    if (platz.oben)
        g.moveTop(twipsPx(*platz.oben));
    if (platz.links)
        g.moveLeft(twipsPx(*platz.links));
    if (platz.hoehe)
        g.setHeight(twipsPx(*platz.hoehe));
    if (platz.breite)
        g.setWidth(twipsPx(*platz.breite));
    setGeometry(g);
}

// ---- events ----

void HauptFenster::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Whenever the main window becomes active, the help line returns to "Bereit".
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        hilfe(QString());
}

// The menu bar's mnemonics ("&Datei", "&Stammdaten" ...) and a work window's own ones share the
// main window, so Qt finds Alt plus such a letter ambiguous and only moves the focus. Inside a
// work window its own control wins: a button is pressed, a label gives the focus to its field.
QWidget* HauptFenster::kuerzelZiel(QObject* empfaenger, const QKeyEvent& taste) const
{
    // Only Alt together with a key other than Alt itself, and only when the key is not
    // auto-repeating.
    if (taste.modifiers() != Qt::AltModifier || taste.key() == Qt::Key_Alt || taste.isAutoRepeat())
        return nullptr;
    auto* w = qobject_cast<QWidget*>(empfaenger);
    // Only widgets inside this main window are considered.
    if (!w || w->window() != this)
        return nullptr;
    QMdiSubWindow* sub = nullptr;
    // Climbs the parents up to the enclosing MDI frame. Keys outside any work window keep Qt's
    // handling.
    for (QWidget* p = w; p && !sub; p = p->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(p);
    if (!sub || !sub->widget())
        return nullptr;
    // Each button text, and each label that has a buddy, is compared by its mnemonic with Alt plus
    // the pressed key; e.g. "&Speichern" matches Alt+S.
    const QKeySequence gesucht(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(taste.key())));
    QWidget* ziel = nullptr;
    for (QWidget* k : sub->widget()->findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(k))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(k); l && l->buddy())
            text = l->text();
        // Hidden or disabled controls never count as targets.
        if (text.isEmpty() || !k->isVisible() || !k->isEnabled() || QKeySequence::mnemonic(text) != gesucht)
            continue;
        if (ziel)
            return nullptr;   // two in the window itself: Qt's own handling of the ambiguity
        ziel = k;
    }
    return ziel;
}

bool HauptFenster::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* taste = static_cast<QKeyEvent*>(e);
        // The target found on ShortcutOverride is remembered together with its key, and the next
        // KeyPress of that key acts on it.
        kuerzelZiel_ = kuerzelZiel(o, *taste);
        kuerzelTaste_ = kuerzelZiel_ ? taste->key() : 0;
        if (kuerzelZiel_) {
            // Taken: the key press comes as such, not as a shortcut.
            taste->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress && kuerzelZiel_ && static_cast<QKeyEvent*>(e)->key() == kuerzelTaste_) {
        QWidget* ziel = kuerzelZiel_;
        kuerzelZiel_ = nullptr;
        kuerzelTaste_ = 0;
        if (auto* b = qobject_cast<QAbstractButton*>(ziel)) {
            // A button takes the focus only if it accepts focus, then shows a click.
            if (b->focusPolicy() != Qt::NoFocus)
                b->setFocus(Qt::ShortcutFocusReason);
            b->animateClick();
        } else if (auto* l = qobject_cast<QLabel*>(ziel); l && l->buddy()) {
            l->buddy()->setFocus(Qt::ShortcutFocusReason);
        }
        // The key press is consumed even when the target is neither a button nor a buddied label.
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // A left-button release on one of the five panels runs the panel command with numbers from
        // 1 to 5.
        for (int i = 0; i < 5; ++i)
            if (o == panels_[static_cast<std::size_t>(i)]) {
                befehle_.panelKlick(i + 1);
                return true;
            }
    }
    return QMainWindow::eventFilter(o, e);
}

void HauptFenster::closeEvent(QCloseEvent* e)
{
    // A second close, or one marked to skip the end handling, only closes. The end handling runs
    // once, on the first close.
    if (beendet_ || ohneEndbehandlung_) {
        e->accept();
        return;
    }
    beendet_ = true;
    // Work windows go first, then the print job is unregistered, then the Mandant closes; only
    // after that are place and options saved.
    alleFensterEntladen();
    if (bericht::programmJob() == druckJob_.get())
        bericht::setzeProgrammJob(nullptr);
    m_.MandantSchliessen();

    Programm& p = programm();
    p.fenster = HauptfensterPlatz{};
    // Minimised is saved as 1 and maximised as 2, and only the normal state also saves edges.
    p.fenster.zustand = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    if (p.fenster.zustand == 0) {
        const QRect g = geometry();
        // Edges are saved in twips; e.g. at 96 DPI a left edge at 100 px becomes 1500.
        p.fenster.oben = static_cast<int>(std::lround(pxTwips(g.top())));
        p.fenster.links = static_cast<int>(std::lround(pxTwips(g.left())));
        p.fenster.hoehe = static_cast<int>(std::lround(pxTwips(g.height())));
        p.fenster.breite = static_cast<int>(std::lround(pxTwips(g.width())));
    }
    p.opt.Funktionsleiste = leisteSichtbar();
    p.opt.Statuszeile = statusSichtbar();
    // Settings are saved under the current Mandant number.
    EinstellungenSchreiben(p, m_.MandantNr);
    e->accept();
}

} // namespace frame
