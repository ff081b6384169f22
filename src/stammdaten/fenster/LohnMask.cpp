/*
 * Builds the wage-type window on top of Stammdatenfenster. `lohnArt` gives the base its table,
 * title, toolbar buttons, context menu and Ctrl keys, and the constructor builds the three-tab
 * form, binds each input to its table column and loads the data. Choosing a special treatment
 * presets the tax treatment and kind options. The formula input aid enables its controls step by
 * step through FormelHilfeFreigeben and inserts text at the selection remembered from the formula
 * editor. The overridden hooks create, save and delete a wage type and print it, and
 * `LohnMaskRegistrieren` registers a factory that builds the window only for an open client.
 */
#include "stammdaten/fenster/LohnMask.h"

#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/fenster/Fensterfabrik.h"
#include "konstanten/JahresKonstanten.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "stammdaten/FormelEingabehilfe.h"
#include "stammdaten/Lohnart.h"
#include "stammdaten/Sonderbehandlung.h"
#include "stammdaten/fenster/LGrpMask.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace stammdaten::fenster {

using namespace steuerelemente;

namespace {

const QString LohnTitel = QStringLiteral("Lohnarten");

// Collects what the base window works from. Each button entry starts with its command key; the
// context menu's command entries, the Ctrl key map and `weitererBefehl` refer to buttons by that
// key ("Drucken", "Suchen", ...), so a renamed key must be renamed in all of them.
StammdatenArt lohnArt()
{
    StammdatenArt a;
    a.tabelle = QStringLiteral("Lohnart");
    a.listenNr = 2;
    a.titel = LohnTitel;
    a.hilfekontext = 220;
    a.knoepfe = {
        {QStringLiteral("Neu"), QStringLiteral("Neu<F9>"), QStringLiteral("Neuen Datensatz erzeugen"), QStringLiteral("Plus")},
        {QStringLiteral("Ändern"), QStringLiteral("Ändern"), QStringLiteral("Aktuellen Datensatz ändern"), QStringLiteral("Ändern")},
        {QStringLiteral("Löschen"), QStringLiteral("Löschen"), QStringLiteral("Aktuellen Datensatz löschen"), QStringLiteral("Minus")},
        {QStringLiteral("Suchen"), QStringLiteral("Suche<F3>"), QStringLiteral("Suchmenü aufrufen"), QStringLiteral("Suchen")},
        {QStringLiteral("Drucken"), QStringLiteral("&Drucken"), QStringLiteral("Aktuellen Datensatz ausdrucken"), QStringLiteral("Drucken")},
        {QStringLiteral("Schließen"), QStringLiteral("Schließen"), QStringLiteral("Arbeitsfenster schließen"), QStringLiteral("Schließen")},
    };
    using A = KontextEintrag::Art;
    // Builds a separator entry; it is used three times in the menu below.
    const auto t = [] { return KontextEintrag{QStringLiteral("-"), A::Trenner, QString(), 0, false, false}; };
    // Command entries carry the toolbar key they run, and the three Position entries carry 0, 1
    // and 2 for the search list's side left, right and off.
    a.kontextmenue = {
        {QStringLiteral("Drucken"), A::Befehl, QStringLiteral("Drucken"), 0, true, false},
        t(),
        {QStringLiteral("Suchmenü aufrufen"), A::Befehl, QStringLiteral("Suchen"), 0, false, false},
        {QStringLiteral("Suche ausschalten"), A::SucheAus, QString(), 0, false, false},
        t(),
        {QStringLiteral("Aktuellen Datensatz löschen"), A::Befehl, QStringLiteral("Löschen"), 0, true, true},
        {QStringLiteral("Neuen Datensatz erstellen"), A::Befehl, QStringLiteral("Neu"), 0, false, false},
        {QStringLiteral("Neuen Datensatz kopieren"), A::Kopieren, QString(), 0, true, false},
        {QStringLiteral("Datensatz ändern"), A::Befehl, QStringLiteral("Ändern"), 0, true, false},
        {QStringLiteral("Datensatz-Nr ändern"), A::NrAendern, QString(), 0, true, false},
        t(),
        {QStringLiteral("Anzeige Suchliste links"), A::Position, QString(), 0, false, false},
        {QStringLiteral("Anzeige Suchliste rechts"), A::Position, QString(), 1, false, false},
        {QStringLiteral("Anzeige Suchliste aus"), A::Position, QString(), 2, false, false},
    };
    // Ctrl+D runs the same "Drucken" key as the toolbar button and the context menu entry.
    a.strgTasten = {{Qt::Key_D, QStringLiteral("Drucken")}};
    a.nrAendern = &LohnartNrAendernArt();
    return a;
}

// Creates a single-line input with its object name and tooltip; the parent widget owns it through
// Qt's parent chain.
TextEingabe* text(QWidget* eltern, const QString& name, const QString& tooltip)
{
    auto* t = new TextEingabe(eltern);
    t->setObjectName(name);
    t->setToolTip(tooltip);
    return t;
}

} // namespace

// The form and all its field bindings are built before datenLaden runs.
LohnMask::LohnMask(data::Mandant& m, QWidget* eltern) : Stammdatenfenster(m, lohnArt(), eltern)
{
    setObjectName(QStringLiteral("LohnMask"));
    formularAufbauen();
    datenLaden();
    resize(1040, 600);
}

LohnMask::~LohnMask() = default;

// Looks the control up through its field binding by column name, e.g. "Nr" gives the number input;
// a name with no binding gives nullptr.
QWidget* LohnMask::eingabe(const QString& datenfeld) const
{
    const FeldBindung* f = feld(datenfeld);
    return f ? f->steuerelement : nullptr;
}

void LohnMask::formularAufbauen()
{
    data::Mandant& m = mandant();
    // The year's constants for the client's pay period, state and levy exemption; they supply the
    // tax treatment option texts and the special-treatment list.
    const konstanten::JahresKonstanten k =
        konstanten::JahresParameter(m.AbrJahr, m.AbrMonat, m.MandantBundesland, m.InsolvenzgeldUmlageBefreit);
    auto* panel = datenPanel();
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    reiter_ = new QTabWidget(panel);
    reiter_->setObjectName(QStringLiteral("VSIndexTab1"));
    reiter_->setToolTip(QStringLiteral("Karteiseite wählen"));
    l->addWidget(reiter_);
    kontextMenueAuf(reiter_);

    // --- page 1 ---
    auto* s1 = new QWidget(reiter_);
    // Bound to the column "Nr" below with the range 1 to 999999.
    auto* nummer = new GanzzahlEingabe(s1);
    nummer->setObjectName(QStringLiteral("MhIntInput1_0"));
    nummer->setToolTip(QStringLiteral("Lohnart-Nr"));
    nummer->setMaximumWidth(90);
    auto* suchname = text(s1, QStringLiteral("Text1_0"), QStringLiteral("Suchname"));
    auto* einheit = text(s1, QStringLiteral("Text1_1"), QStringLiteral("Einheit"));
    einheit->setMaximumWidth(90);
    auto* bezeichnung = new MemoEingabe(s1);
    bezeichnung->setObjectName(QStringLiteral("Text1_2"));
    bezeichnung->setToolTip(QStringLiteral("vollständige Bezeichnung"));
    bezeichnung->setMaximumHeight(60);

    auto* artPanel = new QGroupBox(QStringLiteral("Lohnart/Zahlungszeitraum"), s1);
    auto* artL = new QVBoxLayout(artPanel);
    art_ = new Optionsgruppe(artPanel);
    art_->setObjectName(QStringLiteral("SSDBOptSet1_0"));
    art_->setToolTip(QStringLiteral("Lohnart"));
    // The option values are what the group holds for the column "Art": -1 for a payment, 0 for a
    // deduction.
    art_->optionHinzufuegen(QStringLiteral("Bezug +"), QVariant(-1));
    art_->optionHinzufuegen(QStringLiteral("Abzug -"), QVariant(0));
    zeitraum_ = new Optionsgruppe(artPanel);
    zeitraum_->setObjectName(QStringLiteral("SSDBOptSet1_1"));
    zeitraum_->setToolTip(QStringLiteral("Zahlungszeitraum"));
    const QStringList zeitraeume = ZahlungszeitraumTexte();
    // Values are 1-based: the first period text gets 1, the third gets 3.
    for (int i = 0; i < zeitraeume.size(); ++i)
        zeitraum_->optionHinzufuegen(zeitraeume[i], QVariant(i + 1));
    artL->addWidget(art_);
    artL->addWidget(zeitraum_);

    lohnsteuer_ = new Optionsgruppe(s1);
    lohnsteuer_->setObjectName(QStringLiteral("SSDBOptSet1_2"));
    lohnsteuer_->setTitle(QStringLiteral("&Lohnsteuerbehandlung"));
    lohnsteuer_->setToolTip(QStringLiteral("Lohnsteuerbehandlung"));
    const QStringList lstTexte = LohnsteuerOptionsTexte(k);
    const QStringList buchstaben = LohnsteuerBuchstaben();
    // The loop runs over the letters, and `value(i)` yields an empty text when there are fewer
    // texts than letters, so each letter still gets an option; an option's value is its letter.
    for (int i = 0; i < buchstaben.size(); ++i)
        lohnsteuer_->optionHinzufuegen(lstTexte.value(i), buchstaben[i]);

    auto* sv = new Kontrollkaestchen(QStringLiteral("SV-&Pflichtig"), s1);
    sv->setObjectName(QStringLiteral("Mh3dCheck1_0"));
    sv->setToolTip(QStringLiteral("Sozialversicherungspflichtig"));

    sonder_ = new CodeCombo(s1);
    sonder_->setObjectName(QStringLiteral("SSDBCombo1_1"));
    sonder_->setToolTip(QStringLiteral("Sonderbehandlung auswählen"));
    sonder_->setEditable(false);
    sonder_->setzeAnzeigeSpalte(1);
    sonder_->zeilenSetzen(SonderbehandlungsListe(k));
    // As many visible rows as there are special treatments, so the whole list opens without
    // scrolling.
    sonder_->setMaxVisibleItems(AnzahlSonderbehandlungen);
    sonder_->setProperty("Tag", QStringLiteral("&Sonderbehandlung"));

    // The tax treatment group spans grid rows 3 and 4, beside the kind panel and the SV checkbox;
    // the stretch on row 7 keeps the controls at the top.
    auto* s1L = new QGridLayout(s1);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Nummer"), s1));
    kopf->addWidget(nummer);
    auto* suchLabel = new QLabel(QStringLiteral("Such&name"), s1);
    suchLabel->setBuddy(suchname);
    kopf->addWidget(suchLabel);
    kopf->addWidget(suchname, 1);
    auto* einheitLabel = new QLabel(QStringLiteral("&Einheit"), s1);
    einheitLabel->setBuddy(einheit);
    kopf->addWidget(einheitLabel);
    kopf->addWidget(einheit);
    s1L->addLayout(kopf, 0, 0, 1, 2);
    auto* bezLabel = new QLabel(QStringLiteral("&Bezeichnung"), s1);
    bezLabel->setBuddy(bezeichnung);
    s1L->addWidget(bezLabel, 1, 0, 1, 2);
    s1L->addWidget(bezeichnung, 2, 0, 1, 2);
    s1L->addWidget(artPanel, 3, 0);
    s1L->addWidget(lohnsteuer_, 3, 1, 2, 1);
    s1L->addWidget(sv, 4, 0);
    auto* sonderLabel = new QLabel(QStringLiteral("&Sonderbehandlung"), s1);
    sonderLabel->setBuddy(sonder_);
    s1L->addWidget(sonderLabel, 5, 0, 1, 2);
    s1L->addWidget(sonder_, 6, 0, 1, 2);
    s1L->setRowStretch(7, 1);

    // --- page 2: formula and bookkeeping ---
    auto* s2 = new QWidget(reiter_);
    formel_ = new MemoEingabe(s2);
    formel_->setObjectName(QStringLiteral("Text1_3"));
    formel_->setToolTip(QStringLiteral("Lohnartformel"));
    auto* hilfe = new QGroupBox(QStringLiteral("Eingabehilfe"), s2);
    quelle_ = new QComboBox(hilfe);
    quelle_->setObjectName(QStringLiteral("SSDBCombo1_2"));
    quelle_->setToolTip(QStringLiteral("Eingabehilfe auswählen"));
    quelle_->setProperty("Tag", QStringLiteral("|Wertermittlung für Eingabehilfe"));
    // Each source shows its description and carries its placeholder as item data.
    for (const FormelQuelle& q : FormelQuellen())
        quelle_->addItem(q.wertermittlung, q.platzhalter);
    feldListe_ = new QComboBox(hilfe);
    feldListe_->setObjectName(QStringLiteral("SSDBCombo1_3"));
    feldListe_->setToolTip(QStringLiteral("Datenfeld für Durchschnittswert auswählen"));
    feldListe_->setProperty("Tag", QStringLiteral("|Datenfeld für Durchschnittswert"));
    feldListe_->addItems(DurchschnittsFelder(m));
    monate_ = new GanzzahlEingabe(hilfe);
    monate_->setObjectName(QStringLiteral("MhIntInput1_1"));
    monate_->setToolTip(QStringLiteral("Monatsanzahl für Durchschnittswert"));
    // Bound under an empty column name with the range 1 to 99 and the label "Monate"; it is not
    // among the table columns bound below.
    monate_->setzeBereich(1, 99);
    monate_->setProperty("Tag", QStringLiteral("Monate"));
    feldBinden({QString(), monate_, 1, 99, {}, QStringLiteral("Monate")});
    monate_->setMaximumWidth(50);
    einsetzen_ = new QPushButton(QStringLiteral("Einsetzen"), hilfe);
    einsetzen_->setObjectName(QStringLiteral("Command1"));
    einsetzen_->setToolTip(QStringLiteral("Eingabehilfe in Formel einsetzen"));
    // Keeps Enter from pressing "Einsetzen" while a button of the aid has the focus.
    einsetzen_->setAutoDefault(false);
    auto* hilfeL = new QHBoxLayout(hilfe);
    hilfeL->addWidget(quelle_, 2);
    hilfeL->addWidget(feldListe_, 2);
    hilfeL->addWidget(new QLabel(QStringLiteral("Monate"), hilfe));
    hilfeL->addWidget(monate_);
    hilfeL->addWidget(einsetzen_);

    auto* fibuKonto = text(s2, QStringLiteral("Text1_4"), QStringLiteral("FiBu-Konto"));
    auto* kostenstelle = new RealEingabe(s2);
    kostenstelle->setObjectName(QStringLiteral("MhRealInput1_0"));
    kostenstelle->setToolTip(QStringLiteral("FiBu-Kostenstelle"));
    // No decimals; together with its binding the cost centre is a whole number from 0 to
    // 9999999999.
    kostenstelle->setzeNachkommastellen(0);
    auto* buchungstext = text(s2, QStringLiteral("Text1_5"), QStringLiteral("FiBu-Buchungstext"));
    auto* s2L = new QVBoxLayout(s2);
    auto* formelLabel = new QLabel(QStringLiteral("&Formel zur Berechnung"), s2);
    formelLabel->setBuddy(formel_);
    s2L->addWidget(formelLabel);
    s2L->addWidget(formel_, 1);
    s2L->addWidget(hilfe);
    auto* fibu = new QFormLayout;
    auto* fibuZeile = new QHBoxLayout;
    fibuZeile->addWidget(fibuKonto);
    auto* kostenLabel = new QLabel(QStringLiteral("FiBu-K&ostenstelle"), s2);
    kostenLabel->setBuddy(kostenstelle);
    fibuZeile->addWidget(kostenLabel);
    fibuZeile->addWidget(kostenstelle);
    auto* kontoLabel = new QLabel(QStringLiteral("FiBu-&Konto"), s2);
    kontoLabel->setBuddy(fibuKonto);
    fibu->addRow(kontoLabel, fibuZeile);
    fibu->addRow(QStringLiteral("FiBu-&Buchungstext"), buchungstext);
    s2L->addLayout(fibu);

    // --- page 3 ---
    auto* s3 = new QWidget(reiter_);
    auto* bemerkung = new MemoEingabe(s3);
    bemerkung->setObjectName(QStringLiteral("Text1_6"));
    bemerkung->setToolTip(QStringLiteral("Allgemeiner Bemerkungstext"));
    auto* s3L = new QVBoxLayout(s3);
    s3L->addWidget(bemerkung);

    reiter_->addTab(s1, QStringLiteral("&1-Allgemeines"));
    reiter_->addTab(s2, QStringLiteral("&2-Formel/FiBu"));
    reiter_->addTab(s3, QStringLiteral("&3-Bemerkung"));

    // Each entry ties a table column to its control, an optional range and the label used for it.
    felderBinden({
        FeldBindung{QStringLiteral("Nr"), nummer, 1, 999999, {}, QStringLiteral("Nummer"), 0, true},
        FeldBindung{QStringLiteral("Suchname"), suchname, {}, {}, {}, QStringLiteral("Such&name")},
        FeldBindung{QStringLiteral("Einheit"), einheit, {}, {}, {}, QStringLiteral("&Einheit")},
        FeldBindung{QStringLiteral("Bezeichnung"), bezeichnung, {}, {}, {}, QStringLiteral("&Bezeichnung")},
        FeldBindung{QStringLiteral("Art"), art_, {}, {}, {}, QStringLiteral("Lohnart")},
        FeldBindung{QStringLiteral("Lohnzahlungszeitraum"), zeitraum_, {}, {}, {}, QStringLiteral("Zahlungszeitraum")},
        FeldBindung{QStringLiteral("Sozialversicherungspflicht"), sv, {}, {}, {}, QStringLiteral("SV-&Pflichtig")},
        FeldBindung{QStringLiteral("Lohnsteuerpflicht"), lohnsteuer_, {}, {}, {}, QStringLiteral("&Lohnsteuerbehandlung")},
        FeldBindung{QStringLiteral("Kennzeichen"), sonder_, {}, {}, {}, QStringLiteral("&Sonderbehandlung")},
        FeldBindung{QStringLiteral("Formel"), formel_, {}, {}, {}, QStringLiteral("&Formel zur Berechnung")},
        FeldBindung{QStringLiteral("FiBu-Konto"), fibuKonto, {}, {}, {}, QStringLiteral("FiBu-&Konto")},
        FeldBindung{QStringLiteral("FiBu-Kostenstelle"), kostenstelle, 0.0, 9999999999.0, {}, QStringLiteral("FiBu-K&ostenstelle")},
        FeldBindung{QStringLiteral("FiBu-Buchungstext"), buchungstext, {}, {}, {}, QStringLiteral("FiBu-&Buchungstext")},
        FeldBindung{QStringLiteral("Bemerkung"), bemerkung, {}, {}, {}, QStringLiteral("Allgemeiner Bemerkungstext")},
    });

    // `activated` fires only on a user's choice, so filling the combo while a record is loaded
    // does not apply a special treatment's presets.
    connect(sonder_, &QComboBox::activated, this, &LohnMask::sonderbehandlungGewaehlt);
    connect(quelle_, &QComboBox::activated, this, &LohnMask::hilfeQuelleGewaehlt);
    connect(feldListe_, &QComboBox::activated, this, &LohnMask::hilfeFeldGewaehlt);
    connect(einsetzen_, &QPushButton::clicked, this, &LohnMask::einsetzenKlick);
    // The formula keeps its selection while the aid has the focus: remember it while it is typed in.
    connect(formel_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor c = formel_->textCursor();
        formelSelStart_ = c.selectionStart();
        formelSelLaenge_ = c.selectionEnd() - c.selectionStart();
    });
    connect(formel_, &QPlainTextEdit::selectionChanged, this, [this] {
        const QTextCursor c = formel_->textCursor();
        formelSelStart_ = c.selectionStart();
        formelSelLaenge_ = c.selectionEnd() - c.selectionStart();
    });
    // Starts in show mode, with the whole aid disabled.
    hilfeZuruecksetzen(true);
}

// ---- special treatment and input aid ----

void LohnMask::sonderbehandlungGewaehlt(int code)
{
    // Negative option indexes leave that group as it is; e.g. an effect with lohnsteuerOption -1
    // and artOption 0 selects only the kind's first option.
    const SonderbehandlungsWirkung w = SonderbehandlungWirkung(code);
    if (w.lohnsteuerOption >= 0)
        lohnsteuer_->waehlen(w.lohnsteuerOption);
    if (w.artOption >= 0)
        art_->waehlen(w.artOption);
}

// Runs on every switch between showing and editing: the source list is enabled only when editing,
// and the rest goes back to the first source, no field, 1 month and no insertion.
void LohnMask::hilfeZuruecksetzen(bool anzeigen)
{
    quelle_->setEnabled(!anzeigen);
    quelle_->setCurrentIndex(0);
    feldListe_->setEnabled(false);
    // Index -1 leaves no field chosen, so its current text is empty.
    feldListe_->setCurrentIndex(-1);
    monate_->setzeWert(1);
    monate_->setEnabled(false);
    einsetzen_->setEnabled(false);
}

void LohnMask::hilfeFreigeben()
{
    // The core decides from source, field text and months whether the field list (and the months
    // with it) and "Einsetzen" are enabled.
    const FormelHilfeFreigabe f = FormelHilfeFreigeben(quelle_->currentIndex(), feldListe_->currentText(), monate_->wert().toInt());
    feldListe_->setEnabled(f.feldliste);
    monate_->setEnabled(f.feldliste);
    // Clears the field when the list is disabled, so an earlier field is not passed on to
    // FormelEinsatz.
    if (!f.feldliste)
        feldListe_->setCurrentIndex(-1);
    einsetzen_->setEnabled(f.einsetzen);
}

void LohnMask::hilfeQuelleGewaehlt(int zeile)
{
    // Also makes a direct call with a row behave like choosing that row in the list.
    quelle_->setCurrentIndex(zeile);
    hilfeFreigeben();
}

void LohnMask::hilfeFeldGewaehlt() { hilfeFreigeben(); }

void LohnMask::einsetzenKlick()
{
    // Lets a direct call do nothing while the button is disabled.
    if (!einsetzen_->isEnabled())
        return;
    const QString einsatz = FormelEinsatz(quelle_->currentIndex(), feldListe_->currentText(), monate_->wert().toInt());
    // An empty insertion leaves the formula untouched.
    if (einsatz.isEmpty())
        return;
    int cursor = 0;
    // FormelEinsetzen puts the insertion in place of the remembered selection and reports the
    // cursor position after it.
    const QString neu = FormelEinsetzen(formel_->toPlainText(), formelSelStart_, formelSelLaenge_, einsatz, &cursor);
    // Replacing the text moves the cursor to the start and fires the cursor handler; setting the
    // cursor afterwards leaves the remembered selection at the reported position with length 0.
    formel_->setPlainText(neu);
    QTextCursor c = formel_->textCursor();
    // Keeps the reported position within the new text's length.
    c.setPosition(std::clamp(cursor, 0, static_cast<int>(neu.size())));
    formel_->setTextCursor(c);
}

// ---- commands ----

long LohnMask::datensatzAnlegen()
{
    // Draws the next wage-type number, adds a record holding only "Nr" and writes it at once. The
    // result is the number, or 0 after an error.
    dao::Recordset& rs = datensteuerung()->Recordset();
    try {
        const long nr = basis::CLng(mandant().NaechsteNr(data::Mandant::TabLohnart));
        rs.AddNew();
        rs["Nr"] = static_cast<qlonglong>(nr);
        rs.Update();
        return nr;
    } catch (const basis::Fehler& f) {
        try {
            // A failure may come before AddNew (from NaechsteNr) or after it; only a pending add
            // is cancelled, and an error while cancelling is swallowed so the message still shows.
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Erzeugen des neuen Datensatzes!"), f, true), dialoge::vbNurOK);
        return 0;
    }
}

// Saving is the base's write of all bound fields; its result is passed through.
bool LohnMask::datensatzSpeichern() { return felderSpeichern(); }

bool LohnMask::datensatzLoeschen()
{
    // True only when the core reports Geloescht; any other result keeps the record. The core's
    // dialogs get the title "Lohnarten - " followed by the program title.
    return LohnartLoeschen(mandant(), aktuelleNr(), LohnTitel + QStringLiteral(" - ") + frame::ProgrammTitel) == LoeschErgebnis::Geloescht;
}

void LohnMask::weitererBefehl(const QString& schluessel)
{
    // Only "Drucken" is handled here, and only while a current wage type exists.
    if (schluessel != QLatin1String("Drucken") || aktuelleNr().isNull())
        return;
    dao::Recordset& rs = datensteuerung()->Recordset();
    // The card report for exactly the current row, by its bookmark, with no report choice and no
    // sorting.
    DruckAuftrag a;
    a.art = QStringLiteral("LohnartListeKartei");
    a.artWaehlbar = false;
    a.artVorgabe = 3;
    a.ohneSortierung = true;
    a.fensterTitel = LohnTitel;
    try {
        a.lesezeichen = {rs.GetBookmark()};
        BerichtDrucken(mandant(), rs, a);
    } catch (const basis::Fehler&) {
    }
    // Errors from the bookmark or the print are swallowed, and Hilfe is called with an empty text
    // in either case.
    mandant().umgebung().Hilfe(QString());
}

// Each switch between showing and editing resets the input aid.
void LohnMask::modusAusnahmen(bool anzeigen) { hilfeZuruecksetzen(anzeigen); }

void LohnMaskRegistrieren()
{
    // The factory ignores the call's input and creates no window while the current client is not
    // open.
    frame::registriereFenster(QStringLiteral("LohnMask"), [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new LohnMask(m, eltern);
    });
}

} // namespace stammdaten::fenster
