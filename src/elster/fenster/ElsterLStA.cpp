/*
 * Holds the modal dialog for sending a wage tax registration of one period through the ERiC
 * library, or for only printing its record. The caller passes period and values with daten(). The
 * first show runs laden() once, which starts ERiC, fills the state list and restores stored
 * entries, and then queues the certificate check. Each change of a field runs AngabenPruefen(),
 * which enables the two action buttons and colours the status. A press of send gathers the form
 * into an LStAVorgang for LStASenden(). Closing or destroying the dialog runs entladen() once,
 * which stores the entries, closes the certificate handle and ends ERiC.
 */
#include "elster/fenster/ElsterLStA.h"

#include "data/Mandant.h"
#include "druck/DruckKontext.h"
#include "druck/PdfAusgabe.h"
#include "druck/fenster/PDFAnzeige.h"
#include "elster/ElsterEinstellungen.h"
#include "elster/ElsterHilfen.h"
#include "elster/EricAufrufe.h"
#include "elster/Geheimnisse.h"
#include "elster/fenster/ElsterProxy.h"
#include "elster/fenster/ElsterVersion.h"
#include "elster/fenster/ElsterZertifikat.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/bericht/Job.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/eric/Eric.h"
#include "plattform/registry/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

namespace {

// Registry place of the PDF display choice and the hide-messages flag; laden() reads both and
// entladen() writes them.
const QString App = u"ZQLOHN30"_s;
const QString Abschnitt = u"Window State"_s;
const QString cr = u"\r"_s;


// A status text of several lines (joined by CR) as the label shows it.
QString anzeigeText(QString t) { return t.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n'); }

} // namespace

// Only builds the widgets; data is read at the first show, after daten() has been called.
mElster::mElster(data::Mandant& m, QWidget* eltern) : Fensterbasis(eltern), m_(m)
{
    setObjectName(u"mElster"_s);
    setWindowTitle(u"Elster-Datenübergabe"_s);
    setModal(true);
    setzeHilfekontext(1108);
    setzePlatz(90);
    setzePlatzSpeichern(false);
    aufbauen();
}

// Calling entladen() here also covers a dialog that was never closed; its flag makes a second call
// do nothing.
mElster::~mElster() { entladen(); }

void mElster::aufbauen()
{
    titel_ = new QLabel(this);
    titel_->setObjectName(u"LblTitel"_s);
    titel_->setAlignment(Qt::AlignCenter);

    // One tip for each text field, with the same index as texte_.
    const std::array<const char16_t*, 11> tipps = {
        u"Name des Absenders",
        u"Straße und Haus-Nr des Absenders",
        u"Postleitzahl des Absenders",
        u"Ort des Absenders",
        u"Steuer-Nr des Absenders, Aufbau nach amtlicher Vorgabe",
        u"Name des Beraters",
        u"Beruf des Beraters",
        u"Vorwahl des Beraters",
        u"Telefonnummer des Beraters",
        u"Mandantenname beim Berater",
        u"Begründung für die manuelle Bearbeitung im Finanzamt",
    };
    for (std::size_t i = 0; i < texte_.size(); ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(u"TDBText1_%1"_s.arg(i));
        t->setToolTip(QString::fromUtf16(tipps[i]));
        t->setProperty("Tag", t->toolTip());
        texte_[i] = t;
        // Only the ten sender and advisor fields recheck on typing. The guard keeps the filling in
        // laden() from running checks before loading is done.
        if (i < 10)
            connect(t, &QLineEdit::textChanged, this, [this] {
                if (geladen_ && !listenFuellen_)
                    AngabenPruefen(false);
            });
    }
    steuerNr_ = new QLabel(this);
    steuerNr_->setObjectName(u"LblSteuerNr"_s);
    steuerNr_->setVisible(false);

    auto* absender = new QGroupBox(u"Ihre Absenderangaben"_s, this);
    auto* af = new QFormLayout(absender);
    af->addRow(u"Name:"_s, texte_[0]);
    af->addRow(u"Straße, Haus-Nr:"_s, texte_[1]);
    auto* ort = new QHBoxLayout;
    texte_[2]->setMaximumWidth(80);
    ort->addWidget(texte_[2]);
    ort->addWidget(texte_[3], 1);
    af->addRow(u"PLZ, Ort:"_s, ort);
    af->addRow(u"Steuer-Nr:"_s, texte_[4]);

    auto* berater = new QGroupBox(u"Beraterangaben"_s, this);
    auto* bf = new QFormLayout(berater);
    bf->addRow(u"Name:"_s, texte_[5]);
    bf->addRow(u"Beruf:"_s, texte_[6]);
    auto* tel = new QHBoxLayout;
    texte_[7]->setMaximumWidth(80);
    tel->addWidget(texte_[7]);
    tel->addWidget(texte_[8], 1);
    bf->addRow(u"Vorwahl, Telefon:"_s, tel);
    bf->addRow(u"Mandant:"_s, texte_[9]);

    auto* empfaenger = new QGroupBox(u"Empfänger-Finanzamt / Übertragungsoptionen"_s, this);
    bundesland_ = new QComboBox(empfaenger);
    bundesland_->setObjectName(u"Bundesland"_s);
    finanzamt_ = new QComboBox(empfaenger);
    finanzamt_->setObjectName(u"Finanzamt"_s);
    finanzamt_->setMinimumContentsLength(24);
    const auto box = [empfaenger](const QString& text, const QString& name) {
        auto* c = new QCheckBox(text, empfaenger);
        c->setObjectName(name);
        return c;
    };
    berichtigt_ = box(u"Berichtigte Anmeldung"_s, u"BerichtigteAnmeldung"_s);
    verrechnung_ = box(u"Verrechnung Erstattungsbetrag erwünscht"_s, u"Verrechnung"_s);
    einzug_ = box(u"Einzugsermächtigung widerrufen"_s, u"EinzugWiderruf"_s);
    ausblenden_ = box(u"Elster-Meldungen nicht anzeigen"_s, u"ElsterMeldungenAusblenden"_s);
    manuell_ = box(u"Manuelle Bearbeitung nach AO § 150"_s, u"ManuelleBearbeitung"_s);
    begruendungLabel_ = new QLabel(u"Begründung:"_s, empfaenger);
    begruendungLabel_->setBuddy(texte_[10]);
    // The reason field moves into the recipient group and stays disabled until the
    // manual-processing box is ticked.
    texte_[10]->setParent(empfaenger);
    texte_[10]->setEnabled(false);
    // Stores button i in knoepfe_[i] and sends its click to knopfGedrueckt(i): 0 close, 1 send, 2
    // record only, 3 proxy, 4 version, 5 authentication.
    const auto knopf = [this](int i, const QString& text, QWidget* eltern) {
        auto* k = new QPushButton(text, eltern);
        k->setObjectName(u"Command1_%1"_s.arg(i));
        // Enter moves to the next field here; no button is pressed by it.
        k->setAutoDefault(false);
        knoepfe_[static_cast<std::size_t>(i)] = k;
        connect(k, &QPushButton::clicked, this, [this, i] { knopfGedrueckt(i); });
        return k;
    };
    knopf(4, u"Elster-Versionsinfo"_s, empfaenger);
    knopf(3, u"Proxy..."_s, empfaenger);
    knopf(5, u"Authentifizierung"_s, empfaenger);
    auto* eg = new QGridLayout(empfaenger);
    eg->addWidget(new QLabel(u"Bundesland:"_s, empfaenger), 0, 0);
    eg->addWidget(bundesland_, 0, 1, 1, 2);
    eg->addWidget(new QLabel(u"Finanzamt:"_s, empfaenger), 1, 0);
    eg->addWidget(finanzamt_, 1, 1, 1, 2);
    eg->addWidget(berichtigt_, 2, 0, 1, 2);
    eg->addWidget(verrechnung_, 3, 0, 1, 2);
    eg->addWidget(einzug_, 4, 0, 1, 2);
    eg->addWidget(ausblenden_, 5, 0, 1, 2);
    eg->addWidget(manuell_, 6, 0, 1, 2);
    eg->addWidget(begruendungLabel_, 7, 0);
    eg->addWidget(texte_[10], 7, 1, 1, 2);
    auto* ek = new QHBoxLayout;
    ek->addWidget(knoepfe_[4]);
    ek->addWidget(knoepfe_[3]);
    ek->addWidget(knoepfe_[5]);
    ek->addStretch();
    eg->addLayout(ek, 8, 0, 1, 3);
    eg->setColumnStretch(2, 1);

    status_ = new QLabel(this);
    status_->setObjectName(u"StatusInfo"_s);
    status_->setWordWrap(true);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setMinimumHeight(48);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* protokoll = new QGroupBox(u"Optionen Protokolldruck nach Übertragung"_s, this);
    druckDialog_ = new QCheckBox(u"Druckdialog anzeigen"_s, protokoll);
    druckDialog_->setObjectName(u"DruckDialog"_s);
    kopien_ = new QSpinBox(protokoll);
    kopien_->setObjectName(u"Kopien"_s);
    kopien_->setRange(1, 99);
    kopien_->setToolTip(u"Kopienanzahl für den Protokolldruck"_s);
    auto* kl = new QLabel(u"&Kopien"_s, protokoll);
    kl->setBuddy(kopien_);
    auto* pl = new QHBoxLayout(protokoll);
    pl->addWidget(druckDialog_);
    pl->addSpacing(12);
    pl->addWidget(kl);
    pl->addWidget(kopien_);
    pl->addStretch();

    auto* pdf = new QGroupBox(u"PDF-Anzeige für Protokolldruck"_s, this);
    auto* pdfl = new QHBoxLayout(pdf);
    // anzeige() casts the position of the checked radio to LStAPdfAnzeige, so position i here
    // stands for enum value i.
    const std::array<const char16_t*, 4> optionen = {u"Aus", u"Intern", u"Extern", u"Intern(LL)"};
    for (std::size_t i = 0; i < optionen.size(); ++i) {
        auto* r = new QRadioButton(QString::fromUtf16(optionen[i]), pdf);
        r->setObjectName(u"Option1_%1"_s.arg(i));
        optionen_[i] = r;
        pdfl->addWidget(r);
        connect(r, &QRadioButton::clicked, this, &mElster::optionGewaehlt);
    }
    pdfl->addStretch();

    auto* unten = new QHBoxLayout;
    unten->addStretch();
    knopf(2, u"Nur Protokollausdruck (ohne Übertragung)"_s, this);
    knopf(1, u"Übertragung vornehmen"_s, this);
    knopf(0, u"Schließen"_s, this);
    unten->addWidget(knoepfe_[2]);
    unten->addWidget(knoepfe_[1]);
    unten->addWidget(knoepfe_[0]);

    auto* links = new QVBoxLayout;
    links->addWidget(absender);
    links->addWidget(berater);
    links->addStretch();
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(empfaenger);
    rechts->addWidget(protokoll);
    rechts->addWidget(pdf);
    rechts->addStretch();
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links, 1);
    mitte->addLayout(rechts, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(titel_);
    l->addLayout(mitte, 1);
    l->addWidget(status_);
    l->addLayout(unten);

    // QComboBox::activated fires only on a choice by the user, so laden() calls
    // bundeslandGewaehlt() itself after setting the index.
    connect(bundesland_, &QComboBox::activated, this, &mElster::bundeslandGewaehlt);
    connect(finanzamt_, &QComboBox::activated, this, [this](int) { AngabenPruefen(false); });
    connect(manuell_, &QCheckBox::clicked, this, [this] { texte_[10]->setEnabled(manuell_->isChecked()); });
    resize(980, 640);
}

// Only stores the values. It must come before the first show, because laden() and titelSetzen()
// use the year and period kept here.
void mElster::daten(const QFont& ft, auswertungen::LStAWertArray* WertArray, std::int64_t Summenwert, int Jahr, int Zeitraum,
                    int ArtderAnmeldung)
{
    ft_ = ft;
    wertArray_ = WertArray;
    summenwert_ = Summenwert;
    jahr_ = Jahr;
    zeitraum_ = Zeitraum;
    artderAnmeldung_ = ArtderAnmeldung;
    zeitraumText_ = LStAZeitraumText(Zeitraum);
}

// Runs once. listenFuellen_ stays set while fields and lists are filled, so their change handlers
// do not start checks.
void mElster::laden()
{
    if (geladen_)
        return;
    listenFuellen_ = true;
    eric::EricInitialisiere(QCoreApplication::applicationDirPath(), m_.DatenPfad);
    EricStatus = 0;
    laender_ = FinanzamtLaenderHolen();
    bundesland_->addItems(FinanzamtLandTexte(laender_));
    bundesland_->setCurrentIndex(-1);
    const ElsterAngabenEinstellungen e = ElsterAngabenLesen(m_, laender_);
    const std::array<const QString*, 9> werte = {&e.Name, &e.Strasse, &e.PLZ, &e.Ort, &e.SteuerNr, &e.BeraterName, &e.BeraterBeruf,
                                                 &e.BeraterVorwahl, &e.BeraterTelefon};
    // Restores only the nine sender and advisor fields; the Mandant name and the reason start
    // empty.
    for (std::size_t i = 0; i < werte.size(); ++i)
        texte_[i]->setText(*werte[i]);
    // Defaults to 3. A value outside 0 to 3 checks no radio, while text that is not a number reads
    // as 0 and picks the first radio.
    const int option = registry::GetSetting(App, Abschnitt, u"ElsterPDFAnzeige"_s, u"3"_s).trimmed().toInt();
    if (option >= 0 && option <= 3)
        optionen_[static_cast<std::size_t>(option)]->setChecked(true);
    ausblenden_->setChecked(registry::GetSetting(App, Abschnitt, u"ElsterMeldungenAusblenden"_s, u"0"_s).trimmed() == u"1"_s);
    // The tax office is stored by its number: a list that changed still finds the same office.
    if (const int land = FinanzamtIndex(laender_, e.LandNummer); land >= 0) {
        bundesland_->setCurrentIndex(land);
        bundeslandGewaehlt(land);
        // The office index is looked up in aemter_, which bundeslandGewaehlt() has just filled for
        // that state.
        finanzamt_->setCurrentIndex(FinanzamtIndex(aemter_, e.BuFaNummer));
    }
    if (e.Druckdialog)
        druckDialog_->setChecked(*e.Druckdialog);
    if (e.Kopien)
        kopien_->setValue(*e.Kopien);
    ElsterProxyLesen(proxyServer_, proxyPort_, proxyBenutzer_, proxyPasswort_);
    // Manual processing and its reason are offered only for years from 2017 on.
    manuell_->setVisible(jahr_ >= 2017);
    begruendungLabel_->setVisible(jahr_ >= 2017);
    texte_[10]->setVisible(jahr_ >= 2017);
    meldungsTitel_ = LStAMeldungsTitel(windowTitle());
    // A default-constructed font from the caller leaves the dialog's own font in place.
    if (ft_ != QFont())
        setFont(ft_);
    titelSetzen();
    // Sets the record button and the print dialog box to match the restored radio.
    optionGewaehlt();
    listenFuellen_ = false;
    geladen_ = true;
}

// The title uses the current font at 1.3 times its size and bold, e.g. 10 pt becomes 13 pt. It is
// rebuilt after a font change and after switching test mode.
void mElster::titelSetzen()
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    titel_->setFont(f);
    titel_->setText(LStATitelzeile(zeitraum_, jahr_, testmodus_));
}

// An index outside the state list, e.g. -1, leaves both the office list and aemter_ empty; either
// way no office stays selected.
void mElster::bundeslandGewaehlt(int index)
{
    finanzamt_->clear();
    aemter_.clear();
    if (index >= 0 && index < laender_.size()) {
        aemter_ = FinanzaemterHolen(laender_[index].Nummer);
        for (const FinanzamtEintrag& e : aemter_)
            finanzamt_->addItem(e.Name);
    }
    finanzamt_->setCurrentIndex(-1);
    if (geladen_)
        AngabenPruefen(false);
}

// Record printing needs a display other than Aus, and the print dialog box only matters for the
// two internal viewers. AngabenPruefen() later sets the record button again.
void mElster::optionGewaehlt()
{
    const LStAPdfAnzeige a = anzeige();
    knoepfe_[2]->setEnabled(a != LStAPdfAnzeige::Aus);
    druckDialog_->setEnabled(a == LStAPdfAnzeige::Intern || a == LStAPdfAnzeige::InternLL);
}

// With no radio checked the external display is used, matching the position 2 that entladen()
// stores in that case.
LStAPdfAnzeige mElster::anzeige() const
{
    for (std::size_t i = 0; i < optionen_.size(); ++i)
        if (optionen_[i]->isChecked())
            return static_cast<LStAPdfAnzeige>(i);
    return LStAPdfAnzeige::Extern;
}

// Indices outside their lists leave LandNummer and BuFaNummer at their LStAAngaben defaults.
// Manual processing counts only from 2017 on, even if the box stays ticked. The tax number from
// the last check is passed on.
LStAAngaben mElster::angaben() const
{
    LStAAngaben a;
    a.Jahr = jahr_;
    a.Zeitraum = zeitraum_;
    a.MandantBundesland = m_.MandantBundesland;
    a.Name = texte_[0]->text();
    a.Strasse = texte_[1]->text();
    a.PLZ = texte_[2]->text();
    a.Ort = texte_[3]->text();
    a.SteuerNr = texte_[4]->text();
    a.BeraterName = texte_[5]->text();
    a.BeraterBeruf = texte_[6]->text();
    a.BeraterVorwahl = texte_[7]->text();
    a.BeraterTelefon = texte_[8]->text();
    a.BeraterMandant = texte_[9]->text();
    a.Begruendung = texte_[10]->text();
    const int land = bundesland_->currentIndex();
    const int amt = finanzamt_->currentIndex();
    if (land >= 0 && land < laender_.size())
        a.LandNummer = laender_[land].Nummer;
    if (amt >= 0 && amt < aemter_.size())
        a.BuFaNummer = aemter_[amt].Nummer;
    a.BerichtigteAnmeldung = berichtigt_->isChecked();
    a.ManuelleBearbeitung = manuell_->isChecked() && jahr_ >= 2017;
    a.EinzugWiderruf = einzug_->isChecked();
    a.Verrechnung = verrechnung_->isChecked();
    a.ElsterSteuerNr = elsterSteuerNr_;
    return a;
}

// The check gets the gathered data and whether the display is Aus. a.ElsterSteuerNr is read back
// after the check and kept for the next angaben().
void mElster::AngabenPruefen(bool MitFokus)
{
    LStAAngaben a = angaben();
    const LStAPruefung p = elster::AngabenPruefen(a, anzeige() == LStAPdfAnzeige::Aus);
    elsterSteuerNr_ = a.ElsterSteuerNr;
    steuerNr_->setText(elsterSteuerNr_);
    QPalette pal = status_->palette();
    // A failed check shows the status in red; otherwise it uses the button text colour.
    pal.setColor(QPalette::WindowText, p.Fehler ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText));
    status_->setPalette(pal);
    knoepfe_[1]->setEnabled(p.UebertragungAktiv);
    knoepfe_[2]->setEnabled(p.ProtokollAktiv);
    status_->setText(anzeigeText(p.Meldung));
    // Only the check at the first show passes MitFokus, moving the cursor to the field the check
    // names.
    if (!MitFokus)
        return;
    QWidget* ziel = nullptr;
    switch (p.Fokus) {
    case LStAFokus::Bundesland: ziel = bundesland_; break;
    case LStAFokus::Finanzamt: ziel = finanzamt_; break;
    case LStAFokus::Name: ziel = texte_[0]; break;
    case LStAFokus::Strasse: ziel = texte_[1]; break;
    case LStAFokus::PLZ: ziel = texte_[2]; break;
    case LStAFokus::Ort: ziel = texte_[3]; break;
    case LStAFokus::SteuerNr: ziel = texte_[4]; break;
    case LStAFokus::Protokoll: ziel = knoepfe_[2]; break;
    case LStAFokus::Uebertragung: ziel = knoepfe_[1]; break;
    case LStAFokus::Keiner: break;
    }
    if (ziel)
        ziel->setFocus();
}

// When the unterfensterZeigen hook is set, it is called in place of the blocking exec() for every
// sub-dialog.
void mElster::zeigen(QDialog& d)
{
    if (unterfensterZeigen)
        unterfensterZeigen(d);
    else
        d.exec();
}

// laden() returns at once after the first show. aktivierungVersucht_ queues the certificate check
// only once, even if it failed.
void mElster::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    laden();
    if (aktiviert_ || aktivierungVersucht_)
        return;
    aktivierungVersucht_ = true;
    // The caller's font replaces the program font the base applied at the first showing.
    if (ft_ != QFont())
        setFont(ft_);
    titelSetzen();
    // The certificate step may open windows of its own: it runs once the window is on screen.
    QTimer::singleShot(0, this, &mElster::zertifikatPruefen);
}

// Closes any earlier handle first. With no stored path it returns false with ergebnis -1 and never
// calls ERiC; a failed open leaves the handle at 0.
bool mElster::zertifikatOeffnen(std::int32_t& ergebnis)
{
    zertifikatSchliessen();
    ergebnis = -1;
    zertifikatPfad_ = m_.EinstellungLesen(u"ElsterLStBeschDLL"_s, QString());
    zertifikatPIN_ = ElsterPinLesen(m_, u"ElsterLStBeschPIN"_s);
    if (zertifikatPfad_.trimmed().isEmpty())
        return false;
    std::uint32_t pinUnterstuetzung = 0;
    ergebnis = eric::EricGetHandleToCertificate(zertifikatHandle_, pinUnterstuetzung, zertifikatPfad_);
    if (ergebnis != 0)
        zertifikatHandle_ = 0;
    return ergebnis == 0;
}

// Only a positive handle is closed; 0 means none is open.
void mElster::zertifikatSchliessen()
{
    if (zertifikatHandle_ > 0)
        eric::EricCloseHandleToCertificate(zertifikatHandle_);
    zertifikatHandle_ = 0;
}

// At most two tries. If the first open fails, a message and the certificate dialog follow, then
// the open is tried again. If that fails too, the loop ends with a final message and the window
// closes. Closing the window during the dialog ends the check.
void mElster::zertifikatPruefen()
{
    if (aktiviert_ || entladen_)
        return;
    if (laender_.isEmpty())
        dialoge::MsgBox(LStAKeineBundeslaenderText(), dialoge::vbNurOK);
    AngabenPruefen(true);
    for (;;) {
        if (zertifikatOeffnen(zertifikatErgebnis_)) {
            aktiviert_ = true;
            return;
        }
        if (zertifikatDialogGezeigt_)
            break;
        if (!zertifikatPfad_.trimmed().isEmpty())
            dialoge::MsgBox(AuthentifizierungFehlerText(zertifikatErgebnis_, u"Zertifikatsangaben"_s), dialoge::vbAusruf, windowTitle());
        else
            dialoge::MsgBox(AuthentifizierungPflichtText(2013, u"Lohnsteueranmeldungen"_s), dialoge::vbAusruf, windowTitle());
        {
            mElsterZertifikat z(m_, this);
            z.setDaten(eric::HerstellerID);
            z.setAuthOK(false);
            z.setZertifakatOK(true);
            z.laden();
            zeigen(z);
        }
        zertifikatDialogGezeigt_ = true;
        if (entladen_)
            return;
    }
    dialoge::MsgBox(u"Ohne korrekte und vollständige Angaben zur Authentifizierung können"_s + cr
                        + u"ab 2013 leider keine Lohnsteueranmeldungen versandt werden."_s,
                    dialoge::vbAusruf, windowTitle());
    close();
}

// The PDF base name is rebuilt on every press from Mandant number, year and period text.
void mElster::knopfGedrueckt(int index)
{
    pdfBasisName_ = LStAPdfBasisName(m_.MandantNr, jahr_, zeitraumText_);
    switch (index) {
    case 0: close(); return;
    case 1:
    case 2: {
        // With manual processing ticked, a reason must be present and confirmed. Answering No
        // clears the reason, unticks the box and sends nothing; an empty reason puts the cursor
        // into the field.
        if (jahr_ >= 2017 && manuell_->isChecked()) {
            if (!texte_[10]->text().isEmpty()) {
                if (dialoge::MsgBox(LStAManuelleBearbeitungFrage(), dialoge::vbJaNein | dialoge::vbFrage, meldungsTitel_) != dialoge::vbJa) {
                    texte_[10]->clear();
                    manuell_->setChecked(false);
                    texte_[10]->setEnabled(false);
                    return;
                }
            } else {
                dialoge::MsgBox(LStAManuelleBearbeitungOhneBegruendung(), dialoge::vbNurOK, meldungsTitel_);
                texte_[10]->setFocus();
                return;
            }
        }
        // Nothing is sent or printed unless the data protection notice is confirmed.
        if (ElsterDatenschutzBestaetigt())
            senden(index == 2);
        return;
    }
    case 3: {
        {
            mElsterProxy p(this);
            zeigen(p);
        }
        // The proxy values are reread so that the next sending uses what the proxy dialog stored.
        ElsterProxyLesen(proxyServer_, proxyPort_, proxyBenutzer_, proxyPasswort_);
        return;
    }
    case 4: {
        frame::Sanduhr s;
        ElsterVersionZeigen(this);
        return;
    }
    case 5: {
        // The handle is closed before the dialog so the certificate can be changed, then it is
        // opened again. An error is shown only when a path is set.
        zertifikatSchliessen();
        {
            mElsterZertifikat z(m_, this);
            z.setDaten(eric::HerstellerID);
            z.setAuthOK(true);
            z.setZertifakatOK(true);
            z.laden();
            zeigen(z);
        }
        std::int32_t ergebnis = 0;
        if (zertifikatOeffnen(ergebnis) || zertifikatPfad_.trimmed().isEmpty())
            return;
        dialoge::MsgBox(u"Fehler beim Öffnen des Zertifikats für die Authentifzierung!"_s + cr + u"Nr: "_s + QString::number(ergebnis) + cr
                            + u"Beschreibung: "_s + EricFehlerText(ergebnis),
                        dialoge::vbNurOK);
        return;
    }
    default: return;
    }
}

// Collects form, values, proxy, certificate and options into one LStAVorgang. PDF display requests
// made during the run are passed back to pdfZeigen().
void mElster::senden(bool nurProtokoll)
{
    LStAVorgang v;
    v.Angaben = angaben();
    v.WertArray = wertArray_;
    v.Testmodus = testmodus_;
    v.ProxyServer = proxyServer_;
    v.ProxyPort = proxyPort_;
    v.ProxyBenutzer = proxyBenutzer_;
    v.ProxyPasswort = proxyPasswort_;
    v.ZertifikatHandle = zertifikatHandle_;
    v.ZertifikatPIN = zertifikatPIN_;
    v.MeldungenAusblenden = ausblenden_->isChecked();
    v.DruckDialog = druckDialog_->isChecked();
    v.Kopien = kopien_->value();
    v.Anzeige = anzeige();
    v.Titelzeile = titel_->text();
    v.Fenstertitel = windowTitle();
    v.PdfBasisName = pdfBasisName_;
    v.PdfZeigen = [this](const QString& pdf, LStAPdfAnzeige a, bool dialog, int kopien, bool protokoll) {
        pdfZeigen(pdf, a, dialog, kopien, protokoll);
    };
    status_->setText(nurProtokoll ? u"Protokoll wird erzeugt..."_s : u"Übertragung läuft. Bitte warten..."_s);
    // The status is painted at once, since LStASenden() blocks the event loop until it returns.
    status_->repaint();
    {
        frame::Sanduhr s;
        letzterLauf_ = LStASenden(m_, v, nurProtokoll);
    }
    QApplication::processEvents();
    // Gesperrt disables every child except the close button, then re-enables the button's parent
    // widgets, because a disabled parent would disable the button as well.
    if (letzterLauf_.Gesperrt) {
        // After a transmission the window can only be closed.
        for (QWidget* w : findChildren<QWidget*>())
            if (w->isWidgetType() && w != knoepfe_[0])
                w->setEnabled(false);
        for (QWidget* w = knoepfe_[0]->parentWidget(); w && w != this; w = w->parentWidget())
            w->setEnabled(true);
        knoepfe_[0]->setEnabled(true);
    }
    QPalette pal = status_->palette();
    pal.setColor(QPalette::WindowText, letzterLauf_.StatusRot ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText));
    status_->setPalette(pal);
    status_->setText(anzeigeText(letzterLauf_.Status));
}

// Intern offers print options only when protokoll is false. Extern opens the file once per copy
// but at least once: kopien 0 opens it once, 3 opens it three times. InternLL prints through the
// current report job.
void mElster::pdfZeigen(const QString& pdf, LStAPdfAnzeige a, bool dialog, int kopien, bool protokoll)
{
    switch (a) {
    case LStAPdfAnzeige::Intern: {
        druck::fenster::PDFAnzeige p(this);
        p.setzeDatenPfad(m_.DatenPfad);
        p.DateinamezurAnzeige(pdf);
        if (!protokoll)
            p.DateiDruckOptionen(dialog, kopien);
        zeigen(p);
        return;
    }
    case LStAPdfAnzeige::Extern:
        for (int i = 0; i < std::max(1, kopien); ++i)
            DateiOeffnen(pdf);
        return;
    case LStAPdfAnzeige::InternLL: {
        druck::DruckFenster f;
        f.Caption = windowTitle();
        const bericht::JobWahl wahl;
        druck::PdfAusgabeDrucken(m_, *wahl.job, pdf, f, dialog, kopien);
        return;
    }
    case LStAPdfAnzeige::Aus: return;
    }
}

// Ctrl+T switches test mode after confirmation and retitles the window; the key is consumed even
// when the answer is No. Escape closes the window.
bool mElster::tasteVorschau(QKeyEvent* e)
{
    if (e->key() == Qt::Key_T && (e->modifiers() & Qt::ControlModifier)) {
        if (dialoge::MsgBox(LStATestmodusFrage(testmodus_), dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) == dialoge::vbJa) {
            testmodus_ = !testmodus_;
            titelSetzen();
        }
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

void mElster::escape() { close(); }

// Settings are stored only when the close is accepted.
void mElster::closeEvent(QCloseEvent* e)
{
    Fensterbasis::closeEvent(e);
    if (e->isAccepted())
        entladen();
}

// Runs once and only after laden(). The entries are written only while the Mandant is open, but
// the display choice and the flag are stored in the registry in any case.
void mElster::entladen()
{
    if (entladen_ || !geladen_)
        return;
    entladen_ = true;
    zertifikatSchliessen();
    if (m_.offen()) {
        ElsterAngabenEinstellungen e;
        e.Name = texte_[0]->text();
        e.Strasse = texte_[1]->text();
        e.PLZ = texte_[2]->text();
        e.Ort = texte_[3]->text();
        e.SteuerNr = texte_[4]->text();
        e.BeraterName = texte_[5]->text();
        e.BeraterBeruf = texte_[6]->text();
        e.BeraterVorwahl = texte_[7]->text();
        e.BeraterTelefon = texte_[8]->text();
        const LStAAngaben a = angaben();
        e.LandNummer = a.LandNummer;
        e.BuFaNummer = a.BuFaNummer;
        e.Druckdialog = druckDialog_->isChecked();
        e.Kopien = kopien_->value();
        ElsterAngabenSchreiben(m_, e, !laender_.isEmpty());
    }
    // Position 2, the external display, is stored when no radio is checked, the same fallback
    // anzeige() uses.
    std::size_t option = 2;
    for (std::size_t i = 0; i < optionen_.size(); ++i)
        if (optionen_[i]->isChecked())
            option = i;
    registry::SaveSetting(App, Abschnitt, u"ElsterPDFAnzeige"_s, QString::number(option));
    registry::SaveSetting(App, Abschnitt, u"ElsterMeldungenAusblenden"_s, ausblenden_->isChecked() ? u"1"_s : u"0"_s);
    // ERiC is ended last, after the certificate handle has been closed.
    EricStatus = eric::EricBeende();
}

} // namespace elster::fenster
