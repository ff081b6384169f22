/*
 * Backs the formula input aid with a fixed, ordered table of value sources and the client's
 * payroll-account fields that can be averaged. It also decides which controls a chosen row enables
 * and builds the braced placeholder text that goes into the formula. Row indices tie these
 * together: row 0 means nothing chosen, rows 1 to 12 insert their placeholder alone, and the last
 * row (13) joins its placeholder with a field and a month count. FormelEinsatz builds that text,
 * and FormelEinsetzen puts it in place of the selection and reports where the caret ends up.
 */
#include "stammdaten/FormelEingabehilfe.h"

#include "data/Mandant.h"
#include "plattform/dao/Dao.h"

#include <algorithm>

namespace stammdaten {

const std::vector<FormelQuelle>& FormelQuellen()
{
    // Built once on first call and shared by reference. The row order is what the index-based
    // functions below rely on: inserting a row shifts every later index and changes which row
    // counts as the average, which is always the last. The average placeholder ends in a dot
    // because the field name is appended straight after it.
    static const std::vector<FormelQuelle> q = {
        {QStringLiteral("ohne"), QString()},
        {QStringLiteral("Stundenlohn aus Lohngruppe"), QStringLiteral("StundenlohnLohngruppe")},
        {QStringLiteral("Monatslohn aus Lohngruppe"), QStringLiteral("MonatslohnLohngruppe")},
        {QStringLiteral("Akkordfaktor aus Lohngruppe"), QStringLiteral("AkkordfaktorLohngruppe")},
        {QStringLiteral("Stundenlohn aus Personaldaten"), QStringLiteral("Stundenlohn")},
        {QStringLiteral("Monatslohn aus Personaldaten"), QStringLiteral("Monatslohn")},
        {QStringLiteral("Akkordfaktor aus Personaldaten"), QStringLiteral("Akkordfaktor")},
        {QStringLiteral("Durchschnittswerte Sollstunden"), QStringLiteral("SollStunden")},
        {QStringLiteral("Allg. Durchschnittswerte Sollstunden"), QStringLiteral("SollStundenAllgemein")},
        {QStringLiteral("Durchschnittswerte Solltage"), QStringLiteral("SollTage")},
        {QStringLiteral("Allg. Durchschnittswerte Solltage"), QStringLiteral("SollTageAllgemein")},
        {QStringLiteral("Normalstunden aus Stundenerfassung"), QStringLiteral("NormalStunden")},
        {QStringLiteral("Überstunden aus Stundenerfassung"), QStringLiteral("ÜberStunden")},
        {QStringLiteral("Durchschnitt aus Lohnkonto-Daten"), QStringLiteral("Durchschnitt.")},
    };
    return q;
}

QStringList FormelQuellenZeilen()
{
    QStringList z;
    // Row 0 yields "ohne;" because its placeholder is a null string.
    for (const FormelQuelle& q : FormelQuellen())
        z << q.wertermittlung + QLatin1Char(';') + q.platzhalter;
    return z;
}

QStringList DurchschnittsFelder(data::Mandant& m)
{
    QStringList felder;
    try {
        // A missing recordset gives an empty list, and a basis::Fehler while reading the fields
        // clears what was gathered, so callers never see a partial list.
        dao::Recordset* lk = m.GlobaleRecordsets(data::Mandant::TabLohnkonto);
        if (!lk)
            return felder;
        const dao::Fields f = lk->Fields();
        for (int i = 0; i < f.Count(); ++i) {
            const dao::Field feld = f[i];
            // Only currency and single-precision columns qualify; every other type is skipped.
            if (feld.Type() == dao::dbCurrency || feld.Type() == dao::dbSingle)
                felder << feld.Name();
        }
    } catch (const basis::Fehler&) {
        felder.clear();
    }
    return felder;
}

FormelHilfeFreigabe FormelHilfeFreigeben(int zeile, const QString& feld, int monate)
{
    const int letzte = static_cast<int>(FormelQuellen().size()) - 1;
    FormelHilfeFreigabe f;
    // The field list belongs to the last row alone; the button is enabled for rows 1 to last and
    // then withdrawn again for the average row without a field or with months below 1. E.g. zeile
    // 13, feld "", monate 3 gives false/false; zeile 5 gives false/true; zeile 0 or 14 gives
    // false/false.
    f.feldliste = zeile == letzte;
    f.einsetzen = zeile > 0 && zeile <= letzte;
    if (zeile == letzte && (feld.isEmpty() || monate < 1))
        f.einsetzen = false;
    return f;
}

QString FormelEinsatz(int zeile, const QString& feld, int monate)
{
    const auto& q = FormelQuellen();
    const int letzte = static_cast<int>(q.size()) - 1;
    if (zeile <= 0 || zeile > letzte)
        return {};
    if (zeile < letzte)
        return QLatin1Char('{') + q[static_cast<std::size_t>(zeile)].platzhalter + QLatin1Char('}');
    // The average row needs both parts; e.g. feld "Gesamt-Brutto", monate 12 gives
    // "{Durchschnitt.Gesamt-Brutto(12 Monate)}", while monate 0 gives empty text.
    if (feld.isEmpty() || monate < 1)
        return {};
    return QLatin1Char('{') + q[static_cast<std::size_t>(zeile)].platzhalter + feld + QLatin1Char('(') + QString::number(monate) +
           QStringLiteral(" Monate)}");
}

QString FormelEinsetzen(const QString& formel, int selStart, int selLaenge, const QString& einsatz, int* cursor)
{
    // Clamping keeps out-of-range selection values inside the text before replace. E.g. formula
    // "A+B" (size 3) with selStart 5 and selLaenge 2 becomes start 3 and length 0, so the insert
    // is appended; selStart 1 with selLaenge 10 replaces "+B".
    const int start = std::clamp(selStart, 0, static_cast<int>(formel.size()));
    const int laenge = std::clamp(selLaenge, 0, static_cast<int>(formel.size()) - start);
    QString t = formel;
    t.replace(start, laenge, einsatz);
    // The cursor is optional; e.g. start 1 plus "{SollTage}" (10 characters) gives 11.
    if (cursor)
        *cursor = start + static_cast<int>(einsatz.size());
    return t;
}

} // namespace stammdaten
