/*
 * Converts between the twelve-character month mask and twelve switches. It also supplies the
 * default mask, the note above the switches and the month captions.
 */
#include "stammdaten/Monatsmaske.h"

#include "plattform/hilfen/Texte.h"

namespace stammdaten {

std::array<bool, 12> MonatsmaskeLesen(const QString& maske)
{
    std::array<bool, 12> monate{};
    // A shorter mask leaves the remaining months off; for example, "JNJ" turns on January and
    // March only.
    for (qsizetype i = 0; i < maske.size() && i < 12; ++i)
        monate[static_cast<std::size_t>(i)] = maske.at(i).toUpper() == QLatin1Char('J');
    return monate;
}

QString MonatsmaskeText(const std::array<bool, 12>& monate)
{
    // Starting from twelve N means each month not chosen stays "N".
    QString s = MonatsmaskeKeinMonat;
    for (std::size_t i = 0; i < monate.size(); ++i)
        if (monate[i])
            s[static_cast<qsizetype>(i)] = QLatin1Char('J');
    return s;
}

QString ZeitraumVorgabe(const QString& zeitraum)
{
    return zeitraum.trimmed().isEmpty() ? MonatsmaskeKeinMonat : zeitraum;
}

QString MonatsmaskeHinweis(const QString& von, const QString& bis)
{
    // The lines of the note are separated by a bare carriage return.
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("Der Festbezug/Festabzug wird in diesem Zeitbereich") + cr + cr + QStringLiteral("Von: ") + von + cr +
           QStringLiteral("Bis: ") + bis + cr + cr +
           QStringLiteral("für die unten gewählten Monate bei einer neuen Abrechnung automatisch eingefügt.");
}

QString MonatsmaskeMonat(int monat) { return hilfen::Monatsname(monat, true); }

} // namespace stammdaten
