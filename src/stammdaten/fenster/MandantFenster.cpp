/*
 * Edits one client row of the "Mandanten" table. A data control binds a header of fields and four
 * tab pages to that row, while two unbound grids show state-dependent statutory values and the
 * monthly average target hours. The constructor builds and binds the widgets, wires the handlers,
 * and then loads the row, the averages and the euro start year, in that order. `speichern` stores
 * the row itself and announces the change with this window as its source; the print,
 * payroll-account, euro-conversion and new-bank commands call it before they act, and closing
 * calls it too. `aktivieren` and the `fensterBereit_` flag it sets decide when the lookup lists
 * and the euro button are refreshed and when grid edits are written.
 */
#include "stammdaten/fenster/MandantFenster.h"

#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "frame/Listenspalten.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/Symbole.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/IBAN.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/Panels.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/Durchschnittswerte.h"
#include "stammdaten/EuroUmstellung.h"
#include "stammdaten/MandantDaten.h"
#include "stammdaten/MandantLandeswerte.h"
#include "stammdaten/fenster/BankAuswahl.h"
#include "stammdaten/fenster/LGrpMask.h"
#include "stammdaten/fenster/MandantEuroUmstellung.h"
#include "stammdaten/fenster/NeueBank.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace stammdaten::fenster {

namespace {

// Describes the fund lookup: the Krankenkassen table shown by Suchname, using list definition 3,
// the same number `kassenSql` uses to pick its columns. The caller supplies the query.
AuswahlArt KassenAuswahlArt(const QString& sql)
{
    AuswahlArt a;
    a.tabelle = QStringLiteral("Krankenkassen");
    a.anzeigeFeld = QStringLiteral("Suchname");
    a.sql = sql;
    a.listenNr = 3;
    a.hilfetext = QStringLiteral("Firmen-Krankenkasse auswählen Liste<F4> Suche<F5>");
    a.tooltip = QStringLiteral("Firmen-Krankenkasse (Umlagen)");
    return a;
}

// Builds one column for an unbound grid. Every column whose type is not Text is right-aligned, so
// the Single hour and day columns of the averages grid line up as numbers, while text columns keep
// the default alignment.
steuerelemente::GitterSpalte spalte(const QString& name, const QString& caption, dao::Typ typ, const QString& format = {})
{
    steuerelemente::GitterSpalte s;
    s.name = name;
    s.caption = caption;
    s.typ = typ;
    s.format = format;
    if (typ != dao::Typ::Text)
        s.ausrichtung = Qt::AlignRight | Qt::AlignVCenter;
    return s;
}

// Creates a text input owned by `eltern`, with its object name and tooltip set. The binding to a
// data field happens later, in `felderBinden`.
steuerelemente::TextEingabe* text(QWidget* eltern, const QString& name, const QString& tooltip)
{
    auto* t = new steuerelemente::TextEingabe(eltern);
    t->setObjectName(name);
    t->setToolTip(tooltip);
    return t;
}

} // namespace

// If list definition 3 has no columns, the query falls back to all columns, giving "SELECT * FROM
// Krankenkassen ORDER BY Nr". Otherwise it uses the definition's columns as widened by
// `SchluesselSpalten`, still ordered by Nr.
QString MandantFenster::kassenSql() const
{
    // The columns of the fund list definition; the key and the display field always come along.
    QString spalten = frame::SpaltenListe(3);
    if (spalten.trimmed().isEmpty())
        spalten = QStringLiteral("*");
    else
        spalten = frame::SchluesselSpalten(spalten, 3);
    return QStringLiteral("SELECT ") + spalten + QStringLiteral(" FROM Krankenkassen ORDER BY Nr");
}

MandantFenster::MandantFenster(data::Mandant& m, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), m_(m)
{
    setObjectName(QStringLiteral("Mandant"));
    setWindowTitle(QString::fromUtf8(MandantFensterTitel));
    setWindowIcon(frame::Bild1(QStringLiteral("Mandant")));
    setzeHilfekontext(280);
    setzeFelderHervorheben(true);

    // A fund or bank stored in another window is in the lists at once.
    connect(&m_.melder(), &data::Aenderungsmelder::geaendert, this, [this](const QString& tabelle, const QVariant&, const QObject* quelle) {
        // `speichern` announces its own store with this window as the source. Reacting to that
        // here would only reread the lists for nothing.
        if (quelle == this)
            return;
        // Table names are compared without regard to case. `kasse_` and `bank_` are tested because
        // this connection is made before they are created further down.
        if (tabelle.compare(QStringLiteral("Krankenkassen"), Qt::CaseInsensitive) == 0 && kasse_)
            kasse_->neuLesen();
        else if (tabelle.compare(QStringLiteral("Banken"), Qt::CaseInsensitive) == 0 && bank_)
            bank_->neuLesen();
    });

    // The client database may be null. The data control then gets no database, and both lookup
    // combos are built on a default-constructed `dao::Database`.
    dao::Database* db = m_.MandantDB();
    daten1_ = new steuerelemente::Datensteuerung(this);
    if (db)
        daten1_->SetDatabase(*db);
    daten1_->SetRecordSource(QStringLiteral("Mandanten"));
    daten1_->SetRecordsetType(dao::dbOpenTable);
    setzeDatensteuerung(daten1_);
    // The data control's own failures are not shown; a failed store is reported by the store itself.
    connect(daten1_, &steuerelemente::Datensteuerung::Error, this, [](steuerelemente::DatenFehler& f) {
        // Answering every error with continue makes the control drop its own message box.
        f.antwort = steuerelemente::vbDataErrContinue;
    });
    // The window stores its row itself (blank choices as Null, failures shown); the data control
    // does not write a second time when the window unloads.
    connect(daten1_, &steuerelemente::Datensteuerung::Validate, this, [](steuerelemente::Validierung& v) {
        // Only the unload action is stopped from writing; other actions keep the control's
        // default. `closeEvent` stores the row through `speichern` before the window goes away.
        if (v.aktion == steuerelemente::vbDataActionUnload)
            v.speichern = false;
    });

    // --- header ---
    auto* nummer = new steuerelemente::GanzzahlEingabe(this);
    nummer->setObjectName(QStringLiteral("MhIntInput1_0"));
    nummer->setToolTip(QStringLiteral("Mandanten-Nr"));
    nummer->setMaximumWidth(90);
    auto* suchname = text(this, QStringLiteral("Text1_0"), QStringLiteral("Suchname"));
    auto* betriebsNr = text(this, QStringLiteral("Text1_1"), QStringLiteral("Betriebs-Nr"));
    auto* finanzamtNr = text(this, QStringLiteral("Text1_2"), QStringLiteral("Finanzamt-Nr"));
    auto* telefon = text(this, QStringLiteral("Text1_3"), QStringLiteral("Telefon"));
    auto* fax = text(this, QStringLiteral("Text1_4"), QStringLiteral("Telefax"));
    auto* steuerNr = text(this, QStringLiteral("Text1_5"), QStringLiteral("Steuer-Nr"));
    auto* befreit = new steuerelemente::Kontrollkaestchen(QStringLiteral("Befreit von der Insolvenzgeldumlage"), this);
    befreit->setObjectName(QStringLiteral("Mh3dCheck1_1"));
    befreit->setToolTip(QStringLiteral("Befreiung von der Insolvenzgeldumlage"));

    auto* kopf = new QGridLayout;
    // Each label and widget pair takes two grid columns: the label goes in column `spalte*2` and
    // the widget in `spalte*2+1`. For example, (1, 2) puts "&Fax" in column 4 and the fax field in
    // column 5. The buddy lets the label's & mnemonic move focus to the widget.
    const auto beschriftet = [this, kopf](int zeile, int spalte, const QString& label, QWidget* w) {
        auto* l = new QLabel(label, this);
        l->setBuddy(w);
        kopf->addWidget(l, zeile, spalte * 2);
        kopf->addWidget(w, zeile, spalte * 2 + 1);
    };
    beschriftet(0, 0, QStringLiteral("Nummer"), nummer);
    beschriftet(0, 1, QStringLiteral("Such&name"), suchname);
    beschriftet(0, 2, QStringLiteral("&Betriebs-Nr"), betriebsNr);
    beschriftet(1, 0, QStringLiteral("Finanzamt-Nr"), finanzamtNr);
    beschriftet(1, 1, QStringLiteral("&Telefon"), telefon);
    beschriftet(1, 2, QStringLiteral("&Fax"), fax);
    beschriftet(2, 0, QStringLiteral("&Steuer-Nr"), steuerNr);
    // The checkbox starts in column 2 of row 2 and spans four columns, covering the label and
    // widget columns of the second and third pairs.
    kopf->addWidget(befreit, 2, 2, 1, 4);
    // Only the widget columns of the second and third pairs stretch, in a ratio of 2 to 1. The
    // number field in column 1 is held to 90 pixels.
    kopf->setColumnStretch(3, 2);
    kopf->setColumnStretch(5, 1);

    // --- page 1: general ---
    reiter_ = new steuerelemente::Reiter(this);
    reiter_->setObjectName(QStringLiteral("VSIndexTab1"));
    auto* seite1 = new QWidget(reiter_);
    auto* adresse = new QGroupBox(QStringLiteral("Adresse"), seite1);
    auto* adresseL = new QVBoxLayout(adresse);
    steuerelemente::TextEingabe* adr[3];
    steuerelemente::TextEingabe* faAdr[3];
    for (int i = 0; i < 3; ++i) {
        adr[i] = text(adresse, QStringLiteral("Text1_%1").arg(6 + i), QStringLiteral("Adresszeile %1").arg(i + 1));
        adresseL->addWidget(adr[i]);
    }
    auto* faAdresse = new QGroupBox(QStringLiteral("Finanzamt-Adresse"), seite1);
    auto* faAdresseL = new QVBoxLayout(faAdresse);
    for (int i = 0; i < 3; ++i) {
        faAdr[i] = text(faAdresse, QStringLiteral("Text1_%1").arg(11 + i), QStringLiteral("Finanzamt-Adresszeile %1").arg(i + 1));
        faAdresseL->addWidget(faAdr[i]);
    }

    auto* kkPanel = new QGroupBox(QStringLiteral("Krankenkasse für die Firmen-KK"), seite1);
    auto* kkL = new QVBoxLayout(kkPanel);
    // The fund list reuses the bank lookup widget, fed with the fund description and query. It is
    // bound to "Krankenkassen-Nr" further down.
    kasse_ = new BankAuswahl(db ? *db : dao::Database(), KassenAuswahlArt(kassenSql()), kkPanel);
    kasse_->setObjectName(QStringLiteral("SSDBCombo1"));
    kkL->addWidget(kasse_);

    auto* euroPanel = new QGroupBox(QStringLiteral("Euro-Startjahr"), seite1);
    auto* euroL = new QHBoxLayout(euroPanel);
    startjahr_ = new steuerelemente::GanzzahlEingabe(euroPanel);
    startjahr_->setObjectName(QStringLiteral("MhIntInput1_1"));
    // The year is limited to 1900–2100 both on the input and in its binding. The binding has an
    // empty data field, so the year is not one of the Mandanten columns collected by `speichern`;
    // its shown value comes from the stored euro date in `euroStandZeigen`.
    startjahr_->setzeBereich(1900, 2100);
    startjahr_->setToolTip(QStringLiteral("Euro-Startjahr"));
    startjahr_->setProperty("Tag", QStringLiteral("Startjahr"));
    feldBinden({QString(), startjahr_, 1900, 2100, {}, QStringLiteral("Startjahr")});
    startjahr_->setMaximumWidth(70);
    euro_ = new QPushButton(QStringLiteral("Euro-Umstellung..."), euroPanel);
    euro_->setObjectName(QStringLiteral("Commask_0"));
    euro_->setToolTip(QStringLiteral("Euro-Umstellung vornehmen"));
    // The button starts disabled. Only `euroStandZeigen(true)` changes that, and `aktivieren`
    // makes that call only from its second call on.
    euro_->setEnabled(false);
    euroL->addWidget(new QLabel(QStringLiteral("Startjahr"), euroPanel));
    euroL->addWidget(startjahr_);
    euroL->addWidget(euro_);
    euroL->addStretch();

    bank_ = new BankAuswahl(db ? *db : dao::Database(), BankAuswahlArt(), seite1);
    bank_->setObjectName(QStringLiteral("BankNr"));
    neueBank_ = new QPushButton(QStringLiteral("Neue Bank..."), seite1);
    neueBank_->setObjectName(QStringLiteral("Commask_1"));
    neueBank_->setToolTip(QStringLiteral("Neue Bankverbindung erzeugen"));
    auto* kontoNr = text(seite1, QStringLiteral("Text1_9"), QStringLiteral("Konto-Nr der Bank"));
    auto* iban = text(seite1, QStringLiteral("Text1_17"), QStringLiteral("IBAN (intern. Konto-Nr) bei der Bank"));
    // The client's IBAN is checked as the employee's is: a warning that does not stop the saving.
    connect(iban, &QLineEdit::editingFinished, this, [this, iban] {
        // Only a text changed since the last check is tested. Clearing the modified flag keeps the
        // warning from appearing again when focus leaves an unchanged field, and an empty IBAN is
        // never checked.
        if (!iban->isModified())
            return;
        iban->setModified(false);
        if (!iban->text().trimmed().isEmpty())
            hilfen::IBANPruefenUndWarnen(iban->text(), dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
    });
    auto* inhaber = text(seite1, QStringLiteral("Text1_10"), QStringLiteral("Kontoinhaber"));
    auto* uvBetrieb = text(seite1, QStringLiteral("Text1_15"), QStringLiteral("Betriebs-Nr UV-Träger"));
    auto* uvMitglied = text(seite1, QStringLiteral("Text1_16"), QStringLiteral("Mitglieds-Nr UV-Träger"));

    auto* bankZeile = new QHBoxLayout;
    bankZeile->addWidget(bank_, 1);
    bankZeile->addWidget(neueBank_);
    auto* bankForm = new QFormLayout;
    auto* bankLabel = new QLabel(QStringLiteral("Bank"), seite1);
    bankLabel->setBuddy(bank_);
    bankForm->addRow(bankLabel, bankZeile);
    bankForm->addRow(QStringLiteral("Konto-Nr"), kontoNr);
    bankForm->addRow(QStringLiteral("&IBAN"), iban);
    bankForm->addRow(QStringLiteral("Konto&inhaber"), inhaber);
    bankForm->addRow(QStringLiteral("Betriebs-Nr UV-Träger"), uvBetrieb);
    bankForm->addRow(QStringLiteral("Mitglieds-Nr UV-Träger"), uvMitglied);

    auto* seite1L = new QGridLayout(seite1);
    seite1L->addWidget(adresse, 0, 0);
    seite1L->addWidget(faAdresse, 0, 1);
    seite1L->addLayout(bankForm, 1, 0, 2, 1);
    seite1L->addWidget(kkPanel, 1, 1);
    seite1L->addWidget(euroPanel, 2, 1);
    seite1L->setRowStretch(3, 1);
    seite1L->setColumnStretch(0, 1);
    seite1L->setColumnStretch(1, 1);

    // --- page 2: federal state ---
    auto* seite2 = new QWidget(reiter_);
    // The combo starts with nothing selected. `bundeslandAusNummer` selects the entry once the
    // data control has placed the stored number in `landNr_`.
    land_ = new QComboBox(seite2);
    land_->setObjectName(QStringLiteral("Combo3"));
    land_->setToolTip(QStringLiteral("Bundesland auswählen"));
    land_->addItems(Bundeslaender());
    land_->setCurrentIndex(-1);
    // The hidden label carries the state number, which is the combo index plus 1. This label, not
    // the combo, is what is bound to the "Bundesland" column.
    landNr_ = new QLabel(seite2);
    landNr_->setObjectName(QStringLiteral("Label2"));
    landNr_->setVisible(false);
    landeswerte_ = new steuerelemente::Gitter(seite2);
    landeswerte_->setObjectName(QStringLiteral("SSDBGrid2"));
    landeswerte_->ungebunden({spalte(QStringLiteral("Sachverhalt"), QStringLiteral("Sachverhalt"), dao::Typ::Text),
                              spalte(QStringLiteral("Wert"), LandeswerteSpaltentitel(m_.AbrJahr), dao::Typ::Text)});
    landeswerte_->modell()->setzeErlaubt(false, false, false);
    landeswerte_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    auto* landesTitel = new QLabel(QStringLiteral("Landesabhängige Angaben"), seite2);
    landesTitel->setAlignment(Qt::AlignCenter);
    landesTitel->setFrameShape(QFrame::StyledPanel);
    auto* seite2L = new QVBoxLayout(seite2);
    seite2L->addWidget(land_);
    seite2L->addWidget(landNr_);
    seite2L->addWidget(landesTitel);
    seite2L->addWidget(landeswerte_, 1);

    // --- page 3: general average target hours ---
    auto* seite3 = new QWidget(reiter_);
    // The averages are loaded and written for this year only. Changes to `m_.AbrJahr` after
    // construction do not move the grid to another year.
    durchschnittJahr_ = m_.AbrJahr;
    auto* dTitel = new QLabel(DurchschnittswerteTitel(durchschnittJahr_), seite3);
    dTitel->setObjectName(QStringLiteral("DurchschnittTitel"));
    dTitel->setAlignment(Qt::AlignCenter);
    dTitel->setFrameShape(QFrame::StyledPanel);
    durchschnitt_ = new steuerelemente::Gitter(seite3);
    durchschnitt_->setObjectName(QStringLiteral("SSDBGrid1"));
    const QString zahl = QStringLiteral("###,##0.00;-###,##0.00; ; ;");
    steuerelemente::GitterSpalte monat = spalte(QStringLiteral("Monat"), QStringLiteral("Monat"), dao::Typ::Text);
    // The month column is locked, so only the hour and day cells take input.
    monat.gesperrt = true;
    durchschnitt_->ungebunden({monat, spalte(QStringLiteral("Soll-Stunden"), QStringLiteral("Soll-Stunden"), dao::Typ::Single, zahl),
                               spalte(QStringLiteral("Soll-Tage"), QStringLiteral("Soll-Tage"), dao::Typ::Single, zahl)});
    durchschnitt_->modell()->setzeErlaubt(false, true, false);
    durchschnitt_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    auto* seite3L = new QVBoxLayout(seite3);
    seite3L->addWidget(dTitel);
    seite3L->addWidget(durchschnitt_, 1);

    // --- page 4: remark ---
    auto* seite4 = new QWidget(reiter_);
    auto* bemerkung = new steuerelemente::MemoEingabe(seite4);
    bemerkung->setObjectName(QStringLiteral("Text1_14"));
    bemerkung->setToolTip(QStringLiteral("Freier Bemerkungstext"));
    bemerkung->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* seite4L = new QVBoxLayout(seite4);
    seite4L->addWidget(bemerkung);

    reiter_->addTab(seite1, QString());
    reiter_->addTab(seite2, QString());
    reiter_->addTab(seite3, QString());
    reiter_->addTab(seite4, QString());
    // The labels are split on "|" and given to the four tabs in the order they were added, with
    // the & mnemonics choosing the tab by digit.
    reiter_->setzeBeschriftungen(QStringLiteral("&1-Allgemeines|&2-Bundesland|&3-Durchschnittswerte|&4-Bemerkung"));

    // --- toolbar ---
    leiste_ = new steuerelemente::SchluesselLeiste(QStringLiteral("Toolbar1"), this);
    // The keys "Drucken", "Lohnkonto" and "Schließen" given here are the strings `befehl` compares
    // against.
    leiste_->setObjectName(QStringLiteral("Toolbar1"));
    leiste_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    leiste_->knopfHinzufuegen(QStringLiteral("&Drucken"), QStringLiteral("Drucken"), QStringLiteral("Drucken"),
                              QStringLiteral("Mandanten-Daten ausdrucken"), frame::Bild2(QStringLiteral("Drucken")));
    leiste_->knopfHinzufuegen(QStringLiteral("&Lohnkto (Fa)"), QStringLiteral("Lohnkonto"), QStringLiteral("Lohnkonto"),
                              QStringLiteral("Firmen-Lohnkonto anzeigen"), frame::Bild2(QStringLiteral("Lohnkonto")));
    leiste_->addSeparator();
    leiste_->knopfHinzufuegen(QStringLiteral("Schließen"), QStringLiteral("Schließen"), QStringLiteral("Schließen"),
                              QStringLiteral("Arbeitsfenster schließen"), frame::Bild2(QStringLiteral("Schließen")));
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, &MandantFenster::befehl);

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 4);
    haupt->addLayout(kopf);
    haupt->addWidget(reiter_, 1);
    haupt->addWidget(leiste_);

    // --- bindings ---
    using FB = steuerelemente::FeldBindung;
    // Each binding holds the data field, the widget, an optional lower and upper limit, and a
    // caption. Only the number has limits: 1 to 999999.
    felderBinden({
        FB{QStringLiteral("Nr"), nummer, 1, 999999, {}, QStringLiteral("Nummer")},
        FB{QStringLiteral("Suchname"), suchname, {}, {}, {}, QStringLiteral("Such&name")},
        FB{QStringLiteral("Betriebs-Nr"), betriebsNr, {}, {}, {}, QStringLiteral("&Betriebs-Nr")},
        FB{QStringLiteral("Finanzamt-Nr"), finanzamtNr, {}, {}, {}, QStringLiteral("Finanzamt-Nr")},
        FB{QStringLiteral("Telefon"), telefon, {}, {}, {}, QStringLiteral("&Telefon")},
        FB{QStringLiteral("Fax"), fax, {}, {}, {}, QStringLiteral("&Fax")},
        FB{QStringLiteral("Steuer-Nr"), steuerNr, {}, {}, {}, QStringLiteral("&Steuer-Nr")},
        FB{QStringLiteral("InsolvenzgeldUmlageBefreiung"), befreit, {}, {}, {}, QStringLiteral("Befreit von der Insolvenzgeldumlage")},
        FB{QStringLiteral("Adresse 1"), adr[0]},
        FB{QStringLiteral("Adresse 2"), adr[1]},
        FB{QStringLiteral("Adresse 3"), adr[2]},
        FB{QStringLiteral("Finanzamt Adresse 1"), faAdr[0]},
        FB{QStringLiteral("Finanzamt Adresse 2"), faAdr[1]},
        FB{QStringLiteral("Finanzamt Adresse 3"), faAdr[2]},
        FB{QStringLiteral("Krankenkassen-Nr"), kasse_},
        FB{QStringLiteral("BankNr"), bank_, {}, {}, {}, QStringLiteral("Bank")},
        FB{QStringLiteral("KontoNr"), kontoNr, {}, {}, {}, QStringLiteral("Konto-Nr")},
        FB{QStringLiteral("BankIBAN"), iban, {}, {}, {}, QStringLiteral("&IBAN")},
        FB{QStringLiteral("Kontoinhaber"), inhaber, {}, {}, {}, QStringLiteral("Konto&inhaber")},
        FB{QStringLiteral("BetriebsNrUnfallversicherungsträger"), uvBetrieb, {}, {}, {}, QStringLiteral("Betriebs-Nr UV-Träger")},
        FB{QStringLiteral("MitgliedsNrUnfallversicherungsträger"), uvMitglied, {}, {}, {}, QStringLiteral("Mitglieds-Nr UV-Träger")},
        FB{QStringLiteral("Bundesland"), landNr_},
        FB{QStringLiteral("Bemerkung"), bemerkung},
    });

    // --- handlers ---
    const auto hilfeFn = [this](const QString& t) { hilfe(t); };
    // Both lookup lists send their status texts through the same help line as the rest of the
    // window.
    bank_->hilfe = hilfeFn;
    kasse_->hilfe = hilfeFn;
    // Each time the data control moves to a row, including the load at the end of this
    // constructor, the stored state number is turned back into the combo selection and the values
    // grid.
    connect(daten1_, &steuerelemente::Datensteuerung::Reposition, this, &MandantFenster::bundeslandAusNummer);
    connect(land_, &QComboBox::activated, this, &MandantFenster::bundeslandGewaehlt);
    connect(euro_, &QPushButton::clicked, this, &MandantFenster::euroUmstellung);
    connect(neueBank_, &QPushButton::clicked, this, &MandantFenster::neueBankAnlegen);
    // The grids on hidden pages have no width of their own yet, so the widths are recomputed
    // whenever another page is shown.
    connect(reiter_, &QTabWidget::currentChanged, this, [this] { spaltenbreitenSetzen(); });
    // These widgets get a help text when they take focus, through `eventFilter`.
    for (QWidget* w : {static_cast<QWidget*>(land_), static_cast<QWidget*>(landeswerte_), static_cast<QWidget*>(euro_),
                       static_cast<QWidget*>(neueBank_), static_cast<QWidget*>(reiter_->tabBar())})
        w->installEventFilter(this);

    steuerelemente::RecordsetModel* dm = durchschnitt_->modell();
    connect(dm, &steuerelemente::RecordsetModel::vorUpdate, this, [this](bool& abbrechen) {
        (void)abbrechen;   // a failed write keeps what was typed in the grid; the row may be left
        // Nothing is written before the first activation. Row z maps to month z+1, so row 2 stores
        // March; a row outside 0–11 is ignored. The value is stored directly with
        // `DurchschnittswertSpeichern`, not through the data control.
        if (!fensterBereit_)
            return;
        steuerelemente::RecordsetModel* mo = durchschnitt_->modell();
        const int z = mo->geaenderteZeile();
        if (z < 0 || z > 11)
            return;
        DurchschnittswertSpeichern(m_, durchschnittJahr_, z + 1, mo->wert(z, 1), mo->wert(z, 2));
    });
    connect(dm, &steuerelemente::RecordsetModel::eingabeFehler, this,
            [this](int spalte, long nummer, const QString& beschreibung, bool& meldungZeigen) {
                // The grid's own message is suppressed in favor of one that names the column
                // caption, the text typed in the current row, the error number and the
                // description, joined by carriage returns.
                meldungZeigen = false;
                const QString eingabe = durchschnitt_->modell()->eingabeText(durchschnitt_->aktuelleZeile(), spalte);
                dialoge::MsgBox(QStringLiteral("Fehler in Spalte: ") + durchschnitt_->modell()->spalte(spalte).caption +
                                    QStringLiteral("\rText: ") + eingabe + QStringLiteral("\rFehler-Nr: ") + QString::number(nummer) +
                                    QStringLiteral("\rBeschreibung: ") + beschreibung,
                                dialoge::vbInformation, windowTitle());
            });
    // A successful update shows no message.
    connect(dm, &steuerelemente::RecordsetModel::nachUpdate, this, [](bool& meldungZeigen) { meldungZeigen = false; });
    connect(durchschnitt_, &steuerelemente::Gitter::tasteRunter, this, [this](int& taste, Qt::KeyboardModifiers) {
        // F6 copies the value in the same column from the row above, then sends a Tab so the
        // cursor moves on, much as a repeat-entry key would. For example, F6 in May's Soll-Stunden
        // cell takes April's hours. `taste` is set to 0 so the grid does not also handle the key.
        // With no current row or on the month column, the key is swallowed and nothing else
        // happens. On the first row no value is copied, but the Tab is still sent.
        if (taste != Qt::Key_F6)
            return;
        const int z = durchschnitt_->aktuelleZeile();
        const int s = durchschnitt_->aktuelleSpalte();
        taste = 0;
        if (z < 0 || s < 1)
            return;
        if (z > 0)
            durchschnitt_->modell()->spalteAendern(z, s, durchschnitt_->modell()->wert(z - 1, s));
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(durchschnitt_, &tab);
    });

    // --- loading ---
    daten1_->Refresh();
    // This runs after `Refresh`, which loaded the row and, through `Reposition`, the state. Next
    // the averages are filled, then the euro start year is shown. `false` leaves the euro button
    // disabled until a later activation.
    durchschnittFuellen();
    euroStandZeigen(false);
    resize(760, 520);
}

MandantFenster::~MandantFenster() = default;

// Looks up the widget bound to a Mandanten data field through the data control.
QWidget* MandantFenster::feld(const QString& datenfeld) const { return daten1_->steuerelement(datenfeld); }

void MandantFenster::hilfe(const QString& text) const { m_.umgebung().Hilfe(text); }

// ---- federal state and its statutory values ----

void MandantFenster::bundeslandAusNummer()
{
    // An unknown or empty number clears the combo without touching the values grid. A known number
    // selects its entry and rebuilds the grid, just as a choice by the user does.
    const int pos = BundeslandPosition(landNr_->text());
    if (pos < 0) {
        land_->setCurrentIndex(-1);
        return;
    }
    land_->setCurrentIndex(pos);
    bundeslandGewaehlt(pos);
}

void MandantFenster::bundeslandGewaehlt(int index)
{
    if (index < 0)
        return;
    // The index is stored 1-based: the first entry, index 0, becomes "1".
    landNr_->setText(QString::number(index + 1));
    LandeswerteAnzeigen();
}

void MandantFenster::LandeswerteAnzeigen()
{
    steuerelemente::RecordsetModel* mo = landeswerte_->modell();
    // Painting is switched off while the rows are removed and added again, then switched back on
    // at the end.
    landeswerte_->setUpdatesEnabled(false);
    mo->RemoveAll();
    // With no selection the index is -1, so `land` is 0 and the grid stays empty after
    // `RemoveAll`.
    const int land = land_->currentIndex() + 1;
    if (land >= 1) {
        QDate euro;
        try {
            // If the euro date cannot be read, the values are looked up with an invalid date
            // instead of the error being raised further.
            euro = EuroDatumLesen(m_);
        } catch (const basis::Fehler&) {
        }
        for (const Landeswert& w : Landeswerte(m_.AbrJahr, m_.AbrMonat, land, m_.InsolvenzgeldUmlageBefreit, euro)) {
            // ";" adds a row with two empty cells, which the next lines fill with the item and its
            // value.
            mo->AddItem(QStringLiteral(";"));
            const int z = mo->zeilenAnzahl() - 1;
            mo->setzeUngebunden(z, 0, w.sachverhalt);
            mo->setzeUngebunden(z, 1, w.wert);
        }
    }
    landeswerte_->setUpdatesEnabled(true);
}

// ---- general average target hours ----

void MandantFenster::durchschnittFuellen()
{
    steuerelemente::RecordsetModel* mo = durchschnitt_->modell();
    mo->RemoveAll();
    // There is one value for each month. An hours or days value that is absent is shown as an
    // empty cell; a present value is converted to float to match the grid's Single columns.
    const std::array<Sollwert, 12> werte = DurchschnittswerteLaden(m_, durchschnittJahr_);
    for (int monat = 1; monat <= 12; ++monat) {
        mo->AddItem(QStringLiteral(";;"));
        const int z = monat - 1;
        const Sollwert& w = werte[static_cast<size_t>(z)];
        mo->setzeUngebunden(z, 0, hilfen::Monatsname(monat, true));
        mo->setzeUngebunden(z, 1, w.sollStunden ? QVariant(static_cast<float>(*w.sollStunden)) : QVariant());
        mo->setzeUngebunden(z, 2, w.sollTage ? QVariant(static_cast<float>(*w.sollTage)) : QVariant());
    }
}

// ---- storing, activation, closing ----

bool MandantFenster::speichern()
{
    // A pending grid edit, whether an open editor or a changed row, is committed first. That
    // commit goes through `vorUpdate` and stores the average. With no recordset, `speichern` stops
    // there and returns false.
    if (durchschnitt_->modell()->zeileGeaendert() || durchschnitt_->delegat()->offenerEditor())
        durchschnitt_->Update();
    if (!daten1_->Recordset().istGesetzt())
        return false;
    std::vector<FeldWert> werte;
    for (QWidget* w : daten1_->gebundeneSteuerelemente()) {
        const QString f = daten1_->datenfeld(w);
        // The state number is sent as an integer, or as Null when the label is blank; for example
        // "5" becomes 5. Every other bound widget gives its value through `steuerelementWert`.
        if (w == landNr_) {
            const QString t = landNr_->text().trimmed();
            werte.emplace_back(f, t.isEmpty() ? dao::Wert() : dao::Wert(t.toInt()));
        } else {
            werte.emplace_back(f, steuerelemente::steuerelementWert(w));
        }
    }
    // The bank and fund are passed as their display texts next to the field values. Only a
    // successful store notifies other windows, under the client number and with this window as the
    // source.
    const bool ok = MandantSpeichern(daten1_->Recordset(), werte, bank_->currentText(), kasse_->currentText());
    if (ok)
        m_.melder().melden(QStringLiteral("Mandanten"), m_.MandantNr, this);
    return ok;
}

void MandantFenster::euroStandZeigen(bool knopfSetzen)
{
    // If the euro date cannot be read or is invalid, the start-year field keeps what it showed
    // before.
    QDate d;
    try {
        d = EuroDatumLesen(m_);
    } catch (const basis::Fehler&) {
    }
    if (d.isValid())
        startjahr_->setzeWert(d.year());
    // With `knopfSetzen`, the button is visible only while no euro date exists, and enabled only
    // if the accounting year is also 1999 or later. For example, an accounting year of 1998 shows
    // the button but leaves it disabled.
    if (knopfSetzen) {
        euro_->setVisible(!d.isValid());
        euro_->setEnabled(!d.isValid() && m_.AbrJahr >= 1999);
    }
}

void MandantFenster::aktivieren()
{
    // The first call only marks the window ready, which also allows average edits to be written.
    // Each later activation rereads both lookup lists and resets the euro button.
    if (fensterBereit_) {
        bank_->neuLesen();
        kasse_->neuLesen();
        euroStandZeigen(true);
    }
    fensterBereit_ = true;
}

bool MandantFenster::event(QEvent* e)
{
    // The first Show queues an activation for the next turn of the event loop, which stays the
    // only activation for a window without an MDI frame. The re-check inside the timer skips the
    // call if something else activated the window first.
    if (e->type() == QEvent::Show && !fensterBereit_) {
        // The first activation of a window that is not an MDI child.
        QTimer::singleShot(0, this, [this] {
            if (!fensterBereit_)
                aktivieren();
        });
        // Connected once: a lambda cannot be a unique connection.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->property("zqAktivierung").toBool()) {
            sub->setProperty("zqAktivierung", true);
            connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates alt, Qt::WindowStates neu) {
                if (neu.testFlag(Qt::WindowActive) && !alt.testFlag(Qt::WindowActive))
                    aktivieren();
            });
        }
    }
    return steuerelemente::Fensterbasis::event(e);
}

void MandantFenster::closeEvent(QCloseEvent* e)
{
    // `geschlossen_` makes the store and the close logic run only once, even if close events
    // repeat. The store comes before `MandantFensterSchliessen`, and the data control is detached
    // last.
    if (!geschlossen_) {
        geschlossen_ = true;
        // Closing cannot be refused: a failed store was shown, and the globals follow the stored row.
        speichern();
        MandantFensterSchliessen(m_);
        // The row is stored (or its failure shown): the base has nothing left to ask or write.
        setzeDatensteuerung(nullptr);
    }
    steuerelemente::Fensterbasis::closeEvent(e);
}

void MandantFenster::resizeEvent(QResizeEvent* e)
{
    steuerelemente::Fensterbasis::resizeEvent(e);
    spaltenbreitenSetzen();
}

void MandantFenster::spaltenbreitenSetzen()
{
    // The grids share the area of their pages; a hidden page's grid has no width of its own yet.
    const int w = std::max(200, reiter_->width() - 60);
    // The width is `max(200, tab width - 60)`. For example, a tab 760 wide gives 700, so the state
    // grid gets 490 and 175 and the averages grid 280, 175 and 175. A narrow window gives at least
    // 140 and 50.
    landeswerte_->setColumnWidth(0, static_cast<int>(w * 0.7));
    landeswerte_->setColumnWidth(1, static_cast<int>(w * 0.25));
    durchschnitt_->setColumnWidth(0, static_cast<int>(w * 0.4));
    durchschnitt_->setColumnWidth(1, static_cast<int>(w * 0.25));
    durchschnitt_->setColumnWidth(2, static_cast<int>(w * 0.25));
}

bool MandantFenster::eventFilter(QObject* o, QEvent* e)
{
    // Only FocusIn produces a help text. The event is always passed on to the base, so focus
    // handling stays as it is.
    if (e->type() == QEvent::FocusIn) {
        if (o == land_)
            hilfe(QStringLiteral("Bitte das Bundesland auswählen"));
        else if (o == landeswerte_)
            hilfe(QStringLiteral("Diese Landeswerte sind vorhanden"));
        else if (o == euro_)
            hilfe(QStringLiteral("Euro-Umstellung durchführen"));
        else if (o == neueBank_)
            hilfe(QStringLiteral("Neue Bankverbindung anlegen"));
        else if (o == reiter_->tabBar())
            hilfe(QStringLiteral("Auswahl der Karteiseite"));
    }
    return steuerelemente::Fensterbasis::eventFilter(o, e);
}

// ---- commands ----

void MandantFenster::befehl(const QString& schluessel)
{
    // The row is stored first so the printout shows the stored values. Printing is limited to the
    // current row through its bookmark, any error in it is swallowed, and the help line is cleared
    // afterwards.
    if (schluessel == QLatin1String("Drucken")) {
        speichern();
        DruckAuftrag a;
        a.art = QStringLiteral("MandantenKartei");
        a.artWaehlbar = false;
        a.artVorgabe = 3;
        a.ohneSortierung = true;
        a.fensterTitel = windowTitle();
        a.datenquellen = {{QStringLiteral("Bank"), QStringLiteral("BankNr"), data::Mandant::TabBanken, false},
                          {QStringLiteral("Krankenkasse"), QStringLiteral("Krankenkassen-Nr"), data::Mandant::TabKrankenkassen, false}};
        dao::Recordset& rs = daten1_->Recordset();
        try {
            if (rs.istGesetzt()) {
                a.lesezeichen = {rs.GetBookmark()};
                BerichtDrucken(m_, rs, a);
            }
        } catch (const basis::Fehler&) {
        }
        hilfe(QString());
    } else if (schluessel == QLatin1String("Lohnkonto")) {
        // The row is stored before the payroll account opens. A set `lohnkontoOeffnen` hook takes
        // precedence; otherwise the frame opens the "LohnKonto" window with PersonalNummer -1.
        speichern();
        if (lohnkontoOeffnen)
            lohnkontoOeffnen();
        else if (frame::Rahmen* r = frame::rahmen())
            r->fensterOeffnen({QStringLiteral("LohnKonto"), false, false, {{QStringLiteral("PersonalNummer"), -1}}});
    } else if (schluessel == QStringLiteral("Schließen")) {
        close();
    }
}

void MandantFenster::euroUmstellung()
{
    // The row is stored first, and the conversion runs only if `EuroUmstellungMoeglich` allows it.
    // The year parameters are reset afterwards whether or not the dialog converted anything.
    speichern();
    if (!EuroUmstellungMoeglich(m_))
        return;
    if (euroDialogOeffnen) {
        euroDialogOeffnen();
    } else {
        MandantEuroUmstellung d(m_, this);
        d.exec();
    }
    m_.umgebung().JahresParameterSetzen(m_, true);
    // The start year is updated but the button's enabled state is not. The button is hidden only
    // if a euro date can now be read.
    euroStandZeigen(false);
    QDate d;
    try {
        d = EuroDatumLesen(m_);
    } catch (const basis::Fehler&) {
    }
    if (d.isValid())
        euro_->setVisible(false);
}

void MandantFenster::neueBankAnlegen()
{
    // The row is stored before the dialog opens. A number of 0 or less means no bank was created.
    // Otherwise the list is reread first, so the new bank is present before it is selected.
    speichern();
    const long nr = neueBankOeffnen ? neueBankOeffnen() : NeueBank::zeigen(m_, this);
    if (nr <= 0)
        return;
    bank_->neuLesen();
    bank_->setzeWert(QVariant(static_cast<qlonglong>(nr)));
}

bool MandantFenster::tasteVorschau(QKeyEvent* e)
{
    // Only Shift, Ctrl and Alt take part in the comparisons below. Returning true marks a key as
    // handled; any other key goes to the base.
    const Qt::KeyboardModifiers mod = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Shift+F2 opens the calculator with transfer switched on, through the hook when one is set,
    // otherwise as a modal dialog.
    if (e->key() == Qt::Key_F2 && mod == Qt::ShiftModifier) {
        if (rechnerOeffnen) {
            rechnerOeffnen(true);
        } else {
            frame::Rechner r(this);
            r.setzeUebernahme(true);
            r.exec();
        }
        return true;
    }
    if (mod == Qt::ControlModifier && e->key() == Qt::Key_D) {
        befehl(QStringLiteral("Drucken"));
        return true;
    }
    if (mod == Qt::ControlModifier && e->key() == Qt::Key_L) {
        befehl(QStringLiteral("Lohnkonto"));
        return true;
    }
    if (e->key() == Qt::Key_Escape && mod == Qt::NoModifier) {
        // Esc drops the averages grid's pending row, then closes the window.
        if (durchschnitt_->delegat()->offenerEditor() || durchschnitt_->modell()->zeileGeaendert())
            durchschnitt_->CancelUpdate();
        befehl(QStringLiteral("Schließen"));
        return true;
    }
    return steuerelemente::Fensterbasis::tasteVorschau(e);
}

// Escape from the base leads to the same close command as the toolbar.
void MandantFenster::escape() { befehl(QStringLiteral("Schließen")); }

void MandantRegistrieren()
{
    // The factory opens the window for the current client and returns nullptr when that client is
    // not open.
    frame::registriereFenster(QStringLiteral("Mandant"), [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new MandantFenster(m, eltern);
    });
}

} // namespace stammdaten::fenster
