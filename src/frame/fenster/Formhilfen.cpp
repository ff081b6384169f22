/*
 * Implements the shared window behaviour that every form calls, and plugs it into the window base
 * through FrameDienste, a static instance installed by FensterdiensteEinrichten. The shared state
 * is the main-window pointer g_haupt, which is used to place windows, and the Rahmen from
 * rahmen(), which carries the help line. Either may be absent, and each helper then skips its
 * part. FormPosition converts between pixels and twips at the window's screen DPI and stores
 * places under the form's objectName or caption. Focus help, status-tip forwarding, range errors
 * and Enter-as-Tab end in help-line text, a message box or synthetic key events.
 */
#include "frame/fenster/Formhilfen.h"
#include "frame/Fensterplatz.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <cmath>

namespace frame {

namespace {
// A guarded pointer: it becomes null when the main window is destroyed, and bezugsRechteck then
// falls back to the screen.
QPointer<QWidget> g_haupt;

QWidget* rahmenVon(QWidget* form)
{
    // A work window's place is that of its MDI frame, not that of the form inside it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

double dpi(QWidget* w)
{
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // Without any screen, 96 DPI is assumed. At 1440 twips per inch that is 15 twips per pixel.
    return s ? s->logicalDotsPerInch() : 96.0;
}

int zustandVon(QWidget* w)
{
    // State codes are 0 for normal, 1 for minimised and 2 for maximised. Minimised is tested
    // first.
    if (w->isMinimized())
        return 1;
    if (w->isMaximized())
        return 2;
    return 0;
}

void zustandSetzen(QWidget* w, int zustand)
{
    // Each branch clears the opposite flag, so the two flags are never both set. Any other code
    // returns the window to normal.
    if (zustand == 2)
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else if (zustand == 1)
        w->setWindowState((w->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
    else
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

// The rectangle a window is placed in: the MDI area for a work window, the main window otherwise.
QRect bezugsRechteck(QWidget* rahmen)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(rahmen))
        if (auto* area = sub->mdiArea())
            return QRect(QPoint(0, 0), area->viewport()->size());
    if (g_haupt)
        return g_haupt->frameGeometry();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    // The last fallback, used when no screen is known.
    return QRect(0, 0, 1024, 768);
}

// An invalid variant gives an empty string rather than whatever toString would return.
QString text(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

class FrameDienste : public steuerelemente::Fensterdienste {
public:
    void feldFokus(QWidget* feld, const QString& beschreibung) override { FeldFokus(feld, beschreibung); }
    void hilfeZeigen(int kontext) override { HilfeKontextZeigen(kontext); }
    void formPosition(QWidget* form, bool laden, int prozent, bool schmal, bool flach) override
    {
        // The window base cannot ask for the caption as section name: nachCaption is always false
        // on this path.
        FormPosition(form, laden, false, prozent, schmal, flach);
    }
    void schriftAnwenden(QWidget* form) override { SchriftAnwenden(form); }
    void bereichsFehler(QWidget* feld) override { BereichsFehler(feld); }
    bool eingabefelderHervorheben() const override { return programm().opt.EingabefelderHervorheben; }
};
} // namespace

void FensterdiensteEinrichten()
{
    static FrameDienste dienste;
    steuerelemente::setzeFensterdienste(&dienste);
}

void HilfeKontextZeigen(int kontext)
{
    (void)kontext;   // the help viewer of the desktop opens the file at its start page
    HilfedateiOeffnen();
}

void HilfedateiOeffnen()
{
    const QString datei = programm().HilfeDatei;
    // Only an existing regular file is opened. An empty name or a directory counts as no help
    // file.
    if (!datei.isEmpty() && QFileInfo(datei).isFile()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(datei));
        return;
    }
    // Remembered for the whole run. The first miss gives a message box; every later one gives only
    // the help line, and nothing at all without a Rahmen.
    static bool gesagt = false;
    if (!gesagt) {
        gesagt = true;
        dialoge::MsgBox(KeineHilfedateiText + QStringLiteral("\rDie Hilfe mit F1 steht deshalb nicht zur Verfügung."),
                        dialoge::vbNurOK | dialoge::vbInformation, QStringLiteral("Hilfe"));
    } else if (Rahmen* r = rahmen()) {
        r->hilfe(KeineHilfedateiText);
    }
}

void setzeHauptfensterWidget(QWidget* w)
{
    g_haupt = w;
    // Setting a main window also installs the services. Clearing it leaves them installed.
    if (w)
        FensterdiensteEinrichten();
}
QWidget* hauptfensterWidget() { return g_haupt; }

void FormPosition(QWidget* form, bool laden, bool nachCaption, int prozent, bool schmal, bool flach)
{
    if (!form)
        return;
    QWidget* w = rahmenVon(form);
    const QString abschnitt = nachCaption ? form->windowTitle() : form->objectName();
    const double d = dpi(w);
    if (!laden) {
        const QRect g = w->isWindow() ? w->geometry() : w->geometry();
        // The place is stored in twips at the window's DPI; e.g. at 96 DPI a width of 600 px is
        // stored as 9000.
        const QRectF t(TwipsAusPixel(g.x(), d), TwipsAusPixel(g.y(), d), TwipsAusPixel(g.width(), d), TwipsAusPixel(g.height(), d));
        PlatzSchreiben(abschnitt, zustandVon(w), t);
        return;
    }
    const GespeicherterPlatz p = PlatzLesen(abschnitt);
    // A stored state is used only when no percentage is asked for. With prozent > 0 the stored
    // place is ignored.
    if (!p.zustand.isEmpty() && prozent <= 0) {
        const int zustand = FensterZustandAusText(p.zustand);
        // Position text that cannot be parsed leaves the geometry as it is, but the stored state
        // is still applied.
        if (!p.position.isEmpty())
            if (const auto r = PositionAusText(p.position))
                w->setGeometry(QRect(qRound(PixelAusTwips(r->left(), d)), qRound(PixelAusTwips(r->top(), d)),
                                     qRound(PixelAusTwips(r->width(), d)), qRound(PixelAusTwips(r->height(), d))));
        zustandSetzen(w, zustand);
        return;
    }
    // Without a stored place, or with a percentage, the window is centred over its reference
    // rectangle. When a percentage is given, it is first resized to it.
    const QRect bezug = bezugsRechteck(w);
    QSize groesse = w->size();
    if (prozent > 0) {
        const QSizeF s = ProzentGroesse(QSizeF(bezug.size()), prozent, schmal, flach);
        groesse = QSize(qRound(s.width()), qRound(s.height()));
        w->resize(groesse);
    }
    const QPointF ecke = ZentriertUeber(QRectF(bezug), QSizeF(groesse));
    w->move(qRound(ecke.x()), qRound(ecke.y()));
}

void SchriftAnwenden(QWidget* form)
{
    if (!form)
        return;
    const Programm& p = programm();
    // With variable fonts off the controls keep their font, and only the work-window state below
    // is adjusted.
    if (p.opt.VariableSchriften) {
        QFont f(p.ProgrammSchrift.name);
        f.setPointSizeF(p.ProgrammSchrift.groesse);
        f.setBold(p.ProgrammSchrift.fett);
        const double beschriftung = p.ProgrammSchrift.groesse * 0.9f;
        form->setFont(f);
        for (QWidget* c : form->findChildren<QWidget*>()) {
            c->setFont(f);
            // A grid's header view also gets the program font. Only the first header found as a
            // child is set.
            if (auto* grid = qobject_cast<QAbstractItemView*>(c)) {
                if (auto* tv = grid->findChild<QHeaderView*>())
                    tv->setFont(f);
            } else if (qobject_cast<QLabel*>(c) && p.opt.FeldbeschriftunginKlein) {
                // When FeldbeschriftunginKlein is on, labels use 90 % of the program size; e.g. 10
                // pt gives 9 pt.
                QFont k = f;
                k.setPointSizeF(beschriftung);
                c->setFont(k);
            }
        }
    }
    // For a work window, any KindFensterStatus other than -1 clears both maximised and minimised
    // from its frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        if (p.opt.KindFensterStatus != -1)
            sub->setWindowState(sub->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

namespace {
// The label that names a field (its buddy), "" when none does.
QString beschriftungVon(QWidget* feld)
{
    // The first label anywhere in the field's top-level window whose buddy is this field gives the
    // text.
    for (const QLabel* l : feld->window()->findChildren<QLabel*>())
        if (l->buddy() == feld)
            return l->text().trimmed();
    return QString();
}

class StatusTippFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Acts only on focus-in. Returning false passes every event on to the control unchanged.
        if (e->type() == QEvent::FocusIn)
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->statusTip().isEmpty())
                if (Rahmen* r = rahmen())
                    r->hilfe(w->statusTip());
        return false;
    }
};

StatusTippFilter& statusTippFilter()
{
    static StatusTippFilter f;
    return f;
}
} // namespace

void HilfezeileSetzen(QWidget* feld, const QString& text)
{
    if (!feld)
        return;
    feld->setStatusTip(text);
    // Removing the filter before installing it leaves it installed once per control, even when the
    // text is set again.
    feld->removeEventFilter(&statusTippFilter());
    feld->installEventFilter(&statusTippFilter());
}

void StatusTippsAlsHilfezeile(QWidget* fenster)
{
    if (!fenster)
        return;
    // Covers all descendants of the window, not only its direct children.
    for (QWidget* w : fenster->findChildren<QWidget*>())
        if (!w->statusTip().isEmpty())
            HilfezeileSetzen(w, w->statusTip());
}

void FeldFokus(QWidget* feld, const QString& beschreibung)
{
    if (!feld)
        return;
    // For every kind of control, Tag is the first choice of description.
    QString t = text(feld->property("Tag"));
    if (auto* box = qobject_cast<QCheckBox*>(feld)) {
        // A check box says what it switches.
        const QString c = box->text().trimmed();
        if (rahmen())
            rahmen()->hilfe((c.isEmpty() ? t : c) + QStringLiteral(" ein/aus"));
        return;
    }
    if (qobject_cast<QComboBox*>(feld)) {
        // A combo takes typing and its list on F4.
        if (t.isEmpty())
            t = beschriftungVon(feld);
        if (t.isEmpty())
            t = feld->toolTip();
        if (t.isEmpty())
            t = text(feld->property("DataField"));
        if (t.isEmpty())
            t = beschreibung;
        if (auto* r = rahmen(); r && !t.isEmpty())
            r->hilfe(t + QStringLiteral(" eingeben oder auswählen per F4"));
        // Only an editable combo box has a line edit whose text is selected. A non-editable one is
        // left as it is.
        if (QLineEdit* le = static_cast<QComboBox*>(feld)->lineEdit())
            le->selectAll();
        return;
    }
    if (t.isEmpty())
        t = text(feld->property("DataField"));
    if (t.isEmpty())
        t = beschreibung;
    if (!t.isEmpty() && rahmen())
        rahmen()->hilfe(QStringLiteral("Eingabefeld ") + t);
    // A text box gets its whole text selected, so typing replaces it.
    if (auto* le = qobject_cast<QLineEdit*>(feld))
        le->setSelection(0, static_cast<int>(le->text().size()));
}

QString BereichsFehlerText(const QString& tag, const QString& dataField, const QString& eingabe, const QString& art,
                           const QString& minimum, const QString& maximum)
{
    const QString CR = QStringLiteral("\r");
    // Lines are separated by "\r" throughout the message.
    QString s = QStringLiteral("Die Eingabe liegt nicht im festgelegten Bereich!") + CR + CR;
    // Tag is preferred over DataField. With neither, the field line is left out.
    if (!tag.isEmpty())
        s += QStringLiteral("Eingabefeld: ") + tag;
    else if (!dataField.isEmpty())
        s += QStringLiteral("Eingabefeld: ") + dataField;
    s += CR + QStringLiteral("Ihre Eingabe: ") + eingabe + CR + CR;
    // The bounds are listed only when the kind of field is known.
    if (!art.isEmpty())
        s += QStringLiteral("Minimalwert: ") + minimum + CR + QStringLiteral("Maximalwert: ") + maximum;
    // A date keeps what was typed (its lower bound would be a date nobody meant); saving refuses it.
    if (art == QStringLiteral("date"))
        return s + CR + CR + QStringLiteral("Bitte die Eingabe prüfen");
    s += CR + CR + QStringLiteral("Der Minimalwert wird daher eingesetzt! Bitte die Eingabe prüfen");
    return s;
}

void BereichsFehler(QWidget* feld)
{
    if (!feld)
        return;
    // Numbers as the user's locale writes them, without grouping and with all their decimals.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto real = [&l](double d) { return l.toString(d, 'g', QLocale::FloatingPointShortest); };
    QString art, minimum, maximum, eingabe;
    if (auto* r = qobject_cast<QDoubleSpinBox*>(feld)) {
        art = QStringLiteral("real");
        minimum = real(r->minimum());
        maximum = real(r->maximum());
        // The typed text is taken without prefix or suffix before the value is reset below.
        eingabe = r->cleanText();
        r->setValue(r->minimum());
    } else if (auto* i = qobject_cast<QSpinBox*>(feld)) {
        art = QStringLiteral("int");
        minimum = l.toString(i->minimum());
        maximum = l.toString(i->maximum());
        eingabe = i->cleanText();
        i->setValue(i->minimum());
    } else {
        // Our number and date fields show the entry as typed; the value would lose what was typed.
        if (auto* le = qobject_cast<QLineEdit*>(feld))
            eingabe = le->text();
        else
            eingabe = text(feld->property("Value"));
        // Property sets are tried in this order: real, date, whole number. A widget with none of
        // them gets no kind, no bounds and no reset.
        if (feld->property("MinReal").isValid()) {
            art = QStringLiteral("real");
            minimum = real(feld->property("MinReal").toDouble());
            maximum = real(feld->property("MaxReal").toDouble());
            feld->setProperty("Value", feld->property("MinReal"));
        } else if (feld->property("MinDatum").isValid()) {
            art = QStringLiteral("date");
            // Date bounds are written as day.month.year, e.g. "01.01.2024".
            minimum = feld->property("MinDatum").toDate().toString(QStringLiteral("dd.MM.yyyy"));
            maximum = feld->property("MaxDatum").toDate().toString(QStringLiteral("dd.MM.yyyy"));
        } else if (feld->property("Min").isValid()) {
            art = QStringLiteral("int");
            minimum = l.toString(feld->property("Min").toLongLong());
            maximum = l.toString(feld->property("Max").toLongLong());
            feld->setProperty("Value", feld->property("Min"));
        }
    }
    // The message box comes before the focus is returned, so the field is focused again once the
    // box closes.
    dialoge::MsgBox(BereichsFehlerText(text(feld->property("Tag")), text(feld->property("DataField")), eingabe, art, minimum, maximum),
                    dialoge::vbNurOK);
    feld->setFocus();
}

int NaechstesFeld()
{
    // The Tab belongs to the field that had the Enter: when the focus has gone elsewhere (or the
    // field is gone) before the handler returned, it is dropped rather than moving another field.
    QTimer::singleShot(0, qApp, [feld = QPointer<QWidget>(QApplication::focusWidget())] {
        if (QWidget* w = feld.data(); w && w == QApplication::focusWidget()) {
            // Press and release are both sent straight to the field, so its own Tab handling moves
            // the focus on.
            QKeyEvent druck(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QKeyEvent los(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(w, &druck);
            QApplication::sendEvent(w, &los);
        }
    });
    return 0;
}

void Hilfezeile(const QString& text)
{
    if (Rahmen* r = rahmen())
        r->hilfe(text);
}

// Qt stacks override cursors, so nested Sanduhr objects restore them in reverse order.
Sanduhr::Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Sanduhr::~Sanduhr() { QApplication::restoreOverrideCursor(); }

} // namespace frame
