/*
 * Runs single expressions as compiled scripts and compares what a script gets back, which includes
 * the kind of error the VM raises for a refusal. The expressions of one list become functions of
 * one module in one Game and run in order, so state such as the random sequence carries over from
 * one case to the next. A case that differs is reported with its expression and the rest still
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

// The expression is pasted behind a return, so it has to fit on one line.
struct Case {
  std::string expression;
  std::string expected;  // the result's repr, or the error as "Kind: message"
};

// Compiles one function per expression and calls each: what scripts get back
// from the natives through the host's dispatch.
void expect_outcomes(const std::vector<Case>& cases) {
  std::string source;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Case 0 of the math list, for instance, becomes a function f0 whose body is return
    // math.factorial(20).
    source += "def f" + std::to_string(i) + "():\n    return " + cases[i].expression + "\n";
  }
  Game game(source);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string function = "f" + std::to_string(i);
    RunResult result = game.call(function);
    const std::string got = result.ok() ? game.repr(result.value)
                                        : std::string(runtime_error_name(result.error.kind)) + ": " +
                                              result.error.message;
    EXPECT_EQ(got, cases[i].expected) << cases[i].expression;
  }
}

TEST(ScriptNatives, MathAnswersAndRefusesAsTypeErrors) {
  // 20! is the last factorial that fits a signed 64-bit integer. The smallest integer is written
  // as -9223372036854775807 - 1 because its digits alone are beyond the largest one; its gcd with
  // 0 would be 2**63, one too many. log(0) answers -inf, where Python raises an error.
  expect_outcomes({
      {"math.factorial(20)", "2432902008176640000"},
      {"math.factorial(21)", "TypeError: factorial() result is beyond 64 bits"},
      {"math.factorial(3.0)", "TypeError: factorial() only accepts non-negative integers"},
      {"math.floor(True)", "1"},
      {"math.floor(1e19)", "TypeError: cannot convert this float to an integer: it is beyond 64 bits"},
      {"math.floor(math.nan)", "TypeError: cannot convert float NaN to integer"},
      {"math.sqrt(-1)", "TypeError: math.sqrt of a negative number"},
      {"math.log(8, 2)", "3.0"},
      {"math.log(0)", "-inf"},
      {"math.isclose(1.0, 1.0 + 1e-10)", "True"},
      {"math.isclose(math.inf, 1e308)", "False"},
      {"math.dist((0, 0), (3, 4))", "5.0"},
      {"math.dist((0, 0), (1, 2, 3))", "TypeError: both points must have the same dimension"},
      {"math.gcd(12, -18)", "6"},
      {"math.gcd(1.0, 2)", "TypeError: math.gcd needs integers"},
      {"math.gcd(-9223372036854775807 - 1, 0)", "TypeError: math.gcd result is beyond 64 bits"},
      {"math.pi", "3.141592653589793"},
      {"math.tau", "6.283185307179586"},
  });
}

TEST(ScriptNatives, RandomRefusalsAreTypeErrors) {
  // The wide range is compared inside the script, so the case holds whichever number is drawn.
  expect_outcomes({
      {"random.randint(5, 5)", "5"},
      {"random.randint(0, 4294967294) <= 4294967294", "True"},
      {"random.randint(0, 4294967295)", "TypeError: randint(a, b): the range is too wide (at most 2**32 values)"},
      {"random.randint(-9223372036854775807 - 1, 9223372036854775807)",
       "TypeError: randint(a, b): the range is too wide (at most 2**32 values)"},
      {"random.randint(2, 1)", "TypeError: randint(a, b): a must be <= b"},
      {"random.choice([])", "TypeError: random.choice on an empty sequence"},
      {"random.choice(3)", "TypeError: random.choice needs a sequence"},
      {"random.shuffle((1, 2))", "TypeError: random.shuffle needs a list"},
  });
}

TEST(ScriptNatives, ConstructorsAreCalledByName) {
  // A sum of 1.5 shows that the one argument went to r and that g was filled in as 1. Vector2i
  // cuts towards zero, so -2.7 gives -2 where a floor would give -3. A negative capacity is
  // refused as an argument, while 1 << 30 elements pass that check and fail on memory.
  expect_outcomes({
      {"Color(0.5).r + Color(0.5).g", "1.5"},
      {"Vector2i(2.7, -2.7).y", "-2"},
      {"FloatBuffer(-1)", "TypeError: FloatBuffer capacity must be positive"},
      {"IntBuffer(-1)", "TypeError: IntBuffer capacity must be positive"},
      {"IntBuffer(1 << 30)", "MemoryError: frame budget exhausted"},
      {"Mesh()", "TypeError: Mesh needs points= or vertices="},
      {"draw.rect(0, 0, 1, 1, fill=(1, 0, 0))", "None"},
  });
}

}  // namespace
}  // namespace tavlo_script::binding_test
