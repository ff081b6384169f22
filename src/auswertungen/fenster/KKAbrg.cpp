/*
 * Shows the fund accounting window: for the chosen month, it lists the health insurance funds with
 * values and shows the contribution lines of the chosen fund or of the Bundesknappschaft, then
 * prints the form. On first show, monatLesen runs the fixed chain of fund list, fund choice,
 * computing werte_ for all funds, and filling the lines. A fund change only refills the display
 * from werte_, while a month change, the Bundesknappschaft switch or a change to Lohnjournal in
 * another window recomputes. listenBereit_ and aktiviert_ keep the handlers quiet while the lists
 * are being filled and before the first show. The due-date and legal-area choices are stored in
 * the client's settings on close or at destruction.
 */
#include "auswertungen/fenster/KKAbrg.h"

#include "abrechnung/SozialversicherungAbfragen.h"
#include "auswertungen/KKAbrechnungDruck.h"
#include "auswertungen/fenster/KnappschaftLFZG.h"
#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/Symbole.h"
#include "plattform/bericht/Job.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace auswertungen::fenster {

using namespace Qt::StringLiterals;

namespace {



// Settings are stored as "0" or "1": "0" means the 15th of the following month and West, and any
// other stored text picks the other option.
const QString FaelligkeitSchluessel = u"KKAbrechnungFälligkeit"_s;
const QString RechtskreisSchluessel = u"KKAbrechnungRechtskreis"_s;

} // namespace

KKAbrg::KKAbrg(data::Mandant& m, QWidget* eltern) : Fensterbasis(eltern), m_(m)
{
    setObjectName(u"KKAbrg"_s);
    setWindowTitle(u"Krankenkassen-Abrechnung"_s);
    setWindowIcon(frame::Bild1(u"KKAbrechnung"_s));
    setzeHilfekontext(420);
    zeilentexte_ = Zeilentexte(m_.AbrJahr);
    for (int i = 0; i < Zeilenzahl; ++i)
        anzeige_[static_cast<std::size_t>(i)] = {zeilentexte_[static_cast<std::size_t>(i)], i != 21};
    aufbauen();
    for (int n = 1; n <= 12; ++n)
        monate_->addItem(hilfen::Monatsname(n, true) + u' ' + QString::number(m_.AbrJahr));
    // A stored month outside 1 to 12 is clamped, for example 0 becomes January.
    auswahlMonat_ = std::clamp(m_.AbrMonat, 1, 12);
    // A run saved, deleted or posted in another window changes the month's sums: read them again.
    connect(&m_.melder(), &data::Aenderungsmelder::geaendert, this, [this](const QString& tabelle, const QVariant&, const QObject*) {
        // Only changes to Lohnjournal after the first show and outside a list refill trigger the
        // reread; the table name is compared without regard to case.
        if (aktiviert_ && listenBereit_ && tabelle.compare(u"Lohnjournal"_s, Qt::CaseInsensitive) == 0)
            monatLesen();
    });
    (m_.EinstellungLesen(FaelligkeitSchluessel, u"0"_s) != u"0"_s ? optionen_[2] : optionen_[3])->setChecked(true);
    (m_.EinstellungLesen(RechtskreisSchluessel, u"0"_s) != u"0"_s ? optionen_[4] : optionen_[5])->setChecked(true);
    // The printed form always starts as Beitragsnachweis; only due date and legal area are
    // restored from the settings.
    optionen_[0]->setChecked(true);
}

KKAbrg::~KKAbrg()
{
    // A window destroyed without a close event still saves its choices, and only once, because
    // einstellungenSchreiben sets geschrieben_.
    if (!geschrieben_)
        einstellungenSchreiben();
}

void KKAbrg::hilfeBeiFokus(QWidget* w, const QString& text) { frame::HilfezeileSetzen(w, text); }

void KKAbrg::aufbauen()
{
    ueberschrift_ = new QLabel(u"Beitragsnachweis:"_s, this);
    ueberschrift_->setObjectName(u"Mh3dLabel1"_s);
    ueberschrift_->setFrameShape(QFrame::Panel);
    ueberschrift_->setFrameShadow(QFrame::Raised);
    ueberschrift_->setAlignment(Qt::AlignCenter);
    QFont f = ueberschrift_->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    ueberschrift_->setFont(f);

    for (int i = 0; i < Zeilenzahl; ++i) {
        auto* e = new steuerelemente::RealEingabe(this);
        e->setObjectName(u"MhRealInput1_%1"_s.arg(i));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumWidth(110);
        e->setProperty("Tag", zeilentexte_[static_cast<std::size_t>(i)]);
        felder_[static_cast<std::size_t>(i)] = e;
        auto* l = new QLabel(zeilentexte_[static_cast<std::size_t>(i)], this);
        l->setBuddy(e);
        labels_[static_cast<std::size_t>(i)] = l;
    }
    // Line 20 sits in the place of line 1: whichever of the two the year shows fills the row.
    auto* links = new QGridLayout;
    auto* rechts = new QGridLayout;
    int zeile = 0;
    for (int i : {0, 1, 20, 2, 3, 4, 5, 6, 7, 8, 9, 21}) {
        links->addWidget(labels_[static_cast<std::size_t>(i)], zeile, 0);
        links->addWidget(felder_[static_cast<std::size_t>(i)], zeile, 1);
        ++zeile;
    }
    zeile = 0;
    for (int i : {10, 11, 17, 18, 19, -1, 12, 13, 14, 15, 16}) {
        if (i < 0) {
            rechts->setRowMinimumHeight(zeile++, 16);
            continue;
        }
        rechts->addWidget(labels_[static_cast<std::size_t>(i)], zeile, 0);
        rechts->addWidget(felder_[static_cast<std::size_t>(i)], zeile, 1);
        ++zeile;
    }
    knoepfe_[2] = new QPushButton(u"Erstattung nach LFZG bearbeiten"_s, this);
    knoepfe_[2]->setObjectName(u"Commask_2"_s);
    knoepfe_[2]->setVisible(false);
    // Grid row 9 holds the tenth entry of the list above, and the button sits in column 2 of that
    // row.
    links->addWidget(knoepfe_[2], 9, 2);   // beside line 9
    links->setColumnStretch(1, 1);
    rechts->setColumnStretch(1, 1);
    rechts->setRowStretch(zeile, 1);
    // Rows 12 and `zeile` are the first empty rows of each grid, so the spare height goes below
    // the lines.
    links->setRowStretch(12, 1);

    kassen_ = new QComboBox(this);
    kassen_->setObjectName(u"Combo2"_s);
    kassen_->setMinimumWidth(260);
    monate_ = new QComboBox(this);
    monate_->setObjectName(u"Combo1"_s);
    korrektur_ = new QCheckBox(u"Korrektur-Meldung"_s, this);
    korrektur_->setObjectName(u"Check1"_s);
    knappschaft_ = new QCheckBox(u"Bundesknappschaft"_s, this);
    knappschaft_->setObjectName(u"Bundesknappschaft"_s);
    knappschaft_->setToolTip(u"Beitragsnachweis Minijob an Bundesknappschaft"_s);

    // `index` is the slot in optionen_, so the rest of the code reads the options as: 0
    // Beitragsnachweis, 1 Aufschlüsselung, 2 the 25th, 3 the 15th, 4 Ost, 5 West.
    const struct {
        int index;
        const char16_t* text;
        const char16_t* tipp;
    } optionen[] = {
        {3, u"15. des Folgemonats", u"Fälligkeit am 15. des Folgemonats"},
        {2, u"25. des lfd. Monats", u"Fälligkeit am 25. des laufenden Monats"},
        {1, u"Aufschlüsselung", u"Als Aufschlüsselung drucken"},
        {0, u"Beitragsnachweis", u"Als Beitragsnachweis drucken"},
        {5, u"West", u"Betriebszugehörigkeit zum Rechtskreis West"},
        {4, u"Ost", u"Betriebszugehörigkeit zum Rechtskreis Ost"},
    };
    // Each pair is its own group, so that choosing in one leaves the others.
    QWidget* paare[3];
    // Pair p takes entries 2p and 2p+1: the due dates, the print forms and the legal areas, each
    // pair under its own parent widget.
    for (int p = 0; p < 3; ++p) {
        paare[p] = new QWidget(this);
        auto* l = new QHBoxLayout(paare[p]);
        l->setContentsMargins(0, 0, 0, 0);
        for (int j = 0; j < 2; ++j) {
            const auto& o = optionen[p * 2 + j];
            auto* r = new QRadioButton(QString::fromUtf16(o.text), paare[p]);
            r->setObjectName(u"Option1_%1"_s.arg(o.index));
            r->setToolTip(QString::fromUtf16(o.tipp));
            optionen_[static_cast<std::size_t>(o.index)] = r;
            hilfeBeiFokus(r, u"Ausdrucksform wählen"_s);
            l->addWidget(r);
        }
        l->addStretch();
    }
    knoepfe_[1] = new QPushButton(u"&Drucken"_s, this);
    knoepfe_[1]->setObjectName(u"Commask_1"_s);
    knoepfe_[0] = new QPushButton(u"Schließen"_s, this);
    knoepfe_[0]->setObjectName(u"Commask_0"_s);

    hilfeBeiFokus(monate_, u"Auswahl des Abrechnungszeitraums"_s);
    hilfeBeiFokus(kassen_, u"Auswahl der Krankenkasse"_s);
    hilfeBeiFokus(korrektur_, u"Ausdruck als Korrektur-Meldung ein/aus"_s);
    hilfeBeiFokus(knappschaft_, u"Ausdruck als Bundesknappschaft-Beitragsnachweis ein/aus"_s);
    hilfeBeiFokus(knoepfe_[0], u"Zurück zum Hauptmenü"_s);
    hilfeBeiFokus(knoepfe_[1], u"Abrechnungsformular ausdrucken"_s);
    hilfeBeiFokus(knoepfe_[2], u"Erstattung nach LFZG der Bundesknappschaft bearbeiten"_s);

    auto* werte = new QHBoxLayout;
    werte->addLayout(links, 1);
    werte->addSpacing(24);
    werte->addLayout(rechts, 1);

    auto* auswahl = new QGridLayout;
    auswahl->addWidget(kassen_, 0, 0);
    auswahl->addWidget(monate_, 1, 0);
    auswahl->addWidget(korrektur_, 1, 1);
    auswahl->addWidget(knappschaft_, 2, 1);
    auswahl->addWidget(paare[0], 2, 0);
    auto* mitte = new QVBoxLayout;
    mitte->addWidget(paare[1]);
    mitte->addWidget(paare[2]);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(knoepfe_[1]);
    knoepfe->addWidget(knoepfe_[0]);
    auto* unten = new QHBoxLayout;
    unten->addLayout(auswahl);
    unten->addSpacing(24);
    unten->addLayout(mitte);
    unten->addStretch();
    unten->addLayout(knoepfe);

    auto* l = new QVBoxLayout(this);
    l->addWidget(ueberschrift_);
    l->addLayout(werte, 1);
    l->addLayout(unten);

    // activated fires only on user choices, so setCurrentIndex calls made by the code do not
    // re-enter these handlers.
    connect(monate_, &QComboBox::activated, this, &KKAbrg::monatGewaehlt);
    connect(kassen_, &QComboBox::activated, this, &KKAbrg::kasseGewaehlt);
    connect(knappschaft_, &QCheckBox::clicked, this, &KKAbrg::knappschaftGeklickt);
    connect(knoepfe_[0], &QPushButton::clicked, this, &QWidget::close);
    connect(knoepfe_[1], &QPushButton::clicked, this, &KKAbrg::drucken);
    connect(knoepfe_[2], &QPushButton::clicked, this, &KKAbrg::lfzgBearbeiten);
    resize(900, 560);
}

void KKAbrg::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // Only the first show selects the month and reads the data; later shows, for example after the
    // window was minimised, keep the current state.
    if (aktiviert_)
        return;
    aktiviert_ = true;
    monate_->setCurrentIndex(auswahlMonat_ - 1);
    knappschaft_->setEnabled(abrechnung::MinijobZentraleAktiv(m_.AbrJahr, auswahlMonat_));
    listenBereit_ = true;
    monatLesen();
}

void KKAbrg::monatGewaehlt(int index)
{
    if (!listenBereit_ || index < 0)
        return;
    // Index 0 is January, so the month is index + 1.
    auswahlMonat_ = index + 1;
    if (abrechnung::MinijobZentraleAktiv(m_.AbrJahr, auswahlMonat_)) {
        knappschaft_->setEnabled(true);
    } else {
        // setChecked emits no clicked, so the handler is called by hand to re-enable the fund list
        // and recompute without the Bundesknappschaft.
        if (knappschaft_->isChecked()) {
            knappschaft_->setChecked(false);
            knappschaftGeklickt();
        }
        knappschaft_->setEnabled(false);
    }
    monatLesen();
}

// The funds of the chosen month with the chosen one kept where it still has values, and their sums.
void KKAbrg::monatLesen()
{
    KassenErmitteln();
    KasseAuswaehlen();
    BeitragswerteBerechnen();
    BeitragsAnzeigeFuellen();
}

void KKAbrg::kasseGewaehlt(int index)
{
    if (!listenBereit_ || index < 0)
        return;
    // Only the display is refilled: werte_ already holds the lines of every listed fund.
    kkAktNr_ = kassen_->itemData(index).toLongLong();
    BeitragsAnzeigeFuellen();
}

void KKAbrg::knappschaftGeklickt()
{
    const bool an = knappschaft_->isChecked();
    kassen_->setEnabled(!an);
    knoepfe_[2]->setVisible(an);
    BeitragswerteBerechnen();
    BeitragsAnzeigeFuellen();
    druckenFreigeben();
}

// Printing needs more than one entry in the fund list, or the Bundesknappschaft switched on.
void KKAbrg::druckenFreigeben() { knoepfe_[1]->setEnabled(kassen_->count() > 1 || knappschaft_->isChecked()); }

void KKAbrg::KassenErmitteln()
{
    frame::Sanduhr s;
    // listenBereit_ stays false while the list is cleared and refilled, so fund and month handlers
    // and the Lohnjournal reread do nothing meanwhile.
    listenBereit_ = false;
    kassen_->setEnabled(false);
    kassen_->clear();
    for (const KassenEintrag& k : auswertungen::KassenErmitteln(m_, auswahlMonat_))
        kassen_->addItem(k.Suchname, static_cast<qlonglong>(k.Nr));
    listenBereit_ = true;
    // The fund list stays disabled while the Bundesknappschaft is on.
    kassen_->setEnabled(!knappschaft_->isChecked());
    druckenFreigeben();
    frame::Hilfezeile(QString());
}

void KKAbrg::KasseAuswaehlen()
{
    listenBereit_ = false;
    // The previous fund is kept if the new month lists it. For example, fund 1234 missing in the
    // new month leads to the first entry, and kkAktNr_ becomes that entry's number.
    if (kkAktNr_ > 0) {
        const int i = kassen_->findData(static_cast<qlonglong>(kkAktNr_));
        if (i >= 0)
            kassen_->setCurrentIndex(i);
    }
    if (kassen_->currentIndex() < 0)
        kassen_->setCurrentIndex(0);
    // On an empty list the current data is invalid and kkAktNr_ becomes 0.
    kkAktNr_ = kassen_->currentData().toLongLong();
    listenBereit_ = true;
}

void KKAbrg::BeitragswerteBerechnen()
{
    frame::Sanduhr s;
    std::vector<long> nummern;
    for (int i = 0; i < kassen_->count(); ++i)
        nummern.push_back(static_cast<long>(kassen_->itemData(i).toLongLong()));
    // An empty fund list is passed as the single number -1, so the computation never gets an empty
    // vector.
    if (nummern.empty())
        nummern.push_back(-1);
    werte_ = auswertungen::BeitragswerteBerechnen(m_, auswahlMonat_, nummern, knappschaft_->isChecked(), monate_->currentText());
    ueberschrift_->setText(werte_.Ueberschrift);
    setWindowTitle(werte_.Caption);
    // Inside the MDI area, the frame's title is set too, since that is what the area and its
    // window list show.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(werte_.Caption);
}

void KKAbrg::BeitragsAnzeigeFuellen()
{
    const bool kn = knappschaft_->isChecked();
    BeitragsAnzeige(zeilentexte_, anzeige_, m_.AbrJahr, kn);
    // With the Bundesknappschaft on, row 1 of the computed values is shown; otherwise the row with
    // the fund's list index. A row beyond the computed values shows zero.
    const std::size_t zeile = kn ? 1 : static_cast<std::size_t>(std::max(0, kassen_->currentIndex()));
    for (int i = 0; i < Zeilenzahl; ++i) {
        const Zeilenanzeige& a = anzeige_[static_cast<std::size_t>(i)];
        auto* feld = felder_[static_cast<std::size_t>(i)];
        feld->setProperty("Tag", a.text);
        labels_[static_cast<std::size_t>(i)]->setText(a.text);
        labels_[static_cast<std::size_t>(i)]->setVisible(a.sichtbar);
        feld->setVisible(a.sichtbar);
        const Currency w = zeile < werte_.Beitragswerte.size() ? werte_.Beitragswerte[zeile][static_cast<std::size_t>(i)] : Currency();
        feld->setzeWert(QVariant::fromValue(w));
    }
}

void KKAbrg::lfzgBearbeiten()
{
    {
        // The dialog is scoped so that it is destroyed before the values are recomputed;
        // lfzgZeigen, when set, replaces the modal exec.
        KnappschaftLFZG d(m_, this);
        if (lfzgZeigen)
            lfzgZeigen(d);
        else
            d.exec();
    }
    BeitragswerteBerechnen();
    BeitragsAnzeigeFuellen();
}

void KKAbrg::drucken()
{
    if (!knoepfe_[1]->isEnabled())
        return;
    QWidget* fokus = QApplication::focusWidget();
    KKDruckAuftrag a;
    a.aufschluesselung = optionen_[1]->isChecked();
    a.knappschaft = knappschaft_->isChecked();
    a.korrektur = korrektur_->isChecked();
    a.faelligkeit15 = optionen_[3]->isChecked();
    a.west = optionen_[5]->isChecked();
    a.monatsText = monate_->currentText();
    a.monat = auswahlMonat_;
    // All listed fund numbers go into the order in list order, together with the index of the
    // chosen one, clamped to 0.
    for (int i = 0; i < kassen_->count(); ++i)
        a.kassen.push_back(static_cast<long>(kassen_->itemData(i).toLongLong()));
    a.auswahl = std::max(0, kassen_->currentIndex());
    a.anzeige = anzeige_;
    // The order points at werte_ rather than copying it, so the window must outlive the print
    // call.
    a.werte = &werte_;
    a.fensterTitel = windowTitle();
    const bericht::JobWahl wahl;
    KKAbrechnungDrucken(m_, *wahl.job, a);
    frame::Hilfezeile(QString());
    // The focus goes back only to a widget still inside this window.
    if (fokus && isAncestorOf(fokus))
        fokus->setFocus();
}

void KKAbrg::einstellungenSchreiben()
{
    // Marked as written before the check, so a closed client also ends further attempts from the
    // destructor.
    geschrieben_ = true;
    if (!m_.offen())
        return;
    // Stored inverted against the checked option: the 15th or West gives "0", matching how the
    // constructor reads it back.
    m_.EinstellungSchreiben(FaelligkeitSchluessel, optionen_[3]->isChecked() ? u"0"_s : u"1"_s);
    m_.EinstellungSchreiben(RechtskreisSchluessel, optionen_[5]->isChecked() ? u"0"_s : u"1"_s);
}

void KKAbrg::closeEvent(QCloseEvent* e)
{
    Fensterbasis::closeEvent(e);
    // A refused close saves nothing and leaves the help line as it is.
    if (!e->isAccepted())
        return;
    if (!geschrieben_)
        einstellungenSchreiben();
    frame::Hilfezeile(QString());
}

void KKAbrg::escape() { close(); }

bool KKAbrg::tasteVorschau(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void KKAbrgRegistrieren()
{
    frame::registriereFenster(u"KKAbrg"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        // With no open client, the factory returns nullptr and no window is made.
        if (!m.offen())
            return nullptr;
        auto* f = new KKAbrg(m, eltern);
        if (a.eingaben.contains(u"KKAktNr"_s))
            f->setzeKKAktNr(static_cast<long>(a.eingaben.value(u"KKAktNr"_s).toLongLong()));
        return f;
    });
    // A later call for a window that is already open only passes KKAktNr on. It takes effect at
    // the next KasseAuswaehlen, for example after a month change.
    frame::registriereEingabenUebergabe(u"KKAbrg"_s, [](QWidget* w, const frame::FensterAufruf& a) {
        if (auto* f = qobject_cast<KKAbrg*>(w); f && a.eingaben.contains(u"KKAktNr"_s))
            f->setzeKKAktNr(static_cast<long>(a.eingaben.value(u"KKAktNr"_s).toLongLong()));
    });
}

} // namespace auswertungen::fenster
