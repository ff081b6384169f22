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
// The check only reads; it repairs nothing.
#include <QString>
#include <QStringList>
#include <functional>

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

struct PruefungErgebnis {
    QString Einzelabrechnungen;     // result line of check 1
    QString LohnkontenVerbuchung;   // result line of check 2
};

// Progress of a result panel (1 or 2) in percent; 0 clears it.
using PruefungFortschritt = std::function<void(int panel, int prozent)>;

// Checks the runs of abrJahr in period `zeitraum` (list index 0..16) of the client database db.
PruefungErgebnis AbrechnungenPruefen(dao::Database& db, int abrJahr, int zeitraum,
                                     const PruefungFortschritt& fortschritt = {});

} // namespace abrechnung
