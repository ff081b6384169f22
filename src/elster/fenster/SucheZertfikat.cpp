/*
 * Implements the modal search for certificate files or token libraries on a chosen drive.
 * sucheStarten walks the drive through ZertifikateSuchen on the user-interface thread, collects
 * the hits, sorts them and lists them; uebernehmen confirms the marked row and stores its path as
 * RueckDatei before accepting. The flags sucht_, weiter_ and schliessenNachSuche_ link the walk
 * with Esc and with closing: clearing weiter_ makes the walk stop at the next folder, and done()
 * postpones closing until the walk has returned. Changing drive or kind clears results that no
 * longer match.
 */
#include "elster/fenster/SucheZertfikat.h"
#include "frame/fenster/Symbole.h"
#include "plattform/dialoge/Dialoge.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

namespace {
// Shown in the caption whenever the results are cleared.
const QString BereitText = u"Bitte wählen Sie das zu durchsuchende Laufwerk, die Art des Zertifikats und dann 'Suche starten'"_s;
}

SucheZertfikat::SucheZertfikat(QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                               | Qt::WindowCloseButtonHint)
{
    setObjectName(u"SucheZertfikat"_s);
    setWindowTitle(u"Suchen nach einem Zertifikat"_s);
    setWindowIcon(frame::Bild2(u"Suchen"_s));
    setzePlatz(80);
    setModal(true);

    laufwerk_ = new QComboBox(this);
    laufwerk_->setObjectName(u"Drive1"_s);
    optionen_[0] = new QRadioButton(u"Elster-Software-Zertfikat (Pfx-Datei)"_s, this);
    optionen_[0]->setObjectName(u"Option1_0"_s);
    optionen_[1] = new QRadioButton(u"Sonstige (Sicherheitsstick etc., DLL-Datei)"_s, this);
    optionen_[1]->setObjectName(u"Option1_1"_s);
    // The file option is preselected, so each search has a kind.
    optionen_[0]->setChecked(true);
    name_ = new QLineEdit(this);
    name_->setObjectName(u"Text1"_s);
    name_->setProperty("Tag", u"Anfang des Dateinamens"_s);
    starten_ = new QPushButton(u"Suche starten"_s, this);
    starten_->setObjectName(u"Starten"_s);
    uebernehmen_ = new QPushButton(u"Den markierten Dateinamen als Zertfikat übernehmen"_s, this);
    uebernehmen_->setObjectName(u"Uebernehmen"_s);
    // Übernehmen stays off until a search has found something.
    uebernehmen_->setEnabled(false);
    abbruch_ = new QPushButton(u"Abbruch"_s, this);
    abbruch_->setObjectName(u"Abbruch"_s);

    ueberschrift_ = new QLabel(this);
    ueberschrift_->setObjectName(u"Caption"_s);
    ueberschrift_->setAlignment(Qt::AlignCenter);
    ueberschrift_->setFrameShape(QFrame::StyledPanel);
    tabelle_ = new QStandardItemModel(0, 3, this);
    tabelle_->setHorizontalHeaderLabels({u"Datei"_s, u"Im Ordner"_s, u"zuletzt geändert"_s});
    gitter_ = new QTableView(this);
    gitter_->setObjectName(u"TDBGrid1"_s);
    gitter_->setModel(tabelle_);
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->setSelectionMode(QAbstractItemView::SingleSelection);
    gitter_->horizontalHeader()->setStretchLastSection(true);
    gitter_->setColumnWidth(0, 220);
    gitter_->setColumnWidth(1, 380);

    connect(starten_, &QPushButton::clicked, this, &SucheZertfikat::sucheStarten);
    connect(uebernehmen_, &QPushButton::clicked, this, &SucheZertfikat::uebernehmen);
    // Abbruch clears any chosen path, so RueckDatei is empty after a cancel.
    connect(abbruch_, &QPushButton::clicked, this, [this] {
        rueckDatei_.clear();
        reject();
    });
    // A new drive or kind clears the old results, since they no longer match the choice.
    connect(laufwerk_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { zuruecksetzen(); });
    for (QRadioButton* o : optionen_)
        connect(o, &QRadioButton::clicked, this, [this] { zuruecksetzen(); });

    auto* oben = new QGridLayout;
    oben->addWidget(new QLabel(u"Laufwerk:"_s, this), 0, 0);
    oben->addWidget(laufwerk_, 0, 1);
    oben->addWidget(optionen_[0], 1, 0, 1, 2);
    oben->addWidget(optionen_[1], 2, 0, 1, 2);
    oben->addWidget(new QLabel(u"Dateiname beginnt mit:"_s, this), 3, 0);
    oben->addWidget(name_, 3, 1);
    oben->setColumnStretch(1, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(starten_);
    knoepfe->addWidget(uebernehmen_);
    knoepfe->addStretch();
    knoepfe->addWidget(abbruch_);
    auto* l = new QVBoxLayout(this);
    l->addLayout(oben);
    l->addWidget(ueberschrift_);
    l->addWidget(gitter_, 1);
    l->addLayout(knoepfe);
    resize(800, 500);

    setzeLaufwerke(Laufwerke());
    zuruecksetzen();
}

// Also clears weiter_; a walk still running notices deletion through the QPointer in sucheStarten.
SucheZertfikat::~SucheZertfikat()
{
    weiter_ = false;
}

void SucheZertfikat::setzeLaufwerke(const QList<Laufwerk>& l)
{
    laufwerke_ = l;
    // Signals are blocked while refilling, so currentIndexChanged does not clear per item; one
    // clearing follows at the end.
    const QSignalBlocker sperre(laufwerk_);
    laufwerk_->clear();
    for (const Laufwerk& w : l)
        laufwerk_->addItem(w.anzeige);
    zuruecksetzen();
}

void SucheZertfikat::zuruecksetzen()
{
    tabelle_->removeRows(0, tabelle_->rowCount());
    uebernehmen_->setEnabled(false);
    ueberschrift_->setText(BereitText);
}

void SucheZertfikat::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // Clears once on the first show only; later shows keep the results.
    if (!zurueckgesetzt_) {
        zurueckgesetzt_ = true;
        zuruecksetzen();
    }
}

void SucheZertfikat::steuerungFreigeben(bool frei)
{
    starten_->setEnabled(frei);
    abbruch_->setEnabled(frei);
    laufwerk_->setEnabled(frei);
    name_->setEnabled(frei);
    for (QRadioButton* o : optionen_)
        o->setEnabled(frei || o->isChecked());
    // Übernehmen is only switched off here; after a search the caller enables it when there are
    // results.
    if (!frei)
        uebernehmen_->setEnabled(false);
}

void SucheZertfikat::sucheStarten()
{
    // The window's events run during the search; a second start from them is refused.
    if (sucht_)
        return;
    const int i = laufwerk_->currentIndex();
    // With no drive chosen or an index outside the list, nothing happens.
    if (i < 0 || i >= laufwerke_.size())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sucht_ = true;
    weiter_ = true;
    zuruecksetzen();
    ueberschrift_->setText(u"Suche läuft, bitte warten (Abbruch per ESC)..."_s);
    steuerungFreigeben(false);
    // The file option gives {".pfx", ".p12"}, the other one {".dll", ".so"}.
    const QStringList endungen = optionen_[0]->isChecked() ? QStringList{u".pfx"_s, u".p12"_s} : QStringList{u".dll"_s, u".so"_s};

    QList<Fund> funde;
    // The QPointer turns null if the window is deleted while events run; the callback then sets
    // zerstoert and returns false to end the walk.
    QPointer<SucheZertfikat> selbst(this);
    bool zerstoert = false;
    ZertifikateSuchen(
        laufwerke_.at(i).pfad, name_->text(), endungen,
        [&]() {
            if (!selbst) {
                zerstoert = true;
                return false;
            }
            // The observer runs before the events, once per folder.
            if (beobachter_)
                beobachter_();
            QApplication::processEvents();
            if (!selbst) {
                zerstoert = true;
                return false;
            }
            // Esc or done() clear weiter_ during processEvents, and the walk stops at the next
            // folder.
            return weiter_;
        },
        [&](const Fund& f) { funde << f; });
    // After deletion only the cursor is restored; no member is touched.
    if (zerstoert) {
        QApplication::restoreOverrideCursor();
        return;
    }
    // Rows are added only after the walk, sorted; the first one is made current so Übernehmen
    // works at once.
    FundeSortieren(funde);
    for (const Fund& f : funde)
        tabelle_->appendRow({new QStandardItem(f.datei), new QStandardItem(f.ordner), new QStandardItem(f.geaendert)});
    if (!funde.isEmpty())
        gitter_->setCurrentIndex(tabelle_->index(0, 0));
    gitter_->scrollToTop();
    // Also after a stopped search, e.g. "3 gefundene Dateien in " plus the drive text, counting
    // what was found until then.
    ueberschrift_->setText(QString::number(funde.size()) + u" gefundene Dateien in "_s + laufwerk_->currentText());
    sucht_ = false;
    weiter_ = false;
    steuerungFreigeben(true);
    uebernehmen_->setEnabled(!funde.isEmpty());
    QApplication::restoreOverrideCursor();
    // A close requested during the search is carried out now with its stored code; resetting to -1
    // first keeps a later search from closing again.
    if (schliessenNachSuche_ >= 0) {
        const int r = schliessenNachSuche_;
        schliessenNachSuche_ = -1;
        done(r);
    }
}

void SucheZertfikat::uebernehmen()
{
    const int zeile = gitter_->currentIndex().isValid() ? gitter_->currentIndex().row() : -1;
    if (zeile < 0)
        return;
    // The folder text is joined to the file name without adding a separator.
    const QString pfad = tabelle_->item(zeile, 1)->text() + tabelle_->item(zeile, 0)->text();
    // Nein clears the choice and keeps the window open.
    if (dialoge::MsgBox(u"Möchten Sie diese Datei als Zertifikat übernehmen:"_s + u"\r\r"_s + pfad, dialoge::vbJaNein | dialoge::vbFrage)
        == dialoge::vbJa) {
        rueckDatei_ = pfad;
        accept();
    } else
        rueckDatei_.clear();
}

bool SucheZertfikat::tasteVorschau(QKeyEvent* e)
{
    // Only Esc without modifiers is taken: during a search it stops the walk, otherwise it starts
    // one if Starten is enabled. Either way the key is consumed.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (sucht_)
            weiter_ = false;
        else if (starten_->isEnabled())
            starten_->click();   // "Suche starten" is the window's cancel button
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void SucheZertfikat::done(int r)
{
    // Closing mid-search: stop it first; the window closes once the walk has returned.
    if (sucht_) {
        weiter_ = false;
        // The code is kept for sucheStarten, which calls done() again once the walk has returned.
        schliessenNachSuche_ = r;
        return;
    }
    Fensterbasis::done(r);
}

} // namespace elster::fenster
