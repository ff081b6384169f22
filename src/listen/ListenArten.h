#pragma once
// What the list window knows of each list kind, without widgets: the queries, titles, report kinds,
// help contexts, the key column of the from/to range, the entries of the selection combos, the
// special lists of the employee and fund lists with their queries, fixed orders and column sets,
// and the conditions a selection adds. Kinds are the numbers of the list definitions: 1 Personal,
// 2 Lohnart, 3 Krankenkassen, 4 Banken, 5 Lohngruppe, 7 journal or payment list, 8 payments of
// fixed deductions.
#include "plattform/dao/Typen.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dao {
class Fields;
}

namespace listen {

inline constexpr int ArtPersonal = 1;
inline constexpr int ArtLohnart = 2;
inline constexpr int ArtKrankenkassen = 3;
inline constexpr int ArtBanken = 4;
inline constexpr int ArtLohngruppe = 5;
inline constexpr int ArtJournal = 7;
inline constexpr int ArtFestabzug = 8;

// Whether a number is a kind of the list window.
bool IstListenArt(int art);

// The fixed parts of a kind (the payment list is kind 7 with zahlungsliste).
struct ArtDaten {
    QString reportArt;
    int hilfekontext = 0;
    QString symbol;        // key of the window icon
    QString vonBisFeld;
    QString nummerName;    // appended to the from/to labels
};
ArtDaten DatenDerArt(int art, bool zahlungsliste);

inline const QString JournalSql = QStringLiteral(
    "SELECT Lohnjournal.*, Personal.* FROM Lohnjournal INNER JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr");
// DISTINCT for the reason given with the special lists: one pay run pays several fixed deductions.
inline const QString FestabzugSql = QStringLiteral(
    "SELECT DISTINCT Lohnjournal.PersonalNr, Lohnjournal.Auszahlungsbetrag, Lohnzeilen.*, Festabzug.*, Personal.* FROM Lohnjournal, "
    "Lohnzeilen, Festabzug, Personal");
inline const QString FestabzugVerknuepfung = QStringLiteral(
    " AND Lohnjournal.LfdNr = Lohnzeilen.JournalLfdNr AND Lohnjournal.PersonalNr = Personal.Nr AND Lohnjournal.PersonalNr = "
    "Festabzug.PersonalNr AND Lohnzeilen.FestbezugLfdNr > 0 AND Lohnzeilen.FestbezugLfdNr = Festabzug.Zeile");
inline const QString ZahlungslisteSortierung = QStringLiteral("Personal.Zahlungsart ASC, Lohnjournal.PersonalNr ASC");

// "Januar".."Dezember", "1. Quartal".."4. Quartal", "Jahr": the period names 1 to n.
QStringList Perioden(int n);

// The entries of the general selection (0), the special selection (1) and the special lists, by kind.
QStringList AuswahlEintraege(int art, bool zahlungsliste, int combo, int abrJahr);
QStringList SonderlistenEintraege(int art, int abrJahr);

// --- special lists ---
// BasisSQL, BasisBedingung and FesteSortierung of entry nr (1..) of kind 1 or 3; whether the period
// combo is shown and whether the direction options stay enabled.
struct Sonderliste {
    QString basisSql;
    QString basisBedingung;
    QString festeSortierung;
    bool periode = false;
    bool richtungWaehlbar = true;
};
std::optional<Sonderliste> SonderlisteVon(int art, int nr);

// One column of a special list's fixed set.
struct SonderSpalte {
    enum class Ausrichtung { Standard, Links, Rechts };
    QString feld;
    QString caption;
    std::optional<dao::Typ> typ;
    Ausrichtung ausrichtung = Ausrichtung::Standard;
    QString format;
    int prozent = 0;
    int position = -1;    // display position; -1 keeps the order of creation
};
inline const QString BetragFormat = QStringLiteral("###,##0.00;-###,##0.00; ; ;");
inline const QString GanzbetragFormat = QStringLiteral("###,##0;-###,##0; ; ;");
inline const QString SatzFormat = QStringLiteral("#0.00 \\%");
std::vector<SonderSpalte> SonderSpalten(int art, int nr);

// --- selections ---
// The condition a pass over a selection combo adds (kinds other than 7 and 8, and the payment kind
// of the payment list); empty for none. sonderliste is the entry of the special list (0 none).
QString AuswahlBedingung(int art, bool zahlungsliste, int sonderliste, int combo, int position, int abrJahr);
// The base condition of the journal and payment lists for a period position of the general selection.
QString JournalBedingung(int art, bool zahlungsliste, int position, int abrJahr);
// The fixed order of kind 7 after a selection (empty: the sort combo applies).
QString JournalSortierung(bool zahlungsliste, int position0, int position1);

// A from/to value: a whole number as an SQL number literal; raises basis::Fehler 13 for anything else.
QString GanzzahlLiteral(const QString& text);

// The ORDER BY expression of a saved sort column, only when it names a field of the list: "T.F"
// becomes T.[F], a plain name stays as it is, any other name is put in brackets. nullopt when the
// name is no field of the list or cannot stand as a name.
std::optional<QString> SortierAusdruck(const QString& Sortierfeld, const dao::Fields& felder);
// " ASC" or " DESC" from a stored direction; anything else counts as ascending.
QString Richtung(const QString& Sortierfolge);
// The directions of a fixed order turned to the window's direction.
QString RichtungAnwenden(QString festeSortierung, const QString& Reihenfolge);

} // namespace listen
