// The runner's command line:
//   tavlo-run PROJECT [--ticks N] [--input FILE] [--frames FILE] [--audio FILE] [--storage DIR]
//                     [--tick-limit SECONDS]
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavlo_run {

inline constexpr std::uint32_t kDefaultTicks = 30;
// A tick whose scripts run longer than this stops the run; 0 for no limit.
inline constexpr double kDefaultTickLimitSeconds = 10;
inline constexpr std::string_view kUsage =
    "usage: tavlo-run PROJECT [--ticks N] [--input FILE] [--frames FILE] [--audio FILE] [--storage DIR] "
    "[--tick-limit SECONDS]";

struct RunArguments {
  std::string project;
  std::uint32_t ticks = kDefaultTicks;
  double tickLimit = kDefaultTickLimitSeconds;
  std::optional<std::string> input;
  std::optional<std::string> frames;
  std::optional<std::string> audio;
  std::optional<std::string> storage;
};

struct ParsedArguments {
  std::optional<RunArguments> arguments;  // absent when the command line is wrong
  std::string error;                      // why, then
};

// The arguments after the program's name.
ParsedArguments parseRunArguments(std::span<const std::string_view> arguments);

}  // namespace tavlo_run
