// The program's operator new and delete, counting what is allocated and what is held.
#include "bench/allocation_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocated{0};
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};  // the most held at once since the last reset

void release(void* p) noexcept {
  if (!p) return;
  live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

// GCC cannot see that these replace the global pair, and warns about free on new'd memory.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocated.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) {
    const std::size_t held = live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t seen = peak.load(std::memory_order_relaxed);
    while (held > seen && !peak.compare_exchange_weak(seen, held, std::memory_order_relaxed)) {
    }
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }

namespace tavlo_bench {

std::size_t allocatedBytes() { return allocated.load(std::memory_order_relaxed); }
std::size_t liveBytes() { return live.load(std::memory_order_relaxed); }
std::size_t peakBytes() { return peak.load(std::memory_order_relaxed); }
void resetPeakBytes() { peak.store(live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace tavlo_bench
