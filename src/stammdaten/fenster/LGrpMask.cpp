/*
 * Maintains a group table, banks or wage groups as chosen by `GrpModusVon(datArt)`, in a window
 * with a grid, sort controls, navigation buttons and a toolbar. The nested `Quelle` holds the SQL
 * record source: sorting (`frame::ListeSortieren`) and searching (`frame::ListeSuchen`) rewrite
 * it, and `Refresh` reopens it and rebinds the grid. Row edits are checked in `vorUpdate` and
 * written by the model. Each successful write or deletion is announced through the client's
 * `Aenderungsmelder`, and the window re-reads when another sender reports the same table. Toolbar
 * clicks, function keys and Del all go through `befehl`, which first writes the pending row with
 * `zeileSchreiben`. `sortieren` does nothing until the deferred first-show step sets
 * `fensterBereit_`.
 */
#include "stammdaten/fenster/LGrpMask.h"

#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "frame/Listendefinition.h"
#include "frame/Listenspalten.h"
#include "frame/Programm.h"
#include "frame/Suche.h"
#include "frame/Suchliste.h"
#include "frame/fenster/Datsuche.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "frame/fenster/Symbole.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/bericht/Job.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace stammdaten::fenster {

// Repeats while `k.ReportWiederholen` stays set. Each pass starts a new choice with `WahlBeginnen`
// and asks for the report file. A cancelled choice returns whether an earlier pass already
// printed.
bool BerichtDrucken(data::Mandant& m, dao::Recordset& daten, const DruckAuftrag& a)
{
    druck::DruckKontext& k = druck::kontext();
    bool gedruckt = false;
    do {
        k.WahlBeginnen();
        k.ReportArtWaehlbar = a.artWaehlbar;
        k.ReportArtVorgabe = a.artVorgabe;
        bool abbruch = true;
        druck::ReportdateiWaehlen(m, a.art, abbruch);
        if (abbruch)
            return gedruckt;
        k.FelderDefinieren = true;
        k.OhneSortierung = a.ohneSortierung;
        // `resize(1)` leaves exactly one entry at index 0, dropping any left from a previous pass,
        // and the job's sources follow from index 1. `variablen` and `lesezeichen` are built with
        // the same single leading entry.
        k.DruckDatenquellen.resize(1);
        k.DruckDatenquellen.insert(k.DruckDatenquellen.end(), a.datenquellen.begin(), a.datenquellen.end());
        std::vector<druck::DruckVariable> variablen{druck::DruckVariable{}};
        variablen.insert(variablen.end(), a.variablen.begin(), a.variablen.end());
        std::vector<dao::Bookmark> lesezeichen{dao::Bookmark()};
        lesezeichen.insert(lesezeichen.end(), a.lesezeichen.begin(), a.lesezeichen.end());
        druck::DruckFenster fenster;
        fenster.Caption = a.fensterTitel;
        // Through the program's job: a job of its own has neither the preview nor the printers.
        bericht::JobWahl wahl;
        bericht::Job& job = *wahl.job;
        // The job may only use the report folder and the client's data folder.
        job.erlaubeOrdner(k.ReportPfad);
        job.erlaubeOrdner(m.DatenPfad);
        int kopien = k.DruckKopien;
        const bool wiederholen = k.ReportWiederholen;
        druck::ReportDrucken(m, job, daten, k.ReportProjektTyp, !a.lesezeichen.empty(), lesezeichen, wiederholen, k.ReportDatei,
                             k.AusgabeZiel, variablen, kopien, fenster);
        // `gedruckt` is set only once `ReportDrucken` has returned.
        gedruckt = true;
        k.ReportWiederholen = wiederholen;
    } while (k.ReportWiederholen);
    return gedruckt;
}

// The data control as the list machinery sees it: sorting and searching rewrite its record source,
// and every re-read binds the grid to the new rows.
class LGrpMask::Quelle : public frame::DatenQuelle {
public:
    Quelle(dao::Database db, steuerelemente::Gitter* g) : db_(std::move(db)), gitter_(g) {}
    QString RecordSource() const override { return sql_; }
    void setzeRecordSource(const QString& sql) override { sql_ = sql; }
    // `rs_` and the grid change only after `OpenRecordset` has returned. An empty result is bound
    // without moving to a first row.
    void Refresh() override
    {
        dao::Recordset rs = db_.OpenRecordset(sql_, dao::dbOpenDynaset);
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        rs_ = rs;
        gitter_->binden(rs_);
    }
    // This stays null until the first `Refresh` has stored a recordset.
    dao::Recordset* Recordset() override { return rs_.istGesetzt() ? &rs_ : nullptr; }

private:
    dao::Database db_;
    steuerelemente::Gitter* gitter_;
    QString sql_;
    dao::Recordset rs_;
};

namespace {
// List definitions are loaded on first use, and only when the client is open. The result may be
// null.
frame::ListenDefinition* definition(data::Mandant& m, int nr)
{
    if (!frame::ListenDefinitionenGeladen() && m.offen())
        frame::ListenZustand(m, true);
    return frame::ListenDefinitionVon(nr);
}
} // namespace

LGrpMask::LGrpMask(data::Mandant& m, int datArt, QWidget* eltern)
    : steuerelemente::Fensterbasis(eltern), m_(m), modus_(GrpModusVon(datArt))
{
    setObjectName(QStringLiteral("LGrpMask"));
    setWindowTitle(modus_.fensterTitel);
    setWindowIcon(frame::Bild1(modus_.symbol));
    setzeHilfekontext(modus_.hilfeId);
    const frame::Optionen& opt = frame::programm().opt;
    // A bank or wage group stored elsewhere (the new-bank dialog) shows here at once; a row being
    // typed is left alone.
    connect(&m_.melder(), &data::Aenderungsmelder::geaendert, this, [this](const QString& tabelle, const QVariant&, const QObject* quelle) {
        // Reports sent by this window are ignored, so its own writes do not trigger a re-read.
        // Reports arriving before the grid and the source exist are also ignored. Table names are
        // compared case-insensitively.
        if (quelle == this || !gitter_ || !quelle_ || tabelle.compare(modus_.tabelle, Qt::CaseInsensitive) != 0)
            return;
        if (gitter_->modell()->zeileGeaendert() || gitter_->delegat()->offenerEditor())
            return;
        neuLesen();
    });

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
    gitter_->modell()->setzeErlaubt(true, true, false);
    gitter_->setzeZebra(!opt.TabellenOhneZebramuster);
    // Several cells can be marked at once. `loeschen` and the Del key work from the marked rows.
    gitter_->setzeMehrfachauswahl(true);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectItems);
    haupt->addWidget(gitter_, 1);

    // Navigation bar, sort field and order below the grid.
    auto* unten = new QHBoxLayout;
    auto* sortLabel = new QLabel(QStringLiteral("Sortierung:"), this);
    sortierCombo_ = new QComboBox(this);
    sortierCombo_->setObjectName(QStringLiteral("Combo1"));
    sortierCombo_->setMinimumWidth(140);
    aufsteigend_ = new QRadioButton(QStringLiteral("aufstg."), this);
    aufsteigend_->setObjectName(QStringLiteral("Option1_0"));
    absteigend_ = new QRadioButton(QStringLiteral("abstg."), this);
    absteigend_->setObjectName(QStringLiteral("Option1_1"));
    aufsteigend_->setChecked(true);
    unten->addWidget(sortLabel);
    unten->addWidget(sortierCombo_);
    unten->addWidget(aufsteigend_);
    unten->addWidget(absteigend_);
    unten->addSpacing(12);
    // Each step function gets the current row and the row count, and its result is clamped to
    // 0..n-1. For example, "<" on row 0 gives -1, which becomes 0, and ">|" with 5 rows gives 4.
    // The buttons take no focus, so the grid keeps it.
    const auto navKnopf = [this, unten](const QString& text, const QString& name, auto schritt) {
        auto* k = new QToolButton(this);
        k->setText(text);
        k->setObjectName(name);
        k->setFocusPolicy(Qt::NoFocus);
        connect(k, &QToolButton::clicked, this, [this, schritt] {
            const int n = gitter_->modell()->zeilenAnzahl();
            // On an empty grid the buttons do nothing.
            if (n == 0)
                return;
            gitter_->gehe(std::clamp(schritt(gitter_->aktuelleZeile(), n), 0, n - 1));
        });
        unten->addWidget(k);
    };
    navKnopf(QStringLiteral("|<"), QStringLiteral("Erster"), [](int, int) { return 0; });
    navKnopf(QStringLiteral("<"), QStringLiteral("Vorheriger"), [](int z, int) { return z - 1; });
    navigation_ = new QLabel(this);
    navigation_->setObjectName(QStringLiteral("SSDBData1"));
    navigation_->setFrameShape(QFrame::StyledPanel);
    navigation_->setMinimumWidth(180);
    unten->addWidget(navigation_, 1);
    navKnopf(QStringLiteral(">"), QStringLiteral("Naechster"), [](int z, int) { return z + 1; });
    navKnopf(QStringLiteral(">|"), QStringLiteral("Letzter"), [](int, int n) { return n - 1; });
    haupt->addLayout(unten);

    leiste_ = new steuerelemente::SchluesselLeiste(QStringLiteral("Toolbar1"), this);
    leiste_->setObjectName(QStringLiteral("Toolbar1"));
    leiste_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    leiste_->knopfHinzufuegen(QStringLiteral("Neu<F9>"), QStringLiteral("Neu"), QStringLiteral("Neu"),
                              QStringLiteral("Neuen Datensatz erzeugen"), frame::Bild2(QStringLiteral("Plus")));
    leiste_->knopfHinzufuegen(QStringLiteral("Löschen"), QStringLiteral("Löschen"), QStringLiteral("Löschen"),
                              QStringLiteral("Aktuellen Datensatz löschen"), frame::Bild2(QStringLiteral("Minus")));
    leiste_->knopfHinzufuegen(QStringLiteral("Suche<F3>"), QStringLiteral("Suchen"), QStringLiteral("Suchen"),
                              QStringLiteral("Suchmenü aufrufen"), frame::Bild2(QStringLiteral("Suchen")));
    leiste_->knopfHinzufuegen(QStringLiteral("&Drucken"), QStringLiteral("Drucken"), QStringLiteral("Drucken"),
                              QStringLiteral("Aktuellen Datensatz ausdrucken"), frame::Bild2(QStringLiteral("Drucken")));
    leiste_->addSeparator();
    leiste_->knopfHinzufuegen(QStringLiteral("Schließen"), QStringLiteral("Schließen"), QStringLiteral("Schließen"),
                              QStringLiteral("Arbeitsfenster schließen"), frame::Bild2(QStringLiteral("Schließen")));
    // While the delete lock option is set, the delete button is hidden; `befehl` also refuses
    // hidden buttons.
    leiste_->knopfSichtbar(QStringLiteral("Löschen"), !opt.LoeschsperreStammdaten);
    haupt->addWidget(leiste_);
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, &LGrpMask::befehl);

    // Loading: the record source with the list definition's sort, the rows, the sort controls.
    QString feld = QStringLiteral("Nr");
    QString folge = QStringLiteral(" ASC");
    if (const frame::ListenDefinition* d = definition(m_, modus_.listenNr)) {
        feld = d->Sortierfeld;
        folge = d->Sortierfolge;
    }
    dao::Database* db = m_.MandantDB();
    // The source is created even without a database, so `quelle_` is never null afterwards;
    // `Recordset()` then stays null.
    quelle_ = std::make_unique<Quelle>(db ? *db : dao::Database(), gitter_);
    // This is connected before the first `Refresh`, so the column formats apply to the first
    // binding too.
    connect(gitter_->modell(), &steuerelemente::RecordsetModel::spaltenInitialisieren, this, &LGrpMask::spaltenEinrichten);
    if (db) {
        datenquelle_ = GrpDatenquelle(*db, modus_.datArt, feld, folge);
        // The order is read from how the built source ends: a trailing " DESC" gives DESC,
        // anything else ASC.
        reihenfolge_ = datenquelle_.endsWith(QLatin1String(" DESC")) ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
        quelle_->setzeRecordSource(datenquelle_);
        try {
            quelle_->Refresh();
        } catch (const basis::Fehler& f) {
            // If the data fails to open, a message is shown and the window still opens with an
            // empty grid.
            dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Öffnen der Daten!"), f, false), dialoge::vbInformation,
                            windowTitle());
        }
    }
    // This is set before the radio buttons are connected, so it triggers no sort.
    absteigend_->setChecked(reihenfolge_ == QStringLiteral(" DESC"));
    gitterTitel_->setText(modus_.gridTitel);
    if (dao::Recordset* rs = quelle_->Recordset()) {
        sortierCombo_->addItems(frame::FeldnamenFuellen(*rs));
        // `Qt::MatchFixedString` matches case-insensitively; an unknown field falls back to the
        // first entry.
        const int i = sortierCombo_->findText(feld, Qt::MatchFixedString);
        sortierCombo_->setCurrentIndex(i >= 0 ? i : 0);
    }

    // These signals are connected only after the combo is filled and set, so loading causes no
    // sort.
    connect(sortierCombo_, &QComboBox::currentIndexChanged, this, [this] { sortieren(); });
    // `toggled` fires for both buttons; only the one turned on acts, so a switch of order sorts
    // once.
    connect(aufsteigend_, &QRadioButton::toggled, this, [this](bool an) {
        if (!an)
            return;
        reihenfolge_ = QStringLiteral(" ASC");
        sortieren();
    });
    connect(absteigend_, &QRadioButton::toggled, this, [this](bool an) {
        if (!an)
            return;
        reihenfolge_ = QStringLiteral(" DESC");
        sortieren();
    });
    connect(gitter_, &steuerelemente::Gitter::kopfKlick, this, &LGrpMask::kopfKlick);
    connect(gitter_, &steuerelemente::Gitter::zeileSpalteGewechselt, this, &LGrpMask::zeileSpalteGewechselt);
    connect(gitter_, &steuerelemente::Gitter::tasteRunter, this, &LGrpMask::gitterTaste);

    steuerelemente::RecordsetModel* mod = gitter_->modell();
    connect(mod, &steuerelemente::RecordsetModel::vorUpdate, this, [this](bool& abbrechen) {
        steuerelemente::RecordsetModel* mo = gitter_->modell();
        const int z = mo->geaenderteZeile();
        // The BLZ is checked only when the grid has a BLZ column; otherwise an empty value is
        // passed.
        const int blzSpalte = mo->spalteNachName(QStringLiteral("BLZ"));
        const QVariant nr = mo->wert(z, 0);
        const QVariant blz = blzSpalte >= 0 ? mo->wert(z, blzSpalte) : QVariant();
        int spalte = -1;
        if (!GrpZeilePruefenMelden(modus_.datArt, nr, blz, &spalte)) {
            abbrechen = true;
            if (spalte >= 0)
                QTimer::singleShot(0, this, [this, z, spalte] {
                    if (gitter_->aktuelleZeile() == z)
                        gitter_->setCurrentIndex(gitter_->modell()->index(z, spalte));
                });
        }
    });
    connect(mod, &steuerelemente::RecordsetModel::nachUpdate, this, [this](bool& meldungZeigen) {
        meldungZeigen = false;
        // An error number above 0 is shown as a message. Otherwise the change is announced with
        // this window as sender, which its own listener ignores.
        if (const auto& f = gitter_->modell()->letzterFehler(); f && f->nummer() > 0) {
            dialoge::MsgBox(QStringLiteral("Fehler beim Speichern der Daten: ") + QString::number(f->nummer()) + QLatin1Char('\r') +
                                f->beschreibung(),
                            dialoge::vbInformation, windowTitle());
            gitter_->setFocus();
        } else {
            m_.melder().melden(modus_.tabelle, QVariant(), this);
        }
        navigationZeigen();
    });
    connect(mod, &steuerelemente::RecordsetModel::eingabeFehler, this,
            [this](int spalte, long nummer, const QString& beschreibung, bool& meldungZeigen) {
                meldungZeigen = false;
                // The message names the column caption, the typed text, and the error number with
                // its description.
                const QString text = gitter_->modell()->eingabeText(gitter_->aktuelleZeile(), spalte);
                dialoge::MsgBox(QStringLiteral("Fehler in Spalte: ") + gitter_->modell()->spalte(spalte).caption + QLatin1Char('\r') +
                                    QStringLiteral("Text: ") + text + QLatin1Char('\r') + QStringLiteral("Fehler-Nr: ") +
                                    QString::number(nummer) + QLatin1Char('/') + beschreibung,
                                dialoge::vbInformation, windowTitle());
            });

    gitter_->installEventFilter(this);
    sortierCombo_->installEventFilter(this);
    aufsteigend_->installEventFilter(this);
    absteigend_->installEventFilter(this);
    // The bank window is wider: 720 px instead of 680.
    resize(modus_.datArt == DatArtBanken ? 720 : 680, 460);
    navigationZeigen();
}

LGrpMask::~LGrpMask() = default;

dao::Recordset* LGrpMask::recordset() { return quelle_ ? quelle_->Recordset() : nullptr; }

void LGrpMask::hilfe(const QString& text) const { m_.umgebung().Hilfe(text); }

// This runs on every column initialisation of the model. Currency columns get the "Standard"
// format, and every column that is neither text nor memo is right-aligned. For banks, "BankBIC" is
// captioned "BIC" and limited to 11 characters.
void LGrpMask::spaltenEinrichten()
{
    steuerelemente::RecordsetModel* mod = gitter_->modell();
    for (int i = 0; i < mod->columnCount(); ++i) {
        const dao::Typ t = mod->typVon(i);
        mod->aendereSpalte(i, [&](steuerelemente::GitterSpalte& s) {
            if (t == dao::Typ::Currency)
                s.format = QStringLiteral("Standard");
            if (t != dao::Typ::Text && t != dao::Typ::Memo)
                s.ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
        });
    }
    if (modus_.datArt == DatArtBanken) {
        const int bic = mod->spalteNachName(QStringLiteral("BankBIC"));
        if (bic >= 0)
            mod->aendereSpalte(bic, [](steuerelemente::GitterSpalte& s) {
                s.caption = QStringLiteral("BIC");
                s.maxLaenge = 11;
            });
    }
}

void LGrpMask::spaltenbreitenSetzen()
{
    const int w = gitter_->viewport()->width();
    // These are shares of the viewport width per column. A 700 px bank grid gives 70, 245, 140 and
    // 140 px; columns beyond the list keep their width.
    const std::vector<double> anteile = modus_.datArt == DatArtBanken ? std::vector<double>{0.10, 0.35, 0.20, 0.20}
                                                                      : std::vector<double>{0.10, 0.37, 0.15, 0.15, 0.15};
    for (size_t i = 0; i < anteile.size() && static_cast<int>(i) < gitter_->modell()->columnCount(); ++i)
        gitter_->setColumnWidth(static_cast<int>(i), static_cast<int>(anteile[i] * w));
}

void LGrpMask::showEvent(QShowEvent* e)
{
    steuerelemente::Fensterbasis::showEvent(e);
    // Only the first show does the setup.
    if (fensterBereit_)
        return;
    // `fensterBereit_` is tested again inside the lambda, because several shows can queue before
    // it runs. It is set last, which is what lets `sortieren` act.
    QTimer::singleShot(0, this, [this] {
        if (fensterBereit_)
            return;
        spaltenbreitenSetzen();
        if (gitter_->modell()->zeilenAnzahl() > 0)
            gitter_->gehe(std::max(0, gitter_->aktuelleZeile()), 0);
        gitter_->setFocus();
        LGrpToolbarEinstellen();
        fensterBereit_ = true;
    });
}

void LGrpMask::closeEvent(QCloseEvent* e)
{
    // A pending row is written first; a refused one keeps the window open with its input.
    if (!zeileSchreiben()) {
        e->ignore();
        return;
    }
    // The help text is cleared on close.
    hilfe(QString());
    steuerelemente::Fensterbasis::closeEvent(e);
}

void LGrpMask::LGrpToolbarEinstellen()
{
    dao::Recordset* rs = recordset();
    bool zeilen = false;
    try {
        // If counting the rows throws, the grid is treated as empty.
        zeilen = rs && rs->RecordCount() > 0;
    } catch (const basis::Fehler&) {
    }
    for (const QString& k : leiste_->schluessel())
        if (QAction* a = leiste_->knopf(k))
            a->setEnabled(zeilen || k == QLatin1String("Neu") || k == QLatin1String("Suchen") || k == QStringLiteral("Schließen"));
}

bool LGrpMask::zeileSchreiben()
{
    // An open cell editor is taken over first. The method returns false if that or the row write
    // fails, and true without writing if nothing changed.
    if (!gitter_->editorUebernehmen())
        return false;
    if (!gitter_->modell()->zeileGeaendert())
        return true;
    const bool ok = gitter_->modell()->zeileSchreiben();
    if (ok)
        LGrpToolbarEinstellen();
    return ok;
}

void LGrpMask::befehl(const QString& schluessel)
{
    QAction* a = leiste_->knopf(schluessel);
    // Unknown, disabled or hidden keys are ignored, whether they come from a click or a keyboard
    // shortcut.
    if (!a || !a->isEnabled() || !leiste_->knopfSichtbar(schluessel))
        return;
    // The pending row is written before any command, so each command acts on stored data.
    if (!zeileSchreiben())
        return;
    if (schluessel == QLatin1String("Neu"))
        neu();
    else if (schluessel == QStringLiteral("Löschen"))
        loeschen();
    else if (schluessel == QLatin1String("Suchen"))
        suchen();
    else if (schluessel == QLatin1String("Drucken"))
        drucken();
    else if (schluessel == QStringLiteral("Schließen"))
        close();
}

void LGrpMask::neu()
{
    steuerelemente::RecordsetModel* mod = gitter_->modell();
    const int z = mod->zeilenAnzahl();   // the empty row below the stored ones
    gitter_->gehe(z, 1);
    // The new row's number comes from `GrpNeueNr` and goes into column 0.
    mod->setzeWert(z, 0, QVariant(static_cast<qlonglong>(GrpNeueNr(m_, modus_.datArt))));
    gitter_->setFocus();
    gitter_->gehe(z, 1);
}

void LGrpMask::loeschen()
{
    QList<int> zeilen = gitter_->markierteZeilen();
    // With nothing marked, the current row is used, but only if it is a stored row rather than the
    // empty new row.
    if (zeilen.isEmpty() && gitter_->aktuelleZeile() >= 0 && !gitter_->modell()->istNeueZeile(gitter_->aktuelleZeile()))
        zeilen << gitter_->aktuelleZeile();
    if (zeilen.isEmpty())
        return;
    QList<QVariant> nummern;
    // The numbers are read from the stored values, so an unsaved edit to column 0 does not change
    // which record is deleted.
    for (int z : zeilen)
        nummern << gitter_->modell()->gespeicherterWert(z, 0);
    const bool geloescht = GrpLoeschen(m_, modus_.datArt, nummern, frame::ProgrammTitel) == LoeschErgebnis::Geloescht;
    gitter_->clearSelection();
    // Only an actual deletion is announced and followed by a re-read. After the re-read the cursor
    // goes to the last row.
    if (!geloescht)
        return;
    m_.melder().melden(modus_.tabelle, QVariant(), this);
    try {
        quelle_->Refresh();
    } catch (const basis::Fehler&) {
    }
    const int n = gitter_->modell()->zeilenAnzahl();
    if (n > 0)
        gitter_->gehe(n - 1, 0);
    LGrpToolbarEinstellen();
    navigationZeigen();
}

void LGrpMask::suchen()
{
    QString titel = gitterTitel_->text();
    // `titel` may be changed by the search and is shown afterwards. When `suchDialogOeffnen` is
    // set, it replaces the search dialog.
    frame::ListeSuchen(suche_, *quelle_, datenquelle_, titel, QString(), windowTitle(), &m_, [this](frame::Datensuche& d) {
        if (suchDialogOeffnen)
            return suchDialogOeffnen(d);
        frame::datsuche dlg(this);
        dlg.suchinit(d);
        dlg.exec();
        return dlg.ergebnis();
    });
    gitterTitel_->setText(titel);
    // When the search leaves `SuchArt` at -1, the list is sorted again with the current field and
    // order.
    if (suche_.SuchArt == -1)
        sortieren();
    LGrpToolbarEinstellen();
    navigationZeigen();
}

void LGrpMask::drucken()
{
    dao::Recordset* rs = recordset();
    if (!rs)
        return;
    DruckAuftrag a;
    a.art = modus_.reportArt;
    a.artWaehlbar = true;
    a.artVorgabe = 2;
    a.fensterTitel = windowTitle();
    // The sort variable combines order and field: DESC on "Name" gives "Absteigend nach Name".
    a.variablen = {
        {QStringLiteral("Allgemeines.SelektionAllgemein"), QStringLiteral("Alle"), druck::LL_TEXT},
        {QStringLiteral("Allgemeines.SelektionSpeziell"), QStringLiteral("Alle"), druck::LL_TEXT},
        {QStringLiteral("Allgemeines.SortierungReihenfolge"),
         (reihenfolge_ == QStringLiteral(" ASC") ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend")) +
             QStringLiteral(" nach ") + sortierCombo_->currentText(),
         druck::LL_TEXT},
    };
    BerichtDrucken(m_, *rs, a);
    hilfe(QString());
    // Focus is set again on whichever widget holds it after printing.
    if (QWidget* w = QApplication::focusWidget())
        w->setFocus();
}

void LGrpMask::sortieren()
{
    // Nothing happens before the first-show setup or without a chosen field. A pending row that is
    // refused also stops the sort.
    if (!fensterBereit_ || sortierCombo_->currentIndex() < 0)
        return;
    if (!zeileSchreiben())
        return;
    // The stored number of the current row is remembered so the cursor can return to the same
    // record after sorting. If that number is not found, the cursor stays where sorting left it.
    const QVariant nr = gitter_->aktuelleZeile() >= 0 ? gitter_->modell()->gespeicherterWert(gitter_->aktuelleZeile(), 0) : QVariant();
    frame::ListeSortieren(*quelle_, modus_.listenNr, buchstaben_, sortierCombo_->currentText(), reihenfolge_, datenquelle_, QString());
    if (!nr.isNull())
        for (int z = 0; z < gitter_->modell()->zeilenAnzahl(); ++z)
            if (gitter_->modell()->gespeicherterWert(z, 0) == nr) {
                gitter_->gehe(z);
                break;
            }
    navigationZeigen();
}

void LGrpMask::kopfKlick(int spalte)
{
    if (spalte < 0 || spalte >= gitter_->modell()->columnCount())
        return;
    const QString caption = gitter_->modell()->spalte(spalte).caption;
    // A click on another column selects that field in the combo, whose signal then sorts.
    if (caption != sortierCombo_->currentText()) {
        const int i = sortierCombo_->findText(caption, Qt::MatchFixedString);
        if (i >= 0)
            sortierCombo_->setCurrentIndex(i);
        return;
    }
    // The column already sorted flips its order.
    if (reihenfolge_ == QStringLiteral(" ASC"))
        absteigend_->setChecked(true);
    else
        aufsteigend_->setChecked(true);
}

void LGrpMask::naechstesSortierfeld()
{
    const int n = sortierCombo_->count();
    if (n > 0)
        sortierCombo_->setCurrentIndex((sortierCombo_->currentIndex() + 1) % n);
}

void LGrpMask::neuLesen()
{
    if (!zeileSchreiben())
        return;
    const int z = gitter_->aktuelleZeile();
    // The row and column are kept across the re-read; the row is clamped to the new count. A
    // failed refresh leaves everything as it was.
    const int s = std::max(0, gitter_->aktuelleSpalte());
    try {
        quelle_->Refresh();
    } catch (const basis::Fehler&) {
        return;
    }
    const int n = gitter_->modell()->zeilenAnzahl();
    if (n > 0)
        gitter_->gehe(std::clamp(z, 0, n - 1), s);
    LGrpToolbarEinstellen();
    navigationZeigen();
}

void LGrpMask::suchlisteDialog()
{
    dao::Recordset* rs = recordset();
    if (!rs || !zeileSchreiben())
        return;
    std::optional<dao::Bookmark> b;
    // The hook `suchlisteOeffnen`, when set, replaces the modal search list. A found bookmark
    // moves the cursor only if its row is present in the grid.
    if (suchlisteOeffnen) {
        frame::Suchliste s;
        s.SuchArt(rs, false, false, QString(), modus_.listenNr, m_.MandantDB());
        if (suchlisteOeffnen(s))
            b = s.SuchBookmark();
        s.entladen();
    } else {
        frame::SuchlisteMaske s(this);
        s.SuchArt(rs, false, false, QString(), modus_.listenNr, m_.MandantDB());
        s.exec();
        b = s.SuchBookmark();
    }
    if (b) {
        const int z = gitter_->modell()->zeileVon(*b);
        if (z >= 0)
            gitter_->gehe(z);
    }
    gitter_->setFocus();
    navigationZeigen();
}

void LGrpMask::navigationZeigen()
{
    const int z = gitter_->aktuelleZeile();
    const int s = gitter_->modell()->spalteNachName(modus_.navigationsFeld);
    // The label shows the navigation field of the current row, and is empty if there is no row or
    // no such column.
    navigation_->setText(z >= 0 && s >= 0 ? gitter_->modell()->anzeigeText(z, s) : QString());
}

void LGrpMask::zeileSpalteGewechselt(int alteZeile, int alteSpalte)
{
    (void)alteZeile;
    const int s = gitter_->aktuelleSpalte();
    // Entering a new column shows its caption as help; staying in the same column or having none
    // shows the paging hint.
    if (s >= 0 && s != alteSpalte)
        hilfe(QStringLiteral("Eingabe Spalte: ") + gitter_->modell()->spalte(s).caption);
    else
        hilfe(QStringLiteral("Blättern in den Daten Ändern<ENTER> Neu<F9>"));
    navigationZeigen();
}

void LGrpMask::gitterTaste(int& taste, Qt::KeyboardModifiers umschalt)
{
    (void)umschalt;
    if (taste != Qt::Key_Delete)
        return;
    // Del deletes whole marked rows through the window's delete (with its question); a single cell
    // is left to the grid.
    const QList<int> zeilen = gitter_->markierteZeilen();
    bool ganzeZeile = false;
    // Del counts only when at least one marked row is wholly selected. Cells marked on their own
    // are left to the grid.
    for (int z : zeilen)
        ganzeZeile = ganzeZeile || gitter_->selectionModel()->isRowSelected(z, QModelIndex());
    if (!ganzeZeile)
        return;
    // Setting `taste` to 0 consumes the key, even when the delete lock stops the deletion.
    taste = 0;
    if (!frame::programm().opt.LoeschsperreStammdaten)
        befehl(QStringLiteral("Löschen"));
}

bool LGrpMask::tasteVorschau(QKeyEvent* e)
{
    // Only Shift, Ctrl and Alt are compared, so other modifiers do not block the shortcuts.
    const Qt::KeyboardModifiers mod = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (e->key()) {
    case Qt::Key_F2:
        if (mod == Qt::ShiftModifier) {
            // The calculator offers to take its result over only when the grid has focus on a
            // column at or right of `rechnerAbSpalte`. `rechnerOeffnen` replaces the calculator
            // dialog when set.
            const bool uebernahme = modus_.rechnerAbSpalte >= 0 && gitter_->hasFocus() &&
                                    gitter_->aktuelleSpalte() >= modus_.rechnerAbSpalte;
            if (rechnerOeffnen) {
                rechnerOeffnen(uebernahme);
            } else {
                frame::Rechner r(this);
                r.setzeUebernahme(uebernahme);
                r.exec();
            }
            return true;
        }
        break;
    case Qt::Key_F3:
        if (mod == Qt::NoModifier) {
            befehl(QStringLiteral("Suchen"));
            return true;
        }
        break;
    case Qt::Key_F5:
        if (mod == Qt::NoModifier) {
            suchlisteDialog();
            return true;
        }
        break;
    case Qt::Key_F8:
        if (mod == Qt::NoModifier) {
            naechstesSortierfeld();
            return true;
        }
        break;
    case Qt::Key_F9:
        if (mod == Qt::NoModifier) {
            befehl(QStringLiteral("Neu"));
            return true;
        }
        break;
    case Qt::Key_R:
        if (mod == Qt::ControlModifier) {
            neuLesen();
            return true;
        }
        break;
    case Qt::Key_D:
        if (mod == Qt::ControlModifier) {
            befehl(QStringLiteral("Drucken"));
            return true;
        }
        break;
    // Esc in the grid works in stages: an open editor is left to the grid, a changed row is reset,
    // a single cell marks its row, and a marked row or no current row closes the window.
    case Qt::Key_Escape:
        if (gitter_->hasFocus() || gitter_->isAncestorOf(QApplication::focusWidget())) {
            const bool imEditor = gitter_->delegat()->offenerEditor() != nullptr;
            if (imEditor)
                return false;   // the grid's own Esc handling ends the cell edit
            if (gitter_->modell()->zeileGeaendert()) {
                gitter_->CancelUpdate();
                return true;
            }
            // With a whole row marked (no current cell) Esc closes; on a cell it only sets the row again.
            const int z = gitter_->aktuelleZeile();
            if (z < 0 || gitter_->selectionModel()->isRowSelected(z, QModelIndex())) {
                befehl(QStringLiteral("Schließen"));
            } else {
                // The row is marked again, so that the next Esc closes the window.
                gitter_->gehe(z);
                gitter_->selectRow(z);
            }
            return true;
        }
        break;
    default:
        break;
    }
    // Keys not handled here go to the base class.
    return steuerelemente::Fensterbasis::tasteVorschau(e);
}

// Closing goes through `befehl`, so a pending row is written first.
void LGrpMask::escape() { befehl(QStringLiteral("Schließen")); }

void LGrpMaskRegistrieren()
{
    frame::registriereFenster(QStringLiteral("LGrpMask"), [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        // Without an open client no window is created. `DatArt` defaults to `DatArtLohngruppen`
        // when the call gives none.
        if (!m.offen())
            return nullptr;
        const int datArt = a.eingaben.value(QStringLiteral("DatArt"), DatArtLohngruppen).toInt();
        return new LGrpMask(m, datArt, eltern);
    });
}

} // namespace stammdaten::fenster
