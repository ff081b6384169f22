/*
 * Shows every row of the Personal table in one editable grid and writes each changed row back
 * through the grid's own update. daten() fixes the font and the kind (addresses or denomination
 * codes), may first derive the codes, and then calls laden(), which picks the columns and binds
 * the grid. Each write without an error is reported as a change of "Personal" through the
 * Mandant's notifier. In the codes view, a month range and a button copy the codes into the pay
 * runs of the Mandant's year. Closing goes through done(), which writes the row still being edited
 * first.
 */
#include "elster/fenster/ElsterAdressen.h"

#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

namespace {

// Line separator for the message box texts built below.
const QString CR = u"\r"_s;

// The letters of the ELStAM denomination codes 0 to 19.
const char16_t* const Kuerzel[] = {u"--", u"ev", u"lt", u"rf", u"fr", u"ak", u"is", u"fb", u"ib", u"iw",
                                   u"fg", u"fm", u"fs", u"fa", u"il", u"jd", u"rk", u"na", u"jh", u"ih"};

// Builds a two-column drop-down of code and letters whose stored value is the Code column. Each
// row is one string with the two column values joined by a semicolon, e.g. i = 5 gives "5;"
// followed by Kuerzel[5]. With mitOhne a row with code -1 and empty letters comes first; only the
// spouse list is built that way.
steuerelemente::DropDown* konfessionsListe(QObject* eltern, bool mitOhne)
{
    auto* d = new steuerelemente::DropDown(eltern);
    steuerelemente::GitterSpalte code;
    code.name = code.caption = u"Code"_s;
    code.typ = dao::Typ::Integer;
    code.breite = 50;
    steuerelemente::GitterSpalte text;
    text.name = text.caption = u"Kürzel"_s;
    text.typ = dao::Typ::Text;
    text.maxLaenge = 0;
    d->modell()->setzeSpalten({code, text});
    if (mitOhne)
        d->modell()->AddItem(u"-1;"_s);
    // 20 rows, one for each entry of Kuerzel, codes 0 to 19 in order.
    for (int i = 0; i < 20; ++i)
        d->modell()->AddItem(QString::number(i) + u";"_s + QString::fromUtf16(Kuerzel[i]));
    d->setzeDatenFeld(u"Code"_s);
    return d;
}

} // namespace

// Builds all widgets once; the month row is shown or hidden later by daten() according to the
// kind.
mElsterAdressen::mElsterAdressen(data::Mandant& m, QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_(m)
{
    setObjectName(u"mElsterAdressen"_s);
    setzePlatzSpeichern(false);
    setModal(true);
    gitter_ = new steuerelemente::Gitter(this);
    gitter_->setObjectName(u"Gitter"_s);
    monate_ = new QWidget(this);
    von_ = new QSpinBox(monate_);
    // Both month boxes accept 1 to 12 and start at the whole year, 1 to 12.
    von_->setRange(1, 12);
    von_->setValue(1);
    bis_ = new QSpinBox(monate_);
    bis_->setRange(1, 12);
    bis_->setValue(12);
    uebernehmen_ = new QPushButton(u"In Abrechnungen übernehmen"_s, monate_);
    // With autoDefault off, Enter in the grid does not press this button.
    uebernehmen_->setAutoDefault(false);
    uebernehmen_->setToolTip(u"Die Konfessionskürzel in die Abrechnungen der gewählten Monate schreiben"_s);
    auto* lm = new QHBoxLayout(monate_);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->addWidget(new QLabel(u"Monate von"_s, monate_));
    lm->addWidget(von_);
    lm->addWidget(new QLabel(u"bis"_s, monate_));
    lm->addWidget(bis_);
    lm->addWidget(uebernehmen_);
    schliessen_ = new QPushButton(u"Schließen"_s, this);
    schliessen_->setAutoDefault(false);
    // reject() ends in done() below, so closing writes the pending row like any other way out.
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::reject);
    connect(uebernehmen_, &QPushButton::clicked, this, &mElsterAdressen::inAbrechnungenUebernehmen);
    // Other open windows showing employees read them again after a row was written here.
    connect(gitter_->modell(), &steuerelemente::RecordsetModel::nachUpdate, this, [this](bool&) {
        // A write that left an error in the model is not reported, so other windows only reread
        // after a successful write.
        if (!gitter_->modell()->letzterFehler())
            m_.melder().melden(u"Personal"_s, QVariant(), this);
    });
    auto* unten = new QHBoxLayout;
    unten->addWidget(monate_);
    unten->addStretch();
    unten->addWidget(schliessen_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(gitter_, 1);
    l->addLayout(unten);
    resize(900, 520);
}

// Any kind other than 2 is treated as 1, e.g. art 0 or 3 gives the address view.
void mElsterAdressen::daten(const QFont& schrift, int art)
{
    setFont(schrift);
    art_ = art == 2 ? 2 : 1;
    setWindowTitle(art_ == 1 ? u"Adressen bearbeiten"_s : u"Konfessionsbelegung bearbeiten"_s);
    monate_->setVisible(art_ == 2);
    if (art_ == 2
        && dialoge::MsgBox(u"Sollen die Konfessionskürzel aus den Angaben zur Konfession der Mitarbeiter abgeleitet werden?"_s + CR
                               + CR + u"Bereits eingetragene Kürzel werden dabei überschrieben."_s,
                           dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2)
               == dialoge::vbJa) {
        // A failed derivation is only reported; the grid is loaded afterwards in any case.
        try {
            KonfessionskuerzelAbleiten(m_);
        } catch (const basis::Fehler& f) {
            dialoge::MsgBox(u"Die Konfessionskürzel konnten nicht abgeleitet werden."_s + CR + u"Nr: "_s + QString::number(f.nummer())
                                + CR + u"Beschreibung: "_s + f.beschreibung(),
                            dialoge::vbNurOK | dialoge::vbKritisch);
        }
    }
    // Loaded after the derivation, so the grid shows the derived codes.
    laden();
}

// Without a Mandant database it returns and leaves the grid as it was. Nr and Suchname are
// read-only in both kinds; the remaining columns depend on art_.
void mElsterAdressen::laden()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    auto spalte = [](const QString& feld, const QString& caption, int breite, bool gesperrt) {
        steuerelemente::GitterSpalte s;
        s.name = s.feld = feld;
        s.caption = caption;
        s.breite = breite;
        s.gesperrt = gesperrt;
        return s;
    };
    std::vector<steuerelemente::GitterSpalte> spalten = {spalte(u"Nr"_s, u"Nr"_s, 50, true),
                                                         spalte(u"Suchname"_s, u"Suchname"_s, 160, true)};
    QString sql;
    if (art_ == 1) {
        spalten.push_back(spalte(u"Adresse 1"_s, u"Name, Vorname"_s, 240, false));
        spalten.push_back(spalte(u"Adresse 3"_s, u"PLZ Ort"_s, 200, true));
        spalten.push_back(spalte(u"Amtlicher Gemeindeschlüssel"_s, u"AGS Lohnsteuerkarte"_s, 140, false));
        spalten.push_back(spalte(u"AGS Wohnsitzbundesland"_s, u"AGS Wohnsitz"_s, 140, false));
        sql = u"SELECT Nr, Suchname, [Adresse 1], [Adresse 3], [Amtlicher Gemeindeschlüssel], [AGS Wohnsitzbundesland] FROM Personal ORDER BY Nr"_s;
    } else {
        // Both lists are built at the first load of kind 2 and reused by later loads, since
        // daten() can be called again.
        if (!listeAN_) {
            listeAN_ = konfessionsListe(this, false);
            listeEhe_ = konfessionsListe(this, true);
        }
        auto an = spalte(u"KonfessionskürzelAN"_s, u"Konfession AN"_s, 120, false);
        an.stil = steuerelemente::SpaltenStil::DropDown;
        an.dropDown = listeAN_;
        auto ehe = spalte(u"KonfessionskürzelEhegatte"_s, u"Konfession Ehegatte"_s, 140, false);
        ehe.stil = steuerelemente::SpaltenStil::DropDown;
        ehe.dropDown = listeEhe_;
        spalten.push_back(spalte(u"Familienstand"_s, u"Familienstand"_s, 100, true));
        spalten.push_back(an);
        spalten.push_back(ehe);
        sql = u"SELECT Nr, Suchname, Familienstand, KonfessionskürzelAN, KonfessionskürzelEhegatte FROM Personal ORDER BY Nr"_s;
    }
    try {
        // A failure to open or bind is shown in a message box, and the grid keeps its previous
        // contents.
        dao::Recordset rs = db->OpenRecordset(sql, dao::Parameter{}, dao::dbOpenDynaset);
        gitter_->modell()->setzeErlaubt(false, true, false);
        gitter_->binden(rs, spalten);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die Mitarbeiterdaten konnten nicht gelesen werden."_s + CR + u"Nr: "_s + QString::number(f.nummer()) + CR
                            + u"Beschreibung: "_s + f.beschreibung(),
                        dialoge::vbNurOK | dialoge::vbKritisch);
    }
}

// The pending row is written first so that the copied codes are the ones shown; if that write is
// refused, nothing is copied. A range such as 5 to 3 is refused before the question is asked. On
// success, the count the call returns is shown as the number of pay runs.
void mElsterAdressen::inAbrechnungenUebernehmen()
{
    if (!gitter_->Update())
        return;
    const int von = von_->value();
    const int bis = bis_->value();
    if (von > bis) {
        dialoge::MsgBox(u"Der erste Monat darf nicht nach dem letzten liegen."_s, dialoge::vbNurOK | dialoge::vbAusruf);
        return;
    }
    if (dialoge::MsgBox(u"Sollen die Konfessionskürzel aller Mitarbeiter in die Abrechnungen der Monate "_s + QString::number(von)
                            + u" bis "_s + QString::number(bis) + u" des Jahres "_s + QString::number(m_.AbrJahr)
                            + u" übernommen werden?"_s,
                        dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2)
        != dialoge::vbJa)
        return;
    try {
        const long n = KonfessionskuerzelInAbrechnungen(m_, m_.AbrJahr, von, bis);
        dialoge::MsgBox(u"Die Konfessionskürzel wurden in "_s + QString::number(n) + u" Abrechnung(en) übernommen."_s,
                        dialoge::vbNurOK | dialoge::vbInformation);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die Konfessionskürzel konnten nicht übernommen werden; keine Abrechnung wurde geändert."_s + CR + u"Nr: "_s
                            + QString::number(f.nummer()) + CR + u"Beschreibung: "_s + f.beschreibung(),
                        dialoge::vbNurOK | dialoge::vbKritisch);
    }
}

// Any result code, from Close or from the window's close button, passes through here.
void mElsterAdressen::done(int r)
{
    // The row being edited is written like any row that is left; a refused write keeps the dialog.
    if (gitter_->modell()->zeileGeaendert() && !gitter_->Update())
        return;
    Fensterbasis::done(r);
}

} // namespace elster::fenster
