// The replaced operator new and delete (every plain form, so no pair mixes ours
// with the library's) and the link-time wrappers of malloc and its kin.
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" {
// Adds one to a shared counter for each call to the malloc family or operator new, then hands the
// call to the real allocator. The names follow the GNU linker's --wrap option: with it, calls to
// malloc reach __wrap_malloc, and __real_malloc reaches the library's own. The program must be
// linked with that option for all three functions.
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
}

namespace {

std::atomic<uint64_t> gAllocations{0};

void* allocate(std::size_t size) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // Calling the real malloc directly counts an operator new once, not twice. malloc(0) may return
  // null, which the throwing form would take for lack of memory, so size 0 asks for 1 byte.
  return __real_malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

extern "C" {
void* __wrap_malloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* p, std::size_t size) {
  // Each call counts as one, even if the block is resized in place.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __real_realloc(p, size);
}
}

namespace rk_testing {
uint64_t allocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace rk_testing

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
