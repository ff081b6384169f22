#pragma once
// The wage-type formula's input aid: the value sources it offers, the payroll-account fields an
// average can be taken of, and the placeholder text it inserts into the formula. The pay run reads
// these placeholders back (abrechnung::Abrechnung::FormelBerechnen).
#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class Mandant;
}

namespace stammdaten {

struct FormelQuelle {
    QString wertermittlung;   // shown: "Stundenlohn aus Lohngruppe"
    QString platzhalter;      // inserted in braces: "StundenlohnLohngruppe"
};

// The 14 sources in list order; row 0 "ohne" means no choice, the last row is the average of a
// payroll-account field ("Durchschnitt.").
const std::vector<FormelQuelle>& FormelQuellen();
// The same as the list's rows "text;placeholder".
QStringList FormelQuellenZeilen();

// The payroll-account fields an average can be taken of: every field of `Lohnkonto` whose type is
// currency or single precision, in table order. Empty when the table cannot be read.
QStringList DurchschnittsFelder(data::Mandant& m);

// What the aid's controls allow after a choice: the field list and the month count only for the
// average row, the button when a source is chosen (for the average only with a field and months).
struct FormelHilfeFreigabe {
    bool feldliste = false;
    bool einsetzen = false;
};
FormelHilfeFreigabe FormelHilfeFreigeben(int zeile, const QString& feld, int monate);

// The text inserted for source row `zeile`: "{StundenlohnLohngruppe}", or for the average row
// "{Durchschnitt.Gesamt-Brutto(3 Monate)}". Empty for row 0, a row outside the list, or an average
// without a field or months.
QString FormelEinsatz(int zeile, const QString& feld = QString(), int monate = 1);

// Inserts `einsatz` into the formula text in place of the selection (or at the cursor when nothing is
// selected); *cursor becomes the position behind the inserted text.
QString FormelEinsetzen(const QString& formel, int selStart, int selLaenge, const QString& einsatz, int* cursor = nullptr);

} // namespace stammdaten
