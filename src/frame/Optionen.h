#pragma once
// The options dialog's data: the 17 option boxes, the 39 area passwords of the open client and the
// record counts of its tables. Loading and OK work here; the dialog only shows them.
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace data {
class Mandant;
}

namespace frame {

struct Programm;

inline constexpr int AnzahlOptionen = 17;
using OptionsKaestchen = std::array<bool, AnzahlOptionen>;

// The caption of box n.
QString OptionsText(int n);

// The boxes as the dialog opens: 0 toolbar hidden, 1 status bar hidden, 2..16 the flags.
OptionsKaestchen OptionenLaden(const Programm& p, const data::Mandant& m, bool leisteSichtbar, bool statusSichtbar);

// Whether area n has a password (the grid shows a placeholder for it, never the password).
std::array<bool, 39> PasswoerterGesetzt(data::Mandant& m);
inline const QString PasswortPlatzhalter = QStringLiteral("*****");

// OK: sets the flags of p and the client options (written into the client settings), and stores
// the password of every edited area as a hash (an emptied cell removes the password). The toolbar
// and status bar follow boxes 0 and 1 in the dialog. Returns the new value of print-job option 135.
void OptionenUebernehmen(Programm& p, data::Mandant& m, const OptionsKaestchen& k,
                         const std::array<std::optional<QString>, 39>& neuePasswoerter);

// The tables of the open client that are no system tables, with their record counts.
std::vector<std::pair<QString, long>> TabellenStatus(data::Mandant& m);

// "Grundwerte Reportdruck": deletes the printer and sketch files of the report generator in the
// program folder ("*.LBV", "*.CRV", "*.LSV", "*.LBP", "*.CRP", "*.LSP").
void ReportGrundwerte(const QString& programmPfad);
inline const QString ReportGrundwerteFrage = QStringLiteral(
    "Soll die Reportausgabe auf Grundwerte zurückgesetzt werden?\r\r"
    "Das wird erreicht durch Löschen der folgenden Dateien:\r"
    "- Druckerdefinitionsdateien (*.LBP, *.CRP und *.LSP)\r"
    "- Dateidialog-Skizzendateien (*.LBV, *.CRV und *.LSV).\r\r"
    "Beachten Sie bitte, dass dadurch alle von Ihnen vorgenommenen\r"
    "Druckerzuordnungen auf den Standard-Drucker zurückgesetzt werden.");

} // namespace frame
