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
#include <memory>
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

// The file's bytes, gathered in one buffer and written in large pieces: a writer asks for room
// (platz), writes there and tells where it ended (weiter). A full buffer goes to the file first.
class Ausgabe {
public:
    explicit Ausgabe(QSaveFile& datei) : datei_(datei) { speicherAnlegen(1 << 16); }

    char* platz(size_t n)
    {
        if (static_cast<size_t>(ende_ - pos_) < n) {
            leeren();
            if (static_cast<size_t>(ende_ - pos_) < n)
                speicherAnlegen(n);
        }
        return pos_;
    }
    void weiter(char* ende) { pos_ = ende; }
    // A few bytes (separator, line end).
    void anhaengen(const char* text, size_t n)
    {
        char* z = platz(n);
        for (size_t i = 0; i < n; ++i)
            z[i] = text[i];
        pos_ = z + n;
    }
    void leeren()
    {
        const auto laenge = static_cast<qint64>(pos_ - speicher_.get());
        if (laenge != 0 && datei_.write(speicher_.get(), laenge) != laenge)
            throw basis::Fehler(57, QStringLiteral("Geräte-E/A-Fehler: ") + datei_.errorString());
        pos_ = speicher_.get();
    }

private:
    // Only when the buffer is empty.
    void speicherAnlegen(size_t groesse)
    {
        speicher_ = std::make_unique_for_overwrite<char[]>(groesse);
        pos_ = speicher_.get();
        ende_ = pos_ + groesse;
    }
    QSaveFile& datei_;
    std::unique_ptr<char[]> speicher_;
    char* pos_ = nullptr;
    char* ende_ = nullptr;
};

// A text in the ANSI code page, as the export writes it: plain ASCII as it is, one "?" for a
// character outside the plane of two-byte codes. At most one byte per UTF-16 unit.
char* ansiSchreiben(char* z, QStringView t)
{
    const qsizetype laenge = t.size();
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
    return z;
}

void ansiAnhaengen(Ausgabe& aus, QStringView t) { aus.weiter(ansiSchreiben(aus.platz(static_cast<size_t>(t.size())), t)); }

QByteArray ansi(const QString& t)
{
    QByteArray b(t.size(), Qt::Uninitialized);
    b.truncate(ansiSchreiben(b.data(), t) - b.data());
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

// A stored UTF-8 text straight in the ANSI code page at z (room for its length and two quotes),
// memo line breaks as blanks; returns the end. Null (the buffer's bytes then count for nothing) for
// a text that is not plain well-formed UTF-8 of the basic plane: the general way, through QString,
// then decides, as it decides for every other value.
char* utf8Schreiben(char* z, QByteArrayView text, bool memo, bool quoten)
{
    const auto* q = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype laenge = text.size();
    if (laenge >= 3 && q[0] == 0xEF && q[1] == 0xBB && q[2] == 0xBF)
        return nullptr;
    char* const anfang = z;
    if (quoten)
        ++z;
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
            return nullptr;
        }
    }
    if (quoten) {
        const char zeichen = anfuehrung ? '\'' : '"';
        *anfang = zeichen;
        *z++ = zeichen;
    }
    return z;
}

// ASCII digits and signs at z, quoted on request; returns the end.
char* asciiSchreiben(char* z, const char* text, size_t laenge, bool quoten)
{
    if (quoten)
        *z++ = '"';
    // A few bytes each: copied in place rather than by a call.
    for (size_t i = 0; i < laenge; ++i)
        *z++ = text[i];
    if (quoten)
        *z++ = '"';
    return z;
}

// Room a cell's direct writing may take beyond its stored text: the longest number or date and
// two quotes.
constexpr size_t ZahlPlatz = 64;

// The stored value g of a field of type typ written at z as ExportText writes it, for the stored
// forms a list mostly holds (Null, texts, whole numbers, Yes/No, ISO dates, amounts, Doubles),
// without a Wert in between; z has room for g's text and ZahlPlatz. Returns the end, or null for
// any other form: the caller then takes the general way.
char* direktSchreiben(char* z, const dao::VorwaertsZeile::Gespeichert& g, dao::Typ typ, bool memo, bool quoten)
{
    using Art = dao::VorwaertsZeile::Speicherart;
    const Art art = g.art;
    if (art == Art::Null)
        return asciiSchreiben(z, "", 0, quoten);
    char text[48];
    switch (typ) {
    case dao::Typ::Text:
    case dao::Typ::Memo:
        return art == Art::Text ? utf8Schreiben(z, g.text, memo, quoten) : nullptr;
    case dao::Typ::Byte:
    case dao::Typ::Integer:
    case dao::Typ::Long: {
        if (art != Art::Ganzzahl)
            return nullptr;
        const auto r = std::to_chars(text, text + sizeof text, g.ganzzahl);
        return asciiSchreiben(z, text, static_cast<size_t>(r.ptr - text), quoten);
    }
    case dao::Typ::Boolean:
        if (art != Art::Ganzzahl && art != Art::Gleitkomma)
            return nullptr;
        if (g.zahl != 0.0)
            return asciiSchreiben(z, "Wahr", 4, quoten);
        return asciiSchreiben(z, "Falsch", 6, quoten);
    case dao::Typ::Currency: {
        // The amount with a decimal comma and without trailing zeros, as Currency::text writes it.
        std::int64_t roh;
        if (art == Art::Ganzzahl) {
            const qint64 w = g.ganzzahl;
            if (w > std::numeric_limits<std::int64_t>::max() / basis::Currency::Skala || w < std::numeric_limits<std::int64_t>::min() / basis::Currency::Skala)
                return nullptr;
            roh = basis::Currency::ausGanzzahl(w).roh();
        } else if (art == Art::Gleitkomma) {
            roh = basis::Currency::ausDouble(g.zahl).roh();
        } else {
            return nullptr;
        }
        if (roh == std::numeric_limits<std::int64_t>::min())
            return nullptr;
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
        return asciiSchreiben(z, text, static_cast<size_t>(p - text), quoten);
    }
    case dao::Typ::Double: {
        // As the general way writes a Double (CStr: fifteen significant digits, decimal comma),
        // from the stored number without a Wert.
        if (art != Art::Ganzzahl && art != Art::Gleitkomma)
            return nullptr;
        const QString t = basis::CStr(g.zahl);
        if (static_cast<size_t>(t.size()) > sizeof text)
            return nullptr;
        for (qsizetype k = 0; k < t.size(); ++k)
            text[k] = static_cast<char>(t[k].unicode());
        return asciiSchreiben(z, text, static_cast<size_t>(t.size()), quoten);
    }
    case dao::Typ::Date: {
        // A date stored as ISO text, 1900 and later (the day 0 of the serial dates prints as a time).
        if (art != Art::Text)
            return nullptr;
        const QByteArrayView t = g.text;
        if (t.size() != 10 || t[4] != '-' || t[7] != '-')
            return nullptr;
        for (const int s : {0, 1, 2, 3, 5, 6, 8, 9})
            if (t[s] < '0' || t[s] > '9')
                return nullptr;
        const auto ziffern = [&](int von, int anzahl) {
            int v = 0;
            for (int s = von; s < von + anzahl; ++s)
                v = v * 10 + (t[s] - '0');
            return v;
        };
        const int jahr = ziffern(0, 4);
        if (jahr < 1900 || !QDate::isValid(jahr, ziffern(5, 2), ziffern(8, 2)))
            return nullptr;
        const char datum[10] = {t[8], t[9], '.', t[5], t[6], '.', t[0], t[1], t[2], t[3]};
        return asciiSchreiben(z, datum, 10, quoten);
    }
    default:
        return nullptr;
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
        // Per field what each row needs of it: its type, whether it is a memo (line breaks become
        // blanks) or a long binary field (left out with its separator), whether a separator follows.
        struct Spalte {
            dao::Typ typ;
            bool memo;
            bool binaer;
            bool trenner;
        };
        std::vector<Spalte> spalten;
        std::vector<QString> namen;
        for (int i = 0; i < n; ++i) {
            const dao::Field f = felder[i];
            const dao::Typ typ = f.Type();
            spalten.push_back({typ, typ == dao::Typ::Memo, typ == dao::Typ::LongBinary, i < n - 1});
            namen.push_back(f.Name());
        }
        const QString crlf = QStringLiteral("\r\n");
        Ausgabe aus(datei);
        if (p.feldnamen) {
            for (int i = 0; i < n; ++i) {
                if (spalten[static_cast<size_t>(i)].binaer)
                    continue;
                ansiAnhaengen(aus, namen[static_cast<size_t>(i)]);
                if (i < n - 1)
                    ansiAnhaengen(aus, p.trennzeichen);
            }
            aus.anhaengen("\r\n", 2);
        }
        const QByteArray trenner = ansi(p.trennzeichen);
        const char* const trennerText = trenner.constData();
        const auto trennerLaenge = static_cast<size_t>(trenner.size());
        const bool quoten = p.anfuehrungszeichen;
        // One forward pass over the list's query: the rows go straight from the statement into the file.
        rs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
            for (int i = 0; i < n; ++i) {
                const Spalte& s = spalten[static_cast<size_t>(i)];
                if (s.binaer)
                    continue;
                const dao::VorwaertsZeile::Gespeichert g = z.gespeichert(i);
                char* w = aus.platz(static_cast<size_t>(g.text.size()) + ZahlPlatz + trennerLaenge);
                if (char* ende = direktSchreiben(w, g, s.typ, s.memo, quoten)) {
                    w = ende;
                } else {
                    QString t = ExportText(z.Value(i));
                    if (s.memo)
                        t.replace(crlf, QStringLiteral(" "));
                    w = aus.platz(static_cast<size_t>(t.size()) + 2 + trennerLaenge);
                    if (quoten) {
                        const char q = t.contains(QLatin1Char('"')) ? '\'' : '"';
                        *w++ = q;
                        w = ansiSchreiben(w, t);
                        *w++ = q;
                    } else {
                        w = ansiSchreiben(w, t);
                    }
                }
                if (s.trenner) {
                    if (trennerLaenge == 1) {
                        *w++ = *trennerText;
                    } else {
                        for (size_t k = 0; k < trennerLaenge; ++k)
                            *w++ = trennerText[k];
                    }
                }
                aus.weiter(w);
            }
            aus.anhaengen("\r\n", 2);
        });
        aus.leeren();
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
