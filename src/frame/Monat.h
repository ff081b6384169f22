#pragma once
// The payroll month of the open client and the month locks of its payroll year.
//
// MonatsStatus holds one letter per month: "J" closed by a month close, "S" locked, "N" open; a
// blank or any other letter also counts as open. It is stored under "AbgeschlosseneMonate" + year.
#include <QString>
#include <array>

namespace data {
class Mandant;
}

namespace frame {

// "AbgeschlosseneMonate2024".
QString MonatsStatusSchluessel(int jahr);
// The stored text with twelve blanks added and cut to twelve characters.
QString MonatsStatusAuffuellen(const QString& gespeichert);

// One check box of the month dialog.
struct MonatsKaestchen {
    bool gesetzt = false;
    bool aktiv = true;
    bool operator==(const MonatsKaestchen&) const = default;
};
using MonatsKaestchenListe = std::array<MonatsKaestchen, 12>;

// The boxes for a status: "J" ticked and disabled, "S" ticked, anything else clear.
MonatsKaestchenListe MonatsKaestchenAus(const QString& monatsStatus);
// The status after OK: a disabled box gives "J", a ticked one "S", a clear one "N".
QString MonatsStatusAus(const MonatsKaestchenListe& kaestchen);

// Stores the locks of the dialog's OK into the client's MonatsStatus and its setting for AbrJahr.
void MonatsSperrenSpeichern(data::Mandant& m, const MonatsKaestchenListe& kaestchen);

// The text of the month panel: "Mär - 2024".
QString MonatsPanelText(int monat, int jahr);

// The command "Monat einstellen" after its area password: writes the chosen month into the client
// row, AbrMonat and the month panel, and sets the year constants for the new month. neuerMonat
// below 1 or equal to AbrMonat changes nothing; a failed write of the client row keeps the old
// month. Returns whether the month changed.
bool MonatWechseln(data::Mandant& m, int neuerMonat);

} // namespace frame
