/*
 * Implements two modal windows over the current client row of TabMandanten. ZQDatenBank has two
 * identical panels, one for the bookkeeping database and one for the banking database, each with a
 * folder tree and a list of matching files; OK writes the chosen full paths back through
 * MandantenFelderSchreiben. FiBuKonten builds one row of edits per FiBuZeile (booking text, debit
 * account and cost centre, credit account and cost centre) and remembers each edit's loaded text,
 * so that closing writes only the fields that changed. Its "Datenbank einstellen" button opens
 * ZQDatenBank and rereads the stored path afterwards. Two static hooks can replace the chart popup
 * and the modal display of that dialog.
 */
#include "abschluss/fenster/FiBuKonten.h"

#include "abschluss/BuchExport.h"
#include "abschluss/FiBuKonten.h"
#include "abschluss/ZahlungsExport.h"
#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/fenster/Fensterfabrik.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace abschluss::fenster {

namespace {
// The hooks are function-local statics, so they are built on first use whatever the static
// initialisation order is; an empty function means the interactive default is used.
FiBuKonten::ChartWahl& chartWahl()
{
    static FiBuKonten::ChartWahl f;
    return f;
}
FiBuKonten::DatenbankZeigen& datenbankZeigen()
{
    static FiBuKonten::DatenbankZeigen f;
    return f;
}
} // namespace

void FiBuKonten::setzeChartWahl(ChartWahl f) { chartWahl() = std::move(f); }
void FiBuKonten::setzeDatenbankZeigen(DatenbankZeigen f) { datenbankZeigen() = std::move(f); }
// With a hook installed, the dialog is handed to it and exec() is never called; otherwise the
// dialog runs modally here.
void FiBuKonten::zeigeDatenbank(ZQDatenBank& d)
{
    if (datenbankZeigen())
        datenbankZeigen()(d);
    else
        d.exec();
}

// ---- "Datenbanken für ZQ-Programme einstellen" ----

ZQDatenBank::ZQDatenBank(data::Mandant& m, bool sepa, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), m_(m), sepa_(sepa)
{
    setObjectName(u"ZQDatenBank"_s);
    setWindowTitle(u"Datenbanken für ZQ-Programme einstellen"_s);
    setModal(true);
    setzePlatzSpeichern(false);
    // The client field that the banking panel reads and writes depends on the variant, so both the
    // constructor and uebernehmen use this name.
    bankFeld_ = BankFeld(sepa_);
    const QString bankName = frame::BankProgrammNameFuer(sepa_);
    // Panel 0 lists every file matching the ZQBU pattern; panel 1 lists only the single database
    // name of the chosen variant.
    muster_[0] = u"ZQBU???*.MDB"_s;
    muster_[1] = sepa_ ? u"ZQSEPA.MDB"_s : u"ZQDTA.MDB"_s;
    dao::Recordset& rs = *m_.GlobaleRecordsets(data::Mandant::TabMandanten);
    // If reading a field raises an error, it is swallowed and the paths not yet read stay empty,
    // so showEvent skips those panels.
    try {
        pfad_[0] = rs[u"ZQBuchDatenbank"_s].alsText();
        pfad_[1] = rs[bankFeld_].alsText();
    } catch (const basis::Fehler&) {
    }
    auto* l = new QVBoxLayout(this);
    const QString titel[2] = {u"Datenbank aus ZQ-Buch für Windows"_s, u"Datenbank aus "_s + bankName};
    for (int p = 0; p < 2; ++p) {
        auto* g = new QGroupBox(titel[p], this);
        // Each panel has its own model listing only directories, so the tree shows folders and the
        // file list beside it shows the database files.
        modell_[p] = new QFileSystemModel(this);
        modell_[p]->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
        modell_[p]->setRootPath(u"/"_s);
        baum_[p] = new QTreeView(g);
        baum_[p]->setModel(modell_[p]);
        // Only column 0, the name, stays visible.
        for (int s = 1; s < modell_[p]->columnCount(); ++s)
            baum_[p]->hideColumn(s);
        baum_[p]->header()->hide();
        baum_[p]->setToolTip(u"Verzeichnis einstellen für die Datenbank aus "_s + (p == 0 ? u"ZQ-Buch für Windows"_s : bankName));
        dateien_[p] = new QListWidget(g);
        dateien_[p]->setToolTip(u"Datenbank auswählen für "_s + (p == 0 ? u"ZQ-Buch für Windows"_s : bankName));
        einstellung_[p] = new QLabel(g);
        auto* gl = new QGridLayout(g);
        gl->addWidget(baum_[p], 0, 0);
        gl->addWidget(dateien_[p], 0, 1);
        gl->addWidget(einstellung_[p], 1, 0, 1, 2);
        l->addWidget(g);
        // Clicking and activating both open the clicked folder; p is captured by value so each
        // lambda serves its own panel.
        connect(baum_[p], &QTreeView::clicked, this, [this, p](const QModelIndex& i) { ordnerWaehlen(p, modell_[p]->filePath(i)); });
        connect(baum_[p], &QTreeView::activated, this, [this, p](const QModelIndex& i) { ordnerWaehlen(p, modell_[p]->filePath(i)); });
        connect(dateien_[p], &QListWidget::currentRowChanged, this, [this, p] { dateiGewaehlt(p); });
        // Both panels start at the working directory; showEvent later moves them to the stored
        // paths.
        ordnerWaehlen(p, QDir::currentPath());
    }
    ok_ = new QPushButton(u"OK"_s, this);
    abbruch_ = new QPushButton(u"Abbruch"_s, this);
    ok_->setAutoDefault(false);
    abbruch_->setAutoDefault(false);
    auto* k = new QHBoxLayout;
    k->addStretch();
    k->addWidget(ok_);
    k->addWidget(abbruch_);
    l->addLayout(k);
    connect(ok_, &QPushButton::clicked, this, &ZQDatenBank::uebernehmen);
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 560);
}

void ZQDatenBank::ordnerWaehlen(int panel, const QString& ordner)
{
    ordner_[panel] = ordner;
    const QModelIndex i = modell_[panel]->index(ordner);
    if (i.isValid()) {
        baum_[panel]->setCurrentIndex(i);
        baum_[panel]->scrollTo(i);
    }
    // Signals are blocked while the list is refilled and the row is reset to -1, so dateiGewaehlt
    // does not fire and the label keeps its text; with no current item, uebernehmen leaves that
    // panel's field untouched.
    dateien_[panel]->blockSignals(true);
    dateien_[panel]->clear();
    // The patterns are compared without regard to case, as the original's file system did.
    dateien_[panel]->addItems(QDir(ordner).entryList({muster_[panel]}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    dateien_[panel]->setCurrentRow(-1);
    dateien_[panel]->blockSignals(false);
}

// Shows the path that OK would store: the folder through MitBackslash, then the file name, all
// upper-cased.
void ZQDatenBank::dateiGewaehlt(int panel)
{
    const QListWidgetItem* e = dateien_[panel]->currentItem();
    if (!e)
        return;
    einstellung_[panel]->setText(u"aktuelle Einstellung: "_s + (hilfen::MitBackslash(ordner_[panel]) + e->text()).toUpper());
}

void ZQDatenBank::showEvent(QShowEvent* e)
{
    steuerelemente::Fensterbasis::showEvent(e);
    // The stored paths are checked only on the first show, so reopening the same dialog does not
    // repeat the messages.
    if (gezeigt_)
        return;
    gezeigt_ = true;
    for (int p = 0; p < 2; ++p) {
        if (pfad_[p].isEmpty())
            continue;
        // The stored path is mapped through FremdPfad before the existence check, while the
        // message shows the stored text unchanged.
        const QString echt = FremdPfad(m_, pfad_[p]);
        if (!hilfen::DateiExistiert(echt)) {
            const QString text = p == 0 ? u"Die aktuelle Einstellung für die ZQ-Buch-Datenbank stimmt nicht!"_s
                                        : u"Die aktuelle Einstellung für die ZQ-"_s + (sepa_ ? u"SEPA"_s : u"DTA"_s) + u"-Datenbank stimmt nicht!"_s;
            dialoge::MsgBox(text + u"\r\r"_s + pfad_[p], dialoge::vbNurOK);
            continue;
        }
        const QFileInfo fi(echt);
        // Signals are not blocked here, so selecting the matching entry fires currentRowChanged
        // and fills the label; names are compared upper-cased, so case does not matter.
        ordnerWaehlen(p, fi.absolutePath());
        for (int i = 0; i < dateien_[p]->count(); ++i)
            if (dateien_[p]->item(i)->text().toUpper() == fi.fileName().toUpper()) {
                dateien_[p]->setCurrentRow(i);
                break;
            }
    }
}

void ZQDatenBank::uebernehmen()
{
    QMap<QString, QVariant> neu;
    // Only panels with a selected file contribute: choosing just a banking file writes bankFeld_
    // and leaves ZQBuchDatenbank as stored.
    for (int p = 0; p < 2; ++p)
        if (const QListWidgetItem* e = dateien_[p]->currentItem())
            neu.insert(p == 0 ? u"ZQBuchDatenbank"_s : bankFeld_, hilfen::MitBackslash(ordner_[p]) + e->text());
    try {
        MandantenFelderSchreiben(m_, neu);
    } catch (const basis::Fehler&) {
        // The old paths stay; the dialog closes as after a save.
    }
    accept();
}

// ---- "FiBu-Konten für Buchungs-Schnittstelle" ----

FiBuKonten::FiBuKonten(data::Mandant& m, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), m_(m)
{
    setObjectName(u"FiBuKonten"_s);
    setWindowTitle(u"FiBu-Konten für Buchungs-Schnittstelle"_s);
    setModal(true);
    setzePlatz(80);
    dao::Recordset& rs = *m_.GlobaleRecordsets(data::Mandant::TabMandanten);
    // Reads one client field as text. dbSingle fields are shown as whole numbers truncated by the
    // cast (4711.0 becomes "4711") and null as empty; any field error also yields empty text.
    const auto lesen = [&](const QString& name) {
        try {
            const dao::Field f = rs[name];
            if (f.Type() == dao::dbSingle)
                return f.istNull() ? QString() : QString::number(static_cast<qint64>(f.alsDouble()));
            return f.alsText();
        } catch (const basis::Fehler&) {
            return QString();
        }
    };
    auto* raster = new QGridLayout;
    raster->addWidget(new QLabel(u"Buchungstext in der Buchungsliste"_s, this), 0, 0);
    raster->addWidget(new QLabel(u"Soll- Konto Kostenstelle"_s, this), 0, 1, 1, 2);
    raster->addWidget(new QLabel(u"Haben- Konto Kostenstelle"_s, this), 0, 3, 1, 2);
    // An empty name means this row has no such column, and the grid cell stays blank. Each edit is
    // named after its field and registered in felder_, and its starting text goes into geladen_ so
    // done can tell what changed.
    const auto neuesFeld = [&](const QString& name, int zeile, int spalte, int laenge, const QString& tip, bool zahl) {
        if (name.isEmpty())
            return;
        QLineEdit* e = zahl ? new steuerelemente::GanzzahlEingabe(this) : new QLineEdit(this);
        e->setText(lesen(name));
        e->setObjectName(name);
        e->setMaxLength(laenge);
        e->setToolTip(tip);
        // Cost centres outside 0 to 9999999999 are reported and set to the lower bound.
        if (zahl)
            feldBinden({QString(), e, 0, 9999999999LL, {}, name});
        felder_.insert(name, e);
        geladen_.insert(name, e->text());
        raster->addWidget(e, zeile, spalte);
    };
    int zeile = 1;
    for (const FiBuZeile& z : FiBuZeilen()) {
        // The Minijob row gets an explanatory tooltip; every other text uses its tag.
        const bool minijob = z.text == u"FiBuText MinijobPauschalsteuer"_s;
        neuesFeld(z.text, zeile, 0, 50,
                  minijob ? u"Separate Werte für Minijob Pauschalsteuer ausweisen, wenn ein Buchungstext eingetragen ist"_s : z.tag, false);
        // The tag is also the placeholder, so a blank booking text shows the default wording
        // greyed out.
        felder_.value(z.text)->setPlaceholderText(z.tag);
        neuesFeld(z.sollKonto, zeile, 1, 10, u"FiBu-Konto Soll"_s, false);
        neuesFeld(z.sollKosten, zeile, 2, 10, u"FiBu-Kostenstelle"_s, true);
        neuesFeld(z.habenKonto, zeile, 3, 10, u"FiBu-Konto Haben"_s, false);
        neuesFeld(z.habenKosten, zeile, 4, 10, u"FiBu-Kostenstelle"_s, true);
        ++zeile;
    }
    // The path is read-only here and changes only through vorgabenEinsetzen or the database
    // dialog.
    datenbank_ = new QLineEdit(lesen(u"ZQBuchDatenbank"_s), this);
    datenbank_->setEnabled(false);
    datenbank_->setToolTip(u"Datenbank aus ZQ-Buch Windows"_s);
    datenbankGeladen_ = datenbank_->text();
    raster->addWidget(datenbank_, zeile, 0, 1, 5);
    vorgabe_ = new QPushButton(u"Vorgabewerte einsetzen"_s, this);
    datenbankKnopf_ = new QPushButton(u"Datenbank einstellen"_s, this);
    schliessen_ = new QPushButton(u"Schließen"_s, this);
    for (QPushButton* k : {vorgabe_, datenbankKnopf_, schliessen_})
        k->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(datenbankKnopf_);
    knoepfe->addStretch();
    knoepfe->addWidget(vorgabe_);
    knoepfe->addWidget(schliessen_);
    auto* l = new QVBoxLayout(this);
    l->addLayout(raster);
    l->addLayout(knoepfe);
    connect(vorgabe_, &QPushButton::clicked, this, &FiBuKonten::vorgabenEinsetzen);
    connect(datenbankKnopf_, &QPushButton::clicked, this, &FiBuKonten::datenbankEinstellen);
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::reject);
}

void FiBuKonten::vorgabenEinsetzen()
{
    // The hook's result or the menu choice is mapped to 1 or 2; Abbruch or dismissing the menu
    // gives a null action and so 0, which leaves all fields unchanged.
    int wahl = 0;
    if (chartWahl()) {
        wahl = chartWahl()(vorgabe_);
    } else {
        QMenu menue(this);
        QAction* a1 = menue.addAction(u"Vorgabewerte aus Datev SR 03 einsetzen"_s);
        QAction* a2 = menue.addAction(u"Vorgabewerte aus Datev SR 04 einsetzen"_s);
        menue.addSeparator();
        menue.addAction(u"Abbruch"_s);
        QAction* gewaehlt = menue.exec(vorgabe_->mapToGlobal(QPoint(0, vorgabe_->height())));
        wahl = gewaehlt == a1 ? 1 : gewaehlt == a2 ? 2 : 0;
    }
    if (wahl != 1 && wahl != 2)
        return;
    // Only empty booking texts receive their tag, and the Minijob text is never filled in, since a
    // text there switches on separate values.
    for (const FiBuZeile& z : FiBuZeilen()) {
        QLineEdit* t = felder_.value(z.text);
        if (z.text != u"FiBuText MinijobPauschalsteuer"_s && t && t->text().isEmpty())
            t->setText(z.tag);
    }
    if (datenbank_->text().isEmpty())
        datenbank_->setText(BuchDatenbankVorschlag(m_));
    // Accounts are overwritten even when already filled, unlike the texts; names from SkrKonten
    // without an edit are skipped.
    for (const auto& [feld, konto] : SkrKonten(wahl))
        if (QLineEdit* e = felder_.value(feld))
            e->setText(konto);
}

void FiBuKonten::datenbankEinstellen()
{
    // The variant, SEPA or DTA, comes from the program options.
    ZQDatenBank d(m_, frame::programm().opt.SEPAstattDTAVerwenden, this);
    zeigeDatenbank(d);
    QString p;
    // The path is reread whether the dialog ended with OK or Abbruch; if reading fails, the field
    // is shown empty.
    try {
        p = (*m_.GlobaleRecordsets(data::Mandant::TabMandanten))[u"ZQBuchDatenbank"_s].alsText();
    } catch (const basis::Fehler&) {
    }
    datenbank_->setText(p);
    // The dialog has stored the path; the window's own copy must not write it back.
    datenbankGeladen_ = p;
}

// Every close path, including Schließen and Escape, ends here. Only edits whose text differs from
// geladen_ are written: a cost centre changed from "4711" to "" is stored as null, and "12" as the
// number 12.0.
void FiBuKonten::done(int r)
{
    QMap<QString, QVariant> geaendert;
    for (auto it = felder_.cbegin(); it != felder_.cend(); ++it) {
        const QString t = it.value()->text();
        if (t == geladen_.value(it.key()))
            continue;
        // Fields whose names start with FiBuKosten are stored as numbers, all others as text.
        if (it.key().startsWith(u"FiBuKosten"_s))
            geaendert.insert(it.key(), t.isEmpty() ? QVariant() : QVariant(t.toDouble()));
        else
            geaendert.insert(it.key(), t.isEmpty() ? QVariant() : QVariant(t));
    }
    // The database path is written only if it differs from datenbankGeladen_, which
    // datenbankEinstellen keeps up to date.
    if (datenbank_->text() != datenbankGeladen_)
        geaendert.insert(u"ZQBuchDatenbank"_s, datenbank_->text().isEmpty() ? QVariant() : QVariant(datenbank_->text()));
    try {
        MandantenFelderSchreiben(m_, geaendert);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die FiBu-Konten konnten nicht gespeichert werden!\r\rNr: "_s + QString::number(f.nummer()) + u"\rBeschreibung: "_s
                            + f.beschreibung(),
                        dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
        // When saving fails, the base done is not called, so the window stays open with the user's
        // entries.
        return;
    }
    m_.umgebung().Hilfe(QString());
    steuerelemente::Fensterbasis::done(r);
}

void FiBuKontenRegistrieren()
{
    // With no open client, the factory returns nullptr and no window is created.
    frame::registriereFenster(u"FiBuKonten"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new FiBuKonten(m, eltern);
    });
}

} // namespace abschluss::fenster
