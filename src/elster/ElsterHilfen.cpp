/*
 * Writes the ELSTER windows' text files and builds small message texts for them. Log entries and
 * diagnosis files pass through GeheimnisseSchwaerzen before they reach disk. Replaced files go
 * through ersetzen, which writes owner-only files atomically, while appended log entries go
 * through a plain QFile. Files are opened through one replaceable opener held in a function-local
 * static, so DiagnoseDateiSchreiben and ELStAMProtokollZeigen open their results the same way, and
 * a test's recorder sees both.
 */
#include "elster/ElsterHilfen.h"

#include "data/Mandant.h"
#include "elster/EricAufrufe.h"
#include "elster/Geheimnisse.h"
#include "plattform/basis/Ansi.h"
#include "plattform/dialoge/Dialoge.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

// Compared with QFileInfo::size before each appended entry. The log is moved aside only once it
// already exceeds this.
constexpr qint64 LogGrenze = 1000000;

DateiOeffner& oeffner()
{
    // The default opener hands the path to the desktop's handler. setzeDateiOeffner replaces this
    // one object, so every later DateiOeffnen call uses the replacement.
    static DateiOeffner o = [](const QString& pfad) { return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad)); };
    return o;
}

bool ersetzen(const QString& pfad, const QByteArray& inhalt)
{
    // QSaveFile writes into a temporary file, and only commit puts it in place of pfad. A failed
    // open or write therefore leaves any previous file untouched and returns false.
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(inhalt);
    return f.commit();
}

} // namespace

void LogSchreiben(const QString& Text, const QString& Datei, bool Anhaengen)
{
    // The entry is blacked out before it is encoded, so no known secret reaches the file in either
    // mode.
    const QByteArray eintrag = basis::AnsiKodieren(GeheimnisseSchwaerzen(Text)) + "\r\n";
    if (!Anhaengen) {
        ersetzen(Datei, eintrag);
        return;
    }
    QFileInfo info(Datei);
    // Example: a 1,200,000-byte log, with Datei.1 and Datei.2 present, is renamed to Datei.3. If
    // all 9999 names exist, the log simply keeps growing.
    if (info.exists() && info.size() > LogGrenze) {
        for (int i = 1; i <= 9999; ++i) {
            const QString neu = Datei + u"."_s + QString::number(i);
            if (QFileInfo::exists(neu))
                continue;
            // When the move fails the log stays where it is and the entry is appended to it.
            QFile::rename(Datei, neu);
            break;
        }
    }
    QFile f(Datei);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // After a roll-over the file is new, so it also starts with the empty line.
    f.write("\r\n" + eintrag);
}

QString AttributWert(const QString& Text, const QString& Schluessel)
{
    if (Schluessel.isEmpty())
        return QString();
    const qsizetype p = Text.indexOf(Schluessel, 0, Qt::CaseInsensitive);
    if (p < 0)
        return QString();
    // Skips the key and one more character, the opening quote. Example: Text 'message="ok"' with
    // key 'message=' gives p 0, anfang 9 and ende 11, so the result is "ok".
    const qsizetype anfang = p + Schluessel.size() + 1;
    if (anfang > Text.size())
        return QString();
    const qsizetype ende = Text.indexOf(u'"', anfang);
    if (ende < 0)
        return QString();
    return Text.mid(anfang, ende - anfang);
}

QString& Utf8Umlaute(QString& Text)
{
    static const struct {
        char16_t zeichen;
        char16_t b1, b2;
    } tabelle[] = {{u'ü', 195, 188}, {u'ä', 195, 164}, {u'ö', 195, 182}, {u'Ü', 195, 156},
                   {u'Ä', 195, 132}, {u'Ö', 195, 150}, {u'ß', 195, 159}};
    for (const auto& t : tabelle) {
        const QString paar = QString(QChar(t.b1)) + QChar(t.b2);
        // Each letter becomes the two characters listed for it in the table; all other characters
        // are left untouched.
        Text.replace(QChar(t.zeichen), paar);
    }
    return Text;
}

void XmlElement(QString& Xml, const QString& Tag, const QString& Wert, bool Umbruch, bool Roh)
{
    const QString crlf = u"\r\n"_s;
    // Example without Umbruch and Roh: Tag "A" and Wert "x<y" append "<A>x&lt;y</A>" and CR LF.
    Xml += u"<"_s + Tag + u">"_s;
    if (Umbruch)
        Xml += crlf;
    Xml += Roh ? Wert : XmlMaskieren(Wert);
    if (Umbruch)
        Xml += crlf;
    Xml += u"</"_s + Tag + u">"_s + crlf;
}

void DiagnoseDateiSchreiben(const QString& Pfad, const QString& Daten)
{
    // Because the file is removed first, a failed write leaves no older diagnosis at Pfad.
    QFile::remove(Pfad);
    ersetzen(Pfad, GeheimnisseSchwaerzen(Daten).toUtf8());
    const QString cr = u"\r"_s;
    const auto antwort = dialoge::MsgBox(u"Die Diagnosedatei "_s + cr + cr + Pfad + cr + cr
                                             + u"wurde erstellt und kann uns zur Auswertung übermittelt werden."_s + cr + cr
                                             + u"Möchten Sie diese im Editor ansehen?"_s,
                                         dialoge::vbJaNein | dialoge::vbInformation | dialoge::vbStandard2);
    if (antwort == dialoge::vbJa)
        DateiOeffnen(Pfad);
}

QString ELStAMProtokollZeigen(const data::Mandant& m, const QString& Text)
{
    const QString pfad =
        QDir(m.DatenPfad).filePath(u"ELStAM_Aktion_Mandant_%1.txt"_s.arg(m.MandantNr, 3, 10, QLatin1Char('0')));
    LogSchreiben(Text, pfad, false);
    DateiOeffnen(pfad);
    return pfad;
}

DateiOeffner setzeDateiOeffner(DateiOeffner o)
{
    // Returns the previous opener so that a test can put it back.
    DateiOeffner vorher = oeffner();
    oeffner() = std::move(o);
    return vorher;
}

bool DateiOeffnen(const QString& pfad)
{
    // An empty opener counts as a failure instead of being called.
    return oeffner() ? oeffner()(pfad) : false;
}

QString AuthentifizierungFehlerText(std::int32_t Code, const QString& Dialog)
{
    const QString cr = QStringLiteral("\r");
    // The closing lines come from EricFehlerText for the same Code.
    return QStringLiteral("Fehler bei der Authentifizierung!") + cr
        + QStringLiteral("Sie sollten die Angaben zur Authentifizierung (Dateiname und Pin)") + cr
        + QStringLiteral("überprüfen und ggf. korrigieren.") + cr + QStringLiteral("Der Dialog mit den ") + Dialog
        + QStringLiteral(" wird anschließend aufgerufen.") + cr + cr + QStringLiteral("Fehler-Nr: ") + QString::number(Code) + cr
        + EricFehlerText(Code);
}

QString AuthentifizierungPflichtText(int SeitJahr, const QString& Wofuer)
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("Ab %1 ist eine authentifizierte Übertragung für ").arg(SeitJahr) + Wofuer + cr
        + QStringLiteral("gesetzlich vorgeschrieben. Je nach Authentifizierungsform machen Sie bitte") + cr
        + QStringLiteral("im folgenden Dialog eine dieser Angaben:") + cr + cr
        + QStringLiteral("- Softzertifikat: Dateiname mit Pfad des Softzertifakates") + cr
        + QStringLiteral("- ElsterStick: Dateiname mit Pfad für aetpkss1.dll") + cr
        + QStringLiteral("- Signaturkarte: Dateiname mit Pfad der DLL-Datei für die Signaturkarte") + cr + cr
        + QStringLiteral("Beachten Sie bitte, dass eine Registrierung über das Elster-Online-Portal") + cr
        + QStringLiteral("zwingend vorgeschrieben ist. Beachten Sie außerdem die Ausführungen") + cr
        + QStringLiteral("im Handbuch bzw. der F1-Hilfe zu diesem Thema.");
}

QString AusgangMeldungText(const QString& Datei)
{
    return u"Das Dokument wurde nicht übermittelt, es liegt im lokalen Ausgang:\r\n"_s + Datei;
}

} // namespace elster
