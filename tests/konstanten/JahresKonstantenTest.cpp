/*
 * Checks that JahresParameter(jahr, monat, land, befreit) yields the payroll constants in force
 * for a month and state. It does this through table-driven cases, each labelled by a trace string,
 * and through a sweep of relations over every month and state from 1997 to 2024. It also checks
 * that years after 2024 reuse the 2024 values. Only the last test touches shared state: it
 * installs constants through JahresParameterSetzen, reads them back through aktuell(), and
 * restores the earlier constants with aktuellSetzen so later tests see them unchanged.
 */
#include "konstanten/JahresKonstanten.h"

#include <gtest/gtest.h>

using basis::Currency;
using namespace konstanten;

namespace {

// Builds an expected amount from a decimal literal, so the tables can write euros as plain
// numbers.
Currency eur(double d) { return Currency::ausDouble(d); }

// Labels each case for SCOPED_TRACE, e.g. (1999, 3, 4) gives "1999/3 Land 4", so a failing
// expectation names its period.
std::string periode(int jahr, int monat, int land)
{
    return std::to_string(jahr) + "/" + std::to_string(monat) + " Land " + std::to_string(land);
}

} // namespace

// Changes within 1999 and 2003: the block's validity, the trainees' low-earner limit (east and
// west) and the pension rate from April 1999.
TEST(JahresKonstanten, GueltigkeitGeringverdienergrenzeUndRVSatzImJahr)
{
    // gering is an amount in euros and is converted with eur; the rates are compared as Satz
    // values directly.
    struct Fall { int jahr, monat, land; QDate von, bis; double gering; Satz satzRV; };
    const Fall faelle[] = {
        {1999, 3, 4, QDate(1999, 1, 1), QDate(1999, 3, 31), 530, 20.3f},
        {1999, 3, 10, QDate(1999, 1, 1), QDate(1999, 3, 31), 630, 20.3f},
        {1999, 4, 4, QDate(1999, 4, 1), QDate(1999, 12, 31), 630, 19.5f},
        {1999, 12, 17, QDate(1999, 4, 1), QDate(1999, 12, 31), 630, 19.5f},
        {1997, 6, 17, QDate(1997, 1, 1), QDate(1997, 12, 31), 520, 20.3f},
        {1997, 6, 3, QDate(1997, 1, 1), QDate(1997, 12, 31), 610, 20.3f},
        {1998, 1, 13, QDate(1998, 1, 1), QDate(1998, 12, 31), 520, 20.3f},
        {2003, 3, 10, QDate(2003, 1, 1), QDate(2003, 12, 31), 325, 19.5f},
        {2003, 4, 10, QDate(2003, 1, 1), QDate(2003, 12, 31), 400, 19.5f},
        {2003, 7, 14, QDate(2003, 1, 1), QDate(2003, 12, 31), 400, 19.5f},
        {2003, 8, 10, QDate(2003, 1, 1), QDate(2003, 12, 31), 325, 19.5f},
        {2004, 1, 10, QDate(2004, 1, 1), QDate(2004, 12, 31), 325, 19.5f},
        {2024, 12, 10, QDate(2024, 1, 1), QDate(), 325, 18.6f},
    };
    for (const auto& f : faelle) {
        // The last argument is the client's exemption from the insolvency levy; it plays no part
        // in these fields.
        const auto k = JahresParameter(f.jahr, f.monat, f.land, false);
        SCOPED_TRACE(periode(f.jahr, f.monat, f.land));
        EXPECT_EQ(k.ParameterGueltigVon, f.von);
        // A null QDate means an open end; the 2024 case expects it because that block stays in
        // force.
        EXPECT_EQ(k.ParameterGueltigBis, f.bis);
        EXPECT_EQ(k.Geringverdienergrenze, eur(f.gering));
        EXPECT_EQ(k.SatzRV, f.satzRV);
    }
}

// The ceilings by state group: Berlin (3) is west; Berlin-Ost (17) takes the east pension ceiling
// but, up to 2000, the west health ceiling; from 2001 one health ceiling for every state.
TEST(JahresKonstanten, BemessungsgrenzenNachLandesgruppe)
{
    // rvav is the pension/unemployment ceiling and kvpv the health/care ceiling, both yearly
    // amounts.
    struct Fall { int jahr, land; double rvav, kvpv; };
    const Fall faelle[] = {
        {1997, 3, 98400, 73800},   {1997, 17, 85200, 73800},  {1997, 4, 85200, 63900},
        {1998, 16, 84000, 63000},  {1998, 17, 84000, 75600},  {1999, 8, 86400, 64800},
        {1999, 17, 86400, 76500},  {2000, 17, 85200, 77400},  {2000, 13, 85200, 63900},
        {2000, 12, 103200, 77400}, {2001, 14, 87600, 78300},  {2001, 17, 87600, 78300},
        {2001, 1, 104400, 78300},  {2002, 3, 54000, 40500},   {2011, 4, 57600, 44550},
        {2024, 8, 89400, 62100},   {2024, 9, 90600, 62100},
    };
    for (const auto& f : faelle) {
        // January and December are both checked, because the ceilings must not change within a
        // year.
        for (int monat : {1, 12}) {
            const auto k = JahresParameter(f.jahr, monat, f.land, false);
            SCOPED_TRACE(periode(f.jahr, monat, f.land));
            EXPECT_EQ(k.BemessungsgrenzeRVAV, eur(f.rvav));
            EXPECT_EQ(k.BemessungsgrenzeKVPV, eur(f.kvpv));
        }
    }
}

// Care insurance: the cuts in July 2008 and July 2023, Saxony's lower employer share, and the
// childless surcharge from 2005.
TEST(JahresKonstanten, PflegeversicherungMitSachsenUndKinderlosZuschlag)
{
    // agAnteil is the employer share of the care rate and kinderlos the surcharge for the
    // childless; a zero surcharge before 2005 is expected.
    struct Fall { int jahr, monat, land; Satz satz, agAnteil, kinderlos; };
    const Fall faelle[] = {
        {2004, 12, 13, 1.7f, 0.35f, 0},       {2005, 1, 10, 1.7f, 0.85f, 0.25f},
        {2008, 6, 13, 1.7f, 0.35f, 0.25f},    {2008, 7, 13, 1.95f, 0.475f, 0.25f},
        {2008, 7, 3, 1.95f, 0.975f, 0.25f},   {2013, 1, 13, 2.05f, 0.525f, 0.25f},
        {2021, 12, 1, 3.05f, 1.525f, 0.25f},  {2022, 1, 1, 3.05f, 1.525f, 0.35f},
        {2023, 6, 13, 3.05f, 1.025f, 0.35f},  {2023, 7, 13, 3.4f, 1.2f, 0.6f},
        {2023, 7, 14, 3.4f, 1.7f, 0.6f},      {2024, 1, 17, 3.4f, 1.7f, 0.6f},
    };
    for (const auto& f : faelle) {
        const auto k = JahresParameter(f.jahr, f.monat, f.land, false);
        SCOPED_TRACE(periode(f.jahr, f.monat, f.land));
        EXPECT_EQ(k.SatzPV, f.satz);
        EXPECT_EQ(k.SatzPVAGAnteil, f.agAnteil);
        EXPECT_EQ(k.PVKinderlosZuschlag, f.kinderlos);
    }
}

// Rates that change by year or within a year, and the insolvency levy of an exempted client.
TEST(JahresKonstanten, SaetzeKVAVUndInsolvenzgeldumlage)
{
    // befreit switches on the exemption; the paired 2010/5 cases differ only in it, and the exempt
    // case expects a levy of 0 while the other rates stay the same.
    struct Fall { int jahr, monat; bool befreit; Satz av, insolvenz, kvNormal, kvErmaessigt, zusatz; };
    const Fall faelle[] = {
        {2005, 6, false, 6.5f, 0, 0, 0, 0},          {2005, 7, false, 6.5f, 0, 0, 0, 0.9f},
        {2007, 1, false, 4.2f, 0, 0, 0, 0.9f},       {2008, 12, false, 3.3f, 0, 0, 0, 0.9f},
        {2009, 6, false, 2.8f, 0.1f, 7.3f, 7.0f, 0.9f}, {2009, 7, false, 2.8f, 0.1f, 7.0f, 6.7f, 0.9f},
        {2010, 5, false, 2.8f, 0.41f, 7.0f, 6.7f, 0.9f}, {2010, 5, true, 2.8f, 0, 7.0f, 6.7f, 0.9f},
        {2011, 1, false, 3.0f, 0, 7.3f, 7.0f, 0.9f}, {2015, 12, false, 3.0f, 0.15f, 7.3f, 7.0f, 0.9f},
        {2016, 1, false, 3.0f, 0.12f, 7.3f, 7.0f, 1.1f}, {2019, 3, false, 2.5f, 0.06f, 7.3f, 7.0f, 0.9f},
        {2021, 3, false, 2.4f, 0.12f, 7.3f, 7.0f, 1.3f}, {2023, 3, true, 2.6f, 0, 7.3f, 7.0f, 1.6f},
        {2024, 3, false, 2.6f, 0.06f, 7.3f, 7.0f, 1.7f},
    };
    for (const auto& f : faelle) {
        // All cases use state 10, so only the period and the exemption vary.
        const auto k = JahresParameter(f.jahr, f.monat, 10, f.befreit);
        SCOPED_TRACE(periode(f.jahr, f.monat, 10) + (f.befreit ? " befreit" : ""));
        EXPECT_EQ(k.SatzAV, f.av);
        EXPECT_EQ(k.SatzInsolvenzgeldumlage, f.insolvenz);
        EXPECT_EQ(k.SatzKVNormal, f.kvNormal);
        EXPECT_EQ(k.SatzKVErmaessigt, f.kvErmaessigt);
        EXPECT_EQ(k.SatzKVZusatzDurchschnitt, f.zusatz);
    }
    // The loop covers the years past 2024 as well: for an exempt client the levy is the default
    // Satz in every year.
    for (int jahr = 1997; jahr <= 2030; ++jahr)
        EXPECT_EQ(JahresParameter(jahr, 6, 5, true).SatzInsolvenzgeldumlage, Satz()) << jahr;
}

// The Minijob record with its mid-year changes; before 2003 it holds nothing.
TEST(JahresKonstanten, MinijobParameterImJahr)
{
    // The fields mirror the Minijob record: validity, flat rates, levies U1/U2, the factor F of
    // the sliding zone, its low-wage range and the factor valid before.
    struct Fall {
        int jahr, monat;
        QDate von, bis;
        Satz kv, rv, u1, u2, f;
        double niedrigVon, niedrigBis;
        Satz fBisher;
    };
    // The 2003 January case expects a start on 1 April 2003, after the month itself; the sweep
    // below allows this only for 2003.
    const Fall faelle[] = {
        {2002, 12, QDate(), QDate(), 0, 0, 0, 0, 0, 0, 0, 0},
        {2003, 1, QDate(2003, 4, 1), QDate(2003, 12, 31), 11, 12, 1.2f, 0.1f, 0.5995f, 400.01, 800, 0},
        {2003, 12, QDate(2003, 4, 1), QDate(2003, 12, 31), 11, 12, 1.2f, 0.1f, 0.5995f, 400.01, 800, 0},
        {2005, 2, QDate(2005, 1, 1), QDate(2005, 12, 31), 11, 12, 0.1f, 0, 0.5952f, 400.01, 800, 0},
        {2006, 6, QDate(2006, 1, 1), QDate(2006, 6, 30), 11, 12, 0.1f, 0, 0.5967f, 400.01, 800, 0},
        {2006, 7, QDate(2006, 7, 1), QDate(2006, 12, 31), 13, 15, 0.1f, 0, 0.716f, 400.01, 800, 0},
        {2013, 1, QDate(2013, 1, 1), QDate(2013, 12, 31), 13, 15, 0.7f, 0.14f, 0.7605f, 450.01, 850, 0},
        {2015, 8, QDate(2015, 1, 1), QDate(2015, 12, 31), 13, 15, 0.7f, 0.24f, 0.7585f, 450.01, 850, 0},
        {2015, 9, QDate(2015, 9, 1), QDate(2015, 12, 31), 13, 15, 1.0f, 0.3f, 0.7585f, 450.01, 850, 0},
        {2019, 5, QDate(2019, 1, 1), QDate(), 13, 15, 0.9f, 0.24f, 0.7566f, 450.01, 850, 0},
        {2019, 6, QDate(2019, 1, 1), QDate(), 13, 15, 0.9f, 0.19f, 0.7566f, 450.01, 850, 0},
        {2019, 7, QDate(2019, 7, 1), QDate(), 13, 15, 0.9f, 0.19f, 0.7566f, 450.01, 1300, 0},
        {2020, 9, QDate(2020, 1, 1), QDate(2020, 12, 31), 13, 15, 0.9f, 0.19f, 0.7547f, 450.01, 1300, 0},
        {2020, 10, QDate(2020, 10, 1), QDate(2020, 12, 31), 13, 15, 1.0f, 0.39f, 0.7547f, 450.01, 1300, 0},
        {2022, 9, QDate(2022, 1, 1), QDate(2022, 9, 30), 13, 15, 0.9f, 0.29f, 0.7509f, 450.01, 1300, 0},
        {2022, 10, QDate(2022, 10, 1), QDate(2022, 12, 31), 13, 15, 0.9f, 0.29f, 0.7009f, 520.01, 1600, 0.7509f},
        {2023, 2, QDate(2023, 1, 1), QDate(2023, 12, 31), 13, 15, 1.1f, 0.24f, 0.6922f, 520.01, 2000, 0.7417f},
        {2024, 11, QDate(2024, 1, 1), QDate(), 13, 15, 1.1f, 0.24f, 0.6846f, 538.01, 2000, 0.7417f},
    };
    for (const auto& f : faelle) {
        const auto& m = JahresParameter(f.jahr, f.monat, 7, false).MinijobParameter;
        SCOPED_TRACE(periode(f.jahr, f.monat, 7));
        EXPECT_EQ(m.MinijobGueltigVon, f.von);
        EXPECT_EQ(m.MinijobGueltigBis, f.bis);
        EXPECT_EQ(m.MinijobSatzKV, f.kv);
        EXPECT_EQ(m.MinijobSatzRV, f.rv);
        // The flat wage tax is 2 from 2003 on and the default Satz before, so it stays out of the
        // table.
        EXPECT_EQ(m.MinijobPauschalLSt, f.jahr >= 2003 ? Satz(2) : Satz());
        EXPECT_EQ(m.MinijobSatzU1, f.u1);
        EXPECT_EQ(m.MinijobSatzU2, f.u2);
        EXPECT_EQ(m.GleitzoneFaktorF, f.f);
        EXPECT_EQ(m.NiedriglohnVon, eur(f.niedrigVon));
        EXPECT_EQ(m.NiedriglohnBis, eur(f.niedrigBis));
        // fBisher is nonzero only from October 2022, when the low-wage range moved to 520.01.
        EXPECT_EQ(m.GleitzoneFaktorFBisher, f.fBisher);
    }
}

// Church tax of the states, with the changes of 2001 and 2005 and the minimum from 2009.
TEST(JahresKonstanten, KirchensteuerNachLand)
{
    // landForst is the flat church-tax rate for agriculture and forestry; ev and rk split a flat
    // church tax and, where set, add up to 100.
    struct Fall { int land, jahr; Satz normal, pauschal, landForst; double mindest; Satz ev, rk; };
    const Fall faelle[] = {
        {1, 2004, 8, 7, 7, 0, 50, 50},         {1, 2005, 8, 6.5f, 6.5f, 0, 50, 50},
        {2, 2010, 8, 7, 7, 0, 33.33f, 66.67f}, {4, 2010, 9, 5, 5, 0, 75, 25},
        {17, 1998, 9, 5, 5, 0, 75, 25},        {5, 2000, 8, 7, 7, 0, 80, 20},
        {5, 2001, 9, 7, 7, 0, 80, 20},         {6, 2000, 8, 4.5f, 4.5f, 0, 80, 20},
        {6, 2001, 9, 4, 4, 0, 80, 20},         {6, 2008, 9, 4, 4, 0, 80, 20},
        {6, 2009, 9, 4, 4, 0.30, 80, 20},      {7, 2008, 9, 7, 0, 0, 50, 50},
        {7, 2009, 9, 7, 0, 0.15, 50, 50},      {11, 2020, 9, 7, 0, 0, 50, 50},
        {12, 2020, 9, 7, 0, 0, 25, 75},        {13, 2024, 9, 5, 5, 0.30, 85, 15},
        {15, 2000, 9, 7, 7, 0, 88, 12},        {15, 2001, 9, 6, 6, 0, 88, 12},
        {16, 2030, 9, 5, 5, 0.30, 80, 20},     {0, 2020, 0, 0, 0, 0, 0, 0},
    };
    // State 0 is in the table too and expects zero for every church-tax value.
    for (const auto& f : faelle) {
        const auto k = JahresParameter(f.jahr, 5, f.land, false);
        SCOPED_TRACE(periode(f.jahr, 5, f.land));
        EXPECT_EQ(k.SatzKiStNormal, f.normal);
        EXPECT_EQ(k.SatzKiStPauschal, f.pauschal);
        EXPECT_EQ(k.SatzKiStPauschalLandForst, f.landForst);
        EXPECT_EQ(k.KiStMindestMonatsbetrag, eur(f.mindest));
        EXPECT_EQ(k.KiStPauschalAnteilEv, f.ev);
        EXPECT_EQ(k.KiStPauschalAnteilRk, f.rk);
    }
}

// The list of denominations is always the three basic entries followed by the state's further ones
// in a fixed order; the cases pin the years where a state's list gains or loses entries or changes
// a spelling.
TEST(JahresKonstanten, KonfessionenNachLandUndJahr)
{
    const QStringList basis{"Ohne", "Evangelisch", "Römisch-Katholisch"};
    struct Fall { int land, jahr; QStringList weitere; };
    const Fall faelle[] = {
        {4, 2009, {}},
        {4, 2010, {"Israelitische / Jüdische Kultussteuer", "Freireligiöse Gemeinde Mainz", "Israelitisch Gemeinden Hessen", "Altkatholisch"}},
        {4, 2015, {"Israelitische / Jüdische Kultussteuer", "Freireligiöse Gemeinde Mainz", "Israelitisch Gemeinden Hessen", "Alt-Katholisch"}},
        {1, 2014, {"Israelitische Religionsgem. Badens", "Freireligiöse Landesgemeinde Baden", "Israelitische Religionsgem. Württembergs", "Altkatholisch"}},
        {2, 1997, {"Israelitisch", "Altkatholisch"}},
        {3, 2024, {"Alt-Katholisch"}},
        {17, 1998, {"Altkatholisch"}},
        {5, 2020, {}},
        {6, 2005, {}},
        {6, 2006, {"Jüdische Kultussteuer"}},
        {6, 2010, {"Jüdische Kultussteuer", "Altkatholisch"}},
        {7, 2000, {"Freireligiöse Gemeinde Offenbach", "Freireligiöse Gemeinde Mainz", "Israelitisch Frankfurt", "Israelitisch Land", "Altkatholisch"}},
        {8, 2020, {}},
        {9, 2011, {}},
        {9, 2012, {"Altkatholisch"}},
        {10, 2016, {"Jüdisch", "Alt-Katholisch"}},
        {11, 1998, {"Jüdisch", "Freireligiöse Landesgemeinde Pfalz", "Freireligiöse Gemeinde Mainz", "Unitarische Religionsgem. Freie Protestanten", "Altkatholisch"}},
        {11, 1999, {"Jüdisch", "Freireligiöse Landesgemeinde Pfalz", "Freireligiöse Gemeinde Mainz", "Freie Religionsgem. Alzey", "Altkatholisch"}},
        {12, 2015, {"Israelitisch", "Alt-Katholisch"}},
        {13, 2015, {}},
        {14, 2001, {}},
        {15, 2007, {}},
        {15, 2008, {"Jüdische Kultussteuer", "Altkatholisch"}},
        {16, 1998, {}},
        {16, 1999, {"Jüdische Gemeindesteuer - is"}},
        {16, 2001, {"Jüdische Gemeindesteuer - is"}},
        {16, 2002, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(periode(f.jahr, 1, f.land));
        // QStringList's operator+ appends, so the order of the extra names matters to the
        // comparison.
        EXPECT_EQ(JahresParameter(f.jahr, 1, f.land, false).Konfessionen, basis + f.weitere);
    }
}

// After 2024 every value keeps that of 2024, the pension and unemployment rates included, and the
// block reads valid from 1 January 2024 with an open end.
TEST(JahresKonstanten, JahreNach2024BehaltenDieWerteVon2024)
{
    // Both west and east states are used, state 13 with its own care share and 17 with its split
    // ceilings, so the freeze is shown for each kind of state.
    for (int land : {1, 4, 13, 17}) {
        for (int monat : {1, 7, 12}) {
            const auto k2024 = JahresParameter(2024, monat, land, false);
            // 2031 checks that the freeze holds well beyond the next year, not only for 2025.
            for (int jahr : {2025, 2026, 2031}) {
                auto k = JahresParameter(jahr, monat, land, false);
                SCOPED_TRACE(periode(jahr, monat, land));
                EXPECT_EQ(k.SatzRV, Satz(18.6));
                EXPECT_EQ(k.SatzAV, Satz(2.6));
                EXPECT_EQ(k.ParameterGueltigVon, QDate(2024, 1, 1));
                EXPECT_TRUE(k.ParameterGueltigBis.isNull());
                // Jahr is the one field allowed to differ: it carries the requested year. Setting
                // it back to 2024 lets the equality operator prove that every other field matches
                // the 2024 values.
                k.Jahr = 2024;
                EXPECT_TRUE(k == k2024);
            }
        }
    }
}

// Relations that hold in every period of 1997 to 2024 and catch a mistyped table entry.
TEST(JahresKonstanten, BeziehungenInJederPeriode)
{
    // Covers 28 years × 12 months × 17 states; the west values of state 10 for the same month
    // serve as the reference.
    for (int jahr = 1997; jahr <= 2024; ++jahr) {
        for (int monat = 1; monat <= 12; ++monat) {
            const QDate erster(jahr, monat, 1);
            const auto west = JahresParameter(jahr, monat, 10, false);
            for (int land = 1; land <= 17; ++land) {
                const auto k = JahresParameter(jahr, monat, land, false);
                SCOPED_TRACE(periode(jahr, monat, land));
                // The block must already be valid on the first of the month and, if it has an end,
                // still be valid then.
                EXPECT_LE(k.ParameterGueltigVon, erster);
                if (!k.ParameterGueltigBis.isNull()) {
                    EXPECT_GE(k.ParameterGueltigBis, erster);
                }
                EXPECT_LE(k.BemessungsgrenzeRVAV, west.BemessungsgrenzeRVAV);
                // The pension ceiling matches the west one exactly when Ostgruppe is false, so
                // together with the line above every east state lies strictly below.
                EXPECT_EQ(k.BemessungsgrenzeRVAV == west.BemessungsgrenzeRVAV, !Ostgruppe(land));
                EXPECT_LT(k.BemessungsgrenzeKVPV, k.BemessungsgrenzeRVAV);
                // Up to 2000 the health ceiling is three quarters of the state's own pension
                // ceiling, e.g. 98400 × 0.75 = 73800 for 1997 west. State 17 and every state from
                // 2001 take the west health ceiling instead.
                if (jahr <= 2000 && land != 17)
                    EXPECT_EQ(k.BemessungsgrenzeKVPV, k.BemessungsgrenzeRVAV.mal(0.75));
                else
                    EXPECT_EQ(k.BemessungsgrenzeKVPV, west.BemessungsgrenzeKVPV);
                // The employer pays half the care rate, but in state 13 one point less: 2023/7
                // gives 1.2 × 2 = 3.4 − 1, elsewhere 1.7 × 2 = 3.4.
                EXPECT_EQ(k.SatzPVAGAnteil * 2, land == 13 ? k.SatzPV - Satz(1) : k.SatzPV);
                EXPECT_EQ(k.KiStPauschalAnteilEv + k.KiStPauschalAnteilRk, Satz(100));
                // The solidarity surcharge is 7.5 in 1997 and 5.5 in every later year.
                EXPECT_EQ(k.SolZSatz, jahr == 1997 ? Satz(7.5) : Satz(5.5));
                const auto& m = k.MinijobParameter;
                if (jahr >= 2003) {
                    // From 2003 the Minijob record starts in the same year and is in force on the
                    // month's first. For 2003 its start may lie at 1 April, after January to
                    // March.
                    EXPECT_LE(m.MinijobGueltigVon, jahr == 2003 ? QDate(2003, 4, 1) : erster);
                    EXPECT_EQ(m.MinijobGueltigVon.year(), jahr);
                    if (!m.MinijobGueltigBis.isNull()) {
                        EXPECT_GE(m.MinijobGueltigBis, erster);
                    }
                    EXPECT_LT(m.NiedriglohnVon, m.NiedriglohnBis);
                    // These bounds on F catch a mistyped factor such as 7.566 instead of 0.7566.
                    EXPECT_GT(m.GleitzoneFaktorF, Satz(0.5));
                    EXPECT_LT(m.GleitzoneFaktorF, Satz(0.8));
                    // The Minijob record must be the same for every state as for state 10.
                    EXPECT_TRUE(m == west.MinijobParameter);
                } else {
                    // Before 2003 the record equals a default-constructed GleitzoneParameter: null
                    // dates and zero rates and amounts.
                    EXPECT_TRUE(m == GleitzoneParameter{});
                }
                // At least the three basic entries and at most five further ones, each with a
                // name.
                EXPECT_GE(k.Konfessionen.size(), 3);
                EXPECT_LE(k.Konfessionen.size(), 8);
                for (const QString& name : k.Konfessionen)
                    EXPECT_FALSE(name.isEmpty());
            }
        }
    }
}

// The pure computation leaves the program's constants alone; the setter installs them.
TEST(JahresKonstanten, SetzerInstalliertDieKonstantenDesProgramms)
{
    // Snapshot of the installed constants, compared afterwards and put back at the end.
    const auto vorher = aktuell();
    const auto k = JahresParameter(2019, 7, 13, true);
    // JahresParameter only computes; the installed constants are unchanged after it.
    EXPECT_TRUE(aktuell() == vorher);
    // The last argument is false, which leaves the currency step out, so the check does not depend
    // on any database hooks.
    JahresParameterSetzen(2019, 7, 13, true, false);
    EXPECT_EQ(aktuell().Jahr, 2019);
    EXPECT_EQ(aktuell().Bundesland, 13);
    EXPECT_EQ(aktuell().MinijobParameter.NiedriglohnBis, Currency::ausGanzzahl(1300));
    EXPECT_EQ(aktuell().SatzInsolvenzgeldumlage, Satz());
    // Restores the constants so that later tests start from the same state.
    aktuellSetzen(vorher);
    EXPECT_TRUE(aktuell() == vorher);
    // k keeps its values after the setter: 2019/7 in state 13 gives (3.05 − 1) / 2 = 1.025.
    EXPECT_EQ(k.SatzPVAGAnteil, Satz(1.025));
}
