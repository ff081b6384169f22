/*
 * Bridges the ELSTER windows and the eric library. EricVorgangBearbeiten uses EricParameterWahl to
 * choose which of the print and crypto records to pass, and hands the document over as UTF-8. The
 * buffer helpers read what the library returns and release the buffer. The text helpers prepare
 * values for XML (TextBereinigen, then XmlMaskieren) and read answers back (TextElementeAuslesen
 * resolves entities once). ZertifikatEigenschaftenText turns a certificate's properties XML into a
 * message.
 */
#include "elster/EricAufrufe.h"

#include "plattform/hilfen/Dateien.h"
#include "plattform/hilfen/Texte.h"

#include <QDate>
#include <QFile>

using namespace Qt::StringLiterals;

namespace elster {

// The checks run in this order, and the first match decides. No PIN and no PDF pass neither
// record, and no PIN with a PDF passes only print. A PIN with flags 2 passes only print, and a PIN
// without a PDF passes only crypto. A PIN and a PDF pass print alone with flags 34, and both
// records otherwise.
Parameterwahl EricParameterWahl(const QString& pin, const QString& pdfDatei, std::int32_t flags)
{
    const bool pinLeer = pin.isEmpty();
    const bool pdfLeer = pdfDatei.isEmpty();
    if (pinLeer && pdfLeer)
        return {false, false};
    if (pinLeer)
        return {true, false};
    if (flags == 2)
        return {true, false};
    if (pdfLeer)
        return {false, true};
    if (flags == 34)
        return {true, false};
    return {true, true};
}

std::int32_t EricVorgangBearbeiten(const QString& Xml, const QString& DatenartVersion, std::int32_t Flags,
                                   const DruckParameter& Druck, const KryptoParameter& Krypto, std::int32_t& TransferHandle,
                                   Puffer RueckgabePuffer, Puffer ServerantwortPuffer)
{
    const Parameterwahl w = EricParameterWahl(Krypto.pin, Druck.pdfDatei, Flags);
    // Records that were not chosen reach the library as null pointers. TransferHandle is passed by
    // address, so whatever the library stores there reaches the caller.
    return eric::EricBearbeiteVorgang(Xml.toUtf8(), DatenartVersion, static_cast<std::uint32_t>(Flags), w.druck ? &Druck : nullptr,
                                      w.krypto ? &Krypto : nullptr, &TransferHandle, RueckgabePuffer, ServerantwortPuffer);
}

std::int32_t EricTransferheaderErzeugen(const QString& Xml, const QString& Verfahren, const QString& DatenArt,
                                        const QString& Vorgang, const QString& Testmerker, const QString& HerstellerID,
                                        const QString& DatenLieferant, const QString& VersionClient,
                                        const QString& OeffentlicherSchluessel, Puffer TransferheaderPuffer)
{
    // Only the document, the data supplier and the public key are converted to UTF-8 bytes here;
    // the other texts are passed on as they are.
    return eric::EricCreateTH(Xml.toUtf8(), Verfahren, DatenArt, Vorgang, Testmerker, HerstellerID, DatenLieferant.toUtf8(),
                              VersionClient, OeffentlicherSchluessel.toUtf8(), TransferheaderPuffer);
}

QByteArray RueckgabepufferBytes(Puffer& Puffer, bool Freigeben)
{
    QByteArray b;
    // An empty buffer yields an empty array. The buffer is released according to Freigeben,
    // whether or not anything was read.
    if (eric::EricRueckgabepufferLaenge(Puffer) > 0)
        b = eric::EricRueckgabepufferInhalt(Puffer);
    if (Freigeben)
        eric::EricRueckgabepufferFreigeben(Puffer);
    return b;
}

QString RueckgabepufferLesen(Puffer& Puffer, bool Freigeben)
{
    return QString::fromUtf8(RueckgabepufferBytes(Puffer, Freigeben));
}

QString EricFehlerText(std::int32_t Code)
{
    Puffer p = eric::EricRueckgabepufferErzeugen();
    // When the lookup itself fails, its own result code is looked up in the same buffer. Only a
    // second failure gives the fallback text. Every path releases the buffer exactly once.
    std::int32_t r = eric::EricHoleFehlerText(Code, p);
    if (r != 0) {
        r = eric::EricHoleFehlerText(r, p);
        if (r != 0) {
            eric::EricRueckgabepufferFreigeben(p);
            return u"Unbekannter Fehler"_s;
        }
    }
    return RueckgabepufferLesen(p, true);
}

QString TextBereinigen(const QString& Text)
{
    // A text box gives LF, pasted text CR LF or a lone CR: each is one line break. Blanks and line
    // breaks at either end go, so that a closing empty line leaves no ", " behind.
    const auto rand = [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; };
    // a and e bound the text without blanks, CR and LF at its edges. A tab at either end is not
    // trimmed but becomes a blank below. Example: " a\r\nb\n" keeps "a\r\nb" and yields "a, b".
    qsizetype a = 0;
    while (a < Text.size() && rand(Text[a]))
        ++a;
    qsizetype e = Text.size();
    while (e > a && rand(Text[e - 1]))
        --e;
    QString s;
    // The 16 extra characters leave room for the two-character ", " that replaces single-character
    // breaks.
    s.reserve(e - a + 16);
    for (qsizetype i = a; i < e; ++i) {
        const QChar c = Text[i];
        if (c == u'\t') {
            s += u' ';
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is consumed as one break, so it yields one ", " instead of two.
            if (c == u'\r' && i + 1 < e && Text[i + 1] == u'\n')
                ++i;
            s += u", "_s;
        } else {
            s += c;
        }
    }
    return s;
}

namespace {
bool xmlZulaessig(char32_t c)
{
    // These are the character ranges XML 1.0 permits; XmlMaskieren drops anything outside them.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

QString XmlMaskieren(const QString& Text)
{
    QString r;
    r.reserve(Text.size() + 16);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // A well-formed surrogate pair is one character above U+FFFF and is copied unchanged. Only
        // unpaired halves reach the drop below.
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            r += c;
            r += Text[++i];
            continue;
        }
        if (c.isSurrogate() || !xmlZulaessig(c.unicode()))
            continue;
        // Example: "a<b & 'c'" becomes "a&lt;b &amp; &apos;c&apos;". Each character is replaced
        // once in a single walk, so no entity is escaped a second time.
        switch (c.unicode()) {
        case u'\'': r += u"&apos;"_s; break;
        case u'>': r += u"&gt;"_s; break;
        case u'<': r += u"&lt;"_s; break;
        case u'"': r += u"&quot;"_s; break;
        case u'&': r += u"&amp;"_s; break;
        default: r += c;
        }
    }
    return r;
}

namespace {

// The text content of an element as it reads: the five named entities and character references
// decoded in one pass, so that "&amp;lt;" stays "&lt;". An unknown or broken reference stays as written.
QString entitaetenAufloesen(QStringView t)
{
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'&') {
            r += t[i];
            continue;
        }
        // The reference is skipped, and its '&' copied as is, when there is no later ';' or the
        // name between '&' and ';' is longer than nine characters.
        const qsizetype ende = t.indexOf(u';', i);
        if (ende < 0 || ende - i > 10) {
            r += t[i];
            continue;
        }
        const QStringView name = t.mid(i + 1, ende - i - 1);
        char32_t zeichen = 0;
        if (name == u"amp")
            zeichen = u'&';
        else if (name == u"lt")
            zeichen = u'<';
        else if (name == u"gt")
            zeichen = u'>';
        else if (name == u"quot")
            zeichen = u'"';
        else if (name == u"apos")
            zeichen = u'\'';
        else if (name.startsWith(u'#')) {
            bool ok = false;
            // Example: "&#x41;" gives the name "#x41", which is read as hexadecimal 0x41, the
            // letter A. "&#65;" is read as decimal and gives the same letter.
            const uint n = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Zero, values beyond U+10FFFF and surrogate code points leave zeichen at 0, so the
            // reference stays as written.
            if (ok && n > 0 && n <= 0x10FFFF && (n < 0xD800 || n > 0xDFFF))
                zeichen = n;
        }
        if (zeichen == 0) {
            r += t[i];
            continue;
        }
        r += QString::fromUcs4(&zeichen, 1);
        // Continuing after the ';' means the decoded character is never read again as the start of
        // another reference.
        i = ende;
    }
    return r;
}

} // namespace

void TextElementeAuslesen(QString& Text)
{
    QString ergebnis;
    qsizetype pos = 0;
    for (;;) {
        // The text starts six characters after the match, the length of "<Text>". The next search
        // starts at the closing tag, so elements are read in order. Example:
        // "<Text>a</Text><TEXT>b</TEXT>" becomes "a", CR LF, "b".
        const qsizetype a = Text.indexOf(u"<Text>"_s, pos, Qt::CaseInsensitive);
        if (a < 0)
            break;
        const qsizetype e = Text.indexOf(u"</Text>"_s, a, Qt::CaseInsensitive);
        // An opening tag without a closing one ends the walk; texts already collected still
        // replace the answer.
        if (e < 0)
            break;
        if (!ergebnis.isEmpty())
            ergebnis += u"\r\n"_s;
        ergebnis += entitaetenAufloesen(QStringView(Text).mid(a + 6, e - a - 6));
        pos = e;
    }
    // When only empty texts were found, the answer also stays unchanged.
    if (!ergebnis.isEmpty())
        Text = ergebnis;
}

QByteArray DateiLesen(const QString& Pfad)
{
    // A missing file, one that cannot be opened and an empty file all give an empty array.
    if (!hilfen::DateiExistiert(Pfad))
        return QByteArray();
    QFile f(Pfad);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString ZertifikatEigenschaftenText(const QString& Xml)
{
    const QString cr = u"\r"_s;
    auto element = [](const QString& abschnitt, const QString& name) {
        return hilfen::TextZwischen(abschnitt, u"<"_s + name + u">"_s, u"</"_s + name + u">"_s);
    };
    auto datum = [&](const QString& abschnitt, const QString& name, const QString& label, QString& t) {
        // Dates arrive as yyyyMMdd and are shown as dd.MM.yyyy. A missing or unparsable date drops
        // its whole line. The four lines below always appear, ending after the label when their
        // element is missing.
        const QDate d = QDate::fromString(element(abschnitt, name), u"yyyyMMdd"_s);
        if (d.isValid())
            t += cr + label + d.toString(u"dd.MM.yyyy"_s);
    };
    auto abschnittText = [&](const QString& abschnitt) {
        QString t;
        datum(abschnitt, u"AusgestelltAm"_s, u"AusgestelltAm: "_s, t);
        datum(abschnitt, u"GueltigBis"_s, u"GueltigBis: "_s, t);
        t += cr + u"Identifikationsmerkmal: "_s + element(abschnitt, u"Identifikationsmerkmaltyp"_s);
        t += cr + u"Typ der Person/Organisation: "_s + element(abschnitt, u"Registrierertyp"_s);
        t += cr + u"Art der Verifizierung: "_s + element(abschnitt, u"Verifikationsart"_s);
        t += cr + u"Art des Zertifikats: "_s + element(abschnitt, u"Tokentyp"_s);
        return t;
    };
    QString t = u"Das Zertifikat weist diese allgemeinen Eigenschaften aus:"_s + cr;
    t += cr + u"- Signatur:"_s;
    // Each section is cut out of the XML first, so same-named elements of the signature and
    // encryption parts are not mixed up.
    t += abschnittText(hilfen::TextZwischen(Xml, u"<Signaturzertifikateigenschaften>"_s, u"</Signaturzertifikateigenschaften>"_s));
    t += cr + cr + u"- Verschlüsselung:"_s;
    t += abschnittText(hilfen::TextZwischen(Xml, u"<Verschluesselungszertifikateigenschaften>"_s,
                                            u"</Verschluesselungszertifikateigenschaften>"_s));
    return t;
}

} // namespace elster
