// Command appenders, the text pool and the growth of both blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/kit/command_buffer.h"
#include "editor/base/tests/counting_allocator.h"

namespace tvu {
namespace {

// Appends commands through the buffer's own methods, then reads back counts, capacities, the text
// pool and raw struct bytes. The first test passes a counting allocator, so each growth, reuse and
// release shows up as an entry in its allocs or frees list. The other two run on the default
// allocator and look at what the appenders store. Pointers to commands point into the block
// itself, so the tests use them before anything could grow or free it.
TEST(CommandBuffer, CapacityDoublesAndClearKeepsTheBlocks) {
  testing::CountingAllocator counting;
  CommandBuffer b;
  b.init(&counting.allocator);
  for (int i = 0; i < 8; ++i) b.rect(0, 0, 1, 1, 0, 0);
  EXPECT_EQ(b.capacity, 8u);
  b.line(0, 0, 1, 1, 1, 0);  // the ninth
  EXPECT_EQ(b.capacity, 16u);
  // With the line above that makes 9 + 8 = 17 commands, one past 16, so the block doubles again.
  for (int i = 0; i < 8; ++i) b.rect(0, 0, 1, 1, 0, 0);
  EXPECT_EQ(b.capacity, 32u);
  // The three allocations are the command blocks of 8, 16 and 32; the text pool has none yet
  // because no text was appended. Each growth frees the block it replaces, hence the two entries
  // in frees.
  ASSERT_EQ(counting.allocs.size(), 3u);
  EXPECT_EQ(counting.allocs[0].size, 8u * 56);
  EXPECT_EQ(counting.allocs[0].alignment, 4u);
  EXPECT_EQ(counting.frees, (std::vector<uint64_t>{8 * 56, 16 * 56}));

  b.textAt(0, 0, 0, 13, 0, "abc", 0);
  // Counted after the first text, so the pool's own block is already included.
  const size_t allocationsBefore = counting.allocs.size();
  b.clear();
  EXPECT_EQ(b.count, 0u);
  EXPECT_EQ(b.text.count, 0u);
  b.textAt(0, 0, 0, 13, 0, "xyz", 0);  // fits the pool's old block
  // Starts at 1 because the text above is a command too: 1 + 31 = 32 fills the block exactly.
  for (int i = 1; i < 32; ++i) b.rect(0, 0, 1, 1, 0, 0);
  EXPECT_EQ(counting.allocs.size(), allocationsBefore);  // nothing until the old capacity is passed
  b.rect(0, 0, 1, 1, 0, 0);
  EXPECT_EQ(counting.allocs.size(), allocationsBefore + 1);
  EXPECT_EQ(b.capacity, 64u);

  // Emptied so the list holds just what destroy frees: the command block first, then the pool.
  counting.frees.clear();
  const uint64_t poolBytes = b.text.capacity;
  b.destroy();
  EXPECT_EQ(counting.frees, (std::vector<uint64_t>{64 * 56, poolBytes}));
  EXPECT_EQ(b.commands, nullptr);
  EXPECT_EQ(b.count, 0u);
}

TEST(CommandBuffer, TextsShareThePool) {
  CommandBuffer b;
  b.init(nullptr);
  EXPECT_EQ(b.allocator, defaultAllocator());
  b.textAt(1, 2, 5, 13, TVU_TEXT_CENTER, "Hello", 0xFF0000FF);
  const TVUCommand* second = b.textAt(3, 4, 0, 11, 0, "World!", 3, 0x00FF00FF);
  // Taken after the second append, since an append that grows the block would leave an earlier
  // reference dangling.
  const TVUCommand& first = b.commands[0];
  EXPECT_EQ(first.kind, TVU_CMD_TEXT);
  EXPECT_EQ(first.font, 5);
  EXPECT_EQ(first.flags, TVU_TEXT_CENTER);
  EXPECT_EQ(first.text_length, 5u);
  EXPECT_EQ(second->text_offset, first.text_offset + first.text_length);
  EXPECT_EQ(second->text_length, 3u);
  // The explicit length 3 cuts "World!" to "Wor", and no terminator is stored between the texts.
  EXPECT_EQ(std::string(b.text.data, b.text.count), "HelloWor");
  // A text has a position and no box, so both corners hold the same point; radius carries the font
  // size.
  EXPECT_EQ(second->x0, 3);
  EXPECT_EQ(second->x1, 3);
  EXPECT_EQ(second->y0, 4);
  EXPECT_EQ(second->y1, 4);
  EXPECT_EQ(second->radius, 11);

  const uint32_t poolBefore = b.text.count;
  // Empty and null texts still append a command, so the count rises to 4 while the pool stays as
  // it was.
  const TVUCommand* empty = b.textAt(0, 0, 0, 13, 0, "", 0);
  EXPECT_EQ(empty->text_length, 0u);
  const TVUCommand* null = b.textAt(0, 0, 0, 13, 0, nullptr, 0);
  EXPECT_EQ(null->kind, TVU_CMD_TEXT);
  EXPECT_EQ(null->text_length, 0u);
  EXPECT_EQ(b.text.count, poolBefore);
  EXPECT_EQ(b.count, 4u);
  b.destroy();
}

TEST(CommandBuffer, UnnamedFieldsAreZero) {
  CommandBuffer b;
  b.init(nullptr);
  // Fill a block with garbage first so stale bytes would show.
  for (int i = 0; i < 8; ++i) b.textT(9, 9, 9, 9, 9, 0xFF, "x", 1, 0xFFFFFFFF);
  b.clear();
  // All five pointers stay valid together because clear kept a block of 8 commands.
  const TVUCommand* r = b.rect(1, 2, 3, 4, 5, 0x11223344);
  const TVUCommand* s = b.stroke(1, 2, 3, 4, 5, 0x11223344);
  const TVUCommand* l = b.lineT(6, 1, 7, 3, 2, 4, 1.5f, 0x55667788);
  const TVUCommand* img = b.image(1, 2, 3, 4, 6, 42);
  const TVUCommand* px = b.pixels(1, 2, 3, 4, 77);

  TVUCommand expected{};
  // The initialiser takes both x values before both y values, so the call's 1, 2, 3, 4 appears as
  // 1, 3, 2, 4.
  expected = TVUCommand{TVU_CMD_RECT, 0, 0, 0x11223344, 0, 0, 0, 0, 0, 1, 3, 2, 4, 5, 0, 0};
  EXPECT_EQ(std::memcmp(r, &expected, sizeof expected), 0);
  expected.flags = TVU_RECT_OUTLINE;
  EXPECT_EQ(std::memcmp(s, &expected, sizeof expected), 0);
  expected = TVUCommand{TVU_CMD_LINE, 0, 0, 0x55667788, 0, 0, 0, 6, 7, 1, 3, 2, 4, 1.5f, 0, 0};
  EXPECT_EQ(std::memcmp(l, &expected, sizeof expected), 0);
  // Images and pixels take no colour argument and store opaque white.
  expected = TVUCommand{TVU_CMD_IMAGE, 0, 0, 0xFFFFFFFF, 0, 42, 0, 0, 0, 1, 3, 2, 4, 6, 0, 0};
  EXPECT_EQ(std::memcmp(img, &expected, sizeof expected), 0);
  expected = TVUCommand{TVU_CMD_PIXELS, 0, 0, 0xFFFFFFFF, 0, 77, 0, 0, 0, 1, 3, 2, 4, 0, 0, 0};
  EXPECT_EQ(std::memcmp(px, &expected, sizeof expected), 0);
  b.destroy();
}

}  // namespace
}  // namespace tvu
