#include "listen/ListenExport.h"

#include "frame/Rahmen.h"
#include "plattform/basis/Ansi.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace listen {

namespace {

const QString CR = QStringLiteral("\r");

void hilfe(const QString& text)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(text);
}

void sanduhr(bool an)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->sanduhr(an);
}

// A text in the ANSI code page, as the export writes it: plain ASCII as it is, one "?" for a
// character outside the plane of two-byte codes.
void ansiAnhaengen(QByteArray& puffer, QStringView t)
{
    const qsizetype laenge = t.size();
    const qsizetype alt = puffer.size();
    puffer.resize(alt + laenge);
    char* z = puffer.data() + alt;
    const QChar* c = t.data();
    for (qsizetype i = 0; i < laenge; ++i) {
        if (c[i].unicode() < 0x80) {
            *z++ = static_cast<char>(c[i].unicode());
        } else {
            if (c[i].isHighSurrogate() && i + 1 < laenge && c[i + 1].isLowSurrogate())
                ++i;
            *z++ = static_cast<char>(basis::AnsiCode(c[i]));
        }
    }
    puffer.truncate(z - puffer.data());
}

QByteArray ansi(const QString& t)
{
    QByteArray b;
    ansiAnhaengen(b, t);
    return b;
}

// The ANSI codes of U+0080 to U+07FF (the two-byte UTF-8 sequences: umlauts, accents), asked once.
const std::array<char, 0x780>& ansiZweiByte()
{
    static const std::array<char, 0x780> tabelle = [] {
        std::array<char, 0x780> t{};
        for (int c = 0x80; c < 0x800; ++c)
            t[static_cast<size_t>(c - 0x80)] = static_cast<char>(basis::AnsiCode(QChar(static_cast<char16_t>(c))));
        return t;
    }();
    return tabelle;
}

// A stored UTF-8 text straight into the ANSI buffer, memo line breaks as blanks. False (and nothing
// written) for a text that is not plain well-formed UTF-8 of the basic plane: the general way, through
// QString, then decides, as it decides for every other value.
bool utf8Anhaengen(QByteArray& puffer, QByteArrayView text, bool memo, bool quoten)
{
    const auto* q = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype laenge = text.size();
    if (laenge >= 3 && q[0] == 0xEF && q[1] == 0xBB && q[2] == 0xBF)
        return false;
    const qsizetype alt = puffer.size();
    puffer.resize(alt + laenge + 2);
    char* anfang = puffer.data() + alt;
    char* z = anfang + (quoten ? 1 : 0);
    bool anfuehrung = false;
    const auto& zweiByte = ansiZweiByte();
    for (qsizetype i = 0; i < laenge;) {
        const unsigned char c = q[i];
        if (c < 0x80) {
            if (memo && c == '\r' && i + 1 < laenge && q[i + 1] == '\n') {
                *z++ = ' ';
                i += 2;
                continue;
            }
            anfuehrung = anfuehrung || c == '"';
            *z++ = static_cast<char>(c);
            ++i;
        } else if (c >= 0xC2 && c < 0xE0 && i + 1 < laenge && (q[i + 1] & 0xC0) == 0x80) {
            const int cp = ((c & 0x1F) << 6) | (q[i + 1] & 0x3F);
            *z++ = zweiByte[static_cast<size_t>(cp - 0x80)];
            i += 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < laenge && (q[i + 1] & 0xC0) == 0x80 && (q[i + 2] & 0xC0) == 0x80
                   && !(c == 0xE0 && q[i + 1] < 0xA0) && !(c == 0xED && q[i + 1] >= 0xA0)) {
            const int cp = ((c & 0x0F) << 12) | ((q[i + 1] & 0x3F) << 6) | (q[i + 2] & 0x3F);
            *z++ = static_cast<char>(basis::AnsiCode(QChar(static_cast<char16_t>(cp))));
            i += 3;
        } else {
            puffer.truncate(alt);
            return false;
        }
    }
    if (quoten) {
        const char zeichen = anfuehrung ? '\'' : '"';
        *anfang = zeichen;
        *z++ = zeichen;
    }
    puffer.truncate(z - puffer.data());
    return true;
}

// ASCII digits and signs into the buffer, quoted on request.
void asciiAnhaengen(QByteArray& puffer, const char* text, qsizetype laenge, bool quoten)
{
    if (quoten)
        puffer += '"';
    puffer.append(text, laenge);
    if (quoten)
        puffer += '"';
}

// The value of column i written as ExportText writes it, for the stored forms a list mostly holds
// (texts, whole numbers, Yes/No, ISO dates, amounts), without a Wert in between. False for any
// other form: the caller then takes the general way.
bool direktSchreiben(const dao::VorwaertsZeile& z, int i, bool memo, bool quoten, QByteArray& puffer)
{
    using Art = dao::VorwaertsZeile::Speicherart;
    const Art art = z.art(i);
    char text[48];
    switch (z.typ(i)) {
    case dao::Typ::Text:
    case dao::Typ::Memo:
        return art == Art::Text && utf8Anhaengen(puffer, z.Text(i), memo, quoten);
    case dao::Typ::Byte:
    case dao::Typ::Integer:
    case dao::Typ::Long: {
        if (art != Art::Ganzzahl)
            return false;
        const auto r = std::to_chars(text, text + sizeof text, z.Ganzzahl(i));
        asciiAnhaengen(puffer, text, r.ptr - text, quoten);
        return true;
    }
    case dao::Typ::Boolean:
        if (art != Art::Ganzzahl && art != Art::Gleitkomma)
            return false;
        if (z.Zahl(i) != 0.0)
            asciiAnhaengen(puffer, "Wahr", 4, quoten);
        else
            asciiAnhaengen(puffer, "Falsch", 6, quoten);
        return true;
    case dao::Typ::Currency: {
        // The amount with a decimal comma and without trailing zeros, as Currency::text writes it.
        std::int64_t roh;
        if (art == Art::Ganzzahl) {
            const qint64 g = z.Ganzzahl(i);
            if (g > std::numeric_limits<std::int64_t>::max() / basis::Currency::Skala || g < std::numeric_limits<std::int64_t>::min() / basis::Currency::Skala)
                return false;
            roh = basis::Currency::ausGanzzahl(g).roh();
        } else if (art == Art::Gleitkomma) {
            roh = basis::Currency::ausDouble(z.Zahl(i)).roh();
        } else {
            return false;
        }
        if (roh == std::numeric_limits<std::int64_t>::min())
            return false;
        char* p = text;
        if (roh < 0)
            *p++ = '-';
        const auto betrag = static_cast<std::uint64_t>(roh < 0 ? -roh : roh);
        p = std::to_chars(p, text + sizeof text, betrag / basis::Currency::Skala).ptr;
        std::uint64_t rest = betrag % basis::Currency::Skala;
        if (rest != 0) {
            *p++ = ',';
            for (std::uint64_t teiler = basis::Currency::Skala / 10; rest != 0; teiler /= 10) {
                *p++ = static_cast<char>('0' + rest / teiler);
                rest %= teiler;
            }
        }
        asciiAnhaengen(puffer, text, p - text, quoten);
        return true;
    }
    case dao::Typ::Date: {
        // A date stored as ISO text, 1900 and later (the day 0 of the serial dates prints as a time).
        if (art != Art::Text)
            return false;
        const QByteArrayView t = z.Text(i);
        if (t.size() != 10 || t[4] != '-' || t[7] != '-')
            return false;
        for (const int s : {0, 1, 2, 3, 5, 6, 8, 9})
            if (t[s] < '0' || t[s] > '9')
                return false;
        const auto ziffern = [&](int von, int anzahl) {
            int v = 0;
            for (int s = von; s < von + anzahl; ++s)
                v = v * 10 + (t[s] - '0');
            return v;
        };
        const int jahr = ziffern(0, 4);
        if (jahr < 1900 || !QDate::isValid(jahr, ziffern(5, 2), ziffern(8, 2)))
            return false;
        const char datum[10] = {t[8], t[9], '.', t[5], t[6], '.', t[0], t[1], t[2], t[3]};
        asciiAnhaengen(puffer, datum, 10, quoten);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

QString ExportStandardDatei(const QString& datenPfad) { return QDir(datenPfad).absoluteFilePath(QStringLiteral("Export.TXT")); }

QString ExportPfad(const QString& datei, const QString& datenPfad)
{
    if (QFileInfo(datei).isAbsolute() || datenPfad.isEmpty())
        return datei;
    return QDir(datenPfad).absoluteFilePath(datei);
}

QString ExportText(const QVariant& wert)
{
    if (wert.isNull() || !wert.isValid())
        return QString();
    switch (wert.metaType().id()) {
    case QMetaType::QString: return wert.toString();
    case QMetaType::Int: return QString::number(wert.toInt());
    case QMetaType::Bool: return wert.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    default: break;
    }
    try {
        return basis::CStr(wert);
    } catch (const basis::Fehler&) {
        return wert.toString();
    }
}

bool ListeExportieren(const dao::Recordset& rs, const ExportParameter& p)
{
    sanduhr(true);
    hilfe(QStringLiteral("Bitte warten! Export wird erzeugt..."));
    // Written to a temporary file beside the target and put in its place at the end: an export that
    // fails leaves no partial file and an existing file as it was.
    QSaveFile datei(p.datei);
    try {
        if (!datei.open(QIODevice::WriteOnly))
            throw basis::Fehler(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + datei.errorString());
        const dao::Fields felder = rs.Fields();
        const int n = felder.Count();
        std::vector<dao::Field> f;
        std::vector<bool> memo;
        std::vector<bool> binaer;
        for (int i = 0; i < n; ++i) {
            f.push_back(felder[i]);
            memo.push_back(f.back().Type() == dao::Typ::Memo);
            binaer.push_back(f.back().Type() == dao::Typ::LongBinary);
        }
        const QString crlf = QStringLiteral("\r\n");
        // The lines are gathered in one buffer, already in the ANSI code page, and written in large pieces.
        QByteArray puffer;
        puffer.reserve(1 << 16);
        const auto anhaengen = [&](const QString& t) { ansiAnhaengen(puffer, t); };
        const auto schreiben = [&](bool alles) {
            if (!alles && puffer.size() < (1 << 15))
                return;
            if (datei.write(puffer) != puffer.size())
                throw basis::Fehler(57, QStringLiteral("Geräte-E/A-Fehler: ") + datei.errorString());
            puffer.truncate(0);
        };
        if (p.feldnamen) {
            for (int i = 0; i < n; ++i) {
                if (binaer[static_cast<size_t>(i)])
                    continue;
                anhaengen(f[static_cast<size_t>(i)].Name());
                if (i < n - 1)
                    anhaengen(p.trennzeichen);
            }
            puffer += "\r\n";
        }
        const QByteArray trenner = ansi(p.trennzeichen);
        // One forward pass over the list's query: the rows go straight from the statement into the file.
        rs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
            for (int i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(i);
                if (binaer[k])
                    continue;
                if (!direktSchreiben(z, i, memo[k], p.anfuehrungszeichen, puffer)) {
                    QString t = z.istNull(i) ? QString() : ExportText(z.Value(i));
                    if (memo[k])
                        t.replace(crlf, QStringLiteral(" "));
                    if (p.anfuehrungszeichen) {
                        const char q = t.contains(QLatin1Char('"')) ? '\'' : '"';
                        puffer += q;
                        anhaengen(t);
                        puffer += q;
                    } else {
                        anhaengen(t);
                    }
                }
                if (i < n - 1)
                    puffer += trenner;
            }
            puffer += "\r\n";
            schreiben(false);
        });
        schreiben(true);
        if (!datei.commit())
            throw basis::Fehler(57, QStringLiteral("Geräte-E/A-Fehler: ") + datei.errorString());
    } catch (const basis::Fehler& e) {
        datei.cancelWriting();
        sanduhr(false);
        hilfe(QString());
        dialoge::MsgBox(QStringLiteral("Beim Export ist ein Fehler aufgetreten!") + CR + CR + QStringLiteral("Fehler: ") + QString::number(e.nummer())
                            + CR + QStringLiteral("Beschreibung: ") + e.beschreibung(),
                        dialoge::vbNurOK);
        return false;
    }
    sanduhr(false);
    hilfe(QString());
    return true;
}

} // namespace listen
