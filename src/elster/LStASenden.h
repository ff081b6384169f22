#pragma once
// The send and protocol runs of the wage tax return: the data part (LStADokument.h), the public
// key of the user's certificate, the transfer header, and ERiC's check and print (protocol run,
// flags 34) or check, print and send (send run, flags 38). Messages go through the dialog service;
// the outcome is returned for the window's status line.
//
// With the stand-in a send run ends with the document in the outbox and the code
// eric::NichtUebermittelt: an outcome of its own, neither a success nor a processing error. The
// user gets a plain message naming the outbox file (AusgangMeldungText), the status line says the
// same (not red), and nothing is recorded as transmitted. "DLS_AG_ST_Nr" and "DLS_BUFA_Nr_BFA" are written
// only after a processing that returned 0. A failed public-key step ends the run before the
// transfer header. Every run writes its protocol under the next free number (…_1.PDF, …_2.PDF),
// so an earlier protocol is never overwritten.
#include "auswertungen/LStAKennzahlen.h"
#include "elster/LStADokument.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace data {
class Mandant;
}

namespace elster {

// The option group "PDF-Anzeige für Protokolldruck".
enum class LStAPdfAnzeige { Aus = 0, Intern = 1, Extern = 2, InternLL = 3 };

// Everything a run reads from the window.
struct LStAVorgang {
    LStAAngaben Angaben;                         // checked by AngabenPruefen (ElsterSteuerNr set)
    auswertungen::LStAWertArray* WertArray = nullptr;   // sorted in place; none: no Kennzahl rows
    bool Testmodus = false;
    QString ProxyServer, ProxyPort, ProxyBenutzer, ProxyPasswort;
    std::int32_t ZertifikatHandle = 0;
    QString ZertifikatPIN;
    bool MeldungenAusblenden = false;            // "Elster-Meldungen nicht anzeigen"
    bool DruckDialog = false;                    // "Druckdialog anzeigen"
    int Kopien = 1;
    LStAPdfAnzeige Anzeige = LStAPdfAnzeige::InternLL;
    QString Titelzeile;                          // the window's title line (LStATitelzeile)
    QString Fenstertitel;                        // the window's caption
    QString PdfBasisName;                        // LStAPdfBasisName
    QDate Erstellungsdatum;                      // invalid: today
    // Shows or prints the protocol the way the option says (the window's viewer, the desktop, or
    // the PDF print). pdf: the file; protokoll: a protocol run; dialog and kopien as the option
    // rules give them. Not set: nothing is shown.
    std::function<void(const QString& pdf, LStAPdfAnzeige anzeige, bool dialog, int kopien, bool protokoll)> PdfZeigen;
};

struct LStASendeErgebnis {
    std::int32_t Code = 0;        // the last result (transfer header or processing); 0: ERiC accepted the run
    QString FehlerText;           // empty after a run without error
    QString Status;               // the status line's text
    bool StatusRot = false;
    QString PdfDatei;             // the protocol file of this run
    QString AusgangsDatei;        // the outbox file of a send run that was not transmitted
    bool Gesperrt = false;        // a send run succeeded: the window accepts only "Schließen"
    QString Testmerker;           // the marker this run's transfer header carried
    QString Dokument;             // the document with transfer header (empty when none was made)
    QString OeffentlicherSchluessel;
    bool AbgebrochenVorTransferheader = false;   // the public-key step failed
};

// The protocol file of a run: DatenPfad + base + "_Preview_n.PDF" (protocol) or "_n.PDF" (send)
// with the first n from 1 whose file does not exist yet.
QString LStAPdfDatei(const QString& datenPfad, const QString& basisName, bool protokoll);

// One run. ERiC must be initialised (the window does it at load). m: the open client, whose
// settings receive "DLS_AG_ST_Nr" and "DLS_BUFA_Nr_BFA" after a processing that returned 0.
LStASendeErgebnis LStASenden(data::Mandant& m, LStAVorgang& v, bool NurProtokoll);

} // namespace elster
