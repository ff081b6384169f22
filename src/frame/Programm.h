#pragma once
// The program-wide values of the frame: options, program font, the main window's stored place and
// the folders. They are read once at start-up from the section "Window State" of the per-user
// settings and written back when the main window ends. The client number and the data and program
// folders live in the client context (data::Mandant), which reads them when it opens a client.
#include "plattform/basis/Version.h"
#include "plattform/dialoge/Dialoge.h"

#include <QDate>
#include <QString>
#include <optional>

namespace frame {

inline const QString ProgrammTitel = basis::ProgrammTitel();
inline const QString ProduktName = basis::ProduktName.toString();
inline constexpr int VersionHaupt = basis::VersionHaupt;
inline constexpr int VersionNeben = basis::VersionNeben;
inline constexpr int VersionRevision = basis::VersionRevision;
inline const QString AbschnittFenster = QStringLiteral("Window State");

// The option switches. Booleans of the settings; KindFensterStatus is kept as -1 or 0.
struct Optionen {
    int KindFensterStatus = -1;
    bool ErweiterteBuchstabensuche = false;
    bool FeldbeschriftunginKlein = false;
    bool VariableSchriften = true;
    bool ReportdateiNichtAenderbar = false;
    bool LoeschsperreStammdaten = false;
    bool LohnkontoOhneVortragswerte = false;
    bool DruckKopienManuell = false;
    bool DruckZielNichtSpeichern = false;
    bool EingabefelderHervorheben = false;
    bool TabellenOhneZebramuster = false;
    bool SEPAstattDTAVerwenden = false;
    bool VorschauSofortAnzeige = true;
    bool Statuszeile = true;
    bool Funktionsleiste = true;
};

// The main window's state and its rectangle in twips. A missing part of the rectangle leaves the
// window's default.
struct HauptfensterPlatz {
    int zustand = 0; // 0 normal, 1 minimised, 2 maximised
    std::optional<int> oben, links, hoehe, breite;
};

struct Programm {
    double DMKurs = 1.95583;
    Optionen opt;
    QString BankProgrammName = QStringLiteral("ZQ-DTA für Windows");
    dialoge::Schrift ProgrammSchrift;
    QDate ReportDatum;
    QString HilfeDatei;
    QString FormularFreigabe;
    HauptfensterPlatz fenster;
};

// The running program's values.
Programm& programm();

// "ZQ-SEPA für Windows" or "ZQ-DTA für Windows".
QString BankProgrammNameFuer(bool sepa);

// Reads the main window's place, the option flags and the program font from "Window State" into p.
// A value that cannot be converted leaves a flag off; a rectangle value that does not begin with a
// number gives 0.
void EinstellungenLesen(Programm& p);
// "Aktiver Mandant"; a missing value or one that is no whole number gives 0.
int AktivenMandantenLesen();
// Writes everything the main window saves at its end, one value at a time, "Datenlaufwerk" not.
void EinstellungenSchreiben(const Programm& p, int mandantNr);

// The size of the program font from the stored text: an empty or unreadable text gives 10, and so
// does a size below 4 or above 30.
double SchriftgroesseAusText(const QString& text);
// The number at the start of a text, as the run time's Val reads it (0 when there is none).
double ZahlAmAnfang(const QString& text);

} // namespace frame
