#pragma once
// The employee's sub-tables without the grids: the yearly values (`Jahreswerte`), the averages of
// the twelve months (`DurchschnittsSollwerte`), the record sources of the bound grids, what a row
// gets written before it is stored, the count of interruptions, and the stored column widths.
#include "plattform/dao/Typen.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace data {
class Mandant;
}

namespace stammdaten {

// ---- Yearly values ----
struct Jahreswerte {
    float urlaubsanspruch = 0;
    float resturlaubVorjahr = 0;
    float urlaubGenommen = 0;
    float urlaubRest = 0;                 // saved; on loading computed from the three above
    std::optional<int> unterbrechungen;   // an empty field is stored as Null
    bool kennbuchstabeS = false;
    bool kennbuchstabeF = false;
    bool kennbuchstabeV = false;
    bool kennbuchstabeM = false;
    QString kennbuchstabeFR;              // "", "FR1", "FR2" or "FR3"
    bool operator==(const Jahreswerte&) const = default;
};

// The employee's row for the year; nothing when there is none. Null values read as 0, and
// `urlaubRest` is Resturlaub Vorjahr + Urlaubsanspruch - Urlaub genommen.
std::optional<Jahreswerte> JahreswerteLaden(data::Mandant& m, long personalNr, int jahr);
// Writes the row (added when missing). A failure shows "Fehler beim Speichern der Zusatz-Jahreswerte!"
// with number and description and gives false; nothing of the row is then stored.
bool JahreswerteSpeichern(data::Mandant& m, long personalNr, int jahr, const Jahreswerte& werte);

// The year-bound labels and which of the year-bound inputs the payroll year shows: Kennbuchstabe V
// until 2008, M from 2014, FR from 2017, E only in 2022.
struct JahreswerteAnzeige {
    QString unterbrechungen;   // "Anzahl Unterbrechungen im Jahr: 2024"
    QString kennbuchstabeS;
    QString kennbuchstabeF;
    QString kennbuchstabeV;
    QString kennbuchstabeM;
    QString kennbuchstabeFR;
    bool vSichtbar = false;
    bool mSichtbar = false;
    bool frSichtbar = false;
    bool eSichtbar = false;
};
JahreswerteAnzeige JahreswerteBeschriftung(int jahr);

// ---- Averages of the twelve months ----
struct Durchschnittswert {
    double sollStunden = 0;
    double sollTage = 0;
    long svTage = 0;
};
// Months 1..12 of the year (no row and Null give 0; the grid shows 0 as an empty cell).
std::array<Durchschnittswert, 12> PersonalDurchschnittLaden(data::Mandant& m, long personalNr, int jahr);
// Writes month monat (1..12): the row is found or added and takes the three cells (an empty cell
// stores Null). A failure shows "Fehler beim Speichern der Durchschnittsdaten!" with number and
// description, stores nothing of the row and gives false.
bool PersonalDurchschnittSpeichern(data::Mandant& m, long personalNr, int jahr, int monat, const dao::Wert& sollStunden,
                                   const dao::Wert& sollTage, const dao::Wert& svTage);

// ---- The bound grids ----
enum class Untertabelle { Durchschnitt = 0, Festbezug = 1, Festabzug = 2, Fehlzeiten = 3, Stunden = 4, Unfallversicherung = 5 };

// The record source of a bound grid for the employee: absences newest first, fixed items with the
// name of their wage type in the order of `Zeile`, the hours of one month of the year, the accident
// insurance of the year. Empty for the averages.
QString UntertabelleQuelle(Untertabelle t, long personalNr, int jahr, int monat);
// The grid's caption where it carries the year ("Stundenwerte für das Jahr: 2024").
QString UntertabelleTitel(Untertabelle t, int jahr);

// What a row of grid t gets written before it is stored (the row is in Edit or AddNew): the employee
// number; for fixed items an empty month mask becomes twelve "N"; for accident insurance the year
// and, when empty, the client's operator number of the accident insurance.
void UntertabelleZeileVorbelegen(Untertabelle t, dao::Recordset& zeile, long personalNr, int jahr,
                                 const QString& betriebsNrUVTraeger);

// What storing a row brought about.
struct ZeileGespeichert {
    bool gespeichert = false;
    std::optional<long> unterbrechungen;  // absences: the new count of interruptions of the year
    bool jahreswerteGeaendert = false;    // accident insurance: the yearly values count as changed
};
// Fills the row's keys and defaults and stores it. A failure shows "Fehler beim Speichern der Daten!"
// with number and description (information icon, title "Personaldaten"); the row stays unstored.
ZeileGespeichert UntertabelleZeileSpeichern(data::Mandant& m, Untertabelle t, dao::Recordset& zeile, long personalNr);

// The absences flagged as interruption whose Von or Bis lies in the year.
long UnterbrechungenZaehlen(dao::Database& db, long personalNr, int jahr);

// ---- Column widths of the two item grids ----
inline const QString FestbezugBreitenSchluessel = QStringLiteral("PersonalFestbezugColBreite:");
inline const QString FestabzugBreitenSchluessel = QStringLiteral("PersonalFestabzugColBreite:");
// The stored widths by column (index 0 is the first column): each piece read as its leading number
// ("800,5" gives 800) and rounded; 0 means "keep the column's width".
std::vector<int> SpaltenbreitenLesen(const QString& text);
// The stored form: every width in German notation followed by ";".
QString SpaltenbreitenSchreiben(const std::vector<float>& breiten);

// Proportional widths: the grid's width divided by `teiler` is the unit, each named column gets the
// unit times its factor; other columns keep their width.
struct SpaltenAnteile {
    double teiler = 1;
    std::vector<std::pair<QString, double>> faktoren;
};
const SpaltenAnteile& UntertabelleSpaltenAnteile(Untertabelle t);

} // namespace stammdaten
