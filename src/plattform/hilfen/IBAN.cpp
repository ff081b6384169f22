/*
 * Checks IBANs for plausibility. The value is first made a text, with Null or a failed conversion
 * giving an empty text, and blanks are stripped from both ends. The first two characters are then
 * looked up in Laender, and the mod-97 check runs only when the length fits that country.
 * IBANPruefenUndWarnen runs the same check and, on failure, shows the reason through the dialog
 * service.
 */
#include "plattform/hilfen/IBAN.h"

#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"

namespace hilfen {

namespace {
// `code` holds the two letters plus their terminating zero; `laenge` is the full IBAN length for
// that country.
struct Land {
    char code[3];
    int laenge;
};

// The lookup stops at the first entry whose code equals the first two characters exactly, so
// lower-case "de" matches no entry.
constexpr Land Laender[] = {
    {"NO", 15}, {"BE", 16}, {"FI", 18}, {"NL", 18}, {"DK", 18}, {"SI", 19}, {"EE", 20}, {"AT", 20},
    {"LT", 20}, {"LU", 20}, {"LV", 21}, {"LI", 21}, {"CH", 21}, {"HR", 21}, {"DE", 22}, {"IE", 22},
    {"BG", 22}, {"GB", 22}, {"SK", 24}, {"RO", 24}, {"SE", 24}, {"CZ", 24}, {"ES", 24}, {"PT", 25},
    {"IS", 26}, {"FR", 27}, {"MC", 27}, {"IT", 27}, {"GR", 27}, {"SM", 27}, {"CY", 28}, {"PL", 28},
    {"HU", 28}, {"MT", 31},
};

// A value without a text form gives an empty text, which the caller reports as a missing IBAN.
QString alsText(const basis::Wert& w)
{
    if (basis::IstNull(w))
        return QString();
    try {
        return basis::CStr(w);
    } catch (const basis::Fehler&) {
        return QString();
    }
}

// ISO 13616: the country and check digits moved to the end, letters as 10 to 35, the whole number
// modulo 97 is 1. A transposed or mistyped digit changes the remainder.
bool pruefzifferStimmt(const QString& s)
{
    // "DE89370400440532013000" becomes "370400440532013000DE89".
    const QString umgestellt = s.mid(4) + s.left(4);
    int rest = 0;
    for (const QChar c : umgestellt) {
        const char16_t u = c.unicode();
        int wert = 0;
        if (u >= '0' && u <= '9')
            wert = u - '0';
        else if (u >= 'A' && u <= 'Z')
            wert = u - 'A' + 10;
        else if (u >= 'a' && u <= 'z')
            wert = u - 'a' + 10;
        else
            return false;
        // Reducing after every character keeps the remainder below 97, so int cannot overflow. A
        // letter stands for two digits, hence the factor 100: with 'D' = 13, the step is rest =
        // (rest * 100 + 13) % 97.
        rest = (rest * (wert >= 10 ? 100 : 10) + wert) % 97;
    }
    return rest == 1;
}
} // namespace

bool IBANPruefen(const basis::Wert& iban, QString& meldung)
{
    // Only blanks are stripped, at both ends.
    QString s = alsText(iban);
    qsizetype a = 0, e = s.size();
    while (a < e && s[a] == QLatin1Char(' ')) ++a;
    while (e > a && s[e - 1] == QLatin1Char(' ')) --e;
    s = s.mid(a, e - a);

    if (s.isEmpty()) {
        meldung = QStringLiteral("Die IBAN fehlt noch komplett.");
        return false;
    }
    // The shortest length in the table is 15, so shorter texts are rejected before the lookup.
    if (s.size() < 15) {
        meldung = QStringLiteral("Die IBAN ist zu kurz. Es sind mindestens 15 Zeichen notwendig.");
        return false;
    }
    for (const Land& l : Laender) {
        if (s[0] == QLatin1Char(l.code[0]) && s[1] == QLatin1Char(l.code[1])) {
            if (s.size() == l.laenge) {
                if (pruefzifferStimmt(s))
                    return true;
                meldung = QStringLiteral("Die Prüfziffer der IBAN stimmt nicht.");
                return false;
            }
            if (meldung.isEmpty())
                meldung = QStringLiteral("Die IBAN hat nicht die für das jeweilige Land definierte Länge.");
            return false;
        }
    }
    meldung = QStringLiteral("Die IBAN fängt mit 2 unbekannten Zeichen an.");
    return false;
}

bool IBANPruefenUndWarnen(const basis::Wert& iban, int stil, const QString& titel)
{
    QString meldung;
    if (IBANPruefen(iban, meldung))
        return true;
    // '\r' separates the lines of the message.
    dialoge::MsgBox(QStringLiteral("Es wurden Fehler beim Prüfen der IBAN festgestellt!\r") + meldung
                        + QStringLiteral("\r\rDie Daten werden gespeichert, sollten aber korrigiert werden."),
                    stil, titel);
    return false;
}

} // namespace hilfen
