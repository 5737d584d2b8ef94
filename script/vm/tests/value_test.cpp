/*
 * Pins down the value type on its own, without a VM: comparison, equality, identity, hashing,
 * truthiness, bit layout and the widening of 32-bit floats. The tables pair values of different
 * tags, because the rules have to agree across them: values that are equal must also hash alike.
 * Exact hash constants are compared as well, so a change to the mixing shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/values/value.h"
#include "script/vm/tests/value_builder.h"

namespace tavlo_script {
namespace {

using vm_test::kInf;
using vm_test::kNan;

// The result is -1, 0 or 1, or 2 when a NaN takes part.
TEST(Value, NumericCompareIsExact) {
  struct Case {
    Value a, b;
    int expected;
  };
  // Doubles cannot hold 2**53 + 1, so converting the integer would make the first two pairs equal.
  // -2**63 is exact as a double, which is why INT64_MIN equals its float while INT64_MAX stays
  // below 2**63. Cutting -3.5 to -3 would likewise make it equal to -3 instead of smaller.
  const long long two53 = 1LL << 53;
  const Case cases[] = {
      {Value::integer(two53 + 1), Value::number(static_cast<double>(two53)), 1},
      {Value::number(static_cast<double>(two53)), Value::integer(two53 + 1), -1},
      {Value::integer(3), Value::number(3.5), -1},
      {Value::integer(3), Value::number(3.0), 0},
      {Value::integer(-3), Value::number(-3.5), 1},
      {Value::integer(-4), Value::number(-3.5), -1},
      {Value::integer(INT64_MAX), Value::number(9223372036854775808.0), -1},
      {Value::integer(INT64_MIN), Value::number(-9223372036854775808.0), 0},
      {Value::integer(INT64_MIN), Value::number(-1e19), 1},
      {Value::integer(0), Value::number(kInf), -1},
      {Value::boolean(true), Value::integer(1), 0},
      {Value::boolean(false), Value::number(0.5), -1},
      {Value::number(0.0), Value::number(-0.0), 0},
      {Value::number(kNan), Value::number(1.0), 2},
      {Value::integer(1), Value::number(kNan), 2},
      {Value::number(kNan), Value::integer(1), 2},
      {Value::integer(-5), Value::integer(7), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(numeric_compare(c.a, c.b), c.expected);
}

TEST(Value, EqualityAndIdentity) {
  struct Case {
    Value a, b;
    bool equal, identical;
  };
  // An entity with index 0 counts as nil, whatever its second number is. Identity also looks at
  // tag and bits: true and 1 are equal but not identical, and so are 0.0 and -0.0, while a NaN is
  // identical to the same NaN yet not equal to it.
  const Case cases[] = {
      {Value::boolean(true), Value::integer(1), true, false},
      {Value::integer(1), Value::number(1.0), true, false},
      {Value(), Value::entity(0, 7), true, true},
      {Value::entity(0, 3), Value(), true, true},
      {Value::entity(0, 3), Value::entity(0, 9), true, true},
      {Value(), Value::integer(0), false, false},
      {Value(), Value::boolean(false), false, false},
      {Value::integer(0), Value(), false, false},
      {Value::number(0.0), Value::number(-0.0), true, false},
      {Value::number(kNan), Value::number(kNan), false, true},
      {Value::vec2(0.0f, 1.0f), Value::vec2(-0.0f, 1.0f), true, false},
      {Value::vec2(NAN, 1.0f), Value::vec2(NAN, 1.0f), false, true},
      {Value::entity(4, 1), Value::entity(4, 1), true, true},
      {Value::entity(4, 1), Value::entity(4, 2), false, false},
      {Value::entity(4, 1), Value::integer(4), false, false},
      {Value::object(nullptr), Value::object(nullptr), true, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.a.equals(c.b), c.equal) << i;
    EXPECT_EQ(c.a.identical(c.b), c.identical) << i;
    // Only this direction is a rule, since unequal values may share a hash. If equal values hashed
    // differently, a hash table could miss a key that is present.
    if (c.equal) {
      EXPECT_EQ(c.a.hash(), c.b.hash()) << i;
    }
  }
}

TEST(Value, HashesAgreeAcrossNumericTags) {
  EXPECT_EQ(Value::boolean(true).hash(), Value::integer(1).hash());
  EXPECT_EQ(Value::number(2.0).hash(), Value::integer(2).hash());
  EXPECT_EQ(Value::number(-0.0).hash(), Value::integer(0).hash());
  EXPECT_NE(Value::number(2.5).hash(), Value::integer(2).hash());
  EXPECT_EQ(Value().hash(), 0xE499F060677EAFE0ull);
  // This must be the hash of nil, because the two compare equal.
  EXPECT_EQ(Value::entity(0, 5).hash(), 0xE499F060677EAFE0ull);
  EXPECT_EQ(Value::number(kNan).hash(), 0xC72971D82E15BB46ull);
  // No object lives at this address, so the hash has to come from the pointer itself without
  // reading through it.
  Object* any = reinterpret_cast<Object*>(0x1000);
  EXPECT_EQ(Value::object(any).hash(), 0x2D0F28C7E7E786B2ull);
  // mix(0): the SplitMix64 finaliser of the golden gamma.
  EXPECT_EQ(Value::integer(0).hash(), mix_hash(0));
  EXPECT_EQ(mix_hash(0), 0xE220A8397B1DCDAFull);
  // The components hash as the integers they equal. Multiplying the second hash before the xor
  // keeps the two positions from being interchangeable.
  EXPECT_EQ(Value::vec2(1.0f, 2.0f).hash(),
            mix_hash(Value::integer(1).hash() ^ (Value::integer(2).hash() * 0x100000001B3ull)));
}

TEST(Value, Truthiness) {
  EXPECT_FALSE(Value().is_truthy());
  EXPECT_FALSE(Value::integer(0).is_truthy());
  EXPECT_TRUE(Value::integer(-1).is_truthy());
  EXPECT_FALSE(Value::number(-0.0).is_truthy());
  EXPECT_TRUE(Value::number(kNan).is_truthy());
  // A zero vec2 is true, unlike a zero number, and so is an object value even when its pointer is
  // null.
  EXPECT_TRUE(Value::vec2(0, 0).is_truthy());
  EXPECT_FALSE(Value::entity(0, 3).is_truthy());
  EXPECT_TRUE(Value::entity(1, 0).is_truthy());
  EXPECT_TRUE(Value::object(nullptr).is_truthy());
}

TEST(Value, MakersAndNames) {
  // The index fills the low 32 bits and the second argument the high 32.
  EXPECT_EQ(Value::entity(7, 9).bits, (9ull << 32) | 7ull);
  EXPECT_EQ(Value::entity(7, 9).e.index, 7u);
  EXPECT_EQ(Value::integer(5).as_number(), 5.0);
  EXPECT_EQ(Value::boolean(true).as_number(), 1.0);
  // A vec2 has no single number to give and reads as 0.0.
  EXPECT_EQ(Value::vec2(1, 2).as_number(), 0.0);
  EXPECT_STREQ(tag_name(Tag::vec2), "vec2");
  EXPECT_STREQ(tag_name(static_cast<Tag>(7)), "?");
}

// Plain widening turns 0.1f into 0.10000000149011612. The widening tested here gives the double
// nearest to the shortest decimal that names the float, so 0.1f becomes 0.1.
TEST(Value, WidenFloat32GivesTheShortestDecimal) {
  struct Case {
    float in;
    double out;
  };
  const Case cases[] = {
      {0.1f, 0.1},       {1.5f, 1.5},           {16777216.0f, 16777216.0},
      {0.3f, 0.3},       {-2.7f, -2.7},         {1e-7f, 1e-7},
      {123.456f, 123.456}, {3.14159f, 3.14159}, {0.2f, 0.2},
      {33.33f, 33.33},   {-0.0f, -0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(widen_float32(c.in), c.out) << c.in;
  // At the top of the float range the result must equal the plain conversion.
  EXPECT_EQ(widen_float32(3.4028235e38f), static_cast<double>(3.4028235e38f));
  // Below 1e-21 the search has no digits to try and the plain widening stands.
  EXPECT_EQ(widen_float32(1e-30f), static_cast<double>(1e-30f));
  EXPECT_TRUE(std::isinf(widen_float32(std::numeric_limits<float>::infinity())));
  EXPECT_TRUE(std::isnan(widen_float32(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(Value::from_float32(0.1f).f, 0.1);
  // Every widened value converts back to the same float.
  for (float f = 1e-6f; f < 1e6f; f *= 1.37f) {
    // The steps of 1.37 visit some 88 floats across twelve powers of ten.
    EXPECT_EQ(static_cast<float>(widen_float32(f)), f);
  }
}

}  // namespace
}  // namespace tavlo_script
