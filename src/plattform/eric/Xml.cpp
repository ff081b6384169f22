/*
 * Parses XML text with libxml2 into a Dok, checks a parsed document against an XSD file, and finds
 * element text in it. xmlLesen and schemaPruefen both call einrichten first, so the parser is
 * initialised and the local-only entity loader is installed once per process before any parse.
 * Every parser or schema error passes through meldung, which puts "Zeile n: " in front of a German
 * text from deutsch. During a schema check, sammeln is the libxml2 callback that adds these texts
 * to a QStringList. elementText combines the depth-first elementSuchen with knotenText.
 */
#include "plattform/eric/Xml.h"

#include <QFile>
#include <QRegularExpression>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>
#include <mutex>

using namespace Qt::StringLiterals;

namespace eric::intern {

namespace {

// External resources (schema imports) only from local files; never from a network address.
xmlParserInputPtr nurLokal(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    (void)id;
    // A null URL gets no input, so libxml2 loads nothing.
    if (!url)
        return nullptr;
    QString u = QString::fromUtf8(url);
    if (u.startsWith(u"file://"_s))
        u = u.mid(7);
    if (u.contains(u"://"_s) || !QFile::exists(u))
        return nullptr;
    // The path is turned back into the file system's encoding for libxml2.
    return xmlNewInputFromFile(ctxt, QFile::encodeName(u).constData());
}

// Idempotent: std::call_once runs the body exactly once, even when several threads call at the
// same moment.
void einrichten()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        xmlInitParser();
        // The loader is process-wide in libxml2, so it also governs schema imports read during
        // schemaPruefen.
        xmlSetExternalEntityLoader(nurLokal);
    });
}

// libxml2's messages in German: the schema checker's and the parser's frequent ones by their text,
// anything else by a German sentence with libxml2's error number, so that no English text of the
// library reaches the user.
QString deutsch(QString m, const xmlError* e)
{
    // "Element 'Steuernummer': ..." and "Element 'X', attribute 'y': ...": the place stays in front.
    static const QRegularExpression ort(u"^(Element '[^']*'(?:, attribute '[^']*')?): (.*)$"_s,
                                        QRegularExpression::DotMatchesEverythingOption);
    // The place prefix ("Element 'X': "), or empty when the message does not start with one.
    QString vorne;
    if (const auto t = ort.match(m); t.hasMatch()) {
        // "Element 'A', attribute 'b': The attribute 'c' is required but missing." gives vorne
        // "Element 'A', Attribut 'b': " and m "The attribute 'c' is required but missing.".
        vorne = t.captured(1).replace(u", attribute '"_s, u", Attribut '"_s) + u": "_s;
        m = t.captured(2).trimmed();
    }
    // Static, so the expressions are compiled once. The first matching entry wins; \1, \2 and \3
    // in the German text stand for the pattern's captures.
    static const std::pair<QRegularExpression, QString> tabelle[] = {
        {QRegularExpression(u"This element is not expected\\. Expected is (one of )?\\( (.*) \\)\\.?$"_s),
         u"Das Element steht hier nicht richtig; erwartet wird: \\2."_s},
        {QRegularExpression(u"This element is not expected\\.$"_s), u"Das Element steht hier nicht richtig."_s},
        {QRegularExpression(u"Missing child element\\(s\\)\\. Expected is (one of )?\\( (.*) \\)\\.?$"_s),
         u"Es fehlt ein Element; erwartet wird: \\2."_s},
        {QRegularExpression(u"\\[facet 'pattern'\\] The value '(.*)' is not accepted by the pattern '.*'\\.$"_s),
         u"Der Wert '\\1' hat nicht das verlangte Format."_s},
        {QRegularExpression(u"'(.*)' is not a valid value of the (local |)atomic type.*$"_s), u"Der Wert '\\1' ist ungültig."_s},
        {QRegularExpression(u"\\[facet 'enumeration'\\] The value '(.*)' is not an element of the set \\{(.*)\\}\\.$"_s),
         u"Der Wert '\\1' ist nicht zulässig; zulässig: \\2."_s},
        {QRegularExpression(u"The (actual )?value '(.*)' does not match the fixed value constraint '(.*)'\\.$"_s),
         u"Der Wert '\\2' muss '\\3' lauten."_s},
        {QRegularExpression(u"The attribute '(.*)' is required but missing\\.$"_s), u"Das Attribut '\\1' fehlt."_s},
        {QRegularExpression(u"\\[facet 'minLength'\\] The value has a length of '0'.*$"_s), u"Der Wert fehlt."_s},
        {QRegularExpression(u"No matching global declaration available for the validation root\\.$"_s),
         u"Das Wurzelelement passt nicht zur Datenart."_s},
        {QRegularExpression(u"^Attribute references external entity '(.*)'$"_s),
         u"Ein Attribut verweist auf die externe Entität '\\1'; externe Entitäten sind nicht erlaubt."_s},
        {QRegularExpression(u"^Entity '(.*)' not defined$"_s), u"Die Entität '\\1' ist nicht definiert."_s},
        {QRegularExpression(u"^Detected an entity reference loop$"_s), u"Die Entitäten verweisen im Kreis aufeinander."_s},
        {QRegularExpression(u"^Opening and ending tag mismatch: (\\S*) line (-?\\d+) and (\\S*)$"_s),
         u"Das End-Tag '\\3' passt nicht zum Element '\\1'."_s},
        {QRegularExpression(u"^Premature end of data in tag (\\S*) line (-?\\d+)$"_s),
         u"Das Dokument endet, bevor das Element '\\1' geschlossen ist."_s},
        {QRegularExpression(u"^Extra content at the end of the document$"_s), u"Hinter dem Wurzelelement folgt weiterer Inhalt."_s},
        {QRegularExpression(u"^Document is empty$"_s), u"Das Dokument ist leer."_s},
        {QRegularExpression(u"^Start tag expected, '<' not found$"_s), u"Das Dokument beginnt nicht mit einem Element."_s},
        {QRegularExpression(u"^Couldn't find end of Start Tag (\\S*).*$"_s), u"Das Start-Tag '\\1' ist nicht abgeschlossen."_s},
        {QRegularExpression(u"^(StartTag: invalid element name|EndTag: '</' not found)$"_s), u"Ein Tag ist fehlerhaft."_s},
        {QRegularExpression(u"^(xmlParseEntityRef: no name|EntityRef: expecting ';')$"_s),
         u"Ein '&' steht ohne gültige Entität (als Text muss es '&amp;' lauten)."_s},
        {QRegularExpression(u"^Excessive depth in document.*$"_s), u"Das Dokument ist zu tief verschachtelt."_s},
        {QRegularExpression(u"^Attribute (\\S*) redefined$"_s), u"Das Attribut '\\1' steht doppelt."_s},
        {QRegularExpression(u"^(Input is not proper UTF-8|Char 0x|PCDATA invalid Char).*$"_s, QRegularExpression::DotMatchesEverythingOption),
         u"Das Dokument enthält ein ungültiges Zeichen."_s},
        {QRegularExpression(u"^(AttValue: .*|attributes construct error|Specification mandates value for attribute .*)$"_s),
         u"Ein Attribut ist fehlerhaft."_s},
    };
    // m.replace rewrites the matched span with the captures filled in. "[facet 'pattern'] The
    // value '12' is not accepted by the pattern 'x'." becomes "Der Wert '12' hat nicht das
    // verlangte Format.".
    for (const auto& [muster, ersatz] : tabelle) {
        if (muster.match(m).hasMatch())
            return vorne + m.replace(muster, ersatz);
    }
    // Nothing in the table: German all the same, with the number that identifies the message.
    const int nummer = e ? e->code : 0;
    // The fallback is chosen by the error's domain: parser, schema (validation or schema parsing),
    // or anything else.
    if (e && e->domain == XML_FROM_PARSER)
        return vorne + u"Das Dokument ist kein wohlgeformtes XML (Fehler %1)."_s.arg(nummer);
    if (e && (e->domain == XML_FROM_SCHEMASV || e->domain == XML_FROM_SCHEMASP))
        return vorne + u"Das Dokument entspricht hier nicht dem Schema (Fehler %1)."_s.arg(nummer);
    return vorne + u"Das Dokument kann nicht gelesen werden (Fehler %1)."_s.arg(nummer);
}

// "Zeile n: " where libxml2 knows the line; nothing where it does not (it reports 0 or -1 then).
QString zeile(int n) { return n > 0 ? u"Zeile %1: "_s.arg(n) : QString(); }

// Turns one libxml2 error record into a single line such as "Zeile 12: Das Attribut 'x' fehlt.".
QString meldung(const xmlError* e)
{
    if (!e)
        return u"Unbekannter Fehler"_s;
    // A null message counts as empty. Trimming keeps a trailing line break out of the text and
    // lets the table's "$" anchors match.
    const QString m = QString::fromUtf8(e->message ? e->message : "").trimmed();
    return zeile(e->line) + deutsch(m, e);
}

// Structured-error callback; ziel is the QStringList given at registration.
void sammeln(void* ziel, xmlErrorPtr e)
{
    auto* liste = static_cast<QStringList*>(ziel);
    // Findings beyond 200 are dropped without notice; validation itself goes on.
    if (liste->size() < 200)
        liste->append(meldung(e));
}

} // namespace

// Returns an owned document or nullptr; on nullptr, fehler holds one German line.
Dok xmlLesen(const QByteArray& text, QString& fehler)
{
    einrichten();
    fehler.clear();
    // The context is freed on every return. The returned document is not tied to it.
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) {
        fehler = u"Für das Lesen des Dokuments fehlt der Speicher."_s;
        return nullptr;
    }
    // Neither XML_PARSE_NOENT nor XML_PARSE_DTDLOAD: entities stay unexpanded, nothing is fetched.
    // XML_PARSE_BIG_LINES: without it a node keeps its line in 16 bits, and a schema finding beyond
    // line 65535 would name line 65535.
    const int optionen = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA | XML_PARSE_BIG_LINES;
    // The bytes are always read as UTF-8. "dokument.xml" is only the name libxml2 uses for the
    // document.
    Dok dok(xmlCtxtReadMemory(ctxt.get(), text.constData(), static_cast<int>(text.size()), "dokument.xml", "UTF-8", optionen));
    // Both checks are needed: a document that is not well-formed is refused even when libxml2
    // returned a tree.
    if (!dok || !ctxt->wellFormed) {
        // The context's last recorded error becomes the message.
        fehler = meldung(xmlCtxtGetLastError(ctxt.get()));
        return nullptr;
    }
    // A DTD is refused only after parsing, whether it is internal or external; NOENT and DTDLOAD
    // being off means it was never expanded or fetched.
    if (dok->intSubset || dok->extSubset) {
        // The declaration's line counted in the text (libxml2 keeps no line for it).
        const qsizetype stelle = text.indexOf("<!DOCTYPE");
        fehler = zeile(stelle < 0 ? 1 : static_cast<int>(text.left(stelle).count('\n')) + 1)
            + u"Eine DTD (DOCTYPE) ist im Dokument nicht erlaubt."_s;
        return nullptr;
    }
    // Callers of the returned document rely on a root element.
    if (!xmlDocGetRootElement(dok.get())) {
        fehler = u"Zeile 1: Das Dokument hat kein Wurzelelement."_s;
        return nullptr;
    }
    // Ownership passes to the caller.
    return dok;
}

// Returns true once validation has run; an empty befunde then means the document fits the schema.
// Returns false when a context cannot be made (befunde unchanged) or the schema does not parse.
bool schemaPruefen(xmlDoc* dok, const QString& xsdPfad, QStringList& befunde)
{
    einrichten();
    // The path goes to libxml2 in the file system's encoding.
    const QByteArray pfad = QFile::encodeName(xsdPfad);
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> pc(xmlSchemaNewParserCtxt(pfad.constData()),
                                                                                 xmlSchemaFreeParserCtxt);
    if (!pc)
        return false;
    QStringList schemaFehler;
    // Schema-parsing errors go into a separate list, which is handed over only when parsing fails;
    // those of a successful parse are dropped.
    xmlSchemaSetParserStructuredErrors(pc.get(), sammeln, &schemaFehler);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(xmlSchemaParse(pc.get()), xmlSchemaFree);
    if (!schema) {
        befunde = schemaFehler;
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> vc(xmlSchemaNewValidCtxt(schema.get()),
                                                                              xmlSchemaFreeValidCtxt);
    // befunde is left unchanged here.
    if (!vc)
        return false;
    // Findings are appended; befunde is not cleared first.
    xmlSchemaSetValidStructuredErrors(vc.get(), sammeln, &befunde);
    const int r = xmlSchemaValidateDoc(vc.get(), dok);
    // A failed validation that produced no message still yields one general finding, so a caller
    // never sees an empty list for an invalid document.
    if (r != 0 && befunde.isEmpty())
        befunde << u"Das Dokument entspricht nicht dem Schema."_s;
    return true;
}

// Depth first in document order: each element is checked before its children, and the children
// before the next sibling of von. Only element nodes match, by their name without namespace
// prefix.
xmlNode* elementSuchen(xmlNode* von, const char* name)
{
    for (xmlNode* n = von; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0)
            return n;
        if (xmlNode* k = elementSuchen(n->children, name))
            return k;
    }
    return nullptr;
}

// Null gives an empty string.
QString knotenText(xmlNode* n)
{
    if (!n)
        return QString();
    // libxml2 joins the text of all descendants. The copy is freed with xmlFree once it has been
    // turned into a QString.
    xmlChar* t = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return s;
}

// The pointer gefunden lets a caller tell a missing element from an empty one, since both return
// an empty string.
QString elementText(xmlNode* von, const char* name, bool* gefunden)
{
    xmlNode* n = elementSuchen(von, name);
    if (gefunden)
        *gefunden = n != nullptr;
    return knotenText(n);
}

} // namespace eric::intern
