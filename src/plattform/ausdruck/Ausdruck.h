#pragma once
// The evaluator of arithmetic expressions, for wage-type formulas and the calculator.
//
// Language: decimal numbers with '.' as decimal point ("12", "12.5", ".5", "5."), the binary
// operators + - * / with the usual precedence and left to right, any number of signs before an
// operand ("3000--5" is 3005, "2*-3" is -6), parentheses, and blanks, tabs and line breaks between
// the parts. One '=' at the very end (a calculator habit) is ignored. Arithmetic is in double.
//
// Every input gives a result or an error, never an exception: an empty text, an unknown character,
// a dangling operator, a missing or surplus parenthesis, division by zero, a value or result
// beyond double, and nesting deeper than MaxTiefe are errors. Evaluation allocates nothing.
#include <QString>
#include <QStringView>

namespace ausdruck {

enum class Fehler : int {
    Keiner = 0,
    Leer,                 // nothing but blanks
    UnerwartetesZeichen,  // a character that does not fit here
    Unvollstaendig,       // the text ends where an operand is needed
    KlammerFehlt,         // "(" without ")"
    DivisionDurchNull,
    Ueberlauf,
    ZuTief,               // too many nested parentheses or signs
};

inline constexpr int MaxTiefe = 200;

struct Ergebnis {
    double wert = 0.0;
    Fehler fehler = Fehler::Keiner;
    qsizetype position = -1;   // where the error was found (index into the text), -1 without error

    bool ok() const noexcept { return fehler == Fehler::Keiner; }
    // The old control's error indicator: 0 for a value, otherwise not 0.
    int fehlerNr() const noexcept { return static_cast<int>(fehler); }
    // A German description of the error (empty without error).
    QString fehlerText() const;
};

Ergebnis Auswerten(QStringView text) noexcept;

} // namespace ausdruck
