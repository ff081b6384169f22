#pragma once
// The window side of the report job: the progress box with its cancel button (shown only while a
// job runs), the print-options dialog ("Ausgabeeinstellungen": target, printer, copies, last page,
// sort order, PDF file), the printer through QPrinter, the preview window and the designer.
#include "plattform/bericht/Job.h"

#include <QElapsedTimer>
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
    QString druckerFehlt(const QString& name) override;
    void abgebrochen(const QString& datei) override;
    void vorschau(const QString& pdfDatei, const QString& titel) override;
    void designer(const DesignerAufruf& aufruf) override;

    // The preview window of the program (the PDF viewer); without one a plain viewer is shown.
    // drucken paints the report again onto the printer the window's "Drucken" chose.
    using VorschauFenster = std::function<void(QWidget* eltern, const QString& pdf, const QString& titel,
                                               const std::function<bool(QPagedPaintDevice&)>& drucken)>;
    static void setzeVorschauFenster(VorschauFenster f);
    // The printers the options dialog and the printer target know (tests replace the list).
    static void setzeDruckerListe(std::function<QStringList()> f);
    // How long a job runs before its box appears (tests: 0).
    void setzeBoxVerzoegerung(int ms) { boxNachMs_ = ms; }

    // The progress box of the running job (nullptr while none is shown).
    QProgressDialog* box() const;

private:
    QPointer<QWidget> eltern_;
    QPointer<QProgressDialog> box_;
    QString boxTitel_;
    QElapsedTimer boxUhr_;   // since the job started; the box appears once the job takes a while
    int boxNachMs_ = 300;
    bool laeuft_ = false;
    bool abgebrochen_ = false;
};

// The printer of a name ("" or "Standarddrucker": the system's default), whole page, copies set.
std::unique_ptr<QPrinter> DruckerFuer(const QString& name, int kopien);

} // namespace bericht::fenster
