// The default Allocator over the aligned C heap and the failed-allocation exit.
#include "editor/base/allocator.h"

#include <cstdio>
#include <cstdlib>

namespace tvu {
namespace {

constexpr uint64_t kMinimumAlignment = 8;

void* heapAlloc(void*, uint64_t size, uint64_t alignment) {
  const uint64_t a = effectiveAlignment(alignment);
  uint64_t rounded = checkedByteSum(size, a - 1, "default allocator block") & ~(a - 1);
  // A zero-byte request still gets a block of its own, so the address is unique and freeable.
  if (rounded == 0) rounded = a;
  void* block = std::aligned_alloc(a, rounded);
  if (!block) allocationFailed("default allocator block (the C heap refused it)");
  return block;
}

void heapFree(void*, void* pointer, uint64_t) { std::free(pointer); }

Allocator defaultInstance{nullptr, heapAlloc, heapFree};

}  // namespace

Allocator* defaultAllocator() { return &defaultInstance; }

void allocationFailed(const char* what) {
  std::fprintf(stderr, "tvu: allocation failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

uint64_t effectiveAlignment(uint64_t alignment) {
  if (alignment < kMinimumAlignment) return kMinimumAlignment;
  if ((alignment & (alignment - 1)) != 0) allocationFailed("alignment is not a power of two");
  return alignment;
}

uint64_t checkedByteProduct(uint64_t a, uint64_t b, const char* what) {
  uint64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) allocationFailed(what);
  return product;
}

uint64_t checkedByteSum(uint64_t a, uint64_t b, const char* what) {
  uint64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) allocationFailed(what);
  return sum;
}

}  // namespace tvu
