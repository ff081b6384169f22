/*
 * Window that computes and outputs the wage tax declaration for one period of the client's payroll
 * year. The constructor builds the widgets, lists the 17 periods and loads the stored ELSTER
 * choice. The first showEvent preselects the period from AbrMonat and runs berechnen, which fills
 * summen_ through LStAnmeldungBerechnen and shows its eight fields. drucken works from that
 * summen_ and either prints the form or hands the figures to the ELSTER window. The check box
 * state is written back once, by closeEvent or else the destructor, guarded by geschrieben_.
 * Changes to Lohnjournal reported by the client's notifier trigger a recomputation without the
 * child benefit warning.
 */
#include "auswertungen/fenster/LStAnm.h"

#include "auswertungen/LStAKennzahlen.h"
#include "auswertungen/LohnsteuerAnmeldungDruck.h"
#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "elster/fenster/ElsterLStA.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/Symbole.h"
#include "konstanten/Waehrung.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Format.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace auswertungen::fenster {

using namespace Qt::StringLiterals;

namespace {



// Settings key of the ELSTER check box, read in the constructor and written by
// einstellungSchreiben.
const QString ElsterSchluessel = u"LStAnmeldungElster"_s;

// The client row's field of the open client; empty when it cannot be read.
QString mandantenFeld(data::Mandant& m, const QString& feld)
{
    // A basis::Fehler while reading is swallowed, and a null field value also gives an empty
    // string.
    try {
        if (dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten)) {
            const QVariant v = (*rs)[feld].Value();
            return v.isNull() ? QString() : v.toString();
        }
    } catch (const basis::Fehler&) {
    }
    return {};
}

// Same lookup as mandantenFeld, but the raw value is returned, so a null value stays null; when
// the row cannot be read, the result is an invalid QVariant.
QVariant mandantenWert(data::Mandant& m, const QString& feld)
{
    try {
        if (dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten))
            return (*rs)[feld].Value();
    } catch (const basis::Fehler&) {
    }
    return {};
}

} // namespace

LStAnm::LStAnm(data::Mandant& m, QWidget* eltern) : Fensterbasis(eltern), m_(m)
{
    setObjectName(u"LStAnm"_s);
    setWindowTitle(u"Lohnsteuer-Anmeldung"_s);
    setWindowIcon(frame::Bild1(u"Report"_s));
    setzeHilfekontext(410);
    aufbauen();
    // List index i is period number i + 1, the value zeitraumNr_ holds.
    for (int i = 0; i < 17; ++i)
        zeitraum_->addItem(LStAZeitraumEintrag(i, m_.AbrJahr));
    // Only a month entry is preselected: an AbrMonat of 0 gives 1, and 13 gives 12.
    zeitraumNr_ = std::clamp(m_.AbrMonat, 1, 12);
    // A missing setting defaults to "0"; text that is not a number also reads as 0 and leaves the
    // box unchecked.
    elster_->setChecked(m_.EinstellungLesen(ElsterSchluessel, u"0"_s).trimmed().toInt() != 0);
    // A run saved, deleted or posted in another window changes the period's sums.
    connect(&m_.melder(), &data::Aenderungsmelder::geaendert, this, [this](const QString& tabelle, const QVariant&, const QObject*) {
        // Recomputes only after the first showing and never during this window's own computation;
        // the table name is compared without regard to case.
        if (aktiviert_ && !rechnet_ && tabelle.compare(u"Lohnjournal"_s, Qt::CaseInsensitive) == 0)
            berechnen(false);
    });
}

LStAnm::~LStAnm()
{
    // Covers a window destroyed without a close event, so the choice is still written once.
    if (!geschrieben_)
        einstellungSchreiben();
}

void LStAnm::aufbauen()
{
    ueberschrift_ = new QLabel(u"Anmeldungszeitraum: "_s, this);
    ueberschrift_->setObjectName(u"Mh3dLabel1"_s);
    ueberschrift_->setFrameShape(QFrame::Panel);
    ueberschrift_->setFrameShadow(QFrame::Raised);
    ueberschrift_->setAlignment(Qt::AlignCenter);

    // The captions are in field order. Entry 7 ("in Euro") is the energy price result, which moves
    // into the panel below.
    const std::array<QString, 8> texte = {u"Lohnsteuer"_s, u"abzüglich ausgezahltes Kindergeld"_s, u"Verbleiben"_s, u"Solidaritätszuschlag"_s,
                                          u"Kirchensteuer"_s, u"Kammerbeiträge"_s, u"Gesamtbetrag"_s, u"in Euro"_s};
    for (std::size_t i = 0; i < 8; ++i) {
        auto* e = new steuerelemente::RealEingabe(this);
        e->setObjectName(u"MhRealInput1_%1"_s.arg(i));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumWidth(130);
        felder_[i] = e;
        labels_[i] = new QLabel(texte[i], this);
        labels_[i]->setBuddy(e);
    }

    energiepreis_ = new QGroupBox(u"Energiepreispauschale"_s, this);
    energiepreis_->setObjectName(u"C1Elastic1"_s);
    anzahl_ = new steuerelemente::GanzzahlEingabe(energiepreis_);
    anzahl_->setObjectName(u"TDBNumber1"_s);
    anzahl_->setToolTip(u"Anzahl der Arbeitnehmer, für die eine Energiepreispauschale gemeldet werden soll"_s);
    anzahl_->setzeLeerErlaubt(false);
    anzahl_->setzeWert(0);
    anzahl_->setMinimumWidth(80);
    // Binds the count to the range 0..99999, with this caption used in the range message.
    felderBinden({{QString(), anzahl_, 0, 99999, QString(), u"Anzahl der Arbeitnehmer mit Energiepreispauschale"_s}});
    // Field 7 and its label are moved into the group box so they show and hide with it; the value
    // grid lays out only fields 0..6.
    felder_[7]->setParent(energiepreis_);
    labels_[7]->setParent(energiepreis_);
    auto* ep = new QGridLayout(energiepreis_);
    auto* fuerAN = new QLabel(u"für AN"_s, energiepreis_);
    fuerAN->setBuddy(anzahl_);
    ep->addWidget(fuerAN, 0, 0);
    ep->addWidget(anzahl_, 0, 1);
    ep->addWidget(labels_[7], 1, 0);
    ep->addWidget(felder_[7], 1, 1);
    // Stays hidden until berechnen decides that the chosen period needs the panel.
    energiepreis_->setVisible(false);

    auto* werte = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        werte->addWidget(labels_[static_cast<std::size_t>(i)], i, 0);
        werte->addWidget(felder_[static_cast<std::size_t>(i)], i, 1);
    }
    werte->setColumnStretch(0, 1);

    optionen_ = new QGroupBox(u"Zeitraum / Ausgabeoptionen"_s, this);
    optionen_->setObjectName(u"VSElastic2"_s);
    zeitraum_ = new QComboBox(optionen_);
    zeitraum_->setObjectName(u"Combo1"_s);
    zeitraum_->setEditable(false);
    zeitraum_->setMinimumWidth(180);
    berichtigt_ = new QCheckBox(u"Berichtigte Anmeldung"_s, optionen_);
    berichtigt_->setObjectName(u"Check1"_s);
    elster_ = new QCheckBox(u"Elster-Ausgabe"_s, optionen_);
    elster_->setObjectName(u"Check2"_s);
    elster_->setToolTip(u"Datenübertragung per ELSTER über Internet durchführen"_s);
    auto* ol = new QHBoxLayout(optionen_);
    ol->addWidget(zeitraum_);
    ol->addSpacing(12);
    ol->addWidget(berichtigt_);
    ol->addWidget(elster_);
    ol->addStretch();

    knoepfe_[1] = new QPushButton(u"&Drucken"_s, this);
    knoepfe_[1]->setObjectName(u"Commask_1"_s);
    knoepfe_[0] = new QPushButton(u"Schließen"_s, this);
    knoepfe_[0]->setObjectName(u"Commask_0"_s);

    frame::HilfezeileSetzen(zeitraum_, u"Auswahl des Anmeldungszeitraums"_s);
    frame::HilfezeileSetzen(berichtigt_, berichtigt_->text() + u" ein/aus"_s);
    frame::HilfezeileSetzen(elster_, elster_->text() + u" ein/aus"_s);
    frame::HilfezeileSetzen(knoepfe_[0], u"Zurück zum Hauptmenü"_s);
    frame::HilfezeileSetzen(knoepfe_[1], u"Amtliches Formular ausdrucken"_s);

    auto* mitte = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(energiepreis_);
    links->addStretch();
    mitte->addLayout(links);
    mitte->addSpacing(24);
    mitte->addLayout(werte, 1);

    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(knoepfe_[1]);
    knoepfe->addWidget(knoepfe_[0]);
    auto* unten = new QHBoxLayout;
    unten->addWidget(optionen_, 1);
    unten->addLayout(knoepfe);

    auto* l = new QVBoxLayout(this);
    l->addWidget(ueberschrift_);
    l->addLayout(mitte, 1);
    l->addLayout(unten);

    // activated fires only on a user choice, not on setCurrentIndex, so the first computation
    // comes from showEvent.
    connect(zeitraum_, &QComboBox::activated, this, [this](int) { berechnen(); });
    connect(anzahl_, &QLineEdit::textChanged, this, &LStAnm::anzahlGeaendert);
    // Closing goes through closeEvent, which writes the ELSTER setting.
    connect(knoepfe_[0], &QPushButton::clicked, this, &QWidget::close);
    connect(knoepfe_[1], &QPushButton::clicked, this, &LStAnm::drucken);
    resize(760, 480);
}

void LStAnm::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // The set-up runs only on the first showing; aktiviert_ also gates the notifier and the
    // count-triggered recomputation.
    if (aktiviert_)
        return;
    aktiviert_ = true;
    // The program font is applied at the first showing; the period label stays half as large again.
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    ueberschrift_->setFont(f);
    // zeitraumNr_ is 1-based and the list index 0-based.
    zeitraum_->setCurrentIndex(zeitraumNr_ - 1);
    berechnen();
}

void LStAnm::felderLeeren()
{
    for (auto* f : felder_)
        f->setzeWert(QVariant());
}

void LStAnm::anzahlGeaendert()
{
    // Every change of the count computes the period anew, as a choice in the list does.
    if (!aktiviert_ || rechnet_)
        return;
    berechnen();
}

void LStAnm::berechnen(bool warnen)
{
    const int index = zeitraum_->currentIndex();
    // With no entry chosen, nothing is computed and the old values stay.
    if (index < 0)
        return;
    // rechnet_ blocks re-entry from the count's textChanged and from the notifier while this
    // computation runs.
    rechnet_ = true;
    // Kept so that a failed computation can put the count back into the emptied summen_.
    const long anzahlVorher = summen_.AnzahlAN;
    // summen_ is emptied before computing, so the print can never use figures from the previous
    // period.
    summen_.Zeilenwerte.fill(Currency());
    summen_.Felder.fill(Currency());
    summen_.KindergeldWarnung = false;
    summen_.KiStOhneZeile = {};
    bool kindergeldWarnung = false;
    QString fehler;
    {
        frame::Sanduhr s;
        frame::Hilfezeile(u"Werte werden berechnet! Bitte warten..."_s);
        // The panel shows only in 2022 and only for list indices 7, 14 and 16; elsewhere field 7
        // stays empty.
        const bool panel = m_.AbrJahr == 2022 && (index == 7 || index == 14 || index == 16);
        energiepreis_->setVisible(panel);
        felderLeeren();
        zeitraumNr_ = index + 1;
        const QString eintrag = zeitraum_->itemText(index);
        ueberschrift_->setText(u"Anmeldungszeitraum: "_s + eintrag);
        setWindowTitle(u"Lohnsteuer-Anmeldung "_s + eintrag);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setWindowTitle(windowTitle());
        // A count outside its range waits for the range message, which sets it back.
        const QVariant zahl = anzahl_->wert();
        // For example, a count of 100000, above 99999, is computed as 0.
        const long anzahl = anzahl_->imBereich() && zahl.isValid() ? static_cast<long>(zahl.toLongLong()) : 0;
        try {
            summen_ = LStAnmeldungBerechnen(m_, LStAZeitraumAusListenIndex(index), anzahl);
            // The field at FeldKammer is filled only for Bundesland 5 or 12; for any other it
            // stays cleared by felderLeeren.
            const bool kammer = m_.MandantBundesland == 5 || m_.MandantBundesland == 12;
            for (std::size_t i = 0; i < 8; ++i) {
                if ((i == FeldKammer && !kammer) || (i == FeldEnergiepreis && !panel))
                    continue;
                felder_[i]->setzeWert(QVariant::fromValue(summen_.Felder[i]));
            }
            kindergeldWarnung = summen_.KindergeldWarnung;
        } catch (const basis::Fehler& f) {
            // After a failure, every summed value is zero except AnzahlAN, and the fields stay
            // cleared.
            summen_ = {};
            summen_.AnzahlAN = anzahlVorher;
            fehler = u"Fehler bei der Wertermittlung!\rNr: "_s + QString::number(f.nummer()) + u"\rBeschreibung: "_s + f.beschreibung();
        }
        frame::Hilfezeile(QString());
    }
    // The messages come after the Sanduhr scope has ended and rechnet_ is cleared. An error
    // message takes precedence, and the child benefit warning shows only when warnen is true.
    rechnet_ = false;
    if (!fehler.isEmpty())
        dialoge::MsgBox(fehler, dialoge::vbNurOK);
    else if (kindergeldWarnung && warnen)
        dialoge::MsgBox(LStAKindergeldWarnung(), dialoge::vbNurOK);
}

void LStAnm::drucken()
{
    const int index = zeitraum_->currentIndex();
    // Without a chosen period there is nothing to print or hand over.
    if (index < 0 || !m_.offen())
        return;
    // Years up to 1998 are refused before any question is asked.
    if (m_.AbrJahr <= 1998) {
        dialoge::MsgBox(u"Das amtliches Formular Lohnsteueranmeldung ist erst ab 1999 enthalten. Für zurückliegende Jahremüssen Sie leider auf eine ältere Version zurückgreifen."_s,
                        dialoge::vbNurOK);
        return;
    }
    const bool elster = elster_->isChecked();
    if (elster && m_.AbrJahr < 2004) {
        dialoge::MsgBox(u"Die ELSTER-Datenübertragung steht erst ab 2004 in ZQ-Lohn zur Verfügung."_s, dialoge::vbNurOK);
        return;
    }
    // The confirmation is asked only for a positive energy price sum; any answer other than Ja
    // stops the print.
    if (summen_.Felder[FeldEnergiepreis] > Currency()) {
        const QString frage = u"Sie haben eine Energiepreispauschale für \r"_s + anzahl_->text().trimmed()
                              + u" Arbeitnehmer mit jeweils 300,-- EUR angegeben.\rDas ergibt einen Erstattungsbetrag von "_s + felder_[7]->text()
                              + u" EUR\r\rBitte bestätigen Sie Ihre Eingabe noch einmal mit JA."_s;
        if (dialoge::MsgBox(frage, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) != dialoge::vbJa)
            return;
    }
    // Church tax without a line of its own would be declared in no Kennzahl: the user decides.
    if (!summen_.KiStOhneZeile.leer()
        && dialoge::MsgBox(LStAKirchensteuerWarnung(summen_.KiStOhneZeile), dialoge::vbJaNein | dialoge::vbAusruf | dialoge::vbStandard2)
               != dialoge::vbJa)
        return;

    // The focus is restored afterwards only if it is still inside this window.
    QWidget* fokus = QApplication::focusWidget();
    if (elster) {
        elsterUebergeben();
        // Written also when the hand-over window was closed without a send.
        m_.EinstellungSchreiben(u"DLSLohnsteuerAnmeldungZeitraum"_s + QString::number(m_.AbrJahr), LStAZeitraumArt(index));
    } else {
        LStAVariablenEingaben e;
        e.Jahr = m_.AbrJahr;
        e.Bundesland = m_.MandantBundesland;
        e.ListenIndex = index;
        e.ZeitraumEintrag = zeitraum_->itemText(index);
        e.Berichtigt = berichtigt_->isChecked();
        e.SteuerNr = mandantenFeld(m_, u"Steuer-Nr"_s);
        e.FormularFreigabe = frame::programm().FormularFreigabe;
        // The form is in euro when EuroMonat returns "T" for this year, period and the client's
        // EuroDatum.
        e.EuroBetrag = konstanten::EuroMonat(m_.AbrJahr, zeitraumNr_, mandantenWert(m_, u"EuroDatum"_s)) == u"T"_s;
        LStADruckAuftrag a;
        a.jahr = m_.AbrJahr;
        a.variablen = LStAnmeldungVariablen(summen_, e);
        a.zeitraumArt = LStAZeitraumArt(index);
        a.fensterTitel = windowTitle();
        const bericht::JobWahl wahl;
        LStAnmeldungDrucken(m_, *wahl.job, a);
    }
    frame::Hilfezeile(QString());
    // Pending events from the closed print or hand-over window are processed before the focus is
    // set back.
    QApplication::processEvents();
    if (fokus && isAncestorOf(fokus))
        fokus->setFocus();
}

void LStAnm::elsterUebergeben()
{
    const int index = zeitraum_->currentIndex();
    // Uses the figures of the last berechnen, so what is handed over is what the fields show,
    // without recomputing.
    LStAElsterZahlen zahlen = LStAElsterZahlenFuellen(summen_.Zeilenwerte, summen_.AnzahlAN, m_.AbrJahr,
                                                       KennzahlZeilen(m_.AbrJahr, m_.MandantBundesland));
    {
        // The hand-over window lives only inside this block; elsterZeigen, when set, replaces the
        // modal exec.
        elster::fenster::mElster d(m_, this);
        d.daten(font(), &zahlen.WertArray, zahlen.Summenwert, m_.AbrJahr, LStAZeitraumAusListenIndex(index), 1);
        d.laden();
        if (elsterZeigen)
            elsterZeigen(d);
        else
            d.exec();
    }
}

void LStAnm::einstellungSchreiben()
{
    // Set even when the client is closed, so that neither closeEvent nor the destructor tries
    // again.
    geschrieben_ = true;
    if (!m_.offen())
        return;
    m_.EinstellungSchreiben(ElsterSchluessel, elster_->isChecked() ? u"1"_s : u"0"_s);
}

void LStAnm::closeEvent(QCloseEvent* e)
{
    Fensterbasis::closeEvent(e);
    // A close refused by the base writes nothing and keeps the help line.
    if (!e->isAccepted())
        return;
    if (!geschrieben_)
        einstellungSchreiben();
    frame::Hilfezeile(QString());
}

void LStAnm::escape() { close(); }

void LStAnmRegistrieren()
{
    // The factory gives nullptr when no client is open, so the window only ever opens on an open
    // client.
    frame::registriereFenster(u"LStAnm"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new LStAnm(m, eltern);
    });
}

} // namespace auswertungen::fenster
