#pragma once
// The grid print's lasting part: its page header and footer texts and the page set-up that carries
// from one print to the next (per user, for all clients: "ZQLOHN30", section "AlleMandanten", value
// "TabellenDruckSeitenaufbau", six parts separated by ";").
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace frame {

// The six values, in the stored order: the margins left, right, top and bottom in tenths of a
// millimetre, the orientation (0 portrait, 1 landscape) and the paper's name ("A4").
struct Seitenaufbau {
    std::int32_t links = 0;
    std::int32_t rechts = 0;
    std::int32_t oben = 0;
    std::int32_t unten = 0;
    std::int16_t ausrichtung = 0;
    QString papier;
    bool operator==(const Seitenaufbau&) const = default;
};

// Reads a stored text: split at ";", made six parts; numbers by the plain numeric read, rounded
// (an empty or non-numeric part gives 0).
Seitenaufbau SeitenaufbauAusText(const QString& text);
QString SeitenaufbauText(const Seitenaufbau& s);
// The stored text ("" before the first print).
QString SeitenaufbauGespeichert();
// The stored set-up; nullopt when none is stored yet.
std::optional<Seitenaufbau> SeitenaufbauLesen();
void SeitenaufbauSchreiben(const Seitenaufbau& s);

// "<Titel>\t\t<Datum> Seite:\p" (date in the short format) and "Seite \p von \P"; "\p" stands for
// the page number, "\P" for the number of pages and "\t" for the next section of the line.
QString TabellenDruckKopf(const QString& titel, const QDate& reportDatum);
inline const QString TabellenDruckFuss = QStringLiteral("Seite \\p von \\P");
// A header or footer text with the page numbers filled in, split into its sections at "\t".
QStringList TabellenDruckAbschnitte(const QString& text, int seite, int seiten);

} // namespace frame
