// A table of expressions run in one game: each prints its value (or the type and text
// of what it raised) on one marked line, so a case's result is checked against that
// case whatever else the player printed between them (its texture lines, say).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shells/player/python/tests/python_fixture.h"

namespace python_test {

struct ShowCase {
  const char* expression;  // evaluated in the game's module, after its setup
  const char* printed;     // what show() prints
};

// What starts each line show() prints.
inline const std::string kShowMark = "= ";

// `show(f)` prints f() or "Type: text" of what it raised, after the mark.
inline const std::string kShowFunction =
    "def show(f):\n"
    "    try:\n"
    "        print('= ' + str(f()))\n"
    "    except Exception as e:\n"
    "        print('= ' + type(e).__name__ + ': ' + str(e))\n";

// The game's module: `setup`, the show function, then one show line per case.
inline std::string showGame(const std::string& setup, const std::vector<ShowCase>& cases) {
  std::string game = setup + kShowFunction;
  for (const ShowCase& c : cases) game += std::string("show(lambda: ") + c.expression + ")\n";
  return game;
}

// The marked lines of `printed`, without their mark.
inline std::vector<std::string> shownLines(const std::string& printed) {
  std::istringstream lines(printed);
  std::vector<std::string> shown;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(kShowMark)) shown.push_back(line.substr(kShowMark.size()));
  }
  return shown;
}

// Checks each marked line against its case.
inline void expectShown(const std::string& printed, const std::vector<ShowCase>& cases) {
  const std::vector<std::string> shown = shownLines(printed);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_LT(i, shown.size()) << "nothing printed for " << cases[i].expression << "\n" << printed;
    EXPECT_EQ(shown[i], cases[i].printed) << cases[i].expression;
  }
  EXPECT_EQ(shown.size(), cases.size()) << "more printed than the cases:\n" << printed;
}

}  // namespace python_test
