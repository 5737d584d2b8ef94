// A table of expressions run in one game: each prints its value (or the type and text
// of what it raised) on one line, so a case's result is checked against that case.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shells/windows/python/tests/python_fixture.h"

namespace python_test {

struct ShowCase {
  const char* expression;  // evaluated in the game's module, after its setup
  const char* printed;     // what show() prints
};

// `show(f)` prints f() or "Type: text" of what it raised.
inline const std::string kShowFunction =
    "def show(f):\n"
    "    try:\n"
    "        print(f())\n"
    "    except Exception as e:\n"
    "        print(type(e).__name__ + ': ' + str(e))\n";

// The game's module: `setup`, the show function, then one show line per case.
inline std::string showGame(const std::string& setup, const std::vector<ShowCase>& cases) {
  std::string game = setup + kShowFunction;
  for (const ShowCase& c : cases) game += std::string("show(lambda: ") + c.expression + ")\n";
  return game;
}

// Checks each printed line against its case.
inline void expectShown(const std::string& printed, const std::vector<ShowCase>& cases) {
  std::istringstream lines(printed);
  std::string line;
  for (const ShowCase& c : cases) {
    ASSERT_TRUE(std::getline(lines, line)) << "nothing printed for " << c.expression << "\n" << printed;
    EXPECT_EQ(line, c.printed) << c.expression;
  }
  EXPECT_FALSE(std::getline(lines, line)) << "more printed than the cases: " << line;
}

}  // namespace python_test
