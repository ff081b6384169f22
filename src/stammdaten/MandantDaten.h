#pragma once
// The client window's core: storing the client row (a blank bank or fund choice stores Null, a failure
// is shown), the letter search of its fund choice, and the closing step that takes the client's
// values from the stored row into the open client and the status bar.
#include "stammdaten/StammBefehle.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace data {
class Mandant;
}

namespace stammdaten {

// A bound field of the client row and the value the window holds for it.
using FeldWert = std::pair<QString, dao::Wert>;

// The window caption, used as the title of its messages.
inline constexpr const char* MandantFensterTitel = "Mandanten bearbeiten";

// Stores the window's values into the client row (the current row of zeile): the bank choice
// (`BankNr`) and the fund choice (`Krankenkassen-Nr`) store Null when their text is blank. The row is
// written only when a value differs from the stored one. A failure shows "Fehler beim Speichern der
// Daten!" with number and description and gives false; the row then keeps its stored values.
bool MandantSpeichern(dao::Recordset& zeile, const std::vector<FeldWert>& werte, const QString& bankText,
                      const QString& kassenText);

// The fund choice's letter search: the first fund (by Nr) whose Suchname begins with text.
std::optional<ListenTreffer> KassenSuchen(dao::Database& db, const QString& text);

// Closing the client window: reads the client row again and sets the open client's state (1..17),
// month (1..12), year (1997..2100), levy exemption (Null keeps it), the year constants with the
// currency, the levy fund, the status bar's panels 2 ("Mär - 2024") and 4 (Suchname; Null keeps it),
// clears the help line, and the accident-insurance number (Null keeps it).
void MandantFensterSchliessen(data::Mandant& m);

} // namespace stammdaten
