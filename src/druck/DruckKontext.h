#pragma once
// The print context: the program-wide values through which a window hands a print to the report
// choice (ReportdateiWaehlen) and the print run (ReportDrucken), the two record types of a print,
// and the job flags that switch the special prints. There is one context, used by one print at a
// time on the user-interface thread.
#include "plattform/bericht/Typen.h"
#include "plattform/basis/Currency.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

namespace druck {

using bericht::LL_BOOLEAN;
using bericht::LL_DATE_OLE;
using bericht::LL_DRAWING_HANDLE;
using bericht::LL_NUMERIC;
using bericht::LL_TEXT;

// An extra report variable a window computes itself.
struct DruckVariable {
    QString Name;
    QVariant Wert;
    long Typ = LL_TEXT;
};

// A related data source: a row of a global table found by a seek on Feld, or (Quelle < 0) one of
// the derived sources chosen by Name.
struct DruckDatenquelle {
    QString Name;
    QString Feld;
    int Quelle = 0;
    bool Benutzt = false;
};

// The statement sums of one fund for the contribution statement print.
struct KKSummenSatz {
    long KKNr = 0;
    bool Kurzarbeit = false;
    std::array<basis::Currency, 31> Werte{};
    std::array<QString, 31> Namen{};
};

struct DruckKontext {
    int AusgabeZiel = 0;           // 0 ask, 1 printer, 2 preview (3: PDF file, ours)
    QString ReportDatei;
    int DruckKopien = 1;
    int ReportAktion = 0;          // 1 OK, 2 change, 3 new
    int ReportProjektTyp = bericht::LL_PROJECT_LIST;
    bool ReportArtWaehlbar = false;
    int ReportArtVorgabe = bericht::LL_PROJECT_LIST;
    bool ReportWiederholen = false;
    bool OhneSortierung = false;
    bool FelderDefinieren = false;
    std::vector<DruckDatenquelle> DruckDatenquellen{1};   // element 0 unused
    std::vector<KKSummenSatz> KKAbrechnungSummen{1};
    // job flags
    bool DruckAbrechnung = false;
    bool DruckLohnkonto = false;
    bool DruckLohnkontoOption = false;
    // The year of the payroll account print; 0 prints the client's payroll year. The client row is
    // never switched for it: the print shows this year in the row's "Aktuelles Abrechnungsjahr".
    int DruckLohnkontoJahr = 0;
    bool DruckZahlungBetragText = false;
    bool DruckKKAbrechnung = false;
    bool DruckKKEinzeln = false;
    int DruckKKMonat = 0;
    bool DruckLStTabelle = false;
    bool DruckSVMeldung = false;
    bool DruckSVMeldungOption = false;
    long DruckSVMeldungWert = 0;
    bool DruckXmlMeldung = false;

    // The writable report folder (with a trailing separator): where the report files of every kind
    // lie, with their printer, sketch and backup files. Seeded from the installed layouts.
    QString ReportPfad;

    // Start of the choice.
    void WahlBeginnen();
    // Cancel of the choice: the two values a window may set before it.
    void WahlAbgebrochen();
    // End of a run, on every path.
    void LaufBeenden();
};

// The running program's context.
DruckKontext& kontext();

// What the print run needs of its calling window: its caption (names the designer and the data
// source), the wage tax table grid and the picture shown for long binary fields.
struct DruckFenster {
    QString Caption;
    struct Spalte {
        QString Name;
        int DataType = 8;   // the grid's codes: 8 text, 2/3/4/5/6 numbers, 7 date, 11 Boolean
    };
    std::vector<Spalte> Spalten;
    std::function<int()> Zeilen;                        // number of grid rows
    std::function<QVariant(int zeile, int spalte)> Zelle;
    QImage Bild;                                        // Image1; null: no picture
};

} // namespace druck
