#pragma once
// Helpers the ELSTER windows share: text logs with roll-over, attribute values of an answer line,
// the UTF-8 byte pairs of the German letters, one XML element, diagnosis files and the ELStAM
// action log.
#include <QString>
#include <functional>

namespace data {
class Mandant;
}

namespace elster {

// Writes Text into the log Datei (ANSI, CR LF). With Anhaengen the entry is appended after an empty
// line; a log above 1,000,000 characters is first moved aside to Datei + "." + the first free number
// 1..9999. A failed move keeps the old content in place. Without Anhaengen the file is replaced.
// Files are owner-only; secrets known to the secret store are blacked out.
void LogSchreiben(const QString& Text, const QString& Datei, bool Anhaengen);

// The value of the quoted attribute that follows Schluessel ("message=") in Text (case ignored for
// the key); empty without closing quote or key.
QString AttributWert(const QString& Text, const QString& Schluessel);

// The seven German special letters as the two characters of their UTF-8 bytes. Kept for callers
// that build 8-bit files; never applied to texts handed to the ELSTER library (see EricAufrufe.h).
QString& Utf8Umlaute(QString& Text);

// Appends <Tag>Wert</Tag> and CR LF to Xml; with Umbruch CR LF also after the opening tag and after
// Wert. Wert is escaped (XmlMaskieren); Roh inserts it unchanged, for the sections of diagnosis
// texts that hold whole documents.
void XmlElement(QString& Xml, const QString& Tag, const QString& Wert, bool Umbruch, bool Roh = false);

// Replaces the file Pfad by Daten (UTF-8, owner-only, secrets blacked out) and asks whether to open
// it; Yes opens it through the file opener.
void DiagnoseDateiSchreiben(const QString& Pfad, const QString& Daten);

// Writes Text into "ELStAM_Aktion_Mandant_" + MandantNr (three digits) + ".txt" in the data folder
// (replacing it) and opens that file. Returns the path.
QString ELStAMProtokollZeigen(const data::Mandant& m, const QString& Text);

// The notices before an ELSTER window offers the certificate window at its activation: the opening
// of the stored certificate failed with Code (Dialog names that window's part: "Zertifikatsangaben",
// "Authentifizierungsangaben"), or no certificate is stored and the transmission of Wofuer has had
// to be authenticated since SeitJahr.
QString AuthentifizierungFehlerText(std::int32_t Code, const QString& Dialog);
QString AuthentifizierungPflichtText(int SeitJahr, const QString& Wofuer);

// The message of a sending that was not transmitted: the document lies in the outbox file Datei.
QString AusgangMeldungText(const QString& Datei);

// How files are opened (default: the desktop's handler). Tests install a recorder.
using DateiOeffner = std::function<bool(const QString& pfad)>;
DateiOeffner setzeDateiOeffner(DateiOeffner o);
bool DateiOeffnen(const QString& pfad);

} // namespace elster
