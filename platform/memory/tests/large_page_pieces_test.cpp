/*
 * Exercises the pool on real mappings: pieces are reused, larger blocks skip the pool, and
 * ordinary pages run out before a large page is cut. pages() shows which source served a request,
 * as it counts only large pages cut into pieces. The tests give back what they took before the
 * pool is destroyed.
 */
#include "platform/memory/large_page_pieces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tavlo_memory {
namespace {

TEST(LargePagePieces, SmallBlocksShareAPageAndComeBackForTheNextTaker) {
  LargePagePieces pieces;
  constexpr std::uint64_t kPerPage = kLargePage / LargePagePieces::kPiece;
  std::vector<void*> taken;
  for (std::uint64_t i = 0; i < kPerPage; ++i) {
    std::uint64_t granted = 0;
    // The first request is for 1 byte and must still be granted a whole piece.
    void* piece = pieces.take(i == 0 ? 1 : LargePagePieces::kPiece, &granted);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(granted, LargePagePieces::kPiece);
    // The pieces are filled with 1 to 4, so the last-byte check below would show an overlap.
    std::memset(piece, static_cast<int>(i + 1), LargePagePieces::kPiece);
    taken.push_back(piece);
  }
  // One page, cut into pieces that lie side by side.
  EXPECT_EQ(pieces.pages(), 1u);
  for (std::uint64_t i = 0; i < kPerPage; ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken[i]), reinterpret_cast<std::uintptr_t>(taken[0]) + i * LargePagePieces::kPiece);
    EXPECT_EQ(static_cast<unsigned char*>(taken[i])[LargePagePieces::kPiece - 1], i + 1);
  }
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken[0]) % kLargePage, 0u);

  // A piece given back is the next one taken; past a full page a new one is cut.
  std::uint64_t granted = 0;
  // All four pieces are out, so this one becomes the only free piece and the take after it empties
  // the stack again.
  pieces.give(taken[1], LargePagePieces::kPiece);
  EXPECT_EQ(pieces.take(100, &granted), taken[1]);
  void* more = pieces.take(1, &granted);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(pieces.pages(), 2u);
  pieces.give(more, LargePagePieces::kPiece);
  for (void* piece : taken) pieces.give(piece, LargePagePieces::kPiece);
}

TEST(LargePagePieces, LargerBlocksAreWholePagesOfTheirOwn) {
  LargePagePieces pieces;
  std::uint64_t granted = 0;
  // 512 KiB plus 1 byte rounds up to a full 2 MiB page, which pages() does not count.
  void* block = pieces.take(LargePagePieces::kPiece + 1, &granted);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(granted, kLargePage);
  EXPECT_EQ(pieces.pages(), 0u);
  std::memset(block, 3, static_cast<std::size_t>(granted));
  pieces.give(block, granted);
  // granted still holds 2 MiB here, so the 0 expected next proves that a refusal writes it.
  EXPECT_EQ(pieces.take(0, &granted), nullptr);
  EXPECT_EQ(granted, 0u);
}

TEST(LargePagePieces, TheFirstPiecesAreSmallPagesThenLargePagesAreCut) {
  LargePagePieces pieces(2);
  std::uint64_t granted = 0;
  void* first = pieces.take(1, &granted);
  void* second = pieces.take(LargePagePieces::kPiece, &granted);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(granted, LargePagePieces::kPiece);
  EXPECT_EQ(pieces.pages(), 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second), reinterpret_cast<std::uintptr_t>(first) + LargePagePieces::kPiece);
  std::memset(first, 1, LargePagePieces::kPiece);
  std::memset(second, 2, LargePagePieces::kPiece);
  // Past them a large page is cut; given back, a small piece is taken again.
  void* third = pieces.take(1, &granted);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(pieces.pages(), 1u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(third) % kLargePage, 0u);
  // Three pieces of the large page are already free; this one lands on top of them and so comes
  // back first.
  pieces.give(first, LargePagePieces::kPiece);
  EXPECT_EQ(pieces.take(1, &granted), first);
  EXPECT_EQ(static_cast<unsigned char*>(second)[LargePagePieces::kPiece - 1], 2);
  for (void* piece : {first, second, third}) pieces.give(piece, LargePagePieces::kPiece);
}

}  // namespace
}  // namespace tavlo_memory
