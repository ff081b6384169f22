/*
 * Builds the 14-character eTIN and the state code of a residence. ETinSchluessel upper-cases the
 * name, folds each character to A–Z with falten, replaces "SCH" with "Y", and splits at ", ". It
 * then joins a four-letter code of the family and first names with a five-character date part, and
 * appends a check letter from pruefwert. BundeslandAusAGS maps a municipality key's first two
 * characters to a state code, using the caller's lookup when no eight-character key is given.
 */
#include "elster/ETin.h"

#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

// Letters outside A to Z, by the character's ISO 8859-15 position; what has no entry is removed.
QString falten(QChar c)
{
    // Built once, on the first call; upper- and lower-case forms share an entry, so "Ä" and "ä"
    // both become "AE".
    static const QHash<char16_t, QString> tabelle = [] {
        QHash<char16_t, QString> t;
        auto setze = [&t](const char16_t* zeichen, const QString& ersatz) {
            for (const char16_t* z = zeichen; *z; ++z)
                t.insert(*z, ersatz);
        };
        setze(u"ÀÁÂÃÅàáâãå", u"A"_s);
        setze(u"ÄÆäæ", u"AE"_s);
        setze(u"Çç", u"C"_s);
        setze(u"Ðð", u"D"_s);
        setze(u"ÈÉÊËèéêë", u"E"_s);
        setze(u"ÌÍÎÏìíîï", u"I"_s);
        setze(u"Ññ", u"N"_s);
        setze(u"ÒÓÔÕØòóôõø", u"O"_s);
        setze(u"ŒœÖö", u"OE"_s);
        setze(u"Šš", u"S"_s);
        setze(u"ß", u"SS"_s);
        setze(u"ÙÚÛùúû", u"U"_s);
        setze(u"Üü", u"UE"_s);
        setze(u"ŸÝýÿ", u"Y"_s);
        setze(u"Žž", u"Z"_s);
        return t;
    }();
    // Code points below 91 end at 'Z' and include digits, space and comma, so these pass
    // unchanged; this keeps the ", " that ETinSchluessel splits on.
    if (c.unicode() < 91)
        return QString(c);
    const auto it = tabelle.constFind(c.unicode());
    if (it != tabelle.constEnd())
        return *it;
    // Letters the table does not know (other alphabets' diacritics): their base letter when that
    // is one of A to Z, else nothing.
    const QString zerlegt = QString(c).normalized(QString::NormalizationForm_D);
    if (!zerlegt.isEmpty() && zerlegt[0] >= u'A' && zerlegt[0] <= u'Z')
        return zerlegt.left(1);
    return QString();
}

bool vokal(QChar c) { return c == u'A' || c == u'E' || c == u'I' || c == u'O' || c == u'U'; }

// Four letters per name part: consonants in order, then vowels from last to first, then X. "MEIER"
// gives "MR" + "EIE", so "MREI"; "LI" gives "LI" + "XXXX", so "LIXX".
QString code(const QString& teil)
{
    QString konsonanten, vokale;
    for (QChar c : teil) {
        if (c < u'A' || c > u'Z')
            continue;
        if (vokal(c))
            vokale.prepend(c);   // from the end towards the beginning
        else
            konsonanten += c;
    }
    QString r = konsonanten;
    if (r.size() < 5)
        r += vokale;
    if (r.size() < 5)
        r += u"XXXX"_s;
    return r.left(4);
}

// Digits count 0 to 9 and letters A to Z count 0 to 25; odd positions look that index up in
// ungeradeWerte, even positions use it as it is, and any other character adds 0.
int pruefwert(QChar c, bool ungerade)
{
    static const int ungeradeWerte[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 23, 24, 25};
    int index = 0;
    if (c.isDigit())
        index = c.digitValue();
    else
        index = c.unicode() - u'A';
    if (index < 0 || index > 25)
        return 0;
    return ungerade ? ungeradeWerte[index] : index;
}

} // namespace

QString ETinSchluessel(const QString& Name, const basis::Wert& Geburtsdatum)
{
    if (Name.isEmpty())
        return QString();
    const QString gross = Name.toUpper();
    QString gefaltet;
    for (QChar c : gross)
        gefaltet += falten(c);
    // Done after folding, so "SCHULZ" becomes "YULZ" and codes as "YLZU".
    gefaltet.replace(u"SCH"_s, u"Y"_s);
    const QStringList felder = gefaltet.split(u", "_s);
    // Without ", " there are no first names and so no key; any third part is ignored.
    if (felder.size() < 2)
        return QString();
    QString schluessel = code(felder[0]) + code(felder[1]);
    QDate d;
    try {
        if (basis::IsDate(Geburtsdatum))
            d = basis::CDate(Geburtsdatum).date();
    } catch (const basis::Fehler&) {
        d = QDate();   // no date: the date part "00A01"
    }
    // Two-digit year, month as a letter from A (January) to L (December), two-digit day: 7 March
    // 1985 gives "85C07".
    if (d.isValid())
        schluessel += u"%1%2%3"_s.arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                          .arg(QChar(u'A' + d.month() - 1))
                          .arg(d.day(), 2, 10, QLatin1Char('0'));
    else
        schluessel += u"00A01"_s;
    if (schluessel.size() != 13)
        return QString();
    int summe = 0;
    // Positions one, three, …, thirteen count as odd; the sum modulo 26 becomes the final letter.
    for (int i = 0; i < 13; ++i)
        summe += pruefwert(schluessel[i], (i + 1) % 2 == 1);
    return schluessel + QChar(u'A' + summe % 26);
}

QString BundeslandAusAGS(const QString& Anschrift, const QString& AGS, const AGSSuche& suche)
{
    if (Anschrift.isEmpty())
        return QString();
    QString schluessel;
    if (AGS.size() == 8) {
        schluessel = AGS;
    } else {
        if (!suche)
            return QString();
        // The post code is the first five characters, and the town is up to 24 characters from the
        // seventh.
        const auto treffer = suche(Anschrift.left(5), Anschrift.mid(6, 24));
        if (!treffer)
            return QString();
        schluessel = *treffer;
    }
    static const QHash<QString, QString> laender = {
        {u"01"_s, u"SH"_s}, {u"02"_s, u"HH"_s}, {u"03"_s, u"NI"_s}, {u"04"_s, u"HB"_s}, {u"05"_s, u"NW"_s},
        {u"06"_s, u"HE"_s}, {u"07"_s, u"RP"_s}, {u"08"_s, u"BW"_s}, {u"09"_s, u"BY"_s}, {u"00"_s, u"BY"_s},
        {u"10"_s, u"SL"_s}, {u"11"_s, u"BE"_s}, {u"12"_s, u"BB"_s}, {u"13"_s, u"MV"_s}, {u"14"_s, u"SN"_s},
        {u"15"_s, u"ST"_s}, {u"16"_s, u"TH"_s},
    };
    // An empty key or an unknown prefix yields the empty text.
    return laender.value(schluessel.left(2));
}

} // namespace elster
