#pragma once
// The wage-group and bank grid window's core: what differs between its two modes, the checks before
// a grid row is written, the record source with its sort, the filter condition and the delete.
#include "stammdaten/StammBefehle.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace data {
class Mandant;
}

namespace stammdaten {

// The window's mode (`DatArt`).
inline constexpr int DatArtLohngruppen = 1;
inline constexpr int DatArtBanken = 2;

struct GrpModus {
    int datArt;
    QString tabelle;          // "Lohngruppe" / "Banken"
    QString fensterTitel;     // "Lohngruppen bearbeiten"
    QString gridTitel;        // "Lohngruppen Suche: aus"
    int listenNr;             // list definition holding the sort (5 / 4)
    QString reportArt;        // "LohngruppenListe" / "BankListe"
    int hilfeId;              // 230 / 260
    QString symbol;           // window icon key
    QString navigationsFeld;  // "Suchname" / "Bezeichnung"
    int globalerIndex;        // GlobaleRecordsets index for the next number (4 / 3)
    bool blzPruefen;          // banks only
    int rechnerAbSpalte;      // the calculator may hand over from this column on; -1 never
};

// The mode table; any other value is taken as the wage groups.
const GrpModus& GrpModusVon(int datArt);

// The checks before a grid row is written, in their order: for banks the bank-code check, then, in
// both modes, the number. Every failed check adds its message; spalte is the column that becomes
// current afterwards (2 after a bank-code message, 0 after the number message), -1 when all pass.
struct GrpZeilenPruefung {
    QStringList meldungen;
    int spalte = -1;
    bool ok() const { return meldungen.isEmpty(); }
};
GrpZeilenPruefung GrpZeilePruefen(int datArt, const QVariant& nr, const QVariant& blz);
// The same, showing each message (OK only, no icon, the program title); true when the row may be
// written.
bool GrpZeilePruefenMelden(int datArt, const QVariant& nr, const QVariant& blz, int* spalte = nullptr);

// The record source: "SELECT * FROM Banken ORDER BY Banken.[BLZ]  ASC". The sort field comes from the
// stored list state, so it is used only when it is a field of the table (else "Nr"); the order is
// " ASC" unless it reads DESC.
QString GrpDatenquelle(dao::Database& db, int datArt, const QString& sortierfeld, const QString& sortierfolge);

// A filter condition on one field of the table, for the record source's WHERE: the field is checked
// against the table's fields and bracketed, the value is bound. vergleich is one of = <> < <= > >=
// or "LIKE", which finds the texts beginning with the value. Raises basis::Fehler 3075 for a field or
// comparison the table does not know.
struct Bedingung {
    QString sql;                 // "[BLZ] = ?"
    dao::Parameter parameter;
};
Bedingung GrpFilter(dao::Database& db, int datArt, const QString& feld, const QString& vergleich, const QVariant& wert);

// The next number a new row proposes: NaechsteNr of the mode's table (1 for an empty table).
long GrpNeueNr(data::Mandant& m, int datArt);

// How rows are deleted: banks are counted in employees, funds, fixed deductions and the client row,
// wage groups in the employees' three wage-group fields.
const LoeschArt& GrpLoeschArt(int datArt);
// The delete question with the count of users (caption: the program title, " - " and the window
// caption) and the delete in one transaction.
LoeschErgebnis GrpLoeschen(data::Mandant& m, int datArt, const QVariant& nr, const QString& programmTitel);
// The rows marked in the grid: one question for all of them and one transaction.
LoeschErgebnis GrpLoeschen(data::Mandant& m, int datArt, const QList<QVariant>& nummern, const QString& programmTitel);

} // namespace stammdaten
