#pragma once
// A fixture client for the master-data cores: the pay-run fixture's client with an environment that
// records the help line and the hourglass, and small readers for counting and reading rows.
#include "abrechnung/MandantFixture.h"

#include <QStringList>

namespace stammtest {

struct StammUmgebung : data::MandantUmgebung {
    QStringList hilfe;
    int sanduhrAn = 0;
    int sanduhrAus = 0;
    void Hilfe(const QString& text) override { hilfe << text; }
    void Sanduhr(bool an) override { ++(an ? sanduhrAn : sanduhrAus); }
};

class StammFixture : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        m_.setzeUmgebung(&stamm_);
    }

    // The single value of a query with bound parameters (Null when it has no row).
    QVariant wert(const QString& sql, const dao::Parameter& p = {})
    {
        dao::Recordset rs = db().OpenRecordset(sql, p, dao::dbOpenSnapshot, dao::dbReadOnly);
        return rs.RecordCount() > 0 ? rs[0].Value() : QVariant();
    }
    long anzahl(const QString& sql, const dao::Parameter& p = {}) { return wert(sql, p).toLongLong(); }

    // The window's recordset over the employees, as the employee window opens it.
    dao::Recordset personal(const QString& sql = QStringLiteral("SELECT * FROM Personal ORDER BY Personal.[Nr] ASC"))
    {
        return db().OpenRecordset(sql, dao::dbOpenDynaset);
    }

    StammUmgebung stamm_;
};

} // namespace stammtest
