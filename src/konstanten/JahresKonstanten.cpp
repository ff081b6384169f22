#include "konstanten/JahresKonstanten.h"
#include "konstanten/JahresKonstantenIntern.h"
#include "konstanten/Waehrung.h"

#include <array>
#include <cstdint>

namespace konstanten {

using basis::Currency;

namespace {

// A period as one number, year * 100 + month, so that "from July 2008 on" is a comparison.
constexpr int periode(int jahr, int monat) { return jahr * 100 + monat; }

// One entry of a table of values that hold from a period on until the next entry; the last
// entry holds for every later year.
template <class T>
struct Ab {
    int ab; // year * 100 + month
    T wert;
};

// The entry in force in period p, or nullptr before the first one.
template <class T, std::size_t N>
const T* gueltig(const std::array<Ab<T>, N>& tabelle, int p)
{
    const T* treffer = nullptr;
    for (const auto& e : tabelle) {
        if (e.ab > p)
            break;
        treffer = &e.wert;
    }
    return treffer;
}

Currency euro(std::int64_t ganz) { return Currency::ausGanzzahl(ganz); }

// Yearly contribution ceiling of pension and unemployment insurance, west and east.
struct WestOst {
    std::int64_t west;
    std::int64_t ost;
};
constexpr std::array<Ab<WestOst>, 28> BemessungsgrenzenRVAV{{
    {199701, {98400, 85200}},   {199801, {100800, 84000}},  {199901, {102000, 86400}},
    {200001, {103200, 85200}},  {200101, {104400, 87600}},  {200201, {54000, 45000}},
    {200301, {61200, 51000}},   {200401, {61800, 52200}},   {200501, {62400, 52800}},
    {200601, {63000, 52800}},   {200701, {63000, 54600}},   {200801, {63600, 54000}},
    {200901, {64800, 54600}},   {201001, {66000, 55800}},   {201101, {66000, 57600}},
    {201201, {67200, 57600}},   {201301, {69600, 58800}},   {201401, {71400, 60000}},
    {201501, {72600, 62400}},   {201601, {74400, 64800}},   {201701, {76200, 68400}},
    {201801, {78000, 69600}},   {201901, {80400, 73800}},   {202001, {82800, 77400}},
    {202101, {85200, 80400}},   {202201, {84600, 81000}},   {202301, {87600, 85200}},
    {202401, {90600, 89400}},
}};

// Health and care ceiling from 2001, one value for all states.
constexpr std::array<Ab<std::int64_t>, 24> BemessungsgrenzenKVPV{{
    {200101, 78300}, {200201, 40500}, {200301, 41400}, {200401, 41850}, {200501, 42300},
    {200601, 42750}, {200701, 42750}, {200801, 43200}, {200901, 44100}, {201001, 45000},
    {201101, 44550}, {201201, 45900}, {201301, 47250}, {201401, 48600}, {201501, 49500},
    {201601, 50850}, {201701, 52200}, {201801, 53100}, {201901, 54450}, {202001, 56250},
    {202101, 58050}, {202201, 58050}, {202301, 59850}, {202401, 62100},
}};

// Monthly low-earner limit of trainees, west and east group; before 2000 by state group.
constexpr std::array<Ab<WestOst>, 8> Geringverdienergrenzen{{
    {199701, {610, 520}}, {199801, {620, 520}}, {199901, {630, 530}}, {199904, {630, 630}},
    {200001, {630, 630}}, {200201, {325, 325}}, {200304, {400, 400}}, {200308, {325, 325}},
}};

// Minimum monthly pension base of Minijob employees who top up the pension contribution.
constexpr std::array<Ab<std::int64_t>, 3> RVMindestBemessungsgrundlagen{{
    {0, 300}, {200201, 155}, {201301, 175},
}};

struct RVAV {
    Satz rv;
    Satz av;
};
// Pension and unemployment rates; before April 1999 20.3 and 6.5. The last entry holds for every
// later year: letting later years fall back to the rates of 1997 would compute far too high
// contributions.
constexpr std::array<Ab<RVAV>, 15> SaetzeRVAV{{
    {199904, {19.5, 6.5}}, {200001, {19.3, 6.5}}, {200101, {19.1, 6.5}}, {200301, {19.5, 6.5}},
    {200701, {19.9, 4.2}}, {200801, {19.9, 3.3}}, {200901, {19.9, 2.8}}, {201101, {19.9, 3.0}},
    {201201, {19.6, 3.0}}, {201301, {18.9, 3.0}}, {201501, {18.7, 3.0}}, {201801, {18.6, 3.0}},
    {201901, {18.6, 2.5}}, {202001, {18.6, 2.4}}, {202301, {18.6, 2.6}},
}};

struct PV {
    Satz satz;
    Satz agAnteil;
    Satz agAnteilSachsen; // Saxony kept the Day of Repentance, so its employers pay 0.5 less
};
constexpr std::array<Ab<PV>, 7> SaetzePV{{
    {0, {1.7, 0.85, 0.35}},          {200807, {1.95, 0.975, 0.475}}, {201301, {2.05, 1.025, 0.525}},
    {201501, {2.35, 1.175, 0.675}},  {201701, {2.55, 1.275, 0.775}}, {201901, {3.05, 1.525, 1.025}},
    {202307, {3.4, 1.7, 1.2}},
}};

constexpr std::array<Ab<Satz>, 3> PVKinderlosZuschlaege{{
    {200501, 0.25}, {202201, 0.35}, {202307, 0.6},
}};

constexpr std::array<Ab<Satz>, 11> SaetzeInsolvenzgeldumlage{{
    {200901, 0.1},  {201001, 0.41}, {201101, 0.0},  {201201, 0.04}, {201301, 0.15}, {201601, 0.12},
    {201701, 0.09}, {201801, 0.06}, {202101, 0.12}, {202201, 0.09}, {202301, 0.06},
}};

struct KV {
    Satz normal;
    Satz ermaessigt;
};
constexpr std::array<Ab<KV>, 3> SaetzeKV{{
    {200901, {7.3, 7.0}}, {200907, {7.0, 6.7}}, {201101, {7.3, 7.0}},
}};

// From July 2005 to 2014 the additional employee contribution, from 2015 the average additional
// rate of the year.
constexpr std::array<Ab<Satz>, 8> SaetzeKVZusatzDurchschnitt{{
    {200507, 0.9}, {201601, 1.1}, {201801, 1.0}, {201901, 0.9},
    {202001, 1.1}, {202101, 1.3}, {202301, 1.6}, {202401, 1.7},
}};

// Validity dates of the Minijob record: a fixed date (yyyymmdd), or relative to the payroll year.
constexpr int Null = 0;
constexpr int ErsterJanuar = -1;
constexpr int EinunddreissigsterDezember = -2;

struct Minijob {
    int von;
    int bis;
    Satz satzKV;
    Satz satzRV;
    Satz satzU1;
    Satz satzU2;
    Satz faktorF;
    std::int64_t niedriglohnVonCent;
    std::int64_t niedriglohnBis;
    Satz faktorFBisher; // 0: not set in this period
};
constexpr int J = ErsterJanuar;
constexpr int D = EinunddreissigsterDezember;
constexpr std::array<Ab<Minijob>, 28> MinijobWerte{{
    {200301, {20030401, D, 11, 12, 1.2, 0.1, 0.5995, 40001, 800, 0}},
    {200401, {J, D, 11, 12, 1.2, 0.1, 0.5952, 40001, 800, 0}},
    {200501, {J, D, 11, 12, 0.1, 0.0, 0.5952, 40001, 800, 0}},
    {200601, {J, 20060630, 11, 12, 0.1, 0.0, 0.5967, 40001, 800, 0}},
    {200607, {20060701, D, 13, 15, 0.1, 0.0, 0.716, 40001, 800, 0}},
    {200701, {J, D, 13, 15, 0.1, 0.0, 0.7673, 40001, 800, 0}},
    {200801, {J, D, 13, 15, 0.1, 0.0, 0.7732, 40001, 800, 0}},
    {200901, {J, D, 13, 15, 0.6, 0.07, 0.7472, 40001, 800, 0}},
    {201001, {J, D, 13, 15, 0.6, 0.07, 0.7585, 40001, 800, 0}},
    {201101, {J, D, 13, 15, 0.6, 0.14, 0.7435, 40001, 800, 0}},
    {201201, {J, D, 13, 15, 0.7, 0.14, 0.7491, 40001, 800, 0}},
    {201301, {J, D, 13, 15, 0.7, 0.14, 0.7605, 45001, 850, 0}},
    {201401, {J, D, 13, 15, 0.7, 0.14, 0.7605, 45001, 850, 0}},
    {201501, {J, D, 13, 15, 0.7, 0.24, 0.7585, 45001, 850, 0}},
    {201509, {20150901, D, 13, 15, 1.0, 0.3, 0.7585, 45001, 850, 0}},
    {201601, {J, D, 13, 15, 1.0, 0.3, 0.7547, 45001, 850, 0}},
    {201701, {J, D, 13, 15, 0.9, 0.3, 0.7509, 45001, 850, 0}},
    {201801, {J, D, 13, 15, 0.9, 0.24, 0.7547, 45001, 850, 0}},
    {201901, {J, Null, 13, 15, 0.9, 0.24, 0.7566, 45001, 850, 0}},
    {201906, {J, Null, 13, 15, 0.9, 0.19, 0.7566, 45001, 850, 0}},
    {201907, {20190701, Null, 13, 15, 0.9, 0.19, 0.7566, 45001, 1300, 0}},
    {202001, {J, D, 13, 15, 0.9, 0.19, 0.7547, 45001, 1300, 0}},
    {202010, {20201001, D, 13, 15, 1.0, 0.39, 0.7547, 45001, 1300, 0}},
    {202101, {J, D, 13, 15, 1.0, 0.39, 0.7509, 45001, 1300, 0}},
    {202201, {J, 20220930, 13, 15, 0.9, 0.29, 0.7509, 45001, 1300, 0}},
    {202210, {20221001, D, 13, 15, 0.9, 0.29, 0.7009, 52001, 1600, 0.7509}},
    {202301, {J, D, 13, 15, 1.1, 0.24, 0.6922, 52001, 2000, 0.7417}},
    {202401, {20240101, Null, 13, 15, 1.1, 0.24, 0.6846, 53801, 2000, 0.7417}},
}};

QDate minijobDatum(int code, int jahr)
{
    switch (code) {
    case Null: return {};
    case ErsterJanuar: return QDate(jahr, 1, 1);
    case EinunddreissigsterDezember: return QDate(jahr, 12, 31);
    default: return QDate(code / 10000, code / 100 % 100, code % 100);
    }
}

// Church tax of a state: the rates on wage tax and on flat taxes, the monthly minimum (from 2009)
// and how the flat church tax is split between the Protestant and the Catholic church.
struct Kirchensteuer {
    Satz normal;
    Satz pauschal;
    Satz pauschalLandForst;
    std::int64_t mindestCent;
    Satz anteilEv;
    Satz anteilRk;
};

bool kirchensteuerDesLandes(int land, int jahr, Kirchensteuer& k)
{
    switch (land) {
    case 1: {
        const Satz p = jahr >= 2005 ? Satz(6.5) : Satz(7.0);
        k = {8, p, p, 0, 50, 50};
        return true;
    }
    case 2: k = {8, 7, 7, 0, 33.33, 66.67}; return true;
    case 3:
    case 4:
    case 17: k = {9, 5, 5, 0, 75, 25}; return true;
    case 5: k = {jahr >= 2001 ? Satz(9) : Satz(8), 7, 7, 0, 80, 20}; return true;
    case 6: {
        const Satz p = jahr >= 2001 ? Satz(4.0) : Satz(4.5);
        k = {jahr >= 2001 ? Satz(9) : Satz(8), p, p, 30, 80, 20};
        return true;
    }
    case 7: k = {9, 7, 0, 15, 50, 50}; return true;
    case 8: k = {9, 5, 5, 30, 90, 10}; return true;
    case 9: k = {9, 6, 6, 0, 74, 26}; return true;
    case 10:
    case 11: k = {9, 7, 0, 0, 50, 50}; return true;
    case 12: k = {9, 7, 0, 0, 25, 75}; return true;
    case 13: k = {9, 5, 5, 30, 85, 15}; return true;
    case 14: k = {9, 5, 5, 30, 73, 27}; return true;
    case 15: {
        const Satz p = jahr >= 2001 ? Satz(6.0) : Satz(7.0);
        k = {9, p, p, 30, 88, 12};
        return true;
    }
    case 16: k = {9, 5, 5, 30, 80, 20}; return true;
    default: return false; // a number outside 1 to 17 sets nothing
    }
}

const QString Altkatholisch = QStringLiteral("Altkatholisch");

// The denomination names beyond "Ohne", "Evangelisch" and "Römisch-Katholisch" that the church
// tax of the state knows in the year, from index 3 on.
QStringList weitereKonfessionen(int land, int jahr)
{
    switch (land) {
    case 1:
        return {QStringLiteral("Israelitische Religionsgem. Badens"), QStringLiteral("Freireligiöse Landesgemeinde Baden"),
                QStringLiteral("Israelitische Religionsgem. Württembergs"), Altkatholisch};
    case 2:
    case 12: return {QStringLiteral("Israelitisch"), Altkatholisch};
    case 3:
    case 17: return {Altkatholisch};
    case 4:
        // The list of Brandenburg names the communities of Mainz and Hesse; employees' stored
        // codes index it, so it stays as it has always been.
        if (jahr >= 2010)
            return {QStringLiteral("Israelitische / Jüdische Kultussteuer"), QStringLiteral("Freireligiöse Gemeinde Mainz"),
                    QStringLiteral("Israelitisch Gemeinden Hessen"), Altkatholisch};
        return {};
    case 6:
        if (jahr >= 2010)
            return {QStringLiteral("Jüdische Kultussteuer"), Altkatholisch};
        if (jahr >= 2006)
            return {QStringLiteral("Jüdische Kultussteuer")};
        return {};
    case 7:
        return {QStringLiteral("Freireligiöse Gemeinde Offenbach"), QStringLiteral("Freireligiöse Gemeinde Mainz"),
                QStringLiteral("Israelitisch Frankfurt"), QStringLiteral("Israelitisch Land"), Altkatholisch};
    case 9:
        if (jahr >= 2012)
            return {Altkatholisch};
        return {};
    case 10: return {QStringLiteral("Jüdisch"), Altkatholisch};
    case 11:
        return {QStringLiteral("Jüdisch"), QStringLiteral("Freireligiöse Landesgemeinde Pfalz"),
                QStringLiteral("Freireligiöse Gemeinde Mainz"),
                jahr >= 1999 ? QStringLiteral("Freie Religionsgem. Alzey")
                             : QStringLiteral("Unitarische Religionsgem. Freie Protestanten"),
                Altkatholisch};
    case 15:
        if (jahr >= 2008)
            return {QStringLiteral("Jüdische Kultussteuer"), Altkatholisch};
        return {};
    case 16:
        if (jahr >= 1999 && jahr <= 2001)
            return {QStringLiteral("Jüdische Gemeindesteuer - is")};
        return {};
    default: return {};
    }
}

JahresKonstanten aktuelleKonstanten;

} // namespace

bool Ostgruppe(int bundesland)
{
    switch (bundesland) {
    case 4:
    case 8:
    case 13:
    case 14:
    case 16:
    case 17: return true;
    default: return false;
    }
}

namespace intern {

DMBetraege betraegeDerPeriode(int jahr, int monat, int bundesland)
{
    const int p = periode(jahr, monat);
    const bool ost = Ostgruppe(bundesland);
    DMBetraege b;
    if (const auto* g = gueltig(BemessungsgrenzenRVAV, p))
        b.BemessungsgrenzeRVAV = euro(ost ? g->ost : g->west);
    if (const auto* g = gueltig(Geringverdienergrenzen, p))
        b.Geringverdienergrenze = euro(ost ? g->ost : g->west);
    // Up to 2000 the health ceiling is three quarters of the state's pension ceiling, formed in
    // money and divided in double precision.
    b.BemessungsgrenzeKVPV = Currency::ausDouble((b.BemessungsgrenzeRVAV * 75).alsDouble() / 100);
    // East Berlin paid health and care insurance on the west ceiling while its pension ceiling
    // was the east one.
    if (bundesland == BundeslandBerlinOst && jahr >= 1997 && jahr <= 2000) {
        if (const auto* g = gueltig(BemessungsgrenzenRVAV, p))
            b.BemessungsgrenzeKVPV = Currency::ausDouble((euro(g->west) * 75).alsDouble() / 100);
    }
    if (jahr > 2000) {
        if (const auto* g = gueltig(BemessungsgrenzenKVPV, p))
            b.BemessungsgrenzeKVPV = euro(*g);
    }
    if (const auto* g = gueltig(RVMindestBemessungsgrundlagen, p))
        b.RVMindestBemessungsgrundlage = euro(*g);
    return b;
}

} // namespace intern

JahresKonstanten JahresParameter(int jahr, int monat, int bundesland, bool insolvenzgeldUmlageBefreit)
{
    const int p = periode(jahr, monat);
    JahresKonstanten k;
    k.Jahr = jahr;
    k.Monat = monat;
    k.Bundesland = bundesland;
    k.InsolvenzgeldUmlageBefreit = insolvenzgeldUmlageBefreit;

    // Validity of the block; 1999 has two blocks, from 2024 on the block is open-ended.
    if (jahr >= 2024) {
        k.ParameterGueltigVon = QDate(2024, 1, 1);
    } else if (jahr == 1999) {
        k.ParameterGueltigVon = monat >= 4 ? QDate(1999, 4, 1) : QDate(1999, 1, 1);
        k.ParameterGueltigBis = monat >= 4 ? QDate(1999, 12, 31) : QDate(1999, 3, 31);
    } else if (jahr >= 1997) {
        k.ParameterGueltigVon = QDate(jahr, 1, 1);
        k.ParameterGueltigBis = QDate(jahr, 12, 31);
    }

    const intern::DMBetraege b = intern::betraegeDerPeriode(jahr, monat, bundesland);
    k.BemessungsgrenzeRVAV = b.BemessungsgrenzeRVAV;
    k.BemessungsgrenzeKVPV = b.BemessungsgrenzeKVPV;
    k.Geringverdienergrenze = b.Geringverdienergrenze;
    k.RVMindestBemessungsgrundlage = b.RVMindestBemessungsgrundlage;

    if (const auto* m = gueltig(MinijobWerte, p)) {
        auto& mj = k.MinijobParameter;
        mj.MinijobGueltigVon = minijobDatum(m->von, jahr);
        mj.MinijobGueltigBis = minijobDatum(m->bis, jahr);
        mj.MinijobSatzKV = m->satzKV;
        mj.MinijobSatzRV = m->satzRV;
        mj.MinijobPauschalLSt = 2;
        mj.MinijobSatzU1 = m->satzU1;
        mj.MinijobSatzU2 = m->satzU2;
        mj.GleitzoneFaktorF = m->faktorF;
        mj.NiedriglohnVon = Currency::ausCent(m->niedriglohnVonCent);
        mj.NiedriglohnBis = euro(m->niedriglohnBis);
        mj.GleitzoneFaktorFBisher = m->faktorFBisher;
    }

    if (const auto* z = gueltig(PVKinderlosZuschlaege, p))
        k.PVKinderlosZuschlag = *z;

    k.SatzRV = 20.3;
    k.SatzAV = 6.5;
    if (const auto* s = gueltig(SaetzeRVAV, p)) {
        k.SatzRV = s->rv;
        k.SatzAV = s->av;
    }

    // Flat rates that do not depend on the year.
    k.PauschLStGeringfuegig = 20;
    k.PauschLStKurzfristig = 25;
    k.PauschLStLandForst = 5;
    k.PauschLSt37b = 30;
    k.PauschSteuerJobticket = 25;
    k.PauschLStKurzfristigAusland = 30;
    k.SolZSatz = jahr <= 1997 ? Satz(7.5) : Satz(5.5);
    k.PauschSteuerFahrgeld = 15;
    k.PauschSteuerDirektversicherung = 20;
    k.PauschSteuerMahlzeiten = 25;

    if (const auto* pv = gueltig(SaetzePV, p)) {
        k.SatzPV = pv->satz;
        k.SatzPVAGAnteil = bundesland == BundeslandSachsen ? pv->agAnteilSachsen : pv->agAnteil;
    }

    if (const auto* s = gueltig(SaetzeInsolvenzgeldumlage, p))
        k.SatzInsolvenzgeldumlage = *s;
    if (insolvenzgeldUmlageBefreit)
        k.SatzInsolvenzgeldumlage = Satz();

    if (const auto* kv = gueltig(SaetzeKV, p)) {
        k.SatzKVNormal = kv->normal;
        k.SatzKVErmaessigt = kv->ermaessigt;
    }

    Kirchensteuer kist;
    if (kirchensteuerDesLandes(bundesland, jahr, kist)) {
        k.SatzKiStNormal = kist.normal;
        k.SatzKiStPauschal = kist.pauschal;
        k.SatzKiStPauschalLandForst = kist.pauschalLandForst;
        // The monthly minimum church tax exists from 2009 on.
        if (jahr >= 2009)
            k.KiStMindestMonatsbetrag = Currency::ausCent(kist.mindestCent);
        k.KiStPauschalAnteilEv = kist.anteilEv;
        k.KiStPauschalAnteilRk = kist.anteilRk;
    }

    k.Konfessionen = QStringList{QStringLiteral("Ohne"), QStringLiteral("Evangelisch"), QStringLiteral("Römisch-Katholisch")};
    k.Konfessionen += weitereKonfessionen(bundesland, jahr);
    // The Old Catholic church changed the spelling of its name in 2015.
    if (jahr > 2014) {
        for (QString& name : k.Konfessionen) {
            if (name == Altkatholisch)
                name = QStringLiteral("Alt-Katholisch");
        }
    }

    if (const auto* z = gueltig(SaetzeKVZusatzDurchschnitt, p))
        k.SatzKVZusatzDurchschnitt = *z;

    return k;
}

const JahresKonstanten& aktuell() { return aktuelleKonstanten; }

void aktuellSetzen(JahresKonstanten k) { aktuelleKonstanten = std::move(k); }

void JahresParameterSetzen(int jahr, int monat, int bundesland, bool insolvenzgeldUmlageBefreit, bool mitWaehrung)
{
    JahresKonstanten k = JahresParameter(jahr, monat, bundesland, insolvenzgeldUmlageBefreit);
    if (mitWaehrung) {
        WaehrungSetzen(k, jahr, monat);
    } else {
        // Only the currency step sets these; until the caller runs it they describe the period
        // the currency was last set for.
        k.EuroAktiv = aktuelleKonstanten.EuroAktiv;
        k.Waehrung = aktuelleKonstanten.Waehrung;
    }
    aktuelleKonstanten = std::move(k);
}

} // namespace konstanten
