// The tavlo program's command line: what it runs and with which options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavlo_program {

inline constexpr int kDefaultRunTicks = 60;

inline constexpr const char* kUsage =
    "usage: tavlo [PATH]\n"
    "       tavlo --mcp\n"
    "       tavlo [--run] [--ticks N] --screenshot FILE [PATH]\n"
    "       tavlo [--access FILE] [--screenshot FILE] [PATH]\n"
    "       tavlo --version | --help\n";

struct Arguments {
  enum class Mode { editor, relay, version, help, bad };
  Mode mode = Mode::editor;
  std::optional<std::string> path;
  std::optional<std::string> screenshot;  // the front window's picture, then quit
  std::optional<std::string> access;      // the front window's accessibility tree as text, with the picture
  bool run = false;                       // start the game before the picture
  int ticks = kDefaultRunTicks;           // game ticks to wait for with --run
  // "--mcp" anywhere but alone: kept, like any option the desktop passes, as the
  // sign that the window titles are not rebuilt when the language changes.
  bool keepTitles = false;
  std::string problem;  // why the arguments are bad
};

// The arguments after the program's name.
Arguments parseArguments(const std::vector<std::string>& arguments);

}  // namespace tavlo_program
