// A transaction that locks for writing at its start, for a read-then-write such as taking the next
// number of a table another program also writes.
#include "plattform/dao/Intern.h"

namespace dao {

using namespace detail;

void Workspace::BeginTransSchreibend()
{
    if (impl_->tiefe != 0) {
        BeginTrans();
        return;
    }
    std::vector<std::shared_ptr<DatabaseImpl>> begonnen;
    for (auto& w : impl_->dbs) {
        auto d = w.lock();
        if (!d || !d->db || d->tiefe != 0)
            continue;
        try {
            d->ausfuehren(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (const basis::Fehler& f) {
            d->fehlerMerken(f.nummer(), f.beschreibung());
            for (auto& b : begonnen) {
                sqlite3_exec(b->db, "ROLLBACK", nullptr, nullptr, nullptr);
                b->tiefe = 0;
            }
            throw;
        }
        d->tiefe = 1;
        ++d->datenStand;
        begonnen.push_back(d);
    }
    impl_->tiefe = 1;
}

} // namespace dao
