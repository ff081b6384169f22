/*
 * Converts between QString and byte buffers for the ANSI code pages accepted by `ansi` and for
 * UTF-8, cutting every input at its first NUL before encoding or decoding. Utf8TextNachUnicode
 * chains both directions: the text is encoded back to ANSI bytes, and those bytes are then read as
 * UTF-8. BytesZuText is the ANSI decode with the default flags.
 */
#include "plattform/hilfen/Codeseiten.h"

#include "plattform/basis/Ansi.h"

namespace hilfen {

namespace {
bool ansi(std::int32_t cp) { return cp == -1 || cp == CodeseiteAnsi || cp == 1252; }
} // namespace

QByteArray UnicodeNachMultiByte(const QString& text, std::int32_t codePage, std::int32_t)
{
    // indexOf gives -1 when there is no NUL, and then the whole text is encoded.
    qsizetype ende = text.indexOf(QChar(0));
    if (ende < 0) ende = text.size();
    const QStringView teil = QStringView(text).left(ende);
    if (ansi(codePage))
        return basis::AnsiKodieren(teil);
    if (codePage == CodeseiteUtf8)
        return teil.toUtf8();
    // A code page outside both groups gives an empty array, not an error.
    return QByteArray();
}

QString MultiByteNachUnicode(const QByteArray& bytes, std::int32_t codePage, std::int32_t)
{
    // Fixed-size buffers are usually padded with zero bytes, and the cut keeps that padding out of
    // the text.
    qsizetype ende = bytes.indexOf('\0');
    if (ende < 0) ende = bytes.size();
    const QByteArrayView teil(bytes.constData(), ende);
    if (ansi(codePage))
        return basis::AnsiDekodieren(teil);
    if (codePage == CodeseiteUtf8)
        return QString::fromUtf8(teil);
    return QString();
}

QString Utf8TextNachUnicode(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // The early return keeps an empty input from running through both conversions.
    return MultiByteNachUnicode(UnicodeNachMultiByte(text, CodeseiteAnsi, 0), CodeseiteUtf8, 0);
}

QString BytesZuText(const QByteArray& bytes)
{
    return MultiByteNachUnicode(bytes, CodeseiteAnsi, 0);
}

} // namespace hilfen
