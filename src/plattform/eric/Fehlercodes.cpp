/*
 * Maps each code of Fehlercodes.h to its German message through a hash table built on the first
 * call; as a function-local static its initialisation runs once, even when several threads call at
 * the same time. A code without an entry yields an empty QString, because QHash::value returns a
 * default-constructed value for a missing key, so a caller that shows the text must allow for an
 * empty one.
 */
#include "plattform/eric/Fehlercodes.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace eric {

QString FehlerText(std::int32_t code)
{
    // Keys are the named constants, so a new code needs its own entry here, or its text comes back
    // empty.
    static const QHash<std::int32_t, QString> tabelle = {
        {Ok, u"Verarbeitung fehlerfrei."_s},
        {Plausibilitaetsfehler, u"Die Daten enthalten Plausibilitätsfehler."_s},
        {UngueltigeSteuernummer, u"Die Steuernummer ist ungültig."_s},
        {UnbekannteLandesnummer, u"Die Landesnummer ist unbekannt."_s},
        {TransferheaderFehler, u"Der Transferheader enthält Fehler."_s},
        {NutzdatenheaderFehler, u"Der Nutzdatenheader enthält Fehler."_s},
        {NichtUebermittelt, u"nicht übermittelt – im lokalen Ausgang abgelegt"_s},
        {ZertifikatFehlt, u"Das Zertifikat fehlt oder kann nicht gelesen werden."_s},
        {PinFalsch, u"Die PIN ist falsch oder passt nicht zum Zertifikat."_s},
        {KeinXml, u"Das Dokument ist kein gültiges XML."_s},
        {UnbekannteDatenart, u"Die Datenart ist unbekannt."_s},
        {TokenNichtUnterstuetzt, u"Sicherheitsstick und Signaturkarte (Token-Bibliothek) werden nicht unterstützt."_s},
        {UngueltigesHandle, u"Das Zertifikat ist nicht geöffnet."_s},
        {UngueltigerPuffer, u"Der Rückgabepuffer ist ungültig."_s},
        {AusgangNichtSchreibbar, u"Das Dokument konnte nicht im lokalen Ausgang abgelegt werden."_s},
        {DruckFehlgeschlagen, u"Der Ausdruck konnte nicht erstellt werden."_s},
        {SchluesselNichtErzeugt, u"Das Zertifikat konnte nicht erzeugt werden."_s},
        {EntschluesselungFehlgeschlagen, u"Die Daten konnten nicht entschlüsselt werden."_s},
        {UngueltigeIdNr, u"Die Identifikationsnummer ist ungültig."_s},
        {NichtInitialisiert, u"Die ELSTER-Schnittstelle ist nicht initialisiert."_s},
        {UngueltigerParameter, u"Ein Parameter ist ungültig."_s},
        {SchemaFehlt, u"Die Schemadatei der Datenart fehlt oder ist fehlerhaft."_s},
        {KeineAntwort, u"Die Antwort enthält keine auswertbaren Daten."_s},
    };
    // value() never inserts, so lookups leave the table as it is; FehlerText(Ok) gives
    // "Verarbeitung fehlerfrei.".
    return tabelle.value(code);
}

} // namespace eric
