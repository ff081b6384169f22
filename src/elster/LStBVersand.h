#pragma once
// Sending the annual wage tax certificates: the data block builders, the one transmission of all
// checked rows (one transfer header, one data block per state of residence) and the rows of
// LStBescheinigung written for it.
//
// The window (mElsterLStBescheinigung) keeps its state in one LStBKontext and hands it to every
// command here; the commands show their messages through the dialog service and tell the window
// whether its closing step runs and whether it rebuilds its list.
//
// A transmission is recorded all or nothing: when the rows cannot be written after the server took
// the certificates, the user learns that they were sent but not recorded, with the ticket, and the
// sent documents are kept in a file of the data folder, so that nobody sends them a second time.
#include "elster/LStB.h"
#include "plattform/eric/Eric.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace basis {
class Fehler;
}
namespace dao {
class Database;
}
namespace data {
class Mandant;
}

namespace elster {

// The state of the certificate window that its commands share.
struct LStBKontext {
    data::Mandant* Mandant = nullptr;   // the open client: database, workspace, data folder, AbrJahr
    bool TestModus = false;
    QString TestMerker;                 // set by each transmitting command from TestModus
    QString HerstellerID = eric::HerstellerID;
    QString Datenlieferant;             // the text of the field "Datenlieferant" as typed
    eric::KryptoParameter KryptoParameter;
    QString OeffentlicherSchluessel;
    eric::DruckParameter DruckParameter;
    std::int32_t TransferHandle = 0;
    bool DiagnoseModus = false;
    QString DiagnoseText;
    // The window's busy state (hourglass, wait text in the status line, one repaint, panel off) and
    // the end of the hourglass; either may be empty.
    std::function<void()> Beschaeftigt;
    std::function<void()> SanduhrEnde;
    // The clock of "VersandDatum" and "StornoVersandDatum" (tests fix it).
    std::function<QDateTime()> Jetzt = [] { return QDateTime::currentDateTime(); };
};

// What a command tells the window when it returns.
struct LStBBefehlsende {
    bool Abschlussschritt = true;   // false: it ended before anything was changed; no closing step
    bool ListeNeuAufbauen = false;  // the list of the current tab is built anew
};

// The wait text of the status line while a command transmits.
inline const QString LStBWarteText = QStringLiteral(
    "Daten werden übertragen. Verbindungsaufbau, Übertragung u. Serverantwort kann einige Zeit dauern. Bitte warten...");
// Test markers of the transfer headers: certificates and cancellations, and protocol retrievals.
inline const QString LStBTestmerkerVersand = QStringLiteral("220000000");
inline const QString LStBTestmerkerAbholung = QStringLiteral("955267181");

// The data supplier as every transfer and data header carries it: TextBereinigen, XmlMaskieren.
// (The texts reach the library as UTF-8 once, so the old umlaut pairs are not applied.)
QString LStBDatenLieferant(const QString& Datenlieferant);

// Appends the opening of a data block with its header ("<Nutzdatenblock><NutzdatenHeader
// version=\"11\">" ... "<Nutzdaten>") for the ticket and the state code.
void LStBNutzdatenHeader(QString& Xml, const QString& NutzdatenTicket, const QString& Bundesland,
                         const QString& Datenlieferant);
// Appends "</Nutzdaten></Nutzdatenblock>".
void NutzdatenblockEnde(QString& Xml);
// Xml becomes "<DatenTeil>" Xml "</DatenTeil>".
void DatenTeilEinfassen(QString& Xml);
// "Fehler beim Versenden der Elster-Daten!", CR LF, CR LF, "Fehler: " code, CR LF, the library's text.
QString SendeFehlerMelden(std::int32_t Code);
// "Fehler bei der Erzeugung der Elster-Daten für den Transferheader!" with code and text (Zusatz
// follows the first line, for the retrieval's phases).
QString TransferheaderFehlerText(std::int32_t Code, const QString& Zusatz = QString());

// One row of the send list as the check (MarkierteZeilenPruefen) yields it: PersonalNr, state of
// residence, period, eTIN and the two parts of the certificate; the sending fills NutzdatenTicket.
using LStBVersandZeile = LStBGepruefteZeile;

// Builds one certificate (both parts) for a row that does not carry it yet. Returns false when it
// cannot be built; the row then fails.
using LStBBescheinigungErzeuger =
    std::function<bool(std::int32_t PersonalNr, const QDate& Von, const QDate& Bis, QString& Meldung1, QString& Meldung2)>;

// Steps before the sending: no row in the list ("Es sind noch keine Verarbeitungsdaten vorhanden.")
// or no row marked ("Bitte markieren Sie zuerst ..."). Returns whether the sending may go on.
bool LStBVersandVorpruefen(int Zeilen, int Markiert);
// The question after the checks (Fehlerhaft rows failed, Bestanden passed); Titelzeile is the
// window's title line. Returns whether the checked rows are sent.
bool LStBVersandBestaetigen(int Fehlerhaft, int Bestanden, const QString& Titelzeile);

// The one transmission document (DatenTeil) of the rows, sorted by state: block "0000000001" for the
// first state, counting up per state. Fills NutzdatenTicket of every row; a row without its two parts
// (the check builds them) gets them from Erzeuger. Rows whose certificate is missing and cannot be
// built are taken out and returned in Fehlgeschlagen.
QString LStBVersandDokument(QList<LStBVersandZeile>& Zeilen, const QString& Datenlieferant,
                            const LStBBescheinigungErzeuger& Erzeuger = {}, QList<LStBVersandZeile>* Fehlgeschlagen = nullptr);

struct LStBVersandErgebnis {
    LStBBefehlsende Ende;
    std::int32_t Code = 0;          // the code of the header, the processing or the answer
    QString TransferTicket;
    bool Gespeichert = false;       // the rows are in LStBescheinigung
    QString Sicherungsdatei;        // the file keeping the sent documents when they could not be stored
    QString Ausgangsdatei;          // the outbox file when the stand-in kept the document
    QList<LStBVersandZeile> Zeilen; // as sent (sorted, with tickets and parts)
};

// Sends the checked rows in one transmission (busy state, document, transfer header, check and
// send, the answer's errors) and, on success, writes one LStBescheinigung row per certificate with
// Status 1 in one transaction. Messages as the user knows them; a failed check names its findings; a
// document kept in the outbox is reported as not transmitted with its file (nothing is written); a
// failed write names the ticket and the file that keeps the documents. A row whose certificate is missing stops the sending before
// anything is sent (message naming the rows).
LStBVersandErgebnis LStBSenden(LStBKontext& k, QList<LStBVersandZeile> GepruefteDaten,
                               const LStBBescheinigungErzeuger& Erzeuger = {});

// One transmission of a certificate document (procedure "ElsterLohn", data kind "LStB"): transfer
// header, check and send, the errors of the answer. A failed transfer header is reported here
// (Transferheaderfehler); every other code is the caller's to report. The hourglass ends after the
// processing. TransferTicket is the answer's ticket when the code is 0.
struct LStBUebertragung {
    std::int32_t Code = 0;
    bool Transferheaderfehler = false;
    QString TransferTicket;
    QString Ausgangsdatei;   // the outbox file when the stand-in kept the document
    QString Befunde;         // a failed check: its findings, one a line (CR LF); empty when none are named
};
LStBUebertragung LStBUebertragen(LStBKontext& k, const QString& Dokument);

// The findings of a failed check for the message of a transmitting command: an empty line, a heading
// and the first twenty lines (the count of the rest after them); empty without findings.
QString LStBBefundeText(std::int32_t Code, const QString& Befunde);

// Runs Arbeit in one transaction of the client's workspace; a failure rolls it back. Returns the
// empty text on success, else the description of the failure.
QString LStBInTransaktion(data::Mandant& m, const std::function<void(dao::Database&)>& Arbeit);

// The message of a failed database step of a command, as the program reports them: Was, an empty
// line, "Nr: " and the number, "Beschreibung: " and the database's own description.
QString LStBDatenbankFehlerText(const QString& Was, const basis::Fehler& f);
// The first line of that message when the client row (employer data) cannot be read.
inline const QString MandantNichtGelesen = QStringLiteral("Die Angaben des Mandanten konnten nicht gelesen werden!");

// The head of the message for data that were transmitted but could not be recorded: Was, the
// ticket, Verb ("konnten"/"konnte"), the failure and the file that keeps the data.
QString LStBNichtGespeichertText(const QString& Was, const QString& Verb, const QString& Ticket, const QString& Fehler,
                                 const QString& Datei);

// The closing step's diagnosis file: with DiagnoseModus and a diagnosis text, "DiagnoseZQLohnLStB.txt"
// in the data folder (DiagnoseDateiSchreiben asks whether to open it).
void LStBDiagnoseSchreiben(LStBKontext& k);

// A ticket or Id from a server as a part of a file name: letters, digits and "-" only, at most 40.
QString LStBDateinamenTeil(const QString& Text);
// Writes Inhalt owner-only into a new file of the data folder named Stamm + "_" + time + ".xml"
// (never replacing one). Returns its path, empty when it could not be written.
QString LStBDatendateiSichern(const data::Mandant& m, const QString& Stamm, const QString& Inhalt);

} // namespace elster
