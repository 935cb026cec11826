#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

long long allocations = 0;  // the benchmarks run on one thread

}  // namespace

long long AllocationCount()
{
    return allocations;
}

// Kept in a file of its own: seen next to callers of new, GCC takes the
// free below for a mismatched deallocation.
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
