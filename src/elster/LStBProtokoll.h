#pragma once
// The processing protocols of sent certificates and cancellations: the three requests of a
// retrieval (Anfrage, Abholung, Empfangsbestaetigung), the code of a protocol and its evaluation,
// which confirms, deletes or resets the rows of LStBescheinigung.
//
// A receipt is confirmed only after the row changes of its protocol were committed; a protocol
// whose code cannot be read is neither evaluated nor confirmed and is kept in the data folder.
// Tickets come from a server: they enter SQL only as bound parameters, and a row without a ticket
// is never looked for.
#include "elster/LStBVersand.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace dao {
class Database;
}

namespace elster {

// The code of a protocol: the number after "code=" in the first "<DatenTeil " (DatenTeilEbene) or
// "<Nutzdatenblock " element; -1 when the element, the attribute or a number is missing.
std::int16_t ProtokollCodeLesen(const QString& Protokoll, bool DatenTeilEbene);

// One faulty data block of a protocol.
struct LStBFehlerblock {
    QString NutzdatenTicket;
    std::int16_t Code = -1;
    QString Text;   // the block as the protocol has it
};

// Walks the "<Nutzdatenblock " elements of the protocol. A block with code 2 is processed: with
// StatusSetzen its rows get Status 2 (a cancellation: its rows are deleted, the cancellation took
// effect). Any other code is faulty: its rows are deleted (a cancellation: they are confirmed
// certificates again, Status 2 without cancellation data). Rows are matched by TransferTicket (a
// cancellation: StornoTransferTicket) and the block's NutzdatenTicket, both bound; an empty ticket
// matches nothing. Raises basis::Fehler when a statement fails (the caller's transaction rolls back).
// With Diagnose the blocks are appended to it. Returns the faulty blocks.
// The protocol comes from outside and is read in one pass: a block ends at its closing tag or at
// the next block's start, and at most ProtokollBloeckeHoechstens blocks are read (rows of blocks
// beyond keep their status, so nothing is confirmed that was not read).
inline constexpr int ProtokollBloeckeHoechstens = 10000;
QList<LStBFehlerblock> ProtokollAuswerten(dao::Database& db, const QString& Protokoll, const QString& TransferTicket,
                                          bool StatusSetzen, bool IstStorno = false, QString* Diagnose = nullptr);

// Writes the block's text as "Fehler1.xml" into the data folder (characters outside ASCII as
// character references) and asks whether to open it. Returns the path.
QString FehlerblockZeigen(const data::Mandant& m, const QString& AbholTicket, const LStBFehlerblock& Block);
// All faulty blocks of one answer in one message: "Fehler1.xml" holds them one after the other and
// one question (naming the first twenty) offers to open it. One block reads as FehlerblockZeigen.
QString FehlerbloeckeZeigen(const data::Mandant& m, const QString& AbholTicket, const QList<LStBFehlerblock>& Bloecke);

// The opening tag of a retrieval request ("Datenabholung" with the namespace of version 2 and
// version "18").
QString DatenabholungOeffnen();
// The namespace of that element (one place; the official schema is not available here).
QString DatenabholungNamensraum();

enum class LStBAbholPhase { Anfrage, Abholung, Empfangsbestaetigung };
// The data part of one request: DatenTeil, data block with the header of AbholungNutzdatenHeader,
// Datenabholung and the phase's one element (Wert: the ticket for Anfrage, else the Id).
QString LStBAbholDokument(LStBAbholPhase Phase, const QString& NutzdatenHeader, const QString& Wert);

struct LStBProtokollErgebnis {
    LStBBefehlsende Ende;
    bool ProtokollErhalten = false;
    QStringList AbholIds;
    QStringList Bestaetigt;        // the Ids whose receipt was confirmed
    QStringList Aufbewahrt;        // files of the data folder keeping protocols not evaluated
};

// Fetches and evaluates the protocol of the row LfdNr (the current row of the second tab); nullopt
// when the list is empty ("Es sind keine offenen Daten vorhanden, ..."; no closing step).
LStBProtokollErgebnis ProtokollAnfordern(LStBKontext& k, std::optional<std::int32_t> LfdNr);

} // namespace elster
