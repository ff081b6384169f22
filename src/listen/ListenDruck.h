#pragma once
// Printing a list through the one print path: the report kind of the list (its own one per special
// list), the variables that describe selection and sort, the related data sources and job flags of
// the kind, the marked rows of a selective print; and the hand-over of a payment list to the banking
// export.
#include "druck/DruckKontext.h"
#include "plattform/dao/Dao.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace bericht {
class Job;
}

namespace listen {

class Liste;

// "PersonalListe" with special list 3 gives "PersonalSonder3Liste".
QString DruckArt(const QString& ListenReportArt, bool SonderlisteAktiv, int sonderliste);

// What one pass hands to the print run, after the report file was chosen.
struct DruckDaten {
    std::vector<druck::DruckVariable> variablen;      // from element 1
    std::vector<druck::DruckDatenquelle> quellen;     // from element 1
    bool lohnkonto = false;
    bool zahlungBetragText = false;
    bool ohneSortierung = false;
    std::vector<dao::Bookmark> lesezeichen;           // from element 1; only for a selective print
};

// Variables 1 to 3 (and 4 where the kind has one), sources and flags for the chosen report file.
// Removes the "&" from SelektionSpeziellText. markiert are the bookmarks of the marked rows.
DruckDaten DruckDatenVon(Liste& l, const QString& reportDatei, const QList<dao::Bookmark>& markiert);

// ListeDrucken: passes of report choice and print while the designer asks for another one. job is
// the program's report job.
void ListeDrucken(Liste& l, bericht::Job& job, const QList<dao::Bookmark>& markiert, const QString& fensterTitel);

// The banking export window, shown modally for the payments (a copy of the list's recordset). The
// subsystem of the hand-overs installs it; until then the command opens the window by its name.
using ZahlungsUebergabe = std::function<void(QWidget* eltern, const dao::Recordset& RecSet)>;
void setzeZahlungsUebergabe(ZahlungsUebergabe f);
void ZahlungenUebergeben(Liste& l, QWidget* eltern);

} // namespace listen
