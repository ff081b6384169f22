/*
 * Shows a list core (`Liste`) as a window: a read-only grid, the option and sort controls, and a
 * toolbar for search, export, print and close. Each user action writes the chosen index or value
 * into the core, calls the core's matching `_Click` or change handler, and then `zeigen()` copies
 * the core's whole state back into the controls with their signals blocked. The core calls back
 * through `Data1.nachRefresh` (which rebinds the grid) and `zeileMarkieren`. Those callbacks must
 * be set before `laden()` so that the first load already fills the grid. `ListeFrmRegistrieren`
 * makes the window available to the window factory under "ListeFrm".
 */
#include "listen/fenster/ListeFrm.h"

#include "data/Mandant.h"
#include "frame/Listendefinition.h"
#include "frame/Listenspalten.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Datsuche.h"
#include "frame/fenster/ExportDialog.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/Symbole.h"
#include "listen/ListenArten.h"
#include "listen/ListenDruck.h"
#include "listen/ListenExport.h"
#include "plattform/bericht/Job.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace listen::fenster {

namespace {

// A function-local static hook that all list windows share. While it is empty, `exportieren` runs
// the export dialog modally with `exec()`; once set, the hook is given the dialog instead.
ListeFrm::ExportDialogZeigen& exportZeigen()
{
    static ListeFrm::ExportDialogZeigen f;
    return f;
}

// Copies one `Auswahlliste` into a combo box and its optional label. The signal blocker keeps
// these programmatic changes from emitting the combo's signals. The items are cleared and re-added
// only when the text list differs, so an unchanged list only gets its index, visibility and
// enabled state set.
void auswahlZeigen(QComboBox* c, QLabel* l, const Auswahlliste& a)
{
    const QSignalBlocker sperre(c);
    QStringList jetzt;
    for (int i = 0; i < c->count(); ++i)
        jetzt << c->itemText(i);
    if (jetzt != a.eintraege) {
        c->clear();
        c->addItems(a.eintraege);
    }
    c->setCurrentIndex(a.index);
    c->setVisible(a.sichtbar);
    c->setEnabled(a.aktiv);
    if (l) {
        l->setText(a.beschriftung);
        l->setVisible(a.sichtbar);
    }
}

// Only `Rechts` gives right alignment; every other value gives left. Both are vertically centred.
Qt::Alignment ausrichtung(SonderSpalte::Ausrichtung a)
{
    if (a == SonderSpalte::Ausrichtung::Rechts)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// Replaces the hook for every list window; passing an empty function brings back the modal
// `exec()`.
void ListeFrm::setzeExportDialogZeigen(ExportDialogZeigen f) { exportZeigen() = std::move(f); }

// The order matters. `daten` sets up the core before the controls are built. The callbacks are
// hooked before `laden()`, so its refresh reaches `binden()`. The icon and help context are read
// only after loading, and `zeigen()` fills the controls last.
ListeFrm::ListeFrm(data::Mandant& m, int ZusatzJournal, int Art, QWidget* eltern)
    : steuerelemente::Fensterbasis(eltern), m_(m), liste_(std::make_unique<Liste>(m))
{
    setObjectName(QStringLiteral("ListeFrm"));
    liste_->daten(ZusatzJournal, Art);
    aufbauen();
    liste_->Data1.nachRefresh = [this] { binden(); };
    liste_->zeileMarkieren = [this] { zeileMarkieren(); };
    liste_->laden();
    setWindowIcon(frame::Bild1(liste_->Symbol));
    setzeHilfekontext(liste_->Hilfekontext);
    zeigen();
}

// Both callbacks capture `this`, so they are cleared here, before the members (the core among
// them) are destroyed.
ListeFrm::~ListeFrm()
{
    liste_->Data1.nachRefresh = nullptr;
    liste_->zeileMarkieren = nullptr;
}

void ListeFrm::aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(4, 4, 4, 4);
    haupt->setSpacing(4);
    gitterTitel_ = new QLabel(this);
    gitterTitel_->setObjectName(QStringLiteral("GitterTitel"));
    gitterTitel_->setAlignment(Qt::AlignCenter);
    gitterTitel_->setFrameShape(QFrame::StyledPanel);
    haupt->addWidget(gitterTitel_);
    gitter_ = new steuerelemente::Gitter(this);
    gitter_->setObjectName(QStringLiteral("SSDBGrid1"));
    gitter_->modell()->setzeErlaubt(false, false, false);
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->setSelectionMode(QAbstractItemView::SingleSelection);
    gitter_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    gitter_->setContextMenuPolicy(Qt::CustomContextMenu);
    haupt->addWidget(gitter_, 1);

    auto* unten = new QHBoxLayout;
    optionen_ = new QGroupBox(QStringLiteral("Optionen"), this);
    optionen_->setObjectName(QStringLiteral("VSElastic1_1"));
    auto* og = new QGridLayout(optionen_);
    // Creates a label buddied to the control, so its mnemonic moves focus there. It is recorded in
    // `beschriftungen_`, where `zeigen` finds it later to set its text and visibility.
    const auto label = [this](QWidget* w) {
        auto* l = new QLabel(this);
        l->setBuddy(w);
        beschriftungen_[w] = l;
        return l;
    };
    // Control i sits in grid column 2i+1 with its label in column 2i; for i = 1 the label takes
    // column 2 and the combo column 3.
    for (int i = 0; i < 2; ++i) {
        combo2_[i] = new QComboBox(optionen_);
        combo2_[i]->setObjectName(QStringLiteral("Combo2_%1").arg(i));
        combo2_[i]->setMinimumWidth(170);
        og->addWidget(label(combo2_[i]), 0, i * 2);
        og->addWidget(combo2_[i], 0, i * 2 + 1);
    }
    for (int i = 0; i < 2; ++i) {
        text1_[i] = new QLineEdit(optionen_);
        text1_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        text1_[i]->setMaxLength(10);
        og->addWidget(label(text1_[i]), 1, i * 2);
        og->addWidget(text1_[i], 1, i * 2 + 1);
    }
    combo3_ = new QComboBox(optionen_);
    combo3_->setObjectName(QStringLiteral("Combo3"));
    og->addWidget(label(combo3_), 2, 0);
    // `combo3_` spans columns 1 to 3, under both pairs above it.
    og->addWidget(combo3_, 2, 1, 1, 3);
    unten->addWidget(optionen_, 3);

    sortierung_ = new QGroupBox(QStringLiteral("Sortierung/Reihenfolge"), this);
    sortierung_->setObjectName(QStringLiteral("VSElastic1_3"));
    auto* sg = new QGridLayout(sortierung_);
    combo1_ = new QComboBox(sortierung_);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setMinimumWidth(160);
    sg->addWidget(combo1_, 0, 0, 1, 2);
    option1_[0] = new QRadioButton(QStringLiteral("&aufstg."), sortierung_);
    option1_[0]->setObjectName(QStringLiteral("Option1_0"));
    option1_[0]->setToolTip(QStringLiteral("aufsteigende Reihenfolge"));
    option1_[1] = new QRadioButton(QStringLiteral("a&bstg."), sortierung_);
    option1_[1]->setObjectName(QStringLiteral("Option1_1"));
    option1_[1]->setToolTip(QStringLiteral("absteigende Reihenfolge"));
    // This is only a start value; `zeigen()` sets the button from `Option1Aufsteigend`.
    option1_[0]->setChecked(true);
    sg->addWidget(option1_[0], 1, 0);
    sg->addWidget(option1_[1], 1, 1);
    selektiv_ = new QCheckBox(QStringLiteral("&Selektiv-Druck"), sortierung_);
    selektiv_->setObjectName(QStringLiteral("Selektivdruck"));
    selektiv_->setToolTip(QStringLiteral("Selektiv-Druck ein/ausschalten"));
    sg->addWidget(selektiv_, 2, 0, 1, 2);
    unten->addWidget(sortierung_, 2);
    haupt->addLayout(unten);

    leiste_ = new steuerelemente::SchluesselLeiste(QStringLiteral("Toolbar1"), this);
    leiste_->setObjectName(QStringLiteral("Toolbar1"));
    leiste_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    leiste_->knopfHinzufuegen(QStringLiteral("Suchen <F3>"), QStringLiteral("Suchen"), QStringLiteral("Suchen"),
                              QStringLiteral("Suchmenü aufrufen"), frame::Bild2(QStringLiteral("Suchen")));
    leiste_->knopfHinzufuegen(QStringLiteral("&Export"), QStringLiteral("Export"), QStringLiteral("Export"),
                              QStringLiteral("Dateiexport durchführen"), frame::Bild2(QStringLiteral("Export")));
    leiste_->knopfHinzufuegen(QStringLiteral("&Drucken"), QStringLiteral("Drucken"), QStringLiteral("Drucken"),
                              QStringLiteral("Druckausgabe"), frame::Bild2(QStringLiteral("Drucken")));
    leiste_->addSeparator();
    leiste_->knopfHinzufuegen(QStringLiteral("Schließen"), QStringLiteral("Schließen"), QStringLiteral("Schließen"),
                              QStringLiteral("Arbeitsfenster schließen"), frame::Bild2(QStringLiteral("Schließen")));
    haupt->addWidget(leiste_);
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, &ListeFrm::befehl);

    // The user's choices go to the core; the core's state is then shown again.
    connect(combo1_, &QComboBox::activated, this, [this](int i) {
        liste_->Combo1.index = i;
        liste_->Combo1_Click();
        zeigen();
    });
    for (int k = 0; k < 2; ++k)
        connect(combo2_[k], &QComboBox::activated, this, [this, k](int i) {
            liste_->Combo2[k].index = i;
            liste_->Combo2_Click(k);
            zeigen();
        });
    connect(combo3_, &QComboBox::activated, this, [this](int i) {
        liste_->Combo3.index = i;
        liste_->Combo3_Click();
        zeigen();
    });
    for (int k = 0; k < 2; ++k)
        connect(option1_[k], &QRadioButton::clicked, this, [this, k] {
            liste_->Option1_Click(k);
            zeigen();
        });
    connect(selektiv_, &QCheckBox::clicked, this, &ListeFrm::selektivdruckGeklickt);

    connect(gitter_, &steuerelemente::Gitter::kopfKlick, this, &ListeFrm::kopfKlick);
    connect(gitter_, &steuerelemente::Gitter::tastenDruck, this, &ListeFrm::gitterZeichen);
    // Escape in the grid closes the window. The key is set to 0 so the grid does not handle it as
    // well.
    connect(gitter_, &steuerelemente::Gitter::tasteRunter, this, [this](int& taste, Qt::KeyboardModifiers) {
        if (taste == Qt::Key_Escape) {
            taste = 0;
            close();
        }
    });
    // In selective print the user's multi-row selection must stay, so moving the cell selects the
    // row only in normal mode.
    connect(gitter_, &steuerelemente::Gitter::zeileSpalteGewechselt, this, [this](int, int) {
        if (!liste_->Selektivdruck)
            zeileMarkieren();
    });
    connect(gitter_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        dao::Recordset* rs = liste_->Data1.Recordset();
        if (liste_->SonderlisteAktiv || !rs)
            return;
        frame::ListenMenue(this, liste_->ListenArt, *rs, gitter_, true, m_.MandantDB());
    });
    // Stores a changed width in the list definition, in twips, clamped to 32767 to fit `int16_t`.
    // For example, 45000 twips is stored as 32767. Nothing happens for special lists, before
    // `FensterBereit`, or when the definition has no widths at all. A column beyond the stored
    // ones extends the vector with zeros.
    connect(gitter_, &steuerelemente::Gitter::spaltenbreiteGeaendert, this, [this](int spalte, int, int neu) {
        if (liste_->SonderlisteAktiv || !liste_->FensterBereit)
            return;
        frame::ListenDefinition* d = frame::ListenDefinitionVon(liste_->ListenArt);
        if (!d || d->ListenSpaltenbreiten.empty() || spalte < 0)
            return;
        if (static_cast<size_t>(spalte) >= d->ListenSpaltenbreiten.size())
            d->ListenSpaltenbreiten.resize(static_cast<size_t>(spalte) + 1, 0);
        d->ListenSpaltenbreiten[static_cast<size_t>(spalte)] =
            static_cast<std::int16_t>(std::min(32767.0, std::round(frame::PixelInTwips(neu, gitter_))));
    });
    // The row height is saved in twips, without the clamp used for widths.
    connect(gitter_, &steuerelemente::Gitter::zeilenhoeheGeaendert, this, [this](int hoehe) {
        if (liste_->SonderlisteAktiv)
            return;
        if (frame::ListenDefinition* d = frame::ListenDefinitionVon(liste_->ListenArt))
            d->ListenZeilenhoehe = frame::PixelInTwips(hoehe, gitter_);
    });

    // These controls pass their events through `eventFilter`, which shows the help text on focus
    // and commits the from/to fields on focus loss.
    for (QWidget* w : std::initializer_list<QWidget*>{combo1_, combo2_[0], combo2_[1], combo3_, text1_[0], text1_[1], option1_[0],
                                                      option1_[1], selektiv_, gitter_})
        w->installEventFilter(this);
    resize(900, 560);
}

// Gives null for a control that `label` did not register.
QLabel* ListeFrm::beschriftung(QWidget* steuerelement) const { return beschriftungen_.value(steuerelement); }

void ListeFrm::hilfe(const QString& text)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(text);
}

// Pushes the core's state into every control. The text fields are rewritten only when they differ,
// so an unchanged field keeps its cursor. Only the selective checkbox has its signals blocked
// while it is set.
void ListeFrm::zeigen()
{
    const Liste& l = *liste_;
    setWindowTitle(l.Titel);
    gitterTitel_->setText(l.GitterTitel);
    auswahlZeigen(combo1_, nullptr, l.Combo1);
    for (int i = 0; i < 2; ++i)
        auswahlZeigen(combo2_[i], beschriftungen_.value(combo2_[i]), l.Combo2[i]);
    auswahlZeigen(combo3_, beschriftungen_.value(combo3_), l.Combo3);
    for (int i = 0; i < 2; ++i) {
        // The value is never null here, because `aufbauen` registered a label for both text
        // fields.
        beschriftungen_.value(text1_[i])->setText(l.Text1Beschriftung[i]);
        if (text1_[i]->text() != l.Text1[i])
            text1_[i]->setText(l.Text1[i]);
    }
    for (int i = 0; i < 2; ++i) {
        const QSignalBlocker sperre(option1_[i]);
        option1_[i]->setEnabled(l.OptionenAktiv);
    }
    (l.Option1Aufsteigend ? option1_[0] : option1_[1])->setChecked(true);
    const QSignalBlocker sperre(selektiv_);
    selektiv_->setChecked(l.Selektivdruck);
}

// Called after each refresh of the core. The first call builds the columns, and that builds the
// binding too; later calls rebind the existing columns. When there are rows but no current one,
// the first row becomes current.
void ListeFrm::binden()
{
    dao::Recordset* rs = liste_->Data1.Recordset();
    if (!rs)
        return;
    if (!liste_->SpaltenAufgebaut) {
        spaltenAufbauen();
        liste_->SpaltenAufgebaut = true;
    } else {
        gitter_->binden(*rs);
    }
    if (gitter_->modell()->zeilenAnzahl() > 0 && gitter_->aktuelleZeile() < 0)
        gitter_->gehe(0);
}

// Needs a recordset, which `binden` checks. Normal lists take their columns from the list
// definition.
void ListeFrm::spaltenAufbauen()
{
    dao::Recordset& rs = *liste_->Data1.Recordset();
    if (!liste_->SonderlisteAktiv) {
        frame::ListeSpaltenAufbauen(*gitter_, liste_->ListenArt, true, rs, m_.MandantDB(), &rs);
        gitter_->setSelectionMode(liste_->Selektivdruck ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        return;
    }
    // The fixed column set of the special list, its widths as shares of the grid's width.
    const double f = gitter_->width() / 100.0;
    std::vector<steuerelemente::GitterSpalte> spalten;
    for (const SonderSpalte& s : SonderSpalten(liste_->ListenArt, liste_->Combo3.index)) {
        steuerelemente::GitterSpalte g;
        g.name = s.feld;
        g.caption = s.caption;
        // A field the query does not deliver leaves an empty column, as the list definition's do.
        g.feld = rs.Fields().enthaelt(s.feld) ? s.feld : QString();
        g.typ = s.typ;
        // The field's own type is used only when the special column names none and the query
        // delivers the field.
        if (!g.feld.isEmpty() && !g.typ)
            g.typ = rs.Fields(s.feld).Type();
        g.format = s.format;
        g.ausrichtung = ausrichtung(s.ausrichtung);
        // Boolean columns are shown as check boxes.
        if (g.typ == dao::Typ::Boolean)
            g.stil = steuerelemente::SpaltenStil::Kontrollkaestchen;
        g.gesperrt = true;
        g.position = s.position;
        // Truncates toward zero, so 8 × 12.5 = 100.0 gives 100 and 7.5 × 3 = 22.5 gives 22.
        g.breite = static_cast<int>(static_cast<float>(f * s.prozent));
        spalten.push_back(g);
    }
    // Repainting is off while the new columns are bound.
    gitter_->setUpdatesEnabled(false);
    gitter_->binden(rs, std::move(spalten));
    gitter_->setUpdatesEnabled(true);
}

// In selective print the selection is left to the user. Otherwise the current row is selected, or
// the first row becomes current when there is none.
void ListeFrm::zeileMarkieren()
{
    if (liste_->Selektivdruck)
        return;
    const int z = gitter_->aktuelleZeile();
    if (z >= 0)
        gitter_->selectRow(z);
    else if (gitter_->modell()->zeilenAnzahl() > 0)
        gitter_->gehe(0);
}

// A header click sorts by that column; a click on the column already sorted flips the direction.
// For example, sorted by "Name" ascending, clicking "Name" calls `Option1_Click(1)` and the list
// turns descending. The click is ignored when the sort combo is inactive, when the column index is
// outside the model, or when the header is not among the sort entries.
void ListeFrm::kopfKlick(int spalte)
{
    Liste& l = *liste_;
    if (!l.Combo1.aktiv || spalte < 0 || spalte >= gitter_->modell()->columnCount())
        return;
    // A list column shows its field without the table; the sort list names it whole.
    const QString kopf = l.SonderlisteAktiv ? gitter_->modell()->spalte(spalte).caption : gitter_->modell()->spalte(spalte).name;
    if (kopf != l.Combo1.text()) {
        const int i = static_cast<int>(l.Combo1.eintraege.indexOf(kopf));
        if (i < 0)
            return;
        l.Combo1.index = i;
        l.Combo1_Click();
    } else {
        l.Option1_Click(l.Option1Aufsteigend ? 1 : 0);
    }
    zeigen();
}

// Enter (13) moves focus to the next control. Codes from 32 to 255 are always consumed, even when
// no letter search runs; other codes stay with the grid. The search needs a normal list with a
// recordset, a chosen sort field and selective print off.
void ListeFrm::gitterZeichen(int& zeichen)
{
    if (zeichen == 13) {
        zeichen = 0;
        focusNextChild();
        return;
    }
    if (zeichen < 32 || zeichen > 255)
        return;
    Liste& l = *liste_;
    dao::Recordset* rs = l.Data1.Recordset();
    const QChar c(zeichen);
    zeichen = 0;
    if (l.Selektivdruck || l.SonderlisteAktiv || !rs || l.Combo1.text().isEmpty())
        return;
    frame::BuchstabensucheImGitter(*gitter_, *rs, c, l.BuchstabenFilter, l.Combo1.text());
}

// Switching on keeps the current row selected as the start of the multi-selection. Switching off
// returns to the single current row.
void ListeFrm::selektivdruckGeklickt(bool an)
{
    liste_->Selektivdruck = an;
    gitter_->setSelectionMode(an ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (an) {
        if (gitter_->modell()->zeilenAnzahl() > 0 && gitter_->aktuelleZeile() >= 0)
            gitter_->selectRow(gitter_->aktuelleZeile());
    } else {
        zeileMarkieren();
    }
}

void ListeFrm::befehl(const QString& schluessel)
{
    if (schluessel == QStringLiteral("Schließen"))
        close();
    else if (schluessel == QLatin1String("Suchen"))
        suchen();
    else if (schluessel == QLatin1String("Drucken"))
        drucken();
    else if (schluessel == QLatin1String("Export")) {
        // For lists that hand over payments, the export key runs that transfer instead of the file
        // export. Pending events are processed before focus goes back to the widget that had it.
        if (liste_->zahlungenUebergeben()) {
            fokus_ = QApplication::focusWidget();
            ZahlungenUebergeben(*liste_, this);
            QApplication::processEvents();
            fokusZurueck();
        } else {
            exportieren();
        }
    }
}

void ListeFrm::suchen()
{
    liste_->suchen(frame::SuchDialogFenster(this));
    zeigen();
}

// The dialog lives in an inner scope, so it is destroyed before the export runs. An empty file
// name cancels. A name without a folder is placed in the data folder. Without a recordset the
// dialog still appears, but nothing is written.
void ListeFrm::exportieren()
{
    dao::Recordset* rs = liste_->Data1.Recordset();
    ExportParameter p;
    {
        frame::ExportDialog d(this);
        d.nameFeld()->setText(ExportStandardDatei(m_.DatenPfad));
        if (exportZeigen())
            exportZeigen()(d);
        else
            d.exec();
        const QString name = d.dateiName();
        if (name.isEmpty())
            return;
        p.datei = ExportPfad(name, m_.DatenPfad);
        p.feldnamen = d.feldnamenZeile();
        p.anfuehrungszeichen = d.anfuehrungszeichen();
        p.trennzeichen = d.trennzeichen();
    }
    // Handles pending events so the window repaints after the dialog closes, before the export
    // starts.
    QApplication::processEvents();
    if (rs)
        ListeExportieren(*rs, p);
}

// Uses the program's print job when there is one. Otherwise one job of its own is created on first
// use and kept for later prints. In selective print only the marked rows' bookmarks are passed;
// otherwise the list is empty.
void ListeFrm::drucken()
{
    fokus_ = QApplication::focusWidget();
    bericht::Job* job = bericht::programmJob();
    if (!job) {
        if (!eigenerJob_)
            eigenerJob_ = std::make_unique<bericht::Job>();
        job = eigenerJob_.get();
    }
    const QList<dao::Bookmark> markiert = liste_->Selektivdruck ? gitter_->SelBookmarks() : QList<dao::Bookmark>();
    ListeDrucken(*liste_, *job, markiert, windowTitle());
    fokusZurueck();
}

// Focus is returned only to a widget that is still inside this window.
void ListeFrm::fokusZurueck()
{
    if (fokus_ && isAncestorOf(fokus_))
        fokus_->setFocus();
}

// The keys of the window are taken here; a key left to the controls would reach the window a second
// time on its way up through the parents.
bool ListeFrm::tasteVorschau(QKeyEvent* e)
{
    // Only Shift, Ctrl and Alt count, so modifiers such as keypad do not stop a match.
    const Qt::KeyboardModifiers mod = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (e->key()) {
    case Qt::Key_F2:
        // Shift+F2 opens the calculator without value transfer; the `QPointer` turns null if the
        // old focus widget is deleted meanwhile. F2 with any other modifiers is not handled and
        // returns false.
        if (mod == Qt::ShiftModifier) {
            QPointer<QWidget> vorher = QApplication::focusWidget();
            {
                frame::Rechner r(this);
                r.setzeUebernahme(false);
                r.exec();
            }
            if (vorher)
                vorher->setFocus();
            return true;
        }
        return false;
    // F3 and F8 act regardless of modifiers. Ctrl+R, Ctrl+D and Ctrl+E need exactly Ctrl; with
    // other modifiers those keys go to the base class.
    case Qt::Key_F3:
        befehl(QStringLiteral("Suchen"));
        return true;
    case Qt::Key_F8:
        liste_->naechsteSortierspalte();
        zeigen();
        return true;
    case Qt::Key_R:
        if (mod == Qt::ControlModifier) {
            liste_->auffrischen();
            return true;
        }
        break;
    case Qt::Key_D:
        if (mod == Qt::ControlModifier) {
            befehl(QStringLiteral("Drucken"));
            return true;
        }
        break;
    case Qt::Key_E:
        if (mod == Qt::ControlModifier) {
            befehl(QStringLiteral("Export"));
            return true;
        }
        break;
    default: break;
    }
    return steuerelemente::Fensterbasis::tasteVorschau(e);
}

void ListeFrm::escape() { close(); }

// Runs once, on the first show. The core is activated first. A saved row height is applied only
// when it is positive and smaller than half the grid's height: a 30 px row in a 400 px grid is
// applied, a 250 px row is not.
void ListeFrm::showEvent(QShowEvent* e)
{
    steuerelemente::Fensterbasis::showEvent(e);
    if (aktiviert_)
        return;
    aktiviert_ = true;
    liste_->aktivieren();
    if (const frame::ListenDefinition* d = frame::ListenDefinitionVon(liste_->ListenArt)) {
        const int hoehe = frame::TwipsInPixel(d->ListenZeilenhoehe, gitter_);
        if (d->ListenZeilenhoehe > 0 && gitter_->height() / 2 > hoehe)
            gitter_->setzeZeilenhoehe(hoehe);
    }
    zeigen();
    zeileMarkieren();
    gitter_->setFocus();
}

// The help line is cleared only when the close is accepted.
void ListeFrm::closeEvent(QCloseEvent* e)
{
    steuerelemente::Fensterbasis::closeEvent(e);
    if (e->isAccepted())
        hilfe(QString());
}

// On focus-in, shows the control's help text. A from/to field also selects all its text and
// remembers the value. On focus-out, a changed value (say "A" to "M") goes to the core,
// `vonBisGeaendert` runs and the controls are shown again; an unchanged value does nothing.
bool ListeFrm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == combo1_)
            hilfe(QStringLiteral("Sortierfeld auswählen"));
        else if (o == combo2_[0])
            hilfe(QStringLiteral("Allgemeine Selektion auswählen"));
        else if (o == combo2_[1])
            hilfe(QStringLiteral("Spezielle Selektion auswählen"));
        else if (o == combo3_)
            hilfe(QStringLiteral("Sonderliste auswählen"));
        else if (o == option1_[0] || o == option1_[1])
            hilfe(QStringLiteral("Sortierfolge auswählen"));
        else if (o == selektiv_)
            hilfe(QStringLiteral("Selektivdruck ein/aus"));
        else if (o == gitter_)
            hilfe(QStringLiteral("Blättern in den Daten"));
        for (int i = 0; i < 2; ++i)
            if (o == text1_[i]) {
                hilfe(QStringLiteral("Selektion eingeben auf ") + liste_->VonBisFeld);
                text1_[i]->selectAll();
                fokusWert_ = text1_[i]->text();
            }
    } else if (e->type() == QEvent::FocusOut) {
        for (int i = 0; i < 2; ++i)
            if (o == text1_[i] && text1_[i]->text() != fokusWert_) {
                fokusWert_ = text1_[i]->text();
                liste_->Text1[i] = text1_[i]->text();
                liste_->vonBisGeaendert();
                zeigen();
            }
    }
    return steuerelemente::Fensterbasis::eventFilter(o, e);
}

// The factory gives no window when the current client is not open or the list type is not a list
// type. The first "daten" entry is the extra journal and the second the list type; a missing entry
// counts as 0.
void ListeFrmRegistrieren()
{
    frame::registriereFenster(QStringLiteral("ListeFrm"), [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        const QVariantList d = a.eingaben.value(QStringLiteral("daten")).toList();
        const int zusatz = d.size() > 0 ? d[0].toInt() : 0;
        const int art = d.size() > 1 ? d[1].toInt() : 0;
        if (!IstListenArt(art))
            return nullptr;
        return new ListeFrm(m, zusatz, art, eltern);
    });
}

} // namespace listen::fenster
