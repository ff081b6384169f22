/*
 * Edits a report layout as text beside a tree of the announced names and a PDF preview that is
 * re-rendered half a second after the last edit. The constructor fills the tree from the call's
 * variables and fields, formatting their samples through a throwaway Job, creates a missing
 * project file from a template, loads the text and renders once. Each preview writes the text to a
 * draft file in the dialog's temporary folder and prints it with the samples into a new PDF there.
 * Saving first copies the old file to a backup and then writes through QSaveFile; closing asks
 * about unsaved edits.
 */
#include "plattform/bericht/fenster/Designer.h"

#include "plattform/bericht/Layout.h"
#include "plattform/dialoge/Dialoge.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bericht::fenster {

namespace {
QString typText(long typ)
{
    // Anything not listed, LL_TEXT and unknown codes included, is shown as text.
    switch (typ) {
    case LL_NUMERIC: return QStringLiteral("Zahl");
    case LL_DATE_OLE: return QStringLiteral("Datum");
    case LL_BOOLEAN: return QStringLiteral("Ja/Nein");
    case LL_DRAWING_HANDLE: return QStringLiteral("Bild");
    default: return QStringLiteral("Text");
    }
}
} // namespace

Designer::Designer(const DesignerAufruf& aufruf, QWidget* eltern) : QDialog(eltern), aufruf_(aufruf)
{
    setObjectName(QStringLiteral("Designer"));
    setWindowTitle(QStringLiteral("Report-Designer - ") + QFileInfo(aufruf.pfad).fileName()
                   + (aufruf.titel.isEmpty() ? QString() : QStringLiteral(" [") + aufruf.titel + QLatin1Char(']')));
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("Layouttext"));
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    namen_ = new QTreeWidget(this);
    namen_->setObjectName(QStringLiteral("Namen"));
    namen_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Typ"), QStringLiteral("Beispiel")});
    namen_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A job that is never printed, used only to turn each sample into its display text with
    // anzeige.
    Job muster;
    for (const auto& [name, wert] : aufruf.variablen)
        muster.DefineVariableExt(name, wert.text, wert.typ);
    for (const auto& [name, wert] : aufruf.felder)
        muster.DefineFieldExt(name, wert.text, wert.typ);
    // Two top-level nodes; their children carry name, type text and formatted sample in columns 0
    // to 2.
    for (const auto& [titel, liste] : {std::pair{QStringLiteral("Variablen"), &aufruf.variablen}, std::pair{QStringLiteral("Felder"), &aufruf.felder}}) {
        auto* knoten = new QTreeWidgetItem(namen_, {titel});
        for (const auto& [name, wert] : *liste)
            new QTreeWidgetItem(knoten, {name, typText(wert.typ), muster.anzeige(name, QString())});
        knoten->setExpanded(true);
    }
    connect(namen_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) {
        // Only name rows have a parent; a double click on a group node just returns focus to the
        // editor.
        if (i->parent())
            editor_->insertPlainText(QLatin1Char('{') + i->text(0) + QLatin1Char('}'));
        editor_->setFocus();
    });
    dokument_ = new QPdfDocument(this);
    ansicht_ = new QPdfView(this);
    ansicht_->setObjectName(QStringLiteral("Vorschau"));
    ansicht_->setDocument(dokument_);
    ansicht_->setPageMode(QPdfView::PageMode::MultiPage);
    ansicht_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    meldung_ = new QLabel(this);
    meldung_->setObjectName(QStringLiteral("Meldung"));
    auto* teiler = new QSplitter(this);
    teiler->addWidget(namen_);
    teiler->addWidget(editor_);
    teiler->addWidget(ansicht_);
    teiler->setSizes({260, 520, 460});
    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* speichernKnopf = knoepfe->addButton(QStringLiteral("&Speichern"), QDialogButtonBox::AcceptRole);
    QPushButton* schliessen = knoepfe->addButton(QStringLiteral("S&chließen"), QDialogButtonBox::RejectRole);
    speichernKnopf->setObjectName(QStringLiteral("Speichern"));
    schliessen->setObjectName(QStringLiteral("Schliessen"));
    connect(speichernKnopf, &QPushButton::clicked, this, [this] { speichern(); });
    connect(schliessen, &QPushButton::clicked, this, &Designer::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(teiler, 1);
    l->addWidget(meldung_);
    l->addWidget(knoepfe);
    resize(1280, 820);

    // The designer creates the file when it is missing.
    if (!QFileInfo::exists(aufruf.pfad)) {
        // QSaveFile writes the template atomically; if the folder cannot be written, no file
        // appears and the save button is disabled below.
        QSaveFile f(aufruf.pfad);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(LayoutVorlage(aufruf.projektTyp, QStringLiteral("Neuer Bericht")).toUtf8());
            f.commit();
        }
    }
    QFile f(aufruf.pfad);
    if (f.open(QIODevice::ReadOnly))
        editor_->setPlainText(LayoutText(f.read(8 * 1024 * 1024)));
    if (!QFileInfo(aufruf.pfad).isWritable())
        speichernKnopf->setEnabled(false);
    zeitgeber_ = new QTimer(this);
    zeitgeber_->setSingleShot(true);
    // Single shot, restarted by every change, so typing steadily renders only once, 500 ms after
    // the last keystroke.
    zeitgeber_->setInterval(500);
    connect(zeitgeber_, &QTimer::timeout, this, &Designer::vorschauAktualisieren);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        geaendert_ = true;
        zeitgeber_->start();
    });
    // The editor starts out unchanged whatever happened while the text was loaded, so closing
    // right away asks nothing.
    geaendert_ = false;
    vorschauAktualisieren();
}

Designer::~Designer() = default;

void Designer::vorschauAktualisieren()
{
    QString grund;
    const QByteArray text = editor_->toPlainText().toUtf8();
    // A layout that does not parse keeps the previous preview and only shows the reason.
    if (!LayoutLesen(text, &grund)) {
        meldung_->setText(QStringLiteral("Fehler im Bericht: ") + grund);
        return;
    }
    // The preview renders the text as it stands, with the samples, in its own job.
    const QString entwurf = tmp_.filePath(QStringLiteral("entwurf.") + ErweiterungVonTyp(aufruf_.projektTyp));
    // A new name for each render (milliseconds since the epoch), so the document being replaced is
    // not overwritten while it is still shown.
    const QString pdf = tmp_.filePath(QStringLiteral("vorschau%1.pdf").arg(QDateTime::currentMSecsSinceEpoch()));
    QFile f(entwurf);
    // If the draft cannot be written, the message and the preview both stay as they were.
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(text);
    f.close();
    Job job;
    job.setzePdfDatei(pdf);
    // The job is limited to the project's own folder.
    job.setzeErlaubteOrdner({QFileInfo(aufruf_.pfad).absolutePath()});
    for (const auto& [name, wert] : aufruf_.variablen)
        job.DefineVariableExt(name, wert.text, wert.typ);
    for (const auto& [name, wert] : aufruf_.felder)
        job.DefineFieldExt(name, wert.text, wert.typ);
    // An error from the start call (e.g. LL_ERR_BAD_PROJECTFILE) leaves the message unchanged.
    if (job.PrintWithBoxStart(aufruf_.projektTyp, entwurf, 0, 0, QString()) != LL_OK)
        return;
    job.PrintSetOption(LL_PRNOPT_TARGET, ZielPdfDatei);
    job.Print();
    // The fields are printed as three rows to fill the table; the loop stops at the first result
    // other than LL_OK, such as LL_WRN_REPEAT_DATA.
    for (int i = 0; i < 3; ++i)
        if (job.PrintFields() != LL_OK)
            break;
    job.PrintFieldsEnd();
    job.PrintEnd(0);
    dokument_->load(pdf);
    meldung_->setText(QStringLiteral("Bericht ist in Ordnung."));
}

bool Designer::speichern()
{
    const QString pfad = aufruf_.pfad;
    const QString endung = QFileInfo(pfad).suffix();
    // The backup puts '~' before the extension: "Umsatz.LST" becomes "Umsatz.~LST", and a name
    // without extension gets a trailing '~'.
    const QString sicherung = pfad.left(pfad.size() - endung.size()) + QLatin1Char('~') + endung;
    if (QFileInfo::exists(pfad)) {
        // QFile::copy does not overwrite, so the old backup is removed first.
        QFile::remove(sicherung);
        QFile::copy(pfad, sicherung);
    }
    QSaveFile f(pfad);
    // If any of the steps fails, the target keeps its old content, because QSaveFile replaces it
    // only on commit.
    if (!f.open(QIODevice::WriteOnly) || f.write(editor_->toPlainText().toUtf8()) < 0 || !f.commit()) {
        dialoge::MsgBox(QStringLiteral("Die Reportdatei konnte nicht gespeichert werden!\r") + pfad, dialoge::vbNurOK | dialoge::vbKritisch,
                        windowTitle());
        // geaendert_ stays true, so closing still asks.
        return false;
    }
    geaendert_ = false;
    return true;
}

void Designer::reject()
{
    // Runs for the close button and, through QDialog, for Escape and closing the window.
    if (geaendert_) {
        const dialoge::Antwort a = dialoge::MsgBox(QStringLiteral("Sollen die Änderungen am Bericht gespeichert werden?"),
                                                   dialoge::vbJaNeinAbbrechen | dialoge::vbFrage, windowTitle());
        // Cancel, or Yes followed by a failed save, keeps the designer open; No discards the
        // edits.
        if (a == dialoge::vbAbbrechen)
            return;
        if (a == dialoge::vbJa && !speichern())
            return;
    }
    QDialog::reject();
}

} // namespace bericht::fenster
