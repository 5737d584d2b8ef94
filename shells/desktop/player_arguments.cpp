// Reading the player's options.

#include "shells/desktop/player_arguments.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace {

// A whole number of at least 1 written in decimal digits only.
std::optional<std::uint32_t> tickCount(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  // Emptiness is tested first because front() needs a character.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  // "12x" stops at the x and is refused, 4294967296 overflows, and 0 is refused because in
  // PlayerArguments it means no limit.
  if (error != std::errc() || rest != end || value == 0) return std::nullopt;
  return value;
}

}  // namespace

// Goes through the arguments once, left to right, and stops at the first one it can't accept, so
// no half-filled result comes back. The game and the options may come in any order, and a repeated
// option keeps its last value.
std::optional<PlayerArguments> parsePlayerArguments(int argc, const char* const* argv, std::string* wrong) {
  const auto refuse = [wrong](std::string why) -> std::optional<PlayerArguments> {
    if (wrong != nullptr) *wrong = std::move(why);
    return std::nullopt;
  };
  PlayerArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (!option.starts_with("--")) {
      // An empty gamePath stands for no game given, so an empty name must not pass as one.
      if (option.empty()) return refuse("the GAME.tavlo to play is an empty name");
      if (!arguments.gamePath.empty()) return refuse("one game is played, not also '" + std::string(option) + "'");
      arguments.gamePath = option;
      continue;
    }
    if (option != "--ticks" && option != "--screenshot") return refuse("unknown option '" + std::string(option) + "'");
    if (i + 1 >= argc) return refuse(std::string(option) + " needs a value");
    // Stepping `i` here keeps the loop from reading the value as an option or a game.
    const std::string_view value = argv[++i];
    if (option == "--ticks") {
      const std::optional<std::uint32_t> ticks = tickCount(value);
      if (!ticks) return refuse("--ticks needs a whole number of at least 1, not '" + std::string(value) + "'");
      arguments.ticks = *ticks;
    } else if (value.empty()) {
      return refuse("--screenshot needs a FILE");
    } else {
      arguments.screenshotPath = value;
    }
  }
  return arguments;
}
