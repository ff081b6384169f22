#pragma once
// The wage tax tables: for a year, table kind, pay period and currency, one row per gross amount
// from a start amount up by a fixed step, with the wage tax of classes I to VI and the solidarity
// surcharge and church tax for five child-allowance counts. Every figure is one run of the wage
// tax computation on a fresh record, as for a fictitious employee. Nothing of the client is read
// or written here beyond what the caller hands in.
#include "lohnsteuer/LohnsteuerDaten.h"
#include "plattform/basis/Currency.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <vector>

namespace auswertungen {

using basis::Currency;

inline constexpr int LStTabelleErstesJahr = 1996;
inline constexpr int LStTabelleLetztesJahr = 2024;

// The lists of the window, in their order: years newest first, kinds, pay periods.
QStringList LStTabelleJahre();
QStringList LStTabelleArten();       // "Normal", "Rentner (ermäßigt)", "RV-frei (erhöht)"
QStringList LStTabelleZeitraeume();  // "Jahr", "Monat", "Woche", "Tag" (codes 1 to 4)

struct LStTabelleEingaben {
    int jahr = LStTabelleLetztesJahr;
    int art = 0;                  // list index of the kind
    int zeitraum = 1;             // pay period code 1 year, 2 month, 3 week, 4 day
    bool euro = true;             // the amounts are euro (else DM)
    Currency startBetrag = Currency::ausGanzzahl(30000);
    float kinderfreibetrag = 1;   // the second child-allowance count
    int folgezeilen = 10;         // the table has this many rows plus one (0 to 99)
    double kvZusatz = 0.9;        // additional health contribution in percent (read from 2015)
    int abrMonat = 1;             // the client's payroll month: picks the rules within a year
    float satzKiSt = 9;           // church-tax rate of the client's state in percent
};

// The step per row of a pay period code (single precision, added as money).
float LStTabelleSchritt(int zeitraum);
// The five child-allowance counts: 0, the start, and three more each 0.5 above the previous.
std::array<float, 5> LStTabelleKinderfreibetraege(float start);
// The record of one figure, ready for LohnsteuerBerechnen.
lohnsteuer::LohnsteuerDaten LStTabelleDatensatz(const LStTabelleEingaben& e, Currency betrag, int klasse, float kinderfreibetrag);
// "Lohnsteuertabelle 2024 (Normal Monat ab 3.000,00 EUR)"; the currency as the computation sees it.
QString LStTabelleTitel(const LStTabelleEingaben& e, bool euroAktiv);

// The computed table: 13 columns Gehalt, Steuerklasse, LSt, Solz0, Kist0 .. Solz4, Kist4 under
// eight groups; the lines of a cell are separated by a line feed.
class LStTabelleModell : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Spalten = 13;
    explicit LStTabelleModell(QObject* eltern = nullptr);

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

    // The column names (print fields "LStTabelle." + name) and captions.
    static const QStringList& spaltenNamen();
    static const QStringList& spaltenTitel();
    // The group of a column (0 to 7) and the groups' captions (the child-allowance groups carry
    // "Kinderfreibetrag: " and the count once computed).
    static int gruppeVon(int spalte);
    QString gruppenTitel(int gruppe) const { return gruppen_[static_cast<std::size_t>(gruppe)]; }
    QString titel() const { return titel_; }
    QString zelle(int zeile, int spalte) const;
    Currency gehalt(int zeile) const { return zeilen_[static_cast<std::size_t>(zeile)].gehalt; }

private:
    friend void LStTabelleBerechnen(const LStTabelleEingaben& e, LStTabelleModell& modell);
    struct Zeile {
        Currency gehalt;
        std::array<QString, Spalten> zellen;
    };
    std::vector<Zeile> zeilen_;
    std::array<QString, 8> gruppen_;
    QString titel_;
};

// Computes the table into the model (its rows, captions and title). EuroAktiv holds the table's
// currency while the figures are computed and gets its previous value back on every way out; the
// message for a year without rules is shown at most once.
void LStTabelleBerechnen(const LStTabelleEingaben& e, LStTabelleModell& modell);

// --- the client setting "LStTabelle:" -------------------------------------------------------------

struct LStTabelleEinstellung {
    QString betrag;               // text of the start amount
    int jahr = LStTabelleLetztesJahr;
    int art = 0;                  // list index
    int zeitraum = 0;             // list index
    QString kinderfreibetrag;     // an empty text leaves the field at its initial value
    QString folgezeilen;
    QString kvZusatz;
};
inline const QString LStTabelleVorgabe = QStringLiteral("30000;2024;0;0;1;10;0,9");
// Reads the seven parts (an empty setting gives the default); missing parts are empty. The year is
// stored as the year; a list index of older versions (0 = 2024) is still read. A list index that
// fits no list entry chooses the first entry.
LStTabelleEinstellung LStTabelleEinstellungLesen(const QString& text);
QString LStTabelleEinstellungText(const LStTabelleEinstellung& e);

} // namespace auswertungen
