// Bytes across the C interface: texts cut at their first zero and made valid
// UTF-8, no second call for an empty answer, and no count that would wrap.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include "shells/linux/host/core_bytes.h"

namespace {

using tavlo_host::CoreBytes;

// A C call that answers `bytes`, counting its calls.
struct Answer {
  std::string bytes;
  int calls = 0;
  CoreBytes::Fill fill() {
    return [this](std::uint8_t* buffer, std::uint32_t capacity) {
      ++calls;
      if (buffer != nullptr) std::memcpy(buffer, bytes.data(), std::min<std::size_t>(capacity, bytes.size()));
      return static_cast<std::uint32_t>(bytes.size());
    };
  }
};

TEST(CoreBytes, TextsEndAtTheFirstZeroAndInvalidUtf8BecomesReplacements) {
  Answer zeroEnded{std::string("abc\0", 4)};
  EXPECT_EQ(CoreBytes::string(zeroEnded.fill()), "abc");
  Answer broken{"a\xC3(\xE2\x82z"};
  EXPECT_EQ(CoreBytes::string(broken.fill()), "a\xEF\xBF\xBD(\xEF\xBF\xBDz");
  Answer empty{""};
  EXPECT_EQ(CoreBytes::string(empty.fill()), "");
}

TEST(CoreBytes, DataIsMeasuredThenFilledAndAnEmptyAnswerIsAskedOnce) {
  Answer some{std::string("x\0y", 3)};
  EXPECT_EQ(CoreBytes::data(some.fill()), (std::vector<std::uint8_t>{'x', 0, 'y'}));
  EXPECT_EQ(some.calls, 2);
  Answer none{""};
  EXPECT_TRUE(CoreBytes::data(none.fill()).empty());
  EXPECT_EQ(none.calls, 1);
}

TEST(CoreBytes, EmptyBytesGoAsCountZeroWithAPointer) {
  const auto seen = CoreBytes::with({}, [](const std::uint8_t* pointer, std::uint32_t count) {
    return pointer != nullptr && count == 0;
  });
  ASSERT_TRUE(seen.has_value());
  EXPECT_TRUE(*seen);
}

TEST(CoreBytes, FourGibibytesAreRefusedUnread) {
  constexpr std::size_t kFourGiB = std::size_t{1} << 32;
  // Address space no byte of which can be read: any look at it would fault.
  void* reserved = mmap(nullptr, kFourGiB, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(reserved, MAP_FAILED);
  bool called = false;
  const auto answer = CoreBytes::with(std::span(static_cast<const std::uint8_t*>(reserved), kFourGiB),
                                      [&called](const std::uint8_t*, std::uint32_t) { return called = true; });
  EXPECT_FALSE(answer.has_value());
  EXPECT_FALSE(called);
  // One byte less still fits a 32-bit count.
  const auto fits = CoreBytes::with(std::span(static_cast<const std::uint8_t*>(reserved), kFourGiB - 1),
                                    [](const std::uint8_t*, std::uint32_t count) { return count; });
  EXPECT_EQ(fits, 0xFFFFFFFFu);
  munmap(reserved, kFourGiB);
}

}  // namespace
