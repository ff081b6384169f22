#pragma once
// The report job: the calls through which the print path hands names, values and lines to a report
// and drives its output. One job lives as long as the main window; each print is started with
// PrintWithBoxStart and ended with PrintEnd. The job lays out and paints a layout (Layout.h) with
// QPainter onto a PDF file (preview and PDF target) or onto a printer the window layer provides.
// Dialogs (progress box, options, designer, preview) are behind the Oberflaeche hooks, so the job
// itself runs and is tested without a window.
#include "plattform/bericht/Layout.h"
#include "plattform/bericht/Typen.h"
#include "plattform/basis/Currency.h"

#include <QHash>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QTemporaryFile;
#include <optional>

#include <QPagedPaintDevice>

namespace bericht {

struct Wert {
    QString text;
    long typ = LL_TEXT;
};

// What the print-options dialog shows and changes.
struct DruckOptionen {
    int ziel = ZielVorschau;
    int kopien = 1;
    QString drucker;          // empty: the system's default printer
    QString pdfDatei;         // target 3
    int letzteSeite = 0;      // 0: all
    QStringList sortierungen; // offered sort orders (texts)
    int sortierung = -1;      // chosen index, -1 none
};

// What the designer is handed: the file and every name announced with its sample value.
struct DesignerAufruf {
    QString titel;
    int projektTyp = LL_PROJECT_LIST;
    QString pfad;
    std::map<QString, Wert> variablen;
    std::map<QString, Wert> felder;
};

class Job;

// The window layer's part of a job. The defaults do what a headless run needs: no box, no
// dialog (the options stand as set), no printer, no preview window, and a designer that only
// creates a missing file.
class Oberflaeche {
public:
    virtual ~Oberflaeche() = default;
    virtual void boxStart(const QString& titel) { (void)titel; }
    // True when the user pressed "Abbrechen".
    virtual bool boxText(const QString& text, int prozent) { (void)text; (void)prozent; return false; }
    virtual void boxEnde() {}
    // False when cancelled.
    virtual bool optionenDialog(const QString& titel, const QString& text, DruckOptionen& o) { (void)titel; (void)text; (void)o; return true; }
    // A paint device for the printer (nullptr: none reachable). kannKopien: the printer makes the copies.
    virtual std::unique_ptr<QPagedPaintDevice> drucker(const QString& name, int kopien, bool& kannKopien)
    {
        (void)name; (void)kopien; kannKopien = false;
        return nullptr;
    }
    // Whether the printer named (or the default printer) makes copies itself.
    virtual bool druckerKannKopien(const QString& name) { (void)name; return false; }
    // Why drucker() found no printer of that name, in words a clerk can act on.
    virtual QString druckerFehlt(const QString& name);
    // The user stopped a running print with "Abbrechen"; datei: the PDF file that was therefore
    // not written (empty for other targets).
    virtual void abgebrochen(const QString& datei) { (void)datei; }
    virtual void vorschau(const QString& pdfDatei, const QString& titel) { (void)pdfDatei; (void)titel; }
    // Set while vorschau() runs: paints the previewed report again onto a printer (its text and
    // lines at the printer's resolution, not pictures of the preview's pages); false when nothing
    // could be painted.
    std::function<bool(QPagedPaintDevice&)> vorschauDrucken;
    virtual void designer(const DesignerAufruf& aufruf);
    // The file dialog of the job; empty when cancelled.
    virtual QString dateiWaehlen(const QString& titel, int projektTyp, const QString& startPfad);
};

// Removes what earlier runs of the program left of their previews (a run that ended without
// cleaning up): the private preview folders of processes that no longer exist and preview files of
// the old fixed names, only those the user owns. Called when the first preview folder is made and
// at the start of the program.
void VorschauresteEntfernen();

class Job {
public:
    Job();
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    void setzeOberflaeche(Oberflaeche* o);   // not owned; nullptr: the headless defaults
    Oberflaeche& oberflaeche();
    // Folders whose files a layout may show (report folder, data folder); a PDF object outside
    // them prints nothing.
    void setzeErlaubteOrdner(const QStringList& ordner) { erlaubteOrdner_ = ordner; }
    void erlaubeOrdner(const QString& ordner)
    {
        if (!ordner.isEmpty() && !erlaubteOrdner_.contains(ordner))
            erlaubteOrdner_ << ordner;
    }
    // Target 3: the PDF file written.
    void setzePdfDatei(const QString& pfad) { pdfDatei_ = pfad; }
    QString pdfDatei() const { return pdfDatei_; }

    // --- job options (kept for the program, not used by the layout) ---
    void SetOption(int nummer, long wert) { optionen_[nummer] = wert; }
    long GetOption(int nummer) const;
    QString GetOptionString(int nummer) const;   // 0 label, 3 card, 6 list: the extension

    // --- file dialog ---
    // The chosen path, or LL_ERR_USER_ABORTED.
    int SelectFileDlgTitleEx(const QString& titel, int projektTyp, QString& puffer);

    // --- definitions ---
    void DefineFieldStart();
    void DefineVariableStart();
    void DefineVariableExt(const QString& name, const QString& wert, long typ);
    void DefineFieldExt(const QString& name, const QString& wert, long typ);
    void DefineVariableExtHandle(const QString& name, long handle, long typ);
    void DefineFieldExtHandle(const QString& name, long handle, long typ);
    void DefineSumVariable(const QString& name, const QString& wert);
    void DefineSortOrderStart();
    void DefineSortOrder(const QString& name, const QString& text);
    // 1 when the started report uses the name, else 0.
    int PrintIsVariableUsed(const QString& name) const;
    int PrintIsFieldUsed(const QString& name) const;
    // Pictures by handle: register one and pass its handle.
    long BildHandle(const QImage& bild);

    // --- the print ---
    int PrintWithBoxStart(int projektTyp, const QString& pfad, long druckOptionen, int boxTyp, const QString& titel);
    int DefineLayout(const QString& titel, int projektTyp, const QString& pfad);
    void PrintSetOption(int nummer, long wert);
    long PrintGetOption(int nummer) const;
    int PrintOptionsDialogTitle(const QString& titel, const QString& text);
    QString PrintGetSortOrder() const;
    int PrintGetCurrentPage() const { return seite_; }
    int PrintSetBoxText(const QString& text, int prozent);
    int Print();
    int PrintFields();
    int PrintFieldsEnd();
    int PrintResetObjectStates();
    int PrintEnd(int option = 0);
    int PreviewDisplay(const QString& pfad, const QString& titel);
    // Paints the last preview again onto a printer, page by page as it was laid out for the
    // preview; false when there is no preview (or it was deleted) or the device cannot be painted.
    bool VorschauDrucken(QPagedPaintDevice& geraet);
    int PreviewDeleteFiles(const QString& pfad);

    // --- for the designer and tests ---
    const std::map<QString, Wert>& variablen() const { return variablen_; }
    const std::map<QString, Wert>& felder() const { return felder_; }
    // The text a placeholder shows for a name and format ("geld", "datum", a Format pattern).
    QString anzeige(const QString& name, const QString& format) const;
    bool gestartet() const { return gestartet_; }
    // The preview file of the last job with target 2.
    QString vorschauDatei() const { return vorschauDatei_; }
    // The cause of the last -11 or -12 when the job knows it ("" when it does not).
    QString geraeteFehlerText() const { return geraeteFehlerText_; }

private:
    struct Ausgabe;
    struct Aufnahme;
    struct SchriftEintrag {
        QFont font;
        double hoehe = 0;   // mm
    };
    const SchriftEintrag& schriftEintrag(const Schrift& s, bool fett);
    void textZeichnen(const SchriftEintrag& s, const QRectF& box, int flags, const QString& text);
    const Wert* finde(const QString& name) const;
    bool bedingungErfuellt(const Bedingung& b) const;
    QString text(const Inhalt& i) const;
    bool ausgabeOeffnen();
    double schriftHoehe(const Schrift& s, bool fett);
    bool seiteBeginnen();
    void seiteBeenden();
    void objekteZeichnen(bool amEnde);
    void flaeche(const QRectF& r, const QColor& farbe);
    void rahmen(const QRectF& r, const QColor& farbe, double staerke);
    void linie(QPointF von, QPointF bis, const QColor& farbe, double staerke);
    void bildZeichnen(const QRectF& r, const QImage& bild);
    void neueSeite();
    void objektZeichnen(const Objekt& o, QPointF versatz);
    double zeilenHoehe(const Tabellenzeile& z);
    bool mehrzeilig(const Tabellenzeile& z) const;
    void zeileZeichnen(const Tabellenzeile& z, double y);
    void tabellenKopf();
    int zeilenDrucken(const std::vector<Tabellenzeile>& zeilen, bool summieren);
    void pdfSeitenDrucken();
    bool erlaubt(const QString& pfad) const;

    Oberflaeche standard_;
    Oberflaeche* oberflaeche_ = nullptr;
    std::map<int, long> optionen_;
    std::map<int, long> druckOptionen_;
    std::map<QString, Wert> variablen_;
    std::map<QString, Wert> felder_;
    std::map<QString, basis::Currency> summen_;
    QStringList sortierungen_;
    int sortierung_ = -1;
    std::map<long, QImage> bilder_;
    long naechstesBild_ = 1;
    QStringList erlaubteOrdner_;
    QString pdfDatei_;
    QString vorschauDatei_;
    std::unique_ptr<QTemporaryFile> vorschau_;   // the open preview file (removed with it)
    QString druckerName_;

    // One print.
    bool gestartet_ = false;
    bool abgebrochen_ = false;
    int geraeteFehler_ = LL_OK;
    QString geraeteFehlerText_;
    bool boxAbbruch_ = false;     // aborted through the progress box, not the options dialog
    std::vector<Tabellenzeile> leer_;
    int projektTyp_ = LL_PROJECT_LIST;
    QString projektPfad_;
    std::optional<Layout> layout_;
    std::unique_ptr<Ausgabe> aus_;
    std::unique_ptr<Aufnahme> aufnahme_;   // what the last preview drew, for its print
    int seite_ = 0;            // pages begun
    bool seiteOffen_ = false;
    bool seiteBenutzt_ = false;   // a table line or footer printed on it
    bool kopfGedruckt_ = false;
    double tabellenY_ = 0;        // mm, next line of the table
    int etikett_ = 0;             // next label slot on the page
};

// The running program's job (the main window opens and closes it); nullptr while none is open.
Job* programmJob();
void setzeProgrammJob(Job* job);

// The job a print goes through: the one given, else the running program's (it has the preview and
// the printers), else one of its own for this print (tests, tools).
struct JobWahl {
    explicit JobWahl(Job* vorgabe = nullptr)
    {
        job = vorgabe ? vorgabe : programmJob();
        if (!job) {
            eigener = std::make_unique<Job>();
            job = eigener.get();
        }
    }
    Job* job = nullptr;
    std::unique_ptr<Job> eigener;
};

} // namespace bericht
