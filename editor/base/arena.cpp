// The arena's block chain: allocation by bumping `used`, passing over blocks too
// small for a request, and inserting new blocks after the current one.
#include "editor/base/arena.h"

#include <cstdlib>

namespace tvu {
namespace {

void* arenaAlloc(void* user, uint64_t size, uint64_t alignment) {
  return static_cast<Arena*>(user)->alloc(size, alignment);
}

void arenaFree(void*, void*, uint64_t) {}

// The block's data for `size` bytes at alignment `a` on the absolute address, or null when it does not fit.
void* bumpIn(ArenaBlock* block, uint64_t size, uint64_t a) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(block->bytes());
  const uintptr_t at = start + block->used;
  const uint64_t offset = ((at + (a - 1)) & ~static_cast<uintptr_t>(a - 1)) - start;
  if (offset > block->capacity || size > block->capacity - offset) return nullptr;
  block->used = offset + size;
  return block->bytes() + offset;
}

ArenaBlock* newBlock(uint64_t capacity) {
  const uint64_t bytes = checkedByteSum(sizeof(ArenaBlock), capacity, "arena block size");
  auto* block = static_cast<ArenaBlock*>(std::malloc(bytes));
  if (!block) allocationFailed("arena block (the C heap refused it)");
  block->next = nullptr;
  block->capacity = capacity;
  block->used = 0;
  return block;
}

}  // namespace

void Arena::init(uint64_t size) {
  blocks = nullptr;
  current = nullptr;
  blockSize = size;
  allocator = Allocator{this, arenaAlloc, arenaFree};
}

void* Arena::alloc(uint64_t size, uint64_t alignment) {
  const uint64_t a = effectiveAlignment(alignment);
  while (current) {
    if (void* p = bumpIn(current, size, a)) return p;
    if (!current->next) break;
    current = current->next;
    current->used = 0;
  }
  const uint64_t wanted = checkedByteSum(size, a, "arena request");
  ArenaBlock* block = newBlock(wanted > blockSize ? wanted : blockSize);
  if (current) {
    block->next = current->next;
    current->next = block;
  } else {
    block->next = blocks;
    blocks = block;
  }
  current = block;
  return bumpIn(block, size, a);
}

void Arena::reset() {
  for (ArenaBlock* b = blocks; b; b = b->next) b->used = 0;
  current = blocks;
}

uint64_t Arena::bytesUsed() const {
  uint64_t total = 0;
  for (const ArenaBlock* b = blocks; b; b = b->next) total += b->used;
  return total;
}

void Arena::destroy() {
  ArenaBlock* b = blocks;
  while (b) {
    ArenaBlock* next = b->next;
    std::free(b);
    b = next;
  }
  blocks = nullptr;
  current = nullptr;
}

}  // namespace tvu
