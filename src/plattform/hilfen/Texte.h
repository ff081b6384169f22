#pragma once
// Small helpers for texts, field values, SQL literals and month names that every subsystem uses.
// None keeps state, none shows a message, and none lets a failure reach its caller: a failing step
// leaves the result at its default (empty text, 0, false) or at what was computed so far.
#include "plattform/basis/Wert.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace hilfen {

using basis::Wert;

// Compare modes: 0 compares character codes exactly, 1 (and any other value) ignores the
// difference between capital and small letters.
inline constexpr int VergleichBinaer = 0;
inline constexpr int VergleichText = 1;

// Replaces every occurrence of `suche` by `ersatz`, left to right; the search goes on behind the
// inserted text, so an `ersatz` containing `suche` is not replaced again. Null stays Null; any
// other value becomes its text form once something is replaced. An empty `suche` changes nothing.
void Ersetzen(Wert& text, const QString& suche, const QString& ersatz, int vergleich = VergleichText);
void Ersetzen(QString& text, const QString& suche, const QString& ersatz, int vergleich = VergleichText);
// The same on a copy, comparing as text; the argument stays as it was.
Wert ErsetzenWert(const Wert& text, const QString& suche, const QString& ersatz);

// Splits `text` at every `trenner` (compared as text) into teile[1..n], each part stripped of
// blanks at both ends; teile[0] stays empty, so the upper bound is teile.size() - 1. k separators
// give k + 1 parts, an empty text one empty part. The search goes on one character after the
// start of a separator, so the rest of a longer separator stays at the head of the next part.
// An empty `trenner` gives the whole stripped text as the one part.
void Teilen(const QString& text, const QString& trenner, QStringList& teile);
// The same into 16-bit whole numbers: each part read by Val and rounded halves to even; a part
// outside -32768..32767 leaves 0 in its element. teile[0] is 0.
void TeilenZahlen(const QString& text, const QString& trenner, std::vector<std::int16_t>& teile);

// The text between the first `anfang` and the next `ende` after it (compared as text); empty when
// either is missing.
QString TextZwischen(const QString& text, const QString& anfang, const QString& ende);
// `text` between two double quotes.
QString InAnfuehrung(const QString& text);

// Null gives the 16-bit 0, anything else (Empty included) stays as it is.
Wert NullAlsNull(const Wert& wert);
// Clamps into min..max. Null gives min; a value that does not convert to a 16-bit whole number
// (a text that is no number, a value outside -32768..32767) counts as 0 before clamping.
std::int16_t Begrenzen(const Wert& wert, std::int16_t min, std::int16_t max);
// The key after `wert`; changes `wert` and returns the new value. Numbers, numeric texts and Empty
// become Val of their text form + 1 (a double); Null, dates and other non-texts stay; other texts
// are counted up from the last character with carry ("A9" -> "B0", "K-19" -> "K-20", "zz" -> "00").
Wert NaechsterWert(Wert& wert);

// A number literal for SQL: `wert` (Null and Empty count as 0) formatted with the number pattern
// `format` and every ',' turned into '.': SQLZahl(1.5, "#0.0") is "1.5".
QString SQLZahl(const Wert& wert, const QString& format);
// A date literal for SQL: "#mm-dd-yyyy#" without the time; empty when the value is no date.
QString SQLDatum(const Wert& datum);

// "Januar".."Dezember", "1. Quartal".."4. Quartal", "Jahr" (1..17) in the long form,
// "Jan".."Dez" (1..12) in the short form; any other number gives an empty text. `lang` Null is false.
QString Monatsname(int nr, const Wert& lang);
QString Monatsname(int nr, bool lang);

} // namespace hilfen
