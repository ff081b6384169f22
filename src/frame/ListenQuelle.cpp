/*
 * Re-reads a list's rows by opening the SQL text read-only into a local recordset. That recordset
 * replaces rs_ only once it has opened.
 */
#include "frame/ListenQuelle.h"

#include "plattform/dao/Dao.h"

namespace frame {

void ListenAbfrage::Refresh()
{
    if (!db_) throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
    dao::Recordset neu = db_->OpenRecordsetNurLesen(quelle_);
    rs_ = neu;
    if (nachRefresh) nachRefresh();
}

} // namespace frame
