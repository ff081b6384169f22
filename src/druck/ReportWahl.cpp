/*
 * Prepares the report choice before a print. It makes and seeds the per-client report folder,
 * lists the report files of a kind with their description and printers, and fills the dialog data
 * from the default report and target remembered for the client. It then hands that data to the
 * dialog function the window layer installed with setzeDruckLLDialog, and writes the user's answer
 * back into the print context and the client settings. Deleting a report or its printer assignment
 * asks the user first through a message box.
 */
#include "druck/ReportWahl.h"

#include "data/Mandant.h"
#include "frame/Mandantendateien.h"
#include "frame/Programm.h"
#include "plattform/bericht/Layout.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace druck {

namespace {
// The dialog function is a function-local static, created on first use and empty until
// setzeDruckLLDialog installs one.
DruckLLZeigen& dialog()
{
    static DruckLLZeigen d;
    return d;
}
} // namespace

void setzeDruckLLDialog(DruckLLZeigen zeigen) { dialog() = std::move(zeigen); }

// Reads at most three bytes and compares them with four fixed prefixes. A file that cannot be
// opened, or is shorter than three bytes, gives false.
bool DateiIstUtf8(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.read(3);
    return b == QByteArray("\xEF\xBB\xBF") || b == QByteArray("\xBF\x54\x65") || b == QByteArray("\xBF\x5B\x4C")
           || b == QByteArray("\xBF\x5B\x46");
}

QString ReportDruckerErmitteln(const QString& projektPfad)
{
    // The printer names come from the printer file of the project. Two printers A and B give " [A,
    // B]", and none listed gives the default printer text.
    const QStringList namen = bericht::DruckerAusDatei(bericht::DruckerDateiVon(projektPfad));
    return QStringLiteral(" [") + (namen.isEmpty() ? QStringLiteral("Standarddrucker") : namen.join(QStringLiteral(", "))) + QLatin1Char(']');
}

QString ReportBeschreibung(const QString& pfad)
{
    // The "Text=" of the section "Description", at most 1024 characters.
    QFile f(pfad);
    QString text;
    if (f.open(QIODevice::ReadOnly)) {
        // Only the first 256 KiB are looked at.
        const QByteArray b = f.read(256 * 1024);
        const QString t = bericht::LayoutText(b);
        bool inBeschreibung = false;
        for (QStringView zeile : QStringView(t).split(QLatin1Char('\n'))) {
            const QStringView z = zeile.trimmed();
            // Every section header switches the flag, so a "Text=" counts only while inside
            // [Description]. The first one found wins.
            if (z.startsWith(QLatin1Char('['))) {
                inBeschreibung = z.compare(QLatin1String("[Description]"), Qt::CaseInsensitive) == 0;
                continue;
            }
            if (inBeschreibung && z.startsWith(QLatin1String("Text="), Qt::CaseInsensitive)) {
                text = z.mid(5).toString().left(1024);
                break;
            }
        }
    }
    // Besides an empty text, the designer's placeholder "? (default)" also counts as no
    // description.
    if (text.isEmpty() || text == QLatin1String("? (default)"))
        return QStringLiteral("ohne Beschreibung");
    return text;
}

std::vector<DruckLLEintrag> ReportdateienLesen(const QString& ordner, const QString& art, const QStringList& masken)
{
    std::vector<DruckLLEintrag> e;
    QDir d(ordner);
    // Entries come grouped by mask in the order given, each group sorted by file name ignoring
    // case.
    for (const QString& maske : masken) {
        // The kind is a prefix compared without regard to case, as the file search of the old file system did.
        const QStringList dateien = d.entryList({art + maske}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& datei : dateien) {
            const QString pfad = d.filePath(datei);
            e.push_back({datei, datei + QStringLiteral(" : ") + ReportBeschreibung(pfad) + ReportDruckerErmitteln(pfad)});
        }
    }
    return e;
}

void ReportdateiWaehlen(data::Mandant& m, const QString& Art, bool& Abbruch)
{
    DruckKontext& k = kontext();
    frame::Programm& p = frame::programm();
    // The folder is kept in the print context, so only the first choice sets it up.
    if (k.ReportPfad.isEmpty())
        k.ReportPfad = ReportOrdnerEinrichten(m.DatenPfad, InstallierteBerichte());
    k.WahlBeginnen();
    DruckLL d;
    d.art = Art;
    d.ordner = k.ReportPfad;
    d.datum = p.ReportDatum.isValid() ? p.ReportDatum : QDate::currentDate();
    const QString vorgabe = m.EinstellungLesen(QStringLiteral("VorgabeRPT") + Art, QString()).toUpper();
    QStringList masken;
    d.typWaehlbar = k.ReportArtWaehlbar;
    // With a choosable type all three kinds are listed. Otherwise only the preset type's extension
    // is listed: 1 gives *.LBL, 3 gives *.CRD, anything else *.LST.
    if (k.ReportArtWaehlbar)
        masken = {QStringLiteral("*.LST"), QStringLiteral("*.CRD"), QStringLiteral("*.LBL")};
    else
        masken = {k.ReportArtVorgabe == 1 ? QStringLiteral("*.LBL") : k.ReportArtVorgabe == 3 ? QStringLiteral("*.CRD") : QStringLiteral("*.LST")};
    d.neuerTyp = k.ReportArtVorgabe;
    d.eintraege = ReportdateienLesen(k.ReportPfad, Art, masken);
    // The remembered default is compared upper-cased with each file name, and the first match is
    // preselected. Failing that, the first entry is preselected; an empty list leaves -1.
    for (std::size_t i = 0; i < d.eintraege.size(); ++i)
        if (d.ausgewaehlt < 0 && d.eintraege[i].datei.toUpper() == vorgabe)
            d.ausgewaehlt = static_cast<int>(i);
    if (d.ausgewaehlt < 0 && !d.eintraege.empty())
        d.ausgewaehlt = 0;
    // The setting reads "target,copies", default "0,1". A leading '1' preselects the printer
    // unless the option forbids storing the target. The text after the comma gives the copies,
    // used only above 1, so "1,3" gives printer with three copies.
    const QString einstellung = m.EinstellungLesen(QStringLiteral("VorgabeRPTEinstellungen") + Art, QStringLiteral("0,1"));
    if (einstellung.startsWith(QLatin1Char('1')) && !p.opt.DruckZielNichtSpeichern)
        d.ziel = 1;
    const int kopien = einstellung.mid(2).toInt();
    if (kopien > 1)
        d.kopien = kopien;
    d.designerGesperrt = p.opt.ReportdateiNichtAenderbar;

    // Without an installed dialog d.abbruch stays true, so the choice counts as cancelled.
    if (dialog())
        dialog()(d);
    // A button outside 1 to 3 also cancels.
    Abbruch = d.abbruch || d.knopf < 1 || d.knopf > 3;
    if (Abbruch) {
        k.WahlAbgebrochen();
        return;
    }
    k.ReportAktion = d.knopf;
    k.ReportWiederholen = d.knopf > 1;
    p.ReportDatum = d.datum;
    QString name;
    // A new report takes the first free name Art+n+extension, counting n from 1. Types 1 and 3
    // keep their own extension; any other type takes that of type 2. The loop stops after 1000, so
    // when Art1 to Art1000 all exist the name gets 1001.
    if (d.knopf == 3) {
        const int typ = k.ReportArtWaehlbar ? d.neuerTyp : k.ReportArtVorgabe;
        const QString e = QLatin1Char('.') + bericht::ErweiterungVonTyp(typ == 1 || typ == 3 ? typ : 2);
        int n = 1;
        while (n <= 1000 && hilfen::DateiExistiert(k.ReportPfad + Art + QString::number(n) + e))
            ++n;
        name = Art + QString::number(n) + e;
    } else if (d.ausgewaehlt >= 0 && d.ausgewaehlt < static_cast<int>(d.eintraege.size())) {
        name = d.eintraege[static_cast<std::size_t>(d.ausgewaehlt)].datei;
    }
    // A choice that is already remembered is not written again: a print changes nothing in the client file.
    const auto merken = [&m](const QString& schluessel, const QString& wert) {
        if (m.EinstellungLesen(schluessel, std::nullopt, false, true) != wert)
            m.EinstellungSchreiben(schluessel, wert);
    };
    merken(QStringLiteral("VorgabeRPT") + Art, name);
    k.ReportDatei = k.ReportPfad + name;
    k.ReportProjektTyp = bericht::TypVonErweiterung(name);
    // Target 2 ("ask") is not remembered, so the stored target and copies stay as they were.
    if (d.ziel != 2)
        merken(QStringLiteral("VorgabeRPTEinstellungen") + Art, QStringLiteral("%1,%2").arg(d.ziel).arg(d.kopien));
    // The dialog's target maps to the context as follows: 0 becomes 2, 1 becomes 1, 2 becomes 0.
    // Copies are passed on only for the printer.
    if (d.ziel == 0) {
        k.AusgabeZiel = 2;
    } else if (d.ziel == 1) {
        k.AusgabeZiel = 1;
        if (d.kopien > 1)
            k.DruckKopien = d.kopien;
    } else {
        k.AusgabeZiel = 0;
    }
}

bool ReportdateiLoeschen(const QString& pfad)
{
    if (dialoge::MsgBox(QStringLiteral("Möchten Sie diese Reportdatei löschen?\r\r") + pfad,
                        dialoge::vbJaNein | dialoge::vbStandard2 | dialoge::vbFrage, QStringLiteral("Reportdatei löschen"))
        != dialoge::vbJa)
        return false;
    QFile f(pfad);
    if (!f.remove()) {
        // The message shows QFile's error number and its text.
        dialoge::MsgBox(QStringLiteral("Fehler beim Löschen der Reportdatei!\rNr: %1\rBeschreibung: %2").arg(static_cast<int>(f.error())).arg(f.errorString()),
                        dialoge::vbNurOK, QString());
        return false;
    }
    // Sketch, printer and backup file, whichever exist.
    const QString ohne = pfad.left(pfad.size() - 1);
    const QString e = QFileInfo(pfad).suffix();
    QFile::remove(ohne + QLatin1Char('V'));
    QFile::remove(ohne + QLatin1Char('P'));
    QFile::remove(pfad.left(pfad.size() - e.size()) + QLatin1Char('~') + e);
    return true;
}

bool DruckerzuordnungLoeschen(const QString& pfad)
{
    const QString drucker = bericht::DruckerDateiVon(pfad);
    // Without a printer file nothing is asked and false is returned.
    if (!QFileInfo(drucker).isFile())
        return false;
    if (dialoge::MsgBox(QStringLiteral("Möchten Sie für diese Reportdatei die Druckerzuordnung\rauf den Standarddrucker zurücksetzen?\r\r") + drucker,
                        dialoge::vbJaNein | dialoge::vbStandard2 | dialoge::vbFrage, QStringLiteral("Druckerzuordnung für Reportdatei löschen"))
        != dialoge::vbJa)
        return false;
    QFile::remove(drucker);
    dialoge::MsgBox(QStringLiteral("Die Druckeranzeige im Drucken-Dialog wird beim nächsten Aufruf aktualisiert."), dialoge::vbNurOK, QString());
    return true;
}

QString InstallierteBerichte()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("berichte"));
}

QString ReportOrdnerEinrichten(const QString& datenPfad, const QString& installiert)
{
    // The folder name from BerichtsOrdner loses its last character for the directory checks; a '/'
    // is put back on return.
    const QString ordner = frame::BerichtsOrdner(datenPfad).chopped(1);
    // Seeded once, when the folder is made: a report the user deleted must not come back.
    if (QFileInfo(ordner).isDir())
        return ordner + QLatin1Char('/');
    QDir().mkpath(ordner);
    const QDir quelle(installiert);
    for (const QString& datei : quelle.entryList(QDir::Files)) {
        const QString ziel = QDir(ordner).filePath(datei);
        // Files already present are not overwritten. Each copy is made writable for the owner so
        // the user can change or delete it.
        if (!QFileInfo::exists(ziel) && QFile::copy(quelle.filePath(datei), ziel))
            QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    }
    return ordner + QLatin1Char('/');
}

} // namespace druck
