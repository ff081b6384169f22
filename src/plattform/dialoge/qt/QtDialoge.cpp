/*
 * Shows real Qt dialogs behind DialogDienst. Each method builds a modal dialog parented to
 * hauptfenster_, feeds it the caller's texts, and maps the outcome back to the service's values:
 * an Antwort, nullopt or an empty string on cancel. Message and input boxes fill a missing caption
 * with the program title and normalise line breaks. File and folder dialogs first pass through
 * deutscheAnsicht, and pipe-separated filters are converted by qtFilter.
 */
#include "plattform/dialoge/qt/QtDialoge.h"

#include "plattform/basis/Version.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace dialoge {

namespace {
// A box that names no caption of its own carries the program title.
QString programmTitel(const QString& titel) { return titel.isEmpty() ? basis::ProgrammTitel() : titel; }

// "Name (*.a)|*.a|Alle (*.*)|*.*" becomes Qt's "Name (*.a);;Alle (*.*)".
QString qtFilter(const QString& filter)
{
    // "Datenbanken (*.MDB)|*.MDB|Alle Dateien (*.*)|*.*" splits into four parts, read as pairs at
    // 0 and 2; a trailing unpaired part is dropped.
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList paare;
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QString name = teile[i];
        // A name without its own pattern list gets one, with ';' turned into the space Qt expects:
        // "Texte|*.txt;*.log" becomes "Texte (*.txt *.log)".
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (") + QString(teile[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
        paare << name;
    }
    return paare.join(QStringLiteral(";;"));
}

// Qt's file model writes sizes and dates in the system's locale (English under a server's
// C.UTF-8) whatever the program's locale is; the dialog shows them through this view in the
// program's locale. Sorting stays with the file model, which sorts by the values themselves.
class DeutscheDateiAnsicht final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text of the size and date columns is rewritten; every other role and column
    // passes through unchanged.
    QVariant data(const QModelIndex& index, int rolle) const override
    {
        const auto* dateien = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (rolle != Qt::DisplayRole || !dateien || (index.column() != SpalteGroesse && index.column() != SpalteGeaendert))
            return QIdentityProxyModel::data(index, rolle);
        const QModelIndex q = mapToSource(index);
        if (index.column() == SpalteGeaendert)
            return QLocale().toString(dateien->lastModified(q), QLocale::ShortFormat);
        // Folders show no size.
        return dateien->isDir(q) ? QString() : QLocale().formattedDataSize(dateien->size(q));
    }

private:
    // The columns of QFileSystemModel: name, size, type, date modified.
    static constexpr int SpalteGroesse = 1;
    static constexpr int SpalteGeaendert = 3;
};
} // namespace

void QtDialoge::deutscheAnsicht(QFileDialog& dlg)
{
    // The dialog of the desktop would follow the desktop's language; Qt's own follows the program's.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // Parented to the dialog, the proxy is destroyed together with it.
    dlg.setProxyModel(new DeutscheDateiAnsicht(&dlg));
}

Antwort QtDialoge::meldung(const QString& text, int stil, const QString& titel)
{
    QMessageBox box(hauptfenster_);
    box.setWindowTitle(programmTitel(titel));
    box.setText(zeilenumbrueche(text));
    // Masking with 0x70 keeps the icon bits whole; vbAusruf is 48 = 16 | 32, so the switch
    // compares the masked value rather than testing single bits.
    switch (stil & 0x70) {
    case vbKritisch: box.setIcon(QMessageBox::Critical); break;
    case vbFrage: box.setIcon(QMessageBox::Question); break;
    case vbAusruf: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Knopf { QString text; Antwort antwort; QMessageBox::ButtonRole rolle; };
    std::vector<Knopf> knoepfe;
    // Buttons are listed in display order, and that order is what the default-button index and the
    // escape fallback below rely on.
    switch (stil & 15) {
    case vbOKAbbrechen: knoepfe = {{QStringLiteral("OK"), vbOK, QMessageBox::AcceptRole}, {QStringLiteral("Abbrechen"), vbAbbrechen, QMessageBox::RejectRole}}; break;
    case vbAbbruchWiederholenIgnorieren:
        knoepfe = {{QStringLiteral("Abbrechen"), vbAbbruch, QMessageBox::RejectRole}, {QStringLiteral("Wiederholen"), vbWiederholen, QMessageBox::AcceptRole}, {QStringLiteral("Ignorieren"), vbIgnorieren, QMessageBox::AcceptRole}};
        break;
    case vbJaNeinAbbrechen:
        knoepfe = {{QStringLiteral("&Ja"), vbJa, QMessageBox::YesRole}, {QStringLiteral("&Nein"), vbNein, QMessageBox::NoRole}, {QStringLiteral("Abbrechen"), vbAbbrechen, QMessageBox::RejectRole}};
        break;
    case vbJaNein: knoepfe = {{QStringLiteral("&Ja"), vbJa, QMessageBox::YesRole}, {QStringLiteral("&Nein"), vbNein, QMessageBox::NoRole}}; break;
    case vbWiederholenAbbrechen: knoepfe = {{QStringLiteral("Wiederholen"), vbWiederholen, QMessageBox::AcceptRole}, {QStringLiteral("Abbrechen"), vbAbbrechen, QMessageBox::RejectRole}}; break;
    default: knoepfe = {{QStringLiteral("OK"), vbOK, QMessageBox::AcceptRole}}; break;
    }
    std::vector<QPushButton*> qk;
    for (const auto& k : knoepfe)
        qk.push_back(box.addButton(k.text, k.rolle));
    // Bits 8 and 9 give the default button: vbStandard2 = 256 yields 1, the second button. An
    // index past the last button, e.g. vbStandard3 with two buttons, leaves Qt's own default.
    const std::size_t standard = static_cast<std::size_t>((stil >> 8) & 3);
    if (standard < qk.size())
        box.setDefaultButton(qk[standard]);
    box.exec();
    // The clicked button's position in qk is its position in knoepfe, since both were filled in
    // the same order.
    for (std::size_t i = 0; i < qk.size(); ++i)
        if (box.clickedButton() == qk[i])
            return knoepfe[i].antwort;
    // Closed with Escape: the cancel answer where there is one.
    for (const auto& k : knoepfe)
        if (k.antwort == vbAbbrechen || k.antwort == vbAbbruch || k.antwort == vbNein)
            return k.antwort;
    // knoepfe always holds at least one button, so front() is valid; for vbNurOK this yields vbOK.
    return knoepfe.front().antwort;
}

std::optional<QString> QtDialoge::eingabe(const QString& text, const QString& titel, const QString& vorgabe, bool verdeckt)
{
    bool ok = false;
    // A confirmed empty field gives an empty string; only a cancel gives nullopt.
    const QString s = QInputDialog::getText(hauptfenster_, programmTitel(titel), zeilenumbrueche(text),
                                            verdeckt ? QLineEdit::Password : QLineEdit::Normal, vorgabe, &ok);
    if (!ok)
        return std::nullopt;
    return s;
}

QString QtDialoge::datei(const DateiDialog& d)
{
    const QString start = d.dateiName.isEmpty() ? d.startOrdner : d.startOrdner + QLatin1Char('/') + d.dateiName;
    const QStringList filter = qtFilter(d.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    QFileDialog dlg(hauptfenster_, d.titel, start);
    deutscheAnsicht(dlg);
    dlg.setNameFilters(filter);
    // filterIndex is 1-based; zero or an index past the last filter leaves Qt's preselection.
    if (d.filterIndex >= 1 && d.filterIndex <= filter.size())
        dlg.selectNameFilter(filter.at(d.filterIndex - 1));
    dlg.setAcceptMode(d.speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(d.speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks its own German overwrite question, so Qt's is switched off.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    // The default suffix is appended to a name typed without an extension.
    if (!d.endung.isEmpty())
        dlg.setDefaultSuffix(d.endung);
    // Qt's dialogs have no read-only box; a preset read-only choice is reported back as it was set.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    if (d.ergebnis) {
        // indexOf yields -1 when the chosen filter is not in the list, which turns into 0,
        // "unknown"; choosing the second filter gives 1 + 1 = 2.
        d.ergebnis->filterIndex = static_cast<int>(filter.indexOf(dlg.selectedNameFilter())) + 1;
        d.ergebnis->schreibschutz = d.schreibschutz;
    }
    return dlg.selectedFiles().constFirst();
}

QString QtDialoge::ordner(const QString& text, const QString& startOrdner)
{
    // The prompt text becomes the window title.
    QFileDialog dlg(hauptfenster_, text, startOrdner);
    deutscheAnsicht(dlg);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

std::optional<Schrift> QtDialoge::schrift(const Schrift& start)
{
    QFont f(start.name);
    // A size of zero or less keeps the font's default size.
    if (start.groesse > 0)
        f.setPointSizeF(start.groesse);
    f.setBold(start.fett);
    f.setItalic(start.kursiv);
    f.setUnderline(start.unterstrichen);
    f.setStrikeOut(start.durchgestrichen);
    bool ok = false;
    const QFont neu = QFontDialog::getFont(&ok, f, hauptfenster_, QStringLiteral("Schriftart"));
    if (!ok)
        return std::nullopt;
    // The values are given in the order Schrift declares its fields.
    return Schrift{neu.family(), neu.pointSizeF(), neu.bold(), neu.italic(), neu.underline(), neu.strikeOut()};
}

} // namespace dialoge
