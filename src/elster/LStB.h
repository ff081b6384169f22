#pragma once
// The annual wage tax certificates (Lohnsteuerbescheinigung): the three lists of the certificate
// window as typed rows, the employer data with their check, the check of marked rows before sending
// and the certificate document of one employee and period.
//
// Nothing here shows a window or a message: the window (mElsterLStBescheinigung) and the sending,
// protocol, cancellation and print code call these functions and report what they return.
// Every value enters SQL as a bound parameter.
//
// The certificate document (LStBXmlErzeugen) is our own structure, checked by
// resources/elster/ElsterLohn.xsd. One certificate is one <Lohnsteuerbescheinigung> element; its
// first part (Meldung1) runs from the opening tag through the person and the tax attributes
// (<Besteuerungsmerkmale>), the second part (Meldung2) holds the tax bases, the employer block and
// the closing tags. The employer block is the last child of <Besteuerungsgrundlagen>, so that the
// zero certificate, which keeps everything from "<Arbeitgeber>" on, stays well-formed.
#include "elster/ETin.h"
#include "plattform/basis/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace dao {
class Database;
}
namespace data {
class Mandant;
}

namespace elster {

// ---------------------------------------------------------------------------------------------
// Lists (the tabs "&1-Senden", "&2-Protokoll", "&3-Erledigt")
// ---------------------------------------------------------------------------------------------

enum class LStBListe { Senden = 0, Protokoll = 1, Erledigt = 2 };

// Status of a row of table LStBescheinigung.
inline constexpr int LStBStatusGesendet = 1;      // sent, not yet confirmed
inline constexpr int LStBStatusBestaetigt = 2;    // confirmed
inline constexpr int LStBStatusStorniert = 3;     // cancellation sent, not yet confirmed
inline constexpr int LStBStatusVorschau = 99;     // temporary row of a print preview

// One row of a list, typed: nothing is ever parsed back from display text.
struct LStBListenZeile {
    std::int32_t PersonalNr = 0;
    QString Suchname;
    QDate Von;
    QDate Bis;
    // Tabs 1 and 2: the certificate row (LfdNr), its status and its sending data. Tab 0: LfdNr unset.
    std::optional<std::int32_t> LfdNr;
    int ZeilenStatus = 0;
    QDateTime VersandDatum;
    QString TransferTicket;
    QDateTime StornoVersandDatum;
    QString StornoTransferTicket;
    // Column "Status": the sending information of tabs 1 and 2, empty on tab 0 until the check
    // writes its verdict ("OK" or the text of the failed check).
    QString StatusText;
};

// The texts a tab gives the grid and the buttons.
struct LStBListenKopf {
    QString GitterTitel;
    QString Knopf1;            // Command1(1); its tool tip is its caption
    QString Knopf2;            // Command1(2)
    QString Knopf2Tipp;
    QString StatusText;        // shown in StatusInfo once the list is built
    bool Mehrfachmarkierung = true;   // false on tab 1: one row only
    bool AlleMarkierenAktiv = true;   // "Alle markieren" / "Markierung aufheben"
};
LStBListenKopf LStBListenKopfDaten(LStBListe liste);

// The six column captions "Nr", "Suchname", "Von", "Bis", "Status", "LfdNr" and their width shares
// (the last column is hidden: share 0).
QStringList LStBSpaltenTitel();
QList<double> LStBSpaltenAnteile();

// The text of a list cell (column 0 to 5): dates in the short date form "dd.MM.yyyy".
QString LStBZellenText(const LStBListenZeile& z, int spalte);

// The status text of the busy state while a list is built.
QString LStBListeWirdErmittelt();   // "Daten werden ermittelt. Bitte warten..."
// The status text of the settings page.
QString LStBAllgemeineAngabenText();

// One pay run as the first list reads it.
struct LStBLaufZeile {
    std::int32_t PersonalNr = 0;
    QString Suchname;
    QDate Von;
    QDate Bis;
};

// Merges the continuous periods of one employee: a run whose first day follows the last day of the
// run before (same employee, runs in statement order) extends that row. Pure, for tests.
QList<LStBListenZeile> LStBZeitraeumeZusammenfassen(const QList<LStBLaufZeile>& laeufe);

// Builds the list of a tab for the payroll year. Tab 0 first deletes every print-preview row
// (Status 99, every year); a flat-taxed pay run is left out (lstb::SqlEinzelnBesteuert), and so is
// a run whose first day lies in the period of any certificate row of the employee.
// A list that cannot be read raises basis::Fehler (an empty list would tell the clerk there is
// nothing to send); a failing delete of the preview rows only leaves them in place.
QList<LStBListenZeile> LStBListeLesen(dao::Database& db, LStBListe liste, int AbrJahr);

// Deletes the certificate rows of the keys given (the Delete key of tabs 1 and 2), each bound, in
// one transaction. Returns the number of rows deleted; raises basis::Fehler when the delete fails
// (nothing is deleted then).
int LStBZeilenLoeschen(dao::Database& db, const QList<std::int32_t>& LfdNrn);

// ---------------------------------------------------------------------------------------------
// Employer data (the page "&Allgemeine Angaben")
// ---------------------------------------------------------------------------------------------

struct LStBArbeitgeber {
    QString Name;             // "ElsterLStAGName"
    QString Strasse;          // "ElsterLStAGStrasse"
    QString HausNr;           // "ElsterLStAGHausNr"
    QString HausNrZusatz;     // "ElsterLStAGHausNrZusatz"
    QString Postfach;         // "ElsterLStAGPostfach"
    QString Adressenzusatz;   // "ElsterLStAdressenzusatz"
    QString PLZ;              // "ElsterLStAGPLZ"
    QString Ort;              // "ElsterLStAGOrt"
    QString FANr;             // "ElsterLStFANr"
    QString FAName;           // "ElsterLStFAName"
    QString SteuerNr;         // "ElsterSteuerNr"
    QString Datenlieferant;   // "ElsterLStDatenlieferant" (several lines)
};

// The settings with the defaults from the client row (name, post code and town from "Adresse 1" and
// "Adresse 3", tax office number, tax number) where a setting is missing or empty.
LStBArbeitgeber LStBArbeitgeberLesen(data::Mandant& m);
// Writes the twelve settings in the order the window's unloading uses. Returns false when one
// could not be stored (the client reports it).
bool LStBArbeitgeberSchreiben(data::Mandant& m, const LStBArbeitgeber& ag);

// The field a finding of the employer check points at (where the focus goes).
enum class LStBArbeitgeberFeld {
    Keines,
    Name,
    Strasse,          // street or post-office box with house number
    PLZ,
    Ort,
    FAName,
    Datenlieferant,
    SteuerNr,
    Konfession,       // pay runs of the year without denomination codes (the button "Konfessionsbelegung")
};

struct LStBArbeitgeberBefund {
    LStBArbeitgeberFeld Feld = LStBArbeitgeberFeld::Keines;
    QString Text;                  // the finding, or "Die allgemeinen Arbeitgeberangaben wurden geprüft"
    bool Fehler() const { return Feld != LStBArbeitgeberFeld::Keines; }
    bool AtZeichenFehlt = false;   // the finding is the missing at sign (the window also explains the layout)
    QString ElsterSteuerNr;        // the 13-digit form (LblSteuerNr); empty when it cannot be built
    int LaeufeOhneKonfession = 0;  // without another finding: the year's pay runs without denomination codes
};

// The finding of pay runs of the year without denomination codes.
QString LStBOhneKonfessionText(int Laeufe, int AbrJahr);

// The text of the message on the layout of the data-supplier text (missing at sign).
QString LStBDatenlieferantHinweis();

// Checks the employer fields in the order name; street or post-office box with house number; post
// code; town; tax office name; data supplier; tax number and its ELSTER form (the state comes from
// the first two digits of the tax office number). From payroll year 2008 a data-supplier text without
// "@" is the finding even when an earlier one was found. Without a finding the year's pay runs without
// denomination codes are counted (db may be null: no count); runs without them are the last finding,
// since their certificates would name no denomination: nothing is sent until the codes are taken
// into the runs (the button "Konfessionsbelegung"). A count that cannot be read raises basis::Fehler.
LStBArbeitgeberBefund ArbeitgeberDatenPruefen(const LStBArbeitgeber& ag, int AbrJahr, dao::Database* db);

// The 13-digit ELSTER form of the employer's tax number; empty when it cannot be built.
QString LStBElsterSteuerNr(const LStBArbeitgeber& ag);

// ---------------------------------------------------------------------------------------------
// The certificate document
// ---------------------------------------------------------------------------------------------

struct LStBXmlEingabe {
    std::int32_t PersonalNr = 0;
    QDate Von;
    QDate Bis;
    int AbrJahr = 0;                 // the client's payroll year (decides eTIN and the forms)
    LStBArbeitgeber Arbeitgeber;
    QDateTime Erstellt;              // part of the KmId; invalid: now
};

struct LStBXmlErgebnis {
    bool Ok = false;
    QString Fehler;       // German reason when the document cannot be built (Ok false)
    QString Meldung1;     // "<Lohnsteuerbescheinigung ...>" through "</Besteuerungsmerkmale>"
    QString Meldung2;     // "<Besteuerungsgrundlagen>" through "</Lohnsteuerbescheinigung>"
    QString KmId;
};

// Builds the certificate of the employee for the period from the pay runs (the runs whose first
// day lies in the period, without flat-taxed runs) and the master data. On success Xml gains
// Meldung1 followed by Meldung2; on failure (unknown employee, no pay run in the period, no family
// name, neither eTIN nor IdNr, a failing statement) Xml stays as it was and Ok is false: no partial
// certificate is ever produced.
LStBXmlErgebnis LStBXmlErzeugen(QString& Xml, dao::Database& db, const LStBXmlEingabe& e);

// The employee's tax-attribute history for the certificate from table ELStAM (status 31, 32, 34, 35,
// oldest first) as <ELStAM> elements: the newest row valid at Von and every later one up to Bis;
// empty when there is none. A table that cannot be read raises basis::Fehler.
QString LStBELStAMVerlauf(dao::Database& db, std::int32_t PersonalNr, const QDate& Von, const QDate& Bis);

// One amount of the certificate: the element and the pay-run fields whose period sum it is.
struct LStBBetragsfeld {
    const char* Element;               // e.g. "BruttoArbLohn"
    QList<const char*> Felder;         // Lohnjournal fields added up
    QList<const char*> Abzuege;        // Lohnjournal fields subtracted
    int AbJahr = 0;                    // first payroll year with the element (0: all)
    int BisJahr = 9999;                // last payroll year with the element
};
// The one mapping table of the amounts, in document order. An amount of 0 is left out except gross
// pay, wage tax and solidarity surcharge; the chamber fee follows as <Wert name="Kammer">.
const QList<LStBBetragsfeld>& LStBBetragsfelder();

// ---------------------------------------------------------------------------------------------
// The check before sending
// ---------------------------------------------------------------------------------------------

// The verdict texts of the check, in check order.
inline constexpr const char* LStBPruefOK = "OK";
QString LStBPruefText(int pruefung);   // 1..7; 0: employee not found; 8: document not built; 9: IdNr missing

// A row that passed: the send list (GepruefteDaten).
struct LStBGepruefteZeile {
    std::int32_t PersonalNr = 0;
    QString Bundesland;        // two capital letters
    QDate Von;
    QDate Bis;
    QString ETin;              // or "entfällt ab  2023"
    QString NutzdatenTicket;   // set by the sending
    QString Meldung1;          // the certificate document, built by the check
    QString Meldung2;
};

struct LStBPruefKontext {
    int AbrJahr = 0;
    bool TestModus = false;
    AGSSuche agsSuche;                  // the municipality key table (PLZOrtAGS); unset: 8-digit keys only
    LStBArbeitgeber Arbeitgeber;        // for the documents
    QDateTime Erstellt;                 // for the KmIds; invalid: now
    std::function<void()> nachZeile;    // after each row (the window processes its events); may be unset
};

struct LStBPruefErgebnis {
    QStringList Urteile;                    // one verdict per marked row, in marking order
    QList<LStBGepruefteZeile> GepruefteDaten;
    int Fehlerhaft = 0;
    int Geprueft = 0;                       // rows that passed
};

// Checks the marked rows in marking order; every row gets "OK" or the text of its first failing
// check. An employee not found fails with "Fehler: Mitarbeiter nicht gefunden."; from payroll year
// 2023 an empty identification number fails check 6 with "Fehler: Identifikationsnummer fehlt.";
// a row whose document cannot be built fails
// with the reason of LStBXmlErzeugen. The passed rows carry their documents. A table that cannot be
// read (a locked or damaged file) raises basis::Fehler and gives no verdict.
LStBPruefErgebnis MarkierteZeilenPruefen(dao::Database& db, const LStBPruefKontext& k,
                                         const QList<LStBListenZeile>& markiert);

} // namespace elster
