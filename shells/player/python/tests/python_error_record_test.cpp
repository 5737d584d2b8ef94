// A game's exception as the Engine's error record: type, first argument, the 16
// innermost frames and a SyntaxError's location, each text cut on a whole character.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/current_engine_scope.h"
#include "shells/player/python/tests/python_fixture.h"

namespace python_test {
namespace {

// Runs the game's first tick, which is expected to fail, and answers the record.
class PythonErrorTest : public PythonPlayerTest {
 protected:
  // Returns a copy of the record, so it stays usable when a later call replaces the player. One
  // tick is enough for code at the top level of main.py, which runs in the first tick. The check
  // is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
  TvException failingTick(const Files& files, int ticks = 1) {
    player_ = startGame(files);
    for (int i = 0; i < ticks; ++i) tick(*player_);
    EXPECT_TRUE(player_->engine()->hasError);
    return player_->engine()->error;
  }
  // Kept as a member so that a test can still look at the engine after the failing tick.
  std::unique_ptr<Player> player_;
};

// dive(19) makes 20 nested calls, n from 19 down to 0, on top of the module's own frame. Of these
// 21 frames the record keeps those for n = 0 to 15, and drops the four outermost calls and the
// module.
TEST_F(PythonErrorTest, ARaiseTwentyCallsDeepKeepsTheSixteenInnermostFrames) {
  const TvException error = failingTick({{"main.py",
                                          "def dive(n):\n"
                                          "    if n == 0:\n"
                                          "        raise ValueError('deep')\n"
                                          "    dive(n - 1)\n"
                                          "dive(19)\n"}});
  EXPECT_STREQ(error.type, "ValueError");
  EXPECT_STREQ(error.message, "deep");
  ASSERT_EQ(error.frameCount, 16);
  EXPECT_STREQ(error.frames[0].file, "main.py");
  EXPECT_STREQ(error.frames[0].function, "dive");
  EXPECT_EQ(error.frames[0].line, 3);
  for (int i = 1; i < 16; ++i) {
    EXPECT_STREQ(error.frames[i].function, "dive");
    EXPECT_EQ(error.frames[i].line, 4);
  }
  // A location belongs to syntax errors only, so an ordinary exception must leave it unset.
  EXPECT_EQ(error.hasLocation, 0);
}

struct MessageCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must be unique in the list.
  const char* name;
  const char* raise;  // the statement main.py runs
  const char* type;
  std::string message;
};

class PythonMessageTest : public PythonErrorTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(PythonMessageTest, TheRecordHoldsTheTypeAndTheFirstStrArgument) {
  const TvException error = failingTick({{"main.py", GetParam().raise}});
  EXPECT_STREQ(error.type, GetParam().type);
  EXPECT_EQ(std::string(error.message), GetParam().message);
  // Each script raises at the top level, and the class body of Boom has finished by then, so the
  // module is the only frame.
  ASSERT_EQ(error.frameCount, 1);
  EXPECT_STREQ(error.frames[0].function, "<module>");
}

// A first argument that is neither str nor bytes leaves the message empty instead of being
// converted. The limit of 255 counts bytes, not characters: 150 two-byte characters make 300
// bytes, and cutting at 255 would split the 128th, so 127 whole ones remain, 254 bytes.
const MessageCase kMessageCases[] = {
    {"WithoutArguments", "raise Exception\n", "Exception", ""},
    {"ANonStrArgument", "raise ValueError(5)\n", "ValueError", ""},
    {"ABytesArgument", "raise ValueError(b'raw')\n", "ValueError", "raw"},
    {"AGameOwnType", "class Boom(Exception):\n    pass\nraise Boom('x')\n", "Boom", "x"},
    {"ALongMessageIsCutTo255Bytes", "raise ValueError('m' * 300)\n", "ValueError", std::string(255, 'm')},
    {"ACutEndsOnAWholeCharacter", "raise ValueError('\xc3\xa9' * 150)\n", "ValueError", [] {
       std::string text;
       for (int i = 0; i < 127; ++i) text += "\xc3\xa9";
       return text;
     }()},
};

INSTANTIATE_TEST_SUITE_P(Messages, PythonMessageTest, testing::ValuesIn(kMessageCases),
                         [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// The location is read from the tuple of file, line, column and source text.
TEST_F(PythonErrorTest, OnlyASyntaxErrorItselfWithAFullTupleHasALocation) {
  const TvException syntax = failingTick({{"main.py", "raise SyntaxError('bad', ('main.py', 3, 7, 'x = (\\n'))\n"}});
  EXPECT_STREQ(syntax.message, "bad");
  ASSERT_EQ(syntax.hasLocation, 1);
  EXPECT_STREQ(syntax.file, "main.py");
  EXPECT_EQ(syntax.line, 3);
  EXPECT_EQ(syntax.column, 7);
  // The source text in the tuple ends in a newline, which the record drops.
  EXPECT_STREQ(syntax.sourceLine, "x = (");

  // One condition fails in each: a subclass of SyntaxError, a line number given as a str, and no
  // tuple at all.
  const char* const kWithoutLocation[] = {
      "raise IndentationError('bad', ('main.py', 3, 7, 'x\\n'))\n",
      "raise SyntaxError('bad', ('main.py', '3', 7, 'x'))\n",
      "raise SyntaxError('bad')\n",
  };
  for (const char* raise : kWithoutLocation) {
    const TvException error = failingTick({{"main.py", raise}});
    EXPECT_EQ(error.hasLocation, 0) << raise;
    // The message does not depend on the location and must survive without it.
    EXPECT_STREQ(error.message, "bad") << raise;
  }
}

// helper.py fails to compile and never runs, yet it takes the innermost frame, at the line of the
// error, and the import statement in main.py comes next.
TEST_F(PythonErrorTest, ASyntaxErrorInAnImportedFileNamesItsLineAndTheImport) {
  const TvException error = failingTick({{"main.py", "x = 1\nimport helper\n"}, {"helper.py", "a = 1\n\nb = (\n"}});
  EXPECT_STREQ(error.type, "SyntaxError");
  ASSERT_EQ(error.frameCount, 2);
  EXPECT_STREQ(error.frames[0].file, "helper.py");
  EXPECT_STREQ(error.frames[0].function, "<module>");
  EXPECT_EQ(error.frames[0].line, 3);
  EXPECT_STREQ(error.frames[1].file, "main.py");
  EXPECT_STREQ(error.frames[1].function, "<module>");
  EXPECT_EQ(error.frames[1].line, 2);
  ASSERT_EQ(error.hasLocation, 1);
  EXPECT_STREQ(error.file, "helper.py");
  EXPECT_EQ(error.line, 3);
  EXPECT_STREQ(error.sourceLine, "b = (");
}

TEST_F(PythonErrorTest, AHookThatIsNoFunctionFailsWhenItIsCalled) {
  player_ = startGame({{"main.py", "update = 5\n"}});
  // The first tick only binds the name update, which is no error yet; the second tick calls it.
  EXPECT_EQ(tick(*player_).out, "");
  const TickOutput second = tick(*player_);
  // No File lines appear, because the call fails before any Python function is entered.
  EXPECT_EQ(second.out,
            "Traceback (most recent call last):\n"
            "TypeError: 'int' object isn't callable\n"
            "Error occured: TypeError : 'int' object isn't callable\n");
  EXPECT_STREQ(player_->engine()->error.type, "TypeError");
}

// The traceback runs from update inward to fail, while the summary below it and the text on stderr
// start at the innermost frame. The traceback shows the key in quotes, the summary as plain text.
TEST_F(PythonErrorTest, ATracebackListsTheFramesOutermostFirst) {
  player_ = startGame({{"main.py", "import helper\ndef update():\n    helper.fail()\n"},
                       {"helper.py", "def fail():\n    return {}['key']\n"}});
  tick(*player_);
  const TickOutput second = tick(*player_);
  EXPECT_EQ(second.out,
            "Traceback (most recent call last):\n"
            "  File \"main.py\", line 3, in update\n"
            "  File \"helper.py\", line 2, in fail\n"
            "KeyError: 'key'\n"
            "Error occured: KeyError : key\n"
            "  in fail, line 2 (helper.py)\n"
            "  in update, line 3 (main.py)\n");
  EXPECT_EQ(second.err, "[Tavlo] KeyError: key\n  in fail, line 2 (helper.py)\n  in update, line 3 (main.py)\n");
}

// Standard output keeps the order of the calls: log, then print, then the traceback.
TEST_F(PythonErrorTest, APrintBeforeARaiseComesFirstAndTheLogLineNamesItsPlace) {
  player_ = startGame({{"main.py", "import tavlo\ndef update():\n    tavlo.log('hi')\n    print('before')\n"
                                   "    raise RuntimeError('after')\n"}});
  tick(*player_);
  const TickOutput second = tick(*player_);
  // Compares only the start, since the order is the point here and the rest is the traceback
  // itself.
  EXPECT_TRUE(second.out.starts_with("Python VM says: hi\n\n\nbefore\nTraceback (most recent call last):\n"))
      << second.out;
  const std::vector<TvLogLine>& lines = player_->engine()->world.logLines();
  // Only tavlo.log adds a line to the World's log; the printed text must not appear there.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, kTvLogScript);
  EXPECT_EQ(lines[0].message, "hi");
  // The line of the tavlo.log call in main.py, not of the raise that follows.
  EXPECT_EQ(lines[0].line, 3u);
  // Texts resolve through the current engine's runtime, as in the player's tick.
  TvCurrentEngineScope current(player_->engine());
  EXPECT_STREQ(Engine::resolvePythonString(lines[0].file), "main.py");
  EXPECT_STREQ(Engine::resolvePythonString(lines[0].function), "update");
}

TEST_F(PythonErrorTest, LogTakesOnlyAString) {
  const TvException error = failingTick({{"main.py", "import tavlo\ntavlo.log(5)\n"}});
  EXPECT_STREQ(error.type, "TypeError");
  EXPECT_STREQ(error.message, "log() argument must be str, not int");
}

}  // namespace
}  // namespace python_test
