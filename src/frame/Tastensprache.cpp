/*
 * Turns the key language into a list of Tastendruck entries without sending anything.
 * SendeTastenFolge scans the text once and collects modifier prefixes into a pending state. That
 * state applies to the next character, brace name or parenthesised group and is then cleared.
 * TextSendenFolge maps each character with one fixed modifier state. Characters go through
 * TasteFuerCode's German layout table, which or-s in the Shift or AltGr bits a character needs,
 * while names in braces go through two upper-case lookup tables, one without and one with a count.
 */
#include "frame/Tastensprache.h"

#include <QHash>

namespace frame {

namespace {

// Names in braces without a count.
const QHash<QString, int>& namenOhneAnzahl()
{
    // The table is built once, on the first call; keys are upper case because lookups upper-case
    // the name first.
    static const QHash<QString, int> n = [] {
        QHash<QString, int> h{
            {QStringLiteral("SHIFT"), 16}, {QStringLiteral("UMSCHALT"), 16}, {QStringLiteral("UMSCH"), 16},
            {QStringLiteral("CTRL"), 17}, {QStringLiteral("STRG"), 17}, {QStringLiteral("CONTROL"), 17},
            {QStringLiteral("ALT"), 18},
            {QStringLiteral("BACKSPACE"), 8}, {QStringLiteral("BS"), 8}, {QStringLiteral("BKSP"), 8}, {QStringLiteral("BACK"), 8},
            {QStringLiteral("BREAK"), 19}, {QStringLiteral("CAPSLOCK"), 20},
            {QStringLiteral("DELETE"), 46}, {QStringLiteral("DEL"), 46}, {QStringLiteral("DOWN"), 40}, {QStringLiteral("END"), 35},
            {QStringLiteral("ENTER"), 13}, {QStringLiteral("ESC"), 27}, {QStringLiteral("ESCAPE"), 27}, {QStringLiteral("HOME"), 36},
            {QStringLiteral("INSERT"), 45}, {QStringLiteral("INS"), 45}, {QStringLiteral("LEFT"), 37}, {QStringLiteral("NUMLOCK"), 144},
            {QStringLiteral("PGDN"), 34}, {QStringLiteral("PGUP"), 33}, {QStringLiteral("PRTSC"), 44}, {QStringLiteral("RIGHT"), 39},
            {QStringLiteral("SCROLLLOCK"), 145}, {QStringLiteral("TAB"), 9}, {QStringLiteral("UP"), 38},
        };
        // F1 to F16 give 112 to 127 (111 + f).
        for (int f = 1; f <= 16; ++f)
            h.insert(QStringLiteral("F%1").arg(f), 111 + f);
        return h;
    }();
    return n;
}

// Names with a count: a list of its own, with "~" for Enter, Print for PRTSC and the old spelling
// of Scroll Lock; no modifier keys, Backspace only under its short names.
const QHash<QString, int>& namenMitAnzahl()
{
    static const QHash<QString, int> n = [] {
        QHash<QString, int> h{
            {QStringLiteral("BACKSPACE"), 8}, {QStringLiteral("BS"), 8}, {QStringLiteral("BKSP"), 8},
            {QStringLiteral("DELETE"), 46}, {QStringLiteral("DEL"), 46}, {QStringLiteral("DOWN"), 40}, {QStringLiteral("END"), 35},
            {QStringLiteral("ENTER"), 13}, {QStringLiteral("~"), 13}, {QStringLiteral("ESC"), 27}, {QStringLiteral("ESCAPE"), 27},
            {QStringLiteral("HOME"), 36}, {QStringLiteral("INSERT"), 45}, {QStringLiteral("INS"), 45}, {QStringLiteral("LEFT"), 37},
            {QStringLiteral("NUMLOCK"), 144}, {QStringLiteral("PGDN"), 34}, {QStringLiteral("PGUP"), 33}, {QStringLiteral("PRTSC"), 42},
            {QStringLiteral("RIGHT"), 39}, {QStringLiteral("SCOLLLOCK"), 145}, {QStringLiteral("TAB"), 9}, {QStringLiteral("UP"), 38},
        };
        for (int f = 1; f <= 16; ++f)
            h.insert(QStringLiteral("F%1").arg(f), 111 + f);
        return h;
    }();
    return n;
}

// A decimal whole number (blanks at the ends allowed); false for anything else.
bool ganzeZahl(const QString& text, int& n)
{
    bool ok = false;
    n = text.trimmed().toInt(&ok, 10);
    return ok;
}

void druecken(std::vector<Tastendruck>& folge, int taste, QChar zeichen, int umschaltung, int anzahl)
{
    // A stroke needs a key or a character, and a count of at least 1, so "{LEFT 0}" and "{LEFT
    // -2}" add nothing.
    if (taste == 0 && zeichen.isNull())
        return;
    if (anzahl < 1)
        return;
    folge.push_back({taste, zeichen, umschaltung, anzahl});
}

void zeichenDruecken(std::vector<Tastendruck>& folge, QChar c, int umschaltung)
{
    // A copy, so the Shift a character adds (for "A") stays on that stroke and does not carry to
    // the next.
    int u = umschaltung;
    const int taste = TasteFuerZeichen(QString(c), u);
    druecken(folge, taste, c, u, 1);
}

} // namespace

int TasteFuerCode(int code, int& umschaltung)
{
    // Codes outside 0..255 have no key.
    if (code < 0 || code > 255)
        return 0;
    const QChar c(code);
    // Lower-case letters use their upper-case code without Shift: 'a' (97) gives 65.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return code - 32;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
        umschaltung |= UmschaltShift;
        return code;
    }
    // Latin-1 digits are their own key code, e.g. '5' gives 53.
    if (c.isDigit() && code < 128)
        return code;
    // The German layout: the key and whether Shift or AltGr (Ctrl+Alt) is needed.
    struct Belegung {
        char16_t zeichen;
        int taste;
        int umschaltung;
    };
    // Modifier bits: 1 is Shift and 6 is Strg|Alt (2|4), e.g. '@' is key 'Q' with 6 or-ed in.
    static const Belegung belegung[] = {
        {u' ', 32, 0}, {u'\r', 13, 0}, {u'\n', 13, 0}, {u'\t', 9, 0}, {u'\b', 8, 0}, {u'\x1b', 27, 0},
        {u'!', '1', 1}, {u'"', '2', 1}, {u'§', '3', 1}, {u'$', '4', 1}, {u'%', '5', 1}, {u'&', '6', 1}, {u'/', '7', 1},
        {u'(', '8', 1}, {u')', '9', 1}, {u'=', '0', 1}, {u'?', 219, 1}, {u'ß', 219, 0}, {u'\\', 219, 6},
        {u'´', 221, 0}, {u'`', 221, 1}, {u'+', 187, 0}, {u'*', 187, 1}, {u'~', 187, 6}, {u'#', 191, 0}, {u'\'', 191, 1},
        {u',', 188, 0}, {u';', 188, 1}, {u'.', 190, 0}, {u':', 190, 1}, {u'-', 189, 0}, {u'_', 189, 1},
        {u'<', 226, 0}, {u'>', 226, 1}, {u'|', 226, 6}, {u'^', 220, 0}, {u'°', 220, 1},
        {u'ü', 186, 0}, {u'Ü', 186, 1}, {u'ö', 192, 0}, {u'Ö', 192, 1}, {u'ä', 222, 0}, {u'Ä', 222, 1},
        {u'{', '7', 6}, {u'[', '8', 6}, {u']', '9', 6}, {u'}', '0', 6}, {u'@', 'Q', 6}, {u'€', 'E', 6},
        {u'²', '2', 6}, {u'³', '3', 6}, {u'µ', 'M', 6},
    };
    // The first matching entry wins; a character not in the table gives 0 and leaves umschaltung
    // unchanged.
    for (const Belegung& b : belegung)
        if (b.zeichen == c.unicode()) {
            umschaltung |= b.umschaltung;
            return b.taste;
        }
    return 0;
}

int TasteFuerZeichen(const QString& zeichen, int& umschaltung)
{
    // Only the first character counts.
    if (zeichen.isEmpty())
        return 0;
    return TasteFuerCode(zeichen.at(0).unicode(), umschaltung);
}

std::vector<Tastendruck> TextSendenFolge(const QString& text, int umschaltung)
{
    std::vector<Tastendruck> folge;
    // A character without a key still gives a stroke with taste 0 and its character; only a null
    // character is dropped.
    for (const QChar c : text)
        zeichenDruecken(folge, c, umschaltung);
    return folge;
}

std::vector<Tastendruck> SendeTastenFolge(const QString& text)
{
    std::vector<Tastendruck> folge;
    int umschaltung = 0;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const QChar c = text.at(pos);
        // Prefixes accumulate until a stroke uses them: "+^x" presses x with Shift|Ctrl (3).
        if (c == QLatin1Char('+') || c == QLatin1Char('^') || c == QLatin1Char('%')) {
            umschaltung |= c == QLatin1Char('+') ? UmschaltShift : c == QLatin1Char('^') ? UmschaltStrg : UmschaltAlt;
            ++pos;
            continue;
        }
        if (c == QLatin1Char('~')) {
            // "~" is Enter with the pending modifiers and no character.
            druecken(folge, 13, QChar(), umschaltung, 1);
            umschaltung = 0;
            ++pos;
            continue;
        }
        if (c == QLatin1Char('{')) {
            qsizetype zu = text.indexOf(QLatin1Char('}'), pos + 1);
            // Strokes already collected are kept; the rest of the text is ignored.
            if (zu < 0)
                break;   // an open brace to the end names no key
            QString name = text.mid(pos + 1, zu - pos - 1).trimmed();
            // "{}}" names a closing brace: the first "}" closes an empty name and the second
            // becomes the name.
            if (name.isEmpty() && zu + 1 < n && text.at(zu + 1) == QLatin1Char('}')) {
                name = QStringLiteral("}");
                ++zu;
            }
            int taste = 0;
            int anzahl = 1;
            QChar zeichen;
            if (!name.isEmpty()) {
                const QString gross = name.toUpper();
                static const QString einzeln = QStringLiteral("{}[]+^%");
                // Names without a count come first, in any case: "{enter}" gives 13.
                if (auto it = namenOhneAnzahl().constFind(gross); it != namenOhneAnzahl().constEnd()) {
                    taste = *it;
                } else if (name.size() == 1 && einzeln.contains(name.at(0))) {
                    zeichen = name.at(0);
                    taste = TasteFuerCode(zeichen.unicode(), umschaltung);
                } else if (!name.contains(QLatin1Char(' '))) {
                    int code = 0;
                    // A brace holding a decimal code types that character: "{65}" gives key 65
                    // with Shift.
                    if (ganzeZahl(name, code) && code >= 0 && code <= 255) {
                        zeichen = QChar(code);
                        taste = TasteFuerCode(code, umschaltung);
                    }
                } else {
                    const qsizetype blank = name.indexOf(QLatin1Char(' '));
                    const QString vorne = name.left(blank).toUpper();
                    // Split at the first blank; the count must be a whole number, and the name is
                    // looked up in the table with counts only, so "{LEFT 3}" gives 37 three times
                    // while "{SHIFT 2}" gives nothing.
                    if (ganzeZahl(name.mid(blank + 1), anzahl)) {
                        if (auto it = namenMitAnzahl().constFind(vorne); it != namenMitAnzahl().constEnd()) {
                            taste = *it;
                        } else {
                            int code = 0;
                            if (ganzeZahl(vorne, code) && code >= 0 && code <= 255) {
                                zeichen = QChar(code);
                                taste = TasteFuerCode(code, umschaltung);
                            }
                        }
                    }
                }
            }
            // An unknown name adds no stroke but still uses up the pending modifiers and the
            // braces.
            if (taste != 0 || !zeichen.isNull())
                druecken(folge, taste, zeichen, umschaltung, anzahl);
            umschaltung = 0;
            pos = zu + 1;
            continue;
        }
        if (c == QLatin1Char('(')) {
            qsizetype zu = text.indexOf(QLatin1Char(')'), pos + 1);
            // The group's text is trimmed, so blanks at its ends are not typed; each character
            // gets the pending modifiers, so "^(ac)" gives Ctrl+a and Ctrl+c.
            if (zu < 0)
                zu = n;   // an open group runs to the end of the text
            for (const QChar g : text.mid(pos + 1, zu - pos - 1).trimmed())
                zeichenDruecken(folge, g, umschaltung);
            umschaltung = 0;
            pos = zu + 1;
            continue;
        }
        zeichenDruecken(folge, c, umschaltung);
        // Modifiers apply to a single following character only.
        umschaltung = 0;
        ++pos;
    }
    return folge;
}

} // namespace frame
