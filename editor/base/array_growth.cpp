// The Array growth rule: doubling from 8, with every size that cannot be
// represented treated as a failed allocation rather than wrapping.
#include <cstring>
#include <limits>

#include "editor/base/array.h"

namespace tvu {
namespace {
constexpr uint64_t kFirstCapacity = 8;
constexpr uint64_t kMaxCapacity = std::numeric_limits<uint32_t>::max();
}  // namespace

void* growArrayBlock(Allocator* allocator, void* data, uint32_t count, uint32_t& capacity, uint64_t wanted,
                     uint64_t elementSize, uint64_t elementAlignment) {
  uint64_t grown = capacity ? uint64_t{capacity} * 2 : kFirstCapacity;
  while (grown < wanted && grown <= kMaxCapacity) grown *= 2;
  if (grown > kMaxCapacity) allocationFailed("array capacity beyond 4294967295 elements");
  const uint64_t bytes = checkedByteProduct(grown, elementSize, "array block size");
  void* block = allocator->alloc(allocator->user, bytes, elementAlignment);
  if (!block) allocationFailed("array block (the allocator refused it)");
  if (count) std::memcpy(block, data, count * elementSize);
  if (data) allocator->free(allocator->user, data, uint64_t{capacity} * elementSize);
  capacity = static_cast<uint32_t>(grown);
  return block;
}

}  // namespace tvu
