#pragma once
// The entry to the wage-tax computation and the two rounding functions of the whole payroll.
//
// LohnsteuerBerechnen chooses the rule set by the record's year (and for 2015, 2023 and 2024 by its
// payroll month) and lets it fill the record's outputs. For a year without rules it shows one
// message and leaves the record as it is.
//
// Runden and GanzRunden reproduce the original's rounding to the last digit: they work on the
// decimal form of the value (a Currency exactly, a Double with 15 significant digits, a Single with
// 7) and round halves away from zero; the directed modes add a shift held in single precision.
#include "lohnsteuer/LohnsteuerDaten.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace lohnsteuer {

// --- Rounding ------------------------------------------------------------------------------------

// Art: 0 to the nearest (halves away from zero), 1 up, 2 down, 3 cut off; any other value acts as 0.
enum RundArt { Naechste = 0, Auf = 1, Ab = 2, Abschneiden = 3 };
// Typ: the number type of the result.
enum RundTyp { AlsSingle = 4, AlsDouble = 5, AlsCurrency = 6 };

// Runden with Typ 6 (the default): the result is a Currency.
Currency Runden(double Wert, int Stellen, int Art = 0);
Currency Runden(float Wert, int Stellen, int Art = 0);
Currency Runden(Currency Wert, int Stellen, int Art = 0);
Currency Runden(std::int64_t Wert, int Stellen, int Art = 0);
inline Currency Runden(int Wert, int Stellen, int Art = 0) { return Runden(std::int64_t{Wert}, Stellen, Art); }
// Runden with Typ 5: the result is a Double.
double RundenDouble(double Wert, int Stellen, int Art = 0);
double RundenDouble(Currency Wert, int Stellen, int Art = 0);
// Runden with Typ 4: the result is a Single.
float RundenSingle(double Wert, int Stellen, int Art = 0);
float RundenSingle(float Wert, int Stellen, int Art = 0);
// The general form for values that may be Null or no number (they give 0), with the result type
// chosen at run time: Typ 6 gives the Currency's value as a double, 5 a double, 4 a float; any
// other Typ gives 0.
QVariant Runden(const QVariant& Wert, int Stellen, int Art = 0, int Typ = AlsCurrency);

// GanzRunden: whole units, up (Ab false) or down (Ab true); meant for amounts in whole cents.
Currency GanzRunden(double Wert, bool Ab);
Currency GanzRunden(Currency Wert, bool Ab);
Currency GanzRunden(const QVariant& Wert, bool Ab);

// --- The years the program can pay ---------------------------------------------------------------

// The program holds the wage-tax rules of these years and no others.
inline constexpr int ErstesLohnsteuerJahr = 1996;
inline constexpr int LetztesLohnsteuerJahr = 2024;

// Whether a pay run of this year can be computed: the program holds its wage-tax rules. A run of
// any other year would come out with a wage tax of 0 and would be wrong, so every path that
// computes, stores or posts a run asks this before it starts and refuses such a year.
bool JahrAbrechenbar(int jahr);

// The message for a year without rules: "Im Programm sind die Lohnsteuertabellen nur" ... "für die
// Jahre 1996 bis 2024 hinterlegt!" ..., naming the years the program can pay.
QString JahrOhneLohnsteuerText();
// Shows that message through the dialog service (within a MeldungNurEinmal scope at most once).
void JahrOhneLohnsteuerMelden();

// --- Dispatcher ----------------------------------------------------------------------------------

// Computes the record by the rule set of its year and month. A year without rules (JahrAbrechenbar
// false) shows the message "Im Programm sind die Lohnsteuertabellen nur ..." and computes nothing.
void LohnsteuerBerechnen(LohnsteuerDaten& Daten);

// While an object of this class lives on the calling thread, the message for a year without rules
// is shown at most once, however many records are computed (the wage-tax table computes hundreds).
class MeldungNurEinmal {
public:
    MeldungNurEinmal();
    ~MeldungNurEinmal();
    MeldungNurEinmal(const MeldungNurEinmal&) = delete;
    MeldungNurEinmal& operator=(const MeldungNurEinmal&) = delete;
    // True when the message was shown within this scope.
    bool gezeigt() const;

private:
    bool vorherAktiv_;
    bool vorherGezeigt_;
};

} // namespace lohnsteuer
