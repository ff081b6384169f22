#include "elster/fenster/ELStAMFenster.h"

#include "data/Mandant.h"
#include "elster/ELStAM.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace elster::fenster {
namespace {

const QStringList Spalten = {u"LfdNr"_s, u"Pers.-Nr."_s, u"Suchname"_s, u"IdNr"_s, u"Status"_s, u"Referenzdatum AG"_s,
                             u"gültig ab"_s, u"StKl"_s, u"Kinderfreibeträge"_s, u"Hinweis"_s};

QString d(const QDate& x) { return x.isValid() ? x.toString(u"dd.MM.yyyy"_s) : QString(); }

void fuellen(QTableWidget* t, const QList<ELStAMZeile>& zeilen)
{
    t->setRowCount(0);
    t->setRowCount(static_cast<int>(zeilen.size()));
    for (int r = 0; r < zeilen.size(); ++r) {
        const ELStAMZeile& z = zeilen[r];
        const QStringList werte = {QString::number(z.LfdNr), QString::number(z.PersonalNr), z.Suchname, z.Identifikationsnummer,
                                   QString::number(z.Status) + u";"_s + ELStAMStatusText(z.Status), d(z.ReferenzdatumAG),
                                   d(z.gueltigAb), z.Steuerklasse ? QString::number(*z.Steuerklasse) : QString(),
                                   z.Steuerklasse ? QLocale(QLocale::German).toString(z.AnzahlKinderfreibetraege) : QString(),
                                   z.Verfahrenshinweis};
        for (int c = 0; c < werte.size(); ++c)
            t->setItem(r, c, new QTableWidgetItem(werte[c]));
    }
    t->resizeColumnsToContents();
}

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

QPushButton* knopf(const QString& text, QWidget* eltern)
{
    auto* b = new QPushButton(text, eltern);
    b->setAutoDefault(false);
    return b;
}

// The employer as the sending names it: client name, tax number in its 13-digit form, office.
ELStAMArbeitgeber arbeitgeber(data::Mandant& m)
{
    ELStAMArbeitgeber ag;
    try {
        dao::Recordset rs = m.MandantDB()->OpenRecordset(u"SELECT * FROM Mandanten"_s, dao::Parameter{}, dao::dbOpenSnapshot,
                                                         dao::dbReadOnly);
        if (!rs.Eof()) {
            ag.Name = rs["Adresse 1"].alsText().trimmed();
            if (ag.Name.isEmpty())
                ag.Name = rs["Suchname"].alsText().trimmed();
            QString stnr = rs["Steuer-Nr"].alsText();
            stnr.remove(QRegularExpression(u"[^0-9]"_s));
            ag.Steuernummer = stnr;
            ag.Finanzamt = stnr.left(4);
        }
    } catch (const basis::Fehler&) {
    }
    return ag;
}

// The form of a new entry: kind, employee, dates.
class NeueingabeDialog : public QDialog {
public:
    NeueingabeDialog(data::Mandant& m, QWidget* eltern) : QDialog(eltern), m_(m)
    {
        setWindowTitle(u"Personal auswählen für Neueingabe ELStAM-Daten"_s);
        auto* f = new QFormLayout;
        art_ = new QComboBox(this);
        art_->addItems({u"Anmeldung"_s, u"Ummeldung"_s, u"Abmeldung"_s});
        personal_ = new QComboBox(this);
        try {
            dao::Recordset rs = m.MandantDB()->OpenRecordset(u"SELECT Nr, Suchname FROM Personal ORDER BY Suchname"_s,
                                                             dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
            while (!rs.Eof()) {
                personal_->addItem(rs["Suchname"].alsText() + u" ("_s + rs["Nr"].alsText() + u")"_s,
                                   static_cast<int>(rs["Nr"].alsLong()));
                rs.MoveNext();
            }
        } catch (const basis::Fehler&) {
        }
        auto datum = [this] {
            auto* e = new QDateEdit(QDate::currentDate(), this);
            e->setCalendarPopup(true);
            e->setDisplayFormat(u"dd.MM.yyyy"_s);
            return e;
        };
        ref_ = datum();
        eintritt_ = datum();
        austritt_ = datum();
        haupt_ = new QCheckBox(u"Hauptarbeitgeber"_s, this);
        haupt_->setChecked(true);
        freibetrag_ = new QDoubleSpinBox(this);
        freibetrag_->setRange(0, 999999.99);
        freibetrag_->setDecimals(2);
        f->addRow(u"Art:"_s, art_);
        f->addRow(u"Mitarbeiter:"_s, personal_);
        f->addRow(u"Referenzdatum AG:"_s, ref_);
        f->addRow(u"Eintrittsdatum:"_s, eintritt_);
        f->addRow(QString(), haupt_);
        f->addRow(u"Gewünschter Freibetrag:"_s, freibetrag_);
        f->addRow(u"Austrittsdatum:"_s, austritt_);
        auto* k = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(k, &QDialogButtonBox::accepted, this, &NeueingabeDialog::speichern);
        connect(k, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(art_, &QComboBox::currentIndexChanged, this, &NeueingabeDialog::artGewechselt);
        auto* l = new QVBoxLayout(this);
        l->addLayout(f);
        l->addWidget(k);
        artGewechselt();
    }

private:
    void artGewechselt()
    {
        const int a = art_->currentIndex();
        eintritt_->setEnabled(a == 0);
        haupt_->setEnabled(a == 0);
        freibetrag_->setEnabled(a == 0);
        austritt_->setEnabled(a == 2);
        if (a == 2 && personal_->currentIndex() >= 0)
            ref_->setDate(ELStAMAbmeldungReferenzdatum(*m_.MandantDB(), personal_->currentData().toInt(), m_.heute()));
    }
    void speichern()
    {
        if (personal_->currentIndex() < 0) {
            dialoge::MsgBox(u"Bitte wählen Sie einen Mitarbeiter aus."_s, dialoge::vbNurOK | dialoge::vbInformation);
            return;
        }
        ELStAMNeueingabe e;
        e.art = static_cast<ELStAMArt>(11 + art_->currentIndex());
        e.PersonalNr = personal_->currentData().toInt();
        e.ReferenzdatumAG = ref_->date();
        e.Eintrittsdatum = eintritt_->date();
        e.istHauptarbeitgeber = haupt_->isChecked();
        e.gewuenschterFreibetrag = basis::Currency::ausDouble(freibetrag_->value());
        e.Austrittsdatum = austritt_->date();
        QString fehler;
        try {
            fehler = ELStAMNeuEingeben(*m_.MandantDB(), e);
        } catch (const basis::Fehler& f) {
            fehler = u"Der Eintrag konnte nicht gespeichert werden: "_s + f.beschreibung();
        }
        if (!fehler.isEmpty()) {
            dialoge::MsgBox(fehler, dialoge::vbNurOK | dialoge::vbKritisch);
            return;
        }
        accept();
    }

    data::Mandant& m_;
    QComboBox* art_;
    QComboBox* personal_;
    QDateEdit* ref_;
    QDateEdit* eintritt_;
    QDateEdit* austritt_;
    QCheckBox* haupt_;
    QDoubleSpinBox* freibetrag_;
};

// The direct entry of one row: status and denominations only from their tables.
class DirektEingabe : public QDialog {
public:
    DirektEingabe(data::Mandant& m, QWidget* eltern) : QDialog(eltern), m_(m)
    {
        setObjectName(u"mELStAMDirektEingabe"_s);
        setWindowTitle(u"ELStAM-Daten direkt eingeben"_s);
        auto* f = new QFormLayout;
        personal_ = new QSpinBox(this);
        personal_->setRange(1, 999999);
        status_ = new QComboBox(this);
        status_->addItems(ELStAMStatusListe());
        status_->setCurrentIndex(6);   // 31
        ab_ = new QDateEdit(QDate(m.AbrJahr, 1, 1), this);
        ab_->setDisplayFormat(u"dd.MM.yyyy"_s);
        ab_->setCalendarPopup(true);
        klasse_ = new QSpinBox(this);
        klasse_->setRange(1, 6);
        kinder_ = new QDoubleSpinBox(this);
        kinder_->setRange(0, 99);
        kinder_->setSingleStep(0.5);
        an_ = new QComboBox(this);
        an_->addItems(ELStAMKonfessionsListe());
        ehe_ = new QComboBox(this);
        ehe_->addItems(ELStAMKonfessionsListe());
        faktor_ = new QDoubleSpinBox(this);
        faktor_->setDecimals(3);
        faktor_->setRange(0, 1);
        fbJahr_ = new QDoubleSpinBox(this);
        fbJahr_->setRange(0, 9999999.99);
        fbMonat_ = new QDoubleSpinBox(this);
        fbMonat_->setRange(0, 999999.99);
        f->addRow(u"Personal-Nr.:"_s, personal_);
        f->addRow(u"Status:"_s, status_);
        f->addRow(u"gültig ab:"_s, ab_);
        f->addRow(u"Steuerklasse:"_s, klasse_);
        f->addRow(u"Anzahl Kinderfreibeträge:"_s, kinder_);
        f->addRow(u"Konfessionskürzel AN:"_s, an_);
        f->addRow(u"Konfessionskürzel Ehegatte:"_s, ehe_);
        f->addRow(u"Faktor:"_s, faktor_);
        f->addRow(u"Freibetrag jährlich:"_s, fbJahr_);
        f->addRow(u"Freibetrag monatlich:"_s, fbMonat_);
        auto* k = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
        k->button(QDialogButtonBox::Save)->setText(u"Speichern"_s);
        k->button(QDialogButtonBox::Close)->setText(u"Schließen"_s);
        connect(k, &QDialogButtonBox::accepted, this, &DirektEingabe::speichern);
        connect(k, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* l = new QVBoxLayout(this);
        l->addLayout(f);
        l->addWidget(k);
    }

private:
    void speichern()
    {
        ELStAMZeile z;
        z.PersonalNr = personal_->value();
        z.Status = status_->currentText().section(u';', 0, 0).toInt();
        z.gueltigAb = ab_->date();
        z.Steuerklasse = klasse_->value();
        z.AnzahlKinderfreibetraege = kinder_->value();
        z.KonfessionskuerzelAN = an_->currentText().section(u';', 0, 0).toInt();
        z.KonfessionskuerzelEhegatte = ehe_->currentText().section(u';', 0, 0).toInt();
        z.Faktor = faktor_->value();
        z.FreibetragJaehrlich = basis::Currency::ausDouble(fbJahr_->value());
        z.FreibetragMonatlich = basis::Currency::ausDouble(fbMonat_->value());
        QString fehler;
        try {
            fehler = ELStAMDirektSpeichern(*m_.MandantDB(), z);
        } catch (const basis::Fehler& f) {
            fehler = u"Die Zeile konnte nicht gespeichert werden: "_s + f.beschreibung();
        }
        if (!fehler.isEmpty()) {
            dialoge::MsgBox(fehler, dialoge::vbNurOK | dialoge::vbKritisch);
            return;
        }
        dialoge::MsgBox(u"Die Zeile wurde gespeichert."_s, dialoge::vbNurOK | dialoge::vbInformation);
    }

    data::Mandant& m_;
    QSpinBox* personal_;
    QComboBox* status_;
    QDateEdit* ab_;
    QSpinBox* klasse_;
    QDoubleSpinBox* kinder_;
    QComboBox* an_;
    QComboBox* ehe_;
    QDoubleSpinBox* faktor_;
    QDoubleSpinBox* fbJahr_;
    QDoubleSpinBox* fbMonat_;
};

} // namespace

ELStAMFenster::ELStAMFenster(data::Mandant& m, QWidget* eltern) : QDialog(eltern), m_(m)
{
    setObjectName(u"mElsterELStAM"_s);
    setWindowTitle(u"Elektronische Lohnsteuerkarten bearbeiten (ELStAM)"_s);
    tabs_ = new QTabWidget(this);
    for (int i = 0; i < ELStAMListenAnzahl; ++i) {
        auto* t = neueTabelle(tabs_);
        tabellen_.append(t);
        tabs_->addTab(t, ELStAMListenTitel(static_cast<ELStAMListe>(i)));
    }
    auto* neu = knopf(u"&Neueingabe"_s, this);
    auto* loe = knopf(u"&Löschen"_s, this);
    auto* gel = knopf(u"Als &gelesen markieren"_s, this);
    auto* sen = knopf(u"&Senden"_s, this);
    auto* abh = knopf(u"Listen &abholen"_s, this);
    auto* dir = knopf(u"&Direkteingabe"_s, this);
    auto* zu = knopf(u"S&chließen"_s, this);
    connect(neu, &QPushButton::clicked, this, &ELStAMFenster::neueEingabe);
    connect(loe, &QPushButton::clicked, this, &ELStAMFenster::loeschen);
    connect(gel, &QPushButton::clicked, this, &ELStAMFenster::gelesen);
    connect(sen, &QPushButton::clicked, this, &ELStAMFenster::senden);
    connect(abh, &QPushButton::clicked, this, &ELStAMFenster::abholen);
    connect(dir, &QPushButton::clicked, this, &ELStAMFenster::direktEingabe);
    connect(zu, &QPushButton::clicked, this, &QDialog::reject);
    auto zustand = [this, gel, sen, loe] {
        const int i = tabs_->currentIndex();
        gel->setEnabled(i == static_cast<int>(ELStAMListe::FehlerUngelesen));
        sen->setEnabled(i <= static_cast<int>(ELStAMListe::AbmeldungenZuSenden));
        loe->setEnabled(i <= static_cast<int>(ELStAMListe::GesendetNichtBestaetigt) || i >= static_cast<int>(ELStAMListe::FehlerUngelesen));
    };
    connect(tabs_, &QTabWidget::currentChanged, this, zustand);
    auto* k = new QHBoxLayout;
    for (QPushButton* b : {neu, loe, gel, sen, abh, dir})
        k->addWidget(b);
    k->addStretch();
    k->addWidget(zu);
    auto* l = new QVBoxLayout(this);
    l->addWidget(tabs_);
    l->addLayout(k);
    resize(1320, 560);   // all eight tab captions visible without scrolling
    neuLaden();
    zustand();
}

void ELStAMFenster::neuLaden()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    for (int i = 0; i < ELStAMListenAnzahl; ++i) {
        try {
            fuellen(tabellen_[i], ELStAMListeLesen(*db, static_cast<ELStAMListe>(i)));
        } catch (const basis::Fehler& f) {
            dialoge::MsgBox(u"Die Liste konnte nicht gelesen werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
            return;
        }
    }
}

std::int32_t ELStAMFenster::aktuelleLfdNr() const
{
    const QTableWidget* t = tabellen_.value(tabs_->currentIndex());
    if (!t || t->currentRow() < 0 || !t->item(t->currentRow(), 0))
        return 0;
    return t->item(t->currentRow(), 0)->text().toInt();
}

void ELStAMFenster::neueEingabe()
{
    NeueingabeDialog dlg(m_, this);
    if (dlg.exec() == QDialog::Accepted)
        neuLaden();
}

void ELStAMFenster::loeschen()
{
    const std::int32_t lfd = aktuelleLfdNr();
    if (!lfd) {
        dialoge::MsgBox(u"Bitte wählen Sie zuerst eine Zeile aus."_s, dialoge::vbNurOK | dialoge::vbInformation);
        return;
    }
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
    neuLaden();
}

void ELStAMFenster::gelesen()
{
    const std::int32_t lfd = aktuelleLfdNr();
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
    const ELStAMArt art = static_cast<ELStAMArt>(11 + i);
    const ELStAMSendung s = ELStAMSenden(m_, art, arbeitgeber(m_), QDateTime::currentDateTime());
    if (!s.Meldung.isEmpty())
        dialoge::MsgBox(s.Meldung, dialoge::vbNurOK | (s.Uebermittelt ? dialoge::vbInformation : dialoge::vbKritisch));
    neuLaden();
}

void ELStAMFenster::abholen()
{
    dialoge::MsgBox(u"Das Abholen der ELStAM-Listen ist nicht möglich: Das Programm überträgt nichts an die Finanzverwaltung, "
                    "daher kann keine Antwort eintreffen.\r\nBestätigte Merkmale tragen Sie über die Direkteingabe ein."_s,
                    dialoge::vbNurOK | dialoge::vbInformation);
}

void ELStAMFenster::direktEingabe()
{
    if (dialoge::MsgBox(u"Möchten Sie die ELStAM-Daten direkt bearbeiten?"_s,
                        dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2)
        != dialoge::vbJa)
        return;
    DirektEingabe dlg(m_, this);
    dlg.exec();
    neuLaden();
}

ELStAMAnzeige::ELStAMAnzeige(data::Mandant& m, const QString& info, std::int32_t personalNr, QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(u"mELStAMAnzeige"_s);
    setWindowTitle(u"ELStAM-Daten anzeigen"_s);
    auto* text = new QLabel(info, this);
    text->setObjectName(u"Info"_s);
    tabelle_ = neueTabelle(this);
    try {
        if (m.MandantDB())
            fuellen(tabelle_, ELStAMAngemeldeteZeilen(*m.MandantDB(), personalNr));
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Die ELStAM-Daten konnten nicht gelesen werden: "_s + f.beschreibung(), dialoge::vbNurOK | dialoge::vbKritisch);
    }
    auto* zu = knopf(u"S&chließen"_s, this);
    connect(zu, &QPushButton::clicked, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(text);
    l->addWidget(tabelle_);
    l->addWidget(zu, 0, Qt::AlignRight);
    resize(1000, 400);
}

void ELStAMRegistrieren()
{
    frame::registriereFenster(u"mElsterELStAM"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new ELStAMFenster(m, eltern);
    });
    frame::registriereFenster(u"mELStAMAnzeige"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        const QVariantList daten = a.eingaben.value(u"daten"_s).toList();
        return new ELStAMAnzeige(m, daten.value(0).toString(), daten.value(1).toInt(), eltern);
    });
}

} // namespace elster::fenster
