#pragma once
// Windows-1252, the "ANSI" code page of the files and interfaces the program exchanges. Inside, all
// text is Unicode; this codec is used where a file format or a character code calls for ANSI.
// Our own table, so that it works without ICU and whatever the machine's locale is.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

namespace basis {

// Decodes bytes. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become
// the control characters of the same code, as the Windows conversion does, so they survive a round trip.
QString AnsiDekodieren(QByteArrayView bytes);
// Encodes text. A character the code page lacks becomes '?' (one per code point).
QByteArray AnsiKodieren(QStringView text);

// The ANSI code of a character (Asc); '?' (63) for a character the code page lacks.
int AnsiCode(QChar c);
// The character of an ANSI code 0..255 (Chr); other codes give a null QChar.
QChar AnsiZeichen(int code);

} // namespace basis
