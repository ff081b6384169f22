#pragma once
// Cancelling a confirmed certificate: up to payroll year 2015 by a zero certificate (the stored
// certificate again with zero amounts), from 2016 by a cancellation document "LStBStorno" (schema
// version 1 before 2022, version 2 from 2022). The row then waits in Status 3 for its protocol.
#include "elster/LStBVersand.h"

#include <QString>
#include <cstdint>

namespace elster {

// The namespace of the cancellation schema of a version (1 or 2); one place, like the schemas.
QString LStBStornoNamensraum(int Version);
// The schema version for a payroll year: 1 before 2022, 2 from 2022.
int LStBStornoVersion(int Jahr);

// Replaces Xml (which holds the opening of a data block with its header) by the complete DatenTeil of
// the cancellation of the certificate whose parts are Meldung1 and Meldung2, for payroll year Jahr.
void LStBStornoXml(QString& Xml, const QString& Meldung1, const QString& Meldung2, int Jahr);
// The zero version of a certificate's second part: the tax bases replaced by zero amounts before
// "<Arbeitgeber>" (unchanged without it).
void LStBNullBescheinigung(QString& Meldung2);

// The document (DatenTeil) that cancels the stored certificate, for payroll year Jahr.
QString LStBStornoDokument(const QString& NutzdatenTicket, const QString& Bundesland, const QString& Meldung1,
                           const QString& Meldung2, int Jahr, const QString& Datenlieferant);

struct LStBStornoErgebnis {
    LStBBefehlsende Ende;
    std::int32_t Code = 0;
    QString StornoTransferTicket;
    bool Gespeichert = false;
    QString Sicherungsdatei;
    QString Ausgangsdatei;
};

// Cancels the row LfdNr (the current row of the third tab): question, busy state, document,
// transfer header, check and send, and on success Status 3 with ticket and date. A row that is
// missing or has no stored parts stops with a message before anything is sent.
LStBStornoErgebnis LStBStornieren(LStBKontext& k, std::int32_t LfdNr);

} // namespace elster
