/*
 * A dialog base that records each control's FeldBindung, hands the bound fields to a
 * Datensteuerung, and enables or locks them by display and edit mode. Before saving it checks
 * number and date ranges. An application-wide key filter gives each window F1 help, Enter as Tab
 * and Esc. The bound field that has the focus can be highlighted. On closing, the window asks
 * whether to save and then unloads its data. Help, range messages, window position and fonts go
 * through one process-wide Fensterdienste pointer, which may be null; every call site checks it
 * first.
 */
#include "plattform/steuerelemente/Fensterbasis.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Datensteuerung.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

namespace steuerelemente {

namespace {
// Set by setzeFensterdienste; while it is null, windows still work but show no help and no range
// message, and a failed range check only moves the focus.
Fensterdienste* g_dienste = nullptr;

bool istInGitter(const QWidget* w)
{
    // Walks up the parents only as far as the control's own window, so a cell editor counts as
    // part of a grid, but a dialog opened from a grid does not.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// Keys where Enter has a meaning of its own: a new line, a grid's cell, a push button (check boxes
// and options move on like the other fields).
bool enterBleibt(const QWidget* w)
{
    // With no focused control, Enter is left alone rather than turned into a focus move.
    if (!w)
        return true;
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w))
        return true;
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    return istInGitter(w);
}
} // namespace

Fensterdienste* fensterdienste() { return g_dienste; }

Fensterdienste* setzeFensterdienste(Fensterdienste* d)
{
    // Returns the previous services so the caller can put them back.
    Fensterdienste* vorher = g_dienste;
    g_dienste = d;
    return vorher;
}

// The application-wide filter of one window; a helper object of its own, so that the window's
// eventFilter (which derived windows use for their own controls) sees only what they installed.
namespace {
class Tastenvorschau : public QObject {
public:
    Tastenvorschau(QObject* eltern, std::function<bool(QObject*, QEvent*)> f) : QObject(eltern), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return f_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};
} // namespace

Fensterbasis::Fensterbasis(QWidget* eltern, Qt::WindowFlags flags) : QDialog(eltern, flags)
{
    // Key preview: the application's filter sees a key before the focused control does.
    vorschau_ = new Tastenvorschau(this, [this](QObject* o, QEvent* e) { return vorschau(o, e); });
    // On the application, the filter sees the keys of every window; vorschau keeps only those for
    // this window's own controls.
    qApp->installEventFilter(vorschau_);
    connect(qApp, &QApplication::focusChanged, this, &Fensterbasis::fokusGewechselt);
}

Fensterbasis::~Fensterbasis()
{
    // A focus change while the children are destroyed must not reach this half-destroyed window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Without removal, the application would go on calling a filter whose lambda captures this
    // destroyed window.
    qApp->removeEventFilter(vorschau_);
}

void Fensterbasis::setzePlatz(int prozent, bool schmal, bool flach)
{
    prozent_ = prozent;
    schmal_ = schmal;
    flach_ = flach;
}

// ---- bound fields ----------------------------------------------------------------------------

void Fensterbasis::setzeDatensteuerung(Datensteuerung* d)
{
    daten_ = d;
    if (!d)
        return;
    // Binds the fields that were registered before a Datensteuerung existed; feldBinden handles
    // the other order, so either call may come first.
    for (const FeldBindung& f : felder_)
        if (f.steuerelement && !f.datenfeld.isEmpty())
            d->binden(f.steuerelement, f.datenfeld);
}

void Fensterbasis::felderBinden(std::initializer_list<FeldBindung> felder)
{
    for (const FeldBindung& f : felder)
        feldBinden(f);
}

void Fensterbasis::feldBinden(const FeldBindung& f)
{
    QWidget* w = f.steuerelement;
    if (!w)
        return;
    // Every binding is kept, even one without a data field, so its help context, lock and range
    // check still apply.
    felder_ << f;
    if (!f.datenfeld.isEmpty())
        w->setProperty("DataField", f.datenfeld);
    if (!f.hilfetext.isEmpty())
        w->setProperty("Tag", f.hilfetext);

    // Looks up the services when the signal fires, not when the field is bound.
    auto bereichsFehler = [w] {
        if (Fensterdienste* d = fensterdienste())
            d->bereichsFehler(w);
    };
    if (auto* g = qobject_cast<GanzzahlEingabe*>(w)) {
        if (f.minimum.isValid())
            g->setzeMinimum(f.minimum.toLongLong());
        if (f.maximum.isValid())
            g->setzeMaximum(f.maximum.toLongLong());
        connect(g, &GanzzahlEingabe::bereichsFehler, this, bereichsFehler);
    } else if (auto* r = qobject_cast<RealEingabe*>(w)) {
        if (f.minimum.isValid())
            r->setzeMinimum(f.minimum.toDouble());
        if (f.maximum.isValid())
            r->setzeMaximum(f.maximum.toDouble());
        connect(r, &RealEingabe::bereichsFehler, this, bereichsFehler);
    } else if (auto* d = qobject_cast<DatumEingabe*>(w)) {
        // A bound that is not given keeps the current one, and setzeBereich clamps both to 1900 to
        // 2100.
        d->setzeBereich(f.minimum.isValid() ? f.minimum.toDate() : d->von(), f.maximum.isValid() ? f.maximum.toDate() : d->bis());
        connect(d, &DatumEingabe::bereichsFehler, this, bereichsFehler);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        // Spin boxes take a range only when both bounds are given.
        if (f.minimum.isValid() && f.maximum.isValid())
            s->setRange(f.minimum.toInt(), f.maximum.toInt());
    } else if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
        if (f.minimum.isValid() && f.maximum.isValid())
            s->setRange(f.minimum.toDouble(), f.maximum.toDouble());
    }
    if (auto* t = qobject_cast<TextEingabe*>(w); t && !f.format.isEmpty())
        t->setzeFormat(f.format);

    if (daten_ && !f.datenfeld.isEmpty())
        daten_->binden(w, f.datenfeld);
    // Once a mode has been set, a field bound later follows it at once; before that, its enabled
    // state is left alone.
    if (modusGenutzt_)
        w->setEnabled(bearbeitung_ && !f.immerGesperrt);
}

void Fensterbasis::felderAusFormular()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString feldname = w->property("DataField").toString();
        // The feld(w) check skips controls that are already registered, so calling this twice adds
        // nothing.
        if (feldname.isEmpty() || feld(w))
            continue;
        FeldBindung f;
        f.datenfeld = feldname;
        f.steuerelement = w;
        f.hilfetext = w->property("Tag").toString();
        feldBinden(f);
    }
}

const FeldBindung* Fensterbasis::feld(const QString& datenfeld) const
{
    // Case-insensitive; the first binding with that name wins.
    for (const FeldBindung& f : felder_)
        if (f.datenfeld.compare(datenfeld, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const FeldBindung* Fensterbasis::feld(const QWidget* steuerelement) const
{
    for (const FeldBindung& f : felder_)
        if (f.steuerelement == steuerelement)
            return &f;
    return nullptr;
}

// ---- edit mode -------------------------------------------------------------------------------

void Fensterbasis::BearbeitungsModusSetzen(bool anzeigen, bool neu)
{
    modusGenutzt_ = true;
    neuerDatensatz_ = neu;
    bearbeitung_ = !anzeigen;
    // Every control with a data field follows the mode; the declared exceptions stay locked.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->property("DataField").toString().isEmpty())
            continue;
        const FeldBindung* f = feld(w);
        w->setEnabled(bearbeitung_ && !(f && f->immerGesperrt));
    }
    bearbeitungsModusGeaendert(anzeigen);
}

bool Fensterbasis::ungespeichert() const
{
    // In display mode a change does not count, and a new record counts even when nothing was
    // typed.
    const bool geaendert = daten_ && daten_->DataChanged();
    // A window without the two modes is always open for input: a change counts by itself.
    if (!modusGenutzt_)
        return geaendert;
    return (bearbeitung_ && geaendert) || neuerDatensatz_;
}

bool Fensterbasis::bereichePruefen()
{
    // Stops at the first field outside its range, in the order the fields were bound, so only one
    // message appears.
    for (const FeldBindung& f : felder_) {
        QWidget* w = f.steuerelement;
        bool ok = true;
        if (auto* g = qobject_cast<GanzzahlEingabe*>(w))
            ok = g->imBereich();
        else if (auto* r = qobject_cast<RealEingabe*>(w))
            ok = r->imBereich();
        else if (auto* d = qobject_cast<DatumEingabe*>(w))
            ok = d->imBereich();
        if (ok)
            continue;
        // The entry has had its message: leaving the input afterwards does not repeat it.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setModified(false);
        if (Fensterdienste* d = fensterdienste())
            d->bereichsFehler(w);
        else
            w->setFocus();
        return false;
    }
    // A code list takes only its codes, bound or not (a text still being typed when saving).
    for (CodeCombo* c : findChildren<CodeCombo*>())
        if (!c->eingabePruefen())
            return false;
    return true;
}

QString Fensterbasis::schliessenFrage()
{
    return QStringLiteral("Die Daten werden gerade bearbeitet!\r\rMöchten Sie eventuelle Änderungen/Eingaben speichern?");
}

// ---- keys and focus --------------------------------------------------------------------------

int Fensterbasis::aktuellerHilfekontext() const
{
    // The innermost bound control around the focus with a positive help context wins; otherwise
    // the window's own context applies.
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (const FeldBindung* f = feld(w); f && f->hilfekontext > 0)
            return f->hilfekontext;
    return hilfekontext_;
}

// Returning true from an override stops all later handling, including F1, Enter and Esc.
bool Fensterbasis::tasteVorschau(QKeyEvent* e)
{
    (void)e;
    return false;
}

void Fensterbasis::escape()
{
    // A work window (an MDI child) has its own meaning for Esc; a dialog is cancelled.
    if (qobject_cast<QMdiSubWindow*>(parentWidget()))
        return;
    reject();
}

bool Fensterbasis::tasteBehandeln(QKeyEvent* e)
{
    if (tasteVorschau(e))
        return true;
    const int taste = e->key();
    // The keypad flag is dropped so that the numeric pad's Enter acts like the main Enter.
    const auto mod = e->modifiers() & ~Qt::KeypadModifier;
    if (taste == Qt::Key_F1 && mod == Qt::NoModifier) {
        if (Fensterdienste* d = fensterdienste())
            d->hilfeZeigen(aktuellerHilfekontext());
        return true;
    }
    if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && mod == Qt::NoModifier && enterAlsTab_) {
        QWidget* f = QApplication::focusWidget();
        // An open combo popup keeps Enter so that it can take the highlighted row.
        if (auto* c = qobject_cast<QComboBox*>(f); c && c->view() && c->view()->isVisible())
            return false;
        if (enterBleibt(f))
            return false;
        focusNextChild();
        return true;
    }
    if (taste == Qt::Key_Escape && mod == Qt::NoModifier) {
        if (auto* c = qobject_cast<QComboBox*>(QApplication::focusWidget()); c && c->view() && c->view()->isVisible())
            return false;
        escape();
        return true;
    }
    return false;
}

bool Fensterbasis::eventFilter(QObject* o, QEvent* e) { return QDialog::eventFilter(o, e); }

bool Fensterbasis::vorschau(QObject* o, QEvent* e)
{
    // letzteTaste_ marks only the key press being passed up the parents right now; any other event
    // clears it.
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) {
        letzteTaste_ = nullptr;
        return false;
    }
    // A key the focused control leaves alone goes on to its parents as the same event: the window
    // sees it once, where it first arrives (also when it is sent to a control without the focus).
    if (e == letzteTaste_)
        return false;
    letzteTaste_ = e;
    // Keys sent to controls of other windows pass through untouched.
    return gehoertZuMir(static_cast<QWidget*>(o)) && tasteBehandeln(static_cast<QKeyEvent*>(e));
}

void Fensterbasis::fokusGewechselt(QWidget* alt, QWidget* neu)
{
    // Finds the nearest bound ancestor, so the focus on a composite control's inner editor marks
    // the control itself.
    auto gebunden = [this](QWidget* w) -> QWidget* {
        for (QWidget* p = w; p && p != this; p = p->parentWidget()) {
            if (feld(p) || !p->property("DataField").toString().isEmpty() || !p->property("Tag").toString().isEmpty())
                return p;
        }
        return nullptr;
    };
    const bool markieren = hervorheben_ && fensterdienste() && fensterdienste()->eingabefelderHervorheben();
    if (alt && gehoertZuMir(alt) && markieren) {
        if (QWidget* a = gebunden(alt); a && a->property("zqHervorgehoben").toBool()) {
            // An empty palette sets the control back to the one it inherits.
            a->setPalette(QPalette());
            a->setProperty("zqHervorgehoben", false);
        }
    }
    if (!neu || !gehoertZuMir(neu))
        return;
    QWidget* n = gebunden(neu);
    if (!n)
        return;
    if (Fensterdienste* d = fensterdienste())
        d->feldFokus(n, QString());
    // Option groups and grids are never coloured, since their Base and Button colours would fill
    // the whole area.
    if (markieren && !qobject_cast<Optionsgruppe*>(n) && !qobject_cast<QAbstractItemView*>(n)) {
        QPalette p = n->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 0));
        p.setColor(QPalette::Button, QColor(255, 255, 0));
        n->setPalette(p);
        n->setProperty("zqHervorgehoben", true);
    }
}

// ---- loading and unloading -------------------------------------------------------------------

void Fensterbasis::showEvent(QShowEvent* e)
{
    // Position and font are applied only at the first show; later shows skip them.
    if (!geladen_) {
        geladen_ = true;
        if (Fensterdienste* d = fensterdienste()) {
            if (platzSpeichern_)
                d->formPosition(this, true, prozent_, schmal_, flach_);
            if (schriftAnwenden_)
                d->schriftAnwenden(this);
        }
    }
    // Cleared on each show so the window can be unloaded again after it is shown again.
    entladen_ = false;
    QDialog::showEvent(e);
}

void Fensterbasis::speichernBeimSchliessen()
{
    if (daten_)
        daten_->entladen(true);
}

void Fensterbasis::verwerfenBeimSchliessen()
{
    if (daten_)
        daten_->entladen(false);
}

void Fensterbasis::entladen()
{
    // closeEvent and done both come here; the flag keeps the question from being asked twice for
    // one closing.
    if (entladen_)
        return;
    entladen_ = true;
    // Any answer other than No saves.
    if (ungespeichert()) {
        // The answer never stops the closing.
        if (dialoge::MsgBox(schliessenFrage(), dialoge::vbJaNein | dialoge::vbFrage, windowTitle()) == dialoge::vbNein)
            verwerfenBeimSchliessen();
        else
            speichernBeimSchliessen();
    } else if (daten_) {
        daten_->entladen(false);
    }
    // The position is stored only if it was restored at the first show.
    if (geladen_ && platzSpeichern_)
        if (Fensterdienste* d = fensterdienste())
            d->formPosition(this, false, prozent_, schmal_, flach_);
}

void Fensterbasis::closeEvent(QCloseEvent* e)
{
    entladen();
    QDialog::closeEvent(e);
}

void Fensterbasis::done(int r)
{
    entladen();
    QDialog::done(r);
}

} // namespace steuerelemente
