#pragma once
// The monthly contribution statements of the health insurance funds: which funds have values in a
// month (KassenErmitteln), and the statement lines of every fund of that list, or of the miners'
// fund for the Minijob central office (BeitragswerteBerechnen). Also the stored form of the miners'
// fund's continued-pay refunds of a year ("KnappschaftLFZG" followed by the year). Everything here
// reads the saved pay runs only; no window is involved.
#include "plattform/basis/Currency.h"

#include <QString>
#include <array>
#include <vector>

namespace data {
class Mandant;
}

namespace auswertungen {

using basis::Currency;

// The statement lines 0..21; line 12 is the total, 16 the payment, 15 the refund set off.
inline constexpr int Zeilenzahl = 22;
using Zeilenwerte = std::array<Currency, Zeilenzahl>;

// One entry of the fund list: entry 0 is "Alle Krankenkassen" with Nr -1.
struct KassenEintrag {
    QString Suchname;
    long Nr = -1;
};

// The fund list of month `monat` of the payroll year: "Alle Krankenkassen", then the funds of the
// pay runs, the levy funds and the funds with refunds, each fund once. A failing query is reported
// through the dialog service; its entries are missing and the next query runs.
std::vector<KassenEintrag> KassenErmitteln(data::Mandant& m, int monat);

struct Beitragsergebnis {
    std::vector<Zeilenwerte> Beitragswerte;           // row 0 all funds, rows 1..n the funds
    std::array<Currency, 5> MinijobRVWerte{};          // miners' fund mode: Minijob pension by key digit
    std::vector<bool> KurzarbeitKasse;                 // per row: a run of the fund has short-time pay
    QString Ueberschrift;                              // "Beitragsnachweis: Januar 2024"
    QString Caption;                                   // "Krankenkassen-Abrechnung Januar 2024"
};

// The sums of month `monat` for the funds `kassen` (the item data of the fund list, entry 0 the
// total), or of the miners' fund (knappschaft). monatsText is the month list's text ("Januar 2024").
// Amounts of a fund missing from the list stay in row 0 and are reported once ("Fehler bei der
// Zuordnung der Krankenkassenwerte!").
Beitragsergebnis BeitragswerteBerechnen(data::Mandant& m, int monat, const std::vector<long>& kassen, bool knappschaft,
                                        const QString& monatsText);

// The labels of the statement lines as the window loads them for the payroll year.
std::array<QString, Zeilenzahl> Zeilentexte(int jahr);
// How a statement line shows: its label (the field's tag) and whether it is visible.
struct Zeilenanzeige {
    QString text;
    bool sichtbar = true;
};
using Anzeige = std::array<Zeilenanzeige, Zeilenzahl>;
// The display of the lines by mode and payroll year. zeilentexte is the window's list of labels
// (the normal display changes lines 19 and 21 in it); anzeige holds the last display, whose labels
// and visibility the miners' fund display keeps for the lines it shares with the normal one.
void BeitragsAnzeige(std::array<QString, Zeilenzahl>& zeilentexte, Anzeige& anzeige, int jahr, bool knappschaft);
// The report variable of a statement line: "Beitragsnachweis." and the label without "." and "/AG".
QString Beitragsvariable(const QString& zeilentext);

// A money value as the sums read it: Null, and anything that is no amount, counts as 0.
Currency BetragOderNull(const QVariant& wert);

// --- the miners' fund's refunds of a year ---
// The setting's key: "KnappschaftLFZG" directly followed by the year.
QString LfzgSchluessel(int jahr);
// The locale-independent number text: a blank before a number that is not negative, a point as
// decimal mark, no thousands separators, no trailing zeros (" 1234.5", "-7", " 0").
QString KlassischerZahlText(Currency betrag);
// Its reading: blanks are skipped, the number is read as far as the text forms one; a text that is
// no number, or a number beyond the money range, gives 0.
Currency KlassischeZahl(const QString& text);
// Twelve pieces in month order, each followed by ";": empty for 0, else the amount rounded to
// cents in the classic form.
QString LfzgText(const std::array<Currency, 12>& betraege);
// The twelve amounts of a stored text; missing pieces are 0, pieces after the twelfth are ignored.
std::array<Currency, 12> LfzgLesen(const QString& text);
// The upper bound of one month's amount.
inline constexpr double LfzgHoechstbetrag = 99999999.99;

} // namespace auswertungen
