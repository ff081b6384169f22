#pragma once
// The ELStAM exchange as far as it works without a server: the lists of the table ELStAM by status,
// new registrations, re-registrations and deregistrations, deleting unsent rows, marking errors read,
// the sending of one kind through the ELSTER stand-in and the direct entry of confirmed rows.
//
// The request document is our own structure under the data kind eric::DatenartELStAM (see Eric.h
// and resources/elster/ELStAM_Lokal_1.xsd): there is no local description of the official one, and
// nothing is ever fetched. With the stand-in a sending lands in the outbox and the rows keep their
// status; only a transmission the server accepts moves the rows that were written into the document.
//
// Every value enters SQL as a bound parameter.
#include "plattform/basis/Currency.h"
#include "plattform/eric/Eric.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace dao {
class Database;
class Workspace;
}
namespace data {
class Mandant;
}

namespace elster {

// The eight lists of the ELStAM window, in the order of its tabs.
enum class ELStAMListe {
    AnmeldungenZuSenden,
    UmmeldungenZuSenden,
    AbmeldungenZuSenden,
    GesendetNichtBestaetigt,
    Angemeldet,
    Abgemeldet,
    FehlerUngelesen,
    FehlerGelesen,
};
inline constexpr int ELStAMListenAnzahl = 8;

// The tab caption of a list.
QString ELStAMListenTitel(ELStAMListe liste);

struct ELStAMZeile {
    std::int32_t LfdNr = 0;
    std::int32_t PersonalNr = 0;
    QString Suchname;
    QString Identifikationsnummer;
    int Status = 0;
    QDate Geburtsdatum;
    QDate Eintrittsdatum;
    QDate Austrittsdatum;
    QDate ReferenzdatumAG;
    QDate Eingangsdatum;
    QDate gueltigAb;
    std::optional<int> Steuerklasse;
    double AnzahlKinderfreibetraege = 0;
    std::optional<int> KonfessionskuerzelAN;
    std::optional<int> KonfessionskuerzelEhegatte;
    double Faktor = 0;
    basis::Currency FreibetragJaehrlich;
    basis::Currency FreibetragMonatlich;
    bool istHauptarbeitgeber = false;
    basis::Currency gewuenschterFreibetrag;
    QString TTMeldung;
    QString NDTicket;
    QString Verfahrenshinweis;
};

// The rows of one list with its condition and order. "Angemeldet" holds the rows 31 to 35 of every
// employee whose newest of these rows (by gueltigAb) is not a deregistration (33).
QList<ELStAMZeile> ELStAMListeLesen(dao::Database& db, ELStAMListe liste);
// One employee's confirmed rows (31 to 35), oldest gueltigAb first.
QList<ELStAMZeile> ELStAMAngemeldeteZeilen(dao::Database& db, std::int32_t PersonalNr);

// The statements the prints read: a list with its condition and order (the registered list names
// its employees' numbers), and one employee's confirmed rows as ELStAMAngemeldeteZeilen reads them.
// Both carry the employee's search name ("Suchname") and address lines ("Adresse").
QString ELStAMListeSql(dao::Database& db, ELStAMListe liste);
QString ELStAMAngemeldetSql(std::int32_t PersonalNr);

// The texts of the status and denomination tables ("11;Anmeldung gespeichert nicht gesendet",
// "-1;", "1;ev", ...). StatusText is empty for a code the table does not know.
QString ELStAMStatusText(int status);
QStringList ELStAMStatusListe();
QStringList ELStAMKonfessionsListe();
bool ELStAMKonfessionGueltig(int index);

enum class ELStAMArt { Anmeldung = 11, Ummeldung = 12, Abmeldung = 13 };
QString ELStAMArtName(ELStAMArt art);   // "Anmeldung", "Ummeldung", "Abmeldung"

struct ELStAMNeueingabe {
    ELStAMArt art = ELStAMArt::Anmeldung;
    std::int32_t PersonalNr = 0;
    QDate ReferenzdatumAG;
    QDate Eintrittsdatum;            // registration
    bool istHauptarbeitgeber = true; // registration
    basis::Currency gewuenschterFreibetrag;   // registration of a secondary employment
    QDate Austrittsdatum;            // deregistration (also its gueltigAb)
};

// The reference date a deregistration proposes: the newest ReferenzdatumAG of the employee's 31/32
// rows, else heute.
QDate ELStAMAbmeldungReferenzdatum(dao::Database& db, std::int32_t PersonalNr, const QDate& heute);

// Stores a new entry (status 11, 12 or 13) with IdNr and birth date of the employee. Returns the
// empty text on success (LfdNr set), else the German reason naming the field; nothing is stored then.
QString ELStAMNeuEingeben(dao::Database& db, const ELStAMNeueingabe& e, std::int32_t* LfdNr = nullptr);

// Deletes a row not yet sent (11 to 13), an error row (41 to 55) or, with gesendeteErlaubt, a sent
// unconfirmed row (21 to 23). Returns whether a row was deleted.
bool ELStAMLoeschen(dao::Database& db, std::int32_t LfdNr, bool gesendeteErlaubt = false);
// Deletes a whole error list in one statement: the unread errors (41 to 45) or, with gelesen, the
// read ones (51 to 55). Returns the number of rows deleted.
int ELStAMFehlerAlleLoeschen(dao::Database& db, bool gelesen);
// Deletes every row of the table (the test mode's fresh start before a retrieval). Returns the number.
int ELStAMAlleLoeschen(dao::Database& db);
// Moves an unread error row (41 to 45) to read (51 to 55). Returns whether it moved.
bool ELStAMFehlerGelesen(dao::Database& db, std::int32_t LfdNr);

struct ELStAMArbeitgeber {
    QString Name;
    QString Steuernummer;   // the 13-digit ELSTER form
    QString Finanzamt;      // four-digit office number
};

// The employer as the sending names it, from the client row: "Adresse 1" (else "Suchname"), the
// tax number "Steuer-Nr" turned into its 13-digit form by the same conversion as the wage tax
// return's, with the client's "Finanzamt-Nr" as the office. Returns the empty text when all is
// there, else the German reason (a missing tax number or office, a failed conversion); ag then
// holds what could be read, without a tax number. ERiC must be initialised.
QString ELStAMArbeitgeberLesen(data::Mandant& m, ELStAMArbeitgeber& ag);

struct ELStAMSendung {
    std::int32_t Code = 0;          // the hand-over's code (eric::NichtUebermittelt with the stand-in)
    QString Meldung;                // German text for the user
    QString Datei;                  // the outbox file, when the stand-in kept the document
    QList<std::int32_t> LfdNrn;     // the rows written into the document
    QString Protokoll;              // path of the action log
    bool Uebermittelt = false;      // the server accepted it and the rows moved on
};

// Builds one document of all rows of the kind (our structure), hands it over with check and send
// (flags 6), and writes the action log. Without the employer's tax number or office nothing is
// built: the message says what is missing. On a real success only the rows in the document move to
// 21 to 23, by LfdNr, in one transaction. An empty kind sends nothing (Code 0, no LfdNrn).
ELStAMSendung ELStAMSenden(data::Mandant& m, ELStAMArt art, const ELStAMArbeitgeber& ag, const QDateTime& jetzt,
                           const eric::KryptoParameter& krypto = {}, const QString& oeffentlicherSchluessel = QString());
// The request document (data part only) of the rows given; used by ELStAMSenden.
QString ELStAMDatenteil(const QList<ELStAMZeile>& zeilen, ELStAMArt art, const ELStAMArbeitgeber& ag,
                        const QString& nutzdatenTicket);

// The checks of the direct entry, without storing: the empty text when the row may be stored, else
// the German reason (the grid of the direct entry asks this before it writes a row).
QString ELStAMDirektPruefen(dao::Database& db, const ELStAMZeile& z);

// The direct entry of one row (any status of the status table). Checks: status and denominations from
// their tables, gueltigAb for 31 to 35, an existing employee. Returns the empty text on success
// (LfdNr set when given), else the German reason; nothing is stored then.
QString ELStAMDirektSpeichern(dao::Database& db, const ELStAMZeile& z, std::int32_t* LfdNr = nullptr);

// Opens the certificate of the client settings ("ElsterLStBeschDLL"): 0 with its handle (the caller
// closes it), the ERiC code of the failure, or -1 when no certificate is set. pfad gets the path.
std::int32_t ELStAMZertifikatOeffnen(data::Mandant& m, std::int32_t& handle, QString* pfad = nullptr);

} // namespace elster
