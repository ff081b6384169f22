#pragma once
// The plausibility check of the pay runs of a month, a quarter or the whole payroll year
// ("Abrechnungen prüfen"), without its window: it produces the two result lines the window shows.
//
// Check 1 ("Einzelabrechnungen") sums the wage lines of every run of the period again (gross liable
// to social insurance, to wage tax, and the net items) and compares them with the run's own
// fields; it stops at the first run that disagrees and names it. Check 2
// ("Lohnkonten-Verbuchung") compares the totals of the posted runs of the period with the totals of
// their payroll-account rows, pair by pair of the posting's field mapping. A sum that is empty on
// one side counts as 0 there, so account rows without posted runs (or the reverse) are reported.
//
// Check 3 ("Krankenkassen-Beitragssätze") names every run of the period that the pay run computed
// without the rates of a fund: the employee's fund or the fund that collects the levies had no row
// of KKBeitragssätze valid on the run's date, so the pay run took those rates as 0. Each run's line
// says which: the fund's health rate (before 2009), its additional rate (from 2015), U1 or U2.
//
// The check only reads; it repairs nothing.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace dao {
class Database;
}

namespace abrechnung {

// The periods of the choice list, by list index: 0..11 the months, 12..15 the quarters, 16 the year.
inline constexpr int PruefungJahr = 16;
// "Januar" .. "Dezember", "1. Quartal" .. "4. Quartal", "Jahr".
QStringList PruefungZeitraeume();
// The caption above the results: "Geprüft wird das aktuelle Abrechnungsjahr:  2024".
QString PruefungJahrText(int abrJahr);

// A run computed without a fund's rates. The pay run reads a fund's rates from the row of
// KKBeitragssätze whose Von and Bis (a value that is not a date counts as open) contain the first day
// of the run's month; a fund that is not in Krankenkassen, or without such a row, gives 0. It reads
// the employee's fund (the run's KrankenkassenNr) for a health-insurance key 1 to 3 before 2009 (the
// fund's own rate) and 1, 2, 3 or 5 from 2015 (the additional rate); from 2009 to 2014 the rates are
// the year's. It reads the levy fund (the run's UmlagenKKNr, else the client's levy fund) when the
// employee owes U1 or U2. A fund number below 1 is never looked up.
struct LaufOhneBeitragssatz {
    std::int32_t lfdNr = 0;
    std::int32_t personalNr = 0;
    QString suchname;
    int jahr = 0;
    int monat = 0;
    std::int32_t krankenkasse = 0;   // the employee's fund without rates; 0 when it had them or is not read
    std::int32_t umlagenkasse = 0;   // the levy fund without rates; 0 likewise
    bool umlage1 = false;            // with umlagenkasse: the employee owes U1, taken as 0
    bool umlage2 = false;            // likewise U2
};

struct PruefungErgebnis {
    QString Einzelabrechnungen;     // result line of check 1
    QString LohnkontenVerbuchung;   // result line of check 2
    QString Beitragssaetze;         // result of check 3: its line, then one line per run it names
    std::vector<LaufOhneBeitragssatz> OhneBeitragssatz;   // every run check 3 found, in its order
};

// Runs named one by one in the result of check 3; the rest are counted ("... und 3 weitere").
inline constexpr int PruefungHoechstensGenannt = 20;

// Progress of a result panel (1 or 2) in percent; 0 clears it.
using PruefungFortschritt = std::function<void(int panel, int prozent)>;

// Checks the runs of abrJahr in period `zeitraum` (list index 0..16) of the client database db.
PruefungErgebnis AbrechnungenPruefen(dao::Database& db, int abrJahr, int zeitraum,
                                     const PruefungFortschritt& fortschritt = {});

} // namespace abrechnung
