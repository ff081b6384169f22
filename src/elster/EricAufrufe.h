#pragma once
// The call layer between the ELSTER windows and the stand-in library (src/plattform/eric): the one
// place where a document is handed over, the reading of return buffers and error texts, the
// cleaning and escaping of values for ELSTER XML, the texts of an answer, whole files and the
// description of a certificate.
//
// Texts cross into the library exactly once as UTF-8 (EricVorgangBearbeiten encodes the document,
// RueckgabepufferLesen decodes the buffer). The old pair Utf8Umlaute/Utf8TextNachUnicode is not
// applied at this boundary: it would encode "ö" twice and break every letter outside the seven.
#include "plattform/eric/Eric.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace elster {

using eric::DruckParameter;
using eric::KryptoParameter;
using eric::Puffer;

// The last result of EricInitialisiere, EricBeende, EricVersion and EricHoleFinanzamtLandNummern,
// kept by the ELSTER windows.
inline std::int32_t EricStatus = 0;

// Which records a call passes (cases 1 to 6 of the record choice), for callers and tests.
struct Parameterwahl {
    bool druck = false;
    bool krypto = false;
};
Parameterwahl EricParameterWahl(const QString& pin, const QString& pdfDatei, std::int32_t flags);

// One call of EricBearbeiteVorgang with the document as UTF-8; returns its code unchanged.
std::int32_t EricVorgangBearbeiten(const QString& Xml, const QString& DatenartVersion, std::int32_t Flags,
                                   const DruckParameter& Druck, const KryptoParameter& Krypto, std::int32_t& TransferHandle,
                                   Puffer RueckgabePuffer, Puffer ServerantwortPuffer);

// EricCreateTH with the texts encoded as UTF-8 once (the data supplier already escaped for XML).
std::int32_t EricTransferheaderErzeugen(const QString& Xml, const QString& Verfahren, const QString& DatenArt,
                                        const QString& Vorgang, const QString& Testmerker, const QString& HerstellerID,
                                        const QString& DatenLieferant, const QString& VersionClient,
                                        const QString& OeffentlicherSchluessel, Puffer TransferheaderPuffer);

// The buffer's content decoded from UTF-8; released when Freigeben is set. An empty or unknown
// buffer reads as the empty text.
QString RueckgabepufferLesen(Puffer& Puffer, bool Freigeben);
// The raw bytes of a buffer (for documents handed on unchanged).
QByteArray RueckgabepufferBytes(Puffer& Puffer, bool Freigeben);

// The German text of a code; "Unbekannter Fehler" as the last resort.
QString EricFehlerText(std::int32_t Code);

// The text fit for one XML value line: blanks and line breaks at either end removed, TAB to blank,
// every line break inside (CR LF, lone CR, lone LF) to ", ".
QString TextBereinigen(const QString& Text);
// The five XML special characters as entities, in one walk; characters XML cannot carry at all
// (control characters other than TAB, CR, LF; lone surrogates; U+FFFE, U+FFFF) are dropped.
QString XmlMaskieren(const QString& Text);
// Replaces an answer by the texts of its <Text> elements (case ignored), joined by CR LF; unchanged
// when it has none. The answer is already decoded from UTF-8; the texts' entities and character
// references are resolved once, so that they read as written ("Element 'Steuernummer'").
void TextElementeAuslesen(QString& Text);
// The whole file as bytes; empty for a missing or empty file.
QByteArray DateiLesen(const QString& Pfad);
// The message text describing a certificate from its properties XML.
QString ZertifikatEigenschaftenText(const QString& Xml);

} // namespace elster
