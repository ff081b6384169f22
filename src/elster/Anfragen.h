#pragma once
// Helpers of the ELSTER requests and answers that the certificate, ELStAM and wage tax return
// windows share: the Id list of a retrieval answer, the data block header of a retrieval request,
// the public key of the user's certificate and the errors of a server answer.
#include "plattform/eric/Eric.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace elster {

// The Ids of the "Id" elements inside the answer's "Anfrage" element; index 0 stays empty, so a list
// without Ids has size 1 (upper bound 0).
QStringList AbholIdsErmitteln(const QString& Antwort);

// The NutzdatenHeader of a retrieval request (DatenLieferant already escaped).
QString AbholungNutzdatenHeader(const QString& DatenLieferant, const QString& NutzdatenTicket);

// Fills Krypto (version 2, handle, PIN) and fetches the public key into OeffentlicherSchluessel.
// A failure shows "Fehler bei der Umsetzung der Authentifizierung!" with number and text, and an
// empty key the four-line warning (title: Fenstertitel); FehlerText (when given) then becomes
// "Fehler bei der Authentifizierung". Returns whether a key was obtained.
bool OeffentlichenSchluesselHolen(eric::KryptoParameter& Krypto, std::int32_t ZertifikatHandle, const QString& ZertifikatPIN,
                                  QString& OeffentlicherSchluessel, const QString& Fenstertitel = QString(),
                                  QString* FehlerText = nullptr);

// The errors of a server answer: Code becomes the transfer header's code (0: no error, the message
// stays) and Meldung its text, with the data block headers' texts on a further line.
void FehlermeldungenAusAntwort(std::int32_t& Code, const QString& Antwort, QString& Meldung);

} // namespace elster
