#pragma once

// Counts the heap allocations of the benchmark program that includes this header, to show that
// a steady state allocates nothing. It replaces the global allocation functions, so include it in
// exactly one source file of a program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> allocations{0};
} // namespace bench

// Kept out of line: inlined into callers, GCC takes a malloc'd block passed to operator delete
// for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
