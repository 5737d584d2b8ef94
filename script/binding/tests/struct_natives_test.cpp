/*
 * Checks the script's struct calls, which turn values into bytes by a format string and back
 * again. The helpers build the argument list, with the format first, run the handler and return
 * the result as text, so bytes appear as hex pairs and unpacked values as a tuple. The tests go
 * from sizes and format errors to packing, unpacking and a round trip, then to sizes too large to
 * allocate. Sizes must be worked out in 64 bits before memory is taken, which the later tests
 * depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "script/binding/tests/handler_calls.h"

namespace tavlo_script::binding_test {
namespace {

// v is made from game, so game must stay declared first.
class StructNatives : public ::testing::Test {
 protected:
  Game game{"pass\n"};
  vm_test::ValueBuilder v = game.values();

  std::string call(std::string_view name, std::vector<Value> args) {
    return shown(game, call_handler(game, struct_natives(), name, std::move(args)));
  }
  std::string calcsize(std::string_view format) { return call("struct.calcsize", {v.s(format)}); }
  // values is taken by copy because the format is inserted in front of it; the caller's list is
  // unchanged.
  std::string pack(std::string_view format, std::vector<Value> values = {}) {
    values.insert(values.begin(), v.s(format));
    return call("struct.pack", std::move(values));
  }
  std::string unpack(std::string_view format, std::string_view data) {
    return call("struct.unpack", {v.s(format), v.bytes(data)});
  }
};

// No prefix adds alignment, not even @: "@bi" is 1 + 4 = 5. The last case adds up as
// 1+1+1+2+4+4+8+4+8 = 33, so L takes 4 bytes. 4294967295 * 8 is past 32 bits and must come out
// whole.
TEST_F(StructNatives, SizesAddUpWithoutPaddingAndInSixtyFourBits) {
  const struct {
    const char* format;
    const char* size;
  } cases[] = {
      {"<hhi", "8"},  {"3x2s", "5"},     {"@bi", "5"},  {"=bi", "5"},
      {"!q", "8"},    {"", "0"},         {"0i", "0"},   {"4294967295q", "34359738360"},
      {"?cBHILQfd", "33"},
  };
  for (const auto& c : cases) EXPECT_EQ(calcsize(c.format), c.size) << c.format;
}

// A byte order mark counts only as the first character, so "<" alone is a valid format of size 0
// while a second "<" is an unknown code. Repeat counts may go up to 4294967295; one more is
// refused, as are digits that would overflow while being read.
TEST_F(StructNatives, MalformedFormatsAreRefused) {
  const struct {
    const char* format;
    const char* error;
  } cases[] = {
      {"12", "error: struct format ends with a repeat count"},
      {"<", "0"},
      {"i i", "error: struct format has no code ' '"},
      {"z", "error: struct format has no code 'z'"},
      {"<<i", "error: struct format has no code '<'"},
      {"4294967296x", "error: struct format repeat count is too large"},
      {"99999999999999999999999i", "error: struct format repeat count is too large"},
  };
  for (const auto& c : cases) EXPECT_EQ(calcsize(c.format), c.error) << c.format;
  EXPECT_EQ(call("struct.calcsize", {Value::integer(3)}), "0") << "a format that is not a str is empty";
}

// Without a prefix the order is little-endian. Integers keep their low bytes: 70000 is 0x11170, so
// h writes 0x1170 as 70 11. Floats are first cut toward zero, and -1.9 becomes -1. A float too
// large for 64 bits stops at the 64-bit limit and nan becomes 0, so 1e300 as i writes the low four
// bytes of that limit, all FF.
TEST_F(StructNatives, PackWritesEachCodeInItsByteOrder) {
  const struct {
    const char* format;
    // A count before s is a length and takes one value, which is cut or filled with zeros to fit;
    // a count before i asks for that many values. A missing text gives zeros while a missing
    // number is an error, and surplus values are ignored.
    std::vector<Value> values;
    const char* bytes;
  } cases[] = {
      {">H", {Value::integer(258)}, "01 02"},
      {"<H", {Value::integer(258)}, "02 01"},
      {"h", {Value::integer(70000)}, "70 11"},
      {"!i", {Value::integer(-2)}, "FF FF FF FE"},
      {"<Q", {Value::integer(-1)}, "FF FF FF FF FF FF FF FF"},
      {"<q", {Value::integer((std::int64_t{1} << 62) + 1)}, "01 00 00 00 00 00 00 40"},
      {"bc", {Value::number(-1.9), Value::integer(65)}, "FF 41"},
      {"<q", {Value::number(1e300)}, "FF FF FF FF FF FF FF 7F"},
      {"<q", {Value::number(-1e300)}, "00 00 00 00 00 00 00 80"},
      {"<q", {Value::number(std::nan(""))}, "00 00 00 00 00 00 00 00"},
      {"<i", {Value::number(1e300)}, "FF FF FF FF"},
      {">d", {Value::number(1.5)}, "3F F8 00 00 00 00 00 00"},
      {"<f", {Value::integer(1)}, "00 00 80 3F"},
      {"?x?", {Value::boolean(true), Value::integer(0)}, "01 00 00"},
      {"?", {v.s("yes")}, "01"},
      {"3s", {v.s("abcdef")}, "61 62 63"},
      {"5s", {v.s("ab")}, "61 62 00 00 00"},
      {"2s", {}, "00 00"},
      {"0s", {v.s("a")}, ""},
      {"2sB", {v.bytes("xyz"), Value::integer(7)}, "78 79 07"},
      {"2i", {Value::integer(1)}, "error: struct.pack has fewer values than the format needs"},
      {"2i", {Value::integer(1), Value::integer(2), Value::integer(3)}, "01 00 00 00 02 00 00 00"},
      {"s3i", {v.s("a"), Value::integer(1)}, "error: struct.pack has fewer values than the format needs"},
  };
  for (const auto& c : cases) EXPECT_EQ(pack(c.format, c.values), c.bytes) << c.format;
}

TEST_F(StructNatives, UnpackReadsEachCodeAndNeedsEnoughData) {
  const std::string all_ones(8, '\xFF');
  const struct {
    const char* format;
    // Several cases hold zero bytes, so their strings are built with an explicit length; from the
    // bare literal they would end at the first zero.
    std::string data;
    const char* values;
  } cases[] = {
      {"<I", all_ones.substr(0, 4), "(4294967295,)"},
      {"<i", all_ones.substr(0, 4), "(-1,)"},
      {"<q", all_ones, "(-1,)"},
      {"<Q", all_ones, "(-1,)"},
      {"c", all_ones.substr(0, 1), "(255,)"},
      {">h", std::string("\x80\x00", 2), "(-32768,)"},
      {">H", std::string("\x80\x00", 2), "(32768,)"},
      {"<f", std::string("\x00\x00\x00\x3f", 4), "(0.5,)"},
      {"2sx?", std::string("ab\x00\x02", 4), "('ab', True)"},
      {"i", std::string("\x01\x00", 2), "error: struct.unpack needs 4 bytes and was given 2"},
      {"i", std::string("\x01\x00\x00\x00\xff\xff", 6), "(1,)"},
      {"", "", "()"},
  };
  for (const auto& c : cases) EXPECT_EQ(unpack(c.format, c.data), c.values) << c.format;
  EXPECT_EQ(call("struct.unpack", {v.s("2B"), v.s("AB")}), "(65, 66)") << "a str stands for its bytes";
}

TEST_F(StructNatives, WhatPackWritesUnpackReadsBack) {
  // The handler is called directly because the packed value itself is needed for the next call,
  // not its text. The f code gets 0.25, which a 32-bit float holds exactly; 0.1 goes through d,
  // which keeps every bit of it.
  const Value packed = call_handler(game, struct_natives(), "struct.pack",
                                    {v.s(">bhiqdf?3s"), Value::integer(-5), Value::integer(-300),
                                     Value::integer(100000), Value::integer(-(std::int64_t{1} << 40)),
                                     Value::number(0.1), Value::number(0.25), Value::boolean(true), v.s("hey")})
                           .value;
  EXPECT_EQ(call("struct.unpack", {v.s(">bhiqdf?3s"), packed}),
            "(-5, -300, 100000, -1099511627776, 0.1, 0.25, True, 'hey')");
}

TEST_F(StructNatives, SizesPastThirtyTwoBitsOrTheFrameBudgetAllocateNothing) {
  // A 32-bit sum of these would wrap to 1 byte and pack would write past it.
  EXPECT_EQ(pack("4294967295x2x"), "error: frame budget exhausted");
  // The size is refused before the data's length is compared; the next unpack, whose size still
  // fits in 32 bits, gets the length error instead.
  EXPECT_EQ(unpack("4294967295x2x", "ab"), "error: frame budget exhausted");
  EXPECT_EQ(pack("4294967295x"), "error: frame budget exhausted");
  EXPECT_EQ(unpack("4294967295x", "ab"), "error: struct.unpack needs 4294967295 bytes and was given 2");

  // With 64 bytes left, an ordinary result of 100 bytes is refused as well, so the check follows
  // the budget and not just a fixed size limit.
  game.vm->heap().set_frame_budget(game.vm->heap().frame_bytes_in_use() + 64);
  EXPECT_EQ(pack("100x"), "error: frame budget exhausted");
}

TEST_F(StructNatives, OtherNamesAreNotPartOfTheEngine) {
  EXPECT_EQ(call("struct.iter_unpack", {v.s("i")}), "error: struct.iter_unpack is not part of the engine yet");
}

}  // namespace
}  // namespace tavlo_script::binding_test
