#pragma once
// The grid print: a German print preview of a grid's rows with the page header (title, report date,
// page number) and footer ("Seite n von N"), whose page set-up is restored from and stored back to
// the per-user settings, so the next print of any grid starts with it.
#include <QDate>
#include <QDialog>
#include <QPrinter>
#include <functional>

class QAbstractItemModel;
class QPrintPreviewWidget;
class QTableView;
class QToolBar;

namespace frame {

struct Seitenaufbau;

// Applies a stored page set-up to a printer, and reads it back.
void SeitenaufbauAnwenden(QPrinter& p, const Seitenaufbau& s);
Seitenaufbau SeitenaufbauVon(const QPrinter& p);

// Paints the visible columns of the view's rows onto the printer's pages.
void TabellenDruckMalen(QPrinter& p, const QTableView& grid, const QString& titel, const QDate& reportDatum);

class TabellenVorschau : public QDialog {
    Q_OBJECT
public:
    TabellenVorschau(const QTableView& grid, const QString& titel, QWidget* eltern = nullptr);
    QPrinter& drucker() { return drucker_; }
    QPrintPreviewWidget* vorschau() const { return vorschau_; }
    QToolBar* leiste() const { return leiste_; }
    // "Seite einrichten": the page set-up dialog; the preview follows.
    void seiteEinrichten();

private:
    const QTableView& grid_;
    QString titel_;
    QPrinter drucker_;
    QPrintPreviewWidget* vorschau_;
    QToolBar* leiste_;
};

// TabellenDruckEinrichten: the preview of the grid (from which the user prints), then the page set-up
// stored. Tests pass a function that plays the user's part instead of the modal preview.
void TabellenDruckEinrichten(QTableView* Grid, const QString& Titel, const std::function<void(TabellenVorschau&)>& bedienen = {});

} // namespace frame
