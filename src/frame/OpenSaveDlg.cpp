/*
 * Wraps the dialog service's file dialog with mode rules and keeps the chosen path. Show builds a
 * dialoge::DateiDialog from the setters' values, runs it, takes back the filter index and the
 * read-only choice, then checks the path by mode: open needs an existing file, mode 2 asks before
 * overwriting. The path goes in through setReturnPath and out through ReturnPath, which may swap
 * in the short form.
 */
#include "frame/OpenSaveDlg.h"

#include "frame/StartAblauf.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Dateien.h"

#include <QFileInfo>

namespace frame {

QString OpenSaveDLG::standardFilter()
{
    // Display text and pattern are joined by one NUL, the layout setFilter expects; Show turns
    // each NUL into "|" for the dialog service.
    return QStringLiteral("Datenbanken (*.MDB)") + QChar(0) + QStringLiteral("*.MDB");
}

void OpenSaveDLG::setReturnPath(const QString& p) { returnPath_ = NullZeichenAbschneiden(p).trimmed(); }

QString OpenSaveDLG::ReturnPath() const
{
    if (shortFileName_ && !returnPath_.isEmpty()) {
        // A name that does not exist yet has no short form; the long one is given then.
        const QString kurz = GetShortPathNameFunc(returnPath_);
        return kurz.isEmpty() ? returnPath_ : kurz;
    }
    return returnPath_.trimmed();
}

QString OpenSaveDLG::GetShortPathNameFunc(const QString& dateiname)
{
    const QFileInfo fi(dateiname);
    return fi.exists() ? fi.absoluteFilePath() : QString();
}

bool OpenSaveDLG::Show()
{
    if (filter_.isEmpty())
        filter_ = standardFilter();
    // Example: mode 0 with fileName_ "  " trims to empty and opens; mode 0 with "LOHN.MDB" saves;
    // mode 2 saves whatever the name.
    const bool oeffnen = modus_ == 1 || (modus_ != 2 && fileName_.trimmed().isEmpty());
    dialoge::DateiDialog d;
    d.titel = titel_;
    d.filter = QString(filter_).replace(QChar(0), QLatin1Char('|'));
    d.startOrdner = initDir_;
    d.dateiName = fileName_;
    d.speichern = !oeffnen;
    // The index is 1-based; a preset of 0 or below falls back to the first filter pair.
    d.filterIndex = filterVorgabe_ > 0 ? filterVorgabe_ : 1;
    d.endung = endung_;
    d.schreibschutzZeigen = readOnly_ || readOnlyAnzeige_;
    d.schreibschutz = readOnly_;
    dialoge::DateiDialogErgebnis ergebnis;
    // The result is preset with the values passed in before the service sees it.
    ergebnis.filterIndex = d.filterIndex;
    ergebnis.schreibschutz = d.schreibschutz;
    d.ergebnis = &ergebnis;
    const QString pfad = dialoge::dienst().datei(d);
    // This runs before the empty-path check, so even a cancel carries the filter index back (modes
    // 1 and 2) and the read-only choice (mode 1 only).
    if (modus_ == 1 || modus_ == 2) {
        filterVorgabe_ = ergebnis.filterIndex;
        if (modus_ == 1)
            mitSchreibschutz_ = ergebnis.schreibschutz;
    }
    // An empty path counts as a cancel; the old path is dropped first, so ReturnPath reads empty
    // even when the error is thrown.
    if (pfad.isEmpty()) {
        returnPath_.clear();
        if (cancelError_)
            throw basis::Fehler(basis::fehlernr::Abbruch, QStringLiteral("Abbruch durch den Benutzer"));
        return false;
    }
    setReturnPath(pfad);
    // The existence checks below use ReturnPath's form, the short one when ShortFileName is on.
    const QString gewaehlt = ReturnPath();
    if (modus_ == 1) {
        if (hilfen::DateiExistiert(gewaehlt))
            return true;
        returnPath_.clear();
        return false;
    }
    if (modus_ == 2) {
        if (!hilfen::DateiExistiert(gewaehlt))
            return true;
        if (dialoge::MsgBox(QStringLiteral("Die angegebene Datei ist bereits vorhanden!\rMöchten Sie die vorhandene Datei überschreiben?"),
                            dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) == dialoge::vbJa)
            return true;
        returnPath_.clear();
        return false;
    }
    // Modes other than 1 and 2 accept any chosen path without a check.
    return true;
}

} // namespace frame
