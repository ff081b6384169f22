/*
 * Lets the clerk send wage tax certificates of the open client and follow them up: a list page
 * with the tabs Senden, Protokoll and Erledigt over a grid, and a page of employer fields with
 * buttons for addresses, denominations, certificate and proxy. The constructor starts ERiC and
 * fills the employer fields; the first show queues aktivieren, which checks the employer data,
 * builds the list, reads the proxy, opens the certificate, asks for the data-protection consent
 * and fetches the public key. Each button goes befehl, then abgesichert, then befehlAusfuehren.
 * Each call into the core takes an LStBKontext from kontext(), hands the changed parts back
 * through uebernehmen and ends in ende. entladen closes the certificate, saves the fields and ends
 * ERiC, once, from done or from the destructor.
 */
#include "elster/fenster/ElsterLStBescheinigung.h"

#include "data/Mandant.h"
#include "elster/Elster.h"
#include "elster/ElsterHilfen.h"
#include "elster/LStB.h"
#include "elster/LStBBrief.h"
#include "elster/LStBDruck.h"
#include "elster/LStBProtokoll.h"
#include "elster/LStBStorno.h"
#include "elster/LStBVersand.h"
#include "elster/PLZOrtAGS.h"
#include "elster/fenster/ElsterAdressen.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QPalette>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

namespace {

// CR is the line break used inside every message-box text built here.
const QString CR = u"\r"_s;
const QString CRLF = u"\r\n"_s;
const QString Fenstertitel = u"Elster-Datenübergabe"_s;
const QString BeschaeftigtText =
    u"Daten werden übertragen. Verbindungsaufbau, Übertragung u. Serverantwort kann einige Zeit dauern. Bitte warten..."_s;
const QString ArbeitgeberGeprueft = u"Die allgemeinen Arbeitgeberangaben wurden geprüft"_s;
const QString LesefehlerPruefung = u"Die Daten der markierten Zeilen konnten nicht gelesen werden! Es wurde nichts geprüft."_s;
const QString LesefehlerAbrechnungen = u"Die Abrechnungen des Jahres konnten nicht auf Konfessionskürzel geprüft werden!"_s;
// Shown when the certificate or authentication data cannot be opened; the window is then rejected.
const QString OhneAuthentifizierung = u"Ohne korrekte und vollständige Angaben zur Authentifizierung können"_s + CR
    + u"ab ZQ-Lohn 21 leider keine Lohnsteuerbescheinigungen versandt werden."_s;

// The employer fields TDBText1(i): label (empty: shares the row of the field before), tool tip.
struct FeldBeschreibung {
    // The field's number: the key into felder_ and into arbeitgeberText and setzeArbeitgeberText,
    // and the slot whose value felderLaden writes there (0 Name, 1 street, 2 post code, 3 town, 4
    // tax number, 5 PO box, 6 address suffix, 7 house number, 8 its suffix, 9 office number, 10
    // data supplier, 11 office name).
    int index;
    const char16_t* label;
    const char16_t* tipp;
};
// In the order of the form.
const FeldBeschreibung Felder[] = {
    {0, u"Name", u"Arbeitgebername"},
    {1, u"Strasse, Nr, Zusatz", u"Strasse"},
    {7, u"", u"Hausnummer"},
    {8, u"", u"Hausnummer-Zusatz"},
    {5, u"oder Postfach", u"Postfach-Nummer"},
    {6, u"Zusatz", u"Anschriftenzusatz"},
    {2, u"PLZ, Ort", u"PLZ"},
    {3, u"", u"Ort"},
    {9, u"Finanzamt-Nr, Name", u"Finanzamt-Nr (4-stellig) an das die LSt abgeführt wurde"},
    {11, u"", u"Finanzamtname an das die LSt abgeführt wurde"},
    {4, u"Steuer-Nr", u"Steuer-Nr des Arbeitgebers, Aufbau nach amtlicher Vorgabe"},
    {10, u"Datenlieferant", u"Datenlieferant (Arbeitgeber bzw. dessen Lohnbüro / Steuerberater)"},
};
// Makes a command button named "Command1_<index>". Auto-default is off, so a focused button does
// not become the dialog's default.
QPushButton* neuerKnopf(const QString& text, int index, QWidget* eltern)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(u"Command1_%1"_s.arg(index));
    k->setAutoDefault(false);
    return k;
}

} // namespace

// z_ is created here, before any list or check touches it; ladend_ stays set until felderLaden has
// run.
mElsterLStBescheinigung::mElsterLStBescheinigung(data::Mandant& m, QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint), m_(m),
      z_(std::make_unique<Zustand>())
{
    setObjectName(u"mElsterLStBescheinigung"_s);
    setWindowTitle(Fenstertitel);
    setzeHilfekontext(510);
    setzePlatz(90);
    // Modal: the caller's window is blocked while certificates are sent.
    setModal(true);

    panel_ = new QWidget(this);
    panel_->setObjectName(u"C1Elastic1"_s);
    titel_ = new QLabel(panel_);
    titel_->setObjectName(u"LblTitel"_s);
    titel_->setAlignment(Qt::AlignCenter);

    seiten_ = new QTabWidget(panel_);
    seiten_->setObjectName(u"C1Tab2"_s);

    // Page 0: the lists.
    auto* sendungen = new QWidget(seiten_);
    listen_ = new QTabBar(sendungen);
    listen_->setObjectName(u"C1Tab1"_s);
    // The tab's position (0, 1, 2) is used as the list number: befehlAusfuehren compares it with
    // Senden and Protokoll, and listeAufbauen casts it to LStBListe.
    listen_->addTab(u"&1-Senden"_s);
    listen_->addTab(u"&2-Protokoll"_s);
    listen_->addTab(u"&3-Erledigt"_s);
    listen_->setExpanding(false);
    gitterTitel_ = new QLabel(sendungen);
    gitterTitel_->setObjectName(u"SSDBGrid1Caption"_s);
    gitterTitel_->setAlignment(Qt::AlignCenter);
    gitter_ = new steuerelemente::Gitter(sendungen);
    gitter_->setObjectName(u"SSDBGrid1"_s);
    gitter_->modell()->setzeErlaubt(false, false, false);
    // The grid only shows rows; every change goes through the commands.
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    // knoepfe_ is indexed by the command constants; that same number is the object-name suffix and
    // the argument of befehl.
    knoepfe_[AlleMarkieren] = neuerKnopf(u"Alle markieren"_s, AlleMarkieren, sendungen);
    knoepfe_[AlleMarkieren]->setToolTip(u"Tabellendaten zur Bearbeitung markieren"_s);
    knoepfe_[MarkierungAufheben] = neuerKnopf(u"Markierung aufheben"_s, MarkierungAufheben, sendungen);
    knoepfe_[MarkierungAufheben]->setToolTip(u"Markierung der Tabellendaten aufheben"_s);
    auto* markieren = new QHBoxLayout;
    markieren->addWidget(knoepfe_[AlleMarkieren]);
    markieren->addWidget(knoepfe_[MarkierungAufheben]);
    markieren->addStretch();
    auto* l0 = new QVBoxLayout(sendungen);
    l0->addWidget(listen_);
    l0->addWidget(gitterTitel_);
    l0->addWidget(gitter_, 1);
    l0->addLayout(markieren);
    seiten_->addTab(sendungen, u"&Sendungen"_s);

    // Page 1: employer data and settings.
    auto* angaben = new QWidget(seiten_);
    auto* rahmen = new QGroupBox(u"Arbeitgeberangaben"_s, angaben);
    rahmen->setObjectName(u"C1Elastic2_0"_s);
    auto* raster = new QGridLayout(rahmen);
    // Starts at -1 because each field with a label first moves to a new row, so the name lands in
    // row 0.
    int zeile = -1;
    // The next free grid column in the current row; column 0 holds the labels.
    int spalte = 1;
    for (const FeldBeschreibung& f : Felder) {
        QWidget* w = nullptr;
        // Field 10 (data supplier) is the only multi-line field. arbeitgeberText and
        // setzeArbeitgeberText tell the two widget kinds apart.
        if (f.index == 10) {
            auto* t = new QPlainTextEdit(rahmen);
            t->setTabChangesFocus(true);
            // About four lines high: four line spacings plus 12 pixels for frame and margins.
            t->setFixedHeight(t->fontMetrics().lineSpacing() * 4 + 12);
            connect(t, &QPlainTextEdit::textChanged, this, [this] {
                // While ladend_ is set (the constructor filling the fields), typing does not run
                // the employer check; once it is cleared, each edit does.
                if (!ladend_)
                    arbeitgeberPruefen(false);
            });
            w = t;
        } else {
            auto* e = new QLineEdit(rahmen);
            connect(e, &QLineEdit::textChanged, this, [this] {
                if (!ladend_)
                    arbeitgeberPruefen(false);
            });
            w = e;
        }
        w->setObjectName(u"TDBText1_%1"_s.arg(f.index));
        w->setToolTip(QString::fromUtf16(f.tipp));
        // The tip is also stored as the "Tag" property, which other code can read.
        w->setProperty("Tag", QString::fromUtf16(f.tipp));
        // Keyed by number, not by form order, so field 9 is felder_[9] although it comes after
        // field 2 in the form.
        felder_[f.index] = w;
        if (*f.label) {
            ++zeile;
            spalte = 1;
            auto* label = new QLabel(QString::fromUtf16(f.label), rahmen);
            label->setBuddy(w);
            raster->addWidget(label, zeile, 0, f.index == 10 ? Qt::AlignTop : Qt::Alignment());
        }
        // Street with number and suffix, post code with town, office number with name share a row.
        const bool schmal = f.index == 7 || f.index == 8 || f.index == 2 || f.index == 9;
        // Fields with a row of their own span columns 1 to 4; the tax number spans only 1 and 2,
        // leaving 3 and 4 for lblSteuerNr.
        const bool allein = f.index == 0 || f.index == 5 || f.index == 6 || f.index == 10 || f.index == 4;
        if (allein)
            raster->addWidget(w, zeile, 1, 1, f.index == 4 ? 2 : 4);
        else
            raster->addWidget(w, zeile, spalte, 1, schmal ? 1 : (f.index == 1 ? 2 : 3));
        // Example: street starts its row at column 1 and spans 2, so spalte becomes 3; house
        // number takes column 3, its suffix column 4. Post code takes column 1 with width 1; town
        // then starts at column 2 and spans 3.
        spalte += (f.index == 1 ? 2 : 1);
        if (schmal)
            w->setMaximumWidth(120);
    }
    lblSteuerNr_ = new QLabel(rahmen);
    lblSteuerNr_->setObjectName(u"LblSteuerNr"_s);
    lblSteuerNr_->hide();
    // zeile - 1 is the tax-number row, since the data supplier is the last row; the converted
    // number shows beside the entered one once arbeitgeberPruefen sets it.
    raster->addWidget(lblSteuerNr_, zeile - 1, 3, 1, 2);
    raster->setColumnStretch(1, 3);
    raster->setColumnStretch(2, 1);
    raster->setColumnStretch(3, 1);

    // The "\r\n" is turned into "\n" because a push button breaks its text only at "\n".
    knoepfe_[Adressen] = neuerKnopf(u"Adressen\r\nbearbeiten"_s.replace(u"\r\n"_s, u"\n"_s), Adressen, angaben);
    knoepfe_[Konfession] = neuerKnopf(u"Konfessions-\nbelegung"_s, Konfession, angaben);
    knoepfe_[Zertifikat] = neuerKnopf(u"Zertifikat erstellen\nAuthentifizierung"_s, Zertifikat, angaben);
    knoepfe_[Zertifikat]->setToolTip(
        u"Zertifikat zur Identifikation und Verschlüsselung neu erstellen / Angaben zur Authentifizierung"_s);
    knoepfe_[Proxy] = neuerKnopf(u"Proxy\nkonfigurieren"_s, Proxy, angaben);
    knoepfe_[Proxy]->setToolTip(u"Proxy-Einstellungen konfigurieren"_s);
    auto erklaerung = [angaben](const QString& name, const QString& text) {
        auto* l = new QLabel(text, angaben);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    QLabel* e1 = erklaerung(u"C1Elastic5_1"_s,
                            u"Die Namensangaben müssen zwingend in der Form Name, Vorname vorhanden sein. "_s
                                + u"Außerdem sind die AGS vorgeschrieben. Falls das nicht gegeben ist, "_s
                                + u"sollten die Adressangaben korrigiert werden."_s);
    QLabel* e2 = erklaerung(u"C1Elastic5_2"_s,
                            u"Hier haben Sie Zugriff auf die vom Gesetzgeber geforderte Historie bei der Lohnsteuerbescheinigung"_s
                                + u"\nfür die Konfessionsbelegung."_s);
    QLabel* e0 = erklaerung(u"C1Elastic5_0"_s,
                            u"Ein Zertifikat muss einmalig erstellt werden, um Sendedaten eindeutig zu identifizieren. "_s
                                + u"Eine nachträgliche Änderung ist im Normalfall nicht notwendig. Ab 2009 sind zusätzlich Angaben "_s
                                + u"zur Authentifizierung notwendig."_s);
    auto* einstellungen = new QGridLayout;
    einstellungen->addWidget(knoepfe_[Adressen], 0, 0);
    einstellungen->addWidget(e1, 0, 1);
    einstellungen->addWidget(knoepfe_[Konfession], 1, 0);
    einstellungen->addWidget(e2, 1, 1);
    einstellungen->addWidget(knoepfe_[Zertifikat], 2, 0);
    einstellungen->addWidget(e0, 2, 1);
    einstellungen->addWidget(knoepfe_[Proxy], 3, 0);
    einstellungen->setColumnStretch(1, 1);
    for (int i : {Adressen, Konfession, Zertifikat, Proxy})
        knoepfe_[i]->setMinimumWidth(170);
    auto* l1 = new QVBoxLayout(angaben);
    l1->addWidget(rahmen);
    l1->addLayout(einstellungen);
    l1->addStretch();
    seiten_->addTab(angaben, u"&Allgemeine Angaben"_s);

    statusInfo_ = new QLabel(panel_);
    statusInfo_->setObjectName(u"StatusInfo"_s);
    statusInfo_->setWordWrap(true);
    statusInfo_->setFrameShape(QFrame::StyledPanel);
    // Room for at least two wrapped lines plus 8 pixels of frame.
    statusInfo_->setMinimumHeight(statusInfo_->fontMetrics().lineSpacing() * 2 + 8);

    knoepfe_[Knopf1] = neuerKnopf(u"Übertragung vornehmen"_s, Knopf1, panel_);
    knoepfe_[Knopf2] = neuerKnopf(u"Stornierung senden"_s, Knopf2, panel_);
    knoepfe_[Knopf2]->setToolTip(u"Eine erledigte Bescheinigung durch Nullmeldung stornieren"_s);
    knoepfe_[Schliessen] = neuerKnopf(u"Schließen"_s, Schliessen, panel_);
    auto* unten = new QHBoxLayout;
    unten->addWidget(knoepfe_[Knopf1]);
    unten->addWidget(knoepfe_[Knopf2]);
    unten->addStretch();
    unten->addWidget(knoepfe_[Schliessen]);

    auto* lp = new QVBoxLayout(panel_);
    lp->addWidget(titel_);
    lp->addWidget(seiten_, 1);
    lp->addWidget(statusInfo_);
    lp->addLayout(unten);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel_);

    // The first nine buttons are the commands; befehl accepts only 0 to 8.
    for (int i = 0; i < 9; ++i)
        connect(knoepfe_[i], &QPushButton::clicked, this, [this, i] { befehl(i); });
    // Changing the list tab rebuilds the grid; abgesichert turns a database error into a message
    // instead of an exception through the event loop.
    connect(listen_, &QTabBar::currentChanged, this, [this](int t) { abgesichert([this, t] { listeAufbauen(t); }); });
    connect(seiten_, &QTabWidget::currentChanged, this, [this](int s) { abgesichert([this, s] { seiteGewechselt(s); }); });
    connect(gitter_, &steuerelemente::Gitter::tasteRunter, this, [this](int& taste, Qt::KeyboardModifiers) {
        // Setting taste to 0 keeps the grid from handling Delete itself; zeilenLoeschen then asks
        // and deletes.
        if (taste == Qt::Key_Delete) {
            taste = 0;
            abgesichert([this] { zeilenLoeschen(); });
        }
    });
    // Every move of the current row marks it, whatever moved it (keys with Ctrl, the commands). A
    // mouse press is left to the grid: it marks, toggles or extends as the clerk clicked.
    connect(gitter_, &steuerelemente::Gitter::zeileSpalteGewechselt, this, [this](int alteZeile, int) {
        const int zeile = gitter_->aktuelleZeile();
        // Nothing to mark without a current row, when the row did not change, or while a mouse
        // button is down (the grid's click handling decides then).
        if (zeile < 0 || zeile == alteZeile || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        // With single selection the new row replaces the mark; with multiple selection it is
        // added, so Ctrl-moves collect rows.
        const auto art = gitter_->selectionMode() == QAbstractItemView::SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                                                       : QItemSelectionModel::Select;
        gitter_->selectionModel()->select(gitter_->model()->index(zeile, 0), art | QItemSelectionModel::Rows);
    });
    resize(940, 654);

    // Loading: ERiC for this window, the employer fields from the settings.
    eric::EricInitialisiere(m_.ProgrammPfad, m_.DatenPfad);
    felderLaden();
    // From here on, edits in the employer fields trigger arbeitgeberPruefen.
    ladend_ = false;
}

// Safe after done: entladen_ makes the second call do nothing.
mElsterLStBescheinigung::~mElsterLStBescheinigung() { entladen(); }

// Called by the factory after construction. It sets font and year, fixes the manufacturer ID,
// starts in real mode and clears the test marker; the grid header takes over the font's family and
// size.
void mElsterLStBescheinigung::daten(const QFont& schrift, int jahr)
{
    schrift_ = schrift;
    jahr_ = jahr;
    herstellerID_ = u"46213"_s;
    testModus_ = false;
    testMerker_.clear();
    setFont(schrift);
    QFont k = gitter_->horizontalHeader()->font();
    k.setFamily(schrift.family());
    k.setPointSizeF(schrift.pointSizeF());
    gitter_->horizontalHeader()->setFont(k);
    titelSetzen();
}

void mElsterLStBescheinigung::titelSetzen()
{
    titel_->setText(u"Lohnsteuer-Bescheinigung Jahr "_s + QString::number(jahr_)
                    + (testModus_ ? u" (nur Testsendungen möglich)"_s : QString()));
    QFont f = schrift_;
    // Title at 1.3 times the font size. A pointSizeF of zero or less (a font sized in pixels)
    // falls back to 9, so 10 pt gives 13 pt and a pixel font gives 11.7 pt.
    f.setPointSizeF((schrift_.pointSizeF() > 0 ? schrift_.pointSizeF() : 9) * 1.3);
    titel_->setFont(f);
}

QString mElsterLStBescheinigung::arbeitgeberText(int i) const
{
    if (auto* t = qobject_cast<QPlainTextEdit*>(felder_[i]))
        return t->toPlainText();
    // Every field other than the plain-text one is a QLineEdit, as the constructor creates them.
    return static_cast<QLineEdit*>(felder_[i])->text();
}

void mElsterLStBescheinigung::setzeArbeitgeberText(int i, const QString& text)
{
    if (auto* t = qobject_cast<QPlainTextEdit*>(felder_[i]))
        t->setPlainText(text);
    else
        static_cast<QLineEdit*>(felder_[i])->setText(text);
}

void mElsterLStBescheinigung::felderLaden()
{
    const LStBArbeitgeber ag = LStBArbeitgeberLesen(m_);
    // The array order is the field number: werte[i] goes into field i.
    const QString werte[ArbeitgeberFelder] = {ag.Name,     ag.Strasse, ag.PLZ,          ag.Ort,  ag.SteuerNr, ag.Postfach,
                                              ag.Adressenzusatz, ag.HausNr, ag.HausNrZusatz, ag.FANr, ag.Datenlieferant, ag.FAName};
    for (int i = 0; i < ArbeitgeberFelder; ++i)
        setzeArbeitgeberText(i, werte[i]);
}

LStBArbeitgeber mElsterLStBescheinigung::arbeitgeberAusFeldern() const
{
    LStBArbeitgeber ag;
    ag.Name = arbeitgeberText(0);
    ag.Strasse = arbeitgeberText(1);
    ag.PLZ = arbeitgeberText(2);
    ag.Ort = arbeitgeberText(3);
    ag.SteuerNr = arbeitgeberText(4);
    ag.Postfach = arbeitgeberText(5);
    ag.Adressenzusatz = arbeitgeberText(6);
    ag.HausNr = arbeitgeberText(7);
    ag.HausNrZusatz = arbeitgeberText(8);
    ag.FANr = arbeitgeberText(9);
    ag.Datenlieferant = arbeitgeberText(10);
    ag.FAName = arbeitgeberText(11);
    return ag;
}

void mElsterLStBescheinigung::felderSpeichern()
{
    // Writes only while the client is open; a closed client keeps its stored values.
    if (m_.offen())
        LStBArbeitgeberSchreiben(m_, arbeitgeberAusFeldern());
}

void mElsterLStBescheinigung::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // Only the first successful activation counts; a failed one leaves aktivierungErledigt_ false,
    // so the next show tries again.
    if (!aktivierungErledigt_ && !aktivierungLaeuft_)
        QTimer::singleShot(0, this, [p = QPointer<mElsterLStBescheinigung>(this)] {
            if (!p)
                return;
            p->abgesichert([p] { p->aktivieren(); });
            // If aktivieren threw or stopped early, the flag is cleared here, so the next show
            // tries again.
            if (p && !p->aktivierungErledigt_)
                p->aktivierungLaeuft_ = false;
        });
}

void mElsterLStBescheinigung::aktivieren()
{
    // Guards against re-entry: dialogs opened during activation run their own event loops, which
    // can deliver another show.
    if (aktivierungErledigt_ || aktivierungLaeuft_ || entladen_)
        return;
    aktivierungLaeuft_ = true;
    QPointer<mElsterLStBescheinigung> selbst(this);
    // Captures by reference; it touches the member only while the window still exists.
    const auto fertig = [&] {
        if (selbst)
            aktivierungLaeuft_ = false;
    };
    // With focus, so a faulty employer field gets focus and the list page may be disabled before
    // the list is built.
    arbeitgeberPruefen(true);
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(QString());
    // The list is built only when the employer check left the list page enabled.
    if (seiten_->isTabEnabled(0)) {
        seiten_->setCurrentIndex(0);
        listeAufbauen(0);
    }
    ElsterProxyLesen(proxyServer_, proxyPort_, proxyUser_, proxyPasswort_);
    // False means the window was rejected or destroyed; nothing further may run.
    if (!zertifikatOeffnen()) {
        fertig();
        return;
    }
    // Without the data-protection consent the window closes; reject only runs if the window still
    // exists.
    if (!ElsterDatenschutzBestaetigt()) {
        fertig();
        if (selbst)
            reject();
        return;
    }
    if (!selbst)
        return;
    // May open dialogs of its own, so the window can be gone afterwards.
    OeffentlichenSchluesselHolen(krypto_, zertifikatHandle_, zertifikatPin_, oeffentlicherSchluessel_, Fenstertitel);
    if (!selbst)
        return;
    aktivierungErledigt_ = true;
    fertig();
}

// Opens the stored certificate; offers the authentication dialog once. False when the window closed.
bool mElsterLStBescheinigung::zertifikatOeffnen()
{
    QPointer<mElsterLStBescheinigung> selbst(this);
    // At most two passes. The first failure shows why and opens the authentication window once
    // (authDialogGezeigt_). A second failure shows OhneAuthentifizierung and rejects the window.
    // With no stored path the status stays -1, which counts as a failure.
    for (;;) {
        zertifikatStatus_ = -1;
        zertifikatPfad_ = m_.EinstellungLesen(u"ElsterLStBeschDLL"_s, QString());
        zertifikatPin_ = ElsterPinLesen(m_, u"ElsterLStBeschPIN"_s);
        if (!zertifikatPfad_.isEmpty()) {
            zertifikatStatus_ = eric::EricGetHandleToCertificate(zertifikatHandle_, pinInfo_, zertifikatPfad_);
            // The crypto parameters carry the new handle and PIN. kontext() copies them to every
            // core call.
            krypto_.version = 2;
            krypto_.zertifikatHandle = zertifikatHandle_;
            krypto_.pin = zertifikatPin_;
        }
        if (zertifikatStatus_ != 0 && !authDialogGezeigt_) {
            QString text;
            if (!zertifikatPfad_.isEmpty())
                text = AuthentifizierungFehlerText(zertifikatStatus_, u"Authentifizierungsangaben"_s);
            else
                text = AuthentifizierungPflichtText(2009, u"Lohnsteuerbescheinigungen"_s);
            dialoge::MsgBox(text, dialoge::vbNurOK | dialoge::vbAusruf, Fenstertitel);
        }
        if (zertifikatStatus_ == 0)
            return true;
        if (authDialogGezeigt_) {
            dialoge::MsgBox(OhneAuthentifizierung, dialoge::vbNurOK | dialoge::vbAusruf, Fenstertitel);
            if (selbst)
                reject();
            return false;
        }
        zertifikatDialog(false);
        if (!selbst)
            return false;
        authDialogGezeigt_ = true;
    }
}

void mElsterLStBescheinigung::zertifikatDialog(bool authOK)
{
    // Opens the certificate window with the manufacturer ID and the AuthOK flag. It is shown only
    // if the factory returns a dialog, and deleted afterwards either way.
    frame::FensterAufruf a{u"mElsterZertifikat"_s, true, false,
                           {{u"daten"_s, herstellerID_}, {u"ZertifakatOK"_s, false}, {u"AuthOK"_s, authOK}}};
    QWidget* w = frame::fensterErzeugen(a, this);
    if (auto* d = qobject_cast<QDialog*>(w))
        d->exec();
    delete w;
}

void mElsterLStBescheinigung::seiteGewechselt(int seite)
{
    // The two send buttons belong to the list page only.
    knoepfe_[Knopf1]->setVisible(seite == 0);
    knoepfe_[Knopf2]->setVisible(seite == 0);
    // Back on the list page the current list is read again, since addresses or settings may have
    // changed.
    if (seite == 0)
        listeAufbauen(listen_->currentIndex());
    else
        statusInfo_->setText(u"Allgemeine Angaben eingeben, Adressangaben bearbeiten, Zertifikat erstellen"_s);
}

int mElsterLStBescheinigung::aktuelleListe() const { return listen_->currentIndex(); }

QList<int> mElsterLStBescheinigung::markierte() const { return gitter_->markierteZeilen(); }

bool mElsterLStBescheinigung::tasteVorschau(QKeyEvent* e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        // Ctrl+T switches between test and real mode after a question that defaults to No; the
        // title shows the mode. The key is consumed whatever the answer.
        if (e->key() == Qt::Key_T) {
            const QString text = testModus_ ? u"Umschalten auf Echtfall-Verarbeitung?"_s
                                            : u"Umschalten auf Testbetrieb?"_s + CR + CR
                    + u"Beachten Sie bitte, dass die im Testbetrieb versendeten"_s + CR
                    + u"Daten nicht verarbeitet werden und daher für eine"_s + CR
                    + u"Echtfall-Verarbeitung wieder gelöscht werden müssen."_s;
            if (dialoge::MsgBox(text, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) == dialoge::vbJa) {
                testModus_ = !testModus_;
                titelSetzen();
            }
            return true;
        }
        // Ctrl+D switches the diagnostic mode in the same way. While it is on, abschluss writes
        // diagnoseText_ to the named file.
        if (e->key() == Qt::Key_D) {
            const QString text = diagnoseModus_ ? u"Möchten Sie den erweiterten Diagnose-Modus ausschalten?"_s
                                                : u"Möchten Sie den erweiterten Diagnose-Modus einschalten?"_s + CR + CR
                    + u"Momentan wird damit die Protokoll-Abholung in den Diagnose-Modus geschaltet und eine besondere Datei "_s
                    + u"mit Diagnose-Informationen erzeugt, die Sie uns zur Auswertung bitte übermitteln."_s + CR + CR
                    + u"Es wird diese Datei dafür verwendet: "_s + m_.DatenPfad + u"DiagnoseZQLohnLStB.txt"_s;
            if (dialoge::MsgBox(text, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) == dialoge::vbJa)
                diagnoseModus_ = !diagnoseModus_;
            return true;
        }
    }
    return Fensterbasis::tasteVorschau(e);
}

void mElsterLStBescheinigung::escape() { reject(); }

void mElsterLStBescheinigung::done(int r)
{
    // Every way of closing (Schließen, Escape, the title bar, a reject from a check) passes
    // through done, so the resources are released before the dialog ends.
    entladen();
    Fensterbasis::done(r);
}

void mElsterLStBescheinigung::entladen()
{
    if (entladen_)
        return;
    entladen_ = true;
    // Handle 0 means none is open; any positive handle is closed. The fields are saved before ERiC
    // ends.
    if (zertifikatHandle_ > 0)
        zertifikatStatus_ = eric::EricCloseHandleToCertificate(zertifikatHandle_);
    zertifikatHandle_ = 0;
    felderSpeichern();
    eric::EricBeende();
}

// Any basis::Fehler from a step ends only that step. Other exceptions are not caught here.
void mElsterLStBescheinigung::abgesichert(const std::function<void()>& arbeit, bool mitAbschluss)
{
    QPointer<mElsterLStBescheinigung> selbst(this);
    try {
        arbeit();
    } catch (const basis::Fehler& f) {
        // A locked or failing database ends the step, never the program: the hourglass goes, the
        // clerk reads the database's own words, and the window is usable again.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        dialoge::MsgBox(LStBDatenbankFehlerText(u"Bei der Bearbeitung ist ein Fehler aufgetreten!"_s, f),
                        dialoge::vbNurOK | dialoge::vbKritisch);
        if (!selbst)
            return;
        panel_->setEnabled(true);
        // Only command clicks ask for the closing step, which restores the status text and the
        // panel.
        if (mitAbschluss)
            abschluss();
    }
}

void mElsterLStBescheinigung::befehl(int index)
{
    if (index < 0 || index > 8)
        return;
    abgesichert([this, index] { befehlAusfuehren(index); }, true);
}

void mElsterLStBescheinigung::befehlAusfuehren(int index)
{
    // Preparation of every click.
    gemerkterStatus_ = statusInfo_->text();
    datenLieferant_ = XmlMaskieren(TextBereinigen(arbeitgeberText(10)));
    diagnoseText_.clear();
    druck_ = eric::DruckParameter{};
    druck_.fusszeile = u"Übermittelt mit "_s + basis::ProgrammTitel();

    const int tab = aktuelleListe();
    switch (index) {
    // Cases that return do their own closing step (directly or through ende); cases that break
    // fall through to the abschluss below.
    case Schliessen: reject(); return;
    case Knopf1:
        if (tab == Senden)
            senden();
        else if (tab == Protokoll)
            protokollAnfordern();
        else
            drucken();
        return;
    case Knopf2:
        // The second command needs rows, and on the send list marked rows; on the other lists the
        // selection is cut down to one row.
        if (!gemeinsamePruefungen())
            return;
        if (tab == Senden)
            druckvorschau();
        else if (tab == Protokoll)
            nachforschung();
        else
            stornieren();
        return;
    case AlleMarkieren: alleMarkieren(); break;
    case MarkierungAufheben: gitter_->clearSelection(); break;
    case Zertifikat: zertifikatBefehl(); return;
    case Adressen:
    // The addresses window gets the command number minus five as its kind; kind 2 makes
    // adressenBefehl check the employer data again.
    case Konfession: adressenBefehl(index - 5); return;
    case Proxy: proxyBefehl(); return;
    default: break;
    }
    abschluss();
}

void mElsterLStBescheinigung::abschluss()
{
    panel_->setEnabled(true);
    QApplication::restoreOverrideCursor();
    statusInfo_->setText(gemerkterStatus_);
    if (diagnoseModus_ && !diagnoseText_.isEmpty())
        DiagnoseDateiSchreiben(m_.DatenPfad + u"DiagnoseZQLohnLStB.txt"_s, diagnoseText_);
}

bool mElsterLStBescheinigung::gemeinsamePruefungen()
{
    // An empty grid stops every second-button command with a message.
    if (gitter_->modell()->zeilenAnzahl() == 0) {
        dialoge::MsgBox(u"Es sind keine zu bearbeitenden Daten vorhanden."_s, dialoge::vbNurOK);
        return false;
    }
    if (aktuelleListe() == Senden && markierte().isEmpty()) {
        dialoge::MsgBox(u"Bitte markieren Sie zuerst die Daten, für die eine Druckvorschau erzeugt werden soll."_s, dialoge::vbNurOK);
        return false;
    }
    // Protocol and done lists work on one row: the current one, or row 0 if nothing is marked or
    // there is no current row.
    if (aktuelleListe() != Senden) {
        int zeile = gitter_->aktuelleZeile();
        if (markierte().isEmpty() || zeile < 0)
            zeile = 0;
        gitter_->clearSelection();
        gitter_->gehe(zeile);
        gitter_->selectRow(zeile);
    }
    return true;
}

void mElsterLStBescheinigung::alleMarkieren()
{
    gitter_->clearSelection();
    if (gitter_->modell()->zeilenAnzahl() == 0)
        return;
    // Row 0 is made current before all rows are marked, so the row-change handler does not alter
    // the full selection afterwards.
    gitter_->gehe(0);
    gitter_->selectAll();
}

void mElsterLStBescheinigung::zertifikatBefehl()
{
    QPointer<mElsterLStBescheinigung> selbst(this);
    // The open handle is closed first, so the certificate window can replace the certificate;
    // status -1 marks the gap.
    if (zertifikatHandle_ > 0)
        eric::EricCloseHandleToCertificate(zertifikatHandle_);
    zertifikatHandle_ = 0;
    zertifikatStatus_ = -1;
    zertifikatDialog(true);
    if (!selbst)
        return;
    zertifikatPfad_ = m_.EinstellungLesen(u"ElsterLStBeschDLL"_s, QString());
    zertifikatPin_ = ElsterPinLesen(m_, u"ElsterLStBeschPIN"_s);
    zertifikatStatus_ = eric::EricGetHandleToCertificate(zertifikatHandle_, pinInfo_, zertifikatPfad_);
    // Failing to reopen after the dialog is final: two messages, then the window is rejected.
    if (zertifikatStatus_ != 0) {
        dialoge::MsgBox(u"Fehler beim Öffnen der Authentifizierung!"_s + CR + CR + u"Fehler-Nr: "_s + QString::number(zertifikatStatus_)
                            + CR + EricFehlerText(zertifikatStatus_),
                        dialoge::vbNurOK);
        dialoge::MsgBox(OhneAuthentifizierung, dialoge::vbNurOK | dialoge::vbAusruf, windowTitle());
        if (selbst)
            reject();
        return;
    }
    OeffentlichenSchluesselHolen(krypto_, zertifikatHandle_, zertifikatPin_, oeffentlicherSchluessel_, Fenstertitel);
    if (selbst)
        abschluss();
}

void mElsterLStBescheinigung::adressenBefehl(int art)
{
    QPointer<mElsterLStBescheinigung> selbst(this);
    {
        // In a block of its own, so the addresses dialog is destroyed before the window is used
        // again.
        mElsterAdressen d(m_, this);
        d.daten(panel_->font(), art);
        d.exec();
    }
    if (!selbst)
        return;
    if (art == 2) {
        arbeitgeberPruefen(true);
        if (seiten_->isTabEnabled(0))
            gemerkterStatus_ = ArbeitgeberGeprueft;
    }
    abschluss();
}

void mElsterLStBescheinigung::proxyBefehl()
{
    QPointer<mElsterLStBescheinigung> selbst(this);
    frame::FensterAufruf a{u"mElsterProxy"_s, true, false, {}};
    QWidget* w = frame::fensterErzeugen(a, this);
    if (auto* d = qobject_cast<QDialog*>(w))
        d->exec();
    delete w;
    if (!selbst)
        return;
    // Read again so the next core call uses the proxy just configured.
    ElsterProxyLesen(proxyServer_, proxyPort_, proxyUser_, proxyPasswort_);
    abschluss();
}

// ---- the lists and the commands over the core ----

struct mElsterLStBescheinigung::Zustand {
    QList<LStBListenZeile> zeilen;          // the list of the current tab, typed
    QList<LStBGepruefteZeile> gepruefte;    // GepruefteDaten: the rows that passed the last check
    std::unique_ptr<PLZOrtAGSTabelle> ags;  // the municipality key table beside the program
};

// Copies the window's state into a fresh context for one core call. The core can change
// TestMerker, TransferHandle and DiagnoseText, which uebernehmen copies back; every core command
// follows kontext, call, uebernehmen, ende.
LStBKontext mElsterLStBescheinigung::kontext()
{
    LStBKontext k;
    k.Mandant = &m_;
    k.TestModus = testModus_;
    k.TestMerker = testMerker_;
    k.HerstellerID = herstellerID_;
    k.Datenlieferant = arbeitgeberText(10);
    k.KryptoParameter = krypto_;
    k.OeffentlicherSchluessel = oeffentlicherSchluessel_;
    k.DruckParameter = druck_;
    k.TransferHandle = transferHandle_;
    k.DiagnoseModus = diagnoseModus_;
    QPointer<mElsterLStBescheinigung> selbst(this);
    // Called by the core before slow work: wait cursor and busy text, processEvents so they are
    // painted, then the panel is disabled. The second check is needed because the window can close
    // while events are processed.
    k.Beschaeftigt = [selbst] {
        if (!selbst)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        selbst->statusInfo_->setText(BeschaeftigtText);
        QCoreApplication::processEvents();
        if (selbst)
            selbst->panel_->setEnabled(false);
    };
    // Removes every wait cursor pushed, however many.
    k.SanduhrEnde = [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    return k;
}

void mElsterLStBescheinigung::uebernehmen(const LStBKontext& k)
{
    testMerker_ = k.TestMerker;
    transferHandle_ = k.TransferHandle;
    diagnoseText_ = k.DiagnoseText;
}

void mElsterLStBescheinigung::ende(const LStBBefehlsende& e)
{
    // The core decides whether the list changed (say, a row moved to Erledigt) and whether the
    // closing step runs.
    if (e.ListeNeuAufbauen)
        listeAufbauen(aktuelleListe());
    if (e.Abschlussschritt)
        abschluss();
}

void mElsterLStBescheinigung::zeilenLoeschen()
{
    const int tab = aktuelleListe();
    const QList<int> marks = markierte();
    // Nothing is deleted from the send list or without marks.
    if (tab == Senden || marks.isEmpty())
        return;
    const QString frage = u"Möchten Sie die markierten Sendedaten löschen?"_s + CR + CR
        + u"Eine Löschung sollte nur im Ausnahmefall erfolgen,"_s + CR + u"da hierbei Doppelsendungen mit rechtlichen Folgen"_s + CR
        + u"entstehen können!"_s + CR + CR + u"Beachten Sie hierzu auch die Ausführungen im Handbuch"_s + CR + u"bzw. der F1-Hilfe."_s;
    // The question defaults to No, since a deletion can cause double sending.
    if (dialoge::MsgBox(frage, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) != dialoge::vbJa)
        return;
    // The keys come from the typed rows, not from the grid's text; the core binds them.
    QList<std::int32_t> lfd;
    for (int z : marks)
        if (z >= 0 && z < z_->zeilen.size() && z_->zeilen[z].LfdNr)
            lfd << *z_->zeilen[z].LfdNr;
    try {
        LStBZeilenLoeschen(*m_.MandantDB(), lfd);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die markierten Sendedaten konnten nicht gelöscht werden."_s + CR + u"Nr: "_s + QString::number(f.nummer()) + CR
                            + u"Beschreibung: "_s + f.beschreibung(),
                        dialoge::vbNurOK | dialoge::vbKritisch);
    }
    // Rebuilt even after an error, so the grid shows what is actually stored.
    listeAufbauen(tab);
}

void mElsterLStBescheinigung::arbeitgeberPruefen(bool fokus)
{
    LStBArbeitgeberBefund b;
    try {
        b = ArbeitgeberDatenPruefen(arbeitgeberAusFeldern(), m_.AbrJahr, m_.MandantDB());
    } catch (const basis::Fehler& f) {
        // The year's runs could not be counted: whether they carry their denominations is unknown,
        // so nothing may be sent until a check succeeds.
        knoepfe_[Knopf1]->setEnabled(false);
        knoepfe_[Knopf2]->setEnabled(false);
        seiten_->setCurrentIndex(1);
        seiten_->setTabEnabled(0, false);
        statusInfo_->setText(LesefehlerAbrechnungen);
        dialoge::MsgBox(LStBDatenbankFehlerText(LesefehlerAbrechnungen, f), dialoge::vbNurOK);
        return;
    }
    lblSteuerNr_->setText(b.ElsterSteuerNr);
    // A finding with an error disables both send buttons and the list page, and shows the text in
    // red; otherwise the text is in the button-text colour.
    const bool ok = !b.Fehler();
    knoepfe_[Knopf1]->setEnabled(ok);
    knoepfe_[Knopf2]->setEnabled(ok);
    // The page switch shows its own text; the finding comes after it.
    if (!ok)
        seiten_->setCurrentIndex(1);
    seiten_->setTabEnabled(0, ok);
    QPalette p = statusInfo_->palette();
    p.setColor(QPalette::WindowText, b.Fehler() ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
    statusInfo_->setPalette(p);
    statusInfo_->setText(b.Text);
    if (!fokus)
        return;
    // Everything correct: focus goes to the second command button.
    if (ok) {
        knoepfe_[Knopf2]->setFocus();
        return;
    }
    // Keines and any finding not listed keep field 0 (the name) as focus target; a missing
    // denomination points to the denomination button instead.
    int feld = 0;
    switch (b.Feld) {
    case LStBArbeitgeberFeld::Name: feld = 0; break;
    case LStBArbeitgeberFeld::Strasse: feld = 1; break;
    case LStBArbeitgeberFeld::PLZ: feld = 2; break;
    case LStBArbeitgeberFeld::Ort: feld = 3; break;
    case LStBArbeitgeberFeld::FAName: feld = 11; break;
    case LStBArbeitgeberFeld::Datenlieferant: feld = 10; break;
    case LStBArbeitgeberFeld::SteuerNr: feld = 4; break;
    case LStBArbeitgeberFeld::Konfession: knoepfe_[Konfession]->setFocus(); return;
    case LStBArbeitgeberFeld::Keines: break;
    }
    felder_[feld]->setFocus();
    // The hint about the data supplier is shown only on a focused check with an error.
    if (b.AtZeichenFehlt)
        dialoge::MsgBox(LStBDatenlieferantHinweis(), dialoge::vbNurOK | dialoge::vbInformation);
}

void mElsterLStBescheinigung::listeAufbauen(int tab)
{
    // An out-of-range tab falls back to the send list.
    if (tab < 0 || tab > 2)
        tab = 0;
    statusInfo_->setText(LStBListeWirdErmittelt());
    // repaint, not update, so the "being read" text shows before the slow read starts.
    statusInfo_->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int breite = gitter_->viewport()->width();
    const QStringList titel = LStBSpaltenTitel();
    const QList<double> anteile = LStBSpaltenAnteile();
    std::vector<steuerelemente::GitterSpalte> spalten(static_cast<size_t>(titel.size()));
    for (int i = 0; i < titel.size(); ++i) {
        spalten[i].name = titel[i];
        spalten[i].caption = titel[i];
        spalten[i].typ = dao::Typ::Text;
        // Each column gets its share of the visible width: with 900 pixels and a share of 0.2 the
        // column is 180 pixels wide. A missing share gives 0.
        spalten[i].breite = static_cast<int>(breite * anteile.value(i));
        // Column 5 is filled but hidden.
        spalten[i].sichtbar = i != 5;
        spalten[i].maxLaenge = 0;
    }
    // The grid is rebuilt without binding each time; its rows come only from z_->zeilen below.
    gitter_->ungebunden(spalten);
    const LStBListenKopf kopf = LStBListenKopfDaten(static_cast<LStBListe>(tab));
    gitter_->setzeMehrfachauswahl(kopf.Mehrfachmarkierung);
    gitterTitel_->setText(kopf.GitterTitel);
    knoepfe_[Knopf1]->setText(kopf.Knopf1);
    knoepfe_[Knopf2]->setText(kopf.Knopf2);
    knoepfe_[Knopf2]->setToolTip(kopf.Knopf2Tipp);
    knoepfe_[AlleMarkieren]->setEnabled(kopf.AlleMarkierenAktiv);
    knoepfe_[MarkierungAufheben]->setEnabled(kopf.AlleMarkierenAktiv);

    z_->zeilen.clear();
    try {
        if (m_.MandantDB())
            z_->zeilen = LStBListeLesen(*m_.MandantDB(), static_cast<LStBListe>(tab), m_.AbrJahr);
    } catch (const basis::Fehler& f) {
        // An unread list is no empty one: the clerk learns why nothing is listed.
        QApplication::restoreOverrideCursor();
        dialoge::MsgBox(LStBDatenbankFehlerText(u"Die Liste konnte nicht gelesen werden!"_s, f), dialoge::vbNurOK);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Each cell gets its value as it is: a ";" in a search name stays in its column.
    steuerelemente::RecordsetModel* modell = gitter_->modell();
    for (int r = 0; r < z_->zeilen.size(); ++r) {
        modell->AddItem(QString());
        // Six cells per row, from the typed row; column 4 is the status column that the check
        // later overwrites.
        for (int c = 0; c < 6; ++c)
            modell->setzeUngebunden(r, c, basis::Wert(LStBZellenText(z_->zeilen[r], c)));
    }
    gitter_->clearSelection();
    gitter_->viewport()->update();
    statusInfo_->setText(kopf.StatusText);
    QApplication::restoreOverrideCursor();
    // The tool tip repeats the button text, which depends on the list.
    knoepfe_[Knopf1]->setToolTip(knoepfe_[Knopf1]->text());
}

// The check of the marked rows: the verdict into each row's status column, the passed rows with
// their documents into GepruefteDaten. Returns the failed and the passed rows.
std::optional<std::pair<int, int>> mElsterLStBescheinigung::markierteZeilenPruefen()
{
    z_->gepruefte.clear();
    const QList<int> marks = markierte();
    QList<LStBListenZeile> markiert;
    QList<int> zeilen;
    for (int r : marks)
        if (r >= 0 && r < z_->zeilen.size()) {
            markiert << z_->zeilen[r];
            zeilen << r;
        }
    // Nothing marked within the list, or no database: {0, 0}, with GepruefteDaten left empty. A
    // read error gives nullopt instead.
    if (markiert.isEmpty() || !m_.MandantDB())
        return std::pair{0, 0};
    if (!z_->ags)
        z_->ags = std::make_unique<PLZOrtAGSTabelle>(PLZOrtAGSTabelle::Pfad(m_.ProgrammPfad));
    LStBPruefKontext k;
    k.AbrJahr = m_.AbrJahr;
    k.TestModus = testModus_;
    k.agsSuche = z_->ags->suche();
    k.Arbeitgeber = arbeitgeberAusFeldern();
    // Called after each row, so the window is repainted during a long check.
    k.nachZeile = [] { QCoreApplication::processEvents(); };
    LStBPruefErgebnis e;
    try {
        e = MarkierteZeilenPruefen(*m_.MandantDB(), k, markiert);
    } catch (const basis::Fehler& f) {
        // Unread data are no verdict: the clerk reads the database's words, the rows keep theirs.
        dialoge::MsgBox(LStBDatenbankFehlerText(LesefehlerPruefung, f), dialoge::vbNurOK);
        return std::nullopt;
    }
    // Verdicts are matched by position to the marked rows in the order they were taken; extra
    // entries on either side are ignored.
    for (int i = 0; i < zeilen.size() && i < e.Urteile.size(); ++i) {
        z_->zeilen[zeilen[i]].StatusText = e.Urteile[i];
        gitter_->modell()->setzeUngebunden(zeilen[i], 4, basis::Wert(e.Urteile[i]));
    }
    // The model does not announce values set from outside; the verdicts are painted now.
    gitter_->viewport()->update();
    z_->gepruefte = e.GepruefteDaten;
    // zeilen is not empty here, since markiert was not. Setting the current index can replace the
    // selection, so each checked row is marked again below.
    gitter_->setCurrentIndex(gitter_->model()->index(zeilen.first(), 0));
    for (int r : zeilen)
        gitter_->selectionModel()->select(gitter_->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return std::pair{e.Fehlerhaft, e.Geprueft};
}

// The documents were built by the check; a row without them is built here (the print preview).
LStBBescheinigungErzeuger mElsterLStBescheinigung::erzeuger()
{
    // Takes the documents of a checked row with the same personnel number and period, if its first
    // document is not empty; otherwise builds them from the database. False when there is no
    // database or the build fails.
    return [this](std::int32_t nr, const QDate& von, const QDate& bis, QString& m1, QString& m2) {
        for (const LStBGepruefteZeile& g : z_->gepruefte)
            if (g.PersonalNr == nr && g.Von == von && g.Bis == bis && !g.Meldung1.isEmpty()) {
                m1 = g.Meldung1;
                m2 = g.Meldung2;
                return true;
            }
        if (!m_.MandantDB())
            return false;
        QString xml;
        LStBXmlEingabe e;
        e.PersonalNr = nr;
        e.Von = von;
        e.Bis = bis;
        e.AbrJahr = m_.AbrJahr;
        e.Arbeitgeber = arbeitgeberAusFeldern();
        const LStBXmlErgebnis r = LStBXmlErzeugen(xml, *m_.MandantDB(), e);
        m1 = r.Meldung1;
        m2 = r.Meldung2;
        return r.Ok;
    };
}

void mElsterLStBescheinigung::senden()
{
    // Cleared first, so a send never uses documents of an earlier check.
    z_->gepruefte.clear();
    if (!LStBVersandVorpruefen(gitter_->modell()->zeilenAnzahl(), static_cast<int>(markierte().size())))
        return;
    const auto geprueft = markierteZeilenPruefen();
    // Stops on a failed read (nullopt) or when the clerk declines after seeing the counts of
    // failed and passed rows.
    if (!geprueft || !LStBVersandBestaetigen(geprueft->first, geprueft->second, titel_->text()))
        return;
    LStBKontext k = kontext();
    // Only the rows that passed the check are sent; erzeuger supplies any documents still missing.
    const LStBVersandErgebnis e = LStBSenden(k, z_->gepruefte, erzeuger());
    uebernehmen(k);
    ende(e.Ende);
}

void mElsterLStBescheinigung::protokollAnfordern()
{
    // Without a marked row the first row is handled (and marked); otherwise the current one.
    std::optional<std::int32_t> lfd;
    int r = gitter_->aktuelleZeile();
    // With no marks or no current row, row 0 is made current and marked, so the request is visible
    // in the grid. An empty list leaves lfd empty.
    if (!z_->zeilen.isEmpty() && (markierte().isEmpty() || r < 0)) {
        r = 0;
        gitter_->gehe(r);
        gitter_->selectRow(r);
    }
    if (r >= 0 && r < z_->zeilen.size())
        lfd = z_->zeilen[r].LfdNr;
    LStBKontext k = kontext();
    const LStBProtokollErgebnis e = ProtokollAnfordern(k, lfd);
    uebernehmen(k);
    ende(e.Ende);
}

void mElsterLStBescheinigung::drucken()
{
    druck::DruckFenster f;
    f.Caption = windowTitle();
    // The keys of the marked rows are collected only when the core asks for them.
    const auto markiert = [this] {
        std::vector<LStBDruckSchluessel> s;
        for (int r : markierte())
            if (r >= 0 && r < z_->zeilen.size())
                s.push_back({z_->zeilen[r].PersonalNr, z_->zeilen[r].Von});
        return s;
    };
    const LStBDruckErgebnis e = ErledigteBescheinigungenDrucken(m_, gitter_->modell()->zeilenAnzahl(), markiert, f);
    // When nothing was printed the command ends here, without the closing step.
    if (!e.gedruckt)
        return;
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(QString());
    abschluss();
}

void mElsterLStBescheinigung::druckvorschau()
{
    druck::DruckFenster f;
    f.Caption = windowTitle();
    const auto pruefen = [this] {
        std::vector<LStBVorschauZeile> v;
        // A failed check gives an empty list, so the preview has nothing to show.
        if (!markierteZeilenPruefen())
            return v;
        for (const LStBGepruefteZeile& g : z_->gepruefte)
            v.push_back({g.PersonalNr, g.Bundesland, g.Von, g.Bis});
        return v;
    };
    const LStBBescheinigungErzeuger bauen = erzeuger();
    // Adapts the core's long personnel number to the generator; bauen is captured by reference and
    // lives until the preview returns.
    const auto erzeugen = [&bauen](long nr, const QDate& von, const QDate& bis, QString& m1, QString& m2) {
        return bauen && bauen(static_cast<std::int32_t>(nr), von, bis, m1, m2);
    };
    LStBDruckvorschau(m_, pruefen, erzeugen, f);
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(QString());
    abschluss();
}

std::optional<std::int32_t> mElsterLStBescheinigung::aktuelleLfdNr() const
{
    const int r = gitter_->aktuelleZeile();
    // No current row, or a row outside the typed list, gives no number; the callers then pass 0 to
    // the core.
    if (r < 0 || r >= z_->zeilen.size())
        return std::nullopt;
    return z_->zeilen[r].LfdNr;
}

void mElsterLStBescheinigung::nachforschung()
{
    LStBKontext k = kontext();
    const LStBBefehlsende e = LStBNachforschung(k, aktuelleLfdNr().value_or(0));
    uebernehmen(k);
    ende(e);
}

void mElsterLStBescheinigung::stornieren()
{
    LStBKontext k = kontext();
    const LStBStornoErgebnis e = LStBStornieren(k, aktuelleLfdNr().value_or(0));
    uebernehmen(k);
    ende(e.Ende);
}

namespace {
// The program font as the menu hands it over (the frame's font record), or a QFont.
QFont schriftAus(const QVariant& s, const QFont& vorgabe)
{
    // A font record from the menu becomes a QFont of that name and size; any other value must
    // convert to a QFont, or the default is used.
    if (s.userType() == qMetaTypeId<dialoge::Schrift>()) {
        const auto x = s.value<dialoge::Schrift>();
        QFont f(x.name);
        f.setPointSizeF(x.groesse);
        return f;
    }
    return s.canConvert<QFont>() ? s.value<QFont>() : vorgabe;
}
} // namespace

void LStBescheinigungRegistrieren()
{
    // Both factories return no window while no client is open. The "daten" input is a list: font,
    // then year (default: the client's accounting year).
    frame::registriereFenster(u"mElsterLStBescheinigung"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        auto* f = new mElsterLStBescheinigung(m, eltern);
        const QVariantList daten = a.eingaben.value(u"daten"_s).toList();
        f->daten(schriftAus(daten.value(0), f->font()), daten.value(1, m.AbrJahr).toInt());
        return f;
    });
    frame::registriereFenster(u"mElsterAdressen"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        auto* f = new mElsterAdressen(m, eltern);
        const QVariantList daten = a.eingaben.value(u"daten"_s).toList();
        // For the addresses window the second entry is the kind, 1 by default.
        f->daten(schriftAus(daten.value(0), f->font()), daten.value(1, 1).toInt());
        return f;
    });
}

} // namespace elster::fenster
