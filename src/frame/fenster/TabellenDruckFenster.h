#pragma once
// The grid print: a German print preview of a grid's rows with the page header (title, report date,
// page number) and footer ("Seite n von N"), whose page set-up is restored from and stored back to
// the per-user settings, so the next print of any grid starts with it.
#include <QDate>
#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QAction;
class QPdfDocument;
class QPrintPreviewWidget;
class QTableView;
class QToolBar;

namespace frame {

struct Seitenaufbau;

// Applies a stored page set-up to a printer, and reads it back.
void SeitenaufbauAnwenden(QPrinter& p, const Seitenaufbau& s);
Seitenaufbau SeitenaufbauVon(const QPrinter& p);

// Paints the visible columns of the view's rows onto the printer's pages: only the pages of the
// printer's range when one is set (fromPage/toPage), and none after page bisSeite when it is > 0.
void TabellenDruckMalen(QPrinter& p, const QTableView& grid, const QString& titel, const QDate& reportDatum, int bisSeite = 0);

class TabellenVorschau : public QDialog {
    Q_OBJECT
public:
    TabellenVorschau(const QTableView& grid, const QString& titel, QWidget* eltern = nullptr);
    ~TabellenVorschau() override;
    QPrinter& drucker() { return drucker_; }
    QPrintPreviewWidget* vorschau() const { return vorschau_; }
    QToolBar* leiste() const { return leiste_; }
    // The toolbar's command of that caption, nullptr when there is none.
    QAction* aktion(const QString& text) const;
    // "Seite einrichten": the page set-up dialog; the preview follows.
    void seiteEinrichten();
    // "Aktuelle Seite": prints only the page shown.
    void aktuelleSeiteDrucken();
    // "Seitenumbruch stoppen" (an on/off command): the pages end with the page shown; off again, all
    // pages are laid out.
    void seitenumbruchStoppen(bool an);
    // "Speichern unter": the pages of the preview into a PDF file the user names.
    void speichernUnter();
    // "Einlesen": a table saved before (a PDF file) takes the place of the grid's pages in the
    // preview, so that it can be looked at and printed again.
    void einlesen();
    bool eingelesen() const { return eingelesen_ != nullptr; }

    // The print dialog before a print; true when the user starts it. Tests replace it.
    std::function<bool(QPrinter&)> druckDialogZeigen;

private:
    void seitenMalen(QPrinter& p);

    const QTableView& grid_;
    QString titel_;
    QPrinter drucker_;
    QPrintPreviewWidget* vorschau_;
    QToolBar* leiste_;
    int bisSeite_ = 0;
    std::unique_ptr<QPdfDocument> eingelesen_;
};

// TabellenDruckEinrichten: the preview of the grid (from which the user prints), then the page set-up
// stored. Tests pass a function that plays the user's part instead of the modal preview.
void TabellenDruckEinrichten(QTableView* Grid, const QString& Titel, const std::function<void(TabellenVorschau&)>& bedienen = {});

} // namespace frame
