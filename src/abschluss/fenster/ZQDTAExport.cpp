/*
 * Builds two modal dialogs and registers them. The export dialog clones the given payment
 * recordset, takes the bank program's database path, sender number and text key from the client's
 * settings, and hands the entries to ZahlungenExportieren, which reports progress through a
 * callback and returns a status text. The due date goes through faelligLesen before both the
 * export and the F4 date picker, so a date that does not read stops either one. On every close,
 * done writes the sender number and text key back and closes the cloned recordset. The year change
 * dialog steps the client's pay year by one and redraws its label; ZQDTAExportRegistrieren wires
 * both dialogs in, each only while the current client is open.
 */
#include "abschluss/fenster/ZQDTAExport.h"

#include "abschluss/JahresWechsel.h"
#include "abschluss/ZahlungsExport.h"
#include "abschluss/fenster/FiBuKonten.h"
#include "abschluss/fenster/MonAbschluss.h"
#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/Fensterfabrik.h"
#include "listen/ListenDruck.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace abschluss::fenster {

ZQDTAExport::ZQDTAExport(data::Mandant& m, const dao::Recordset& RecSet, QWidget* eltern)
    : steuerelemente::Fensterbasis(eltern), m_(m), RecSet_(RecSet.Clone()), sepa_(frame::programm().opt.SEPAstattDTAVerwenden)
{
    programm_ = frame::BankProgrammNameFuer(sepa_);
    setObjectName(u"ZQDTAExport"_s);
    setWindowTitle(u"Export nach "_s + programm_);
    setModal(true);
    setzePlatzSpeichern(false);
    auto* gDb = new QGroupBox(u"Datenbank aus "_s + programm_, this);
    stand_ = new QLabel(gDb);
    stand_->setWordWrap(true);
    datenbank_ = new QPushButton(u"Datenbank einstellen"_s, gDb);
    datenbank_->setToolTip(u"Datenbank ZQ-DTA / ZQ-SEPA auswählen"_s);
    auto* ld = new QHBoxLayout(gDb);
    ld->addWidget(stand_, 1);
    ld->addWidget(datenbank_);
    auto* gAngaben = new QGroupBox(u"Angaben für "_s + programm_, this);
    absender_ = new QSpinBox(gAngaben);
    // The spin box holds at most eight digits; a stored value above the range is clamped by the
    // spin box.
    absender_->setRange(0, 99999999);
    absender_->setToolTip(u"Absender-Nr aus ZQ-DTA / ZQ-SEPA"_s);
    // The program's date field: "29.03.2024" or "290324" as typed everywhere else, empty for none.
    faellig_ = new steuerelemente::DatumEingabe(gAngaben);
    faellig_->setObjectName(u"Fälligkeitstermin"_s);
    faellig_->setToolTip(u"optionaler Fälligkeitstermin"_s);
    textschluessel_ = new QLineEdit(gAngaben);
    textschluessel_->setMaxLength(5);
    auto* fa = new QFormLayout(gAngaben);
    fa->addRow(u"Absender-Nr:"_s, absender_);
    fa->addRow(u"Fälligkeitstermin"_s, faellig_);
    fa->addRow(u"Textschlüssel"_s, textschluessel_);
    status_ = new QLabel(this);
    status_->setFrameShape(QFrame::StyledPanel);
    fortschritt_ = new QProgressBar(this);
    fortschritt_->setRange(0, 100);
    fortschritt_->setValue(0);
    export_ = new QPushButton(u"Export durchführen"_s, this);
    abbruch_ = new QPushButton(u"Abbruch"_s, this);
    // None of the buttons becomes the Enter default when it gets focus, so Enter does not fire
    // whichever button last had focus.
    for (QPushButton* k : {datenbank_, export_, abbruch_})
        k->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(export_);
    knoepfe->addWidget(abbruch_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(gDb);
    l->addWidget(gAngaben);
    l->addWidget(status_);
    l->addWidget(fortschritt_);
    l->addLayout(knoepfe);
    connect(export_, &QPushButton::clicked, this, &ZQDTAExport::exportieren);
    connect(datenbank_, &QPushButton::clicked, this, &ZQDTAExport::datenbankEinstellen);
    // Abbruch rejects, which still runs done and so stores the entries.
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);

    // A stored sender number that does not read as a number becomes 0 through toInt.
    absender_->setValue(m_.EinstellungLesen(AbsenderSchluessel(sepa_), u"0"_s).toInt());
    const QString schluessel = m_.EinstellungLesen(TextschluesselSchluessel(sepa_)).trimmed();
    // A stored text key wins; with none, DTA falls back to 53000 and SEPA stays empty.
    textschluessel_->setText(!schluessel.isEmpty() ? schluessel : sepa_ ? QString() : u"53000"_s);
    // Run before the dialog shows, so the export button's state already matches the database.
    standZeigen();
    resize(560, 340);
}

void ZQDTAExport::standZeigen()
{
    // The path is read again on every call. Export is enabled only while the path is set and the
    // file exists; an empty path and a missing file both show the hint to set the database.
    pfad_ = BankDatenbank(m_, sepa_);
    const bool da = !pfad_.isEmpty() && hilfen::DateiExistiert(pfad_);
    stand_->setText(da ? u"aktuelle Einstellung: "_s + pfad_ : u"fehlt noch, bitte 'Datenbank einstellen' durchführen"_s);
    export_->setEnabled(da);
}

void ZQDTAExport::datenbankEinstellen()
{
    ZQDatenBank d(m_, sepa_, this);
    FiBuKonten::zeigeDatenbank(d);
    // Read the stand again after the database dialog, so that a path chosen there shows at once
    // and enables the export.
    standZeigen();
}

bool ZQDTAExport::faelligLesen(QDate& d)
{
    // d starts invalid, so a caller sees no date whenever the field counts as empty.
    d = QDate();
    // A date outside the field's range falls through to the digit check below and is refused like
    // one that does not read.
    if (faellig_->istDatum() && faellig_->imBereich()) {
        d = faellig_->wert().toDate();
        return true;
    }
    // Text without any digit, such as an empty field, counts as no date and succeeds with d
    // invalid.
    bool ziffern = false;
    for (const QChar c : faellig_->text())
        ziffern = ziffern || c.isDigit();
    if (!ziffern)
        return true;
    // A date that does not read is never taken as no date.
    dialoge::MsgBox(u"Bitte ein gültiges Datum eingeben"_s, dialoge::vbNurOK);
    faellig_->setFocus();
    faellig_->selectAll();
    return false;
}

void ZQDTAExport::kalender()
{
    QDate d;
    // A due date that does not read stops the picker after the message.
    if (!faelligLesen(d))
        return;
    frame::DatumKalender k(this);
    k.DatumInit(u"Fälligkeitstermin"_s, d.isValid() ? basis::Wert(d) : basis::Wert(QDate(m_.AbrJahr, m_.AbrMonat, 1)));
    k.exec();
    // Only an accepted pick replaces the field; focus returns to the field either way.
    if (!k.DatumAbbruch())
        faellig_->setzeWert(k.Datumswert());
    faellig_->setFocus();
}

bool ZQDTAExport::tasteVorschau(QKeyEvent* e)
{
    // Only a bare F4 while the due date field has focus opens the picker and consumes the key;
    // every other key goes to the base class.
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier && focusWidget() == faellig_) {
        kalender();
        return true;
    }
    return steuerelemente::Fensterbasis::tasteVorschau(e);
}

void ZQDTAExport::exportieren()
{
    ZahlungsAngaben a;
    // A due date that does not read aborts before anything is written; an empty field exports with
    // an invalid date.
    if (!faelligLesen(a.faellig))
        return;
    a.absender = absender_->value();
    a.textschluessel = textschluessel_->text();
    // The export runs inside this call, so the callback repaints the bar at once instead of
    // waiting for the event loop.
    const ZahlungsErgebnis e = ZahlungenExportieren(m_, RecSet_, pfad_, sepa_, programm_, a, [this](int prozent) {
        fortschritt_->setValue(prozent);
        fortschritt_->repaint();
    });
    status_->setText(e.status);
    // After a written export the button stays disabled, so the same payments cannot be exported
    // again from this dialog; after a failed one it stays enabled for another try.
    if (e.geschrieben)
        export_->setEnabled(false);
    abbruch_->setFocus();
}

void ZQDTAExport::done(int r)
{
    // done runs for every close, Abbruch and Escape included, so the sender number and text key
    // are stored even when nothing was exported.
    m_.EinstellungSchreiben(AbsenderSchluessel(sepa_), QString::number(absender_->value()));
    m_.EinstellungSchreiben(TextschluesselSchluessel(sepa_), textschluessel_->text());
    // The clone is closed only if it is set.
    if (RecSet_.istGesetzt())
        RecSet_.Close();
    m_.umgebung().Hilfe(QString());
    steuerelemente::Fensterbasis::done(r);
}

// ---- "Jahreswechsel" ----

JahresWechsel::JahresWechsel(data::Mandant& m, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), m_(m)
{
    setObjectName(u"JahresWechsel"_s);
    setWindowTitle(u"Jahreswechsel"_s);
    setModal(true);
    setzePlatzSpeichern(false);
    // The title bar offers neither a close nor a help button; the dialog is left through
    // Schließen, which rejects.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    jahr_ = new QLabel(this);
    QFont f = jahr_->font();
    f.setBold(true);
    jahr_->setFont(f);
    vor_ = new QPushButton(u"Jahr + 1"_s, this);
    zurueck_ = new QPushButton(u"Jahr - 1"_s, this);
    schliessen_ = new QPushButton(u"Schließen"_s, this);
    for (QPushButton* k : {vor_, zurueck_, schliessen_})
        k->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(zurueck_);
    knoepfe->addWidget(vor_);
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(jahr_);
    l->addLayout(knoepfe);
    connect(vor_, &QPushButton::clicked, this, [this] { schritt(1); });
    connect(zurueck_, &QPushButton::clicked, this, [this] { schritt(-1); });
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::reject);
    anzeigen();
    resize(420, 120);
}

void JahresWechsel::anzeigen()
{
    jahr_->setText(JahresText(m_.AbrJahr));
    // Stepping back is offered only while the year is above 1997; the forward step has no limit
    // here.
    zurueck_->setEnabled(m_.AbrJahr > 1997);
    vor_->setToolTip(u"Jahreswechsel auf "_s + QString::number(m_.AbrJahr + 1) + u" durchführen"_s);
    zurueck_->setToolTip(u"Jahreswechsel auf "_s + QString::number(m_.AbrJahr - 1) + u" durchführen"_s);
}

void JahresWechsel::schritt(int richtung)
{
    // Each press changes the client's pay year at once through JahresWechselSchritt; the label and
    // both tooltips are then rebuilt from m_.AbrJahr.
    JahresWechselSchritt(m_, richtung);
    anzeigen();
    schliessen_->setFocus();
}

void JahresWechsel::done(int r)
{
    m_.umgebung().Hilfe(QString());
    steuerelemente::Fensterbasis::done(r);
}

void ZQDTAExportRegistrieren()
{
    // Both registrations look up the current client only when called. With no open client, the
    // factory gets nullptr and the payment hand-over does nothing.
    frame::registriereFenster(u"JahresWechsel"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new JahresWechsel(m, eltern);
    });
    listen::setzeZahlungsUebergabe([](QWidget* eltern, const dao::Recordset& RecSet) {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return;
        // The export dialog runs modally on the stack with the list's recordset, which its
        // constructor clones.
        ZQDTAExport w(m, RecSet, eltern);
        w.exec();
    });
}

} // namespace abschluss::fenster
