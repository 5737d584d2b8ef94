// The argument conversions every binding shares, on values a game makes: which
// objects each takes, what it reads out of them and how it refuses the rest.
#include <gtest/gtest.h>

#include "platform/python/exception_text.h"
#include "platform/python/guarded_call.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/tests/python_fixture.h"
#include "shells/player/python/vector_classes.h"

namespace python_test {
namespace {

// Calls the conversions directly on objects built from Python expressions. A conversion answers
// true and fills its outputs, or answers false and leaves a Python exception pending, which the
// test must collect with raised().
class ConversionTest : public PythonPlayerTest {
 protected:
  void SetUp() override {
    PythonPlayerTest::SetUp();
    // A running game, so the interpreter and the value classes are there.
    player_ = startGame({{"main.py", ""}});
    scope_ = tavlo_python::PyRef(PyDict_New());
    // PyEval_GetBuiltins lends its reference and the dictionary takes one of its own, so there is
    // nothing to release here.
    PyDict_SetItemString(scope_.get(), "__builtins__", PyEval_GetBuiltins());
    for (VectorClass c : {VectorClass::Color, VectorClass::Vector2, VectorClass::Vector2i}) {
      // Registered under the shape's own name, so that expressions can write Vector2i(3, -4)
      // without importing anything.
      PyDict_SetItemString(scope_.get(), vectorShape(c).name, reinterpret_cast<PyObject*>(vectorType(c)));
    }
  }
  tavlo_python::PyRef value(const char* expression) {
    // Py_eval_input accepts a single expression and yields its value. A temporary made in a call
    // such as value("...").get() lives until that whole statement ends, long enough for the
    // conversion to read it.
    tavlo_python::PyRef made(PyRun_String(expression, Py_eval_input, scope_.get(), scope_.get()));
    EXPECT_TRUE(made) << expression;
    return made;
  }
  // The type and text of the pending exception, taken out of the interpreter.
  static std::string raised() {
    // Taking the exception also clears it, so the next expression does not run with an old error
    // still pending.
    const tavlo_python::PyRef exception = tavlo_python::takeException();
    if (!exception) return "nothing";
    return tavlo_python::exceptionTypeName(exception.get()) + ": " + tavlo_python::exceptionText(exception.get());
  }

  std::unique_ptr<Player> player_;
  // Declared after player_ so that it is destroyed first, while the interpreter that owns its
  // objects is still running.
  tavlo_python::PyRef scope_;
};

TEST_F(ConversionTest, IntegerPairs) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  ASSERT_TRUE(intPairArgument(value("Vector2i(3, -4)").get(), &x, &y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, -4));
  // A float is cut towards zero, -2.9 to -2, while an integer too large keeps its low 32 bits, so
  // 2**32 + 7 becomes 7.
  ASSERT_TRUE(intPairArgument(value("(-2.9, 2**32 + 7)").get(), &x, &y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(-2, 7));
  // An oversized float is held to the limit instead of wrapping as an integer does, and a bool
  // counts as a number.
  ASSERT_TRUE(intPairArgument(value("(1e300, True)").get(), &x, &y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(INT32_MAX, 1));
  EXPECT_FALSE(intPairArgument(value("[1, 2]").get(), &x, &y));
  EXPECT_EQ(raised(), "TypeError: expected a Vector2i or int2 tuple");
  EXPECT_FALSE(intPairArgument(value("Vector2(1, 2)").get(), &x, &y));
  EXPECT_EQ(raised(), "TypeError: expected a Vector2i or int2 tuple");
  // The right type with the wrong length is a ValueError; the wrong type is a TypeError.
  EXPECT_FALSE(intPairArgument(value("(1,)").get(), &x, &y));
  EXPECT_EQ(raised(), "ValueError: must be a tuple of 2 integers");
  EXPECT_FALSE(intPairArgument(value("(1, 'a')").get(), &x, &y));
  EXPECT_EQ(raised(), "TypeError: can't convert str to int");
}

TEST_F(ConversionTest, LenientColours) {
  TvRgba rgba{};
  ASSERT_TRUE(lenientColourArgument(Py_None, &rgba));
  EXPECT_EQ(rgba, (TvRgba{0, 0, 0, 0}));
  ASSERT_TRUE(lenientColourArgument(value("Color(0.5, 0.25, 1)").get(), &rgba));
  EXPECT_EQ(rgba, (TvRgba{0.5f, 0.25f, 1, 1}));
  ASSERT_TRUE(lenientColourArgument(value("[1, 0, 0]").get(), &rgba));
  EXPECT_EQ(rgba, (TvRgba{1, 0, 0, 1}));
  // Members past the fourth are ignored.
  ASSERT_TRUE(lenientColourArgument(value("(0, 1, 0, 0.5, 9)").get(), &rgba));
  EXPECT_EQ(rgba, (TvRgba{0, 1, 0, 0.5f}));
  // Fewer than three members give transparent black without an error. The colour from the previous
  // step must be overwritten, not kept.
  ASSERT_TRUE(lenientColourArgument(value("(1, 1)").get(), &rgba));
  EXPECT_EQ(rgba, (TvRgba{0, 0, 0, 0}));
  EXPECT_FALSE(lenientColourArgument(value("5").get(), &rgba));
  EXPECT_EQ(raised(), "TypeError: object of type 'int' has no len()");
  EXPECT_FALSE(lenientColourArgument(value("[1, 'a', 0]").get(), &rgba));
  EXPECT_EQ(raised(), "TypeError: can't convert str to float");
}

TEST_F(ConversionTest, TextsAndFloatPairsAndStrictColoursRefuseLists) {
  std::string_view text;
  // The text lives as long as the str.
  const tavlo_python::PyRef word = value("'h\\u00e9'");
  ASSERT_TRUE(textArgumentOf(word.get(), &text));
  // The text is UTF-8, so the single character U+00E9 takes two bytes.
  EXPECT_EQ(text, "h\xC3\xA9");
  EXPECT_FALSE(textArgumentOf(value("b'x'").get(), &text));
  EXPECT_EQ(raised(), "TypeError: expected str");
  float x = 0;
  float y = 0;
  // The Python float is narrowed to 32 bits, hence the comparison with 0.1f.
  ASSERT_TRUE(floatPairArgument(value("(0.1, 2)").get(), &x, &y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0.1f, 2.0f));
  EXPECT_FALSE(floatPairArgument(value("Vector2i(1, 2)").get(), &x, &y));
  EXPECT_EQ(raised(), "TypeError: expected a Vector2 or float2 tuple");
  TvRgba rgba{};
  EXPECT_FALSE(strictColourArgument(value("(1, 2, 3, 'a')").get(), &rgba));
  EXPECT_EQ(raised(), "TypeError: can't convert str to float");
}

}  // namespace
}  // namespace python_test
