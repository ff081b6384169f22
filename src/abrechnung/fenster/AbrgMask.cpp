/*
 * The pay-run window has two pages: a month overview with the month's runs on the left and the
 * active employees without a run on the right, and a single-run page with header inputs, the
 * wage-line grid and the totals. Toolbar clicks, keys and the context menu all reach befehl, which
 * runs only enabled commands and wraps them in abgesichert, so a basis::Fehler rolls the workspace
 * back to the depth it had before the command. The run being shown or edited, the edit state, the
 * month and the correction mode live in ablauf_; the window reads its lists into laufRs_ and
 * mitarbeiterRs_, shows ablauf_.lauf() and passes every edit back through ablauf_. aktiviert_
 * keeps list handlers quiet until the constructor has read both lists, and zeigt_ keeps grid
 * writes made while filling from flowing back into the run.
 */
#include "abrechnung/fenster/AbrgMask.h"
#include "abrechnung/fenster/AbrechnungDrucken.h"
#include "abrechnung/fenster/AbrgVerbuchen.h"
#include "abrechnung/fenster/KorrekturModusAbfrage.h"
#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "frame/ListenQuelle.h"
#include "frame/Listenspalten.h"
#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Datsuche.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "plattform/dao/Zuruecksetzen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace abrechnung::fenster {

namespace {

// A single carriage return is the line break of every message text in this window.
const QString CR = QStringLiteral("\r");
const QString Titel = QStringLiteral("Abrechnung bearbeiten");

void hilfe(const QString& text)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(text);
}

// With this program option the delete button is hidden and the Delete key on the run list does
// nothing.
bool loeschsperre() { return frame::programm().opt.LoeschsperreStammdaten; }

// The option buttons of the two lists (one array as in the design).
struct Modus {
    // The order of Modi is load-bearing. Entries 0 and 1 set the run list's sort order, 2 to 4 are
    // single, selective and all on the run list, and 5 to 7 the same three for new runs on the
    // employee list. modusKnopfGeklickt derives the kind as (i - 2) % 3 and the list from i <= 4.
    const char* text;
    const char* tooltip;
};
const Modus Modi[] = {
    {"aufstg.", "aufsteigende Reihenfolge wählen"},
    {"abstg.", "absteigende Reihenfolge wählen"},
    {"Einzeln", "Einzel-Bearbeitung"},
    {"Selektiv", "Selektiv-Bearbeitung"},
    {"Alle", "Alle Abrechnungen bearbeiten"},
    {"Einzeln", "Neue Abrechnung einzeln erstellen"},
    {"Selektiv", "Neue Abrechnungen selektiv erstellen"},
    {"&Alle", "Neue Abrechnungen für alle Mitarbeiter erstellen"},
};

// The totals below the wage lines: label, name, tooltip.
struct Anzeige {
    // `name` is both the display field's object name and its key in anzeigen_. laufZeigen and
    // zeileNachAenderung fill the fields by these keys, so a key missing there leaves its field
    // empty.
    const char* label;
    const char* name;
};
const Anzeige SteuerAnzeigen[] = {{"Steuer-Brutto", "Brutto LSt"}, {"LSt", "Lohnsteuer"}, {"KiSt", "Kirchensteuer"},
                                  {"Soli", "Solidaritätszuschlag"}, {"Steuern EZ", "Steuern EZ"}};
const Anzeige SVAnzeigen[] = {{"SV-Brutto", "Brutto SV"}, {"KV", "Krankenversicherung"}, {"RV", "Rentenversicherung"},
                              {"AV", "Arbeitslosenversicherung"}, {"Pflegevers.", "Pflegeversicherung"}};
const Anzeige SonstAnzeigen[] = {{"PauschSt", "Pauschale Steuern AN-Abzug"}, {"Kammerbtg", "Kammerbeitrag"},
                                 {"Minijob PSt", "Minijob PSt"}, {"Minijob PSV", "Minijob PSV"}};
const Anzeige SummenAnzeigen[] = {{"Brutto", "Brutto Gesamt"}, {"Abzüge", "Abzüge"}, {"Netto", "Netto"},
                                  {"Netto-Bezüge", "Netto Bezüge"}, {"Auszahlung", "Auszahlungsbetrag"}};

// Every amount shown in the totals goes through the "Standard" format.
QString geld(Currency c) { return basis::Format(c, QStringLiteral("Standard")); }

// The data control of a list as the list machinery sees it.
class Quelle : public frame::DatenQuelle {
public:
    // `start` lets the list machinery see an already open recordset before any Refresh; suchen
    // passes the run list's recordset and a `neu` that does nothing.
    Quelle(dao::Database* db, std::function<void(dao::Recordset&)> neu, dao::Recordset start = {})
        : db_(db), neu_(std::move(neu)), rs_(std::move(start))
    {
    }
    QString RecordSource() const override { return sql_; }
    void setzeRecordSource(const QString& sql) override { sql_ = sql; }
    // Each refresh replaces the held recordset with a new read-only one opened from sql_ and then
    // hands it to `neu`.
    void Refresh() override
    {
        // The text holds the condition the user typed: read-only and limited in time.
        dao::Recordset rs = db_->OpenRecordsetNurLesen(sql_);
        rs_ = rs;
        neu_(rs_);
    }
    // Returns null until a recordset has been set, either through `start` or a refresh.
    dao::Recordset* Recordset() override { return rs_.istGesetzt() ? &rs_ : nullptr; }

private:
    dao::Database* db_;
    std::function<void(dao::Recordset&)> neu_;
    QString sql_;
    dao::Recordset rs_;
};

} // namespace

// The order matters. The list definitions are loaded before aufbauen because the grids read
// definitions 2 and 6. monatWaehlen runs while aktiviert_ is still false, so it only sets the
// month controls; both lists are then read once explicitly, and the modes, help lines and buttons
// follow.
AbrgMask::AbrgMask(data::Mandant& m, QWidget* eltern) : Fensterbasis(eltern), ablauf_(m), m_(m)
{
    setObjectName(QStringLiteral("AbrgMask"));
    setWindowTitle(Titel);
    setzeHilfekontext(310);
    setzePlatzSpeichern(false);
    // An employee saved in another window shows in "Aktive Mitarbeiter ohne Abrechnung" at once.
    connect(&m_.melder(), &data::Aenderungsmelder::geaendert, this, [this](const QString& tabelle, const QVariant&, const QObject* quelle) {
        // Changes this window reports itself (quelle == this) are ignored. An edit in progress is
        // not disturbed by a reread of the employee list.
        if (quelle != this && tabelle.compare(QStringLiteral("Personal"), Qt::CaseInsensitive) == 0 && !ablauf_.Bearbeitung() && mitarbeiter_)
            mitarbeiterLesen();
    });
    if (!frame::ListenDefinitionenGeladen())
        frame::ListenZustand(m_, true);
    aufbauen();
    monatWaehlen(m_.AbrMonat);
    aktiviert_ = true;
    laufListeLesen();
    mitarbeiterLesen();
    BearbeitungsModusSetzen(true, false);
    ToolbarStatusSetzen();
    resize(1180, 720);
}

AbrgMask::~AbrgMask()
{
    // The base class deletes the fields after ablauf_ and the other members are gone, and a field
    // that had the focus still reports editingFinished then: nothing of a child may reach this
    // window any more.
    for (QObject* kind : findChildren<QObject*>()) {
        kind->disconnect(this);
        kind->removeEventFilter(this);
    }
}

// In correction mode the caption carries the suffix " Korrektur-Modus"; korrekturEnde restores the
// plain title.
QString AbrgMask::fensterTitel() const
{
    return ablauf_.KorrekturModus ? Titel + QStringLiteral(" Korrektur-Modus") : Titel;
}

// ---- construction ----------------------------------------------------------------------------

void AbrgMask::aufbauen()
{
    reiter_ = new QTabWidget(this);
    reiter_->setObjectName(QStringLiteral("VSIndexTab1"));
    reiter_->addTab(monatsuebersicht(), QStringLiteral("&1-Monatsübersicht"));
    reiter_->addTab(einzelabrechnung(), QStringLiteral("&2-Einzelabrechnung"));

    leiste_ = new steuerelemente::SchluesselLeiste(QStringLiteral("Toolbar1"), this);
    leiste_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The caption comes first. The key that befehl, knopfAn and knopfAktiv compare is "Neu", so
    // bearbeitungsModusGeaendert can relabel this button "Speichern<F9>" while the command name
    // stays the same.
    leiste_->knopfHinzufuegen(QStringLiteral("Neu<F9>"), QStringLiteral("Neu"), QStringLiteral("Neu"),
                              QStringLiteral("Neue Abrechnung erzeugen"), {});
    leiste_->knopfHinzufuegen(QStringLiteral("Ändern"), QStringLiteral("Ändern"), QStringLiteral("Ändern"),
                              QStringLiteral("Abrechnung ändern"), {});
    leiste_->knopfHinzufuegen(QStringLiteral("Löschen"), QStringLiteral("Löschen"), QStringLiteral("Löschen"),
                              QStringLiteral("Abrechnung löschen"), {});
    leiste_->knopfHinzufuegen(QStringLiteral("Suche<F3>"), QStringLiteral("Suchen"), QStringLiteral("Suchen"),
                              QStringLiteral("Suchmenü aufrufen"), {});
    leiste_->knopfHinzufuegen(QStringLiteral("&Drucken"), QStringLiteral("Drucken"), QStringLiteral("Drucken"),
                              QStringLiteral("Abrechnung ausdrucken"), {});
    leiste_->knopfHinzufuegen(QStringLiteral("&Verbuchen"), QStringLiteral("Verbuchen"), QStringLiteral("Verbuchen"),
                              QStringLiteral("Abrechnung verbuchen"), {});
    leiste_->addSeparator();
    leiste_->knopfHinzufuegen(QStringLiteral("Schließen"), QStringLiteral("Schließen"), QStringLiteral("Schließen"),
                              QStringLiteral("Arbeitsfenster schließen"), {});
    // Under the delete lock the button is hidden rather than disabled, and
    // bearbeitungsModusGeaendert keeps it hidden.
    leiste_->knopfSichtbar(QStringLiteral("Löschen"), !loeschsperre());
    // Every toolbar click passes through befehl, so a disabled button never runs its command and a
    // database failure is rolled back.
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, [this](const QString& s) { befehl(s); });

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(reiter_, 1);
    l->addWidget(leiste_);
    // The toolbar, the tab strip and both pages: a right click on a pane reaches its page unless a
    // control inside has a menu of its own (the lists, the wage-line grid, the input fields).
    for (QWidget* w : {static_cast<QWidget*>(leiste_), static_cast<QWidget*>(reiter_->tabBar()), reiter_->widget(0), reiter_->widget(1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is shown at the global position of the click on the pane that was
        // right-clicked.
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) { KontextMenueZeigen(w->mapToGlobal(p)); });
    }
    connect(reiter_->tabBar(), &QTabBar::tabBarClicked, this,
            [](int) { hilfe(QStringLiteral("Umschalten zwischen Monats- u. Einzeldarstellung")); });
}

QWidget* AbrgMask::monatsuebersicht()
{
    auto* seite = new QWidget;
    teiler_ = new QSplitter(Qt::Horizontal, seite);
    // Each option button is stored at its Modi index in modusKnoepfe_, which modusKnopf and
    // listenModiAnwenden index directly.
    auto knopf = [this](int i, QWidget* eltern) {
        auto* k = new QRadioButton(QString::fromUtf8(Modi[i].text), eltern);
        k->setToolTip(QString::fromUtf8(Modi[i].tooltip));
        k->setObjectName(QStringLiteral("Option1_%1").arg(i));
        modusKnoepfe_[i] = k;
        connect(k, &QRadioButton::clicked, this, [this, i] { modusKnopfGeklickt(i); });
        return k;
    };
    // Each of the three groups is exclusive by itself.
    auto gruppe = [](std::initializer_list<QRadioButton*> ks) {
        // The group is parented to the first button's parent (its frame), so it lives as long as
        // the buttons; an empty list gives a group without a parent.
        auto* g = new QButtonGroup(ks.size() ? (*ks.begin())->parent() : nullptr);
        for (QRadioButton* k : ks)
            g->addButton(k);
    };

    // left: the runs of the month
    auto* links = new QWidget;
    laufTitel_ = new QLabel(links);
    laufTitel_->setObjectName(QStringLiteral("Laufliste"));
    laeufe_ = new steuerelemente::Gitter(links);
    laeufe_->setObjectName(QStringLiteral("SSDBGrid1"));
    auto* sortRahmen = new QGroupBox(QStringLiteral("&Sortierung"), links);
    sortierung_ = new QComboBox(sortRahmen);
    sortierung_->setObjectName(QStringLiteral("Combo1"));
    sortierung_->setToolTip(QStringLiteral("Sortierung einstellen"));
    auto* sl = new QHBoxLayout(sortRahmen);
    sl->addWidget(sortierung_, 1);
    QRadioButton* auf = knopf(0, sortRahmen);
    QRadioButton* ab = knopf(1, sortRahmen);
    sl->addWidget(auf);
    sl->addWidget(ab);
    gruppe({auf, ab});
    auto* bearbRahmen = new QGroupBox(QStringLiteral("Bearbeitungsmodus"), links);
    auto* bl = new QHBoxLayout(bearbRahmen);
    // b[0..2] are Modi 2 to 4: the processing modes of the run list.
    QRadioButton* b[3];
    for (int i = 0; i < 3; ++i)
        bl->addWidget(b[i] = knopf(2 + i, bearbRahmen));
    gruppe({b[0], b[1], b[2]});
    auto* ll = new QVBoxLayout(links);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(laufTitel_);
    ll->addWidget(laeufe_, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(sortRahmen, 1);
    unten->addWidget(bearbRahmen);
    ll->addLayout(unten);

    // right: the employees without a run
    auto* rechts = new QWidget;
    auto* mTitel = new QLabel(QStringLiteral("Aktive &Mitarbeiter ohne Abrechnung"), rechts);
    mitarbeiter_ = new steuerelemente::Gitter(rechts);
    mitarbeiter_->setObjectName(QStringLiteral("SSDBGrid3"));
    mTitel->setBuddy(mitarbeiter_);
    auto* monatRahmen = new QGroupBox(QStringLiteral("Abrechnungsmonat"), rechts);
    monat_ = new QComboBox(monatRahmen);
    monat_->setObjectName(QStringLiteral("Combo2"));
    monat_->setToolTip(QStringLiteral("Abrechnungsmonat wählen"));
    // Combo index i holds month i + 1; monatWaehlen sets the index to the month minus one, and the
    // activated handler adds one back.
    for (int i = 1; i <= 12; ++i)
        monat_->addItem(hilfen::Monatsname(i, true));
    (new QHBoxLayout(monatRahmen))->addWidget(monat_);
    neuRahmen_ = new QGroupBox(QStringLiteral("Neue Abrechnung"), rechts);
    auto* nl = new QHBoxLayout(neuRahmen_);
    QRadioButton* n[3];
    for (int i = 0; i < 3; ++i)
        nl->addWidget(n[i] = knopf(5 + i, neuRahmen_));
    gruppe({n[0], n[1], n[2]});
    auto* rl = new QVBoxLayout(rechts);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(mTitel);
    rl->addWidget(mitarbeiter_, 1);
    auto* runten = new QHBoxLayout;
    runten->addWidget(monatRahmen, 1);
    runten->addWidget(neuRahmen_);
    rl->addLayout(runten);

    teiler_->addWidget(links);
    teiler_->addWidget(rechts);
    teiler_->setStretchFactor(0, 3);
    teiler_->setStretchFactor(1, 2);
    (new QVBoxLayout(seite))->addWidget(teiler_);

    // The defaults are ascending order, single mode on the run list and single mode for new runs.
    auf->setChecked(true);
    b[0]->setChecked(true);
    n[0]->setChecked(true);

    // Help lines on the focus.
    for (int i = 0; i < 8; ++i)
        frame::HilfezeileSetzen(modusKnoepfe_[i], i < 2   ? QStringLiteral("Reihenfolge auswählen")
                                                  : i < 5 ? QStringLiteral("Bearbeitungsmethode für Drucken/Löschen auswählen")
                                                          : QStringLiteral("Bearbeitungsmethode für Neue Abrechnungen auswählen"));
    // Help lines are shown when the control gets the focus.
    frame::HilfezeileSetzen(laeufe_, QStringLiteral("Blättern in den Abrechnungen Ändern<ENTER> Neu<F9>"));
    frame::HilfezeileSetzen(mitarbeiter_, QStringLiteral("Blättern in den Mitarbeitern ohne Abrechnung Neue Abrechnung<F9>"));
    frame::HilfezeileSetzen(monat_, QStringLiteral("Abrechnungsmonat auswählen"));
    frame::HilfezeileSetzen(sortierung_, QStringLiteral("Sortierfeld auswählen"));

    // Both combo reactions reread lists, so they run inside abgesichert, where a database failure
    // is rolled back and reported.
    connect(monat_, qOverload<int>(&QComboBox::activated), this, [this](int i) { abgesichert([&] { monatWaehlen(i + 1); }); });
    connect(sortierung_, qOverload<int>(&QComboBox::activated), this, [this](int) { abgesichert([&] { sortieren(); }); });
    laeufe_->setSelectionBehavior(QAbstractItemView::SelectRows);
    mitarbeiter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    laeufe_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mitarbeiter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current run follows the run list; the buttons follow the selections.
    connect(laeufe_, &steuerelemente::Gitter::zeileSpalteGewechselt, this, [this](int alteZeile, int) {
        // During an edit the shown run must not follow the list. A call with the row unchanged
        // (only the column moved) reloads nothing.
        if (ablauf_.Bearbeitung() || alteZeile == laeufe_->aktuelleZeile())
            return;
        laufZeigen();
        AuswahlStatusSetzen();
    });
    connect(laeufe_, &QAbstractItemView::clicked, this, [this] { AuswahlStatusSetzen(); });
    connect(mitarbeiter_, &QAbstractItemView::clicked, this, [this] {
        // Unlike ToolbarStatusSetzen, this check does not look at the correction mode.
        if (!ablauf_.Bearbeitung())
            knopfAn(QStringLiteral("Neu"), !markierteMitarbeiter().isEmpty() && ablauf_.MonatOffen());
    });
    // The lists' own menus (column display, extended letter search).
    laeufe_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list numbers 6 (runs) and 1 (employees) are the same numbers that ListenDefinitionVon
    // uses for these lists.
    connect(laeufe_, &QWidget::customContextMenuRequested, this,
            [this] { frame::ListenMenue(this, 6, laufRs_, laeufe_, false, m_.MandantDB()); });
    mitarbeiter_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mitarbeiter_, &QWidget::customContextMenuRequested, this,
            [this] { frame::ListenMenue(this, 1, mitarbeiterRs_, mitarbeiter_, false, m_.MandantDB()); });
    // A width the user gives a run-list column, or the left pane, holds for the client.
    connect(laeufe_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte, int, int neu) {
        // Resizes made while laufListeLesen builds the columns (laufSpaltenAufbau_) are not
        // stored. The width vector grows with zeros: resizing column 4 while it holds two entries
        // makes five, with entries 2 and 3 at 0. A width whose twips value fails CInt is dropped.
        frame::ListenDefinition* d = frame::ListenDefinitionVon(6);
        if (laufSpaltenAufbau_ || !d || spalte < 0)
            return;
        if (d->Spaltenbreiten.size() <= static_cast<size_t>(spalte))
            d->Spaltenbreiten.resize(spalte + 1, 0);
        try {
            d->Spaltenbreiten[spalte] = basis::CInt(frame::PixelInTwips(neu, laeufe_));
        } catch (const basis::Fehler&) {
        }
    });
    connect(teiler_, &QSplitter::splitterMoved, this, [this] {
        // The left pane's width in twips is stored only after construction (aktiviert_), so the
        // layout's first sizing is not saved.
        if (frame::ListenDefinition* d = frame::ListenDefinitionVon(6); d && aktiviert_)
            d->SuchlistenBreite = static_cast<float>(frame::PixelInTwips(teiler_->widget(0)->width(), teiler_));
    });
    connect(laeufe_, &QAbstractItemView::doubleClicked, this, [this] { befehl(QStringLiteral("Ändern")); });
    connect(mitarbeiter_, &QAbstractItemView::doubleClicked, this, [this] { befehl(QStringLiteral("Neu")); });
    connect(laeufe_, &steuerelemente::Gitter::tastenDruck, this, [this](int& z) {
        // Key 13 (Enter) is set to 0 after use so the grid does not handle it as well.
        if (z == 13) {
            z = 0;
            befehl(QStringLiteral("Ändern"));
        } else if (z >= 32 && z <= 255 && modusKnoepfe_[2]->isChecked()) {
            if (laufRs_.istGesetzt()) {
                frame::Buchstabensuche(QChar(z), suchBuchstaben_, laufRs_, sortierung_->currentText(),
                                       frame::programm().opt.ErweiterteBuchstabensuche);
                const int zeile = laufRs_.Eof() ? -1 : laeufe_->modell()->zeileVon(laufRs_.GetBookmark());
                if (zeile >= 0)
                    laeufe_->gehe(zeile, 0);
            }
        }
    });
    connect(laeufe_, &steuerelemente::Gitter::tasteRunter, this, [this](int& t, Qt::KeyboardModifiers) {
        // The key is set to 0 in every case, so Delete never reaches the grid. Under the delete
        // lock it does nothing at all, and otherwise befehl still checks the button.
        if (t == Qt::Key_Delete) {
            t = 0;
            if (!loeschsperre())
                befehl(QStringLiteral("Löschen"));
        }
    });
    connect(mitarbeiter_, &steuerelemente::Gitter::tastenDruck, this, [this](int& z) {
        if (z == 13) {
            z = 0;
            befehl(QStringLiteral("Neu"));
        }
    });
    connect(laeufe_, &steuerelemente::Gitter::kopfKlick, this, [this](int spalte) {
        // The sort field is the part of the column's field after its last dot; a column without a
        // field does not sort.
        const QString feld = laeufe_->modell()->spalte(spalte).feld.section(QLatin1Char('.'), -1);
        if (feld.isEmpty())
            return;
        // A click on the column already sorted by reverses the order: from " DESC" to button 0
        // (ascending), otherwise to button 1. A click on another column keeps the order and
        // changes the field.
        if (sortierung_->currentText() == feld) {
            modusKnopf(sortierFolge_ == QLatin1String(" DESC") ? 0 : 1)->setChecked(true);
            modusKnopfGeklickt(sortierFolge_ == QLatin1String(" DESC") ? 0 : 1);
        } else {
            sortierung_->setCurrentText(feld);
            sortieren();
        }
    });
    return seite;
}

QWidget* AbrgMask::einzelabrechnung()
{
    auto* seite = new QWidget;
    auto* kopf = new QGridLayout;
    // Display fields are read-only, take no focus and are registered in anzeigen_ under their
    // name, which is how the rest of the window reaches them.
    auto anzeigeFeld = [this, seite](const QString& name) {
        auto* e = new QLineEdit(seite);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        anzeigen_.insert(name, e);
        return e;
    };
    auto beschriftet = [seite](QGridLayout* g, int zeile, int spalte, const QString& text, QWidget* w) {
        auto* l = new QLabel(text, seite);
        l->setBuddy(w);
        g->addWidget(l, zeile, spalte);
        g->addWidget(w, zeile, spalte + 1);
        return l;
    };
    QLineEdit* pnr = anzeigeFeld(QStringLiteral("PersonalNr"));
    pnr->setToolTip(QStringLiteral("Personal-Nr"));
    QLineEdit* such = anzeigeFeld(QStringLiteral("Suchname"));
    such->setAlignment(Qt::AlignLeft);
    QLineEdit* svnr = anzeigeFeld(QStringLiteral("Sozialversicherungs-Nr"));
    svnr->setAlignment(Qt::AlignLeft);
    von_ = new steuerelemente::DatumEingabe(seite);
    von_->setObjectName(QStringLiteral("Von"));
    von_->setToolTip(QStringLiteral("Abrechnung Von-Datum"));
    bis_ = new steuerelemente::DatumEingabe(seite);
    bis_->setObjectName(QStringLiteral("Bis"));
    bis_->setToolTip(QStringLiteral("Abrechnung Bis-Datum"));
    svTage_ = new steuerelemente::GanzzahlEingabe(seite);
    svTage_->setObjectName(QStringLiteral("SV-Tage"));
    svTage_->setToolTip(QStringLiteral("Sozialversicherungstage"));
    // The ranges are 0 to 30 SV days, 0 to 31 tax days and 0 to 31 leave days with one decimal;
    // the same bounds are repeated for feldBinden below.
    svTage_->setzeBereich(0, 30);
    stTage_ = new steuerelemente::GanzzahlEingabe(seite);
    stTage_->setObjectName(QStringLiteral("Steuer-Tage"));
    stTage_->setToolTip(QStringLiteral("Steuertage"));
    stTage_->setzeBereich(0, 31);
    urlaub_ = new steuerelemente::RealEingabe(seite);
    urlaub_->setObjectName(QStringLiteral("Urlaub genommen"));
    urlaub_->setToolTip(QStringLiteral("Urlaubstage"));
    urlaub_->setzeBereich(0, 31);
    urlaub_->setzeNachkommastellen(1);
    // The three inputs are in the bound-field table for their ranges: an entry outside gets the
    // range message on leaving and is refused on saving.
    feldBinden({QString(), svTage_, 0, 30, {}, QStringLiteral("SV-Tage")});
    feldBinden({QString(), stTage_, 0, 31, {}, QStringLiteral("Steuer-Tage")});
    feldBinden({QString(), urlaub_, 0.0, 31.0, {}, QStringLiteral("Urlaub")});
    beschriftet(kopf, 0, 0, QStringLiteral("PersonalNr"), pnr);
    beschriftet(kopf, 0, 2, QStringLiteral("Suchname"), such);
    beschriftet(kopf, 0, 4, QStringLiteral("SV-Nr"), svnr);
    beschriftet(kopf, 1, 0, QStringLiteral("Von"), von_);
    beschriftet(kopf, 1, 2, QStringLiteral("Bis"), bis_);
    beschriftet(kopf, 1, 4, QStringLiteral("SV-Tage"), svTage_);
    beschriftet(kopf, 1, 6, QStringLiteral("Steuer-Tage"), stTage_);
    beschriftet(kopf, 1, 8, QStringLiteral("Urlaub"), urlaub_);
    // The number fields name themselves on the help line ("Eingabefeld " and the label).
    for (QWidget* w : {static_cast<QWidget*>(svTage_), static_cast<QWidget*>(stTage_), static_cast<QWidget*>(urlaub_)})
        w->installEventFilter(this);
    // The Tag property names the field on the help line.
    svTage_->setProperty("Tag", QStringLiteral("SV-Tage"));
    stTage_->setProperty("Tag", QStringLiteral("Steuer-Tage"));
    urlaub_->setProperty("Tag", QStringLiteral("Urlaub"));
    modusText_ = new QLabel(seite);
    modusText_->setObjectName(QStringLiteral("Modus"));
    modusText_->setToolTip(QStringLiteral("Aktueller Bearbeitungsmodus"));
    modusText_->setStyleSheet(QStringLiteral("font-weight: bold; color: darkred"));
    // The mode label sits at row 0, columns 8 and 9, and shows "Neueingabe" or "Ändern" only
    // during an edit.
    kopf->addWidget(modusText_, 0, 8, 1, 2);

    zeilen_ = new steuerelemente::Gitter(seite);
    zeilen_->setObjectName(QStringLiteral("SSDBGrid2"));
    zeilenSpaltenAufbauen();

    auto* summen = new QGridLayout;
    int spalte = 0;
    auto block = [&](const auto& liste) {
        int zeile = 0;
        for (const Anzeige& a : liste) {
            QLabel* l = beschriftet(summen, zeile++, spalte, QString::fromUtf8(a.label), anzeigeFeld(QString::fromUtf8(a.name)));
            // kammerLabel_ is set only here, when SonstAnzeigen passes "Kammerbeitrag"; the
            // visibility switch below relies on it.
            if (QByteArray(a.name) == "Kammerbeitrag")
                kammerLabel_ = l;
        }
        spalte += 2;
    };
    block(SteuerAnzeigen);
    block(SVAnzeigen);
    block(SonstAnzeigen);
    block(SummenAnzeigen);
    anzeigen_.value(QStringLiteral("Minijob PSt"))->setToolTip(QStringLiteral("AG-Pauschsteuer für Minijobs"));
    anzeigen_.value(QStringLiteral("Minijob PSV"))->setToolTip(QStringLiteral("AG-Pauschale SV-Beiträge für Minijobs"));
    // The chamber contribution label and field are shown only when MandantBundesland is 5 or 12.
    const bool kammer = m_.MandantBundesland == 5 || m_.MandantBundesland == 12;
    kammerLabel_->setVisible(kammer);
    anzeigen_.value(QStringLiteral("Kammerbeitrag"))->setVisible(kammer);

    auto* l = new QVBoxLayout(seite);
    l->addLayout(kopf);
    l->addWidget(zeilen_, 1);
    l->addLayout(summen);

    auto fokus = [this](steuerelemente::DatumEingabe* f, const QString& label) {
        f->installEventFilter(this);
        // Leaving either date field hands over which of the two it was: true for Bis.
        connect(f, &QLineEdit::editingFinished, this, [this, f] { periodeVerlassen(f == bis_); });
        f->setProperty("Tag", label);
    };
    fokus(von_, QStringLiteral("Von"));
    fokus(bis_, QStringLiteral("Bis"));
    // These inputs write into the run only during an edit. Outside an edit
    // bearbeitungsModusGeaendert disables them, and laufZeigen only sets their values.
    connect(svTage_, &QLineEdit::editingFinished, this, [this] {
        if (ablauf_.Bearbeitung())
            ablauf_.lauf().J.SVTage = svTage_->wert().toInt();
    });
    connect(stTage_, &QLineEdit::editingFinished, this, [this] {
        if (ablauf_.Bearbeitung())
            ablauf_.lauf().J.SteuerTage = stTage_->wert().toInt();
    });
    connect(urlaub_, &QLineEdit::editingFinished, this, [this] {
        if (ablauf_.Bearbeitung())
            ablauf_.lauf().J.UrlaubGenommen = static_cast<float>(urlaub_->wert().toDouble());
    });
    return seite;
}

void AbrgMask::zeilenSpaltenAufbauen()
{
    using steuerelemente::GitterSpalte;
    using steuerelemente::SpaltenStil;
    const Qt::Alignment r = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment z = Qt::AlignCenter;
    const Qt::Alignment li = Qt::AlignLeft | Qt::AlignVCenter;
    lohnarten_ = new steuerelemente::DropDown(this);
    if (dao::Database* db = m_.MandantDB()) {
        // The wage-type drop-down reads the columns that list definition 2 names. An empty list,
        // or a query that fails with them, falls back to Nr and Bezeichnung.
        QString spalten = frame::SpaltenListe(2);
        if (spalten.trimmed().isEmpty())
            spalten = QStringLiteral("Nr, Bezeichnung");
        try {
            lohnartRs_ = db->OpenRecordset(QStringLiteral("SELECT ") + spalten + QStringLiteral(" FROM Lohnart ORDER BY Nr"), dao::Parameter{},
                                           dao::dbOpenDynaset, dao::dbReadOnly);
        } catch (const basis::Fehler&) {
            lohnartRs_ = db->OpenRecordset(QStringLiteral("SELECT Nr, Bezeichnung FROM Lohnart ORDER BY Nr"), dao::Parameter{},
                                           dao::dbOpenDynaset, dao::dbReadOnly);
        }
        lohnarten_->setzeDatenFeld(QStringLiteral("Nr"));
        lohnarten_->binden(lohnartRs_);
        // The wage types' list definition gives the drop-down its widths and formats.
        frame::ListeGridGestalten(*lohnarten_, 2, zeilen_);
    }
    const bool akkord = !m_.AkkordAusblenden;
    // Column names must match the names that zeileInGitter, zeileNachAenderung,
    // SpaltenbreitenSetzen and the Akkordstunden lock look up with spalteNachName; a name not
    // found is skipped there without notice.
    std::vector<GitterSpalte> s = {
        {QStringLiteral("Lohnart"), QStringLiteral("Lohnart"), {}, dao::Typ::Long, {}, r, SpaltenStil::DropDown, true, false, -1, 96, -1, lohnarten_},
        {QStringLiteral("Text"), QStringLiteral("Text"), {}, dao::Typ::Text, {}, li, SpaltenStil::Text, true, false, 50, 150},
        {QStringLiteral("Menge"), QStringLiteral("Menge"), {}, dao::Typ::Single, {}, r, SpaltenStil::Text, true, false, -1, 80},
        {QStringLiteral("Einheit"), QStringLiteral("Einheit"), {}, dao::Typ::Text, {}, li, SpaltenStil::Text, true, false, 10, 70},
        {QStringLiteral("Faktor"), QStringLiteral("Faktor"), {}, dao::Typ::Double, {}, r, SpaltenStil::Text, true, false, -1, 90},
        {QStringLiteral("Akkordstunden"), QStringLiteral("AkkStd"), {}, dao::Typ::Single, {}, r, SpaltenStil::Text, akkord, false, -1, 70},
        {QStringLiteral("AkkordProzent"), QStringLiteral("Akk%"), {}, dao::Typ::Single, QStringLiteral("##0.00\\%"), r, SpaltenStil::Text, akkord, true, -1, 80},
        {QStringLiteral("Sozialversicherungspflicht"), QStringLiteral("SV"), {}, dao::Typ::Boolean, {}, z, SpaltenStil::Kontrollkaestchen, true, true, -1, 40},
        {QStringLiteral("Lohnsteuerpflicht"), QStringLiteral("LSt"), {}, dao::Typ::Text, {}, z, SpaltenStil::Text, true, true, 1, 40},
        {QStringLiteral("Betrag"), QStringLiteral("Betrag"), {}, dao::Typ::Currency, QStringLiteral("Standard"), r, SpaltenStil::Text, true, true, -1, 110},
        {QStringLiteral("+/-"), QStringLiteral("+/-"), {}, dao::Typ::Text, {}, li, SpaltenStil::Text, true, true, -1, 34},
        {QStringLiteral("Art"), QStringLiteral("Art"), {}, dao::Typ::Boolean, {}, li, SpaltenStil::Text, false, true},
        {QStringLiteral("Kennzeichen"), QStringLiteral("Kennzeichen"), {}, dao::Typ::Long, {}, li, SpaltenStil::Text, false, true},
        {QStringLiteral("Lohnzahlungszeitraum"), QStringLiteral("Lohnzahlungszeitraum"), {}, dao::Typ::Long, {}, li, SpaltenStil::Text, false, true},
        {QStringLiteral("FestbezugLfdNr"), QStringLiteral("FestbezugLfdNr"), {}, dao::Typ::Long, {}, li, SpaltenStil::Text, false, true},
        {QStringLiteral("JournalLfdNr"), QStringLiteral("JournalLfdNr"), {}, dao::Typ::Long, {}, li, SpaltenStil::Text, false, true},
    };
    // The grid holds no recordset: its rows are added and filled by zeilenZeigen from the run's
    // wage lines.
    zeilen_->ungebunden(std::move(s));
    zeilen_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    steuerelemente::RecordsetModel* md = zeilen_->modell();
    // Each cell the user commits reaches zeileNachAenderung with the column index, which applies
    // it to the run.
    connect(md, &steuerelemente::RecordsetModel::nachSpaltenUpdate, this, &AbrgMask::zeileNachAenderung);
    // A wage line the grid could not take is reported in this window's words, not the grid's own.
    connect(md, &steuerelemente::RecordsetModel::nachUpdate, this, [this, md](bool& meldungZeigen) {
        // The grid's own message is always suppressed; only an error with a positive number is
        // reported, and the focus goes back to the grid.
        meldungZeigen = false;
        if (const auto& f = md->letzterFehler(); f && f->nummer() > 0) {
            dialoge::MsgBox(QStringLiteral("Fehler beim Speichern der Zeilen-Daten!") + QString::number(f->nummer()) + QStringLiteral(" : ")
                                + f->beschreibung(),
                            dialoge::vbInformation, windowTitle());
            zeilen_->setFocus();
        }
    });
    connect(md, &steuerelemente::RecordsetModel::vorLoeschen, this, [this](bool&, bool& frage) {
        frage = false;
        geloeschteZeilen_.clear();
        QList<int> z = zeilen_->markierteZeilen();
        if (z.isEmpty())
            z << zeilen_->aktuelleZeile();
        for (int i : z)
            if (i >= 0 && i < static_cast<int>(ablauf_.lauf().Lohnzeilen.size()))
                geloeschteZeilen_.push_back(i);
        std::sort(geloeschteZeilen_.rbegin(), geloeschteZeilen_.rend());
    });
    // After the grid has removed its rows the run drops the same lines, and laufZeigen refills the
    // grid and totals from the run.
    connect(md, &steuerelemente::RecordsetModel::nachLoeschen, this, [this] {
        for (int i : geloeschteZeilen_)
            ablauf_.ZeileLoeschen(i);
        geloeschteZeilen_.clear();
        laufZeigen();
    });
    // Without a current column only the general help line is shown.
    connect(zeilen_, &steuerelemente::Gitter::zeileSpalteGewechselt, this, [this](int, int) {
        const int sp = zeilen_->aktuelleSpalte();
        if (sp < 0) {
            hilfe(QStringLiteral("Diese Lohnzeilen sind vorhanden"));
            return;
        }
        // Piece-work hours only for a piece-work line.
        const int zeile = zeilen_->aktuelleZeile();
        const auto& zl = ablauf_.lauf().Lohnzeilen;
        // A line counts as piece-work when Kennzeichen is 1; a missing Kennzeichen counts as 0.
        const bool akkord = zeile >= 0 && zeile < static_cast<int>(zl.size()) && zl[static_cast<size_t>(zeile)].Kennzeichen.value_or(0) == 1;
        const int akk = zeilen_->modell()->spalteNachName(QStringLiteral("Akkordstunden"));
        // The column is changed only when its lock is wrong, that is when gesperrt equals akkord.
        // A piece-work line then unlocks Akkordstunden and any other line locks it.
        if (!m_.AkkordAusblenden && zeilen_->modell()->spalte(akk).gesperrt == akkord)
            zeilen_->modell()->aendereSpalte(akk, [akkord](steuerelemente::GitterSpalte& s) { s.gesperrt = !akkord; });
        hilfe(QStringLiteral("Eingabespalte: ") + zeilen_->modell()->spalte(sp).caption);
    });
    // Stored widths of the shown columns, in twips, one per shown column in order ("" keeps the design).
    std::vector<std::int16_t> breiten;
    // An empty setting leaves autoBreiten_ true, and SpaltenbreitenSetzen then sizes the columns
    // proportionally.
    const QString gespeichert = m_.EinstellungLesen(QStringLiteral("LohnzeilenColBreite:"));
    autoBreiten_ = gespeichert.isEmpty();
    if (!autoBreiten_) {
        // Stored element 0 is never read. Element 1 sizes the first shown column, element 2 the
        // second, and so on; hidden columns take no element. An entry below 1 keeps the design
        // width.
        hilfen::TeilenZahlen(gespeichert, QStringLiteral(";"), breiten);
        int k = 1;
        for (int sp = 0; sp < md->columnCount(); ++sp) {
            if (!md->spalte(sp).sichtbar)
                continue;
            if (k < static_cast<int>(breiten.size()) && breiten[static_cast<size_t>(k)] >= 1)
                zeilen_->setColumnWidth(sp, frame::TwipsInPixel(breiten[static_cast<size_t>(k)], zeilen_));
            ++k;
        }
    }
    const QString hoehe = m_.EinstellungLesen(QStringLiteral("LohnzeilenHöhe:"));
    // The row height is stored in twips and converted to pixels for this grid.
    if (!hoehe.trimmed().isEmpty())
        zeilen_->setzeZeilenhoehe(frame::TwipsInPixel(hoehe.toDouble(), zeilen_));
    // Any width change not made by SpaltenbreitenSetzen (breitenSetzen_) ends the proportional
    // sizing. closeEvent then stores the widths.
    connect(zeilen_, &steuerelemente::Gitter::spaltenbreiteGeaendert, this, [this](int, int, int) {
        if (!breitenSetzen_)
            autoBreiten_ = false;
    });
    // The viewport's own size, which the grid sets after its resize event.
    zeilen_->viewport()->installEventFilter(this);
    zeilen_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(zeilen_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Only the two reset items act. The flags make closeEvent store empty settings, so the
        // design values return at the next opening.
        QMenu menue(this);
        QAction* hoehe = menue.addAction(QStringLiteral("Zeilenhöhe auf Grundwert einstellen"));
        QAction* breite = menue.addAction(QStringLiteral("Zeilenbreiten auf Grundwerte einstellen"));
        menue.addSeparator();
        menue.addAction(QStringLiteral("Abbruch"));
        QAction* a = menue.exec(zeilen_->viewport()->mapToGlobal(pos));
        if (a != hoehe && a != breite)
            return;
        dialoge::MsgBox(QStringLiteral("Die Grundwerte-Einstellungen werden erst wirksam,") + CR
                            + QStringLiteral("wenn die Abrechnungsmaske geschlossen und erneut geöffnet wird!"),
                        dialoge::vbNurOK);
        // Index 0 resets the row height and index 1 the column widths.
        grundwertZuruecksetzen_[a == hoehe ? 0 : 1] = true;
    });
    // F6 copies the value of the row above into the current cell unless the column is locked. The
    // cursor moves one column right even when nothing was copied, for example in row 0.
    connect(zeilen_, &steuerelemente::Gitter::tasteRunter, this, [this](int& t, Qt::KeyboardModifiers) {
        // F6: the value of the line above.
        if (t != Qt::Key_F6)
            return;
        t = 0;
        const int zeile = zeilen_->aktuelleZeile();
        const int sp = zeilen_->aktuelleSpalte();
        if (zeile > 0 && sp >= 0 && !zeilen_->modell()->spalte(sp).gesperrt)
            zeilen_->modell()->spalteAendern(zeile, sp, zeilen_->modell()->wert(zeile - 1, sp));
        zeilen_->gehe(zeile, sp + 1);
    });
}

// ---- month, lists and their modes -----------------------------------------------------------

void AbrgMask::monatWaehlen(int monat)
{
    // ablauf_ decides the month that is actually chosen; every control below reads
    // GewaehlterMonat, not the argument.
    ablauf_.MonatWaehlen(monat);
    monat_->setCurrentIndex(ablauf_.GewaehlterMonat() - 1);
    const QString name = hilfen::Monatsname(ablauf_.GewaehlterMonat(), true);
    laufTitel_->setText(QStringLiteral("Abrechnungen: ") + name + QLatin1Char('/') + QString::number(m_.AbrJahr)
                        + QStringLiteral("  Suche: aus"));
    reiter_->setTabText(0, QStringLiteral("&1-Monatsübersicht ") + name + QLatin1Char('/') + QString::number(m_.AbrJahr));
    // New runs can only be created in an open month.
    neuRahmen_->setEnabled(ablauf_.MonatOffen());
    const QDate erster(m_.AbrJahr, ablauf_.GewaehlterMonat(), 1);
    // Both dates are limited to the chosen month, from its 1st to the day before the 1st of the
    // next month (the 30th for month 4).
    von_->setzeBereich(erster, erster.addMonths(1).addDays(-1));
    bis_->setzeBereich(erster, erster.addMonths(1).addDays(-1));
    // During construction aktiviert_ is false, so only the controls are set and the constructor
    // reads the lists itself.
    if (!aktiviert_)
        return;
    laufListeLesen();
    mitarbeiterLesen();
    ToolbarStatusSetzen();
    AuswahlStatusSetzen();
}

void AbrgMask::laufListeLesen(std::int32_t aufLfdNr)
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    frame::ListenDefinition* d = frame::ListenDefinitionVon(6);
    // The sort field is taken from list definition 6 after its last dot. When it is empty,
    // PersonalNr is used and written back to the definition.
    QString feld = d ? d->Sortierfeld.section(QLatin1Char('.'), -1) : QString();
    if (feld.isEmpty()) {
        feld = QStringLiteral("PersonalNr");
        if (d)
            d->Sortierfeld = feld;
    }
    // On the first read (empty combo) the order also comes from the definition, and " DESC" checks
    // button 1. After that the combo's text is the sort field.
    if (sortierung_->count() == 0 || sortierung_->currentText().isEmpty()) {
        if (d && !d->Sortierfolge.isEmpty())
            sortierFolge_ = d->Sortierfolge;
        if (sortierFolge_ == QLatin1String(" DESC"))
            modusKnopf(1)->setChecked(true);
    } else {
        feld = sortierung_->currentText();
    }
    try {
        // With a search the text holds the condition the user typed: read-only and limited in time.
        const QString suchSql = suche_.SuchArt >= 0 ? suche_.SuchSQL : QString();
        const QString sql = ablauf_.MonatsAbfrage(feld, sortierFolge_, suchSql);
        // Without a search the list is a read-only dynaset. The fallback query (PersonalNr
        // ascending, no search condition) is not guarded, so its own failure leaves the method.
        laufRs_ = suchSql.isEmpty() ? db->OpenRecordset(sql, dao::Parameter{}, dao::dbOpenDynaset, dao::dbReadOnly)
                                    : db->OpenRecordsetNurLesen(sql);
    } catch (const basis::Fehler&) {
        laufRs_ = db->OpenRecordset(ablauf_.MonatsAbfrage(QStringLiteral("PersonalNr"), QStringLiteral(" ASC")), dao::Parameter{},
                                    dao::dbOpenDynaset, dao::dbReadOnly);
    }
    // While the columns are built, the header's resize signals are not stored as user widths.
    laufSpaltenAufbau_ = true;
    if (d && !d->Spalten.isEmpty())
        frame::ListeSpaltenAufbauen(*laeufe_, 6, false, laufRs_, db);
    else
        laeufe_->binden(laufRs_);
    laufSpaltenAufbau_ = false;
    // The sort combo is filled once, with every field except Memo and LongBinary, from the first
    // recordset read.
    if (sortierung_->count() == 0) {
        const dao::Fields f = laufRs_.Fields();
        for (int i = 0; i < f.Count(); ++i)
            if (f[i].Type() != dao::Typ::Memo && f[i].Type() != dao::Typ::LongBinary)
                sortierung_->addItem(f[i].Name());
    }
    sortierung_->setCurrentText(feld);
    int zeile = 0;
    // The list goes back to the row whose LfdNr is aufLfdNr (the last such row wins), otherwise to
    // row 0. Each row is checked through a clone in lfdNrVon.
    if (aufLfdNr != 0) {
        for (int i = 0; i < laeufe_->modell()->zeilenAnzahl(); ++i)
            if (lfdNrVon(laeufe_->modell()->bookmark(i)) == aufLfdNr)
                zeile = i;
    }
    if (laeufe_->modell()->zeilenAnzahl() > 0)
        laeufe_->gehe(zeile, 0);
    // A new list loses its selection, so the checked modes are applied again.
    listenModiAnwenden();
    // During an edit the grid and totals keep showing the run being edited.
    if (!ablauf_.Bearbeitung())
        laufZeigen();
}

void AbrgMask::mitarbeiterLesen()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    // The employees without a run come from ablauf_'s query for the chosen month; the list uses
    // definition 1 when it defines columns.
    mitarbeiterRs_ = db->OpenRecordset(ablauf_.OhneAbrechnungSql(), dao::Parameter{}, dao::dbOpenDynaset, dao::dbReadOnly);
    frame::ListenDefinition* d = frame::ListenDefinitionVon(1);
    if (d && !d->Spalten.isEmpty())
        frame::ListeSpaltenAufbauen(*mitarbeiter_, 1, false, mitarbeiterRs_, db);
    else
        mitarbeiter_->binden(mitarbeiterRs_);
    if (mitarbeiter_->modell()->zeilenAnzahl() > 0)
        mitarbeiter_->gehe(0, 0);
    listenModiAnwenden();
}

QLineEdit* AbrgMask::anzeige(const QString& name) const { return anzeigen_.value(name); }

QRadioButton* AbrgMask::modusKnopf(int index) const { return modusKnoepfe_[index]; }

void AbrgMask::modusKnopfGeklickt(int i)
{
    // Clicks are ignored before construction has read the lists and on disabled buttons.
    // listenModiAnwenden raises aktiviert_ briefly so it can pass.
    if (!aktiviert_ || !modusKnoepfe_[i]->isEnabled())
        return;
    // Buttons 0 and 1 only set the order; the list is reread at the current run.
    if (i <= 1) {
        sortierFolge_ = i == 0 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        sortieren();
        return;
    }
    steuerelemente::Gitter* g = i <= 4 ? laeufe_ : mitarbeiter_;
    // Example: i = 3 gives 1 (selective) on the run list, and i = 7 gives 2 (all) on the employee
    // list.
    const int art = (i - 2) % 3;   // 0 single, 1 selective, 2 all
    g->clearSelection();
    g->setzeMehrfachauswahl(art != 0);
    // The lists select whole rows in every mode.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // On a non-empty list, "all" selects every row from row 0; single and selective select the
    // current row, or row 0 when there is none.
    const int n = g->modell()->zeilenAnzahl();
    if (n > 0) {
        if (art == 2) {
            g->gehe(0, std::max(0, g->aktuelleSpalte()));
            g->selectAll();
        } else {
            g->selectRow(std::max(0, g->aktuelleZeile()));
        }
    }
    // The run list updates every selection-dependent button. The employee list only updates Neu,
    // which needs a selected employee and an open month.
    if (i <= 4)
        AuswahlStatusSetzen();
    else
        knopfAn(QStringLiteral("Neu"), !markierteMitarbeiter().isEmpty() && ablauf_.MonatOffen());
}

void AbrgMask::listenModiAnwenden()
{
    // aktiviert_ is raised only for this loop so modusKnopfGeklickt runs during construction too,
    // then restored. Only the checked processing-mode buttons 2 to 7 are reapplied.
    const bool vorher = aktiviert_;
    aktiviert_ = true;
    for (int i = 2; i <= 7; ++i)
        if (modusKnoepfe_[i]->isChecked())
            modusKnopfGeklickt(i);
    aktiviert_ = vorher;
}

void AbrgMask::sortieren()
{
    if (!aktiviert_)
        return;
    // The field and order are stored in list definition 6 before the reread, so the next opening
    // sorts the same way.
    if (frame::ListenDefinition* d = frame::ListenDefinitionVon(6)) {
        d->Sortierfeld = sortierung_->currentText();
        d->Sortierfolge = sortierFolge_;
    }
    laufListeLesen(aktuellerLauf());
}

std::int32_t AbrgMask::lfdNrVon(const dao::Bookmark& b) const
{
    // The value comes from a clone so laufRs_'s cursor stays where the grid expects it. 0 stands
    // for "no run" everywhere here: it is returned for an empty bookmark, a missing recordset or a
    // failing bookmark.
    if (b.isEmpty() || !laufRs_.istGesetzt())
        return 0;
    dao::Recordset k = laufRs_.Clone();
    try {
        k.SetBookmark(b);
        return static_cast<std::int32_t>(k.Fields(QStringLiteral("LfdNr")).alsLong());
    } catch (const basis::Fehler&) {
        return 0;
    }
}

QList<std::int32_t> AbrgMask::markierteLaeufe() const
{
    QList<std::int32_t> l;
    // Selected rows that give LfdNr 0 are left out, so the count reflects runs actually found.
    for (const dao::Bookmark& b : laeufe_->SelBookmarks())
        if (const std::int32_t n = lfdNrVon(b))
            l << n;
    return l;
}

std::int32_t AbrgMask::aktuellerLauf() const
{
    // An empty list or no current row gives 0.
    if (laeufe_->modell()->zeilenAnzahl() == 0 || laeufe_->aktuelleZeile() < 0)
        return 0;
    return lfdNrVon(laeufe_->aktuellesBookmark());
}

QList<std::int32_t> AbrgMask::markierteMitarbeiter() const
{
    QList<std::int32_t> l;
    if (!mitarbeiterRs_.istGesetzt())
        return l;
    // Employee numbers come from field Nr through a clone; a selected bookmark that fails is
    // skipped.
    dao::Recordset k = mitarbeiterRs_.Clone();
    for (const dao::Bookmark& b : mitarbeiter_->SelBookmarks()) {
        try {
            k.SetBookmark(b);
            l << static_cast<std::int32_t>(k.Fields(QStringLiteral("Nr")).alsLong());
        } catch (const basis::Fehler&) {
        }
    }
    return l;
}

// ---- states ---------------------------------------------------------------------------------

void AbrgMask::knopfAn(const QString& s, bool an)
{
    if (QAction* a = leiste_->knopf(s))
        a->setEnabled(an);
}

bool AbrgMask::knopfAktiv(const QString& s) const
{
    QAction* a = leiste_->knopf(s);
    return a && a->isEnabled();
}

void AbrgMask::ToolbarStatusSetzen()
{
    // Unlike AuswahlStatusSetzen, this also requires the list to have rows. Printing here depends
    // only on rows, not on a selection.
    const int laeufe = static_cast<int>(markierteLaeufe().size());
    const bool zeilen = laeufe_->modell()->zeilenAnzahl() > 0;
    // `offen` is false in correction mode, which disables Ändern, Löschen and Neu. korrekturModus
    // enables Ändern or Löschen itself right before it uses them.
    const bool offen = ablauf_.MonatOffen() && !ablauf_.KorrekturModus;
    if (!ablauf_.Bearbeitung())
        knopfAn(QStringLiteral("Neu"), !markierteMitarbeiter().isEmpty() && offen);
    knopfAn(QStringLiteral("Ändern"), laeufe == 1 && offen && zeilen);
    knopfAn(QStringLiteral("Löschen"), laeufe >= 1 && offen && zeilen);
    // Posting needs at least one marked run but no open month, so runs of a closed month can still
    // be posted.
    knopfAn(QStringLiteral("Verbuchen"), laeufe >= 1 && zeilen);
    knopfAn(QStringLiteral("Drucken"), zeilen);
}

void AbrgMask::AuswahlStatusSetzen()
{
    const int laeufe = static_cast<int>(markierteLaeufe().size());
    const bool offen = ablauf_.MonatOffen() && !ablauf_.KorrekturModus;
    // Ändern needs exactly one marked run, while Löschen, Verbuchen and Drucken need at least one.
    knopfAn(QStringLiteral("Ändern"), laeufe == 1 && offen);
    knopfAn(QStringLiteral("Löschen"), laeufe >= 1 && offen);
    knopfAn(QStringLiteral("Verbuchen"), laeufe >= 1);
    knopfAn(QStringLiteral("Drucken"), laeufe >= 1);
    if (!ablauf_.Bearbeitung())
        knopfAn(QStringLiteral("Neu"), !markierteMitarbeiter().isEmpty() && offen);
}

void AbrgMask::bearbeitungsModusGeaendert(bool ansicht)
{
    for (const char* s : {"Ändern", "Suchen", "Drucken", "Verbuchen"})
        leiste_->knopfSichtbar(QString::fromUtf8(s), ansicht);
    // Delete stays hidden under the delete lock even in view mode.
    leiste_->knopfSichtbar(QStringLiteral("Löschen"), ansicht && !loeschsperre());
    QAction* neu = leiste_->knopf(QStringLiteral("Neu"));
    QAction* zu = leiste_->knopf(QStringLiteral("Schließen"));
    if (ansicht) {
        neu->setText(QStringLiteral("Neu<F9>"));
        neu->setToolTip(QStringLiteral("Neuen Datensatz erzeugen"));
        neu->setEnabled(!markierteMitarbeiter().isEmpty() && ablauf_.MonatOffen());
        zu->setText(QStringLiteral("Schließen"));
        zu->setToolTip(QStringLiteral("Arbeitsfenster schließen"));
    } else {
        // During an edit "Neu" always stays enabled as Speichern; befehlAusfuehren maps the same
        // key to speichern and "Schließen" to abbrechen.
        neu->setEnabled(true);
        neu->setText(QStringLiteral("Speichern<F9>"));
        neu->setToolTip(QStringLiteral("Speichert den aktuellen Datensatz"));
        zu->setText(QStringLiteral("Abbruch<ESC>"));
        zu->setToolTip(QStringLiteral("Eingabe abbrechen ohne Speicherung"));
    }
    // Leave taken can be typed only during an edit, and not when the client option
    // UrlaubVerbuchungNurmitLohnzeile is set.
    urlaub_->setEnabled(!ansicht && !m_.UrlaubVerbuchungNurmitLohnzeile);
    for (QWidget* w : {static_cast<QWidget*>(svTage_), static_cast<QWidget*>(stTage_), static_cast<QWidget*>(von_),
                       static_cast<QWidget*>(bis_)})
        w->setEnabled(!ansicht);
    zeilen_->modell()->setzeErlaubt(!ansicht, !ansicht, !ansicht);
    zeilen_->setEditTriggers(ansicht ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::AllEditTriggers);
    // The run list, sort combo and month combo are locked during an edit so the current run cannot
    // change underneath it.
    for (QWidget* w : {static_cast<QWidget*>(laeufe_), static_cast<QWidget*>(sortierung_), static_cast<QWidget*>(monat_)})
        w->setEnabled(ansicht);
    modusText_->setText(ansicht ? QString() : ablauf_.Neuanlage() ? QStringLiteral("Neueingabe") : QStringLiteral("Ändern"));
    // The overview tab is disabled during an edit; the edit works on page 1.
    reiter_->setTabEnabled(0, ansicht);
}

// ---- the run ------------------------------------------------------------------------------------

void AbrgMask::laufZeigen()
{
    const Abrechnung& a = ablauf_.lauf();
    const Lohnjournal& j = a.J;
    const bool leer = j.PersonalNr == 0 && !ablauf_.Bearbeitung();
    if (!ablauf_.Bearbeitung()) {
        // View mode shows the run list's current run.
        const std::int32_t lfd = aktuellerLauf();
        // In view mode the run follows the list's current row. A different LfdNr loads that run,
        // and 0 (empty list) starts an empty run for employee 0.
        if (lfd != 0 && lfd != j.LfdNr)
            ablauf_.lauf().Laden(lfd);
        else if (lfd == 0)
            ablauf_.lauf().NeuAnlegen(0);
    }
    const AnzeigeSummen s = AnzeigeSummenBerechnen(j);
    auto setze = [this](const char* name, const QString& text) {
        if (QLineEdit* e = anzeigen_.value(QString::fromUtf8(name)))
            e->setText(text);
    };
    // With PersonalNr 0 every field and input is cleared instead of showing zeros.
    const bool da = j.PersonalNr != 0;
    setze("PersonalNr", da ? QString::number(j.PersonalNr) : QString());
    QString suchname, svnr;
    if (da) {
        // The search name and SV number are read from Personal each time a run is shown; an
        // unknown number leaves both empty.
        dao::Recordset p = m_.MandantDB()->OpenRecordset(
            QStringLiteral("SELECT Suchname, [Sozialversicherungs-Nr] FROM Personal WHERE Nr = ?"), dao::Parameter{j.PersonalNr},
            dao::dbOpenDynaset, dao::dbReadOnly);
        if (!p.Eof()) {
            suchname = p.Fields(0).alsText();
            svnr = p.Fields(1).alsText();
        }
    }
    setze("Suchname", suchname);
    setze("Sozialversicherungs-Nr", svnr);
    // Amounts are shown only for a run with an employee.
    auto g = [&](Currency c) { return da ? geld(c) : QString(); };
    setze("Brutto LSt", g(j.BruttoLSt));
    setze("Lohnsteuer", g(j.Lohnsteuer));
    setze("Kirchensteuer", g(j.Kirchensteuer));
    setze("Solidaritätszuschlag", g(j.Solidaritaetszuschlag));
    setze("Steuern EZ", g(s.SteuernEZ));
    setze("Brutto SV", g(j.BruttoSV));
    setze("Krankenversicherung", g(j.Krankenversicherung));
    setze("Rentenversicherung", g(j.Rentenversicherung));
    setze("Arbeitslosenversicherung", g(j.Arbeitslosenversicherung));
    setze("Pflegeversicherung", g(j.Pflegeversicherung));
    setze("Pauschale Steuern AN-Abzug", g(j.PauschaleSteuernANAbzug));
    setze("Kammerbeitrag", g(j.Kammerbeitrag));
    setze("Minijob PSt", g(s.MinijobPSt));
    setze("Minijob PSV", g(s.MinijobPSV));
    setze("Brutto Gesamt", g(j.BruttoGesamt));
    setze("Abzüge", g(s.Abzuege));
    setze("Netto", g(j.Netto));
    setze("Netto Bezüge", g(j.NettoBezuege));
    setze("Auszahlungsbetrag", g(j.Auszahlungsbetrag));
    von_->setzeWert(da && j.Von.isValid() ? QVariant(j.Von) : QVariant());
    bis_->setzeWert(da && j.Bis.isValid() ? QVariant(j.Bis) : QVariant());
    svTage_->setzeWert(da ? QVariant(j.SVTage) : QVariant());
    stTage_->setzeWert(da ? QVariant(j.SteuerTage) : QVariant());
    urlaub_->setzeWert(da ? QVariant(static_cast<double>(j.UrlaubGenommen)) : QVariant());
    (void)leer;
    zeilenZeigen();
}

void AbrgMask::zeilenZeigen()
{
    // zeigt_ stays set while the grid is filled, so the cell signals this causes never reach
    // zeileNachAenderung.
    zeigt_ = true;
    steuerelemente::RecordsetModel* md = zeilen_->modell();
    // An open row edit is discarded before the rows are removed, so it cannot be committed into
    // the refilled grid.
    md->zeileVerwerfen();
    md->RemoveAll();
    const auto& zl = ablauf_.lauf().Lohnzeilen;
    // An empty row has one separator fewer than the grid has columns; for 16 columns it is 15
    // semicolons, one empty value per column.
    const QString leer(md->columnCount() - 1, QLatin1Char(';'));
    for (size_t i = 0; i < zl.size(); ++i) {
        md->AddItem(leer);
        zeileInGitter(static_cast<int>(i));
    }
    zeigt_ = false;
}

void AbrgMask::zeileInGitter(int zeile)
{
    const auto& zl = ablauf_.lauf().Lohnzeilen;
    // Indices outside the run's lines are ignored.
    if (zeile < 0 || zeile >= static_cast<int>(zl.size()))
        return;
    const Lohnzeile& z = zl[static_cast<size_t>(zeile)];
    steuerelemente::RecordsetModel* md = zeilen_->modell();
    auto opt = [](const auto& o) { return o ? QVariant(*o) : QVariant(); };
    const QList<QPair<const char*, QVariant>> werte = {
        {"Lohnart", opt(z.Lohnart)},
        {"Text", z.Text},
        {"Menge", opt(z.Menge)},
        {"Einheit", z.Einheit},
        {"Faktor", opt(z.Faktor)},
        {"Akkordstunden", z.AkkordStunden == 0.0f ? QVariant() : QVariant(z.AkkordStunden)},
        {"AkkordProzent", opt(z.AkkordProzent)},
        {"Sozialversicherungspflicht", opt(z.Sozialversicherungspflicht)},
        {"Lohnsteuerpflicht", z.Lohnsteuerpflicht},
        {"Betrag", z.Betrag ? QVariant::fromValue(*z.Betrag) : QVariant()},
        {"+/-", z.plusMinus()},
        {"Art", opt(z.Art)},
        {"Kennzeichen", opt(z.Kennzeichen)},
        {"Lohnzahlungszeitraum", opt(z.Lohnzahlungszeitraum)},
        {"FestbezugLfdNr", z.FestbezugLfdNr},
        {"JournalLfdNr", z.JournalLfdNr},
    };
    // A row already in the model that is not under edit is set through setzeUngebunden. The row
    // being edited, or one not yet in the model, goes through setzeWert.
    const bool geladen = zeile < md->zeilenAnzahl() && md->geaenderteZeile() != zeile;
    for (const auto& [name, w] : werte) {
        const int sp = md->spalteNachName(QString::fromUtf8(name));
        if (sp < 0)
            continue;
        if (geladen)
            md->setzeUngebunden(zeile, sp, w);
        else
            md->setzeWert(zeile, sp, w);
    }
}

void AbrgMask::zeileNachAenderung(int spalte)
{
    // Ignored while the grid is being filled and outside an edit.
    if (zeigt_ || !ablauf_.Bearbeitung())
        return;
    steuerelemente::RecordsetModel* md = zeilen_->modell();
    int zeile = md->geaenderteZeile();
    if (zeile < 0)
        return;
    // A grid row beyond the run's lines is a newly typed line. It is appended to the run first,
    // and its index in the run is used from then on.
    const int anzahl = static_cast<int>(ablauf_.lauf().Lohnzeilen.size());
    if (zeile >= anzahl)
        zeile = ablauf_.ZeileAnfuegen();
    const QString name = md->spalte(spalte).name;
    // The value is read from the grid's edited row, whose index can differ from the run index that
    // `zeile` now holds.
    const basis::Wert w = md->wert(md->geaenderteZeile(), spalte);
    auto zahl = [&w]() -> std::optional<double> { return w.isNull() ? std::nullopt : std::optional<double>(w.toDouble()); };
    // Only these six columns are written into the run; the other columns are not passed back. An
    // empty Akkordstunden cell counts as 0.
    if (name == QLatin1String("Lohnart"))
        ablauf_.ZeileLohnart(zeile, w.isNull() ? std::nullopt : std::optional<std::int32_t>(w.toInt()));
    else if (name == QLatin1String("Menge"))
        ablauf_.ZeileMenge(zeile, zahl());
    else if (name == QLatin1String("Faktor"))
        ablauf_.ZeileFaktor(zeile, zahl());
    else if (name == QLatin1String("Akkordstunden"))
        ablauf_.ZeileAkkordstunden(zeile, static_cast<float>(zahl().value_or(0.0)));
    else if (name == QLatin1String("Text"))
        ablauf_.ZeileText(zeile, w.toString());
    else if (name == QLatin1String("Einheit"))
        ablauf_.ZeileEinheit(zeile, w.toString());
    // The line as the run now holds it, and the run's totals.
    const bool vorher = zeigt_;
    // The line is redrawn under zeigt_ so that its own writes do not call this method again.
    zeigt_ = true;
    zeileInGitter(zeile);
    zeigt_ = vorher;
    // Only the totals: the grid keeps its open row.
    const Lohnjournal& j = ablauf_.lauf().J;
    // Only the total fields are rewritten; a full laufZeigen would refill the grid and lose the
    // row that is still open.
    const AnzeigeSummen s = AnzeigeSummenBerechnen(j);
    const QList<QPair<const char*, Currency>> summen = {
        {"Brutto LSt", j.BruttoLSt}, {"Lohnsteuer", j.Lohnsteuer}, {"Kirchensteuer", j.Kirchensteuer},
        {"Solidaritätszuschlag", j.Solidaritaetszuschlag}, {"Steuern EZ", s.SteuernEZ}, {"Brutto SV", j.BruttoSV},
        {"Krankenversicherung", j.Krankenversicherung}, {"Rentenversicherung", j.Rentenversicherung},
        {"Arbeitslosenversicherung", j.Arbeitslosenversicherung}, {"Pflegeversicherung", j.Pflegeversicherung},
        {"Pauschale Steuern AN-Abzug", j.PauschaleSteuernANAbzug}, {"Kammerbeitrag", j.Kammerbeitrag},
        {"Minijob PSt", s.MinijobPSt}, {"Minijob PSV", s.MinijobPSV}, {"Brutto Gesamt", j.BruttoGesamt},
        {"Abzüge", s.Abzuege}, {"Netto", j.Netto}, {"Netto Bezüge", j.NettoBezuege}, {"Auszahlungsbetrag", j.Auszahlungsbetrag}};
    for (const auto& [name2, betrag] : summen)
        if (QLineEdit* e = anzeigen_.value(QString::fromUtf8(name2)))
            e->setText(geld(betrag));
}

bool AbrgMask::eventFilter(QObject* o, QEvent* e)
{
    // On entering a date field its value is remembered in datumBeimFokus_, and the field's Tag
    // names it on the help line.
    if ((o == von_ || o == bis_) && e->type() == QEvent::FocusIn) {
        datumBeimFokus_ = static_cast<steuerelemente::DatumEingabe*>(o)->wert().toDate();
        hilfe(QStringLiteral("Eingabefeld ") + o->property("Tag").toString());
    }
    if ((o == svTage_ || o == stTage_ || o == urlaub_) && e->type() == QEvent::FocusIn)
        frame::FeldFokus(static_cast<QWidget*>(o));
    // Every viewport resize recomputes the proportional column widths; SpaltenbreitenSetzen
    // returns at once once widths are user-set.
    if (zeilen_ && o == zeilen_->viewport() && e->type() == QEvent::Resize)
        SpaltenbreitenSetzen();
    return Fensterbasis::eventFilter(o, e);
}

void AbrgMask::periodeVerlassen(bool bisFeld)
{
    // Outside an edit a date field changes nothing. An unchanged date does not run the period
    // recalculation again.
    if (!ablauf_.Bearbeitung())
        return;
    steuerelemente::DatumEingabe* feld = bisFeld ? bis_ : von_;
    const QDate neu = feld->wert().toDate();
    Lohnjournal& j = ablauf_.lauf().J;
    if (neu == (bisFeld ? j.Bis : j.Von))
        return;
    const QDate alt = bisFeld ? j.Bis : j.Von;
    (bisFeld ? j.Bis : j.Von) = neu;
    // The new date is written into the run before PeriodeGeaendert is asked. An invalid date, or a
    // period it refuses, restores the old date in both the run and the field and keeps the focus
    // there.
    if (!neu.isValid() || !ablauf_.PeriodeGeaendert(bisFeld)) {
        (bisFeld ? j.Bis : j.Von) = alt;
        dialoge::MsgBox(QStringLiteral("Bitte ein gültiges Datum eingeben"), dialoge::vbNurOK);
        feld->setzeWert(alt.isValid() ? QVariant(alt) : QVariant());
        feld->setFocus();
        return;
    }
    // The period may have changed the SV and tax days, so both inputs are refreshed from the run.
    svTage_->setzeWert(j.SVTage);
    stTage_->setzeWert(j.SteuerTage);
    zeileNachAenderung(-1);
}

// ---- commands -----------------------------------------------------------------------------------

void AbrgMask::befehl(const QString& s)
{
    // A command whose button is disabled does nothing, so keys and menu entries follow the
    // toolbar's state.
    if (!knopfAktiv(s))
        return;
    abgesichert([&] { befehlAusfuehren(s); });
}

void AbrgMask::abgesichert(const std::function<void()>& arbeit)
{
    // The transaction depth is taken before the work, and a failure rolls back to exactly this
    // depth.
    dao::Workspace& ws = m_.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    try {
        arbeit();
    } catch (const basis::Fehler& f) {
        // A database that is locked or fails in the middle of a command: the command ends with the
        // database's message, nothing it began stays half done, the window stays usable.
        dao::ZuruecksetzenAuf(ws, tiefe);
        // Every wait cursor pushed by the command is removed, and the tab and toolbar are
        // re-enabled in case the command had disabled them, as neu does for several employees.
        // Only basis::Fehler is caught here.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        reiter_->setEnabled(true);
        leiste_->setEnabled(true);
        dialoge::MsgBox(QStringLiteral("Der Befehl konnte nicht ausgeführt werden!") + CR + CR + QStringLiteral("Nr: ")
                            + QString::number(f.nummer()) + CR + QStringLiteral("Beschreibung: ") + f.beschreibung(),
                        dialoge::vbInformation, Titel);
        ToolbarStatusSetzen();
    }
}

void AbrgMask::befehlAusfuehren(const QString& s)
{
    // In edit mode "Schließen" means cancel and "Neu" means save, matching the relabelled buttons.
    if (s == QStringLiteral("Schließen")) {
        if (ablauf_.Bearbeitung())
            abbrechen();
        else
            close();
    } else if (s == QLatin1String("Neu")) {
        if (ablauf_.Bearbeitung())
            speichern();
        else
            neu();
    } else if (s == QStringLiteral("Ändern")) {
        aendern();
    } else if (s == QStringLiteral("Löschen")) {
        loeschen();
    } else if (s == QLatin1String("Suchen")) {
        suchen();
    } else if (s == QLatin1String("Verbuchen")) {
        verbuchen();
    } else if (s == QLatin1String("Drucken")) {
        drucken();
    }
}

void AbrgMask::neu()
{
    // Does nothing without a selected employee or in a month that is not open.
    const QList<std::int32_t> nrn = markierteMitarbeiter();
    if (nrn.isEmpty() || !ablauf_.MonatOffen())
        return;
    letzterTab_ = reiter_->currentIndex();
    if (nrn.size() == 1) {
        // The current run is remembered so that abbrechen can return to it when the new run is
        // discarded.
        positionVorNeu_ = aktuellerLauf();
        // When the run cannot be started the window stays in view mode.
        if (!ablauf_.NeueAbrechnung(nrn.first())) {
            BearbeitungsModusSetzen(true, false);
            return;
        }
        BearbeitungsModusSetzen(false, true);
        reiter_->setCurrentIndex(1);
        laufZeigen();
        zeilen_->setFocus();
        zeilen_->gehe(0, 0);
        return;
    }
    // Several: created, computed, stored and posted without opening them.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Tab and toolbar stay disabled during the batch. If it throws, abgesichert re-enables them
    // and restores the cursor.
    reiter_->setEnabled(false);
    leiste_->setEnabled(false);
    ablauf_.AbrechnungenErzeugen(nrn);
    // Other windows are told that Lohnjournal changed; QVariant() names no single run.
    m_.melder().melden(QStringLiteral("Lohnjournal"), QVariant(), this);
    reiter_->setEnabled(true);
    leiste_->setEnabled(true);
    BearbeitungsModusSetzen(true, false);
    laufListeLesen();
    mitarbeiterLesen();
    AuswahlStatusSetzen();
    QApplication::restoreOverrideCursor();
}

void AbrgMask::speichern()
{
    // The grid's open row is committed first, so its last cell reaches the run before the checks.
    zeilen_->Update();
    // bereichePruefen refuses values outside the bound fields' ranges; the edit then continues.
    if (!bereichePruefen())
        return;
    // Saved with F9 while still in one of the inputs: what it shows is what is stored.
    if (ablauf_.Bearbeitung()) {
        // The inputs are copied again because editingFinished may not have fired yet. Leave is
        // copied only when its input is enabled.
        ablauf_.lauf().J.SVTage = svTage_->wert().toInt();
        ablauf_.lauf().J.SteuerTage = stTage_->wert().toInt();
        if (urlaub_->isEnabled())
            ablauf_.lauf().J.UrlaubGenommen = static_cast<float>(urlaub_->wert().toDouble());
    }
    // A refused save keeps the edit open.
    if (!ablauf_.Speichern())
        return;
    const std::int32_t lfd = ablauf_.lauf().J.LfdNr;
    // The saved run's LfdNr goes with the notice, and the list is reread on that run.
    m_.melder().melden(QStringLiteral("Lohnjournal"), lfd, this);
    BearbeitungsModusSetzen(true, false);
    laufListeLesen(lfd);
    mitarbeiterLesen();
    AuswahlStatusSetzen();
    // A save in correction mode ends it with the notice about corrected returns.
    korrekturEnde(true);
    reiter_->setCurrentIndex(letzterTab_);
    if (letzterTab_ == 0)
        laeufe_->setFocus();
}

void AbrgMask::abbrechen()
{
    // With an empty list, no new run and no stored run there is nothing to discard; the window
    // goes back to the overview.
    if (laeufe_->modell()->zeilenAnzahl() == 0 && !ablauf_.Neuanlage() && ablauf_.lauf().J.LfdNr == 0) {
        ToolbarStatusSetzen();
        reiter_->setCurrentIndex(0);
        return;
    }
    // The open grid row is discarded before ablauf_ drops the run's changes.
    zeilen_->CancelUpdate();
    const bool neu = ablauf_.Neuanlage();
    const std::int32_t lfd = ablauf_.lauf().J.LfdNr;
    ablauf_.Abbrechen();
    BearbeitungsModusSetzen(true, false);
    // A discarded new run returns the list to the run current before it. When there was none (0),
    // the overview tab is shown.
    if (neu) {
        laufListeLesen(positionVorNeu_);
        mitarbeiterLesen();
        if (positionVorNeu_ == 0)
            letzterTab_ = 0;
    } else {
        laufListeLesen(lfd);
        // Discarding an edit in correction mode ends the mode with the short notice.
        korrekturEnde(false);
    }
    ToolbarStatusSetzen();
    reiter_->setCurrentIndex(letzterTab_);
    if (letzterTab_ == 0)
        laeufe_->setFocus();
}

void AbrgMask::korrekturEnde(bool gespeichert)
{
    // Without correction mode this does nothing, so callers may call it after every save or
    // cancel.
    if (!ablauf_.KorrekturModus)
        return;
    ablauf_.KorrekturModus = false;
    if (gespeichert)
        dialoge::MsgBox(QStringLiteral("Der Korrektur-Modus wird jetzt wieder ausgeschaltet!") + CR + CR
                            + QStringLiteral("Bei einer Änderung von Werten sollte eine berichtigte Lohnsteueranmeldung") + CR
                            + QStringLiteral("und ein berichtigter Krankenkassen-Beitragsnachweis ausgedruckt werden."),
                        dialoge::vbNurOK);
    else
        dialoge::MsgBox(QStringLiteral("Der Korrektur-Modus wird jetzt wieder ausgeschaltet!"), dialoge::vbNurOK);
    setWindowTitle(Titel);
    ToolbarStatusSetzen();
    AuswahlStatusSetzen();
}

void AbrgMask::aendern()
{
    // Works on the list's current run, not the selection; with no current run it does nothing.
    const std::int32_t lfd = aktuellerLauf();
    if (lfd == 0)
        return;
    letzterTab_ = reiter_->currentIndex();
    // When ablauf_ refuses the edit the window stays as it is.
    if (!ablauf_.Aendern(lfd))
        return;
    reiter_->setCurrentIndex(1);
    BearbeitungsModusSetzen(false, false);
    laufZeigen();
    zeilen_->setFocus();
    zeilen_->gehe(0, 0);
}

void AbrgMask::loeschen()
{
    const QList<std::int32_t> laeufe = markierteLaeufe();
    if (laeufe.isEmpty() || !knopfAktiv(QStringLiteral("Löschen")))
        return;
    QString frage = QStringLiteral("Möchten Sie diese Abrechnung(en) wirklich löschen?");
    // The count is added only when several runs are marked.
    if (laeufe.size() > 1)
        frage += CR + CR + QStringLiteral("Momentan selektierte Abrechnungen: ") + QString::number(laeufe.size());
    if (dialoge::MsgBox(frage, dialoge::vbJaNein) != dialoge::vbJa)
        return;
    // All marked runs are deleted in one call, and the lists and buttons are then rebuilt.
    ablauf_.Loeschen(laeufe);
    m_.melder().melden(QStringLiteral("Lohnjournal"), QVariant(), this);
    laufListeLesen();
    mitarbeiterLesen();
    ToolbarStatusSetzen();
    AuswahlStatusSetzen();
}

void AbrgMask::suchen()
{
    // The dialog offers the fields of the run list as it stands.
    Quelle quelle(m_.MandantDB(), [](dao::Recordset&) {}, laufRs_);
    // The search works on the month's query in the current sort, not on any earlier search
    // condition.
    const QString monatsAbfrage = ablauf_.MonatsAbfrage(sortierung_->currentText(), sortierFolge_);
    quelle.setzeRecordSource(monatsAbfrage);
    QString schalter = laufTitel_->text();
    // The search state is saved so a cancelled or refused search leaves the list and its condition
    // unchanged.
    const frame::SuchStatus vorher = suche_;
    if (!frame::ListeSuchen(suche_, quelle, monatsAbfrage, schalter, ablauf_.MonatsFilter(), Titel, &m_,
                            frame::SuchDialogFenster(this))) {
        // Cancelled or refused (the message told why): the list stays as it was.
        suche_ = vorher;
        return;
    }
    laufTitel_->setText(schalter);
    // SuchArt -1 means no search, so laufListeLesen reads the plain month list.
    if (suche_.SuchArt == -1)
        suche_.SuchSQL.clear();
    laufListeLesen();
    ToolbarStatusSetzen();
}

void AbrgMask::verbuchen()
{
    // The marked runs are read before the dialog opens. NurAktuelle is offered only with exactly
    // one marked run, and recomputing only in an open month.
    const QList<std::int32_t> markiert = markierteLaeufe();
    AbrgVerbuchen d(this);
    d.setzeNurAktuelleErlaubt(markiert.size() == 1);
    d.setzeNeuBerechnenErlaubt(ablauf_.MonatOffen());
    d.exec();
    const int daten = d.WelcheDaten();
    const int aktion = d.WelcheAction();
    QApplication::processEvents();
    QList<std::int32_t> liste;
    // Choice 1 is the current run. Choice 2 is the marked runs, or every row of the list when none
    // is marked. Any other answer leaves the list empty.
    if (daten == 1) {
        if (const std::int32_t lfd = aktuellerLauf())
            liste << lfd;
    } else if (daten == 2) {
        liste = markiert;
        if (liste.isEmpty())
            for (int i = 0; i < laeufe_->modell()->zeilenAnzahl(); ++i)
                liste << lfdNrVon(laeufe_->modell()->bookmark(i));
    }
    // Action 1 posts the list. Action 2 recomputes and posts under an edit state, so the list
    // cannot be used meanwhile; with choice 1 it gets `markiert`, which must hold exactly one run
    // for that choice to be offered.
    if (aktion == 1) {
        ablauf_.Verbuchen(liste);
    } else if (aktion == 2) {
        BearbeitungsModusSetzen(false, true);
        ablauf_.NeuBerechnenUndVerbuchen(daten == 1 ? markiert : liste);
        BearbeitungsModusSetzen(true, false);
    }
    if (aktion == 1 || aktion == 2)
        m_.melder().melden(QStringLiteral("Lohnjournal"), QVariant(), this);
    // The list is reread at the current run even after a cancel, so the posting marks are shown as
    // stored.
    laufListeLesen(aktuellerLauf());
}

void AbrgMask::drucken()
{
    // Element 0 is always an empty bookmark, as the print expects.
    std::vector<dao::Bookmark> lesezeichen{dao::Bookmark()};
    // In single mode only the current row is printed. With an empty list only element 0 remains,
    // and the print then covers every row.
    if (modusKnopf(2)->isChecked()) {
        if (laeufe_->modell()->zeilenAnzahl() > 0)
            lesezeichen.push_back(laeufe_->aktuellesBookmark());
    } else {
        const QList<dao::Bookmark> sel = laeufe_->SelBookmarks();
        // In selective and all mode a selection is required; without one a message is shown and
        // nothing is printed.
        if (sel.isEmpty()) {
            dialoge::MsgBox(QStringLiteral("Es sind momentan keine Abrechnungen zum Ausdrucken markiert!"), dialoge::vbNurOK);
            return;
        }
        lesezeichen.insert(lesezeichen.end(), sel.begin(), sel.end());
    }
    AbrechnungenDrucken(m_, laufRs_, lesezeichen, ablauf_.GewaehlterMonat());
    hilfe(QString());
}

void AbrgMask::korrekturModus()
{
    // Only in view mode and when correction mode is not already on.
    if (ablauf_.KorrekturModus || ablauf_.Bearbeitung())
        return;
    const int n = static_cast<int>(markierteLaeufe().size());
    // Exactly one run must be marked. The message appears only when the month is not open;
    // otherwise the call just returns.
    if (n != 1) {
        if (!ablauf_.MonatOffen())
            dialoge::MsgBox(QStringLiteral("Der Korrektur-Modus ist nur im Einzel-Modus aufrufbar."), dialoge::vbNurOK);
        return;
    }
    const int monat = ablauf_.GewaehlterMonat();
    // The month's status is character month - 1 of MonatsStatus; a string too short for the month
    // gives an empty character, which matches neither case.
    const QChar status = monat <= m_.MonatsStatus.size() ? m_.MonatsStatus.at(monat - 1) : QChar();
    if (status == QLatin1Char('J')) {
        KorrekturModusAbfrage d(this);
        d.exec();
        const int e = d.Einstellung();
        // Answer 1 turns correction mode on and starts the edit. Ändern is enabled by hand because
        // ToolbarStatusSetzen disables it in correction mode.
        if (e == 1) {
            ablauf_.KorrekturModus = true;
            setWindowTitle(fensterTitel());
            knopfAn(QStringLiteral("Ändern"), true);
            befehl(QStringLiteral("Ändern"));
        } else if (e == 2) {
            // Löschen is enabled only for loeschen's own knopfAktiv check and disabled again right
            // after; the status calls then set the buttons from the state.
            knopfAn(QStringLiteral("Löschen"), true);
            loeschen();
            knopfAn(QStringLiteral("Löschen"), false);
            ToolbarStatusSetzen();
            AuswahlStatusSetzen();
        }
    } else if (status == QLatin1Char('S')) {
        // Status 'S' gets only the explanation; any other status does nothing.
        dialoge::MsgBox(QStringLiteral("Der Korrektur-Modus ist nur für einen gesperrten") + CR
                            + QStringLiteral("und abgeschlossenen Monat einschaltbar. ") + CR + CR
                            + QStringLiteral("Sie haben den aktuellen Monat ") + monat_->itemText(monat - 1)
                            + QStringLiteral(" noch nicht") + CR + QStringLiteral("abgeschlossen, aber für die weitere Bearbeitung gesperrt.")
                            + CR + CR + QStringLiteral("Bei einem gesperrten Monat können Sie die Monatssperre") + CR
                            + QStringLiteral("über 'Abrechnung / Monat einstellen' aufheben") + CR
                            + QStringLiteral("und dann die Abrechnung normal ändern."),
                        dialoge::vbNurOK);
    }
}

void AbrgMask::NeueNr(std::int32_t personalNr)
{
    // A run already in edit is never replaced by a call from outside.
    if (ablauf_.Bearbeitung()) {
        dialoge::MsgBox(QStringLiteral("In der Abrechnungsmaske wird gerade eine Abrechnung bearbeitet!") + CR
                            + QStringLiteral("Bitte speichern Sie erst diese Abrechnung und rufen dann die Funktion erneut auf."),
                        dialoge::vbNurOK);
        return;
    }
    // The call needs the new-run list in single mode (button 5).
    if (!modusKnopf(5)->isChecked()) {
        dialoge::MsgBox(QStringLiteral("Die Abrechnungsmaske ist nicht auf Einzel-Modus") + CR + QStringLiteral("für neue Abrechnungen eingestellt!"),
                        dialoge::vbNurOK);
        return;
    }
    mitarbeiterLesen();
    // The list is reread first so an employee saved a moment ago can be found. When no row has
    // this Nr nothing happens.
    dao::Recordset k = mitarbeiterRs_.Clone();
    for (int i = 0; i < mitarbeiter_->modell()->zeilenAnzahl(); ++i) {
        k.SetBookmark(mitarbeiter_->modell()->bookmark(i));
        if (k.Fields(QStringLiteral("Nr")).alsLong() == personalNr) {
            mitarbeiter_->gehe(i, 0);
            mitarbeiter_->clearSelection();
            mitarbeiter_->selectRow(i);
            AuswahlStatusSetzen();
            befehl(QStringLiteral("Neu"));
            return;
        }
    }
}

// ---- keys and closing ---------------------------------------------------------------------------

bool AbrgMask::tasteVorschau(QKeyEvent* e)
{
    // Returning true consumes the key; a key not handled here goes to Fensterbasis.
    const int k = e->key();
    const auto mod = e->modifiers();
    const bool ansicht = !ablauf_.Bearbeitung();
    // Shift+F2 opens the calculator in any mode.
    if (k == Qt::Key_F2 && (mod & Qt::ShiftModifier)) {
        rechner();
        return true;
    }
    // F4 opens the calendar only when a date field has the focus.
    if (k == Qt::Key_F4 && (QApplication::focusWidget() == von_ || QApplication::focusWidget() == bis_)) {
        kalender(static_cast<steuerelemente::DatumEingabe*>(QApplication::focusWidget()));
        return true;
    }
    if (k == Qt::Key_F9) {
        befehl(QStringLiteral("Neu"));
        return true;
    }
    if (k == Qt::Key_F3 && ansicht) {
        befehl(QStringLiteral("Suchen"));
        return true;
    }
    if (k == Qt::Key_F5 && ansicht) {
        suchliste();
        return true;
    }
    if (k == Qt::Key_K && (mod & Qt::AltModifier)) {
        korrekturModus();
        return true;
    }
    if (k == Qt::Key_D && (mod & Qt::ControlModifier)) {
        befehl(QStringLiteral("Drucken"));
        return true;
    }
    // Ctrl+V starts posting only outside line edits, where it stays paste.
    if (k == Qt::Key_V && (mod & Qt::ControlModifier) && !qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        befehl(QStringLiteral("Verbuchen"));
        return true;
    }
    if (k == Qt::Key_R && (mod & Qt::ControlModifier) && ansicht) {
        laufListeLesen(aktuellerLauf());
        return true;
    }
    // F8 cycles through the sort fields and rereads the list. It returns false, so the key is not
    // consumed.
    if (k == Qt::Key_F8 && ansicht && !zeilen_->isAncestorOf(QApplication::focusWidget()) && sortierung_->count() > 0) {
        sortierung_->setCurrentIndex((sortierung_->currentIndex() + 1) % sortierung_->count());
        sortieren();
        return false;
    }
    if (k == Qt::Key_Escape) {
        befehl(QStringLiteral("Schließen"));
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void AbrgMask::rechner()
{
    // The result can be taken over only into a field bound to a column of the run. The grids have
    // no such field name: there the calculator keeps its own setting (the wage-line cell takes it).
    QWidget* f = QApplication::focusWidget();
    // The focus counts as inside a grid when it is a view itself, or its parent or grandparent is
    // one, which covers a cell's open editor.
    const bool imGitter = f && (qobject_cast<QAbstractItemView*>(f) || qobject_cast<QAbstractItemView*>(f->parentWidget())
                                || (f->parentWidget() && qobject_cast<QAbstractItemView*>(f->parentWidget()->parentWidget())));
    // A field counts as bound when it is one of the run's inputs, one of the display fields, or a
    // widget with a DataField property.
    const bool gebunden = f && (f == von_ || f == bis_ || f == svTage_ || f == stTage_ || f == urlaub_
                                || std::find(anzeigen_.cbegin(), anzeigen_.cend(), f) != anzeigen_.cend()
                                || !f->property("DataField").toString().isEmpty());
    {
        frame::Rechner r(this);
        // Inside a grid the take-over setting is left as the calculator has it.
        if (!imGitter)
            r.setzeUebernahme(gebunden);
        r.exec();
    }
    // The taken-over keys are posted; they reach the field once the window has the focus back.
    if (f) {
        // The focus goes back to the field that had it before the calculator opened.
        f->activateWindow();
        f->setFocus();
    }
}

void AbrgMask::kalender(steuerelemente::DatumEingabe* feld)
{
    if (!feld->isEnabled())
        return;
    // A disabled date field opens no calendar. A cancelled calendar leaves the value, and the
    // focus returns to the field either way.
    frame::DatumKalender k(this);
    k.DatumInit(feld->objectName(), basis::Wert(feld->wert()));
    k.exec();
    if (!k.DatumAbbruch())
        feld->setzeWert(k.Datumswert());
    feld->activateWindow();
    feld->setFocus();
}

void AbrgMask::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // Only the first show runs this part.
    if (!ersteAnzeige_)
        return;
    ersteAnzeige_ = false;
    // A client still kept in DM cannot be paid from 2002 on: the notice, and the window goes.
    bool euroHinweis = false;
    // With the notice set the window is closed through the event queue, after the show has
    // finished, instead of inside showEvent.
    m_.EuroHinweis(euroHinweis);
    if (euroHinweis) {
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // After the program font: the tab captions a quarter larger.
    QFont f = reiter_->font();
    // The factor is applied to the current font, so it scales whatever font the program set.
    // Example: 8 points become 10.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    reiter_->tabBar()->setFont(f);
    // The pane widths are known once the layout has run.
    QMetaObject::invokeMethod(this, [this] { linkeBreiteSetzen(); }, Qt::QueuedConnection);
}

// Proportional widths of the wage-line columns while none are stored: a unit of a ninth of the
// grid's width (an eleventh with the piece-work columns), "Text" two and a half units.
void AbrgMask::SpaltenbreitenSetzen()
{
    // Nothing happens once widths are user-set or stored, during its own change, or before the
    // viewport has a width.
    if (!autoBreiten_ || !zeilen_ || breitenSetzen_)
        return;
    const int breite = zeilen_->viewport()->width();
    if (breite <= 0)
        return;
    const bool akkord = !m_.AkkordAusblenden;
    // Example: a 990-pixel viewport without piece-work gives u = 110, so Text gets 275, Lohnart
    // and Betrag 110, Einheit, Menge and Faktor 99, and the three narrow columns 38. The shares
    // add up to 8.25 of the 9 units, or 10.25 of 11 with piece-work.
    const double u = breite / (akkord ? 11.0 : 9.0);
    const QList<QPair<const char*, double>> anteile = {
        {"Lohnart", 1}, {"Akkordstunden", 1}, {"AkkordProzent", 1}, {"Text", 2.5}, {"Einheit", 0.9}, {"Menge", 0.9}, {"Faktor", 0.9},
        {"Lohnsteuerpflicht", 0.35}, {"Sozialversicherungspflicht", 0.35}, {"Betrag", 1}, {"+/-", 0.35}};
    breitenSetzen_ = true;
    for (const auto& [name, anteil] : anteile) {
        const int sp = zeilen_->modell()->spalteNachName(QString::fromUtf8(name));
        // Hidden columns keep their width; with piece-work hidden, its two columns are skipped.
        if (sp >= 0 && !zeilen_->isColumnHidden(sp))
            zeilen_->setColumnWidth(sp, static_cast<int>(anteil * u));
    }
    breitenSetzen_ = false;
}

void AbrgMask::linkeBreiteSetzen()
{
    // The stored width of the run list's side when it lies strictly between a fifth and four fifths of
    // the pane, else half of it.
    const int ganz = teiler_->width();
    // Runs queued from showEvent; before the splitter has a width it does nothing.
    if (ganz <= 0)
        return;
    const frame::ListenDefinition* d = frame::ListenDefinitionVon(6);
    const float w = static_cast<float>(frame::PixelInTwips(ganz, teiler_));
    const float s = d ? static_cast<float>(d->SuchlistenBreite) : 0.0f;
    // Example: a pane of 12000 twips with a stored 3000 lies between 2400 and 9600, so it is used;
    // a stored 2000 gives half the pane.
    const int links = (0.2f * w < s && s < 0.8f * w) ? frame::TwipsInPixel(s, teiler_) : ganz / 2;
    // The right pane gets the rest minus the handle, never less than 0.
    teiler_->setSizes({links, std::max(0, ganz - links - teiler_->handleWidth())});
}

void AbrgMask::suchliste()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    frame::SuchlisteMaske d(this);
    // With the focus on the employee list the search runs over that list's own query (definition
    // 1). The chosen employee becomes current and selected, ready for Neu.
    if (mitarbeiter_->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == mitarbeiter_) {
        // An employee for a new run: the list's own rows, the chosen one becomes current and selected.
        d.setzeSonderTitel(QStringLiteral("Mitarbeiter suchen für neue Abrechnung"));
        d.SuchArt(&mitarbeiterRs_, true, true, ablauf_.OhneAbrechnungSql(), 1, db);
        d.exec();
        const std::optional<dao::Bookmark> b = d.SuchBookmark();
        if (!b)
            return;
        const int zeile = mitarbeiter_->modell()->zeileVon(*b);
        if (zeile >= 0) {
            mitarbeiter_->gehe(zeile, 0);
            mitarbeiter_->selectRow(zeile);
            AuswahlStatusSetzen();
        }
        return;
    }
    // Otherwise the search runs over the run list (definition 6) and only moves the current row; a
    // bookmark not in the grid changes nothing.
    d.SuchArt(&laufRs_, false, false, QString(), 6, db);
    d.exec();
    if (const std::optional<dao::Bookmark> b = d.SuchBookmark()) {
        const int zeile = laeufe_->modell()->zeileVon(*b);
        if (zeile >= 0)
            laeufe_->gehe(zeile, 0);
    }
}

void AbrgMask::escape() { befehl(QStringLiteral("Schließen")); }

// During an edit the "Neu" key runs speichern.
void AbrgMask::speichernBeimSchliessen() { befehl(QStringLiteral("Neu")); }

void AbrgMask::verwerfenBeimSchliessen()
{
    // Outside an edit there is nothing to discard.
    if (ablauf_.Bearbeitung())
        abbrechen();
}

void AbrgMask::closeEvent(QCloseEvent* e)
{
    // In edit mode the user is always asked. "No" discards the run, and any other answer saves it.
    if (ablauf_.Bearbeitung()) {
        // A run in edit is always asked about, even without a change.
        const dialoge::Antwort a =
            dialoge::MsgBox(QStringLiteral("Die Daten werden gerade bearbeitet!") + CR + CR
                                + QStringLiteral("Möchten Sie eventuelle Änderungen/Eingaben speichern?"),
                            dialoge::vbJaNein | dialoge::vbFrage, windowTitle());
        if (a == dialoge::vbNein)
            abbrechen();
        else
            speichern();
        // A refused save leaves the edit open, and then the window stays open.
        if (ablauf_.Bearbeitung()) {
            e->ignore();
            return;
        }
    }
    // Row height and column widths of the wage lines, as the next opening reads them.
    m_.EinstellungSchreiben(QStringLiteral("LohnzeilenHöhe:"), grundwertZuruecksetzen_[0]
                                                                  ? QString()
                                                                  : QString::number(frame::PixelInTwips(zeilen_->zeilenhoehe(), zeilen_)));
    // A reset stores empty settings so the next opening uses the design values. User-set widths
    // are stored; proportional ones are not.
    if (grundwertZuruecksetzen_[1])
        m_.EinstellungSchreiben(QStringLiteral("LohnzeilenColBreite:"), QString());
    else if (!autoBreiten_)
        frame::SpaltenbreitenSpeichern(*zeilen_, QStringLiteral("LohnzeilenColBreite:"), m_);
    hilfe(QString());
    Fensterbasis::closeEvent(e);
}

QStringList AbrgMask::kontextMenueEintraege(QList<bool>* aktiv) const
{
    // The texts and the enabled flags are parallel lists, and "-" marks a separator. In edit mode
    // the fourth entry, "Zurück", has no action in kontextMenueWahl.
    if (ablauf_.Bearbeitung()) {
        if (aktiv)
            *aktiv = {true, true, true, true};
        return {QStringLiteral("Datensatz speichern"), QStringLiteral("Eingabe abbrechen ohne speichern"), QStringLiteral("-"),
                QStringLiteral("Zurück")};
    }
    // The flags follow the toolbar buttons; Löschen also needs the button to be visible.
    if (aktiv) {
        QAction* loeschen = leiste_->knopf(QStringLiteral("Löschen"));
        *aktiv = {knopfAktiv(QStringLiteral("Drucken")), knopfAktiv(QStringLiteral("Verbuchen")), true, true, true, true,
                  loeschen && loeschen->isEnabled() && leiste_->knopfSichtbar(QStringLiteral("Löschen")),
                  knopfAktiv(QStringLiteral("Neu")), knopfAktiv(QStringLiteral("Ändern"))};
    }
    return {QStringLiteral("Drucken"), QStringLiteral("Verbuchen"), QStringLiteral("-"), QStringLiteral("Suchmenü aufrufen"),
            QStringLiteral("Suche ausschalten"), QStringLiteral("-"), QStringLiteral("Abrechnung löschen"),
            QStringLiteral("Neue Abrechnung erstellen"), QStringLiteral("Abrechnung ändern")};
}

void AbrgMask::KontextMenueZeigen(const QPoint& pos)
{
    QList<bool> aktiv;
    const QStringList texte = kontextMenueEintraege(&aktiv);
    QMenu menue(this);
    QList<QAction*> aktionen;
    for (int i = 0; i < texte.size(); ++i) {
        QAction* a = texte[i] == QLatin1String("-") ? menue.addSeparator() : menue.addAction(texte[i]);
        // An entry without its own flag counts as enabled.
        a->setEnabled(aktiv.value(i, true));
        aktionen << a;
    }
    // The choice is passed as its position from 1. A dismissed menu gives indexOf(nullptr) = -1,
    // so 0, which selects nothing; separators are numbers 3 and 6.
    kontextMenueWahl(static_cast<int>(aktionen.indexOf(menue.exec(pos))) + 1);
}

void AbrgMask::kontextMenueWahl(int nr)
{
    // In edit mode only 1 (save through "Neu") and 2 (cancel through "Schließen") act.
    if (ablauf_.Bearbeitung()) {
        if (nr == 1)
            befehl(QStringLiteral("Neu"));
        else if (nr == 2)
            befehl(QStringLiteral("Schließen"));
        return;
    }
    // In view mode the numbers follow kontextMenueEintraege: 1 Drucken, 2 Verbuchen, 4 Suchen, 5
    // search off, 7 Löschen, 8 Neu, 9 Ändern.
    switch (nr) {
    case 1: befehl(QStringLiteral("Drucken")); break;
    case 2: befehl(QStringLiteral("Verbuchen")); break;
    case 4: befehl(QStringLiteral("Suchen")); break;
    case 5: {
        // The search off: the month's list in its order, the caption ending "aus" again.
        frame::SuchStatusLeeren(suche_);
        laufListeLesen(aktuellerLauf());
        QString t = laufTitel_->text();
        t.chop(3);
        laufTitel_->setText(t + QStringLiteral("aus"));
        ToolbarStatusSetzen();
        break;
    }
    case 7: befehl(QStringLiteral("Löschen")); break;
    case 8: befehl(QStringLiteral("Neu")); break;
    case 9: befehl(QStringLiteral("Ändern")); break;
    default: break;
    }
}

namespace {
// The pay run for the employee the call names, once the window has finished what it is doing.
void neueNrUebergeben(AbrgMask* f, const frame::FensterAufruf& a)
{
    // Only a call that names NeueNr starts a run. It runs through the event queue, after the
    // window has finished its current construction or command.
    const QVariant nr = a.eingaben.value(QStringLiteral("NeueNr"));
    if (nr.isValid())
        QMetaObject::invokeMethod(f, [f, nr] { f->NeueNr(nr.toInt()); }, Qt::QueuedConnection);
}
} // namespace

void AbrgMaskRegistrieren()
{
    // Without an open client no window is created.
    frame::registriereFenster(QStringLiteral("AbrgMask"), [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        auto* f = new AbrgMask(m, eltern);
        neueNrUebergeben(f, a);
        return f;
    });
    // The employee window's "Abrechnung" while the pay-run window is open already.
    frame::registriereEingabenUebergabe(QStringLiteral("AbrgMask"), [](QWidget* w, const frame::FensterAufruf& a) {
        // A window of another type ignores the inputs.
        if (auto* f = qobject_cast<AbrgMask*>(w))
            neueNrUebergeben(f, a);
    });
}

} // namespace abrechnung::fenster
