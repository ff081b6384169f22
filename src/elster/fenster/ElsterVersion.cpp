/*
 * Shows the versions of the ERIC library files in a read-only three-column table.
 * ElsterVersionZeigen fills a return buffer through EricVersion, reads it as XML text and passes
 * it to DateinamenzurAnzeige. That method splits the text at each <Bibliothek> tag and adds one
 * row per library, holding its name, product version and file version. The print button hands the
 * table view to the shared table print setup.
 */
#include "elster/fenster/ElsterVersion.h"
#include "elster/EricAufrufe.h"
#include "frame/fenster/TabellenDruckFenster.h"
#include "plattform/hilfen/Texte.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

mElsterVersion::mElsterVersion(QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"mElsterVersion"_s);
    setWindowTitle(u"Elster-Versionsinformationen"_s);
    setzePlatz(65);
    setModal(true);

    // The model starts with no rows, and its three columns match the three tag pairs read for each
    // library.
    tabelle_ = new QStandardItemModel(0, 3, this);
    tabelle_->setHorizontalHeaderLabels({u"Datei"_s, u"Produktversion"_s, u"Fileversion"_s});
    gitter_ = new QTableView(this);
    gitter_->setObjectName(u"TDBGrid1"_s);
    gitter_->setModel(tabelle_);
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->horizontalHeader()->setStretchLastSection(true);
    gitter_->setColumnWidth(0, 300);
    gitter_->setColumnWidth(1, 160);

    drucken_ = new QPushButton(u"Tabelle drucken"_s, this);
    drucken_->setObjectName(u"Drucken"_s);
    schliessen_ = new QPushButton(u"Schließen"_s, this);
    schliessen_->setObjectName(u"Schliessen"_s);
    connect(drucken_, &QPushButton::clicked, this, [this] { tabelleDrucken(); });
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::accept);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(drucken_);
    knoepfe->addWidget(schliessen_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(gitter_);
    l->addLayout(knoepfe);
    resize(720, 300);
}

void mElsterVersion::DateinamenzurAnzeige(const QString& xml)
{
    QStringList teile;
    hilfen::Teilen(xml, u"<Bibliothek>"_s, teile);
    // Existing rows are cleared first, so a second call replaces the table instead of appending to
    // it.
    tabelle_->removeRows(0, tabelle_->rowCount());
    // Element 0 is unset and element 1 is what stands before the first library.
    for (qsizetype i = 2; i < teile.size(); ++i) {
        const QString& t = teile.at(i);
        // An empty piece, such as one left by two adjacent <Bibliothek> tags, is skipped so that
        // no blank row appears.
        if (t.isEmpty())
            continue;
        QList<QStandardItem*> zeile;
        for (const auto& [anfang, ende] : {std::pair{u"<Name>"_s, u"</Name>"_s},
                                           std::pair{u"<Produktversion>"_s, u"</Produktversion>"_s},
                                           std::pair{u"<Dateiversion>"_s, u"</Dateiversion>"_s}})
            zeile << new QStandardItem(hilfen::TextZwischen(t, anfang, ende));
        tabelle_->appendRow(zeile);
    }
}

// bedienen is passed on unchanged to TabellenDruckEinrichten; the constructor's button calls this
// with the default argument.
void mElsterVersion::tabelleDrucken(const std::function<void(frame::TabellenVorschau&)>& bedienen)
{
    frame::TabellenDruckEinrichten(gitter_, windowTitle(), bedienen);
}

// Escape clicks the print button, so it starts tabelleDrucken through the clicked connection
// instead of closing the dialog.
void mElsterVersion::escape() { drucken_->click(); }

void ElsterVersionZeigen(QWidget* eltern)
{
    // The wait cursor covers the library call and the table fill, and it is restored before exec
    // so the modal dialog shows the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Puffer p = eric::EricRueckgabepufferErzeugen();
    // The status goes to the global EricStatus; the table is built from the buffer whatever that
    // status is.
    EricStatus = eric::EricVersion(p);
    const QString xml = RueckgabepufferLesen(p, true);
    mElsterVersion f(eltern);
    f.DateinamenzurAnzeige(xml);
    QApplication::restoreOverrideCursor();
    // exec blocks until the dialog closes; the dialog lives on the stack and ends when the
    // function returns.
    f.exec();
}

} // namespace elster::fenster
