#include "auswertungen/LStAnmeldung.h"

#include "auswertungen/LStAKennzahlen.h"
#include "data/Mandant.h"
#include "konstanten/JahresKonstanten.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Format.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <map>

using namespace Qt::StringLiterals;

namespace auswertungen {

// Example: quarter 42 gives months 4..6 and 19 gives 1..12; any other number gives nullopt, which
// makes LStAnmeldungBerechnen throw.
std::optional<std::pair<int, int>> LStAnmeldungMonate(int zeitraum)
{
    if (zeitraum >= 1 && zeitraum <= 12)
        return std::pair{zeitraum, zeitraum};
    if (zeitraum >= 41 && zeitraum <= 44) {
        const int q = zeitraum - 40;
        return std::pair{3 * q - 2, 3 * q};
    }
    if (zeitraum == 19)
        return std::pair{1, 12};
    return std::nullopt;
}

Currency CentRunden(Currency betrag)
{
    constexpr std::int64_t proCent = Currency::Skala / 100;
    const std::int64_t roh = betrag.roh();
    // A remainder of at least half a cent rounds away from zero on either side, so 1.005 becomes
    // 1.01 and -1.005 becomes -1.01.
    std::int64_t cent = roh / proCent;   // truncated towards zero
    const std::int64_t rest = roh % proCent;
    if (rest >= proCent / 2)
        ++cent;
    else if (rest <= -proCent / 2)
        --cent;
    return Currency::ausCent(cent);
}

QString LStAKindergeldWarnung()
{
    return u"Achtung! Ab 2024 ist eine Kindergeldzahlung nicht mehr möglich.\rSie sollten die Abrechnungen darauf prüfen\r"
           "und die Kindergeldzahlungen entfernen."_s;
}

QString LStAKirchensteuerWarnung(const LStAKirchensteuerOhneZeile& o)
{
    if (o.leer())
        return QString();
    constexpr int hoechstens = 20;
    QStringList nummern;
    // At most 20 personnel numbers are listed; "..." marks that there are more.
    for (qsizetype i = 0; i < o.PersonalNr.size() && i < hoechstens; ++i)
        nummern << QString::number(o.PersonalNr[i]);
    if (o.PersonalNr.size() > hoechstens)
        nummern << u"..."_s;
    return u"Achtung! Kirchensteuer von %1 EUR aus %2 Abrechnung(en) gehört zu keiner Konfession,"_s.arg(basis::Format(o.Betrag, u"#,##0.00"_s))
               .arg(o.Laeufe)
        + u"\rfür die das Formular dieses Bundeslandes eine Zeile hat (Konfession fehlt oder ist unbekannt)."_s
        + u"\rSie ist in der Kirchensteuer enthalten, aber in keiner Kennzahl angemeldet."_s
        + u"\r\rPersonal-Nr.: "_s + nummern.join(u", "_s)
        + u"\r\rBitte prüfen Sie die Konfession dieser Mitarbeiter.\rSoll die Anmeldung trotzdem erstellt werden?"_s;
}

namespace {

// The WHERE part shared by the queries of one period: year, and months unless it is the year.
struct Zeitraumbedingung {
    QString sql;
    dao::Parameter parameter;
};

// For the year period the month clause is dropped; otherwise the parameters follow the placeholder
// order: year, first month, last month.
Zeitraumbedingung bedingung(int jahr, int zeitraum, const std::pair<int, int>& monate)
{
    Zeitraumbedingung b;
    b.sql = u"Lohnjournal.Abrechnungsjahr = ?"_s;
    b.parameter << static_cast<qlonglong>(jahr);
    if (zeitraum != 19) {
        b.sql += u" AND Lohnjournal.Abrechnungsmonat BETWEEN ? AND ?"_s;
        b.parameter << monate.first << monate.second;
    }
    return b;
}

// Church tax by the employee's current denomination. One grouped query instead of one per line:
// the same sums, and it also sees the runs whose denomination has no line.
void kirchensteuerZeilen(data::Mandant& m, const Zeitraumbedingung& b, const KirchensteuerZeilen& k,
                         std::array<Currency, 36>& z, LStAKirchensteuerOhneZeile& ohneZeile)
{
    // The LEFT JOIN keeps runs that have no Personal row; their denomination is NULL and is
    // counted below as code 0. Laeufe counts the runs that carry any church tax.
    dao::Recordset rs = m.MandantDB()->OpenRecordset(
        u"SELECT Personal.Konfession AS Konf, SUM(Lohnjournal.Kirchensteuer) AS SKiSt, SUM(Lohnjournal.[EZ KiSt]) AS SEZKiSt, "
        "SUM(CASE WHEN COALESCE(Lohnjournal.Kirchensteuer, 0) <> 0 OR COALESCE(Lohnjournal.[EZ KiSt], 0) <> 0 THEN 1 ELSE 0 END) AS Laeufe "
        "FROM Lohnjournal LEFT JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE "_s
            + b.sql + u" GROUP BY Personal.Konfession"_s,
        b.parameter, dao::dbOpenDynaset, dao::dbReadOnly);
    bool ohne = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto konf = rs.Fields(u"Konf"_s).Value();
        const long code = konf.isNull() ? 0 : rs.Fields(u"Konf"_s).alsLong();
        const Currency betrag = rs.Fields(u"SKiSt"_s).alsCurrency() + rs.Fields(u"SEZKiSt"_s).alsCurrency();
        if (code >= 1 && code <= k.Codes()) {
            z[k.Erste + code - 1] += betrag;
        } else if (!betrag.istNull()) {
            ohneZeile.Betrag += betrag;
            ohneZeile.Laeufe += rs.Fields(u"Laeufe"_s).alsLong();
            ohne = true;
        }
    }
    rs.Close();
    // The list of personnel numbers is queried only when some amount had no line.
    if (!ohne)
        return;
    dao::Parameter p = b.parameter;
    // The upper code bound is appended after the period parameters, matching the order of the
    // placeholders.
    p << static_cast<qlonglong>(k.Codes());
    dao::Recordset pers = m.MandantDB()->OpenRecordset(
        u"SELECT DISTINCT Lohnjournal.PersonalNr AS Nr FROM Lohnjournal LEFT JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE "_s
            + b.sql
            + u" AND (COALESCE(Lohnjournal.Kirchensteuer, 0) <> 0 OR COALESCE(Lohnjournal.[EZ KiSt], 0) <> 0) "
              "AND (Personal.Konfession IS NULL OR Personal.Konfession < 1 OR Personal.Konfession > ?) ORDER BY Lohnjournal.PersonalNr"_s,
        p, dao::dbOpenDynaset, dao::dbReadOnly);
    for (; !pers.Eof(); pers.MoveNext())
        ohneZeile.PersonalNr << pers.Fields(u"Nr"_s).alsLong();
}

// The spouse's share moves from the employee's line to the line of the spouse's denomination, when
// both have a line.
void ehegattenAnteile(data::Mandant& m, const Zeitraumbedingung& b, const KirchensteuerZeilen& k, std::array<Currency, 36>& z)
{
    // Works on a copy, so a failing query leaves z untouched: the error is shown and the full
    // amounts stay on the employee's lines.
    std::array<Currency, 36> neu = z;
    try {
        dao::Recordset rs = m.MandantDB()->OpenRecordset(
            u"SELECT Personal.Konfession AS Konf, Personal.[Konfession Ehegatte] AS KonfE, SUM(Lohnjournal.[KiSt Ehegattenanteil]) AS Anteil "
            "FROM Lohnjournal, Personal WHERE "_s
                + b.sql
                + u" AND Lohnjournal.[KiSt Ehegattenanteil] > 0 AND Lohnjournal.PersonalNr = Personal.Nr AND Personal.Konfession > 0 "
                  "AND Personal.[Konfession Ehegatte] > 0 AND Personal.[Konfession Ehegatte] <> Personal.Konfession "
                  "GROUP BY Personal.Konfession, Personal.[Konfession Ehegatte]"_s,
            b.parameter, dao::dbOpenDynaset, dao::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const long a = k.Erste + rs.Fields(u"Konf"_s).alsLong() - 1;
            const long e = k.Erste + rs.Fields(u"KonfE"_s).alsLong() - 1;
            // The share moves only when both denominations fall within Erste..Letzte; otherwise it
            // stays on the employee's line.
            if (a < k.Erste || a > k.Letzte || e < k.Erste || e > k.Letzte)
                continue;
            const Currency anteil = rs.Fields(u"Anteil"_s).alsCurrency();
            // Moving the share leaves the sum over all lines unchanged.
            neu[a] -= anteil;
            neu[e] += anteil;
        }
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Fehler bei der Wertermittlung!\r\rNr: %1\rBeschreibung: %2"_s.arg(f.nummer()).arg(f.beschreibung()),
                        dialoge::vbNurOK);
        return;
    }
    z = neu;
}

// Bremen up to 2001: the chamber fee by the employee's chamber code, 2 to line 27 and 3 to line 28.
void kammerZeilenBremen(data::Mandant& m, const Zeitraumbedingung& b, std::array<Currency, 36>& z)
{
    dao::Recordset rs = m.MandantDB()->OpenRecordset(
        u"SELECT Personal.[Kammerbeiträge] AS Code, SUM(Lohnjournal.Kammerbeitrag) AS SKammer FROM Lohnjournal, Personal WHERE "_s + b.sql
            + u" AND Lohnjournal.PersonalNr = Personal.Nr AND Personal.[Kammerbeiträge] IN (2, 3) GROUP BY Personal.[Kammerbeiträge]"_s,
        b.parameter, dao::dbOpenDynaset, dao::dbReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        z[25 + rs.Fields(u"Code"_s).alsLong()] += rs.Fields(u"SKammer"_s).alsCurrency();
}

} // namespace

LStAnmeldungSummen LStAnmeldungBerechnen(data::Mandant& m, int zeitraum, long energiepreisAnzahl, std::optional<float> kiStPauschalAnteilEv)
{
    const auto monate = LStAnmeldungMonate(zeitraum);
    // An invalid period throws error 5 before any query runs.
    if (!monate)
        throw basis::Fehler(5, u"Ungültiger Anmeldungszeitraum %1"_s.arg(zeitraum));

    // The year takes every pay run of the year, whatever its month.
    const bool jahresAnmeldung = zeitraum == 19;
    // The parameters follow the same order as in bedingung: year, then the months when the period
    // is not the whole year.
    dao::Parameter parameter{static_cast<qlonglong>(m.AbrJahr)};
    if (!jahresAnmeldung)
        parameter << monate->first << monate->second;
    dao::Recordset rs = m.MandantDB()->OpenRecordset(
        u"SELECT COUNT(DISTINCT PersonalNr) AS AnzahlAN, SUM(Lohnsteuer) AS SLSt, SUM([Solidaritätszuschlag]) AS SSolZ, "
        "SUM(Kindergeld) AS SKiGeld, SUM(Kirchensteuer) AS SKiSt, SUM([KiSt Ehegattenanteil]) AS SKiStEhegatte, SUM([Pauschale LSt]) AS SPLSt, "
        "SUM([Pauschale LSt aus Sachzuwendung]) AS SPLStSachzuwendung, SUM([Pauschale KiSt]) AS SPKiSt, "
        "SUM([Pauschale SolZ]) AS SPSolZ, SUM([EZ LSt]) AS SEZLSt, SUM([EZ KiSt]) AS SEZKiSt, SUM([EZ SolZ]) AS SEZSolZ, "
        "SUM(Kammerbeitrag) AS SKammer FROM Lohnjournal "
        "WHERE Abrechnungsjahr = ?"_s + (jahresAnmeldung ? QString() : u" AND Abrechnungsmonat BETWEEN ? AND ?"_s),
        parameter, dao::dbOpenDynaset, dao::dbReadOnly);
    const auto g = [&rs](const char* name) { return rs.Fields(QString::fromUtf8(name)).alsCurrency(); };

    LStAnmeldungSummen s;
    auto& z = s.Zeilenwerte;
    auto& f = s.Felder;
    const int jahr = m.AbrJahr;
    s.AnzahlAN = rs.Fields(u"AnzahlAN"_s).alsLong();
    const Currency lst = g("SLSt"), plst = g("SPLSt"), ezlst = g("SEZLSt");

    // From 2007 the flat-rate wage tax, the flat-rate church tax, and the wage tax with its
    // one-off part have lines of their own (31, 32 and 33).
    if (jahr > 2006) {
        z[31] = plst;
        z[32] = g("SPKiSt");
        z[33] = lst + ezlst;
    }
    if (jahr > 2008) {
        z[34] = g("SPLStSachzuwendung");
        z[31] -= z[34];
    }
    // This field includes the flat-rate wage tax in every year.
    f[FeldLohnsteuer] = lst + plst + ezlst;
    f[FeldKindergeld] = g("SKiGeld");
    s.KindergeldWarnung = jahr > 2023 && !f[FeldKindergeld].istNull();
    // The 2022 allowance applies only to period 8, quarter 43 or the year. It is 300 per count, so
    // a count of 4 gives 1,200 to subtract.
    const bool energiepreis = jahr == 2022 && (zeitraum == 8 || zeitraum == 43 || zeitraum == 19);
    if (energiepreis)
        f[FeldEnergiepreis] = Currency::ausGanzzahl(300) * energiepreisAnzahl;
    f[FeldVerbleiben] = f[FeldLohnsteuer] - f[FeldKindergeld] - f[FeldEnergiepreis];
    f[FeldSolZ] = g("SSolZ") + g("SPSolZ") + g("SEZSolZ");
    f[FeldKirchensteuer] = g("SKiSt") + g("SPKiSt") + g("SEZKiSt");
    // For any other state the chamber field stays zero, so it adds nothing to the total.
    if (m.MandantBundesland == 5 || m.MandantBundesland == 12)
        f[FeldKammer] = g("SKammer");
    f[FeldGesamt] = f[FeldVerbleiben] + f[FeldSolZ] + f[FeldKirchensteuer] + f[FeldKammer];

    z[18] = jahr > 2006 ? z[33] : f[FeldLohnsteuer];
    z[19] = f[FeldKindergeld];
    z[21] = f[FeldVerbleiben];
    z[35] = f[FeldEnergiepreis];
    z[22] = f[FeldSolZ];
    z[30] = f[FeldGesamt];

    // Church-tax lines: the flat-rate church tax split up to 2006, then by denomination.
    const KirchensteuerZeilen k = LStAKirchensteuerZeilen(jahr, m.MandantBundesland);
    const Zeitraumbedingung b = bedingung(jahr, zeitraum, *monate);
    const Currency pkist = g("SPKiSt");
    // Up to 2006 the flat-rate church tax is split by the given share or the year's constant. The
    // first church-tax line gets the rounded share and the next line gets the rest, so the two add
    // up to pkist exactly.
    if (jahr <= 2006 && pkist > Currency()) {
        const konstanten::Satz anteil = kiStPauschalAnteilEv ? konstanten::Satz::ausDouble(*kiStPauschalAnteilEv)
                                                             : konstanten::aktuell().KiStPauschalAnteilEv;
        z[k.Erste] = konstanten::R2(konstanten::prozent(pkist, anteil));
        z[k.Erste + 1] = pkist - z[k.Erste];
    }
    // The denomination sums are added onto lines that may already hold this split.
    if (g("SKiSt") > Currency() || g("SEZKiSt") > Currency()) {
        kirchensteuerZeilen(m, b, k, z, s.KiStOhneZeile);
        if (g("SKiStEhegatte") > Currency())
            ehegattenAnteile(m, b, k, z);
    }

    // Chamber-fee lines.
    if (f[FeldKammer] > Currency()) {
        if (m.MandantBundesland == 12 || (m.MandantBundesland == 5 && jahr > 2001))
            z[27] = f[FeldKammer];
        else if (m.MandantBundesland == 5)
            kammerZeilenBremen(m, b, z);
    }
    return s;
}

} // namespace auswertungen

