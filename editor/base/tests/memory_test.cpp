// Arena block chaining, Array growth and its failure exit, text assignment and hashing.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/base/arena.h"
#include "editor/base/array.h"
#include "editor/base/tests/counting_allocator.h"
#include "editor/base/text_hash.h"

namespace tvu {
namespace {

// Tests arena allocation, array growth and text hashing, mostly by reading the public fields after
// each call. The arena tests drive requests past a block's end to see how blocks are chained, then
// reset and repeat them. The array tests pass in a counting allocator and compare the sizes it
// recorded for allocations and frees. Pointers go through this helper so that padding and
// alignment can be computed as integers.
uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(Arena, ZeroByteRequestIsAlignedAndMovesUsedOnlyByPadding) {
  Arena arena;
  arena.init(256);
  arena.alloc(3, 1);
  EXPECT_EQ(arena.current->used, 3u);
  void* p = arena.alloc(0, 8);
  EXPECT_EQ(address(p) % 8, 0u);
  // The first 3 bytes are already used, so the rest of the distance to p is padding; with block
  // bytes starting on a multiple of 8 it is 5, and used becomes 8.
  const uint64_t padding = address(p) - address(arena.current->bytes()) - 3;
  EXPECT_LT(padding, 8u);
  EXPECT_EQ(arena.current->used, 3 + padding);
  arena.destroy();
}

TEST(Arena, SmallAlignmentsAreServedAtEightAndSixteenHoldsOnTheAbsoluteAddress) {
  Arena arena;
  arena.init(1024);
  // Requests for alignment 1, 2 or 4 are held to 8 as well, hence the fixed modulus below.
  for (uint64_t alignment : {1u, 2u, 4u, 8u}) {
    arena.alloc(1, 1);  // leaves the bump pointer misaligned
    EXPECT_EQ(address(arena.alloc(1, alignment)) % 8, 0u) << alignment;
  }
  for (int i = 0; i < 4; ++i) {
    arena.alloc(1, 1);
    EXPECT_EQ(address(arena.alloc(24, 16)) % 16, 0u);
  }
  arena.destroy();
}

TEST(Arena, LargeRequestGetsItsOwnBlockAfterTheCurrentOne) {
  Arena arena;
  arena.init(64);
  arena.alloc(40, 8);
  ArenaBlock* first = arena.current;
  void* big = arena.alloc(100, 16);
  ArenaBlock* large = arena.current;
  // 100 bytes fit neither the 24 left in the first block nor an ordinary 64-byte one. The extra 16
  // leave room to align wherever the block's bytes begin.
  EXPECT_EQ(large->capacity, 100u + 16u);  // exactly size + alignment
  EXPECT_EQ(first->next, large);
  EXPECT_EQ(address(big) % 16, 0u);
  // The next request that does not fit the large block goes to the block after it.
  arena.alloc(20, 8);
  // The large block has at most 16 of its 116 bytes left, too few for 20. The first block still
  // has 24 free but is behind the current one.
  ArenaBlock* ordinary = arena.current;
  EXPECT_EQ(large->next, ordinary);
  EXPECT_EQ(ordinary->capacity, 64u);
  EXPECT_EQ(first->used, 40u);  // not returned to until the next reset

  // Reset keeps the chain, so the same requests in the same order land at the same addresses.
  arena.reset();
  arena.alloc(40, 8);
  EXPECT_EQ(arena.current, first);
  EXPECT_EQ(arena.alloc(100, 16), big);  // the large block serves again, in chain order
  arena.alloc(20, 8);
  EXPECT_EQ(arena.current, ordinary);
  EXPECT_EQ(ordinary->used, 20u);

  arena.destroy();
  EXPECT_EQ(arena.blocks, nullptr);
  EXPECT_NE(arena.alloc(8, 8), nullptr);  // usable again after destroy
  arena.destroy();
}

TEST(Arena, ResetEmptiesEveryBlockAndServesFromTheFirst) {
  Arena arena;
  arena.init(32);
  void* first = arena.alloc(16, 8);
  // Only 16 bytes are left in the first block, and two 30s cannot share one either, so three
  // blocks are in use.
  arena.alloc(30, 8);
  arena.alloc(30, 8);
  EXPECT_EQ(arena.bytesUsed(), 16u + 30u + 30u);
  arena.reset();
  EXPECT_EQ(arena.bytesUsed(), 0u);
  EXPECT_EQ(arena.alloc(16, 8), first);
  arena.destroy();
  EXPECT_EQ(arena.bytesUsed(), 0u);
}

TEST(Array, CapacityDoublesFromEight) {
  struct Case {
    uint32_t startCapacity;
    uint64_t reserve;
    uint32_t expected;
  };
  // Capacity starts at 8 and doubles until the request fits: 100 takes 8, 16, 32, 64, 128.
  // Reserving what is already there changes nothing.
  for (const Case& c : {Case{0, 1, 8}, Case{8, 9, 16}, Case{0, 100, 128}, Case{16, 16, 16}}) {
    testing::CountingAllocator counting;
    Array<void*> a;
    a.init(&counting.allocator);
    if (c.startCapacity) a.reserve(c.startCapacity);
    a.reserve(c.reserve);
    EXPECT_EQ(a.capacity, c.expected) << c.reserve;
    EXPECT_EQ(counting.allocs.back().size, c.expected * sizeof(void*));
    EXPECT_EQ(counting.allocs.back().alignment, 8u);
    a.destroy();
    EXPECT_EQ(counting.frees.back(), c.expected * sizeof(void*));
  }
}

TEST(Array, GrowthKeepsElementsAndReturnsTheOldBlockWithItsSize) {
  testing::CountingAllocator counting;
  Array<char> text;
  text.init(&counting.allocator);
  for (int i = 0; i < 20; ++i) text.push(static_cast<char>('a' + i));
  EXPECT_EQ(std::memcmp(text.data, "abcdefghijklmnopqrst", 20), 0);
  ASSERT_EQ(counting.allocs.size(), 3u);  // 8, 16, 32
  EXPECT_EQ(counting.allocs[0].alignment, 1u);
  // Pushes 1, 9 and 17 allocate; the last two each free the block they outgrew. The 32-byte block
  // is still held here.
  EXPECT_EQ(counting.frees, (std::vector<uint64_t>{8, 16}));
  text.destroy();
}

TEST(Array, AssignCountsTheNulAndTakesNullAsEmpty) {
  Array<char> text;
  text.init(nullptr);
  EXPECT_EQ(text.allocator, defaultAllocator());
  for (const char* t : {static_cast<const char*>(nullptr), ""}) {
    // Old content goes in first so that an assignment that did nothing would be noticed.
    text.assign("leftover");
    EXPECT_STREQ(text.assign(t), "");
    EXPECT_EQ(text.count, 1u);
  }
  EXPECT_STREQ(text.assign("abc"), "abc");
  EXPECT_EQ(text.count, 4u);
  text.destroy();
}

TEST(ArrayDeathTest, CapacityBeyondThirtyTwoBitsEndsTheProcess) {
  // The counting allocator is never reached: the capacity check comes first.
  testing::CountingAllocator counting;
  Array<char> text;
  text.init(&counting.allocator);
  // Doubling past 2^31 gives 2^32, which a 32-bit capacity cannot hold. The statement runs in a
  // child process, so this array never owns memory.
  EXPECT_DEATH(text.reserve((uint64_t{1} << 31) + 1), "allocation failed: array capacity");
}

TEST(ArenaDeathTest, RequestWhoseSizeOverflowsEndsTheProcess) {
  Arena arena;
  arena.init(64);
  // Adding the alignment to this size wraps around to 3, which would look like a small request
  // that fits.
  EXPECT_DEATH(arena.alloc(UINT64_MAX - 4, 8), "allocation failed");
  arena.destroy();
}

TEST(HashText, MixesTheTerminatingZeroAndTakesNullAsEmpty) {
  uint64_t fromNull = kFnvOffsetBasis;
  uint64_t fromEmpty = kFnvOffsetBasis;
  EXPECT_EQ(*hashText(&fromNull, nullptr), *hashText(&fromEmpty, ""));
  // FNV-1a of "a" and then a zero byte, worked by hand from the published constants.
  uint64_t expected = ((kFnvOffsetBasis ^ 'a') * kFnvPrime) * kFnvPrime;
  uint64_t state = kFnvOffsetBasis;
  EXPECT_EQ(*hashText(&state, "a"), expected);
  uint64_t chained = kFnvOffsetBasis;
  // Mixes a, 0, b, 0, while the joined text mixes a, b, 0.
  hashText(hashText(&chained, "a"), "b");
  uint64_t joined = kFnvOffsetBasis;
  hashText(&joined, "ab");
  EXPECT_NE(chained, joined);  // the separator zero keeps "a"+"b" apart from "ab"
}

}  // namespace
}  // namespace tvu
