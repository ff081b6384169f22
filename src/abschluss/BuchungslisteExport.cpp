/*
 * Turns the booking list into a CR LF text file. Each row's cell texts go through ExportZeile, an
 * optional first line carries the column names, and the whole text is encoded and written through
 * QSaveFile in one go. ExportNameZulaessig and the two error texts serve the export dialog before
 * and after that call.
 */
#include "abschluss/BuchungslisteExport.h"

#include "plattform/basis/Ansi.h"
#include "plattform/basis/Fehler.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace abschluss {

bool ExportNameZulaessig(const QString& name)
{
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    // Control characters below 32 are refused as well as the separators, so "C:Liste.txt" fails on
    // the colon and "..\Liste.txt" on the backslash.
    for (const QChar ch : name)
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch.unicode() < 32)
            return false;
    return true;
}

QString ExportNameFehlerText(const QString& name)
{
    return u"Der Dateiname „"_s + name + u"“ ist nicht zulässig!\r\rBitte geben Sie nur einen Dateinamen ohne Laufwerk und Verzeichnis an; "
                                        u"die Datei wird im Datenverzeichnis angelegt."_s;
}

QString ExportZeile(const QStringList& werte, bool mitAnfuehrung, const QString& trenner)
{
    QStringList teile;
    for (const QString& w : werte) {
        // A value holding the separator or a line break is enclosed even without the choice, so that
        // every line keeps its five fields.
        const bool noetig = w.contains(u'\r') || w.contains(u'\n') || (!trenner.isEmpty() && w.contains(trenner));
        if (mitAnfuehrung || noetig) {
            // A value with a double quote is enclosed in apostrophes instead; its quotes stay as typed.
            const QChar zeichen = w.contains(u'"') ? u'\'' : u'"';
            teile << zeichen + w + zeichen;
        } else {
            teile << w;
        }
    }
    // With separator ";" the values A and "Lohn; Mai" become A;"Lohn; Mai" (the second in double
    // quotes). With an empty separator only line breaks force enclosing.
    return teile.join(trenner);
}

QString ExportFehlerText(long nummer, const QString& beschreibung)
{
    return u"Beim Export ist ein Fehler aufgetreten!\r\rFehler: "_s + QString::number(nummer) + u"\rBeschreibung: "_s + beschreibung;
}

void BuchungslisteTextExport(const Buchungsliste& l, const QString& pfad, bool feldnamen, bool mitAnfuehrung, const QString& trenner)
{
    QString text;
    if (feldnamen)
        text += Spaltennamen().join(trenner) + u"\r\n"_s;
    for (const BuchungsZeile& z : l.zeilen)
        text += ExportZeile(ZellenTexte(z), mitAnfuehrung, trenner) + u"\r\n"_s;
    // The text is complete before the file is opened. QSaveFile writes beside the target and only
    // commit() replaces it, so a failed write leaves an existing file as it was.
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        throw basis::Fehler(75, u"Die Datei „%1“ kann nicht angelegt werden (%2)."_s.arg(pfad, f.errorString()));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = basis::AnsiKodieren(text);
    // A short write or a failed commit raises. A QSaveFile that was never committed is discarded
    // when it goes out of scope.
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw basis::Fehler(61, u"Die Datei „%1“ konnte nicht geschrieben werden (%2)."_s.arg(pfad, f.errorString()));
}

} // namespace abschluss
