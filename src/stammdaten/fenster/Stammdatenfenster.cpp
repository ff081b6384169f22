/*
 * Master-data window: a splitter holds a search-list panel (grid, sort combo, ascending and
 * descending radios) and a data panel, with a toolbar built from the entries of art_.knoepfe
 * underneath. One data control bound to the tenant database carries the current record. The grid
 * and the data control follow each other: a user row change reaches gitterZeileGewechselt, and a
 * repositioning of the control reaches nachReposition, which moves the grid. While the grid is
 * driven from here, gitterFolgt_ keeps that echo from coming back. All toolbar keys go through
 * befehl, where "Neu" also saves and "Schließen" also cancels while a record is being edited. The
 * record-specific work is done by calls such as datensatzAnlegen, datensatzSpeichern and
 * bereichePruefen, which are not defined in this file. Changes stored by other windows arrive
 * through the tenant's change notifier; a re-read they ask for while a record is being edited
 * waits in neuLesenAusstehend_ until saving or cancelling.
 */
#include "stammdaten/fenster/Stammdatenfenster.h"

#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "frame/ListenQuelle.h"
#include "frame/ListenSql.h"
#include "frame/Listendefinition.h"
#include "frame/Listenspalten.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/Suche.h"
#include "frame/Suchliste.h"
#include "frame/fenster/Datsuche.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/FeldKopieDialog.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "frame/fenster/Symbole.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/StammBefehle.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace stammdaten::fenster {

namespace {

// Keys of the two toolbar buttons whose meaning depends on edit mode: "Neu" saves while editing
// and "Schließen" cancels while editing.
const QString Schliessen = QStringLiteral("Schließen");
const QString Neu = QStringLiteral("Neu");

// Turns a key value into a number for SQL criteria. Null, invalid, empty or unconvertible values
// all give 0, for example an empty field gives 0.
long nrVon(const dao::Wert& w)
{
    try {
        if (w.isNull() || !w.isValid() || basis::IstLeer(w))
            return 0;
        return basis::CLng(w);
    } catch (const basis::Fehler&) {
        return 0;
    }
}

// Loads the list definitions on first use, but only when the tenant is open. Without that the
// lookup returns null, and callers must handle a null result.
frame::ListenDefinition* definition(data::Mandant& m, int nr)
{
    if (!frame::ListenDefinitionenGeladen() && m.offen())
        frame::ListenZustand(m, true);
    return frame::ListenDefinitionVon(nr);
}

} // namespace

// The data control as the list machinery sees it: a re-read raises its failure instead of showing it,
// so that the sort and the search can report it in their own words and go back.
class Stammdatenfenster::Quelle : public frame::DatenQuelle {
public:
    explicit Quelle(steuerelemente::Datensteuerung& d) : d_(d) {}
    QString RecordSource() const override { return d_.RecordSource(); }
    void setzeRecordSource(const QString& sql) override { d_.SetRecordSource(sql); }
    // Builds a fresh dynaset from the current record source and hands it to the control. A failure
    // of OpenRecordset is not caught here and reaches the caller.
    void Refresh() override
    {
        dao::Database db = d_.Database();
        dao::Recordset rs = db.OpenRecordset(d_.RecordSource(), dao::dbOpenDynaset);
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        d_.SetRecordset(rs);
    }
    // Null when the control holds no recordset, so callers can test for it instead of catching an
    // error.
    dao::Recordset* Recordset() override { return d_.Recordset().istGesetzt() ? &d_.Recordset() : nullptr; }

private:
    steuerelemente::Datensteuerung& d_;
};

Stammdatenfenster::Stammdatenfenster(data::Mandant& m, StammdatenArt art, QWidget* eltern)
    : steuerelemente::Fensterbasis(eltern), m_(m), art_(std::move(art))
{
    setWindowTitle(art_.titel);
    setzeHilfekontext(art_.hilfekontext);
    setzeFelderHervorheben(true);

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(4, 4, 4, 4);
    haupt->setSpacing(4);

    // Panels cannot be collapsed, so dragging the handle never shrinks the list or the data panel
    // to nothing.
    aussen_ = new QSplitter(Qt::Horizontal, this);
    aussen_->setObjectName(QStringLiteral("VSElastic1_0"));
    aussen_->setChildrenCollapsible(false);
    haupt->addWidget(aussen_, 1);

    listenPanel_ = new QWidget(aussen_);
    listenPanel_->setObjectName(QStringLiteral("VSElastic1_1"));
    auto* lv = new QVBoxLayout(listenPanel_);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(2);
    listenTitel_ = new QLabel(QStringLiteral("&Suchliste  Suche: aus"), listenPanel_);
    lv->addWidget(listenTitel_);
    suchliste_ = new steuerelemente::Gitter(listenPanel_);
    suchliste_->setObjectName(QStringLiteral("SSDBGrid1"));
    suchliste_->setSelectionBehavior(QAbstractItemView::SelectRows);
    suchliste_->setSelectionMode(QAbstractItemView::SingleSelection);
    suchliste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    suchliste_->setProperty("Tag", QString());
    suchliste_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    listenTitel_->setBuddy(suchliste_);
    lv->addWidget(suchliste_, 1);
    auto* sortZeile = new QHBoxLayout;
    sortierCombo_ = new QComboBox(listenPanel_);
    sortierCombo_->setObjectName(QStringLiteral("Combo1"));
    sortierCombo_->setToolTip(QStringLiteral("Sortierung einstellen"));
    sortierCombo_->setMinimumContentsLength(8);
    sortierCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    aufsteigend_ = new QRadioButton(QStringLiteral("aufstg."), listenPanel_);
    aufsteigend_->setObjectName(QStringLiteral("Option1_0"));
    aufsteigend_->setToolTip(QStringLiteral("aufsteigende Reihenfolge wählen"));
    aufsteigend_->setChecked(true);
    absteigend_ = new QRadioButton(QStringLiteral("abstg."), listenPanel_);
    absteigend_->setObjectName(QStringLiteral("Option1_1"));
    absteigend_->setToolTip(QStringLiteral("absteigende Reihenfolge wählen"));
    sortZeile->addWidget(sortierCombo_, 1);
    sortZeile->addWidget(aufsteigend_);
    sortZeile->addWidget(absteigend_);
    lv->addLayout(sortZeile);

    datenPanel_ = new QWidget(aussen_);
    datenPanel_->setObjectName(QStringLiteral("VSElastic1_2"));
    aussen_->addWidget(listenPanel_);
    aussen_->addWidget(datenPanel_);
    // Only the data panel has stretch, so when the window is resized the extra width goes to the
    // data panel and the list keeps its width.
    aussen_->setStretchFactor(0, 0);
    aussen_->setStretchFactor(1, 1);

    leiste_ = new steuerelemente::SchluesselLeiste(QStringLiteral("Toolbar1"), this);
    leiste_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // One toolbar button per configured entry. The tooltip text is also passed as the button's
    // second descriptive text.
    for (const Schaltflaeche& k : art_.knoepfe)
        leiste_->knopfHinzufuegen(k.text, k.schluessel, k.tooltip, k.tooltip, frame::Bild2(k.bild));
    haupt->addWidget(leiste_);
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, [this](const QString& k) { befehl(k); });

    daten_ = new steuerelemente::Datensteuerung(this);
    daten_->setObjectName(QStringLiteral("Data1"));
    // The database is set only when the tenant has one open. Without it the control has no
    // recordset, and most methods below then return early or give 0.
    if (dao::Database* db = m_.MandantDB())
        daten_->SetDatabase(*db);
    daten_->SetRecordsetType(dao::dbOpenDynaset);
    setzeDatensteuerung(daten_);
    connect(daten_, &steuerelemente::Datensteuerung::Reposition, this, &Stammdatenfenster::nachReposition);

    // The search list: the grid moves the data control's recordset; the inputs follow.
    connect(suchliste_, &steuerelemente::Gitter::zeileSpalteGewechselt, this, [this](int alteZeile, int) {
        // Only user row changes reach the handler. Programmatic moves are filtered out by
        // gitterFolgt_, and a change of column within the same row is ignored.
        if (!gitterFolgt_ && suchliste_->aktuelleZeile() != alteZeile)
            gitterZeileGewechselt();
    });
    connect(suchliste_, &steuerelemente::Gitter::kopfKlick, this, &Stammdatenfenster::kopfKlick);
    connect(suchliste_, &steuerelemente::Gitter::spaltenbreiteGeaendert, this, [this](int, int, int) { spaltenbreitenMerken(); });
    connect(suchliste_, &steuerelemente::Gitter::tastenDruck, this, [this](int& zeichen) {
        // Escape acts like the "Schließen" command, and printable characters 32..255 start the
        // letter search. Setting the key to 0 consumes it so the grid does not act on it too.
        if (zeichen == 27) {
            befehl(Schliessen);
            zeichen = 0;
        } else if (zeichen >= 32 && zeichen <= 255) {
            buchstabensuche(QChar(zeichen));
            zeichen = 0;
        }
    });
    connect(suchliste_, &steuerelemente::Gitter::tasteRunter, this, [this](int& taste, Qt::KeyboardModifiers) {
        // Return or Enter starts editing. Delete is always consumed, but it runs "Löschen" only
        // when the delete lock option is off.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            befehl(QStringLiteral("Ändern"));
            taste = 0;
        } else if (taste == Qt::Key_Delete) {
            if (!frame::programm().opt.LoeschsperreStammdaten)
                befehl(QStringLiteral("Löschen"));
            taste = 0;
        }
    });
    connect(suchliste_, &QAbstractItemView::doubleClicked, this, [this] { befehl(QStringLiteral("Ändern")); });
    // The right mouse button over the list opens the list's own menu (columns, letter search), not
    // the window's.
    suchliste_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(suchliste_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        // The list menu is refused while editing and while there is no recordset, because it works
        // on the recordset.
        if (bearbeitung() || !daten_->Recordset().istGesetzt())
            return;
        frame::ListenMenue(this, art_.listenNr, daten_->Recordset(), suchliste_, false, m_.MandantDB());
    });
    // The filter shows a help text when one of these controls gets the focus (see eventFilter).
    suchliste_->installEventFilter(this);
    sortierCombo_->installEventFilter(this);
    aufsteigend_->installEventFilter(this);
    absteigend_->installEventFilter(this);

    connect(sortierCombo_, &QComboBox::activated, this, [this] {
        // fensterBereit_ is set only in the first showEvent, so nothing is sorted before the
        // window has been shown.
        if (fensterBereit_)
            sortieren(sortierCombo_->currentText(), reihenfolge_);
    });
    connect(aufsteigend_, &QRadioButton::clicked, this, [this] {
        // The isEnabled check ignores clicks that arrive while the radio button is disabled.
        if (fensterBereit_ && aufsteigend_->isEnabled())
            sortieren(sortierCombo_->currentText(), QStringLiteral(" ASC"));
    });
    connect(absteigend_, &QRadioButton::clicked, this, [this] {
        if (fensterBereit_ && absteigend_->isEnabled())
            sortieren(sortierCombo_->currentText(), QStringLiteral(" DESC"));
    });
    connect(aussen_, &QSplitter::splitterMoved, this, [this] {
        // anordnen_ is true while panelAnordnen places the panels, so only a drag by the user
        // stores the list width.
        if (!anordnen_)
            listenbreiteMerken();
    });

    // Right-clicking the toolbar, the splitter or either panel opens the window's context menu at
    // the cursor.
    for (QWidget* w : {static_cast<QWidget*>(leiste_), static_cast<QWidget*>(aussen_), listenPanel_, datenPanel_})
        kontextMenueAuf(w);

    // What another window stored shows here without reopening; a record being edited is not
    // pulled away, the list is read once the editing ends.
    connect(&m_.melder(), &data::Aenderungsmelder::geaendert, this, [this](const QString& tabelle, const QVariant& schluessel, const QObject* quelle) {
        // Notifications sent by this window and those that arrive before the first load are
        // ignored.
        if (quelle == this || !geladen_)
            return;
        // The table name is compared case-insensitively. While a record is being edited the
        // re-read is only noted, so the record is not pulled away from the user.
        if (tabelle.compare(art_.tabelle, Qt::CaseInsensitive) == 0) {
            if (bearbeitung())
                neuLesenAusstehend_ = true;
            else
                datenNeuLesen();
        }
        // fremdeAenderung is called for every notification from another window, whatever its
        // table, so a derived window can react to related tables.
        fremdeAenderung(tabelle, schluessel);
    });
}

// The window passes itself as the source, so its own notifier handler skips the notification.
void Stammdatenfenster::aenderungMelden(const QVariant& schluessel) { m_.melder().melden(art_.tabelle, schluessel, this); }

// Runs a re-read deferred during editing at most once. The flag is cleared before reading, so a
// notification that arrives during the read is not lost.
void Stammdatenfenster::ausstehendLesen()
{
    if (!neuLesenAusstehend_)
        return;
    neuLesenAusstehend_ = false;
    datenNeuLesen();
}

Stammdatenfenster::~Stammdatenfenster() = default;

void Stammdatenfenster::hilfe(const QString& text) const { m_.umgebung().Hilfe(text); }

// Null widgets are skipped. The click position is mapped to screen coordinates for the menu.
void Stammdatenfenster::kontextMenueAuf(QWidget* w)
{
    if (!w)
        return;
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) { KontextMenueZeigen(w->mapToGlobal(p)); });
}

// ---- record source ---------------------------------------------------------------------------

QString Stammdatenfenster::Datenquelle() const
{
    // Builds "SELECT * FROM t [WHERE (filter)] ORDER BY t.[field] ASC|DESC". The column names come
    // from a query with "WHERE 0 = 1", which returns no rows but does return the table's fields.
    const frame::ListenDefinition* d = frame::ListenDefinitionVon(art_.listenNr);
    QStringList felder;
    try {
        if (dao::Database* db = m_.MandantDB()) {
            dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ") + Bezeichner(art_.tabelle) + QStringLiteral(" WHERE 0 = 1"),
                                                  dao::dbOpenSnapshot, dao::dbReadOnly);
            const dao::Fields f = rs.Fields();
            for (int i = 0; i < f.Count(); ++i)
                felder << f[i].Name();
        }
    } catch (const basis::Fehler&) {
    }
    // The stored sort field reaches the statement only as a field of the table.
    QString feld = QStringLiteral("Nr");
    // The stored sort field is used only when it matches an existing column ignoring case and the
    // name can be bracketed. Otherwise "Nr" is used, for example when the field list is empty
    // because reading the fields failed.
    if (d)
        for (const QString& f : felder)
            if (f.compare(d->Sortierfeld, Qt::CaseInsensitive) == 0 && frame::NameKlammerbar(f))
                feld = f;
    // Only the text "DESC", with surrounding spaces removed and in any case, gives a descending
    // order. Empty or any other text gives ascending.
    const QString folge = d && d->Sortierfolge.trimmed().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral(" DESC")
                              : QStringLiteral(" ASC");
    QString sql = QStringLiteral("SELECT * FROM ") + art_.tabelle;
    const QString filter = zusatzFilter();
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE (") + filter + QStringLiteral(")");
    return sql + QStringLiteral(" ORDER BY ") + art_.tabelle + QStringLiteral(".[") + feld + QStringLiteral("] ") + folge;
}

// First load: set the radios from the stored order, read the data, fill the sort combo, build the
// list columns, then switch on syncing. geladen_ must be set before nachReposition, because
// nachReposition returns at once until it is true.
void Stammdatenfenster::datenLaden()
{
    frame::ListenDefinition* d = definition(m_, art_.listenNr);
    reihenfolge_ = d && d->Sortierfolge.trimmed().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC")
                                                                                                          : QStringLiteral(" ASC");
    absteigend_->setChecked(reihenfolge_ == QStringLiteral(" DESC"));
    aufsteigend_->setChecked(reihenfolge_ != QStringLiteral(" DESC"));

    daten_->SetRecordSource(Datenquelle());
    daten_->Refresh();

    sortierCombo_->clear();
    if (daten_->Recordset().istGesetzt())
        sortierCombo_->addItems(frame::FeldnamenFuellen(daten_->Recordset()));
    const QString feld = d ? d->Sortierfeld : QString();
    // MatchFixedString compares case-insensitively. With no stored field "Nr" is looked for.
    const int i = sortierCombo_->findText(feld.isEmpty() ? QStringLiteral("Nr") : feld, Qt::MatchFixedString);
    // When neither the stored field nor "Nr" is in the combo, the index is -1 and no item is
    // shown.
    sortierCombo_->setCurrentIndex(i >= 0 ? i : sortierCombo_->findText(QStringLiteral("Nr")));

    suchlisteAufbauen();
    geladen_ = true;
    BearbeitungsModusSetzen(true, false);
    SchaltflaechenFreigeben();
    nachReposition();
}

// Builds the grid columns from the list settings. Widths are stored in 1/1440 inch and become
// pixels as width * dpi / 1440, so 1440 at 96 dpi gives 96 px.
void Stammdatenfenster::suchlisteAufbauen()
{
    dao::Database* db = m_.MandantDB();
    dao::Recordset* rs = daten_->Recordset().istGesetzt() ? &daten_->Recordset() : nullptr;
    std::vector<frame::SpaltenEinstellung> einst = frame::ListeSpaltenAufbauen(art_.listenNr, false, rs, db);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    std::vector<steuerelemente::GitterSpalte> spalten;
    for (const frame::SpaltenEinstellung& e : einst) {
        // Columns whose field the recordset lacks are skipped. Without a recordset no column is
        // built.
        if (!rs || !rs->Fields().enthaelt(e.feld))
            continue;
        steuerelemente::GitterSpalte s;
        s.name = s.caption = s.feld = e.feld;
        s.sichtbar = e.sichtbar;
        s.gesperrt = true;
        if (e.breite > 0)
            s.breite = static_cast<int>(std::lround(e.breite * dpi / 1440.0));
        // The stored short-date format becomes the grid's day.month.year pattern. Every other
        // format is passed through unchanged.
        if (e.format == QStringLiteral("Short Date"))
            s.format = QStringLiteral("dd.mm.yyyy");
        else
            s.format = e.format;
        if (e.ausrichtung == frame::SpaltenEinstellung::Ausrichtung::Rechts)
            s.ausrichtung = Qt::AlignRight;
        if (e.kontrollkaestchen)
            s.stil = steuerelemente::SpaltenStil::Kontrollkaestchen;
        spalten.push_back(s);
    }
    // Fallback: when the list settings give no usable column, the grid shows a single "Nr" column
    // so the list is never empty of columns.
    if (spalten.empty() && rs && rs->Fields().enthaelt(QStringLiteral("Nr"))) {
        steuerelemente::GitterSpalte s;
        s.name = s.caption = s.feld = QStringLiteral("Nr");
        s.gesperrt = true;
        spalten.push_back(s);
    }
    spaltenAufgebaut_ = true;
    // gitterFolgt_ is set while binding, because binding can move the current row; without it the
    // move would look like a user row change.
    gitterFolgt_ = true;
    if (rs)
        suchliste_->binden(*rs, spalten);
    // All three permissions of the model are turned off, so the search list is read-only.
    suchliste_->modell()->setzeErlaubt(false, false, false);
    suchliste_->verticalHeader()->setDefaultSectionSize(suchliste_->fontMetrics().height() + 6);
    suchliste_->verticalHeader()->hide();
    gitterFolgt_ = false;
}

// Rebinds after the data control has taken a new recordset. It does nothing until
// suchlisteAufbauen has built the columns once.
void Stammdatenfenster::listeAnbinden()
{
    // After a re-read the data control holds a new recordset; the list shows it with its columns.
    dao::Recordset& rs = daten_->Recordset();
    if (!spaltenAufgebaut_)
        return;
    gitterFolgt_ = true;
    // A new recordset is bound with the current column set and the widths the user has now. The
    // same recordset is only reloaded.
    if (rs.istGesetzt() && !(suchliste_->modell()->recordset() == rs)) {
        std::vector<steuerelemente::GitterSpalte> spalten = suchliste_->modell()->spalten();
        std::vector<int> breiten;
        for (int i = 0; i < static_cast<int>(spalten.size()); ++i)
            spalten[static_cast<size_t>(i)].breite = suchliste_->columnWidth(i);
        suchliste_->binden(rs, spalten);
        suchliste_->modell()->setzeErlaubt(false, false, false);
    } else {
        suchliste_->modell()->neuLaden();
    }
    gitterFolgt_ = false;
}

// Moves the grid to the record the data control now shows. Before the first load it does nothing.
void Stammdatenfenster::nachReposition()
{
    if (!geladen_)
        return;
    dao::Recordset& rs = daten_->Recordset();
    // A re-read may have replaced the recordset, so the grid is rebound first.
    if (!(suchliste_->modell()->recordset() == rs))
        listeAnbinden();
    gitterFolgt_ = true;
    try {
        // AbsolutePosition counts from 0 and matches the grid row. At EOF or BOF, or on a read
        // error, the grid stays where it is.
        if (rs.istGesetzt() && !rs.Eof() && !rs.Bof()) {
            const long pos = rs.AbsolutePosition();
            if (pos >= 0 && pos != suchliste_->aktuelleZeile())
                suchliste_->gehe(static_cast<int>(pos));
            suchliste_->selectRow(static_cast<int>(pos));
        }
    } catch (const basis::Fehler&) {
    }
    gitterFolgt_ = false;
    // Both the repositioning path and the grid path end with datensatzAngezeigt and then the
    // datensatzGewechselt signal.
    datensatzAngezeigt();
    emit datensatzGewechselt();
}

void Stammdatenfenster::gitterZeileGewechselt()
{
    // The grid has moved the recordset already; the inputs show the row.
    daten_->UpdateControls();
    datensatzAngezeigt();
    emit datensatzGewechselt();
}

// Re-reads the list and returns to the record shown before. If that record is gone, geheZuNr fails
// and the position the refresh left stays.
void Stammdatenfenster::datenNeuLesen()
{
    const dao::Wert nr = aktuelleNr();
    Quelle q(*daten_);
    try {
        q.Refresh();
    } catch (const basis::Fehler& f) {
        // Quelle raises read failures instead of showing them, so the window reports the error
        // here in its own words.
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler bei der Datenermittlung!"), f, false), dialoge::vbNurOK);
    }
    if (!nr.isNull())
        geheZuNr(nr);
}

// Rebuilds the record source from the sort and filter and, when a search is active, from the
// search as well, then re-reads.
void Stammdatenfenster::datenquelleNeu()
{
    QString quelle = Datenquelle();
    try {
        // A selection the search refused stays in the state for correcting; the list then shows all.
        if (!suche_.SuchSQL.isEmpty())
            quelle = frame::SuchQuelle(Datenquelle(), suche_, zusatzFilter());
    } catch (const basis::Fehler&) {
    }
    daten_->SetRecordSource(quelle);
    datenNeuLesen();
}

// Gives the "Nr" of the current record. Without a recordset, at EOF or BOF, or on error it gives
// an empty value, which callers test with isNull.
dao::Wert Stammdatenfenster::aktuelleNr() const
{
    try {
        dao::Recordset& rs = daten_->Recordset();
        if (rs.istGesetzt() && !rs.Eof() && !rs.Bof())
            return rs.Fields(QStringLiteral("Nr")).Value();
    } catch (const basis::Fehler&) {
    }
    return dao::Wert();
}

// Searches a clone, so a failed search leaves the control's position untouched. Only a match moves
// the control, by bookmark. For example nr 17 gives the criterion "Nr = 17"; a value that cannot
// be converted searches for Nr = 0.
bool Stammdatenfenster::geheZuNr(const dao::Wert& nr)
{
    dao::Recordset& rs = daten_->Recordset();
    if (!rs.istGesetzt() || nr.isNull())
        return false;
    try {
        dao::Recordset c = rs.Clone();
        c.FindFirst(QStringLiteral("Nr = ") + QString::number(nrVon(nr)));
        if (c.NoMatch())
            return false;
        return daten_->GeheZu(c.GetBookmark());
    } catch (const basis::Fehler&) {
        return false;
    }
}

// Returns 0 when there is no recordset or the count fails. The button enabling and the menu depend
// on this count.
long Stammdatenfenster::datensatzAnzahl() const
{
    try {
        return daten_->Recordset().istGesetzt() ? daten_->Recordset().RecordCount() : 0;
    } catch (const basis::Fehler&) {
        return 0;
    }
}

// ---- edit mode -------------------------------------------------------------------------------

void Stammdatenfenster::imBearbeitenOffen(std::initializer_list<QWidget*> w)
{
    // Widgets enabled only while a record is being edited. They are kept as QPointer, so widgets
    // that have been deleted are skipped later.
    for (QWidget* x : w)
        bearbeitenOffen_ << x;
}

// Widgets enabled only in display mode.
void Stammdatenfenster::imAnzeigenOffen(std::initializer_list<QWidget*> w)
{
    for (QWidget* x : w)
        anzeigenOffen_ << x;
}

// Widgets kept disabled in both modes.
void Stammdatenfenster::immerGesperrt(std::initializer_list<QWidget*> w)
{
    for (QWidget* x : w)
        gesperrt_ << x;
}

// anzeigen true means display mode. Every button except Neu and Schließen shows only in display
// mode, and Löschen is also hidden while the delete lock is on.
void Stammdatenfenster::bearbeitungsModusGeaendert(bool anzeigen)
{
    const bool sperre = frame::programm().opt.LoeschsperreStammdaten;
    for (const Schaltflaeche& k : art_.knoepfe) {
        if (k.schluessel == Neu || k.schluessel == Schliessen)
            continue;
        leiste_->knopfSichtbar(k.schluessel, anzeigen && !(k.schluessel == QStringLiteral("Löschen") && sperre));
    }
    if (QAction* a = leiste_->knopf(Neu)) {
        a->setText(anzeigen ? QStringLiteral("Neu<F9>") : QStringLiteral("Speichern<F9>"));
        a->setToolTip(anzeigen ? QStringLiteral("Neuen Datensatz erzeugen") : QStringLiteral("Speichert den aktuellen Datensatz"));
    }
    if (QAction* a = leiste_->knopf(Schliessen)) {
        a->setText(anzeigen ? QStringLiteral("Schließen") : QStringLiteral("Abbruch<ESC>"));
        a->setToolTip(anzeigen ? QStringLiteral("Arbeitsfenster schließen") : QStringLiteral("Eingabe abbrechen ohne Speicherung"));
    }
    // The order decides conflicts. gesperrt_ runs after bearbeitenOffen_ and overrides it, and
    // anzeigenOffen_ runs last and overrides both for a widget listed twice.
    for (const QPointer<QWidget>& w : bearbeitenOffen_)
        if (w)
            w->setEnabled(!anzeigen);
    for (const QPointer<QWidget>& w : gesperrt_)
        if (w)
            w->setEnabled(false);
    suchliste_->setEnabled(anzeigen);
    sortierCombo_->setEnabled(anzeigen);
    listenPanel_->setEnabled(anzeigen);
    for (const QPointer<QWidget>& w : anzeigenOffen_)
        if (w)
            w->setEnabled(anzeigen);
    // modusAusnahmen is called last, so whatever it sets is not overwritten by the loops above.
    modusAusnahmen(anzeigen);
}

// With no records, every button except Neu, Suchen and Schließen is disabled and noted in
// gesperrteKnoepfe_. removeAll first keeps each key there at most once.
void Stammdatenfenster::SchaltflaechenFreigeben()
{
    const bool r = datensatzAnzahl() > 0;
    for (const QString& k : leiste_->schluessel()) {
        if (k == Neu || k == QStringLiteral("Suchen") || k == Schliessen)
            continue;
        if (QAction* a = leiste_->knopf(k))
            a->setEnabled(r);
        gesperrteKnoepfe_.removeAll(k);
        if (!r)
            gesperrteKnoepfe_ << k;
    }
}

bool Stammdatenfenster::knopfFreigegeben(const QString& schluessel) const
{
    // A key passes only when the toolbar has that button and it is not in the blocked list.
    // Visibility and the action's own enabled state are not looked at.
    return leiste_->knopf(schluessel) && !gesperrteKnoepfe_.contains(schluessel);
}

// ---- commands --------------------------------------------------------------------------------

void Stammdatenfenster::befehl(const QString& schluessel)
{
    // A hidden action reports itself disabled; the rule of the record buttons is kept apart.
    if (!knopfFreigegeben(schluessel))
        return;
    // "Neu" saves the record being edited and otherwise creates a new record.
    if (schluessel == Neu) {
        if (bearbeitung())
            befehlSpeichern();
        else
            befehlNeu();
    } else if (schluessel == Schliessen) {
        // Outside editing, "Schließen" closes the MDI subwindow when the window is hosted in one,
        // and the window itself otherwise.
        if (bearbeitung())
            befehlAbbruch();
        else if (auto* sub = qobject_cast<QWidget*>(parentWidget()); sub && sub->inherits("QMdiSubWindow"))
            sub->close();
        else
            close();
    } else if (schluessel == QStringLiteral("Ändern")) {
        if (!bearbeitung())
            befehlAendern();
    } else if (schluessel == QStringLiteral("Löschen")) {
        // Deleting is refused while editing. After a successful delete the other windows get the
        // old number and the list is re-read; a failure of the re-read is ignored.
        if (bearbeitung())
            return;
        const dao::Wert nr = aktuelleNr();
        if (datensatzLoeschen()) {
            aenderungMelden(nr);
            Quelle q(*daten_);
            try {
                q.Refresh();
            } catch (const basis::Fehler&) {
            }
        }
        SchaltflaechenFreigeben();
    } else if (schluessel == QStringLiteral("Suchen")) {
        if (!bearbeitung())
            suchen();
    } else {
        // Keys not handled here go to weitererBefehl.
        weitererBefehl(schluessel);
    }
}

// Creates and stores a record at once, then edits it. The Nr shown before is kept so that saving
// or cancelling can go back to it.
void Stammdatenfenster::befehlNeu()
{
    lesezeichenVorNeu_ = aktuelleNr();
    neueNr_ = 0;
    quelleVorNeu_.clear();
    // When the highest number is already used, or creating fails (0), the window stays in display
    // mode and nothing is edited.
    if (hoechsteNrErreicht()) {
        BearbeitungsModusSetzen(true, false);
        return;
    }
    const long nr = datensatzAnlegen();
    if (nr == 0) {
        BearbeitungsModusSetzen(true, false);
        return;
    }
    neueNr_ = nr;
    // The new record is stored; the list is read again so that it stands in its sorted place.
    Quelle q(*daten_);
    try {
        q.Refresh();
    } catch (const basis::Fehler&) {
    }
    // A filter or a search may leave the new record out of the list. It is then edited on its own,
    // never another record in its place; if even that fails it goes again.
    if (!geheZuNr(static_cast<qlonglong>(nr)) && !neuAlleinZeigen(nr)) {
        neuVerwerfen(nr);
        neueNr_ = 0;
        quelleNachNeu();
        try {
            q.Refresh();
        } catch (const basis::Fehler&) {
        }
        if (!lesezeichenVorNeu_.isNull())
            geheZuNr(lesezeichenVorNeu_);
        BearbeitungsModusSetzen(true, false);
        SchaltflaechenFreigeben();
        return;
    }
    // Edit mode with the second flag set, unlike befehlAendern. neuerDatensatz, used when saving
    // and cancelling, tells this case apart.
    BearbeitungsModusSetzen(false, true);
    SchaltflaechenFreigeben();
    datenFokus();
}

// Shows only the new record by replacing the record source. The old source is kept in
// quelleVorNeu_, which quelleNachNeu puts back, also after a failure here.
bool Stammdatenfenster::neuAlleinZeigen(long nr)
{
    quelleVorNeu_ = daten_->RecordSource();
    daten_->SetRecordSource(QStringLiteral("SELECT * FROM ") + Bezeichner(art_.tabelle) + QStringLiteral(" WHERE Nr = ") +
                            QString::number(nr));
    Quelle q(*daten_);
    try {
        q.Refresh();
    } catch (const basis::Fehler&) {
        return false;
    }
    return geheZuNr(static_cast<qlonglong>(nr));
}

// Does nothing unless neuAlleinZeigen saved a source. The saved source is cleared after restoring,
// so it is restored only once.
void Stammdatenfenster::quelleNachNeu()
{
    if (quelleVorNeu_.isEmpty())
        return;
    daten_->SetRecordSource(quelleVorNeu_);
    quelleVorNeu_.clear();
}

// Refuses "Neu" when the table's Max(Nr) has reached the maximum of the Nr input. For example,
// with a maximum of 9999, a Max(Nr) of 9999 blocks and 9998 allows. An empty table, an input
// without a maximum or a query error allows.
bool Stammdatenfenster::hoechsteNrErreicht()
{
    // The key field's range is the table's: no record gets a number its input cannot show.
    const steuerelemente::FeldBindung* f = feld(QStringLiteral("Nr"));
    if (!f || !f->maximum.isValid() || !m_.MandantDB())
        return false;
    const qlonglong hoechste = f->maximum.toLongLong();
    try {
        dao::Recordset rs = m_.MandantDB()->OpenRecordset(QStringLiteral("SELECT Max(Nr) FROM ") + Bezeichner(art_.tabelle),
                                                          dao::dbOpenSnapshot, dao::dbReadOnly);
        if (rs.RecordCount() == 0 || rs[0].Value().isNull() || basis::CDbl(rs[0].Value()) < static_cast<double>(hoechste))
            return false;
    } catch (const basis::Fehler&) {
        return false;
    }
    dialoge::MsgBox(QStringLiteral("Es kann kein neuer Datensatz angelegt werden!") + QStringLiteral("\r\r") +
                        QStringLiteral("Die höchste Nummer ") + QString::number(hoechste) + QStringLiteral(" ist bereits vergeben."),
                    dialoge::vbNurOK, art_.titel);
    return true;
}

// Deletes a record "Neu" created, through a parameter. With no number or no database there is
// nothing to delete and the result is true. A failed delete is shown and gives false.
bool Stammdatenfenster::neuVerwerfen(long nr)
{
    if (nr <= 0 || !m_.MandantDB())
        return true;
    try {
        m_.MandantDB()->Execute(QStringLiteral("DELETE FROM ") + Bezeichner(art_.tabelle) + QStringLiteral(" WHERE Nr = ?"),
                                dao::Parameter{static_cast<qlonglong>(nr)}, dao::dbFailOnError);
        return true;
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Löschen des Datensatzes!"), f, true), dialoge::vbNurOK);
        return false;
    }
}

// The focus chain can leave the panel, so widgets outside it are skipped. The loop ends when the
// chain returns to the panel; if no widget qualifies, the panel itself gets the focus.
void Stammdatenfenster::datenFokus()
{
    // The first input of the data panel that takes the focus (the tab control's first page).
    for (QWidget* w = datenPanel_->nextInFocusChain(); w && w != datenPanel_; w = w->nextInFocusChain()) {
        if (!datenPanel_->isAncestorOf(w))
            continue;
        if (w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    datenPanel_->setFocus();
}

void Stammdatenfenster::befehlAendern()
{
    // Editing needs at least one record and a current record with a number.
    if (datensatzAnzahl() < 1 || aktuelleNr().isNull())
        return;
    BearbeitungsModusSetzen(false, false);
    datenFokus();
}

// The range check and then the record's own save must both succeed. Otherwise the window stays in
// edit mode with the user's input.
void Stammdatenfenster::befehlSpeichern()
{
    if (!bereichePruefen())
        return;
    if (!datensatzSpeichern())
        return;
    const dao::Wert nr = aktuelleNr();
    neueNr_ = 0;
    BearbeitungsModusSetzen(true, false);
    // Other windows are told before the list is restored, so they can re-read the stored record.
    aenderungMelden(nr);
    if (!quelleVorNeu_.isEmpty()) {
        // The new record was edited on its own: the list comes back, on it when it belongs there.
        quelleNachNeu();
        Quelle q(*daten_);
        try {
            q.Refresh();
        } catch (const basis::Fehler&) {
        }
        // If the new record is not in the restored list (empty Nr or not found), the window
        // returns to the record shown before "Neu".
        if ((nr.isNull() || !geheZuNr(nr)) && !lesezeichenVorNeu_.isNull())
            geheZuNr(lesezeichenVorNeu_);
    } else {
        // The record stayed in the normal list, which is only rebound, and the window goes back to
        // the saved record.
        listeAnbinden();
        if (!nr.isNull())
            geheZuNr(nr);
    }
    SchaltflaechenFreigeben();
    // A re-read deferred during editing runs only now, after the list is back in place.
    ausstehendLesen();
    suchliste_->setFocus();
}

// vorAbbruch runs first, then any pending change to the recordset is cancelled, and only then is
// the mode switched.
void Stammdatenfenster::befehlAbbruch()
{
    vorAbbruch();
    dao::Recordset& rs = daten_->Recordset();
    try {
        if (rs.istGesetzt() && rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
    } catch (const basis::Fehler&) {
    }
    // Asked before the mode is switched back below.
    const bool neu = neuerDatensatz();
    // Exactly the record "Neu" stored goes again, with the rows that belong to it; the record on
    // screen is no guide, since a re-read may have moved it.
    if (neu && neueNr_ > 0 && neuVerwerfen(neueNr_))
        aenderungMelden(static_cast<qlonglong>(neueNr_));
    // Whether or not the delete worked, the number is forgotten, so a later cancel cannot delete
    // it.
    neueNr_ = 0;
    BearbeitungsModusSetzen(true, false);
    if (neu) {
        quelleNachNeu();
        Quelle q(*daten_);
        try {
            q.Refresh();
        } catch (const basis::Fehler&) {
        }
        if (!lesezeichenVorNeu_.isNull())
            geheZuNr(lesezeichenVorNeu_);
        SchaltflaechenFreigeben();
    } else {
        // Without a new record, the inputs read the stored values of the current record again,
        // dropping the user's input.
        daten_->UpdateControls();
        datensatzAngezeigt();
    }
    ausstehendLesen();
    suchliste_->setFocus();
}

// Writes the bound inputs through the data control. Its error is caught in a temporary handler
// that answers "continue", so the control shows nothing itself and the message below can name the
// window.
bool Stammdatenfenster::felderSpeichern()
{
    std::optional<basis::Fehler> fehler;
    auto v = connect(daten_, &steuerelemente::Datensteuerung::Error, this, [&fehler](steuerelemente::DatenFehler& f) {
        fehler = basis::Fehler(f.nummer, f.beschreibung);
        f.antwort = steuerelemente::vbDataErrContinue;
    });
    const bool ok = daten_->UpdateRecord();
    // The handler holds a reference to the local "fehler", so it is disconnected before the
    // function returns.
    disconnect(v);
    if (!ok) {
        // If UpdateRecord failed without raising Error, an empty error is reported so the user
        // still gets a message.
        if (!fehler)
            fehler = basis::Fehler(0, QString());
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), *fehler, false), dialoge::vbInformation,
                        art_.titel);
    }
    return ok;
}

// Saving when the window closes. When the save fails for a record made by "Neu", the cancel
// removes that record.
void Stammdatenfenster::speichernBeimSchliessen()
{
    // An entry outside its range is not written on closing either.
    if (bereichePruefen() && datensatzSpeichern()) {
        neueNr_ = 0;
        aenderungMelden(aktuelleNr());
    } else if (neuerDatensatz())
        befehlAbbruch();
}

void Stammdatenfenster::verwerfenBeimSchliessen()
{
    // No for a record made by "Neu": the cancel removes it first.
    if (neuerDatensatz())
        befehlAbbruch();
    else
        daten_->UpdateControls();
}

// Escape cancels the editing, or closes the window when nothing is being edited.
void Stammdatenfenster::escape() { befehl(Schliessen); }

// ---- keys ------------------------------------------------------------------------------------

bool Stammdatenfenster::tasteVorschau(QKeyEvent* e)
{
    // Returns true when the key was handled here and must go no further.
    const int taste = e->key();
    const auto mod = e->modifiers();
    // Shift+F2 opens the calculator. It may pass its result back only when the focused widget is
    // bound to a field (it has a "DataField"). The focus returns to that widget afterwards.
    if (taste == Qt::Key_F2 && (mod & Qt::ShiftModifier)) {
        QWidget* f = QApplication::focusWidget();
        const bool uebernahme = f && !f->property("DataField").toString().isEmpty();
        if (rechnerOeffnen) {
            rechnerOeffnen(f, uebernahme);
        } else {
            frame::Rechner r(this);
            r.setzeUebernahme(uebernahme);
            r.exec();
        }
        if (f)
            f->setFocus();
        return true;
    }
    // F3, F5, F7 and F8 act only in display mode. While editing they return false so the key goes
    // on.
    const bool anzeigen = !bearbeitung();
    switch (taste) {
    case Qt::Key_F3:
        if (!anzeigen)
            return false;
        befehl(QStringLiteral("Suchen"));
        return true;
    case Qt::Key_F5:
        if (!anzeigen)
            return false;
        suchlisteDialog();
        return true;
    case Qt::Key_F7:
        if (!anzeigen)
            return false;
        // Cycles the list position 0, 1, 2 and back to 0: for example 2 gives (2 + 1) % 3 = 0.
        suchlistePositionSetzen((suchlistePosition() + 1) % 3);
        return true;
    case Qt::Key_F8: {
        if (!anzeigen)
            return false;
        QWidget* f = QApplication::focusWidget();
        // F8 in a grid other than the search list, whether the grid or a child of it has the
        // focus, is left to that grid unless the setting sends it to the sort.
        const bool inGitter = f && f != suchliste_ && !suchliste_->isAncestorOf(f) &&
                              (qobject_cast<steuerelemente::Gitter*>(f) || (f->parentWidget() && qobject_cast<steuerelemente::Gitter*>(f->parentWidget())));
        if (inGitter && !art_.f8InUntertabellen)
            return false;
        // Selects the next sort field. At the last field nothing changes.
        const int i = sortierCombo_->currentIndex() + 1;
        if (i < sortierCombo_->count()) {
            sortierCombo_->setCurrentIndex(i);
            sortieren(sortierCombo_->currentText(), reihenfolge_);
        }
        // Returns false even after sorting, so the key event still goes on.
        return false;
    }
    case Qt::Key_F9: {
        // An open combo list is closed first and pending events are processed, so the list is gone
        // before Neu or save runs.
        if (auto* c = qobject_cast<QComboBox*>(QApplication::focusWidget()); c && c->view() && c->view()->isVisible()) {
            c->hidePopup();
            QApplication::processEvents();
        }
        befehl(Neu);
        return true;
    }
    default: break;
    }
    if (mod & Qt::ControlModifier) {
        // Ctrl+R re-reads only in display mode. While editing it returns false and the key goes
        // on.
        if (taste == Qt::Key_R) {
            if (anzeigen)
                datenNeuLesen();
            return anzeigen;
        }
        // Other Ctrl shortcuts are looked up in the list of the StammdatenArt and run as commands.
        for (const auto& [t, k] : art_.strgTasten)
            if (t == taste) {
                befehl(k);
                return true;
            }
    }
    if (taste == Qt::Key_F4 && mod == Qt::NoModifier) {
        // F4 in a bound date input: the date picker, its date into the input unless cancelled.
        auto* d = qobject_cast<steuerelemente::DatumEingabe*>(QApplication::focusWidget());
        if (!d || !d->isEnabled() || d->property("DataField").toString().isEmpty())
            return false;
        const QString feld = d->property("DataField").toString();
        // A field that holds no date starts the picker with an invalid date.
        QDate datum = d->istDatum() ? d->wert().toDate() : QDate();
        bool gewaehlt = false;
        if (datumOeffnen) {
            gewaehlt = datumOeffnen(datum, feld);
        } else {
            frame::DatumKalender k(this);
            k.DatumInit(feld, d->text());
            k.exec();
            gewaehlt = !k.DatumAbbruch();
            datum = k.Datumswert();
        }
        if (gewaehlt)
            d->setzeWert(datum);
        QApplication::processEvents();
        d->setFocus();
        return true;
    }
    if (taste == Qt::Key_F6 && mod == Qt::NoModifier) {
        // Walks up from the focused widget to the first widget bound to a field and opens the
        // value list for that field. The key is consumed even when there is no recordset to list
        // from.
        QWidget* f = QApplication::focusWidget();
        for (QWidget* p = f; p && p != this; p = p->parentWidget())
            if (!p->property("DataField").toString().isEmpty()) {
                if (daten_->Recordset().istGesetzt()) {
                    if (feldKopieOeffnen)
                        feldKopieOeffnen(p, daten_->Recordset());
                    else if (dao::Database* db = m_.MandantDB())
                        frame::FeldWerteListe(p, daten_->Recordset(), *db);
                }
                p->setFocus();
                return true;
            }
        return false;
    }
    return false;
}

bool Stammdatenfenster::eventFilter(QObject* o, QEvent* e)
{
    // Only FocusIn events show a help text. Every event still goes to the base filter.
    if (e->type() == QEvent::FocusIn) {
        if (o == suchliste_)
            hilfe(art_.suchlisteHilfe);
        else if (o == sortierCombo_)
            hilfe(QStringLiteral("Sortierfeld auswählen"));
        else if (o == aufsteigend_ || o == absteigend_)
            hilfe(QStringLiteral("Reihenfolge auswählen"));
    }
    return steuerelemente::Fensterbasis::eventFilter(o, e);
}

// ---- context menu ----------------------------------------------------------------------------

namespace {
// The menu used while editing. Its commands use the keys "Neu" and "Schließen", which mean save
// and cancel in that mode. "Zurück" does nothing and only closes the menu.
const std::vector<KontextEintrag>& bearbeitenMenue()
{
    static const std::vector<KontextEintrag> a = {
        {QStringLiteral("Datensatz speichern"), KontextEintrag::Art::Befehl, QStringLiteral("Neu")},
        {QStringLiteral("Eingabe abbrechen ohne speichern"), KontextEintrag::Art::Befehl, QStringLiteral("Schließen")},
        {QStringLiteral("-"), KontextEintrag::Art::Trenner, QString()},
        {QStringLiteral("Zurück"), KontextEintrag::Art::Nichts, QString()},
    };
    return a;
}
} // namespace

// Builds one item per table entry, in the same order, because kontextMenueAusfuehren and
// KontextMenueZeigen look up entries by index.
QList<MenuePunkt> Stammdatenfenster::kontextMenueAufbauen() const
{
    QList<MenuePunkt> l;
    const bool editing = bearbeitung();
    const auto& tabelle = editing ? bearbeitenMenue() : art_.kontextmenue;
    const bool leer = datensatzAnzahl() < 1;
    const int position = suchlistePosition();
    for (const KontextEintrag& e : tabelle) {
        MenuePunkt p;
        p.text = e.text;
        p.trenner = e.art == KontextEintrag::Art::Trenner || e.text == QStringLiteral("-");
        // The enabling rules apply only in display mode. With no records, entries marked
        // ausWennLeer are disabled; with records, delete entries follow the delete lock. The entry
        // for the current list position is checked.
        if (!editing) {
            if (leer && e.ausWennLeer)
                p.aktiv = false;
            else if (!leer && e.loeschen)
                p.aktiv = !frame::programm().opt.LoeschsperreStammdaten;
            p.markiert = e.art == KontextEintrag::Art::Position && e.position == position;
        }
        l << p;
    }
    return l;
}

void Stammdatenfenster::kontextMenueAusfuehren(int index)
{
    const auto& tabelle = bearbeitung() ? bearbeitenMenue() : art_.kontextmenue;
    const QList<MenuePunkt> punkte = kontextMenueAufbauen();
    // The items are built again, so a choice that the current state disables, or a separator, is
    // not run.
    if (index < 0 || index >= punkte.size() || !punkte[index].aktiv || punkte[index].trenner)
        return;
    menueAktion(tabelle[static_cast<size_t>(index)]);
}

void Stammdatenfenster::menueAktion(const KontextEintrag& e)
{
    switch (e.art) {
    case KontextEintrag::Art::Befehl: befehl(e.befehl); break;
    case KontextEintrag::Art::SucheAus: SucheAusschalten(); break;
    case KontextEintrag::Art::Kopieren: DatensatzKopieren(); break;
    case KontextEintrag::Art::NrAendern: DatensatzNrAendern(); break;
    case KontextEintrag::Art::Position: suchlistePositionSetzen(e.position); break;
    case KontextEintrag::Art::Trenner:
    case KontextEintrag::Art::Nichts: break;
    }
}

void Stammdatenfenster::KontextMenueZeigen(const QPoint& pos)
{
    const QList<MenuePunkt> punkte = kontextMenueAufbauen();
    QMenu menue(this);
    QList<QAction*> aktionen;
    for (const MenuePunkt& p : punkte) {
        // Separators are added to "aktionen" as well, so the index of a chosen action equals the
        // index of its table entry.
        QAction* a = p.trenner ? menue.addSeparator() : menue.addAction(p.text);
        a->setEnabled(p.aktiv);
        if (p.markiert) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        aktionen << a;
    }
    QAction* gewaehlt = menue.exec(pos);
    // A dismissed menu returns null, which gives index -1 and runs nothing.
    const int i = static_cast<int>(aktionen.indexOf(gewaehlt));
    if (i >= 0)
        kontextMenueAusfuehren(i);
}

// Clears the search, goes back to the plain source and sorts, which re-reads the list. The last
// three characters of the title are replaced by "aus", the ending the title has when the window
// opens.
void Stammdatenfenster::SucheAusschalten()
{
    frame::SuchStatusLeeren(suche_);
    daten_->SetRecordSource(Datenquelle());
    sortieren(sortierCombo_->currentText(), reihenfolge_);
    QString t = listenTitel_->text();
    listenTitel_->setText(t.left(t.size() - 3) + QStringLiteral("aus"));
    SchaltflaechenFreigeben();
}

// The current record is read before "Neu", because "Neu" moves the control to the new record. If
// "Neu" did not leave a new record in edit mode, nothing is copied.
void Stammdatenfenster::DatensatzKopieren()
{
    const DatensatzKopie kopie = DatensatzLesen(daten_->Recordset());
    befehl(Neu);
    if (!bearbeitung() || !neuerDatensatz())
        return;
    dao::Recordset& rs = daten_->Recordset();
    try {
        rs.Edit();
        QStringList aus = kopieAusnahmen();
        // "Nr" is always left out, so the copy keeps the number "Neu" gave it.
        aus << QStringLiteral("Nr");
        DatensatzUebernehmen(kopie, rs, aus);
        rs.Update();
    } catch (const basis::Fehler&) {
        // A failed copy cancels the pending edit; the new record stays as "Neu" stored it.
        try {
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        } catch (const basis::Fehler&) {
        }
    }
    daten_->UpdateControls();
    datensatzAngezeigt();
    listeAnbinden();
    QApplication::processEvents();
    datenFokus();
}

void Stammdatenfenster::DatensatzNrAendern()
{
    // Works only when the StammdatenArt allows changing numbers and no record is being edited.
    if (!art_.nrAendern || bearbeitung())
        return;
    long neu = 0;
    const NrAendernErgebnis e = stammdaten::DatensatzNrAendern(m_, *art_.nrAendern, aktuelleNr(), &neu);
    if (e != NrAendernErgebnis::Geaendert)
        return;
    // Other windows are told with an empty key.
    aenderungMelden(QVariant());
    // The record keeps its place in the list until the list is next sorted; it shows its new number.
    Quelle q(*daten_);
    try {
        q.Refresh();
    } catch (const basis::Fehler&) {
    }
    geheZuNr(static_cast<qlonglong>(neu));
}

// ---- search list panel -----------------------------------------------------------------------

int Stammdatenfenster::suchlistePosition() const
{
    const frame::ListenDefinition* d = frame::ListenDefinitionVon(art_.listenNr);
    return d ? std::clamp<int>(d->SuchlistenPosition, 0, 2) : 0;
}

void Stammdatenfenster::suchlistePositionSetzen(int position)
{
    // The position is stored in the list definition and then applied.
    if (frame::ListenDefinition* d = frame::ListenDefinitionVon(art_.listenNr))
        d->SuchlistenPosition = static_cast<std::int16_t>(std::clamp(position, 0, 2));
    panelAnordnen();
    QApplication::processEvents();
}

void Stammdatenfenster::panelAnordnen()
{
    anordnen_ = true;
    const int position = suchlistePosition();
    listenPanel_->setVisible(position != 2);
    // The list is the splitter's first widget for positions 0 and 2 and its second for 1.
    const int soll = position == 1 ? 1 : 0;
    if (aussen_->indexOf(listenPanel_) != soll)
        aussen_->insertWidget(soll, listenPanel_);
    if (position != 2) {
        const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
        const int aussen = aussen_->width();
        const frame::ListenDefinition* d = frame::ListenDefinitionVon(art_.listenNr);
        const double gemerkt = d ? d->SuchlistenBreite * dpi / 1440.0 : 0;
        // The stored width (1/1440 inch) is used only between 5% and 60% of the splitter,
        // otherwise 30%. For example, a 1000 px splitter with 2880 stored at 96 dpi gives 192 px;
        // with 0 stored it gives 300 px.
        const int breite = (gemerkt > 0.05 * aussen && gemerkt < 0.6 * aussen) ? static_cast<int>(gemerkt) : static_cast<int>(0.3 * aussen);
        // The data panel gets the rest after the handle, never a negative width.
        const int rest = std::max(0, aussen - breite - aussen_->handleWidth());
        aussen_->setSizes(position == 1 ? QList<int>{rest, breite} : QList<int>{breite, rest});
    }
    anordnen_ = false;
}

void Stammdatenfenster::listenbreiteMerken()
{
    // A hidden list is not measured, so its stored width is kept. Pixels become 1/1440 inch, so
    // 192 px at 96 dpi gives 2880.
    if (!listenPanel_->isVisible())
        return;
    if (frame::ListenDefinition* d = frame::ListenDefinitionVon(art_.listenNr)) {
        const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
        d->SuchlistenBreite = std::round(listenPanel_->width() * 1440.0 / dpi);
    }
}

void Stammdatenfenster::spaltenbreitenMerken()
{
    // Stores the width of every model column in 1/1440 inch, in column order.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    std::vector<double> b;
    for (int i = 0; i < suchliste_->model()->columnCount(); ++i)
        b.push_back(std::round(suchliste_->columnWidth(i) * 1440.0 / dpi));
    frame::SpaltenbreitenMerken(b, art_.listenNr, false);
}

void Stammdatenfenster::showEvent(QShowEvent* e)
{
    steuerelemente::Fensterbasis::showEvent(e);
    // Only the first showing sets the flag. Placing the panels is queued until the show has ended,
    // when the splitter has its real width.
    if (!fensterBereit_) {
        fensterBereit_ = true;
        // The panels are placed once the window has its size.
        QTimer::singleShot(0, this, [this] {
            panelAnordnen();
            SchaltflaechenFreigeben();
        });
    }
}

void Stammdatenfenster::resizeEvent(QResizeEvent* e) { steuerelemente::Fensterbasis::resizeEvent(e); }

// Sorts the list by a field and order. Only "DESC" counts as descending. The controls are updated
// with their signals blocked, so their own handlers do not sort a second time.
void Stammdatenfenster::sortieren(const QString& feld, const QString& folge)
{
    reihenfolge_ = folge.trimmed().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    {
        const QSignalBlocker a(aufsteigend_), b(absteigend_);
        absteigend_->setChecked(reihenfolge_ == QStringLiteral(" DESC"));
        aufsteigend_->setChecked(reihenfolge_ != QStringLiteral(" DESC"));
    }
    const int i = sortierCombo_->findText(feld, Qt::MatchFixedString);
    if (i >= 0 && i != sortierCombo_->currentIndex()) {
        const QSignalBlocker s(sortierCombo_);
        sortierCombo_->setCurrentIndex(i);
    }
    // The list is re-read through Quelle in the new order, and the window then returns to the
    // record shown before.
    const dao::Wert nr = aktuelleNr();
    Quelle q(*daten_);
    frame::ListeSortieren(q, art_.listenNr, buchstaben_, feld, reihenfolge_, Datenquelle(), QString());
    if (!nr.isNull())
        geheZuNr(nr);
}

void Stammdatenfenster::kopfKlick(int spalte)
{
    // Header clicks are ignored while editing and for columns outside the model.
    if (bearbeitung() || spalte < 0 || spalte >= suchliste_->modell()->columnCount())
        return;
    const QString caption = suchliste_->modell()->spalte(spalte).caption;
    // Clicking the header of the current sort field reverses the order. Another column is sorted
    // in the current order if the combo offers it, and is ignored otherwise.
    if (caption.compare(sortierCombo_->currentText(), Qt::CaseInsensitive) == 0)
        sortieren(caption, reihenfolge_ == QStringLiteral(" DESC") ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    else if (sortierCombo_->findText(caption, Qt::MatchFixedString) >= 0)
        sortieren(caption, reihenfolge_);
}

void Stammdatenfenster::buchstabensuche(QChar zeichen)
{
    dao::Recordset& rs = daten_->Recordset();
    if (!rs.istGesetzt())
        return;
    // The letter search moves the recordset itself, using the typed letters kept in buchstaben_
    // and the current sort field. The inputs and the grid then follow.
    frame::Buchstabensuche(zeichen, buchstaben_, rs, sortierCombo_->currentText(), frame::programm().opt.ErweiterteBuchstabensuche);
    daten_->UpdateControls();
    nachReposition();
}

void Stammdatenfenster::suchen()
{
    QString titel = listenTitel_->text();
    Quelle q(*daten_);
    // The search can change the list title, which gets its new text afterwards. suchDialogOeffnen,
    // when set, replaces the default search dialog.
    frame::ListeSuchen(suche_, q, Datenquelle(), titel, zusatzFilter(), art_.titel, &m_,
                       [this](frame::Datensuche& d) {
                           if (suchDialogOeffnen)
                               return suchDialogOeffnen(d);
                           return frame::SuchDialogFenster(this)(d);
                       });
    listenTitel_->setText(titel);
    SchaltflaechenFreigeben();
}

void Stammdatenfenster::suchlisteDialog()
{
    if (!daten_->Recordset().istGesetzt())
        return;
    std::optional<dao::Bookmark> b;
    // suchlisteOeffnen, when set, replaces the search-list mask. Either way, only a returned
    // bookmark makes the inputs and the grid follow the new position.
    if (suchlisteOeffnen) {
        frame::Suchliste s;
        s.SuchArt(&daten_->Recordset(), true, true, QString(), art_.listenNr, m_.MandantDB());
        if (suchlisteOeffnen(s))
            b = s.SuchBookmark();
        s.entladen();
    } else {
        frame::SuchlisteMaske s(this);
        s.SuchArt(&daten_->Recordset(), true, true, QString(), art_.listenNr, m_.MandantDB());
        s.exec();
        b = s.SuchBookmark();
    }
    if (b) {
        daten_->UpdateControls();
        nachReposition();
    }
}

} // namespace stammdaten::fenster
