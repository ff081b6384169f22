#pragma once
// The booking list of a month: the debit and credit postings by which the month's payroll goes to the
// financial bookkeeping. Fixed kinds (payout, social insurance, taxes, levies, Minijob flat tax) are
// summed from the month's pay runs; wage lines are summed per account and cost centre.
//
// The rows carry their amounts as Currency. The window shows them as texts, but printing, the text
// export and the hand-over to the bookkeeping program all read these rows, never the cell texts.
#include "plattform/basis/Currency.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class Mandant;
}

namespace abschluss {

struct BuchungsZeile {
    QString Konto;
    basis::Currency Soll;      // exactly one of Soll and Haben is above 0
    basis::Currency Haben;
    QString Buchungstext;
    float Kostenstelle = 0;

    bool istSoll() const { return !Soll.istNull(); }
    basis::Currency betrag() const { return istSoll() ? Soll : Haben; }
    bool operator==(const BuchungsZeile&) const = default;
};

struct Buchungsliste {
    std::vector<BuchungsZeile> zeilen;
    basis::Currency summeSoll;
    basis::Currency summeHaben;
    bool ausgeglichen() const { return summeSoll == summeHaben; }
};

// The month's booking list for year and month (1..12); monatsname is the long month name that the
// payout text carries. Reads only. Raises basis::Fehler when the runs of the month cannot be read.
//
// A fixed kind whose month total is negative is booked on the other side with the amount made
// positive (as the payout always was), and the control totals are the sums of the rows, so that
// "Status: OK" means the rows themselves balance and a hand-over never writes an unbalanced booking.
Buchungsliste BuchungslisteBerechnen(data::Mandant& m, int jahr, int monat, const QString& monatsname);

// "Status: OK" or "Status: Fehler (Summen-Differenz)".
QString StatusText(const Buchungsliste& l);

// Cell texts: the shortest plain decimal text ("1234,5", "0,01", "7"), empty for 0 on an amount side.
QString BetragText(basis::Currency betrag);
QString KostenstelleText(float kostenstelle);
// The five cells of a row in column order.
QStringList ZellenTexte(const BuchungsZeile& z);
// The column names in their order.
const QStringList& Spaltennamen();

// Refills the scratch table Buchungsliste, which the report prints, with the rows in their order.
// Raises basis::Fehler when it cannot be emptied or written.
void BuchungslisteTabelleFuellen(data::Mandant& m, const Buchungsliste& l);
// "Die temporäre Buchungsliste konnte nicht gelöscht werden!" with number and description.
QString TabelleFehlerText(long nummer, const QString& beschreibung);
// The report variable "Allgemeines.Buchungsmonat": "März-2024".
QString Buchungsmonat(const QString& monatsname, int jahr);

// The client fields that make up the employer's share of social insurance. Kept in one place: what the
// pay run stores for trainees' additional employer contributions may change.
const QStringList& AGAnteilFelder();

} // namespace abschluss
