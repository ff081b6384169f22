#pragma once
// Printing annual wage tax certificates from their stored documents through the one print path
// and the certificate report of the payroll year ("ELStB" and the year): the confirmed
// certificates of the payroll year, and the preview of certificates not yet sent, whose temporary
// rows never outlive the print. Both run without a window; the certificate window calls them.
#include "druck/DruckKontext.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace data {
class Mandant;
}
namespace bericht {
class Job;
}

namespace elster {

// The report kind of the certificate print of a payroll year: "ELStB2023" for 2023.
QString LStBReportArt(int abrJahr);

// A listed certificate as the list of confirmed certificates names it: employee and period start,
// taken from the list's typed row (never parsed back from the shown text).
struct LStBDruckSchluessel {
    long personalNr = 0;
    QDate von;
};

struct LStBDruckErgebnis {
    bool gedruckt = false;                              // the print run was reached at least once
    std::vector<LStBDruckSchluessel> uebersprungen;     // marked rows without a confirmed certificate
};

// The confirmed certificates (Status 2) whose period begins in the payroll year, ordered by
// employee and period start: those of the marked rows (in the order of the marking), or all when
// no row is marked. `listenZeilen` is the number of rows the list shows (none: "Es sind noch keine
// Verarbeitungsdaten vorhanden." and nothing else); `markiert` is asked again on every pass the
// designer asks for. A marked row without a confirmed certificate (changed since the list was
// built) is named in one message and skipped; when no marked row is left nothing is printed.
// Runs again while the designer asks for it; a cancelled report choice ends it.
LStBDruckErgebnis ErledigteBescheinigungenDrucken(data::Mandant& m, int listenZeilen,
                                                  const std::function<std::vector<LStBDruckSchluessel>()>& markiert,
                                                  const druck::DruckFenster& fenster, bericht::Job* job = nullptr);

// A marked row of the unsent list that passed the check: employee, residence state and period.
struct LStBVorschauZeile {
    long personalNr = 0;
    QString bundesland;
    QDate von;
    QDate bis;
};

// The check of the marked rows (it writes each row's verdict into the list) and the two parts of
// the certificate document of one row; false when the document could not be built.
using LStBVorschauPruefen = std::function<std::vector<LStBVorschauZeile>()>;
using LStBVorschauErzeugen =
    std::function<bool(long personalNr, const QDate& von, const QDate& bis, QString& meldung1, QString& meldung2)>;

struct LStBVorschauErgebnis {
    int geprueft = 0;                               // rows that passed the check (last pass)
    int gedruckt = 0;                               // certificates printed (last pass)
    std::vector<LStBVorschauZeile> nichtErzeugt;    // rows whose document could not be built (last pass)
    bool abgebrochen = false;                       // the report choice was cancelled
    bool aufgeraeumt = true;                        // no temporary row is left
};

// The print preview of unsent certificates: checks the marked rows, builds the document of every
// row that passes, stores the documents as temporary rows (Status 99, "Keine Übermittlung"),
// prints those of the payroll year through its certificate report and deletes every temporary row
// again, of every year, also after a cancelled choice or a failed print. A row whose document
// cannot be built is left out, never printed half. Runs again, checks and documents made anew,
// while the designer asks for it. No row passing: nothing happens.
LStBVorschauErgebnis LStBDruckvorschau(data::Mandant& m, const LStBVorschauPruefen& pruefen, const LStBVorschauErzeugen& erzeugen,
                                       const druck::DruckFenster& fenster, bericht::Job* job = nullptr);

} // namespace elster
