/*
 * Builds the modal "Archivierungsfunktion" dialog for the open client and starts one of two
 * exports for a chosen year. The constructor lays out the folder frame, a tab for the GDPdU/GoBD
 * archive database, a tab with the field-separator choice and four DLS header fields, and the year
 * field. It then calls laden, which fills these from the user's saved settings and the client. In
 * dateienErstellen the current tab decides whether ArchivDatenbankErstellen or DLSDateienErstellen
 * runs. done saves the folder, the separator option and the DLS fields on every close, cancel
 * included.
 */
#include "mandanten/fenster/ArchivierungFenster.h"

#include "data/Mandant.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "mandanten/Archivierung.h"
#include "mandanten/DLSExport.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"
#include "plattform/registry/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mandanten::fenster {

namespace {
// Application and section of the user settings that laden reads and speichern writes.
const QString kApp = u"ZQLOHN30"_s;
const QString kAbschnitt = u"Archivierung"_s;
constexpr int kHilfeKontext = 1709;

// Label for the long explanatory texts, wrapped and aligned top-left so that it grows downward
// with its text.
QLabel* textfeld(const QString& name, QWidget* eltern)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}
} // namespace

Archivierung::Archivierung(data::Mandant& m, QWidget* eltern) : QDialog(eltern), m_(m)
{
    setObjectName(u"Archivierung"_s);
    setWindowTitle(u"Archivierungsfunktion"_s);
    setModal(true);
    // Closed by its buttons or Escape only.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    resize(722, 560);

    auto* haupt = new QVBoxLayout(this);
    text2_ = textfeld(u"C1Elastic2"_s, this);
    haupt->addWidget(text2_);

    auto* rahmen = new QGroupBox(u"Aktuell eingestelltes Laufwerk/Ordner für die Bereitstellung der Daten"_s, this);
    rahmen->setObjectName(u"ElasticOne1"_s);
    auto* rl = new QHBoxLayout(rahmen);
    laufwerk_ = new QLabel(rahmen);
    laufwerk_->setObjectName(u"Sicherungslaufwerk"_s);
    laufwerk_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auswaehlen_ = new QPushButton(u"Auswählen..."_s, rahmen);
    rl->addWidget(laufwerk_, 1);
    rl->addWidget(auswaehlen_);
    haupt->addWidget(rahmen);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"C1Tab1"_s);
    // The tab pages are created without a parent; addTab makes the tab widget their parent.
    auto* tab0 = new QWidget;
    auto* t0 = new QVBoxLayout(tab0);
    text6_ = textfeld(u"C1Elastic6"_s, tab0);
    t0->addWidget(text6_);
    t0->addStretch();
    tabs_->addTab(tab0, u"&1-Archivierung (GDPdU bzw. GoBD)"_s);

    auto* tab1 = new QWidget;
    auto* t1 = new QVBoxLayout(tab1);
    auto* trenner = new QGroupBox(u"Behandlung Feldtrenner (Semikolon) im Feldinhalt:"_s, tab1);
    trenner->setObjectName(u"C1Elastic5"_s);
    auto* tl = new QVBoxLayout(trenner);
    const QString optionen[] = {u"Ausfiltern (entfernen)"_s, u"Nur wenn vorhanden in Anführungszeichen einschließen"_s,
                                u"Alle Texte in Anführungszeichen einschließen"_s};
    // The button index is the stored option value and the value trennerbehandlung hands to the DLS
    // export: 0 filters the separator out, 1 quotes a text only where a separator occurs, 2 quotes
    // every text.
    for (int i = 0; i < 3; ++i) {
        optionen_[size_t(i)] = new QRadioButton(optionen[i], trenner);
        tl->addWidget(optionen_[size_t(i)]);
    }
    t1->addWidget(trenner);
    text4_ = textfeld(u"C1Elastic4"_s, tab1);
    t1->addWidget(text4_);
    auto* fl = new QFormLayout;
    const QString tags[] = {u"Firma"_s, u"Ort"_s, u"Hinweis"_s, u"Datenträger"_s};
    // Index 0..3 stands for Firma, Ort, Hinweis and Datenträger. This is also the order of the
    // settings keys ...DLSAngaben0..3 and of the DLSAngaben that dateienErstellen builds.
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(tab1);
        e->setObjectName(u"TDBText1_%1"_s.arg(i));
        e->setProperty("Tag", tags[i]);
        e->setMaxLength(255);
        angaben_[size_t(i)] = e;
        fl->addRow(tags[i] + u':', e);
    }
    t1->addLayout(fl);
    t1->addStretch();
    tabs_->addTab(tab1, u"&2-Digitale Lohnschnittstelle (DLS)"_s);
    haupt->addWidget(tabs_, 1);

    auto* unten = new QHBoxLayout;
    auto* jl = new QLabel(u"&Geschäftsjahr:"_s, this);
    jahr_ = new QLineEdit(this);
    jahr_->setObjectName(u"Geschäftsjahr"_s);
    jahr_->setProperty("Tag", u"Geschäftsjahr"_s);
    jahr_->setProperty("MinReal", 1997);
    jahr_->setProperty("MaxReal", 2100);
    // While typing, the validator admits any number of up to four digits; the bounds 1997..2100
    // are checked only when the files are created.
    jahr_->setValidator(new QIntValidator(0, 9999, jahr_));
    jahr_->setMaxLength(4);
    jahr_->setMaximumWidth(80);
    jahr_->setToolTip(u"Das Archiv für dieses Jahr erzeugen"_s);
    jl->setBuddy(jahr_);
    erstellen_ = new QPushButton(u"Datei(en) erstellen"_s, this);
    schliessen_ = new QPushButton(u"Schließen"_s, this);
    // With no auto-default button, Enter in a line edit presses no button.
    for (QPushButton* b : {erstellen_, schliessen_, auswaehlen_})
        b->setAutoDefault(false);
    unten->addWidget(jl);
    unten->addWidget(jahr_);
    unten->addStretch();
    unten->addWidget(erstellen_);
    unten->addWidget(schliessen_);
    haupt->addLayout(unten);

    // Schließen goes through reject and therefore through done, which saves the settings.
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::reject);
    connect(erstellen_, &QPushButton::clicked, this, &Archivierung::dateienErstellen);
    connect(auswaehlen_, &QPushButton::clicked, this, &Archivierung::ordnerWaehlen);
    laden();
}

void Archivierung::laden()
{
    jahr_->setText(QString::number(m_.AbrJahr));
    // The saved folder, or the client's DatenPfad when none is saved, passed through
    // hilfen::MitBackslash.
    ordner_ = hilfen::MitBackslash(registry::GetSetting(kApp, kAbschnitt, u"Laufwerk"_s, m_.DatenPfad));
    laufwerk_->setText(ordner_);
    bool ok = false;
    int option = registry::GetSetting(kApp, kAbschnitt, u"ArchivierungOptionenFeldtrenner"_s).toInt(&ok);
    // A missing, non-numeric or out-of-range setting falls back to option 0, so the index below is
    // always valid.
    if (!ok || option < 0 || option > 2)
        option = 0;
    optionen_[size_t(option)]->setChecked(true);
    QString suchname;
    // The Suchname of the client row becomes the default of the first DLS field (Firma) when no
    // value is saved. An empty table or a basis::Fehler leaves it empty, and the dialog still
    // opens.
    try {
        dao::Recordset* mand = m_.GlobaleRecordsets(data::Mandant::TabMandanten);
        if (!(mand->Eof() && mand->Bof())) {
            mand->MoveFirst();
            suchname = (*mand)["Suchname"].alsText();
        }
    } catch (const basis::Fehler&) {
    }
    for (int i = 0; i < 4; ++i)
        angaben_[size_t(i)]->setText(
            registry::GetSetting(kApp, kAbschnitt, u"ArchivierungOptionenDLSAngaben%1"_s.arg(i), i == 0 ? suchname : QString()));

    text2_->setText(u"Die Archivierung erzeugt für das gewählte Geschäftsjahr die jeweiligen Dateiausgaben entweder "
                    "im Rahmen der allgemeinen Datenträgerüberlassung nach GDPdU bzw. GoBD im Access-Format "
                    "oder alternativ für Abrechnungszeiträume ab 2018 auch Dateien nach den neuen Verordnungen "
                    "der digitalen Lohnschnittstelle (DLS)."_s);
    // The archive path is worked out once, here, from the folder and the client's AbrJahr at
    // opening.
    text6_->setText(u"Die Datei nach GDPdU bzw. GoBD wird im Format Microsoft Access erzeugt und zwar in dieser Datei:\n\n"_s +
                    QDir::toNativeSeparators(mandanten::ArchivDateiPfad(ordner_, m_.AbrJahr, m_.MandantNr)) +
                    u"\n\nFür die Weitergabe an den Betriebsprüfer ist die Datenbank eventuell auf ein geeignetes Datenmedium zu übertragen, "
                    "z.B. durch Kopieren im Explorer.\n\n"
                    "Für den Sonderfall, dass Sie die Archivierungsdaten in ZQ-Lohn ansehen wollen, muss die jeweilige Datenbank im Explorer "
                    "entsprechend umbenannt werden. Beachten Sie dazu auch die Hinweise in der F1-Hilfe bzw. im Handbuch. Im Normalfall kann "
                    "die Datenbank nicht mit ZQ-Lohn bearbeitet werden.\n\n"
                    "Zu Archivierungszwecken empfehlen wir, die Datei auf eine CD zu brennen, damit keine Änderungen mehr erfolgen können."_s);
    text4_->setText(u"Die Umsetzung der DLS-Schnittstelle ist zwischenzeitlich abgeschlossen. Da der Gesetzgeber "
                    "jedoch keine Testmöglichkeit bereitstellt, werden Änderungen von uns bei Bedarf über "
                    "Release-Stände zur Verfügung gestellt. Bitte prüfen Sie z.B. über die "
                    "Funktion '? / Update im Web suchen' ob ein entsprechender Release-Stand bereit steht.\n\n"
                    "Die DLS-Dateien stellen wir im oben eingestellten Laufwerk/Ordner in einem Unterordner mit <DLS_Mandant> und der "
                    "<Mandant-Nr> und der <Jahreszahl> bereit."_s);
}

// Writes the same keys that laden reads; the separator option is written only for a checked
// button.
void Archivierung::speichern()
{
    registry::SaveSetting(kApp, kAbschnitt, u"Laufwerk"_s, ordner_);
    for (int i = 0; i < 3; ++i)
        if (optionen_[size_t(i)]->isChecked()) {
            registry::SaveSetting(kApp, kAbschnitt, u"ArchivierungOptionenFeldtrenner"_s, QString::number(i));
            break;
        }
    for (int i = 0; i < 4; ++i)
        registry::SaveSetting(kApp, kAbschnitt, u"ArchivierungOptionenDLSAngaben%1"_s.arg(i), angaben_[size_t(i)]->text());
}

// Every way of closing passes here, accept, reject and Escape included, so the settings are saved
// before the dialog closes.
void Archivierung::done(int r)
{
    speichern();
    QDialog::done(r);
}

void Archivierung::keyPressEvent(QKeyEvent* e)
{
    // F1 opens this window's help context and is consumed. Other keys, Escape among them, go on to
    // QDialog.
    if (e->key() == Qt::Key_F1) {
        frame::HilfeKontextZeigen(kHilfeKontext);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

int Archivierung::trennerbehandlung() const
{
    for (int i = 0; i < 3; ++i)
        if (optionen_[size_t(i)]->isChecked())
            return i;
    // Fallback for when no button is checked; laden always checks one.
    return 0;
}

void Archivierung::ordnerWaehlen()
{
    // An empty answer means the choice was cancelled, and the folder stays as it was. A new folder
    // is kept only in memory until done saves it.
    const QString neu = dialoge::dienst().ordner(
        u"Bitte wählen Sie das Bereitstellungslaufwerk / Verzeichnis aus\r\nAlte Einstellung: "_s + ordner_, ordner_);
    if (neu.isEmpty())
        return;
    ordner_ = hilfen::MitBackslash(neu);
    laufwerk_->setText(ordner_);
}

void Archivierung::dateienErstellen()
{
    // An empty field gets its own message. Any other text is checked against the bounds, so "1996"
    // or "2101" goes to frame::BereichsFehler.
    if (jahr_->text().trimmed().isEmpty()) {
        dialoge::MsgBox(u"Bitte erst das Geschäftsjahr für die Archivierung / Datenüberlassung einstellen!"_s, dialoge::vbNurOK);
        jahr_->setFocus();
        return;
    }
    const int jahr = jahr_->text().trimmed().toInt();
    if (jahr < 1997 || jahr > 2100) {
        frame::BereichsFehler(jahr_);
        return;
    }
    // The wait cursor is restored both on the early return and at the normal end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Tab 0 builds the archive database. Any other tab builds the DLS files, using the chosen
    // separator handling, the four header fields and the program path.
    if (tabs_->currentIndex() == 0) {
        mandanten::ArchivDatenbankErstellen(m_, jahr, ordner_);
    } else {
        const mandanten::DLSAngaben a = {angaben_[0]->text(), angaben_[1]->text(), angaben_[2]->text(), angaben_[3]->text()};
        const mandanten::DLSErgebnis e = mandanten::DLSDateienErstellen(m_, jahr, ordner_, trennerbehandlung(), a, m_.ProgrammPfad);
        if (e.ordner.isEmpty() && !e.ok) {
            // The templates are missing: the focus stays where it was.
            QApplication::restoreOverrideCursor();
            return;
        }
    }
    QApplication::restoreOverrideCursor();
    schliessen_->setFocus();
}

void ArchivierungRegistrieren()
{
    // No window is made while no client is open.
    frame::registriereFenster(u"Archivierung"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new Archivierung(m, eltern);
    });
}

} // namespace mandanten::fenster
