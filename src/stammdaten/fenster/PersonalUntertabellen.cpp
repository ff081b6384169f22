/*
 * Builds and runs the employee's sub-tables: six grids on four pages (fixed earnings and
 * deductions, absences, averages with accident insurance, hours), three drop-down lists for them,
 * and a month list with a fill-in button for the hours. `laden` takes an employee and year and
 * re-reads the lists; a grid whose page is hidden is only marked stale, and the Show event later
 * loads it through `nachladen`. Binding a grid runs `gitterEinrichten` once through the model's
 * `spaltenInitialisieren` signal. The model signals then supply row keys and defaults before a row
 * is stored and report failures after. `bearbeitungSetzen` opens or closes editing on all grids,
 * and `speichern` or `abbrechen` writes or drops pending rows.
 */
#include "stammdaten/fenster/PersonalUntertabellen.h"

#include "data/Mandant.h"
#include "frame/Listendefinition.h"
#include "frame/Listenspalten.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/ListenGitter.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/Monatsmaske.h"
#include "stammdaten/Personal.h"
#include "stammdaten/StammBefehle.h"
#include "stammdaten/fenster/MonatsmaskeDialog.h"
#include "stammdaten/fenster/StundenFuellenDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace stammdaten::fenster {

namespace {

// The enum value as an index into the per-table arrays (`gitter_`, `titel_`, `veraltet_`,
// `eingerichtet_`); the loops over 0..5 rely on the enum running over exactly those six indices.
constexpr size_t idx(Untertabelle t) { return static_cast<size_t>(t); }

// The bound grids in the order their sources are replaced when an employee is shown.
constexpr Untertabelle Gebundene[] = {Untertabelle::Fehlzeiten, Untertabelle::Festbezug, Untertabelle::Festabzug,
                                      Untertabelle::Stunden, Untertabelle::Unfallversicherung};

// Thousands grouping with two decimals, a minus in the negative section; the trailing semicolon
// sections are blank.
const QString ZahlFormat2 = QStringLiteral("###,##0.00;-###,##0.00; ; ;");
// The same pattern without decimals, used for the accident insurance amounts and hours.
const QString ZahlFormat0 = QStringLiteral("###,##0;-###,##0; ; ;");
// A named date format handed to the grid column as it stands.
const QString KurzesDatum = QStringLiteral("Short Date");

// A centred, framed caption label placed above a grid; its text is set by the caller and again on
// every `laden`.
QLabel* titelLabel(QWidget* eltern, const QString& name)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// Changes the column of that name when the grid has it.
void spalte(steuerelemente::RecordsetModel* mod, const QString& name, const std::function<void(steuerelemente::GitterSpalte&)>& f)
{
    // A name the model does not know gives -1, so columns missing from a query are skipped
    // silently instead of failing.
    const int i = mod->spalteNachName(name);
    if (i >= 0)
        mod->aendereSpalte(i, f);
}

// Hides each named column that exists, typically key columns such as PersonalNr that the code
// fills itself in `vorUpdate`.
void verbergen(steuerelemente::RecordsetModel* mod, std::initializer_list<const char*> namen)
{
    for (const char* n : namen)
        spalte(mod, QString::fromUtf8(n), [](steuerelemente::GitterSpalte& s) { s.sichtbar = false; });
}

// Left-aligned short date; the position is changed only when given, so -1 leaves the column where
// the query put it.
void datumSpalte(steuerelemente::RecordsetModel* mod, const char* name, int position = -1)
{
    spalte(mod, QString::fromUtf8(name), [position](steuerelemente::GitterSpalte& s) {
        s.ausrichtung = Qt::AlignLeft | Qt::AlignVCenter;
        s.format = KurzesDatum;
        if (position >= 0)
            s.position = position;
    });
}

// The columns' texts of a refused cell entry: what the editor holds.
QString editorText(const steuerelemente::Gitter* g)
{
    // Only line edits and combo boxes yield text; any other editor, or none open, gives an empty
    // string in the error message.
    QWidget* e = g->delegat()->offenerEditor();
    if (auto* l = qobject_cast<QLineEdit*>(e))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(e))
        return c->currentText();
    return {};
}

} // namespace

// The three dialog hooks get working defaults here; tests or callers may replace them before use.
// Nothing is loaded until `laden`.
PersonalUntertabellen::PersonalUntertabellen(data::Mandant& m, QWidget* fenster) : QObject(fenster), m_(m), fenster_(fenster)
{
    setObjectName(QStringLiteral("PersonalUntertabellen"));
    monatsmaskeOeffnen = [this](const QString& von, const QString& bis, const QString& maske) {
        return ZeitraumEinstellen::zeigen(fenster_, von, bis, maske);
    };
    stundenFuellenOeffnen = [this](long nr, const QString& suchname, int jahr, int monat, const QString& monatsname) {
        StundenAusfuellhilfe::zeigen(m_, fenster_, nr, suchname, jahr, monat, monatsname);
    };
    datumOeffnen = [this](const QString& titel, const QVariant& wert) {
        // The calendar dialog is modal; a cancelled dialog returns a null QDate, which
        // `datumWaehlen` treats as "leave the cell".
        frame::DatumKalender d(fenster_);
        d.DatumInit(titel, wert);
        d.exec();
        return d.DatumAbbruch() ? QDate() : d.Datumswert();
    };
    // The event filter on the window lets `eventFilter` store the column widths when the window
    // closes.
    seitenAufbauen();
    if (fenster)
        fenster->installEventFilter(this);
}

PersonalUntertabellen::~PersonalUntertabellen()
{
    // Widths changed by the user are written while the client settings are still reachable.
    spaltenbreitenSpeichern();
    // Pages never handed to a tab strip are still ours.
    for (QPointer<QWidget>& s : seiten_)
        if (s && !s->parent())
            delete s.data();
}

// ---- pages ---------------------------------------------------------------------------------------

void PersonalUntertabellen::seitenAufbauen()
{
    // All six grids start with all three permissions off, so nothing is editable until
    // `bearbeitungSetzen(true)`. They have no parent until a page layout takes them.
    for (int i = 0; i < 6; ++i) {
        auto* g = new steuerelemente::Gitter;
        g->setObjectName(QStringLiteral("SSDBGrid2_%1").arg(i));
        g->modell()->setzeErlaubt(false, false, false);
        g->setzeMehrfachauswahl(true);
        g->setSelectionBehavior(QAbstractItemView::SelectItems);
        gitter_[static_cast<size_t>(i)] = g;
    }
    for (int i = 0; i < 3; ++i) {
        // Index 0 serves the earnings grid, 1 the deductions grid (wage types filtered by `Art` in
        // `laden`), and 2 lists the banks; each writes back its `Nr`.
        dropDowns_[static_cast<size_t>(i)] = new steuerelemente::DropDown(this);
        dropDowns_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("SSDBDropDown1_%1").arg(i));
        dropDowns_[static_cast<size_t>(i)]->setzeDatenFeld(QStringLiteral("Nr"));
    }
    // The layout was created on its page, so `parentWidget()` is that page and the label is
    // parented there; adding the grid to the layout reparents it to the page too.
    auto gitterMitTitel = [this](QVBoxLayout* l, Untertabelle t, int dehnung) {
        titel_[idx(t)] = titelLabel(l->parentWidget(), QStringLiteral("Titel_%1").arg(static_cast<int>(t)));
        titel_[idx(t)]->setText(UntertabelleTitel(t, m_.AbrJahr));
        l->addWidget(titel_[idx(t)]);
        l->addWidget(gitter_[idx(t)], dehnung);
    };

    // The pages are parentless until `seitenEinfuegen` adds them to a tab widget; the destructor
    // deletes any that never got there.
    auto* bezugAbzug = new QWidget;
    auto* l1 = new QVBoxLayout(bezugAbzug);
    gitterMitTitel(l1, Untertabelle::Festbezug, 1);
    gitterMitTitel(l1, Untertabelle::Festabzug, 1);
    auto* fehlzeit = new QWidget;
    auto* l3 = new QVBoxLayout(fehlzeit);
    gitterMitTitel(l3, Untertabelle::Fehlzeiten, 1);
    auto* durchschnitt = new QWidget;
    auto* l0 = new QVBoxLayout(durchschnitt);
    gitterMitTitel(l0, Untertabelle::Unfallversicherung, 1);
    // Stretch factor 2 gives the averages grid twice the height of the accident insurance grid on
    // the same page.
    gitterMitTitel(l0, Untertabelle::Durchschnitt, 2);
    auto* stunden = new QWidget;
    auto* l4 = new QVBoxLayout(stunden);
    auto* kopf = new QHBoxLayout;
    monate_ = new QComboBox(stunden);
    monate_->setObjectName(QStringLiteral("Combo2"));
    for (int mo = 1; mo <= 12; ++mo)
        monate_->addItem(hilfen::Monatsname(mo, true));
    // The payroll month is clamped first, so a month of 0 selects January and 14 selects December
    // instead of leaving the list empty.
    monate_->setCurrentIndex(std::clamp(m_.AbrMonat, 1, 12) - 1);
    ausfuellhilfe_ = new QPushButton(QStringLiteral("Ausfüllhilfe"), stunden);
    ausfuellhilfe_->setObjectName(QStringLiteral("Command3"));
    ausfuellhilfe_->setToolTip(QStringLiteral("Ausfüllhilfe für den ausgewählten Monat"));
    ausfuellhilfe_->setAutoDefault(false);
    // Disabled until editing is switched on by `bearbeitungSetzen`.
    ausfuellhilfe_->setEnabled(false);
    kopf->addWidget(monate_);
    kopf->addWidget(ausfuellhilfe_);
    kopf->addStretch();
    l4->addLayout(kopf);
    gitterMitTitel(l4, Untertabelle::Stunden, 1);

    // `seiten_` holds QPointers, so a page destroyed by its tab widget reads as null later in
    // `seitenEinfuegen` and the destructor.
    seiten_ = {bezugAbzug, fehlzeit, durchschnitt, stunden};
    for (steuerelemente::Gitter* g : gitter_)
        g->installEventFilter(this);
    monate_->installEventFilter(this);
    ausfuellhilfe_->installEventFilter(this);
    // Fires on user choice; `setzeMonat` blocks it so a programmatic change does not try to store
    // the hours row.
    connect(monate_, &QComboBox::currentIndexChanged, this, [this] { monatGewaehlt(); });
    connect(ausfuellhilfe_, &QPushButton::clicked, this, [this] { ausfuellhilfeKlick(); });

    // The averages are unbound: twelve rows, one per month.
    {
        // Column 0 is the locked month name, columns 1 and 2 are single-precision targets, column
        // 3 the integer social insurance days; the indices 1 to 3 are the ones
        // `durchschnittFuellen` and the `vorUpdate` handler use.
        std::vector<steuerelemente::GitterSpalte> sp(4);
        sp[0].name = sp[0].caption = QStringLiteral("Monat");
        sp[0].typ = dao::Typ::Text;
        sp[0].gesperrt = true;
        sp[1].name = sp[1].caption = QStringLiteral("Soll-Stunden");
        sp[2].name = sp[2].caption = QStringLiteral("Soll-Tage");
        for (int i : {1, 2}) {
            sp[static_cast<size_t>(i)].typ = dao::Typ::Single;
            sp[static_cast<size_t>(i)].format = ZahlFormat2;
            sp[static_cast<size_t>(i)].ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
        }
        sp[3].name = sp[3].caption = QStringLiteral("SV-Tage");
        sp[3].typ = dao::Typ::Integer;
        sp[3].ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
        gitter_[idx(Untertabelle::Durchschnitt)]->ungebunden(std::move(sp));
        // Marked as set up here because the unbound grid never gets the
        // `spaltenInitialisieren`-driven set-up that the bound grids get.
        eingerichtet_[idx(Untertabelle::Durchschnitt)] = true;
    }
    // Connects the model signals of every grid, the unbound averages included.
    for (int i = 0; i < 6; ++i)
        gitterVerbinden(static_cast<Untertabelle>(i));
}

void PersonalUntertabellen::seitenEinfuegen(QTabWidget* reiter)
{
    // The captions line up with `seiten_` by index; `&` marks each tab's keyboard shortcut.
    const char* titel[4] = {"&Bezug/Abzug", "&Fehlzeit", "&Durchschnitt/UV(BG)", "&Stunden"};
    for (size_t i = 0; i < 4; ++i)
        if (seiten_[i])
            reiter->addTab(seiten_[i], QString::fromUtf8(titel[i]));
}

// ---- loading -------------------------------------------------------------------------------------

void PersonalUntertabellen::laden(long personalNr, int jahr)
{
    // Employee and year are taken first, so every later reload (`nachladen`, month change,
    // fill-in) uses them.
    nr_ = personalNr;
    jahr_ = jahr;
    // Pending edits of the previous employee are dropped, not stored, before the grids change
    // source.
    abbrechen();
    // These three titles depend on the year; the earnings, deductions and absence titles stay as
    // built.
    for (Untertabelle t : {Untertabelle::Durchschnitt, Untertabelle::Stunden, Untertabelle::Unfallversicherung})
        titel_[idx(t)]->setText(UntertabelleTitel(t, jahr_));
    // Every grid starts as current; only those on a hidden page are then marked stale, to be
    // loaded when their page is shown.
    veraltet_.fill(false);
    if (sichtbar(Untertabelle::Durchschnitt))
        durchschnittFuellen();
    else
        veraltet_[idx(Untertabelle::Durchschnitt)] = true;
    // Without a database the lists are not rebound and the bound grids are neither reloaded nor
    // marked stale.
    if (!m_.MandantDB())
        return;
    {
        // The lists are read again with every employee, so wage types and banks added meanwhile show.
        dao::Database& db = *m_.MandantDB();
        // List definitions are loaded on demand, and only for an open client.
        if (!frame::ListenDefinitionenGeladen() && m_.offen())
            frame::ListenZustand(m_, true);
        QString spalten = frame::SpaltenListe(2);
        // When the list definition names no columns, number and name are enough for the drop-down.
        if (spalten.trimmed().isEmpty())
            spalten = QStringLiteral("Nr, Bezeichnung");
        for (int i = 0; i < 2; ++i) {
            try {
                // Pass 0 reads wage types with `Art = True` for the earnings drop-down, pass 1
                // those with `Art = False` for the deductions. A failing query leaves that
                // drop-down unbound from this call.
                const dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ") + spalten + QStringLiteral(" FROM Lohnart WHERE Art = ") +
                                                               (i == 0 ? QStringLiteral("True") : QStringLiteral("False")) +
                                                               QStringLiteral(" ORDER BY Nr"),
                                                           dao::dbOpenSnapshot, dao::dbReadOnly);
                dropDowns_[static_cast<size_t>(i)]->binden(rs, frame::GitterSpaltenVon(2, false, &rs, &db, gitter_[1]));
            } catch (const basis::Fehler&) {
            }
        }
        try {
            // The bank list always uses fixed columns; an error is swallowed the same way.
            dropDowns_[2]->binden(db.OpenRecordset(QStringLiteral("SELECT Nr, Bezeichnung, BLZ FROM Banken ORDER BY Nr"), dao::dbOpenSnapshot,
                                                   dao::dbReadOnly));
        } catch (const basis::Fehler&) {
        }
    }
    // Visible grids are rebound now in the order of `Gebundene`; hidden ones wait for their Show
    // event.
    for (Untertabelle t : Gebundene) {
        if (sichtbar(t))
            quelleSetzen(t);
        else
            veraltet_[idx(t)] = true;
    }
}

bool PersonalUntertabellen::sichtbar(Untertabelle t) const
{
    // `isVisible` is false while the grid sits on a tab that is not current, which is what makes
    // loading lazy.
    const steuerelemente::Gitter* g = gitter_[idx(t)];
    return g && g->isVisible();
}

// Does nothing for a grid that is current; otherwise the averages are refilled and a bound grid is
// rebound.
void PersonalUntertabellen::nachladen(Untertabelle t)
{
    if (!veraltet_[idx(t)])
        return;
    if (t == Untertabelle::Durchschnitt)
        durchschnittFuellen();
    else
        quelleSetzen(t);
}

// Callers get the grid after any stale content has been reloaded.
steuerelemente::Gitter* PersonalUntertabellen::gitter(Untertabelle t)
{
    nachladen(t);
    return gitter_[idx(t)];
}

void PersonalUntertabellen::durchschnittFuellen()
{
    // What the program writes here is no entry of the user: no row is stored because of it.
    veraltet_[idx(Untertabelle::Durchschnitt)] = false;
    // While this flag is set the `vorUpdate` handler returns at once, so the rows written here are
    // not saved back.
    fuellt_ = true;
    steuerelemente::RecordsetModel* mod = gitter_[idx(Untertabelle::Durchschnitt)]->modell();
    mod->RemoveAll();
    // Without a database twelve zeroed values are used, which shows twelve empty month rows.
    const std::array<Durchschnittswert, 12> werte = m_.MandantDB() ? PersonalDurchschnittLaden(m_, nr_, jahr_)
                                                                   : std::array<Durchschnittswert, 12>{};
    for (int mo = 1; mo <= 12; ++mo) {
        // The semicolons split the item into four cells: the month name and three empty values
        // filled just below.
        mod->AddItem(hilfen::Monatsname(mo, true) + QStringLiteral(";;;"));
        const Durchschnittswert& w = werte[static_cast<size_t>(mo - 1)];
        const int z = mo - 1;
        // Zero is shown as an empty cell: 0 hours gives an empty cell, 7.5 gives 7.5 as a float.
        mod->setzeUngebunden(z, 1, w.sollStunden != 0 ? QVariant(static_cast<float>(w.sollStunden)) : QVariant());
        mod->setzeUngebunden(z, 2, w.sollTage != 0 ? QVariant(static_cast<float>(w.sollTage)) : QVariant());
        mod->setzeUngebunden(z, 3, w.svTage != 0 ? QVariant(static_cast<int>(w.svTage)) : QVariant());
    }
    fuellt_ = false;
}

void PersonalUntertabellen::quelleSetzen(Untertabelle t)
{
    // Cleared even when the query fails below, so a failing grid is not retried on every Show.
    veraltet_[idx(t)] = false;
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    steuerelemente::Gitter* g = gitter_[idx(t)];
    dao::Recordset rs;
    try {
        // The month argument matters only for the hours query; the dynaset lets the grid write
        // rows back.
        rs = db->OpenRecordset(UntertabelleQuelle(t, nr_, jahr_, monat()), dao::dbOpenDynaset);
    } catch (const basis::Fehler&) {
        return;   // the grid keeps what it showed
    }
    if (t == Untertabelle::Stunden)
        gezeigterMonat_ = monat();
    // A grid not yet set up gets its layout from `gitterEinrichten` and possibly from stored
    // widths; a set-up grid keeps its current widths.
    const bool erstesMal = !eingerichtet_[idx(t)];
    // Re-binding resets the header; the columns keep the widths they had (none of it is the user's).
    std::vector<int> breiten;
    for (int i = 0; !erstesMal && i < g->modell()->columnCount(); ++i)
        breiten.push_back(g->columnWidth(i));
    // Widths set by code are not user changes; the flag keeps the resize handler from marking them
    // for saving.
    breitenSetzen_ = true;
    g->modell()->setzeDatenbank(*db);
    g->binden(rs);
    // Widths are restored by column index, up to the new column count; a zero width is not
    // applied.
    for (size_t i = 0; i < breiten.size() && static_cast<int>(i) < g->modell()->columnCount(); ++i)
        if (breiten[i] > 0)
            g->setColumnWidth(static_cast<int>(i), breiten[i]);
    breitenSetzen_ = false;
    // Both flags hold together only when the column set-up ran during this binding, so stored
    // widths are applied once per grid, and only for the earnings and deductions grids.
    if (erstesMal && eingerichtet_[idx(t)] && (t == Untertabelle::Festbezug || t == Untertabelle::Festabzug))
        gespeicherteBreiten(t);
}

// ---- column set-up ---------------------------------------------------------------------------------

void PersonalUntertabellen::gitterEinrichten(Untertabelle t)
{
    // Runs once per grid; the flag is set first, so a second `spaltenInitialisieren` has no
    // effect.
    if (eingerichtet_[idx(t)])
        return;
    eingerichtet_[idx(t)] = true;
    steuerelemente::RecordsetModel* mod = gitter_[idx(t)]->modell();
    switch (t) {
    case Untertabelle::Festbezug:
    case Untertabelle::Festabzug: {
        verbergen(mod, {"PersonalNr", "Zeile"});
        // Earnings pick their wage type from drop-down 0 and deductions from drop-down 1, both
        // filled in `laden`.
        steuerelemente::DropDown* dd = dropDowns_[t == Untertabelle::Festbezug ? 0 : 1];
        spalte(mod, QStringLiteral("Lohnart"), [dd](steuerelemente::GitterSpalte& s) {
            s.stil = steuerelemente::SpaltenStil::DropDown;
            s.dropDown = dd;
            s.position = 0;
        });
        // The wage type's name is read-only; only the wage type itself is chosen.
        spalte(mod, QStringLiteral("Bezeichnung"), [](steuerelemente::GitterSpalte& s) {
            s.caption = QStringLiteral("Text");
            s.gesperrt = true;
            s.position = 1;
        });
        spalte(mod, QStringLiteral("Menge"), [](steuerelemente::GitterSpalte& s) {
            s.position = 2;
            s.ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
        });
        datumSpalte(mod, "Von", 3);
        datumSpalte(mod, "Bis", 4);
        // A button column: a click reaches `monatsmaskeKlick` through the `knopfGeklickt`
        // connection.
        spalte(mod, QStringLiteral("Zeitraum"), [](steuerelemente::GitterSpalte& s) {
            s.position = 5;
            s.stil = steuerelemente::SpaltenStil::Knopf;
        });
        // Deductions add a bank chosen from drop-down 2 and the transfer details after the shared
        // columns.
        if (t == Untertabelle::Festabzug) {
            steuerelemente::DropDown* bank = dropDowns_[2];
            spalte(mod, QStringLiteral("BankNr"), [bank](steuerelemente::GitterSpalte& s) {
                s.stil = steuerelemente::SpaltenStil::DropDown;
                s.dropDown = bank;
                s.position = 6;
            });
            spalte(mod, QStringLiteral("BankIBAN"), [](steuerelemente::GitterSpalte& s) {
                s.caption = QStringLiteral("IBAN");
                s.position = 7;
            });
            spalte(mod, QStringLiteral("Kontoinhaber"), [](steuerelemente::GitterSpalte& s) { s.position = 8; });
            spalte(mod, QStringLiteral("Verwendungszweck"), [](steuerelemente::GitterSpalte& s) { s.position = 9; });
        }
        break;
    }
    case Untertabelle::Fehlzeiten:
        verbergen(mod, {"PersonalNr", "LfdNr"});
        spalte(mod, QStringLiteral("Unterbrechung"),
               [](steuerelemente::GitterSpalte& s) { s.stil = steuerelemente::SpaltenStil::Kontrollkaestchen; });
        datumSpalte(mod, "Von");
        datumSpalte(mod, "Bis");
        break;
    case Untertabelle::Stunden:
        verbergen(mod, {"PersonalNr", "LfdNr"});
        datumSpalte(mod, "Datum");
        for (const char* n : {"Normalstunden", "Überstunden"})
            spalte(mod, QString::fromUtf8(n), [](steuerelemente::GitterSpalte& s) { s.ausrichtung = Qt::AlignRight | Qt::AlignVCenter; });
        break;
    case Untertabelle::Unfallversicherung:
        verbergen(mod, {"PersonalNr", "LfdNr", "Jahr"});
        for (const char* n : {"Arbeitsentgelt", "Arbeitsstunden"})
            spalte(mod, QString::fromUtf8(n), [](steuerelemente::GitterSpalte& s) {
                s.format = ZahlFormat0;
                s.ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
            });
        spalte(mod, QStringLiteral("BetriebsNrUnfallversicherungsträger"),
               [](steuerelemente::GitterSpalte& s) { s.caption = QStringLiteral("Betriebs-Nr UV-Träger"); });
        break;
    // The averages grid is unbound and marked set up at build time, so this case is not reached
    // through the early return.
    case Untertabelle::Durchschnitt: break;
    }
}

void PersonalUntertabellen::gespeicherteBreiten(Untertabelle t)
{
    // Needs an open client for the settings store.
    if (!m_.offen())
        return;
    const QString text = m_.EinstellungLesen(t == Untertabelle::Festbezug ? FestbezugBreitenSchluessel : FestabzugBreitenSchluessel);
    // The stored widths are in twips and follow the visual column order, as
    // `spaltenbreitenSpeichern` writes them; each one is converted to pixels for this grid.
    const std::vector<int> breiten = SpaltenbreitenLesen(text);
    steuerelemente::Gitter* g = gitter_[idx(t)];
    QHeaderView* kopf = g->horizontalHeader();
    breitenSetzen_ = true;
    // Column i is the i-th column as the grid shows them; a hidden column keeps its width.
    for (size_t i = 0; i < breiten.size() && static_cast<int>(i) < kopf->count(); ++i) {
        const int spalte = kopf->logicalIndex(static_cast<int>(i));
        // A stored 0 (a column that was hidden when saved) or a hidden column now keeps its
        // current width.
        if (breiten[i] > 0 && !g->isColumnHidden(spalte))
            g->setColumnWidth(spalte, frame::TwipsInPixel(breiten[i], g));
    }
    breitenSetzen_ = false;
}

void PersonalUntertabellen::spaltenbreitenSpeichern()
{
    if (!m_.offen())
        return;
    for (Untertabelle t : {Untertabelle::Festbezug, Untertabelle::Festabzug}) {
        // Index 0 is the earnings grid and 1 the deductions grid, matching `breitenGeaendert_` as
        // the resize handler sets it.
        const size_t k = t == Untertabelle::Festbezug ? 0 : 1;
        if (!breitenGeaendert_[k])
            continue;
        // The flag is reset before writing, so widths are written at most once per user change,
        // whether the window closes or the object is destroyed.
        breitenGeaendert_[k] = false;
        steuerelemente::Gitter* g = gitter_[idx(t)];
        if (!g)
            continue;
        QHeaderView* kopf = g->horizontalHeader();
        std::vector<float> breiten;
        for (int v = 0; v < kopf->count(); ++v) {
            const int spalte = kopf->logicalIndex(v);
            // One entry per visual position: 0 for a hidden column, else the width in whole twips,
            // so a column 96 pixels wide becomes its twip value rounded.
            breiten.push_back(g->isColumnHidden(spalte) ? 0.0f
                                                        : static_cast<float>(std::round(frame::PixelInTwips(g->columnWidth(spalte), g))));
        }
        m_.EinstellungSchreiben(t == Untertabelle::Festbezug ? FestbezugBreitenSchluessel : FestabzugBreitenSchluessel,
                                SpaltenbreitenSchreiben(breiten));
    }
}

void PersonalUntertabellen::spaltenbreitenAnpassen(Untertabelle t)
{
    if (!bereit_)
        return;
    steuerelemente::Gitter* g = gitter_[idx(t)];
    const SpaltenAnteile& a = UntertabelleSpaltenAnteile(t);
    // One unit is the visible width divided by the table's divisor, and each named column gets its
    // factor in units: with 600 pixels and a divisor of 12, a factor of 3 gives 150 pixels.
    const double einheit = g->viewport()->width() / a.teiler;
    breitenSetzen_ = true;
    for (const auto& [name, faktor] : a.faktoren) {
        const int i = g->modell()->spalteNachName(name);
        if (i >= 0)
            g->setColumnWidth(i, static_cast<int>(einheit * faktor));
    }
    breitenSetzen_ = false;
}

// ---- editing -------------------------------------------------------------------------------------

void PersonalUntertabellen::bearbeitungSetzen(bool an)
{
    bearbeitung_ = an;
    for (size_t i = 0; i < 6; ++i) {
        const bool durchschnitt = i == idx(Untertabelle::Durchschnitt);
        // The averages grid gets only the middle permission; the other two stay off for its twelve
        // fixed rows, while the other grids get all three when editing is on.
        gitter_[i]->modell()->setzeErlaubt(an && !durchschnitt, an, an && !durchschnitt);
    }
    ausfuellhilfe_->setEnabled(an);
}

bool PersonalUntertabellen::ungespeichert() const
{
    // An open cell editor counts as unsaved even when the row model has no change yet.
    for (const steuerelemente::Gitter* g : gitter_)
        if (g && (g->modell()->zeileGeaendert() || g->delegat()->offenerEditor()))
            return true;
    return false;
}

bool PersonalUntertabellen::speichern()
{
    // Grids are written in array order; the first that fails gets the focus, and the grids after
    // it are not written in this call.
    for (steuerelemente::Gitter* g : gitter_) {
        if (g && !g->Update()) {
            g->setFocus();
            return false;
        }
    }
    return true;
}

void PersonalUntertabellen::abbrechen()
{
    for (steuerelemente::Gitter* g : gitter_)
        if (g)
            g->CancelUpdate();
}

void PersonalUntertabellen::gitterVerbinden(Untertabelle t)
{
    steuerelemente::Gitter* g = gitter_[idx(t)];
    steuerelemente::RecordsetModel* mod = g->modell();
    // The grid's column set-up is applied lazily, when the model first lays out its columns.
    connect(mod, &steuerelemente::RecordsetModel::spaltenInitialisieren, this, [this, t] { gitterEinrichten(t); });

    // Before a row is stored: its keys and defaults, or for the averages the whole row.
    connect(mod, &steuerelemente::RecordsetModel::vorUpdate, this, [this, t, mod](bool& abbrechen) {
        (void)abbrechen;
        const int z = mod->geaenderteZeile();
        // Nothing to do without a changed row, or while `durchschnittFuellen` is writing the rows
        // itself.
        if (z < 0 || fuellt_)
            return;
        if (t == Untertabelle::Durchschnitt) {
            // Stored here, not cancelled either way; a failure has been reported.
            PersonalDurchschnittSpeichern(m_, nr_, jahr_, z + 1, mod->wert(z, 1), mod->wert(z, 2), mod->wert(z, 3));
            return;
        }
        auto setzen = [&](const char* feld, const QVariant& w) {
            const int s = mod->spalteNachName(QString::fromUtf8(feld));
            if (s >= 0)
                mod->setzeWert(z, s, w);
        };
        // Every stored row belongs to the shown employee, whatever the user typed into the hidden
        // key column.
        setzen("PersonalNr", QVariant(static_cast<qlonglong>(nr_)));
        if (t == Untertabelle::Festbezug || t == Untertabelle::Festabzug) {
            const int s = mod->spalteNachName(QStringLiteral("Zeitraum"));
            if (s >= 0)
                mod->setzeWert(z, s, ZeitraumVorgabe(mod->wert(z, s).toString()));
        }
        if (t == Untertabelle::Unfallversicherung) {
            setzen("Jahr", QVariant(jahr_));
            const int s = mod->spalteNachName(QStringLiteral("BetriebsNrUnfallversicherungsträger"));
            // A blank insurer number takes the client's number, or stays null when the client has
            // none.
            if (s >= 0 && mod->wert(z, s).toString().trimmed().isEmpty())
                mod->setzeWert(z, s, m_.BetriebsNrUVTraeger.isEmpty() ? QVariant() : QVariant(m_.BetriebsNrUVTraeger));
        }
    });

    // After a row is stored: the failure reported, or what the row brought about.
    connect(mod, &steuerelemente::RecordsetModel::nachUpdate, this, [this, t, g, mod](bool& meldungZeigen) {
        // The grid's own message is always suppressed; this handler reports instead.
        meldungZeigen = false;
        if (const auto& f = mod->letzterFehler()) {
            // Only errors with a positive number are shown; others end the handler without message
            // or follow-up signals.
            if (f->nummer() > 0) {
                dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), *f, false), dialoge::vbInformation,
                                fenster_ && !fenster_->windowTitle().isEmpty() ? fenster_->windowTitle() : PersonalTitel);
                g->setFocus();
            }
            return;
        }
        if (t == Untertabelle::Fehlzeiten && m_.MandantDB()) {
            try {
                // The window learns the new count of interruptions for the year; a failed count
                // leaves the shown value unchanged.
                emit unterbrechungenGezaehlt(UnterbrechungenZaehlen(*m_.MandantDB(), nr_, jahr_));
            } catch (const basis::Fehler&) {
                // The count keeps its value.
            }
        } else if (t == Untertabelle::Unfallversicherung) {
            // A stored accident insurance row changes the yearly values, and the window is told
            // so.
            emit jahreswerteGeaendert();
        }
    });

    connect(mod, &steuerelemente::RecordsetModel::eingabeFehler, this,
            [this, g, mod](int s, long nummer, const QString& beschreibung, bool& meldungZeigen) {
                meldungZeigen = false;
                // The refused text comes from the open editor, since the model never took it; the
                // window title serves as caption, or `PersonalTitel` when empty.
                dialoge::MsgBox(QStringLiteral("Fehler in Spalte: ") + mod->spalte(s).caption + QLatin1Char('\r') + QStringLiteral("Text: ") +
                                    editorText(g) + QLatin1Char('\r') + QStringLiteral("Fehler-Nr: ") + QString::number(nummer) +
                                    QLatin1Char('\r') + QStringLiteral("Beschreibung: ") + beschreibung,
                                dialoge::vbInformation,
                                fenster_ && !fenster_->windowTitle().isEmpty() ? fenster_->windowTitle() : PersonalTitel);
            });

    // Rows go without the grid's question: the two presses of Delete stand in for it.
    connect(mod, &steuerelemente::RecordsetModel::vorLoeschen, this, [](bool& abbrechen, bool& rueckfrage) {
        (void)abbrechen;
        // The grid would otherwise ask before deleting.
        rueckfrage = false;
    });

    connect(g, &steuerelemente::Gitter::knopfGeklickt, this, [this, t](int zeile, int s) {
        // Only the month mask button of the earnings and deductions grids opens a dialog; other
        // button columns do nothing here.
        if ((t == Untertabelle::Festbezug || t == Untertabelle::Festabzug) &&
            s == gitter_[idx(t)]->modell()->spalteNachName(QStringLiteral("Zeitraum")))
            monatsmaskeKlick(t, zeile);
    });
    connect(g, &steuerelemente::Gitter::tasteRunter, this, [this, t](int& k, Qt::KeyboardModifiers umschalt) {
        (void)umschalt;
        // The key can be swallowed by setting it to 0 in `taste`.
        taste(t, k);
    });
    connect(g, &steuerelemente::Gitter::zeileSpalteGewechselt, this, [this, g](int, int) {
        const int s = g->aktuelleSpalte();
        // The help line names the column only while editing is on.
        if (bearbeitung_ && s >= 0)
            hilfe(QStringLiteral("Eingabespalte: ") + g->modell()->spalte(s).caption);
    });
    if (t == Untertabelle::Festbezug || t == Untertabelle::Festabzug)
        connect(g, &steuerelemente::Gitter::spaltenbreiteGeaendert, this, [this, t](int, int, int) {
            // Only user resizes count; widths set by code run with `breitenSetzen_` set.
            if (!breitenSetzen_)
                breitenGeaendert_[t == Untertabelle::Festbezug ? 0 : 1] = true;
        });
}

void PersonalUntertabellen::monatsmaskeKlick(Untertabelle t, int zeile)
{
    steuerelemente::Gitter* g = gitter_[idx(t)];
    steuerelemente::RecordsetModel* mod = g->modell();
    // Without editing or without a dialog hook, the button does nothing.
    if (!bearbeitung_ || !monatsmaskeOeffnen)
        return;
    const int von = mod->spalteNachName(QStringLiteral("Von"));
    const int bis = mod->spalteNachName(QStringLiteral("Bis"));
    const int zeitraum = mod->spalteNachName(QStringLiteral("Zeitraum"));
    if (zeitraum < 0)
        return;
    // The dialog gets the displayed Von and Bis texts and the current mask; a missing date column
    // sends an empty text.
    const QString neu = monatsmaskeOeffnen(von >= 0 ? mod->anzeigeText(zeile, von) : QString(),
                                           bis >= 0 ? mod->anzeigeText(zeile, bis) : QString(), mod->wert(zeile, zeitraum).toString());
    // An empty result is a cancelled dialog: the mask stays.
    if (!neu.isEmpty())
        mod->spalteAendern(zeile, zeitraum, neu);
    // Focus returns to the grid either way, so keyboard work continues there.
    g->setFocus();
}

bool PersonalUntertabellen::istDatumsSpalte(Untertabelle t, int s) const
{
    if (s < 0)
        return false;
    // Compares the bound field, not the caption, so renamed columns still count.
    const QString n = gitter_[idx(t)]->modell()->spalte(s).feld;
    return n == QStringLiteral("Von") || n == QStringLiteral("Bis") || n == QStringLiteral("Datum");
}

void PersonalUntertabellen::taste(Untertabelle t, int& k)
{
    steuerelemente::Gitter* g = gitter_[idx(t)];
    steuerelemente::RecordsetModel* mod = g->modell();
    const bool imEditor = g->delegat()->offenerEditor() != nullptr;
    const int z = g->aktuelleZeile();
    const int s = g->aktuelleSpalte();
    switch (k) {
    case Qt::Key_Delete: {
        // An open editor, no delete permission, no current row, or the new-row line leaves Delete
        // to the grid.
        if (imEditor || !mod->AllowDelete() || z < 0 || mod->istNeueZeile(z))
            return;
        // The first press marks the row; with rows marked the grid deletes them.
        bool markiert = false;
        // A row counts only if the selection model really has it fully selected, not just one of
        // its cells.
        for (int r : g->markierteZeilen())
            markiert = markiert || g->selectionModel()->isRowSelected(r, QModelIndex());
        if (!markiert) {
            // First press: the current row is selected and the key swallowed; a second press finds
            // it marked and passes Delete to the grid.
            g->selectRow(z);
            k = 0;
        }
        return;
    }
    case Qt::Key_F4:
        // F4 opens the date dialog only in Von, Bis or Datum columns and only when updates are
        // allowed.
        if (istDatumsSpalte(t, s) && mod->AllowUpdate()) {
            k = 0;
            datumWaehlen(t);
        }
        return;
    case Qt::Key_F6: {
        // F6 copies from the row above, so the first row (z = 0) and open combo editors are left
        // alone.
        if (z <= 0 || s < 0 || qobject_cast<QComboBox*>(g->delegat()->offenerEditor()))
            return;
        // Swallowed from here on, even when the cell turns out read-only.
        k = 0;
        if (!(mod->flags(mod->index(z, s)) & Qt::ItemIsEditable))
            return;
        if (imEditor)
            g->editorUebernehmen();
        mod->spalteAendern(z, s, mod->wert(z - 1, s));
        // On to the next cell, as Tab.
        QHeaderView* kopf = g->horizontalHeader();
        // Searches by visual position after the current column and skips hidden columns; at the
        // last visible column the cursor stays.
        for (int v = kopf->visualIndex(s) + 1; v < kopf->count(); ++v) {
            const int n = kopf->logicalIndex(v);
            if (!g->isColumnHidden(n)) {
                g->gehe(z, n);
                break;
            }
        }
        return;
    }
    case Qt::Key_Escape:
        if (imEditor)
            return;
        // Outside an editor, Escape drops the row's pending changes, or without changes only
        // re-selects the current row; the key is swallowed either way.
        if (mod->zeileGeaendert()) {
            g->CancelUpdate();
        } else if (z >= 0) {
            g->gehe(z);
        }
        g->viewport()->update();
        k = 0;
        return;
    default: return;
    }
}

void PersonalUntertabellen::datumWaehlen(Untertabelle t)
{
    steuerelemente::Gitter* g = gitter_[idx(t)];
    steuerelemente::RecordsetModel* mod = g->modell();
    const int z = g->aktuelleZeile();
    const int s = g->aktuelleSpalte();
    if (z < 0 || s < 0 || !datumOeffnen)
        return;
    // An open editor is committed first; when its value is refused the dialog does not open.
    if (g->delegat()->offenerEditor() && !g->editorUebernehmen())
        return;
    const QDate d = datumOeffnen(mod->spalte(s).caption, mod->wert(z, s));
    // An invalid date is the cancelled dialog, which leaves the cell unchanged.
    if (d.isValid())
        mod->spalteAendern(z, s, QVariant(d));
    g->setFocus();
}

// ---- hours month and fill ------------------------------------------------------------------------

int PersonalUntertabellen::monat() const { return monate_->currentIndex() + 1; }

void PersonalUntertabellen::setzeMonat(int monat)
{
    {
        // Blocking the signal keeps `monatGewaehlt` from storing the hours row for a change made
        // by code.
        const QSignalBlocker sperre(monate_);
        monate_->setCurrentIndex(std::clamp(monat, 1, 12) - 1);
    }
    // Reloads only a grid already set up; otherwise the next binding reads the new month.
    if (bereit_ && eingerichtet_[idx(Untertabelle::Stunden)])
        quelleSetzen(Untertabelle::Stunden);
}

void PersonalUntertabellen::monatGewaehlt()
{
    if (!bereit_)
        return;
    // An hours row still being typed is written before the grid shows another month.
    steuerelemente::Gitter* g = gitter_[idx(Untertabelle::Stunden)];
    if (!g->Update()) {
        // The list goes back to the month the grid still shows.
        const QSignalBlocker sperre(monate_);
        monate_->setCurrentIndex(gezeigterMonat_ - 1);
        g->setFocus();
        return;
    }
    // Repaints are held while the grid changes source, so the old month is not drawn
    // half-replaced.
    g->setUpdatesEnabled(false);
    quelleSetzen(Untertabelle::Stunden);
    g->setUpdatesEnabled(true);
}

void PersonalUntertabellen::ausfuellhilfeKlick()
{
    if (!bearbeitung_ || !stundenFuellenOeffnen)
        return;
    steuerelemente::Gitter* g = gitter_[idx(Untertabelle::Stunden)];
    // A pending hours row must be stored first; when it cannot be, the dialog does not open.
    if (!g->Update()) {
        g->setFocus();
        return;
    }
    // The search name comes from the hook when it is set, else it is empty; the month goes both as
    // a number and as the list's text.
    stundenFuellenOeffnen(nr_, suchname ? suchname() : QString(), jahr_, monat(), monate_->currentText());
    // The grid is re-read after the dialog whatever it did.
    quelleSetzen(Untertabelle::Stunden);
}

// ---- help line and resizing ----------------------------------------------------------------------

void PersonalUntertabellen::hilfe(const QString& text) const { m_.umgebung().Hilfe(text); }

// Watches the window, the six grids, the month list and the fill-in button, all installed in the
// constructor and `seitenAufbauen`.
bool PersonalUntertabellen::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Close && o == fenster_) {
        spaltenbreitenSpeichern();
    } else if (e->type() == QEvent::FocusIn) {
        if (o == monate_)
            hilfe(QStringLiteral("Monat einstellen für die Stundenwerte"));
        else if (o == ausfuellhilfe_)
            hilfe(ausfuellhilfe_->toolTip());
    } else if (e->type() == QEvent::Show) {
        // Showing a grid's page loads it if `laden` had marked it stale.
        for (size_t i = 0; i < 6; ++i)
            if (o == gitter_[i])
                nachladen(static_cast<Untertabelle>(i));
    } else if (e->type() == QEvent::Resize && bereit_) {
        // Resizing a grid recomputes its proportional column widths.
        for (size_t i = 0; i < 6; ++i)
            if (o == gitter_[i])
                spaltenbreitenAnpassen(static_cast<Untertabelle>(i));
    }
    // No event is consumed; each continues to its target.
    return QObject::eventFilter(o, e);
}

} // namespace stammdaten::fenster
