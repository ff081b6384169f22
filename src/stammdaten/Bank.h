#pragma once
// Banks: the bank-code checks of the bank grid and of the new-bank dialog, the letter search of the
// bank choice fields, and the new-bank dialog's core (its checks in order and the stored row).
#include "stammdaten/StammBefehle.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace data {
class Mandant;
}

namespace stammdaten {

// The bank grid's check of a typed bank code, in its order: missing, fewer than eight characters,
// then the first of characters 1 to 8 outside "0".."9". Empty when the code passes.
QString BLZPruefen(const QVariant& blz);

// The bank choice's letter search: the first bank (by Nr) whose Bezeichnung begins with text.
std::optional<ListenTreffer> BankSuchen(dao::Database& db, const QString& text);

// What the new-bank dialog holds when "Speichern" is pressed.
struct NeueBankEingabe {
    QVariant nummer;        // the number field; empty or 0 means none
    QString bezeichnung;    // at most 27 characters (the dialog's limit)
    QString blz;
    QString bic;
};

enum class NeueBankFeld { Nummer, Bankleitzahl };

struct NeueBankFehler {
    QString meldung;
    NeueBankFeld feld;
};

// The number the dialog proposes: the next free Nr of `Banken` (1 for an empty table).
long NeueBankVorschlag(data::Mandant& m);

// The dialog's four checks in their order; the first that fails, or nothing.
std::optional<NeueBankFehler> NeueBankPruefen(data::Mandant& m, const NeueBankEingabe& e);

// "Speichern": runs the checks (showing the first failing one's message, OK only, no caption of its
// own), then adds the bank. Returns the stored Nr, or 0 when a check failed or the row could not be
// stored (that failure is shown with number and description). The focus field of a failed check is
// given in *fehlerFeld.
long NeueBankSpeichern(data::Mandant& m, const NeueBankEingabe& e, NeueBankFeld* fehlerFeld = nullptr);

} // namespace stammdaten
