#pragma once
// What the list machinery needs of a list's data control: its record source (an SQL text over the
// open client database), re-reading the rows, and the recordset that the grid shows. The windows'
// data control implements it; ListenAbfrage is the core one, which opens every text through the
// database layer's read-only path, since search conditions and sorts are spliced into it.
#include "plattform/dao/Recordset.h"

#include <QString>
#include <functional>

namespace dao {
class Database;
}

namespace frame {

class DatenQuelle {
public:
    virtual ~DatenQuelle() = default;
    virtual QString RecordSource() const = 0;
    // Only sets the text; the rows are read again by Refresh.
    virtual void setzeRecordSource(const QString& sql) = 0;
    // Re-reads the rows from the record source; raises basis::Fehler when the text is refused, and
    // keeps the rows it had then.
    virtual void Refresh() = 0;
    // The current recordset; nullptr before the first successful Refresh.
    virtual dao::Recordset* Recordset() = 0;
};

class ListenAbfrage : public DatenQuelle {
public:
    explicit ListenAbfrage(dao::Database* db, QString recordSource = {}) : db_(db), quelle_(std::move(recordSource)) {}
    QString RecordSource() const override { return quelle_; }
    void setzeRecordSource(const QString& sql) override { quelle_ = sql; }
    void Refresh() override;
    dao::Recordset* Recordset() override { return rs_.istGesetzt() ? &rs_ : nullptr; }
    // Called after every successful Refresh (the grid model takes the new recordset).
    std::function<void()> nachRefresh;

private:
    dao::Database* db_;
    QString quelle_;
    dao::Recordset rs_;
};

} // namespace frame
