#include "auswertungen/LStAnmeldung.h"

#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"

using namespace Qt::StringLiterals;

namespace auswertungen {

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
    std::int64_t cent = roh / proCent;   // truncated towards zero
    const std::int64_t rest = roh % proCent;
    if (rest >= proCent / 2)
        ++cent;
    else if (rest <= -proCent / 2)
        --cent;
    return Currency::ausCent(cent);
}

LStAnmeldungSummen LStAnmeldungBerechnen(data::Mandant& m, int zeitraum, long energiepreisAnzahl, std::optional<float>)
{
    const auto monate = LStAnmeldungMonate(zeitraum);
    if (!monate)
        throw basis::Fehler(5, u"Ungültiger Anmeldungszeitraum %1"_s.arg(zeitraum));

    // The year takes every pay run of the year, whatever its month.
    const bool jahresAnmeldung = zeitraum == 19;
    dao::Parameter parameter{static_cast<qlonglong>(m.AbrJahr)};
    if (!jahresAnmeldung)
        parameter << monate->first << monate->second;
    dao::Recordset rs = m.MandantDB()->OpenRecordset(
        u"SELECT COUNT(DISTINCT PersonalNr) AS AnzahlAN, SUM(Lohnsteuer) AS SLSt, SUM([Solidaritätszuschlag]) AS SSolZ, "
        "SUM(Kindergeld) AS SKiGeld, SUM(Kirchensteuer) AS SKiSt, SUM([Pauschale LSt]) AS SPLSt, "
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

    if (jahr > 2006) {
        z[31] = plst;
        z[32] = g("SPKiSt");
        z[33] = lst + ezlst;
    }
    if (jahr > 2008) {
        z[34] = g("SPLStSachzuwendung");
        z[31] -= z[34];
    }
    f[FeldLohnsteuer] = lst + plst + ezlst;
    f[FeldKindergeld] = g("SKiGeld");
    s.KindergeldWarnung = jahr > 2023 && !f[FeldKindergeld].istNull();
    const bool energiepreis = jahr == 2022 && (zeitraum == 8 || zeitraum == 43 || zeitraum == 19);
    if (energiepreis)
        f[FeldEnergiepreis] = Currency::ausGanzzahl(300) * energiepreisAnzahl;
    f[FeldVerbleiben] = f[FeldLohnsteuer] - f[FeldKindergeld] - f[FeldEnergiepreis];
    f[FeldSolZ] = g("SSolZ") + g("SPSolZ") + g("SEZSolZ");
    f[FeldKirchensteuer] = g("SKiSt") + g("SPKiSt") + g("SEZKiSt");
    if (m.MandantBundesland == 5 || m.MandantBundesland == 12)
        f[FeldKammer] = g("SKammer");
    f[FeldGesamt] = f[FeldVerbleiben] + f[FeldSolZ] + f[FeldKirchensteuer] + f[FeldKammer];

    z[18] = jahr > 2006 ? z[33] : f[FeldLohnsteuer];
    z[19] = f[FeldKindergeld];
    z[21] = f[FeldVerbleiben];
    z[35] = f[FeldEnergiepreis];
    z[22] = f[FeldSolZ];
    z[30] = f[FeldGesamt];
    return s;
}

} // namespace auswertungen

namespace auswertungen {
QString LStAKirchensteuerWarnung(const LStAKirchensteuerOhneZeile&) { return {}; }
QString LStAKindergeldWarnung() { return {}; }
} // namespace auswertungen
