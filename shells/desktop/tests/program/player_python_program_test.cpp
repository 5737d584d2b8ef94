// tavlo-player running a game on its Python runtime: the start-up lines, ticks that
// print, and a game that raises.

#include <algorithm>
#include <string>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"

namespace {

// Compared whole and in order, so a boot line added, dropped or moved fails the test.
const std::vector<std::string> kPythonBootLines = {
    "Runtime: micropython",        "Engine::start",        "MPY_VERSION = 6",
    "MPY_FEATURE_ARCH = 0x00000000", "MICROPY_OBJ_REPR = 0", "MICROPY_LONGINT_IMPL = 0",
    "MICROPY_FLOAT_IMPL = 1",      "MP_SMALL_INT_BITS = 63", "tv_input_start"};

// The lines of `text` from the first "Runtime: " line on, as many as `count`.
std::vector<std::string> bootLines(const std::string& text, std::size_t count) {
  const std::vector<std::string> lines = linesOf(text);
  // Skips whatever is printed before the runtime is chosen. With no such line, first is the end,
  // left is 0 and the result is empty.
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("Runtime: "); });
  const std::size_t left = static_cast<std::size_t>(lines.end() - first);
  // Capped at what is left, so output cut short gives a shorter list that fails the comparison
  // instead of a read past the end.
  return std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(std::min(count, left)));
}

TEST_F(PlayerProgram, APythonGameRunsItsTicksAndEndsInOrder) {
  writeGame({{"main.py", "import helper\ndef update():\n    print('tick', helper.NAME)\n"},
             {"helper.py", "NAME = 'ok'\n"}});
  const PlayerRun run = this->run({"--ticks", "5"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(bootLines(run.out, kPythonBootLines.size()), kPythonBootLines) << run.out;
  const std::vector<std::string> lines = linesOf(run.out);
  // Five ticks print four times: the first one imports the game and calls no update.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "tick ok"), 4) << run.out;
  EXPECT_EQ(run.err.find("[Tavlo]"), std::string::npos) << run.err;
}

TEST_F(PlayerProgram, APythonGameThatRaisesReportsOnBothStreamsAndEndsInOrder) {
  writeGame({{"main.py", "def start():\n    raise ValueError('broken')\n"}});
  const PlayerRun run = this->run({"--ticks", "5"});
  // A counted run answers the game's failure with its status.
  ASSERT_EQ(run.status, 1) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  const auto traceback = std::find(lines.begin(), lines.end(), "Traceback (most recent call last):");
  ASSERT_NE(traceback, lines.end()) << run.out;
  // The traceback line and the three after it must exist before they are indexed below.
  ASSERT_GE(lines.end() - traceback, 4);
  EXPECT_EQ(traceback[1], "  File \"main.py\", line 2, in start");
  EXPECT_EQ(traceback[2], "ValueError: broken");
  EXPECT_EQ(traceback[3], "Error occured: ValueError : broken");
  // Standard error has a form of its own, with the function before the line number. Searching for
  // both lines as one string also requires them to be adjacent.
  EXPECT_NE(run.err.find("[Tavlo] ValueError: broken\n  in start, line 2 (main.py)\n"), std::string::npos) << run.err;
}

}  // namespace
