/*
 * Provides the monthly-closing window. For the chosen month it builds a booking list with
 * BuchungslisteBerechnen and shows it in a table through BuchungslisteModell, with debit and
 * credit totals and a status text. From there the list can be printed, exported or used to close
 * the month. Export goes either to a text file through the export dialog or into the ZQ-Buch
 * database after ZQBuExport collects the document fields; a result of 1 from that export or from
 * closing accepts the window. Choosing a month reruns the calculation and sets which buttons are
 * enabled, and done stores the chosen closing form as a client setting. A static hook can replace
 * the modal exec of both sub-dialogs.
 */
#include "abschluss/fenster/MonAbschluss.h"

#include "abschluss/BuchungslisteExport.h"
#include "abschluss/MonatsAbschluss.h"
#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/fenster/ExportDialog.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Format.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"
#include "plattform/hilfen/Texte.h"
#include "stammdaten/fenster/LGrpMask.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace abschluss::fenster {

namespace {
MonAbschluss::DialogZeigen& dialogZeigen()
{
    static MonAbschluss::DialogZeigen f;
    return f;
}
// Returns the hook's result when one is set, otherwise exec's dialog code.
int zeigen(QDialog& d) { return dialogZeigen() ? dialogZeigen()(d) : d.exec(); }
// Message texts use \r as the line break, but a QLabel needs \n, so "a\r\rb" becomes "a\n\nb".
QString zeilen(QString t) { return t.replace(QLatin1Char('\r'), QLatin1Char('\n')); }
} // namespace

void MonAbschluss::setzeDialogZeigen(DialogZeigen f) { dialogZeigen() = std::move(f); }

// ---- the grid's rows ----

void BuchungslisteModell::setzen(const Buchungsliste& l)
{
    // A full reset tells views that the number of rows may have changed.
    beginResetModel();
    l_ = l;
    endResetModel();
}

QVariant BuchungslisteModell::data(const QModelIndex& i, int rolle) const
{
    // Out-of-range indexes yield an empty value instead of reading past the list.
    if (!i.isValid() || i.row() >= rowCount())
        return {};
    const BuchungsZeile& z = l_.zeilen[static_cast<std::size_t>(i.row())];
    if (rolle == Qt::TextAlignmentRole)
        return i.column() == 1 || i.column() == 2 || i.column() == 4 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (rolle != Qt::DisplayRole)
        return {};
    switch (i.column()) {
    case 0: return z.Konto;
    // A null amount shows as blank, not as 0.
    case 1: return z.Soll.istNull() ? QString() : basis::Format(z.Soll, u"Standard"_s);
    case 2: return z.Haben.istNull() ? QString() : basis::Format(z.Haben, u"Standard"_s);
    case 3: return z.Buchungstext;
    // A cost centre of 0 or less is shown blank.
    case 4: return z.Kostenstelle > 0 ? KostenstelleText(z.Kostenstelle) : QString();
    default: return {};
    }
}

QVariant BuchungslisteModell::headerData(int s, Qt::Orientation o, int rolle) const
{
    if (o == Qt::Horizontal && rolle == Qt::DisplayRole)
        return Spaltennamen().value(s);
    return QAbstractTableModel::headerData(s, o, rolle);
}

// ---- "Export nach ZQ-Buch für Windows" ----

ZQBuExport::ZQBuExport(const BuchExportAngaben& vorgabe, const QString& gespeicherterPfad, QWidget* eltern)
    : steuerelemente::Fensterbasis(eltern)
{
    setObjectName(u"ZQBuExport"_s);
    setWindowTitle(u"Export nach ZQ-Buch für Windows"_s);
    setModal(true);
    setzePlatzSpeichern(false);
    datum_ = new QDateEdit(vorgabe.belegDatum, this);
    datum_->setDisplayFormat(u"dd.MM.yyyy"_s);
    datum_->setCalendarPopup(true);
    belegNr_ = new QLineEdit(vorgabe.belegNr, this);
    belegNr_->setMaxLength(5);
    identNr_ = new QLineEdit(vorgabe.identNr, this);
    identNr_->setMaxLength(5);
    stapel_ = new steuerelemente::GanzzahlEingabe(this);
    stapel_->setzeLeerErlaubt(false);
    // The batch field may not be empty and starts at the suggested batch number.
    stapel_->setzeWert(vorgabe.stapel);
    // A batch outside the 16-bit range is reported and set to the lower bound.
    feldBinden({QString(), stapel_, 0, 32767, {}, u"Buchungs-Stapel"_s});
    // The hint is built from the path as stored in the client field.
    hinweis_ = new QLabel(zeilen(BuchExportHinweis(gespeicherterPfad)), this);
    hinweis_->setWordWrap(true);
    hinweis_->setFrameShape(QFrame::StyledPanel);
    export_ = new QPushButton(u"Buchung exportieren und Monat abschließen"_s, this);
    abbruch_ = new QPushButton(u"Abbruch"_s, this);
    export_->setAutoDefault(false);
    abbruch_->setAutoDefault(false);
    auto* form = new QFormLayout;
    const auto beschriftung = [&](const QString& text, QWidget* feld) {
        auto* l = new QLabel(text, this);
        l->setBuddy(feld);
        form->addRow(l, feld);
    };
    beschriftung(u"Beleg-&Datum"_s, datum_);
    beschriftung(u"Beleg-&Nr"_s, belegNr_);
    beschriftung(u"&Ident-Nr"_s, identNr_);
    beschriftung(u"Buchungs-&Stapel"_s, stapel_);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(export_);
    knoepfe->addWidget(abbruch_);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(hinweis_);
    l->addLayout(knoepfe);
    connect(export_, &QPushButton::clicked, this, [this] {
        // The flag is set before accept, so rueckwerte reports 1 only for this button; Abbruch,
        // Escape or closing the window leave it false.
        gedrueckt_ = true;
        accept();
    });
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 260);
}

// Copies the fields into a whatever the outcome; only the return value says whether to export. It
// must be called while the dialog still exists.
int ZQBuExport::rueckwerte(BuchExportAngaben& a) const
{
    a.belegDatum = datum_->date();
    a.belegNr = belegNr_->text();
    a.identNr = identNr_->text();
    a.stapel = stapel_->wert().toInt();
    return gedrueckt_ ? 1 : 0;
}

// ---- "Monatsabschluß / Buchungsliste" ----

MonAbschluss::MonAbschluss(data::Mandant& m, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), m_(m)
{
    setObjectName(u"MonAbschluss"_s);
    setWindowTitle(u"Monatsabschluß / Buchungsliste"_s);
    setModal(true);
    titel_ = new QLabel(u"Abschluß-Monat:"_s, this);
    QFont f = titel_->font();
    f.setBold(true);
    titel_->setFont(f);
    modell_ = new BuchungslisteModell(this);
    gitter_ = new QTableView(this);
    gitter_->setObjectName(u"Buchungsliste"_s);
    gitter_->setModel(modell_);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->verticalHeader()->hide();
    gitter_->setAlternatingRowColors(!frame::programm().opt.TabellenOhneZebramuster);
    gitter_->setToolTip(u"Ermittelte Buchungszeilen"_s);
    gitter_->setWordWrap(false);
    // Rows are exactly one text line high plus 6 pixels.
    gitter_->verticalHeader()->setDefaultSectionSize(gitter_->fontMetrics().height() + 6);
    // The filter passes grid resizes to eventFilter so the column widths follow.
    gitter_->installEventFilter(this);
    soll_ = new QLineEdit(this);
    haben_ = new QLineEdit(this);
    for (QLineEdit* e : {soll_, haben_}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    status_ = new QLabel(u"Status"_s, this);
    status_->setFrameShape(QFrame::StyledPanel);
    monate_ = new QComboBox(this);
    // Entry i-1 is month i, so a combo index maps to month = index + 1.
    for (int i = 1; i <= 12; ++i)
        monate_->addItem(hilfen::Monatsname(i, true));
    alsDatei_ = new QRadioButton(u"als &Datei"_s, this);
    zuBuch_ = new QRadioButton(u"zu &ZQ-Buch"_s, this);
    alsSperre_ = new QRadioButton(u"als &Sperre"_s, this);
    komplett_ = new QRadioButton(u"&Komplett-Abschluß"_s, this);
    export_ = new QPushButton(u"&Export"_s, this);
    abschluss_ = new QPushButton(u"&Abschluß"_s, this);
    drucken_ = new QPushButton(u"&Drucken"_s, this);
    abbruch_ = new QPushButton(u"Abbruch"_s, this);
    for (QPushButton* k : {export_, abschluss_, drucken_, abbruch_})
        k->setAutoDefault(false);

    auto* gMonat = new QGroupBox(u"Abschluß-Monat"_s, this);
    (new QVBoxLayout(gMonat))->addWidget(monate_);
    auto* gExport = new QGroupBox(u"Export"_s, this);
    auto* le = new QVBoxLayout(gExport);
    le->addWidget(alsDatei_);
    le->addWidget(zuBuch_);
    le->addWidget(export_);
    auto* gAbschluss = new QGroupBox(u"Abschluß"_s, this);
    auto* la = new QVBoxLayout(gAbschluss);
    la->addWidget(alsSperre_);
    la->addWidget(komplett_);
    la->addWidget(abschluss_);
    // The two pairs of options are independent choices.
    auto* g1 = new QButtonGroup(this);
    g1->addButton(alsDatei_);
    g1->addButton(zuBuch_);
    auto* g2 = new QButtonGroup(this);
    g2->addButton(alsSperre_);
    g2->addButton(komplett_);

    auto* summen = new QHBoxLayout;
    summen->addWidget(status_, 1);
    summen->addWidget(new QLabel(u"Soll"_s, this));
    summen->addWidget(soll_);
    summen->addWidget(new QLabel(u"Haben"_s, this));
    summen->addWidget(haben_);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(gMonat);
    rechts->addWidget(gExport);
    rechts->addWidget(gAbschluss);
    rechts->addStretch();
    rechts->addWidget(drucken_);
    rechts->addWidget(abbruch_);
    auto* links = new QVBoxLayout;
    links->addWidget(titel_);
    links->addWidget(gitter_, 1);
    links->addLayout(summen);
    auto* l = new QHBoxLayout(this);
    l->addLayout(links, 1);
    l->addLayout(rechts);

    connect(monate_, &QComboBox::activated, this, &MonAbschluss::monatWaehlen);
    connect(drucken_, &QPushButton::clicked, this, &MonAbschluss::drucken);
    connect(export_, &QPushButton::clicked, this, &MonAbschluss::exportieren);
    connect(abschluss_, &QPushButton::clicked, this, &MonAbschluss::abschliessen);
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);

    const std::pair<QWidget*, QString> hilfen[] = {
        {gitter_, u"Ermittelte Buchungszeilen"_s},
        {monate_, u"Auswahl des abzuschliessenden Monats"_s},
        {abbruch_, u"Fenster schließen"_s},
        {drucken_, u"Buchungsliste ausdrucken"_s},
        {export_, u"Export (Datei oder ZQ-Buch) durchführen"_s},
        {abschluss_, u"Monatsabschluß durchführen"_s},
        {alsDatei_, u"Exportziel einstellen"_s},
        {zuBuch_, u"Exportziel einstellen"_s},
        {alsSperre_, u"Abschlußform einstellen"_s},
        {komplett_, u"Abschlußform einstellen"_s},
    };
    for (const auto& [w, text] : hilfen)
        frame::HilfezeileSetzen(w, text);

    alsDatei_->setChecked(true);
    alsSperre_->setChecked(true);
    // "zu ZQ-Buch" is enabled, and then preselected, only when a ZQ-Buch database is configured
    // and the file exists.
    zuBuch_->setEnabled(false);
    const QString buch = BuchDatenbank(m_);
    if (!buch.isEmpty() && hilfen::DateiExistiert(buch)) {
        zuBuch_->setEnabled(true);
        zuBuch_->setChecked(true);
    }
    monate_->setCurrentIndex(m_.AbrMonat - 1);
    // Programmatic index changes do not emit activated, so the first calculation is started
    // directly for the client's pay month.
    monatWaehlen(m_.AbrMonat - 1);
    // Only a stored "1" selects the complete closing; a missing setting reads as "0" and keeps the
    // lock.
    if (m_.EinstellungLesen(u"MonatsabschlußForm"_s, u"0"_s) == u"1"_s)
        komplett_->setChecked(true);
    resize(900, 520);
}

void MonAbschluss::monatWaehlen(int index)
{
    monat_ = index + 1;
    const QString name = hilfen::Monatsname(monat_, true);
    titel_->setText(u"Abschluß-Monat: "_s + name + u" - "_s + QString::number(m_.AbrJahr));
    // A month closed completely can be printed, but neither exported nor closed again.
    const bool offen = m_.MonatsStatus.mid(monat_ - 1, 1) != u"J"_s;
    abschluss_->setEnabled(offen);
    export_->setEnabled(offen);
    m_.umgebung().Hilfe(u"Werte werden berechnet! Bitte warten..."_s);
    m_.umgebung().Sanduhr(true);
    // The list is cleared first, so a failed calculation leaves the grid empty; totals and status
    // are rewritten only on success.
    liste_ = Buchungsliste();
    bool berechnet = false;
    Buchungsliste neu;
    try {
        neu = BuchungslisteBerechnen(m_, m_.AbrJahr, monat_, name);
        berechnet = true;
    } catch (const basis::Fehler& f) {
        // The hourglass is turned off before the message so it does not stay on while the message
        // box is open.
        m_.umgebung().Sanduhr(false);
        dialoge::MsgBox(u"Fehler bei der Wertermittlung!\r\rNr: "_s + QString::number(f.nummer()) + u"\rBeschreibung: "_s + f.beschreibung(),
                        dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
    }
    if (berechnet) {
        liste_ = neu;
        soll_->setText(basis::Format(liste_.summeSoll, u"Standard"_s));
        haben_->setText(basis::Format(liste_.summeHaben, u"Standard"_s));
        status_->setText(StatusText(liste_));
    }
    modell_->setzen(liste_);
    spaltenBreiten();
    const bool zeilen = !liste_.zeilen.empty();
    drucken_->setEnabled(zeilen);
    // Printing needs rows. Export also needs a balanced list and an open month, which abschluss_
    // being enabled reflects.
    export_->setEnabled(zeilen && liste_.ausgeglichen() && abschluss_->isEnabled());
    m_.umgebung().Hilfe(QString());
    m_.umgebung().Sanduhr(false);
}

void MonAbschluss::drucken()
{
    m_.umgebung().Sanduhr(true);
    m_.umgebung().Hilfe(u"Buchungsliste wird erzeugt..."_s);
    try {
        // The Buchungsliste table is filled first, because the report below reads that table; a
        // failure stops before anything is printed.
        BuchungslisteTabelleFuellen(m_, liste_);
    } catch (const basis::Fehler& f) {
        m_.umgebung().Sanduhr(false);
        m_.umgebung().Hilfe(QString());
        dialoge::MsgBox(TabelleFehlerText(f.nummer(), f.beschreibung()), dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
        return;
    }
    m_.umgebung().Sanduhr(false);
    try {
        dao::Recordset rs = m_.MandantDB()->OpenRecordset(u"Buchungsliste"_s, dao::dbOpenTable);
        stammdaten::fenster::DruckAuftrag a;
        a.art = u"Buchungsliste"_s;
        a.artVorgabe = 2;
        // The report variable combines the month name from the combo with the pay year.
        a.variablen.push_back({u"Allgemeines.Buchungsmonat"_s, Buchungsmonat(monate_->currentText(), m_.AbrJahr)});
        a.fensterTitel = windowTitle();
        stammdaten::fenster::BerichtDrucken(m_, rs, a);
        rs.Close();
    } catch (const basis::Fehler&) {
        // The print path reports its own failures.
    }
    m_.umgebung().Hilfe(QString());
}

void MonAbschluss::exportieren()
{
    if (zuBuch_->isChecked())
        buchExport();
    else
        textExport();
}

void MonAbschluss::textExport()
{
    frame::ExportDialog d(this);
    zeigen(d);
    const QString name = d.dateiName();
    // An empty name means the export dialog was cancelled.
    if (name.isEmpty())
        return;
    if (!ExportNameZulaessig(name)) {
        dialoge::MsgBox(ExportNameFehlerText(name), dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
        return;
    }
    m_.umgebung().Sanduhr(true);
    m_.umgebung().Hilfe(u"Bitte warten! Export wird erzeugt..."_s);
    try {
        // The name is resolved against the client's data folder: "buch.txt" under "C:/Lohn/M1"
        // becomes "C:/Lohn/M1/buch.txt", while an absolute name stays as it is.
        BuchungslisteTextExport(liste_, QDir(m_.DatenPfad).filePath(name), d.feldnamenZeile(), d.anfuehrungszeichen(), d.trennzeichen());
    } catch (const basis::Fehler& f) {
        m_.umgebung().Sanduhr(false);
        m_.umgebung().Hilfe(QString());
        dialoge::MsgBox(ExportFehlerText(f.nummer(), f.beschreibung()), dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
        return;
    }
    m_.umgebung().Sanduhr(false);
    m_.umgebung().Hilfe(QString());
}

void MonAbschluss::buchExport()
{
    const QString pfad = BuchDatenbank(m_);
    // With no database configured, nothing happens and no message is shown.
    if (pfad.isEmpty())
        return;
    if (!hilfen::DateiExistiert(pfad)) {
        dialoge::MsgBox(BuchDatenbankFehltText(pfad), dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
        return;
    }
    QString gespeichert;
    try {
        // The raw stored field is read only for the hint text; the export itself uses pfad from
        // BuchDatenbank.
        gespeichert = (*m_.GlobaleRecordsets(data::Mandant::TabMandanten))[u"ZQBuchDatenbank"_s].alsText();
    } catch (const basis::Fehler&) {
    }
    BuchExportAngaben a = BuchExportVorgabe(m_.AbrJahr, monat_);
    {
        ZQBuExport d(a, gespeichert, this);
        zeigen(d);
        if (d.rueckwerte(a) != 1)
            return;
    }
    // alsSperre_ chooses between locking and complete closing; only a result of 1 closes the
    // window.
    if (BuchungslisteExportieren(m_, pfad, liste_, monat_, a, alsSperre_->isChecked()) == 1)
        accept();
}

void MonAbschluss::abschliessen()
{
    // The question defaults to No, so pressing Enter does not close the month.
    if (dialoge::MsgBox(AbschlussFrage(monate_->currentText(), m_.AbrJahr), dialoge::vbJaNein | dialoge::vbStandard2,
                        u"ZQ-Lohn Monatsabschluß"_s)
        != dialoge::vbJa)
        return;
    if (MonatAbschliessen(m_, monat_, alsSperre_->isChecked()) == 1)
        accept();
}

void MonAbschluss::done(int r)
{
    // Stores "0" for the lock and "1" for complete closing on every close path, matching how the
    // constructor reads the setting.
    m_.EinstellungSchreiben(u"MonatsabschlußForm"_s, alsSperre_->isChecked() ? u"0"_s : u"1"_s);
    m_.umgebung().Hilfe(QString());
    steuerelemente::Fensterbasis::done(r);
}

bool MonAbschluss::eventFilter(QObject* o, QEvent* e)
{
    // The columns keep their shares of the grid's width whenever the grid changes size.
    if (o == gitter_ && e->type() == QEvent::Resize)
        spaltenBreiten();
    return steuerelemente::Fensterbasis::eventFilter(o, e);
}

void MonAbschluss::spaltenBreiten()
{
    // The shares add up to 0.90 of the grid width, and each column is at least its header's text
    // width plus 16 pixels. At a width of 800, for example, the booking text gets 320 and column 0
    // gets 80 unless its header is wider.
    static constexpr double anteile[5] = {0.10, 0.15, 0.15, 0.40, 0.10};
    const int breite = gitter_->width();
    for (int i = 0; i < 5; ++i)
        gitter_->setColumnWidth(i, std::max(static_cast<int>(anteile[i] * breite),
                                            gitter_->fontMetrics().horizontalAdvance(Spaltennamen().value(i)) + 16));
}

void MonAbschlussRegistrieren()
{
    frame::registriereFenster(u"MonAbschluss"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new MonAbschluss(m, eltern);
    });
}

} // namespace abschluss::fenster
