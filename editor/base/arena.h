// tvu::Arena: a bump allocator of chained C-heap blocks, reset as a whole after
// each use (frame building, JSON reading, export). Nothing is freed one by one.
#pragma once

#include <cstdint>

#include "editor/base/allocator.h"

namespace tvu {

// Header at the start of every block; the block's data bytes follow it directly.
struct ArenaBlock {
  ArenaBlock* next;   // the following block in the chain, or null
  uint64_t capacity;  // data bytes after the header
  uint64_t used;      // data bytes handed out so far, alignment padding included

  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
};

struct Arena {
  ArenaBlock* blocks = nullptr;   // first block; null before the first allocation and after destroy
  ArenaBlock* current = nullptr;  // the block allocations come from
  uint64_t blockSize = 0;         // data capacity of an ordinary new block
  Allocator allocator{};          // hands out arena memory; its free does nothing

  void init(uint64_t blockSize);
  // Never null: a block the C heap refuses ends the process.
  void* alloc(uint64_t size, uint64_t alignment);
  void reset();
  uint64_t bytesUsed() const;
  void destroy();
};

}  // namespace tvu
