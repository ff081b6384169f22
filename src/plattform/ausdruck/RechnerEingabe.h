#pragma once
// What the calculator does with its expression box, apart from the window: which characters it
// takes, what Enter does to the text, and the value it shows for the text.
#include <QString>
#include <optional>

namespace ausdruck {

// The characters "(" ")" "*" "+" "," "-" "." "/" and the digits, "=", Enter and Backspace.
bool RechnerZeichenErlaubt(QChar c);
// A typed character as it goes into the box: the decimal comma becomes a period.
QChar RechnerZeichen(QChar c);

enum class RechnerEnter {
    ZuDenKnoepfen,   // the second Enter in a row: the text stays, the focus goes to the buttons
    Zeilenumbruch,   // the Enter went into the text as a line break
};
// Enter in the box ("\n" is a line break): after a closing parenthesis only a line break; else
// the text so far becomes one parenthesised term, so that the next line applies an operator to it.
RechnerEnter RechnerEnterAnwenden(QString& text);

// The value of the whole text as an amount in the format "Standard"; nullopt while the text is no
// complete expression (the window keeps the last value then).
std::optional<QString> RechnerWert(const QString& text);

} // namespace ausdruck
