/*
 * Paints a table view's model page by page onto a QPrinter and wraps that in a preview dialog.
 * TabellenDruckMalen scales the visible columns to the page width, fits as many rows per page as
 * the font height allows, and adds a header and footer built by the TabellenDruck helpers. The
 * dialog's preview widget calls seitenMalen on each refresh; it paints either the grid or, after
 * einlesen, the pages of a loaded PDF. Toolbar commands change the shared printer (range, layout)
 * or bisSeite_ and then refresh. TabellenDruckEinrichten restores the stored set-up onto that
 * printer before showing the dialog and stores it back afterwards.
 */
#include "frame/fenster/TabellenDruckFenster.h"

#include "frame/Programm.h"
#include "frame/TabellenDruck.h"
#include "plattform/dialoge/Dialoge.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QTableView>
#include <QTemporaryFile>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace frame {

namespace {

// Walks every PageSizeId from 0 to LastPageSize and compares its key with the stored name,
// ignoring case. An unknown name falls back to A4 rather than failing.
QPageSize seiteNachName(const QString& name)
{
    for (int i = 0; i <= static_cast<int>(QPageSize::LastPageSize); ++i) {
        const auto id = static_cast<QPageSize::PageSizeId>(i);
        if (QPageSize::key(id).compare(name, Qt::CaseInsensitive) == 0) return QPageSize(id);
    }
    return QPageSize(QPageSize::A4);
}

// Converts millimetres to whole tenths, rounded to the nearest: 25.0 mm gives 250, and 4.26 mm
// gives 43.
std::int32_t zehntel(double mm) { return static_cast<std::int32_t>(std::lround(mm * 10)); }

// The pages first to last that a print of `seiten` pages paints: the printer's range where one is
// set, else all.
std::pair<int, int> seitenBereich(const QPrinter& p, int seiten)
{
    // A fromPage of 0 means no range is set. For example, with 5 pages a range of 2 to 9 gives {2,
    // 5}, and fromPage 3 with toPage 0 gives {3, 5}.
    if (p.fromPage() <= 0)
        return {1, seiten};
    return {qMax(1, p.fromPage()), qMin(seiten, p.toPage() > 0 ? p.toPage() : seiten)};
}

// A table read in is a file from outside: only a PDF of sensible size and page count is shown.
constexpr qint64 EinlesenHoechstBytes = 64 * 1024 * 1024;
constexpr int EinlesenHoechstSeiten = 2000;
const QString TabellenDateiFilter = QStringLiteral("Gespeicherte Tabellen (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*");

} // namespace

void SeitenaufbauAnwenden(QPrinter& p, const Seitenaufbau& s)
{
    // An empty paper name keeps the printer's current page size.
    if (!s.papier.isEmpty()) p.setPageSize(seiteNachName(s.papier));
    // Only the value 1 means landscape; every other value gives portrait.
    p.setPageOrientation(s.ausrichtung == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Margins are kept in tenths of a millimetre, so links = 150 becomes 15.0 mm.
    p.setPageMargins(QMarginsF(s.links / 10.0, s.oben / 10.0, s.rechts / 10.0, s.unten / 10.0), QPageLayout::Millimeter);
}

Seitenaufbau SeitenaufbauVon(const QPrinter& p)
{
    const QPageLayout l = p.pageLayout();
    const QMarginsF m = l.margins(QPageLayout::Millimeter);
    Seitenaufbau s;
    s.links = zehntel(m.left());
    s.rechts = zehntel(m.right());
    s.oben = zehntel(m.top());
    s.unten = zehntel(m.bottom());
    s.ausrichtung = l.orientation() == QPageLayout::Landscape ? 1 : 0;
    // The stored key is the same name seiteNachName looks up, so a round trip through
    // SeitenaufbauVon and SeitenaufbauAnwenden keeps the paper size. Margins keep it to 0.1 mm.
    s.papier = QPageSize::key(l.pageSize().id());
    return s;
}

void TabellenDruckMalen(QPrinter& p, const QTableView& grid, const QString& titel, const QDate& reportDatum, int bisSeite)
{
    const QAbstractItemModel* m = grid.model();
    if (!m) return;
    QPainter maler(&p);
    // If the painter cannot begin on the printer, nothing is painted and no page is produced.
    if (!maler.isActive()) return;
    maler.setFont(grid.font());
    // The painter's origin sits at the top-left of the printable area, so flaeche keeps only that
    // area's size and starts at 0, 0.
    const QRectF seite = p.pageLayout().paintRectPixels(p.resolution());
    const QRectF flaeche(0, 0, seite.width(), seite.height());
    const QFontMetricsF fm(maler.font(), &p);
    const double zeile = fm.height() * 1.4;
    std::vector<int> spalten;
    double breiteSumme = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid.isColumnHidden(c)) continue;
        spalten.push_back(c);
        // A column narrower than 20 pixels counts as 20, so it still gets room. Hidden columns are
        // left out both here and when painting.
        breiteSumme += qMax(grid.columnWidth(c), 20);
    }
    if (spalten.empty()) return;
    // Example: visible widths 100, 300 and 10 count as 100 + 300 + 20 = 420. On a 4200-pixel-wide
    // page the factor is 10, so each column gets ten times its screen width.
    const double faktor = flaeche.width() / breiteSumme;
    const double kopfHoehe = zeile * 2.5;
    const double fussHoehe = zeile * 1.5;
    // Rows per page are the area height minus the header (2.5 rows), the footer (1.5 rows) and the
    // caption row, divided by the row height, with a minimum of 1. For example, a row height of 50
    // and an area height of 3000 give (3000 - 125 - 75 - 50) / 50 = 55 rows.
    const int proSeite = qMax(1, static_cast<int>((flaeche.height() - kopfHoehe - fussHoehe - zeile) / zeile));
    const int zeilen = m->rowCount();
    // Ceiling division. An empty model still yields one page, so the header and captions are
    // printed.
    const int alleSeiten = qMax(1, (zeilen + proSeite - 1) / proSeite);
    // With 7 pages and bisSeite 3, layout stops after page 3. The total handed to the header and
    // footer is then 3 as well.
    const int seiten = bisSeite > 0 ? qMin(alleSeiten, bisSeite) : alleSeiten;
    const QString kopf = TabellenDruckKopf(titel, reportDatum);
    const auto [von, bis] = seitenBereich(p, seiten);

    for (int s = von; s <= bis; ++s) {
        // A new page is started only between pages; calling newPage before the first one would add
        // a blank leading sheet.
        if (s > von) p.newPage();
        // Header: its three sections left, centre and right.
        const QStringList k = TabellenDruckAbschnitte(kopf, s, seiten);
        const Qt::Alignment ausr[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // All sections are drawn into the same header row and differ only by alignment. Any
        // section after the third is dropped.
        for (int i = 0; i < k.size() && i < 3; ++i)
            maler.drawText(QRectF(0, 0, flaeche.width(), zeile), ausr[i] | Qt::AlignVCenter, k[i]);
        double y = kopfHoehe;
        // Column captions.
        double x = 0;
        QFont fett = maler.font();
        fett.setBold(true);
        // save and restore keep the bold font to the captions. Body cells use the grid font again,
        // which is also the font fm elides with.
        maler.save();
        maler.setFont(fett);
        for (int c : spalten) {
            const double b = qMax(grid.columnWidth(c), 20) * faktor;
            maler.drawText(QRectF(x + 2, y, b - 4, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                           m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            x += b;
        }
        maler.restore();
        y += zeile;
        maler.drawLine(QPointF(0, y), QPointF(flaeche.width(), y));
        // Page s shows rows (s-1)*proSeite up to s*proSeite, capped at the row count. With 55 rows
        // per page, page 2 shows rows 55 to 109.
        for (int r = (s - 1) * proSeite; r < qMin(zeilen, s * proSeite); ++r) {
            x = 0;
            for (int c : spalten) {
                const double b = qMax(grid.columnWidth(c), 20) * faktor;
                const QModelIndex i = m->index(r, c);
                QVariant a = m->data(i, Qt::TextAlignmentRole);
                // A cell without an alignment role is left-aligned. Only its horizontal part is
                // kept, and the text is always centred vertically.
                Qt::Alignment al = a.isValid() ? Qt::Alignment(a.toInt()) : Qt::AlignLeft;
                QString t = m->data(i, Qt::DisplayRole).toString();
                const QVariant check = m->data(i, Qt::CheckStateRole);
                // A cell that has a check state prints "X" when checked and nothing otherwise, in
                // place of its display text.
                if (check.isValid()) t = check.toInt() == Qt::Checked ? QStringLiteral("X") : QString();
                maler.drawText(QRectF(x + 2, y, b - 4, zeile), (al & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                               fm.elidedText(t, Qt::ElideRight, b - 4));
                x += b;
            }
            y += zeile;
        }
        const QStringList f = TabellenDruckAbschnitte(TabellenDruckFuss, s, seiten);
        // The footer's sections are joined with spaces and centred in the last row of the area.
        maler.drawText(QRectF(0, flaeche.height() - zeile, flaeche.width(), zeile), Qt::AlignHCenter | Qt::AlignVCenter, f.join(QLatin1Char(' ')));
    }
}

// The high-resolution printer is shared: the preview paints through it and the print commands
// print with it. Each refresh of the preview arrives through paintRequested.
TabellenVorschau::TabellenVorschau(const QTableView& grid, const QString& titel, QWidget* eltern)
    : QDialog(eltern), grid_(grid), titel_(titel), drucker_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("TabellenVorschau"));
    setWindowTitle(titel.isEmpty() ? QStringLiteral("Seitenansicht") : titel);
    resize(900, 700);
    leiste_ = new QToolBar(this);
    vorschau_ = new QPrintPreviewWidget(&drucker_, this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(leiste_);
    v->addWidget(vorschau_, 1);
    connect(vorschau_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { seitenMalen(*p); });
    // The default dialog limits the page range to the preview's page count. It preselects a page
    // range when the printer already carries one, as aktuelleSeiteDrucken sets it.
    druckDialogZeigen = [this](QPrinter& p) {
        QPrintDialog d(&p, this);
        d.setMinMax(1, qMax(1, vorschau_->pageCount()));
        d.setOption(QAbstractPrintDialog::PrintPageRange);
        if (p.fromPage() > 0) d.setPrintRange(QAbstractPrintDialog::PageRange);
        return d.exec() == QDialog::Accepted;
    };

    // The helper adds a toolbar command with that caption. Captions are also the keys aktion(text)
    // searches by, so renaming one changes how it is found.
    auto aktion = [this](const QString& text, auto f) {
        QAction* a = leiste_->addAction(text);
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    aktion(QStringLiteral("Drucken"), [this] {
        // The range is reset to all pages whether the user printed or cancelled. fromPage 0 makes
        // seitenBereich paint every page on the next refresh.
        if (druckDialogZeigen(drucker_)) vorschau_->print();
        drucker_.setPrintRange(QPrinter::AllPages);
        drucker_.setFromTo(0, 0);
    });
    aktion(QStringLiteral("Aktuelle Seite"), [this] { aktuelleSeiteDrucken(); });
    leiste_->addSeparator();
    aktion(QStringLiteral("Vergrößern"), [this] { vorschau_->zoomIn(); });
    aktion(QStringLiteral("Verkleinern"), [this] { vorschau_->zoomOut(); });
    aktion(QStringLiteral("an Fenstergröße anpassen"), [this] { vorschau_->fitInView(); });
    aktion(QStringLiteral("an Tabellengröße anpassen"), [this] { vorschau_->fitToWidth(); });
    aktion(QStringLiteral("auf aktuelle Größe anpassen"), [this] { vorschau_->setZoomFactor(1.0); });
    leiste_->addSeparator();
    aktion(QStringLiteral("Erste Seite"), [this] { vorschau_->setCurrentPage(1); });
    aktion(QStringLiteral("Vorherige Seite"), [this] { vorschau_->setCurrentPage(vorschau_->currentPage() - 1); });
    aktion(QStringLiteral("Nächste Seite"), [this] { vorschau_->setCurrentPage(vorschau_->currentPage() + 1); });
    aktion(QStringLiteral("Letzte Seite"), [this] { vorschau_->setCurrentPage(vorschau_->pageCount()); });
    // This command is made checkable outside the helper, because it needs the toggled state rather
    // than triggered.
    QAction* stopp = leiste_->addAction(QStringLiteral("Seitenumbruch stoppen"));
    stopp->setCheckable(true);
    connect(stopp, &QAction::toggled, this, &TabellenVorschau::seitenumbruchStoppen);
    leiste_->addSeparator();
    aktion(QStringLiteral("Einlesen"), [this] { einlesen(); })->setToolTip(QStringLiteral("Einlesen aus gespeicherter Tabelle"));
    aktion(QStringLiteral("Speichern unter"), [this] { speichernUnter(); })->setToolTip(QStringLiteral("Aktuelle Tabelle speichern"));
    leiste_->addSeparator();
    aktion(QStringLiteral("Seite einrichten"), [this] { seiteEinrichten(); });
    aktion(QStringLiteral("Schließen"), [this] { accept(); });
}

TabellenVorschau::~TabellenVorschau() = default;

QAction* TabellenVorschau::aktion(const QString& text) const
{
    // Compares exact captions and returns the first match.
    for (QAction* a : leiste_->actions())
        if (a->text() == text) return a;
    return nullptr;
}

void TabellenVorschau::seitenMalen(QPrinter& p)
{
    if (!eingelesen_) {
        // Uses the program's report date when it is valid, otherwise today.
        TabellenDruckMalen(p, grid_, titel_, programm().ReportDatum.isValid() ? programm().ReportDatum : QDate::currentDate(), bisSeite_);
        return;
    }
    QPainter maler(&p);
    if (!maler.isActive()) return;
    const int alle = eingelesen_->pageCount();
    // The loaded file's pages are cut by bisSeite_ exactly like the grid's pages, then narrowed to
    // the printer's range.
    const auto [von, bis] = seitenBereich(p, bisSeite_ > 0 ? qMin(alle, bisSeite_) : alle);
    // The saved pages fill the whole sheet; the painter starts at the printable area.
    const QRectF voll = p.pageLayout().fullRectPixels(p.resolution());
    const QRectF innen = p.pageLayout().paintRectPixels(p.resolution());
    for (int s = von; s <= bis; ++s) {
        if (s > von) p.newPage();
        // 150 dpi, but never more than 4000 pixels a side, whatever page size the file claims.
        const QSizeF punkte = eingelesen_->pagePointSize(s - 1);
        const double laengste = std::max(punkte.width(), punkte.height());
        // A page with zero or not-a-number size is skipped; the negated comparison also catches
        // NaN.
        if (!(laengste > 0)) continue;
        // Example: an A4 page of 595 x 842 points gives min(2.08, 4.75) = 2.08, about 1240 x 1754
        // pixels. A page claiming 10000 points gives a factor of 0.4, so its longest side is 4000
        // pixels.
        const double faktor = std::min(150.0 / 72, 4000.0 / laengste);
        const QImage bild = eingelesen_->render(s - 1, QSize(qRound(punkte.width() * faktor), qRound(punkte.height() * faktor)));
        // Drawing at minus the printable offset with the full sheet's size lines the image up with
        // the paper edge instead of the margin.
        maler.drawImage(QRectF(-innen.left(), -innen.top(), voll.width(), voll.height()), bild);
    }
}

void TabellenVorschau::aktuelleSeiteDrucken()
{
    // currentPage can be 0 while the preview has no pages, so it is clamped to 1.
    const int s = qMax(1, vorschau_->currentPage());
    // The range is set before the dialog so the dialog opens on "this page only". It is reset
    // afterwards whatever the user chose.
    drucker_.setPrintRange(QPrinter::PageRange);
    drucker_.setFromTo(s, s);
    if (druckDialogZeigen(drucker_)) vorschau_->print();
    drucker_.setPrintRange(QPrinter::AllPages);
    drucker_.setFromTo(0, 0);
}

void TabellenVorschau::seitenumbruchStoppen(bool an)
{
    // When on, layout stops at the page shown; 0 means no limit. updatePreview runs seitenMalen
    // again.
    bisSeite_ = an ? qMax(1, vorschau_->currentPage()) : 0;
    vorschau_->updatePreview();
}

void TabellenVorschau::speichernUnter()
{
    dialoge::DateiDialog d;
    d.titel = QStringLiteral("Speichern unter");
    d.filter = TabellenDateiFilter;
    d.endung = QStringLiteral("pdf");
    d.dateiName = QStringLiteral("Tabelle.pdf");
    d.speichern = true;
    const QString pfad = dialoge::dienst().datei(d);
    if (pfad.isEmpty()) return;
    // Written beside the target and renamed over it, so a failed write leaves an older file whole.
    QTemporaryFile neu(QFileInfo(pfad).absolutePath() + QStringLiteral("/.Tabelle-XXXXXX.pdf"));
    bool ok = neu.open();
    if (ok) {
        // The file is closed so QPrinter can write to the path itself. The QTemporaryFile object
        // keeps the name and deletes the file when it goes out of scope unless autoRemove is
        // switched off.
        neu.close();
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(neu.fileName());
        // The PDF takes the preview printer's page layout but not its page range. It therefore
        // holds every page seitenMalen lays out, including loaded pages and the bisSeite limit.
        pdf.setPageLayout(drucker_.pageLayout());
        seitenMalen(pdf);
        // Success needs a non-empty output file and a rename that returns 0. Only then is
        // autoRemove switched off, so the renamed file is not deleted along with the
        // QTemporaryFile.
        ok = QFileInfo(neu.fileName()).size() > 0
             && std::rename(QFile::encodeName(neu.fileName()).constData(), QFile::encodeName(pfad).constData()) == 0;
        if (ok) neu.setAutoRemove(false);
    }
    if (!ok)
        dialoge::MsgBox(QStringLiteral("Die Tabelle konnte nicht unter „%1“ gespeichert werden!").arg(pfad), dialoge::vbNurOK);
}

void TabellenVorschau::einlesen()
{
    dialoge::DateiDialog d;
    d.titel = QStringLiteral("Einlesen");
    d.filter = TabellenDateiFilter;
    d.endung = QStringLiteral("pdf");
    const QString pfad = dialoge::dienst().datei(d);
    if (pfad.isEmpty()) return;
    const QFileInfo info(pfad);
    auto dok = std::make_unique<QPdfDocument>();
    // The size is checked before loading, so an oversized file is never parsed. The page count
    // must lie between 1 and 2000.
    if (!info.isFile() || info.size() > EinlesenHoechstBytes || dok->load(pfad) != QPdfDocument::Error::None || dok->pageCount() < 1
        || dok->pageCount() > EinlesenHoechstSeiten) {
        dialoge::MsgBox(QStringLiteral("Die Datei „%1“ enthält keine gespeicherte Tabelle!").arg(pfad), dialoge::vbNurOK);
        return;
    }
    // Replaces any file loaded before. From now on this dialog paints only the file's pages, not
    // the grid's.
    eingelesen_ = std::move(dok);
    vorschau_->updatePreview();
    vorschau_->setCurrentPage(1);
}

void TabellenVorschau::seiteEinrichten()
{
    QPageSetupDialog d(&drucker_, this);
    d.setWindowTitle(QStringLiteral("Seite einrichten"));
    // Cancelling leaves the printer and the preview unchanged.
    if (d.exec() == QDialog::Accepted) vorschau_->updatePreview();
}

void TabellenDruckEinrichten(QTableView* Grid, const QString& Titel, const std::function<void(TabellenVorschau&)>& bedienen)
{
    const QString vorher = SeitenaufbauGespeichert();
    if (!Grid) {
        // Without a grid nothing is shown; the stored set-up stays as it was.
        return;
    }
    TabellenVorschau v(*Grid, Titel, Grid->window());
    // The stored set-up is applied before the dialog is shown, so the first layout already uses
    // it. Without a stored set-up the printer keeps its defaults.
    if (const auto s = SeitenaufbauLesen()) SeitenaufbauAnwenden(v.drucker(), *s);
    if (bedienen) bedienen(v);
    else v.exec();
    // Written back however the dialog was closed, including changes made through "Seite
    // einrichten" and the print dialog.
    SeitenaufbauSchreiben(SeitenaufbauVon(v.drucker()));
}

} // namespace frame
