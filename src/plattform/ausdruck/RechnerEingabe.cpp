/*
 * Pure functions on the calculator's text, without widgets: a character filter, the Enter rule,
 * and the displayed value, computed by Auswerten and formatted as a Currency amount.
 */
#include "plattform/ausdruck/RechnerEingabe.h"

#include "plattform/ausdruck/Ausdruck.h"
#include "plattform/basis/Currency.h"
#include "plattform/basis/Format.h"

namespace ausdruck {

bool RechnerZeichenErlaubt(QChar c)
{
    const char16_t u = c.unicode();
    // Codes 40 to 57 run from '(' to '9' and include ',' and the operators; 13, '\n' and 8 are
    // carriage return, line feed and Backspace.
    return (u >= 40 && u <= 57) || u == u'=' || u == 13 || u == u'\n' || u == 8;
}

QChar RechnerZeichen(QChar c) { return c == QLatin1Char(',') ? QLatin1Char('.') : c; }

RechnerEnter RechnerEnterAnwenden(QString& text)
{
    // A text that already ends in a line break means this is the second Enter in a row.
    if (text.endsWith(QLatin1Char('\n')))
        return RechnerEnter::ZuDenKnoepfen;
    const QString kern = text.trimmed();
    if (kern.endsWith(QLatin1Char(')')))
        text += QLatin1Char('\n');
    else
        text = QLatin1Char('(') + kern + QStringLiteral(")\n");
    return RechnerEnter::Zeilenumbruch;
}

std::optional<QString> RechnerWert(const QString& text)
{
    const ausdruck::Ergebnis e = ausdruck::Auswerten(text);
    if (!e.ok())
        return std::nullopt;
    try {
        return basis::Format(basis::Currency::ausDouble(e.wert), QStringLiteral("Standard"));
    } catch (const basis::Fehler&) {
        return std::nullopt;   // beyond an amount
    }
}

} // namespace ausdruck
