#pragma once
// The enquiry letter for a transmission whose protocol does not arrive: the ticket and date of the
// sending on the clipboard, and the tax administration's contact form in the browser.
#include "elster/LStBVersand.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace dao {
class Database;
}

namespace elster {

// The contact form for questions on wage-tax transmissions.
inline const QString LStBNachforschungsAdresse = QStringLiteral("https://www.elster.de/eportal/helpGlobal?themaGlobal=kontakt");

// The letter: salutation, the sending (Ticket, CR, date), the request, the greeting and the client's
// three address lines, each followed by CR LF.
QString NachforschungsBrief(const QString& Ticket, const QString& Versanddatum, const QString& Adresse1,
                            const QString& Adresse2, const QString& Adresse3);

// Ticket and date of a row by its status (1: the sending, 3: the cancellation, else none); the
// date as the system's short date and time. Empty texts when the row is missing.
void NachforschungsAngaben(dao::Database& db, std::int32_t LfdNr, QString& Ticket, QString& Versanddatum);

// How a web page is opened (default: the desktop's browser). Tests install a recorder.
using SeitenOeffner = std::function<bool(const QString& adresse)>;
SeitenOeffner setzeSeitenOeffner(SeitenOeffner o);

// The command: question, the letter of row LfdNr on the clipboard (cleared first), the contact
// form opened. No ends at once (no closing step).
LStBBefehlsende LStBNachforschung(LStBKontext& k, std::int32_t LfdNr);

} // namespace elster
