/*
 * Converts between Windows-1252 bytes and UTF-16 with a fixed 32-entry table for bytes 0x80..0x9F;
 * every other byte maps to the code point of the same value. Decoding indexes the table by byte
 * minus 0x80, and code() searches the same table backwards, so both directions agree.
 */
#include "plattform/basis/Ansi.h"

namespace basis {

namespace {
// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t Tabelle80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives the byte for one UTF-16 unit, or -1. Units from 0x80 to 0x9F and above 0xFF map only if
// the table lists them, found by a linear search over its 32 entries.
int code(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (Tabelle80[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

QString AnsiDekodieren(QByteArrayView bytes)
{
    // One QChar per byte, so the result has exactly bytes.size() units and the loop writes every
    // slot.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* z = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        z[i] = QChar(b >= 0x80 && b < 0xA0 ? Tabelle80[b - 0x80] : char16_t(b));
    }
    return s;
}

QByteArray AnsiKodieren(QStringView text)
{
    QByteArray b;
    b.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A surrogate pair is one code point outside the code page and becomes a single '?'. A
        // lone surrogate finds no code in code() and also becomes '?'.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            b.append('?');
            ++i;
            continue;
        }
        const int c = code(u);
        b.append(c < 0 ? '?' : static_cast<char>(c));
    }
    return b;
}

int AnsiCode(QChar c)
{
    const int k = code(c.unicode());
    return k < 0 ? '?' : k;
}

QChar AnsiZeichen(int c)
{
    // Codes outside 0..255 give a null QChar rather than wrapping.
    if (c < 0 || c > 255)
        return {};
    return QChar(c >= 0x80 && c < 0xA0 ? Tabelle80[c - 0x80] : char16_t(c));
}

} // namespace basis
