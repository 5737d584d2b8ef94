/*
 * Serves allocations by moving the used count of the current chunk, always the last in the list,
 * and adds a chunk when a growable arena runs out of room. The header's inline allocate meets
 * ordinary requests and passes the rest to allocate_elsewhere. The total in use is
 * used_before_current_ plus the current chunk's count, so whatever changes the chunk list must
 * keep that sum right. mark and release cut back to an earlier point, while rewind keeps later
 * chunks as spares for add_chunk.
 */
#include "script/front/arena.h"

#include <cstdlib>

namespace tavlo_script {

namespace {

// No machine we run on can satisfy a single block beyond this; asking malloc
// anyway only invites an abort from instrumented allocators.
constexpr std::uint64_t kLargestChunk = std::uint64_t{1} << 40;

// Needs a power of two: with align 8, address 13 becomes 20 and then, with the low three bits
// cleared, 16.
std::uintptr_t align_up(std::uintptr_t address, std::uint64_t align) {
  return (address + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
}

}  // namespace

Arena::Arena(std::uint64_t chunk_size, ArenaGrowth growth, const ChunkSource* source)
    : chunk_size_(chunk_size == 0 ? 1 : chunk_size), growth_(growth), source_(source) {
  // The result is not checked: if this fails the arena starts empty, and the next allocation tries
  // again for a chunk.
  add_chunk(chunk_size_);
}

Arena::~Arena() { free_all(); }

Arena::Arena(Arena&& other) noexcept
    : chunk_size_(other.chunk_size_), growth_(other.growth_), source_(other.source_) {
  take(other);
}

Arena& Arena::operator=(Arena&& other) noexcept {
  if (this == &other) return *this;
  // Must come before source_ is replaced, because the old chunks go back to the source they came
  // from.
  free_all();
  chunk_size_ = other.chunk_size_;
  growth_ = other.growth_;
  source_ = other.source_;
  take(other);
  return *this;
}

// Leaves the other arena empty but usable: it keeps its chunk size and source, and its next
// allocation takes a new chunk.
void Arena::take(Arena& other) {
  chunks_ = std::move(other.chunks_);
  current_ = other.current_;
  used_before_current_ = other.used_before_current_;
  high_water_ = other.high_water_;
  spare_ = std::move(other.spare_);
  other.chunks_.clear();
  other.spare_.clear();
  other.current_ = 0;
  other.used_before_current_ = 0;
  other.high_water_ = 0;
}

// Leaves current_ to the caller: trim zeroes it and move assignment overwrites it through take.
void Arena::free_all() {
  for (const Chunk& chunk : chunks_) free_chunk(chunk);
  chunks_.clear();
  free_spares();
  used_before_current_ = 0;
}

bool Arena::add_chunk(std::uint64_t request) {
  std::uint64_t size = request > chunk_size_ ? request : chunk_size_;
  if (size > kLargestChunk) return false;
  // Only the last spare is considered; if it is too small, a new chunk is taken and the spares
  // stay for later.
  if (!spare_.empty() && spare_.back().capacity >= size) {
    if (!chunks_.empty()) used_before_current_ += chunks_[current_].used;
    chunks_.push_back(spare_.back());
    spare_.pop_back();
    current_ = chunks_.size() - 1;
    return true;
  }
  Chunk chunk{};
  if (!take_chunk(size, &chunk)) return false;
  // Counts the outgoing chunk while current_ still points at it.
  if (!chunks_.empty()) used_before_current_ += chunks_[current_].used;
  chunks_.push_back(chunk);
  current_ = chunks_.size() - 1;
  return true;
}

bool Arena::take_chunk(std::uint64_t size, Chunk* out) {
  unsigned char* memory = nullptr;
  if (source_ != nullptr) {
    std::uint64_t granted = 0;
    memory = static_cast<unsigned char*>(source_->take(source_->context, size, &granted));
    if (memory != nullptr && granted < size) {
      source_->give(source_->context, memory, granted);
      return false;
    }
    // A source may grant more than was asked, say 4096 for 1000; the whole grant becomes the
    // capacity, and free_chunk later gives back that same size.
    if (memory != nullptr) size = granted;
  } else {
    memory = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
  }
  if (!memory) return false;
  *out = Chunk{memory, size, 0};
  return true;
}

void* Arena::allocate_elsewhere(std::uint64_t size, std::uint64_t align) {
  // An empty request takes one byte, so it still gets an address of its own.
  if (size == 0) size = 1;
  if (align == 0) align = 1;
  if ((align & (align - 1)) != 0) return nullptr;
  // A request whose padded size cannot even be expressed can never be met.
  if (size > UINT64_MAX - (align - 1)) return nullptr;
  if (chunks_.empty() && !add_chunk(size)) return nullptr;

  Chunk* chunk = &chunks_[current_];
  auto top = reinterpret_cast<std::uintptr_t>(chunk->memory) + chunk->used;
  std::uintptr_t address = align_up(top, align);
  std::uint64_t padding = address - top;
  std::uint64_t free_bytes = chunk->capacity - chunk->used;
  // The padding is compared first, so the subtraction cannot wrap: with 3 bytes free and 5 of
  // padding it would give a huge number.
  if (free_bytes >= padding && free_bytes - padding >= size) {
    chunk->used += padding + size;
  } else {
    // The old chunk's free tail is abandoned: allocation only ever bumps the newest chunk.
    if (growth_ == ArenaGrowth::fixed || !add_chunk(size + align - 1)) return nullptr;
    // Fetched again, since adding a chunk may have moved the list. The request included align - 1
    // spare bytes, so size 100 at align 16 asked for 115 and fits wherever the chunk starts.
    chunk = &chunks_.back();
    auto base = reinterpret_cast<std::uintptr_t>(chunk->memory);
    address = align_up(base, align);
    chunk->used = (address - base) + size;
  }
  update_high_water();
  return reinterpret_cast<void*>(address);
}

bool Arena::give_back_newest(const void* p, std::uint64_t size) {
  if (chunks_.empty() || !p) return false;
  Chunk& chunk = chunks_[current_];
  auto address = reinterpret_cast<std::uintptr_t>(p);
  auto base = reinterpret_cast<std::uintptr_t>(chunk.memory);
  // The newest allocation ends exactly at the used count: with 40 used, offset 24 and size 16
  // match. Padding before it stays counted.
  if (address < base || address - base > chunk.used || chunk.used - (address - base) != size) return false;
  chunk.used = address - base;
  return true;
}

bool Arena::grow_newest(const void* p, std::uint64_t old_size, std::uint64_t new_size) {
  if (chunks_.empty() || !p || new_size < old_size) return false;
  Chunk& chunk = chunks_[current_];
  auto address = reinterpret_cast<std::uintptr_t>(p);
  auto base = reinterpret_cast<std::uintptr_t>(chunk.memory);
  if (address < base || address - base > chunk.used || chunk.used - (address - base) != old_size) return false;
  // Measured from the block's start: at offset 24 in a chunk of 64, it can grow to 40 bytes.
  if (new_size > chunk.capacity - (address - base)) return false;
  chunk.used = (address - base) + new_size;
  update_high_water();
  return true;
}

Arena::Mark Arena::mark() const {
  if (chunks_.empty()) return Mark{0, 0};
  return Mark{current_, chunks_[current_].used};
}

// The mark's used count is written back as it is, so marks must come from this arena and be
// released newest first. A mark whose chunk is no longer in the list changes nothing.
void Arena::release(Mark mark) {
  if (chunks_.empty()) return;
  update_high_water();
  if (mark.chunk < chunks_.size()) {
    free_chunks_from(mark.chunk + 1);
    current_ = mark.chunk;
    chunks_[current_].used = mark.used;
  }
}

void Arena::rewind() {
  if (chunks_.empty()) return;
  update_high_water();
  // Spares still here went unused in the round now ending; they go before this round's chunks take
  // their place.
  free_spares();
  // Taken from the back, so the chunk used first in the last round comes first again.
  for (std::size_t i = chunks_.size(); i-- > 1;) spare_.push_back(Chunk{chunks_[i].memory, chunks_[i].capacity, 0});
  chunks_.resize(1);
  chunks_[0].used = 0;
  current_ = 0;
  used_before_current_ = 0;
}

void Arena::free_spares() {
  for (const Chunk& chunk : spare_) free_chunk(chunk);
  spare_.clear();
}

void Arena::free_chunk(const Chunk& chunk) {
  if (source_ != nullptr) {
    source_->give(source_->context, chunk.memory, chunk.capacity);
  } else {
    std::free(chunk.memory);
  }
}

void Arena::update_high_water() {
  std::uint64_t used = bytes_used();
  if (used > high_water_) high_water_ = used;
}

std::uint64_t Arena::bytes_used() const {
  if (chunks_.empty()) return 0;
  return used_before_current_ + chunks_[current_].used;
}

// Spares are not counted.
std::uint64_t Arena::bytes_capacity() const {
  std::uint64_t total = 0;
  for (const Chunk& chunk : chunks_) total += chunk.capacity;
  return total;
}

// Tests against capacity, not the used count, so an address in a chunk's free tail also counts as
// inside.
bool Arena::contains(const void* p) const {
  if (!p) return false;
  auto address = reinterpret_cast<std::uintptr_t>(p);
  for (const Chunk& chunk : chunks_) {
    auto base = reinterpret_cast<std::uintptr_t>(chunk.memory);
    if (address >= base && address - base < chunk.capacity) return true;
  }
  return false;
}

void Arena::free_chunks_from(std::uint64_t first) {
  if (first >= chunks_.size()) return;
  for (std::uint64_t i = first; i < chunks_.size(); ++i) free_chunk(chunks_[i]);
  chunks_.resize(first);
  if (current_ >= chunks_.size()) current_ = chunks_.empty() ? 0 : chunks_.size() - 1;
  // Summed afresh, because the chunk that is now current must no longer be part of it.
  used_before_current_ = 0;
  for (std::uint64_t i = 0; i < current_; ++i) used_before_current_ += chunks_[i].used;
}

}  // namespace tavlo_script
