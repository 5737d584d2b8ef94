#pragma once
// The script language's bump allocator over a list of malloc'd chunks.
// Everything allocated in an arena dies together at release, reset or destruction.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavlo_script {

enum class ArenaGrowth : std::uint8_t { fixed = 0, growable = 1 };

// Where an arena's chunks come from and go back to, for a program that has
// cheaper memory to offer than malloc's (whole large pages, say). An arena
// given none uses malloc and free.
struct ChunkSource {
  // At least `size` bytes, with the size granted in *granted; null when there is none.
  void* (*take)(void* context, std::uint64_t size, std::uint64_t* granted);
  // Memory `take` gave, with the size it granted.
  void (*give)(void* context, void* memory, std::uint64_t size);
  void* context = nullptr;
  // Optional: told of a lasting block (not the arena's) of at least
  // kRandomBlockAdvice bytes that the program reads at random places, a large
  // dict's entries and index table, so that the source may back it with pages
  // that cost the processor fewer translation misses.
  void (*advise_random)(void* context, void* memory, std::uint64_t size) = nullptr;
};

inline constexpr std::uint64_t kRandomBlockAdvice = std::uint64_t{8} << 20;

class Arena {
 public:
  struct Chunk {
    unsigned char* memory;
    std::uint64_t capacity;
    std::uint64_t used;
  };

  struct Mark {
    std::uint64_t chunk;
    std::uint64_t used;
  };

  // The source, when given, must outlive the arena.
  Arena(std::uint64_t chunk_size, ArenaGrowth growth, const ChunkSource* source = nullptr);
  ~Arena();
  Arena(Arena&& other) noexcept;
  Arena& operator=(Arena&& other) noexcept;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  bool add_chunk(std::uint64_t request);
  // Null when the request cannot be met (fixed arena full, malloc failure or an impossible size).
  // A request that fits the current chunk is met here, without a call: the
  // script heap makes most of its short-lived objects this way.
  void* allocate(std::uint64_t size, std::uint64_t align) {
    if (size - 1 < kInlineLargest && align - 1 < kInlineLargest && (align & (align - 1)) == 0 && !chunks_.empty()) {
      Chunk& chunk = chunks_[current_];
      const auto base = reinterpret_cast<std::uintptr_t>(chunk.memory);
      const std::uintptr_t address = (base + chunk.used + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
      const std::uint64_t end = (address - base) + size;
      if (end <= chunk.capacity) {
        chunk.used = end;
        if (used_before_current_ + end > high_water_) high_water_ = used_before_current_ + end;
        return reinterpret_cast<void*>(address);
      }
    }
    return allocate_elsewhere(size, align);
  }

  // The newest allocation, p of size bytes, handed back: the next allocation may
  // reuse its bytes. False, changing nothing, when p is not the newest allocation.
  bool give_back_newest(const void* p, std::uint64_t size);
  // The newest allocation, p of old_size bytes, grown in place to new_size bytes.
  // False, changing nothing, when p is not the newest or the chunk has no room.
  bool grow_newest(const void* p, std::uint64_t old_size, std::uint64_t new_size);

  Mark mark() const;
  void release(Mark mark);
  void reset() { release(Mark{0, 0}); }
  // Empties the arena like reset(), but keeps the chunks past the first as spares
  // that add_chunk takes before it asks malloc again; spares left untouched for a
  // whole round are freed. For an owner that fills and empties the arena over and
  // over (the script heap's frame region), so the same memory serves every round
  // instead of being given back and faulted in anew.
  void rewind();
  // Gives back every chunk, spares too: the arena is empty and holds no memory.
  void trim() { free_all(); current_ = 0; }

  void update_high_water();
  std::uint64_t bytes_used() const;
  std::uint64_t bytes_capacity() const;
  std::uint64_t high_water() const { return high_water_; }
  bool contains(const void* p) const;
  void free_chunks_from(std::uint64_t first);

  std::uint64_t chunk_size() const { return chunk_size_; }
  ArenaGrowth growth() const { return growth_; }
  const ChunkSource* source() const { return source_; }
  const std::vector<Chunk>& chunks() const { return chunks_; }
  const std::vector<Chunk>& spares() const { return spare_; }

  // Typed helpers for the plain records placed in arenas.
  template <typename T>
  T* allocate_array(std::uint64_t count) {
    if (count > UINT64_MAX / sizeof(T)) return nullptr;
    return static_cast<T*>(allocate(count * sizeof(T), alignof(T)));
  }

 private:
  // Sizes and alignments below this take the inline path; nothing near it can overflow.
  static constexpr std::uint64_t kInlineLargest = std::uint64_t{1} << 32;

  // allocate() where the current chunk has no room, or the request is unusual.
  void* allocate_elsewhere(std::uint64_t size, std::uint64_t align);
  // A new chunk of at least `size` bytes from the source or malloc.
  bool take_chunk(std::uint64_t size, Chunk* out);
  void take(Arena& other);
  void free_all();
  void free_spares();
  void free_chunk(const Chunk& chunk);

  std::vector<Chunk> chunks_;
  // Chunks kept by rewind(), the one to take next last; their used counts are 0.
  std::vector<Chunk> spare_;
  std::uint64_t chunk_size_;
  std::uint64_t current_ = 0;
  // Sum of `used` over the chunks before the current one, so the total in use
  // is known without walking the chunk list on every allocation.
  std::uint64_t used_before_current_ = 0;
  std::uint64_t high_water_ = 0;
  ArenaGrowth growth_;
  const ChunkSource* source_ = nullptr;
};

}  // namespace tavlo_script
