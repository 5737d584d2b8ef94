// The player's command line: tavlo-player [GAME.tavlo] [--ticks N] [--screenshot FILE].
#pragma once

#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* kPlayerUsage = "usage: tavlo-player [GAME.tavlo] [--ticks N] [--screenshot FILE]";
// Exit status of a command line the player does not understand.
inline constexpr int kPlayerUsageExit = 2;

struct PlayerArguments {
  std::uint32_t ticks = 0;     // iterations before the loop ends as a closed window would; 0 runs until closed
  std::string screenshotPath;  // the last iteration's frame as PNG; empty for none
  std::string gamePath;        // the package to play; empty for "game.tavlo" beside the program
  friend bool operator==(const PlayerArguments&, const PlayerArguments&) = default;
};

// The arguments after the program name, or nothing when they are not understood,
// with what is wrong, naming the argument, in `wrong` when given.
std::optional<PlayerArguments> parsePlayerArguments(int argc, const char* const* argv, std::string* wrong = nullptr);
