// JSON numbers: floats that read back bit for bit.
#include "tools/tavlo-run/json_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavlo_run {
namespace {

// Passes single floats through appendJsonFloat, which appends to the caller's string, and checks
// the text itself or parses it back and compares the bits. NaN and the infinities become null,
// because JSON has no number for them.
std::string floatText(float value) {
  std::string out;
  appendJsonFloat(out, value);
  return out;
}

// Shortest is judged for a float32: 0.1f gives "0.1", not the longer digits it would have once
// widened to a double. The sign of negative zero is kept.
TEST(JsonText, FloatsTakeTheShortestFormOfTheFloat32) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {26.0f, "26"},
      {2.0f / 320, "0.00625"},
      {-2.0f / 180, "-0.011111111"},
      {1.0f / 30, "0.033333335"},
      {0.1f, "0.1"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(floatText(c.value), c.text) << c.value;
}

TEST(JsonText, EveryFiniteFloatReadsBackBitForBit) {
  // The smallest denormal and the largest float mark the two ends of the finite range.
  const float samples[] = {std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(), -1.17549435e-38f, 3.4e38f, 1e-7f, 123456.789f,
                           0.3f, 2.5e-12f};
  for (float value : samples) {
    const std::string text = floatText(value);
    float back = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(error, std::errc()) << text;
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is checked too.
    EXPECT_EQ(end, text.data() + text.size()) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
  }
}

}  // namespace
}  // namespace tavlo_run
