#pragma once
// The payroll account of one employee, or the firm account summed over all employees, for one
// year: the carried-forward row ("Vortrag", stored as month 0), the twelve months and the year's
// sums, one column per value field of the table Lohnkonto in its field order. The window shows
// these texts; the computation, the column groups, the hiding of empty columns and the writing of
// the carried-forward values run here, without a window.
#include "plattform/basis/Currency.h"
#include "plattform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace data {
class Mandant;
}

namespace auswertungen {

using basis::Currency;

// The rows of the grid: 0 "Vortrag", 1..12 the months, 13 "Jahres-Summen".
inline constexpr int LohnKontoZeilen = 14;
inline constexpr int LohnKontoSummenZeile = 13;

// The column groups of the list "Spaltenanzeige:" (list index).
enum LohnKontoGruppe { GruppeAlle = 0, GruppeNurANAlle = 1, GruppeNurANEingeschraenkt = 2, GruppeNurAG = 3 };
QStringList LohnKontoGruppenTexte();
// The field names of a group; empty for "Alle" and for an index outside 0..3.
QStringList LohnKontoGruppenNamen(int gruppe);
// AnzeigeSpalten of a group: each name followed by ";"; empty for "Alle".
QString LohnKontoAnzeigeSpalten(int gruppe);

// The number formats of the value columns.
inline const QString LohnKontoFormatBetrag = QStringLiteral("###,###,##0.00;-###,###,##0.00; ; ;");
inline const QString LohnKontoFormatGanzzahl = QStringLiteral("###,###,###,###;-###,###,###,###; ; ;");

struct LohnKontoSpalte {
    QString name;                 // the field's name: caption, group key, field written
    dao::Typ typ = dao::Typ::Currency;
    QString format;               // empty for a type that is shown without a number format
    bool sichtbar = true;
    // Only Currency, Single and Integer fields are written by a correction.
    bool schreibbar() const { return typ == dao::Typ::Currency || typ == dao::Typ::Single || typ == dao::Typ::Integer; }
};

class LohnKontoTabelle {
public:
    // The value columns: the fields of Lohnkonto after PersonalNr, Jahr and Monat.
    std::vector<LohnKontoSpalte> spalten;
    // [zeile][spalte]: nullopt is an empty cell (an employee month without a row).
    std::vector<std::array<std::optional<Currency>, LohnKontoZeilen>> werte;   // per column

    int spaltenAnzahl() const { return static_cast<int>(spalten.size()); }
    // Column index of a field name (case ignored); -1 when none.
    int spalteVon(const QString& name) const;
    static QString zeilenTitel(int zeile);
    // The cell text as the grid shows it; a zero or empty value shows as a blank.
    QString text(int zeile, int spalte) const;
    std::optional<Currency> wert(int zeile, int spalte) const;
    // The visible value columns in order.
    std::vector<int> sichtbareSpalten() const;
};

// The value columns of Lohnkonto in field order (formats by type), all visible, no values.
// Raises basis::Fehler when the table cannot be read.
LohnKontoTabelle LohnKontoSpaltenLesen(dao::Database& db);

// Fills the values of the year for the employee personalNummer, or for the firm when it is below 0
// (every row of the year whatever the employee, also of employees no longer in Personal). Column
// visibility follows the group; with leerAusblenden the columns without a value in rows 0 to 12
// are hidden as well. Raises basis::Fehler when the table cannot be read.
void LohnKontoWerteErmitteln(dao::Database& db, long personalNummer, int jahr, int gruppe, bool leerAusblenden,
                             LohnKontoTabelle& t);
// Shows exactly the columns of the group (every column for "Alle").
void LohnKontoGruppeAnwenden(LohnKontoTabelle& t, int gruppe);
// Hides every visible column whose rows 0 to 12 hold no value other than 0.
void LohnKontoLeerspaltenAusblenden(LohnKontoTabelle& t);

// --- the carried-forward row ---------------------------------------------------------------------

enum class VortragErgebnis { Geschrieben, NichtGeschrieben, Fehler };
struct VortragSchreibung {
    VortragErgebnis ergebnis = VortragErgebnis::NichtGeschrieben;
    long fehlerNummer = 0;
    QString fehlerText;
};
// Writes one cell of the row (personalNummer, jahr, 0) through the client's shared Lohnkonto
// recordset: the row is created with its key when missing; a blank text empties the field (Null);
// otherwise the text is read the German way and converted to the field's type. A text that is no
// number, or a field of another type, leaves the row as it was (NichtGeschrieben). A failed write
// is Fehler with the engine's number and text (the row keeps what was stored before).
VortragSchreibung LohnKontoVortragSchreiben(data::Mandant& m, long personalNummer, int jahr, const QString& feld,
                                            const QString& text);
// The message of a failed write.
QString LohnKontoSpeicherFehlerText(const VortragSchreibung& s);

// The column list of the employee list of the window: the names of list definition 1 that are
// fields of Personal (a stored definition is not trusted), with the key "Nr".
QString LohnKontoPersonalSpalten(dao::Database& db);

// --- the window's registry values ----------------------------------------------------------------

struct LohnKontoEinstellung {
    std::optional<int> gruppe;    // nullopt: unreadable or outside 0..3 (every column shown)
    bool leerAusblenden = false;
};
// Registry section "Window State": "Lohnkonto" and "LohnkontoSpalten" with the suffix "Einzel"
// for an employee account, else "Firmen".
LohnKontoEinstellung LohnKontoEinstellungLesen(bool einzelkonto);
void LohnKontoEinstellungSchreiben(bool einzelkonto, int gruppe, bool leerAusblenden);

} // namespace auswertungen
