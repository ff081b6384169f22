#pragma once
// The data part of the wage tax return (Lohnsteuer-Anmeldung, LStA) as this program sends it
// through the ELSTER layer: the check of sender and recipient data with the conversion of the tax
// number, the data supplier, and the document itself (up to 2020 with art="LStA", from 2021 with
// the year's namespace and the "_lfdJahr" twins of the Kennzahlen that carry them). The hand-over
// window fills LStAAngaben from its fields; the tool and the tests fill it directly.
#include "auswertungen/LStAKennzahlen.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace elster {

struct LStAAngaben {
    int Jahr = 0;
    int Zeitraum = 0;                  // 1..12, 41..44, 19
    int MandantBundesland = 0;         // 1..17 as in the client window
    // Sender ("Ihre Absenderangaben"), as typed; trimmed where tested or written.
    QString Name, Strasse, PLZ, Ort;
    QString SteuerNr;                  // as printed on the notice
    // Adviser ("Beraterangaben").
    QString BeraterName, BeraterBeruf, BeraterVorwahl, BeraterTelefon, BeraterMandant;
    QString Begruendung;               // reason for manual processing
    // The selected Land and tax office by their numbers ("28", "2801"); empty: nothing selected.
    QString LandNummer, BuFaNummer;
    bool BerichtigteAnmeldung = false;
    bool ManuelleBearbeitung = false;
    bool EinzugWiderruf = false;
    bool Verrechnung = false;
    // The 13-digit ELSTER tax number of the last successful check (kept when a later one fails).
    QString ElsterSteuerNr;
};

// The recipient: the last two characters of the Land number followed by the last two of the
// office number.
QString FinanzamtNummer(const LStAAngaben& a);
// The period with two digits: "01".."12", "41".."44", "19".
QString LStAZeitraumZiffern(int zeitraum);

// The one conversion of a tax number as printed on the notice into its 13-digit ELSTER form, for
// every ELSTER document: EricMakeElsterStnr with the trimmed number, the Land number (the first two
// digits of the office) and the four-digit office number. Returns ERiC's code; on 0 `ergebnis`
// holds the ELSTER form. ERiC must be initialised.
std::int32_t ElsterSteuerNrUmsetzen(const QString& SteuerNr, const QString& FinanzamtNummer, QString& ergebnis);
// The message of a failed conversion: "Fehler bei der automatischen Umsetzung der Steuer-Nr!", CR and
// "Ungültige Steuernummer" or "Unbekannte Landesnummer" (nothing for any other code).
QString SteuerNrUmsetzungFehlerText(std::int32_t code);

// Where the window puts the focus after a check with MitFokus.
enum class LStAFokus { Keiner, Bundesland, Finanzamt, Name, Strasse, PLZ, Ort, SteuerNr, Protokoll, Uebertragung };

struct LStAPruefung {
    QString Meldung;                   // the status line's text (two lines, CR, after a failed conversion)
    bool Fehler = false;               // red status; no send or protocol run may start
    bool UebertragungAktiv = false;    // "Übertragung vornehmen"
    bool ProtokollAktiv = false;       // "Nur Protokollausdruck (ohne Übertragung)"
    LStAFokus Fokus = LStAFokus::Keiner;
    std::int32_t Code = 0;             // result of EricMakeElsterStnr (0 when not called or fine)
};

// Checks Land, office, name, street, postcode, town and tax number in this order; when all are
// present converts the tax number by EricMakeElsterStnr and sets a.ElsterSteuerNr on success.
// pdfAus: the PDF option "Aus" is selected (the protocol run is then never enabled).
// ERiC must be initialised.
LStAPruefung AngabenPruefen(LStAAngaben& a, bool pdfAus);

// The data supplier: one line "Name, Strasse, PLZ Ort" (cleaned, escaped) or the four elements
// Name, Strasse, PLZ, Ort with escaped values.
QString DatenLieferantText(const LStAAngaben& a, bool EineZeile);

// An amount in cents with a decimal point and two places: -500 gives "-5.00", 250075 "2500.75".
QString LStABetragText(std::int64_t cent);

// The data part (DatenTeil) of the return; WertArray is sorted by Kennzahl in place. erstellt is
// the creation date written as "Erstellungsdatum". Needs a.ElsterSteuerNr (from AngabenPruefen).
QString LStADokument(const LStAAngaben& a, auswertungen::LStAWertArray& WertArray, const QDate& erstellt);

// The data part wrapped in a transfer header without key and checked by the ELSTER layer against
// the schema of "LStA_" + jahr (flag 2 only: nothing is printed or sent). Returns the layer's code;
// befunde gets the findings, one per line. ERiC must be initialised.
std::int32_t LStADokumentPruefen(const QString& datenteil, int jahr, QString* befunde = nullptr);

} // namespace elster
