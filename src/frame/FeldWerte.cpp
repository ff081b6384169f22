/*
 * Builds the SQL that lists the values a recordset's field already holds in its table. The table
 * and column names come from the recordset's own field description, and the function returns
 * nothing for any case it will not quote.
 */
#include "frame/FeldWerte.h"

namespace frame {

std::optional<QString> FeldWerteAbfrage(const dao::Recordset& rs, const QString& feld)
{
    try {
        if (!rs.istGesetzt() || feld.isEmpty() || !rs.Fields().enthaelt(feld))
            return std::nullopt;
        const dao::Field f = rs.Fields(feld);
        // The first field's source table stands for the whole recordset.
        const QString tabelle = rs.Fields(0).SourceTable();
        const QString spalte = f.SourceField().isEmpty() ? f.Name() : f.SourceField();
        // A "]" would close the bracket early, so such names give no query. For example, table
        // Personal with field Adresse 3 gives SELECT DISTINCT [Adresse 3] FROM [Personal] ORDER BY
        // [Adresse 3].
        if (tabelle.isEmpty() || tabelle.contains(QLatin1Char(']')) || spalte.contains(QLatin1Char(']')))
            return std::nullopt;
        const QString s = QLatin1Char('[') + spalte + QLatin1Char(']');
        const QString t = QLatin1Char('[') + tabelle + QLatin1Char(']');
        switch (f.Type()) {
        case dao::Typ::Memo:
            return QStringLiteral("SELECT %1 FROM %2").arg(s, t);
        case dao::Typ::LongBinary:
        case dao::Typ::Boolean:
            return std::nullopt;
        default:
            return QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1").arg(s, t);
        }
    } catch (const basis::Fehler&) {
        return std::nullopt;
    }
}

} // namespace frame
