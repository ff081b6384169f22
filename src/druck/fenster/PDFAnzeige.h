#pragma once
// The PDF viewer "PDF-Anzeige": shows one file, prints it with the print dialog or, when the
// caller asked for it, at once without a dialog as often as given, and opens another wage tax
// return ("LStA*.Pdf") from the data folder. Esc presses "Andere PDF-Datei anzeigen".
// As the preview of a report it shows that report only: caption of the report, "Drucken" and
// "Schließen", and Esc closes it. Either way it opens at 90 % of the main window.
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QPrinter>
#include <functional>
#include <memory>

class QPdfDocument;
class QPdfView;
class QPushButton;

namespace druck::fenster {

class PDFAnzeige : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit PDFAnzeige(QWidget* eltern = nullptr);
    ~PDFAnzeige() override;

    void DateinamezurAnzeige(const QString& pfad);
    void DateiDruckOptionen(bool mitDialog, int kopien);
    // The window shows the preview of a report (its caption: the report's title). berichtDrucken
    // paints the report again onto the printer, so that the print has the report's text and lines
    // rather than pictures of the preview's pages; without it the pages are printed as pictures.
    void setzeBerichtsVorschau(const QString& titel, std::function<bool(QPagedPaintDevice&)> berichtDrucken = {});
    bool berichtsVorschau() const { return berichtsVorschau_; }
    // The data folder the file dialog starts in.
    void setzeDatenPfad(const QString& pfad) { datenPfad_ = pfad; }

    QString datei() const { return datei_; }
    QPdfDocument* dokument() const { return dokument_; }
    QPushButton* knopf(int i) const { return knopf_[i]; }

    // Printing goes through these two, so that a test can stand in for printer and dialog.
    std::function<std::unique_ptr<QPrinter>()> druckerErzeugen;
    std::function<bool(QPrinter&)> druckDialog;

    // Prints every page on the printer; false when nothing could be printed.
    bool drucken(QPrinter& drucker);

protected:
    void showEvent(QShowEvent* e) override;
    void escape() override;
    void reject() override;

private:
    void druckenGedrueckt();
    void andereDatei();
    void laden();
    QString datei_;
    QString datenPfad_;
    bool mitDialog_ = true;
    int kopien_ = 1;
    bool druckAnstehend_ = false;
    bool berichtsVorschau_ = false;
    std::function<bool(QPagedPaintDevice&)> berichtDrucken_;
    bool platziert_ = false;
    QPdfDocument* dokument_;
    QPdfView* ansicht_;
    QPushButton* knopf_[3];
};

} // namespace druck::fenster
