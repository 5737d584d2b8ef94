// The embedded interpreter: isolated start-up, standard output through C's stdout,
// guarded calls and the traceback text.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/python/guarded_call.h"
#include "platform/python/interpreter_boot.h"
#include "platform/python/standard_output.h"
#include "platform/python/traceback_frames.h"

namespace tavlo_python {
namespace {

// Drives the embedded CPython interpreter through start-up, output, guarded calls and traceback
// text. The suite set-up runs once: it sets environment variables, notes the process's signal
// handlers, starts the interpreter and installs the output streams, so the tests share one
// interpreter. A test hands Python source to evaluate(), which returns the repr of `result` or the
// traceback as text, or it calls the guarded helpers directly. Handlers have to be noted before
// the start, because one test compares them with those in force afterwards.
class InterpreterTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The environment must not reach the interpreter.
    setenv("PYTHONPATH", "/nonexistent-python-path", 1);
    setenv("PYTHONDONTWRITEBYTECODE", "", 1);
    interruptBefore = interruptHandler();
    // std::signal tells the old handler only while setting a new one, so the default stands for a
    // moment and the old one is put back at once.
    terminateBefore = std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGTERM, terminateBefore);
    std::string error;
    ASSERT_TRUE(startInterpreter(&error)) << error;
    // A second start must succeed as well as the first.
    ASSERT_TRUE(startInterpreter(&error)) << error;
    ASSERT_TRUE(installStandardOutput());
  }

  static void (*interruptHandler())(int) {
    void (*handler)(int) = std::signal(SIGINT, SIG_DFL);
    std::signal(SIGINT, handler);
    return handler;
  }
  static inline void (*interruptBefore)(int) = nullptr;
  static inline void (*terminateBefore)(int) = nullptr;

  // Runs `code` in a fresh namespace and answers the value of `result` in it, as repr.
  static std::string evaluate(const char* code) {
    PyRef globals(PyDict_New());
    PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins());
    PyRef ran(PyRun_String(code, Py_file_input, globals.get(), globals.get()));
    if (!ran) {
      // A raise becomes ordinary text, so a test can compare the whole traceback.
      PyRef raised = takeException();
      return "raised: " + formatTraceback(raised.get());
    }
    // The dictionary lends its item, while the repr is a new reference that `text` must release.
    // The code run has to set `result`.
    PyRef text(PyObject_Repr(PyDict_GetItemString(globals.get(), "result")));
    return PyUnicode_AsUTF8(text.get());
  }
};

TEST_F(InterpreterTest, TheInterpreterSeesOnlyItsOwnStandardLibrary) {
  // Only entries outside the 3.11 library survive the filter, so "[]" also shows that the
  // PYTHONPATH folder set above was ignored.
  EXPECT_EQ(evaluate("import sys\nresult = [p for p in sys.path if 'python3.11' not in p]"), "[]");
  EXPECT_EQ(evaluate("import sys\nresult = (sys.flags.no_site, sys.flags.isolated, sys.dont_write_bytecode)"),
            "(1, 1, True)");
  EXPECT_EQ(evaluate("import sys\nresult = 'site' in sys.modules"), "False");
  EXPECT_EQ(evaluate("import collections, math, struct, array\nresult = math.floor(2.5)"), "2");
  // The host keeps its own signal handling. (Importing `signal` itself would take an
  // unhandled SIGINT over; no module a game can reach imports it.)
  EXPECT_EQ(interruptHandler(), interruptBefore);
  void (*terminate)(int) = std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGTERM, terminate);
  EXPECT_EQ(terminate, terminateBefore);
}

TEST_F(InterpreterTest, PrintAndStandardErrorGoThroughCsStdout) {
  testing::internal::CaptureStdout();
  // Both streams write here, so the captured text also checks their order.
  evaluate("import sys\nprint('one', 2)\nsys.stderr.write('three\\n')\nsys.stdout.flush()\nresult = 0");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "one 2\nthree\n");
}

TEST_F(InterpreterTest, AGuardedCallHandsBackWhatItRaisedWithItsTraceback) {
  PyRef globals(PyDict_New());
  PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins());
  PyRef code(Py_CompileString("def inner():\n    raise KeyError()\ndef outer():\n    inner()\n", "game.py", Py_file_input));
  ASSERT_TRUE(code);
  // Running the module body only defines the two functions; the raise waits for the guarded call.
  PyRef ran(PyEval_EvalCode(code.get(), globals.get(), globals.get()));
  ASSERT_TRUE(ran);
  PyRef raised;
  PyRef result = callWithoutArguments(PyDict_GetItemString(globals.get(), "outer"), &raised);
  EXPECT_FALSE(result);
  ASSERT_TRUE(raised);
  // The exception must have moved into `raised`, with nothing left pending.
  EXPECT_FALSE(PyErr_Occurred());
  EXPECT_EQ(formatTraceback(raised.get()),
            "Traceback (most recent call last):\n"
            "  File \"game.py\", line 4, in outer\n"
            "  File \"game.py\", line 2, in inner\n"
            "KeyError\n");

  PyRef absent = optionalAttribute(globals.get(), "missing", &raised);
  EXPECT_FALSE(absent);
}

TEST_F(InterpreterTest, AnExceptionWhoseStrRaisesStillPrints) {
  // Printing calls __str__, which raises in turn; the text then counts as empty and the type name
  // stands alone.
  EXPECT_EQ(evaluate("class Odd(Exception):\n    def __str__(self):\n        raise ValueError()\nraise Odd('x')\n"),
            "raised: Traceback (most recent call last):\n  File \"<string>\", line 4, in <module>\nOdd\n");
  EXPECT_FALSE(PyErr_Occurred());
}

}  // namespace
}  // namespace tavlo_python
