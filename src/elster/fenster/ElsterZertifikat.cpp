/*
 * Builds the modal window for the private certificate (PSE) and the authentication certificate,
 * and registers the ELSTER windows with the window factory. The constructor lays out an upper
 * group for name, e-mail and place and a lower group for certificate path and PIN, and wires each
 * button to its handler. laden() then fills texts and fields from the client settings and sets
 * captions and enablement from zertifikatOK_ and authOK_, so the setters must run before it.
 * privatesZertifikatErzeugen has the library create a key and then stores the three entries;
 * authentifizierungSpeichern stores path and protected PIN; infoZeigen opens the certificate at
 * the path and shows its properties.
 */
#include "elster/fenster/ElsterZertifikat.h"
#include "data/Mandant.h"
#include "elster/ElsterEinstellungen.h"
#include "elster/EricAufrufe.h"
#include "elster/Geheimnisse.h"
#include "elster/fenster/ElsterProxy.h"
#include "elster/fenster/ElsterVersion.h"
#include "elster/fenster/SucheZertfikat.h"
#include "frame/OpenSaveDlg.h"
#include "frame/fenster/Fensterfabrik.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

namespace {
// Line separator for the texts of the message boxes in this file.
const QString cr = u"\r"_s;

// Creates a named button; the tooltip is set only when tipp is not empty.
QPushButton* knopf(const QString& text, const QString& name, QWidget* eltern, const QString& tipp = QString())
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    if (!tipp.isEmpty())
        k->setToolTip(tipp);
    return k;
}

// The tip serves both as tooltip and as the dynamic property "Tag" of the field.
QLineEdit* eingabeFeld(const QString& name, const QString& tipp, QWidget* eltern)
{
    auto* f = new QLineEdit(eltern);
    f->setObjectName(name);
    f->setToolTip(tipp);
    f->setProperty("Tag", tipp);
    return f;
}

// Text made only of blanks counts as empty, e.g. "  " gives true.
bool leer(const QLineEdit* f) { return f->text().trimmed().isEmpty(); }

// A wrapped text keeps the height its width and font need: the window's layout squeezed it and cut
// off its first and last lines. The window grows with it.
class VolleHoehe : public QObject {
public:
    using QObject::QObject;
    // On resize, font change or show, asks the label for the height its text needs at its current
    // width and sets that as minimum height when it differs; a non-positive answer is ignored.
    // Returns false, so the label still handles the event itself.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange || e->type() == QEvent::Show) {
            // The cast holds because the filter is installed only on the two wrapped labels.
            auto* t = static_cast<QLabel*>(o);
            const int h = t->heightForWidth(t->width());
            if (h > 0 && t->minimumHeight() != h)
                t->setMinimumHeight(h);
        }
        return false;
    }
};

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without close, minimize or
// maximize buttons, so the window closes through Schließen.
mElsterZertifikat::mElsterZertifikat(data::Mandant& m, QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_(m)
{
    setObjectName(u"mElsterZertifikat"_s);
    setWindowTitle(u"Zertifikat/Authentifizierung für Elster-Datenübertragungen"_s);
    setzePlatzSpeichern(false);
    setModal(true);

    oben_ = new QGroupBox(this);
    oben_->setObjectName(u"FrameZertifikat"_s);
    obenText_ = new QLabel(oben_);
    obenText_->setWordWrap(true);
    name_ = eingabeFeld(u"Name"_s, u"Arbeitgebername"_s, oben_);
    email_ = eingabeFeld(u"Email"_s, u"Email"_s, oben_);
    ort_ = eingabeFeld(u"Ort"_s, u"Ortsbezeichnung"_s, oben_);
    aendernOben_ = knopf(u"Ändern"_s, u"AendernOben"_s, oben_);
    speichernOben_ = knopf(u"Speichern"_s, u"SpeichernOben"_s, oben_);
    auto* obenForm = new QFormLayout;
    obenForm->addRow(u"Arbeitgebername:"_s, name_);
    obenForm->addRow(u"E-Mail:"_s, email_);
    obenForm->addRow(u"Ort:"_s, ort_);
    auto* obenKnoepfe = new QHBoxLayout;
    obenKnoepfe->addStretch();
    obenKnoepfe->addWidget(aendernOben_);
    obenKnoepfe->addWidget(speichernOben_);
    auto* lo = new QVBoxLayout(oben_);
    lo->addWidget(obenText_);
    lo->addLayout(obenForm);
    lo->addLayout(obenKnoepfe);

    unten_ = new QGroupBox(this);
    unten_->setObjectName(u"FrameAuthentifizierung"_s);
    untenText_ = new QLabel(unten_);
    untenText_->setWordWrap(true);
    pfad_ = eingabeFeld(u"Pfad"_s, u"Dateiname des Zertifikats"_s, unten_);
    pin_ = eingabeFeld(u"Pin"_s, u"PIN-Nr für den Zugriff auf die Authentifizierung"_s, unten_);
    pin_->setEchoMode(QLineEdit::Password);
    auswaehlen_ = knopf(u"Auswählen..."_s, u"Auswaehlen"_s, unten_);
    info_ = knopf(u"Info"_s, u"Info"_s, unten_, u"Info über das Zertikat anzeigen"_s);
    suchen_ = knopf(u"Suchen..."_s, u"Suchen"_s, unten_, u"Suchassistent für den Dateinamen des Zertifikats aufrufen"_s);
    aendernUnten_ = knopf(u"Ändern"_s, u"AendernUnten"_s, unten_);
    speichernUnten_ = knopf(u"Speichern"_s, u"SpeichernUnten"_s, unten_);
    auto* untenForm = new QFormLayout;
    auto* pfadZeile = new QHBoxLayout;
    pfadZeile->addWidget(pfad_, 1);
    pfadZeile->addWidget(auswaehlen_);
    untenForm->addRow(u"Dateiname:"_s, pfadZeile);
    untenForm->addRow(u"PIN:"_s, pin_);
    auto* untenKnoepfe = new QHBoxLayout;
    untenKnoepfe->addWidget(info_);
    untenKnoepfe->addWidget(suchen_);
    untenKnoepfe->addStretch();
    untenKnoepfe->addWidget(aendernUnten_);
    untenKnoepfe->addWidget(speichernUnten_);
    // Each filter is a child of its label and is deleted with it.
    for (QLabel* t : {obenText_, untenText_})
        t->installEventFilter(new VolleHoehe(t));
    auto* lu = new QVBoxLayout(unten_);
    lu->addWidget(untenText_);
    lu->addLayout(untenForm);
    lu->addLayout(untenKnoepfe);

    schliessen_ = knopf(u"Schließen"_s, u"Schliessen"_s, this);
    auto* unterste = new QHBoxLayout;
    unterste->addStretch();
    unterste->addWidget(schliessen_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(oben_);
    l->addWidget(unten_);
    l->addLayout(unterste);
    resize(640, 560);

    connect(speichernOben_, &QPushButton::clicked, this, &mElsterZertifikat::privatesZertifikatErzeugen);
    connect(aendernUnten_, &QPushButton::clicked, this, &mElsterZertifikat::authentifizierungAendern);
    connect(auswaehlen_, &QPushButton::clicked, this, &mElsterZertifikat::dateiAuswaehlen);
    connect(suchen_, &QPushButton::clicked, this, &mElsterZertifikat::dateiSuchen);
    connect(speichernUnten_, &QPushButton::clicked, this, &mElsterZertifikat::authentifizierungSpeichern);
    connect(info_, &QPushButton::clicked, this, &mElsterZertifikat::infoZeigen);
    // Schließen accepts the dialog; nothing is saved by closing.
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::accept);
}

// Must follow setZertifakatOK and setAuthOK, since the captions and the enablement below read
// those flags.
void mElsterZertifikat::laden()
{
    obenText_->setText(u"Bitte geben Sie die folgenden Angaben ein, die für ein Zertifikat beim Elster-Verfahren zur "
                       "Identifikation und Verschlüsselung der Daten benötigt werden.\n\n"
                       "Diese Angaben werden für den allgemeinen Teil bei Lohnsteuerbescheinigungen verwendet, sowie für "
                       "Protokollanforderungen. Es handelt sich um eine private Sicherheitsumgebung (PSE) oder ein privates "
                       "Zertifikat, bei Änderungen sind eventuelle Aktionen im Explorer nötig.\n\n"
                       "Ab ZQ-Lohn 21 wird der Bereich nicht mehr verwendet und nur zur Info noch angezeigt."_s);
    untenText_->setText(u"Ab 2009 ist eine Authentifizierte Lohnsteuerbescheinigung gesetzlich vorgeschrieben. Das kann "
                        "entweder über ein Software- oder Hardware-Zertifikat und einer Registrierung im Elster-Online-Portal "
                        "erfolgen. Bitte geben Sie den kompletten Dateinamen für das Softzertifikat/ElsterStick/Signaturkarte "
                        "und die dazugehörige PIN an. Diese Angaben werden auch für Lohnsteueranmeldungen und ELStAM "
                        "verwendet."_s);

    // The textChanged handlers are removed before the fields are filled, so filling triggers none
    // of them and a second call of laden() does not connect them twice.
    for (QLineEdit* f : {name_, email_, ort_, pfad_})
        disconnect(f, &QLineEdit::textChanged, this, nullptr);
    pfad_->setText(m_.EinstellungLesen(u"ElsterLStBeschDLL"_s, QString()));
    // ElsterPinLesen reports through pinOk whether the stored PIN could be read; false leads to
    // the warning at the end.
    bool pinOk = true;
    pin_->setText(ElsterPinLesen(m_, u"ElsterLStBeschPIN"_s, &pinOk));
    name_->setText(m_.EinstellungLesen(u"ElsterLStKey1"_s, QString()));
    email_->setText(m_.EinstellungLesen(u"ElsterLStKey2"_s, QString()));
    ort_->setText(m_.EinstellungLesen(u"ElsterLStKey3"_s, QString()));

    // The captions only repeat the caller's flags; no check of the data happens here.
    oben_->setTitle(u"Zertifizierung (Angaben "_s + (zertifikatOK_ ? u"OK"_s : u"fehlerhaft/fehlen"_s)
                    + u") -> ab ZQ-Lohn 21 keine Verwendung mehr"_s);
    unten_->setTitle(u"Authentifizierung (Angaben "_s + (authOK_ ? u"OK"_s : u"fehlerhaft/fehlen"_s) + u")"_s);

    // The upper fields and their Speichern are editable only while the caller reports the
    // certificate data as not OK.
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(email_), static_cast<QWidget*>(ort_),
                       static_cast<QWidget*>(speichernOben_)})
        w->setEnabled(!zertifikatOK_);
    aendernOben_->setEnabled(false);
    // The lower fields are open when authentication is not OK; Auswählen stays off even then and
    // is only enabled through Ändern.
    authentifizierungFreigeben(!authOK_);
    auswaehlen_->setEnabled(false);

    // While the user types: each "Speichern" only with what it needs.
    for (QLineEdit* f : {name_, email_, ort_})
        connect(f, &QLineEdit::textChanged, this,
                [this] { speichernOben_->setEnabled(!leer(name_) && !leer(email_) && !leer(ort_)); });
    // Only the path decides the lower Speichern; the PIN may be empty when saving. Clearing the
    // path disables the button.
    connect(pfad_, &QLineEdit::textChanged, this, [this] { speichernUnten_->setEnabled(!leer(pfad_)); });

    // Shown after fields and enablement are set, so the window behind it is already complete.
    if (!pinOk)
        dialoge::MsgBox(u"Die gespeicherte PIN kann auf diesem Rechner nicht entschlüsselt werden."_s + cr
                            + u"Bitte geben Sie die PIN neu ein und speichern Sie sie."_s,
                        dialoge::vbAusruf, windowTitle());
}

// Switches path, PIN, lower Speichern, Info and Suchen together; Auswählen is left to the callers.
void mElsterZertifikat::authentifizierungFreigeben(bool frei)
{
    for (QWidget* w : {static_cast<QWidget*>(pfad_), static_cast<QWidget*>(pin_), static_cast<QWidget*>(speichernUnten_),
                       static_cast<QWidget*>(info_), static_cast<QWidget*>(suchen_)})
        w->setEnabled(frei);
}

// If a public certificate already lies in the PSE folder, the user must confirm first; any answer
// other than Ja stops here without changes.
void mElsterZertifikat::privatesZertifikatErzeugen()
{
    const QString pse = PseOrdner(m_);
    if (QFile::exists(QDir(pse).filePath(u"eric_public.cer"_s))) {
        const QString frage = u"Achtung! Bitte beachten Sie, dass Sie für die Änderung eines bereits vorhandenen"_s + cr
            + u"privaten Zertifikats vor der Änderung das folgende Verzeichnis löschen müssen:"_s + cr + cr
            + QDir::toNativeSeparators(MandantOrdner(m_)) + cr + cr
            + u"Da es sich um einen sicherheitsrelevanten Vorgang handelt, muss diese"_s + cr
            + u"Aktion außerhalb von ZQ-Lohn erfolgen, z.B. im Explorer."_s + cr + cr
            + u"Soll das private Zertifikat jetzt erstellt werden?"_s;
        if (dialoge::MsgBox(frage, dialoge::vbJaNein | dialoge::vbFrage, windowTitle()) != dialoge::vbJa)
            return;
    }
    // The PIN is made (and stored protected) before anything is created, so a key is never made
    // under a PIN that is then lost.
    const QString pin = ElsterPSEPIN(m_);
    // An empty PIN stops before any folder or key is made.
    if (pin.isEmpty())
        return;
    eric::ZertifikatParameter z;
    z.version = 1;
    z.name = name_->text().trimmed();
    z.ort = ort_->text().trimmed();
    z.email = email_->text().trimmed();
    z.land = u"DE"_s;
    // The wait cursor is set only after the early returns, and restored once right after the
    // library call on every path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString mandantOrdner = MandantOrdner(m_);
    // The client folder gets owner-only rights only when it was missing and mkpath created it;
    // mkpath also succeeds for an existing folder, so the PSE folder gets owner-only rights on
    // each call.
    if (!QFileInfo::exists(mandantOrdner) && QDir().mkpath(mandantOrdner))
        QFile::setPermissions(mandantOrdner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QDir().mkpath(pse))
        QFile::setPermissions(pse, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::int32_t code = eric::EricCreateKey(pin, pse, z);
    QApplication::restoreOverrideCursor();
    // A non-zero code is an error; its number and text from EricFehlerText are shown, and no
    // settings are written.
    if (code != 0) {
        dialoge::MsgBox(u"Fehler beim Erzeugen des privaten Zertifikats!"_s + cr + cr + u"Fehler-Nr: "_s + QString::number(code) + cr
                            + EricFehlerText(code),
                        dialoge::vbKritisch, windowTitle());
    } else {
        // The settings get the untrimmed field texts while the key was made with trimmed ones; the
        // chain stops at the first failed write, and the caption turns to OK only when all three
        // succeeded.
        const bool ok = m_.EinstellungSchreiben(u"ElsterLStKey1"_s, name_->text())
            && m_.EinstellungSchreiben(u"ElsterLStKey2"_s, email_->text())
            && m_.EinstellungSchreiben(u"ElsterLStKey3"_s, ort_->text());
        if (ok)
            oben_->setTitle(u"Zertifizierung (Angaben OK)"_s);
    }
    // On success and on failure alike the upper fields lock and stay locked until laden() runs
    // again.
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(email_), static_cast<QWidget*>(ort_),
                       static_cast<QWidget*>(speichernOben_)})
        w->setEnabled(false);
    schliessen_->setFocus();
}

// Unlocks the whole lower part, including Auswählen, and puts the cursor into the path.
void mElsterZertifikat::authentifizierungAendern()
{
    authentifizierungFreigeben(true);
    auswaehlen_->setEnabled(true);
    pfad_->setFocus();
}

// The filter is pairs of description and pattern separated by NUL characters. The dialog starts in
// the folder of the current path with that path as proposed name.
void mElsterZertifikat::dateiAuswaehlen()
{
    frame::OpenSaveDLG d;
    d.setDialogTitle(u"Authentifizierungsdatei auswählen"_s);
    // Linux names are case-sensitive: the dialog compares the patterns without regard to case, and
    // the other endings of the same kind (PKCS#12 as .p12, a token library as a shared object) are
    // offered beside the ones the program always named.
    d.setFilter(u"Softzertifikat (*.PFX *.P12)"_s + QChar(0) + u"*.PFX;*.P12"_s + QChar(0) + u"Systemdatei (*.DLL *.SO)"_s
                + QChar(0) + u"*.DLL;*.SO"_s);
    d.setInitDir(hilfen::Verzeichnis(pfad_->text()));
    d.setFileName(pfad_->text());
    d.setFileNameModus(1);
    // A cancelled dialog or an empty result leaves the path unchanged.
    if (d.Show() && !d.ReturnPath().isEmpty())
        pfad_->setText(d.ReturnPath());
}

// Runs the search window modally; an empty RueckDatei, after Abbruch or a refused choice, leaves
// the path unchanged.
void mElsterZertifikat::dateiSuchen()
{
    SucheZertfikat s(this);
    s.exec();
    const QString r = s.RueckDatei();
    if (!r.isEmpty())
        pfad_->setText(r);
}

// The path is written first; if that fails, nothing else happens and no message is shown. If the
// PIN then fails, the path is already stored while the lower part stays open for another try. Only
// after both writes does it lock.
void mElsterZertifikat::authentifizierungSpeichern()
{
    if (!m_.EinstellungSchreiben(u"ElsterLStBeschDLL"_s, pfad_->text()))
        return;
    if (!ElsterPinSchreiben(m_, u"ElsterLStBeschPIN"_s, pin_->text())) {
        dialoge::MsgBox(u"Die PIN konnte nicht geschützt gespeichert werden."_s, dialoge::vbAusruf, windowTitle());
        return;
    }
    authentifizierungFreigeben(false);
    auswaehlen_->setEnabled(false);
    schliessen_->setFocus();
}

void mElsterZertifikat::infoZeigen()
{
    const QString pfad = pfad_->text();
    // With no path nothing is asked of the library and no message appears.
    if (pfad.isEmpty())
        return;
    GeheimnisMerken(pin_->text());
    // The return buffer is created before the first call and freed at the end on every path that
    // follows.
    Puffer puffer = eric::EricRueckgabepufferErzeugen();
    std::int32_t handle = 0;
    std::uint32_t pinUnterstuetzung = 0;
    auto warnen = [&](const QString& erste, std::int32_t code) {
        dialoge::MsgBox(erste + cr + u"Sie sollten die Angaben zur Authentifizierung (Dateiname und Pin)"_s + cr
                            + u"überprüfen und ggf. korrigieren."_s + cr + cr + u"Fehler-Nr: "_s + QString::number(code) + cr
                            + EricFehlerText(code),
                        dialoge::vbAusruf, windowTitle());
    };
    // Two steps: a handle from the path, then the properties with the PIN. Each failure warns with
    // its code, and the handle is closed only when it was obtained.
    std::int32_t code = eric::EricGetHandleToCertificate(handle, pinUnterstuetzung, pfad);
    if (code != 0) {
        warnen(u"Fehler bei der Umsetzung der Authentifizierungsdaten!"_s, code);
    } else {
        code = eric::EricHoleZertifikatEigenschaften(handle, pin_->text(), puffer);
        if (code != 0)
            warnen(u"Fehler beim Auslesen der Zertifikats-Eigenschaften!"_s, code);
        else
            dialoge::MsgBox(ZertifikatEigenschaftenText(RueckgabepufferLesen(puffer, false)));
        eric::EricCloseHandleToCertificate(handle);
    }
    eric::EricRueckgabepufferFreigeben(puffer);
}

void ElsterFensterRegistrieren()
{
    frame::registriereFenster(u"mElsterProxy"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        return new mElsterProxy(eltern);
    });
    frame::registriereFenster(u"mElsterZertifikat"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        // Without an open client the factory creates no window and returns nullptr.
        if (!m.offen())
            return nullptr;
        auto* f = new mElsterZertifikat(m, eltern);
        // The inputs are set before laden(), which reads the two flags.
        f->setDaten(a.eingaben.value(u"daten"_s).toString());
        f->setZertifakatOK(a.eingaben.value(u"ZertifakatOK"_s).toBool());
        f->setAuthOK(a.eingaben.value(u"AuthOK"_s).toBool());
        f->laden();
        return f;
    });
    frame::registriereFenster(u"SucheZertfikat"_s, [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        return new SucheZertfikat(eltern);
    });
    frame::registriereFenster(u"mElsterVersion"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        auto* f = new mElsterVersion(eltern);
        // When the input "DateinamenzurAnzeige" is present its XML is used as given, even if
        // empty; only when the key is absent is the library asked, and its result code is kept in
        // EricStatus.
        QString xml = a.eingaben.value(u"DateinamenzurAnzeige"_s).toString();
        if (!a.eingaben.contains(u"DateinamenzurAnzeige"_s)) {
            Puffer p = eric::EricRueckgabepufferErzeugen();
            EricStatus = eric::EricVersion(p);
            xml = RueckgabepufferLesen(p, true);
        }
        f->DateinamenzurAnzeige(xml);
        return f;
    });
}

} // namespace elster::fenster
