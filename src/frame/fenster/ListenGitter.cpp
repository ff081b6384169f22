/*
 * Builds and drives the list grid shared by the list windows. ListeSpaltenAufbauen turns a list
 * definition's column settings into grid columns via GitterSpaltenVon, binds them to a recordset
 * and sizes columns without a stored width with StandardBreite. ListenGitterSteuerung connects to
 * the grid's signals: a head click sorts through the data control and rebinds, typed characters
 * run the letter search and move to the found row, and the context menu can open the column
 * chooser. Width changes are written back to the definition in twips. The menu and the chooser run
 * through replaceable functions, with built-in defaults when none is set.
 */
#include "frame/fenster/ListenGitter.h"

#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/HauptFenster.h"
#include "frame/fenster/SpaltAnzeige.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <QMenu>

namespace frame {

namespace {

// Empty until setzeListenMenueZeigen gives a function; while empty, ListenMenue uses
// menueStandard.
ListenMenueZeigen g_menue;
// Empty until setzeSpaltAnzeigeZeigen gives a function; while empty, ListenMenue uses
// spaltAnzeigeStandard.
SpaltAnzeigeZeigen g_spaltAnzeige;

// Returns the 1-based position of the chosen entry in texte, or 0 when nothing is chosen. With
// ListenMenueTexte, "Abbruch" is 4 because the separator takes position 3. The second entry is
// shown checkable and ticked when erweitert is set.
int menueStandard(QWidget* fenster, const QStringList& texte, bool erweitert)
{
    // When the main window exists, its shared popup is filled and shown at the mouse, and its own
    // selection result is returned.
    if (auto* h = qobject_cast<HauptFenster*>(hauptfensterWidget())) {
        h->PopupMenueFuellen(texte);
        const QList<QAction*> a = h->popupMenue()->actions();
        if (a.size() > 1) {
            a[1]->setCheckable(true);
            a[1]->setChecked(erweitert);
        }
        h->popupZeigen(QCursor::pos());
        return h->PopupSelected();
    }
    QMenu m(fenster);
    QList<QAction*> eintraege;
    // A "-" text becomes a separator but still takes a slot in eintraege, so the positions stay in
    // step with texte.
    for (const QString& t : texte) eintraege << (t == QLatin1String("-") ? m.addSeparator() : m.addAction(t));
    eintraege[1]->setCheckable(true);
    eintraege[1]->setChecked(erweitert);
    QAction* gewaehlt = m.exec(QCursor::pos());
    return gewaehlt ? static_cast<int>(eintraege.indexOf(gewaehlt)) + 1 : 0;
}

// Returns true unless the dialog reports SpaltenAbbruch; the dialog is modal, so the result is
// read after it has closed.
bool spaltAnzeigeStandard(QWidget* fenster, const dao::Recordset& rs, int nr, bool alle)
{
    SpaltAnzeige d(fenster);
    if (alle) d.setzeDatenArt(1);
    d.spaltenuebergabe(rs, nr);
    d.exec();
    const bool abbruch = d.SpaltenAbbruch();
    return !abbruch;
}

// Only Rechts and Links pick a side; every other setting gives left alignment, vertically centred.
Qt::Alignment ausrichtung(SpaltenEinstellung::Ausrichtung a, dao::Typ typ)
{
    using A = SpaltenEinstellung::Ausrichtung;
    if (a == A::Rechts) return Qt::AlignRight | Qt::AlignVCenter;
    if (a == A::Links) return Qt::AlignLeft | Qt::AlignVCenter;
    (void)typ;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// Twips are 1/1440 inch: 720 twips at 96 dpi gives 48 px. Without a widget, 96 dpi is assumed, and
// the result is rounded by basis::RundeHalbGerade.
int TwipsInPixel(double twips, const QWidget* w)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    return static_cast<int>(basis::RundeHalbGerade(twips * dpi / 1440.0));
}

// The inverse of TwipsInPixel and not rounded: 100 px at 96 dpi gives 1500 twips.
double PixelInTwips(int pixel, const QWidget* w)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    return pixel * 1440.0 / dpi;
}

// Each setting becomes one column. The name keeps the full field, which the sort uses, while the
// caption drops the table prefix.
std::vector<steuerelemente::GitterSpalte> GitterSpaltenVon(int nr, bool alle, const dao::Recordset* rs, dao::Database* db, const QWidget* w)
{
    std::vector<steuerelemente::GitterSpalte> r;
    for (const SpaltenEinstellung& s : frame::ListeSpaltenAufbauen(nr, alle, rs, db)) {
        steuerelemente::GitterSpalte g;
        g.name = s.feld;
        g.caption = SpaltenKopf(s.feld);
        g.feld = s.feld;
        g.format = s.format;
        g.ausrichtung = ausrichtung(s.ausrichtung, dao::Typ::Text);
        if (s.kontrollkaestchen) g.stil = steuerelemente::SpaltenStil::Kontrollkaestchen;
        // Every column is locked; the list grid is read-only.
        g.gesperrt = true;
        // A stored width under one twip counts as none, which leaves the column for
        // StandardBreite.
        if (s.breite >= 1) g.breite = TwipsInPixel(s.breite, w);
        r.push_back(g);
    }
    return r;
}

void ListeSpaltenAufbauen(steuerelemente::Gitter& g, int nr, bool alle, const dao::Recordset& rs, dao::Database* db, const dao::Recordset* typen)
{
    // A column whose field the list does not have stays, empty, as the definition names it.
    std::vector<steuerelemente::GitterSpalte> spalten = GitterSpaltenVon(nr, alle, typen, db, &g);
    // Fields missing from rs, or any basis::Fehler raised while checking, leave the column with an
    // empty field and the Text type.
    for (auto& s : spalten) {
        bool da = false;
        try {
            da = rs.istGesetzt() && rs.Fields().enthaelt(s.feld);
        } catch (const basis::Fehler&) {
        }
        if (!da) {
            s.feld.clear();
            s.typ = dao::Typ::Text;
        }
    }
    // Editing is switched off both in the model and in the view.
    g.modell()->setzeErlaubt(false, false, false);
    g.setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.setSelectionBehavior(QAbstractItemView::SelectRows);
    g.setzeZebra(!programm().opt.TabellenOhneZebramuster);
    // With no columns defined, one default column is bound so the grid still has a column.
    if (spalten.empty()) spalten.push_back(steuerelemente::GitterSpalte{});
    // Taken before the move into binden, because spalten is no longer usable afterwards.
    std::vector<bool> ohneBreite;
    for (const auto& s : spalten) ohneBreite.push_back(s.breite < 1);
    g.binden(rs, std::move(spalten));
    // Bounded by both counts, in case the model ends up with a different number of columns than
    // were passed.
    for (int i = 0; i < static_cast<int>(ohneBreite.size()) && i < g.modell()->columnCount(); ++i)
        if (ohneBreite[static_cast<size_t>(i)]) g.setColumnWidth(i, StandardBreite(g, i));
}

// "Lohnjournal.[Personal Nr]" becomes "Personal Nr". A field without a dot is only trimmed.
QString SpaltenKopf(const QString& feld)
{
    QString k = feld.section(QLatin1Char('.'), -1).trimmed();
    if (k.startsWith(QLatin1Char('[')) && k.endsWith(QLatin1Char(']'))) k = k.mid(1, k.size() - 2);
    return k;
}

// Takes the widest of three things, each plus the header margin: the caption, a sample value of
// the column's type, and the first rows. The result is capped at 360 px.
int StandardBreite(const steuerelemente::Gitter& g, int spalte)
{
    const steuerelemente::RecordsetModel* md = g.modell();
    const steuerelemente::GitterSpalte& sp = md->spalte(spalte);
    const QFontMetrics fm(g.font());
    const QFontMetrics kopf(g.horizontalHeader()->font());
    // Header margin on both sides plus 8 px of padding, added to every measured text.
    const int rand = 2 * g.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &g) + 8;
    // Caption plus room for the sort arrow.
    int breite = kopf.horizontalAdvance(sp.caption) + rand + 14;
    // What a value of the column's kind typically needs, so that a nearly empty list is readable.
    QString muster;
    const dao::Typ typ = md->typVon(spalte);
    switch (typ) {
    case dao::Typ::Currency: muster = QStringLiteral("999.999,99"); break;
    case dao::Typ::Date: muster = QStringLiteral("00.00.0000"); break;
    case dao::Typ::Boolean: muster = QStringLiteral("XX"); break;
    case dao::Typ::Byte:
    case dao::Typ::Integer: muster = QStringLiteral("00000"); break;
    case dao::Typ::Long: muster = QStringLiteral("0000000"); break;
    case dao::Typ::Single:
    case dao::Typ::Double: muster = QStringLiteral("99.999,99"); break;
    default: {
        const int laenge = md->maxLaengeVon(spalte);
        // For text, the longest value is clamped to 2..24 characters, and a missing length counts
        // as 24. A length of 40 gives 24 "n"s, and a length of 1 gives 2.
        muster = QString(std::clamp(laenge > 0 ? laenge : 24, 2, 24), QLatin1Char('n'));
        break;
    }
    }
    breite = std::max(breite, fm.horizontalAdvance(muster) + rand);
    // And what the first rows hold.
    const int zeilen = std::min(md->rowCount(), 30);
    for (int z = 0; z < zeilen; ++z)
        breite = std::max(breite, fm.horizontalAdvance(md->anzeigeText(z, spalte)) + rand);
    return std::min(breite, 360);
}

// Builds one setting per drop-down column, holding its field, its visibility and a numeric type
// code. The core ListeGridGestalten then completes these settings for the list number, and only
// the values it set are copied back. Entry i must still exist for every column.
void ListeGridGestalten(steuerelemente::DropDown& d, int ListenNr, const QWidget* w)
{
    steuerelemente::RecordsetModel* md = d.modell();
    std::vector<SpaltenEinstellung> e;
    for (int i = 0; i < md->columnCount(); ++i) {
        SpaltenEinstellung s;
        s.feld = md->spalte(i).feld;
        s.sichtbar = md->spalte(i).sichtbar;
        // Types without a case keep the default datentyp of SpaltenEinstellung.
        switch (md->typVon(i)) {
        case dao::Typ::Currency: s.datentyp = 6; break;
        case dao::Typ::Boolean: s.datentyp = 11; break;
        case dao::Typ::Date: s.datentyp = 7; break;
        case dao::Typ::Integer: s.datentyp = 2; break;
        case dao::Typ::Long: s.datentyp = 3; break;
        case dao::Typ::Single: s.datentyp = 4; break;
        case dao::Typ::Double: s.datentyp = 5; break;
        default: break;
        }
        e.push_back(s);
    }
    frame::ListeGridGestalten(e, ListenNr);
    d.setzeZebra(!programm().opt.TabellenOhneZebramuster);
    for (int i = 0; i < md->columnCount(); ++i) {
        const SpaltenEinstellung& s = e[static_cast<size_t>(i)];
        md->aendereSpalte(i, [&](steuerelemente::GitterSpalte& g) {
            if (s.breite >= 1) g.breite = TwipsInPixel(s.breite, w);
            if (!s.format.isEmpty()) g.format = s.format;
            if (s.ausrichtung != SpaltenEinstellung::Ausrichtung::Unveraendert) g.ausrichtung = ausrichtung(s.ausrichtung, dao::Typ::Text);
            if (s.kontrollkaestchen) g.stil = steuerelemente::SpaltenStil::Kontrollkaestchen;
        });
    }
}

// Records every column, hidden ones included, in twips and in column order.
void SpaltenbreitenMerken(const steuerelemente::Gitter& g, int nr, bool alle)
{
    std::vector<double> b;
    const int n = g.modell()->columnCount();
    for (int i = 0; i < n; ++i) b.push_back(PixelInTwips(g.columnWidth(i), &g));
    frame::SpaltenbreitenMerken(b, nr, alle);
}

// Stores each column's width in twips together with whether it is visible. A basis::Fehler while
// writing is swallowed, so the stored setting is simply left as it was.
void SpaltenbreitenSpeichern(const steuerelemente::Gitter& g, const QString& schluessel, data::Mandant& m)
{
    std::vector<std::pair<double, bool>> b;
    const int n = g.modell()->columnCount();
    for (int i = 0; i < n; ++i) b.emplace_back(PixelInTwips(g.columnWidth(i), &g), !g.isColumnHidden(i));
    try {
        m.EinstellungSchreiben(schluessel, SpaltenbreitenText(b));
    } catch (const basis::Fehler&) {
    }
}

// Passing an empty function brings back the built-in default.
void setzeListenMenueZeigen(ListenMenueZeigen f) { g_menue = std::move(f); }
void setzeSpaltAnzeigeZeigen(SpaltAnzeigeZeigen f) { g_spaltAnzeige = std::move(f); }

void ListenMenue(QWidget* fenster, int nr, const dao::Recordset& rs, steuerelemente::Gitter* g, bool alle, dao::Database* db)
{
    // A reference into the program options, so the toggle below changes the option itself.
    bool& erweitert = programm().opt.ErweiterteBuchstabensuche;
    const int wahl = g_menue ? g_menue(fenster, ListenMenueTexte, erweitert) : menueStandard(fenster, ListenMenueTexte, erweitert);
    if (wahl == 2) {
        erweitert = !erweitert;
        return;
    }
    if (wahl != 1) return;
    // Only choice 1 gets here; choices 4 and 0 returned above.
    const bool gespeichert = g_spaltAnzeige ? g_spaltAnzeige(fenster, rs, nr, alle) : spaltAnzeigeStandard(fenster, rs, nr, alle);
    QApplication::processEvents();
    // An aborted chooser, or no grid, leaves the grid as it is.
    if (!gespeichert || !g) return;
    // Field types from the definition's table, as after a change of columns.
    ListeSpaltenAufbauen(*g, nr, alle, g->modell()->recordset(), db, nullptr);
    SpaltenbreitenMerken(*g, nr, alle);
    QApplication::processEvents();
}

// --- ListenGitterSteuerung ---

ListenGitterSteuerung::ListenGitterSteuerung(steuerelemente::Gitter* g, DatenQuelle* quelle, int nr, bool alle, dao::Database* db,
                                             QObject* eltern)
    : QObject(eltern), g_(g), quelle_(quelle), nr_(nr), alle_(alle), db_(db)
{
    // The record source in force now is kept as the fallback handed to every later sort.
    alteQuelle_ = quelle_->RecordSource();
    connect(g, &steuerelemente::Gitter::kopfKlick, this, &ListenGitterSteuerung::kopfGeklickt);
    connect(g, &steuerelemente::Gitter::tastenDruck, this, &ListenGitterSteuerung::taste);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, &ListenGitterSteuerung::menue);
    // Every resize of a section writes all widths back to the definition. The QPointer check skips
    // this once the grid is gone.
    connect(g->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (g_) SpaltenbreitenMerken(*g_, nr_, alle_);
    });
}

// A basis::Fehler from Refresh is ignored, and the grid is bound to whatever recordset the data
// control holds.
void ListenGitterSteuerung::laden()
{
    try {
        quelle_->Refresh();
    } catch (const basis::Fehler&) {
    }
    neuBinden();
}

void ListenGitterSteuerung::neuBinden()
{
    if (!g_ || !quelle_->Recordset()) return;
    // The same recordset serves as the data and as the source of the field types.
    ListeSpaltenAufbauen(*g_, nr_, alle_, *quelle_->Recordset(), db_, quelle_->Recordset());
}

void ListenGitterSteuerung::sortieren(const QString& feld, const QString& folge)
{
    // Buchstaben is passed along to ListeSortieren. The grid is rebound afterwards because the
    // data control's recordset may have changed.
    frame::ListeSortieren(*quelle_, nr_, Buchstaben, feld, folge, alteQuelle_, sortierAusdruck_);
    neuBinden();
    emit sortiert(feld, folge);
}

void ListenGitterSteuerung::kopfGeklickt(int spalte)
{
    if (!g_ || spalte < 0 || spalte >= g_->modell()->columnCount()) return;
    const QString feld = g_->modell()->spalte(spalte).name;
    const ListenDefinition* d = ListenDefinitionVon(nr_);
    const QString bisher = d ? d->Sortierfeld : QString();
    const bool ab = d && d->Sortierfolge.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    // The same column again turns the direction; another column sorts in the direction in force.
    const bool neuAb = bisher.compare(feld, Qt::CaseInsensitive) == 0 ? !ab : ab;
    sortieren(feld, neuAb ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    g_->horizontalHeader()->setSortIndicatorShown(true);
    g_->horizontalHeader()->setSortIndicator(spalte, neuAb ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The recordset is first placed on the grid's current row (row 0 when none) so that the search
// starts there. Failures while positioning or while moving to the found row are ignored.
void BuchstabensucheImGitter(steuerelemente::Gitter& g, dao::Recordset& rs, QChar c, QString& buchstaben, const QString& spalte)
{
    try {
        g.modell()->positionieren(std::max(0, g.aktuelleZeile()));
    } catch (const basis::Fehler&) {
    }
    frame::Buchstabensuche(c, buchstaben, rs, spalte, programm().opt.ErweiterteBuchstabensuche);
    try {
        const int z = g.modell()->zeileVon(rs.GetBookmark());
        if (z >= 0)
            g.gehe(z);
    } catch (const basis::Fehler&) {
    }
}

void ListenGitterSteuerung::buchstabe(QChar c)
{
    dao::Recordset* rs = quelle_->Recordset();
    if (!rs || !g_) return;
    const ListenDefinition* d = ListenDefinitionVon(nr_);
    // Only the part after the last dot of the sort field is searched. Buchstaben collects the
    // letters across calls.
    QString spalte = d ? d->Sortierfeld.section(QLatin1Char('.'), -1) : QString();
    // Unlike BuchstabensucheImGitter, this does not reposition the recordset first.
    frame::Buchstabensuche(c, Buchstaben, *rs, spalte, programm().opt.ErweiterteBuchstabensuche);
    zeileZeigen();
}

// Moves the grid to the recordset's bookmarked row. A row that cannot be found, or a
// basis::Fehler, leaves the grid where it is.
void ListenGitterSteuerung::zeileZeigen()
{
    dao::Recordset* rs = quelle_->Recordset();
    try {
        const int z = g_->modell()->zeileVon(rs->GetBookmark());
        if (z >= 0) g_->gehe(z);
    } catch (const basis::Fehler&) {
    }
}

void ListenGitterSteuerung::taste(int& zeichen)
{
    // Only character codes 32..255 start a search. After a search, zeichen is set to 0 through the
    // reference.
    if (zeichen < 32 || zeichen > 255) return;
    buchstabe(QChar(zeichen));
    zeichen = 0;
}

// The position is not used, because ListenMenue opens the menu at the mouse. The grid's window is
// the parent.
void ListenGitterSteuerung::menue(const QPoint&)
{
    if (!g_ || !quelle_->Recordset()) return;
    ListenMenue(g_->window(), nr_, *quelle_->Recordset(), g_, alle_, db_);
}

} // namespace frame
