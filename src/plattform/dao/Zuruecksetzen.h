#pragma once

#include "plattform/basis/Fehler.h"
#include "plattform/dao/Database.h"

namespace dao {

// Rolls back every level above tiefe that a failure left open; a rollback that fails too ends the
// unwinding (the connection has then ended the transaction itself).
inline void ZuruecksetzenAuf(Workspace& ws, int tiefe)
{
    while (ws.TransaktionsTiefe() > tiefe) {
        try {
            ws.Rollback();
        } catch (const basis::Fehler&) {
            break;
        }
    }
}

} // namespace dao
