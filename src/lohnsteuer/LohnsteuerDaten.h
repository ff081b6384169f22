#pragma once
// LohnsteuerDaten: the one record through which every wage-tax computation runs. The caller fills
// the inputs of one employee and one pay period into a fresh record (every field 0), calls
// LohnsteuerBerechnen and reads the outputs from the same record. The field names are the variable
// names of the official wage-tax flow charts; amounts are in cent (Pfennig in the DM years) unless
// the comment says euro. New fields are only ever appended, so each year's procedure finds the
// fields of its own year where they always were. Of the working values, the procedures of 2024
// hand back those their readers use (see gelesenesZurueckgeben); the others stay 0.
//
// The record is a plain value: no heap memory, no Qt types, cheap to create per computation.
#include "plattform/basis/Currency.h"

#include <cstdint>

namespace lohnsteuer {

using basis::Currency;
using Integer = std::int16_t; // 16-bit integer of the original
using Long = std::int32_t;    // 32-bit integer of the original

struct LohnsteuerDaten {
    // --- 1996 onwards ------------------------------------------------------------------------
    Integer Jahr = 0;                        // input: calculation year, selects the year procedure
    Integer ALTER1 = 0;                      // input: not 0 = old-age relief
    Currency Hinzurechnungsbetrag;           // input: addition per pay period (2001 on)
    Integer GekuerzteVorsorgepauschale = 0;  // input: Boolean (0 / -1), shortened deduction (to 2009)
    Integer LZZ = 0;                         // input: 1 year, 2 month, 3 week, 4 day
    Integer R = 0;                           // input: religion; > 0 = church-tax bases
    Currency RE4;                            // input: taxable wage of the period
    Integer STKL = 0;                        // input: tax class 1..6
    Currency VBEZ;                           // input: pension payments contained in RE4
    Currency Freibetrag;                     // input: allowance per pay period
    Currency ZKF;                            // input: child allowances (count, halves)
    Currency BK;                             // output: church-tax base of the period
    Currency LSTLZZ;                         // output: wage tax of the period
    Currency SOLZLZZ;                        // output: solidarity surcharge of the period
    Currency ALTE;
    Currency ANP;
    Currency ANTEIL1;
    Currency ANTEIL2;
    Currency BMG;
    Currency DIFF;
    Currency FVB;
    Currency EFA;
    Currency JBMG;
    Currency JW;
    Currency KFB;
    Integer KZTAB = 0;
    Currency LSTJAHR;
    Currency MIST;
    Currency ZTABFBZusatz;
    Currency RE4LZZ;
    Currency RE4LZZV;
    Currency ZRE4VPStufe;
    Currency ZRE4Stufe;
    Currency Stufenwert;
    double TW = 0;
    Currency SAP;
    Currency SOLZFREI;
    Currency SOLZJ;
    Currency SOLZMIN;
    Currency ST;
    Currency ST1;
    Currency ST2;
    Currency VSP;
    Currency VSPKURZ;
    Currency VSPMAX1;
    Currency VSPMAX2;
    Currency VSPO;
    Currency VSPREST;
    Currency VSPVOR;
    Currency X;
    double Y = 0;
    Currency ZRE4;
    Currency ZRE4VP;
    Currency ZTABFB;
    Currency ZVE;
    Currency ZX;
    Currency ZZX;
    // --- 2002 ----------------------------------------------------------------------------------
    Currency JFREIB;                         // input: yearly allowance (other payment)
    Currency JHINZU;                         // input: yearly addition (other payment)
    Currency JRE4;                           // input: expected yearly wage without the other payment
    Currency JVBEZ;                          // input: pension payments contained in JRE4
    Currency SONSTB;                         // input: other payment
    Currency VBS;                            // input: pension payments contained in SONSTB
    Currency BKS;                            // output: church-tax base of the other payment
    Currency SOLZS;                          // output: solidarity surcharge of the other payment
    Currency STS;                            // output: wage tax of the other payment
    Currency LStLZZMitSonstigem;
    Currency LST1;
    Currency LST2;
    // --- 2005 ----------------------------------------------------------------------------------
    Currency FVBZ;
    Currency VBEZB;
    Currency VBEZM;                          // input: monthly pension (2005)
    Currency ZMVB;                           // input: months with pension payments; 0 counts as 12
    Currency VBEZS;                          // input: pension special payments (2005)
    Currency VSP1;
    Currency VSP2;
    Currency VSPN;
    Currency VHB;
    // --- 2006 ----------------------------------------------------------------------------------
    Currency ZVBEZ;
    Integer AJAHR = 0;                       // input: year following the 64th birthday
    // --- 2008 ----------------------------------------------------------------------------------
    Currency LZZFREIB;
    Currency LZZHINZU;
    Currency ZRE4J;
    Currency JLHINZU;
    Currency JLFREIB;
    Currency ZVBEZJ;
    Currency FVBZSO;
    Currency FVBSO;
    Currency HBALTE;
    Integer KENNVMT = 0;
    Currency LSTSO;
    Currency LSTOSO;
    // --- 2009 ----------------------------------------------------------------------------------
    Currency VBEZBSO;
    // --- 2010 ----------------------------------------------------------------------------------
    double f = 0;                            // input: factor of the factor method; 0 counts as 1
    Integer KRV = 0;                         // input: 0 pension ceiling west, 1 east, 2 not insured
    Currency PKPV;                           // input: monthly private health and care contribution
    Integer PKV = 0;                         // input: 0 statutory, 1 private, 2 private with subsidy
    Integer PVS = 0;                         // input: 1 = care-insurance rates of Saxony
    Integer PVZ = 0;                         // input: 1 = childless surcharge
    double PVSATZAG = 0;
    double PVSATZAN = 0;
    double KVSATZAG = 0;
    double KVSATZAN = 0;
    // --- 2011 ----------------------------------------------------------------------------------
    Integer Abrechnungsmonat = 0;            // input: payroll month 1..12
    // --- 2012 ----------------------------------------------------------------------------------
    Currency VKVLZZ;                         // output: health/care part of the deduction, period
    Currency VKVSONST;                       // output: the same for the other payment
    Currency VKV;
    Currency VSP3;
    // --- 2015 ----------------------------------------------------------------------------------
    double KVZ = 0;                          // input: additional health-insurance rate in percent
    Currency BBGKVPV;
    Currency BBGRV;
    double RVSATZAN = 0;
    double TBSVORV = 0;
    // --- December 2015 -------------------------------------------------------------------------
    Currency JWLStLauf1;
    Currency JWLStLauf2;
    Currency JWSolZLauf1;
    Currency JWSolZLauf2;
    Currency JWBKLauf1;
    Currency JWBKLauf2;
    Long Durchlauf = 0;
    Currency W1STKL5;
    Currency W2STKL5;
    Currency W3STKL5;
    Currency ZRE4VPGesichert;
    // --- 2016 ----------------------------------------------------------------------------------
    Currency GFB;
    // --- 2022 ----------------------------------------------------------------------------------
    Currency JRE4ENT;                        // input: compensation payments contained in JRE4
    // --- 2024 ----------------------------------------------------------------------------------
    Integer PVA = 0;                         // input: children reducing the care rate, 0..4
};

} // namespace lohnsteuer
