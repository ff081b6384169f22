#pragma once
// Internals of the pay-run object shared by its source files: the object's own recordsets and the
// conversions of database values into the run's typed members.
#include "abrechnung/Abrechnung.h"
#include "plattform/dao/Dao.h"

#include <QSet>

#include <unordered_map>

namespace abrechnung {

namespace intern {

// The fields of one recordset by name, each name looked up once: a row read field by field for every
// employee does not search the recordset's names again. The key is the address of the caller's
// name (a literal), so a lookup costs no conversion. A missing field, or a read without a current
// row, gives Null. Another recordset than the last one starts the lookups afresh.
class Feldgriffe {
public:
    dao::Wert operator()(const dao::Recordset& rs, const char* name)
    {
        if (!(rs == rs_)) {
            griffe_.clear();
            rs_ = rs;
        }
        auto it = griffe_.find(name);
        if (it == griffe_.end()) {
            auto griff = [&]() -> dao::Field {
                try {
                    return rs.Fields(QString::fromUtf8(name));
                } catch (const basis::Fehler&) {
                    return {};
                }
            };
            it = griffe_.emplace(name, griff()).first;
        }
        if (!it->second.gueltig())
            return {};
        try {
            return it->second.Value();
        } catch (const basis::Fehler&) {
            return {};
        }
    }

private:
    dao::Recordset rs_;
    std::unordered_map<const char*, dao::Field> griffe_;
};

} // namespace intern

struct Abrechnung::Intern {
    // The table KKBeitragssätze on its index "KKNr" (the rows of one fund follow each other).
    dao::Recordset kkBeitragssaetze;
    bool kkGeoeffnet = false;
    // The Lohnkonto columns an average may name: those holding amounts or single-precision numbers
    // (upper case for a case-insensitive check); filled on first use.
    QSet<QString> durchschnittsSpalten;
    bool spaltenGelesen = false;
    // The statements that store a run, built from the table's columns on first use.
    QString einfuegenSql;
    QString aendernSql;
    std::vector<const Spalte<Lohnjournal>*> journalSpalten;
    // Whether LfdNr of Lohnjournal and Zeile of Lohnzeilen are AutoIncrement fields, whose new value
    // is the id of the insert; otherwise the new numbers are read back.
    bool journalNrAusEinfuegen = false;
    bool zeileAusEinfuegen = false;
    // Set when the ELStAM step has written the employee's Personal row, so that the load reads the
    // row again only then.
    bool personalGeschrieben = false;
    // Field handles of the recordsets read for every employee.
    intern::Feldgriffe personalFelder;
    intern::Feldgriffe lohnartFelder;
    intern::Feldgriffe beitragsFelder;
};

namespace intern {

// Null reads as 0, false, an invalid date; a value that cannot be converted likewise.
inline Currency geld(const dao::Wert& w)
{
    if (w.isNull())
        return Currency();
    try {
        return dao::alsCurrency(w);
    } catch (const basis::Fehler&) {
        return Currency();
    }
}

inline std::optional<Currency> geldOpt(const dao::Wert& w)
{
    if (w.isNull())
        return std::nullopt;
    try {
        return dao::alsCurrency(w);
    } catch (const basis::Fehler&) {
        return std::nullopt;
    }
}

inline bool boolesch(const dao::Wert& w)
{
    if (w.isNull())
        return false;
    if (w.typeId() == QMetaType::Bool)
        return w.toBool();
    return w.toDouble() != 0.0;
}

inline QDate datum(const dao::Wert& w)
{
    if (w.isNull())
        return {};
    if (w.typeId() == QMetaType::QDate)
        return w.toDate();
    if (w.typeId() == QMetaType::QDateTime)
        return w.toDateTime().date();
    const QString s = w.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
    return d;
}

// A number of any stored type (amounts travel as Currency); nothing for Null or a non-number.
inline std::optional<double> zahlOpt(const dao::Wert& w)
{
    if (w.isNull())
        return std::nullopt;
    if (w.metaType() == QMetaType::fromType<basis::Currency>())
        return w.value<basis::Currency>().alsDouble();
    bool ok = false;
    const double d = w.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

inline std::optional<int> ganzOpt(const dao::Wert& w)
{
    const std::optional<double> d = zahlOpt(w);
    if (!d)
        return std::nullopt;
    return static_cast<int>(*d);
}

inline std::optional<bool> boolOpt(const dao::Wert& w)
{
    if (w.isNull())
        return std::nullopt;
    return boolesch(w);
}

// A field of the current row, Null when the recordset has no such field.
inline dao::Wert feld(const dao::Recordset& rs, const QString& name)
{
    try {
        return rs.Fields(name).Value();
    } catch (const basis::Fehler&) {
        return {};
    }
}

Lohnzeile zeileLesen(const dao::Recordset& rs);
// The INSERT of one wage line and its values in the statement's order.
const QString& zeileEinfuegenSql();
dao::Parameter zeileWerte(const Lohnzeile& z);

} // namespace intern

} // namespace abrechnung
