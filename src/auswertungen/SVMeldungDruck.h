#pragma once
// The list print of the notification form: one form per listed employee, with the values the print
// works out for each of them, and the switching off of the print marks of the employees that
// actually reached the printer.
#include "auswertungen/SVMeldung.h"
#include "druck/DruckKontext.h"
#include "plattform/dao/Dao.h"

#include <QDate>
#include <cstdint>
#include <vector>

namespace data {
class Mandant;
}
namespace bericht {
class Job;
}

namespace auswertungen {

// The 30 notification variables (element 0 unused) with their names and report types, values empty.
std::vector<druck::DruckVariable> SVMeldungVariablen();

struct SVListenDruck {
    Meldegrund grund = Meldegrund::Anmeldung;
    bool euro = true;                         // EuroAktiv
    bool aktualisieren = false;               // "Nach Druck aktualisieren"
    int ziel = 0;                             // AusgabeZiel
    std::vector<dao::Bookmark> markiert;      // the selected rows; empty: every row of the list
    QString projektdatei;                     // the chosen report file
    bool entwerfen = false;                   // the report choice asked for the designer
};

// Prints the forms of `personal` (rows of Personal). After a print that ran to its end on the
// printer of registrations or deregistrations with `aktualisieren`, asks whether to switch off the
// marks and, on Yes, switches them off for the printed employees in one transaction. Returns true
// when marks were switched off.
bool SVListeDrucken(data::Mandant& m, bericht::Job& job, dao::Recordset& personal, const SVListenDruck& d,
                    const druck::DruckFenster& fenster);

// What a single notification prints: the fields of the window as the user left them.
struct SVEinzelMeldung {
    std::int32_t personalNr = 0;
    QString sozialversicherungsNr;      // the employee's; empty when he has none
    int grund = 0;                      // the reason's key number; 0 none
    QDate von, bis, geburtsdatum;       // invalid: empty field
    bool kontrollmeldung = false, sofortmeldung = false, namensaenderung = false, staatAenderung = false;
    bool euro = true, maennlich = false, weiblich = false;
    QString beitragsgruppe, taetigkeitsschluessel, laenderschluessel, bruttoentgelt;
    QString bisherigerName, bisherigerVorname, geburtsname, geburtsort, laenderschluesselOhneSVNr;
    QString laenderschluesselGeburtsland, svNrEG, laenderschluesselNeu;
    int gleitzone = 0;                  // entry of the Gleitzone list
    QString rentenEntgelt;
    long kasse = 0;                     // the fund chosen for the value determination; 0 none
};

// The 30 variables of a single notification, by the rules in their order (a later one overrides).
std::vector<druck::DruckVariable> SVEinzelVariablen(dao::Database& db, int abrJahr, const SVEinzelMeldung& e);

// Prints the single notification for the current row of `personal`, the fund data of `e.kasse`.
void SVEinzelDrucken(data::Mandant& m, bericht::Job& job, dao::Recordset& personal, const SVEinzelMeldung& e, int ziel,
                     const QString& projektdatei, const druck::DruckFenster& fenster, bool entwerfen = false);

} // namespace auswertungen
