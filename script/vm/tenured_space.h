#pragma once
// Where a long tick's collections put the small frame objects that cannot
// change (strings, bytes, tuples) once a collection finds them alive: a program
// that keeps many of them (a list of tuples it grows) then copies each once
// rather than at every collection, and the region holds one copy of them
// rather than two spaces' worth.
//
// Blocks of one slot size each, cut from runs the heap's chunk source gives
// (malloc's memory without one). A slot is taken from its size's free list, or
// from the end of its size's newest block; sweep() frees every slot whose
// object the caller says is dead, and gives whole blocks that hold nothing back
// to a pool that any size takes from. Nothing here moves.
//
// Blocks start at multiples of their size, and the space keeps a table of
// their numbers: holds() tells a tenured object by its address alone, so a
// collection passes the references a long list keeps to tenured tuples
// without reading each one (a cache miss apiece).

#include <cstdint>
#include <vector>

#include "script/front/arena.h"
#include "script/vm/object.h"

namespace tavlo_script {

class TenuredSpace {
 public:
  static constexpr std::uint64_t kSlotAlign = 16;
  // Larger objects stay in the collected spaces.
  static constexpr std::uint64_t kLargestSlot = 512;
  static constexpr std::uint64_t kBlock = std::uint64_t{16} << 10;

  // The source, when given, must outlive the space; runs are `run_size` bytes
  // or what the source grants.
  TenuredSpace(const ChunkSource* source, std::uint64_t run_size);
  ~TenuredSpace();
  TenuredSpace(const TenuredSpace&) = delete;
  TenuredSpace& operator=(const TenuredSpace&) = delete;

  static std::uint64_t slot_size(std::uint64_t size) { return (size + kSlotAlign - 1) & ~(kSlotAlign - 1); }
  static bool fits(std::uint64_t size) { return size >= kSlotAlign && size <= kLargestSlot; }
  // A slot of slot_size(size) bytes, or null when no memory is left.
  void* allocate(std::uint64_t size);
  // Frees every taken slot whose object `live` answers false for; returns the
  // bytes freed. With `poison`, a freed slot's bytes past its link are filled
  // with `poison_byte` (and poisoned under AddressSanitizer).
  template <typename Live>
  std::uint64_t sweep(Live live, bool poison, unsigned char poison_byte);
  // Every slot freed and every run given back.
  void release_all();
  std::uint64_t bytes_in_use() const { return in_use_; }
  std::uint64_t blocks() const { return blocks_.size(); }
  // Whether the address lies in one of the space's blocks, taken or not.
  bool holds(const void* address) const { return holds_block(block_number(address)); }
  // The number holds_block() takes for an address: those of one block's
  // objects are the same, so a caller may remember the last it was told.
  static std::uintptr_t block_number(const void* address) { return reinterpret_cast<std::uintptr_t>(address) / kBlock; }
  bool holds_block(std::uintptr_t number) const {
    const std::size_t mask = block_numbers_.size() - 1;
    for (std::size_t at = table_slot(number);; at = (at + 1) & mask) {
      const std::uintptr_t there = block_numbers_[at];
      if (there == number) return true;
      if (there == 0) return false;
    }
  }

 private:
  static constexpr unsigned kClasses = kLargestSlot / kSlotAlign;
  struct Block {
    unsigned char* memory;
    std::uint32_t slot;  // 0 for a block in the pool
    std::uint32_t end;   // bytes cut into slots so far
  };
  struct Run {
    void* memory;
    std::uint64_t size;
  };
  // A free slot: the kind byte says so, the link follows the header.
  static constexpr unsigned char kFreeKind = 0xFF;
  static bool is_free(const unsigned char* slot) { return slot[0] == kFreeKind; }
  void push_free(unsigned cls, unsigned char* slot);
  bool add_block(unsigned cls);
  void poison_free_slot(unsigned char* slot, std::uint32_t size, unsigned char poison_byte);
  void unpoison(void* memory, std::uint64_t size);
  std::size_t table_slot(std::uintptr_t number) const {
    return static_cast<std::size_t>((std::uint64_t{number} * 0x9E3779B97F4A7C15ull) >> table_shift_);
  }
  void note_block(const unsigned char* memory);

  const ChunkSource* source_;
  std::uint64_t run_size_;
  std::vector<Run> runs_;
  std::vector<Block> blocks_;
  std::vector<std::uint32_t> pool_;  // blocks holding nothing
  // Open addressing over address / kBlock; 0, which no block's number is (the
  // first page is never mapped), marks an empty slot. At most half full.
  std::vector<std::uintptr_t> block_numbers_;
  unsigned table_shift_;
  unsigned char* free_[kClasses] = {};
  std::int64_t newest_[kClasses];  // the block a size cuts slots from, or -1
  std::uint64_t in_use_ = 0;
  bool poisoned_ = false;  // some freed slot was poisoned since the last release
};

template <typename Live>
std::uint64_t TenuredSpace::sweep(Live live, bool poison, unsigned char poison_byte) {
  // The free lists are made again from what stays, so that a block given to
  // the pool leaves none of its slots on them.
  for (unsigned char*& head : free_) head = nullptr;
  std::uint64_t freed = 0;
  for (std::uint32_t b = 0; b < blocks_.size(); ++b) {
    Block& block = blocks_[b];
    if (block.slot == 0) continue;
    const unsigned cls = block.slot / kSlotAlign - 1;
    bool any_live = false;
    for (std::uint32_t at = 0; at < block.end; at += block.slot) {
      unsigned char* slot = block.memory + at;
      if (is_free(slot)) continue;
      if (live(reinterpret_cast<Object*>(slot))) {
        any_live = true;
        continue;
      }
      freed += block.slot;
      slot[0] = kFreeKind;
      if (poison) poison_free_slot(slot, block.slot, poison_byte);
    }
    if (!any_live && newest_[cls] != static_cast<std::int64_t>(b)) {
      block.slot = 0;
      block.end = 0;
      pool_.push_back(b);
      continue;
    }
    for (std::uint32_t at = 0; at < block.end; at += block.slot) {
      if (is_free(block.memory + at)) push_free(cls, block.memory + at);
    }
  }
  in_use_ -= freed;
  return freed;
}

}  // namespace tavlo_script
