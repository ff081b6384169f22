// SQLite's memory: the C library's allocator with a counter of our own instead of SQLite's
// statistics. Those take a process-wide lock around every allocation and release (a month's pay run
// makes some six hundred per employee); the one figure the program reads from them, how much is
// allocated, for the bound of a query a user wrote, an atomic counter gives as well.
#include "plattform/dao/Intern.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace dao::detail {

namespace {

std::atomic<qint64> g_belegt{0};

// The size of a block is kept in front of it; 16 bytes keep the C library's alignment.
constexpr size_t Kopf = 16;

qint64 groesseVon(void* block)
{
    qint64 n = 0;
    std::memcpy(&n, static_cast<char*>(block) - Kopf, sizeof n);
    return n;
}

void* mitKopf(char* p, qint64 n)
{
    std::memcpy(p, &n, sizeof n);
    return p + Kopf;
}

void* zuteilen(int n)
{
    char* p = static_cast<char*>(std::malloc(static_cast<size_t>(n) + Kopf));
    if (!p) return nullptr;
    g_belegt.fetch_add(n, std::memory_order_relaxed);
    return mitKopf(p, n);
}

void freigeben(void* block)
{
    if (!block) return;
    g_belegt.fetch_sub(groesseVon(block), std::memory_order_relaxed);
    std::free(static_cast<char*>(block) - Kopf);
}

void* neuZuteilen(void* block, int n)
{
    if (!block) return zuteilen(n);
    const qint64 alt = groesseVon(block);
    char* p = static_cast<char*>(std::realloc(static_cast<char*>(block) - Kopf, static_cast<size_t>(n) + Kopf));
    if (!p) return nullptr;
    g_belegt.fetch_add(n - alt, std::memory_order_relaxed);
    return mitKopf(p, n);
}

int groesse(void* block) { return block ? static_cast<int>(groesseVon(block)) : 0; }
int aufrunden(int n) { return (n + 7) & ~7; }
int anfangen(void*) { return SQLITE_OK; }
void beenden(void*) {}

bool einrichten()
{
    static const sqlite3_mem_methods methoden = {zuteilen, freigeben, neuZuteilen, groesse, aufrunden, anfangen, beenden, nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methoden) != SQLITE_OK) return false;
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
}

} // namespace

// Set before SQLite's first use: afterwards SQLite refuses the change and keeps its own
// statistics, which speicherBelegt then reads.
bool eigenerSpeicherzaehler()
{
    static const bool eingerichtet = einrichten();
    return eingerichtet;
}

namespace {
const bool g_vorMain = eigenerSpeicherzaehler();   // before main, before any statement of the program
} // namespace

qint64 speicherBelegt() { return eigenerSpeicherzaehler() ? g_belegt.load(std::memory_order_relaxed) : sqlite3_memory_used(); }

} // namespace dao::detail
