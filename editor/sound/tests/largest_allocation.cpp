// This test program's operator new and delete (every plain form, so no pair
// mixes ours with the library's), recording the largest request and counting
// each thread's allocations.
#include "largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Replaces the program's global operator new and delete so that the forms defined here take their
// memory through allocate and give it back with free. On the way, allocate counts the request for
// the calling thread and raises a maximum shared by all threads. Tests reset a figure, run the
// code in question and read the figure back.
std::atomic<std::size_t> gLargest{0};
thread_local std::size_t tAllocations = 0;

void* allocate(std::size_t size) noexcept {
  ++tAllocations;
  std::size_t seen = gLargest.load();
  // A failed exchange loads the current maximum into seen, so the loop ends once another thread
  // has stored a size at least as large.
  while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
  }
  // malloc(0) may return null, which allocateOrThrow would turn into bad_alloc.
  return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace tvu::sound::testing {
void resetLargestAllocation() { gLargest = 0; }
std::size_t largestAllocation() { return gLargest; }
void resetThreadAllocations() { tAllocations = 0; }
std::size_t threadAllocations() { return tAllocations; }
}  // namespace tvu::sound::testing

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
