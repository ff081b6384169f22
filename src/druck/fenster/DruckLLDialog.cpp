/*
 * Lets the user choose a report file, an output target, a copy count, a report date and a type for
 * a new report, and writes these choices back into the DruckLL it holds by reference. The
 * constructor only reads that struct to preset the controls. Nothing is written back until
 * gedrueckt runs, and the four buttons, a double-click and Enter on the list all lead there.
 * Delete keys on the list are handled in tasteVorschau. DruckRegistrieren installs a callback that
 * runs this dialog modally, and a second one that shows a PDF preview with a print callback.
 */
#include "druck/fenster/DruckLLDialog.h"

#include "druck/fenster/PDFAnzeige.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/bericht/fenster/BerichtOberflaeche.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace druck::fenster {

// wahl_ is a reference, so the caller's DruckLL must outlive the dialog; the caller reads its
// results from that same object.
DruckLLDialog::DruckLLDialog(DruckLL& wahl, QWidget* eltern) : Fensterbasis(eltern), wahl_(wahl)
{
    setObjectName(QStringLiteral("DruckLL"));
    setWindowTitle(QStringLiteral("Druckausgabe"));
    setzePlatz(85, false, true);

    auto* listenRahmen = new QGroupBox(QStringLiteral("Reportdateien  (Dateimaske: ") + wahl.art + QStringLiteral("*.)"), this);
    liste_ = new QListWidget(listenRahmen);
    liste_->setObjectName(QStringLiteral("List1"));
    liste_->setToolTip(QStringLiteral(" Reportdatei wählen (Löschen per <Entf> Druckerzuordnung zurücksetzen <Strg+Entf>)"));
    liste_->setStatusTip(QStringLiteral("Mit welcher Reportdatei soll die Ausgabe erfolgen?"));
    for (const DruckLLEintrag& e : wahl.eintraege) {
        auto* i = new QListWidgetItem(e.text, liste_);
        // gedrueckt and the Delete handling rely on this stored file name, not on the display
        // text, which can carry a description and a printer.
        i->setData(Qt::UserRole, e.datei);   // the file name travels apart from the shown text
    }
    // With a negative index no row is current, so OK and "Report ändern" do nothing until the user
    // picks a row.
    if (wahl.ausgewaehlt >= 0)
        liste_->setCurrentRow(wahl.ausgewaehlt);
    connect(liste_, &QListWidget::itemDoubleClicked, this, [this] { gedrueckt(1); });
    (new QVBoxLayout(listenRahmen))->addWidget(liste_);

    auto* artRahmen = new QGroupBox(QStringLiteral("Ausgabe"), this);
    auto* artLayout = new QVBoxLayout(artRahmen);
    const char* const arten[] = {"&Bildschirm", "&Drucker", "&Einstellungen abfragen"};
    const char* const artHilfe[] = {"Bildschirm-Druckvorschau (Drucken u. E-Mail ist möglich)", "Ausgabe per Drucker vornehmen",
                                    "Ausgabeeinstellungen separat abfragen"};
    for (int i = 0; i < 3; ++i) {
        art_[i] = new QRadioButton(QString::fromUtf8(arten[i]), artRahmen);
        art_[i]->setObjectName(QStringLiteral("Art%1").arg(i));
        art_[i]->setStatusTip(QString::fromUtf8(artHilfe[i]));
        artLayout->addWidget(art_[i]);
    }
    // The clamp keeps the index inside art_: a stored ziel of 5 checks index 2, and -1 checks
    // index 0.
    art_[std::clamp(wahl.ziel, 0, 2)]->setChecked(true);

    kopien_ = new QSpinBox(this);
    kopien_->setObjectName(QStringLiteral("Kopien"));
    kopien_->setRange(0, 999);
    kopien_->setValue(wahl.kopien);
    kopien_->setStatusTip(QStringLiteral("Eingabe der Kopienanzahl für die Druckausgabe"));
    datum_ = new QDateEdit(wahl.datum, this);
    datum_->setObjectName(QStringLiteral("MhDateInput1"));
    datum_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    datum_->setCalendarPopup(true);
    datum_->setStatusTip(QStringLiteral("Welches Reportdatum soll der Ausdruck bekommen?"));

    typRahmen_ = new QGroupBox(QStringLiteral("Neuer Report"), this);
    auto* typLayout = new QVBoxLayout(typRahmen_);
    const char* const typen[] = {"Liste", "Karteikarte", "Etikett"};
    const char* const typHilfe[] = {"Erstellt einen neuen Listen-Report", "Erstellt einen neuen Karteikarten-Report",
                                    "Erstellt einen neuen Etiketten-Report"};
    for (int i = 0; i < 3; ++i) {
        typ_[i] = new QRadioButton(QString::fromUtf8(typen[i]), typRahmen_);
        typ_[i]->setObjectName(QStringLiteral("ReportTyp%1").arg(i));
        typ_[i]->setStatusTip(QString::fromUtf8(typHilfe[i]));
        typLayout->addWidget(typ_[i]);
    }
    // Any value other than card or label, including an unknown one, checks "Liste".
    typ_[wahl.neuerTyp == bericht::LL_PROJECT_CARD ? 1 : wahl.neuerTyp == bericht::LL_PROJECT_LABEL ? 2 : 0]->setChecked(true);
    typRahmen_->setVisible(wahl.typWaehlbar);

    // The index decides the action in gedrueckt (0 cancel, 1 OK, 2 change, 3 new); the layout
    // below shows them in a different order.
    const char* const knoepfe[] = {"Abbruch", "OK", "Report ändern", "Neuer Report als ->"};
    const char* const knopfHilfe[] = {"Druckausgabe abbrechen", "Ausgabe durchführen", "Reportdatei im Report-Designer ändern",
                                      "Neuen Report im Report-Designer erstellen"};
    auto* knopfLayout = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        knopf_[i] = new QPushButton(QString::fromUtf8(knoepfe[i]), this);
        knopf_[i]->setObjectName(QStringLiteral("commask%1").arg(i));
        knopf_[i]->setStatusTip(QString::fromUtf8(knopfHilfe[i]));
        // Auto-default is off for each button so that only OK, made default below, reacts to
        // Enter.
        knopf_[i]->setAutoDefault(false);
        connect(knopf_[i], &QPushButton::clicked, this, [this, i] { gedrueckt(i); });
    }
    knopf_[1]->setDefault(true);
    // The arrow in the label points at the type group, which stays hidden in this case.
    if (!wahl.typWaehlbar)
        knopf_[3]->setText(QStringLiteral("Neuer Report"));
    // knoepfeFreigeben re-applies this lock for button 2 but never touches button 3, so button 3
    // stays disabled.
    if (wahl.designerGesperrt) {
        knopf_[2]->setEnabled(false);
        knopf_[3]->setEnabled(false);
    }
    knopfLayout->addWidget(knopf_[0]);
    knopfLayout->addStretch();
    knopfLayout->addWidget(knopf_[2]);
    knopfLayout->addWidget(knopf_[3]);
    knopfLayout->addWidget(knopf_[1]);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(artRahmen);
    auto* kopienZeile = new QGridLayout;
    auto* kopienName = new QLabel(QStringLiteral("&Kopien"), this);
    kopienName->setBuddy(kopien_);
    auto* datumName = new QLabel(QStringLiteral("Report&datum"), this);
    datumName->setBuddy(datum_);
    kopienZeile->addWidget(kopienName, 0, 0);
    kopienZeile->addWidget(kopien_, 0, 1);
    kopienZeile->addWidget(datumName, 1, 0);
    kopienZeile->addWidget(datum_, 1, 1);
    rechts->addLayout(kopienZeile);
    rechts->addWidget(typRahmen_);
    rechts->addStretch();
    auto* oben = new QHBoxLayout;
    oben->addWidget(listenRahmen, 1);
    oben->addLayout(rechts);
    auto* l = new QVBoxLayout(this);
    l->addLayout(oben, 1);
    l->addLayout(knopfLayout);
    // This needs all buttons to exist; with an empty list it disables OK and "Report ändern" from
    // the start.
    knoepfeFreigeben();
    frame::StatusTippsAlsHilfezeile(this);
}

void DruckLLDialog::knoepfeFreigeben()
{
    const bool leer = liste_->count() == 0;
    knopf_[1]->setEnabled(!leer);
    // "Neuer Report" stays usable with an empty list because it needs no selected file.
    knopf_[2]->setEnabled(!leer && !wahl_.designerGesperrt);
}

void DruckLLDialog::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // With the focus on the list, Delete and Enter reach the list branches of tasteVorschau at
    // once.
    liste_->setFocus();
}

void DruckLLDialog::gedrueckt(int knopf)
{
    // OK and "Report ändern" need a current row; Abbruch and "Neuer Report" pass through without
    // one.
    if (knopf >= 1 && knopf <= 2 && liste_->currentRow() < 0)
        return;
    wahl_.abbruch = knopf == 0;
    wahl_.knopf = knopf;
    // On cancel only abbruch and knopf change, and every other field keeps the value the caller
    // set.
    if (knopf > 0) {
        wahl_.datum = datum_->date();
        wahl_.kopien = kopien_->value();
        for (int i = 0; i < 3; ++i)
            if (art_[i]->isChecked())
                wahl_.ziel = i;
        wahl_.neuerTyp = typ_[1]->isChecked() ? bericht::LL_PROJECT_CARD : typ_[2]->isChecked() ? bericht::LL_PROJECT_LABEL : bericht::LL_PROJECT_LIST;
        // The entries as they stand now (after deletions), with the chosen one.
        wahl_.eintraege.clear();
        // The list is rebuilt so that files deleted here also disappear from the caller's list;
        // ausgewaehlt can be -1 only after button 3.
        for (int i = 0; i < liste_->count(); ++i)
            wahl_.eintraege.push_back({liste_->item(i)->data(Qt::UserRole).toString(), liste_->item(i)->text()});
        wahl_.ausgewaehlt = liste_->currentRow();
    }
    if (knopf == 0)
        reject();
    else
        accept();
}

bool DruckLLDialog::tasteVorschau(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete && liste_->hasFocus() && liste_->currentItem()) {
        // The path is built from the folder and the stored file name, never from the shown text.
        const QString pfad = wahl_.ordner + liste_->currentItem()->data(Qt::UserRole).toString();
        // Ctrl+Delete keeps the file but resets its printer assignment, then rebuilds the row text
        // as "file : description printer".
        if (e->modifiers() & Qt::ControlModifier) {
            if (DruckerzuordnungLoeschen(pfad))
                liste_->currentItem()->setText(liste_->currentItem()->data(Qt::UserRole).toString() + QStringLiteral(" : ")
                                               + ReportBeschreibung(pfad) + ReportDruckerErmitteln(pfad));
        } else if (ReportdateiLoeschen(pfad)) {
            const int zeile = liste_->currentRow();
            // takeItem only detaches the item from the list, so the delete is needed to free it.
            delete liste_->takeItem(zeile);
            if (liste_->count() > 0)
                liste_->setCurrentRow(std::min(zeile, liste_->count() - 1));
            knoepfeFreigeben();
        }
        // The key counts as handled even when nothing was deleted, so the base class never sees
        // Delete on the list.
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && liste_->hasFocus()) {
        gedrueckt(1);
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void DruckRegistrieren()
{
    setzeDruckLLDialog([](DruckLL& wahl) {
        // These values only survive when the user closes the window through its frame, because
        // every button press overwrites them in gedrueckt.
        wahl.abbruch = true;   // the window frame's close counts as "Abbruch"
        wahl.knopf = 0;
        DruckLLDialog d(wahl, QApplication::activeWindow());
        d.exec();
    });
    bericht::fenster::BerichtOberflaeche::setzeVorschauFenster(
        [](QWidget* eltern, const QString& pdf, const QString& titel, const std::function<bool(QPagedPaintDevice&)>& drucken) {
            // The preview is modal: this callback returns only after the viewer showing the PDF
            // closes.
            PDFAnzeige a(eltern);
            a.setzeBerichtsVorschau(titel, drucken);
            a.DateinamezurAnzeige(pdf);
            a.exec();
        });
}

} // namespace druck::fenster
