#pragma once
// Hand-over of a payment list (net pay or fixed deductions) to the banking program (ZQ-DTA or
// ZQ-SEPA): one Zahlungen row and one Verwendungszweck row per payment, written straight into its
// database. The whole run and the record of the hand-over in the client settings commit together.
#include <QDate>
#include <QString>
#include <functional>

namespace data {
class Mandant;
}
namespace dao {
class Recordset;
}

namespace abschluss {

struct ZahlungsAngaben {
    long absender = 0;
    QDate faellig;            // null: no due date
    QString textschluessel;   // at most 5 characters
};

struct ZahlungsErgebnis {
    int zahlungen = 0;        // rows of the list
    int exportiert = 0;
    int bankFehlt = 0;
    int nichtPositiv = 0;     // amounts of 0 or less: not written, counted apart
    bool geschrieben = false; // committed
    QString status;           // the text of the status panel
};

// The client field of the banking database and the settings keys of a variant.
QString BankFeld(bool sepa);
QString AbsenderSchluessel(bool sepa);
QString TextschluesselSchluessel(bool sepa);
// The stored banking database of the variant, mapped; empty when none is set.
QString BankDatenbank(data::Mandant& m, bool sepa);

// The client setting that records on which days the payments of a pay month were handed over, per
// variant and kind of list: "ZQDTAÜbergabe" or "ZQSEPAÜbergabe", "Netto" or "Festabzug", year and
// two-digit month.
QString UebergabeMonatSchluessel(bool sepa, bool festabzug, int jahr, int monat);

// "Lohn Gehalt Mär 2024".
QString LohnVerwendungszweck(int monat, int jahr);

// Exports the rows of liste (read through a clone; the caller's position stays) into the banking
// database at pfad. fortschritt gets the percentage after each row. Messages go through the dialog
// service: the euro refusal, the question (default No) when the list's pay month was handed over
// before with the same kind of list, a failure.
ZahlungsErgebnis ZahlungenExportieren(data::Mandant& m, const dao::Recordset& liste, const QString& pfad, bool sepa,
                                      const QString& bankProgrammName, const ZahlungsAngaben& a,
                                      const std::function<void(int prozent)>& fortschritt = {});

namespace testhaken {
// Called after each payment row has been written, with its position (1, 2, ...); a basis::Fehler
// raised here fails the run there.
extern std::function<void(int)> nachZahlung;
} // namespace testhaken

} // namespace abschluss
