/*
 * Keeps the ELSTER settings of the application and the client. The data protection notice is asked
 * for until its confirmation is stored, and the time of confirmation is stored with it.
 * EinstellungGeprueftSpeichern writes a setting, reads it back and warns when the value did not
 * arrive. The client and PSE folders derive from the client's data path and number. ElsterPSEPIN
 * returns the stored PIN or creates, stores and returns a new five-digit one, drawn from a source
 * that setzePinQuelle can replace.
 */
#include "elster/ElsterEinstellungen.h"
#include "data/Mandant.h"
#include "elster/Geheimnisse.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace elster {

namespace {
const QString AbschnittFenster = u"Window State"_s;

PinQuelle& pinQuelle()
{
    static PinQuelle q;
    return q;
}

// Five digits, leading zeros kept.
QString zufallsPin()
{
    // A source set through setzePinQuelle takes the place of the random digits.
    if (pinQuelle())
        return pinQuelle()();
    // bounded(100000) yields 0 to 99999, padded to five digits, so 42 becomes "00042".
    return u"%1"_s.arg(QRandomGenerator::system()->bounded(100000), 5, 10, QLatin1Char('0'));
}
} // namespace

QString DatenschutzhinweisText()
{
    // The wording is the tax administration's, kept letter for letter (with its typo).
    static const char* const zeilen[] = {
        "Mit dieser Software werden personenbezogene Daten",
        "im Sinne des Art. 4 Nr. 1 Datenschutzgrundverordnung",
        "(DSGVO) und Art. 9 Abs. 1 DSGVO zum Zwecke der",
        "Verarbeitung erhoben.",
        "Neben den reinen Daten, die zur Steuerveranlagung benötigt",
        "werden, erhebt die Software Daten über die Art des",
        "Betriebssystems des Nutzers und übermittelt diese an die",
        "Finanzverwaltung.",
        "Diese Daten werden benötigt, um die ordnungsgemäße",
        "Verarbeitung der Daten sicherzustellen und Fehlern im",
        "Verarbeitungsprozess vorzubeugen.",
        "Die Nutzung der Daten erfolgt im Rahmen des Art. 6 Abs. 1",
        "UAbs. 1 Buchst. e i.V.m. Abs. 3 UAbs. 1 Buchst. b DSGVO",
        "i.V.m. bundes- bzw. landesgesetzlicher Steuergesetze",
        "durch die Finanzverwaltung u. nur für den genannten Zweck.",
        "",
        "Der Gesetzgeber benötigt für die Benutzung der Elster-",
        "Funktionen Ihr Einverständnis. Sie müssen daher einmailg",
        "durch den Schalter OK bestätigen oder mit Abbrechen",
        "ablehnen u. die Daten anderweitig übertragen.",
        "Weitere Infos finden Sie in der F1-Hilfe / Übersicht",
        "im Infoschreiben DSGVO.",
    };
    QStringList l;
    for (const char* z : zeilen)
        l << QString::fromUtf8(z);
    return l.join(u'\r');
}

bool ElsterDatenschutzBestaetigt()
{
    // Once the flag reads true, later calls skip the dialog.
    if (registry::LiesBool(registry::GetSetting(registry::App, AbschnittFenster, u"ElsterDatenschutzhinweis"_s, u"0"_s)))
        return true;
    const auto antwort = dialoge::MsgBox(DatenschutzhinweisText(),
                                         dialoge::vbOKAbbrechen | dialoge::vbInformation | dialoge::vbStandard2,
                                         u"Datenschutzhinweis der Finanzverwaltung"_s);
    if (antwort != dialoge::vbOK)
        return false;
    const QDateTime jetzt = QDateTime::currentDateTime();
    // The confirmation time is written only if the flag itself was stored; a failed save still
    // returns true for this call.
    if (EinstellungGeprueftSpeichern(AbschnittFenster, u"ElsterDatenschutzhinweis"_s, u"-1"_s))
        EinstellungGeprueftSpeichern(AbschnittFenster, u"ElsterDatenschutzhinweisBestätigtAm"_s,
                                     jetzt.toString(u"dd.MM.yyyy HH:mm:ss"_s));
    return true;
}

QString EinstellungNichtGespeichertText(const QString& name)
{
    return u"Die Einstellung \"%1\" konnte nicht gespeichert werden."_s.arg(name) + u"\r\r"_s
        + u"Bitte prüfen Sie, ob die Einstellungsdatei beschreibbar ist:"_s + u"\r"_s
        + QDir::toNativeSeparators(registry::ordner() + u"/"_s + registry::App + u".ini"_s);
}

bool EinstellungGeprueftSpeichern(const QString& abschnitt, const QString& name, const QString& wert)
{
    registry::SaveSetting(registry::App, abschnitt, name, wert);
    // A value that reads back differently (or not at all) did not arrive.
    const QString gelesen = registry::GetSetting(registry::App, abschnitt, name, wert.isEmpty() ? u"\x01"_s : QString());
    if (gelesen == wert)
        return true;
    dialoge::MsgBox(EinstellungNichtGespeichertText(name), dialoge::vbAusruf);
    return false;
}

QString MandantOrdner(const data::Mandant& m)
{
    // MandantNr 7 gives the folder "Mandant007" inside DatenPfad.
    return QDir(m.DatenPfad).filePath(u"Mandant%1"_s.arg(m.MandantNr, 3, 10, QLatin1Char('0')));
}

QString PseOrdner(const data::Mandant& m) { return QDir(MandantOrdner(m)).filePath(u"PSE"_s); }

QString ElsterPSEPIN(data::Mandant& m)
{
    bool ok = false;
    QString pin = ElsterPinLesen(m, u"ElsterPSEPIN"_s, &ok);
    // Only the failed decryption is reported here; if nothing was read, the code below creates a
    // new PIN.
    if (!ok)
        dialoge::MsgBox(u"Die gespeicherte PIN der privaten Sicherheitsumgebung kann auf diesem Rechner nicht "
                        u"entschlüsselt werden. Es wird eine neue PIN erzeugt."_s,
                        dialoge::vbAusruf);
    if (!pin.isEmpty())
        return pin;
    pin = zufallsPin();
    // A new PIN is returned only after it was stored, so none is handed out unsaved; otherwise the
    // result is empty.
    if (pin.isEmpty() || !ElsterPinSchreiben(m, u"ElsterPSEPIN"_s, pin)) {
        dialoge::MsgBox(u"Die PIN der privaten Sicherheitsumgebung konnte nicht gespeichert werden."_s, dialoge::vbAusruf);
        return QString();
    }
    return pin;
}

// Returns the previous source so the caller can restore it; an empty PinQuelle brings back the
// random digits.
PinQuelle setzePinQuelle(PinQuelle q)
{
    PinQuelle vorher = pinQuelle();
    pinQuelle() = std::move(q);
    return vorher;
}

} // namespace elster
