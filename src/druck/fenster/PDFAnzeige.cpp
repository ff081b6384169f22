/*
 * Shows one PDF file in a dialog through a QPdfDocument and a QPdfView, and prints it through the
 * two replaceable functions druckerErzeugen and druckDialog. A file name and print options may be
 * set before the window is shown. showEvent places the window once, loads the file on every show
 * and then runs any print that DateiDruckOptionen left pending. In report preview mode, drucken
 * hands the printer to the report's own painting callback instead of rendering the PDF pages, and
 * Esc closes the window instead of asking for another file.
 */
#include "druck/fenster/PDFAnzeige.h"

#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace druck::fenster {

// CustomizeWindowHint with only the title and maximize hints leaves the title bar without a close
// button, so the window closes through "Schließen" or through reject.
PDFAnzeige::PDFAnzeige(QWidget* eltern) : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("PDFViewer"));
    setWindowTitle(QStringLiteral("PDF-Anzeige"));
    setzePlatz(90);
    setzePlatzSpeichern(false);
    setzeEnterAlsTab(false);
    dokument_ = new QPdfDocument(this);
    ansicht_ = new QPdfView(this);
    ansicht_->setObjectName(QStringLiteral("AcroPDF1"));
    ansicht_->setDocument(dokument_);
    ansicht_->setPageMode(QPdfView::PageMode::MultiPage);
    ansicht_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    const char* const texte[] = {"Schließen", "Drucken", "Andere PDF-Datei anzeigen"};
    for (int i = 0; i < 3; ++i) {
        knopf_[i] = new QPushButton(QString::fromUtf8(texte[i]), this);
        knopf_[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // No button becomes the dialog's default, so Enter in the window presses none of them.
        knopf_[i]->setAutoDefault(false);
    }
    // "Schließen" accepts directly and does not go through the overridden reject, which would ask
    // for another file.
    connect(knopf_[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(knopf_[1], &QPushButton::clicked, this, &PDFAnzeige::druckenGedrueckt);
    connect(knopf_[2], &QPushButton::clicked, this, &PDFAnzeige::andereDatei);
    auto* unten = new QHBoxLayout;
    unten->addWidget(knopf_[2], 3);
    unten->addWidget(knopf_[1], 1);
    unten->addWidget(knopf_[0], 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(ansicht_, 1);
    l->addLayout(unten);
    // Each call makes a new high resolution printer, so every silent copy starts from a fresh
    // printer.
    druckerErzeugen = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    druckDialog = [this](QPrinter& p) {
        QPrintDialog d(&p, this);
        return d.exec() == QDialog::Accepted;
    };
}

PDFAnzeige::~PDFAnzeige() { dokument_->close(); }

// While the window is hidden, only the path is kept and the next showEvent loads it; while it is
// visible, the file is reloaded at once.
void PDFAnzeige::DateinamezurAnzeige(const QString& pfad)
{
    datei_ = pfad;
    if (isVisible())
        laden();
}

void PDFAnzeige::DateiDruckOptionen(bool mitDialog, int kopien)
{
    mitDialog_ = mitDialog;
    kopien_ = kopien;
    // Nothing prints here: the flag is used up by the next showEvent.
    druckAnstehend_ = true;
}

void PDFAnzeige::setzeBerichtsVorschau(const QString& titel, std::function<bool(QPagedPaintDevice&)> berichtDrucken)
{
    berichtsVorschau_ = true;
    berichtDrucken_ = std::move(berichtDrucken);
    setObjectName(QStringLiteral("Berichtsvorschau"));
    setWindowTitle(titel.isEmpty() ? QStringLiteral("Druckvorschau") : titel);
    knopf_[2]->hide();
}

void PDFAnzeige::laden()
{
    // Because the document is closed first, an empty path, or one that fails to load, shows
    // nothing rather than the previous file.
    dokument_->close();
    if (!datei_.isEmpty())
        dokument_->load(datei_);
}

void PDFAnzeige::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // 90 % of the main window, centred over it, whatever was stored: the window keeps no place.
    if (!platziert_) {
        platziert_ = true;
        if (steuerelemente::Fensterdienste* d = steuerelemente::fensterdienste()) {
            d->formPosition(this, true, 90, false, false);
        } else {
            const QWidget* bezug = parentWidget() ? parentWidget()->window() : nullptr;
            QRect r = bezug ? bezug->frameGeometry() : QRect();
            // Without a parent window, or with an empty frame, the screen's free area is used
            // instead. For example, a 1600 x 900 frame gives a 1440 x 810 window centred on it.
            if (r.isEmpty())
                if (const QScreen* s = screen())
                    r = s->availableGeometry();
            if (!r.isEmpty()) {
                resize(r.width() * 9 / 10, r.height() * 9 / 10);
                move(r.center() - rect().center());
            }
        }
    }
    laden();
    // Lets the loaded pages be painted before a pending print, which may open a modal dialog.
    QApplication::processEvents();
    if (druckAnstehend_)
        druckenGedrueckt();
}

bool PDFAnzeige::drucken(QPrinter& drucker)
{
    // A report callback takes precedence over any loaded file.
    if (berichtDrucken_) {
        drucker.setFullPage(true);
        return berichtDrucken_(drucker);
    }
    // A file that is still loading, failed to load or has no pages prints nothing and reports
    // false.
    if (dokument_->status() != QPdfDocument::Status::Ready || dokument_->pageCount() < 1)
        return false;
    drucker.setFullPage(true);
    QPainter p;
    if (!p.begin(&drucker))
        return false;
    for (int i = 0; i < dokument_->pageCount(); ++i) {
        if (i > 0)
            drucker.newPage();
        // Rendered at no more than 300 dpi and scaled onto the page: sharp enough for a form,
        // small enough for any spooler.
        const QSizeF punkte = dokument_->pagePointSize(i);
        // For example, an A4 page of 595 x 842 points at 300 dpi renders as 2479 x 3508 pixels; a
        // 150 dpi printer gives 1240 x 1754 instead.
        const double dpi = std::min(300, drucker.resolution());
        const QImage bild = dokument_->render(i, (punkte * dpi / 72.0).toSize());
        // The image is scaled to the page viewport, keeping its aspect ratio, and drawn from the
        // top left corner.
        const QSizeF ziel = QSizeF(bild.size()).scaled(QSizeF(p.viewport().size()), Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF(0, 0), ziel), bild);
    }
    return p.end();
}

void PDFAnzeige::druckenGedrueckt()
{
    // The flag is cleared before printing, so a later show, or a press of "Drucken", does not
    // print silently again.
    const bool anstehend = druckAnstehend_;
    druckAnstehend_ = false;
    // Only a pending print without a dialog goes silent, and a kopien_ of 0 or less then prints
    // nothing. Every other case shows one print dialog and, when it is accepted, prints once to
    // that printer.
    if (anstehend && !mitDialog_) {
        // Silently, once per copy.
        for (int i = 0; i < kopien_; ++i) {
            auto drucker = druckerErzeugen();
            if (drucker)
                drucken(*drucker);
        }
        return;
    }
    auto drucker = druckerErzeugen();
    if (drucker && druckDialog(*drucker))
        drucken(*drucker);
}

void PDFAnzeige::andereDatei()
{
    dialoge::DateiDialog d;
    d.titel = QStringLiteral("Lohnsteueranmeldung auswählen");
    d.filter = QStringLiteral("Lohnsteueranmeldungen (LStA*.Pdf)|LStA*.Pdf");
    d.startOrdner = datenPfad_.isEmpty() ? QString() : hilfen::Verzeichnis(datenPfad_);
    const QString pfad = dialoge::dienst().datei(d);
    // An empty result keeps the current file.
    if (!pfad.isEmpty()) {
        datei_ = pfad;
        laden();
    }
    QApplication::processEvents();
}

void PDFAnzeige::escape()
{
    if (berichtsVorschau_)
        Fensterbasis::reject();
    else
        andereDatei();
}

// The wage tax return viewer closes only through "Schließen": Esc, wherever it lands, asks for
// another file. A report preview closes on Esc.
void PDFAnzeige::reject() { escape(); }

} // namespace druck::fenster
