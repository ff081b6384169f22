#include "stammdaten/ElsterAdresse.h"

#include "plattform/basis/Konvertierung.h"

#include <QStringList>

namespace stammdaten {

namespace {

// The runs of characters that are no separator; runs of separators count as one, no field is empty.
QStringList felder(const QString& text, const QString& trenner)
{
    QStringList l;
    QString lauf;
    for (const QChar c : text) {
        if (trenner.contains(c)) {
            if (!lauf.isEmpty())
                l << lauf;
            lauf.clear();
        } else {
            lauf += c;
        }
    }
    if (!lauf.isEmpty())
        l << lauf;
    return l;
}

bool ziffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The house number from its first digit on: digits (blanks between them skipped), then a point and
// digits as decimals; written back as a number.
QString hausnummer(const QString& rest)
{
    QString ganz;
    QString bruch;
    qsizetype i = 0;
    for (; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (ziffer(c))
            ganz += c;
        else if (c != QLatin1Char(' '))
            break;
    }
    if (i + 1 < rest.size() && rest.at(i) == QLatin1Char('.') && ziffer(rest.at(i + 1))) {
        for (++i; i < rest.size() && ziffer(rest.at(i)); ++i)
            bruch += rest.at(i);
    }
    if (ganz.isEmpty())
        ganz = QStringLiteral("0");
    const double wert = (ganz + (bruch.isEmpty() ? QString() : QLatin1Char('.') + bruch)).toDouble();
    return basis::CStr(wert);
}

void zeile1Teilen(ElsterFelder& f, const QString& text)
{
    const QStringList t = felder(text, QStringLiteral(", "));
    if (t.size() < 2)
        return;
    f[Name] = t.at(0).left(30);
    f[Vorname] = t.at(1).left(30);
    if (t.size() >= 3)
        f[Namensvorsatz] = t.mid(2).join(QLatin1Char(' ')).left(20);
}

void zeile2Teilen(ElsterFelder& f, const QString& text)
{
    // p: the position just before the first digit that is not the line's first character;
    // q: the last character after that digit that is no digit (both 1-based, 0 = none).
    qsizetype p = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (ziffer(text.at(i))) {
            p = i;
            break;
        }
    if (p == 0) {
        f[Strasse] = text.left(33).trimmed();
        return;
    }
    qsizetype q = 0;
    for (qsizetype i = p + 1; i < text.size(); ++i)
        if (!ziffer(text.at(i)))
            q = i + 1;
    f[Strasse] = text.left(p).trimmed();
    f[HausNr] = hausnummer(text.mid(p));
    if (q != 0)
        f[NrZusatz] = text.mid(q - 1).trimmed();
}

void zeile3Teilen(ElsterFelder& f, const QString& text)
{
    const QStringList t = felder(text, QStringLiteral(",- "));
    if (t.size() < 2)
        return;
    if (basis::IsNumeric(t.at(0))) {
        f[PLZ] = t.at(0);
        f[Ort] = text.mid(t.at(0).size()).trimmed().left(34);
        return;
    }
    // Abroad: country code, dash, post code, blank, town; a blank or dash inside the post code is
    // written as "{" or "}".
    const QStringList a = felder(text, QStringLiteral("- "));
    if (a.size() < 3)
        return;
    f[Ort] = text.mid(a.at(0).size() + a.at(1).size() + 1).trimmed().left(34);
    QString plz = a.at(1).left(10);
    plz.replace(QLatin1Char('{'), QLatin1Char(' '));
    plz.replace(QLatin1Char('}'), QLatin1Char('-'));
    f[PLZ] = plz;
    f[Laenderkuerzel] = a.at(0).left(3).remove(QLatin1Char(' '));
}

} // namespace

void AdresseTeilen(ElsterFelder& f, int zeile)
{
    switch (zeile) {
    case 0: zeile1Teilen(f, f[Adresse1]); break;
    case 1: zeile2Teilen(f, f[Adresse2]); break;
    case 2: zeile3Teilen(f, f[Adresse3]); break;
    default: break;
    }
}

void AdresseZusammensetzen(ElsterFelder& f, int zeile)
{
    switch (zeile) {
    case 0: {
        QString z = f[Name];
        if (!f[Vorname].trimmed().isEmpty()) {
            z += QStringLiteral(", ") + f[Vorname].trimmed();
            if (!f[Namensvorsatz].trimmed().isEmpty())
                z += QLatin1Char(' ') + f[Namensvorsatz].trimmed();
        }
        f[Adresse1] = z;
        break;
    }
    case 1: {
        QString z = f[Strasse];
        if (!f[HausNr].trimmed().isEmpty()) {
            z += QLatin1Char(' ') + f[HausNr].trimmed();
            if (!f[NrZusatz].trimmed().isEmpty())
                z += QLatin1Char(' ') + f[NrZusatz].trimmed();
        }
        f[Adresse2] = z;
        break;
    }
    case 2: {
        QString z;
        const QString land = f[Laenderkuerzel].trimmed();
        if (!land.isEmpty()) {
            z = land;
            QString plz = f[PLZ].trimmed();
            if (!plz.isEmpty()) {
                // Without the marks the blank or dash would split the post code on the next reading.
                plz.replace(QLatin1Char(' '), QLatin1Char('{'));
                plz.replace(QLatin1Char('-'), QLatin1Char('}'));
                z += QLatin1Char('-') + plz;
            }
            if (!f[Ort].trimmed().isEmpty())
                z += QLatin1Char(' ') + f[Ort].trimmed();
        } else {
            z = f[PLZ] + QLatin1Char(' ') + f[Ort];
        }
        f[Adresse3] = z.trimmed();
        break;
    }
    default: break;
    }
}

void ElsterFeldGeaendert(ElsterFelder& f, int index)
{
    if (index >= Adresse1 && index <= Adresse3)
        AdresseTeilen(f, index);
    else if (index >= Name && index <= Laenderkuerzel)
        AdresseZusammensetzen(f, (index - Name) / 3);
}

ElsterFelder ElsterAdresseLaden(const QString& adresse1, const QString& adresse2, const QString& adresse3)
{
    ElsterFelder f;
    f[Adresse1] = adresse1;
    f[Adresse2] = adresse2;
    f[Adresse3] = adresse3;
    for (int z = 0; z < 3; ++z)
        AdresseTeilen(f, z);
    return f;
}

} // namespace stammdaten
