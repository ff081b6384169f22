/*
 * Builds a modal dialog that lists post code, town and key rows from the table given to the
 * constructor, and refills the list as the post code field changes. The user can copy the key of
 * the chosen row into one of two key fields. The caller presets those fields with daten, runs the
 * dialog, then reads them back with Rueckdaten, which returns true only after "Speichern" has set
 * gespeichert_. zeigen wraps that sequence around a table opened from the program path, and
 * SuchlisteAGSRegistrieren installs zeigen as the employee window's callback. The dialog keeps
 * only a reference to the table, so the table must outlive it, as it does inside zeigen.
 */
#include "elster/fenster/SuchlisteAGS.h"

#include "data/Mandant.h"
#include "frame/fenster/Symbole.h"
#include "stammdaten/fenster/PersonalFenster.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/RecordsetModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

// Only a reference to the table is stored. The constructor's last step runs suchen once with the
// still empty post code field, so the grid is filled before the user types anything.
SuchlisteAGS::SuchlisteAGS(const PLZOrtAGSTabelle& tabelle, QWidget* eltern)
    : steuerelemente::Fensterbasis(eltern), tabelle_(tabelle)
{
    setObjectName(u"SuchlisteAGS"_s);
    setWindowTitle(u"Amtlicher Gemeindeschlüssel"_s);
    setWindowIcon(frame::Bild1(u"ELStAM"_s));
    // The mask is applied to the current flags, so the dialog flag is added and only the minimize
    // and maximize buttons are removed; every other flag stays as it was.
    setWindowFlags((windowFlags() | Qt::Dialog) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setModal(true);

    plz_ = new QLineEdit(this);
    plz_->setObjectName(u"TxtPLZ"_s);
    plz_->setMaxLength(5);
    // The width is measured as ten zero digits in the field's own font, so it follows the font
    // size rather than a fixed pixel count.
    plz_->setMaximumWidth(plz_->fontMetrics().horizontalAdvance(u"0000000000"_s));
    // Zero to five digits are accepted, so a partial post code such as "80" is a valid prefix, and
    // non-digits are refused as they are typed. The validator is parented to the field.
    plz_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,5}"_s), plz_));
    plz_->setToolTip(u"Postleitzahl oder ihre ersten Ziffern eingeben"_s);
    auto* plzLabel = new QLabel(u"&PLZ:"_s, this);
    plzLabel->setBuddy(plz_);

    gitter_ = new steuerelemente::Gitter(this);
    gitter_->setObjectName(u"SSDBGrid1"_s);
    std::vector<steuerelemente::GitterSpalte> spalten(3);
    spalten[0].name = u"PLZ"_s;
    spalten[0].caption = u"PLZ"_s;
    spalten[1].name = u"Ort"_s;
    spalten[1].caption = u"Ort"_s;
    spalten[2].name = u"AGS"_s;
    spalten[2].caption = u"AGS"_s;
    // Every column is text and locked. The column positions 0, 1 and 2 are what suchen writes and
    // einsetzen reads; the key sits in column 2.
    for (auto& s : spalten) {
        s.typ = dao::Typ::Text;
        s.gesperrt = true;
    }
    gitter_->ungebunden(std::move(spalten));
    gitter_->modell()->setzeErlaubt(false, false, false);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the town column stretches, so the post code and key columns keep their width when the
    // dialog grows.
    gitter_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    gruppe_ = new QGroupBox(this);
    gruppe_->setObjectName(u"Frame1"_s);
    karte_ = new QLineEdit(this);
    karte_->setObjectName(u"TxtAGSKarte"_s);
    karte_->setMaxLength(10);
    wohnsitz_ = new QLineEdit(this);
    wohnsitz_->setObjectName(u"TxtAGSWohnsitz"_s);
    wohnsitz_->setMaxLength(10);
    zielKarte_ = new QRadioButton(u"AGS von der &LSt-Karte"_s, this);
    zielKarte_->setObjectName(u"OptKarte"_s);
    zielWohnsitz_ = new QRadioButton(u"AGS &Wohnsitzbundesland"_s, this);
    zielWohnsitz_->setObjectName(u"OptWohnsitz"_s);
    // The tax card target is preselected, so einsetzen writes into karte_ until the user picks the
    // other button.
    zielKarte_->setChecked(true);
    einsetzen_ = new QPushButton(u"&Einsetzen"_s, this);
    einsetzen_->setObjectName(u"CmdEinsetzen"_s);
    einsetzen_->setToolTip(u"Den Gemeindeschlüssel der markierten Zeile in das gewählte Feld übernehmen"_s);
    auto* g = new QGridLayout(gruppe_);
    g->addWidget(zielKarte_, 0, 0);
    g->addWidget(karte_, 0, 1);
    g->addWidget(zielWohnsitz_, 1, 0);
    g->addWidget(wohnsitz_, 1, 1);
    // The button spans both rows of the third column, beside both fields it may fill.
    g->addWidget(einsetzen_, 0, 2, 2, 1);
    g->setColumnStretch(1, 1);

    speichern_ = new QPushButton(u"Speichern"_s, this);
    speichern_->setObjectName(u"Command1_1"_s);
    abbruch_ = new QPushButton(u"Abbruch"_s, this);
    abbruch_->setObjectName(u"Command1_0"_s);
    // With autoDefault off on all three buttons, pressing Enter in a line edit does not press one
    // of them.
    for (QPushButton* k : {einsetzen_, speichern_, abbruch_})
        k->setAutoDefault(false);

    auto* oben = new QHBoxLayout;
    oben->addWidget(plzLabel);
    oben->addWidget(plz_);
    oben->addStretch();
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(speichern_);
    unten->addWidget(abbruch_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(gitter_, 1);
    haupt->addWidget(gruppe_);
    haupt->addLayout(unten);

    // Each edit of the post code field refills the list. textChanged also fires when the text is
    // changed from code.
    connect(plz_, &QLineEdit::textChanged, this, &SuchlisteAGS::suchen);
    connect(einsetzen_, &QPushButton::clicked, this, &SuchlisteAGS::einsetzen);
    // A double-click on a row does the same as the "Einsetzen" button.
    connect(gitter_, &QAbstractItemView::doubleClicked, this, &SuchlisteAGS::einsetzen);
    // This is the only place that sets gespeichert_. Closing through "Abbruch" or the window frame
    // leaves it false, so Rueckdaten reports that nothing was saved.
    connect(speichern_, &QPushButton::clicked, this, [this] {
        gespeichert_ = true;
        accept();
    });
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 480);
    suchen();
}

void SuchlisteAGS::daten(const QString& adresse, const QString& agsKarte, const QString& agsWohnsitz)
{
    // The address lines side by side: a group caption has one line.
    QString titel = adresse;
    // CRLF is replaced before a lone LF; in the other order each CR would stay behind. For
    // example, "Str. 1\r\n80331 Ort" becomes "Str. 1, 80331 Ort".
    titel.replace(u"\r\n"_s, u", "_s).replace(u'\n', u", "_s);
    gruppe_->setTitle(titel);
    karte_->setText(agsKarte);
    wohnsitz_->setText(agsWohnsitz);
}

bool SuchlisteAGS::Rueckdaten(QString& agsKarte, QString& agsWohnsitz) const
{
    // The fields are read however the dialog closed; the return value tells the caller whether to
    // use them.
    agsKarte = karte_->text();
    agsWohnsitz = wohnsitz_->text();
    return gespeichert_;
}

void SuchlisteAGS::suchen()
{
    steuerelemente::RecordsetModel* m = gitter_->modell();
    // Each search rebuilds the model from empty, so rows from an earlier prefix never remain.
    m->RemoveAll();
    const QList<PLZOrtAGSZeile> zeilen = tabelle_.nachPLZ(plz_->text());
    // Each value into its own cell: a town with a ";" must not shift the columns.
    for (int i = 0; i < zeilen.size(); ++i) {
        // AddItem with an empty text only creates the row; its three cells are then set by row and
        // column index.
        m->AddItem(QString());
        m->setzeUngebunden(i, 0, zeilen[i].PLZ);
        m->setzeUngebunden(i, 1, zeilen[i].Ort);
        m->setzeUngebunden(i, 2, zeilen[i].AGS);
    }
    gitter_->spaltenAnwenden();
    // The current cell moves to the first row when something was found, so einsetzen works at
    // once. With no match there is no row, and einsetzen's range check returns.
    if (!zeilen.isEmpty())
        gitter_->gehe(0, 0);
}

void SuchlisteAGS::einsetzen()
{
    const int z = gitter_->aktuelleZeile();
    steuerelemente::RecordsetModel* m = gitter_->modell();
    // This rejects a missing current row (negative) and a current row left beyond the end of the
    // refilled model.
    if (z < 0 || z >= m->zeilenAnzahl())
        return;
    // The radio buttons choose the target field; the other field is left untouched.
    const QString ags = m->wert(z, 2).toString();
    (zielWohnsitz_->isChecked() ? wohnsitz_ : karte_)->setText(ags);
}

bool SuchlisteAGS::zeigen(QWidget* eltern, const QString& programmPfad, const QString& adresse, QString& agsKarte,
                          QString& agsWohnsitz)
{
    // The table lives on this stack frame for the whole of exec, which the dialog's reference
    // needs.
    const PLZOrtAGSTabelle tabelle(PLZOrtAGSTabelle::Pfad(programmPfad));
    SuchlisteAGS w(tabelle, eltern);
    w.daten(adresse, agsKarte, agsWohnsitz);
    w.exec();
    QString karte, wohnsitz;
    // The results land in locals first, so the caller's strings change only after a save.
    if (!w.Rueckdaten(karte, wohnsitz))
        return false;
    agsKarte = karte;
    agsWohnsitz = wohnsitz;
    return true;
}

void SuchlisteAGSRegistrieren(std::function<QString()> programmPfad)
{
    // An empty function is replaced by one that reads the current client's program path each time
    // it is called, not once at registration.
    if (!programmPfad)
        programmPfad = [] { return data::aktuellerMandant().ProgrammPfad; };
    // The path function is captured by value and called anew each time the employee window asks
    // for the list.
    stammdaten::fenster::PersonalFenster::setzeAgsSuchliste(
        [programmPfad](QWidget* eltern, const QString& adresse, QString& agsKarte, QString& agsWohnsitz) {
            return SuchlisteAGS::zeigen(eltern, programmPfad(), adresse, agsKarte, agsWohnsitz);
        });
}

} // namespace elster::fenster
