#pragma once
// The year procedures of the wage tax, one per rule set. Each takes the record by reference, leaves
// its results in it and is reached only through LohnsteuerBerechnen. The years 1996 and 1997 have
// no procedure of their own: LohnsteuerBerechnen computes them itself.
#include "lohnsteuer/LohnsteuerDaten.h"

namespace lohnsteuer {

// 1998 to November 2015.
void Lohnsteuer98Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer99Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2000Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2001Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2002Berechnen(LohnsteuerDaten& Daten); // 2002 and 2003
void Lohnsteuer2004Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2005Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2006Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2007Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2008Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2009Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2010Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2011Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2012Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2013Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2014Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2015Berechnen(LohnsteuerDaten& Daten); // January to November 2015

// December 2015 to December 2024.
void Lohnsteuer2015DezBerechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2016Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2017Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2018Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2019Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2020Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2021Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2022Berechnen(LohnsteuerDaten& Daten);
void Lohnsteuer2023Berechnen(LohnsteuerDaten& Daten);      // January to June 2023
void Lohnsteuer2023JuliBerechnen(LohnsteuerDaten& Daten);  // July to December 2023
void Lohnsteuer2024Berechnen(LohnsteuerDaten& Daten);      // January to November 2024
void Lohnsteuer2024DezemberBerechnen(LohnsteuerDaten& Daten);

// Whether the rule set of this year and payroll month is implemented. The test harness counts the
// cases of a rule set that is not there yet as skipped instead of failed. Defined beside the
// procedures of the earlier years, which are added one by one.
bool LohnsteuerJahrGebaut(int jahr, int monat);

} // namespace lohnsteuer
