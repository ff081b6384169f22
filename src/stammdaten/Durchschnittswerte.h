#pragma once
// The general average target hours and days of a payroll year: the twelve rows of
// `DurchschnittsSollwerte` with `PersonalNr` -1, which the pay-run formulas read through
// "{SollStundenAllgemein}" and "{SollTageAllgemein}".
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace data {
class Mandant;
}

namespace stammdaten {

inline constexpr long PersonalNrAlle = -1;

struct Sollwert {
    std::optional<double> sollStunden;   // nothing: no row, or Null
    std::optional<double> sollTage;
};

// The caption of the grid: "Durchschnittswerte für das Jahr: 2024  -  Gültig für: Alle Arbeitnehmer".
QString DurchschnittswerteTitel(int jahr);

// The twelve months of the year, January first.
std::array<Sollwert, 12> DurchschnittswerteLaden(data::Mandant& m, int jahr);

// Writes month monat (1..12) of the year: the row (-1, jahr, monat) is found or added and takes both
// values (an empty cell stores Null). A failure writes nothing of the row and shows
// "Fehler beim Speichern der Durchschnittswerte!" with number and description; false then.
bool DurchschnittswertSpeichern(data::Mandant& m, int jahr, int monat, const QVariant& sollStunden, const QVariant& sollTage);

} // namespace stammdaten
