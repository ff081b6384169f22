#pragma once
// The month mask of a fixed pay item or deduction (field `Zeitraum`): twelve characters, "J" at
// position m puts the item into a new pay run of month m, anything else ("N") does not.
#include <QString>
#include <array>

namespace stammdaten {

// Twelve "N": no month.
inline const QString MonatsmaskeKeinMonat = QStringLiteral("NNNNNNNNNNNN");

// The months a mask chooses: a "J" in either case; characters after the twelfth are ignored and
// missing ones count as off.
std::array<bool, 12> MonatsmaskeLesen(const QString& maske);
// The mask of the chosen months, always "J" and "N".
QString MonatsmaskeText(const std::array<bool, 12>& monate);
// The mask a row is stored with: an empty or blank one becomes twelve "N".
QString ZeitraumVorgabe(const QString& zeitraum);
// The note above the switches, with the row's Von and Bis as the grid shows them.
QString MonatsmaskeHinweis(const QString& von, const QString& bis);
// The month names of the switches, January first.
QString MonatsmaskeMonat(int monat);

} // namespace stammdaten
