/*
 * Builds the column chooser. List 0 holds the available fields and list 1 the shown columns; the
 * four tool buttons and double-clicks move the selected entry across or within list 1. Either
 * spaltenuebergabe (a list definition number) or DatenFelder (a free field list, which sets frei_)
 * fills the lists: first every non-binary field goes into list 0, then each named column moves to
 * list 1. speichern needs at least one column. It clears abbruch_ and, unless frei_ is set, writes
 * list 1 into the definition's column set chosen by datenArt_.
 */
#include "frame/fenster/SpaltAnzeige.h"

#include "frame/Listendefinition.h"
#include "frame/fenster/Symbole.h"
#include "plattform/dao/Dao.h"
#include "plattform/hilfen/Texte.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace frame {

namespace {

// The first entry that equals the name exactly (the lists hold field names as they are written).
int finde(const QListWidget* l, const QString& name)
{
    // Linear search; -1 when no entry matches.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == name) return i;
    return -1;
}

} // namespace

SpaltAnzeige::SpaltAnzeige(QWidget* eltern) : Fensterbasis(eltern)
{
    setObjectName(QStringLiteral("SpaltAnzeige"));
    setWindowTitle(QStringLiteral("Anzeigespalten einstellen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // 7130 x 3480 twips.
    setFixedSize(475, 232);
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPointSizeF(9.5);

    auto* raster = new QGridLayout(this);
    const char* titel[2] = {"Verfügbare &Datenfelder", "&Anzeigespalten"};
    for (int i = 0; i < 2; ++i) {
        liste_[i] = new QListWidget(this);
        liste_[i]->setFont(schrift);
        liste_[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        auto* l = new QLabel(QString::fromUtf8(titel[i]), this);
        l->setBuddy(liste_[i]);
        // Grid column 1, between the two lists, takes the arrow buttons below.
        raster->addWidget(l, 0, i == 0 ? 0 : 2);
        raster->addWidget(liste_[i], 1, i == 0 ? 0 : 2);
    }
    liste_[0]->setObjectName(QStringLiteral("List1_0"));
    liste_[1]->setObjectName(QStringLiteral("List1_1"));
    auto* knoepfe = new QVBoxLayout;
    // The order of these four arrays fixes befehl_ 0 to 3, which the connections below rely on.
    const char* bilder[4] = {"Pfeilrechts", "Pfeillinks", "Pfeiloben", "Pfeilunten"};
    const char* tips[4] = {"Datenfeld anzeigen", "Spalte entfernen", "Spalte nach oben", "Spalte nach unten"};
    for (int i = 0; i < 4; ++i) {
        befehl_[i] = new QToolButton(this);
        befehl_[i]->setObjectName(QStringLiteral("befehl_%1").arg(i));
        befehl_[i]->setIcon(Bild2(QString::fromLatin1(bilder[i])));
        befehl_[i]->setIconSize(QSize(20, 20));
        befehl_[i]->setToolTip(QString::fromUtf8(tips[i]));
        // A click does not take the focus, so the focus stays in the list the button acts on.
        befehl_[i]->setFocusPolicy(Qt::TabFocus);
        knoepfe->addWidget(befehl_[i]);
    }
    knoepfe->addStretch();
    raster->addLayout(knoepfe, 1, 1);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    speichern_ = new QPushButton(QStringLiteral("Speichern"), this);
    abbrechen_ = new QPushButton(QStringLiteral("Abbruch"), this);
    speichern_->setFont(schrift);
    abbrechen_->setFont(schrift);
    speichern_->setDefault(true);
    speichern_->setAutoDefault(true);
    unten->addWidget(speichern_);
    unten->addWidget(abbrechen_);
    raster->addLayout(unten, 2, 0, 1, 3);
    setzeEnterAlsTab(false);   // Enter chooses "Speichern"

    connect(befehl_[0], &QToolButton::clicked, this, &SpaltAnzeige::hinzufuegen);
    connect(befehl_[1], &QToolButton::clicked, this, &SpaltAnzeige::entfernen);
    connect(befehl_[2], &QToolButton::clicked, this, &SpaltAnzeige::hoch);
    connect(befehl_[3], &QToolButton::clicked, this, &SpaltAnzeige::runter);
    connect(speichern_, &QPushButton::clicked, this, &SpaltAnzeige::speichern);
    connect(abbrechen_, &QPushButton::clicked, this, &QDialog::reject);
    connect(liste_[0], &QListWidget::itemDoubleClicked, this, &SpaltAnzeige::hinzufuegen);
    connect(liste_[1], &QListWidget::itemDoubleClicked, this, &SpaltAnzeige::entfernen);
}

void SpaltAnzeige::felderFuellen(const dao::Recordset& rs)
{
    liste_[0]->clear();
    liste_[1]->clear();
    try {
        const dao::Fields f = rs.Fields();
        for (int i = 0; i < f.Count(); ++i)
            if (f[i].Type() != dao::Typ::LongBinary) liste_[0]->addItem(f[i].Name());
    } catch (const basis::Fehler&) {
    }
}

void SpaltAnzeige::anzeigen(const QStringList& namen)
{
    for (const QString& n : namen) {
        // A name that is not among the fields is still shown on the right; only a name that is
        // found is taken out of list 0.
        liste_[1]->addItem(n);
        const int i = finde(liste_[0], n);
        if (i >= 0) delete liste_[0]->takeItem(i);
    }
}

void SpaltAnzeige::spaltenuebergabe(const dao::Recordset& datenquelle, int SuchlisteNr)
{
    felderFuellen(datenquelle);
    // datenArt_ must be set before this call, since it picks the column set. Without a definition,
    // only list 0 is filled.
    if (const ListenDefinition* d = ListenDefinitionVon(SuchlisteNr)) anzeigen(datenArt_ ? d->ListenSpalten : d->Spalten);
    // Remembered for speichern, which writes back into this definition.
    nr_ = SuchlisteNr;
}

void SpaltAnzeige::DatenFelder(const dao::Recordset& datenquelle, const QString& Feldliste)
{
    frei_ = true;
    felderFuellen(datenquelle);
    QStringList t;
    hilfen::Teilen(Feldliste, QStringLiteral(","), t);
    // The first entry of the split list is never shown. For example, "X,A,B" shows A and B.
    t.removeFirst();
    anzeigen(t);
}

void SpaltAnzeige::hinzufuegen()
{
    const int i = liste_[0]->currentRow();
    // Acts only when a row is both current and selected.
    if (i < 0 || !liste_[0]->currentItem()->isSelected()) return;
    liste_[1]->addItem(liste_[0]->item(i)->text());
    delete liste_[0]->takeItem(i);
    // The entry that moved up into position i becomes current. For example, with three entries,
    // taking row 2 leaves two, so no row is current.
    liste_[0]->clearSelection();
    if (i < liste_[0]->count()) liste_[0]->setCurrentRow(i);
    else liste_[0]->setCurrentRow(-1);
}

void SpaltAnzeige::entfernen()
{
    const int i = liste_[1]->currentRow();
    if (i < 0 || !liste_[1]->currentItem()->isSelected()) return;
    // The returned entry goes to the end of list 0, not back to its former place.
    liste_[0]->addItem(liste_[1]->item(i)->text());
    delete liste_[1]->takeItem(i);
    liste_[1]->clearSelection();
    if (i < liste_[1]->count()) liste_[1]->setCurrentRow(i);
    else liste_[1]->setCurrentRow(-1);
}

void SpaltAnzeige::hoch()
{
    const int i = liste_[1]->currentRow();
    // Row 0 cannot move up, so the check excludes it.
    if (i <= 0 || !liste_[1]->currentItem()->isSelected()) return;
    // Taking the item out and inserting it one place higher swaps it with the entry above; it
    // stays current, so repeated clicks keep moving it.
    liste_[1]->insertItem(i - 1, liste_[1]->takeItem(i));
    liste_[1]->setCurrentRow(i - 1);
}

void SpaltAnzeige::runter()
{
    const int i = liste_[1]->currentRow();
    // The last row cannot move down.
    if (i < 0 || i >= liste_[1]->count() - 1 || !liste_[1]->currentItem()->isSelected()) return;
    liste_[1]->insertItem(i + 1, liste_[1]->takeItem(i));
    liste_[1]->setCurrentRow(i + 1);
}

void SpaltAnzeige::speichern()
{
    const int n = liste_[1]->count();
    // A grid without columns cannot be shown: the dialog stays open until one is chosen.
    if (n == 0) {
        liste_[0]->setFocus();
        return;
    }
    // Only a real save clears abbruch_. Cancel or closing the window leaves it true, which
    // SpaltenAbbruch reports.
    abbruch_ = false;
    if (!frei_) {
        if (ListenDefinition* d = ListenDefinitionVon(nr_)) {
            QStringList namen;
            for (int i = 0; i < n; ++i) namen << liste_[1]->item(i)->text();
            (datenArt_ ? d->ListenSpalten : d->Spalten) = namen;
            auto& b = datenArt_ ? d->ListenSpaltenbreiten : d->Spaltenbreiten;
            // Existing widths keep their positions, new columns get 0 and widths beyond n are
            // dropped. For example, 3 widths and 5 columns give the 3 widths plus two zeros.
            b.resize(static_cast<size_t>(n), 0);
        }
    }
    accept();
}

} // namespace frame
