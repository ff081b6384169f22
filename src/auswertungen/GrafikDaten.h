#pragma once
// The data of a business chart made from a payroll account: data sets by points, each point with a
// label, each set with a legend text and one value per point (a point without a value stays
// empty), and a title. Marked value columns chart the carried-forward row and the twelve months;
// marked rows chart the visible value columns.
#include "auswertungen/LohnKonto.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace auswertungen {

struct GrafikSatz {
    QString legende;
    std::vector<std::optional<float>> werte;   // one per point
};

struct GrafikDaten {
    QString titel;
    QStringList punkte;                        // the point labels
    std::vector<GrafikSatz> saetze;
    bool leer() const { return saetze.empty(); }
};

// "Lohnkonto " + year text + " - " + the header name (the employee's search name or
// "Firmen-Lohnkonto").
QString GrafikTitel(const QString& jahrText, const QString& kopfName);
// One set per marked column (in grid order), 13 points "Vortrag" to "Dez"; the year sums are never a
// point.
GrafikDaten GrafikAusSpalten(const LohnKontoTabelle& t, const std::vector<int>& spalten, const QString& titel);
// One set per marked row (in the order given; row 13 is "Jahres-Summen"), one point per visible
// value column.
GrafikDaten GrafikAusZeilen(const LohnKontoTabelle& t, const std::vector<int>& zeilen, const QString& titel);

} // namespace auswertungen
