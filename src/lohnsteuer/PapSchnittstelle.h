#pragma once
// How the record LohnsteuerDaten meets the variables of a year's flow chart. Each year procedure
// keeps its chart's variables in a working struct on the stack; before the chart runs, the
// record's inputs are copied into those of them that the chart has, and afterwards the outputs
// and working values that the record has a field for are copied back. Which chart has which
// variable is found at compile time, so one mapping serves every year.
#include "lohnsteuer/LohnsteuerDaten.h"
#include "lohnsteuer/PapDezimal.h"

namespace lohnsteuer::pap {

namespace detail {

inline void zuweisen(Currency& ziel, const BigDecimal& wert) { ziel = wert.alsCurrency(); }
inline void zuweisen(double& ziel, const BigDecimal& wert) { ziel = wert.doubleValue(); }
inline void zuweisen(Integer& ziel, int wert) { ziel = static_cast<Integer>(wert); }
inline void zuweisen(Long& ziel, int wert) { ziel = static_cast<Long>(wert); }
inline void zuweisen(double& ziel, double wert) { ziel = wert; }
inline void zuweisen(Currency& ziel, int wert) { ziel = Currency::ausRoh(std::int64_t{wert} * Currency::Skala); }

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
template <class P>
void ergebnisseZurueckgeben(const P& p, LohnsteuerDaten& d)
{
#define ZQ_ZURUECK2(chart, feld)                                                                                       \
    if constexpr (requires { p.chart; })                                                                              \
        detail::zuweisen(d.feld, p.chart);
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

} // namespace lohnsteuer::pap
