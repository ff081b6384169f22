// Tax numbers, tax offices and the tax identification number. The format table follows the
// published layout of the tax number per federal state ("Steuernummer laut Bescheid" and its
// 13-digit ELSTER form: four-digit office number, a 0, district and distinguishing number with
// check digit). Check digits of tax numbers are not verified (README says so).
#include "plattform/eric/Fehlercodes.h"
#include "plattform/eric/Intern.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <array>

using namespace Qt::StringLiterals;

namespace eric {

namespace {

struct Land {
    const char* nummer;       // two-digit prefix of the office numbers
    const char* name;
    int laenge;               // digits of the tax number as printed on the notice
    const char* fuehrend;     // digits the printed number must begin with
    int weglassen;            // leading digits of the printed number that the 13-digit form drops
    const char* praefix;      // what the 13-digit form begins with
    int amt;                  // digits of the office part taken from the printed number
    int bezirk;               // digits of the district
};

// One row per office prefix; a state with several prefixes has several rows.
constexpr std::array<Land, 19> Laender = {{
    {"10", "Saarland", 11, "0", 0, "1", 3, 3},
    {"11", "Berlin", 10, "", 0, "11", 2, 3},
    {"21", "Schleswig-Holstein", 10, "", 0, "21", 2, 3},
    {"22", "Hamburg", 10, "", 0, "22", 2, 3},
    {"23", "Niedersachsen", 10, "", 0, "23", 2, 3},
    {"24", "Bremen", 10, "", 0, "24", 2, 3},
    {"26", "Hessen", 11, "0", 1, "26", 2, 3},
    {"27", "Rheinland-Pfalz", 10, "", 0, "27", 2, 3},
    {"28", "Baden-Württemberg", 10, "", 0, "28", 2, 3},
    {"30", "Brandenburg", 11, "0", 0, "3", 3, 3},
    {"31", "Sachsen-Anhalt", 11, "1", 0, "3", 3, 3},
    {"32", "Sachsen", 11, "2", 0, "3", 3, 3},
    {"40", "Mecklenburg-Vorpommern", 11, "0", 0, "4", 3, 3},
    {"41", "Thüringen", 11, "1", 0, "4", 3, 3},
    {"51", "Nordrhein-Westfalen", 11, "", 0, "5", 3, 4},
    {"52", "Nordrhein-Westfalen", 11, "", 0, "5", 3, 4},
    {"53", "Nordrhein-Westfalen", 11, "", 0, "5", 3, 4},
    {"91", "Bayern", 11, "", 0, "9", 3, 3},
    {"92", "Bayern", 11, "", 0, "9", 3, 3},
}};

const Land* landSuchen(const QString& nummer)
{
    for (const Land& l : Laender)
        if (nummer == QLatin1StringView(l.nummer))
            return &l;
    return nullptr;
}

bool nurZiffern(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Offices of a prefix from "Finanzaemter.csv" ("Nummer;Name" per line, UTF-8), data folder first,
// then program folder. The file comes from outside: size, line count and fields are bounded.
QList<std::pair<QString, QString>> amtsliste(const QString& land)
{
    QList<std::pair<QString, QString>> liste;
    const auto& z = intern::zustand();
    for (const QString& ordner : {z.datenPfad, z.programmPfad}) {
        if (ordner.isEmpty())
            continue;
        QFile f(QDir(ordner).filePath(u"Finanzaemter.csv"_s));
        if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024)
            continue;
        const QStringList zeilen = QString::fromUtf8(f.readAll()).split(u'\n');
        for (const QString& zeile : zeilen) {
            const QStringList teile = zeile.trimmed().split(u';');
            if (teile.size() < 2)
                continue;
            const QString nr = teile[0].trimmed();
            if (nr.size() == 4 && nurZiffern(nr) && nr.startsWith(land))
                liste.append({nr, teile[1].trimmed().left(120)});
            if (liste.size() >= 100)
                break;
        }
        return liste;
    }
    for (int i = 0; i < 100; ++i) {
        const QString nr = land + u"%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        liste.append({nr, u"Finanzamt %1"_s.arg(nr)});
    }
    return liste;
}

} // namespace

std::int32_t EricHoleFinanzamtLandNummern(Puffer p)
{
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    QByteArray x = "<EricHoleFinanzamtLandNummern>";
    for (const Land& l : Laender) {
        const QString name = QString::fromUtf8(l.name);
        x += "<FinanzamtLand><FinanzamtLandNummer>" + QByteArray(l.nummer) + "</FinanzamtLandNummer><Name>"
            + intern::xmlText(name) + "</Name></FinanzamtLand>";
    }
    x += "</EricHoleFinanzamtLandNummern>";
    intern::pufferSetzen(p, x);
    return Ok;
}

std::int32_t EricHoleFinanzaemter(const QString& landNummer, Puffer p)
{
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    if (!landSuchen(landNummer))
        return UnbekannteLandesnummer;
    QByteArray x = "<EricHoleFinanzaemter>";
    for (const auto& [nr, name] : amtsliste(landNummer))
        x += "<Finanzamt><BuFaNummer>" + nr.toLatin1() + "</BuFaNummer><Name>" + intern::xmlText(name) + "</Name></Finanzamt>";
    x += "</EricHoleFinanzaemter>";
    intern::pufferSetzen(p, x);
    return Ok;
}

std::int32_t EricMakeElsterStnr(const QString& steuernummer, const QString& landNummer, const QString& bufaNummer, Puffer p)
{
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    const Land* l = landSuchen(landNummer.trimmed());
    if (!l)
        return UnbekannteLandesnummer;
    const QString bufa = bufaNummer.trimmed();
    QString ziffern;
    for (QChar c : steuernummer.trimmed()) {
        if (c.isDigit() && c.unicode() < 128)
            ziffern += c;
        else if (c != u'/' && c != u' ')
            return UngueltigeSteuernummer;
    }
    QString elster;
    if (ziffern.size() == 13) {
        // Already in the 13-digit form.
        if (ziffern[4] != u'0')
            return UngueltigeSteuernummer;
        elster = ziffern;
    } else {
        if (ziffern.size() != l->laenge || !ziffern.startsWith(QLatin1StringView(l->fuehrend)))
            return UngueltigeSteuernummer;
        const QString rest = ziffern.mid(l->weglassen);
        elster = QLatin1StringView(l->praefix) + rest.left(l->amt) + u'0' + rest.mid(l->amt);
    }
    if (elster.size() != 13 || !elster.startsWith(QLatin1StringView(l->nummer)))
        return UngueltigeSteuernummer;
    if (bufa.size() == 4 && !elster.startsWith(bufa))
        return UngueltigeSteuernummer;
    intern::pufferSetzen(p, elster.toLatin1());
    return Ok;
}

std::int32_t EricPruefeIdentifikationsMerkmal(const QString& idNr)
{
    const QString s = idNr.trimmed();
    if (s.size() != 11 || !nurZiffern(s) || s[0] == u'0')
        return UngueltigeIdNr;
    // Among the first ten digits exactly one occurs twice or three times, all others at most once,
    // and a digit that occurs three times does not stand three in a row.
    std::array<int, 10> anzahl{};
    for (int i = 0; i < 10; ++i)
        ++anzahl[s[i].digitValue()];
    int mehrfach = 0;
    for (int a : anzahl) {
        if (a > 3)
            return UngueltigeIdNr;
        if (a >= 2)
            ++mehrfach;
    }
    if (mehrfach != 1)
        return UngueltigeIdNr;
    for (int i = 0; i + 2 < 10; ++i)
        if (s[i] == s[i + 1] && s[i] == s[i + 2])
            return UngueltigeIdNr;
    // Check digit by ISO 7064 MOD 11,10.
    int produkt = 10;
    for (int i = 0; i < 10; ++i) {
        int summe = (s[i].digitValue() + produkt) % 10;
        if (summe == 0)
            summe = 10;
        produkt = (summe * 2) % 11;
    }
    int pruef = 11 - produkt;
    if (pruef == 10)
        pruef = 0;
    return pruef == s[10].digitValue() ? Ok : UngueltigeIdNr;
}

} // namespace eric
