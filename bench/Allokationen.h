#pragma once
// A global allocation counter for benchmarks that must show a computation never touches the heap.
// Include it in exactly one source file of a benchmark program: it replaces operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchhilfe {
inline std::atomic<long> allokationen{0};
}

void* operator new(std::size_t n)
{
    benchhilfe::allokationen.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
