/*
 * Checks when two constants count as the same value. One table compares pairs of built constants
 * in both orders, and a second test sets fields directly to show which of them equality reads. The
 * kind takes part, so integer 1 and float 1.0 differ. Floats compare by their bits, which tells
 * 0.0 from -0.0 and lets a NaN equal itself.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "script/front/constant.h"

namespace tavlo_script {
namespace {

// Payload 1 gives 0x7FF8000000000001; payloads below 2^51 leave the sign, exponent and quiet bits
// as they are.
double nan_with_payload(std::uint64_t payload) {
  return std::bit_cast<double>(0x7FF8000000000000ull | payload);
}

TEST(Constant, PoolIdentity) {
  struct Case {
    const char* what;
    Constant a;
    Constant b;
    bool equal;
  };
  const Case cases[] = {
      {"nil", Constant::nil(), Constant::nil(), true},
      {"bools", Constant::boolean(true), Constant::boolean(true), true},
      {"true and false", Constant::boolean(true), Constant::boolean(false), false},
      {"ints", Constant::integer(-7), Constant::integer(-7), true},
      {"int and float", Constant::integer(1), Constant::number(1.0), false},
      {"zero and negative zero", Constant::number(0.0), Constant::number(-0.0), false},
      {"same NaN bits", Constant::number(nan_with_payload(1)), Constant::number(nan_with_payload(1)), true},
      {"other NaN bits", Constant::number(nan_with_payload(1)), Constant::number(nan_with_payload(2)), false},
      {"vec2 x narrowed", Constant::vec2(0.1, 2.0f), Constant::vec2(static_cast<float>(0.1), 2.0f), true},
      {"vec2 y differs", Constant::vec2(1.0, 2.0f), Constant::vec2(1.0, -2.0f), false},
      {"vec2 negative zero", Constant::vec2(0.0, 0.0f), Constant::vec2(-0.0, 0.0f), false},
      {"strings by index", Constant::string(3), Constant::string(3), true},
      {"other strings", Constant::string(3), Constant::string(4), false},
      {"tuples", Constant::tuple({1, 2, 3}), Constant::tuple({1, 2, 3}), true},
      {"tuple order", Constant::tuple({1, 2, 3}), Constant::tuple({3, 2, 1}), false},
      {"tuple length", Constant::tuple({1, 2}), Constant::tuple({1, 2, 2}), false},
      {"empty tuple and nil", Constant::tuple({}), Constant::nil(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    // The reversed pair catches a one-sided comparison: walking only the left tuple's items would
    // match {1, 2} with {1, 2, 2}.
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
  }
}

TEST(Constant, FieldsOutsideTheKindDoNotMatter) {
  Constant a = Constant::integer(5);
  Constant b = Constant::integer(5);
  b.float_value = 9.0;
  b.string_index = 4;
  EXPECT_TRUE(a == b);

  Constant strange;
  strange.kind = static_cast<ConstantKind>(7);
  // A kind past the last known one equals nothing, itself included.
  EXPECT_FALSE(strange == strange);
}

}  // namespace
}  // namespace tavlo_script
