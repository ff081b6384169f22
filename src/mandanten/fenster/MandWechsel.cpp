/*
 * Two modal dialogs that work on the client files of the data folder. MandWechsel serves three
 * actions chosen by actionart: 0 create, 1 delete, 5 switch. It lists the readable clients in a
 * grid and keeps the grid selection and the number field in step. Its action button checks the
 * number against all client files found, then creates a client, deletes one, or only sets
 * m_.MandantNr, and accepts. MandKopie shows the clients twice, as source and target. It either
 * copies the checked table boxes into an existing client with TabellenKopieren or copies the whole
 * source file into a new number with MandantDateiKopieren.
 */
#include "mandanten/fenster/MandWechsel.h"
#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/dialoge/Dialoge.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace mandanten::fenster {

namespace {
// Line break of the multi-line message texts.
const QString CR = QStringLiteral("\r");

// Shows the text in the main window's help line; without a main window nothing happens.
void hilfe(const QString& text)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(text);
}

void meldung(const QString& text) { dialoge::MsgBox(text, dialoge::vbNurOK); }

// Read-only grid that selects whole rows, one at a time, and shows no row numbers.
QTableWidget* neuesGitter(QWidget* eltern, const QStringList& spalten, const QString& name)
{
    auto* g = new QTableWidget(0, static_cast<int>(spalten.size()), eltern);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(spalten);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void zeileAnfuegen(QTableWidget* g, const QStringList& zellen)
{
    const int z = g->rowCount();
    g->insertRow(z);
    for (int i = 0; i < zellen.size(); ++i)
        g->setItem(z, i, new QTableWidgetItem(zellen[i]));
}

// Reads the field as a client number. ok is false for text that is no number or lies outside
// 0..999, and the value is returned either way. Example: " 12 " gives 12 with ok true; "1000"
// gives 1000 with ok false.
int zahl(const QLineEdit* e, bool* ok)
{
    const int n = e->text().trimmed().toInt(ok);
    if (*ok && (n < 0 || n > 999))
        *ok = false;
    return n;
}
} // namespace

// ---------------------------------------------------------------- MandWechsel

MandWechsel::MandWechsel(data::Mandant& m, int actionart, QWidget* eltern) : QDialog(eltern), m_(m), art_(actionart)
{
    setObjectName(QStringLiteral("MandWechsel"));
    // Shown while the client files are read; aktivieren clears it.
    hilfe(QStringLiteral("Mandanten werden eingelesen! Bitte warten..."));
    gitter_ = neuesGitter(this, {QStringLiteral("Nr"), QStringLiteral("Suchname"), QStringLiteral("Steuer-Nummer"), QStringLiteral("Monat-Jahr")},
                          QStringLiteral("SSDBGrid1"));
    nummer_ = new QLineEdit(this);
    nummer_->setObjectName(QStringLiteral("MhIntInput1"));
    nummer_->setValidator(new QIntValidator(0, 999, nummer_));
    nummer_->setMaximumWidth(80);
    aktion_ = new QPushButton(QStringLiteral("Action"), this);
    aktion_->setObjectName(QStringLiteral("Commask1"));
    abbruch_ = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch_->setObjectName(QStringLiteral("Commask0"));
    aktion_->setAutoDefault(false);
    abbruch_->setAutoDefault(false);

    auto* rahmen = new QGroupBox(QStringLiteral("Vorhandene Mandanten"), this);
    auto* rl = new QVBoxLayout(rahmen);
    rl->addWidget(gitter_);
    auto* unten = new QHBoxLayout;
    auto* beschriftung = new QLabel(QStringLiteral("Mandant-&Nr:"), this);
    beschriftung->setBuddy(nummer_);
    unten->addWidget(beschriftung);
    unten->addWidget(nummer_);
    unten->addStretch();
    unten->addWidget(aktion_);
    unten->addWidget(abbruch_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(rahmen);
    l->addLayout(unten);

    // liste_ holds every client file, unreadable ones too, while the grid shows only readable
    // ones. existiert checks liste_, so an unreadable client still counts as present when
    // creating, deleting or switching.
    liste_ = MandantenLesen(m_.DatenPfad);
    for (const MandantZeile& z : liste_) {
        if (!z.lesbar)
            continue;
        // Row of the open client in the grid, which aktivieren selects.
        if (z.nr == m_.MandantNr)
            offeneZeile_ = gitter_->rowCount();
        zeileAnfuegen(gitter_, {QString::number(z.nr), z.suchname, z.steuerNr, z.monatJahr});
    }
    // The columns keep their shares of the grid's width (spaltenBreiten, also on every resize).
    gitter_->horizontalHeader()->setStretchLastSection(false);
    // Zebra rows unless the program option turns them off.
    gitter_->setAlternatingRowColors(!frame::programm().opt.TabellenOhneZebramuster);
    resize(800, 420);
    spaltenBreiten();

    frame::HilfezeileSetzen(nummer_, QStringLiteral("Eingabe Mandant-Nr"));
    frame::HilfezeileSetzen(gitter_, QStringLiteral("Mandant auswählen"));
    frame::HilfezeileSetzen(abbruch_, QStringLiteral("Fenster schließen"));
    // The filter handles Enter in both widgets and the grid's resizes.
    nummer_->installEventFilter(this);
    gitter_->installEventFilter(this);

    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
    connect(aktion_, &QPushButton::clicked, this, &MandWechsel::ausfuehren);
    connect(nummer_, &QLineEdit::textChanged, this, &MandWechsel::zeileSuchen);
    // Moving the current row selects it. For delete and switch it also copies the row's number
    // into the field, and the signal blocker keeps zeileSuchen from reacting to that text. For
    // create the field stays free for a new number.
    connect(gitter_, &QTableWidget::currentCellChanged, this, [this](int zeile, int, int, int) {
        if (zeile < 0)
            return;
        gitter_->selectRow(zeile);
        if (art_ == 1 || art_ == 5) {
            const QSignalBlocker b(nummer_);
            nummer_->setText(gitter_->item(zeile, 0)->text());
        }
    });
    // A double click runs the action only for delete and switch, because creating needs a number
    // that is not in the grid.
    connect(gitter_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (art_ == 1 || art_ == 5)
            aktion_->click();
    });
}

// The setup that needs a visible window runs once, queued after the first show.
void MandWechsel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!aktiviert_)
        QTimer::singleShot(0, this, &MandWechsel::aktivieren);
}

// Sets the title and button text for the action. It then either reports an empty grid, or selects
// the open client's row and, for a switch only, puts that number into the field. aktiviert_ is set
// last, so zeileSuchen ignores the field until then.
void MandWechsel::aktivieren()
{
    if (aktiviert_)
        return;
    switch (art_) {
    case 0: setWindowTitle(QStringLiteral("Neuen Mandanten anlegen")); aktion_->setText(QStringLiteral("Anlegen")); break;
    case 1: setWindowTitle(QStringLiteral("Vorhandenen Mandanten löschen")); aktion_->setText(QStringLiteral("Löschen")); break;
    case 5: setWindowTitle(QStringLiteral("Mandanten-Wechsel")); aktion_->setText(QStringLiteral("Wechseln")); break;
    // Other actionart values keep "Action" and get no title; for them ausfuehren only accepts.
    default: aktion_->setText(QStringLiteral("Action")); break;
    }
    frame::HilfezeileSetzen(aktion_, aktion_->text() + QStringLiteral(" durchführen"));
    hilfe(QString());
    if (gitter_->rowCount() == 0) {
        meldung(QStringLiteral("Achtung! Es konnten keine Mandanten ermittelt werden"));
    } else {
        // Blocked so that setting the number does not run zeileSuchen.
        const QSignalBlocker b(nummer_);
        gitter_->setCurrentCell(offeneZeile_, 0);
        gitter_->selectRow(offeneZeile_);
        nummer_->setText(art_ == 5 ? gitter_->item(offeneZeile_, 0)->text() : QString());
    }
    nummer_->setFocus();
    nummer_->selectAll();
    aktiviert_ = true;
}

void MandWechsel::spaltenBreiten()
{
    // Shares of the grid width, 90% in all. At a width of 800 the columns get 80, 360, 160 and 120
    // pixels.
    static constexpr double anteile[4] = {0.10, 0.45, 0.20, 0.15};
    const int breite = gitter_->width();
    for (int i = 0; i < 4; ++i)
        gitter_->setColumnWidth(i, static_cast<int>(anteile[i] * breite));
}

bool MandWechsel::eventFilter(QObject* o, QEvent* e)
{
    // A resize is only observed; the event still goes on to the grid.
    if (o == gitter_ && e->type() == QEvent::Resize)
        spaltenBreiten();
    // Enter runs the action on key press in the number field but on key release in the grid. The
    // grid's Enter press is swallowed below, so the table's own handling of it does not run.
    const bool enter = (o == nummer_ && e->type() == QEvent::KeyPress) || (o == gitter_ && e->type() == QEvent::KeyRelease);
    if (enter) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            aktion_->click();
            return true;
        }
    }
    if (o == gitter_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void MandWechsel::zeileSuchen()
{
    // Ignored until aktivieren has set up the field.
    if (!aktiviert_)
        return;
    bool ok = false;
    const int nr = zahl(nummer_, &ok);
    if (!ok)
        return;
    // Selects the first grid row holding the typed number; invalid text or no match leaves the
    // selection as it is. Both sides compare as numbers, so "07" finds the row "7".
    for (int z = 0; z < gitter_->rowCount(); ++z)
        if (gitter_->item(z, 0)->text().toInt() == nr) {
            gitter_->selectRow(z);
            return;
        }
}

// Checks liste_ and not the grid, so unreadable clients count as present.
bool MandWechsel::existiert(int nr) const
{
    return std::any_of(liste_.cbegin(), liste_.cend(), [nr](const MandantZeile& z) { return z.nr == nr; });
}

void MandWechsel::ausfuehren()
{
    const auto leeren = [this] {
        nummer_->clear();
        nummer_->setFocus();
    };
    bool ok = false;
    const int nr = zahl(nummer_, &ok);
    // An empty field and a number outside 0..999 get the same request.
    if (nummer_->text().trimmed().isEmpty() || !ok) {
        meldung(QStringLiteral("Bitte erst eine Mandant-Nr eingeben"));
        nummer_->setFocus();
        return;
    }
    const bool da = existiert(nr);
    switch (art_) {
    // Create: only a number without a client file is accepted, and MandantAnlegen(nr, true) makes
    // the client before the dialog accepts.
    case 0:
        if (da) {
            meldung(QStringLiteral("Die Mandant-Nr ist bereits vorhanden!"));
            leeren();
            return;
        }
        m_.MandantAnlegen(nr, true);
        accept();
        return;
    case 1: {
        if (!da) {
            meldung(QStringLiteral("Die Mandant-Nr ist nicht vorhanden!"));
            leeren();
            return;
        }
        // The open client cannot be deleted; the user has to switch to another client first.
        if (nr == m_.MandantNr) {
            meldung(QStringLiteral("Der aktuelle Mandant kann nicht gelöscht werden!") + CR +
                    QStringLiteral("Bitte geben Sie einen anderen zu löschenden Mandanten an,") + CR +
                    QStringLiteral("oder Sie wechseln zuerst zu einem anderen Mandanten") + CR +
                    QStringLiteral("und löschen dann den gewünschten Mandanten."));
            leeren();
            return;
        }
        // it is valid, because existiert found nr in liste_.
        const auto it = std::find_if(liste_.cbegin(), liste_.cend(), [nr](const MandantZeile& z) { return z.nr == nr; });
        // Only an explicit yes deletes; any other answer returns and leaves the dialog open.
        if (dialoge::MsgBox(QStringLiteral("Möchten Sie den Mandanten: ") + nummer_->text().trimmed() + CR + QStringLiteral("Datei: ") +
                                QDir::toNativeSeparators(it->datei) + CR + QStringLiteral("wirklich löschen?"),
                            dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) != dialoge::vbJa)
            return;
        // A non-empty text is MandantLoeschen's reason, and the dialog stays open.
        const QString fehler = MandantLoeschen(it->datei);
        if (!fehler.isEmpty()) {
            meldung(QStringLiteral("Der Mandant konnte nicht gelöscht werden!") + CR + CR + fehler);
            return;
        }
        // The dialog opens no client itself. Apart from accept, its only result is m_.MandantNr: 0
        // after a delete, the chosen number after a switch.
        m_.MandantNr = 0;
        accept();
        return;
    }
    case 5:
        if (!da) {
            meldung(QStringLiteral("Die Mandant-Nr ist nicht vorhanden!"));
            leeren();
            return;
        }
        m_.MandantNr = nr;
        accept();
        return;
    // Unknown actions close by accept without doing anything.
    default: accept(); return;
    }
}

// ---------------------------------------------------------------- MandKopie

MandKopie::MandKopie(data::Mandant& m, QWidget* eltern) : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_(m)
{
    // The window flags set in the initializer give a title bar without a close button, so the
    // dialog ends through its buttons or Escape.
    setObjectName(QStringLiteral("MandKopie"));
    setWindowTitle(QStringLiteral("Mandanten-Daten umkopieren"));
    auto* l = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    const QString titel[2] = {QStringLiteral("Quell-Mandant"), QStringLiteral("Ziel-Mandant")};
    const QString text[2] = {QStringLiteral("In dieser Tabelle wählen Sie bitte den Mandanten aus, von dem die Daten kopiert werden sollen"),
                             QStringLiteral("In dieser Tabelle wählen Sie bitte den Mandanten aus, in den die Daten kopiert werden sollen")};
    const QString fokus[2] = {QStringLiteral("Bitte den Quellmandanten auswählen"), QStringLiteral("Bitte den Zielmandanten auswählen")};
    for (int i = 0; i < 2; ++i) {
        auto* gb = new QGroupBox(titel[i], this);
        auto* gl = new QVBoxLayout(gb);
        gitter_[i] = neuesGitter(gb, {QStringLiteral("Nr"), QStringLiteral("Suchname")}, QStringLiteral("SSDBGrid1_%1").arg(i));
        gitter_[i]->setColumnWidth(0, 50);
        gl->addWidget(gitter_[i]);
        auto* t = new QLabel(text[i], gb);
        t->setWordWrap(true);
        gl->addWidget(t);
        oben->addWidget(gb);
        frame::HilfezeileSetzen(gitter_[i], fokus[i]);
    }
    l->addLayout(oben);

    auto* daten = new QGroupBox(QStringLiteral("Welche Daten sollen kopiert werden?"), this);
    auto* dl = new QGridLayout(daten);
    auto* wohin = new QGroupBox(QStringLiteral("Wohin soll kopiert werden?"), this);
    auto* wl = new QGridLayout(wohin);
    const QString optionen[4] = {QStringLiteral("&Einzeldaten"), QStringLiteral("&Alle Daten"),
                                 QStringLiteral("in den oben gewählten &Zielmandanten"), QStringLiteral("in einen &neuen Mandanten ->")};
    for (int i = 0; i < 4; ++i) {
        // Options 0 and 1 sit in the data box and 2 and 3 in the target box, so they form two
        // separate exclusive pairs; optionGewaehlt couples the pairs.
        option_[i] = new QRadioButton(optionen[i], i < 2 ? daten : wohin);
        option_[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        frame::HilfezeileSetzen(option_[i], i < 2 ? daten->title() : wohin->title());
        connect(option_[i], &QRadioButton::clicked, this, [this, i] { optionGewaehlt(i); });
    }
    const QString boxen[6] = {QStringLiteral("Banken"), QStringLiteral("Krankenkassen"), QStringLiteral("Lohnarten"),
                              QStringLiteral("Lohngruppen"), QStringLiteral("Personal"), QStringLiteral("&mit allen Einstellungen")};
    for (int i = 0; i < 6; ++i) {
        // Boxes 0..4 are the data boxes of KopierTabellen, with the same indices. Box 5 belongs to
        // the file copy and decides whether the settings are kept.
        box_[i] = new QCheckBox(boxen[i], i < 5 ? daten : wohin);
        box_[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        QString ohne = boxen[i];
        ohne.remove(QLatin1Char('&'));
        frame::HilfezeileSetzen(box_[i], i < 5 ? QStringLiteral("Kopiervorgang für ") + ohne + QStringLiteral(" ein-/ausschalten")
                                      : QStringLiteral("Kopieren ") + ohne + QStringLiteral(" ein-/ausschalten"));
    }
    dl->addWidget(option_[0], 0, 0);
    for (int i = 0; i < 5; ++i)
        dl->addWidget(box_[i], i + 1, 0);
    dl->addWidget(option_[1], 0, 1);
    nummer_ = new QLineEdit(wohin);
    nummer_->setObjectName(QStringLiteral("MhIntInput1"));
    nummer_->setValidator(new QIntValidator(0, 999, nummer_));
    nummer_->setMaximumWidth(80);
    frame::HilfezeileSetzen(nummer_, QStringLiteral("Eingabefeld Eingabe der neuen Mandant-Nr, in den kopiert werden soll"));
    wl->addWidget(option_[2], 0, 0, 1, 2);
    wl->addWidget(option_[3], 1, 0);
    wl->addWidget(nummer_, 1, 1);
    wl->addWidget(box_[5], 2, 0, 1, 2);
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(daten);
    mitte->addWidget(wohin);
    l->addLayout(mitte);

    kopieren_ = new QPushButton(QStringLiteral("Kopieren"), this);
    kopieren_->setObjectName(QStringLiteral("Commask1"));
    auto* abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("Commask0"));
    kopieren_->setAutoDefault(false);
    abbruch->setAutoDefault(false);
    frame::HilfezeileSetzen(kopieren_, QStringLiteral("Kopiervorgang durchführen"));
    frame::HilfezeileSetzen(abbruch, QStringLiteral("Fenster schließen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(kopieren_);
    knoepfe->addWidget(abbruch);
    l->addLayout(knoepfe);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(kopieren_, &QPushButton::clicked, this, &MandKopie::ausfuehren);

    // Both grids come from one reading; unreadable clients are left out.
    for (const MandantZeile& z : MandantenLesen(m_.DatenPfad)) {
        if (!z.lesbar)
            continue;
        for (QTableWidget* g : gitter_)
            zeileAnfuegen(g, {QString::number(z.nr), z.suchname});
    }
    // No row starts selected, so the user has to pick both source and target.
    for (QTableWidget* g : gitter_) {
        g->setCurrentCell(-1, -1);
        g->clearSelection();
    }
    // Offers NaechsteNr as the new number; -1 leaves the field empty.
    const int naechste = NaechsteNr(m_.DatenPfad);
    if (naechste >= 0)
        nummer_->setText(QString::number(naechste));
    // Starts in table mode, copying into the target chosen in the grid.
    option_[0]->setChecked(true);
    option_[2]->setChecked(true);
    optionGewaehlt(0);
    resize(820, 520);
}

// Clicking an option of either pair also sets the matching option of the other pair. 0 with 2
// means copying tables into the target grid's client; 1 with 3 means copying the whole file into a
// new number. Example: i 3 checks 1 and 3, disables the five table boxes and enables box 5 and the
// number field.
void MandKopie::optionGewaehlt(int i)
{
    const bool einzel = i == 0 || i == 2;
    option_[einzel ? 0 : 1]->setChecked(true);
    option_[einzel ? 2 : 3]->setChecked(true);
    for (int b = 0; b < 5; ++b)
        box_[b]->setEnabled(einzel);
    box_[5]->setEnabled(!einzel);
    nummer_->setEnabled(!einzel);
}

void MandKopie::ausfuehren()
{
    // Both grids need a selection in either mode, even though the file copy uses only the source.
    const QModelIndexList qs = gitter_[0]->selectionModel()->selectedRows();
    const QModelIndexList zs = gitter_[1]->selectionModel()->selectedRows();
    if (qs.isEmpty() || zs.isEmpty()) {
        meldung(QStringLiteral("Bitte erst in beiden Tabellen jeweils einen Mandanten markieren!"));
        return;
    }
    // Column 0 holds the client number.
    const int qNr = gitter_[0]->item(qs.first().row(), 0)->text().toInt();
    const QString quelle = data::Mandant::DateiPfad(m_.DatenPfad, qNr);
    const bool einzel = option_[0]->isChecked();
    // Table copy: source and target must differ, and at least one box must be checked.
    if (einzel) {
        const int zNr = gitter_[1]->item(zs.first().row(), 0)->text().toInt();
        if (zNr == qNr) {
            meldung(QStringLiteral("Bitte unterschiedliche Mandanten auswählen!"));
            return;
        }
        QList<int> boxen;
        for (int b = 0; b < 5; ++b)
            if (box_[b]->isChecked())
                boxen << b;
        if (boxen.isEmpty()) {
            meldung(QStringLiteral("Bitte erst die zu kopierenden Daten auswählen!"));
            return;
        }
        hilfe(QStringLiteral("Daten werden umkopiert..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The rows go in one transaction, so after a failure the target is unchanged; the error
        // text below tells the user so.
        const KopieErgebnis e = TabellenKopieren(quelle, data::Mandant::DateiPfad(m_.DatenPfad, zNr), boxen);
        QApplication::restoreOverrideCursor();
        hilfe(QString());
        // A failed open of the source gets its own text. Both kinds of failure close the dialog by
        // reject.
        if (e.quelleNichtGeoeffnet) {
            meldung(QStringLiteral("Fehler beim Öffnen des Quell-Mandanten!") + CR + QStringLiteral("Nr: ") + QString::number(e.nr) + CR +
                    QStringLiteral("Beschreibung: ") + e.beschreibung);
            reject();
            return;
        }
        if (!e.ok) {
            meldung(QStringLiteral("Fehler beim Umkopieren der Mandanten-Daten!") + CR + QStringLiteral("Nr: ") + QString::number(e.nr) + CR +
                    QStringLiteral("Beschreibung: ") + e.beschreibung + CR + CR + QStringLiteral("Es wurden keine Daten kopiert."));
            reject();
            return;
        }
        QString text = QStringLiteral("Die Mandantendaten wurden umkopiert!") + CR + CR + QStringLiteral("Kopierte Datensätze: ") +
                       QString::number(e.kopiert) + CR + QStringLiteral("Übersprungene Datensätze: ") + QString::number(e.uebersprungen);
        // Adds one line per table and reason for the skipped rows, in copy order.
        for (const Uebersprungen& u : e.uebersprungenJe)
            text += CR + QStringLiteral("- ") + u.tabelle + QStringLiteral(": ") + QString::number(u.anzahl) + QStringLiteral(" (") + u.grund +
                    QLatin1Char(')');
        meldung(text);
        accept();
        return;
    }
    // File copy: the new number must be a valid number in 0..999.
    bool ok = false;
    const int neu = zahl(nummer_, &ok);
    if (!ok) {
        meldung(QStringLiteral("Bitte erst eine Mandant-Nr eingeben"));
        nummer_->setFocus();
        return;
    }
    const QString ziel = data::Mandant::DateiPfad(m_.DatenPfad, neu);
    // Checked here to give a plain message; MandantDateiKopieren itself never replaces an existing
    // file.
    if (QFileInfo::exists(ziel)) {
        meldung(QStringLiteral("Die angegebene Mandanten-Nr ist bereits vorhanden!") + CR +
                QStringLiteral("Bitte geben Sie eine noch nicht vorhandene Nr an!"));
        return;
    }
    // Without box 5 the copy's settings are emptied, and the message below says so.
    const KopieErgebnis e = MandantDateiKopieren(quelle, ziel, box_[5]->isChecked());
    if (!e.ok) {
        meldung(QStringLiteral("Fehler beim Umkopieren der Mandanten-Daten!") + CR + QStringLiteral("Nr: ") + QString::number(e.nr) + CR +
                QStringLiteral("Beschreibung: ") + e.beschreibung);
        reject();
        return;
    }
    // The copy becomes the current number, which the message announces as activated.
    m_.MandantNr = neu;
    meldung(QStringLiteral("Der Mandant wurde dupliziert und wird jetzt aktiviert!") +
            (e.einstellungenGeleert ? CR + CR + QStringLiteral("Die gesamten Einstellungen wurden auf Grundwerte eingestellt!") : QString()));
    accept();
}

void MandWechselRegistrieren()
{
    // The call's actionart input selects the action of the window.
    frame::registriereFenster(QStringLiteral("MandWechsel"), [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        return new MandWechsel(data::aktuellerMandant(), a.eingaben.value(QStringLiteral("actionart")).toInt(), eltern);
    });
    frame::registriereFenster(QStringLiteral("MandKopie"), [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        return new MandKopie(data::aktuellerMandant(), eltern);
    });
}

} // namespace mandanten::fenster
