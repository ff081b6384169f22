#pragma once
// The hours fill: a weekly pattern becomes rows of `Stunden` for one employee and month. The pattern
// and the three options are kept per client in the settings "StundenAusfüllhilfe...".
#include <QDate>
#include <QString>
#include <array>

namespace data {
class Mandant;
}

namespace stammdaten {

// Days are numbered Monday = 1 to Sunday = 7; index d - 1.
struct StundenMuster {
    std::array<bool, 7> tag{true, true, true, true, true, false, false};
    std::array<float, 7> normalstunden{8, 8, 8, 8, 8, 0, 0};
    std::array<float, 7> ueberstunden{};
    bool bemerkung = false;              // new rows get the remark "Ausfüllhilfe"
    bool feiertageAuslassen = true;      // the five fixed holidays get no row
    bool vorhandeneUeberspringen = false; // days that already have a row get none
    bool operator==(const StundenMuster&) const = default;
};

// The pattern from the client's settings; a missing or empty setting gives its default.
StundenMuster StundenMusterLaden(data::Mandant& m);
// Writes all 24 settings.
void StundenMusterSpeichern(data::Mandant& m, const StundenMuster& muster);

// False for 1 January, 1 May, 3 October, 25 and 26 December of the year; true for every other date.
bool IstKeinFeiertag(const QDate& datum, int jahr);

// The header of the dialog: "Personal-Nr: 7", the search name, "Jahr: 2024   Monat: Mai".
QString StundenKopfText(long personalNr, const QString& suchname, int jahr, const QString& monatsname);

// Fills month monat of jahr: one row per real day of the month whose weekday is ticked and has hours,
// skipping the fixed holidays and days with rows as the options say; existing rows are never changed.
// All rows are written in one transaction. A failure writes nothing, shows "Fehler beim Speichern
// der Stundendaten!" (or, when the table cannot be opened, "Fehler beim Öffnen der Stundentabelle!")
// with number and description, and returns -1; otherwise the number of rows written.
int StundenAusfuellen(data::Mandant& m, long personalNr, int jahr, int monat, const StundenMuster& muster);

} // namespace stammdaten
