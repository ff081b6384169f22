#pragma once
// Code-page conversions for texts from interfaces and files. Code pages: -1 and 0 (the system's
// ANSI code page) and 1252 are Windows-1252, 65001 is UTF-8; any other gives an empty result, as a
// failing system conversion did. The flags of the system conversion have no counterpart here and
// are ignored.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace hilfen {

inline constexpr std::int32_t CodeseiteAnsi = 0;
inline constexpr std::int32_t CodeseiteUtf8 = 65001;

// `text` up to its first NUL character, encoded; characters the code page lacks become '?'.
QByteArray UnicodeNachMultiByte(const QString& text, std::int32_t codePage = -1, std::int32_t flags = 0);
// `bytes` up to the first zero byte, decoded; invalid UTF-8 becomes U+FFFD.
QString MultiByteNachUnicode(const QByteArray& bytes, std::int32_t codePage = -1, std::int32_t flags = 0);
// Repairs a text whose characters are the ANSI reading of UTF-8 bytes ("PrÃ¼fung" -> "Prüfung").
QString Utf8TextNachUnicode(const QString& text);
// A zero-terminated byte buffer of fixed size as ANSI text; a buffer without zero byte is taken whole.
QString BytesZuText(const QByteArray& bytes);

} // namespace hilfen
