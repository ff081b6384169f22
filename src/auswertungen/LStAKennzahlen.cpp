#include "auswertungen/LStAKennzahlen.h"

#include "plattform/basis/Konvertierung.h"
#include "plattform/hilfen/Texte.h"

using namespace Qt::StringLiterals;

namespace auswertungen {

namespace {

// Overwrites caption and Kennzahl together, so passing two empty strings blanks a base row
// completely.
void setze(KennzahlTabelle& t, int zeile, const QString& text, const QString& kz) { t[zeile] = {text, kz}; }

} // namespace

KennzahlTabelle KennzahlZeilen(int jahr, int land)
{
    // Value-initialised: rows 0..19 and any row no case fills keep empty text and Kennzahl; the
    // ELSTER fill skips such rows because toInt() of an empty Kennzahl gives 0.
    KennzahlTabelle t{};
    // Rows 20 to 24 are the base for every state; the switch below fills rows 25..29 and may clear
    // or rename base rows.
    setze(t, 20, u"abzüglich an Arbeitnehmer ausgezahlte Bergmannsprämien"_s, u"46"_s);
    setze(t, 21, u"Verbleiben"_s, u"48"_s);
    setze(t, 22, u"Solidaritätszuschlag"_s, u"49"_s);
    setze(t, 23, u"Evangelische Kirchensteuer"_s, u"61"_s);
    setze(t, 24, u"Römisch-Katholische Kirchensteuer"_s, u"62"_s);

    switch (land) {
    case 1:
        setze(t, 25, u"Kirchensteuer der Israelitischen Religionsgemeinschaft Baden - ib"_s, u"78"_s);
        setze(t, 26, u"Kirchensteuer der Freireligiösen Landesgemeinde Baden - fb"_s, u"67"_s);
        setze(t, 27, u"Kirchensteuer der Israelitischen Religionsgemeinschaft Württembergs - iw"_s, u"73"_s);
        setze(t, 28, u"Altkatholische Kirchensteuer - ak"_s, u"63"_s);
        break;
    case 2:
        setze(t, 25, u"Israelitische Kirchensteuer"_s, u"64"_s);
        setze(t, 26, u"Altkatholische Kirchensteuer"_s, u"63"_s);
        break;
    case 3:
    case 17:
        // For codes 3 and 17 up to 2006, row 20 is cleared, so neither the print nor ELSTER
        // carries Kennzahl 46 there.
        if (jahr <= 2006)
            setze(t, 20, QString(), QString());
        setze(t, 25, u"Altkatholische Kirchensteuer"_s, u"63"_s);
        break;
    case 4:
        if (jahr >= 2010) {
            setze(t, 25, u"Israelitische / Jüdische Kultussteuer - is/jh/jd"_s, u"64"_s);
            setze(t, 26, u"Freireligiöse Gemeinde Mainz - fm"_s, u"65"_s);
            setze(t, 27, u"Israelitische Kultussteuer der kultusberechtigten Gemeinden Hessens - il"_s, u"74"_s);
            setze(t, 28, u"Altkatholische Kirchensteuer - ak"_s, u"63"_s);
        }
        break;
    case 5:
        if (jahr <= 2001) {
            setze(t, 27, u"Angestelltenkammerbeiträge"_s, u"69"_s);
            setze(t, 28, u"Arbeiterkammerbeiträge"_s, u"70"_s);
        } else {
            setze(t, 27, u"Beiträge zur Arbeitnehmerkammer"_s, u"68"_s);
            setze(t, 28, QString(), QString());
        }
        break;
    case 6:
        if (jahr >= 2006)
            setze(t, 25, u"Jüdische Kultussteuer - jh"_s, u"64"_s);
        if (jahr >= 2010)
            setze(t, 26, u"Altkatholische Kirchensteuer - ak"_s, u"63"_s);
        break;
    case 7:
        setze(t, 25, u"Freireligiöse Gemeinde Offenbach/M. - fs"_s, u"66"_s);
        setze(t, 26, u"Freireligiöse Gemeinde Mainz - fm"_s, u"65"_s);
        setze(t, 27, u"Israelitische Kultussteuer Frankfurt - is"_s, u"64"_s);
        setze(t, 28, u"Israelitische Kultussteuer der kultusberechtigten Gemeinden - il"_s, u"74"_s);
        setze(t, 29, u"Altkatholische Kirchensteuer - ak"_s, u"63"_s);
        break;
    case 9:
        if (jahr <= 2011) {
            // Up to 2011, code 9 empties the general denomination rows 23 and 24 and puts its own
            // church-tax rows at 25 and 26; LStAKirchensteuerZeilen returns Erste 25 for the same
            // case.
            setze(t, 23, QString(), QString());
            setze(t, 24, QString(), QString());
            setze(t, 25, u"Kirchensteuer - lt/rf (ev)"_s, u"76"_s);
            setze(t, 26, u"Kirchensteuer - rk/ak"_s, u"77"_s);
        } else {
            // From 2012 only the captions change; the Kennzahlen 61 and 62 of the base rows stay.
            t[23].Text = u"Evangelische Kirchensteuer  - lt/rf"_s;
            t[24].Text = u"Römisch-Katholische Kirchensteuer - rk"_s;
            setze(t, 25, u"Altkatholische Kirchensteuer - ak"_s, u"63"_s);
        }
        break;
    case 10:
        setze(t, 25, u"Jüdische Kultussteuer - jd"_s, u"64"_s);
        setze(t, 26, u"Altkatholische Kirchensteuer - ak"_s, u"63"_s);
        break;
    case 11:
        setze(t, 25, u"Jüdische Kultussteuer - is"_s, u"64"_s);
        setze(t, 26, u"Freireligiöse Landesgemeinde Pfalz - fg"_s, u"68"_s);
        setze(t, 27, u"Freireligiöse Gemeinde Mainz - fm"_s, u"65"_s);
        setze(t, 28, u"Freie Religionsgemeinschaft Alzey - fa"_s, u"72"_s);
        setze(t, 29, u"Altkatholische Kirchensteuer - ak"_s, u"63"_s);
        break;
    case 12:
        setze(t, 25, u"Israelitische Kultussteuer"_s, u"64"_s);
        setze(t, 26, u"Altkatholische Kirchensteuer"_s, u"63"_s);
        setze(t, 27, u"Beiträge zur Arbeitskammer"_s, u"70"_s);
        break;
    case 15:
        if (jahr >= 2008) {
            setze(t, 25, u"Jüdische Kultussteuer - ih"_s, u"64"_s);
            setze(t, 26, u"Altkatholische Kirchensteuer - ak"_s, u"63"_s);
        }
        break;
    case 16:
        if (jahr <= 2001)
            setze(t, 25, u"Jüdische Gemeindesteuer - is"_s, u"64"_s);
        break;
    default: break;
    }

    // From 2015 every old-catholic caption in rows 25..29 is renamed, whichever state put it
    // there; its Kennzahl 63 is kept.
    if (jahr >= 2015)
        for (int z = 25; z <= 29; ++z)
            if (t[z].Text.contains(u"Altkatholisch"_s, Qt::CaseInsensitive))
                t[z].Text = u"Alt-Katholisch Kirchensteuer - ak"_s;
    return t;
}

KirchensteuerZeilen LStAKirchensteuerZeilen(int jahr, int land)
{
    KirchensteuerZeilen k;
    k.Erste = jahr < 2012 && land == 9 ? 25 : 23;
    switch (land) {
    case 1: k.Letzte = 28; break;
    case 2:
    case 10:
    case 12: k.Letzte = 26; break;
    case 3:
    case 17: k.Letzte = 25; break;
    case 4: k.Letzte = jahr >= 2010 ? 28 : 24; break;
    case 6: k.Letzte = jahr >= 2010 ? 26 : jahr >= 2006 ? 25 : 24; break;
    case 7:
    case 11: k.Letzte = 29; break;
    case 9: k.Letzte = jahr >= 2012 ? 25 : 26; break;
    case 15: k.Letzte = jahr >= 2008 ? 26 : 24; break;
    case 16: k.Letzte = jahr <= 2001 ? 25 : 24; break;
    default: k.Letzte = k.Erste + 1; break;
    }
    return k;
}

QString LStAZeitraumCode(int i)
{
    if (i >= 0 && i <= 11)
        return u"%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'));
    if (i >= 12 && i <= 15)
        return QString::number(41 + i - 12);
    if (i == 16)
        return u"19"_s;
    return QString();
}

QString LStAZeitraumArt(int i)
{
    if (i >= 0 && i <= 11)
        return u"m"_s;
    if (i >= 12 && i <= 15)
        return u"q"_s;
    if (i == 16)
        return u"j"_s;
    return QString();
}

// An invalid index yields 0 because toInt() of the empty code is 0; index 13 gives "42" and so 42.
int LStAZeitraumAusListenIndex(int i) { return LStAZeitraumCode(i).toInt(); }

// Inverse of the code read as a number: 43 gives 14, 19 gives 16, 0 or 13 give -1.
int LStAListenIndexAusZeitraum(int zeitraum)
{
    if (zeitraum >= 1 && zeitraum <= 12)
        return zeitraum - 1;
    if (zeitraum >= 41 && zeitraum <= 44)
        return zeitraum - 41 + 12;
    if (zeitraum == 19)
        return 16;
    return -1;
}

int LStAZeitraumNr(int zeitraum)
{
    const int i = LStAListenIndexAusZeitraum(zeitraum);
    // Example: 42 maps to index 13 and then to 14; an unknown number maps to -1 and then to 0.
    return i < 0 ? 0 : i + 1;
}

QString LStAZeitraumEintrag(int i, int jahr)
{
    if (i < 0 || i > 16)
        return QString();
    // Passes 1..17, so the helper supplies the quarter and year captions as well as the month
    // names; the year follows after a blank.
    return hilfen::Monatsname(i + 1, true) + u" "_s + QString::number(jahr);
}

QString LStOrdnungsangaben(int land, int jahr, const QString& steuerNr, const QString& zeitraumCode)
{
    // Starts as 32 blanks. setzen writes from a 1-based position and drops any character past
    // position 32.
    QString z(32, u' ');
    const auto setzen = [&z](int position, const QString& text) {
        for (qsizetype i = 0; i < text.size() && position - 1 + i < z.size(); ++i)
            z[position - 1 + i] = text[i];
    };
    // Before 2002, code 10 moves "11" from 5-6 to 26-27 and adds "21" at 22-23.
    const bool nrwAlt = land == 10 && jahr < 2002;
    if (!nrwAlt)
        setzen(5, u"11"_s);
    setzen(8, steuerNr.left(13));
    if (nrwAlt) {
        setzen(22, u"21"_s);
        setzen(26, u"11"_s);
    }
    setzen(24, u"63"_s);
    // The double modulo keeps two digits even for a negative year: 2024 gives "24" and 2005 gives
    // "05".
    setzen(29, u"%1"_s.arg(((jahr % 100) + 100) % 100, 2, 10, QLatin1Char('0')));
    // An empty code (no period chosen) leaves positions 31-32 blank.
    setzen(31, zeitraumCode.left(2));
    return z;
}

int LStAFormularNummer(int jahr)
{
    if (jahr < 1999)
        return 0;
    if (jahr <= 2006)
        return 1;
    if (jahr <= 2008)
        return 2;
    if (jahr <= 2016)
        return 3;
    if (jahr == 2017)
        return 4;
    if (jahr == 2018)
        return 5;
    if (jahr <= 2021)
        return 6;
    if (jahr == 2022)
        return 7;
    return 8;
}

QString LStAFormularDatei(int jahr)
{
    const int n = LStAFormularNummer(jahr);
    // Example: 2020 gives number 6 and so "LohnsteuerAnmeldung6.CRD"; before 1999 the result is
    // empty.
    return n == 0 ? QString() : u"LohnsteuerAnmeldung%1.CRD"_s.arg(n);
}

std::vector<druck::DruckVariable> LStAnmeldungVariablen(const LStAnmeldungSummen& s, const LStAVariablenEingaben& e)
{
    // From 2009 the vector has 46 entries so that index 45 exists for the 2022 figure; index 0
    // keeps its default, unnamed entry.
    std::vector<druck::DruckVariable> v(e.Jahr > 2008 ? 46 : 45);
    const auto text = [&v](int i, const QString& name, const QString& wert) { v[i] = {name, wert, druck::LL_TEXT}; };
    // Numbers go as the program's own number text, which the report engine reads back exactly.
    const auto zahl = [&v](int i, const QString& name, Currency wert) { v[i] = {name, basis::CStr(wert), druck::LL_NUMERIC}; };
    const QString code = LStAZeitraumCode(e.ListenIndex);
    text(1, u"LSt.Genehmigung"_s, e.FormularFreigabe);
    text(2, u"LSt.Zeitraum"_s, e.ZeitraumEintrag);
    // A corrected return is marked with "1"; otherwise the variable holds an empty text.
    text(3, u"LSt.KorrekturMeldung"_s, e.Berichtigt ? u"1"_s : QString());
    text(4, u"LSt.Ordnungsangaben"_s, LStOrdnungsangaben(e.Bundesland, e.Jahr, e.SteuerNr, code));
    text(5, u"LSt.Jahreszahl"_s, QString::number(e.Jahr));
    const KennzahlTabelle t = KennzahlZeilen(e.Jahr, e.Bundesland);
    for (int z = 20; z <= 29; ++z) {
        text(6 + 2 * (z - 20), u"LSt.TextZeile%1"_s.arg(z), t[z].Text);
        text(7 + 2 * (z - 20), u"LSt.KennzifferText%1"_s.arg(z), t[z].Kennzahl);
    }
    for (int z = 18; z <= 30; ++z)
        zahl(26 + z - 18, u"LSt.KennzifferWert%1"_s.arg(z), s.Zeilenwerte[z]);
    // The count is a plain integer text, not the program's currency text.
    v[39] = {u"LSt.AnzahlArbeitnehmer"_s, QString::number(s.AnzahlAN), druck::LL_NUMERIC};
    v[40] = {u"LSt.EuroBetrag"_s, e.EuroBetrag ? u"T"_s : u"F"_s, druck::LL_BOOLEAN};
    // Before 2007, indexes 41..44 keep their default, unnamed entries; index 44 is filled only
    // from 2009.
    if (e.Jahr > 2006) {
        zahl(41, u"LSt.SummePauschLSt"_s, s.Zeilenwerte[31]);
        zahl(42, u"LSt.SummePauschKiSt"_s, s.Zeilenwerte[32]);
        zahl(43, u"LSt.SummeLSt"_s, s.Zeilenwerte[33]);
    }
    if (e.Jahr > 2008)
        zahl(44, u"LSt.SummePauschLStausSachzuwendung"_s, s.Zeilenwerte[34]);
    if (e.Jahr == 2022)
        zahl(45, u"LSt.KennzifferWert35"_s, s.Zeilenwerte[35]);
    return v;
}

QString ElsterKennzahl::WertText() const
{
    if (!AlsText)
        return QString::number(Wert);
    // The pattern "000": at least three digits, the sign before them.
    const QString ziffern = u"%1"_s.arg(Wert < 0 ? -Wert : Wert, 3, 10, QLatin1Char('0'));
    // Examples: 5 gives "005", -300 gives "-300" and 1234 stays "1234".
    return Wert < 0 ? u"-"_s + ziffern : ziffern;
}

LStAElsterZahlen LStAElsterZahlenFuellen(const std::array<Currency, 36>& Zeilenwerte, long AnzahlAN, int jahr,
                                        const KennzahlTabelle& kennzahlen)
{
    LStAElsterZahlen e;
    auto& w = e.WertArray;
    const Currency einEuro = Currency::ausGanzzahl(1);
    // Whole cents of a line, rounded half away from zero.
    const auto cent = [&](int zeile) { return CentRunden(Zeilenwerte[zeile]).roh() / (Currency::Skala / 100); };
    // Any value below one euro is kept as text, including negative values.
    const auto zeilenwert = [&](int kz, int zeile) { w.append({kz, cent(zeile), Zeilenwerte[zeile] < einEuro}); };
    Currency summe;

    // Zero lines are skipped entirely; a Kennzahl that no line produces can later be added as a
    // zero row.
    for (int n = 18; n <= 29; ++n) {
        if (Zeilenwerte[n].istNull())
            continue;
        if (n == 21) {
            w.append({48, cent(21), false});
            continue;
        }
        const int kz = n <= 19 ? n + 24 : kennzahlen[n].Kennzahl.toInt();
        if (kz <= 0)   // a line without Kennzahl cannot be declared
            continue;
        zeilenwert(kz, n);
        if (n == 19)
            summe -= CentRunden(Zeilenwerte[n]);
        else
            summe += CentRunden(Zeilenwerte[n]);
    }
    const auto dazu = [&](int kz, int zeile) {
        if (Zeilenwerte[zeile].istNull())
            return;
        zeilenwert(kz, zeile);
        summe += CentRunden(Zeilenwerte[zeile]);
    };
    if (jahr > 2006) {
        dazu(41, 31);
        dazu(47, 32);
    }
    if (jahr > 2008)
        dazu(44, 34);
    if (Zeilenwerte[35] > Currency()) {
        w.append({35, cent(35), false});
        summe -= CentRunden(Zeilenwerte[35]);
    }
    e.Summenwert = CentRunden(summe).roh() / (Currency::Skala / 100);
    // The total is kept as text below 100 cents, negative totals included.
    w.append({83, e.Summenwert, e.Summenwert < 100});
    // A Kennzahl stands at most once in the return: the zero rows only fill in what no line gave.
    const auto nullWennFehlt = [&w](int kz) {
        for (const ElsterKennzahl& k : std::as_const(w))
            if (k.Kennzahl == kz)
                return;
        w.append({kz, 0, true});
    };
    nullWennFehlt(49);
    if (jahr > 2013 && e.Summenwert == 0) {
        nullWennFehlt(42);
        nullWennFehlt(48);
    }
    if (jahr == 2022 && Zeilenwerte[35] > Currency() && (summe + Zeilenwerte[35]).istNull())
        nullWennFehlt(42);
    // The employee count is appended last, as a count rather than cents.
    w.append({86, AnzahlAN, false});
    return e;
}

} // namespace auswertungen
