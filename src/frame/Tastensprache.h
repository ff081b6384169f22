#pragma once
// The key language in which windows type into the focused field: SendeTasten reads modifiers ("+"
// Shift, "^" Ctrl, "%" Alt), named keys in braces with an optional count ("{LEFT 3}", German and
// English names), "~" for Enter, groups in parentheses and plain characters; TextSenden types every
// character as it stands. Both only work out the key strokes; the window layer delivers them as key
// events to the program's own focused widget (TastenSenden), never to another program.
#include <QChar>
#include <QString>
#include <vector>

namespace frame {

inline constexpr int UmschaltShift = 1;
inline constexpr int UmschaltStrg = 2;
inline constexpr int UmschaltAlt = 4;

// One call of TasteDruecken: the modifiers pressed, the key pressed and released anzahl times, the
// modifiers released. taste is the virtual-key code; zeichen the character a character key types
// (null for a named key).
struct Tastendruck {
    int taste = 0;
    QChar zeichen;
    int umschaltung = 0;
    int anzahl = 1;
    bool operator==(const Tastendruck&) const = default;
};

// The virtual-key code of a character (code 0..255) on the German keyboard; the shift state the
// character needs is or-ed into umschaltung. 0 when the layout has no key for it.
int TasteFuerCode(int code, int& umschaltung);
int TasteFuerZeichen(const QString& zeichen, int& umschaltung);

std::vector<Tastendruck> SendeTastenFolge(const QString& text);
std::vector<Tastendruck> TextSendenFolge(const QString& text, int umschaltung = 0);

} // namespace frame
