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
    if (!url)
        return nullptr;
    QString u = QString::fromUtf8(url);
    if (u.startsWith(u"file://"_s))
        u = u.mid(7);
    if (u.contains(u"://"_s) || !QFile::exists(u))
        return nullptr;
    return xmlNewInputFromFile(ctxt, QFile::encodeName(u).constData());
}

void einrichten()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(nurLokal);
    });
}

// The schema checker's frequent messages in German; anything else stays as libxml2 words it.
QString deutsch(QString m)
{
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
    };
    for (const auto& [muster, ersatz] : tabelle) {
        if (muster.match(m).hasMatch()) {
            m.replace(muster, ersatz);
            break;
        }
    }
    return m;
}

QString meldung(const xmlError* e)
{
    if (!e)
        return u"Unbekannter Fehler"_s;
    QString m = QString::fromUtf8(e->message ? e->message : "").trimmed();
    return u"Zeile %1: %2"_s.arg(e->line).arg(deutsch(m));
}

void sammeln(void* ziel, xmlErrorPtr e)
{
    auto* liste = static_cast<QStringList*>(ziel);
    if (liste->size() < 200)
        liste->append(meldung(e));
}

} // namespace

Dok xmlLesen(const QByteArray& text, QString& fehler)
{
    einrichten();
    fehler.clear();
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) {
        fehler = u"Zeile 0: kein Speicher"_s;
        return nullptr;
    }
    // Neither XML_PARSE_NOENT nor XML_PARSE_DTDLOAD: entities stay unexpanded, nothing is fetched.
    const int optionen = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    Dok dok(xmlCtxtReadMemory(ctxt.get(), text.constData(), static_cast<int>(text.size()), "dokument.xml", "UTF-8", optionen));
    if (!dok || !ctxt->wellFormed) {
        fehler = meldung(xmlCtxtGetLastError(ctxt.get()));
        return nullptr;
    }
    if (dok->intSubset || dok->extSubset) {
        fehler = u"Zeile %1: Eine DTD (DOCTYPE) ist im Dokument nicht erlaubt."_s.arg(
            dok->intSubset ? xmlGetLineNo(reinterpret_cast<xmlNode*>(dok->intSubset)) : 1);
        return nullptr;
    }
    if (!xmlDocGetRootElement(dok.get())) {
        fehler = u"Zeile 1: Das Dokument hat kein Wurzelelement."_s;
        return nullptr;
    }
    return dok;
}

bool schemaPruefen(xmlDoc* dok, const QString& xsdPfad, QStringList& befunde)
{
    einrichten();
    const QByteArray pfad = QFile::encodeName(xsdPfad);
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> pc(xmlSchemaNewParserCtxt(pfad.constData()),
                                                                                 xmlSchemaFreeParserCtxt);
    if (!pc)
        return false;
    QStringList schemaFehler;
    xmlSchemaSetParserStructuredErrors(pc.get(), sammeln, &schemaFehler);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(xmlSchemaParse(pc.get()), xmlSchemaFree);
    if (!schema) {
        befunde = schemaFehler;
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> vc(xmlSchemaNewValidCtxt(schema.get()),
                                                                              xmlSchemaFreeValidCtxt);
    if (!vc)
        return false;
    xmlSchemaSetValidStructuredErrors(vc.get(), sammeln, &befunde);
    const int r = xmlSchemaValidateDoc(vc.get(), dok);
    if (r != 0 && befunde.isEmpty())
        befunde << u"Das Dokument entspricht nicht dem Schema."_s;
    return true;
}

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

QString knotenText(xmlNode* n)
{
    if (!n)
        return QString();
    xmlChar* t = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return s;
}

QString elementText(xmlNode* von, const char* name, bool* gefunden)
{
    xmlNode* n = elementSuchen(von, name);
    if (gefunden)
        *gefunden = n != nullptr;
    return knotenText(n);
}

} // namespace eric::intern
