/*
 * Shows a modal dialog that lists children's birth dates in an unbound two-column grid, one row
 * per date, with each row labelled by its position. `daten` fills the grid from the stored list
 * and must run before the dialog is shown. A `vorUpdate` handler checks each row's date when the
 * row is taken over, and refuses a new row once the field size allows no more. `speichern` commits
 * the open row, builds the text with `KinderDatenText`, and only then sets `gespeichert_` and
 * accepts. `Rueckdaten` and the static `zeigen` hand the result back to the caller.
 */
#include "stammdaten/fenster/KinderDialog.h"

#include "data/KinderGeburtsdaten.h"
#include "frame/Programm.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/Kinder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace stammdaten::fenster {

namespace {
// These are the grid's column indexes, label column first and date column second; every model read
// and write in this file goes through them.
constexpr int SpalteKind = 0;
constexpr int SpalteDatum = 1;
} // namespace

// `feldGroesse_` is the limit passed both to `KindHinzufuegenErlaubt` for new rows and to
// `KinderDatenText` when saving.
GeburtsdatenKinder::GeburtsdatenKinder(int feldGroesse, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), feldGroesse_(feldGroesse)
{
    setObjectName(QStringLiteral("GeburtsdatenKinder"));
    setWindowTitle(QStringLiteral("Nachgewiesene Geburtsdaten"));
    // Adds the dialog flag and removes the minimize and maximize buttons from the title bar.
    setWindowFlags((windowFlags() | Qt::Dialog) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setModal(true);
    setzePlatz(60);
    // The caller hands in the font of the employee window.
    setzeSchriftAnwenden(false);

    auto* titel = new QLabel(QStringLiteral("Nachgewiesene Geburtsdaten der Kinder"), this);
    titel->setObjectName(QStringLiteral("GitterTitel"));
    titel->setAlignment(Qt::AlignCenter);
    titel->setFrameShape(QFrame::StyledPanel);
    gitter_ = new steuerelemente::Gitter(this);
    gitter_->setObjectName(QStringLiteral("SSDBGrid1"));
    steuerelemente::GitterSpalte kind;
    kind.name = kind.caption = QStringLiteral("Kind");
    kind.typ = dao::Typ::Text;
    // The label column is locked, so only the date can be typed.
    kind.gesperrt = true;
    steuerelemente::GitterSpalte datum;
    datum.name = datum.caption = QStringLiteral("Geboren am");
    datum.typ = dao::Typ::Date;
    datum.format = QStringLiteral("dd.mm.yyyy");
    gitter_->ungebunden({kind, datum});
    gitter_->modell()->setzeErlaubt(true, true, true);
    gitter_->setSelectionMode(QAbstractItemView::SingleSelection);
    gitter_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);

    hinweis_ = new QLabel(dialoge::zeilenumbrueche(KinderHinweisText()), this);
    hinweis_->setObjectName(QStringLiteral("Label1"));
    hinweis_->setWordWrap(true);
    speichern_ = new QPushButton(QStringLiteral("Speichern"), this);
    speichern_->setObjectName(QStringLiteral("Command1_1"));
    abbruch_ = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch_->setObjectName(QStringLiteral("Command1_0"));
    // With auto-default off, Return pressed in the grid is not taken as a click on either button.
    speichern_->setAutoDefault(false);
    abbruch_->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(speichern_);
    knoepfe->addWidget(abbruch_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(titel);
    haupt->addWidget(gitter_, 1);
    haupt->addWidget(hinweis_);
    haupt->addLayout(knoepfe);
    connect(speichern_, &QPushButton::clicked, this, &GeburtsdatenKinder::speichern);
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);

    steuerelemente::RecordsetModel* mod = gitter_->modell();
    // Setting `abbrechen` keeps the row from being taken over. A new row is labelled from its
    // index counted from 1: row index 2 gets `KindBeschriftung(3)`. Existing rows keep their
    // labels.
    connect(mod, &steuerelemente::RecordsetModel::vorUpdate, this, [this](bool& abbrechen) {
        steuerelemente::RecordsetModel* mo = gitter_->modell();
        const int z = mo->geaenderteZeile();
        const bool neu = mo->istNeueZeile(z);
        // A new row beyond what the field holds is refused here rather than cut when stored.
        if (!KindDatumPruefen(mo->wert(z, SpalteDatum).toDate()) || (neu && !KindHinzufuegenErlaubt(mo->zeilenAnzahl(), feldGroesse_))) {
            abbrechen = true;
            return;
        }
        if (neu)
            mo->setzeWert(z, SpalteKind, KindBeschriftung(z + 1));
    });
    // The grid's own error message is suppressed, and one fixed request for a valid date is shown
    // whatever the column or error number.
    connect(mod, &steuerelemente::RecordsetModel::eingabeFehler, this,
            [](int spalte, long nummer, const QString& beschreibung, bool& meldungZeigen) {
                (void)spalte;
                (void)nummer;
                (void)beschreibung;
                meldungZeigen = false;
                dialoge::MsgBox(QStringLiteral("Bitte ein gültiges Datum eingeben!"), dialoge::vbNurOK);
            });
    // Rows are deleted without a confirmation question; `abbrechen` is left as the model gave it.
    connect(mod, &steuerelemente::RecordsetModel::vorLoeschen, this, [](bool& abbrechen, bool& rueckfrage) {
        (void)abbrechen;
        rueckfrage = false;
    });
    resize(520, 420);
}

void GeburtsdatenKinder::daten(const QFont& schrift, const QString& liste)
{
    // The font is set here, both on the dialog and on the grid header, because
    // `setzeSchriftAnwenden(false)` turns off the base class's own font handling.
    setFont(schrift);
    gitter_->horizontalHeader()->setFont(schrift);
    liste_ = liste;
    steuerelemente::RecordsetModel* mod = gitter_->modell();
    // The grid is cleared first, so a second call replaces the rows instead of appending. Each
    // row's date is then set as a `QDate` value after the label-only item is added.
    mod->RemoveAll();
    const QList<QDate> daten = KinderDatenLaden(liste);
    for (int n = 0; n < daten.size(); ++n) {
        mod->AddItem(KindBeschriftung(n + 1) + QLatin1Char(';'));
        mod->setzeUngebunden(n, SpalteDatum, daten[n]);
    }
}

// Rows whose date is invalid or empty are skipped, so an empty new row adds nothing to the list.
QList<QDate> GeburtsdatenKinder::zeilenDaten() const
{
    QList<QDate> daten;
    const steuerelemente::RecordsetModel* mod = gitter_->modell();
    for (int z = 0; z < mod->zeilenAnzahl(); ++z) {
        const QDate d = mod->wert(z, SpalteDatum).toDate();
        if (d.isValid())
            daten << d;
    }
    return daten;
}

bool GeburtsdatenKinder::Rueckdaten(QString& liste) const
{
    // Before saving, the text is rebuilt from the current rows with
    // `data::KinderGeburtsdatenText`; after saving, the checked text stored by `speichern` is
    // returned.
    liste = gespeichert_ ? liste_ : data::KinderGeburtsdatenText(zeilenDaten());
    return gespeichert_;
}

void GeburtsdatenKinder::speichern()
{
    // The row being typed is taken over first, with its date check; a refused row keeps the dialog open.
    if (!gitter_->Update()) {
        gitter_->setFocus();
        return;
    }
    QString liste;
    // `KinderDatenText` refuses lists that do not fit `feldGroesse_`; the dialog then stays open
    // with focus on the grid.
    if (!KinderDatenText(zeilenDaten(), feldGroesse_, liste)) {
        gitter_->setFocus();
        return;
    }
    // `liste_` and `gespeichert_` are set before `accept()`, so `Rueckdaten` sees them once `exec`
    // returns.
    liste_ = liste;
    gespeichert_ = true;
    accept();
}

void GeburtsdatenKinder::escape()
{
    // Esc on an edited row drops the edit; on an unchanged row it cancels the dialog.
    if (gitter_->delegat()->offenerEditor() || gitter_->modell()->zeileGeaendert()) {
        gitter_->CancelUpdate();
        // The viewport is repainted so the dropped edit disappears at once.
        gitter_->viewport()->update();
        return;
    }
    reject();
}

void GeburtsdatenKinder::breitenSetzen()
{
    const int w = gitter_->viewport()->width();
    // Each column gets 40% of the viewport width: a 500 px viewport gives 200 px to each.
    gitter_->setColumnWidth(SpalteKind, w * 40 / 100);
    gitter_->setColumnWidth(SpalteDatum, w * 40 / 100);
}

void GeburtsdatenKinder::showEvent(QShowEvent* e)
{
    steuerelemente::Fensterbasis::showEvent(e);
    // This step is deferred to the event loop so the viewport has its final width. It then puts
    // the cursor on the first row's date cell.
    QTimer::singleShot(0, this, [this] {
        breitenSetzen();
        gitter_->gehe(0, SpalteDatum);
        gitter_->setFocus();
    });
}

void GeburtsdatenKinder::resizeEvent(QResizeEvent* e)
{
    steuerelemente::Fensterbasis::resizeEvent(e);
    breitenSetzen();
}

// The dialog lives on the stack and is destroyed on return. `liste` is overwritten only when
// `Rueckdaten` reports a save.
bool GeburtsdatenKinder::zeigen(QWidget* eltern, const QFont& schrift, int feldGroesse, QString& liste)
{
    GeburtsdatenKinder d(feldGroesse, eltern);
    d.daten(schrift, liste);
    d.exec();
    QString neu;
    if (!d.Rueckdaten(neu))
        return false;
    liste = neu;
    return true;
}

} // namespace stammdaten::fenster
