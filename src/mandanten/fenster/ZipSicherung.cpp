/*
 * Backs up chosen files into a zip archive or restores them from one; the first option value picks
 * the mode once, and only that mode's tab is enabled. On the backup side, a list holds the
 * candidate files of the client data or the extra data, preselects the open client's file or all
 * of them, and sums the sizes of the selected files. On the restore side, the entries of the
 * chosen archive are read into a list and preselected the same way. Backup, restore, testing and
 * repairing all pass ziparchiv the callbacks from ereignisse(), which update the status text and
 * progress bar and read the shared abbruch_ flag to stop. While laeuft_ is set, selection updates
 * are skipped and closing becomes cancelling; a normal close stores the folder and the
 * restore-copy option in the registry.
 */
#include "mandanten/fenster/ZipSicherung.h"
#include "data/Mandant.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"
#include "plattform/registry/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace mandanten::fenster {

namespace {
// Line break used to join the lines of every message box text in this file.
const QString CR = QStringLiteral("\r");
// Registry section from which the backup folder and option values are read in the constructor and
// to which reject() writes them.
const QString Abschnitt = QStringLiteral("BackUp");

void hilfeBei(QWidget* w, const QString& text)
{
    frame::HilfezeileSetzen(w, text);
}

// Only the first comma-separated field of a stored option counts, and any nonzero integer means
// set: "1,0" gives true, "0" gives false, and a non-numeric field converts to 0 and so to false.
bool option(const QString& wert)
{
    QString erster = wert.section(QLatin1Char(','), 0, 0).trimmed();
    return erster.toInt() != 0;
}

// Returns the texts of the selected items in list order; no selection gives an empty list, which
// the callers treat as nothing to run.
QStringList markierte(const QListWidget* l)
{
    QStringList n;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected())
            n << l->item(i)->text();
    return n;
}
} // namespace

// Option index 0 chooses backup (true) or restore, 1 is kept as kommentar_, 3 is split by
// MaskeZerlegen into teile_, and 4 is the archive name stem passed to ArchivName; index 2 is not
// read. QVariantList::value yields an empty QVariant for a missing index, so a short list gives
// restore mode with empty strings.
ZipSicherung::ZipSicherung(data::Mandant& m, const QVariantList& optionen, QWidget* eltern) : QDialog(eltern), m_(m)
{
    setObjectName(QStringLiteral("ZipSicherung"));
    sichern_ = optionen.value(0).toBool();
    kommentar_ = optionen.value(1).toString();
    teile_ = MaskeZerlegen(optionen.value(3).toString());
    stamm_ = optionen.value(4).toString();
    // The default folder is the data folder's "Sicherung", not a diskette drive.
    pfad_ = hilfen::MitBackslash(
        registry::GetSetting(registry::App, Abschnitt, QStringLiteral("Laufwerk"), hilfen::MitBackslash(m_.DatenPfad) + QStringLiteral("Sicherung")));
    setWindowTitle(sichern_ ? QStringLiteral("Daten-Sicherung") : QStringLiteral("Rück-Sicherung"));

    auto* l = new QVBoxLayout(this);
    auto* oben = new QGroupBox(QStringLiteral("Aktuell eingestelltes Sicherungslaufwerk"), this);
    auto* ol = new QHBoxLayout(oben);
    // Shows pfad_ and is updated by ordnerWaehlen whenever a new folder is chosen.
    pfadAnzeige_ = new QLabel(pfad_, oben);
    pfadAnzeige_->setObjectName(QStringLiteral("Sicherungslaufwerk"));
    // The five buttons are indexed 0 close/cancel, 1 run, 2 test, 3 repair, 4 choose folder; the
    // loops over knopf_ below assume all five exist.
    knopf_[4] = new QPushButton(QStringLiteral("Auswählen..."), oben);
    ol->addWidget(pfadAnzeige_, 1);
    ol->addWidget(knopf_[4]);
    l->addWidget(oben);

    tabs_ = new QTabWidget(this);
    // Backup page.
    auto* s0 = new QWidget(tabs_);
    auto* s0l = new QVBoxLayout(s0);
    auto* g6 = new QGroupBox(QStringLiteral("Auswahl der zu sichernden Dateien"), s0);
    auto* g6l = new QGridLayout(g6);
    // art_ picks the file set for the backup list; auswahl_[2] and [3] belong to the backup page,
    // while auswahl_[0] and [1] are created on the restore page.
    art_[0] = new QRadioButton(QStringLiteral("Mandanten-Daten"), g6);
    art_[1] = new QRadioButton(QStringLiteral("Zusatz-Daten"), g6);
    auswahl_[2] = new QRadioButton(QStringLiteral("Mandant-Nr -->"), g6);
    auswahl_[3] = new QRadioButton(QStringLiteral("Alle Mandanten"), g6);
    // Starts with the open client's number; the validator set later limits input to 0..999.
    nr_[0] = new QLineEdit(QString::number(m_.MandantNr), g6);
    disk_ = new QCheckBox(QStringLiteral("Mit Disketten-Aufteilung"), g6);
    bytes_ = new QLabel(g6);
    bytes_->setObjectName(QStringLiteral("ByteAnzahl"));
    auto* artGruppe = new QWidget(g6);
    auto* artL = new QVBoxLayout(artGruppe);
    artL->setContentsMargins(0, 0, 0, 0);
    artL->addWidget(art_[0]);
    artL->addWidget(art_[1]);
    auto* auswahlGruppe = new QWidget(g6);
    auto* auswahlL = new QGridLayout(auswahlGruppe);
    auswahlL->setContentsMargins(0, 0, 0, 0);
    auswahlL->addWidget(auswahl_[2], 0, 0);
    auswahlL->addWidget(nr_[0], 0, 1);
    auswahlL->addWidget(auswahl_[3], 1, 0);
    g6l->addWidget(artGruppe, 0, 0);
    g6l->addWidget(auswahlGruppe, 0, 1);
    g6l->addWidget(disk_, 1, 0);
    g6l->addWidget(bytes_, 1, 1);
    s0l->addWidget(g6);
    liste_[0] = new QListWidget(s0);
    liste_[0]->setToolTip(QStringLiteral("Liste der zu sichernden Dateien"));
    s0l->addWidget(liste_[0]);
    tabs_->addTab(s0, QStringLiteral("Sicherung"));

    // Restore page.
    auto* s1 = new QWidget(tabs_);
    auto* s1l = new QVBoxLayout(s1);
    auto* g4 = new QGroupBox(QStringLiteral("Auswahl Sicherungssatz"), s1);
    auto* g4l = new QGridLayout(g4);
    // Index 0 means no set is chosen; satzLesen treats 1 as the client-data archive and 2 as the
    // extra-data archive.
    const QString saetze[3] = {QStringLiteral("Kein Sicherungssatz gewählt"), QStringLiteral("Mandanten-Daten"), QStringLiteral("Zusatz-Daten")};
    const QString tipps[3] = {QStringLiteral("Keinen Sicherungssatz benutzen"), QStringLiteral("Mandanten-Sicherungssatz benutzen"),
                              QStringLiteral("Zusatzdaten-Sicherungssatz benutzen")};
    auto* satzGruppe = new QWidget(g4);
    auto* satzL = new QVBoxLayout(satzGruppe);
    satzL->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        satz_[i] = new QRadioButton(saetze[i], satzGruppe);
        satz_[i]->setToolTip(tipps[i]);
        satzL->addWidget(satz_[i]);
        hilfeBei(satz_[i], QStringLiteral("Umschalten zwischen verschiedenen Sicherungssätzen"));
    }
    auto* auswahl1 = new QWidget(g4);
    auto* a1l = new QGridLayout(auswahl1);
    a1l->setContentsMargins(0, 0, 0, 0);
    auswahl_[0] = new QRadioButton(QStringLiteral("Mandant-Nr -->"), auswahl1);
    auswahl_[1] = new QRadioButton(QStringLiteral("Alle Mandanten"), auswahl1);
    nr_[1] = new QLineEdit(QString::number(m_.MandantNr), auswahl1);
    a1l->addWidget(auswahl_[0], 0, 0);
    a1l->addWidget(nr_[1], 0, 1);
    a1l->addWidget(auswahl_[1], 1, 0);
    // When ticked, ausfuehren passes the data folder's "Backup" subfolder to Ruecksichern;
    // otherwise it passes an empty string.
    kopie_ = new QCheckBox(QStringLiteral("Sicherheitskopie erzeugen"), g4);
    info_ = new QLabel(g4);
    info_->setObjectName(QStringLiteral("SicherungsInfo"));
    info_->setWordWrap(true);
    g4l->addWidget(satzGruppe, 0, 0);
    g4l->addWidget(auswahl1, 0, 1);
    g4l->addWidget(kopie_, 1, 0);
    g4l->addWidget(info_, 1, 1);
    s1l->addWidget(g4);
    liste_[1] = new QListWidget(s1);
    liste_[1]->setToolTip(QStringLiteral("Dateiliste des gewählten Sicherungs-Archivs"));
    s1l->addWidget(liste_[1]);
    auto* pruefKnoepfe = new QHBoxLayout;
    knopf_[2] = new QPushButton(QStringLiteral("Testen"), s1);
    knopf_[2]->setToolTip(QStringLiteral("Das gewählte Zip-Archiv testen"));
    knopf_[3] = new QPushButton(QStringLiteral("Reparieren..."), s1);
    knopf_[3]->setToolTip(QStringLiteral("Das gewählte Zip-Archiv versuchen zu reparieren"));
    pruefKnoepfe->addWidget(knopf_[2]);
    pruefKnoepfe->addWidget(knopf_[3]);
    pruefKnoepfe->addStretch();
    s1l->addLayout(pruefKnoepfe);
    tabs_->addTab(s1, QStringLiteral("Rücksicherung"));
    l->addWidget(tabs_);

    // The status row stays hidden until an archive is read or a run starts.
    statusAnzeige_ = new QWidget(this);
    auto* sl = new QHBoxLayout(statusAnzeige_);
    sl->setContentsMargins(0, 0, 0, 0);
    status_ = new QLabel(statusAnzeige_);
    status_->setObjectName(QStringLiteral("StatusAnzeige"));
    balken_ = new QProgressBar(statusAnzeige_);
    // The range is 0..100, matching the Statistics callback, which rounds its value to the nearest
    // integer, e.g. 42.6 shows as 43.
    balken_->setRange(0, 100);
    sl->addWidget(status_, 1);
    sl->addWidget(balken_, 1);
    statusAnzeige_->hide();
    l->addWidget(statusAnzeige_);

    auto* knoepfe = new QHBoxLayout;
    // The label depends on the mode, and the help text set for this button below is built from
    // that label.
    knopf_[1] = new QPushButton(sichern_ ? QStringLiteral("Sichern") : QStringLiteral("Rücksichern"), this);
    knopf_[0] = new QPushButton(QStringLiteral("Schließen"), this);
    knoepfe->addStretch();
    knoepfe->addWidget(knopf_[1]);
    knoepfe->addWidget(knopf_[0]);
    l->addLayout(knoepfe);
    // Gives the buttons the object names Commask0..Commask4; with autoDefault off, focus does not
    // make any of them the dialog's default button.
    for (int i = 0; i < 5; ++i) {
        knopf_[i]->setObjectName(QStringLiteral("Commask%1").arg(i));
        knopf_[i]->setAutoDefault(false);
    }
    // Index 0 is the backup page and 1 the restore page: both lists allow multiple selection and
    // sort their items.
    for (int i = 0; i < 2; ++i) {
        liste_[i]->setSelectionMode(QAbstractItemView::MultiSelection);
        liste_[i]->setSortingEnabled(true);
        nr_[i]->setValidator(new QIntValidator(0, 999, nr_[i]));
        nr_[i]->setMaximumWidth(70);
        art_[i]->setToolTip(QStringLiteral("Manuelle Auswahl der Sicherungsdateien"));
        hilfeBei(art_[i], QStringLiteral("Welche Sicherungsdateien sollen vorausgewählt werden?"));
    }
    for (QRadioButton* r : auswahl_)
        r->setToolTip(QStringLiteral("Manuelle Auswahl der Sicherungsdateien"));
    hilfeBei(knopf_[0], QStringLiteral("Aktion abbrechen bzw. Fenster schließen"));
    frame::HilfezeileSetzen(knopf_[1], knopf_[1]->text() + QStringLiteral(" durchführen"));
    hilfeBei(knopf_[2], QStringLiteral("Sicherungssatz testen"));
    hilfeBei(knopf_[3], QStringLiteral("Sicherungssatz versuchen zu reparieren"));
    hilfeBei(knopf_[4], QStringLiteral("Sicherungslaufwerk einstellen"));
    hilfeBei(disk_, disk_->text() + QStringLiteral(" ein/ausschalten"));
    hilfeBei(kopie_, QStringLiteral("Vor dem Rücksichern eine automatische Kopie im \\Backup-Verzeichnis anlegen"));
    hilfeBei(liste_[0], QStringLiteral("Diese Dateien können gesichert werden"));
    hilfeBei(liste_[1], QStringLiteral("Diese Dateien können rückgesichert werden"));
    hilfeBei(nr_[0], QStringLiteral("Eingabe der Mandant-Nr zum Sichern"));
    hilfeBei(nr_[1], QStringLiteral("Eingabe der Mandant-Nr zum Rücksichern"));

    // Disk spanning is not available: the box stays visible but can never be ticked.
    disk_->setChecked(false);
    disk_->setEnabled(false);
    // When nothing is stored, the restore copy defaults to "1", i.e. ticked.
    kopie_->setChecked(option(registry::GetSetting(registry::App, Abschnitt, QStringLiteral("RückSichernOptionen"), QStringLiteral("1"))));
    // Start state: client data, a single client on both pages, no restore set chosen.
    art_[0]->setChecked(true);
    auswahl_[2]->setChecked(true);
    auswahl_[0]->setChecked(true);
    satz_[0]->setChecked(true);
    // Only the tab for the mode is enabled, e.g. in restore mode i == 0 gives false and i == 1
    // gives true, so only tab 1 is usable.
    for (int i = 0; i < 2; ++i)
        tabs_->setTabEnabled(i, (i == 0) == sichern_);
    tabs_->setCurrentIndex(sichern_ ? 0 : 1);

    // Goes through the overridden reject(), so during a run this button cancels instead of
    // closing.
    connect(knopf_[0], &QPushButton::clicked, this, &ZipSicherung::reject);
    connect(knopf_[1], &QPushButton::clicked, this, &ZipSicherung::ausfuehren);
    connect(knopf_[2], &QPushButton::clicked, this, [this] { pruefen(false); });
    connect(knopf_[3], &QPushButton::clicked, this, [this] { pruefen(true); });
    connect(knopf_[4], &QPushButton::clicked, this, &ZipSicherung::ordnerWaehlen);
    for (QRadioButton* r : art_)
        connect(r, &QRadioButton::clicked, this, &ZipSicherung::backupListeFuellen);
    for (QRadioButton* r : satz_)
        connect(r, &QRadioButton::clicked, this, &ZipSicherung::satzLesen);
    // The index passed selects both the list and the number field: 0 for backup, 1 for restore.
    connect(auswahl_[2], &QRadioButton::clicked, this, [this] { mandantMarkieren(0); });
    connect(auswahl_[3], &QRadioButton::clicked, this, [this] { alleMarkieren(0); });
    connect(auswahl_[0], &QRadioButton::clicked, this, [this] { mandantMarkieren(1); });
    connect(auswahl_[1], &QRadioButton::clicked, this, [this] { alleMarkieren(1); });
    // Typing a number reselects at once; backupListeFuellen and satzLesen block this signal when
    // they reset the field themselves.
    connect(nr_[0], &QLineEdit::textChanged, this, [this] { mandantMarkieren(0); });
    connect(nr_[1], &QLineEdit::textChanged, this, [this] { mandantMarkieren(1); });
    for (QListWidget* li : liste_)
        connect(li, &QListWidget::itemSelectionChanged, this, &ZipSicherung::auswahlGeaendert);
    resize(720, 620);
}

ZipSicherung::~ZipSicherung() = default;

// The first activation is queued with a zero timer so it runs after the dialog is on screen; later
// shows queue nothing once aktiviert_ is set.
void ZipSicherung::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!aktiviert_)
        QTimer::singleShot(0, this, &ZipSicherung::aktivieren);
}

void ZipSicherung::aktivieren()
{
    // If the dialog is shown again before the queued call runs, it is queued twice; this flag lets
    // only the first call proceed.
    if (aktiviert_)
        return;
    aktiviert_ = true;
    // In backup mode, focus goes to the run button only when a selection with bytes enabled it; in
    // restore mode, no set is chosen, so the hint text appears.
    if (sichern_) {
        backupListeFuellen();
        if (knopf_[1]->isEnabled())
            knopf_[1]->setFocus();
    } else {
        satz_[0]->setChecked(true);
        satzLesen();
        satz_[0]->setFocus();
    }
}

// True when the current mode's page selects client data: art_[0] in backup mode, satz_[1] in
// restore mode; extra data or no set gives false.
bool ZipSicherung::mandantenSatz() const { return sichern_ ? art_[0]->isChecked() : satz_[1]->isChecked(); }

// Rebuilds the backup list from dateien_, which keeps each file's size for the byte sum; blocking
// signals avoids one auswahlGeaendert per added item.
void ZipSicherung::backupListeFuellen()
{
    const QSignalBlocker b(liste_[0]);
    liste_[0]->clear();
    const bool mandanten = art_[0]->isChecked();
    dateien_ = mandanten ? MandantenDateien(m_.DatenPfad) : ZusatzDateien(teile_);
    for (const SicherungsDatei& d : dateien_)
        liste_[0]->addItem(d.name);
    // The client number controls only apply to client data and are disabled for extra data.
    for (QWidget* w : {static_cast<QWidget*>(auswahl_[2]), static_cast<QWidget*>(auswahl_[3]), static_cast<QWidget*>(nr_[0])})
        w->setEnabled(mandanten);
    // Extra data is always fully selected; client data is either fully selected or reduced to the
    // open client's file.
    if (!mandanten)
        alleMarkieren(0);
    else if (auswahl_[3]->isChecked())
        alleMarkieren(0);
    else {
        // The open client's file, whatever number the field shows.
        const QSignalBlocker bn(nr_[0]);
        nr_[0]->setText(QString::number(m_.MandantNr));
        mandantMarkieren(0);
    }
    auswahlGeaendert();
}

// Clears the selection and selects only the first item that IstMandantenDatei matches for the
// typed number; text that does not parse, such as an empty field, leaves nothing selected, which
// disables the run button. The current row moves to 0 without changing the selection.
void ZipSicherung::mandantMarkieren(int i)
{
    QListWidget* l = liste_[i];
    {
        const QSignalBlocker b(l);
        l->clearSelection();
        bool ok = false;
        const int nr = nr_[i]->text().toInt(&ok);
        if (ok)
            for (int z = 0; z < l->count(); ++z)
                if (IstMandantenDatei(l->item(z)->text(), nr)) {
                    l->item(z)->setSelected(true);
                    break;
                }
        if (l->count() > 0)
            l->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    auswahlGeaendert();
}

// Selects every item; on an empty list nothing happens apart from the final update.
void ZipSicherung::alleMarkieren(int i)
{
    QListWidget* l = liste_[i];
    {
        const QSignalBlocker b(l);
        for (int z = 0; z < l->count(); ++z)
            l->item(z)->setSelected(true);
        if (l->count() > 0)
            l->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    auswahlGeaendert();
}

// Skipped during a run. For a backup, the sizes of the dateien_ entries whose name is selected are
// added up: two selected files of 1000 and 2500 bytes show 3,500 and enable the run. A total of 0,
// even with files selected, keeps it disabled. For a restore, any selection enables it.
void ZipSicherung::auswahlGeaendert()
{
    if (laeuft_)
        return;
    if (sichern_) {
        std::int64_t summe = 0;
        const QStringList namen = markierte(liste_[0]);
        for (const SicherungsDatei& d : dateien_)
            if (namen.contains(d.name))
                summe += d.groesse;
        bytes_->setText(QStringLiteral("Zu sichernde Bytes: ") + basis::Format(summe, QStringLiteral("###,###,###,###,##0")));
        knopf_[1]->setEnabled(summe > 0);
    } else {
        knopf_[1]->setEnabled(!markierte(liste_[1]).isEmpty());
    }
}

// Builds a fresh callback set for each call. The callbacks capture this, and their processEvents
// calls keep the dialog responsive, so a click on the cancel button reaches reject(), sets
// abbruch_, and ProcessMessages returns it to stop the run.
ziparchiv::ZipEreignisse ZipSicherung::ereignisse()
{
    ziparchiv::ZipEreignisse e;
    const auto text = [this](const QString& t) {
        status_->setText(t);
        QApplication::processEvents();
    };
    e.ProcessStarted = [this] { balken_->setValue(0); };
    e.Statistics = [this](double p) {
        balken_->setValue(static_cast<int>(std::nearbyint(p)));
        QApplication::processEvents();
    };
    e.FileStartedCompressing = [text](const QString& n, std::int64_t) { text(n + QStringLiteral(" wird komprimiert...")); };
    e.FileCompressed = [text](const QString&) { text(QStringLiteral("Zip-Archiv wird aktualisiert...")); };
    e.FileStartedDecompressing = [text](const QString& n, std::int64_t) { text(n + QStringLiteral(" wird entpackt...")); };
    e.FileDecompressed = [text](const QString&) { text(QStringLiteral("Zip-Archiv wird entpackt...")); };
    e.ProcessMessages = [this] {
        QApplication::processEvents();
        return abbruch_;
    };
    // Restores the cursor before showing the box. If the run was already cancelled, it returns
    // true without asking; otherwise a Yes answer sets abbruch_ and returns true to stop.
    e.OnError = [this](int code, const QString& lib) {
        QApplication::restoreOverrideCursor();
        if (abbruch_)
            return true;
        const bool rueck = !sichern_;
        const auto a = dialoge::MsgBox(QStringLiteral("Ein Fehler ist bei der ") + (rueck ? QStringLiteral("Rück-") : QString()) +
                                           QStringLiteral("Sicherung aufgetreten!") + CR + CR + QStringLiteral("Nr: ") + QString::number(code) + CR +
                                           ziparchiv::ZipFehlertext(code, sichern_, lib) + CR + CR +
                                           QStringLiteral("Soll die Aktion abgebrochen werden?"),
                                       dialoge::vbJaNein | dialoge::vbFrage);
        abbruch_ = a == dialoge::vbJa;
        return abbruch_;
    };
    return e;
}

// Switches the run state: the close button reads "Abbruch", the tabs and buttons 1..4 are
// disabled, and the wait cursor is pushed with true and popped with false, so calls must come in
// pairs.
void ZipSicherung::laeuft(bool ja)
{
    laeuft_ = ja;
    knopf_[0]->setText(ja ? QStringLiteral("Abbruch") : QStringLiteral("Schließen"));
    tabs_->setEnabled(!ja);
    for (int i = 1; i <= 4; ++i)
        knopf_[i]->setEnabled(!ja);
    if (ja)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Reads the chosen set's archive into the restore list. With no set chosen, it clears the list,
// disables run, test and repair, shows a hint and returns early.
void ZipSicherung::satzLesen()
{
    liste_[1]->clear();
    // Maps the radio buttons to 0, 1 or 2, e.g. satz_[2] checked gives 2, which means extra data.
    const int satz = satz_[1]->isChecked() ? 1 : satz_[2]->isChecked() ? 2 : 0;
    const bool mandanten = satz == 1;
    for (QWidget* w : {static_cast<QWidget*>(auswahl_[0]), static_cast<QWidget*>(auswahl_[1]), static_cast<QWidget*>(nr_[1])})
        w->setEnabled(mandanten);
    if (satz == 0) {
        knopf_[1]->setEnabled(false);
        knopf_[2]->setEnabled(false);
        knopf_[3]->setEnabled(false);
        statusAnzeige_->hide();
        info_->setText(QStringLiteral("Bitte 'Mandanten-Daten' oder 'Zusatz-Daten' auswählen, um die Rücksicherung vorzubereiten."));
        return;
    }
    abbruch_ = false;
    statusAnzeige_->show();
    status_->setText(QStringLiteral("Zip-Archiv wird eingelesen..."));
    QApplication::processEvents();
    satzBezeichnung_ = SatzBezeichnung(mandanten);
    const QString archiv = ArchivName(pfad_, stamm_, mandanten);
    QList<ziparchiv::FileInfo> eintraege;
    ziparchiv::Auflisten(archiv, eintraege, ereignisse());
    {
        const QSignalBlocker b(liste_[1]);
        for (const ziparchiv::FileInfo& f : eintraege)
            liste_[1]->addItem(f.name);
    }
    // The date line appears only when the archive file exists; otherwise info_ keeps its previous
    // text.
    if (QFileInfo::exists(archiv))
        info_->setText(satzBezeichnung_ + QStringLiteral(" vom: ") + basis::CStr(basis::Wert(QFileInfo(archiv).lastModified())));
    // After a cancel during reading, it falls back to "no set"; the recursive call ends because
    // set 0 returns early.
    if (abbruch_) {
        satz_[0]->setChecked(true);
        satzLesen();
        return;
    }
    // Testing and repairing work on the entries read: without any (a damaged or empty archive) neither
    // is offered.
    knopf_[2]->setEnabled(liste_[1]->count() > 0);
    knopf_[3]->setEnabled(liste_[1]->count() > 0);
    {
        const QSignalBlocker bn(nr_[1]);
        nr_[1]->setText(QString::number(m_.MandantNr));
    }
    // Extra data, or "all clients", selects every entry; otherwise the number field is reset to
    // the open client and only that file is selected.
    if (!mandanten || auswahl_[1]->isChecked())
        alleMarkieren(1);
    else
        mandantMarkieren(1);
    // Reports failure when the archive gave no entries or nothing got selected, e.g. the open
    // client has no file in the archive.
    const bool ok = liste_[1]->count() > 0 && !markierte(liste_[1]).isEmpty();
    knopf_[1]->setEnabled(ok);
    status_->setText(QStringLiteral("Zip-Archiv wurde ") + (ok ? QString() : QStringLiteral("nicht ")) + QStringLiteral("erfolgreich eingelesen"));
}

void ZipSicherung::ausfuehren()
{
    // A restore runs only after OK; any other answer returns before anything changes.
    if (!sichern_ &&
        dialoge::MsgBox(QStringLiteral("Bei einer Rücksicherung werden grundsätzlich vorhandene Daten") + CR +
                            QStringLiteral("mit den gesicherten Daten im Sicherungssatz überschrieben.") + CR + CR +
                            QStringLiteral("Falls Sie die Rücksicherung irrtümlich gewählt haben sollten,") + CR +
                            QStringLiteral("können Sie jetzt noch abbrechen.") + CR + CR + QStringLiteral("Rücksicherung jetzt durchführen?"),
                        dialoge::vbOKAbbrechen | dialoge::vbAusruf | dialoge::vbStandard2, windowTitle()) != dialoge::vbOK)
        return;
    abbruch_ = false;
    laeuft(true);
    statusAnzeige_->show();
    status_->setText(QString());
    const bool mandanten = mandantenSatz();
    // Client data works in the data folder; extra data uses the folder of the second part of
    // teile_, or an empty string when there are fewer than two parts.
    const QString ordner = mandanten ? hilfen::MitBackslash(m_.DatenPfad) : (teile_.size() > 1 ? teile_[1].ordner : QString());
    const QString archiv = ArchivName(pfad_, stamm_, mandanten);
    ziparchiv::Ergebnis r;
    if (sichern_) {
        satzBezeichnung_ = SatzBezeichnung(mandanten);
        // Creates the backup folder and any missing parents; an existing folder is no problem.
        QDir().mkpath(pfad_);
        r = Sichern(archiv, ordner, markierte(liste_[0]), mandanten, ereignisse());
    } else {
        satzBezeichnung_ = SatzBezeichnung(mandanten);
        const QString backup = kopie_->isChecked() ? hilfen::MitBackslash(m_.DatenPfad) + QStringLiteral("Backup") : QString();
        r = Ruecksichern(archiv, ordner, markierte(liste_[1]), mandanten, SatzMuster(mandanten, teile_), backup, ereignisse());
    }
    // A cancel reported in the result also sets the flag, so the status line says "abgebrochen".
    if (r.abgebrochen)
        abbruch_ = true;
    status_->setText((sichern_ ? QStringLiteral("Sicherung") : QStringLiteral("Rücksicherung")) + QLatin1Char(' ') +
                     (abbruch_ ? QStringLiteral("abgebrochen") : QStringLiteral("beendet")));
    balken_->setValue(0);
    laeuft(false);
    // Called after laeuft(false), because it returns early while laeuft_ is still set.
    auswahlGeaendert();
    if (!r.abgelehnt.isEmpty()) {
        // When nothing was restored the message says so first: the files on disk are all as they were.
        const QString kopf = !sichern_ && r.code == ziparchiv::AlleAbgelehnt
                                 ? ziparchiv::ZipFehlertext(r.code, false, r.bibliotheksText) + CR + CR + QStringLiteral("Abgelehnt wurden:")
                                 : QStringLiteral("Folgende Dateien wurden nicht ") +
                                       (sichern_ ? QStringLiteral("gesichert") : QStringLiteral("zurückgesichert")) + QStringLiteral(":");
        dialoge::MsgBox(kopf + CR + CR + r.abgelehnt.join(CR), dialoge::vbNurOK | dialoge::vbAusruf);
    }
}

// Tests or repairs the archive of the current set; a repair needs a Yes first. Unlike laeuft(), it
// sets the run state by hand without disabling the tabs or setting the wait cursor.
void ZipSicherung::pruefen(bool reparieren)
{
    if (reparieren &&
        dialoge::MsgBox(QStringLiteral("Der Reparatur-Versuch sollte nur dann erfolgen, wenn ein Zugriff auf das Sicherungs-Archiv nicht mehr möglich ist.") +
                            CR + CR +
                            QStringLiteral("Da die Reparatur nicht garantiert werden kann, sollte sicherheitshalber vorher die Zip-Datei umkopiert werden und "
                                           "erst dann der Reparatur-Versuch gestartet werden.") +
                            CR + CR + QStringLiteral("Reparatur jetzt starten?"),
                        dialoge::vbJaNein | dialoge::vbAusruf | dialoge::vbStandard2) != dialoge::vbJa)
        return;
    statusAnzeige_->hide();
    abbruch_ = false;
    laeuft_ = true;
    knopf_[0]->setText(QStringLiteral("Abbruch"));
    for (int i = 1; i <= 4; ++i)
        knopf_[i]->setEnabled(false);
    // In restore mode the archive follows satz_[1], so the client archive when it is checked and
    // the extra-data archive otherwise.
    const QString archiv = ArchivName(pfad_, stamm_, mandantenSatz());
    const ziparchiv::Ergebnis r = reparieren ? ziparchiv::Retten(archiv, ereignisse()) : ziparchiv::Testen(archiv, ereignisse());
    QApplication::processEvents();
    QString text;
    // An error code takes precedence over a cancel in the message; rejected names are appended
    // after the error text.
    if (r.code != ziparchiv::Ok) {
        text = (reparieren ? QStringLiteral("Beim Reparieren wurden Fehler festgestellt! ") : QStringLiteral("Beim Prüfen wurden Fehler festgestellt! ")) +
               CR + CR + ziparchiv::ZipFehlertext(r.code, false, r.bibliotheksText) + CR + CR +
               QStringLiteral("Die Sicherung sollte erneut erstellt werden.");
        if (!r.abgelehnt.isEmpty())
            text += CR + CR + r.abgelehnt.join(CR);
    } else if (abbruch_ || r.abgebrochen) {
        text = reparieren ? QStringLiteral("Die Reparatur wurde abgebrochen.") : QStringLiteral("Die Prüfung wurde abgebrochen.");
    } else {
        text = reparieren ? QStringLiteral("Das Zip-Archiv wurde erfolgreich repariert und sollte wieder benutzbar sein.")
                          : QStringLiteral("Das Zip-Archiv wurde erfolgreich geprüft, Fehler wurden nicht festgestellt.");
    }
    laeuft_ = false;
    knopf_[0]->setText(QStringLiteral("Schließen"));
    for (int i = 1; i <= 4; ++i)
        knopf_[i]->setEnabled(true);
    // Buttons 1..4 are re-enabled together; then the run button is recalculated from the restore
    // selection.
    knopf_[1]->setEnabled(liste_[1]->count() > 0 && !markierte(liste_[1]).isEmpty());
    dialoge::MsgBox(text, dialoge::vbNurOK);
}

// An empty answer counts as cancel and keeps the old folder. In restore mode the list is reset to
// "no set" because its entries came from the previous folder's archive.
void ZipSicherung::ordnerWaehlen()
{
    const QString neu = dialoge::dienst().ordner(
        QStringLiteral("Bitte wählen Sie das Sicherungslaufwerk / Verzeichnis aus\r\nAlte Einstellung: ") + pfad_, pfad_);
    if (neu.isEmpty())
        return;
    pfad_ = hilfen::MitBackslash(neu);
    pfadAnzeige_->setText(pfad_);
    if (!sichern_) {
        satz_[0]->setChecked(true);
        satzLesen();
    }
}

// During a run this only sets abbruch_, which the callbacks return to stop the run, and the dialog
// stays open. Otherwise it saves the folder, always stores "0" for SichernOptionen, stores the
// restore-copy tick as "1" or "0", and closes.
void ZipSicherung::reject()
{
    if (laeuft_) {
        abbruch_ = true;
        QApplication::processEvents();
        return;
    }
    registry::SaveSetting(registry::App, Abschnitt, QStringLiteral("Laufwerk"), pfad_);
    registry::SaveSetting(registry::App, Abschnitt, QStringLiteral("SichernOptionen"), QStringLiteral("0"));
    registry::SaveSetting(registry::App, Abschnitt, QStringLiteral("RückSichernOptionen"), kopie_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::reject();
}

// Closing the window during a run is refused and turned into a cancel; otherwise the base class
// handles it.
void ZipSicherung::closeEvent(QCloseEvent* e)
{
    if (laeuft_) {
        abbruch_ = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Registers the dialog under "ZipSicherung": the factory builds it for the current client and
// takes its options from the "SicherungOptionen" input as a list.
void ZipSicherungRegistrieren()
{
    frame::registriereFenster(QStringLiteral("ZipSicherung"), [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        return new ZipSicherung(data::aktuellerMandant(), a.eingaben.value(QStringLiteral("SicherungOptionen")).toList(), eltern);
    });
}

} // namespace mandanten::fenster
