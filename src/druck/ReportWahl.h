#pragma once
// The report choice before every print: the report files of a kind in the report folder, the
// default report and target remembered per client and kind, the output target, the copies and
// the report date, the designer buttons, and deleting a report or its printer assignment. The
// dialog itself ("Druckausgabe") is a window; it reaches the core through DruckLLDialog.
#include "druck/DruckKontext.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace data {
class Mandant;
}

namespace druck {

struct DruckLLEintrag {
    QString datei;   // file name without folder (kept apart from the shown text)
    QString text;    // "name : description [printers]"
};

// What the dialog shows and what it gives back.
struct DruckLL {
    // shown
    QString art;                      // report kind
    QString ordner;                   // the report folder
    std::vector<DruckLLEintrag> eintraege;
    int ausgewaehlt = -1;
    bool typWaehlbar = false;
    int neuerTyp = bericht::LL_PROJECT_LIST;   // preset type of a new report
    int ziel = 0;                     // 0 screen, 1 printer, 2 ask
    int kopien = 1;
    QDate datum;
    bool designerGesperrt = false;
    // given back
    bool abbruch = true;              // also when closed through the window frame
    int knopf = 0;                    // 1 OK, 2 change, 3 new
};

// Shows the dialog modally; the window layer installs it. Without one the choice is cancelled.
using DruckLLZeigen = std::function<void(DruckLL&)>;
void setzeDruckLLDialog(DruckLLZeigen zeigen);

// ReportdateiWaehlen: Abbruch becomes true when the user cancelled.
void ReportdateiWaehlen(data::Mandant& m, const QString& Art, bool& Abbruch);

// True when the file begins with EF BB BF, BF 54 65, BF 5B 4C or BF 5B 46.
bool DateiIstUtf8(const QString& pfad);
// " [printer, printer]" or " [Standarddrucker]".
QString ReportDruckerErmitteln(const QString& projektPfad);
// The list entries of a kind: files of the masks in the report folder, with description and printers.
std::vector<DruckLLEintrag> ReportdateienLesen(const QString& ordner, const QString& art, const QStringList& masken);
// The description of a report file ("ohne Beschreibung" when there is none).
QString ReportBeschreibung(const QString& pfad);

// Del on an entry: asks, deletes the report and then its sketch, printer and backup files. False
// when the user said no or the report could not be deleted (the error is shown).
bool ReportdateiLoeschen(const QString& pfad);
// Ctrl+Del on an entry: asks and deletes the printer file, when there is one.
bool DruckerzuordnungLoeschen(const QString& pfad);

// The writable report folder in the data folder ("Reports"), seeded with the installed layouts
// when it is made. Returns the folder with a trailing separator.
QString ReportOrdnerEinrichten(const QString& datenPfad, const QString& installiert);
// The folder of the installed layouts: "berichte" beside the program.
QString InstallierteBerichte();

} // namespace druck
