#pragma once
// How the record LohnsteuerDaten meets the variables of a year's flow chart. Each year procedure
// keeps its chart's variables in a working struct on the stack; before the chart runs, the
// record's inputs are copied into those of them that the chart has, and afterwards the outputs
// and working values that the record has a field for are copied back. Which chart has which
// variable is found at compile time, so one mapping serves every year.
#include "lohnsteuer/LohnsteuerDaten.h"
#include "lohnsteuer/PapDezimal.h"

#include <string_view>
#include <type_traits>

namespace lohnsteuer::pap {

namespace detail {

inline void zuweisen(Currency& ziel, const BigDecimal& wert) { ziel = wert.alsCurrency(); }
inline void zuweisen(double& ziel, const BigDecimal& wert) { ziel = wert.doubleValue(); }
inline void zuweisen(Integer& ziel, int wert) { ziel = static_cast<Integer>(wert); }
inline void zuweisen(Long& ziel, int wert) { ziel = static_cast<Long>(wert); }
inline void zuweisen(double& ziel, double wert) { ziel = wert; }
inline void zuweisen(Currency& ziel, int wert) { ziel = Currency::ausRoh(std::int64_t{wert} * Currency::Skala); }

// The same with a chosen rounding of amounts that have more than four decimals.
template <int Rundung, class Ziel, class Wert>
void zuweisen(Ziel& ziel, const Wert& wert)
{
    if constexpr (std::is_same_v<Ziel, Currency> && std::is_same_v<Wert, BigDecimal>)
        ziel = wert.alsCurrency(Rundung);
    else
        zuweisen(ziel, wert);
}

// Whether the record keeps the chart variable of this name. A year whose record has no place for
// one of its chart's variables (the record of 2010 on keeps no VBEZB, for instance) lists it in
// `static constexpr std::string_view nichtImSatz[]` of its working struct.
template <class P>
consteval bool imSatz(std::string_view name)
{
    if constexpr (requires { P::nichtImSatz; }) {
        for (const std::string_view n : P::nichtImSatz)
            if (n == name)
                return false;
    }
    return true;
}

} // namespace detail

// The record's inputs into the chart's. Inputs the record does not model (multi-year pay,
// capital payments, death benefits, the year the pension began ...) stay 0.
template <class P>
void eingabenUebernehmen(P& p, const LohnsteuerDaten& d)
{
#define ZQ_EINGABE(chart, wert)                                                                                        \
    if constexpr (requires { p.chart; })                                                                              \
        p.chart = wert;
    // A factor of 0 means no factor method; the chart then takes f as 1.
    ZQ_EINGABE(af, d.f != 0 ? 1 : 0)
    ZQ_EINGABE(f, d.f)
    ZQ_EINGABE(AJAHR, d.AJAHR)
    ZQ_EINGABE(ALTER1, d.ALTER1)
    ZQ_EINGABE(JFREIB, BigDecimal::valueOf(d.JFREIB))
    ZQ_EINGABE(JHINZU, BigDecimal::valueOf(d.JHINZU))
    ZQ_EINGABE(JRE4, BigDecimal::valueOf(d.JRE4))
    ZQ_EINGABE(JVBEZ, BigDecimal::valueOf(d.JVBEZ))
    ZQ_EINGABE(KRV, d.KRV)
    ZQ_EINGABE(KVZ, BigDecimal::valueOf(d.KVZ))
    ZQ_EINGABE(LZZ, d.LZZ)
    ZQ_EINGABE(LZZFREIB, BigDecimal::valueOf(d.Freibetrag))
    ZQ_EINGABE(LZZHINZU, BigDecimal::valueOf(d.Hinzurechnungsbetrag))
    ZQ_EINGABE(PKPV, BigDecimal::valueOf(d.PKPV))
    ZQ_EINGABE(PKV, d.PKV)
    ZQ_EINGABE(PVA, BigDecimal::valueOf(int{d.PVA}))
    ZQ_EINGABE(PVS, d.PVS)
    ZQ_EINGABE(PVZ, d.PVZ)
    ZQ_EINGABE(R, d.R)
    ZQ_EINGABE(RE4, BigDecimal::valueOf(d.RE4))
    ZQ_EINGABE(SONSTB, BigDecimal::valueOf(d.SONSTB))
    ZQ_EINGABE(STKL, d.STKL)
    ZQ_EINGABE(VBEZ, BigDecimal::valueOf(d.VBEZ))
    ZQ_EINGABE(VBEZM, BigDecimal::valueOf(d.VBEZM))
    ZQ_EINGABE(VBEZS, BigDecimal::valueOf(d.VBEZS))
    ZQ_EINGABE(VBS, BigDecimal::valueOf(d.VBS))
    ZQ_EINGABE(ZKF, BigDecimal::valueOf(d.ZKF))
    ZQ_EINGABE(ZMVB, static_cast<int>(d.ZMVB.roh() / Currency::Skala))
    ZQ_EINGABE(JRE4ENT, BigDecimal::valueOf(d.JRE4ENT))
#undef ZQ_EINGABE
}

// The chart's outputs and working values back into the record, where it has a field for them.
// An amount with more than four decimals is rounded by `Rundung`: half away from zero, as the
// procedures from December 2015 on do, or half to even, as those up to November 2015 do.
template <int Rundung = BigDecimal::ROUND_HALF_UP, class P>
void ergebnisseZurueckgeben(const P& p, LohnsteuerDaten& d)
{
#define ZQ_ZURUECK2(chart, feld)                                                                                       \
    if constexpr (requires { p.chart; } && detail::imSatz<P>(#chart))                                                 \
        detail::zuweisen<Rundung>(d.feld, p.chart);
#define ZQ_ZURUECK(name) ZQ_ZURUECK2(name, name)
    // Outputs.
    ZQ_ZURUECK(BK)
    ZQ_ZURUECK(BKS)
    ZQ_ZURUECK(LSTLZZ)
    ZQ_ZURUECK(SOLZLZZ)
    ZQ_ZURUECK(SOLZS)
    ZQ_ZURUECK(STS)
    ZQ_ZURUECK(VKVLZZ)
    ZQ_ZURUECK(VKVSONST)
    // Inputs the chart changes (the other payment leaves LZZ at 1; f 0 becomes 1, ZMVB 0 12).
    ZQ_ZURUECK(LZZ)
    ZQ_ZURUECK(f)
    ZQ_ZURUECK(ZMVB)
    ZQ_ZURUECK(LZZFREIB)
    ZQ_ZURUECK(LZZHINZU)
    // Working values.
    ZQ_ZURUECK(ALTE)
    ZQ_ZURUECK(ANP)
    ZQ_ZURUECK(ANTEIL1)
    ZQ_ZURUECK(BMG)
    ZQ_ZURUECK(DIFF)
    ZQ_ZURUECK(FVB)
    ZQ_ZURUECK(EFA)
    ZQ_ZURUECK(JBMG)
    ZQ_ZURUECK(JW)
    ZQ_ZURUECK(KFB)
    ZQ_ZURUECK(KZTAB)
    ZQ_ZURUECK(LSTJAHR)
    ZQ_ZURUECK(MIST)
    ZQ_ZURUECK2(RW, TW)
    ZQ_ZURUECK(SAP)
    ZQ_ZURUECK(SOLZFREI)
    ZQ_ZURUECK(SOLZJ)
    ZQ_ZURUECK(SOLZMIN)
    ZQ_ZURUECK(ST)
    ZQ_ZURUECK(ST1)
    ZQ_ZURUECK(ST2)
    ZQ_ZURUECK(VSP)
    ZQ_ZURUECK(X)
    ZQ_ZURUECK(Y)
    ZQ_ZURUECK(ZRE4)
    ZQ_ZURUECK(ZRE4VP)
    ZQ_ZURUECK(ZTABFB)
    ZQ_ZURUECK(ZVE)
    ZQ_ZURUECK(ZX)
    ZQ_ZURUECK(ZZX)
    ZQ_ZURUECK(FVBZ)
    ZQ_ZURUECK(VBEZB)
    ZQ_ZURUECK(VSP1)
    ZQ_ZURUECK(VSP2)
    ZQ_ZURUECK(VSPN)
    ZQ_ZURUECK(VHB)
    ZQ_ZURUECK(ZVBEZ)
    ZQ_ZURUECK(ZRE4J)
    ZQ_ZURUECK(JLHINZU)
    ZQ_ZURUECK(JLFREIB)
    ZQ_ZURUECK(ZVBEZJ)
    ZQ_ZURUECK(FVBZSO)
    ZQ_ZURUECK(FVBSO)
    ZQ_ZURUECK(HBALTE)
    ZQ_ZURUECK(KENNVMT)
    ZQ_ZURUECK(LSTSO)
    ZQ_ZURUECK(LSTOSO)
    ZQ_ZURUECK(VBEZBSO)
    ZQ_ZURUECK(PVSATZAG)
    ZQ_ZURUECK(PVSATZAN)
    ZQ_ZURUECK(KVSATZAG)
    ZQ_ZURUECK(KVSATZAN)
    ZQ_ZURUECK(VKV)
    ZQ_ZURUECK(VSP3)
    ZQ_ZURUECK(BBGKVPV)
    ZQ_ZURUECK(BBGRV)
    ZQ_ZURUECK(RVSATZAN)
    ZQ_ZURUECK(TBSVORV)
    ZQ_ZURUECK(W1STKL5)
    ZQ_ZURUECK(W2STKL5)
    ZQ_ZURUECK(W3STKL5)
    ZQ_ZURUECK(GFB)
    // The two runs of the December rules, under the record's names.
    ZQ_ZURUECK2(SCHLEIFZ, Durchlauf)
    ZQ_ZURUECK2(ZRE4VPM, ZRE4VPGesichert)
    ZQ_ZURUECK2(JWLSTA, JWLStLauf1)
    ZQ_ZURUECK2(JWLSTN, JWLStLauf2)
    ZQ_ZURUECK2(JWSOLZA, JWSolZLauf1)
    ZQ_ZURUECK2(JWSOLZN, JWSolZLauf2)
    ZQ_ZURUECK2(JWBKA, JWBKLauf1)
    ZQ_ZURUECK2(JWBKN, JWBKLauf2)
#undef ZQ_ZURUECK
#undef ZQ_ZURUECK2
}

// The procedures of 2024 hand back what the record's readers use: the outputs, the inputs the chart
// changes, and the working values the payroll, the wage-tax table and the checks read (the taxable
// income and its parts, the annual tax, the other payment's two runs and the December runs). The
// chart's many other working values stay inside the computation, which copies them no more.
template <int Rundung = BigDecimal::ROUND_HALF_UP, class P>
void gelesenesZurueckgeben(const P& p, LohnsteuerDaten& d)
{
#define ZQ_ZURUECK2(chart, feld)                                                                                       \
    if constexpr (requires { p.chart; } && detail::imSatz<P>(#chart))                                                 \
        detail::zuweisen<Rundung>(d.feld, p.chart);
#define ZQ_ZURUECK(name) ZQ_ZURUECK2(name, name)
    // Outputs.
    ZQ_ZURUECK(BK)
    ZQ_ZURUECK(BKS)
    ZQ_ZURUECK(LSTLZZ)
    ZQ_ZURUECK(SOLZLZZ)
    ZQ_ZURUECK(SOLZS)
    ZQ_ZURUECK(STS)
    ZQ_ZURUECK(VKVLZZ)
    ZQ_ZURUECK(VKVSONST)
    // Inputs the chart changes.
    ZQ_ZURUECK(LZZ)
    ZQ_ZURUECK(f)
    // Working values that are read.
    ZQ_ZURUECK(ANP)
    ZQ_ZURUECK(JBMG)
    ZQ_ZURUECK(KZTAB)
    ZQ_ZURUECK(LSTJAHR)
    ZQ_ZURUECK(VSP)
    ZQ_ZURUECK(VSP1)
    ZQ_ZURUECK(VSP2)
    ZQ_ZURUECK(VSP3)
    ZQ_ZURUECK(VSPN)
    ZQ_ZURUECK(X)
    ZQ_ZURUECK(ZRE4)
    ZQ_ZURUECK(ZRE4J)
    ZQ_ZURUECK(ZTABFB)
    ZQ_ZURUECK(ZVE)
    ZQ_ZURUECK(ZX)
    ZQ_ZURUECK(ZZX)
    ZQ_ZURUECK(LSTSO)
    ZQ_ZURUECK(LSTOSO)
    ZQ_ZURUECK2(SCHLEIFZ, Durchlauf)
    ZQ_ZURUECK2(JWLSTA, JWLStLauf1)
    ZQ_ZURUECK2(JWLSTN, JWLStLauf2)
    ZQ_ZURUECK2(JWSOLZA, JWSolZLauf1)
    ZQ_ZURUECK2(JWSOLZN, JWSolZLauf2)
    ZQ_ZURUECK2(JWBKA, JWBKLauf1)
    ZQ_ZURUECK2(JWBKN, JWBKLauf2)
#undef ZQ_ZURUECK
#undef ZQ_ZURUECK2
}

// Work values that the record keeps only up to 2011: the rounded-up share of UPANTEIL and the parts
// of the old Vorsorgepauschale. The charts of later years have variables of these names too, but
// their record leaves them alone, so only the procedures of 2006 to 2011 call this after
// ergebnisseZurueckgeben.
template <class P>
void fruehereArbeitswerteZurueckgeben(const P& p, LohnsteuerDaten& d)
{
#define ZQ_ZURUECK(name)                                                                                               \
    if constexpr (requires { p.name; } && detail::imSatz<P>(#name))                                                   \
        detail::zuweisen<BigDecimal::ROUND_HALF_EVEN>(d.name, p.name);
    ZQ_ZURUECK(ANTEIL2)
    ZQ_ZURUECK(LST1)
    ZQ_ZURUECK(LST2)
    ZQ_ZURUECK(RE4LZZ)
    ZQ_ZURUECK(RE4LZZV)
    ZQ_ZURUECK(VSPKURZ)
    ZQ_ZURUECK(VSPMAX1)
    ZQ_ZURUECK(VSPMAX2)
    ZQ_ZURUECK(VSPO)
    ZQ_ZURUECK(VSPREST)
    ZQ_ZURUECK(VSPVOR)
#undef ZQ_ZURUECK
}

} // namespace lohnsteuer::pap
