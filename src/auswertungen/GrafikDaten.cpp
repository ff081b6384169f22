/*
 * Builds chart data from a payroll account table in two directions: marked value columns become
 * sets over the month rows, and marked rows become sets over the visible columns. Both builders
 * read cells through punktWert, so an empty cell gives an empty point rather than zero. Both skip
 * indices outside the table without an error, so a chart can have fewer sets than marks.
 */
#include "auswertungen/GrafikDaten.h"

using namespace Qt::StringLiterals;

namespace auswertungen {

namespace {
// A cell without a value gives nullopt, and the chart leaves a gap at that point; any other amount
// is handed on as a float.
std::optional<float> punktWert(const LohnKontoTabelle& t, int zeile, int spalte)
{
    const std::optional<Currency> w = t.wert(zeile, spalte);
    if (!w)
        return std::nullopt;
    return static_cast<float>(w->alsDouble());
}
} // namespace

QString GrafikTitel(const QString& jahrText, const QString& kopfName) { return u"Lohnkonto "_s + jahrText + u" - "_s + kopfName; }

GrafikDaten GrafikAusSpalten(const LohnKontoTabelle& t, const std::vector<int>& spalten, const QString& titel)
{
    GrafikDaten g;
    g.titel = titel;
    for (int z = 0; z < LohnKontoSummenZeile; ++z)
        g.punkte << LohnKontoTabelle::zeilenTitel(z);
    // Columns outside 0..spaltenAnzahl()-1 are dropped, so an out-of-range mark yields no set
    // rather than an empty one.
    for (int c : spalten) {
        if (c < 0 || c >= t.spaltenAnzahl())
            continue;
        GrafikSatz s;
        s.legende = t.spalten[static_cast<std::size_t>(c)].name;
        for (int z = 0; z < LohnKontoSummenZeile; ++z)
            s.werte.push_back(punktWert(t, z, c));
        g.saetze.push_back(std::move(s));
    }
    return g;
}

GrafikDaten GrafikAusZeilen(const LohnKontoTabelle& t, const std::vector<int>& zeilen, const QString& titel)
{
    GrafikDaten g;
    g.titel = titel;
    // Hidden columns are neither points nor values, so the points and each set's values have the
    // same length and order.
    const std::vector<int> sichtbar = t.sichtbareSpalten();
    for (int c : sichtbar)
        g.punkte << t.spalten[static_cast<std::size_t>(c)].name;
    for (int z : zeilen) {
        if (z < 0 || z >= LohnKontoZeilen)
            continue;
        GrafikSatz s;
        s.legende = LohnKontoTabelle::zeilenTitel(z);
        for (int c : sichtbar)
            s.werte.push_back(punktWert(t, z, c));
        g.saetze.push_back(std::move(s));
    }
    return g;
}

} // namespace auswertungen
