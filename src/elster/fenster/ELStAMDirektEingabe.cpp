/*
 * A dialog for editing the client's ELStAM table directly in a grid bound to a table recordset.
 * The Status column and the denomination columns get drop-down lists. Before a changed row is
 * saved, vorUpdate reads its cells, has ELStAMDirektPruefen check them, and cancels the save on
 * any message. The nachUpdate handler replaces the model's own message with one of its own when
 * saving fails. reject() first tries to save any pending edit, so closing the dialog does not lose
 * a row silently.
 */
#include "elster/fenster/ELStAMDirektEingabe.h"

#include "data/Mandant.h"
#include "elster/ELStAM.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

struct ELStAMDirektEingabe::Daten {
    dao::Recordset tabelle;
};

namespace {

// The drop-down shows a Code and a Text column, and its data field is Code, so the cell takes the
// Code value.
steuerelemente::DropDown* liste(const QStringList& eintraege, QObject* eltern)
{
    auto* dd = new steuerelemente::DropDown(eltern);
    steuerelemente::GitterSpalte code;
    code.name = code.caption = u"Code"_s;
    code.typ = dao::dbInteger;
    steuerelemente::GitterSpalte text;
    text.name = text.caption = u"Text"_s;
    text.typ = dao::dbText;
    dd->modell()->setzeSpalten({code, text});
    for (const QString& e : eintraege)
        dd->modell()->AddItem(e);
    dd->setzeDatenFeld(u"Code"_s);
    return dd;
}

// An empty cell gives nullopt rather than 0, so an unset class or denomination stays unset.
std::optional<int> ganzOpt(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return basis::CLng(v);
}

QDate datum(const QVariant& v) { return v.isNull() || !v.isValid() ? QDate() : basis::CDate(v).date(); }

} // namespace

ELStAMDirektEingabe::ELStAMDirektEingabe(data::Mandant& m, QWidget* eltern) : QDialog(eltern), m_(m), d_(new Daten)
{
    setObjectName(u"mELStAMDirektEingabe"_s);
    setWindowTitle(u"ELStAM-Daten direkt bearbeiten"_s);
    auto* hinweis = new QLabel(u"Jede Zeile wird beim Verlassen gespeichert. Entf löscht die markierten Zeilen, "
                               "eine neue Zeile tragen Sie in der letzten, leeren Zeile ein."_s,
                               this);
    hinweis->setWordWrap(true);
    gitter_ = new steuerelemente::Gitter(this);
    status_ = liste(ELStAMStatusListe(), this);
    konfession_ = liste(ELStAMKonfessionsListe(), this);
    steuerelemente::RecordsetModel* mod = gitter_->modell();
    connect(mod, &steuerelemente::RecordsetModel::vorUpdate, this, &ELStAMDirektEingabe::vorUpdate);
    connect(mod, &steuerelemente::RecordsetModel::nachUpdate, this, [this](bool& meldungZeigen) {
        // Turns off the model's own message; an error number above 0 is reported here instead.
        meldungZeigen = false;
        if (const auto& f = gitter_->modell()->letzterFehler(); f && f->nummer() > 0)
            dialoge::MsgBox(u"Die Zeile konnte nicht gespeichert werden: "_s + f->beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch,
                            windowTitle());
    });
    // Without a client database the grid stays unbound, but the dialog still opens.
    if (dao::Database* db = m_.MandantDB()) {
        try {
            d_->tabelle = db->OpenRecordset(u"ELStAM"_s, dao::dbOpenTable);
            mod->setzeDatenbank(*db);
            gitter_->binden(d_->tabelle);
            // Runs after binding, because it walks the columns the bound model now has.
            spaltenEinrichten();
        } catch (const basis::Fehler& f) {
            dialoge::MsgBox(u"Die ELStAM-Daten konnten nicht gelesen werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
        }
    }
    mod->setzeErlaubt(true, true, true);
    auto* zu = new QPushButton(u"S&chließen"_s, this);
    // Keeps Enter in the grid from pressing this button and closing the dialog.
    zu->setAutoDefault(false);
    connect(zu, &QPushButton::clicked, this, &ELStAMDirektEingabe::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(hinweis);
    l->addWidget(gitter_);
    l->addWidget(zu, 0, Qt::AlignRight);
    resize(1400, 520);
}

ELStAMDirektEingabe::~ELStAMDirektEingabe() { delete d_; }

void ELStAMDirektEingabe::spaltenEinrichten()
{
    steuerelemente::RecordsetModel* mod = gitter_->modell();
    for (int i = 0; i < mod->columnCount(); ++i) {
        // Falls back to the column name when the column has no field.
        const QString feld = mod->spalte(i).feld.isEmpty() ? mod->spalte(i).name : mod->spalte(i).feld;
        mod->aendereSpalte(i, [&](steuerelemente::GitterSpalte& s) {
            if (feld == u"LfdNr"_s) {
                s.gesperrt = true;
            } else if (feld == u"Status"_s) {
                s.stil = steuerelemente::SpaltenStil::DropDown;
                s.dropDown = status_;
            } else if (feld.startsWith(u"Konfessionskürzel"_s)) {
                s.stil = steuerelemente::SpaltenStil::DropDown;
                s.dropDown = konfession_;
            }
        });
    }
    gitter_->spaltenAnwenden();
    gitter_->resizeColumnsToContents();
}

void ELStAMDirektEingabe::vorUpdate(bool& abbrechen)
{
    steuerelemente::RecordsetModel* mod = gitter_->modell();
    const int z = mod->geaenderteZeile();
    // A column that is missing yields an empty QVariant, which reads below as 0 or nullopt.
    const auto w = [&](const QString& feld) {
        const int s = mod->spalteNachName(feld);
        return s >= 0 ? mod->wert(z, s) : QVariant();
    };
    ELStAMZeile zeile;
    QString fehler;
    try {
        zeile.PersonalNr = w(u"PersonalNr"_s).isNull() ? 0 : basis::CLng(w(u"PersonalNr"_s));
        zeile.Status = w(u"Status"_s).isNull() ? 0 : basis::CLng(w(u"Status"_s));
        zeile.gueltigAb = datum(w(u"gueltigAb"_s));
        zeile.Steuerklasse = ganzOpt(w(u"Steuerklasse"_s));
        zeile.KonfessionskuerzelAN = ganzOpt(w(u"KonfessionskürzelAN"_s));
        zeile.KonfessionskuerzelEhegatte = ganzOpt(w(u"KonfessionskürzelEhegatte"_s));
        // An empty text means the row passed the check.
        fehler = ELStAMDirektPruefen(*m_.MandantDB(), zeile);
    } catch (const basis::Fehler& f) {
        fehler = u"Die Zeile konnte nicht geprüft werden: "_s + f.beschreibung();
    }
    if (!fehler.isEmpty()) {
        abbrechen = true;
        dialoge::MsgBox(fehler, dialoge::vbNurOK | dialoge::vbKritisch, windowTitle());
    }
}

void ELStAMDirektEingabe::reject()
{
    if (gitter_->modell()->zeileGeaendert() || gitter_->delegat()->offenerEditor()) {
        // If saving the pending row fails, the dialog stays open with the row still there.
        if (!gitter_->Update())
            return;
    }
    QDialog::reject();
}

} // namespace elster::fenster
