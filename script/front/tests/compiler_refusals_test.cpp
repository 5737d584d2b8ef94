#include <gtest/gtest.h>

#include <string>

#include "script/front/tests/compile_text.h"

namespace tavlo_script {
namespace {

using test::Compiled;

// "a0, a1, ..." with `count` items, each `prefix` + index + `suffix`.
std::string numbered(int count, const std::string& prefix, const std::string& suffix = "",
                     const std::string& separator = ", ") {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += separator;
    out += prefix + std::to_string(i) + suffix;
  }
  return out;
}

// A function whose body binds `count` distinct locals, one a line.
std::string function_with_locals(int count, const std::string& extra = "") {
  return "def f():\n" + numbered(count, "    v", " = 0", "\n") + "\n" + extra;
}

TEST(CompilerRefusals, ConstructsItCannotEncode) {
  struct Case {
    const char* what;
    std::string source;
    const char* diagnostics;
  };
  const Case cases[] = {
      {"try", "try:\n    x = 1\nexcept E:\n    pass", "45@1:1[try]"},
      {"raise", "def f():\n    raise E", "45@2:5[raise]"},
      {"delete a call", "del f()", "43@1:5[delete target]"},
      {"delete a captured name", "def f(x):\n    def g():\n        del x", "43@3:13[delete target]"},
      {"two starred targets", "a, *b, *c = xs", "43@1:1[multiple starred expressions in assignment]"},
      {"starred outside a call", "x = [*a]", "43@1:6[starred expression]"},
      {"256 positional arguments", "f(" + numbered(256, "a") + ")",
       "41@1:1[positional argument count above 255]"},
      {"256 keyword arguments", "f(" + numbered(256, "k", "=1") + ")", "41@1:1[keyword argument count above 255]"},
      {"255 positional arguments fit", "f(" + numbered(255, "a") + ")", ""},
      {"a 257th local", function_with_locals(257), "38@258:5[v256] 38@1:1[local slot count above 255]"},
      {"256 locals need 256 slots", function_with_locals(256), "38@1:1[local slot count above 255]"},
      {"a temporary past the last slot", function_with_locals(256, "    return v0 < v1 < v2\n"),
       "38@258:12[temporary slot above 255] 38@1:1[local slot count above 255]"},
      {"256 unpacking targets", numbered(256, "a") + " = xs", "43@1:1[unpacking target count above 255]"},
      {"256 defaults", "def f(" + numbered(256, "p", "=0") + "):\n    pass",
       "38@1:1[local slot count above 255] 38@1:1[function has too many defaults or captures]"},
  };
  for (const Case& c : cases) {
    Compiled compiled(c.source);
    ASSERT_EQ(compiled.parse_diagnostics(), "") << c.what;
    EXPECT_EQ(compiled.diagnostics(), c.diagnostics) << c.what;
  }
}

// The bodies of a statement that is refused are not compiled, but what they bind stays
// local, so the rest of the function reads the same names the same way.
TEST(CompilerRefusals, TryStillBindsLocals) {
  Compiled compiled("def f():\n    try:\n        x = 1\n    except E:\n        pass\n    return x");
  EXPECT_EQ(compiled.diagnostics(), "45@2:5[try]");
  EXPECT_EQ(compiled.code(1), "load_local 0; return; return_nil");
}

TEST(CompilerRefusals, BranchesLongerThanTheFormat) {
  const std::string body = numbered(6600, "    x = ", "", "\n");  // 5 bytes of code a line
  Compiled forward("if a:\n" + body + "\n");
  EXPECT_EQ(forward.diagnostics(), "40@1:1[branch distance above 32767 bytes]");
  Compiled loop("while a:\n" + body + "\n");
  EXPECT_EQ(loop.diagnostics(), "40@1:1[branch distance above 32767 bytes] 40@1:1[branch distance above 32767 bytes]");
}

// No operand is ever cut to its width: what does not fit is reported and the package
// refused. (One test each: the sources are large.)
TEST(CompilerRefusals, ConstantPoolOverflow) {
  Compiled constants(numbered(65537, "x = 100000", "", "\n"));
  EXPECT_EQ(constants.diagnostics(), "39@65537:5[constant pool above 65536 entries]");
}

TEST(CompilerRefusals, NameIndexOverflow) {
  // Every attribute text is a name: past 65536 of them the operands stop fitting.
  Compiled names(numbered(65540, "o.a", "", "\n"));
  ASSERT_FALSE(names.module.diagnostics.empty());
  for (const Diagnostic& d : names.module.diagnostics) {
    EXPECT_EQ(d.code, DiagnosticCode::too_many_constants);
    EXPECT_EQ(d.message, "name index above 65535");
  }
}

TEST(CompilerRefusals, FunctionIndexOverflow) {
  Compiled functions(numbered(65537 / 97 + 1, "f = (" + numbered(97, "lambda: ", "") + ") #", "", "\n"));
  ASSERT_FALSE(functions.module.diagnostics.empty());
  EXPECT_EQ(functions.module.diagnostics[0].message, "function index above 65535");
}

TEST(CompilerRefusals, DisplayCountAndStackDepthOverflow) {
  Compiled items("x = [" + numbered(65536, "") + "]");
  EXPECT_EQ(items.diagnostics(),
            "43@1:5[display item count above 65535] 43@1:1[operand stack depth above 65535]");

  Compiled stack("f(x, [" + numbered(65535, "") + "])");
  EXPECT_EQ(stack.diagnostics(), "43@1:1[operand stack depth above 65535]");
}

}  // namespace
}  // namespace tavlo_script
