/*
 * Builds the ELStAM window, with one read-only table per list and buttons that call the ELStAM
 * core and then reload every table through neuLaden, plus the read-only display of one employee's
 * registered rows. The tab index serves as the ELStAMListe value, and for the first three tabs it
 * also gives the entry kind as ELStAMArt 11 + index. The constructor starts the ERiC interface and
 * the destructor closes the certificate handle and ends it. The first showing defers aktivieren
 * until the window is on screen. Both windows print through listeDrucken, and the registered
 * factories read the font and values from the call's "daten" list.
 */
#include "elster/fenster/ELStAMFenster.h"

#include "data/Mandant.h"
#include "elster/ELStAM.h"
#include "elster/ElsterHilfen.h"
#include "elster/ElsterEinstellungen.h"
#include "elster/EricAufrufe.h"
#include "elster/fenster/ELStAMDirektEingabe.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "frame/fenster/TabellenDruckFenster.h"
#include "druck/DruckKontext.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "plattform/basis/Fehler.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/eric/Eric.h"
#include "plattform/eric/Fehlercodes.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace elster::fenster {
namespace {

// Header labels in the same order as the values fuellen writes for each row, so both lists must
// change together; column 0 holds LfdNr, which aktuelleLfdNr reads back as the row's key.
const QStringList Spalten = {u"LfdNr"_s, u"Pers.-Nr."_s, u"Suchname"_s, u"IdNr"_s, u"Status"_s, u"Referenzdatum AG"_s,
                             u"gültig ab"_s, u"StKl"_s, u"Kinderfreibeträge"_s, u"Hinweis"_s};

// An invalid date becomes empty text, so an unset date shows as an empty cell.
QString d(const QDate& x) { return x.isValid() ? x.toString(u"dd.MM.yyyy"_s) : QString(); }

// Rebuilds the whole table from the rows, one table row per ELStAMZeile in the order given, with
// every cell a new item.
void fuellen(QTableWidget* t, const QList<ELStAMZeile>& zeilen)
{
    // Shrinking to zero first drops every item of the previous content before the new row count is
    // set.
    t->setRowCount(0);
    t->setRowCount(static_cast<int>(zeilen.size()));
    for (int r = 0; r < zeilen.size(); ++r) {
        const ELStAMZeile& z = zeilen[r];
        // Status shows its text, or the raw number when ELStAMStatusText has none. The allowance
        // count is shown only when a tax class is set, in German notation: 1.5 becomes "1,5" and
        // 0.5 becomes "0,5".
        const QStringList werte = {QString::number(z.LfdNr), QString::number(z.PersonalNr), z.Suchname, z.Identifikationsnummer,
                                   ELStAMStatusText(z.Status).isEmpty() ? QString::number(z.Status) : ELStAMStatusText(z.Status),
                                   d(z.ReferenzdatumAG),
                                   d(z.gueltigAb), z.Steuerklasse ? QString::number(*z.Steuerklasse) : QString(),
                                   z.Steuerklasse ? QLocale(QLocale::German).toString(z.AnzahlKinderfreibetraege) : QString(),
                                   z.Verfahrenshinweis};
        // The table takes ownership of each new item.
        for (int c = 0; c < werte.size(); ++c)
            t->setItem(r, c, new QTableWidgetItem(werte[c]));
    }
    t->resizeColumnsToContents();
}

// Rows cannot be edited and are selected whole, one at a time, so currentRow always names a single
// entry for deleting or marking.
QTableWidget* neueTabelle(QWidget* eltern)
{
    auto* t = new QTableWidget(0, static_cast<int>(Spalten.size()), eltern);
    t->setHorizontalHeaderLabels(Spalten);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    return t;
}

// With autoDefault off, a button does not become the dialog's default just by getting focus.
QPushButton* knopf(const QString& text, QWidget* eltern)
{
    auto* b = new QPushButton(text, eltern);
    b->setAutoDefault(false);
    return b;
}

// The form of a new entry for the employee chosen in the search list: kind, dates, main employment
// and the desired allowance of a secondary one.
class NeueingabeDialog : public QDialog {
public:
    // The allowance is passed as text and only parsed on saving.
    NeueingabeDialog(data::Mandant& m, std::int32_t personalNr, const QString& suchname, ELStAMArt art, QWidget* eltern)
        : QDialog(eltern), m_(m), personalNr_(personalNr)
    {
        setObjectName(u"ELStAMNeueingabe"_s);
        setWindowTitle(u"ELStAM-Neueingabe"_s);
        auto* f = new QFormLayout;
        art_ = new QComboBox(this);
        art_->setObjectName(u"Art"_s);
        art_->addItems({u"Anmeldung"_s, u"Ummeldung"_s, u"Abmeldung"_s});
        // The entry kinds 11, 12 and 13 map to combo indexes 0, 1 and 2; speichern reverses this
        // with 11 + index.
        art_->setCurrentIndex(static_cast<int>(art) - 11);
        auto* personal = new QLabel(suchname + u" (Personal-Nr. "_s + QString::number(personalNr) + u")"_s, this);
        personal->setObjectName(u"Mitarbeiter"_s);
        auto datum = [this](const QString& name) {
            auto* e = new steuerelemente::DatumEingabe(this);
            e->setObjectName(name);
            // Reference and exit dates accept 2013 to 2100.
            e->setzeBereich(QDate(2013, 1, 1), QDate(2100, 12, 31));
            return e;
        };
        ref_ = datum(u"ReferenzdatumAG"_s);
        eintritt_ = datum(u"Eintrittsdatum"_s);
        // Only the entry date widens its lower bound to 1900, overriding the range the lambda set.
        eintritt_->setzeBereich(QDate(1900, 1, 1), QDate(2100, 12, 31));
        austritt_ = datum(u"Austrittsdatum"_s);
        haupt_ = new QCheckBox(u"&Hauptarbeitgeber"_s, this);
        haupt_->setObjectName(u"istHauptarbeitgeber"_s);
        // Main employment is preset, so the allowance field starts disabled.
        haupt_->setChecked(true);
        freibetrag_ = new steuerelemente::RealEingabe(this);
        freibetrag_->setObjectName(u"gewuenschterFreibetrag"_s);
        freibetrag_->setzeBereich(0, 999999.99);
        f->addRow(u"Mitarbeiter:"_s, personal);
        f->addRow(u"&Art:"_s, art_);
        f->addRow(u"&Referenzdatum AG:"_s, ref_);
        f->addRow(u"&Eintrittsdatum:"_s, eintritt_);
        f->addRow(QString(), haupt_);
        f->addRow(u"Gewünschter &Freibetrag:"_s, freibetrag_);
        f->addRow(u"Aus&trittsdatum:"_s, austritt_);
        auto* k = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        k->button(QDialogButtonBox::Ok)->setText(u"Speichern"_s);
        k->button(QDialogButtonBox::Cancel)->setText(u"Abbrechen"_s);
        connect(k, &QDialogButtonBox::accepted, this, &NeueingabeDialog::speichern);
        connect(k, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // A change of kind and a toggle of the main-employer box both recompute which fields are
        // enabled.
        connect(art_, &QComboBox::currentIndexChanged, this, &NeueingabeDialog::artGewechselt);
        connect(haupt_, &QCheckBox::toggled, this, &NeueingabeDialog::artGewechselt);
        auto* l = new QVBoxLayout(this);
        l->addLayout(f);
        l->addWidget(k);
        // Runs once here so the initial enabled state matches the preset kind.
        artGewechselt();
    }

private:
    // Index 0 (Anmeldung) enables the entry date and the main-employer box, and the allowance only
    // for a secondary employment. Index 2 (Abmeldung) enables the exit date. The reference date is
    // proposed only while it is still empty, so a typed date is never overwritten.
    void artGewechselt()
    {
        const int a = art_->currentIndex();
        eintritt_->setEnabled(a == 0);
        haupt_->setEnabled(a == 0);
        freibetrag_->setEnabled(a == 0 && !haupt_->isChecked());
        austritt_->setEnabled(a == 2);
        if (a == 2 && !ref_->istDatum()) {
            try {
                ref_->setzeWert(ELStAMAbmeldungReferenzdatum(*m_.MandantDB(), personalNr_, m_.heute()));
            } catch (const basis::Fehler&) {
                // Only a proposal: the clerk types the date when it cannot be read.
            }
        }
    }
    // A null value of the control gives an invalid QDate.
    static QDate datum(const steuerelemente::DatumEingabe* e)
    {
        const QVariant w = e->wert();
        return w.isNull() ? QDate() : w.toDate();
    }
    void speichern()
    {
        ELStAMNeueingabe e;
        // Reverses the preset: combo index 2 gives kind 13.
        e.art = static_cast<ELStAMArt>(11 + art_->currentIndex());
        e.PersonalNr = personalNr_;
        e.ReferenzdatumAG = datum(ref_);
        e.Eintrittsdatum = datum(eintritt_);
        e.istHauptarbeitgeber = haupt_->isChecked();
        e.Austrittsdatum = datum(austritt_);
        QString fehler;
        try {
            // The allowance is read only for a secondary employment with non-empty text; otherwise
            // the field keeps its default.
            if (!e.istHauptarbeitgeber && !freibetrag_->text().trimmed().isEmpty())
                e.gewuenschterFreibetrag = basis::Currency::ausText(freibetrag_->text());
        } catch (const basis::Fehler&) {
            // A text that is not an amount stops the save before the core is called.
            fehler = u"Der gewünschte Freibetrag \"%1\" ist kein Betrag."_s.arg(freibetrag_->text());
        }
        if (fehler.isEmpty()) {
            try {
                // The core returns its refusal as text; empty text means the entry was stored.
                fehler = ELStAMNeuEingeben(*m_.MandantDB(), e);
            } catch (const basis::Fehler& f) {
                fehler = u"Der Eintrag konnte nicht gespeichert werden: "_s + f.beschreibung();
            }
        }
        // On any error the dialog stays open, with its values kept, so the clerk can correct them.
        if (!fehler.isEmpty()) {
            dialoge::MsgBox(fehler, dialoge::vbNurOK | dialoge::vbKritisch, windowTitle());
            return;
        }
        // Accepting is the signal for neueEingabe to reload and switch tabs.
        accept();
    }

    data::Mandant& m_;
    std::int32_t personalNr_;
    QComboBox* art_;
    steuerelemente::DatumEingabe* ref_;
    steuerelemente::DatumEingabe* eintritt_;
    steuerelemente::DatumEingabe* austritt_;
    QCheckBox* haupt_;
    steuerelemente::RealEingabe* freibetrag_;
};

// The caption of the list's print: the tab caption without its access key prefix ("&1 ").
QString ohnePraefix(const QString& tabText) { return tabText.mid(3); }

// A print through the print path with the program's job (its surface shows the preview and asks
// for the printer), the list type preset and any type choosable; "Report ändern" prints again after
// the designer.
void listeDrucken(data::Mandant& m, const QString& sql, const QString& art, const QString& titel)
{
    // Without a client database nothing is printed and no message is shown.
    dao::Database* db = m.MandantDB();
    if (!db)
        return;
    try {
        // The recordset the report reads; it stays open across all repeated prints.
        dao::Recordset rs = db->OpenRecordset(sql, dao::dbOpenDynaset);
        bericht::JobWahl wahl;
        bericht::Job& job = *wahl.job;
        druck::DruckKontext& k = druck::kontext();
        // Each pass starts a fresh report choice and prints. The loop repeats while the context's
        // ReportWiederholen is set after printing.
        do {
            k.WahlBeginnen();
            k.ReportArtWaehlbar = true;
            k.ReportArtVorgabe = bericht::LL_PROJECT_LIST;
            // The choice reports a cancel through abbruch, which ends the loop without printing.
            bool abbruch = true;
            druck::ReportdateiWaehlen(m, art, abbruch);
            if (abbruch)
                break;
            std::vector<druck::DruckVariable> variablen{druck::DruckVariable{}};
            const std::vector<dao::Bookmark> lesezeichen{dao::Bookmark()};
            druck::DruckFenster fenster;
            fenster.Caption = titel;
            // The job may only use files from the report folder and the client's data folder.
            job.setzeErlaubteOrdner({k.ReportPfad, m.DatenPfad});
            int kopien = k.DruckKopien;
            const bool wiederholen = k.ReportWiederholen;
            druck::ReportDrucken(m, job, rs, k.ReportProjektTyp, false, lesezeichen, wiederholen, k.ReportDatei, k.AusgabeZiel,
                                 variablen, kopien, fenster);
            k.ReportWiederholen = wiederholen;
        } while (k.ReportWiederholen);
        rs.Close();
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die Liste konnte nicht gedruckt werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
    }
}

} // namespace

ELStAMFenster::ELStAMFenster(data::Mandant& m, QWidget* eltern) : QDialog(eltern), m_(m)
{
    // The interface is ready while the window is open: its certificate and its sending use it.
    eric::EricInitialisiere(QCoreApplication::applicationDirPath(), m_.DatenPfad);
    setObjectName(u"mElsterELStAM"_s);
    setWindowTitle(u"Elektronische Lohnsteuerkarten bearbeiten (ELStAM)"_s);
    tabs_ = new QTabWidget(this);
    // Tab i shows ELStAMListe i. Its caption gets the prefix "&1 ", "&2 " and so on, which
    // ohnePraefix later removes.
    for (int i = 0; i < ELStAMListenAnzahl; ++i) {
        auto* t = neueTabelle(tabs_);
        tabellen_.append(t);
        // "&1 " to "&8 ": Alt and the number reach a list; the print's report kind reads the caption behind it.
        tabs_->addTab(t, u"&%1 "_s.arg(i + 1) + ELStAMListenTitel(static_cast<ELStAMListe>(i)));
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        // The context menu offers only the table print of the current tab.
        connect(t, &QWidget::customContextMenuRequested, this, [this, t](const QPoint& p) {
            QMenu menue(this);
            menue.addAction(u"Tabellendruck durchführen"_s, this, [this] { tabellendruck(); });
            menue.exec(t->viewport()->mapToGlobal(p));
        });
    }
    auto* neu = knopf(u"&Neueingabe"_s, this);
    auto* loe = knopf(u"&Löschen"_s, this);
    auto* alle = knopf(u"Alle Lösc&hen"_s, this);
    alle->setObjectName(u"AlleLoeschen"_s);
    auto* gel = knopf(u"Als &gelesen markieren"_s, this);
    auto* sen = knopf(u"&Senden"_s, this);
    auto* abh = knopf(u"Listen &abholen"_s, this);
    auto* dir = knopf(u"&Direkteingabe"_s, this);
    auto* dru = knopf(u"D&rucken"_s, this);
    auto* zu = knopf(u"S&chließen"_s, this);
    connect(neu, &QPushButton::clicked, this, &ELStAMFenster::neueEingabe);
    connect(loe, &QPushButton::clicked, this, &ELStAMFenster::loeschen);
    connect(alle, &QPushButton::clicked, this, &ELStAMFenster::alleLoeschen);
    connect(gel, &QPushButton::clicked, this, &ELStAMFenster::gelesen);
    connect(sen, &QPushButton::clicked, this, &ELStAMFenster::senden);
    connect(abh, &QPushButton::clicked, this, &ELStAMFenster::abholen);
    connect(dir, &QPushButton::clicked, this, &ELStAMFenster::direktEingabe);
    connect(dru, &QPushButton::clicked, this, &ELStAMFenster::drucken);
    connect(zu, &QPushButton::clicked, this, &QDialog::reject);
    // "Alle Löschen" is enabled on the error lists (index FehlerUngelesen and above), "gelesen"
    // only on FehlerUngelesen, and "Senden" on the lists up to AbmeldungenZuSenden. Deleting works
    // on the lists up to GesendetNichtBestaetigt and on the error lists, so lists in between
    // cannot be deleted from.
    auto zustand = [this, gel, sen, loe, alle] {
        const int i = tabs_->currentIndex();
        alle->setEnabled(i >= static_cast<int>(ELStAMListe::FehlerUngelesen));
        gel->setEnabled(i == static_cast<int>(ELStAMListe::FehlerUngelesen));
        sen->setEnabled(i <= static_cast<int>(ELStAMListe::AbmeldungenZuSenden));
        loe->setEnabled(i <= static_cast<int>(ELStAMListe::GesendetNichtBestaetigt) || i >= static_cast<int>(ELStAMListe::FehlerUngelesen));
    };
    // Recomputed on every tab change; the call at the end of the constructor covers the first tab.
    connect(tabs_, &QTabWidget::currentChanged, this, zustand);
    auto* k = new QHBoxLayout;
    for (QPushButton* b : {neu, loe, alle, gel, sen, abh, dir, dru})
        k->addWidget(b);
    k->addStretch();
    k->addWidget(zu);
    auto* l = new QVBoxLayout(this);
    l->addWidget(tabs_);
    l->addLayout(k);
    // All eight tab captions visible without scrolling where the screen allows it; never wider or
    // taller than the screen (the tab bar scrolls on a narrow one).
    QSize groesse(1440, 560);
    // Example: an available screen of 1366×728 bounds the size by 1326×668, giving 1326×560.
    if (const QScreen* s = screen())
        groesse = groesse.boundedTo(s->availableGeometry().size() - QSize(40, 60));
    resize(groesse);
    neuLaden();
    zustand();
}

// All lists are reread from the database.
void ELStAMFenster::neuLaden()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    for (int i = 0; i < ELStAMListenAnzahl; ++i) {
        try {
            fuellen(tabellen_[i], ELStAMListeLesen(*db, static_cast<ELStAMListe>(i)));
        } catch (const basis::Fehler& f) {
            // The first failing list stops the reload, so later tables keep their previous
            // content.
            dialoge::MsgBox(u"Die Liste konnte nicht gelesen werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
            return;
        }
    }
}

// A default-constructed QFont means no font was given, and the current font is kept. The year is
// only stored.
void ELStAMFenster::daten(const QFont& schrift, int jahr)
{
    if (schrift != QFont())
        setFont(schrift);
    jahr_ = jahr;
}

void ELStAMFenster::titelSetzen()
{
    // The suffix shows that only test sendings are possible.
    setWindowTitle(u"Elektronische Lohnsteuerkarten bearbeiten (ELStAM)"_s + (testmodus_ ? u" (nur Testsendungen möglich)"_s : QString()));
}

void ELStAMFenster::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+T asks before toggling and refreshes the title. The key is consumed whether the answer
    // is yes or no.
    if (e->key() == Qt::Key_T && (e->modifiers() & Qt::ControlModifier)) {
        if (dialoge::MsgBox(testmodus_ ? u"Umschalten auf Echtfall-Verarbeitung?"_s : u"Umschalten auf Testbetrieb?"_s,
                            dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2)
            == dialoge::vbJa) {
            testmodus_ = !testmodus_;
            titelSetzen();
        }
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns 0 when there is no table, no current row or no cell in column 0; 0 stands for "nothing
// chosen". A cell whose text is not a number also gives 0.
std::int32_t ELStAMFenster::aktuelleLfdNr() const
{
    const QTableWidget* t = tabellen_.value(tabs_->currentIndex());
    if (!t || t->currentRow() < 0 || !t->item(t->currentRow(), 0))
        return 0;
    return t->item(t->currentRow(), 0)->text().toInt();
}

ELStAMFenster::~ELStAMFenster()
{
    // Only a positive handle was opened, so only such a handle is closed. The interface is ended
    // in every case, pairing with the constructor's start.
    if (zertifikat_ > 0)
        eric::EricCloseHandleToCertificate(zertifikat_);
    eric::EricBeende();
}

void ELStAMFenster::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // aktiviert_ makes activation run on the first showing only, not after the window is hidden
    // and shown again.
    if (aktiviert_)
        return;
    aktiviert_ = true;
    // After the window is on screen, so that the messages and the certificate window stand over it.
    QTimer::singleShot(0, this, [this] { aktivieren(); });
}

// At most two attempts: if opening fails, a message is shown, the certificate window runs modally,
// and the open is retried once. A second failure ends the loop.
bool ELStAMFenster::aktivieren()
{
    const QString cr = u"\r"_s;
    bool zertifikatGezeigt = false;
    for (;;) {
        QString pfad;
        // On success the open fills zertifikat_ by reference; pfad tells whether a certificate
        // path is set.
        const std::int32_t code = ELStAMZertifikatOeffnen(m_, zertifikat_, &pfad);
        if (code == 0)
            break;
        if (zertifikatGezeigt)
            break;
        // With a path set the message explains the authentication error; without one it explains
        // the duty to authenticate.
        if (!pfad.isEmpty())
            dialoge::MsgBox(AuthentifizierungFehlerText(code, u"Zertifikatsangaben"_s), dialoge::vbAusruf, windowTitle());
        else
            dialoge::MsgBox(AuthentifizierungPflichtText(2013, u"ELStAM-An-, Um- und Abmeldungen"_s), dialoge::vbAusruf, windowTitle());
        const frame::FensterAufruf aufruf{u"mElsterZertifikat"_s, true, false,
                                          {{u"daten"_s, u"46213"_s}, {u"ZertifakatOK"_s, true}, {u"AuthOK"_s, false}}};
        // The certificate window is created through the factory and deleted when this scope ends.
        std::unique_ptr<QWidget> w(frame::fensterErzeugen(aufruf, this));
        if (auto* d = qobject_cast<QDialog*>(w.get()))
            d->exec();
        zertifikatGezeigt = true;
    }
    // Even a return code of 0 is refused when no positive handle came back.
    if (zertifikat_ <= 0) {
        dialoge::MsgBox(u"Ohne korrekte und vollständige Angaben zur Authentifizierung können"_s + cr
                            + u"ab 2013 leider keine ELStAM-Daten versandt werden."_s,
                        dialoge::vbAusruf, windowTitle());
        reject();
        return false;
    }
    // Declining the data-protection notice also closes the window.
    if (!ElsterDatenschutzBestaetigt()) {
        reject();
        return false;
    }
    return true;
}

void ELStAMFenster::neueEingabe()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    std::int32_t nr = 0;
    QString suchname;
    try {
        // The employee of the entry: the search list over all employees; the choice moves this recordset.
        dao::Recordset personal = db->OpenRecordset(u"SELECT * FROM Personal ORDER BY Nr"_s, dao::dbOpenDynaset);
        frame::SuchlisteMaske s(this);
        s.setzeSonderTitel(u"Personal auswählen für Neueingabe ELStAM-Daten"_s);
        // The search list positions this recordset on the chosen employee, which is then read from
        // its fields.
        s.SuchArt(&personal, true, false, QString(), 1, db);
        s.exec();
        // No bookmark or a position outside the recordset means no employee was chosen.
        if (!s.SuchBookmark() || personal.Eof() || personal.Bof())
            return;
        nr = static_cast<std::int32_t>(personal["Nr"].alsLong());
        suchname = personal["Suchname"].alsText();
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die Mitarbeiter konnten nicht gelesen werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
        return;
    }
    const int i = tabs_->currentIndex();
    // The kind is preset from the current tab: tabs 0 to 2 give kinds 11 to 13, and every other
    // tab gives Anmeldung.
    const ELStAMArt art = i <= static_cast<int>(ELStAMListe::AbmeldungenZuSenden) ? static_cast<ELStAMArt>(11 + i) : ELStAMArt::Anmeldung;
    NeueingabeDialog dlg(m_, nr, suchname, art, this);
    if (dlg.exec() == QDialog::Accepted) {
        neuLaden();
        // After saving, the combo index chosen in the dialog (0 to 2) selects the tab of the same
        // index. This works because the combo's object name is "Art" and the dialog still exists
        // here.
        tabs_->setCurrentIndex(static_cast<int>(dlg.findChild<QComboBox*>(u"Art"_s)->currentIndex()));
    }
}

void ELStAMFenster::loeschen()
{
    const std::int32_t lfd = aktuelleLfdNr();
    if (!lfd) {
        dialoge::MsgBox(u"Bitte wählen Sie zuerst eine Zeile aus."_s, dialoge::vbNurOK | dialoge::vbInformation);
        return;
    }
    // Only on the sent-but-unconfirmed list is there a question, and the core is told it is
    // deleting a sending. Rows on other lists are deleted without asking.
    const bool gesendet = tabs_->currentIndex() == static_cast<int>(ELStAMListe::GesendetNichtBestaetigt);
    if (gesendet
        && dialoge::MsgBox(u"Möchten Sie die aktuelle Sendung löschen?"_s, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2)
               != dialoge::vbJa)
        return;
    try {
        ELStAMLoeschen(*m_.MandantDB(), lfd, gesendet);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die Zeile konnte nicht gelöscht werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
    }
    // Reloads even after a failed delete, so the tables show what was actually stored.
    neuLaden();
}

void ELStAMFenster::alleLoeschen()
{
    const int i = tabs_->currentIndex();
    // Outside the error lists the call does nothing, matching the disabled button.
    if (i < static_cast<int>(ELStAMListe::FehlerUngelesen))
        return;
    if (dialoge::MsgBox(u"Möchten Sie alle angezeigten Fehler löschen?"_s, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2)
        != dialoge::vbJa)
        return;
    try {
        // The flag is true only on the list of read errors, so the core knows which error list to
        // clear.
        ELStAMFehlerAlleLoeschen(*m_.MandantDB(), i == static_cast<int>(ELStAMListe::FehlerGelesen));
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die Fehler konnten nicht gelöscht werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
    }
    neuLaden();
}

void ELStAMFenster::gelesen()
{
    const std::int32_t lfd = aktuelleLfdNr();
    // Does nothing without a chosen row or outside the unread-error list.
    if (!lfd || tabs_->currentIndex() != static_cast<int>(ELStAMListe::FehlerUngelesen))
        return;
    try {
        ELStAMFehlerGelesen(*m_.MandantDB(), lfd);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die Zeile konnte nicht geändert werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
    }
    neuLaden();
}

void ELStAMFenster::senden()
{
    const int i = tabs_->currentIndex();
    if (i > static_cast<int>(ELStAMListe::AbmeldungenZuSenden))
        return;
    // Tab 0 sends kind 11, tab 1 kind 12, tab 2 kind 13.
    const ELStAMArt art = static_cast<ELStAMArt>(11 + i);
    ELStAMArbeitgeber ag;
    // Missing employer data comes back as text naming what is missing, and the sending stops
    // there.
    if (const QString fehlt = ELStAMArbeitgeberLesen(m_, ag); !fehlt.isEmpty()) {
        dialoge::MsgBox(fehlt, dialoge::vbNurOK | dialoge::vbAusruf, windowTitle());
        return;
    }
    // The current time is passed as the sending time.
    const ELStAMSendung s = ELStAMSenden(m_, art, ag, QDateTime::currentDateTime());
    if (!s.Meldung.isEmpty())
        // Not transmitted is an outcome of its own, not a fault: a plain message naming the outbox file.
        dialoge::MsgBox(s.Meldung, dialoge::vbNurOK
                                       | (s.Uebermittelt || s.Code == eric::NichtUebermittelt ? dialoge::vbInformation
                                                                                              : dialoge::vbKritisch));
    neuLaden();
}

void ELStAMFenster::abholen()
{
    // The test mode starts a retrieval from an empty table when the user wants it.
    if (testmodus_
        && dialoge::MsgBox(u"Sollen die vorhandenen ELStAM's gelöscht werden?"_s,
                           dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2)
               == dialoge::vbJa) {
        try {
            ELStAMAlleLoeschen(*m_.MandantDB());
        } catch (const basis::Fehler& f) {
            dialoge::MsgBox(u"Die ELStAM-Daten konnten nicht gelöscht werden: "_s + f.beschreibung(),
                            dialoge::vbNurOK | dialoge::vbKritisch);
        }
        neuLaden();
    }
    dialoge::MsgBox(u"Das Abholen der ELStAM-Listen ist nicht möglich: Das Programm überträgt nichts an die Finanzverwaltung, "
                    "daher kann keine Antwort eintreffen.\r\nBestätigte Merkmale tragen Sie über die Direkteingabe ein."_s,
                    dialoge::vbNurOK | dialoge::vbInformation);
}

void ELStAMFenster::direktEingabe()
{
    // Edits go straight into the table, hence the question first. After the modal dialog closes
    // the lists are reloaded whatever happened in it.
    if (dialoge::MsgBox(u"Möchten Sie die ELStAM-Daten direkt bearbeiten?"_s,
                        dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2)
        != dialoge::vbJa)
        return;
    ELStAMDirektEingabe dlg(m_, this);
    dlg.exec();
    neuLaden();
}

// Example: a tab caption "&2 Liste" gives the report kind "ELStAMListe". Removing three characters
// assumes a one-digit tab number.
QString ELStAMFenster::berichtsArt() const { return u"ELStAM"_s + ohnePraefix(tabs_->tabText(tabs_->currentIndex())); }

void ELStAMFenster::drucken()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    QString sql;
    try {
        // The current tab's list also selects the SQL the report reads.
        sql = ELStAMListeSql(*db, static_cast<ELStAMListe>(tabs_->currentIndex()));
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die Liste konnte nicht gelesen werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
        return;
    }
    listeDrucken(m_, sql, berichtsArt(), windowTitle());
}

void ELStAMFenster::tabellendruck(const std::function<void(frame::TabellenVorschau&)>& bedienen)
{
    // The current table is printed with "ELStAM: " and the caption without its prefix as the
    // title.
    frame::TabellenDruckEinrichten(tabellen_.value(tabs_->currentIndex()),
                                   u"ELStAM: "_s + ohnePraefix(tabs_->tabText(tabs_->currentIndex())), bedienen);
}

ELStAMAnzeige::ELStAMAnzeige(data::Mandant& m, const QString& info, std::int32_t personalNr, QWidget* eltern, const QFont& schrift)
    : QDialog(eltern), m_(m), personalNr_(personalNr)
{
    // A default-constructed QFont keeps the inherited font.
    if (schrift != QFont())
        setFont(schrift);
    setObjectName(u"mELStAMAnzeige"_s);
    setWindowTitle(u"ELStAM-Daten anzeigen"_s);
    auto* text = new QLabel(info, this);
    text->setObjectName(u"Info"_s);
    tabelle_ = neueTabelle(this);
    try {
        // Without a client database the table stays empty and no message is shown.
        if (m.MandantDB())
            fuellen(tabelle_, ELStAMAngemeldeteZeilen(*m.MandantDB(), personalNr));
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die ELStAM-Daten konnten nicht gelesen werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
    }
    auto* dru = knopf(u"D&rucken"_s, this);
    auto* zu = knopf(u"S&chließen"_s, this);
    connect(dru, &QPushButton::clicked, this, &ELStAMAnzeige::drucken);
    connect(zu, &QPushButton::clicked, this, &QDialog::reject);
    auto* k = new QHBoxLayout;
    k->addStretch();
    k->addWidget(dru);
    k->addWidget(zu);
    auto* l = new QVBoxLayout(this);
    l->addWidget(text);
    l->addWidget(tabelle_);
    l->addLayout(k);
    resize(1000, 400);
}

// Prints the registered rows of the same employee the table shows.
void ELStAMAnzeige::drucken() { listeDrucken(m_, ELStAMAngemeldetSql(personalNr_), u"ELStAMAngemeldet"_s, windowTitle()); }

namespace {

// Copies name, size and style flags from the frame's font record.
QFont alsFont(const dialoge::Schrift& s)
{
    QFont f(s.name);
    f.setPointSizeF(s.groesse);
    f.setBold(s.fett);
    f.setItalic(s.kursiv);
    f.setUnderline(s.unterstrichen);
    f.setStrikeOut(s.durchgestrichen);
    return f;
}

// The font of a "daten" value: the frame's font record as the menu hands it over, or a QFont.
std::optional<QFont> schriftAus(const QVariant& v)
{
    // Accepts either the frame's font record or a QFont; any other value gives no font.
    if (v.userType() == qMetaTypeId<dialoge::Schrift>())
        return alsFont(v.value<dialoge::Schrift>());
    if (v.userType() == QMetaType::QFont)
        return v.value<QFont>();
    return std::nullopt;
}

} // namespace

ELStAMAnzeige* ELStAMAnzeigeErzeugen(data::Mandant& m, const frame::FensterAufruf& a, QWidget* eltern)
{
    // When the first element is a font it is used and removed, so the info text is always at 0 and
    // the number at 1. Example: (font, "Info", 17) and ("Info", 17) both give "Info" and 17; only
    // the second uses the program font.
    QVariantList daten = a.eingaben.value(u"daten"_s).toList();
    QFont schrift = alsFont(frame::programm().ProgrammSchrift);
    if (!daten.isEmpty())
        if (const std::optional<QFont> f = schriftAus(daten.first())) {
            schrift = *f;
            daten.removeFirst();
        }
    return new ELStAMAnzeige(m, daten.value(0).toString(), daten.value(1).toInt(), eltern, schrift);
}

ELStAMFenster* ELStAMFensterErzeugen(data::Mandant& m, const frame::FensterAufruf& a, QWidget* eltern)
{
    const QVariantList daten = a.eingaben.value(u"daten"_s).toList();
    auto* w = new ELStAMFenster(m, eltern);
    // The first element gives the font when it is one, else the program font. The year comes from
    // the second element only when there are at least two, else from the client's payroll year.
    w->daten(schriftAus(daten.value(0)).value_or(alsFont(frame::programm().ProgrammSchrift)),
             daten.size() > 1 ? daten.value(1).toInt() : m.AbrJahr);
    return w;
}

void ELStAMRegistrieren()
{
    // Both factories return no window while no client is open.
    frame::registriereFenster(u"mElsterELStAM"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return ELStAMFensterErzeugen(m, a, eltern);
    });
    frame::registriereFenster(u"mELStAMAnzeige"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return ELStAMAnzeigeErzeugen(m, a, eltern);
    });
}

} // namespace elster::fenster
