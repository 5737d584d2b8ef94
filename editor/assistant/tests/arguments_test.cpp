// Tool arguments read leniently, and whole numbers held inside their type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "editor/assistant/arguments.h"

namespace tvu::mcp {
namespace {

// Pins how loosely typed JSON arguments become C++ values. The first test feeds wholeNumber
// doubles beyond the edges of four integer types, with Limits naming those edges; the second
// parses one object holding a member of each JSON type and reads it through the argument helpers.
// Out-of-range numbers are held at the nearest limit, while NaN and members of the wrong type
// count as absent.
template <typename Int>
struct Limits {
  static constexpr Int lo = std::numeric_limits<Int>::min();
  static constexpr Int hi = std::numeric_limits<Int>::max();
};

// Runs under UBSan: an unclamped conversion of any of these would be reported.
TEST(McpArguments, WholeNumbersAreClampedThenTruncated) {
  const double nan = std::nan("");
  // 2 to the power 53 is exact as a double, so it must clamp in the 32-bit types and come through
  // unchanged in the 64-bit ones.
  const double twoTo53 = 9007199254740992.0;
  EXPECT_EQ(wholeNumber<int32_t>(1e300), Limits<int32_t>::hi);
  EXPECT_EQ(wholeNumber<int32_t>(-1e300), Limits<int32_t>::lo);
  EXPECT_EQ(wholeNumber<int32_t>(nan), std::nullopt);
  EXPECT_EQ(wholeNumber<int32_t>(twoTo53), Limits<int32_t>::hi);
  EXPECT_EQ(wholeNumber<int32_t>(-1.0), -1);
  // Truncation goes toward zero; rounding down would give -3.
  EXPECT_EQ(wholeNumber<int32_t>(-2.9), -2);

  EXPECT_EQ(wholeNumber<uint32_t>(1e300), Limits<uint32_t>::hi);
  EXPECT_EQ(wholeNumber<uint32_t>(-1e300), 0u);
  EXPECT_EQ(wholeNumber<uint32_t>(nan), std::nullopt);
  EXPECT_EQ(wholeNumber<uint32_t>(twoTo53), Limits<uint32_t>::hi);
  // Negative input is held at 0 and doesn't wrap round to a huge unsigned value.
  EXPECT_EQ(wholeNumber<uint32_t>(-1.0), 0u);
  EXPECT_EQ(wholeNumber<uint32_t>(4294967295.9), Limits<uint32_t>::hi);

  EXPECT_EQ(wholeNumber<int64_t>(1e300), Limits<int64_t>::hi);
  EXPECT_EQ(wholeNumber<int64_t>(-1e300), Limits<int64_t>::lo);
  EXPECT_EQ(wholeNumber<int64_t>(nan), std::nullopt);
  EXPECT_EQ(wholeNumber<int64_t>(twoTo53), int64_t{9007199254740992});
  EXPECT_EQ(wholeNumber<int64_t>(-1.0), -1);
  // This literal rounds to 2 to the power 63 as a double, one more than int64_t can hold, so even
  // this input depends on the clamp.
  EXPECT_EQ(wholeNumber<int64_t>(9223372036854775807.0), Limits<int64_t>::hi);

  EXPECT_EQ(wholeNumber<uint64_t>(1e300), Limits<uint64_t>::hi);
  EXPECT_EQ(wholeNumber<uint64_t>(-1e300), 0u);
  EXPECT_EQ(wholeNumber<uint64_t>(nan), std::nullopt);
  EXPECT_EQ(wholeNumber<uint64_t>(twoTo53), uint64_t{9007199254740992});
  EXPECT_EQ(wholeNumber<uint64_t>(-1.0), 0u);
  EXPECT_EQ(wholeNumber<uint64_t>(std::numeric_limits<double>::infinity()), Limits<uint64_t>::hi);
}

TEST(McpArguments, AMemberOfTheWrongTypeCountsAsAbsent) {
  Arena arena;
  arena.init(4096);
  const char text[] = R"({"s":"x","n":-3.7,"big":1e999,"t":true,"o":{},"a":[1],"z":null})";
  const JsonValue* args = jsonParse(text, static_cast<uint32_t>(std::strlen(text)), &arena);
  ASSERT_NE(args, nullptr);
  EXPECT_STREQ(textArg(args, "s"), "x");
  EXPECT_EQ(textArg(args, "n"), nullptr);
  EXPECT_EQ(textArg(nullptr, "s"), nullptr);
  EXPECT_EQ(flagArg(args, "t"), true);
  EXPECT_EQ(flagArg(args, "s"), std::nullopt);
  // A JSON null is absent, which callers can tell apart from false.
  EXPECT_EQ(flagArg(args, "z"), std::nullopt);
  EXPECT_NE(objectArg(args, "o"), nullptr);
  EXPECT_EQ(objectArg(args, "a"), nullptr);
  EXPECT_NE(arrayArg(args, "a"), nullptr);
  EXPECT_EQ(arrayArg(args, "o"), nullptr);
  EXPECT_EQ(intArg(args, "n", 9), -3);
  EXPECT_EQ(intArg(args, "s", 9), 9);
  EXPECT_EQ(intArg(args, "missing", 9), 9);
  EXPECT_EQ(intArg(nullptr, "n", 9), 9);
  // "1e999" reads as infinity, which holds at the largest whole number.
  EXPECT_EQ(intArg(args, "big", 9), std::numeric_limits<int64_t>::max());
  // The parsed values live in the arena, so it goes after the last read through args.
  arena.destroy();
}

}  // namespace
}  // namespace tvu::mcp
