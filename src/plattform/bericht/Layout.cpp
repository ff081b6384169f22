/*
 * Reads, checks and writes the report layout text format described in Layout.h, and maps project
 * types to file extensions and project files to their printer files. LayoutLesen decodes the bytes
 * with LayoutText, then passes each trimmed line to a Leser: section headers go to
 * abschnittBeginnen, and "key=value" lines go to wert and objektWert. Small parsers such as zahl,
 * inhalt, bedingung and zellen turn values into the structs of Layout.h. Any check that fails
 * throws Ungueltig through fehler; LayoutLesen catches it and returns nullopt with the reason.
 * When the whole file is accepted, the last table is flushed and every variable name the layout
 * refers to is gathered into benutzteNamen.
 */
#include "plattform/bericht/Layout.h"
#include "plattform/bericht/Typen.h"

#include "plattform/basis/Ansi.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <cmath>
#include <map>

namespace bericht {

QString ErweiterungVonTyp(int projektTyp)
{
    // Any other project type gives an empty string, so callers cannot build an extension from an
    // unknown type.
    switch (projektTyp) {
    case LL_PROJECT_LABEL: return QStringLiteral("LBL");
    case LL_PROJECT_LIST: return QStringLiteral("LST");
    case LL_PROJECT_CARD: return QStringLiteral("CRD");
    default: return {};
    }
}

int TypVonErweiterung(const QString& pfad)
{
    // Only the last four characters are compared, without regard to case: "bericht.lst" gives
    // LL_PROJECT_LIST, and a path with no known extension gives 0.
    const QString e = pfad.right(4).toUpper();
    if (e == QLatin1String(".LST"))
        return LL_PROJECT_LIST;
    if (e == QLatin1String(".CRD"))
        return LL_PROJECT_CARD;
    if (e == QLatin1String(".LBL"))
        return LL_PROJECT_LABEL;
    return 0;
}

const Objekt* Layout::tabelle() const
{
    // The first table wins; abschnittBeginnen refuses a second one, so there is at most one.
    for (const Objekt& o : objekte)
        if (o.art == Objekt::Tabelle)
            return &o;
    return nullptr;
}

namespace {

// Limits that keep a hostile file from eating the machine; no real layout comes near them.
constexpr qsizetype MaxDateigroesse = 4 * 1024 * 1024;
constexpr std::size_t MaxObjekte = 5000;
constexpr int MaxZeilenNr = 99;
constexpr std::size_t MaxSpalten = 60;
constexpr qsizetype MaxNamenslaenge = 200;
// Every number read through zahl, including positions, sizes and margins, must lie within plus or
// minus this bound.
constexpr double MaxMass = 3000;   // mm

// The only exception type the parsers throw; LayoutLesen catches it and nothing else.
struct Ungueltig {
    QString grund;
};

// Marked noreturn so parsers such as ausrichtung can end on a fehler call without a return
// statement.
[[noreturn]] void fehler(const QString& grund) { throw Ungueltig{grund}; }

double zahl(const QString& t)
{
    QString s = t.trimmed();
    // A decimal comma is accepted here, but only for single values: "Staerke=0,5" reads as 0.5,
    // while in comma lists the comma separates values.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < -MaxMass || d > MaxMass)
        fehler(QStringLiteral("Keine gültige Zahl: %1").arg(t.left(40)));
    return d;
}

std::vector<double> zahlen(const QString& t, std::size_t max)
{
    std::vector<double> z;
    // An empty or blank text still yields one empty part, which zahl rejects, so a list is never
    // empty. The count is checked before each push, so exactly max values pass and one more
    // throws.
    for (const QString& teil : t.split(QLatin1Char(','))) {
        if (z.size() >= max)
            fehler(QStringLiteral("Zu viele Werte: %1").arg(t.left(40)));
        z.push_back(zahl(teil));
    }
    return z;
}

QRectF rechteck(const QString& t)
{
    const auto z = zahlen(t, 4);
    // Width and height may be zero but not negative, and left and top may be negative down to
    // -MaxMass.
    if (z.size() != 4 || z[2] < 0 || z[3] < 0)
        fehler(QStringLiteral("Position braucht links, oben, Breite, Höhe: %1").arg(t.left(40)));
    return QRectF(z[0], z[1], z[2], z[3]);
}

bool wahr(const QString& t)
{
    const QString s = t.trimmed().toLower();
    // Only "1", "ja" and "true" (any case) count as true; every other text, including typos, reads
    // as false without an error.
    return s == QLatin1String("1") || s == QLatin1String("ja") || s == QLatin1String("true");
}

QColor farbe(const QString& t)
{
    // Uses QColor's string parsing, so names such as "red" and "#rrggbb" forms are accepted.
    QColor c(t.trimmed());
    if (!c.isValid())
        fehler(QStringLiteral("Keine Farbe: %1").arg(t.left(40)));
    return c;
}

Schrift schrift(const QString& t)
{
    Schrift s;
    // At most four comma parts: family, size and up to two marks. For ",14,fett" the family stays
    // empty and the size is 14; an empty size field leaves groesse at 0.
    const QStringList teile = t.split(QLatin1Char(','));
    if (teile.size() > 4)
        fehler(QStringLiteral("Schrift: %1").arg(t.left(40)));
    s.familie = teile.value(0).trimmed().left(MaxNamenslaenge);
    if (teile.size() > 1 && !teile[1].trimmed().isEmpty()) {
        s.groesse = zahl(teile[1]);
        if (s.groesse < 2 || s.groesse > 200)
            fehler(QStringLiteral("Schriftgröße: %1").arg(teile[1]));
    }
    for (int i = 2; i < teile.size(); ++i) {
        const QString m = teile[i].trimmed().toLower();
        if (m == QLatin1String("fett"))
            s.fett = true;
        else if (m == QLatin1String("kursiv"))
            s.kursiv = true;
        else if (!m.isEmpty())
            fehler(QStringLiteral("Schrift: %1").arg(t.left(40)));
    }
    return s;
}

QString name(const QString& t)
{
    const QString n = t.trimmed();
    // The name is trimmed first, so inner blanks, umlauts and dots survive, but a name of only
    // blanks is rejected.
    if (n.isEmpty() || n.size() > MaxNamenslaenge)
        fehler(QStringLiteral("Ungültiger Name: %1").arg(t.left(40)));
    return n;
}

Inhalt inhalt(const QString& t)
{
    Inhalt ergebnis;
    QString literal;
    const auto literalAbschliessen = [&] {
        if (!literal.isEmpty())
            ergebnis.teile.push_back({false, literal, {}});
        literal.clear();
    };
    // Scans once, collecting literal text until a placeholder starts. "Summe {@Summe01:geld}"
    // gives a literal "Summe " followed by a name "@Summe01" with format "geld". An empty text
    // gives no parts, so leer() is true.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('{')) {
            // "{{" stands for one literal "{" and does not open a placeholder.
            if (i + 1 < t.size() && t[i + 1] == QLatin1Char('{')) {
                literal += c;
                ++i;
                continue;
            }
            // The placeholder ends at the next "}", and its name and format are both taken from
            // between the braces.
            const qsizetype ende = t.indexOf(QLatin1Char('}'), i + 1);
            if (ende < 0)
                fehler(QStringLiteral("Platzhalter ohne \"}\": %1").arg(t.mid(i, 40)));
            const QString innen = t.mid(i + 1, ende - i - 1);
            if (innen.contains(QLatin1Char('{')))
                fehler(QStringLiteral("Platzhalter im Platzhalter: %1").arg(t.mid(i, 40)));
            const qsizetype doppelpunkt = innen.indexOf(QLatin1Char(':'));
            literalAbschliessen();
            ergebnis.teile.push_back({true, name(doppelpunkt < 0 ? innen : innen.left(doppelpunkt)),
                                      doppelpunkt < 0 ? QString() : innen.mid(doppelpunkt + 1).trimmed().left(60)});
            // The loop's ++i then continues just after the closing brace.
            i = ende;
        } else if (c == QLatin1Char('\\') && i + 1 < t.size() && t[i + 1] == QLatin1Char('n')) {
            literal += QLatin1Char('\n');   // a line break inside one text object
            ++i;
        } else if (c == QLatin1Char('}')) {
            // Both "}}" and a lone "}" outside a placeholder produce one literal "}".
            if (i + 1 < t.size() && t[i + 1] == QLatin1Char('}'))
                ++i;
            literal += c;
        } else {
            literal += c;
        }
    }
    literalAbschliessen();
    return ergebnis;
}

Bedingung bedingung(const QString& t)
{
    Bedingung b;
    QString s = t.trimmed();
    // An empty condition keeps the default: empty name with Wahr, which the header defines as
    // always true.
    if (s.isEmpty())
        return b;
    if (s.startsWith(QLatin1Char('!'))) {
        b.nicht = true;
        s = s.mid(1);
    }
    // "<>" is tried before "=", so "A<>B=C" compares A unequal to the value "B=C".
    qsizetype pos = s.indexOf(QLatin1String("<>"));
    if (pos >= 0) {
        b.vergleich = Bedingung::Ungleich;
        b.name = name(s.left(pos));
        b.wert = s.mid(pos + 2).trimmed();
        return b;
    }
    pos = s.indexOf(QLatin1Char('='));
    if (pos >= 0) {
        b.vergleich = Bedingung::Gleich;
        b.name = name(s.left(pos));
        b.wert = s.mid(pos + 1).trimmed();
        return b;
    }
    // With no operator, the whole text is the name, tested for truth.
    b.name = name(s);
    return b;
}

std::vector<Zelle> zellen(const QString& t, std::size_t spalten)
{
    std::vector<Zelle> z;
    // Each "|" starts a cell. Leading marks may come in any order, and the last alignment mark
    // wins: "!>Betrag" is bold, right-aligned, with content "Betrag". Scanning stops at the first
    // other character, and the part is not trimmed first.
    for (const QString& teil : t.split(QLatin1Char('|'))) {
        if (z.size() >= MaxSpalten)
            fehler(QStringLiteral("Zu viele Zellen"));
        Zelle zelle;
        qsizetype i = 0;
        for (; i < teil.size(); ++i) {
            const QChar c = teil[i];
            if (c == QLatin1Char('>'))
                zelle.ausrichtung = Ausrichtung::Rechts;
            else if (c == QLatin1Char('^'))
                zelle.ausrichtung = Ausrichtung::Mitte;
            else if (c == QLatin1Char('<'))
                zelle.ausrichtung = Ausrichtung::Links;
            else if (c == QLatin1Char('!'))
                zelle.fett = true;
            else
                break;
        }
        zelle.inhalt = inhalt(teil.mid(i));
        z.push_back(std::move(zelle));
    }
    // The column check applies only when spalten is non-zero. objektWert passes the Spalten= count
    // known at that moment, so rows written before Spalten= are not checked against it.
    if (spalten > 0 && z.size() > spalten)
        fehler(QStringLiteral("Mehr Zellen als Spalten: %1").arg(t.left(40)));
    return z;
}

Ausrichtung ausrichtung(const QString& t)
{
    const QString s = t.trimmed().toLower();
    if (s == QLatin1String("rechts"))
        return Ausrichtung::Rechts;
    if (s == QLatin1String("mitte"))
        return Ausrichtung::Mitte;
    // An empty value falls back to left alignment instead of an error.
    if (s == QLatin1String("links") || s.isEmpty())
        return Ausrichtung::Links;
    fehler(QStringLiteral("Ausrichtung: %1").arg(t.left(40)));
}

QSizeF papier(const QString& t)
{
    // Named formats are compared without regard to case. Any other text must be two numbers, width
    // then height in mm, each at least 20.
    const QString s = t.trimmed().toUpper();
    if (s == QLatin1String("A4"))
        return {210, 297};
    if (s == QLatin1String("A4QUER"))
        return {297, 210};
    if (s == QLatin1String("A5"))
        return {148, 210};
    if (s == QLatin1String("A5QUER"))
        return {210, 148};
    const auto z = zahlen(t, 2);
    if (z.size() != 2 || z[0] < 20 || z[1] < 20)
        fehler(QStringLiteral("Papierformat: %1").arg(t.left(40)));
    return {z[0], z[1]};
}

// Only placeholder names are collected; literal parts and formats are skipped.
void namenSammeln(const Inhalt& i, QSet<QString>& n)
{
    for (const auto& t : i.teile)
        if (t.istName)
            n.insert(t.text);
}

// One row key of a table: "Kopf3", "Daten1.Bedingung" ...
bool tabellenSchluessel(const QString& schluessel, QString& art, int& nr, QString& eigenschaft)
{
    // The prefix match ignores case, but art is set to these exact spellings, which objektWert
    // compares case-sensitively.
    static const QString arten[] = {QStringLiteral("Kopf"), QStringLiteral("Daten"), QStringLiteral("Fuss")};
    for (const QString& a : arten) {
        if (!schluessel.startsWith(a, Qt::CaseInsensitive))
            continue;
        // "Daten1.Bedingung" gives art "Daten", nr 1 and eigenschaft "bedingung". A key with a
        // known prefix but a bad number, such as "Kopfx" or "Kopf0", throws instead of being
        // ignored.
        QString rest = schluessel.mid(a.size());
        const qsizetype punkt = rest.indexOf(QLatin1Char('.'));
        eigenschaft = punkt < 0 ? QString() : rest.mid(punkt + 1).toLower();
        if (punkt >= 0)
            rest = rest.left(punkt);
        bool ok = false;
        nr = rest.toInt(&ok);
        if (!ok || nr < 1 || nr > MaxZeilenNr)
            fehler(QStringLiteral("Zeilennummer: %1").arg(schluessel.left(40)));
        art = a;
        return true;
    }
    return false;
}

// Holds the parsing state across lines: the layout being built, the current section, and the
// object that receives its keys.
struct Leser {
    Layout l;
    // Set only by a Text= key in [Description]; LayoutLesen rejects files without it.
    bool beschreibung = false;
    // Rows are kept by row number until the table is closed, so "Kopf2" written before "Kopf1"
    // still ends up second, and several keys with the same number fill one row.
    std::map<int, Tabellenzeile> kopf, daten, fuss;
    // Points into l.objekte and is only ever set to its last element right after emplace_back, so
    // a reallocation never leaves it pointing at an older element.
    Objekt* objekt = nullptr;
    QString abschnitt;

    // Must run whenever a section ends and once after the last line; otherwise the collected rows
    // never reach the table. The maps are cleared even when the current object is not a table.
    void tabelleAbschliessen()
    {
        if (objekt && objekt->art == Objekt::Tabelle) {
            for (auto& [nr, z] : kopf)
                objekt->kopf.push_back(std::move(z));
            for (auto& [nr, z] : daten)
                objekt->daten.push_back(std::move(z));
            for (auto& [nr, z] : fuss)
                objekt->fuss.push_back(std::move(z));
        }
        kopf.clear();
        daten.clear();
        fuss.clear();
    }

    void abschnittBeginnen(const QString& kopfzeile)
    {
        // Flushing happens before objekt is reset, because the flush writes into the object that
        // is ending.
        tabelleAbschliessen();
        objekt = nullptr;
        // "[Text:Titel]" gives inner "Text:Titel", type "text" and name "Titel". A header without
        // a colon must be one of four plain sections, so "[Tabelle]" alone is rejected.
        const QString inner = kopfzeile.mid(1, kopfzeile.size() - 2).trimmed();
        const qsizetype doppelpunkt = inner.indexOf(QLatin1Char(':'));
        const QString art = (doppelpunkt < 0 ? inner : inner.left(doppelpunkt)).trimmed().toLower();
        if (doppelpunkt < 0) {
            if (art == QLatin1String("description") || art == QLatin1String("seite") || art == QLatin1String("summen")
                || art == QLatin1String("etikett")) {
                abschnitt = art;
                return;
            }
            fehler(QStringLiteral("Unbekannter Abschnitt: %1").arg(kopfzeile.left(40)));
        }
        static const std::pair<const char*, Objekt::Art> arten[] = {
            {"text", Objekt::Text},   {"linie", Objekt::Linie}, {"rechteck", Objekt::Rechteck},
            {"bild", Objekt::Bild},   {"pdf", Objekt::Pdf},     {"tabelle", Objekt::Tabelle}};
        for (const auto& [n, a] : arten) {
            if (art == QLatin1String(n)) {
                if (l.objekte.size() >= MaxObjekte)
                    fehler(QStringLiteral("Zu viele Objekte"));
                if (a == Objekt::Tabelle && l.tabelle())
                    fehler(QStringLiteral("Nur eine Tabelle je Bericht"));
                l.objekte.emplace_back();
                objekt = &l.objekte.back();
                objekt->art = a;
                // The name may be empty, as in "[Text:]"; it is cut to MaxNamenslaenge.
                objekt->name = inner.mid(doppelpunkt + 1).trimmed().left(MaxNamenslaenge);
                abschnitt = QStringLiteral("objekt");
                return;
            }
        }
        fehler(QStringLiteral("Unbekannter Abschnitt: %1").arg(kopfzeile.left(40)));
    }

    void wert(const QString& schluessel, const QString& w)
    {
        // Keys are compared in lower case, so "Format" and "FORMAT" are the same. Unknown keys in
        // the plain sections are ignored.
        const QString k = schluessel.toLower();
        if (abschnitt == QLatin1String("description")) {
            if (k == QLatin1String("text")) {
                l.beschreibung = w.left(1024);
                beschreibung = true;
            }
        } else if (abschnitt == QLatin1String("seite")) {
            if (k == QLatin1String("format"))
                l.papier = papier(w);
            else if (k == QLatin1String("schrift")) {
                const Schrift s = schrift(w);
                if (!s.familie.isEmpty())
                    l.schrift.familie = s.familie;
                // Family and size replace the page font only when they are given, but fett and
                // kursiv are always replaced, so "Schrift=Arial" clears bold.
                if (s.groesse > 0)
                    l.schrift.groesse = s.groesse;
                l.schrift.fett = s.fett;
                l.schrift.kursiv = s.kursiv;
            }
        } else if (abschnitt == QLatin1String("summen")) {
            if (l.summen.size() >= MaxObjekte)
                fehler(QStringLiteral("Zu viele Summen"));
            // Here the key itself is the sum's name, in its original case, and the value is the
            // variable it adds up.
            l.summen.push_back({name(schluessel), name(w)});
        } else if (abschnitt == QLatin1String("etikett")) {
            Etikett& e = l.etikett;
            if (k == QLatin1String("groesse")) {
                const auto z = zahlen(w, 2);
                if (z.size() != 2 || z[0] < 5 || z[1] < 5)
                    fehler(QStringLiteral("Etikettgröße"));
                e.groesse = {z[0], z[1]};
            } else if (k == QLatin1String("spalten") || k == QLatin1String("zeilen")) {
                const double d = zahl(w);
                if (d < 1 || d > 50)
                    fehler(QStringLiteral("Etiketten je Seite"));
                (k == QLatin1String("spalten") ? e.spalten : e.zeilen) = static_cast<int>(d);
            } else if (k == QLatin1String("abstand")) {
                const auto z = zahlen(w, 2);
                if (z.size() != 2)
                    fehler(QStringLiteral("Etikettabstand"));
                e.abstand = {z[0], z[1]};
            } else if (k == QLatin1String("rand")) {
                const auto z = zahlen(w, 2);
                if (z.size() != 2)
                    fehler(QStringLiteral("Etikettrand"));
                e.rand = {z[0], z[1]};
            }
        } else if (objekt) {
            // Entries in an object section go to objektWert, with the lower-case key for matching
            // and the original key for table rows.
            objektWert(k, schluessel, w);
        } else {
            fehler(QStringLiteral("Eintrag vor dem ersten Abschnitt"));
        }
    }

    void objektWert(const QString& k, const QString& schluessel, const QString& w)
    {
        Objekt& o = *objekt;
        // These keys apply to every object type. On a non-table object an unknown key falls
        // through and is ignored.
        if (k == QLatin1String("position"))
            o.position = rechteck(w);
        else if (k == QLatin1String("schrift"))
            o.schrift = schrift(w);
        else if (k == QLatin1String("ausrichtung"))
            o.ausrichtung = ausrichtung(w);
        else if (k == QLatin1String("inhalt"))
            o.inhalt = inhalt(w);
        else if (k == QLatin1String("bedingung"))
            o.bedingung = bedingung(w);
        else if (k == QLatin1String("amseitenende"))
            o.amSeitenende = wahr(w);
        else if (k == QLatin1String("staerke")) {
            o.staerke = zahl(w);
            if (o.staerke < 0 || o.staerke > 20)
                fehler(QStringLiteral("Linienstärke"));
        } else if (k == QLatin1String("rahmen"))
            o.rahmen = wahr(w);
        else if (k == QLatin1String("farbe"))
            o.farbe = farbe(w);
        else if (k == QLatin1String("hintergrund"))
            o.hintergrund = farbe(w);
        else if (k == QLatin1String("quelle"))
            o.quelle = name(w);
        else if (k == QLatin1String("datei")) {
            // Only a bare file name: a picture of the layout lies in the report folder.
            const QString d = w.trimmed();
            // Rejects separators, a drive colon and a leading dot (which also covers ".."), so the
            // value can only name a file directly in the report folder.
            if (d.isEmpty() || d.contains(QLatin1Char('/')) || d.contains(QLatin1Char('\\')) || d.contains(QLatin1Char(':'))
                || d.startsWith(QLatin1Char('.')) || d.size() > MaxNamenslaenge)
                fehler(QStringLiteral("Bilddatei nur als Dateiname im Berichtsordner: %1").arg(d.left(40)));
            o.datei = d;
        } else if (o.art == Objekt::Tabelle && k == QLatin1String("spalten")) {
            o.spalten = zahlen(w, MaxSpalten);
            for (double s : o.spalten)
                if (s < 0)
                    fehler(QStringLiteral("Spaltenbreite"));
        } else if (o.art == Objekt::Tabelle && k == QLatin1String("zeilenabstand")) {
            o.zeilenAbstand = zahl(w);
            if (o.zeilenAbstand < 0.5 || o.zeilenAbstand > 8)
                fehler(QStringLiteral("Zeilenabstand"));
        } else if (o.art == Objekt::Tabelle) {
            QString art;
            QString eigenschaft;
            int nr = 0;
            // Keys that are not rows, such as "Name=", are ignored without an error.
            if (!tabellenSchluessel(schluessel, art, nr, eigenschaft))
                return;
            auto& zeilen = art == QLatin1String("Kopf") ? kopf : art == QLatin1String("Daten") ? daten : fuss;
            // operator[] creates the row on first use, so a property key may come before the row's
            // cells.
            Tabellenzeile& z = zeilen[nr];
            if (eigenschaft.isEmpty())
                z.zellen = zellen(w, o.spalten.size());
            else if (eigenschaft == QLatin1String("bedingung"))
                z.bedingung = bedingung(w);
            else if (eigenschaft == QLatin1String("linieoben"))
                z.linieOben = wahr(w);
            else if (eigenschaft == QLatin1String("linieunten"))
                z.linieUnten = wahr(w);
            else if (eigenschaft == QLatin1String("fett"))
                z.fett = wahr(w);
            else if (eigenschaft == QLatin1String("hintergrund"))
                z.hintergrund = farbe(w);
            else
                fehler(QStringLiteral("Unbekannte Zeileneigenschaft: %1").arg(schluessel.left(40)));
        }
    }
};

} // namespace

QString LayoutText(const QByteArray& bytes)
{
    QByteArrayView b(bytes);
    // A UTF-8 byte order mark is removed before decoding and does not become text.
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(b);
    // On any invalid UTF-8 sequence the whole text is decoded again with basis::AnsiDekodieren;
    // the two encodings are never mixed.
    if (utf8.hasError())
        t = basis::AnsiDekodieren(b);
    return t;
}

std::optional<Layout> LayoutLesen(const QByteArray& bytes, QString* grund)
{
    try {
        // Size and NUL checks run before decoding. The NUL check also turns away UTF-16 files,
        // which hold NUL bytes.
        if (bytes.size() > MaxDateigroesse)
            fehler(QStringLiteral("Datei zu groß"));
        if (bytes.contains('\0'))
            fehler(QStringLiteral("Keine Textdatei"));
        const QString text = LayoutText(bytes);
        Leser leser;
        bool erste = true;
        // trimmed removes a trailing "\r", so both LF and CRLF line ends work.
        for (QStringView zeile : QStringView(text).split(QLatin1Char('\n'))) {
            const QString z = zeile.trimmed().toString();
            if (z.isEmpty() || z.startsWith(QLatin1Char(';')))
                continue;
            if (erste) {
                // The first line that is neither blank nor a comment must be "[Description]" in
                // any case; a BOM has already been removed.
                if (z.compare(QLatin1String("[Description]"), Qt::CaseInsensitive) != 0)
                    fehler(QStringLiteral("Die Datei beginnt nicht mit [Description]"));
                erste = false;
            }
            if (z.startsWith(QLatin1Char('['))) {
                if (!z.endsWith(QLatin1Char(']')))
                    fehler(QStringLiteral("Abschnitt ohne \"]\": %1").arg(z.left(40)));
                leser.abschnittBeginnen(z);
                continue;
            }
            const qsizetype gleich = z.indexOf(QLatin1Char('='));
            // A line must have "=" after at least one character, so "=x" fails. Only the first "="
            // splits, so values like "Bedingung=a=b" keep theirs.
            if (gleich <= 0)
                fehler(QStringLiteral("Zeile ohne \"=\": %1").arg(z.left(40)));
            leser.wert(z.left(gleich).trimmed(), z.mid(gleich + 1).trimmed());
        }
        if (erste || !leser.beschreibung)
            fehler(QStringLiteral("[Description] mit Text= fehlt"));
        // Flushes the rows of a table that was the last section.
        leser.tabelleAbschliessen();
        Layout& l = leser.l;
        // Collects every name the layout reads: placeholders, conditions and Bild/PDF sources of
        // objects, cells and row conditions of tables, and the sources of sums. Sum names and
        // formats are not added.
        for (const Objekt& o : l.objekte) {
            namenSammeln(o.inhalt, l.benutzteNamen);
            if (!o.bedingung.name.isEmpty())
                l.benutzteNamen.insert(o.bedingung.name);
            if (!o.quelle.isEmpty())
                l.benutzteNamen.insert(o.quelle);
            for (const auto* zeilen : {&o.kopf, &o.daten, &o.fuss})
                for (const Tabellenzeile& z : *zeilen) {
                    for (const Zelle& c : z.zellen)
                        namenSammeln(c.inhalt, l.benutzteNamen);
                    if (!z.bedingung.name.isEmpty())
                        l.benutzteNamen.insert(z.bedingung.name);
                }
        }
        for (const Summe& s : l.summen)
            l.benutzteNamen.insert(s.quelle);
        return std::move(l);
    } catch (const Ungueltig& u) {
        if (grund)
            *grund = u.grund;
        return std::nullopt;
    }
}

QString LayoutVorlage(int projektTyp, const QString& beschreibung)
{
    // The description goes into both Text= and the title, so the result passes LayoutLesen's
    // [Description] check.
    QString t = QStringLiteral("[Description]\nText=%1\n\n[Seite]\nFormat=A4\nSchrift=DejaVu Sans,9\n\n").arg(beschreibung);
    // Labels get label geometry and one text object with empty content; cards get a title; every
    // other type gets a title and a one-column table.
    if (projektTyp == LL_PROJECT_LABEL)
        t += QStringLiteral("[Etikett]\nGroesse=70,37\nSpalten=3\nZeilen=8\n\n"
                            "[Text:Etikett]\nPosition=4,4,62,29\nInhalt=\n");
    else if (projektTyp == LL_PROJECT_CARD)
        t += QStringLiteral("[Text:Titel]\nPosition=20,20,170,10\nSchrift=,14,fett\nInhalt=%1\n").arg(beschreibung);
    else
        t += QStringLiteral("[Text:Titel]\nPosition=20,15,170,10\nSchrift=,14,fett\nInhalt=%1\n\n"
                            "[Tabelle:Liste]\nPosition=20,30,170,250\nSpalten=170\nKopf1=!Spalte\nKopf1.LinieUnten=1\nDaten1=\n")
                 .arg(beschreibung);
    return t;
}

QString DruckerDateiVon(const QString& projektPfad)
{
    // Replaces the last character with "P": "bericht.lst" becomes "bericht.lsP". An empty path
    // gives an empty string.
    return projektPfad.isEmpty() ? QString() : projektPfad.left(projektPfad.size() - 1) + QLatin1Char('P');
}

QStringList DruckerAusDatei(const QString& druckerDatei)
{
    QStringList namen;
    QFile f(druckerDatei);
    // A file that cannot be opened yields an empty list, not an error.
    if (!f.open(QIODevice::ReadOnly))
        return namen;
    const QByteArray b = f.read(1024 * 1024);
    QString t = basis::AnsiDekodieren(b);
    // The text is first decoded as single-byte. If the key is not found, the bytes are decoded
    // again as UTF-16LE, where each ASCII character of the key is followed by a NUL byte.
    if (!t.contains(QLatin1String("DeviceName="), Qt::CaseInsensitive)) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        t = utf16.decode(b);
    }
    static const QString schluessel = QStringLiteral("DeviceName=");
    qsizetype pos = 0;
    while ((pos = t.indexOf(schluessel, pos, Qt::CaseInsensitive)) >= 0) {
        // For DeviceName="HP LaserJet" the extra 1 skips the quote, so the name runs up to the
        // next quote: HP LaserJet.
        const qsizetype anfang = pos + schluessel.size() + 1;   // after the opening quote
        const qsizetype ende = t.indexOf(QLatin1Char('"'), anfang);
        if (ende < 0)
            break;
        namen << t.mid(anfang, ende - anfang);
        // Searching on from the closing quote finds the next entry. An entry with no closing quote
        // ends the scan.
        pos = ende;
    }
    return namen;
}

} // namespace bericht
