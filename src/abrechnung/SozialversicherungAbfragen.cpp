// Payroll sums and status queries on the client database.
#include "abrechnung/SozialversicherungAbfragen.h"

#include "data/Mandant.h"
#include "plattform/dao/Dao.h"

#include <optional>

namespace abrechnung {

namespace {

// A column found in the table's own definition: its name as the table spells it and its type,
// which decides the type of the summed value.
struct TabellenSpalte {
    QString name;   // as the table spells it
    dao::Typ typ = dao::Typ::Double;
};

// The column of the table that `spalte` names (without regard to case), or nothing. Only a name
// found here is ever put into an SQL text.
std::optional<TabellenSpalte> spalteDerTabelle(dao::Database& db, const QString& tabelle, const QString& spalte)
{
    try {
        // Any lookup error thrown as basis::Fehler ends in nothing, as an unknown table or column
        // does.
        dao::TableDefs tabellen = db.TableDefs();
        if (!tabellen.enthaelt(tabelle))
            return std::nullopt;
        const dao::Fields felder = tabellen[tabelle].Fields();
        if (!felder.enthaelt(spalte))
            return std::nullopt;
        const dao::Field f = felder[spalte];
        TabellenSpalte s{f.Name(), f.Type()};
        // The name is later wrapped in square brackets in the SQL text, so a name holding a
        // bracket is refused rather than used.
        if (s.name.contains(QLatin1Char(']')) || s.name.contains(QLatin1Char('[')))
            return std::nullopt;
        return s;
    } catch (const basis::Fehler&) {
        return std::nullopt;
    }
}

bool istGeld(dao::Typ t) { return t == dao::Typ::Currency; }
bool istGanzzahl(dao::Typ t)
{
    // Boolean columns are summed as whole numbers, so a sum over flag columns gives a count.
    return t == dao::Typ::Byte || t == dao::Typ::Integer || t == dao::Typ::Long || t == dao::Typ::Boolean;
}

// The value of a sum in the column's type; Null gives 0 of that type.
dao::Wert alsSpaltentyp(const dao::Wert& w, dao::Typ typ)
{
    // SUM over no rows yields Null; each branch turns it into the zero of the column's type, so a
    // caller sees "no rows" as 0, not as empty.
    if (istGeld(typ)) {
        if (w.isNull())
            return QVariant::fromValue(basis::Currency());
        return QVariant::fromValue(dao::alsCurrency(w));
    }
    if (istGanzzahl(typ))
        return w.isNull() ? dao::Wert(qlonglong{0}) : dao::Wert(static_cast<qlonglong>(w.toLongLong()));
    return w.isNull() ? dao::Wert(0.0) : dao::Wert(w.toDouble());
}

} // namespace

float StundenSumme(dao::Database& db, int abrJahr, const QString& spalte, std::int32_t personalNr, int monat)
{
    // An unknown column returns 0 before any SQL text is built.
    const auto s = spalteDerTabelle(db, QStringLiteral("Stunden"), spalte);
    if (!s)
        return 0;
    try {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT SUM([%1]) AS Summenwert FROM Stunden WHERE PersonalNr = ? AND Month(Datum) = ? "
                           "AND Year(Datum) = ?")
                .arg(s->name),
            dao::Parameter{personalNr, monat, abrJahr}, dao::dbOpenDynaset, dao::dbReadOnly);
        // Stays 0 when no record matched, since SUM then gives one row holding Null.
        float summe = 0;
        if (!rs.Eof()) {
            const dao::Wert w = rs.Fields(0).Value();
            if (!w.isNull())
                summe = static_cast<float>(w.toDouble());
        }
        rs.Close();
        return summe;
    } catch (const basis::Fehler&) {
        return 0;
    }
}

dao::Wert LohnkontoSumme(dao::Database& db, int abrJahr, const QString& spalte, std::int32_t personalNr, int vonMonat,
                         int bisMonat)
{
    // Unlike StundenSumme, an unknown column or a failed query gives an empty value here, so a
    // caller can tell a failure from a sum of 0.
    const auto s = spalteDerTabelle(db, QStringLiteral("Lohnkonto"), spalte);
    if (!s)
        return {};
    try {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT SUM([%1]) AS Summenwert FROM Lohnkonto WHERE PersonalNr = ? AND Jahr = ? "
                           "AND Monat BETWEEN ? AND ?")
                .arg(s->name),
            dao::Parameter{personalNr, abrJahr, vonMonat, bisMonat}, dao::dbOpenDynaset, dao::dbReadOnly);
        dao::Wert w;
        if (!rs.Eof())
            w = rs.Fields(0).Value();
        rs.Close();
        return alsSpaltentyp(w, s->typ);
    } catch (const basis::Fehler&) {
        return {};
    }
}

int GleitzonenStatus(dao::Database& db, int abrJahr, std::int32_t personalNr)
{
    int status = 0;
    try {
        // Only months with pension/unemployment gross above 0 are read, in month order, so the
        // status follows the year's sequence of pay.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT [Niedriglohn Fiktiver Verdienst], [Rentenversicherung], [RV AGAnteil] FROM Lohnkonto "
                           "WHERE PersonalNr = ? AND Jahr = ? AND [RVAV-Brutto] > 0 ORDER BY Monat"),
            dao::Parameter{personalNr, abrJahr}, dao::dbOpenDynaset, dao::dbReadOnly);
        // A Null amount counts as 0, so a month without a fictive income reads as normal pay.
        auto geld = [](const dao::Wert& w) { return w.isNull() ? basis::Currency() : dao::alsCurrency(w); };
        // Status moves 0 to 1 on a Gleitzone month and 1 to 2 on a later normal month, where
        // reading stops. Example: fictive 500, 480, then 0 gives 1, 1, 2. A normal month before
        // any Gleitzone month leaves 0, so normal then Gleitzone ends at 1.
        for (; !rs.Eof() && status != 2; rs.MoveNext()) {
            const basis::Currency fiktiv = geld(rs.Fields(0).Value());
            const basis::Currency an = geld(rs.Fields(1).Value());
            const basis::Currency ag = geld(rs.Fields(2).Value());
            if (fiktiv.istNull()) {
                if (status == 1)
                    status = 2;
            } else {
                status = 1;
                // The employee paid the full pension share: the reduction was waived.
                if (an > basis::Currency() && an == ag)
                    status = 0;
            }
        }
        rs.Close();
    } catch (const basis::Fehler&) {
        return 0;
    }
    return status;
}

float StundenSumme(data::Mandant& m, const QString& spalte, std::int32_t personalNr, int monat)
{
    dao::Database* db = m.MandantDB();
    return db ? StundenSumme(*db, m.AbrJahr, spalte, personalNr, monat) : 0.0f;
}

dao::Wert LohnkontoSumme(data::Mandant& m, const QString& spalte, std::int32_t personalNr, int vonMonat, int bisMonat)
{
    dao::Database* db = m.MandantDB();
    return db ? LohnkontoSumme(*db, m.AbrJahr, spalte, personalNr, vonMonat, bisMonat) : dao::Wert();
}

int GleitzonenStatus(data::Mandant& m, std::int32_t personalNr)
{
    dao::Database* db = m.MandantDB();
    return db ? GleitzonenStatus(*db, m.AbrJahr, personalNr) : 0;
}

QString GleitzonenStatusText(int status)
{
    switch (status) {
    case 1: return QStringLiteral("nur Gleitzonen-Entgelte");
    case 2: return QStringLiteral("Gleitzonen- + normale Entgelte");
    default: return QStringLiteral("keine Gleitzonen-Entgelte");
    }
}

bool Neuregelung2003(int abrJahr, int monat)
{
    if (abrJahr < 2003)
        return false;
    // 2003 month 3 gives false, month 4 true; any later year gives true.
    return abrJahr > 2003 || monat > 3;
}

bool MinijobZentraleAktiv(int abrJahr, int monat) { return Neuregelung2003(abrJahr, monat); }

// Each row adds the short-time fictive pay, the flat minor-job pay and the Minijob gross to the
// pension gross. In a Gleitzone month without waiver (employee share unequal to employer share) it
// then subtracts gross minus fictive income: gross 800, fictive 650 gives 800 - 150 = 650, the
// fictive income.
QString RVAVBruttoSQL()
{
    const QString teil2 = QStringLiteral(" + IIF(ISNULL(KuGFiktivEntgelt), 0, KuGFiktivEntgelt)");
    const QString teil3 = QStringLiteral(" + IIF(ISNULL([Pauschal Geringfügig]), 0, [Pauschal Geringfügig])");
    const QString teil4 = QStringLiteral(" + IIF(ISNULL([Minijob GesamtBrutto]), 0, [Minijob GesamtBrutto])");
    const QString teil5 = QStringLiteral(
        " - (IIF(ISNULL([Niedriglohn Fiktiver Verdienst]) OR [Niedriglohn Fiktiver Verdienst] = 0 OR "
        "([Rentenversicherung] = [RV AGAnteil]), 0, ");
    return QStringLiteral("SELECT SUM(IIF(ISNULL([RVAV-Brutto]), 0, [RVAV-Brutto])") + teil2 + teil3 + teil4 + teil5
        + QStringLiteral("IIF(ISNULL([RVAV-Brutto]), 0, [RVAV-Brutto] - [Niedriglohn Fiktiver Verdienst])))) as SummeBrutto")
        + QStringLiteral(", SUM(IIF(ISNULL([RVAV-Brutto]), 0, [RVAV-Brutto])") + teil2 + teil3 + teil4 + teil5
        + QStringLiteral("IIF(ISNULL([RVAV-Brutto]), 0, IIF((Jahr < 2019) OR(Jahr = 2019 and Monat < 7), "
                         "[RVAV-Brutto] - [Niedriglohn Fiktiver Verdienst], 0))))) as SummeEntgeltRentenberechnung")
        + QStringLiteral(" FROM Lohnkonto ");
}

} // namespace abrechnung
