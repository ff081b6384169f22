/*
 * Builds the fund window "Krankenkassen" on the Stammdatenfenster base. The constructor hands the
 * base the window description from kkArt, lays out four tabs, binds the fund's fields, wires the
 * two grids and loads the data. The rate grid is bound to a recordset that beitraegeOeffnen
 * reopens for each shown fund. The refund grid is unbound: twelve month rows, each edit written at
 * once through KKErstattungSpeichern, with erstattungenFuellen_ keeping the load from writing
 * back. The hooks neueBankOeffnen, abrechnungOeffnen and datumWaehlen replace the built-in dialogs
 * and windows when they are set.
 */
#include "stammdaten/fenster/KKMask.h"

#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/Fensterfabrik.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/Krankenkasse.h"
#include "stammdaten/fenster/BankAuswahl.h"
#include "stammdaten/fenster/LGrpMask.h"
#include "stammdaten/fenster/NeueBank.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace stammdaten::fenster {

using namespace steuerelemente;

namespace {

const QString KKTitel = QStringLiteral("Krankenkassen");

// Describes the window to the base: table, list number 3, help context 250, toolbar, context menu,
// Ctrl keys and the renumbering rules. "Drucken" and "Abrechnung" are the command keys that
// weitererBefehl handles.
StammdatenArt kkArt()
{
    StammdatenArt a;
    a.tabelle = QStringLiteral("Krankenkassen");
    a.listenNr = 3;
    a.titel = KKTitel;
    a.hilfekontext = 250;
    a.knoepfe = {
        {QStringLiteral("Neu"), QStringLiteral("Neu<F9>"), QStringLiteral("Neuen Datensatz erzeugen"), QStringLiteral("Plus")},
        {QStringLiteral("Ändern"), QStringLiteral("Ändern"), QStringLiteral("Aktuellen Datensatz ändern"), QStringLiteral("Ändern")},
        {QStringLiteral("Löschen"), QStringLiteral("Löschen"), QStringLiteral("Aktuellen Datensatz löschen"), QStringLiteral("Minus")},
        {QStringLiteral("Suchen"), QStringLiteral("Suche<F3>"), QStringLiteral("Suchmenü aufrufen"), QStringLiteral("Suchen")},
        {QStringLiteral("Drucken"), QStringLiteral("&Drucken"), QStringLiteral("Aktuellen Datensatz ausdrucken"), QStringLiteral("Drucken")},
        {QStringLiteral("Abrechnung"), QStringLiteral("&Abrechng"), QStringLiteral("Beitragsnachweis"), QStringLiteral("Abrechnung")},
        {QStringLiteral("Schließen"), QStringLiteral("Schließen"), QStringLiteral("Arbeitsfenster schließen"), QStringLiteral("Schließen")},
    };
    using A = KontextEintrag::Art;
    // Builds a separator entry, so the three separators below are identical.
    const auto t = [] { return KontextEintrag{QStringLiteral("-"), A::Trenner, QString(), 0, false, false}; };
    // Only the three Position entries use the number field: 0, 1 and 2 for a search list on the
    // left, on the right or off, as their captions say.
    a.kontextmenue = {
        {QStringLiteral("Drucken"), A::Befehl, QStringLiteral("Drucken"), 0, true, false},
        {QStringLiteral("Abrechnung"), A::Befehl, QStringLiteral("Abrechnung"), 0, false, false},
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
    // Ctrl+D and Ctrl+A run the same command keys as the print and statement buttons.
    a.strgTasten = {{Qt::Key_D, QStringLiteral("Drucken")}, {Qt::Key_A, QStringLiteral("Abrechnung")}};
    a.nrAendern = &KKNrAendernArt();
    return a;
}

// Creates a text field under eltern, so Qt deletes it with its parent. The tooltip serves as the
// field's description.
TextEingabe* text(QWidget* eltern, const QString& name, const QString& tooltip)
{
    auto* t = new TextEingabe(eltern);
    t->setObjectName(name);
    t->setToolTip(tooltip);
    return t;
}

} // namespace

// The order matters. formularAufbauen creates the grids, gitterVerbinden connects to their models,
// and only then does datenLaden show the first record. That record's rate and refund loading
// therefore already reaches the handlers.
KKMask::KKMask(data::Mandant& m, QWidget* eltern) : Stammdatenfenster(m, kkArt(), eltern)
{
    setObjectName(QStringLiteral("KKMask"));
    formularAufbauen();
    gitterVerbinden();
    datenLaden();
    resize(1040, 600);
}

KKMask::~KKMask() = default;

// Looks up the field bound to a data column. Returns nullptr for a column that has no binding.
QWidget* KKMask::eingabe(const QString& datenfeld) const
{
    const FeldBindung* f = feld(datenfeld);
    return f ? f->steuerelement : nullptr;
}

// Returns 0 both for a null number and for a read that throws. Callers such as weitererBefehl read
// 0 as "no fund shown".
long KKMask::kkNr() const
{
    try {
        const dao::Wert nr = aktuelleNr();
        return nr.isNull() ? 0 : basis::CLng(nr);
    } catch (const basis::Fehler&) {
        return 0;
    }
}

void KKMask::formularAufbauen()
{
    data::Mandant& m = mandant();
    // db can be null. The bank selector then gets a default-constructed Database instead.
    dao::Database* db = m.MandantDB();
    auto* panel = datenPanel();
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    reiter_ = new QTabWidget(panel);
    reiter_->setObjectName(QStringLiteral("VSIndexTab1"));
    reiter_->setToolTip(QStringLiteral("Karteiseite wählen"));
    l->addWidget(reiter_);
    kontextMenueAuf(reiter_);

    // --- tab 1 ---
    auto* s1 = new QWidget(reiter_);
    auto* nummer = new GanzzahlEingabe(s1);
    nummer->setObjectName(QStringLiteral("MhIntInput1_0"));
    nummer->setToolTip(QStringLiteral("Krankenkassen-Nr"));
    nummer->setMaximumWidth(90);
    auto* suchname = text(s1, QStringLiteral("Text1_0"), QStringLiteral("Suchname"));
    auto* konto = text(s1, QStringLiteral("Text1_1"), QStringLiteral("Beitragskonto-Nr"));
    auto* anschrift = new QGroupBox(QStringLiteral("Anschrift"), s1);
    anschrift->setObjectName(QStringLiteral("VSElastic1_7"));
    auto* adresseL = new QFormLayout(anschrift);
    // Three address fields, named Text1_2, Text1_5 and Text1_6. Their tooltip "Adresse n" is also
    // their row label.
    TextEingabe* adr[3];
    const char* adrNamen[3] = {"Text1_2", "Text1_5", "Text1_6"};
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("Adresse %1").arg(i + 1);
        adr[i] = text(anschrift, QString::fromLatin1(adrNamen[i]), name);
        adresseL->addRow(name, adr[i]);
    }
    auto* telefon = text(s1, QStringLiteral("Text1_7"), QStringLiteral("Telefon"));
    auto* fax = text(s1, QStringLiteral("Text1_8"), QStringLiteral("Fax"));
    auto* betriebsNr = text(s1, QStringLiteral("Text1_3"), QStringLiteral("Betriebs-Nr"));
    bank_ = new BankAuswahl(db ? *db : dao::Database(), BankAuswahlArt(), s1);
    bank_->setObjectName(QStringLiteral("BankNr"));
    // Passes the bank selector's help requests to the client's environment.
    bank_->hilfe = [&m](const QString& t) { m.umgebung().Hilfe(t); };
    neueBank_ = new QPushButton(QStringLiteral("Neue Bank"), s1);
    neueBank_->setObjectName(QStringLiteral("Command1"));
    neueBank_->setToolTip(QStringLiteral("Neue Bankverbindung erzeugen"));
    neueBank_->installEventFilter(this);
    auto* kontoNr = text(s1, QStringLiteral("Text1_9"), QStringLiteral("Konto-Nr der Bank"));
    auto* iban = text(s1, QStringLiteral("Text1_11"), QStringLiteral("IBAN (Internationale Konto-Nr)"));
    auto* inhaber = text(s1, QStringLiteral("Text1_10"), QStringLiteral("Kontoinhaber"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nummer"), nummer);
    form->addRow(QStringLiteral("Such&name"), suchname);
    form->addRow(QStringLiteral("Beitrags&konto-Nr"), konto);
    auto* form2 = new QFormLayout;
    form2->addRow(QStringLiteral("&Telefon"), telefon);
    form2->addRow(QStringLiteral("&Fax"), fax);
    form2->addRow(QStringLiteral("Betriebs-Nr(Düvo)"), betriebsNr);
    auto* bankZeile = new QHBoxLayout;
    bankZeile->addWidget(bank_, 1);
    bankZeile->addWidget(neueBank_);
    auto* bankLabel = new QLabel(QStringLiteral("&Bank"), s1);
    bankLabel->setBuddy(bank_);
    form2->addRow(bankLabel, bankZeile);
    form2->addRow(QStringLiteral("Konto-Nr"), kontoNr);
    form2->addRow(QStringLiteral("IBAN"), iban);
    form2->addRow(QStringLiteral("Konto&inhaber"), inhaber);
    auto* s1L = new QVBoxLayout(s1);
    s1L->addLayout(form);
    s1L->addWidget(anschrift);
    s1L->addLayout(form2);
    s1L->addStretch();

    // --- tab 2: rates ---
    auto* s2 = new QWidget(reiter_);
    s2->setObjectName(QStringLiteral("VSElastic1_4"));
    auto* s2L = new QVBoxLayout(s2);
    auto* bTitel = new QLabel(QStringLiteral("Beitragssätze"), s2);
    bTitel->setAlignment(Qt::AlignCenter);
    bTitel->setFrameShape(QFrame::StyledPanel);
    beitraege_ = new Gitter(s2);
    beitraege_->setObjectName(QStringLiteral("SSDBGrid2_0"));
    // Rows are striped unless the program option TabellenOhneZebramuster is set.
    beitraege_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    hinweis_ = new QLabel(s2);
    hinweis_->setObjectName(QStringLiteral("Mh3dLabel1"));
    hinweis_->setWordWrap(true);
    hinweis_->setFrameShape(QFrame::StyledPanel);
    // The hint for the payroll year uses carriage returns. They become newlines because a
    // plain-text QLabel breaks lines only at '\n'.
    hinweis_->setText(KKHinweisText(m.AbrJahr).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    s2L->addWidget(bTitel);
    s2L->addWidget(beitraege_, 1);
    s2L->addWidget(hinweis_);

    // --- tab 3: refunds ---
    auto* s3 = new QWidget(reiter_);
    s3->setObjectName(QStringLiteral("VSElastic1_5"));
    auto* s3L = new QVBoxLayout(s3);
    // The refund year is fixed to the client's payroll year when the window is built. The title,
    // ErstattungenLaden and the save in gitterVerbinden all use this member.
    erstattungsJahr_ = m.AbrJahr;
    erstattungenTitel_ = new QLabel(QStringLiteral("Lohnfortzahlung - Erstattungen im Jahr: ") + QString::number(erstattungsJahr_), s3);
    erstattungenTitel_->setAlignment(Qt::AlignCenter);
    erstattungenTitel_->setFrameShape(QFrame::StyledPanel);
    erstattungen_ = new Gitter(s3);
    erstattungen_->setObjectName(QStringLiteral("SSDBGrid2_1"));
    erstattungen_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    // Two unbound columns: a locked month text and an amount typed as Currency, right-aligned and
    // formatted "Standard".
    GitterSpalte monat;
    monat.name = monat.caption = QStringLiteral("Monat");
    monat.typ = dao::Typ::Text;
    monat.gesperrt = true;
    GitterSpalte betrag;
    betrag.name = betrag.caption = QStringLiteral("Erstattung");
    betrag.typ = dao::Typ::Currency;
    betrag.format = QStringLiteral("Standard");
    betrag.ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
    erstattungen_->ungebunden({monat, betrag});
    // One row per month, so row z holds month z + 1 (row 0 is January). Column 0 gets the month
    // name.
    for (int i = 1; i <= 12; ++i) {
        erstattungen_->modell()->AddItem(QStringLiteral(";"));
        erstattungen_->modell()->setzeUngebunden(i - 1, 0, hilfen::Monatsname(i, true));
    }
    // All three permissions start off. modusAusnahmen later turns on only the middle one, and only
    // while editing.
    erstattungen_->modell()->setzeErlaubt(false, false, false);
    s3L->addWidget(erstattungenTitel_);
    s3L->addWidget(erstattungen_, 1);

    // --- tab 4 ---
    auto* s4 = new QWidget(reiter_);
    auto* bemerkung = new MemoEingabe(s4);
    bemerkung->setObjectName(QStringLiteral("Text1_4"));
    bemerkung->setToolTip(QStringLiteral("Allgemeiner Bemerkungstext"));
    bemerkung->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* s4L = new QVBoxLayout(s4);
    s4L->addWidget(bemerkung);

    // The & in each caption gives the tabs the mnemonics Alt+1 to Alt+4.
    reiter_->addTab(s1, QStringLiteral("&1-Allgemeines"));
    reiter_->addTab(s2, QStringLiteral("&2-Beiträge"));
    reiter_->addTab(s3, QStringLiteral("&3-LFZG"));
    reiter_->addTab(s4, QStringLiteral("&4-Bemerkung"));
    reiter_->tabBar()->installEventFilter(this);

    // Binds each data column to its control and label. Nr is the only binding with a range, 1 to
    // 999999.
    felderBinden({
        FeldBindung{QStringLiteral("Nr"), nummer, 1, 999999, {}, QStringLiteral("Nummer"), 0, true},
        FeldBindung{QStringLiteral("Suchname"), suchname, {}, {}, {}, QStringLiteral("Such&name")},
        FeldBindung{QStringLiteral("Beitragskontonummer"), konto, {}, {}, {}, QStringLiteral("Beitrags&konto-Nr")},
        FeldBindung{QStringLiteral("Adresse 1"), adr[0], {}, {}, {}, QStringLiteral("Adresse 1")},
        FeldBindung{QStringLiteral("Adresse 2"), adr[1], {}, {}, {}, QStringLiteral("Adresse 2")},
        FeldBindung{QStringLiteral("Adresse 3"), adr[2], {}, {}, {}, QStringLiteral("Adresse 3")},
        FeldBindung{QStringLiteral("Telefon"), telefon, {}, {}, {}, QStringLiteral("&Telefon")},
        FeldBindung{QStringLiteral("Fax"), fax, {}, {}, {}, QStringLiteral("&Fax")},
        FeldBindung{QStringLiteral("Betriebs-Nr"), betriebsNr, {}, {}, {}, QStringLiteral("Betriebs-Nr(Düvo)")},
        FeldBindung{QStringLiteral("BankNr"), bank_, {}, {}, {}, QStringLiteral("&Bank")},
        FeldBindung{QStringLiteral("Konto-Nr"), kontoNr, {}, {}, {}, QStringLiteral("Konto-Nr")},
        FeldBindung{QStringLiteral("BankIBAN"), iban, {}, {}, {}, QStringLiteral("IBAN")},
        FeldBindung{QStringLiteral("Kontoinhaber"), inhaber, {}, {}, {}, QStringLiteral("Konto&inhaber")},
        FeldBindung{QStringLiteral("Bemerkung"), bemerkung, {}, {}, {}, QStringLiteral("Bemerkung")},
    });
    imBearbeitenOffen({neueBank_});
    // A result of 0 or less means no bank was created, and nothing changes. Otherwise the bank
    // list is read again first, so the new number is in it before the selector is set to it.
    connect(neueBank_, &QPushButton::clicked, this, [this] {
        const long nr = neueBankOeffnen ? neueBankOeffnen() : NeueBank::zeigen(mandant(), this);
        if (nr <= 0)
            return;
        bank_->neuLesen();
        bank_->setzeWert(QVariant(static_cast<qlonglong>(nr)));
    });
}

// Connects the rate and refund models to their checks, save paths and messages. It also gives both
// grids F6 (copy from above) and F4 (calendar in date columns).
void KKMask::gitterVerbinden()
{
    RecordsetModel* bm = beitraege_->modell();
    connect(bm, &RecordsetModel::spaltenInitialisieren, this, &KKMask::spaltenEinrichten);
    // Runs before a changed rate row is written. The row is rejected when
    // KKBeitragssatzPruefenMelden fails for Von/Bis. If the check reports column 0, the cursor
    // goes back to the Von cell.
    connect(bm, &RecordsetModel::vorUpdate, this, [this](bool& abbrechen) {
        RecordsetModel* mo = beitraege_->modell();
        const int z = mo->geaenderteZeile();
        const int von = mo->spalteNachName(QStringLiteral("Von"));
        const int bis = mo->spalteNachName(QStringLiteral("Bis"));
        int spalte = -1;
        if (!KKBeitragssatzPruefenMelden(mo->wert(z, von), mo->wert(z, bis), &spalte)) {
            abbrechen = true;
            if (spalte == 0)
                beitraege_->setCurrentIndex(mo->index(z, von));
            return;
        }
        // The row always belongs to the fund shown, whatever it held before.
        mo->setzeWert(z, mo->spalteNachName(QStringLiteral("Nr")), QVariant(static_cast<qlonglong>(kkNr())));
    });
    // Replaces the grid's own message after a write. A message appears only when the last error
    // has a positive number, and focus then returns to the grid.
    connect(bm, &RecordsetModel::nachUpdate, this, [this](bool& meldungZeigen) {
        meldungZeigen = false;
        if (const auto& f = beitraege_->modell()->letzterFehler(); f && f->nummer() > 0) {
            dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), *f, false), dialoge::vbInformation, KKTitel);
            beitraege_->setFocus();
        }
    });
    // Marked rate rows go without a question.
    connect(bm, &RecordsetModel::vorLoeschen, this, [](bool&, bool& rueckfrage) { rueckfrage = false; });

    RecordsetModel* em = erstattungen_->modell();
    // Writes one refund month as soon as its row is committed. Writes made by ErstattungenLaden
    // are ignored through erstattungenFuellen_, and so are rows outside 0..11. Row 2, for example,
    // goes in as month 3 of erstattungsJahr_, and a null amount is passed on as null.
    connect(em, &RecordsetModel::vorUpdate, this, [this](bool&) {
        if (erstattungenFuellen_)
            return;
        RecordsetModel* mo = erstattungen_->modell();
        const int z = mo->geaenderteZeile();
        if (z < 0 || z >= 12)
            return;
        // The amount goes over as its exact text: the core's emptiness test reads a Currency value
        // through QVariant::toString, which is empty for that type.
        const QVariant w = mo->wert(z, 1);
        KKErstattungSpeichern(mandant(), kkNr(), erstattungsJahr_, z + 1, w.isNull() ? w : QVariant(basis::CStr(w)));
    });
    // Refund writes need no message from the grid itself.
    connect(em, &RecordsetModel::nachUpdate, this, [](bool& meldungZeigen) { meldungZeigen = false; });

    // The same error display and keys apply to both grids. Input errors show the column caption,
    // the typed text, the number and the description, separated by '\r'.
    for (Gitter* g : {beitraege_, erstattungen_}) {
        connect(g->modell(), &RecordsetModel::eingabeFehler, this,
                [g](int spalte, long nummer, const QString& beschreibung, bool& meldungZeigen) {
                    meldungZeigen = false;
                    const QString eingabe = g->modell()->eingabeText(g->aktuelleZeile(), spalte);
                    dialoge::MsgBox(QStringLiteral("Fehler in Spalte: ") + g->modell()->spalte(spalte).caption + QStringLiteral("\rText: ") +
                                        eingabe + QStringLiteral("\rFehler-Nr: ") + QString::number(nummer) +
                                        QStringLiteral("\rBeschreibung: ") + beschreibung,
                                    dialoge::vbInformation, KKTitel);
                });
        // F6 is always consumed. In an editable cell below the first row it copies the value of
        // the row above, and a Tab is then sent so the cursor moves on. F4 is consumed only in
        // Date columns and is ignored in read-only cells. The date is written only if the hook or
        // the calendar confirms it.
        connect(g, &Gitter::tasteRunter, this, [this, g](int& taste, Qt::KeyboardModifiers) {
            const int z = g->aktuelleZeile();
            const int s = g->aktuelleSpalte();
            if (z < 0 || s < 0)
                return;
            RecordsetModel* mo = g->modell();
            if (taste == Qt::Key_F6) {
                taste = 0;
                if (mo->flags(mo->index(z, s)).testFlag(Qt::ItemIsEditable) && z > 0)
                    mo->spalteAendern(z, s, mo->wert(z - 1, s));
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(g, &tab);
            } else if (taste == Qt::Key_F4 && mo->typVon(s) == dao::Typ::Date) {
                taste = 0;
                if (!mo->flags(mo->index(z, s)).testFlag(Qt::ItemIsEditable))
                    return;
                const QVariant alt = mo->wert(z, s);
                QDate d = alt.toDate();
                bool ok = false;
                if (datumWaehlen) {
                    ok = datumWaehlen(d, mo->spalte(s).caption);
                } else {
                    // d is read even after a cancel, but ok is false then, so it is never written.
                    frame::DatumKalender k(this);
                    k.DatumInit(mo->spalte(s).feld, alt);
                    k.exec();
                    ok = !k.DatumAbbruch();
                    d = k.Datumswert();
                }
                if (ok)
                    mo->spalteAendern(z, s, d);
                g->setFocus();
            }
        });
    }
}

// Sets up the rate columns whenever the model builds them. Nr and LfdNr are hidden. Von/Bis get a
// date format and every other column a percent format. Three columns get short captions. All
// columns except Von/Bis are right-aligned, hidden ones included. The widths are then set again
// for the new columns.
void KKMask::spaltenEinrichten()
{
    RecordsetModel* mo = beitraege_->modell();
    for (int i = 0; i < mo->columnCount(); ++i) {
        const QString f = mo->spalte(i).feld;
        mo->aendereSpalte(i, [&f](GitterSpalte& s) {
            if (f == QLatin1String("Nr") || f == QLatin1String("LfdNr"))
                s.sichtbar = false;
            else if (f == QLatin1String("Von") || f == QLatin1String("Bis"))
                s.format = QStringLiteral("dd.mm.yyyy");
            else
                s.format = QStringLiteral("#0.00 \\%");
            if (f == QLatin1String("Umlage 1"))
                s.caption = QStringLiteral("U 1");
            else if (f == QLatin1String("Umlage 2"))
                s.caption = QStringLiteral("U 2");
            else if (f == QLatin1String("KVZusatzProzentAN"))
                s.caption = QStringLiteral("Zusatz AN");
            if (f != QLatin1String("Von") && f != QLatin1String("Bis"))
                s.ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
        });
    }
    beitraege_->spaltenAnwenden();
    spaltenbreitenSetzen();
}

void KKMask::spaltenbreitenSetzen()
{
    // Resize events can arrive before formularAufbauen has created these widgets.
    if (!reiter_ || !beitraege_ || !erstattungen_)
        return;
    // Usable width w is at least 300 and is split into nine units. With a 940-pixel tab, w is 900
    // and u is 100: Von/Bis get 120, Normal/Erhöht/Ermäßigt 100, the levies 80 and Zusatz AN 130.
    // The factors add up to 8.3 units, 830 pixels in all. Columns the recordset lacks are skipped.
    const int w = std::max(300, reiter_->width() - 40);
    const double u = w / 9.0;
    RecordsetModel* mo = beitraege_->modell();
    const std::pair<const char*, double> breiten[] = {{"Von", 1.2}, {"Bis", 1.2}, {"Normal", 1}, {"Erhöht", 1}, {"Ermäßigt", 1},
                                                      {"Umlage 1", 0.8}, {"Umlage 2", 0.8}, {"KVZusatzProzentAN", 1.3}};
    for (const auto& [feld, faktor] : breiten) {
        const int s = mo->spalteNachName(QString::fromUtf8(feld));
        if (s >= 0)
            beitraege_->setColumnWidth(s, static_cast<int>(u * faktor));
    }
    // The two refund columns each take a third of w, 300 in the example.
    erstattungen_->setColumnWidth(0, w / 3);
    erstattungen_->setColumnWidth(1, w / 3);
}

// Reopens the rate rows for the current number as a dynaset and binds them. It then applies the
// permissions for the current mode. Without a client database, or when opening throws, the grid
// keeps its previous binding.
void KKMask::beitraegeOeffnen()
{
    dao::Database* db = mandant().MandantDB();
    if (!db)
        return;
    try {
        const dao::Wert nr = aktuelleNr();
        saetze_ = db->OpenRecordset(KKBeitragssaetzeQuelle(nr), dao::dbOpenDynaset);
        beitraege_->modell()->setzeDatenbank(*db);
        beitraege_->binden(saetze_);
        modusAusnahmen(!bearbeitung());
    } catch (const basis::Fehler&) {
    }
}

void KKMask::ErstattungenLaden()
{
    // Set while filling, so the refund vorUpdate handler does not write the loaded values back.
    erstattungenFuellen_ = true;
    RecordsetModel* mo = erstattungen_->modell();
    const long nr = kkNr();
    const auto werte = KKErstattungenLaden(mandant(), nr, erstattungsJahr_);
    for (int z = 0; z < 12; ++z) {
        const auto& w = werte[static_cast<size_t>(z)];
        // Months without a stored value show an empty cell.
        mo->setzeUngebunden(z, 1, w ? QVariant::fromValue(*w) : QVariant());
    }
    erstattungenFuellen_ = false;
}

// Called for each shown record: rates first, then the twelve refund months.
void KKMask::datensatzAngezeigt()
{
    beitraegeOeffnen();
    ErstattungenLaden();
}

// Takes the next fund number from the client counter. It adds a record holding only Nr and writes
// it at once, so the grids have a fund to belong to. On failure a pending add is cancelled, a
// message is shown and 0 is returned.
long KKMask::datensatzAnlegen()
{
    dao::Recordset& rs = datensteuerung()->Recordset();
    data::Mandant& m = mandant();
    try {
        const long nr = basis::CLng(m.NaechsteNr(data::Mandant::TabKrankenkassen));
        rs.AddNew();
        rs["Nr"] = static_cast<qlonglong>(nr);
        rs.Update();
        return nr;
    } catch (const basis::Fehler& f) {
        try {
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Erzeugen des neuen Datensatzes!"), f, true), dialoge::vbNurOK);
        return 0;
    }
}

// A grid is written when its row changed or a cell editor is still open, so a typed but
// uncommitted value is not lost. Rates go first, and the first failed write stops with false.
bool KKMask::gitterSpeichern()
{
    for (Gitter* g : {beitraege_, erstattungen_})
        if ((g->modell()->zeileGeaendert() || g->delegat()->offenerEditor()) && !g->Update())
            return false;
    return true;
}

// KKSuchnameVorhanden is checked before anything is written. Uniqueness is checked against the
// database only after the fields are stored. A duplicate returns false and puts focus on the name
// field if it is enabled.
bool KKMask::datensatzSpeichern()
{
    auto* suchname = qobject_cast<QLineEdit*>(eingabe(QStringLiteral("Suchname")));
    const QString name = suchname ? suchname->text() : QString();
    if (!KKSuchnameVorhanden(name))
        return false;
    // Pending rate and refund rows are written before the fund.
    if (!gitterSpeichern())
        return false;
    if (!felderSpeichern())
        return false;
    dao::Database* db = mandant().MandantDB();
    if (db && !KKSuchnameEindeutig(*db, name)) {
        if (suchname && suchname->isEnabled())
            suchname->setFocus();
        return false;
    }
    return true;
}

// Returns true only for LoeschErgebnis::Geloescht. The dialog title joins the window title and the
// program title.
bool KKMask::datensatzLoeschen()
{
    return KKLoeschen(mandant(), aktuelleNr(), KKTitel + QStringLiteral(" - ") + frame::ProgrammTitel) == LoeschErgebnis::Geloescht;
}

// Does nothing during editing. After a successful renumbering, the change is announced, the list
// is read again and the cursor moves to the new number.
void KKMask::DatensatzNrAendern()
{
    if (bearbeitung())
        return;
    long neu = 0;
    // The fund's own core: rate and refund rows follow, and the client's levy fund in memory too.
    if (KKNrAendern(mandant(), aktuelleNr(), &neu) != NrAendernErgebnis::Geaendert)
        return;
    aenderungMelden(QVariant());
    datenNeuLesen();
    geheZuNr(static_cast<qlonglong>(neu));
}

// No command runs without a shown fund. Print uses the current record's bookmark, so only that
// fund's card is printed, with the bank as an extra source linked by BankNr. Print errors are
// ignored and the help is reset afterwards. The statement uses the hook or opens the KKAbrg window
// with the fund number as KKAktNr.
void KKMask::weitererBefehl(const QString& schluessel)
{
    const long nr = kkNr();
    if (nr == 0)
        return;
    if (schluessel == QLatin1String("Drucken")) {
        dao::Recordset& rs = datensteuerung()->Recordset();
        DruckAuftrag a;
        a.art = QStringLiteral("KrankenkassenListeKarte");
        a.artWaehlbar = false;
        a.artVorgabe = 3;
        a.ohneSortierung = true;
        a.fensterTitel = KKTitel;
        a.datenquellen = {{QStringLiteral("Bank"), QStringLiteral("BankNr"), data::Mandant::TabBanken, false}};
        try {
            a.lesezeichen = {rs.GetBookmark()};
            BerichtDrucken(mandant(), rs, a);
        } catch (const basis::Fehler&) {
        }
        mandant().umgebung().Hilfe(QString());
    } else if (schluessel == QLatin1String("Abrechnung")) {
        if (abrechnungOeffnen)
            abrechnungOeffnen(nr);
        else if (frame::Rahmen* r = frame::rahmen())
            r->fensterOeffnen({QStringLiteral("KKAbrg"), false, false, {{QStringLiteral("KKAktNr"), static_cast<qlonglong>(nr)}}});
    }
}

// Discards uncommitted rows in both grids.
void KKMask::vorAbbruch()
{
    beitraege_->CancelUpdate();
    erstattungen_->CancelUpdate();
}

// A number of 0 or less means no record was created, so there is nothing to remove.
bool KKMask::neuVerwerfen(long nr)
{
    // The rows a new fund got before the cancel go with it, all or nothing.
    return nr <= 0 || OhneFrageLoeschen(mandant(), KKLoeschArt(), {static_cast<qlonglong>(nr)});
}

// Banks changed in another window are read again here, so the selector lists them. The table name
// is compared case-insensitively.
void KKMask::fremdeAenderung(const QString& tabelle, const QVariant&)
{
    if (tabelle.compare(QStringLiteral("Banken"), Qt::CaseInsensitive) == 0 && bank_)
        bank_->neuLesen();
}

// In display mode the rates are read-only with single selection. In edit mode all three rate
// permissions and multi-selection are on. The refund grid only ever gets the middle permission,
// and only while editing.
void KKMask::modusAusnahmen(bool anzeigen)
{
    beitraege_->modell()->setzeErlaubt(!anzeigen, !anzeigen, !anzeigen);
    beitraege_->setzeMehrfachauswahl(!anzeigen);
    beitraege_->setSelectionBehavior(QAbstractItemView::SelectItems);
    erstattungen_->modell()->setzeErlaubt(false, !anzeigen, false);
}

// The first activation only sets the flag. Each later one reads the bank list again, because a
// bank may have been created in another window meanwhile.
void KKMask::aktivieren()
{
    if (aktiviert_ && bank_)
        bank_->neuLesen();
    aktiviert_ = true;
}

// Activation and resizing are handled here first, then the base still gets every event.
bool KKMask::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        aktivieren();
    else if (e->type() == QEvent::Resize)
        spaltenbreitenSetzen();
    return Stammdatenfenster::event(e);
}

// Registers the factory for "KKMask". It creates nothing while no client is open, and it ignores
// the call's parameters.
void KKMaskRegistrieren()
{
    frame::registriereFenster(QStringLiteral("KKMask"), [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new KKMask(m, eltern);
    });
}

} // namespace stammdaten::fenster
