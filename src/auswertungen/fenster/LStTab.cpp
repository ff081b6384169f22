/*
 * Window listing a wage tax table that auswertungen::LStTabelleBerechnen computes into modell_,
 * shown in a QTableView under the two-row GruppenKopf. The year, type and period lists, the DM/EUR
 * options and four number fields are gathered by eingaben(). Their changes recompute the table
 * only once the first showEvent has set aktiviert_. The constructor loads the stored choices from
 * the setting "LStTabelle:", and closeEvent writes them back once. An event filter shows each
 * widget's "Hilfezeile" property in the help line when that widget gets the focus.
 */
#include "auswertungen/fenster/LStTab.h"
#include "auswertungen/LohnKontoDruck.h"
#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Symbole.h"
#include "konstanten/JahresKonstanten.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/Zahlen.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace auswertungen::fenster {

// --- header -----------------------------------------------------------------------------------------

GruppenKopf::GruppenKopf(const LStTabelleModell& modell, QWidget* eltern) : QHeaderView(Qt::Horizontal, eltern), modell_(modell) {}

QSize GruppenKopf::sizeHint() const
{
    // Room for two text lines, the group caption over the column caption, plus 10 px.
    QSize s = QHeaderView::sizeHint();
    s.setHeight(2 * fontMetrics().height() + 10);
    return s;
}

void GruppenKopf::paintSection(QPainter* maler, const QRect& rect, int abschnitt) const
{
    if (!rect.isValid())
        return;
    // Each section paints its own caption in the lower half. The group caption is laid across the
    // whole group but clipped to this section, so the painted sections together show it centred.
    const int gruppe = LStTabelleModell::gruppeVon(abschnitt);
    // The group's full width, so that its caption is centred over all its columns.
    int erste = abschnitt, letzte = abschnitt;
    while (erste > 0 && LStTabelleModell::gruppeVon(erste - 1) == gruppe)
        --erste;
    while (letzte + 1 < count() && LStTabelleModell::gruppeVon(letzte + 1) == gruppe)
        ++letzte;
    // For example, sections at 100, 160 and 220 px, each 60 wide, in one group: painting the third
    // gives links = 220 - (220 - 100) = 100 and breite = 220 + 60 - 100 = 180.
    const int links = rect.left() - (sectionViewportPosition(abschnitt) - sectionViewportPosition(erste));
    const int breite = sectionViewportPosition(letzte) + sectionSize(letzte) - sectionViewportPosition(erste);
    const int mitte = rect.height() / 2;
    const QRect oben(links, rect.top(), breite, mitte);
    const QRect unten(rect.left(), rect.top() + mitte, rect.width(), rect.height() - mitte);
    maler->save();
    maler->fillRect(rect, palette().button());
    maler->setPen(palette().mid().color());
    maler->drawRect(unten.adjusted(0, 0, -1, -1));
    // The clip is set after the lower box is drawn, so only the group-wide upper box is cut to
    // this section.
    maler->setClipRect(rect);
    maler->drawRect(oben.adjusted(0, 0, -1, -1));
    maler->setPen(palette().buttonText().color());
    maler->drawText(oben, Qt::AlignCenter, modell_.gruppenTitel(gruppe));
    maler->drawText(unten, Qt::AlignCenter, LStTabelleModell::spaltenTitel().value(abschnitt));
    maler->restore();
}

// --- window -----------------------------------------------------------------------------------------

LStTab::LStTab(data::Mandant& m, QWidget* eltern) : Fensterbasis(eltern), m_(m)
{
    setObjectName(u"LStTab"_s);
    setWindowTitle(u"Lohnsteuertabelle"_s);
    setWindowIcon(frame::Bild1(u"Lohnkonto"_s));
    setzeHilfekontext(720);

    gitter_ = new QTableView(this);
    gitter_->setObjectName(u"SSDBGrid1"_s);
    // The header reads modell_ by reference, a member of this window.
    gitter_->setHorizontalHeader(new GruppenKopf(modell_, gitter_));
    gitter_->setModel(&modell_);
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->setAlternatingRowColors(!frame::programm().opt.TabellenOhneZebramuster);
    gitter_->verticalHeader()->hide();
    gitter_->setWordWrap(true);
    gitter_->setProperty("Hilfezeile", u"Einzelzeile Lohnsteuertabelle"_s);
    // The table's caption bar above the grid: the same title the print puts over the table.
    gitterTitel_ = new QLabel(this);
    gitterTitel_->setObjectName(u"SSDBGrid1_Caption"_s);
    gitterTitel_->setAlignment(Qt::AlignCenter);
    gitterTitel_->setFrameShape(QFrame::Panel);
    gitterTitel_->setFrameShadow(QFrame::Raised);
    gitterTitel_->setAutoFillBackground(true);
    gitterTitel_->setBackgroundRole(QPalette::Button);
    gitterTitel_->setForegroundRole(QPalette::ButtonText);

    const QStringList tags = {u"&Jahr"_s, u"&Art"_s, u"&Zeitraum"_s};
    const QStringList tips = {u"Jahr der Lohnsteuertabelle einstellen"_s, u"Art der Tabelle festlegen"_s, u"Lohnzahlungszeitraum"_s};
    const QStringList hilfen = {u"Welches Jahr soll ausgegeben werden?"_s, u"Art der Steuertabelle auswählen"_s,
                                u"Lohnzahlungszeitraum einstellen"_s};
    const QStringList inhalte[3] = {LStTabelleJahre(), LStTabelleArten(), LStTabelleZeitraeume()};
    auto* unten = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* c = new QComboBox(this);
        c->setObjectName(u"Combo1_%1"_s.arg(i));
        c->addItems(inhalte[i]);
        c->setToolTip(tips[i]);
        c->setProperty("Hilfezeile", hilfen[i]);
        listen_[i] = c;
        auto* l = new QLabel(tags[i], this);
        l->setBuddy(c);
        unten->addWidget(l, 0, i);
        unten->addWidget(c, 1, i);
        // A new year first adjusts the currency options. Nothing recomputes before the first
        // showing.
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, i](int) {
            if (!aktiviert_)
                return;
            if (i == 0)
                jahrGewaehlt();
            LStTabelleBerechnen();
        });
    }
    optionen_[0] = new QRadioButton(u"&DM"_s, this);
    optionen_[0]->setObjectName(u"Option1_0"_s);
    optionen_[0]->setToolTip(u"Währung auf DM einstellen"_s);
    optionen_[1] = new QRadioButton(u"&EUR"_s, this);
    optionen_[1]->setObjectName(u"Option1_1"_s);
    optionen_[1]->setToolTip(u"Währung auf Euro einstellen"_s);
    optionen_[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        optionen_[i]->setProperty("Hilfezeile", u"Auswahl der Währung"_s);
        connect(optionen_[i], &QRadioButton::clicked, this, [this, i] { optionGeklickt(i); });
    }
    auto* waehrung = new QVBoxLayout;
    waehrung->addWidget(optionen_[0]);
    waehrung->addWidget(optionen_[1]);
    unten->addLayout(waehrung, 0, 3, 2, 1);

    const QStringList zTags = {u"ab &Betrag"_s, u"ab &Kinderfreibetrag"_s, u"Anzahl &Folgezeilen"_s, u"KV-Zusatz % AN"_s};
    const QStringList zHilfen = {u"Eingabe ab welchem Betrag ausgegeben werden soll"_s,
                                 u"Eingabe ab welcher Zahl der Kinderfreibeträge ausgegeben werden soll"_s,
                                 u"Anzahl der Folgezeilen ab dem eingestellten Betrag"_s, QString()};
    const double minima[4] = {0, 0.5, 0, 0.5};
    const double maxima[4] = {9999999.99, 99, 99, 99};
    const int stellen[4] = {2, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        auto* z = new steuerelemente::RealEingabe(this);
        z->setObjectName(u"MhRealInput1_%1"_s.arg(i));
        z->setzeNachkommastellen(stellen[i]);
        z->setzeLeerErlaubt(false);
        z->setProperty("Hilfezeile", zHilfen[i]);
        zahlen_[i] = z;
        auto* l = new QLabel(zTags[i], this);
        l->setBuddy(z);
        unten->addWidget(l, 0, 4 + i);
        unten->addWidget(z, 1, 4 + i);
    }
    felderBinden({
        {{}, zahlen_[0], minima[0], maxima[0], {}, zTags[0]},
        {{}, zahlen_[1], minima[1], maxima[1], {}, zTags[1]},
        {{}, zahlen_[2], minima[2], maxima[2], {}, zTags[2]},
        {{}, zahlen_[3], minima[3], maxima[3], {}, zTags[3]},
    });
    for (int i = 0; i < 4; ++i)
        connect(zahlen_[i], &QLineEdit::editingFinished, this, [this, i] { feldVerlassen(i); });
    // These defaults hold only until the stored choices are loaded below.
    zahlen_[0]->setzeWert(30000.0);
    zahlen_[1]->setzeWert(0.5);
    zahlen_[2]->setzeWert(10.0);
    zahlen_[3]->setzeWert(1.1);

    drucken_ = new QPushButton(u"&Drucken"_s, this);
    drucken_->setObjectName(u"Commask_1"_s);
    drucken_->setToolTip(u"Tabelle ausdrucken"_s);
    drucken_->setProperty("Hilfezeile", u"Tabelle ausdrucken"_s);
    schliessen_ = new QPushButton(u"Schließen"_s, this);
    schliessen_->setObjectName(u"Commask_0"_s);
    schliessen_->setProperty("Hilfezeile", u"Fenster schließen"_s);
    connect(drucken_, &QPushButton::clicked, this, &LStTab::drucken);
    connect(schliessen_, &QPushButton::clicked, this, &LStTab::close);
    unten->addWidget(drucken_, 0, 8);
    unten->addWidget(schliessen_, 1, 8);

    // Only widgets that carry a Hilfezeile property get the filter, so this must follow every
    // setProperty above.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("Hilfezeile").isValid())
            w->installEventFilter(this);

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 6);
    haupt->setSpacing(0);
    haupt->addWidget(gitterTitel_);
    haupt->addWidget(gitter_, 1);
    haupt->addSpacing(6);
    haupt->addLayout(unten);
    resize(1100, 640);

    // --- loading: the stored choices ---
    const LStTabelleEinstellung e = LStTabelleEinstellungLesen(m_.EinstellungLesen(u"LStTabelle:"_s, LStTabelleVorgabe));
    try {
        // The stored amount is text; if it cannot be converted, the amount is zero.
        zahlen_[0]->setzeWert(QVariant::fromValue(basis::CCur(basis::Wert(e.betrag))));
    } catch (const basis::Fehler&) {
        zahlen_[0]->setzeWert(QVariant::fromValue(Currency{}));
    }
    // The year list runs newest first, so a stored year two below LStTabelleLetztesJahr selects
    // index 2.
    listen_[0]->setCurrentIndex(LStTabelleLetztesJahr - e.jahr);
    listen_[1]->setCurrentIndex(e.art);
    listen_[2]->setCurrentIndex(e.zeitraum);
    const QString* teile[3] = {&e.kinderfreibetrag, &e.folgezeilen, &e.kvZusatz};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Only text that parses replaces a default. The value passes through float, the precision
        // eingaben uses for the child allowance.
        const double d = basis::ZahlAusText(*teile[i], &ok);
        if (ok)
            zahlen_[i + 1]->setzeWert(static_cast<double>(static_cast<float>(d)));
    }
    // Runs after the lists are set, so jahr() already reads the stored year.
    waehrungNachJahr(m_.EuroAktiv);
}

// The grid shows a model of this window, which is gone before the base hides the grid; the fields
// losing the focus then must not reach this window any more.
LStTab::~LStTab()
{
    for (QObject* k : findChildren<QObject*>()) {
        k->disconnect(this);
        k->removeEventFilter(this);
    }
    // The view lets go of modell_ before the member is destroyed.
    gitter_->setModel(nullptr);
}

// The year is the list text; text that is not a number gives 0, which closeEvent replaces.
int LStTab::jahr() const { return listen_[0]->currentText().toInt(); }

// The currency options when the window loads: euro only from 2002, and from 1999 when the client's
// period is in euro; below 2002 both stay selectable (euro before 1999 is refused when clicked).
void LStTab::waehrungNachJahr(bool euroVorgabe)
{
    const int j = jahr();
    // For example, 2000 with the euro default gives EUR, 2000 without it gives DM, and 2002 gives
    // EUR with DM disabled.
    if (j >= 2002 || (j >= 1999 && euroVorgabe))
        optionen_[1]->setChecked(true);
    else
        optionen_[0]->setChecked(true);
    optionen_[0]->setEnabled(j < 2002);
    optionen_[1]->setEnabled(true);
    // The KV surcharge field is usable only from 2015.
    zahlen_[3]->setEnabled(j >= 2015);
}

void LStTab::jahrGewaehlt()
{
    // The option events must not compute while the options follow the year.
    aktiviert_ = false;
    const int j = jahr();
    // DM is forced below 1999 before euro is disabled, so no option is left checked but disabled.
    if (j < 1999 && optionen_[1]->isChecked())
        optionen_[0]->setChecked(true);
    optionen_[1]->setEnabled(j >= 1999);
    if (j >= 2002)
        optionen_[1]->setChecked(true);
    optionen_[0]->setEnabled(j < 2002);
    zahlen_[3]->setEnabled(j >= 2015);
    aktiviert_ = true;
}

void LStTab::optionGeklickt(int i)
{
    if (!aktiviert_)
        return;
    // Needed because waehrungNachJahr leaves EUR enabled below 1999.
    if (i == 1 && jahr() < 1999) {
        dialoge::MsgBox(u"Die Berechnung in Euro ist erst ab 1999 möglich!"_s, dialoge::vbNurOK, QString());
        optionen_[0]->setChecked(true);
        return;
    }
    LStTabelleBerechnen();
}

void LStTab::feldVerlassen(int i)
{
    // Leaving the KV field never recomputes. The other fields recompute only when their value
    // differs from the one used last.
    if (!aktiviert_ || i == 3)
        return;
    const LStTabelleEingaben e = eingaben();
    const bool anders = i == 0 ? e.startBetrag != letzterBetrag_
                        : i == 1 ? e.kinderfreibetrag != letzterKinderfreibetrag_
                                 : e.folgezeilen != letzteFolgezeilen_;
    if (anders)
        LStTabelleBerechnen();
}

LStTabelleEingaben LStTab::eingaben() const
{
    LStTabelleEingaben e;
    e.jahr = jahr();
    e.art = std::max(0, listen_[1]->currentIndex());
    // The period list index is 0-based, and the computation takes it 1-based.
    e.zeitraum = std::max(0, listen_[2]->currentIndex()) + 1;
    e.euro = optionen_[1]->isChecked();
    try {
        // The amount is parsed from the shown text; text that fails to parse gives zero.
        e.startBetrag = basis::CCur(basis::Wert(zahlen_[0]->text()));
    } catch (const basis::Fehler&) {
        e.startBetrag = {};
    }
    const QVariant kfb = zahlen_[1]->wert();
    e.kinderfreibetrag = kfb.isNull() ? 0.0f : static_cast<float>(kfb.toDouble());
    const QVariant zeilen = zahlen_[2]->wert();
    // An empty field keeps the previous count. Otherwise the value is clamped to 0..99 and
    // rounded, so 12.6 gives 13.
    e.folgezeilen = zeilen.isNull() ? letzteFolgezeilen_ : static_cast<int>(std::lround(std::clamp(zeilen.toDouble(), 0.0, 99.0)));
    e.kvZusatz = zahlen_[3]->wert().toDouble();
    e.abrMonat = m_.AbrMonat;
    e.satzKiSt = static_cast<float>(konstanten::aktuell().SatzKiStNormal.alsDouble());
    return e;
}

void LStTab::LStTabelleBerechnen()
{
    m_.umgebung().Hilfe(u"Berechnung wird durchgeführt! Bitte warten..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LStTabelleEingaben e = eingaben();
    // The used values are stored first, for feldVerlassen to compare against.
    letzteFolgezeilen_ = e.folgezeilen;
    letzterKinderfreibetrag_ = e.kinderfreibetrag;
    letzterBetrag_ = e.startBetrag;
    // Repainting is suspended while the model is filled and the sizes are set.
    gitter_->setUpdatesEnabled(false);
    auswertungen::LStTabelleBerechnen(e, modell_);
    gitterTitel_->setText(modell_.titel());
    groessenSetzen();
    gitter_->setUpdatesEnabled(true);
    gitter_->scrollToTop();
    QApplication::processEvents();
    QApplication::restoreOverrideCursor();
    m_.umgebung().Hilfe(QString());
}

// Row height for the six class lines; the groups fit their captions.
void LStTab::groessenSetzen()
{
    const QFontMetrics fm(gitter_->font());
    // The row height is 1.03 times the height of the six lines "I" to "VI", rounded up, plus 4 px.
    const int zeile = static_cast<int>(std::ceil(1.03 * fm.boundingRect(QRect(0, 0, 1000, 1000), 0, u"I\nII\nIII\nIV\nV\nVI"_s).height())) + 4;
    gitter_->verticalHeader()->setDefaultSectionSize(zeile);
    // Amount columns get 1.2 times the width of "000.000,00" plus 8 px.
    const int betrag = static_cast<int>(1.2 * fm.horizontalAdvance(u"000.000,00"_s)) + 8;
    const int kfb = static_cast<int>(1.2 * fm.horizontalAdvance(u"Kinderfreibetrag: 0,0"_s));
    gitter_->setColumnWidth(0, betrag);
    gitter_->setColumnWidth(1, 2 * fm.horizontalAdvance(u"VI"_s) + 10);
    gitter_->setColumnWidth(2, betrag);
    // From column 3 on, each column gets half of 1.2 times the width of "Kinderfreibetrag: 0,0",
    // plus 2 px.
    for (int c = 3; c < LStTabelleModell::Spalten; ++c)
        gitter_->setColumnWidth(c, kfb / 2 + 2);
    // The group captions span several columns, so the header is repainted after the widths change.
    gitter_->horizontalHeader()->viewport()->update();
}

void LStTab::drucken()
{
    const QVariant kfb = zahlen_[1]->wert();
    // An empty child allowance is passed as 0.
    LStTabelleDrucken(m_, modell_, kfb.isNull() ? 0.0 : kfb.toDouble(), windowTitle());
    QApplication::processEvents();
}

void LStTab::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    if (aktiviert_)
        return;
    LStTabelleBerechnen();
    aktiviert_ = true;
}

void LStTab::closeEvent(QCloseEvent* e)
{
    // The choices are written only once, and before the base handles the event.
    if (!geschlossen_) {
        geschlossen_ = true;
        LStTabelleEinstellung s;
        s.betrag = zahlen_[0]->text();
        // A year of 0 is stored as LStTabelleLetztesJahr.
        s.jahr = jahr() > 0 ? jahr() : LStTabelleLetztesJahr;
        s.art = std::max(0, listen_[1]->currentIndex());
        s.zeitraum = std::max(0, listen_[2]->currentIndex());
        s.kinderfreibetrag = zahlen_[1]->text();
        s.folgezeilen = zahlen_[2]->text();
        s.kvZusatz = zahlen_[3]->text();
        m_.EinstellungSchreiben(u"LStTabelle:"_s, LStTabelleEinstellungText(s));
        m_.umgebung().Hilfe(QString());
    }
    Fensterbasis::closeEvent(e);
}

bool LStTab::tasteVorschau(QKeyEvent* e)
{
    // Enter without modifiers moves the focus on, as Tab does; on the two buttons, the base
    // handles it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        if (QWidget* f = QApplication::focusWidget(); f == drucken_ || f == schliessen_)
            return Fensterbasis::tasteVorschau(e);
        focusNextChild();
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void LStTab::escape() { close(); }

bool LStTab::eventFilter(QObject* o, QEvent* e)
{
    // Only FocusIn changes the help line; every event still goes on to the base.
    if (e->type() == QEvent::FocusIn)
        if (const QVariant t = o->property("Hilfezeile"); t.isValid())
            m_.umgebung().Hilfe(t.toString());
    return Fensterbasis::eventFilter(o, e);
}

void LStTabRegistrieren()
{
    // The factory gives nullptr when no client is open.
    frame::registriereFenster(u"LStTab"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new LStTab(m, eltern);
    });
}

} // namespace auswertungen::fenster
