// Reading the player's options.

#include "shells/desktop/player_arguments.h"

#include <charconv>
#include <string_view>

namespace {

// A whole number of at least 1 written in decimal digits only.
std::optional<std::uint32_t> tickCount(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<PlayerArguments> parsePlayerArguments(int argc, const char* const* argv) {
  PlayerArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (!option.starts_with("--")) {
      if (!arguments.gamePath.empty() || option.empty()) return std::nullopt;
      arguments.gamePath = option;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const std::string_view value = argv[++i];
    if (option == "--ticks") {
      const std::optional<std::uint32_t> ticks = tickCount(value);
      if (!ticks) return std::nullopt;
      arguments.ticks = *ticks;
    } else if (option == "--screenshot" && !value.empty()) {
      arguments.screenshotPath = value;
    } else {
      return std::nullopt;
    }
  }
  return arguments;
}
