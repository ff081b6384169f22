#pragma once
// The window side of the report job: the modal progress box with its cancel button, the
// print-options dialog ("Ausgabeeinstellungen": target, printer, copies, last page, sort order,
// PDF file), the printer through QPrinter, the preview window and the designer.
#include "plattform/bericht/Job.h"

#include <QPointer>
#include <QPrinter>
#include <functional>

class QProgressDialog;
class QWidget;

namespace bericht::fenster {

class BerichtOberflaeche : public Oberflaeche {
public:
    explicit BerichtOberflaeche(QWidget* eltern = nullptr);
    ~BerichtOberflaeche() override;

    void boxStart(const QString& titel) override;
    bool boxText(const QString& text, int prozent) override;
    void boxEnde() override;
    bool optionenDialog(const QString& titel, const QString& text, DruckOptionen& o) override;
    std::unique_ptr<QPagedPaintDevice> drucker(const QString& name, int kopien, bool& kannKopien) override;
    bool druckerKannKopien(const QString& name) override;
    void vorschau(const QString& pdfDatei, const QString& titel) override;
    void designer(const DesignerAufruf& aufruf) override;

    // The preview window of the program (the PDF viewer); without one a plain viewer is shown.
    static void setzeVorschauFenster(std::function<void(QWidget* eltern, const QString& pdf, const QString& titel)> f);

private:
    QPointer<QWidget> eltern_;
    QPointer<QProgressDialog> box_;
    bool abgebrochen_ = false;
};

// The printer of a name ("" or "Standarddrucker": the system's default), whole page, copies set.
std::unique_ptr<QPrinter> DruckerFuer(const QString& name, int kopien);

} // namespace bericht::fenster
