/*
 * Picks the data folder and the client to open at start-up, and checks the stored short date
 * format, all without a window of its own. DatenordnerWaehlen tries three sources in turn: a DLW:
 * part of the command line, split up by KommandozeileTeilen, then the stored Datenlaufwerk
 * setting, then the user's data folder. MandantBeimStartOeffnen tries three things in turn: the
 * last client, the other client files in ascending order, then a new client under a number from
 * FreieMandantenNr. Messages go through dialoge::MsgBox, settings through registry, and client
 * files are located with data::Mandant::DateiPfad.
 */
#include "frame/StartAblauf.h"
#include "data/Mandant.h"
#include "frame/Programm.h"
#include "plattform/hilfen/Dateien.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace frame {

namespace {
QString mitTrenner(const QString& pfad) { return hilfen::MitBackslash(pfad); }
bool dateiDa(const QString& pfad) { return hilfen::DateiExistiert(pfad); }

// The default data folder is the user's data folder, created when missing. The program folder holds
// only what ships with the program: a rebuild or reinstall must never take the payroll with it.
// The folder is the program's own and holds payroll data: only its user may enter it.
QString standardDatenordner()
{
    // AppDataLocation is per user; mkpath creates every missing level and is no error when the
    // folder already exists.
    const QString o = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(o);
    // Owner may read, write and enter, nobody else (0700 in Unix terms); this is set on every
    // call, so a folder widened by hand is narrowed again on the next start that lands here.
    QFile::setPermissions(o, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return mitTrenner(o);
}

// A folder the user chose keeps its permissions; that others can read the payroll there is said.
void offenWarnen(const QString& ordner)
{
    const QFileDevice::Permissions p = QFileInfo(ordner).permissions();
    // Any one of these four bits, for group or other, is enough for the warning; write bits are
    // not looked at.
    const QFileDevice::Permissions andere = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (p & andere)
        qWarning("Der Datenordner %s ist auch für andere Benutzer lesbar.", qUtf8Printable(QDir::toNativeSeparators(ordner)));
}
} // namespace

QStringList KommandozeileTeilen(const QString& kommandozeile)
{
    // A slash at the start or after whitespace, followed by letters and a colon. Example: "/DLW:
    // /home/x/daten /ABC:1" gives "", "DLW: /home/x/daten" and "ABC:1", because "/home" is
    // followed by "/" and not ":".
    static const QRegularExpression schalter(QStringLiteral(R"((?:^|(?<=\s))/(?=\p{L}+:))"));
    QStringList teile;
    int anfang = 0;
    auto it = schalter.globalMatch(kommandozeile);
    while (it.hasNext()) {
        const auto m = it.next();
        // Text before the first switch becomes the first part, so a line that begins with a switch
        // yields an empty first part; DatenordnerWaehlen passes over it because it holds no DLW:.
        teile << kommandozeile.mid(anfang, m.capturedStart() - anfang).trimmed();
        // capturedEnd lies behind the slash, so the next part starts with the switch name.
        anfang = static_cast<int>(m.capturedEnd());
    }
    teile << kommandozeile.mid(anfang).trimmed();
    return teile;
}

// The path gets its trailing separator before hilfen::DateiExistiert is asked about it.
bool OrdnerHatDateien(const QString& ordner) { return hilfen::DateiExistiert(hilfen::MitBackslash(ordner)); }

QString DatenordnerWaehlen(const QString& kommandozeile, const QString& programmPfad)
{
    (void)programmPfad;   // the program folder is never the data folder
    QString datenPfad;
    if (!kommandozeile.trimmed().isEmpty()) {
        // Every part is searched. The last part with DLW: wins, and a later part that points
        // nowhere clears an earlier good one.
        for (const QString& teil : KommandozeileTeilen(kommandozeile)) {
            // DLW: is found anywhere in the part, case-insensitively; the path is whatever follows
            // its four characters.
            const int pos = static_cast<int>(teil.indexOf(QStringLiteral("DLW:"), 0, Qt::CaseInsensitive));
            if (pos < 0)
                continue;
            datenPfad = mitTrenner(teil.mid(pos + 4).trimmed());
            if (!OrdnerHatDateien(datenPfad)) {
                dialoge::MsgBox(QStringLiteral("Der Aufrufparameter DLW zeigt auf ein nicht vorhandenes Verzeichnis."), dialoge::vbNurOK);
                datenPfad.clear();
            }
        }
    }
    // A folder from the command line serves this run only: it returns before anything is saved.
    if (!datenPfad.isEmpty()) {
        offenWarnen(datenPfad);
        return datenPfad;
    }

    const QString gespeichert = registry::GetSetting(registry::App, AbschnittFenster, QStringLiteral("Datenlaufwerk"));
    // When nothing is stored, the default folder is stored, so the next start takes the stored
    // branch.
    if (gespeichert.isEmpty()) {
        datenPfad = standardDatenordner();
        registry::SaveSetting(registry::App, AbschnittFenster, QStringLiteral("Datenlaufwerk"), datenPfad);
        return datenPfad;
    }
    if (OrdnerHatDateien(gespeichert)) {
        offenWarnen(gespeichert);
        return mitTrenner(gespeichert);
    }
    dialoge::MsgBox(QStringLiteral("Das ursprünglich eingestellte Datenlaufwerk:\r\r") + gespeichert +
                        QStringLiteral("\r\rist nicht vorhanden oder leer.\r"
                                       "Das Programmverzeichnis wird jetzt intern als Datenlaufwerk eingestellt.\r\r"
                                       "Für eine dauerhafte Einstellung sollten Sie die Funktion Datei / Daten-Laufwerk aufrufen."),
                    dialoge::vbNurOK);
    // The stored setting is left unchanged, so this message comes back on each start until the
    // setting is changed.
    return standardDatenordner();
}

int FreieMandantenNr(const QString& datenPfad, int ausser)
{
    // Scans 0..999 in ascending order. With ausser 3 and files for 0 and 1 present, the result is
    // 2; the default -1 excludes no number.
    for (int i = 0; i <= 999; ++i)
        if (i != ausser && !dateiDa(data::Mandant::DateiPfad(datenPfad, i)))
            return i;
    return -1;
}

StartMandant MandantBeimStartOeffnen(data::Mandant& m)
{
    // ok is handed to MandantOeffnen and set to true before each call; only the return value is
    // read here.
    bool ok = true;
    if (m.MandantOeffnen(ok))
        return StartMandant::Offen;

    // The failing number is kept because m.MandantNr is overwritten in the loop below.
    const int fehlgeschlagen = m.MandantNr;
    for (int i = 0; i <= 999; ++i) {
        if (i == fehlgeschlagen || !dateiDa(data::Mandant::DateiPfad(m.DatenPfad, i)))
            continue;
        m.MandantNr = i;
        ok = true;
        if (m.MandantOeffnen(ok)) {
            dialoge::MsgBox(QStringLiteral("Der Mandant Nr: ") + QString::number(i) +
                                QStringLiteral(" wurde anstelle des zuletzt benutzten Mandanten aktiviert!"),
                            dialoge::vbNurOK);
            return StartMandant::Offen;
        }
        // Asked after each failed try; any answer other than vbJa ends the start at once.
        if (dialoge::MsgBox(QStringLiteral("Möchten Sie die Aktivierung von weiteren Mandanten versuchen?"),
                            dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) != dialoge::vbJa)
            return StartMandant::SofortBeenden;
    }

    // m.MandantNr now holds the last number tried, or the failing one if no other file exists.
    // Example: client 4 fails, file 7 exists and fails, the user goes on: ausser is 7 and the new
    // client gets 0.
    const int neu = FreieMandantenNr(m.DatenPfad, m.MandantNr);
    if (neu < 0)
        return StartMandant::KeinerFrei;
    m.MandantAnlegen(neu, true);
    ok = true;
    // The result of this open is not checked; the caller learns only NeuerVersucht.
    m.MandantOeffnen(ok);
    return StartMandant::NeuerVersucht;
}

void Jahr2000Pruefen()
{
    const QString format = registry::GetSetting(registry::App, QStringLiteral("intl"), QStringLiteral("sShortDate"));
    // An empty value means there is nothing to check; a format that already holds yyyy needs no
    // change.
    if (format.isEmpty() || format.contains(QStringLiteral("yyyy"), Qt::CaseInsensitive))
        return;
    const auto antwort = dialoge::MsgBox(
        QStringLiteral("Achtung!\r\rIhr System ist auf 2-stellige Jahreszahlen für das kurze Datumsformat eingestellt.\r"
                       "Es wird empfohlen, diese Einstellung jetzt auf 4-stellig ändern zu lassen.\r\r"
                       "Möchten Sie die Änderung jetzt durchführen?"),
        dialoge::vbJaNein | dialoge::vbFrage, QStringLiteral("ZQ-Lohn Jahr 2000-Prüfung"));
    // A No answer changes nothing, and a format with no yy at all has nothing to widen.
    if (antwort != dialoge::vbJa || !format.contains(QStringLiteral("yy"), Qt::CaseInsensitive))
        return;
    // Example: dd.MM.yy becomes dd.MM.yyyy, and yy/MM/dd becomes yyyy/MM/dd.
    QString neu = format;
    // Left to right, resuming behind each inserted text.
    hilfen::Ersetzen(neu, QStringLiteral("yy"), QStringLiteral("yyyy"), hilfen::VergleichText);
    registry::SaveSetting(registry::App, QStringLiteral("intl"), QStringLiteral("sShortDate"), neu);
    // The value is read back to confirm the write; when it differs, no message is shown.
    if (registry::GetSetting(registry::App, QStringLiteral("intl"), QStringLiteral("sShortDate")) == neu)
        dialoge::MsgBox(QStringLiteral("Die Systemeinstellung für 4-stellige Jahreszahlen wurde erfolgreich geändert!"), dialoge::vbNurOK);
}

QString NullZeichenAbschneiden(const QString& text)
{
    // Example: "abc", NUL, "def" gives "abc"; a text without a NUL comes back whole.
    const auto p = text.indexOf(QChar(0));
    return p < 0 ? text : text.left(p);
}

} // namespace frame
