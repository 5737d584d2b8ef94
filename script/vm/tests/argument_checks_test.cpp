/*
 * Checks the shared argument helpers mostly through tables of cases: argument counts, keywords,
 * integer powers and products, index ranges and whitespace. Failures are compared by their exact
 * message, so rewording one in the helpers breaks these tests. The cases sit at the edges of each
 * rule, where an off-by-one or an overflow would show.
 */
#include "script/vm/argument_checks.h"

#include <gtest/gtest.h>

#include "script/vm/library.h"

namespace tavlo_script::detail {
namespace {

TEST(ArgumentChecks, CountMessages) {
  struct Case {
    const char* name;
    std::uint32_t given;
    int min;
    int max;
    const char* message;  // null when the count is accepted
  };
  // A max of -1 means no upper limit, so 300 arguments to print pass. Equal limits are worded as
  // one count, different ones as a range.
  const Case cases[] = {
      {"len", 2, 1, 1, "len() takes 1 argument (2 given)"},
      {"abs", 0, 1, 1, "abs() takes 1 argument (0 given)"},
      {"str", 2, 0, 1, "str() takes 0 to 1 arguments (2 given)"},
      {"min", 0, 1, -1, "min() takes at least 1 arguments (0 given)"},
      {"pow", 1, 2, 3, "pow() takes 2 to 3 arguments (1 given)"},
      {"isinstance", 1, 2, 2, "isinstance() takes 2 arguments (1 given)"},
      {"print", 300, 0, -1, nullptr},
      {"range", 3, 1, 3, nullptr},
  };
  for (const Case& c : cases) {
    VM::Failure failure;
    EXPECT_EQ(check_arg_count(c.name, c.given, c.min, c.max, &failure), c.message == nullptr) << c.name;
    if (c.message) {
      EXPECT_EQ(failure.kind, RuntimeErrorKind::type_error);
      EXPECT_EQ(failure.message, c.message);
    }
  }

  VM::Failure failure;
  // A null object stands for None, hence the NoneType in the message below.
  Value list = Value::object(nullptr);
  EXPECT_FALSE(check_method_arg_count(list, "append", 0, 1, 1, &failure));
  EXPECT_EQ(failure.message, "NoneType.append() takes 1 arguments (0 given)");
  EXPECT_FALSE(check_str_arg_count("find", 0, 1, 3, &failure));
  EXPECT_EQ(failure.message, "str.find() takes 1 to 3 arguments (0 given)");
  EXPECT_TRUE(check_str_arg_count("find", 3, 1, 3, &failure));
}

// Both x and y are unknown to print, and the message must name x, the earlier one in the call.
TEST(ArgumentChecks, KeywordsAreCheckedInCallOrder) {
  const std::string_view names[] = {"sep", "x", "y"};
  const Value values[3];
  VM::CallArgs args{nullptr, 0, names, values, 3};
  VM::Failure failure;
  EXPECT_FALSE(check_keywords("print", args, {"sep", "end"}, &failure));
  EXPECT_EQ(failure.message, "'x' is an invalid keyword argument for print()");
  EXPECT_TRUE(check_keywords("f", VM::CallArgs{}, {}, &failure));
  // The result points into the caller's array and not to a copy, so addresses are compared.
  EXPECT_EQ(find_keyword(args, "y"), &values[2]);
  EXPECT_EQ(find_keyword(args, "end"), nullptr);

  EXPECT_FALSE(fail_wrong_type(&failure, Value::integer(1), "float() argument must be a string or a real number"));
  EXPECT_EQ(failure.message, "float() argument must be a string or a real number, not 'int'");
}

TEST(ArgumentChecks, IntegerPowerAndModularProduct) {
  struct Case {
    std::int64_t base;
    std::int64_t exponent;
    bool fits;
    std::int64_t result;
  };
  // 2 ** 63 is one past INT64_MAX, while (-2) ** 63 is exactly INT64_MIN and fits. 3 ** 40 is
  // about 1.2e19, too large for a signed 64-bit number though not for an unsigned one. A negative
  // exponent is expected to leave 1, as an exponent of 0 does.
  const Case cases[] = {
      {2, 62, true, std::int64_t{1} << 62}, {2, 63, false, 0},      {3, 40, false, 0}, {-2, 63, true, INT64_MIN},
      {7, 0, true, 1},                      {7, -3, true, 1},       {0, 0, true, 1},   {-1, 1001, true, -1},
  };
  for (const Case& c : cases) {
    std::int64_t out = 0;
    EXPECT_EQ(checked_pow(c.base, c.exponent, &out), c.fits) << c.base << " ** " << c.exponent;
    if (c.fits) {
      EXPECT_EQ(out, c.result);
    }
  }
  // With a modulus above 2 ** 63 even the sum of two reduced values can pass 64 bits, so the
  // expected product is computed in 128.
  const std::uint64_t m = (std::uint64_t{1} << 63) + 1;
  EXPECT_EQ(mul_mod(UINT64_MAX, UINT64_MAX, m), static_cast<std::uint64_t>(
                                                    (static_cast<unsigned __int128>(UINT64_MAX) * UINT64_MAX) % m));
  EXPECT_EQ(mul_mod(12345, 0, 7), 0u);
  EXPECT_EQ(mul_mod(10, 10, 7), 2u);
}

TEST(ArgumentChecks, RangesOfIndexes) {
  struct Case {
    Value start;
    Value end;
    std::int64_t from;
    std::int64_t to;
  };
  // For a length of 5, -2 and -1 count from the end and give 3 and 4, while -100 and 100 are
  // clamped to 0 and 5. A default Value leaves its bound at the full range.
  const Case cases[] = {
      {Value{}, Value{}, 0, 5},
      {Value::integer(-100), Value::integer(100), 0, 5},
      {Value::integer(-2), Value::integer(-1), 3, 4},
      {Value::integer(4), Value::integer(2), 4, 2},  // past the end stays past it
      {Value::boolean(true), Value{}, 1, 5},
  };
  for (const Case& c : cases) {
    // No case expects -1, so an output left unwritten shows up.
    std::int64_t from = -1, to = -1;
    VM::Failure failure;
    ASSERT_TRUE(clamp_range(&c.start, &c.end, 5, &from, &to, &failure));
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
  }
  std::int64_t from, to;
  VM::Failure failure;
  Value half = Value::number(0.5);
  EXPECT_FALSE(clamp_range(&half, nullptr, 5, &from, &to, &failure));
  EXPECT_EQ(failure.message, "'float' object cannot be interpreted as an integer");
}

TEST(ArgumentChecks, WhitespaceCodePoints) {
  // Holds both ends of the runs 9 to 13, 28 to 32 and 8192 to 8202; the loop below takes the
  // neighbours just outside them.
  for (std::uint32_t c : {9u, 13u, 28u, 32u, 133u, 160u, 5760u, 8192u, 8202u, 8232u, 8233u, 8239u, 8287u, 12288u}) {
    EXPECT_TRUE(is_space(c)) << c;
  }
  // 8203 and 65279 are the zero-width space and the zero-width no-break space, which Unicode does
  // not class as whitespace.
  for (std::uint32_t c : {8u, 14u, 27u, 33u, 134u, 8203u, 65279u}) EXPECT_FALSE(is_space(c)) << c;
}

}  // namespace
}  // namespace tavlo_script::detail
