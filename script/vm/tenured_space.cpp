/*
 * Hands out slots through a chain of supplies: the free list of the size, the end of its newest
 * block, a block from the pool, and last a new run cut into blocks; allocation gives null only
 * when that last step fails. The runs own the memory, and blocks point into them. The pool and the
 * newest blocks are kept as indexes, which stay valid when the block list grows. sweep(), in the
 * header, refills the free lists through push_free() and the pool with emptied blocks.
 */
#include "script/vm/tenured_space.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "script/vm/poison_regions.h"

namespace tavlo_script {

namespace {
// The link stays clear of offset 0, where sweep() reads the kind byte that tells free slots from
// taken ones.
constexpr std::size_t kLinkOffset = 8;
constexpr std::uint64_t kLinkEnd = kLinkOffset + sizeof(void*);
constexpr unsigned kFirstTableBits = 6;
}  // namespace

// The run size is rounded down to whole blocks, but to one at least: 50000 becomes 49152, three
// blocks. The shift must match the table: 58 leaves the top 6 bits of the hash as an index into 64
// entries.
TenuredSpace::TenuredSpace(const ChunkSource* source, std::uint64_t run_size)
    : source_(source),
      run_size_(run_size < kBlock ? kBlock : run_size - run_size % kBlock),
      block_numbers_(std::size_t{1} << kFirstTableBits, 0),
      table_shift_(64 - kFirstTableBits) {
  for (std::int64_t& newest : newest_) newest = -1;
}

void TenuredSpace::note_block(const unsigned char* memory) {
  // Counts the new block before it is in blocks_, so the call must come before the push there. The
  // 33rd block makes 66 > 64 and doubles the table; the old numbers are then placed again, since
  // the smaller shift changes their slots.
  if ((blocks_.size() + 1) * 2 > block_numbers_.size()) {
    std::vector<std::uintptr_t> old(block_numbers_.size() * 2, 0);
    old.swap(block_numbers_);
    --table_shift_;
    const std::size_t mask = block_numbers_.size() - 1;
    for (const std::uintptr_t number : old) {
      if (number == 0) continue;
      std::size_t at = table_slot(number);
      while (block_numbers_[at] != 0) at = (at + 1) & mask;
      block_numbers_[at] = number;
    }
  }
  const std::uintptr_t number = reinterpret_cast<std::uintptr_t>(memory) / kBlock;
  const std::size_t mask = block_numbers_.size() - 1;
  std::size_t at = table_slot(number);
  while (block_numbers_[at] != 0) at = (at + 1) & mask;
  block_numbers_[at] = number;
}

TenuredSpace::~TenuredSpace() { release_all(); }

void TenuredSpace::push_free(unsigned cls, unsigned char* slot) {
  std::memcpy(slot + kLinkOffset, &free_[cls], sizeof(void*));
  free_[cls] = slot;
}

void TenuredSpace::poison_free_slot(unsigned char* slot, std::uint32_t size, unsigned char poison_byte) {
  // The fill comes first, since AddressSanitizer would report a write to bytes already poisoned.
  // The link before them stays readable for allocate().
  std::memset(slot + kLinkEnd, poison_byte, size - kLinkEnd);
  ASAN_POISON_MEMORY_REGION(slot + kLinkEnd, size - kLinkEnd);
  poisoned_ = true;
}

void TenuredSpace::unpoison(void* memory, std::uint64_t size) {
  if (poisoned_) ASAN_UNPOISON_MEMORY_REGION(memory, size);
}

bool TenuredSpace::add_block(unsigned cls) {
  if (pool_.empty()) {
    Run run{nullptr, 0};
    const std::uint64_t want = run_size_;
    if (source_) {
      run.memory = source_->take(source_->context, want, &run.size);
    } else {
      // One block more than wanted, cut from its first aligned address below:
      // aligned_alloc is not in every C library the runtimes are built with.
      run.memory = std::malloc(static_cast<std::size_t>(want + kBlock));
      run.size = want + kBlock;
    }
    // Blocks start at multiples of kBlock; a source's run that does not is cut
    // from its first such address (the bytes before it are never touched).
    const auto start = reinterpret_cast<std::uintptr_t>(run.memory);
    // A run starting at address 20480 is 4096 past a multiple of 16384, so 12288 bytes are
    // skipped.
    const std::uint64_t skip = (kBlock - start % kBlock) % kBlock;
    if (run.memory == nullptr || run.size < skip + kBlock) {
      if (run.memory) source_ ? source_->give(source_->context, run.memory, run.size) : std::free(run.memory);
      return false;
    }
    runs_.push_back(run);
    unsigned char* first = static_cast<unsigned char*>(run.memory) + skip;
    const std::uint64_t usable = run.size - skip;
    // Taken from the back, so the run's first block is cut first.
    for (std::uint64_t at = usable - usable % kBlock; at >= kBlock; at -= kBlock) {
      note_block(first + at - kBlock);
      blocks_.push_back(Block{first + at - kBlock, 0, 0});
      pool_.push_back(static_cast<std::uint32_t>(blocks_.size() - 1));
    }
  }
  const std::uint32_t b = pool_.back();
  pool_.pop_back();
  Block& block = blocks_[b];
  unpoison(block.memory, kBlock);
  block.slot = static_cast<std::uint32_t>((cls + 1) * kSlotAlign);
  block.end = 0;
  newest_[cls] = b;
  return true;
}

// The size must satisfy fits(); 40 bytes take a 48-byte slot of class 2. The caller must write the
// object's header before the next sweep(), because a reused slot still carries the free mark.
void* TenuredSpace::allocate(std::uint64_t size) {
  const std::uint64_t slot_bytes = slot_size(size);
  const auto cls = static_cast<unsigned>(slot_bytes / kSlotAlign - 1);
  unsigned char* slot = free_[cls];
  if (slot != nullptr) {
    std::memcpy(static_cast<void*>(&free_[cls]), slot + kLinkOffset, sizeof(void*));
    unpoison(slot, slot_bytes);
  } else {
    if (newest_[cls] < 0 || blocks_[static_cast<std::size_t>(newest_[cls])].end + slot_bytes > kBlock) {
      if (!add_block(cls)) return nullptr;
    }
    Block& block = blocks_[static_cast<std::size_t>(newest_[cls])];
    slot = block.memory + block.end;
    block.end += static_cast<std::uint32_t>(slot_bytes);
  }
  in_use_ += slot_bytes;
  return slot;
}

void TenuredSpace::release_all() {
  for (const Run& run : runs_) {
    // Poison is lifted before the memory goes back, as its next owner may write anywhere in it.
    unpoison(run.memory, run.size);
    if (source_) {
      source_->give(source_->context, run.memory, run.size);
    } else {
      std::free(run.memory);
    }
  }
  runs_.clear();
  blocks_.clear();
  // The table keeps its grown size, so table_shift_ still matches it.
  std::fill(block_numbers_.begin(), block_numbers_.end(), 0);
  pool_.clear();
  for (unsigned char*& head : free_) head = nullptr;
  for (std::int64_t& newest : newest_) newest = -1;
  in_use_ = 0;
  poisoned_ = false;
}

}  // namespace tavlo_script
