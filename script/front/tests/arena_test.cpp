/*
 * Exercises the arena from the outside through its chunk list, byte counters and returned
 * pointers. The early tests cover sizing, alignment and refusal; the later ones cover the ways of
 * taking memory back: release to a mark, reset, rewind, and giving back or growing the newest
 * allocation. The last test replaces the allocator with a counting source, so that each chunk
 * taken can be matched with one given back. Many expectations depend on the exact order of the
 * allocations before them, since a request that doesn't fit leaves the current chunk behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "script/front/arena.h"

namespace tavlo_script {
namespace {

TEST(Arena, ZeroChunkSizeAddsExactChunksForEachOverflow) {
  Arena arena(0, ArenaGrowth::growable);
  EXPECT_EQ(arena.chunk_size(), 1u);
  ASSERT_EQ(arena.chunks().size(), 1u);
  // The one-byte first chunk can't hold this. The new chunk is sized 8 + 8 - 1 = 15, so an aligned
  // run of 8 bytes fits wherever its memory begins.
  void* a = arena.allocate(8, 8);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 8, 0u);
  ASSERT_EQ(arena.chunks().size(), 2u);
  EXPECT_EQ(arena.chunks()[1].capacity, 8u + 8u - 1u);
}

TEST(Arena, ZeroSizeAllocationsAreDistinctAndUseOneByte) {
  Arena arena(64, ArenaGrowth::growable);
  // An alignment of zero is accepted here as well; each empty request uses up one byte, which is
  // what keeps the two pointers apart.
  void* a = arena.allocate(0, 0);
  void* b = arena.allocate(0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(arena.bytes_used(), 2u);
}

TEST(Arena, OversizedRequestGetsItsOwnChunkAndAbandonsTheOldTail) {
  Arena arena(64, ArenaGrowth::growable);
  ASSERT_NE(arena.allocate(10, 1), nullptr);
  void* big = arena.allocate(200, 16);
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(arena.chunks().size(), 2u);
  EXPECT_EQ(arena.chunks()[1].capacity, 200u + 15u);
  EXPECT_EQ(arena.chunks()[0].used, 10u);
  // A later small allocation goes to the new chunk, never back to the old tail.
  void* small = arena.allocate(1, 1);
  EXPECT_TRUE(arena.chunks()[1].memory <= small);
  EXPECT_EQ(arena.chunks()[0].used, 10u);
}

TEST(Arena, FixedArenaRefusesWithoutChanging) {
  Arena arena(32, ArenaGrowth::fixed);
  ASSERT_NE(arena.allocate(20, 1), nullptr);
  EXPECT_EQ(arena.allocate(20, 1), nullptr);
  EXPECT_EQ(arena.chunks().size(), 1u);
  EXPECT_EQ(arena.bytes_used(), 20u);
  // 20 + 12 fills the 32 bytes exactly, so this succeeds only if the refused request consumed
  // nothing.
  EXPECT_NE(arena.allocate(12, 1), nullptr);
}

TEST(Arena, ImpossibleSizesReturnNull) {
  Arena arena(64, ArenaGrowth::growable);
  EXPECT_EQ(arena.allocate(UINT64_MAX, 1), nullptr);
  // Adding the alignment slack wraps around: UINT64_MAX - 3 + 7 is 3 in 64 bits, which would look
  // like a tiny request.
  EXPECT_EQ(arena.allocate(UINT64_MAX - 3, 8), nullptr);
  EXPECT_EQ(arena.allocate(16, 3), nullptr);  // not a power of two
  // The element count fits in 64 bits, but its size in bytes, eight times as much, does not.
  EXPECT_EQ(arena.allocate_array<std::uint64_t>(UINT64_MAX / 4), nullptr);
  EXPECT_EQ(arena.chunks().size(), 1u);
}

TEST(Arena, ReleaseToMarkRestoresUsedAndKeepsHighWater) {
  Arena arena(64, ArenaGrowth::growable);
  ASSERT_NE(arena.allocate(16, 1), nullptr);
  Arena::Mark mark = arena.mark();
  EXPECT_EQ(mark.chunk, 0u);
  EXPECT_EQ(mark.used, 16u);
  // No two of these share a chunk, and the first doesn't fit behind the 16 bytes already used, so
  // the peak is 16 + 5 * 60 = 316 bytes.
  for (int i = 0; i < 5; ++i) ASSERT_NE(arena.allocate(60, 1), nullptr);
  EXPECT_GT(arena.chunks().size(), 1u);
  std::uint64_t peak = arena.bytes_used();
  arena.release(mark);
  EXPECT_EQ(arena.chunks().size(), 1u);
  EXPECT_EQ(arena.bytes_used(), 16u);
  EXPECT_EQ(arena.high_water(), peak);
}

TEST(Arena, ResetKeepsOnlyTheFirstChunkEmpty) {
  Arena arena(64, ArenaGrowth::growable);
  for (int i = 0; i < 3; ++i) ASSERT_NE(arena.allocate(60, 1), nullptr);
  ASSERT_EQ(arena.chunks().size(), 3u);
  arena.reset();
  EXPECT_EQ(arena.chunks().size(), 1u);
  EXPECT_EQ(arena.bytes_used(), 0u);
  EXPECT_EQ(arena.bytes_capacity(), 64u);
}

TEST(Arena, RewindHandsTheSameChunksOutAgainAndFreesSparesARoundLeftUnused) {
  Arena arena(64, ArenaGrowth::growable);
  for (int i = 0; i < 3; ++i) ASSERT_NE(arena.allocate(60, 1), nullptr);
  ASSERT_EQ(arena.chunks().size(), 3u);
  // The addresses are kept because after the rewind they are the only way to tell a reused chunk
  // from a new one.
  const unsigned char* second = arena.chunks()[1].memory;
  const unsigned char* third = arena.chunks()[2].memory;
  std::uint64_t peak = arena.bytes_used();
  arena.rewind();
  EXPECT_EQ(arena.chunks().size(), 1u);
  EXPECT_EQ(arena.bytes_used(), 0u);
  EXPECT_EQ(arena.spares().size(), 2u);
  EXPECT_EQ(arena.high_water(), peak);
  // The next round overflows into the spare the last round reached first.
  ASSERT_NE(arena.allocate(60, 1), nullptr);
  ASSERT_NE(arena.allocate(60, 1), nullptr);
  ASSERT_EQ(arena.chunks().size(), 2u);
  EXPECT_EQ(arena.chunks()[1].memory, second);
  EXPECT_EQ(arena.chunks()[1].used, 60u);
  EXPECT_EQ(arena.bytes_used(), 120u);
  // A request larger than the waiting spare gets a chunk of its own.
  void* big = arena.allocate(500, 1);
  ASSERT_NE(big, nullptr);
  EXPECT_NE(arena.chunks().back().memory, third);
  EXPECT_EQ(arena.spares().size(), 1u);
  // The spare that went unused this round is freed; the used chunks wait.
  arena.rewind();
  // The two spares are now the second chunk and the 500-byte one, both used this round; the third
  // chunk is gone. Spares don't count towards bytes_capacity, which covers just the first chunk.
  EXPECT_EQ(arena.spares().size(), 2u);
  EXPECT_EQ(arena.bytes_capacity(), 64u);
  Arena moved(std::move(arena));
  EXPECT_EQ(moved.spares().size(), 2u);
  EXPECT_EQ(arena.spares().size(), 0u);  // NOLINT(bugprone-use-after-move)
}

TEST(Arena, OnlyTheNewestAllocationIsGivenBackOrGrownInPlace) {
  Arena arena(128, ArenaGrowth::growable);
  auto* a = static_cast<unsigned char*>(arena.allocate(16, 16));
  auto* b = static_cast<unsigned char*>(arena.allocate(16, 16));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Later checks are relative to this value, because padding before the first block depends on
  // where the chunk's memory starts.
  const std::uint64_t used = arena.bytes_used();
  EXPECT_FALSE(arena.give_back_newest(a, 16));   // not the newest
  EXPECT_FALSE(arena.give_back_newest(b, 8));    // not its whole size
  EXPECT_FALSE(arena.grow_newest(a, 16, 32));
  EXPECT_FALSE(arena.grow_newest(b, 16, 8));     // shrinking is a give-back
  EXPECT_FALSE(arena.grow_newest(b, 16, 200));   // past the chunk's end
  EXPECT_EQ(arena.bytes_used(), used);
  ASSERT_TRUE(arena.grow_newest(b, 16, 48));
  EXPECT_EQ(arena.bytes_used(), used + 32);
  EXPECT_GE(arena.high_water(), used + 32);
  ASSERT_TRUE(arena.give_back_newest(b, 48));
  // The block goes back at its grown size: used + 32 - 48 = used - 16.
  EXPECT_EQ(arena.bytes_used(), used - 16);
  EXPECT_EQ(arena.allocate(16, 16), b);  // the same bytes are handed out again
  int outside = 0;
  EXPECT_FALSE(arena.give_back_newest(&outside, sizeof outside));
  EXPECT_FALSE(arena.give_back_newest(nullptr, 0));
}

TEST(Arena, ContainsCoversTheFreeTailButNotNull) {
  Arena arena(64, ArenaGrowth::growable);
  auto* p = static_cast<unsigned char*>(arena.allocate(4, 1));
  EXPECT_TRUE(arena.contains(p));
  // With alignment 1 the block starts the chunk, so p + 60 lies in its unused tail and p + 64 is
  // one past its end.
  EXPECT_TRUE(arena.contains(p + 60));
  EXPECT_FALSE(arena.contains(p + 64));
  EXPECT_FALSE(arena.contains(nullptr));
}

TEST(Arena, MoveLeavesTheSourceEmpty) {
  Arena a(64, ArenaGrowth::growable);
  ASSERT_NE(a.allocate(10, 1), nullptr);
  Arena b(std::move(a));
  EXPECT_EQ(b.bytes_used(), 10u);
  EXPECT_EQ(a.chunks().size(), 0u);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(a.mark().chunk, 0u);
  // An arena without chunks still allocates by adding one.
  EXPECT_NE(a.allocate(4, 1), nullptr);
  // Move assignment replaces the growth mode too, so the fixed arena ends up growable.
  Arena c(8, ArenaGrowth::fixed);
  c = std::move(b);
  EXPECT_EQ(c.bytes_used(), 10u);
  EXPECT_EQ(c.growth(), ArenaGrowth::growable);
}

// A source that counts what it hands out and takes back, granting whole 64-byte
// units (or less than asked, when told to).
struct CountingSource {
  int taken = 0;
  int given = 0;
  // Bytes granted minus bytes returned. It is unsigned, so returning more than was granted wraps
  // to a huge value instead of hiding near zero.
  std::uint64_t outstanding = 0;
  bool shortchange = false;

  static void* take(void* context, std::uint64_t size, std::uint64_t* granted) {
    auto* self = static_cast<CountingSource*>(context);
    *granted = self->shortchange ? size - 1 : (size + 63) / 64 * 64;
    ++self->taken;
    self->outstanding += *granted;
    return std::malloc(static_cast<std::size_t>(*granted));
  }
  static void give(void* context, void* memory, std::uint64_t size) {
    auto* self = static_cast<CountingSource*>(context);
    ++self->given;
    self->outstanding -= size;
    std::free(memory);
  }
  // The result points back at this object, which therefore has to outlive every arena using it.
  ChunkSource source() { return ChunkSource{&take, &give, this}; }
};

TEST(Arena, ChunksFromASourceGoBackToItOnceEachWithTheSizeItGranted) {
  CountingSource counts;
  const ChunkSource source = counts.source();
  {
    Arena arena(100, ArenaGrowth::growable, &source);
    EXPECT_EQ(arena.chunks()[0].capacity, 128u) << "the granted size is the chunk's";
    // Each 128-byte chunk holds one block of 90, so the first block fills the initial chunk and
    // the other nine take a chunk each.
    for (int i = 0; i < 10; ++i) ASSERT_NE(arena.allocate(90, 1), nullptr);
    const Arena::Mark mark = arena.mark();
    for (int i = 0; i < 3; ++i) ASSERT_NE(arena.allocate(90, 1), nullptr);
    arena.release(mark);
    arena.rewind();
    // Larger than any 128-byte spare, so it takes a fresh chunk of 512 bytes and leaves the spares
    // unused for this round.
    ASSERT_NE(arena.allocate(500, 1), nullptr);
    arena.rewind();
    arena.rewind();  // spares left unused for a round go back
    Arena moved(std::move(arena));
    Arena assigned(16, ArenaGrowth::growable, &source);
    // The target already owns a chunk from the source, which must go back as well for the counts
    // to match.
    assigned = std::move(moved);
    EXPECT_GT(counts.given, 0);
  }
  EXPECT_GT(counts.taken, 10);
  EXPECT_EQ(counts.given, counts.taken);
  EXPECT_EQ(counts.outstanding, 0u);

  // A source that grants less than asked gives nothing to allocate from, and loses nothing.
  counts.shortchange = true;
  {
    // Asked for 32 bytes, the source grants 31. The arena must hand that memory back with the size
    // 31, or the outstanding count would not return to zero.
    Arena arena(32, ArenaGrowth::growable, &source);
    EXPECT_TRUE(arena.chunks().empty());
    EXPECT_EQ(arena.allocate(8, 1), nullptr);
  }
  EXPECT_EQ(counts.given, counts.taken);
  EXPECT_EQ(counts.outstanding, 0u);
}

}  // namespace
}  // namespace tavlo_script
