#pragma once
// What the wage tax return (Lohnsteuer-Anmeldung) makes of its period sums: the caption and
// Kennzahl of each form line by federal state and year, the church-tax lines of a state, the period
// codes, the code line "LSt.Ordnungsangaben", the report variables of the form print, the form file
// of a year, and the Kennzahl figures with their total that the ELSTER hand-over sends.
// No database, no window: everything here is a function of its arguments.
#include "auswertungen/LStAnmeldung.h"
#include "druck/DruckKontext.h"
#include "plattform/basis/Currency.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace auswertungen {

// The form line's caption and Kennzahl; an empty Kennzahl means the line carries none.
struct KennzahlZeile {
    QString Text;
    QString Kennzahl;
    bool operator==(const KennzahlZeile&) const = default;
};
// Indexes 20 to 29 are the form lines; 0 to 19 stay empty.
using KennzahlTabelle = std::array<KennzahlZeile, 30>;

// The captions and Kennzahlen of lines 20 to 29 for payroll year `jahr` and federal state
// `bundesland` (1..17 as in the client window; any other value gives the base lines only).
KennzahlTabelle KennzahlZeilen(int jahr, int bundesland);

// The church-tax lines of a state and year: denomination code k (1 the first) has line
// Erste + k - 1, for the codes 1 to Letzte - Erste + 1.
struct KirchensteuerZeilen {
    int Erste = 23;
    int Letzte = 24;
    int Codes() const { return Letzte - Erste + 1; }
};
KirchensteuerZeilen LStAKirchensteuerZeilen(int jahr, int bundesland);

// The period codes of the period list's index (0..11 the months, 12..15 the quarters, 16 the year):
// "01".."12", "41".."44", "19" and "m", "q", "j"; empty for any other index (nothing chosen).
QString LStAZeitraumCode(int listenIndex);
QString LStAZeitraumArt(int listenIndex);
// The return's period number (1..12, 41..44, 19) of a list index; 0 when nothing is chosen.
int LStAZeitraumAusListenIndex(int listenIndex);
// The list index of a period number; -1 for an invalid one.
int LStAListenIndexAusZeitraum(int zeitraum);
// The window's period number 1..17 (13..16 the quarters, 17 the year) of a period number; 0 when invalid.
int LStAZeitraumNr(int zeitraum);
// The entry text of the period list: "Januar 2024" .. "Dezember 2024", "1. Quartal 2024", "Jahr 2024".
QString LStAZeitraumEintrag(int listenIndex, int jahr);

// The 32-character code line of the printed form (positions counted from 1): "11" at 5-6 (not in
// Nordrhein-Westfalen before 2002), the first 13 characters of the tax number at 8-20, "21" at
// 22-23 and "11" at 26-27 only in Nordrhein-Westfalen before 2002, "63" at 24-25, the year's last
// two digits at 29-30 and the period code at 31-32; every other position a blank.
QString LStOrdnungsangaben(int bundesland, int jahr, const QString& steuerNr, const QString& zeitraumCode);

// The form file's number of a year ("LohnsteuerAnmeldung" + n + ".CRD"): 1 up to 2006, 2 for
// 2007/2008, 3 for 2009 to 2016, 4 for 2017, 5 for 2018, 6 for 2019 to 2021, 7 for 2022, 8 from
// 2023; 0 before 1999 (no form).
int LStAFormularNummer(int jahr);
// "LohnsteuerAnmeldung" + the number + ".CRD"; empty before 1999.
QString LStAFormularDatei(int jahr);

// What the report variables need beside the sums.
struct LStAVariablenEingaben {
    int Jahr = 0;
    int Bundesland = 0;
    int ListenIndex = -1;          // chosen entry of the period list
    QString ZeitraumEintrag;       // its text, "LSt.Zeitraum"
    bool Berichtigt = false;       // "Berichtigte Anmeldung"
    QString SteuerNr;              // the client row's "Steuer-Nr"
    QString FormularFreigabe;      // approval line of the official form
    bool EuroBetrag = true;        // the period's amounts are in euros (EuroMonat)
};

// The report variables of the form print, indexes 0 to 44 (0 to 45 from 2009); index 0 and the
// entries the year does not use have no name. Names "LSt.Genehmigung", "LSt.Zeitraum",
// "LSt.KorrekturMeldung", "LSt.Ordnungsangaben", "LSt.Jahreszahl", "LSt.TextZeile20" /
// "LSt.KennzifferText20" .. 29, "LSt.KennzifferWert18" .. 30, "LSt.AnzahlArbeitnehmer",
// "LSt.EuroBetrag" ("T"/"F"), "LSt.SummePauschLSt", "LSt.SummePauschKiSt", "LSt.SummeLSt" (from
// 2007), "LSt.SummePauschLStausSachzuwendung" (from 2009), "LSt.KennzifferWert35" (2022 only).
// Numbers are the amounts unrounded, as text the report engine reads.
std::vector<druck::DruckVariable> LStAnmeldungVariablen(const LStAnmeldungSummen& s, const LStAVariablenEingaben& e);

// One row of the ELSTER figures: the Kennzahl and, for Kennzahl 86, the number of employees, else
// the amount in cents. AlsText marks the rows the hand-over keeps in the text form "000" (amounts
// below one euro, the added zero rows, a total below one euro); the document reads both alike.
struct ElsterKennzahl {
    int Kennzahl = 0;
    std::int64_t Wert = 0;
    bool AlsText = false;
    // The value as the figures hold it: the number, or the text with at least three digits ("050", "-300").
    QString WertText() const;
    bool operator==(const ElsterKennzahl&) const = default;
};
using LStAWertArray = QList<ElsterKennzahl>;

struct LStAElsterZahlen {
    LStAWertArray WertArray;        // in the order appended; the document sorts it by Kennzahl
    std::int64_t Summenwert = 0;    // the ELSTER total (Kennzahl 83) in cents
};

// The ELSTER figures of the lines (Zeilenwerte 18..35) and the employee count for payroll year
// `jahr` with the Kennzahlen of `kennzahlen` (lines 20..29): lines 18..29 (21 as Kennzahl 48, not in
// the total; 19 subtracted), 31/32 from 2007, 34 from 2009, 35 subtracted, then 83 with the total,
// 49 "000" without solidarity surcharge, 42 and 48 "000" from 2014 for a zero total, 42 "000" in
// 2022 when the Energiepreispauschale alone is declared, and 86. Each Kennzahl stands at most once:
// a zero row is added only where no line gave its Kennzahl.
LStAElsterZahlen LStAElsterZahlenFuellen(const std::array<Currency, 36>& Zeilenwerte, long AnzahlAN, int jahr,
                                        const KennzahlTabelle& kennzahlen);

} // namespace auswertungen
