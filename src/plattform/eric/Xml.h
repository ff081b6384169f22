#pragma once
// Safe parsing and schema checks with libxml2 for the ELSTER stand-in: no network, no DTD, no
// external entities; a document that carries a DOCTYPE is refused.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <libxml/tree.h>
#include <memory>

namespace eric::intern {

struct DokLoescher {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Dok = std::unique_ptr<xmlDoc, DokLoescher>;

// The parsed document, or nullptr with `fehler` holding "Zeile n: ..." of the first problem.
Dok xmlLesen(const QByteArray& text, QString& fehler);
// Validates against the schema file; the findings ("Zeile n: ...") go into `befunde`. False when
// the schema itself cannot be read (then befunde holds why).
bool schemaPruefen(xmlDoc* dok, const QString& xsdPfad, QStringList& befunde);
// The text of the first element with this local name below `von` (document order), or empty.
QString elementText(xmlNode* von, const char* name, bool* gefunden = nullptr);
xmlNode* elementSuchen(xmlNode* von, const char* name);
QString knotenText(xmlNode* n);

} // namespace eric::intern
