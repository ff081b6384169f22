/*
 * Puts the report job's user interaction onto Qt widgets: a delayed progress box with a cancel
 * flag, the options dialog that reads and writes a DruckOptionen, printer lookup through QPrinter,
 * a PDF preview and the designer. A print run calls boxStart, then boxText repeatedly, then
 * boxEnde. boxText creates the box only once boxNachMs_ has passed and pumps events so that a
 * cancel click is seen. The printer list and the preview window are process-wide hooks held in
 * function-local statics, so the static setters affect every instance. Printer names treat "" and
 * "Standarddrucker" alike as the system default.
 */
#include "plattform/bericht/fenster/BerichtOberflaeche.h"
#include "plattform/bericht/fenster/Designer.h"

#include "plattform/dialoge/Dialoge.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace bericht::fenster {

namespace {
// The preview hook, empty by default: while it is empty, vorschau falls back to its own plain
// dialog.
BerichtOberflaeche::VorschauFenster& vorschauFenster()
{
    static BerichtOberflaeche::VorschauFenster f;
    return f;
}
std::function<QStringList()>& druckerListe()
{
    // The default source of printer names; drucker, druckerFehlt and the options dialog all ask it
    // anew on each call, so a printer added or removed meanwhile is noticed.
    static std::function<QStringList()> f = [] { return QPrinterInfo::availablePrinterNames(); };
    return f;
}
const QString Standarddrucker = QStringLiteral("Standarddrucker");
} // namespace

void BerichtOberflaeche::setzeDruckerListe(std::function<QStringList()> f)
{
    // An empty function restores the system list rather than leaving a callable that would throw
    // when invoked.
    druckerListe() = f ? std::move(f) : [] { return QPrinterInfo::availablePrinterNames(); };
}

void BerichtOberflaeche::setzeVorschauFenster(VorschauFenster f)
{
    vorschauFenster() = std::move(f);
}

BerichtOberflaeche::BerichtOberflaeche(QWidget* eltern) : eltern_(eltern) {}
BerichtOberflaeche::~BerichtOberflaeche() { delete box_; }

QProgressDialog* BerichtOberflaeche::box() const { return box_; }

// The box is made and shown only from boxText, that is while the job prints rows: no timer of
// its own can bring it up over the options dialog, an error message or the preview that follow.
void BerichtOberflaeche::boxStart(const QString& titel)
{
    // Ends any box left from an earlier run, so a new run always starts with no box and with the
    // cancel flag cleared.
    boxEnde();
    boxTitel_ = titel;
    abgebrochen_ = false;
    laeuft_ = true;
    boxUhr_.start();
}

bool BerichtOberflaeche::boxText(const QString& text, int prozent)
{
    // Outside a run nothing is shown and false means "not cancelled".
    if (!laeuft_)
        return false;
    QString t = text;
    // Job texts use '\r' as line break; the progress label needs '\n'.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The box appears lazily: with the default 300 ms, a run that finishes in 200 ms never shows a
    // box, while a longer run gets it on the first boxText call after 300 ms.
    if (!box_ && boxUhr_.elapsed() >= boxNachMs_) {
        box_ = new QProgressDialog(eltern_);
        box_->setObjectName(QStringLiteral("Reportausgabe"));
        box_->setWindowTitle(boxTitel_);
        box_->setCancelButtonText(QStringLiteral("Abbrechen"));
        box_->setRange(0, 100);
        box_->setWindowModality(Qt::WindowModal);
        box_->setAutoClose(false);
        box_->setAutoReset(false);
        // The cancel button only sets the flag; the job learns of it through the return value of
        // the next boxText call.
        QObject::connect(box_, &QProgressDialog::canceled, box_, [this] { abgebrochen_ = true; });
        box_->show();
    }
    if (box_) {
        box_->setLabelText(t);
        // Percentages outside the 0..100 range are clamped, e.g. 130 shows as 100 and -5 as 0.
        box_->setValue(std::clamp(prozent, 0, 100));
    }
    // Without this the cancel click and repaints would not be handled while the job keeps the
    // event loop busy.
    QApplication::processEvents();
    return abgebrochen_;
}

void BerichtOberflaeche::boxEnde()
{
    laeuft_ = false;
    if (box_) {
        // Disconnected before deletion so that nothing from the dying box reaches the lambda that
        // writes abgebrochen_.
        box_->disconnect();
        box_->hide();
        // box_ is a QPointer: if the parent window already destroyed the box, data() is null and
        // nothing is deleted twice.
        delete box_.data();
    }
    box_ = nullptr;
}

void BerichtOberflaeche::abgebrochen(const QString& datei)
{
    QString text = QStringLiteral("Die Ausgabe wurde abgebrochen.");
    if (!datei.isEmpty())
        text += QStringLiteral("\rDie PDF-Datei \"%1\" wurde nicht geschrieben.").arg(QDir::toNativeSeparators(datei));
    dialoge::MsgBox(text, dialoge::vbNurOK | dialoge::vbInformation, boxTitel_);
}

std::unique_ptr<QPrinter> DruckerFuer(const QString& name, int kopien)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // An empty name or "Standarddrucker" keeps QPrinter's default; an unknown name also leaves the
    // default in place rather than failing here.
    if (!name.isEmpty() && name != Standarddrucker) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (!info.isNull())
            p->setPrinterName(name);
    }
    p->setFullPage(true);
    // At least one copy even for 0 or negative input.
    p->setCopyCount(std::max(1, kopien));
    return p;
}

std::unique_ptr<QPagedPaintDevice> BerichtOberflaeche::drucker(const QString& name, int kopien, bool& kannKopien)
{
    // Without an installed printer QPrinter falls back to writing a PDF nobody named; a named
    // printer that has gone is not replaced by another one.
    const QStringList liste = druckerListe()();
    if (liste.isEmpty() || (!name.isEmpty() && name != Standarddrucker && !liste.contains(name)))
        return nullptr;
    auto p = DruckerFuer(name, kopien);
    // A QPrinter that is not valid or not native (for instance one that silently became a PDF
    // writer) is refused; kannKopien is written only on success.
    if (!p->isValid() || p->outputFormat() != QPrinter::NativeFormat)
        return nullptr;
    kannKopien = p->supportsMultipleCopies();
    return p;
}

// Uses DruckerFuer, which falls back to the default printer for an unknown name, so the answer
// then describes the default printer.
bool BerichtOberflaeche::druckerKannKopien(const QString& name) { return DruckerFuer(name, 1)->supportsMultipleCopies(); }

QString BerichtOberflaeche::druckerFehlt(const QString& name)
{
    const QStringList liste = druckerListe()();
    // With no printer installed at all the base class supplies its message.
    if (liste.isEmpty())
        return Oberflaeche::druckerFehlt(name);
    if (!name.isEmpty() && name != Standarddrucker && !liste.contains(name))
        return QStringLiteral("Der Drucker \"%1\" ist nicht mehr eingerichtet.\rBitte wählen Sie in den Ausgabeeinstellungen einen anderen Drucker.")
            .arg(name);
    // An empty string means the printer can be used.
    return QString();
}

void BerichtOberflaeche::vorschau(const QString& pdfDatei, const QString& titel)
{
    // The program's viewer gets the job's reprint callback vorschauDrucken; the fallback dialog
    // below only displays the PDF and offers no printing.
    if (vorschauFenster()) {
        vorschauFenster()(eltern_, pdfDatei, titel, vorschauDrucken);
        return;
    }
    QDialog d(eltern_);
    d.setWindowTitle(titel.isEmpty() ? QStringLiteral("Druckvorschau") : titel);
    QPdfDocument dok;
    dok.load(pdfDatei);
    auto* ansicht = new QPdfView(&d);
    ansicht->setDocument(&dok);
    ansicht->setPageMode(QPdfView::PageMode::MultiPage);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(ansicht);
    d.resize(900, 1000);
    d.exec();
}

void BerichtOberflaeche::designer(const DesignerAufruf& aufruf)
{
    Designer d(aufruf, eltern_);
    d.exec();
}

bool BerichtOberflaeche::optionenDialog(const QString& titel, const QString& text, DruckOptionen& o)
{
    QDialog d(eltern_);
    d.setObjectName(QStringLiteral("Ausgabeeinstellungen"));
    d.setWindowTitle(titel);
    auto* form = new QFormLayout;
    auto* zielGruppe = new QButtonGroup(&d);
    auto* zeile = new QHBoxLayout;
    // The radio button ids are the target numbers themselves, so checkedId yields o.ziel directly;
    // if o.ziel is none of the three, no button starts checked.
    const std::pair<int, const char*> ziele[] = {{ZielVorschau, "&Bildschirm"}, {ZielDrucker, "&Drucker"}, {ZielPdfDatei, "&PDF-Datei"}};
    for (const auto& [nr, name] : ziele) {
        auto* r = new QRadioButton(QString::fromUtf8(name), &d);
        r->setChecked(o.ziel == nr);
        zielGruppe->addButton(r, nr);
        zeile->addWidget(r);
    }
    form->addRow(QStringLiteral("Ausgabe"), zeile);
    auto* drucker = new QComboBox(&d);
    // The first entry stands for the system default. Because the combo is not editable, a stored
    // printer that is no longer listed leaves this entry selected.
    drucker->addItem(Standarddrucker);
    drucker->addItems(druckerListe()());
    drucker->setCurrentText(o.drucker.isEmpty() ? Standarddrucker : o.drucker);
    form->addRow(QStringLiteral("Drucker"), drucker);
    auto* kopien = new QSpinBox(&d);
    kopien->setRange(1, 999);
    kopien->setValue(std::max(1, o.kopien));
    form->addRow(QStringLiteral("Kopien"), kopien);
    auto* letzte = new QSpinBox(&d);
    letzte->setRange(0, 99999);
    // A value of 0 is displayed as "alle", meaning no last page.
    letzte->setSpecialValueText(QStringLiteral("alle"));
    letzte->setValue(o.letzteSeite);
    form->addRow(QStringLiteral("Bis Seite"), letzte);
    auto* sortierung = new QComboBox(&d);
    sortierung->addItem(QStringLiteral("(keine)"));
    sortierung->addItems(o.sortierungen);
    // Item 0 is "(keine)", so sortierung -1 selects it and sortierung 2 selects item 3; the
    // reverse mapping is applied when the dialog is accepted.
    sortierung->setCurrentIndex(o.sortierung + 1);
    sortierung->setEnabled(!o.sortierungen.isEmpty());
    form->addRow(QStringLiteral("Sortierung"), sortierung);
    auto* pdf = new QLineEdit(o.pdfDatei, &d);
    auto* waehlen = new QPushButton(QStringLiteral("..."), &d);
    // Captures by reference; this is valid because the dialog and pdf exist only while exec runs
    // below.
    QObject::connect(waehlen, &QPushButton::clicked, &d, [&] {
        dialoge::DateiDialog dd;
        dd.titel = QStringLiteral("PDF-Datei");
        dd.filter = QStringLiteral("PDF-Dateien (*.pdf)|*.pdf");
        dd.dateiName = pdf->text();
        dd.speichern = true;
        const QString p = dialoge::dienst().datei(dd);
        if (!p.isEmpty())
            pdf->setText(p);
    });
    auto* pdfZeile = new QHBoxLayout;
    pdfZeile->addWidget(pdf);
    pdfZeile->addWidget(waehlen);
    form->addRow(QStringLiteral("PDF-Datei"), pdfZeile);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbruch"));
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* l = new QVBoxLayout(&d);
    auto* kopf = new QLabel(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')), &d);
    l->addWidget(kopf);
    l->addLayout(form);
    l->addWidget(knoepfe);
    // On cancel o is left untouched.
    if (d.exec() != QDialog::Accepted)
        return false;
    o.ziel = zielGruppe->checkedId();
    // "Standarddrucker" is stored as an empty name, matching what DruckerFuer treats as the
    // default.
    o.drucker = drucker->currentText() == Standarddrucker ? QString() : drucker->currentText();
    o.kopien = kopien->value();
    o.letzteSeite = letzte->value();
    o.sortierung = sortierung->currentIndex() - 1;
    o.pdfDatei = pdf->text();
    return true;
}

} // namespace bericht::fenster
