/*
 * Pins the text of a script's error: the name given for each kind number, and the traceback that
 * format() builds from a hand-filled kind, message and frames.
 */
#include <gtest/gtest.h>

#include "script/vm/runtime_error.h"

namespace tavlo_script {
namespace {

TEST(RuntimeError, KindNames) {
  // Indexed by the kind's numeric value, so moving an enumerator changes which name is expected;
  // 1, 8 and 9 share TypeError.
  const char* const expected[] = {"None",           "TypeError",     "NameError",          "IndexError",
                                  "KeyError",       "ValueError",    "AttributeError",     "ZeroDivisionError",
                                  "TypeError",      "TypeError",     "AssertionError",     "Error",
                                  "RecursionError", "MemoryError",   "NotImplementedError", "OverflowError"};
  for (unsigned kind = 0; kind < 16; ++kind) {
    EXPECT_STREQ(runtime_error_name(static_cast<RuntimeErrorKind>(kind)), expected[kind]) << kind;
  }
  // 16 is the first number past the table; such kinds must still get a name.
  EXPECT_STREQ(runtime_error_name(static_cast<RuntimeErrorKind>(16)), "Error");
  EXPECT_STREQ(runtime_error_name(static_cast<RuntimeErrorKind>(200)), "Error");
}

TEST(RuntimeError, FormatPrintsOutermostFrameFirstWithLocals) {
  RuntimeError error;
  error.kind = RuntimeErrorKind::zero_division_error;
  error.message = "division by zero";
  // Frames are stored innermost first: ratio leads here and comes last in the text. The second
  // number of each frame is not printed.
  error.frames = {
      {"ratio", "main", 12, 5, {{"a", "3"}, {"b", "0"}}},
      {"update", "main", 30, 9, {{"names", "['x', \"it's\"]"}}},
      {"main", "main", 41, 1, {}},
  };
  EXPECT_EQ(error.format(),
            "Traceback (most recent call last):\n"
            "  in main, line 41\n"
            "  in update, line 30\n"
            "    names = ['x', \"it's\"]\n"
            "  in ratio, line 12\n"
            "    a = 3\n"
            "    b = 0\n"
            "ZeroDivisionError: division by zero\n");

  // With no frames, the error line follows the heading directly.
  RuntimeError bare;
  bare.kind = RuntimeErrorKind::name_error;
  bare.message = "no such function";
  EXPECT_EQ(bare.format(), "Traceback (most recent call last):\nNameError: no such function\n");
}

}  // namespace
}  // namespace tavlo_script
