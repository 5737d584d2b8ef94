// The editor core's one allocation interface, its process-wide default over the
// C heap, and the single place where an allocation that cannot be served ends
// the process (the core's containers never report exhausted memory).
#pragma once

#include <cstdint>

namespace tvu {

struct Allocator {
  void* user;  // handed back unchanged as the first argument of both functions
  void* (*alloc)(void* user, uint64_t size, uint64_t alignment);
  // `size` is the byte size that was asked for when the block was obtained.
  void (*free)(void* user, void* pointer, uint64_t size);
};

// The process default (never null, the same object on every call).
Allocator* defaultAllocator();

// Writes one line naming what could not be allocated to stderr and ends the process.
[[noreturn]] void allocationFailed(const char* what);

// Alignment actually served: at least 8, since every block of the core may hold pointers.
uint64_t effectiveAlignment(uint64_t alignment);

// a * b and a + b, ending the process through allocationFailed when they do not fit in 64 bits.
uint64_t checkedByteProduct(uint64_t a, uint64_t b, const char* what);
uint64_t checkedByteSum(uint64_t a, uint64_t b, const char* what);

}  // namespace tvu
