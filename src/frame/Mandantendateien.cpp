/*
 * Runs the client-file commands on data::Mandant and the frame Rahmen. Once past its questions,
 * each command except the query deletion closes the client database and calls r.mandantGeaendert.
 * It then does its work through dialogs, a window opened by the frame, or Mandant's repair and
 * create calls, and opens a client again where it can before calling mandantGeaendert once more.
 * The helpers in the unnamed namespace supply the separator, the file test, a checksum that
 * notices a restored file, and the repair error message.
 */
#include "frame/Mandantendateien.h"
#include "data/Mandant.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/StartAblauf.h"
#include "plattform/hilfen/Dateien.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Database.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace frame {

namespace {
const QString CR = QStringLiteral("\r");

QString mitTrenner(const QString& pfad) { return hilfen::MitBackslash(pfad); }
bool dateiDa(const QString& pfad) { return hilfen::DateiExistiert(pfad); }

// SHA-256 of the whole file, or an empty array when the file can't be opened, so a file missing
// before a restore and present after it counts as changed.
QByteArray pruefsumme(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// Opens the client, handing the passwort flag to MandantOeffnen through a local, and returns its
// success. Callers pass true when another client file or a changed one is opened.
bool oeffnen(data::Mandant& m, bool passwort)
{
    bool ok = passwort;
    return m.MandantOeffnen(ok);
}

// Searches the DAO error collection from its end for this number. Without a match it gives the
// last entry's text, and an empty text for an empty collection. Example: entries 10 and 20 with
// nummer 10 give the first one's text; nummer 7 gives the second's.
QString fehlerBeschreibung(long nummer)
{
    const auto liste = dao::Errors();
    for (auto it = liste.crbegin(); it != liste.crend(); ++it)
        if (it->Number == nummer)
            return it->Description;
    return liste.isEmpty() ? QString() : liste.back().Description;
}

// Shows the repair failure with number and description; callers go on and reopen the client
// afterwards.
void reparaturFehler(long nummer)
{
    dialoge::MsgBox(QStringLiteral("Bei der Reparatur sind Fehler aufgetreten!") + CR + QStringLiteral("Programmende wird empfohlen") + CR +
                        CR + QStringLiteral("Fehler: ") + QString::number(nummer) + CR + QStringLiteral("Beschreibung: ") +
                        fehlerBeschreibung(nummer),
                    dialoge::vbNurOK);
}
} // namespace

// The report files the user may change live in the writable report folder of the data folder (the
// printing module seeds it there); the program folder is read-only.
QString BerichtsOrdner(const QString& datenPfad) { return mitTrenner(datenPfad) + QStringLiteral("Reports/"); }

QString SicherungsMaske(const QString& datenPfad, const QString& berichtsPfad)
{
    return datenPfad + QStringLiteral("*.MDB;") + berichtsPfad + QStringLiteral("*.LST;") + berichtsPfad + QStringLiteral("*.CRD;") +
           berichtsPfad + QStringLiteral("*.LBL");
}

void Sicherung(data::Mandant& m, Rahmen& r, bool sichern)
{
    m.MandantSchliessen();
    r.mandantGeaendert();
    const QString haupt = data::Mandant::DateiPfad(m.DatenPfad, m.MandantNr);
    // Taken only for a restore and after the close, so the later comparison sees just what the
    // window did to the main file.
    const QByteArray vorher = sichern ? QByteArray() : pruefsumme(haupt);
    FensterAufruf a{QStringLiteral("ZipSicherung"), true, true, {}};
    // One list carries the direction, the caption, the main client file, the mask and a fixed
    // text.
    a.eingaben[QStringLiteral("SicherungOptionen")] =
        QVariantList{sichern, QStringLiteral("Datensicherung ") + ProgrammTitel, haupt,
                     SicherungsMaske(mitTrenner(m.DatenPfad), BerichtsOrdner(m.DatenPfad)), QStringLiteral("ZQLohnSicherung")};
    r.fensterOeffnen(a);
    // A restored file may carry another client password: a changed file is opened with its password.
    const bool ersetzt = !sichern && pruefsumme(haupt) != vorher;
    oeffnen(m, ersetzt);
    r.mandantGeaendert();
}

// Lets the user pick a new data folder and opens a client there; an empty choice or the same
// folder reopens the old client.
void DatenLaufwerk(data::Mandant& m, Rahmen& r)
{
    const QString alt = m.DatenPfad;
    m.MandantSchliessen();
    r.mandantGeaendert();
    r.hilfe(QString());
    const QString gewaehlt = dialoge::dienst().ordner(
        QStringLiteral("Bitte wählen Sie das Datenlaufwerk/Verzeichnis aus\r\nAlte Einstellung: ") + alt, alt);
    if (gewaehlt.isEmpty()) {
        oeffnen(m, false);
    } else {
        // Compared after the separator is added, so "D:\Lohn" and "D:\Lohn\" count as the same
        // folder.
        m.DatenPfad = mitTrenner(gewaehlt);
        if (m.DatenPfad == alt) {
            oeffnen(m, false);
        } else {
            bool offen = false;
            // Tries numbers 0 to 999 in order, skips missing files and those that fail to open,
            // and stops at the first that opens.
            for (int i = 0; i <= 999 && !offen; ++i) {
                if (!dateiDa(data::Mandant::DateiPfad(m.DatenPfad, i)))
                    continue;
                m.MandantNr = i;
                if (oeffnen(m, true)) {
                    offen = true;
                    dialoge::MsgBox(QStringLiteral("Der Mandant Nr: ") + QString::number(i) +
                                        QStringLiteral(" wurde im neuen Datenlaufwerk aktiviert!"),
                                    dialoge::vbNurOK);
                }
            }
            // No client opened in the new folder: a new one is created under the first free
            // number, and nothing is created when FreieMandantenNr gives a negative value.
            if (!offen) {
                const int neu = FreieMandantenNr(m.DatenPfad);
                if (neu >= 0 && m.MandantAnlegen(neu, true))
                    oeffnen(m, false);
            }
        }
    }
    // Written in every branch, also when nothing opened, so the stored folder matches m.DatenPfad
    // as it now stands.
    registry::SaveSetting(registry::App, AbschnittFenster, QStringLiteral("Datenlaufwerk"), m.DatenPfad);
    r.mandantGeaendert();
}

void MandantKomprimieren(data::Mandant& m, Rahmen& r)
{
    // The second button is the default, and any answer but Yes leaves the client open and
    // untouched.
    if (dialoge::MsgBox(QStringLiteral("Möchten Sie für den aktuellen Mandanten: ") + QString::number(m.MandantNr) + CR +
                            QStringLiteral("jetzt eine Komprimierung bzw. Reparatur durchführen?") + CR + CR +
                            QStringLiteral("Eine Datensicherung sollte vorher erstellt worden sein!"),
                        dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) != dialoge::vbJa)
        return;
    m.MandantSchliessen();
    r.mandantGeaendert();
    // The repair target is passed through MandantDatei, here the open client's file.
    m.MandantDatei = data::Mandant::DateiPfad(m.DatenPfad, m.MandantNr);
    long fehler = 0;
    m.MandantReparieren(fehler);
    if (fehler != 0)
        reparaturFehler(fehler);
    // Reopened whether or not the repair reported an error.
    oeffnen(m, false);
    r.mandantGeaendert();
}

QStringList ReparierbareMandantenDateien(const QString& datenPfad)
{
    QStringList ergebnis;
    const QDir d(datenPfad);
    // Exact-case pass. Each "?" takes one character, so a hit is always "DUDE" plus three
    // characters plus ".MDB".
    for (const QString& name : d.entryList({QStringLiteral("DUDE???.MDB")}, QDir::Files | QDir::CaseSensitive, QDir::Unsorted)) {
        if (name.size() != 11)
            continue;
        ergebnis << name;
    }
    // Other spellings of the name (the pattern is matched without regard to case on the original's
    // file system).
    for (const QString& name : d.entryList(QDir::Files, QDir::Unsorted)) {
        // Example: "dude005.mdb" is added here, after the exact-case names; the contains test
        // keeps a name from being listed twice.
        if (name.size() == 11 && !ergebnis.contains(name) && name.startsWith(QStringLiteral("DUDE"), Qt::CaseInsensitive) &&
            name.endsWith(QStringLiteral(".MDB"), Qt::CaseInsensitive))
            ergebnis << name;
    }
    return ergebnis;
}

void AlleMandantenReparieren(data::Mandant& m, Rahmen& r)
{
    // MandantDatei is reused as the repair target below and is restored before the reopen.
    const QString gemerkt = m.MandantDatei;
    m.MandantSchliessen();
    r.mandantGeaendert();
    const QString pfad = mitTrenner(m.DatenPfad);
    for (const QString& name : ReparierbareMandantenDateien(pfad)) {
        // Characters 5 to 7 by their leading digits.
        const QString ziffern = name.mid(4, 3);
        // Example: "DUDE012.MDB" gives 12, "DUDE0a7.MDB" gives 0 and "DUDEabc.MDB" gives 0; the
        // number only labels the question.
        int n = 0;
        for (const QChar c : ziffern) {
            if (!c.isDigit())
                break;
            n = n * 10 + c.digitValue();
        }
        const auto antwort = dialoge::MsgBox(QStringLiteral("Möchten Sie den Mandanten: ") + QString::number(n) + CR +
                                                 QStringLiteral("Datenbank: ") + pfad + name + CR + CR + QStringLiteral("jetzt reparieren?"),
                                             dialoge::vbJaNeinAbbrechen, QStringLiteral("ZQ-Lohn / Reparatur"));
        // Cancel ends the whole run, No skips this file.
        if (antwort == dialoge::vbAbbrechen)
            break;
        if (antwort != dialoge::vbJa)
            continue;
        m.MandantDatei = pfad + name;
        long fehler = 0;
        m.MandantReparieren(fehler);
        if (fehler != 0)
            reparaturFehler(fehler);
    }
    m.MandantDatei = gemerkt;
    oeffnen(m, false);
    r.mandantGeaendert();
}

void InterneAbfragenLoeschen(data::Mandant& m)
{
    if (dialoge::MsgBox(QStringLiteral("Möchten Sie für den aktuellen Mandanten: ") + QString::number(m.MandantNr) + CR +
                            QStringLiteral("jetzt die gespeicherten internen Abfragen löschen?"),
                        dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) != dialoge::vbJa)
        return;
    // Works on the open database without closing it; no database means nothing to do.
    dao::Database* db = m.MandantDB();
    if (!db)
        return;
    try {
        // Collect first: deleting while walking the collection would skip the neighbour of each one.
        QStringList namen;
        const dao::QueryDefs q = db->QueryDefs();
        for (int i = 0; i < q.Count(); ++i) {
            const QString name = q[i].Name();
            if (name.startsWith(QStringLiteral("ZQI"), Qt::CaseInsensitive))
                namen << name;
        }
        for (const QString& name : namen) {
            // A query that fails to delete is skipped and the rest are still tried; any other
            // failure ends the command silently.
            try {
                db->QueryDefs().Delete(name);
            } catch (const basis::Fehler&) {
            }
        }
    } catch (const basis::Fehler&) {
    }
}

void MandantenDialog(data::Mandant& m, Rahmen& r, int actionart)
{
    // Kept so a failed open of the chosen client can fall back to the previous number.
    const int alt = m.MandantNr;
    m.MandantSchliessen();
    r.mandantGeaendert();
    if (actionart < 0) {
        r.fensterOeffnen(FensterAufruf{QStringLiteral("MandKopie"), true, true, {}});
    } else {
        FensterAufruf a{QStringLiteral("MandWechsel"), true, true, {}};
        a.eingaben[QStringLiteral("actionart")] = actionart;
        r.fensterOeffnen(a);
    }
    // Only a changed number is opened with the password flag; the fallback opens the old number
    // without it, and its result is not checked.
    const bool anders = m.MandantNr != alt;
    if (!oeffnen(m, anders)) {
        m.MandantNr = alt;
        m.MandantSchliessen();
        oeffnen(m, false);
    }
    r.mandantGeaendert();
}

void BeispielMandant(data::Mandant& m, Rahmen& r)
{
    const auto eingabe = dialoge::InputBox(QStringLiteral("Bitte geben Sie eine neue Mandanten-Nr an,") + CR +
                                               QStringLiteral("die für den Beispiel-Mandanten benutzt werden soll:"),
                                           QStringLiteral("Beispiel-Mandant installieren"), QStringLiteral("100"));
    // A cancelled or blank input returns before the client is closed.
    if (!eingabe || eingabe->trimmed().isEmpty())
        return;
    bool ok = false;
    const int n = eingabe->trimmed().toInt(&ok);
    // Example: " 42 " gives 42; "1000", "-1" or "abc" are refused.
    if (!ok || n < 0 || n > 999) {
        dialoge::MsgBox(QStringLiteral("Bitte geben Sie eine Mandanten-Nr von 0 bis 999 an!"), dialoge::vbNurOK);
        return;
    }
    if (dateiDa(data::Mandant::DateiPfad(m.DatenPfad, n))) {
        dialoge::MsgBox(QStringLiteral("Die Mandanten-Nr ist schon vorhanden!") + CR +
                            QStringLiteral("Für den Beispiel-Mandanten müssen Sie eine noch nicht vorhandene Nr angeben."),
                        dialoge::vbNurOK);
        return;
    }
    m.MandantSchliessen();
    r.mandantGeaendert();
    // Created without the flag that DatenLaufwerk passes as true, then opened as a normal client.
    m.MandantAnlegen(n, false);
    oeffnen(m, false);
    r.mandantGeaendert();
}

} // namespace frame
